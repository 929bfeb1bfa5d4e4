// The hatch pattern names of the host's hatch command.
#include "sketchsrv/hatchnames.h"

#include "kernel/database/hatchfile.h"
#include "platform/text/trim.h"

namespace sketch {
namespace {
// Keeps one shared list of pattern names, refilled from the pattern file on each load and looked
// up by position, so a number is good only until the next load.
std::vector<std::string>& Names() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

void LoadHatchNames() {
  Names().clear();
  FileCtl f{};
  if (HatchFileOpen(f) != 0) return;
  char name[8];
  while (int(Names().size()) < kHatchNamesMax && HatchFileNextName(f, name)) {
    // The length is given because the name fills all eight characters, padded with blanks.
    std::string n(name, 8);
    n.resize(plat::TrimTextRightOf(n, " ").size());
    Names().push_back(n);
  }
  HatchFileClose(f);
}

const std::vector<std::string>& HatchNames() { return Names(); }

int16_t HatchNameGet(int16_t n, std::string& str) {
  if (n < 0 || n >= int16_t(Names().size())) return 1;
  str = Names()[size_t(n)];
  return 0;
}

}  // namespace sketch
