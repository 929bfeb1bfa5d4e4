#pragma once
// Extents of layers and of the drawing, and the normal form of plan polygons.

#include <cstdint>

#include "kernel/database/entscan.h"
#include "kernel/expansion/entstore.h"

// Running minimum and maximum: each coordinate lowered (raised) to the point's.
void VecMin(const TVec3& p, TVec3& min);
void VecMax(const TVec3& p, TVec3& max);

// The entities an extents walk visits: calls each entity until the procedure
// returns non-zero. The drawing database's entity scan implements it.
class IEntScan {
 public:
  virtual ~IEntScan() = default;
  virtual void ForEach(int (*proc)(const TEntRec& e, void* data), void* data) = 0;
};

// An entity chain of the installed store from its first entity along the next links.
class TChainScan : public IEntScan {
 public:
  explicit TChainScan(const TLglAddr& first) : first_(first) {}
  void ForEach(int (*proc)(const TEntRec& e, void* data), void* data) override;

 private:
  TLglAddr first_;
};

// A drawing database scan (TEntScan) as an extents walk; the walk works on
// the adapter's own copy of the scan record.
class TEntScanWalk : public IEntScan {
 public:
  explicit TEntScanWalk(const TEntScan& scan) : scan_(scan) {}
  void ForEach(int (*proc)(const TEntRec& e, void* data), void* data) override;

 private:
  TEntScan scan_;
};

// Merges the entity's box into min..max; with first set the box becomes the
// entity's. An entity without a box leaves min..max as they are.
void EntExtentsMerge(const TEntRec& e, TVec3& min, TVec3& max, uint8_t first);

struct TExtentsAcc {
  uint8_t first;
  TVec3 min, max;
};
// The accumulating procedure of LyrExtents: the entity's box joins the accumulator.
int ExtentsAccumulate(const TEntRec& e, void* acc);

// The box of every entity the scan yields; (0, 0, 0) twice when it yields none.
void LyrExtents(IEntScan& scan, TVec3& min, TVec3& max);
void LyrExtents(const TEntScan& scan, TVec3& min, TVec3& max);
// Recomputes and stores the box of every layer of the current drawing.
void LyrAllUpdateExtents();
// The box of the visible, non-empty layers (and of the shown pictures) and its centre.
void DwgExtents(TVec3& min, TVec3& max, TVec3& centre, uint8_t recompute);
// The box grown on every side by a small share of its larger plan side (its
// heights by at least that, or a share of its height): a zoom that fits it
// (zoom all), in the plan or projected into a 3D view, keeps the outermost
// entities inside the window, off its edge pixels. An empty box stays empty.
void ExtentsWithMargin(TVec3& min, TVec3& max);

// ---- Plan polygons of at most 36 points (x and y only) --------------------------------
// +1, -1 or 0 (all turns degenerate); convex unless both turn senses occur.
void PolyOrientation(const TVec3* pts, int16_t n, uint8_t& convex, int16_t& orientation);
void PolyReverse(TVec3* pts, int16_t n);
// Both corners start as the first point (its z stays in both).
void PolyBounds2D(const TVec3* pts, int16_t n, TVec3& min, TVec3& max);
// Positive orientation, starting at the lowest vertex (least y, then least x); the 2D box.
void PolyNormalize(TVec3* pts, int16_t n, TVec3& min, TVec3& max);
