// Edge analysis of a computed roof's covering: every edge gets its kind
// (eaves, ridge, break, verge, hip, valley and the special kinds), the two
// edges two faces share are paired, and each edge records its face, its
// neighbour face and its partner edge.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "edges.h"
#include "libs/designcore/include/designcore.h"
#include "roof_geo.h"

namespace {

constexpr const char* kQuelle = "dAnalyse";
constexpr double kAbstand = 0.01;      // distance tolerance (cm)
constexpr double kEbenToleranz = 1.0;  // a level edge rises less (cm)
constexpr double kGrad = 180.0 / std::numbers::pi;

DachGeometrie& geo(DACH_Struktur* d) { return *d->Eindeckung; }

bool punkt(DACH_Struktur* d, int32_t i, double* out) {
  const DachGeometrie& g = geo(d);
  if (i < 0 || i >= g.AnzahlPunkte) return false;
  out[0] = g.Punkte[i].X;
  out[1] = g.Punkte[i].Y;
  out[2] = g.Punkte[i].Z;
  return true;
}

bool enden(DACH_Struktur* d, const Dachkante& e, double* p, double* q) {
  return punkt(d, e.Anfang, p) && punkt(d, e.Ende, q);
}

bool analysiert(int32_t typ) { return typ == EINDECKUNG || typ == OEFFNUNG_KONSTRUKTION || typ == GAUBE_FLAECHE; }

// Plan direction (degrees, 0..360) of a face normal; false when level.
bool richtung(const double* n, double* w) {
  if (std::hypot(n[0], n[1]) < dGeoEpsilon()) return false;
  *w = std::atan2(n[1], n[0]) * kGrad + 90.0;
  if (*w < 0) *w += 360.0;
  return true;
}

double ebenenAbstand(const Dachflaeche& f, DACH_Struktur* d, const double* p) {
  double q[3] = {0, 0, 0};
  const DachGeometrie& g = geo(d);
  if (f.ErsteKante >= 0 && f.ErsteKante < g.AnzahlKanten) punkt(d, g.Kanten[f.ErsteKante].Anfang, q);
  return (p[0] - q[0]) * f.Normale[0] + (p[1] - q[1]) * f.Normale[1] +
         (p[2] - q[2]) * f.Normale[2];
}

// The length two edges on one line have in common: F's ends taken along E.
// Edges that meet end to end on one line overlap by a point only.
double gemeinsameLaenge(const double* ep, const double* eq, const double* fp, const double* fq) {
  const double d[3] = {eq[0] - ep[0], eq[1] - ep[1], eq[2] - ep[2]};
  const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (l <= 0) return 0;
  auto lage = [&](const double* p) {
    return ((p[0] - ep[0]) * d[0] + (p[1] - ep[1]) * d[1] + (p[2] - ep[2]) * d[2]) / l;
  };
  const double a = lage(fp), b = lage(fq);
  return std::min(l, std::max(a, b)) - std::max(0.0, std::min(a, b));
}

// An edge's ends as the pairing reads them (gut: both could be read), its
// length, its bounds and the sum of its coordinate differences (at least its
// length).
struct KantenLage {
  bool gut = false;
  double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
  double laenge = 0, summe = 0;
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
};

std::vector<KantenLage> kantenLagen(DACH_Struktur* d) {
  const DachGeometrie& g = geo(d);
  std::vector<KantenLage> lagen(size_t(std::max(g.AnzahlKanten, 0)));
  for (int32_t i = 0; i < g.AnzahlKanten; ++i) {
    KantenLage& l = lagen[size_t(i)];
    l.gut = enden(d, g.Kanten[i], l.p, l.q);
    if (!l.gut) continue;
    l.laenge = dPunktAbstand3D(l.p, l.q);
    for (int k = 0; k < 3; ++k) {
      l.lo[k] = std::min(l.p[k], l.q[k]);
      l.hi[k] = std::max(l.p[k], l.q[k]);
      l.summe += std::fabs(l.q[k] - l.p[k]);
    }
  }
  return lagen;
}

// A face's bounds over its edges and the largest sum of an edge's; alleGut
// when every edge of it is in the table and could be read.
struct FlaechenLage {
  bool alleGut = true;
  double groessteSumme = 0;
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
};

std::vector<FlaechenLage> flaechenLagenAus(const DachGeometrie& g, const std::vector<KantenLage>& lagen) {
  std::vector<FlaechenLage> aus(size_t(std::max(g.AnzahlFlaechen, 0)));
  for (int32_t b = 0; b < g.AnzahlFlaechen; ++b) {
    FlaechenLage& f = aus[size_t(b)];
    const Dachflaeche& fb = g.Flaechen[b];
    for (int32_t k = 0; k < fb.AnzahlKanten && f.alleGut; ++k) {
      const int32_t i = fb.ErsteKante + k;
      if (i < 0 || i >= g.AnzahlKanten || !lagen[size_t(i)].gut) {
        f.alleGut = false;
        break;
      }
      const KantenLage& l = lagen[size_t(i)];
      f.groessteSumme = std::max(f.groessteSumme, l.summe);
      for (int c = 0; c < 3; ++c) {
        f.lo[c] = std::min(f.lo[c], l.lo[c]);
        f.hi[c] = std::max(f.hi[c], l.hi[c]);
      }
    }
  }
  return aus;
}

// Bounds apart by more than bStreckenUeberlappen3D reaches with kAbstand: it
// needs an end of one edge within kAbstand of the other's line, its foot on
// that edge stretched by kAbstand squared times the edge's length at both
// ends. The sums bound the lengths from above; the bounds may be a whole
// face's, its largest edge's sum with them.
bool weitAuseinander(const double* alo, const double* ahi, double asumme, const double* blo,
                     const double* bhi, double bsumme) {
  const double rand = kAbstand + kAbstand * kAbstand * (asumme + bsumme) + 1e-6;
  for (int k = 0; k < 3; ++k)
    if (blo[k] > ahi[k] + rand || alo[k] > bhi[k] + rand) return true;
  return false;
}

// The faces by plan cell, for the pairing: each edge asks only the faces
// whose bounds come within weitAuseinander's reach of its own (a look at
// every face for every edge grew with the square of the faces). A face
// whose bounds could not be taken, or are not finite, is asked always, as
// is every face for an edge whose bounds are not finite; the candidates
// come in the order of the faces, so that the pairing finds what the look
// at every face found.
class FlaechenRaster {
 public:
  explicit FlaechenRaster(const std::vector<FlaechenLage>& lagen) {
    const auto endlich = [](const FlaechenLage& f) {
      return f.alleGut && std::isfinite(f.lo[0]) && std::isfinite(f.lo[1]) && std::isfinite(f.hi[0]) &&
             std::isfinite(f.hi[1]) && f.lo[0] <= f.hi[0] && f.lo[1] <= f.hi[1];
    };
    anzahl_ = int32_t(lagen.size());
    for (const FlaechenLage& f : lagen)
      if (endlich(f)) {
        lo_[0] = std::min(lo_[0], f.lo[0]), lo_[1] = std::min(lo_[1], f.lo[1]);
        hi_[0] = std::max(hi_[0], f.hi[0]), hi_[1] = std::max(hi_[1], f.hi[1]);
        groessteSumme_ = std::max(groessteSumme_, f.groessteSumme);
      }
    n_ = std::clamp(int32_t(std::sqrt(double(anzahl_))), 1, 512);
    for (int c = 0; c < 2; ++c) breite_[c] = hi_[c] > lo_[c] ? (hi_[c] - lo_[c]) / n_ : 1.0;
    zellen_.resize(size_t(n_) * size_t(n_));
    for (int32_t b = 0; b < anzahl_; ++b) {
      const FlaechenLage& f = lagen[size_t(b)];
      if (!endlich(f)) {
        immer_.push_back(b);
        continue;
      }
      for (int32_t y = zelle(1, f.lo[1]); y <= zelle(1, f.hi[1]); ++y)
        for (int32_t x = zelle(0, f.lo[0]); x <= zelle(0, f.hi[0]); ++x) zellen_[size_t(y * n_ + x)].push_back(b);
    }
    marke_.assign(size_t(anzahl_), 0);
  }

