// The database-link switch of the circle and arc commands and its helpers.
#include "commands/draw2d/dlines/dblinkswitch.h"

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"

namespace {

// Overrides RootIdle, automatic linking and the current link for a while, then puts them back.
// DbLinkSwitchSave fills the caller's record and DbLinkSwitchRestore reads the same record, so the
// calls belong in pairs. When the save conditions fail, the record is marked 0 and the restore
// does nothing.
constexpr int16_t kMsgAutoOn = 2215, kMsgAutoOff = 2216;
constexpr int16_t kMsgWallLink = 5857, kMsgRunningLink = 6065;

// The old name must be read before the new link is set, or the caller would get the new name back.
void SwitchTo(int16_t msg, ShortStr<8>& old) {
  DbLinkCurrentName(old, 8);
  Str255 name;
  MsgSet(name, 255, msg);
  DbLinkSetCurrent(name);
}

}  // namespace

uint8_t RootIdleTake() {
  if (!KernelGlobals) return 0;
  const uint8_t v = KernelGlobals->RootIdle;
  KernelGlobals->RootIdle = 0;
  return v;
}

void RootIdleSet(uint8_t v) {
  if (KernelGlobals) KernelGlobals->RootIdle = v;
}

uint8_t DbLinkAutoForceOn() {
  const uint8_t was = DbLinkAuto();
  DbLinkAutoSet(1);
  PromptMsg(kMsgAutoOn);
  RefreshDbLinkStatus();
  return was;
}

void DbLinkAutoRestore(uint8_t v) {
  uint8_t now = DbLinkAuto();
  if (now == v) return;
  // Flips now in place, so the line below stores the flipped value. The early return keeps an
  // unchanged switch from being flipped and reported.
  ToggleInfoMsg(now, kMsgAutoOn, kMsgAutoOff);
  DbLinkAutoSet(now);
  RefreshDbLinkStatus();
}

void DbLinkSwitchTo5857(ShortStr<8>& old) { SwitchTo(kMsgWallLink, old); }
void DbLinkSwitchTo6065(ShortStr<8>& old) { SwitchTo(kMsgRunningLink, old); }
void DbLinkSwitchToMsg(int16_t msg, ShortStr<8>& old) { SwitchTo(msg, old); }

int16_t DbLinkSelectName(PCStr name) { return DbLinkSetCurrent(name); }

void DbLinkSwitchSave(TDbLinkSave& s) {
  TOpenDrawing* d = Dwg();
  if (!d || !d->zak || d->doubleLineMode != 1) {
    s.saved = 0;
    return;
  }
  s.saved = 1;
  s.rootIdle = RootIdleTake();
  s.autoWas = DbLinkAutoForceOn();
  DbLinkSwitchTo5857(s.name);
}

void DbLinkSwitchRestore(TDbLinkSave& s) {
  if (s.saved != 1) return;
  RootIdleSet(s.rootIdle);
  DbLinkAutoRestore(s.autoWas);
  DbLinkSelectName(s.name);
}
