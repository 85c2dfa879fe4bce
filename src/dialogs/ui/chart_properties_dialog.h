// ChartProperties, "Chart Properties": the modal dialog in which the user
// edits a chart's display settings on a copy of its property vector, with
// samples of the date text, the value scales, the grid and the background.
// Apply hands the copy back (PutPPV) and the chart redraws without
// reloading; OK applies and closes; Cancel closes. Each "Set as default"
// button saves its tab's settings to section "CHTProperties"; the selected
// tab is read from and stored under "CHTProperties"/"Tab". Controls carry
// their documented names (SSTab1, CPShowTitleBars ... chkUseQCollectorEvents,
// CPRightMargin, UpDown1 to UpDown3, OptionMainChartFormat_1 to _3, the
// pickers Command1 ... Command17, the sample boxes CPDatePic, CPGridPic,
// CPLeftPic, CPRightPic, CPBackColorPic, btnCancel, BtnApply, BtnCommand).
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "data/chart_api.h"
#include "dialogs/chart_properties.h"
#include "dialogs/chart_samples.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace hv {

class SurfaceWidget;

class ChartProperties : public QDialog {
  Q_OBJECT

 public:
  // The back colour of the chart's price pane, as last painted.
  using PaneColour = std::function<Colour()>;

  // Loads the dialog on the chart (Form_Load): takes a copy of its vector,
  // opens on the stored tab, fills the controls and draws the samples.
  ChartProperties(std::shared_ptr<ChartApi> chart, QWidget* frame, PaneColour pricePaneBackColour);

  QTabWidget* SSTab1() const { return tabs_; }
  SurfaceWidget* box(const char* name) const;
  const PPV& workingCopy() const { return copy_; }
  const EditedItems& values() const { return values_; }
  const SampleImage& image1() const { return image_; }
  const std::string& dateSampleText() const { return dateText_; }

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
  void enableApply();
  void checkClicked(int item, QCheckBox* box);
  void CPShowImage_Click();
  void optionClicked(int index);
  void textChanged(const LimitRule* rule, int item, QLineEdit* edit);
  void spin(const SpinnerRule& rule, bool up);
  void setAsDefault(const DefaultGroup& group);
  void setPointer(bool busy);
  // The pickers (Part of the Background, Date, Grid and Y-Axis tabs).
  void pickBackColour();
  void pickBackImage();
  void pickFont(const char* button, const char* box, int colourItem, int nameItem, int sizeItem);
  void pickDateBackColour();
  void pickGridColour();
  // The samples.
  void drawDateSample();
  void drawGridSample();
  void drawScaleSample(const char* box);
  void drawBackgroundSample();
  // Gives a sample box the item's colour, font name or size when shown.
  void takeColour(const char* box, int item, bool back);
  void takeFont(const char* box, int nameItem, int sizeItem);
  Colour paneColour() const;

  std::shared_ptr<ChartApi> chart_;
  PaneColour pricePaneBackColour_;
  PPV copy_;
  EditedItems values_;
  SampleImage image_;
  std::string dateText_ = kDateSampleText;
  QTabWidget* tabs_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* ok_ = nullptr;
  std::map<int, QCheckBox*> checks_;
  std::map<int, QLineEdit*> texts_;
  std::array<QRadioButton*, 3> options_{};
  std::map<std::string, SurfaceWidget*> boxes_;
  bool loading_ = false;
};

// Opens ChartProperties modally over the frame on the chart, on tab (0 to
// 6) or, for another value, on the tab it stored when it last closed;
// returns when it closes.
void showChartProperties(QWidget* frame, std::shared_ptr<ChartApi> chart, ChartProperties::PaneColour pane,
                         int tab = -1);

}  // namespace hv
