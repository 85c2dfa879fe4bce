/*
 * Runs the Open window: it builds the controls, lists a folder's securities in a grid and passes
 * opening, printing and summaries to controller_. A folder choice goes through setDirPath to
 * Dir1_Change, which calls the installed lister and puts the rows into grid_, shown by Grid1
 * through model_. ListingSuppressed and LoadWindowState are shared by these paths and decide
 * whether a folder change relists and which kind of list is on show. Form_Load has to follow
 * construction, and Form_Unload saves the settings once. While the window lives, its own host
 * objects receive progress and status from the readers and the catalog.
 */
#include "opendialog/ui/load_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStorageInfo>
#include <QTableView>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "base/dates.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/twips.h"
#include "chart/chart_document.h"
#include "data/folder_catalog.h"
#include "data/tc2000v4_selection.h"
#include "data/ui/tc2000v4_select_dialog.h"
#include "data/ui/ts_option_dialog.h"
#include "opendialog/folder_search.h"
#include "opendialog/open_dialog_state.h"
#include "opendialog/ui/broker_summary_window.h"
#include "opendialog/ui/dialog_layout.h"
#include "opendialog/ui/open_toolbar.h"
#include "opendialog/ui/security_grid_model.h"
#include "platform/error_reporting.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "readers/ascii_definitions.h"
#include "readers/load_host.h"

namespace hv {

namespace {

// The static is built on the first call and returned by reference, so installFolderLister can
// replace it at any time. Until then LoadDIR does the listing. A lister gets the folder as a
// modifiable reference, so callers pass a copy when they need the original kept.
FolderLister& folderLister() {
  static FolderLister lister = [](std::string& folder, DirectoryTable& table) { LoadDIR(folder, table); };
  return lister;
}

std::function<void(QWidget*)>& asciiEditor() {
  static std::function<void(QWidget*)> editor;
  return editor;
}

// A QPointer turns null when its widget is destroyed, so after a close with WA_DeleteOnClose the
// next showOpenDialog builds a new window without any reset here.
QPointer<LoadWindow>& theDialog() {
  static QPointer<LoadWindow> w;
  return w;
}

constexpr const char* kSection = "File";
constexpr const char* kDoneTip = " Close This Window ";
constexpr const char* kAbortTip = " Abort ";
// The top of the grid that counts as its header row.
constexpr int kHeaderZoneTwips = 200;

// The up and down arrows beside a count box.
QWidget* upDown(QWidget* parent, const char* name, QRect r, std::function<void()> up, std::function<void()> down) {
  auto* box = place(new QWidget(parent), name, r);
  auto* u = new QToolButton(box);
  auto* d = new QToolButton(box);
  u->setArrowType(Qt::UpArrow);
  d->setArrowType(Qt::DownArrow);
  u->setObjectName(QString(name) + "Up");
  d->setObjectName(QString(name) + "Down");
  u->setGeometry(0, 0, r.width(), r.height() / 2);
  // The lower arrow takes what the upper one leaves, so an odd height loses no pixel: 21 is split
  // into 10 and 11.
  d->setGeometry(0, r.height() / 2, r.width(), r.height() - r.height() / 2);
  QObject::connect(u, &QToolButton::clicked, box, std::move(up));
  QObject::connect(d, &QToolButton::clicked, box, std::move(down));
  return box;
}

// For settings that are worth keeping but not worth stopping for: a failed write must not break
// off a listing or a close. The keys go under kSection.
void saveQuietly(const std::string& key, const std::string& value) {
  try {
    SaveSetting(kSection, key, value);
  } catch (...) {
  }
}

// Gives a folder one spelling, which setDirPath relies on when it compares paths. "/data//"
// becomes "/data", while the size test keeps the root "/" from becoming empty.
std::string stripSeparator(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

DateTime dateOf(const QDate& d) { return dateSerial(d.year(), d.month(), d.day()); }
QDate qdateOf(DateTime t) {
  const DateParts p = dateParts(t);
  return QDate(p.year, p.month, p.day);
}

// The dialog's progress bar and status panels for the readers and the
// folder catalog.
class DialogLoadHost : public LoadHost {
 public:
  // The window is held in a QPointer, so a call that comes after it is gone skips the display
  // instead of using a dead pointer.
  explicit DialogLoadHost(LoadWindow* w) : w_(w) {}
  void setProgressMax(float max) override {
    // The base class stores the value first, because the line below reads both numbers back from
    // it; in the other order the bar would lag one call behind.
    LoadHost::setProgressMax(max);
    if (w_) w_->showProgress(progressMax(), progressValue());
  }
  void setProgressValue(float value) override {
    LoadHost::setProgressValue(value);
    if (w_) w_->showProgress(progressMax(), progressValue());
  }
  void setStatusText(int panel, const std::string& text) override {
    if (w_) w_->showStatus(panel, text);
  }
  int progressSteps() const override { return w_ ? w_->progressBarSteps() : kProgressSteps; }

 private:
  QPointer<LoadWindow> w_;
};

class DialogCatalogHost : public CatalogHost {
 public:
  DialogCatalogHost(LoadWindow* dialog, QWidget* frame) : dialog_(dialog), frame_(frame) {}
  // Override cursors form a stack and each restore removes one, so the loop is needed to get back
  // to the normal pointer after nested waits.
  void restoreNormalPointer() override {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
  void chooseOmegaVersion() override { showTSOption(dialog_); }
  void showTC2000v4Selection() override {
    if (dialog_ && !dialog_->isVisible()) dialog_->show();
    runTC2000v4Selection(dialog_);
  }
  void setFrameStatusText(int panel, const std::string& text) override {
    if (!frame_) return;
    // The frame's panels are looked up by object name at each call, "Panel1" for panel 1. A frame
    // without that bar or label is passed over without an error.
    auto* bar = frame_->findChild<QStatusBar*>("StatusBar1");
    if (auto* label = bar ? bar->findChild<QLabel*>(QString("Panel%1").arg(panel)) : nullptr) {
      label->setText(QString::fromStdString(text));
      // repaint() draws at once, without waiting for the event loop, so the text shows even while
      // a long read is blocking it.
      label->repaint();
    }
  }

 private:
  QPointer<LoadWindow> dialog_;
  QPointer<QWidget> frame_;
};

}  // namespace

// The security grid's view: clicks, keys and the pop-up menu go to the
// dialog's grid rules instead of the view's own selection.
class GridView : public QTableView {
 public:
  GridView(QWidget* parent, SecurityGrid& grid) : QTableView(parent), grid_(grid) {}
  // Set by buildControls. Each is tested before it is called, so an unset one makes its key or
  // click do nothing.
  std::function<void()> open, doubleClick, remove, mouseMoved;
  std::function<void(const QPoint&)> menu;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    setFocus();
    const QModelIndex idx = indexAt(e->pos());
    if (e->button() == Qt::RightButton) {
      // The grid counts rows from 1 and the model from 0, so model row 0 is grid row 1. The row
      // under the pointer becomes current before the menu opens, which makes "De-Select This File"
      // act on that row.
      if (idx.isValid()) grid_.setCurrentRow(idx.row() + 1);
      if (menu) menu(e->globalPosition().toPoint());
      return;
    }
    // The press is not passed to QTableView, so the view cannot change its own current cell or
    // selection behind grid_.
    if (e->button() != Qt::LeftButton || !idx.isValid()) return;
    try {
      WaitCursor wait;
      // The modifiers are combined as bits, so Shift and Ctrl held together reach clickRow as
      // shiftkey::Shift | shiftkey::Ctrl.
      int shift = 0;
      if (e->modifiers() & Qt::ShiftModifier) shift |= shiftkey::Shift;
      if (e->modifiers() & Qt::ControlModifier) shift |= shiftkey::Ctrl;
      if (e->modifiers() & Qt::AltModifier) shift |= shiftkey::Alt;
      grid_.clickRow(idx.row() + 1, shift);
      showCurrent(idx.column());
    } catch (...) {
      // A failed click ends quietly.
    }
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (mouseMoved) mouseMoved();
    QTableView::mouseMoveEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    // Qt delivers the first press of a double click to mousePressEvent, so the row has been
    // through clickRow by the time this runs.
    if (e->button() == Qt::LeftButton && indexAt(e->pos()).isValid() && doubleClick) doubleClick();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      if (open) open();
      return;
    }
    // Masking out KeypadModifier lets the keypad's Del count as plain Delete, while Shift+Delete
    // or Ctrl+Delete still goes to the base class.
    if (e->key() == Qt::Key_Delete && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (remove) remove();
      return;
    }
    if (e->key() == Qt::Key_A && e->modifiers() == Qt::ControlModifier) {
      guarded("frmLoadWindow: pm_grid_SelectAll_Click", [&] { grid_.selectAll(); });
      return;
    }
    QTableView::keyPressEvent(e);
  }

