#pragma once
// The surface of revolution (command 1072): a profile in plan (drawn, or
// an existing polyline taken over) stood up on an axis of two points and
// stored as entity kind 26 with the angle range and division counts of the
// view settings.

#include <cstdint>

#include "kernel/database/records.h"

// The settings in the view settings record: the angle range (radians), the
// divisions per turn and per arc circle, the profile kind (1 closed) and
// the height mode (1 the base height, otherwise the top height).
struct TRevolutionSettings {
  float angle1 = 0, angle2 = 0;
  int16_t turnDivisions = 0, arcDivisions = 0, profileKind = 0, heightMode = 0;
};
void RevolutionSettings(TRevolutionSettings& r);
// Stores the angle range normalised (equal angles: the full turn 0..2 pi).
void RevolutionSetAngles(float a1, float a2);
// The placement of the surface on the axis p1-p2 at height z0:
// Rx(-pi/2) x Rz(-g) x T(p1.x, p1.y, z0), g = pi/2 - the axis direction;
// and the map of a plan profile vertex into the profile's plane.
void RevolutionPlacement(const TVec3& p1, const TVec3& p2, float z0, TMat4& e, TMat4& toProfile);
// The surface from the profile's vertex list and the axis, on the current
// layer with the current pen (drawn, noted for undo). False, the profile's
// vertices deleted and prompt 5725 shown, for equal angles or division
// counts of 3 or less; false when the drawing refuses it.
bool RevolutionMake(const TVec3& p1, const TVec3& p2, TLglAddr& first, TLglAddr& last, TEntRec& out);

void RegisterRevolutionCommand();
