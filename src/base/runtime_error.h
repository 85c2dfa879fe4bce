// Run-time errors as the program numbers them. Every failure the user can be
// told about travels as a RuntimeError carrying one of these numbers; the
// reporter shows the number and its standard message.
#pragma once

#include <stdexcept>
#include <string>

namespace hv {

namespace err {
inline constexpr int InvalidCall = 5;        // Invalid procedure call or argument
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileName = 52;       // Bad file name or number
inline constexpr int FileNotFound = 53;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int InputPastEnd = 62;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int InvalidPicture = 481;
inline constexpr int PrinterError = 482;
inline constexpr int PrinterDriver = 483;
inline constexpr int PrinterInfo = 484;
inline constexpr int Cancelled = 32755;      // a common dialog was cancelled
inline constexpr int SystemException = 10000;
}  // namespace err

// The standard message text of a run-time error number; a generic text for
// numbers without one of their own.
const char* standardErrorText(int number);

class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(int number, std::string description = {});
  int number() const noexcept { return number_; }
  const std::string& description() const noexcept { return description_; }

 private:
  int number_;
  std::string description_;
};

// Throws RuntimeError(number) with its standard text.
[[noreturn]] void raise(int number);
[[noreturn]] void raise(int number, std::string description);

// Maps any exception in flight to the run-time error number it counts as:
// RuntimeError its own number, std::bad_alloc 7, anything else 10000.
// Call only inside a catch block.
int currentErrorNumber() noexcept;
// The description a RuntimeError in flight carries beyond its number's
// standard text (which folder, what the system said), else "". Call only
// inside a catch block.
std::string currentErrorDetail() noexcept;

}  // namespace hv
