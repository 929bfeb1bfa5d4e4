// TDllCase: loading a library by name from the program's own folder, binding
// its entries, and the messages for a missing library or entry.
#include "kernel/base/dllcase.h"

#include <string_view>

#include "kernel/base/strings.h"
#include "platform/sys/errors.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr int kCaption = 1000;
constexpr int kLibraryMissing = 2014;
constexpr int kEntryMissing = 2015;

std::string_view BaseName(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view StripExtension(std::string_view name) {
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// Fills "%s" and "%d" of a resource text, in order, with the given values.
std::string Fill(const std::string& pattern, const std::string& s1, const std::string& s2, long d) {
  std::string out;
  int strings = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      char k = pattern[i + 1];
      if (k == 's') {
        out += strings++ == 0 ? s1 : s2;
        ++i;
        continue;
      }
      if (k == 'd') {
        out += std::to_string(d);
        ++i;
        continue;
      }
      if (k == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

void ShowError(const std::string& text) {
  std::string caption;
  GetResourceString(kCaption, caption);
  plat::MessageBox(text, caption, plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace

// The library is named as the file it is on this system (lib<name>.so, as
// it lies in the program's folder, else in the small letters the package
// installs it under), not by the Windows name the binding was given: a
// user who looks for "DwgDxfW.dll" finds nothing.
std::string DllDisplayName(const std::string& fileName) {
  const std::string path = DllPathFor(fileName);
  if (plat::FileExists(path)) return std::string(BaseName(path));
  return plat::AnsiLower(BaseName(path));
}

std::string DllPathFor(const std::string& fileName) {
  std::string_view base = StripExtension(BaseName(fileName));
  if (base.size() > 3 && (base.substr(0, 3) == "lib" || base.substr(0, 3) == "LIB")) base.remove_prefix(3);
  std::string path = plat::LibraryFolder() + "lib" + std::string(base) + ".so";
  std::string found;
  if (plat::FindFileNoCase(path, &found)) return found;
  return path;
}

TDllCase::~TDllCase() { UnloadDll(); }

bool TDllCase::LoadDll() {
  UnloadDll();
  module_ = plat::LoadLibrary(DllPathFor(fileName_));
  if (module_) {
    BindEntries();
    return true;
  }
  uint32_t code = plat::GetLastError();
  std::string text;
  GetResourceString(kLibraryMissing, text);
  ShowError(Fill(text, DllDisplayName(fileName_), "", long(code)));
  return false;
}

void TDllCase::UnloadDll() {
  if (module_) {
    plat::FreeLibrary(module_);
    module_ = nullptr;
  }
}

void* TDllCase::GetDllProc(const std::string& name, bool required) {
  void* p = module_ ? plat::GetProcAddress(module_, name) : nullptr;
  if (!p && required) {
    std::string text;
    GetResourceString(kEntryMissing, text);
    ShowError(Fill(text, name, DllDisplayName(fileName_), 0));
  }
  return p;
}
