#pragma once
// The entities of a layer of the current drawing by CADID, so that finding
// one (the wall dimension a wall's link names, the wall a dimension refers
// to) does not walk the layer's whole list after every change.
//
// Invariants:
//   1. An answer is what the walk of the layer's list gives: the first
//      entity in list order with the CADID (and the kind, when one is named).
//   2. A layer's table is made by one walk of its list; it is fresh while
//      the drawing's change count (DwgChangeCount) has not moved on since.
//      A stale table is kept: it answers only for an entity it verifies at
//      the noted address (in use, of that CADID and kind, on the layer and
//      linked from its predecessor or the layer's head); a look-up it cannot
//      answer so makes the table again.
//   3. "Absent" is answered only by a fresh table whose walk read the whole
//      list; a CADID held by more than one entity of the layer, and a list
//      the walk could not read to its end, are left to the caller's walk.
//   4. Every entity written through the database (added, updated, restored
//      by undo) is noted: a CADID that gains a second holder is left to the
//      walk from then on; a record only noted (a new entity, or a dependent
//      record that is in no layer's list) is trusted after the next walk.
//      Writes that bypass the entity functions are seen only through the
//      verification of invariant 2.

#include <cstdint>

#include "kernel/database/records.h"

enum class TCadidAnswer { kFound, kAbsent, kWalk };

// The address of the first entity of the layer with that CADID and kind
// (0: any kind); kWalk when the caller must walk the list itself.
TCadidAnswer CadidIndexFind(const TLglAddr& layer, int32_t cadid, int16_t kind, TLglAddr& at);
// The entity at `at` of the file was written with that layer, CADID and kind.
void CadidIndexNoteWrite(const TPageFile* file, const TLglAddr& layer, int32_t cadid, int16_t kind,
                         const TLglAddr& at);
// Forgets every table (tests, a drawing closed).
void CadidIndexClear();
