// Key conversion tables, their defaults and the key conversion file.

#include "shell/keyconv.h"

#include <cstdio>

#include "kernel/base/debuglog.h"
#include "kernel/base/keys.h"
#include "kernel/base/paths.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"

namespace {

// Turns window-system input into the 16-bit key codes that commands read. KeyConversionDefaults
// fills the shared gTables, LoadKeyConversionFile lays an ini file's values over them, and
// CharToKey and ConvertVirtualKey look entries up. Table numbers count from 1, so table t sits in
// row t - 1. Static storage starts as zeros, which read as keypad digit 0 in table 7, so the
// defaults must be set before the first lookup.
int16_t gTables[kKeyTableCount][256];

constexpr int kDbgKeys = 3;  // debug switch that traces key conversion

const char* const kSections[kKeyTableCount] = {"ANSI_CHAR", "VK",     "VK_SHIFT", "VK_ALT",
                                               "VK_SHIFT_ALT", "VK_CTRL", "ALT_NUMPAD"};

bool InRange(int table, int index) {
  return table >= 1 && table <= kKeyTableCount && index >= 0 && index <= 255;
}

// Zero is a real entry only in the keypad table, where it stands for digit 0; in the other tables
// it means no key.
bool InUse(int table, int16_t code) { return table == kKtAltNumpad ? code >= 0 : code >= 1; }

void Set(int table, int vk, int code) { SetKeyConversion(table, vk, int16_t(code)); }

// Home to Del in the order Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del.
constexpr uint16_t kNavVk[10] = {kVkHome, kVkUp,   kVkPrior, kVkLeft,   kVkRight,
                                 kVkEndKey, kVkDown, kVkNext,  kVkInsert, kVkDelete};

void SetNav(int table, const int (&codes)[10]) {
  for (int i = 0; i < 10; ++i) Set(table, kNavVk[i], codes[i]);
}

// F1 to F10 run consecutively both as virtual keys and as codes, so f1 = 315 gives F10 the code
// 324. F11 and F12 do not continue that run (389 and 390) and are passed separately.
void SetFn(int table, int f1, int f11, int f12) {
  for (int i = 0; i < 10; ++i) Set(table, kVkF1 + i, f1 + i);
  Set(table, kVkF11, f11);
  Set(table, kVkF12, f12);
}

// Five characters, two hex digits and the terminator fill the 8 bytes exactly, so index must not
// exceed 255. Index 10 gives "Key_x0A".
std::string KeyName(int index) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "Key_x%02X", index);
  return buf;
}

void LogTables() {
  for (int t = 1; t <= kKeyTableCount; ++t) {
    DbgLogLine("");
    DbgLogLine("N** 1=Ansi2Char 2=VK, 3=VK+Shift, 4=VK+Alt, 5=VK+Shift+Alt, 6=VK+Ctrl, 7=NumPad");
    for (int i = 0; i < 256; ++i)
      if (gTables[t - 1][i] != -1) DbgLogKey("SetConversionTable", t, i, gTables[t - 1][i]);
  }
}

}  // namespace

const char* KeyTableSection(int table) {
  return table >= 1 && table <= kKeyTableCount ? kSections[table - 1] : "";
}

bool IsCursorKeyCode(int16_t key) {
  return key == kKeyCodeUp || key == kKeyCodePgUp || key == kKeyCodeLeft || key == kKeyCodeRight ||
         key == kKeyCodeDown || key == kKeyCodePgDn;
}

bool IsInterruptKeyCode(int16_t key) { return key == kKeyCodeEnd || key == kKeyCodeDel; }

// The Czech layout types "-" with the key of VK_OEM_MINUS, "." with
// VK_OEM_PERIOD, "=" with VK_OEM_PLUS and "'" (shifted) with VK_OEM_5; it has
// no key for the sharp s.
uint16_t LayoutVkOfChar(unsigned char c) {
  switch (c) {
    case '-': return 0xBD;
    case '.': return 0xBE;
    case '=': return 0xBB;
    case '\'': return 0xDC;
    default: return 0;
  }
}

