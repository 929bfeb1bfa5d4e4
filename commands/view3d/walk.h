#pragma once
// The walk-through (command 1065): the viewer moves through the model in
// the perspective view. An eye point and a target point, kept in the view
// settings, define the view; function keys walk, turn, rise and sink, step
// sideways and look up and down, each move rebuilding the view at once.

#include <cstdint>

#include "kernel/database/records.h"

// The view matrix from target a, eye b and the constant tilt t (row
// vectors): T(-a) x Rz(pi/2 - azimuth) x Rx(elevation + t) x T(0, 0, -|a - b|).
void WalkViewMatrix(const TVec3& a, const TVec3& b, float tilt, TMat4& m);
// The moves (the eye b and the target a change together); false when the
// two are at one place in plan.
bool WalkForward(TVec3& a, TVec3& b, float step);
void WalkTurn(TVec3& a, const TVec3& b, float angle);
bool WalkLift(TVec3& a, TVec3& b, float height);
bool WalkSide(TVec3& a, TVec3& b, float step, bool right);
void WalkLook(TVec3& a, const TVec3& b, float angle);

void RegisterWalkCommand();
