#pragma once
// The global keys (sub-command 6): a command that reads a key it does not
// handle itself hands it here through CallGlobalEscape, so the same keys
// work inside every command: view changes, switches and settings with their
// info messages, undo and redo, save, snap and grid settings, layer and pen
// stepping, key macros, and commands pushed on top of the running one. A key
// that is not a global key changes nothing; the caller goes on.
//
// Many keys drive the function-key menu of the command below: their keys
// are put back in front of the key ring between the bracket keys
// (KeysBracketOpen / KeysBracketClose), so the command reads 183, 200, 3,
// the payload, 184 and 201.

#include <cstdint>

#include "libs/vxformat/vec3.h"

int16_t GlobalEscape(uint8_t mode, void* state, void* arg);  // 6

// The bracket of an injected key sequence. Keys are put back in front of the
// ring, so the last one put back is read first: open puts back 201 and 184,
// close 3, 200 and 183.
void KeysBracketOpen();
void KeysBracketClose();

// The reference point construction: the new anchor from a given point, the
// old anchor and the reference direction (radians). Nothing when the anchor
// is locked; both flags: the point itself; parallel: the projection of the
// point onto the direction through the old anchor; perpendicular: onto its
// normal; neither: the origin.
TVec3 RefPointProject(const TVec3& point, const TVec3& anchor, float direction, bool parallel,
                      bool perpendicular);

// The double-line options the global keys switch (centred 187 / 188, the
// open-end modes 524 and 536); the drawing commands that own them hand them
// over when they are registered. Null: the keys only show their message.
struct TDoubleLineKeys {
  uint8_t* centred = nullptr;
  int16_t* openEnd = nullptr;
};
TDoubleLineKeys& GlobalKeyDoubleLine();

// Registers sub-command 6 with the dispatcher.
void RegisterGlobalEscape();
