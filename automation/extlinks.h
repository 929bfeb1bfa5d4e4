#pragma once
// Installs the main window's outside-link commands (roof timber, 3D object
// import and drops, 3D preview and export, visualisation program) and the
// objects dialog's property lists of the object model.

#include <cstdint>
#include <string>
#include <vector>

#include "libs/vxformat/lgladdr.h"

namespace qxm {

// The libraries the installed commands load (stand-ins in tests).
struct TLinkLibraries {
  std::string objimport = "objimport.dll";
  std::string roofgen = "roofgenx.dll";
  std::string rafterdlg = "rafterdlg";
};
TLinkLibraries& LinkLibraries();

void InstallExternalLinks();
// Message n of the message file in the platform's code page (for boxes,
// file dialogs and the links' own texts).
std::string LinkMsg(int16_t n);
// The objects dialog's source: the property list of a record by its kind
// code (1..37 entities, -5 attributes, -4 symbol definitions, -2 layers).
bool ObjectModelPropertyList(int kindCode, const TLglAddr& addr, std::vector<std::string>& lines);
}  // namespace qxm
