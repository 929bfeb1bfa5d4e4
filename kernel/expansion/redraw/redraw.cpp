// Regeneration of the drawing window, its grids and the edge hint (redraw.h).

#include "kernel/expansion/redraw/redraw.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/textfonts.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/drawsink.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/hatch/fillpass.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/matrix.h"
#include "platform/text/numtext.h"

namespace {

// Regenerates the drawing window or replays its display list, draws the current layer's two grids,
// snaps points to them and works out the edge hint. A regeneration runs the fill passes and grids
// first, then takes each layer through DrawScan and ChainForEach to WalkEntity, which expands one
// entity. A user break travels back the same way: WalkEntity puts it in the draw options, DrawScan
// returns it and g_state keeps it, where a plain break is cleared after its layer and a stop ends
// the layer loop. The expansion switches and the working view are shared state, so the mapping
// must be updated before anything is drawn.
constexpr int kMaxChain = 1 << 22;
constexpr double kMaxGridPoints = 4.0e6;  // a grid of more points is taken as too dense

// The view and spacing the grid-too-dense message was last given for. A
// redraw of that same view (the regeneration after a step's changes) does
// not say it again over what the step itself reported, such as the result
// of an import; a new view or spacing says it again.
struct TGridNotice {
  TVec3 min{}, max{};
  float pixel = 0, sx = 0, sy = 0;
  bool said = false;
} g_gridNotice;

void GridTooDense(const TWorkingView& w, float sx, float sy) {
  TGridNotice& n = g_gridNotice;
  // The values are compared exactly, so the smallest pan or zoom counts as a new view. DrawGrid
  // clears said when the dot grid shows again or is switched off.
  const bool same = n.said && n.min.x == w.winMin.x && n.min.y == w.winMin.y && n.max.x == w.winMax.x &&
                    n.max.y == w.winMax.y && n.pixel == w.pixelX && n.sx == sx && n.sy == sy;
  if (same) return;
  n = TGridNotice{w.winMin, w.winMax, w.pixelX, sx, sy, true};
  InfoMsgNumber(kMsgGridTooDense);
}

int16_t g_state = 0;

struct TWalk {
  TDrawOpts* o;
  int16_t mode;
  uint8_t pick;
  TMat4 m;
};

int16_t WalkEntity(TEntRec& e, void* user) {
  TWalk& w = *static_cast<TWalk*>(user);
  TDrawOpts& o = *w.o;
  // Bit 10 of ss is the highlight: 0x0400 gives 1.
  o.highlight = (uint16_t(e.ss) >> 10) & 1u;
  DrawEntExpand(o, e, w.mode, w.pick, w.m);
  // A result already set while the entity was drawn is kept, not polled over. Any non-zero value
  // returned ends the walk.
  if (o.pollBreak && o.breakResult == 0) o.breakResult = CheckUserBreak();
  return o.breakResult;
}

// Packs the address into the key that the display list knows the layer by; hiding and showing must
// use the same one. Both halves are read as signed: page 2, offset 5 gives 2 * 32767 + 5 = 65539.
int32_t LayerId(const TLglAddr& a) { return int32_t(int16_t(a.page)) * 32767 + int32_t(int16_t(a.offset)); }

TPageFile* LayerFile(const TLyrRec& l) { return l.file ? l.file : CurDwgFile(); }

// The drawing's fill switch, unless the pass leaves fills out (previews).
bool FillsShown() { return DisplaySettings().viewFills && Dwg() && Dwg()->fillDisplay; }

// Message and state after a layer: a break is told and forgotten, a stop ends.
void StateCheck(TDrawOpts& o) {
  if (g_state == 1) {
    InfoMsgNumber(kMsgRedrawBroken);
    o.breakResult = 0;
    g_state = 0;
  } else if (g_state == -1) {
    // The state stays -1 here, and that is what ends the layer loop in RedrawDrawing.
    InfoMsgNumber(kMsgRedrawStop);
  }
}

void DrawLayer(TDrawOpts& o, const TLyrRec& l, int16_t mode) {
  Str255 name;
  LyrName(l, name);
  ScreenPort().ShowLayerInfo(name);
  g_state = DrawScan(o, l, false, mode, 1, true);
  StateCheck(o);
}

}  // namespace

