// The tick size, non-decimal and load multiplier commands on a chart
// document: what they ask, what they store, what they refuse.
#include "interaction/security_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "chart/tick_size.h"
#include "data/price_divisor.h"
#include "interaction_fixture.h"
#include "platform/input_box.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "signals/signal_engine.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

// Runs the commands with no dialog on screen: the installed input handler records each request and
// returns whatever `answer` holds, and the message handler records each message and replies Ok. A
// test sets `answer`, calls the command on `doc`, then checks `asked`, `messages`, the settings
// store and the document. Sys_OV_CalcTrades is installed as the signal engine, so an accepted tick
// size can be followed through to the signal table. Tick size and load multiplier are stored under
// "Acme-ACM", the non-decimal choice under "Acme" alone.
class SecuritySettingsTest : public test::InteractionFixture {
 protected:
  void SetUp() override {
    oldEngine_ = installSignalEngine(Sys_OV_CalcTrades);
    oldInput_ = installInputBoxHandler([this](const InputBoxRequest& r) {
      asked.push_back(r);
      return answer;
    });
    oldMessages_ = installMessageHandler([this](const MessageRequest& r) {
      messages.push_back(r);
      return MsgResult::Ok;
    });
    open(120, 1, 120);  // "Acme", "ACM", divisor 10000
  }
  void TearDown() override {
    // The handlers capture `this`, so they must be out of the global slots before the test object
    // is destroyed.
    installMessageHandler(std::move(oldMessages_));
    installInputBoxHandler(std::move(oldInput_));
    installSignalEngine(std::move(oldEngine_));
  }
  // The default "none" lets a test tell a missing entry from a stored one.
  std::string storedTick() { return GetSetting(kTickSizeSection, "Acme-ACM", "none"); }

  // No value stands for a cancelled input box. The answer is not used up by a call, so it serves
  // each later request until a test changes it.
  std::optional<std::string> answer;
  std::vector<InputBoxRequest> asked;
  std::vector<MessageRequest> messages;
  test::ScopedSettings settings;

 private:
  SignalEngine oldEngine_;
  InputBoxHandler oldInput_;
  MessageHandler oldMessages_;
};

// With divisor 100, the 5 units held are shown as 5 / 100 = 0.05, and the typed 0.25 is stored as
// 0.25 * 100 = 25.
TEST_F(SecuritySettingsTest, TickSizeIsAskedInPricesAndStoredInUnits) {
  doc.ppv[ppv::PriceDivisor] = int32_t{100};
  doc.TickSize = 5;
  answer = "0.25";
  EXPECT_TRUE(MnuOVSetTickSize(doc));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Change TickSize");
  EXPECT_EQ(asked[0].prompt,
            "The current tick size for this security is 0.05. Enter new ticksize (or enter 99 to automatically "
            "calculate ticksize based upon data loaded):");
  EXPECT_EQ(asked[0].defaultText, "0.05");
  EXPECT_EQ(storedTick(), "25");
  // The recalculation read it back and computed the signals anew.
  EXPECT_EQ(doc.TickSize, 25);
  EXPECT_EQ(doc.TickSizeReady, -1);
  EXPECT_TRUE(doc.signalTable.rowComputed(120));
  EXPECT_TRUE(messages.empty());
}

TEST_F(SecuritySettingsTest, TickSizeAnswersThatChangeNothing) {
  doc.ppv[ppv::PriceDivisor] = int32_t{100};
  doc.TickSize = 25;
  // Store and document are set once, before the loop, so a value wrongly written by one case would
  // also fail the cases after it.
  SaveSetting(kTickSizeSection, "Acme-ACM", "25");
  // The current value is compared in units: 0.251 rounds to the same 25.
  for (std::optional<std::string> a : std::vector<std::optional<std::string>>{
           std::nullopt, "", "abc", "0", "-0.5", "0.25", "0.251", " 0.25 points"}) {
    answer = a;
    EXPECT_FALSE(MnuOVSetTickSize(doc)) << a.value_or("(cancel)");
    EXPECT_EQ(storedTick(), "25");
    EXPECT_EQ(doc.TickSize, 25);
  }
  EXPECT_TRUE(messages.empty());
}

// The typed values here are positive numbers that differ from the current size, so the refusal
// comes with a message, unlike the silent ones for "0" or "abc".
TEST_F(SecuritySettingsTest, TickSizeThatGivesNoWholeUnitsIsRefused) {
  struct Case {
    int32_t divisor;
    const char* typed;
  } cases[] = {{100, "0.001"},          // rounds to 0 units
               {100, "30000000"},       // 3e9 units: beyond 32 bits
               {0, "0.25"}};            // no divisor: never divided by, never stored
  for (const Case& c : cases) {
    doc.ppv[ppv::PriceDivisor] = c.divisor;
    // Set anew for each case. 7 units is no result any of the typed values could give, so finding
    // it afterwards proves the size was left alone.
    doc.TickSize = 7;
    answer = c.typed;
    // Only the messages are cleared, so the count below is per case. `asked` keeps growing, and
    // its last entry after the loop belongs to the case with divisor 0.
    messages.clear();
    EXPECT_FALSE(MnuOVSetTickSize(doc)) << c.typed;
    EXPECT_EQ(doc.TickSize, 7) << c.typed;
    EXPECT_EQ(storedTick(), "none") << c.typed;
    ASSERT_EQ(messages.size(), 1u) << c.typed;
    EXPECT_EQ(messages[0].title, "Change TickSize");
    EXPECT_NE(messages[0].text.find("was not changed"), std::string::npos);
  }
  // Item 15 = 0: the prompt shows the size in units.
  EXPECT_NE(asked.back().prompt.find("is 7."), std::string::npos);
}

