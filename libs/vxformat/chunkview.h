#pragma once
// Helpers of the record codecs: a chunk seen as one of its packed layouts,
// and points moved to and from their little-endian form.

#include "libs/vxformat/le.h"
#include "libs/vxformat/page.h"
#include "libs/vxformat/vec3.h"

namespace vxcodec {

template <class T>
T& As(TChunk& c) {
  return reinterpret_cast<T&>(c);
}
template <class T>
const T& As(const TChunk& c) {
  return reinterpret_cast<const T&>(c);
}

inline void PutV(LeVec3& d, const TVec3& v) {
  d.x.set(v.x);
  d.y.set(v.y);
  d.z.set(v.z);
}
inline TVec3 GetV(const LeVec3& s) { return TVec3{s.x.get(), s.y.get(), s.z.get()}; }

}  // namespace vxcodec
