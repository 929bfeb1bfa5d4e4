// The work window's thin widget: paints the backing image and turns Qt mouse
// and key events into the work window's events.
#include "app/ui/workwidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/shell/workwin.h"
#include "platform/gdi/gdi_qt.h"

namespace {

void OnUpdate(gdi::HWND, void* context) { static_cast<TWorkWidget*>(context)->update(); }

uint8_t ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b = Qt::NoButton) {
  uint8_t s = 0;
  if (m & Qt::ShiftModifier) s |= 1;
  if (m & Qt::AltModifier) s |= 2;
  if (m & Qt::ControlModifier) s |= 4;
  if (b & Qt::LeftButton) s |= 8;
  if (b & Qt::RightButton) s |= 16;
  if (b & Qt::MiddleButton) s |= 32;
  return s;
}

int ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 3;
    default: return 0;
  }
}

int16_t Coord(double v) { return int16_t(qBound(-32768.0, v, 32767.0)); }

}  // namespace

TWorkWidget::TWorkWidget(TGdtDLL* workWindow, QWidget* parent) : QWidget(parent), work_(workWindow) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  gdi::SetUpdateProc(work_->Window(), &OnUpdate, this);
}

TWorkWidget::~TWorkWidget() { gdi::SetUpdateProc(work_->Window(), nullptr, nullptr); }

void TWorkWidget::paintEvent(QPaintEvent*) {
  work_->Paint();
  if (const QImage* image = gdi::WindowImage(work_->Window())) {
    QPainter p(this);
    p.drawImage(0, 0, *image);
  }
}

void TWorkWidget::resizeEvent(QResizeEvent*) { work_->Resize(width(), height()); }

void TWorkWidget::mouseMoveEvent(QMouseEvent* e) {
  work_->MouseMove(ShiftOf(e->modifiers(), e->buttons()), Coord(e->position().x()), Coord(e->position().y()));
}

void TWorkWidget::mousePressEvent(QMouseEvent* e) {
  work_->MouseDown(ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), Coord(e->position().x()),
                   Coord(e->position().y()));
}

void TWorkWidget::mouseReleaseEvent(QMouseEvent* e) {
  work_->MouseUp(ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), Coord(e->position().x()),
                 Coord(e->position().y()));
}

// Keys reach the input gate through the main window's key preview; the
// work window's own key handlers only see the toolkit's key code.
void TWorkWidget::keyPressEvent(QKeyEvent* e) {
  uint16_t key = uint16_t(e->nativeVirtualKey() ? e->nativeVirtualKey() : uint32_t(e->key()));
  work_->KeyDown(key, ShiftOf(e->modifiers()));
  QByteArray text = e->text().toLatin1();
  if (!text.isEmpty()) {
    char c = text[0];
    work_->KeyPress(c);
  }
}

void TWorkWidget::keyReleaseEvent(QKeyEvent* e) {
  uint16_t key = uint16_t(e->nativeVirtualKey() ? e->nativeVirtualKey() : uint32_t(e->key()));
  work_->KeyUp(key, ShiftOf(e->modifiers()));
}
