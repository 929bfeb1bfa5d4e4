// Arched dormer: a barrel roof whose front is a circular arc (at most a half
// circle) between the two springing points, running horizontally back into
// the main roof; curved covering and underside bands, closing strips at the
// springings, an optional outer fascia, side walls, the front wall under the
// arch and the windows.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "gaube_arten.h"
#include "gaube_bau.h"
#include "libs/designcore/include/designcore.h"

using namespace gaube;

namespace {

constexpr const char* kQuelle = "GaubRund";

// Fixed places in the work record. The windows follow from place 14 on, so the record is sized as
// 15 plus the value of fenster(). The left wall has to stand before the right one, because
// GaubenWaendeBerechnen tells them apart by order.
enum {
  F_BAND_L = 0, F_BAND_R, F_UNTEN_L, F_UNTEN_R, F_LOCH, F_OEFFNUNG, F_UMGEKEHRT, F_WAND_L, F_WAND_R,
  F_FRONT, F_BLENDE, F_LEER, F_STREIFEN_L, F_STREIFEN_R, F_FENSTER
};

// The builder steps share bogen and m, and each arch() call overwrites both. A step must therefore
// take the points it needs before it asks for the next arch, and it must not reuse an m from an
// earlier one.
struct Rund : Bau {
  using Bau::Bau;
  RundBogen bogen{};
  int32_t m = 0;  // the last index of the half arches last computed

  // The half arches for the radius offset e and the side clearance c.
  bool arch(double e, double c) {
    return RundgaubeBogenpunkteRechnen(g, e, c, &bogen, &m, err) != 0;
  }
  // The right half runs from the springing (k = 0) up to the crown (k = m). The left half runs
  // from the crown (k = 0) down to the springing (k = m), so right followed by left walks over the
  // whole arch.
  V bogenR(int32_t k, double y) const { return {bogen.tRechts[k][0], y, bogen.tRechts[k][1]}; }
  V bogenL(int32_t k, double y) const { return {bogen.tLinks[k][0], y, bogen.tLinks[k][1]}; }
  double mitte() const { return g->dBreite / 2; }
  V gespiegelt(const V& p) const { return {2 * mitte() - p[0], p[1], p[2]}; }
  tGaubenFlaeche& F(int32_t i) { return w->pFlaechen[i]; }
  void freigeben(std::initializer_list<int32_t> flaechen) {
    for (int32_t i : flaechen) GaubenFlaecheFreigeben(&F(i));
  }
  // Both outlines are indexed by the length of a, so b needs at least as many points.
  bool setzeSeiten(int32_t i, int32_t art, double winkel, const std::vector<V>& a, const std::vector<V>& b) {
    tGaubenFlaeche* f = flaeche(i, art, int32_t(a.size()), winkel);
    if (!f) return false;
    for (size_t k = 0; k < a.size(); ++k) {
      setzen(f->pAussen, int32_t(k), a[k]);
      setzen(f->pInnen, int32_t(k), b[k]);
    }
    return true;
  }

