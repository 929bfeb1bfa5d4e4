// Table names as found on disk: "\" becomes "/", and each part of the name
// is matched without regard to case by the platform layer.
#include "libs/dbfread/dbfpath.h"

#include "platform/sys/paths.h"

std::string DbfLocalPath(const std::string& path) {
  return plat::ResolveNoCase(plat::SlashPath(path));
}
