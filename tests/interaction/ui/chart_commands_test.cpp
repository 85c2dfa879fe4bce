// The chart's per-security settings, from its menus.
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "base/paths.h"
#include "data/price_divisor.h"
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
  }
  void TearDown() override {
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

 private:
  SignalEngine oldEngine_;
  MessageHandler oldMessages_;
  InputBoxHandler oldInput_;
};

TEST_F(ChartCommandsTest, SettingsCommandsActOnTheChartAndItsSecurity) {
  Chart* c = open(120, 60);
  ASSERT_NE(c, nullptr);
  ChartInteraction* in = chartInteraction(*c);
  // Reachable from the Edit menu and the pane pop-up alike.
  for (const char* name : {"MMnuSetTickSize", "mnuNonDecimal", "mnuSetLoadMultiplier"})
    EXPECT_TRUE(item(c, name)->isEnabled()) << name;
  for (QAction* a : in->chartMenu()->actions())
    if (a->objectName() == "MnuOVSetTickSize" || a->objectName() == "puNonDecimal") EXPECT_TRUE(a->isEnabled());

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

}  // namespace
}  // namespace hv
