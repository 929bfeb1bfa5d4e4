// The work window's thin widget: paints the backing image and turns Qt mouse
// and key events into the work window's events.
#include "app/ui/workwidget.h"

#include "shell/keyconv.h"
#include "platform/text/codepage.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "app/ui/qtpump.h"
#include "shell/kernelcmds.h"
#include "shell/workwin.h"
#include "kernel/base/globals.h"
#include "platform/gdi/gdi_qt.h"

namespace {

// The widget being painted: copying the memory picture onto the window
// inside the paint asks for an update again, which must not start another
// paint (an event pump would then never run dry).
const TWorkWidget* g_painting = nullptr;

void OnUpdate(gdi::HWND, void* context) {
  auto* w = static_cast<TWorkWidget*>(context);
  if (w != g_painting) w->AskPaint();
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

// The kernel reads a text: the text cursor is on in the drawing, or the
// input panel edits a text.
bool KernelReadsText() { return (KernelGlobals && KernelGlobals->TextCursorOn) || FnKeyBar().editMode; }

}  // namespace

TWorkWidget::TWorkWidget(TGdtDLL* workWindow, QWidget* parent) : QWidget(parent), work_(workWindow) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  gdi::SetUpdateProc(work_->Window(), &OnUpdate, this);
}

TWorkWidget::~TWorkWidget() { gdi::SetUpdateProc(work_->Window(), nullptr, nullptr); }

// Menu shortcuts are offered a key before the widget sees it; a key that
// types a character while the kernel reads a text is taken here, so that
// "b" types b instead of starting the move.
bool TWorkWidget::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride && KernelReadsText() && TypesCharacter(static_cast<QKeyEvent*>(e))) {
    e->accept();
    return true;
  }
  return QWidget::event(e);
}

void TWorkWidget::AskPaint() {
  if (!GatePaintsHeld() || !painted_.isValid() || painted_.elapsed() >= kHeldPaintMs) {
    update();
    return;
  }
  if (paintDue_) return;
  paintDue_ = true;
  GateHoldPaint(this);
  // Its moment comes in any event loop (a dialog's too), unless a paint
  // came first.
  QTimer::singleShot(int(kHeldPaintMs - painted_.elapsed()), this, [this] {
    if (!paintDue_) return;
    paintDue_ = false;
    update();
  });
}

void TWorkWidget::paintEvent(QPaintEvent*) {
  painted_.start();
  paintDue_ = false;
  g_painting = this;
  work_->Paint();
  g_painting = nullptr;
  // Shown now: the next drawing on the window asks for a paint again.
  gdi::TakeWindowDirty(work_->Window());
  if (const QImage* image = gdi::WindowImage(work_->Window())) {
    QPainter p(this);
    p.drawImage(0, 0, *image);
  }
}

// After the new size the cross-hairs go where the pointer is: the window
// growing or shrinking under a still pointer sends no move, and the
// cross-hairs stood where the pointer had been before (or, with the pointer
// now outside, inside the window still). The move (or the leave) follows
// the resize's redraw in the kernel's queue.
void TWorkWidget::resizeEvent(QResizeEvent*) {
  work_->Resize(width(), height());
  const QPoint p = mapFromGlobal(QCursor::pos());
  if (rect().contains(p))
    work_->MouseMove(ShiftOf(QGuiApplication::keyboardModifiers(), QGuiApplication::mouseButtons()), Coord(p.x()),
                     Coord(p.y()));
  else
    work_->MouseLeave();
}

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

void TWorkWidget::leaveEvent(QEvent*) { work_->MouseLeave(); }

// Keys go to the work window's key handlers as virtual keys and typed
// characters; the main window hands them on to the input gate.
void TWorkWidget::keyPressEvent(QKeyEvent* e) {
  uint16_t key = VirtualKeyOf(e);
  if (key) work_->KeyDown(key, ShiftOf(e->modifiers()));
  char c = char(AnsiCharOf(e));
  // The keypad's decimal key types the decimal point whatever the
  // keyboard's layout gives it.
  if ((e->modifiers() & Qt::KeypadModifier) && (c == ',' || c == 8) &&
      (e->key() == Qt::Key_Comma || e->key() == Qt::Key_Period || e->key() == Qt::Key_Delete))
    c = '.';
  if (c) work_->KeyPress(c);
}

void TWorkWidget::keyReleaseEvent(QKeyEvent* e) {
  uint16_t key = VirtualKeyOf(e);
  if (key) work_->KeyUp(key, ShiftOf(e->modifiers()));
}
