// Polygons with holes through the tessellator: the input corners travel as
// the points' user words, so that every output point is found again on its
// corner or on the input edge it was made on.
#include "tessel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "libs/designcore/include/designcore.h"
#include "libs/designvis/include/designvis.h"
#include "roof_geo.h"

namespace {

constexpr const char* kQuelle = "DachTessel";
// Largest distance (cm) between a made point rebuilt from its edge and the
// tessellator's single-precision position of it.
constexpr double kAbweichung = 0.05;

// One run of the tessellator; releases its buffers on every path.
struct Lauf {
  // Input buffer, filled anew from index 0 for each contour; punkte (n entries) and dreiecke (m
  // entries) are the output and stay null until ende.
  TesselPunkt* puffer = nullptr;
  TesselAusgabePunkt* punkte = nullptr;
  TesselDreieck* dreiecke = nullptr;
  int32_t n = 0, m = 0;
  ~Lauf() {
    DeallocateTesselPol(&puffer);
    DeallocateTesselPntsAndTris(&punkte, &dreiecke);
  }
  // groesse must cover the largest single contour of the run, because fuellen writes without
  // checking the buffer's length.
  bool anlegen(int32_t groesse) {
    if (AllocateTesselPol(groesse, &puffer)) return true;
    kq_message("Chyba pam\xECti!", 0, 0, kQuelle, __LINE__);
    return false;
  }
  // The user words point straight into the caller's list, so its points must stay in place until
  // the last lage or merkmale call. The coordinates are narrowed to float here; the exact doubles
  // are found again through these pointers. dVersatz does not travel as z but is read back from
  // the corner.
  void fuellen(tPolyListe* l) {
    for (int32_t i = 0; i < l->lAnzahl; ++i) {
      puffer[i].x = float(l->pPunkte[i].dX);
      puffer[i].y = float(l->pPunkte[i].dY);
      puffer[i].z = 0;
      puffer[i].user = &l->pPunkte[i];
    }
  }
  // Opens the run: aussen comes first, then loch once per hole, then ende. A failure at any step
  // means the output must not be read.
  bool aussen(tPolyListe* a) {
    if (!a || a->lAnzahl < 3 || !a->pPunkte) {
      kq_message("P\xF8\xEDli\x9A m\xE1lo bod\xF9 polygonu!", 0, 0, kQuelle, __LINE__);
      return false;
    }
    fuellen(a);
    return BeginPolygon(a->lAnzahl, 0, 0, puffer) != 0;
  }
  bool loch(tPolyListe* h) {
    if (!h || h->lAnzahl < 3 || !h->pPunkte) {
      kq_message("P\xF8\xEDli\x9A m\xE1lo bod\xF9 polygonu!", 0, 0, kQuelle, __LINE__);
      return false;
    }
    fuellen(h);
    return AddHolePolygon(h->lAnzahl, puffer) != 0;
  }
  bool ende() { return EndPolygon(&n, &punkte, &m, &dreiecke) != 0; }
  // Plan position of output point i from the input corners.
  void lage(int32_t i, double* x, double* y) const {
    const TesselAusgabePunkt& p = punkte[i];
    // An input corner gets its exact doubles back instead of the rounded floats.
    if (p.user) {
      auto* c = static_cast<const tPolyPunkt*>(p.user);
      *x = c->dX;
      *y = c->dY;
      return;
    }
    // A made point lies at share t on the way from user1 to user2: with x of 100 and 300 and t =
    // 0.25 it comes to 150.
    auto* p1 = static_cast<const tPolyPunkt*>(p.user1);
    auto* p2 = static_cast<const tPolyPunkt*>(p.user2);
    // Without both ends of the edge there is nothing to rebuild from, so the single-precision
    // position is taken.
    if (!p1 || !p2) {
      *x = p.x;
      *y = p.y;
      return;
    }
    *x = p1->dX + double(p.t) * (p2->dX - p1->dX);
    *y = p1->dY + double(p.t) * (p2->dY - p1->dY);
    // A point made where a made point's edge crosses another can name an
    // edge it does not lie on: then the tessellator's own position holds.
    if (std::hypot(*x - double(p.x), *y - double(p.y)) > kAbweichung) {
      *x = p.x;
      *y = p.y;
    }
  }
  // Height and mark of output point i: its corner's, or for a made point
  // those of the first corner of its edge.
  void merkmale(int32_t i, double* z, int32_t* marke) const {
    const TesselAusgabePunkt& p = punkte[i];
    // The height is not interpolated along the edge, and with no corner known both values become
    // 0.
    auto* c = static_cast<const tPolyPunkt*>(p.user ? p.user : p.user1);
    *z = c ? c->dVersatz : 0;
    *marke = c ? c->lKennung : 0;
  }
};

// A corner's values detached from the input lists and the run, so that they outlive both.
struct Ecke {
  double x, y, z;
  int32_t marke;
};

// Remakes out with the corners (the list may be one the corners came from:
// they are copied first).
bool listeSchreiben(tPolyListe* out, const std::vector<Ecke>& ecken) {
  // From here on the old content of out is gone, even if the allocation below fails.
  PolyListeFreigeben(out);
  if (!bPolyListeAnlegen(int32_t(ecken.size()), out)) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return false;
  }
  for (size_t i = 0; i < ecken.size(); ++i) {
    out->pPunkte[i].dX = ecken[i].x;
    out->pPunkte[i].dY = ecken[i].y;
    out->pPunkte[i].dVersatz = ecken[i].z;
    out->pPunkte[i].lKennung = ecken[i].marke;
  }
  return true;
}

