/*
 * Checks the text form of a list entry: how fourteen fields become one quoted, comma-separated
 * line and how an item reader takes such lines apart again. One sample entry feeds the writing,
 * reading-back and cut-record tests, which rely on its outer blanks, inner comma and end date. The
 * reader's item rules run on hand-written text, down to the error for reading past the end.
 */
#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "opendialog/list_file_entry.h"

namespace hv {
namespace {

ListFileEntry sample() {
  ListFileEntry e;
  const char* cells[] = {" S&P 500, March ", "", "MAR24", "SP", "02-Jan-1990", "05-Jan-2024", "/data/csi/",
                         "CSI", "F0123.DTA", "-3", "", "105", "200", "-1"};
  for (int n = 1; n <= ListFileEntry::kFields; ++n) e.field(n) = cells[n - 1];
  return e;
}

TEST(ListFileEntry, LineIsFourteenQuotedTrimmedFieldsWithoutTheEndDate) {
  EXPECT_EQ(formatListFileEntry(sample()),
            "\"S&P 500, March\",\"\",\"MAR24\",\"SP\",\"02-Jan-1990\",\"\",\"/data/csi/\",\"CSI\",\"F0123.DTA\","
            "\"-3\",\"\",\"105\",\"200\",\"-1\"");
  // A double quote inside a field would end it early on reading, so it is written as a single
  // quote. The 18 characters are the 15 of field 1, a comma and the empty field 2.
  ListFileEntry quoted;
  quoted.field(1) = "The \"Big\" One";
  EXPECT_EQ(formatListFileEntry(quoted).substr(0, 18), "\"The 'Big' One\",\"\"");
}

TEST(ListFileEntry, LinesReadBackAsWritten) {
  ListFileEntry e = sample();
  const std::string text = formatListFileEntry(e) + "\r\n" + formatListFileEntry(e) + "\r\n";
  ListItemReader reader(text);
  int records = 0;
  while (!reader.atEnd()) {
    ListFileEntry back = reader.nextEntry();
    EXPECT_EQ(back.field(1), "S&P 500, March");  // the comma inside quotes stays in the field
    EXPECT_EQ(back.field(lfe::EndDate), "");
    EXPECT_EQ(back.field(lfe::Selected), "-1");
    ++records;
  }
  EXPECT_EQ(records, 2);
}

TEST(ListItemReader, ItemRules) {
  // Unquoted items, blanks, every kind of line end, text after a closing quote.
  ListItemReader r("  12 , abc,\"q,1\" junk,x\r\n3,\"Favorites\"\n\"last\"\rend");
  const char* items[] = {"12", "abc", "q,1", "x", "3", "Favorites", "last", "end"};
  for (const char* item : items) EXPECT_EQ(r.next(), item);
  EXPECT_TRUE(r.atEnd());
  try {
    r.next();
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), err::InputPastEnd);
  }
}

TEST(ListItemReader, ARecordCutShortFailsAfterTheCompleteOnes) {
  ListFileEntry e = sample();
  std::string full = formatListFileEntry(e) + "\r\n";
  // The blank line added after this record must not count as an empty fourteenth item, or the
  // second read would succeed.
  std::string cut = full.substr(0, full.rfind(",\"-1\"")) + "\r\n";  // 13 fields
  ListItemReader r(full + cut + "\r\n");
  EXPECT_FALSE(r.atEnd());
  r.nextEntry();
  EXPECT_FALSE(r.atEnd());
  EXPECT_THROW(r.nextEntry(), RuntimeError);
}

TEST(ListItemReader, UnclosedQuoteRunsToTheEnd) {
  ListItemReader r("\"open");
  EXPECT_EQ(r.next(), "open");
  EXPECT_TRUE(r.atEnd());
  EXPECT_TRUE(ListItemReader("").atEnd());
  EXPECT_TRUE(ListItemReader(" \r\n").atEnd());
}

}  // namespace
}  // namespace hv
