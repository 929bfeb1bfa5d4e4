/*
 * Turns short corner lists into the nested input records of the layout. Tests write rings with
 * eck, bezug, rechteck or hof, and eingabeBauen copies them into heap blocks that
 * AusmittlungEingabeFreigeben later gives back. The blocks pass through the heap double's count,
 * so build the input before arming a refusal.
 */
#pragma once
// Builds layout inputs in designcore's heap, as the roof kernel does.
#include <cstring>
#include <vector>

#include "btlib.h"
#include "libs/designcore/include/designcore.h"

struct Seg {
  int art;
  double hoehe;
  double neigung;
};
// The segments belong to the edge from this corner to the next one, the last corner's to the
// closing edge.
struct Corner {
  double x, y;
  std::vector<Seg> segs;
};
using RingEcken = std::vector<Corner>;

inline Corner eck(double x, double y, double neigung = 45, double hoehe = 0) {
  return {x, y, {{AUSM_ABSCHNITT_TRAUFE, hoehe, neigung}}};
}
inline Corner bezug(double x, double y, int kante) {
  return {x, y, {{AUSM_ABSCHNITT_BEZUG, 0, static_cast<double>(kante)}}};
}

inline tAusmittlungEcke* eckenBauen(const RingEcken& r) {
  auto* e = static_cast<tAusmittlungEcke*>(heap_calloc(r.size(), sizeof(tAusmittlungEcke)));
  for (size_t i = 0; i < r.size(); ++i) {
    e[i].dX = r[i].x;
    e[i].dY = r[i].y;
    e[i].lAnzahl = static_cast<int32_t>(r[i].segs.size());
    e[i].pAbschnitte = static_cast<tAusmittlungAbschnitt*>(
        heap_calloc(r[i].segs.size(), sizeof(tAusmittlungAbschnitt)));
    for (size_t j = 0; j < r[i].segs.size(); ++j) {
      e[i].pAbschnitte[j].lArt = r[i].segs[j].art;
      e[i].pAbschnitte[j].dHoehe = r[i].segs[j].hoehe;
      e[i].pAbschnitte[j].dNeigung = r[i].segs[j].neigung;
      // Neither a face index nor the -1 of an edge without a face, so a value the layout never
      // wrote shows up.
      e[i].pAbschnitte[j].lFlaeche = -7;
    }
  }
  return e;
}

inline tAusmittlungEingabe eingabeBauen(const RingEcken& aussen,
                                        const std::vector<RingEcken>& hoefe = {}) {
  tAusmittlungEingabe in{};
  in.lAnzahl = static_cast<int32_t>(aussen.size());
  in.pEcken = eckenBauen(aussen);
  in.lAnzahlHoefe = static_cast<int32_t>(hoefe.size());
  // Without courtyards pHoefe stays null and lAnzahlHoefe 0.
  if (!hoefe.empty()) {
    in.pHoefe = static_cast<tAusmittlungRing*>(heap_calloc(hoefe.size(), sizeof(tAusmittlungRing)));
    for (size_t h = 0; h < hoefe.size(); ++h) {
      in.pHoefe[h].lAnzahl = static_cast<int32_t>(hoefe[h].size());
      in.pHoefe[h].pEcken = eckenBauen(hoefe[h]);
    }
  }
  return in;
}

// A rectangle's corner list, counter-clockwise, slope s on every edge.
inline RingEcken rechteck(double x0, double y0, double w, double h, double s = 45) {
  return {eck(x0, y0, s), eck(x0 + w, y0, s), eck(x0 + w, y0 + h, s), eck(x0, y0 + h, s)};
}
// The same clockwise (a courtyard).
inline RingEcken hof(double x0, double y0, double w, double h, double s = 45) {
  // Edge 0 is the left side here, whereas in rechteck it is the bottom one.
  return {eck(x0, y0, s), eck(x0, y0 + h, s), eck(x0 + w, y0 + h, s), eck(x0 + w, y0, s)};
}
