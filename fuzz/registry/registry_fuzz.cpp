// Fuzz target of the registry store: the input is the store file (a user's
// configuration folder may hold anything). Every key below every root is
// walked with its values read raw and typed; then a key is made and values
// of each kind written, which must read back as written.
//
//   build-fuzz/fuzz/registry_fuzz -max_len=20000 fuzz/registry/seeds/

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/registry.h"

namespace {

std::filesystem::path g_dir;
int g_round = 0;
int g_steps = 0;

void Walk(plat::Registry& r, const std::string& path, int depth) {
  if (depth > 8 || ++g_steps > 2000 || !r.OpenKeyReadOnly(path)) return;
  for (const std::string& v : r.GetValueNames()) {
    std::vector<uint8_t> data;
    uint32_t type = 0;
    (void)r.ReadData(v, &data, &type);
    (void)r.ReadString(v);
    (void)r.ReadInteger(v, -1);
    uint8_t small[8];
    (void)r.ReadBinaryData(v, small, int32_t(sizeof small));
    (void)r.GetDataSize(v);
  }
  for (const std::string& k : r.GetKeyNames()) Walk(r, path + "\\" + k, depth + 1);
  r.CloseKey();
}

}  // namespace

// The scratch folder goes with the process.
void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dir = std::filesystem::temp_directory_path() / ("registry_fuzz_" + std::to_string(getpid()));
  std::atexit(RemoveScratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Another folder for each input, so the store is read afresh.
  const std::filesystem::path home = g_dir / std::to_string(g_round++ % 2);
  std::filesystem::create_directories(home / "archdesk");
  std::ofstream(home / "archdesk" / "registry", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  for (plat::HKEY root : {plat::HKEY_CLASSES_ROOT, plat::HKEY_CURRENT_USER, plat::HKEY_LOCAL_MACHINE, plat::HKEY_USERS}) {
    plat::Registry r(root);
    g_steps = 0;
    Walk(r, "\\", 0);
  }
  plat::Registry w(plat::HKEY_CURRENT_USER);
  if (w.OpenKey("\\SOFTWARE\\Tessaron\\VELMAR\\Zkouška", true) && !w.CurrentKeyReadOnly()) {
    const uint8_t bytes[] = {0, 1, 0xFF, '=', '%', '\\'};
    if (w.WriteString("Název", "Příliš žluťoučký kůň") && w.ReadString("Název") != "Příliš žluťoučký kůň")
      __builtin_trap();
    if (w.WriteInteger("Číslo", -123456) && w.ReadInteger("Číslo") != -123456) __builtin_trap();
    if (w.WriteBinaryData("", bytes, int32_t(sizeof bytes))) {
      uint8_t back[sizeof bytes] = {};
      if (w.ReadBinaryData("", back, int32_t(sizeof back)) != int32_t(sizeof bytes) ||
          std::memcmp(back, bytes, sizeof bytes) != 0)
        __builtin_trap();
    }
  }
  return 0;
}
