// The Open dialog's batch print as the program runs it: real chart windows
// in a frame's MDI area, loaded from KR files, printed by the program's
// print commands to the "PDF file" device of a system without printers,
// the print set-up dialog answered by a timer, the PDFs read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "chart/chart_document.h"
#include "chart/ui/chart_command_hooks.h"
#include "chart/ui/chart_window.h"
#include "dateaxis/date_strip.h"
#include "frame/frame_painters.h"
#include "opendialog/open_loop.h"
#include "paint/pane_painter.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/qt/qt_printer.h"
#include "platform/qt/qt_yield.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "print/ui/chart_print_command.h"
#include "readers/fixture_writer.h"
#include "signals/signal_engine.h"
#include "support/fake_printer.h"
#include "support/pdf_render.h"
#include "support/program_painters.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

class Host : public OpenDialogHost {
 public:
  SecurityGrid g;
  SecurityGrid& grid() override { return g; }
  LoadOptions loadOptions() override { return {}; }
  std::string drivePath() override { return "/"; }
  std::string dirPath() override { return "/"; }
  void setControlsEnabled(bool) override {}
  void showAbortCaption(bool) override {}
  void setProgressToZero() override {}
  void closeDialog() override {}
};

// Answers the print set-up dialog whenever it shows, with Print or Cancel,
// as a user would: through its buttons, which do nothing while disabled.
class SetupAnswer {
 public:
  explicit SetupAnswer(bool print) : print_(print) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(10);
  }
  int shown = 0;
  bool enabled = true;  // every time it showed
  QWidget* owner = nullptr;

 private:
  void poll() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != "PrintSetup" || !w->isVisible() || w == answered_) continue;
      answered_ = w;
      ++shown;
      enabled = enabled && w->isEnabled();
      owner = w->parentWidget();
      w->findChild<QPushButton*>(print_ ? "Print" : "Cancel")->click();
      if (w->isVisible()) static_cast<QDialog*>(w)->reject();  // a disabled dialog would never close
    }
  }
  bool print_;
  QPointer<QWidget> answered_;
  QTimer timer_;
};

class BatchPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldFolder_ = programFolder();
    setProgramFolder(program.path());
    oldYield_ = installYield(qtYieldToEvents);
    oldPainters_ = testing::installProgramPainters();
    oldEngine_ = installSignalEngine(Sys_OV_CalcTrades);
    oldMessages_ = installMessageHandler([this](const MessageRequest& m) {
      messages.push_back(m.title + ": " + m.text);
      return MsgResult::Ok;
    });

    // The frame with its charts' area, disabled while the Open dialog is up;
    // the Open dialog in front of it.
    frame.setCentralWidget(area);
    frame.resize(1000, 700);
    frame.show();
    installChartWindowFactory([this] { return area; });
    oldActive_ = installActiveChartLookup([this]() -> std::shared_ptr<ChartApi> {
      QMdiSubWindow* sub = area->currentSubWindow();
      auto* link = sub ? dynamic_cast<ChartWindowLink*>(sub->widget()) : nullptr;
      return link ? link->chartApi() : nullptr;
    });
    oldHooks_ = chartCommandHooks();
    chartCommandHooks().print = [](Chart& c) { return printChart(c, {}); };
    chartCommandHooks().printWithSetup = [this](Chart& c) { return printChartWithSetup(c, &frame, {}); };
    oldPrinter_ = installCurrentPrinter(&pdf);
    ASSERT_EQ(pdf.DeviceName(), kPdfFileDevice);
    SaveSetting("Printer", "PDFFolder", out.path());

    const char* names[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
    for (int i = 0; i < 5; ++i) data.write(std::string(names[i]) + ".PRO", test::krDaily(400 + 10 * i, 9000));
    open.setChartCloseWait(std::chrono::milliseconds(5000));
  }
  void TearDown() override {
    for (QMdiSubWindow* sub : area->subWindowList()) delete sub;
    installCurrentPrinter(oldPrinter_);
    chartCommandHooks() = oldHooks_;
    installActiveChartLookup(std::move(oldActive_));
    installChartWindowFactory(nullptr);
    installMessageHandler(std::move(oldMessages_));
    installSignalEngine(std::move(oldEngine_));
    chartPainters() = oldPainters_;
    installYield(std::move(oldYield_));
    setProgramFolder(oldFolder_);
  }

  // Rows Alpha to Echo, highlighted where marks has an X.
  void rows(const std::string& marks) {
    std::vector<GridRow> rs;
    for (const char* n : {"Alpha", "Bravo", "Charlie", "Delta", "Echo"}) {
      GridRow r;
      r[gridcol::Security] = std::string(n) + " Corp";
      r[gridcol::Symbol] = n;
      r[gridcol::Format] = "KR";
      r[gridcol::FileName] = std::string(n) + ".PRO";
      r[gridcol::FilePath] = data.path();
      r[gridcol::S] = marks[rs.size()] == 'X' ? "-1" : "0";
      rs.push_back(r);
    }
    host.g.setRows(rs);
  }
  // The chart windows still open once closed ones have gone.
  QStringList openCharts() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList out;
    for (QMdiSubWindow* sub : area->subWindowList())
      if (auto* c = qobject_cast<Chart*>(sub->widget()); c && !c->isClosed()) out << c->windowTitle();
    return out;
  }
  QStringList pdfs() const { return QDir(QString::fromStdString(out.path())).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
  // Runs the batch with the frame disabled, as while the Open dialog is up.
  void printBatch() {
    frame.setEnabled(false);
    dialog.show();
    dialog.activateWindow();
    open.BtnExtra1_Click();
    frame.setEnabled(true);
  }

  test::ScopedSettings settings;
  test::ReportCapture reports;
  test::TempFolder program, data, out;
  QtCurrentPrinter pdf{[] { return QStringList{}; }};
  QMainWindow frame;
  QMdiArea* area = new QMdiArea;
  QWidget dialog;  // the Open dialog
  Host host;
  OpenController open{host, programLoadFlow()};
  std::vector<std::string> messages;

 private:
  std::string oldFolder_;
  std::function<void()> oldYield_;
  ChartPainters oldPainters_;
  SignalEngine oldEngine_;
  MessageHandler oldMessages_;
  ActiveChartFn oldActive_;
  ChartCommandHooks oldHooks_;
  CurrentPrinter* oldPrinter_ = nullptr;
};

