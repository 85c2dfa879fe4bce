/*
 * Holds the one painter set, built on the first call.
 */
#include "chart/chart_view.h"

namespace hv {

ChartPainters& chartPainters() {
  static ChartPainters painters;
  return painters;
}

}  // namespace hv
