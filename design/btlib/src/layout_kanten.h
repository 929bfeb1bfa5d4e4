// The face layout's test of a corner on an edge, and the threading of one
// face's corners into the edges of another face of the same plane.
// Templates over the point type (x, y, z) and the ring type (a vector of
// point indices), so the layout's own tables and a test's plain vectors
// both serve.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace btlayout {

// Sorts pairs (key, place) that stand in rising place order, as std::sort
// by key and then place would: the faces' corner lists run in few stretches
// of rising or falling keys (a face's sides, point numbers and positions
// along a hip), so the stretches are found, the falling ones turned round
// and all merged. More than 16 stretches, or a key that is no number, are
// sorted as a whole.
template <class Paare>
void paareSortieren(Paare& v) {
  const auto vor = [](const auto& l, const auto& r) {
    return l.first < r.first || (l.first == r.first && l.second < r.second);
  };
  const size_t n = v.size();
  size_t grenzen[18];
  size_t anzahl = 0;
  grenzen[anzahl++] = 0;
  bool ganz = false;
  for (size_t i = 0; i < n && !ganz;) {
    size_t k = i + 1;
    if (k < n && v[k].first < v[i].first) {
      while (k < n && v[k].first < v[k - 1].first) ++k;
      std::reverse(v.begin() + static_cast<long>(i), v.begin() + static_cast<long>(k));
    } else {
      while (k < n && v[k].first >= v[k - 1].first) ++k;
    }
    // A key that compares with neither neighbour (no number) ends a
    // stretch of one; the whole is then sorted.
    if (k < n && !(v[k].first < v[k - 1].first) && !(v[k].first >= v[k - 1].first)) ganz = true;
    if (anzahl == 17) ganz = true;
    else grenzen[anzahl++] = k;
    i = k;
  }
  if (!ganz)
    for (size_t i = 0; i < n; ++i)
      if (!(v[i].first == v[i].first)) ganz = true;
  if (ganz) {
    std::sort(v.begin(), v.end(), vor);
    return;
  }
  // Neighbouring stretches merged into a second list of the same kind
  // (its memory from the same place as the first's), round by round, until
  // one is left.
  if (anzahl <= 2) return;
  Paare puffer(v);
  while (anzahl > 2) {
    size_t m = 1;
    const auto an = [](auto& w, size_t stelle) { return w.begin() + static_cast<long>(stelle); };
    size_t g = 0;
    for (; g + 2 < anzahl; g += 2) {
      std::merge(an(v, grenzen[g]), an(v, grenzen[g + 1]), an(v, grenzen[g + 1]), an(v, grenzen[g + 2]),
                 an(puffer, grenzen[g]), vor);
      grenzen[m++] = grenzen[g + 2];
    }
    if (g + 1 < anzahl) {
      std::copy(an(v, grenzen[g]), an(v, grenzen[g + 1]), an(puffer, grenzen[g]));
      grenzen[m++] = grenzen[g + 1];
    }
    v.swap(puffer);
    anzahl = m;
  }
}

// A corner lies on an edge when it is within this distance of the segment
// between its ends, strictly between them. (The path through the corner
// being at most 1e-6 longer than the edge lets a corner 0.01 beside a long
// edge in, and a corner of the next level, 0.001 above, would be threaded
// into a level edge.)
constexpr double kAufKante = 1e-5;

template <class Pkt>
double abstandQuadrat3(const Pkt& p, const Pkt& q) {
  const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
  return dx * dx + dy * dy + dz * dz;
}

