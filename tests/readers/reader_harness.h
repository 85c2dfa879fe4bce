// The surroundings a reader runs in, replaced for a test: an in-memory
// settings store, a recording error reporter, a progress bar that keeps
// what was set on it, a scripted yield and a cleared abort flag. Restores
// the previous ones when it goes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/load_request.h"
#include "support/scoped_services.h"
#include "platform/yield.h"
#include "readers/load_host.h"

namespace hv::test {

class RecordingLoadHost : public LoadHost {
 public:
  void setProgressMax(float max) override {
    LoadHost::setProgressMax(max);
    maxima.push_back(max);
  }
  void setProgressValue(float value) override {
    LoadHost::setProgressValue(value);
    values.push_back(value);
  }
  // 0 (the default): keeps every value, as a bar of as many steps as there
  // are values; else a bar of that many steps.
  int progressSteps() const override { return steps; }
  int steps = 0;
  std::vector<float> maxima, values;
};

class ReaderHarness {
 public:
  ReaderHarness() {
    auto host = std::make_unique<RecordingLoadHost>();
    host_ = host.get();
    oldHost_ = installLoadHost(std::move(host));
    oldYield_ = installYield([this] {
      ++yields;
      if (onYield) onYield();
    });
    AbortLoading() = false;
  }
  ~ReaderHarness() {
    AbortLoading() = false;
    installYield(std::move(oldYield_));
    installLoadHost(std::move(oldHost_));
  }

  RecordingLoadHost& host() { return *host_; }
  // The report texts shown, in order.
  std::vector<std::string> reports() const { return reports_.dialogs(); }

  // Exactly one error report, naming the trace and the error number.
  ::testing::AssertionResult reportedOnce(const std::string& trace, int error) const {
    const std::vector<std::string> r = reports();
    if (r.size() != 1) return ::testing::AssertionFailure() << r.size() << " reports";
    if (!test::ReportCapture::names(r[0], trace, error))
      return ::testing::AssertionFailure() << r[0];
    return ::testing::AssertionSuccess();
  }

  // A request for a file in a folder, with the items a reader reads.
  static LoadRequest request(const std::string& folder, const std::string& file, const char* code = "KR") {
    LoadRequest r = makeLoadRequest();
    r[lr::DataSource] = code;
    r[lr::Folder] = folder;
    r[lr::FileName] = file;
    r[lr::BarsToLoad] = "0";
    r[lr::Period] = "d";
    r[lr::PeriodsPerBar] = "1";
    return r;
  }

  int yields = 0;
  std::function<void()> onYield;

 private:
  ScopedSettings settings_;
  ReportCapture reports_;
  RecordingLoadHost* host_;
  std::unique_ptr<LoadHost> oldHost_;
  std::function<void()> oldYield_;
};

}  // namespace hv::test
