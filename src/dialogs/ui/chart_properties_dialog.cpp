/*
 * Shows a modal, tabbed dialog that edits a chart's properties on a working copy. The constructor
 * builds the controls, and Form_Load then takes the chart's vector into copy_, loads it into
 * values_ and fills the controls from there. Afterwards a change in a control goes into values_,
 * redraws the sample it affects and enables Apply. Apply writes values_ into copy_ and hands that
 * to the chart; OK does the same and closes, while Cancel closes without handing anything over.
 * Controls are found through maps keyed by item number or box name, so build has to run before
 * anything that loads or draws.
 */
#include "dialogs/ui/chart_properties_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/paths.h"
#include "dialogs/ui/common_dialog.h"
#include "dialogs/ui/property_dialog_parts.h"
#include "dialogs/ui/up_down.h"
#include "platform/error_reporting.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/qt/confirmation.h"
#include "platform/qt/frame_icon.h"
#include "platform/qt/surface_widget.h"

namespace hv {

namespace {

constexpr const char* kSetAsDefault = "Set as default";

// The sample boxes and their sizes in twips.
struct BoxSize {
  const char* name;
  int width, height;
};
// The names are matched against those given to the sample lambda in build; a box without a row
// here would get no fixed size.
constexpr BoxSize kBoxes[] = {{"CPDatePic", 1515, 675},
                              {"CPGridPic", 1575, 795},
                              {"CPLeftPic", 975, 675},
                              {"CPRightPic", 975, 675},
                              {"CPBackColorPic", 1455, 1035}};

constexpr const char* kOptionCaptions[3] = {"Line ", "Open-High-Low-Close Bars", "Candlesticks"};

}  // namespace

// build must come before Form_Load, which looks up the check boxes, text boxes and sample boxes
// that build registers. The pane colour is kept as a function, so it is asked for afresh each time
// a sample needs it.
ChartProperties::ChartProperties(std::shared_ptr<ChartApi> chart, QWidget* frame, PaneColour pricePaneBackColour)
    : QDialog(frame), chart_(std::move(chart)), pricePaneBackColour_(std::move(pricePaneBackColour)),
      copy_(kPPVCount) {
  setObjectName("ChartProperties");
  setWindowTitle("Chart Properties");
  build();
  Form_Load();
}

void ChartProperties::build() {
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("SSTab1");
  // Every tab stays in sight: the dialog widens to show them all.
  tabs_->setUsesScrollButtons(false);
  tabs_->setMinimumSize(twipsToPixels(5775), twipsToPixels(2115));
  std::array<QGridLayout*, kChartTabCount> grids{};
  // A page's position here is the tab number used for the rest of build, so grids[2] and the
  // page(2) controls belong together and must follow the order of chartTabCaptions.
  for (int t = 0; t < kChartTabCount; ++t) {
    auto* page = new QWidget;
    grids[static_cast<size_t>(t)] = new QGridLayout(page);
    tabs_->addTab(page, chartTabCaptions()[static_cast<size_t>(t)]);
  }
  auto page = [this](int t) { return tabs_->widget(t); };
  auto check = [this, &page](int t, int item, const char* name, const char* caption) {
    QCheckBox* box = namedCheckBox(page(t), name, caption);
    checks_[item] = box;
    // Connected to clicked, which setChecked does not emit, so filling the controls never reaches
    // checkClicked. The slot captures its values by copy because the locals of build are gone when
    // it runs.
    connect(box, &QCheckBox::clicked, this, [this, item, box] { checkClicked(item, box); });
    return box;
  };
  auto button = [&page](int t, const char* name, const char* caption) {
    return namedButton(page(t), name, caption);
  };
  auto sample = [this, &page](int t, const char* name) {
    auto* w = new SurfaceWidget(page(t));
    w->setObjectName(name);
    for (const BoxSize& b : kBoxes)
      if (std::string(b.name) == name) w->setFixedSize(twipsToPixels(b.width), twipsToPixels(b.height));
    boxes_[name] = w;
    return w;
  };
  auto text = [this, &page](int t, int item, const char* name) {
    auto* edit = new QLineEdit(page(t));
    edit->setObjectName(name);
    edit->setMaximumWidth(twipsToPixels(975));
    texts_[item] = edit;
    const LimitRule* rule = limitRuleOf(name);
    // textChanged fires for setText as well as for typing. The spinners rely on this: they only
    // set the text, and this connection stores the value.
    connect(edit, &QLineEdit::textChanged, this, [this, rule, item, edit] { textChanged(rule, item, edit); });
    return edit;
  };
  auto spinner = [this, &page](int t, const char* name) {
    auto* s = new UpDown(page(t), name);
    for (const SpinnerRule& r : spinnerRules()) {
      if (std::string(r.spinner) != name) continue;
      // The slots keep the address of the rule, so the table behind spinnerRules has to outlive
      // the dialog. A spinner whose name is in no rule would have arrows that do nothing.
      const SpinnerRule* rule = &r;
      connect(s, &UpDown::upClicked, this, [this, rule] { spin(*rule, true); });
      connect(s, &UpDown::downClicked, this, [this, rule] { spin(*rule, false); });
    }
    return s;
  };
  auto defaultButton = [this, &button](int t, const char* name) {
    QPushButton* b = button(t, name, kSetAsDefault);
    // Looked up once by the button's name and dereferenced at each click, so a name passed here
    // needs a group in the table.
    const DefaultGroup* group = chartDefaultGroup(name);
    connect(b, &QPushButton::clicked, this, [this, group] { setAsDefault(*group); });
    return b;
  };
  // A text box with its spinner, side by side.
  auto boxWithSpinner = [](QLineEdit* edit, UpDown* s) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(edit);
    row->addWidget(s);
    row->addStretch();
    return row;
  };

