// A current printer for tests: installed while alive, its devices a list
// the test sets, its documents recording surfaces that keep no pixels (as
// a page), each job remembering whether it was ended or abandoned.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/runtime_error.h"
#include "base/text.h"
#include "platform/printer.h"
#include "platform/recording_surface.h"

namespace hv::test {

// A page that raises error `number` at its n-th line (0: never).
class FailingPage : public RecordingSurface {
 public:
  FailingPage(int w, int h, double dpi, int failAt, int number)
      : RecordingSurface(w, h, dpi), failAt_(failAt), number_(number) {}

 protected:
  void drawLine(const LineCall& call) override {
    if (failAt_ > 0 && ++lines_ == failAt_) raise(number_);
    RecordingSurface::drawLine(call);
  }

 private:
  int failAt_, number_, lines_ = 0;
};

class FakePrinter : public CurrentPrinter {
 public:
  struct Job {
    std::string name;
    std::unique_ptr<RecordingSurface> page;
    bool ended = false, abandoned = false;
  };

  explicit FakePrinter(std::vector<std::string> installed = {"Office Laser", "Desk Jet"})
      : installed(std::move(installed)) {
    device = this->installed.empty() ? kPdfFileDevice : this->installed.front();
    old_ = installCurrentPrinter(this);
  }
  ~FakePrinter() override { installCurrentPrinter(old_); }
  FakePrinter(const FakePrinter&) = delete;
  FakePrinter& operator=(const FakePrinter&) = delete;

  std::vector<std::string> deviceNames() override {
    std::vector<std::string> out = installed;
    out.emplace_back(kPdfFileDevice);
    return out;
  }
  std::string DeviceName() override { return device; }
  std::string DriverName() override { return "Fake Driver"; }
  bool selectDevice(std::string_view name) override {
    log.push_back("select " + std::string(name));
    for (const std::string& d : deviceNames())
      if (d == name) return device = d, true;
    for (const std::string& d : deviceNames())
      if (iequals(d, name)) return device = d, true;
    return false;
  }
  int Orientation() override { return orientation; }
  void setOrientation(int code) override {
    if (failOrientation != 0) raise(failOrientation);
    log.push_back("orientation " + std::to_string(code));
    orientation = code;
  }
  std::unique_ptr<PrintJob> startJob(std::string_view name) override;

  std::vector<std::string> installed;
  std::string device;
  int orientation = kLandscape;
  std::vector<std::string> log;
  int failOrientation = 0;  // an error number setOrientation raises
  // The page of each job: its size in pixels and resolution.
  int pageWidth = 1100, pageHeight = 850;
  double dpi = 100;
  // The page's n-th line raises failNumber (0: never).
  int failLine = 0, failNumber = err::PrinterError;
  std::vector<std::shared_ptr<Job>> jobs;

 private:
  CurrentPrinter* old_ = nullptr;
};

class FakePrintJob : public PrintJob {
 public:
  explicit FakePrintJob(std::shared_ptr<FakePrinter::Job> job) : job_(std::move(job)) {}
  PageSurface& page() override { return *job_->page; }
  void end() override { job_->ended = true; }
  void abandon() override { job_->abandoned = true; }

 private:
  std::shared_ptr<FakePrinter::Job> job_;
};

inline std::unique_ptr<PrintJob> FakePrinter::startJob(std::string_view name) {
  auto job = std::make_shared<Job>();
  job->name = std::string(name);
  job->page = std::make_unique<FailingPage>(pageWidth, pageHeight, dpi, failLine, failNumber);
  job->page->setKeepsPixels(false);
  jobs.push_back(job);
  return std::make_unique<FakePrintJob>(job);
}

}  // namespace hv::test
