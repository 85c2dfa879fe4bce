// TeleChart 2000 v4 listing: the user picks a watch list, a sort and a
// criterion in the selection dialog (frmTC2000v4Select); its OK asks the
// component for the chosen symbols, which the listing then turns into rows.
// This is the dialog's logic; the window (data/ui) only shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hv {

// Set by the selection dialog's OK, cleared by its Cancel and by every
// folder listing (ExistTC2000v4). The Open dialog also takes it as the mark
// that its saved grid sort has been applied.
bool& TC2000SelectionOK();
// The symbols of the last confirmed selection and the component's number
// of each, elements 1 to the upper bound (element 0 unused).
std::vector<std::string>& TC2000Symbols();
std::vector<int32_t>& TC2000SymbolIds();

// The name of a watch-list kind (0 to 8); empty for any other.
std::string chartListKindName(int32_t kind);
// The security type of a component category (1 to 4); empty for any other.
std::string tc2000SecurityType(int32_t category);

class TC2000v4Selection {
 public:
  // The dialog's load: fills the three lists, each opening with "(None)"
  // (selected), and disables the sort and criteria lists. A failing
  // component call raises (the listing's error path takes it); faults in
  // the sorts' or criteria's arrays leave that list with "(None)" alone.
  void load();
  // A choice in the watch-list list: "(None)" (0) disables the sort and
  // criteria lists, any other enables them; their choices stay.
  void chooseList(int position);
  // OK: fetches the chosen symbols into TC2000Symbols / TC2000SymbolIds
  // (and the criterion's values when one is chosen), then sets
  // TC2000SelectionOK. A failing component call raises.
  void ok();
  // Cancel: clears TC2000SelectionOK.
  void cancel();

  std::vector<std::string> listNames, sortNames, criteriaNames;
  std::vector<int> criteriaItemData;  // 1 where the criterion's flag is set, else 0
  int listPosition = 0, sortPosition = 0, criteriaPosition = 0;
  bool sortEnabled = false, criteriaEnabled = false;
};

}  // namespace hv
