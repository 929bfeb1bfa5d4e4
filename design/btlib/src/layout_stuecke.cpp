// The levels from the root piece up, with pieces carried from level to
// level.
//
// A level cuts its piece at the lowest height where a kink begins or a
// corner's path meets another edge within that edge. Cutting the whole
// piece at every level makes a large outline cost the square of its
// corners: a star of 1,000 corners cuts about 1,000 levels of some 400
// corners each, while each level changes a handful of them. So a piece is
// carried from level to level:
//
//  - its wave edges keep their planes, and each corner keeps the point where
//    it was last placed (lower than the level, where it has not moved
//    since); a corner moves along the line of its two planes, so the face
//    sides between two placed points are straight and the points between
//    them would only be dropped as middle corners;
//  - each corner keeps its lowest meeting with an edge of its piece. After a
//    level only the new corners, and those whose met edge went or no longer
//    holds the meeting, are searched again; every other corner is tried
//    against the edges whose bounds changed alone (a meeting depends on the
//    corner's two planes, the edge's plane and the planes of the edge's
//    neighbours, which bound it);
//  - a level cuts only the corners whose meeting lies at the cut height
//    (with a little room above), the edges they meet and the edges beside
//    them: the window. The untouched stretches between window edges go into
//    the cut as connectors, which join the loops but are never split or
//    cancelled. The cut is cleaned and traced into loops by the same steps
//    as a whole cut.
//
// A level that the window cannot take is cut whole, as before: a kink
// level, a small piece, a window of more than an eighth of the piece, a
// corner where several loop edges leave next to a connector, a separator
// with a length in the window, collinear neighbours of different slopes, a
// loop of no area holding a connector, or several outer loops with
// courtyards to share out; also a piece whose slopes changed in its
// profiles (a run of collinear edges elsewhere evened them out). The whole
// cut places every corner at the level first, so the faces grow as before.
// The faces are those of the whole cut but for points in the middle of
// straight sides, and the edges, loops and children run in its order.
//
// One departure from the level rule, which makes each child ring afresh at
// every level: the window judges whether a corner is straight (a separator
// then moves it along the bisector) or lies between collinear edges (their
// slopes are then evened out) when the corner is made, not again at every
// level. The test is absolute (three points within 1e-6 of a line by their
// distances), so a corner between a long edge and one shrunk to a few
// millimetres passed it only because the short edge had become short, and
// the whole cut then moved the corner along the bisector instead of along
// its two planes: with two slopes the roof went another way. Outlines of
// one slope get the same faces either way; the levels may number a few
// more or fewer. (The planes carried are also those the edges started
// with, where the whole cut makes each edge's plane again from the points
// of its cut: smooth ellipses of 1,000 sides that left hips up to 0.4 mm
// off the straight skeleton now match it node for node.)
#include <algorithm>
#include <cmath>
#include <tuple>

#include "btlib_intern.h"
#include "layout_intern.h"

