// The program's error reporter: the error window for reports (the one the
// shell installs, else a plain message box), a message box for the
// out-of-memory message, and an immediate end of the program.
#pragma once

#include <QString>
#include <functional>

#include "platform/error_reporter.h"

namespace hv {

// Shows one report in the error window: fills it with the title line and
// the report text and runs it modally, returning when the user closed it.
using ErrorDialogRunner = std::function<void(const QString& title, const QString& text)>;

// Installs the window that shows reports; returns the one it replaces. With
// none installed a plain message box shows the report.
ErrorDialogRunner installErrorDialog(ErrorDialogRunner run);

class QtErrorReporter : public ErrorReporter {
 public:
  void showErrorDialog(const std::string& title, const std::string& text) override;
  void showMessage(const std::string& title, const std::string& text) override;
  // Ends at once: no closing window, no settings or placements saved.
  void endProgram() override;
};

}  // namespace hv
