// Filled areas in plots.
#include "output/plotfill.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "output/plotsink.h"
#include "platform/text/codepage.h"

namespace {

void LineProc(TDrawOpts& o, const TVec3& a, const TVec3& b, int16_t value, const TLineAttr& pen,
              const TMat4& m) {
  DrawLineSeg(o, a, b, value, pen, m);
}
void PointProc(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

}  // namespace

bool EntFillColour(const TEntRec& e, int16_t& colour) {
  TLglAddr a = e.firstAtr;
  TAtrRec atr;
  for (int guard = 0; guard < 100000 && !IsNil(a); ++guard) {
    if (!AtrGetFrom(atr, a, e.file)) return false;
    std::string n(StrView(atr.name));
    if (plat::UpperText(plat::kAsciiCase, n.substr(0, 12)) == "FILLCOLR") {
      if (atr.kind == kAtrInt) colour = atr.ival;
      else if (atr.kind == kAtrReal) colour = int16_t(atr.rl);
      else if (atr.kind == kAtrString) colour = int16_t(std::atoi(std::string(StrView(atr.s.str)).c_str()));
      else return false;
      return true;
    }
    a = atr.next;
  }
  return false;
}

void PlotEntityFilled(TDrawOpts& o, const TEntRec& entity, int16_t mode, const TMat4& m) {
  auto* s = static_cast<PlotOutputState*>(static_cast<IPlotSink*>(o.sink));
  if (!s || !s->Job) return;
  int16_t colour = 0;
  if (!(PlotDevice().PlotCapabilities & 0x10) || !EntFillColour(entity, colour)) return;
  PlotDevice().PlotFillActive = 1;
  const TLglAddr cur = DwgCurLayer();
  s->ClipEntity = s->LayerWindowOn && std::memcmp(&entity.layer, &cur, sizeof cur) != 0;
  TEntRec e = entity;  // the drawing keeps its record
  e.color = colour;
  e.hatched = 0;
  const uint8_t hatches = o.showHatches;
  o.showHatches = 0;
  PlotStartFill(*s->Job);
  if (e.kind == VXEntPln) {
    // The outer boundary alone, then each hole between its own requests.
    const TLglAddr firstHole = e.pln.firstHole;
    SetNil(e.pln.firstHole);
    SetNil(e.pln.lastHole);
    EntExpand(o, e, mode, 0, m, LineProc, PointProc);
    TEntRec inner;
    TLglAddr at = firstHole;
    for (int n = 0; n < 65536 && !IsNil(at) && PlineGetFrom(inner, at, e.file); ++n) {
      TEntRec hole = e;
      hole.pln.firstVert = inner.pln.firstVert;
      hole.pln.lastVert = inner.pln.lastVert;
      hole.pln.pclos = 1;
      PlotStartHole(*s->Job);
      EntExpand(o, hole, mode, 0, m, LineProc, PointProc);
      PlotEndHole(*s->Job);
      at = inner.next;
    }
  } else {
    EntExpand(o, e, mode, 0, m, LineProc, PointProc);
  }
  PlotEndFill(*s->Job);
  o.showHatches = hatches;
  PlotDevice().PlotFillActive = 0;
}
