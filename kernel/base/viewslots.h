#pragma once
// View slots, menu labels and the bevelled buttons of the kernel's screen
// panels.
//
// View slots: per-view-kind flags and view addresses live in four slots;
// kinds 0..3 have their own, the elevation kinds 5..8 share slot 1 and count
// as kind 1, every other kind has none.
//
// Menu labels: label n is the first 8 characters of message n + 3247 for
// n >= 1, of message 4328 - n otherwise.
//
// Buttons are drawn through TPanelPainter (the graphics driver's bar, line,
// dot, text and draw-mode entries) with the colours of TPanelLook.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "libs/vxformat/lgladdr.h"

// ---- View slots ---------------------------------------------------------------------
void ViewSlotSetFlag(uint8_t flags[4], int16_t kind, uint8_t value);
uint8_t ViewSlotFlag(const uint8_t flags[4], int16_t kind);
void ViewSlotSet(TLglAddr addrs[4], int16_t kind, const TLglAddr& addr);
TLglAddr ViewSlotGet(const TLglAddr addrs[4], int16_t kind);
bool IsViewKindOne(int16_t kind);

// ---- Menu labels ------------------------------------------------------------------------
constexpr int16_t kMsgMenuLabelBase = 3247;
constexpr int16_t kMsgMenuLabelLow = 4328;
// The 8 characters of label n (blank-padded when the message is shorter).
void GetMenuLabel(char out[8], int16_t n);
// Appends label n without its trailing blanks (message-text builder order).
void MsgAddLabel(PStr dst, int cap, int16_t n);

// ---- Buttons ----------------------------------------------------------------------------
constexpr uint16_t kBtnMarkMask = 0x03;  // marked state 1, 2 or 3
constexpr uint16_t kBtnPlainBox = 0x20;
constexpr uint16_t kBtnDots = 0x40;
constexpr uint16_t kBtnHidden = 0x80;

struct TMenuButton {
  int16_t x1, y1, x2, y2;
  ShortStr<3> keyText;
  ShortStr<16> label;
  Str255 secondText;
  int16_t bevel;
  uint8_t marked;
  uint16_t flags;
  uint8_t selected;
  int16_t number;
};

// One bevelled colour set.
struct TBevelColours {
  int16_t fill, edge1, edge2, label, key, textBack;
};
enum : int {
  kBevelNormal = 0,
  kBevelSelected = 1,
  kBevelMarkedSelected = 2,
  kBevelMarked1 = 3,
  kBevelMarked2 = 4,
  kBevelMarkedOther = 5,
};

// The panel look of the kernel state.
struct TPanelLook {
  uint8_t flat = 0;           // flat-look display switch
  int16_t flatColour[3] = {15, 7, 9};
  TBevelColours bevel[6] = {};
  int16_t background = 7;     // panel background colour
  int16_t layout = 0;         // panel layout value; above 10 key texts are shown
  int16_t charWidth = 8, charHeight = 16;
};
TPanelLook& PanelLook();

class TPanelPainter {
 public:
  virtual ~TPanelPainter() = default;
  virtual void GdtBar(int16_t x1, int16_t y1, int16_t x2, int16_t colour, int16_t y2) = 0;
  virtual void GdtLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) = 0;
  virtual void GdtDot(int16_t x, int16_t y, int16_t colour) = 0;
  virtual void GdtText(int16_t x, int16_t y, PCStr text, int16_t background, int16_t colour) = 0;
  virtual void GdtSetDrawMode(int16_t mode) = 0;
};
// The painter the buttons use (nullptr: none; drawing does nothing).
void SetPanelPainter(TPanelPainter* p);
TPanelPainter* PanelPainter();

void MenuButtonInit(TMenuButton& btn, int16_t x, int16_t y, PCStr keyText, int16_t number,
                    int16_t bevel, int16_t height, int16_t width);
void MenuButtonSetLabel(TMenuButton& btn, PCStr label, PCStr secondText);
void MenuButtonDraw(TMenuButton& btn);
// A filled triangle, half as high as its base, centred in the cell; direction
// 0 up, 1 down, 2 left, 3 right (the arrow characters 24..27).
void MenuButtonDrawArrow(int16_t x, int16_t y, int16_t w, int16_t colour, int16_t direction,
                         int16_t h);
