// Qt platform tests run on the offscreen platform inside the program's own
// application class (whose notify is the last net for event handlers).
#include <gtest/gtest.h>

#include "platform/qt/hv_application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  hv::HvApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
