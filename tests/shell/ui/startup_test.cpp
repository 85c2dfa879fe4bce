// The start-up sequence: its order, the first-run question and marker, the
// tip of the day at start-up, and steps that fail without stopping it.
#include <QDir>
#include <QFile>

#include "base/paths.h"
#include "base/runtime_error.h"
#include "chart/chart_document.h"
#include "shell/first_run_marker.h"
#include "shell/startup.h"
#include "shell_fixture.h"

namespace hv {
namespace {

// Records what the start-up asks of its windows, in order.
class RecordingHost : public StartupHost {
 public:
  explicit RecordingHost(std::vector<std::string>& log) : log_(log) {}
  void installExceptionHandler() override { log_.push_back("exception handler"); }
  void setSplashBusy(bool busy) override { log_.push_back(busy ? "splash busy" : "splash idle"); }
  void setScreenPointerDefault() override { log_.push_back("pointer default"); }
  void setSplashLabel(SplashLabel label, const std::string& text) override {
    // Each label keeps its last text for a test to read afterwards, but only Warning also goes
    // into the log, so filling another label leaves the recorded order unchanged.
    labels[static_cast<int>(label)] = text;
    if (label == SplashLabel::Warning) log_.push_back("status " + text);
  }
  void repaintSplashStatus() override {}
  void hideSplashPicturePanel() override {}
  void loadSplashPicture(const std::string& path) override {
    log_.push_back("picture");
    if (badPicture) raise(481);
  }
  bool showMain() override {
    log_.push_back("show Main");
    return mainLoads;
  }
  void showSplash() override {
    log_.push_back("show splash");
    if (splashFails) raise(err::InvalidCall);
  }
  void hideSplash() override { log_.push_back("hide splash"); }
  void setMainCaption(const std::string& caption) override { log_.push_back("caption " + caption); }
  void yieldOnce() override { log_.push_back("yield"); }
  void showTipOfDay() override { log_.push_back("tip of the day"); }
  void unloadSplash() override { log_.push_back("unload splash"); }

  std::string labels[5];
  bool mainLoads = true;
  bool splashFails = false;
  bool badPicture = false;

 private:
  std::vector<std::string>& log_;
};

// The fake services and the host write into one log, so a test can check the order across both. A
// test replaces a service or sets a flag on host first and then calls run().
class StartupTest : public ShellTest {
 protected:
  void SetUp() override {
    // The base comes first: it sets up the folder and empties shellServices(), which would wipe
    // the fakes set below. Its TearDown empties them again, so the captured this does not outlive
    // the test.
    ShellTest::SetUp();
    ShellServices& s = shellServices();
    s.startupVersionCheck = [this] { log.push_back("version check"); };
    s.startTC2000Object = [this](int32_t&, int32_t&) {
      log.push_back("TC2000 start");
      return false;
    };
    s.linkCollector = [this] {
      log.push_back("collector link");
      return false;
    };
    s.openOpenDialog = [this] { log.push_back("Open dialog"); };
    writeFirstRunMarker(file("HVinit.txt"));  // not a first run unless a test says so
  }

  bool run() {
    StartupSequence seq(host);
    return seq.Form_Load();
  }

