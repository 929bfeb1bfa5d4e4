#pragma once
// What each entity kind holds beyond its stored fields, once per kind for
// the drawing database and the layers above it: the linked lists it owns
// (freed with it, copied with it, kept in its storage image), where its
// base and top heights lie, the defaults of a fresh record and its plan
// outline (entgeom.h).

#include <cstdint>

#include "kernel/database/records.h"

// The linked lists an entity may own.
enum class TEntList : uint8_t {
  Holes,        // kinds 14, 23: hole records (kind 28)
  Vertices,     // kind 25: the vertex list
  InnerLoops,   // kind 25: inner polylines with their vertices and attributes
  Profile,      // kind 26: the profile vertex list
  WallParts,    // kind 32: openings and junctions
  WallDimParts, // kind 35: the parts chain
  WallDimInner, // kind 35: the inner chain
  Attributes,   // every kind: the attribute list
};

// How the records of an owned list are stored.
enum class TListRecords : uint8_t {
  Entities,   // entity records, each with what it owns
  Vertices,   // one-chunk vertex records
  DimParts,   // five-chunk wall-dimension part records
};

struct TOwnedList {
  TEntList list;
  TListRecords records;
  uint16_t first, last;  // byte offsets in TEntData of the list's first and last address
};

// The lists a kind owns (attributes aside): up to two, count in *n.
const TOwnedList* EntOwnedLists(int16_t kind, int& n);
TLglAddr& EntListFirst(TEntRec& e, const TOwnedList& l);
TLglAddr& EntListLast(TEntRec& e, const TOwnedList& l);
const TLglAddr& EntListFirst(const TEntRec& e, const TOwnedList& l);

// The kind part of a fresh record (EntInit has set the header and zeroed the
// rest): owned lists nil, heights base and hite, then the kind's own
// defaults (full turns, unit matrices, default wall systems, ...).
void EntInitKindPart(TEntRec& e, float base, float hite);

// The kind's plan outline procedure (entgeom.h); null for kinds without one.
struct TEntOutline;
using TEntOutlineProc = void (*)(const TEntRec& e, TEntOutline& o);
TEntOutlineProc EntOutlineOf(int16_t kind);

// A key coordinate of the kind, checked for plausibility when a record is
// read: its field and the coordinate's number for the report (0 x, 1 y, 2 z,
// 3 base, 4 top; a radius counts as x).
struct TKeyField {
  uint16_t at;  // byte offset of the float in TEntData
  int16_t coord;
};
const TKeyField* EntKeyFields(int16_t kind, int& n);
float& EntKeyValue(TEntRec& e, const TKeyField& k);

// The record's base and top height fields; null for kinds without them.
float* EntBaseField(TEntRec& e);
float* EntHiteField(TEntRec& e);
