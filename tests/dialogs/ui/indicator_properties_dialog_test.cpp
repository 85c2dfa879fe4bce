/*
 * Drives the indicator properties dialog by control name against a recording chart and checks the
 * vector it hands back, the defaults it stores and the order of its calls to the chart. The broad
 * test walks the dialog's own item table, so the form of an item decides which control is worked
 * and how its value is compared. Only Apply is expected to reach the chart here: OK and the other
 * ways of closing drop unapplied edits but store the current tab. Picker answers are queued before
 * the click that uses them.
 */
#include "dialogs/ui/indicator_properties_dialog.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>

#include <map>

#include "dialog_fixture.h"
#include "platform/qt/surface_widget.h"
#include "platform/settings_store.h"

namespace hv {
namespace {

// The same numbers at every drawing.
SampleRandom fixedRandom() {
  // With a constant in place of random numbers, two drawings of a sample differ only when a
  // setting has changed, which the image comparison in the slider test relies on.
  return [] { return 0.25; };
}

// An item as the chart reads it, as text.
std::string reading(const Variant& v, ItemForm form) {
  // Number and text forms of one value must compare equal, as applied values may be numbers while
  // defaults come from stored settings. The length goes through Val, so the text "17" and the
  // number 17 both read "17".
  switch (form) {
    case ItemForm::Check: return ppvSwitchOn(v) ? "1" : "0";
    case ItemForm::Colour:
    case ItemForm::Whole:
    case ItemForm::Option: return CStr(Variant(CLng(v)));
    case ItemForm::FontSize: return CStr(Variant(CSng(v)));
    case ItemForm::Number:
    case ItemForm::RsiLength: return CStr(Variant(Val(v)));
    default: return CStr(v);
  }
}

class IndicatorDialogTest : public DialogTest {
 protected:
  std::unique_ptr<OVProperties> open() {
    auto dlg = std::make_unique<OVProperties>(chart, nullptr, fixedRandom());
    dlg->show();
    return dlg;
  }
  template <typename W>
  static W* child(QWidget& dlg, const char* name) {
    W* w = dlg.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
};

TEST_F(IndicatorDialogTest, OpensWithApplyDisabledEveryTabAndEverySampleDrawn) {
  auto dlg = open();
  EXPECT_EQ(dlg->windowTitle(), "Indicator Properties");
  EXPECT_FALSE(child<QPushButton>(*dlg, "BtnApply")->isEnabled());
  EXPECT_FALSE(child<QPushButton>(*dlg, "Command45")->isEnabled());
  EXPECT_FALSE(child<QPushButton>(*dlg, "Command41")->isEnabled());
  EXPECT_FALSE(child<QPushButton>(*dlg, "Btnhelp")->isVisible());
  EXPECT_EQ(dlg->OVTAB()->count(), kIndicatorTabCount);
  EXPECT_EQ(dlg->OVTAB()->tabText(7), "&General");
  for (const IndicatorSampleInfo& s : indicatorSamples()) {
    SurfaceWidget* box = child<SurfaceWidget>(*dlg, s.box);
    EXPECT_EQ(box->size(), QSize(109, 89)) << s.box;
    EXPECT_EQ(box->surface().BackColor(), 0xFFFFFFu) << s.box << ": the chart's back colour";
  }
  // The text and the slider show the same length and have to agree from the start.
  EXPECT_EQ(child<QLineEdit>(*dlg, "txtRSILength")->text(), "9");
  EXPECT_EQ(child<QSlider>(*dlg, "sliderRSILength")->value(), 9);
  EXPECT_TRUE(reports.dialogs().empty());
  // Opening reads the vector once and makes no other recorded call.
  EXPECT_EQ(chart->calls, std::vector<std::string>{"GetPPV"});
}

TEST_F(IndicatorDialogTest, EverySettingTravelsToTheChartAndThroughItsDefaultToANewChart) {
  auto dlg = open();
  std::map<int, std::string> expected;
  Colour colour = 0x102030;
  bool fontPicked = false;
  for (const IndicatorItem& i : indicatorItems()) {
    const int item = i.entry.item;
    switch (i.entry.form) {
      case ItemForm::Check:
      // A Whole item is worked by a check box too; it differs from Check only in how its value is
      // read.
      case ItemForm::Whole: {
        auto* box = child<QCheckBox>(*dlg, i.entry.control);
        // Noted before the click, as the opposite of the state shown.
        expected[item] = box->isChecked() ? "0" : "1";
        box->click();
        break;
      }
      case ItemForm::Colour:
        if (item == ppv::PPVOVPLColor) {  // cannot be changed
          // No control changes this colour, so the value the chart already holds is expected to
          // come through.
          expected[item] = reading(chart->ppv[item], i.entry.form);
          break;
        }
        // Each item gets a colour of its own, which exposes two items that were swapped. The first
        // one is 0x102030 + 0x010101 = 0x112131, expected as "1122609".
        colour += 0x010101;
        colours.push_back(colour);
        expected[item] = std::to_string(colour);
        child<QPushButton>(*dlg, i.entry.control)->click();
        break;
      case ItemForm::FontName:
      case ItemForm::FontSize:
        // One picker sets both name and size, so it is opened for whichever item comes first and
        // the other only notes its expectation.
        if (!fontPicked) {
          fonts.push_back(FontChoice{"Courier New", 11.5f, {}});
          child<QPushButton>(*dlg, "Command26")->click();
          fontPicked = true;
        }
        expected[item] = i.entry.form == ItemForm::FontName ? "Courier New" : "11.5";
        break;
      case ItemForm::RsiLength:
        // Moving the slider is enough: the length text follows it.
        child<QSlider>(*dlg, "sliderRSILength")->setValue(17);
        expected[item] = "17";
        break;
      // A form this switch does not handle stops the test, so a new kind of item cannot go by
      // unchecked.
      default: FAIL() << i.entry.control;
    }
  }
  // Empty queues prove that every scripted answer was asked for, so no button skipped its picker.
  EXPECT_TRUE(colours.empty() && fonts.empty());
  EXPECT_EQ(fontPresets.at(0).name, "Tahoma");  // the signals box's font as loaded
  ASSERT_TRUE(child<QPushButton>(*dlg, "BtnApply")->isEnabled());
  child<QPushButton>(*dlg, "BtnApply")->click();
  EXPECT_FALSE(child<QPushButton>(*dlg, "BtnApply")->isEnabled());
  // The chart takes the copy and reloads with it.
  ASSERT_EQ(chart->calls.size(), 4u);
  EXPECT_EQ(chart->calls[2], "PutPPV");
  EXPECT_EQ(chart->calls[3], "LoadOver");
  const PPV& put = chart->put.back();

  for (const DefaultGroup& g : indicatorDefaultGroups()) {
    // A click on a disabled button does nothing, so no notice would appear and setAsDefault would
    // return false.
    if (child<QPushButton>(*dlg, g.button)->isEnabled()) {
      EXPECT_TRUE(setAsDefault(child<QPushButton>(*dlg, g.button))) << g.button;
    }
  }
  // Built only after the defaults are stored, because it reads them from the settings.
  const PPV fresh = RecordingChart::newChartVector();
  for (const IndicatorItem& i : indicatorItems()) {
    EXPECT_EQ(reading(put[i.entry.item], i.entry.form), expected[i.entry.item]) << i.entry.control << " applied";
    EXPECT_EQ(reading(fresh[i.entry.item], i.entry.form), expected[i.entry.item]) << i.entry.control << " as default";
  }
  // The items the dialog does not edit travel unchanged.
  for (int item : {1, 2, 19, 47, 57, 120, 121}) EXPECT_EQ(put[item], chart->ppv[item]) << item;
}

TEST_F(IndicatorDialogTest, CancelAndOkWithoutApplyChangeNothingAndEveryCloseStoresTheTab) {
  struct Case {
    const char* how;
    int tab;
  };
  // Each way of closing has its own tab number, so the stored value shows that this very close
  // wrote it.
  for (const Case c : {Case{"BtnCancel", 5}, Case{"BtnCommand", 8}, Case{"close box", 2}, Case{"Esc", 10}}) {
    auto dlg = open();
    // Two edits, a tick and a colour, are left unapplied on purpose; neither may reach the chart.
    child<QCheckBox>(*dlg, "OVSC")->click();
    colours.push_back(0x00FF00);
    child<QPushButton>(*dlg, "Command21")->click();
    dlg->OVTAB()->setCurrentIndex(c.tab);
    if (std::string(c.how) == "close box") {
      dlg->close();
    } else if (std::string(c.how) == "Esc") {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(dlg.get(), &esc);
    } else {
      child<QPushButton>(*dlg, c.how)->click();
    }
    EXPECT_FALSE(dlg->isVisible()) << c.how;
    // BtnCommand is among the cases: here it closes without handing anything back, unlike the
    // same-named button of the chart properties dialog.
    EXPECT_TRUE(chart->put.empty()) << c.how;
    EXPECT_EQ(GetSetting("Indicators", "Tab"), std::to_string(c.tab)) << c.how;
    EXPECT_EQ(GetSetting("Indicators", "PPVOVAligUI", "none"), "none");
  }
}

TEST_F(IndicatorDialogTest, CancelledPickersChangeNothingButTheSignalColoursEnableApplyFirst) {
  for (const char* button : {"Command21", "Command29", "Command40", "Command26", "Command6", "Command31"}) {
    // A new dialog for each button, so Apply starts disabled every time.
    auto dlg = open();
    const std::string before = CStr(dlg->values().value(68));
    child<QPushButton>(*dlg, button)->click();  // nothing scripted: cancelled
    const bool signalColour = std::string(button) == "Command6" || std::string(button) == "Command31";
    // The two signal colour buttons enable Apply before the picker answers, so even a cancel
    // leaves it enabled; with the others it stays disabled.
    EXPECT_EQ(child<QPushButton>(*dlg, "BtnApply")->isEnabled(), signalColour) << button;
    EXPECT_EQ(CStr(dlg->values().value(68)), before);
  }
  EXPECT_TRUE(reports.dialogs().empty()) << "a cancel shows no message";
}

TEST_F(IndicatorDialogTest, SetAsDefaultWritesTheEditedValueWithoutApplying) {
  auto dlg = open();
  colours.push_back(0x0000AA);
  child<QPushButton>(*dlg, "Command9")->click();
  ASSERT_TRUE(setAsDefault(child<QPushButton>(*dlg, "Command12")));
  // 0x0000AA is 170. The button stores its whole group, so the colour that was not edited is
  // written as well, as 255.
  EXPECT_EQ(GetSetting("Indicators", "PPVOVAOIncColor"), "170");
  EXPECT_EQ(GetSetting("Indicators", "PPVOVAODecColor"), "255");
  EXPECT_TRUE(chart->put.empty());
  EXPECT_TRUE(child<QPushButton>(*dlg, "BtnApply")->isEnabled());
  // 65280 is 0x00FF00, the colour the chart had before; storing a default leaves the open chart
  // alone.
  EXPECT_EQ(CLng(chart->ppv[85]), 65280);
}

TEST_F(IndicatorDialogTest, SliderMovesTheTextAndTheSampleAndAnOutOfRangeLengthIsClamped) {
  // A length of 0 is below the slider's range and is raised to 3 before the sample is drawn with
  // it.
  chart->ppv[ppv::PPVOVRSILength] = Variant("0");
  auto dlg = open();
  auto* slider = child<QSlider>(*dlg, "sliderRSILength");
  auto* text = child<QLineEdit>(*dlg, "txtRSILength");
  EXPECT_EQ(text->text(), "3");
  EXPECT_EQ(slider->value(), 3);
  EXPECT_TRUE(reports.dialogs().empty()) << "the sample divides by no 0";
  // A deep copy, so that repainting the sample cannot alter the picture kept for comparison.
  const QImage before = dlg->sampleBox(IndicatorSample::EO)->surface().image().copy();
  slider->setFocus();
  // One press of the right arrow moves the slider a single step, from 3 to 4.
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(slider, &right);
  EXPECT_EQ(text->text(), "4");
  EXPECT_NE(dlg->sampleBox(IndicatorSample::EO)->surface().image(), before);
  EXPECT_TRUE(child<QPushButton>(*dlg, "BtnApply")->isEnabled());
  child<QPushButton>(*dlg, "BtnApply")->click();
  // The length goes back as text, "4", and not as a number.
  EXPECT_EQ(chart->put.back()[ppv::PPVOVRSILength], Variant("4"));
}

TEST_F(IndicatorDialogTest, SquatBoxHandsBackItsFlag) {
  chart->ppv[ppv::PPVOVOHLCSquatEnabled] = Variant("1");
  auto dlg = open();
  auto* squat = child<QCheckBox>(*dlg, "CHKShowSquat");
  EXPECT_TRUE(squat->isChecked());
  squat->click();
  child<QPushButton>(*dlg, "BtnApply")->click();
  // This flag goes back as a 32-bit 0, whereas the fractal and hits switches go back as 16-bit
  // values. The comparison covers the type too.
  EXPECT_EQ(chart->put.back()[ppv::PPVOVOHLCSquatEnabled], Variant(int32_t{0}));
}

TEST_F(IndicatorDialogTest, ApplyKeepsTheChartsRunTimeItemsAndALoadStopsOnNoGoodItem) {
  // A colour that is no number makes the load report error 13, type mismatch, but the items after
  // it must still be filled.
  chart->ppv[ppv::PPVOVCallsLongColor] = Variant("green");
  chart->ppv[ppv::PPVOVFractShow] = Variant("2");  // the chart shows no fractals
  auto dlg = open();
  EXPECT_TRUE(reports.reported("OVProperties: Form_Load", 13));
  EXPECT_FALSE(child<QCheckBox>(*dlg, "OVShowFractal")->isChecked());
  EXPECT_TRUE(child<QCheckBox>(*dlg, "ChkHitsShow")->isChecked()) << "the items after the bad one are filled";
  EXPECT_FALSE(child<QPushButton>(*dlg, "BtnApply")->isEnabled());
  // A file-watch reload while the dialog is open changes the bar count.
  chart->ppv[ppv::FirstVisibleBar] = int32_t{20};
  chart->ppv[ppv::LastVisibleBar] = int32_t{140};
  child<QCheckBox>(*dlg, "ChkHitsShow")->click();
  child<QPushButton>(*dlg, "BtnApply")->click();
  const PPV& put = chart->put.back();
  // Apply starts from the vector the chart holds now, so the visible range is the new 20 to 140.
  // Handing back the copy from opening would undo the reload's range.
  EXPECT_EQ(put[ppv::FirstVisibleBar], Variant(int32_t{20}));
  EXPECT_EQ(put[ppv::LastVisibleBar], Variant(int32_t{140}));
  EXPECT_EQ(put[ppv::PPVOVCallsLongColor], Variant("green"));
  // The "2" counted as off and left the box unticked, so it is handed back as a plain 0.
  EXPECT_EQ(put[ppv::PPVOVFractShow], Variant(int16_t{0}));
  EXPECT_EQ(put[ppv::PPVOVHitsShow], Variant(int16_t{0}));
}

TEST_F(IndicatorDialogTest, OpenerChoosesTheTabOrTheBalanceLines) {
  for (int tab : {-1, 6, 11}) {
    // Queued before the blocking call below, so that it runs in the dialog's event loop; reject()
    // ends that loop.
    QTimer::singleShot(0, [tab] {
      auto* dlg = qobject_cast<OVProperties*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      // 11 leads to the default tab although the dialog before it was closed on tab 6, so the tab
      // stored last is not used for it.
      EXPECT_EQ(dlg->OVTAB()->currentIndex(), tab == 6 ? 6 : kIndicatorDefaultTab);
      dlg->reject();
    });
    showIndicatorProperties(nullptr, chart, tab);
  }
}

}  // namespace
}  // namespace hv
