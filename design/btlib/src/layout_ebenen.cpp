// The levels: one piece of the roof at a time is cut at the next height
// where a kink begins or three planes meet; the strips below the cut grow
// the edges' faces and the loops above it become the pieces of the next
// level.
#include <algorithm>
#include <cmath>

#include "layout_intern.h"

namespace btlayout {

namespace {

// Whether the point s (on the plane of wave-front edge j, at its height)
// lies within that edge at that height, its ends taken where the edge meets
// its neighbours then. A separator, and an edge whose ends cannot be placed,
// counts as reached: a false meeting only adds a level, a missed one would
// let the cut run past the event.
bool innerhalbDerKante(const Vec<Welle>& w, size_t j, const Pkt& s) {
  const Welle& k = w[j];
  if (k.trenner || k.kante.art != 0) return true;
  const size_t m = w.size();
  // Along the edge's own direction at the base.
  const Pkt &u0 = P(k.anfang), &u1 = P(k.ende);
  return zwischenDenNachbarn(w[(j + m - 1) % m].ebene, k.ebene, w[(j + 1) % m].ebene, u1.x - u0.x, u1.y - u0.y, s);
}

}  // namespace

// a. The wave-front edges, ring by ring, with separators at straight
// corners (the rings' edges take the separators too).
Vec<Vec<Welle>> wellenBilden(Knoten& node, Lauf& lauf) {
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
  return wellen;
}

namespace {

// b. The next kink above the base (1e11 for none).
double naechsterKnick(const Vec<Vec<Welle>>& wellen, const Vec<Profil>& profile, double unten) {
  double best = 1e11;
  for (auto& w : wellen)
    for (auto& k : w) best = std::min(best, naechsterKnickDerKante(k, profile, unten));
  return best;
}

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
// The answer is best when no meeting lies below it.
double ereignisHoehe(const Vec<Vec<Welle>>& wellen, double basis, double best) {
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
      // (A bound only: the root of the sum serves; a sum beyond the
      // doubles leaves the corner without a bound, looking at every edge.)
      e.v = std::sqrt(dx * dx + dy * dy);
      if (!std::isfinite(e.v) || !std::isfinite(e.lage.x) || !std::isfinite(e.lage.y)) e.v = -1;
    }
  }
  // The edges that can be passed over: their ends' bound and start segment.
  struct Ziel {
    size_t rj, j;
    double vEnde, x0, y0, x1, y1;
    double ax, ay, bx, by;  // the start segment itself
  };
  Vec<Ziel> ziele, immer;
  double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300, vMax = 0;
  for (size_t rj = 0; rj < wellen.size(); ++rj) {
    const size_t m = wellen[rj].size();
    for (size_t j = 0; j < m; ++j) {
      const Welle& k = wellen[rj][j];
      const Ecke &ea = ecken[rj][j], &eb = ecken[rj][(j + 1) % m];
      Ziel z{rj, j, 0, 0, 0, 0, 0, 0, 0, 0, 0};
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
      z.ax = ea.lage.x;
      z.ay = ea.lage.y;
      z.bx = eb.lage.x;
      z.by = eb.lage.y;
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
  // Cells by multiplying with the inverse width, clamped before the
  // conversion (a reach may run far outside the grid).
  const double zelleKehr = 1 / zelle;
  auto zahl = [&](double f) {
    if (!(f > 0)) return int64_t(0);
    return f >= double(zn - 1) ? zn - 1 : int64_t(f);
  };
  auto zx = [&](double x) { return zahl((x - xmin) * zelleKehr); };
  auto zy = [&](double y) { return zahl((y - ymin) * zelleKehr); };
  // The cells' edges in one array, cell after cell (each cell's in rising
  // order): counted first, then filled. An edge goes into the cells its
  // start segment passes (row by row, the segment's x extent over the row's
  // heights, widened by a hundredth of a cell), not into every cell of its
  // bounds: a long slanting edge would fill a square of cells, and the
  // cells round a corner would hold a good part of the piece. A point of
  // the segment within a corner's reach lies in a cell of the reach's
  // bounds, so every edge the reach meets is still found.
  const double zellenRand = 0.01 * zelle;
  auto zeileVonBis = [&](const Ziel& z, int64_t cy, int64_t* von, int64_t* bis) {
    *von = zx(z.x0 - zellenRand);
    *bis = zx(z.x1 + zellenRand);
    const double dy = z.by - z.ay;
    if (zn == 1 || !(std::fabs(dy) > 1e-9 * zelle)) return;
    const double dxdy = (z.bx - z.ax) / dy;
    if (!std::isfinite(dxdy)) return;
    const double ya = std::max(z.y0, ymin + double(cy) * zelle - zellenRand);
    const double yb = std::min(z.y1, ymin + double(cy + 1) * zelle + zellenRand);
    const double xa = z.ax + (ya - z.ay) * dxdy, xb = z.ax + (yb - z.ay) * dxdy;
    *von = std::max(*von, zx(std::min(xa, xb) - zellenRand));
    *bis = std::min(*bis, zx(std::max(xa, xb) + zellenRand));
  };
  // (The cells are walked once; each entry's cell and edge are kept for
  // the filling.)
  Vec<uint32_t> zellenAnfang(static_cast<size_t>(zn * zn) + 1, 0), zellenInhalt;
  Vec<uint32_t> eintragZelle, eintragZiel;
  for (size_t t = 0; t < ziele.size(); ++t)
    for (int64_t cy = zy(ziele[t].y0 - zellenRand), cyEnde = zy(ziele[t].y1 + zellenRand); cy <= cyEnde;
         ++cy) {
      int64_t cx0, cx1;
      zeileVonBis(ziele[t], cy, &cx0, &cx1);
      aufwandSchritte(cx1 >= cx0 ? cx1 - cx0 + 2 : 1);
      for (int64_t cx = cx0; cx <= cx1; ++cx) {
        const size_t c = static_cast<size_t>(cy * zn + cx);
        ++zellenAnfang[c + 1];
        eintragZelle.push_back(static_cast<uint32_t>(c));
        eintragZiel.push_back(static_cast<uint32_t>(t));
      }
    }
  for (size_t c = 1; c < zellenAnfang.size(); ++c) zellenAnfang[c] += zellenAnfang[c - 1];
  zellenInhalt.resize(zellenAnfang.back());
  {
    Vec<uint32_t> stelle(zellenAnfang.begin(), zellenAnfang.end() - 1);
    for (size_t k = 0; k < eintragZelle.size(); ++k) zellenInhalt[stelle[eintragZelle[k]]++] = eintragZiel[k];
  }
  Vec<uint32_t> gesehen(ziele.size(), 0);
  uint32_t marke = 0;
  auto pruefen = [&](size_t ri, size_t i, const Ebene& p, const Ebene& q, size_t rj, size_t j) {
    const size_t m = wellen[ri].size();
    if (rj == ri && (j == i || j == (i + m - 1) % m)) return;
    const Ebene& r = ringEbenen[rj][j];
    Pkt s;
    const auto ursprung = [&]() {
      const Ecke& ec = ecken[ri][i];
      return ec.v >= 0 ? ec.lage : P(wellen[ri][i].anfang);
    };
    if (!dreiEbenenTreffen(p, q, r, basis, best, ursprung, &s)) return;
    if (innerhalbDerKante(wellen[rj], j, s)) best = s.z;
  };
  // Far: the corner's start lies beyond the reach from the edge's start
  // segment (its bounds first, then the segment itself).
  auto fern = [&](const Ecke& e, const Ziel& z) {
    const double dx = std::max({z.x0 - e.lage.x, e.lage.x - z.x1, 0.0});
    const double dy = std::max({z.y0 - e.lage.y, e.lage.y - z.y1, 0.0});
    const double reichweite = (best - basis) * (e.v + 1.5 * z.vEnde) * (1 + 1e-6) + 2e-4;
    const double r2 = reichweite * reichweite;
    if (dx * dx + dy * dy > r2) return true;
    const double sx = z.bx - z.ax, sy = z.by - z.ay, l2 = sx * sx + sy * sy;
    const double px = e.lage.x - z.ax, py = e.lage.y - z.ay;
    if (!(l2 > 0)) return false;
    const double t = std::clamp((px * sx + py * sy) / l2, 0.0, 1.0);
    const double qx = px - t * sx, qy = py - t * sy;
    // A hair of room for the rounding of the foot point.
    return qx * qx + qy * qy > r2 * (1 + 1e-9) + 1e-18;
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
      aufwandSchritte(int64_t(immer.size()) + 1);
      for (const Ziel& z : immer) pruefen(ri, i, p, q, z.rj, z.j);
      const Ecke& e = ecken[ri][i];
      const double reichweite =
          e.v < 0 || best >= 1e11 ? 1e300 : (best - basis) * (e.v + 1.5 * vMax) * (1 + 1e-6) + 2e-4;
      if (e.v < 0 || !(reichweite < ausdehnung)) {
        // No bound, or one that reaches over the whole grid: every edge.
        aufwandSchritte(int64_t(ziele.size()));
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
      aufwandSchritte((cy1 - cy0 + 1) * (cx1 - cx0 + 1));
      for (int64_t cy = cy0; cy <= cy1; ++cy)
        for (int64_t cx = cx0; cx <= cx1; ++cx)
          for (uint32_t k = zellenAnfang[static_cast<size_t>(cy * zn + cx)],
                        kEnde = zellenAnfang[static_cast<size_t>(cy * zn + cx) + 1];
               k < kEnde; ++k) {
            aufwandSchritte(1);
            const uint32_t t = zellenInhalt[k];
            if (gesehen[t] == marke) continue;
            gesehen[t] = marke;
            if (!fern(e, ziele[t])) pruefen(ri, i, p, q, ziele[t].rj, ziele[t].j);
          }
    }
  }
  return best;
}

// d. The cut polygon of every ring; e. the strips below it, each growing
// its edge's face.
Vec<SchnittKante> streifenBilden(const Vec<Vec<Welle>>& wellen, double best, Lauf& lauf) {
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
  return schnitt;
}

}  // namespace

// f. Clean-up: split edges at corners lying on them, drop points and
// edges that cancel.
// The corners that may lie on an edge are the edges' starts (a split adds
// no new one): held once each, with the place where they first start an
// edge, in a plan grid of about one corner a cell. An edge takes the
// corners of the cells its line passes (row by row, widened by the bounds'
// margin) that lie within its bounds, and tries them in the order they
// first start an edge.
void schnittTeilen(Vec<SchnittKante>& schnitt) {
  struct Start {
    double x, y;
    size_t zuerst;
    int punkt;
  };
  Vec<Start> starts;
  int kleinster = 0, groesster = -1;
  for (size_t c = 0; c < schnitt.size(); ++c) {
    kleinster = c == 0 ? schnitt[c].anfang : std::min(kleinster, schnitt[c].anfang);
    groesster = c == 0 ? schnitt[c].anfang : std::max(groesster, schnitt[c].anfang);
  }
  if (groesster >= kleinster && static_cast<size_t>(groesster - kleinster) < 8 * schnitt.size() + 64) {
    // Each corner's first place, by corner: the cut's corners are mostly
    // the points its level entered, numbered close together.
    Vec<size_t> erste(static_cast<size_t>(groesster - kleinster) + 1, SIZE_MAX);
    for (size_t c = schnitt.size(); c-- > 0;) erste[static_cast<size_t>(schnitt[c].anfang - kleinster)] = c;
    for (size_t q = 0; q < erste.size(); ++q)
      if (erste[q] != SIZE_MAX) {
        const int punkt = kleinster + static_cast<int>(q);
        starts.push_back({P(punkt).x, P(punkt).y, erste[q], punkt});
      }
  } else {
    // Each corner's first place: the places sorted by corner, then by place.
    Vec<std::pair<int, size_t>> nachPunkt(schnitt.size());
    for (size_t c = 0; c < schnitt.size(); ++c) nachPunkt[c] = {schnitt[c].anfang, c};
    std::sort(nachPunkt.begin(), nachPunkt.end());
    for (size_t i = 0; i < nachPunkt.size(); ++i)
      if (i == 0 || nachPunkt[i].first != nachPunkt[i - 1].first) {
        const int q = nachPunkt[i].first;
        starts.push_back({P(q).x, P(q).y, nachPunkt[i].second, q});
      }
  }
  constexpr double kRand = 1e-4;
  double gx0 = 1e300, gy0 = 1e300, gx1 = -1e300, gy1 = -1e300;
  bool endlich = true;
  for (const Start& s : starts) {
    endlich = endlich && std::isfinite(s.x) && std::isfinite(s.y);
    gx0 = std::min(gx0, s.x);
    gx1 = std::max(gx1, s.x);
    gy0 = std::min(gy0, s.y);
    gy1 = std::max(gy1, s.y);
  }
  // Corners that are no finite number share one cell with all the others.
  const int64_t zn =
      !endlich || starts.empty()
          ? 1
          : std::max<int64_t>(1, std::min<int64_t>(1024, int64_t(2 * std::sqrt(double(starts.size())))));
  const double zb = zn > 1 && gx1 > gx0 ? (gx1 - gx0) / double(zn) : 1.0;
  const double zh = zn > 1 && gy1 > gy0 ? (gy1 - gy0) / double(zn) : 1.0;
  // Clamped before the conversion: a line's extent may run far outside.
  // (Cells by multiplying with the inverse width: any rising assignment
  // serves, as corners and the ranges looked up go through the same one.)
  const double zbKehr = 1 / zb, zhKehr = 1 / zh;
  auto zahl = [&](double f) {
    if (zn == 1 || !(f > 0)) return int64_t(0);
    return f >= double(zn - 1) ? zn - 1 : int64_t(f);
  };
  auto zx = [&](double x) { return zahl((x - gx0) * zbKehr); };
  auto zy = [&](double y) { return zahl((y - gy0) * zhKehr); };
  // The corners themselves cell after cell, so that a cell is read in one
  // run.
  Vec<uint32_t> zellenAnfang(static_cast<size_t>(zn * zn) + 1, 0);
  Vec<Start> zellenInhalt(starts.size());
  for (const Start& s : starts) ++zellenAnfang[static_cast<size_t>(zy(s.y) * zn + zx(s.x)) + 1];
  for (size_t c = 1; c < zellenAnfang.size(); ++c) zellenAnfang[c] += zellenAnfang[c - 1];
  {
    Vec<uint32_t> stelle(zellenAnfang.begin(), zellenAnfang.end() - 1);
    for (const Start& s : starts) zellenInhalt[stelle[static_cast<size_t>(zy(s.y) * zn + zx(s.x))]++] = s;
  }
  Vec<const Start*> kandidaten;
  // Each edge's first ends, carried along by the pieces a split makes: a
  // corner splits a piece only where it lies between the piece's ends along
  // that first edge. Corners closer together than the tolerance all lie
  // "on" each other's short pieces, and without that order they split them
  // back and forth without end (a smooth outline's cut gave 30 million
  // pieces); with it every piece of an edge is shorter than the one it came
  // from, and an edge takes each corner at most once.
  Vec<std::pair<int, int>> herkunft(schnitt.size());
  for (size_t c = 0; c < schnitt.size(); ++c) herkunft[c] = {schnitt[c].anfang, schnitt[c].ende};
  for (size_t a = 0; a < schnitt.size(); ++a) {
    aufwandPruefen();
    // An edge with one corner at both ends stays so (a split makes its end
    // another corner); a connector is no straight edge to split.
    if (schnitt[a].anfang == schnitt[a].ende || schnitt[a].kante.art == kVerbinder) continue;
    // A corner on the edge lies within its bounds (the test's 1e-6 and
    // rounding well inside 1e-4); the bounds change with a split.
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    auto grenzen = [&]() {
      const Pkt &A = P(schnitt[a].anfang), &B = P(schnitt[a].ende);
      x0 = std::min(A.x, B.x) - kRand;
      x1 = std::max(A.x, B.x) + kRand;
      y0 = std::min(A.y, B.y) - kRand;
      y1 = std::max(A.y, B.y) + kRand;
    };
    grenzen();
    kandidaten.clear();
    // A corner within 1e-6 of the edge's line lies, in each row of cells,
    // within the line's x extent over the row's heights widened by the
    // margin (the whole bounds when the edge runs (nearly) level).
    const Pkt &A = P(schnitt[a].anfang), &B = P(schnitt[a].ende);
    const double dy = B.y - A.y, dxdy = std::fabs(dy) > 1e-9 ? (B.x - A.x) / dy : 0.0;
    const bool waagrecht = !(std::fabs(dy) > 1e-9) || !std::isfinite(dxdy);
    for (int64_t cy = zy(y0), cyEnde = zy(y1); cy <= cyEnde; ++cy) {
      int64_t cx0 = zx(x0), cx1 = zx(x1);
      if (!waagrecht && zn > 1) {
        const double ya = std::max(y0, gy0 + double(cy) * zh - kRand);
        const double yb = std::min(y1, gy0 + double(cy + 1) * zh + kRand);
        const double xa = A.x + (ya - A.y) * dxdy, xb = A.x + (yb - A.y) * dxdy;
        cx0 = std::max(cx0, zx(std::min(xa, xb) - kRand));
        cx1 = std::min(cx1, zx(std::max(xa, xb) + kRand));
      }
      for (int64_t cx = cx0; cx <= cx1; ++cx) {
        const size_t c = static_cast<size_t>(cy * zn + cx);
        for (uint32_t k = zellenAnfang[c]; k < zellenAnfang[c + 1]; ++k) {
          const Start& s = zellenInhalt[k];
          if (s.x < x0 || s.x > x1 || s.y < y0 || s.y > y1) continue;
          kandidaten.push_back(&s);
        }
      }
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
      const Pkt &A0 = P(herkunft[a].first), &B0 = P(herkunft[a].second);
      const double tc = streckenParameter(A0, B0, C);
      if (!(tc > streckenParameter(A0, B0, A) && tc < streckenParameter(A0, B0, B))) continue;
      SchnittKante neu{c, schnitt[a].ende, schnitt[a].kante, false, schnitt[a].quelle};
      schnitt[a].ende = c;
      schnitt.insert(schnitt.begin() + static_cast<long>(a) + 1, neu);
      herkunft.insert(herkunft.begin() + static_cast<long>(a) + 1, herkunft[a]);
      grenzen();
    }
  }
}

// Edges of one corner at both ends go, and edges that cancel.
void schnittKuerzen(Vec<SchnittKante>& schnitt) {
  for (auto& k : schnitt)
    if (k.anfang == k.ende) k.weg = true;
  // Edges that cancel: each edge with the first later one running back
  // over it, looked up by its ends.
  // The edges sorted by their ends (and by place among equal ends), each
  // run of equal ends with a pointer that only moves on: one sorted list,
  // not a table of lists with a block for each edge.
  {
    auto schluessel = [](int anfang, int ende) {
      return (static_cast<int64_t>(anfang) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(ende));
    };
    Vec<std::pair<int64_t, size_t>> nachEnden;
    for (size_t c = 0; c < schnitt.size(); ++c)
      if (!schnitt[c].weg && schnitt[c].kante.art != kVerbinder)
        nachEnden.push_back({schluessel(schnitt[c].anfang, schnitt[c].ende), c});
    paareSortieren(nachEnden);
    Vec<size_t> zeiger(nachEnden.size());  // at each run's first entry: the run's next entry
    for (size_t i = 0; i < nachEnden.size(); ++i) zeiger[i] = i;
    // Where the entries of each start corner begin, by corner, when the
    // corners are numbered close together (mostly): a look-up then goes
    // through the few entries of one corner, not the whole list.
    int kleinster = 0, groesster = -1;
    for (size_t c = 0; c < schnitt.size(); ++c) {
      kleinster = c == 0 ? schnitt[c].anfang : std::min(kleinster, schnitt[c].anfang);
      groesster = c == 0 ? schnitt[c].anfang : std::max(groesster, schnitt[c].anfang);
    }
    Vec<size_t> vonPunkt;
    if (groesster >= kleinster && static_cast<size_t>(groesster - kleinster) < 8 * schnitt.size() + 64) {
      vonPunkt.assign(static_cast<size_t>(groesster - kleinster) + 2, nachEnden.size());
      for (size_t i = nachEnden.size(); i-- > 0;)
        vonPunkt[static_cast<size_t>(schnitt[nachEnden[i].second].anfang - kleinster)] = i;
    }
    for (size_t a = 0; a < schnitt.size(); ++a) {
      if (schnitt[a].weg || schnitt[a].kante.art == kVerbinder) continue;
      const int64_t s2 = schluessel(schnitt[a].ende, schnitt[a].anfang);
      auto it = nachEnden.end();
      const int von = schnitt[a].ende;
      if (!vonPunkt.empty()) {
        if (von < kleinster || von > groesster) continue;
        for (size_t i = vonPunkt[static_cast<size_t>(von - kleinster)];
             i < nachEnden.size() && schnitt[nachEnden[i].second].anfang == von; ++i)
          if (nachEnden[i].first >= s2) {
            it = nachEnden.begin() + static_cast<long>(i);
            break;
          }
      } else {
        it = std::lower_bound(nachEnden.begin(), nachEnden.end(), s2,
                              [](const std::pair<int64_t, size_t>& e, int64_t k) { return e.first < k; });
      }
      if (it == nachEnden.end() || it->first != s2) continue;
      const size_t anfang = static_cast<size_t>(it - nachEnden.begin());
      size_t& z = zeiger[anfang];
      while (z < nachEnden.size() && nachEnden[z].first == s2 &&
             (nachEnden[z].second <= a || schnitt[nachEnden[z].second].weg))
        ++z;
      if (z < nachEnden.size() && nachEnden[z].first == s2) schnitt[a].weg = schnitt[nachEnden[z].second].weg = true;
    }
  }
}

namespace {

// g. The loops of what is left of the cut; h. the children, holes grouped
// into the outer loop around them.
void kinderBilden(Vec<SchnittKante>& rest, Vec<Knoten>& fertig) {
  Vec<Vec<SchnittKante>> schleifen;
  schleifenBilden(rest, schleifen);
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
}

// i. The children's slopes at the cut level; j. separators and runs.
void kinderVorbereiten(Vec<Knoten>& fertig, Vec<Profil>& profile, double best) {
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


}  // namespace

// One level of the layout: the faces up to the node's cut height, and the
// loops above it as children, for the caller to lay out in turn.
void knotenBearbeiten(Knoten& node, double basis, bool wurzel, Lauf& lauf, Vec<Knoten>& fertig) {
  aufwandPruefen();
  ++lauf.knoten;
  if (lauf.hoechstKnoten && static_cast<size_t>(lauf.knoten) > lauf.hoechstKnoten)
    throw Fehler{kUnbegrenzt};
  Vec<Profil>& profile = *lauf.profile;
  Vec<Vec<Welle>> wellen = wellenBilden(node, lauf);
  double best = naechsterKnick(wellen, profile, wurzel ? -1e11 : basis);
  node.ebene = best;
  best = ereignisHoehe(wellen, basis, best);
  if (best == 1e11) throw Fehler{-9};
  Vec<SchnittKante> schnitt = streifenBilden(wellen, best, lauf);
  schnittTeilen(schnitt);
  schnittKuerzen(schnitt);
  Vec<SchnittKante> rest;
  for (auto& k : schnitt)
    if (!k.weg) rest.push_back(k);
  if (rest.empty()) {
    node.ebene = best;
    return;
  }
  node.ebene = best;
  kinderBilden(rest, fertig);
  // A piece above the cut has no more corners than the outline's size
  // allows; one that grows past it comes from rings that cross.
  for (const Knoten& kind : fertig) {
    size_t ecken = 0;
    for (const Ring& r : kind.ringe) ecken += r.n();
    if (lauf.hoechstEcken && ecken > lauf.hoechstEcken) throw Fehler{kUnbegrenzt};
  }
  kinderVorbereiten(fertig, profile, best);
}
}  // namespace btlayout
