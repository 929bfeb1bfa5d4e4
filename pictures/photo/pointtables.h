#pragma once
// Commands 1085 and 1086: the standpoint table and the control-point table
// of the photo evaluation on the function keys, ten items a page. Items are
// added (name, text, x, y, z typed), deleted, loaded from and saved to a
// point table file; in pick mode a chosen item's coordinates go back to the
// caller (TPointTableArgRec).

#include <cstdint>

void CallCmd1085(uint8_t pickMode, struct TPointTableArgRec& rec, int16_t& result);
int16_t CmdStandpointTable(uint8_t mode, void* state, void* arg);
int16_t CmdControlPointTable(uint8_t mode, void* state, void* arg);