  // General.
  {
    QGridLayout* g = grids[0];
    g->addWidget(check(0, ppv::ShowTitleBars, "CPShowTitleBars", "Show Title Bars"), 0, 0);
    g->addWidget(check(0, ppv::ShowSplitters, "CPShowSplitters", "Show Splitter Bars"), 1, 0);
    g->addWidget(check(0, ppv::ShowRadar, "CPShowRadarChart", "Show Radar Chart"), 2, 0);
    g->addWidget(new QLabel("Right Margin:", page(0)), 3, 0);
    g->addLayout(boxWithSpinner(text(0, ppv::RightMargin, "CPRightMargin"), spinner(0, "UpDown1")), 4, 0);
    // Exclusive by hand: loading must be able to leave every option clear.
    auto* group = new QButtonGroup(this);
    group->setExclusive(false);
    for (int i = 0; i < 3; ++i) {
      auto* o = new QRadioButton(kOptionCaptions[i], page(0));
      o->setObjectName(QString("OptionMainChartFormat_%1").arg(i + 1));
      o->setProperty("Index", i + 1);
      o->setAutoExclusive(false);
      // The button's id is the option's number, 1 to 3: it is what idClicked passes to
      // optionClicked and what the item stores.
      group->addButton(o, i + 1);
      options_[static_cast<size_t>(i)] = o;
      g->addWidget(o, i, 1);
    }
    connect(group, &QButtonGroup::idClicked, this, &ChartProperties::optionClicked);
    g->addWidget(defaultButton(0, "Command7"), 4, 1, Qt::AlignRight | Qt::AlignBottom);
  }
  // Background.
  {
    QGridLayout* g = grids[1];
    QPushButton* colour = button(1, "Command6", "Background Color...");
    QPushButton* image = button(1, "Command13", "Background Image...");
    QPushButton* font = button(1, "Command17", "Title Font...");
    connect(colour, &QPushButton::clicked, this, &ChartProperties::pickBackColour);
    connect(image, &QPushButton::clicked, this, &ChartProperties::pickBackImage);
    connect(font, &QPushButton::clicked, this, [this] {
      pickFont("Command17", "CPBackColorPic", ppv::PPVIWTitleColor, ppv::PPVIWTitleFontName, ppv::PPVIWTitleFontSize);
    });
    g->addWidget(colour, 0, 0);
    g->addWidget(image, 1, 0);
    g->addWidget(check(1, ppv::GeneralBackshowimage, "CPShowImage", "Show Image"), 2, 0);
    g->addWidget(check(1, ppv::PPVShowIWTitles, "CPShowTitles", "Show Titles"), 3, 0);
    g->addWidget(font, 4, 0);
    g->addWidget(sample(1, "CPBackColorPic"), 0, 1, 4, 1, Qt::AlignCenter);
    g->addWidget(defaultButton(1, "Command14"), 4, 1, Qt::AlignRight);
  }
  // Date.
  {
    QGridLayout* g = grids[2];
    QPushButton* font = button(2, "Command1", "Font...");
    QPushButton* back = button(2, "Command3", "Background Color...");
    connect(font, &QPushButton::clicked, this, [this] {
      pickFont("Command1", "CPDatePic", ppv::DateForeColor, ppv::DateFontName, ppv::DateFontSize);
    });
    connect(back, &QPushButton::clicked, this, &ChartProperties::pickDateBackColour);
    g->addWidget(check(2, ppv::ShowDate, "CPShowDate", "Show"), 0, 0);
    g->addWidget(font, 1, 0);
    g->addWidget(back, 2, 0);
    g->addWidget(sample(2, "CPDatePic"), 0, 1, 3, 1, Qt::AlignCenter);
    g->addWidget(defaultButton(2, "Command2"), 3, 1, Qt::AlignRight | Qt::AlignBottom);
  }
  // Grid.
  {
    QGridLayout* g = grids[3];
    QPushButton* colour = button(3, "Command5", "Color...");
    connect(colour, &QPushButton::clicked, this, &ChartProperties::pickGridColour);
    g->addWidget(check(3, ppv::ShowVerticalGrid, "CPShowVerticalGrid", "Show Vertical Grid"), 0, 0);
    g->addWidget(check(3, ppv::ShowHorizontalGrid, "CPShowHorizontalGrid", "Show Horizontal Grid"), 1, 0);
    g->addWidget(colour, 2, 0);
    g->addWidget(sample(3, "CPGridPic"), 0, 1, 3, 1, Qt::AlignCenter);
    g->addWidget(defaultButton(3, "Command4"), 3, 1, Qt::AlignRight | Qt::AlignBottom);
  }
  // Y-Axis.
  {
    QGridLayout* g = grids[4];
    QPushButton* left = button(4, "Command8", "Font...");
    QPushButton* right = button(4, "Command10", "Font...");
    connect(left, &QPushButton::clicked, this, [this] {
      pickFont("Command8", "CPLeftPic", ppv::LeftScaleForeColor, ppv::LeftScaleFontName, ppv::LeftScaleFontSize);
    });
    connect(right, &QPushButton::clicked, this, [this] {
      pickFont("Command10", "CPRightPic", ppv::RightScaleForeColor, ppv::RightScaleFontName,
               ppv::RightScaleFontSize);
    });
    g->addWidget(new QLabel("Left Scale:", page(4)), 0, 0);
    g->addWidget(check(4, ppv::LeftScaleShow, "CPShowLeft", "Show Left"), 1, 0);
    g->addWidget(left, 2, 0);
    g->addWidget(sample(4, "CPLeftPic"), 1, 1, 2, 1, Qt::AlignCenter);
    g->addWidget(new QLabel("Right Scale:", page(4)), 0, 2);
    g->addWidget(check(4, ppv::RightScaleShow, "CPShowRight", "Show Right"), 1, 2);
    g->addWidget(right, 2, 2);
    g->addWidget(sample(4, "CPRightPic"), 1, 3, 2, 1, Qt::AlignCenter);
    g->addWidget(defaultButton(4, "Command12"), 3, 3, Qt::AlignRight | Qt::AlignBottom);
  }
  // Lines.
  {
    QGridLayout* g = grids[5];
    g->addWidget(check(5, ppv::PPVUseThickLines, "chkUseThickLines", "Use Thick Lines "), 0, 0, 1, 2);
    g->addWidget(check(5, ppv::PPVDoubleGreen, "chkDoubleGreen", "Double Width of Green Histogram"), 1, 0, 1, 2);
    g->addWidget(new QLabel("Max Chart Line Thickness", page(5)), 2, 0);
    g->addLayout(boxWithSpinner(text(5, ppv::PPVChartThickness, "txtChartThickness"), spinner(5, "UpDown2")), 2, 1);
    g->addWidget(new QLabel("Max Printer Line Thickness", page(5)), 3, 0);
    g->addLayout(boxWithSpinner(text(5, ppv::PPVPrintThickness, "txtPrintThickness"), spinner(5, "UpDown3")), 3, 1);
    g->addWidget(defaultButton(5, "Command16"), 4, 1, Qt::AlignRight | Qt::AlignBottom);
  }
  // Realtime.
  {
    QGridLayout* g = grids[6];
    auto* timed = new QGroupBox("Select this option for multiple-chart updating", page(6));
    auto* timedRow = new QHBoxLayout(timed);
    timedRow->addWidget(new QLabel("Update chart every ", timed));
    QLineEdit* seconds = text(6, ppv::RT_UpdateSec, "txtUpdateSeconds");
    // The text lambda creates the box on the tab page, so it moves into the group box before the
    // row lays it out. The QCollector check box below is moved in the same way.
    seconds->setParent(timed);
    timedRow->addWidget(seconds);
    timedRow->addWidget(new QLabel("seconds ( 0 - 999 )", timed));
    timedRow->addStretch();
    auto* events = new QGroupBox("Select this option for optimized single-chart updating", page(6));
    auto* eventsRow = new QHBoxLayout(events);
    QCheckBox* collector = check(6, ppv::RT_UseQCollector, "chkUseQCollectorEvents", "Use QCollector Update Events");
    collector->setParent(events);
    eventsRow->addWidget(collector);
    g->addWidget(timed, 0, 0, 1, 2);
    g->addWidget(events, 1, 0, 1, 2);
    g->addWidget(new QLabel("(Hint:  Set update to 0 seconds to disable timed updates)", page(6)), 2, 0);
    g->addWidget(defaultButton(6, "Command23"), 2, 1, Qt::AlignRight);
  }
  // rowCount is the index of the first unused row; stretching that empty row gives it the spare
  // height and keeps the controls together at the top.
  for (QGridLayout* g : grids) g->setRowStretch(g->rowCount(), 1);

