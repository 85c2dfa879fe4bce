/*
 * Checks the dialog that picks the fraction in which prices are shown. It reads the shared
 * NonDecimalDenominator when it opens and writes it back on OK only, so the tests set that value
 * before they build the dialog. Widgets are reached by object name, which makes the names part of
 * what is tested.
 */
#include "data/ui/non_decimal_dialog.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "data/price_divisor.h"
#include "platform/qt/frame_icon.h"

namespace hv {
namespace {

QRadioButton* option(frmNonDecimal& d, int index) {
  return d.findChild<QRadioButton*>(QString("Option1_%1").arg(index));
}

// Returns all checked indexes, so that no choice, or two at once, shows up as well.
std::vector<int> checkedOptions(frmNonDecimal& d) {
  std::vector<int> out;
  for (int i = 0; i < 7; ++i)
    if (option(d, i)->isChecked()) out.push_back(i);
  return out;
}

TEST(NonDecimalDialog, CarriesItsCaptionsAndNames) {
  frmNonDecimal d;
  EXPECT_EQ(d.objectName(), "frmNonDecimal");
  EXPECT_EQ(d.windowTitle(), "Non Decimal");
  EXPECT_EQ(d.findChild<QLabel*>("Label1")->text(), "Display your data in one of the following formats:");
  const char* captions[] = {"Decimal", "1/2", "1/4", "1/8", "1/16", "1/32", "1/64"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(option(d, i)->text(), captions[i]);
  EXPECT_EQ(d.findChild<QPushButton*>("cmdOK")->text(), "OK");
  EXPECT_EQ(d.findChild<QPushButton*>("cmdCancel")->text(), "Cancel");
}

TEST(NonDecimalDialog, TakesTheFrameWindowsIconWhenShown) {
  QPixmap red(16, 16);
  red.fill(Qt::red);
  // The lambda refers to the local pixmap, so the earlier source has to be put back before the
  // test ends.
  auto old = installFrameIconSource([&] { return QIcon(red); });
  frmNonDecimal d;
  d.show();
  EXPECT_EQ(d.windowIcon().pixmap(16, 16).toImage(), red.toImage());
  installFrameIconSource(std::move(old));
}

TEST(NonDecimalDialog, ShowsTheCurrentDenominatorAndOkStoresTheChoice) {
  // Option 0 stands for 0, and option i above it for the denominator 2 to the power i: option 4
  // stores 16, and 64 checks option 6.
  struct Case {
    int current;
    std::vector<int> checked;
    int clicked;  // -1: none
    int stored;
  } cases[] = {
      {0, {0}, 4, 16}, {64, {6}, 1, 2}, {8, {3}, -1, 8},
      {12, {}, -1, 0},  // no option for 12: OK without a choice stores 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    NonDecimalDenominator() = c.current;
    frmNonDecimal d;
    d.show();
    EXPECT_EQ(checkedOptions(d), c.checked);
    if (c.clicked >= 0) {
      option(d, c.clicked)->click();
      EXPECT_EQ(checkedOptions(d), std::vector<int>{c.clicked});
    }
    d.findChild<QPushButton*>("cmdOK")->click();
    EXPECT_EQ(NonDecimalDenominator(), c.stored);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
}

TEST(NonDecimalDialog, CancelKeepsTheEarlierValue) {
  NonDecimalDenominator() = 32;
  frmNonDecimal d;
  d.show();
  // Would store 4 on OK, so a value still at 32 shows that the click alone writes nothing.
  option(d, 2)->click();
  d.findChild<QPushButton*>("cmdCancel")->click();
  EXPECT_EQ(NonDecimalDenominator(), 32);
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST(NonDecimalDialog, ClickingTheChosenOptionKeepsIt) {
  NonDecimalDenominator() = 4;
  frmNonDecimal d;
  d.show();
  // A second click must not clear the option, or the dialog would be left without a choice.
  option(d, 2)->click();
  EXPECT_EQ(checkedOptions(d), std::vector<int>{2});
}

}  // namespace
}  // namespace hv
