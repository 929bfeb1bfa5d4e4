#pragma once
// Key codes and the key conversion tables.
//
// Commands see 16-bit key codes numbered like the PC keyboard's extended
// codes: 1..255 a character of the OEM code page or a control character
// (3 break, 8 Backspace, 9 Tab, 13 Enter, 27 Esc), 256 + n the extended key
// n (315..324 F1..F10, 340..349 Shift+F1..F10, 350..359 Ctrl+F1..F10, 327
// Home, 328 Up, 329 PgUp, 331 Left, 333 Right, 335 End, 336 Down, 337 PgDn,
// 338 Ins, 339 Del, 271 Shift+Tab, 389/390 F11/F12), 1065..1090 Alt+A..Z,
// 6056 Ctrl+Z, 6057 Ctrl+Y, 7000 Ctrl+I.
//
// Seven tables of 256 entries turn the window system's input into key
// codes: table 1 by ANSI character, tables 2..7 by virtual key. -1 is no
// entry; an entry is in use when it is 1 or more (table 7, whose entries are
// keypad digits, when it is 0 or more). An installation changes them through
// the key conversion file "Qxkey_conv.cfg" in the program folder: an ini
// file with one section per table and keys "Key_x" + two upper-case hex
// digits of the index, values decimal key codes.

#include <cstdint>
#include <string>

#include "kernel/base/keys.h"

// Tables and their sections.
enum : int {
  kKtAnsiChar = 1,    // ANSI_CHAR: characters kept as they are
  kKtVk = 2,          // VK
  kKtVkShift = 3,     // VK_SHIFT
  kKtVkAlt = 4,       // VK_ALT
  kKtVkShiftAlt = 5,  // VK_SHIFT_ALT
  kKtVkCtrl = 6,      // VK_CTRL
  kKtAltNumpad = 7,   // ALT_NUMPAD: keypad digit while Alt is held
};
constexpr int kKeyTableCount = 7;
constexpr const char* kKeyConvFileName = "Qxkey_conv.cfg";

// Section name of table t (1..7); "" otherwise.
const char* KeyTableSection(int table);

// Windows virtual keys the tables and the gate name.
enum : uint16_t {
  kVkBackspace = 0x08, kVkTab = 0x09, kVkClear = 0x0C, kVkReturn = 0x0D,
  kVkShiftKey = 0x10, kVkControl = 0x11, kVkMenu = 0x12,  // Alt
  kVkEscape = 0x1B, kVkPrior = 0x21, kVkNext = 0x22, kVkEndKey = 0x23, kVkHome = 0x24,
  kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28, kVkInsert = 0x2D,
  kVkDelete = 0x2E, kVkSubtract = 0x6D, kVkF1 = 0x70, kVkF10 = 0x79, kVkF11 = 0x7A, kVkF12 = 0x7B,
};

// Key codes the shell names.
enum : int16_t {
  kKeyCodeBreak = 3,
  kKeyCodeEnter = 13,
  kKeyCodeEsc = 27,
  kKeyCodeHome = kKeyHome, kKeyCodeUp = kKeyUp, kKeyCodePgUp = kKeyPgUp, kKeyCodeLeft = kKeyLeft,
  kKeyCodeRight = kKeyRight, kKeyCodeEnd = kKeyEnd, kKeyCodeDown = kKeyDown, kKeyCodePgDn = kKeyPgDn,
  kKeyCodeIns = kKeyIns, kKeyCodeDel = kKeyDel,
};
bool IsCursorKeyCode(int16_t key);     // 328, 329, 331, 333, 336, 337
bool IsInterruptKeyCode(int16_t key);  // 335, 339

// The virtual key that types a character under the keyboard layout (a Czech
// layout), 0 when the layout cannot type it.
uint16_t LayoutVkOfChar(unsigned char ansiChar);

// Every entry -1, then the built-in defaults.
void KeyConversionDefaults();
// Defaults, then the file in the program folder when it exists.
void LoadKeyConversion();
// Defaults, then the given file when it exists: every entry is read with its
// current value as default, and every entry in use is written back, so the
// file ends up listing them all. The file is rewritten (through a temporary
// file renamed over it) only when that changes its contents; it is never
// created. False when the file exists but could not be rewritten.
bool LoadKeyConversionFile(const std::string& fileName);
// The file the program reads: program folder + "Qxkey_conv.cfg".
std::string KeyConversionFileName();

// Ignored outside tables 1..7 and indices 0..255.
void SetKeyConversion(int table, int index, int16_t code);
// True and the code when the entry is in use.
bool GetKeyConversion(int table, int index, int16_t& code);
// The entry as stored (-1 outside the ranges).
int16_t KeyConversionEntry(int table, int index);

// Key code of a window-system (ANSI) character: table 1 when in use, else
// the character converted to the OEM code page.
int16_t CharToKey(unsigned char ansiChar);

// The conversion of a virtual key with the form's shift set (keys.h:
// kShiftShift, kShiftAlt, kShiftCtrl).
struct TVkConversion {
  int16_t bits = 0;    // 2 Shift, 4 Ctrl, 8 Alt
  int16_t code = 0;    // key code, 0 none
  int16_t digit = -1;  // Alt alone: the keypad digit of the key, -1 none
};
// 1 when a code in use was found, else 0.
int ConvertVirtualKey(uint16_t vk, uint8_t shift, TVkConversion& out);

// Menu command identifiers of the fixed menu key sequences: 32781..32790 F1..
// F10, 32791..32800 Shift+F1..F10, 32801..32826 Alt+A..Z, 32893 break; 0 for
// any other identifier.
int16_t MapMenuCommand(int32_t id);
