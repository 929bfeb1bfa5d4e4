#pragma once
// The walk that rotate, enlarge and mirror share: every entity of a scan is
// transformed in place (noted for undo before it changes) or, in copy mode,
// a copy on its own layer is made and transformed (noted as added), walls go
// into a set for their junctions, copies may join the active named set.
// The caller brackets the walk with its undo step.
//
// Also the transfer port through which the database's moves and copies of
// scans reach the entity transforms (installed by the command registration).

#include <cstdint>
#include <functional>

#include "kernel/database/entscan.h"

struct TXformWalk {
  bool copy = false;
  int16_t collectSet = -1;  // copies join this named set (0..7), -1 none
  int16_t wallSet = -1;     // walls transformed go into this set, -1 none
  bool noteFirst = false;   // move mode notes the whole scan before the walk
  bool stopOnFail = false;  // a copy that cannot be made (or a failed transform) ends the walk
  bool newCadid = false;    // copies get a new CADID instead of their source's
  int16_t copySet = -1;     // copies join this working set, -1 none
};

// Walks the scan; xf changes the record in place and may write its linked
// records (false: it failed). Gives the number of entities transformed.
int32_t XformScan(const TEntScan& scan, const TXformWalk& w, const std::function<bool(TEntRec&)>& xf);

// Adds every member of set `from` to named set `to`, taking them out of `from`.
void CollectInto(int16_t from, int16_t to);

void EditTransferPortInstall();
