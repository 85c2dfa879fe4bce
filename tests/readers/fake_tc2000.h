// A fake TeleChart 2000 v4 component: answers from the tables a test fills,
// records every call, and fails a named call on request. Installed as the
// component (started, enabled) while a ScopedTC2000 lives.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "readers/tc2000v4_component.h"

namespace hv::test {

// Answers the component's calls without TeleChart: an override first goes through call(), which
// logs the call and may raise, and only then copies out what the test put in the public tables. A
// call that fails this way therefore leaves the caller's vectors untouched. ScopedTC2000 hands one
// such fake to the program through the component factory and keeps a plain pointer to it, through
// which a test fills the tables and reads the log.
class FakeTC2000 : public TC2000Component {
 public:
  bool TCEnabled() override { return call("TCEnabled"), enabled; }
  int32_t GetVersion() override { return call("GetVersion"), 4; }
  int32_t GetRevision() override { return call("GetRevision"), 12; }
  void GetAllChartLists(std::vector<std::string>& names, std::vector<int32_t>& kinds) override {
    call("GetAllChartLists");
    names = listNames;
    kinds = listKinds;
  }
  void GetAllChartListSorts(std::vector<std::string>& s) override {
    call("GetAllChartListSorts");
    s = sorts;
  }
  void GetCriteriaNames(std::vector<std::string>& names, std::vector<bool>& flags) override {
    call("GetCriteriaNames");
    names = criteria;
    flags = criteriaFlags;
  }
  void GetSortedSymbolsForChartList(int16_t list, int16_t sort, std::vector<std::string>& s,
                                    std::vector<int32_t>& n) override {
    call("GetSortedSymbolsForChartList " + std::to_string(list) + " " + std::to_string(sort));
    s = symbols;
    n = numbers;
  }
  void GetSymbolsForChartList(int16_t list, std::vector<std::string>& s, std::vector<int32_t>& n) override {
    call("GetSymbolsForChartList " + std::to_string(list));
    s = symbols;
    n = numbers;
  }
  void GetSymbols(std::vector<std::string>& s, std::vector<int32_t>& n) override {
    call("GetSymbols");
    s = symbols;
    n = numbers;
  }
  // Leaves the four vectors as they were passed. The entry logs the criterion and the length of n:
  // criterion 2 with 30 numbers gives "GetCriteriaValues 2 30".
  void GetCriteriaValues(int16_t criterion, std::vector<int32_t>& n, std::vector<int32_t>&, std::vector<float>&,
                         std::vector<float>&) override {
    call("GetCriteriaValues " + std::to_string(criterion) + " " + std::to_string(n.size()));
  }
  std::string CompanyName(int32_t number) override {
    call("CompanyName");
    // find() rather than [] so that asking for an unknown number adds no entry to the test's
    // table; the answer is then an empty name.
    const auto it = companies.find(number);
    return it == companies.end() ? std::string() : it->second;
  }
  int32_t Category(int32_t number) override {
    call("Category");
    const auto it = categories.find(number);
    return it == categories.end() ? 0 : it->second;
  }
  void GetPrices(double number, std::vector<float>& o, std::vector<float>& h, std::vector<float>& l,
                 std::vector<float>& c, std::vector<int32_t>& v, std::vector<int32_t>& d, int32_t bars) override {
    call("GetPrices");
    // Kept in fields because the log entry has no arguments. bars does not shorten the answer: the
    // six tables are copied whole.
    pricesAskedFor = number;
    barsAskedFor = bars;
    o = open;
    h = high;
    l = low;
    c = close;
    v = volume;
    d = dates;
  }

  // Raises error 5 from the named call.
  std::string failing;
  std::vector<std::string> calls;
  bool enabled = true;

  std::vector<std::string> listNames, sorts, criteria, symbols;
  std::vector<int32_t> listKinds, numbers;
  std::vector<bool> criteriaFlags;
  std::map<int32_t, std::string> companies;
  std::map<int32_t, int32_t> categories;
  std::vector<float> open, high, low, close;
  std::vector<int32_t> volume, dates;
  double pricesAskedFor = -1;
  int32_t barsAskedFor = -1;

 private:
  void call(const std::string& what) {
    // Logged before the raise, so a failed call is in the list too.
    calls.push_back(what);
    // Matches the start of the entry: "GetSymbols" also fails "GetSymbolsForChartList 3", while
    // "GetSymbolsForChartList 3" leaves list 4 working.
    if (!failing.empty() && what.rfind(failing, 0) == 0) raise(err::InvalidCall);
  }
};

// Starts a fake component as the program's while alive.
class ScopedTC2000 {
 public:
  ScopedTC2000() {
    auto f = std::make_unique<FakeTC2000>();
    fake = f.get();
    // The shared_ptr around the unique_ptr keeps the lambda copyable. The first call moves the
    // fake out, so a second would return null.
    oldFactory_ = installTC2000Factory([p = std::make_shared<std::unique_ptr<FakeTC2000>>(std::move(f))]() mutable {
      return std::unique_ptr<TC2000Component>(std::move(*p));
    });
    TC2000v4Available() = StartTC2000Object();
    // Drops what the start itself logged, so a test sees its own calls only.
    fake->calls.clear();
  }
  ~ScopedTC2000() {
    TC2000v4Available() = false;
    resetTC2000Object();
    installTC2000Factory(std::move(oldFactory_));
  }
  ScopedTC2000(const ScopedTC2000&) = delete;
  ScopedTC2000& operator=(const ScopedTC2000&) = delete;

  // Not owned: the unique_ptr went to the factory.
  FakeTC2000* fake;

 private:
  TC2000Factory oldFactory_;
};

}  // namespace hv::test