TEST_F(SecuritySettingsTest, TickSize99DerivesItFromTheBarsAgain) {
  int32_t derived = 0;
  // The expected size is worked out from the same bars by the function itself, so the test does
  // not depend on a fixed number.
  deriveTickSize(doc.series, derived);
  // None stored: no error, the derived size.
  doc.TickSize = 3;
  // 99 is taken as a command before any conversion to units; as a price it would be 99 * 10000 =
  // 990000 units.
  answer = "99";
  EXPECT_TRUE(MnuOVSetTickSize(doc));
  EXPECT_EQ(doc.TickSize, derived);
  // A stored one is removed.
  SaveSetting(kTickSizeSection, "Acme-ACM", "40");
  doc.TickSize = 40;
  // `answer` is still "99" from above.
  EXPECT_TRUE(MnuOVSetTickSize(doc));
  EXPECT_EQ(storedTick(), "none");
  EXPECT_EQ(doc.TickSize, derived);
  EXPECT_TRUE(messages.empty());
}

TEST_F(SecuritySettingsTest, NonDecimalChoiceIsStoredAndShownOnlyWhenItChanged) {
  doc.ppv[ppv::NonDecimal] = Variant("8");
  int shownWith = -1;
  // Closed without a change.
  EXPECT_FALSE(mnuNonDecimal(doc, [&] { shownWith = NonDecimalDenominator(); }));
  EXPECT_EQ(shownWith, 8);
  EXPECT_EQ(GetSetting(kNonDecimalSection, "Acme", "none"), "none");
  // A new choice.
  EXPECT_TRUE(mnuNonDecimal(doc, [] { NonDecimalDenominator() = 32; }));
  EXPECT_EQ(NonDecimalSetting("Acme"), "32");
  EXPECT_EQ(CDbl(doc.ppv[ppv::NonDecimal]), 32);
  // Going from 32 to 0 is a change like any other: "0" is written, and the entry is not deleted.
  EXPECT_TRUE(mnuNonDecimal(doc, [] { NonDecimalDenominator() = 0; }));
  EXPECT_EQ(NonDecimalSetting("Acme"), "0");
}

// Zero, a cancelled box and the current value end silently, but a negative number brings a
// warning. For the tick size a negative answer is silent too.
TEST_F(SecuritySettingsTest, LoadMultiplierRoundTripsAndTellsTheUser) {
  struct Case {
    const char* stored;  // nullptr: none
    std::optional<std::string> typed;
    const char* shown;   // the current value in the prompt
    const char* after;   // stored afterwards ("none": nothing)
    const char* title;   // of the message shown ("": none)
    // Whether the note about non-decimal data follows. In the table it does for 2.5 and 4, and
    // does not when the multiplier goes back to 1.
    bool longText;
  } cases[] = {
      {nullptr, "2.5", "1", "2.5", "Load Multipler Changed:", true},
      {"2.5", "1", "2.5", "1", "Load Multipler Changed:", false},
      {"2.5", "2.5", "2.5", "2.5", "", false},        // the current value
      {"2.5", "0", "2.5", "2.5", "", false},
      {"2.5", std::nullopt, "2.5", "2.5", "", false},  // cancelled
      {"2.5", "-3", "2.5", "2.5", "Warning:", false},
      // Not a number: shown as 1, so that a good value can be stored.
      {"lots", "4", "1", "4", "Load Multipler Changed:", true},
  };
  for (const Case& c : cases) {
    if (c.stored) {
      SaveSetting(kLoadMultiplierSection, "Acme-ACM", c.stored);
    } else {
      // Removes what an earlier case may have stored, so that "none" holds wherever the case
      // stands in the table.
      DeleteSetting(kLoadMultiplierSection, "Acme-ACM");
    }
    answer = c.typed;
    asked.clear();
    messages.clear();
    mnuSetLoadMultiplier(doc);
    // Names the failing case, for example "2.5 <- (cancel)".
    const std::string label = std::string(c.stored ? c.stored : "none") + " <- " + c.typed.value_or("(cancel)");
    ASSERT_EQ(asked.size(), 1u) << label;
    EXPECT_EQ(asked[0].title, "Change Load Multiplier");
    EXPECT_EQ(asked[0].prompt, std::string("The current load multiplier for this security is ") + c.shown +
                                   ". Open, High, Low and Close values are multiplied by " + c.shown +
                                   " when the file is loaded. Enter new multiplier:")
        << label;
    EXPECT_EQ(asked[0].defaultText, c.shown) << label;
    EXPECT_EQ(GetSetting(kLoadMultiplierSection, "Acme-ACM", "none"), c.after) << label;
    // An empty title means that no message may appear, so there is no text left to compare.
    if (*c.title == 0) {
      EXPECT_TRUE(messages.empty()) << label;
      continue;
    }
    ASSERT_EQ(messages.size(), 1u) << label;
    EXPECT_EQ(messages[0].title, c.title) << label;
    // The warning has a fixed text without the multiplier, so the comparison with the "changed"
    // text is skipped.
    if (std::string(c.title) == "Warning:") {
      EXPECT_EQ(messages[0].text, "Illegal value entered. Try again.");
      continue;
    }
    const std::string text = std::string("The load multiplier has been changed to ") + c.after +
                             ". You will need to reload this file for this change to be in effect.";
    EXPECT_EQ(messages[0].text,
              c.longText ? text + " Note that this multiplier will be ineffective if the data is in non-decimal format."
                         : text)
        << label;
  }
  // The chart itself is not changed.
  EXPECT_EQ(CDbl(doc.ppv[ppv::PriceDivisor]), 10000);
}

}  // namespace
}  // namespace hv
