// The texts and chains of a wall dimension: one walk for drawing and finding.
#include "kernel/expansion/walls/walldimtexts.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include <numbers>

#include "kernel/base/measures.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/textfonts.h"
#include "kernel/database/undo.h"
#include "kernel/database/viewhelp.h"
#include "kernel/database/walldimparts.h"
#include "kernel/expansion/dimexpand.h"
#include "kernel/expansion/dimsettings.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/expport.h"
#include "kernel/expansion/text/tttext.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/vecmath.h"
#include "kernel/geometry/walldimgeom.h"
#include "kernel/geometry/waco.h"

namespace {

constexpr float kHalfPi = float(std::numbers::pi / 2);
constexpr int kChainGuard = 65536;  // a damaged chain that loops ends here

using Txt = ShortStr<255>;

float Dir(const TVec3& a, const TVec3& b) { return ArcTan2(b.y - a.y, b.x - a.x); }
float PlanDist(const TVec3& a, const TVec3& b) { return float(std::hypot(double(a.x) - b.x, double(a.y) - b.y)); }
TVec3 Polar(const TVec3& p, float angle, float r) {
  TVec3 q;
  PolarPoint3(p, q, r, angle);
  return q;
}
// The foot of p on the line through a and b (a itself when they coincide).
TVec3 PerpFoot(const TVec3& p, const TVec3& a, const TVec3& b) {
  // Works in double and leaves z as p's own. With a = (0,0), b = (10,0) and p = (3,4), uu is 100
  // and t is 30/100 = 0.3, so the foot is (3,0). t is not limited to 0..1: the foot may lie
  // outside the stretch.
  const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uu = ux * ux + uy * uy;
  if (uu <= 0) return TVec3{a.x, a.y, p.z};
  const double t = ((double(p.x) - a.x) * ux + (double(p.y) - a.y) * uy) / uu;
  return TVec3{float(a.x + t * ux), float(a.y + t * uy), p.z};
}

TVec3 Mid(const TVec3& a, const TVec3& b) {
  TVec3 m;
  MidPoint(a, b, m);
  return m;
}

Txt LenText(float v) {
  Txt s;
  LenToDimStr(s.b, v);
  return s;
}
// Strings carry their length in byte 0, so a text ends at 255 characters. What does not fit is
// dropped: with 250 characters in s and a piece of 10, k is 5.
void Append(Txt& s, PCStr piece) {
  const int n = piece[0], room = 255 - s.len();
  const int k = n < room ? n : room;
  std::memcpy(s.b + 1 + s.len(), piece + 1, size_t(k));
  s.b[0] = uint8_t(s.len() + k);
}

// A text slot of a part record or of the dimension itself.
struct TSlot {
  // Bit 2 of the flags hides the text and bit 4 marks it as moved by hand. Bit 1 is read directly
  // by the recess and sill texts, which appear only when it is set.
  TVec3 ofs{};
  float ang = 0;
  int16_t flags = 0;
  bool Hidden() const { return (flags & 2) != 0; }
  bool Moved() const { return (flags & 4) != 0; }
  // The angle of a text along u; a moved text also shifts T by its offset.
  float Place(TVec3& T, float u) const {
    // T is changed in place, so callers that report a home position copy T before this call. The
    // offset is stored relative to the text's direction and is turned by u before it is added; an
    // unmoved text ignores both offset and angle.
    if (!Moved()) return u;
    AddRotatedVector(T, ofs, u);
    return u + ang;
  }
};
TSlot SlotOf(const TWallDimPart& p, int i) { return TSlot{p.slotOfs[i], p.slotAng[i], p.textFlags[i]}; }

// One pass over one dimension: Run fills the measures below, then the chains send their stretches
// and texts to the sink. Drawing, exploding, point collecting and finding share this walk, so a
// change of position here moves the drawn text and its hit box together.
class TWalk {
 public:
  TWalk(const TEntRec& dim, TWallDimTextHit& hit, IWallDimSink& sink)
      : D_(dim), w_(dim.wdim), b_(dim.wdim.Bound), hit_(hit), sink_(sink) {}

  void Run() {
    hit_.Count = 0;
    ShortStr<8> name;
    std::memcpy(name.b, w_.Font, sizeof w_.Font);
    // The length byte is limited to the 8 characters the buffer holds before FontIndex reads the
    // name.
    if (name.b[0] > 8) name.b[0] = 8;
    font_ = FontIndex(name.b);
    std::memcpy(fontName_, name.b, sizeof fontName_);
    LogFontClear(lf_);
    // The Windows font counts only when the flag is set and its record can be read from the
    // attributes; otherwise widths and texts both fall back to the named font.
    winFont_ = w_.WinFont == 1 && TextFontAttrGetRecord(D_, lf_);
    float s;
    WallDimTextHeight(D_, h_, s);
    WallDimExtLengths(D_, L_, e2_);
    // The order matters: the offsets need the text height h_ and the reach e2_ from the two calls
    // before, and may enlarge e2_ themselves.
    WallDimChainOffsets(D_, h_, e2_, dI_, dP_, dO_);
    arc_ = b_.IsArc != 0;
    if (!arc_) {
      // Set for straight walls only. Arc walls leave a_ and t_ at 0 and take each text's angle
      // from the points it stands between.
      a_ = ReadableAngle(Dir(WaCoSidePoint(D_, b_.Back), WaCoSidePoint(D_, b_.Front)));
      t_ = AlongWall() ? a_ : ReadableAngle(ArcTan2(w_.Normal.y, w_.Normal.x) + kHalfPi);
    }
    if (w_.InnerType != 0 && Runs(dI_)) InnerChain();
    if (w_.PartsType != 0 && Runs(dP_)) PartsChain();
    if (w_.OuterType != 0 && Runs(dO_)) OuterChain();
  }

 private:
  // Bit 1 of WallAlign must be set and bit 2 clear. This decides both the angle of the texts and
  // whether a length is taken on the wall side or between the chain points.
  bool AlongWall() const { return (w_.WallAlign & 1) && !(w_.WallAlign & 2); }
  // On an arc wall with Normal.x not positive, a chain whose offset reaches the axis radius has no
  // room left and is dropped: with Axis 500, an offset of 400 runs and one of 600 does not.
  // Straight walls pass every offset.
  bool Runs(float d) const { return !(arc_ && w_.Normal.x <= 0 && std::fabs(b_.Axis) - std::fabs(d) <= 0); }
  TVec3 ChainPoint(float d, float y) const { return WaCoSidePointOffset(D_, d, y); }
  TVec3 AxisPoint(float y) const {
    TVec3 p;
    WaCo2Wrld(b_, TVec3{b_.Axis, y, b_.Base}, p);
    return p;
  }
  // Must use the same font, ratio and size as MakeText, because every text is centred by this
  // width.
  float Width(PCStr text) const { return TextWidthAny(text, font_, winFont_, lf_, w_.TextRatio, h_); }