  const DialogButtons buttons = makeDialogButtons(this, "btnCancel");
  apply_ = buttons.apply;
  ok_ = buttons.ok;
  connect(buttons.cancel, &QPushButton::clicked, this, &ChartProperties::btnCancel_Click);
  connect(apply_, &QPushButton::clicked, this, &ChartProperties::BtnApply_Click);
  connect(ok_, &QPushButton::clicked, this, &ChartProperties::BtnCommand_Click);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(buttons.row);
  // Holds the dialog at the size its layout asks for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumSize(twipsToPixels(6000), twipsToPixels(2790));
}

// Returns nullptr for a name that build did not register. The callers dereference the result at
// once, so they may only pass names of boxes made there.
SurfaceWidget* ChartProperties::box(const char* name) const {
  const auto it = boxes_.find(name);
  return it == boxes_.end() ? nullptr : it->second;
}

// White stands in when the opener gave no colour function.
Colour ChartProperties::paneColour() const { return pricePaneBackColour_ ? pricePaneBackColour_() : 0xFFFFFF; }

void ChartProperties::Form_Load() {
  // While this is set, enableApply does nothing, although filling the text boxes runs textChanged
  // just as typing would.
  loading_ = true;
  setWindowIcon(frameIcon());
  guarded("ChartProperties: Form_Load", [&] {
    copy_ = chart_ ? chart_->GetPPV() : PPV();
    // Checked before any item is read: a vector shorter than kPPVCount cannot fill the controls.
    if (copy_.count() < kPPVCount) hv::raise(err::SubscriptOutOfRange);  // no chart to work on
    tabs_->setCurrentIndex(storedTab(kChartSection, kChartTabCount, kChartDefaultTab));
    // The first load error is held until fillControls has run, so the items that could be read are
    // on show before it is raised.
    const int32_t error = loadChartItems(values_, copy_);
    fillControls();
    if (error) hv::raise(error);
  });
  // Filling the controls must not leave Apply enabled.
  apply_->setEnabled(false);
  loading_ = false;
}

