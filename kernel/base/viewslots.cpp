// View slots per view kind, menu labels from the message file, and the
// bevelled menu buttons of the kernel's screen panels.
#include "kernel/base/viewslots.h"

#include <algorithm>
#include <cstring>

#include "kernel/base/messages.h"
#include "kernel/base/strings.h"

namespace {
// Sorts view kinds into four slots, reads fixed-width menu labels from the message file and draws
// menu buttons. The slot functions keep nothing themselves and work on the arrays passed in. The
// button functions share gLook for colours and character width and gPainter for output, so both
// are to be set before a button is drawn. A button goes through MenuButtonInit, then
// MenuButtonSetLabel, then MenuButtonDraw: the first clears the texts, and the second measures the
// label against the corners the first has set.
TPanelLook gLook;
TPanelPainter* gPainter = nullptr;

bool OwnSlot(int16_t kind) { return kind >= 0 && kind <= 3; }
bool Elevation(int16_t kind) { return kind >= 5 && kind <= 8; }
}  // namespace

// ---- View slots ---------------------------------------------------------------------

void ViewSlotSetFlag(uint8_t flags[4], int16_t kind, uint8_t value) {
  // Kinds outside 0..3 and 5..8, such as 4 or -1, match neither test and change nothing.
  if (OwnSlot(kind)) flags[kind] = value;
  else if (Elevation(kind)) flags[1] = value;
}

// Reading does not mirror writing: setting kind 6 stores into slot 1, but kind 6 reads as 0 and
// the stored value comes back through kind 1. A kind without a slot reads as 1.
uint8_t ViewSlotFlag(const uint8_t flags[4], int16_t kind) {
  if (OwnSlot(kind)) return flags[kind];
  if (Elevation(kind)) return 0;
  return 1;
}

void ViewSlotSet(TLglAddr addrs[4], int16_t kind, const TLglAddr& addr) {
  if (OwnSlot(kind)) addrs[kind] = addr;
  else if (Elevation(kind)) addrs[1] = addr;
}

TLglAddr ViewSlotGet(const TLglAddr addrs[4], int16_t kind) {
  if (OwnSlot(kind)) return addrs[kind];
  if (Elevation(kind)) return addrs[1];
  // A kind without a slot reads the address of slot 0, though ViewSlotSet stores nothing for it.
  return addrs[0];
}

bool IsViewKindOne(int16_t kind) { return kind == 1 || Elevation(kind); }

// ---- Menu labels ------------------------------------------------------------------------

void GetMenuLabel(char out[8], int16_t n) {
  Str255 t;
  // For example n = 1 reads message 3248, n = 0 message 4328 and n = -2 message 4330, so the low
  // labels run upwards as n falls.
  GetMsgText(n >= 1 ? int(n) + kMsgMenuLabelBase : kMsgMenuLabelLow - int(n), t, 255);
  // Byte 0 of t is its length, so character i is at t[i + 1]. No terminator is written: out is
  // exactly 8 characters.
  for (int i = 0; i < 8; ++i) out[i] = i < t.len() ? char(t[i + 1]) : ' ';
}

void MsgAddLabel(PStr dst, int cap, int16_t n) {
  char label[8];
  GetMenuLabel(label, n);
  // Blanks inside the label stay; a label of blanks alone ends with len 0 and appends an empty
  // text.
  int len = 8;
  while (len > 0 && label[len - 1] == ' ') --len;
  StrAppendLong(dst, cap, std::string_view(label, size_t(len)));
}

// ---- Buttons ----------------------------------------------------------------------------

TPanelLook& PanelLook() { return gLook; }
void SetPanelPainter(TPanelPainter* p) { gPainter = p; }
TPanelPainter* PanelPainter() { return gPainter; }

void MenuButtonInit(TMenuButton& btn, int16_t x, int16_t y, PCStr keyText, int16_t number,
                    int16_t bevel, int16_t height, int16_t width) {
  btn.x1 = x;
  btn.y1 = y;
  btn.x2 = int16_t(x + width);
  btn.y2 = int16_t(y + height);
  StrSetMax(btn.keyText, 3, keyText);
  btn.label = "";
  btn.secondText = "";
  btn.bevel = bevel;
  btn.marked = 0;
  btn.flags = 0;
  btn.selected = 0;
  btn.number = number;
}

