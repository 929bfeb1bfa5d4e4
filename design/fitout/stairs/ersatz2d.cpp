// The stair's 2D plan symbol: outline, tread lines, the walking line with
// its foot circle and arrowhead, and the cut line of the symbol types, as
// two-point lines in metres.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "ersatz2d_intern.h"
#include "polyspiral.h"
#include "../stairmaker/kg_modell.h"

namespace fitout {
namespace ersatz {

// Draws a stair's plan symbol into a record of heap arrays. TreppeErsatz2D_Erzeugen empties the
// record, reads the symbol type from the stair's flags and calls the builder for the stair's kind.
// The builders here gather lines in centimetres in a Liste, cut them where the symbol has a cut
// line, and end with Ausgabe, which scales to metres and fills the arrays. A line's mark says
// whether it lies beyond the cut and picks one of two pens. The caller releases the arrays through
// TreppeErsatz2D_HeapFree.
constexpr double kPi = std::numbers::pi;
// The cut line leans by 20 degrees against a line square to the flight.
constexpr double kSchnittWinkel = 0.3490658503988659;
constexpr float kDrittel = 0.33f;

void Kreis(double r, Pkt c, Liste* l) {
  // The step is pi / 8, or 22.5 degrees. The last chord ends on the exact first point, so that
  // rounding leaves no gap.
  const double step = 0.39269908169872414;
  Pkt a{c.x + r, c.y};
  for (int i = 1; i <= 16; ++i) {
    const Pkt b{c.x + r * std::cos(i * step), c.y + r * std::sin(i * step)};
    l->Add(a, i == 16 ? Pkt{c.x + r, c.y} : b);
    a = b;
  }
}

void Pfeil(double w, double len, Pkt tip, double angleDeg, Liste* l) {
  const double a = angleDeg * kPi / 180, c = std::cos(a), s = std::sin(a);
  // The base corners lie len behind the tip and w / 2 to either side. A going of 28 gives w = 42
  // and len = 26, so at angle 0 with the tip at (0, 0) they are (-26, 21) and (-26, -21).
  const Pkt p1{tip.x - len * c - (w / 2) * s, tip.y + (w / 2) * c - len * s};
  const Pkt p2{tip.x - len * c + (w / 2) * s, tip.y - (w / 2) * c - len * s};
  l->Add(tip, p1);
  l->Add(p1, p2);
  l->Add(p2, tip);
}

double Laenge(const Linie& z) { return std::hypot(z.x2 - z.x1, z.y2 - z.y1); }

// Cuts the lines at the polygon: mode 1 keeps what lies outside, mode 2
// keeps all with the parts inside marked for pen B.
void SchnittKappen(int mode, Liste* l, const Pkt* poly, int n) {
  std::vector<tPolyPunkt> ecken(static_cast<size_t>(n) + 1);
  for (int k = 0; k < n; ++k) {
    ecken[static_cast<size_t>(k)].dX = poly[k].x;
    ecken[static_cast<size_t>(k)].dY = poly[k].y;
  }
  tPolyListe pl{1, n, ecken.data()};
  std::vector<Linie> out;
  for (const Linie& z : l->L()) {
    // Dropping very short lines also keeps L2 away from zero in the division further down.
    if (Laenge(z) < 0.001) continue;
    std::vector<double> ts = {0.0, 1.0};
    const double dx = z.x2 - z.x1, dy = z.y2 - z.y1, L2 = dx * dx + dy * dy;
    for (int k = 0; k < n && ts.size() < 22; ++k) {
      const Pkt& a = poly[k];
      const Pkt& b = poly[(k + 1) % n];
      double cx = 0, cy = 0;
      if (!bGeradenSchnittpunkt2D(z.x1, z.y1, z.x2, z.y2, a.x, a.y, b.x, b.y, &cx, &cy, 1e-6))
        continue;
      if (!bPunktAufStrecke2D(cx, cy, a.x, a.y, b.x, b.y, 0.001) ||
          !bPunktAufStrecke2D(cx, cy, z.x1, z.y1, z.x2, z.y2, 0.001))
        continue;
      const double t = ((cx - z.x1) * dx + (cy - z.y1) * dy) / L2;
      bool neu = true;
      // Compared as lengths, not as fractions, so a cut through a polygon corner, found on two
      // edges, is entered once.
      for (double u : ts) neu &= std::fabs(u - t) * std::sqrt(L2) >= 0.001;
      if (neu) ts.push_back(t);
    }
    std::sort(ts.begin(), ts.end());
    // Each piece lies inside or outside as a whole; a piece along the
    // polygon's edge counts as inside, so that the outline is cut with the
    // flight. Neighbours of one kind are joined again.
    std::vector<Linie> teile;
    for (size_t i = 0; i + 1 < ts.size(); ++i) {
      const double m = (ts[i] + ts[i + 1]) / 2;
      const double mp[2] = {z.x1 + m * dx, z.y1 + m * dy};
      const bool innen = bPunktInPolyListe(mp, &pl, 0.001) || bPunktAufPolyRand(mp, &pl, 0.001);
      const float mark = innen ? 1.0f : 0.0f;
      const Linie p{static_cast<float>(z.x1 + ts[i] * dx), static_cast<float>(z.y1 + ts[i] * dy),
                    static_cast<float>(z.x1 + ts[i + 1] * dx),
                    static_cast<float>(z.y1 + ts[i + 1] * dy), mark};
      // A line of 100 cut at 30 and 60 with the middle inside gives three pieces: mode 1 keeps the
      // two outer ones, mode 2 keeps all three and marks the middle one.
      if (!teile.empty() && teile.back().mark == mark) {
        teile.back().x2 = p.x2;
        teile.back().y2 = p.y2;
      } else {
        teile.push_back(p);
      }
    }
    for (const Linie& p : teile) {
      if (p.mark != 0 && mode == 1) continue;
      // Pieces beyond the list's capacity are dropped, so the capacity must allow for the pieces
      // that cutting adds.
      if (out.size() < l->Cap()) out.push_back(p);
    }
  }
  l->L() = out;
}

// The cut of the symbol types 1 to 3 between P0 and P1; for type 1 the band
// beyond it, for types 2 and 3 the rest of the flight up to P2, P3.
void Schneiden(int typ, Pkt p0, Pkt p1, Pkt p2, Pkt p3, Liste* l) {
  if (typ < 1 || typ > 3) return;
  // The corners must run round the polygon in order. The cut line is added after the cutting, as
  // it lies on the polygon's edge and would itself count as inside.
  const Pkt poly[4] = {p0, p1, p2, p3};
  SchnittKappen(typ == 1 ? 1 : 2, l, poly, 4);
  if (typ == 3) JenseitsEntfernen(l);
  l->Add(p0, p1);
  if (typ == 1) l->Add(p2, p3);
}

void JenseitsEntfernen(Liste* l) {
  auto& v = l->L();
  v.erase(std::remove_if(v.begin(), v.end(), [](const Linie& z) { return z.mark != 0; }),
          v.end());
}

Pkt Vor(Pkt p, double dx, double dy) { return {p.x + dx, p.y + dy}; }
Pkt Mitte(Pkt a, Pkt b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

void Transformieren(double angleDeg, double dx, double dy, Liste* l, TREPPE_ERSATZ2D* r) {
  // Turns about the origin, then shifts. The foot point goes along, so it has to be in the record,
  // still in centimetres, before this call.
  const double a = angleDeg * kPi / 180, c = std::cos(a), s = std::sin(a);
  auto turn = [&](float* x, float* y) {
    const double X = *x, Y = *y;
    *x = static_cast<float>(X * c - Y * s + dx);
    *y = static_cast<float>(Y * c + X * s + dy);
  };
  for (Linie& z : l->L()) {
    turn(&z.x1, &z.y1);
    turn(&z.x2, &z.y2);
  }
  turn(&r->fFussX, &r->fFussY);
}

bool Ausgabe(Liste* l, TREPPE_ERSATZ2D* r) {
  const size_t n = l->L().size();
  // The spare entry avoids an allocation of size zero for an empty list. If a request fails, the
  // arrays already obtained stay in the record for TreppeErsatz2D_HeapFree, and the line counts
  // are not yet written.
  r->pPunkteJeLinie = static_cast<int32_t*>(heap_calloc(n + 1, sizeof(int32_t)));
  r->pStifte = static_cast<int32_t*>(heap_calloc(n + 1, sizeof(int32_t)));
  r->pKoordinaten = static_cast<float*>(heap_calloc(4 * n + 4, sizeof(float)));
  if (!r->pPunkteJeLinie || !r->pStifte || !r->pKoordinaten) return false;
  for (size_t i = 0; i < n; ++i) {
    const Linie& z = l->L()[i];
    float* p = r->pKoordinaten + 4 * i;
    p[0] = z.x1 * 0.01f;
    p[1] = z.y1 * 0.01f;
    p[2] = z.x2 * 0.01f;
    p[3] = z.y2 * 0.01f;
    r->pPunkteJeLinie[i] = 2;
    r->pStifte[i] = z.mark == 0.0f ? r->lStiftA : r->lStiftB;
  }
  r->lLinien = static_cast<int32_t>(n);
  r->lPunkte = static_cast<int32_t>(2 * n);
  // Scaled in place, so a second call on the same record would scale again: a rise of 18 becomes
  // 0.18, then 0.0018.
  r->fFussX *= 0.01f;
  r->fFussY *= 0.01f;
  r->fSteigung *= 0.01f;
  r->fAuftritt *= 0.01f;
  return true;
}

void Speicherfehler(int32_t line, int32_t* error) {
  kq_message("Chyba pam\xECti!", 0, 0, "Tr_Ersatz2D", line);
  *error = 1;
}

// Half the lean across the width: W = 100 gives 0.364 * 50 = 18.2, so the two ends of a cut lie
// 36.4 apart along the flight.
double Schnitt(double W) { return std::tan(kSchnittWinkel) * W * 0.5; }

void Gerade(const TREPPE* stair, TREPPE_ERSATZ2D* r, int32_t* error) {
  // The plan is worked out on a copy: drawing the symbol changes no stair.
  TREPPE t = *stair;
  // Slot numbers depend on the kind of stair: here 248 is the number of steps, 256 the going and
  // 272 the rise, while the landing stairs read their two step counts from 264 and 272.
  const int32_t n = static_cast<int32_t>(std::trunc(TreppeSlot(&t, 248)));
  const int32_t m = n - 1;
  std::vector<AUFTRITT> sW(static_cast<size_t>(std::max(m, 0) + 2)), sA = sW, sB = sW;
  RANDKURVE walk, a, b;
  GeradeWendelPlanen(&t, &walk, &a, &b, nullptr, nullptr, sW.data(), sA.data(), sB.data(),
                     error);
  if (*error) return;
  r->lStufen = n;
  r->fSteigung = static_cast<float>(TreppeSlot(&t, 272));
  r->fAuftritt = static_cast<float>(TreppeSlot(&t, 256));
  Liste l(static_cast<size_t>(2 * n + 50));
  auto punkt = [](const RANDKURVE& k, double s) {
    Pkt p{0, 0};
    bKurvenPunkt(k, s, &p.x, &p.y);
    return p;
  };
  const Pkt r0 = punkt(a, 0), r1 = punkt(a, a.dLaenge), l0 = punkt(b, 0), l1 = punkt(b, b.dLaenge);
  const Pkt w0 = punkt(walk, 0), w1 = punkt(walk, walk.dLaenge);
  l.Add(r0, r1);
  l.Add(l0, l1);
  l.Add(w0, w1);
  r->fFussX = static_cast<float>(w0.x);
  r->fFussY = static_cast<float>(w0.y);
  Kreis(14.0, w0, &l);
  const double g = TreppeSlot(&t, 256);
  Pfeil(1.5 * g, g - 2.0, w1, 90, &l);
  // Index i on both edges belongs to the same tread, so the lines follow the planned stations and
  // not a fixed spacing. The arrays hold m + 2 = n + 1 entries, enough for i = n - 1.
  for (int32_t i = 0; i < n; ++i) l.Add(punkt(a, sA[i].dStation), punkt(b, sB[i].dStation));
  l.Add(r1, l1);
  const double W = t.dGesamtbreite, tt = Schnitt(W);
  // One end moves down and the other up by tt: a flight from 0 to 300 with W = 100 puts them at 99
  // - 18.2 = 80.8 and 99 + 18.2 = 117.2.
  const Pkt p0{r0.x, kDrittel * (r0.y + r1.y) - tt}, p1{l0.x, kDrittel * (l0.y + l1.y) + tt};
  const int typ = r->lTyp;
  if (typ == 1)
    Schneiden(typ, p0, p1, Vor(p1, 0, 15), Vor(p0, 0, 15), &l);
  else
    Schneiden(typ, p0, p1, {p1.x, r1.y}, {p0.x, l1.y}, &l);
  // The flight was planned along +y; turning by -90 degrees lays it along +x, so (0, 300) goes to
  // (300, 0) before the shift.
  Transformieren(-90, t.dEinpassmasse[0] - std::tan(TreppeSlot(&t, 352) * kGrad) * W * 0.5, 0,
                 &l, r);
  if (!Ausgabe(&l, r)) Speicherfehler(288, error);
}

// The corners of the stair's opening outline in centimetres.
bool Umriss(const TREPPE* t, std::vector<Pkt>* c) {
  OEFFNUNG o{};
  if (!HoleTreppenOeffnung(t, &o)) return false;
  for (int32_t i = 0; i < o.lAnzahl; ++i) c->push_back({o.pPunkte[i].x, o.pPunkte[i].y});
  EndeOeffnung(&o);
  return true;
}

void Umrisslinien(const std::vector<Pkt>& c, Liste* l) {
  for (size_t k = 0; k < c.size(); ++k) l->Add(c[k], c[(k + 1) % c.size()]);
}

void LPodest(const TREPPE* t, TREPPE_ERSATZ2D* r, int32_t* error) {
  const int32_t p = static_cast<int32_t>(std::trunc(TreppeSlot(t, 264)));
  const int32_t q = static_cast<int32_t>(std::trunc(TreppeSlot(t, 272)));
  const double g = TreppeSlot(t, 280);
  r->lStufen = p + q;
  r->fSteigung = static_cast<float>(TreppeSlot(t, 312));
  r->fAuftritt = static_cast<float>(g);
  std::vector<Pkt> c;
  // Without a usable outline this ends with no error set; no points are written, and
  // TreppeErsatz2D_Erzeugen then returns 0. The corner numbers used below need six entries.
  if (!Umriss(t, &c) || c.size() < 6) return;
  c[0].x += TreppeSlot(t, 360);
  c[5].x += TreppeSlot(t, 360);
  Liste l(static_cast<size_t>(std::max(2 * (p + q) + 50, 50)));
  Umrisslinien(c, &l);
  const Pkt fuss = Mitte(c[0], c[5]), knick = Mitte(c[1], c[4]), kopf = Mitte(c[2], c[3]);
  l.Add(fuss, knick);
  l.Add(knick, kopf);
  r->fFussX = static_cast<float>(fuss.x);
  r->fFussY = static_cast<float>(fuss.y);
  Kreis(14.0, fuss, &l);
  Pfeil(1.5 * g, g - 2.0, kopf, 90, &l);
  // If the inner corner c[4] lies closer to the start than slot 200, the first flight's lines are
  // spread over the real distance: 140 with p = 6 gives 28. Otherwise the going is used. Testing p
  // > 1 prevents a division by zero.
  const double s = c[4].x < c[0].x + TreppeSlot(t, 200) && p > 1
                       ? std::fabs(c[0].x - c[4].x) / (p - 1)
                       : g;
  for (int32_t k = 1; k <= p - 1; ++k)
    l.Add({c[0].x + k * s, c[0].y}, {c[0].x + k * s, c[5].y});
  // Counted back from the head, so that leftover length ends up at the landing.
  for (int32_t k = 1; k <= q - 1; ++k)
    l.Add({c[3].x, c[3].y - k * g}, {c[2].x, c[3].y - k * g});
  const double tt = Schnitt(t->dGesamtbreite), h = std::fabs(c[0].x - c[4].x) * 0.5;
  if (r->lTyp == 1) {
    const Pkt p0{c[0].x + h + tt, c[0].y}, p1{c[0].x + h - tt, c[4].y};
    Schneiden(1, p0, p1, Vor(p1, 15, 0), Vor(p0, 15, 0), &l);
  } else {
    // Types 2 and 3 are cut in the second flight, a tenth of the way along it, and the polygon
    // takes in the rest up to the head; type 1 has its band across the first flight.
    const double e = std::fabs(c[3].y - c[4].y) * 0.1;
    Schneiden(r->lTyp, {c[4].x, c[4].y + e}, {c[1].x, c[4].y + e + 2 * tt}, c[2], c[3], &l);
  }
  if (!Ausgabe(&l, r)) Speicherfehler(476, error);
}

void UPodest(const TREPPE* t, TREPPE_ERSATZ2D* r, int32_t* error) {
  const int32_t p = static_cast<int32_t>(std::trunc(TreppeSlot(t, 264)));
  const int32_t q = static_cast<int32_t>(std::trunc(TreppeSlot(t, 272)));
  const double g = TreppeSlot(t, 280);
  r->lStufen = p + q;
  r->fSteigung = static_cast<float>(TreppeSlot(t, 328));
  r->fAuftritt = static_cast<float>(g);
  std::vector<Pkt> c;
  if (!Umriss(t, &c) || c.size() < 4) return;
  const double W = t->dGesamtbreite;
  // The first four corners come from the opening, the inner four are derived from the width W.
  // u[5] is the inner corner where the second flight leaves the landing, u[4] its inner end at the
  // head.
  const std::vector<Pkt> u = {c[0], c[1], c[2], c[3],
                              {c[3].x, c[3].y - W}, {c[1].x - W, c[3].y - W},
                              {c[1].x - W, c[0].y + W}, {c[0].x, c[0].y + W}};
  Liste l(static_cast<size_t>(std::max(2 * (p + q) + 80, 80)));
  Umrisslinien(u, &l);
  const Pkt f{c[0].x, c[0].y + W / 2}, k1{c[1].x - W / 2, (c[1].y + c[0].y + W) / 2},
      k2{(c[2].x + c[1].x - W) / 2, (c[2].y + c[3].y - W) / 2}, kopf{c[3].x, c[3].y - W / 2};
  l.Add(f, k1);
  l.Add(k1, k2);
  l.Add(k2, kopf);
  r->fFussX = static_cast<float>(f.x);
  r->fFussY = static_cast<float>(f.y);
  Kreis(14.0, f, &l);
  Pfeil(1.5 * g, g - 2.0, kopf, 180, &l);
  const Pkt& d5 = u[5];
  const double s = d5.x < c[0].x + TreppeSlot(t, 200) && p > 1
                       ? std::fabs(c[0].x - d5.x) / (p - 1)
                       : g;
  for (int32_t k = 1; k <= p - 1; ++k)
    l.Add({c[0].x + k * s, c[0].y}, {c[0].x + k * s, c[0].y + W});
  for (int32_t k = 1; k <= q - 1; ++k)
    l.Add({c[3].x + k * s, c[3].y - W}, {c[3].x + k * s, c[3].y});
  const double tt = Schnitt(W), h = std::fabs(d5.x - c[0].x) * 0.5;
  if (r->lTyp == 1) {
    const Pkt p0{c[0].x + h + tt, c[0].y}, p1{c[0].x + h - tt, c[0].y + W};
    Schneiden(1, p0, p1, Vor(p1, 15, 0), Vor(p0, 15, 0), &l);
  } else {
    // The second flight runs back towards -x, so its first tenth is taken off: d5.x = 280 and
    // c[3].x = 0 give v = 252.
    const double v = d5.x - std::fabs(c[3].x - d5.x) * 0.1;
    Schneiden(r->lTyp, {v, c[3].y - W}, {v - 2 * tt, c[2].y}, c[3], u[4], &l);
  }
  if (!Ausgabe(&l, r)) Speicherfehler(680, error);
}

void Rampe(const TREPPE* t, TREPPE_ERSATZ2D* r, int32_t* error) {
  r->lStufen = 1;
  r->fSteigung = static_cast<float>(TreppeSlot(t, 304));
  r->fAuftritt = static_cast<float>(TreppeSlot(t, 224));
  std::vector<Pkt> c;
  if (!Umriss(t, &c) || c.size() < 4) return;
  Liste l(30);
  Umrisslinien(c, &l);
  // A ramp gets no tread lines and no foot circle: two lines from the corners at the foot to the
  // middle of the opposite edge show the way up. The foot point is still recorded.
  const Pkt spitze = Mitte(c[1], c[2]), fuss = Mitte(c[3], c[0]);
  l.Add(c[0], spitze);
  l.Add(spitze, c[3]);
  r->fFussX = static_cast<float>(fuss.x);
  r->fFussY = static_cast<float>(fuss.y);
  const double tt = Schnitt(t->dLaufbreite);
  const Pkt p0{(c[1].x + c[0].x) / 2 - tt, c[0].y}, p1{(c[3].x + c[2].x) / 2 + tt, c[3].y};
  if (r->lTyp == 1)
    Schneiden(1, p0, p1, Vor(p1, 15, 0), Vor(p0, 15, 0), &l);
  else
    Schneiden(r->lTyp, p0, p1, c[2], c[1], &l);
  if (!Ausgabe(&l, r)) Speicherfehler(1887, error);
}


// The catalogue stair, drawn from its model: the plan edges and the walking
// line with foot circle and arrowhead in the model's frame (less its
// origin), then placed at the record's start line. It draws no cut line in
// any symbol type.
void Katalog(const TREPPE* t, TREPPE_ERSATZ2D* r, int32_t* error) {
  // The model's load rewrites two bytes of its record: a copy takes them.
  TREPPE copy = *t;
  KgModell* m = KenngottModellAktuell(&copy);
  if (!m) return;
  r->lStufen = m->N;
  r->fSteigung = static_cast<float>(m->steigung);
  r->fAuftritt = static_cast<float>(m->auftritt);
  double ox = 0, oy = 0, sx = 0, sy = 0, winkel = 0;
  KgModellUrsprung(&copy, &ox, &oy);
  KgStartpunktUndWinkel(&copy, &sx, &sy, &winkel);
  Liste l(m->kanten.size() + 50);
  for (const Strecke2D& k : m->kanten)
    l.Add({k.start[0] - ox, k.start[1] - oy}, {k.end[0] - ox, k.end[1] - oy});
  // Without a walking line the plan edges are drawn alone, and the foot stays at (0, 0) until the
  // placing below.
  if (TreppenKurve* walk = m->lauflinienKurve) {
    std::vector<double> x, y;
    PolyRasterpunkte(*walk, &x, &y);
    for (size_t i = 1; i < x.size(); ++i)
      l.Add({x[i - 1] - ox, y[i - 1] - oy}, {x[i] - ox, y[i] - oy});
    double fx = 0, fy = 0, tx = 0, ty = 0, dir = 0;
    walk->lPunktBeiStation(0, &fx, &fy);
    walk->lPunktBeiStation(walk->length, &tx, &ty);
    walk->lRichtungBeiStation(walk->length, &dir);
    r->fFussX = static_cast<float>(fx - ox);
    r->fFussY = static_cast<float>(fy - oy);
    Kreis(14.0, {fx - ox, fy - oy}, &l);
    const double g = m->auftritt;
    Pfeil(1.5 * g, g - 2.0, {tx - ox, ty - oy}, dir * 180 / kPi, &l);
  }
  Transformieren(winkel - 90, sx, sy, &l, r);
  if (!Ausgabe(&l, r)) Speicherfehler(2301, error);
}

}  // namespace ersatz

// The shared pieces of the symbol for the builders in other units.
using namespace ersatz;

namespace {
// Builders elsewhere hold their lines as Ersatz2DLinie vectors. This and Zurueck convert to the
// internal list and back, marks included, so that circle, arrow and output are written once.
Liste Uebernehmen(std::vector<Ersatz2DLinie>* v, size_t cap) {
  Liste l(cap);
  for (const Ersatz2DLinie& z : *v) l.L().push_back({z.x1, z.y1, z.x2, z.y2, z.mark});
  return l;
}
void Zurueck(Liste& l, std::vector<Ersatz2DLinie>* v) {
  v->clear();
  for (const Linie& z : l.L()) v->push_back({z.x1, z.y1, z.x2, z.y2, z.mark});
}
}  // namespace

void Ersatz2DFusskreis(double x, double y, std::vector<Ersatz2DLinie>* v, size_t cap) {
  Liste l = Uebernehmen(v, cap);
  Kreis(14.0, {x, y}, &l);
  Zurueck(l, v);
}

void Ersatz2DPfeil(double going, double x, double y, double angleDeg,
                   std::vector<Ersatz2DLinie>* v, size_t cap) {
  Liste l = Uebernehmen(v, cap);
  Pfeil(1.5 * going, going - 2.0, {x, y}, angleDeg, &l);
  Zurueck(l, v);
}

// Works on a copy of the lines but scales the record's own values, so it is to be called once, as
// the last step of a symbol.
bool Ersatz2DAusgabe(std::vector<Ersatz2DLinie>* v, TREPPE_ERSATZ2D* r) {
  Liste l = Uebernehmen(v, v->size());
  return Ausgabe(&l, r);
}

}  // namespace fitout

using namespace fitout;
using namespace fitout::ersatz;

extern "C" {

FO_EXPORT int32_t TreppeErsatz2D_SetTyp(int32_t typ, TREPPE* t) {
  if (!t) return 0;
  // Bits 4, 8, 16 and 32 stand for types 0 to 3. The old ones are cleared first, and a number
  // outside 1 to 3 becomes type 0: 2 sets 16, 7 sets 4.
  static const uint32_t kBit[4] = {4, 8, 16, 32};
  t->ulFlags = (t->ulFlags & ~TREPPE_ERSATZ2D_BITS) | kBit[typ >= 1 && typ <= 3 ? typ : 0];
  return 1;
}

FO_EXPORT int32_t TreppeErsatz2D_GetTyp(const TREPPE* t) {
  if (!t) return 0;
  const uint32_t f = t->ulFlags;
  if (f & 4) return 0;
  if (f & 8) return 1;
  if (f & 16) return 2;
  if (f & 32) return 3;
  return 0;
}

FO_EXPORT int32_t TreppeErsatz2D_HeapFree(TREPPE_ERSATZ2D* r) {
  if (!r) return 1;
  // Cleared after freeing: a second call frees nothing twice.
  heap_free(r->pKoordinaten);
  heap_free(r->pPunkteJeLinie);
  heap_free(r->pStifte);
  r->pKoordinaten = nullptr;
  r->pPunkteJeLinie = nullptr;
  r->pStifte = nullptr;
  return 1;
}

// The record must come in zeroed or from an earlier call, because the three pointers it holds are
// freed before it is filled. Its pens are not reset here, so lStiftA and lStiftB are to be set
// beforehand.
FO_EXPORT int32_t TreppeErsatz2D_Erzeugen(const TREPPE* t, TREPPE_ERSATZ2D* r) {
  if (!t || !r) return 0;
  // What the record held before is freed, not lost.
  TreppeErsatz2D_HeapFree(r);
  r->lLinien = r->lPunkte = 0;
  r->fFussX = r->fFussY = 0;
  r->lStufen = 0;
  r->fSteigung = r->fAuftritt = 0;
  r->lTyp = TreppeErsatz2D_GetTyp(t);
  int32_t error = 0;
  switch (t->lTreppenart) {
    case 1: Gerade(t, r, &error); break;
    case 2: LPodest(t, r, &error); break;
    case 3: UPodest(t, r, &error); break;
    case 8: Rampe(t, r, &error); break;
    case 4: LWendel(t, r, &error); break;
    case 5: UWendel(t, r, &error); break;
    case 6: Spindel(t, r, &error); break;
    case 7: Bogen(t, r, &error); break;
    case 9: Ersatz2DPoly(t, r, &error); break;
    case 10: Katalog(t, r, &error); break;
    default: return 0;
  }
  // A builder may return early with no error and no lines, so the point count decides as well.
  return error == 0 && r->lPunkte > 0 ? 1 : 0;
}

}  // extern "C"
