// The Open dialog's toolbar: the recently-opened list, the favourites
// folders (look in, add to, create, rename, delete), the sub-folder search,
// the buttons' borders and the removal of rows from the list shown.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "base/text.h"
#include "base/twips.h"
#include "opendialog/favorite_folders.h"
#include "opendialog/next_favorite.h"
#include "opendialog/open_dialog_state.h"
#include "opendialog/ui/dialog_layout.h"
#include "opendialog/ui/favorites_dialogs.h"
#include "opendialog/ui/load_window.h"
#include "opendialog/ui/open_toolbar.h"
#include "platform/error_reporting.h"
#include "platform/message_box.h"

namespace hv {

// Slot 0 of OpenTB stays null, so a button's index is also its array position and loops over the
// array start at 1. The three callbacks route each button's mouse events back here with its own
// index.
void LoadWindow::buildToolbar() {
  for (int i = 1; i <= 7; ++i) {
    auto* b = new OpenToolButton(i, SSPanel2);
    b->move(twipsToPixels(openTBLeftTwips(i)), twipsToPixels(30));
    b->mouseDown = [this](int index) { OpenTB_MouseDown(index); };
    b->mouseMove = [this](int index, bool leftHeld) { OpenTB_MouseMove(index, leftHeld); };
    b->click = [this](int index) { OpenTB_Click(index); };
    OpenTB[i] = b;
  }
  // Qt sends move events without a pressed button only to widgets that track the mouse. With
  // tracking on the panel and the window, mouseMoveEvent notices the pointer leaving a button;
  // without it a raised border would stay behind.
  SSPanel2->setMouseTracking(true);
  setMouseTracking(true);
}

// State 3, the search result, belongs to button 4, because button 3 only adds rows and has no list
// of its own.
int LoadWindow::stateButton() const {
  switch (LoadWindowState) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 3:
      return 4;
    default:
      return 0;
  }
}

// The button of the list shown is skipped so that it keeps its border while that list is up.
// Resetting HoverToolButton lets DrawButtonBorder raise the same button again.
void LoadWindow::ClearButtonBorder() {
  for (int i = 1; i <= 7; ++i)
    if (i != stateButton()) OpenTB[i]->setBorder(OpenTBBorder::Erased);
  HoverToolButton = 0;
}

// At most one button is tracked as raised. Nothing is redrawn when the index is already the
// tracked one, so repeated moves over one button cost nothing here.
void LoadWindow::DrawButtonBorder(int index) {
  if (index < 1 || index > 7 || index == stateButton() || HoverToolButton == index) return;
  OpenTB[index]->setBorder(OpenTBBorder::Raised);
  HoverToolButton = static_cast<int16_t>(index);
}

void LoadWindow::OpenTB_MouseDown(int index) {
  if (index >= 1 && index <= 7) OpenTB[index]->setBorder(OpenTBBorder::Sunken);
}

// With the left button held nothing changes, so the sunken border from OpenTB_MouseDown survives a
// drag. Otherwise the old border goes first: moving from button 3 to 5 erases 3, sets
// HoverToolButton to 0, then raises 5.
void LoadWindow::OpenTB_MouseMove(int index, bool leftHeld) {
  if (leftHeld) return;
  if (HoverToolButton != 0) ClearButtonBorder();
  DrawButtonBorder(index);
}

void LoadWindow::mouseMoveEvent(QMouseEvent* e) {
  // Form_MouseMove and Label3_MouseMove: the pointer left the buttons.
  if (HoverToolButton != 0) ClearButtonBorder();
  QWidget::mouseMoveEvent(e);
}

// Rebuilds the list from the box itself: the item data carries the folder's number, the text its
// name. The number picks the folder's file and need not equal the position in the box.
std::vector<FavoriteFolder> LoadWindow::favoriteFolders() const {
  std::vector<FavoriteFolder> folders;
  for (int i = 0; i < CMOFavorites->count(); ++i)
    folders.push_back({CMOFavorites->itemData(i).toInt(), CMOFavorites->itemText(i).toStdString()});
  return folders;
}

int LoadWindow::favoriteIndex() const { return CMOFavorites->currentIndex(); }

void LoadWindow::setFavoriteFolders(const std::vector<FavoriteFolder>& folders, int selected) {
  const QSignalBlocker block(CMOFavorites);
  CMOFavorites->clear();
  for (const FavoriteFolder& f : folders) CMOFavorites->addItem(QString::fromStdString(f.name), f.number);
  CMOFavorites->setCurrentIndex(selected);
}

