// Info-panel texts of an entity: its pen line and the measures of its kind.
#include "kernel/geometry/entinfo.h"

#include <cmath>
#include <numbers>

#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/linetypes.h"
#include "kernel/geometry/plinemeasure.h"

namespace {

// Labels of the measures.
enum : int16_t {
  kMsgColour = 902,
  kMsgLineType = 903,
  kMsgBase = 904,
  kMsgHite = 905,
  kMsgWeight = 963,
  kMsgBase3 = 1480,
  kMsgHite3 = 1481,
  kMsgLength = 2920,
  kMsgRadius = 2921,
  kMsgStartAngle = 2922,
  kMsgEndAngle = 2923,
  kMsgAngle = 2924,
  kMsgCount = 2925,
  kMsgPerimeter = 2926,
  kMsgArea = 2927,
  kMsgArcLength = 2928,
  kMsgDistance = 2929,
  kMsgTextSize = 2930,
  kMsgSemiAxes = 2931,
  kMsgThickness = 2932,
  kMsgScale = 2935,
  kMsgRotation = 2936,
  kMsgDx = 2937,
  kMsgDy = 2938,
  kMsgDz = 2939,
  kMsgFont = 2940,
  kMsgSpacing = 2941,
  kMsgSymbol = 2942,
  kMsgXref = 2943,
  kMsgSlant = 2944,
  kMsgSize = 2945,
  // Not a label: AddAngle puts this text after the number.
  kMsgDegree = 6171,
};

// Turns the radians of the entity records into the degrees shown.
constexpr double kDeg = 180.0 / std::numbers::pi;

void Sep(PStr s, int cap) {
  // s[0] is the length byte of the short string, so the gap comes between two parts and never
  // before the first.
  if (s[0] > 0) MsgAddStr(s, cap, "  ");
}

void AddLen(PStr s, int cap, int16_t label, float v) {
  Sep(s, cap);
  MsgAdd(s, cap, label);
  MsgAddDis(s, cap, v);
}

void AddAngle(PStr s, int cap, int16_t label, double radians) {
  Sep(s, cap);
  MsgAdd(s, cap, label);
  double d = std::fmod(radians * kDeg, 360.0);
  // fmod keeps the sign of its argument, so -pi/2 arrives here as -90 and becomes 270.
  if (d < 0) d += 360.0;
  // Rounding to thousandths hides the noise of angles stored as float: 45.00004 is shown as 45.
  MsgAddReal(s, cap, float(std::round(d * 1000.0) / 1000.0));
  MsgAdd(s, cap, kMsgDegree);
}

void AddCount(PStr s, int cap, int16_t label, int32_t n) {
  Sep(s, cap);
  MsgAdd(s, cap, label);
  MsgAddInt(s, cap, n);
}

void AddName(PStr s, int cap, int16_t label, PCStr name) {
  Sep(s, cap);
  MsgAdd(s, cap, label);
  MsgAddStr(s, cap, StrView(name));
}

float Dist(const TVec3& a, const TVec3& b) {
  // The squares and their sum are formed in double and narrowed only at the end, which keeps
  // digits and stops large differences from overflowing float.
  return float(std::sqrt(double(b.x - a.x) * (b.x - a.x) + double(b.y - a.y) * (b.y - a.y) +
                         double(b.z - a.z) * (b.z - a.z)));
}

// Sweep of an arc from its start to its end angle, counter-clockwise, in (0, 2 pi].
double Sweep(const TEntArcPart& a) {
  // Negative when the arc passes the zero direction: from 3 pi/2 to pi/2 gives -pi, and one full
  // turn added makes pi. Equal angles give a full turn, not an empty arc.
  double s = double(a.Endang) - double(a.Startang);
  const double full = 2 * std::numbers::pi;
  while (s <= 0) s += full;
  while (s > full) s -= full;
  return s;
}

// Scale and rotation of a placement matrix (rows are the images of the axes).
void MatrixScaleRot(const TMat4& m, float& scale, double& rot) {
  // Only the plan part of the x axis image counts, so an axis tilted out of the plan gives a
  // smaller scale.
  scale = float(std::sqrt(double(m.m[0]) * m.m[0] + double(m.m[1]) * m.m[1]));
  // With m[0] = 0 and m[1] = 2 the scale is 2 and the turn is pi/2, which AddAngle shows as 90.
  rot = std::atan2(double(m.m[1]), double(m.m[0]));
}

// Adds at most one measure after whatever the line already holds. A kind without a case adds
// nothing and is no error.
void KindPart(const TEntRec& e, PStr s, int cap) {
  switch (e.kind) {
    case VXEntLin:
    case VXEntAuxLine:
      AddLen(s, cap, kMsgLength, Dist(e.lin.pt1, e.lin.pt2));
      break;
    case VXEntCrc:
    case VXEntArc:
      AddLen(s, cap, kMsgRadius, std::fabs(e.arc.Radius));
      break;
    case VXEntSym:
      AddName(s, cap, kMsgSymbol, e.sym.symname);
      break;
    case VXEntXref:
      // References keep their name in the same sym part as symbols, and only the label differs.
      AddName(s, cap, kMsgXref, e.sym.symname);
      break;
    case VXEntPly:
    case VXEntSlb:
    case VXEntVod:
      // The three polygon kinds share the ply part of the record.
      AddCount(s, cap, kMsgCount, e.ply.npnts);
      break;
    default:
      break;
  }
}

}  // namespace

