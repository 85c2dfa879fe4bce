#include "signals/broker_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/paths.h"
#include "platform/settings_store.h"
#include "readers/fixture_writer.h"
#include "signals/combined_summary.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

constexpr int32_t kLongEntry = 0x00FF00, kLongExit = 0x0000FF, kShortEntry = 0xFF0000, kShortExit = 0x00FFFF;
const BrokerColours kColours{kLongEntry, kLongExit, kShortEntry, kShortExit};

// A summary as the order summary writes it: heading, bar line, order lines
// (a fraction price with whole part 0, a decimal price below 1, two units,
// "5 or more"), the end's blank and two line breaks.
const std::string kGolden =
    "Acme (NYSE) - ACM\r\n"
    "Produced: Friday, January 5, 2024\r\n\r\n"
    "05-Jan-2024 o:10.5 h:12 L:10 c:11 [+0.5] v:1200\r\n\r\n"
    "Place a buy stop to buy 2 units if price rises to .75 or higher. (F+ AO+)\r\n"
    "Long Five Consecutive Bars Exit Strategy: Close all long positions if price falls to 0^04 or lower. "
    "(There have been 5 or more consecutive Green bars.)\r\n"
    "(No Short orders.)\r\n"
    " Short Five Consecutive Bars Exit Strategy:  Close all short positions if price rises to 101.25 or higher. "
    "(There have been 5 or more consecutive Red bars.) \r\n\r\n";

// The maximal runs of characters (line ends excluded) for which pred holds,
// from box position `from` on.
std::vector<std::string> runs(const BrokerTextBox& box, int32_t from, const std::function<bool(int32_t)>& pred) {
  std::vector<std::string> out;
  std::string cur;
  const std::string text = box.text();  // ASCII here: positions are bytes
  for (int32_t i = from; i <= box.length(); ++i) {
    const bool in = i < box.length() && text[static_cast<size_t>(i)] != '\r' && text[static_cast<size_t>(i)] != '\n' &&
                    pred(i);
    if (in) {
      cur += text[static_cast<size_t>(i)];
    } else if (!cur.empty()) {
      out.push_back(cur);
      cur.clear();
    }
  }
  return out;
}

int32_t orderSectionStart(const BrokerTextBox& box) {
  return static_cast<int32_t>(box.text().find("Place a buy"));
}

TEST(BrokerFormat, GoldenSummaryWithColours) {
  BrokerTextBox box;
  sys_OV_PlaceFormatBrokerWindowText(box, kGolden, kColours, true);
  ASSERT_EQ(box.text(), kGolden);
  const int32_t s = orderSectionStart(box);

  // Bold: the security line, then only figures from a digit 1-9 or "[" on;
  // the bar line's change stays plain.
  EXPECT_EQ(runs(box, 0, [&](int32_t i) { return i < s && box.charFormat(i).bold; }),
            std::vector<std::string>{"Acme (NYSE) - ACM"});
  EXPECT_EQ(runs(box, s, [&](int32_t i) { return box.charFormat(i).bold; }),
            (std::vector<std::string>{"2", "75", "4", "5", "101.25", "5"}));
  EXPECT_TRUE(box.charFormat(0).larger);
  EXPECT_FALSE(box.charFormat(s).larger);

  // Grey: every bracketed remark with its brackets, the heading's included;
  // the no-orders words take the entry colour inside grey brackets.
  EXPECT_EQ(runs(box, 0, [&](int32_t i) { return box.charFormat(i).colour == kBrokerGrey; }),
            (std::vector<std::string>{"(NYSE)", "(F+ AO+)", "(There have been 5 or more consecutive Green bars.)", "(",
                                      ")", "(There have been 5 or more consecutive Red bars.)"}));
  EXPECT_EQ(runs(box, 0, [&](int32_t i) { return box.charFormat(i).colour == kLongEntry; }),
            std::vector<std::string>{"Place a buy stop to buy"});
  EXPECT_EQ(runs(box, 0, [&](int32_t i) { return box.charFormat(i).colour == kLongExit; }),
            std::vector<std::string>{"Long Five Consecutive Bars Exit Strategy"});
  EXPECT_EQ(runs(box, 0, [&](int32_t i) { return box.charFormat(i).colour == kShortEntry; }),
            std::vector<std::string>{"No Short orders."});
  EXPECT_EQ(runs(box, 0, [&](int32_t i) { return box.charFormat(i).colour == kShortExit; }),
            std::vector<std::string>{" Short Five Consecutive Bars Exit Strategy"});

  // Paragraphs: the heading's four lines centred; a bullet on each order
  // line; the blank lines and the end without.
  std::vector<bool> centred, bullet;
  for (size_t k = 0; k < box.paragraphCount(); ++k) {
    centred.push_back(box.paragraphFormat(k).centred);
    bullet.push_back(box.paragraphFormat(k).bulletIndent == kBrokerBulletIndent);
  }
  EXPECT_EQ(centred, (std::vector<bool>{true, true, true, true, false, false, false, false, false, false, false}));
  EXPECT_EQ(bullet, (std::vector<bool>{false, false, false, false, false, true, true, true, true, false, false}));

  // The rich text the window shows: one paragraph per line, in the box's
  // font, the heading one point larger.
  const RichTextDocument doc = box.document("Tahoma", 8);
  ASSERT_EQ(doc.paragraphs.size(), box.paragraphCount() - 1);  // the empty end is no line
  EXPECT_EQ(doc.paragraphs[0].runs.at(0).fontSize, 9.0);
  EXPECT_TRUE(doc.paragraphs[5].runs.at(0).bold == false && doc.paragraphs[5].bulletIndent == kBrokerBulletIndent);
}