  // The text as a temporary text record.
  TEntRec MakeText(PCStr text, const TVec3& at, int16_t colour, float angle) const {
    TEntRec t;
    EntInit(t, VXEntTxt);
    t.file = D_.file;
    t.layer = D_.layer;
    // Copies the length byte together with the characters, hence the + 1.
    std::memcpy(t.text.txt, text, size_t(text[0]) + 1);
    t.text.start = TVec3{at.x, at.y, b_.Base};
    t.text.base = t.text.hite = b_.Base;
    t.text.txtsiz = h_;
    t.text.ang = angle;
    t.text.slant = w_.TextSlant;
    t.text.aspect = w_.TextRatio;
    t.color = colour;
    std::memcpy(t.text.font, fontName_, sizeof t.text.font);
    t.text.fontNum = font_;
    t.text.WinFontNum = winFont_ ? 1 : 0;
    return t;
  }
  // Hands the text (or, with measured points, the dimension carrying it) to
  // the sink at the text's angle.
  bool Emit(TEntRec* t, const TVec3* p1 = nullptr, const TVec3* p2 = nullptr, const TVec3* line = nullptr) {
    // The drawing's current text angle is shared state that the sink may read, so it is set for
    // this one call and put back afterwards. t may be null only for a hidden text; p2 and line
    // must be given whenever p1 is. The result is true when the sink claims the text as the one
    // looked for.
    float& current = DwgTextAngle();
    const float kept = current;
    if (t) current = t->text.ang;
    const bool wanted = p1 ? sink_.Measure(*p1, *p2, *line, t) : (t && sink_.Text(*t));
    current = kept;
    return wanted;
  }
  bool TextTest(PCStr text, const TVec3& at, int16_t colour, float angle) {
    TEntRec t = MakeText(text, at, colour, angle);
    return Emit(&t);
  }
  // Straight-wall stretches go to the sink as dimensions of their own.
  bool Measuring() const { return !arc_ && sink_.Measures(); }

  void SegmentText(const TVec3& P1, const TVec3& P2, bool endFlag, const TLglAddr& part, const TSlot& slot,
                   float d, float y2, float y1) {
    // The stretch is reported before the hidden test, so a chain keeps its line when the text is
    // switched off. Note the order of the arguments: y2, the new end, comes before y1.
    sink_.Chain(d, y1, y2);
    const Txt text = LenText(AlongWall() ? WaCoSideLength(D_, y2, y1) : PlanDist(P1, P2));
    const TVec3 S1 = WaCoSidePoint(D_, y1), S2 = WaCoSidePoint(D_, y2);
    // A hidden text: the rule leaves the segment out whole; its linear
    // dimension is still made, without text, so the chain keeps its lines.
    if (slot.Hidden()) {
      if (Measuring()) Emit(nullptr, &S1, &S2, &P1);
      return;
    }
    const float w = Width(text.b);
    const float l = PlanDist(P1, P2);
    const float alpha = arc_ ? ReadableAngle(Dir(P1, P2)) : t_;
    const float c = std::cos(alpha), s = std::sin(alpha);
    const TVec3 M = ChainPoint(d, (y1 + y2) / 2);
    const float f = w_.TextOffset * w_.Size;
    // T is the left end of the baseline: half the text width back from the middle along alpha,
    // then f square to it. With alpha 0, width 40 and f 5, T is (M.x - 20, M.y + 5).
    TVec3 T{M.x - w / 2 * c - f * s, M.y - w / 2 * s + f * c, b_.Base};
    const TVec3 home = T;
    const float angle = slot.Place(T, alpha);
    // Home keeps the centred position although the text is now drawn elsewhere. With a stretch of
    // 100 and a height of 20 the text starts 60 from the middle, 10 past the end, and stands at
    // three times the normal offset. A text moved by hand stays where it was put.
    if (!slot.Moved() && w > l) {  // beyond the segment's end, half a text height past it
      T = TVec3{M.x - 3 * f * s + (l / 2 + h_ / 2) * c, M.y + 3 * f * c + (l / 2 + h_ / 2) * s, b_.Base};
    }
    TEntRec t = MakeText(text.b, T, w_.WidthColor, angle);
    if (Measuring() ? Emit(&t, &S1, &S2, &P1) : Emit(&t)) {
      // Kind 5 goes with slot C of a part record, the stretch leading up to that part or closing
      // the chain; kind 1 goes with the other slots. The box test has already set HitChain to 2,
      // so only the inner and the outer chain replace it. The exact comparison works because d is
      // handed down unchanged.
      hit_.HitKind = endFlag ? 5 : 1;
      if (d == dI_)
        hit_.HitChain = 1;
      else if (d == dO_)
        hit_.HitChain = 0;
      Answer(home, alpha, part);
    }
  }

  void Answer(const TVec3& home, float base, const TLglAddr& part) {
    hit_.Home = home;
    hit_.BaseAngle = base;
    // Needs HitWidth, which the box test fills in or the caller sets beforehand, so Answer may run
    // only after a claimed text.
    hit_.Centre = Polar(home, base, hit_.HitWidth / 2);
    hit_.HitPart = part;
  }

  // A text between A and B; with measured points m[0], m[1] and a line point
  // m[2], a measuring sink gets it as the text of that dimension.
  bool PartText(PCStr text, const TVec3& A, const TVec3& B, int16_t colour, const TSlot& slot, bool above,
                float alpha0, const TLglAddr& part, const TVec3* m = nullptr) {
    const bool measured = m && sink_.Measures();
    if (slot.Hidden()) {
      if (measured) Emit(nullptr, &m[0], &m[1], &m[2]);
      return false;
    }
    // alpha0 counts for straight walls only; an arc wall reads along the line from A to B.
    const float alpha = arc_ ? ReadableAngle(Dir(A, B)) : alpha0;
    const TVec3 M = Mid(A, B);
    const float w = Width(text);
    // A text below the line must clear its own height as well: with h_ 10 and an offset of 2 it
    // starts 0.8 x 10 + 2 = 10 under the line.
    const float f = above ? w_.TextOffset * w_.Size : -(0.8f * h_ + w_.TextOffset * w_.Size);
    const float c = std::cos(alpha), s = std::sin(alpha);
    TVec3 T{M.x - w / 2 * c - f * s, M.y - w / 2 * s + f * c, b_.Base};
    const TVec3 home = T;
    const float angle = slot.Place(T, alpha);
    TEntRec t = MakeText(text, T, colour, angle);
    if (!(measured ? Emit(&t, &m[0], &m[1], &m[2]) : Emit(&t))) return false;
    Answer(home, alpha, part);
    return true;
  }

  void PartTexts(const TWallDimPart& R, const TVec3& A, const TVec3& B, bool withWidth = true) {
    float width;
    // The distance from A to B is the width only when they are the opening's ends. In the middle
    // mode (bit 1 of MidType) they lie across the wall, at a spacing made from the text width, so
    // the width has to come from the edges.
    if (!(w_.WallAlign & 1) && !(w_.MidType & 1))
      width = PlanDist(A, B);
    else if (arc_)
      width = WaCoLen2Sek(b_, std::fabs(R.EdgeFar - R.EdgeNear));
    else
      width = WaCoSideLength(D_, R.EdgeFar, R.EdgeNear);
    const float alpha0 = (w_.MidType & 1) ? ReadableAngle(t_ + kHalfPi) : ReadableAngle(t_);
    float height = R.Top - R.Bottom;
    // For part kinds 1 and 2 the height counts from the floor when the opening reaches below it,
    // unless bit 4 of WallAlign is set. With Top 2100, Bottom -100 and FloorLevel 0 the text says
    // 2100, not 2200.
    if ((R.PartKind == 1 || R.PartKind == 2) && !(w_.WallAlign & 4) && R.FloorLevel > R.Bottom)
      height = R.Top - R.FloorLevel;
    // The caller passes withWidth as false when SegmentText has already put the width on the
    // opening's own dimension; writing it here too would show it twice.
    if (withWidth && PartText(LenText(width).b, A, B, w_.WidthColor, SlotOf(R, kSlotA), true, alpha0, R.own))
      hit_.HitKind = 1;
    if (PartText(LenText(height).b, A, B, w_.HeightColor, SlotOf(R, kSlotB), false, alpha0, R.own))
      hit_.HitKind = 3;
  }

