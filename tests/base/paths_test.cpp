/*
 * Checks how names are joined to folders, looked up without regard to case and refused when they
 * could leave the folder, and how whole files are read and replaced. The tests that touch the disk
 * work in a folder of their own, made before and removed after each test. Failures are told apart
 * by the number a RuntimeError carries, while a file that is merely not there resolves to nullopt.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "base/paths.h"
#include "base/runtime_error.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder whose name holds the process id and the test's name, so test
// programs running at once do not share one.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hv_paths_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of an earlier run with the same process id would spoil the entry counts.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string folder() const { return dir_.string() + "/"; }
  // Binary mode keeps line ends as given, and the temporary stream closes at the end of the
  // statement, so the bytes can be read back at once.
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // Counts direct entries only: a subfolder is one, whatever it holds.
  int entries() const { return static_cast<int>(std::distance(fs::directory_iterator(dir_), {})); }
  fs::path dir_;
};

TEST(Paths, AddSeparator) {
  EXPECT_EQ(addSeparator("/data"), "/data/");
  EXPECT_EQ(addSeparator("/data/"), "/data/");
  EXPECT_EQ(addSeparator(""), "/");
}

TEST(Paths, PlainFileNames) {
  for (const char* ok : {"A.PRO", "..x", "x..", "name with blanks.txt"}) EXPECT_TRUE(isPlainFileName(ok)) << ok;
  // The backslash counts as a separator here too, although POSIX allows it in a file name.
  for (const char* bad : {"", ".", "..", "a/b", "..\\x", "\\x", "../etc/passwd", "/abs"})
    EXPECT_FALSE(isPlainFileName(bad)) << bad;
  // The length is given because a plain C string would end at the zero byte and pass as "a".
  EXPECT_FALSE(isPlainFileName(std::string_view("a\0b", 3)));
}

TEST_F(PathsTest, ResolverIgnoresCase) {
  write("Data.PRO", "x");
  EXPECT_EQ(resolveFile(folder(), "data.pro"), folder() + "Data.PRO");
  EXPECT_EQ(resolveFile(dir_.string(), "DATA.PRO"), folder() + "Data.PRO");
  EXPECT_EQ(resolveFile(folder(), "other.pro"), std::nullopt);
  EXPECT_EQ(resolveFileOrJoin(folder(), "Other.pro"), folder() + "Other.pro");
  // A folder of the same name is no file.
  fs::create_directory(dir_ / "Sub");
  EXPECT_EQ(resolveFile(folder(), "sub"), std::nullopt);
}

TEST_F(PathsTest, ResolverPrefersTheExactName) {
  // This needs a file system that tells case apart; elsewhere the second write would replace the
  // first file.
  write("a.txt", "lower");
  write("A.TXT", "upper");
  EXPECT_EQ(resolveFile(folder(), "A.TXT"), folder() + "A.TXT");
  EXPECT_EQ(resolveFile(folder(), "a.txt"), folder() + "a.txt");
}

TEST_F(PathsTest, ResolverRefusesNamesThatLeaveTheFolder) {
  write("x", "x");
  for (const char* bad : {"../x", "..", "sub/x", "sub\\x", ""}) {
    try {
      // Reaching the next line means no error was thrown; ADD_FAILURE records that and lets the
      // other names be tried.
      resolveFile(folder(), bad);
      ADD_FAILURE() << bad;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), err::BadFileName) << bad;
    }
  }
}

TEST_F(PathsTest, MissingFolderResolvesToNothing) {
  EXPECT_EQ(resolveFile(folder() + "nowhere", "x"), std::nullopt);
}

TEST_F(PathsTest, ReplaceFileContentsCreatesAndReplaces) {
  const std::string path = folder() + "RL.txt";
  replaceFileContents(path, "one\r\n");
  EXPECT_EQ(readWholeFile(path), "one\r\n");
  replaceFileContents(path, "two\r\n");
  EXPECT_EQ(readWholeFile(path), "two\r\n");
  replaceFileContents(path, "");
  EXPECT_EQ(readWholeFile(path), "");
  EXPECT_EQ(entries(), 1);  // no work file left behind
}

TEST_F(PathsTest, FailedReplaceKeepsTheOriginalAndLeavesNoWorkFile) {
  // A non-empty folder in the file's place cannot be renamed over.
  fs::create_directory(dir_ / "Favor1.txt");
  write("Favor1.txt/keep", "kept");
  try {
    replaceFileContents(folder() + "Favor1.txt", "new");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), err::PathFileAccess);
  }
  EXPECT_EQ(readWholeFile(folder() + "Favor1.txt/keep"), "kept");
  // The one entry is the folder itself, so a work file left behind would make it two.
  EXPECT_EQ(entries(), 1);
  // A folder that does not exist: nothing is created.
  EXPECT_THROW(replaceFileContents(folder() + "nowhere/x.txt", "new"), RuntimeError);
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
}

TEST_F(PathsTest, ReadWholeFileOfAMissingFileIsFileNotFound) {
  try {
    readWholeFile(folder() + "missing");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), err::FileNotFound);
  }
}

}  // namespace
}  // namespace hv
