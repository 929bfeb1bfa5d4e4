// Roofs with dormers for the dormer tests.
#include "dormer_fixture.h"

#include <cmath>
#include <map>

#include "slaps.h"

#include "gtest/gtest.h"
#include "libs/designcore/include/designcore.h"

// Builds dormer records, puts them into a roof and checks the geometry that comes out.
// GaubenSetzen only swaps the records, so BerechneDasDachNeu has to run before GaubenFlaechen and
// FlaecheEben can see the new dormers. The two checks return text, empty for a pass, so a failed
// comparison with "" prints what is wrong.
GAUBE GaubeNeu(int32_t typ, double x, double y) {
  GAUBE g{};
  g.lTyp = typ;
  // Starts nonzero so that a call which never writes err fails the expectation below.
  int32_t err = 1;
  GaubeStandardwerte(&g, &err);
  EXPECT_EQ(err, 0) << typ;
  g.dPosX = x;
  g.dPosY = y;
  return g;
}

void GaubenSetzen(DACH_Struktur* d, const std::vector<GAUBE>& gauben) {
  DachGaubenListe* l = d->Gauben;
  GaubenArbeitsdatenFreigeben(d);
  for (int32_t i = 0; i < l->Anzahl; ++i) heap_free(l->Gauben[i]);
  heap_free(l->Gauben);
  // The extra entry keeps the request above zero bytes when gauben is empty.
  l->Gauben = static_cast<GAUBE**>(heap_calloc(gauben.size() + 1, sizeof(GAUBE*)));
  l->Anzahl = int32_t(gauben.size());
  for (size_t i = 0; i < gauben.size(); ++i) {
    // Each dormer gets its own heap block, which the loop above frees on the next call.
    l->Gauben[i] = static_cast<GAUBE*>(heap_malloc(sizeof(GAUBE)));
    *l->Gauben[i] = gauben[i];
  }
  d->NeuBerechnen = 1;
}

// The reference dangles after the next GaubenSetzen, which frees the block; i is not
// range-checked.
GAUBE& Gaube(DACH_Struktur* d, int32_t i) { return *d->Gauben->Gauben[i]; }

std::vector<int32_t> GaubenFlaechen(DACH_Struktur* d, int32_t art, int32_t gaube) {
  std::vector<int32_t> r;
  for (int32_t i = 0; i < d->Eindeckung->AnzahlFlaechen; ++i)
    if (d->Eindeckung->Flaechen[i].Typ == art && d->Eindeckung->Flaechen[i].Gaube == gaube) r.push_back(i);
  return r;
}

std::string FlaecheEben(DACH_Struktur* d, int32_t flaeche) {
  const DachGeometrie& g = *d->Eindeckung;
  const Dachflaeche& f = g.Flaechen[flaeche];
  std::vector<std::array<double, 3>> p;
  for (int32_t k = 0; k < f.AnzahlKanten; ++k) {
    // Taking only the start of each edge gives every corner of a closed chain once.
    const Dachpunkt& q = g.Punkte[g.Kanten[f.ErsteKante + k].Anfang];
    p.push_back({q.X, q.Y, q.Z});
  }
  if (p.size() < 3) return "fewer than 3 corners";
  double groesse = 0;
  for (auto& q : p) groesse = std::max(groesse, std::hypot(q[0] - p[0][0], q[1] - p[0][1], q[2] - p[0][2]));
  // The plane runs through corner 0 with the face's stored normal, so a wrong normal fails too.
  const double* n = f.Normale;
  for (size_t k = 0; k < p.size(); ++k) {
    const double abstand =
        (p[k][0] - p[0][0]) * n[0] + (p[k][1] - p[0][1]) * n[1] + (p[k][2] - p[0][2]) * n[2];
    // A face 500 across may deviate by 0.0005; below size 1 the limit stays at 1e-6.
    if (std::fabs(abstand) > 1e-6 * std::max(groesse, 1.0))
      return "corner " + std::to_string(k) + " off the plane by " + std::to_string(abstand);
  }
  return "";
}

// The faces of a slab (near and far polygons, one quadrilateral per side,
// the holes' rings and their sides) as lists of world points.
namespace {
using Punkt = std::array<long long, 3>;
// Whole thousandths make exact map keys: 1.2341 and 1.2344 both become 1234. The input must be
// finite, which ring checks first.
Punkt gerundet(const double* p) {
  return {std::llround(p[0] * 1000), std::llround(p[1] * 1000), std::llround(p[2] * 1000)};
}

}  // namespace

// "" when every edge of the element's faces is shared by exactly two of
// them and every corner is finite.
std::string ElementGeschlossen(const Pools& p, int32_t i) {
  const tPolyElement& e = p.e[i];
  std::map<std::pair<Punkt, Punkt>, int> kanten;
  // An empty result signals failure to prisma.
  auto ring = [&](int32_t erster, int32_t n, bool nah) {
    std::vector<Punkt> r;
    for (int32_t k = 0; k < n; ++k) {
      double q[3];
      GeoPunktTransformieren(nah ? p.k[erster + k].tPunkt2 : p.k[erster + k].tPunkt1, &e.tTrans, q);
      for (double v : q)
        if (!std::isfinite(v)) return std::vector<Punkt>{};
      r.push_back(gerundet(q));
    }
    return r;
  };
  auto flaeche = [&](const std::vector<Punkt>& f) {
    for (size_t k = 0; k < f.size(); ++k) {
      Punkt a = f[k], b = f[(k + 1) % f.size()];
      // Corners that round to the same point form no edge.
      if (a == b) continue;
      // Sorted ends let both walking directions count as one edge.
      if (b < a) std::swap(a, b);
      ++kanten[{a, b}];
    }
  };
  auto prisma = [&](int32_t erster, int32_t n) {
    const auto a = ring(erster, n, true), b = ring(erster, n, false);
    if (a.empty() || b.empty()) return false;
    flaeche(a);
    flaeche(b);
    // A triangle gives 3 + 3 ring edges and 3 × 4 side edges: 18 uses of 9 edges, two each.
    for (int32_t k = 0; k < n; ++k)
      flaeche({a[size_t(k)], a[size_t((k + 1) % n)], b[size_t((k + 1) % n)], b[size_t(k)]});
    return true;
  };
  if (!prisma(e.lErsterPunkt, e.lAnzahlPunkte)) return "a corner is not finite";
  const auto* loecher = static_cast<const tGaubenLoch*>(e.pZusatz);
  for (int32_t h = 0; h < e.lAnzahlZusatz; ++h)
    if (!prisma(loecher[h].lErster, loecher[h].lAnzahl)) return "a hole corner is not finite";
  // Holes share the map, so a hole edge lying on the outline counts 4 and is reported.
  for (auto& [k, n] : kanten)
    if (n != 2) return "an edge in " + std::to_string(n) + " faces";
  return "";
}

