#pragma once
// The construction shared by the dimensioning commands: the series record
// of baseline and chain series and its steps, the readable text angle, the
// fit of the value text between the extension lines, and the storing of a
// finished dimension as one entity or as its separate lines and texts.

#include <cstdint>

#include "kernel/expansion/dimsettings.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

constexpr int16_t kUndoLabelDim = 3253;

// Plan distance, plan direction from a to b, and the point at a distance
// along an angle (z kept).
float DimDist(const TVec3& a, const TVec3& b);
float DimDir(const TVec3& a, const TVec3& b);
TVec3 DimPolarAt(const TVec3& p, float angle, float d);

#pragma pack(push, 1)
// The state of a running series (kept in the linear dimension command and
// handed to its series sub-commands).
struct TDimSeries {
  uint8_t firstDone, canContinue, lastValid;
  int16_t kind;                // -1 none, 0 baseline, 1 chain
  float lineAngle, extAngle;   // of the last dimension line and its extension lines
  TVec3 p1, p2;                // the measured points of the last dimension
  TVec3 line1, line2;          // the ends of its dimension line (moved out by a baseline step)
  TVec3 linePoint;             // the series' line point
  TVec3 first, last;           // the first and last point of the whole series
  int16_t number;              // the number of the next dimension
  TVec3 pairA, pairB;          // the pair DimSeriesNext gave
};
#pragma pack(pop)

// Back to no series.
void DimSeriesReset(TDimSeries& s);

// The angle brought into 0..2 pi, turned by pi when it lies above pi/2 and
// not above 3 pi/2 + one degree (not brought back into range), so that a
// text along a dimension line reads from below or from the right.
float DimTextAngleNorm(float a);

// Drops, of two neighbouring points closer than minDist (0.001 when that
// is not positive), the later one; gives the new count.
int DimPointListClean(TVec3* points, int count, float minDist);

// The next pair of a point-list series into pairA, pairB (baseline, with a
// non-zero increment: the list's first point and the current one; chain:
// the previous and the current one); false once index has passed last.
bool DimSeriesNext(TDimSeries& s, const TVec3* points, int16_t& index, int16_t last, float increment);

// The overall dimension of a series: its first and last point become the
// measured points, its dimension line moves one increment outward along the
// extension direction, and both extension offsets grow by the larger
// distance of the measured points from the line it moved from.
void DimBaselineStep(TDimSeries& s, TDimSettings& set, TVec3& p1, TVec3& p2);

// A point is taken for the next dimension of a series unless the series is
// an unmoved chain whose dimension line is shorter than the pick size or
// holds the point's foot between its ends (the new dimension would lie over
// the last one).
bool DimOnSeriesLine(const TDimSeries& s, const TVec3& p, bool moved, float pickSize);

// The direction of the dimension line for the settings' direction: 0, pi/2,
// the angle of the points, or the rotation angle.
float DimLineDirection(const TDimSettings& set, const TVec3& p1, const TVec3& p2);
// The distance of the points measured along that direction.
float DimMeasured(const TDimSettings& set, const TVec3& p1, const TVec3& p2);

// The value text of a built dimension entity (its measured length, less the
// minus tolerance with limits) and its width in the dimension font with the
// tolerances; the text angle; whether text and marks fit between the
// extension lines.
struct TDimTextPlan {
  float width, angle;
  bool fits;
};
TDimTextPlan DimPlanText(const TEntRec& e);

// Stores the finished dimension in one undo step labelled 3253: as one
// entity of the current layer with the current pen (line type 1, weight 1),
// or exploded into its lines and texts (asEntity off). Then the series
// takes its points and angles and may be continued; the current layer's
// group is closed unless a point-list series runs. False when the drawing
// refused it (the series is then left as it was). An exploded dimension
// whose text the user edited gets that text (text not null) in place of
// its measured length.
bool DimFinish(TEntRec& e, bool asEntity, TDimSeries& series, bool pointList, PCStr text = nullptr);

// Draws the dimension with the store mode on, so that every line and text
// it is drawn from becomes an entity of the current layer (each noted for
// undo; the caller opens the step); without texts only the lines.
void DimExplodeInto(TEntRec& e, bool texts = true);
