// Serial lines over POSIX terminal devices.
#include "platform/sys/serial.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace plat {

namespace {

// Drives a serial device through one non-blocking descriptor kept in fd_, where -1 means closed.
// Open has to succeed before anything else works, because the other methods refuse a negative
// descriptor. Since reads and writes on it do not block, Write and ReadByte wait in poll with the
// caller's timeout, while Drain samples the output queue. BaudCode translates a plain rate into
// the termios constant and answers B0 for a rate outside its list, which Setup then rejects.
speed_t BaudCode(int baud) {
  switch (baud) {
    case 110: return B110;
    case 150: return B150;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    default: return B0;
  }
}

}  // namespace

SerialPort::~SerialPort() { Close(); }

bool SerialPort::Open(const std::string& device) {
  Close();
  // O_NOCTTY keeps the line from becoming the process's controlling terminal, and O_NONBLOCK keeps
  // the open itself from waiting for a carrier.
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // TIOCEXCL makes later opens of the terminal fail. A device that is no terminal skips the
  // request.
  if (isatty(fd) && ::ioctl(fd, TIOCEXCL) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool SerialPort::Setup(const SerialSettings& s) {
  if (fd_ < 0) return false;
  const speed_t speed = BaudCode(s.baud);
  if (speed == B0 || (s.dataBits != 7 && s.dataBits != 8)) return false;
  termios t{};
  if (tcgetattr(fd_, &t) != 0) return false;
  // This has to come first: it clears IXON and parity and selects 8 bits, so it would undo the
  // settings below.
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
  t.c_cflag |= s.dataBits == 7 ? CS7 : CS8;
  if (s.parity != SerialParity::None) t.c_cflag |= PARENB;
  if (s.parity == SerialParity::Odd) t.c_cflag |= PARODD;
  t.c_iflag |= IXON | IXOFF;  // XON/XOFF both ways
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  return tcsetattr(fd_, TCSANOW, &t) == 0;
}

bool SerialPort::Write(const void* data, size_t n, int timeoutMs, size_t* written) {
  const auto* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  bool ok = fd_ >= 0;
  while (ok && done < n) {
    pollfd pf{fd_, POLLOUT, 0};
    const int r = ::poll(&pf, 1, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || (pf.revents & (POLLERR | POLLHUP | POLLNVAL))) {
      ok = false;
      break;
    }
    const ssize_t w = ::write(fd_, p + done, n - done);
    if (w < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (w <= 0) {
      ok = false;
      break;
    }
    // A write may take only part of the data, so the next round continues at p + done with a fresh
    // timeout.
    done += size_t(w);
  }
  if (written) *written = done;
  return ok;
}

bool SerialPort::ReadByte(uint8_t& b, int timeoutMs) {
  if (fd_ < 0) return false;
  for (;;) {
    pollfd pf{fd_, POLLIN, 0};
    const int r = ::poll(&pf, 1, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || !(pf.revents & POLLIN)) return false;
    const ssize_t n = ::read(fd_, &b, 1);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    return n == 1;
  }
}

bool SerialPort::Drain(int timeoutMs) {
  if (fd_ < 0) return false;
  // tcdrain blocks; the output queue is watched instead, in short sleeps.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int queued = 0;
    if (::ioctl(fd_, TIOCOUTQ, &queued) != 0) return tcdrain(fd_) == 0;
    if (queued == 0) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool SerialPort::Close() {
  if (fd_ < 0) return false;
  const bool ok = ::close(fd_) == 0;
  fd_ = -1;
  return ok;
}

}  // namespace plat
