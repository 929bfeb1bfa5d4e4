// The database-link mode of the element commands (elemlinkmode.h).
#include "commands/building/elements/elemlinkmode.h"

#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/draw2d/dlines/dblinkswitch.h"
#include "kernel/database/drawing.h"

namespace {
// Holds the link mode on for the length of a command and changes the current link around a visit
// to the databank. ElemLinkModeEnter fills the caller's TElemLinkMode, which ElemLinkModeLeave
// needs unchanged. In between, ElemLinkKeyTaken switches the link before ElemLinkDatabank runs,
// and ElemLinkDatabankDone switches it back.
constexpr int kDatabankSlot = 17;
constexpr int16_t kKeyDatabank = 6064, kCmdDatabank = 592;

// The key is offered only where the databank is in this build.
bool DatabankOffered() { return DbLinkAuto() && CommandBuilt(kCmdDatabank); }
}  // namespace

void ElemLinkModeEnter(TElemLinkMode& m, int16_t linkMsg) {
  m.autoWas = DbLinkAutoForceOn();
  DbLinkSwitchToMsg(linkMsg, m.saved);
}

void ElemLinkModeLeave(const TElemLinkMode& m) {
  DbLinkAutoRestore(m.autoWas);
  DbLinkSelectName(m.saved);
}

void ElemLinkKeyShow() {
  if (DatabankOffered()) SetFunctionKeyMsg(kDatabankSlot, kKeyDatabank, true);
}

bool ElemLinkKeyTaken(int slot) {
  if (slot != kDatabankSlot || !DatabankOffered()) return false;
  ShortStr<8> old;
  DbLinkSwitchTo6065(old);
  return true;
}

int16_t ElemLinkDatabank() {
  int16_t result = kResultDone;
  CallCmd592(result);
  return result;
}

void ElemLinkDatabankDone(int16_t linkMsg) {
  // The name switched away from is dropped; only the one saved on entering is restored on leaving.
  ShortStr<8> old;
  DbLinkSwitchToMsg(linkMsg, old);
}
