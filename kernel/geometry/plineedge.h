#pragma once
// Polyline edge move: one edge of a polyline entity moves parallel to itself
// by a distance, and its neighbouring edges keep their lines and follow (the
// moved edge's end points become the intersections of its new line with the
// lines of the edges before and after it).
//
// The vertex list is a ring (the last vertex's segment is the closing edge,
// movable in open polylines too). Every edge counts as the straight line
// through its end points; bulges are kept, and only x and y change. A
// positive distance moves the edge out of the outline, a negative one into
// it, whatever the outline's orientation.

#include "kernel/database/records.h"
#include "kernel/geometry/polyvert.h"

struct TPlineEdgeMove {
  TEntRec ent;
  float dist = 0;
  TPolyvertRec V;  // the vertex whose segment is the edge
  TPolyvertRec P;  // its predecessor
  TPolyvertRec N;  // its successor
};

// Moves the edge that starts at the vertex by d. True when d is 0 (nothing
// read further, drawn or written) or the edge moved; false, with nothing
// changed or drawn, when the entity or a vertex cannot be read, the edge or
// the edge before it is too short, a neighbouring edge is parallel to it, or
// a new corner cannot be found.
bool PlineMoveEdge(const TEntRec& ent, const TLglAddr& vertex, float d);
// P and N read, and the edge may be moved.
bool PlineEdgeMovable(TPlineEdgeMove& s);
// Moves the edge: both new corners are found before anything is written;
// false, with nothing written, when either is missing.
bool PlineEdgeShift(const TPlineEdgeMove& s);

// V's successor, or the first vertex when V is the last.
bool PolyvertGetNextOrFirst(TPolyvertRec& out, const TPolyvertRec& V, const TLglAddr& first);
// V's predecessor, or the last vertex when V is the first.
bool PolyvertGetPrevOrLast(TPolyvertRec& out, const TPolyvertRec& V, const TLglAddr& first,
                           const TLglAddr& last);
