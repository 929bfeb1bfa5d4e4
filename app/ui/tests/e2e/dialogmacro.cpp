// Writes the macro program of the dialog journey (macro/tests/dialogmacro.h)
// or, given a start folder, of the folder choice journey
// (macro/tests/pickdirmacro.h).
// Usage: dialogmacro PROGRAM.VXX RESULT.TXT [START_FOLDER]
#include <cstdio>

#include "macro/tests/dialogmacro.h"
#include "macro/tests/pickdirmacro.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: dialogmacro PROGRAM.VXX RESULT.TXT [START_FOLDER]\n");
    return 2;
  }
  if (argc == 4) PickDirMacro(argv[3], argv[2]).Write(argv[1]);
  else DialogMacro(argv[2]).Write(argv[1]);
  return 0;
}
