// The TeleChart 2000 v4 component: the product keeps its prices behind a
// component of its own, which the listing, the list selection and the reader
// ask by these calls. The component does not exist on this system: the
// program installs no factory, so StartTC2000Object reports it as not
// installed and no folder is ever taken for TeleChart 2000 v4 data. Tests
// install a fake.
//
// Arrays come back as the component fills them: element 0 first (callers
// never read it), elements 1 to the upper bound (size() - 1) in use. A call
// that fails raises a RuntimeError.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hv {

class TC2000Component {
 public:
  virtual ~TC2000Component() = default;
  virtual bool TCEnabled() = 0;
  virtual int32_t GetVersion() = 0;
  virtual int32_t GetRevision() = 0;
  // The watch lists: names and their kinds (0 to 8).
  virtual void GetAllChartLists(std::vector<std::string>& names, std::vector<int32_t>& kinds) = 0;
  virtual void GetAllChartListSorts(std::vector<std::string>& sorts) = 0;
  virtual void GetCriteriaNames(std::vector<std::string>& names, std::vector<bool>& flags) = 0;
  // The symbols of watch list `list` (a position from 1) in sort `sort`.
  virtual void GetSortedSymbolsForChartList(int16_t list, int16_t sort, std::vector<std::string>& symbols,
                                            std::vector<int32_t>& numbers) = 0;
  virtual void GetSymbolsForChartList(int16_t list, std::vector<std::string>& symbols,
                                      std::vector<int32_t>& numbers) = 0;
  // Every symbol the product holds.
  virtual void GetSymbols(std::vector<std::string>& symbols, std::vector<int32_t>& numbers) = 0;
  virtual void GetCriteriaValues(int16_t criterion, std::vector<int32_t>& numbers, std::vector<int32_t>& values,
                                 std::vector<float>& values2, std::vector<float>& values3) = 0;
  // Empty for a number the component does not know.
  virtual std::string CompanyName(int32_t number) = 0;
  // 1 stock, 2 index, 3 market indicator, 4 industry group average.
  virtual int32_t Category(int32_t number) = 0;
  // The history of one symbol, newest bar at element 1; dates as yyyymmdd
  // numbers; bars is how many are wanted (100000 for all).
  virtual void GetPrices(double number, std::vector<float>& open, std::vector<float>& high,
                         std::vector<float>& low, std::vector<float>& close, std::vector<int32_t>& volume,
                         std::vector<int32_t>& date, int32_t bars) = 0;
};

// Creates the component; nullptr when it is not installed.
using TC2000Factory = std::function<std::unique_ptr<TC2000Component>()>;
// Installs the factory StartTC2000Object uses; returns the previous one.
// Empty (the program's state): not installed.
TC2000Factory installTC2000Factory(TC2000Factory factory);

// The one instance, kept until the program ends; nullptr when none was
// created.
TC2000Component* TC2000Object();
// The instance, or error 5 (invalid call) when there is none.
TC2000Component& requireTC2000Object();
// Drops the instance (tests).
void resetTC2000Object();

// Creates the component and asks whether it can serve data. Only then are
// TC2000Version and TC2000Revision filled. Any failure: false.
bool StartTC2000Object();

bool& TC2000v4Available();  // the component started and is enabled
int32_t& TC2000Version();
int32_t& TC2000Revision();

}  // namespace hv