  // Each band is a closed ring: along the surface arch, then back along the arch raised by the
  // covering thickness. pAussen holds the ring at the front overhang, pInnen the same points slid
  // to the main roof. If a step fails, both bands are released, so no half roof is left.
  void dachbaender() {
    const double ue = g->dUeberstand;
    std::vector<V> la, li, ra, ri;
    auto lauf = [&](double e, bool rueckwaerts) {
      if (!arch(e, 0)) return false;
      for (int32_t j = 0; j <= m; ++j) {
        const int32_t k = rueckwaerts ? m - j : j;
        V pl = bogenL(k, -ue), pr = bogenR(k, -ue), ql, qr;
        if (!schieben(pl, haupt, ql, 2) || !schieben(pr, haupt, qr, 2)) return false;
        la.push_back(pl), li.push_back(ql), ra.push_back(pr), ri.push_back(qr);
      }
      return true;
    };
    bool gut = lauf(0, false);
    const size_t n1 = la.size();
    gut = gut && lauf(g->dEindeckungsdicke, true);
    // The right ring starts at its springing, the left ring ends its first pass there. The raised
    // springing point is therefore the last one on the right but number n1 on the left. The test
    // for 2 * n1 is needed because the two arches can differ in their number of points.
    if (gut && g->dUeberstandLinks < 0.1 && n1 >= 2 && ra.size() == 2 * n1) {
      // At a springing without side overhang the covering's top ends above
      // the surface's end.
      const size_t last = ra.size() - 1;
      auto kreuzung = [&](std::vector<V>& a, std::vector<V>& in, size_t j, size_t nach, double x) {
        const V &p = a[j], &q = a[nach];
        if (std::fabs(q[0] - p[0]) < 1e-6) return true;
        // Moves point j along its line to the neighbour until it stands at x. From (402, z 220)
        // towards (390, z 240) with x = 400, t is 1/6 and z becomes about 223.3.
        const double t = (x - p[0]) / (q[0] - p[0]);
        a[j] = {x, -ue, p[2] + t * (q[2] - p[2])};
        return schieben(a[j], haupt, in[j], 2);
      };
      if (ra[last - 1][0] + 0.5 < ra[0][0])
        gut = kreuzung(ra, ri, last, last - 1, ra[0][0]) && kreuzung(la, li, n1, n1 + 1, la[n1 - 1][0]);
    }
    if (!gut || !setzeSeiten(F_BAND_L, GF_BAND_DECKUNG, 0, la, li) ||
        !setzeSeiten(F_BAND_R, GF_BAND_DECKUNG, 0, ra, ri))
      freigeben({F_BAND_L, F_BAND_R});
  }

  void unterbaender() {
    if (!vaterLesen()) return;
    const double b = g->dBreite, s = g->dSeitenwanddicke, d = g->dWanddicke;
    if (!arch(-g->dKonstruktionsdicke, g->dUeberstandLinks)) return;
    auto fehlschlag = [&]() { freigeben({F_UNTEN_L, F_UNTEN_R, F_STREIFEN_L, F_STREIFEN_R}); };
    // The lowered arch can spring inside the side wall's inner face and leave a gap, which a strip
    // closes out to the outer face. With b = 300 and s = 10 a springing at 285 gets strips, one at
    // 292 does not.
    if (bogen.tRechts[0][0] < b - s - 1e-6) {
      V P, Q;
      if (!schieben(bogenR(0, 0), hauptUnten, P, 1) || !schieben(bogenL(m, 0), hauptUnten, Q, 1)) return fehlschlag();
      const std::vector<V> r{P, {P[0], d, P[2]}, {b, d, P[2] + 0.5}, {b, P[1], P[2] + 0.5}};
      const std::vector<V> l{{Q[0], d, Q[2]}, Q, {0, Q[1], Q[2] + 0.5}, {0, d, Q[2] + 0.5}};
      std::vector<V> r2, l2;
      for (const V& p : r) r2.push_back(p + V{0, 0, 1.0});
      for (const V& p : l) l2.push_back(p + V{0, 0, 1.0});
      if (!setzeSeiten(F_STREIFEN_R, GF_UNTERSEITE, 0, r, r2) || !setzeSeiten(F_STREIFEN_L, GF_UNTERSEITE, 0, l, l2))
        return fehlschlag();
    }
    std::vector<V> la, li, ra, ri;
    // The first pass follows the lower edge, the second returns 2.0 higher in reverse order, which
    // closes the ring.
    for (int pass = 0; pass < 2; ++pass)
      for (int32_t j = 0; j <= m; ++j) {
        const int32_t k = pass == 0 ? j : m - j;
        const double dz = pass == 0 ? 0 : 2.0;
        V pl = bogenL(k, d) + V{0, 0, dz}, pr = bogenR(k, d) + V{0, 0, dz}, ql, qr;
        if (!schieben(pl, hauptUnten, ql, 2) || !schieben(pr, hauptUnten, qr, 2)) return fehlschlag();
        la.push_back(pl), li.push_back(ql), ra.push_back(pr), ri.push_back(qr);
      }
    if (!setzeSeiten(F_UNTEN_L, GF_BAND_UNTERSEITE, 0, la, li) ||
        !setzeSeiten(F_UNTEN_R, GF_BAND_UNTERSEITE, 0, ra, ri))
      fehlschlag();
  }

