// The host-command query of the draw commands.
#include "commands/draw2d/hoststep.h"

namespace {
THostStepQuery g_query = nullptr;
}  // namespace

void HostStepQuerySet(THostStepQuery query) { g_query = query; }
bool HostStepActive() { return g_query && g_query(); }
