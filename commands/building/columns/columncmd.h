#pragma once
// The column command (1139): round and rectangular columns, closed
// polylines of type 3 with a cover, between the base and the top height.

#include <cstdint>

#include "kernel/database/records.h"

// The column settings (settings block 14, 26 bytes).
struct TColumnSettings {
  int16_t shape = 1;  // 1 round, 2 rectangular
  uint8_t rotateByPoints = 0;
  float diameter = 0, width = 0, depth = 0;
  float angle = 0;  // radians
  float height = 0;
  uint8_t centred = 1;  // the clicked point is the centre
};
constexpr int kColumnBlockSize = 26;
void ColumnSettingsDecode(const uint8_t* b, TColumnSettings& s);
void ColumnSettingsEncode(const TColumnSettings& s, uint8_t* b);

// A round column of radius r at the point (its centre in centre mode, else
// its leftmost point), turned by the angle about the centre or that point;
// a rectangular one of width along x and depth along y (centred, or its
// first corner at the point). Added to the current layer between base and
// top, with a CADID, and drawn, as one undo step of its own (3179); false
// when it cannot be added.
bool ColumnCircle(const TVec3& at, bool centred, float angle, float r, float base, float top, TEntRec& out);
bool ColumnRect(const TVec3& at, bool centred, float angle, float depth, float width, float base, float top,
                TEntRec& out);

// The corners of a column outline about its centre: a round one (shape 1,
// a the diameter) two half arcs from (cx + a/2, cy) to (cx - a/2, cy) and
// back, a rectangular one (shape 2, a the width, b the depth) four straight
// sides from the lower-left corner counter-clockwise. The count of corners.
int ColumnOutlinePoints(const TVec3& centre, int16_t shape, float a, float b, TVec3 (&pts)[4], bool (&arcs)[4]);
// The middle of a column's outline: of its round outline's diameter (two
// corners) or of its rectangle's diagonal (the first and third corner).
bool ColumnCentre(const TEntRec& column, TVec3& centre);
// The column's outline made anew about its centre for the shape; the column
// record is written back. Not drawn, not noted for undo.
bool ColumnOutline(TEntRec& column, int16_t shape, float a, float b);

// Registers command 1139 with the dispatcher.
void RegisterColumnCommand();
