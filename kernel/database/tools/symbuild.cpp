// symbuild: turns the readable symbol listings of data/symbols into symbol
// files of the symbol library beside the binaries.
//
//   symbuild -o LIBRARY -m MESSAGES_DIR FOLDER/NAME.symbol ...
//
// Each listing (format in kernel/database/symlisting.h) is defined in a
// scratch drawing and written with SymWriteFile to LIBRARY/FOLDER/NAME plus
// the symbol-file extension (message 15). The texts the drawing and the
// symbol files need come from the message fragments (*.tsv) of MESSAGES_DIR.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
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

// The fragments' texts as one message file of the program's layout.
bool LoadMessages(const fs::path& dir, const fs::path& file, std::map<int, std::string>& texts) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".tsv") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      const size_t a = line.find('\t');
      const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
      if (b == std::string::npos) continue;
      texts[std::atoi(line.substr(0, a).c_str())] = line.substr(b + 1);
    }
  }
  if (texts.empty()) return false;
  std::string text = "|\r\n";
  for (int n = 1; n <= texts.rbegin()->first; ++n) {
    char head[16];
    std::snprintf(head, sizeof head, "%04d", n);
    text += head;
    auto it = texts.find(n);
    if (it != texts.end()) text += it->second + "|";
    text += "\r\n";
  }
  std::ofstream(file, std::ios::binary) << text;
  return MsgFileLoad(ShortStr<255>(file.string()));
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "symbuild: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path outDir, msgDir;
  std::vector<fs::path> listings;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) outDir = argv[++i];
    else if (a == "-m" && i + 1 < argc) msgDir = argv[++i];
    else listings.emplace_back(a);
  }
  if (outDir.empty() || msgDir.empty() || listings.empty())
    return Fail("usage: symbuild -o LIBRARY -m MESSAGES_DIR FOLDER/NAME.symbol ...");
  std::error_code ec;
  const fs::path scratch = fs::temp_directory_path() / ("symbuild_" + std::to_string(::getpid()));
  fs::create_directories(scratch, ec);
  int rc = 0;
  std::map<int, std::string> texts;
  if (!KernelGlobalsAlloc() || !LoadMessages(msgDir, scratch / "build.msg", texts)) {
    rc = Fail("cannot load the message fragments of " + msgDir.string());
  } else if (PageCacheCreate(64) <= 0 || !DwgSettingsAlloc()) {
    rc = Fail("no memory for the scratch drawing");
  } else {
    DwgSettingsDefaults();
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
      const fs::path target = outDir / l.parent_path().filename() / (l.stem().string() + texts[15]);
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