  // The wider of the two opening texts. It takes the full height from Bottom to Top, without the
  // floor rule of PartTexts, as it only reserves room.
  float PartTextsWidth(const TWallDimPart& R) const {
    const float a = Width(LenText(WaCoSideLength(D_, R.EdgeFar, R.EdgeNear)).b);
    const float b = Width(LenText(R.Top - R.Bottom).b);
    return a > b ? a : b;
  }

  void SillText(const TWallDimPart& R) {
    const TSlot slot = SlotOf(R, kSlotS);
    if (!(slot.flags & 1) || slot.Hidden()) return;
    TVec3 M = WaCoSidePoint(D_, (R.EdgeFar + R.EdgeNear) / 2);
    float sigma;
    if (arc_) {
      // Nx and Ny have two meanings: the centre of the circle on an arc wall, a shift direction on
      // a straight one. Code that uses them has to ask arc_ first.
      const TVec3 C{b_.Nx, b_.Ny, b_.Base};
      const TVec3 v = (w_.Orientation & 2) ? TVec3{M.x - C.x, M.y - C.y, 0} : TVec3{C.x - M.x, C.y - M.y, 0};
      float tau = ArcTan2(v.y, v.x) + kHalfPi;
      // tau is brought into one turn so that the comparison below can tell whether ReadableAngle
      // kept the direction or turned it round. The text then goes 1.5 heights to one side or half
      // a height to the other.
      AngleInto2Pi(tau);
      sigma = ReadableAngle(tau);
      M = Polar(M, sigma + kHalfPi, sigma == tau ? -1.5f * h_ : 0.5f * h_);
    } else {
      sigma = ReadableAngle(a_);
      M = Polar(M, sigma - kHalfPi, h_ / 2);
      const float k = (w_.Orientation & 1) ? -0.8f * h_ : 0.8f * h_;
      M.x += k * b_.Nx;
      M.y += k * b_.Ny;
    }
    M.z = b_.Base;
    const Txt value = LenText(R.Bottom - R.FloorLevel);
    // A moved sill text is sent as one string with a blank between label and value, so that both
    // parts follow one offset and angle. Unmoved, they are two texts on either side of M.
    if (slot.Moved()) {
      Txt text;
      Append(text, w_.BRHString);
      Append(text, ShortStr<1>(" ").b);
      Append(text, value.b);
      TVec3 T = M;
      const float angle = slot.Place(T, sigma);
      if (TextTest(text.b, T, w_.BRHColor, angle)) {
        hit_.HitKind = 4;
        Answer(M, sigma, R.own);
      }
      return;
    }
    const float w1 = Width(w_.BRHString), w2 = Width(value.b);
    const float c = std::cos(sigma), s = std::sin(sigma);
    const float before = h_ / 3 + w1, after = h_ / 3;
    // With h_ 9 and a label 30 wide, the label starts 33 before M and the value 3 after it, which
    // leaves a gap of 6. Both tests run before the results are joined, so the count of hits
    // includes the value even when the label was claimed.
    const bool first = TextTest(w_.BRHString, TVec3{M.x - before * c, M.y - before * s, M.z}, w_.BRHColor, sigma);
    const bool second = TextTest(value.b, TVec3{M.x + after * c, M.y + after * s, M.z}, w_.BRHColor, sigma);
    if (first || second) {
      hit_.HitKind = 4;
      // Replaces the width of the single text by that of the pair and must precede Answer, which
      // derives the centre from it.
      hit_.HitWidth = w1 + w2 + h_;
      Answer(M, sigma, R.own);
    }
  }

  void RecessTexts(const TWallDimPart& R) {
    TVec3 A, B;
    if (arc_) {
      A = AxisPoint(R.EdgeNear), B = AxisPoint(R.EdgeFar);
    } else {
      A = WaCoSidePoint(D_, R.EdgeNear), B = WaCoSidePoint(D_, R.EdgeFar);
    }
    float o = Dir(A, B);
    AngleInto2Pi(o);
    float u = ReadableAngle(o);
    AngleInto2Pi(u);
    // When the readable direction runs against the one from near to far edge, A and B change
    // places so that the texts read from A to B. DepthText uses the same answer to choose its
    // edge.
    const bool forward = AnglesAlike(u, o);
    const TVec3 D0 = A, E0 = B;  // what the opening's own dimension measures
    if (!forward) std::swap(A, B);
    if (!arc_) {
      o = a_;
      u = ReadableAngle(a_);
      AngleInto2Pi(u);
    }
    const TSlot sa = SlotOf(R, kSlotA), sd = SlotOf(R, kSlotD), sb = SlotOf(R, kSlotB), ss = SlotOf(R, kSlotS);
    Txt widthText, heightText;
    TVec3 Q{};
    // Q and the across-wall direction o are set in this block, and DepthText and Label below
    // depend on them. The condition therefore has to cover every slot that leads to one of those
    // calls, not just the width text.
    if ((sa.flags & 1) || (sd.flags & 1) || !(ss.flags & 2)) {
      const float ym = (R.EdgeFar + R.EdgeNear) / 2;
      Q = AxisPoint(ym);
      const TVec3 S = WaCoSidePoint(D_, ym);
      if (arc_) {
        // On an arc wall the ends are projected on a straight line through the side point S, so
        // the text stands at the curve and not at the chord. The distance of 100 merely gives that
        // line a second point.
        const TVec3 S2 = Polar(S, o, 100);
        A = PerpFoot(A, S, S2), B = PerpFoot(B, S, S2);
      }
      // From here on o points from the axis to the measured side, no longer along the wall.
      o = Dir(Q, S);
      A = Polar(A, o, R.CrossOffset), B = Polar(B, o, R.CrossOffset);
      widthText = LenText(WaCoLen2Sek(b_, std::fabs(R.EdgeFar - R.EdgeNear)));
      heightText = LenText(R.Top - R.Bottom);
      if (sa.flags & 1) {
        // The measured points are the ends as they were before swapping and projecting; only the
        // line point takes the shifted A.
        const TVec3 m[3] = {D0, E0, A};
        if (PartText(widthText.b, A, B, w_.WidthColor, sa, true, u, R.own, m)) hit_.HitKind = 1;
        if ((R.RecessKind & (8 | 16)) && PartText(heightText.b, A, B, w_.HeightColor, sb, false, u, R.own))
          hit_.HitKind = 3;
      }
    }
    const Txt depthText = LenText(std::fabs(R.PartDepth));
    if ((sd.flags & 1) && !(R.RecessKind & 8)) DepthText(R, depthText.b, forward, o, u, sd);
    if (!ss.Hidden()) Label(R, Q, o, widthText.b, heightText.b, depthText.b, ss);
  }