 public:
  // Moves the view's current cell to the grid's current row. A row below 1 means there is none.
  // NoUpdate leaves the selection alone, since highlighting belongs to grid_, and the column is
  // raised to 0 if negative.
  void showCurrent(int column = 0) {
    if (grid_.currentRow() < 1) return;
    const QModelIndex cur = model()->index(grid_.currentRow() - 1, std::max(column, 0));
    selectionModel()->setCurrentIndex(cur, QItemSelectionModel::NoUpdate);
  }

 private:
  SecurityGrid& grid_;
};

void installFolderLister(FolderLister lister) { folderLister() = std::move(lister); }
void installASCIIDefinitionEditor(std::function<void(QWidget*)> editor) { asciiEditor() = std::move(editor); }

LoadWindow* openDialog() { return theDialog().data(); }

// Keeps to one Open window at a time: an existing one is shown and brought forward with its
// contents as they are, and Form_Load runs just for a new one.
LoadWindow* showOpenDialog(QWidget* frame) {
  if (LoadWindow* w = theDialog().data()) {
    w->show();
    w->raise();
    w->activateWindow();
    return w;
  }
  auto* w = new LoadWindow(frame);
  // Recorded before Form_Load, which lets events through while it works; a second call during that
  // time then finds this window and does not build another.
  theDialog() = w;
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->Form_Load();
  w->show();
  // The native window handle is null until the widget has been created by show(), so the tie to
  // the frame can be made only after it.
  if (frame && frame->windowHandle() && w->windowHandle()) w->windowHandle()->setTransientParent(frame->windowHandle());
  w->raise();
  w->activateWindow();
  return w;
}

// The Qt parent is null, so the frame does not own or delete this window; WA_DeleteOnClose in
// showOpenDialog takes care of that.
LoadWindow::LoadWindow(QWidget* frame) : QWidget(nullptr, Qt::Window), frame_(frame), controller_(*this, programLoadFlow()) {
  setObjectName("frmLoadWindow");
  buildControls();
  // The hosts write to the progress bar and panels, so they are installed after buildControls. The
  // previous hosts are kept for the destructor to put back.
  oldLoadHost_ = installLoadHost(std::make_unique<DialogLoadHost>(this));
  oldCatalogHost_ = installCatalogHost(std::make_unique<DialogCatalogHost>(this, frame));
}

LoadWindow::~LoadWindow() {
  // Covers destruction without a close event, so the options are still saved. After a normal close
  // unloaded_ is already true and this is skipped.
  if (!unloaded_) Form_Unload();
  installLoadHost(std::move(oldLoadHost_));
  installCatalogHost(std::move(oldCatalogHost_));
}

// Creates and connects the controls once, from the constructor. Form_Load may run several times on
// the same window, so lists and values that have to be refilled are set there and not here.
void LoadWindow::buildControls() {
  setWindowTitle("Open");
  setFixedSize(twipsToPixels(8415), twipsToPixels(7320));
  // The fixed layout is made for an 8-point font.
  QFont small = font();
  small.setPointSizeF(8);
  setFont(small);

  SSPanel2 = place(new QFrame(this), "SSPanel2", twipsRect(120, 15, 2790, 420));
  SSPanel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
  buildToolbar();
  auto* SSPanel3 = place(new QFrame(this), "SSPanel3", twipsRect(2916, 12, 5328, 420));
  SSPanel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
  place(new QLabel("Favorite Folder:", SSPanel3), "Label3", twipsRect(120, 90, 1400, 255))->setMouseTracking(true);
  CMOFavorites = place(new QComboBox(SSPanel3), "CMOFavorites", twipsRect(1560, 45, 3696, 320));
  // activated comes from a choice by the user and not from changes made in code, so filling the
  // box does not open a favourite. Drive1 is connected in the same way.
  connect(CMOFavorites, &QComboBox::activated, this, [this] { CMOFavorites_Click(); });

  Grid1 = place(new GridView(this, grid_), "Grid1", twipsRect(105, 435, 8145, 2370));
  model_ = new SecurityGridModel(grid_, this);
  Grid1->setModel(model_);
  Grid1->setSelectionMode(QAbstractItemView::NoSelection);
  Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid1->verticalHeader()->hide();
  Grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Grid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 4);
  Grid1->horizontalHeader()->setSectionsClickable(true);
  Grid1->horizontalHeader()->setHighlightSections(false);
  Grid1->setWordWrap(false);
  Grid1->open = [this] { controller_.BtnOpen_Click(); };
  Grid1->doubleClick = [this] { gridDoubleClick(); };
  Grid1->remove = [this] { pm_grid_Delete_Click(); };
  // Moving onto the grid takes the hover border off the toolbar.
  Grid1->viewport()->setMouseTracking(true);
  Grid1->mouseMoved = [this] {
    if (HoverToolButton != 0) ClearButtonBorder();
  };
  Grid1->menu = [this](const QPoint& p) { showGridMenu(p); };
  connect(Grid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    try {
      WaitCursor wait;
      grid_.clickHeader(column);
      grid_.restoreAfterHeaderClick();
      Grid1->showCurrent();
    } catch (...) {
    }
  });
  connect(Grid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { SaveGridColumnWidths(); });

  Drive1 = place(new QComboBox(this), "Drive1", twipsRect(120, 3000, 3135, 315));
  Dir1 = place(new QListWidget(this), "Dir1", twipsRect(120, 3480, 3135, 1215));
  connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // The visible text is an indented bare name, so the full path is taken from the item's
    // UserRole data, where fillDirList puts it.
    const std::string path = item->data(Qt::UserRole).toString().toStdString();
    guarded("frmLoadWindow: Dir1_Click", [&] { setDirPath(path); });
  });
  // A click or any key in the folder list leaves the recently-opened list
  // (the folder itself changes on a double click or Enter).
  connect(Dir1, &QListWidget::itemClicked, this, [this] { leaveRecentList(); });
  Dir1->installEventFilter(this);
  connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });

  Frame2 = place(new QGroupBox("Data Type: ", this), "Frame2", twipsRect(120, 4830, 3135, 705));
  cboCompression = place(new QComboBox(Frame2), "cboCompression", twipsRect(120, 270, 1800, 315));
  place(new QLabel("#", Frame2), "Label2", twipsRect(2040, 300, 200, 255));
  NumberofPeriods = place(new QLineEdit(Frame2), "NumberofPeriods", twipsRect(2280, 270, 500, 315));
  upDown(Frame2, "UpDown2", twipsRect(2790, 270, 240, 315),
         [this] { NumberofPeriods->setText(QString::fromStdString(spinUp(NumberofPeriods->text().toStdString()))); },
         [this] {
           NumberofPeriods->setText(QString::fromStdString(spinDownPeriods(NumberofPeriods->text().toStdString())));
         });
  // editingFinished comes on Enter or when the box loses focus, so a number is not rewritten while
  // it is half typed.
  connect(NumberofPeriods, &QLineEdit::editingFinished, this, [this] {
    NumberofPeriods->setText(QString::fromStdString(normaliseCount(NumberofPeriods->text().toStdString(), 1)));
  });

  auto* Frame3 = place(new QGroupBox("Data Source: ", this), "Frame3", twipsRect(120, 5670, 3135, 705));
  cboDataSource = place(new QComboBox(Frame3), "cboDataSource", twipsRect(120, 270, 2880, 315));

  ProgressBar1 = place(new QProgressBar(this), "ProgressBar1", twipsRect(120, 6585, 3135, 360));
  // showProgress scales its values to LoadHost::kProgressSteps, so the upper end here has to agree
  // with that constant for a finished load to fill the bar exactly.
  ProgressBar1->setRange(0, 10000);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);

  Frame1 = place(new QGroupBox("Load Options: ", this), "Frame1", twipsRect(3480, 3000, 4815, 1725));
  const char* optionText[3] = {"Load all data", "Load", "Load from"};
  const int optionTop[3] = {270, 630, 990};
  const int optionWidth[3] = {2400, 1180, 1180};
  for (int i = 0; i < 3; ++i) {
    Option1[i] = place(new QRadioButton(optionText[i], Frame1), "Option1",
                       twipsRect(120, optionTop[i], optionWidth[i], 300));
    // The three buttons share one object name, and this property tells them apart.
    Option1[i]->setProperty("Index", i);
    // clicked is not emitted by setChecked, so code that checks a button has to call Option1_Click
    // itself to bring the enabled boxes into line.
    connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
  }
  LoadPeriods = place(new QLineEdit(Frame1), "LoadPeriods", twipsRect(1320, 630, 700, 300));
  // The arrows stay enabled even when LoadPeriods is not. Their setText changes the text, which
  // fires textChanged below, and that selects "Load" and enables the box.
  upDown(Frame1, "UpDown1", twipsRect(2030, 630, 240, 300),
         [this] { LoadPeriods->setText(QString::fromStdString(spinUp(LoadPeriods->text().toStdString()))); },
         [this] {
           LoadPeriods->setText(QString::fromStdString(spinDownToFloor(LoadPeriods->text().toStdString(), 10)));
         });
  place(new QLabel("bars", Frame1), "Label1", twipsRect(2340, 660, 500, 255));
  connect(LoadPeriods, &QLineEdit::textChanged, this, [this] {
    Option1[1]->setChecked(true);
    Option1_Click(1);
  });
  connect(LoadPeriods, &QLineEdit::editingFinished, this, [this] {
    LoadPeriods->setText(QString::fromStdString(normaliseCount(LoadPeriods->text().toStdString(), 10)));
  });
  for (int i = 0; i < 2; ++i) {
    DTPicker1[i] = place(new QDateEdit(Frame1), "DTPicker1", twipsRect(i == 0 ? 1320 : 3180, 990, 1560, 300));
    DTPicker1[i]->setProperty("Index", i);
    DTPicker1[i]->setCalendarPopup(true);
    DTPicker1[i]->setDisplayFormat("dd-MMM-yyyy");
    // Fires for setDate in code as well as for the user, so applyLoadOptions has to choose the
    // option after it has set the dates.
    connect(DTPicker1[i], &QDateEdit::dateChanged, this, [this] {
      Option1[2]->setChecked(true);
      Option1_Click(2);
    });
  }
  place(new QLabel("to", Frame1), "Label4", twipsRect(2940, 1020, 220, 255));
  Check1 = place(new QCheckBox("Display", Frame1), "Check1", twipsRect(120, 1350, 1000, 300));
  DisplayPeriods = place(new QLineEdit(Frame1), "DisplayPeriods", twipsRect(1320, 1350, 700, 300));
  upDown(Frame1, "UpDown3", twipsRect(2030, 1350, 240, 300),
         [this] { DisplayPeriods->setText(QString::fromStdString(spinUp(DisplayPeriods->text().toStdString()))); },
         [this] {
           DisplayPeriods->setText(
               QString::fromStdString(spinDownToFloor(DisplayPeriods->text().toStdString(), 10)));
         });
  place(new QLabel("bars", Frame1), "Label5", twipsRect(2340, 1380, 500, 255));
  // Any change of the count ticks "Display", including one made in code, which is why
  // applyLoadOptions sets the tick after the text.
  connect(DisplayPeriods, &QLineEdit::textChanged, this, [this] { Check1->setChecked(true); });
  connect(DisplayPeriods, &QLineEdit::editingFinished, this, [this] {
    DisplayPeriods->setText(QString::fromStdString(normaliseCount(DisplayPeriods->text().toStdString(), 10)));
  });

  cmdDefineASCII = place(new QPushButton("Define ASCII file format", this), "cmdDefineASCII",
                         twipsRect(3600, 4920, 1890, 315));
  connect(cmdDefineASCII, &QPushButton::clicked, this, [this] {
    // Form_Load below resets the controls and relists, which must not happen in the middle of a
    // run.
    if (!asciiEditor() || controller_.running()) return;
    asciiEditor()(this);
    // Runs the whole load again, so InitASCIIType is repeated and the list is rebuilt after the
    // editor has been used.
    Form_Load();
    if (Grid1->isVisible()) Grid1->setFocus();
  });
  chkShowAllSubgraphs = place(new QCheckBox("Show all subgraphs", this), "chkShowAllSubgraphs",
                              twipsRect(3600, 5400, 2200, 255));
  connect(chkShowAllSubgraphs, &QCheckBox::toggled, this, [](bool on) { ShowAllSubgraphs = on; });
  chkPrivateTutorial = place(new QCheckBox("Show Private Tutorial Indicators", this), "chkPrivateTutorial",
                             twipsRect(3600, 5760, 3400, 375));
  connect(chkPrivateTutorial, &QCheckBox::toggled, this, [](bool on) { PrivateTutorialMode = on; });

  BtnExtra2 = place(new QPushButton(this), "BtnExtra2", twipsRect(3840, 6585, 1000, 360));
  BtnExtra1 = place(new QPushButton(this), "BtnExtra1", twipsRect(4980, 6585, 1000, 360));
  BtnOpen = place(new QPushButton("&Open", this), "BtnOpen", twipsRect(6120, 6585, 1000, 360));
  BtnOpen->setToolTip(" Open all highlighted securities ");
  BtnExit = place(new QPushButton("&Done", this), "BtnExit", twipsRect(7260, 6585, 1000, 360));
  BtnExit->setToolTip(kDoneTip);
  connect(BtnOpen, &QPushButton::clicked, this, [this] { controller_.BtnOpen_Click(); });
  connect(BtnExtra1, &QPushButton::clicked, this, [this] { controller_.BtnExtra1_Click(); });
  connect(BtnExtra2, &QPushButton::clicked, this, [this] { controller_.BtnExtra2_Click(brokerSummaryWindow()); });
  connect(BtnExit, &QPushButton::clicked, this, [this] { controller_.BtnExit_Click(); });
  Command1 = place(new QPushButton("Command1", this), "Command1", twipsRect(8400, 120, 1275, 315));
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

  StatusBar1 = place(new QStatusBar(this), "StatusBar1", twipsRect(0, 7080, 8415, 240));
  StatusBar1->setSizeGripEnabled(false);
  // Panel 2 (the size of the list, a folder being searched) has the room
  // its text needs before panel 1 (what is being done, empty once it is
  // done), which gives up room to it; so a count with its unread files
  // shows whole.
  for (int i = 0; i < 2; ++i) {
    panels_[i] = new QLabel(StatusBar1);
    panels_[i]->setObjectName(QString("StatusBar1Panel%1").arg(i + 1));
    StatusBar1->addWidget(panels_[i], i == 0 ? 0 : 1);
  }
  // A label normally asks for the width of its text; a minimum of 1 lets the first panel shrink
  // when the second needs the room.
  panels_[0]->setMinimumWidth(1);
}

