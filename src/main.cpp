// Halvane: technical analysis of securities prices.
#include <QApplication>
#include <QMainWindow>
#include <clocale>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QCoreApplication::setOrganizationName("Kestrova");
  QCoreApplication::setApplicationName("Halvane");
  QMainWindow frame;
  frame.setObjectName("Main");
  frame.setWindowTitle("Halvane 1.99");
  frame.resize(1024, 720);
  frame.show();
  return app.exec();
}
