/*
 * Shows error reports in one modal dialog that is created on the first report and reused
 * afterwards. installZErrorDialog registers a function with the error reporter; each call fills
 * the dialog through setReport and runs it, returning when the user closes it.
 */
#include "shell/ui/z_error.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "platform/qt/qt_error_reporter.h"

namespace hv {

ZError::ZError(QWidget* parent) : QDialog(parent) {
  setObjectName("z_Error");
  setWindowTitle("Halvane");
  setModal(true);

  titleMsg_ = new QLabel("Warning: Unexpected Error", this);
  titleMsg_->setObjectName("TitleMsg");
  QFont bold = titleMsg_->font();
  bold.setBold(true);
  titleMsg_->setFont(bold);

  errMsg_ = new QPlainTextEdit(this);
  errMsg_->setObjectName("ErrMsg");
  // The text can still be selected and copied.
  errMsg_->setReadOnly(true);
  errMsg_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  errMsg_->setLineWrapMode(QPlainTextEdit::WidgetWidth);

  btn_ = new QPushButton("&Continue", this);
  btn_->setObjectName("Btn");
  btn_->setDefault(true);
  connect(btn_, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(titleMsg_);
  layout->addWidget(errMsg_, 1);
  layout->addWidget(btn_, 0, Qt::AlignHCenter);
  resize(480, 300);
}

void ZError::setReport(const QString& title, const QString& text) {
  titleMsg_->setText(title);
  // The report's lines end in CR LF; the text box shows plain line breaks.
  QString shown = text;
  shown.replace("\r\n", "\n");
  errMsg_->setPlainText(shown);
}

// Runs at each report, since exec shows the dialog anew. A wait pointer set on the dialog or on
// the window named "Main" would otherwise stay while the user is expected to click.
void ZError::showEvent(QShowEvent* event) {
  setCursor(Qt::ArrowCursor);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "Main") w->setCursor(Qt::ArrowCursor);
  QApplication::beep();
  QDialog::showEvent(event);
}

void installZErrorDialog() {
  struct Holder {
    // Becomes null by itself if the dialog is deleted elsewhere; the next report then creates a
    // new one, and the destructor does not delete it twice.
    QPointer<ZError> dialog;
    ~Holder() {
      // After the application is gone a widget can no longer be deleted; the
      // process is ending then anyway.
      if (QCoreApplication::instance() && dialog) delete dialog.data();
    }
  };
  // Shared, so that copies of the function below use the same dialog, which is deleted with the
  // last of them.
  auto holder = std::make_shared<Holder>();
  installErrorDialog([holder](const QString& title, const QString& text) {
    if (!holder->dialog) holder->dialog = new ZError;
    holder->dialog->setReport(title, text);
    holder->dialog->exec();
  });
}

}  // namespace hv