// Separates failures that Form_Load answers by going back to the Samples folder without a word
// from those it reports first. Both kinds end in the same fallback.
bool isPathFailure(int number) { return number == err::PathNotFound || number == 68 || number == err::FileNotFound; }

void LoadWindow::Form_Load() {
  // Each step runs on its own: a failure sends the lists back to the
  // Samples folder and the load goes on with the next step.
  auto step = [this](auto body) {
    try {
      body();
    } catch (...) {
      const int number = currentErrorNumber();
      if (!isPathFailure(number)) ReportUnexpectedError("frmLoadWindow: Form_Load", number);
      const bool was = ListingSuppressed;
      // The fallback only changes the folder shown; listing is held back so that the later step
      // lists once. The earlier value is put back because the remaining steps depend on it.
      ListingSuppressed = true;
      try {
        // If the Samples folder cannot be opened either, the error is dropped and the load goes on
        // with the folder as it stands.
        returnToSamples();
      } catch (...) {
      }
      ListingSuppressed = was;
    }
  };
  step([&] {
    AbortLoading() = false;
    ShowAllSubgraphs = false;
    chkShowAllSubgraphs->setChecked(false);
  });
  step([&] {
    PrivateTutorialMode = true;
    chkPrivateTutorial->setChecked(true);
  });
  step([&] {
    showAbortCaption(false);
    BtnExtra1->setText("&Print");
    BtnExtra1->setToolTip(" Print All Highlighted Securities ");
    BtnExtra2->setText("&Summary");
    BtnExtra2->setToolTip(" Combine All Broker Instructions for Highlighted Securities ");
    BtnExtra1->setVisible(true);
    BtnExtra2->setVisible(true);
    cmdDefineASCII->setEnabled(static_cast<bool>(asciiEditor()));
    // Comes after the button texts above, since captions are fitted to the text they hold at this
    // moment.
    fitCaptions(this);
  });
  step([&] {
    if (frame_) setWindowIcon(frame_->windowIcon());
    // Emptied first because Form_Load can run again on the same window, which would otherwise add
    // every entry twice.
    cboCompression->clear();
    for (const char* c : kCompressionCaptions) cboCompression->addItem(c);
    cboDataSource->clear();
    cboDataSource->addItem("Load from file... ");
  });
  step([&] {
    if (placeForGuidedTour(this)) return;
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    move(screen.x() + screen.width() / 2 - width() / 2, screen.y() + screen.height() / 2 - height() / 2);
  });
  step([&] { InitASCIIType(); });
  step([&] { chkShowAllSubgraphs->setEnabled(GetSettingNumber("CHTProperties", "CustomWindowConfig", 0) != 1); });
  // Has to follow the step that fills the two combo boxes, because choosing an index in an empty
  // box selects nothing.
  step([&] { applyLoadOptions(restoreLoadOptions()); });
  step([&] { RetrieveDateRange() = CBool(Variant(GetSetting("frmLoadWindow", "RDR", "1"))); });
  step([&] {
    const std::vector<FavoriteFolder> folders = LoadFavoritesList();
    const double pos = GetSettingNumber(kSection, "Favorite", 0);
    // The saved position may not fit the list read now: position 5 with 3 folders falls back to 0.
    // The comparison is made on the double, so an odd value is rejected before it is cast to int.
    setFavoriteFolders(folders, pos >= 0 && pos < static_cast<double>(folders.size()) ? static_cast<int>(pos) : 0);
    updateFavoriteTips();
    yieldToEvents();
  });
  step([&] {
    // Held back while the saved folder is restored, so setDirPath does not list it here; the next
    // step makes the one listing, once it knows which list to show.
    ListingSuppressed = true;
    const std::string samples = samplesFolder();
    setDrive(GetSetting(kSection, "DrivePath", samples));
    setDirPath(GetSetting(kSection, "DirPath", samples));
  });
  step([&] {
    const double saved = GetSettingNumber(kSection, "frmLoadWindowState", 0);
    // The range is tested before the cast, because converting an out-of-range double to an integer
    // is undefined in C++. Such a value counts as 0.
    const int32_t state = saved > -2147483648.0 && saved < 2147483648.0 ? static_cast<int32_t>(saved) : 0;
    LoadWindowState = state;
    ListingSuppressed = state != 0;
    // Called directly because the folder change above was suppressed. With state 0 this fills the
    // grid; with another state it returns at once and the grid is left for the buttons below.
    Dir1_Change();
    ListingSuppressed = false;
    LoadWindowState = state;
    // The recently-opened list or the favourites folder shown last time,
    // with its button pressed.
    if (state == 1 || state == 2) {
      ClearButtonBorder();
      // The button press is replayed from the plain folder state, as if the user had just pressed
      // it.
      LoadWindowState = 0;
      OpenTB_MouseDown(state);
      OpenTB_Click(state);
    }
  });
  // Stands outside the steps because a failed step puts back the value it found, which may be
  // true, and later folder changes would then list nothing.
  ListingSuppressed = false;
  // Runs last, so the saved sort is applied to the rows that the steps above have listed.
  step([&] {
    LoadGridColumnWidths();
    grid_.ApplySavedGridSort();
    Grid1->viewport()->update();
  });
}

