#pragma once
// The sixteen selection sets of the open drawing; set 10 is the highlight set.
//
// Membership is recorded twice and kept in step: in the set's chain of
// one-chunk blocks (libs/vxformat/selset.h: the next block, then seven member
// slots), which gives the members' order, and in bit N of each member's
// selection-set word (in its record and in its stored header). New members
// fill the last block's slots in order; a removal leaves a hole that
// iteration skips and that is never reused; a block left empty is unlinked
// and freed.

#include <cstdint>

#include "kernel/database/records.h"

// One set: first and last block, member count, slots used in the last block
// (0..7; 7 also means no room, as when the set has no block).
struct TSelSetRec {
  TLglAddr first;
  int32_t count;
  TLglAddr last;
  int16_t slotsUsed;
};

// The walking state a caller keeps.
struct TSelSetIter {
  TLglAddr block;
  int16_t slot;  // 1..7
};

// Resets all sixteen records without touching any block or entity.
void SelSetInitAll();
int32_t SelSetCount(int16_t n);
int32_t GetSelSetCount(int16_t n);
// Bit n of the record's selection-set word.
bool EntInSelSet(int16_t n, const TEntRec& e);
// Adds the entity to set n (true when it is a member already); false when
// no block can be had, the set and the entity then unchanged.
bool SelSetAdd(int16_t n, TEntRec& e);
// Takes the entity out of set n; false when it was no member.
bool SelSetRemove(int16_t n, TEntRec& e);
void SelSetRemoveAll(TEntRec& e);
// Clears the members' stored bits, frees every block and resets the record.
void SelSetClear(int16_t n);
// Moves on with every change of any set's members (what is computed from
// a set's members is stale when it moved on).
uint32_t SelSetChangeCount();
// The first and the next member; nil at the end.
TLglAddr SelSetFirst(int16_t n, TSelSetIter& it);
TLglAddr SelSetNext(TSelSetIter& it);

// The chain share alone (the caller keeps the selection-set word): adds an
// address behind the last member, or takes one out.
bool SelSetAddMember(int16_t n, const TLglAddr& ent);
bool SelSetRemoveMember(int16_t n, const TLglAddr& ent);
