#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/frame_painters.h"
#include "platform/qt/qt_surface.h"

namespace hv {
namespace {

// The maximise button (any letter case) drawn at (1, 2) on a 15 x 14 picture, one letter per
// pixel: . back (white), F face, H highlight, D dark shadow, g grey, k black.
TEST(CaptionButtonSnapshot, MaximiseButtonPixels) {
  setSystemColour(15, 0xC0C0C0);  // face
  setSystemColour(20, 0xFFFFFE);  // highlight, told apart from the white back
  setSystemColour(21, 0x000001);  // dark shadow, told apart from black
  QtSurface s(15, 14);
  drawW95Btn("MAX", s, 1, 2);
  std::vector<std::string> got;
  for (int y = 0; y < 14; ++y) {
    std::string row;
    for (int x = 0; x < 15; ++x) {
      const QRgb p = s.image().pixel(x, y) & 0xFFFFFF;
      switch (p) {
        case 0xFFFFFF: row += '.'; break;
        case 0xC0C0C0: row += 'F'; break;
        case 0xFEFFFF: row += 'H'; break;
        case 0x010000: row += 'D'; break;
        case 0x808080: row += 'g'; break;
        case 0x000000: row += 'k'; break;
        default: row += '?';
      }
    }
    got.push_back(row);
  }
  const std::vector<std::string> want = {
      "...............",
      "...............",
      ".HHHHHHHHHHHHD.",
      ".HFFFFFFFFFFgD.",
      ".HFFkkkkkkkFgD.",
      ".HFFkkkkkkkFgD.",
      ".HFFkFFFFFkFgD.",
      ".HFFkFFFFFkFgD.",
      ".HFFkFFFFFkFgD.",
      ".HFFkkkkkkkFgD.",
      ".HFFFFFFFFFFgD.",
      ".HgggggggggggD.",
      ".DDDDDDDDDDDD..",
      "...............",
  };
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace hv
