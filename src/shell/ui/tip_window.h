// frmTip: one tip of HVTipOfDay.txt at a time, the next one at each opening,
// with the option to show tips at start-up.
#pragma once

#include <QDialog>

#include "shell/tip_of_day.h"

class QCheckBox;
class QLabel;

namespace hv {

class TipWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TipWindow(QWidget* owner = nullptr);
  // True when the load closed the window at once (tips switched off).
  bool closedAtLoad() const { return closedAtLoad_; }
  void DisplayCurrentTip();
  void NextTip();

 private:
  TipList tips_;
  QLabel* text_;
  QCheckBox* atStartup_;
  bool closedAtLoad_ = false;
};

// Shows the tip window modally, owned by owner; shows nothing when the
// start-up option is off.
void showTipOfDay(QWidget* owner);

}  // namespace hv
