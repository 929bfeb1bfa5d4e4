#pragma once
// Holes of polygons and slabs (command 1023): after the host is picked, the
// selected polygons and slabs become holes of it (mode 0), the hole nearest
// a picked point is deleted (mode 1) or released as an entity of its own
// (mode 2). The mode stays between runs.

#include <cstdint>

#include "kernel/database/records.h"

// The hole mode: 0 cut, 1 delete a hole, 2 release a hole.
int16_t& HoleMode();

// Makes the candidate (a polygon or slab without holes, not the host) a
// hole of the host: its points are moved onto the host's plane along the
// host's normal and take the host's thickness. The hole is added and the
// host written before the candidate is deleted; when the hole cannot be
// stored nothing changes (reported). True and count + 1 when it was cut.
bool HoleCutInto(TEntRec& host, TEntRec& candidate, int16_t& count);

// The only member of selection set n; false unless the set has exactly one.
bool HostGetSelected(int16_t n, TEntRec& host);

// The hole of the host with an edge nearest the point within the pick
// radius (the first one on a tie); false when none is that near.
bool HolePickNearest(const TEntRec& host, const TVec3& point, float radius, TEntRec& hole);

int16_t CmdHoles(uint8_t mode, void* state, void* arg);  // 1023

void RegisterHoleCommand();
