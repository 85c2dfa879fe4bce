// OVProperties, "Indicator Properties": the modal dialog in which the user
// edits a chart's indicator settings on a copy of its property vector, with
// a live sample on each tab. Apply hands the copy back to the chart
// (PutPPV) and reloads it (LoadOver); OK and Cancel close without applying;
// each "Set as default" button saves its tab's settings to section
// "Indicators". The selected tab is stored under "Indicators"/"Tab" on
// every way of closing. Controls carry their documented names (OVTAB,
// OVSC, Command1 ... Command45, cmdPurpleBLColor, sliderRSILength,
// txtRSILength, the sample boxes OVCallsPic ... OVPLPic, BtnApply,
// BtnCommand, BtnCancel, Btnhelp).
#pragma once

#include <QDialog>

#include <map>
#include <memory>

#include "data/chart_api.h"
#include "dialogs/indicator_properties.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;

namespace hv {

class SurfaceWidget;

class OVProperties : public QDialog {
  Q_OBJECT

 public:
  // Loads the dialog on the chart (Form_Load): takes a copy of its vector,
  // fills the controls and draws the samples with numbers from rnd.
  OVProperties(std::shared_ptr<ChartApi> chart, QWidget* frame, SampleRandom rnd = clockSeededRandom());

  QTabWidget* OVTAB() const { return tabs_; }
  SurfaceWidget* sampleBox(IndicatorSample sample) const;
  const PPV& workingCopy() const { return copy_; }
  const EditedItems& values() const { return values_; }

  void BtnApply_Click();
  void BtnCommand_Click();
  void btnCancel_Click();

 protected:
  // Form_Unload on every way of closing: stores the selected tab.
  void done(int result) override;

 private:
  void build();
  void Form_Load();
  void fillControls();
  void drawSample(IndicatorSample sample);
  void enableApply();
  void checkClicked(int item, QCheckBox* box);
  void pickColour(int item, const QString& button);
  void pickFont();
  void setAsDefault(const DefaultGroup& group);
  void rsiSliderChanged(int value);
  void setPointer(bool busy);

  std::shared_ptr<ChartApi> chart_;
  SampleRandom rnd_;
  PPV copy_;
  EditedItems values_;
  QTabWidget* tabs_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* ok_ = nullptr;
  QLineEdit* rsiText_ = nullptr;
  QSlider* rsiSlider_ = nullptr;
  std::map<int, QCheckBox*> checks_;
  std::map<IndicatorSample, SurfaceWidget*> samples_;
  bool loading_ = false;
};

// Opens OVProperties modally over the frame on the chart, on tab (0 to 10)
// or, for a tab out of range, on the "&BL" tab; returns when it closes.
void showIndicatorProperties(QWidget* frame, std::shared_ptr<ChartApi> chart, int tab = -1);

}  // namespace hv
