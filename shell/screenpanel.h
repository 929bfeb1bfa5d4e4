#pragma once
// Screen panels: small forms that the program paints into the kernel screen
// through the graphics device, not toolkit controls: a filled rectangle with
// a double frame, text labels, input elements (text, real, length, angle,
// integer, yes/no) and menu buttons. While a panel is shown the pixels under
// it are kept and put back when it goes away. One panel at a time is the
// current panel: the screen nodes send it clicks, hover and hints, and the
// line editor shows typed text in its current element.
//
// Keys a panel gives: 4000 + n for button n, 4200 + n for element n, 350 for
// a right-button pick of a button (the pick text then holds the first 8
// characters of the button's label).
//
// The panel points to its creator's arrays of buttons, labels and elements.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/base/viewslots.h"

struct TPanelLabel {
  int16_t x, y;
  ShortStr<20> text;
};

enum : int16_t {
  kElemText = 1,
  kElemReal = 2,
  kElemLength = 3,
  kElemAngle = 4,
  kElemInteger = 5,
  kElemYesNo = 6,
};

struct TPanelElement {
  int16_t x1, y1, x2, y2;
  int16_t textY, labelX, valueX;
  int16_t maxInput;     // characters the editor may take
  int16_t fieldWidth;   // characters of the value shown
  ShortStr<20> label;
  int16_t type;         // kElem*
  ShortStr<255> text;   // type 1
  float real;           // types 2, 3, 4 (lengths internal units, angles radians)
  int16_t integer;      // type 5
  uint8_t yes;          // type 6
};

struct TScreenPanel {
  uint8_t visible;
  int16_t x1, y1, x2, y2;
  uint8_t saved;
  ShortStr<12> saveName;  // "NNNNNNNN.TMP" from the time of day
  int16_t buttonCount;
  TMenuButton* buttons;
  int16_t labelCount;
  TPanelLabel* labels;
  int16_t currentElement;  // 1-based
  int16_t elementCount;
  TPanelElement* elements;
  // How the 2D editor routes input events over the panel (PanelEvent): the
  // panel's kind, its flags (bit 0 its kind's handler takes events, bit 1
  // its callback runs first), the callback (1 when it took the event) and
  // a state byte the handlers keep.
  int16_t kind;
  uint16_t inputFlags;
  int16_t (*callback)(TScreenPanel& panel, int16_t eventClass, int16_t code);
  uint8_t inputState;
};

// Colours and sizes of the screen colour table that panels use.
struct TPanelColours {
  int16_t panel = 7, label = 0, value = 1, field = 15, cursorInsert = 12, cursorOver = 9;
  int16_t frame = 0, frame3D1 = 8, frame3D2 = 15;
  int16_t buttonWidth = 72, buttonHeight = 22;
};
TPanelColours& PanelColours();

// What panels need of the screen save, the bitmap files and the angle texts;
// empty slots: absent (nothing saved, the angle in degrees as a real text).
struct TPanelServices {
  int16_t (*saveRect)(int16_t x1, int16_t y1, int16_t x2, int16_t y2) = nullptr;     // 0, -1 refused
  int16_t (*restoreRect)(int16_t x1, int16_t y1, int16_t x2, int16_t y2) = nullptr;  // 0, -1 nothing
  bool (*rectToBmpFile)(int16_t x1, int16_t y1, int16_t x2, int16_t y2, PCStr file) = nullptr;
  bool (*bmpFileToScreen)(int16_t x, int16_t y, PCStr file) = nullptr;
  void (*formatAngle)(float angle, PStr dst, int cap) = nullptr;
};
TPanelServices& PanelServices();

constexpr int16_t kPanelKeyButton = 4000;
constexpr int16_t kPanelKeyElement = 4200;
constexpr int16_t kPanelKeyPick = 350;
constexpr int16_t kMsgYes = 2137;
constexpr int16_t kMsgNo = 2138;

void PanelGetCurrent(TScreenPanel*& out);
TScreenPanel* PanelCurrent();
void PanelSetCurrent(TScreenPanel* panel);
// The panel pick text (8 characters), emptied at the start of each input wait.
ShortStr<8>& PanelPickText();

void PanelInit(TScreenPanel& p, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t buttonCount,
               TMenuButton* buttons, int16_t labelCount, TPanelLabel* labels, int16_t elementCount,
               TPanelElement* elements);
void PanelSaveUnder(TScreenPanel& p);
void PanelRestoreUnder(TScreenPanel& p);
void PanelDraw(TScreenPanel& p);
void PanelElementDraw(TPanelElement& e);
void DrawFrame3D(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void PanelMove(TScreenPanel* p, int16_t dx, int16_t dy);
bool PanelSetButtonState(TScreenPanel& p, int16_t key, uint8_t state);
bool PanelButtonHint(TScreenPanel& p, int16_t key, Str255& out);
int16_t PanelHitTest(TScreenPanel& p, int16_t x, int16_t y, ShortStr<8>& pickText, uint8_t& flag1,
                     uint8_t& flag2, int16_t button);
void PanelSetCurrentElement(TScreenPanel& p, int16_t n);
void PanelGetCurrentElement(const TScreenPanel& p, int16_t& n);
void PanelFieldShowEdit(TScreenPanel& p, PCStr text, int16_t column, bool insert);
// The value text of an element as it is drawn (before the cut to the field width).
void PanelElementValueText(const TPanelElement& e, Str255& out);

void PanelElementInitText(TPanelElement& e, int16_t x, int16_t y, PCStr value, int16_t maxInput,
                          int16_t fieldWidth, PCStr label, int16_t labelWidth);
void PanelElementInitReal(TPanelElement& e, int16_t x, int16_t y, float value, int16_t maxInput,
                          int16_t fieldWidth, PCStr label, int16_t labelWidth);
void PanelElementInitLength(TPanelElement& e, int16_t x, int16_t y, float value, int16_t fieldWidth,
                            PCStr label, int16_t labelWidth);
void PanelElementInitAngle(TPanelElement& e, int16_t x, int16_t y, float value, int16_t fieldWidth,
                           PCStr label, int16_t labelWidth);
void PanelElementInitInteger(TPanelElement& e, int16_t x, int16_t y, int16_t value, int16_t maxInput,
                             int16_t fieldWidth, PCStr label, int16_t labelWidth);
void PanelElementInitYesNo(TPanelElement& e, int16_t x, int16_t y, bool value, int16_t fieldWidth,
                           PCStr label, int16_t labelWidth);
void PanelLabelSet(TPanelLabel& l, int16_t x, int16_t y, PCStr text);
void PanelButtonSet(TMenuButton& b, int16_t number, int16_t x, int16_t y, PCStr hint, PCStr label);