// setDirPath raises PathNotFound when the Samples folder is missing, so callers have to be ready
// for an error from here.
void LoadWindow::returnToSamples() {
  const std::string samples = samplesFolder();
  setDrive(samples);
  setDirPath(samples);
}

std::string LoadWindow::samplesFolder() const { return stripSeparator(programFolder() + "Samples"); }

LoadOptions LoadWindow::loadOptions() {
  LoadOptions o;
  o.option = loadoption::None;
  for (int i = 0; i < 3; ++i)
    if (Option1[i]->isChecked()) o.option = i;
  o.loadPeriods = LoadPeriods->text().toStdString();
  o.displayPeriods = DisplayPeriods->text().toStdString();
  o.displayChecked = Check1->isChecked();
  o.startDate = dateOf(DTPicker1[0]->date());
  o.endDate = dateOf(DTPicker1[1]->date());
  o.numberOfPeriods = NumberofPeriods->text().toStdString();
  o.compression = cboCompression->currentIndex();
  o.dataSource = cboDataSource->currentIndex();
  return o;
}

// Order matters: setting the texts and dates fires handlers that tick "Display" and select "Load"
// or "Load from". The tick therefore follows the display text, and the option is applied after
// both counts and both dates.
void LoadWindow::applyLoadOptions(const LoadOptions& o) {
  LoadPeriods->setText(QString::fromStdString(o.loadPeriods));
  DisplayPeriods->setText(QString::fromStdString(o.displayPeriods));
  Check1->setChecked(o.displayChecked);
  DTPicker1[0]->setDate(qdateOf(o.startDate));
  DTPicker1[1]->setDate(qdateOf(o.endDate));
  // Setting the text selected "Load"; the saved option decides.
  Option1[2]->setChecked(true);
  Option1_Click(2);
  // A negative option means no saved choice and leaves "Load from" selected. Otherwise the value
  // is used as an index into Option1, so it must be 0, 1 or 2.
  if (o.option >= 0) {
    Option1[o.option]->setChecked(true);
    Option1_Click(o.option);
  }
  NumberofPeriods->setText(QString::fromStdString(o.numberOfPeriods));
  cboCompression->setCurrentIndex(o.compression);
  cboDataSource->setCurrentIndex(o.dataSource);
}