  // The faces that may come within reach of an edge with bounds lo..hi and
  // sum `summe`, in ascending order.
  const std::vector<int32_t>& kandidaten(const double* lo, const double* hi, double summe) {
    aus_.clear();
    const double rand = kAbstand + kAbstand * kAbstand * (summe + groessteSumme_) + 1e-3;
    if (!(std::isfinite(lo[0]) && std::isfinite(lo[1]) && std::isfinite(hi[0]) && std::isfinite(hi[1]) &&
          std::isfinite(rand))) {
      for (int32_t b = 0; b < anzahl_; ++b) aus_.push_back(b);
      return aus_;
    }
    ++stempel_;
    aus_ = immer_;
    for (int32_t b : immer_) marke_[size_t(b)] = stempel_;
    if (lo[0] - rand <= hi_[0] && hi[0] + rand >= lo_[0] && lo[1] - rand <= hi_[1] && hi[1] + rand >= lo_[1])
      for (int32_t y = zelle(1, lo[1] - rand); y <= zelle(1, hi[1] + rand); ++y)
        for (int32_t x = zelle(0, lo[0] - rand); x <= zelle(0, hi[0] + rand); ++x)
          for (int32_t b : zellen_[size_t(y * n_ + x)])
            if (marke_[size_t(b)] != stempel_) {
              marke_[size_t(b)] = stempel_;
              aus_.push_back(b);
            }
    std::sort(aus_.begin(), aus_.end());
    return aus_;
  }

