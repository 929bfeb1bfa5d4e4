#pragma once
// Moving the font, bold and italic properties of a text style onto a text
// (kind 7) or a dimension (kind 10), crossing between vector and TrueType
// fonts where the style asks for it: a heavy stroke weight becomes a bold
// TrueType weight and back, a slant the italic switch and back. The caller
// stores the font description and the style attributes and writes the
// entity back.

#include <cstdint>

#include "kernel/database/records.h"
#include "kernel/database/textfonts.h"

// In this order: the font (when fontSwitch), the bold weight (when
// boldSwitch), the italic slant (when italicSwitch). boldWeight is the stroke
// weight a bold vector text gets, slant the angle an italic one gets.
void TextStyleApply(TEntRec& e, const TTextSettings& style, TLogFontA& lf, bool italicSwitch, bool boldSwitch,
                    bool fontSwitch, float slant, int16_t boldWeight);
void TextStyleApplyFont(TEntRec& e, const TTextSettings& style, TLogFontA& lf, bool deriveItalic, bool deriveBold);
void TextStyleApplyBold(TEntRec& e, const TTextSettings& style, int16_t w, TLogFontA& lf, bool withFont);
void TextStyleApplyItalic(TEntRec& e, const TTextSettings& style, bool withFont, TLogFontA& lf, float a);