namespace btlayout {
namespace {

constexpr double kKein = 1e300;
constexpr uint32_t kKeinZiel = UINT32_MAX;
// Pieces with fewer wave edges are cut whole: the window saves nothing there.
// (A check sets it beyond every piece to compare the window with the whole
// cut.)
constexpr size_t kKleinesStueck = 48;
size_t gKleinesStueck = kKleinesStueck;
// A corner whose meeting lies this little above the cut height is cut with
// it (a bigger window only places more points).
constexpr double kMitnehmen = 1e-4;

// A corner's lowest meeting and the next one with another edge: while
// zweites holds, no edge but ziel meets the corner below z2 (kKein: none
// does), so the next one takes over when the met edge goes.
struct Treffer {
  double z = kKein;
  uint32_t ziel = kKeinZiel;  // the met edge's id
  double z2 = kKein;
  uint32_t ziel2 = kKeinZiel;
  bool zweites = true;
  // A meeting z with edge id, lower than the bound looked at.
  void dazu(double zn, uint32_t id) {
    if (id == ziel || id == ziel2) return;
    if (zn < z) {
      if (ziel != kKeinZiel) {
        z2 = z;
        ziel2 = ziel;
        zweites = true;
      }
      z = zn;
      ziel = id;
    } else if (zweites && zn < z2) {
      z2 = zn;
      ziel2 = id;
    }
  }
  // The bound a meeting must lie below to change anything.
  double grenze() const { return zweites ? z2 : z; }
};

struct StueckRing {
  Vec<Welle> w;  // w[k].anfang: where corner k (between w[k-1] and w[k]) was last placed
  Vec<double> neigung;
  Vec<uint32_t> id;
  Vec<int> flaeche;  // the edge's growing face in its list, -1 for none
  Vec<Treffer> t;    // each corner's lowest meeting
  size_t n() const { return w.size(); }
};

struct Stueck {
  Vec<StueckRing> ringe;  // the outline first, then the courtyards
  double basis = 0;
  bool knicke = false;
  uint32_t nummer = 0;
  // The profile changes its slopes were read after; veraltet: a slope read
  // then differs from its edge's plane, which the whole cut lays anew.
  uint64_t profilStand = 0;
  bool veraltet = false;
};

// An edge's slope at a level, read from its profile as a child ring's is.
double aktiveNeigung(const Profil& p, double level) {
  double slope = p.neigung[0];
  for (size_t k = 1; k < p.hoehe.size(); ++k) {
    if (std::fabs(level - p.hoehe[k]) < 1e-6) return p.neigung[k];
    if (level < p.hoehe[k]) return slope;
    slope = p.neigung[k];
  }
  return slope;
}

// Where each wave edge id sits: its piece, ring and place.
struct Lagen {
  Vec<uint32_t> stueck, ring, stelle, marke;
  uint32_t naechstesStueck = 1, naechsteMarke = 0;
  uint32_t neu() {
    stueck.push_back(0);
    ring.push_back(0);
    stelle.push_back(0);
    marke.push_back(0);
    return static_cast<uint32_t>(stueck.size() - 1);
  }
  void setzen(Stueck& s) {
    s.nummer = naechstesStueck++;
    for (size_t r = 0; r < s.ringe.size(); ++r)
      for (size_t k = 0; k < s.ringe[r].n(); ++k) {
        const uint32_t i = s.ringe[r].id[k];
        stueck[i] = s.nummer;
        ring[i] = static_cast<uint32_t>(r);
        stelle[i] = static_cast<uint32_t>(k);
      }
  }
  bool drin(const Stueck& s, uint32_t i) const { return i != kKeinZiel && stueck[i] == s.nummer; }
};

inline size_t vor(size_t i, size_t m) { return (i + m - 1) % m; }
inline size_t nach(size_t i, size_t m) { return (i + 1) % m; }

// Corner i of a ring at height h.
Pkt eckeInHoehe(const StueckRing& r, size_t i, double h) {
  return eckpunktInHoehe(r.w[vor(i, r.n())].ebene, r.w[i].ebene, h);
}

// Whether s (on the plane of edge j at its height) lies within that edge
// there, its ends taken where it meets its neighbours; along the edge's own
// direction, which its plane gives (its corners may sit at other heights).
bool innerhalb(const StueckRing& r, size_t j, const Pkt& s) {
  const Welle& k = r.w[j];
  if (k.trenner || k.kante.art != 0) return true;
  const Ebene& q = E(k.ebene);
  return zwischenDenNachbarn(r.w[vor(j, r.n())].ebene, k.ebene, r.w[nach(j, r.n())].ebene, -q.b, q.a, s);
}

// The height where corner i of ring ri meets edge j of ring rj within that
// edge, above basis and below grenze; kKein for none. The same meeting as
// the whole cut's search computes.
double treffen(const Stueck& s, size_t ri, size_t i, size_t rj, size_t j, double basis, double grenze) {
  const StueckRing& R = s.ringe[ri];
  const size_t m = R.n();
  if (rj == ri && (j == i || j == vor(i, m))) return kKein;
  const Ebene &p = E(R.w[vor(i, m)].ebene), &q = E(R.w[i].ebene), &r = E(s.ringe[rj].w[j].ebene);
  Pkt pt;
  // Nearly parallel planes are met in a frame at the corner.
  const auto ursprung = [&]() {
    const double d2 = p.a * q.b - p.b * q.a;
    if (std::fabs(d2) >= 1e-9) {
      const Pkt lage = eckeInHoehe(R, i, basis);
      const double dx = (p.b * q.c - p.c * q.b) / d2, dy = (p.c * q.a - p.a * q.c) / d2;
      const double v = std::sqrt(dx * dx + dy * dy);
      if (std::isfinite(v) && std::isfinite(lage.x) && std::isfinite(lage.y)) return lage;
    }
    return P(R.w[i].anfang);
  };
  if (!dreiEbenenTreffen(p, q, r, basis, grenze, ursprung, &pt)) return kKein;
  return innerhalb(s.ringe[rj], j, pt) ? pt.z : kKein;
}

// A piece's planes laid out for the searches: each edge's plane and, for
// each corner, the parts of its meeting height with a third plane r that
// depend on its own two planes p and q only: with n = p x q the meeting
// lies at height (r.b u + r.a w - r.d n.z) / (r . n). A pair whose height
// so computed lies clearly outside the range looked at is passed over;
// every other pair is computed as the whole cut computes it.
struct Vorrat {
  Vec<size_t> anfang;  // each ring's first entry
  Vec<double> ea, eb, ec, ed;
  Vec<double> nx, ny, nz, u, w;
  void fuellen(const Stueck& s) {
    anfang.clear();
    size_t m = 0;
    for (const StueckRing& R : s.ringe) {
      anfang.push_back(m);
      m += R.n();
    }
    for (Vec<double>* v : {&ea, &eb, &ec, &ed, &nx, &ny, &nz, &u, &w}) v->resize(m);
    for (size_t ri = 0; ri < s.ringe.size(); ++ri) {
      const StueckRing& R = s.ringe[ri];
      const size_t o = anfang[ri], n = R.n();
      for (size_t k = 0; k < n; ++k) {
        const Ebene& e = E(R.w[k].ebene);
        ea[o + k] = e.a;
        eb[o + k] = e.b;
        ec[o + k] = e.c;
        ed[o + k] = e.d;
      }
      for (size_t k = 0; k < n; ++k) {
        const size_t p = o + vor(k, n), q = o + k;
        nx[q] = eb[p] * ec[q] - ec[p] * eb[q];
        ny[q] = ec[p] * ea[q] - ea[p] * ec[q];
        nz[q] = ea[p] * eb[q] - eb[p] * ea[q];
        u[q] = ed[q] * ea[p] - ed[p] * ea[q];
        w[q] = ed[p] * eb[q] - ed[q] * eb[p];
      }
    }
  }
  // The lowest height at which corner gi may meet the plane of edge gj
  // above basis and below grenze, lowered by the estimate's rounding
  // (basis for pairs it cannot tell); kKein where it clearly cannot.
  double schaetzung(size_t gi, size_t gj, double basis, double grenze) const {
    const double det = ea[gj] * nx[gi] + eb[gj] * ny[gi] + ec[gj] * nz[gi];
    if (!(std::fabs(det) >= 2e-6)) return basis;
    const double t1 = eb[gj] * u[gi], t2 = ea[gj] * w[gi], t3 = ed[gj] * nz[gi];
    const double z = (t1 + t2 - t3) / det;
    const double fehler = 1e-12 * (std::fabs(t1) + std::fabs(t2) + std::fabs(t3)) / std::fabs(det) +
                          1e-9 * (1 + std::fabs(z));
    if (!(z > basis + kEreignisAbstand - fehler && z < grenze + fehler)) return kKein;
    return std::max(basis, z - fehler);
  }
};

// Corner i's lowest meeting with any edge of its piece: its neighbours'
// edges first (most meetings are an edge running out), then every edge
// whose meeting may lie lower.
Treffer suchen(const Stueck& s, const Vorrat& v, size_t ri, size_t i, double basis) {
  Treffer t;
  t.z2 = 1e11;
  const size_t gi = v.anfang[ri] + i;
  auto versuch = [&](size_t rj, size_t j) {
    const double grenze = t.grenze();
    if (v.schaetzung(gi, v.anfang[rj] + j, basis, grenze) >= kKein) return;
    const double z = treffen(s, ri, i, rj, j, basis, grenze);
    if (z < grenze) t.dazu(z, s.ringe[rj].id[j]);
  };
  const size_t m = s.ringe[ri].n();
  versuch(ri, nach(i, m));
  versuch(ri, (i + m - 2) % m);
  for (size_t rj = 0; rj < s.ringe.size(); ++rj) {
    aufwandSchritte(int64_t(s.ringe[rj].n()));
    for (size_t j = 0; j < s.ringe[rj].n(); ++j) versuch(rj, j);
  }
  if (!(t.z2 < 1e11)) t.z2 = kKein;
  return t;
}

double naechsterKnickIn(const Stueck& s, const Vec<Profil>& profile, double unten) {
  double best = 1e11;
  for (const StueckRing& r : s.ringe)
    for (const Welle& k : r.w) best = std::min(best, naechsterKnickDerKante(k, profile, unten));
  return best;
}

// One side of edge k grows by point q: the right side (its end corner's) or
// the left one. The edge's growing face takes it while it still ends where
// the edge's corners were placed; else a face starts there.
void seiteWachsen(StueckRing& r, size_t k, bool rechts, int q, Lauf& lauf) {
  Welle& w = r.w[k];
  if (w.kante.art == 0) {
    FlaechenListe& liste = (*lauf.listen)[static_cast<size_t>(w.kante.kante)];
    int& f = r.flaeche[k];
    const bool gut = f >= 0 && static_cast<size_t>(f) < liste.size() && liste[static_cast<size_t>(f)].offen &&
                     liste[static_cast<size_t>(f)].ebene == w.ebene &&
                     liste[static_cast<size_t>(f)].ecken.back() == w.ende &&
                     liste[static_cast<size_t>(f)].links.back() == w.anfang;
    if (!gut) {
      Flaeche neu;
      neu.ebene = w.ebene;
      neu.ecken.push_back(w.ende);
      neu.links.push_back(w.anfang);
      neu.offen = true;
      liste.push_back(std::move(neu));
      f = static_cast<int>(liste.size() - 1);
    }
    Flaeche& F = liste[static_cast<size_t>(f)];
    Vec<int>& seite = rechts ? F.ecken : F.links;
    if (seite.back() != q) seite.push_back(q);
    // An edge whose sides meet has run out.
    if (F.ecken.back() == F.links.back()) F.offen = false;
  }
  (rechts ? w.ende : w.anfang) = q;
}

// Corner k placed at point q: the sides of its two edges grow by it.
void eckeSetzen(StueckRing& r, size_t k, int q, Lauf& lauf) {
  const size_t m = r.n();
  if (r.w[k].anfang == q) return;
  seiteWachsen(r, vor(k, m), true, q, lauf);
  seiteWachsen(r, k, false, q, lauf);
}

// A piece from a node whose rings were prepared for their level.
Stueck stueckAnlegen(Knoten& node, double basis, Lauf& lauf, Lagen& lagen) {
  Stueck s;
  s.basis = basis;
  // (The wave takes the separators into each ring's edges, not its slopes.)
  Vec<Vec<Welle>> wellen = wellenBilden(node, lauf);
  for (size_t ri = 0; ri < wellen.size(); ++ri) {
    StueckRing R;
    R.w = std::move(wellen[ri]);
    size_t kante = 0;
    for (size_t k = 0; k < R.w.size(); ++k) {
      Welle& w = R.w[k];
      if (w.trenner) {
        // A separator sits at the end corner of the edge before it.
        w.anfang = w.ende = R.w[k - 1].ende;
        R.neigung.push_back(90);
      } else {
        R.neigung.push_back(node.ringe[ri].neigung[kante++]);
      }
      R.id.push_back(lagen.neu());
      int f = -1;
      if (w.kante.art == 0) {
        const FlaechenListe& liste = (*lauf.listen)[static_cast<size_t>(w.kante.kante)];
        if (!liste.empty() && liste.back().offen && liste.back().ebene == w.ebene &&
            liste.back().ecken.back() == w.ende && liste.back().links.back() == w.anfang)
          f = static_cast<int>(liste.size() - 1);
        const Profil& p = (*lauf.profile)[static_cast<size_t>(w.kante.kante)];
        if (p.hoehe.size() > 1 && p.hoehe.back() > basis) s.knicke = true;
      }
      R.flaeche.push_back(f);
    }
    R.t.resize(R.w.size());
    s.ringe.push_back(std::move(R));
  }
  s.profilStand = gProfilStand;
  lagen.setzen(s);
  // A piece too small for the window is cut whole at every level: it needs
  // no meetings (without them a level it grows into is cut whole too).
  size_t m = 0;
  for (const StueckRing& R : s.ringe) m += R.n();
  if (m < gKleinesStueck) return s;
  Vorrat v;
  v.fuellen(s);
  for (size_t ri = 0; ri < s.ringe.size(); ++ri)
    for (size_t i = 0; i < s.ringe[ri].n(); ++i) s.ringe[ri].t[i] = suchen(s, v, ri, i, basis);
  return s;
}

// The piece as a node for the whole cut: every corner placed at the base,
// separators of no length left to the wave (it makes them again).
Knoten knotenAusStueck(Stueck& s, Lauf& lauf) {
  Knoten node;
  for (StueckRing& R : s.ringe) {
    for (size_t k = 0; k < R.n(); ++k)
      if (std::fabs(P(R.w[k].anfang).z - s.basis) > 1e-6)
        eckeSetzen(R, k, punkt(1e-6, eckeInHoehe(R, k, s.basis)), lauf);
    Ring r;
    for (size_t k = 0; k < R.n(); ++k) {
      if (R.w[k].anfang == R.w[k].ende) continue;
      r.ecken.push_back(R.w[k].anfang);
      r.kanten.push_back(R.w[k].kante);
      r.neigung.push_back(R.neigung[k]);
      r.knick.push_back(0);
    }
    if (r.n() >= 3) node.ringe.push_back(std::move(r));
  }
  return node;
}

// What one level made of a piece.
enum class Ausgang { Weiter, Geteilt, Fertig, Ganz };

// A stretch of untouched edges k = von .. bis (in ring order) of a ring.
struct Verbinder {
  size_t ring, von, bis;
};

// An edge of a new ring, with the points it will have once the window's
// corners are placed: a window edge (its source and whether a split cut
// it) or an untouched edge.
struct Teil {
  size_t ring, stelle;
  bool ausFenster, ganz, erster;  // erster: the first part of a split edge
  int anfang, ende;
};

// The order of a whole cut: its edges run ring by ring from each ring's
// first edge (a split's second part after the first), its loops start at
// their first edge and come in the order of their first edges, and the
// children come in the order of their loops. (The order matters: a run of
// collinear edges evens out the slopes in their profiles, which the pieces
// laid out after it take.)
using Schluessel = std::tuple<size_t, size_t, int>;
Schluessel teilSchluessel(const Teil& t) { return Schluessel{t.ring, t.stelle, t.ausFenster && !t.erster}; }

// A child: its rings, the outline first, each built from a loop's parts or
// an untouched ring of the piece.
struct KindRing {
  Schluessel schluessel;
  Vec<Teil> teile;
  long unberuehrt = -1;
};
using Kind = Vec<KindRing>;

// One level cut over its window, step by step; each step but the last
// answers false when the window cannot take the level (then nothing has
// changed but points entered in the table).
struct Fensterschnitt {
  Fensterschnitt(Stueck& stueck, Lauf& l, Lagen& la) : s(stueck), lauf(l), lagen(la) {}
  Stueck& s;
  Lauf& lauf;
  Lagen& lagen;
  size_t m = 0, nr = 0;
  double best = 0;
  Vec<Vec<char>> fenster, treffend;  // window edges; corners meeting at the cut
  Vec<Vec<int>> pt;                  // the window's corners placed at the cut
  Vec<SchnittKante> schnitt, rest;
  Vec<Verbinder> verbinder;
  Vec<std::pair<size_t, size_t>> quellen;  // (ring, edge) of each window edge
  Vec<char> beruehrt;
  Vec<Vec<SchnittKante>> schleifen;
  Vec<size_t> aussen, loecher;  // the outer loops and the courtyards, by number
  size_t K = 0, H = 0;  // outer loops and courtyards after the cut
  Vec<Kind> neue;
  Vec<Vec<Vec<char>>> trennerVor;  // a separator before each part's start corner

