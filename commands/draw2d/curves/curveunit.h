#pragma once
// Shared internals of the circle, arc, curve, polygon, sketch and move
// command units: each unit registers its commands through one function.

#include <cstdint>

#include "shell/cmdstate.h"

void RegisterCurveCommand(int16_t command, TCmdHandler handler);

void RegisterArcPlacement();    // arcplace.cpp: 362, 363
void RegisterCircleCommands();  // circlecmds.cpp: 361, 364..371, 383, 384
void RegisterArcBuilds();       // arcbuild.cpp: 375..378
void RegisterCircleMenu();      // circlemenu.cpp: 360, 372..374
void RegisterCogoCommands();    // cogocmd.cpp: 379..381
void RegisterPolygonCommand();  // polygoncmd.cpp: 539
void RegisterSketchCommand();   // sketchcmd.cpp: 550
void RegisterOffsetPreviews();  // offsetprev.cpp: drag modes 13, 14, 15, 19, 55
void RegisterDimPlacement();    // dimplace.cpp: 315, 316
void RegisterMoveCommands();    // movecmds.cpp: 567, 500

// A point input in the plan (sub-command 3, mode 0) into the record.
int16_t AskPoint(TPointArgRec& rec);
// The menus' wait (sub-command 3, mode 5): a click or a key into the fresh
// record, the point-input default cleared.
int16_t AskMenuPoint(TPointArgRec& rec);

#include "kernel/base/shortstr.h"
// The construction layer ("CON") of the current layer's zone (or of the
// remembered zone) becomes current with its working heights; the zone's
// name is remembered. False when the current layer belongs to no zone.
bool ZoneConLayerCurrent(ShortStr<8>& zone);

#include <cstdint>

// The state records of these commands hold pointers and entity records:
// they live at the first address of their frame's record that suits their
// alignment (the command loop rounds frames to 4 bytes only), and the size
// they report leaves room for that.
template <class S>
S& CurveState(void* state) {
  auto at = reinterpret_cast<uintptr_t>(state);
  at = (at + alignof(S) - 1) & ~uintptr_t(alignof(S) - 1);
  return *reinterpret_cast<S*>(at);
}
template <class S>
int16_t CurveStateSize() {
  return AnswerStateSize(sizeof(S) + alignof(S));
}
