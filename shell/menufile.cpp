// Menu files of the icon bars: reading a section and running item actions.
#include "shell/menufile.h"

#include <climits>
#include <cstdlib>
#include <iterator>

#include "shell/dispatch.h"
#include "shell/eventgate.h"
#include "shell/kernelcmds.h"
#include "shell/shelltexts.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/paths.h"
#include "kernel/base/startalloc.h"
#include "kernel/base/strings.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr int kResMenuFile = 2050, kResNoItemSection = 2051, kResBadKey = 64901;
constexpr int kPathIcons = 23, kPathInit = 22, kPathUserDef = 12;
constexpr int16_t kMenuCallBase = 8000, kIconKeepPick = 123;
constexpr uint16_t kVkCtrl = 17, kVkEnd = 35, kVkDelete = 46;

const TResourceString kTexts[] = {
    {kResMenuFile, "Soubor s popisem menu \"%s\":"},
    {kResNoItemSection, "Neexistuje žádný zápis pro menu \"[%s]\"!"},
    {kResBadKey, "Příkaz \"%s\" v definičním souboru menu \"%s\" je neplatný."},
};

std::string Res(int id) {
  std::string s;
  GetResourceString(id, s);
  return s;
}

enum TKey {
  kName, kHint, kImage, kDown, kStyle, kGroup, kCallMenu, kCallVelmarMenu, kSendMacro, kSendKey, kExec,
  kSendVirtualKey, kPlaySound, kKeyCount
};
const char* const kKeyWords[kKeyCount] = {
    "name",     "hint",           "image",           "down",          "style", "group", "callmenu",
    "callvelmarmenu", "sendvelmarmacro", "sendvelmarkey", "exec", "sendvelmarvirtualkey", "playsound",
};

int KeyOf(const std::string& key) {
  for (int k = 0; k < kKeyCount; ++k)
    if (plat::AnsiSameText(key, kKeyWords[k])) return k;
  return -1;
}

// A whole decimal number (blanks around allowed), as the ini class reads one.
bool ParseInt(const std::string& text, int32_t& out) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  if (!*p) return false;
  char* end = nullptr;
  const long v = std::strtol(p, &end, 10);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (!end || *end || v < INT32_MIN || v > INT32_MAX) return false;
  out = int32_t(v);
  return true;
}

// Fills the item from its lines; false on a "down" or "group" value that is
// not an integer.
bool ParseItem(const std::vector<std::pair<std::string, std::string>>& lines, const std::string& file,
               TMenuItemState& item) {
  bool seen[kKeyCount] = {};
  for (const auto& [key, value] : lines) {
    const int k = KeyOf(key);
    if (k < 0) {
      plat::MessageBox(FormatResText(Res(kResBadKey), {key, file}), Res(kResWarningCaption),
                       plat::MB_OK | plat::MB_ICONWARNING);
      continue;
    }
    if (k >= kCallMenu) {
      item.actions.emplace_back(kKeyWords[k], value);
      continue;
    }
    if (seen[k]) continue;  // a property takes its first line
    seen[k] = true;
    int32_t n = 0;
    switch (k) {
      case kName: item.name = value; break;
      case kHint: item.hint = value; break;
      case kImage: item.image = value; break;
      case kStyle: item.separator = plat::AnsiSameText(value, "separator"); break;
      case kDown:
        if (!ParseInt(value, n)) return false;
        item.down = uint8_t(n);
        break;
      case kGroup:
        if (!ParseInt(value, n)) return false;
        item.group = n;
        break;
      default: break;
    }
  }
  return true;
}

std::string FolderOf(const std::string& file) {
  const std::string s = plat::SlashPath(file);
  const size_t slash = s.find_last_of('/');
  return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

// A name relative to the menu file's folder, when it is found there.
std::string InFolder(const std::string& folder, const std::string& name) {
  std::string found;
  const std::string s = plat::SlashPath(name);
  if (!folder.empty() && !s.empty() && s[0] != '/' && plat::FindFileNoCase(folder + s, &found)) return found;
  return name;
}

bool SameFolder(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::string x = plat::GetFullPathName(a), y = plat::GetFullPathName(b);
  while (x.size() > 1 && x.back() == '/') x.pop_back();
  while (y.size() > 1 && y.back() == '/') y.pop_back();
  return !x.empty() && x == y;
}

void RunAction(const std::string& key, const std::string& value, const TMenuActionContext& c) {
  TEventGate* gate = c.gate;
  const int k = KeyOf(key);
  int32_t n = 0;
  switch (k) {
    case kCallVelmarMenu:
      if (!gate || !ParseInt(value, n)) return;
      // A text being edited on the input bar is broken off first.
      if (FnKeyBar().editMode) gate->PutChar(3);
      if (n == kIconKeepPick && KernelGlobals) KernelGlobals->PickSetKeep = 1;
      gate->PutKeyCode(int16_t(kMenuCallBase + n));
      return;
    case kSendMacro:
      if (gate && c.trusted && !value.empty()) gate->PostCommandText(value);
      return;
    case kSendKey:
      if (gate && !value.empty()) gate->PutChar(static_cast<unsigned char>(value[0]));
      return;
    case kCallMenu:
      if (c.showSection && !plat::AnsiSameText(value, c.section)) c.showSection(value);
      return;
    case kExec:
      // The platform's open call: the file is started or opened with its
      // program from an argument vector, never handed to a shell.
      if (!value.empty()) plat::ShellExecute(value, "", c.folder);
      return;
    case kSendVirtualKey:
      if (!gate || !ParseInt(value, n) || !MenuVirtualKeyAllowed(n)) return;
      if (n < 47) {
        if (n == 3) {
          gate->KeyDown(kVkCtrl, kShiftCtrl);
          gate->KeyPress(3);
        } else {
          gate->PutChar(static_cast<unsigned char>(n));
        }
        return;
      }
      if (n == kKeyEnd) gate->KeyDown(kVkEnd, 0);
      if (n == kKeyDel) gate->KeyDown(kVkDelete, 0);
      gate->PutKeyCode(int16_t(n));
      return;
    case kPlaySound:
      if (!value.empty()) PlaySoundFile(InFolder(c.folder, value));
      return;
    default: return;
  }
}

}  // namespace