 private:
  int32_t zelle(int c, double v) const {
    const double z = std::floor((v - lo_[c]) / breite_[c]);
    return z < 0 ? 0 : z >= n_ ? n_ - 1 : int32_t(z);
  }
  int32_t anzahl_ = 0, n_ = 1;
  uint32_t stempel_ = 0;
  double lo_[2] = {1e300, 1e300}, hi_[2] = {-1e300, -1e300}, breite_[2] = {1, 1}, groessteSumme_ = 0;
  std::vector<std::vector<int32_t>> zellen_;
  std::vector<int32_t> immer_, aus_;
  std::vector<uint32_t> marke_;
};

// Positive where the edge from p to q is convex between its face and its
// neighbour face, negative where it is concave: the cross product of the
// normals along the edge, taken in the sense its face runs.
double knickNachNormalen(const Dachkante& e, const double* p, const double* q, DACH_Struktur* d) {
  const DachGeometrie& g = geo(d);
  if (e.Flaeche < 0 || e.Flaeche >= g.AnzahlFlaechen || e.Nachbar < 0 || e.Nachbar >= g.AnzahlFlaechen)
    return 0;
  const Dachflaeche& fa = g.Flaechen[e.Flaeche];
  const double* m = fa.Normale;
  const double* n = g.Flaechen[e.Nachbar].Normale;
  const double k[3] = {m[1] * n[2] - m[2] * n[1], m[2] * n[0] - m[0] * n[2], m[0] * n[1] - m[1] * n[0]};
  double umlauf = 0;
  for (int32_t i = 0; i < fa.AnzahlKanten; ++i) {
    const int32_t ki = fa.ErsteKante + i;
    if (ki < 0 || ki >= g.AnzahlKanten) return 0;
    double a[3], b[3];
    if (!enden(d, g.Kanten[ki], a, b)) return 0;
    umlauf += a[0] * b[1] - b[0] * a[1];
  }
  const double r = k[0] * (q[0] - p[0]) + k[1] * (q[1] - p[1]) + k[2] * (q[2] - p[2]);
  return umlauf < 0 ? -r : r;
}

// Below this plan length an edge's side test, 2.0 off it, may land beyond
// its face's neighbouring edges.
constexpr double kSeitenTestKurz = 10.0;

// Whether the plan parts of a shared edge's two normals run along nearly
// one line (within the face angle's 0.001 of sine).
bool gleichlaufend(const Dachkante& e, DACH_Struktur* d) {
  const DachGeometrie& g = geo(d);
  if (e.Flaeche < 0 || e.Flaeche >= g.AnzahlFlaechen || e.Nachbar < 0 || e.Nachbar >= g.AnzahlFlaechen)
    return false;
  const double* m = g.Flaechen[e.Flaeche].Normale;
  const double* n = g.Flaechen[e.Nachbar].Normale;
  const double lm = std::hypot(m[0], m[1]), ln = std::hypot(n[0], n[1]);
  if (lm <= dGeoEpsilon() || ln <= dGeoEpsilon()) return false;
  return std::fabs(m[0] * n[1] - m[1] * n[0]) / (lm * ln) < 0.001;
}

// Owns its list; moved, never copied (a copy would free the list twice).
struct Umriss {
  tPolyListe l{};
  Umriss() = default;
  Umriss(const Umriss&) = delete;
  Umriss& operator=(const Umriss&) = delete;
  Umriss(Umriss&& o) noexcept : l(o.l) { o.l = tPolyListe{}; }
  Umriss& operator=(Umriss&& o) noexcept {
    if (this != &o) {
      PolyListeFreigeben(&l);
      l = o.l;
      o.l = tPolyListe{};
    }
    return *this;
  }
  ~Umriss() { PolyListeFreigeben(&l); }
};

}  // namespace

