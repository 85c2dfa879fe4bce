// frmSplash: the window the program starts with. It shows the product's
// name, the start-up's status line and the product picture while the
// start-up runs, then stays loaded, hidden, until shut-down; unloading it
// unloads every window of the program.
#pragma once

#include <QWidget>

class QLabel;

namespace hv {

class SplashWindow : public QWidget {
  Q_OBJECT
 public:
  SplashWindow();
  QLabel* lblProductName = nullptr;
  QLabel* lblProductName2 = nullptr;
  QLabel* lblWarning = nullptr;
  QLabel* lblTC2000 = nullptr;
  QLabel* lblQCollector = nullptr;
  QLabel* picPicture1 = nullptr;
  QLabel* imgImage1 = nullptr;

  // Loads the picture into imgImage1; raises error 481 when the file is no
  // picture (the image then stays empty).
  void loadPicture(const QString& path);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace hv
