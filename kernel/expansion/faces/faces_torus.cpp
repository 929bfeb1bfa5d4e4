// Faces of truncated cones and tori: base generators, and the cull and
// silhouette variants used by the shaded renderer.

#include <cmath>
#include <cstring>

#include "kernel/expansion/faces/faceout.h"

namespace {

enum class TMode { Base, Cull, Silhouette };

TVec3 RimAt(float r, float a, const TVec3& about) {
  return TVec3{about.x + r * std::cos(a), about.y + r * std::sin(a), about.z};
}

void TruncNormals(const TVec3& B, const TVec3& B2, const TVec3& T2, const TVec3& T, TVec3 n[4]) {
  // The normal is the rim tangent crossed with the slope line, so both ends of a slope line share
  // it; it is not of unit length. B = (1,0,0) and T = (1,0,2) give (2,0,0), pointing outward.
  n[0] = Cross(TVec3{-B.y, B.x, 0}, Sub(T, B));
  n[1] = Cross(TVec3{-B2.y, B2.x, 0}, Sub(T2, B2));
  n[2] = n[1];
  n[3] = n[0];
}

void TruncFaces(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals,
                TMode mode) {
  const TEntSolidPart& s = e.sol;
  const int div = DivisionOf(o, s.division);
  if (div <= 0) return;
  THidFaces hid(o, e);
  TFaceOut out(o, e, SolidMatrix(e, m), proc, withNormals);
  const bool neg = mode != TMode::Base && Det4x4(s.modmat) > 0;
  const float st = kTwoPiF / float(div);
  const float c = std::cos(st), sn = std::sin(st);
  const TVec3 O{0, 0, 0};
  const float loopPad = mode == TMode::Base ? 0.0f : 0.002f;
  auto facing = [&](const TVec3& B, const TVec3& B2, const TVec3& T) {
    return FaceFacing(B2, B, T, out.M, neg);  // inward order, turned by the orientation sign
  };

  TRim bot, top;
  TVec3 B = RimAt(s.rad1, s.bang, O), T = RimAt(s.rad2, s.bang, s.cent);
  bot.Add(B, 1);
  top.Add(T, 1);
  float ang = s.bang;
  bool first = true, prevDropped = false;
  // The facing of the step before the start seeds f0, so a turn right at the start angle is
  // noticed.
  int16_t f0 = facing(RimAt(s.rad1, s.bang - st, O), B, RimAt(s.rad2, s.bang - st, s.cent));
  float angA = s.bang, angB = s.bang;
  bool change = false;
  for (int guard = 0; guard < 100000; ++guard) {
    // The cull modes test with 0.002 rad added, which brings the closing step sooner. That step
    // takes its points directly from eang, so rounding from the repeated turns does not reach the
    // end.
    const bool closing = !StepFits(ang + loopPad, s.eang, st);
    const TVec3 B2 = closing ? RimAt(s.rad1, s.eang, O) : RotXY(B, c, sn);
    const TVec3 T2 = closing ? RimAt(s.rad2, s.eang, s.cent) : Add(RotXY(Sub(T, s.cent), c, sn), s.cent);
    TVec3 nn[4];
    TruncNormals(B, B2, T2, T, nn);
    bool emit = true;
    // The flags follow the edges B-B2, B2-T2, T2-T and T-B. In Base a face shows the slope line it
    // starts on and leaves the next one to its neighbour; the closing face shows both.
    uint8_t fl[4] = {1, 0, 1, 1};
    switch (mode) {
      case TMode::Base:
        if (closing) fl[1] = 1;
        break;
      case TMode::Cull:
        // Edge-on faces stay. As a face shows its far slope line, the near one is needed where the
        // neighbour before it was dropped; the first and closing faces show it too.
        emit = facing(B, B2, T2) >= 0;
        fl[1] = 1;
        fl[3] = (first || closing || prevDropped) ? 1 : 0;
        break;
      case TMode::Silhouette: {
        const int16_t f = facing(B, B2, T2);
        // angA is where the faces start to look forward and angB where they stop; a later turn of
        // the same sort overwrites the earlier one.
        if (f0 <= 0 && f >= 1) {
          angA = ang;
          change = true;
        } else if (f0 >= 1 && f <= 0) {
          angB = ang;
          change = true;
        }
        f0 = f;
        if (s.clos) emit = f >= 0;
        fl[1] = closing ? 1 : 0;
        fl[3] = (first && !s.clos) ? 1 : 0;
        break;
      }
    }
    if (emit) out.Quad(B, B2, T2, T, fl[0], fl[1], fl[2], fl[3], nn);
    prevDropped = !emit;
    // The flag is stored with the rim point that ends the step, so flag k+1 belongs to side face
    // k.
    const uint8_t dropped = emit ? 0 : 1;
    if (closing) {
      bot.AddClosing(B2, dropped);
      top.AddClosing(T2, dropped);
      break;
    }
    bot.Add(B2, dropped);
    top.Add(T2, dropped);
    B = B2;
    T = T2;
    ang += st;
    first = false;
  }

  if (s.clos && bot.n > 0) {
    const int n = bot.n;
    const bool cull = mode != TMode::Base;
    uint8_t fl[kRimMax];
    // A side face already shows its rim edges, so in the cull modes a lid shows an edge only where
    // that side face was dropped, plus its last edge. Base drops no side face and its lids show
    // none.
    for (int k = 0; k < n; ++k) fl[k] = cull ? (k + 1 < n ? bot.flag[k + 1] : 1) : 0;
    if (!cull || FaceFront(bot.At(1), bot.At(n / 3), bot.At(2 * n / 3), out.M, neg))
      out.EmitN(n, bot.p, fl, TVec3{0, 0, -1});
    // The top lid takes its three test points in reverse order because it looks the opposite way
    // from the bottom one.
    if (!cull || FaceFront(top.At(2 * n / 3), top.At(n / 3), top.At(1), out.M, neg))
      out.EmitN(n, top.p, fl, TVec3{0, 0, 1});
    // Less than a full turn leaves the solid open between its first and last slope lines; one flat
    // quad closes it in all modes.
    if (std::fabs(s.eang - s.bang - kTwoPiF) > 1e-6f) {
      const TVec3 b1 = bot.p[0], bn = bot.p[n - 1], t1 = top.p[0], tn = top.p[n - 1];
      const TVec3 q[4] = {b1, bn, tn, t1};
      const uint8_t f[4] = {1, 1, 1, 1};
      out.EmitN(4, q, f, Cross(Sub(t1, b1), Sub(bn, b1)));
    }
  }
  if (mode == TMode::Silhouette && change) {
    // Only the last edge shows, the slope line at the turn itself. The quads reach one step
    // forward from angA and one step back from angB, so each lies on the side that looks forward.
    const uint8_t f[4] = {0, 0, 0, 1};
    const TVec3 qa[4] = {RimAt(s.rad1, angA, O), RimAt(s.rad1, angA + st, O), RimAt(s.rad2, angA + st, s.cent),
                         RimAt(s.rad2, angA, s.cent)};
    out.Emit(4, qa, f, nullptr);
    const TVec3 qb[4] = {RimAt(s.rad1, angB, O), RimAt(s.rad1, angB - st, O), RimAt(s.rad2, angB - st, s.cent),
                         RimAt(s.rad2, angB, s.cent)};
    out.Emit(4, qb, f, nullptr);
  }
}

// ---- Tori ------------------------------------------------------------------------------

struct TRing {
  TVec3 p[kRingMax];
  float a[kRingMax];
  int n = 0;
};

void TorusFaces(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals,
                TMode mode) {
  const TEntSolidPart& s = e.sol;
  float s1, s2;
  if (o.useFixedDiv) {
    if (o.fixedDiv <= 0) return;
    int tube = o.fixedDiv / 2;
    // The tube gets half the fixed division but at least minTubeDiv: 36 gives 18 if the minimum is
    // no higher, so steps of 10 degrees round the axis and 20 round the tube.
    if (tube < o.minTubeDiv) tube = o.minTubeDiv;
    if (tube <= 0) return;
    s1 = kTwoPiF / float(o.fixedDiv);
    s2 = kTwoPiF / float(tube);
  } else {
    if (s.division1 <= 0 || s.division2 <= 0) return;
    s1 = kTwoPiF / float(s.division1);
    s2 = kTwoPiF / float(s.division2);
  }
  const float range1 = s.eang1 - s.bang1;
  if (!(range1 > 0)) return;
  // A finer step is widened rather than cut off, so the ring still reaches eang1: 72 divisions of
  // a full turn become steps of 10 degrees instead of 5.
  if (range1 / s1 > float(kRimMax) + 1e-4f) s1 = range1 / float(kRimMax);  // the ring holds 36 steps
  THidFaces hid(o, e);
  TFaceOut out(o, e, SolidMatrix(e, m), proc, withNormals);
  const bool neg = mode != TMode::Base && Det4x4(s.modmat) > 0;
  const float c1 = std::cos(s1), sn1 = std::sin(s1);
  const bool partialSweep = std::fabs(s.eang1 - s.bang1 - kTwoPiF) > 0.05f;

  TRing old, cur;
  bool prevFront[kRingMax] = {};
  bool prevPos[kRingMax] = {};
  TVec3 slot1[kRingMax][4], slot2[kRingMax][4];
  int ringNo = 0;

  auto makeRing = [&](float phi, TRing& r) {
    const float R = s.rad1 + s.rad2 * std::cos(phi), z = s.rad2 * std::sin(phi);
    TVec3 P{R * std::cos(s.bang1), R * std::sin(s.bang1), z};
    float ang = s.bang1;
    r.n = 0;
    r.p[r.n] = P;
    r.a[r.n++] = ang;
    // One slot stays free for the exact end point. The angles do not depend on phi, so all rings
    // have the same point count, and band can pair old and cur by index.
    while (StepFits(ang, s.eang1, s1) && r.n < kRingMax - 1) {
      P = RotXY(P, c1, sn1);
      ang += s1;
      r.p[r.n] = P;
      r.a[r.n++] = ang;
    }
    r.p[r.n] = TVec3{R * std::cos(s.eang1), R * std::sin(s.eang1), z};
    r.a[r.n++] = s.eang1;
  };
  auto normal = [&](const TVec3& p, float a) {
    // The normal runs from the tube's centre line to the point, so its length is the tube radius
    // rad2.
    return Sub(p, TVec3{s.rad1 * std::cos(a), s.rad1 * std::sin(a), 0});
  };
  auto band = [&]() {
    const int steps = cur.n - 1;
    const bool firstBand = ringNo == 1;
    for (int j = 1; j <= steps; ++j) {
      const TVec3 &n0 = cur.p[j - 1], &n1 = cur.p[j], &o1 = old.p[j], &o0 = old.p[j - 1];
      const TVec3 nn[4] = {normal(n0, cur.a[j - 1]), normal(n1, cur.a[j]), normal(o1, old.a[j]),
                           normal(o0, old.a[j - 1])};
      const bool closing = j == steps;
      uint8_t fl[4];
      bool emit = true;
      if (mode == TMode::Base) {
        fl[0] = 1;
        fl[1] = 1;
        // The old ring's edge was already shown by the band before as its new ring, so only the
        // first band shows it.
        fl[2] = firstBand ? 1 : 0;
        fl[3] = (j == 1 && !closing) ? 1 : 0;
        out.Quad(n0, n1, o1, o0, fl[0], fl[1], fl[2], fl[3], nn);
        continue;
      }
      const int16_t f = FaceFacing(n0, o1, o0, out.M, neg);
      const bool front = f >= 0;
      if (closing) {
        fl[0] = fl[1] = fl[2] = fl[3] = 1;
        emit = front;
      } else {
        // A quad that looks away is kept if the one before it in the same column looked forward,
        // so the mesh runs one quad past the turn.
        emit = front || (!firstBand && prevFront[j]);
        fl[0] = 1;
        fl[1] = 1;
        fl[2] = (firstBand || !prevFront[j]) ? 1 : 0;
        if (j == 1) {
          bool nextFront = true;
          if (j + 1 <= steps) nextFront = FaceFacing(cur.p[j], old.p[j + 1], old.p[j], out.M, neg) >= 0;
          fl[3] = (partialSweep || !nextFront) ? 1 : 0;
        } else {
          fl[3] = (j == steps - 1) ? 0 : 1;
        }
        prevFront[j] = front;
      }
      if (mode == TMode::Silhouette) {
        fl[0] = 0;
        fl[2] = 0;
        const bool pos = f > 0;
        if (!firstBand) {
          const TVec3 q[4] = {n0, n1, o1, o0};
          // Facings 1, 1, -1, -1, 1 down a column store band 3 in slot2 and band 5 in slot1; a
          // later turn overwrites its slot. Unlike the cull test, an edge-on quad does not count
          // as forward here.
          if (!prevPos[j] && pos) std::memcpy(slot1[j], q, sizeof q);
          if (prevPos[j] && !pos) std::memcpy(slot2[j], q, sizeof q);
        }
        prevPos[j] = pos;
      }
      if (emit) out.Quad(n0, n1, o1, o0, fl[0], fl[1], fl[2], fl[3], nn);
    }
  };

  float phi = s.bang2;
  bool last = false;
  for (int guard = 0; guard < 100000 && !last; ++guard) {
    // A remainder shorter than a step joins the last band: a range of 50 degrees with steps of 20
    // puts the rings at 0, 20 and 50.
    if (!(phi < s.eang2 - s2 + 1e-6f)) {
      phi = s.eang2;
      last = true;
    }
    makeRing(phi, cur);
    if (ringNo == 0) {
      if (mode == TMode::Silhouette) {
        // Columns that never turn keep these quads without area, so both slots hold defined points
        // when they are emitted at the end.
        for (int j = 1; j < cur.n; ++j) {
          const TVec3 q[4] = {cur.p[j - 1], cur.p[j], cur.p[j], cur.p[j - 1]};
          std::memcpy(slot1[j], q, sizeof q);
          std::memcpy(slot2[j], q, sizeof q);
        }
      }
    } else {
      band();
    }
    if (mode == TMode::Silhouette && ringNo == 1) {
      // The first band's facings seed the turn detection of the later bands.
    }
    old = cur;
    ++ringNo;
    phi += s2;
    if (o.pollBreak && o.breakResult == 0) o.breakResult = ExpandPort().CheckUserBreak();
    // Leaving here still runs the silhouette output below; the first ring has filled the slots by
    // then.
    if (o.breakResult != 0) break;
  }
  if (mode == TMode::Silhouette && !withNormals && ringNo > 0) {
    // The visible edge is o1-o0, the ring line between the two bands where the facing changed.
    const uint8_t f[4] = {0, 0, 1, 0};
    for (int j = 1; j < old.n; ++j) out.Emit(4, slot1[j], f, nullptr);
    for (int j = 1; j < old.n; ++j) out.Emit(4, slot2[j], f, nullptr);
  }
}

}  // namespace

// The public generators differ only in the mode they pass on.
void TruncConePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  TruncFaces(o, e, m, proc, withNormals, TMode::Base);
}
void TruncConeCullPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  TruncFaces(o, e, m, proc, withNormals, TMode::Cull);
}
void TruncConeSilhouettePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc,
                                 uint8_t withNormals) {
  TruncFaces(o, e, m, proc, withNormals, TMode::Silhouette);
}
void TorusPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  TorusFaces(o, e, m, proc, withNormals, TMode::Base);
}
void TorusCullPolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc, uint8_t withNormals) {
  TorusFaces(o, e, m, proc, withNormals, TMode::Cull);
}
void TorusSilhouettePolygons(TDrawOpts& o, TEntRec& e, const TMat4& m, TPolygonProc proc,
                             uint8_t withNormals) {
  TorusFaces(o, e, m, proc, withNormals, TMode::Silhouette);
}