bool MenuLoadSection(const std::string& file, const std::string& section, TMenuSection& out) {
  out = TMenuSection{};
  out.file = file;
  out.section = section;
  plat::IniFile ini(file);
  out.caption = ini.ReadString(section, "Name", section);
  out.itemCount = ini.ReadInteger(section, "Items", 0);
  if (out.itemCount <= 0) return true;
  for (int32_t n = 1; n <= out.itemCount; ++n) {
    const std::string itemSection = section + std::to_string(n);
    const auto lines = ini.ReadSectionLines(itemSection);
    TMenuItemState item;
    if (lines.empty() || !ParseItem(lines, file, item)) {
      out.error = FormatResText(Res(kResMenuFile), {file}) + "\r\n" + FormatResText(Res(kResNoItemSection), {itemSection});
      out.items.clear();
      out.itemSections.clear();
      return false;
    }
    out.itemSections.push_back(itemSection);
    out.items.push_back(std::move(item));
  }
  return true;
}

bool MenuVirtualKeyAllowed(int32_t n) {
  static constexpr int32_t kSingles[] = {3, 5, 7, 8, 9, 12, 13, 27, 44, 45, 46, 271, 335, 338, 339,
                                         514, 516, 524, 525, 529, 534, 536, 537, 538};
  for (int32_t s : kSingles)
    if (n == s) return true;
  return (n >= 31 && n <= 40) || (n >= 384 && n <= 390) || (n >= 6199 && n <= 6299);
}

bool MenuActionAvailable(const std::string& key, const std::string& value, bool trusted) {
  int32_t n = 0;
  switch (KeyOf(key)) {
    case kCallVelmarMenu: return ParseInt(value, n) && n >= 0 && n <= 999 && IconCodeAvailable(int16_t(n));
    case kSendMacro: return trusted && !value.empty();
    case kSendKey: case kExec: case kPlaySound: case kCallMenu: return !value.empty();
    case kSendVirtualKey: return ParseInt(value, n) && MenuVirtualKeyAllowed(n);
    default: return false;
  }
}

bool MenuItemAvailable(const TMenuItemState& item, bool trusted) {
  // A command it names that this build lacks, or a command text the file
  // may not run, keeps it from acting; otherwise one action that does
  // something will do (a key code outside the list is just skipped).
  bool any = false;
  for (const auto& [key, value] : item.actions) {
    const bool ok = MenuActionAvailable(key, value, trusted);
    const int k = KeyOf(key);
    if (!ok && (k == kCallVelmarMenu || k == kSendMacro)) return false;
    any = any || ok;
  }
  return any;
}

void MenuRunItem(const TMenuItemState& item, const TMenuActionContext& context) {
  for (const auto& [key, value] : item.actions) RunAction(key, value, context);
}

bool MenuFileTrusted(const std::string& file) {
  const std::string folder = FolderOf(plat::GetFullPathName(file));
  if (SameFolder(folder, ProgramFolder())) return true;
  // GetPath records the entry it read; the running command must not see that.
  const int16_t saved = KernelGlobals ? KernelGlobals->LastPathEntry : 0;
  bool trusted = false;
  for (int entry : {kPathIcons, kPathInit, kPathUserDef}) {
    Str255 p;
    GetPath(entry, p);
    trusted = trusted || SameFolder(folder, plat::SlashPath(p.str()));
  }
  if (KernelGlobals) KernelGlobals->LastPathEntry = saved;
  return trusted;
}

std::string MenuFileFind(const std::string& folder, const std::string& base) {
  std::string f = plat::SlashPath(folder);
  if (!f.empty() && f.back() != '/') f += '/';
  std::string found;
  return plat::FindFileNoCase(f + base + ".MNU", &found) && plat::FileExists(found) ? found : std::string();
}

void RegisterMenuFileTexts() { RegisterResourceStrings(kTexts, int(std::size(kTexts))); }
