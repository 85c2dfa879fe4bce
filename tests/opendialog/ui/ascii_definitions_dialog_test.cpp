/*
 * Drives the dialog that defines ASCII file formats through its own widgets and compares the files
 * it leaves behind. The fixture makes a temporary folder the program folder, fills it with
 * definitions, a recent list and favorites, and answers message boxes from a field. Edits and
 * deletions stay inside the dialog until it is closed with saving; then the definition file is
 * written and the list files are renumbered to match. Cancelling leaves the files alone. The last
 * test opens the dialog from the load window and checks the folder it starts in.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "base/paths.h"
#include "opendialog/ascii_list_fixture.h"
#include "opendialog/ui/ascii_definitions_dialog.h"
#include "opendialog/ui/load_window.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "readers/fixture_writer.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

using test::definitionLine;
using test::listLine;
using test::listText;

// Gives each test its own program and data folders and records the messages shown. The program
// folder and the message handler are global, so SetUp keeps the old ones and TearDown puts them
// back.
class ASCIIDefinitionsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldFolder_ = programFolder();
    setProgramFolder(program.path());
    std::filesystem::create_directories(program.path() + "Samples");
    // Cuts the separator at the end of the path, because the dialog reports its folder without
    // one.
    dataFolder = data.path().substr(0, data.path().size() - 1);
    data.write("ibm.txt", "Date,Open,High,Low,Close\r\n20240102,1,2,0.5,1.5\r\n");
    program.write("ASCIIDef.txt", definitions);
    program.write("RL.txt", recent);
    program.write("Favor.txt", "0,\"Favorites\"\r\n");
    program.write("Favor0.txt", favorites);
    // The handler holds a pointer to this fixture and must be removed before the fixture goes
    // away. It returns the current value of answer, so a test can change its reply between two
    // clicks.
    oldHandler_ = installMessageHandler([this](const MessageRequest& m) {
      messages.push_back(m);
      return answer;
    });
  }
  void TearDown() override {
    installMessageHandler(std::move(oldHandler_));
    setProgramFolder(oldFolder_);
  }
  std::string fileText(const std::string& name) const { return readWholeFile(program.path() + name); }

  std::unique_ptr<ASCIIDefinitionsDialog> open(std::vector<std::string> typed = {}) {
    auto w = std::make_unique<ASCIIDefinitionsDialog>(
        nullptr,
        [this, typed](QWidget*) mutable {
          asked++;
          return typed.empty() ? std::string("Cancel") : typed[static_cast<size_t>(asked - 1)];
        },
        data.path());
    w->Form_Load();
    return w;
  }
  template <typename W>
  W* child(QWidget& w, const char* name) {
    W* c = w.findChild<W*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  void click(QWidget& w, const char* button) { child<QPushButton>(w, button)->click(); }
  // The column boxes share one object name and are told apart by position. The index starts at 0,
  // so column 7 of the file is index 6.
  QComboBox* column(QWidget& w, int i) { return w.findChildren<QComboBox*>("ComboOrder").at(i); }

  test::TempFolder program;
  test::TempFolder data;
  std::string dataFolder;
  test::ScopedSettings settings;
  test::ReportCapture reports;
  std::vector<MessageRequest> messages;
  MsgResult answer = MsgResult::Yes;
  int asked = 0;
  // Uses data.path(), so it has to be declared after data: members are initialized in the order of
  // their declaration. "txt" is definition 0 and "csv" definition 1.
  const std::string definitions = definitionLine("txt", data.path()) + definitionLine("csv", "/b", "2");
  // The last field of an ASCII entry is the number of its definition: A0 uses "txt", A1 uses
  // "csv". The KR entry also has a 0 there, which must not be taken for a definition.
  const std::string recent = listText({listLine("A0", "ASCII", "0"), listLine("A1", "ASCII", "1"),
                                       listLine("IBM", "KR", "0")});
  const std::string favorites = listText({listLine("B1", "ASCII", "1"), listLine("B0", "ASCII", "0")});

 private:
  std::string oldFolder_;
  MessageHandler oldHandler_;
};

TEST_F(ASCIIDefinitionsDialogTest, ShowsTheSavedDefinitionWithItsSample) {
  auto w = open();
  EXPECT_EQ(w->windowTitle(), "Define ASCII File Formats");
  auto* type = child<QComboBox>(*w, "ComboType");
  ASSERT_EQ(type->count(), 2);
  EXPECT_EQ(type->currentText(), "txt");
  EXPECT_EQ(w->dirPath(), dataFolder);
  EXPECT_EQ(column(*w, 0)->currentText(), "Date");
  EXPECT_EQ(column(*w, 5)->currentText(), "Volume");
  EXPECT_EQ(column(*w, 6)->currentText(), "Skip");
  EXPECT_EQ(child<QComboBox>(*w, "ComboDateFormat")->currentText(), "yyyymmdd");
  EXPECT_EQ(child<QComboBox>(*w, "ComboTimeFormat")->currentText(), "hhmm");
  EXPECT_FALSE(child<QCheckBox>(*w, "chkInclude")->isChecked());
  EXPECT_EQ(w->sampleCaption().toStdString(), "Sample File [ibm.txt] Contents from " + dataFolder);
  // All of a long caption shows: it wraps within the frame, at a folder's
  // separators too.
  w->show();
  auto* caption = child<QLabel>(*w, "Frame3Caption");
  EXPECT_TRUE(caption->isVisible());
  EXPECT_LE(caption->geometry().right(), child<QGroupBox>(*w, "Frame3")->contentsRect().right());
  // heightForWidth is the height the wrapped text needs at the present width; a smaller label
  // would cut off lines.
  EXPECT_GE(caption->height(), caption->heightForWidth(caption->width()));
  // The file's CRLF line ends come back as single newlines from the text box.
  EXPECT_EQ(child<QTextEdit>(*w, "RichTextBox1")->toPlainText().toStdString(),
            "Date,Open,High,Low,Close\n20240102,1,2,0.5,1.5\n");

  // The start row spins up without a limit and never below 1.
  auto* row = child<QLabel>(*w, "lblStartRow");
  EXPECT_EQ(row->text(), "1");
  child<QToolButton>(*w, "UpDown1Down")->click();
  EXPECT_EQ(row->text(), "1");
  child<QToolButton>(*w, "UpDown1Up")->click();
  EXPECT_EQ(row->text(), "2");

  // The other definition: its folder is gone, so the lists stay and the
  // sample says there is no file of its extension there.
  type->setCurrentIndex(1);
  EXPECT_EQ(row->text(), "2");
  EXPECT_EQ(w->dirPath(), dataFolder);
  EXPECT_EQ(w->sampleCaption().toStdString(), "Sample File Contents from " + dataFolder);
  EXPECT_TRUE(child<QTextEdit>(*w, "RichTextBox1")->toPlainText().isEmpty());
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(ASCIIDefinitionsDialogTest, AddEditDeleteAndSaveRoundTripWithTheListFiles) {
  // The answers to the two prompts below. "a_b" is refused, while ".PRN" is accepted and becomes
  // "prn", without its dot and in lower case.
  auto w = open({"a_b", ".PRN"});
  // Read from the dialog because the drive depends on the machine; the expected line for "prn"
  // needs it.
  const std::string drive = child<QComboBox>(*w, "Drive1")->currentText().toStdString();
  // An illegal extension adds nothing.
  click(*w, "cmdAdd");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Input Error");
  auto* type = child<QComboBox>(*w, "ComboType");
  EXPECT_EQ(type->count(), 2);

  // The new definition takes the settings shown (those of "txt") ...
  click(*w, "cmdAdd");
  EXPECT_EQ(type->count(), 3);
  EXPECT_EQ(type->currentText(), "prn");
  // ... edited: the close moves to column 7, space delimited.
  column(*w, 4)->setCurrentIndex(0);
  column(*w, 6)->setCurrentIndex(6);
  child<QComboBox>(*w, "ComboDelimiter")->setCurrentIndex(1);

  // Edit "csv", whose folder is gone: it keeps its own folder, not the one
  // the folder list stayed on. Then delete "txt" (definition 0).
  type->setCurrentIndex(1);
  child<QComboBox>(*w, "ComboTimeFormat")->setCurrentIndex(0);
  // Going to another definition must keep the time format just set for "csv"; the saved file shows
  // that it did. Index 0 is "txt" again, the one to delete.
  type->setCurrentIndex(0);
  click(*w, "cmdDelete");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].title, "Delete Implication Warning");
  EXPECT_EQ(type->count(), 2);
  EXPECT_EQ(type->currentText(), "csv");
  EXPECT_EQ(fileText("RL.txt"), recent);  // nothing changes before Save/Close

  click(*w, "cmdClose");
  EXPECT_EQ(w->result(), QDialog::Accepted);
  const std::string csv = definitionLine("csv", "/b", "2");
  std::string prn = definitionLine("prn", dataFolder, "1", drive);
  // Close was in column 5 and volume in column 6, written as 6, 7, 0, 0. With the close moved to
  // column 7 the four fields become 0, 7, 6, 0.
  prn.replace(prn.find("\"6\",\"7\",\"0\",\"0\""), 15, "\"0\",\"7\",\"6\",\"0\"");  // columns 5 to 8
  // The four fields are searched together to find the right place, since a lone "0" occurs
  // elsewhere in the line; only the first of them is replaced.
  prn.replace(prn.find("\"0\",\"1\",\"0\",\"3\""), 3, "\"1\"");                  // delimiter
  std::string csvEdited = csv;
  // The last field is three characters with its quotes, followed by two for the line end, hence
  // five back from the end.
  csvEdited.replace(csvEdited.size() - 5, 3, "\"0\"");  // time format
  EXPECT_EQ(fileText("ASCIIDef.txt"), csvEdited + prn);
  EXPECT_EQ(GetSetting("File", "ComboType.ListIndex"), "0");
  // With definition 0 gone, A0 is dropped and A1 goes from definition 1 to 0. IBM keeps its line,
  // because it isn't an ASCII entry. The favorites follow the same rule: B0 goes and B1 becomes 0.
  EXPECT_EQ(fileText("RL.txt"), listText({listLine("A1", "ASCII", "0"), listLine("IBM", "KR", "0")}));
  EXPECT_EQ(fileText("Favor0.txt"), listText({listLine("B1", "ASCII", "0")}));
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(ASCIIDefinitionsDialogTest, CancelAfterDeleteLeavesEveryFileAsItWas) {
  // Fills the shared table beforehand, so that the size of 0 at the end shows that cancelling
  // emptied it.
  asciiTypeTable().definitions.assign(2, ASCIIType{});
  auto w = open();
  // Answering No to the warning must keep both definitions; the two deletions after it are
  // confirmed.
  answer = MsgResult::No;
  click(*w, "cmdDelete");
  EXPECT_EQ(child<QComboBox>(*w, "ComboType")->count(), 2);
  answer = MsgResult::Yes;
  click(*w, "cmdDelete");
  click(*w, "cmdDelete");
  EXPECT_EQ(child<QComboBox>(*w, "ComboType")->count(), 0);
  // Nothing left: the defaults show, and Delete has nothing to delete.
  EXPECT_EQ(column(*w, 0)->currentText(), "Skip");
  EXPECT_TRUE(child<QCheckBox>(*w, "chkAsOne")->isChecked());
  click(*w, "cmdDelete");
  // Looks at the last message, since the warnings of the earlier deletions are recorded too.
  EXPECT_EQ(messages.back().title, "Delete Error");
  EXPECT_EQ(messages.back().text, "No item to delete.");

  click(*w, "cmdCancel");
  EXPECT_EQ(w->result(), QDialog::Rejected);
  EXPECT_EQ(fileText("ASCIIDef.txt"), definitions);
  EXPECT_EQ(fileText("RL.txt"), recent);
  EXPECT_EQ(fileText("Favor0.txt"), favorites);
  EXPECT_EQ(asciiTypeTable().size(), 0);  // the Open dialog reads the file again
}

TEST_F(ASCIIDefinitionsDialogTest, SaveRefusesADefinitionWithoutADate) {
  auto w = open();
  // Turns the only Date column into Skip. Saving must then stop with a message, without accepting
  // the dialog or touching the definition file.
  column(*w, 0)->setCurrentIndex(0);
  click(*w, "cmdClose");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "ASCII Format Error:");
  EXPECT_NE(messages[0].text.find("does not include a Date"), std::string::npos);
  EXPECT_NE(w->result(), QDialog::Accepted);
  EXPECT_EQ(fileText("ASCIIDef.txt"), definitions);
}

TEST_F(ASCIIDefinitionsDialogTest, TheOpenDialogsButtonShowsItFromTheListedFolder) {
  installASCIIDefinitionEditor([](QWidget* owner) { showASCIIDefinitionsDialog(owner, {}); });
  // The load window takes its folder from these settings, so they must be saved before Form_Load.
  SaveSetting("File", "DirPath", data.path());
  SaveSetting("File", "DrivePath", data.path());
  LoadWindow open;
  open.Form_Load();
  auto* button = child<QPushButton>(open, "cmdDefineASCII");
  // A click on a disabled button does nothing in Qt, so the test stops here if the editor can't be
  // opened.
  ASSERT_TRUE(button->isEnabled());
  std::string seenFolder;
  // Has to be queued before the click, which doesn't return while the modal dialog is open. The
  // timer fires inside the dialog's event loop, notes the folder and cancels, and that lets the
  // click return.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<ASCIIDefinitionsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seenFolder = dialog->dirPath();
    dialog->findChild<QPushButton*>("cmdCancel")->click();
  });
  button->click();
  EXPECT_EQ(seenFolder, dataFolder);
  // The Open dialog loaded itself again: the definitions are back.
  EXPECT_EQ(asciiTypeTable().size(), 2);
  // The installed editor is global and would otherwise stay in place for later tests.
  installASCIIDefinitionEditor({});
}

}  // namespace
}  // namespace hv
