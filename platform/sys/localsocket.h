#pragma once
// A local socket of the user (AF_UNIX) on which a running program takes
// short messages from later starts of the same user: one line a connection,
// answered with one line. The socket lives in the user's runtime folder
// (0700); the server takes a message only from a peer of its own user id.
//
// The server reads and answers on a thread of its own, all connections at
// once, each within a short bound, and sends with MSG_NOSIGNAL: a peer that
// stalls, sends junk or closes before the answer costs only its own
// connection that bound, never delays another's line, and can never end
// the process. A caller that gives up waiting takes its line back (the
// line kLocalWithdraw after it): the server does not act on it then.

#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace plat {

// How long the server waits for a connection's line.
constexpr int kLocalReadBoundMs = 500;
// The line a caller that gave up sends after its own: "take it back".
constexpr const char* kLocalWithdraw = "WITHDRAW";

class LocalServer {
 public:
  // The answer to a line: its one line (without newline), and what to do
  // once it was sent, unless the caller took its line back meanwhile.
  struct Reply {
    Reply(std::string t = {}, std::function<void()> f = {}) : text(std::move(t)), then(std::move(f)) {}
    std::string text;
    std::function<void()> then;
  };
  // Answers one line (without its newline) of a connection. Runs on the
  // server's thread, one line at a time.
  using Answer = std::function<Reply(const std::string& line)>;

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
  void Finish(int connection, const std::string& got);
  int fd_ = -1;
  int wake_[2] = {-1, -1};
  std::string path_;
  Answer answer_;
  std::string junk_;
  std::thread thread_;
};

enum class LocalReply { NoServer, NoAnswer, Answered };

// Sends one line to the server on `path` and waits at most timeoutMs for
// its answer line (to `answer`, without newline); without one in time, the
// line is taken back.
LocalReply LocalAsk(const std::string& path, const std::string& message, int timeoutMs, std::string* answer);

}  // namespace plat