Ecke ecke(const Lauf& l, int32_t i) {
  Ecke e{};
  l.lage(i, &e.x, &e.y);
  l.merkmale(i, &e.z, &e.marke);
  return e;
}

// The outline edges chained into one loop through every point the triangles
// use (the tessellator also hands back input points that fall outside the
// region); empty when the region is not one simple outline.
std::vector<int32_t> umriss(const Lauf& l) {
  // Marks the points that triangles use; n counts them once each and is the length the finished
  // loop must have.
  std::vector<char> verwendet(static_cast<size_t>(l.n));
  int32_t n = 0;
  for (int32_t t = 0; t < l.m; ++t)
    for (int k = 0; k < 3; ++k) {
      const int32_t v = l.dreiecke[t].vertex[k];
      // An index outside the point array discards the whole result.
      if (v < 0 || v >= l.n) return {};
      if (!verwendet[size_t(v)]) {
        verwendet[size_t(v)] = 1;
        ++n;
      }
    }
  // A value of 1 in edge[k] marks the side from vertex k to the next one as outline. The direction
  // is the triangle's own, which is what lets one edge's end be looked up as another's start.
  std::vector<std::pair<int32_t, int32_t>> kanten;
  for (int32_t t = 0; t < l.m; ++t)
    for (int k = 0; k < 3; ++k)
      if (l.dreiecke[t].edge[k] == 1)
        kanten.emplace_back(l.dreiecke[t].vertex[k], l.dreiecke[t].vertex[(k + 1) % 3]);
  if (kanten.size() <= 2) return {};
  std::vector<char> benutzt(kanten.size());
  std::vector<int32_t> kette = {kanten[0].first, kanten[0].second};
  benutzt[0] = 1;
  // The chain starts with two points and gains one per step, so n - 1 steps bring it to n + 1
  // entries, the first point repeated at the end. For 4 used points that is 2 + 3 = 5.
  for (int32_t schritt = 0; schritt < n - 1 && int32_t(kette.size()) < n + 1; ++schritt) {
    bool weiter = false;
    for (size_t k = 0; k < kanten.size(); ++k)
      if (!benutzt[k] && kanten[k].first == kette.back()) {
        benutzt[k] = 1;
        kette.push_back(kanten[k].second);
        weiter = true;
        break;
      }
    if (!weiter) break;
  }
  // A region with a hole left inside fails here: with 4 outer and 4 hole points the chain closes
  // at 5 entries, while 9 are needed.
  if (int32_t(kette.size()) != n + 1 || kette.back() != kette.front()) return {};
  kette.pop_back();
  return kette;
}

}  // namespace

