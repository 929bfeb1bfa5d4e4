// Internal resets of the library's state, called by BtlibZuruecksetzen.
#pragma once
void btGeoZuruecksetzen();
void btPoolsZuruecksetzen();
void btGeopolyZuruecksetzen();
void btLayoutZuruecksetzen();
// The face layout cuts a piece of at least this many wave edges over the
// corners that meet at a level, a smaller one whole (0: the default; a
// check compares the two with SIZE_MAX, every level cut whole).
#include <cstddef>
void btLayoutFensterAb(size_t wellenkanten);
