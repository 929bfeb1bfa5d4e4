// A child ring made ready for its level: each edge's slope taken from its
// profile at the cut height, separators in line with a neighbour merged
// away, the slopes of collinear runs made one, and the loops of the cut
// polygon traced out of its edges.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "layout_intern.h"

namespace btlayout {

uint64_t gProfilStand = 0;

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
    if (p.neigung[aktiv] != use) ++gProfilStand;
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
  // Edges by direction, in buckets of 0.004 (directions that agree differ by
  // less than 0.0032 radians): an edge looks at its bucket and the two
  // beside it. The direction is measured round the unit diamond (0 to 4 for
  // the full turn; it grows between half as fast as the angle and as fast),
  // so a bucket spans at least 0.004 radians, without an arc tangent per
  // edge. (Buckets of 0.01 held a few times the edges to go through on a
  // large outline of many directions.)
  constexpr double kFach = 0.004;
  const int64_t faecher = static_cast<int64_t>(std::ceil(4 / kFach));
  auto raute = [](double dx, double dy) {
    if (dy >= 0) return dx >= 0 ? dy / (dx + dy) : 1 - dx / (dy - dx);
    return dx < 0 ? 2 - dy / (-dx - dy) : 3 + dx / (dx - dy);
  };
  // The buckets in one array, bucket after bucket (each in rising order):
  // counted first, then filled (one allocation, not one per bucket).
  Vec<int64_t> fachVon(n, -1);
  Vec<uint32_t> fachAnfang(static_cast<size_t>(faecher) + 1, 0);
  for (size_t j = 0; j < n; ++j) {
    if (r.kanten[j].art != 0 || !(rx[j] * rx[j] + ry[j] * ry[j] > 0)) continue;
    int64_t f = static_cast<int64_t>(std::floor(raute(rx[j], ry[j]) / kFach));
    f = std::clamp<int64_t>(f, 0, faecher - 1);
    fachVon[j] = f;
    ++fachAnfang[static_cast<size_t>(f) + 1];
  }
  for (size_t f = 1; f < fachAnfang.size(); ++f) fachAnfang[f] += fachAnfang[f - 1];
  Vec<size_t> fachInhalt(fachAnfang.back());
  {
    Vec<uint32_t> stelle(fachAnfang.begin(), fachAnfang.end() - 1);
    for (size_t j = 0; j < n; ++j)
      if (fachVon[j] >= 0) fachInhalt[stelle[static_cast<size_t>(fachVon[j])]++] = j;
  }
  Vec<size_t> nahe, zwei;
  Vec<int> kette;  // one list for every edge's run, emptied each time
  for (size_t i = 0; i < n; ++i) {
    if (mark[i] || r.kanten[i].art != 0) continue;
    mark[i] = 1;
    kette.clear();
    kette.push_back(static_cast<int>(i));
    nahe.clear();
    if (fachVon[i] >= 0) {
      // The three buckets' edges in rising order: each bucket's are, so
      // they are merged (the buckets differ, as there are hundreds).
      const auto inhalt = [&](int64_t d) {
        const size_t f = static_cast<size_t>(((fachVon[i] + d) % faecher + faecher) % faecher);
        return std::pair{fachInhalt.begin() + fachAnfang[f], fachInhalt.begin() + fachAnfang[f + 1]};
      };
      const auto [a0, a1] = inhalt(-1);
      const auto [b0, b1] = inhalt(0);
      const auto [c0, c1] = inhalt(1);
      zwei.clear();
      std::merge(a0, a1, b0, b1, std::back_inserter(zwei));
      std::merge(zwei.begin(), zwei.end(), c0, c1, std::back_inserter(nahe));
    }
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
  // (The corners of a cut are mostly numbered along its rings, so the
  // starts run in few rising stretches.)
  Vec<size_t> nachAnfang(m);
  {
    Vec<std::pair<int, size_t>> paare(m);
    for (size_t k = 0; k < m; ++k) paare[k] = {kanten[k].anfang, k};
    paareSortieren(paare);
    for (size_t k = 0; k < m; ++k) nachAnfang[k] = paare[k].second;
  }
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
      long best = -1;
      double bestWinkel = 10;
      const int ende = kanten[cur].ende;
      auto erste = std::lower_bound(nachAnfang.begin(), nachAnfang.end(), ende,
                                    [&](size_t k, int a) { return kanten[k].anfang < a; });
      // Mostly one edge leaves the corner: it is taken without the angles
      // (any angle that is a number beats the start value), unless a
      // coordinate is no number.
      {
        long einzige = -1;
        int anzahl = 0;
        for (auto it = erste; it != nachAnfang.end() && kanten[*it].anfang == ende && anzahl < 2; ++it)
          if (!benutzt[*it] || *it == s) {
            einzige = static_cast<long>(*it);
            ++anzahl;
          }
        if (anzahl == 0) break;
        const Pkt& w = P(kanten[static_cast<size_t>(einzige)].ende);
        if (anzahl == 1 && !std::isnan(u.y - v.y) && !std::isnan(u.x - v.x) && !std::isnan(w.y - v.y) &&
            !std::isnan(w.x - v.x)) {
          if (static_cast<size_t>(einzige) == s) {
            zu = true;
            break;
          }
          cur = static_cast<size_t>(einzige);
          continue;
        }
      }
      double back = std::atan2(u.y - v.y, u.x - v.x);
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

}  // namespace btlayout
