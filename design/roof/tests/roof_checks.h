#pragma once
// Checks of a computed roof shared by the face tests.
#include <string>

#include "dach_modell.h"
#include "roofgenx.h"

// A roof made through the handle entries, freed with the test.
struct DachHandle {
  DACH_Struktur* d = nullptr;
  ~DachHandle() { Dach32FreeHandle(&d); }
};

// An L roof, 10 m x 6 m with a 4 m x 4 m wing; the inner corner's walls are
// sides 2 (along y 600) and 3 (along x 400), overhang 50 cm, 45 degrees.
// Side `seite` gets the slope and its eaves `dh` higher.
void LDach(DachHandle& d, int32_t seite, double neigung, double dh);

// Faces planar at the given slope (any slope when it is negative), their
// plans tile the eaves outline (less the courtyards' eaves rings) without
// overlap, every inner edge shared by two faces, ridges level. Returns the
// first fault as text, "" for a sound roof; falsch counts the hips that are
// not convex and the valleys that are not concave by the normals of their
// faces.
std::string DachPruefen(DACH_Struktur* d, double neigung, int* falsch);
// The same with a slope per side (one section each, on the working contour
// and the courtyards): every face at some side's slope, a face with eaves at
// the slope of the side under one of its eaves edges.
std::string DachPruefenJeSeite(DACH_Struktur* d, int* falsch);
// The same for a hand-made case: no fault and no mistyped edge.
void DachPruefenOhneFehler(DACH_Struktur* d, double neigung, const char* was);