// Wiping all tables first makes a repeated call drop earlier changes. Table 5 (Shift+Alt) gets no
// default here and stays at -1 throughout.
void KeyConversionDefaults() {
  for (auto& t : gTables)
    for (int16_t& e : t) e = -1;

  // Every other character of the ANSI code page 1250 is converted to the
  // OEM one: at 130, 133, 201..210, 221..241 it holds letters ("É", "Í",
  // "ě", ...) that must not become the kernel's own characters.
  for (int c : {94, 127}) Set(kKtAnsiChar, c, c);

  SetFn(kKtVk, 315, 389, 390);
  SetNav(kKtVk, {327, 328, 329, 331, 333, 335, 336, 337, 338, 339});

  Set(kKtVkShift, kVkTab, 271);
  SetFn(kKtVkShift, 340, 391, 392);
  SetNav(kKtVkShift, {327, 328, 329, 331, 333, 335, 336, 337, 338, 339});

  Set(kKtVkAlt, kVkBackspace, 270);
  Set(kKtVkAlt, kVkTab, 271);
  Set(kKtVkAlt, kVkReturn, 270);
  Set(kKtVkAlt, kVkEscape, 257);
  // 'A' is 65, so Alt+A becomes 1065 and Alt+Z 1090.
  for (int l = 'A'; l <= 'Z'; ++l) Set(kKtVkAlt, l, 1000 + l);
  // '1' gives 376 and '9' gives 384; '0' follows with 385 because it comes last in the row of
  // digit keys.
  for (int d = '1'; d <= '9'; ++d) Set(kKtVkAlt, d, 376 + (d - '1'));
  Set(kKtVkAlt, '0', 385);
  // Alt with a function key yields the same codes as Shift with it, so a command cannot tell the
  // two apart by code.
  SetFn(kKtVkAlt, 340, 391, 392);
  SetNav(kKtVkAlt, {407, 408, 409, 411, 413, 415, 416, 417, 418, 419});
  const struct {
    unsigned char c;
    int code;
  } layoutKeys[] = {{'-', 309}, {'.', 308}, {'\'', 387}, {223, 386}, {'=', 385}};
  // A character the layout cannot type has virtual key 0 and is skipped; here that is 223, so code
  // 386 is assigned to no key.
  for (const auto& k : layoutKeys)
    if (uint16_t vk = LayoutVkOfChar(k.c)) Set(kKtVkAlt, vk, k.code);
  Set(kKtVkAlt, kVkSubtract, 309);

  Set(kKtVkCtrl, kVkBackspace, 127);
  Set(kKtVkCtrl, kVkTab, 271);
  Set(kKtVkCtrl, kVkReturn, 127);
  Set(kKtVkCtrl, kVkEscape, 27);
  for (int l = 'A'; l <= 'Z'; ++l) Set(kKtVkCtrl, l, l - 'A' + 1);
  Set(kKtVkCtrl, 'I', 7000);
  Set(kKtVkCtrl, 'Y', 6057);
  Set(kKtVkCtrl, 'Z', 6056);
  SetFn(kKtVkCtrl, 350, 393, 394);
  SetNav(kKtVkCtrl, {375, 397, 388, 371, 372, 373, 401, 374, 402, 403});

  // Keypad keys with Num Lock off: Ins 0, End 1, Down 2, PgDn 3, Left 4,
  // Clear 5, Right 6, Home 7, Up 8, PgUp 9.
  const uint16_t padVk[10] = {kVkInsert, kVkEndKey, kVkDown, kVkNext, kVkLeft,
                              kVkClear,  kVkRight,  kVkHome, kVkUp,   kVkPrior};
  // The position in padVk is the digit itself, so reordering that list changes the digits.
  for (int d = 0; d < 10; ++d) Set(kKtAltNumpad, padVk[d], d);
}

std::string KeyConversionFileName() { return ProgramFolder() + kKeyConvFileName; }

void LoadKeyConversion() { LoadKeyConversionFile(KeyConversionFileName()); }

