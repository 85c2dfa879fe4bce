/*
 * Carries out the menu commands that change a security's tick size, non-decimal denominator and
 * load multiplier. Each command reads the value in force, asks for a new one, and returns false
 * without saving when the answer is refused or changes nothing. Accepted values go to the settings
 * store under keys built from the security's name, for two of them with its symbol. A tick size
 * also rebuilds the open chart's signals at once, while a load multiplier leaves the loaded
 * document untouched.
 */
#include "interaction/security_settings.h"

#include <cmath>
#include <limits>

#include "base/text.h"
#include "base/variant.h"
#include "chart/ppv.h"
#include "chart/tick_size.h"
#include "data/price_divisor.h"
#include "platform/input_box.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"

namespace hv {

namespace {

// Compared with == against the typed number, which works because 99 is exact in single precision.
constexpr float kAutomaticTickSize = 99.0f;

double numberOr0(const Variant& v) {
  try {
    return CDbl(v);
  } catch (...) {
    return 0;
  }
}

// Fixed-point units of a price step v with divisor d (halves to even, as
// the stored value is rounded); nullopt when they are no whole number of at
// least 1 that fits 32 bits.
std::optional<int32_t> tickUnits(float v, double divisor) {
  // Rounding absorbs the single-precision error of v: 0.01 with divisor 100 gives slightly under 1
  // and becomes 1 unit. A divisor of 0 gives 0 units, hence nullopt.
  const double units = std::nearbyint(static_cast<double>(v) * divisor);
  if (!std::isfinite(units) || units < 1 || units > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(units);
}

void recalculateForNewTickSize(ChartDocument& doc) {
  doc.signalTable.recreate(doc.NumBars());
  doc.Sys_OV_CalcTradesforNewZoom();
}

}  // namespace

float inputBoxNumber(const std::string& answer) {
  return static_cast<float>(leadingDecimalNumber(answer));
}

// Works in two scales: the box shows and takes prices, while TickSize and the stored setting are
// in units. With divisor 100, a TickSize of 25 is shown as 0.25, and an answer of 0.5 is stored as
// 50.
bool MnuOVSetTickSize(ChartDocument& doc) {
  const double divisor = numberOr0(doc.ppv[ppv::PriceDivisor]);
  // Item 15 = 0 leaves the size in units: nothing divides by it.
  const std::string current = formatGeneral(divisor != 0 ? doc.TickSize / divisor : doc.TickSize);
  const std::optional<std::string> answer = showInputBox(
      "Change TickSize",
      "The current tick size for this security is " + current +
          ". Enter new ticksize (or enter 99 to automatically calculate ticksize based upon data loaded):",
      current);
  // A cancelled box is read as empty text; any answer that reads as 0 leaves everything as it was.
  const float v = inputBoxNumber(answer.value_or(""));
  if (v == 0) return false;
  const std::optional<int32_t> units = tickUnits(v, divisor);
  if (units && *units == doc.TickSize) return false;
  const std::string key = tickSizeKey(doc.ppv[ppv::SecurityName], doc.ppv[ppv::Symbol]);

  if (v == kAutomaticTickSize) {
    recalculateForNewTickSize(doc);
    DeleteSetting(kTickSizeSection, key);
    // The stored size is already deleted here, so an error still ends in true; TickSizeReady and
    // the zoom selection are then skipped.
    try {
      doc.CalcTickSize_Gen();
      doc.TickSizeReady = 1;
      doc.Sys_OV_NewZoomSelection();
    } catch (...) {
    }
    return true;
  }
  if (v < 0) return false;
  if (!units) {
    // Stored, it would be read back as no tick size at all (or overflow the
    // signal engine's prices): refused.
    showMessageBox("Change TickSize",
                   "A tick size of " + formatGeneralSingle(v) +
                       " cannot be used for this security's prices: it must be at least one price step of the "
                       "data and not too large. The tick size was not changed.",
                   MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  // Set before the recalculation, so that the signal table is refilled with the new size already
  // in the document.
  doc.TickSize = *units;
  recalculateForNewTickSize(doc);
  SaveSetting(kTickSizeSection, key, std::to_string(*units));
  doc.TickSizeReady = 1;
  doc.Sys_OV_NewZoomSelection();
  return true;
}

bool mnuNonDecimal(ChartDocument& doc, const std::function<void()>& chooseDenominator) {
  int before = 0;
  try {
    before = CLng(doc.ppv[ppv::NonDecimal]);
  } catch (...) {
  }
  // The denominator is shared state: it is preset to the document's value, chooseDenominator may
  // alter it, and a difference afterwards is the only sign of a new choice.
  NonDecimalDenominator() = before;
  if (chooseDenominator) chooseDenominator();
  const int after = NonDecimalDenominator();
  if (after == before) return false;
  SaveNonDecimalSetting(CStr(doc.ppv[ppv::SecurityName]), after);
  doc.ppv[ppv::NonDecimal] = int32_t{after};
  return true;
}

// Falls back to 1, which leaves prices unchanged, when the stored text is no number or exceeds
// single precision.
float currentLoadMultiplier(const ChartDocument& doc) {
  const std::string text = GetSetting(
      kLoadMultiplierSection, loadMultiplierKey(CStr(doc.ppv[ppv::SecurityName]), CStr(doc.ppv[ppv::Symbol])), "1");
  const std::optional<double> m = parseNumber(text);
  if (!m || !std::isfinite(static_cast<float>(*m))) return 1.0f;
  return static_cast<float>(*m);
}

bool mnuSetLoadMultiplier(const ChartDocument& doc) {
  const float m = currentLoadMultiplier(doc);
  const std::string shown = formatGeneralSingle(m);
  const std::optional<std::string> answer = showInputBox(
      "Change Load Multiplier",
      "The current load multiplier for this security is " + shown + ". Open, High, Low and Close values are multiplied by " +
          shown + " when the file is loaded. Enter new multiplier:",
      shown);
  const float v = inputBoxNumber(answer.value_or(""));
  if (v == 0) return false;
  if (v < 0 || !std::isfinite(v)) {
    showMessageBox("Warning:", "Illegal value entered. Try again.", MsgButtons::Ok);
    return false;
  }
  if (v == m) return false;
  const std::string text = formatGeneralSingle(v);
  SaveSetting(kLoadMultiplierSection,
              loadMultiplierKey(CStr(doc.ppv[ppv::SecurityName]), CStr(doc.ppv[ppv::Symbol])), text);
  std::string message =
      "The load multiplier has been changed to " + text + ". You will need to reload this file for this change to be in effect.";
  if (v != 1) message += " Note that this multiplier will be ineffective if the data is in non-decimal format.";
  showMessageBox("Load Multipler Changed:", message, MsgButtons::Ok);
  return true;
}

}  // namespace hv