  // The cut height and the window: the corners meeting at the cut, their
  // edges and the edges they meet.
  bool waehlen() {
    m = 0;
    for (const StueckRing& R : s.ringe) m += R.n();
    if (m < gKleinesStueck || s.veraltet) return false;
    const double basis = s.basis;
    const double knick = s.knicke ? naechsterKnickIn(s, *lauf.profile, basis) : 1e11;
    double zmin = kKein;
    for (const StueckRing& R : s.ringe)
      for (const Treffer& t : R.t) zmin = std::min(zmin, t.z);
    best = std::min(knick, zmin);
    if (!(best < 1e11) || knick <= zmin + kMitnehmen) return false;
    // The window: the corners meeting at the cut, their edges and the edges
    // they meet.
    nr = s.ringe.size();
    fenster.resize(nr);
    treffend.resize(nr);
    for (size_t ri = 0; ri < nr; ++ri) {
      fenster[ri].assign(s.ringe[ri].n(), 0);
      treffend[ri].assign(s.ringe[ri].n(), 0);
    }
    size_t treffende = 0;
    for (size_t ri = 0; ri < nr; ++ri) {
      const StueckRing& R = s.ringe[ri];
      for (size_t i = 0; i < R.n(); ++i) {
        if (!(R.t[i].z <= best + kMitnehmen)) continue;
        ++treffende;
        treffend[ri][i] = 1;
        fenster[ri][i] = fenster[ri][vor(i, R.n())] = 1;
        const uint32_t z = R.t[i].ziel;
        if (!lagen.drin(s, z)) return false;
        fenster[lagen.ring[z]][lagen.stelle[z]] = 1;
      }
    }
    if (treffende == 0 || treffende * 8 > m) return false;
    return true;
  }

