// The quick-view panel (quickview.h).

#include "kernel/expansion/redraw/quickview.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/redraw/workview.h"

namespace {

// Runs a panel of four view buttons cut from the drawing area. Switching it on saves the screen
// areas, lays the buttons out in the strip and requests a redraw; switching it off puts the areas
// back. A screen point becomes a command code in ViewPanelHitCode, and ViewPanelCommand turns the
// code back into a button and an action. A button holds just a view name, so drawing, recalling
// and storing look the view up by name each time. The layout must have made the panel active
// before a button draws or acts.
std::unique_ptr<TQuickView> g_panel;
TQuickViewState g_state;

int16_t LineHeight() { return PanelLook().charHeight; }
int16_t MenuButtonHeight() { return int16_t(PanelLook().charHeight + 4); }
bool Valid(int16_t n) { return n >= 1 && n <= 4; }

ShortStr<8> ButtonName(const TViewButton& b) {
  ShortStr<8> s;
  StrFromView(s, 8, std::string_view(b.name, 8));
  return s;
}

TRect16 ScreenRect(const TScreenArea& a) { return TRect16{a.x1, a.y1, a.x2, a.y2}; }

}  // namespace

TQuickViewState& QuickViewState() { return g_state; }

bool QuickViewAlloc() {
  // A failed allocation gives null here instead of throwing. A repeated call replaces the panel,
  // so pointers taken from QuickViewPanel before it are no longer valid.
  g_panel.reset(new (std::nothrow) TQuickView{});
  if (!g_panel) return false;
  QuickViewTexts(*g_panel);
  return true;
}
void QuickViewFree() { g_panel.reset(); }
TQuickView* QuickViewPanel() { return g_panel.get(); }

void QuickViewLabel(int16_t n, PStr out, int cap) {
  StrFromView(out, cap, "");
  MsgAddLabel(out, cap, n);
}

void QuickViewMsgText(int16_t n, PStr out, int cap) { GetMsgText(n, out, cap); }

void QuickViewTexts(TQuickView& q) {
  for (int i = 1; i <= 4; ++i) {
    TViewButton& b = q.button[i - 1];
    Str255 name;
    QuickViewMsgText(int16_t(kMsgQuickViewNameBase + i), name, Str255::cap);
    std::memset(b.name, ' ', 8);
    // The text starts at b + 1, after the length byte. Names over 8 characters are cut, shorter
    // ones keep the blanks set above; b.name has no terminator.
    std::memcpy(b.name, name.b + 1, size_t(name.len() < 8 ? name.len() : 8));
    b.mode = 0;
    for (int j = 1; j <= 4; ++j) {
      Str255 label, second;
      QuickViewLabel(int16_t(kQuickViewLabelBase + j), label, Str255::cap);
      QuickViewMsgText(int16_t(kMsgQuickViewSecondBase + j), second, Str255::cap);
      MenuButtonSetLabel(b.small[j - 1], label, second);
    }
  }
}

void QuickViewLayout(TQuickView& q, int16_t side, TRect16& area) {
  q.active = 1;
  if (side < 0 || side > 3) {
    q.active = 0;
    return;
  }
  const double f = area.y2 - area.y1 + 1, w = area.x2 - area.x1 + 1, g = 4.0 * (LineHeight() + 3);
  const double den = 5 * f - g;
  // The strip width b is chosen so that a preview has the proportions of the area left over: b /
  // ((f - g) / 4) = (w - b) / f, solved for b. With f = 480, w = 640 and g = 80, b is 400 * 640 /
  // 2320, rounded to 110; the previews are then about 110 by 100 beside a 530 by 480 area.
  const int16_t b = int16_t(den != 0 ? std::lround((f - g) * w / den) : 0);
  Rect16CutStrip(area, q.rect, b, side);
  const TRect16& r = q.rect;
  const int16_t quarter = int16_t((r.y2 - r.y1) / 4);
  const int16_t line = LineHeight();
  const int16_t u = b <= 1 ? int16_t(b + 1) : int16_t(b - 2);
  for (int i = 1; i <= 4; ++i) {
    TViewButton& bt = q.button[i - 1];
    // Button 1 takes the largest y values. With r.y1 = 0 and r.y2 = 479 a quarter is 119, button 1
    // gets 361..479 and button 4 gets 4..122; the rows left by the division stay unused at the y1
    // end.
    bt.frame = TRect16{r.x1, int16_t(r.y2 - quarter * i + 1), r.x2, int16_t(r.y2 - quarter * (i - 1))};
    const int16_t m = bt.frame.y1;
    bt.nameLine = TRect16{bt.frame.x1, m, bt.frame.x2, int16_t(m + line + 2)};
    bt.preview = TRect16{bt.frame.x1, int16_t(m + line + 3), bt.frame.x2, bt.frame.y2};
    for (int j = 1; j <= 4; ++j) {
      TMenuButton& s = bt.small[j - 1];
      // The button is initialised with an empty label, so the texts loaded by QuickViewTexts are
      // copied first and set again afterwards.
      const ShortStr<16> label = s.label;
      const Str255 second = s.secondText;
      MenuButtonInit(s, int16_t(bt.nameLine.x1 + 2 + (u / 4) * (j - 1)), int16_t(bt.nameLine.y1 + 2), ShortStr<3>(""),
                     int16_t(kQuickViewCodeBase + 4 * (i - 1) + j), 2, MenuButtonHeight(), int16_t(u / 4 - 2));
      MenuButtonSetLabel(s, label, second);
    }
  }
}

