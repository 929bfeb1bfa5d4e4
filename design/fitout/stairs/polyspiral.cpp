// The polygonal spiral stair object: from the entered plan polyline to the
// curves, lengths and tread stations of the flight.
#include "polyspiral.h"

#include <cmath>
#include <numbers>

#include "libs/designcore/include/designcore.h"

namespace fitout {
namespace {

constexpr double kEps = 1e-6;
constexpr double kGradPoly = std::numbers::pi / 180;
enum { kHoehe = 0, kStation = 1, kGang = 2 };

void PunktVerschieben(double* ax, double* ay, double bx, double by, double s) {
  const double L = std::hypot(bx - ax[0], by - ay[0]);
  if (L < kEps) return;
  ax[0] += s * (bx - ax[0]) / L;
  ay[0] += s * (by - ay[0]) / L;
}

// The end correction of one end: the end point moves along its segment.
void Endkorrektur(double angleDeg, double d, double* px, double* py, double qx, double qy) {
  if (std::fabs(angleDeg) <= kEps || std::fabs(d) <= kEps || std::fabs(angleDeg - 90) <= kEps)
    return;
  const double s = -std::tan(angleDeg * kGradPoly) * d;
  if (s > std::hypot(qx - *px, qy - *py)) throw static_cast<int>(kPolyEndkorrektur);
  PunktVerschieben(px, py, qx, qy, s);
}

// Loops of an offset line cut off; keep[i] tells which points survived.
bool SchleifenEntfernen(std::vector<double>* x, std::vector<double>* y,
                        std::vector<int32_t>* keep) {
  const int32_t n = static_cast<int32_t>(x->size());
  keep->assign(static_cast<size_t>(n), 1);
  if (n < 4) return true;
  int32_t error = 0;
  PolygonzugSchleifenEntfernen(x->data(), y->data(), keep->data(), n, 1e-6, &error);
  (*keep)[0] = 1;
  return error == 0;
}

std::vector<Strecke2D> Strecken(const std::vector<double>& x, const std::vector<double>& y,
                                const std::vector<int32_t>& keep) {
  std::vector<Strecke2D> s;
  int32_t last = -1;
  for (size_t i = 0; i < x.size(); ++i) {
    if (!keep[i]) continue;
    if (last >= 0)
      s.emplace_back(x[static_cast<size_t>(last)], y[static_cast<size_t>(last)], x[i], y[i]);
    last = static_cast<int32_t>(i);
  }
  if (s.empty() || TreppenKurve::bStreckenFehlerhaft(static_cast<int>(s.size()), s.data()))
    throw static_cast<int>(kPolyStrecken);
  return s;
}

}  // namespace

void PolyRasterpunkte(TreppenKurve& k, std::vector<double>* x, std::vector<double>* y) {
  x->clear();
  y->clear();
  k.cursor = 0;
  double px = 0, py = 0;
  auto add = [&]() {
    if (!x->empty() && std::hypot(px - x->back(), py - y->back()) < 0.001) return;
    x->push_back(px);
    y->push_back(py);
  };
  for (int guard = 0; guard < 100000; ++guard) {
    const int more = k.bNaechsterRasterpunkt(&px, &py);
    add();
    if (!more) break;
  }
  k.cursor = 0;
}

namespace {

// The full rounding arc of a corner at P, reached in direction dir (radians)
// and turned by `turn` (radians, positive to the left), with radius r; t is
// its tangent length.
KurvenBogen Eckkreis(const double* P, double dir, double turn, double r, double* t) {
  *t = r * std::tan(std::fabs(turn) / 2);
  const double ux = std::cos(dir), uy = std::sin(dir);
  const double from[2] = {P[0] - *t * ux, P[1] - *t * uy}, back[2] = {from[0] - ux, from[1] - uy};
  KurvenBogen c;
  c.bAusPunktenSetzen(from, back);
  c.BogenSetzen(r, std::numbers::pi + turn);  // the corner angle of a turn: pi + turn
  c.StationSetzen(0);
  return c;
}

double Richtungswinkel(const Strecke2D& s) {
  double dx = 0, dy = 0;
  s.Richtung(&dx, &dy);
  return std::atan2(dy, dx);
}

// Whether an end angle (degrees) turns the curve's end: not 0, and not the
// right angle the end correction leaves alone as well.
bool Endbogen(double deg) { return std::fabs(deg) > kEps && std::fabs(std::fabs(deg) - 90) > kEps; }

// A curve at distance d from E (positive to the left), its corners rounded
// with at most radius rl where it turns left and rr where it turns right
// (0: sharp), into an empty curve. With rEnde above 0 the curve also meets
// the flight's slanted start and end lines square: it begins with the second
// half of the rounding arc of a corner at its first point and ends with the
// first half of one at its last point, each of radius rEnde and turning by
// the start or end angle (none at an angle of 0).
//
// The walking line's start arc is read as the mirror of its end arc. The
// rule names it an arc "turning left by the start angle"; with the end
// correction's sign (a positive start angle turns the start line counter-
// clockwise, a positive end angle the end line clockwise) that arc would run
// along the start line instead of across it, so both arcs here turn the way
// that leaves the curve square to its end line: clockwise for a positive
// angle.
void GerundeteLinie(TreppenKurve& E, double d, double rl, double rr, double a1, double a2,
                    TreppenKurve* out, double rEnde = 0) {
  if (out->SegmentAnzahl() > 0) return;
  std::vector<double> rx, ry, ox, oy;
  PolyRasterpunkte(E, &rx, &ry);
  if (rx.size() < 2) throw static_cast<int>(kPolyStufen);
  PolyVersatzlinie(rx, ry, d, a1, a2, &ox, &oy);
  std::vector<int32_t> keep;
  if (!SchleifenEntfernen(&ox, &oy, &keep)) throw static_cast<int>(kPolyStrecken);
  std::vector<Strecke2D> s = Strecken(ox, oy, keep);
  const size_t k = s.size();
  std::vector<double> radius(k, 0.0);
  for (size_t j = 0; j + 1 < k; ++j) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    s[j].Richtung(&ax, &ay);
    s[j + 1].Richtung(&bx, &by);
    const double r = ax * by - ay * bx > 0 ? rl : rr;
    double rj = r > 0 ? TreppenKurve::dEckradiusBegrenzt(r, s[j], s[j + 1]) : 0.0;
    Strecke2D a = s[j], b = s[j + 1];
    if (rj > kEps && TreppenKurve::bEckVerbindenFest(rj, &a, &b) && a.valid && b.valid) {
      s[j] = a;
      s[j + 1] = b;
    } else {
      rj = 0;
      a = s[j];
      b = s[j + 1];
      if (TreppenKurve::bEckVerbindenFest(0, &a, &b)) {
        s[j] = a;
        s[j + 1] = b;
      }
    }
    radius[j] = rj;
  }
  // The end arcs, on the corrected first and last segments: each cuts its
  // tangent length off the segment it leaves or joins.
  const bool anfang = rEnde > kEps && Endbogen(a1), ende = rEnde > kEps && Endbogen(a2);
  KurvenBogen bogen1, bogen2;
  if (anfang) {
    const double u = Richtungswinkel(s[0]), turn = -2 * a1 * kGradPoly;
    double t = 0;
    bogen1 = Eckkreis(s[0].start, u - turn, turn, rEnde, &t);
    if (s[0].Laenge() < t + kEps) throw static_cast<int>(kPolyBogen);
    s[0].start[0] += t * std::cos(u);
    s[0].start[1] += t * std::sin(u);
  }
  if (ende) {
    Strecke2D& last = s[k - 1];
    const double u = Richtungswinkel(last), turn = -2 * a2 * kGradPoly;
    double t = 0;
    bogen2 = Eckkreis(last.end, u, turn, rEnde, &t);
    if (last.Laenge() < t + kEps) throw static_cast<int>(kPolyBogen);
    last.end[0] -= t * std::cos(u);
    last.end[1] -= t * std::sin(u);
  }
  int32_t count = static_cast<int32_t>(k) + (anfang ? 1 : 0) + (ende ? 1 : 0);
  for (size_t j = 0; j + 1 < k; ++j) count += radius[j] > kEps ? 1 : 0;
  if (!out->SegmenteAnlegen(count)) throw static_cast<int>(kPolyStufen);
  out->versatz = d;
  int idx = 0;
  if (anfang) {
    if (!out->BogenAnfangSetzen(rEnde, bogen1)) throw static_cast<int>(kPolyBogen);
    ++idx;
  }
  if (!out->GeradeSetzen(idx++, s[0])) throw static_cast<int>(kPolyStrecken);
  for (size_t j = 0; j + 1 < k; ++j) {
    if (radius[j] > kEps && !out->bEckBogenSetzenFest(idx++, radius[j], s[j], s[j + 1]))
      throw static_cast<int>(kPolyBogen);
    if (!out->GeradeSetzen(idx++, s[j + 1])) throw static_cast<int>(kPolyStrecken);
  }
  if (ende && !out->BogenIndexSetzen(idx++, rEnde, bogen2)) throw static_cast<int>(kPolyBogen);
}

// Gives curve c `treads` tread records with the going and the rise, keeping
// the stations and element numbers it holds; the end record sits at the
// curve's end and every going reaches to the next station.
void StufenNachtragen(TreppenKurve* c, int32_t treads, double going, double rise) {
  std::vector<double> st(static_cast<size_t>(treads) + 1, 0.0);
  std::vector<int32_t> nr(static_cast<size_t>(treads) + 1, -1);
  for (int32_t i = 0; i <= treads; ++i) {
    const KurvenStufe* k = c->lStufenAnzahl() >= i ? c->pStufe(i) : nullptr;
    st[static_cast<size_t>(i)] = k ? std::fmin(k->werte[kStation], c->length) : c->length;
    nr[static_cast<size_t>(i)] = k ? k->index2 : -1;
  }
  st[static_cast<size_t>(treads)] = c->length;
  if (!c->StufenAnlegen(treads) || !c->StufenGleichmaessig(going, rise))
    throw static_cast<int>(kPolyStufen);
  for (int32_t i = 0; i <= treads; ++i) {
    KurvenStufe* k = c->pStufe(i);
    const size_t u = static_cast<size_t>(i);
    k->werte[kStation] = st[u];
    k->werte[kGang] = i < treads ? st[u + 1] - st[u] : 0;
    k->index2 = nr[u];
  }
}

// True when no station of the curve steps back behind the one before.
bool StationenSteigend(const TreppenKurve& c) {
  for (int32_t i = 1; i <= c.lStufenAnzahl(); ++i)
    if (c.pStufe(i)->werte[kStation] < c.pStufe(i - 1)->werte[kStation] - 1e-9) return false;
  return true;
}

// The stations spread evenly along the curve: what a curve falls back to
// when the winders could not be placed on it.
void StationenGleichmaessig(TreppenKurve* c) {
  const int32_t n = c->lStufenAnzahl();
  for (int32_t i = 0; i <= n; ++i) {
    KurvenStufe* k = c->pStufe(i);
    k->werte[kStation] = c->length * i / n;
    k->werte[kGang] = i < n ? c->length / n : 0;
  }
}

}  // namespace

