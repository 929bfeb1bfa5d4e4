// The layer list's name filter (layerfilter.h).
#include "kernel/database/layerfilter.h"

#include <cstdint>

#include "kernel/database/attributes.h"
#include "kernel/database/layers.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {
// Reads the layer name pattern from the drawing's construction settings and tests layer names
// against it, with trailing padding and case removed from the comparison.
constexpr int kBlockSize = 20;     // the construction settings record
constexpr int kPatternAt = 8;      // its blank-padded pattern
constexpr int kSwitchAt = 16;      // and the switch
constexpr uint8_t kVersion = 1;

std::string Trimmed(std::string s) {
  // The explicit length 2 keeps the zero byte in the trim set; a plain literal would end before
  // it.
  s.resize(plat::TrimTextRightOf(s, std::string_view(" \0", 2)).size());
  return s;
}
}  // namespace

bool LayerListFilter(std::string& pattern) {
  pattern.clear();
  uint8_t b[kBlockSize];
  uint8_t version = 0;
  // The pattern is already cleared here, so a false return leaves it empty, which LayerNameMatches
  // takes as matching every layer.
  if (!IdBlockGet(kConstructSettingsBlock, b, kBlockSize, version) || version != kVersion) return false;
  if (b[kSwitchAt] == 0) return false;
  pattern = Trimmed(std::string(reinterpret_cast<const char*>(b + kPatternAt), 8));
  return !pattern.empty();
}

bool LayerNameMatches(const TLyrRec& l, const std::string& pattern) {
  if (pattern.empty()) return true;
  Str255 name;
  LyrName(l, name);
  return plat::WildcardMatch(plat::OemUpper(pattern), plat::OemUpper(Trimmed(name.str())));
}