// Enables the boxes that belong to the chosen option: 0 disables the count and both dates, 1
// enables the count, 2 the dates.
void LoadWindow::Option1_Click(int index) {
  DTPicker1[0]->setEnabled(index == 2);
  DTPicker1[1]->setEnabled(index == 2);
  LoadPeriods->setEnabled(index == 1);
}

std::string LoadWindow::dirPath() { return dirPath_; }

std::string LoadWindow::drivePath() { return Drive1->currentText().toStdString(); }

// Reads the mounted drives afresh on each call and selects the one holding the path, without
// changing the folder. "/" is added if missing, so there is a drive to fall back on.
void LoadWindow::setDrive(const std::string& pathOnDrive) {
  // The drives: the mounted file systems that can be read.
  QStringList roots;
  for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
    if (s.isValid() && s.isReady()) roots << s.rootPath();
  if (!roots.contains("/")) roots << "/";
  roots.removeDuplicates();
  std::sort(roots.begin(), roots.end());
  QString best = "/";
  const QString path = QString::fromStdString(pathOnDrive);
  // The longest matching root wins: "/media/usb/data" picks "/media/usb" over "/media" and "/".
  // The slash added before the prefix test keeps "/media/usb2" from matching "/media/usb".
  for (const QString& r : roots)
    if ((path == r || path.startsWith(r.endsWith('/') ? r : r + '/')) && r.size() > best.size()) best = r;
  const QSignalBlocker block(Drive1);
  Drive1->clear();
  Drive1->addItems(roots);
  Drive1->setCurrentText(best);
}

