// The text style change of texts and dimensions.
#include "commands/dimsym/textstyle.h"

#include <cstring>

namespace {

// Moves a style onto one text or dimension through a shared entity and log font. TextStyleApply
// runs the font step first, which sets the entity's TrueType switch and carries the old weight and
// slant over. The bold and italic steps then write either the log font or the entity's own fields,
// depending on the kind of font in force.
constexpr int32_t kWeightNormal = 400, kWeightBold = 700;

bool Styled(const TEntRec& e) { return e.kind == VXEntTxt || e.kind == VXEntDim; }

// The entity's TrueType switch, vector font, slant and stroke weight by kind.
uint8_t& TrueTypeOf(TEntRec& e) { return e.kind == VXEntTxt ? e.text.WinFontNum : e.dim.WinFont; }
unsigned char* FontOf(TEntRec& e) { return e.kind == VXEntTxt ? e.text.font : e.dim.dmfont; }
float& SlantOf(TEntRec& e) { return e.kind == VXEntTxt ? e.text.slant : e.dim.dmslnt; }
int16_t& WeightOf(TEntRec& e) { return e.kind == VXEntTxt ? e.width : e.dim.dmtxtwt; }

bool StyleBold(const TTextSettings& s) { return s.settingA != 0; }
bool StyleItalic(const TTextSettings& s) { return s.settingB != 0; }
int16_t StyleBoldWeight(const TTextSettings& s) { return int16_t(s.settingC); }
float StyleItalicAngle(const TTextSettings& s) { return s.settingD; }

}  // namespace

void TextStyleApplyFont(TEntRec& e, const TTextSettings& style, TLogFontA& lf, bool deriveItalic, bool deriveBold) {
  if (style.winFont) {
    // The face name is written even for an entity of another kind; only the entity's own fields
    // need a text or a dimension.
    std::memcpy(lf.faceName, style.logFont.faceName, sizeof lf.faceName);
    if (!Styled(e)) return;
    const bool was = TrueTypeOf(e) == 1;
    TrueTypeOf(e) = 1;
    // Only a change from vector to TrueType derives anything: stroke weight 3 becomes 700, weight
    // 1 becomes 400. A text already in TrueType keeps its log font values.
    if (!was) {
      if (deriveBold) lf.weight = WeightOf(e) > 1 ? kWeightBold : kWeightNormal;
      if (deriveItalic) lf.italic = SlantOf(e) > 0.01f ? 1 : 0;
    }
    return;
  }
  if (!Styled(e)) return;
  const bool was = TrueTypeOf(e) == 1;
  TrueTypeOf(e) = 0;
  // Skips the first character and takes up to eight; substr(1) on an empty string would throw.
  const std::string name = style.fontText.empty() ? std::string() : style.fontText.substr(1, 8);
  StrFromView(FontOf(e), 8, name);
  if (was) {
    if (deriveItalic) SlantOf(e) = lf.italic ? StyleItalicAngle(style) : 0;
    if (deriveBold) WeightOf(e) = lf.weight == kWeightNormal ? 1 : StyleBoldWeight(style);
  }
}

void TextStyleApplyBold(TEntRec& e, const TTextSettings& style, int16_t w, TLogFontA& lf, bool withFont) {
  // With the font step on, the style decides the kind of font; otherwise the entity's present
  // switch does.
  const bool trueType = withFont ? style.winFont != 0 : (Styled(e) && TrueTypeOf(e) == 1);
  if (trueType) {
    lf.weight = StyleBold(style) ? kWeightBold : kWeightNormal;
  } else if (Styled(e)) {
    WeightOf(e) = StyleBold(style) ? w : 1;
  }
}

void TextStyleApplyItalic(TEntRec& e, const TTextSettings& style, bool withFont, TLogFontA& lf, float a) {
  const bool trueType = withFont ? style.winFont != 0 : (Styled(e) && TrueTypeOf(e) == 1);
  if (trueType) {
    lf.italic = StyleItalic(style) ? 1 : 0;
  } else if (Styled(e)) {
    SlantOf(e) = StyleItalic(style) ? a : 0;
  }
}

void TextStyleApply(TEntRec& e, const TTextSettings& style, TLogFontA& lf, bool italicSwitch, bool boldSwitch,
                    bool fontSwitch, float slant, int16_t boldWeight) {
  // The copy keeps the style steady should lf refer to the style's own logFont.
  const TTextSettings copy = style;
  // A property with its own switch on is not derived here, as its step below sets it outright.
  if (fontSwitch) TextStyleApplyFont(e, copy, lf, !italicSwitch, !boldSwitch);
  if (boldSwitch) TextStyleApplyBold(e, copy, boldWeight, lf, fontSwitch);
  if (italicSwitch) TextStyleApplyItalic(e, copy, fontSwitch, lf, slant);
}
