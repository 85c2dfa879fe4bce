/*
 * Builds three small dialogs from named controls and lays each out in a vertical column. The
 * Fibonacci prompt stays open beside the charts, and one shared pointer lets its opener and other
 * callers reach the same window. The input dialog runs modally and passes its answer through the
 * global InputFormResult, which is filled in before the dialog shows and replaced only on Accept.
 * The closing window displays a text file from the program folder above a single Exit button.
 */
#include "shell/ui/small_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/program_folder.h"
#include "platform/qt/frame_icon.h"
#include "shell/globals.h"
#include "shell/point_entry.h"
#include "shell/ui/named_widgets.h"
#include "platform/qt/rich_text_view.h"

namespace hv {

namespace {
constexpr const char* kMakerPhone = "+1 (555) 010-4400";
}  // namespace

// ----------------------------------------------------------------- EnterPoints

namespace {
QPointer<EnterPointsWindow>& openEnterPoints() {
  // A QPointer turns null by itself when the window is deleted, so callers get nullptr and not a
  // dangling address. It is returned by reference so that showEnterPoints can store a new window
  // in it.
  static QPointer<EnterPointsWindow> w;
  return w;
}
}  // namespace

EnterPointsWindow::EnterPointsWindow(QWidget* owner) : QDialog(owner, Qt::Tool) {
  setObjectName("EnterPoints");
  setWindowTitle("Fibonacci Points");
  setModal(false);
  // Deletion on close is what clears the shared pointer, so a later showing starts with fresh
  // labels.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* msg = namedLabel(this, "lblmsg", "Click on your selected start and end points:");
  point1_ = namedLabel(this, "point1", "Point 1: ");
  point2_ = namedLabel(this, "point2", "Point 2:");
  auto* abort = namedButton(this, "cmdAbort", "&Abort");
  connect(abort, &QPushButton::clicked, this, &EnterPointsWindow::cmdAbort_Click);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(msg);
  layout->addWidget(point1_);
  layout->addWidget(point2_);
  layout->addWidget(abort, 0, Qt::AlignHCenter);
}

void EnterPointsWindow::setPoint1Text(const QString& t) { point1_->setText(t); }
void EnterPointsWindow::setPoint2Text(const QString& t) { point2_->setText(t); }

// Point entry is cancelled before the window goes. With delete-on-close, close() defers the
// deletion to the event loop, so this object still exists when the slot returns.
void EnterPointsWindow::cmdAbort_Click() {
  abortPointEntry();
  close();
}

EnterPointsWindow* showEnterPoints(QWidget* owner) {
  auto& w = openEnterPoints();
  // The owner counts only when a window is made; one that already exists keeps its first owner and
  // is just shown and raised.
  if (!w) w = new EnterPointsWindow(owner);
  w->show();
  w->raise();
  return w;
}

EnterPointsWindow* enterPointsWindow() { return openEnterPoints().data(); }

// ------------------------------------------------------------------- InputForm

InputFormDialog::InputFormDialog(QWidget* owner) : QDialog(owner) {
  setObjectName("InputForm");
  setWindowTitle("Input");
  auto* msg = namedLabel(this, "lblMessage", "Enter file type (up to three characters):");
  input_ = new QLineEdit(this);
  input_->setObjectName("InputBox");
  auto* enter = namedButton(this, "CmdEnter", "Accept");
  auto* cancel = namedButton(this, "cmdCancel", "Cancel");
  enter->setDefault(true);
  connect(enter, &QPushButton::clicked, this, &InputFormDialog::CmdEnter_Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(enter);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(msg);
  layout->addWidget(input_);
  layout->addLayout(buttons);
  // Set before the dialog shows, because reject() writes nothing: the Cancel button, Esc and the
  // title bar's close all leave this value, and no earlier answer survives.
  InputFormResult = "Cancel";
}

// Typing csv and accepting makes the result "csv"; accepting an empty box gives an empty string,
// not "Cancel".
void InputFormDialog::CmdEnter_Click() {
  InputFormResult = input_->text().toStdString();
  accept();
}

std::string showInputForm(QWidget* owner) {
  InputFormDialog dlg(owner);
  // Blocks until the dialog ends. The return code isn't needed, since the global already tells the
  // outcome.
  dlg.exec();
  return InputFormResult;
}

// --------------------------------------------------------------------- frmExit

ExitWindow::ExitWindow(QWidget* owner) : QDialog(owner) {
  setObjectName("frmExit");
  setWindowTitle("Exit");
  setWindowIcon(frameIcon());
  auto* heading = namedLabel(this, "LblExit", "What our students say about the Selbrook:");
  // font() gives a const reference, so a copy is changed and set back.
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  auto* text = new QTextEdit(this);
  text->setObjectName("text1");
  text->setReadOnly(true);
  // A missing or unreadable file leaves the box empty, silently.
  loadRichTextFile(*text, QString::fromStdString(programFile("HVExit.rtf")));
  auto* more = namedLabel(this, "Label1",
                     QString("For more information on the Kestrova Selbrook, please call ") + kMakerPhone);
  auto* exit = namedButton(this, "cmdExit", "&Exit");
  exit->setDefault(true);
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  // Stretch 1 gives the text box the spare height when the window grows.
  layout->addWidget(text, 1);
  layout->addWidget(more);
  layout->addWidget(exit, 0, Qt::AlignHCenter);
  resize(520, 400);
}

}  // namespace hv
