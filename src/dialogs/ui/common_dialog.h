// CommonDialog1: the colour, font and picture-file dialogs the property
// dialogs open. Each answers nothing when the user cancels, and the caller
// then ends its handling with nothing changed. The program's are Qt's colour
// and file dialogs and FontColourDialog; tests install scripted ones.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

#include "dialogs/property_items.h"
#include "platform/surface.h"

class QComboBox;
class QFontComboBox;
class QLabel;
class QPushButton;

namespace hv {

// A font as the samples hold it: name and point size, and the text colour
// when the dialog offers one.
struct FontChoice {
  std::string name;
  float size = 8;
  std::optional<Colour> colour;
};

struct CommonDialogs {
  // The colour dialog, showing preset when given.
  std::function<std::optional<Colour>(QWidget* owner, std::optional<Colour> preset)> colour;
  // The font dialog preset with the given font; with a preset colour it
  // offers the text colour too.
  std::function<std::optional<FontChoice>(QWidget* owner, const FontChoice& preset)> font;
  // The file dialog for a picture, starting in folder: bitmap files first,
  // GIF files second, matched in either letter case.
  std::function<std::optional<std::string>(QWidget* owner, const std::string& folder)> openPicture;
};

// The dialogs in use (the program's own until a test replaces them).
CommonDialogs& commonDialogs();
// The program's own.
CommonDialogs standardCommonDialogs();

// The filters of the picture dialog, in the order offered.
QStringList pictureFileFilters();

// The font dialog: a screen font's name and size and, when the caller gives
// a colour, the text colour ("Color..." opens the colour dialog). Object
// names: "FontColourDialog", "cboFontName", "cboFontSize", "cmdColor",
// "lblSample", "cmdOK", "cmdCancel". OK takes only a font that can be used:
// an empty name, or a size that is no number of points above 0 and up to
// 2160, is refused with a message and the dialog stays open.
class FontColourDialog : public QDialog {
  Q_OBJECT
 public:
  FontColourDialog(QWidget* owner, const FontChoice& preset);
  // The choice as it stands (the size typed or picked; 0 for none).
  FontChoice choice() const;

  void accept() override;

 private:
  void showSample();

  QFontComboBox* name_;
  QComboBox* size_;
  QPushButton* colourButton_;
  QLabel* sample_;
  std::optional<Colour> colour_;
};

}  // namespace hv