  // The window's corners placed, the cut of window edges and connectors
  // cleaned and traced into loops.
  bool schneiden() {
    // The corners of window edges placed at the cut height.
    pt.resize(nr);
    for (size_t ri = 0; ri < nr; ++ri) {
      const StueckRing& R = s.ringe[ri];
      pt[ri].assign(R.n(), -1);
      for (size_t k = 0; k < R.n(); ++k) {
        if (!fenster[ri][k]) continue;
        // A separator with a length merges with its neighbours in the whole cut.
        if (R.w[k].trenner) {
          const Pkt a = eckeInHoehe(R, k, best), b = eckeInHoehe(R, nach(k, R.n()), best);
          if (std::hypot(b.x - a.x, b.y - a.y) > 1e-9) return false;
        }
        for (size_t c : {k, nach(k, R.n())})
          if (pt[ri][c] < 0) pt[ri][c] = punkt(1e-6, eckeInHoehe(R, c, best));
      }
    }
    // The cut: window edges and connectors, ring by ring.
    beruehrt.assign(nr, 0);
    for (size_t ri = 0; ri < nr; ++ri) {
      const StueckRing& R = s.ringe[ri];
      const size_t n = R.n();
      size_t start = n;
      bool alle = true;
      for (size_t k = 0; k < n; ++k) {
        if (fenster[ri][k] && !fenster[ri][vor(k, n)]) start = std::min(start, k);
        alle = alle && fenster[ri][k];
      }
      if (alle) start = 0;
      if (start == n) continue;  // untouched
      beruehrt[ri] = 1;
      for (size_t g = 0; g < n;) {
        const size_t k = (start + g) % n;
        if (fenster[ri][k]) {
          schnitt.push_back({pt[ri][k], pt[ri][nach(k, n)], R.w[k].kante, false, static_cast<int>(quellen.size())});
          quellen.push_back({ri, k});
          ++g;
          continue;
        }
        size_t bis = k, laenge = 1;
        while (g + laenge < n && !fenster[ri][(start + g + laenge) % n]) {
          bis = (start + g + laenge) % n;
          ++laenge;
        }
        schnitt.push_back({pt[ri][k], pt[ri][nach(bis, n)], {static_cast<int>(verbinder.size()), kVerbinder}, false, -1});
        verbinder.push_back({ri, k, bis});
        g += laenge;
      }
    }
    schnittTeilen(schnitt);
    schnittKuerzen(schnitt);
    for (const SchnittKante& k : schnitt)
      if (!k.weg) rest.push_back(k);
    bool unberuehrt = false;
    for (size_t ri = 0; ri < nr; ++ri) unberuehrt = unberuehrt || !beruehrt[ri];
    if (rest.empty()) {
      if (unberuehrt) return false;
    }
    // Where several edges leave one corner the loops turn by angles, which a
    // connector cannot give.
    {
      Vec<std::pair<int, int>> ab;  // (corner, connector?) of each start and end
      for (const SchnittKante& k : rest) ab.push_back({k.anfang, 0});
      std::sort(ab.begin(), ab.end());
      Vec<int> mehrfach;
      for (size_t i = 1; i < ab.size(); ++i)
        if (ab[i].first == ab[i - 1].first && (mehrfach.empty() || mehrfach.back() != ab[i].first))
          mehrfach.push_back(ab[i].first);
      for (const SchnittKante& k : rest)
        if (k.kante.art == kVerbinder &&
            (std::binary_search(mehrfach.begin(), mehrfach.end(), k.anfang) ||
             std::binary_search(mehrfach.begin(), mehrfach.end(), k.ende)))
          return false;
    }
    if (!rest.empty()) schleifenBilden(rest, schleifen);
    // Every connector must come back in a loop.
    {
      size_t drin = 0;
      for (const auto& sl : schleifen)
        for (const SchnittKante& k : sl) drin += k.kante.art == kVerbinder;
      if (drin != verbinder.size()) return false;
    }
    return true;
  }

