// "dwglines FILE" prints the number of line entities of a saved drawing
// (dwglinecount.h). Exit 1 when it cannot be opened.
#include <cstdio>

#include "app/ui/tests/e2e/dwglinecount.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dwglines FILE\n");
    return 2;
  }
  const int lines = DrawingLineCount(argv[1]);
  if (lines < 0) return 1;
  std::printf("%d\n", lines);
  return 0;
}