void MenuButtonSetLabel(TMenuButton& btn, PCStr label, PCStr secondText) {
  StrSetMax(btn.label, 16, label);
  StrSetMax(btn.secondText, 255, secondText);
  // Shortens the label by lowering its length byte until it fits, counting 0.4 of a character
  // width each plus 4. With charWidth 8, a button 20 wide cuts 6 characters (23.2) but keeps 5
  // (exactly 20). secondText is not measured.
  while (btn.label.len() > 0 &&
         btn.x2 < btn.x1 + 0.4 * btn.label.len() * gLook.charWidth + 4)
    btn.label[0] = uint8_t(btn.label.len() - 1);
}

namespace {

void DrawText(int16_t x, int16_t y, PCStr text, int16_t back, int16_t colour) {
  // gPainter is not tested here; MenuButtonDraw returns before the drawing helpers when there is
  // none.
  if (text[0] > 0) gPainter->GdtText(x, y, text, back, colour);
}

void DrawFlat(const TMenuButton& b) {
  const TPanelLook& L = gLook;
  const int16_t cw = L.charWidth;
  const int16_t fill = b.selected ? L.flatColour[2] : 0;
  const int16_t keyColour = L.flatColour[0];
  const int state = b.flags & kBtnMarkMask;
  int16_t labelColour = b.selected ? 0 : L.flatColour[1];
  // A mark overrides the label colour that selection chose, while the fill still shows the
  // selection.
  if (b.marked) labelColour = (state == 1 || state == 3) ? L.flatColour[0] : L.flatColour[1];
  gPainter->GdtSetDrawMode(0);
  gPainter->GdtBar(b.x1, b.y1, b.x2, fill, b.y2);
  const int16_t tx = int16_t(b.x1 + b.bevel + 2), ty = int16_t(b.y1 + b.bevel);
  // With a key shown the label starts three cells in, room for the longest key text; otherwise it
  // starts one cell in, which leaves the first cell free for the mark.
  const bool withKey = !b.keyText.empty() && L.layout > 10;
  if (withKey) {
    DrawText(tx, ty, b.keyText, fill, keyColour);
    DrawText(int16_t(tx + 3 * cw), ty, b.label, fill, labelColour);
  } else {
    DrawText(int16_t(tx + cw), ty, b.label, fill, labelColour);
  }
  if (b.marked && (state == 1 || state == 3)) {
    const ShortStr<1> mark(state == 1 ? "*" : "$");
    DrawText(int16_t(tx + (b.keyText.empty() ? 0 : 2 * cw)), ty, mark, fill, keyColour);
  }
}

// The mark state counts only while marked is set, and selection then outranks it. State 3, and
// also 0, falls through to kBevelMarkedOther.
const TBevelColours& BevelSet(const TMenuButton& b) {
  int set;
  if (!b.marked) set = b.selected ? kBevelSelected : kBevelNormal;
  else if (b.selected) set = kBevelMarkedSelected;
  else if ((b.flags & kBtnMarkMask) == 1) set = kBevelMarked1;
  else if ((b.flags & kBtnMarkMask) == 2) set = kBevelMarked2;
  else set = kBevelMarkedOther;
  return gLook.bevel[set];
}

void DrawBevelled(const TMenuButton& b) {
  const TPanelLook& L = gLook;
  const TBevelColours& c = BevelSet(b);
  const int16_t cw = L.charWidth;
  gPainter->GdtBar(b.x1, b.y1, b.x2, c.fill, b.y2);
  // Ring k lies k pixels inside the button. The vertical lines start one row inside the horizontal
  // ones, so the corners take the colour of the top or bottom line.
  for (int16_t k = 0; k < b.bevel; ++k) {
    gPainter->GdtLine(int16_t(b.x1 + k), int16_t(b.y1 + k), int16_t(b.x2 - k), int16_t(b.y1 + k), c.edge1);
    gPainter->GdtLine(int16_t(b.x2 - k), int16_t(b.y1 + k + 1), int16_t(b.x2 - k), int16_t(b.y2 - k - 1),
                      c.edge1);
    gPainter->GdtLine(int16_t(b.x1 + k), int16_t(b.y1 + k + 1), int16_t(b.x1 + k), int16_t(b.y2 - k - 1),
                      c.edge2);
    gPainter->GdtLine(int16_t(b.x1 + k), int16_t(b.y2 - k), int16_t(b.x2 - k), int16_t(b.y2 - k), c.edge2);
  }
  const int16_t tx = int16_t(b.x1 + b.bevel + 2), ty = int16_t(b.y1 + b.bevel);
  if (!b.keyText.empty() && L.layout > 10) {
    DrawText(tx, ty, b.keyText, c.textBack, c.key);
    DrawText(int16_t(tx + 3 * cw), ty, b.label, c.textBack, c.label);
  } else if (b.label.len() == 1 && b.label[1] >= 24 && b.label[1] <= 27) {
    MenuButtonDrawArrow(int16_t(b.x1 + b.bevel), int16_t(b.y1 + b.bevel),
                        int16_t(b.x2 - b.x1 - 2 * b.bevel), c.label, int16_t(b.label[1] - 24),
                        int16_t(b.y2 - b.y1 - 2 * b.bevel));
  } else {
    // Centres by character cells: from x1 = 10 to x2 = 90, 4 characters of width 8 start at (100 -
    // 32) / 2 = 34.
    const int16_t x = int16_t((b.x1 + b.x2 - b.label.len() * cw) / 2);
    DrawText(x, ty, b.label, c.textBack, c.label);
  }
  if (b.flags & kBtnDots) {
    // Dots fall where x and y are both even or both odd, and on each ninth column and row. The
    // test uses screen coordinates, so the pattern does not shift with the button's corner.
    for (int y = b.y1 + b.bevel; y <= b.y2 - b.bevel; ++y)
      for (int x = b.x1 + b.bevel; x <= b.x2 - b.bevel; ++x)
        if ((x % 2) == (y % 2) || x % 9 == 0 || y % 9 == 0)
          gPainter->GdtDot(int16_t(x), int16_t(y), c.textBack);
  }
}

}  // namespace

