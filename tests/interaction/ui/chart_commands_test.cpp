// The chart's per-security settings and its export, from its menus.
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "base/paths.h"
#include "data/price_divisor.h"
#include "interaction/csv_export.h"
#include "interaction/ui/chart_interaction_fixture.h"
#include "interaction/ui/chart_menus.h"
#include "platform/input_box.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "signals/signal_engine.h"

namespace hv {
namespace {

class ChartCommandsTest : public ChartInteractionTest {
 protected:
  void SetUp() override {
    ChartInteractionTest::SetUp();
    oldEngine_ = installSignalEngine(Sys_OV_CalcTrades);
    oldMessages_ = installMessageHandler([this](const MessageRequest& r) {
      messages.push_back(r);
      return answers.empty() ? MsgResult::Ok : answers.front();
    });
    oldInput_ = installInputBoxHandler([this](const InputBoxRequest& r) {
      asked.push_back(r.title);
      return typed;
    });
    oldChooser_ = installExportFileChooser([this](QWidget*) {
      ++dialogs;
      // The pointer is the user's while the dialog is open.
      pointerDuringDialog = QApplication::overrideCursor() != nullptr;
      return chosen;
    });
  }
  void TearDown() override {
    installExportFileChooser(std::move(oldChooser_));
    installInputBoxHandler(std::move(oldInput_));
    installMessageHandler(std::move(oldMessages_));
    installSignalEngine(std::move(oldEngine_));
    ChartInteractionTest::TearDown();
  }
  static QAction* item(Chart* c, const char* name) { return chartInteraction(*c)->menuBar()->action(name); }

  std::vector<MessageRequest> messages;
  std::vector<MsgResult> answers;
  std::vector<std::string> asked;
  std::optional<std::string> typed;
  QString chosen;
  int dialogs = 0;
  bool pointerDuringDialog = false;

 private:
  SignalEngine oldEngine_;
  MessageHandler oldMessages_;
  InputBoxHandler oldInput_;
  ExportFileChooser oldChooser_;
};

TEST_F(ChartCommandsTest, SettingsCommandsActOnTheChartAndItsSecurity) {
  Chart* c = open(120, 60);
  ASSERT_NE(c, nullptr);
  ChartInteraction* in = chartInteraction(*c);
  // Reachable from the Edit menu and the pane pop-up alike.
  for (const char* name : {"MMnuSetTickSize", "mnuNonDecimal", "mnuSetLoadMultiplier"})
    EXPECT_TRUE(item(c, name)->isEnabled()) << name;
  for (QAction* a : in->chartMenu()->actions())
    if (a->objectName() == "MnuOVSetTickSize" || a->objectName() == "puNonDecimal") {
      EXPECT_TRUE(a->isEnabled());
    }

  // Tick size: stored for "ACME-ACME" in the chart's units, the price pane redrawn.
  const double divisor = CDbl(c->document().ppv[ppv::PriceDivisor]);
  typed = "0.5";
  item(c, "MMnuSetTickSize")->trigger();
  ASSERT_EQ(asked, std::vector<std::string>{"Change TickSize"});
  EXPECT_EQ(GetSetting("Ticksize", "ACME-ACME", "none"), std::to_string(static_cast<int>(0.5 * divisor)));
  EXPECT_EQ(c->document().TickSize, static_cast<int>(0.5 * divisor));
  EXPECT_TRUE(c->ChartBusy());
  ASSERT_TRUE(idle(c));

  // Non-decimal: the dialog's choice becomes the chart's price text.
  QTimer::singleShot(0, [] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName(), "frmNonDecimal");
    d->findChild<QRadioButton*>("Option1_3")->click();  // 1/8
    d->findChild<QPushButton*>("cmdOK")->click();
  });
  item(c, "mnuNonDecimal")->trigger();
  EXPECT_EQ(NonDecimalSetting("ACME"), "8");
  EXPECT_EQ(CDbl(c->document().ppv[ppv::NonDecimal]), 8);
  ASSERT_TRUE(idle(c));
  // Cancelled: nothing more is written.
  SaveSetting("NonDecimal", "ACME", "marker");
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->findChild<QPushButton*>("cmdCancel")->click(); });
  in->mnuNonDecimal_Click();
  EXPECT_EQ(GetSetting("NonDecimal", "ACME"), "marker");

  // Load multiplier: stored for the next load, the chart unchanged.
  const double divisorBefore = CDbl(c->document().ppv[ppv::PriceDivisor]);
  typed = "2";
  item(c, "mnuSetLoadMultiplier")->trigger();
  EXPECT_EQ(LoadMultiplierSetting("ACME", "ACME"), 2.0f);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Load Multipler Changed:");
  EXPECT_EQ(CDbl(c->document().ppv[ppv::PriceDivisor]), divisorBefore);
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(ChartCommandsTest, ExportWritesTheChartAndKeepsTheUsersFileOnRefusal) {
  Chart* c = open(120, 40);
  ASSERT_NE(c, nullptr);
  // Scrolled back, the signals computed anew only up to the bars shown (as
  // a new tick size leaves them).
  c->document().ppv[ppv::FirstVisibleBar] = int32_t{21};
  c->document().ppv[ppv::LastVisibleBar] = int32_t{60};
  c->document().Launch_NewZoomSelection();
  c->document().signalTable.recreate(120);
  c->document().Sys_OV_CalcTradesforNewZoom();
  ASSERT_FALSE(c->document().signalTable.rowComputed(120));
  QAction* exportItem = item(c, "mnuFileExport");
  ASSERT_TRUE(exportItem->isEnabled());

  // Cancelled: no file, no message.
  chosen.clear();
  exportItem->trigger();
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(messages.empty());

  // A name without an extension gets ".csv"; every bar has its line.
  chosen = QString::fromStdString(dir.path() + "acme");
  exportItem->trigger();
  EXPECT_FALSE(pointerDuringDialog);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  const std::string path = dir.path() + "acme.csv";
  const std::string text = readWholeFile(path);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 121);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), kExportHeader);
  EXPECT_TRUE(c->document().signalTable.rowComputed(120));
  EXPECT_EQ(c->document().lastVisibleBar(), 60);

  // The appended name exists: asked first; No keeps it as it was.
  replaceFileContents(path, "mine");
  answers = {MsgResult::No};
  exportItem->trigger();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Export Data");
  EXPECT_NE(messages[0].text.find("acme.csv already exists"), std::string::npos);
  EXPECT_EQ(readWholeFile(path), "mine");
  answers = {MsgResult::Yes};
  exportItem->trigger();
  EXPECT_EQ(readWholeFile(path), text);

  // A folder that cannot be written: the common report, nothing else.
  chosen = QString::fromStdString(dir.path() + "missing/acme.csv");
  exportItem->trigger();
  EXPECT_TRUE(reports.reported("Chart: mnuFileExport_Click", 75));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace hv
