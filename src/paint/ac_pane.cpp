/*
 * Draws the AC series through the shared oscillator painter, starting no earlier than bar 39.
 */
#include "paint/histogram.h"
#include "paint/indicator_panes.h"
#include "paint/paint_pass.h"
#include "platform/surface.h"

namespace hv {

bool DrawACPane(PaintPass& pass, Surface& pane) {
  return drawOscillatorPane(pass, pane, pass.doc().indicators.AC, 39, ppv::PPVOVACIncColor, ppv::PPVOVACDecColor);
}

}  // namespace hv
