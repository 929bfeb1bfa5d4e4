#pragma once
// Point arrays for the polygon kernel and the clipping of the polygons and
// slabs of a selection set by a closed polyline in plan. Every kept piece
// becomes a new polygon (or slab) on a target layer, its corners at the
// heights of its source's plane; the sources are not changed.
//
// The polyline's attribute "@ClipInside" chooses the method: present, both
// outlines go to the polygon kernel (value 1 cuts the outline out of each
// polygon as a hole or keeps what lies outside it, value 0 keeps what lies
// inside, negative values refuse, others do nothing); absent, the outlines'
// crossings are tagged and the loops inside the polyline traced.
//
// Pieces keep at most 36 corners; a result loop with more corners is cut
// into consecutive pieces of at most 36 corners each, so no part of it is
// lost.

#include <cstdint>

#include "kernel/database/records.h"

constexpr int kPolyArrMax = 1000;

// A plan outline of at most 1000 points (points added by x and y get z 0).
class TPpolyarr {
 public:
  TPpolyarr() { Clear(); }
  virtual ~TPpolyarr() = default;
  void Clear() { len = 0; }
  // False, with nothing added, when the array is full.
  bool AddPoint(const TVec3& p);
  bool AddXY(float x, float y) { return AddPoint(TVec3{x, y, 0}); }
  void SetFromPoints(const TVec3* points, int count);
  // The points of the current drawing's vertex list from first on.
  void SetFromVertexList(const TLglAddr& first);
  const float* Data() const { return &pts[0].x; }

  int32_t len = 0;
  TVec3 pts[kPolyArrMax];
};

// The clipping outline of the kernel method.
class TSubCurve : public TPpolyarr {
 public:
  TSubCurve() = default;
  ~TSubCurve() override = default;
};

// True when at least one polygon or slab gave a result.
bool PlineClipPolygons(const TEntRec& pline, int16_t set, const TLglAddr& layer);
