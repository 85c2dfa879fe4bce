/*
 * Turns items of the chart's property vector into the boolean switches the signal engine tests.
 */
#include "signals/engine_inputs.h"


namespace hv {

// Every field is assigned, so the struct's defaults never survive: shorts defaults to true yet
// ends false when its item is off.
SignalSwitches readSignalSwitches(const PPV& ppv) {
  SignalSwitches s;
  s.shorts = ppvSwitchOn(ppv[ppv::PPVOVShortsInc]);
  s.fractals = ppvSwitchOn(ppv[ppv::PPVOVFInc]);
  s.balanceLines = ppvSwitchOn(ppv[ppv::PPVOVBLInc]);
  s.ao = ppvSwitchOn(ppv[ppv::PPVOVAOInc]);
  s.ac = ppvSwitchOn(ppv[ppv::PPVOVACInc]);
  s.zones = ppvSwitchOn(ppv[ppv::PPVOVZInc]);
  s.fiveBars = ppvSwitchOn(ppv[ppv::PPVOVPLVCautiousExitInc]);
  s.opposite = ppvSwitchOn(ppv[ppv::PPVOVPLCautiousExitInc]);
  s.greenLine = ppvSwitchOn(ppv[ppv::PPVOVPLRConfidentExitInc]);
  return s;
}

}  // namespace hv
