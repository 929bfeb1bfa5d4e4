// What the dormer interface's units share beyond the exported entries.
#pragma once

#include <cstdint>

#include "gaube.h"
#include "roofgenx.h"

extern "C" {

enum {
  GAUBE_KENNUNG_GROESSE = 14,
  GAUBE_GESPEICHERT_GROESSE = GAUBE_KENNUNG_GROESSE + 928,
  // Capacity of the title and text buffers of the dormer check.
  GAUBE_TEXT_GROESSE = 512
};

// Brings a live roof up to date (its faces computed) when it is marked or
// has no faces; 1 when it is up to date.
int32_t bDachBereit(DACH_Struktur* dach);
// 1 when the address is a dormer record this library made and still holds.
int32_t bGaubenHandleGueltig(const GAUBE* g);
// Places a record from the picked points of a placement record; a face
// without a known direction shows "Fehler!" and leaves the place as it was.
void GaubeAusSetupPlatzieren(const tGaubenSetup* s, GAUBE* g, int32_t* err);
// The placement mapped (the transformation's work, for any record).
void GaubeAbbilden(GAUBE* g, float m11, float m12, float m21, float m22, float tx, float ty);
// 1 when the dormer's hole lies inside its parent face (also for no roof
// and for a terrace).
int32_t bGaubeInnerhalbDachflaeche(GAUBE* g);
// The string id of a result code's text (61862 ...), 0 for none.
int32_t lGaubenFehlerTextId(int32_t code, int32_t fenster);
// The texture name k (0, 1) stored for a kind index, or null.
const char* cGaubenTextur(int32_t typ, int32_t k);
// The newest kind-name table handed out; GaubenFreeAll releases it.
void GaubenInfosMerken(char** tabelle);
// The dormer's side walls trimmed at the eaves of its parent face.
void GaubenSeitenwaendeKappen(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err);

}  // extern "C"
