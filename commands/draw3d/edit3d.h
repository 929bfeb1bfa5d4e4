#pragma once
// The 3D edit commands: erase (1026), move (1027) and copy (1028) of
// selected entities in 3D. Move and copy build one 4 x 4 matrix, taken into
// the view when it was defined in a 3D view, and apply it to every selected
// entity that takes a full 3D transformation.

#include <cstdint>

#include "kernel/database/entscan.h"
#include "kernel/database/records.h"

struct TEdit3DSettings {
  TVec3 lastMove{};           // the last 3D displacement of move and copy
  uint8_t keepOnMove = 0;     // move leaves the originals and moves copies
  int16_t nx = 2, ny = 1, nz = 1;
};
TEdit3DSettings& Edit3DSettings();

// The matrix m taken into the view v: v * m * v^-1 (points are row vectors).
void MatrixIntoView(const TMat4& v, TMat4& m);
// The displacement of two picks: with 3D entry the 3D difference, else x
// and y of the difference with z of the previous displacement.
TVec3 PickDisplacement(const TVec3& p1, const TVec3& p2, bool threeD, const TVec3& previous);

// Copies of an array that need a yes/no first.
constexpr int64_t kCopyArrayAskAbove = 10000;
// Copies an array of nx x ny x nz makes of `entities` entities.
int64_t CopyArrayCount(int16_t nx, int16_t ny, int16_t nz, int64_t entities);

// The outcome of one walk over a selection.
struct TWalk3DResult {
  int32_t count = 0;    // entities (copies for an array) done
  int16_t lastKind = 0;
  bool failed = false;  // a copy could not be stored
  bool stopped = false; // the break key
};
// Moves (keep off) or copies (keep on) the 3D entities of the scan by the
// matrix, one undo step labelled `label`.
TWalk3DResult Walk3DTransform(const TEntScan& scan, const TMat4& m, bool keep, int16_t label);
// The copy array: for a in 0..nx-1, b in 0..ny-1, c in 0..nz-1 but not all
// zero, a copy moved by (a dx, b dy, c dz), taken into the view when given.
TWalk3DResult Walk3DCopyArray(const TEntScan& scan, const TVec3& d, int16_t nx, int16_t ny, int16_t nz,
                              const TMat4* view);

int16_t Erase3DCmd(uint8_t mode, void* state, void* arg);
int16_t Move3DCmd(uint8_t mode, void* state, void* arg);
int16_t Copy3DCmd(uint8_t mode, void* state, void* arg);
void RegisterEdit3DCommands();