  void DepthText(const TWallDimPart& R, PCStr text, bool forward, float o, float u, const TSlot& slot) {
    const float y = forward ? R.EdgeFar : R.EdgeNear;
    const TVec3 P = WaCoSidePoint(D_, y);
    float tau = o;
    if (arc_) {
      // The direction o belongs to the middle of the recess. On an arc wall it differs at the
      // edge, so it is taken again there.
      tau = Dir(AxisPoint(y), P);
      u = ReadableAngle(tau + kHalfPi);
    }
    TVec3 D1, D2;
    // tau points out of the wall at P. A negative depth runs inwards from P; a positive one starts
    // a full wall width behind P and comes forward. With Width 300, a depth of -120 spans 0 to
    // -120, and a depth of 120 spans -300 to -180.
    if (R.PartDepth < 0) {
      D1 = P, D2 = Polar(P, tau, R.PartDepth);
    } else {
      D2 = Polar(P, tau, -b_.Width), D1 = Polar(D2, tau, R.PartDepth);
    }
    // Taken before the shift below: the dimension measures the real depth points, and only its
    // line passes through the shifted one.
    const TVec3 m[3] = {D1, D2, Polar(D1, u, R.DepthShift)};  // the sill dimension's points and line
    D1 = Polar(D1, u, R.DepthShift), D2 = Polar(D2, u, R.DepthShift);
    TVec3 M = Polar(Polar(Mid(D2, D1), u, h_), u + kHalfPi, -h_ / 2);
    M.z = b_.Base;
    const bool measured = sink_.Measures();
    if (slot.Hidden()) return;  // neither text nor dimension
    const TVec3 home = M;
    const float angle = slot.Place(M, u);
    TEntRec t = MakeText(text, M, w_.HeightColor, angle);
    if (!(measured ? Emit(&t, &m[0], &m[1], &m[2]) : Emit(&t))) return;
    hit_.HitKind = 2;
    hit_.Home = home;
    hit_.BaseAngle = u;
    // Unlike Answer, the centre is raised by half the text height too, because M was lowered by
    // that amount to stand level with the measured line.
    hit_.Centre = Polar(Polar(home, u, hit_.HitWidth / 2), u + kHalfPi, hit_.HitSize / 2);
    hit_.HitPart = R.own;
  }

  void Label(const TWallDimPart& R, const TVec3& Q, float o, PCStr width, PCStr height, PCStr depth,
             const TSlot& slot) {
    const float u = ReadableAngle(o + kHalfPi);
    TVec3 q = Polar(Polar(Q, o, -b_.Width / 2), o, -h_);
    if (arc_) {
      q = Polar(q, o, AnglesAlike(o + kHalfPi, u) ? -1.3f * h_ : -0.5f * h_);
    } else {
      const float k = (w_.Orientation & 1) ? 0.8f * h_ : -0.8f * h_;
      q.x += k * b_.Nx;
      q.y += k * b_.Ny;
    }
    const ShortStr<1> slash("/");
    Txt line1, line2;
    auto three = [&](PCStr head, PCStr v1, PCStr v2) {
      Append(line1, head);
      Append(line1, v1);
      Append(line1, slash.b);
      Append(line1, v2);
    };
    // The bits are tried in order and the first one set decides: with 2 and 16 both set, the label
    // shows width and depth. With none of the four the first line stays empty.
    const int16_t k = R.RecessKind;
    if (k & 2)
      three(w_.VertRecStr, width, depth);
    else if (k & 4)
      three(w_.HorzRecStr, depth, height);
    else if (k & 8)
      three(w_.VoidRecStr, width, height);
    else if (k & 16)
      three(w_.NormRecStr, width, height);
    const float w1 = Width(line1.b);
    bool second = true;
    // The height of the recess's lower edge over the wall base. It is written only for bits 64 and
    // 128, between two label pieces; bit 32 gives a second line without a number.
    const Txt value = LenText(R.Bottom - b_.Base);
    if (k & 32) {
      Append(line2, w_.CeilRecStr);
    } else if (k & (64 | 128)) {
      Append(line2, (k & 64) ? w_.LowRecStr : w_.HighRecStr);
      Append(line2, value.b);
      Append(line2, w_.FlorRecStr);
    } else {
      second = false;
    }
    // Overwrites what the box test noted for a single line, so that a hit on either line describes
    // the whole label. A size of 0 keeps the height already noted.
    auto answer = [&](const TVec3& home, float width, float size) {
      hit_.HitKind = 4;
      hit_.Home = TVec3{home.x, home.y, 0};
      hit_.BaseAngle = u;
      hit_.HitWidth = width;
      if (size > 0) hit_.HitSize = size;
      hit_.Centre = Polar(hit_.Home, u, width / 2);
      hit_.HitPart = R.own;
    };
    if (second) {
      const float w2 = Width(line2.b);
      // The lower line is the anchor: it takes the slot's offset and angle, and the upper line is
      // placed from it, 1.3 heights higher. Both lines thus move as one block.
      q = Polar(q, u + kHalfPi, -1.3f * h_);
      TVec3 T2 = Polar(q, u, -w2 / 2);
      T2.z = b_.Base;
      const TVec3 home = T2;
      const float u2 = slot.Place(T2, u);
      const float wide = w1 > w2 ? w1 : w2;
      if (TextTest(line2.b, T2, w_.RecessColor, u2)) answer(home, wide, 2.3f * h_);
      // Centres the upper line over the lower: with widths 60 and 100 it starts 20 further in.
      TVec3 T1 = Polar(Polar(T2, u2 + kHalfPi, 1.3f * h_), u2, (w2 - w1) / 2);
      if (TextTest(line1.b, T1, w_.RecessColor, u2)) {
        answer(home, wide, 2.3f * h_);
        // A hit on the upper line reports the lower line's start, so both lines lead to the same
        // anchor.
        hit_.TextPoint = T2;
      }
      return;
    }
    TVec3 T1 = Polar(q, u, -w1 / 2);
    T1.z = b_.Base;
    const TVec3 home = T1;
    const float u1 = slot.Place(T1, u);
    if (TextTest(line1.b, T1, w_.RecessColor, u1)) answer(home, w1, 0);
  }

  // Walks a chain: each record but the last goes to the step; the last
  // (or a default, for a chain without records) gives the closing slot.
  // False when a record cannot be read: the chain ends there.
  template <class Step>
  bool Walk(const TLglAddr& first, int16_t site, TSlot& closing, TLglAddr& closingAddr, Step step) {
    // Reset first, because a chain without records returns true with exactly these values: a
    // visible, unmoved closing text that belongs to no part.
    closing = TSlot{};
    SetNil(closingAddr);
    TLglAddr at = first;
    TWallDimPart R;
    for (int guard = 0; !IsNil(at) && guard < kChainGuard; ++guard) {
      if (!WallDimPartGet(R, at)) {
        ReportDbError(site);
        // The caller then leaves out the closing stretch; stretches already sent to the sink stay.
        return false;
      }
      // The address comes from the walk itself, so that hits can name the record.
      R.own = at;
      if (IsNil(R.next)) {
        closing = SlotOf(R, kSlotC);
        closingAddr = R.own;
        return true;
      }
      step(R);
      at = R.next;
    }
    return true;
  }

  // The text of the chain's segment from y to an edge other than y; the
  // edge and its point P then go on as the chain's end.
  void SegmentTo(float d, float& y, TVec3& P, float edge, bool endFlag, const TLglAddr& part, const TSlot& slot) {
    // Stretches of no length give neither line nor text, as when a part begins where the last one
    // ended. y and P must go on together; the next stretch starts from both.
    if (edge == y) return;
    const TVec3 Q = ChainPoint(d, edge);
    SegmentText(P, Q, endFlag, part, slot, d, edge, y);
    y = edge, P = Q;
  }

