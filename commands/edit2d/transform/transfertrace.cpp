// The debug log line of a transfer run (see transfertrace.h).
#include "commands/edit2d/transform/transfertrace.h"

#include <cstdio>
#include <string>

#include "kernel/base/debuglog.h"
#include "platform/text/numtext.h"

namespace {
const uint8_t* g_on = nullptr;
}  // namespace

void SetTransferTraceSwitch(const uint8_t* on) { g_on = on; }

void TransferTrace(int16_t command, const TVec3& v, int32_t count) {
  if (!g_on || !*g_on) return;
  // The debug log's numbers have a point whatever the process's locale.
  DbgLogValue("command " + std::to_string(command), "vector " + plat::NumFixed(v.x, 3) + " " + plat::NumFixed(v.y, 3) +
                                                        " " + plat::NumFixed(v.z, 3) + ", entities " +
                                                        std::to_string(long(count)));
}