// Makes one settings key for each drive, so every drive remembers its own last folder: Dir1_Change
// writes it and Drive1_Change reads it.
std::string LoadWindow::drivePathKey() const {
  return "DrivePath:" + escapeSettingsKey(Drive1->currentText().toStdString());
}

// The folder is checked before anything is changed, so a failed call leaves the path, the folder
// list and the grid as they were. An empty path counts as "/". The folder list is refilled even
// for the same path, but the grid is relisted only when the path differs.
void LoadWindow::setDirPath(const std::string& path) {
  const std::string p = stripSeparator(path.empty() ? "/" : path);
  if (!folderExists(p)) hv::raise(err::PathNotFound);
  const bool changed = p != dirPath_;
  dirPath_ = p;
  fillDirList();
  if (changed) Dir1_Change();
}

// Lists the way down to the current folder and then its sub-folders, indented two spaces a level.
// "/srv/data" gives "/" with no indent, "srv" with 2, "data" with 4 and its sub-folders with 6.
void LoadWindow::fillDirList() {
  Dir1->clear();
  const QString path = QString::fromStdString(dirPath_);
  QStringList parts = path.split('/', Qt::SkipEmptyParts);
  QString at = "/";
  auto add = [this](const QString& text, const QString& full, int depth) {
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + text, Dir1);
    item->setData(Qt::UserRole, full);
    return item;
  };
  add("/", "/", 0);
  int depth = 1;
  for (const QString& part : parts) {
    at = at.endsWith('/') ? at + part : at + '/' + part;
    add(part, at, depth++);
  }
  // The last item at this point is the current folder itself, so it is selected before the
  // sub-folders are added.
  Dir1->setCurrentRow(Dir1->count() - 1);
  // The sub-folders by name without regard to case, as QDir sorts them
  // (one walk that does not ask the file system about each of a large
  // folder's files).
  QStringList subs;
  // A folder that cannot be read simply shows no sub-folders; its parents are already in the list,
  // so the user can still climb out of it.
  try {
    for (const std::string& name : FolderFiles::read(dirPath_).folders()) subs << QString::fromLocal8Bit(name);
  } catch (const RuntimeError&) {
  }
  std::stable_sort(subs.begin(), subs.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  for (const QString& s : subs) add(s, (path.endsWith('/') ? path : path + '/') + s, depth);
}

// Rebuilds the grid from dirPath_ and returns to the plain folder state. Callers that want to move
// to a folder without a listing set ListingSuppressed first. The result of guarded is kept so that
// endRun matches beginRun even after a failed listing.
void LoadWindow::Dir1_Change() {
  if (ListingSuppressed) return;
  controller_.beginRun();
  WaitCursor wait;
  const bool ok = guarded("frmLoadWindow: Dir1_Change", [&] {
    grid_.clear();
    LoadGridColumnWidths();
    LoadWindowState = 0;
    setWindowTitle("Open");
    OpenTB[1]->setToolTip(" Show Recently Opened ");
    DrawButtonBorder(1);
    ClearButtonBorder();
    // A copy, because the lister takes a modifiable reference and dirPath_ has to stay as it is
    // for the save below.
    std::string folder = dirPath_;
    DirectoryTable table;
    folderLister()(folder, table);
    grid_.markListed(TC2000SelectionOK());
    if (!table.isEmpty()) {
      showStatus(1, " Preparing Complete File List");
      std::vector<GridRow> rows = gridRowsFromListing(table);
      const int n = table.ubound();
      loadHost().setProgressMax(static_cast<float>(n));
      // The row count is read before the rows are moved into the grid. With 150 rows and an upper
      // bound of 200 the bar stands at three quarters.
      loadHost().setProgressValue(static_cast<float>(rows.size()));
      grid_.setRows(std::move(rows));
      loadHost().setProgressValue(0);
    }
    // Reached only when the listing went through, so a folder that failed is not remembered for
    // its drive.
    saveQuietly(drivePathKey(), dirPath_);
    showStatus(1, "");
  });
  // A failure can leave the bar partly filled, because the reset inside the body was then skipped.
  if (!ok) setProgressToZero();
  controller_.endRun();
}

