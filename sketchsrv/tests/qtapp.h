#pragma once
// The tests' one Qt application object (offscreen platform under ctest).
#include <QApplication>

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "sketchsrv_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}
