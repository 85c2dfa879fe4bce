/*
 * Gives each failure a number with a message, throws it as an exception, and turns whatever
 * exception is in flight back into a number or extra detail. Code that fails calls raise; a catch
 * block then asks for the number and the detail separately. Both queries work by rethrowing the
 * current exception and catching it by type, so callers need not know which type they caught.
 */
#include "base/runtime_error.h"

#include <new>

namespace hv {

// The texts are string literals, so the pointer stays valid for the whole run and is not to be
// freed.
const char* standardErrorText(int number) {
  switch (number) {
    case 3: return "Return without GoSub";
    case 5: return "Invalid procedure call or argument";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 10: return "This array is fixed or temporarily locked";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 14: return "Out of string space";
    case 28: return "Out of stack space";
    case 35: return "Sub or Function not defined";
    case 48: return "Error in loading DLL";
    case 51: return "Internal error";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 54: return "Bad file mode";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 67: return "Too many files";
    case 68: return "Device unavailable";
    case 70: return "Permission denied";
    case 71: return "Disk not ready";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    case 91: return "Object variable or With block variable not set";
    case 94: return "Invalid use of Null";
    case 380: return "Invalid property value";
    case 381: return "Invalid property array index";
    case 424: return "Object required";
    case 429: return "ActiveX component can't create object";
    case 438: return "Object doesn't support this property or method";
    case 481: return "Invalid picture";
    case 482: return "Printer error";
    case 483: return "Printer driver does not support specified property";
    case 484: return "Problem getting printer information from the system. Make sure the printer is set up correctly.";
    case 32755: return "Cancel was selected.";
    default: return "Application-defined or object-defined error";
  }
}

// An empty description is replaced by the number's standard text, so what() and description()
// agree and are not empty. The base class is initialised before the members, so it copies the
// description before the last member moves it away.
RuntimeError::RuntimeError(int number, std::string description)
    : std::runtime_error(description.empty() ? standardErrorText(number) : description),
      number_(number),
      description_(description.empty() ? standardErrorText(number) : std::move(description)) {}

void raise(int number) { throw RuntimeError(number); }
void raise(int number, std::string description) { throw RuntimeError(number, std::move(description)); }

// With no exception in flight the bare throw ends the program through std::terminate. The
// RuntimeError handler keeps the number it was raised with: raise(53) comes back as 53.
int currentErrorNumber() noexcept {
  try {
    throw;
  } catch (const RuntimeError& e) {
    return e.number();
  } catch (const std::bad_alloc&) {
    return err::OutOfMemory;
  } catch (...) {
    return err::SystemException;
  }
}

std::string currentErrorDetail() noexcept {
  try {
    throw;
  } catch (const RuntimeError& e) {
    try {
      // A description equal to the standard text adds nothing, so raise(75) yields "" while
      // raise(75, "disk is read-only") yields that text.
      return e.description() == standardErrorText(e.number()) ? std::string() : e.description();
    } catch (...) {
      // Copying the text can itself run out of memory, and an exception leaving a noexcept
      // function would end the program, so the detail is given up instead.
      return {};
    }
  } catch (...) {
    return {};
  }
}

}  // namespace hv
