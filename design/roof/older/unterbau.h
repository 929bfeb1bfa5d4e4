// The interior-finish faces of a roof (older library).
#ifndef ROOF_OLDER_UNTERBAU_H
#define ROOF_OLDER_UNTERBAU_H

#include <stdint.h>

#include "dach_modell.h"

// Builds the faces of the roof's underside, the construction thickness below
// the covering, into the roof's lining tables: a copy of the sides without
// overhang (with it when the lining runs to the eaves) whose kinks follow the
// offset profile, computed as a roof. Nothing for no thickness or a
// transparent covering. A lining that cannot be computed is reported ("Die
// Dachflaechen fuer den Innenausbau konnten nicht erzeugt werden !") and the
// roof keeps its old one; err 1 only when memory runs out ("Fehler").
void DachUnterbauBerechnen(DACH_Struktur* dach, int32_t* err);

#endif
