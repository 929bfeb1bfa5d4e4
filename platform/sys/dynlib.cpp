// Shared libraries loaded by name (dlopen).
#include "platform/sys/dynlib.h"

#include <dlfcn.h>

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
}  // namespace

LibHandle LoadLibrary(const std::string& name) {
  if (name.empty()) {
    tLibError = "no library name";
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
    std::string path = OsPath(name);
    if (void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
    tLibError = DlError();
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::string base = name;
  if (EndsWithNoCase(base, ".dll")) base.resize(base.size() - 4);
  std::string file = base;
  if (!EndsWithNoCase(file, ".so") && file.find(".so.") == std::string::npos) {
    if (!(file.size() > 3 && file.compare(0, 3, "lib") == 0)) file = "lib" + file;
    file += ".so";
  }
  // Beside the program first, without regard to case.
  std::string found;
  if (FindFileNoCase(ProgramFolder() + file, &found)) {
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
