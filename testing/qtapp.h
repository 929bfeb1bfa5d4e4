#pragma once
// The one QApplication of a test program, made on first use (or the one the
// program already has).
#include <QApplication>

inline QApplication* TestApp() {
  static int argc = 1;
  static char name[] = "tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = qApp ? qApp : new QApplication(argc, argv);
  return app;
}
