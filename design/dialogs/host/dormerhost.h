// The dormer dialog part of designhost: a standing dormer on the front of
// a 12 by 8 metre roof, edited through the dialog library's C entry.
#pragma once

#include <string>

#include "platform/sys/dynlib.h"

namespace dormerhost {

// Binds the dormer entry of the dialog library and makes the host's roof
// with its standing dormer.
bool Load(plat::LibHandle dialogs);
// Opens the dormer's dialog; "OK " or "Storno " and the dormer's measures
// as the host then holds them.
std::string Edit(void* parent);

}  // namespace dormerhost
