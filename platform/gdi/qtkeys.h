#pragma once
// Toolkit key events as the program's key tables name them: the Windows
// virtual key and the typed ANSI character. User-interface code only.
#include <cstdint>

#include <QtCore/qnamespace.h>

class QKeyEvent;

// The Windows virtual key of a toolkit key event, as the input gate's key
// tables name keys (letters and digits their upper-case character, F1 0x70,
// the arrows 0x25 to 0x28, ...); 0 for keys the tables have no name for.
uint16_t VirtualKeyOf(const QKeyEvent* e);
// The character a key event types, in the ANSI code page (0 for none or a
// character the code page lacks).
unsigned char AnsiCharOf(const QKeyEvent* e);
// Whether a key event types a printable character (Shift alone allowed);
// while the kernel reads a text, such keys type and are no menu shortcuts.
bool TypesCharacter(const QKeyEvent* e);
// The shift state of the input gate: Shift 1, Alt 2, Ctrl 4, and the
// buttons held: left 8, right 16, middle 32.
uint8_t ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b = Qt::NoButton);
