#pragma once
// One Qt application object for the whole test binary: a QApplication where
// the widgets are built, so that the widget tests can run after the pump
// tests in one process.

#if __has_include(<QApplication>)
#include <QApplication>
using TestQtApplication = QApplication;
#else
#include <QCoreApplication>
using TestQtApplication = QCoreApplication;
#endif

inline QCoreApplication& TestQtApp() {
  static int argc = 1;
  static char name[] = "shell_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app =
      QCoreApplication::instance() ? QCoreApplication::instance() : new TestQtApplication(argc, argv);
  return *app;
}
