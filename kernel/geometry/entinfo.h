#pragma once
// Info-panel texts of an entity: the pen line (EntInfoLine) and the
// kind-specific measures (EntInfoDetail), as the entity information command
// shows them.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

// What EntInfoLine shows of the pen.
enum : uint8_t {
  kInfoColour = 1,
  kInfoLineType = 2,
  kInfoWeight = 4,
  kInfoBaseHite = 8,
};

constexpr int kInfoLineMax = 80;

// The info line of an entity, cut to 80 characters: for texts the font, the
// height and the spacing; otherwise the pen values asked for in `what`
// (base and height with messages 904/905, or 1480/1481 in mode 3) and a
// kind part (length of a line, radius of an arc, symbol or reference name,
// point count of a polygon).
void EntInfoLine(const TEntRec& e, uint8_t what, bool mode3, PStr out, int cap);

// The measures of an entity (lengths, radii, angles, counts, distances).
void EntInfoDetailText(const TEntRec& e, PStr out, int cap);
// The same, shown in the measure field of the status display (place 1).
void EntInfoDetail(const TEntRec& e);
