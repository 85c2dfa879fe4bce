#include "readers/ascii_normalise.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/paths.h"
#include "base/runtime_error.h"
#include "ascii_fixtures.h"
#include "fixture_writer.h"

namespace hv {
namespace {

TEST(AsciiNormalise, Texts) {
  struct Case {
    const char* text;
    NormaliseMode mode;
    const char* out;
  };
  const auto lf = NormaliseMode::LineFeeds;
  const auto quotes = NormaliseMode::Quotes;
  const Case cases[] = {
      {"a\nb\n", lf, "a\r\nb\r\n"},                     // no empty line after the last one
      {"a\nb", lf, "a\r\nb\r\n"},
      {"a\r\nb\nc\r\n", lf, "a\r\nb\r\nc\r\n"},         // mixed line ends: every line stays a line
      {"a\n\n\nb\r\n\r\n\nc", lf, "a\r\nb\r\nc\r\n"},   // empty lines are dropped
      {"a\rb\r", lf, "a\r\nb\r\n"},
      {"\"a\",\"1,5\"\r\n\"\"\r\n\"b\",2", quotes, "a,1,5\r\nb,2\r\n"},
      {"", lf, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(normalisedASCIIText(c.text, c.mode), c.out);
  }
}

TEST(AsciiNormalise, RewritesTheFileInPlace) {
  test::TempFolder dir;
  dir.write("IBM.txt", "x\n\"y\"\n");
  NormaliseASCIIFile(dir.path(), "ibm.TXT", NormaliseMode::LineFeeds);  // found whatever its case
  EXPECT_EQ(readWholeFile(dir.path() + "IBM.txt"), "x\r\n\"y\"\r\n");
  NormaliseASCIIFile(dir.path(), "IBM.txt", NormaliseMode::Quotes);
  EXPECT_EQ(readWholeFile(dir.path() + "IBM.txt"), "x\r\ny\r\n");
  // Only the file itself is in the folder: no work file left behind, and a
  // file named like the old fixed work file is not touched.
  dir.write("temp.$$$", "keep");
  NormaliseASCIIFile(dir.path(), "IBM.txt", NormaliseMode::Quotes);
  EXPECT_EQ(readWholeFile(dir.path() + "temp.$$$"), "keep");
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 2);
}

// The disk fills up half way through the rewrite: the file size limit makes
// the work file's write fail after its first bytes.
TEST(AsciiNormalise, AFailedRewriteLeavesTheOriginal) {
  test::TempFolder dir;
  std::string original;
  for (int i = 0; i < 2000; ++i) original += "20030115,1.5,1.6,1.4,1.55,100\n";
  dir.write("big.txt", original);

  EXPECT_EQ(errorOf([&] {
              test::FileSizeLimit limit(4096);
              NormaliseASCIIFile(dir.path(), "big.txt", NormaliseMode::LineFeeds);
            }),
            err::PathFileAccess);
  EXPECT_EQ(readWholeFile(dir.path() + "big.txt"), original);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(AsciiNormalise, AMissingFileRaises) {
  test::TempFolder dir;
  EXPECT_EQ(errorOf([&] { NormaliseASCIIFile(dir.path(), "none.txt", NormaliseMode::Quotes); }),
            err::FileNotFound);
}

}  // namespace
}  // namespace hv
