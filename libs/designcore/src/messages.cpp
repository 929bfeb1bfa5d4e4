// Messages to the user: the host's sink, or one line on stderr.
#include <atomic>
#include <cstdio>
#include <string>

#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"

namespace {
// Passes messages and errors to a sink function set by the host, or prints them on stderr when
// none is set. Both entries go through Send, which differs between them only in the kind.
std::atomic<kq_sink> gSink{nullptr};

int32_t Send(int32_t kind, const char* text, int32_t a, int32_t b, const char* source, int32_t line) {
  // The sink is loaded once into s, so a change by another thread can't make it null between the
  // test and the call. It gets the texts in CP1250 as they came, with null replaced by ""; only
  // the stderr line is converted to UTF-8.
  if (kq_sink s = gSink.load()) return s(kind, text ? text : "", a, b, source ? source : "", line);
  std::string t = plat::SingleByteToUtf8(1250, text ? text : "");
  std::string src = plat::SingleByteToUtf8(1250, source ? source : "");
  std::fprintf(stderr, "%s:%d: %s%s\n", src.c_str(), int(line), kind == DC_KQ_ERROR ? "chyba: " : "",
               t.c_str());
  return 1;
}
}  // namespace

extern "C" {

// Null brings the stderr output back.
void kq_set_sink(kq_sink sink) { gSink.store(sink); }

int32_t kq_message(const char* text, int32_t a, int32_t b, const char* source, int32_t line) {
  return Send(DC_KQ_MESSAGE, text, a, b, source, line);
}

int32_t kq_error(const char* text, int32_t a, int32_t b, const char* source, int32_t line) {
  return Send(DC_KQ_ERROR, text, a, b, source, line);
}

}  // extern "C"
