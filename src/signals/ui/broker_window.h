// BrokerWindow ("Kestrova Signal Summary"): the one window that shows the
// order summary of the bar under the pointer, formatted (heading, bullets,
// grey remarks, bold figures, colours by kind of order), with a pop-up menu
// to copy it as rich and plain text, print it, choose its font and switch
// the colours. Modeless, owned by the frame. Font and colour option live in
// "CHTProperties", its place in "MainProperties".
#pragma once

#include <QWidget>

#include <string>

#include "signals/broker_format.h"

class QAction;
class QMenu;
class QTextEdit;

namespace hv {

class BrokerWindow : public QWidget {
  Q_OBJECT

 public:
  // The window, loaded (not shown) when it is not; the frame is its owner.
  static BrokerWindow& instance();
  // The window when it is loaded, else nullptr.
  static BrokerWindow* loaded();

  // Replaces the text and formats it with the four order colours.
  void sys_OV_PlaceFormatBrokerWindowText(const std::string& text, const BrokerColours& colours);
  // Colours every occurrence of phrase, searching text (the present text)
  // from position start (from 1).
  void ColorBrokerText(int32_t start, const std::string& text, const std::string& phrase, int32_t colour);

  // The text box's contents as rich text, in the box's font.
  RichTextDocument document() const { return box_.document(fontName_, fontSize_); }
  // The combined summary: loads doc into the box (colouring it for the
  // combined text when the colour option is on), puts the selection at the
  // start, captions the window "Combined Kestrova Signal Summary", shows it
  // and gives it the focus.
  void showCombinedSummary(const RichTextDocument& doc);

  void MnuClipboard_Click();
  void MnuFont_Click();
  void mnuPrintRTF_Click();
  void MnuColor_Click();
  bool useColour() const;

  QTextEdit* BrokerText() const { return text_; }
  QMenu* popUpMenu() const { return popUp_; }
  const BrokerTextBox& textBox() const { return box_; }
  std::string plainText() const { return box_.text(); }
  QFont textFont() const;

  // Left, top, width and height in twips (the window's place on screen and
  // the size of its inside).
  float leftTwips() const;
  float topTwips() const;
  float widthTwips() const;
  float heightTwips() const;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  explicit BrokerWindow(QWidget* owner);
  void Form_Load();
  void render();
  void saveColourOption();

  QTextEdit* text_ = nullptr;
  QMenu* popUp_ = nullptr;
  QAction* colour_ = nullptr;
  BrokerTextBox box_;
  std::string fontName_ = "Tahoma";
  double fontSize_ = 8;
};

// The chart's Launch_InitBrokerWindow: places the window from its settings
// (an edge at or beyond the screen's width or height goes to 0), shows it
// owned by the frame and sets the broker window's flag. Failures go to the
// caller.
void Launch_InitBrokerWindow();

// Closes the window without the toolbar command (the flag already clear).
void unloadBrokerWindow();

}  // namespace hv