  // Declared before host, which holds a reference to it: members are built in this order and
  // destroyed in reverse.
  std::vector<std::string> log;
  RecordingHost host{log};
};

// The whole log is compared, so a missing, extra or moved step fails. No "picture" entry is
// expected, since the temporary folder holds no hvtheme.gif.
TEST_F(StartupTest, RunsEveryStepInOrder) {
  ASSERT_TRUE(run());
  const std::vector<std::string> expected = {"exception handler",
                                             "splash busy",
                                             "status Checking for updates...",
                                             "version check",
                                             "status Initializing...",
                                             "show Main",
                                             "show splash",
                                             "caption Halvane 1.99 - REALTIME",
                                             "TC2000 start",
                                             "collector link",
                                             "yield",
                                             "splash idle",
                                             "pointer default",
                                             "hide splash",
                                             "tip of the day",
                                             "Open dialog"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(host.labels[0], "Halvane 1.99");
  EXPECT_EQ(host.labels[1], "Kestrova Selbrook");
  EXPECT_EQ(host.labels[3], "");  // no component, no collector: both labels stay empty
  EXPECT_EQ(host.labels[4], "");
  // ShellTest::SetUp cleared this flag, so the start-up itself has turned it on.
  EXPECT_TRUE(RealTimeEnabled);
  EXPECT_FALSE(TC2000v4Available());
  EXPECT_EQ(NewLine, "\r\n");
  EXPECT_EQ(DoubleNewLine(), "\r\n\r\n");
  EXPECT_TRUE(reporter->entries.empty());
  EXPECT_TRUE(messages.empty());
}

TEST_F(StartupTest, SettingsSwitchTheVersionCheckAndTheTipOff) {
  SaveSetting("MainProperties", "CheckForUpdates", "False");
  SaveSetting("Tips", "Show Tips at Startup", "0");
  ASSERT_TRUE(run());
  for (const auto& step : log) {
    EXPECT_NE(step, "version check");
    EXPECT_NE(step, "status Checking for updates...");
    EXPECT_NE(step, "tip of the day");
  }
  EXPECT_EQ(log.back(), "Open dialog");
}

TEST_F(StartupTest, ComponentAndCollectorThatStartFillTheirLabels) {
  shellServices().startTC2000Object = [](int32_t& version, int32_t& revision) {
    version = 4;
    revision = 12;
    return true;
  };
  shellServices().linkCollector = [] { return true; };
  ASSERT_TRUE(run());
  EXPECT_EQ(host.labels[3], "TC2000 v4.4.12 Ready");
  EXPECT_EQ(host.labels[4], "QCollector Ready");
  EXPECT_TRUE(TC2000v4Available());
  EXPECT_TRUE(CollectorLinked);
  // ShellTest::SetUp clears CollectorLinked but not this flag, so the test puts it back itself and
  // later tests do not begin with it set.
  TC2000v4Available() = false;
}

TEST_F(StartupTest, SecondInstanceEndsBeforeTheSplashIsShown) {
  // False from showMain ends Form_Load there: neither the splash nor the Open dialog follows.
  host.mainLoads = false;
  EXPECT_FALSE(run());
  EXPECT_EQ(log.back(), "show Main");
}

TEST_F(StartupTest, AFailingStepIsReportedAndStartUpGoesOn) {
  // A component that throws, a marker that is a folder and a picture that
  // is no picture: each is reported with its step's name, and the Open
  // dialog still opens at the end.
  shellServices().startTC2000Object = [](int32_t&, int32_t&) -> bool { raise(429); };  // the component cannot be created
  QFile::remove(dir.filePath("HVinit.txt"));
  // SetUp wrote a marker file, which has to go before a folder can take its name. The folder
  // cannot be opened as a file, which the marker step reports as 75.
  ASSERT_TRUE(QDir(dir.path()).mkdir("HVinit.txt"));
  QFile picture(dir.filePath("hvtheme.gif"));
  ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
  picture.write("GIF89a, cut short");
  picture.close();
  // The host does not read the file; this flag makes it raise 481. The file still has to exist for
  // the picture to be asked for.
  host.badPicture = true;

  ASSERT_TRUE(run());
  // Reports are listed in the order they came, so this also checks that the picture comes before
  // the component and the component before the marker.
  EXPECT_EQ(reports(), (std::vector<std::string>{"frmSplash: privAssignLabels: 481", "frmSplash: privCheckTc2000v4: 429",
                                                 "frmSplash: privCheckInitFile: 75"}));
  EXPECT_EQ(log.back(), "Open dialog");
  EXPECT_TRUE(messages.empty()) << "no question without a marker file";
}

TEST_F(StartupTest, AMarkerThatCannotBeWrittenIsReportedBeforeAnyQuestion) {
  const QString marker = dir.filePath("HVinit.txt");
  QFile::remove(marker);
  QFile f(marker);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner));
  // Permissions do not bind a user such as root, for whom the write would succeed and the failure
  // could not be produced.
  if (QFile(marker).open(QIODevice::ReadWrite)) GTEST_SKIP() << "this user may write a read-only file";

