// The installed scalable fonts, found through fontconfig, named as the
// system's font list names them.
#include "platform/gdi/fontfiles.h"
#include "platform/text/codepage.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace plat {

// Lists the scalable fonts fontconfig knows, once as display names with their files and once as
// families with a TrueType flag. Both functions ask for a pattern's matches, copy the strings out
// of the result set and then free it, as those strings belong to the set. If fontconfig can't
// start, both return an empty list.
std::vector<std::pair<std::string, std::string>> InstalledFontFiles() {
  std::vector<std::pair<std::string, std::string>> out;
  if (!FcInit()) return out;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // FcFontList fills in only the properties named here, so one read in the loop must be added to
  // this list.
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, nullptr);
  FcFontSet* fs = FcFontList(nullptr, pat, os);
  std::set<std::string> seen;
  for (int i = 0; fs && i < fs->nfont; ++i) {
    FcChar8 *family = nullptr, *style = nullptr, *file = nullptr;
    if (FcPatternGetString(fs->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
    if (FcPatternGetString(fs->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    // The result is not checked: a font without a style leaves the pointer null and gets the bare
    // family name.
    FcPatternGetString(fs->fonts[i], FC_STYLE, 0, &style);
    std::string name = reinterpret_cast<const char*>(family);
    std::string st = style ? reinterpret_cast<const char*>(style) : "";
    // Plain styles are dropped: "DejaVu Sans" with "Book" gives "DejaVu Sans (TrueType)", with
    // "Bold" "DejaVu Sans Bold (TrueType)".
    if (!st.empty() && st != "Regular" && st != "Normal" && st != "Book") name += " " + st;
    name += " (TrueType)";
    // The first file listed under a name wins; later ones are skipped.
    if (!seen.insert(name).second) continue;
    std::string path = reinterpret_cast<const char*>(file);
    size_t slash = path.find_last_of('/');
    out.emplace_back(name, slash == std::string::npos ? path : path.substr(slash + 1));
  }
  if (fs) FcFontSetDestroy(fs);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<FontFamily> InstalledFontFamilies() {
  std::vector<FontFamily> out;
  if (!FcInit()) return out;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, nullptr);
  FcFontSet* fs = FcFontList(nullptr, pat, os);
  // Keyed by the upper-case name: a family is listed once whatever the case.
  std::map<std::string, FontFamily> families;
  for (int i = 0; fs && i < fs->nfont; ++i) {
    FcChar8 *family = nullptr, *format = nullptr;
    if (FcPatternGetString(fs->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
    FcPatternGetString(fs->fonts[i], FC_FONTFORMAT, 0, &format);
    const std::string name = reinterpret_cast<const char*>(family);
    const std::string fmt = format ? reinterpret_cast<const char*>(format) : "";
    // Family names come as UTF-8: only ASCII letters are folded.
    const std::string key = UpperText(kAsciiCase, name);
    // The first spelling met is the one reported; later faces of the family find the same entry.
    FontFamily& f = families.try_emplace(key, FontFamily{name, false}).first->second;
    // One TrueType or CFF face is enough to set the flag, and no later face clears it.
    if (fmt == "TrueType" || fmt == "CFF") f.trueType = true;
  }
  if (fs) FcFontSetDestroy(fs);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  // The map's order makes the list sorted by upper-case name.
  for (auto& [key, f] : families) out.push_back(f);
  return out;
}

}  // namespace plat
