#pragma once
// Fitting a placed picture by a reference rectangle: two corners marked on
// the picture (a1, a2) and two where they belong in the drawing (b1, b2).
// The picture's corners take the similarity (turn, uniform scale, shift)
// that carries the first rectangle's diagonal onto the second's.

#include "pictures/picslots.h"

// Both corners ordered: the first (smaller x, smaller y, 0), the second
// (larger x, larger y, 0).
void NormaliseCorners(TVec3& a, TVec3& b);
// The similarity's coefficients: (x, y) goes to (t x + u y + v, t y - u x + w);
// false (nothing set) when the reference rectangle has no size.
bool ReferenceTransform(TVec3 a1, TVec3 a2, TVec3 b1, TVec3 b2, double& t, double& u, double& v, double& w);
// Moves slot n's corners by the transform and stores the slot (*stored:
// whether the drawing took it); false when the slot is not used or the
// reference rectangle has no size.
bool FitPictureToReference(PictureSlots& slots, int n, const TVec3& a1, const TVec3& a2, const TVec3& b1,
                           const TVec3& b2, bool* stored = nullptr);
