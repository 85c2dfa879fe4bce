// The program's application object. Its notify is the last net under every
// event handler: an exception that escapes one is reported as "Halvane:
// notify" with the number it counts as, and the event loop goes on.
#pragma once

#include <QApplication>

namespace hv {

class HvApplication : public QApplication {
  Q_OBJECT

 public:
  HvApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace hv
