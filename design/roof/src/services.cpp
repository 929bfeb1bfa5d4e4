// The table of calls into the dormer and timber units. Hosts (and tests)
// fill it; a call that is not set fails with a message naming it.
#include "services.h"

#include <cstdio>

#include "libs/designcore/include/designcore.h"

namespace {
DachDienste gDienste = {};
}

const DachDienste& Dienste() { return gDienste; }

bool DienstVorhanden(const void* aufruf, const char* name) {
  if (aufruf) return true;
  char text[160];
  std::snprintf(text, sizeof text, "Služba hostitele není k dispozici: %s", name);
  kq_message(text, 0, 0, "DachDienste", __LINE__);
  return false;
}

extern "C" int32_t Dach32SetzeDienste(const DachDienste* table) {
  if (table)
    gDienste = *table;
  else
    gDienste = DachDienste{};
  return 1;
}
