// The debug log line of a transfer run (see transfertrace.h).
#include "commands/edit2d/transform/transfertrace.h"

#include <cstdio>
#include <string>

#include "kernel/base/debuglog.h"

namespace {
const uint8_t* g_on = nullptr;
}  // namespace

void SetTransferTraceSwitch(const uint8_t* on) { g_on = on; }

void TransferTrace(int16_t command, const TVec3& v, int32_t count) {
  if (!g_on || !*g_on) return;
  char line[160];
  std::snprintf(line, sizeof line, "vector %.3f %.3f %.3f, entities %ld", double(v.x), double(v.y), double(v.z),
                long(count));
  DbgLogValue("command " + std::to_string(command), line);
}
