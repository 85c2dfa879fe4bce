/*
 * Turns a caught exception into either a report on screen or an entry in a list for later. A
 * failure enters through reportOrHoldCurrent, which looks for a holder on its own thread and
 * otherwise goes straight to ReportUnexpectedError. That composes the text and passes it to the
 * installed reporter. Held entries take the same last step when reportHeld replays them.
 */
#include "platform/error_reporting.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/error_reporter.h"
#include "platform/settings_store.h"

namespace hv {

namespace {
constexpr const char* kNL = "\r\n";
constexpr const char* kDefaultReportAddress = "https://www.kestrova.com/hvbugs.htm";
}  // namespace

namespace {
// Per thread, so a holder on a helper thread leaves the reports of other threads alone.
thread_local std::vector<HeldFailure>* heldFailures = nullptr;
}  // namespace

// The outer holder's list is saved here and put back by the destructor, so holders must end in the
// reverse order of their start, as scoped objects do.
HoldFailures::HoldFailures(std::vector<HeldFailure>& list) : previous_(heldFailures) { heldFailures = &list; }

HoldFailures::~HoldFailures() { heldFailures = previous_; }

std::vector<HeldFailure>* HoldFailures::current() { return heldFailures; }

void reportHeld(const std::vector<HeldFailure>& list) {
  for (const HeldFailure& f : list) {
    try {
      // Thrown again because currentErrorNumber reads the exception being handled; inside this
      // catch it sees the held one.
      std::rethrow_exception(f.error);
    } catch (...) {
      ReportUnexpectedError(f.traceName, currentErrorNumber());
    }
  }
}

void reportOrHoldCurrent(std::string_view traceName) noexcept {
  if (std::vector<HeldFailure>* held = heldFailures) {
    try {
      held->push_back({std::string(traceName), std::current_exception()});
      return;
    } catch (...) {
      // No room to keep it: reported at once (out of memory ends the program).
    }
  }
  // The inner handler has ended by now, so the current exception is again the caller's and the
  // number is that of the original failure, not of the failed push_back.
  ReportUnexpectedError(traceName, currentErrorNumber());
}

std::string traceWithDetail(std::string traceName) {
  const std::string detail = currentErrorDetail();
  if (!detail.empty()) traceName += kNL + detail;
  return traceName;
}

std::string& ErrorStepText() {
  static std::string text;
  return text;
}

std::string errorReportAddress() {
  return GetSetting("MainProperties", "ErrorReportURL", kDefaultReportAddress);
}

std::string composeErrorReport(std::string_view traceName, int32_t number) {
  std::string t;
  t += "An unexpected error has occurred in:";
  t += kNL;
  t += kNL;
  t += "Halvane 1.99  Ver " + std::to_string(HALVANE_VERSION_MAJOR) + "." + std::to_string(HALVANE_VERSION_MINOR) +
       "." + std::to_string(HALVANE_VERSION_PATCH);
  t += kNL;
  // A trace name built by traceWithDetail already contains its line break, so the detail appears
  // directly under the procedure.
  t += traceName;
  t += kNL;
  t += "Error: " + std::to_string(number) + "  " + standardErrorText(number);
  t += kNL;
  t += kNL;
  t += "Please take note of the details and then contact us.";
  t += kNL;
  t += "If we can replicate the error, we can fix it. Please visit our Halvane error reporting form to report this error (" +
       errorReportAddress() + ")";
  return t;
}

void ReportUnexpectedError(std::string_view traceName, int32_t number) {
  if (number == err::Cancelled) return;
  // The dialog is modal but timers keep running under it: a failing timer
  // would stack one dialog per tick. While a report of a trace is open,
  // further reports of the same trace are dropped.
  static std::vector<std::string> open;
  // The whole trace text is compared and the number is not: while a report for error 9 is open,
  // error 13 from the same trace is dropped too, but a trace with different detail gets its own
  // dialog.
  if (std::find(open.begin(), open.end(), traceName) != open.end()) return;
  try {
    open.emplace_back(traceName);
    // Declared after emplace_back, so a failed insertion removes nothing. Nested calls return in
    // reverse order, which makes the last entry this call's own, and it is removed even when the
    // reporter throws.
    struct Closed {
      ~Closed() { open.pop_back(); }
    } closed;
    ErrorReporter& r = errorReporter();
    r.showErrorDialog("Unexpected Error:", composeErrorReport(traceName, number));
    if (number == err::OutOfMemory) {
      r.showMessage("Out Of Memory Error",
                    "An \"Out Of Memory Error\" has occurred. This has probably been caused by opening too many "
                    "charts at the one time. Please restrict the number of open charts. This application is being "
                    "shut down.");
      // A reporter's endProgram may return, as the recording one does, so the code after it must
      // still work.
      r.endProgram();
    }
  } catch (...) {
    // Showing a report must never raise a further error.
  }
}

std::string GetExceptionName(uint32_t code) {
  switch (code) {
    case 0xC0000005: return "Access Violation";
    case 0x80000002: return "Data Type Misalignment";
    case 0x80000003: return "Breakpoint";
    case 0x80000004: return "Single Step";
    case 0xC000008C: return "Array Bounds Exceeded";
    case 0xC000008D: return "Float Denormal Operand";
    case 0xC000008E: return "Divide By Zero";
    case 0xC000008F: return "Floating Point Inexact Result";
    case 0xC0000090: return "Invalid Operation";
    case 0xC0000091: return "Float Overflow";
    case 0xC0000092: return "Float Stack Check";
    case 0xC0000093: return "Float Underflow";
    case 0xC0000094: return "Integer Divide By Zero";
    case 0xC0000095: return "Integer Overflow";
    case 0xC0000096: return "Privileged Instruction";
    case 0xC0000006: return "In Page Error";
    case 0xC000001D: return "Illegal Instruction";
    case 0xC0000025: return "Non Continuable Exception";
    case 0xC00000FD: return "Stack Overflow";
    case 0xC0000026: return "Invalid Disposition";
    case 0x80000001: return "Guard Page Violation";
    case 0xC0000008: return "Invalid Handle";
    case 0xC000013A: return "Control-C Exit";
    default: {
      char buf[32];
      // The longest result is 20 characters plus the terminator, which fits the 32 bytes.
      std::snprintf(buf, sizeof buf, "Unknown (&H%08X)", code);
      return buf;
    }
  }
}

}  // namespace hv