  // The loops sorted into outlines and courtyards.
  bool einordnen() {
    // Each loop's area at the cut height.
    // A loop holding the connectors of one ring, and the only loop holding
    // any of that ring's, is that ring shrunk: it keeps its sense, and it has
    // an area (a loop about to vanish has all its corners meeting at the cut,
    // so none of them on a connector). Its area is not summed.
    constexpr size_t kKeiner = SIZE_MAX, kMehrere = SIZE_MAX - 1;
    Vec<size_t> ringDerSchleife(schleifen.size(), kKeiner), schleifeDesRings(nr, kKeiner);
    for (size_t l = 0; l < schleifen.size(); ++l)
      for (const SchnittKante& k : schleifen[l]) {
        if (k.kante.art != kVerbinder) continue;
        const size_t r = verbinder[static_cast<size_t>(k.kante.kante)].ring;
        size_t& a = ringDerSchleife[l];
        a = a == kKeiner || a == r ? r : kMehrere;
        size_t& b = schleifeDesRings[r];
        b = b == kKeiner || b == l ? l : kMehrere;
      }
    for (size_t l = 0; l < schleifen.size(); ++l) {
      const size_t r = ringDerSchleife[l];
      if (r < kMehrere && schleifeDesRings[r] == l) {
        (r == 0 ? aussen : loecher).push_back(l);
        continue;
      }
      const auto& sl = schleifen[l];
      double a2 = 0, umfang = 0;
      size_t ecken = 0;
      bool mitVerbinder = false;
      Pkt erster{}, letzter{};
      auto dazu = [&](const Pkt& p) {
        if (ecken == 0)
          erster = p;
        else {
          a2 += letzter.x * p.y - p.x * letzter.y;
          umfang += std::hypot(p.x - letzter.x, p.y - letzter.y);
        }
        letzter = p;
        ++ecken;
      };
      for (const SchnittKante& k : sl) {
        dazu(P(k.anfang));
        if (k.kante.art != kVerbinder) continue;
        mitVerbinder = true;
        const Verbinder& v = verbinder[static_cast<size_t>(k.kante.kante)];
        const StueckRing& R = s.ringe[v.ring];
        for (size_t c = nach(v.von, R.n()); c != nach(v.bis, R.n()); c = nach(c, R.n()))
          dazu(eckeInHoehe(R, c, best));
      }
      if (ecken > 0) {
        a2 += letzter.x * erster.y - erster.x * letzter.y;
        umfang += std::hypot(erster.x - letzter.x, erster.y - letzter.y);
      }
      if (ecken < 3 || std::fabs(a2) < 1e-9 * umfang * umfang) {
        if (mitVerbinder) return false;
        continue;
      }
      (a2 > 0 ? aussen : loecher).push_back(l);
    }
    K = aussen.size() + (!beruehrt[0] ? 1 : 0);
    H = loecher.size();
    for (size_t ri = 1; ri < nr; ++ri) H += !beruehrt[ri];
    if ((K == 0 && H > 0) || (K >= 2 && H > 0)) return false;
    // An untouched outline must stay the outline.
    if (!beruehrt[0] && !aussen.empty()) return false;

    return true;
  }

