// The 2D symbols of the stairs whose flights follow plan curves: the L and
// U winder, the spiral and the curved stair. Curves are drawn as chords,
// the tread lines join where each front edge meets the two edges, and the
// cut follows the flight between two stations of its walking line.
#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "ersatz2d_intern.h"
#include "libs/designcore/include/designcore.h"

namespace fitout {
namespace ersatz {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDrittel = 0.33000001311302185;

void Meldung(const char* text, int32_t line) { kq_message(text, 0, 0, "Tr_Ersatz2D", line); }

Pkt Punkt(const RANDKURVE& k, double s) {
  Pkt p{0, 0};
  bKurvenPunkt(k, s, &p.x, &p.y);
  return p;
}

struct EPkt {
  Pkt p;
  int mark;
};

}  // namespace

// The curve as lines: one per straight element, chords of the angle step a
// along an arc.
int KurveLinien(const RANDKURVE& k, double a, Liste* l) {
  for (int32_t i = 0; i < k.lAnzahl; ++i) {
    const KURVENELEMENT& e = k.e[i];
    const double d = e.dRichtung * kGrad;
    if (e.lArt == KURVE_GERADE) {
      if (e.dLaenge > 0.001)
        l->Add({e.dX, e.dY}, {e.dX + e.dLaenge * std::cos(d), e.dY + e.dLaenge * std::sin(d)});
      continue;
    }
    if (e.lArt != KURVE_BOGEN) continue;
    const double c = std::fabs(e.dRadius) * a * kPi / 180;
    if (c < 1e-6) continue;
    Pkt p{e.dX, e.dY};
    double s = e.dStation + c;
    for (; s <= e.dStation + e.dLaenge + 0.001; s += c) {
      const Pkt q = Punkt(k, std::min(s, e.dStation + e.dLaenge));
      l->Add(p, q);
      p = q;
    }
    const Pkt ende = Punkt(k, e.dStation + e.dLaenge);
    if (std::hypot(ende.x - p.x, ende.y - p.y) > 0.001) l->Add(p, ende);
  }
  return 1;
}

// The points of a curve from station sa to sb: both ends, the element
// starts between them and the chord points of the angle step a on arcs.
int KantenPunkte(const RANDKURVE& k, double a, double sa, double sb, size_t cap,
                 std::vector<Pkt>* out) {
  out->clear();
  auto add = [out, cap](Pkt p) {
    if (out->size() >= cap) return;
    if (!out->empty() && std::hypot(out->back().x - p.x, out->back().y - p.y) < 0.001) return;
    out->push_back(p);
  };
  sb = std::min(sb, k.dLaenge);
  sa = std::max(sa, 0.0);
  add(Punkt(k, sa));
  for (int32_t i = 0; i < k.lAnzahl; ++i) {
    const KURVENELEMENT& e = k.e[i];
    if (e.dStation > sa + 0.001 && e.dStation < sb - 0.001) add(Punkt(k, e.dStation));
    if (e.lArt != KURVE_BOGEN) continue;
    const double c = std::fabs(e.dRadius) * a * kPi / 180;
    if (c < 1e-6) continue;
    for (double s = e.dStation + c; s < e.dStation + e.dLaenge; s += c)
      if (s > sa + 0.001 && s < sb - 0.001) add(Punkt(k, s));
  }
  add(Punkt(k, sb));
  return 1;
}

// The cut polygon between stations s1 and s2 of the walking line along the
// edges A and B; the points with mark 1 start a cut line. Mode 0 wants both
// near crossings on corresponding elements.
bool SchnittPolygon(int mode, const RANDKURVE& A, const RANDKURVE& B, const RANDKURVE& walk,
                    double a, double s1, double s2, double w, std::vector<EPkt>* poly) {
  poly->clear();
  double p[2], q[2], sA = 0, sB = 0, x, y;
  for (;;) {
    int32_t e = -1;
    KurvenLot(s1, w, 100.0, walk, p, q, &e);
    if (e < 0) {
      Meldung("Chyba!", 3129);
      return false;
    }
    int32_t iA = -1, iB = -1;
    KurveGeradeSchneiden(A, p, q, &iA, &sA, &x, &y);
    KurveGeradeSchneiden(B, p, q, &iB, &sB, &x, &y);
    if (iA >= 0 && iB >= 0 && (mode != 0 || iA == iB)) break;
    s1 += 10.0;
    s2 += 10.0;
  }
  double fA = 1e30, fB = 1e30;
  if (s2 <= walk.dLaenge - 1e-6) {
    double u[2], v[2];
    if (!bStreckeParallelVersetzen2D(p[0], p[1], q[0], q[1], -(s2 - s1), 1e-6, &u[0], &u[1],
                                     &v[0], &v[1])) {
      Meldung("Chyba", 3162);
      return false;
    }
    int32_t iA = -1, iB = -1;
    KurveGeradeSchneiden(A, u, v, &iA, &fA, &x, &y);
    KurveGeradeSchneiden(B, u, v, &iB, &fB, &x, &y);
    if (iA < 0 || iB < 0) {
      Meldung("Chyba", 3166);
      return false;
    }
  }
  std::vector<Pkt> pa, pb;
  KantenPunkte(A, a, sA, fA, 200, &pa);
  KantenPunkte(B, a, sB, fB, 200, &pb);
  if (pa.size() + pb.size() >= 400) {
    Meldung("P\xF8\xEDli\x9A mnoho bod\xF9 polygonu!", 3184);
    return false;
  }
  for (const Pkt& z : pa) poly->push_back({z, 0});
  if (!poly->empty()) poly->back().mark = 1;
  for (size_t i = pb.size(); i-- > 0;) poly->push_back({pb[i], 0});
  if (!poly->empty()) poly->back().mark = 1;
  return poly->size() > 2;
}

namespace {

void Kappen(int mode, const std::vector<EPkt>& poly, Liste* l) {
  std::vector<Pkt> p;
  for (const EPkt& e : poly) p.push_back(e.p);
  SchnittKappen(mode, l, p.data(), static_cast<int>(p.size()));
}

// Type 1: clip off the band and draw its cut lines; types 2 and 3: the rest
// of the flight beyond the near cut line.
void Schneiden(int typ, const std::vector<EPkt>& poly, Liste* l) {
  if (typ == 1) {
    Kappen(1, poly, l);
    for (size_t i = 0; i < poly.size(); ++i)
      if (poly[i].mark == 1) l->Add(poly[i].p, poly[(i + 1) % poly.size()].p);
    return;
  }
  Kappen(typ == 1 ? 1 : 2, poly, l);
  if (typ == 3) JenseitsEntfernen(l);
  l->Add(poly.front().p, poly.back().p);
}

// Tread lines: the line through the points of the inner and walking curves
// at each tread's stations, from edge 1 to edge 2.
bool Trittlinien(int32_t count, const RANDKURVE& inner, const RANDKURVE& walk,
                 const AUFTRITT* sI, const AUFTRITT* sW, const RANDKURVE& e1,
                 const RANDKURVE& e2, int32_t line1, int32_t line2, Liste* l) {
  // Front edges at the ends of the flight cross the edges at their ends.
  const RANDKURVE k1 = KurveVerlaengert(e1, 0.01), k2 = KurveVerlaengert(e2, 0.01);
  for (int32_t i = 0; i < count; ++i) {
    const Pkt a = Punkt(inner, sI[i].dStation), b = Punkt(walk, sW[i].dStation);
    const double p1[2] = {a.x, a.y}, p2[2] = {b.x, b.y};
    int32_t h1 = -1, h2 = -1;
    double s = 0;
    Pkt c1, c2;
    KurveGeradeSchneiden(k1, p1, p2, &h1, &s, &c1.x, &c1.y);
    if (h1 < 0) {
      Meldung("Chyba!", line1);
      return false;
    }
    KurveGeradeSchneiden(k2, p1, p2, &h2, &s, &c2.x, &c2.y);
    if (h2 < 0) {
      Meldung("Chyba!", line2);
      return false;
    }
    l->Add(c1, c2);
  }
  return true;
}

void FussUndPfeil(const RANDKURVE& walk, double g, bool festerWinkel, double winkel, Liste* l,
                  TREPPE_ERSATZ2D* r) {
  const Pkt fuss = Punkt(walk, 0);
  r->fFussX = static_cast<float>(fuss.x);
  r->fFussY = static_cast<float>(fuss.y);
  Kreis(14.0, fuss, l);
  double d = winkel;
  if (!festerWinkel && !bKurvenRichtung(walk, walk.dLaenge, &d)) return;
  Pfeil(1.5 * g, g - 2.0, Punkt(walk, walk.dLaenge), d, l);
}

// The L and U winders share everything but their plans and numbers.
struct Winder {
  int32_t nSlot, riseSlot, goingSlot, capLine, tread1, tread2;
  double arrow, cutFrom;
};

void Wendel(const TREPPE* stair, TREPPE_ERSATZ2D* r, int32_t* error, const Winder& w,
            bool L) {
  TREPPE t = *stair;
  const int32_t n = static_cast<int32_t>(std::trunc(TreppeSlot(&t, w.nSlot)));
  r->lStufen = n;
  r->fSteigung = static_cast<float>(TreppeSlot(&t, w.riseSlot));
  r->fAuftritt = static_cast<float>(TreppeSlot(&t, w.goingSlot));
  std::vector<AUFTRITT> sW(static_cast<size_t>(std::max(n, 1) + 2)), sR = sW;
  RANDKURVE e1, e2, walk, ref;
  if (L)
    LWendelPlanen(&t, &e1, &e2, &walk, &ref, sW.data(), sR.data(), error);
  else
    UWendelPlan(&t, &e1, &e2, &walk, &ref, sW.data(), sR.data(), error);
  if (*error) return;
  r->fSteigung = static_cast<float>(TreppeSlot(&t, w.riseSlot));
  r->fAuftritt = static_cast<float>(TreppeSlot(&t, w.goingSlot));
  Liste l(static_cast<size_t>(2 * n + 50));
  if (!Trittlinien(n - 1, ref, walk, sR.data(), sW.data(), e1, e2, w.tread1, w.tread2, &l))
    return;
  l.Add(Punkt(e1, e1.dLaenge), Punkt(e2, e2.dLaenge));
  KurveLinien(walk, 15, &l);
  FussUndPfeil(walk, TreppeSlot(&t, w.goingSlot), true, w.arrow, &l, r);
  KurveLinien(e1, 15, &l);
  KurveLinien(e2, 15, &l);
  const double Lw = walk.dLaenge;
  std::vector<EPkt> poly;
  const int typ = r->lTyp;
  if (typ == 1 && SchnittPolygon(0, e1, e2, walk, 15, w.cutFrom * Lw, w.cutFrom * Lw + 15.0, 20,
                                 &poly))
    Schneiden(1, poly, &l);
  else if ((typ == 2 || typ == 3) &&
           SchnittPolygon(0, e1, e2, walk, 15, w.cutFrom * Lw, Lw + 15.0, 20, &poly))
    Schneiden(typ, poly, &l);
  Transformieren(-90, t.dEinpassmasse[0] - TreppeSlot(&t, 208), 0, &l, r);
  if (!Ausgabe(&l, r)) Speicherfehler(w.capLine, error);
}

// The kinked cut: two cut lines from the outer curve towards the centre,
// each bent at the walking line.
bool KnickSchnitt(const RANDKURVE& outer, const RANDKURVE& walk, double f, double e, double d,
                  double s0, Liste* l, const int32_t* lines) {
  double A[2], C[2];
  int32_t el = -1;
  KurvenLot(f * outer.dLaenge, 0, -e, outer, A, C, &el);
  if (el < 0) {
    Meldung("Chyba", lines[0]);
    return false;
  }
  double a1[2], c1[2], a2[2], c2[2];
  if (!bStreckeParallelVersetzen2D(A[0], A[1], C[0], C[1], -d / 2, 1e-6, &a1[0], &a1[1], &c1[0],
                                   &c1[1])) {
    Meldung("Chyba", lines[1]);
    return false;
  }
  if (!bStreckeParallelVersetzen2D(a1[0], a1[1], c1[0], c1[1], d, 1e-6, &a2[0], &a2[1], &c2[0],
                                   &c2[1])) {
    Meldung("Chyba", lines[2]);
    return false;
  }
  Pkt w1, w2;
  if (!bKurvenPunkt(walk, s0 - d / 2, &w1.x, &w1.y)) {
    Meldung("Chyba", lines[3]);
    return false;
  }
  if (!bKurvenPunkt(walk, s0 + d, &w2.x, &w2.y)) {
    Meldung("Chyba", lines[4]);
    return false;
  }
  const Pkt A1{a1[0], a1[1]}, C1{c1[0], c1[1]}, A2{a2[0], a2[1]}, C2{c2[0], c2[1]};
  const Pkt poly[6] = {A1, w1, C1, C2, w2, A2};
  SchnittKappen(1, l, poly, 6);
  l->Add(A1, w1);
  l->Add(w1, C1);
  l->Add(C2, w2);
  l->Add(w2, A2);
  return true;
}

}  // namespace

namespace {

void SpindelBauen(const TREPPE* stair, TREPPE_ERSATZ2D* r, int32_t* error) {
  TREPPE t = *stair;
  const int32_t n = static_cast<int32_t>(std::trunc(TreppeSlot(&t, 280)));
  r->lStufen = n;
  std::vector<AUFTRITT> sW(static_cast<size_t>(std::max(n, 1) + 2)), sI = sW;
  RANDKURVE inner, outer, rail, walk;
  int32_t fehler = 0;
  SpindelKurvenAnlegen(&t, &inner, &outer, &rail, &walk, sW.data(), sI.data(), &fehler);
  r->fSteigung = static_cast<float>(TreppeSlot(&t, 304));
  r->fAuftritt = static_cast<float>(TreppeSlot(&t, 288));
  Liste l(static_cast<size_t>(2 * (5 * std::max(n, 1) + 20)));
  const double B = t.dBereich[1];
  const double drehung = TreppeSlot(&t, 216) - 180;
  if (fehler) {
    Meldung("Chyba!", 1356);
    Transformieren(drehung, B / 2, B / 2, &l, r);
    if (!Ausgabe(&l, r)) Speicherfehler(1361, error);
    return;
  }
  const bool ganz =
      Trittlinien(n - 1, inner, walk, sI.data(), sW.data(), inner, outer, 1373, 1375, &l);
  if (ganz) {
    l.Add(Punkt(inner, inner.dLaenge), Punkt(outer, outer.dLaenge));
    const double g = n > 1 ? walk.dLaenge / (n - 1) : walk.dLaenge;
    KurveLinien(walk, g / 2, &l);
    FussUndPfeil(walk, TreppeSlot(&t, 288), false, 0, &l, r);
    KurveLinien(inner, g, &l);
    KurveLinien(outer, g / 2, &l);
    const double R = TreppeSlot(&t, 376), d = TreppeSlot(&t, 400), Lw = walk.dLaenge;
    if (r->lTyp == 1) {
      static const int32_t lines[5] = {1436, 1439, 1442, 1447, 1450};
      KnickSchnitt(outer, walk, kDrittel, R, d, kDrittel * Lw + 2 * d, &l, lines);
    } else if (r->lTyp == 2 || r->lTyp == 3) {
      // Curves a little wider and longer, so that the cut reaches past the
      // outline.
      TREPPE w = t;
      TreppeSlotSetzen(&w, 208, TreppeSlot(&t, 208) + 1);
      RANDKURVE o2, i2;
      SpindelBogenAnlegen(&w, R + 1.0, &o2);
      SpindelBogenAnlegen(&w, d / 2 - 0.5, &i2);
      std::vector<EPkt> poly;
      if (SchnittPolygon(1, i2, o2, walk, g / 2, kDrittel * Lw, Lw + 15.0, 0, &poly))
        Schneiden(r->lTyp, poly, &l);
    }
  }
  Transformieren(drehung, B / 2, B / 2, &l, r);
  if (!Ausgabe(&l, r)) Speicherfehler(1361, error);
}

void BogenBauen(const TREPPE* stair, TREPPE_ERSATZ2D* r, int32_t* error) {
  TREPPE t = *stair;
  const int32_t n = static_cast<int32_t>(std::trunc(TreppeSlot(&t, 256)));
  r->lStufen = n;
  std::vector<AUFTRITT> sW(static_cast<size_t>(std::max(n, 1) + 2)), sI = sW;
  RANDKURVE inner, outer, ri, ro, walk;
  int32_t fehler = 0;
  BogenKurvenAnlegen(&t, &inner, &outer, &ri, &ro, &walk, sW.data(), sI.data(), &fehler);
  r->fSteigung = static_cast<float>(TreppeSlot(&t, 312));
  r->fAuftritt = static_cast<float>(TreppeSlot(&t, 264));
  if (fehler) {
    Meldung("Chyba!", 1607);
    return;
  }
  Liste l(static_cast<size_t>(std::trunc(10 * TreppeSlot(&t, 256) + 50)));
  if (!Trittlinien(n - 1, inner, walk, sI.data(), sW.data(), inner, outer, 1625, 1627, &l))
    return;
  l.Add(Punkt(inner, inner.dLaenge), Punkt(outer, outer.dLaenge));
  const double g = n > 1 ? walk.dLaenge / (n - 1) : walk.dLaenge;
  KurveLinien(walk, g, &l);
  FussUndPfeil(walk, TreppeSlot(&t, 264), false, 0, &l, r);
  KurveLinien(inner, g, &l);
  KurveLinien(outer, g / 2, &l);
  const double R = TreppeSlot(&t, 280), Lw = walk.dLaenge, rIn = inner.e[0].dRadius;
  const int typ = r->lTyp;
  static const int32_t lines[5] = {1701, 1704, 1707, 1712, 1715};
  std::vector<EPkt> poly;
  if (typ == 1) {
    if (SchnittPolygon(1, inner, outer, walk, g / 2, kDrittel * Lw, kDrittel * Lw + 15.0, 20,
                       &poly)) {
      Kappen(1, poly, &l);
      for (size_t i = 0; i < poly.size(); ++i) l.Add(poly[i].p, poly[(i + 1) % poly.size()].p);
    } else {
      const double d = 2 * rIn < 15.0 ? rIn : 15.0;
      if (!KnickSchnitt(outer, walk, 0.2, R - rIn + 0.5, d, 0.2 * Lw + 0.9 * TreppeSlot(&t, 264),
                        &l, lines))
        return;
    }
  } else if (typ == 2 || typ == 3) {
    TREPPE w = t;
    TreppeSlotSetzen(&w, 288, TreppeSlot(&t, 288) + 1);
    RANDKURVE o2, i2;
    BogenKurveAnlegen(&w, R + 1.0, &o2);
    // The inner outline is drawn in chords of the step g; the cut's inner
    // side lies beyond their sag, so that no chord sticks out of it.
    BogenKurveAnlegen(&w, rIn - 0.5 - rIn * (1 - std::cos(g / 2 * kGrad)), &i2);
    if (SchnittPolygon(1, i2, o2, walk, g / 2, kDrittel * Lw, Lw + 15.0, 20, &poly) ||
        SchnittPolygon(1, i2, o2, walk, g / 2, kDrittel * Lw, Lw + 15.0, 0, &poly)) {
      Kappen(2, poly, &l);
      if (typ == 3) JenseitsEntfernen(&l);
      if (l.L().size() + 2 <= l.Cap()) l.Add(poly.front().p, poly.back().p);
    }
  }
  // Moved by (-R, 0), then turned by -90 degrees.
  Transformieren(-90, 0, R, &l, r);
  if (!Ausgabe(&l, r)) Speicherfehler(1613, error);
}

// A symbol that runs out of memory ends with "Speicherfehler!".
template <class F>
void Geschuetzt(int32_t line, int32_t* error, F build) {
  try {
    build();
  } catch (const std::bad_alloc&) {
    Speicherfehler(line, error);
  }
}

}  // namespace

void LWendel(const TREPPE* t, TREPPE_ERSATZ2D* r, int32_t* error) {
  Geschuetzt(924, error,
             [&] { Wendel(t, r, error, {272, 328, 280, 924, 936, 938, 180, kDrittel}, true); });
}

void UWendel(const TREPPE* t, TREPPE_ERSATZ2D* r, int32_t* error) {
  Geschuetzt(1138, error,
             [&] { Wendel(t, r, error, {280, 336, 288, 1138, 1150, 1152, 270, 0.3}, false); });
}

void Spindel(const TREPPE* t, TREPPE_ERSATZ2D* r, int32_t* error) {
  Geschuetzt(1361, error, [&] { SpindelBauen(t, r, error); });
}

void Bogen(const TREPPE* t, TREPPE_ERSATZ2D* r, int32_t* error) {
  Geschuetzt(1613, error, [&] { BogenBauen(t, r, error); });
}

}  // namespace ersatz
}  // namespace fitout
