/*
 * Types font names and sizes into the font and colour dialog, presses OK and checks whether the
 * choice is taken or refused. A refused entry is then corrected in the same dialog, which shows
 * that a refusal leaves it usable.
 */
#include "dialogs/ui/common_dialog.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "platform/message_box.h"

namespace hv {
namespace {

// OK takes a usable font only: anything else is refused with a message and
// the dialog stays open, so the user never believes a dropped choice taken.
TEST(FontColourDialog, OkRefusesAFontThatCannotBeUsedAndStaysOpen) {
  std::vector<std::string> messages;
  // Answers the message at once, so no window waits for a user, and keeps the text for the checks.
  MessageHandler old = installMessageHandler([&](const MessageRequest& m) {
    messages.push_back(m.title + ": " + m.text);
    return MsgResult::Ok;
  });
  struct Case {
    const char* name;
    const char* size;
    float taken;  // 0: refused
  };
  // The pairs mark the limits: 2160 is taken, even with spaces around it, and 2161 is refused.
  // "12abc" is refused outright and not read as 12, and a blank name counts as no name.
  const Case cases[] = {
      {"Arial", "abc", 0},   {"Arial", "0", 0},      {"Arial", "-3", 0},    {"Arial", "12abc", 0},
      {"Arial", "2161", 0},  {"Arial", "", 0},       {"", "10", 0},         {"  ", "10", 0},
      {"Arial", "10.5", 10.5f}, {"Arial", " 2160 ", 2160}, {"Arial", "0.5", 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.size);
    FontColourDialog dlg(nullptr, FontChoice{"Tahoma", 8, {}});
    dlg.show();
    dlg.findChild<QFontComboBox*>("cboFontName")->setEditText(c.name);
    dlg.findChild<QComboBox*>("cboFontSize")->setEditText(c.size);
    messages.clear();
    dlg.findChild<QPushButton*>("cmdOK")->click();
    if (c.taken == 0) {
      EXPECT_TRUE(dlg.isVisible());
      EXPECT_NE(dlg.result(), QDialog::Accepted);
      ASSERT_EQ(messages.size(), 1u);
      // rfind with position 0 tests only the start of the text.
      EXPECT_EQ(messages[0].rfind("Font: The font ", 0), 0u) << messages[0];
      // Put right, the same dialog takes it.
      dlg.findChild<QFontComboBox*>("cboFontName")->setEditText("Arial");
      dlg.findChild<QComboBox*>("cboFontSize")->setEditText("11");
      dlg.findChild<QPushButton*>("cmdOK")->click();
      EXPECT_EQ(dlg.result(), QDialog::Accepted);
      EXPECT_EQ(dlg.choice().size, 11);
    } else {
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(dlg.result(), QDialog::Accepted);
      EXPECT_EQ(dlg.choice().name, c.name);
      EXPECT_EQ(dlg.choice().size, c.taken);
    }
  }
  installMessageHandler(std::move(old));
}

}  // namespace
}  // namespace hv
