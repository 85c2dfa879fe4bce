// NextFavorite: the small tool window that steps through one favourites
// folder and loads the chosen entry over the active chart (its LoadOver),
// keeping the chart's window, panes and visible dates. A menu re-orders the
// folder's file (move the selected entry up or down, sort ascending or
// descending). The chart shows it modally over the frame, at the chart's
// lower right corner; closing it stores its size, the folder and the entry
// position ("File"/"Favorite", "File"/"FavoriteListIndex").
//
// Keys in the entry list: plus and minus move the selection down and up
// (whatever modifier is held), Up and Down with Shift, Ctrl or Alt move the
// selected entry, Enter loads it; Esc closes the window.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "opendialog/list_files.h"

class QComboBox;
class QListWidget;
class QTimer;

namespace hv {

class NextFavorite : public QDialog {
  Q_OBJECT
 public:
  explicit NextFavorite(QWidget* owner = nullptr);

  void FillFavoritesCombo();
  void CMOFavorites_Click();
  void FillListBox();
  void List1_DblClick();
  void MnuMoveUp_Click();
  void MnuMoveDown_Click();
  void mnuSortA_Click();
  void mnuSortD_Click();

  // Takes the size stored in "CHTProperties" (twips; defaults 1500 wide,
  // 2000 high). Closing stores the same values again unless the size was
  // changed meanwhile.
  void sizeFromSettings();

  // The selected entry's position, -1 for none.
  int selectedEntry() const;
  // The folder file of the selected folder.
  std::string folderFile() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void done(int result) override;

 private:
  void Form_Load();
  void Form_Unload();
  void Form_Resize();
  void reorder(const std::function<void(std::vector<std::string>& texts)>& body, int selectAfter);
  std::vector<std::string> texts() const;

  QComboBox* CMOFavorites = nullptr;
  QListWidget* List1 = nullptr;
  QTimer* Timer1 = nullptr;
  QWidget* client_ = nullptr;
  std::vector<FavoriteFolder> folders_;
  bool ReorderInProgress = false;
  bool unloaded_ = false;
  double readWidthTwips_ = 0, readHeightTwips_ = 0;
  QSize sizedTo_{-1, -1};
};

// What the window does after a load (the program clears the broker
// window's text and caption while it is shown).
void installAfterNextFavoriteLoad(std::function<void()> fn);

// The chart's favourites button, menu item (step 0) and plus and minus keys
// (step 1 and -1, which first step the stored entry position): sizes the
// window from the settings, places it at the chart's lower right corner
// and shows it modally over the frame.
void showNextFavorite(QWidget* frame, QWidget* chart, int step);

}  // namespace hv
