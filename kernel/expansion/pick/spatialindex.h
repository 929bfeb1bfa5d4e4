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
//   2. A layer's grid is made by one walk of its list. From then on it
//      follows the entity writes the database tells (DwgEntWriteHookAdd:
//      adds, updates, deletes, and the restores of undo and redo), each
//      placed between its stored neighbours, without a walk. It is made
//      again at the next query when a change was not told
//      (DwgUntoldChangeCount moved on), when a told write names a neighbour
//      the grid does not hold or moves an entity to another layer, and when
//      the layer record no longer names the first and last entity the
//      grid's writes left.
//   3. Entities without a sure plan box meet every box: kinds other than
//      lines, circles, arcs and polylines, and entities with attributes.
//   4. A scan the index cannot answer (a chain, a selection set, mark,
//      attribute or area filters, a walk already started) and a list the
//      walk cannot read to its end give false: the caller walks.
//   5. The cells are made again from the grid's own items (no walk) once
//      the items placed since and the removed ones pass a share of the live
//      ones; till then the placed items are tested by their boxes.

#include <cstdint>
#include <vector>

#include "kernel/database/entscan.h"
#include "kernel/database/records.h"

// The entities of the scan whose boxes meet the box min..max (plan), in
// walk order; false when the caller must walk.
bool SpatialIndexQuery(const TEntScan& scan, const TVec3& min, const TVec3& max, std::vector<TLglAddr>& out);
// A box that holds the sure boxes of the scan's entities (min above max
// when there are none; after removals it may be larger than they need); a
// query box that holds it gets every entity. False
// when the caller must walk.
bool SpatialIndexBounds(const TEntScan& scan, TVec3& min, TVec3& max);
// The plan box the index keeps for the entity; false when it has none that
// is sure (the entity then meets every box).
bool SpatialBox(const TEntRec& e, TVec3& min, TVec3& max);
// Off: every query answers false (the callers walk), to compare both ways.
void SpatialIndexEnable(bool on);
// Forgets every grid.
void SpatialIndexClear();
// The walks of layer lists made so far (tests: the grids follow changes).
uint32_t SpatialIndexWalks();
