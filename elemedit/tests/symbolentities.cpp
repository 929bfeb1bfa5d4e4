// Prints the body entities of a saved detail symbol file, one line each, as
// the element editor's tests review them (symbolread.h), for the journeys
// that compare a symbol saved from the program with a reviewed fixture.
// Arguments: the symbol file, then the reviewed fixture; with a fixture the
// exit code says whether they match (0), differ (1) or cannot be read (2).
#include <cstdio>
#include <string>

#include "elemedit/tests/symbolread.h"
#include "platform/sys/paths.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s SYMBOL.SM6 [FIXTURE.txt]\n", argv[0]);
    return 2;
  }
  elemedit_test::TSymbolReader reader;
  const std::string missing = reader.Load(plat::ProgramFolder());
  if (!missing.empty()) {
    std::fprintf(stderr, "%s\n", missing.c_str());
    return 2;
  }
  const std::string text = elemedit_test::SymbolEntitiesText(reader, argv[1]);
  std::fputs(text.c_str(), stdout);
  if (text.rfind("error:", 0) == 0) return 2;
  if (argc == 2) return 0;
  const std::string want = elemedit_test::FixtureText(argv[2]);
  if (want.rfind("error:", 0) == 0) {
    std::fputs(want.c_str(), stderr);
    return 2;
  }
  return text == want ? 0 : 1;
}
