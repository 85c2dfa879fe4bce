/*
 * Drives two dialogs through their real widgets: one stores a TradeStation version, the other
 * selects TC2000 symbols from a fake component. Choices are made on the child widgets and
 * confirmed by clicking the buttons, after which the tests read the shared values, the settings or
 * the fake's list of calls.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "data/folder_catalog.h"
#include "data/tc2000v4_selection.h"
#include "data/ui/tc2000v4_select_dialog.h"
#include "data/ui/ts_option_dialog.h"
#include "platform/settings_store.h"
#include "readers/fake_tc2000.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

QRadioButton* opt(TSOption& d, int i) { return d.findChild<QRadioButton*>(QString("Opt_%1").arg(i)); }

TEST(TSOptionDialog, PreselectsTheStoredVersionAndStoresTheChoice) {
  // Options 0, 1 and 2 store 35, 40 and 1. Only a stored "40" preselects option 1; the other
  // values tried, "1" among them, fall back to option 0.
  struct Case {
    const char* stored;
    int preselected;
    int chosen;
    int16_t version;
  };
  for (const Case& k : std::vector<Case>{{"0", 0, 1, 40}, {"40", 1, 0, 35}, {"1", 0, 2, 1}, {"35", 0, 1, 40}}) {
    SCOPED_TRACE(k.stored);
    test::ScopedSettings settings;
    SaveSetting("File", "ODM Version", k.stored);
    ODMVersion() = 0;
    TSOption d;
    EXPECT_EQ(d.windowTitle(), "Set Trade Station Version");
    EXPECT_EQ(opt(d, 2)->text(), "I don't have TradeStation installed.");
    EXPECT_TRUE(opt(d, k.preselected)->isChecked());
    opt(d, k.chosen)->setChecked(true);
    d.findChild<QPushButton*>("BtnOK")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(ODMVersion(), k.version);
    EXPECT_EQ(GetSetting("File", "ODM Version"), std::to_string(k.version));
  }
  test::ScopedSettings settings;
  TSOption d;
  opt(d, 1)->setChecked(true);
  d.findChild<QPushButton*>("BtnCancel")->click();
  // The settings are new here, so getting the default back shows that Cancel wrote nothing.
  EXPECT_EQ(GetSetting("File", "ODM Version", "unset"), "unset");
  ODMVersion() = 0;
}

TEST(TC2000v4SelectDialog, ShowsTheListsAndEnablesSortAndCriteriaWithAList) {
  test::ScopedTC2000 tc;
  tc.fake->listNames = {"", "Tech"};
  tc.fake->listKinds = {0, 7};
  tc.fake->sorts = {"", "By Name"};
  tc.fake->symbols = {"", "IBM"};
  tc.fake->numbers = {0, 11};
  frmTC2000v4Select d;
  d.Form_Load();
  auto* list = d.findChild<QComboBox*>("cmbListName");
  auto* sort = d.findChild<QComboBox*>("cmbSortName");
  auto* criteria = d.findChild<QComboBox*>("cmbCriteria");
  EXPECT_EQ(d.windowTitle(), "TC2000v4 Data Selection");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->itemText(1), "Tech - Manually Created Chart List");
  EXPECT_EQ(criteria->count(), 1);
  EXPECT_FALSE(sort->isEnabled());
  list->setCurrentIndex(1);
  // Called directly, so the test does not depend on whether a change of index made in code runs
  // the handler.
  d.cmbListName_Click();
  EXPECT_TRUE(sort->isEnabled() && criteria->isEnabled());
  sort->setCurrentIndex(1);
  TC2000SelectionOK() = false;
  d.findChild<QPushButton*>("cmdOK")->click();
  EXPECT_TRUE(TC2000SelectionOK());
  EXPECT_EQ(tc.fake->calls.back(), "GetSortedSymbolsForChartList 1 1");
  EXPECT_FALSE(d.failure());
}

TEST(TC2000v4SelectDialog, AComponentFailureReachesTheCaller) {
  test::ScopedTC2000 tc;
  tc.fake->failing = "GetAllChartLists";
  // Here filling the lists already fails, so the exception arrives without any button being
  // pressed.
  EXPECT_THROW(runTC2000v4Selection(nullptr), RuntimeError);
  // A failure at OK is handed on after the dialog closed.
  tc.fake->failing = "GetSymbols";
  // The call below waits while its dialog is open, so the click has to be queued beforehand and
  // runs from the dialog's own event loop. The dialog is created inside that call, which is why it
  // is looked up by name among the top-level widgets.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmTC2000v4Select") w->findChild<QPushButton*>("cmdOK")->click();
  });
  EXPECT_THROW(runTC2000v4Selection(nullptr), RuntimeError);
}

}  // namespace
}  // namespace hv
