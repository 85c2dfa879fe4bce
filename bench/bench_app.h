// The Qt application of a benchmark program: made on first use, on the
// offscreen platform unless one is named, and never destroyed. The
// benchmark library's main returns to the exit handlers, which run after
// Qt's thread data is gone; an application destroyed there (a static
// object) crashes the program at its end. Every benchmark program that
// needs an application takes it from here.
#pragma once

#include <QApplication>

#include <string>

namespace hv::bench {

// `name` is the program's name, copied on the first call (the application
// keeps its arguments, so they too live to the end).
inline QApplication& benchApplication(const char* name) {
  static std::string* programName = new std::string(name);
  static int argc = 1;
  static char* argv[] = {programName->data(), nullptr};
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace hv::bench
