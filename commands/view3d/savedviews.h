#pragma once
// The drawing's named saved views (command 1006) and the list helpers it
// shares: the count, a name test (names compared as 8 characters, blank
// padded) and a new view holding the working view at the end of the list.

#include <cstdint>
#include <string>

#include "kernel/database/records.h"

int16_t SavedViewCount();
bool SavedViewNameUsed(const std::string& name, TViewRec* found = nullptr);
// The plane view's named-view store: the view count raised and the info line
// naming the view; false when the name is refused or storage runs out.
bool SavedViewAdd(const std::string& name);

int16_t CmdSavedViews1006(uint8_t mode, void* state, void* arg);
