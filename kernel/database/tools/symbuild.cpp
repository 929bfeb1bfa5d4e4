// symbuild: turns the readable symbol listings of data/symbols into symbol
// files of the symbol library beside the binaries.
//
//   symbuild -o LIBRARY -m MESSAGE_FILE FOLDER/NAME.symbol ...
//
// Each listing (format in kernel/database/symlisting.h) is defined in a
// scratch drawing and written with SymWriteFile to LIBRARY/FOLDER/NAME plus
// the symbol-file extension (message 15). The texts the drawing and the
// symbol files need come from the program's built message file.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/drawing.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/symbols.h"
#include "kernel/database/symlisting.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "symbuild: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path outDir, msgFile;
  std::vector<fs::path> listings;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) outDir = argv[++i];
    else if (a == "-m" && i + 1 < argc) msgFile = argv[++i];
    else listings.emplace_back(a);
  }
  if (outDir.empty() || msgFile.empty() || listings.empty())
    return Fail("usage: symbuild -o LIBRARY -m MESSAGE_FILE FOLDER/NAME.symbol ...");
  std::error_code ec;
  const fs::path scratch = fs::temp_directory_path() / ("symbuild_" + std::to_string(::getpid()));
  fs::create_directories(scratch, ec);
  int rc = 0;
  if (!KernelGlobalsAlloc() || !MsgFileLoad(ShortStr<255>(msgFile.string()))) {
    rc = Fail("cannot load the message file " + msgFile.string());
  } else if (PageCacheCreate(64) <= 0 || !DwgSettingsAlloc()) {
    rc = Fail("no memory for the scratch drawing");
  } else {
    DwgSettingsDefaults();
    ShortStr<16> ext;
    GetMsgText16(15, ext, ext.cap);
    if (DwgWorkFileCreate(ShortStr<255>((scratch / "work.tmp").string())) != 0 || !DwgFirstLayerCreate()) {
      rc = Fail("cannot create the scratch drawing");
    }
    for (const fs::path& l : listings) {
      if (rc != 0) break;
      std::ifstream in(l);
      TSymListing listing;
      std::string error;
      if (!in || !SymListingRead(in, listing, error)) {
        rc = Fail(l.string() + ": " + (in ? error : "cannot be read"));
        break;
      }
      TSymRec sym;
      if (!SymListingDefine(listing, sym)) {
        rc = Fail(l.string() + ": the symbol cannot be defined");
        break;
      }
      const fs::path target = outDir / l.parent_path().filename() / (l.stem().string() + ext.str());
      fs::create_directories(target.parent_path(), ec);
      fs::remove(target, ec);
      if (SymWriteFile(ShortStr<255>(target.string()), sym) != 0) rc = Fail("cannot write " + target.string());
    }
    if (Dwg() && Dwg()->file) {
      PageFileClose(Dwg()->file, true);
      PageFileFree(Dwg()->file);
    }
    DwgSettingsFree();
    PageCacheFree();
  }
  MsgFileFree();
  KernelGlobalsFree();
  fs::remove_all(scratch, ec);
  return rc;
}