extern "C" {

// Subtracts b from a where the rest is one simple outline. Up to the final allocation a failure
// returns 0 with out untouched. Positions are first copied to x and y, so out may be a or b
// itself. Heights and marks are not carried over.
int32_t bPolygonAbziehen(tPolyListe* a, tPolyListe* b, tPolyListe* out) {
  if (!a || !b || !out || !bPolygoneSchneiden(a, b, 0.001)) return 0;
  Lauf l;
  if (!l.anlegen(a->lAnzahl + b->lAnzahl) || !l.aussen(a) || !l.loch(b) || !l.ende()) return 0;
  const std::vector<int32_t> kette = umriss(l);
  if (kette.empty()) return 0;
  std::vector<double> x, y;
  const size_t n = kette.size();
  for (size_t i = 0; i < n; ++i) {
    double px, py, qx, qy;
    l.lage(kette[i], &px, &py);
    l.lage(kette[(i + 1) % n], &qx, &qy);
    // Compares a point with its successor, wrapping round at the end, and drops the earlier one of
    // a pair 0.01 cm or less apart.
    if (std::hypot(qx - px, qy - py) > 0.01) {
      x.push_back(px);
      y.push_back(py);
    }
  }
  int32_t k = int32_t(x.size());
  if (k <= 2) return 0;
  PolygonBereinigen2D(x.data(), y.data(), &k, 0.001);
  // The clean-up works in place and can lower k, hence the second check.
  if (k <= 2) return 0;
  PolyListeFreigeben(out);
  if (!bPolyListeAnlegen(k, out)) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return 0;
  }
  for (int32_t i = 0; i < k; ++i) {
    out->pPunkte[i].dX = x[size_t(i)];
    out->pPunkte[i].dY = y[size_t(i)];
  }
  return 1;
}

// Subtracts those holes that overlap a and have no corner within toleranz of its outline; the
// others are passed over. A subtracted hole lying wholly inside a leaves a second loop, which
// umriss refuses, so the whole call then returns 0. Unlike bPolygonAbziehen it keeps heights and
// marks, and on failure it empties out.
int32_t bPolygonLoecherAbziehen(tPolyListe* a, int32_t n, tPolyListe** loecher, tPolyListe* out,
                                double toleranz) {
  int32_t ergebnis = 0;
  // Declared outside the block so that the corners survive the run, whose buffers are released
  // before out is written.
  std::vector<Ecke> ecken;
  {
    int32_t groesste = a ? a->lAnzahl : 0;
    for (int32_t i = 0; i < n; ++i)
      if (loecher[i] && loecher[i]->lAnzahl > groesste) groesste = loecher[i]->lAnzahl;
    Lauf l;
    bool ok = out && l.anlegen(groesste) && l.aussen(a);
    for (int32_t i = 0; ok && i < n; ++i) {
      tPolyListe* h = loecher[i];
      if (!h || !h->pPunkte) continue;
      bool amRand = false;
      for (int32_t k = 0; k < h->lAnzahl && !amRand; ++k) {
        const double p[2] = {h->pPunkte[k].dX, h->pPunkte[k].dY};
        // One hole corner near the outline is enough to leave that hole out.
        amRand = bPunktAufPolyRand(p, a, toleranz) != 0;
      }
      if (amRand || !bPolygoneSchneiden(a, h, 0.001)) continue;
      if (h->lAnzahl < 3) {
        kq_message("P\xF8\xEDli\x9A m\xE1lo bod\xF9 polygonu!", 0, 0, kQuelle, __LINE__);
        continue;
      }
      ok = l.loch(h);
      // Set as soon as the tessellator has taken the hole, so the mark remains even when a later
      // step fails.
      h->lAngelegt = 0;  // used up
    }
    ok = ok && l.ende();
    const std::vector<int32_t> kette = ok ? umriss(l) : std::vector<int32_t>{};
    for (int32_t v : kette) ecken.push_back(ecke(l, v));
  }
  if (ecken.size() > 2) {
    const int32_t m = int32_t(ecken.size());
    std::vector<double> x(static_cast<size_t>(m)), y(static_cast<size_t>(m));
    for (int32_t i = 0; i < m; ++i) {
      x[size_t(i)] = ecken[size_t(i)].x;
      y[size_t(i)] = ecken[size_t(i)].y;
    }
    std::vector<int32_t> behalten(static_cast<size_t>(m));
    // Marking instead of removing keeps the height and mark of a corner paired with its position.
    PolygonPunkteMarkieren2D(x.data(), y.data(), behalten.data(), m, 0.001);
    std::vector<Ecke> bleibt;
    for (int32_t i = 0; i < m; ++i)
      if (behalten[size_t(i)]) bleibt.push_back(ecken[size_t(i)]);
    if (bleibt.size() > 2 && listeSchreiben(out, bleibt)) ergebnis = 1;
  }
  if (!ergebnis && out && out->lAnzahl > 0) PolyListeFreigeben(out);
  return ergebnis;
}