void QuickViewSideCheck(TQuickView& q, int16_t side) {
  if (side == 4) q.active = 0;
}

void ViewPanelSwitch(TQuickView& q, bool on) {
  if ((g_state.panelFlag != 0) == on) return;
  const bool layout = KernelGlobals && KernelGlobals->Layout;
  if (on && layout) {
    // Both areas are saved before the strip is cut, because switching off restores them from here.
    g_state.saved[0] = KernelGlobals->ScreenAreas[1];
    g_state.saved[1] = KernelGlobals->ScreenAreas[2];
    g_state.panelFlag = 1;
    const int16_t m = g_state.displayMode;
    const int16_t side = (m == 2 || m == 4) ? 0 : (m == 1 || m == 3 || m == 5) ? 2 : 4;
    TRect16 area = ScreenRect(KernelGlobals->ScreenAreas[1]);
    QuickViewLayout(q, side, area);
    QuickViewSideCheck(q, side);
    // A display mode without a side gives side 4: the layout leaves the panel inactive and the
    // drawing area whole, though panelFlag is 1.
    if (q.active) KernelGlobals->ScreenAreas[1] = TScreenArea{area.x1, area.y1, area.x2, area.y2};
    RequestRedraw(kRedrawPanelOn);
    return;
  }
  g_state.panelFlag = 0;
  q.active = 0;
  // The drawing area covers the panel's strip again.
  if (KernelGlobals && g_state.saved[0].x2 > g_state.saved[0].x1) {
    // Areas that were never saved are all zero and fail the x2 > x1 test, so they can't overwrite
    // the real ones.
    KernelGlobals->ScreenAreas[1] = g_state.saved[0];
    KernelGlobals->ScreenAreas[2] = g_state.saved[1];
  }
  RequestRedraw(kRedrawPanelOff);
}

void ViewPanelCommand(TQuickView& q, int16_t code) {
  if (code == kQuickViewCodeBase) {
    ViewPanelSwitch(q, g_state.panelFlag == 0);
    return;
  }
  // Code 6007 gives k = 7, so n = 6 / 4 + 1 = 2 and 6 % 4 = 2: recall the view of button 2. Codes
  // outside 6000..6016 do nothing.
  const int k = code - kQuickViewCodeBase;
  if (k < 1 || k > 16) return;
  const int16_t n = int16_t((k - 1) / 4 + 1);
  switch ((k - 1) % 4) {
    case 0: ViewButtonDraw(q, n, 0); break;
    case 1:
      // The status starts at -1, so the shaded preview is refused with a message until something
      // sets it to 0.
      if (g_state.shadeStatus != 0) {
        InfoMsgNumber(kMsgShadeNotReady);
        return;
      }
      ViewButtonDraw(q, n, 1);
      break;
    case 2: ViewButtonActivate(q, n); break;
    default: ViewButtonStore(q, n);
  }
}

int16_t ViewPanelHitCode(const TQuickView& q, int16_t x, int16_t y) {
  if (!q.active) return 0;
  for (int i = 1; i <= 4; ++i) {
    const TViewButton& b = q.button[i - 1];
    // A hit on the preview gives the same code as the first small button, the plain preview. Other
    // spots of the strip give 0, though ViewPanelHit still reports them as on the panel.
    if (PtInRect16(x, y, b.preview)) return int16_t(kQuickViewCodeBase + 4 * (i - 1) + 1);
    for (int j = 1; j <= 4; ++j) {
      const TMenuButton& s = b.small[j - 1];
      if (PtInRect16(x, y, TRect16{s.x1, s.y1, s.x2, s.y2})) return int16_t(kQuickViewCodeBase + 4 * (i - 1) + j);
    }
  }
  return 0;
}

bool ViewPanelHit(const TQuickView& q, int16_t x, int16_t y) { return q.active && PtInRect16(x, y, q.rect); }

bool ViewButtonRect(const TQuickView& q, int16_t n, TRect16& out) {
  if (!Valid(n)) return false;
  const TRect16& p = q.button[n - 1].preview;
  out = TRect16{int16_t(p.x1 + 1), int16_t(p.y1 + 1), int16_t(p.x2 - 1), int16_t(p.y2 - 1)};
  return true;
}

