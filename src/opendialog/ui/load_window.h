// frmLoadWindow, the Open dialog: a drive list, a folder list, the grid of
// the securities the folder catalog finds in the folder, the load options
// and the buttons that open the highlighted securities as chart windows.
// A top-level window of its own (the frame is disabled while it shows, and
// that must not disable the dialog); closing it unloads it, so every
// showing starts afresh from the settings.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "data/directory_table.h"
#include "opendialog/list_files.h"
#include "opendialog/load_options.h"
#include "opendialog/open_loop.h"
#include "opendialog/security_grid.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;

namespace hv {

class LoadHost;
class CatalogHost;
class SecurityGridModel;
class GridView;
class OpenToolButton;

// Lists a folder into a table (the program's is the folder catalog's
// LoadDIR; tests install fixtures).
using FolderLister = std::function<void(std::string& folder, DirectoryTable& table)>;
void installFolderLister(FolderLister lister);
// Shows the ASCII definitions editor modally; empty while there is none
// (the dialog's button is then disabled).
void installASCIIDefinitionEditor(std::function<void(QWidget* owner)> editor);

class LoadWindow : public QWidget, public OpenDialogHost {
  Q_OBJECT
 public:
  // frame: the window whose icon the dialog takes and which it enables
  // again when it unloads; not the dialog's parent.
  explicit LoadWindow(QWidget* frame = nullptr);
  ~LoadWindow() override;

  void Form_Load();
  void Dir1_Change();
  void Drive1_Change();
  void Command1_Click();
  // Dir1_Click and Dir1_KeyDown: the folder list shows the folder again in
  // place of the recently-opened list (nothing in the other states).
  void leaveRecentList();
  // Appends the securities of every folder below folder (the toolbar's
  // search). Leaves the listing suppressed; the caller puts the folder list
  // back and clears it.
  void GetAllFiles(const std::string& folder);
  void LoadGridColumnWidths();
  void SaveGridColumnWidths();

  // The toolbar (load_window_toolbar.cpp): the recently-opened list, the
  // favourites folders, the sub-folder search, the folder naming dialogs.
  void OpenTB_Click(int index);
  void OpenTB_MouseDown(int index);
  void OpenTB_MouseMove(int index, bool leftHeld);
  // Erases every button's border but the one of the list shown.
  void ClearButtonBorder();
  // The raised border on one button (not on the button of the list shown).
  void DrawButtonBorder(int index);
  // The folder box's selection action: shows the selected folder.
  void CMOFavorites_Click();
  // Removes the highlighted rows from the recently-opened list or the
  // favourites folder shown.
  void pm_grid_Delete_Click();
  // The folders as the folder box lists them, and its selected position.
  std::vector<FavoriteFolder> favoriteFolders() const;
  int favoriteIndex() const;
  // Lists the folders in the folder box and selects one (-1: none), without
  // the selection action.
  void setFavoriteFolders(const std::vector<FavoriteFolder>& folders, int selected);

  // The folder list's path (no trailing "/" except at the root) and the
  // drive list's drive (a mount point).
  std::string dirPath() override;
  std::string drivePath() override;
  // Sets the folder (error 76 when it does not exist); lists it unless the
  // listing is suppressed.
  void setDirPath(const std::string& path);
  void setDrive(const std::string& drive);

  OpenController& controller() { return controller_; }

  // OpenDialogHost
  SecurityGrid& grid() override { return grid_; }
  LoadOptions loadOptions() override;
  void setControlsEnabled(bool enabled) override;
  void showAbortCaption(bool abort) override;
  void setProgressToZero() override;
  void closeDialog() override;
  void focusExitButton() override;
  void hideDialog() override;

  // The load host's view of the progress bar and the status panels.
  void showProgress(float max, float value);
  // The steps ProgressBar1 can show between empty and full: one a pixel.
  int progressBarSteps() const;
  void showStatus(int panel, const std::string& text);

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void buildControls();
  void Form_Unload();
  void Option1_Click(int index);
  void applyLoadOptions(const LoadOptions& o);
  void fillDirList();
  void showGridMenu(const QPoint& globalPos);
  void pm_Grid_RDR_Click();
  void gridDoubleClick();
  std::string drivePathKey() const;
  std::string samplesFolder() const;
  void returnToSamples();
  void buildToolbar();
  // The button of the list shown (1, 2 or 4), 0 in the folder listing.
  int stateButton() const;
  void resetGrid();
  void leaveList(int index, bool focusOnlyWhenVisible = false);
  void updateFavoriteTips();
  void showListFile(const std::string& path);

  QPointer<QWidget> frame_;
  SecurityGrid grid_;
  OpenController controller_;
  SecurityGridModel* model_ = nullptr;
  GridView* Grid1 = nullptr;
  QComboBox* Drive1 = nullptr;
  QListWidget* Dir1 = nullptr;
  QFrame* SSPanel2 = nullptr;
  QWidget* Frame1 = nullptr;
  QWidget* Frame2 = nullptr;
  QComboBox* CMOFavorites = nullptr;
  QComboBox* cboCompression = nullptr;
  QComboBox* cboDataSource = nullptr;
  QLineEdit* NumberofPeriods = nullptr;
  QLineEdit* LoadPeriods = nullptr;
  QLineEdit* DisplayPeriods = nullptr;
  QRadioButton* Option1[3] = {};
  QDateEdit* DTPicker1[2] = {};
  QCheckBox* Check1 = nullptr;
  QCheckBox* chkShowAllSubgraphs = nullptr;
  QCheckBox* chkPrivateTutorial = nullptr;
  QPushButton* cmdDefineASCII = nullptr;
  QPushButton* BtnExtra1 = nullptr;
  QPushButton* BtnExtra2 = nullptr;
  QPushButton* BtnOpen = nullptr;
  QPushButton* BtnExit = nullptr;
  QPushButton* Command1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* panels_[2] = {};
  OpenToolButton* OpenTB[8] = {};  // 1 to 7
  int16_t HoverToolButton = 0;

  std::string dirPath_;
  bool ListingSuppressed = false;
  std::unique_ptr<LoadHost> oldLoadHost_;
  std::unique_ptr<CatalogHost> oldCatalogHost_;
  bool unloaded_ = false;
};

// The open dialog while it is shown, else nullptr.
LoadWindow* openDialog();
// MMnuOpenEOD_Click's part: shows the dialog modeless (a new one, loaded
// from the settings), or raises the one already shown.
LoadWindow* showOpenDialog(QWidget* frame);

}  // namespace hv
