#pragma once
// A local socket of the user (AF_UNIX) on which a running program takes
// short messages from later starts of the same user: one line a connection,
// answered with "OK". The socket lives in the user's runtime folder (0700);
// the server takes a message only from a peer of its own user id.

#include <string>
#include <vector>

namespace plat {

class LocalServer {
 public:
  LocalServer() = default;
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // Listens on the socket file `path` (native). A socket file nobody answers
  // on (left by a program that ended without closing it) is replaced; one a
  // live server holds is not (false).
  bool Listen(const std::string& path);
  // The descriptor to watch for waiting connections (-1 when not listening).
  int Descriptor() const { return fd_; }
  // The messages of the connections waiting now, without blocking: each
  // connection's one line (at most 4096 bytes), from a peer of this user
  // only; every peer is answered and closed.
  std::vector<std::string> Take();
  // Stops listening and removes the socket file.
  void Close();

 private:
  int fd_ = -1;
  std::string path_;
};

// Sends one line to the server on `path` and waits at most timeoutMs for
// its "OK"; false when nobody listens or nobody answered.
bool LocalSend(const std::string& path, const std::string& message, int timeoutMs);

}  // namespace plat
