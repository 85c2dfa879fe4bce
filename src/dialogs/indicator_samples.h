// The indicator dialog's eleven samples: how each indicator will look in the
// colours being edited, drawn from made-up data on a sample box of 1635 by
// 1335 twips in pixel units. Every sample first takes the chart's back
// colour (item 47) and clears the box. The gator, fractal, balance-line,
// AO, AC and RSI samples are sine curves that look the same at every
// drawing; the signals, bars, volume, hits and PL samples take fresh random
// numbers at every drawing from the source they are given.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "base/variant.h"
#include "chart/ppv.h"
#include "platform/surface.h"

namespace hv {

// A uniform random number in [0, 1) at each call. The program seeds one from
// the clock; tests give a fixed sequence.
using SampleRandom = std::function<double()>;
SampleRandom clockSeededRandom();

enum class IndicatorSample {
  None,
  Signals,    // PrintSampleSignals on OVCallsPic
  Alligator,  // PrintSampleAlligator on OVAlligPic
  Fractals,   // PrintSampleFractals on OVFPic
  BL,         // PrintSampleBL on OVBLPic
  AO,         // printSampleAO on OVAOPic
  AC,         // printSampleAC on OVACPic
  EO,         // PrintSampleEO on OVEOPic
  OHLC,       // printSampleOHLC on OVOHLCPic
  Vol,        // printSampleVol on OVVolPic
  Hits,       // printSampleHits on OVHitsPic
  PL          // printSamplePL on OVPLPic
};
inline constexpr int kIndicatorSampleCount = 11;

struct IndicatorSampleInfo {
  IndicatorSample sample;
  const char* procedure;  // the trace name after "OVProperties: "
  const char* box;        // the sample box's name
};
// The eleven samples in the order the dialog first draws them.
std::span<const IndicatorSampleInfo> indicatorSamples();
const IndicatorSampleInfo& indicatorSampleInfo(IndicatorSample sample);

struct IndicatorSampleInput {
  Variant back;                       // item 47 of the working copy
  std::array<Variant, 3> barColours;  // items 91, 92, 93 of the working copy (the hit markers' bars)
  std::array<Colour, kPPVCount + 1> colour{};  // the dialog's colour values by item number
  int32_t squatFlag = 0;              // item 95 as the dialog holds it
  std::string rsiLength;              // the text of txtRSILength
};

// Draws one sample on its box, in the box's own font for the signal ladder
// (items 66 and 67, set by the caller). A run-time error stops the drawing
// where it failed and is reported as "OVProperties: <procedure>"; returns
// false then.
bool drawIndicatorSample(IndicatorSample sample, Surface& box, const IndicatorSampleInput& in,
                         const SampleRandom& rnd);

}  // namespace hv