void TextToVectorFont(TEntRec& e) {
  uint8_t* flag = e.kind == VXEntTxt ? &e.text.WinFontNum : e.kind == VXEntDim ? &e.dim.WinFont
                : e.kind == VXEntWallDim ? &e.wdim.WinFont : nullptr;
  if (!flag || *flag == 0) return;
  // Slant and weight are read from the record before its font name and flag are overwritten below.
  const bool italic = TextFontIsItalic(e) != 0;
  const int32_t weight = TextFontWeight(e);
  unsigned char* font = e.kind == VXEntTxt ? e.text.font : e.kind == VXEntDim ? e.dim.dmfont : e.wdim.Font;
  StrFromView(font, 8, "Roman");
  *flag = 0;
  if (e.kind == VXEntTxt) e.text.slant = italic ? float(15.0 * std::numbers::pi / 180.0) : 0.0f;
  // Weights other than 700 and 400 leave the line width as it was.
  if (weight == 700) e.width = 3;
  else if (weight == 400) e.width = 1;
}

int16_t ScanForEach(int16_t (*f)(TEntRec& e, void* user), TEntScan& scan, void* user) {
  TEntRec e;
  const bool dwf = ScreenPort().OutputKind() == 3;
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    // An unreadable entity ends the walk with 0, so the caller can't tell it from a walk that
    // reached the end.
    if (!EntGet(e, at)) return 0;
    const TLglAddr next = e.next;
    if (dwf) TextToVectorFont(e);
    if (const int16_t r = f(e, user)) return r;
    // ScanNext steps on from e, which f may have changed, so the link read from the file is put
    // back first.
    e.next = next;
  }
  return 0;
}

int16_t ChainForEach(int16_t (*f)(TEntRec& e, void* user), TPageFile* file, const TLglAddr& first, void* user) {
  TEntRec e;
  TLglAddr at = first;
  // The count bounds the walk when damaged links form a ring; without it the loop would not end.
  for (int n = 0; n < kMaxChain && !IsNil(at); ++n) {
    if (!EntGetFrom(e, at, file)) return 0;
    const TLglAddr next = e.next;
    if (const int16_t r = f(e, user)) return r;
    at = next;
  }
  return 0;
}

namespace {
// The preparation of a scan's drawing (a fresh screen mapping, the area
// cleared and a new display list) and the walk record.
TWalk WalkStart(TDrawOpts& o, bool prepare, int16_t mode, uint8_t pick, bool poll) {
  IScreenPort& s = ScreenPort();
  if (prepare) {
    ViewUpdateScreenMap();
    s.ClearDrawArea();
    if (s.DplActive()) WorkingView().dlNumber = s.DplClear(WorkingView().dlNumber);
  }
  // The record keeps a pointer to o and takes the view matrix once, so o must outlive the walk and
  // the view must not change during it.
  TWalk w{&o, mode, pick, {}};
  DrawSink().ViewMatrix(w.m);
  // A result left from an earlier scan would otherwise stop this one after its first entity.
  o.breakResult = 0;
  o.pollBreak = poll ? 1 : 0;
  return w;
}
}  // namespace

