/*
 * Holds the process's one reporter, a recorder until another is installed; the previous one goes
 * back to the caller, who then owns it.
 */
#include "platform/error_reporter.h"

namespace hv {

namespace {
std::unique_ptr<ErrorReporter>& slot() {
  static std::unique_ptr<ErrorReporter> r = std::make_unique<RecordingErrorReporter>();
  return r;
}
}  // namespace

ErrorReporter& errorReporter() { return *slot(); }

std::unique_ptr<ErrorReporter> installErrorReporter(std::unique_ptr<ErrorReporter> r) {
  std::unique_ptr<ErrorReporter> old = std::move(slot());
  // Null installs a fresh recorder, so errorReporter() still has an object to dereference.
  slot() = r ? std::move(r) : std::make_unique<RecordingErrorReporter>();
  return old;
}

}  // namespace hv
