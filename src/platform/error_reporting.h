// The one end point of the program's error handling. Every procedure of
// substance runs its body through guarded(traceName, body): a run-time error
// escaping the body is reported with the trace name and its number, and the
// procedure returns. Trace names are "<label>: <procedure>", e.g.
// "Chart: PutPPV".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/runtime_error.h"

namespace hv {

// Shows the report for an error number (32755 is ignored); for 7 shows the
// out-of-memory message and ends the program. Never throws.
void ReportUnexpectedError(std::string_view traceName, int32_t number);

// The report text the error dialog shows.
std::string composeErrorReport(std::string_view traceName, int32_t number);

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

// Runs body; an exception escaping it is reported with traceName and the
// number it counts as (RuntimeError its own, std::bad_alloc 7, anything else
// 10000). Returns true when the body completed.
template <typename F>
bool guarded(std::string_view traceName, F&& body) {
  try {
    body();
    return true;
  } catch (...) {
    ReportUnexpectedError(traceName, currentErrorNumber());
    return false;
  }
}

}  // namespace hv
