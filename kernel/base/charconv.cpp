// The kernel character table (charconv.h).

#include "kernel/base/charconv.h"

#include <cstdio>
#include <memory>

#include "kernel/base/paths.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"

namespace {

constexpr const char* kSection = "CHR_TO_UNICODE";
constexpr const char* kFileName = "Qxkey_conv.cfg";

struct TOverride {
  uint8_t code;
  char16_t unit;
};
// The code page's Czech letters stay letters (130 e acute, 133 u ring, 210
// D caron, 222 U ring, 224 O acute, 236 y acute); the kernel's diameter,
// infinity, thirds and raised zero take box-drawing codes of 852 instead
// (176..180), the section sign is 852's own (245).
constexpr TOverride kOverrides[] = {
    {201, 0x00B9}, {202, 0x00B2}, {203, 0x00B3}, {204, 0x0034}, {205, 0x0035}, {206, 0x0036},
    {207, 0x0037}, {208, 0x0038}, {209, 0x0039}, {180, 0x00BA}, {94, 0x005E},  {127, 0x00B0},
    {176, 0x00F8}, {177, 0x221E}, {178, 0x2153}, {179, 0x2154}, {221, 0x00BD}, {226, 0x00BE},
    {227, 0x00BC}, {128, 0x00B1}, {240, 0x20AC},
};

struct TCharTable {
  char16_t unit[256];
};

std::unique_ptr<TCharTable> g_table;

void BuiltIn(TCharTable& t) {
  for (int c = 0; c < 256; ++c) t.unit[c] = CharToUnicode(uint8_t(c));
  for (const TOverride& o : kOverrides) t.unit[o.code] = o.unit;
}

const TCharTable& Table() {
  if (!g_table) {
    static TCharTable builtIn = [] {
      TCharTable t;
      BuiltIn(t);
      return t;
    }();
    return builtIn;
  }
  return *g_table;
}

std::string KeyName(int c) {
  char key[8];
  std::snprintf(key, sizeof key, "Chr_%.3d", c);
  return key;
}

}  // namespace

std::string BytesToHex(int n, const uint8_t* bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (int i = 0; i < n; ++i) {
    s.push_back(kDigits[bytes[i] >> 4]);
    s.push_back(kDigits[bytes[i] & 15]);
  }
  return s;
}

int HexDigitValue(char c) {
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return static_cast<unsigned char>(c) - 48;
}

void HexToBytes(const std::string& text, int n, uint8_t* out) {
  std::string t = text;
  if (int(t.size()) < 2 * n) t.insert(0, size_t(2 * n) - t.size(), '0');
  for (int i = 0; i < n; ++i) out[i] = uint8_t(16 * HexDigitValue(t[size_t(2 * i)]) + HexDigitValue(t[size_t(2 * i + 1)]));
}

std::string KeyConvFilePath() { return ProgramFolder() + kFileName; }

char16_t CharToUnicode(uint8_t code) {
  const char c = char(code);
  const std::u16string u = plat::OemToUtf16(std::string_view(&c, 1));
  return u.empty() ? char16_t(0) : u[0];
}

void KeyConvInitFrom(const std::string& fileName) {
  g_table.reset(new TCharTable);
  BuiltIn(*g_table);
  if (fileName.empty() || !plat::FileExists(fileName)) return;
  plat::IniFile ini(fileName, false);
  for (int c = 0; c < 256; ++c) {
    const std::string key = KeyName(c);
    const std::string v = ini.ReadString(kSection, key, "");
    uint8_t b[2];
    if (!v.empty()) {
      HexToBytes(v, 2, b);
      g_table->unit[c] = char16_t(b[0] | (b[1] << 8));  // memory order, low byte first
    } else {
      b[0] = uint8_t(g_table->unit[c] & 0xFF);
      b[1] = uint8_t(g_table->unit[c] >> 8);
      ini.WriteString(kSection, key, BytesToHex(2, b));
    }
  }
  ini.UpdateFile();
}

void KeyConvInit() { KeyConvInitFrom(KeyConvFilePath()); }

void KeyConvDone() { g_table.reset(); }

char16_t KernelCharUnicode(uint8_t code) { return Table().unit[code]; }

void OemToWide(PCStr text, char16_t* out) {
  const TCharTable& t = Table();
  for (int i = 1; i <= text[0]; ++i) out[i - 1] = t.unit[text[i]];
  out[text[0]] = 0;
}

std::u16string OemToWideStr(PCStr text) {
  std::u16string s(text[0], u'\0');
  const TCharTable& t = Table();
  for (int i = 1; i <= text[0]; ++i) s[size_t(i - 1)] = t.unit[text[i]];
  return s;
}