void PolyVersatzlinie(const std::vector<double>& x, const std::vector<double>& y, double d,
                      double startDeg, double endDeg, std::vector<double>* ox,
                      std::vector<double>* oy) {
  const size_t n = x.size();
  ox->assign(n, 0.0);
  oy->assign(n, 0.0);
  if (n < 2) return;
  std::vector<Strecke2D> m(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) {
    Strecke2D& s = m[i];
    if (!bStreckeParallelVersetzen2D(x[i], y[i], x[i + 1], y[i + 1], -d, 0.0, &s.start[0],
                                     &s.start[1], &s.end[0], &s.end[1]))
      throw static_cast<int>(kPolyStrecken);
  }
  (*ox)[0] = m[0].start[0];
  (*oy)[0] = m[0].start[1];
  for (size_t i = 1; i + 1 < n; ++i) {
    double cx = 0, cy = 0;
    const Strecke2D &a = m[i - 1], &b = m[i];
    if (bGeradenSchnittpunkt2D(a.start[0], a.start[1], a.end[0], a.end[1], b.start[0], b.start[1],
                               b.end[0], b.end[1], &cx, &cy, 1e-9)) {
      (*ox)[i] = cx;
      (*oy)[i] = cy;
    } else {
      (*ox)[i] = a.end[0];
      (*oy)[i] = a.end[1];
    }
  }
  (*ox)[n - 1] = m[n - 2].end[0];
  (*oy)[n - 1] = m[n - 2].end[1];
  Endkorrektur(startDeg, d, &(*ox)[0], &(*oy)[0], (*ox)[1], (*oy)[1]);
  Endkorrektur(endDeg, d, &(*ox)[n - 1], &(*oy)[n - 1], (*ox)[n - 2], (*oy)[n - 2]);
}

