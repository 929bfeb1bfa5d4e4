// Wall coordinate systems: the kernel's entries over the geometry core, with
// the kernel's unit (its error code and rules).
#include "kernel/geometry/waco.h"

#include <cmath>

namespace {

// The kernel's rules: its general tolerance 1e-6; only an arc of radius 0 has
// none in conversions and chords; a vector shorter than 1e-6 (the double
// just below it, compared inclusively) is not normalised; a wall without
// length has the ending 0; the nearest turn rounds halves to even; end cuts
// come from the floored sine.
geo::TWallUnit g_unit{{1e-6, 0.0, 0x1.0c6f7a0b5ed8cp-20, 0.0f, true, true}, 0};

inline geo::TWallUnit& Unit() { return g_unit; }

}  // namespace

// ---- Unit state ----------------------------------------------------------------------

float WaCoEpsilon() { return geo::kWaCoEps; }
void WaCoClearErr() { Unit().err = 0; }
int16_t WaCoGetErr() {
  int16_t e = int16_t(Unit().err);
  Unit().err = 0;
  return e;
}
void WaCoSetErr(int16_t code) { Unit().err = code; }

// ---- Conversions and points --------------------------------------------------------------

void WaCoInit(TWaCo& W) {
  W = TWaCo{};
  WaCoInitDefault(W);
}
void Wrld2WaCo(const TWaCo& W, const TVec3& P, TVec3& Q) { geo::Wrld2WaCo(Unit(), W, P, Q); }
void WaCo2Wrld(const TWaCo& W, const TVec3& Q, TVec3& P) { geo::WaCo2Wrld(Unit(), W, Q, P); }
float WaCoGetEnding(const TWaCo& W, const TVec3& P) { return geo::WaCoGetEnding(Unit(), W, P); }
void WaCoSetHinge(TWaCo& W, const TVec3& P) { geo::WaCoSetHinge(W, P.x, P.y); }

// ---- Measures ------------------------------------------------------------------------------------

float WaCoLen2Sek(const TWaCo& W, float L) { return geo::WaCoLen2Sek(Unit(), W, L); }
float WaCoSek2Len(const TWaCo& W, float S) { return geo::WaCoSek2Len(Unit(), W, S); }

// ---- Intersections -----------------------------------------------------------------------------

void WaCoIntrsPoint(const TWaCo& A, const TWaCo& B, TVec3& P, float Side) {
  geo::WaCoIntrsPoint(Unit(), A, B, P, Side);
}
float WaCoIntrSign(const TWaCo& A, const TWaCo& B, const TVec3& P) {
  return geo::WaCoIntrSign(Unit(), A, B, P);
}
void WaCoNormal(const TWaCo& W, const TVec3& P, TVec3& V) { geo::WaCoNormal(Unit(), W, P, V); }
void WaCoDirection(const TWaCo& W, const TVec3& P, TVec3& V) { geo::WaCoDirection(Unit(), W, P, V); }

// ---- Boxes --------------------------------------------------------------------------------------

void WaCoCutBox(const TWaCo& W, TWaCoBox& Box, float CosBack, float CosFront) {
  geo::WaCoCutBox(Unit(), W, Box, CosBack, CosFront);
}

// ---- Building and changing --------------------------------------------------------------------

void WaCoSetLength(TWaCo& W, float L) { W.Front = W.Back + std::fabs(L); }
void WaCoSetDirection(TWaCo& W, const TVec3& V) { geo::WaCoSetDirection(Unit(), W, V); }
void WaCoGetArc(const TWaCo& W, TVec3& C, float& Radius, float& StartAngle, float& EndAngle,
                bool& Ccw) {
  geo::WaCoGetArc(Unit(), W, C, Radius, StartAngle, EndAngle, Ccw);
}
void WaCoSetLine(TWaCo& W, const TVec3& P1, const TVec3& P2) { geo::WaCoSetLine(Unit(), W, P1, P2); }
void WaCoGetLine(const TWaCo& W, TVec3& P1, TVec3& P2) { geo::WaCoGetLine(Unit(), W, P1, P2); }
void WaCoSetBase(TWaCo& W, float v) { W.Base = v; }
void WaCoSetHite(TWaCo& W, float v) { W.Hite = v; }
void WaCoSetBack(TWaCo& W, float v) { W.Back = v; }
void WaCoSetFront(TWaCo& W, float v) { W.Front = v; }
void WaCoSetWidth(TWaCo& W, float v) { W.Width = v; }
void WaCoMoveSidewards(const TWaCo& W, TWaCo& W2, float D) { geo::WaCoMoveSidewards(Unit(), W, W2, D); }
