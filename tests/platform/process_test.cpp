/*
 * Runs small shell scripts from a temporary folder to check how startProcess passes arguments and
 * the working folder, how processRunning follows the child, and which error numbers a failed start
 * raises. startProcess returns while the child may still be running, so a test must wait for its
 * end before reading what it wrote.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/runtime_error.h"
#include "platform/process.h"

namespace hv {
namespace {

class ProcessTest : public ::testing::Test {
 protected:
  ProcessTest() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hvproc.XXXXXX").string();
    folder = ::mkdtemp(tmpl.data());
    // script appends file names straight to this, so the slash is needed.
    folder += "/";
  }
  ~ProcessTest() override {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string script(const std::string& name, const std::string& body, mode_t mode = 0755) const {
    const std::string path = folder + name;
    // The temporary stream is closed before the script is started; Linux refuses to execute a file
    // that is still open for writing.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), mode);
    return path;
  }
  bool waitForEnd(int64_t id) const {
    // At most 200 waits of 10 ms, about two seconds. The call after the loop tells an ended child
    // from a timeout.
    for (int i = 0; i < 200 && processRunning(id); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !processRunning(id);
  }
  static int startError(const std::string& program) {
    try {
      startProcess(program, {}, "");
    } catch (const RuntimeError& e) {
      return e.number();
    }
    return 0;
  }
  std::string folder;
};

TEST_F(ProcessTest, PassesEachArgumentWholeAndRunsInTheWorkingFolder) {
  // Brackets around each argument make a split, expanded or lost one visible; the empty argument
  // must arrive as [].
  const std::string p = script("echo.sh", "pwd > out.txt; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> out.txt");
  const int64_t id = startProcess(p, {"/p", "a b;c", "$(rm -rf x)", "", "`id`"}, folder);
  ASSERT_GT(id, 0);
  ASSERT_TRUE(waitForEnd(id));
  std::ifstream in(folder + "out.txt");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // pwd prints no slash at the end, so the expected path is brought to its canonical form.
  EXPECT_EQ(lines, (std::vector<std::string>{std::filesystem::canonical(folder).string(), "[/p]", "[a b;c]",
                                             "[$(rm -rf x)]", "[]", "[`id`]"}));
}

TEST_F(ProcessTest, RunningUntilItEnds) {
  const int64_t id = startProcess(script("wait.sh", "sleep 0.3"), {}, folder);
  EXPECT_TRUE(processRunning(id));
  EXPECT_TRUE(waitForEnd(id));
  // Above the largest process number Linux gives out, 4194304.
  EXPECT_FALSE(processRunning(12345678));
}

TEST_F(ProcessTest, AProgramThatIsNotThereOrCannotRunRaises) {
  EXPECT_EQ(startError(folder + "missing.exe"), err::FileNotFound);
  EXPECT_EQ(startError(""), err::FileNotFound);
  // The path exists but is a folder, which counts as an access error rather than a missing file.
  EXPECT_EQ(startError(folder), err::PathFileAccess);
  EXPECT_EQ(startError(script("plain.txt", "true", 0644)), err::PathFileAccess);
}

}  // namespace
}  // namespace hv
