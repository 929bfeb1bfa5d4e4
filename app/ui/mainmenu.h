#pragma once
// The main window's menu items that type keys: each item's click posts
// WM_USER + n to the main window; the handler of that message types the
// item's keys into the input gate as a user would in the root command's
// function-key menus (leave the menu with Shift+F10, break with Ctrl+C, then
// the path of function keys), so a command picked from the menu behaves as
// one picked from its function-key menu. Rows marked no reset type their
// one key inside whatever command runs (view changes).
//
// The keys are typed as virtual keys with a shift set, so they pass the
// key conversion tables; the codes in the table are those the built-in
// tables give, and a changed conversion file is followed.

#include <cstdint>
#include <string>

class TEventGate;

enum TMenuGroup : uint8_t {
  kMgFile, kMgDisplay, kMgDraw, kMgDraw3D, kMgEdit, kMgEdit3D, kMgArchitecture, kMgView, kMgExtras, kMgCount
};

enum TMenuKeyFlags : uint8_t {
  kMkNoReset = 1,     // the one key alone, inside any running command
  kMkWallOn = 2,      // the wall mode must be on first
  kMkWallOff = 4,     // the wall mode must be off first
  kMkExportFirst = 8, // its export runs first, then the break alone
};

// The export items (kMkExportFirst) run through a handler the exchange
// forms install: it answers whether it handles item n and, with run set,
// runs it. Items it does not handle say that their command is missing.
using TMenuExportHandler = bool (*)(int n, bool run);
// Adds a handler of the export items (up to four; each answers for its own).
void SetMenuExportHandler(TMenuExportHandler handler);

struct TMenuKeyItem {
  const char* name;     // component name of the item
  int16_t n;            // WM_USER + n
  TMenuGroup group;
  uint8_t flags;
  const char* caption;  // UTF-8
  int16_t codes[5];     // key codes after the reset, 0 ends
  int16_t command = 0;  // the command the keys start (0: a view change or an export)
  const char* submenu = nullptr;  // UTF-8 caption of the item's submenu in its group, or none
};

// The items in the order of their numbers (10..115).
const TMenuKeyItem* MenuKeyItems(int& count);
const TMenuKeyItem* MenuKeyItem(int n);  // nullptr outside the table
const char* MenuGroupCaption(TMenuGroup g);

// Whether this build has what the item starts (its command; the exports
// of the export-first items are not part of it). The main window disables
// the others and says why.
bool MenuKeyItemBuilt(const TMenuKeyItem& item);

// The virtual key and shift set (keys.h) that give `code` under the
// built-in tables; false for a code that is put as a ready key code.
bool MenuKeyOfCode(int16_t code, uint16_t& vk, uint8_t& shift);

// The handler of WM_USER + n: wall-mode condition (warning 2008 when it
// cannot be switched), the reset, the keys; an export-first item clears the
// key bar, runs its export and then types the break alone (or says that its
// export is missing). False when n is no key-typing item.
bool MenuKeysRun(TEventGate& gate, int n);

// Menu shortcuts: item i (0..MenuShortcutCount()-1) takes its shortcut
// from resource string 4000 + i, the decimal value of virtual key + 8192
// Shift + 16384 Ctrl + 32768 Alt (0: none, or not a number).
constexpr int kResFirstShortcut = 4000;
void RegisterMenuShortcutTexts();
int MenuShortcutCount();
const char* MenuShortcutItem(int i);
int MenuShortcutValue(int i);

// What a disabled control whose command this build lacks says (UTF-8).
std::string CommandMissingText();

// The box for a menu command this build lacks: names the item.
void MenuCommandMissing(const std::string& caption);
