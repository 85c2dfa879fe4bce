// DataWindow ("Data"): the small window, owned by the frame, that lists the
// values of the bar under the mouse cursor of whichever chart reported last.
// The captions and the dotted separator are drawn when it opens (in the
// tutorial mode of that moment); each update writes the value column over
// them, and a cleared update leaves the captions alone.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "signals/data_window_rows.h"

namespace hv {

class DataWindowBackground;

class DataWindow : public QWidget {
  Q_OBJECT

 public:
  // The window, loaded (not shown) when it is not.
  static DataWindow& instance();
  static DataWindow* loaded();

  // Placement from "DataWindowXpos"/"DataWindowYpos" (an edge not less than
  // the screen's width or height goes to 0), 2400 by 5850 twips, shown
  // owned by the frame, and the captions of the present tutorial mode.
  void InitDataWindow();
  // Writes the values of point.bar of the chart (bar 0 clears them). A
  // run-time error is reported as "Chart: Sys_OV_UpdateDataWindow"; the
  // rows written before it stay.
  void Sys_OV_UpdateDataWindow(const ChartDocument& doc, const DataWindowPoint& point);

  const std::vector<std::string>& captions() const { return captions_; }
  const std::vector<std::string>& values() const { return values_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  explicit DataWindow(QWidget* owner);
  friend class DataWindowBackground;

  DataWindowBackground* background_ = nullptr;  // DWBackGround
  bool tutorialMode_ = false;                   // the captions' mode
  std::vector<std::string> captions_;
  std::vector<std::string> values_;
};

// The chart's Launch_InitDataWindow.
void Launch_InitDataWindow();

}  // namespace hv