  // With Back 0, a part from 1000 to 1800 and Front 5000 the stretches are 0 to 1000, 1000 to 1800
  // and 1800 to 5000. The first uses slot C of the part, the second its slot A, the last slot C of
  // the closing record.
  void InnerChain() {
    const float d = dI_;
    float y = b_.Back;
    TVec3 P = ChainPoint(d, y);
    TSlot closing;
    TLglAddr closingAddr;
    const bool ok = Walk(w_.firstInner, kDbErrWallDimInnerRead, closing, closingAddr, [&](const TWallDimPart& R) {
      SegmentTo(d, y, P, R.EdgeNear, true, R.own, SlotOf(R, kSlotC));
      SegmentTo(d, y, P, R.EdgeFar, false, R.own, SlotOf(R, kSlotA));
    });
    if (ok) SegmentTo(d, y, P, b_.Front, true, closingAddr, closing);
  }

  void PartsChain() {
    const float d = dP_;
    float y = b_.Back;
    TVec3 P = ChainPoint(d, y);
    TSlot closing;
    TLglAddr closingAddr;
    const bool ok = Walk(w_.firstPart, kDbErrWallDimPartsRead, closing, closingAddr, [&](const TWallDimPart& R) {
      // Neither hidden parts nor recesses (kinds 4 to 7) move y, so the running stretch passes
      // them undivided. Recesses bring their own texts.
      if (R.Shown == 0) return;
      if (R.PartKind >= 4 && R.PartKind <= 7) {
        RecessTexts(R);
        return;
      }
      if (!(w_.MidType & 1)) {
        SegmentTo(d, y, P, R.EdgeNear, true, R.own, SlotOf(R, kSlotC));
        if (R.EdgeFar != y && Measuring()) {
          // The opening's own dimension carries its width.
          const TVec3 Q = ChainPoint(d, R.EdgeFar);
          SegmentText(P, Q, true, R.own, SlotOf(R, kSlotC), d, R.EdgeFar, y);
          PartTexts(R, P, Q, false);
          y = R.EdgeFar, P = Q;
        } else if (R.EdgeFar != y) {
          const TVec3 Q = ChainPoint(d, R.EdgeFar);
          // SegmentText is not used here, as PartTexts writes the width, so the line of the
          // stretch has to be reported directly.
          sink_.Chain(d, y, R.EdgeFar);
          if (arc_) {
            const TVec3 M = ChainPoint(d, (y + R.EdgeFar) / 2);
            const TVec3 M2 = Polar(M, Dir(P, Q), 100);
            PartTexts(R, PerpFoot(P, M, M2), PerpFoot(Q, M, M2));
          } else {
            PartTexts(R, P, Q);
          }
          y = R.EdgeFar, P = Q;
        }
      } else {
        // In the middle mode the chain stops at the centre of each opening: openings from 1000 to
        // 1800 and 3000 to 4000 give stops at 1400 and 3500. Width and height are then written
        // across the wall.
        const float ym = (R.EdgeFar + R.EdgeNear) / 2;
        const float v = PartTextsWidth(R) + 3 * h_;
        // The texts get a strip v long, beyond the far side or, with bit 2 of MidType, on the
        // measured side. With Width 300 and v 110 it runs from -410 to -300, or from 0 to 110. A
        // negative d mirrors it.
        float x1 = -v - b_.Width, x2 = -b_.Width;
        if (w_.MidType & 2) x1 = 0, x2 = v;
        if (d < 0) x1 = -x1, x2 = -x2;
        PartTexts(R, WaCoSidePointShift(D_, x1, ym), WaCoSidePointShift(D_, x2, ym));
        const TVec3 Q = ChainPoint(d, ym);
        SegmentText(P, Q, true, R.own, SlotOf(R, kSlotC), d, ym, y);
        MarkerLine(ym, v, d);
        y = ym, P = Q;
      }
      SillText(R);
    });
    if (ok) SegmentTo(d, y, P, b_.Front, true, closingAddr, closing);
  }

  // The line across the wall at an opening measured at its middle ym; g is
  // the larger text width plus three text sizes.
  void MarkerLine(float ym, float g, float d) {
    // q and h are the two ends across the wall, in the strip PartsChain reserved for the texts.
    // Bit 8 lengthens the line, through the wall and h_ / 3 beyond it. Bit 4 takes the second end
    // to the chain line plus the gap, which is why that end goes through the Offset function, the
    // one that places chains.
    const float t = b_.Width;
    float q, h;
    if (w_.MidType & 2) {
      h = g;
      q = (w_.MidType & 8) ? -t - h_ / 3 : 0;
    } else {
      q = -g - t;
      h = (w_.MidType & 8) ? h_ / 3 : -t;
    }
    if (w_.MidType & 4) h = std::fabs(d) + w_.ExtensionGap;
    if (d < 0) q = -q, h = -h;
    const TVec3 a = WaCoSidePointShift(D_, q, ym);
    const TVec3 b = (w_.MidType & 4) ? WaCoSidePointOffset(D_, h, ym) : WaCoSidePointShift(D_, h, ym);
    sink_.Stroke(a, b);
  }

  void OuterChain() {
    if (b_.Back == b_.Front) return;
    // The overall length has no part record; its hidden and moved state, offset and angle come
    // from the dimension itself, and a hit reports an empty part address.
    const TSlot own{w_.ManPos, w_.ManAngle, w_.ManText};
    SegmentText(ChainPoint(dO_, b_.Back), ChainPoint(dO_, b_.Front), false, TLglAddr{}, own, dO_, b_.Front, b_.Back);
  }

  const TEntRec& D_;
  const TEntWallDimPart& w_;
  const TWaCo& b_;
  TWallDimTextHit& hit_;
  IWallDimSink& sink_;
  int16_t font_ = 0;
  unsigned char fontName_[9] = {};
  bool winFont_ = false;
  TLogFontA lf_{};
  bool arc_ = false;
  float h_ = 0, L_ = 0, e2_ = 0, dI_ = 0, dP_ = 0, dO_ = 0, a_ = 0, t_ = 0;
};

// The finder's sink: the box test of every text.
class TFindSink : public IWallDimSink {
 public:
  TFindSink(TWallDimTextHit& hit, const TEntRec& dim) : hit_(hit), dim_(dim) {}
  bool Text(TEntRec& text) override { return WallDimTextBoxHit(text, hit_, dim_); }
  // The finder tests texts alone; chain lines cannot be picked.
  void Chain(float, float, float) override {}

