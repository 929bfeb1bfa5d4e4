// Toolkit key events as Windows virtual keys and ANSI characters.
#include "platform/gdi/qtkeys.h"

#include <QKeyEvent>

#include "platform/text/codepage.h"

namespace {
// The virtual keys with names of their own.
enum : uint16_t {
  // These values are the Windows key codes themselves, so they can't be renumbered. VirtualKeyOf
  // writes the codes of the remaining keys as literals.
  kBackspace = 0x08, kTab = 0x09, kClear = 0x0C, kReturn = 0x0D, kShiftKey = 0x10, kControl = 0x11,
  kMenu = 0x12, kEscape = 0x1B, kPrior = 0x21, kNext = 0x22, kEndKey = 0x23, kHome = 0x24, kLeft = 0x25,
  kUp = 0x26, kRight = 0x27, kDown = 0x28, kInsert = 0x2D, kDelete = 0x2E, kSubtract = 0x6D, kF1 = 0x70,
};
}  // namespace

// Each flag has its own bit, so they add up: Shift with the left button held gives 1 + 8 = 9.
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
  // Windows uses the upper-case ASCII codes for letters, whatever the Shift state.
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return uint16_t('A' + (k - Qt::Key_A));
  if (k >= Qt::Key_0 && k <= Qt::Key_9) {
    // The keypad's digits have keys of their own (numpad 0 is 0x60).
    const uint16_t d = uint16_t(k - Qt::Key_0);
    return (e->modifiers() & Qt::KeypadModifier) ? uint16_t(0x60 + d) : uint16_t('0' + d);
  }
  // Both sides number the function keys without gaps: F12 is 0x70 + 11 = 0x7B.
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return uint16_t(kF1 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Backspace: return kBackspace;
    // The toolkit reports Shift+Tab as Key_Backtab; without this case it would lose its key code.
    case Qt::Key_Tab: case Qt::Key_Backtab: return kTab;
    case Qt::Key_Clear: return kClear;
    case Qt::Key_Return: case Qt::Key_Enter: return kReturn;
    case Qt::Key_Shift: return kShiftKey;
    case Qt::Key_Control: return kControl;
    case Qt::Key_Alt: case Qt::Key_AltGr: return kMenu;
    case Qt::Key_Escape: return kEscape;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return kPrior;
    case Qt::Key_PageDown: return kNext;
    case Qt::Key_End: return kEndKey;
    case Qt::Key_Home: return kHome;
    case Qt::Key_Left: return kLeft;
    case Qt::Key_Up: return kUp;
    case Qt::Key_Right: return kRight;
    case Qt::Key_Down: return kDown;
    case Qt::Key_Insert: return kInsert;
    case Qt::Key_Delete: return kDelete;
    // Minus, plus, slash and period exist on the main block and on the keypad with different
    // codes. Only the keypad modifier tells them apart: minus is 0x6D there and 0xBD otherwise.
    case Qt::Key_Minus: return (e->modifiers() & Qt::KeypadModifier) ? uint16_t(kSubtract) : uint16_t(0xBD);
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
  // The print test turns away Tab, Return and Escape, whose text is a control character. A size of
  // 1 also turns away empty text and characters that need two UTF-16 units.
  return t.size() == 1 && t[0].isPrint();
}

// Looks at the first UTF-16 unit only. Control characters aren't filtered out here as they are in
// TypesCharacter. A conversion that loses the character, or gives other than one byte, returns 0
// rather than a substitute.
unsigned char AnsiCharOf(const QKeyEvent* e) {
  const QString t = e->text();
  if (t.isEmpty()) return 0;
  bool lossy = false;
  const std::string a = plat::Utf8ToAnsi(t.left(1).toStdString(), &lossy);
  if (lossy || a.size() != 1) return 0;
  return static_cast<unsigned char>(a[0]);
}
