// The table of calls into the dormer and timber units.
#pragma once

#include "roofgenx.h"

const DachDienste& Dienste();
// True when the call is set; otherwise shows "Služba hostitele není k dispozici: name".
bool DienstVorhanden(const void* aufruf, const char* name);
