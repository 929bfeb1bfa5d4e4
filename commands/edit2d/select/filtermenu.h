#pragma once
// The selection filter's menu (1137): the filter's switches laid over the
// selection keys while the user may go on selecting; each criterion, turned
// on, leads into its values; named sets, the previous selection and filter
// files. The menu works on a copy of the filter and writes it back whenever
// it ends, active exactly when some criterion is on.

#include <cstdint>

int16_t CmdSelectFilterMenu(uint8_t mode, void* state, void* arg);  // 1137

// The entity kind at position 1..26 of the kind menu; 0 outside.
int16_t SelFilterKindAt(int n);
