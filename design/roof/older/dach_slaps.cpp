// Roof elements as slabs: per kind the flags, edge mode, material, texture
// scales and corner order, with the layer numbers the openings match.
#include "dach_slaps.h"

namespace {

struct Zeile {
  int32_t typ, flags, modus, material;
  float su, sv;
  int32_t umgekehrt;
};

constexpr Zeile kTabelle[] = {
    {21, 0x11, 3, 0, 0.025f, -0.015f, 0}, {22, 0x33, 3, 1, 0.01f, 0.01f, 0},  {23, 0, 2, 3, 0.01f, 0.01f, 0},
    {24, 3, 3, 2, 0.01f, 0.01f, 1},       {25, 0x33, 2, 0, -0.03f, 0.02f, 0}, {26, 3, 3, 2, 0.01f, 0.01f, 0},
    {27, 3, 3, 3, 0.01f, 0.01f, 0},       {28, 3, 3, 6, 0.01f, 0.01f, 0},     {31, 3, 3, 6, 0.01f, 0.01f, 1},
    {34, 0x22, 3, 2, 0.01f, 0.01f, 0},    {35, 0x33, 3, 6, 0.01f, 0.01f, 0},  {36, 0x33, 3, 6, 0.01f, 0.01f, 0},
    {37, 0x33, 3, 6, 0.01f, 0.01f, 0},    {39, 0x33, 3, 6, 0.01f, 0.01f, 0},  {41, 0x33, 3, 6, 0.01f, 0.01f, 0},
    {51, 0x33, 3, 3, 0.01f, 0.01f, 0},    {52, 3, 3, 5, 0.01f, 0.01f, 0},     {53, 0x33, 3, 4, 0.01f, 0.01f, 0},
    {54, 0x33, 3, 0, 0.025f, -0.025f, 0}, {55, 3, 2, 3, 0.01f, 0.01f, 0},     {56, 0x33, 3, 0, 0.01f, 0.01f, 0},
    {57, 0x33, 2, 0, 0.025f, 0.015f, 0},  {78, 0, 3, 1, 0.01f, 0.01f, 1},     {91, 0x11, 3, 0, 0, 0, 0},
};

}  // namespace

extern "C" {

void DachSlapWerte(const tPolyElement* e, const tPolyKoor* ecke, SlapWerte* v) {
  Zeile z{0, 3, 3, 0, 0.01f, 0.01f, 0};
  for (const Zeile& t : kTabelle)
    if (t.typ == e->lTyp) z = t;
  if (e->lTyp == 57 && ecke && ecke->lMerkmal1 != 0) z.modus = 3;
  if (e->lTyp == 91) {
    z.su = e->fFaktor1;
    z.sv = e->fFaktor2;
  }
  *v = {z.flags, z.modus, z.material, z.su, z.sv, z.umgekehrt};
}

void DachSlapsErzeugen(int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl, tPolyKoor** koor,
                       int32_t anzahlOeffnungen, const SlapOeffnung* oeffnungen, DACH_Struktur* dach, void* a,
                       void* b, int32_t* err) {
  if (*elemAnzahl < 1 || *koorAnzahl < 1 || *err != 0) return;
  DachElementeNummerieren(*elemAnzahl, *elemente);
  for (int32_t i = 0; i < *elemAnzahl; ++i)
    if ((*elemente)[i].lTyp == 25) (*elemente)[i].lTexturLage = 6;
  // The roof record has no simplified mode of its own: a transparent
  // covering is shown whenever the roof asks for it.
  SlapsAusElementen(elemAnzahl, elemente, koorAnzahl, koor, anzahlOeffnungen, oeffnungen, false,
                    dach->Generelles.EindeckungTransparent == 1, DachSlapWerte, a, b, err);
}

}  // extern "C"
