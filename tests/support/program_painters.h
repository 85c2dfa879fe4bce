// The painters the program installs at start-up, for tests that open and
// draw real charts.
#pragma once

#include "chart/chart_view.h"
#include "dateaxis/date_strip.h"
#include "frame/frame_painters.h"
#include "paint/pane_painter.h"

namespace hv::testing {

// Installs them and answers the painters they replace.
inline ChartPainters installProgramPainters() {
  ChartPainters old = chartPainters();
  ChartPainters& p = chartPainters();
  p.DrawDates = DrawDates;
  p.DrawChartWindows = DrawChartWindows;
  p.DrawRadar = DrawRadar;
  p.DrawRadarBox = drawRadarBox;
  p.DrawRadarFrame = drawRadarFrame;
  p.DrawBorders = DrawChart3DBoarders;
  return old;
}

}  // namespace hv::testing
