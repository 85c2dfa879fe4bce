/*
 * Checks the Qt side of the platform layer: installed services, seeding of the program folder,
 * help links, error dialogs, event handling, yielding, message boxes and fonts. Many services sit
 * in global slots whose install functions hand back the former occupant; tests use this to inspect
 * what was installed and to put the old one back. Modal boxes are answered by a zero timer queued
 * before the call, which fires inside the box's own event loop. The tests need a running
 * QApplication, and the one on exceptions needs its notify to catch them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <new>
#include <vector>

#include "base/parallel_parts.h"
#include "platform/error_reporter.h"
#include "platform/qt/qt_error_reporter.h"
#include "platform/qt/qt_help.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_program_folder.h"
#include "platform/qt/qt_settings_store.h"
#include "platform/qt/qt_yield.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "platform/error_reporting.h"

namespace hv {
namespace {

// ASSERT_TRUE needs a void function and leaves just this helper, not the calling test. The file is
// flushed and closed when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A missing file and an empty one both give an empty array.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Platform, InstallPutsTheProgramsServicesInPlace) {
  QStandardPaths::setTestModeEnabled(true);  // the user's own folders stay untouched
  const QString oldOrganisation = QCoreApplication::organizationName();
  // Set before the folder is asked for, because Qt builds the path from the organisation name.
  QCoreApplication::setOrganizationName("Kestrova");
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // Removes what an earlier run left, so the tip file found below was seeded by this install.
  QDir(folder).removeRecursively();
  const std::string oldFolder = programFolder();

  installQtPlatform(*qApp);

  EXPECT_EQ(programFolder(), folder.toStdString() + "/");
  EXPECT_TRUE(QFile::exists(folder + "/HVTipOfDay.txt"));  // seeded from the shipped resources
  // Installing null takes the current store out and hands its ownership to the test.
  std::unique_ptr<SettingsStore> store = installSettingsStore(nullptr);
  auto* qtStore = dynamic_cast<QtSettingsStore*>(store.get());
  ASSERT_NE(qtStore, nullptr);
  EXPECT_TRUE(qtStore->fileName().endsWith("Kestrova/Halvane.ini")) << qtStore->fileName().toStdString();
  EXPECT_NE(dynamic_cast<QtErrorReporter*>(installErrorReporter(nullptr).get()), nullptr);
  // An empty function swaps out the current one; a non-empty result shows that one had been
  // installed.
  EXPECT_TRUE(static_cast<bool>(installYield({})));
  EXPECT_TRUE(static_cast<bool>(installMessageHandler({})));

  QFile::remove(qtStore->fileName());
  QDir(folder).removeRecursively();
  setProgramFolder(oldFolder);
  QCoreApplication::setOrganizationName(oldOrganisation);
  QStandardPaths::setTestModeEnabled(false);
}

TEST(ProgramFolder, SeedingAddsOnlyTheFilesTheFolderLacks) {
  QTemporaryDir tmp;
  const QString resources = tmp.filePath("resources");
  // Neither this folder nor its parents exist yet; seeding has to create them.
  const QString folder = tmp.filePath("data/Kestrova/Halvane");
  QDir().mkpath(resources);
  writeFile(resources + "/HVTipOfDay.txt", "shipped tips");
  writeFile(resources + "/HVExit.rtf", "shipped exit");
  QDir().mkpath(resources + "/sub");
  QDir().mkpath(resources + "/Samples");
  writeFile(resources + "/Samples/ACME.PRO", "bars");
  // {ProgramFolder} is replaced by the folder with a slash at its end, so the seeded copy names
  // the Samples folder in full.
  writeFile(resources + "/ASCIIDef.txt", "\"csv\",\"/\",\"{ProgramFolder}Samples\"");
  ASSERT_TRUE(seedProgramFolder(folder, resources));
  EXPECT_EQ(readFile(folder + "/HVTipOfDay.txt"), "shipped tips");
  EXPECT_EQ(readFile(folder + "/Samples/ACME.PRO"), "bars");
  EXPECT_EQ(readFile(folder + "/ASCIIDef.txt"), ("\"csv\",\"/\",\"" + folder + "/Samples\"").toUtf8());

  writeFile(folder + "/hvexit.RTF", "the user's own");  // another spelling of a shipped file
  QFile::remove(folder + "/HVExit.rtf");
  writeFile(folder + "/HVTipOfDay.txt", "edited tips");
  // The second run must change nothing the user has: the edited tips stay, and HVExit.rtf does not
  // return because hvexit.RTF counts as the same file.
  ASSERT_TRUE(seedProgramFolder(folder, resources));
  EXPECT_EQ(readFile(folder + "/HVTipOfDay.txt"), "edited tips");
  EXPECT_FALSE(QFile::exists(folder + "/HVExit.rtf"));
  EXPECT_FALSE(QFile::exists(folder + "/sub"));
}

// A help page's links reach the browser only for web pages, and the help
// window only for files of the program folder; nothing else is followed.
TEST(HelpLinks, OnlyWebPagesAndTheProgramFoldersFilesAreFollowed) {
  QTemporaryDir tmp;
  const QString folder = tmp.filePath("program");
  QDir().mkpath(folder + "/sub");
  writeFile(folder + "/hvhelp.html",
            "<html><head><title>Help</title></head><body><a name=\"12\">Contents</a></body></html>");
  writeFile(folder + "/sub/more.html", "<html><body>More</body></html>");
  writeFile(tmp.filePath("outside.html"), "<html><body>Outside</body></html>");
  // The link lies inside the program folder but leads out of it; its target decides, so it is
  // ignored.
  QFile::link(tmp.filePath("outside.html"), folder + "/link.html");
  const std::string root = (folder + "/").toStdString();
  const QString page = QUrl::fromLocalFile(folder + "/hvhelp.html").toString();

  // A web address needs a host, and its scheme may be in any letter case. A file must exist, be no
  // folder, name no other host, and still lie inside the program folder once .. and links are
  // resolved.
  const struct {
    QString link;
    HelpLinkTarget target;
  } cases[] = {
      {"https://example.com/manual", HelpLinkTarget::Browser},
      {"HTTP://example.com/", HelpLinkTarget::Browser},
      {"http:///nohost", HelpLinkTarget::Ignore},
      {page + "#12", HelpLinkTarget::HelpWindow},
      {QUrl::fromLocalFile(folder + "/sub/more.html").toString(), HelpLinkTarget::HelpWindow},
      {QUrl::fromLocalFile(folder + "/sub/../../outside.html").toString(), HelpLinkTarget::Ignore},
      {QUrl::fromLocalFile(folder + "/link.html").toString(), HelpLinkTarget::Ignore},
      {QUrl::fromLocalFile(folder + "/missing.html").toString(), HelpLinkTarget::Ignore},
      {QUrl::fromLocalFile(folder + "/sub").toString(), HelpLinkTarget::Ignore},
      {"file:///etc/passwd", HelpLinkTarget::Ignore},
      {"file://otherhost" + folder + "/hvhelp.html", HelpLinkTarget::Ignore},
      {"mailto:someone@example.com", HelpLinkTarget::Ignore},
      {"javascript:alert(1)", HelpLinkTarget::Ignore},
      {"ftp://example.com/file", HelpLinkTarget::Ignore},
      {"smb://server/share", HelpLinkTarget::Ignore},
  };
  for (const auto& c : cases) EXPECT_EQ(helpLinkTarget(QUrl(c.link), root), c.target) << c.link.toStdString();

  // The window follows a page link itself and hands a web link over.
  const std::string oldFolder = programFolder();
  setProgramFolder(root);
  std::vector<QString> opened;
  // Collects the web addresses handed over, so the test starts no browser.
  auto oldOpener = installHelpLinkOpener([&](const QUrl& url) { opened.push_back(url.toString()); });
  // The .hlp name is answered by hvhelp.html, the page written above.
  ASSERT_TRUE(showHelp("hvhelp.hlp", HelpCommand::Contents));
  QTextBrowser* w = helpWindow("hvhelp.hlp");
  ASSERT_NE(w, nullptr);
  // With this on, QTextBrowser would open outside links itself, past the check of helpLinkTarget.
  EXPECT_FALSE(w->openExternalLinks());
  emit w->anchorClicked(QUrl("smb://server/share"));
  // Resolved against the current page this names an existing file one level above the program
  // folder. The page shown must stay the same.
  emit w->anchorClicked(QUrl("../outside.html"));
  EXPECT_TRUE(w->toPlainText().contains("Contents"));
  emit w->anchorClicked(QUrl("https://example.com/manual"));
  EXPECT_EQ(opened, std::vector<QString>{"https://example.com/manual"});
  emit w->anchorClicked(QUrl("sub/more.html"));
  EXPECT_EQ(w->toPlainText().trimmed(), "More");
  showHelp("hvhelp.hlp", HelpCommand::Close);
  installHelpLinkOpener(std::move(oldOpener));
  setProgramFolder(oldFolder);
}

TEST(ErrorDialog, ShowsTheReportInTheInstalledWindowWithTheArrowPointer) {
  QtErrorReporter reporter;
  std::vector<QString> shown;
  auto old = installErrorDialog([&](const QString& title, const QString& text) {
    shown = {title, text};
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
  });
  // Qt keeps override cursors on a stack. The reporter has to push the arrow for the dialog and
  // pop it afterwards, so that this wait cursor shows again.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  reporter.showErrorDialog("Unexpected Error:", "line one\r\nChart: PutPPV");
  EXPECT_EQ(shown, (std::vector<QString>{"Unexpected Error:", "line one\r\nChart: PutPPV"}));
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);  // put back as it was
  QApplication::restoreOverrideCursor();

  // With no window installed a message box still shows the report.
  installErrorDialog({});
  // Queued first, because showErrorDialog does not return until the box is closed.
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains("Chart: PutPPV"));
    box->button(QMessageBox::Ok)->click();
  });
  reporter.showErrorDialog("Unexpected Error:", "line one\r\nChart: PutPPV");
  installErrorDialog(std::move(old));
}

TEST(ErrorDialog, RepeatedReportsOfAnOpenTraceAreDropped) {
  auto old = installErrorReporter(std::make_unique<QtErrorReporter>());
  int dialogs = 0;
  auto oldDialog = installErrorDialog([&](const QString&, const QString&) {
    ++dialogs;
    // A timer under the open dialog fails again with the same trace.
    ReportUnexpectedError("Chart: Timer1_Timer", 6);
  });
  ReportUnexpectedError("Chart: Timer1_Timer", 6);
  // The report made inside the dialog is dropped; if it were not, each dialog would open another.
  EXPECT_EQ(dialogs, 1);
  installErrorDialog(std::move(oldDialog));
  installErrorReporter(std::move(old));
}

// Runs a chosen action for a User event, so that an exception leaves an event handler.
class Throwing : public QObject {
 public:
  std::function<void()> fail;
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) fail();
    return QObject::event(e);
  }
};

TEST(Application, NotifyReportsWhatEscapesAnEventHandler) {
  auto r = std::make_unique<RecordingErrorReporter>();
  RecordingErrorReporter* rec = r.get();
  auto old = installErrorReporter(std::move(r));
  Throwing target;
  target.fail = [] { raise(err::SubscriptOutOfRange); };
  QEvent e1(QEvent::User);
  // sendEvent goes through the application's notify, which must catch the exception and report it
  // instead of letting it reach this call.
  QCoreApplication::sendEvent(&target, &e1);
  target.fail = [] { throw std::bad_alloc(); };
  QEvent e2(QEvent::User);
  QCoreApplication::sendEvent(&target, &e2);
  // One entry for the raised error and three for bad_alloc: the report as error 7, the
  // out-of-memory message, and the end.
  ASSERT_EQ(rec->entries.size(), 4u);
  EXPECT_NE(rec->entries[0].text.find("Halvane: notify\r\nError: 9  "), std::string::npos);
  EXPECT_NE(rec->entries[1].text.find("Halvane: notify\r\nError: 7  "), std::string::npos);
  EXPECT_EQ(rec->entries[3].kind, "end");
  installErrorReporter(std::move(old));
}

TEST(Yield, RunsPendingEventsAtMostOnceIn15Milliseconds) {
  // Lets the 15 ms since a yield in an earlier test run out, or the first call here might do
  // nothing.
  QThread::msleep(20);
  int ran = 0;
  // A queued call is posted to the event loop rather than run on the spot, so ran changes when
  // events are processed.
  QMetaObject::invokeMethod(qApp, [&] { ++ran; }, Qt::QueuedConnection);
  qtYieldToEvents();
  EXPECT_EQ(ran, 1);
  QMetaObject::invokeMethod(qApp, [&] { ++ran; }, Qt::QueuedConnection);
  qtYieldToEvents();  // too soon: nothing runs
  EXPECT_EQ(ran, 1);
  QThread::msleep(20);
  qtYieldToEvents();
  // The second call was held back, not lost.
  EXPECT_EQ(ran, 2);
}

TEST(Yield, PartsBesideTheCallerAreDoneBeforeTheEventsRunAndOnlyThen) {
  QThread::msleep(20);
  // Declared before beside, so the counters outlive the parts that write to them.
  std::vector<std::atomic<int>> runs(32);
  PartsBeside beside(32, [&](int k) {
    QThread::usleep(100);
    ++runs[static_cast<size_t>(k)];
  });
  // Waits for part 0 alone; others may still be running when the yield comes.
  beside.await(0);
  // Stays -1 if the queued call does not run, which the check for 0 would catch.
  int unfinished = -1;
  QMetaObject::invokeMethod(qApp, [&] {
    // Counts parts that have not run exactly once, so a part run twice is found as well as an
    // unfinished one.
    unfinished = static_cast<int>(std::count_if(runs.begin(), runs.end(), [](const std::atomic<int>& n) { return n.load() != 1; }));
  }, Qt::QueuedConnection);
  qtYieldToEvents();
  EXPECT_EQ(unfinished, 0);
  beside.finish();
}

TEST(MessageBoxes, QuestionsDefaultToNoAndUntitledBoxesShowTheProgram) {
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "Halvane");
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    // Yes is not the default button, so the answer must come from this click.
    box->button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(showQtMessageBox({"", "Delete the folder?", MsgButtons::YesNo, MsgIcon::Question}), MsgResult::Yes);
}

TEST(Fonts, WineFontsRegisterUnderTheirDocumentedNames) {
  if (!QFile::exists("/usr/share/wine/fonts/tahoma.ttf")) GTEST_SKIP() << "fonts-wine not installed";
  // The result is a count; one font is enough, since the others may be absent.
  EXPECT_GE(registerWineFonts(), 1);
  const QStringList families = QFontDatabase::families();
  EXPECT_TRUE(families.contains("Tahoma"));
  if (QFile::exists("/usr/share/wine/fonts/ms_sans_serif.ttf")) {
    EXPECT_TRUE(families.contains("MS Sans Serif"));
  }
}

}  // namespace
}  // namespace hv
