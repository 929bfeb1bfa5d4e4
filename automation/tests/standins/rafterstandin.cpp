// A stand-in rafter plan dialog: answers as RafterStandinAnswer says (1 OK,
// 0 cancel); on OK it sets SparrenBreite to 0.14 m and the wall distance to
// 0.2 m, and it keeps the text of 1000 drawing units through the host's
// length callback.
#include <cstdint>
#include <string>

#include "design/roof/include/roofgenx.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int gAnswer = 1;
std::string gText;
void (*gLenToText)(double, const char**) = nullptr;
}  // namespace

EXPORT void RafterStandinAnswer(int answer) { gAnswer = answer; }
EXPORT const char* RafterStandinText() { return gText.c_str(); }

EXPORT void QXINITSPARRENPLAN(double, int32_t, void (*toText)(double, const char**),
                              int32_t (*)(const char**, double*), int32_t (*)(int32_t)) {
  gLenToText = toText;
}
EXPORT int32_t QXSPARRENPLAN(DachDatenAllg*, DachDatenDetails*, DachDatenHlzKonst*, DachDatenHlzAbmes* abmes,
                             double* wall, double*) {
  if (gLenToText) {
    const char* t = nullptr;
    gLenToText(1000, &t);
    gText = t ? t : "";
  }
  if (!gAnswer) return 0;
  abmes->SparrenBreite = 0.14;
  *wall = 0.2;
  return 1;
}
