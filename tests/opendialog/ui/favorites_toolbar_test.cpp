/*
 * Drives the Open dialog's toolbar, its favorites naming dialogs and its folder list by calling
 * the window's handlers or sending Qt events, then checks the grid, the title and the files
 * written. The fixture points the program folder at a temporary one, swaps the folder lister for
 * one that invents rows from names, and answers message boxes itself, so nothing waits for a user.
 * LoadWindowState is a global shared with the window and tells which list is shown, 0 being the
 * folder listing. A naming dialog opened from the toolbar blocks its caller, so its answer has to
 * be queued with whenModal before the click that opens it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <filesystem>

#include "base/paths.h"
#include "data/folder_catalog.h"
#include "opendialog/list_files.h"
#include "opendialog/open_dialog_state.h"
#include "opendialog/ui/favorites_dialogs.h"
#include "opendialog/ui/load_window.h"
#include "opendialog/ui/open_toolbar.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "readers/fixture_writer.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// Runs action on the next modal dialog once it shows.
void whenModal(std::function<void(QWidget*)> action) {
  // The call that opens a modal dialog does not return until the dialog closes, so the timer is
  // started beforehand and fires inside the dialog's own event loop. It keeps ticking until a
  // modal widget exists.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      // Stopped before the action runs, as the action may process events and a second tick would
      // then act on the same dialog. The timer is emitting its signal here, so it is released with
      // deleteLater rather than deleted inside its own slot.
      timer->stop();
      timer->deleteLater();
      action(w);
    }
  });
  timer->start(5);
}

// Goes through the dialog's own button, so its checks on the name run as for a user. A refused
// name leaves the dialog open and the call can simply be repeated.
void typeAndAccept(QWidget* dialog, const char* box, const QString& text) {
  dialog->findChild<QLineEdit*>(box)->setText(text);
  dialog->findChild<QPushButton*>("Command2")->click();
}

// Every captioned control of a window shows its whole caption: it is at
// least as wide as its text needs and runs into none of its neighbours.
void expectWholeCaptions(QWidget& window) {
  for (QWidget* c : window.findChildren<QWidget*>()) {
    QString text;
    if (auto* l = qobject_cast<QLabel*>(c)) text = l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) text = b->text();
    // Widgets without a name and those Qt makes for itself, named with a leading "qt_", are not
    // part of the window's design.
    if (text.isEmpty() || c->objectName().isEmpty() || c->objectName().startsWith("qt_")) continue;
    SCOPED_TRACE(c->objectName().toStdString() + " \"" + text.toStdString() + "\"");
    if (auto* b = qobject_cast<QPushButton*>(c)) {
      // The text fits the button's face (a style may ask more of a button
      // than its caption needs).
      QStyleOptionButton face;
      // initFrom copies the button's size, state and font metrics, from which the style works out
      // the room inside the frame.
      face.initFrom(b);
      const int room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &face, b).width();
      // The ampersand marks the shortcut letter and is not drawn, so "&Done" is measured as
      // "Done". The removal works on a copy because it changes the string in place.
      EXPECT_GE(room, b->fontMetrics().horizontalAdvance(QString(text).remove('&')));
    } else {
      EXPECT_GE(c->width(), c->sizeHint().width());
    }
    // Geometry is relative to the parent, so only siblings can be compared. A child that is a
    // window of its own is placed in screen coordinates and is passed over.
    for (QObject* o : c->parent()->children()) {
      auto* s = qobject_cast<QWidget*>(o);
      if (s && s != c && !s->isWindow()) {
        EXPECT_FALSE(c->geometry().intersects(s->geometry())) << "runs into " << s->objectName().toStdString();
      }
    }
  }
}

// Gives every test a private program folder, a folder listing made from names, and a record of the
// messages shown.
class FavoritesToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldFolder_ = programFolder();
    setProgramFolder(program.path());
    fs::create_directories(program.path() + "Samples");
    oldHandler_ = installMessageHandler([this](const MessageRequest& m) {
      messages.push_back(m);
      // Yes lets a confirmed deletion go ahead without a user.
      return m.buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
    });
    // Every folder lists one security per name in names, named after it.
    installFolderLister([this](std::string& folder, DirectoryTable& table) {
      // The prefix is compared without its trailing slash, so the data folder matches with or
      // without one, and so do the folders below it. For a folder elsewhere the table is left as
      // it came.
      if (folder.rfind(data.path().substr(0, data.path().size() - 1), 0) != 0) return;
      table.resize(static_cast<int>(names.size()));
      for (size_t i = 0; i < names.size(); ++i) {
        // Table rows count from 1, so names[0] goes to row 1.
        const int r = static_cast<int>(i) + 1;
        table.at(r, dircol::Security) = names[i];
        table.at(r, dircol::Symbol) = names[i];
        table.at(r, dircol::Format) = "KR";
        table.at(r, dircol::FileName) = names[i] + ".PRO";
        table.at(r, dircol::FilePath) = folder;
      }
    });
    // Form_Load takes its starting folder from these settings, so they must be saved before a test
    // calls open().
    SaveSetting("File", "DirPath", data.path());
    SaveSetting("File", "DrivePath", data.path());
  }
  void TearDown() override {
    // The previous lister was not kept, so the one that reads real folders is put in place anew.
    // The test's lister captures the fixture and must not outlive it.
    installFolderLister([](std::string& folder, DirectoryTable& table) { LoadDIR(folder, table); });
    installMessageHandler(std::move(oldHandler_));
    setProgramFolder(oldFolder_);
    // This global outlives the window; a test that ends on the recent list would otherwise hand
    // its state to the next one.
    LoadWindowState = 0;
  }
  std::unique_ptr<LoadWindow> open() {
    auto w = std::make_unique<LoadWindow>();
    w->Form_Load();
    return w;
  }
  // Grid rows run from 1 to rowCount() inclusive.
  std::vector<std::string> securities(LoadWindow& w) {
    std::vector<std::string> out;
    for (int r = 1; r <= w.grid().rowCount(); ++r) out.push_back(w.grid().cell(r, gridcol::Security));
    return out;
  }
  // The toolbar's buttons share one object name and are told apart by index(). An index no button
  // has gives null, which callers here do not expect.
  OpenToolButton* button(LoadWindow& w, int index) {
    for (auto* b : w.findChildren<OpenToolButton*>("OpenTB"))
      if (b->index() == index) return b;
    return nullptr;
  }

  test::TempFolder program;
  test::TempFolder data;
  test::ScopedSettings settings;
  test::ReportCapture reports;
  std::vector<MessageRequest> messages;
  std::vector<std::string> names{"A", "B", "C"};

 private:
  std::string oldFolder_;
  MessageHandler oldHandler_;
};

TEST_F(FavoritesToolbarTest, FoldersAreCreatedRenamedAndDeletedThroughTheToolbar) {
  auto w = open();
  auto* combo = w->findChild<QComboBox*>("CMOFavorites");
  ASSERT_EQ(combo->count(), 1);

  // Create: a name in use is refused first, the dialog stays open.
  whenModal([](QWidget* d) {
    // Differs from the existing "Favorites" only in case and surrounding blanks, so the refusal
    // shows that both are ignored. The message is answered by the handler without a box, which
    // leaves the naming dialog ready for the second try.
    typeAndAccept(d, "txtEntry", " favorites ");
    typeAndAccept(d, "txtEntry", "Tech");
  });
  w->OpenTB_Click(5);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(messages.at(0).title, "Naming Error");
  EXPECT_EQ(combo->currentText(), "Tech");
  // The item's data is the folder's number, which also names its file: 1 gives Favor1.txt.
  EXPECT_EQ(combo->currentData().toInt(), 1);
  EXPECT_EQ(LoadWindowState, 2);  // the new folder is shown, empty
  EXPECT_EQ(w->windowTitle(), "Favorites: Tech");
  EXPECT_TRUE(fileExists(program.path() + "Favor1.txt"));
  EXPECT_EQ(button(*w, 7)->toolTip(), " Delete Favorites Folder: Tech ");

  // Rename: the number and the file stay.
  whenModal([](QWidget* d) { typeAndAccept(d, "newName", "Rates"); });
  w->OpenTB_Click(6);
  EXPECT_EQ(combo->currentText(), "Rates");
  EXPECT_EQ(combo->currentData().toInt(), 1);

  // Delete: the file goes and the first folder is shown.
  w->OpenTB_Click(7);
  EXPECT_EQ(messages.back().title, "Confirm Delete:");
  EXPECT_FALSE(fileExists(program.path() + "Favor1.txt"));
  ASSERT_EQ(combo->count(), 1);
  EXPECT_EQ(w->windowTitle(), "Favorites: Favorites");
  // Only the first folder is left, and it cannot be deleted.
  w->OpenTB_Click(7);
  EXPECT_EQ(messages.back().title, "Delete Error");

  // The folder list reaches Favor.txt when the dialog closes (the deleted
  // folder's number is free again: its file went with it).
  whenModal([](QWidget* d) { typeAndAccept(d, "txtEntry", "Bonds"); });
  w->OpenTB_Click(5);
  w->close();
  EXPECT_EQ(LoadFavoritesList(), (std::vector<FavoriteFolder>{{0, "Favorites"}, {1, "Bonds"}}));
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(FavoritesToolbarTest, EnterAcceptsAndEscCancelsTheNamingDialogs) {
  std::vector<FavoriteFolder> folders{{0, "Favorites"}, {3, "Bonds"}};
  // The dialog is never executed: it is built on the caller's list, and accepting it changes that
  // list directly.
  NewFavorites create(folders);
  auto* box = create.findChild<QLineEdit*>("txtEntry");
  box->setText("Tech");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(box, &enter);
  // added() is the new entry's position in the list, while its number is one above the highest in
  // use. With numbers 0 and 3 present, the position is 2 and the number 4; the gap at 1 is not
  // filled.
  EXPECT_EQ(create.added(), 2);
  EXPECT_EQ(folders.back(), (FavoriteFolder{4, "Tech"}));

  EditFavorites rename(folders, 1);
  EXPECT_EQ(rename.findChild<QLineEdit*>("CurrentName")->text(), "Bonds");
  rename.findChild<QLineEdit*>("newName")->setText("Rates");
  // Sent with a new name already typed, so the unchanged list shows that Esc discards it.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(rename.findChild<QLineEdit*>("newName"), &esc);
  EXPECT_FALSE(rename.renamed());
  EXPECT_EQ(rename.result(), QDialog::Rejected);
  EXPECT_EQ(folders[1].name, "Bonds");
}

TEST_F(FavoritesToolbarTest, DuringTheGuidedTourTheNamingDialogsStandAtTheLeftEdge) {
  QWidget frame;
  frame.setObjectName("Main");
  frame.setGeometry(100, 100, 600, 500);
  frame.show();
  std::vector<FavoriteFolder> folders{{0, "Favorites"}};
  // A global hook that is asked while a dialog is being built, so it has to be set before the
  // constructors run. It is cleared at the end of the test.
  GuidedTourActiveReading = [] { return true; };
  {
    NewFavorites create(folders);
    // The height is half the frame's less half the dialog's, and the frame's own top is not added.
    // A frame 500 high with a dialog 200 high gives 250 - 100 = 150, though the frame starts at
    // 100.
    EXPECT_EQ(create.pos(), QPoint(0, frame.frameGeometry().height() / 2 - create.height() / 2));
    EditFavorites rename(folders, 0);
    EXPECT_EQ(rename.pos(), QPoint(0, frame.frameGeometry().height() / 2 - rename.height() / 2));
  }
  // Otherwise centred on the screen.
  GuidedTourActiveReading = [] { return false; };
  NewFavorites create(folders);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(create.x(), screen.x() + screen.width() / 2 - create.width() / 2);
  GuidedTourActiveReading = nullptr;
}

TEST_F(FavoritesToolbarTest, AddShowRemoveAndTheRecentList) {
  auto w = open();
  ASSERT_EQ(securities(*w), (std::vector<std::string>{"A", "B", "C"}));
  w->grid().selectAll();
  w->OpenTB_Click(3);
  EXPECT_EQ(messages.back().title, "Files Added");

  // Press and click are separate handlers, called in the order a real click reaches them.
  w->OpenTB_MouseDown(2);
  w->OpenTB_Click(2);
  // The favorites list shows the added rows in the reverse of their order in the folder listing.
  EXPECT_EQ(securities(*w), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(button(*w, 2)->border(), OpenTBBorder::Sunken);
  // The raised border follows the pointer; the button of the list shown
  // keeps its sunken border throughout.
  w->OpenTB_MouseMove(3, false);
  w->OpenTB_MouseMove(5, false);
  EXPECT_EQ(button(*w, 3)->border(), OpenTBBorder::Erased);
  EXPECT_EQ(button(*w, 5)->border(), OpenTBBorder::Raised);
  w->OpenTB_MouseMove(2, false);
  EXPECT_EQ(button(*w, 2)->border(), OpenTBBorder::Sunken);
  w->ClearButtonBorder();
  EXPECT_EQ(button(*w, 5)->border(), OpenTBBorder::Erased);
  EXPECT_EQ(button(*w, 2)->border(), OpenTBBorder::Sunken);
  w->OpenTB_Click(3);
  EXPECT_EQ(messages.back().title, "Warning:");

  // Removing one row rewrites the folder; removing the rest deletes it
  // and returns to the folder listing.
  w->grid().clickRow(2, 0);
  // Row 2 of C, B, A is B, so C and A remain, in the grid and in Favor0.txt.
  w->pm_grid_Delete_Click();
  EXPECT_EQ(securities(*w), (std::vector<std::string>{"C", "A"}));
  std::vector<ListFileEntry> rows;
  ReadListFile(program.path() + "Favor0.txt", rows);
  ASSERT_EQ(rows.size(), 2u);
  // Entries read from the file count from 0, so rows[1] is the grid's second row.
  EXPECT_EQ(rows[1].field(1), "A");
  w->grid().selectAll();
  w->pm_grid_Delete_Click();
  EXPECT_FALSE(fileExists(program.path() + "Favor0.txt"));
  EXPECT_EQ(LoadWindowState, 0);
  EXPECT_EQ(w->windowTitle(), "Open");

  // The recently-opened list, and back with a second click.
  program.write("RL.txt", "\"Z\",\"\",\"\",\"Z\",\"\",\"\",\"/d/\",\"KR\",\"Z.PRO\",\"\",\"\",\"\",\"\",\"0\"\r\n");
  // The row comes from RL.txt alone; its folder /d/ plays no part in the listing.
  w->OpenTB_Click(1);
  EXPECT_EQ(w->windowTitle(), "Recently Opened");
  EXPECT_EQ(securities(*w), (std::vector<std::string>{"Z"}));
  w->OpenTB_Click(1);
  EXPECT_EQ(w->windowTitle(), "Open");
  EXPECT_EQ(securities(*w), (std::vector<std::string>{"A", "B", "C"}));

  // A saved list state reopens the dialog on that list.
  w->OpenTB_Click(1);
  w->close();
  auto again = open();
  EXPECT_EQ(LoadWindowState, 1);
  EXPECT_EQ(securities(*again), (std::vector<std::string>{"Z"}));
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(FavoritesToolbarTest, CaptionsShowWholeInTheDesktopsFonts) {
  auto w = open();
  expectWholeCaptions(*w);
  const QWidget* hidden = w->findChild<QPushButton*>("Command1");
  ASSERT_NE(hidden, nullptr);
  // Column width - 1 is the window's last one, so at most a single column of the button could
  // show.
  EXPECT_GE(hidden->x(), w->width() - 1) << "a button designed beyond the window's edge stays out of sight";
  // A copy, as the naming dialogs work on the list they are given.
  std::vector<FavoriteFolder> folders = w->favoriteFolders();
  NewFavorites add(folders);
  expectWholeCaptions(add);
  EditFavorites rename(folders, 0);
  expectWholeCaptions(rename);
  EXPECT_EQ(rename.findChild<QLabel*>("Label2")->text(), "Current Name:");
}

TEST_F(FavoritesToolbarTest, AClickOrAKeyInTheFolderListLeavesTheRecentList) {
  program.write("RL.txt", "\"Z\",\"\",\"\",\"Z\",\"\",\"\",\"/d/\",\"KR\",\"Z.PRO\",\"\",\"\",\"\",\"\",\"0\"\r\n");
  auto w = open();
  // Shown so that the folder list is laid out and its items have real rectangles to click in.
  w->show();
  auto* dirs = w->findChild<QListWidget*>("Dir1");
  ASSERT_NE(dirs, nullptr);
  const std::vector<std::function<void()>> touches = {
      [&] {
        const QPoint at = dirs->visualItemRect(dirs->item(0)).center();
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
          // The position is in the viewport's coordinates, so the viewport receives the event. On
          // release the left button is already up, hence no button in the held state.
          QMouseEvent e(t, at, dirs->viewport()->mapToGlobal(at), Qt::LeftButton,
                        t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
          QApplication::sendEvent(dirs->viewport(), &e);
        }
      },
      [&] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        // Keys go to the list itself, unlike the mouse events.
        QApplication::sendEvent(dirs, &key);
      },
  };
  for (const auto& touch : touches) {
    // Each touch ends in the folder listing, so this click opens the recent list again for the
    // next one.
    w->OpenTB_Click(1);
    ASSERT_EQ(w->windowTitle(), "Recently Opened");
    touch();
    EXPECT_EQ(LoadWindowState, 0);
    EXPECT_EQ(w->windowTitle(), "Open");
    EXPECT_EQ(securities(*w), (std::vector<std::string>{"A", "B", "C"})) << "the folder is listed again";
    EXPECT_EQ(w->dirPath() + "/", data.path()) << "a single click or a key leaves the folder as it was";
  }
  // In the folder listing a click changes nothing.
  touches[0]();
  EXPECT_EQ(w->windowTitle(), "Open");
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(FavoritesToolbarTest, TheSearchSurvivesALinkLoopAndACloseWaitsForIt) {
  fs::create_directories(data.path() + "x/y");
  // The link leads from x/y back to the data folder, so a search that followed it without
  // remembering where it had been would go round for ever.
  fs::create_directory_symlink(data.path(), data.path() + "x/y/back");
  auto w = open();
  w->OpenTB_Click(4);
  EXPECT_EQ(w->windowTitle(), "Found");
  EXPECT_EQ(LoadWindowState, 3);
  // The three securities of the data folder itself are not among those found.
  EXPECT_EQ(w->grid().rowCount(), 6);  // x and x/y, three each
  EXPECT_EQ(w->dirPath() + "/", data.path());
  EXPECT_EQ(LoadingInProgress, 0);
  w->OpenTB_Click(4);  // back to the folder listing
  EXPECT_EQ(w->windowTitle(), "Open");

  // Closing while the search runs: the search stops, its steps finish, and
  // then the dialog unloads.
  bool asked = false, closedDuring = true;
  // The hook runs whenever the search yields, which puts the close in the middle of it. The asked
  // flag keeps it to one request.
  auto old = installYield([&] {
    if (LoadingInProgress == 1 && !asked) {
      asked = true;
      closedDuring = w->close();
    }
  });
  // With the setting gone, the default of -1 read below would show that the dialog never unloaded.
  DeleteSetting("File", "frmLoadWindowState");
  w->OpenTB_Click(4);
  // Taken out before the checks, as the hook refers to local variables of this test.
  installYield(std::move(old));
  const auto stateAtUnload = static_cast<int32_t>(GetSettingNumber("File", "frmLoadWindowState", -1));
  // The variable starts as true, so this also fails if the search never yielded.
  EXPECT_FALSE(closedDuring);             // the close was put off
  EXPECT_EQ(stateAtUnload, 0);            // and ran once the search had ended
  EXPECT_EQ(LoadingInProgress, 0);
  EXPECT_EQ(SearchAbortRequested, 0);
}

}  // namespace
}  // namespace hv
