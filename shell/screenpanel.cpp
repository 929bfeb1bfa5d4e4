// Screen panels: set-up, drawing, save-under, hit test and element values.
#include "shell/screenpanel.h"

#include <numbers>
#include <string>

#include "shell/gdtcall.h"
#include "kernel/base/bits.h"
#include "kernel/base/fileio.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"

namespace {

// The panel is not owned. PanelSaveUnder makes its panel the current one, while PanelRestoreUnder
// leaves this pointer as it is, so going back to another panel or to none takes a PanelSetCurrent.
TScreenPanel* gCurrent = nullptr;
ShortStr<8> gPick;
TPanelColours gColours;
TPanelServices gServices;

int16_t CharW() { return PanelLook().charWidth; }
int16_t CharH() { return PanelLook().charHeight; }

std::string C(PCStr s) { return std::string(StrView(s)); }

// Characters from..from + n - 1 (1-based) of a short string.
std::string_view Sub(PCStr s, int from, int n) {
  // The result is a view into the storage of s, so it must be used or copied while s lives. A
  // start outside the string or a count below 1 gives an empty view, and a count past the end is
  // cut: from 3, count 2 of "Height" gives "ig".
  std::string_view v = StrView(s);
  if (from < 1 || size_t(from) > v.size() || n <= 0) return {};
  return v.substr(size_t(from - 1), size_t(n));
}

void Text(int16_t x, int16_t y, PCStr s, int16_t back, int16_t colour) {
  // The colours change places here: Text takes the background before the text colour, GdtText the
  // text colour first.
  GdtText(x, y, C(s).c_str(), colour, back, 1, 0);
}

void BmpName(const TScreenPanel& p, Str255& out) {
  // The name up to the dot is kept, so "01234567.TMP" becomes "01234567.bmp". Saving and restoring
  // both derive the file from saveName, which therefore must not change between the two.
  std::string_view n = p.saveName.view();
  out = n.substr(0, n.find('.'));
  StrAppendLong(out, 255, ".bmp");
}

void InitElement(TPanelElement& e, int16_t type, int16_t x, int16_t y, int16_t maxInput, int16_t fieldWidth,
                 PCStr label, int16_t labelWidth) {
  // This clears the values of every type, so the PanelElementInit functions store their value
  // after the call, not before it.
  e = TPanelElement{};
  e.type = type;
  e.x1 = x, e.y1 = y;
  // With x 100, 8-pixel characters, label width 10 and field width 12, x2 is 100 + 8 + 8 * 22 =
  // 284. The label starts at 104 and the value at 184; 12 characters end at 280, which leaves 4
  // pixels on each side for the frame. The font size is read now, so a later change of font does
  // not resize the element.
  e.x2 = int16_t(x + 8 + CharW() * (labelWidth + fieldWidth));
  e.y2 = int16_t(y + CharH() + 4);
  e.textY = int16_t(y + 2);
  e.labelX = int16_t(x + 4);
  e.valueX = int16_t(x + 4 + labelWidth * CharW());
  e.maxInput = maxInput;
  e.fieldWidth = fieldWidth;
  // The text is cut to the 20 characters the field holds. The value column comes from labelWidth
  // and not from this text, so a label longer than labelWidth runs into the value.
  e.label = Sub(label, 1, 20);
}

bool InRect(int16_t x, int16_t y, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  return PtInRect16(x, y, TRect16{x1, y1, x2, y2});
}

}  // namespace

TPanelColours& PanelColours() { return gColours; }
TPanelServices& PanelServices() { return gServices; }
void PanelGetCurrent(TScreenPanel*& out) { out = gCurrent; }
TScreenPanel* PanelCurrent() { return gCurrent; }
void PanelSetCurrent(TScreenPanel* panel) { gCurrent = panel; }
ShortStr<8>& PanelPickText() { return gPick; }

