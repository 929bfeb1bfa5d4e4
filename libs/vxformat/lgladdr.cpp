// Text form of logical addresses.
#include "libs/vxformat/lgladdr.h"

namespace {

const char kHex[] = "0123456789abcdef";

void PutHex4(char* p, uint16_t v) {
  for (int i = 3; i >= 0; --i) {
    p[i] = kHex[v & 15];
    v >>= 4;
  }
}

bool GetHex4(const char* p, uint16_t& v) {
  uint16_t r = 0;
  for (int i = 0; i < 4; ++i) {
    char c = p[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    r = uint16_t((r << 4) | d);
  }
  v = r;
  return true;
}

}  // namespace

char* LglAddrText(const TLglAddr& a, char* buf) {
  PutHex4(buf, a.page);
  buf[4] = ':';
  PutHex4(buf + 5, a.offset);
  buf[9] = 0;
  return buf;
}

bool LglAddrParse(const char* text, TLglAddr& a) {
  if (!text) return false;
  uint16_t page, offset;
  // GetHex4 stops at the first non-digit, so a short text never reads past
  // its terminator.
  if (!GetHex4(text, page) || text[4] != ':' || !GetHex4(text + 5, offset) || text[9] != 0)
    return false;
  a = TLglAddr{page, offset};
  return true;
}
