#pragma once
// A placed stair keeps its stair record with the drawing, so that a pick
// opens its dialog again: every entity of the stair carries the stair's
// number in user word 1 and kStairDesignTag in user word 2, and its first
// entity (the holder) holds the stored form in string attributes:
// "@TREPL" the head (size of the record, number, type, where the stair
// stands, the count of texture names), "@TREP0000" on the record's bytes,
// 80 each, and "@TREPT00" on the texture names of its parts (drawing code
// page). Programs that do not know them carry them as any attribute;
// deleting the entity deletes them.

#include <cstdint>
#include <string>
#include <vector>

#include "commands/building/stairs/stairlib.h"
#include "kernel/database/records.h"

constexpr int16_t kStairDesignTag = 0x5354;

struct TStairStored {
  int16_t id = 0;
  int32_t type = 0;
  TStairPlace place;
  std::vector<uint8_t> record;         // the library's stored form
  std::vector<std::string> textures;   // per part (material slot), ANSI; empty for none
};

// Writes the attributes onto the holder (its old ones replaced); false when
// storage runs out (the attributes written are taken off again).
bool StairStoreForm(TEntRec& holder, const TStairStored& stored);
// Reads them back; false when the holder has none or they are cut short.
bool StairReadForm(const TEntRec& holder, TStairStored& stored);
// The placed stair an entity belongs to: its holder and every entity of it
// (on the holder's and the entity's layers, by number). False for an
// entity of no placed stair or a stair whose holder is gone.
bool StairFindPlaced(const TEntRec& picked, TEntRec& holder, std::vector<TEntRec>& members);
// A number for a new stair: one above the highest in the drawing.
int16_t StairNextId();

// The attribute that names a slab's texture (drawing code page), as the
// placing writes it on the slabs of a part with a texture.
extern const char* const kStairTextureAttr;
// The attribute that names the part of the stair a slab belongs to
// (StairPartWord), as the placing writes it on every slab.
extern const char* const kStairPartAttr;
// The texture of an entity ("" when it has none), ANSI.
std::string StairTextureOf(const TEntRec& e);
