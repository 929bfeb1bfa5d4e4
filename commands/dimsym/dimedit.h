#pragma once
// Editing stored dimension entities (kind 10): the properties the change
// command puts on every selected dimension, and the geometry by which the
// split and join command follows chains of dimensions.

#include <cstdint>

#include "kernel/expansion/dimsettings.h"
#include "kernel/database/records.h"

// ---- Chains -----------------------------------------------------------------------

// The direction of a dimension line: kind 0 horizontal, 1 vertical, 2 from
// the second measured point to the first, 3 the stored angle, others 0.
float DimLineAngle(int16_t kind, const TVec3& p1, const TVec3& p2, float angle);
// base + distance (cos angle, sin angle), at the drawing's base elevation.
void DimPolarPoint(const TVec3& base, TVec3& out, float angle, float distance);
// The two directions are parallel (either way round) within the tolerance.
bool DimAnglesParallel(float tolerance, float a, float b);
// The target takes the source's style name attribute; a TrueType source's
// font text and font record go with it, and nothing goes when one of them
// is missing.
void DimCopyFontAttrs(const TEntRec& source, TEntRec& target);

// ---- Changes ----------------------------------------------------------------------

// What the change command applies: a group applies only while it is on,
// and then only its switched-on properties.
struct TDimChange {
  enum : int { kGroupText, kGroupLines, kGroupMarks };
  // Text switches.
  enum : int {
    kTextSize, kTextBold, kTextItalic, kTextAspect, kTextInsideHoriz, kTextOutsideHoriz, kTextAbove,
    kTextOffset, kTextFont, kTextColour, kTextStyle,
  };
  // Line switches.
  enum : int {
    kLineExt1, kLineExt2, kLineExtOffset, kLineExtBeyond, kLineIncrement, kLineOvershoot, kLineLimits,
    kLineTolerances,
  };
  // Mark switches.
  enum : int { kMarkKind, kMarkSize, kMarkRatio, kMarkColour };
  uint8_t group[3] = {};
  uint8_t text[11] = {};
  uint8_t line[8] = {};
  uint8_t mark[4] = {};
  // The values taken from the text style form.
  float textSize = 0;
  int16_t boldWeight = 1;
  float slant = 0;
  float aspect = 1;
};

// Puts the switched-on properties of the groups that are on onto the
// stored dimension's record (text, then lines, then marks), the values
// coming from the dimension settings; the caller writes the record back.
void DimChangeApplyGroups(TEntRec& e, const TDimChange& c, const TDimSettings& s);

struct TChangeData;
// The text style form in its change role for a text style: true when the
// user confirmed it, with the properties to change in the record. The user
// interface installs it; without it the change command's style key answers
// "not available".
using TDimStyleForm = bool (*)(int16_t style, TChangeData& data);
TDimStyleForm& DimChangeStyleForm();
