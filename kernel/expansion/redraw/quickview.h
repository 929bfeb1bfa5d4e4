#pragma once
// The quick-view panel: a strip beside the drawing area with four view
// buttons, each standing for a named view whose name comes from the message
// file. A button shows a small preview of its view and four small command
// buttons under its name line: plain preview, shaded preview, recall the
// view, store the working view under the button's name. The panel's
// commands are the codes 6000..6016.

#include <cstdint>

#include "kernel/base/bits.h"
#include "kernel/base/globals.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/records.h"

enum : int16_t {
  kQuickViewCodeBase = 6000,
  kMsgQuickViewNameBase = 2119,   // + i: the name of view button i
  kMsgQuickViewSecondBase = 2115, // + j: the second text of small button j
  kQuickViewLabelBase = 817,      // + j: the menu label of small button j
  kMsgShadeNotReady = 2033,
  kRedrawPanelOn = 848,
  kRedrawPanelOff = 336,
};

struct TViewButton {
  TRect16 frame, preview, nameLine;
  int16_t mode;       // 0 plain, 1 shaded
  char name[8];       // blank-padded
  TMenuButton small[4];
};
struct TQuickView {
  uint8_t active;
  TRect16 rect;
  TViewButton button[4];
};

// Kernel state of the panel.
struct TQuickViewState {
  uint8_t panelFlag = 0;     // the panel is switched on
  int16_t displayMode = 1;   // decides the side: 2, 4 left; 1, 3, 5 right; other none
  TScreenArea saved[2]{};    // the drawing area before the panel was cut from it
  int16_t shadeStatus = -1;  // the shaded renderer's status word: 0 ready (none here)
};
TQuickViewState& QuickViewState();

bool QuickViewAlloc();
void QuickViewFree();
// The panel of the run; nil until allocated.
TQuickView* QuickViewPanel();

void QuickViewLayout(TQuickView& q, int16_t side, TRect16& area);
void QuickViewSideCheck(TQuickView& q, int16_t side);
void QuickViewTexts(TQuickView& q);
void QuickViewLabel(int16_t n, PStr out, int cap);
void QuickViewMsgText(int16_t n, PStr out, int cap);
void ViewPanelSwitch(TQuickView& q, bool on);
void ViewPanelCommand(TQuickView& q, int16_t code);
int16_t ViewPanelHitCode(const TQuickView& q, int16_t x, int16_t y);
bool ViewPanelHit(const TQuickView& q, int16_t x, int16_t y);
// Button N's (1..4) preview rectangle shrunk by one pixel on each side.
bool ViewButtonRect(const TQuickView& q, int16_t n, TRect16& out);
void ViewButtonsPaint(TQuickView& q);
void ViewButtonNameLine(TQuickView& q, int16_t n);
// mode -1 keeps the button's mode, 0 plain, 1 shaded.
void ViewButtonDraw(TQuickView& q, int16_t n, int16_t mode);
void ViewButtonActivate(TQuickView& q, int16_t n);
void ViewButtonStore(TQuickView& q, int16_t n);
void ViewButtonStoreView(TQuickView& q, int16_t n, const TViewRec& v);
// Button N's view, or the working view when it has none.
void ViewButtonGetView(TQuickView& q, int16_t n, TViewRec& out);
