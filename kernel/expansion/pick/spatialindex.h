#pragma once
// The entities of the layers a plain layer scan walks, by where they lie in
// the plan: a uniform grid of each layer's entity boxes, so that a search
// near the cursor (the snap) reads the entities near it instead of walking
// every list.
//
// Invariants:
//   1. An answer is what the plain walk gives when it keeps the entities
//      whose plan boxes (SpatialBox) meet the query box: the same entities
//      in the same order (layer walk order, then list order).
//   2. A layer's grid is made by one walk of its list and used while the
//      drawing's change count (DwgChangeCount) has not moved on and the
//      layer record still names the same first and last entity; otherwise
//      it is made again at the next query.
//   3. Entities without a sure plan box meet every box: kinds other than
//      lines, circles, arcs and polylines, and entities with attributes.
//   4. A scan the index cannot answer (a chain, a selection set, mark,
//      attribute or area filters, a walk already started) and a list the
//      walk cannot read to its end give false: the caller walks.

#include <vector>

#include "kernel/database/entscan.h"
#include "kernel/database/records.h"

// The entities of the scan whose boxes meet the box min..max (plan), in
// walk order; false when the caller must walk.
bool SpatialIndexQuery(const TEntScan& scan, const TVec3& min, const TVec3& max, std::vector<TLglAddr>& out);
// The bounds of the sure boxes of the scan's entities (min above max when
// there are none); a query box that holds them gets every entity. False
// when the caller must walk.
bool SpatialIndexBounds(const TEntScan& scan, TVec3& min, TVec3& max);
// The plan box the index keeps for the entity; false when it has none that
// is sure (the entity then meets every box).
bool SpatialBox(const TEntRec& e, TVec3& min, TVec3& max);
// Off: every query answers false (the callers walk), to compare both ways.
void SpatialIndexEnable(bool on);
// Forgets every grid.
void SpatialIndexClear();