int16_t DrawScan(TDrawOpts& o, const TLyrRec& layer, bool prepare, int16_t mode, uint8_t pick, bool poll) {
  IScreenPort& s = ScreenPort();
  TWalk w = WalkStart(o, prepare, mode, pick, poll);
  const int32_t id = LayerId(layer.own);
  IDrawSink& sink = DrawSink();
  if (mode == 0) {
    sink.BeginDraw();
    s.DplSetColor(0);
    // When the display list can hide the layer itself, no entity is walked; otherwise the chain is
    // drawn again in erase mode.
    if (!s.DplHideLayer(id)) ChainForEach(WalkEntity, LayerFile(layer), layer.firstEnt, &w);
    sink.EndDraw();
  } else if (mode == 1) {
    sink.BeginDraw();
    // A layer already in the display list is just shown. Otherwise its entities are drawn between
    // start and stop, which files them under the layer's id for later hiding and showing.
    if (!(s.DplActive() && s.DplShowLayer(id))) {
      sink.DplStartLayer(id);
      ChainForEach(WalkEntity, LayerFile(layer), layer.firstEnt, &w);
      sink.DplStopLayer();
    }
    sink.EndDraw();
  }
  return o.breakResult;
}

int16_t DrawScanBracketed(TDrawOpts& o, TEntScan& scan, bool prepare, int16_t mode, uint8_t pick, bool poll) {
  TWalk w = WalkStart(o, prepare, mode, pick, poll);
  DrawSink().BeginDraw();
  ScanForEach(WalkEntity, scan, &w);
  DrawSink().EndDraw();
  return o.breakResult;
}

int16_t DrawChainDirect(TDrawOpts& o, TPageFile* file, const TLglAddr& first, bool poll) {
  TWalk w = WalkStart(o, false, 1, 0, poll);
  int16_t& dpl = ExpandSwitches().dplSwitch;
  const int16_t wasDpl = dpl;
  dpl = 0;  // a look at a file: nothing of it joins the display list
  DrawSink().BeginDraw();
  ChainForEach(WalkEntity, file, first, &w);
  DrawSink().EndDraw();
  dpl = wasDpl;
  return o.breakResult;
}

int16_t RedrawState() { return g_state; }

void RedrawDrawing(bool regenerate) {
  IScreenPort& s = ScreenPort();
  ViewUpdateScreenMap();
  g_state = 0;
  // Without regeneration the window is just cleared and the hint updated; no entity is drawn.
  if (!regenerate) {
    s.ClearDrawArea();
    EdgeHint();
    return;
  }
  if (KernelGlobals) KernelGlobals->RegenMarker = 1;
  DplRefit(true);
  // The new list's mapping is the screen transform of this pass, and the
  // expansion records every entity into it.
  ExpandSwitches().dplSwitch = s.DplActive() ? 2 : 0;
  if (s.DplActive()) ViewUpdateScreenMap();
  s.RedrawPictures();
  FillStatus() = 0;
  if (FillsShown()) FillPassLayers(1);
  // The second fill pass is left out when the first one ended with a status, such as a break.
  if (FillStatus() == 0) FillPassSelSet(1);
  DrawGrids(1);
  TDrawOpts o;
  DrawSink().DrawOptsInitView(o);
  const int16_t fill = FillStatus();
  // A fill status of -1 becomes a stop and -2 a break; with any other status the user is polled.
  // The next line turns every remaining non-zero value into 1, so g_state holds 0, 1 or -1.
  g_state = fill == -1 ? -1 : fill == -2 ? 1 : CheckUserBreak();
  if (g_state != 0 && g_state != -1) g_state = 1;
  const int16_t order = DisplaySettings().curLayerOrder;
  const TLglAddr cur = DwgCurLayer();
  TLyrRec l;
  const bool haveCur = GetLyr(cur, l);
  // Layer order 0 draws the current layer first and order 1 draws it last; in both, the loop below
  // skips it and its Visible field is not asked. Any other order takes it in its place in the
  // chain, if visible.
  if (order == 0 && g_state != -1 && haveCur) {
    Str255 name;
    LyrName(l, name);
    s.ShowLayerInfo(name);
    g_state = DrawScan(o, l, false, 1, 1, true);
    if (g_state == 1) InfoMsgNumber(kMsgRedrawBroken);
  }
  StateCheck(o);
  TPageFile* file = CurDwgFile();
  TLglAddr at = file ? LyrFirst(file) : TLglAddr{0xFFFF, 0};
  // The bound of 65536 layers ends the loop even when the layer links run in a ring.
  for (int n = 0; n < 65536 && !IsNil(at) && g_state != -1; ++n) {
    TLyrRec lyr;
    if (!GetLyr(at, lyr)) break;
    const bool skip = (order == 0 || order == 1) && LglAddrEqual(at, cur);
    if (lyr.Visible != 0 && !skip) DrawLayer(o, lyr, regenerate ? 1 : 0);
    at = lyr.next;
  }
  if (order == 1 && g_state != -1 && haveCur) DrawLayer(o, l, 1);
  if (haveCur) {
    Str255 name;
    LyrName(l, name);
    // The layers drawn above have replaced the name on show, so the current layer's name is put
    // back.
    s.ShowLayerInfo(name);
  }
  // The marker is cleared only if it is still 1: a 2 set during the pass survives and makes the
  // next RedrawFast regenerate.
  if (KernelGlobals && KernelGlobals->RegenMarker == 1) KernelGlobals->RegenMarker = 0;
  s.NavBarUpdateView();
  EdgeHint();
}

