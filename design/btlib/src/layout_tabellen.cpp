// The layout's point and plane tables: the points found again through a
// grid of cells, the planes through the cell of their first part and the
// edge they carry, so that a look-up answers as a scan of the table from
// index 0 would. Also the plan area and the point-in-ring test the phases
// share.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "layout_intern.h"

namespace btlayout {

namespace {

// Points are found through a grid of 0.01 cells (the largest tolerance the
// layout looks points up with); a look-up visits those of the 27 cells
// around the point that the tolerance reaches and answers the lowest index
// within the tolerance, as a scan of the table from index 0 would. Each cell
// keeps its latest point, each point the one entered in its cell before it.
struct Zelle {
  int64_t x, y, z;
  bool operator==(const Zelle& o) const { return x == o.x && y == o.y && z == o.z; }
};

// The cells in open tables (linear probing, at most half full), one table
// of plan cells for each height cell: a level enters as many points as the
// piece has corners, all at its cut height, and a table of nodes spent most
// of the run allocating and chasing them; one table over all three parts
// scattered a level's look-ups over the points of every level before it.
template <class Schluessel, class Streuung>
class OffeneTabelle {
 public:
  // The key's value, nullptr when the key is not entered.
  const int* finden(const Schluessel& k) const {
    if (plaetze_.empty()) return nullptr;
    for (size_t i = start(k);; i = (i + 1) & maske_) {
      const Platz& p = plaetze_[i];
      if (p.wert < 0) return nullptr;
      if (p.schluessel == k) return &p.wert;
    }
  }
  // The key's value, made (-1, for the caller to fill) when it is new.
  int& eintrag(const Schluessel& k) {
    if (2 * (belegt_ + 1) > plaetze_.size()) wachsen();
    size_t i = start(k);
    for (;; i = (i + 1) & maske_) {
      Platz& p = plaetze_[i];
      if (p.wert < 0) break;
      if (p.schluessel == k) return p.wert;
    }
    ++belegt_;
    plaetze_[i].schluessel = k;
    return plaetze_[i].wert;  // the caller overwrites it at once
  }
  void clear() {
    for (Platz& p : plaetze_) p.wert = -1;
    belegt_ = 0;
  }

 private:
  // A slot is free while its value is -1: an entry always gets a value.
  struct Platz {
    Schluessel schluessel{};
    int wert = -1;
  };
  size_t start(const Schluessel& k) const {
    uint64_t h = Streuung{}(k);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<size_t>(h) & maske_;
  }
  void wachsen() {
    Vec<Platz> alt;
    alt.swap(plaetze_);
    plaetze_.assign(alt.empty() ? 16 : 2 * alt.size(), Platz{});
    maske_ = plaetze_.size() - 1;
    for (const Platz& p : alt)
      if (p.wert >= 0) {
        size_t i = start(p.schluessel);
        while (plaetze_[i].wert >= 0) i = (i + 1) & maske_;
        plaetze_[i] = p;
      }
  }
  Vec<Platz> plaetze_;
  size_t maske_ = 0, belegt_ = 0;
};

struct Plan {
  int64_t x, y;
  bool operator==(const Plan& o) const { return x == o.x && y == o.y; }
};
struct PlanStreuung {
  size_t operator()(const Plan& c) const {
    uint64_t h = static_cast<uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
  }
};
struct HoehenStreuung {
  size_t operator()(int64_t z) const { return static_cast<size_t>(static_cast<uint64_t>(z) * 0x165667B19E3779F9ull); }
};

class Raster {
 public:
  // The cell's latest point, nullptr when the cell holds none.
  const int* finden(const Zelle& c) const {
    const int* s = schichten_.finden(c.z);
    return s ? ebenen_[static_cast<size_t>(*s)].finden({c.x, c.y}) : nullptr;
  }
  // The cell's entry, made (-1, for the caller to fill) when it is new.
  int& eintrag(const Zelle& c) {
    int& s = schichten_.eintrag(c.z);
    if (s < 0) {
      s = static_cast<int>(ebenen_.size());
      ebenen_.emplace_back();
    }
    return ebenen_[static_cast<size_t>(s)].eintrag({c.x, c.y});
  }
  void clear() {
    schichten_.clear();
    ebenen_.clear();
  }

