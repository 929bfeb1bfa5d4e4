// Writes the macro program of the dialog journey (macro/tests/dialogmacro.h),
// given a start folder, of the folder choice journey
// (macro/tests/pickdirmacro.h), or given "--panel", of the panel journey
// (macro/tests/panelmacro.h), or given "--style", of the text style journey
// (macro/tests/stylemacro.h).
// Usage: dialogmacro PROGRAM.VXX RESULT.TXT [START_FOLDER | --panel | --style]
#include <cstdio>
#include <cstring>

#include "macro/tests/dialogmacro.h"
#include "macro/tests/panelmacro.h"
#include "macro/tests/pickdirmacro.h"
#include "macro/tests/stylemacro.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: dialogmacro PROGRAM.VXX RESULT.TXT [START_FOLDER | --panel | --style]\n");
    return 2;
  }
  if (argc == 4 && std::strcmp(argv[3], "--panel") == 0) PanelMacro(argv[2]).Write(argv[1]);
  else if (argc == 4 && std::strcmp(argv[3], "--style") == 0) StyleMacro(argv[2]).Write(argv[1]);
  else if (argc == 4) PickDirMacro(argv[3], argv[2]).Write(argv[1]);
  else DialogMacro(argv[2]).Write(argv[1]);
  return 0;
}
