// Reports of violated database invariants through the database error path.
#include "kernel/database/dbcheck.h"

#include <cstdio>
#include <cstring>

#include "kernel/base/globals.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/dberror.h"

bool DbInvariantFailed(int16_t site, const char* invariant, const char* condition, const char* file, int line) {
  ReportDbError(site);
  // The place, without the folders, and what failed: for the log only.
  const char* base = file ? std::strrchr(file, '/') : nullptr;
  char detail[256];
  std::snprintf(detail, sizeof detail, "invariant %d broken: %s (%s) at %s:%d", int(site), invariant ? invariant : "",
                condition ? condition : "", base ? base + 1 : (file ? file : ""), line);
  IDbErrorPort* port = KernelGlobals ? KernelGlobals->DbErrorPort : nullptr;
  if (port)
    port->WriteLog(ShortStr<255>(detail));
  else
    std::fprintf(stderr, "%s\n", detail);
  return false;
}