// ---- GelaenderPaar ---------------------------------------------------------------------

GelaenderPaar::~GelaenderPaar() = default;

void GelaenderPaar::LinkesGelaenderAnlegen(const TREPPE_GELAENDER& block) {
  if (!links) links = GelaenderAnlegen(block);
}
void GelaenderPaar::RechtesGelaenderAnlegen(const TREPPE_GELAENDER& block) {
  if (!rechts) rechts = GelaenderAnlegen(block);
}
int GelaenderPaar::HolzModusSetzen() {
  if (!links || !rechts) return 0;
  links->SetzeHolzModus();
  rechts->SetzeHolzModus();
  return 1;
}
int GelaenderPaar::MassivModusSetzen() {
  if (!links || !rechts) return 0;
  links->SetzeMassivModus();
  rechts->SetzeMassivModus();
  return 1;
}
int GelaenderPaar::KnickToleranzSetzen(double left, double right) {
  if (!links || !rechts) return 0;
  links->SetzeKnickToleranz(left);
  rechts->SetzeKnickToleranz(right);
  return 1;
}
int GelaenderPaar::SockelHoeheSetzen(double t) {
  if (!links || !rechts) return 0;
  const double pitch = std::hypot(steigung, auftritt);
  if (std::fabs(auftritt) < kEps || pitch < kEps) return 0;
  const double h = t * pitch / auftritt + vorderkante * steigung / auftritt;
  links->SetzeSockelHoehe(h);
  rechts->SetzeSockelHoehe(h);
  return 1;
}

