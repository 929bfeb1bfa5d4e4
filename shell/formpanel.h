#pragma once
// The macro form: one screen panel with up to 20 buttons, 30 labels and 30
// input elements that a macro program fills, shows, lets the user edit and
// reads back. The operations below are what the macro language's form
// built-ins call; command 1089 runs the editing (command 1090, the loop
// over the elements) and writes the key that ended it into a macro
// variable.
//
// Numbers are 1-based. A button number outside 1..20, a label or element
// number outside 1..30, or a count above those limits is refused: the
// operation changes nothing, shows message 8405 and returns false.

#include <cstdint>

#include "shell/screenpanel.h"
#include "kernel/base/shortstr.h"

constexpr int kFormButtons = 20, kFormLabels = 30, kFormElements = 30;

struct TFormBlock {
  TScreenPanel* previous;  // the panel current when the form was created
  TScreenPanel panel;
  TMenuButton buttons[kFormButtons];
  TPanelLabel labels[kFormLabels];
  TPanelElement elements[kFormElements];
};

// Allocates the zero-filled block at start-up (false when memory runs out);
// FormBlock() is null before.
bool FormBlockAlloc();
TFormBlock* FormBlock();

bool FormCreate(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t buttons, int16_t labels, int16_t elements);
bool FormLabelSet(int16_t n, int16_t x, int16_t y, PCStr text);
bool FormButtonSet(int16_t n, int16_t x, int16_t y, PCStr hint, PCStr label);
bool FormElementText(int16_t n, int16_t x, int16_t y, PCStr text, int16_t maxLen, int16_t fieldWidth, PCStr label,
                     int16_t labelWidth);
bool FormElementReal(int16_t n, int16_t x, int16_t y, float value, int16_t maxLen, int16_t fieldWidth, PCStr label,
                     int16_t labelWidth);
bool FormElementLength(int16_t n, int16_t x, int16_t y, float value, int16_t fieldWidth, PCStr label,
                       int16_t labelWidth);
bool FormElementAngle(int16_t n, int16_t x, int16_t y, float value, int16_t fieldWidth, PCStr label,
                      int16_t labelWidth);
bool FormElementInteger(int16_t n, int16_t x, int16_t y, int16_t value, int16_t maxLen, int16_t fieldWidth,
                        PCStr label, int16_t labelWidth);
bool FormElementYesNo(int16_t n, int16_t x, int16_t y, uint8_t value, int16_t fieldWidth, PCStr label,
                      int16_t labelWidth);
void FormShow();
void FormDraw();
void FormDrawElements();
void FormClose();
// The element's stored values; the setters change only the value (the
// macro redraws). The real, length and angle accessors share one float.
bool FormGetText(int16_t n, ShortStr<255>& out);
bool FormSetText(int16_t n, PCStr text);
bool FormGetReal(int16_t n, float& out);
bool FormSetReal(int16_t n, float v);
inline bool FormGetLength(int16_t n, float& out) { return FormGetReal(n, out); }
inline bool FormGetAngle(int16_t n, float& out) { return FormGetReal(n, out); }
inline bool FormSetLength(int16_t n, float v) { return FormSetReal(n, v); }
inline bool FormSetAngle(int16_t n, float v) { return FormSetReal(n, v); }
bool FormGetInteger(int16_t n, int16_t& out);
bool FormSetInteger(int16_t n, int16_t v);
bool FormGetYesNo(int16_t n, uint8_t& out);
bool FormSetYesNo(int16_t n, uint8_t v);

// How command 1089 reaches the macro machine: the address of the variable
// that receives the key (taken from the machine's stack) and the write of a
// 16-bit value there. The macro module sets both; without them the key
// goes nowhere.
struct TFormMacroPort {
  int32_t (*popAddress)() = nullptr;
  void (*pokeWord)(int32_t address, uint16_t value) = nullptr;
};
TFormMacroPort& FormMacroPort();

void CallCmd2014(int16_t& result);
void RegisterFormCommands();
