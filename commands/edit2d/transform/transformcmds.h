#pragma once
// The transform commands: rotate (516), enlarge (517), mirror (518), move
// and copy onto a layer (576, 577), copy by vector (501), the rectangular
// and the polar array (513, 514) and stretch (563). Each takes selection
// after selection and changes the drawing in one undo step per selection.

#include <cstdint>

#include "kernel/database/records.h"

int16_t CmdRotate(uint8_t mode, void* state, void* arg);       // 516
int16_t CmdEnlarge(uint8_t mode, void* state, void* arg);      // 517
int16_t CmdMirror(uint8_t mode, void* state, void* arg);       // 518
int16_t CmdLayerMove(uint8_t mode, void* state, void* arg);    // 576
int16_t CmdLayerCopy(uint8_t mode, void* state, void* arg);    // 577
int16_t CmdCopyVector(uint8_t mode, void* state, void* arg);   // 501
int16_t CmdArrayRect(uint8_t mode, void* state, void* arg);    // 513
int16_t CmdArrayPolar(uint8_t mode, void* state, void* arg);   // 514
int16_t CmdStretch(uint8_t mode, void* state, void* arg);      // 563
// A polygon or slab (read again from the drawing) with fewer than 3
// vertices, no normal, or a vertex off its mean plane by more than the view
// tolerance.
bool PolygonNotPlanar(const TEntRec& e);

// Stretches the plan rectangle c1-c2 (corners in any order) by the plan
// displacement d, as one window of the stretch command (one undo step);
// gives the entities changed and the polygons and slabs left non-planar.
void StretchRect(const TVec3& c1, const TVec3& c2, const TVec3& d, int32_t& changed, int32_t& nonPlanar);

// The reflection of one entity (and its shown attributes) across the axis
// p1-p2; readable turns texts upright. False when a wall opening could not
// be moved.
struct TMirrorAxis {
  TVec3 p1, p2;
  float angle, length;
  TMat4 m;
};
void MirrorAxisSet(TMirrorAxis& a, const TVec3& p1, const TVec3& p2);
TVec3 MirrorPoint2D(const TMirrorAxis& a, const TVec3& p);
bool MirrorEnt(TEntRec& e, const TMirrorAxis& a, bool readable, bool copy);