  void blende() {
    if (g->dKonstruktionsdicke < 0.5) return;
    // A missing overhang would give the fascia no depth, so it is then 1.0 deep.
    const double t = g->dUeberstand >= 0.05 ? g->dUeberstand : 1.0;
    std::vector<V> p;
    if (!arch(-g->dKonstruktionsdicke, 0)) return;
    // The loop stops before m because the crown follows as the first point of the left half. The
    // inner arch must be stored before the next arch() call replaces it. The ring has 4m + 2
    // points when both arches have the same m, so 14 for m = 3.
    for (int32_t k = 0; k < m; ++k) p.push_back(bogenR(k, 0));
    for (int32_t k = 0; k <= m; ++k) p.push_back(bogenL(k, 0));
    if (!arch(0, 0)) return;
    for (int32_t k = m; k >= 1; --k) p.push_back(bogenL(k, 0));
    for (int32_t k = m; k >= 0; --k) p.push_back(bogenR(k, 0));
    std::vector<V> vorne;
    for (const V& q : p) vorne.push_back(q - V{0, t, 0});
    if (!setzeSeiten(F_BLENDE, GF_BLENDE, 0, vorne, p)) freigeben({F_BLENDE});
  }

  void dachloch(int32_t i) {
    if (!vaterLesen()) return;
    const double b = g->dBreite;
    V P0;
    if (!fallen({0, 0, 0}, haupt, P0, 2)) return;
    const V P1{b, 0, P0[2]};
    if (!arch(0, g->dUeberstandLinks)) return;
    // The springing must lie at least 1.0 above the opening height. For an opening height of 120,
    // a springing at 120.5 gives code 13 and one at 121 passes.
    if (bogen.tRechts[0][1] < g->dOeffnungshoehe + 1.0) {
      *err = 13;
      return;
    }
    std::vector<V> pa{P0, P1};
    for (int32_t k = 0; k <= m; ++k) {
      V q;
      if (!schieben(bogenR(k, 0), haupt, q, 1)) return;
      if (q[1] < 1.0) {
        *err = 13;
        return;
      }
      pa.push_back(q);
    }
    // Index m + 2 is the crown, so the mirrored half starts one below it and ends at the right
    // springing. For m = 3 the outline has 2 + 4 + 3 = 9 points.
    for (int32_t k = m + 1; k >= 2; --k) pa.push_back(gespiegelt(pa[size_t(k)]));
    std::vector<V> in{P0 + V{0, 0, dachEindeckung()}, P1 + V{0, 0, dachEindeckung()}};
    for (size_t k = 2; k < pa.size(); ++k) {
      V q;
      if (!schieben(pa[k], hauptOben, q, 1)) return;
      in.push_back(q);
    }
    setzeSeiten(i, GF_LOCH, pa, in);
  }
  bool setzeSeiten(int32_t i, int32_t art, const std::vector<V>& a, const std::vector<V>& b) {
    // The parameter a hides the base member of the same name, hence this->a for the angle.
    return setzeSeiten(i, art, art == GF_LOCH || art == GF_OEFFNUNG ? this->a : 0, a, b);
  }

  // The opening's outline at y0 on the plane e: the feet inside the side
  // walls, the arch's extra point at x = b - s when it springs inside them,
  // the right half arch and the mirrored rest.
  bool oeffnungsumriss(double y0, const Ebene& e, int32_t fussCode, std::vector<V>& p) {
    const double b = g->dBreite, s = g->dSeitenwanddicke;
    V P0;
    if (!fallen({s, y0, 0}, e, P0, fussCode)) return false;
    p = {P0, {b - s, y0, P0[2]}};
    const bool extra = bogen.tRechts[0][0] < b - s - 1e-6;
    std::vector<V> lauf;
    V q;
    if (extra) {
      if (!schieben({b - s, y0, bogen.tRechts[0][1]}, e, q, 1)) return false;
      lauf.push_back(q);
    }
    for (int32_t k = 0; k <= m; ++k) {
      if (!schieben(bogenR(k, y0), e, q, 1)) return false;
      lauf.push_back(q);
    }
    p.insert(p.end(), lauf.begin(), lauf.end());
    // The decrement in the condition skips the last point, the crown: five points in lauf add the
    // mirrored points 3, 2, 1 and 0.
    for (size_t k = lauf.size() - 1; k-- > 0;) p.push_back(gespiegelt(lauf[k]));
    return true;
  }