// ---- TreppePoly ------------------------------------------------------------------------

TreppePoly::~TreppePoly() = default;

int TreppePoly::PolygonSetzen(int m, const double* x, const double* y) {
  x_.clear();
  y_.clear();
  m_ = 0;
  if (m < 1 || !x || !y) return 0;
  x_.push_back(x[0]);
  y_.push_back(y[0]);
  for (int i = 1; i < m; ++i) {
    if (std::hypot(x[i] - x_.back(), y[i] - y_.back()) > 0.001) {
      x_.push_back(x[i]);
      y_.push_back(y[i]);
    }
  }
  if (x_.size() < 2) {
    x_.clear();
    y_.clear();
    return 0;
  }
  m_ = static_cast<int32_t>(x_.size());
  return 1;
}

void TreppePoly::Kante(double d, TreppenKurve* out) const {
  if (out->SegmentAnzahl() > 0) return;
  std::vector<double> ox, oy;
  PolyVersatzlinie(x_, y_, d, winkelAnfang, winkelEnde, &ox, &oy);
  std::vector<int32_t> keep;
  if (!SchleifenEntfernen(&ox, &oy, &keep)) throw static_cast<int>(kPolyStrecken);
  // The offset must keep every segment's direction.
  for (size_t i = 1; i < ox.size(); ++i) {
    if (!keep[i - 1] || !keep[i]) continue;
    const double ax = ox[i] - ox[i - 1], ay = oy[i] - oy[i - 1];
    const double bx = x_[i] - x_[i - 1], by = y_[i] - y_[i - 1];
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la <= kEps || lb <= kEps || std::fabs(ax / la - bx / lb) > kEps ||
        std::fabs(ay / la - by / lb) > kEps)
      throw static_cast<int>(kPolyRichtung);
  }
  const std::vector<Strecke2D> s = Strecken(ox, oy, keep);
  if (!out->SegmenteAnlegen(static_cast<int>(s.size()))) throw static_cast<int>(kPolyStufen);
  out->versatz = d;
  for (size_t i = 0; i < s.size(); ++i)
    if (!out->GeradeSetzen(static_cast<int>(i), s[i])) throw static_cast<int>(kPolyStrecken);
}

