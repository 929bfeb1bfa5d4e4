// Pen output of entities.
#include "output/plotsink.h"

#include <cmath>
#include <cstring>

#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/clip.h"
#include "kernel/geometry/matrix.h"
#include "output/penfiles.h"
#include "platform/text/codepage.h"

namespace {

// Turns entities into pen movements for a plot job. PlotEntityPlain adapts a copy of the entity
// and expands it, and the resulting lines and texts come back through the two sink methods. A line
// then passes PlotLineSink, PlotSegment, PlotLine and PlotMoveDraw, which map and cut it, pick the
// pen, order its ends and lift or lower the pen. Limits, switches and the job are shared in
// PlotOutputState; ClipEntity must be set before the expansion, since the sink methods read it.
void Map(const TMat4& m, TVec3& p) {
  TVec3 q;
  MatrixTransform(TVec3{p.x, p.y, 0}, m, q);
  p.x = q.x;
  p.y = q.y;
}

bool Clip2D(TVec3& a, TVec3& b, const TVec3& mn, const TVec3& mx) { return ClipLine(a, b, mn, false, mx); }

bool Differs(const TVec3& a, const TVec3& b) { return a.x != b.x || a.y != b.y; }

void LineProc(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t value, const TLineAttr& pen,
              const TMat4& m) {
  DrawLineStyled(o, a, b, value, pen, m);
}
void PointProc(TDrawOpts& o, const TVec3& p, int16_t marker, int16_t value, const TLineAttr& pen,
               const TMat4& m) {
  DrawPointMark(o, p, marker, value, pen, m);
}

}  // namespace

void PlotOutputState::PlotSinkLine(const TVec3& a, const TVec3& b, int16_t mode, int16_t colour) {
  // The sink interface passes mode before colour, PlotLineSink takes colour first; both are
  // int16_t, so the compiler would not notice a mix-up.
  PlotLineSink(*this, a, b, colour, mode);
}

void PlotOutputState::PlotSinkText(const TVec3 box[4], PCStr text, int16_t) {
  if (!Job || !OutputOn || !text || text[0] == 0) return;
  TVec3 start = box[0], end = box[1], top = box[3];
  Map(DeviceMatrix, start);
  Map(DeviceMatrix, end);
  Map(DeviceMatrix, top);
  auto inside = [](const TVec3& p, const TVec3& mn, const TVec3& mx) {
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y;
  };
  // Text is not cut like a line: the mapped start point alone decides whether the whole string
  // goes out.
  if (!inside(start, SheetMin, SheetMax)) return;
  if (Window1On && !inside(start, Window1Min, Window1Max)) return;
  if (ClipEntity && LayerWindowOn && !inside(start, LayerWindowMin, LayerWindowMax)) return;
  // The text is length-prefixed: text[0] holds the byte count and the characters begin at text +
  // 1.
  PlotJobText(start, end, top, plat::OemToUtf8(std::string_view(reinterpret_cast<const char*>(text + 1), text[0])),
              *Job);
}

void PlotLineSink(PlotOutputState& s, const TVec3& p0, const TVec3& q0, int16_t colour, int16_t) {
  TVec3 p = p0, q = q0;
  Map(s.DeviceMatrix, p);
  Map(s.DeviceMatrix, q);
  if (s.Window1On && !Clip2D(p, q, s.Window1Min, s.Window1Max)) return;
  if (!s.ClipEntity) {
    PlotSegment(p, q, s, colour);
    return;
  }
  if (s.LayerWindowOn && !Clip2D(p, q, s.LayerWindowMin, s.LayerWindowMax)) return;
  // Reached only by entities with ClipEntity set. During a fill the exclusion rectangle is ignored
  // and the line goes out whole.
  if (!s.ExclusionOn || PlotDevice().PlotFillActive) {
    PlotSegment(p, q, s, colour);
    return;
  }
  if (q.x < p.x || (q.x == p.x && q.y < p.y)) std::swap(p, q);
  // Copies are cut so that p and q keep the full line. With x from 0 to 100 and an exclusion from
  // 40 to 60, in becomes 40 and out 60, leaving the pieces 0..40 and 60..100.
  TVec3 in = p, out = q;
  if (!Clip2D(in, out, s.ExclusionMin, s.ExclusionMax)) {
    PlotSegment(p, q, s, colour);
    return;
  }
  // An end the cut did not move already lies in the rectangle, so there is no piece on that side.
  if (Differs(in, p)) PlotSegment(p, in, s, colour);
  if (Differs(out, q)) PlotSegment(out, q, s, colour);
}

void PlotSegment(TVec3 p, TVec3 q, PlotOutputState& s, int16_t colour) {
  if (!Clip2D(p, q, s.SheetMin, s.SheetMax)) return;
  // Without output or a job the segment is only recorded: Hit tells the caller that something
  // reached the sheet.
  if (!s.OutputOn || !s.Job) {
    s.Hit = 1;
    return;
  }
  // A colour outside 1..255 leaves the pen selection as it is.
  if (s.PenByColour && colour >= 1 && colour <= 255) PlotSelectPen(ColourToPen()[colour], *s.Job);
  PlotLine(int32_t(std::lround(p.x)), int32_t(std::lround(p.y)), int32_t(std::lround(q.x)),
           int32_t(std::lround(q.y)), *s.Job);
}

void PlotLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, PlotJob& job) {
  if (!PlotDevice().PlotFillActive && !PlotDevice().FillSwitch) {
    // Doubles keep the squares from overflowing: a distance of 50000 steps squared no longer fits
    // in int32_t.
    const double X = job.LastX, Y = job.LastY;
    const double d1 = (X - x1) * (X - x1) + (Y - y1) * (Y - y1);
    const double d2 = (X - x2) * (X - x2) + (Y - y2) * (Y - y2);
    // Starts at the end nearer to the pen. With the pen at (100,0), a line from (0,0) to (90,0) is
    // drawn from 90 back to 0. During fills the given order is kept.
    if (d1 > d2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
  }
  PlotMoveDraw(x1, y1, 0, job);
  // A line rounded to one point would be dropped by PlotMoveDraw as no movement, so it is drawn
  // one step diagonally to leave a dot.
  if (x2 == x1 && y2 == y1) PlotMoveDraw(x2 + 1, y2 + 1, 1, job);
  else PlotMoveDraw(x2, y2, 1, job);
}

void PlotMoveDraw(int32_t x, int32_t y, int penState, PlotJob& job) {
  // Also skips the pen-up move when a line begins where the last one ended, so joined segments are
  // drawn without lifting the pen.
  if (x == job.LastX && y == job.LastY) return;
  if (penState == 0) PlotPenUp(job);
  else PlotPenDown(job);
  PlotTo(x, y, job);
}

bool EntHasAttrNamed(const TEntRec& e, const char* name) {
  const std::string want = plat::UpperText(plat::kAsciiCase, std::string(name).substr(0, 12));
  TLglAddr a = e.firstAtr;
  TAtrRec atr;
  // The guard ends the walk even if a damaged chain loops back on itself.
  for (int guard = 0; guard < 100000 && !IsNil(a); ++guard) {
    if (!AtrGetFrom(atr, a, e.file)) return false;
    std::string n(StrView(atr.name));
    if (n.size() > 12) n.resize(12);
    if (plat::UpperText(plat::kAsciiCase, n) == want) return true;
    a = atr.next;
  }
  return false;
}

void PlotEntityPlain(TDrawOpts& o, const TEntRec& entity, int16_t mode, const TMat4& m, uint8_t flag) {
  // The cast is unchecked: a non-null o.sink must really be a PlotOutputState.
  auto* s = static_cast<PlotOutputState*>(static_cast<IPlotSink*>(o.sink));
  if (!s) return;
  if (EntHasAttrNamed(entity, "PLTNODRAW")) return;
  PlotDevice().PlotFillActive = 0;
  TEntRec e = entity;  // changes for the device stay in this copy
  const TLglAddr cur = DwgCurLayer();
  // Only entities off the current layer are cut to the layer window; those on it skip both that
  // window and the exclusion.
  s->ClipEntity = s->LayerWindowOn && std::memcmp(&e.layer, &cur, sizeof cur) != 0;
  if (e.kind == VXEntDim && s->ScaleDimText) e.dim.dmtxtsz *= s->TextScale;
  if (e.kind == VXEntTxt && s->ScaleText) e.text.txtsiz *= s->TextScale;
  if (s->Job && s->Job->PortKind != 6 && e.kind == VXEntTxt) e.text.WinFontNum = 0;
  EntExpand(o, e, mode, flag, m, LineProc, PointProc);
}

bool PollBreak(int16_t& status) {
  // A status already set is kept without asking again, so a stop stays in force for later calls.
  if (status == 0) status = CheckUserBreak();
  if (status != 0) {
    InfoMsg(1630);
    return true;
  }
  return false;
}

void SheetToDevice(TVec3& p) {
  const float r = PlotDevice().PlotResolution;
  // Sheet units are 1/32 inch: 64 units at a resolution of 300 give 600 steps.
  p.x = p.x / 32.0f * r;
  p.y = p.y / 32.0f * r;
}

void PlotScaleSetup(TDrawOpts& o, const TVec3& wmin, const TVec3& wmax, const TVec3& centre, float angle,
                    int16_t strokeValue, TMat4& expansionMatrix, const TMat4& deviceMatrix) {
  o.winMin = TVec3{std::fmin(wmin.x, wmax.x), std::fmin(wmin.y, wmax.y), 0};
  o.winMax = TVec3{std::fmax(wmin.x, wmax.x), std::fmax(wmin.y, wmax.y), 0};
  TMat4 inv = deviceMatrix;
  bool singular = false;
  MatrixInvert(inv, singular);
  if (singular) MatrixUnit(inv);
  // Measures a length of dx device steps in drawing units by sending two points through the
  // inverse matrix.
  auto len = [&inv](float dx) {
    TVec3 a, b;
    MatrixTransform(TVec3{0, 0, 0}, inv, a);
    MatrixTransform(TVec3{dx, 0, 0}, inv, b);
    return std::hypot(b.x - a.x, b.y - a.y);
  };
  double px = len(1);
  // Beside a large offset a single step can vanish in float rounding: at 100000 a step of 0.001 is
  // lost, while 1000 steps still measure about 1.
  if (px == 0) px = len(1000) / 1000;
  if (px == 0) px = 1;
  o.pixelX = float(px);
  o.pixelY = float(strokeValue * 32.0 / 100.0 * px);
  MatrixSetRotateAbout(expansionMatrix, TVec3{centre.x, centre.y, 0}, 2, angle);
}
