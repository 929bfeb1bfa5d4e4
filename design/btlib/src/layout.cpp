// The roof face layout: the faces, hips, valleys and ridges over an eaves
// polygon (with courtyards) whose edges carry slopes, kinks, raised eaves and
// reference edges. The polygon is cut level by level at the heights where a
// kink begins or three roof planes meet; every piece of a cut is laid out the
// same way until nothing is left, and the strips between the levels are
// merged into the final faces.
//
// All working memory comes from designcore's heap through HeapVec, so a
// refused block ends the run with 0 and every temporary is released on the
// way out.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "btlib.h"
#include "btlib_intern.h"
#include "layout_kanten.h"
#include "libs/designcore/include/designcore.h"

namespace {

template <class T>
struct HeapAlloc {
  using value_type = T;
  HeapAlloc() = default;
  template <class U>
  HeapAlloc(const HeapAlloc<U>&) {}
  T* allocate(size_t n) {
    void* p = heap_malloc(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) { heap_free(p); }
  template <class U>
  bool operator==(const HeapAlloc<U>&) const { return true; }
  template <class U>
  bool operator!=(const HeapAlloc<U>&) const { return false; }
};
template <class T>
using Vec = std::vector<T, HeapAlloc<T>>;

// A failure of the layout with its code (-1 memory or unclosable chain, -3
// short edge, -4 flat slope, -9 no cut height, -10 corners threaded into
// edges without end, -11 a ring crossing itself, -12 more levels or pieces
// than the outline's size allows).
struct Fehler {
  int code;
};
constexpr int kSelbstschnitt = -11;
constexpr int kUnbegrenzt = -12;

// The last run's cause of failure (AUSM_FEHLER_*) and, for a ring crossing
// itself, its number (0 the outline, h + 1 courtyard h).
int32_t gFehlerLetzterLauf = AUSM_FEHLER_KEINER;
int32_t gFehlerRingLetzterLauf = -1;

constexpr double kPi = std::numbers::pi;
double rad(double d) { return d * kPi / 180.0; }

struct Pkt {
  double x, y, z;
};
struct Ebene {
  double a, b, c, d;
  int kante = -1;  // the edge whose roof the plane carries, -1 for none
};

// ---- Point and plane tables (module state, one run at a time).
//
// Points are found through a grid of 0.01 cells (the largest tolerance the
// layout looks points up with); a look-up visits those of the 27 cells
// around the point that the tolerance reaches and answers the lowest index
// within the tolerance, as a scan of the table from index 0 would. Each cell
// keeps its latest point, each point the one entered in its cell before it.
struct Zelle {
  int64_t x, y, z;
  bool operator==(const Zelle& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct ZellenHash {
  size_t operator()(const Zelle& c) const {
    uint64_t h = static_cast<uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
  }
};
using Raster = std::unordered_map<Zelle, int, ZellenHash, std::equal_to<Zelle>,
                                  HeapAlloc<std::pair<const Zelle, int>>>;
constexpr double kZelle = 0.01;

// Planes are found through the cell of |a| in steps of 1e-6 (a plane agreeing
// within 1e-7 lies in the same or a neighbouring cell) and through the edge
// they carry; planes with a part that is no finite number are always tried.
struct EbenenIndex {
  std::unordered_map<int64_t, Vec<int>, std::hash<int64_t>, std::equal_to<int64_t>,
                     HeapAlloc<std::pair<const int64_t, Vec<int>>>>
      nachA;
  Vec<Vec<int>> nachKante;
  Vec<int> sonder;
};

Vec<Pkt>* gPunkte = nullptr;
Raster* gRaster = nullptr;
Vec<int>* gImRasterVorher = nullptr;  // per point: the cell's point before it, -1 none
Vec<Ebene>* gEbenen = nullptr;
EbenenIndex* gEbenenIndex = nullptr;

void tabellenFreigeben() {
  delete gPunkte;
  delete gRaster;
  delete gImRasterVorher;
  delete gEbenen;
  delete gEbenenIndex;
  gPunkte = nullptr;
  gRaster = nullptr;
  gImRasterVorher = nullptr;
  gEbenen = nullptr;
  gEbenenIndex = nullptr;
}

void tabellenAnlegen() {
  tabellenFreigeben();
  gPunkte = new Vec<Pkt>();
  gRaster = new Raster();
  gImRasterVorher = new Vec<int>();
  gEbenen = new Vec<Ebene>();
  gEbenenIndex = new EbenenIndex();
}

const Pkt& P(int i) { return (*gPunkte)[static_cast<size_t>(i)]; }
const Ebene& E(int i) { return (*gEbenen)[static_cast<size_t>(i)]; }

double abstandQuadrat(const Pkt& p, const Pkt& q) {
  double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
  return dx * dx + dy * dy + dz * dz;
}
double abstand(const Pkt& p, const Pkt& q) { return std::sqrt(abstandQuadrat(p, q)); }

// Far-off or undefined values share the outermost cells (no overflowing
// conversion).
int64_t zellenNummer(double v) {
  double c = std::floor(v / kZelle);
  if (!(c > -1e18)) return static_cast<int64_t>(-1e18);
  if (c > 1e18) return static_cast<int64_t>(1e18);
  return static_cast<int64_t>(c);
}

Zelle zelle(const Pkt& p) { return {zellenNummer(p.x), zellenNummer(p.y), zellenNummer(p.z)}; }

void rasterEintragen(int i) {
  Zelle c = zelle(P(i));
  Vec<int>& vorher = *gImRasterVorher;
  if (vorher.size() <= static_cast<size_t>(i)) vorher.resize(static_cast<size_t>(i) + 1, -1);
  int& letzter = gRaster->try_emplace(c, -1).first->second;
  vorher[static_cast<size_t>(i)] = letzter;
  letzter = i;
}

void rasterNeu() {
  gRaster->clear();
  gImRasterVorher->clear();
  for (size_t i = 0; i < gPunkte->size(); ++i) rasterEintragen(static_cast<int>(i));
}

// The cells of the 27 around the point's own that a point within tol of it
// can lie in (with room for rounding), along one axis.
void zellenBereich(double v, double tol, int64_t c, int64_t* von, int64_t* bis) {
  *von = std::max(c - 1, zellenNummer(v - 1.5 * tol));
  *bis = std::min(c + 1, zellenNummer(v + 1.5 * tol));
}

int punkt(double tol, Pkt p) {
  Zelle c = zelle(p);
  int best = -1;
  int64_t x0, x1, y0, y1, z0, z1;
  zellenBereich(p.x, tol, c.x, &x0, &x1);
  zellenBereich(p.y, tol, c.y, &y0, &y1);
  zellenBereich(p.z, tol, c.z, &z0, &z1);
  for (int64_t x = x0; x <= x1; ++x)
    for (int64_t y = y0; y <= y1; ++y)
      for (int64_t z = z0; z <= z1; ++z) {
        auto it = gRaster->find({x, y, z});
        if (it == gRaster->end()) continue;
        for (int i = it->second; i >= 0; i = (*gImRasterVorher)[static_cast<size_t>(i)])
          if ((best < 0 || i < best) && abstandQuadrat(P(i), p) < tol * tol) best = i;
      }
  if (best >= 0) return best;
  gPunkte->push_back(p);
  int i = static_cast<int>(gPunkte->size() - 1);
  rasterEintragen(i);
  return i;
}

bool bEbenenGleich(double tol, const Ebene& n, const Ebene& s) {
  const double nv[4] = {n.a, n.b, n.c, n.d}, sv[4] = {s.a, s.b, s.c, s.d};
  int k = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(nv[i]) > std::fabs(nv[k])) k = i;
  double sg;
  if (std::fabs(nv[k] - sv[k]) < tol)
    sg = 1;
  else if (std::fabs(nv[k] + sv[k]) < tol)
    sg = -1;
  else
    return false;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(nv[i] - sg * sv[i]) > tol) return false;
  if (std::fabs(nv[3]) > 1) return std::fabs((nv[3] - sg * sv[3]) / nv[3]) <= tol;
  return std::fabs(nv[3] - sg * sv[3]) <= tol;
}

bool ebeneEndlich(const Ebene& e) {
  return std::isfinite(e.a) && std::isfinite(e.b) && std::isfinite(e.c) && std::isfinite(e.d);
}

int64_t ebenenZelle(double a) { return static_cast<int64_t>(std::floor(std::fabs(a) * 1e6)); }

// The lowest index of a plane that the look-up takes for e, as a scan of the
// table from index 0 would find it; -1 for none.
int ebeneSuchen(const Ebene& e) {
  auto passt = [&](int i) {
    const Ebene& s = (*gEbenen)[static_cast<size_t>(i)];
    return bEbenenGleich(1e-7, e, s) || (e.kante >= 0 && e.kante == s.kante && bEbenenGleich(0.001, e, s));
  };
  if (!ebeneEndlich(e) || std::fabs(e.a) > 1e6) {
    for (size_t i = 0; i < gEbenen->size(); ++i)
      if (passt(static_cast<int>(i))) return static_cast<int>(i);
    return -1;
  }
  const EbenenIndex& x = *gEbenenIndex;
  int best = -1;
  auto pruefen = [&](const Vec<int>& kandidaten) {
    for (int i : kandidaten) {
      if (best >= 0 && i >= best) break;  // the lists run in rising order
      if (passt(i)) best = i;
    }
  };
  const int64_t z = ebenenZelle(e.a);
  for (int64_t c = z - 1; c <= z + 1; ++c) {
    auto it = x.nachA.find(c);
    if (it != x.nachA.end()) pruefen(it->second);
  }
  if (e.kante >= 0 && static_cast<size_t>(e.kante) < x.nachKante.size())
    pruefen(x.nachKante[static_cast<size_t>(e.kante)]);
  pruefen(x.sonder);
  return best;
}

// A plane is found again within 0.001 only for the edge that made it: the
// planes of two edges nearly in line are that close and still meet, and one
// plane for both would lose their hip. Other planes must agree closely.
int ebene(Ebene e) {
  const int i = ebeneSuchen(e);
  if (i >= 0) return i;
  gEbenen->push_back(e);
  const int neu = static_cast<int>(gEbenen->size() - 1);
  EbenenIndex& x = *gEbenenIndex;
  if (!ebeneEndlich(e) || std::fabs(e.a) > 1e6)
    x.sonder.push_back(neu);
  else
    x.nachA[ebenenZelle(e.a)].push_back(neu);
  if (e.kante >= 0) {
    if (static_cast<size_t>(e.kante) >= x.nachKante.size()) x.nachKante.resize(static_cast<size_t>(e.kante) + 1);
    x.nachKante[static_cast<size_t>(e.kante)].push_back(neu);
  }
  return neu;
}

// ---- Helpers.

double lotAbstand2D(const Pkt& p, const Pkt& a, const Pkt& b, Pkt* fuss) {
  double l = std::hypot(b.x - a.x, b.y - a.y);
  double ux = (b.x - a.x) / l, uy = (b.y - a.y) / l;
  double d = (p.x - a.x) * uy - (p.y - a.y) * ux;
  if (fuss) {
    fuss->x = p.x - d * uy;
    fuss->y = p.y + d * ux;
  }
  return d;
}

double streckenParameter(const Pkt& a, const Pkt& b, const Pkt& p) {
  double dx = b.x - a.x, dy = b.y - a.y;
  if (std::fabs(dx) < std::fabs(dy)) return (p.y - a.y) / dy;
  if (dx != 0) return (p.x - a.x) / dx;
  return 0;
}

int geradenSchnitt(const Pkt& p1, const Pkt& p2, const Pkt& p3, const Pkt& p4, Pkt* out) {
  double d1x = p2.x - p1.x, d1y = p2.y - p1.y, d2x = p4.x - p3.x, d2y = p4.y - p3.y;
  double cross = d1y * d2x - d1x * d2y;
  double l1 = abstand(p1, p2), l2 = abstand(p3, p4);
  if (std::fabs(cross) < 1e-6 * l1 * l2)
    return std::fabs(lotAbstand2D(p3, p1, p2, nullptr)) < 1e-6 ? 0 : -1;
  double t = ((p3.y - p1.y) * d2x - (p3.x - p1.x) * d2y) / cross;
  *out = {p1.x + t * d1x, p1.y + t * d1y, p1.z};
  return 1;
}

// A cheap rejection for the test below: plan directions (ax, ay) and
// (bx, by) whose cosine cannot come within 1e-6 of 1 (the bound leaves room
// for rounding).
bool richtungenWeichenAb(double ax, double ay, double bx, double by) {
  const double skalar = ax * bx + ay * by;
  if (!(skalar > 0)) return true;
  const double kreuz = ax * by - ay * bx;
  return kreuz * kreuz > 1e-5 * (ax * ax + ay * ay) * (bx * bx + by * by);
}

bool gleichgerichtetKollinear(const Pkt& p1, const Pkt& p2, const Pkt& p3, const Pkt& p4) {
  // Cheap rejections first: the directions must agree and p3 must lie
  // within 1e-6 of the line (with room for rounding).
  {
    const double ax = p2.x - p1.x, ay = p2.y - p1.y;
    if (richtungenWeichenAb(ax, ay, p4.x - p3.x, p4.y - p3.y)) return false;
    const double lot = (p3.x - p1.x) * ay - (p3.y - p1.y) * ax;
    if (lot * lot > 4e-12 * (ax * ax + ay * ay)) return false;
  }
  double l1 = abstand(p1, p2), l2 = abstand(p3, p4);
  if (l1 <= 0 || l2 <= 0) return false;
  double dot = ((p2.x - p1.x) * (p4.x - p3.x) + (p2.y - p1.y) * (p4.y - p3.y)) / (l1 * l2);
  if (std::fabs(dot - 1) >= 1e-6) return false;
  if (std::hypot(p2.x - p1.x, p2.y - p1.y) <= 0) return false;
  return std::fabs(lotAbstand2D(p3, p1, p2, nullptr)) < 1e-6;
}

bool dreiPunkteKollinear(const Pkt& p, const Pkt& q, const Pkt& r) {
  double pq = abstand(p, q), qr = abstand(q, r), pr = abstand(p, r);
  return std::fabs(pq + qr - pr) < 1e-6 || std::fabs(pq + pr - qr) < 1e-6 ||
         std::fabs(qr + pr - pq) < 1e-6;
}

template <class V>
void eindeutig(V& list) {
  const size_t n = list.size();
  size_t m = 0;
  if (n <= 32) {
    for (size_t i = 0; i < n; ++i) {
      bool seen = false;
      for (size_t j = 0; j < m && !seen; ++j) seen = list[j] == list[i];
      if (!seen) list[m++] = list[i];
    }
    list.resize(m);
    return;
  }
  // A long list (a face merged from many levels): the first place of each
  // value is found by sorting the places by value, so the list keeps its
  // order without a walk over all earlier values for each.
  Vec<std::pair<typename V::value_type, size_t>> nachWert(n);
  for (size_t i = 0; i < n; ++i) nachWert[i] = {list[i], i};
  std::sort(nachWert.begin(), nachWert.end());
  Vec<char> erste(n, 0);
  for (size_t i = 0; i < n; ++i)
    if (i == 0 || !(nachWert[i].first == nachWert[i - 1].first)) erste[nachWert[i].second] = 1;
  for (size_t i = 0; i < n; ++i)
    if (erste[i]) list[m++] = list[i];
  list.resize(m);
}

// The plane of an edge at its slope. The rule answers 0 for a degenerate
// edge and hands the plane's index back through a parameter; inside the
// layout run a degenerate edge ends the whole run, so it throws the run's
// error (-3 for an edge of no length, -4 for a flat slope) and answers the
// index itself.
int lKantenEbene(const Pkt& p1, const Pkt& p2, double slope, int kante = -1) {
  double dx = p2.x - p1.x, dy = p2.y - p1.y, dz = p2.z - p1.z;
  double q = dx * dx + dy * dy + dz * dz;
  if (q < 1e-12) throw Fehler{-3};
  double s = std::sin(rad(slope)), c = std::cos(rad(slope));
  if (std::fabs(s) < 1e-6) throw Fehler{-4};
  double w2 = q * s * s - dz * dz * c * c;
  double w = std::sqrt(w2 > 0 ? w2 : 0);
  double a1, a2, b1, b2;
  if (std::fabs(dy) < std::fabs(dx)) {
    b1 = ((p1.y - p2.y) * dz * c + dx * w) / q;
    b2 = ((p1.y - p2.y) * dz * c - dx * w) / q;
    a1 = (dz * c + dy * b1) / (p1.x - p2.x);
    a2 = (dz * c + dy * b2) / (p1.x - p2.x);
  } else {
    a1 = ((p1.x - p2.x) * dz * c + dy * w) / q;
    a2 = ((p1.x - p2.x) * dz * c - dy * w) / q;
    b1 = (dz * c + dx * a1) / (p1.y - p2.y);
    b2 = (dz * c + dx * a2) / (p1.y - p2.y);
  }
  double a = a2, b = b2;
  if (dx * b1 - dy * a1 < 0) {
    a = a1;
    b = b1;
  }
  return ebene({a, b, c, -(a * p1.x + b * p1.y + c * p1.z), kante});
}

void ebenenSchnittRichtung(const Pkt& p1, const Pkt& p2, double s1, const Pkt& p3,
                           const Pkt& p4, double s2, double* out) {
  // Copies: the second look-up may grow the table.
  const Ebene e1 = E(lKantenEbene(p1, p2, s1));
  const Ebene e2 = E(lKantenEbene(p3, p4, s2));
  double n1[3] = {e1.a, e1.b, e1.c}, n2[3] = {e2.a, e2.b, e2.c};
  VektorKreuzprodukt(n1, n2, out);
}

int trennebene(const Pkt& a, const Pkt& m, const Pkt& b) {
  double f1 = std::atan2(a.y - m.y, a.x - m.x), f2 = std::atan2(b.y - m.y, b.x - m.x);
  double f = (f1 + f2) / 2;
  return ebene({std::sin(f), -std::cos(f), 0, std::cos(f) * m.y - std::sin(f) * m.x});
}

Pkt eckpunktInHoehe(int i, int j, double h) {
  const Ebene &p = E(i), &q = E(j);
  double det = p.a * q.b - p.b * q.a;
  double ri = -(p.c * h + p.d), rj = -(q.c * h + q.d);
  return {(ri * q.b - p.b * rj) / det, (p.a * rj - ri * q.a) / det, h};
}

// The meeting point of three planes, in parts: the determinant (below 1e-6
// they meet in no point), the height and the plan position. The step that
// looks for the cut height takes the first two for many planes at once and
// the last only where it needs it.
double schnittDeterminante(const Ebene& p, const Ebene& q, const Ebene& r) {
  return p.a * (q.b * r.c - q.c * r.b) - p.b * (q.a * r.c - q.c * r.a) +
         p.c * (q.a * r.b - q.b * r.a);
}
double schnittHoehe(const Ebene& p, const Ebene& q, const Ebene& r, double det) {
  double d1 = -p.d, d2 = -q.d, d3 = -r.d;
  return (p.a * (q.b * d3 - d2 * r.b) - p.b * (q.a * d3 - d2 * r.a) +
          d1 * (q.a * r.b - q.b * r.a)) /
         det;
}
void schnittLage(const Ebene& p, const Ebene& q, const Ebene& r, double det, Pkt* out) {
  double d1 = -p.d, d2 = -q.d, d3 = -r.d;
  out->x = (d1 * (q.b * r.c - q.c * r.b) - p.b * (d2 * r.c - q.c * d3) +
            p.c * (d2 * r.b - q.b * d3)) /
           det;
  out->y = (p.a * (d2 * r.c - q.c * d3) - d1 * (q.a * r.c - q.c * r.a) +
            p.c * (q.a * d3 - d2 * r.a)) /
           det;
}


// ---- Profiles, faces and the polygon tree.

struct Profil {
  Vec<double> neigung;
  Vec<double> hoehe;
};

struct Flaeche {
  int ebene = 0;
  int status = 0;
  Vec<int> ecken;
  // While the levels are cut, the strips an edge sends up level by level in
  // one plane make one face: ecken holds its right side from the bottom up,
  // links its left side, until the face is closed (offen false); the ring
  // is the right side and the left one from the top down.
  Vec<int> links;
  bool offen = false;
  double box[6] = {0, 0, 0, 0, 0, 0};  // the corners' bounds, for the merging steps only
};

void boxSetzen(Flaeche& f) {
  for (int k = 0; k < 3; ++k) {
    f.box[k] = 1e300;
    f.box[3 + k] = -1e300;
  }
  for (int c : f.ecken) {
    const double v[3] = {P(c).x, P(c).y, P(c).z};
    for (int k = 0; k < 3; ++k) {
      f.box[k] = std::min(f.box[k], v[k]);
      f.box[3 + k] = std::max(f.box[3 + k], v[k]);
    }
  }
}

// Faces whose bounds are apart by more than the merging tolerance share no
// corner and no edge.
bool boxenBeruehren(const Flaeche& a, const Flaeche& b) {
  for (int k = 0; k < 3; ++k)
    if (a.box[k] > b.box[3 + k] + 1e-5 || b.box[k] > a.box[3 + k] + 1e-5) return false;
  return true;
}
using FlaechenListe = Vec<Flaeche>;

struct Kante {
  int kante;
  int art;  // 0 roof edge, 1 separator
};

struct Ring {
  Vec<int> ecken;
  Vec<double> neigung;
  Vec<int> knick;
  Vec<Kante> kanten;
  size_t n() const { return ecken.size(); }
};

struct Knoten {
  Vec<Ring> ringe;
  double ebene = 0;
};

struct Lauf {
  Vec<Profil>* profile;
  Vec<FlaechenListe>* listen;
  int trennerNummer;  // the next separator's number (beyond every edge)
  int32_t knoten;
  // The bounds the outline's size sets (baumBearbeiten): levels in all,
  // pieces waiting, corners of one piece.
  size_t hoechstKnoten = 0, hoechstOffen = 0, hoechstEcken = 0;
};

struct Welle {
  int ebene, anfang, ende, trenner;
  Kante kante;
};

struct SchnittKante {
  int anfang, ende;
  Kante kante;
  bool weg;
};

double flaeche2(const Vec<int>& ecken) {
  double s = 0;
  for (size_t i = 0; i < ecken.size(); ++i) {
    const Pkt &a = P(ecken[i]), &b = P(ecken[(i + 1) % ecken.size()]);
    s += a.x * b.y - b.x * a.y;
  }
  return s;
}

bool punktImRing(double px, double py, const Vec<int>& ecken) {
  bool in = false;
  for (size_t i = 0, j = ecken.size() - 1; i < ecken.size(); j = i++) {
    const Pkt &a = P(ecken[i]), &b = P(ecken[j]);
    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Slope of a child edge at the level, from its profile (kinks reached on the
// way are taken; a kink exactly at the level is snapped and marked).
void kindNeigung(Profil& p, double level, double* slope, int* knick) {
  *slope = p.neigung[0];
  for (size_t k = 1; k < p.hoehe.size(); ++k) {
    if (std::fabs(level - p.hoehe[k]) < 1e-6) {
      *slope = p.neigung[k];
      p.hoehe[k] = level;
      *knick = 1;
      return;
    }
    if (level < p.hoehe[k]) return;
    *slope = p.neigung[k];
  }
}

// Separators in line with a neighbouring edge are merged into it.
void trennkantenVerschmelzen(Ring& r) {
  size_t n = r.n();
  Vec<int> weg(n, 0);
  bool any = false;
  auto c = [&](size_t i) -> int& { return r.ecken[i < n ? i : i - n]; };  // i <= n
  // A merge takes a separator on one side: an edge of a roof looks at the
  // separators only, in the same order as at every edge.
  Vec<size_t> trenner, alle(n);
  for (size_t j = 0; j < n; ++j) {
    alle[j] = j;
    if (r.kanten[j].art == 1) trenner.push_back(j);
  }
  if (trenner.empty()) return;
  for (size_t i = 0; i < n; ++i) {
    if (weg[i]) continue;
    for (size_t j : r.kanten[i].art == 1 ? alle : trenner) {
      if (j == i || weg[j] || weg[i]) continue;
      // Only edges meeting end to end merge.
      if (c(i + 1) != c(j) && c(i) != c(j + 1)) continue;
      if (!gleichgerichtetKollinear(P(c(i)), P(c(i + 1)), P(c(j)), P(c(j + 1)))) continue;
      if (c(i + 1) == c(j)) {
        if (r.kanten[j].art == 1) {
          weg[j] = 1;
          c(i + 1) = c(j + 1);
          any = true;
        } else if (r.kanten[i].art == 1) {
          weg[i] = 1;
          c(j) = c(i);
          any = true;
        }
      } else if (c(i) == c(j + 1)) {
        if (r.kanten[j].art == 1) {
          weg[j] = 1;
          c(i) = c(j);
          any = true;
        } else if (r.kanten[i].art == 1) {
          weg[i] = 1;
          c(j + 1) = c(i + 1);
          any = true;
        }
      }
    }
  }
  if (!any) return;
  size_t m = 0;
  for (size_t i = 0; i < n; ++i)
    if (!weg[i]) {
      r.ecken[m] = r.ecken[i];
      r.neigung[m] = r.neigung[i];
      r.knick[m] = r.knick[i];
      r.kanten[m] = r.kanten[i];
      ++m;
    }
  r.ecken.resize(m);
  r.neigung.resize(m);
  r.knick.resize(m);
  r.kanten.resize(m);
}

// The common slope of a run of collinear edges (their indices in the ring);
// it goes into each edge's profile segment active at the level and into the
// child's slopes. The ring's own edges, not their sides: a side cut into
// pieces has several edges in the ring, and only those of the run take it.
void neigungVereinheitlichen(double d, const Vec<int>& kanten, Vec<Profil>& profile, Ring& r,
                             double level) {
  double steil = -1;
  for (int i : kanten)
    if (r.neigung[static_cast<size_t>(i)] < 90 && r.neigung[static_cast<size_t>(i)] > steil)
      steil = r.neigung[static_cast<size_t>(i)];
  double use = d > -1 ? d : steil;
  if (!(use > -1)) return;
  for (int i : kanten) {
    Profil& p = profile[static_cast<size_t>(r.kanten[static_cast<size_t>(i)].kante)];
    size_t aktiv = 0;
    for (size_t k = 1; k < p.hoehe.size(); ++k)
      if (p.hoehe[k] <= level + 1e-6) aktiv = k;
    p.neigung[aktiv] = use;
    r.neigung[static_cast<size_t>(i)] = use;
  }
}

void kollineareKantenAngleichen(Ring& r, Vec<Profil>& profile, double level) {
  size_t n = r.n();
  Vec<int> mark(n, 0);
  auto c = [&](size_t i) { return r.ecken[i < n ? i : i - n]; };  // i <= n
  // The edges' plan directions (the corners stay as they are here), for the
  // cheap rejection before the full test.
  Vec<double> rx(n), ry(n);
  for (size_t i = 0; i < n; ++i) {
    rx[i] = P(c(i + 1)).x - P(c(i)).x;
    ry[i] = P(c(i + 1)).y - P(c(i)).y;
  }
  // Edges by direction, in buckets of 0.01 (directions that agree differ by
  // less than 0.0032): an edge looks at its bucket and the two beside it.
  constexpr double kFach = 0.01;
  const int64_t faecher = static_cast<int64_t>(std::ceil(2 * kPi / kFach));
  Vec<Vec<size_t>> fach(static_cast<size_t>(faecher));
  Vec<int64_t> fachVon(n, -1);
  for (size_t j = 0; j < n; ++j) {
    if (r.kanten[j].art != 0 || !(rx[j] * rx[j] + ry[j] * ry[j] > 0)) continue;
    int64_t f = static_cast<int64_t>(std::floor((std::atan2(ry[j], rx[j]) + kPi) / kFach));
    f = std::clamp<int64_t>(f, 0, faecher - 1);
    fachVon[j] = f;
    fach[static_cast<size_t>(f)].push_back(j);
  }
  Vec<size_t> nahe;
  for (size_t i = 0; i < n; ++i) {
    if (mark[i] || r.kanten[i].art != 0) continue;
    mark[i] = 1;
    Vec<int> kette;
    kette.push_back(static_cast<int>(i));
    nahe.clear();
    if (fachVon[i] >= 0)
      for (int64_t d = -1; d <= 1; ++d) {
        const int64_t f = ((fachVon[i] + d) % faecher + faecher) % faecher;
        for (size_t j : fach[static_cast<size_t>(f)]) nahe.push_back(j);
      }
    std::sort(nahe.begin(), nahe.end());
    nahe.erase(std::unique(nahe.begin(), nahe.end()), nahe.end());
    for (size_t j : nahe) {
      if (mark[j] || r.kanten[j].art != 0) continue;
      if (richtungenWeichenAb(rx[i], ry[i], rx[j], ry[j])) continue;
      if (!gleichgerichtetKollinear(P(c(i)), P(c(i + 1)), P(c(j)), P(c(j + 1)))) continue;
      mark[j] = 1;
      size_t pos = kette.size();
      size_t head = static_cast<size_t>(kette[0]);
      for (size_t q = 0; q < kette.size(); ++q) {
        size_t cur = static_cast<size_t>(kette[q]);
        if (c(j + 1) == c(cur) ||
            gleichgerichtetKollinear(P(c(j + 1)), P(c(cur)), P(c(head)), P(c(head + 1)))) {
          pos = q;
          break;
        }
      }
      kette.insert(kette.begin() + static_cast<long>(pos), static_cast<int>(j));
    }
    if (kette.size() < 2) continue;
    // Runs: each element starts where the previous one ends.
    size_t s = 0;
    while (s < kette.size()) {
      size_t e = s + 1;
      while (e < kette.size() &&
             c(static_cast<size_t>(kette[e])) == c(static_cast<size_t>(kette[e - 1]) + 1))
        ++e;
      if (e - s >= 2) {
        // The run's ring edges kette[s..e) and their kinks.
        const size_t laenge = e - s;
        Vec<int> knicke;
        for (size_t q = s; q < e; ++q) knicke.push_back(r.knick[static_cast<size_t>(kette[q])]);
        int anzahl = 0;
        for (int k : knicke) anzahl += k != 0;
        auto teil = [&](double d, size_t a, size_t b) {
          if (b <= a) return;
          Vec<int> t(kette.begin() + static_cast<long>(s + a), kette.begin() + static_cast<long>(s + b));
          neigungVereinheitlichen(d, t, profile, r, level);
        };
        if (anzahl == 0) {
          teil(-1, 0, laenge);
        } else if (anzahl == 1) {
          size_t p = 0;
          while (!knicke[p]) ++p;
          double sl = r.neigung[static_cast<size_t>(kette[s + p])];
          teil(sl, 0, p);
          teil(sl, p + 1, laenge);
        } else {
          size_t a = 0;
          for (size_t q = 0; q <= laenge; ++q)
            if (q == laenge || knicke[q]) {
              if (q - a >= 2) teil(-1, a, q);
              a = q + 1;
            }
        }
      }
      s = e;
    }
  }
}

// Loops of the cut: at a corner where several edges leave, the loop takes
// the first one clockwise from the way back, so that pieces that only touch
// come apart and a courtyard that reaches the outline joins it.
void schleifenBilden(Vec<SchnittKante>& kanten, Vec<Vec<SchnittKante>>& schleifen) {
  size_t m = kanten.size();
  Vec<int> benutzt(m, 0);
  // The edges by their start corner (in their order within one corner), so
  // that the edges leaving a corner are found without going through all.
  Vec<size_t> nachAnfang(m);
  for (size_t k = 0; k < m; ++k) nachAnfang[k] = k;
  std::sort(nachAnfang.begin(), nachAnfang.end(), [&](size_t x, size_t y) {
    return kanten[x].anfang != kanten[y].anfang ? kanten[x].anfang < kanten[y].anfang : x < y;
  });
  for (size_t s = 0; s < m; ++s) {
    if (benutzt[s]) continue;
    Vec<SchnittKante> loop;
    Vec<size_t> ids;
    size_t cur = s;
    bool zu = false;
    for (size_t guard = 0; guard <= m; ++guard) {
      loop.push_back(kanten[cur]);
      ids.push_back(cur);
      benutzt[cur] = 1;
      const Pkt& v = P(kanten[cur].ende);
      const Pkt& u = P(kanten[cur].anfang);
      double back = std::atan2(u.y - v.y, u.x - v.x);
      long best = -1;
      double bestWinkel = 10;
      const int ende = kanten[cur].ende;
      auto erste = std::lower_bound(nachAnfang.begin(), nachAnfang.end(), ende,
                                    [&](size_t k, int a) { return kanten[k].anfang < a; });
      for (auto it = erste; it != nachAnfang.end() && kanten[*it].anfang == ende; ++it) {
        const size_t k = *it;
        if (benutzt[k] && k != s) continue;
        const Pkt& w = P(kanten[k].ende);
        double out = std::atan2(w.y - v.y, w.x - v.x);
        double turn = back - out;
        while (turn <= 1e-12) turn += 2 * kPi;
        while (turn > 2 * kPi + 1e-12) turn -= 2 * kPi;
        if (turn < bestWinkel) {
          bestWinkel = turn;
          best = static_cast<long>(k);
        }
      }
      if (best < 0) break;
      if (static_cast<size_t>(best) == s) {
        zu = true;
        break;
      }
      cur = static_cast<size_t>(best);
    }
    if (zu) schleifen.push_back(std::move(loop));
  }
}

// Whether the point s (on the plane of wave-front edge j, at its height)
// lies within that edge at that height, its ends taken where the edge meets
// its neighbours then. A separator, and an edge whose ends cannot be placed,
// counts as reached: a false meeting only adds a level, a missed one would
// let the cut run past the event.
bool innerhalbDerKante(const Vec<Welle>& w, size_t j, const Pkt& s) {
  const Welle& k = w[j];
  if (k.trenner || k.kante.art != 0) return true;
  const size_t m = w.size();
  const int vor = w[(j + m - 1) % m].ebene, nach = w[(j + 1) % m].ebene;
  const Ebene &p = E(vor), &q = E(k.ebene), &r = E(nach);
  if (std::fabs(p.a * q.b - p.b * q.a) < 1e-9 || std::fabs(q.a * r.b - q.b * r.a) < 1e-9) return true;
  const Pkt a = eckpunktInHoehe(vor, k.ebene, s.z), b = eckpunktInHoehe(k.ebene, nach, s.z);
  // Along the edge's own direction at the base.
  const Pkt &u0 = P(k.anfang), &u1 = P(k.ende);
  const double ux = u1.x - u0.x, uy = u1.y - u0.y, l = std::hypot(ux, uy);
  if (!(l > 0)) return true;
  const double sa = (a.x * ux + a.y * uy) / l, sb = (b.x * ux + b.y * uy) / l;
  const double sp = (s.x * ux + s.y * uy) / l;
  constexpr double kRand = 1e-4;
  return sp >= std::min(sa, sb) - kRand && sp <= std::max(sa, sb) + kRand;
}

// One level of the layout: the faces up to the node's cut height, and the
// loops above it as children, for the caller to lay out in turn.
void knotenBearbeiten(Knoten& node, double basis, bool wurzel, Lauf& lauf, Vec<Knoten>& fertig) {
  ++lauf.knoten;
  if (lauf.hoechstKnoten && static_cast<size_t>(lauf.knoten) > lauf.hoechstKnoten)
    throw Fehler{kUnbegrenzt};
  Vec<Profil>& profile = *lauf.profile;
  // a. Wave-front edges, ring by ring, with separators at straight corners.
  Vec<Vec<Welle>> wellen;
  for (Ring& r : node.ringe) {
    size_t n = r.n();
    Vec<Welle> w;
    Vec<Kante> kanten;
    Vec<int> ebenen(n);
    for (size_t i = 0; i < n; ++i)
      ebenen[i] = lKantenEbene(P(r.ecken[i]), P(r.ecken[(i + 1) % n]), r.neigung[i],
                              r.kanten[i].art == 0 ? r.kanten[i].kante : -1);
    for (size_t i = 0; i < n; ++i) {
      int a = r.ecken[i], b = r.ecken[(i + 1) % n], c = r.ecken[(i + 2) % n];
      w.push_back({ebenen[i], a, b, 0, r.kanten[i]});
      kanten.push_back(r.kanten[i]);
      // Neighbours on one plane meet along no line: their corner moves
      // along the bisector, as at a straight corner.
      if (ebenen[i] == ebenen[(i + 1) % n] || dreiPunkteKollinear(P(a), P(b), P(c))) {
        Kante t{lauf.trennerNummer++, 1};
        w.push_back({trennebene(P(a), P(b), P(c)), 0, 0, 1, t});
        kanten.push_back(t);
      }
    }
    r.kanten = std::move(kanten);
    wellen.push_back(std::move(w));
  }
  // b. The next kink above the base.
  double unten = wurzel ? -1e11 : basis;
  double best = 1e11;
  for (auto& w : wellen)
    for (auto& k : w) {
      if (k.kante.art != 0) continue;
      const Profil& p = profile[static_cast<size_t>(k.kante.kante)];
      for (size_t s = 1; s < p.hoehe.size(); ++s)
        if (p.hoehe[s] > unten) {
          best = std::min(best, p.hoehe[s]);
          break;
        }
    }
  node.ebene = best;
  // c. The cut height: the lowest meeting of three wave-front planes where a
  // corner meets an edge: the corner's path through another edge's plane
  // counts only where it lies within that edge at that height. (A meeting
  // beyond the edge's ends is no event; cutting there too only adds a level,
  // and a large roof would get hundreds of them.)
  // Each ring's planes are copied out once; for a corner the determinants
  // and heights against a whole ring come first, then the ring's edges are
  // gone through in order.
  // A corner moves in plan along the line of its two planes, by v per unit of
  // height; an edge's ends move so too. A meeting at height z lies within
  // the edge's extent there, so the corner's start lies no farther from the
  // edge's start than (z - basis) * (v + 1.5 * the faster end's v) (the end's
  // move along the edge and the edge's move across it, at most v each).
  // Pairs farther apart than that for the lowest meeting found so far are
  // passed over: the edges are held in a grid, and a corner looks only at
  // the cells within that reach. Corners and edges whose planes are
  // (nearly) parallel in plan, separators and edges of no roof are always
  // looked at, as before.
  struct Ecke {
    Pkt lage;
    double v;  // plan move per unit height; < 0: no bound
  };
  Vec<Vec<Ebene>> ringEbenen(wellen.size());
  Vec<Vec<Ecke>> ecken(wellen.size());
  for (size_t rj = 0; rj < wellen.size(); ++rj) {
    const size_t m = wellen[rj].size();
    for (const Welle& k : wellen[rj]) ringEbenen[rj].push_back(E(k.ebene));
    ecken[rj].resize(m);
    for (size_t i = 0; i < m; ++i) {
      const Ebene &p = ringEbenen[rj][(i + m - 1) % m], &q = ringEbenen[rj][i];
      const double det = p.a * q.b - p.b * q.a;
      Ecke& e = ecken[rj][i];
      e.v = -1;
      if (std::fabs(det) < 1e-9) continue;
      e.lage = eckpunktInHoehe(wellen[rj][(i + m - 1) % m].ebene, wellen[rj][i].ebene, basis);
      const double dx = (p.b * q.c - p.c * q.b) / det, dy = (p.c * q.a - p.a * q.c) / det;
      e.v = std::hypot(dx, dy);
      if (!std::isfinite(e.v) || !std::isfinite(e.lage.x) || !std::isfinite(e.lage.y)) e.v = -1;
    }
  }
  // The edges that can be passed over: their ends' bound and start segment.
  struct Ziel {
    size_t rj, j;
    double vEnde, x0, y0, x1, y1;
  };
  Vec<Ziel> ziele, immer;
  double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300, vMax = 0;
  for (size_t rj = 0; rj < wellen.size(); ++rj) {
    const size_t m = wellen[rj].size();
    for (size_t j = 0; j < m; ++j) {
      const Welle& k = wellen[rj][j];
      const Ecke &ea = ecken[rj][j], &eb = ecken[rj][(j + 1) % m];
      Ziel z{rj, j, 0, 0, 0, 0, 0};
      // An edge of no length at the base has no extent to hold a meeting
      // within: every meeting on its plane counts, near or far.
      const bool ohneLaenge = !(std::hypot(P(k.ende).x - P(k.anfang).x, P(k.ende).y - P(k.anfang).y) > 0);
      if (k.trenner || k.kante.art != 0 || ea.v < 0 || eb.v < 0 || ohneLaenge) {
        immer.push_back(z);
        continue;
      }
      z.vEnde = std::max(ea.v, eb.v);
      z.x0 = std::min(ea.lage.x, eb.lage.x);
      z.x1 = std::max(ea.lage.x, eb.lage.x);
      z.y0 = std::min(ea.lage.y, eb.lage.y);
      z.y1 = std::max(ea.lage.y, eb.lage.y);
      xmin = std::min(xmin, z.x0);
      ymin = std::min(ymin, z.y0);
      xmax = std::max(xmax, z.x1);
      ymax = std::max(ymax, z.y1);
      vMax = std::max(vMax, z.vEnde);
      ziele.push_back(z);
    }
  }
  // The grid: about one edge a cell.
  const double ausdehnung = std::max(xmax - xmin, ymax - ymin);
  const int64_t zn =
      ziele.empty() ? 1 : std::max<int64_t>(1, std::min<int64_t>(256, int64_t(std::sqrt(double(ziele.size())))));
  const double zelle = ziele.empty() || !(ausdehnung > 0) ? 1.0 : ausdehnung / double(zn);
  auto zx = [&](double x) { return std::clamp<int64_t>(int64_t(std::floor((x - xmin) / zelle)), 0, zn - 1); };
  auto zy = [&](double y) { return std::clamp<int64_t>(int64_t(std::floor((y - ymin) / zelle)), 0, zn - 1); };
  // The cells' edges in one array, cell after cell (each cell's in rising
  // order): counted first, then filled.
  Vec<uint32_t> zellenAnfang(static_cast<size_t>(zn * zn) + 1, 0), zellenInhalt;
  for (int durchgang = 0; durchgang < 2; ++durchgang) {
    Vec<uint32_t> stelle;
    if (durchgang == 1) {
      for (size_t c = 1; c < zellenAnfang.size(); ++c) zellenAnfang[c] += zellenAnfang[c - 1];
      zellenInhalt.resize(zellenAnfang.back());
      stelle.assign(zellenAnfang.begin(), zellenAnfang.end() - 1);
    }
    for (size_t t = 0; t < ziele.size(); ++t)
      for (int64_t cy = zy(ziele[t].y0); cy <= zy(ziele[t].y1); ++cy)
        for (int64_t cx = zx(ziele[t].x0); cx <= zx(ziele[t].x1); ++cx) {
          const size_t c = static_cast<size_t>(cy * zn + cx);
          if (durchgang == 0)
            ++zellenAnfang[c + 1];
          else
            zellenInhalt[stelle[c]++] = static_cast<uint32_t>(t);
        }
  }
  Vec<uint32_t> gesehen(ziele.size(), 0);
  uint32_t marke = 0;
  auto pruefen = [&](size_t ri, size_t i, const Ebene& p, const Ebene& q, size_t rj, size_t j) {
    const size_t m = wellen[ri].size();
    if (rj == ri && (j == i || j == (i + m - 1) % m)) return;
    const Ebene& r = ringEbenen[rj][j];
    const double det = schnittDeterminante(p, q, r);
    if (std::fabs(det) < 1e-6) return;
    Pkt s;
    s.z = schnittHoehe(p, q, r, det);
    if (!(s.z > basis + 1e-6 && s.z < best)) return;
    schnittLage(p, q, r, det, &s);
    if (innerhalbDerKante(wellen[rj], j, s)) best = s.z;
  };
  auto fern = [&](const Ecke& e, const Ziel& z) {
    const double dx = std::max({z.x0 - e.lage.x, e.lage.x - z.x1, 0.0});
    const double dy = std::max({z.y0 - e.lage.y, e.lage.y - z.y1, 0.0});
    const double reichweite = (best - basis) * (e.v + 1.5 * z.vEnde) * (1 + 1e-6) + 2e-4;
    return dx * dx + dy * dy > reichweite * reichweite;
  };
  // The neighbours first: most meetings are an edge running out between
  // two corners, and they bound the reach of the rest.
  for (size_t ri = 0; ri < wellen.size(); ++ri) {
    const size_t m = wellen[ri].size();
    for (size_t i = 0; i < m; ++i) {
      const Ebene p = ringEbenen[ri][(i + m - 1) % m], q = ringEbenen[ri][i];
      pruefen(ri, i, p, q, ri, (i + 1) % m);
      pruefen(ri, i, p, q, ri, (i + m - 2) % m);
    }
  }
  for (size_t ri = 0; ri < wellen.size(); ++ri) {
    const size_t m = wellen[ri].size();
    for (size_t i = 0; i < m; ++i) {
      const Ebene p = ringEbenen[ri][(i + m - 1) % m], q = ringEbenen[ri][i];
      for (const Ziel& z : immer) pruefen(ri, i, p, q, z.rj, z.j);
      const Ecke& e = ecken[ri][i];
      const double reichweite =
          e.v < 0 || best >= 1e11 ? 1e300 : (best - basis) * (e.v + 1.5 * vMax) * (1 + 1e-6) + 2e-4;
      if (e.v < 0 || !(reichweite < ausdehnung)) {
        // No bound, or one that reaches over the whole grid: every edge.
        for (const Ziel& z : ziele)
          if (e.v < 0 || !fern(e, z)) pruefen(ri, i, p, q, z.rj, z.j);
        continue;
      }
      if (++marke == 0) {
        std::fill(gesehen.begin(), gesehen.end(), 0);
        marke = 1;
      }
      const int64_t cx0 = zx(e.lage.x - reichweite), cx1 = zx(e.lage.x + reichweite);
      const int64_t cy0 = zy(e.lage.y - reichweite), cy1 = zy(e.lage.y + reichweite);
      for (int64_t cy = cy0; cy <= cy1; ++cy)
        for (int64_t cx = cx0; cx <= cx1; ++cx)
          for (uint32_t k = zellenAnfang[static_cast<size_t>(cy * zn + cx)],
                        kEnde = zellenAnfang[static_cast<size_t>(cy * zn + cx) + 1];
               k < kEnde; ++k) {
            const uint32_t t = zellenInhalt[k];
            if (gesehen[t] == marke) continue;
            gesehen[t] = marke;
            if (!fern(e, ziele[t])) pruefen(ri, i, p, q, ziele[t].rj, ziele[t].j);
          }
    }
  }
  if (best == 1e11) throw Fehler{-9};
  // d. The cut polygon of every ring; e. the strips below it.
  Vec<SchnittKante> schnitt;
  for (auto& wr : wellen) {
    size_t m = wr.size();
    Vec<int> ecke(m);
    for (size_t i = 0; i < m; ++i)
      ecke[i] = punkt(1e-6, eckpunktInHoehe(wr[(i + m - 1) % m].ebene, wr[i].ebene, best));
    for (size_t i = 0; i < m; ++i) {
      int ca = ecke[i], ce = ecke[(i + 1) % m];
      schnitt.push_back({ca, ce, wr[i].kante, false});
      if (wr[i].kante.art != 0) continue;
      FlaechenListe& liste = (*lauf.listen)[static_cast<size_t>(wr[i].kante.kante)];
      const int we = wr[i].ende, wa = wr[i].anfang;
      const bool vier = we != wa && ce != ca && we != ce && wa != ca && we != ca && wa != ce;
      // The strip on top of the edge's last one, in its plane: the face
      // grows by it. The rule hands every level's strip out alone and merges
      // the strips after the walk, face by face over shared edges; that
      // merging grew with the square of an edge's levels, and growing the
      // face here gives the same face at once.
      if (!liste.empty() && liste.back().offen && liste.back().ebene == wr[i].ebene &&
          liste.back().ecken.back() == we && liste.back().links.back() == wa && we != wa) {
        Flaeche& f = liste.back();
        if (ce == ca) {
          f.ecken.push_back(ce);
          f.offen = false;
          continue;
        }
        if (vier) {
          f.ecken.push_back(ce);
          f.links.push_back(ca);
          continue;
        }
      }
      if (!liste.empty()) liste.back().offen = false;
      Flaeche f;
      f.ebene = wr[i].ebene;
      if (vier) {
        f.ecken = {we, ce};
        f.links = {wa, ca};
        f.offen = true;
        liste.push_back(std::move(f));
        continue;
      }
      f.ecken.push_back(we);
      f.ecken.push_back(ce);
      f.ecken.push_back(ca);
      f.ecken.push_back(wa);
      eindeutig(f.ecken);
      if (f.ecken.size() >= 3) liste.push_back(std::move(f));
    }
  }
  // f. Clean-up: split edges at corners lying on them, drop points and
  // edges that cancel.
  // The corners that may lie on an edge are the edges' starts (a split adds
  // no new one): held once each, by x, in the order they first start an
  // edge, so that an edge looks only at the corners within its x bounds.
  // They are held by y as well: an edge goes through the corners within its
  // bounds along the axis that holds fewer of them.
  struct Start {
    double x, y;
    size_t zuerst;
    int punkt;
  };
  Vec<Start> starts, startsY;
  {
    std::unordered_map<int, size_t, std::hash<int>, std::equal_to<int>,
                       HeapAlloc<std::pair<const int, size_t>>>
        erster;
    for (size_t c = 0; c < schnitt.size(); ++c)
      if (erster.emplace(schnitt[c].anfang, c).second)
        starts.push_back({P(schnitt[c].anfang).x, P(schnitt[c].anfang).y, c, schnitt[c].anfang});
    startsY = starts;
    std::sort(starts.begin(), starts.end(), [](const Start& l, const Start& r) { return l.x < r.x; });
    std::sort(startsY.begin(), startsY.end(), [](const Start& l, const Start& r) { return l.y < r.y; });
  }
  Vec<const Start*> kandidaten;
  for (size_t a = 0; a < schnitt.size(); ++a) {
    // An edge with one corner at both ends stays so (a split makes its end
    // another corner).
    if (schnitt[a].anfang == schnitt[a].ende) continue;
    // A corner on the edge lies within its bounds (the test's 1e-6 and
    // rounding well inside 1e-4); the bounds change with a split.
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    auto grenzen = [&]() {
      const Pkt &A = P(schnitt[a].anfang), &B = P(schnitt[a].ende);
      x0 = std::min(A.x, B.x) - 1e-4;
      x1 = std::max(A.x, B.x) + 1e-4;
      y0 = std::min(A.y, B.y) - 1e-4;
      y1 = std::max(A.y, B.y) + 1e-4;
    };
    grenzen();
    kandidaten.clear();
    auto vonX = std::lower_bound(starts.begin(), starts.end(), x0,
                                 [](const Start& l, double v) { return l.x < v; });
    auto bisX = std::upper_bound(vonX, starts.end(), x1, [](double v, const Start& l) { return v < l.x; });
    auto vonY = std::lower_bound(startsY.begin(), startsY.end(), y0,
                                 [](const Start& l, double v) { return l.y < v; });
    auto bisY = std::upper_bound(vonY, startsY.end(), y1, [](double v, const Start& l) { return v < l.y; });
    const bool nachY = bisY - vonY < bisX - vonX;
    for (auto it = nachY ? vonY : vonX, bis = nachY ? bisY : bisX; it != bis; ++it) {
      if (it->x < x0 || it->x > x1 || it->y < y0 || it->y > y1) continue;
      kandidaten.push_back(&*it);
    }
    std::sort(kandidaten.begin(), kandidaten.end(),
              [](const Start* l, const Start* r) { return l->zuerst < r->zuerst; });
    for (const Start* k : kandidaten) {
      const int c = k->punkt;
      const Pkt& C = P(c);
      if (C.x < x0 || C.x > x1 || C.y < y0 || C.y > y1) continue;
      const Pkt &A = P(schnitt[a].anfang), &B = P(schnitt[a].ende);
      if (c == schnitt[a].anfang || c == schnitt[a].ende) continue;
      if (std::fabs(lotAbstand2D(C, A, B, nullptr)) >= 1e-6) continue;
      double t = streckenParameter(A, B, C);
      if (!(t > 1e-6 && t < 0.999999)) continue;
      SchnittKante neu{c, schnitt[a].ende, schnitt[a].kante, false};
      schnitt[a].ende = c;
      schnitt.insert(schnitt.begin() + static_cast<long>(a) + 1, neu);
      grenzen();
    }
  }
  for (auto& k : schnitt)
    if (k.anfang == k.ende) k.weg = true;
  // Edges that cancel: each edge with the first later one running back
  // over it, looked up by its ends.
  {
    auto schluessel = [](int anfang, int ende) {
      return (static_cast<int64_t>(anfang) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(ende));
    };
    std::unordered_map<int64_t, Vec<size_t>, std::hash<int64_t>, std::equal_to<int64_t>,
                       HeapAlloc<std::pair<const int64_t, Vec<size_t>>>>
        nachEnden;
    for (size_t c = 0; c < schnitt.size(); ++c)
      if (!schnitt[c].weg) nachEnden[schluessel(schnitt[c].anfang, schnitt[c].ende)].push_back(c);
    std::unordered_map<int64_t, size_t, std::hash<int64_t>, std::equal_to<int64_t>,
                       HeapAlloc<std::pair<const int64_t, size_t>>>
        zeiger;
    for (size_t a = 0; a < schnitt.size(); ++a) {
      if (schnitt[a].weg) continue;
      const int64_t s2 = schluessel(schnitt[a].ende, schnitt[a].anfang);
      auto it = nachEnden.find(s2);
      if (it == nachEnden.end()) continue;
      size_t& z = zeiger[s2];
      const Vec<size_t>& l = it->second;
      while (z < l.size() && (l[z] <= a || schnitt[l[z]].weg)) ++z;
      if (z < l.size()) schnitt[a].weg = schnitt[l[z]].weg = true;
    }
  }
  Vec<SchnittKante> rest;
  for (auto& k : schnitt)
    if (!k.weg) rest.push_back(k);
  if (rest.empty()) {
    node.ebene = best;
    return;
  }
  // g. Loops; h. children, holes grouped into the outer loop around them.
  Vec<Vec<SchnittKante>> schleifen;
  schleifenBilden(rest, schleifen);
  node.ebene = best;
  Vec<Knoten> kinder;
  Vec<double> aussenFlaeche;
  Vec<Vec<int>> loecher;
  for (auto& s : schleifen) {
    Vec<int> ecken;
    double umfang = 0;
    for (auto& k : s) {
      ecken.push_back(k.anfang);
      umfang += abstand(P(k.anfang), P(k.ende));
    }
    double a2 = flaeche2(ecken);
    if (s.size() < 3 || std::fabs(a2) < 1e-9 * umfang * umfang) continue;
    Ring r;
    r.ecken = ecken;
    for (auto& k : s) {
      r.kanten.push_back(k.kante);
      r.neigung.push_back(90);
      r.knick.push_back(0);
    }
    if (a2 > 0) {
      Knoten kind;
      kind.ringe.push_back(std::move(r));
      kinder.push_back(std::move(kind));
      aussenFlaeche.push_back(a2);
    } else {
      // Holes wait until every outer loop is known.
      Knoten tmp;
      tmp.ringe.push_back(std::move(r));
      kinder.push_back(std::move(tmp));
      aussenFlaeche.push_back(a2);
    }
  }
  Vec<size_t> ziel;
  for (size_t i = 0; i < kinder.size(); ++i) ziel.push_back(i);
  for (size_t i = 0; i < kinder.size(); ++i) {
    if (aussenFlaeche[i] > 0) continue;
    const Ring& loch = kinder[i].ringe[0];
    long bestOuter = -1;
    for (size_t o = 0; o < kinder.size(); ++o) {
      if (aussenFlaeche[o] <= 0) continue;
      bool drin = false;
      for (size_t q = 0; q < loch.n() && !drin; ++q) {
        const Pkt &a = P(loch.ecken[q]), &b = P(loch.ecken[(q + 1) % loch.n()]);
        drin = punktImRing((a.x + b.x) / 2, (a.y + b.y) / 2, kinder[o].ringe[0].ecken);
      }
      if (drin && (bestOuter < 0 || aussenFlaeche[o] < aussenFlaeche[static_cast<size_t>(bestOuter)]))
        bestOuter = static_cast<long>(o);
    }
    ziel[i] = bestOuter < 0 ? static_cast<size_t>(-1) : static_cast<size_t>(bestOuter);
  }
  for (size_t i = 0; i < kinder.size(); ++i)
    if (aussenFlaeche[i] < 0 && ziel[i] != static_cast<size_t>(-1))
      kinder[ziel[i]].ringe.push_back(std::move(kinder[i].ringe[0]));
  for (size_t i = 0; i < kinder.size(); ++i)
    if (aussenFlaeche[i] > 0) fertig.push_back(std::move(kinder[i]));
  // A piece above the cut has no more corners than the outline's size
  // allows; one that grows past it comes from rings that cross.
  for (const Knoten& kind : fertig) {
    size_t ecken = 0;
    for (const Ring& r : kind.ringe) ecken += r.n();
    if (lauf.hoechstEcken && ecken > lauf.hoechstEcken) throw Fehler{kUnbegrenzt};
  }
  // i. The children's slopes at the cut level; j. separators and runs.
  for (Knoten& kind : fertig) {
    for (Ring& r : kind.ringe) {
      for (size_t j = 0; j < r.n(); ++j) {
        if (r.kanten[j].art != 0) {
          r.neigung[j] = 90;
          continue;
        }
        kindNeigung(profile[static_cast<size_t>(r.kanten[j].kante)], best, &r.neigung[j],
                    &r.knick[j]);
      }
      trennkantenVerschmelzen(r);
      kollineareKantenAngleichen(r, profile, best);
    }
  }
}

// The levels of a large roof go deeper than a thread's stack would take as a
// recursion, so the children wait on a list of their own; taking the last
// first keeps the order of a depth-first walk, which numbers the separators.
//
// The walk is bounded by the outline's size: with n edges over all rings and
// k kinks, a sound outline has at most n + k pieces alive at a time, each of
// at most 2n + k corners (a separator beside each corner), and every level
// ends at an event or a kink, so it cuts fewer than (n + k + 1)^2 levels in
// all (star outlines of 200 corners cut about n). The bounds below leave a
// wide margin over that; a walk that passes one is refused (-12) instead of
// filling the list while memory grows, as rings that cross do.
void baumBearbeiten(Knoten& wurzel, Lauf& lauf) {
  struct Offen {
    Knoten knoten;
    double basis;
  };
  size_t n = 0, k = 0;
  for (const Ring& r : wurzel.ringe) n += r.n();
  for (const Profil& p : *lauf.profile) k += p.hoehe.size() > 0 ? p.hoehe.size() - 1 : 0;
  const size_t groesse = n + k + 8;
  lauf.hoechstKnoten = 4 * groesse * groesse;
  lauf.hoechstOffen = 4 * groesse;
  lauf.hoechstEcken = 8 * groesse;
  Vec<Offen> stapel;
  Vec<Knoten> kinder;
  knotenBearbeiten(wurzel, 0, true, lauf, kinder);
  for (size_t i = kinder.size(); i-- > 0;) stapel.push_back({std::move(kinder[i]), wurzel.ebene});
  while (!stapel.empty()) {
    if (stapel.size() > lauf.hoechstOffen) throw Fehler{kUnbegrenzt};
    Offen o = std::move(stapel.back());
    stapel.pop_back();
    kinder.clear();
    knotenBearbeiten(o.knoten, o.basis, false, lauf, kinder);
    for (size_t i = kinder.size(); i-- > 0;) stapel.push_back({std::move(kinder[i]), o.knoten.ebene});
  }
}

// ---- Reference chains.

struct Bezug {
  int ebene = -1;
  Vec<Vec<int>> flaechen;
};

struct RingEingabe {
  Vec<int> ecken;   // point indices
  Vec<int> kante;   // global edge number of each edge
  int basis = 0;    // global number of the ring's edge 0
};

void bezugFlaecheMerken(Bezug& b, Vec<int> ecken) {
  eindeutig(ecken);
  if (ecken.size() < 3) return;
  b.flaechen.push_back(std::move(ecken));
}

// Takes the chains of reference edges out of one ring. reduced gets the
// ring's remaining corners and their edges' global numbers.
void bezugskantenAufloesen(const RingEingabe& ring, Vec<Profil>& profile, Vec<Bezug>& bezug,
                           Vec<int>& redEcken, Vec<int>& redKanten) {
  size_t n = ring.ecken.size();
  auto prof = [&](size_t e) -> Profil& {
    return profile[static_cast<size_t>(ring.basis) + e];
  };
  long first = -1;
  for (size_t e = 0; e < n; ++e)
    if (prof(e).neigung[0] > 0) {
      first = static_cast<long>(e);
      break;
    }
  if (first < 0) throw Fehler{-1};
  bool alle = true;
  for (size_t e = 0; e < n; ++e) alle = alle && prof(e).neigung[0] > 0;
  if (alle) {
    for (size_t e = 0; e < n; ++e) {
      redEcken.push_back(ring.ecken[e]);
      redKanten.push_back(ring.basis + static_cast<int>(e));
    }
    return;
  }
  size_t prev = static_cast<size_t>(first);
  Vec<int> kette;
  size_t nVor = 0;
  size_t redStart = redEcken.size();
  auto c = [&](size_t e) { return ring.ecken[e % n]; };
  for (size_t i = 0; i <= n; ++i) {
    size_t e = (static_cast<size_t>(first) + i) % n;
    double s0 = prof(e).neigung[0];
    if (!(s0 > 0)) {
      kette.push_back(c(e));
      long r = static_cast<long>(std::fabs(s0) - 0.5);
      if (r == static_cast<long>(prev)) ++nVor;
      continue;
    }
    size_t slot = redEcken.size();
    if (i < n) {
      redEcken.push_back(c(e));
      redKanten.push_back(ring.basis + static_cast<int>(e));
    } else {
      slot = redStart;
    }
    if (kette.empty()) {
      prev = e;
      continue;
    }
    size_t next = e;
    kette.push_back(c(e));
    const Pkt A0 = P(c(prev)), A1 = P(c(prev + 1)), B0 = P(c(next)), B1 = P(c(next + 1));
    Bezug& bp = bezug[static_cast<size_t>(ring.basis) + prev];
    Bezug& bn = bezug[static_cast<size_t>(ring.basis) + next];
    bp.ebene = lKantenEbene(A0, A1, prof(prev).neigung[0]);
    bn.ebene = lKantenEbene(B0, B1, prof(next).neigung[0]);
    Pkt I;
    int r = geradenSchnitt(A0, A1, B0, B1, &I);
    if (r == -1) throw Fehler{-1};
    if (r == 0) {
      Pkt F{0, 0, 0};
      lotAbstand2D(P(kette[nVor]), A0, B1, &F);
      F.z = 0;
      double t = streckenParameter(A0, B1, F);
      if (t < -1e-6 || t > 1.000001) throw Fehler{-1};
      int f = punkt(1e-6, F);
      redEcken[slot] = f;
      Vec<int> fp(kette.begin(), kette.begin() + static_cast<long>(nVor) + 1);
      fp.push_back(f);
      Vec<int> fn(kette.begin() + static_cast<long>(nVor), kette.end());
      fn.push_back(f);
      bezugFlaecheMerken(bp, std::move(fp));
      bezugFlaecheMerken(bn, std::move(fn));
    } else {
      I.z = 0;
      int ii = punkt(1e-6, I);
      redEcken[slot] = ii;
      kette.push_back(ii);
      double t1 = streckenParameter(A0, A1, P(ii));
      if (t1 < 1e-6) throw Fehler{-1};
      if (t1 < 1.000001) {
        bezugFlaecheMerken(bn, kette);
      } else {
        double t2 = streckenParameter(B1, B0, P(ii));
        if (t2 < 1e-6) throw Fehler{-1};
        if (t2 < 1.000001) {
          bezugFlaecheMerken(bp, kette);
        } else {
          double D[3];
          ebenenSchnittRichtung(A0, A1, prof(prev).neigung[0], B0, B1, prof(next).neigung[0], D);
          Pkt Ip = P(ii);
          Pkt H{Ip.x + D[0], Ip.y + D[1], Ip.z};
          for (size_t j = 0; j + 1 < kette.size(); ++j) {
            Pkt Q;
            if (geradenSchnitt(Ip, H, P(kette[j]), P(kette[j + 1]), &Q) != 1) continue;
            double t = streckenParameter(P(kette[j]), P(kette[j + 1]), Q);
            if (!(t > -1e-6 && t < 1.000001)) continue;
            Q.z = 0;
            int q = punkt(1e-6, Q);
            Vec<int> fp(kette.begin(), kette.begin() + static_cast<long>(j) + 1);
            fp.push_back(q);
            fp.push_back(ii);
            Vec<int> fn;
            fn.push_back(q);
            fn.insert(fn.end(), kette.begin() + static_cast<long>(j) + 1, kette.end());
            bezugFlaecheMerken(bp, std::move(fp));
            bezugFlaecheMerken(bn, std::move(fn));
            break;
          }
        }
      }
    }
    prev = next;
    kette.clear();
    nVor = 0;
  }
}

// ---- Merging and cleaning the faces.

bool gemeinsameKante(const Flaeche& a, const Flaeche& b, size_t* ta, size_t* sb) {
  size_t na = a.ecken.size(), nb = b.ecken.size();
  if (na > 64 && nb > 64) {
    // Large faces: a's edges sorted by their ends, each looked up once for
    // b's edges in b's order; the same pair as the walk below (the first s,
    // for it the first t).
    Vec<std::pair<uint64_t, size_t>> kanten(na);
    auto schluessel = [](int von, int nach) {
      return (uint64_t(uint32_t(von)) << 32) | uint64_t(uint32_t(nach));
    };
    for (size_t t = 0; t < na; ++t) kanten[t] = {schluessel(a.ecken[t], a.ecken[t + 1 < na ? t + 1 : 0]), t};
    std::sort(kanten.begin(), kanten.end());
    for (size_t s = 0; s < nb; ++s) {
      const uint64_t k = schluessel(b.ecken[s + 1 < nb ? s + 1 : 0], b.ecken[s]);
      auto it = std::lower_bound(kanten.begin(), kanten.end(), std::make_pair(k, size_t(0)));
      if (it != kanten.end() && it->first == k) {
        *ta = it->second;
        *sb = s;
        return true;
      }
    }
    return false;
  }
  for (size_t s = 0; s < nb; ++s) {
    const int bs = b.ecken[s], bs1 = b.ecken[s + 1 < nb ? s + 1 : 0];
    for (size_t t = 0; t < na; ++t)
      if (a.ecken[t] == bs1 && a.ecken[t + 1 < na ? t + 1 : 0] == bs) {
        *ta = t;
        *sb = s;
        return true;
      }
  }
  return false;
}

void verschmelzen(Flaeche& a, Flaeche& b, size_t t, size_t s) {
  size_t nb = b.ecken.size();
  Vec<int> neu(a.ecken.begin(), a.ecken.begin() + static_cast<long>(t) + 1);
  for (size_t k = 2; k < nb; ++k) neu.push_back(b.ecken[(s + k) % nb]);
  neu.insert(neu.end(), a.ecken.begin() + static_cast<long>(t) + 1, a.ecken.end());
  a.ecken = std::move(neu);
  b.status = -1;
  for (int k = 0; k < 3; ++k) {
    a.box[k] = std::min(a.box[k], b.box[k]);
    a.box[3 + k] = std::max(a.box[3 + k], b.box[3 + k]);
  }
}

using btlayout::aufStrecke;

void spitzenEntfernen(Flaeche& f) {
  size_t n = f.ecken.size();
  Vec<std::pair<int, int>> stapel;
  for (size_t jj = n; jj-- > 0;) {
    int a = f.ecken[(jj + n - 1) % n], b = f.ecken[jj];
    if (a == b) continue;
    if (!stapel.empty() && stapel.back().first == b && stapel.back().second == a)
      stapel.pop_back();
    else
      stapel.emplace_back(a, b);
  }
  f.ecken.clear();
  for (size_t k = stapel.size(); k-- > 0;) f.ecken.push_back(stapel[k].second);
  if (f.ecken.size() < 3) {
    f.status = -1;
    f.ecken.clear();
  }
}

// Corners on the straight line between their neighbours go. Each corner is
// tested against the last corner kept and the next one, walking from a
// corner that is surely one (the farthest from their mean: along a straight
// run the distance is largest at an end): the levels put many
// corners close together along a hip, and a test against the two nearest
// would take a real bend of the hip there for a straight line.
void mittelpunkteEntfernen(Vec<int>& ecken) {
  size_t n = ecken.size();
  if (n < 3) return;
  Pkt mitte{0, 0, 0};
  for (int c : ecken) {
    mitte.x += P(c).x / double(n);
    mitte.y += P(c).y / double(n);
    mitte.z += P(c).z / double(n);
  }
  size_t s = 0;
  for (size_t i = 1; i < n; ++i)
    if (abstandQuadrat(P(ecken[i]), mitte) > abstandQuadrat(P(ecken[s]), mitte)) s = i;
  Vec<char> bleibt(n, 0);
  bleibt[s] = 1;
  size_t letzte = s;
  for (size_t k = 1; k < n; ++k) {
    const size_t i = (s + k) % n;
    if (!aufStrecke(P(ecken[i]), P(ecken[letzte]), P(ecken[(i + 1) % n]))) {
      bleibt[i] = 1;
      letzte = i;
    }
  }
  // The ring keeps its own start.
  size_t m = 0;
  for (size_t i = 0; i < n; ++i)
    if (bleibt[i]) ecken[m++] = ecken[i];
  ecken.resize(m);
}

void flaecheBereinigen(Flaeche& f) {
  spitzenEntfernen(f);
  if (f.status != 0) return;
  eindeutig(f.ecken);
  mittelpunkteEntfernen(f.ecken);
  if (f.ecken.size() < 3) {
    f.status = -1;
    f.ecken.clear();
  }
}

void entfernteWeg(FlaechenListe& l) {
  FlaechenListe rest;
  for (auto& f : l)
    if (f.status == 0) rest.push_back(std::move(f));
  l = std::move(rest);
}

void flaechenNachbearbeiten(size_t k, Vec<Bezug>& bezug, Vec<FlaechenListe>& listen) {
  // 0. The faces grown level by level close: their left sides join on.
  for (auto& l : listen)
    for (auto& f : l) {
      f.ecken.insert(f.ecken.end(), f.links.rbegin(), f.links.rend());
      f.links.clear();
      f.offen = false;
    }
  // 1. Extra faces of the reference chains go into lists after the first k.
  for (size_t e = 0; e < bezug.size(); ++e) {
    if (bezug[e].flaechen.empty() || bezug[e].ebene < 0) continue;
    FlaechenListe l;
    for (auto& ecken : bezug[e].flaechen) {
      Flaeche f;
      f.ebene = bezug[e].ebene;
      f.ecken = std::move(ecken);
      // Faces run counter-clockwise seen from above, as the layout's do.
      if (flaeche2(f.ecken) < 0) std::reverse(f.ecken.begin(), f.ecken.end());
      l.push_back(std::move(f));
    }
    listen.push_back(std::move(l));
  }
  bezug.clear();
  // 2. Corners of faces of one plane that lie on an edge are inserted there.
  // Faces are grouped by plane: only faces of one plane take part together.
  size_t ebenen = gEbenen->size();
  Vec<Vec<std::pair<int, int>>> jeEbene(ebenen);
  for (size_t e = 0; e < listen.size(); ++e)
    for (size_t i = 0; i < listen[e].size(); ++i) {
      boxSetzen(listen[e][i]);
      jeEbene[static_cast<size_t>(listen[e][i].ebene)].push_back(
          {static_cast<int>(e), static_cast<int>(i)});
    }
  auto fl = [&](const std::pair<int, int>& k) -> Flaeche& {
    return listen[static_cast<size_t>(k.first)][static_cast<size_t>(k.second)];
  };
  // The pairs whose bounds touch are found by a sweep over the faces' lowest
  // heights (the bounds stay as set above while corners go in); each face
  // then takes the corners of its partners in the group's order, itself
  // among them.
  for (auto& gruppe : jeEbene) {
    const size_t g = gruppe.size();
    Vec<Vec<int>> partner(g);
    Vec<int> folge(g);
    bool endlich = true;
    for (size_t i = 0; i < g; ++i) {
      folge[i] = static_cast<int>(i);
      for (double v : fl(gruppe[i]).box) endlich = endlich && std::isfinite(v);
    }
    if (endlich) {
      auto box = [&](int i) -> const double* { return fl(gruppe[static_cast<size_t>(i)]).box; };
      std::sort(folge.begin(), folge.end(), [&](int x, int y) { return box(x)[2] < box(y)[2]; });
      for (size_t oi = 0; oi < g; ++oi) {
        const int i = folge[oi];
        const Flaeche& a = fl(gruppe[static_cast<size_t>(i)]);
        if (boxenBeruehren(a, a)) partner[static_cast<size_t>(i)].push_back(i);
        for (size_t oj = oi + 1; oj < g && box(folge[oj])[2] <= a.box[5] + 1e-5; ++oj) {
          const int j = folge[oj];
          if (!boxenBeruehren(a, fl(gruppe[static_cast<size_t>(j)]))) continue;
          partner[static_cast<size_t>(i)].push_back(j);
          partner[static_cast<size_t>(j)].push_back(i);
        }
      }
      for (auto& p : partner) std::sort(p.begin(), p.end());
    } else {
      for (size_t i = 0; i < g; ++i)
        for (size_t j = 0; j < g; ++j)
          if (boxenBeruehren(fl(gruppe[i]), fl(gruppe[j]))) partner[i].push_back(static_cast<int>(j));
    }
    for (size_t i = 0; i < g; ++i)
      for (int j : partner[i]) {
        Flaeche *a = &fl(gruppe[i]), *b = &fl(gruppe[static_cast<size_t>(j)]);
        // A threading that does not come to an end fails the layout
        // instead of growing the face without bound.
        if (!btlayout::eckenAufKantenEinfuegen(a->ecken, b->ecken, P)) throw Fehler{-10};
      }
  }
  // 3. Faces of one plane sharing an edge merge within a list.
  for (auto& l : listen) {
    bool merged = true;
    while (merged) {
      merged = false;
      for (size_t i = 0; i < l.size(); ++i) {
        if (l[i].status) continue;
        for (size_t j = i + 1; j < l.size(); ++j) {
          size_t t, s;
          if (l[j].status || l[j].ebene != l[i].ebene || !boxenBeruehren(l[i], l[j]) ||
              !gemeinsameKante(l[i], l[j], &t, &s))
            continue;
          verschmelzen(l[i], l[j], t, s);
          merged = true;
        }
      }
    }
  }
  // 4. ... and across lists, into the earlier one; after a merge the search
  // goes on with the lists after the merged face's.
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t e1 = 0; e1 < listen.size(); ++e1)
      for (size_t ia = 0; ia < listen[e1].size(); ++ia) {
        Flaeche& a = listen[e1][ia];
        if (a.status) continue;
        int ueber = static_cast<int>(e1);
        for (auto& kb : jeEbene[static_cast<size_t>(a.ebene)]) {
          if (kb.first <= ueber) continue;
          Flaeche& b = fl(kb);
          size_t t, s;
          if (b.status || !boxenBeruehren(a, b) || !gemeinsameKante(a, b, &t, &s)) continue;
          verschmelzen(a, b, t, s);
          spitzenEntfernen(a);
          merged = true;
          ueber = kb.first;
          if (a.status) break;
        }
      }
  }
  // 5. Spikes, repeated and middle corners.
  for (auto& l : listen) {
    for (auto& f : l)
      if (f.status == 0) flaecheBereinigen(f);
    entfernteWeg(l);
  }
  // 6. The point table keeps the points the faces of the first k lists use.
  Vec<int> neu(gPunkte->size(), -1);
  for (size_t e = 0; e < k; ++e)
    for (auto& f : listen[e])
      for (int c : f.ecken) neu[static_cast<size_t>(c)] = 0;
  Vec<Pkt> punkte;
  for (size_t i = 0; i < neu.size(); ++i)
    if (neu[i] == 0) {
      neu[i] = static_cast<int>(punkte.size());
      punkte.push_back((*gPunkte)[i]);
    }
  for (size_t e = 0; e < k; ++e)
    for (auto& f : listen[e])
      for (int& c : f.ecken) c = neu[static_cast<size_t>(c)];
  gPunkte->swap(punkte);
  rasterNeu();
  // 7. Near points collapse; vertical and degenerate faces go.
  for (size_t e = 0; e < k; ++e) {
    for (auto& f : listen[e]) {
      if (std::fabs(E(f.ebene).c) < 0.001) {
        f.status = -1;
        continue;
      }
      for (int& c : f.ecken) c = punkt(0.01, P(c));
      eindeutig(f.ecken);
      if (f.ecken.size() < 3) f.status = -1;
    }
    entfernteWeg(listen[e]);
  }
}

int32_t gEbenenLetzterLauf = 0;

// Whether segments ab and cd cross at a point inside both (touching at an
// end, running along each other or meeting at a corner is no crossing).
bool kreuzenSich(const tAusmittlungEcke& a, const tAusmittlungEcke& b, const tAusmittlungEcke& c,
                 const tAusmittlungEcke& d) {
  auto seite = [](const tAusmittlungEcke& p, const tAusmittlungEcke& q, const tAusmittlungEcke& r) {
    const double ux = q.dX - p.dX, uy = q.dY - p.dY, vx = r.dX - p.dX, vy = r.dY - p.dY;
    const double kreuz = ux * vy - uy * vx;
    // Within rounding of the line: on it.
    const double tol = 1e-9 * (std::fabs(ux * vy) + std::fabs(uy * vx)) + 1e-12;
    return kreuz > tol ? 1 : kreuz < -tol ? -1 : 0;
  };
  const int s1 = seite(a, b, c), s2 = seite(a, b, d), s3 = seite(c, d, a), s4 = seite(c, d, b);
  return s1 * s2 < 0 && s3 * s4 < 0;
}

// Whether two edges of the ring that are not neighbours cross. The edges
// are gone through by their left ends, so that only those whose spans in x
// overlap are compared.
bool ringKreuztSich(const tAusmittlungEcke* e, int32_t n) {
  if (n < 4) return false;
  const size_t m = static_cast<size_t>(n);
  Vec<size_t> nachX(m);
  Vec<double> links(m), rechts(m);
  for (size_t i = 0; i < m; ++i) {
    nachX[i] = i;
    links[i] = std::min(e[i].dX, e[(i + 1) % m].dX);
    rechts[i] = std::max(e[i].dX, e[(i + 1) % m].dX);
  }
  std::sort(nachX.begin(), nachX.end(), [&](size_t x, size_t y) { return links[x] < links[y]; });
  for (size_t p = 0; p < m; ++p) {
    const size_t i = nachX[p];
    for (size_t q = p + 1; q < m && links[nachX[q]] <= rechts[i]; ++q) {
      const size_t j = nachX[q];
      if ((i + 1) % m == j || (j + 1) % m == i) continue;
      if (kreuzenSich(e[i], e[(i + 1) % m], e[j], e[(j + 1) % m])) return true;
    }
  }
  return false;
}

// The run's temporaries that live between its steps.
struct Temporaer {
  Vec<Profil> profile;
  Vec<FlaechenListe> listen;
  Vec<Bezug> bezug;
};

int ganzzahl(double v) { return static_cast<int>(v + 0.5); }

// Turns one ring to the wanted orientation in place (new arrays); reference
// numbers inside the ring are renumbered.
void ringDrehen(tAusmittlungEcke** ecken, int32_t n) {
  size_t sz = static_cast<size_t>(n);
  auto* neu = static_cast<tAusmittlungEcke*>(heap_calloc(sz, sizeof(tAusmittlungEcke)));
  if (!neu) throw std::bad_alloc();
  tAusmittlungEcke* alt = *ecken;
  for (int32_t i = 0; i < n; ++i) {
    const tAusmittlungEcke& pos = alt[(n - i) % n];
    const tAusmittlungEcke& seg = alt[(n - 1 - i + n) % n];
    neu[i].dX = pos.dX;
    neu[i].dY = pos.dY;
    neu[i].dZ = seg.dZ;
    neu[i].lAnzahl = seg.lAnzahl;
    neu[i].pAbschnitte = nullptr;
  }
  // Segment arrays are copied so that the caller releases only new arrays.
  for (int32_t i = 0; i < n; ++i) {
    const tAusmittlungEcke& seg = alt[(n - 1 - i + n) % n];
    if (seg.lAnzahl > 0) {
      auto* a = static_cast<tAusmittlungAbschnitt*>(
          heap_calloc(static_cast<size_t>(seg.lAnzahl), sizeof(tAusmittlungAbschnitt)));
      if (!a) {
        for (int32_t k = 0; k < i; ++k) heap_free(neu[k].pAbschnitte);
        heap_free(neu);
        throw std::bad_alloc();
      }
      std::memcpy(a, seg.pAbschnitte, sizeof(tAusmittlungAbschnitt) * static_cast<size_t>(seg.lAnzahl));
      neu[i].pAbschnitte = a;
      if (a[0].lArt == AUSM_ABSCHNITT_BEZUG) {
        int r = ganzzahl(a[0].dNeigung);
        a[0].dNeigung = static_cast<double>(((n - 1 - r) % n + n) % n);
      }
    }
  }
  for (int32_t i = 0; i < n; ++i) heap_free(alt[i].pAbschnitte);
  heap_free(alt);
  *ecken = neu;
}

int lUmlaufsinnEcken(const tAusmittlungEcke* e, int32_t n) {
  double s = 0;
  for (int32_t i = 0; i < n; ++i) {
    const tAusmittlungEcke &a = e[i], &b = e[(i + 1) % n];
    s += a.dX * b.dY - a.dY * b.dX;
  }
  return s > 0 ? 1 : -1;
}

struct RingSicht {
  tAusmittlungEcke* ecken;
  int32_t n;
};

// The faces' plan areas against the rings' (courtyards run clockwise and
// count negative): the tolerance takes the corners joined within 0.01 and
// the slivers dropped along every edge.
bool planDeckt(const Vec<RingSicht>& ringe, const tAusmittlungErgebnis& out) {
  double soll = 0, umfang = 0;
  for (const RingSicht& r : ringe)
    for (int32_t i = 0; i < r.n; ++i) {
      const tAusmittlungEcke &a = r.ecken[i], &b = r.ecken[(i + 1) % r.n];
      soll += a.dX * b.dY - b.dX * a.dY;
      umfang += std::hypot(b.dX - a.dX, b.dY - a.dY);
    }
  double ist = 0;
  for (int32_t f = 0; f < out.lAnzahl; ++f) {
    const tAusmittlungFlaeche& fl = out.pFlaechen[f];
    for (int32_t c = 0; c < fl.lAnzahl; ++c) {
      const double *a = fl.pPunkte[c], *b = fl.pPunkte[(c + 1) % fl.lAnzahl];
      ist += a[0] * b[1] - b[0] * a[1];
    }
  }
  return std::fabs(ist - soll) / 2 <= 1e-6 * std::fabs(soll) / 2 + 0.05 * umfang;
}

int ausmitteln(tAusmittlungEingabe* in, tAusmittlungErgebnis* out) {
  tabellenAnlegen();
  gEbenenLetzterLauf = 0;
  // Every edge has segments, and every value is a finite number of a size
  // a building can have.
  auto massvoll = [](double v) { return std::isfinite(v) && std::fabs(v) < 1e8; };
  auto ringGut = [&](const tAusmittlungEcke* ecken, int32_t n) {
    if (!ecken || n < 3) return false;
    for (int32_t i = 0; i < n; ++i) {
      const tAusmittlungEcke& e = ecken[i];
      if (e.lAnzahl < 1 || !e.pAbschnitte || !massvoll(e.dX) || !massvoll(e.dY)) return false;
      for (int32_t j = 0; j < e.lAnzahl; ++j)
        if (!massvoll(e.pAbschnitte[j].dHoehe) || !massvoll(e.pAbschnitte[j].dNeigung))
          return false;
    }
    return true;
  };
  if (!ringGut(in->pEcken, in->lAnzahl) || in->lAnzahlHoefe < 0 ||
      (in->lAnzahlHoefe > 0 && !in->pHoefe))
    return 0;
  for (int32_t h = 0; h < in->lAnzahlHoefe; ++h)
    if (!ringGut(in->pHoefe[h].pEcken, in->pHoefe[h].lAnzahl)) return 0;
  // A ring that crosses itself has no inside to lay a roof over: the levels
  // above it never run out.
  if (ringKreuztSich(in->pEcken, in->lAnzahl)) {
    gFehlerRingLetzterLauf = 0;
    throw Fehler{kSelbstschnitt};
  }
  for (int32_t h = 0; h < in->lAnzahlHoefe; ++h)
    if (ringKreuztSich(in->pHoefe[h].pEcken, in->pHoefe[h].lAnzahl)) {
      gFehlerRingLetzterLauf = h + 1;
      throw Fehler{kSelbstschnitt};
    }
  // 2. The outline counter-clockwise, courtyards clockwise.
  if (lUmlaufsinnEcken(in->pEcken, in->lAnzahl) < 0) ringDrehen(&in->pEcken, in->lAnzahl);
  for (int32_t h = 0; h < in->lAnzahlHoefe; ++h) {
    tAusmittlungRing& r = in->pHoefe[h];
    if (r.lAnzahl < 3) return 0;
    if (lUmlaufsinnEcken(r.pEcken, r.lAnzahl) > 0) ringDrehen(&r.pEcken, r.lAnzahl);
  }
  Vec<RingSicht> ringe;
  ringe.push_back({in->pEcken, in->lAnzahl});
  for (int32_t h = 0; h < in->lAnzahlHoefe; ++h)
    ringe.push_back({in->pHoefe[h].pEcken, in->pHoefe[h].lAnzahl});
  // 3. Everything lowered to the lowest eaves.
  double H = 1e30;
  for (auto& r : ringe)
    for (int32_t i = 0; i < r.n; ++i) {
      const tAusmittlungAbschnitt& a = r.ecken[i].pAbschnitte[0];
      if (a.lArt == AUSM_ABSCHNITT_TRAUFE && a.dHoehe < H) H = a.dHoehe;
    }
  if (H > 1e29) return 0;
  for (auto& r : ringe)
    for (int32_t i = 0; i < r.n; ++i) {
      tAusmittlungEcke& e = r.ecken[i];
      for (int32_t j = 0; j < e.lAnzahl; ++j) e.pAbschnitte[j].dHoehe -= H;
      tAusmittlungAbschnitt& a = e.pAbschnitte[0];
      if (std::fabs(a.dNeigung - 90) < 0.001) a.dHoehe = 0;
      if (std::fabs(a.dHoehe) < 0.001) a.dHoehe = 0;
    }
  // 4. Corners and profiles, edge numbers over all rings.
  Temporaer tmp;
  Vec<RingEingabe> ein;
  int basis = 0;
  for (auto& r : ringe) {
    RingEingabe re;
    re.basis = basis;
    for (int32_t i = 0; i < r.n; ++i) {
      size_t vorher = gPunkte->size();
      int idx = punkt(0.01, {r.ecken[i].dX, r.ecken[i].dY, 0});
      if (gPunkte->size() == vorher) return 0;  // a corner repeats an earlier one
      re.ecken.push_back(idx);
      re.kante.push_back(basis + i);
      const tAusmittlungEcke& e = r.ecken[i];
      Profil p;
      for (int32_t j = 0; j < e.lAnzahl; ++j) {
        const tAusmittlungAbschnitt& a = e.pAbschnitte[j];
        if (j == 0 && a.dHoehe > 1e-6) {
          p.hoehe.push_back(0);
          p.neigung.push_back(90);
        }
        p.hoehe.push_back(a.dHoehe);
        p.neigung.push_back(a.dNeigung);
      }
      if (e.lAnzahl == 1 && e.pAbschnitte[0].lArt == AUSM_ABSCHNITT_BEZUG)
        p.neigung[0] = -(ganzzahl(e.pAbschnitte[0].dNeigung) + 1);
      tmp.profile.push_back(std::move(p));
    }
    basis += r.n;
    ein.push_back(std::move(re));
  }
  size_t nAlle = static_cast<size_t>(basis);
  // 5. Reference chains out, then the level-by-level layout.
  tmp.bezug.resize(nAlle);
  Knoten wurzel;
  Vec<Profil> redProfile;
  Vec<int> redAlt;  // the input edge of each reduced edge
  for (auto& re : ein) {
    Vec<int> ecken, kanten;
    bezugskantenAufloesen(re, tmp.profile, tmp.bezug, ecken, kanten);
    eindeutig(ecken);
    if (ecken.size() < 3) {
      if (&re == &ein[0]) throw Fehler{-1};
      continue;
    }
    Ring r;
    for (size_t i = 0; i < ecken.size(); ++i) {
      r.ecken.push_back(ecken[i]);
      int alt = kanten[i];
      r.kanten.push_back({static_cast<int>(redAlt.size()), 0});
      redAlt.push_back(alt);
      redProfile.push_back(tmp.profile[static_cast<size_t>(alt)]);
      r.neigung.push_back(redProfile.back().neigung[0]);
      r.knick.push_back(0);
    }
    wurzel.ringe.push_back(std::move(r));
  }
  // Extra faces are lifted into their edge's roof plane.
  for (auto& b : tmp.bezug) {
    if (b.ebene < 0) continue;
    const Ebene e = E(b.ebene);
    if (std::fabs(e.c) < 1e-6) {
      b.flaechen.clear();
      continue;
    }
    for (auto& f : b.flaechen)
      for (int& c : f) {
        Pkt p = P(c);
        p.z = -(e.a * p.x + e.b * p.y + e.d) / e.c;
        c = punkt(1e-6, p);
      }
  }
  // Profile heights within 0.01 of one met before take its value.
  Vec<double> hoehen;
  for (auto& p : redProfile)
    for (double& h : p.hoehe) {
      bool gefunden = false;
      for (double g : hoehen)
        if (std::fabs(h - g) <= 0.01) {
          h = g;
          gefunden = true;
          break;
        }
      if (!gefunden) hoehen.push_back(h);
    }
  size_t k = redAlt.size();
  tmp.listen.resize(k);
  Lauf lauf{&redProfile, &tmp.listen, static_cast<int>(nAlle + k), 0};
  baumBearbeiten(wurzel, lauf);
  gEbenenLetzterLauf = lauf.knoten;
  // Extra faces go with the reduced edge of their input edge.
  Vec<Bezug> bezugRed(k);
  for (size_t i = 0; i < k; ++i) bezugRed[i] = std::move(tmp.bezug[static_cast<size_t>(redAlt[i])]);
  flaechenNachbearbeiten(k, bezugRed, tmp.listen);
  // 6. Output: the faces of each roofed edge, in edge order.
  size_t anzahl = 0;
  for (size_t i = 0; i < k; ++i) anzahl += tmp.listen[i].size();
  Vec<int> listeVon(nAlle, -1);
  for (size_t i = 0; i < k; ++i) listeVon[static_cast<size_t>(redAlt[i])] = static_cast<int>(i);
  out->lAnzahl = 0;
  out->pFlaechen = nullptr;
  if (anzahl > 0) {
    out->pFlaechen =
        static_cast<tAusmittlungFlaeche*>(heap_calloc(anzahl, sizeof(tAusmittlungFlaeche)));
    if (!out->pFlaechen) throw std::bad_alloc();
    for (size_t e = 0; e < nAlle; ++e) {
      if (listeVon[e] < 0) continue;
      auto& l = tmp.listen[static_cast<size_t>(listeVon[e])];
      for (size_t t = 0; t < l.size(); ++t) {
        tAusmittlungFlaeche& f = out->pFlaechen[out->lAnzahl];
        f.pPunkte = static_cast<double(*)[3]>(heap_calloc(l[t].ecken.size(), sizeof(double[3])));
        if (!f.pPunkte) throw std::bad_alloc();
        f.lAnzahl = static_cast<int32_t>(l[t].ecken.size());
        for (size_t c = 0; c < l[t].ecken.size(); ++c) {
          const Pkt& p = P(l[t].ecken[c]);
          f.pPunkte[c][0] = p.x;
          f.pPunkte[c][1] = p.y;
          f.pPunkte[c][2] = p.z + H;
        }
        f.lKante = static_cast<int32_t>(e);
        f.lTeil = static_cast<int32_t>(t);
        ++out->lAnzahl;
      }
    }
  }
  // The faces must cover the plan of the outline less the courtyards; a
  // layout that lost part of the roof on the way fails instead of handing
  // out the rest.
  if (!planDeckt(ringe, *out)) return 0;
  // 7. Face numbers into the segments.
  int e0 = 0;
  for (auto& r : ringe) {
    for (int32_t i = 0; i < r.n; ++i)
      for (int32_t j = 0; j < r.ecken[i].lAnzahl; ++j) r.ecken[i].pAbschnitte[j].lFlaeche = -1;
    for (int32_t i = 0; i < r.n; ++i)
      for (int32_t j = 0; j < r.ecken[i].lAnzahl; ++j) {
        tAusmittlungAbschnitt& a = r.ecken[i].pAbschnitte[j];
        if (a.lArt == AUSM_ABSCHNITT_BEZUG || std::fabs(a.dNeigung - 90) <= 0.001) continue;
        for (int32_t f = 0; f < out->lAnzahl; ++f)
          if (out->pFlaechen[f].lKante == e0 + i && out->pFlaechen[f].lTeil == j) {
            a.lFlaeche = f;
            break;
          }
      }
    for (int32_t i = 0; i < r.n; ++i) {
      tAusmittlungAbschnitt& a = r.ecken[i].pAbschnitte[0];
      if (a.lArt != AUSM_ABSCHNITT_BEZUG) continue;
      int ref = ganzzahl(a.dNeigung);
      if (ref >= 0 && ref < r.n) a.lFlaeche = r.ecken[ref].pAbschnitte[0].lFlaeche;
    }
    e0 += r.n;
  }
  // 9. Heights raised again (reference edges keep the lowered ones).
  for (auto& r : ringe)
    for (int32_t i = 0; i < r.n; ++i) {
      tAusmittlungEcke& e = r.ecken[i];
      if (e.pAbschnitte[0].lArt == AUSM_ABSCHNITT_BEZUG) continue;
      for (int32_t j = 0; j < e.lAnzahl; ++j) e.pAbschnitte[j].dHoehe += H;
    }
  return 1;
}

}  // namespace

extern "C" {

int bDachflaechenAusmitteln(tAusmittlungEingabe* input, tAusmittlungErgebnis* output) {
  int ok = 0;
  output->lAnzahl = 0;
  output->pFlaechen = nullptr;
  gFehlerLetzterLauf = AUSM_FEHLER_KEINER;
  gFehlerRingLetzterLauf = -1;
  int32_t ursache = AUSM_FEHLER_EINGABE;
  try {
    ok = ausmitteln(input, output);
  } catch (const Fehler& f) {
    ok = 0;
    if (f.code == kSelbstschnitt) ursache = AUSM_FEHLER_SELBSTSCHNITT;
    if (f.code == kUnbegrenzt) ursache = AUSM_FEHLER_UNBEGRENZT;
  } catch (const std::bad_alloc&) {
    ok = 0;
    ursache = AUSM_FEHLER_SPEICHER;
  }
  if (!ok) gFehlerLetzterLauf = ursache;
  if (ursache != AUSM_FEHLER_SELBSTSCHNITT) gFehlerRingLetzterLauf = -1;
  // The tables go after every run, failed or not; a failed run hands out no
  // faces.
  tabellenFreigeben();
  if (!ok) AusmittlungErgebnisFreigeben(output);
  return ok;
}

void AusmittlungErgebnisFreigeben(tAusmittlungErgebnis* output) {
  if (output->pFlaechen)
    for (int32_t i = 0; i < output->lAnzahl; ++i) heap_free(output->pFlaechen[i].pPunkte);
  heap_free(output->pFlaechen);
  output->lAnzahl = 0;
  output->pFlaechen = nullptr;
}

static void eckenFreigeben(tAusmittlungEcke* e, int32_t n) {
  if (!e) return;
  for (int32_t i = 0; i < n; ++i) heap_free(e[i].pAbschnitte);
  heap_free(e);
}

void AusmittlungEingabeFreigeben(tAusmittlungEingabe* input) {
  eckenFreigeben(input->pEcken, input->lAnzahl);
  for (int32_t h = 0; h < input->lAnzahlHoefe; ++h)
    eckenFreigeben(input->pHoefe[h].pEcken, input->pHoefe[h].lAnzahl);
  heap_free(input->pHoefe);
  std::memset(input, 0, sizeof *input);
}

int32_t lAusmittlungEbenenLetzterLauf(void) { return gEbenenLetzterLauf; }

int32_t lAusmittlungFehlerLetzterLauf(int32_t* ring) {
  if (ring) *ring = gFehlerRingLetzterLauf;
  return gFehlerLetzterLauf;
}

void BtlibZuruecksetzen(void) {
  btGeoZuruecksetzen();
  btPoolsZuruecksetzen();
  btGeopolyZuruecksetzen();
  btLayoutZuruecksetzen();
}

}  // extern "C"

void btLayoutZuruecksetzen() {
  tabellenFreigeben();
  gEbenenLetzterLauf = 0;
  gFehlerLetzterLauf = AUSM_FEHLER_KEINER;
  gFehlerRingLetzterLauf = -1;
}
