#pragma once
// The part records of a wall dimension's chains in the open drawing.
//
// A wall dimension (entity kind 35) holds two chains of part records, its
// parts chain and its inner chain, each given by its first and last
// addresses in the entity. A part record is the five-chunk record of
// libs/vxformat/walldim.h; chains are ordered by EdgeNear and doubly linked.
// Every routine works on the current drawing's file.

#include "kernel/database/pagestore.h"
#include "libs/vxformat/walldim.h"

struct TWallDimPart : TWallDimPartData {
  TPageFile* file;  // the open file the record lives in
};

constexpr int16_t kDbErrWallDimRead = 69;    // a record of the chain cannot be read
constexpr int16_t kDbErrWallDimAppend = 70;  // a record cannot be appended
constexpr int16_t kDbErrWallDimInsert = 71;  // a record cannot be linked in

// A fresh record of the current drawing: addresses nil, every value 0.
void WallDimPartInit(TWallDimPart& part);
// Reads the record at addr (first: the chain's first address); false when it
// cannot be read.
bool WallDimPartGet(TWallDimPart& part, const TLglAddr& addr, const TLglAddr& first);
// Writes the record back over its own chunks (links as held).
bool WallDimPartUpdate(const TWallDimPart& part);
// Stores the record in new chunks and links it at the end of the chain;
// false (nothing stored) when storage cannot be had.
bool WallDimPartAppend(TWallDimPart& part, TLglAddr& first, TLglAddr& last);
// Inserts the record before the first record whose EdgeNear is greater, or
// at the end; reports database error 69, 70 or 71 and gives false on failure.
bool WallDimPartInsert(TWallDimPart& part, TLglAddr& first, TLglAddr& last);
// Deletes every record of the chain; first and last end nil.
void WallDimChainDelete(TLglAddr& first, TLglAddr& last);
