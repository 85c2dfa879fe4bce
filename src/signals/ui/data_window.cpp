/*
 * Keeps a single window that shows a column of captions with a column of values beside it. Opening
 * creates the window on demand, places it and stores the captions; each later update replaces the
 * value strings alone. Neither step draws: both store text and ask the background child to
 * repaint, and that child reads the strings back through its owner pointer. The tutorial mode
 * saved on opening is handed to each update, which keeps the two columns in step.
 */
#include "signals/ui/data_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include "base/twips.h"
#include "platform/error_reporting.h"
#include "platform/qt/frame_icon.h"
#include "platform/settings_store.h"
#include "signals/ui/side_windows_link.h"

namespace hv {

namespace {

constexpr int kWidthTwips = 2400;
constexpr int kHeightTwips = 5850;

// The QPointer turns null when the window is destroyed, which WA_DeleteOnClose brings about on
// closing. The next instance() then builds a new window instead of returning a dangling one.
QPointer<DataWindow>& slot() {
  static QPointer<DataWindow> window;
  return window;
}

}  // namespace

// DWBackGround: the rows as text lines, the caption at the left edge, a
// middle dot centred on the line, the value two blanks right of the centre.
class DataWindowBackground : public QWidget {
 public:
  explicit DataWindowBackground(DataWindow* owner) : QWidget(owner), owner_(owner) {
    setObjectName("DWBackGround");
    QFont f("MS Sans Serif");
    f.setPointSizeF(8.25);
    setFont(f);
    setAutoFillBackground(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(Qt::black);
    const QFontMetrics fm(font());
    const int line = fm.height();
    const int centre = width() / 2;
    const int dotX = centre - fm.horizontalAdvance('-') / 2;
    for (int i = 0; i < kDataWindowDots; ++i) p.drawText(dotX, i * line + fm.ascent(), QString(QChar(0x00B7)));
    const auto& captions = owner_->captions_;
    // drawText takes a baseline, so the ascent is added to put the top of row 0 at y 0. With a
    // line height of 13, row 2 has its top at y 26.
    for (size_t i = 0; i < captions.size(); ++i)
      p.drawText(0, static_cast<int>(i) * line + fm.ascent(), QString::fromStdString(captions[i]));
    const int valueX = centre + fm.horizontalAdvance("  ");
    const auto& values = owner_->values_;
    for (size_t i = 0; i < values.size(); ++i)
      p.drawText(valueX, static_cast<int>(i) * line + fm.ascent(), QString::fromStdString(values[i]));
  }

 private:
  DataWindow* owner_;
};

DataWindow& DataWindow::instance() {
  if (!slot()) {
    const SideWindowsLink& link = sideWindowsLink();
    slot() = new DataWindow(link.frame ? link.frame() : nullptr);
  }
  return *slot();
}

DataWindow* DataWindow::loaded() { return slot().data(); }

DataWindow::DataWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("DataWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Data");
  setWindowIcon(frameIcon());
  background_ = new DataWindowBackground(this);
}

void DataWindow::InitDataWindow() {
  float x = static_cast<float>(GetSettingNumber("MainProperties", "DataWindowXpos", 0));
  float y = static_cast<float>(GetSettingNumber("MainProperties", "DataWindowYpos", 0));
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  // A position equal to the screen's width goes to 0 as well, while a negative one passes the test
  // and is kept.
  if (!(x < pixelsToTwips(s.width()))) x = 0;
  if (!(y < pixelsToTwips(s.height()))) y = 0;
  setWindowState(Qt::WindowNoState);
  move(twipsToPixels(x), twipsToPixels(y));
  resize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
  show();
  background_->setGeometry(0, 0, width(), height());
  tutorialMode_ = PrivateTutorialMode;
  captions_ = dataWindowCaptions(tutorialMode_);
  // The window may already be open when this runs, and its old values could belong to the rows of
  // another mode.
  values_.clear();
  background_->update();
}

void DataWindow::Sys_OV_UpdateDataWindow(const ChartDocument& doc, const DataWindowPoint& point) {
  // Cleared before the rows are built, so bar 0 leaves the column empty and an error leaves no
  // rows of the previous bar.
  values_.clear();
  if (point.bar != 0) {
    // The value rows follow the captions on show, so that a change of the
    // tutorial mode while the window is open never puts a value beside
    // another row's caption.
    guarded("Chart: Sys_OV_UpdateDataWindow", [&] { dataWindowValues(doc, point, tutorialMode_, values_); });
  }
  background_->update();
}

void DataWindow::closeEvent(QCloseEvent* e) {
  sideWindowClosedByUser(sideWindowsLink().dataWindowShown, 3, "Details Window: Form_Unload");
  e->accept();
}

void Launch_InitDataWindow() { DataWindow::instance().InitDataWindow(); }

}  // namespace hv
