#pragma once
// Toolkit view of the drawing layer, for user-interface code only: the
// backing image of a window, which its widget shows.

#include <QImage>

#include "platform/gdi/gdi.h"

namespace gdi {

// nullptr for an unknown window. The image may be larger than the client
// area by one pixel each way when the area is empty.
const QImage* WindowImage(HWND w);

}  // namespace gdi
