/*
 * Drives the favourites window by sending keys to its list and calling its menu handlers, then
 * checks the settings store, the favourites files and the names a recording chart was asked to
 * load. Each test runs in a temporary program folder, where Favor.txt lists the folders and
 * Favor5.txt holds the entries of folder 5. The window reaches the chart through the installed
 * lookup, which must be in place before an entry is chosen. The list position lives in the
 * FavoriteListIndex setting and so carries over from one window to the next.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>

#include "base/paths.h"
#include "support/null_chart.h"
#include "opendialog/list_files.h"
#include "opendialog/next_favorite.h"
#include "opendialog/ui/next_favorite_window.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "readers/fixture_writer.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

// Records the names it was asked to load over itself.
class LoadOverChart : public testing::NullChart {
 public:
  void LoadOver(LoadRequest& r) override { loaded.push_back(CStr(r[lr::SecurityName])); }
  std::vector<std::string> loaded;
};

// sendEvent delivers the event before it returns, so the event may live on the stack and the
// caller can check the result on the next line.
void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, k, mods);
  QApplication::sendEvent(w, &press);
}

// Ends in CR LF so that entries joined together can be compared byte for byte with a rewritten
// Favor5.txt.
std::string entry(const std::string& name) {
  ListFileEntry e;
  e.field(1) = name;
  e.field(8) = "KR";
  e.field(9) = name + ".PRO";
  e.field(14) = "0";
  return formatListFileEntry(e) + "\r\n";
}

class NextFavoriteWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldFolder_ = programFolder();
    setProgramFolder(program.path());
    program.write("Favor.txt", "0,\"Favorites\"\r\n5,\"Bonds\"\r\n");
    program.write("Favor5.txt", entry("Zeta") + entry("alpha") + entry("ABC"));
    SaveSetting("File", "Favorite", "0");  // alphabetical: Bonds first
    oldLookup_ = installActiveChartLookup([this] { return chart; });
  }
  void TearDown() override {
    // The installed lookup captures this fixture, so it has to be replaced before the fixture is
    // gone.
    installActiveChartLookup(std::move(oldLookup_));
    setProgramFolder(oldFolder_);
  }
  // The chart's plus key, then Enter in the window.
  void plusAndEnter() {
    stepFavoriteListIndex(1);
    NextFavorite w;
    auto* list = w.findChild<QListWidget*>("List1");
    key(list, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
  }

  test::TempFolder program;
  test::ScopedSettings settings;
  test::ReportCapture reports;
  std::shared_ptr<LoadOverChart> chart = std::make_shared<LoadOverChart>();

 private:
  std::string oldFolder_;
  ActiveChartFn oldLookup_;
};

TEST_F(NextFavoriteWindowTest, PlusStepsThroughTheFolderAndWrapsToTheFirstEntry) {
  // -1 stands before the first entry, so five steps over three entries choose 0, 1, 2, 0 and 1.
  SaveSetting("File", "FavoriteListIndex", "-1");
  for (int i = 0; i < 5; ++i) plusAndEnter();
  EXPECT_EQ(chart->loaded, (std::vector<std::string>{"Zeta", "alpha", "ABC", "Zeta", "alpha"}));
  EXPECT_EQ(GetSetting("File", "FavoriteListIndex"), "1");
  EXPECT_EQ(GetSetting("File", "Favorite"), "0");
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(NextFavoriteWindowTest, KeysMoveTheSelectionAndTheEntries) {
  SaveSetting("File", "FavoriteListIndex", "0");
  NextFavorite w;
  auto* list = w.findChild<QListWidget*>("List1");
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(w.findChild<QComboBox*>("CMOFavorites")->currentText(), "Bonds");
  key(list, Qt::Key_Plus, Qt::ShiftModifier);  // plus moves the selection, modifier or not
  EXPECT_EQ(w.selectedEntry(), 1);
  key(list, Qt::Key_Down, Qt::ControlModifier);  // Ctrl+Down moves the entry
  EXPECT_EQ(w.selectedEntry(), 2);
  EXPECT_EQ(list->item(2)->text(), "alpha");
  EXPECT_EQ(GetSetting("File", "FavoriteListIndex"), "2");
  // alpha went from 1 to 2, and the file already shows it while the window is still open.
  EXPECT_EQ(readWholeFile(program.path() + "Favor5.txt"), entry("Zeta") + entry("ABC") + entry("alpha"));
  key(list, Qt::Key_Minus);
  EXPECT_EQ(w.selectedEntry(), 1);

  w.mnuSortA_Click();  // case counts: upper case first
  EXPECT_EQ(list->item(0)->text(), "ABC");
  EXPECT_EQ(list->item(2)->text(), "alpha");
  // ABC was selected at row 1 before the sort and is now at row 0.
  EXPECT_EQ(w.selectedEntry(), 0);
  EXPECT_EQ(readWholeFile(program.path() + "Favor5.txt"), entry("ABC") + entry("Zeta") + entry("alpha"));

  // Choosing loads the very entry now shown there.
  list->setCurrentRow(1);
  key(list, Qt::Key_Return);
  EXPECT_EQ(chart->loaded, (std::vector<std::string>{"Zeta"}));

  // Esc closes and stores the size and the positions.
  NextFavorite again;
  key(again.findChild<QListWidget*>("List1"), Qt::Key_Escape);
  EXPECT_FALSE(GetSetting("CHTProperties", "NextFavoriteWindowWidth").empty());
  EXPECT_EQ(GetSetting("File", "FavoriteListIndex"), "1");
}

TEST_F(NextFavoriteWindowTest, ASizeLeftAloneIsStoredAsItWasRead) {
  // 2000 twips are 133 1/3 pixels: the window is 133 wide, which alone
  // would store 1995.
  const struct {
    const char* width;
    const char* height;
    // A default QSize is invalid (-1 by -1), which means that the window is not resized at all.
    QSize resizedTo;
    const char* storedWidth;
    const char* storedHeight;
  } cases[] = {
      {"2000", "1500", {}, "2000", "1500"},
      {"2000", "2000", {200, 150}, "3000", "2250"},
      {"1500", "2000", {200, 133}, "3000", "2000"},
  };
  // At 15 twips to the pixel, 200 by 150 is stored as 3000 by 2250. In the last case only the
  // width changes: 1500 is 100 pixels and becomes 200, while 133 is the height that 2000 already
  // gave, so 2000 is kept.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    SaveSetting("CHTProperties", "NextFavoriteWindowWidth", c.width);
    SaveSetting("CHTProperties", "NextFavoriteWindowHeight", c.height);
    NextFavorite w;
    w.sizeFromSettings();
    if (c.resizedTo.isValid()) w.resize(c.resizedTo);
    key(w.findChild<QListWidget*>("List1"), Qt::Key_Escape);
    EXPECT_EQ(GetSetting("CHTProperties", "NextFavoriteWindowWidth"), c.storedWidth);
    EXPECT_EQ(GetSetting("CHTProperties", "NextFavoriteWindowHeight"), c.storedHeight);
  }
}

// With an empty Favor.txt the window falls back to a folder called Favorites and its file
// Favor0.txt, which SetUp did not write. Choosing, moving and sorting then have no entry to act on
// and must leave the chart and the file untouched.
TEST_F(NextFavoriteWindowTest, AnEmptyFolderDoesNothing) {
  program.write("Favor.txt", "");
  NextFavorite w;
  auto* list = w.findChild<QListWidget*>("List1");
  EXPECT_EQ(w.findChild<QComboBox*>("CMOFavorites")->currentText(), "Favorites");
  EXPECT_TRUE(fileExists(program.path() + "Favor0.txt"));
  key(list, Qt::Key_Return);
  w.MnuMoveDown_Click();
  w.mnuSortD_Click();
  EXPECT_TRUE(chart->loaded.empty());
  EXPECT_EQ(readWholeFile(program.path() + "Favor0.txt"), "");
}

}  // namespace
}  // namespace hv
