// A count with the word after it in its Czech form.
#include "app/ui/countwords.h"

#include <charconv>

#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "platform/text/codepage.h"

std::string CountWithWord(int32_t n, int16_t one, int16_t few, int16_t many) {
  Str255 t;
  MsgAddLongInt(t, 255, n);
  MsgAddPlural(t, 255, n, one, few, many);
  return plat::OemToUtf8(t.view());
}

namespace {

// One decimal place with the Czech decimal comma, whatever the C locale.
std::string OneDecimal(double value) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
  std::string s(buf, r.ptr);
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

}  // namespace

std::string FileSizeText(int64_t bytes) {
  if (bytes < 0) return "?";
  if (bytes <= 1024) {
    const char* word = bytes == 1 ? "bajt" : bytes >= 2 && bytes <= 4 ? "bajty" : "bajt\xC5\xAF";
    return std::to_string(bytes) + " " + word;
  }
  if (bytes < 1024 * 1024) return OneDecimal(double(bytes) / 1024.0) + " kB";
  return OneDecimal(double(bytes) / (1024.0 * 1024.0)) + " MB";
}
