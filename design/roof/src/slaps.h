// What the 3D outputs of roofs and dormers share: the built-in material
// records, the slabs handed to designvis with their holes, and a roof face's
// layer as a polygon element.
#pragma once

#include <cstdint>

#include "btlib.h"
#include "dach_modell.h"
#include "libs/designvis/include/designvis.h"

extern "C" {

// A material list: count, records and one use mark per record.
struct SlapMaterialListe {
  int32_t lAnzahl;
  LmMaterial* pMaterialien;
  int32_t* pBenutzt;
};

enum { SLAP_MATERIALIEN = 7 };

// With the flag set the list's count becomes 7; else count records of the
// built-in dormer (roof) materials are copied into the list and their marks
// cleared. The count copied, 0 for a list without records.
int32_t GaubenGetMaterials(int32_t flag, SlapMaterialListe* liste);
int32_t DaecherGetMaterials(int32_t flag, SlapMaterialListe* liste);
// The covering material of a transparent covering.
LmMaterial SlapTransparenteEindeckung();

// The material table of one 3D output. The older library takes the host's
// list registered with fitout for the family (bound when first asked) when
// it holds 7 records, else the built-in table; the host list's use marks are
// cleared at the start and set for the materials used, and its registration
// ends with the output, whatever the result. The newer library always takes
// the built-in table.
class SlapMaterialWahl {
 public:
  SlapMaterialWahl(bool gauben, LmMaterial* tabelle);
  ~SlapMaterialWahl();
  SlapMaterialWahl(const SlapMaterialWahl&) = delete;
  SlapMaterialWahl& operator=(const SlapMaterialWahl&) = delete;
  void Benutzt(int32_t material);

 private:
  bool gauben_;
  SlapMaterialListe* host_ = nullptr;
};

// A hole of a polygon element (in its pZusatz block): its first coordinate
// entry and its point count.
struct tGaubenLoch {
  int32_t lErster;
  int32_t lAnzahl;
};

// The openings whose layer matches the element's, as holes of the slab (its
// holes are cleared first); -1 in the flag when memory runs out.
struct SlapOeffnung {
  int32_t lSchicht;
  int32_t lAnzahl;
  const double* pPunkte;  // x, y, z triples in cm, both faces at once
};
void SlapOeffnungenHinzufuegen(int32_t anzahl, const SlapOeffnung* oeffnungen, const tPolyElement* e,
                               DachSlap* slap, float su, float sv, int32_t* err);
// The element's own holes added to the slab's holes (metres, with texture
// coordinates); -1 in the flag on failure.
void SlapLoecherHinzufuegen(const tPolyElement* e, DachSlap* slap, float su, float sv, tPolyKoor** koor,
                            int32_t* err);
// Frees one slab's holes (none afterwards).
void SlapLoecherLeeren(DachSlap* slap);
// Frees one slab's holes and corners (the record stays, emptied).
void SlapFreigeben(DachSlap* slap);
// Frees every slab's holes and corners, then the array.
void SlapsFreigeben(int32_t anzahl, DachSlap* slaps);

// The slab values of one element (and, for kinds whose edge mode depends on
// it, of one of its corners).
struct SlapWerte {
  int32_t lFlags, lModus, lMaterial;
  float fSu, fSv;
  int32_t bUmgekehrt;  // corners written in reverse order
};
typedef void (*SlapWerteFunktion)(const tPolyElement* e, const tPolyKoor* ecke, SlapWerte* v);
// One element's slab without holes: its corners through the placement in
// metres with their texture values, the values of its kind; -1 in the flag
// when memory runs out or a coordinate is missing.
SlapWerte SlapAusElement(const tPolyElement* e, tPolyKoor** koor, SlapWerteFunktion werte, DachSlap* slap,
                         int32_t* err);
// Numbers the elements in their layers: kinds 21 and 56 in one series, 22 in
// a second, 34 in a third (each from 0, in pool order); all others -1.
void DachElementeNummerieren(int32_t elemAnzahl, tPolyElement* elemente);
// Where an output's slabs take their holes from: called per slab with its
// kind's texture scales; sets the flag to -1 when memory runs out.
struct SlapLochQuelle {
  void (*fn)(void* ctx, const tPolyElement* e, DachSlap* slap, float su, float sv, int32_t* err);
  void* ctx;
};
// The elements as slabs of one designvis object (a, b) with the dormer or
// roof materials, holes from the source and each element's own; with
// `transparent` material 0 is the transparent covering. The flag becomes -1
// on failure (also when designvis refuses the object).
void SlapsObjektErzeugen(int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl, tPolyKoor** koor,
                         SlapLochQuelle loecher, bool gauben, bool transparent, SlapWerteFunktion werte, void* a,
                         void* b, int32_t* err);
// The elements as slabs handed to designvis (objects a, b) with the dormer
// or roof materials, the openings whose layer matches and each element's own
// holes; with `transparent` material 0 is the transparent covering. The
// flag becomes -1 on failure (also when designvis refuses the object).
void SlapsAusElementen(int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl, tPolyKoor** koor,
                       int32_t anzahlOeffnungen, const SlapOeffnung* oeffnungen, bool gauben, bool transparent,
                       SlapWerteFunktion werte, void* a, void* b, int32_t* err);

// One polygon element for the roof face: its layer between the face raised
// vertically by a and by b (cm; negative lowers), near face at a. Nothing for
// faces of kinds 7 to 10. "Fehler!" and the flag when memory runs out.
// Returns the element's index, -1 when none was made.
int32_t DachFlaecheSchichtElement(int32_t flaeche, int32_t typ, double a, double b, DACH_Struktur* dach,
                                  int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl,
                                  tPolyKoor** koor, int32_t* err);

// A roof over the rectangle (0, 0)..(breite, tiefe) cm: the first side (along
// x) with the slope given, the other three upright; every side's eaves height
// hoehe, the overhangs of the first, fourth, third and second side. With
// berechnen 1 its faces are computed. Null on failure ("Es ist nicht
// genuegend Speicherplatz vorhanden !" when memory runs out).
DACH_Struktur* DachRechteckErzeugen(int32_t berechnen, double, double, double breite, double tiefe,
                                    double neigung, double hoehe, double ue1, double ue4, double ue3, double ue2,
                                    int32_t* err);

}  // extern "C"
