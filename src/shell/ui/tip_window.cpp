/*
 * Shows tips in a modal dialog, one at a time, and stores whether tips are wanted at start-up. The
 * constructor does the loading: it builds the controls, reads the option, then fills the tip list
 * and shows the current tip. When the option is off it stops early and sets a flag, which
 * showTipOfDay must check before it runs the dialog.
 */
#include "shell/ui/tip_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/program_folder.h"
#include "platform/qt/frame_icon.h"
#include "shell/ui/named_widgets.h"

namespace hv {

namespace {
// A small light bulb beside the heading.
QPixmap bulbPicture() {
  QPixmap pm(40, 48);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(120, 90, 0), 1.5));
  p.setBrush(QColor(255, 214, 64));
  p.drawEllipse(QRectF(6, 2, 28, 28));
  p.setBrush(QColor(150, 150, 150));
  p.drawRect(QRectF(13, 30, 14, 10));
  p.drawLine(QPointF(13, 34), QPointF(27, 34));
  p.drawLine(QPointF(13, 37), QPointF(27, 37));
  return pm;
}
}  // namespace

TipWindow::TipWindow(QWidget* owner) : QDialog(owner) {
  setObjectName("frmTip");
  setWindowTitle("Tip of the Day");
  setWindowIcon(frameIcon());

  auto* picture = namedLabel(this, "Image1");
  picture->setPixmap(bulbPicture());
  auto* heading = namedLabel(this, "Label1", "Did you know...");
  QFont f = heading->font();
  f.setBold(true);
  // Relative to the label's own font, so a 10 point font gives a 13 point heading.
  f.setPointSizeF(f.pointSizeF() * 1.3);
  heading->setFont(f);
  text_ = namedLabel(this, "lblTipText");
  text_->setWordWrap(true);
  text_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  text_->setMinimumHeight(110);
  atStartup_ = new QCheckBox("&Show Tips at Startup", this);
  atStartup_->setObjectName("chkLoadTipsAtStartup");
  auto* next = namedButton(this, "cmdNextTip", "&Next Tip");
  auto* ok = namedButton(this, "cmdOK", "&OK");
  ok->setDefault(true);

  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::StyledPanel);
  // QLabel derives from QFrame, so this rule also colours the labels that the layout below moves
  // into the panel.
  panel->setStyleSheet("QFrame { background: #fffdf0; }");
  auto* panelLayout = new QGridLayout(panel);
  panelLayout->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
  panelLayout->addWidget(heading, 0, 1);
  panelLayout->addWidget(text_, 1, 1);
  panelLayout->setColumnStretch(1, 1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(next);
  buttons->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(panel, 1);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(atStartup_);
  resize(480, 220);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(next, &QPushButton::clicked, this, &TipWindow::NextTip);

  // The window's load.
  if (!showTipsAtStartup()) {
    closedAtLoad_ = true;
    return;
  }
  // Set before the connection below, so that showing the stored state does not write the setting
  // again.
  atStartup_->setChecked(true);
  // Stored at once, before the window closes.
  connect(atStartup_, &QCheckBox::toggled, this, [](bool on) { setShowTipsAtStartup(on); });
  bool loaded = false;
  try {
    loaded = tips_.LoadTips(programFile("HVTipOfDay.txt"));
  } catch (...) {
    // An unreadable file counts as a missing one.
  }
  if (loaded) DisplayCurrentTip();
  else text_->setText(QString::fromStdString(missingTipsText()));
}

void TipWindow::DisplayCurrentTip() {
  // Without a current tip the text stays as it is, so the message about missing tips survives a
  // click on Next Tip.
  if (auto tip = tips_.currentTip()) text_->setText(QString::fromStdString(*tip));
}

void TipWindow::NextTip() {
  tips_.NextTip();
  DisplayCurrentTip();
}

void showTipOfDay(QWidget* owner) {
  // The dialog lives on the stack: exec returns only when it is closed, and its tip list goes with
  // it.
  TipWindow tip(owner);
  if (tip.closedAtLoad()) return;
  tip.exec();
}

}  // namespace hv
