// Fuzz target of the icon bars' menu file reader: the input is a ".MNU"
// file (it may come with a drawing). Each of its sections is loaded as a
// menu and every item's availability is judged, trusted and untrusted.
//
//   build-fuzz/fuzz/menufile_fuzz -max_len=20000 fuzz/menufile/seeds/

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "shell/menufile.h"
#include "fuzz/fuzz_tempfile.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"

namespace {
// The warning boxes of unknown keys are answered at once.
int Quiet(const std::string&, const std::string&, unsigned) { return plat::IDOK; }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plat::SetMessageBoxHandler(&Quiet);
  RegisterMenuFileTexts();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& file = FuzzTempName("menufile_fuzz");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  plat::IniFile ini(file);
  int sections = 0;
  for (const std::string& section : ini.ReadSections()) {
    if (++sections > 64) break;
    TMenuSection s;
    const bool ok = MenuLoadSection(file, section, s);
    if (ok != s.error.empty() || s.items.size() != s.itemSections.size()) __builtin_trap();
    for (const TMenuItemState& item : s.items) {
      MenuItemAvailable(item, false);
      MenuItemAvailable(item, true);
    }
  }
  return 0;
}
