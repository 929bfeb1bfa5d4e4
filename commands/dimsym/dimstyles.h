#pragma once
// The dimension style library: named dimension styles in one text file of
// the station (path entry 6 + message 1855), shared by all drawings.
//
// The file is a sequence of entries of exactly 40 lines (CR LF):
//    1      "*" and the style name (a search ends the name at ",")
//    2      description
//    3      dimension font
//    4..14  11 switches as 0 or 1 (a number; its lowest bit counts)
//   15..32  18 reals
//   33..40  8 whole numbers (-32768..32767)
// in the order of kDimStyleFlags, kDimStyleReals and kDimStyleShorts below;
// a number may be followed by a blank and anything else. Empty lines
// between entries are passed over. A file with any other line outside an
// entry, an entry cut short or a value that cannot be read is damaged: it
// is neither loaded from nor rewritten, and the first such line is named.
//
// The library is never rewritten in place: the new content goes to the
// temporary file (path entry 6 + message 628), is flushed and then renamed
// over the library in one step, so that a failure leaves the old library
// whole.

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/expansion/dimsettings.h"

constexpr int kDimStyleFlags = 11, kDimStyleReals = 18, kDimStyleShorts = 8;
constexpr int kDimStyleLines = 3 + kDimStyleFlags + kDimStyleReals + kDimStyleShorts;  // 40
constexpr int kDimLibMaxStyles = 17;  // a save into a library that holds this many is refused

struct TDimStyle {
  std::string key;   // "*" and the name as written (at most 9 characters when rewritten)
  std::string desc;  // description
  std::string font;  // dimension font
  uint8_t flags[kDimStyleFlags] = {};
  float reals[kDimStyleReals] = {};
  int16_t shorts[kDimStyleShorts] = {};
};

// How reading the library went.
enum : int16_t {
  kDimLibOk = 0,
  kDimLibMissing = 2,   // the file does not exist
  kDimLibDamaged = 3,   // see above; the line is given
  kDimLibIoError = 5,   // it exists but cannot be read
};
struct TDimLibResult {
  int16_t status = kDimLibOk;
  int line = 0;  // kDimLibDamaged: the first line at fault (1-based)
};

// The file names of the library and of its temporary file.
std::string DimLibPath();
std::string DimLibTempPath();

// Reads and checks a whole library.
TDimLibResult DimLibRead(const std::string& path, std::vector<TDimStyle>& out);
// Writes the styles to the temporary file and renames it over the library;
// false (the library as it was, the temporary file removed) on failure.
bool DimLibWrite(const std::string& path, const std::string& temp, const std::vector<TDimStyle>& styles);

// The style name of an entry: from its second character to the first ","
// or the end, upper-cased (a to z).
std::string DimStyleName(const TDimStyle& s);
// The index of the style of a name (any case), -1 when there is none.
int DimStyleFind(const std::vector<TDimStyle>& list, const std::string& name);

// The drawing's dimension settings as a style of a name (upper-cased, at
// most 8 characters) and description.
TDimStyle DimStyleFromSettings(const TDimSettings& d, const std::string& name, const std::string& desc);
// A style's values into the settings; the settings that belong to no style
// stay as they are.
void DimStyleToSettings(const TDimStyle& s, TDimSettings& d);

// A new style among the stored ones: refused (false) when the library holds
// kDimLibMaxStyles styles already; otherwise the style replaces one of the
// same name and the list comes out sorted by key, equal keys in their order.
bool DimStyleInsert(std::vector<TDimStyle>& list, const TDimStyle& s);
