/*
 * Tests the commands behind the main frame: the Y2K pivot answer, the update check switch, the
 * settings kept around a guided tour, help topics, toolbar presses and version comparison. The
 * tour and toolbar groups use fixtures that replace process-wide state in SetUp (program folder,
 * toolbar host, active chart lookup) and put the old values back in TearDown. In the toolbar tests
 * a press goes through pressToolbarButton to a fake chart or a recording host. Both append to one
 * shared log, so a test can compare the order of calls across the two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "base/paths.h"
#include "data/chart_api.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "shell/frame_commands.h"
#include "shell/globals.h"
#include "shell/toolbar.h"
#include "shell/update_check.h"
#include "support/scoped_services.h"
#include "support/fake_printer.h"
#include "support/null_chart.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// An empty answer gives no value at all, which differs from a stored 0. Spaces are skipped even
// inside the number ("4 5" is 45), reading stops at a character that cannot belong to it ("7x9" is
// 7), and fractions round ("29.6" is 30). Values outside 0 to 99 give 0, and 99.6 already counts
// as outside.
TEST(Y2kPivot, AnswersGiveThePivotStored) {
  struct Case {
    const char* answer;
    std::optional<int> stored;
  } cases[] = {{"45", 45},   {"150", 0},  {"-3", 0},    {"abc", 0}, {" ", 0},      {"", std::nullopt},
               {"4 5", 45},  {"29.6", 30}, {"7x9", 7},   {"1e1", 10}, {"\t\n12", 12}, {"99", 99},
               {"99.6", 0}};
  for (const Case& c : cases) EXPECT_EQ(y2kPivotFromAnswer(c.answer), c.stored) << '"' << c.answer << '"';
}

// The return value tells whether something was written, not whether the answer was in range: "150"
// returns true because it stores 0 over the 50.
TEST(Y2kPivot, EmptyAnswerChangesNothing) {
  test::ScopedSettings s;
  SaveSetting("File", "y2k", "50");
  EXPECT_EQ(currentY2kPivot(), 50);
  EXPECT_FALSE(applyY2kAnswer(""));
  EXPECT_EQ(GetSetting("File", "y2k", ""), "50");
  EXPECT_TRUE(applyY2kAnswer("150"));
  EXPECT_EQ(GetSetting("File", "y2k", ""), "0");
}

// The result is the new state. With nothing stored the checks count as on, so the first toggle has
// to write "False" rather than "True".
TEST(UpdateChecks, ToggleFollowsTheStoredSetting) {
  test::ScopedSettings s;
  EXPECT_FALSE(toggleUpdateChecks());  // default on
  EXPECT_EQ(GetSetting("MainProperties", "CheckForUpdates", ""), "False");
  EXPECT_TRUE(toggleUpdateChecks());
  EXPECT_EQ(GetSetting("MainProperties", "CheckForUpdates", ""), "True");
}

// A program folder of its own with a recently-opened list.
class TourTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test runs at the same time apart. GuidedTourActive is
  // a global, so it is cleared here in case an earlier test left it set.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hv_tour_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    oldFolder_ = programFolder();
    setProgramFolder(dir_.string());
    GuidedTourActive = false;
  }
  // The tour ends first, while the program folder is still the temporary one; otherwise a recent
  // list left by an unfinished tour would be handled in the old folder. When the test has already
  // ended the tour, the call just returns false.
  void TearDown() override {
    endTourSettings();
    setProgramFolder(oldFolder_);
    fs::remove_all(dir_);
  }
  std::string rl() const { return (dir_ / "RL.txt").string(); }
  // Binary mode keeps the "\r\n" as written, so the text read back can be compared byte for byte.
  void writeRl(const std::string& text) { std::ofstream(rl(), std::ios::binary) << text; }

  test::ScopedSettings settings_;
  fs::path dir_;
  std::string oldFolder_;
};

TEST_F(TourTest, PartsResetAndCloseRestoresEverySectionAndTheRecentList) {
  // Each value names its own section, so a value restored into the wrong section would show.
  for (const char* section : kTourSections) SaveSetting(section, "k", std::string("user ") + section);
  SaveSetting("Printer", "Device", "Office");
  SaveSetting("LoadMultiplier", "x", "kept");
  writeRl("C:\\data\\AAPL.csv\r\n");

  beginTourPart(1);  // on the user's own settings
  EXPECT_TRUE(GuidedTourActive);
  EXPECT_EQ(GetSetting("NonDecimal", "k", ""), "user NonDecimal");
  SaveSetting("File", "k", "changed in part 1");

  beginTourPart(4);  // factory defaults; the tables keep what was before part 1
  EXPECT_EQ(GetSetting("CHTProperties", "k", "none"), "none");
  EXPECT_EQ(GetSetting("Ticksize", "k", "none"), "none");
  EXPECT_FALSE(fs::exists(rl()));
  SaveSetting("CHTProperties", "k", "chart saved during tour");
  SaveSetting("CHTProperties", "new", "made during tour");
  writeRl("tour list\r\n");

  EXPECT_TRUE(endTourSettings());
  EXPECT_FALSE(GuidedTourActive);
  for (const char* section : kTourSections)
    EXPECT_EQ(GetSetting(section, "k", ""), std::string("user ") + section) << section;
  EXPECT_EQ(GetSetting("Printer", "Device", ""), "Office");
  EXPECT_EQ(GetSetting("LoadMultiplier", "x", ""), "kept");
  // Restoring brings back the keys that existed before the tour, but a key first made during it is
  // not removed.
  EXPECT_EQ(GetSetting("CHTProperties", "new", ""), "made during tour");
  EXPECT_EQ(readWholeFile(rl()), "C:\\data\\AAPL.csv\r\n");
  EXPECT_FALSE(endTourSettings()) << "no tour active";
}

// The tour has to remember that there was no recent list as well as what one contained; otherwise
// the tour's own list would stay behind as the user's.
TEST_F(TourTest, ARecentListMadeDuringTheTourGoesWhenThereWasNone) {
  beginTourPart(2);
  writeRl("tour list\r\n");
  endTourSettings();
  EXPECT_FALSE(fs::exists(rl()));
}

// Parts 1 and 3 share context 1100 in different files, so a topic is identified by file and
// context together.
TEST(TourTopics, PartThreeUsesTheSecondFile) {
  EXPECT_EQ(tourPartTopic(1).file, "hvgt.hlp");
  EXPECT_EQ(tourPartTopic(1).context, 1100);
  EXPECT_EQ(tourPartTopic(3).file, "hvgt2.hlp");
  EXPECT_EQ(tourPartTopic(3).context, 1100);
  EXPECT_EQ(tourPartTopic(8).context, 1800);
}

// The words of a shipped help page from the anchor of a topic to the next
// topic heading (the whole page for no anchor), tags left out; -1 when the
// page has no such anchor.
int topicWords(const std::string& page, const std::string& anchor) {
  const std::string html = readWholeFile(std::string(HALVANE_RESOURCE_DIR) + "/" + page);
  const size_t at = html.find(anchor.empty() ? std::string("<body") : "name=\"" + anchor + "\"");
  if (at == std::string::npos) return -1;
  // The search for the next heading starts after the '>' that closes the anchor's own tag. On the
  // last topic it finds nothing and returns npos, which the std::min in the loop cuts to the page
  // size.
  const size_t end = anchor.empty() ? html.size() : html.find("<h2", html.find('>', at));
  int words = 0;
  bool inTag = false, inWord = false;
  for (size_t i = at; i < std::min(end, html.size()); ++i) {
    const char c = html[i];
    if (c == '<' || c == '>') {
      inTag = c == '<';
      // A tag also ends the current word, so letters on either side of it count as two words.
      // Digits and punctuation neither start nor end one: "don't stop" is 2 words and "3.5" is
      // none.
      inWord = false;
    } else if (!inTag && std::isalpha(static_cast<unsigned char>(c))) {
      if (!inWord) ++words;
      inWord = true;
    } else if (!inTag && std::isspace(static_cast<unsigned char>(c))) {
      inWord = false;
    }
  }
  return words;
}

// A missing anchor or page start gives -1, so the one threshold of 100 words catches both a broken
// link and a nearly empty topic.
TEST(TourTopics, EveryHelpTopicOpensOnAPageWithText) {
  std::vector<std::pair<std::string, std::string>> topics;
  for (int part = 1; part <= 8; ++part) {
    const HelpTopic t = tourPartTopic(part);
    // The shipped page has the help file's base name and the context number as its anchor: part 3,
    // hvgt2.hlp with 1100, becomes hvgt2.html with "1100".
    topics.emplace_back(t.file.substr(0, t.file.rfind('.')) + ".html", std::to_string(t.context));
  }
  // The ASCII definitions dialog's help, the contents, help on help and
  // the TradeStation Link page.
  topics.insert(topics.end(),
                {{"hvgt.html", "1900"}, {"hvhelp.html", ""}, {"hvhelp.html", "usinghelp"}, {"zrtslink.html", ""}});
  for (const auto& [page, anchor] : topics)
    EXPECT_GE(topicWords(page, anchor), 100) << page << " at \"" << anchor << '"';
}

// The toolbar with a fake chart and a host that records borders.
class FakeChart : public testing::NullChart {
 public:
  std::vector<std::string>& log;
  explicit FakeChart(std::vector<std::string>& l) : log(l) {}
  bool Sys_OV_Print() override {
    log.push_back("print");
    return true;
  }
  // Sets the global flag itself, because the broker test expects it to be up after one press and
  // down after the next.
  void Launch_InitBrokerWindow() override {
    log.push_back("broker");
    BrokerWindowShown = true;
  }
  void Launch_InitDataWindow() override { log.push_back("data window"); }
  void RemoveCrossHairs() override { log.push_back("remove cross hairs"); }
};

class RecordingHost : public ToolbarHost {
 public:
  // Holds the last border drawn for each button. A button that was never drawn has no entry, which
  // must be checked with count(), since operator[] would create one.
  std::map<int, ButtonBorder> borders;
  std::vector<std::string>& log;
  explicit RecordingHost(std::vector<std::string>& l) : log(l) {}
  void drawButtonBorder(int index, ButtonBorder border) override { borders[index] = border; }
  void openOpenDialog() override { log.push_back("open"); }
  // These values come back as the texts "1234.5" and "600" in the settings when the data window is
  // switched off.
  bool dataWindowPlace(float& left, float& top) override {
    left = 1234.5f;
    top = 600;
    return true;
  }
  void unloadDataWindow() override { log.push_back("unload data window"); }
};

class ToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZoomBoxMode = CrossHairMode = DataWindowShown = BrokerWindowShown = false;
    ActiveToolbarButton = 0;
    old_ = setToolbarHost(&host);
    chart = std::make_shared<FakeChart>(log);
    // The lookup reads chartOpen at each call, so a test can take the chart away after SetUp. It
    // captures this fixture, which is why TearDown must replace it.
    oldLookup_ = installActiveChartLookup([this] { return chartOpen ? chart : nullptr; });
  }
  void TearDown() override {
    setToolbarHost(old_);
    installActiveChartLookup(oldLookup_);
  }
  test::ScopedSettings settings_;
  std::vector<std::string> log;
  RecordingHost host{log};
  test::FakePrinter printer{{"Default", "Office Laser"}};
  std::shared_ptr<FakeChart> chart;
  bool chartOpen = true;
  ToolbarHost* old_ = nullptr;
  ActiveChartFn oldLookup_;
};

TEST_F(ToolbarTest, ToolsSwitchOnAndOffAndKeepTheirBorders) {
  pressToolbarButton(kButtonZoomBox);
  pressToolbarButton(kButtonCrossHairs);
  pressToolbarButton(kButtonDataWindow);
  EXPECT_TRUE(ZoomBoxMode && CrossHairMode && DataWindowShown);
  for (int b : {kButtonZoomBox, kButtonCrossHairs, kButtonDataWindow}) EXPECT_EQ(host.borders[b], ButtonBorder::Sunken);
  // Presses leave no button active; hovering is what sets ActiveToolbarButton below.
  EXPECT_EQ(ActiveToolbarButton, 0);

  // Hovering from the zoom box (on) to Open: Open raised, zoom box stays.
  ToolBarButtons_MouseMove(kButtonZoomBox, false);
  ToolBarButtons_MouseMove(kButtonOpen, false);
  EXPECT_EQ(host.borders[kButtonOpen], ButtonBorder::Raised);
  EXPECT_EQ(host.borders[kButtonZoomBox], ButtonBorder::Sunken);
  ToolBarButtons_MouseMove(kButtonPrint, true);  // button held: nothing
  EXPECT_EQ(ActiveToolbarButton, kButtonOpen);
  ClearButtonBorder();
  EXPECT_EQ(host.borders[kButtonOpen], ButtonBorder::Erased);
  EXPECT_EQ(host.borders.count(kButtonStatsPack), 0u) << "the hidden button never shows a border";

  pressToolbarButton(kButtonCrossHairs);
  pressToolbarButton(kButtonDataWindow);
  EXPECT_FALSE(CrossHairMode);
  EXPECT_FALSE(DataWindowShown);
  EXPECT_EQ(host.borders[kButtonCrossHairs], ButtonBorder::Erased);
  EXPECT_EQ(GetSetting("MainProperties", "DataWindowXpos", ""), "1234.5");
  EXPECT_EQ(GetSetting("MainProperties", "DataWindowYpos", ""), "600");
  // Switching the cross hairs on calls nothing on the chart, only switching them off does, and the
  // zoom box adds no entry at all.
  const std::vector<std::string> expected = {"data window", "remove cross hairs", "unload data window"};
  EXPECT_EQ(log, expected);
}

// CrossHairMode starts on and ZoomBoxMode off, so one press of each shows both directions of the
// switch without a chart.
TEST_F(ToolbarTest, WithoutAChartOnlyTheModesChange) {
  chartOpen = false;
  CrossHairMode = true;
  for (int b : {kButtonPrint, kButtonDataWindow, kButtonBroker, kButtonCrossHairs, kButtonZoomBox, kButtonStatsPack})
    pressToolbarButton(b);
  EXPECT_FALSE(CrossHairMode) << "off although there was no chart to clean";
  EXPECT_TRUE(ZoomBoxMode);
  EXPECT_FALSE(DataWindowShown);
  EXPECT_FALSE(BrokerWindowShown);
  EXPECT_TRUE(log.empty());
  // The printer is set up even though there is no chart to print; with nothing stored that means
  // the default device and landscape, code 2.
  EXPECT_EQ(printer.log, std::vector<std::string>({"select Default", "orientation 2"}));
}

TEST_F(ToolbarTest, PrintTakesThePrinterSettingsThenPrintsTheChart) {
  // The orientation's one reading: "Portrait" in any case, else landscape.
  struct Case {
    const char* orientation;
    const char* device;
    int code;
    const char* current;
  } cases[] = {{"landscape", "Office Laser", 2, "Office Laser"},
               {"PORTRAIT", "office laser", 1, "Office Laser"},
               {"sideways", "Default", 2, "Default"},
               {"Portrait", "Gone Printer", 1, "Default"}};  // no longer installed: the printer stays
  // The cases share one printer and depend on their order: the last one expects "Default" because
  // the third selected it. "office laser" shows that device names match in any letter case.
  for (const Case& c : cases) {
    log.clear();
    printer.log.clear();
    SaveSetting("Printer", "Orientation", c.orientation);
    SaveSetting("Printer", "Device", c.device);
    pressToolbarButton(kButtonPrint);
    EXPECT_EQ(log, std::vector<std::string>({"print"})) << c.orientation;
    EXPECT_EQ(printer.orientation, c.code) << c.orientation;
    EXPECT_EQ(printer.device, c.current) << c.device;
  }
}

TEST_F(ToolbarTest, OpenAndBrokerButtons) {
  pressToolbarButton(kButtonOpen);
  pressToolbarButton(kButtonBroker);
  EXPECT_TRUE(BrokerWindowShown);
  EXPECT_EQ(host.borders[kButtonBroker], ButtonBorder::Sunken);
  pressToolbarButton(kButtonBroker);  // no broker window registered: the flag still clears
  EXPECT_FALSE(BrokerWindowShown);
  EXPECT_EQ(log, std::vector<std::string>({"open", "broker"}));
}

// Parts compare as numbers, not text, so 1.100 is above 1.99.9. A missing part counts as 0, making
// 1.99 equal to 1.99.0, and an empty or non-numeric version gives no result.
TEST(UpdateVersions, ComparisonAndOutcomes) {
  struct Case {
    const char* a;
    const char* b;
    std::optional<int> cmp;
  } cases[] = {{"1.99.2", "1.99.1", 1}, {"1.99.1", "1.99.1", 0}, {"1.99", "1.99.0", 0},
               {"1.100", "1.99.9", 1},  {"1.9", "1.10", -1},     {"", "1.0", std::nullopt},
               {"1.x", "1.0", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(compareVersions(c.a, c.b), c.cmp) << c.a << " vs " << c.b;

  VersionFile f{"1.99.2", "ftp://example/halvane.exe", "fixes", ""};
  // The file's 1.99.2 is newer than the running 1.99.1, so the update stays Available even though
  // its ftp address is dropped.
  UpdateResult r = evaluateVersionFile(f);
  EXPECT_EQ(r.outcome, UpdateOutcome::Available);
  EXPECT_EQ(r.file.downloadURL, "") << "only http and https addresses are kept";
  EXPECT_EQ(updateAvailableMessage(r.file),
            "The current version of Halvane is 1.99.2\n\nYour version of Halvane is 1.99.1\n\n");
  EXPECT_TRUE(isOpenableDownloadUrl("HTTPS://example.com/x"));
  EXPECT_FALSE(isOpenableDownloadUrl("file:///etc/passwd"));
  // A version that cannot be read gives an error code, and that code has no message text.
  EXPECT_EQ(evaluateVersionFile({"abc", "", "", ""}).errorCode, kUpdateNoVersion);
  EXPECT_EQ(updateErrorMessage(kUpdateNoVersion), std::nullopt);
}

}  // namespace
}  // namespace hv
