// Test doubles for the process-wide services, installed while alive and the
// previous ones put back afterwards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/error_reporter.h"
#include "platform/settings_store.h"

namespace hv::test {

// Records the error reports shown while alive.
class ReportCapture {
 public:
  ReportCapture() {
    auto r = std::make_unique<RecordingErrorReporter>();
    rec_ = r.get();
    old_ = installErrorReporter(std::move(r));
  }
  ~ReportCapture() { installErrorReporter(std::move(old_)); }
  ReportCapture(const ReportCapture&) = delete;
  ReportCapture& operator=(const ReportCapture&) = delete;

  const std::vector<RecordingErrorReporter::Entry>& entries() const { return rec_->entries; }
  // The texts of the error dialogs shown, in order.
  std::vector<std::string> dialogs() const {
    std::vector<std::string> out;
    for (const auto& e : rec_->entries)
      if (e.kind == "dialog") out.push_back(e.text);
    return out;
  }
  // True when a dialog's report names the trace, followed by the error number.
  static bool names(const std::string& report, const std::string& trace, int number) {
    return report.find("\r\n" + trace + "\r\nError: " + std::to_string(number) + " ") != std::string::npos;
  }
  bool reported(const std::string& trace, int number) const {
    for (const std::string& t : dialogs())
      if (names(t, trace, number)) return true;
    return false;
  }

 private:
  RecordingErrorReporter* rec_;
  std::unique_ptr<ErrorReporter> old_;
};

// A fresh in-memory settings store while alive.
class ScopedSettings {
 public:
  ScopedSettings() {
    auto s = std::make_unique<MemorySettingsStore>();
    store_ = s.get();
    old_ = installSettingsStore(std::move(s));
  }
  ~ScopedSettings() { installSettingsStore(std::move(old_)); }
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;
  MemorySettingsStore& store() { return *store_; }

 private:
  MemorySettingsStore* store_;
  std::unique_ptr<SettingsStore> old_;
};

}  // namespace hv::test
