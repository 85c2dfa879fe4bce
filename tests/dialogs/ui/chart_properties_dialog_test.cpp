/*
 * Drives the chart properties dialog through its real widgets and checks what reaches a recording
 * chart and the settings store. A test first puts odd values into the chart's vector or the
 * settings, since the dialog reads both while it opens, then finds controls by object name and
 * edits them. OK and Apply show up as entries in chart->put, "Set as default" as stored settings
 * that a new chart's vector picks up. Colour, font and picture choices come from the fixture's
 * queues, which must be filled before the button is clicked; an empty queue counts as a cancel.
 */
#include "dialogs/ui/chart_properties_dialog.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <map>

#include "dialog_fixture.h"
#include "dialogs/ui/up_down.h"
#include "frame/frame_layout.h"
#include "platform/picture.h"
#include "platform/qt/surface_widget.h"
#include "platform/settings_store.h"

namespace hv {
namespace {

// Differs from the white of the other samples, so a test can tell which sample took the pane's
// colour.
constexpr Colour kPaneColour = 0x00EEDD;

// An item as the chart reads it, as text.
std::string reading(const PPV& p, const EditedItemEntry& entry) {
  // Brings values of different types to one text, so that a number in the vector and the same
  // number read back from the settings as a string compare equal. A colour 192 and the text "192"
  // both give "192", and for a Number item "5x" gives "5".
  const Variant& v = p[entry.item];
  switch (entry.form) {
    case ItemForm::Check:
      // Check items are not all read by one rule: the entry says whether its switch goes through
      // frameSwitchOn, counts as on only when its leading number is 1, or follows ppvSwitchOn.
      if (entry.reading == SwitchReading::NonZero) return frameSwitchOn(p, entry.item) ? "1" : "0";
      if (entry.reading == SwitchReading::LeadingOne) return Val(v) == 1 ? "1" : "0";
      return ppvSwitchOn(v) ? "1" : "0";
    case ItemForm::Colour:
    case ItemForm::Option: return CStr(Variant(CLng(v)));
    case ItemForm::FontSize: return CStr(Variant(CSng(v)));
    case ItemForm::Number: return CStr(Variant(Val(v)));
    default: return CStr(v);
  }
}

class ChartDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Stands in for picture decoding by looking at the path alone: a name ending in .txt fails as
    // an invalid picture, and other paths give a 2 by 2 picture of four equal pixels. That is why
    // the one-byte files made by file() are enough.
    oldLoader_ = installPictureLoader([](const std::string& path) {
      if (path.ends_with(".txt")) throw RuntimeError(err::InvalidPicture);
      Picture p;
      p.width = p.height = 2;
      p.pixels = std::make_shared<std::vector<uint32_t>>(4, 0xFF0000FFu);
      return p;
    });
  }
  void TearDown() override {
    // The loader goes back before the base class takes down its own hooks, the reverse of SetUp.
    installPictureLoader(std::move(oldLoader_));
    DialogTest::TearDown();
  }

  std::unique_ptr<ChartProperties> open() {
    // Shown without a modal loop, so the test keeps control and can click and read widgets
    // directly.
    auto dlg = std::make_unique<ChartProperties>(chart, nullptr, [] { return kPaneColour; });
    dlg->show();
    return dlg;
  }
  template <typename W>
  static W* child(QWidget& dlg, const char* name) {
    W* w = dlg.findChild<W*>(name);
    // EXPECT and not ASSERT, because ASSERT needs a function returning void; the name in the
    // message tells which control was not found.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static QString text(QWidget& dlg, const char* name) { return child<QLineEdit>(dlg, name)->text(); }
  // A file that exists, for the picture paths.
  std::string file(const char* name) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
    return path.toStdString();
  }

  QTemporaryDir dir;

 private:
  PictureLoader oldLoader_;
};