bool LoadKeyConversionFile(const std::string& fileName) {
  // Starting from the defaults gives entries the file lacks their built-in value and keeps nothing
  // from a file loaded before.
  KeyConversionDefaults();
  bool ok = true;
  if (plat::FileExists(fileName)) {
    // Writes collect until the end and reach the disk only when the
    // contents changed.
    plat::IniFile ini(fileName, false);
    for (int i = 0; i < 256; ++i) {
      const std::string key = KeyName(i);
      for (int t = 1; t <= kKeyTableCount; ++t) {
        int16_t cur = gTables[t - 1][i];
        const int32_t def = InUse(t, cur) ? cur : -1;
        const int32_t v = ini.ReadInteger(kSections[t - 1], key, def);
        // A number that does not fit 16 bits falls back to the value before the read. Without the
        // test 70000 would wrap to 4464 and pass for a key code.
        const int16_t code = (v < -32768 || v > 32767) ? int16_t(def) : int16_t(v);
        gTables[t - 1][i] = code;
        // An entry the file switches off with -1 is not written, so it stays off at the next load.
        if (InUse(t, code)) ini.WriteInteger(kSections[t - 1], key, code);
      }
    }
    // A failed rewrite affects only the result; the tables already hold the values read.
    ok = ini.UpdateFile();
  }
  if (DbgFlag(kDbgKeys)) LogTables();
  return ok;
}

void SetKeyConversion(int table, int index, int16_t code) {
  if (InRange(table, index)) gTables[table - 1][index] = code;
}

bool GetKeyConversion(int table, int index, int16_t& code) {
  // Cleared before the tests, so a caller that gets false finds 0 and not a leftover value.
  code = 0;
  if (!InRange(table, index)) return false;
  const int16_t e = gTables[table - 1][index];
  if (!InUse(table, e)) return false;
  code = e;
  return true;
}

int16_t KeyConversionEntry(int table, int index) { return InRange(table, index) ? gTables[table - 1][index] : -1; }

int16_t CharToKey(unsigned char ansiChar) {
  int16_t code;
  if (!GetKeyConversion(kKtAnsiChar, ansiChar, code)) {
    const char in = char(ansiChar);
    const std::string oem = plat::CharToOem(std::string_view(&in, 1));
    // Going through unsigned char keeps upper-half characters positive: byte 0x82 becomes 130, not
    // -126.
    code = oem.empty() ? 0 : int16_t(static_cast<unsigned char>(oem[0]));
  }
  if (DbgFlag(kDbgKeys)) DbgLogKey("ConvertWinCharToVelmarKey  ", kKtAnsiChar, ansiChar, code);
  return code;
}

int ConvertVirtualKey(uint16_t vk, uint8_t shift, TVkConversion& out) {
  out = TVkConversion{};
  const bool s = shift & kShiftShift, a = shift & kShiftAlt, c = shift & kShiftCtrl;
  out.bits = int16_t((s ? 2 : 0) | (c ? 4 : 0) | (a ? 8 : 0));
  int table = 0;
  // Ctrl combined with Shift or Alt matches no branch and leaves table 0, so no code is found. On
  // Windows AltGr reports as Ctrl+Alt and therefore ends here too.
  if (!s && !a && !c) table = kKtVk;
  else if (s && !a && !c) table = kKtVkShift;
  else if (c && !s && !a) table = kKtVkCtrl;
  else if (a && !s && !c) table = kKtVkAlt;
  else if (s && a && !c) table = kKtVkShiftAlt;
  int16_t code = 0;
  const bool found = table != 0 && GetKeyConversion(table, vk, code);
  if (found) {
    out.code = code;
    if (DbgFlag(kDbgKeys)) DbgLogKey("ConvertWindowsVKtoVelmarKey", table, vk, code);
  }
  int16_t digit;
  // The digit is looked up besides the code, so Alt+Home gives both code 407 and digit 7. The
  // upper bound rejects larger values set by the file. The function's result tells only of the
  // code.
  if (table == kKtVkAlt && GetKeyConversion(kKtAltNumpad, vk, digit) && digit <= 9) {
    out.digit = digit;
    if (DbgFlag(kDbgKeys)) DbgLogKey("alt_numkey", kKtAltNumpad, vk, digit);
  }
  return found ? 1 : 0;
}

int16_t MapMenuCommand(int32_t id) {
  // The offset within each block is added to its first code: 32782 gives 316, 32792 gives 341 and
  // 32826 gives 1090.
  if (id >= 32781 && id <= 32790) return int16_t(315 + (id - 32781));
  if (id >= 32791 && id <= 32800) return int16_t(340 + (id - 32791));
  if (id >= 32801 && id <= 32826) return int16_t(1065 + (id - 32801));
  if (id == 32893) return kKeyCodeBreak;
  return 0;
}