void ChartProperties::fillControls() {
  // An item that could not be loaded shows as unticked, but since setChecked emits no clicked
  // signal, values_ still has it as unshown and Apply hands it back unchanged.
  for (auto& [item, box] : checks_) box->setChecked(values_.checked(item));
  // The title-bar box can only be changed while splitters are shown; checkClicked keeps the same
  // rule when the splitter box is clicked.
  checks_[ppv::ShowTitleBars]->setEnabled(values_.checked(ppv::ShowSplitters));
  for (auto& [item, edit] : texts_) {
    edit->setText(QString::fromStdString(values_.text(item)));
    // An unchanged text raises no change: the limit rule runs here too.
    textChanged(limitRuleOf(edit->objectName().toStdString().c_str()), item, edit);
  }
  // An unshown format reads as 0, which matches none of the options 1 to 3 and so leaves all three
  // clear.
  const int32_t format = values_.whole(ppv::PPVMainFormat);
  for (int i = 0; i < 3; ++i) options_[static_cast<size_t>(i)]->setChecked(format == i + 1);

  // The samples take the edited colours and fonts; the grid and the left
  // scale stand on the chart's back colour, the right scale on the price
  // pane's.
  takeColour("CPDatePic", ppv::DateForeColor, false);
  takeColour("CPDatePic", ppv::DateBackColor, true);
  takeFont("CPDatePic", ppv::DateFontName, ppv::DateFontSize);
  drawDateSample();
  takeColour("CPGridPic", ppv::ColorVerticalGrid, false);
  takeColour("CPGridPic", ppv::GeneralBackColor, true);
  drawGridSample();
  takeColour("CPLeftPic", ppv::GeneralBackColor, true);
  box("CPRightPic")->surface().setBackColor(paneColour());
  takeColour("CPLeftPic", ppv::LeftScaleForeColor, false);
  takeColour("CPRightPic", ppv::RightScaleForeColor, false);
  takeFont("CPLeftPic", ppv::LeftScaleFontName, ppv::LeftScaleFontSize);
  takeFont("CPRightPic", ppv::RightScaleFontName, ppv::RightScaleFontSize);
  drawScaleSample("CPLeftPic");
  drawScaleSample("CPRightPic");
  takeColour("CPBackColorPic", ppv::GeneralBackColor, true);
  takeColour("CPBackColorPic", ppv::PPVIWTitleColor, false);
  takeFont("CPBackColorPic", ppv::PPVIWTitleFontName, ppv::PPVIWTitleFontSize);
  drawBackgroundSample();
}

