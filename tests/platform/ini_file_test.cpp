/*
 * Checks readIniValue and writeIniValue on a real file in a temporary folder that lives as long as
 * the fixture. Tests lay down exact bytes, call the functions, and compare the value returned or
 * the whole file afterwards, line ends included.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/runtime_error.h"
#include "platform/ini_file.h"

namespace hv {
namespace {

class IniFileTest : public ::testing::Test {
 protected:
  IniFileTest() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hvini.XXXXXX").string();
    // mkdtemp fills in the X characters in place, so it needs a writable buffer.
    folder_ = ::mkdtemp(tmpl.data());
    path = folder_ + "/Vandrel.ini";
  }
  ~IniFileTest() override {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  // Binary mode keeps the mixed line ends as given. The temporary stream closes at the end of the
  // statement, so the bytes are in the file before the next call.
  void write(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
  std::string text() const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string path;

 private:
  std::string folder_;
};

TEST_F(IniFileTest, ReadsKeysOfTheirSectionWithoutRegardToCase) {
  // Mixes all three line ends, \n, \r\n and a lone \r, and puts a Status of another section first.
  write("; note\n[Data]\nStatus=wrong section\r\n[ general ]\r\n  status =  Finished  \r\nQuoted=\"a b\"\rEmpty=\n"
        "Long=" + std::string(300, 'x') + "\n");
  EXPECT_EQ(readIniValue(path, "General", "Status"), "Finished");
  EXPECT_EQ(readIniValue(path, "GENERAL", "quoted"), "a b");
  EXPECT_EQ(readIniValue(path, "General", "Empty"), "");
  // The 300 characters are cut to 254.
  EXPECT_EQ(readIniValue(path, "General", "Long").size(), 254u);
  EXPECT_EQ(readIniValue(path, "General", "MaxEntries"), "");
  EXPECT_EQ(readIniValue(path, "Other", "Status"), "");
  EXPECT_EQ(readIniValue(path + ".missing", "General", "Status"), "");
}

TEST_F(IniFileTest, RereadsTheFileAtEveryCall) {
  write("[General]\nStatus=1\n");
  EXPECT_EQ(readIniValue(path, "General", "Status"), "1");
  write("[General]\nStatus=2\n");
  EXPECT_EQ(readIniValue(path, "General", "Status"), "2");
}

TEST_F(IniFileTest, WritesAKeyInPlaceAndKeepsEveryOtherLine) {
  // The file does not exist yet, so this call creates it with its section.
  writeIniValue(path, "General", "Status", "");
  EXPECT_EQ(text(), "[General]\r\nStatus=\r\n");
  write("[General]\nStatus=Finished\n; keep me\n\n[Data]\nMaxEntries=3\nOther=x\n");
  // MaxEntries exists under [Data] but not here, so a new line is added to [General], ahead of the
  // blank line that closes the section.
  writeIniValue(path, "general", "MaxEntries", "");
  writeIniValue(path, "Data", "MAXENTRIES", "");
  writeIniValue(path, "General", "status", "7");
  writeIniValue(path, "New", "Key", "v");
  EXPECT_EQ(text(),
            "[General]\r\nstatus=7\r\n; keep me\r\nMaxEntries=\r\n\r\n[Data]\r\nMAXENTRIES=\r\nOther=x\r\n"
            "[New]\r\nKey=v\r\n");
}

TEST_F(IniFileTest, AFileThatCannotBeWrittenRaises75) {
  try {
    writeIniValue("/proc/no-such-folder/Vandrel.ini", "General", "Status", "");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), err::PathFileAccess);
  }
}

}  // namespace
}  // namespace hv
