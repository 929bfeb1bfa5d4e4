// The polygonal spiral stair object: from the entered plan polyline to the
// curves, lengths and tread stations of the flight.
#include "polyspiral.h"

#include <cmath>

#include "libs/designcore/include/designcore.h"

namespace fitout {
namespace {

constexpr double kEps = 1e-6;
constexpr double kGradPoly = 0.017453292519943295;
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

// A curve at distance d from E (positive to the left), its corners rounded
// with at most radius rl where it turns left and rr where it turns right
// (0: sharp), into an empty curve.
void GerundeteLinie(TreppenKurve& E, double d, double rl, double rr, double a1, double a2,
                    TreppenKurve* out) {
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
  int32_t count = static_cast<int32_t>(k);
  for (size_t j = 0; j + 1 < k; ++j) count += radius[j] > kEps ? 1 : 0;
  if (!out->SegmenteAnlegen(count)) throw static_cast<int>(kPolyStufen);
  out->versatz = d;
  int idx = 0;
  if (!out->GeradeSetzen(idx++, s[0])) throw static_cast<int>(kPolyStrecken);
  for (size_t j = 0; j + 1 < k; ++j) {
    if (radius[j] > kEps && !out->bEckBogenSetzenFest(idx++, radius[j], s[j], s[j + 1]))
      throw static_cast<int>(kPolyBogen);
    if (!out->GeradeSetzen(idx++, s[j + 1])) throw static_cast<int>(kPolyStrecken);
  }
}

// Carries the walking line's tread stations square across onto curve c.
void StationenQuer(const TreppenKurve& walk, double going, double rise, TreppenKurve* c) {
  const int32_t n = walk.lStufenAnzahl();
  if (n < 1 || c->SegmentAnzahl() < 1 || !c->StufenAnlegen(n) ||
      !c->StufenGleichmaessig(going, rise))
    throw static_cast<int>(kPolyStufen);
  std::vector<double> st(static_cast<size_t>(n) + 1, 0.0);
  for (int32_t i = 0; i <= n; ++i) {
    const KurvenStufe* w = walk.pStufe(i);
    if (!w) throw static_cast<int>(kPolyStufen);
    const double s = std::fmin(w->werte[kStation], walk.length);
    double base[2] = {0, 0}, q[2] = {0, 0}, t = 0;
    int idx = -1;
    bool ok = false;
    if (walk.lPunktSeitlich(s, 0, 100.0, base, q, &idx) >= 0) {
      // The nearest crossing that does not step back behind the last one.
      const double prev = i > 0 ? st[static_cast<size_t>(i) - 1] : 0.0;
      double nearest = 1e300;
      for (int32_t k = 0; k < c->SegmentAnzahl(); ++k) {
        const KurvenSegment* seg = c->pSegment(k);
        double sk = 0, pk[2] = {0, 0};
        if (!seg || !seg->bSchnittMitGerade(base, q, &sk, pk, 1e-6) || sk < prev - 1e-6) continue;
        const double dk = std::hypot(pk[0] - base[0], pk[1] - base[1]);
        if (dk < nearest) {
          nearest = dk;
          t = sk;
          ok = true;
        }
      }
    }
    if (i == 0)
      t = 0;
    else if (i == n)
      t = c->length;
    else if (!ok)
      // A curve squeezed where the flight nearly meets itself: the tread
      // keeps no going there rather than stepping back.
      t = i > 0 ? st[static_cast<size_t>(i) - 1] : 0.0;
    st[static_cast<size_t>(i)] = t;
  }
  for (int32_t i = 0; i <= n; ++i) {
    KurvenStufe* k = c->pStufe(i);
    k->werte[kStation] = st[static_cast<size_t>(i)];
    k->werte[kGang] = i < n ? st[static_cast<size_t>(i) + 1] - st[static_cast<size_t>(i)] : 0;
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
    GerundeteLinie(E, sgn * x, u, W - u, winkelAnfang, winkelEnde, out);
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
  if (!Lauflinie() || !Grenze1() || !Grenze2()) throw static_cast<int>(kPolyStufen);
  if (steigungen < 2 || !lauf_.StufenAnlegen(steigungen - 1) ||
      !lauf_.StufenGleichmaessig(auftritt, steigung))
    throw static_cast<int>(kPolyStufen);
  biegungen_ = Biegungen(lauf_, auftritt, kurzeGerade);
  StationenQuer(lauf_, auftritt, steigung, &grenze1_);
  StationenQuer(lauf_, auftritt, steigung, &grenze2_);
  return 1;
}

int TreppePoly::KantenVorbereiten() {
  if (!Kante1() || !Kante2() || lauf_.lStufenAnzahl() < 1) throw static_cast<int>(kPolyStufen);
  StationenQuer(lauf_, auftritt, steigung, &kante1_);
  StationenQuer(lauf_, auftritt, steigung, &kante2_);
  return 1;
}

int TreppePoly::WangenKantenVorbereiten() {
  if (!Wange(1) || !Wange(2) || lauf_.lStufenAnzahl() < 1) throw static_cast<int>(kPolyStufen);
  StationenQuer(lauf_, auftritt, steigung, &wange1_);
  StationenQuer(lauf_, auftritt, steigung, &wange2_);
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
    kq_message("Fehler !", 0, 0, "TreppePoly", line);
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
    kq_message("Fehler !", 0, 0, "TreppePoly", 977);
    return 0;
  }
  return 1;
}

int TreppePoly::SeiteWangeBauen(int side, const GelaenderPool& pool) {
  GelaenderBase* g = Seite(side, 998);
  if (!g) return 0;
  const int32_t an = side == 1 ? linksAn : rechtsAn;
  if (!g->ErzeugeWange(side, wangenHoehe, wangenDicke, vorderkante, steigung, auftritt, an, pool)) {
    kq_message("Fehler !", 0, 0, "TreppePoly", 1004);
    return 0;
  }
  return 1;
}

}  // namespace fitout
