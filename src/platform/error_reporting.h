// The one end point of the program's error handling. Every procedure of
// substance runs its body through guarded(traceName, body): a run-time error
// escaping the body is reported with the trace name and its number, and the
// procedure returns. Trace names are "<label>: <procedure>", e.g.
// "Chart: PutPPV".
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "base/runtime_error.h"

namespace hv {

// Shows the report for an error number (32755 is ignored); for 7 shows the
// out-of-memory message and ends the program. Never throws.
void ReportUnexpectedError(std::string_view traceName, int32_t number);

// The report text the error dialog shows.
std::string composeErrorReport(std::string_view traceName, int32_t number);

// Called while an exception is handled: traceName, then on a line of its
// own what the error says beyond its number (currentErrorDetail: which
// folder, the system's reason), when it says anything.
std::string traceWithDetail(std::string traceName);

// The step of a long operation under way (printing quotes it in its reports).
// One process-wide text; printing code knows it as PrintStepText.
std::string& ErrorStepText();
inline std::string& PrintStepText() { return ErrorStepText(); }

// The name of a system exception code ("Access Violation", or
// "Unknown (&H0000ABCD)").
std::string GetExceptionName(uint32_t code);

// The address of the error-reporting page quoted in every report (a setting
// of ours: "MainProperties"/"ErrorReportURL").
std::string errorReportAddress();

// A failure caught by guarded and kept to be reported later.
struct HeldFailure {
  std::string traceName;
  std::exception_ptr error;
};

// While one of these stands, guarded on this thread keeps its failures in
// `list` (in the order caught) instead of reporting them: work handed to a
// helper thread shows nothing, and the thread that handed it reports them
// (reportHeld) once the work is done. Held failures nest: the innermost
// holder keeps them.
class HoldFailures {
 public:
  explicit HoldFailures(std::vector<HeldFailure>& list);
  ~HoldFailures();
  HoldFailures(const HoldFailures&) = delete;
  HoldFailures& operator=(const HoldFailures&) = delete;

  // The list of the holder standing on this thread, or null.
  static std::vector<HeldFailure>* current();

 private:
  std::vector<HeldFailure>* previous_;
};

// Reports each held failure in turn, as guarded would have when it caught it.
void reportHeld(const std::vector<HeldFailure>& list);

// Called while an exception is handled: reports it with traceName, or holds
// it when a HoldFailures stands on this thread.
void reportOrHoldCurrent(std::string_view traceName) noexcept;

// Runs body; an exception escaping it is reported with traceName and the
// number it counts as (RuntimeError its own, std::bad_alloc 7, anything else
// 10000), or held (HoldFailures). Returns true when the body completed.
template <typename F>
bool guarded(std::string_view traceName, F&& body) {
  try {
    body();
    return true;
  } catch (...) {
    reportOrHoldCurrent(traceName);
    return false;
  }
}

}  // namespace hv
