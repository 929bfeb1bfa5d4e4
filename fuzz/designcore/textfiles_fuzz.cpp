// Fuzz target of designcore's text-file readers: the input is read as a key
// file (every section listed, every key of a known name read, the file
// written and read back), as a string table and as an ini file.
//
//   build-fuzz/fuzz/designcore_textfiles_fuzz -max_len=20000 fuzz/designcore/seeds/

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_tempfile.h"
#include "libs/designcore/include/designcore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = FuzzTempName("dcfuzz");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  DcEnv* env = env_open(16, 0);
  if (env_read_file(path.c_str(), env) == 0) {
    int32_t n = env_count_elements(env, 0, 0, 0);
    static char names[1 << 16];
    if (env_list_elem_names(env, 0, 0, 0, 1, sizeof names, names) == 0 && n > 0) {
      char value[64];
      std::string first(names, strnlen(names, sizeof names));
      first = first.substr(0, first.find('\x01'));
      env_get(env, first.c_str(), "key", value, sizeof value);
      int32_t l = 0;
      double d = 0;
      env_get_long(env, first.c_str(), "key", &l);
      env_get_double(env, first.c_str(), "key", &d);
    }
    const std::string again = path + ".env";
    if (env_write_file(again.c_str(), env) == 0) {
      DcEnv* back = env_open(16, 0);
      if (env_read_file(again.c_str(), back) != 0 || env_count_elements(back, 0, 0, 0) != n) std::abort();
      env_close(back, 0);
      std::remove(again.c_str());
    }
  }
  env_close(env, 0);

  dc_load_string_table(path.c_str());
  LoadStringID(1);
  LoadStrID_n(61788, 3);

  DcIni* ini = mini_open(nullptr, path.c_str(), DC_INI_READ);
  if (ini) {
    char buf[16];
    int32_t bufSize = sizeof buf;
    int32_t l = 0;
    double d = 0;
    mini_read_string(ini, "Dach", "Name", buf, &bufSize);
    mini_read_long(ini, "Dach", "Anzahl", &l);
    mini_read_double(ini, "Dach", "Neigung", &d);
    mini_close(&ini);
  }
  return 0;
}
