#pragma once
// Numbered labels of entities and their measure tags.
//
// Label n is a text attribute (value kind 8) named message 4681 followed by
// the decimal n, shown next to its entity; bit 0 of its state keeps it from
// being refreshed. Room polylines keep their measured length in label 2 and
// their area in label 3, as "{dis:" and "{area:" tags (measuretags.h).
// Label groups: 1 (label 1), 2 (labels 2 and 3) and 3 (label 4) take their
// text values from the drawing's room settings blocks 10, 11 and 18.
//
// Placement: a label follows the straight segment of a polyline nearest to
// it, turned so that it never stands upside down.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

// ---- Numbered labels -----------------------------------------------------------------

// Label n of the entity's attribute chain.
bool AtrFindNumbered(const TEntRec& ent, int16_t n, TAtrRec& atr);
// Its text (stored OEM, as stored); empty when absent.
void AtrNumberedText(const TEntRec& ent, int16_t n, PStr text, int cap = 255);
// Its angle, or 0.
void AtrNumberedAngle(const TEntRec& ent, int16_t n, float& value);

// The text values of label n: the label's own when it exists, else those of
// its group's settings, else the drawing's plain text values. factor is the
// group's size factor (1 without settings).
struct TLabelParams {
  float size = 0, angle = 0, factor = 1, aspect = 1, slant = 0;
  ShortStr<8> font;
};
void LabelParams(const TEntRec& ent, int16_t n, TLabelParams& p);

// Fills atr as label n: value kind 8, the name, the text in the OEM code
// page (cut at 80), the font (cut at 8), visible and the given values.
void AtrNumberedBuild(TAtrRec& atr, int16_t n, PCStr text, float angle, int16_t colour,
                      const TVec3& position, PCStr font, float aspect, float slant, float size);
// Reads the entity, deletes label n and writes the entity back; false when
// the entity or the label is missing.
bool AtrNumberedDelete(const TLglAddr& entAddr, int16_t n);
// Replaces label n by a new one in the entity's colour with the given state
// byte; nothing is added when the entity cannot be read.
void LabelReplace(const TLglAddr& entAddr, int16_t n, PCStr text, uint8_t flag,
                  const TVec3& position, PCStr font, float angle, float aspect, float slant,
                  float size);
// Refreshes labels 2 and 3 of a room from its length and area (system
// values 7 and 6): each label that exists and is not held is expanded again
// and replaced at its place. Only on a usable layer (or none); ent is read
// again afterwards.
void RoomLabelsRefresh(TEntRec& ent, float length, float area);

// The plan width of a text in the drawing's plain text style at the given size.
float TextBoxWidth(PCStr text, float size);

// A polyline's label text expanded with its area (inner polylines taken
// off) or length (inner polylines added); empty when the measure fails.
void PlineAreaLabel(const TEntRec& polyline, PCStr text, PStr out, int cap = 255);
void PlineLengthLabel(const TEntRec& polyline, PCStr text, PStr out, int cap = 255);

// ---- Info texts ------------------------------------------------------------------------

// Message 2795, the length, 6153 and the absolute area on the info panel.
void InfoLengthArea(float length, float area);
// Message 6028, the volume, 6029 and the area.
void InfoVolumeArea(float area, float volume);

// ---- Placement --------------------------------------------------------------------------

// Turns the four corners in place about the first corner's plan position by
// angleTo - angleFrom; m receives that turn.
void RotateCorners4(TVec3 corners[4], TMat4& m, float angleTo, float angleFrom);
void RotateCorners4By(TVec3 corners[4], TMat4& m, float angle);
// The angle in 0..2 pi; strictly between pi/2 and 3 pi/2 it becomes the
// direction from p2 to p1, so a text never stands upside down.
void AngleUpright(float& angle, const TVec3& p1, const TVec3& p2);
// The upright direction of the polyline's segment nearest to the point
// (the first on ties) when it is straight, the corners turned to it from
// angleFrom; 0 (corners unchanged) for an arc or no segment.
float LabelAlignToSegment(const TEntRec& polyline, const TVec3& point, TVec3 corners[4],
                          float angleFrom);
