/*
 * Follows the table of text-file definitions from raw text to use: parsing and formatting lines,
 * loading ASCIIDef.txt from the program folder into a shared table, reporting damaged lines, and
 * deciding which folders a definition covers. The table and the program folder are global, so the
 * tests that load the file set the folder first and clear both at the end.
 */
#include "readers/ascii_definitions.h"

#include <gtest/gtest.h>

#include "ascii_fixtures.h"

#include "base/paths.h"
#include "base/runtime_error.h"
#include "fixture_writer.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "reader_harness.h"

namespace hv {
namespace {

// A complete definition has nineteen fields. They are all quoted here because that is how the
// formatter writes them, which lets the tests compare its output with this line exactly.
const char* kLine =
    "\"txt\",\"/\",\"/data/us\",\"1\",\"1\",\"3\",\"4\",\"5\",\"6\",\"7\",\"0\",\"0\",\"0\",\"0\",\"0\",\"2\",\"0\",\"3\",\"0\"";

TEST(AsciiDefinitions, OneDefinitionPerNonBlankLine) {
  const std::string text = std::string(kLine) + "\r\n" +
                           // a short line: padded, and the next definition stays on its own line
                           "\"csv\",\"/\",\"/data\"\r\n"
                           "\r\n" +
                           // blanks around unquoted fields, a quoted comma and a doubled quote
                           " prn , \"/\" , \"/a,b \"\"x\"\"\" ,0\n" + kLine + "\r\n\r\n";
  // Blank lines yield no entry, so five line ends after the first definition still leave four
  // definitions in all. Fields absent from a short line come out as empty strings.
  const auto defs = parseASCIIDefinitions(text);
  ASSERT_EQ(defs.size(), 4u);
  EXPECT_EQ(defs[0][adf::Extension], "txt");
  EXPECT_EQ(defs[0][adf::Folder], "/data/us");
  EXPECT_EQ(defs[0][adf::Column1 + 5], "7");
  EXPECT_EQ(defs[0][adf::StartRow], "2");
  EXPECT_EQ(defs[0][adf::DateFormat], "3");
  EXPECT_EQ(defs[1][adf::Extension], "csv");
  EXPECT_EQ(defs[1][adf::Folder], "/data");
  EXPECT_EQ(defs[1][adf::IncludeSubFolders], "");
  EXPECT_EQ(defs[1][adf::TimeFormat], "");
  EXPECT_EQ(defs[2][adf::Extension], "prn");
  EXPECT_EQ(defs[2][adf::Folder], "/a,b \"x\"");
  EXPECT_EQ(defs[2][adf::IncludeSubFolders], "0");
  EXPECT_EQ(defs[3], defs[0]);
}

TEST(AsciiDefinitions, WrittenFileReadsBack) {
  std::vector<ASCIIType> defs = parseASCIIDefinitions(kLine);
  ASCIIType odd = defs[0];
  // An extension of one blank must survive the round trip: blanks inside quotes are kept, unlike
  // those around unquoted fields. The folder makes the formatter double a quote and protect a
  // comma.
  odd[adf::Extension] = " ";
  odd[adf::Folder] = "/we\"ird,folder";
  defs.push_back(odd);
  const std::string text = formatASCIIDefinitions(defs);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), kLine);
  EXPECT_EQ(parseASCIIDefinitions(text), defs);
  EXPECT_EQ(formatASCIIDefinitions({}), "");
}

TEST(AsciiDefinitions, InitCreatesAMissingFileAndLeavesAPlaceholder) {
  test::ReaderHarness h;
  test::TempFolder dir;
  setProgramFolder(dir.path());
  InitASCIIType();
  EXPECT_TRUE(fileExists(dir.path() + "ASCIIDef.txt"));
  EXPECT_EQ(readWholeFile(dir.path() + "ASCIIDef.txt"), "");
  // The table holds one blank definition even when the file is empty, so index 0 can be read.
  ASSERT_EQ(asciiTypeTable().size(), 1);
  EXPECT_EQ(asciiTypeTable().definition(0), ASCIIType{});

  const std::string three = std::string(kLine) + "\r\n" + kLine + "\r\n" + kLine + "\r\n";
  dir.write("ASCIIDef.txt", three);
  InitASCIIType();
  EXPECT_EQ(asciiTypeTable().highestIndex(), 2);
  EXPECT_EQ(asciiTypeTable().field(adf::Extension, 2), "txt");
  // Loading must leave an existing file byte for byte as it was.
  EXPECT_EQ(readWholeFile(dir.path() + "ASCIIDef.txt"), three);
  EXPECT_TRUE(h.reports().empty());
  // Indexes start at 0, so 3 is one past the last of three definitions and raises an error.
  EXPECT_EQ(errorOf([&] { asciiTypeTable().field(adf::Extension, 3); }), err::SubscriptOutOfRange);

  writeASCIIDefinitionsFile({asciiTypeTable().definition(0)});
  EXPECT_EQ(readWholeFile(dir.path() + "ASCIIDef.txt"), std::string(kLine) + "\r\n");
  asciiTypeTable().clear();
  setProgramFolder("");
}

