// The tip of the day, the About box and the small dialogs, and the files
// the program ships for them.
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include "base/paths.h"
#include "shell/point_entry.h"
#include "shell/tip_of_day.h"
#include "shell/ui/about_box.h"
#include "shell/ui/small_dialogs.h"
#include "shell/ui/tip_window.h"
#include "shell_fixture.h"

namespace hv {
namespace {

using WindowsTest = ShellTest;

QString labelText(QWidget* w, const char* name) {
  auto* l = w->findChild<QLabel*>(name);
  return l ? l->text() : QString("<no %1>").arg(name);
}

TEST_F(WindowsTest, TipsAdvanceWrapAndRemember) {
  replaceFileContents(file("HVTipOfDay.txt"), "First tip\r\nSecond tip\r\n\r\nFourth, after an empty one\r\n");
  struct Case {
    const char* stored;  // "CurrentTip" before the window opens; nullptr for none
    const char* shown;
    const char* storedAfter;
  };
  const Case cases[] = {
      {nullptr, "First tip", "1"},
      {"1", "Second tip", "2"},
      {"3", "Fourth, after an empty one", "4"},
      {"4", "First tip", "1"},   // wraps after the last
      {"99", "First tip", "1"},  // the file was shortened
      {"-7", "First tip", "1"},  // a number no tip has
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    if (c.stored) SaveSetting("Tips", "CurrentTip", c.stored);
    else DeleteSetting("Tips", "CurrentTip");
    TipWindow tip;
    EXPECT_FALSE(tip.closedAtLoad());
    EXPECT_EQ(labelText(&tip, "lblTipText").toStdString(), c.shown);
    EXPECT_EQ(GetSetting("Tips", "CurrentTip", ""), c.storedAfter);
  }
  // Next Tip moves on; the empty line is a tip of its own.
  SaveSetting("Tips", "CurrentTip", "1");
  TipWindow tip;
  tip.findChild<QPushButton*>("cmdNextTip")->click();
  EXPECT_EQ(labelText(&tip, "lblTipText"), "");
  EXPECT_EQ(GetSetting("Tips", "CurrentTip", ""), "3");
}

TEST_F(WindowsTest, ShowTipsAtStartupOnAndOff) {
  replaceFileContents(file("HVTipOfDay.txt"), "Only tip\r\n");
  {
    TipWindow tip;  // no setting: on
    auto* box = tip.findChild<QCheckBox*>("chkLoadTipsAtStartup");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    box->click();  // stored at once, before the window closes
    EXPECT_EQ(GetSetting("Tips", "Show Tips at Startup", ""), "0");
  }
  {
    TipWindow tip;
    EXPECT_TRUE(tip.closedAtLoad());
    EXPECT_EQ(GetSetting("Tips", "CurrentTip", "none"), "1") << "a closed window moves no tip on";
    showTipOfDay(nullptr);  // shows nothing, returns at once
  }
  setShowTipsAtStartup(true);
  TipWindow tip;
  EXPECT_FALSE(tip.closedAtLoad());
}

TEST_F(WindowsTest, MissingEmptyOrForeignTipsFiles) {
  {
    TipWindow tip;
    EXPECT_EQ(labelText(&tip, "lblTipText").toStdString(), missingTipsText());
    EXPECT_EQ(GetSetting("Tips", "CurrentTip", "none"), "none");
  }
  replaceFileContents(file("HVTipOfDay.txt"), "");
  {
    TipWindow tip;
    EXPECT_EQ(labelText(&tip, "lblTipText"), "");
    EXPECT_EQ(GetSetting("Tips", "CurrentTip", ""), "1");
  }
  // A file written in Windows-1252 with bare CR line ends.
  DeleteSetting("Tips", "CurrentTip");
  replaceFileContents(file("HVTipOfDay.txt"), "Caf\xE9 tip\rSecond");
  TipWindow tip;
  EXPECT_EQ(labelText(&tip, "lblTipText"), QString::fromUtf8("Caf\xC3\xA9 tip"));
}

TEST_F(WindowsTest, SmallDialogs) {
  // InputForm: what is typed, as typed; Cancel and an empty answer.
  struct Case {
    const char* typed;
    const char* button;
    const char* result;
  };
  const Case cases[] = {{" txt", "CmdEnter", " txt"}, {"", "CmdEnter", ""}, {"Cancel", "CmdEnter", "Cancel"},
                        {"csv", "cmdCancel", "Cancel"}};
  for (const auto& c : cases) {
    onNextModal([&](QWidget* w) {
      EXPECT_EQ(w->objectName(), "InputForm");
      EXPECT_TRUE(w->findChild<QLineEdit*>("InputBox")->text().isEmpty());
      w->findChild<QLineEdit*>("InputBox")->setText(c.typed);
      w->findChild<QPushButton*>(c.button)->click();
    });
    EXPECT_EQ(showInputForm(nullptr), c.result) << c.typed << " " << c.button;
  }

  // Confirmation closes itself after two seconds, or at once on a key.
  {
    ConfirmationDialog dlg;
    auto* timer = dlg.findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 2000);
    EXPECT_TRUE(timer->isActive());
    onNextModal([](QWidget* w) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
      QApplication::sendEvent(w, &key);
    });
    QTimer watchdog;
    watchdog.singleShot(1000, &dlg, [&] { ADD_FAILURE() << "a key did not close it"; dlg.reject(); });
    dlg.exec();
  }