// An unshown colour leaves the box as it is; without this test values_.colour would return 0 and
// paint it black.
void ChartProperties::takeColour(const char* name, int item, bool back) {
  if (!values_.shown(item)) return;
  Surface& s = box(name)->surface();
  if (back) {
    s.setBackColor(values_.colour(item));
  } else {
    s.setForeColor(values_.colour(item));
  }
}

// Name and size are taken separately, so a bad size does not keep a good font name from the
// sample.
void ChartProperties::takeFont(const char* name, int nameItem, int sizeItem) {
  Surface& s = box(name)->surface();
  if (values_.shown(nameItem)) s.setFontName(values_.text(nameItem));
  if (values_.shown(sizeItem)) s.setFontSize(values_.size(sizeItem));
}

// dateText_ is replaced by kDateSampleTextChosen once a font or a back colour has been picked for
// the date, and later drawings keep that text.
void ChartProperties::drawDateSample() { printCentredText(box("CPDatePic")->surface(), dateText_); }

void ChartProperties::drawGridSample() {
  PrintSampleGrid(box("CPGridPic")->surface(), checks_[ppv::ShowVerticalGrid]->isChecked(),
                  checks_[ppv::ShowHorizontalGrid]->isChecked());
}

void ChartProperties::drawScaleSample(const char* name) { printCentredText(box(name)->surface(), kScaleSampleText); }

