#pragma once
// Entity access helpers and the parts of walls.
//
// A wall (kind 32) owns a list of parts (openings 33, junctions 34, roof
// connections 36 and other entities hung on it): entity records of the
// wall's file chained by their next and previous addresses, in order along
// the wall; the wall holds the first and last part. The sort key of a part
// is the Back of its own wall system for kinds 33, 34 and 36, the wall's
// Back for every other kind. The wall record is changed in memory only; the
// caller writes it back.

#include "kernel/database/records.h"

// Writes the record into its chain (no extents, no layer bookkeeping).
bool EntRewrite(TEntRec& ent);
bool EntGetAt(TEntRec& ent, const TLglAddr& addr, TPageFile* file);
bool EntGetCur(TEntRec& ent, const TLglAddr& addr);

bool WallPartAdd(TEntRec& part, TEntRec& wall);
bool WallPartRemove(TEntRec& part, TEntRec& wall);
bool WallPartsCopy(const TEntRec& src, TEntRec& dst);
void WallPartsDelete(const TEntRec& wall);

// Removes an entity from its drawing (erased from the screen first when
// asked); its own address becomes nil. Nothing for an entity without an
// address or one that cannot be read again.
void EntRemove(TEntRec& ent, bool redraw);
