// The stair part of designhost: an L-shaped stair with landing made by
// fitout, opened in the dialog library's stair dialog with the host's own
// preview (the stair as fitout generates it, drawn in an oblique view).
#pragma once

#include <string>

#include "platform/sys/dynlib.h"

namespace stairhost {

// Binds the stair entries of the dialog library and of fitout and makes
// the host's stair.
bool Load(plat::LibHandle dialogs, plat::LibHandle fitout);
// Opens the stair dialog on the host's stair; "OK " or "Storno " and the
// stair's risers and railing sides as the host then holds them.
std::string Edit(void* parent);
// Opens the stair maker's catalogue dialog on the host's catalogue stair
// (made at the first call on plan shape "G16-90"); "OK " or "Storno " and
// the stair's shape and height as the host then holds them.
std::string EditCatalogue(void* parent);

}  // namespace stairhost
