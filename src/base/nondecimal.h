// Display text of a stored price: decimal ("100.5") or whole units and a
// fraction numerator ("100^16" for 100 16/32 when the chart shows 32nds).
// Every price label, title, data window line, order summary, printed page
// and export goes through here, so these rules decide how a price looks
// everywhere. Allocates only its result and reads no settings.
#pragma once

#include <string>

#include "base/item_array.h"
#include "base/text.h"
#include "base/variant.h"

namespace hv {

// The price (a stored fixed-point value, a number or numeric text) as text,
// with the chart's price divisor (PPV item 15) and non-decimal denominator
// (item 16, text; 0 for decimal display). -1 gives "-1" whatever the
// settings. A negative price leads with "-". Decimal display uses the
// general number format with a "." ("100.5", "0.75"); fractions give the
// whole part, "^" and the numerator rounded half up, the numerator written
// with two digits when the denominator is 10 or more ("100^01"). Any failure
// (divisor 0, an item that is no number, a whole part beyond 32 bits) gives
// "0". Never throws.
std::string FormatNonDecimalPrice(const ItemArray& ppv, const Variant& price);
// The same with the divisor and denominator as numbers, for callers that
// format many prices of one chart.
std::string FormatNonDecimalPrice(double price, double divisor, double denominator);
// The same text appended to out (the export writes millions), or written at
// out (at most kMaxNumberText characters) and the end returned.
void appendNonDecimalPrice(std::string& out, double price, double divisor, double denominator);
char* writeNonDecimalPrice(char* out, double price, double divisor, double denominator);

}  // namespace hv