  // Where an edge will start (ende false) or end once the window's corners
  // are placed.
  int wirksam(size_t ri, size_t k, bool ende) const {
    const StueckRing& R = s.ringe[ri];
    const size_t c = ende ? nach(k, R.n()) : k;
    if (pt[ri][c] >= 0) return pt[ri][c];
    return ende ? R.w[k].ende : R.w[k].anfang;
  }

  // A loop's edges as parts, from its first edge in the whole cut's order.
  Vec<Teil> teileAus(const Vec<SchnittKante>& sl) const {
    Vec<Teil> t;
    size_t n = 0;
    for (const SchnittKante& k : sl) {
      if (k.kante.art != kVerbinder) {
        ++n;
        continue;
      }
      const Verbinder& v = verbinder[static_cast<size_t>(k.kante.kante)];
      n += (v.bis + s.ringe[v.ring].n() - v.von) % s.ringe[v.ring].n() + 1;
    }
    t.reserve(n);
    for (const SchnittKante& k : sl) {
      if (k.kante.art == kVerbinder) {
        const Verbinder& v = verbinder[static_cast<size_t>(k.kante.kante)];
        const size_t n = s.ringe[v.ring].n();
        for (size_t c = v.von;; c = nach(c, n)) {
          t.push_back({v.ring, c, false, true, true, wirksam(v.ring, c, false), wirksam(v.ring, c, true)});
          if (c == v.bis) break;
        }
        continue;
      }
      const auto [ri, q] = quellen[static_cast<size_t>(k.quelle)];
      const bool ganz = k.anfang == wirksam(ri, q, false) && k.ende == wirksam(ri, q, true);
      t.push_back({ri, q, true, ganz, k.anfang == wirksam(ri, q, false), k.anfang, k.ende});
    }
    size_t erstes = 0;
    for (size_t i = 1; i < t.size(); ++i)
      if (teilSchluessel(t[i]) < teilSchluessel(t[erstes])) erstes = i;
    std::rotate(t.begin(), t.begin() + static_cast<long>(erstes), t.end());
    return t;
  }

  KindRing ausSchleife(size_t l) const {
    KindRing k;
    k.teile = teileAus(schleifen[l]);
    k.schluessel = teilSchluessel(k.teile[0]);
    return k;
  }

  // Corner c's plan at the cut: placed there, or moved along its planes.
  Pkt lageVon(size_t ri, size_t c, int punktNr) const {
    const Pkt& p = P(punktNr);
    return std::fabs(p.z - best) <= 1e-6 ? p : eckeInHoehe(s.ringe[ri], c, best);
  }

  // A corner is new where two edges meet that were no neighbours (the
  // window edges between them ran out or cancelled, or a corner ran into an
  // edge), where a split cut one of them, and where its meeting came at
  // the cut; every other corner keeps its two planes and its meeting.
  bool neueEcke(const Teil& a, const Teil& b) const {
    return a.ring != b.ring || nach(a.stelle, s.ringe[a.ring].n()) != b.stelle || !a.ganz || !b.ganz ||
           treffend[b.ring][b.stelle];
  }

  // The children planned. Checked before anything changes: a new corner
  // beside a separator with a length, or between collinear edges of
  // different slopes, is left to the whole cut (it merges and evens them
  // out); where the wave needs a separator, the corner gets one.
  bool planen() {
    if (K == 1) {
      Kind kind;
      if (!beruehrt[0])
        kind.push_back({Schluessel{0, 0, 0}, {}, 0});
      else
        kind.push_back(ausSchleife(aussen[0]));
      Kind hoefe;
      for (size_t l : loecher) hoefe.push_back(ausSchleife(l));
      for (size_t ri = 1; ri < nr; ++ri)
        if (!beruehrt[ri]) hoefe.push_back({Schluessel{ri, 0, 0}, {}, static_cast<long>(ri)});
      std::sort(hoefe.begin(), hoefe.end(),
                [](const KindRing& a, const KindRing& b) { return a.schluessel < b.schluessel; });
      for (KindRing& h : hoefe) kind.push_back(std::move(h));
      neue.push_back(std::move(kind));
    } else {
      for (size_t l : aussen) {
        Kind kind;
        kind.push_back(ausSchleife(l));
        neue.push_back(std::move(kind));
      }
      std::sort(neue.begin(), neue.end(),
                [](const Kind& a, const Kind& b) { return a[0].schluessel < b[0].schluessel; });
    }
    trennerVor.assign(neue.size(), {});
    for (size_t ki = 0; ki < neue.size(); ++ki)
      for (const KindRing& kr : neue[ki]) {
        const Vec<Teil>& t = kr.teile;
        const size_t n = t.size();
        Vec<char> tv(n, 0);
        for (size_t c = 0; c < n; ++c) {
          const Teil &a = t[vor(c, n)], &b = t[c];
          if (!neueEcke(a, b)) continue;
          const Welle &wa = s.ringe[a.ring].w[a.stelle], &wb = s.ringe[b.ring].w[b.stelle];
          if (wa.trenner || wb.trenner) {
            // A separator of no length at the cut stays; one with a length
            // is for the whole cut.
            const Teil& tr = wa.trenner ? a : b;
            const Pkt p0 = lageVon(tr.ring, tr.stelle, tr.anfang);
            const Pkt p1 = lageVon(tr.ring, nach(tr.stelle, s.ringe[tr.ring].n()), tr.ende);
            if (std::hypot(p1.x - p0.x, p1.y - p0.y) > 1e-9) return false;
            continue;
          }
          const Teil& d = t[nach(c, n)];
          const Pkt pa = lageVon(a.ring, a.stelle, a.anfang), pb = P(b.anfang);
          const Pkt pc = lageVon(d.ring, d.stelle, d.anfang);
          const bool gerade = dreiPunkteKollinear(pa, pb, pc);
          if ((gerade || gleichgerichtetKollinear(pa, pb, pb, pc)) &&
              std::fabs(s.ringe[a.ring].neigung[a.stelle] - s.ringe[b.ring].neigung[b.stelle]) > 1e-12)
            return false;
          if (wa.ebene == wb.ebene || gerade) tv[c] = 1;
        }
        trennerVor[ki].push_back(std::move(tv));
      }

    return true;
  }

