// Fuzz target of the configuration program's readers: the input is read as
// a station file (settings, line list and its rewrite), as each of the
// description files, as the message file and as a project data file.
//
//   build-fuzz/fuzz/stationfiles_fuzz -max_len=20000 fuzz/stationfiles/seeds/

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_tempfile.h"
#include "tools/config/access/cfgaccess.h"
#include "tools/config/core/cfgmsg.h"
#include "tools/config/core/descfiles.h"
#include "tools/config/core/stationsettings.h"
#include "tools/projekt/core/projects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& file = FuzzTempName("stationfiles_fuzz");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  cfgaccess::CfgReset();
  cfgaccess::Cfg().installFolder = "/tmp/";
  cfgset::ReadStationSettings(file);
  if (cfgaccess::CfgListLoad(file) == 0) {
    for (const cfgaccess::TCfgLine& l : cfgaccess::Cfg().lines)
      if (l.value.size() > 255) __builtin_trap();
    cfgaccess::CfgListSet("PlotCurrent", "1");
  }
  for (const cfgaccess::TPathEntry& e : cfgaccess::Cfg().paths) {
    if (e.value.size() > 80 || e.name.size() > 80) __builtin_trap();
    cfgaccess::PathEntryFolder(e);
  }
  std::string v;
  cfgaccess::ReadKeyOfFile(file, "PATHDRAWING", v);
  if (v.size() > 80) __builtin_trap();
  cfgdesc::ReadVideoList(file);
  for (const cfgdesc::TVideoEntry& e : cfgdesc::VideoList().items)
    if (e.description.size() > 55 || e.graphicsDriver.size() > 30) __builtin_trap();
  cfgdesc::ReadOutputList(file);
  for (const cfgdesc::TOutputEntry& e : cfgdesc::OutputList().items)
    if (e.shortName.size() != 8) __builtin_trap();
  cfgdesc::ReadPathCaptions(file);
  cfgmsg::SetMessageFile(file);
  for (int n : {1, 2, 109, 315, 100000})
    if (cfgmsg::GetMessageText(n).size() > 60) __builtin_trap();
  projekt::TProjectRecord r;
  projekt::ReadProjectFile(r, file);
  return 0;
}
