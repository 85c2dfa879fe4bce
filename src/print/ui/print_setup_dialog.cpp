/*
 * Shows the print set-up as a modal dialog whose state is held by a model over the current
 * printer. The constructor builds the controls, loads the model, shows its state and only then
 * connects the signals. A choice of printer or orientation goes to the model first and the
 * controls are set again from it, so they show what the model holds rather than what was clicked.
 * Print and Cancel merely end the dialog, and runPrintSetup passes the result on.
 */
#include "print/ui/print_setup_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "base/twips.h"

namespace hv {

namespace {

// At 96 dpi, where a pixel is 15 twips, (120, 120, 2535, 315) becomes (8, 8, 169, 21).
QRect twips(int left, int top, int width, int height) {
  return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

// A small sheet of paper with a few lines of text on it.
QPixmap pagePicture(int width, int height) {
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  // The one-pixel outline reaches one pixel past the given size, so the minus 1 keeps the right
  // and bottom edges inside the pixmap.
  p.drawRect(0, 0, width - 1, height - 1);
  p.setPen(Qt::gray);
  // A height of 26 gives five lines, at y = 5, 9, 13, 17 and 21.
  for (int y = 5; y < height - 4; y += 4) p.drawLine(4, y, width - 5, y);
  return pixmap;
}

// The label stays hidden and only stores its pixmap for showPicture; parent owns and deletes it.
QLabel* hiddenPicture(QWidget* parent, const char* name, int width, int height) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setPixmap(pagePicture(width, height));
  label->hide();
  return label;
}

}  // namespace

PrintSetup::PrintSetup(CurrentPrinter& printer, QWidget* owner) : QDialog(owner), model_(printer) {
  setObjectName("PrintSetup");
  setWindowTitle("Printer Setup");
  // CustomizeWindowHint drops the default title bar buttons, so the close button has to be asked
  // for by name.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(twipsToPixels(2775), twipsToPixels(2265));

  combo_ = new QComboBox(this);
  combo_->setObjectName("Combo1");
  combo_->setGeometry(twips(120, 120, 2535, 315));

  auto* frame = new QGroupBox("Orientation: ", this);
  frame->setObjectName("Frame1");
  frame->setGeometry(twips(120, 540, 2535, 900));
  QFont bold = frame->font();
  bold.setBold(true);
  frame->setFont(bold);
  picture_ = new QLabel(frame);
  picture_->setObjectName("PrintO");
  picture_->setGeometry(twips(150, 300, 735, 495));
  picture_->setAlignment(Qt::AlignCenter);
  QFont plain = font();
  plain.setBold(false);  // set, so the frame's bold caption does not reach the options
  option1_ = new QRadioButton("Portrait", frame);
  option1_->setObjectName("Option1");
  option1_->setFont(plain);
  option1_->setGeometry(twips(1050, 270, 1400, 270));
  option2_ = new QRadioButton("Landscape", frame);
  option2_->setObjectName("Option2");
  option2_->setFont(plain);
  option2_->setGeometry(twips(1050, 570, 1400, 270));

  check_ = new QCheckBox("Print In Color", this);
  check_->setObjectName("Check1");
  check_->setGeometry(twips(120, 1500, 2535, 285));

  auto* print = new QPushButton("&Print", this);
  print->setObjectName("Print");
  print->setGeometry(twips(120, 1860, 1155, 345));
  print->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("Cancel");
  cancel->setGeometry(twips(1500, 1860, 1155, 345));

  landscape_ = hiddenPicture(this, "printL", 31, 26);
  portrait_ = hiddenPicture(this, "printP", 27, 33);

  // Form_Load has to come before showState, which reads the model. The signals connected below,
  // activated and clicked, follow user actions only, so setting the controls from code does not
  // call the model again.
  model_.Form_Load();
  showState();

  connect(combo_, &QComboBox::activated, this, [this](int index) {
    model_.Combo1_Click(index);
    showState();
  });
  connect(option1_, &QRadioButton::clicked, this, [this] {
    model_.Option1_Click();
    showState();
  });
  connect(option2_, &QRadioButton::clicked, this, [this] {
    model_.Option2_Click();
    showState();
  });
  // Nothing is shown again here: the box already has its new state.
  connect(check_, &QCheckBox::clicked, this, [this](bool on) { model_.Check1_Click(on ? 1 : 0); });
  connect(print, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PrintSetup::showState() {
  const PrintSetupModel::State& s = model_.state();
  const QSignalBlocker blockCombo(combo_);
  // The list is refilled only when its length differs from the model's.
  if (combo_->count() != static_cast<int>(s.devices.size())) {
    combo_->clear();
    for (const std::string& d : s.devices) combo_->addItem(QString::fromStdString(d));
  }
  combo_->setCurrentIndex(s.selected);
  (s.portrait ? option1_ : option2_)->setChecked(true);
  check_->setChecked(s.colour);
  showPicture();
}

// Goes by the radio button, not the model, so showState must set the buttons before calling this.
void PrintSetup::showPicture() {
  picture_->setPixmap((option1_->isChecked() ? portrait_ : landscape_)->pixmap());
}

// Closing by Escape or the title bar counts as a rejection, as Cancel does.
bool PrintSetup::run() { return exec() == QDialog::Accepted; }

QWidget* printSetupOwner(QWidget* owner) {
  if (owner && owner->isEnabled()) return owner;
  // A dialog over a disabled window would be disabled with it. The Open
  // dialog's batch print disables the frame: the set-up dialog goes over
  // the window in front (the Open dialog), or stands on its own.
  for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
    if (w && w->isEnabled() && w->isVisible()) return w;
  return nullptr;
}

bool runPrintSetup(CurrentPrinter& printer, QWidget* owner) {
  // Choices reached the model as they were made, so an answer of false does not take them back.
  PrintSetup dialog(printer, printSetupOwner(owner));
  return dialog.run();
}

}  // namespace hv
