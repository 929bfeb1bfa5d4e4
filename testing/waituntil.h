#pragma once
// Waiting in a test for what another thread or process does: the condition
// is tried again and again until it holds or a generous limit has passed,
// so that a busy machine makes the test slower, never makes it fail. The
// condition may poll what it waits for itself. Tests only.

#include <chrono>
#include <thread>

template <class Condition>
bool WaitUntil(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(60),
               std::chrono::milliseconds pause = std::chrono::milliseconds(5)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= until) return done();
    std::this_thread::sleep_for(pause);
  }
}
