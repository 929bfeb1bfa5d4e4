// The work window's thin widget: paints the backing image and turns Qt mouse
// and key events into the work window's events.
#include "app/ui/workwidget.h"

#include "app/shell/keyconv.h"
#include "platform/text/codepage.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/shell/kernelcmds.h"
#include "app/shell/workwin.h"
#include "kernel/base/globals.h"
#include "platform/gdi/gdi_qt.h"

namespace {

// The widget being painted: copying the memory picture onto the window
// inside the paint asks for an update again, which must not start another
// paint (an event pump would then never run dry).
const TWorkWidget* g_painting = nullptr;

void OnUpdate(gdi::HWND, void* context) {
  auto* w = static_cast<TWorkWidget*>(context);
  if (w != g_painting) w->update();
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

void TWorkWidget::paintEvent(QPaintEvent*) {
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

uint8_t ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  uint8_t s = 0;
  if (m & Qt::ShiftModifier) s |= 1;
  if (m & Qt::AltModifier) s |= 2;
  if (m & Qt::ControlModifier) s |= 4;
  if (b & Qt::LeftButton) s |= 8;
  if (b & Qt::RightButton) s |= 16;
  if (b & Qt::MiddleButton) s |= 32;
  return s;
}

uint16_t VirtualKeyOf(const QKeyEvent* e) {
  const int k = e->key();
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return uint16_t('A' + (k - Qt::Key_A));
  if (k >= Qt::Key_0 && k <= Qt::Key_9) {
    // The keypad's digits have keys of their own (numpad 0 is 0x60).
    const uint16_t d = uint16_t(k - Qt::Key_0);
    return (e->modifiers() & Qt::KeypadModifier) ? uint16_t(0x60 + d) : uint16_t('0' + d);
  }
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return uint16_t(kVkF1 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Backspace: return kVkBackspace;
    case Qt::Key_Tab: case Qt::Key_Backtab: return kVkTab;
    case Qt::Key_Clear: return kVkClear;
    case Qt::Key_Return: case Qt::Key_Enter: return kVkReturn;
    case Qt::Key_Shift: return kVkShiftKey;
    case Qt::Key_Control: return kVkControl;
    case Qt::Key_Alt: case Qt::Key_AltGr: return kVkMenu;
    case Qt::Key_Escape: return kVkEscape;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return kVkPrior;
    case Qt::Key_PageDown: return kVkNext;
    case Qt::Key_End: return kVkEndKey;
    case Qt::Key_Home: return kVkHome;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_Insert: return kVkInsert;
    case Qt::Key_Delete: return kVkDelete;
    case Qt::Key_Minus: return (e->modifiers() & Qt::KeypadModifier) ? uint16_t(kVkSubtract) : uint16_t(0xBD);
    case Qt::Key_Plus: return (e->modifiers() & Qt::KeypadModifier) ? uint16_t(0x6B) : uint16_t(0xBB);
    case Qt::Key_Asterisk: return 0x6A;
    case Qt::Key_Slash: return (e->modifiers() & Qt::KeypadModifier) ? uint16_t(0x6F) : uint16_t(0xBF);
    case Qt::Key_Period: return (e->modifiers() & Qt::KeypadModifier) ? uint16_t(0x6E) : uint16_t(0xBE);
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_ScrollLock: return 0x91;
    case Qt::Key_NumLock: return 0x90;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_Print: return 0x2C;
    default: return 0;
  }
}

bool TypesCharacter(const QKeyEvent* e) {
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString t = e->text();
  return t.size() == 1 && t[0].isPrint();
}

unsigned char AnsiCharOf(const QKeyEvent* e) {
  const QString t = e->text();
  if (t.isEmpty()) return 0;
  bool lossy = false;
  const std::string a = plat::Utf8ToAnsi(t.left(1).toStdString(), &lossy);
  if (lossy || a.size() != 1) return 0;
  return static_cast<unsigned char>(a[0]);
}
