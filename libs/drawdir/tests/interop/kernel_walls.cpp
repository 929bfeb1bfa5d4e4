// The kernel's wall-system entries for the cross-checks with the library.
#include "libs/drawdir/tests/interop/kernel_walls.h"

#include "kernel/geometry/waco.h"

namespace kernelwalls {

namespace {

// An entry that writes its result into its last argument.
template <class R, class Op, class... Args>
R Out(Op op, const Args&... args) {
  // R cannot be deduced from the arguments, so callers name it, as in Out<TVec3>. The entry must
  // take its result by reference as the last argument.
  R r;
  op(args..., r);
  return r;
}

}  // namespace

// The leading :: is needed: inside this namespace the plain name would find the wrapper itself
// instead of the kernel's entry.
TVec3 Wrld2WaCo(const TWaCo& w, const TVec3& p) { return Out<TVec3>(::Wrld2WaCo, w, p); }
TVec3 WaCo2Wrld(const TWaCo& w, const TVec3& q) { return Out<TVec3>(::WaCo2Wrld, w, q); }
TVec3 GetPoint(const TWaCo& w, float side, float ending, float height) {
  TVec3 q;
  // The result is the second argument here, so Out does not fit.
  WaCoGetPoint(w, q, side, ending, height);
  return q;
}
float GetEnding(const TWaCo& w, const TVec3& q) { return WaCoGetEnding(w, q); }
TVec3 GetHinge(const TWaCo& w, float dx, float dy, float height) {
  TVec3 q;
  WaCoGetHinge(w, q, dx, dy, height);
  return q;
}
// The wall comes by value, so the hinge is set in a private copy and the caller's wall stays
// unchanged.
uint16_t SetHinge(TWaCo w, float x, float y) {
  WaCoSetHinge(w, TVec3{x, y, 0});
  return w.Hinge;
}
float Len2Sek(const TWaCo& w, float len) { return WaCoLen2Sek(w, len); }
float Sek2Len(const TWaCo& w, float chord) { return WaCoSek2Len(w, chord); }
TVec3 Normal(const TWaCo& w, const TVec3& p) { return Out<TVec3>(WaCoNormal, w, p); }
TVec3 Direction(const TWaCo& w, const TVec3& p) { return Out<TVec3>(WaCoDirection, w, p); }
geo::TWaCoBox CutBox(const TWaCo& w, float cosBack, float cosFront) {
  TWaCoBox b;
  WaCoCutBox(w, b, cosBack, cosFront);
  return b;
}
int32_t GetErr() { return WaCoGetErr(); }

}  // namespace kernelwalls