TEST(BrokerFormat, ColoursOffKeepsBulletsAndBoldInBlack) {
  BrokerTextBox box;
  sys_OV_PlaceFormatBrokerWindowText(box, kGolden, kColours, false);
  EXPECT_TRUE(runs(box, 0, [&](int32_t i) { return box.charFormat(i).colour != 0; }).empty());
  EXPECT_EQ(runs(box, orderSectionStart(box), [&](int32_t i) { return box.charFormat(i).bold; }).size(), 6u);
  EXPECT_EQ(box.paragraphFormat(5).bulletIndent, kBrokerBulletIndent);
  EXPECT_TRUE(box.paragraphFormat(0).centred);
}

TEST(BrokerFormat, HeadingCases) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<bool> bullets;  // per paragraph
  };
  const Case cases[] = {
      // No order lines (signals not computed): the heading alone; the first
      // order line's bullet falls on the empty end.
      {"no orders", "Acme\r\nProduced: Friday, January 5, 2024\r\n\r\n05-Jan-2024 o:1 h:2 L:1 c:2 v:5 \r\n\r\n",
       {false, false, false, false, false, true}},
      // A security line ending in ")" puts a bullet on the production line.
      {"bracket name", "Acme (B)\r\nProduced: Friday, January 5, 2024\r\n\r\nbar\r\n\r\n(No Long orders.) \r\n\r\n",
       {false, true, false, false, false, true, false, false}},
  };
  for (const Case& c : cases) {
    BrokerTextBox box;
    sys_OV_PlaceFormatBrokerWindowText(box, c.text, kColours, true);
    std::vector<bool> bullets;
    for (size_t k = 0; k < box.paragraphCount(); ++k) bullets.push_back(box.paragraphFormat(k).bulletIndent > 0);
    EXPECT_EQ(bullets, c.bullets) << c.name;
    for (size_t k = 0; k < 4; ++k) EXPECT_TRUE(box.paragraphFormat(k).centred) << c.name << " paragraph " << k;
  }
}

TEST(BrokerFormat, TextWithoutHeadingStopsQuietlyWithTheTextInPlace) {
  BrokerTextBox box;
  sys_OV_PlaceFormatBrokerWindowText(box, "no line breaks (at all) 12", kColours, true);
  EXPECT_EQ(box.text(), "no line breaks (at all) 12");
  EXPECT_FALSE(box.charFormat(0).bold);
}

TEST(BrokerFormat, ColouringAPhrase) {
  const std::string text = "ab xx ab xab";
  BrokerTextBox box;
  box.setText(text);
  ColorBrokerText(box, 1, text, "ab", 7);
  // The last occurrence starts below the length and is coloured; one that
  // starts at the last position would not be.
  EXPECT_EQ(runs(box, 0, [&](int32_t i) { return box.charFormat(i).colour == 7; }),
            (std::vector<std::string>{"ab", "ab", "ab"}));
  BrokerTextBox other;
  other.setText(text);
  ColorBrokerText(other, 1, text, "b", 9);  // the final "b" sits at the last position
  EXPECT_EQ(runs(other, 0, [&](int32_t i) { return other.charFormat(i).colour == 9; }),
            (std::vector<std::string>{"b", "b"}));
  ColorBrokerText(other, 1, text, "", 5);                  // an empty phrase ends at once
  ColorBrokerText(other, static_cast<int32_t>(text.size()), text, "ab", 5);  // start at the end: nothing
  EXPECT_TRUE(runs(other, 0, [&](int32_t i) { return other.charFormat(i).colour == 5; }).empty());
}

