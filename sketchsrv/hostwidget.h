#pragma once
// The host's widget as the editor's kernel sees it (the only place the
// component touches the toolkit): its size, a repaint request, the work
// window's picture painted into it, and the gate's message loop over the
// toolkit's event loop.
#include <memory>

class IGatePump;

namespace gdi {
struct Window;
}

namespace sketch {

// The widget is a QWidget* passed as an opaque pointer; nullptr gives 0 x 0.
void HostWidgetSize(void* widget, int& width, int& height);
void HostWidgetUpdate(void* widget);
// From now on the widget shows the window's image: each paint of the widget
// first calls refresh (which brings the image up to date), then paints the
// image; each resize calls resized. One widget at a time.
void HostWidgetAttach(void* widget, gdi::Window* window, void (*refresh)(), void (*resized)());
void HostWidgetDetach(void* widget);
std::unique_ptr<IGatePump> MakeHostPump();

}  // namespace sketch
