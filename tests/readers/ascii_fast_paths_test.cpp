// The ASCII reader's per-line fast paths against the general forms they
// stand in for, over long random texts: the field cursor against
// SplitFields, the straight price and volume readings against the
// decimal-number route, the digits-only date against the general date
// reading; the counting pass's runs of whole lines and their one-walk
// tally against the line-by-line reading.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/checked.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "readers/ascii_layout.h"
#include "readers/ascii_lines.h"
#include "readers/decoders.h"

namespace hv {
namespace {

// Lengths run from 0 to maxLength inclusive. The alphabet must not be empty, since size() - 1
// would wrap around; a character listed twice is drawn twice as often.
std::string randomText(std::mt19937& random, std::string_view alphabet, int maxLength) {
  std::uniform_int_distribution<int> length(0, maxLength);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string s(static_cast<size_t>(length(random)), ' ');
  for (char& c : s) c = alphabet[pick(random)];
  return s;
}

// A value or the number of the error raised.
template <typename F>
std::pair<std::optional<int64_t>, int> outcome(F&& f) {
  // Pairing the value with an error number lets one comparison check both: two readings agree when
  // they give the same value or raise the same error. Other kinds of exception pass through and
  // fail the test.
  try {
    // The cast drops any fraction, so results are compared as whole numbers.
    return {static_cast<int64_t>(f()), 0};
  } catch (const RuntimeError& e) {
    return {std::nullopt, e.number()};
  }
}

TEST(ASCIIFastPaths, FieldCursorGivesTheFieldsSplitFieldsGives) {
  // A fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(3803);
  for (char delimiter : {',', ' ', '\t', '\0'}) {
    for (int asOne : {0, 1}) {
      for (int k = 0; k < 20000; ++k) {
        std::string alphabet = "ab1.,, \t";
        // Adding the delimiter twice makes it frequent, which brings up empty fields and runs of
        // delimiters.
        alphabet += delimiter;
        alphabet += delimiter;
        // Short lines, and lines past the 64 characters marked at once.
        const std::string line = randomText(random, alphabet, k % 2 ? 30 : 100);
        std::vector<std::string_view> expected, got;
        int32_t start = 0, end = 0;
        for (int c = 0; c < 40; ++c) {
          // SplitFields keeps its place in start and end, and a start of 0 after the call means
          // there was no further field. Both must begin at 0 and be left alone between calls.
          const std::string_view f = SplitFields(line, start, end, delimiter, asOne);
          if (start == 0) break;
          expected.push_back(f);
        }
        ASCIIFieldCursor cursor(line, delimiter, asOne != 0);
        std::string_view f;
        // The cap of 40 matches the one above, so both lists stop at the same field on a line that
        // holds more.
        for (int c = 0; c < 40 && cursor.next(f); ++c) got.push_back(f);
        ASSERT_EQ(got, expected) << "[" << line << "] delimiter " << int(delimiter) << " as one " << asOne;
        // Positions too: each field is the same piece of the line.
        for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i].data(), expected[i].data());
        // The usual line's walk over its marked delimiters gives them too.
        if (asOne == 0 && delimiter != '\0' && line.size() < 64) {
          std::vector<std::string_view> shortLine;
          // This walk is for lines under 64 characters with a real delimiter and no merging of
          // repeated ones; the condition above keeps other lines away from it.
          ASCIIShortLineFields fields(line, delimiter);
          for (int c = 0; c < 40 && fields.next(f); ++c) shortLine.push_back(f);
          ASSERT_EQ(shortLine, expected) << "[" << line << "] delimiter " << int(delimiter);
          for (size_t i = 0; i < shortLine.size(); ++i) ASSERT_EQ(shortLine[i].data(), expected[i].data());
          // Once the fields have run out, another call must go on returning false.
          ASSERT_FALSE(fields.next(f));
        }
      }
    }
  }
}

