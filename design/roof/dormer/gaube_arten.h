// The dormer kinds: defaults and construction, dispatched by lTyp.
#pragma once

#include <cstdint>

#include "gaube.h"

extern "C" {

struct GaubenArt {
  void (*standard)(GAUBE* g);
  void (*berechnen)(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err);
};

// The kind for a type code; null outside 1..8. Kinds that this library does
// not build have null entries.
const GaubenArt* pGaubenArt(int32_t typ);

void SchleppgaubeStandardwerte(GAUBE* g);
void StehendgaubeStandardwerte(GAUBE* g);
void TrapezgaubeStandardwerte(GAUBE* g);
void WalmgaubeStandardwerte(GAUBE* g);
void DachterrasseStandardwerte(GAUBE* g);

void SchleppgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err);
void StehendgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err);
void TrapezgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err);
void WalmgaubeBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err);
void DachterrasseBerechnen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err);

}  // extern "C"