void PanelInit(TScreenPanel& p, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t buttonCount,
               TMenuButton* buttons, int16_t labelCount, TPanelLabel* labels, int16_t elementCount,
               TPanelElement* elements) {
  Str255 name;
  // A day has 86,400,000 milliseconds, so the number has at most 8 digits; with the padding and
  // ".TMP" the name exactly fills the 12 characters of saveName.
  LongIntToStr(MsecOfDay(), name);
  PadStr(name, 255, 8, '_');
  StrAppendLong(name, 255, ".TMP");
  p.saveName = name.view();
  p.visible = 1;
  // Until PanelSaveUnder sets this flag, PanelRestoreUnder does nothing.
  p.saved = 0;
  p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
  p.buttonCount = buttonCount, p.buttons = buttons;
  p.labelCount = labelCount, p.labels = labels;
  p.elementCount = elementCount, p.elements = elements;
  // This is 1 even for a panel without elements; PanelFieldShowEdit checks the range before it
  // uses the index.
  p.currentElement = 1;
  p.kind = 0, p.inputFlags = 0, p.callback = nullptr, p.inputState = 0;
}

void PanelSaveUnder(TScreenPanel& p) {
  // Call this before PanelDraw, or the pixels kept are those of the panel itself.
  gCurrent = &p;
  p.saved = 1;
  // An empty slot counts as a refusal (-1), and a refusal sends the pixels to the bitmap file
  // instead.
  int16_t r = gServices.saveRect ? gServices.saveRect(p.x1, p.y1, p.x2, p.y2) : -1;
  if (r == -1 && gServices.rectToBmpFile) {
    Str255 bmp;
    BmpName(p, bmp);
    gServices.rectToBmpFile(p.x1, p.y1, p.x2, p.y2, bmp);
  }
}

void PanelRestoreUnder(TScreenPanel& p) {
  if (!p.saved) return;
  // The rectangle is the panel's present one. To move a shown panel, restore first, then call
  // PanelMove, then save under the new place; moving first would put the old pixels back in the
  // wrong place.
  int16_t r = gServices.restoreRect ? gServices.restoreRect(p.x1, p.y1, p.x2, p.y2) : -1;
  if (r == -1) {
    Str255 bmp;
    BmpName(p, bmp);
    // The file is deleted after it has been put on the screen; if that fails, it stays on the
    // disk.
    if (gServices.bmpFileToScreen && gServices.bmpFileToScreen(p.x1, p.y1, bmp)) FDelete(bmp);
  }
  // PanelDraw ignores the panel from here on. PanelSaveUnder does not set visible again, so
  // whoever shows the same panel a second time must do it.
  p.visible = 0;
  p.saved = 0;
}

void DrawFrame3D(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  // Two nested rectangles make a frame two pixels thick: for 10,10 to 50,30 the second pass draws
  // 11,11 to 49,29. Top and right share one colour, bottom and left the other.
  for (int i = 0; i < 2; ++i) {
    int16_t a = int16_t(x1 + i), b = int16_t(y1 + i), c = int16_t(x2 - i), d = int16_t(y2 - i);
    GdtLine(a, b, c, b, gColours.frame3D1);
    GdtLine(c, b, c, d, gColours.frame3D1);
    GdtLine(a, d, c, d, gColours.frame3D2);
    GdtLine(a, b, a, d, gColours.frame3D2);
  }
}

void PanelElementValueText(const TPanelElement& e, Str255& out) {
  // Emptied first, so an unknown type gives an empty text.
  out = "";
  switch (e.type) {
    case kElemText: out = e.text; break;
    case kElemReal: RealToStr(out, e.real); break;
    case kElemLength: MsgAddDisSigned(out, 255, true, e.real); break;
    case kElemAngle:
      // Angles are kept in radians; without the service pi/2 is written as 90 degrees.
      if (gServices.formatAngle) gServices.formatAngle(e.real, out, 255);
      else RealToStr(out, float(e.real * 180.0 / std::numbers::pi));
      break;
    case kElemInteger: ShortToStr(e.integer, out); break;
    case kElemYesNo: MsgSet(out, 255, e.yes ? kMsgYes : kMsgNo); break;
    default: break;
  }
}

