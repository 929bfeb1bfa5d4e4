// The recomputation driver.
#include "recompute.h"

#include "eaves_repair.h"
#include "edges.h"
#include "faces.h"
#include "gaube.h"
#include "libs/designcore/include/designcore.h"

namespace {
constexpr const char* kQuelle = "dachlmp";
}

extern "C" int32_t BerechneDasDachNeu(DACH_Struktur* d, int32_t) {
  if (!bDachGueltig(d) || !d->Eindeckung) return 0;
  if (d->Eindeckung->AnzahlPunkte >= 3 && d->NeuBerechnen == 0) return 1;
  int32_t err = 1;
  DachflaechenBerechnen(d, &err);
  if (err) return 0;
  for (int32_t i = 0; i < d->Eindeckung->AnzahlFlaechen; ++i) d->Eindeckung->Flaechen[i].Marke = 0;
  auto fehler = [&]() {
    kq_message("Fehler !", 0, 0, kQuelle, __LINE__);
    return 0;
  };
  if (d->Gauben && d->Gauben->Anzahl > 0) {
    DachGaubenEinarbeiten(d, &err);
    if (err) return fehler();
    DachKantenJeFlaecheTrennen(d, &err);
    if (err) return fehler();
  } else {
    DachGrundrissFreigeben(d);
  }
  DachKantenAnalyse(d, &err);
  if (err) return fehler();
  d->NeuBerechnen = 0;
  ExtCacheLeeren(d);
  return 1;
}
