#pragma once
// Whether a display is there to show the program's windows on: the
// toolkit ends the process when it cannot reach one, so the program asks
// first and says so itself.

#include <string>

namespace plat {

// True when the windows can be shown: a platform without a display
// (QT_QPA_PLATFORM offscreen, minimal, vnc, ...) always; a Wayland session
// with WAYLAND_DISPLAY set; else DISPLAY names an X server that answers
// (a local display ":N" is tried on its socket; a remote one is trusted).
bool DisplayAvailable();

// The display as DISPLAY names it ("" when unset).
std::string DisplayName();

}  // namespace plat
