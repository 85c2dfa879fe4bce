/*
 * Tests the helpers that reset, save and report settings, and the comma conversion. The fixture
 * installs a memory store that can fail on demand, a message handler that records requests, and a
 * temporary program folder, then puts the old ones back in TearDown. Tests call a helper and then
 * look at what reached the store, the folder and the recorded messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "shell/globals.h"
#include "shell/settings_helpers.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// A memory store whose n-th save fails.
class FailingStore : public MemorySettingsStore {
 public:
  // Counts from 1, because saves is raised before the comparison; 0 therefore means no save fails.
  int failAt = 0;
  int saves = 0;
  void save(std::string_view section, std::string_view key, std::string_view value) override {
    // Throws before the base class stores anything, so the failing key stays absent. Only that one
    // save fails; later ones would work again.
    if (++saves == failAt) throw std::runtime_error("store failure");
    MemorySettingsStore::save(section, key, value);
  }
};

class SettingsHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto s = std::make_unique<FailingStore>();
    // The raw pointer is taken before ownership moves to the installed store, so that tests can
    // set failAt. It must not be used once TearDown has installed the old store.
    store_ = s.get();
    oldStore_ = installSettingsStore(std::move(s));
    // Answers Ok at once and keeps the request, so a test can check the title, text and buttons.
    // The handler captures this fixture and must not outlive it.
    oldHandler_ = installMessageHandler([this](const MessageRequest& m) {
      messages_.push_back(m);
      return MsgResult::Ok;
    });
    dir_ = fs::temp_directory_path() / ("hv_helpers_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    oldFolder_ = programFolder();
    setProgramFolder(dir_.string());
    BrokerWindowShown = false;
  }
  void TearDown() override {
    installSettingsStore(std::move(oldStore_));
    installMessageHandler(std::move(oldHandler_));
    setProgramFolder(oldFolder_);
    fs::remove_all(dir_);
    BrokerWindowShown = false;
    // Tests register a window that is a local variable, so the pointer would dangle after the test
    // body.
    setBrokerWindow(nullptr);
  }
  void touch(const std::string& name) { std::ofstream(dir_ / name) << "\"x\"\r\n"; }

  FailingStore* store_ = nullptr;
  std::unique_ptr<SettingsStore> oldStore_;
  MessageHandler oldHandler_;
  std::vector<MessageRequest> messages_;
  fs::path dir_;
  std::string oldFolder_;
};

TEST_F(SettingsHelpersTest, ResetDeletesExactlyItsSectionsAndTheRecentList) {
  for (const char* s : kResetSections) SaveSetting(s, "Key", "1");
  SaveSetting("printer", "Device", "lp0");  // any letter case of a section name
  SaveSetting("LoadMultiplier", "IBM", "10");
  SaveSetting("frmLoadWindow", "Left", "120");
  // Written in another letter case than the usual RL.txt: the reset must find the file even where
  // file names are case sensitive.
  touch("rl.TXT");
  touch("Favor.txt");
  touch("Favor0.txt");
  touch("ASCIIDef.txt");

  ResetAllDefaults();

  for (const char* s : kResetSections) EXPECT_TRUE(settings().allKeys(s).empty()) << s;
  EXPECT_EQ(GetSetting("LoadMultiplier", "IBM"), "10");
  EXPECT_EQ(GetSetting("frmLoadWindow", "Left"), "120");
  EXPECT_FALSE(fs::exists(dir_ / "rl.TXT"));
  for (const char* kept : {"Favor.txt", "Favor0.txt", "ASCIIDef.txt"}) EXPECT_TRUE(fs::exists(dir_ / kept)) << kept;
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].title, "Reset Complete");
  EXPECT_EQ(messages_[0].text,
            "All defaults values have been reset. You will need to restart Halvane to complete this process.");
  EXPECT_EQ(messages_[0].buttons, MsgButtons::Ok);
}

// With no keys and no recent list to delete, the reset still reports completion once.
TEST_F(SettingsHelpersTest, ResetOfNothingStillCompletes) {
  ResetAllDefaults();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].title, "Reset Complete");
}

TEST_F(SettingsHelpersTest, SaveSettingsArrayStopsAtTheFirstFailure) {
  SaveSettingsArray("Indicators", {{"JawPeriod", "13"}});
  EXPECT_EQ(GetSetting("Indicators", "JawPeriod"), "13");

  // The save above already counted as 1. Without this reset the third save would be B instead of
  // C.
  store_->saves = 0;
  store_->failAt = 3;
  SaveSettingsArray("Tips", {{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}});
  EXPECT_EQ(GetSetting("Tips", "A"), "1");
  EXPECT_EQ(GetSetting("Tips", "B"), "2");
  EXPECT_EQ(GetSetting("Tips", "C", "none"), "none");
  // Only the third save fails, so D would have been stored had the loop gone on; its absence shows
  // that the helper stopped at C. The exception does not leave SaveSettingsArray either, or the
  // test would end there.
  EXPECT_EQ(GetSetting("Tips", "D", "none"), "none");
}

class FakeBrokerWindow : public BrokerWindowHandle {
 public:
  float l = 0, t = 0, w = 0, h = 0;
  bool closed = false;
  float left() const override { return l; }
  float top() const override { return t; }
  float width() const override { return w; }
  float height() const override { return h; }
  void close() override { closed = true; }
};

// A left of 0 is not written, so the stored 300 survives, while the other three values are saved
// with their fractions.
TEST_F(SettingsHelpersTest, BrokerPositionKeepsStoredValuesForPlacesOfZero) {
  FakeBrokerWindow window;
  window.l = 0;
  window.t = 1234.5f;
  window.w = 6000;
  window.h = 4000.25f;
  setBrokerWindow(&window);
  SaveSetting("MainProperties", "BrokerWindowXpos", "300");
  BrokerWindowShown = true;

  SaveBrokerWindowPosition();

  EXPECT_FALSE(BrokerWindowShown);
  EXPECT_TRUE(window.closed);
  EXPECT_EQ(GetSetting("MainProperties", "BrokerWindowXpos"), "300");
  EXPECT_EQ(GetSetting("MainProperties", "BrokerWindowYpos"), "1234.5");
  EXPECT_EQ(GetSetting("MainProperties", "BrokerWindowWidth"), "6000");
  EXPECT_EQ(GetSetting("MainProperties", "BrokerWindowHeight"), "4000.25");
}

// SetUp leaves BrokerWindowShown false, and that flag decides: a registered window with usable
// values is neither saved nor closed.
TEST_F(SettingsHelpersTest, BrokerPositionDoesNothingWhileTheWindowIsNotShown) {
  FakeBrokerWindow window;
  window.l = window.t = window.w = window.h = 100;
  setBrokerWindow(&window);
  SaveBrokerWindowPosition();
  EXPECT_FALSE(window.closed);
  EXPECT_TRUE(settings().allKeys("MainProperties").empty());
}

TEST_F(SettingsHelpersTest, ReadErrorMessage) {
  ReportPathReadError("/mnt/share/data/");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].title, "Read Error");
  EXPECT_EQ(messages_[0].text,
            "Unable to access path : /mnt/share/data/. If this drive is on a network, the error may be caused "
            "because the drive is shared as Read Only rather than Full Access.");
}

// The argument is changed in place and also returned, so both are checked, on a copy since the
// cases are literals.
TEST(CommaToPeriod, OnlyTheFirstCommaChanges) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"1,234,5", "1.234,5"}, {"12.5", "12.5"}, {"", ""}, {",", "."}, {"0,75", "0.75"}};
  for (const Case& c : cases) {
    std::string text = c.in;
    EXPECT_EQ(CommaToPeriod(text), c.out);
    EXPECT_EQ(text, c.out);
  }
}

}  // namespace
}  // namespace hv
