#pragma once
// Command 1079: the drawing linked to a record of a dBase table chosen in
// the table browser (argument: 0 a new link, 1 the stored link's table
// again, 2 the station's default table, 3 both).

#include <cstdint>

constexpr int16_t kCmdDbTableLink = 1079;

int16_t CmdDbTableLink(uint8_t mode, void* state, void* arg);
void RegisterDbTableLinkCommand();
