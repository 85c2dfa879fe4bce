/*
 * Passes each event to QApplication's own dispatch and turns an exception that leaves a handler
 * into an error report and a false result.
 */
#include "platform/qt/hv_application.h"

#include "base/runtime_error.h"
#include "platform/error_reporting.h"

namespace hv {

HvApplication::HvApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool HvApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportUnexpectedError("Halvane: notify", currentErrorNumber());
    return false;
  }
}

}  // namespace hv