 private:
  TWallDimTextHit& hit_;
  const TEntRec& dim_;
};

// The drawing's sink: texts through the expansion, chain lines, extension
// lines and marks through the caller's line procedure.
// The expansion output mode as the wall dimension takes it: 1 lines and
// texts, 3 lines only, become entities; anything else draws.
int16_t StoreMode() {
  const int16_t m = ExpandSwitches().explodeOutput;
  return m == 1 || m == 3 ? m : 0;
}

// With a target layer it is the explosion's sink: every piece becomes an
// entity of that layer, straight-wall stretches linear dimensions, and
// arc-wall rows arcs.
class TDrawSink : public IWallDimSink {
 public:
  TDrawSink(TDrawOpts& o, TEntRec& dim, int16_t value, const TMat4& m, TExpLineProc line, TExpPointProc point,
            const TLglAddr* target = nullptr, std::vector<TEntRec>* collect = nullptr)
      : o_(o), dim_(dim), value_(value), m_(m), line_(line), point_(point), target_(target), collect_(collect) {
    // Runs after the member initialiser that reads the output switch, so a target layer stores
    // lines and texts whatever the switch says. As store_ is then not 0, the line and point
    // procedures are not called and may be null.
    if (target_) store_ = 1;
    EntGetProps(dim, pen_);
    markPen_ = pen_;
    markPen_.color = dim.wdim.DelimColor != 0 ? dim.wdim.DelimColor : pen_.color;
    L_ = dim.wdim.ExtExtend * dim.wdim.Size;
    k_ = dim.wdim.DelimSize * dim.wdim.Size;
    // Without a usable mark size the marks take the length of the extension.
    if (!(k_ > 0)) k_ = L_;
  }
  bool Text(TEntRec& text) override {
    if (store_) {
      // In mode 3 the text is dropped here. Every path of this method returns false, so drawing
      // claims no hit and the walk skips its answers.
      if (store_ == 1) Store(text, TLineAttr{text.color, pen_.linetype, pen_.width, pen_.attr, pen_.spacing, 0});
      return false;
    }
    if (text.text.WinFontNum != 0) {
      // The dimension's own Windows font, at the text's angle.
      float dx, dy;
      int16_t colour;
      TFontPara p;
      const TVec3 pos = text.text.start;
      if (TTParamsFromEntity(o_, dim_, pos, o_.plotSink != 0, dx, dy, colour, p, value_, text.color))
        TTTextOut(o_, text.text.txt, colour, o_.plotSink != 0, p, text.text.ang, pos, dx, dy, m_);
      return false;
    }
    EntExpand(o_, text, value_, 0, m_, line_, point_);
    return false;
  }
  void Chain(float d, float y1, float y2) override {
    if (y1 == y2) return;
    const TWaCo& b = dim_.wdim.Bound;
    if (target_ && !b.IsArc) return;  // the stretch's dimension carries line, extensions and marks
    // Neighbouring stretches share a point, and this keeps it from being marked twice: 0 to 1000
    // followed by 1000 to 1800 gives marks at 0, 1000 and 1800. The comparison can be exact,
    // because the walk passes the same value on.
    const bool fresh = !(have_ && d == lastD_ && y1 == lastY_);
    if (fresh) Mark(d, y1);
    if (target_ && RowArc(d, y1, y2)) {
      Mark(d, y2);
      have_ = true, lastD_ = d, lastY_ = y2;
      return;
    }
    // Arc walls: chords of at most 5 degrees.
    int n = 1;
    if (b.IsArc && b.Axis != 0) {
      const double sweep = std::fabs((double(y2) - y1) / b.Axis);
      // A stretch of 12 degrees gives 3 chords; 72 chords make up a full turn, which is the limit.
      // Each point is computed from y1 and not from the one before, so rounding does not add up.
      n = int(std::ceil(sweep / (std::numbers::pi / 36)));
      if (n < 1) n = 1;
      if (n > 72) n = 72;
    }
    TVec3 from = WaCoSidePointOffset(dim_, d, y1);
    for (int i = 1; i <= n; ++i) {
      const TVec3 to = WaCoSidePointOffset(dim_, d, float(y1 + (double(y2) - y1) * i / n));
      Line(from, to, pen_);
      from = to;
    }
    Mark(d, y2);
    have_ = true;
    lastD_ = d;
    lastY_ = y2;
  }
  bool Measures() const override { return target_ != nullptr; }
  bool Measure(const TVec3& p1, const TVec3& p2, const TVec3& line, TEntRec* text) override {
    if (!target_) return text ? Text(*text) : false;
    const TEntWallDimPart& w = dim_.wdim;
    float h = 0, s = 1;
    WallDimTextHeight(dim_, h, s);
    if (text) h = text->text.txtsiz;
    TEntRec e;
    TDimSettings aligned = DimSettingsGet();
    aligned.DimDirection = 2;  // along the measured points
    DimEntityBuild(e, p1, p2, line, aligned);
    TEntDimPart& m = e.dim;
    m.dmpt1.z = m.dmpt2.z = m.dmpt3.z = m.frstpt.z = w.Bound.Base;
    m.base = m.hite = w.Bound.Base;
    m.dmtxtsz = h;
    m.dmaspt = w.TextRatio;
    m.dmslnt = w.TextSlant;
    m.txtoff = w.TextOffset * w.Size;
    std::memcpy(m.dmfont, w.Font, sizeof m.dmfont);
    if (m.dmfont[0] > 8) m.dmfont[0] = 8;
    m.WinFont = w.WinFont == 1 ? 1 : 0;
    // Ticks: the wall dimension's mark of k = DelimSize x Size; extension
    // lines from L short of the line to L/4 beyond it, L = ExtExtend x Size.
    m.dmtic = (w.DelimType & 3) == 1 ? 2 : 1;  // a dot stays a dot, every stroke a slash
    m.dmarrsz = h > 0 ? 2 * k_ / h : 0;
    m.arratio = w.ArrowFactor;
    // The extension lines start this far from the measured point, not below 0: with 500 from point
    // to line and L_ 120, the gap is 380.
    const float reach = float(std::hypot(double(line.x) - p1.x, double(line.y) - p1.y));
    const float gap = reach - L_ > 0 ? reach - L_ : 0;
    m.dmexo1 = m.dmexo2 = gap;
    m.dmexe = L_ / 4;
    m.dinstd = 0;
    m.dmovr = w.Overshut * w.Size;
    m.txtclr = text ? text->color : w.WidthColor;
    m.ticclr = w.DelimColor != 0 ? w.DelimColor : dim_.color;
    if (text) {  // the text stands where the wall dimension put it
      m.dmman = 1;
      m.dmtxtpt = text->text.start;
      m.dmtang = text->text.ang;
    }
    e.color = dim_.color;
    Store(e, pen_);
    return false;
  }
  void Stroke(const TVec3& a, const TVec3& b) override {
    if (target_) Line(a, b, pen_);
  }
  int32_t Made() const { return made_; }

 private:
  // The row as one arc about the wall's centre; false when it has no radius.
  bool RowArc(float d, float y1, float y2) {
    const TWaCo& b = dim_.wdim.Bound;
    const TVec3 c{b.Nx, b.Ny, b.Base};
    const TVec3 p = WaCoSidePointOffset(dim_, d, y1), q = WaCoSidePointOffset(dim_, d, y2);
    const float r = PlanDist(c, p);
    if (!(r > 0)) return false;
    float a1 = Dir(c, p), a2 = Dir(c, q);
    // Counter-clockwise from the start angle: the sweep of y1 to y2 about the axis.
    const bool ccw = (double(y2) - y1) / b.Axis > 0;
    if (!ccw) std::swap(a1, a2);
    AngleInto2Pi(a1);
    AngleInto2Pi(a2);
    if (a2 <= a1) a2 += float(2 * std::numbers::pi);
    TEntRec e;
    EntInit(e, VXEntArc);
    e.arc.Center = c;
    e.arc.Radius = r;
    e.arc.Startang = a1;
    e.arc.Endang = a2;
    e.arc.CCW = 1;
    e.arc.base = e.arc.hite = b.Base;
    Store(e, pen_);
    return true;
  }

