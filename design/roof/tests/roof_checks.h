#pragma once
// Checks of a computed roof shared by the face tests.
#include "dach_modell.h"
#include "roofgenx.h"

// A roof made through the handle entries, freed with the test.
struct DachHandle {
  DACH_Struktur* d = nullptr;
  ~DachHandle() { Dach32FreeHandle(&d); }
};

// Faces planar at the given slope, their plans tile the eaves outline (less
// the courtyards' eaves rings) without overlap, every inner edge shared by
// two faces, ridges level, hips convex and valleys concave by the normals.
void DachPruefen(DACH_Struktur* d, double neigung, const char* was);
