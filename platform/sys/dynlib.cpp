// Shared libraries loaded by name (dlopen).
#include "platform/sys/dynlib.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

#include "platform/sys/errors.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace plat {

namespace {
thread_local std::string tLibError;

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && AnsiSameText(s.substr(s.size() - tail.size()), tail);
}

std::string DlError() {
  const char* e = dlerror();
  return e ? e : "unknown error";
}

// lib<name>.so for a bare name: a ".dll" ending dropped, "lib" and ".so"
// added where missing.
std::string LibraryFileName(const std::string& name) {
  std::string base = name;
  if (EndsWithNoCase(base, ".dll")) base.resize(base.size() - 4);
  std::string file = base;
  if (!EndsWithNoCase(file, ".so") && file.find(".so.") == std::string::npos) {
    if (!(file.size() > 3 && file.compare(0, 3, "lib") == 0)) file = "lib" + file;
    file += ".so";
  }
  return file;
}

bool HasSeparator(const std::string& name) {
  return name.find('/') != std::string::npos || name.find('\\') != std::string::npos;
}
// Callers name a library beside the program ("<program folder>libx.so"); an
// installed program keeps it in its library folder (file-system path).
std::string InstalledLibrary(const std::string& native) {
  const StationLayout& l = Station();
  if (l.libraries == l.program || native.compare(0, l.program.size(), l.program) != 0) return native;
  const std::string rest = native.substr(l.program.size());
  if (rest.find('/') != std::string::npos || access(native.c_str(), F_OK) == 0) return native;
  const std::string there = ResolveNoCase(l.libraries + rest);
  return access(there.c_str(), F_OK) == 0 ? there : native;
}

}  // namespace

LibHandle LoadLibrary(const std::string& name) {
  if (name.empty()) {
    tLibError = "no library name";
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (HasSeparator(name)) {
    std::string path = InstalledLibrary(OsPath(name));
    if (void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
    tLibError = DlError();
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  const std::string file = LibraryFileName(name);
  // Beside the program first (in the library folder when installed),
  // without regard to case.
  std::string found;
  if (FindFileNoCase(LibraryFolder() + file, &found)) {
    if (void* h = dlopen(NativePath(found).c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
    tLibError = DlError();
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (void* h = dlopen(NativePath(file).c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
  tLibError = "cannot load library " + name + ": " + DlError();
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

LibHandle FindLoadedLibrary(const std::string& name) {
  if (name.empty()) {
    tLibError = "no library name";
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // RTLD_NOLOAD answers only for a library already in the process: by its
  // path beside the program, else by its file name (matched by the loader
  // against the names and sonames of the loaded libraries).
  std::vector<std::string> tries;
  if (HasSeparator(name)) {
    tries.push_back(InstalledLibrary(OsPath(name)));
  } else {
    const std::string file = LibraryFileName(name);
    std::string found;
    if (FindFileNoCase(LibraryFolder() + file, &found)) tries.push_back(NativePath(found));
    tries.push_back(NativePath(file));
  }
  for (const std::string& t : tries)
    if (void* h = dlopen(t.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) return h;
  tLibError = "library " + name + " is not loaded";
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

void* GetProcAddress(LibHandle lib, const std::string& entry) {
  if (!lib) {
    tLibError = "no library loaded";
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  dlerror();
  void* p = dlsym(lib, entry.c_str());
  if (!p) {
    tLibError = "entry " + entry + " not found: " + DlError();
    SetLastError(ERROR_PROC_NOT_FOUND);
  }
  return p;
}

bool FreeLibrary(LibHandle lib) {
  if (!lib) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  if (dlclose(lib) != 0) {
    tLibError = DlError();
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  return true;
}

std::string ModuleFolder(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info) || !info.dli_fname || info.dli_fname[0] != '/') return {};
  std::string path = info.dli_fname;
  return FromNativePath(path.substr(0, path.rfind('/') + 1));
}

std::string LibraryError() { return tLibError; }

}  // namespace plat
