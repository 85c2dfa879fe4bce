// The program's error reporter: the z_Error dialog for reports, a message box
// for the out-of-memory message, and an immediate end of the program.
#pragma once

#include <QPointer>

#include "platform/error_reporter.h"

namespace hv {

class ZError;

class QtErrorReporter : public ErrorReporter {
 public:
  ~QtErrorReporter() override;
  void showErrorDialog(const std::string& title, const std::string& text) override;
  void showMessage(const std::string& title, const std::string& text) override;
  // Ends at once: no closing window, no settings or placements saved.
  void endProgram() override;

 private:
  QPointer<ZError> dialog_;  // created on first use
};

}  // namespace hv
