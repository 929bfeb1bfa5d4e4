// Fuzz target of the text console's file browser and editor (lists and
// tables of an office are text files): the input is the text file; its
// first bytes also choose the keys the browser gets, among the moves, the
// edit, insert and delete keys and Enter, until the keys run out. Its line
// index is built beside it. Nothing may crash, hang or write past the file
// and its index.
//
//   build-fuzz/fuzz/textbrowse_fuzz -max_len=20000 fuzz/textbrowse/seeds/

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/crtio.h"
#include "shell/crtscreen.h"
#include "shell/textbrowse.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "testing/msgfile.h"

namespace {

std::filesystem::path g_dir;
TCrt32* g_crt = nullptr;

// The keys the browser knows, and some it does not.
constexpr int16_t kKeys[] = {328, 336, 329, 337, 388, 374, 331, 333, 327, 335, 8,
                             338, 339, 13,  65,  'a', ' ', 27,  315, 1065, 3};
constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KernelGlobalsAlloc();
  g_dir = std::filesystem::temp_directory_path() / ("textbrowse_fuzz_" + std::to_string(getpid()));
  std::filesystem::create_directories(g_dir);
  std::atexit(RemoveScratch);
  LoadTestMessages(g_dir / "crt.msg",
                   {{1918, "710120611000000070130000741"},
                    {2081, "Radek je prilis dlouhy"},
                    {2082, "Nelze ulozit"},
                    {2098, " 0123456789.,-+_/()*:;!?%&'\"=<>#@{}[]"},
                    {2362, "abcdefghijklmnopqrstuvwxyz"},
                    {2363, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
                    {2137, "ANO"},
                    {2138, "NE"}},
                   2500);
  g_crt = new TCrt32;
  SetCrtConsole(g_crt);
  CrtInit(false, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = (g_dir / "LIST.TXT").string();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  KeyBufClear();
  for (size_t i = 0; i < size && i < 48; ++i) KeyBufPut(kKeys[data[i] % kKeyCount]);
  ShortStr<80> text("line");
  (void)BrowseTextFile(ShortStr<255>(file), text, 80);
  if (text.len() > 80) __builtin_trap();
  KeyBufClear();
  return 0;
}