 private:
  OffeneTabelle<int64_t, HoehenStreuung> schichten_;
  Vec<OffeneTabelle<Plan, PlanStreuung>> ebenen_;
};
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

Raster* gRaster = nullptr;
Vec<int>* gImRasterVorher = nullptr;  // per point: the cell's point before it, -1 none
EbenenIndex* gEbenenIndex = nullptr;

}  // namespace

Vec<Pkt>* gPunkte = nullptr;
Vec<Ebene>* gEbenen = nullptr;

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

namespace {

// Far-off or undefined values share the outermost cells (no overflowing
// conversion).
int64_t zellenNummer(double v) {
  const double q = v / kZelle;
  if (!(q > -1e18)) return static_cast<int64_t>(-1e18);
  if (q > 1e18) return static_cast<int64_t>(1e18);
  // floor without the library call: the conversion cuts towards zero.
  const int64_t c = static_cast<int64_t>(q);
  return static_cast<double>(c) > q ? c - 1 : c;
}

Zelle zelle(const Pkt& p) { return {zellenNummer(p.x), zellenNummer(p.y), zellenNummer(p.z)}; }

void rasterEintragen(int i) {
  Zelle c = zelle(P(i));
  Vec<int>& vorher = *gImRasterVorher;
  if (vorher.size() <= static_cast<size_t>(i)) vorher.resize(static_cast<size_t>(i) + 1, -1);
  int& letzter = gRaster->eintrag(c);
  vorher[static_cast<size_t>(i)] = letzter;
  letzter = i;
}


}  // namespace

void rasterNeu() {
  gRaster->clear();
  gImRasterVorher->clear();
  for (size_t i = 0; i < gPunkte->size(); ++i) rasterEintragen(static_cast<int>(i));
}

// The cells of the 27 around the point's own that a point within tol of it

namespace {

// can lie in (with room for rounding), along one axis.
void zellenBereich(double v, double tol, int64_t c, int64_t* von, int64_t* bis) {
  *von = std::max(c - 1, zellenNummer(v - 1.5 * tol));
  *bis = std::min(c + 1, zellenNummer(v + 1.5 * tol));
}


}  // namespace

int punkt(double tol, Pkt p) {
  Zelle c = zelle(p);
  int best = -1;
  int64_t x0, x1, y0, y1, z0, z1;
  zellenBereich(p.x, tol, c.x, &x0, &x1);
  zellenBereich(p.y, tol, c.y, &y0, &y1);
  zellenBereich(p.z, tol, c.z, &z0, &z1);
  for (int64_t z = z0; z <= z1; ++z)
    for (int64_t x = x0; x <= x1; ++x)
      for (int64_t y = y0; y <= y1; ++y) {
        aufwandSchritte(1);
        const int* letzter = gRaster->finden({x, y, z});
        if (!letzter) continue;
        int64_t gesehen = 0;
        for (int i = *letzter; i >= 0; i = (*gImRasterVorher)[static_cast<size_t>(i)], ++gesehen)
          if ((best < 0 || i < best) && abstandQuadrat(P(i), p) < tol * tol) best = i;
        aufwandSchritte(gesehen);
      }
  if (best >= 0) return best;
  gPunkte->push_back(p);
  int i = static_cast<int>(gPunkte->size() - 1);
  rasterEintragen(i);
  return i;
}

int punktMitGrad(double tol, const Pkt& p, const Vec<int>& grad) {
  Zelle c = zelle(p);
  int best = -1;
  int64_t x0, x1, y0, y1, z0, z1;
  zellenBereich(p.x, tol, c.x, &x0, &x1);
  zellenBereich(p.y, tol, c.y, &y0, &y1);
  zellenBereich(p.z, tol, c.z, &z0, &z1);
  auto vor = [&](int i, int j) {
    const int gi = grad[static_cast<size_t>(i)], gj = grad[static_cast<size_t>(j)];
    return gi != gj ? gi > gj : i < j;
  };
  for (int64_t z = z0; z <= z1; ++z)
    for (int64_t x = x0; x <= x1; ++x)
      for (int64_t y = y0; y <= y1; ++y) {
        aufwandSchritte(1);
        const int* letzter = gRaster->finden({x, y, z});
        if (!letzter) continue;
        int64_t gesehen = 0;
        for (int i = *letzter; i >= 0; i = (*gImRasterVorher)[static_cast<size_t>(i)], ++gesehen)
          if ((best < 0 || vor(i, best)) && abstandQuadrat(P(i), p) < tol * tol) best = i;
        aufwandSchritte(gesehen);
      }
  return best;
}

namespace {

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

}  // namespace

// A plane is found again within 0.001 only for the edge that made it: the
// planes of two edges nearly in line are that close and still meet, and one
// plane for both would lose their hip. Other planes must agree within 1e-7.
// (The plane table's rule matches any plane within 0.001.)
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

}  // namespace btlayout
