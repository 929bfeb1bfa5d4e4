// The face layout's shared pieces: the heap-backed vectors, the point and
// plane tables (one run at a time), the small geometry every phase uses and
// the records the phases hand on (profiles, rings, levels, faces). Only the
// layout's own files include it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <numbers>
#include <vector>

#include "btlib.h"
#include "layout_kanten.h"
#include "libs/designcore/include/designcore.h"

namespace btlayout {

// A failure of the layout with its code (-1 memory or unclosable chain, -3
// short edge, -4 flat slope, -9 no cut height, -10 corners threaded into
// edges without end, -11 a ring crossing itself, -12 more levels or pieces
// than the outline's size allows, -13 the run's budget of working memory or
// time spent).
struct Fehler {
  int code;
};
constexpr int kSelbstschnitt = -11;
constexpr int kUnbegrenzt = -12;
constexpr int kAufwand = -13;

// The budget of one run: its working memory (every Vec's blocks) and its
// work, counted in steps. A run that would pass either is refused
// (kAufwand) instead of taking the machine's memory or the user's minutes.
// Both are counted, not timed, so that one outline gets one answer on every
// machine, in every build and under any load: a step is one candidate a
// search looks at (a corner against an edge, a point of the point table, a
// grid cell, an edge of a cut), and a step took 3.5 to 6 ns in the plain
// build and about 13 ns under the sanitizers (the roof benchmark
// roofgenx_repeat_bench gives the figures;
// design/roof/tests/recompute_repeat_test.cpp holds computations to them).
// The thread's CPU time is taken for the statistics only.
struct Aufwand {
  bool aktiv = false;
  int64_t lebend = 0;        // bytes of the run's Vecs now
  int64_t hoechst = 0;       // the most they held at a time
  int64_t grenzeBytes = 0;
  int64_t schritte = 0;      // the steps taken
  int64_t grenzeSchritte = 0;
  double anfang = 0;         // the thread's CPU time at the run's start
};
extern Aufwand gAufwand;
void aufwandBeginnen();
void aufwandBeenden();
// n more steps; throws Fehler{kAufwand} once the run has taken more than
// its budget allows.
inline void aufwandSchritte(int64_t n) {
  gAufwand.schritte += n;
  if (gAufwand.aktiv && gAufwand.schritte > gAufwand.grenzeSchritte) throw Fehler{kAufwand};
}
// One step (a level, a piece): throws when the run has spent its budget.
inline void aufwandPruefen() { aufwandSchritte(1); }
inline void aufwandBelasten(size_t bytes) {
  if (!gAufwand.aktiv) return;
  gAufwand.lebend += int64_t(bytes);
  if (gAufwand.lebend > gAufwand.grenzeBytes) {
    gAufwand.lebend -= int64_t(bytes);
    throw Fehler{kAufwand};
  }
  if (gAufwand.lebend > gAufwand.hoechst) gAufwand.hoechst = gAufwand.lebend;
}
inline void aufwandEntlasten(size_t bytes) {
  if (gAufwand.aktiv) gAufwand.lebend -= int64_t(bytes);
}

template <class T>
struct HeapAlloc {
  using value_type = T;
  HeapAlloc() = default;
  template <class U>
  HeapAlloc(const HeapAlloc<U>&) {}
  T* allocate(size_t n) {
    aufwandBelasten(n * sizeof(T));
    void* p = heap_malloc(n * sizeof(T));
    if (!p) {
      aufwandEntlasten(n * sizeof(T));
      throw std::bad_alloc();
    }
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) {
    aufwandEntlasten(n * sizeof(T));
    heap_free(p);
  }
  template <class U>
  bool operator==(const HeapAlloc<U>&) const { return true; }
  template <class U>
  bool operator!=(const HeapAlloc<U>&) const { return false; }
};
template <class T>
using Vec = std::vector<T, HeapAlloc<T>>;


// The last run's cause of failure (AUSM_FEHLER_*) and, for a ring crossing
// itself, its number (0 the outline, h + 1 courtyard h).

constexpr double kPi = std::numbers::pi;
inline double rad(double d) { return d * kPi / 180.0; }

struct Pkt {
  double x, y, z;
};
struct Ebene {
  double a, b, c, d;
  int kante = -1;  // the edge whose roof the plane carries, -1 for none
};


// ---- Point and plane tables (layout_tabellen.cpp).
extern Vec<Pkt>* gPunkte;
extern Vec<Ebene>* gEbenen;
void tabellenAnlegen();
void tabellenFreigeben();
// The point within tol of p with the lowest index, entered when there is none.
int punkt(double tol, Pkt p);
// Of the points within tol of p, the one the most faces use (grad, by
// point), the lowest index among equals; -1 for none.
int punktMitGrad(double tol, const Pkt& p, const Vec<int>& grad);
// The point look-up built again over the whole table (after it was renumbered).
void rasterNeu();
// The plane's index, entered when no plane agrees with it.
int ebene(Ebene e);

inline const Pkt& P(int i) { return (*gPunkte)[static_cast<size_t>(i)]; }
inline const Ebene& E(int i) { return (*gEbenen)[static_cast<size_t>(i)]; }

inline double abstandQuadrat(const Pkt& p, const Pkt& q) {
  double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
  return dx * dx + dy * dy + dz * dz;
}
inline double abstand(const Pkt& p, const Pkt& q) { return std::sqrt(abstandQuadrat(p, q)); }

// ---- Helpers.

inline double lotAbstand2D(const Pkt& p, const Pkt& a, const Pkt& b, Pkt* fuss) {
  double l = std::hypot(b.x - a.x, b.y - a.y);
  double ux = (b.x - a.x) / l, uy = (b.y - a.y) / l;
  double d = (p.x - a.x) * uy - (p.y - a.y) * ux;
  if (fuss) {
    fuss->x = p.x - d * uy;
    fuss->y = p.y + d * ux;
  }
  return d;
}

inline double streckenParameter(const Pkt& a, const Pkt& b, const Pkt& p) {
  double dx = b.x - a.x, dy = b.y - a.y;
  if (std::fabs(dx) < std::fabs(dy)) return (p.y - a.y) / dy;
  if (dx != 0) return (p.x - a.x) / dx;
  return 0;
}

inline int geradenSchnitt(const Pkt& p1, const Pkt& p2, const Pkt& p3, const Pkt& p4, Pkt* out) {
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
inline bool richtungenWeichenAb(double ax, double ay, double bx, double by) {
  const double skalar = ax * bx + ay * by;
  if (!(skalar > 0)) return true;
  const double kreuz = ax * by - ay * bx;
  return kreuz * kreuz > 1e-5 * (ax * ax + ay * ay) * (bx * bx + by * by);
}

inline bool gleichgerichtetKollinear(const Pkt& p1, const Pkt& p2, const Pkt& p3, const Pkt& p4) {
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

inline bool dreiPunkteKollinear(const Pkt& p, const Pkt& q, const Pkt& r) {
  double pq = abstand(p, q), qr = abstand(q, r), pr = abstand(p, r);
  return std::fabs(pq + qr - pr) < 1e-6 || std::fabs(pq + pr - qr) < 1e-6 ||
         std::fabs(qr + pr - pq) < 1e-6;
}

template <class V>
inline void eindeutig(V& list) {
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
  // By value, then by place.
  paareSortieren(nachWert);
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
inline int lKantenEbene(const Pkt& p1, const Pkt& p2, double slope, int kante = -1) {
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

inline void ebenenSchnittRichtung(const Pkt& p1, const Pkt& p2, double s1, const Pkt& p3,
                           const Pkt& p4, double s2, double* out) {
  // Copies: the second look-up may grow the table.
  const Ebene e1 = E(lKantenEbene(p1, p2, s1));
  const Ebene e2 = E(lKantenEbene(p3, p4, s2));
  double n1[3] = {e1.a, e1.b, e1.c}, n2[3] = {e2.a, e2.b, e2.c};
  VektorKreuzprodukt(n1, n2, out);
}

inline int trennebene(const Pkt& a, const Pkt& m, const Pkt& b) {
  double f1 = std::atan2(a.y - m.y, a.x - m.x), f2 = std::atan2(b.y - m.y, b.x - m.x);
  double f = (f1 + f2) / 2;
  return ebene({std::sin(f), -std::cos(f), 0, std::cos(f) * m.y - std::sin(f) * m.x});
}

inline Pkt eckpunktInHoehe(int i, int j, double h) {
  const Ebene &p = E(i), &q = E(j);
  double det = p.a * q.b - p.b * q.a;
  double ri = -(p.c * h + p.d), rj = -(q.c * h + q.d);
  return {(ri * q.b - p.b * rj) / det, (p.a * rj - ri * q.a) / det, h};
}

// The meeting point of three planes, in parts: the determinant (below 1e-6
// they meet in no point; the search for the cut height goes down to 1e-9
// in a frame of its own), the height and the plan position. The step that
// looks for the cut height takes the first two for many planes at once and
// the last only where it needs it.
inline double schnittDeterminante(const Ebene& p, const Ebene& q, const Ebene& r) {
  return p.a * (q.b * r.c - q.c * r.b) - p.b * (q.a * r.c - q.c * r.a) +
         p.c * (q.a * r.b - q.b * r.a);
}
inline double schnittHoehe(const Ebene& p, const Ebene& q, const Ebene& r, double det) {
  double d1 = -p.d, d2 = -q.d, d3 = -r.d;
  return (p.a * (q.b * d3 - d2 * r.b) - p.b * (q.a * d3 - d2 * r.a) +
          d1 * (q.a * r.b - q.b * r.a)) /
         det;
}
inline void schnittLage(const Ebene& p, const Ebene& q, const Ebene& r, double det, Pkt* out) {
  double d1 = -p.d, d2 = -q.d, d3 = -r.d;
  out->x = (d1 * (q.b * r.c - q.c * r.b) - p.b * (d2 * r.c - q.c * d3) +
            p.c * (d2 * r.b - q.b * d3)) /
           det;
  out->y = (p.a * (d2 * r.c - q.c * d3) - d1 * (q.a * r.c - q.c * r.a) +
            p.c * (q.a * d3 - d2 * r.a)) /
           det;
}

// Whether the point s (on the plane eigene of a wave edge, at its height)
// lies within that edge at that height, its ends taken where it meets its
// neighbours' planes vor and nach then, measured along the direction
// (ux, uy). Planes that meet in no corner leave it within: a false meeting
// only adds a level, a missed one would let the cut run past the event.
inline bool zwischenDenNachbarn(int vor, int eigene, int nach, double ux, double uy, const Pkt& s) {
  const Ebene &p = E(vor), &q = E(eigene), &r = E(nach);
  if (std::fabs(p.a * q.b - p.b * q.a) < 1e-9 || std::fabs(q.a * r.b - q.b * r.a) < 1e-9) return true;
  const Pkt a = eckpunktInHoehe(vor, eigene, s.z), b = eckpunktInHoehe(eigene, nach, s.z);
  const double l = std::hypot(ux, uy);
  if (!(l > 0)) return true;
  const double sa = (a.x * ux + a.y * uy) / l, sb = (b.x * ux + b.y * uy) / l;
  const double sp = (s.x * ux + s.y * uy) / l;
  constexpr double kRand = 1e-4;
  return sp >= std::min(sa, sb) - kRand && sp <= std::max(sa, sb) + kRand;
}

// How far above a level's base a meeting must lie to count as the next
// event. The rule asks for more than 1e-6. A cut taken at one event leaves
// the edges of another event that lies a hair above it (a symmetric outline
// gives many such pairs: an ellipse's two sides run out on its axis at one
// height) a few millionths long, and those edges run out within 1e-6 above
// the cut. Passed over, the next cut went far beyond them, the short edges
// came out turned round, their planes faced the other way and the layout
// lost its plan; an ellipse of 1,500 exact corners was refused. The
// meetings just above the base count from 1e-8 on: a cut at the base
// itself is still never taken again, and every level still rises.
constexpr double kEreignisAbstand = 1e-8;

// Where three planes meet, when above basis (by more than kEreignisAbstand)
// and below grenze. The rule takes no meeting of three planes whose determinant is
// below 1e-6. Three edges in a row of a smooth outline (a few tenths of a
// degree apart) give determinants of about 1e-7: the short edge between
// two of them never ran out, turned round past its end and the roof over
// it went wrong (or was refused as not covering its plan). Such meetings
// count down to 1e-9, computed in a frame at the corner (ursprung() gives
// its plan position at basis), so that the far origin's rounding is not
// divided by the small determinant; every other meeting is computed as
// before.
template <class Ursprung>
inline bool dreiEbenenTreffen(const Ebene& p, const Ebene& q, const Ebene& r, double basis, double grenze,
                              Ursprung ursprung, Pkt* s) {
  aufwandSchritte(1);
  const double det = schnittDeterminante(p, q, r);
  if (std::fabs(det) < 1e-9) return false;
  if (std::fabs(det) >= 1e-6) {
    s->z = schnittHoehe(p, q, r, det);
    if (!(s->z > basis + kEreignisAbstand && s->z < grenze)) return false;
    schnittLage(p, q, r, det, s);
    return true;
  }
  Pkt o = ursprung();
  o.z = basis;
  auto lokal = [&](const Ebene& e) {
    Ebene l = e;
    l.d = e.d + e.a * o.x + e.b * o.y + e.c * o.z;
    return l;
  };
  const Ebene pl = lokal(p), ql = lokal(q), rl = lokal(r);
  s->z = schnittHoehe(pl, ql, rl, det) + o.z;
  if (!(s->z > basis + kEreignisAbstand && s->z < grenze)) return false;
  schnittLage(pl, ql, rl, det, s);
  s->x += o.x;
  s->y += o.y;
  return true;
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

// An edge of a cut. A piece carried lazily hands its untouched stretches to
// the cut as connectors (art 2): they join the loops but are never split,
// cancelled or turned through; quelle names the wave edge a cut edge comes
// from (-1 for none), and a split hands it on to both parts.
struct SchnittKante {
  int anfang, ende;
  Kante kante;
  bool weg;
  int quelle = -1;
};
constexpr int kVerbinder = 2;

struct Bezug {
  int ebene = -1;
  Vec<Vec<int>> flaechen;
};

struct RingEingabe {
  Vec<int> ecken;   // point indices
  Vec<int> kante;   // global edge number of each edge
  int basis = 0;    // global number of the ring's edge 0
};


// The next kink of a wave edge's profile above unten (1e11 for none).
inline double naechsterKnickDerKante(const Welle& k, const Vec<Profil>& profile, double unten) {
  if (k.kante.art != 0) return 1e11;
  const Profil& p = profile[static_cast<size_t>(k.kante.kante)];
  for (size_t s = 1; s < p.hoehe.size(); ++s)
    if (p.hoehe[s] > unten) return p.hoehe[s];
  return 1e11;
}

// ---- The phases (each in its own file).

// layout_tabellen.cpp: plan area (twice, counter-clockwise positive) and
// the even-odd test of a point against a ring of point indices.
double flaeche2(const Vec<int>& ecken);
bool punktImRing(double px, double py, const Vec<int>& ecken);

// layout_ringe.cpp: a child ring made ready for its level. gProfilStand
// counts the changes a run of collinear edges made to the profiles.
extern uint64_t gProfilStand;
void kindNeigung(Profil& p, double level, double* slope, int* knick);
void trennkantenVerschmelzen(Ring& r);
void kollineareKantenAngleichen(Ring& r, Vec<Profil>& profile, double level);
void schleifenBilden(Vec<SchnittKante>& kanten, Vec<Vec<SchnittKante>>& schleifen);

// layout_ebenen.cpp: one level cut over a whole piece, and its steps.
Vec<Vec<Welle>> wellenBilden(Knoten& node, Lauf& lauf);
void schnittTeilen(Vec<SchnittKante>& schnitt);
void schnittKuerzen(Vec<SchnittKante>& schnitt);
void knotenBearbeiten(Knoten& node, double basis, bool wurzel, Lauf& lauf, Vec<Knoten>& fertig);

// layout_stuecke.cpp: the levels, from the root piece up.
void baumBearbeiten(Knoten& wurzel, Lauf& lauf);

// layout_bezug.cpp: the reference chains taken out of a ring.
void bezugskantenAufloesen(const RingEingabe& ring, Vec<Profil>& profile, Vec<Bezug>& bezug,
                           Vec<int>& redEcken, Vec<int>& redKanten);

// layout_flaechen.cpp: the strips threaded, merged and cleaned into faces.
void flaechenNachbearbeiten(size_t k, Vec<Bezug>& bezug, Vec<FlaechenListe>& listen);

// layout_eingabe.cpp: the input rings' checks and orientation.
bool ringKreuztSich(const tAusmittlungEcke* e, int32_t n);
bool ringeKreuzen(const Vec<std::pair<const tAusmittlungEcke*, int32_t>>& ringe);
void ringDrehen(tAusmittlungEcke** ecken, int32_t n);
int lUmlaufsinnEcken(const tAusmittlungEcke* e, int32_t n);
inline int ganzzahl(double v) { return static_cast<int>(v + 0.5); }

}  // namespace btlayout
