#pragma once
// The 3D model's exchange menus: the export menu (570), which sets the
// export options, asks for the three pattern lengths and a file and hands
// them to the model export (572), and the import menu (571), which reads a
// file through the DXF import run (573) and, with the placing option, keeps
// the import as a template in selection set 15 and places copies of it at
// picked points, scaled per axis, turned and raised.
//
// Options shared by both menus, in the drawing's ExchangeFlags:
//   0x02, 0x04, 0x08, 0x10  unit 1..4 (exactly one)
//   0x20                    the import is placed interactively
//   0x40                    the export skips the three lengths
//   0x80                    an import option of its own (F3 of 571)
//   0x8000                  an import option (F5 of 571)

#include <cstdint>

#include "kernel/base/cmdnumbers.h"
#include "kernel/database/records.h"

constexpr int16_t kTemplateSet = 15;  // the selection set that holds the template

// Unit 1..4 into the flags (bits 0x02..0x10) and the unit shown on the
// info line; another unit only shows it.
void ExchangeSetUnit(int16_t unit);
// The stored unit as the menus start with it: 0x10 -> 4, 0x08 -> 3,
// 0x04 -> 2, anything else (unit 1 too) -> 4.
int16_t ExchangeStartUnit(int16_t flags);

// The template's members and their united extents (after the import).
struct TTemplateBox {
  int32_t count = 0;
  TVec3 min{}, max{};
};
TTemplateBox TemplateExtents();
// One copy of every template member: scaled about the template's centre
// by the drawing's place scales, turned by angle (radians) about it and
// moved by (v.x, v.y, PlaceHeight); each copy keeps its own layer and joins
// `joinSet` (0..7; -1 none). Returns the copies made.
int32_t TemplatePlace(const TTemplateBox& box, const TVec3& v, float angle, int16_t joinSet);
// Deletes the template and empties set 15.
void TemplateDiscard();

void RegisterExchange3DCommands();
