#include "platform/gdi/fontfiles.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <set>

namespace plat {

std::vector<std::pair<std::string, std::string>> InstalledFontFiles() {
  std::vector<std::pair<std::string, std::string>> out;
  if (!FcInit()) return out;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, nullptr);
  FcFontSet* fs = FcFontList(nullptr, pat, os);
  std::set<std::string> seen;
  for (int i = 0; fs && i < fs->nfont; ++i) {
    FcChar8 *family = nullptr, *style = nullptr, *file = nullptr;
    if (FcPatternGetString(fs->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
    if (FcPatternGetString(fs->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetString(fs->fonts[i], FC_STYLE, 0, &style);
    std::string name = reinterpret_cast<const char*>(family);
    std::string st = style ? reinterpret_cast<const char*>(style) : "";
    if (!st.empty() && st != "Regular" && st != "Normal" && st != "Book") name += " " + st;
    name += " (TrueType)";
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

}  // namespace plat
