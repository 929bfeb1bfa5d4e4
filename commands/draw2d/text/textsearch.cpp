// The text search's Windows font attribute and the entry of its form.
#include "commands/draw2d/text/textsearch.h"

#include "kernel/base/shortstr.h"

namespace {

constexpr const char* kName = "WinSrchFont";
TTextSearchDialog g_dialog = nullptr;

}  // namespace

bool SrchFontAttrFind(TAtrRec& atr) { return DwgAttrGetBytes(ShortStr<12>(kName), atr); }

void SrchFontAttrGet(bool whole, std::string& text) {
  text.clear();
  TAtrRec a;
  if (!SrchFontAttrFind(a)) return;
  text = StrStd(a.s.str);
  if (!whole && !text.empty()) text.erase(0, 1);
}

bool SrchFontAttrAdd(const std::string& text) {
  const std::string v = text.substr(0, kAtrStringLen);
  return DwgAttrPutBytes(ShortStr<12>(kName), reinterpret_cast<const uint8_t*>(v.data()), int(v.size()));
}

// The drawing attribute routine replaces a value of the same name and adds
// one otherwise, so both cases meet here.
bool SrchFontAttrSet(const std::string& text) { return SrchFontAttrAdd(text); }

void SetTextSearchDialog(TTextSearchDialog dialog) { g_dialog = dialog; }

bool TextSearchDialogOpen() {
  if (!g_dialog) return false;
  g_dialog();
  return true;
}
