// Entries that the binding tests look up.
extern "C" __attribute__((visibility("default"))) int Alpha(int x) { return x + 1; }
extern "C" __attribute__((visibility("default"))) int Beta(int x) { return x * 2; }

// A stand-in for the element editor's "editDlg": it answers the states
// listed in ELEMEDIT_ANSWERS ("0,1": first 0, then 1, then 1 again) and
// appends its folder and kind to the file ELEMEDIT_LOG, one call a line; the
// lines already there count the calls, since the library is loaded afresh
// for every pass.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
// ELEMEDIT_ARGS names a file that gets the six numbers of the last call.
extern "C" __attribute__((visibility("default"))) int32_t editDlg(const char*, const char*, const char* folder,
                                                                  const char* params, int32_t unit, int32_t grid,
                                                                  int32_t big, int32_t cursor, int32_t input,
                                                                  int32_t kind) {
  if (const char* args = std::getenv("ELEMEDIT_ARGS")) {
    if (FILE* f = std::fopen(args, "w")) {
      std::fprintf(f, "%d %d %d %d %d %d\n", int(unit), int(grid), int(big), int(cursor), int(input), int(kind));
      std::fclose(f);
    }
  }
  const char* log = std::getenv("ELEMEDIT_LOG");
  int call = 0;
  if (log) {
    if (FILE* f = std::fopen(log, "r")) {
      for (int c; (c = std::fgetc(f)) != EOF;) call += c == '\n';
      std::fclose(f);
    }
    if (FILE* f = std::fopen(log, "a")) {
      std::fprintf(f, "%s %s %d\n", folder, params, kind);
      std::fclose(f);
    }
  }
  const char* answers = std::getenv("ELEMEDIT_ANSWERS");
  if (!answers) return 1;
  const char* p = answers;
  for (int i = 0; i < call && std::strchr(p, ','); ++i) p = std::strchr(p, ',') + 1;
  return std::atoi(p);
}
