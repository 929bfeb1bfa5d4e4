// Hatch records: the pattern of a hatched circle, polygon or polyline as
// one hatch record (versions 14 and 2000), or its hatch lines as line
// records (older versions).
#include <cmath>
#include <cstring>

#include "exchange/exportrec.h"
#include "kernel/database/hatchattr.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/hatch/hatching.h"
#include "platform/text/trim.h"

// Returns false with r untouched when the entity has no hatch. Otherwise r becomes a hatch record,
// or a point record for an entity marked with VX_POINT.
bool FillHatchRecord(TExportEntityRecord& r, const TEntRec& e) {
  THatch h;
  if (!EntFindHatch(e, h)) return false;
  int16_t mark = 0;
  if (EntAtrInt(e, "VX_POINT", mark) && mark == 1) {
    PointAlongLine(r, e.lin.pt1, e.lin.pt2);
    return true;
  }
  TExportHatchFields& f = r.u.hatch;
  std::memset(&r.u, 0, sizeof r.u);
  r.type = DXFW_HATCH;
  // Byte 0 of Pattern is the length and the text starts at byte 1; at most 8 characters are taken.
  std::string name(reinterpret_cast<const char*>(h.Pattern + 1), std::min<int>(h.Pattern[0], 8));
  name.resize(plat::TrimTextRightOf(name, " ").size());
  std::memcpy(f.pattern, name.data(), std::min<size_t>(name.size(), 33));
  const float angle = h.Rotation.get();
  f.angle = angle;
  float s = Scaled(h.Scale.get());
  // A zero scale would collapse every base, offset and dash to nothing, so 0.01 replaces it and
  // the record's scale becomes 1.
  if (s == 0) s = 0.01f;
  f.scale = s * 100;
  const float ch = std::cos(angle), sh = std::sin(angle);
  THatchLine line;
  for (int n = 0; EntGetHatchLine(e, n, line); ++n) {
    // Lines from the hundredth on share slot 99, so lineCount stops at 100.
    const int i = std::min(n, 99);
    const float a = line.LineAngle.get() + angle;
    const float x = line.LineOrigin.x.get(), y = line.LineOrigin.y.get();
    const float u = line.LineOffset.x.get(), v = line.LineOffset.y.get();
    f.lineAngle[i] = a;
    // The base point turns by the hatch angle alone, the offset by the line's full angle. At a
    // hatch angle of 90 degrees and s = 2, base (1,0) becomes (0,2); offset (0,1) of a line at
    // angle 0 becomes (-2,0).
    f.base[i][0] = (ch * x - sh * y) * s;
    f.base[i][1] = (sh * x + ch * y) * s;
    f.offset[i][0] = (std::cos(a) * u - std::sin(a) * v) * s;
    f.offset[i][1] = (std::sin(a) * u + std::cos(a) * v) * s;
    const int dashes = std::clamp<int>(line.DashCount.get(), 0, kHatchMaxDashes);
    f.dashCount[i] = int16_t(dashes);
    for (int j = 0; j < dashes; ++j) {
      const float len = line.Dashes[j].get() * s;
      // The sign carries the pen state: drawn dashes are positive, gaps negative.
      f.dash[i][j] = line.PenDown[j] == 1 ? len : -len;
    }
    f.lineCount = int16_t(i + 1);
  }
  return true;
}

bool FillSolidHatchRecord(TExportEntityRecord& r, const TEntRec& e) {
  int16_t fill = 0;
  // Only a closed polyline with a FILLCOLR attribute qualifies; on false the record is unchanged.
  if (e.kind != VXEntPln || !e.pln.pclos || !EntAtrInt(e, "FILLCOLR", fill)) return false;
  std::memset(&r.u, 0, sizeof r.u);
  r.type = DXFW_HATCH;
  // The fill's own colour replaces the one already in the record.
  r.colour = fill;
  std::memcpy(r.u.hatch.pattern, "SOLID", 5);
  r.u.hatch.lineCount = 0;  // no pattern lines: a solid fill
  r.u.hatch.scale = 100;
  return true;
}

// The expansion reports through callbacks, so layer and polyline mode travel in the shared run
// state. All three values are put back afterwards, since the caller may itself be in the middle of
// an expansion.
void ExportHatchLines(const TEntRec& e, const TMat4& m) {
  TExportRun& run = ExportRun();
  const TLglAddr oldLayer = run.expLayer;
  const bool oldNil = run.expLayerNil;
  const int16_t oldMode = run.plineMode;
  run.expLayer = e.layer;
  run.expLayerNil = false;
  run.plineMode = -1;
  TDrawOpts o;
  ExportDrawOpts(o);
  EntExpandHatch(o, e, 0, &IgnorePointCallback, &ExportLineCallback, m);
  run.expLayer = oldLayer;
  run.expLayerNil = oldNil;
  run.plineMode = oldMode;
}