void Redraw() {
  if (!DisplaySettings().quickRedraw) RedrawDrawing(false);
  RedrawDrawing(true);
}

void RedrawFast() {
  IScreenPort& s = ScreenPort();
  ViewUpdateScreenMap();
  const bool marker = KernelGlobals && KernelGlobals->RegenMarker == 2;
  // The replay needs an active list that still fits the window and no marker of 2. Fills and grids
  // are drawn anew around it, while the entities come from the list.
  if (s.DplActive() && DplViewportCheck(true) && !marker) {
    s.BeginDraw();
    s.ClearDrawArea();
    s.RedrawPictures();
    s.EndDraw();
    FillStatus() = 0;
    if (FillsShown()) FillPassLayers(1);
    if (FillStatus() == 0) FillPassSelSet(1);
    s.DplWinVwpActive(WorkingView().dlNumber);
    s.DplWinVwpReplay(WorkingView().dlNumber);
    if (KernelGlobals) KernelGlobals->RegenMarker = 0;
    DrawGrids(1);
    EdgeHint();
    return;
  }
  s.ClearDrawArea();
  RedrawDrawing(true);
}

// ---- Grids ----------------------------------------------------------------------------

TLyrGrid LayerGrid(const TLyrRec& l, int16_t g) {
  TLyrGrid r;
  r.angle = l.lyrReal;
  r.origin = l.gridorg;
  // The two grids share angle and origin; spacing and on flag are their own. Any g other than 0
  // selects the second grid.
  const TVec3& d = g == 0 ? l.showdivs : l.shw1divs;
  r.sx = d.x;
  r.sy = d.y;
  r.on = (g == 0 ? l.lyrFlagB : l.lyrFlagC) != 0;
  return r;
}

void MatrixRotateAt(const TVec3& p, TMat4& inverse, TMat4& m, float angle) {
  MatrixSetRotate(m, 2, angle);
  MatrixCatTrans(m, p.x, p.y, 0);
  MatrixSetInverse(inverse, m);
}

void SnapToGrid(TVec3& p, float sx, float sy, const TMat4& toGrid, const TMat4& fromGrid) {
  TVec3 q;
  MatrixTransform(p, toGrid, q);
  // The nearest step in full range: clamping the step count would move a
  // far point onto some other grid point.
  auto snap = [](float v, float s) {
    if (!(s != 0) || !std::isfinite(s)) return v;
    // With v = 7.4 and s = 2.5 the step count is 2.96, rounded to 3, which gives 7.5. In the
    // default rounding mode a tie goes to the even step: v = 5, s = 2 gives 4.
    const double k = std::nearbyint(double(v) / double(s));
    return std::isfinite(k) ? float(k * double(s)) : v;
  };
  q.x = snap(q.x, sx);
  q.y = snap(q.y, sy);
  MatrixTransform(q, fromGrid, p);
}

