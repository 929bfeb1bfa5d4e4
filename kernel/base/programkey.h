#pragma once
// The program's own registry key and the user's values under it: the
// version the key names, and reading and writing a value of one of its
// subkeys (the DXF settings, the station's choices). The station file and
// the machine-wide entries are the shell's (shell/stationcfg.h).

#include <string>
#include <string_view>

constexpr int kVersionMajor = 9, kVersionMinor = 0, kVersionRelease = 0;
constexpr const char* kRegistryComponent = "archdesk";
// "SOFTWARE\Tessaron\VELMAR\9.00\archdesk"
std::string RegistryProgramKey();
// A value of a subkey of the program's key under HKEY_CURRENT_USER; def when
// the key or the value is missing.
std::string RegistryUserStrGet(std::string_view subkey, std::string_view name, std::string_view def);
// Writes it (creating the subkey); false when the registry cannot be written.
bool RegistryUserStrSet(std::string_view subkey, std::string_view name, std::string_view text);
