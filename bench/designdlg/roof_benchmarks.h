#pragma once
// What the roof dialogs' benchmarks share: shed dormers made by the roof
// library on the covering face over a side, the baseline of one copy and
// recomputation, and a plain mean time of a few runs.
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "dach_modell.h"
#include "roofgen.h"

namespace benchroofs {

// The covering face over side i, -1 when there is none.
inline int FaceOver(const DACH_Struktur* roof, int i) {
  for (int f = 0; f < roof->Eindeckung->AnzahlFlaechen; ++f)
    if (roof->Eindeckung->Flaechen[f].Typ == EINDECKUNG && roof->Eindeckung->Flaechen[f].Seite == i) return f;
  return -1;
}

// A shed dormer 1.6 m wide, 1.2 m inside the side from (ax, ay) to (bx, by)
// (metres), centred at share t of its length; null when it cannot be made.
inline GAUBE* ShedDormer(DACH_Struktur* roof, int side, double ax, double ay, double bx, double by, double t) {
  const int face = FaceOver(roof, side);
  if (face < 0) return nullptr;
  const double len = std::hypot(bx - ax, by - ay), ux = (bx - ax) / len, uy = (by - ay) / len;
  const double mx = ax + (bx - ax) * t - uy * 1.2, my = ay + (by - ay) * t + ux * 1.2;
  tGaubenSetup s{};
  s.lTyp = 0;
  s.lFlaeche = face;
  s.lAnzahlPunkte = 2;
  const float p[4] = {float(mx - ux * 0.8), float(my - uy * 0.8), float(mx + ux * 0.8), float(my + uy * 0.8)};
  std::memcpy(s.fPunkte, p, sizeof p);
  s.pDach = roof;
  GAUBE* g = nullptr;
  return GaubenCreateHandle(&s, &g) ? g : nullptr;
}

// Puts the dormers on the roof and recomputes it; the handles are freed.
inline void SetDormers(DACH_Struktur* roof, std::vector<GAUBE*> dormers) {
  Dach32SetzeGauben(roof, int32_t(dormers.size()), dormers.data());
  for (GAUBE* g : dormers) GaubenFreeHandle(g);
  Dach32AusmittlungMansarddachVieleck(1, roof);
}

// The baseline: one deep copy and one full recomputation of the roof.
inline double CopyAndRecompute(DACH_Struktur* roof) {
  DACH_Struktur* copy = nullptr;
  Dach32CopyHandle(roof, &copy);
  copy->NeuBerechnen = 1;
  Dach32AusmittlungMansarddachVieleck(1, copy);
  const double n = copy->Eindeckung->AnzahlFlaechen;
  Dach32FreeHandle(&copy);
  return n;
}

// Mean seconds of one of `runs` calls of f(run).
template <class F>
double Seconds(int runs, F f) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) f(i);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / runs;
}

}  // namespace benchroofs
