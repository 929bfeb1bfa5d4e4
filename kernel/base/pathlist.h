#pragma once
// The folder list: the path-table entries that have a label, in entry
// order, each with its label and its full path (the drawing properties
// dialog lists them).
//
// The label of entry n is the text of message 7400 + n; an entry whose
// label is empty is not listed.

#include <cstdint>

#include "kernel/base/shortstr.h"

constexpr int16_t kMsgPathLabelBase = 7400;

// The next entry of the folder list: its label and its path (GetPath, which
// here leaves the last-entry record as it was); 1 for an entry, 0 at the end,
// after which the walk starts again from the first entry. 0 without the
// kernel state.
int16_t PathListNext(PStr label, int labelCap, PStr path, int pathCap);
// The next PathListNext starts from the first entry.
void PathListRestart();
