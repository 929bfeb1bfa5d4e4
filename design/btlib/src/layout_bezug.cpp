// The reference chains: runs of edges that take their roof from another
// edge of the ring are taken out of it; the faces they leave are kept with
// the edge whose plane they lie in, and the ring goes on without them.
#include <cmath>

#include "layout_intern.h"

namespace btlayout {

namespace {

// Walks a ring once from its first edge of positive slope back to that edge, gathering the corners
// of each run of other edges in between. When a run ends, the lines of the sloped edges before and
// after it are brought to one shared corner, and the polygon between run and corner goes to one of
// the two or is split between them. Polygons left with fewer than three corners are dropped. A
// ring without a positive slope fails.
void bezugFlaecheMerken(Bezug& b, Vec<int> ecken) {
  eindeutig(ecken);
  if (ecken.size() < 3) return;
  b.flaechen.push_back(std::move(ecken));
}

}  // namespace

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
  // One step more than there are edges, so that a run reaching round to the first edge is closed
  // too.
  for (size_t i = 0; i <= n; ++i) {
    size_t e = (static_cast<size_t>(first) + i) % n;
    double s0 = prof(e).neigung[0];
    if (!(s0 > 0)) {
      kette.push_back(c(e));
      // A reference is minus the ring's own edge index plus one: -3 gives 2.5, cut to 2.
      long r = static_cast<long>(std::fabs(s0) - 0.5);
      if (r == static_cast<long>(prev)) ++nVor;
      continue;
    }
    size_t slot = redEcken.size();
    if (i < n) {
      redEcken.push_back(c(e));
      redKanten.push_back(ring.basis + static_cast<int>(e));
    } else {
      // The first edge got its entry at step 0; a second one would double its corner.
      slot = redStart;
    }
    if (kette.empty()) {
      prev = e;
      continue;
    }
    size_t next = e;
    // A run of k edges now has k + 1 corners, so kette[nVor] exists even if all of them refer to
    // prev.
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
      // The corner where the run changes from prev to next is dropped onto A0-B1. With three run
      // edges and nVor = 1, prev gets corners 0, 1 and the foot, next gets 1, 2, 3 and the foot.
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
      // This moves prev's end as well, since an edge ends at the following entry's corner.
      redEcken[slot] = ii;
      kette.push_back(ii);
      double t1 = streckenParameter(A0, A1, P(ii));
      if (t1 < 1e-6) throw Fehler{-1};
      // At 0.6, say, the crossing cuts prev short, and the whole polygon lies with next.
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
            // kette already ends in ii, which closes next's part.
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

}  // namespace btlayout
