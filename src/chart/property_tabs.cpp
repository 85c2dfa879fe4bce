/*
 * Keeps one tab number per settings section; storedTab takes back only whole numbers from 0 to
 * count - 1.
 */
#include "chart/property_tabs.h"

#include <cmath>
#include <string>

#include "base/variant.h"
#include "platform/settings_store.h"

namespace hv {

int storedTab(const char* section, int count, int fallback) {
  const Variant stored(GetSetting(section, "Tab", std::to_string(fallback)));
  if (!IsNumeric(stored)) return fallback;
  const double v = CDbl(stored);
  // With count 4, a stored 2.5, -1 or 4 gives the fallback.
  if (v != std::trunc(v) || v < 0 || v >= count) return fallback;
  return static_cast<int>(v);
}

void storeTab(const char* section, int tab) {
  SaveSetting(section, "Tab", std::to_string(tab));
  settings().sync();
}

}  // namespace hv
