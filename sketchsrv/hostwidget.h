#pragma once
// The host's widget as the editor's kernel sees it (the only place the
// component touches the toolkit): its size, a repaint request, and the
// gate's message loop over the toolkit's event loop.
#include <memory>

class IGatePump;

namespace sketch {

// The widget is a QWidget* passed as an opaque pointer; nullptr gives 0 x 0.
void HostWidgetSize(void* widget, int& width, int& height);
void HostWidgetUpdate(void* widget);
std::unique_ptr<IGatePump> MakeHostPump();

}  // namespace sketch