// Only the four buttons that act on the selected folder name it in their tips. With nothing
// selected the previous tips stay.
void LoadWindow::updateFavoriteTips() {
  if (CMOFavorites->currentIndex() < 0) return;
  const std::string name = CMOFavorites->currentText().toStdString() + " ";
  OpenTB[2]->setToolTip(QString::fromStdString(" Look in Favorites Folder: " + name));
  OpenTB[3]->setToolTip(QString::fromStdString(" Add to Favorites Folder: " + name));
  OpenTB[6]->setToolTip(QString::fromStdString(" Rename Favorites Folder: " + name));
  OpenTB[7]->setToolTip(QString::fromStdString(" Delete Favorites Folder: " + name));
}

void LoadWindow::resetGrid() {
  grid_.clear();
  LoadGridColumnWidths();
}

// Returns from a list to the folder listing. The state must be 0 before DrawButtonBorder, which
// ignores the button of the list shown. focusOnlyWhenVisible leaves the focus alone while the Open
// button is hidden.
void LoadWindow::leaveList(int index, bool focusOnlyWhenVisible) {
  if (!focusOnlyWhenVisible || BtnOpen->isVisible()) BtnOpen->setFocus();
  LoadWindowState = 0;
  DrawButtonBorder(index);
  setWindowTitle("Open");
  resetGrid();
  Dir1_Change();
}

// Reads a list file into the emptied grid (the rows read before a failure
// stay) and shows its count.
void LoadWindow::showListFile(const std::string& path) {
  resetGrid();
  std::vector<ListFileEntry> entries;
  auto show = [&] {
    std::vector<GridRow> rows;
    for (const ListFileEntry& e : entries) rows.push_back(gridRowFromEntry(e));
    grid_.setRows(std::move(rows));
  };
  try {
    // On failure the rows read so far are shown and the error goes on to the caller's guarded
    // block. OpenTB_Click therefore never reaches its state and title changes: a failed read in
    // the folder listing leaves LoadWindowState at 0.
    ReadListFile(path, entries);
  } catch (...) {
    show();
    throw;
  }
  show();
  showStatus(2, entryCountText(static_cast<int>(entries.size())));
}

