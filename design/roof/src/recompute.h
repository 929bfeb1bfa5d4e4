// The recomputation of a roof from its contour, settings and dormers.
#pragma once

#include <cstdint>

#include "dach_modell.h"

// The recomputation and the cancel window's entries are exported (roofgenx.h).
#include "roofgenx.h"