int TreppePoly::KurvenBilden(bool mitLauflinie, bool voll) {
  if (m_ < 2) return 0;
  const double W = breite;
  const double d = planLage == 1 ? W / 2 : planLage == 2 ? W : 0.0;
  const double v = W > 79.0 ? 10.0 : W * 0.125;
  Kante(d, &kante1_);
  Kante(d - W, &kante2_);
  if (voll) {
    if (!links || !rechts) return 0;
    const double r = eckModus == 0 ? eckradius : 0.0;
    GerundeteLinie(kante1_, -halbeWange, r, r, winkelAnfang, winkelEnde, &wange1_);
    GerundeteLinie(kante2_, halbeWange, r, r, winkelAnfang, winkelEnde, &wange2_);
  }
  const bool innen2 = kante2_.SegmentAnzahl() < kante1_.SegmentAnzahl();
  TreppenKurve& E = innen2 ? kante2_ : kante1_;
  const double sgn = innen2 ? 1.0 : -1.0;
  // Every curve at a distance u right of the left edge turns round the
  // flight's inner corner: with radius u where the flight turns left, W - u
  // where it turns right.
  auto kurve = [&](double x, TreppenKurve* out) {
    const double u = innen2 ? W - x : x;
    GerundeteLinie(E, sgn * x, u, W - u, winkelAnfang, winkelEnde, out, x);
  };
  if (mitLauflinie) kurve(W / 2, &lauf_);
  if (voll) {
    kurve(v, innen2 ? &grenze2_ : &grenze1_);
    kurve(W - v, innen2 ? &grenze1_ : &grenze2_);
  }
  if (mitLauflinie && lauf_.SegmentAnzahl() < 1) return 0;
  return 1;
}

void TreppePoly::LaufLaengeBestimmen() {
  if (lauf_.SegmentAnzahl() < 1) throw static_cast<int>(kPolyKeineLauflinie);
  laufLaenge = lauf_.length;
}

void TreppePoly::SteigungBestimmen() {
  LaufLaengeBestimmen();
  if (steigungen < 1) throw static_cast<int>(kPolyKeineSteigungen);
  auftritt = steigungen > 1 ? laufLaenge / (steigungen - 1) : laufLaenge;
  steigung = hoehe / steigungen;
}

std::vector<PolyBiegung> TreppePoly::Biegungen(const TreppenKurve& walk, double going, double cap) {
  std::vector<PolyBiegung> out;
  const int n = walk.SegmentAnzahl();
  const double t = std::fmin(1.25 * going, cap);
  for (int i = 0; i < n; ++i) {
    if (!walk.bIstBogen(i)) continue;
    PolyBiegung b;
    walk.bSegmentAnfang(i, &b.s1);
    int j = i;
    for (;;) {
      if (j + 2 < n && walk.bIstGerade(j + 1) && walk.bIstBogen(j + 2) &&
          !walk.bGegenbogen(j, j + 2) && walk.dSegmentLaenge(j + 1) < t) {
        j += 2;
      } else if (j + 1 < n && walk.bIstBogen(j + 1) && !walk.bGegenbogen(j, j + 1)) {
        j += 1;
      } else {
        break;
      }
    }
    double s = 0;
    walk.bSegmentAnfang(j, &s);
    b.s2 = s + walk.dSegmentLaenge(j);
    out.push_back(b);
    i = j;
  }
  return out;
}

