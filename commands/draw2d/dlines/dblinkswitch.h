#pragma once
// The database-link switch of the circle and arc commands: while the ZAK
// switch is on and double lines are drawn, circles and arcs are stored as
// curved walls; for that time new entities take the link named by message
// 5857, automatic linking is forced on and the switch toggles that check
// RootIdle refuse. Save on entering, restore on leaving, with one record.

#include <cstdint>

#include "kernel/base/shortstr.h"

struct TDbLinkSave {
  uint8_t saved;        // 1: the switch was made and must be undone
  uint8_t autoWas;      // DbLinkAuto as it was
  ShortStr<8> name;     // the current link's name as it was
  uint8_t rootIdle;     // RootIdle as it was
};

void DbLinkSwitchSave(TDbLinkSave& s);
void DbLinkSwitchRestore(TDbLinkSave& s);

// RootIdle, then 0.
uint8_t RootIdleTake();
void RootIdleSet(uint8_t v);
// DbLinkAuto := 1 (prompt 2215, the status display refreshed); the old value.
uint8_t DbLinkAutoForceOn();
// Flips DbLinkAuto back (info 2215 / 2216) when it differs from v.
void DbLinkAutoRestore(uint8_t v);
// The current link's name (cut to 8); the link named by message 5857
// (6065) becomes current.
void DbLinkSwitchTo5857(ShortStr<8>& old);
void DbLinkSwitchTo6065(ShortStr<8>& old);
// The same for the link named by any message.
void DbLinkSwitchToMsg(int16_t msg, ShortStr<8>& old);
// Makes the link of that name (its first 8 characters) current: 1 done, 0
// when the link list does not hold it.
int16_t DbLinkSelectName(PCStr name);