void GridSnapPoint(TVec3& p, float sx, float sy) {
  TLyrRec l;
  if (!GetLyr(DwgCurLayer(), l)) return;
  const TLyrGrid g = LayerGrid(l, 0);
  TVec3 origin{g.origin.x, g.origin.y, 0};
  const int16_t kind = WorkingView().kind;
  // In these view kinds the grid origin is carried through the active view matrix first; in the
  // others its x and y are used as stored.
  if (kind == 1 || (kind >= 5 && kind <= 8)) MatrixTransform(g.origin, WorkingView().active, origin);
  TMat4 from, to;
  MatrixRotateAt(origin, to, from, g.angle);
  SnapToGrid(p, sx, sy, to, from);
}

bool DrawGrid(int16_t mode, int16_t g) {
  IDrawSink& sink = DrawSink();
  TLyrRec l;
  if (!GetLyr(DwgCurLayer(), l)) return false;
  const TLyrGrid grid = LayerGrid(l, g);
  if (!grid.on) {
    // A grid switched off is not too dense either.
    if (g == 0 && g_gridNotice.said) {
      g_gridNotice.said = false;
      ClearInfoOwnedBy(kMsgGridTooDense);
    }
    return false;
  }
  const TWorkingView& w = WorkingView();
  const TDisplaySettings& ds = DisplaySettings();
  const float sx = std::fabs(grid.sx), sy = std::fabs(grid.sy);
  const float minLen = float(ds.gridMinPixels) * w.pixelX;
  // The negated tests also catch a NaN spacing. With gridMinPixels 5 and pixelX 0.2 the limit is
  // 1.0, so a spacing of 1.0 is already too dense and 1.1 is drawn.
  if (!(sx > 0) || !(sy > 0) || minLen >= sx || minLen >= sy) {
    if (g == 0) GridTooDense(w, sx, sy);
    return false;
  }
  const double a = grid.angle;
  const double dx = std::cos(a), dy = std::sin(a);
  const double x0 = w.winMin.x, y0 = w.winMin.y, x1 = w.altWindow ? w.altXMax : w.winMax.x, y1 = w.winMax.y;
  // Foot of a point on the line through (lx, ly) along d, and its distance.
  auto foot = [&](double lx, double ly, double px, double py, double& fx, double& fy) {
    const double t = (px - lx) * dx + (py - ly) * dy;
    fx = lx + t * dx;
    fy = ly + t * dy;
  };
  auto dist = [&](double lx, double ly, double px, double py) { return std::fabs(-(px - lx) * dy + (py - ly) * dx); };
  double sxp, syp, rows, cols, fx, fy;
  // The first row runs through a lower corner of the window along the grid angle. The feet of two
  // corners on that line give its start and length, and the distance of the opposite corner gives
  // the depth to cover. For angle 0 and a window 0..10 by 0..8 the start is (0, 0), cols is 10 and
  // rows is 8.
  if (a >= 0 && a <= std::numbers::pi) {
    foot(x1, y0, x0, y0, sxp, syp);
    rows = dist(x1, y0, x0, y1);
    foot(x1, y0, x1, y1, fx, fy);
  } else {
    foot(x0, y0, x0, y1, sxp, syp);
    rows = dist(x0, y0, x1, y1);
    foot(x0, y0, x1, y0, fx, fy);
  }
  cols = std::hypot(fx - sxp, fy - syp);
  TVec3 start{float(sxp), float(syp), 0};
  GridSnapPoint(start, sx, sy);
  // One step back in both directions, so that rounding the start towards
  // the window leaves no row or column out.
  start.x -= float(sx * dx - sy * dy);
  start.y -= float(sx * dy + sy * dx);
  // Snapping moves the start by up to half a step and the step back adds one more, so two extra
  // steps are needed to reach the far edges. With spacing 2 in the window above, the start becomes
  // (-2, -2), rows 12 and cols 14: 6 rows of 7 points, ending at x = 10, y = 8.
  rows += 2 * sy;
  cols += 2 * sx;
  // Counted in double, so a tiny spacing can't overflow the product. A dense cross grid is left
  // out without a message.
  if ((rows / sy) * (cols / sx) > kMaxGridPoints) {
    if (g == 0) GridTooDense(w, sx, sy);
    return false;
  }
  if (g == 0) {
    // The grid shows again: the notice that it was too dense is over.
    g_gridNotice.said = false;
    ClearInfoOwnedBy(kMsgGridTooDense);
  }
  const int16_t colour = g == 0 ? ds.gridDotColour : ds.gridCrossColour;
  const float half = float(ds.gridCrossPixels) * w.pixelX;
  const float cx = float(half * dx), cy = float(half * dy);
  sink.BeginDraw();
  CheckUserBreak();
  bool broken = false;
  // Positions are summed in double and narrowed to float for each point, which keeps rounding
  // errors from building up along a row.
  double rx = start.x, ry = start.y;
  for (double t = 0; t < rows && !broken; t += sy) {
    double px = rx, py = ry;
    for (double u = 0; u < cols && !broken; u += sx) {
      const float X = float(px), Y = float(py);
      if (g == 0) {
        // A dot is a line of zero length.
        sink.ScreenLine(colour, mode, X, Y, X, Y);
      } else {
        sink.ScreenLine(colour, mode, X - cx, Y - cy, X + cx, Y + cy);
        // The second arm is the first turned by 90 degrees, so crosses follow the grid angle.
        sink.ScreenLine(colour, mode, X + cy, Y - cx, X - cy, Y + cx);
      }
      px += sx * dx;
      py += sx * dy;
      // Polled after each point, so a break ends both loops without finishing the row.
      broken = CheckUserBreak() != 0;
    }
    rx += -sy * dy;
    ry += sy * dx;
  }
  sink.EndDraw();
  return broken;
}