  void Line(const TVec3& a, const TVec3& b, const TLineAttr& pen) {
    if (!store_) {
      line_(o_, a, b, value_, pen, m_);
      return;
    }
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = a;
    e.lin.pt2 = b;
    Store(e, pen);
  }
  // The store mode: the piece becomes an entity of the current layer, noted
  // for undo and drawn.
  void Store(TEntRec& e, const TLineAttr& pen) {
    // Pieces for a caller's list get layer and pen but touch neither database, undo nor screen, so
    // this branch stands before the test for an open drawing.
    if (collect_) {  // the pieces only, nothing stored
      e.layer = *target_;
      EntSetProps(e, pen);
      collect_->push_back(e);
      ++made_;
      return;
    }
    if (!Dwg() || !Dwg()->open) return;
    // The piece is a new entity and must not carry an address or attribute links of its own before
    // EntAdd.
    SetNil(e.own);
    SetNil(e.firstAtr), SetNil(e.lastAtr);
    if (!EntAdd(e, pen, target_ ? *target_ : DwgCurLayer())) {
      ReportDbError(kDbErrWallDimPieceAdd);  // the explosion goes on with the next piece
      return;
    }
    ++made_;
    if ((e.kind == VXEntTxt && e.text.WinFontNum != 0) || (e.kind == VXEntDim && e.dim.WinFont != 0)) {
      // The dimension's Windows font goes with the text.
      std::string name, face;
      TLogFontA lf;
      LogFontClear(lf);
      // All three parts of the font must be readable, or the piece gets no font attribute. The
      // dimension has to keep its attributes until the last piece is stored.
      if (TextFontAttrGetName(dim_, name) && TextFontAttrGetText(dim_, face) && TextFontAttrGetRecord(dim_, lf))
        TextFontAttrSet(e, true, name, lf, face);
      EntUpdate(e);
    }
    UndoNoteAdded(e);
    DrawEnt(e, 1, 0);
  }
  void Mark(float d, float y) {
    const float sign = d < 0 ? -1.0f : 1.0f, ad = std::fabs(d);
    // The extension line stays on the chain's side of the wall: with d 500 and L_ 120 it runs from
    // 380 to 530, and a chain nearer than L_ starts it at the wall.
    const float inner = ad - L_ > 0 ? ad - L_ : 0;
    const TVec3 P = WaCoSidePointOffset(dim_, d, y);
    const TVec3 A = WaCoSidePointOffset(dim_, sign * inner, y);
    const TVec3 B = WaCoSidePointOffset(dim_, sign * (ad + L_ / 4), y);
    Line(A, B, pen_);
    // The chain's direction at the point.
    const TWaCo& b = dim_.wdim.Bound;
    // The direction is read from a point a thousandth of the wall length further on, since it
    // changes from place to place on an arc wall. If both points coincide, the direction from wall
    // end to wall end is used.
    const float step = b.Front != b.Back ? (b.Front - b.Back) / 1000 : 1;
    const TVec3 F = WaCoSidePointOffset(dim_, d, y + step);
    float along = Dir(P, F);
    if (F.x == P.x && F.y == P.y) along = Dir(WaCoSidePoint(dim_, b.Back), WaCoSidePoint(dim_, b.Front));
    const float r = k_ / 2;
    // 0 is a slash at 45 degrees to the chain, 1 a circle of 12 chords, 2 a stroke square to the
    // chain, 3 a cross. Any other type leaves just the extension line.
    switch (dim_.wdim.DelimType) {
      case 0:
        Line(Polar(P, along + float(std::numbers::pi / 4), -r), Polar(P, along + float(std::numbers::pi / 4), r), markPen_);
        break;
      case 1: {
        TVec3 prev = Polar(P, 0, k_ / 4);
        for (int i = 1; i <= 12; ++i) {
          const TVec3 next = Polar(P, float(2 * std::numbers::pi * i / 12), k_ / 4);
          Line(prev, next, markPen_);
          prev = next;
        }
        break;
      }
      case 2:
        Line(Polar(P, along + kHalfPi, -r), Polar(P, along + kHalfPi, r), markPen_);
        break;
      case 3:
        Line(Polar(P, along + float(std::numbers::pi / 4), -r), Polar(P, along + float(std::numbers::pi / 4), r), markPen_);
        Line(Polar(P, along - float(std::numbers::pi / 4), -r), Polar(P, along - float(std::numbers::pi / 4), r), markPen_);
        break;
      default:
        break;
    }
  }

  TDrawOpts& o_;
  TEntRec& dim_;
  int16_t value_;
  const TMat4& m_;
  TExpLineProc line_;
  TExpPointProc point_;
  TLineAttr pen_{}, markPen_{};
  const TLglAddr* target_ = nullptr;
  std::vector<TEntRec>* collect_ = nullptr;
  int16_t store_ = StoreMode();
  int32_t made_ = 0;
  float L_ = 0, k_ = 0;
  bool have_ = false;
  float lastD_ = 0, lastY_ = 0;
};

// The characteristic points' sink: the ends of every chain stretch and the
// insertion point of every text.
class TPointsSink : public IWallDimSink {
 public:
  TPointsSink(TDrawOpts& o, const TEntRec& dim, int16_t value, const TMat4& m, TPointsProc point)
      : o_(o), dim_(dim), value_(value), m_(m), point_(point) {}
  bool Text(TEntRec& text) override {
    point_(o_, text.text.start, m_, value_);
    return false;
  }
  // A point shared by two neighbouring stretches is reported twice, as the end of one and the
  // start of the next.
  void Chain(float d, float y1, float y2) override {
    point_(o_, WaCoSidePointOffset(dim_, d, y1), m_, value_);
    point_(o_, WaCoSidePointOffset(dim_, d, y2), m_, value_);
  }

 private:
  TDrawOpts& o_;
  const TEntRec& dim_;
  int16_t value_;
  const TMat4& m_;
  TPointsProc point_;
};

}  // namespace

void PointsWallDim(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point) {
  TWallDimTextHit none{};
  TPointsSink sink(o, e, value, m, point);
  WallDimWalk(e, none, sink);
}

void AngleInto2Pi(float& angle) {
  // The second loop also catches a tiny negative angle that rounds to a full turn when two is
  // added; it becomes 0, so the result stays below a full turn.
  const float two = float(2 * std::numbers::pi);
  while (angle < 0) angle += two;
  while (angle >= two) angle -= two;
}

bool AnglesAlike(float a, float b) {
  AngleInto2Pi(a);
  AngleInto2Pi(b);
  // Alike means less than 90 degrees apart, across the zero direction too: 10 and 350 degrees
  // differ by 340, which is over 270, so they agree.
  const float d = std::fabs(a - b);
  return d < kHalfPi || d > 3 * kHalfPi;
}

void WallDimTextHeight(const TEntRec& dim, float& h, float& s) {
  const TEntWallDimPart& w = dim.wdim;
  s = 1;
  h = w.TextSize;
  // Types 1 and 2 size the text by the view: s is the inverse of zoom times pixel factor, so the
  // height changes with the zoom. For a product of 0.02, s is 50 and a TextSize of 3 gives 150
  // with type 1. Other types use TextSize as it stands.
  if (w.TextType != 1 && w.TextType != 2) return;
  const float f0 = ViewZoom();
  float disp = Dwg() ? Dwg()->pixelFactor : 1;
  if (!(disp > 0)) disp = 1;
  s = f0 * disp > 0 ? 1 / (f0 * disp) : 1;
  if (w.TextType == 1)
    h = w.TextSize * s;
  else
    h = s > 50 ? s * 4.41f : s * 8.82f;
}

