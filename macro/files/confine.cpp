// The folders in which macros change files (see confine.h).
#include "macro/files/confine.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "shell/cmdloop.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "macro/runmacro.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace fs = std::filesystem;

namespace {

constexpr int16_t kMsgAskOutside = 8306;  // "Makro %1 chce změnit soubor mimo ...: %2. Povolit?"
constexpr int16_t kMsgAskRun = 8308;      // "Makro %1 chce spustit program %2. Povolit?"
constexpr int kPathDrawings = 0;

std::set<std::string>& Allowed() {
  static std::set<std::string> s;
  return s;
}
TMacroAsk& Ask() {
  static TMacroAsk a;
  return a;
}

// path lies in folder or is the folder itself (both resolved).
bool Within(const std::string& path, const std::string& folder) {
  if (folder.empty() || path.empty()) return false;
  std::string f = folder;
  if (f.back() != '/') f += '/';
  return path == folder || path + "/" == f || path.compare(0, f.size(), f) == 0;
}

std::string Folder(int entry) {
  Str255 p;
  GetPath(entry, p);
  return p.empty() ? std::string() : MacroResolvePath(p.str());
}

bool DefaultAsk(const std::string& text) {
  ICmdLoopHost* host = CmdLoop().host;
  return host && host->AskYesNo(text);
}

void ReplaceFirst(std::string& s, std::string_view what, std::string_view with) {
  if (size_t at = s.find(what); at != std::string::npos) s.replace(at, what.size(), with);
}

// Where a change to path lands: the absolute path walked one name at a
// time, each symbolic link read and followed (a dangling one too: a file
// created through it lands at its target), "." and ".." folded on the
// folder reached so far. A chain of more than kMaxLinks links (a loop)
// gives the empty name, which no folder holds.
std::string LandingPath(const fs::path& start) {
  constexpr int kMaxLinks = 40;
  std::vector<fs::path> todo(start.begin(), start.end());
  std::reverse(todo.begin(), todo.end());
  fs::path at = "/";
  int links = 0;
  while (!todo.empty()) {
    const fs::path name = todo.back();
    todo.pop_back();
    if (name.empty() || name == "/" || name == ".") continue;
    if (name == "..") {
      at = at.parent_path();
      continue;
    }
    const fs::path next = at / name;
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(next, ec))) {
      at = next;
      continue;
    }
    if (++links > kMaxLinks) return {};
    const fs::path target = fs::read_symlink(next, ec);
    if (ec || target.empty()) return {};
    if (target.is_absolute()) at = "/";
    std::vector<fs::path> parts(target.begin(), target.end());
    for (auto p = parts.rbegin(); p != parts.rend(); ++p) todo.push_back(*p);
  }
  return at.string();
}

}  // namespace

std::string MacroResolvePath(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(plat::OsPath(path)), ec);
  if (ec) return {};
  std::string s = LandingPath(p);
  if (s.empty()) return {};
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool MacroPathInside(const std::string& path) {
  const std::string full = MacroResolvePath(path);
  if (full.empty()) return false;
  std::string drawing = Folder(kPathDrawings);
  if (TOpenDrawing* d = Dwg(); d && !d->fullName.empty())
    drawing = MacroResolvePath(fs::path(plat::OsPath(d->fullName.str())).parent_path().string());
  for (const std::string& f : {drawing, Folder(kPathProject), Folder(kPathTemp)})
    if (Within(full, f)) return true;
  return false;
}

namespace {

// Asked once a run for the key (a resolved path, or a program marked by a
// leading byte 1): message msg with the macro's name and the text shown.
bool AskOnce(const std::string& key, const std::string& shown, int16_t msg) {
  if (Allowed().count(key)) return true;
  bool always = false;
  if (GetCfgBool("MACROFILESANYWHERE", always) == 0 && always) return true;
  Str255 macro, text;
  MacroLastNameGet(macro, 255);
  MsgSet(text, 255, msg);
  std::string q = text.str();
  ReplaceFirst(q, "%1", macro.view());
  ReplaceFirst(q, "%2", plat::Utf8ToOem(shown));
  const bool yes = Ask() ? Ask()(q) : DefaultAsk(q);
  if (yes) Allowed().insert(key);
  return yes;
}

}  // namespace

bool MacroMayChange(PCStr path) {
  const std::string name = StrStd(path);
  if (MacroPathInside(name)) return true;
  const std::string full = MacroResolvePath(name);
  return !full.empty() && AskOnce(full, full, kMsgAskOutside);
}

bool MacroMayRun(const std::string& program) {
  return !program.empty() && AskOnce("\x01" + program, program, kMsgAskRun);
}

void MacroConfineReset() { Allowed().clear(); }

void MacroConfineSetAsk(TMacroAsk ask) { Ask() = std::move(ask); }

std::string MacroFileName(std::string_view oem) { return plat::OemToChar(oem); }
std::string MacroNameOfFile(std::string_view ansi) { return plat::CharToOem(ansi); }
