// How an error report reaches the user. The program's reporter shows the
// z_Error dialog and message boxes; tests install a RecordingErrorReporter.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace hv {

class ErrorReporter {
 public:
  virtual ~ErrorReporter() = default;
  // Shows the error dialog modally with its title and report text; returns
  // when the user pressed Continue.
  virtual void showErrorDialog(const std::string& title, const std::string& text) = 0;
  // Shows a message box with an OK button (the out-of-memory message).
  virtual void showMessage(const std::string& title, const std::string& text) = 0;
  // Ends the program at once: no closing window, nothing saved.
  virtual void endProgram() = 0;
};

ErrorReporter& errorReporter();
std::unique_ptr<ErrorReporter> installErrorReporter(std::unique_ptr<ErrorReporter> r);

// Records every call (tests). The default before the program installs its own.
class RecordingErrorReporter : public ErrorReporter {
 public:
  struct Entry {
    std::string kind;  // "dialog", "message", "end"
    std::string title;
    std::string text;
  };
  void showErrorDialog(const std::string& title, const std::string& text) override {
    entries.push_back({"dialog", title, text});
  }
  void showMessage(const std::string& title, const std::string& text) override {
    entries.push_back({"message", title, text});
  }
  void endProgram() override { entries.push_back({"end", {}, {}}); }
  std::vector<Entry> entries;
};

}  // namespace hv
