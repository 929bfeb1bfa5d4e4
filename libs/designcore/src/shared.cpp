// The services every design library shares: the family string table, the
// ini and help paths, the product type, today's date and dc_bind.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "libs/designcore/include/designcore.h"
#include "libs/designcore/src/textfile.h"
#include "platform/sys/clock.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

std::mutex gMutex;

// ---- string table --------------------------------------------------------
struct StringTable {
  bool loaded = false;
  std::map<int32_t, std::string> texts;  // CP1250
  std::string shared;                    // the buffer LoadStringID hands out
};
StringTable gTable;

// Reads "id<TAB>text" lines (UTF-8) into the table; false when unreadable.
bool ReadTable(const std::string& path, std::map<int32_t, std::string>* out) {
  std::string text;
  if (!dc::ReadWholeFile(path, &text)) return false;
  for (const std::string& line : dc::Lines(text)) {
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) continue;
    char* end = nullptr;
    long id = std::strtol(line.c_str(), &end, 10);
    if (end != line.c_str() + tab) continue;
    (*out)[int32_t(id)] = plat::Utf8ToSingleByte(1250, dc::Unescape(line.substr(tab + 1)));
  }
  return true;
}

std::string LibraryFolder() {
  std::string f = plat::ModuleFolder(reinterpret_cast<const void*>(&LoadStringID));
  return f.empty() ? plat::ShippedFolder() : plat::ShippedFolderFor(f);
}

void EnsureTable() {
  if (gTable.loaded) return;
  gTable.loaded = true;
  ReadTable(LibraryFolder() + "designdlg/strings.txt", &gTable.texts);
}

// ---- paths and product ---------------------------------------------------
std::string gIniPath, gHelpPath;
int32_t gProduct = 0;

// ---- dc_bind -------------------------------------------------------------
struct Bound {
  void* fn = nullptr;
  bool looked = false;
};
std::map<std::pair<std::string, std::string>, Bound> gBound;
std::map<std::pair<std::string, std::string>, void*> gOverrides;
std::set<std::pair<std::string, std::string>> gLogged;
bool gBindLog = true;

bool EndsWithNoCase(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  if (s.size() < n) return false;
  return plat::SameText(plat::kAsciiCase, std::string_view(s).substr(s.size() - n), tail);
}

// One key per library, however it is named: the loader reads a bare name as
// lib<name>.so (a ".dll" ending dropped, "lib" not doubled), so "roofgen",
// "libroofgen", "libroofgen.so" and "roofgen.dll" are one file and share one
// binding and one override. A name ending in ".so" without "lib" ahead, and a
// path, are files of their own and kept as they are.
std::string LibraryKey(const char* library) {
  std::string name(library);
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return name;
  const bool hasLib = name.size() > 3 && name.compare(0, 3, "lib") == 0;
  if (EndsWithNoCase(name, ".so")) {
    if (!hasLib || name.size() <= 6) return name;
    return name.substr(3, name.size() - 6);
  }
  if (EndsWithNoCase(name, ".dll")) name.resize(name.size() - 4);
  if (name.size() > 3 && name.compare(0, 3, "lib") == 0) name.erase(0, 3);
  return name;
}

}  // namespace

extern "C" {

const char* LoadStringID(int32_t id) {
  std::lock_guard<std::mutex> lock(gMutex);
  EnsureTable();
  auto it = gTable.texts.find(id);
  gTable.shared = it == gTable.texts.end() ? std::string() : it->second;
  return gTable.shared.c_str();
}

const char* LoadStrID_n(int32_t id, int32_t n) {
  std::lock_guard<std::mutex> lock(gMutex);
  EnsureTable();
  auto it = gTable.texts.find(id);
  // A missing text stays empty: the number is not appended to nothing.
  if (it == gTable.texts.end()) {
    gTable.shared.clear();
    return "";
  }
  gTable.shared = it->second + std::to_string(n);
  return gTable.shared.c_str();
}

int32_t dc_load_string_table(const char* path) {
  std::lock_guard<std::mutex> lock(gMutex);
  std::map<int32_t, std::string> texts;
  bool ok = ReadTable(path ? std::string(path) : LibraryFolder() + "designdlg/strings.txt", &texts);
  gTable.texts = std::move(texts);
  gTable.loaded = true;
  return ok ? 0 : -1;
}

const char* GetIniPath(void) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gIniPath.empty()) gIniPath = plat::ConfigHome() + "/archdesk/Parvo.ini";
  return gIniPath.c_str();
}

const char* GetHelpPath(void) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (gHelpPath.empty()) gHelpPath = LibraryFolder() + "Parvo.hlp";
  return gHelpPath.c_str();
}

int32_t GetParvoTyp(void) {
  std::lock_guard<std::mutex> lock(gMutex);
  return int32_t(uint32_t(gProduct) & 0xFFFFu);
}

void dc_set_startup(int32_t product, const char* iniPath, const char* helpPath) {
  std::lock_guard<std::mutex> lock(gMutex);
  gProduct = product;
  // Kept as given: callers cut them at their last separator themselves.
  if (iniPath) gIniPath = iniPath;
  if (helpPath) gHelpPath = helpPath;
}

char* clock_date(char* buffer) {
  if (!buffer) return buffer;
  plat::CalendarTime t = plat::LocalNow();
  std::snprintf(buffer, 11, "%02u.%02u.%04u", unsigned(t.day) % 100u, unsigned(t.month) % 100u,
                unsigned(t.year) % 10000u);
  return buffer;
}

void* dc_bind(const char* library, const char* entry) {
  if (!library || !entry) return nullptr;
  std::lock_guard<std::mutex> lock(gMutex);
  const auto key = std::make_pair(LibraryKey(library), std::string(entry));
  if (auto o = gOverrides.find(key); o != gOverrides.end()) return o->second;
  Bound& b = gBound[key];
  if (!b.looked) {
    // Only a library the process has loaded already: dc_bind never loads.
    if (plat::LibHandle lib = plat::FindLoadedLibrary(key.first)) {
      // The answer is kept for good: the library stays referenced while its
      // entry is cached, and is let go when it lacks the entry.
      b.looked = true;
      b.fn = plat::GetProcAddress(lib, entry);
      if (!b.fn) plat::FreeLibrary(lib);
    }
    // A library not loaded yet is asked again at the next call.
  }
  if (!b.fn && gLogged.insert(key).second && gBindLog)
    std::fprintf(stderr, "designcore: vstup %s knihovny %s chybí, použije se náhradní\n",
                 entry, library);
  return b.fn;
}

void dc_set_bind_log(int32_t on) {
  std::lock_guard<std::mutex> lock(gMutex);
  gBindLog = on != 0;
}

void dc_bind_override(const char* library, const char* entry, void* function) {
  if (!library || !entry) return;
  std::lock_guard<std::mutex> lock(gMutex);
  const auto key = std::make_pair(LibraryKey(library), std::string(entry));
  gBound.erase(key);
  gLogged.erase(key);
  if (function)
    gOverrides[key] = function;
  else
    gOverrides.erase(key);
}

}  // extern "C"