// Tries three places in turn: the folder last used on this drive, the drive's root, then the
// Samples folder with a message. A saved folder that has since been removed just falls through to
// the root.
void LoadWindow::Drive1_Change() {
  guarded("frmLoadWindow: Drive1_Change", [&] {
    LoadWindowState = 0;
    setWindowTitle("Open");
    const std::string drive = Drive1->currentText().toStdString();
    std::string saved;
    try {
      saved = GetSetting(kSection, drivePathKey(), "");
    } catch (...) {
    }
    if (!saved.empty()) {
      try {
        setDirPath(saved);
        return;
      } catch (...) {
      }
    }
    try {
      setDirPath(drive);
    } catch (...) {
      QApplication::beep();
      showMessageBox("Disk Access Error", upperAscii(drive) + " not accessable or changed.");
      const bool was = ListingSuppressed;
      // Listing is switched on for the fallback, so that the grid shows the Samples folder and not
      // the contents of the previous one.
      ListingSuppressed = false;
      returnToSamples();
      ListingSuppressed = was;
    }
  });
}

bool LoadWindow::eventFilter(QObject* watched, QEvent* e) {
  // The key is only noticed here. The event goes on to the base class, so Dir1 still handles it
  // and the arrow keys keep working.
  if (watched == Dir1 && e->type() == QEvent::KeyPress) leaveRecentList();
  return QWidget::eventFilter(watched, e);
}

void LoadWindow::leaveRecentList() {
  // State 1 is the recently-opened list. In other states a click or key in the folder list must
  // not cause a relisting.
  if (LoadWindowState != 1) return;
  LoadWindowState = 0;
  setWindowTitle("Open");
  Dir1_Change();
}

void LoadWindow::Command1_Click() {
  BtnOpen->setFocus();
  LoadWindowState = 0;
  setWindowTitle("Open");
  grid_.clear();
  LoadGridColumnWidths();
  Dir1_Change();
}

void LoadWindow::GetAllFiles(const std::string& folder) {
  // A class declared inside a member function has that function's access rights, so it can use the
  // window's private panels and grid.
  class Host : public FolderSearchHost {
   public:
    explicit Host(LoadWindow& w) : w_(w) {}
    void enterFolder(const std::string& sub) override {
      // Written only when the panel shows something else, which saves a repaint for each folder
      // entered.
      if (!iequals(w_.panels_[0]->text().toStdString(), "Searching...")) w_.showStatus(1, "Searching...");
      w_.showStatus(2, sub);
      // Set before the folder changes; otherwise setDirPath would run Dir1_Change, which clears
      // the grid and would lose the rows found so far.
      w_.ListingSuppressed = true;
      w_.setDirPath(sub);
      w_.Dir1->repaint();
    }
    void listFolder(std::string& sub, DirectoryTable& table) override { folderLister()(sub, table); }
    void appendRows(const std::vector<GridRow>& rows) override {
      w_.grid_.appendRows(rows);
      w_.Grid1->viewport()->update();
    }

   private:
    LoadWindow& w_;
  } host(*this);
  controller_.beginRun();
  // The hv:: prefix is needed because the plain name would find this member function instead. The
  // result counts the folders that could not be read, so 1 gives "1 folder could not be read and
  // was skipped."
  const int notRead = hv::GetAllFiles(folder, host);
  controller_.endRun();
  if (notRead > 0)
    showMessageBox("Search", std::to_string(notRead) + (notRead == 1 ? " folder" : " folders") +
                                 " could not be read and " + (notRead == 1 ? "was" : "were") + " skipped.");
}

void LoadWindow::LoadGridColumnWidths() {
  const std::vector<GridColumnFormat> formats = gridColumnFormats();
  const int charWidth = std::max(1, QFontMetrics(Grid1->font()).averageCharWidth());
  for (int c = 0; c < gridcol::Count; ++c) {
    // The default width, in pixels: 10 characters at an average of 6 pixels give 10 * 6 + 8 = 68.
    int width = formats[static_cast<size_t>(c)].widthChars * charWidth + 8;
    if (c <= gridcol::E) {
      const double saved = GetSettingNumber(kSection, "Grid1ColWidth" + std::to_string(c), 0);
      // Saved widths are in twips. The missing value 0, a negative one or one of 1e7 and above
      // keeps the default, and columns after gridcol::E are not saved at all.
      if (saved > 0 && saved < 1e7) width = twipsToPixels(saved);
    }
    // setColumnWidth emits sectionResized, which would call SaveGridColumnWidths and store a
    // half-restored set of widths.
    const QSignalBlocker block(Grid1->horizontalHeader());
    Grid1->setColumnWidth(c, width);
  }
}

void LoadWindow::SaveGridColumnWidths() {
  const int w0 = Grid1->columnWidth(0);
  // Nothing is stored while column 0 is as wide as column 1 or 2, as in a view whose widths have
  // not been set yet; the stored widths then stay as they are.
  if (w0 == Grid1->columnWidth(1) || w0 == Grid1->columnWidth(2)) return;
  for (int c = 0; c <= gridcol::E; ++c)
    saveQuietly("Grid1ColWidth" + std::to_string(c),
                std::to_string(static_cast<long>(std::lround(pixelsToTwips(Grid1->columnWidth(c))))));
}

