// The installed expansion port and the global expansion switches.

#include "kernel/expansion/expport.h"

namespace {
TNullExpandPort g_nullPort;
IExpandPort* g_port = &g_nullPort;
TExpandSwitches g_switches{};
}  // namespace

void ExpandPortSet(IExpandPort* port) { g_port = port ? port : &g_nullPort; }
IExpandPort& ExpandPort() { return *g_port; }
TExpandSwitches& ExpandSwitches() { return g_switches; }
void ExpandExcludeSetClear() { g_switches.excludeSet = 0; }
void DplClearPickId() { ExpandPort().DplSetPickId(TLglAddr{0xFFFF, 0xFFFF}); }
