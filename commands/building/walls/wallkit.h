#pragma once
// What the wall commands share: their keys, the end points of a wall's
// axis, the joins at a free end with the colour rule of new junctions, the
// wall width from the walls' database link, and the arc previews of the
// drag display.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/database/records.h"

namespace wallkit {

constexpr int16_t kF1 = 315, kF2 = 316, kF3 = 317, kF4 = 318, kF5 = 319, kF6 = 320, kF7 = 321, kF8 = 322,
                  kF9 = 323, kF10 = 324, kS1 = 340, kS2 = 341, kS3 = 342, kS4 = 343, kS5 = 344, kS6 = 345,
                  kS7 = 346, kS8 = 347, kS9 = 348, kExit = 349;

// The world point of the axis at the back (-1) or front (+1) end, at Base.
void WallEndPoint(const TWaCo& w, int16_t end, TVec3& p);

// A new wall along the coordinate system w, its axis moved sideways by the
// wall width times the axis factor: stored on the current layer with the
// current pen, given a CADID and (automatic links on) the numbered, current
// and default database links, and noted for undo. False, with the add
// failure reported, when the layer refuses it.
bool WallAddNew(const TWaCo& w, TEntRec& e);
// A fresh wall coordinate system with the drawing's wall width, base and top.
TWaCo WallFreshWaCo();
// The wall coordinate system of a straight wall from a to b with the
// drawing's wall width, base and top height.
TWaCo WallStraightWaCo(const TVec3& a, const TVec3& b);

// The drawing's base and top height shown on the switch bar.
void ShowWorkspace();

// The text of message n without its trailing blanks.
std::string MsgText(int16_t n);
// The text of message n with %1, %2, ... (up to %9) replaced by the values in turn.
std::string MsgWith(int16_t n, std::initializer_list<std::string> values);

// Walls from base to hite have a height (a wall without one can be joined
// to none and shows nothing in 3D).
bool WallHeightUsable(float base, float hite);
// On the info line: the zone's walls get no height from its base and top,
// which are shown with where they are set.
void ReportZoneWithoutHeight(std::string_view zone, float base, float hite);
// On the info line: the two walls share no height (the new wall's base and
// top shown), with where the heights are set.
void ReportNoSharedHeight(const TWaCo& a, const TWaCo& b);
// True when the two walls share a height range.
bool WallsShareHeight(const TWaCo& a, const TWaCo& b);

// The junctions the walls carry before a join.
using TJuncSnapshot = std::vector<uint32_t>;
TJuncSnapshot JuncSnapshot(const TEntRec& a, const TEntRec& b);
// Junctions of the join kinds 3 to 6 that the join added take colour 9
// unless the junction-colour switch gives them their wall's.
void JuncColourNew(const TJuncSnapshot& before, const TEntRec& a, const TEntRec& b);

// Joins the end of the wall with a wall found there (the walls of its layer
// noted for undo first); the wall is written back when joined.
bool JoinFreeEnd(TEntRec& wall, int16_t end);

// The wall dimensions of the wall are brought up to date when the open
// undo step ends.
void WallDimsFollow(const TEntRec& wall);

// With the database-link mode on: when the record of the walls' link
// (message 2396) marks its size as fixed, its thickness becomes the wall width.
void WallWidthFromDbLink();

// Arc previews: through the start, the end and the cursor; around a centre
// from the start towards the cursor; on from the start in the direction
// whose normal has the reference angle.
void DragArc3PInit(const TVec3& start, const TVec3& end);
void DragArcCentreInit(const TVec3& centre, const TVec3& start, bool ccw);
void DragTangentArcInit(const TVec3& start, float refAngle);
void RegisterWallPreviews();

}  // namespace wallkit
