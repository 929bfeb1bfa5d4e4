// The font lists and the look-up of installed fonts.
#include "app/ui/fontlist.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "kernel/base/paths.h"
#include "platform/gdi/fontfiles.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"

namespace {

constexpr int kFontPathEntry = 5;
constexpr int kFaceChars = 31;
constexpr int32_t kEnumHeight = 16;  // the size the platform enumerates a face at

// Only the TrueType bit is set in the pitch and family byte; the other bits stay 0.
std::vector<TWinFontFamily> FontconfigFamilies() {
  std::vector<TWinFontFamily> out;
  for (const plat::FontFamily& f : plat::InstalledFontFamilies())
    out.push_back({plat::Utf8ToAnsi(f.name), uint8_t(f.trueType ? kTrueTypeFontBit : 0)});
  return out;
}

TWinFontEnumerator g_enumerator = nullptr;

// Asks afresh at each call and keeps nothing, so a replaced enumerator counts from the next list
// or look-up on.
std::vector<TWinFontFamily> Families() { return g_enumerator ? g_enumerator() : FontconfigFamilies(); }

// Face names are platform texts (ANSI).
bool SameText(const std::string& a, const std::string& b) { return plat::AnsiSameText(a, b); }

// Height and average width of a face at the enumeration size.
void FaceMetrics(const std::string& face, TLogFontA& lf) {
  // Set first, so that height 16 and width 0 remain if no device context or no metrics can be had.
  lf.height = kEnumHeight;
  lf.width = 0;
  gdi::HDC dc = gdi::CreateCompatibleDC(nullptr);
  if (!dc) return;
  gdi::HFONT f = gdi::CreateFont(kEnumHeight, 0, 0, 400, 0, 0, 0, 1, 0, face.c_str());
  gdi::HGDIOBJ old = gdi::SelectObject(dc, f);
  gdi::TEXTMETRIC tm{};
  if (gdi::GetTextMetrics(dc, &tm)) {
    lf.height = tm.height;
    lf.width = tm.aveCharWidth;
  }
  // The old font goes back into the context before the new one is deleted, since GDI objects must
  // not be deleted while selected.
  if (old) gdi::SelectObject(dc, old);
  gdi::DeleteObject(f);
  gdi::DeleteDC(dc);
}

}  // namespace

void SetWinFontEnumerator(TWinFontEnumerator enumerator) { g_enumerator = enumerator; }

std::string WinFontListName(const std::string& face, uint8_t pitchAndFamily) {
  return ((pitchAndFamily & kTrueTypeFontBit) ? "T" : "W") + face;
}

std::vector<std::string> WinFontList() {
  std::vector<std::string> list;
  for (const TWinFontFamily& f : Families()) {
    const std::string name = WinFontListName(f.face, f.pitchAndFamily);
    // Compares with the entry added last only, so repeats are dropped where they follow one
    // another. This runs before the sort, in the enumerator's order.
    if (!list.empty() && SameText(list.back(), name)) continue;
    list.push_back(name);
  }
  std::sort(list.begin(), list.end());
  return list;
}

std::vector<std::string> FontListAll() {
  std::vector<std::string> list = WinFontList();
  Str255 folder;
  GetPath(kFontPathEntry, folder);
  std::vector<std::string> vector;
  plat::SearchRec rec;
  // A result of 0 means that a file was found; anything else ends the loop.
  for (uint32_t r = plat::FindFirst(folder.str() + "*.chr", 0, &rec); r == 0; r = plat::FindNext(&rec)) {
    if (rec.attributes & plat::kAttrDirectory) continue;
    const size_t dot = rec.name.find_last_of('.');
    // The file name without its extension becomes the font name: "iso.chr" is listed as "Siso".
    vector.push_back("S" + rec.name.substr(0, dot));
  }
  plat::FindClose(&rec);
  std::sort(vector.begin(), vector.end());
  list.insert(list.end(), vector.begin(), vector.end());
  // Sorts by the kind letter first, so the vector fonts (S) come before TrueType (T) and the other
  // Windows fonts (W).
  std::sort(list.begin(), list.end());
  return list;
}

// Fills lf only when the face is found; otherwise lf stays as the caller left it. Upper and lower
// case do not matter, and the name is cut to 31 characters before it is compared.
bool WinFontLookup(const std::string& name, TLogFontA& lf) {
  const std::string face = name.substr(0, kFaceChars);
  for (const TWinFontFamily& f : Families()) {
    if (!SameText(f.face, face)) continue;
    TLogFontA found{};
    found.charSet = 1;
    found.weight = 400;
    found.pitchAndFamily = f.pitchAndFamily;
    // strncpy writes no terminator after a name of full length; the zeroed record provides it.
    std::strncpy(found.faceName, f.face.c_str(), kFaceChars);
    FaceMetrics(f.face, found);
    lf = found;
    return true;
  }
  return false;
}

// Any value other than the two Windows kinds counts as a vector font, -1 for no selection
// included.
char FontKindLetter(int32_t value) { return value == kFontItemTrueType ? 'T' : value == kFontItemWindows ? 'W' : 'S'; }

// Prefers an item with the same name and kind. Failing that, it returns the first item of that
// name but leaves notFound true: "WArial" against a single TrueType "Arial" at index 3 gives 3 and
// notFound. Without the name at all the result is -1.
int FaceItemIndex(const std::string& prefixedName, const std::vector<TFontItem>& items, bool& notFound) {
  notFound = true;
  if (prefixedName.empty()) return -1;
  const char kind = prefixedName[0];
  const std::string name = prefixedName.substr(1);
  int first = -1;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!SameText(items[i].text, name)) continue;
    if (first < 0) first = int(i);
    if (FontKindLetter(items[i].value) == kind) {
      notFound = false;
      return int(i);
    }
  }
  return first;
}
