// A stand-in for the handwriting recognition program in the link's tests:
// it speaks the link's records on descriptor 3. Its behaviour comes from the
// "/icr=" argument: "ready10" and "ready9" answer ready with that version,
// "late" answers after 1.5 s, "ends" reports its end at once, "mute" never
// answers. On code 3 it reports its end and stops; 1337 queries are sent
// back once it is ready, and the notifications it got are written to the
// file named by "/ini=" one per line.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
bool Send(int32_t m, int32_t w, int32_t l) {
  const int32_t r[3] = {m, w, l};
  return send(3, r, sizeof r, MSG_NOSIGNAL) == ssize_t(sizeof r);
}
}  // namespace

int main(int argc, char** argv) {
  std::string mode, log;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "/icr=", 5) == 0) mode = argv[i] + 5;
    if (std::strncmp(argv[i], "/ini=", 5) == 0) log = argv[i] + 5;
  }
  FILE* out = log.empty() ? nullptr : std::fopen(log.c_str(), "w");
  bool answered = false;
  for (;;) {
    if (!answered && mode != "mute") {
      if (mode == "late") usleep(1500 * 1000);
      if (mode == "ends") {
        Send(1335, 1, 0);
        return 0;
      }
      Send(1335, 0, mode == "ready9" ? 9 : 10);
      Send(1336, 1, 0);
      answered = true;
    }
    pollfd p{3, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return 1;
    int32_t r[3];
    if (recv(3, r, sizeof r, 0) != ssize_t(sizeof r)) return 0;
    if (out) {
      std::fprintf(out, "%d %d %d\n", r[0], r[1], r[2]);
      std::fflush(out);
    }
    if (r[0] == 1334 && r[2] == 3) {
      Send(1335, 1, 0);
      return 0;
    }
  }
}