extern "C" {

int32_t lWirksameFlaeche(int32_t flaeche, const Dachflaeche* f) {
  if ((f->Typ == OEFFNUNG_EINDECKUNG || f->Typ == OEFFNUNG_KONSTRUKTION) && f->Vater >= 0)
    return f->Vater;
  return flaeche;
}

int32_t bGleicheTraufrichtung(int32_t kante, DACH_Struktur* d) {
  const DachGeometrie& g = geo(d);
  if (kante < 0 || kante >= g.AnzahlKanten) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return 0;
  }
  const Dachkante& e = g.Kanten[kante];
  if (e.Flaeche < 0 || e.Flaeche >= g.AnzahlFlaechen || e.Nachbar < 0 ||
      e.Nachbar >= g.AnzahlFlaechen) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return 0;
  }
  const double* a = g.Flaechen[e.Flaeche].Normale;
  const double* b = g.Flaechen[e.Nachbar].Normale;
  const double la = std::hypot(a[0], a[1]), lb = std::hypot(b[0], b[1]);
  const double eps = dGeoEpsilon();
  if (la <= eps || lb <= eps) return 0;
  return std::fabs(a[0] / la - b[0] / lb) < eps && std::fabs(a[1] / la - b[1] / lb) < eps;
}

double dFlaechenWinkelAnKante(int32_t e, int32_t f, DACH_Struktur* d, int32_t* err) {
  const DachGeometrie& g = geo(d);
  const double eps = dGeoEpsilon();
  if (e == f || e < 0 || e >= g.AnzahlKanten) return 500.0;
  const Dachkante& k = g.Kanten[e];
  if (k.Flaeche < 0 || k.Flaeche >= g.AnzahlFlaechen || k.Nachbar < 0 ||
      k.Nachbar >= g.AnzahlFlaechen)
    return 500.0;
  const Dachflaeche& fa = g.Flaechen[k.Flaeche];
  const Dachflaeche& fb = g.Flaechen[k.Nachbar];
  double ra, rb;
  if (!richtung(fa.Normale, &ra) || !richtung(fb.Normale, &rb)) return 500.0;
  if (fa.AnzahlKanten < 2) return 500.0;
  double p[3], q[3];
  if (!enden(d, k, p, q)) return 500.0;
  const double* L = p[2] > q[2] + eps ? q : p;
  const double* U = L == p ? q : p;
  const double dx = U[0] - L[0], dy = U[1] - L[1], len = std::hypot(dx, dy);
  if (len < eps) return 500.0;
  tPolyListe l{};
  int32_t fehler = 1;
  DachFlaecheAlsPolyListe(k.Flaeche, d, &l, &fehler);
  if (fehler) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return 0;
  }
  const double c = dx / len, s = dy / len;
  auto lage = [&](double u, double v, double* out) {
    out[0] = L[0] + c * u - s * v;
    out[1] = L[1] + s * u + c * v;
  };
  double t1[2], t2[2];
  lage(0.5 * len, 2.0, t1);
  lage(0.2 * len, -2.0, t2);
  int seite = -1;
  if (bPunktInPolyListe(t1, &l, eps))
    seite = 1;
  else if (bPunktInPolyListe(t2, &l, eps))
    seite = 0;
  PolyListeFreigeben(&l);
  if (seite < 0) return 500.0;
  double diff = rb - ra - (seite == 0 ? 180.0 : 0.0);
  if (std::fabs(diff) < eps) diff = 0;
  if (diff < -eps) diff += 360.0;
  const double w = dVektorWinkel(fa.Normale, fb.Normale);
  const double sd = std::sin(diff / kGrad);
  if (std::fabs(sd) >= 0.001 && sd > eps) return (std::numbers::pi - w) * kGrad;
  return (w + std::numbers::pi) * kGrad;
}

