/* A host written in plain C to the tables' C declaration: its results and
 * counts are 32-bit. It writes exactly four bytes through a count. */
#include <stdint.h>
#include <string.h>

static char* gNames[2] = {"Dub", "P\xF8\xED\x6Ci\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2"};

int32_t CHostRefuse(int ok) {
  (void)ok;
  return -1;
}

int32_t CHostSelChange(int32_t part, int32_t index) { return part * 100 + index; }

int32_t CHostTextures(char*** names, int32_t* count) {
  const int32_t n = -2; /* refused, and says so with a negative count */
  *names = gNames;
  memcpy(count, &n, 4);
  return -1;
}

int32_t CHostTexturesTwo(char*** names, int32_t* count) {
  const int32_t n = 2;
  *names = gNames;
  memcpy(count, &n, 4);
  return 2;
}
