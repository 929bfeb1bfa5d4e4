#pragma once
// A local socket of the user (AF_UNIX) on which a running program takes
// short messages from later starts of the same user: one line a connection,
// answered with one line. The socket lives in the user's runtime folder
// (0700); the server takes a message only from a peer of its own user id.
//
// The server reads and answers on a thread of its own, each connection
// within a short bound, and sends with MSG_NOSIGNAL: a peer that stalls,
// sends junk or closes before the answer costs the server at most that
// bound and can never end its process.

#include <functional>
#include <string>
#include <thread>

namespace plat {

// How long the server waits for a connection's line.
constexpr int kLocalReadBoundMs = 500;

class LocalServer {
 public:
  // Answers one line (without its newline) of a connection: the answer's
  // one line (without newline). Runs on the server's thread.
  using Answer = std::function<std::string(const std::string& line)>;

  LocalServer() = default;
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // Listens on the socket file `path` (native). A socket file nobody answers
  // on (left by a program that ended without closing it) is replaced; one a
  // live server holds is not (false).
  bool Listen(const std::string& path);
  // Serves the connections on a thread of its own until Close: each
  // connection's one line (at most 4096 bytes, read within
  // kLocalReadBoundMs), from a peer of this user only, goes to `answer`,
  // whose text is sent back; a connection without a whole line in time is
  // answered with `junk`. False when not listening or serving already.
  bool Serve(Answer answer, std::string junk);
  // Stops serving and listening and removes the socket file.
  void Close();

 private:
  void Loop();
  int fd_ = -1;
  int wake_[2] = {-1, -1};
  std::string path_;
  Answer answer_;
  std::string junk_;
  std::thread thread_;
};

enum class LocalReply { NoServer, NoAnswer, Answered };

// Sends one line to the server on `path` and waits at most timeoutMs for
// its answer line (to `answer`, without newline).
LocalReply LocalAsk(const std::string& path, const std::string& message, int timeoutMs, std::string* answer);

}  // namespace plat
