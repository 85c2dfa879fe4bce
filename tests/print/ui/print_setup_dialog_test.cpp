/*
 * Opens the printer dialog three times in a row against one fake printer with two devices and one
 * scoped settings store. The first pass changes the device, orientation and colour choice and
 * leaves through Cancel; the later passes check that those choices come back and that the Print
 * button alone makes the run return true. State travels from one dialog to the next through the
 * printer object, the settings and the global ColorPrinting.
 */
#include "print/ui/print_setup_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "base/twips.h"
#include "platform/printer.h"
#include "platform/settings_store.h"
#include "support/fake_printer.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

class PrintSetupDialogTest : public ::testing::Test {
 protected:
  // ColorPrinting is a global that outlives the fixture, so it is reset on both sides of a test.
  void SetUp() override { ColorPrinting = false; }
  void TearDown() override { ColorPrinting = false; }
  // Runs the dialog, doing `act` on it once it shows.
  bool run(const std::function<void(PrintSetup&)>& act) {
    PrintSetup dialog(printer, nullptr);
    // run() blocks in the dialog's event loop, so the action is queued beforehand and fires once
    // that loop turns. It has to close the dialog, or run() would not return.
    QTimer::singleShot(0, &dialog, [&] { act(dialog); });
    return dialog.run();
  }
  test::ScopedSettings settings_;
  test::ReportCapture reports_;
  test::FakePrinter printer{{"Office Laser", "Desk Jet"}};
};

TEST_F(PrintSetupDialogTest, ChoicesRoundTripThroughTheSettingsAndOnlyPrintConfirms) {
  const bool confirmed = run([](PrintSetup& d) {
    EXPECT_EQ(d.windowTitle(), "Printer Setup");
    EXPECT_EQ(d.size(), QSize(twipsToPixels(2775), twipsToPixels(2265)));
    for (const char* name : {"Combo1", "Frame1", "PrintO", "Option1", "Option2", "Check1", "Print", "Cancel", "printL",
                             "printP"})
      EXPECT_NE(d.findChild<QWidget*>(name), nullptr) << name;
    auto* combo = d.findChild<QComboBox*>("Combo1");
    // The two fake devices plus the PDF entry, which comes last at index 2.
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), "PDF file");
    EXPECT_EQ(combo->currentText(), "Office Laser");
    EXPECT_TRUE(d.findChild<QRadioButton*>("Option2")->isChecked());
    // The landscape page's picture is shown.
    EXPECT_EQ(d.findChild<QLabel*>("PrintO")->pixmap().size(), QSize(31, 26));

    combo->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // test emits it by hand.
    emit combo->activated(1);
    d.findChild<QRadioButton*>("Option1")->click();
    EXPECT_EQ(d.findChild<QLabel*>("PrintO")->pixmap().size(), QSize(27, 33));
    d.findChild<QCheckBox*>("Check1")->click();
    d.findChild<QPushButton*>("Cancel")->click();
  });
  EXPECT_FALSE(confirmed);
  // Cancel kept every choice, on the printer and in the settings.
  EXPECT_EQ(printer.device, "Desk Jet");
  EXPECT_EQ(printer.orientation, kPortrait);
  EXPECT_TRUE(ColorPrinting);
  EXPECT_EQ(GetSetting("Printer", "Device", ""), "Desk Jet");
  EXPECT_EQ(GetSetting("Printer", "Orientation", ""), "Portrait");
  EXPECT_EQ(GetSetting("MainProperties", "ColorPrinter", ""), "True");

  // The next dialog opens with them; Print confirms, the close box does not.
  EXPECT_TRUE(run([](PrintSetup& d) {
    EXPECT_EQ(d.findChild<QComboBox*>("Combo1")->currentText(), "Desk Jet");
    EXPECT_TRUE(d.findChild<QRadioButton*>("Option1")->isChecked());
    EXPECT_TRUE(d.findChild<QCheckBox*>("Check1")->isChecked());
    d.findChild<QPushButton*>("Print")->click();
  }));
  EXPECT_FALSE(run([](PrintSetup& d) { d.close(); }));
  EXPECT_TRUE(reports_.dialogs().empty());
}

}  // namespace
}  // namespace hv
