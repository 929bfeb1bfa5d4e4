#pragma once
// A global port set for the rest of a scope: the setter is called with the
// port now and with nullptr when the scope ends, also when a failed
// assertion ends the test early, so that no later test finds the port of
// one that has ended. Tests only.
//
//   RecordingBody body;
//   const PortScope bodyPort(SymSetBodyPort, &body);

#include <functional>
#include <utility>

class PortScope {
 public:
  template <typename Set, typename Port>
  PortScope(Set set, Port&& port) : reset_([set] { set(nullptr); }) {
    set(std::forward<Port>(port));
  }
  ~PortScope() { reset_(); }
  PortScope(const PortScope&) = delete;
  PortScope& operator=(const PortScope&) = delete;

 private:
  std::function<void()> reset_;
};