void EntInfoLine(const TEntRec& e, uint8_t what, bool mode3, PStr out, int cap) {
  // The helpers below all get the reduced cap: 255 becomes 80, while 40 stays 40.
  if (cap > kInfoLineMax) cap = kInfoLineMax;
  MsgClear(out, cap);
  // Texts leave early, so `what` and mode3 have no effect on them and KindPart is not reached.
  if (e.kind == VXEntTxt) {
    Sep(out, cap);
    MsgAdd(out, cap, kMsgFont);
    // A font name wins; the font number stands in only when the name is empty.
    if (e.text.font[0] > 0)
      MsgAddStr(out, cap, StrView(e.text.font));
    else
      MsgAddInt(out, cap, e.text.fontNum);
    AddLen(out, cap, kMsgTextSize, e.text.txtsiz);
    Sep(out, cap);
    MsgAdd(out, cap, kMsgSpacing);
    MsgAddReal(out, cap, e.text.aspect);
    return;
  }
  // The bits of `what` are tested one by one and the order shown is fixed: 5 gives colour, then
  // weight.
  if (what & kInfoColour) {
    Sep(out, cap);
    MsgAdd(out, cap, kMsgColour);
    MsgAddInt(out, cap, e.color);
  }
  if (what & kInfoLineType) {
    Sep(out, cap);
    MsgAdd(out, cap, kMsgLineType);
    AppendLineTypeName(out, cap, e.linetype);
  }
  if (what & kInfoWeight) {
    Sep(out, cap);
    MsgAdd(out, cap, kMsgWeight);
    MsgAddInt(out, cap, e.width);
  }
  if (what & kInfoBaseHite) {
    float base = 0, hite = 0;
    // Base and height are asked for separately, since an entity may give one without the other. A
    // value is shown only when its call succeeded.
    bool hasBase = EntGetBase(e, base);
    bool hasHite = EntGetHite(e, hite);
    if (hasBase) {
      Sep(out, cap);
      MsgAdd(out, cap, mode3 ? kMsgBase3 : kMsgBase);
      MsgAddDisSigned(out, cap, true, base);
    }
    if (hasHite) {
      Sep(out, cap);
      MsgAdd(out, cap, mode3 ? kMsgHite3 : kMsgHite);
      MsgAddDisSigned(out, cap, true, hite);
    }
  }
  // Runs whatever `what` holds, so 0 gives the kind part alone.
  KindPart(e, out, cap);
}