// Takes the tick from the check box, the path from values_ and the loaded picture from image_. It
// loads nothing itself, so image_ must be brought up to date before the call, as CPShowImage_Click
// and pickBackImage do.
void ChartProperties::drawBackgroundSample() {
  PrintSampleTitle(box("CPBackColorPic")->surface(), image_, checks_[ppv::GeneralBackshowimage]->isChecked(),
                   values_.text(ppv::GeneralBackImage), checks_[ppv::PPVShowIWTitles]->isChecked());
}

void ChartProperties::enableApply() {
  if (!loading_) apply_->setEnabled(true);
}

// Stores the tick first, in the 16-bit form a Check item is handed back in, then handles what
// depends on it. Items without a case only enable Apply.
void ChartProperties::checkClicked(int item, QCheckBox* b) {
  const bool on = b->isChecked();
  values_.set(item, int16_t{on ? int16_t{1} : int16_t{0}});
  switch (item) {
    case ppv::ShowSplitters:
      // The title-bar box keeps its tick while disabled.
      checks_[ppv::ShowTitleBars]->setEnabled(on);
      break;
    case ppv::ShowVerticalGrid:
    case ppv::ShowHorizontalGrid:
      // Cls wipes the lines drawn so far, so a grid that has just been switched off leaves the
      // sample.
      box("CPGridPic")->surface().Cls();
      drawGridSample();
      break;
    case ppv::PPVShowIWTitles: drawBackgroundSample(); break;
    // Returns at once because CPShowImage_Click redraws and enables Apply itself; a picture that
    // fails to load skips both.
    case ppv::GeneralBackshowimage: CPShowImage_Click(); return;
    case ppv::RT_UseQCollector:
      // Setting the text runs textChanged, which stores the new update interval along with the
      // cleared switch.
      if (!on) texts_[ppv::RT_UpdateSec]->setText("32");
      break;
    default: break;
  }
  enableApply();
}

void ChartProperties::CPShowImage_Click() {
  guarded("ChartProperties: CPShowImage_Click", [&] {
    const std::string path = values_.text(ppv::GeneralBackImage);
    // An unticked box, an empty path and a file that no longer exists all lead to an empty
    // picture, not to an error. Only a file that exists but fails to load raises, and then the
    // redraw below is skipped.
    if (checks_[ppv::GeneralBackshowimage]->isChecked() && !path.empty() && fileExists(path)) {
      image_.picture = LoadPicture(path);
    } else {
      image_.picture = Picture{};
    }
    drawBackgroundSample();
    enableApply();
  });
}

// The group is not exclusive, so a click on the selected option would clear it and a click on
// another would leave two set. The loop restores exactly one. setChecked does not emit idClicked,
// so this does not call itself.
void ChartProperties::optionClicked(int index) {
  for (int i = 0; i < 3; ++i) options_[static_cast<size_t>(i)]->setChecked(i + 1 == index);
  values_.set(ppv::PPVMainFormat, int32_t{index});
  enableApply();
}

// Runs for typing, for spinner steps and for texts set by the dialog. The value is stored as text;
// handBackValue turns it into a number for items of the Number form. A null rule means the text
// has no limit.
void ChartProperties::textChanged(const LimitRule* rule, int item, QLineEdit* edit) {
  const std::string text = edit->text().toStdString();
  if (rule) {
    if (const auto replacement = limitReplacement(*rule, text)) {
      // The replacement raises the change again, which finds it in range.
      edit->setText(QString::fromStdString(*replacement));
      // The nested call has already stored the replacement. Going on would store the old,
      // out-of-range text over it, since text was read before the change.
      return;
    }
  }
  values_.set(item, Variant(text));
  enableApply();
}

// Finds the text box by the name in the rule. When spinUp or spinDown gives no value the box stays
// as it is; otherwise setText runs textChanged, which applies the limit, stores the value and
// enables Apply.
void ChartProperties::spin(const SpinnerRule& rule, bool up) {
  for (auto& [item, edit] : texts_) {
    if (edit->objectName() != rule.box) continue;
    const std::string text = edit->text().toStdString();
    if (const auto next = up ? spinUp(rule, text) : spinDown(rule, text)) edit->setText(QString::fromStdString(*next));
  }
}

