#pragma once
// The one QApplication of a test program, made on first use (or the one the
// program already has).
#include <QApplication>
#include <QThreadPool>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace qtapp_detail {
// The toolkit's pooled threads (image conversions and scaling use them) are
// detached threads that idle until they expire. Left running to the end of
// the program, one of them may be leaving just as the leak checker of the
// sanitizer build stops every thread to look at its stack, and that check
// then dies ("Tracer caught signal 11") after the test has passed. They are
// taken out of the pool at exit and given a moment to be gone.
// (When the pool itself is gone already, its end waited for them.)
inline void PoolThreadsGone() {
  if (QThreadPool* pool = QThreadPool::globalInstance()) pool->waitForDone();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}
inline QApplication* MakeApp() {
  static int argc = 1;
  static char name[] = "tests";
  static char* argv[] = {name, nullptr};
  auto* app = new QApplication(argc, argv);
  std::atexit(PoolThreadsGone);
  return app;
}
}  // namespace qtapp_detail

inline QApplication* TestApp() {
  static QApplication* app = qApp ? qApp : qtapp_detail::MakeApp();
  return app;
}
