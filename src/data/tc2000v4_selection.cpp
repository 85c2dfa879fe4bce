/*
 * Keeps the last confirmed symbol choice in function-local statics and holds the dialog logic that
 * fills them. load reads the lists from the component, chooseList records the watch list, and ok
 * turns the chosen positions into symbols and numbers. The flag tells whether the arrays may be
 * used, so readers test it first.
 */
#include "data/tc2000v4_selection.h"

#include "base/runtime_error.h"
#include "readers/tc2000v4_component.h"

namespace hv {

bool& TC2000SelectionOK() {
  static bool ok = false;
  return ok;
}

std::vector<std::string>& TC2000Symbols() {
  static std::vector<std::string> s;
  return s;
}

std::vector<int32_t>& TC2000SymbolIds() {
  static std::vector<int32_t> s;
  return s;
}

std::string chartListKindName(int32_t kind) {
  // Nine names, so the 8 tested below is the last index; a name added here stays unreachable until
  // that bound grows with it.
  static const char* const kNames[] = {"Global List",        "Chart Scan",           "Hard Drive Charts",
                                       "Charts With Notes",  "Media General Sub",    "Media General Main",
                                       "Worden Industry Group", "Manually Created Chart List",
                                       "Worden Maintained List"};
  return kind >= 0 && kind <= 8 ? kNames[kind] : "";
}

std::string tc2000SecurityType(int32_t category) {
  switch (category) {
    case 1: return "Stock";
    case 2: return "Index";
    case 3: return "Market Indicator";
    case 4: return "Industry Group Average";
    default: return "";
  }
}

void TC2000v4Selection::load() {
  TC2000Component& tc = requireTC2000Object();
  std::vector<std::string> names;
  std::vector<int32_t> kinds;
  tc.GetAllChartLists(names, kinds);
  // "(None)" takes position 0, where the component's arrays have their unused element, so element
  // i lands at position i and ok can pass a position on unchanged.
  listNames = {"(None)"};
  listPosition = 0;
  for (size_t i = 1; i < names.size(); ++i) {
    if (i >= kinds.size()) raise(err::SubscriptOutOfRange);
    listNames.push_back(names[i] + " - " + chartListKindName(kinds[i]));
  }

  std::vector<std::string> sorts;
  tc.GetAllChartListSorts(sorts);
  sortNames = {"(None)"};
  sortPosition = 0;
  for (size_t i = 1; i < sorts.size(); ++i) sortNames.push_back(sorts[i]);

  std::vector<std::string> criteria;
  std::vector<bool> flags;
  tc.GetCriteriaNames(criteria, flags);
  criteriaNames = {"(None)"};
  criteriaItemData = {0};
  criteriaPosition = 0;
  for (size_t i = 1; i < criteria.size(); ++i) {
    // With three elements in criteria and two in flags, i = 1 is added, i = 2 finds no flag, and
    // both lists are cut back together to stay the same length.
    if (i >= flags.size()) {
      // A fault in the arrays: the list keeps "(None)" alone.
      criteriaNames.resize(1);
      criteriaItemData.resize(1);
      break;
    }
    criteriaNames.push_back(criteria[i]);
    criteriaItemData.push_back(flags[i] ? 1 : 0);
  }
  sortEnabled = criteriaEnabled = false;
}

void TC2000v4Selection::chooseList(int position) {
  listPosition = position;
  sortEnabled = criteriaEnabled = position != 0;
}

void TC2000v4Selection::ok() {
  TC2000Component& tc = requireTC2000Object();
  std::vector<std::string> symbols;
  std::vector<int32_t> numbers;
  // The sort position counts only under a chosen watch list, so one left over after a return to
  // "(None)" has no effect here.
  if (listPosition >= 1) {
    if (sortPosition >= 1)
      tc.GetSortedSymbolsForChartList(static_cast<int16_t>(listPosition), static_cast<int16_t>(sortPosition),
                                      symbols, numbers);
    else
      tc.GetSymbolsForChartList(static_cast<int16_t>(listPosition), symbols, numbers);
  } else {
    tc.GetSymbols(symbols, numbers);
  }
  // Stored only after the component call has returned: if it raises, the previous symbols and
  // numbers stay paired.
  TC2000Symbols() = std::move(symbols);
  TC2000SymbolIds() = std::move(numbers);
  if (criteriaPosition >= 1) {
    std::vector<int32_t> values;
    std::vector<float> values2, values3;
    tc.GetCriteriaValues(static_cast<int16_t>(criteriaPosition), TC2000SymbolIds(), values, values2, values3);
  }
  // Set last, so a call that raises above never sets the flag.
  TC2000SelectionOK() = true;
}

// The arrays keep their contents; only the flag marks them as not chosen.
void TC2000v4Selection::cancel() { TC2000SelectionOK() = false; }

}  // namespace hv
