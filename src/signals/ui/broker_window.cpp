/*
 * Shows the order summary in a read-only text box and lets the user copy, print, recolour or
 * change the font of it. The text lives in box_: the methods that change it do so there first, and
 * render() then copies the whole of it into the Qt control, so what is copied as rich text and
 * what is shown come from the same source. Font and colour choices are read once by Form_Load and
 * saved as soon as the menu changes them. Launch_InitBrokerWindow creates or reuses the single
 * window and places it; closing it destroys it, and the next request builds a new one.
 */
#include "signals/ui/broker_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QTextEdit>

#include "base/rich_text.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/twips.h"
#include "base/variant.h"
#include "platform/error_reporting.h"
#include "platform/printer.h"
#include "platform/qt/frame_icon.h"
#include "platform/qt/qt_printer.h"
#include "platform/qt/rich_text_view.h"
#include "platform/settings_store.h"
#include "signals/combined_summary.h"
#include "signals/ui/print_rich_text.h"
#include "signals/ui/side_windows_link.h"

namespace hv {

namespace {

constexpr const char* kDesignCaption = "Kestrova Signal Summary";
constexpr const char* kFontName = "BrokerText.Font.Name";
constexpr const char* kFontSize = "BrokerText.Font.Size";
constexpr const char* kUseColour = "BrokerTextUseColor";
// One inch, at 1440 twips to the inch.
constexpr int kPrintMarginTwips = 1440;

// A QPointer turns null by itself when the window is destroyed. Closing deletes the window
// (WA_DeleteOnClose), so a plain pointer would dangle here and instance() would hand it out.
QPointer<BrokerWindow>& slot() {
  static QPointer<BrokerWindow> window;
  return window;
}

// Null when the link has no frame function. The window then has no owner but is still a top-level
// window, because the constructor passes Qt::Window.
QWidget* frameWindow() {
  const SideWindowsLink& link = sideWindowsLink();
  return link.frame ? link.frame() : nullptr;
}

bool readUseColour() {
  try {
    return CBool(Variant(GetSetting("CHTProperties", kUseColour, "True")));
  } catch (...) {
    return true;  // a damaged setting reads as the default
  }
}

}  // namespace

BrokerWindow& BrokerWindow::instance() {
  if (!slot()) slot() = new BrokerWindow(frameWindow());
  return *slot();
}

BrokerWindow* BrokerWindow::loaded() { return slot().data(); }

BrokerWindow::BrokerWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
  setObjectName("BrokerWindow");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(kDesignCaption);
  text_ = new QTextEdit(this);
  text_->setObjectName("BrokerText");
  text_->setReadOnly(true);
  text_->setContextMenuPolicy(Qt::CustomContextMenu);
  text_->move(0, 0);

  popUp_ = new QMenu(this);
  popUp_->setObjectName("mnuPopUp");
  popUp_->setTitle("PopUp");
  const auto item = [this](const char* name, const char* caption, void (BrokerWindow::*slotFn)()) {
    QAction* a = popUp_->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, slotFn);
    return a;
  };
  item("MnuClipboard", "&Save to Clipboard", &BrokerWindow::MnuClipboard_Click);
  item("mnuPrintRTF", "&Print Contents", &BrokerWindow::mnuPrintRTF_Click);
  item("MnuFont", "&Select Font", &BrokerWindow::MnuFont_Click);
  colour_ = popUp_->addAction("&Use Color");
  colour_->setObjectName("MnuColor");
  colour_->setCheckable(true);
  // A checkable item has toggled its mark by the time it reports the click.
  connect(colour_, &QAction::triggered, this, &BrokerWindow::saveColourOption);
  // For a scroll area the requested point is in viewport coordinates, so it is the viewport, not
  // text_, that maps it to the screen.
  connect(text_, &QTextEdit::customContextMenuRequested, this,
          [this](const QPoint& p) { popUp_->popup(text_->viewport()->mapToGlobal(p)); });
  Form_Load();
}

void BrokerWindow::Form_Load() {
  setWindowIcon(frameIcon());
  fontName_ = GetSetting("CHTProperties", kFontName, "Tahoma");
  if (fontName_.empty()) fontName_ = "Tahoma";
  const double size = GetSettingNumber("CHTProperties", kFontSize, 8);
  // Zero, negative and huge sizes fall back to 8: a saved 0 gives 8, 12.5 stays. setPointSizeF
  // needs a size above zero.
  fontSize_ = size > 0 && size < 1000 ? size : 8;
  text_->setFont(textFont());
  colour_->setChecked(readUseColour());
}

