#include <gtest/gtest.h>

#include <filesystem>

#include "opendialog/folder_search.h"
#include "opendialog/open_dialog_state.h"
#include "platform/yield.h"
#include "readers/fixture_writer.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// Lists one row per folder, named after the folder; records the order.
class RecordingSearch : public FolderSearchHost {
 public:
  std::string root;
  std::vector<std::string> entered;
  std::vector<GridRow> rows;
  void enterFolder(const std::string& folder) override { entered.push_back(folder.substr(root.size())); }
  void listFolder(std::string& folder, DirectoryTable& table) override {
    table.resize(1);
    table.at(1, dircol::Security) = folder.substr(root.size());
    table.at(1, dircol::StartDate) = "02-Jan-1700";
  }
  void appendRows(const std::vector<GridRow>& r) override { rows.insert(rows.end(), r.begin(), r.end()); }
};

TEST(FolderSearch, DepthFirstBelowTheStartWithoutHiddenFoldersOrLinks) {
  test::TempFolder t;
  const std::string root = t.path();
  for (const char* d : {"b/inner", "a", ".hidden/x", "c"}) fs::create_directories(root + d);
  fs::create_directory_symlink(root, root + "a/loop");  // back to the start
  fs::create_directory_symlink(root + "c", root + "d");
  SearchAbortRequested = 0;
  RecordingSearch host;
  host.root = root;
  GetAllFiles(root, host);
  EXPECT_EQ(host.entered, (std::vector<std::string>{"a/", "b/", "b/inner/", "c/"}));
  ASSERT_EQ(host.rows.size(), 4u);
  EXPECT_EQ(host.rows[2][gridcol::Security], "b/inner/");
  EXPECT_EQ(host.rows[2][gridcol::JDS], "1");  // day numbers as in a folder listing

  SearchAbortRequested = 1;
  RecordingSearch stopped;
  stopped.root = root;
  GetAllFiles(root, stopped);
  EXPECT_TRUE(stopped.entered.empty());
  SearchAbortRequested = 0;

  RecordingSearch none;
  none.root = root + "c/";
  GetAllFiles(root + "c/", none);  // no sub-folders: nothing added
  EXPECT_TRUE(none.rows.empty());
}

// Links that lead back up, and two links that point at each other: each
// folder is entered once and the search ends; a stop asked for during the
// search (the close button meanwhile) ends it at the next folder.
TEST(FolderSearch, SymbolicLinkLoopsEndAndAStopMidwayIsObeyed) {
  test::TempFolder t;
  const std::string root = t.path();
  fs::create_directories(root + "a/b/c");
  fs::create_directory_symlink(root + "a", root + "a/b/c/up");
  fs::create_directory_symlink(root + "a/b", root + "a/b/c/up2");
  fs::create_symlink(root + "y", root + "x");
  fs::create_symlink(root + "x", root + "y");
  SearchAbortRequested = 0;
  RecordingSearch host;
  host.root = root;
  GetAllFiles(root, host);
  EXPECT_EQ(host.entered, (std::vector<std::string>{"a/", "a/b/", "a/b/c/"}));

  int yields = 0;
  auto old = installYield([&] {
    if (++yields == 2) SearchAbortRequested = 1;
  });
  RecordingSearch stopped;
  stopped.root = root;
  GetAllFiles(root, stopped);
  installYield(std::move(old));
  SearchAbortRequested = 0;
  EXPECT_LT(stopped.entered.size(), 3u);
}

}  // namespace
}  // namespace hv
