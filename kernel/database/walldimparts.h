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

constexpr int16_t kDbErrWallDimLast = 66;     // the old last part cannot be read on append
constexpr int16_t kDbErrWallDimFirst = 67;    // the old first part cannot be read on insert in front
constexpr int16_t kDbErrWallDimAfter = 68;    // the part to insert after cannot be read
constexpr int16_t kDbErrWallDimRead = 69;     // a record of the chain cannot be read
constexpr int16_t kDbErrWallDimAppend = 70;   // a record cannot be appended
constexpr int16_t kDbErrWallDimInsert = 71;   // a record cannot be linked in

// A fresh record of the current drawing: addresses nil, every value 0.
void WallDimPartInit(TWallDimPart& part);
// Reads the record at addr of the file (nullptr: the current drawing's);
// false for a nil address or a record that cannot be read.
bool WallDimPartGet(TWallDimPart& part, const TLglAddr& addr, TPageFile* file = nullptr);
// WallDimPartGet on the current drawing; reports database error 69 on failure.
bool WallDimPartGetChecked(TWallDimPart& part, const TLglAddr& addr);
// Writes the record back over its own chunks (links as held).
bool WallDimPartPut(const TWallDimPart& part);
// Stores the record in new chunks of the file (nullptr: the record's own)
// and links it at the end of the chain; false (nothing stored) when storage
// cannot be had.
bool WallDimPartAddLast(TWallDimPart& part, TLglAddr& first, TLglAddr& last, TPageFile* file = nullptr);
// Stores the record in new chunks and links it after the part at `after`
// (in front for nil; appended when `after` is the last part).
bool WallDimPartAddAfter(TWallDimPart& part, const TLglAddr& after, TLglAddr& first, TLglAddr& last,
                         TPageFile* file = nullptr);
// Inserts the record after every record whose key (EdgeNear) is not greater;
// reports database error 69, 70 or 71 and gives false on failure.
bool WallDimPartInsertSorted(TWallDimPart& part, TLglAddr& first, TLglAddr& last);
// Takes the part out of its chain and frees its chunks.
bool WallDimPartUnlink(TWallDimPart& part, TLglAddr& first, TLglAddr& last);
// Unlinks and frees every part of a chain of the file (nullptr: the
// current drawing's); first and last end nil.
void WallDimPartFreeAll(TPageFile* file, TLglAddr& first, TLglAddr& last);
// Appends a copy of every part of the source chain to the target chain; stops
// at the first part that cannot be read or added and gives the last add's
// result (true for an empty source).
bool WallDimPartCopyList(const TLglAddr& sourceFirst, TLglAddr& targetFirst, TPageFile* targetFile,
                         TPageFile* sourceFile, TLglAddr& targetLast);
