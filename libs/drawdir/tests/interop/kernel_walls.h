#pragma once
// The kernel's wall-system entries seen through the core's box type, so that
// a test can hold them beside the library's header (both name a TWaCoBox).
#include <cstdint>

#include "libs/geomcore/wallsys.h"

namespace kernelwalls {

TVec3 Wrld2WaCo(const TWaCo& w, const TVec3& p);
TVec3 WaCo2Wrld(const TWaCo& w, const TVec3& q);
TVec3 GetPoint(const TWaCo& w, float side, float ending, float height);
float GetEnding(const TWaCo& w, const TVec3& q);
TVec3 GetHinge(const TWaCo& w, float dx, float dy, float height);
uint16_t SetHinge(TWaCo w, float x, float y);
float Len2Sek(const TWaCo& w, float len);
float Sek2Len(const TWaCo& w, float chord);
TVec3 Normal(const TWaCo& w, const TVec3& p);
TVec3 Direction(const TWaCo& w, const TVec3& p);
geo::TWaCoBox CutBox(const TWaCo& w, float cosBack, float cosFront);
int32_t GetErr();

}  // namespace kernelwalls
