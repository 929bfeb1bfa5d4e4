#pragma once
// Loading shared libraries by name and looking up their entries (dlopen).

#include <string>

namespace plat {

using LibHandle = void*;  // nullptr when not loaded

// Loads a library. A name with a "/" is loaded from that path. A bare name
// ("polykern", "POLYKERN.DLL", "libpolykern.so") is looked for as
// lib<name>.so, with a ".dll" ending dropped, in the program's folder
// (without regard to case), then by the system's library search.
// nullptr on failure; LibraryError() then tells why. The last error is set
// to ERROR_MOD_NOT_FOUND.
LibHandle LoadLibrary(const std::string& name);
// The entry's address, nullptr when missing (LibraryError() tells why;
// last error ERROR_PROC_NOT_FOUND).
void* GetProcAddress(LibHandle lib, const std::string& entry);
bool FreeLibrary(LibHandle lib);
// The handle of a library this process has already loaded, named as for
// LoadLibrary; nullptr when it is not loaded. Never loads one. The handle
// holds a reference: release it with FreeLibrary.
LibHandle FindLoadedLibrary(const std::string& name);
// The folder of the program or shared library whose code holds address
// (pass the address of one of its own functions): ANSI, ending in "/".
// Empty when the system cannot tell.
std::string ModuleFolder(const void* address);

// The text of the calling thread's last failure of the three calls above.
std::string LibraryError();

// A typed look-up: auto f = GetProc<int (*)(int)>(lib, "GINIT");
template <typename F>
F GetProc(LibHandle lib, const std::string& entry) {
  return reinterpret_cast<F>(GetProcAddress(lib, entry));
}

}  // namespace plat
