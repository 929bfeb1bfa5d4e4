// The host's QWidget behind the editor's opaque widget pointer.
#include "sketchsrv/hostwidget.h"

#include <QWidget>

#include "app/ui/qtpump.h"

namespace sketch {

void HostWidgetSize(void* widget, int& width, int& height) {
  auto* w = static_cast<QWidget*>(widget);
  width = w ? w->width() : 0;
  height = w ? w->height() : 0;
}

void HostWidgetUpdate(void* widget) {
  if (auto* w = static_cast<QWidget*>(widget)) w->update();
}

std::unique_ptr<IGatePump> MakeHostPump() { return std::make_unique<TQtGatePump>(); }

}  // namespace sketch
