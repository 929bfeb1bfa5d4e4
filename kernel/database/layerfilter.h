#pragma once
// The layer list's name filter: a pattern of up to 8 characters ("*" and "?"
// as in file names) and its switch, kept in the drawing's construction
// settings block (bytes 8..15 the blank-padded pattern, byte 16 the switch).
// While it is in force the layer choice offers only the layers whose
// 8-character name matches, without regard to case.
#include <string>

#include "kernel/database/records.h"

// The pattern in force (trailing blanks removed); false when the filter is
// off, empty or the drawing has no settings block.
bool LayerListFilter(std::string& pattern);
// True when the layer's name matches the pattern (an empty one matches all).
bool LayerNameMatches(const TLyrRec& l, const std::string& pattern);
