#pragma once
// Roofs with dormers for the dormer tests.
#include <cstdint>
#include <string>
#include <vector>

#include "dach_modell.h"
#include "gaube.h"

// A dormer of the kind with its defaults, placed at (x, y) cm in the plan.
GAUBE GaubeNeu(int32_t typ, double x, double y);
// Replaces the roof's dormers by copies of these and marks it out of date.
void GaubenSetzen(DACH_Struktur* d, const std::vector<GAUBE>& gauben);
// The roof's dormer i (its own copy).
GAUBE& Gaube(DACH_Struktur* d, int32_t i);
// Faces of a roof kind that belong to dormer i.
std::vector<int32_t> GaubenFlaechen(DACH_Struktur* d, int32_t art, int32_t gaube);
// The first fault of a dormer face in the roof: "" when each corner lies in
// the plane through its first corners within 1e-6 of the face's size.
std::string FlaecheEben(DACH_Struktur* d, int32_t flaeche);