TEST(ASCIIFastPaths, PricesAndVolumesReadStraightAsThroughTheDecimalNumber) {
  std::mt19937 random(3804);
  // Chosen around the edges: 214748.3647 is the largest price that fits 32 bits in ten-thousandths
  // and 214748.3648 is one step too far, while 2147483647 and 2147483648 do the same for volumes.
  // Others try rounding, powers, lone signs, blanks and long runs of zeros.
  std::vector<std::string> texts = {"0",         "-0",          "-0.0000",    ".5",          "5.",
                                    "214748.3647", "214748.3648", "-214748.3647", "-214748.3648", "2147483647",
                                    "-2147483648", "2147483648",  "0.00005",    "1.23456",     "999999999999999",
                                    "9999999999999999", "3^32",   "-5^16",      "1e3",         "",
                                    "-",         ".",           "1..2",       " 12",         "12 ",
                                    "00000000000000012.5", "+5",  " 5",         "5 ",         "1.5e2",
                                    "0000000000",  "9999999999", "214748",     "214749",      "999999999",
                                    "1000000000",  "21474.83647", "12.3x",      "1.2.3",       "12,5",
                                    "0.0001",      "99999.9999", "999999.999", "123456789."};
  for (int k = 0; k < 200000; ++k) texts.push_back(randomText(random, "0123456789.-", 18));
  // The texts of up to ten characters read inline, odd characters among them.
  for (int k = 0; k < 200000; ++k) texts.push_back(randomText(random, "0123456789012345678.. +-e^x", 11));
  // The range goes well past 32 bits on both sides, so values that fit and values that overflow
  // both turn up often.
  std::uniform_int_distribution<int64_t> big(-30000000000LL, 30000000000LL);
  std::uniform_int_distribution<int> places(0, 6);
  for (int k = 0; k < 100000; ++k) {
    std::string digits = std::to_string(big(random));
    const int p = places(random);
    // Puts the point p digits from the end: "12345" with p = 2 becomes "123.45". The length test
    // leaves a digit before the point even after a minus sign, so "-12" with p = 2 stays as it is.
    if (p > 0 && static_cast<int>(digits.size()) > p + 1) digits.insert(digits.size() - static_cast<size_t>(p), ".");
    texts.push_back(digits);
  }
  for (const std::string& t : texts) {
    // Errors count as results here, so the direct reading has to fail on the same texts and with
    // the same number as the longer route.
    ASSERT_EQ(outcome([&] { return fixedPriceText(t); }), outcome([&] { return fixedPrice(ParseFractionPrice(t)); }))
        << "[" << t << "]";
    ASSERT_EQ(outcome([&] { return wholeVolumeText(t); }), outcome([&] { return wholeVolume(leadingNumber(t)); }))
        << "[" << t << "]";
  }
}