QFont BrokerWindow::textFont() const {
  QFont f(QString::fromStdString(fontName_));
  f.setPointSizeF(fontSize_);
  return f;
}

bool BrokerWindow::useColour() const { return colour_->isChecked(); }

// Rebuilds the control's document from box_ in the present font, so anything set only in the
// control is lost. The cursor goes back to the start so that a new text is shown from its top.
void BrokerWindow::render() {
  fillTextDocument(*text_->document(), box_.document(fontName_, fontSize_));
  text_->moveCursor(QTextCursor::Start);
}

void BrokerWindow::sys_OV_PlaceFormatBrokerWindowText(const std::string& text, const BrokerColours& colours) {
  text_->setUpdatesEnabled(false);
  // The hv:: is needed: inside the class the plain name finds this member, which hides the free
  // function that does the formatting. A failure in render() below is dropped so that updates are
  // switched on again.
  hv::sys_OV_PlaceFormatBrokerWindowText(box_, text, colours, useColour());
  try {
    render();
  } catch (...) {
  }
  text_->setUpdatesEnabled(true);
}

void BrokerWindow::ColorBrokerText(int32_t start, const std::string& text, const std::string& phrase,
                                   int32_t colour) {
  hv::ColorBrokerText(box_, start, text, phrase, colour);
  render();
}

void BrokerWindow::showCombinedSummary(const RichTextDocument& doc) {
  text_->setUpdatesEnabled(false);
  box_.setDocument(doc, fontSize_);
  // Colours go into box_ before render() copies it; added afterwards they would not show.
  if (useColour()) colourCombinedSummary(box_, combinedSummaryColours());
  render();
  text_->setUpdatesEnabled(true);
  setWindowTitle(kCombinedSummaryCaption);
  show();
  if (isVisible()) {
    raise();
    activateWindow();
    text_->setFocus();
  }
}

void BrokerWindow::MnuClipboard_Click() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  // The clipboard takes ownership of data, so it is not deleted here. The same rich text is
  // offered under two type names because programs differ in which one they look for, and the plain
  // text has its "\r\n" pairs turned into "\n".
  auto* data = new QMimeData;
  const QByteArray rtf = QByteArray::fromStdString(writeRichText(box_.document(fontName_, fontSize_)));
  data->setData("text/rtf", rtf);
  data->setData("application/rtf", rtf);
  QString plain = QString::fromStdString(box_.text());
  plain.replace("\r\n", "\n");
  data->setText(plain);
  clipboard->setMimeData(data);
}

void BrokerWindow::MnuFont_Click() {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, textFont(), this, "Font");
  // Cancelling keeps the font as it was; the same values are saved.
  if (ok) {
    fontName_ = chosen.family().toStdString();
    // pointSizeF() is -1 for a font whose size was set in pixels; the earlier size is then kept.
    if (chosen.pointSizeF() > 0) fontSize_ = chosen.pointSizeF();
  }
  text_->setFont(textFont());
  SaveSetting("CHTProperties", kFontName, fontName_);
  SaveSetting("CHTProperties", kFontSize, formatGeneralSingle(static_cast<float>(fontSize_)));
  settings().sync();
  render();
}

// Switches the option from code. setChecked() does not emit triggered, so the saving has to be
// called here; the menu item is connected to saveColourOption directly, since toggling again would
// undo the user's click.
void BrokerWindow::MnuColor_Click() {
  colour_->setChecked(!colour_->isChecked());
  saveColourOption();
}

void BrokerWindow::saveColourOption() {
  // The text on show keeps its colours until the next summary.
  SaveSetting("CHTProperties", kUseColour, colour_->isChecked() ? "True" : "False");
  settings().sync();
}