TEST(BrokerFormat, PositionsCountCharactersNotBytes) {
  const std::string text = "Caf\xC3\xA9 SA\r\nProduced: x\r\n\r\nbar\r\n\r\nPlace a buy stop to buy 1 unit (F+) \r\n\r\n";
  BrokerTextBox box;
  sys_OV_PlaceFormatBrokerWindowText(box, text, kColours, true);
  EXPECT_EQ(box.text(), text);
  const RichTextDocument doc = box.document("Tahoma", 8);
  EXPECT_EQ(doc.paragraphs[0].runs.at(0).text, "Caf\xC3\xA9 SA");
  EXPECT_TRUE(doc.paragraphs[0].runs.at(0).bold);
  EXPECT_EQ(doc.paragraphs[5].runs.at(0).text, "Place a buy stop to buy");
  EXPECT_EQ(doc.paragraphs[5].runs.at(0).colour, kLongEntry);
}

// --- The combined summary ------------------------------------------------------------

// Every character's and paragraph's format of two boxes, line ends aside.
void expectSameFormats(const BrokerTextBox& a, const BrokerTextBox& b) {
  ASSERT_EQ(a.text(), b.text());
  ASSERT_EQ(a.paragraphCount(), b.paragraphCount());
  for (int32_t i = 0; i < a.length(); ++i) {
    const char32_t c = a.chars()[static_cast<size_t>(i)];
    if (c == U'\r' || c == U'\n') continue;
    EXPECT_EQ(a.charFormat(i), b.charFormat(i)) << "position " << i;
  }
  for (size_t k = 0; k < a.paragraphCount(); ++k) EXPECT_EQ(a.paragraphFormat(k), b.paragraphFormat(k)) << k;
}

TEST(CombinedSummary, ASummaryComesBackFromItsRichTextFileAsFormatted) {
  test::TempFolder dir;
  for (bool colour : {true, false}) {
    BrokerTextBox box;
    sys_OV_PlaceFormatBrokerWindowText(box, kGolden, kColours, colour);
    writeRichTextFile(dir.path() + "brokertext2.rtf", box.document("Tahoma", 8));
    const auto read = readRichText(readWholeFile(dir.path() + "brokertext2.rtf"));
    ASSERT_TRUE(read.has_value());
    BrokerTextBox loaded;
    loaded.setDocument(*read, 8);
    expectSameFormats(box, loaded);
  }
}

TEST(CombinedSummary, JoinedTextTakesTheSettingsColoursAndFixedNoOrderColours) {
  test::ScopedSettings settings;
  SaveSetting("Indicators", "PPVOVHitsLEntryCol", "123");
  SaveSetting("Indicators", "PPVOVHitsSEntryCol", "456");
  SaveSetting("Indicators", "PPVOVHitsSExitCol", "not a colour");  // reads as the default
  const BrokerColours colours = combinedSummaryColours();
  EXPECT_EQ(colours.longEntry, 123);
  EXPECT_EQ(colours.longExit, 0xFF0000);
  EXPECT_EQ(colours.shortEntry, 456);
  EXPECT_EQ(colours.shortExit, 0xFF00FF);

  // Two summaries formatted in other colours, joined and coloured anew.
  const std::string second = "Beta\r\nProduced: Friday, January 5, 2024\r\n\r\nbar\r\n\r\n"
                             "(No Long orders.)\r\n"
                             "Place a sell stop to sell 1 unit if price falls to 9 or lower. (F-)\r\n \r\n\r\n";
  RichTextDocument joined;
  for (const std::string& text : {kGolden, second}) {
    BrokerTextBox one;
    sys_OV_PlaceFormatBrokerWindowText(one, text, kColours, true);
    prependSummary(joined, one.document("Tahoma", 8));
  }
  BrokerTextBox box;
  box.setDocument(joined, 8);
  colourCombinedSummary(box, colours);
  const auto coloured = [&](int32_t colour) {
    return runs(box, 0, [&](int32_t i) { return box.charFormat(i).colour == colour; });
  };
  EXPECT_EQ(box.text().find("Beta"), 0u);  // the newest first
  EXPECT_EQ(coloured(0xFF00), std::vector<std::string>{"No Long orders."});
  EXPECT_EQ(coloured(0xFF), std::vector<std::string>{"No Short orders."});
  EXPECT_EQ(coloured(123), std::vector<std::string>{"Place a buy stop to buy"});
  EXPECT_EQ(coloured(456), std::vector<std::string>{"Place a sell stop to sell"});
  EXPECT_EQ(coloured(0xFF00FF), std::vector<std::string>{" Short Five Consecutive Bars Exit Strategy"});
  EXPECT_TRUE(coloured(kShortExit).empty());  // nothing left in the single summaries' colours
  // The remarks keep their grey; headings, bullets and figures their form.
  EXPECT_EQ(coloured(kBrokerGrey).front(), "(");
  EXPECT_TRUE(box.charFormat(0).bold && box.charFormat(0).larger && box.paragraphFormat(0).centred);
}

}  // namespace
}  // namespace hv