// Starts with a cleared text, so a kind without a case leaves it empty. Unlike EntInfoLine it uses
// the caller's cap as given, without the 80 limit.
void EntInfoDetailText(const TEntRec& e, PStr out, int cap) {
  MsgClear(out, cap);
  switch (e.kind) {
    case VXEntLin:
    case VXEntAuxLine: {
      const TVec3& a = e.lin.pt1;
      const TVec3& b = e.lin.pt2;
      AddLen(out, cap, kMsgLength, Dist(a, b));
      // The angle is taken in plan while the length above is spatial. A line going straight down
      // in plan, from (0,0) to (0,-5), gives -pi/2 and is shown as 270.
      AddAngle(out, cap, kMsgAngle, std::atan2(double(b.y - a.y), double(b.x - a.x)));
      AddLen(out, cap, kMsgDx, b.x - a.x);
      AddLen(out, cap, kMsgDy, b.y - a.y);
      // Left out for a level line. The comparison is exact, so even a tiny difference in height
      // shows the part.
      if (b.z != a.z) AddLen(out, cap, kMsgDz, b.z - a.z);
      break;
    }
    case VXEntCrc: {
      float r = std::fabs(e.arc.Radius);
      AddLen(out, cap, kMsgRadius, r);
      AddLen(out, cap, kMsgPerimeter, float(2 * std::numbers::pi * r));
      Sep(out, cap);
      MsgAdd(out, cap, kMsgArea);
      MsgAddArea(out, cap, float(std::numbers::pi * double(r) * r));
      break;
    }
    case VXEntArc: {
      float r = std::fabs(e.arc.Radius);
      AddLen(out, cap, kMsgRadius, r);
      AddAngle(out, cap, kMsgStartAngle, e.arc.Startang);
      AddAngle(out, cap, kMsgEndAngle, e.arc.Endang);
      // Radius times the sweep in radians: radius 2 from 3 pi/2 to pi/2 sweeps pi and gives about
      // 6.283.
      AddLen(out, cap, kMsgArcLength, float(r * Sweep(e.arc)));
      break;
    }
    case VXEntEll:
      Sep(out, cap);
      MsgAdd(out, cap, kMsgSemiAxes);
      MsgAddDis(out, cap, e.ell.rads.x);
      MsgAddStr(out, cap, " / ");
      MsgAddDis(out, cap, e.ell.rads.y);
      break;
    case VXEntTxt:
      AddLen(out, cap, kMsgTextSize, e.text.txtsiz);
      AddAngle(out, cap, kMsgAngle, e.text.ang);
      Sep(out, cap);
      MsgAdd(out, cap, kMsgSlant);
      MsgAddReal(out, cap, e.text.slant);
      break;
    case VXEntDim:
      AddLen(out, cap, kMsgDistance, e.dim.dmdis);
      AddLen(out, cap, kMsgTextSize, e.dim.dmtxtsz);
      break;
    case VXEntMrk:
      Sep(out, cap);
      MsgAdd(out, cap, kMsgSize);
      MsgAddInt(out, cap, e.mrk.mrksiz);
      break;
    case VXEntSym:
    case VXEntXref: {
      float scale = 1;
      double rot = 0;
      MatrixScaleRot(e.sym.modmat, scale, rot);
      AddName(out, cap, e.kind == VXEntSym ? kMsgSymbol : kMsgXref, e.sym.symname);
      Sep(out, cap);
      MsgAdd(out, cap, kMsgScale);
      MsgAddReal(out, cap, scale);
      AddAngle(out, cap, kMsgRotation, rot);
      break;
    }
    case VXEntBez:
    case VXEntBsp:
      // Both curve kinds keep their point count in the bez part.
      AddCount(out, cap, kMsgCount, e.bez.num);
      break;
    case VXEntCnt:
      AddCount(out, cap, kMsgCount, e.cnt.cnpnt);
      break;
    case VXEntPly:
    case VXEntSlb:
    case VXEntVod: {
      AddCount(out, cap, kMsgCount, e.ply.npnts);
      float area = 0;
      // The count stands even when no area can be found; only the area part is then left out.
      if (EntPolygonArea(e, area, false)) {
        Sep(out, cap);
        MsgAdd(out, cap, kMsgArea);
        MsgAddArea(out, cap, area);
      }
      break;
    }
    case VXEntPln: {
      float area = 0;
      // This kind has no other measure, so the text stays empty when the area fails.
      if (EntPolygonArea(e, area, true)) {
        Sep(out, cap);
        MsgAdd(out, cap, kMsgArea);
        MsgAddArea(out, cap, area);
      }
      break;
    }
    default:
      break;
  }
}

void EntInfoDetail(const TEntRec& e) {
  Str255 s;
  // 255 is the number of characters a Str255 holds besides its length byte.
  EntInfoDetailText(e, s, 255);
  ShowStatusText(1, s);
}