void BrokerWindow::mnuPrintRTF_Click() {
  const SideWindowsLink& link = sideWindowsLink();
  try {
    // The program's current printer: the printer or the "PDF file" that the
    // print set-up dialog last chose, in its orientation and colour option.
    auto* current = dynamic_cast<QtCurrentPrinter*>(&currentPrinter());
    // Raised inside the try, so a current printer of another kind is reported by the handler below
    // like any other print error.
    if (!current) hv::raise(err::PrinterError);
    QPrinter printer(QPrinter::HighResolution);
    const QString file = current->configure(printer, "Signal Summary");
    const std::string version = link.programVersion ? link.programVersion() : std::string();
    const QString title = QString::fromStdString("Halvane v." + version + " Trading Signal Summary");
    const RichTextPrintResult r = PrintRTFControl(printer, *text_->document(), kPrintMarginTwips, QString(), title, textFont());
    if (!r.ok && !file.isEmpty()) QFile::remove(file);  // no half-written PDF file
  } catch (...) {
    const int number = currentErrorNumber();
    // A cancelled print is the user's choice and ends without a report. Printer details are added
    // to the trace only for error numbers from PrinterError to PrinterInfo.
    if (number == err::Cancelled) return;
    std::string trace = traceWithDetail("Broker: mnuPrintRTF_Click: " + ErrorStepText());
    if (number >= err::PrinterError && number <= err::PrinterInfo) trace += printerReportLines();
    ReportUnexpectedError(trace, number);
  }
}

// The place is taken from the outer frame but the size from the inside, because QWidget::move()
// counts the frame and resize() does not. Saved and restored this way, the window does not drift
// or grow by its borders.
float BrokerWindow::leftTwips() const { return static_cast<float>(pixelsToTwips(frameGeometry().x())); }
float BrokerWindow::topTwips() const { return static_cast<float>(pixelsToTwips(frameGeometry().y())); }
float BrokerWindow::widthTwips() const { return static_cast<float>(pixelsToTwips(width())); }
float BrokerWindow::heightTwips() const { return static_cast<float>(pixelsToTwips(height())); }

// No layout manages the text box, so it is sized here by hand. Width and height are tested apart:
// a window that is wide but very low still widens its box.
void BrokerWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // A window too small for a useful box leaves the box as it was.
  QSize box = text_->size();
  if (pixelsToTwips(frameGeometry().width()) > 200) box.setWidth(width());
  if (pixelsToTwips(frameGeometry().height()) > 700) box.setHeight(height());
  text_->resize(box);
}

void BrokerWindow::closeEvent(QCloseEvent* e) {
  // Closed with its own close box: the toolbar's command saves the place
  // and clears the flag (it closes this window again, which does nothing).
  sideWindowClosedByUser(sideWindowsLink().brokerWindowShown, 6, "Broker: Form_Unload");
  e->accept();
}

// Without a saved place the window starts a quarter of the way into the frame: a frame at 1500
// twips, 12000 wide, gives x = 1500 + 3000 = 4500. With no frame the empty rectangle gives 0.
void Launch_InitBrokerWindow() {
  QWidget* frame = frameWindow();
  const QRect f = frame ? frame->frameGeometry() : QRect();
  float x = static_cast<float>(GetSettingNumber("MainProperties", "BrokerWindowXpos",
                                                pixelsToTwips(f.x()) + pixelsToTwips(f.width()) / 4.0));
  float y = static_cast<float>(GetSettingNumber("MainProperties", "BrokerWindowYpos",
                                                pixelsToTwips(f.y()) + pixelsToTwips(f.height()) / 4.0));
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  // Only the right and bottom limits of the primary screen are tested; a negative place is used as
  // it is.
  if (x >= pixelsToTwips(s.width())) x = 0;
  if (y >= pixelsToTwips(s.height())) y = 0;
  const double w = GetSettingNumber("MainProperties", "BrokerWindowWidth", 8000);
  const double h = GetSettingNumber("MainProperties", "BrokerWindowHeight", 3000);

  BrokerWindow& window = BrokerWindow::instance();
  // A window already loaded may be minimised or maximised; it is put back to normal first so that
  // the place and size below apply to it.
  window.setWindowState(Qt::WindowNoState);
  window.move(twipsToPixels(x), twipsToPixels(y));
  window.resize(std::max(1, twipsToPixels(w)), std::max(1, twipsToPixels(h)));
  window.show();
  // Gives the box the full height even when the window is too low for resizeEvent to have done so;
  // the width stays as resizeEvent left it.
  window.BrokerText()->resize(window.BrokerText()->width(), window.height());
  // Set last, so a failure above leaves the flag untouched.
  if (sideWindowsLink().setBrokerWindowShown) sideWindowsLink().setBrokerWindowShown(true);
}

void unloadBrokerWindow() {
  // Uses loaded(), since instance() would create a window just to close it. close() still passes
  // through closeEvent.
  if (BrokerWindow* w = BrokerWindow::loaded()) w->close();
}

}  // namespace hv