void DrawGrids(int16_t mode) {
  DrawGrid(mode, 0);
  DrawGrid(mode, 1);
}

int16_t EdgeHintCode() {
  const TWorkingView& w = WorkingView();
  if (w.kind != 0) return 0;
  const float v[4] = {std::fabs(w.winMin.y), std::fabs(w.winMax.y), std::fabs(w.winMin.x),
                      std::fabs(w.altWindow ? w.altXMax : w.winMax.x)};
  static const int16_t codes[4] = {3, 4, 2, 1};
  int best = 0;
  // The strict comparison lets the earlier edge win a tie. With y from -900 to 100, x from -300 to
  // 700 and a limit of 800, entry 0 wins with 900 and the code is 3.
  for (int i = 1; i < 4; ++i)
    if (v[i] > v[best]) best = i;
  return v[best] >= DisplaySettings().edgeHintLimit ? codes[best] : 0;
}

void EdgeHint() { ScreenPort().NavEdgeHint(EdgeHintCode()); }

void EdgeHintLimitInit() {
  constexpr int16_t kMsgEdgeHintMetres = 2275;
  constexpr double kMetresPerUnit = 0.00079375;
  Str255 text;
  GetMsgText(kMsgEdgeHintMetres, text, Str255::cap);
  const std::string s = StrStd(text);
  char* end = nullptr;
  double metres = plat::NumStrtod(s.c_str(), &end);
  // The whole text must be a number: trailing characters, an empty text or an infinite value all
  // fall back to 500, which gives a limit of about 629921 drawing units.
  if (s.empty() || !end || *end != 0 || !std::isfinite(metres)) metres = 500;
  DisplaySettings().edgeHintLimit = float(metres / kMetresPerUnit);
}