void WallDimExtLengths(const TEntRec& dim, float& L, float& e2) {
  const TEntWallDimPart& w = dim.wdim;
  L = w.ExtExtend * w.Size;
  // With L 120 and ExtDist x Size 200, e2 is 240 when the ExtDIN bit is set, whatever ExtType
  // says; otherwise 200 for type 1, 320 for type 2 and 120 for the rest.
  if (w.ExtDIN & 1) {
    e2 = 2 * L;
    return;
  }
  switch (w.ExtType & 3) {
    case 1:
      e2 = w.ExtDist * w.Size;
      break;
    case 2:
      e2 = L + w.ExtDist * w.Size;
      break;
    default:
      e2 = L;
      break;
  }
}

void WallDimChainOffsets(const TEntRec& dim, float h, float& e2, float& dI, float& dP, float& dO) {
  const TEntWallDimPart& w = dim.wdim;
  dI = dP = dO = 0;
  auto byType = [&](int16_t type, float dist) -> float {
    switch (type) {
      case 1:
        // Type 1 keeps at least the reach e2, type 2 scales by Size alone, and type 3 is a plain
        // distance without Size.
        return std::fmax(e2, dist * w.Size);
      case 2:
        return dist * w.Size;
      case 3:
        return dist;
      default:
        return 0;
    }
  };
  // Each chain stands on the nearest one inside it that is switched on. With Typ 1, Size 100,
  // InnerType 2 and distances 8, 6 and 6, the offsets are 800, 1400 and 2000; without the parts
  // chain the outer one moves in to 1400. Typ 2 puts the parts chain nearest the wall, Typ 3 has
  // the outer chain alone.
  switch (w.Typ & 3) {
    case 1:
      dI = byType(w.InnerType, w.InnerDist);
      if (w.PartsType != 0) dP = w.PartsDist * w.Size + dI;
      if (w.OuterType != 0) dO = w.OuterDist * w.Size + (w.PartsType != 0 ? dP : dI);
      break;
    case 2:
      // Must come before byType: the opening texts stand between wall and chain here, and the
      // larger e2 pushes a parts chain of type 1 out past them. The caller's e2 changes too.
      if ((w.MidType & 3) == 3 && w.TextRatio != 0) e2 = std::fmax(e2, 10 * h / w.TextRatio + 4 * w.Size);
      dP = byType(w.PartsType, w.PartsDist);
      if (w.InnerType != 0) dI = w.InnerDist * w.Size + dP;
      if (w.OuterType != 0) dO = w.OuterDist * w.Size + (w.InnerType != 0 ? dI : dP);
      break;
    case 3:
      dO = byType(w.OuterType, w.OuterDist);
      break;
    default:
      break;
  }
  const float axis = w.Bound.Axis, nx = w.Normal.x;
  // On an arc wall whose Normal.x and Axis have opposite signs, the offsets count the other way.
  // Chain code therefore has to expect a negative d.
  if (w.Bound.IsArc && ((nx < 0 && 0 < axis) || (axis < 0 && 0 < nx))) dI = -dI, dP = -dP, dO = -dO;
}

bool WallDimTextBoxHit(const TEntRec& text, TWallDimTextHit& hit, const TEntRec& dim) {
  const TEntTextPart& t = text.text;
  const double alpha = t.ang;
  const double dx = double(hit.Pick.x) - t.start.x, dy = double(hit.Pick.y) - t.start.y;
  // The pick point is turned into the text's own axes and its slant removed, so the test is a
  // plain box with a margin of a quarter height. For a text 100 wide and 20 high, u2 may be -5 to
  // 105 and v2 -5 to 25.
  const double u = dx * std::cos(-alpha) - dy * std::sin(-alpha);
  const double v = dx * std::sin(-alpha) + dy * std::cos(-alpha);
  const double c = std::cos(-double(t.slant)), s = std::sin(-double(t.slant));
  // Close to a right angle of slant the division would blow up, so v is used as it is.
  const double v2 = std::fabs(c) <= 0.1 ? v : v / c;
  const double u2 = u + s * v2;
  TLogFontA lf;
  LogFontClear(lf);
  const bool win = dim.wdim.WinFont == 1 && TextFontAttrGetRecord(dim, lf);
  const float w = TextWidthAny(t.txt, t.fontNum, win, lf, dim.wdim.TextRatio, t.txtsiz);
  const double size = t.txtsiz, m = size / 4;
  if (u2 < -m || u2 > w + m || v2 < -m || v2 > size + m) return false;
  // Every box under the pick is counted, but only the one numbered Wanted is claimed, so a caller
  // can step through overlapping texts. The count goes on after the hit. A Wanted of 0 matches
  // nothing, as the first hit already counts 1.
  ++hit.Count;
  if (hit.Count != hit.Wanted) return false;
  hit.TextPoint = t.start;
  hit.TextAngle = t.ang;
  hit.HitWidth = w;
  hit.HitChain = 2;
  hit.HitSize = t.txtsiz;
  return true;
}

void WallDimWalk(const TEntRec& dim, TWallDimTextHit& hit, IWallDimSink& sink) {
  // For another kind of entity hit stays as it was passed in, Count included.
  if (dim.kind != VXEntWallDim) return;
  TWalk(dim, hit, sink).Run();
}

void WallDimTextAt(const TEntRec& dim, TWallDimTextHit& hit) {
  TFindSink sink(hit, dim);
  WallDimWalk(dim, hit, sink);
}

namespace {
int32_t ExplodeWalk(TEntRec& dim, const TLglAddr& layer, std::vector<TEntRec>* collect) {
  TDrawOpts o;
  DrawOptsDefaults(o);
  TMat4 unit;
  MatrixUnit(unit);
  TWallDimTextHit none{};
  // The null procedures are allowed because the layer address puts the sink in store mode; the
  // sink keeps pointers to layer and collect, so both must outlive the walk.
  TDrawSink sink(o, dim, 1, unit, nullptr, nullptr, &layer, collect);
  WallDimWalk(dim, none, sink);
  return sink.Made();
}
}  // namespace

int32_t WallDimExplode(TEntRec& dim, const TLglAddr& layer, bool replace) {
  if (dim.kind != VXEntWallDim || !Dwg() || !Dwg()->open) return 0;
  if (replace) {
    UndoNoteDeleted(dim);
    DrawEnt(dim, 0, 0);
  }
  // The dimension is removed after the walk, not before: the pieces read its font attributes while
  // they are stored. The deletion then works on a record read anew by address, as dim was read
  // before the pieces were added.
  const int32_t made = ExplodeWalk(dim, layer, nullptr);
  if (replace) {
    TEntRec fresh;
    if (EntGet(fresh, dim.own)) EntDelete(fresh);
  }
  return made;
}

int32_t WallDimExplodePieces(TEntRec& dim, std::vector<TEntRec>& pieces) {
  if (dim.kind != VXEntWallDim) return 0;
  // Pieces are appended to what the list already holds, carry the dimension's layer and are not
  // stored in the drawing; the dimension itself stays.
  return ExplodeWalk(dim, dim.layer, &pieces);
}

void ExpandWallDim(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line,
                   TExpPointProc point) {
  // Hidden dimensions are still walked when the output is to become entities.
  if (!DimSwitches().show && !StoreMode()) return;  // the drawing's dimensions are hidden
  TWallDimTextHit none{};  // the drawing asks for no hit
  TDrawSink sink(o, e, value, m, line, point);
  WallDimWalk(e, none, sink);
}
