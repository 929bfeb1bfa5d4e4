#pragma once
// The take operations of the identify commands: each copies one property of
// an identified entity into the current drawing settings and, unless quiet,
// tells it on the info line. Also what the identify menus need to know of
// an entity: its height values and which pen values apply to it.

#include <cstdint>
#include <string>

#include "kernel/database/records.h"
#include "libs/vxformat/hatchrec.h"

// The height values an entity offers (count 0..3; 3: a symbol's lower and
// upper z) and which of spacing, weight and overshoot apply to it.
struct TIdentValues {
  uint8_t spacing = 0, weight = 0, overshoot = 0;
  int16_t count = 0;
  float value1 = 0, value2 = 0;
};
TIdentValues IdentValuesOf(const TEntRec& e);

// Walls, openings, junctions and polylines of element kind 1..3.
bool IsBuildingElement(const TEntRec& e);
// The layer that stands for the entity: an opening's wall's layer.
TLglAddr IdentLayerOf(const TEntRec& e);
// The lower-case name of the entity's kind.
std::string IdentKindNameLower(const TEntRec& e);

void IdentTakeLayer(const TEntRec& e, bool quiet);
void IdentTakeColour(const TEntRec& e, bool quiet);
void IdentTakeLineType(const TEntRec& e, bool quiet);
void IdentTakeSpacing(const TEntRec& e, bool quiet);
void IdentTakeWeight(const TEntRec& e, bool quiet);
void IdentTakeOvershoot(const TEntRec& e, bool quiet);
void IdentTakeBase(const TIdentValues& v, bool quiet);
void IdentTakeHeight(const TIdentValues& v, bool quiet);

// The hatch operations; boundary only with hatch kind 4 unless `always`.
void IdentTakeHatchKind(const THatch& h, bool quiet);
void IdentTakeHatchName(const THatch& h, bool quiet);
void IdentTakeHatchScale(const THatch& h, bool quiet);
void IdentTakeHatchAngle(const THatch& h, bool quiet);
void IdentTakeHatchOrigin(const THatch& h, bool quiet);
void IdentTakeHatchBoundary(const THatch& h, bool quiet);
void IdentTakeHatchAll(const THatch& h, bool boundaryAlways);
// Told of each hatch IdentTakeHatchAll took over (the 2D editor passes its
// colour to its host's hatch command); nullptr: nobody listens.
using TIdentHatchTaken = void (*)(const THatch& h);
void IdentHatchTakenHookSet(TIdentHatchTaken hook);

// Building elements.
void IdentTakeWallWidth(const TEntRec& wall, bool quiet);
// An opening's sill, head and level offset into the opening settings of
// its kind; nothing unless it is an opening whose wall can be read and
// settings block 7 exists.
void IdentTakeOpeningBottom(const TEntRec& opening, bool quiet);
void IdentTakeOpeningTop(const TEntRec& opening, bool quiet);
void IdentTakeOpeningOffset(const TEntRec& opening, bool quiet);
// Every database link of the element, in chain order, made the drawing's
// default link of its name; after each, a door or window jamb link gives
// the opening settings' door or window depth from its depth field. Info
// 6346 with the kind name unless quiet. The number of links taken.
int IdentTakeDbLinks(const TEntRec& e, bool quiet);

// A dimension's settings into the current dimension settings and text
// style 1 (info 3047); nothing for other kinds.
void IdentTakeDimSettings(const TEntRec& dim, bool quiet);
// A wall dimension's settings into the drawing's dimension settings, the
// wall dimension blocks (1 to 3, only when they could be read) and text
// style 3 (info 6272); nothing for other kinds.
void IdentTakeWallDimSettings(const TEntRec& dim, bool quiet);

// Texts.
void IdentTakeTextSize(const TEntRec& t, bool quiet);
void IdentTakeTextAngle(const TEntRec& t, bool quiet);
void IdentTakeTextWeight(const TEntRec& t, bool quiet);
void IdentTakeTextSlant(const TEntRec& t, bool quiet);
void IdentTakeTextAspect(const TEntRec& t, bool quiet);
void IdentTakeTextFont(const TEntRec& t, bool quiet);

// What the text operations took, to be applied to a text style.
struct TIdentFont {
  std::string designation = "-";  // "-": no font taken; "S" + name: a vector font
  uint8_t winFont = 0;
  int16_t bold = -1, italic = -1;  // -1 not taken, 0 off, 1 on
  int16_t weight = 1;
  float slant = 0;
};
TIdentFont& IdentFont();
void IdentFontReset();
// Each reads text style 0, applies what was taken and writes it back.
void IdentApplyBold();
void IdentApplyItalic();
void IdentApplyFont();

// The info texts: message n + text + the closing message.
void IdentInfo(int16_t msg, const std::string& text, bool closing = true);
