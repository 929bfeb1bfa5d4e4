// The host's QWidget behind the editor's opaque widget pointer.
#include "sketchsrv/hostwidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "app/ui/qtpump.h"
#include "platform/gdi/gdi_qt.h"

namespace sketch {
namespace {

// Paints the work window's image over whatever the host paints, and hands
// the widget's size changes to the editor.
class THostScreenFilter final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != widget_ || !window_) return false;
    if (e->type() == QEvent::Paint) {
      // Bringing the image up to date (here or in the host's paint through
      // e2D_Paint) marks the window changed again, which must not ask for
      // another paint: the event loop would never rest.
      painting_ = true;
      // The host's own paint runs first; the picture covers it.
      widget_->removeEventFilter(this);
      QCoreApplication::sendEvent(widget_, e);
      if (widget_) widget_->installEventFilter(this);
      if (refresh_) refresh_();
      painting_ = false;
      if (!widget_) return true;
      gdi::TakeWindowDirty(window_);
      if (const QImage* image = gdi::WindowImage(window_)) {
        QPainter p(widget_);
        p.drawImage(0, 0, *image);
      }
      return true;
    }
    if (e->type() == QEvent::Resize && resized_) resized_();
    return false;
  }

  bool painting_ = false;
  QPointer<QWidget> widget_;
  gdi::Window* window_ = nullptr;
  void (*refresh_)() = nullptr;
  void (*resized_)() = nullptr;
};

THostScreenFilter& Filter() {
  static THostScreenFilter* f = new THostScreenFilter;  // lives as long as the library
  return *f;
}

}  // namespace

void HostWidgetSize(void* widget, int& width, int& height) {
  auto* w = static_cast<QWidget*>(widget);
  width = w ? w->width() : 0;
  height = w ? w->height() : 0;
}

void HostWidgetUpdate(void* widget) {
  if (Filter().painting_) return;
  if (auto* w = static_cast<QWidget*>(widget)) w->update();
}

void HostWidgetAttach(void* widget, gdi::Window* window, void (*refresh)(), void (*resized)()) {
  THostScreenFilter& f = Filter();
  if (f.widget_) f.widget_->removeEventFilter(&f);
  f.widget_ = static_cast<QWidget*>(widget);
  f.window_ = window;
  f.refresh_ = refresh;
  f.resized_ = resized;
  if (f.widget_) {
    // The picture covers the whole widget: the toolkit need not clear it.
    f.widget_->setAttribute(Qt::WA_OpaquePaintEvent);
    f.widget_->installEventFilter(&f);
    f.widget_->update();
  }
}

void HostWidgetDetach(void* widget) {
  THostScreenFilter& f = Filter();
  if (!f.widget_ || f.widget_ != static_cast<QWidget*>(widget)) return;
  f.widget_->removeEventFilter(&f);
  f.widget_->setAttribute(Qt::WA_OpaquePaintEvent, false);  // the toolkit clears it again
  f.widget_->update();
  f.widget_ = nullptr;
  f.window_ = nullptr;
  f.refresh_ = f.resized_ = nullptr;
}

std::unique_ptr<IGatePump> MakeHostPump() { return std::make_unique<TQtGatePump>(); }

}  // namespace sketch
