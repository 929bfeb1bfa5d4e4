#pragma once
// Field layouts of the catalogue's item tables, as the catalogue model reads
// them by position: windows and doors, walls, window and door jambs; and the
// details table's fourteen text columns. Shared by the sample catalogue
// writer and the catalogue tests.

#include <string>
#include <vector>

#include "commands/building/catalogue/cattable.h"

namespace catalogue {

inline std::vector<TCatFieldDef> OpeningTableFields() {
  return {{"ID", 'C', 16},    {"NAZEV", 'C', 60},  {"DRUH", 'C', 4},      {"TYP", 'C', 4},
          {"SIRKA", 'N', 10, 4}, {"VYSKA", 'N', 10, 4}, {"SYM3D", 'C', 60},  {"SYMOTV", 'C', 60},
          {"SYM2D", 'C', 60}, {"SYMREZ", 'C', 60}, {"HINT", 'C', 254},    {"CATEGORY", 'N', 11}};
}

inline std::vector<TCatFieldDef> WallTableFields() {
  return {{"ID", 'C', 16},        {"NAZEV", 'C', 60}, {"DRUH", 'C', 4},  {"TYP", 'C', 4},
          {"DIN", 'C', 20},       {"TLOUSTKA", 'N', 10, 4}, {"X6", 'C', 4}, {"SYM2D", 'C', 60},
          {"X8", 'C', 4},         {"SRAFA", 'C', 20}, {"FAKTOR", 'N', 10, 4}, {"HINT", 'C', 254},
          {"CATEGORY", 'N', 11}};
}

inline std::vector<TCatFieldDef> JambTableFields() {
  return {{"ID", 'C', 16},      {"NAZEV", 'C', 60}, {"HLOUBKA", 'N', 10, 4}, {"MIRA", 'N', 10, 4},
          {"X4", 'C', 4},       {"SYM2D", 'C', 60}, {"HINT", 'C', 254},      {"CATEGORY", 'N', 11}};
}

inline std::vector<TCatFieldDef> DetailsTableFields() {
  std::vector<TCatFieldDef> f;
  for (int i = 0; i < 14; ++i) f.push_back({"C" + std::to_string(i), 'C', 20});
  return f;
}

// A details row of level n named `name`: level n's folders are "<kind folder><n>".
inline std::vector<std::string> DetailsRow(const std::string& name, int level) {
  const std::string n = std::to_string(level);
  return {name, "", "", "", "STENY" + n, "S2", "X", "OKNA" + n, "OPUD" + n,
          "OREZ" + n, "X", "DVERE" + n, "DPUD" + n, "DREZ" + n};
}

}  // namespace catalogue
