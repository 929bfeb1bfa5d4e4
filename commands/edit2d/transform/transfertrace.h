#pragma once
// Debug switch 1 of the 3D debug menu, a diagnostic switch only: while it is
// on, every run of the layer and zone transfers (576 and 577 move and copy to
// a layer, 600 and 601 move and copy to a zone) writes one line to the debug
// log: the command, the vector and the number of entities moved or copied.
// The drawing, the prompts and the results are never changed by it. The 3D
// settings own the switch and name it here.

#include <cstdint>

#include "libs/vxformat/vec3.h"

// The switch's byte (nullptr: off). It must outlive every transfer.
void SetTransferTraceSwitch(const uint8_t* on);
// The line of one run, written only while the switch is on.
void TransferTrace(int16_t command, const TVec3& v, int32_t count);
