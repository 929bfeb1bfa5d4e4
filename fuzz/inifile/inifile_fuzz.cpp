// Fuzz target of the ini file reader: the input is an ini file (settings,
// station files and lists come from outside the program). Every section is
// read whole, every key as text, number and switch; then a value is written
// (collected, then flushed), which a fresh reader must give back.
//
//   build-fuzz/fuzz/inifile_fuzz -max_len=20000 fuzz/inifile/seeds/

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_tempfile.h"
#include "platform/text/inifile.h"
#include "platform/text/stringlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& file = FuzzTempName("inifile_fuzz");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  {
    plat::IniFile ini(file, false);
    int sections = 0;
    for (const std::string& section : ini.ReadSections()) {
      if (++sections > 64) break;
      int keys = 0;
      for (const std::string& key : ini.ReadSection(section)) {
        if (++keys > 256) break;
        (void)ini.ReadString(section, key);
        (void)ini.ReadInteger(section, key, -1);
        (void)ini.ReadBool(section, key, false);
        (void)ini.ValueExists(section, key);
      }
      plat::StringList lines;
      ini.ReadSectionValues(section, &lines);
      (void)ini.ReadSectionLines(section);
      (void)ini.SectionExists(section);
    }
    if (!ini.WriteString("FUZZ ZKOUŠKA", "klíč", "Příliš žluťoučký kůň")) __builtin_trap();
    if (!ini.UpdateFile()) return 0;  // the folder refused the write
  }
  plat::IniFile back(file, false);
  if (back.ReadString("FUZZ ZKOUŠKA", "klíč") != "Příliš žluťoučký kůň") __builtin_trap();
  return 0;
}
