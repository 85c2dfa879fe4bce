// The chart's commands on its security's settings: tick size, non-decimal
// display, load multiplier.
#include "chart/redraw_scheduler.h"
#include "chart/ui/chart_window.h"
#include "data/ui/non_decimal_dialog.h"
#include "interaction/security_settings.h"
#include "interaction/ui/chart_interaction.h"

namespace hv {

void ChartInteraction::MnuOVSetTickSize_Click() {
  if (!chart_ || chart_->isClosed()) return;
  QPointer<Chart> chart(chart_);
  bool redraw = false;
  // The command reports nothing of its own; the recalculations report
  // their failures themselves.
  try {
    redraw = MnuOVSetTickSize(chart->document());
  } catch (...) {
    redraw = true;
  }
  if (!chart || chart->isClosed() || !redraw) return;
  chart->view().IWRedrawPending[1] = kPending;
  chart->Form_Resize();
}

void ChartInteraction::mnuNonDecimal_Click() {
  if (!chart_ || chart_->isClosed()) return;
  QPointer<Chart> chart(chart_);
  bool changed = false;
  try {
    changed = mnuNonDecimal(chart->document(), [&] {
      frmNonDecimal dialog(chart->window());
      dialog.exec();
    });
  } catch (...) {
  }
  if (chart && !chart->isClosed() && changed) chart->Form_Resize();
}

void ChartInteraction::mnuSetLoadMultiplier_Click() {
  if (!chart_ || chart_->isClosed()) return;
  try {
    mnuSetLoadMultiplier(chart_->document());
  } catch (...) {
  }
}

}  // namespace hv