// Buttons 1, 2 and 4 toggle: a click on the button of the list shown goes back to the folder
// listing. While LoadingInProgress is 1 only button 4 gets through, since a second click on it is
// how a search is stopped.
void LoadWindow::OpenTB_Click(int index) {
  if (LoadingInProgress == 1 && index != 4) return;
  // The common end: the saved sort (once after a listing), normal pointer.
  auto commonEnd = [this] { grid_.ApplySavedGridSort(); };
  guarded("frmLoadWindow: OpenTB_Click", [&] {
    switch (index) {
      case 1: {
        WaitCursor wait;
        if (LoadWindowState == 1) {
          leaveList(1);
        } else {
          BtnOpen->setFocus();
          showListFile(listFilePath(kRecentListBase));
          LoadWindowState = 1;
          setWindowTitle("Recently Opened");
        }
        commonEnd();
        break;
      }
      case 2: {
        WaitCursor wait;
        if (LoadWindowState == 2) {
          leaveList(2);
        } else {
          // With folders present but none selected, the first one is taken. The blocker keeps this
          // from running the selection action, which would call OpenTB_Click again.
          if (CMOFavorites->currentIndex() < 0 && CMOFavorites->count() > 0) {
            const QSignalBlocker block(CMOFavorites);
            CMOFavorites->setCurrentIndex(0);
          }
          showListFile(favoriteFolderFile(CMOFavorites->currentData().toInt()));
          LoadWindowState = 2;
          setWindowTitle(QString::fromStdString("Favorites: " + trim(CMOFavorites->currentText().toStdString())));
        }
        commonEnd();
        break;
      }
      case 3: {
        if (LoadWindowState == 2) {
          showMessageBox("Warning:", "Cannot add a file in Favorites List to Favorites List.");
          commonEnd();
          break;
        }
        {
          // The inner block ends the wait cursor before the message box opens.
          WaitCursor wait;
          addRowsToFavoriteFolder(grid_, CMOFavorites->currentData().toInt());
        }
        showMessageBox("Files Added", "Selected files have been added to your favorites list: " +
                                          CMOFavorites->currentText().toStdString());
        commonEnd();
        break;
      }
      case 4: {
        if (LoadWindowState == 3 && LoadingInProgress == 0) {
          WaitCursor wait;
          leaveList(4, true);
          commonEnd();
          break;
        }
        if (LoadingInProgress == 1) {
          SearchAbortRequested = 1;  // the running search stops and ends its own steps
          break;
        }
        // The search yields to the window: a close meanwhile waits for the
        // search to stop and its steps below to finish.
        controller_.beginRun();
        // Runs on every way out, an exception from the search included, so the dialog can't stay
        // locked with LoadingInProgress at 1 and endRun always matches beginRun.
        struct SearchEnd {
          LoadWindow& w;
          ~SearchEnd() {
            w.ListingSuppressed = false;
            LoadingInProgress = 0;
            SearchAbortRequested = 0;
            w.controller_.endRun();
          }
        } end{*this};
        WaitCursor wait;
        LoadingInProgress = 1;
        SearchAbortRequested = 0;
        // A copy, because the folder has to be put back once GetAllFiles has been through the
        // sub-folders.
        const std::string folder = dirPath_;
        resetGrid();
        LoadWindowState = 3;
        setWindowTitle("Searching...");
        GetAllFiles(folder);
        grid_.markListed();
        showStatus(1, "");
        setWindowTitle("Found");
        showStatus(2, entryCountText(grid_.rowCount()));
        // Suppression makes setDirPath restore the folder without listing it; a listing here would
        // replace the rows just found.
        ListingSuppressed = true;
        setDirPath(folder);
        ListingSuppressed = false;
        LoadingInProgress = 0;
        SearchAbortRequested = 0;
        commonEnd();
        break;
      }
      case 5: {
        std::vector<FavoriteFolder> folders = favoriteFolders();
        NewFavorites dialog(folders, this);
        dialog.exec();
        // added() is the new folder's position in the box, negative when none was made; then the
        // box is left as it was.
        if (dialog.added() >= 0) {
          setFavoriteFolders(folders, dialog.added());
          CMOFavorites_Click();  // shows the new, empty folder and creates its file
        }
        ClearButtonBorder();
        commonEnd();
        break;
      }
      case 6: {
        std::vector<FavoriteFolder> folders = favoriteFolders();
        const int selected = favoriteIndex();
        EditFavorites dialog(folders, selected, this);
        dialog.exec();
        if (dialog.renamed()) {
          // Renaming doesn't move the folder, so the same position is selected again. The list
          // shown is not reloaded, only the tips and, in state 2, the title.
          setFavoriteFolders(folders, selected);
          updateFavoriteTips();
          if (LoadWindowState == 2)
            setWindowTitle(QString::fromStdString("Favorites: " + trim(CMOFavorites->currentText().toStdString())));
        }
        ClearButtonBorder();
        commonEnd();
        break;
      }
      case 7: {
        std::vector<FavoriteFolder> folders = favoriteFolders();
        // With nothing selected, -1 becomes position 0. A false result leaves the box and the list
        // shown untouched.
        if (!deleteFavoriteFolder(folders, std::max(0, favoriteIndex()))) break;
        setFavoriteFolders(folders, 0);
        // Shows the first folder whatever list was up before. That makes button 2 the one
        // ClearButtonBorder spares, and the border of a list left behind is erased.
        CMOFavorites_Click();
        ClearButtonBorder();
        commonEnd();
        break;
      }
      default:
        commonEnd();
    }
  });
}

// In state 2 the state is first set to 0; otherwise OpenTB_Click(2) would take the click as a
// toggle and leave the favourites instead of showing the newly selected folder. From another list
// the button is sunk first, since OpenTB_Click does not draw it pressed.
void LoadWindow::CMOFavorites_Click() {
  if (LoadWindowState == 2) {
    LoadWindowState = 0;
    OpenTB_Click(2);
  } else if (LoadingInProgress != 1) {
    OpenTB_MouseDown(2);
    OpenTB_Click(2);
  }
  updateFavoriteTips();
}

// Only states 1 and 2 have a list file behind the grid; rows of a folder listing or a search are
// not removed here. The state also decides which file the removal is written to.
void LoadWindow::pm_grid_Delete_Click() {
  if (LoadWindowState != 1 && LoadWindowState != 2) return;
  guarded("frmLoadWindow: pm_grid_Delete_Click", [&] {
    const std::string path = LoadWindowState == 1 ? listFilePath(kRecentListBase)
                                                  : favoriteFolderFile(CMOFavorites->currentData().toInt());
    if (!removeHighlightedRows(grid_, path)) {
      Dir1_Change();  // every row went: back to the folder listing
      return;
    }
    showStatus(2, entryCountText(grid_.rowCount()));
  });
}

}  // namespace hv