  // EnterPoints: Abort gives up the set being entered.
  PointEntryStep = 1;
  FiboPoint1Pending = true;
  EnterPointsWindow* points = showEnterPoints(nullptr);
  ASSERT_EQ(enterPointsWindow(), points);
  EXPECT_FALSE(points->isModal());
  points->setPoint1Text("Point 1: 12.5");
  EXPECT_EQ(labelText(points, "point1"), "Point 1: 12.5");
  points->findChild<QPushButton*>("cmdAbort")->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(PointEntryStep, 0);
  EXPECT_FALSE(FiboPoint1Pending);
  EXPECT_FALSE(FiboPoint2Pending);
  EXPECT_EQ(enterPointsWindow(), nullptr);
}

TEST_F(WindowsTest, ClosingWindowShowsTheShippedTextOrNothing) {
  {
    ExitWindow w;  // no HVExit.rtf: an empty box, and it still closes
    EXPECT_EQ(labelText(&w, "LblExit"), "What our students say about the Selbrook:");
    EXPECT_TRUE(w.findChild<QTextEdit*>("text1")->toPlainText().isEmpty());
    onNextModal([](QWidget* d) { d->findChild<QPushButton*>("cmdExit")->click(); });
    EXPECT_EQ(w.exec(), QDialog::Accepted);
  }
  for (const char* damaged : {"{\\rtf1 {\\b cut sho", "not rich text at all"}) {
    replaceFileContents(file("HVExit.rtf"), damaged);
    ExitWindow w;
    EXPECT_EQ(w.findChild<QTextEdit*>("text1")->toPlainText().isEmpty(), damaged[0] != '{') << damaged;
  }
  // The file the program ships: the program's own words, a bold line among them.
  QFile::copy(QString(HALVANE_RESOURCE_DIR) + "/HVExit.rtf", dir.filePath("HVExit.rtf.shipped"));
  QFile::remove(dir.filePath("HVExit.rtf"));
  QFile::rename(dir.filePath("HVExit.rtf.shipped"), dir.filePath("HVExit.rtf"));
  ExitWindow w;
  auto* text = w.findChild<QTextEdit*>("text1");
  EXPECT_TRUE(text->toPlainText().startsWith("Thank you for using Halvane."));
  EXPECT_TRUE(text->toHtml().contains("font-weight:700"));
}

TEST_F(WindowsTest, ShippedTipsAreOneALine) {
  TipList tips;
  ASSERT_TRUE(tips.LoadTips(std::string(HALVANE_RESOURCE_DIR) + "/HVTipOfDay.txt"));
  EXPECT_GE(tips.tips().size(), 20u);
  for (const auto& t : tips.tips()) {
    EXPECT_FALSE(t.empty());
    EXPECT_EQ(t.find('\r'), std::string::npos);
  }
}

TEST_F(WindowsTest, AboutBoxAndSystemInformation) {
  AboutBox box;
  EXPECT_EQ(box.windowTitle(), "About Halvane 1.99");
  EXPECT_EQ(labelText(&box, "lblTitle"), "Halvane 1.99");
  EXPECT_EQ(labelText(&box, "lblVersion"), "Version 1.99.1");
  EXPECT_TRUE(labelText(&box, "lblCopyRight").contains("\r\n"));
  EXPECT_TRUE(labelText(&box, "lblDisclaimer").endsWith("."));

  // A configured program that is there starts, with its arguments kept
  // apart; one that is not there is unavailable.
  const std::string out = file("sysinfo.out");
  replaceFileContents(file("sysinfo.sh"), "#!/bin/sh\nprintf '%s|' \"$@\" > \"$1\"\n");
  QFile::setPermissions(dir.filePath("sysinfo.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  SaveSetting("SystemInfo", "Program", file("sysinfo.sh"));
  SaveSetting("SystemInfo", "Arguments", "\"" + out + "\" \"two words\" ;rm");
  box.findChild<QPushButton*>("cmdSysInfo")->click();
  for (int i = 0; i < 200 && !fileExists(out); ++i) QThread::msleep(10);
  ASSERT_TRUE(fileExists(out));
  QThread::msleep(50);
  EXPECT_EQ(readWholeFile(out), out + "|two words|;rm|");
  EXPECT_TRUE(messages.empty());

  SaveSetting("SystemInfo", "Program", file("no-such-program"));
  box.StartSysInfo();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "System Information Is Unavailable At This Time");
  EXPECT_EQ(messages[0].buttons, MsgButtons::Ok);
}

}  // namespace
}  // namespace hv
