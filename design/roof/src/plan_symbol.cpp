// The roof's plan symbol: the plan lines of its covering faces' outline,
// in metres, each with the host's attribute.
#include <cstring>
#include <vector>

#include "dach_modell.h"
#include "libs/designcore/include/designcore.h"
#include "roofgenx.h"

namespace {

constexpr const char* kQuelle = "DachErsatz2D";

struct Linie {
  float x1, y1, x2, y2;  // cm
  int32_t attribut;
};

void leeren(DachErsatz2D* r) {
  r->lAnzahlPunkte = 0;
  r->lAnzahlLinien = 0;
  r->pPunkteJeLinie = nullptr;
  r->pAttribute = nullptr;
  r->pLinien = nullptr;
}

// The covering faces' edges, each once per face, without the ridge and
// slope-break edges of faces drawn in a mode of their own.
bool umriss(const DACH_Struktur* d, int32_t attribut, size_t hoechstens, std::vector<Linie>* out) {
  const DachGeometrie* g = d->Eindeckung;
  for (int32_t f = 0; f < g->AnzahlFlaechen; ++f) {
    const Dachflaeche& fl = g->Flaechen[f];
    if (fl.Typ != EINDECKUNG) continue;
    if (fl.ErsteKante < 0 || fl.AnzahlKanten < 0 || fl.ErsteKante + fl.AnzahlKanten > g->AnzahlKanten) return false;
    for (int32_t k = 0; k < fl.AnzahlKanten; ++k) {
      const Dachkante& e = g->Kanten[fl.ErsteKante + k];
      if (e.Typ < 0) continue;
      if (fl.Modus != 0 && (e.Typ == FIRST || e.Typ == DACHBRUCH)) continue;
      if (e.Anfang < 0 || e.Ende < 0 || e.Anfang >= g->AnzahlPunkte || e.Ende >= g->AnzahlPunkte) return false;
      if (out->size() >= hoechstens) return true;
      const Dachpunkt &a = g->Punkte[e.Anfang], &b = g->Punkte[e.Ende];
      out->push_back({float(a.X), float(a.Y), float(b.X), float(b.Y), attribut});
    }
  }
  return true;
}

// The collected lines into the record's arrays, one spare entry each.
bool uebernehmen(const std::vector<Linie>& l, DachErsatz2D* r) {
  const size_t n = l.size();
  auto* punkte = static_cast<float*>(heap_calloc((n + 1) * 4, sizeof(float)));
  auto* jeLinie = static_cast<int32_t*>(heap_calloc(n + 1, sizeof(int32_t)));
  auto* attribute = static_cast<int32_t*>(heap_calloc(n + 1, sizeof(int32_t)));
  if (!punkte || !jeLinie || !attribute) {
    heap_free(punkte);
    heap_free(jeLinie);
    heap_free(attribute);
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    punkte[4 * i] = l[i].x1 * 0.01f;
    punkte[4 * i + 1] = l[i].y1 * 0.01f;
    punkte[4 * i + 2] = l[i].x2 * 0.01f;
    punkte[4 * i + 3] = l[i].y2 * 0.01f;
    jeLinie[i] = 2;
    attribute[i] = l[i].attribut;
  }
  r->pLinien = punkte;
  r->pPunkteJeLinie = jeLinie;
  r->pAttribute = attribute;
  r->lAnzahlLinien = int32_t(n);
  r->lAnzahlPunkte = int32_t(2 * n);
  return true;
}

}  // namespace

extern "C" int32_t DachErsatz2D_Erzeugen(DACH_Struktur* d, DachErsatz2D* r) {
  if (!r) return 0;
  leeren(r);
  if (!d || !d->Eindeckung) {
    kq_message("Fehler!", 0, 0, kQuelle, __LINE__);
    return 0;
  }
  const int32_t ebenen = r->lAnzahlEbenen > 0 ? r->lAnzahlEbenen : 0;
  const size_t hoechstens = size_t(d->Eindeckung->AnzahlKanten > 0 ? d->Eindeckung->AnzahlKanten : 0) * size_t(ebenen + 1);
  std::vector<Linie> linien;
  linien.reserve(hoechstens);
  if (r->lUmriss != 0 && !umriss(d, r->pUmrissAttribut ? *r->pUmrissAttribut : 0, hoechstens, &linien)) {
    kq_message("Fehler!", 0, 0, kQuelle, __LINE__);
    return 0;
  }
  if (!uebernehmen(linien, r)) {
    kq_message("Fehler!", 0, 0, kQuelle, __LINE__);
    return 0;
  }
  return r->lAnzahlPunkte >= 1 ? 1 : 0;
}

extern "C" int32_t DachErsatz2D_HeapFree(DachErsatz2D* r) {
  if (!r) return 1;
  heap_free(r->pLinien);
  heap_free(r->pPunkteJeLinie);
  heap_free(r->pAttribute);
  leeren(r);
  return 1;
}
