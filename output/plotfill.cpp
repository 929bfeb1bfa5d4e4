// Filled areas in plots.
#include "output/plotfill.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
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
  EntExpand(o, e, mode, 0, m, LineProc, PointProc);
  PlotEndFill(*s->Job);
  o.showHatches = hatches;
  PlotDevice().PlotFillActive = 0;
}
