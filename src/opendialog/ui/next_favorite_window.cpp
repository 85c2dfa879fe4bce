/*
 * Shows a small modal window with the entries of one favourites folder and loads the chosen one
 * over the active chart. The folder box's item data gives the file, the file fills the entry list,
 * and each row carries its file line, from which the load request is read. Moves and sorts change
 * the file first and the row texts only on success. Construction ends by restoring the folder and
 * entry from the settings; closing by any route stores them once, with the window's size. The
 * caller must size the window after construction and before showing it.
 */
#include "opendialog/ui/next_favorite_window.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "base/runtime_error.h"
#include "base/twips.h"
#include "data/chart_api.h"
#include "opendialog/next_favorite.h"
#include "opendialog/ui/dialog_layout.h"
#include "platform/error_reporting.h"
#include "platform/settings_store.h"

namespace hv {

namespace {

// Moves and both sorts report their errors under this one label.
constexpr const char* kReorderTrace = "NextFavorites: Moveup ";

// A static inside the function exists from its first use, so the hook can be installed at any
// point of start-up. It is empty until then, and callers test it.
std::function<void()>& afterLoad() {
  static std::function<void()> fn;
  return fn;
}


// A setting that can't be written is dropped, so a failed save neither undoes a finished reorder
// nor keeps the window from closing.
void saveQuietly(const char* section, const char* key, const std::string& value) {
  try {
    SaveSetting(section, key, value);
  } catch (...) {
  }
}

}  // namespace

void installAfterNextFavoriteLoad(std::function<void()> fn) { afterLoad() = std::move(fn); }

NextFavorite::NextFavorite(QWidget* owner) : QDialog(owner) {
  setObjectName("NextFavorite");
  setWindowTitle("Next Favorite");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QFont small = font();
  small.setPointSizeF(8);
  setFont(small);

  auto* bar = new QMenuBar(this);
  // Keeps the menu inside this window on platforms that would move it to a shared menu bar.
  bar->setNativeMenuBar(false);
  QMenu* order = bar->addMenu("Change Order");
  order->setObjectName("MnuOrder");
  auto add = [order](const char* name, const char* caption) {
    QAction* a = order->addAction(caption);
    a->setObjectName(name);
    return a;
  };
  // The key names are plain caption text, not shortcuts; eventFilter handles the keys themselves.
  connect(add("MnuMoveUp", "Move &Up in List  Ctrl+UpArrow"), &QAction::triggered, this, [this] { MnuMoveUp_Click(); });
  connect(add("MnuMoveDown", "Move &Down in List  Ctrl+DnArrow"), &QAction::triggered, this,
          [this] { MnuMoveDown_Click(); });
  connect(add("mnuSortA", "Sort Ascending"), &QAction::triggered, this, [this] { mnuSortA_Click(); });
  connect(add("mnuSortD", "Sort Descending"), &QAction::triggered, this, [this] { mnuSortD_Click(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(bar);
  client_ = new QWidget(this);
  layout->addWidget(client_, 1);

  CMOFavorites = new QComboBox(client_);
  CMOFavorites->setObjectName("CMOFavorites");
  CMOFavorites->setGeometry(0, 0, twipsToPixels(2715), twipsToPixels(288) + 4);
  List1 = new QListWidget(client_);
  List1->setObjectName("List1");
  List1->setGeometry(0, twipsToPixels(360), twipsToPixels(2715), twipsToPixels(1230));
  List1->setSelectionMode(QAbstractItemView::SingleSelection);
  // The filter sees the list's keys before the list does, which is what lets it replace the
  // built-in handling.
  List1->installEventFilter(this);
  setTabOrder(CMOFavorites, List1);
  // activated comes only from a choice by the user, so filling the box in code does not reload the
  // list.
  connect(CMOFavorites, &QComboBox::activated, this, [this] { CMOFavorites_Click(); });
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });

  // Form_Load starts this while the window is still hidden. It fires once events are processed
  // again and then puts the focus on the entry list.
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setSingleShot(true);
  Timer1->setInterval(10);
  connect(Timer1, &QTimer::timeout, this, [this] {
    Timer1->stop();
    List1->setFocus();
  });

  // The window cannot be made narrower than 500 twips or lower than three
  // times the folder box.
  setMinimumSize(twipsToPixels(500), 3 * CMOFavorites->height());
  Form_Load();
}

// The order matters: the folder box decides which file is listed, and the stored position can be
// checked only against the filled list. With 5 entries, 4 selects the last one, while 5 or the
// default -1 selects none.
void NextFavorite::Form_Load() {
  ReorderInProgress = false;
  FillFavoritesCombo();
  FillListBox();
  const double stored = GetSettingNumber("File", "FavoriteListIndex", -1);
  if (stored >= 0 && stored < List1->count()) {
    List1->setCurrentRow(static_cast<int>(stored));
  } else {
    // A position at or past the end leaves no entry selected.
    List1->setCurrentRow(-1);
    List1->clearSelection();
  }
  Timer1->start();
}

void NextFavorite::FillFavoritesCombo() {
  NextFavoriteFolders f;
  try {
    f = nextFavoriteFolders(GetSettingNumber("File", "Favorite", 0));
  } catch (...) {
    // If the folders can't be read, the window still opens with a single folder, number 0.
    f.folders = {{0, "Favorites"}};
    f.selected = 0;
  }
  folders_ = f.folders;
  const QSignalBlocker block(CMOFavorites);
  CMOFavorites->clear();
  for (const FavoriteFolder& folder : folders_) CMOFavorites->addItem(QString::fromStdString(folder.name), folder.number);
  CMOFavorites->setCurrentIndex(f.selected);
}

void NextFavorite::CMOFavorites_Click() { FillListBox(); }

std::string NextFavorite::folderFile() const { return favoriteFolderFile(CMOFavorites->currentData().toInt()); }

void NextFavorite::FillListBox() {
  List1->clear();
  std::vector<std::string> names;
  const bool ok = guarded("NextFavorite: FillListBox", [&] { readFavoriteEntryNames(folderFile(), names); });
  // The names read before a failure stay listed; item data = file line.
  int line = 1;
  for (const std::string& n : names) {
    auto* item = new QListWidgetItem(QString::fromStdString(n), List1);
    item->setData(Qt::UserRole, line++);
  }
  (void)ok;
}

// Asks for the selection and not the current row, because Qt can keep a current row while nothing
// is selected. Returns -1 for none.
int NextFavorite::selectedEntry() const {
  const QList<QListWidgetItem*> sel = List1->selectedItems();
  return sel.isEmpty() ? -1 : List1->row(sel.front());
}

std::vector<std::string> NextFavorite::texts() const {
  std::vector<std::string> t;
  for (int i = 0; i < List1->count(); ++i) t.push_back(List1->item(i)->text().toStdString());
  return t;
}

// Also serves Enter. With no selection the first entry is taken, so the item looked up below
// exists.
void NextFavorite::List1_DblClick() {
  if (List1->count() == 0) return;
  if (selectedEntry() < 0) List1->setCurrentRow(0);
  const int line = List1->item(selectedEntry())->data(Qt::UserRole).toInt();
  LoadRequest request;
  // If the entry can't be read the window stays open for another choice. From here on it closes,
  // even when no chart is active or the load fails.
  if (!guarded("NextFavorite: List1_DblClick", [&] { request = nextFavoriteRequest(folderFile(), line); })) return;
  {
    WaitCursor wait;
    if (std::shared_ptr<ChartApi> chart = activeChart()) guarded("NextFavorite: List1_DblClick", [&] {
        chart->LoadOver(request);
      });
    try {
      if (afterLoad()) afterLoad()();
    } catch (...) {
    }
  }
  accept();
}

// body gets a copy of the texts and must keep its length, because the rows are refilled by
// position. ReorderInProgress turns away further moves, sorts and list keys until body has
// returned, and is cleared on failure too.
void NextFavorite::reorder(const std::function<void(std::vector<std::string>&)>& body, int selectAfter) {
  ReorderInProgress = true;
  WaitCursor wait;
  std::vector<std::string> t = texts();
  const bool ok = guarded(kReorderTrace, [&] { body(t); });
  ReorderInProgress = false;
  if (!ok) return;  // the file and the list stay as they were
  for (int i = 0; i < List1->count(); ++i) List1->item(i)->setText(QString::fromStdString(t[static_cast<size_t>(i)]));
  saveQuietly("File", "FavoriteListIndex", std::to_string(selectAfter));
  List1->setCurrentRow(selectAfter);
}

// p <= 0 covers both no selection and the first entry, which has nowhere to go.
void NextFavorite::MnuMoveUp_Click() {
  const int n = List1->count(), p = selectedEntry();
  if (ReorderInProgress || n < 2 || p <= 0) return;
  reorder([&](std::vector<std::string>& t) { moveFavoriteEntry(folderFile(), t, p, p - 1); }, p - 1);
}

// The last entry stays put: with 5 entries, p = 4 is turned away.
void NextFavorite::MnuMoveDown_Click() {
  const int n = List1->count(), p = selectedEntry();
  if (ReorderInProgress || n < 2 || p < 0 || p >= n - 1) return;
  reorder([&](std::vector<std::string>& t) { moveFavoriteEntry(folderFile(), t, p, p + 1); }, p + 1);
}

void NextFavorite::mnuSortA_Click() {
  if (ReorderInProgress || List1->count() < 2) return;
  // The list is hidden while its rows change. reorder also returns normally after a failed sort,
  // so the list is shown again either way.
  List1->hide();
  reorder([&](std::vector<std::string>& t) { sortFavoriteEntries(folderFile(), t, true); }, 0);
  List1->show();
}

void NextFavorite::mnuSortD_Click() {
  if (ReorderInProgress || List1->count() < 2) return;
  List1->hide();
  reorder([&](std::vector<std::string>& t) { sortFavoriteEntries(folderFile(), t, false); }, 0);
  List1->show();
}

bool NextFavorite::eventFilter(QObject* watched, QEvent* e) {
  if (watched != List1 || e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
  auto* k = static_cast<QKeyEvent*>(e);
  if (ReorderInProgress) return true;
  // Sends the list an arrow key in place of the one pressed. It passes through this filter again,
  // without modifiers, so it can't start a move and gets the same treatment as a real arrow key.
  auto plain = [this](int key) {
    QKeyEvent step(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(List1, &step);
    return true;
  };
  switch (k->key()) {
    case Qt::Key_Minus:
      return plain(Qt::Key_Up);
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      return plain(Qt::Key_Down);
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Shift, Ctrl and Alt all turn an arrow into a move. The key is consumed even when the entry
      // can't move, so the selection does not slip to a neighbour.
      if (k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
        k->key() == Qt::Key_Up ? MnuMoveUp_Click() : MnuMoveDown_Click();
        return true;
      }
      if (selectedEntry() < 0 && List1->count() > 0 && k->key() == Qt::Key_Down) {
        List1->setCurrentRow(0);  // from no entry, Down goes to the first
        return true;
      }
      return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Consumed here, so Enter loads the entry and goes no further.
      List1_DblClick();
      return true;
    default:
      return false;
  }
}

// Keeps the sizes as read next to the size the window really got. The size is taken after resize,
// so a stored value below the minimum, which Qt raises, still counts as untouched when Form_Unload
// compares.
void NextFavorite::sizeFromSettings() {
  readHeightTwips_ = std::clamp(GetSettingNumber("CHTProperties", "NextFavoriteWindowHeight", 2000), 0.0, 1e6);
  readWidthTwips_ = std::clamp(GetSettingNumber("CHTProperties", "NextFavoriteWindowWidth", 1500), 0.0, 1e6);
  resize(twipsToPixels(readWidthTwips_), twipsToPixels(readHeightTwips_));
  sizedTo_ = size();
}

void NextFavorite::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  Form_Resize();
}

void NextFavorite::Form_Resize() {
  // The two lists follow the window's width, the entry list its height.
  const int w = std::max(1, client_->width() - twipsToPixels(100));
  CMOFavorites->resize(w, CMOFavorites->height());
  List1->setGeometry(0, twipsToPixels(360), w, std::max(1, client_->height() - twipsToPixels(360)));
}

void NextFavorite::closeEvent(QCloseEvent* e) {
  Form_Unload();
  QDialog::closeEvent(e);
}

// Accepting and rejecting both end here, without needing a close event. QDialog's own closeEvent
// can lead here as well, and unloaded_ makes the second Form_Unload do nothing.
void NextFavorite::done(int result) {
  Form_Unload();
  QDialog::done(result);
}

void NextFavorite::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  // A size the user left alone is stored as it was read: through whole
  // pixels and back, 2000 twips would come back as 1995.
  const auto twips = [](double read, int given, int now) { return now == given ? read : pixelsToTwips(now); };
  // Each dimension is judged alone: a window the user only widened stores a new width and the
  // height as it was read.
  saveQuietly("CHTProperties", "NextFavoriteWindowHeight",
              std::to_string(std::lround(twips(readHeightTwips_, sizedTo_.height(), height()))));
  saveQuietly("CHTProperties", "NextFavoriteWindowWidth",
              std::to_string(std::lround(twips(readWidthTwips_, sizedTo_.width(), width()))));
  saveQuietly("File", "Favorite", std::to_string(CMOFavorites->currentIndex()));
  // -1 is stored when nothing is selected, and Form_Load then selects nothing next time.
  saveQuietly("File", "FavoriteListIndex", std::to_string(selectedEntry()));
  try {
    settings().sync();
  } catch (...) {
  }
}

void showNextFavorite(QWidget* frame, QWidget* chart, int step) {
  // Has to come before the window is built, because the constructor already reads the stored
  // position.
  if (step != 0) stepFavoriteListIndex(step);
  NextFavorite w(frame);
  w.sizeFromSettings();
  if (chart) {
    // The chart's outer window (its MDI sub-window) on the screen.
    QWidget* outer = chart;
    // Walks up the parents to the sub-window, so that placement counts its frame and title bar. A
    // chart outside an MDI area is measured itself.
    for (QWidget* p = chart; p; p = p->parentWidget())
      if (qobject_cast<QMdiSubWindow*>(p)) {
        outer = p;
        break;
      }
    const QPoint at = outer->mapToGlobal(QPoint(0, 0));
    // The placement works in twips, so screen pixels are converted on the way in and the result on
    // the way out.
    const TwipsRect c{pixelsToTwips(at.x()), pixelsToTwips(at.y()), pixelsToTwips(outer->width()),
                      pixelsToTwips(outer->height())};
    const TwipsRect r = placeNextFavoriteWindow(c, 0, 0, pixelsToTwips(w.width()), pixelsToTwips(w.height()));
    w.move(twipsToPixels(r.left), twipsToPixels(r.top));
  }
  w.setModal(true);
  // Blocks until the window closes; the settings are stored by then, and w is destroyed on return.
  w.exec();
}

}  // namespace hv
