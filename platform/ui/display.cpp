// Whether a display is there: the environment and the local X server's socket.

#include "platform/ui/display.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// ":N" or ":N.S" (also "unix:N"): the local server's socket answers.
bool LocalXServerAnswers(const std::string& display) {
  const size_t colon = display.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string host = display.substr(0, colon);
  std::string number = display.substr(colon + 1);
  const size_t dot = number.find('.');
  if (dot != std::string::npos) number.resize(dot);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  if (!host.empty() && host != "unix" && host != "localhost") return true;  // remote: the toolkit will try
  const std::string path = "/tmp/.X11-unix/X" + number;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (!ok) {
    // The abstract socket of the same name (servers that listen only there).
    sockaddr_un abs{};
    abs.sun_family = AF_UNIX;
    std::strncpy(abs.sun_path + 1, path.c_str(), sizeof abs.sun_path - 2);
    const socklen_t len = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    ok = ::connect(fd, reinterpret_cast<sockaddr*>(&abs), len) == 0;
  }
  ::close(fd);
  return ok;
}

}  // namespace

std::string DisplayName() { return Env("DISPLAY"); }

bool DisplayAvailable() {
  const std::string platform = Env("QT_QPA_PLATFORM");
  if (!platform.empty() && platform.rfind("xcb", 0) != 0 && platform.rfind("wayland", 0) != 0) return true;
  if (platform.rfind("wayland", 0) == 0) return !Env("WAYLAND_DISPLAY").empty();
  if (platform.empty() && !Env("WAYLAND_DISPLAY").empty()) return true;
  const std::string display = DisplayName();
  return !display.empty() && LocalXServerAnswers(display);
}

}  // namespace plat