  ASSERT_TRUE(run());
  EXPECT_EQ(reports(), std::vector<std::string>{"frmSplash: privCheckInitFile: 75"});
  EXPECT_TRUE(messages.empty()) << "the settings are not offered for deletion";
  // Some platforms refuse to delete a read-only file, so the write permission returns before
  // QTemporaryDir removes the folder.
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(StartupTest, FailureOfTheLoadHandlerItselfUnloadsTheSplash) {
  // An error from showSplash is not confined to a step of its own: it reaches Form_Load, which
  // reports it as 5, unloads the splash and returns false. In
  // AFailingStepIsReportedAndStartUpGoesOn the run still returns true.
  host.splashFails = true;
  EXPECT_FALSE(run());
  EXPECT_EQ(reports(), std::vector<std::string>{"frmSplash: Form_Load: 5"});
  EXPECT_EQ(log.back(), "unload splash");
}

TEST_F(StartupTest, FirstRunQuestionIsAskedOnceAndMarked) {
  struct Case {
    const char* name;
    std::string before;  // marker file contents; "-" for no file
    bool asked;
  };
  // The value is four bytes from position 144, lowest byte first, so a file needs 144 + 4 = 148
  // bytes to hold it; 146 bytes cut it in half. The length is passed to std::string because the
  // zero bytes would otherwise end the text.
  const std::string marked = std::string(144, 'x') + std::string("\x01\0\0\0", 4) + "tail";
  const Case cases[] = {
      {"no file", "-", true},
      {"empty file", "", true},
      {"truncated at the value", std::string(146, 'a'), true},
      {"another value", std::string(144, 'b') + std::string("\x02\0\0\0", 4), true},
      {"marked, with more bytes", marked, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    const std::string path = file("HVinit.txt");
    QFile::remove(QString::fromStdString(path));
    if (c.before != "-") replaceFileContents(path, c.before);
    StartupSequence seq(host);
    // The step is called alone, without the rest of the start-up. As answers is empty, the
    // fixture's handler replies No, and the marker must be written all the same.
    seq.privCheckInitFile();
    ASSERT_EQ(messages.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(messages[0].title, "Confirm");
      EXPECT_EQ(messages[0].text, kFirstRunQuestion);
      EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo);
    }
    const std::string after = readWholeFile(path);
    EXPECT_EQ(readFirstRunMarker(path), 1);
    if (c.before == "-" || c.before.size() < 148) {
      EXPECT_EQ(after.size(), 148u);
      if (c.before != "-") {
        // Bytes from the offset on belong to the value and are overwritten: of the 146 bytes in
        // the truncated case, the first 144 must survive.
        const size_t kept = std::min<size_t>(c.before.size(), kFirstRunMarkerOffset);
        EXPECT_EQ(after.substr(0, kept), c.before.substr(0, kept)) << "the other bytes are kept";
      }
    } else {
      EXPECT_EQ(after.size(), c.before.size());
    }
    // The next start asks nothing.
    messages.clear();
    seq.privCheckInitFile();
    EXPECT_TRUE(messages.empty());
  }
  EXPECT_TRUE(reporter->entries.empty());
}

TEST_F(StartupTest, YesToTheFirstRunQuestionResetsTheSettings) {
  QFile::remove(dir.filePath("HVinit.txt"));
  SaveSetting("Tips", "CurrentTip", "7");
  SaveSetting("LoadMultiplier", "IBM", "10");
  answers.push_back(MsgResult::Yes);
  StartupSequence(host).privCheckInitFile();
  EXPECT_EQ(GetSetting("Tips", "CurrentTip", "none"), "none");
  // Yes does not empty the whole store: the tip setting goes, while LoadMultiplier stays.
  EXPECT_EQ(GetSetting("LoadMultiplier", "IBM", "none"), "10");

  // No keeps them.
  QFile::remove(dir.filePath("HVinit.txt"));
  // The first half deleted this setting and wrote the marker. Without undoing both, No would have
  // nothing to keep, or the question would not come up.
  SaveSetting("Tips", "CurrentTip", "7");
  answers.push_back(MsgResult::No);
  StartupSequence(host).privCheckInitFile();
  EXPECT_EQ(GetSetting("Tips", "CurrentTip", "none"), "7");
}

}  // namespace
}  // namespace hv