void MenuButtonDraw(TMenuButton& btn) {
  // Tested before kBtnHidden, so a button with both flags is drawn as a box and keeps its corners.
  if (btn.flags & kBtnPlainBox) {
    if (gPainter) gPainter->GdtBar(btn.x1, btn.y1, btn.x2, gLook.flat ? 0 : gLook.background, btn.y2);
    return;
  }
  if (btn.flags & kBtnHidden) {
    // Hiding overwrites the corners, even without a painter; clearing the flag later does not
    // bring the place back, so the button needs new coordinates.
    btn.x1 = btn.y1 = btn.x2 = btn.y2 = -1;
    return;
  }
  if (!gPainter) return;
  if (gLook.flat) DrawFlat(btn);
  else DrawBevelled(btn);
}

void MenuButtonDrawArrow(int16_t x, int16_t y, int16_t w, int16_t colour, int16_t direction,
                         int16_t h) {
  if (!gPainter) return;
  const int m = std::min(w, h);
  // The base is about four fifths of the shorter side. In a 20 by 20 cell s is 16, so a = x + 2, b
  // = x + 18, and 8 lines from 16 down to 2 long are drawn.
  const int s = m - m / 5;
  if (direction == 0 || direction == 1) {
    int a = x + (w - s) / 2, b = x + w - (w - s) / 2;
    int row = direction == 0 ? y + (h - (b - a) / 2) / 2 : y + (h + (b - a) / 2) / 2;
    // Each line is one shorter at both ends; the test on row stops the drawing at the cell's edge.
    while (b > a && (direction == 0 ? row <= y + h : row >= y)) {
      gPainter->GdtLine(int16_t(a), int16_t(row), int16_t(b), int16_t(row), colour);
      row += direction == 0 ? 1 : -1;
      ++a, --b;
    }
  } else if (direction == 2 || direction == 3) {
    int a = y + (h - s) / 2, b = y + h - (h - s) / 2;
    int col = direction == 2 ? x + (w - (b - a) / 2) / 2 : x + (w + (b - a) / 2) / 2;
    while (b > a && (direction == 2 ? col <= x + w : col >= x)) {
      gPainter->GdtLine(int16_t(col), int16_t(a), int16_t(col), int16_t(b), colour);
      col += direction == 2 ? 1 : -1;
      ++a, --b;
    }
  }
}
