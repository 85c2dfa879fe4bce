/*
 * Drives ReportUnexpectedError, guarded and GetExceptionName with reporters that note what they
 * are told instead of opening a dialog. The fixture installs a recording reporter and an in-memory
 * settings store before a test and puts the former ones back after it, so a test reads its outcome
 * from the recorded entries in the order they came. Some tests install a reporter of their own
 * over the fixture's. The call hands back the former owner, which those tests drop, and the
 * fixture's recorder is destroyed with it.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "platform/error_reporter.h"
#include "platform/settings_store.h"
#include "platform/error_reporting.h"

namespace hv {
namespace {

class ReporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = std::make_unique<RecordingErrorReporter>();
    // Taken before the move below, which leaves r null.
    rec_ = r.get();
    oldReporter_ = installErrorReporter(std::move(r));
    oldSettings_ = installSettingsStore(std::make_unique<MemorySettingsStore>());
  }
  void TearDown() override {
    // Also destroys whichever reporter the test left installed, since the returned owner is
    // dropped.
    installErrorReporter(std::move(oldReporter_));
    installSettingsStore(std::move(oldSettings_));
  }
  // Borrowed: the installed reporter owns the object. It dangles once a test installs another
  // reporter, so such tests keep a pointer of their own.
  RecordingErrorReporter* rec_ = nullptr;
  std::unique_ptr<ErrorReporter> oldReporter_;
  std::unique_ptr<SettingsStore> oldSettings_;
};

TEST_F(ReporterTest, ReportTextIsExact) {
  // The address at the end of the report is read from this setting.
  SaveSetting("MainProperties", "ErrorReportURL", "https://example.test/hvbugs.htm");
  ReportUnexpectedError("Chart: PutPPV", 13);
  ASSERT_EQ(rec_->entries.size(), 1u);
  EXPECT_EQ(rec_->entries[0].kind, "dialog");
  EXPECT_EQ(rec_->entries[0].title, "Unexpected Error:");
  EXPECT_EQ(rec_->entries[0].text,
            "An unexpected error has occurred in:\r\n"
            "\r\n"
            "Halvane 1.99  Ver 1.99.1\r\n"
            "Chart: PutPPV\r\n"
            "Error: 13  Type mismatch\r\n"
            "\r\n"
            "Please take note of the details and then contact us.\r\n"
            "If we can replicate the error, we can fix it. Please visit our Halvane error reporting form to "
            "report this error (https://example.test/hvbugs.htm)");
}

TEST_F(ReporterTest, EmptyTraceAndUnknownNumbersStillGiveTheFullReport) {
  ReportUnexpectedError("", 10000);
  ASSERT_EQ(rec_->entries.size(), 1u);
  const std::string& t = rec_->entries[0].text;
  // An empty trace still takes up its line: the break after the version is followed at once by the
  // trace's own break.
  EXPECT_NE(t.find("Ver 1.99.1\r\n\r\nError: 10000  Application-defined or object-defined error\r\n"), std::string::npos);
  // No address was stored in this test, yet the report still ends with one.
  EXPECT_NE(t.find("hvbugs.htm)"), std::string::npos);
}

TEST_F(ReporterTest, CancelledDialogsAreIgnored) {
  ReportUnexpectedError("PrintSetup: cmdOK_Click", err::Cancelled);
  EXPECT_TRUE(rec_->entries.empty());
}

TEST_F(ReporterTest, OutOfMemoryShowsTheReportThenItsMessageThenEndsTheProgram) {
  ReportUnexpectedError("Chart: InitChartData", err::OutOfMemory);
  // The order matters: the user must see both texts before the program ends. The recorder notes
  // the end as an entry and returns, which lets the test go on.
  ASSERT_EQ(rec_->entries.size(), 3u);
  EXPECT_EQ(rec_->entries[0].kind, "dialog");
  EXPECT_EQ(rec_->entries[1].kind, "message");
  EXPECT_EQ(rec_->entries[1].title, "Out Of Memory Error");
  EXPECT_EQ(rec_->entries[1].text,
            "An \"Out Of Memory Error\" has occurred. This has probably been caused by opening too many charts at "
            "the one time. Please restrict the number of open charts. This application is being shut down.");
  EXPECT_EQ(rec_->entries[2].kind, "end");
}

// A reporter whose dialog, while open, lets other reports come in (as the
// timers of a modal dialog's event loop do).
class NestingReporter : public RecordingErrorReporter {
 public:
  std::vector<std::pair<std::string, int>> whileOpen;
  void showErrorDialog(const std::string& title, const std::string& text) override {
    // Recorded before the nested reports, so entries stand in the order the dialogs opened.
    RecordingErrorReporter::showErrorDialog(title, text);
    // Moving the list out leaves whileOpen empty, so a dialog opened from the loop below finds
    // nothing pending. Otherwise each nested dialog would start the same list again.
    auto pending = std::move(whileOpen);
    for (auto& [trace, number] : pending) ReportUnexpectedError(trace, number);
  }
};

TEST_F(ReporterTest, RepeatsOfTheSameTraceAreDroppedWhileItsDialogIsOpen) {
  auto r = std::make_unique<NestingReporter>();
  NestingReporter* nest = r.get();
  installErrorReporter(std::move(r));
  nest->whileOpen = {{"Chart: Timer1_Timer", 6}, {"Chart: DrawDates", 9}, {"Chart: Timer1_Timer", 6}};
  ReportUnexpectedError("Chart: Timer1_Timer", 6);
  // The outer Timer1_Timer gives entry 0. Under it the first pending report is dropped, DrawDates
  // gives entry 1, and the last is dropped too because the outer dialog is still open.
  ASSERT_EQ(nest->entries.size(), 2u);
  EXPECT_NE(nest->entries[0].text.find("Chart: Timer1_Timer"), std::string::npos);
  EXPECT_NE(nest->entries[1].text.find("Chart: DrawDates"), std::string::npos);
  // Once closed, the same trace is reported again.
  ReportUnexpectedError("Chart: Timer1_Timer", 6);
  EXPECT_EQ(nest->entries.size(), 3u);
}

class ThrowingReporter : public ErrorReporter {
 public:
  void showErrorDialog(const std::string&, const std::string&) override { throw std::runtime_error("no display"); }
  void showMessage(const std::string&, const std::string&) override {}
  void endProgram() override {}
};

// The note that a trace is open has to be cleared even when the dialog throws. The second report
// uses the same trace on purpose: with the note left standing it would be dropped as a repeat and
// the count would be 0.
TEST_F(ReporterTest, AFailingDialogNeverEscapesAndDoesNotBlockLaterReports) {
  installErrorReporter(std::make_unique<ThrowingReporter>());
  EXPECT_NO_THROW(ReportUnexpectedError("Mainform: formLoad", 5));
  auto r = std::make_unique<RecordingErrorReporter>();
  RecordingErrorReporter* again = r.get();
  installErrorReporter(std::move(r));
  ReportUnexpectedError("Mainform: formLoad", 5);
  EXPECT_EQ(again->entries.size(), 1u);
}

// guarded returns true when the body runs through and false when it throws. A raised error keeps
// its number, another standard exception counts as 10000, and a cancel gives false without a
// report.
TEST_F(ReporterTest, GuardedReportsTheNumberAnExceptionCountsAs) {
  EXPECT_TRUE(guarded("A: ok", [] {}));
  EXPECT_FALSE(guarded("A: runtime", [] { raise(err::SubscriptOutOfRange); }));
  EXPECT_FALSE(guarded("A: other", [] { throw std::logic_error("x"); }));
  EXPECT_FALSE(guarded("A: cancel", [] { raise(err::Cancelled); }));
  // Four calls, two entries: the one that succeeded and the cancelled one leave none.
  ASSERT_EQ(rec_->entries.size(), 2u);
  EXPECT_NE(rec_->entries[0].text.find("A: runtime\r\nError: 9  Subscript out of range"), std::string::npos);
  EXPECT_NE(rec_->entries[1].text.find("A: other\r\nError: 10000  "), std::string::npos);
  // bad_alloc takes the out-of-memory path, so the last entry is the end of the program.
  EXPECT_FALSE(guarded("A: memory", [] { throw std::bad_alloc(); }));
  EXPECT_EQ(rec_->entries.back().kind, "end");
}

// Codes outside the table are shown as eight upper-case hex digits padded with zeros, so 5 becomes
// &H00000005. Zero counts as unknown too.
TEST(ExceptionNames, TableAndUnknownCodes) {
  struct Case {
    uint32_t code;
    const char* name;
  } cases[] = {
      {0xC0000005, "Access Violation"},      {0xC0000094, "Integer Divide By Zero"},
      {0xC00000FD, "Stack Overflow"},        {0x80000001, "Guard Page Violation"},
      {0xC000013A, "Control-C Exit"},        {0xC000008F, "Floating Point Inexact Result"},
      {0xE06D7363, "Unknown (&HE06D7363)"},  {5, "Unknown (&H00000005)"},
      {0x0000ABCD, "Unknown (&H0000ABCD)"},  {0, "Unknown (&H00000000)"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetExceptionName(c.code), c.name);
}

}  // namespace
}  // namespace hv
