// Local sockets over AF_UNIX stream sockets.
#include "platform/sys/localsocket.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace plat {

namespace {

constexpr size_t kMaxMessage = 4096;

bool Address(const std::string& path, sockaddr_un& a) {
  std::memset(&a, 0, sizeof a);
  a.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof a.sun_path) return false;
  std::memcpy(a.sun_path, path.c_str(), path.size());
  return true;
}

int Connect(const std::string& path) {
  sockaddr_un a;
  if (!Address(path, a)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Waits for fd to become readable (or writable) within the time left.
bool Wait(int fd, short events, std::chrono::steady_clock::time_point until) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, events, 0};
    const int r = poll(&p, 1, int(left.count()));
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
  }
}

bool PeerIsUs(int fd) {
  ucred c{};
  socklen_t n = sizeof c;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &c, &n) == 0 && c.uid == getuid();
}

}  // namespace

LocalServer::~LocalServer() { Close(); }

bool LocalServer::Listen(const std::string& path) {
  Close();
  sockaddr_un a;
  if (!Address(path, a)) return false;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) return false;  // not ours to remove
    const int live = Connect(path);
    if (live >= 0) {
      close(live);
      return false;  // another server answers there
    }
    unlink(path.c_str());
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  // Only the user may connect, whatever the folder allows.
  const mode_t old = umask(0077);
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  umask(old);
  if (!bound || listen(fd, 32) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

namespace {

constexpr size_t kMaxConnections = 256;

// Sends the answer within the bound; a peer that went away only ends this
// send (MSG_NOSIGNAL: no SIGPIPE).
void SendLine(int c, const std::string& text) {
  const std::string line = text + "\n";
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLocalReadBoundMs);
  size_t sent = 0;
  while (sent < line.size() && Wait(c, POLLOUT, until)) {
    const ssize_t w = send(c, line.data() + sent, line.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (w < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (w <= 0) break;
    sent += size_t(w);
  }
}

// Reads what has come on a connection without waiting; true at its end
// (closed, failed, or more than a message).
bool ReadAvailable(int c, std::string& got) {
  char buf[512];
  for (;;) {
    const ssize_t r = recv(c, buf, sizeof buf, MSG_DONTWAIT);
    if (r > 0) {
      got.append(buf, size_t(r));
      if (got.size() > 2 * kMaxMessage) return true;
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    return r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
  }
}

// The client took its line back: it gave up waiting (LocalAsk).
bool Withdrawn(int c, std::string rest) {
  ReadAvailable(c, rest);
  return ("\n" + rest).find("\n" + std::string(kLocalWithdraw) + "\n") != std::string::npos;
}

}  // namespace

bool LocalServer::Serve(Answer answer, std::string junk) {
  if (fd_ < 0 || thread_.joinable()) return false;
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  answer_ = std::move(answer);
  junk_ = std::move(junk);
  thread_ = std::thread([this] { Loop(); });
  return true;
}

void LocalServer::Finish(int c, const std::string& got) {
  const size_t nl = got.find('\n');
  if (nl == std::string::npos || nl >= kMaxMessage) {
    SendLine(c, junk_);
    return;
  }
  const std::string rest = got.substr(nl + 1);
  // A line its client took back before it was read is not acted on.
  if (Withdrawn(c, rest)) return;
  Reply reply = answer_(got.substr(0, nl));
  SendLine(c, reply.text);
  // Nor one taken back while it was answered: the client has gone, telling
  // its user that nothing was taken.
  if (reply.then && !Withdrawn(c, rest)) reply.then();
}

void LocalServer::Loop() {
  // Every connection is read at once, each within its own bound: a peer
  // that connects and stalls holds its own connection only, never the
  // line of the next.
  struct Conn {
    int fd;
    std::chrono::steady_clock::time_point until;
    std::string got;
  };
  std::vector<Conn> conns;
  std::vector<pollfd> p;
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    int timeout = -1;
    for (const Conn& c : conns) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(c.until - now).count();
      const int l = left < 0 ? 0 : int(left) + 1;
      if (timeout < 0 || l < timeout) timeout = l;
    }
    p.clear();
    p.push_back({fd_, short(conns.size() < kMaxConnections ? POLLIN : 0), 0});
    p.push_back({wake_[0], POLLIN, 0});
    for (const Conn& c : conns) p.push_back({c.fd, POLLIN, 0});
    const int r = poll(p.data(), nfds_t(p.size()), timeout);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || (p[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      for (const Conn& c : conns) close(c.fd);
      return;
    }
    // The connections first (the ones polled), then the new ones.
    const auto at = std::chrono::steady_clock::now();
    std::vector<Conn> open;
    for (size_t i = 0; i < conns.size(); ++i) {
      Conn& c = conns[i];
      bool ended = false;
      if (p[i + 2].revents & (POLLIN | POLLHUP | POLLERR)) ended = ReadAvailable(c.fd, c.got);
      if (ended || c.got.find('\n') != std::string::npos || c.got.size() >= kMaxMessage || at >= c.until) {
        Finish(c.fd, c.got);
        close(c.fd);
      } else {
        open.push_back(std::move(c));
      }
    }
    conns = std::move(open);
    if (p[0].revents & POLLIN) {
      while (conns.size() < kMaxConnections) {
        const int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (c < 0) break;
        if (!PeerIsUs(c)) {
          close(c);
          continue;
        }
        conns.push_back({c, std::chrono::steady_clock::now() + std::chrono::milliseconds(kLocalReadBoundMs), {}});
      }
    }
  }
}

void LocalServer::Close() {
  if (thread_.joinable()) {
    const char b = 1;
    (void)!write(wake_[1], &b, 1);
    thread_.join();
  }
  for (int& w : wake_) {
    if (w >= 0) close(w);
    w = -1;
  }
  if (fd_ >= 0) {
    close(fd_);
    unlink(path_.c_str());
  }
  fd_ = -1;
  path_.clear();
}

LocalReply LocalAsk(const std::string& path, const std::string& message, int timeoutMs, std::string* answer) {
  if (message.find('\n') != std::string::npos || message.size() >= kMaxMessage) return LocalReply::NoServer;
  const int fd = Connect(path);
  if (fd < 0) return LocalReply::NoServer;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  const std::string line = message + "\n";
  size_t sent = 0;
  while (sent < line.size() && Wait(fd, POLLOUT, until)) {
    const ssize_t w = send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (w <= 0) break;
    sent += size_t(w);
  }
  std::string got;
  char buf[256];
  while (sent == line.size() && got.find('\n') == std::string::npos && got.size() < kMaxMessage &&
         Wait(fd, POLLIN, until)) {
    const ssize_t r = recv(fd, buf, sizeof buf, 0);
    if (r <= 0) break;
    got.append(buf, size_t(r));
  }
  const size_t nl = got.find('\n');
  // Given up: the line is taken back, so that a server that reaches it
  // later does not act on what this caller reports as not taken.
  if (nl == std::string::npos && sent == line.size()) {
    const std::string back = std::string(kLocalWithdraw) + "\n";
    (void)!send(fd, back.data(), back.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
  close(fd);
  if (nl == std::string::npos) return LocalReply::NoAnswer;
  if (answer) *answer = got.substr(0, nl);
  return LocalReply::Answered;
}

}  // namespace plat
