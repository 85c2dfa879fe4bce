/*
 * Writes the orders for one bar as plain text, from the signal table, the prices, the balance
 * lines and the switches in ppv. buildBrokerText binds a Summary to the document and bar, appends
 * the heading, then the long entries and exits and, if switched on, the short ones. Both sides
 * share the Summary's text and its ordered_ flag, which must be cleared before a side's entries
 * and read straight after them. GetCurrentBrokerWindow wraps the same build and turns a failure
 * into an empty string, while Launch_UpdateBrokerWindow just records which bar is wanted.
 */
#include "signals/order_summary.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/dates.h"
#include "base/nondecimal.h"
#include "chart/bar_description.h"
#include "signals/engine_inputs.h"

namespace hv {

namespace {

constexpr const char* NL = "\r\n";

const char* const kWeekday[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The long date form: "Friday, January 5, 2024".
std::string longDate(DateTime d) {
  // The table starts at 0 with Sunday, so weekday has to count from 1 for Sunday to 7 for
  // Saturday.
  return std::string(kWeekday[weekday(d) - 1]) + ", " + formatDateTime(d, "mmmm d, yyyy");
}

std::string trimmed(std::string s) {
  const size_t first = s.find_first_not_of(' ');
  // A string of spaces alone leaves first at npos, on which substr would throw.
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

struct Slot {
  int64_t price = 0;
  std::string label;
};

class Summary {
 public:
  // Keeps references to the document and its ppv, so a Summary must not outlive the document.
  Summary(const ChartDocument& doc, int b) : doc_(doc), b_(b), ppv_(doc.ppv) {}

  std::string price(double v) const { return FormatNonDecimalPrice(ppv_, Variant(v)); }
  int32_t zone(int k) const { return doc_.Sys_OV_GreenRed(k); }
  bool on(int item) const { return ppvSwitchOn(ppv_[item]); }
  // In the stop columns a positive cell is an active stop price, a negative one a greyed stop at
  // that price, and 0 no stop. Entry lines take the positive cells, the opposite direction exits
  // the negative ones.
  int32_t st(int column) const { return doc_.signalTable(column, b_); }
  int64_t tick() const { return doc_.TickSize; }
  int64_t high() const { return doc_.series.high[static_cast<size_t>(b_)]; }
  int64_t low() const { return doc_.series.low[static_cast<size_t>(b_)]; }
  int64_t close(int k) const { return doc_.series.close[static_cast<size_t>(k)]; }

  // A price one tick away, as 32-bit arithmetic allows it.
  static int64_t fit(int64_t v) { return checkedPrice(v); }

  void line(const std::string& s) { text += s + NL; }

  // Entry stops of one side: slots ordered by the two exchange passes, equal
  // prices merged into one line.
  void stops(Slot (&slots)[6], bool buy) {
    // Filled slots must be packed from 1 on, as an empty first slot ends the work. Slot 5 must
    // stay empty because the merge loop reads it when k is 4. Prices 100, 100, 105 give one line
    // for 2 units at 100 and one for 1 unit at 105; the empty slot 4 then ends the loop.
    if (slots[1].price <= 0) return;
    int k = 0;
    do {
      ++k;
      int count = 1;
      std::string label = slots[k].label;
      while (slots[k + 1].price == slots[k].price && slots[k].price > 0) {
        ++count;
        ++k;
        label += " " + slots[k].label;
      }
      if (slots[k].price > 0) {
        std::string units = " 1 unit";
        if (count != 1) units.replace(1, std::string::npos, std::to_string(count) + " units");
        if (buy) {
          line("Place a buy stop to buy" + units + " if price rises to " + price(double(slots[k].price)) +
               " or higher. (" + label + ")");
        } else {
          line("Place a sell stop to sell" + units + " if price falls to " + price(double(slots[k].price)) +
               " or lower. (" + label + ")");
        }
        ordered_ = true;
      }
    } while (slots[k].price != 0 && k != 4);
  }

  // The price a line walk gives, or nothing: from the bar's high down to the
  // line (down) or from its low up to it. The walk steps by the tick (plus
  // half a percent of it with a fraction display) and compares in single
  // precision; it is taken in one step to where the repeated steps end.
  bool walk(bool down, float lineValue, double& out) const {
    const double t = double(tick());
    // With a tick of 0 the walk would never move, and the division below would be by zero.
    if (!(t > 0)) return false;
    const double step = Val(ppv_[ppv::NonDecimal]) == 0 ? t : t + 0.005 * t;
    const double start = double(down ? high() : low());
    const auto at = [&](double k) { return down ? start - k * step : start + k * step; };
    const auto short_ = [&](double x) {  // not yet at the line
      return down ? static_cast<float>(x) > lineValue : static_cast<float>(x) < lineValue;
    };
    // The start already lies past the line: no price, and out is left untouched. A start exactly
    // on the line gives the start itself.
    if (down ? static_cast<float>(start) < lineValue : static_cast<float>(start) > lineValue) return false;
    // The division only estimates the number of steps; the two loops then settle it with the
    // walk's own single-precision test. With a tick of 5 and no fraction display, a high of 110
    // and a line at 97 give 13 / 5 = 2.6, so k is 3 and the price 95.
    double k = std::max(0.0, std::ceil((down ? start - double(lineValue) : double(lineValue) - start) / step));
    while (k > 0 && !short_(at(k - 1))) --k;
    while (short_(at(k))) ++k;
    out = at(k);
    return true;
  }

  std::string text;
  bool ordered_ = false;

 private:
  const ChartDocument& doc_;
  const int b_;
  const PPV& ppv_;
};

}  // namespace

BrokerText buildBrokerText(const ChartDocument& doc, int32_t bar) {
  BrokerText out;
  const PPV& ppv = doc.ppv;
  out.caption = "Kestrova Signal Summary for " + CStr(ppv[ppv::SecurityName]);
  const int first = doc.firstVisibleBar(), last = doc.lastVisibleBar();
  const int b = bar < first || bar > last ? last : bar;

  Summary s(doc, b);
  // An alias of the Summary's string, so direct appends and s.line add to one text in order.
  std::string& text = s.text;
  text = CStr(ppv[ppv::SecurityName]);
  const std::string symbol = CStr(ppv[ppv::Symbol]);
  if (!symbol.empty()) text += " - " + symbol;
  text += NL;
  const DateTime d = doc.series.dates[static_cast<size_t>(b)];
  text += "Produced: " + longDate(d);
  const std::string period = CStr(ppv[ppv::Period]);
  if (period == "n" || period == "h") text += " at " + formatDateTime(d, "hh:nn");
  text += std::string(NL) + NL;
  text += trimmed(TitleBarString(doc.series, ppv, b)) + NL + NL;

  // The mark is read at the last visible bar, not at b: the engine works its rows in ascending
  // order, so the last one is marked after those before it.
  if (doc.signalTable(sigcol::RowMark, last) != 0) {
    const IndicatorSeries& ind = doc.indicators;
    const auto i = static_cast<size_t>(b);
    // Index i + 1 holds the lines' values for the bar after b, the same offset greyAgainstLines
    // uses. The Jaw tests below read bar b itself.
    const float teeth = ind.Teeth[i + 1], lips = ind.Lips[i + 1];
    const auto zoneRun = [&](int zone) {  // bars b-4..b all in the zone
      for (int k = b - 4; k <= b; ++k)
        if (s.zone(k) != zone) return false;
      return true;
    };
    // Long entries.
    s.ordered_ = false;
    // Two to four green bars in a row can give this order; a fifth makes zoneRun true and ends it.
    // The bounds on b stand before the reads they guard: b - 1 for the zones and closes, b - 4 in
    // zoneRun.
    if (s.on(ppv::PPVOVZInc) && b > 1 && s.st(sigcol::LongPosition) == -1 && s.zone(b - 1) == 1 && s.zone(b) == 1 &&
        s.close(b) > s.close(b - 1) && double(ind.Jaw[i]) < double(s.close(b)) && b >= 7 && !zoneRun(1)) {
      s.line("Place a buy stop to buy 1 unit on close if close is " + s.price(double(s.fit(s.close(b) + s.tick()))) +
             " or higher. (Zone+)");
      s.ordered_ = true;
    }
    {
      Slot slots[6];  // 1..4, and 5 always empty
      const char* labels[] = {"F+", "BL+", "AO+", "AC+"};
      const int columns[] = {sigcol::FPlus, sigcol::BLPlus, sigcol::AOPlus, sigcol::ACPlus};
      for (int k = 0; k < 4; ++k)
        if (s.st(columns[k]) > 0) slots[k + 1] = {s.st(columns[k]), labels[k]};
      // Sorting downward first moves the empty slots behind the filled ones; the second pass then
      // puts the filled ones lowest first, the order a rising price reaches them. So 105, 0, 100,
      // 0 becomes 105, 100, 0, 0 and then 100, 105, 0, 0.
      for (int x = 1; x <= 3; ++x)
        for (int y = x + 1; y <= 4; ++y)
          if (slots[x].price < slots[y].price) std::swap(slots[x], slots[y]);
      for (int x = 1; x <= 3; ++x)
        for (int y = x + 1; y <= 4; ++y)
          if (slots[x].price > 0 && slots[y].price > 0 && slots[x].price > slots[y].price) std::swap(slots[x], slots[y]);
      s.stops(slots, true);
    }
    if (!s.ordered_) s.line("(No Long orders.)");
    // Long exits.
    if (s.on(ppv::PPVOVPLVCautiousExitInc) && b > 6 && zoneRun(1))
      s.line("Long Five Consecutive Bars Exit Strategy: Close all long positions if price falls to " +
             s.price(double(s.fit(s.low() - s.tick()))) + " or lower. (There have been 5 or more consecutive Green bars.)");
    if (s.on(ppv::PPVOVPLCautiousExitInc)) {
      // Keeps the highest greyed sell stop; on a tie the earlier label stays. Cells of -90 for F-
      // and -95 for AO- give 95 and "AO-".
      int64_t level = 0;
      std::string label;
      if (s.st(sigcol::FMinus) < 0) level = -int64_t{s.st(sigcol::FMinus)}, label = "F-";
      if (s.st(sigcol::AOMinus) < 0 && -int64_t{s.st(sigcol::AOMinus)} > level)
        level = -int64_t{s.st(sigcol::AOMinus)}, label = "AO-";
      if (s.st(sigcol::ACMinus) < 0 && -int64_t{s.st(sigcol::ACMinus)} > level)
        level = -int64_t{s.st(sigcol::ACMinus)}, label = "AC-";
      // The bar has already traded down to this level, so the exit moves to one tick below its
      // low.
      if (level >= s.low()) level = s.fit(s.low() - s.tick());
      if (!label.empty() && level > 0)
        s.line("Opposite Direction Long Exit Strategy: Close all long positions if price falls to " +
               s.price(double(level)) + " or lower.(Take the highest of any greyed sell signals, except BL-. ie. " +
               label + ")");
    }
    double x = 0;
    if (s.on(ppv::PPVOVPLRConfidentExitInc)) {
      // Picks the higher of the two lines, so when teeth is chosen both exit lines below carry the
      // same price. If the bar's high is under the line, walk fails and that exit is left out.
      const bool green = lips > teeth;
      if (s.walk(true, green ? lips : teeth, x))
        s.line("Green Line Long Exit Strategy: Close all long positions on close if price falls to " + s.price(x) +
               (green ? " or lower. (Below the Green Balance Line)"
                      : " or lower. (Below the Green Balance Line. Take the Red Balance Line here because it is above "
                        "the Green Balance Line.)"));
      if (s.walk(true, teeth, x))
        s.line("Red Line Long Exit Strategy: Close all long positions on close if close is " + s.price(x) +
               " or lower. (Below the Red Balance Line.)");
    }
    // With this switch off the whole short side is missing, its exits and the "(No Short orders.)"
    // line included.
    if (s.on(ppv::PPVOVShortsInc)) {
      // Short entries.
      s.ordered_ = false;
      if (s.on(ppv::PPVOVZInc) && b > 1 && s.st(sigcol::ShortPosition) == -1 && s.zone(b - 1) == -1 &&
          s.zone(b) == -1 && s.close(b) < s.close(b - 1) && double(ind.Jaw[i]) > double(s.close(b)) && b >= 7 &&
          !zoneRun(-1)) {
        s.line("Place a sell stop to sell 1 unit on close if close is " +
               s.price(double(s.fit(s.close(b) - s.tick()))) + " or lower. (Zone-)");
        s.ordered_ = true;
      }
      {
        Slot slots[6];  // 1..4, and 5 always empty
        const char* labels[] = {"F-", "BL-", "AO-", "AC-"};
        const int columns[] = {sigcol::FMinus, sigcol::BLMinus, sigcol::AOMinus, sigcol::ACMinus};
        for (int k = 0; k < 4; ++k)
          if (s.st(columns[k]) > 0) slots[k + 1] = {s.st(columns[k]), labels[k]};
        // Sorts upward, which puts the empty slots first, unlike the long side; the shift below
        // has to bring the filled ones back to slot 1.
        for (int x1 = 1; x1 <= 3; ++x1)
          for (int y = x1 + 1; y <= 4; ++y)
            if (slots[x1].price > slots[y].price) std::swap(slots[x1], slots[y]);
        // After the upward sort slot 4 is filled if there is any stop at all. Without this test
        // the while loop would never end on four empty slots.
        if (slots[4].price > 0)
          while (slots[1].price == 0)
            for (int j = 1; j <= 4; ++j) slots[j] = slots[j + 1];
        // Highest first, the order a falling price reaches them: 0, 0, 90, 95 was shifted to 90,
        // 95, 0, 0 and now becomes 95, 90, 0, 0.
        for (int x1 = 1; x1 <= 3; ++x1)
          for (int y = x1 + 1; y <= 4; ++y)
            if (slots[x1].price > 0 && slots[y].price > 0 && slots[x1].price < slots[y].price)
              std::swap(slots[x1], slots[y]);
        s.stops(slots, false);
      }
      if (!s.ordered_) s.line("(No Short orders.)");
      // Short exits.
      if (s.on(ppv::PPVOVPLVCautiousExitInc) && b > 6 && zoneRun(-1))
        s.line(" Short Five Consecutive Bars Exit Strategy:  Close all short positions if price rises to " +
               s.price(double(s.fit(s.high() + s.tick()))) +
               " or higher. (There have been 5 or more consecutive Red bars.)");
      if (s.on(ppv::PPVOVPLCautiousExitInc)) {
        // Here 0 means that no greyed buy stop was found yet; it needs its own test below, since
        // as a price it would beat every real minimum.
        int64_t level = 0;
        std::string label;
        if (s.st(sigcol::FPlus) < 0) level = -int64_t{s.st(sigcol::FPlus)}, label = "F+";
        for (auto [column, name] : {std::pair{sigcol::AOPlus, "AO+"}, std::pair{sigcol::ACPlus, "AC+"}}) {
          const int64_t m = -int64_t{s.st(column)};
          if (s.st(column) < 0 && (level == 0 || m < level)) level = m, label = name;
        }
        if (level <= s.high()) level = s.fit(s.high() + s.tick());
        // The label decides whether a signal was found: without one, level 0 may just have been
        // raised to a tick above the high and look like a real price.
        if (!label.empty() && level > 0)
          s.line("Opposite Direction Short Exit Strategy: Close all short positions if price rises to " +
                 s.price(double(level)) + " or higher.(Take the lowest of any greyed buy signals, except BL+. ie. " +
                 label + ")");
      }
      if (s.on(ppv::PPVOVPLRConfidentExitInc)) {
        // Mirrors the long side: the lower of the two lines, approached upward from the bar's low.
        const bool green = lips < teeth;
        if (s.walk(false, green ? lips : teeth, x))
          s.line("Green Line Short Exit Strategy: Close all short positions on close if price rises to " +
                 s.price(x) +
                 (green ? " or higher. (Above the Green Balance Line)"
                        : " or higher. (Above the Green Balance Line. Take the Red Balance Line here because it is "
                          "below the Green Balance Line.)"));
        if (s.walk(false, teeth, x))
          s.line("Red Line Short Exit Strategy: Close all short positions on close if price rises to " + s.price(x) +
                 " or higher. (Above the Red Balance Line.)");
      }
    }
  }
  // Cuts whatever line breaks and spaces the last section left, so that the ending added next is
  // the same for every summary.
  const size_t end = text.find_last_not_of("\r\n ");
  text.erase(end == std::string::npos ? 0 : end + 1);
  text += std::string(" ") + NL + NL;
  out.text = std::move(text);
  // The whole-number parts of the hit colours.
  auto colour = [&](int item) { return ppvColour(Variant(std::trunc(ppvNumber(ppv[item])))); };
  out.longEntryColour = colour(ppv::PPVOVHitsLEntryCol);
  out.longExitColour = colour(ppv::PPVOVHitsLExitCol);
  out.shortEntryColour = colour(ppv::PPVOVHitsSEntryCol);
  out.shortExitColour = colour(ppv::PPVOVHitsSExitCol);
  return out;
}

bool Launch_UpdateBrokerWindow(BrokerRequests& requests, int32_t bar) {
  // Repeated requests for one bar change nothing, so the caller has no reason to restart its
  // timer.
  if (bar == requests.LastBrokerRequest) return false;
  requests.LastBrokerRequest = bar;
  requests.BrokerBar = bar;
  return true;
}

std::string GetCurrentBrokerWindow(const ChartDocument& doc, BrokerRequests& requests) {
  try {
    // Stored before the build, so BrokerBar is already changed when the build fails.
    requests.BrokerBar = doc.NumBars();
    return buildBrokerText(doc, requests.BrokerBar).text;
  } catch (...) {
    return {};
  }
}

}  // namespace hv