  // The faces grown, the children built and their meetings brought up to
  // date; Weiter when the piece goes on as the one child.
  // Child ki built from its plan: its rings, and for each corner whether it
  // is new.
  Stueck kindBauen(size_t ki, Vec<Vec<char>>& neuEcke) {
    Stueck kind;
    kind.basis = best;
    kind.knicke = s.knicke;
    for (size_t ti = 0; ti < neue[ki].size(); ++ti) {
      if (neue[ki][ti].unberuehrt >= 0) {
        kind.ringe.push_back(std::move(s.ringe[static_cast<size_t>(neue[ki][ti].unberuehrt)]));
        neuEcke.push_back(Vec<char>(kind.ringe.back().n(), 0));
        continue;
      }
      const Vec<Teil>& t = neue[ki][ti].teile;
      const Vec<char>& tv = trennerVor[ki][ti];
      StueckRing N;
      Vec<char> ne;
      const size_t n = t.size();
      N.w.reserve(n + 4);
      N.neigung.reserve(n + 4);
      N.id.reserve(n + 4);
      N.flaeche.reserve(n + 4);
      N.t.reserve(n + 4);
      ne.reserve(n + 4);
      for (size_t c = 0; c < n; ++c) {
        const Teil& b = t[c];
        const StueckRing& R = s.ringe[b.ring];
        if (tv[c]) {
          const Teil &a = t[vor(c, n)], &d = t[nach(c, n)];
          const Pkt pa = lageVon(a.ring, a.stelle, a.anfang), pb = P(b.anfang);
          const Pkt pc = lageVon(d.ring, d.stelle, d.anfang);
          N.w.push_back({trennebene(pa, pb, pc), b.anfang, b.anfang, 1, {lauf.trennerNummer++, 1}});
          N.neigung.push_back(90);
          N.id.push_back(lagen.neu());
          N.flaeche.push_back(-1);
          N.t.push_back({});
          ne.push_back(1);
        }
        Welle w = R.w[b.stelle];
        w.anfang = b.anfang;
        w.ende = b.ende;
        N.w.push_back(w);
        N.neigung.push_back(R.neigung[b.stelle]);
        N.id.push_back(b.ganz ? R.id[b.stelle] : lagen.neu());
        N.flaeche.push_back(b.ganz ? R.flaeche[b.stelle] : -1);
        N.t.push_back(R.t[b.stelle]);
        // The corner after a separator is new too.
        ne.push_back(neueEcke(t[vor(c, n)], b) || tv[c]);
      }
      kind.ringe.push_back(std::move(N));
      neuEcke.push_back(std::move(ne));
    }
    size_t ecken = 0;
    for (const StueckRing& R : kind.ringe) ecken += R.n();
    if (lauf.hoechstEcken && ecken > lauf.hoechstEcken) throw Fehler{kUnbegrenzt};
    // The slopes read again where a profile changed since (a sibling's run
    // of collinear edges), as a child ring's are at every level.
    kind.profilStand = gProfilStand;
    if (s.profilStand != gProfilStand)
      for (StueckRing& R : kind.ringe)
        for (size_t k = 0; k < R.n(); ++k) {
          if (R.w[k].kante.art != 0 || R.w[k].trenner) continue;
          const double neu = aktiveNeigung((*lauf.profile)[static_cast<size_t>(R.w[k].kante.kante)], best);
          if (neu != R.neigung[k]) {
            R.neigung[k] = neu;
            kind.veraltet = true;
          }
        }
    return kind;
  }

