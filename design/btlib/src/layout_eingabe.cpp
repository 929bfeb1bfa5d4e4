// The input rings before the layout: whether one crosses itself, their
// turning sense, and a ring turned round (its reference numbers with it).
#include <algorithm>
#include <cstring>

#include "layout_intern.h"

namespace btlayout {

namespace {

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

}  // namespace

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

// Whether an edge of one ring crosses an edge of another: a courtyard
// reaching out over the outline or into another courtyard. All the rings'
// edges are gone through by their left ends, as above.
bool ringeKreuzen(const Vec<std::pair<const tAusmittlungEcke*, int32_t>>& ringe) {
  struct Seite {
    double links, rechts;
    size_t ring;
    const tAusmittlungEcke *a, *b;
  };
  Vec<Seite> seiten;
  for (size_t r = 0; r < ringe.size(); ++r) {
    const auto [e, n] = ringe[r];
    for (int32_t i = 0; i < n; ++i) {
      const tAusmittlungEcke &a = e[i], &b = e[(i + 1) % n];
      seiten.push_back({std::min(a.dX, b.dX), std::max(a.dX, b.dX), r, &a, &b});
    }
  }
  std::sort(seiten.begin(), seiten.end(), [](const Seite& x, const Seite& y) { return x.links < y.links; });
  for (size_t p = 0; p < seiten.size(); ++p)
    for (size_t q = p + 1; q < seiten.size() && seiten[q].links <= seiten[p].rechts; ++q)
      if (seiten[q].ring != seiten[p].ring && kreuzenSich(*seiten[p].a, *seiten[p].b, *seiten[q].a, *seiten[q].b))
        return true;
  return false;
}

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

}  // namespace btlayout
