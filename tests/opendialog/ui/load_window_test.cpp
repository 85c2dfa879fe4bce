/*
 * Runs the Open dialog on real temporary folders: KR files are written, the window lists them
 * through the program's own folder reading, and the tests look at the grid, the status bar, the
 * options and the saved settings. Settings carry the input as well as the result: openOn saves the
 * folder before Form_Load reads it, and closing the window writes the options back. Messages are
 * recorded and answered with Ok, so a test can count warnings or show that none came. Window, grid
 * and view are checked together, with grid rows counted from 1 and the view's model rows from 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QApplication>
#include <QMouseEvent>

#include "base/paths.h"
#include "data/catalog_files.h"
#include "opendialog/list_files.h"
#include "opendialog/open_dialog_state.h"
#include "opendialog/ui/ascii_definitions_dialog.h"
#include "opendialog/ui/load_window.h"
#include "data/folder_catalog.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "readers/fixture_writer.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

// A KR file of n daily bars from 2 January 2020.
std::string krBars(int n, float close) {
  // A bar takes 26 bytes: a 2-byte day number, five 4-byte floats and 4 zero bytes. Days follow
  // one another without skipping weekends, so 3 bars end on 4 January. The day must fit 16 bits,
  // which holds for up to 19252 bars.
  test::ByteWriter w;
  for (int i = 0; i < n; ++i)
    w.i16(static_cast<int16_t>(13516 + i)).f32(close).f32(close + 1).f32(close - 1).f32(close).f32(1000).zeros(4);
  return w.bytes();
}

// A left click as the view's viewport receives it.
void click(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = {}) {
  // A mouse event carries both positions, and the release reports no button held because the left
  // one is already up.
  const QPointF local(at), global(w->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, mods);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, mods);
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
}

// Keeps the program folder and the messages private to a test, and leaves the real folder lister
// in place.
class LoadWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldFolder_ = programFolder();
    setProgramFolder(program.path());
    std::filesystem::create_directories(program.path() + "Samples");
    // One ASCII definition, for a folder of its own.
    program.write("ASCIIDef.txt", "\"csv\",\"/\",\"/nowhere\",\"0\",\"1\",\"3\",\"4\",\"5\",\"6\",\"7\",\"0\","
                                  "\"0\",\"0\",\"0\",\"0\",\"2\",\"0\",\"3\",\"1\"\r\n");
    oldHandler_ = installMessageHandler([this](const MessageRequest& m) {
      messages.push_back(m);
      return MsgResult::Ok;
    });
    // The function returns the option by reference, so this turns it on whatever its value was
    // before.
    RetrieveDateRange() = true;
  }
  void TearDown() override {
    installMessageHandler(std::move(oldHandler_));
    setProgramFolder(oldFolder_);
  }
  std::unique_ptr<LoadWindow> openOn(const std::string& folder) {
    // Both settings must be in place before Form_Load, which chooses the folder to list from them.
    SaveSetting("File", "DirPath", folder);
    SaveSetting("File", "DrivePath", folder);
    auto w = std::make_unique<LoadWindow>();
    w->Form_Load();
    return w;
  }
  // One grid column from top to bottom, so a test can compare the order of the rows at once.
  std::vector<std::string> column(LoadWindow& w, int c) {
    std::vector<std::string> out;
    for (int r = 1; r <= w.grid().rowCount(); ++r) out.push_back(w.grid().cell(r, c));
    return out;
  }

  test::TempFolder program;
  test::TempFolder data;
  test::ScopedSettings settings;
  test::ReportCapture reports;
  std::vector<MessageRequest> messages;

 private:
  std::string oldFolder_;
  MessageHandler oldHandler_;
};

TEST_F(LoadWindowTest, ListsTheSavedFolderIntoTheGridSortedAsSaved) {
  // The differing bar counts give differing end dates for the sort below: ZETA ends on 4 January,
  // ALFA on the 6th and MID on the 3rd. The mixed case shows that names are listed in capitals and
  // sorted as such.
  data.write("ZETA.PRO", krBars(3, 10));
  data.write("alfa.pro", krBars(5, 20));
  data.write("Mid.PRO", krBars(2, 30));
  auto w = openOn(data.path());
  EXPECT_EQ(w->dirPath() + "/", data.path());
  EXPECT_EQ(column(*w, gridcol::Security), (std::vector<std::string>{"ALFA", "MID", "ZETA"}));
  EXPECT_EQ(w->grid().cell(1, gridcol::StartDate), "02-Jan-2020");
  EXPECT_EQ(w->grid().cell(1, gridcol::JDS), "116878");
  EXPECT_EQ(w->grid().cell(1, gridcol::S), "0");
  // The folder is also remembered under a key of its drive, with the drive's path escaped to fit
  // in a key.
  EXPECT_EQ(GetSetting("File", "DrivePath:" + escapeSettingsKey(w->drivePath())), w->dirPath());

  auto* grid = w->findChild<QTableView*>("Grid1");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->model()->rowCount(), 3);
  // Header click on End Date: descending by day number first (ALFA ends last).
  emit grid->horizontalHeader()->sectionClicked(gridcol::EndDate);
  EXPECT_EQ(column(*w, gridcol::Security), (std::vector<std::string>{"ALFA", "ZETA", "MID"}));
  EXPECT_EQ(GetSetting("File", "GridSortCol"), "12");

  // Clicks on the view reach the grid's rules.
  const QRect second = grid->visualRect(grid->model()->index(1, 0));
  click(grid->viewport(), second.center());
  const QRect third = grid->visualRect(grid->model()->index(2, 0));
  click(grid->viewport(), third.center(), Qt::ControlModifier);
  EXPECT_EQ(w->grid().highlightedRows(), (std::vector<int>{2, 3}));
}

// The folder list shows a folder's sub-folders from the walk the listing
// uses, as QDir lists them: links to folders with them, hidden ones, files
// and links to nothing left out, by name without regard to case.
TEST_F(LoadWindowTest, TheFolderListShowsTheSubFoldersAsQDirListsThem) {
  test::TempFolder d;
  // "10" and "9" show that names sort as text and not by value.
  for (const char* name : {"beta", "Alpha", "gamma 2", "Zeta", "_under", ".hidden", "10", "9"})
    std::filesystem::create_directory(d.path() + name);
  d.write("afile", "x");
  d.write("B.PRO", krBars(2, 10));
  // A link to a folder is listed like a folder, while the one below points at nothing and is left
  // out.
  std::filesystem::create_directory_symlink(d.path() + "beta", d.path() + "Delta");
  std::filesystem::create_symlink(d.path() + "nothing", d.path() + "dangling");
  auto w = openOn(d.path());
  w->setDirPath(d.path());
  auto* dirs = w->findChild<QListWidget*>("Dir1");
  ASSERT_NE(dirs, nullptr);
  QStringList shown;
  // The rows up to the current one are the open folder and those above it; its sub-folders follow.
  // Trimming takes off the indent.
  for (int i = dirs->currentRow() + 1; i < dirs->count(); ++i) shown << dirs->item(i)->text().trimmed();
  const QString path = QString::fromStdString(d.path());
  EXPECT_EQ(shown, QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
  // Eight folders are made, one is hidden and one link to a folder is added: 8 - 1 + 1. The fixed
  // number keeps two empty lists from passing as equal.
  EXPECT_EQ(shown.size(), 8);
}

TEST_F(LoadWindowTest, RestoresTheOptionsAndSavesThemOnClose) {
  SaveSetting("File", "LoadOption", "0");
  SaveSetting("File", "Compression", "4");
  auto w = openOn(data.path());
  const QList<QRadioButton*> option = w->findChildren<QRadioButton*>("Option1");
  // The three option buttons share one object name and come in the order they were created.
  ASSERT_EQ(option.size(), 3);
  EXPECT_TRUE(option[0]->isChecked());
  EXPECT_FALSE(w->findChild<QLineEdit*>("LoadPeriods")->isEnabled());
  EXPECT_EQ(w->findChild<QComboBox*>("cboCompression")->count(), 7);
  EXPECT_EQ(w->findChild<QComboBox*>("cboCompression")->currentIndex(), 4);
  // setText works on a disabled box too, and the change of text is what moves the choice to option
  // 1.
  w->findChild<QLineEdit*>("LoadPeriods")->setText("55");  // typing selects "Load"
  EXPECT_TRUE(option[1]->isChecked());
  w->close();
  EXPECT_EQ(GetSetting("File", "LoadPeriods"), "55");
  EXPECT_EQ(GetSetting("File", "frmLoadWindowState"), "0");
  EXPECT_EQ(GetSetting("File", "Favorite"), "0");
  // With no favorites file to start from, closing still writes the list with its one standard
  // folder.
  EXPECT_EQ(LoadFavoritesList(), (std::vector<FavoriteFolder>{{0, "Favorites"}}));
  EXPECT_TRUE(fileExists(program.path() + "Favor.txt"));
}

TEST_F(LoadWindowTest, AMissingSavedFolderOpensOnTheSamplesFolderSilently) {
  // This folder was never created, so the saved path leads nowhere. SetUp made the Samples folder
  // that the dialog falls back on.
  auto w = openOn(data.path() + "gone");
  EXPECT_EQ(w->dirPath(), program.path() + "Samples");
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(LoadWindowTest, OpenWithNothingHighlightedWarns) {
  data.write("ACME.PRO", krBars(3, 10));
  auto w = openOn(data.path());
  w->findChild<QPushButton*>("BtnOpen")->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Warning:");
  // The refusal leaves the dialog ready for another try, with its buttons in their resting state.
  EXPECT_TRUE(w->findChild<QPushButton*>("BtnOpen")->isEnabled());
  EXPECT_EQ(w->findChild<QPushButton*>("BtnExit")->text(), "&Done");
}

TEST_F(LoadWindowTest, TheListSizeWithItsUnreadFilesShowsWhole) {
  for (const char* name : {"ACME.PRO", "BETA.PRO", "GAMMA.PRO"}) data.write(name, krBars(3, 10));
  // Entries whose data files are missing: counted, not listed.
  std::string qmaster;
  // These twelve entries are the 12 in the expected text; the three KR files are the entries
  // listed.
  for (int i = 0; i < 12; ++i) qmaster += test::csiEntry({});
  data.write("QMASTER", qmaster);
  auto w = openOn(data.path());
  w->show();
  auto* bar = w->findChild<QStatusBar*>("StatusBar1");
  auto* panel = w->findChild<QLabel*>("StatusBar1Panel2");
  ASSERT_TRUE(bar && panel);
  const auto shownWhole = [&] {
    // A changed text only schedules a new layout, so the layout is forced before measuring. The
    // text must then fit its panel, the panel must end within the bar, and the bar within the
    // window.
    bar->layout()->activate();
    return panel->contentsRect().width() >= panel->fontMetrics().horizontalAdvance(panel->text()) &&
           panel->geometry().right() <= bar->contentsRect().right() && bar->geometry().right() <= w->rect().right();
  };
  EXPECT_EQ(panel->text(), " File List contains 3 entries (12 files could not be read)");
  EXPECT_TRUE(shownWhole());
  // Nothing being done: the count has the bar from its left end.
  EXPECT_LT(panel->x(), bar->width() / 8);

  // While a product's text still stands in panel 1 (a folder of a search
  // just listed), a long count is shown whole and panel 1 gives way.
  w->showStatus(1, " Loading KR Final Market (*.PRO) File List");
  w->showStatus(2, " File List contains 123456 entries (12345 files could not be read)");
  EXPECT_TRUE(shownWhole());
}

// A damaged definition is told once for a text of ASCIIDef.txt: not again at
// the next openings of the dialog or after the definitions dialog closes,
// once more when the file has changed.
TEST_F(LoadWindowTest, ADamagedDefinitionIsToldOncePerTextOfTheFile) {
  const std::string good = "\"csv\",\"/\",\"/nowhere\",\"0\",\"1\",\"3\",\"4\",\"5\",\"6\",\"7\",\"0\","
                           "\"0\",\"0\",\"0\",\"0\",\"2\",\"0\",\"3\",\"1\"\r\n";
  std::string bad = good;
  // "2" in quotes occurs once in the line, so only that field is damaged.
  bad.replace(bad.find("\"2\""), 3, "\"two\"");  // the start row
  program.write("ASCIIDef.txt", good + bad);
  // Stands in for the definitions dialog as a user would see it, but only loads it and closes it
  // again, so the file is read once more without waiting for anyone.
  installASCIIDefinitionEditor([this](QWidget* owner) {
    ASCIIDefinitionsDialog d(owner, {}, data.path());
    d.Form_Load();
    d.reject();
  });
  const auto warnings = [this] {
    return std::count_if(messages.begin(), messages.end(),
                         [](const MessageRequest& m) { return m.title == "Warning:"; });
  };
  // Each round reads the file for the window and again for the definitions dialog, yet one warning
  // is expected in all.
  for (int chart = 0; chart < 3; ++chart) {
    auto w = openOn(data.path());
    w->findChild<QPushButton*>("cmdDefineASCII")->click();
    w->close();
  }
  EXPECT_EQ(warnings(), 1);
  // The same two lines in the other order make a new text, so one more warning is due, and the
  // second opening adds none.
  program.write("ASCIIDef.txt", bad + good);
  for (int chart = 0; chart < 2; ++chart) openOn(data.path())->close();
  EXPECT_EQ(warnings(), 2);
  // The editor captures this test object, so it is removed before the object goes.
  installASCIIDefinitionEditor({});
  EXPECT_TRUE(reports.dialogs().empty());
}

}  // namespace
}  // namespace hv
