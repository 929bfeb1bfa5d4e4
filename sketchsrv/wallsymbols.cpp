// The wall symbols of an element and their fitting to the wall thickness.
#include "sketchsrv/wallsymbols.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/text/inifile.h"
#include "platform/text/numtext.h"

namespace sketch {
namespace {

// One unit is 0.79375 mm, so a metre is about 1259.84 units and 0.30 m about 377.95.
constexpr double kUnitsPerMetre = 1000.0 / 0.79375;
constexpr double kThicknessTolerance = 0.005;  // metres
constexpr double kFallbackThickness = 0.30;    // metres

// A whole decimal number filling the text; false for anything else.
bool WholeNumber(const std::string& t, long& v) {
  if (t.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an older error would
  // otherwise reject a good number.
  errno = 0;
  v = std::strtol(t.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

std::string Stem(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  std::string n = slash == std::string::npos ? name : name.substr(slash + 1);
  // Only the last extension goes: "lib/w_3.a.b" gives "w_3.a", which then fails the digit test.
  const size_t dot = n.rfind('.');
  if (dot != std::string::npos) n.erase(dot);
  return n;
}

}  // namespace

bool IsWallSymbolFor(const std::string& name, int16_t maxIndex) {
  const std::string n = Stem(name);
  if (n.size() <= 2 || (n[0] != 'w' && n[0] != 'W') || n[1] != '_') return false;
  const std::string rest = n.substr(2);
  // strtol would also take a sign or leading blanks, so those are ruled out here; leading zeros
  // pass, and "w_007" counts as 7.
  if (rest.find_first_not_of("0123456789") != std::string::npos) return false;
  long v = 0;
  return WholeNumber(rest, v) && v >= 0 && v <= maxIndex;
}

int16_t DetailCountMinusOne(const std::string& configFile) {
  plat::IniFile ini(configFile, false);
  long count = 0;
  if (!WholeNumber(ini.ReadString("DETAILS", "Count", "0"), count) || count < -32768 || count > 32767) return 0;
  // A Count of 5 gives 4, so w_0 to w_4 are wall symbols; a Count of 0 still leaves w_0.
  return count > 0 ? int16_t(count - 1) : int16_t(0);
}

float WallThicknessUnits(const std::string& configFile) {
  plat::IniFile ini(configFile, false);
  const std::string t = ini.ReadString("E2DGEN", "WallThickness", "0.30");
  double m = kFallbackThickness;  // the file's metres have a point whatever the locale
  if (t.empty() || plat::NumParse(t, m) != t.size() || !std::isfinite(m)) m = kFallbackThickness;
  return float(m * kUnitsPerMetre);
}

float WallSymbolScaleY(const std::string& name, float maxY, const std::string& configFile) {
  if (!IsWallSymbolFor(name, DetailCountMinusOne(configFile))) return 1;
  const float thick = WallThicknessUnits(configFile);
  // The negated comparisons also send a NaN height to scale 1, and a zero height never becomes a
  // divisor. The tolerance is about 6.3 units; with a thickness of 377.95, a symbol 189 high gets
  // a scale of about 2.
  if (!(std::fabs(maxY - thick) > kThicknessTolerance * kUnitsPerMetre) || !(std::fabs(maxY) > 0)) return 1;
  return thick / maxY;
}

}  // namespace sketch
