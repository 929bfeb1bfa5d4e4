// The faces after the levels: the strips of one plane threaded into each
// other's edges, merged over shared edges within an edge's list and across
// lists, cleaned of spikes and middle corners, and the point table renumbered
// to the corners the faces keep.
#include <algorithm>
#include <cmath>

#include "layout_intern.h"
#include "layout_kanten.h"

namespace btlayout {

namespace {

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

}  // namespace

void flaechenNachbearbeiten(size_t k, Vec<Bezug>& bezug, Vec<FlaechenListe>& listen) {
  // 0. The faces grown level by level close: their left sides join on.
  for (auto& l : listen)
    for (auto& f : l) {
      f.ecken.insert(f.ecken.end(), f.links.rbegin(), f.links.rend());
      f.links.clear();
      f.offen = false;
      // A side grown corner by corner can end where the other one does (an
      // edge that ran out, or one that started from a point): the point
      // stays once.
      size_t m = 0;
      for (size_t c = 0; c < f.ecken.size(); ++c)
        if (m == 0 || f.ecken[m - 1] != f.ecken[c]) f.ecken[m++] = f.ecken[c];
      while (m > 1 && f.ecken[m - 1] == f.ecken[0]) --m;
      f.ecken.resize(m);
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
        // Threading ends: every corner of b goes into a once, and a few
        // more where a touches itself or b at a corner. Where two faces'
        // sides come closer than the threading's tolerance without meeting
        // (the hips of narrow faces near the one top where every side of
        // an exact circle runs out at one height), the corners of each
        // side lie on the other's edges and each insertion makes room for
        // more: the threading wove them into each other without end (and
        // failed the layout once it had passed the product of the faces'
        // corners). A threading that passes the budget leaves the face as
        // it was; the layout's own check that its faces cover the plan
        // still holds it to the outline.
        (void)btlayout::eckenAufKantenEinfuegen(a->ecken, b->ecken, P, 4 * (a->ecken.size() + b->ecken.size()) + 64);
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
  // 7. Near points collapse; vertical and degenerate faces go. The rule
  // joins every corner onto the lowest-numbered point within 0.01; here the
  // point within 0.01 that the most faces meet at is taken, the lowest
  // number among equals. A level cut just below a node where three planes
  // meet at a flat angle leaves a corner of two faces within 0.01 beside
  // the node, numbered before it: the rule moved the node onto that corner,
  // off its true place by up to 0.01 along the hip. Points no other point
  // lies near are joined as before.
  Vec<int> grad(gPunkte->size(), 0);
  for (size_t e = 0; e < k; ++e)
    for (auto& f : listen[e])
      if (std::fabs(E(f.ebene).c) >= 0.001)
        for (int c : f.ecken) ++grad[static_cast<size_t>(c)];
  for (size_t e = 0; e < k; ++e) {
    for (auto& f : listen[e]) {
      if (std::fabs(E(f.ebene).c) < 0.001) {
        f.status = -1;
        continue;
      }
      // A point the table cannot place (its coordinates are not finite, as
      // a damaged outline can give) stays as it is rather than becoming -1.
      for (int& c : f.ecken)
        if (const int j = punktMitGrad(0.01, P(c), grad); j >= 0) c = j;
      eindeutig(f.ecken);
      if (f.ecken.size() < 3) f.status = -1;
    }
    entfernteWeg(listen[e]);
  }
}

}  // namespace btlayout
