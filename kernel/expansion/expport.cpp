// The installed expansion port and the global expansion switches.

#include "kernel/expansion/expport.h"

#include "kernel/expansion/dbports.h"

namespace {
// nullptr: the drawing database.
IExpandPort* g_port = nullptr;
TExpandSwitches g_switches{};
}  // namespace

void ExpandPortSet(IExpandPort* port) { g_port = port; }
IExpandPort& ExpandPort() { return g_port ? *g_port : DbExpandPort(); }
TExpandSwitches& ExpandSwitches() { return g_switches; }
void ExpandExcludeSetClear() { g_switches.excludeSet = 0; }
void DplClearPickId() { ExpandPort().DplSetPickId(TLglAddr{0xFFFF, 0xFFFF}); }