void PanelElementDraw(TPanelElement& e) {
  Str255 v;
  PanelElementValueText(e, v);
  // The cut keeps a long value inside the rectangle that InitElement sized for fieldWidth
  // characters.
  if (v.len() > e.fieldWidth) v = Sub(v, 1, e.fieldWidth);
  // The fill wipes the old value and frame, so it has to come before the frame and the texts.
  GdtBar(e.x1, e.y1, e.x2, e.y2, gColours.field);
  DrawFrame3D(e.x1, e.y1, e.x2, e.y2);
  Text(e.labelX, e.textY, e.label, gColours.field, gColours.label);
  Text(e.valueX, e.textY, v, gColours.field, gColours.value);
}

void PanelDraw(TScreenPanel& p) {
  if (!p.visible) return;
  // Back to front: the fill would cover anything drawn before it.
  GdtBar(p.x1, p.y1, p.x2, p.y2, gColours.panel);
  GdtBox(p.x1, p.y1, p.x2, p.y2, gColours.frame);
  GdtBox(int16_t(p.x1 + 1), int16_t(p.y1 + 1), int16_t(p.x2 - 1), int16_t(p.y2 - 1), gColours.frame);
  for (int i = 0; i < p.labelCount; ++i) Text(p.labels[i].x, p.labels[i].y, p.labels[i].text, gColours.panel, gColours.label);
  for (int i = 0; i < p.elementCount; ++i) PanelElementDraw(p.elements[i]);
  for (int i = 0; i < p.buttonCount; ++i) MenuButtonDraw(p.buttons[i]);
}

// Only coordinates change here; nothing is drawn. Labels, elements and buttons hold absolute
// screen positions, so each of them has to shift along with the panel.
void PanelMove(TScreenPanel* p, int16_t dx, int16_t dy) {
  if (!p) return;
  auto mv = [&](int16_t& x, int16_t& y) { x = int16_t(x + dx), y = int16_t(y + dy); };
  mv(p->x1, p->y1);
  mv(p->x2, p->y2);
  for (int i = 0; i < p->labelCount; ++i) mv(p->labels[i].x, p->labels[i].y);
  for (int i = 0; i < p->elementCount; ++i) {
    TPanelElement& e = p->elements[i];
    mv(e.x1, e.y1);
    mv(e.x2, e.y2);
    // The text row moves with dy alone and the two text columns with dx alone, since each holds a
    // single coordinate.
    e.textY = int16_t(e.textY + dy);
    e.labelX = int16_t(e.labelX + dx);
    e.valueX = int16_t(e.valueX + dx);
  }
  for (int i = 0; i < p->buttonCount; ++i) {
    mv(p->buttons[i].x1, p->buttons[i].y1);
    mv(p->buttons[i].x2, p->buttons[i].y2);
  }
}

// The key is the full button number as PanelButtonSet stores it, 4003 for button 3. The state
// stays in the button, so a later PanelDraw shows it too.
bool PanelSetButtonState(TScreenPanel& p, int16_t key, uint8_t state) {
  for (int i = 0; i < p.buttonCount; ++i)
    if (p.buttons[i].number == key) {
      p.buttons[i].selected = state;
      MenuButtonDraw(p.buttons[i]);
      return true;
    }
  return false;
}

// When no button has the key, out keeps its old content.
bool PanelButtonHint(TScreenPanel& p, int16_t key, Str255& out) {
  for (int i = 0; i < p.buttonCount; ++i)
    if (p.buttons[i].number == key) {
      out = p.buttons[i].secondText.view();
      return true;
    }
  return false;
}

int16_t PanelHitTest(TScreenPanel& p, int16_t x, int16_t y, ShortStr<8>& pickText, uint8_t& flag1,
                     uint8_t& flag2, int16_t button) {
  // Buttons are tried before elements, so a button wins where the two overlap.
  for (int i = 0; i < p.buttonCount; ++i) {
    const TMenuButton& b = p.buttons[i];
    if (!InRect(x, y, b.x1, b.y1, b.x2, b.y2)) continue;
    // A right click returns 350 instead of the button's number, and the label says which button it
    // was. The pick text and both flags are written in this case alone, so the caller must set
    // them beforehand.
    if (button == 2) {
      pickText = Sub(b.label, 1, 8);
      flag1 = flag2 = 1;
      return kPanelKeyPick;
    }
    return b.number;
  }
  for (int i = 0; i < p.elementCount; ++i) {
    const TPanelElement& e = p.elements[i];
    // Array index 1, the second element, gives 4200 + 1 + 1 = 4202. The mouse button makes no
    // difference for elements.
    if (InRect(x, y, e.x1, e.y1, e.x2, e.y2)) return int16_t(kPanelKeyElement + i + 1);
  }
  return 0;
}

