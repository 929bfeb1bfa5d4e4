#pragma once
// The single-instance guard: a named guard that only one process of the user
// holds at a time. It is a lock file named after the guard's name in the
// user's runtime folder, held with an advisory lock for as long as the guard
// lives; the system drops the lock when the process ends, even by a crash,
// so a stale file never blocks a new start. The holder removes the file as it
// gives the guard up: a normal end leaves nothing behind.

#include <string>

namespace plat {

class InstanceGuard {
 public:
  InstanceGuard() = default;
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  // Takes the guard "name" (e.g. "VELMAR_IS_ALREADY_RUNNING"). True when this
  // process now holds it. False with *alreadyRunning true (and last error
  // ERROR_ALREADY_EXISTS) when another process holds it; false with
  // *alreadyRunning false when the lock file cannot be made (the guard then
  // guards nothing and the caller decides). folder overrides the runtime
  // folder (for tests).
  bool Acquire(const std::string& name, bool* alreadyRunning, const std::string& folder = {});
  // Gives the guard up (also done by the destructor).
  void Release();
  bool Held() const { return fd_ >= 0; }
  // The lock file's path (empty before Acquire).
  const std::string& LockPath() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace plat
