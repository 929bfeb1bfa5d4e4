#pragma once
// Whether a face's plan covers a point given in metres (the roof's
// coordinates are centimetres): an even-odd test over the face's corners.
#include "dach_modell.h"

inline bool FlaecheDecktPunkt(const DachGeometrie& g, const Dachflaeche& fl, double x, double y) {
  bool drin = false;
  for (int32_t k = 0, j = fl.AnzahlKanten - 1; k < fl.AnzahlKanten; j = k++) {
    const Dachpunkt& a = g.Punkte[g.Kanten[fl.ErsteKante + k].Anfang];
    const Dachpunkt& b = g.Punkte[g.Kanten[fl.ErsteKante + j].Anfang];
    if ((a.Y > 100 * y) != (b.Y > 100 * y) && 100 * x < (b.X - a.X) * (100 * y - a.Y) / (b.Y - a.Y) + a.X)
      drin = !drin;
  }
  return drin;
}
