// Dimension records and dimension styles: a style per distinct set of
// settings, an anonymous block "*D" n with the dimension's lines, texts
// and definition points, and the dimension record that names both.
#include <cmath>
#include <cstring>
#include <numbers>

#include "exchange/bindings/dxfoutdll.h"
#include "exchange/exportsettings.h"
#include "exchange/textfactor.h"
#include "exchange/exportrec.h"
#include "kernel/base/globals.h"
#include "kernel/base/measures.h"
#include "kernel/database/entops.h"
#include "kernel/database/fontstore.h"
#include "kernel/expansion/dimexpand.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/expand.h"
#include "kernel/geometry/entshape.h"
#include "kernel/geometry/matrix.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"

namespace {

int16_t MeasureSystem() { return KernelGlobals ? KernelGlobals->UnitFormat : 0; }

int16_t UnitKind() {
  switch (MeasureSystem()) {
    case 0: case 4: return 4;
    case 1: case 2: case 5: return 3;
    default: return 2;
  }
}

float PlanDist(const TVec3& a, const TVec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

float ExtensionLength(const TEntDimPart& d) {
  if (!d.dinstd) return d.dmexo1;
  if (d.dmang == 0) {
    const float d1 = std::fabs(d.dmpt1.y - d.dmpt3.y), d2 = std::fabs(d.dmpt2.y - d.dmpt3.y);
    return std::min(d1, d2) - d.dmexe;
  }
  if (d.dmang == float(std::numbers::pi / 2)) {
    const float d1 = std::fabs(d.dmpt1.x - d.dmpt3.x), d2 = std::fabs(d.dmpt2.x - d.dmpt3.x);
    return std::min(d1, d2) - d.dmexe;
  }
  return PlanDist(d.dmpt1, d.dmpt3) - d.dmexe;
}

TExportDimStyle StyleOf(const TEntRec& e) {
  const TEntDimPart& d = e.dim;
  TExportDimStyle s;
  std::memset(&s, 0, sizeof s);
  s.dli = Scaled(d.dmdli);
  float aspect = 1;
  s.textHeight = TextSizeFactor(StrStd(d.dmfont), false, false, &aspect, "", Scaled(d.dmtxtsz));
  s.exe = Scaled(d.dmexe);
  s.exo = Scaled(ExtensionLength(d));
  const bool tol = d.dmtol || d.dmlim;
  s.tolPlus = tol ? Scaled(d.dmtolp) : 0;
  s.tolMinus = tol ? Scaled(d.dmtolm) : 0;
  s.textGap = Scaled(d.txtoff);
  s.unitKind = UnitKind();
  const float f = s.unitKind == 2 ? 0.0254f : 1;
  s.arrowSize = d.dmtic == 2 ? d.dmarrsz * d.dmtxtsz * f / 64 : d.dmarrsz * f;
  s.textColour = MapColour(d.txtclr == 0 ? 1 : d.txtclr);
  s.lineColour = MapColour(e.color == 0 ? 1 : e.color);
  s.tickColour = MapColour(d.ticclr == 0 ? 1 : d.ticclr);
  std::string font = StrStd(d.dmfont);
  font.resize(plat::TrimTextRightOf(font, " ").size());
  std::memcpy(s.font, font.data(), std::min<size_t>(font.size(), 10));
  s.lim = d.dmlim;
  s.se1 = d.dmse1;
  s.se2 = d.dmse2;
  s.tol = d.dmtol;
  s.tad = d.dmtad;
  s.tih = d.dmtih;
  s.toh = d.dmtoh;
  return s;
}

// Equal in every field but the text height, the arrow size, the unit kind
// and the reserved byte.
bool SameStyle(TExportDimStyle a, TExportDimStyle b) {
  a.textHeight = b.textHeight = 0;
  a.arrowSize = b.arrowSize = 0;
  a.unitKind = b.unitKind = 0;
  a.toh = int16_t(a.toh & 0xFF);
  b.toh = int16_t(b.toh & 0xFF);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void DefPoint(const TExportEntityRecord& header, const TVec3& p) {
  TExportEntityRecord* r = NewRecord();
  std::memcpy(r, &header, 140);
  r->type = DXFW_POINT;
  r->hasExtrusion = 0;
  r->thickness = 0;
  SetLayerName(*r, "DEFPOINTS");
  SetScaled(r->u.point.point, p);
  HandRecord(*r);
  FreeRecord(r);
}

// The middle of the text's base line. A text placed by hand is drawn from
// dmtxtpt along its own angle dmtang (the dimension expansion's rule), so
// the middle lies half the measured length's text width, in the
// dimension's vector font, along that angle.
TVec3 TextMiddle(const TEntRec& e) {
  const TEntDimPart& d = e.dim;
  TVec3 pts[5];
  const bool have = DimensionPoints(e, pts);
  if (!d.dmman) return have ? pts[4] : d.dmtxtpt;
  Str255 text;
  LenToStr(text, d.dmdis != 0 ? d.dmdis : (have ? PlanDist(pts[2], pts[3]) : 0));
  ShortStr<8> font;
  StrFromView(font.b, 8, StrView(d.dmfont));
  const float width = TextWidth(text, FontIndex(font.b), d.dmaspt, d.dmtxtsz);
  const float a = d.dmtang;
  return TVec3{d.dmtxtpt.x + width / 2 * std::cos(a), d.dmtxtpt.y + width / 2 * std::sin(a), d.dmtxtpt.z};
}
}  // namespace

TExportEntityRecord* BuildDimension(TEntRec& e, TExportEntityRecord* r) {
  TExportRun& run = ExportRun();
  const DwgDxfWEntries* w = DxfOut();
  const TEntDimPart& d = e.dim;
  const TExportDimStyle style = StyleOf(e);
  int16_t number = 0;
  for (size_t i = 0; i < run.dimStyles.size(); ++i)
    if (SameStyle(run.dimStyles[i], style)) number = int16_t(i + 1);
  bool refused = false;
  if (number == 0) {
    run.dimStyles.push_back(style);
    number = int16_t(run.dimStyles.size());
    if (w && w->AddVoxtDimStyle(style, number, DxfOutErrorText()) == -1) {
      DxfOutErrorSeal();
      plat::MessageBox(DxfOutErrorText(), "", plat::MB_OK | plat::MB_ICONERROR);
      refused = true;
      number = 0;
    }
    DxfOutErrorSeal();
  }
  if (!refused) {
    ++run.dimBlocks;
    const std::string block = "*D" + std::to_string(run.dimBlocks);
    if (w && w->CreateNewBlock(block.c_str()) != -1) {
      const bool oldNil = run.expLayerNil;
      run.expLayerNil = true;
      run.plineMode = -1;
      TMat4 unit;
      MatrixUnit(unit);
      TEntRec copy = e;
      ExpandForExport(copy, unit);
      run.expLayerNil = oldNil;
      DefPoint(*r, d.dmpt1);
      DefPoint(*r, d.dmpt2);
      DefPoint(*r, d.dmpt3);
      w->EndBlock();
    }
  }
  r->type = DXFW_DIMENSION;
  TExportDimFields& f = r->u.dim;
  f.style = number;
  f.block = run.dimBlocks;
  SetScaled(f.pt1, d.dmpt1);
  SetScaled(f.pt2, d.dmpt2);
  SetScaled(f.pt3, d.dmpt3);
  // The text point as the block draws it, whatever the stored record held.
  TEntRec placed = e;
  DimTextPlacementUpdate(placed);
  SetScaled(f.textPoint, TextMiddle(placed));
  f.rotation = d.dmtype == 1 ? float(std::numbers::pi / 2) : d.dmtype == 3 ? d.dmang : 0;
  f.flags = int16_t((d.dmtype == 2 ? 1 : 0) + 32 + (d.dmman ? 128 : 0));
  return r;
}
