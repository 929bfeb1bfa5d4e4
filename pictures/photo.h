#pragma once
// Photo rectification data of a picture slot: the camera standpoint, up to
// ten control points tying a point of the placed picture to a world point,
// the picture plane and a planar projective transform; the normalisation
// used before solving and the mapping of a picture point to a world point.
// The solving itself is not part of this system: its two entries answer
// with the error text "GMset".

#include <cstdint>
#include <string>

#include "pictures/picslots.h"

void SetPhotoStandpoint(PictureSlots& t, int n, const TVec3& p);
// False (nothing added) for a slot outside 1..4 or one with 10 points.
bool AddControlPoint(PictureSlots& t, int n, int32_t value1, int32_t value2, const TVec3& world,
                     const TVec3& picture);
// The last control point of a used, named slot removed; false when there is none.
bool RemoveLastControlPoint(PictureSlots& t, int n);
void ClearPhotoData(PictureSlots& t, int n);
// Another slot than `skip` has a control point at exactly this world point.
bool WorldPointUsedElsewhere(const PictureSlots& t, const TVec3& world, int skip);
// Twice the largest coordinate of the standpoints and control points of
// the slots that have both (at least 0.5); kept as the normalisation scale.
float PhotoNormScale(const PictureSlots& t);
float& PhotoScale();

enum : int16_t { kPhotoNoStandpoint = 1, kPhotoTooFewPoints = 2, kPhotoNoSolver = 3 };
// 1 without a standpoint, 2 with fewer than 4 control points, otherwise 3
// with *error "GMset" (no solver in this system); the slot is not changed.
int16_t SolvePictureTransform(const PictureSlots& t, int n, std::string* error = nullptr);
int16_t IntersectPictureRays(const PictureSlots& t, int count, const int* slots, const float* points,
                             std::string* error = nullptr);

// The world point of a picture point through the slot's transform and plane,
// moved along the line to the standpoint onto the description-file plane and
// rounded (1 whole millimetres, 2 whole centimetres, other values not);
// false (and the origin) when the slot's solve axis is not 1, 2 or 3.
bool PicturePointToWorld(const PictureSlots& t, int n, float x, float y, int16_t rounding, TVec3& world);
