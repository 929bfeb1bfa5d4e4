#pragma once
// The database-link mode of the ceiling and column commands: switched on
// while they run, with their own link current; Shift+F7 (shown while the
// mode is on and the databank is in this build) opens the element databank with the running link current,
// after which their own link is current again. On leaving, the mode and
// the link are as they were.
#include <cstdint>

#include "kernel/base/shortstr.h"

struct TElemLinkMode {
  uint8_t autoWas;
  ShortStr<8> saved;
};

void ElemLinkModeEnter(TElemLinkMode& m, int16_t linkMsg);
void ElemLinkModeLeave(const TElemLinkMode& m);
// The Shift+F7 key of the menu, while the mode is on.
void ElemLinkKeyShow();
// Shift+F7 pressed while the mode is on: the running link is made current
// and true says that the databank is to be started.
bool ElemLinkKeyTaken(int slot);
// Starts the element databank; gives the dispatcher's result.
int16_t ElemLinkDatabank();
// Back from the databank: the command's own link again.
void ElemLinkDatabankDone(int16_t linkMsg);