int TreppePoly::StufenVerteilen() {
  verz_.reset();
  if (!Lauflinie() || !Grenze1() || !Grenze2()) throw static_cast<int>(kPolyStufen);
  const int32_t n = steigungen;
  if (n < 2) throw static_cast<int>(kPolyStufen);
  verz_ = std::make_unique<VerzEleListe>(&lauf_, &grenze1_, &grenze2_);
  VerzEleListe& v = *verz_;
  v.auftritt = auftritt;
  v.stufenAnzahl = n;
  if (!v.ElementeAnlegen(m_ + 1)) throw static_cast<int>(kPolyStufen);
  for (TreppenKurve* c : {&lauf_, &grenze1_, &grenze2_})
    if (!c->StufenAnlegen(n - 1) || !c->StufenGleichmaessig(auftritt, steigung))
      throw static_cast<int>(kPolyStufen);

  // One winder element per bend of the walking line.
  biegungen_ = Biegungen(lauf_, auftritt, kurzeGerade);
  std::vector<PolyBiegung> gesetzt;
  for (const PolyBiegung& b : biegungen_) {
    const int32_t z = static_cast<int32_t>(gesetzt.size());
    if (z < v.Anzahl() && v.BereichSetzen(z, b.s1, b.s2)) gesetzt.push_back(b);
  }
  const int32_t z = static_cast<int32_t>(gesetzt.size());
  v.ElementeKuerzen(z);
  // Each element may move the treads up to halfway to the next bend.
  double lo = 0;
  for (int32_t k = 0; k < z; ++k) {
    const double hi = k + 1 < z ? (gesetzt[static_cast<size_t>(k)].s2 +
                                   gesetzt[static_cast<size_t>(k) + 1].s1) / 2
                                : lauf_.length - auftritt / 2;
    v.ElementHolen(k)->SetzeGrenzen(lo, hi);
    lo = hi;
  }
  v.Vorbereiten(3, 0.0);

  constexpr double kMindest = 8.0;
  bool fertig = z == 0;
  bool gueltig = z == 0;
  // Widen the turned stretch of every element whose treads stay too narrow.
  for (int32_t runde = 0; runde < 10 && !fertig; ++runde) {
    if (!v.StationenSetzen()) throw static_cast<int>(kPolyStufen);
    bool ok = true;
    for (int32_t e = 0; e < z && ok; ++e) ok = v.ElementVerziehen(e) != 0;
    if (!ok || !v.DritteKurveStationen()) {
      v.AlleKErhoehen();
      continue;
    }
    gueltig = true;
    for (int32_t e = 0; e < z; ++e)
      if (v.AuftrittAktualisieren(e) < kMindest && (runde == 0 || v.Aenderung(e) >= 0.1))
        v.KErhoehen(e);
    fertig = v.KleinsterAuftritt() >= kMindest;
  }
  // Not reached: ask for less, 8 / 2 and then 8 / 3.
  for (int32_t r = 1; r <= 3 && !fertig; ++r) {
    const double w = kMindest / r;
    for (int32_t e = 0; e < z; ++e)
      if (v.AuftrittAktualisieren(e) < w) v.WminSetzen(e, w);
    if (!v.StationenSetzen()) throw static_cast<int>(kPolyStufen);
    bool ok = true;
    for (int32_t e = 0; e < z; ++e) ok = v.ElementVerziehen(e) != 0 && ok;
    ok = v.DritteKurveStationen() && ok;
    gueltig = ok;
    for (int32_t e = 0; e < z; ++e) v.AuftrittAktualisieren(e);
    fertig = v.KleinsterAuftritt() >= w - 1e-6;
  }

  // The walking line and the limit curves keep one record per tread with
  // its height; a limit curve whose winders failed gets even stations.
  for (TreppenKurve* c : {&lauf_, &grenze1_, &grenze2_}) {
    StufenNachtragen(c, n - 1, auftritt, steigung);
    if (c != &lauf_ && (!gueltig || !StationenSteigend(*c))) StationenGleichmaessig(c);
  }
  return 1;
}

