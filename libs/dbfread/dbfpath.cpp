// Table names as found on disk: "\" becomes "/", and each part of the name
// is matched without regard to case by the platform layer.
#include "libs/dbfread/dbfpath.h"

#include "platform/sys/paths.h"

std::string DbfLocalPath(const std::string& path) {
  return plat::ResolveNoCase(plat::SlashPath(path));
}

std::string DbfTablePath(const char* name) {
  std::string p = plat::SlashPath(name);
  const size_t slash = p.find_last_of('/');
  const size_t dot = p.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) p += ".DBF";
  return DbfLocalPath(p);
}
