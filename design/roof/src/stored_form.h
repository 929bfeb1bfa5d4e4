// The stored forms of a roof and of the general settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dach_modell.h"

enum DachVersion { VERSION_UNBEKANNT, VERSION_ALT, VERSION_2, VERSION_4, VERSION_4_RINGE };

constexpr size_t kVersionLaenge = 12;
constexpr size_t kDachBild = 1216;
constexpr size_t kSeiteBild = 56;
constexpr size_t kKnickBild = 152;

// The version of a 12-byte version text (bounded; no terminator needed).
DachVersion VersionErkennen(const uint8_t* text);
// "Dach-V04.00", or "Dach-V04.01" for a roof with inner rings (ring table).
void VersionSchreiben(uint8_t* ziel, bool ringe);

// The 1216-byte image of a record and back (pointer words written as 0 and
// left alone when read).
void DachBildSchreiben(const DACH_Struktur& d, uint8_t* ziel);
void DachBildLesen(const uint8_t* quelle, DACH_Struktur& d);
void SeiteBildSchreiben(const Konturseite& s, uint8_t* ziel);
void SeiteBildLesen(const uint8_t* quelle, Konturseite& s);

// Size of the roof's stored form (with the ring table when it has rings).
size_t DachGespeichertGroesse(const DACH_Struktur& d);