template <class Pkt>
bool aufStrecke(const Pkt& q, const Pkt& a, const Pkt& b) {
  const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {q.x - a.x, q.y - a.y, q.z - a.z};
  const double l2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (l2 <= 0) return false;
  const double t = (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / l2;
  if (!(t > 0 && t < 1)) return false;
  const Pkt f{a.x + t * d[0], a.y + t * d[1], a.z + t * d[2]};
  return abstandQuadrat3(q, f) < kAufKante * kAufKante;
}

// Threads every corner of b that lies on an edge of a into that edge, again
// and again until nothing more goes in (a and b may be one face). A corner
// within kAufKante of either end of the edge stays out: there the test
// cannot tell which side of the end it lies on, so corners closer together
// than that would take turns going in between one another without end
// (near points become one point later anyway). Each corner of b can go
// into each edge a had at the start once, so more insertions than that
// product mean the threading does not come to an end: the answer is false
// and a is left as it was (the insertions are taken back, last first). A
// caller may name a smaller number of insertions that ends the threading
// (hoechstens).
//
// After a corner goes into edge t the search goes on at edge t: the edges
// before it are unchanged and took none of b's corners (a corner going into
// a itself repeats one b had), so a search from the first edge would pass
// them again to no effect. A corner outside an edge's bounds widened by
// twice kAufKante is not tested against it.
//
// A large b (a face grown over many levels, tried against itself) is held
// sorted by x as well: an edge then tests only the corners within its x
// bounds, and takes the first of them in b's order that lies on it, as the
// walk over all of b would.
template <class Ring, class PunktVon>
bool eckenAufKantenEinfuegen(Ring& a, const Ring& b, PunktVon P, size_t hoechstens = 0) {
  const size_t grenze = hoechstens > 0 ? hoechstens : a.size() * b.size();
  size_t eingefuegt = 0;
  // Where each corner went in, to take them back when the threading does
  // not end.
  std::vector<size_t> stellen;
  const auto zuruecknehmen = [&]() {
    for (auto it = stellen.rbegin(); it != stellen.rend(); ++it) a.erase(a.begin() + static_cast<long>(*it));
    return false;
  };
  size_t t = 0;
  if (b.size() >= 64) {
    using Eintrag = std::pair<double, size_t>;
    using Alloc = typename std::allocator_traits<typename Ring::allocator_type>::template rebind_alloc<Eintrag>;
    std::vector<Eintrag, Alloc> nachX;
    // By x, then by place (the pairs' own order, compared directly).
    const auto vor = [](const Eintrag& l, const Eintrag& r) {
      return l.first < r.first || (l.first == r.first && l.second < r.second);
    };
    auto ordnen = [&]() {
      nachX.resize(b.size());
      for (size_t j = 0; j < b.size(); ++j) nachX[j] = {P(b[j]).x, j};
      paareSortieren(nachX);
    };
    ordnen();
    // The first entry not before the key, as std::lower_bound finds it,
    // searched from the last one found outwards in growing steps: the next
    // edge starts where the last one ended, so its window lies near.
    size_t zuletzt = 0;
    const auto suchen = [&](const Eintrag& schluessel) {
      const size_t n = nachX.size();
      size_t von = 0, bis = n;  // the answer lies in [von, bis]
      if (zuletzt < n && vor(nachX[zuletzt], schluessel)) {
        size_t schritt = 1;
        von = zuletzt + 1;
        while (von + schritt - 1 < n && vor(nachX[von + schritt - 1], schluessel)) {
          von += schritt;
          schritt *= 2;
        }
        bis = std::min(n, von + schritt - 1);
      } else if (zuletzt < n) {
        size_t schritt = 1;
        bis = zuletzt;
        while (bis >= schritt && !vor(nachX[bis - schritt], schluessel)) {
          bis -= schritt;
          schritt *= 2;
        }
        von = bis >= schritt ? bis - schritt + 1 : 0;
      }
      const auto it = std::lower_bound(nachX.begin() + static_cast<long>(von), nachX.begin() + static_cast<long>(bis),
                                       schluessel, vor);
      zuletzt = static_cast<size_t>(it - nachX.begin());
      return it;
    };
    while (t < a.size()) {
      const size_t na = a.size();
      const int p = a[t], q2 = a[t + 1 < na ? t + 1 : 0];
      const auto &pp = P(p), &pq2 = P(q2);
      constexpr double kRand = 2 * kAufKante;
      const double lo[3] = {std::min(pp.x, pq2.x) - kRand, std::min(pp.y, pq2.y) - kRand,
                            std::min(pp.z, pq2.z) - kRand};
      const double hi[3] = {std::max(pp.x, pq2.x) + kRand, std::max(pp.y, pq2.y) + kRand,
                            std::max(pp.z, pq2.z) + kRand};
      size_t erster = b.size();
      for (auto it = suchen(Eintrag{lo[0], 0}); it != nachX.end() && it->first <= hi[0]; ++it) {
        const size_t j = it->second;
        if (j >= erster) continue;
        const int q = b[j];
        if (q == p || q == q2) continue;
        const auto& pq = P(q);
        if (pq.x < lo[0] || pq.x > hi[0] || pq.y < lo[1] || pq.y > hi[1] || pq.z < lo[2] || pq.z > hi[2])
          continue;
        if (abstandQuadrat3(pq, P(p)) <= kAufKante * kAufKante ||
            abstandQuadrat3(pq, P(q2)) <= kAufKante * kAufKante || !aufStrecke(pq, P(p), P(q2)))
          continue;
        erster = j;
      }
      if (erster == b.size()) {
        ++t;
        continue;
      }
      if (++eingefuegt > grenze) return zuruecknehmen();
      const int q = b[erster];
      a.insert(a.begin() + static_cast<long>(t) + 1, q);
      stellen.push_back(t + 1);
      if (static_cast<const void*>(&a) == static_cast<const void*>(&b)) ordnen();
    }
    return true;
  }
  while (t < a.size()) {
    const size_t na = a.size();
    const int p = a[t], q2 = a[t + 1 < na ? t + 1 : 0];
    const auto &pp = P(p), &pq2 = P(q2);
    constexpr double kRand = 2 * kAufKante;
    const double lo[3] = {std::min(pp.x, pq2.x) - kRand, std::min(pp.y, pq2.y) - kRand,
                          std::min(pp.z, pq2.z) - kRand};
    const double hi[3] = {std::max(pp.x, pq2.x) + kRand, std::max(pp.y, pq2.y) + kRand,
                          std::max(pp.z, pq2.z) + kRand};
    bool hinein = false;
    for (size_t j = 0; j < b.size(); ++j) {
      const int q = b[j];
      if (q == p || q == q2) continue;
      const auto& pq = P(q);
      if (pq.x < lo[0] || pq.x > hi[0] || pq.y < lo[1] || pq.y > hi[1] || pq.z < lo[2] || pq.z > hi[2])
        continue;
      if (abstandQuadrat3(pq, P(p)) <= kAufKante * kAufKante ||
          abstandQuadrat3(pq, P(q2)) <= kAufKante * kAufKante || !aufStrecke(pq, P(p), P(q2)))
        continue;
      if (++eingefuegt > grenze) return zuruecknehmen();
      a.insert(a.begin() + static_cast<long>(t) + 1, q);
      stellen.push_back(t + 1);
      hinein = true;
      break;
    }
    if (!hinein) ++t;
  }
  return true;
}

}  // namespace btlayout