// Digit dates as they were read before digits-only texts were taken
// straight: letters and digits kept, the middle part padded, parts by
// position.
DateTime generalDigitDate(std::string_view text, int32_t format, int32_t pivot) {
  auto alphanumeric = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  std::string s;
  size_t p1 = 0, p2 = 0;
  bool firstSeparator = false;
  for (char c : text) {
    if (alphanumeric(c)) s += c;
    else if (!s.empty()) {
      // p1 is the count of characters kept before the first separator, and p2 the count at the
      // latest one after it. Leading separators are ignored because nothing has been kept yet.
      if (!firstSeparator) p1 = s.size(), firstSeparator = true;
      else p2 = s.size();
    }
  }
  // A middle part of one character gets a zero in front: "2024-1-31" leaves "2024131" with p1 = 4
  // and p2 = 5, and becomes "20240131".
  if (p2 >= 1 && p2 == p1 + 1) s.insert(p1, 1, '0');
  std::string_view t = s;
  std::string padded;
  if (format == 1 || format == 2 || format == 4 || format == 5) {
    padded = "0000" + s;
    // Formats that start with a day or month may have lost a leading zero, so the text is padded
    // and cut from the right. For format 1, "1/5/24" goes through "10524" to "010524", which is
    // month 01, day 05, year 24.
    t = rightChars(padded, format <= 2 ? 6 : 8);
  }
  std::string_view y, m, d;
  // Positions count from 1. Formats 0 to 2 have two-digit years and 3 to 5 four-digit ones;
  // default stands for format 5.
  switch (format) {
    case 0: y = midChars(t, 1, 2), m = midChars(t, 3, 2), d = midChars(t, 5, 2); break;
    case 1: y = midChars(t, 5, 2), m = midChars(t, 1, 2), d = midChars(t, 3, 2); break;
    case 2: y = midChars(t, 5, 2), m = midChars(t, 3, 2), d = midChars(t, 1, 2); break;
    case 3: y = midChars(t, 1, 4), m = midChars(t, 5, 2), d = midChars(t, 7, 2); break;
    case 4: y = midChars(t, 5, 4), m = midChars(t, 1, 2), d = midChars(t, 3, 2); break;
    default: y = midChars(t, 5, 4), m = midChars(t, 3, 2), d = midChars(t, 1, 2); break;
  }
  auto part = [](std::string_view v) { return roundToInt(leadingNumber(v)); };
  const int32_t year = ExpandY2KYear(roundToLong(leadingNumber(y)), pivot);
  return dateSerial(roundToInt(year), part(m), part(d));
}

TEST(ASCIIFastPaths, DigitDatesReadAsTheGeneralRuleReadsThem) {
  std::mt19937 random(3805);
  std::vector<std::string> texts = {"20240131", "240131", "00000000", "000000", "99999999", "999999",
                                    "20241399", "01012000", "311299",   "2024-1-31", "1/5/24",  "2024013"};
  for (int k = 0; k < 100000; ++k) {
    texts.push_back(randomText(random, "0123456789", 9));
    texts.push_back(randomText(random, "0123456789-/ a", 10));
  }
  // Runs of one month with days of every size, for the month memo.
  char text[40];
  // Months 0 and 13 and days up to 99 are included on purpose, so that out-of-range parts are
  // compared as well.
  for (int head : {2024, 1999, 9999, 99, 9912})
    for (int middle = 0; middle <= 13; ++middle)
      for (int tail = 0; tail <= 99; ++tail) {
        std::snprintf(text, sizeof text, "%04d%02d%02d", head, middle, tail);
        texts.emplace_back(text);
        // Skipping two characters gives the six-digit form of the same date: "20240131" becomes
        // "240131".
        texts.emplace_back(text + 2);
      }
  // One memo for each pair of format and pivot, since the same digits can mean another date under
  // another pair. Each lives through all the texts, so a month left over from an earlier text
  // would show up as a wrong date.
  DigitDateMemo memos[6][3];
  for (const std::string& t : texts) {
    for (int32_t format = 0; format <= 5; ++format) {
      for (int32_t p = 0; p < 3; ++p) {
        const int32_t pivot = p == 0 ? 30 : p == 1 ? 0 : 100;
        DigitDateMemo& memo = memos[format][p];
        const auto fast = outcome([&] { return ParseASCIIDate(t, format, pivot).date; });
        const auto general = outcome([&] { return generalDigitDate(t, format, pivot); });
        ASSERT_EQ(fast, general) << "[" << t << "] format " << format;
        // The same text is read again with the memo, so a mismatch here but not above points to
        // the memo rather than to the direct reading.
        const auto remembered = outcome([&] { return ParseASCIIDate(t, format, pivot, &memo).date; });
        ASSERT_EQ(remembered, general) << "[" << t << "] format " << format << " with the month memo";
      }
    }
  }
}