void TreppePoly::Uebertragen(TreppenKurve* a, TreppenKurve* b) {
  if (!verz_ || lauf_.lStufenAnzahl() < 1) throw static_cast<int>(kPolyStufen);
  const int32_t treads = lauf_.lStufenAnzahl();
  for (TreppenKurve* c : {a, b})
    if (!c->StufenAnlegen(treads) || !c->StufenGleichmaessig(auftritt, steigung))
      throw static_cast<int>(kPolyStufen);
  if (!verz_->StationenUebertragen(a, b)) throw static_cast<int>(kPolyStufen);
  for (TreppenKurve* c : {a, b}) {
    StufenNachtragen(c, treads, auftritt, steigung);
    if (!StationenSteigend(*c)) StationenGleichmaessig(c);
  }
}

int TreppePoly::KantenVorbereiten() {
  if (!Kante1() || !Kante2()) throw static_cast<int>(kPolyStufen);
  Uebertragen(&kante1_, &kante2_);
  return 1;
}

int TreppePoly::WangenKantenVorbereiten() {
  if (!Wange(1) || !Wange(2)) throw static_cast<int>(kPolyStufen);
  Uebertragen(&wange1_, &wange2_);
  return 1;
}

int TreppePoly::StufeZwischenKanten(int i, Stufenkoerper* body) {
  if (!Kante1() || !Kante2() || !body || !body->StufeErzeugen(i, kante1_, kante2_))
    throw static_cast<int>(kPolyStufenkoerper);
  return 1;
}

int TreppePoly::StufeZwischenKurven(int i, TreppenKurve* a, TreppenKurve* b, Stufenkoerper* body) {
  if (!a || !b || !body || !body->StufeErzeugen(i, *a, *b))
    throw static_cast<int>(kPolyStufenkoerper);
  return 1;
}

TreppenKurve* TreppePoly::Wange(int side) {
  if (side == 1) return links ? Da(wange1_) : nullptr;
  return rechts ? Da(wange2_) : nullptr;
}

// The side's railing object with the side's stringer path handed over;
// null ("Fehler !" at the given line) when the side has none.
GelaenderBase* TreppePoly::Seite(int side, int32_t line) {
  GelaenderBase* g = side == 1 ? links.get() : rechts.get();
  if (!g) {
    kq_message("Chyba!", 0, 0, "TreppePoly", line);
    return nullptr;
  }
  if (TreppenKurve* path = Wange(side)) {
    path->bProfilErzeugen(0, 0);
    g->TreppenPfadSetzen(*path);
  }
  return g;
}

int TreppePoly::SeiteGelaenderBauen(int side, const GelaenderPool& pool) {
  GelaenderBase* g = Seite(side, 971);
  if (!g) return 0;
  const double t = bauart == 1 ? massivHoehe : wangenHoehe;
  if (!g->ErzeugeGelaender(side, t, steigung, auftritt, pool)) {
    kq_message("Chyba!", 0, 0, "TreppePoly", 977);
    return 0;
  }
  return 1;
}

int TreppePoly::SeiteWangeBauen(int side, const GelaenderPool& pool) {
  GelaenderBase* g = Seite(side, 998);
  if (!g) return 0;
  const int32_t an = side == 1 ? linksAn : rechtsAn;
  if (!g->ErzeugeWange(side, wangenHoehe, wangenDicke, vorderkante, steigung, auftritt, an, pool)) {
    kq_message("Chyba!", 0, 0, "TreppePoly", 1004);
    return 0;
  }
  return 1;
}

}  // namespace fitout