// Any number is stored as given; PanelFieldShowEdit draws nothing for one outside 1..elementCount.
void PanelSetCurrentElement(TScreenPanel& p, int16_t n) { p.currentElement = n; }
void PanelGetCurrentElement(const TScreenPanel& p, int16_t& n) { n = p.currentElement; }

void PanelFieldShowEdit(TScreenPanel& p, PCStr text, int16_t column, bool insert) {
  if (p.currentElement < 1 || p.currentElement > p.elementCount) return;
  TPanelElement& e = p.elements[p.currentElement - 1];
  Str255 t = Sub(text, 1, e.fieldWidth);
  Text(e.valueX, e.textY, t, gColours.field, gColours.value);
  // The cursor is the character at the column drawn again in the cursor colour. Column 3 with
  // 8-pixel characters lies 16 pixels right of valueX. A column outside the shown text draws no
  // cursor.
  if (column > 0 && column <= t.len()) {
    Str255 ch = Sub(t, column, 1);
    GdtText(int16_t(e.valueX + CharW() * (column - 1)), e.textY, C(ch).c_str(),
            insert ? gColours.cursorInsert : gColours.cursorOver, gColours.field, 1, 0);
  }
}

void PanelElementInitText(TPanelElement& e, int16_t x, int16_t y, PCStr value, int16_t maxInput,
                          int16_t fieldWidth, PCStr label, int16_t labelWidth) {
  InitElement(e, kElemText, x, y, maxInput, fieldWidth, label, labelWidth);
  e.text = StrView(value);
}
void PanelElementInitReal(TPanelElement& e, int16_t x, int16_t y, float value, int16_t maxInput,
                          int16_t fieldWidth, PCStr label, int16_t labelWidth) {
  InitElement(e, kElemReal, x, y, maxInput, fieldWidth, label, labelWidth);
  e.real = value;
}
void PanelElementInitLength(TPanelElement& e, int16_t x, int16_t y, float value, int16_t fieldWidth,
                            PCStr label, int16_t labelWidth) {
  // Lengths and angles have a fixed input limit of 10 characters, yes/no elements one of 4.
  InitElement(e, kElemLength, x, y, 10, fieldWidth, label, labelWidth);
  e.real = value;
}
void PanelElementInitAngle(TPanelElement& e, int16_t x, int16_t y, float value, int16_t fieldWidth,
                           PCStr label, int16_t labelWidth) {
  InitElement(e, kElemAngle, x, y, 10, fieldWidth, label, labelWidth);
  e.real = value;
}
void PanelElementInitInteger(TPanelElement& e, int16_t x, int16_t y, int16_t value, int16_t maxInput,
                             int16_t fieldWidth, PCStr label, int16_t labelWidth) {
  InitElement(e, kElemInteger, x, y, maxInput, fieldWidth, label, labelWidth);
  e.integer = value;
}
void PanelElementInitYesNo(TPanelElement& e, int16_t x, int16_t y, bool value, int16_t fieldWidth,
                           PCStr label, int16_t labelWidth) {
  InitElement(e, kElemYesNo, x, y, 4, fieldWidth, label, labelWidth);
  e.yes = value ? 1 : 0;
}

void PanelLabelSet(TPanelLabel& l, int16_t x, int16_t y, PCStr text) {
  l.x = x, l.y = y;
  l.text = Sub(text, 1, 20);
}

void PanelButtonSet(TMenuButton& b, int16_t number, int16_t x, int16_t y, PCStr hint, PCStr label) {
  // The button size is copied from the panel colours now, so those must be set before the buttons
  // are made.
  MenuButtonInit(b, x, y, ShortStr<3>(""), int16_t(kPanelKeyButton + number), 2, gColours.buttonHeight,
                 gColours.buttonWidth);
  MenuButtonSetLabel(b, ShortStr<8>(Sub(label, 1, 8)), hint);
}
