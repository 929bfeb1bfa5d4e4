#pragma once
// The solid operations command (1101): two picked solids go to the outside
// solid modeller (solidmodeller.h), whose result solid takes their place;
// one solid made of faces is measured (volume, surface, centre of gravity);
// faces are grouped into one solid made of faces or dissolved again; the
// modeller's settings (option, tolerance, epsilon) are set.
//
// The operands stay in the drawing until the modeller's result file has been
// read and holds a solid; only then do they go to the drawing's scratch
// layer and the result take their place, as one undo step. F7 of the main
// menu takes that step back.

#include <cstdint>

#include "kernel/database/records.h"

// A polygon that belongs to a solid made of faces carries this mark in its
// user word user0 (the word that holds the series mark 100 of lines).
constexpr int16_t kSolidFaceMark = 101;
inline bool SolidFaceMarked(const TEntRec& e) { return e.kind == 14 && e.user0 == kSolidFaceMark; }

// The smallest and largest size of a solid: for a group of faces each face
// counts, for any other solid the solid itself; a size is the longest side
// of the box. False when the entity cannot be read or has no box.
bool SolidSizeRange(const TEntRec& e, float& smallest, float& largest);

// The measured values that the modeller leaves on the result layer
// ("kvrm_volflae": volume in x, surface in y; "kvrm_schwpkt": the centre of
// gravity). Each attribute found is deleted from the layer. False when the
// layer has neither.
bool SolidResultsRead(TLyrRec& layer, float& volume, float& area, TVec3& centre, bool& hasVolume, bool& hasCentre);

// The highlighted polygons (set 10) become one solid made of faces, marked
// and linked into one group on the current layer, or (dissolve) each a
// group of its own without the mark; one undo step. Gives the count done.
int32_t FacesGroupSolid(bool dissolve);

struct TSolidPaths;
// Where the command finds the modeller and its files: the given paths
// instead of those of the configuration (nullptr: the configuration's).
void SolidOpsSetPaths(const TSolidPaths* paths);

int16_t CmdSolidOps(uint8_t mode, void* state, void* arg);
void RegisterSolidOpsCommand();
