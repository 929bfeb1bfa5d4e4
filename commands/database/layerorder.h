#pragma once
// Deleting layers after a question (557), deleting the layer named in an
// argument record (558), and ordering the layer list (1100).

#include <cstdint>

#include "kernel/base/cmdnumbers.h"
#include "libs/vxformat/lgladdr.h"

#pragma pack(push, 1)
// Argument record of command 558: the layer to delete.
struct TLyrDeleteArgRec {
  TLglAddr layer;
};
#pragma pack(pop)

int16_t CmdLyrDeleteAsk(uint8_t mode, void* state, void* arg);
int16_t CmdLyrDeleteArg(uint8_t mode, void* state, void* arg);
int16_t CmdLyrOrder(uint8_t mode, void* state, void* arg);
// Makes 558 the caller's next command on its record.
void CallCmd558(const TLglAddr& layer, TLyrDeleteArgRec& rec, int16_t& result);

// Sorts the layer list by the 8-character names, byte by byte (capitals
// before small letters), with progress on the prompt line; false when a
// break ended it early (the list then partly sorted).
bool LyrSortByName();

void RegisterLayerOrderCommands();
