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
// The face layout's budget of one run: working memory in bytes and the
// thread's CPU time in seconds (0: the defaults of btlib.h). The most
// working memory and the CPU time the last run took, for tests and probes.
#include <cstdint>
void btLayoutAufwandGrenzen(int64_t bytes, double sekunden);
void btLayoutAufwandLetzterLauf(int64_t* hoechstBytes, double* sekunden);
