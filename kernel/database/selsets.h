#pragma once
// Selection-set membership in the open drawing: each of the 16 sets is a
// chain of one-chunk blocks (libs/vxformat/selset.h) with seven member slots;
// the heads are in the drawing state. Bit N of a member's ss word mirrors
// its membership in set N.

#include <cstdint>

#include "kernel/database/records.h"

// Adds an entity address to set n (a free slot, else a new block in front).
bool SelSetAddMember(int16_t n, const TLglAddr& ent);
// Clears every slot of set n that holds the address; blocks left empty are
// freed. True when the address was found.
bool SelSetRemoveMember(int16_t n, const TLglAddr& ent);
// Number of members of set n.
int32_t SelSetCount(int16_t n);