void ChartProperties::pickBackColour() {
  guarded("ChartProperties: Command6_Click", [&] {
    // Done before the picker opens, so the focus is on OK afterwards whether the user chose or
    // cancelled. The other pickers do the same.
    ok_->setFocus();
    Surface& s = box("CPBackColorPic")->surface();
    // The picker starts from the sample's colour, which is the one being edited and may differ
    // from the chart's until Apply. Cancelling returns no value and changes nothing.
    const std::optional<Colour> chosen = commonDialogs().colour(this, s.BackColor());
    if (!chosen) return;
    s.setBackColor(*chosen);
    values_.set(ppv::GeneralBackColor, static_cast<int32_t>(*chosen));
    drawBackgroundSample();
    enableApply();
  });
}

void ChartProperties::pickBackImage() {
  guarded("ChartProperties: Command13_Click", [&] {
    ok_->setFocus();
    const std::optional<std::string> path = commonDialogs().openPicture(this, programFolder());
    if (!path) return;
    // Loaded into a local first, so an invalid file leaves the current picture, path and tick as
    // they were. Only the invalid-picture error gets the warning; other errors go on to guarded.
    Picture picture;
    try {
      picture = LoadPicture(*path);
    } catch (const RuntimeError& e) {
      if (e.number() != err::InvalidPicture) throw;
      showMessageBox("Warning:", "The file you selected is not a valid image file.", MsgButtons::Ok,
                     MsgIcon::Warning);
      return;
    }
    image_.picture = picture;
    // The path has to be stored before CPShowImage_Click runs below, because that procedure loads
    // the picture from the path in values_.
    values_.set(ppv::GeneralBackImage, Variant(*path));
    QCheckBox* show = checks_[ppv::GeneralBackshowimage];
    if (!show->isChecked()) {
      // Ticking the box runs its click procedure.
      show->setChecked(true);
      // setChecked emits no clicked signal, so checkClicked does not run; its two effects, storing
      // the tick and running the click procedure, are carried out here by hand.
      values_.set(ppv::GeneralBackshowimage, int16_t{1});
      CPShowImage_Click();
    }
    drawBackgroundSample();
    enableApply();
  });
}

// Shared by the font buttons: button only names the procedure in an error report, name picks the
// sample box, and the three items receive the colour, font name and size. The picker is preset
// from the sample box, so it opens on the font as edited so far.
void ChartProperties::pickFont(const char* button, const char* name, int colourItem, int nameItem, int sizeItem) {
  guarded(std::string("ChartProperties: ") + button + "_Click", [&] {
    ok_->setFocus();
    Surface& s = box(name)->surface();
    const FontChoice preset{s.FontName(), static_cast<float>(s.FontSize()), s.ForeColor()};
    const std::optional<FontChoice> chosen = commonDialogs().font(this, preset);
    if (!chosen) return;
    // The picker may return a font without a colour; the sample then keeps the colour it has.
    if (chosen->colour) s.setForeColor(*chosen->colour);
    s.setFontName(chosen->name);
    s.setFontSize(chosen->size);
    // Read back from the surface rather than from the choice, so the stored values are those the
    // sample really uses. All three items become shown, even if one of them failed to load.
    values_.set(colourItem, static_cast<int32_t>(s.ForeColor()));
    values_.set(nameItem, Variant(s.FontName()));
    values_.set(sizeItem, Variant(static_cast<float>(s.FontSize())));
    // Compared as strings because name is a plain character pointer, and == on two pointers would
    // compare addresses.
    if (std::string(name) == "CPDatePic") {
      dateText_ = kDateSampleTextChosen;
      drawDateSample();
    } else if (std::string(name) == "CPBackColorPic") {
      drawBackgroundSample();
    } else {
      drawScaleSample(name);
    }
    enableApply();
  });
}

