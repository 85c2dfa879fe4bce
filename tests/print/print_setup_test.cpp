/*
 * Drives PrintSetupModel against a fake printer and checks three things after each step: the state
 * the dialog shows, the printer's own device and orientation, and the stored settings. Each test
 * builds a model, calls Form_Load to fill the state from the settings and the printer, then plays
 * the control events. The settings, the report capture and the printer belong to the fixture,
 * while ColorPrinting lives outside it and is shared with the model.
 */
#include "print/print_setup.h"

#include <gtest/gtest.h>

#include "platform/error_reporting.h"
#include "platform/settings_store.h"
#include "support/fake_printer.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

class PrintSetupTest : public ::testing::Test {
 protected:
  // ColorPrinting outlives the fixture, so it is cleared on both sides of a test; a value left
  // true would tick the colour box in the next Form_Load.
  void SetUp() override { ColorPrinting = false; }
  void TearDown() override { ColorPrinting = false; }
  test::ScopedSettings settings_;
  test::ReportCapture reports_;
  // The repeated name is deliberate: it shows that the list keeps duplicates and that a lookup by
  // name finds the first.
  test::FakePrinter printer{{"Office Laser", "Desk Jet", "Desk Jet"}};
};

TEST_F(PrintSetupTest, WithoutSettingsTheCurrentPrinterAndLandscapeAreChosenAndStored) {
  PrintSetupModel m(printer);
  m.Form_Load();
  EXPECT_EQ(m.state().devices, (std::vector<std::string>{"Office Laser", "Desk Jet", "Desk Jet", "PDF file"}));
  EXPECT_EQ(m.state().selected, 0);
  EXPECT_FALSE(m.state().portrait);
  EXPECT_FALSE(m.state().colour);
  EXPECT_EQ(GetSetting("Printer", "Device", ""), "Office Laser");
  EXPECT_EQ(GetSetting("Printer", "Orientation", ""), "Landscape");
  EXPECT_EQ(printer.orientation, kLandscape);
  EXPECT_TRUE(reports_.dialogs().empty());
}

TEST_F(PrintSetupTest, SavedChoicesOpenAsStored) {
  struct Case {
    const char* device;
    const char* orientation;
    // Zero-based place in the list, where "PDF file" follows the three printers at 3; -1 means no
    // entry matched.
    int selected;
    const char* current;
    bool portrait;
  } cases[] = {
      {"Desk Jet", "Portrait", 1, "Desk Jet", true},
      {"desk jet", "portrait", 1, "Desk Jet", true},   // names and the orientation in any letter case
      {"PDF file", "Landscape", 3, "PDF file", false},
      {"Gone Printer", "Sideways", -1, "Office Laser", false},  // no longer installed: nothing chosen
  };
  for (const Case& c : cases) {
    // The printer is shared by all cases and loading may switch it. Without this reset the last
    // case would start from "PDF file" and could not show that an unknown name leaves the current
    // printer alone.
    printer.device = "Office Laser";
    SaveSetting("Printer", "Device", c.device);
    SaveSetting("Printer", "Orientation", c.orientation);
    PrintSetupModel m(printer);
    m.Form_Load();
    EXPECT_EQ(m.state().selected, c.selected) << c.device;
    EXPECT_EQ(printer.device, c.current) << c.device;
    EXPECT_EQ(m.state().portrait, c.portrait) << c.orientation;
    EXPECT_EQ(printer.orientation, c.portrait ? kPortrait : kLandscape) << c.orientation;
  }
}

TEST_F(PrintSetupTest, ChoicesTakeEffectAndAreStoredAtOnce) {
  PrintSetupModel m(printer);
  m.Form_Load();
  m.Option1_Click();
  EXPECT_EQ(printer.orientation, kPortrait);
  EXPECT_EQ(GetSetting("Printer", "Orientation", ""), "Portrait");
  m.Combo1_Click(2);  // the second "Desk Jet": the first of that name becomes current
  EXPECT_EQ(printer.device, "Desk Jet");
  EXPECT_EQ(GetSetting("Printer", "Device", ""), "Desk Jet");
  EXPECT_EQ(printer.orientation, kPortrait) << "the chosen printer takes the orientation on show";
  m.Check1_Click(1);
  EXPECT_TRUE(ColorPrinting);
  EXPECT_EQ(GetSetting("MainProperties", "ColorPrinter", ""), "True");
  m.Check1_Click(2);  // grey: nothing changes
  EXPECT_TRUE(ColorPrinting);
  m.Check1_Click(0);
  EXPECT_FALSE(ColorPrinting);
  EXPECT_EQ(GetSetting("MainProperties", "ColorPrinter", ""), "False");

  // The colour box opens from ColorPrinting, whatever the setting holds.
  ColorPrinting = true;
  // The setting still holds "False" from the last click, so the "True" read below shows that
  // loading also writes the box's state back.
  PrintSetupModel again(printer);
  again.Form_Load();
  EXPECT_TRUE(again.state().colour);
  EXPECT_EQ(GetSetting("MainProperties", "ColorPrinter", ""), "True");
}

TEST_F(PrintSetupTest, PrinterErrorsAreReportedWithTheStepAndThePrinter) {
  PrintSetupModel m(printer);
  m.Form_Load();
  // Set only after Form_Load, which sets an orientation too, so the first report comes from the
  // click.
  printer.failOrientation = err::PrinterError;
  m.Option1_Click();
  ASSERT_EQ(reports_.dialogs().size(), 1u);
  EXPECT_TRUE(test::ReportCapture::names(reports_.dialogs()[0],
                                         "PrintSetup: Orientation Portrait\r\nPrinter Device: Office Laser\r\n"
                                         "Printer Driver: Fake Driver\r\nColor Option: OFF",
                                         err::PrinterError))
      << reports_.dialogs()[0];
  printer.failOrientation = err::InvalidCall;
  m.Option2_Click();
  ASSERT_EQ(reports_.dialogs().size(), 2u);
  EXPECT_TRUE(test::ReportCapture::names(reports_.dialogs()[1],
                                         "Chart: mnuPrint_Click: PrintSetup: Orientation Landscape", err::InvalidCall));
  printer.failOrientation = err::Cancelled;
  m.Option2_Click();
  // A cancelled printer call adds no dialog, so the count stays at 2.
  EXPECT_EQ(reports_.dialogs().size(), 2u);
}

}  // namespace
}  // namespace hv