  void oeffnung() {
    // Both outlines below come from this one arch, so they get the same number of points, as
    // setzeSeiten needs.
    if (!arch(-g->dKonstruktionsdicke, g->dUeberstandLinks)) return;
    const double y0 = g->bAufgesetzt == 1 ? g->dWanddicke - 0.1 : 0;
    std::vector<V> oben, unten;
    if (!oeffnungsumriss(0, haupt, 12, oben) || !oeffnungsumriss(y0, hauptUnten, 2, unten) ||
        !setzeSeiten(F_OEFFNUNG, GF_OEFFNUNG, oben, unten))
      freigeben({F_OEFFNUNG});
  }

  void seitenwaende() {
    if (!vaterLesen()) return;
    const double b = g->dBreite, s = g->dSeitenwanddicke, d = g->dWanddicke, ues = g->dUeberstandLinks;
    // With the side overhang as clearance the arch starts at the wall's outer face. Adding the
    // wall thickness below moves the start to the inner face, for b = 300 and s = 10 from x = 300
    // to 290. The wall tops stay 0.5 under these points.
    if (!arch(0, ues)) return;
    const V AL = bogenL(m, 0) - V{0, 0, 0.5}, AR = bogenR(0, 0) - V{0, 0, 0.5};
    if (!arch(0, s + ues)) return;
    const V BL = bogenL(m, 0) - V{0, 0, 0.5}, BR = bogenR(0, 0) - V{0, 0, 0.5};
    auto wand = [&](double xa, double xi, double za, double zi, std::vector<V>& o, std::vector<V>& in) {
      V P0, P2, Q0, Q2;
      if (!fallen({xa, 0, 0}, haupt, P0, 12)) return false;
      const V P1{xa, 0, za};
      if (!schieben(P1, haupt, P2, 12) || !fallen({xi, d, 0}, hauptUnten, Q0, 12)) return false;
      const V Q1{xi, d, zi};
      if (!schieben(Q1, hauptUnten, Q2, 12)) return false;
      // Foot, rear tip, front top. Reversing the right wall below flips its direction of travel
      // but keeps the tip at index 1, where GaubenSeitenwaendeKappen expects it.
      o = {P0, P2, P1};
      in = {Q0, Q2, Q1};
      return true;
    };
    std::vector<V> o, in;
    if (!wand(0, s, AL[2], BL[2], o, in) || !setzeSeiten(F_WAND_L, GF_SEITENWAND, 90, o, in)) return;
    if (!wand(b, b - s, AR[2], BR[2], o, in)) return;
    std::reverse(o.begin(), o.end());
    std::reverse(in.begin(), in.end());
    setzeSeiten(F_WAND_R, GF_SEITENWAND, 90, o, in);
  }

  void frontwand() {
    const double b = g->dBreite, s = g->dSeitenwanddicke, d = g->dWanddicke;
    if (!arch(0, g->dUeberstandLinks)) return;
    std::vector<V> aussen{{0, 0, 0}, {b, 0, 0}};
    if (g->bAufgesetzt == 1 && (!fallen(aussen[0], haupt, aussen[0], 12) || !fallen(aussen[1], haupt, aussen[1], 12)))
      return freigeben({F_FRONT});
    for (int32_t k = 0; k <= m; ++k) aussen.push_back(bogenR(k, 0));
    for (int32_t k = 1; k <= m; ++k) aussen.push_back(bogenL(k, 0));
    std::vector<V> innen;
    // This plain shift by the wall thickness remains when no arch segment crosses the side wall's
    // inner face.
    for (const V& p : aussen) innen.push_back(p + V{0, d, 0});
    // The inner outline ends on the inner face of the side walls.
    const double xw = b - s;
    int32_t treffer = -1;
    double kx = 0, kz = 0;
    for (int32_t i = 0; i < m && treffer < 0; ++i) {
      double x, z;
      const double* p = bogen.tRechts[i];
      const double* q = bogen.tRechts[i + 1];
      if (bGeradenSchnittpunkt2D(p[0], p[1], q[0], q[1], xw, 0, xw, 1000, &x, &z, 0.001) &&
          bPunktAufStrecke2D(x, z, p[0], p[1], q[0], q[1], 0.001)) {
        treffer = i;
        kx = x;
        kz = z;
      }
    }
    if (treffer >= 0) {
      std::vector<V> r;
      for (int32_t k = 0; k <= m; ++k) {
        V p = bogenR(k, d);
        // Points beyond the inner face are gathered at the crossing rather than dropped, so both
        // outlines keep 2m + 3 points. The step of 0.001 keeps them distinct. With kx = 290 and
        // treffer = 1 the limit is 289.7: points at 300 and 294 go to 290 and 289.999, one at 270
        // stays.
        if (p[0] >= kx - (treffer + 2) * 0.1) p = {kx - k * 0.001, d, kz};
        r.push_back(p);
      }
      V A{s, d, 0}, B{xw, d, 0};
      if (g->bAufgesetzt == 1 && (!fallen(A, hauptUnten, A, 12) || !fallen(B, hauptUnten, B, 12)))
        return freigeben({F_FRONT});
      innen = {A, B};
      innen.insert(innen.end(), r.begin(), r.end());
      const double xm = r[size_t(m)][0];
      for (int32_t k = 1; k <= m; ++k) {
        const V& q = r[size_t(m - k)];
        innen.push_back({2 * xm - q[0], q[1], q[2]});
      }
    }
    if (!setzeSeiten(F_FRONT, GF_FRONTWAND, 90, innen, aussen)) freigeben({F_FRONT});
  }

