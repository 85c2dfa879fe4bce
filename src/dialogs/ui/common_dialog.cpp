/*
 * Supplies the colour, font and picture choosers as replaceable functions, which callers reach
 * through commonDialogs(). Each chooser runs modally and turns a cancel into an empty optional.
 * The font chooser is a dialog built here: its edit fields hold the choice, choice() reads them
 * afresh, showSample() redraws the sample from that reading, and accept() checks the typed text
 * before the dialog may close.
 */
#include "dialogs/ui/common_dialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/text.h"
#include "base/variant.h"
#include "platform/message_box.h"
#include "platform/qt/ok_cancel_row.h"
#include "platform/qt/qt_surface.h"

namespace hv {

namespace {

std::optional<Colour> pickColour(QWidget* owner, std::optional<Colour> preset) {
  // With no preset the dialog starts on white. Qt reports a cancel as an invalid colour, which the
  // next line turns into no answer.
  const QColor chosen = QColorDialog::getColor(preset ? colourToQColor(*preset) : QColor(Qt::white), owner);
  if (!chosen.isValid()) return std::nullopt;
  return colourFromQColor(chosen);
}

std::optional<FontChoice> pickFont(QWidget* owner, const FontChoice& preset) {
  FontColourDialog dlg(owner, preset);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.choice();  // OK takes only a usable font
}

std::optional<std::string> pickPicture(QWidget* owner, const std::string& folder) {
  QFileDialog dlg(owner);
  dlg.setObjectName("CommonDialog1");
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setNameFilters(pictureFileFilters());
  dlg.setDirectory(QString::fromStdString(folder));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().front().toStdString();
}

}  // namespace

QStringList pictureFileFilters() {
  // Both letter cases: a desktop's own file dialog may tell them apart.
  return {"(*.bmp *.BMP)", "(*.gif *.GIF)"};
}

CommonDialogs standardCommonDialogs() { return {pickColour, pickFont, pickPicture}; }

CommonDialogs& commonDialogs() {
  // Built on the first call and shared from then on. The reference lets an assignment to one
  // member replace that dialog for later callers, the font dialog's own colour button included.
  static CommonDialogs dialogs = standardCommonDialogs();
  return dialogs;
}

FontColourDialog::FontColourDialog(QWidget* owner, const FontChoice& preset)
    : QDialog(owner), colour_(preset.colour) {
  setObjectName("FontColourDialog");
  setWindowTitle("Font");
  name_ = new QFontComboBox(this);
  name_->setObjectName("cboFontName");
  name_->setCurrentFont(QFont(QString::fromStdString(preset.name)));
  // Keep a name the font list does not hold as it was given.
  name_->setEditText(QString::fromStdString(preset.name));
  size_ = new QComboBox(this);
  size_->setObjectName("cboFontSize");
  size_->setEditable(true);
  for (int s : QFontDatabase::standardSizes()) size_->addItem(QString::number(s));
  // Set as text, so a preset size missing from the standard list is still shown and can be read
  // back by choice().
  size_->setEditText(QString::fromStdString(CStr(Variant(preset.size))));
  colourButton_ = new QPushButton("&Color...", this);
  colourButton_->setObjectName("cmdColor");
  // The button is a child of the dialog whether or not it joins the form, so without a colour it
  // has to be hidden or it would appear outside the layout.
  colourButton_->setVisible(colour_.has_value());
  sample_ = new QLabel("AaBbYyZz", this);
  sample_->setObjectName("lblSample");
  sample_->setMinimumSize(200, 60);
  sample_->setAlignment(Qt::AlignCenter);
  sample_->setFrameShape(QFrame::Panel);
  sample_->setFrameShadow(QFrame::Sunken);

  auto* form = new QFormLayout;
  form->addRow("&Font:", name_);
  form->addRow("&Size:", size_);
  if (colour_) form->addRow("Text colour:", colourButton_);
  const OkCancelRow buttons = makeOkCancelRow(this, "cmdOK", "cmdCancel");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(sample_);
  layout->addLayout(buttons.layout);

  // QDialog::accept is virtual, so this connection reaches the override below and its checks.
  connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Connected only now that the fields are filled and sample_ exists; an earlier connection would
  // run showSample() with no label to draw on.
  connect(name_, &QFontComboBox::currentTextChanged, this, &FontColourDialog::showSample);
  connect(size_, &QComboBox::currentTextChanged, this, &FontColourDialog::showSample);
  connect(colourButton_, &QPushButton::clicked, this, [this] {
    // The colour dialog's cancel leaves the colour as it was.
    if (const auto c = commonDialogs().colour(this, colour_)) colour_ = *c;
    showSample();
  });
  showSample();
}

void FontColourDialog::accept() {
  // Taking an unusable font would leave the samples as they were while the
  // user believes the choice was made: say what is wrong and stay open.
  const std::string size = trim(size_->currentText().toStdString());
  const Variant sizeValue(size);
  // IsNumeric has to come first, so that CDbl never sees text that is no number: "abc" stops
  // there, "0" fails the second test, and "10.5" passes all three.
  const bool sizeOk = IsNumeric(sizeValue) && CDbl(sizeValue) > 0 && CDbl(sizeValue) <= kLargestFontSize;
  if (!sizeOk) {
    showMessageBox("Font",
                   "The font size \"" + size + "\" cannot be used: enter a number of points above 0 and up to " +
                       CStr(Variant(kLargestFontSize)) + ".",
                   MsgButtons::Ok, MsgIcon::Warning);
    size_->setFocus();
    size_->lineEdit()->selectAll();
    return;
  }
  if (name_->currentText().trimmed().isEmpty()) {
    showMessageBox("Font", "The font name is empty: choose a font from the list.", MsgButtons::Ok, MsgIcon::Warning);
    name_->setFocus();
    return;
  }
  QDialog::accept();
}

FontChoice FontColourDialog::choice() const {
  FontChoice c;
  c.name = name_->currentText().trimmed().toStdString();
  c.size = static_cast<float>(Val(Variant(size_->currentText().toStdString())));
  c.colour = colour_;
  return c;
}

void FontColourDialog::showSample() {
  const FontChoice c = choice();
  QFont f(QString::fromStdString(c.name));
  // While the user is typing, the size may be empty (read as 0) or too large; the sample then
  // keeps the default point size, as Qt refuses sizes of 0 or less.
  if (c.size > 0 && c.size <= kLargestFontSize) f.setPointSizeF(c.size);
  sample_->setFont(f);
  if (colour_) sample_->setStyleSheet(QString("color: %1").arg(colourToQColor(*colour_).name()));
}

}  // namespace hv
