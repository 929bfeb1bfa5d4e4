// The program's registry key and the user's values under it.
#include "kernel/base/programkey.h"

#include <cstdio>

#include "kernel/base/instance.h"

// Keeps text values of the current user in the registry, under a key that contains the program
// version. Reader and writer both build the key through RegistryProgramKey, so they agree on the
// place, and a new version number starts without the values stored before.
std::string RegistryProgramKey() {
  char buf[64];
  std::snprintf(buf, sizeof buf, "SOFTWARE\\Tessaron\\VELMAR\\%d.%d%d\\", kVersionMajor, kVersionMinor,
                kVersionRelease);
  return std::string(buf) + kRegistryComponent;
}

std::string RegistryUserStrGet(std::string_view subkey, std::string_view name, std::string_view def) {
  TQXRegistry reg(plat::HKEY_CURRENT_USER);
  if (!reg.OpenKeyReadOnly(RegistryProgramKey() + "\\" + std::string(subkey))) return std::string(def);
  std::string out;
  // A key that does not open and a value that cannot be read both give def, so callers cannot tell
  // them apart.
  if (!reg.TryReadString(std::string(name), &out)) return std::string(def);
  return out;
}

bool RegistryUserStrSet(std::string_view subkey, std::string_view name, std::string_view text) {
  TQXRegistry reg(plat::HKEY_CURRENT_USER);
  if (!reg.OpenKey(RegistryProgramKey() + "\\" + std::string(subkey), true)) return false;
  return reg.WriteString(std::string(name), std::string(text));
}