  void fensterRund() {
    double rand = 0, abstand = 0;
    fensterAbstaende(rand, abstand);
    int32_t code = 0;
    RundBogen b2{};
    int32_t m2 = 0;
    double hoehe = g->dStich * 2.0 / 3.0 + g->dTraufhoeheLinks;
    // The height is taken where the lowered arch passes the window margin. Separate variables keep
    // bogen, m and *err untouched, so a failure only means the estimate above is used: a rise of
    // 90 over eaves at 120 gives 180. The result is also written to the record's dHoehe.
    if (RundgaubeBogenpunkteRechnen(g, -dachKonstruktion() - 5.0, rand + g->dUeberstandLinks, &b2, &m2, &code))
      hoehe = b2.tRechts[0][1];
    g->dHoehe = hoehe;
    fensterBauen(F_FENSTER, hoehe);
  }
};

}  // namespace

extern "C" {

// Checks the rise against half the chord, overhangs included, and picks the segment count. Code 14
// means more than a half circle, code 15 no rise.
int32_t RundgaubeBogenVorbereiten(GAUBE* g, RundBogen* b, int32_t* err) {
  const double a = 2 * g->dUeberstandLinks + g->dBreite, h = a / 2, stich = g->dStich;
  if (h + 1e-6 < stich) {
    *err = 14;
    return 0;
  }
  if (stich < 1e-6) {
    *err = 15;
    return 0;
  }
  // Just under a half circle, so the springing angle stays slightly above zero.
  const double r = stich > h - 1e-6 ? h - 0.0001 : stich;
  const double alpha = 2 * std::atan(2 * r / a);
  const double R = h / std::sin(alpha);
  b->dFuge = g->dEindeckungsdicke < 2.0 ? g->dEindeckungsdicke : 2.0;
  // A chord spanning the angle 4 * tau departs from the arc by dFuge, which sets the segment size.
  // For a chord of 400 and a rise of 100, alpha is 0.927 and R 250; a dFuge of 2 gives tau =
  // 0.0633 and 4 segments. A covering without thickness gives tau = 0 and takes 9.
  const double q = std::min(1.0, b->dFuge / (2 * R));
  const double tau = std::asin(std::sqrt(std::max(0.0, q)));
  int32_t n = tau > 0 ? int32_t(alpha / (4 * tau) + 0.5) : 9;
  b->lSegmente = std::clamp(n, 3, 9);
  return 1;
}

int32_t RundgaubeBogenpunkteRechnen(GAUBE* g, double e, double c, RundBogen* b, int32_t* anzahl, int32_t* err) {
  if (!RundgaubeBogenVorbereiten(g, b, err)) return 0;
  const int32_t N = b->lSegmente;
  *anzahl = N;
  const double a = 2 * g->dUeberstandLinks + g->dBreite, h = a / 2, stich = g->dStich;
  const double r = stich > h - 1e-6 ? h - 0.0001 : stich;
  const double alpha = 2 * std::atan(2 * r / a);
  const double beta = std::numbers::pi / 2 - alpha;
  // The centre lies below the eaves by tan(beta) times half the chord. In the example of chord 400
  // and rise 100 that is 150, and the radius of 250 puts the crown 100 above the eaves. The offset
  // e changes only the radius, so the arches stay concentric.
  const double xc = h - g->dUeberstandLinks, zc = g->dTraufhoeheLinks - std::tan(beta) * a / 2;
  double rho = h / std::cos(beta) + e, th0 = beta;
  // The clearance c moves the start inwards to where the arch stands over h - c. With radius 250,
  // half chord 200 and c = 10 that is 162.5 above the centre. A near half circle without offset
  // shrinks its radius instead.
  if (c > -1e-6) {
    if (beta <= 1e-6 && std::fabs(e) < 1e-6) {
      rho -= c;
    } else {
      const double hx = h - c;
      const double v = rho - 1e-6 <= hx ? (rho - e) * (rho - e) : rho * rho;
      th0 = std::atan2(std::sqrt(std::max(0.0, v - hx * hx)), hx);
    }
  }
  int32_t k = 0;
  b->tRechts[k][0] = xc + rho * std::cos(th0);
  b->tRechts[k][1] = zc + rho * std::sin(th0);
  ++k;
  for (int32_t i = 1; i <= N; ++i) {
    const double th = beta + i * alpha / N;
    // Arc points at or below the new start are dropped, so the count depends on e and c. Callers
    // must use the returned last index, not lSegmente.
    if (th > th0 + 1e-6) {
      b->tRechts[k][0] = xc + rho * std::cos(th);
      b->tRechts[k][1] = zc + rho * std::sin(th);
      ++k;
    }
  }
  // A start without a further point is no arch; on success the last index is at least 1.
  if (k <= 1) {
    *err = 1;
    return 0;
  }
  *anzahl = k - 1;
  for (int32_t j = 0; j < k; ++j) {
    b->tLinks[j][0] = g->dBreite - b->tRechts[k - 1 - j][0];
    b->tLinks[j][1] = b->tRechts[k - 1 - j][1];
  }
  return 1;
}

void RundgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err) {
  const double h = (2 * g->dUeberstandLinks + g->dBreite) / 2;
  if (h + 1e-6 < g->dStich) {
    *err = 14;
    return;
  }
  // Rounding differences to a half circle are removed in the record itself, so the caller's rise
  // can change here.
  if (std::fabs(g->dStich - h) < 1e-6) g->dStich = h;
  RundBogen b{};
  if (!RundgaubeBogenVorbereiten(g, &b, err)) return;
  g->bFlaechenOk = 0;
  Rund k(g, dach, w, err, kQuelle);
  // For the outline alone the hole is the single face at place 0, and it decides bFlaechenOk. The
  // full build tests the opening instead.
  if (g->bNurUmriss == 1) {
    if (!k.tabelle(1)) return;
    k.dachloch(0);
    if (k.ok()) g->bFlaechenOk = bGaubenFlaecheInVaterflaeche(g, dach, 0, w);
    return;
  }
  if (!k.tabelle(k.fenster() + 15)) return;
  k.dachbaender();
  if (k.ok() && k.mitUnterseite()) k.unterbaender();
  if (k.ok()) k.dachloch(F_LOCH);
  if (k.ok()) k.oeffnung();
  if (!k.ok()) return;
  // Otherwise bFlaechenOk keeps the 0 set above, which lets GaubenSeitenwaendeKappen trim the side
  // walls later.
  if (bGaubenFlaecheInVaterflaeche(g, dach, F_OEFFNUNG, w) == 1) g->bFlaechenOk = 1;
  if (k.mitUmkehrung()) k.umkehren(F_OEFFNUNG, F_UMGEKEHRT, GF_OEFFNUNG_UMGEKEHRT);
  if (k.ok() && g->dSeitenwanddicke > 0.5) k.seitenwaende();
  if (k.ok() && g->dWanddicke > 0.5) k.frontwand();
  if (k.ok() && g->bAussenblende == 1) k.blende();
  if (k.ok() && g->lAnzahlFenster > 0 && g->bMitFenster == 1) k.fensterRund();
}

}  // extern "C"
