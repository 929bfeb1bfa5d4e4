#pragma once
// The 3D edit commands: erase (1026), move (1027), copy (1028), rotate
// (1029), enlarge (1030) and mirror (1044) of selected entities in 3D, and
// the 3D stretch (1045) of the points inside a window.
// Move, copy, rotate, enlarge and mirror build one 4 x 4 matrix, taken into the view when it was
// defined in a 3D view, and apply it to every selected entity that takes a
// full 3D transformation.

#include <cstdint>

#include "kernel/database/entscan.h"
#include "kernel/database/records.h"

struct TSelectMsgArgRec;

struct TEdit3DSettings {
  TVec3 lastMove{};           // the last 3D displacement of move and copy
  uint8_t keepOnMove = 0;     // move leaves the originals and moves copies
  int16_t nx = 2, ny = 1, nz = 1;
  uint8_t keepOnRotate = 0;   // rotate turns copies and leaves the originals
  uint8_t keepOnEnlarge = 0;  // enlarge scales copies and leaves the originals
  int16_t axis = 2;           // rotation axis: 0 x, 1 y, 2 z
  float angles[3]{};          // rotation angle about each axis
  float factors[3]{1, 1, 1};  // scale factors in x, y and z
  uint8_t keepOnMirror = 0;   // mirror leaves the originals and mirrors copies
  float mirror[4]{};          // the last mirror line: x1, y1, x2, y2
  int16_t stretchMode = 1;    // stretch window: 0 pick box, 1 two corners, 2 a polygon
};
TEdit3DSettings& Edit3DSettings();

// The matrix m taken into the view v: v * m * v^-1 (points are row vectors).
void MatrixIntoView(const TMat4& v, TMat4& m);
// The displacement of two picks: with 3D entry the 3D difference, else x
// and y of the difference with z of the previous displacement.
TVec3 PickDisplacement(const TVec3& p1, const TVec3& p2, bool threeD, const TVec3& previous);

// The rotation of the chosen axis's angle about the centre (the angle
// negated when angles count clockwise), and the scaling by the factors.
void RotateMatrix(const TEdit3DSettings& k, const TVec3& centre, bool clockwise, TMat4& m);
void EnlargeMatrix(const TEdit3DSettings& k, const TVec3& centre, TMat4& m);
// The mirror about the line p1-p2 (x and y; view coordinates), taken into
// the view when given.
void MirrorMatrix(const TVec3& p1, const TVec3& p2, const TMat4* view, TMat4& m);
// The stored last mirror line (made safe first) has a length.
bool MirrorLineValid(TEdit3DSettings& k);
// F9 of enlarge: each factor f becomes 1/f, 1 when |f| < 1e-6.
void InvertFactors(float (&f)[3]);
constexpr float kMinFactor = 1e-6f;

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
// With `unhatch` each transformed entity's hatched flag is cleared for the
// transformation and set again, and the entity written back.
TWalk3DResult Walk3DTransform(const TEntScan& scan, const TMat4& m, bool keep, int16_t label,
                              bool unhatch = false);
// The copy array: for a in 0..nx-1, b in 0..ny-1, c in 0..nz-1 but not all
// zero, a copy moved by (a dx, b dy, c dz), taken into the view when given.
TWalk3DResult Walk3DCopyArray(const TEntScan& scan, const TVec3& d, int16_t nx, int16_t ny, int16_t nz,
                              const TMat4* view);

// A fresh default scan and selection record, then the entity selection
// with the prompt (negative: message 5000 - prompt); gives the call's result.
int16_t Select3D(int16_t prompt, TEntScan& scan, TVec3* fence, TSelectMsgArgRec& sel);

int16_t Erase3DCmd(uint8_t mode, void* state, void* arg);
int16_t Move3DCmd(uint8_t mode, void* state, void* arg);
int16_t Copy3DCmd(uint8_t mode, void* state, void* arg);
int16_t Rotate3DCmd(uint8_t mode, void* state, void* arg);
int16_t Enlarge3DCmd(uint8_t mode, void* state, void* arg);
int16_t Mirror3DCmd(uint8_t mode, void* state, void* arg);

// Info line: message `msg` and the length of d as a distance.
void ShowVectorLength(int16_t msg, const TVec3& d);
// Info line: a walk stopped by the break key after `count` entities.
void ShowWalkStopped(int32_t count);

// The stretch: translation by d, taken into the view of a 3D view kind.
void StretchMatrix(TMat4& s, const TMat4& view, const TVec3& d, int16_t viewKind);
struct TStretch3DResult {
  int32_t count = 0;   // entities changed
  int16_t lastKind = 0;
  int32_t uneven = 0;  // faces no longer plane
  bool stopped = false;
};
// The points of the 3D entities that the working view shows strictly inside
// the window c1-c2 (view coordinates) move by d, taken into `view` for a 3D
// view kind; one undo step labelled `label`.
TStretch3DResult Stretch3DWindow(const TVec3& c1, const TVec3& c2, const TVec3& d, int16_t viewKind,
                                 const TMat4& view, int16_t label);
// The same with a polygon window of n points (at most 36): it is made
// counter-clockwise from its lowest vertex, and its plan bounds serve as the
// quick box of the inside test.
TStretch3DResult Stretch3DPolygon(const TVec3* pts, int16_t n, const TVec3& d, int16_t viewKind, const TMat4& view,
                                  int16_t label);
int16_t Stretch3DCmd(uint8_t mode, void* state, void* arg);
void RegisterEdit3DCommands();
