// Fuzz target of the hatch pattern file reader (a text file an office keeps
// its own patterns in): every pattern name is listed, each pattern is found
// again by its name and its lines are read; every line read keeps its dash
// count to the six it has room for.
//
//   build-fuzz/fuzz/hatchpattern_fuzz -max_len=20000 fuzz/hatchpattern/seeds/

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_tempfile.h"
#include "kernel/base/fileio.h"
#include "kernel/database/hatchfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& file = FuzzTempName("hatchpattern_fuzz");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  std::vector<std::string> names;
  FileCtl f;
  if (FileCtlOpen(f, Str255(file), true, 0) != 0) return 0;
  char name[8];
  while (names.size() < 64 && HatchFileNextName(f, name)) names.emplace_back(name, 8);
  HatchFileClose(f);
  for (const std::string& n : names) {
    if (FileCtlOpen(f, Str255(file), true, 0) != 0) return 0;
    if (HatchFileFind(f, Str255(n))) {
      THatchLine line;
      for (int i = 0; i < 1000 && HatchFileReadLine(f, line); ++i) {
        const int16_t dashes = line.DashCount.get();
        if (dashes < 0 || dashes > 6) __builtin_trap();
      }
    }
    HatchFileClose(f);
  }
  return 0;
}