// Turns a and one hole into a single closed corner list by way of a bridge walked there and back.
// The hole must lie inside a. The direction of both loops comes from the triangles, not from the
// order of the input corners.
int32_t bPolygonMitLochVerbinden(tPolyListe* a, tPolyListe* loch, tPolyListe* out) {
  if (!a || !loch || !out) return 0;
  if (a->lAnzahl < 3 || loch->lAnzahl < 3 || !a->pPunkte || !loch->pPunkte) {
    kq_message("P\xF8\xEDli\x9A m\xE1lo bod\xF9 polygonu!", 0, 0, kQuelle, __LINE__);
    return 0;
  }
  for (int32_t k = 0; k < loch->lAnzahl; ++k) {
    const double p[2] = {loch->pPunkte[k].dX, loch->pPunkte[k].dY};
    if (!bPunktImPolyInnern(p, a, 0.001)) return 0;
  }
  // Corners inside are not enough: where a is concave, one of its edges can still pass through the
  // hole.
  if (bPolyListenKantenSchneiden(a, loch, 0.001)) return 0;
  std::vector<Ecke> ecken;
  {
    Lauf l;
    if (!l.anlegen(std::max(a->lAnzahl, loch->lAnzahl)) || !l.aussen(a) || !l.loch(loch) ||
        !l.ende())
      return 0;
    // The outline edges form two loops, the outer one and the hole's; a
    // triangle edge from one to the other is a bridge that crosses nothing.
    std::vector<int32_t> nach(size_t(l.n), -1);
    for (int32_t t = 0; t < l.m; ++t)
      for (int k = 0; k < 3; ++k)
        if (l.dreiecke[t].edge[k] == 1)
          nach[size_t(l.dreiecke[t].vertex[k])] = l.dreiecke[t].vertex[(k + 1) % 3];
    // Collects the loop through start. The length limit ends a walk that runs into a loop not
    // containing start; that case and a dead end both give an empty list.
    auto schleife = [&](int32_t start) {
      std::vector<int32_t> s;
      for (int32_t v = start; v >= 0 && int32_t(s.size()) <= l.n; v = nach[size_t(v)]) {
        s.push_back(v);
        if (nach[size_t(v)] == start) return s;
      }
      return std::vector<int32_t>{};
    };
    // Tells the lists apart by address: the user word points into the hole's array or it does not.
    // A made point goes by the first corner of its edge.
    auto vonLoch = [&](int32_t v) {
      const TesselAusgabePunkt& p = l.punkte[v];
      const void* c = p.user ? p.user : p.user1;
      return c >= static_cast<const void*>(loch->pPunkte) &&
             c < static_cast<const void*>(loch->pPunkte + loch->lAnzahl);
    };
    for (int32_t t = 0; t < l.m && ecken.empty(); ++t)
      for (int k = 0; k < 3 && ecken.empty(); ++k) {
        const int32_t u = l.dreiecke[t].vertex[k], v = l.dreiecke[t].vertex[(k + 1) % 3];
        if (l.dreiecke[t].edge[k] == 1 || nach[size_t(u)] < 0 || nach[size_t(v)] < 0) continue;
        if (vonLoch(u) == vonLoch(v)) continue;
        const int32_t aussenStart = vonLoch(u) ? v : u, lochStart = vonLoch(u) ? u : v;
        const std::vector<int32_t> s1 = schleife(aussenStart), s2 = schleife(lochStart);
        // Separate loops cannot hold more points together than the run put out.
        if (s1.empty() || s2.empty() || int32_t(s1.size() + s2.size()) > l.n) return 0;
        for (int32_t w : s1) ecken.push_back(ecke(l, w));
        // Going back to the start of the outer loop before stepping over gives a0 a1 a2 a3 a0 h0
        // h1 h2 h3 h0 for two squares. The step from a0 to h0 is the bridge, and the closing edge
        // from h0 to a0 is the same bridge on the way back.
        ecken.push_back(ecke(l, aussenStart));
        for (int32_t w : s2) ecken.push_back(ecke(l, w));
        ecken.push_back(ecke(l, lochStart));
      }
  }
  // Two triangles are the smallest case: 3 + 1 + 3 + 1 = 8 corners.
  if (ecken.size() < 8) return 0;
  return listeSchreiben(out, ecken) ? 1 : 0;
}

