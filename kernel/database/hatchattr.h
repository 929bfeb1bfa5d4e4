#pragma once
// Hatch attributes of entities: the hatch record (named by message 2092) and
// its hatch lines (message 2093) stored as string attributes on the bounding
// entity (libs/vxformat/hatchrec.h for the records).

#include <cstdint>

#include "kernel/database/records.h"
#include "libs/vxformat/hatchrec.h"

constexpr int16_t kMsgHatchAtr = 2092;
constexpr int16_t kMsgHatchLineAtr = 2093;

// The hatch record of an entity or, for a grouped entity, of the first member
// of its group that has one (walking from the group's first entity to its
// end). Without one h holds the defaults (pattern "Undefine"); false then.
bool EntFindHatch(const TEntRec& ent, THatch& h);

// Stores h as the entity's hatch attribute (rewritten when it has one,
// appended otherwise), sets its hatched flag and writes the entity back.
bool EntPutHatch(TEntRec& ent, const THatch& h);

// Appends a hatch line after the entity's attributes (pattern order is the
// order of the calls); the entity is written back.
bool EntAddHatchLine(TEntRec& ent, THatchLine& line);

// Reads the n-th hatch line (0 first) of the entity's attribute list.
bool EntGetHatchLine(const TEntRec& ent, int n, THatchLine& line);

// The function-key menu of an entity's hatch (message 2086 when it has none)
// and the prompt line with its scale and angle, shown through the UI port.
void HatchInfoMenu(const TEntRec& ent);
void HatchInfoPrompt(const THatch& h);
