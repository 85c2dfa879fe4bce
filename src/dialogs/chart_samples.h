// The chart properties dialog's samples: a date text, a value-scale number,
// the grid, and the chart background with its picture and a pane title.
// Each is drawn on its sample box in the box's current font, text colour and
// back colour (the boxes hold the colours and fonts being edited), every
// position taken from the box's own scale.
#pragma once

#include <string>
#include <string_view>

#include "platform/picture.h"
#include "platform/surface.h"

namespace hv {

// The date sample's texts: after loading, and after a date font or colour
// choice.
inline constexpr const char* kDateSampleText = "July 1997";
inline constexpr const char* kDateSampleTextChosen = "July 2001";
// The value scales' sample.
inline constexpr const char* kScaleSampleText = "123.45";

// Clears the box and prints text centred on it (horizontally by its width,
// vertically by the height of "X").
void printCentredText(Surface& box, std::string_view text);

// PrintSampleGrid, in the box's text colour, without clearing the box:
// six vertical lines at 1/12, 3/12, ... 11/12 of the width and three
// horizontal ones at 1/6, 1/2 and 5/6 of the height, each set when its box
// is ticked.
void PrintSampleGrid(Surface& box, bool vertical, bool horizontal);

// Image1: the picture shown inside the background sample, stretched over
// 915 by 615 twips at (240, 180).
struct SampleImage {
  bool visible = false;
  Picture picture;
};

// PrintSampleTitle: hides the image, clears the box and switches its bold
// and italic off; with showImage and a path, shows the image with the
// picture loaded from the path (a picture that cannot be loaded leaves the
// previous one); with showTitles prints "Dow Jones" at the top left corner.
// The image stands over the printed title, as a control over its box.
void PrintSampleTitle(Surface& box, SampleImage& image, bool showImage, const std::string& path, bool showTitles);

}  // namespace hv
