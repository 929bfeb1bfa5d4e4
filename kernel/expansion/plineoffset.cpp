// A polyline offset by a fixed distance as a new polyline of the drawing.
#include "kernel/expansion/plineoffset.h"

#include <cmath>
#include <vector>

#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plineoffset.h"
#include "kernel/geometry/polyvert.h"

// Reads the source's whole vertex chain into memory and offsets it there, so a bad chain or a
// failed offset returns before anything is added to the drawing. Only then is the new entity added
// and its vertices chained to it.
bool PlineOffset(const TEntRec& src, TEntRec& dst, float distance) {
  if (src.kind != VXEntPln || !Dwg()) return false;
  const float tol = std::sqrt(ViewScaleSquared());
  if (std::fabs(distance) < tol) return EntCopy(src, dst, 1);
  std::vector<TOffsetVertex> outline, out;
  TPolyvertRec v;
  int guard = 0;
  for (TLglAddr a = src.pln.firstVert; !IsNil(a); a = v.next) {
    // The count also ends a chain that loops back on itself; one vertex over the limit fails the
    // whole offset.
    if (++guard > kPlineOffsetMaxSegments || !PolyvertGet(v, a, src.pln.firstVert)) return false;
    outline.push_back(TOffsetVertex{v.point, PolyvertIsArc(v) ? v.bulge : 0.0f});
  }
  if (!OffsetOutline(outline, distance, tol, out)) return false;
  TLineAttr pen;
  EntGetProps(src, pen);
  EntInit(dst, VXEntPln);
  dst.pln.pclos = 1;
  dst.pln.base = src.pln.base;
  dst.pln.hite = src.pln.hite;
  if (!EntAdd(dst, pen, DwgCurLayer())) return false;
  for (const TOffsetVertex& o : out) {
    TPolyvertRec n;
    PolyvertInit(n);
    n.point = o.point;
    if (o.bulge != 0) n.kind = kVertArc, n.bulge = o.bulge;
    if (!PolyvertAdd(n, dst.pln.firstVert, dst.pln.lastVert)) {
      // A cut-short outline is no offset: nothing stays behind.
      PolyvertDeleteAll(CurDwgFile(), dst.pln.firstVert, dst.pln.lastVert);
      EntDelete(dst);
      return false;
    }
  }
  // EntAdd ran before there were vertices, so the record is written again with the chain ends the
  // loop left in dst.
  return EntUpdate(dst);
}
