/*
 * Checks the editor of ASCII definitions, from a typed extension to the files rewritten on save.
 * The helpers are tested on plain values, the ASCIIEditorFiles tests on a folder with four
 * definitions and list files that refer to them by index. There read() loads ASCIIDef.txt, edits
 * stay in memory, and save() writes the definitions before it adjusts the indexes in the list
 * files and open charts. An index is a position, so a deletion shifts the later ones, and
 * definitions and lists must change together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ascii_list_fixture.h"
#include "base/variant.h"
#include "opendialog/ascii_definition_editor.h"
#include "open_dialog_fixture.h"
#include "platform/settings_store.h"

namespace hv {
namespace {

using test::definitionLine;
using test::listLine;
using test::listText;
using test::OpenDialogTest;

// The typed text is trimmed, loses a leading dot, is cut to three characters and turned to lower
// case; an empty optional means it is refused.
TEST(ASCIIDefinitionEditor, ExtensionsFromWhatTheUserTypes) {
  struct Case {
    const char* typed;
    std::optional<std::string> want;
  };
  // The whole text is judged before the cut: "pricesX!" is refused although "pri" alone would
  // pass. A dot is accepted only in front, so "1.5" is refused too. Blank input gives a single
  // space, a lone dot the empty string.
  const Case cases[] = {
      {".TXT", "txt"}, {"CSV", "csv"},       {"prices", "pri"},    {".abcd", "abc"},      {"t?t", "t?t"},
      {"*", "*"},      {" Prn ", "prn"},     {"", " "},            {"   ", " "},          {".", ""},
      {"a_b", {}},     {"1.5", {}},          {"pricesX!", {}},     {"\xC3\xA9", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(extensionFromInput(c.typed), c.want) << '"' << c.typed << '"';
}

TEST(ASCIIDefinitionEditor, SaveCheckWantsADateAndACloseInEveryDefinition) {
  auto def = [](std::vector<std::string> codes) {
    ASCIIType d;
    for (int f = adf::Column1; f <= adf::Column10; ++f) d[f] = "0";
    for (size_t i = 0; i < codes.size(); ++i) d[adf::Column1 + static_cast<int>(i)] = codes[i];
    return d;
  };
  const std::string noDate = "One of the ASCII definitions does not include a Date. A Data column must appear in "
                             "each ASCII definition. Please try again.";
  const std::string noClose = "One of the ASCII definitions does not include a Close. A Close column must appear in "
                              "each ASCII definition. Please try again.";
  EXPECT_EQ(asciiDefinitionsSaveProblem({}), "");
  EXPECT_EQ(asciiDefinitionsSaveProblem({def({"0", "0", "0", "0", "0", "0", "0", "0", "6", "1"})}), "");
  // The first definition is complete, so only a check that goes on to the second finds the missing
  // Date.
  EXPECT_EQ(asciiDefinitionsSaveProblem({def({"1", "6"}), def({"6"})}), noDate);
  EXPECT_EQ(asciiDefinitionsSaveProblem({def({"1", "3"})}), noClose);
  // Neither: the Date test comes first. A code that is no number is none.
  EXPECT_EQ(asciiDefinitionsSaveProblem({def({"x", "y"})}), noDate);
}

// An entry of a deleted definition is dropped, and another index falls by the number of deleted
// indexes below it. With 1 and 3 deleted, 2 becomes 1 and 5 becomes 3, in whichever order the
// deletions are given.
TEST(ASCIIDefinitionEditor, DeletedDefinitionsDropAndRenumberListEntries) {
  struct Case {
    std::vector<int> deleted;
    std::vector<std::string> want;  // field 11 of the ASCII entries kept
  };
  // Entries of definitions 0 to 3, one past them (5), and one without an
  // index (numeric value 0).
  const std::vector<std::string> indexes = {"0", "1", "2", "3", "5", ""};
  // The entry without an index counts as 0: it goes when definition 0 goes, and otherwise keeps
  // its empty text instead of turning into "0".
  const Case cases[] = {
      {{}, {"0", "1", "2", "3", "5", ""}},
      {{1}, {"0", "1", "2", "4", ""}},
      {{0}, {"0", "1", "2", "4"}},
      {{1, 3}, {"0", "1", "3", ""}},
      {{3, 1}, {"0", "1", "3", ""}},
  };
  for (const Case& c : cases) {
    std::vector<ListFileEntry> entries;
    for (const std::string& i : indexes) {
      ListFileEntry e;
      e.field(lfe::Format) = "ASCII";
      e.field(lfe::E) = i;
      entries.push_back(e);
    }
    ListFileEntry other;  // another source's column 11 is no definition index
    other.field(lfe::Format) = "KR";
    other.field(lfe::E) = "1";
    // Without a test of the format this entry would vanish when definition 1 is deleted and become
    // 0 when definition 0 is.
    entries.insert(entries.begin() + 1, other);
    std::vector<std::string> got;
    bool otherKept = false;
    for (const ListFileEntry& e : renumberASCIIEntries(entries, c.deleted)) {
      if (e.field(lfe::Format) == "KR") otherKept = e.field(lfe::E) == "1";
      else got.push_back(e.field(lfe::E));
    }
    EXPECT_EQ(got, c.want) << testing::PrintToString(c.deleted);
    EXPECT_TRUE(otherKept);
  }
}

// Definitions 0 to 3 each have one recent entry, next to a KR entry whose field 11 also holds 1.
// favor7.TXT belongs to folder 7 of Favor.txt despite its letter case; Favor3.txt has no folder
// there, so a save must leave it alone.
class ASCIIEditorFiles : public OpenDialogTest {
 protected:
  void SetUp() override {
    OpenDialogTest::SetUp();
    folder.write("ASCIIDef.txt", definitionLine("txt", "/a") + definitionLine("csv", "/b") +
                                     definitionLine("prn", "/c") + definitionLine("dat", "/d"));
    folder.write("RL.txt", recent);
    folder.write("Favor.txt", "0,\"Favorites\"\r\n7,\"Metals\"\r\n");
    folder.write("favor7.TXT", favorites);
    folder.write("Favor3.txt", unlisted);
  }
  const std::string recent = listText({listLine("A0", "ASCII", "0"), listLine("IBM", "KR", "1"),
                                       listLine("A1", "ASCII", "1"), listLine("A2", "ASCII", "2"),
                                       listLine("A3", "ASCII", "3")});
  const std::string favorites = listText({listLine("B3", "ASCII", "3"), listLine("B1", "ASCII", "1")});
  const std::string unlisted = listText({listLine("C1", "ASCII", "1")});
};

TEST_F(ASCIIEditorFiles, DeleteReachesTheFilesOnlyWhenSaved) {
  ASCIIDefinitionEditor editor;
  editor.read();
  ASSERT_EQ(editor.size(), 4);
  EXPECT_EQ(editor.selected(), 0);
  editor.select(1);
  editor.removeSelected();
  EXPECT_EQ(editor.selected(), 0);
  EXPECT_EQ(editor.extension(1), "prn");
  // Nothing is written before the save: a Cancel leaves every file as it was.
  EXPECT_EQ(fileText("RL.txt"), recent);
  EXPECT_EQ(fileText("favor7.TXT"), favorites);

  ASSERT_TRUE(editor.save());
  EXPECT_EQ(fileText("ASCIIDef.txt"),
            definitionLine("txt", "/a") + definitionLine("prn", "/c") + definitionLine("dat", "/d"));
  EXPECT_EQ(fileText("RL.txt"), listText({listLine("A0", "ASCII", "0"), listLine("IBM", "KR", "1"),
                                          listLine("A2", "ASCII", "1"), listLine("A3", "ASCII", "2")}));
  EXPECT_EQ(fileText("favor7.TXT"), listText({listLine("B3", "ASCII", "2")}));
  EXPECT_EQ(fileText("Favor3.txt"), unlisted);  // no folder of Favor.txt
  EXPECT_EQ(GetSetting("File", "ComboType.ListIndex"), "0");
  EXPECT_TRUE(reports.dialogs().empty());

  // A second save renumbers nothing again.
  ASSERT_TRUE(editor.save());
  // The first save has used up the pending deletion; applied again, it would lower B3 from 2 to 1.
  EXPECT_EQ(fileText("favor7.TXT"), listText({listLine("B3", "ASCII", "2")}));
}

TEST_F(ASCIIEditorFiles, SavedDeletionsRenumberTheOpenASCIICharts) {
  // Open charts: ASCII ones on definitions 0, 1 (deleted), 3 and a bad
  // item; a KR chart whose item happens to hold 3.
  auto chart = [](const char* source, Variant definition) {
    PPV ppv = makeLoadRequest();
    ppv[ppv::DataSource] = Variant(source);
    ppv[ppv::ListText2] = definition;
    return ppv;
  };
  std::vector<PPV> charts = {chart("ASCII", Variant(int32_t{0})), chart("ascii", Variant(int32_t{1})),
                             chart("ASCII", Variant(int32_t{3})), chart("ASCII", Variant("x")),
                             chart("KR", Variant(int32_t{3}))};
  // The editor changes each chart's items in place through the reference, so the results can be
  // read from charts below. The callback refers to a local vector and therefore has to be
  // uninstalled before the test ends.
  installOpenChartItems([&](const std::function<void(PPV&)>& each) {
    for (PPV& ppv : charts) each(ppv);
  });
  ASCIIDefinitionEditor editor;
  editor.read();
  editor.select(1);
  editor.removeSelected();
  EXPECT_EQ(CDbl(charts[2][ppv::ListText2]), 3);  // nothing before the save
  ASSERT_TRUE(editor.save());
  installOpenChartItems(nullptr);
  EXPECT_EQ(CDbl(charts[0][ppv::ListText2]), 0);
  EXPECT_EQ(CDbl(charts[1][ppv::ListText2]), -1);  // its definition is gone
  EXPECT_EQ(CDbl(charts[2][ppv::ListText2]), 2);   // still the "dat" definition
  EXPECT_EQ(CStr(charts[3][ppv::ListText2]), "x");
  EXPECT_EQ(CDbl(charts[4][ppv::ListText2]), 3);
}

// The new definition gets index 4, past the indexes the list files use, so its deletion lowers
// nothing in them.
TEST_F(ASCIIEditorFiles, AddedThenDeletedDefinitionsLeaveTheListsAlone) {
  ASCIIDefinitionEditor editor;
  editor.read();
  editor.add("new");
  EXPECT_EQ(editor.selected(), 4);
  ASCIIType values;
  values[adf::Folder] = "/e";
  values[adf::Extension] = "ignored";
  // store() fills the selected definition but keeps the extension given to add().
  editor.store(values);
  EXPECT_EQ(editor.definitions()[4][adf::Extension], "new");
  EXPECT_EQ(editor.definitions()[4][adf::Folder], "/e");
  editor.removeSelected();
  ASSERT_TRUE(editor.save());
  EXPECT_EQ(fileText("RL.txt"), recent);
  EXPECT_EQ(fileText("favor7.TXT"), favorites);
}

// A failed write has to end the save before the lists are touched, or they would be numbered
// without definition 0 while the definitions on disk still had it.
TEST_F(ASCIIEditorFiles, ListsStayWhenTheDefinitionsCannotBeWritten) {
  ASCIIDefinitionEditor editor;
  editor.read();
  editor.removeSelected();
  // ASCIIDef.txt cannot be replaced while a folder stands in its place.
  std::filesystem::remove(folder.path() + "ASCIIDef.txt");
  std::filesystem::create_directory(folder.path() + "ASCIIDef.txt");
  EXPECT_FALSE(editor.save());
  EXPECT_TRUE(reports.reported("frmASCIIDefine: WriteASCIITypeFile: ", 75));
  EXPECT_EQ(fileText("RL.txt"), recent);
  EXPECT_EQ(fileText("favor7.TXT"), favorites);
}

// A list file that cannot be read to its end is left as it was, because a rewrite from the entries
// read so far would lose the rest. The other lists are still renumbered, and save() still
// succeeds.
TEST_F(ASCIIEditorFiles, AListFileEndingInsideAnEntryIsReportedAndKept) {
  const std::string cut = recent + "\"A9\",\"\",\"\"";
  folder.write("RL.txt", cut);
  ASCIIDefinitionEditor editor;
  editor.read();
  editor.removeSelected();
  ASSERT_TRUE(editor.save());
  EXPECT_TRUE(reports.reported("frmASCIIDefine: FixFilesASCIITypeDelete: ", 62));
  EXPECT_EQ(fileText("RL.txt"), cut);
  EXPECT_EQ(fileText("favor7.TXT"), listText({listLine("B3", "ASCII", "2"), listLine("B1", "ASCII", "0")}));
}

// Positions shift after each removal, yet the entries of all four original definitions have to go,
// so the deletions must be worked out in the numbering the lists had on disk. The KR entry stays,
// as it refers to no definition.
TEST_F(ASCIIEditorFiles, DeletingEveryDefinitionDeletesTheFile) {
  ASCIIDefinitionEditor editor;
  editor.read();
  while (editor.size() > 0) editor.removeSelected();
  EXPECT_EQ(editor.selected(), -1);
  ASSERT_TRUE(editor.save());
  EXPECT_FALSE(fileExists(folder.path() + "ASCIIDef.txt"));
  EXPECT_EQ(GetSetting("File", "ComboType.ListIndex"), "-1");
  EXPECT_EQ(fileText("RL.txt"), listText({listLine("IBM", "KR", "1")}));

  // Read again: the file comes back empty and nothing is selected.
  editor.read();
  EXPECT_EQ(editor.size(), 0);
  EXPECT_EQ(editor.selected(), -1);
  EXPECT_EQ(fileText("ASCIIDef.txt"), "");
}

// The definitions are 0 to 3, so a stored 4 falls back to the first one. A stored -1 is kept as no
// selection, which is what a save without definitions leaves behind.
TEST_F(ASCIIEditorFiles, TheSavedSelectionComesBackWhenItStillExists) {
  struct Case {
    const char* saved;
    int want;
  };
  for (const Case& c : {Case{"2", 2}, Case{"4", 0}, Case{"-1", -1}}) {
    SaveSetting("File", "ComboType.ListIndex", c.saved);
    ASCIIDefinitionEditor editor;
    editor.read();
    EXPECT_EQ(editor.selected(), c.want) << c.saved;
  }
}

TEST_F(OpenDialogTest, SampleShowsTheFirstLinesOfTheFirstMatchingFile) {
  std::string lines;
  for (int i = 1; i <= 35; ++i) lines += "2024010" + std::to_string(i % 10) + ",1,2\n";
  folder.write("b.txt", lines);
  // Mixes both line ends, the single byte E9 and a last line without an end. The sample comes out
  // with CR LF after each line and the byte turned into UTF-8.
  folder.write("a.TXT", "Date,Close\r19990104,1\r\n\xE9t\xE9");
  folder.write("c.csv", "x");

  const ASCIISample a = findASCIISample(folder.path(), "t?t");
  EXPECT_EQ(a.fileName, "a.TXT");
  EXPECT_EQ(a.text, "Date,Close\r\n19990104,1\r\n\xC3\xA9t\xC3\xA9\r\n");
  EXPECT_EQ(asciiSampleCaption("/data", a), "Sample File [a.TXT] Contents from /data");

  std::filesystem::remove(folder.path() + "a.TXT");
  const ASCIISample b = findASCIISample(folder.path(), "txt");
  EXPECT_EQ(b.fileName, "b.txt");
  EXPECT_EQ(std::count(b.text.begin(), b.text.end(), '\n'), kASCIISampleLines);

  // An extension without a match and an empty one both give an empty sample, and the caption then
  // leaves out the bracketed file name.
  for (const char* none : {"prn", ""}) {
    const ASCIISample s = findASCIISample(folder.path(), none);
    EXPECT_EQ(s.fileName, "");
    EXPECT_EQ(s.text, "");
    EXPECT_EQ(asciiSampleCaption("/data", s), "Sample File Contents from /data");
  }
}

}  // namespace
}  // namespace hv
