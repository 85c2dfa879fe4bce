/*
 * Builds the tabbed indicator settings dialog from one table of controls and runs it on a copy of
 * the chart's property vector. Form_Load fills copy_ from the chart and values_ from copy_. The
 * controls then edit values_ alone, and the samples are redrawn from both. Apply writes values_
 * back into copy_, hands that to the chart and reloads it. The loading_ flag keeps the filling of
 * the controls from counting as an edit, and build() must run before Form_Load, which needs the
 * finished widgets.
 */
#include "dialogs/ui/indicator_properties_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/ui/common_dialog.h"
#include "dialogs/ui/property_dialog_parts.h"
#include "paint/paint_pass.h"
#include "platform/error_reporting.h"
#include "platform/qt/confirmation.h"
#include "platform/qt/frame_icon.h"
#include "platform/qt/surface_widget.h"

namespace hv {

namespace {

using S = IndicatorSample;

// Selects the case in build() that makes the control. Fixed is a ticked, disabled check box tied
// to no item; Rsi stands for a whole group, the length text with its slider.
enum class Kind { Check, Colour, Font, Default, Label, Sample, Rsi, Fixed };

// Where a control stands on its tab: the check boxes, the colour buttons,
// the sample with its "Set as default" button, and a second sample (the PL
// line beside the hit markers).
enum Column { Checks, Buttons, SampleColumn, SecondSample };

// One row of the table. The item is the index in the property vector that the control edits, left
// at 0 for rows that edit none; sample matters only to Sample rows. The name becomes the widget's
// object name, and for a Default row it is also the key that finds the group of settings to save,
// so renaming such a button cuts it off from its group.
struct Control {
  int tab;
  Kind kind;
  Column column;
  const char* name;
  const char* caption;
  int item = 0;
  IndicatorSample sample = S::None;
};

constexpr const char* kDefine = "Define Color:";
constexpr const char* kSetAsDefault = "Set as default";

// Tab by tab, each column top to bottom.
constexpr Control kControls[] = {
    {0, Kind::Check, Checks, "OVSC", "Show Calls", 61},
    {0, Kind::Label, Buttons, nullptr, kDefine},
    {0, Kind::Colour, Buttons, "Command6", "Long...", 62},
    {0, Kind::Colour, Buttons, "Command24", "MOM...", 63},
    {0, Kind::Colour, Buttons, "Command25", "Short...", 64},
    {0, Kind::Colour, Buttons, "Command31", "Disabled...", 65},
    {0, Kind::Font, Buttons, "Command26", "Define Font..."},
    {0, Kind::Sample, SampleColumn, "OVCallsPic", nullptr, 0, S::Signals},
    {0, Kind::Default, SampleColumn, "Command7", kSetAsDefault},

    {1, Kind::Label, Buttons, nullptr, kDefine},
    {1, Kind::Colour, Buttons, "Command21", "Upper Increasing...", 68},
    {1, Kind::Colour, Buttons, "Command20", "Upper Decreasing...", 69},
    {1, Kind::Colour, Buttons, "Command22", "Lower Increasing...", 70},
    {1, Kind::Colour, Buttons, "Command23", "Lower Decreasing...", 71},
    {1, Kind::Sample, SampleColumn, "OVAlligPic", nullptr, 0, S::Alligator},
    {1, Kind::Default, SampleColumn, "Command19", kSetAsDefault},

    {2, Kind::Check, Checks, "OVShowFractal", "Show", 72},
    {2, Kind::Label, Buttons, nullptr, kDefine},
    {2, Kind::Colour, Buttons, "Command1", "Upper...", 73},
    {2, Kind::Colour, Buttons, "Command3", "Lower...", 74},
    {2, Kind::Sample, SampleColumn, "OVFPic", nullptr, 0, S::Fractals},
    {2, Kind::Default, SampleColumn, "Command2", kSetAsDefault},

    {3, Kind::Check, Checks, "OVShortBLShow", "Show Short BL", 75},
    {3, Kind::Check, Checks, "OVMediumBLShow", "Show Medium BL", 76},
    {3, Kind::Check, Checks, "OVLongBLShow", "Show Long BL", 77},
    {3, Kind::Check, Checks, "OVPurpleBLShow", "Show Purple BL", 124},
    {3, Kind::Colour, Buttons, "Command5", "Short BL Color...", 78},
    {3, Kind::Colour, Buttons, "Command13", "Medium BL Color...", 79},
    {3, Kind::Colour, Buttons, "Command14", "Long BL Color...", 80},
    {3, Kind::Colour, Buttons, "cmdPurpleBLColor", "Purple BL Color...", 125},
    {3, Kind::Sample, SampleColumn, "OVBLPic", nullptr, 0, S::BL},
    {3, Kind::Default, SampleColumn, "Command4", kSetAsDefault},

    {4, Kind::Label, Buttons, nullptr, kDefine},
    {4, Kind::Colour, Buttons, "Command9", "Up...", 85},
    {4, Kind::Colour, Buttons, "Command11", "Down...", 86},
    {4, Kind::Sample, SampleColumn, "OVAOPic", nullptr, 0, S::AO},
    {4, Kind::Default, SampleColumn, "Command12", kSetAsDefault},

    {5, Kind::Label, Buttons, nullptr, kDefine},
    {5, Kind::Colour, Buttons, "Command15", "Up...", 87},
    {5, Kind::Colour, Buttons, "Command10", "Down...", 88},
    {5, Kind::Sample, SampleColumn, "OVACPic", nullptr, 0, S::AC},
    {5, Kind::Default, SampleColumn, "Command8", kSetAsDefault},

    {6, Kind::Label, Buttons, nullptr, kDefine},
    {6, Kind::Colour, Buttons, "Command18", "80/20 Lines", 89},
    {6, Kind::Colour, Buttons, "Command17", "RSI", 90},
    {6, Kind::Rsi, Buttons, nullptr, nullptr, 122},
    {6, Kind::Sample, SampleColumn, "OVEOPic", nullptr, 0, S::EO},
    {6, Kind::Default, SampleColumn, "Command16", kSetAsDefault},

    {7, Kind::Label, Checks, nullptr, "Include the following types of trades throughout all calculations:"},
    {7, Kind::Check, Checks, "ChkShortsInc", "Short Entry && Exit Signals", 100},
    {7, Kind::Check, Checks, "chkFInc", "Fractal", 101},
    {7, Kind::Check, Checks, "ChkBLInc", "Balance Line", 102},
    {7, Kind::Check, Checks, "ChkAOInc", "AO", 103},
    {7, Kind::Check, Checks, "chkACInc", "AC", 104},
    {7, Kind::Check, Checks, "chkZInc", "Zone", 105},
    {7, Kind::Check, Checks, "ChkPLVCautiousExitInc", "Five Consecutive Bars of the Same Color Exits", 106},
    {7, Kind::Check, Checks, "ChkPLCautiousExitInc", "Opposite Direction Exits", 107},
    {7, Kind::Check, Checks, "ChkPLRConfidentExitInc", "Green Line Exits", 108},
    {7, Kind::Fixed, Checks, "Check10", "Red Line Exits (Always on)"},
    {7, Kind::Default, SampleColumn, "Command35", kSetAsDefault},

    {8, Kind::Label, Buttons, nullptr, kDefine},
    {8, Kind::Colour, Buttons, "Command29", "Bullish...", 91},
    {8, Kind::Colour, Buttons, "Command28", "Neutral...", 92},
    {8, Kind::Colour, Buttons, "Command30", "Bearish...", 93},
    {8, Kind::Colour, Buttons, "Command32", "Squat...", 94},
    {8, Kind::Check, Buttons, "CHKShowSquat", "Show Squats", 95},
    {8, Kind::Sample, SampleColumn, "OVOHLCPic", nullptr, 0, S::OHLC},
    {8, Kind::Default, SampleColumn, "Command27", kSetAsDefault},

    {9, Kind::Colour, Buttons, "Command34", "Define Color...", 96},
    {9, Kind::Sample, SampleColumn, "OVVolPic", nullptr, 0, S::Vol},
    {9, Kind::Default, SampleColumn, "Command33", kSetAsDefault},

    {10, Kind::Check, Buttons, "ChkHitsShow", "Show Hits", 115},
    {10, Kind::Label, Buttons, nullptr, kDefine},
    {10, Kind::Colour, Buttons, "Command40", "Long Entry...", 116},
    {10, Kind::Colour, Buttons, "Command38", "Long Exit...", 117},
    {10, Kind::Colour, Buttons, "Command37", "Short Entry...", 118},
    {10, Kind::Colour, Buttons, "Command39", "Short Exit...", 119},
    {10, Kind::Sample, SampleColumn, "OVHitsPic", nullptr, 0, S::Hits},
    {10, Kind::Default, SampleColumn, "Command36", kSetAsDefault},
    {10, Kind::Sample, SecondSample, "OVPLPic", nullptr, 0, S::PL},
    {10, Kind::Colour, SecondSample, "Command45", "Define Color...", 110},
    {10, Kind::Default, SecondSample, "Command41", kSetAsDefault},
};

// The four signal colour pickers enable Apply before their colour dialog
// opens (and so also when it is cancelled).
bool enablesApplyFirst(int item) { return item >= 62 && item <= 65; }

// Sample boxes: 1635 by 1335 twips.
constexpr int kSampleWidthTwips = 1635, kSampleHeightTwips = 1335;

}  // namespace

// The chart is shared, so it stays alive while the dialog is open. Form_Load comes last because it
// looks up buttons by name and uses the check box, slider and sample pointers that build() stores.
OVProperties::OVProperties(std::shared_ptr<ChartApi> chart, QWidget* frame, SampleRandom rnd)
    : QDialog(frame), chart_(std::move(chart)), rnd_(std::move(rnd)), copy_(kPPVCount) {
  setObjectName("OVProperties");
  setWindowTitle("Indicator Properties");
  build();
  Form_Load();
}

void OVProperties::build() {
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("OVTAB");
  // Every tab stays in sight: the dialog widens to show them all.
  tabs_->setUsesScrollButtons(false);
  tabs_->setMinimumSize(twipsToPixels(5955), twipsToPixels(2835));
  // Indexed by tab number and then by Column. Four layouts are made for each page even where some
  // stay empty, so a table row can name any column, but its tab number must have a caption in
  // indicatorTabCaptions(): the rows use 0 to 10.
  std::vector<std::array<QVBoxLayout*, 4>> columns;
  for (const char* caption : indicatorTabCaptions()) {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    std::array<QVBoxLayout*, 4> cols{};
    for (auto& c : cols) {
      c = new QVBoxLayout;
      row->addLayout(c);
    }
    row->addStretch();
    columns.push_back(cols);
    tabs_->addTab(page, caption);
  }
  for (const Control& c : kControls) {
    QWidget* page = tabs_->widget(c.tab);
    QVBoxLayout* col = columns[static_cast<size_t>(c.tab)][static_cast<size_t>(c.column)];
    switch (c.kind) {
      case Kind::Check: {
        auto* box = namedCheckBox(page, c.name, c.caption);
        col->addWidget(box);
        checks_[c.item] = box;
        // Connected to clicked and not to toggled: setChecked() does not emit clicked, so
        // fillControls() can set the boxes without storing values or enabling Apply.
        connect(box, &QCheckBox::clicked, this, [this, item = c.item, box] { checkClicked(item, box); });
        break;
      }
      case Kind::Fixed: {
        auto* box = namedCheckBox(page, c.name, c.caption);
        // The box is left out of checks_, so fillControls() cannot untick it and no value is ever
        // stored for it.
        box->setChecked(true);
        box->setEnabled(false);
        col->addWidget(box);
        break;
      }
      case Kind::Label: {
        auto* label = new QLabel(c.caption, page);
        label->setWordWrap(true);
        col->addWidget(label);
        break;
      }
      case Kind::Colour:
      case Kind::Font:
      case Kind::Default: {
        auto* button = namedButton(page, c.name, c.caption);
        // Without a sample above it, the button stands at the foot of the tab.
        if (c.kind == Kind::Default && col->count() == 0) {
          col->addStretch();
          // Command35 on tab 7 is the one button this applies to, being alone in its column. The
          // mark tells the closing loop to add no second stretch, which would lift the button from
          // the foot to the middle.
          col->setProperty("footed", true);
        }
        col->addWidget(button);
        if (c.kind == Kind::Colour) {
          connect(button, &QPushButton::clicked, this, [this, item = c.item, name = QString(c.name)] {
            pickColour(item, name);
          });
        } else if (c.kind == Kind::Font) {
          connect(button, &QPushButton::clicked, this, &OVProperties::pickFont);
        } else {
          // Looked up once, here, and kept as a plain pointer, so the group must outlive the
          // dialog. The click dereferences it without a test: a new Default row needs a group
          // under its button's name.
          const DefaultGroup* group = indicatorDefaultGroup(c.name);
          connect(button, &QPushButton::clicked, this, [this, group] { setAsDefault(*group); });
        }
        break;
      }
      case Kind::Sample: {
        auto* box = new SurfaceWidget(page);
        box->setObjectName(c.name);
        // At 96 dots per inch, 15 twips to the pixel, this gives 109 by 89 pixels. The size is
        // fixed so that the layout cannot stretch the drawing area.
        box->setFixedSize(twipsToPixels(kSampleWidthTwips), twipsToPixels(kSampleHeightTwips));
        col->addWidget(box);
        // Filed by sample so that drawSample() can find the box again; two rows with the same
        // sample would leave only the later box reachable.
        samples_[c.sample] = box;
        break;
      }
      case Kind::Rsi: {
        auto* lengthRow = new QHBoxLayout;
        lengthRow->addWidget(new QLabel("RSI Length:", page));
        rsiText_ = new QLineEdit(page);
        rsiText_->setObjectName("txtRSILength");
        rsiText_->setReadOnly(true);
        rsiText_->setToolTip("Drag the slider bar below to change value");
        rsiText_->setMaximumWidth(40);
        lengthRow->addWidget(rsiText_);
        lengthRow->addStretch();
        col->addLayout(lengthRow);
        auto* sliderRow = new QHBoxLayout;
        sliderRow->addWidget(new QLabel(QString::number(kRsiLengthMin), page));
        rsiSlider_ = new QSlider(Qt::Horizontal, page);
        rsiSlider_->setObjectName("sliderRSILength");
        // Set before the connection below, because setRange() may move the slider's value into the
        // range and emit valueChanged.
        rsiSlider_->setRange(kRsiLengthMin, kRsiLengthMax);
        sliderRow->addWidget(rsiSlider_);
        sliderRow->addWidget(new QLabel(QString::number(kRsiLengthMax), page));
        col->addLayout(sliderRow);
        col->addWidget(new QLabel("(Default = 9)", page));
        // Every change of the slider, by mouse, keys or wheel, shows in the
        // text box and the sample.
        connect(rsiSlider_, &QSlider::valueChanged, this, &OVProperties::rsiSliderChanged);
        break;
      }
    }
  }
  // A stretch at the end pushes a column's controls to the top. Footed columns are passed over, as
  // theirs already stands above the button.
  for (auto& cols : columns)
    for (QVBoxLayout* c : cols)
      if (!c->property("footed").toBool()) c->addStretch();

  const DialogButtons buttons = makeDialogButtons(this, "BtnCancel");
  apply_ = buttons.apply;
  ok_ = buttons.ok;
  connect(buttons.cancel, &QPushButton::clicked, this, &OVProperties::btnCancel_Click);
  connect(apply_, &QPushButton::clicked, this, &OVProperties::BtnApply_Click);
  connect(ok_, &QPushButton::clicked, this, &OVProperties::BtnCommand_Click);
  connect(buttons.help, &QPushButton::clicked, this, [this] { ok_->setFocus(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(buttons.row);
  // Holds the dialog at the size its layout asks for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumSize(twipsToPixels(6195), twipsToPixels(3570));
}

// Gives null for a sample without a box, S::None among them, which drawSample() takes as nothing
// to draw. Callers that use the Signals box directly rely on its row in the table.
SurfaceWidget* OVProperties::sampleBox(IndicatorSample sample) const {
  const auto it = samples_.find(sample);
  return it == samples_.end() ? nullptr : it->second;
}

void OVProperties::Form_Load() {
  // While this is set, enableApply() and rsiSliderChanged() do nothing. The slider needs it
  // because, unlike the check boxes, it reports changes made by code as well as by the user.
  loading_ = true;
  // The PL colour is shown but cannot be changed or saved.
  findChild<QPushButton*>("Command41")->setEnabled(false);
  findChild<QPushButton*>("Command45")->setEnabled(false);
  guarded("OVProperties: Form_Load", [&] {
    copy_ = chart_ ? chart_->GetPPV() : PPV();
    // A null chart gives an empty vector, which ends here. The count also has to be right because
    // fillControls() indexes copy_ directly.
    if (copy_.count() < kPPVCount) hv::raise(err::SubscriptOutOfRange);  // no chart to work on
    // The error is held back until the controls are filled, so that the dialog still shows
    // whatever could be loaded before the error is raised.
    const int32_t error = values_.load(copy_, indicatorItemEntries());
    fillControls();
    if (error) hv::raise(error);
  });
  setWindowIcon(frameIcon());
  // Filling the controls must not leave Apply enabled.
  apply_->setEnabled(false);
  loading_ = false;
}

// Moves the loaded values into the widgets and draws the samples last, once the font is in place.
// The squat switch is read straight from copy_ through ppvSwitchOn(), the other boxes from
// values_. An item that is not shown leaves its control or font as it was.
void OVProperties::fillControls() {
  for (auto& [item, box] : checks_)
    box->setChecked(item == ppv::PPVOVOHLCSquatEnabled ? ppvSwitchOn(copy_[item]) : values_.checked(item));
  Surface& calls = sampleBox(S::Signals)->surface();
  if (values_.shown(ppv::PPVOVCallsFontName)) setFontNameIgnoringFailure(calls, values_.text(ppv::PPVOVCallsFontName));
  if (values_.shown(ppv::PPVOVCallsFontSize)) calls.setFontSize(values_.size(ppv::PPVOVCallsFontSize));
  if (values_.shown(ppv::PPVOVRSILength)) {
    const QString text = QString::fromStdString(values_.text(ppv::PPVOVRSILength));
    // This emits valueChanged when the position changes, but loading_ makes the handler return, so
    // the loaded length is not replaced by the slider's position.
    rsiSlider_->setValue(rsiSliderValue(text.toStdString()));
    // The text stays as loaded until the user moves the slider.
    rsiText_->setText(text);
  }
  for (const IndicatorSampleInfo& s : indicatorSamples()) drawSample(s.sample);
}

// The input is put together anew on each call from copy_ and values_, so an edit must be stored in
// values_ before its sample is drawn.
void OVProperties::drawSample(IndicatorSample sample) {
  if (SurfaceWidget* box = sampleBox(sample))
    drawIndicatorSample(sample, box->surface(), indicatorSampleInput(copy_, values_), rnd_);
}

void OVProperties::enableApply() {
  if (!loading_) apply_->setEnabled(true);
}

// By the time clicked arrives, Qt has already switched the box, so isChecked() is the new state.
// The squat switch is stored as a 32-bit number and the others as 16-bit ones; only the squat
// switch has its sample redrawn.
void OVProperties::checkClicked(int item, QCheckBox* box) {
  const bool on = box->isChecked();
  if (item == ppv::PPVOVOHLCSquatEnabled) {
    values_.set(item, int32_t{on ? 1 : 0});
    drawSample(S::OHLC);
  } else {
    values_.set(item, int16_t{on ? int16_t{1} : int16_t{0}});
  }
  enableApply();
}

void OVProperties::rsiSliderChanged(int value) {
  if (loading_) return;
  rsiText_->setText(QString::number(value));
  // The length is kept as text, not as a number: with the slider at 9, both the text box and the
  // stored value become "9".
  values_.set(ppv::PPVOVRSILength, Variant(std::to_string(value)));
  enableApply();
  drawSample(S::EO);
}

void OVProperties::pickColour(int item, const QString& button) {
  guarded(("OVProperties: " + button + "_Click").toStdString(), [&] {
    ok_->setFocus();
    // Command6 edits item 62, so Apply is enabled here even if the user then cancels. Command21
    // edits item 68 and reaches enableApply() only after a colour has been chosen and stored.
    if (enablesApplyFirst(item)) enableApply();
    // An item that is not shown has no colour to offer, so the dialog opens without a preset.
    const std::optional<Colour> preset =
        values_.shown(item) ? std::optional<Colour>(values_.colour(item)) : std::nullopt;
    const std::optional<Colour> chosen = commonDialogs().colour(this, preset);
    if (!chosen) return;
    values_.set(item, static_cast<int32_t>(*chosen));
    drawSample(indicatorSampleOf(item));
    enableApply();
  });
}

void OVProperties::pickFont() {
  guarded("OVProperties: Command26_Click", [&] {
    ok_->setFocus();
    Surface& calls = sampleBox(S::Signals)->surface();
    // The preset is taken from the sample's surface, which holds the font last loaded or chosen.
    // The empty colour makes the font dialog leave out its text colour button.
    const std::optional<FontChoice> chosen =
        commonDialogs().font(this, FontChoice{calls.FontName(), static_cast<float>(calls.FontSize()), {}});
    if (!chosen) return;
    // The font goes to the surface first and is read back from it for storing, so values_ records
    // what the surface actually holds. If the surface refuses the name with an error, nothing has
    // been stored yet.
    calls.setFontName(chosen->name);
    calls.setFontSize(chosen->size);
    values_.set(ppv::PPVOVCallsFontName, Variant(calls.FontName()));
    values_.set(ppv::PPVOVCallsFontSize, Variant(static_cast<float>(calls.FontSize())));
    drawSample(S::Signals);
    enableApply();
  });
}

// Saves the group from values_, so edits not yet applied to the chart are included. Neither the
// chart nor the state of Apply is touched, and an error while saving skips the confirmation.
void OVProperties::setAsDefault(const DefaultGroup& group) {
  ok_->setFocus();
  guarded(std::string("OVProperties: ") + group.button + "_Click", [&] {
    saveDefaults(group, values_, indicatorItemEntries(), copy_);
    showConfirmation(this);
  });
}

// Qt keeps override cursors on a stack, so each call with true needs exactly one with false; a
// missing one would leave the wait cursor on for the whole program.
void OVProperties::setPointer(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void OVProperties::BtnApply_Click() {
  setPointer(true);
  guarded("OVProperties: BtnApply_Click", [&] {
    // The order matters: the edits must be in copy_ before the chart receives it, and the chart
    // must have it before reloading. An error on the way skips the lines that follow, so Apply
    // stays enabled and can be pressed again.
    values_.handBack(copy_, indicatorItemEntries());
    handBackToChart(*chart_, copy_);
    // The reload takes the load items of the copy, which are the chart's own.
    if (!chart_->isClosed()) chart_->LoadOver(copy_);
    apply_->setEnabled(false);
    ok_->setFocus();
  });
  setPointer(false);
}

void OVProperties::BtnCommand_Click() { accept(); }
void OVProperties::btnCancel_Click() { reject(); }

// Accepting, rejecting, Escape and the window's close button all pass through here in Qt, so the
// tab is stored in one place, before the base class ends the dialog.
void OVProperties::done(int result) {
  storeTab(kIndicatorSection, tabs_->currentIndex());
  QDialog::done(result);
}

void showIndicatorProperties(QWidget* frame, std::shared_ptr<ChartApi> chart, int tab) {
  OVProperties dlg(std::move(chart), frame);
  // A number outside 0 to kIndicatorTabCount - 1, such as -1, opens kIndicatorDefaultTab. The tab
  // is chosen before exec(), which returns only when the dialog closes.
  dlg.OVTAB()->setCurrentIndex(tab >= 0 && tab < kIndicatorTabCount ? tab : kIndicatorDefaultTab);
  dlg.exec();
}

}  // namespace hv