void LoadWindow::showGridMenu(const QPoint& globalPos) {
  QMenu pm_grid(this);
  pm_grid.setObjectName("pm_grid");
  QAction* rdr = pm_grid.addAction("&Retrieve Date Range");
  rdr->setObjectName("pm_Grid_RDR");
  rdr->setCheckable(true);
  rdr->setChecked(RetrieveDateRange());
  // Retrieving date ranges can be switched only in the plain folder list, and removing files only
  // in states 1 and 2.
  rdr->setEnabled(LoadWindowState == 0);
  QAction* del = pm_grid.addAction("Remove Selected &Files");
  del->setObjectName("pm_grid_Delete");
  del->setEnabled(LoadWindowState == 1 || LoadWindowState == 2);
  QAction* deselect = pm_grid.addAction("&De-Select This File");
  deselect->setObjectName("pm_grid_DeSelect");
  QAction* all = pm_grid.addAction("Select &All Files");
  all->setObjectName("pm_grid_SelectAll");
  // The menu exists only while it is open, so at other times Ctrl+A is handled by
  // GridView::keyPressEvent.
  all->setShortcut(QKeySequence("Ctrl+A"));
  QAction* none = pm_grid.addAction("De-Select All Files");
  none->setObjectName("pm_grid_DeSelectAll");
  // exec returns null when the menu is dismissed; that matches none of the actions below, so
  // nothing runs.
  QAction* chosen = pm_grid.exec(globalPos);
  if (chosen == rdr) pm_Grid_RDR_Click();
  if (chosen == del) pm_grid_Delete_Click();
  if (chosen == deselect) guarded("frmLoadWindow: pm_grid_DeSelect_Click", [&] { grid_.deselectCurrent(); });
  if (chosen == all) guarded("frmLoadWindow: pm_grid_SelectAll_Click", [&] { grid_.selectAll(); });
  if (chosen == none) guarded("frmLoadWindow: pm_grid_DeSelectAll_Click", [&] { grid_.deselectAll(); });
}

void LoadWindow::pm_Grid_RDR_Click() {
  RetrieveDateRange() = !RetrieveDateRange();
  try {
    SaveSetting("frmLoadWindow", "RDR", RetrieveDateRange() ? "1" : "0");
  } catch (...) {
  }
  yieldToEvents();
  // The grid was filled under the old setting, so the folder is listed again even if the new value
  // could not be saved.
  Dir1_Change();
}

void LoadWindow::gridDoubleClick() {
  try {
    // A double click checks the dates before it opens anything, and an error during the check
    // opens nothing. Enter in the grid goes straight to the controller.
    if (ValidateLoadDates(loadOptions())) controller_.BtnOpen_Click();
  } catch (...) {
  }
}

void LoadWindow::setControlsEnabled(bool enabled) {
  // BtnExit is not among these, so it can still be clicked while the rest is disabled;
  // showAbortCaption gives it the matching caption.
  for (QWidget* w : std::initializer_list<QWidget*>{Grid1, SSPanel2, Frame1, Frame2, Dir1, Drive1, BtnOpen,
                                                    BtnExtra1, BtnExtra2})
    w->setEnabled(enabled);
  // Disabling pushes one wait cursor, but enabling removes every override cursor, so the normal
  // pointer returns even if several were stacked.
  if (enabled) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  } else {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
}

void LoadWindow::showAbortCaption(bool abort) {
  BtnExit->setText(abort ? kAbortCaption : kDoneCaption);
  BtnExit->setToolTip(abort ? kAbortTip : kDoneTip);
}

void LoadWindow::setProgressToZero() {
  try {
    loadHost().setProgressValue(0);
  } catch (...) {
  }
  // Set directly as well, so the bar is emptied even when the host call above failed.
  ProgressBar1->setValue(0);
}

// At least 1, so a caller can divide by the result even when the bar has no width.
int LoadWindow::progressBarSteps() const { return std::max(1, ProgressBar1->width()); }

// Scales to the bar's steps in double precision: 50 of 200 gives a quarter of kProgressSteps. A
// maximum of 0 or less shows an empty bar and avoids a division by zero.
void LoadWindow::showProgress(float max, float value) {
  const double steps = LoadHost::kProgressSteps;
  ProgressBar1->setValue(max > 0 ? static_cast<int>(std::lround(steps * value / max)) : 0);
}

void LoadWindow::showStatus(int panel, const std::string& text) {
  // Panels are numbered from 1 and stored from 0; other numbers are ignored, so they cannot index
  // outside panels_.
  if (panel < 1 || panel > 2) return;
  panels_[panel - 1]->setText(QString::fromStdString(text));
  panels_[panel - 1]->repaint();
}

void LoadWindow::closeDialog() { close(); }

void LoadWindow::focusExitButton() {
  if (BtnExit->isVisible()) BtnExit->setFocus();
}

void LoadWindow::hideDialog() { hide(); }

void LoadWindow::closeEvent(QCloseEvent* e) {
  // The controller may refuse the close; the window then stays open and nothing is saved yet.
  if (!controller_.requestClose()) {
    e->ignore();
    return;
  }
  // Runs before the close is accepted, while the controls still hold the values to be saved.
  Form_Unload();
  e->accept();
}

void LoadWindow::Form_Unload() {
  if (unloaded_) return;
  // Set before any work, so a second call, such as the destructor's, does not save again.
  unloaded_ = true;
  saveOptionsOnClose(loadOptions(), drivePath(), dirPath());
  // Form_Load lists nothing for a state other than 0 and replays only 1 and 2, so a stored 3 would
  // reopen the window on an empty grid.
  if (LoadWindowState == 3) LoadWindowState = 0;
  saveQuietly("frmLoadWindowState", std::to_string(LoadWindowState));
  saveQuietly("Favorite", std::to_string(CMOFavorites->currentIndex()));
  guarded("frmLoadWindow: Form_UnLoad", [&] {
    const std::vector<FavoriteFolder> folders = favoriteFolders();
    // Guarded on its own, so a failure to save the favourites does not skip the lines below, which
    // enable the frame again.
    guarded("frmLoadWindow: SaveFavoritesList", [&] { SaveFavoritesList(folders); });
    asciiTypeTable().clear();
    if (frame_) frame_->setEnabled(true);
    showAbortCaption(false);
  });
  // Comes last, so the values saved above are included.
  settings().sync();
}

}  // namespace hv