  // A child's meetings brought up to date: the new corners searched again,
  // every other corner tried against the edges whose bounds changed.
  void treffenNachfuehren(Stueck& kind, const Vec<Vec<char>>& neuEcke, Vorrat& vorrat) {
    lagen.setzen(kind);
    // The edges whose bounds changed: both edges of every new corner.
    const uint32_t marke = ++lagen.naechsteMarke;
    Vec<std::pair<size_t, size_t>> geaendert;
    for (size_t ri = 0; ri < kind.ringe.size(); ++ri) {
      const size_t n = kind.ringe[ri].n();
      for (size_t c = 0; c < n; ++c) {
        if (!neuEcke[ri][c]) continue;
        for (size_t e : {vor(c, n), c}) {
          const uint32_t i = kind.ringe[ri].id[e];
          if (lagen.marke[i] == marke) continue;
          lagen.marke[i] = marke;
          geaendert.push_back({ri, e});
        }
      }
    }
    vorrat.fuellen(kind);
    for (size_t ri = 0; ri < kind.ringe.size(); ++ri) {
      StueckRing& R = kind.ringe[ri];
      for (size_t c = 0; c < R.n(); ++c) {
        Treffer& t = R.t[c];
        if (neuEcke[ri][c]) {
          t = suchen(kind, vorrat, ri, c, best);
          continue;
        }
        // A meeting holds while its edge is in the piece and, where the
        // edge changed its bounds, still lies within it; no other edge can
        // have come lower but the changed ones, tried below. When the met
        // edge goes, the next meeting takes over.
        auto haelt = [&](uint32_t id, double z) {
          if (!lagen.drin(kind, id)) return false;
          return lagen.marke[id] != marke || treffen(kind, ri, c, lagen.ring[id], lagen.stelle[id], best, kKein) == z;
        };
        const bool erstesWeg = !haelt(t.ziel, t.z);
        const bool zweitesWeg = !t.zweites || (t.ziel2 != kKeinZiel && !haelt(t.ziel2, t.z2));
        if (erstesWeg && zweitesWeg) {
          t = suchen(kind, vorrat, ri, c, best);
          continue;
        }
        if (erstesWeg) {
          const bool keines = t.ziel2 == kKeinZiel;
          t = {t.z2, t.ziel2, kKein, kKeinZiel, keines};
        } else if (zweitesWeg) {
          t.z2 = kKein;
          t.ziel2 = kKeinZiel;
          t.zweites = false;
        }
        const size_t gi = vorrat.anfang[ri] + c;
        aufwandSchritte(int64_t(geaendert.size()));
        for (const auto& [rj, j] : geaendert) {
          const double grenze = t.grenze();
          if (vorrat.schaetzung(gi, vorrat.anfang[rj] + j, best, grenze) >= kKein) continue;
          const double z = treffen(kind, ri, c, rj, j, best, grenze);
          if (z < grenze) t.dazu(z, kind.ringe[rj].id[j]);
        }
      }
    }
  }

  Ausgang ausfuehren(Vec<Stueck>& kinder) {
    // Commit: the faces grow by the placed corners.
    for (size_t ri = 0; ri < nr; ++ri) {
      if (!beruehrt[ri]) continue;
      StueckRing& R = s.ringe[ri];
      for (size_t c = 0; c < R.n(); ++c)
        if (pt[ri][c] >= 0) eckeSetzen(R, c, pt[ri][c], lauf);
    }
    ++lauf.knoten;
    if (lauf.hoechstKnoten && static_cast<size_t>(lauf.knoten) > lauf.hoechstKnoten) throw Fehler{kUnbegrenzt};

    Vec<Stueck> fertig;
    Vorrat vorrat;
    for (size_t ki = 0; ki < neue.size(); ++ki) {
      Vec<Vec<char>> neuEcke;
      Stueck kind = kindBauen(ki, neuEcke);
      treffenNachfuehren(kind, neuEcke, vorrat);
      fertig.push_back(std::move(kind));
    }
    if (fertig.size() == 1) {
      s = std::move(fertig[0]);
      return Ausgang::Weiter;
    }
    kinder = std::move(fertig);
    return Ausgang::Geteilt;
  }
};

Ausgang ebeneImFenster(Stueck& s, Lauf& lauf, Lagen& lagen, Vec<Stueck>& kinder) {
  Fensterschnitt f(s, lauf, lagen);
  if (!f.waehlen() || !f.schneiden() || !f.einordnen()) return Ausgang::Ganz;
  if (f.K == 0) return Ausgang::Fertig;
  if (!f.planen()) return Ausgang::Ganz;
  return f.ausfuehren(kinder);
}

}  // namespace

// The levels of a large roof go deeper than a thread's stack would take as a
// recursion, so the pieces wait on a list of their own; taking the last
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
  size_t n = 0, k = 0;
  for (const Ring& r : wurzel.ringe) n += r.n();
  for (const Profil& p : *lauf.profile) k += p.hoehe.size() > 0 ? p.hoehe.size() - 1 : 0;
  const size_t groesse = n + k + 8;
  lauf.hoechstKnoten = 4 * groesse * groesse;
  lauf.hoechstOffen = 4 * groesse;
  lauf.hoechstEcken = 8 * groesse;
  Lagen lagen;
  Vec<Stueck> stapel;
  auto ablegen = [&](Vec<Knoten>& knoten, double basis) {
    for (size_t i = knoten.size(); i-- > 0;) stapel.push_back(stueckAnlegen(knoten[i], basis, lauf, lagen));
  };
  Vec<Knoten> kinder;
  knotenBearbeiten(wurzel, 0, true, lauf, kinder);
  ablegen(kinder, wurzel.ebene);
  Vec<Stueck> teile;
  while (!stapel.empty()) {
    if (stapel.size() > lauf.hoechstOffen) throw Fehler{kUnbegrenzt};
    Stueck s = std::move(stapel.back());
    stapel.pop_back();
    for (;;) {
      aufwandPruefen();
      teile.clear();
      const Ausgang a = ebeneImFenster(s, lauf, lagen, teile);
      if (a == Ausgang::Weiter) continue;
      if (a == Ausgang::Fertig) break;
      if (a == Ausgang::Geteilt) {
        for (size_t i = teile.size(); i-- > 0;) stapel.push_back(std::move(teile[i]));
        break;
      }
      Knoten node = knotenAusStueck(s, lauf);
      kinder.clear();
      knotenBearbeiten(node, s.basis, false, lauf, kinder);
      ablegen(kinder, node.ebene);
      break;
    }
  }
}

}  // namespace btlayout

void btLayoutFensterAb(size_t wellenkanten) {
  btlayout::gKleinesStueck = wellenkanten ? wellenkanten : btlayout::kKleinesStueck;
}