// The same joining for several holes, linked by a tree of bridges. A single unusable hole, one not
// inside a, or two that overlap make the whole call return 0 before out is touched.
int32_t bPolygonMitLoechernVerbinden(tPolyListe* a, int32_t n, tPolyListe** loecher, tPolyListe* out) {
  if (!a || !out || n < 1 || !loecher) return 0;
  if (n == 1) return bPolygonMitLochVerbinden(a, loecher[0], out);
  if (a->lAnzahl < 3 || !a->pPunkte) {
    kq_message("P\xF8\xEDli\x9A m\xE1lo bod\xF9 polygonu!", 0, 0, kQuelle, __LINE__);
    return 0;
  }
  // groesste sizes the shared input buffer; summe is needed at the end to check the corner count.
  int32_t groesste = a->lAnzahl, summe = a->lAnzahl;
  for (int32_t i = 0; i < n; ++i) {
    tPolyListe* h = loecher[i];
    if (!h || h->lAnzahl < 3 || !h->pPunkte) {
      kq_message("P\xF8\xEDli\x9A m\xE1lo bod\xF9 polygonu!", 0, 0, kQuelle, __LINE__);
      return 0;
    }
    for (int32_t k = 0; k < h->lAnzahl; ++k) {
      const double p[2] = {h->pPunkte[k].dX, h->pPunkte[k].dY};
      if (!bPunktImPolyInnern(p, a, 0.001)) return 0;
    }
    if (bPolyListenKantenSchneiden(a, h, 0.001)) return 0;
    // Comparing with the earlier holes alone covers each pair once.
    for (int32_t j = 0; j < i; ++j)
      if (bPolyListenUeberlappen(h, loecher[j], 0.001)) return 0;
    groesste = std::max(groesste, h->lAnzahl);
    summe += h->lAnzahl;
  }
  Lauf l;
  if (!l.anlegen(groesste) || !l.aussen(a)) return 0;
  for (int32_t i = 0; i < n; ++i)
    if (!l.loch(loecher[i])) return 0;
  if (!l.ende()) return 0;
  // The outline edges form one loop per input list.
  std::vector<int32_t> nach(size_t(l.n), -1);
  for (int32_t t = 0; t < l.m; ++t)
    for (int k = 0; k < 3; ++k)
      if (l.dreiecke[t].edge[k] == 1) nach[size_t(l.dreiecke[t].vertex[k])] = l.dreiecke[t].vertex[(k + 1) % 3];
  // Index of the loop a point belongs to, -1 for points on no outline edge. It also serves as the
  // visited mark of the walk below.
  std::vector<int32_t> schleife(size_t(l.n), -1);
  std::vector<std::vector<int32_t>> schleifen;
  for (int32_t v = 0; v < l.n; ++v) {
    if (nach[size_t(v)] < 0 || schleife[size_t(v)] >= 0) continue;
    std::vector<int32_t> s;
    int32_t w = v;
    while (w >= 0 && schleife[size_t(w)] < 0 && int32_t(s.size()) <= l.n) {
      schleife[size_t(w)] = int32_t(schleifen.size());
      s.push_back(w);
      w = nach[size_t(w)];
    }
    // The walk also stops at a dead end or on a point already taken; stopping back at v is what
    // proves a closed loop.
    if (w != v) return 0;
    schleifen.push_back(s);
  }
  if (int32_t(schleifen.size()) != n + 1) return 0;
  // The outer loop holds a corner of a.
  auto vonAussen = [&](int32_t v) {
    const TesselAusgabePunkt& p = l.punkte[v];
    const void* c = p.user ? p.user : p.user1;
    return c >= static_cast<const void*>(a->pPunkte) && c < static_cast<const void*>(a->pPunkte + a->lAnzahl);
  };
  int32_t aussen = -1;
  for (size_t i = 0; i < schleifen.size() && aussen < 0; ++i)
    for (int32_t v : schleifen[i])
      if (vonAussen(v)) {
        aussen = int32_t(i);
        break;
      }
  if (aussen < 0) return 0;
  // Bridges: triangle edges between loops, a tree over the loops grown from
  // the outer one; a bridge crosses nothing.
  const size_t m = schleifen.size();
  std::vector<char> erreicht(m, 0);
  std::vector<std::vector<int32_t>> kinder(size_t(l.n));
  erreicht[size_t(aussen)] = 1;
  // Repeats the pass over the triangles until one adds nothing. An edge between two unreached
  // loops is skipped for now and may serve in a later pass, once one of them has been reached.
  for (bool weiter = true; weiter;) {
    weiter = false;
    for (int32_t t = 0; t < l.m; ++t)
      for (int k = 0; k < 3; ++k) {
        const int32_t u = l.dreiecke[t].vertex[k], v = l.dreiecke[t].vertex[(k + 1) % 3];
        if (l.dreiecke[t].edge[k] == 1 || schleife[size_t(u)] < 0 || schleife[size_t(v)] < 0) continue;
        const size_t su = size_t(schleife[size_t(u)]), sv = size_t(schleife[size_t(v)]);
        // A bridge between two reached loops would close a ring, and the walk below would then go
        // round a loop twice.
        if (erreicht[su] == erreicht[sv]) continue;
        const int32_t von = erreicht[su] ? u : v, zu = erreicht[su] ? v : u;
        // Stored in the direction away from the outer loop, so the recursion cannot run back over
        // the bridge it came by.
        kinder[size_t(von)].push_back(zu);
        erreicht[erreicht[su] ? sv : su] = 1;
        weiter = true;
      }
  }
  for (char e : erreicht)
    if (!e) return 0;
  // Walk each loop from its entry; at a bridge go round the loop behind it
  // and come back, so both ends of every bridge appear twice.
  std::vector<Ecke> ecken;
  // The lambda gets itself as an argument in order to recurse. For an outer loop A B C D with a
  // bridge from B to h of the hole h i j k, the result is A B h i j k h B C D.
  auto lauf = [&](auto&& selbst, int32_t eingang) -> void {
    const std::vector<int32_t>& s = schleifen[size_t(schleife[size_t(eingang)])];
    const size_t start = size_t(std::find(s.begin(), s.end(), eingang) - s.begin());
    for (size_t i = 0; i < s.size(); ++i) {
      const int32_t x = s[(start + i) % s.size()];
      ecken.push_back(ecke(l, x));
      for (int32_t y : kinder[size_t(x)]) {
        selbst(selbst, y);
        ecken.push_back(ecke(l, y));
        ecken.push_back(ecke(l, x));
      }
    }
  };
  lauf(lauf, schleifen[size_t(aussen)][0]);
  // Each of the n bridges adds two corners: an outer square with two square holes gives 12 + 4 =
  // 16. Points made or lost by the tessellator change the count and are refused here.
  if (int32_t(ecken.size()) != summe + 2 * n) return 0;
  return listeSchreiben(out, ecken) ? 1 : 0;
}

