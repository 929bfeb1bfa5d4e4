// Writes the macro program of the dialog journey (macro/tests/dialogmacro.h).
// Usage: dialogmacro PROGRAM.VXX RESULT.TXT
#include <cstdio>

#include "macro/tests/dialogmacro.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dialogmacro PROGRAM.VXX RESULT.TXT\n");
    return 2;
  }
  DialogMacro(argv[2]).Write(argv[1]);
  return 0;
}