void ChartProperties::pickDateBackColour() {
  guarded("ChartProperties: Command3_Click", [&] {
    ok_->setFocus();
    // No starting colour is passed, unlike the chart background picker, which opens on the present
    // one.
    const std::optional<Colour> chosen = commonDialogs().colour(this, std::nullopt);
    if (!chosen) return;
    Surface& s = box("CPDatePic")->surface();
    s.Cls();
    s.setBackColor(*chosen);
    values_.set(ppv::DateBackColor, static_cast<int32_t>(*chosen));
    // Set before the drawing, which prints whatever dateText_ holds.
    dateText_ = kDateSampleTextChosen;
    drawDateSample();
    enableApply();
  });
}

void ChartProperties::pickGridColour() {
  guarded("ChartProperties: Command5_Click", [&] {
    ok_->setFocus();
    const std::optional<Colour> chosen = commonDialogs().colour(this, std::nullopt);
    if (!chosen) return;
    Surface& s = box("CPGridPic")->surface();
    s.setForeColor(*chosen);
    // The sample's own colour is not what Apply reads: the choice must also go into values_ to
    // reach the chart.
    setGridColour(values_, *chosen);
    s.setBackColor(paneColour());
    // Removes the lines in the former colour before the grid is drawn again.
    s.Cls();
    drawGridSample();
    enableApply();
  });
}

// Saves the edited values, applied or not, and leaves the chart, copy_ and the Apply button alone.
// copy_ is only read, for items that are unshown. The confirmation comes after saveDefaults, so an
// error there means none is shown.
void ChartProperties::setAsDefault(const DefaultGroup& group) {
  guarded(std::string("ChartProperties: ") + group.button + "_Click", [&] {
    saveDefaults(group, values_, chartItemEntries(), copy_);
    showConfirmation(this);
  });
  ok_->setFocus();
}

// Qt keeps override cursors on a stack, so each call with true needs exactly one call with false,
// or the wait cursor stays on for the whole program.
void ChartProperties::setPointer(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void ChartProperties::BtnApply_Click() {
  setPointer(true);
  guarded("ChartProperties: BtnApply_Click", [&] {
    // The grid and scale samples now stand on the background being applied.
    const Colour back = box("CPBackColorPic")->surface().BackColor();
    for (const char* name : {"CPLeftPic", "CPRightPic", "CPGridPic"}) box(name)->surface().setBackColor(back);
    // The three samples are drawn again because their back colour has just changed.
    drawGridSample();
    drawScaleSample("CPRightPic");
    drawScaleSample("CPLeftPic");
    // copy_ must hold the edited values before the chart takes it; handBackToChart then replaces
    // only the run-time items with the chart's own. Since copy_ lives on, a later Apply starts
    // from what was handed over last.
    values_.handBack(copy_, chartItemEntries());
    apply_->setEnabled(false);
    handBackToChart(*chart_, copy_);
  });
  setPointer(false);
}

// Runs the whole Apply step even when the Apply button is disabled because nothing has changed
// since the last one.
void ChartProperties::BtnCommand_Click() {
  BtnApply_Click();
  accept();
}

// Drops only the edits made since the last Apply. Values already applied stay in the chart, and
// saved defaults stay saved.
void ChartProperties::btnCancel_Click() { reject(); }

// accept and reject both end here, and closing the window counts as reject, so the current tab is
// remembered however the dialog is left.
void ChartProperties::done(int result) {
  storeTab(kChartSection, tabs_->currentIndex());
  QDialog::done(result);
}

// The constructor has already loaded the chart and restored the stored tab when the requested one
// is set. A tab outside the range, such as -1, keeps the restored one. A requested tab is stored
// in its turn when the dialog closes, unless the user has moved to another. exec returns only
// after that, so the dialog can live on the stack.
void showChartProperties(QWidget* frame, std::shared_ptr<ChartApi> chart, ChartProperties::PaneColour pane,
                         int tab) {
  ChartProperties dlg(std::move(chart), frame, std::move(pane));
  // A tab chosen by the opener replaces the one the dialog restored.
  if (tab >= 0 && tab < kChartTabCount) dlg.SSTab1()->setCurrentIndex(tab);
  dlg.exec();
}

}  // namespace hv