void ViewButtonNameLine(TQuickView& q, int16_t n) {
  if (!Valid(n)) return;
  TViewButton& b = q.button[n - 1];
  ScreenPort().Bar(b.nameLine.x1, b.nameLine.y1, b.nameLine.x2, b.nameLine.y2, PanelLook().background);
  for (TMenuButton& s : b.small) MenuButtonDraw(s);
}

void ViewButtonsPaint(TQuickView& q) {
  if (!q.active) return;
  ScreenPort().Bar(q.rect.x1, q.rect.y1, q.rect.x2, q.rect.y2, 0);
  for (int16_t n = 1; n <= 4; ++n) {
    ViewButtonNameLine(q, n);
    ViewButtonDraw(q, n, -1);
  }
}

void ViewButtonDraw(TQuickView& q, int16_t n, int16_t mode) {
  if (!q.active || !Valid(n)) return;
  TViewButton& b = q.button[n - 1];
  IScreenPort& s = ScreenPort();
  s.Box(b.preview.x1, b.preview.y1, b.preview.x2, b.preview.y2, PanelLook().background);
  s.Bar(int16_t(b.preview.x1 + 1), int16_t(b.preview.y1 + 1), int16_t(b.preview.x2 - 1), int16_t(b.preview.y2 - 1), 0);
  // Without an open drawing the button stays an empty framed box.
  if (!Dwg() || !Dwg()->open) return;
  TRect16 r;
  ViewButtonRect(q, n, r);
  s.LimitTo(r.x1, r.y1, r.x2, r.y2);
  const int16_t dpl = s.DplMode();
  const uint8_t alt = WorkingView().altWindow;
  // The preview borrows the port and the working view of the main window. Display list mode,
  // alternate window, drawing area and clipping are all put back below, so a return added in
  // between would leave the main window drawing into the button.
  s.SetDplMode(0);
  WorkingView().altWindow = 0;
  // Buttons 1..4 draw into areas 4..7.
  const int16_t oldArea = s.SetDrawArea(int16_t(3 + n));
  TViewRec v, working;
  if (ViewFindByName(ButtonName(b), v)) {
    ViewInit(working);
    ViewGetWorking(working);
    ViewApply(v, false);
    if (mode != -1) b.mode = mode;
    if (b.mode == 0) {
      const uint8_t fills = DisplaySettings().viewFills;
      // With this flag off RedrawDrawing skips the layer fill pass for the preview.
      DisplaySettings().viewFills = 0;
      RedrawDrawing(true);
      DisplaySettings().viewFills = fills;
    }
    // The shaded preview needs the shaded renderer, which this program
    // does not have: nothing is drawn for it.
    ViewApply(working, false);
  }
  s.SetDplMode(dpl);
  WorkingView().altWindow = alt;
  s.SetDrawArea(oldArea);
  s.ResetLimit();
  // The mapping is worked out again last, once the drawing area and alternate window are restored.
  ViewUpdateScreenMap();
}

void ViewButtonActivate(TQuickView& q, int16_t n) {
  if (!q.active || !Valid(n)) return;
  TViewRec v;
  if (ViewFindByName(ButtonName(q.button[n - 1]), v)) ViewApply(v, true);
}

namespace {
// The caller must have checked n, which indexes the buttons directly. An existing view of that
// name is deleted before the new one is added, and the preview is redrawn after a successful add.
void StoreUnderName(TQuickView& q, int16_t n, TViewRec& v) {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  TViewRec old;
  const ShortStr<8> name = ButtonName(q.button[n - 1]);
  if (ViewFindByName(name, old)) ViewDelete(old, d->firstView, d->lastView, true);
  // Nine bytes are the length byte and the 8 characters.
  std::memcpy(v.name, name.b, 9);
  if (ViewAdd(v, d->firstView, d->lastView)) ViewButtonDraw(q, n, -1);
}
}  // namespace

void ViewButtonStore(TQuickView& q, int16_t n) {
  if (!q.active || !Valid(n)) return;
  TViewRec v;
  ViewInit(v);
  ViewGetWorking(v);
  if (v.kind > 4) v.kind = 1;
  StoreUnderName(q, n, v);
}

void ViewButtonStoreView(TQuickView& q, int16_t n, const TViewRec& given) {
  if (!q.active || !Valid(n)) return;
  TViewRec v = given;
  // The stored copy drops the links to the given view's layer blocks; the caller's record is not
  // changed.
  SetNil(v.lyrFirstBlock);
  SetNil(v.lyrLastBlock);
  StoreUnderName(q, n, v);
}

void ViewButtonGetView(TQuickView& q, int16_t n, TViewRec& out) {
  // With an inactive panel or a bad n, out is left as the caller passed it.
  if (!q.active || !Valid(n)) return;
  if (ViewFindByName(ButtonName(q.button[n - 1]), out)) return;
  ViewInit(out);
  ViewGetWorking(out);
}