TEST(AsciiDefinitions, ADamagedLineSkipsOnlyItsDefinitionAndIsReportedOncePerTextOfTheFile) {
  test::ReaderHarness h;
  test::TempFolder dir;
  setProgramFolder(dir.path());
  std::vector<MessageRequest> messages;
  // The handler collects message boxes instead of showing them; the previous one is kept so that
  // it can be put back at the end.
  MessageHandler old = installMessageHandler([&](const MessageRequest& m) {
    messages.push_back(m);
    return MsgResult::Ok;
  });
  std::string bad = kLine;
  // This hits the first quoted 1 in the line, so the column field with the same value further on
  // stays intact.
  bad.replace(bad.find("\"1\""), 3, "\"x\"");  // the sub-folder flag
  dir.write("ASCIIDef.txt", std::string(kLine) + "\r\n\r\n" + bad + "\r\n" + kLine + "\r\n");
  InitASCIIType();
  ASSERT_EQ(asciiTypeTable().size(), 3);
  EXPECT_TRUE(asciiTypeTable().usable(0));
  EXPECT_FALSE(asciiTypeTable().usable(1));
  EXPECT_TRUE(asciiTypeTable().usable(2));
  // Folder and extension would match here; the unreadable flag alone keeps the definition from
  // applying.
  EXPECT_FALSE(definitionAppliesToFolder(asciiTypeTable().definition(1), "/data/us/"));
  EXPECT_TRUE(definitionAppliesToFolder(asciiTypeTable().definition(2), "/data/us/"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("Line 3 (\"*.txt\"): its sub-folder flag \"x\" is not a number."), std::string::npos)
      << messages[0].text;

  // The same text read again (each opening of the Open dialog) is not told
  // again, nor is a changed one by a reader's quiet filling of the table;
  // the next reading that reports tells the change once.
  InitASCIIType();
  EXPECT_EQ(messages.size(), 1u);
  dir.write("ASCIIDef.txt", bad + "\r\n" + kLine + "\r\n");
  // Emptying the table first makes ensureASCIITypeTable read the changed file. That quiet reading
  // must not mark the new text as already reported, or the message expected from InitASCIIType
  // below would be lost.
  asciiTypeTable().clear();
  ensureASCIITypeTable();
  EXPECT_FALSE(asciiTypeTable().usable(0));
  EXPECT_EQ(messages.size(), 1u);
  InitASCIIType();
  InitASCIIType();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[1].text.find("Line 1 (\"*.txt\")"), std::string::npos) << messages[1].text;
  EXPECT_TRUE(h.reports().empty());
  installMessageHandler(std::move(old));
  asciiTypeTable().clear();
  setProgramFolder("");
}

TEST(AsciiDefinitions, WhichFoldersADefinitionCovers) {
  ASCIIType def = parseASCIIDefinitions(kLine)[0];
  struct Case {
    const char* folder;
    const char* ext;
    const char* subFolders;
    const char* listed;
    bool applies;
  };
  // Case and a closing slash do not matter, but a match has to end at a folder boundary: "/data"
  // covers "/data/us/x/" with sub-folders on, and not "/datax/".
  const Case cases[] = {
      {"/data", "txt", "1", "/data/", true},      {"/data", "txt", "1", "/DATA/us", true},
      {"/data/", "txt", "1", "/data/us/x/", true}, {"/data", "txt", "1", "/datax/", false},
      {"/data", "txt", "0", "/data", true},       {"/data", "txt", "0", "/data/us/", false},
      {"/Data", "txt", "0", "/dATA/", true},
      // a placeholder (no folder, or no extension) covers nothing
      {"", "txt", "1", "/data/", false},          {"", "", "", "/", false},
      {"/data", " ", "1", "/data/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " " + c.listed);
    def[adf::Folder] = c.folder;
    def[adf::Extension] = c.ext;
    def[adf::IncludeSubFolders] = c.subFolders;
    EXPECT_EQ(definitionAppliesToFolder(def, c.listed), c.applies);
  }
}

}  // namespace
}  // namespace hv