// Area of a without its holes in square metres, from corners in cm, summed over the triangles. A
// hole with too few points is reported and left out, while a failed run returns 0, which the
// caller cannot tell from an empty area.
double dPolygonMitLoechernFlaeche(tPolyListe* a, int32_t n, tPolyListe** loecher) {
  int32_t groesste = a ? a->lAnzahl : 0;
  for (int32_t i = 0; i < n; ++i)
    if (loecher[i] && loecher[i]->lAnzahl > groesste) groesste = loecher[i]->lAnzahl;
  Lauf l;
  if (!l.anlegen(groesste) || !l.aussen(a)) return 0;
  for (int32_t i = 0; i < n; ++i)
    if (loecher[i] && loecher[i]->lAnzahl >= 3) {
      if (!l.loch(loecher[i])) return 0;
    } else {
      kq_message("P\xF8\xEDli\x9A m\xE1lo bod\xF9 polygonu!", 0, 0, kQuelle, __LINE__);
    }
  if (!l.ende()) return 0;
  double summe = 0;
  for (int32_t t = 0; t < l.m; ++t) {
    double x[3], y[3];
    for (int k = 0; k < 3; ++k) {
      l.lage(l.dreiecke[t].vertex[k], &x[k], &y[k]);
      x[k] *= 0.01;
      y[k] *= 0.01;
    }
    // Twice the signed area of one triangle, positive when its corners run counter-clockwise. With
    // (0,0), (1,0), (0,1) the terms are 0 + 0 + 1, which the division at the end turns into 0.5.
    summe += (x[0] - x[1]) * (y[1] + y[0]) + (x[2] - x[0]) * (y[2] + y[0]) +
             (x[1] - x[2]) * (y[2] + y[1]);
  }
  return summe / 2;
}

}  // extern "C"
