/*
 * Draws the chart dialog's samples straight onto a Surface, with positions worked out from the
 * box's scale so that they fit a box of another size.
 */
#include "dialogs/chart_samples.h"

namespace hv {

namespace {

// Image1's place in its box, in twips.
constexpr double kImageLeft = 240, kImageTop = 180, kImageWidth = 915, kImageHeight = 615;

}  // namespace

void printCentredText(Surface& box, std::string_view text) {
  box.Cls();
  box.setCurrentX(box.ScaleWidth() / 2 - box.TextWidth(text) / 2);
  box.setCurrentY(box.ScaleHeight() / 2 - box.TextHeight("X") / 2);
  box.Print(text);
}

void PrintSampleGrid(Surface& box, bool vertical, bool horizontal) {
  const float left = box.ScaleLeft(), top = box.ScaleTop();
  const float width = box.ScaleWidth(), height = box.ScaleHeight();
  if (vertical) {
    const float step = width / 6;
    // Starting half a step in keeps float rounding from adding or losing a line: a width of 120
    // gives 10, 30, 50, 70, 90 and 110, and the next, 130, is past the edge.
    for (float x = left + width / 12; x <= left + width; x += step) box.Line(x, top, x, top + height);
  }
  if (horizontal) {
    const float step = height / 3;
    for (float y = top + height / 6; y <= top + height; y += step) box.Line(left, y, left + width, y);
  }
}

void PrintSampleTitle(Surface& box, SampleImage& image, bool showImage, const std::string& path, bool showTitles) {
  image.visible = false;
  box.Cls();
  box.setFontBold(false);
  box.setFontItalic(false);
  if (showImage && !path.empty()) {
    // Set before loading, so a failed load still shows the earlier picture, if there is one.
    image.visible = true;
    try {
      image.picture = LoadPicture(path);
    } catch (...) {
      // The image keeps the picture it had.
    }
  }
  if (showTitles) box.Print("Dow Jones");
  if (image.visible && !image.picture.empty()) {
    // From twips to the box's scale.
    const double ux = box.ScaleWidth() / box.WidthTwips(), uy = box.ScaleHeight() / box.HeightTwips();
    // Painted after the title so that it covers it. With 3000 twips across 200 scale units, ux is
    // 1/15 and the left edge lies 16 units in.
    box.PaintPicture(image.picture, box.ScaleLeft() + kImageLeft * ux, box.ScaleTop() + kImageTop * uy,
                     kImageWidth * ux, kImageHeight * uy);
  }
}

}  // namespace hv