void KanteKlassifizieren(int32_t kante, int32_t partner, DACH_Struktur* d, double ebenToleranz,
                         int32_t* err) {
  Dachkante& e = geo(d).Kanten[kante];
  double p[3], q[3];
  if (!enden(d, e, p, q)) {
    *err = 1;
    return;
  }
  if (std::hypot(p[0] - q[0], p[1] - q[1]) < dGeoEpsilon()) return;
  const double dz = std::fabs(p[2] - q[2]);
  if (e.Nachbar < 0 || partner == kante) {
    if (e.Nachbar >= 0)
      e.Typ = dz >= ebenToleranz ? KEHLBOHLE : AUFSCHIEBUNG;
    else
      e.Typ = dz >= ebenToleranz ? ORTGANG : TRAUFE;
    return;
  }
  if (dz < ebenToleranz) {
    e.Typ = bGleicheTraufrichtung(kante, d) ? DACHBRUCH : FIRST;
    return;
  }
  e.Typ = GRAT;
  const double a = dFlaechenWinkelAnKante(kante, partner, d, err);
  if (a < 499.0 && !gleichlaufend(e, d) && std::hypot(q[0] - p[0], q[1] - p[1]) >= kSeitenTestKurz) {
    if (std::sin(a / kGrad) < 0) e.Typ = KEHLE;
    return;
  }
  // The side test found neither test point in the face (a narrow face, or a
  // short edge), its points 2.0 off the edge may lie beyond the face's next
  // edges (an edge shorter than kSeitenTestKurz), or the faces look along
  // nearly one plan line (sides nearly in line with different slopes: the
  // face angle's rule then always gives a valley): the bend of the two
  // normals along the edge decides.
  if (knickNachNormalen(e, p, q, d) < 0) e.Typ = KEHLE;
}

void KantenPaarVerbinden(Dachkante* e, Dachkante* partner, int32_t kante, int32_t partnerIndex) {
  partner->Typ = -e->Typ;
  e->Partner = partnerIndex;
  partner->Partner = kante;
}

namespace {
double quadratAbstand(const double* a, const double* b) {
  const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
  return x * x + y * y + z * z;
}

int32_t kanteAmPunkt(int32_t kante, int32_t typ, bool beideVorzeichen, const double* p, DACH_Struktur* d) {
  const DachGeometrie& g = geo(d);
  for (int32_t i = 0; i < g.AnzahlKanten; ++i) {
    const int32_t t = g.Kanten[i].Typ;
    if (i == kante || (typ != 0 && t != typ && !(beideVorzeichen && t == -typ))) continue;
    double a[3], b[3];
    if (!enden(d, g.Kanten[i], a, b)) return -1;
    // Squared distances first: this look-up goes over every edge of the
    // roof, for many edges.
    if (quadratAbstand(a, p) < kAbstand * kAbstand || quadratAbstand(b, p) < kAbstand * kAbstand) return i;
  }
  return -1;
}
}  // namespace

int32_t lKanteAmPunkt(int32_t kante, int32_t typ, const double* p, DACH_Struktur* d) {
  return kanteAmPunkt(kante, typ, false, p, d);
}

int32_t lKanteAmPunktBeideArten(int32_t kante, int32_t typ, const double* p, DACH_Struktur* d) {
  return kanteAmPunkt(kante, typ, true, p, d);
}

