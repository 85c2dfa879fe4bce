// The three settings of the chart menus that belong to the security shown
// rather than to the chart window, stored per security so that every later
// chart of it uses them: the tick size ("Ticksize", key name "-" symbol
// trimmed, in the chart's fixed-point units), the non-decimal display
// ("NonDecimal", key the name) and the load multiplier ("LoadMultiplier",
// key name "-" symbol). Each command asks through the platform's input box
// or the caller's dialog, and tells through its message box.
#pragma once

#include <functional>
#include <string>

#include "chart/chart_document.h"

namespace hv {

// A number typed into an input box: its leading numeric characters (blanks
// skipped, a sign and a decimal point allowed) as a single-precision value;
// a text that does not begin with a number, an empty answer and Cancel give
// 0.
float inputBoxNumber(const std::string& answer);

// MnuOVSetTickSize_Click on the chart's document. Asks for the new tick size
// in prices (99: derive it from the bars again). Nothing changes for 0, a
// negative value, Cancel, or the current size: the answer is compared in
// fixed-point units, round(v x item 15) against TickSize. A size that does
// not give a whole number of units between 1 and 2^31 - 1 (item 15 being 0
// included) is refused with a message and changes nothing. Otherwise the
// size is stored (or, for 99, the stored one removed), the signals are
// computed anew and the visible range recalculated. True when the chart
// must redraw its price pane and itself.
bool MnuOVSetTickSize(ChartDocument& doc);

// mnuNonDecimal_Click on the chart's document: NonDecimalDenominator()
// takes item 16, chooseDenominator shows the "Non Decimal" dialog (which
// may change it); a changed choice is stored under the security's name and
// becomes item 16. True when it changed (the chart then redraws).
bool mnuNonDecimal(ChartDocument& doc, const std::function<void()>& chooseDenominator);

// The load multiplier stored for the chart's security as the command shows
// it: 1 when none is stored, and also when the stored value is no number, so
// that the user can store a good one.
float currentLoadMultiplier(const ChartDocument& doc);

// mnuSetLoadMultiplier_Click: asks for the new multiplier; 0, Cancel and the
// current value change nothing and show nothing; a negative value (or one
// too large for single precision) is refused with "Illegal value entered.
// Try again."; any other value is stored and the user told to reload. The
// chart itself does not change. True when a value was stored.
bool mnuSetLoadMultiplier(const ChartDocument& doc);

}  // namespace hv
