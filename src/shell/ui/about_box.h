// frmAbout: the product's name, version, the maker's contact text, the
// product picture and the legal notice, with a button that starts the
// system-information program.
#pragma once

#include <QDialog>

namespace hv {

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(QWidget* owner = nullptr);
  // Starts the system-information program, or says it is unavailable.
  void StartSysInfo();
};

}  // namespace hv
