#include "paint/column_canvas.h"

#include <gtest/gtest.h>

#include "platform/recording_surface.h"

namespace hv {
namespace {

// Canvases hand their pixel stores on to the next ones: a canvas that goes
// without a flush (a pass that ended early) must leave nothing behind.
TEST(PixelCanvasTest, ACanvasGoneWithoutAFlushLeavesNothingToTheNext) {
  RecordingSurface pane(50, 40);
  {
    PixelCanvas canvas(pane);
    canvas.fillRows(3, 0, 39, 0x0000FF);
    canvas.fillRows(7, 5, 9, 0x0000FF);
  }
  EXPECT_TRUE(pane.opsOf(SurfaceOp::Kind::Line).empty());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    pane.clearOps();
    PixelCanvas canvas(pane);
    canvas.fillRows(3, 10, 12, 0x00FF00);
    canvas.flush();
    const auto lines = pane.opsOf(SurfaceOp::Kind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].colour, 0x00FF00u);
    EXPECT_NEAR(lines[0].y1, 10.5, 1e-9);
    EXPECT_NEAR(lines[0].y2, 13.5, 1e-9);
  }
}

}  // namespace
}  // namespace hv
