/*
 * Checks the printer's orientation, scale, colour option and report lines, and the names given to
 * PDF files, without a real printer. ScaleRecorder can be passed as the printer because the
 * functions under test need just its setters, not a base class. FakePrinter supplies the device
 * names for the report lines.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/dates.h"
#include "platform/printer.h"
#include "platform/settings_store.h"
#include "support/fake_printer.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

class PrinterSettingsTest : public ::testing::Test {
 protected:
  test::ScopedSettings settings_;
};

struct ScaleRecorder {
  int orientation = 0;
  std::vector<std::pair<std::string, double>> scale;
  std::string failOn;
  void setOrientation(int code) { orientation = code; }
  void set(const char* what, double v) {
    // Thrown before the value is noted, so scale holds just the steps that succeeded.
    if (failOn == what) throw std::runtime_error("printer");
    scale.emplace_back(what, v);
  }
  void setScaleLeft(double v) { set("left", v); }
  void setScaleTop(double v) { set("top", v); }
  void setScaleWidth(double v) { set("width", v); }
  void setScaleHeight(double v) { set("height", v); }
};

TEST_F(PrinterSettingsTest, OrientationIsPortraitOnlyForTheWordPortrait) {
  EXPECT_EQ(printerOrientationSetting(), kLandscape);  // not set
  // Letter case is ignored but nothing is trimmed: "Portrait " with a space at its end gives
  // landscape.
  struct Case {
    const char* stored;
    int code;
  } cases[] = {{"Portrait", 1}, {"portrait", 1}, {"PORTRAIT", 1}, {"pOrTrAiT", 1}, {"Landscape", 2},
               {"landscape", 2}, {"", 2},        {"Portrait ", 2}, {"1", 2}};
  for (const Case& c : cases) {
    SaveSetting("Printer", "Orientation", c.stored);
    ScaleRecorder printer;
    ApplyPrinterOrientation(printer);
    EXPECT_EQ(printer.orientation, c.code) << '"' << c.stored << '"';
  }
}

TEST(PrinterScale, CornersBecomeLeftTopWidthHeight) {
  ScaleRecorder p;
  float x1 = 0, y1 = 0, x2 = 100, y2 = 50;
  SetPrinterScale(p, x1, y1, x2, y2);
  using Scale = std::vector<std::pair<std::string, double>>;
  EXPECT_EQ(p.scale, (Scale{{"left", 0}, {"top", 0}, {"width", 100}, {"height", 50}}));

  ScaleRecorder mirrored;
  x1 = 10, y1 = 100, x2 = 4, y2 = 20;
  SetPrinterScale(mirrored, x1, y1, x2, y2);
  // Width is x2 - x1 and height y2 - y1 with their signs kept: 4 - 10 = -6 and 20 - 100 = -80. A
  // mirrored scale depends on those signs.
  EXPECT_EQ(mirrored.scale, (Scale{{"left", 10}, {"top", 100}, {"width", -6}, {"height", -80}}));

  ScaleRecorder failing;
  failing.failOn = "top";
  // The exception is swallowed and ends the sequence: left stays set, width and height are not
  // tried.
  EXPECT_NO_THROW(SetPrinterScale(failing, x1, y1, x2, y2));
  EXPECT_EQ(failing.scale, (Scale{{"left", 10}}));
}

TEST_F(PrinterSettingsTest, ColourOptionLoadsFromItsSettingAndNamesItselfInReports) {
  // The word true in any letter case turns colour on; "1" does not.
  struct Case {
    const char* stored;
    bool on;
  } cases[] = {{"True", true}, {"true", true}, {"TRUE", true}, {"False", false}, {"1", false}, {"", false}};
  for (const Case& c : cases) {
    SaveSetting("MainProperties", "ColorPrinter", c.stored);
    loadColorPrinting();
    EXPECT_EQ(ColorPrinting, c.on) << c.stored;
  }
  test::FakePrinter printer({"Office Laser"});
  // ColorPrinting is a global that the report reads at each call, so setting it directly is
  // enough.
  ColorPrinting = true;
  EXPECT_EQ(printerReportLines(), "\r\nPrinter Device: Office Laser\r\nPrinter Driver: Fake Driver\r\nColor Option: ON");
  ColorPrinting = false;
  printer.selectDevice("pdf FILE");  // letter case ignored when nothing matches exactly
  EXPECT_EQ(printerReportLines(), "\r\nPrinter Device: PDF file\r\nPrinter Driver: Fake Driver\r\nColor Option: OFF");
}

TEST(PdfFileName, SecurityAndTimeStampWithNothingThatLeavesTheFolder) {
  // Date and time of day add up to one number, from which the stamp 2024-03-05 140709 is written.
  const double at = dateSerial(2024, 3, 5) + timeSerial(14, 7, 9);
  struct Case {
    const char* name;
    const char* file;
  } cases[] = {
      {"Acme Corp", "Acme Corp 2024-03-05 140709.pdf"},
      {"  S&P 500 ", "S&P 500 2024-03-05 140709.pdf"},
      {"../../etc/passwd", ".._.._etc_passwd 2024-03-05 140709.pdf"},
      {"C:\\data\\x", "C__data_x 2024-03-05 140709.pdf"},
      {"", "Chart 2024-03-05 140709.pdf"},
  };
  // Outer spaces go, and each slash, backslash or colon becomes one underscore, so "C:\" turns
  // into "C__". Dots stay, since without separators they cannot lead to another folder. An empty
  // name falls back to Chart.
  for (const Case& c : cases) EXPECT_EQ(pdfFileName(c.name, at), c.file) << c.name;
}

}  // namespace
}  // namespace hv
