#include "dormer_fixture.h"

#include <cmath>

#include "gtest/gtest.h"
#include "libs/designcore/include/designcore.h"

GAUBE GaubeNeu(int32_t typ, double x, double y) {
  GAUBE g{};
  g.lTyp = typ;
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
  l->Gauben = static_cast<GAUBE**>(heap_calloc(gauben.size() + 1, sizeof(GAUBE*)));
  l->Anzahl = int32_t(gauben.size());
  for (size_t i = 0; i < gauben.size(); ++i) {
    l->Gauben[i] = static_cast<GAUBE*>(heap_malloc(sizeof(GAUBE)));
    *l->Gauben[i] = gauben[i];
  }
  d->NeuBerechnen = 1;
}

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
    const Dachpunkt& q = g.Punkte[g.Kanten[f.ErsteKante + k].Anfang];
    p.push_back({q.X, q.Y, q.Z});
  }
  if (p.size() < 3) return "fewer than 3 corners";
  double groesse = 0;
  for (auto& q : p) groesse = std::max(groesse, std::hypot(q[0] - p[0][0], q[1] - p[0][1], q[2] - p[0][2]));
  const double* n = f.Normale;
  for (size_t k = 0; k < p.size(); ++k) {
    const double abstand =
        (p[k][0] - p[0][0]) * n[0] + (p[k][1] - p[0][1]) * n[1] + (p[k][2] - p[0][2]) * n[2];
    if (std::fabs(abstand) > 1e-6 * std::max(groesse, 1.0))
      return "corner " + std::to_string(k) + " off the plane by " + std::to_string(abstand);
  }
  return "";
}