TEST_F(ChartDialogTest, OpensOnTheStoredTabWithApplyDisabledAndOutOfRangeItemsCorrected) {
  // Settings and vector are prepared before open(), which reads them. The bad values are not all
  // pulled to the nearest limit: a margin of 150000 falls back to 0, while a thickness of 250
  // becomes 100, a print thickness of 0 becomes 1 and 1200 seconds become 999.
  SaveSetting("CHTProperties", "Tab", "3");
  chart->ppv[ppv::RightMargin] = int32_t{150000};
  chart->ppv[ppv::PPVChartThickness] = int32_t{250};
  chart->ppv[ppv::PPVPrintThickness] = int32_t{0};
  chart->ppv[ppv::RT_UpdateSec] = int32_t{1200};
  auto dlg = open();
  EXPECT_EQ(dlg->windowTitle(), "Chart Properties");
  EXPECT_EQ(dlg->SSTab1()->currentIndex(), 3);
  EXPECT_EQ(dlg->SSTab1()->tabText(4), "&Y-Axis ");
  EXPECT_FALSE(child<QPushButton>(*dlg, "BtnApply")->isEnabled());
  EXPECT_EQ(text(*dlg, "CPRightMargin"), "0");
  EXPECT_EQ(text(*dlg, "txtChartThickness"), "100");
  EXPECT_EQ(text(*dlg, "txtPrintThickness"), "1");
  EXPECT_EQ(text(*dlg, "txtUpdateSeconds"), "999");
  EXPECT_TRUE(child<QRadioButton>(*dlg, "OptionMainChartFormat_2")->isChecked());
  // The samples at their sizes, on their colours.
  struct Box {
    const char* name;
    QSize size;
    Colour back;
  };
  // Only the right-hand sample starts on the colour supplied by the opener; the others start on
  // white.
  for (const Box& b : {Box{"CPDatePic", {101, 45}, 0xFFFFFF}, Box{"CPGridPic", {105, 53}, 0xFFFFFF},
                       Box{"CPLeftPic", {65, 45}, 0xFFFFFF}, Box{"CPRightPic", {65, 45}, kPaneColour},
                       Box{"CPBackColorPic", {97, 69}, 0xFFFFFF}}) {
    SurfaceWidget* w = dlg->box(b.name);
    ASSERT_NE(w, nullptr) << b.name;
    EXPECT_EQ(w->size(), b.size) << b.name;
    EXPECT_EQ(w->surface().BackColor(), b.back) << b.name;
  }
  EXPECT_EQ(dlg->dateSampleText(), "July 1997");
  // 8421504 is 0x808080, a middle grey.
  EXPECT_EQ(dlg->box("CPGridPic")->surface().ForeColor(), 8421504u);
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(ChartDialogTest, AStoredTabThatIsNoTabOpensTheFirstWithoutAMessage) {
  // One case for each way to be unusable: no number, a number past the last tab, a fraction and a
  // negative number.
  for (const char* stored : {"abc", "9", "1.5", "-2"}) {
    SaveSetting("CHTProperties", "Tab", stored);
    // The dialog lives only to the end of this statement, so each stored value meets a newly built
    // one.
    EXPECT_EQ(open()->SSTab1()->currentIndex(), 0) << stored;
  }
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(ChartDialogTest, EverySettingTravelsToTheChartAndThroughItsDefaultToANewChart) {
  auto dlg = open();
  const std::string picture = file("theme.gif");
  std::map<int, std::string> expected;
  auto pick = [&](const char* button) { child<QPushButton>(*dlg, button)->click(); };
  // The pickers first: choosing a picture ticks "Show Image".
  colours = {0x0000C0, 0x00C000, 0xC00000};
  pick("Command6");  // the background
  pick("Command3");  // the date strip's back colour
  pick("Command5");  // the grid
  // The scripted colours in decimal: 0x0000C0 is 192, 0x00C000 is 49152 and 0xC00000 is 12582912.
  // The single grid colour goes into two items, 38 and 40.
  expected[47] = "192";
  expected[34] = "49152";
  expected[38] = expected[40] = "12582912";
  fonts = {FontChoice{"Courier New", 9, 0x000011}, FontChoice{"Arial", 10, 0x000022}, FontChoice{"Arial", 11, 0x000033},
           FontChoice{"Verdana", 12, 0x000044}};
  pick("Command1");
  pick("Command8");
  pick("Command10");
  pick("Command17");
  // Each font pick fills three items: colour, name and size. Command1 takes the first queued font,
  // so 33, 35 and 36 expect 17 (0x11), Courier New and 9; the other three buttons follow in queue
  // order.
  const std::map<int, std::string> fontItems = {{33, "17"},          {35, "Courier New"}, {36, "9"},  {27, "34"},
                                                {29, "Arial"},       {31, "10"},          {28, "51"}, {30, "Arial"},
                                                {32, "11"},          {52, "68"},          {53, "Verdana"},
                                                {54, "12"}};
  expected.insert(fontItems.begin(), fontItems.end());
  pictures = {picture};
  pick("Command13");
  expected[48] = picture;
  EXPECT_TRUE(dlg->image1().visible);

  const std::map<int, const char*> typed = {{19, "12"}, {57, "5x"}, {59, "20"}, {120, "45"}};
  for (const auto& [item, t] : typed) {
    child<QLineEdit>(*dlg, findEntry(chartItemEntries(), item)->control)->setText(t);
    // The expected text goes through Val as the chart's reading does, so the "5x" typed for item
    // 57 is expected as "5".
    expected[item] = CStr(Variant(Val(Variant(t))));
  }
  child<QRadioButton>(*dlg, "OptionMainChartFormat_3")->click();
  expected[60] = "3";
  for (const EditedItemEntry& s : chartItemEntries()) {
    if (s.form != ItemForm::Check) continue;
    auto* box = child<QCheckBox>(*dlg, s.control);
    // Splitters first would grey the title-bar box: it comes before them.
    expected[s.item] = box->isChecked() ? "0" : "1";
    box->click();
  }
  ASSERT_TRUE(child<QPushButton>(*dlg, "BtnApply")->isEnabled());
  child<QPushButton>(*dlg, "BtnApply")->click();
  EXPECT_FALSE(child<QPushButton>(*dlg, "BtnApply")->isEnabled());
  ASSERT_EQ(chart->put.size(), 1u);
  EXPECT_EQ(std::count(chart->calls.begin(), chart->calls.end(), "LoadOver"), 0) << "Apply never reloads";
  // A reference into chart->put, valid as long as no further hand-back makes the vector grow.
  const PPV& put = chart->put.back();

  // The defaults must be stored before newChartVector() runs, because that function builds its
  // vector from the settings.
  for (const DefaultGroup& g : chartDefaultGroups()) EXPECT_TRUE(setAsDefault(child<QPushButton>(*dlg, g.button)));
  const PPV fresh = RecordingChart::newChartVector();
  for (const EditedItemEntry& s : chartItemEntries()) {
    // Every entry of the table needs an expectation. An item added there without a step in this
    // test stops here, where operator[] would otherwise quietly supply an empty string.
    ASSERT_TRUE(expected.count(s.item)) << s.item;
    EXPECT_EQ(reading(put, s), expected[s.item]) << s.control << " " << s.item << " applied";
    // The date strip's show flag has no default.
    if (s.item != ppv::ShowDate) {
      EXPECT_EQ(reading(fresh, s), expected[s.item]) << s.control << " " << s.item;
    }
  }
  // Thickness and margin travel as numbers, so the chart can always read them.
  EXPECT_EQ(put[ppv::PPVChartThickness], Variant(5.0));
  EXPECT_EQ(GetSetting("CHTProperties", "PPVChartThickness"), "5");
  for (int item : {1, 42, 61, 90, 122}) EXPECT_EQ(put[item], chart->ppv[item]) << item;
}

TEST_F(ChartDialogTest, LimitRulesSpinnersAndTheBoxesThatDependOnEachOther) {
  auto dlg = open();
  auto* margin = child<QLineEdit>(*dlg, "CPRightMargin");
  margin->setText("-5");
  EXPECT_EQ(margin->text(), "0");
  // 100000 is the largest margin accepted. One step above it gives 0, and a step down from 0 stays
  // at 0, so the margin does not wrap downwards.
  margin->setText("100000");
  EXPECT_EQ(margin->text(), "100000");
  child<UpDown>(*dlg, "UpDown1")->upButton()->click();
  EXPECT_EQ(margin->text(), "0");
  child<UpDown>(*dlg, "UpDown1")->downButton()->click();
  EXPECT_EQ(margin->text(), "0");
  auto* thick = child<QLineEdit>(*dlg, "txtChartThickness");
  // An empty thickness becomes the lowest value, 1. Unlike the margin, the thickness wraps both
  // ways: down from 1 gives 100, up from 100 gives 1. The print thickness goes from 1 down to 999.
  thick->setText("");
  EXPECT_EQ(thick->text(), "1");
  child<UpDown>(*dlg, "UpDown2")->downButton()->click();
  EXPECT_EQ(thick->text(), "100");
  child<UpDown>(*dlg, "UpDown2")->upButton()->click();
  EXPECT_EQ(thick->text(), "1");
  auto* print = child<QLineEdit>(*dlg, "txtPrintThickness");
  print->setText("1");
  child<UpDown>(*dlg, "UpDown3")->downButton()->click();
  EXPECT_EQ(print->text(), "999");

  // Unticking the splitters greys the title-bar box, which keeps its tick.
  auto* titles = child<QCheckBox>(*dlg, "CPShowTitleBars");
  titles->click();
  ASSERT_TRUE(titles->isChecked());
  child<QCheckBox>(*dlg, "CPShowSplitters")->click();
  EXPECT_FALSE(titles->isEnabled());
  EXPECT_TRUE(titles->isChecked());
  // Unticking the collector's events puts 32 seconds back; ticking leaves them.
  auto* seconds = child<QLineEdit>(*dlg, "txtUpdateSeconds");
  auto* collector = child<QCheckBox>(*dlg, "chkUseQCollectorEvents");
  seconds->setText("7");
  // The box starts unticked, so this click ticks it and the 7 stays; the next click unticks it and
  // brings the 32.
  collector->click();
  EXPECT_EQ(seconds->text(), "7");
  collector->click();
  EXPECT_EQ(seconds->text(), "32");
  child<QPushButton>(*dlg, "BtnCommand")->click();  // OK applies
  const PPV& put = chart->put.back();
  // The title-bar box is greyed by now, yet its tick is still handed back as 1.
  EXPECT_EQ(put[ppv::ShowTitleBars], Variant(int16_t{1}));
  EXPECT_EQ(put[ppv::PPVPrintThickness], Variant(999.0));
  EXPECT_EQ(put[ppv::RT_UpdateSec], Variant(32.0));
  EXPECT_FALSE(dlg->isVisible());
}

TEST_F(ChartDialogTest, OkWithoutAnEditHandsBackAndCancelChangesNothing) {
  {
    auto dlg = open();
    child<QPushButton>(*dlg, "BtnCommand")->click();
    // OK hands the vector back even when nothing was edited, and the items read the same as a new
    // chart's.
    ASSERT_EQ(chart->put.size(), 1u);
    for (int item : {18, 19, 20, 47, 57, 60}) EXPECT_EQ(reading(chart->put[0], *findEntry(chartItemEntries(), item)),
                                                       reading(RecordingChart::newChartVector(), *findEntry(chartItemEntries(), item)));
  }
  auto dlg = open();
  child<QCheckBox>(*dlg, "CPShowDate")->click();
  child<QLineEdit>(*dlg, "CPRightMargin")->setText("40");
  dlg->SSTab1()->setCurrentIndex(5);
  dlg->close();
  // Still the one hand-back from the first dialog. Closing drops the edits but stores the tab, and
  // the fallback "none" shows that no margin default was written.
  EXPECT_EQ(chart->put.size(), 1u);
  EXPECT_EQ(GetSetting("CHTProperties", "Tab"), "5");
  EXPECT_EQ(GetSetting("CHTProperties", "RightMargin", "none"), "none");
}

TEST_F(ChartDialogTest, PickersCancelledOrGivenNoPictureChangeNothing) {
  auto dlg = open();
  // Nothing is queued, so each picker reports a cancel.
  for (const char* button : {"Command6", "Command13", "Command17", "Command1", "Command3", "Command5", "Command8"})
    child<QPushButton>(*dlg, button)->click();
  EXPECT_FALSE(child<QPushButton>(*dlg, "BtnApply")->isEnabled());
  EXPECT_EQ(dlg->dateSampleText(), "July 1997");
  // The background colour dialog shows the current colour; the date's and
  // the grid's show none.
  ASSERT_EQ(colourPresets.size(), 3u);
  EXPECT_EQ(colourPresets[0], std::optional<Colour>(0xFFFFFF));
  EXPECT_FALSE(colourPresets[1]);
  // The title font dialog shows the title's colour, font and size.
  EXPECT_EQ(fontPresets.at(0).name, "Tahoma");
  EXPECT_EQ(fontPresets.at(0).colour, std::optional<Colour>(0));

  const std::string before = dlg->values().text(ppv::GeneralBackImage);
  // The .txt ending makes the fixture's loader throw. The user gets one message, and the stored
  // path, the "Show Image" tick and the Apply button stay as they were.
  pictures = {file("notes.txt")};
  child<QPushButton>(*dlg, "Command13")->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Warning: The file you selected is not a valid image file.");
  EXPECT_EQ(dlg->values().text(ppv::GeneralBackImage), before);
  EXPECT_FALSE(child<QCheckBox>(*dlg, "CPShowImage")->isChecked());
  EXPECT_FALSE(child<QPushButton>(*dlg, "BtnApply")->isEnabled());
  EXPECT_TRUE(reports.dialogs().empty());

  // A grid colour puts the grid on the price pane's colour; Apply then puts
  // the grid and scales on the chosen background.
  colours = {0x0000FF, 0x123456};
  child<QPushButton>(*dlg, "Command5")->click();
  EXPECT_EQ(dlg->box("CPGridPic")->surface().BackColor(), kPaneColour);
  child<QPushButton>(*dlg, "Command6")->click();
  EXPECT_EQ(dlg->box("CPLeftPic")->surface().BackColor(), 0xFFFFFFu) << "only the background sample until Apply";
  child<QPushButton>(*dlg, "BtnApply")->click();
  for (const char* name : {"CPGridPic", "CPLeftPic", "CPRightPic"})
    EXPECT_EQ(dlg->box(name)->surface().BackColor(), 0x123456u) << name;
}

TEST_F(ChartDialogTest, ALoadStoppingOnABadItemKeepsItAndFillsTheRest) {
  // Neither value fits its control: the format options are 1 to 3, and "big" is no size.
  chart->ppv[ppv::PPVMainFormat] = Variant("7");
  chart->ppv[ppv::DateFontSize] = Variant("big");
  auto dlg = open();
  EXPECT_TRUE(reports.reported("ChartProperties: Form_Load", 380));
  for (const char* o : {"OptionMainChartFormat_1", "OptionMainChartFormat_2", "OptionMainChartFormat_3"})
    EXPECT_FALSE(child<QRadioButton>(*dlg, o)->isChecked()) << o;
  EXPECT_TRUE(child<QCheckBox>(*dlg, "CPShowDate")->isChecked());
  EXPECT_TRUE(child<QCheckBox>(*dlg, "CPShowVerticalGrid")->isChecked());
  EXPECT_EQ(text(*dlg, "txtUpdateSeconds"), "32");
  child<QPushButton>(*dlg, "BtnCommand")->click();
  const PPV& put = chart->put.back();
  // The items that could not be shown come back exactly as the chart held them, as text, so OK
  // does not replace them with a made-up value.
  EXPECT_EQ(put[ppv::PPVMainFormat], Variant("7"));
  EXPECT_EQ(put[ppv::DateFontSize], Variant("big"));
  EXPECT_EQ(put[ppv::ShowDate], Variant(int16_t{1}));
  EXPECT_EQ(put[ppv::RightScaleShow], Variant(int16_t{1}));
  EXPECT_EQ(put[ppv::ShowVerticalGrid], Variant(int16_t{1}));
}

TEST_F(ChartDialogTest, OpenerChoosesTheTabOverTheStoredOne) {
  SaveSetting("CHTProperties", "Tab", "2");
  for (int tab : {-1, 4}) {
    // showChartProperties blocks until the dialog closes, so the checks are queued first and run
    // inside its event loop. The reject() there is what lets the call return.
    QTimer::singleShot(0, [tab] {
      auto* dlg = qobject_cast<ChartProperties*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      // -1 means the opener has no wish and the stored tab 2 is used; 4 wins over the stored tab.
      EXPECT_EQ(dlg->SSTab1()->currentIndex(), tab == 4 ? 4 : 2);
      dlg->reject();
    });
    showChartProperties(nullptr, chart, [] { return kPaneColour; }, tab);
  }
}

}  // namespace
}  // namespace hv
