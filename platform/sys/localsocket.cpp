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

// One connection's line, read within the bound; empty with `whole` false
// when none came whole in time.
std::string ReadLine(int c, bool& whole) {
  std::string line;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLocalReadBoundMs);
  char buf[512];
  while (line.find('\n') == std::string::npos && line.size() < kMaxMessage && Wait(c, POLLIN, until)) {
    const ssize_t r = recv(c, buf, sizeof buf, 0);
    if (r <= 0) break;
    line.append(buf, size_t(r));
  }
  const size_t nl = line.find('\n');
  whole = nl != std::string::npos && nl < kMaxMessage;
  return whole ? line.substr(0, nl) : std::string();
}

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

}  // namespace

bool LocalServer::Serve(Answer answer, std::string junk) {
  if (fd_ < 0 || thread_.joinable()) return false;
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  answer_ = std::move(answer);
  junk_ = std::move(junk);
  thread_ = std::thread([this] { Loop(); });
  return true;
}

void LocalServer::Loop() {
  for (;;) {
    pollfd p[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    const int r = poll(p, 2, -1);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || (p[1].revents & (POLLIN | POLLHUP | POLLERR))) return;
    for (int n = 0; n < 16; ++n) {
      const int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (c < 0) break;
      if (PeerIsUs(c)) {
        bool whole = false;
        const std::string line = ReadLine(c, whole);
        SendLine(c, whole ? answer_(line) : junk_);
      }
      close(c);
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
  close(fd);
  const size_t nl = got.find('\n');
  if (nl == std::string::npos) return LocalReply::NoAnswer;
  if (answer) *answer = got.substr(0, nl);
  return LocalReply::Answered;
}

}  // namespace plat