int32_t lFlaechenKanteAmPunkt(int32_t flaeche, int32_t kante, int32_t typ, const double* p,
                              DACH_Struktur* d) {
  const DachGeometrie& g = geo(d);
  if (flaeche < 0 || flaeche >= g.AnzahlFlaechen) return -1;
  const Dachflaeche& f = g.Flaechen[flaeche];
  for (int32_t j = 0; j < f.AnzahlKanten; ++j) {
    const int32_t i = f.ErsteKante + j;
    if (i < 0 || i >= g.AnzahlKanten) return -1;
    const int32_t t = g.Kanten[i].Typ;
    if (i == kante || (typ != 0 && t != typ && t != -typ)) continue;
    double a[3], b[3];
    if (!enden(d, g.Kanten[i], a, b)) return -1;
    // Squared distances first: this look-up goes over every edge of the
    // roof, for many edges.
    if (quadratAbstand(a, p) < kAbstand * kAbstand || quadratAbstand(b, p) < kAbstand * kAbstand) return i;
  }
  return -1;
}

void DachKantenAnalyse(DACH_Struktur* d, int32_t* err) {
  *err = 1;
  if (!d || !d->Eindeckung) return;
  DachGeometrie& g = geo(d);
  for (int32_t i = 0; i < g.AnzahlKanten; ++i) {
    Dachkante& e = g.Kanten[i];
    e.Typ = 0;
    e.Flaeche = e.Nachbar = e.Partner = -1;
  }
  auto kanteGueltig = [&](int32_t i) { return i >= 0 && i < g.AnzahlKanten; };
  // Each edge's ends, length and bounds, and each face's bounds, taken once:
  // the pairing leaves the points alone.
  const std::vector<KantenLage> lagen = kantenLagen(d);
  const std::vector<FlaechenLage> flaechenLagen = flaechenLagenAus(g, lagen);
  FlaechenRaster raster(flaechenLagen);
  // Pairing.
  for (int32_t a = 0; a < g.AnzahlFlaechen; ++a) {
    const Dachflaeche& fa = g.Flaechen[a];
    if (!analysiert(fa.Typ)) continue;
    const int32_t wa = lWirksameFlaeche(a, &fa);
    for (int32_t j = 0; j < fa.AnzahlKanten; ++j) {
      const int32_t ei = fa.ErsteKante + j;
      if (!kanteGueltig(ei)) return;
      Dachkante& e = g.Kanten[ei];
      e.Flaeche = a;
      if (e.Nachbar >= 0) continue;
      const KantenLage& le = lagen[size_t(ei)];
      if (!le.gut) return;
      const double *ep = le.p, *eq = le.q;
      const double el = le.laenge;
      bool gefunden = false;
      for (int32_t b : raster.kandidaten(le.lo, le.hi, le.summe)) {
        const Dachflaeche& fb = g.Flaechen[b];
        if (b == a || !analysiert(fb.Typ)) continue;
        const int32_t wb = lWirksameFlaeche(b, &fb);
        if (wb == e.Flaeche) continue;
        const FlaechenLage& lb = flaechenLagen[size_t(b)];
        if (lb.alleGut && weitAuseinander(le.lo, le.hi, le.summe, lb.lo, lb.hi, lb.groessteSumme)) continue;
        for (int32_t k = 0; k < fb.AnzahlKanten; ++k) {
          const int32_t fi = fb.ErsteKante + k;
          if (!kanteGueltig(fi)) return;
          Dachkante& f = g.Kanten[fi];
          if (f.Nachbar >= 0) continue;
          if (f.Flaeche >= 0 && f.Flaeche == wa) continue;
          const KantenLage& lf = lagen[size_t(fi)];
          if (!lf.gut) return;
          const double *fp = lf.p, *fq = lf.q;
          if (lf.laenge >= el + kAbstand) continue;
          if (weitAuseinander(le.lo, le.hi, le.summe, lf.lo, lf.hi, lf.summe)) continue;
          if (!bStreckenUeberlappen3D(ep, eq, fp, fq, &kAbstand)) continue;
          // Partners share a stretch, not just an end: an edge going on
          // along the same line beyond E's end would take E from its pair.
          if (gemeinsameLaenge(ep, eq, fp, fq) < kAbstand) continue;
          e.Nachbar = wb;
          f.Nachbar = wa;
          f.Flaeche = b;
          int32_t fehler = 0;
          KanteKlassifizieren(ei, fi, d, kEbenToleranz, &fehler);
          KantenPaarVerbinden(&e, &f, ei, fi);
          gefunden = true;
        }
      }
      if (gefunden) continue;
      if (fa.Typ == GAUBE_FLAECHE) {
        for (int32_t b = 0; b < g.AnzahlFlaechen; ++b) {
          const Dachflaeche& fb = g.Flaechen[b];
          if (b == a || fb.Typ == OEFFNUNG_EINDECKUNG || fb.Typ == OEFFNUNG_KONSTRUKTION) continue;
          if (bKanteInFlaeche(b, ei, d, kAbstand)) {
            e.Nachbar = lWirksameFlaeche(b, &fb);
            break;
          }
        }
      }
      int32_t fehler = 0;
      KanteKlassifizieren(ei, ei, d, kEbenToleranz, &fehler);
    }
  }
  // Shed-roof ridges: level eaves running against the face's lowest eaves.
  for (int32_t a = 0; a < g.AnzahlFlaechen; ++a) {
    const Dachflaeche& fa = g.Flaechen[a];
    if (!analysiert(fa.Typ) && fa.Typ != OEFFNUNG_EINDECKUNG) continue;
    int32_t tiefste = -1, anzahl = 0;
    double tiefZ = 0;
    for (int32_t j = 0; j < fa.AnzahlKanten; ++j) {
      const int32_t ei = fa.ErsteKante + j;
      if (!kanteGueltig(ei) || g.Kanten[ei].Typ != TRAUFE) continue;
      double p[3], q[3];
      if (!enden(d, g.Kanten[ei], p, q)) return;
      ++anzahl;
      if (tiefste < 0 || p[2] < tiefZ) {
        tiefste = ei;
        tiefZ = p[2];
      }
    }
    if (anzahl < 2) continue;
    double p[3], q[3];
    enden(d, g.Kanten[tiefste], p, q);
    const double len = std::hypot(q[0] - p[0], q[1] - p[1]);
    if (len < kAbstand) continue;
    const double c = (q[0] - p[0]) / len, s = (q[1] - p[1]) / len;
    for (int32_t j = 0; j < fa.AnzahlKanten; ++j) {
      const int32_t ei = fa.ErsteKante + j;
      if (ei == tiefste || g.Kanten[ei].Typ != TRAUFE) continue;
      double a2[3], b2[3];
      enden(d, g.Kanten[ei], a2, b2);
      // x along the lowest eaves after turning it onto +x.
      const double xa = c * a2[0] + s * a2[1], xb = c * b2[0] + s * b2[1];
      if (xb - xa < -kAbstand) g.Kanten[ei].Typ = PULTDACHFIRST;
    }
  }
  // Eaves and verges have no neighbour.
  for (int32_t i = 0; i < g.AnzahlKanten; ++i) {
    const int32_t t = std::abs(g.Kanten[i].Typ);
    if (t == TRAUFE || t == ORTGANG || t == PULTDACHFIRST) g.Kanten[i].Nachbar = -1;
  }
  // Eaves on a roof opening (only roofs with dormers have such faces).
  if (d->Gauben && d->Gauben->Anzahl > 0) {
    std::vector<std::pair<int32_t, Umriss>> oeffnungen;
    for (int32_t a = 0; a < g.AnzahlFlaechen; ++a)
      if (g.Flaechen[a].Typ == OEFFNUNG_EINDECKUNG) {
        oeffnungen.emplace_back();
        oeffnungen.back().first = a;
        int32_t fehler = 1;
        DachFlaecheAlsPolyListe(a, d, &oeffnungen.back().second.l, &fehler);
        if (fehler) {
          kq_message("Chyba pam\xECti!", 0, 0, kQuelle, __LINE__);
          return;
        }
      }
    for (int32_t i = 0; i < g.AnzahlKanten; ++i) {
      Dachkante& e = g.Kanten[i];
      if (std::abs(e.Typ) != TRAUFE) continue;
      double p[3], q[3];
      if (!enden(d, e, p, q)) return;
      for (auto& [o, u] : oeffnungen) {
        const Dachflaeche& fo = g.Flaechen[o];
        if (std::fabs(ebenenAbstand(fo, d, p)) < 0.0001 && std::fabs(ebenenAbstand(fo, d, q)) < 0.0001 &&
            (bPunktInOderAufPoly(p, &u.l, kAbstand) || bPunktInOderAufPoly(q, &u.l, kAbstand))) {
          e.Typ = OEFFNUNG;
          break;
        }
      }
    }
  }
  // Hips whose lower end lies on a valley: the valleys' ends are gathered
  // once (this loop changes only hips), as far as the first valley whose
  // ends cannot be read (a look at them in the order of the edges stopped
  // there), and sorted along x, so that each hip looks only at the ends
  // near its own (a look at every valley for every hip grew with the
  // square of the corners).
  {
    struct Ende {
      double p[3];
    };
    std::vector<Ende> kehlenEnden;
    for (int32_t i = 0; i < g.AnzahlKanten; ++i) {
      if (g.Kanten[i].Typ != KEHLE) continue;
      Ende a, b;
      if (!enden(d, g.Kanten[i], a.p, b.p)) break;
      // An end off the finite plane is near nothing.
      if (std::isfinite(a.p[0])) kehlenEnden.push_back(a);
      if (std::isfinite(b.p[0])) kehlenEnden.push_back(b);
    }
    std::sort(kehlenEnden.begin(), kehlenEnden.end(), [](const Ende& a, const Ende& b) { return a.p[0] < b.p[0]; });
    for (int32_t i = 0; i < g.AnzahlKanten; ++i) {
      Dachkante& e = g.Kanten[i];
      if (std::abs(e.Typ) != GRAT) continue;
      double p[3], q[3];
      if (!enden(d, e, p, q)) return;
      const double* unten = p[2] > q[2] ? q : p;
      bool aufKehle = false;
      auto it = std::lower_bound(kehlenEnden.begin(), kehlenEnden.end(), unten[0] - 2 * kAbstand,
                                 [](const Ende& a, double x) { return a.p[0] < x; });
      for (; it != kehlenEnden.end() && it->p[0] <= unten[0] + 2 * kAbstand && !aufKehle; ++it)
        aufKehle = quadratAbstand(it->p, unten) < kAbstand * kAbstand;
      if (aufKehle) e.Typ = e.Typ > 0 ? VERFALLGRAT : -VERFALLGRAT;
    }
  }
  // Hips and valleys of a face in mode 2 are breaks.
  for (int32_t i = 0; i < g.AnzahlKanten; ++i) {
    Dachkante& e = g.Kanten[i];
    const int32_t t = std::abs(e.Typ);
    if ((t == GRAT || t == KEHLE) && e.Flaeche >= 0 && g.Flaechen[e.Flaeche].Modus == 2)
      e.Typ = e.Typ > 0 ? DACHBRUCH : -DACHBRUCH;
  }
  *err = 0;
}

int32_t bKanteInFlaeche(int32_t flaeche, int32_t kante, DACH_Struktur* d, double toleranz) {
  const DachGeometrie& g = geo(d);
  if (flaeche < 0 || flaeche >= g.AnzahlFlaechen || kante < 0 || kante >= g.AnzahlKanten)
    return 0;
  double p[3], q[3];
  if (!enden(d, g.Kanten[kante], p, q)) return 0;
  const Dachflaeche& f = g.Flaechen[flaeche];
  if (std::fabs(ebenenAbstand(f, d, p)) > toleranz || std::fabs(ebenenAbstand(f, d, q)) > toleranz)
    return 0;
  Umriss u;
  int32_t fehler = 1;
  DachFlaecheAlsPolyListe(flaeche, d, &u.l, &fehler);
  if (fehler) return 0;
  return bPunktInPolyListe(p, &u.l, toleranz) && bPunktInPolyListe(q, &u.l, toleranz);
}

}  // extern "C"
