#include "platform/qt/confirmation.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qt/frame_icon.h"

namespace hv {

ConfirmationDialog::ConfirmationDialog(QWidget* owner) : QDialog(owner) {
  setObjectName("Confirmation");
  setWindowTitle("Halvane");
  setWindowIcon(frameIcon());
  auto* panel = new QFrame(this);
  panel->setObjectName("Panel1");
  panel->setFrameShape(QFrame::StyledPanel);
  auto* text = new QLabel("Your selection has been successfully saved as the Default Setting.", panel);
  text->setObjectName("Label1");
  text->setWordWrap(true);
  auto* inner = new QVBoxLayout(panel);
  inner->addWidget(text);
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("BtnOK");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  timer_->setInterval(2000);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &QDialog::accept);
  timer_->start();  // the timer starts with the window
}

void ConfirmationDialog::keyPressEvent(QKeyEvent*) { accept(); }

void showConfirmation(QWidget* owner) {
  ConfirmationDialog dlg(owner);
  dlg.exec();
}

ConfirmationDialog* showConfirmationModeless(QWidget* owner) {
  auto* dlg = new ConfirmationDialog(owner);
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->setModal(false);
  dlg->show();
  return dlg;
}

}  // namespace hv