TEST_F(BatchPrintTest, EveryHighlightedSecurityPrintsToItsOwnPdfAndItsChartCloses) {
  rows("X....");
  open.BtnOpen_Click();  // a chart open before the batch
  const QStringList before = openCharts();
  ASSERT_EQ(before.size(), 1);
  ASSERT_TRUE(pdfs().isEmpty());

  rows(".XX.X");
  SetupAnswer answer(true);
  printBatch();

  EXPECT_EQ(messages.back(), "Printing Complete: The 3 selected securites have been printed.");
  EXPECT_TRUE(reports.dialogs().empty());
  // The set-up dialog once, for the first chart, usable though the frame is
  // disabled: over the Open dialog, not behind it with the frame.
  EXPECT_EQ(answer.shown, 1);
  EXPECT_TRUE(answer.enabled);
  EXPECT_EQ(answer.owner, &dialog);
  EXPECT_EQ(openCharts(), before);

  const QStringList files = pdfs();
  ASSERT_EQ(files.size(), 3) << files.join(", ").toStdString();
  const char* printedNames[] = {"Bravo Corp", "Charlie Corp", "Echo Corp"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(printedNames[i]);
    EXPECT_TRUE(files[i].startsWith(QString(printedNames[i]) + " 20")) << files[i].toStdString();
    const QString file = QDir(QString::fromStdString(out.path())).filePath(files[i]);
    EXPECT_TRUE(test::pdfText(file).contains(QString(printedNames[i]) + ":"));
    const QImage page = test::pdfPage(file, 30);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height());  // landscape, as set up
  }
}

TEST_F(BatchPrintTest, CancelInTheSetUpDialogEndsTheBatchWithNothingPrinted) {
  rows("XXX..");
  SetupAnswer answer(false);
  printBatch();
  EXPECT_EQ(answer.shown, 1);
  EXPECT_TRUE(answer.enabled);
  EXPECT_EQ(messages.back(), "Print Warning: No securites were printed.");
  EXPECT_TRUE(pdfs().isEmpty());
  EXPECT_TRUE(openCharts().isEmpty());
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(BatchPrintTest, APrinterThatFailsEveryPageShowsOneErrorForTheBatch) {
  struct Case {
    const char* what;
    std::function<void(test::FakePrinter&)> fault;
  };
  const Case cases[] = {
      // the printer itself (out of paper, say)
      {"printer error", [](test::FakePrinter& p) { p.failLine = 1; }},
      // the page itself, the same for every chart
      {"page error", [](test::FakePrinter& p) {
         p.failLine = 1;
         p.failNumber = err::Overflow;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::FakePrinter printer;
    c.fault(printer);
    messages.clear();
    const size_t reportsBefore = reports.dialogs().size();
    rows("XXXX.");
    SetupAnswer answer(true);
    printBatch();
    EXPECT_EQ(reports.dialogs().size(), reportsBefore + 1);
    EXPECT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(messages, (std::vector<std::string>{"Print Warning: No securites were printed."}));
    EXPECT_TRUE(openCharts().isEmpty());
  }
  // A folder for the PDF files that cannot be made: one error as well.
  test::TempFolder blocked;
  blocked.write("file", "x");
  SaveSetting("Printer", "PDFFolder", blocked.path() + "file/sub");
  messages.clear();
  const size_t reportsBefore = reports.dialogs().size();
  rows("XXXX.");
  SetupAnswer answer(true);
  printBatch();
  EXPECT_EQ(reports.dialogs().size(), reportsBefore + 1);
  EXPECT_EQ(messages, (std::vector<std::string>{"Print Warning: No securites were printed."}));
  EXPECT_TRUE(openCharts().isEmpty());
}

}  // namespace
}  // namespace hv