// Texts mostly of plain lines, with line ends of every kind, empty lines and
// now and then a stray line feed or a double quote.
std::string randomLines(std::mt19937& random, int lines) {
  std::string text;
  std::uniform_int_distribution<int> pick(0, 99);
  for (int l = 0; l < lines; ++l) {
    // One line in five gets a maximum length of 0 and is surely empty.
    text += randomText(random, "0123456789,.ab", pick(random) < 20 ? 0 : 60);
    const int odd = pick(random);
    // About two lines in a hundred get a line feed in the middle, and as many a double quote;
    // either makes the text not plain.
    if (odd < 2) text.insert(text.size() / 2, "\n");
    else if (odd < 4) text.insert(text.size() / 2, "\"");
    const int end = pick(random);
    // Nearly all line ends are split evenly between CR LF and a lone CR; one in ten is an odd
    // mixture.
    text += end < 45 ? "\r\n" : end < 90 ? "\r" : end < 95 ? "\r\r\n" : "\n\r";
  }
  if (pick(random) < 50) text += randomText(random, "0123456789,", 20);  // a last line without a line end
  return text;
}

TEST(ASCIIFastPaths, LineTallyCountsAsTheLineByLineReading) {
  std::mt19937 random(38);
  std::uniform_int_distribution<int> lineCount(0, 400);
  for (int round = 0; round < 3000; ++round) {
    // The first round uses 2000 lines to try a long text; the others have 0 to 400.
    const std::string text = randomLines(random, round == 0 ? 2000 : lineCount(random));
    LineTally expected;
    size_t pos = 0;
    std::string_view line;
    while (nextLine(text, pos, line)) {
      ++expected.lines;
      if (!line.empty()) ++expected.nonEmpty;
      // A line feed or quote left inside a line is what makes the text not plain.
      if (line.find('\n') != std::string_view::npos || line.find('"') != std::string_view::npos)
        expected.plain = false;
    }
    const LineTally got = tallyLines(text);
    ASSERT_EQ(got.plain, expected.plain) << round;
    // For a text that is not plain the flag alone is compared, so the counts tallyLines gives then
    // are not to be relied on.
    if (expected.plain) {
      ASSERT_EQ(got.lines, expected.lines) << round;
      ASSERT_EQ(got.nonEmpty, expected.nonEmpty) << round;
    }
  }
}

TEST(ASCIIFastPaths, RunsOfWholeLinesHoldTheLinesReadOneByOne) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "hvlineruns.XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so it needs the writable buffer of a string and not a
  // literal.
  const std::string folder = ::mkdtemp(tmpl.data());
  const std::string path = folder + "/f.txt";
  std::mt19937 random(3838);
  for (int round = 0; round < 60; ++round) {
    // Texts grow from about 50 lines to about 1230, so the small buffers are refilled many times
    // and the largest can take a text whole.
    const std::string text = randomLines(random, 50 + round * 20);
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    std::vector<std::string> expected;
    size_t pos = 0;
    std::string_view line;
    while (nextLine(text, pos, line)) expected.emplace_back(line);
    // Buffers smaller than a line, a line end split across refills, and the
    // usual size; runs mixed with single lines.
    for (const size_t buffer : {size_t{2}, size_t{7}, size_t{64}, size_t{1000}, size_t{256 * 1024}}) {
      SCOPED_TRACE(testing::Message() << "round " << round << " buffer " << buffer);
      ASCIILineReader reader(path, buffer);
      std::vector<std::string> got;
      std::string_view block;
      for (int k = 0;; ++k) {
        // Every third read takes a single line and the others take a block, so both calls have to
        // share one position in the file without losing or repeating a line.
        if (k % 3 == 2) {
          if (!reader.next(line)) break;
          got.emplace_back(line);
          continue;
        }
        if (!reader.nextBlock(block)) break;
        // A true return promises at least one line; an empty line still brings its line end, so
        // the block is not empty.
        ASSERT_FALSE(block.empty());
        size_t at = 0;
        while (nextLine(block, at, line)) got.emplace_back(line);
      }
      // Comparing the full lists in order catches lines that were lost, repeated, split or joined
      // at a refill.
      ASSERT_EQ(got, expected);
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace hv
