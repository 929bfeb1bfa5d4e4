// Internal operations of the construction windows, shared by the window
// units (record, geometry, polygon elements, 3D object, save block).
#ifndef FITOUT_WINDOW_INTERN_H
#define FITOUT_WINDOW_INTERN_H

#include <cstdint>

#include "btlib.h"
#include "fitout.h"

namespace fitout {

constexpr double kEps = 1e-6;
// Counts held in a record (segments, bars) are bounded: a damaged record
// must not make a build allocate without end.
constexpr int32_t kMaxAnzahl = 1000;
inline int32_t Anzahl(double v) {
  if (!(v > 0)) return 0;
  return v >= kMaxAnzahl ? kMaxAnzahl : static_cast<int32_t>(v);
}

// ---- Record (record.cpp) ------------------------------------------------
// A fresh record of construction type 0 to 2 with its defaults and the
// family ini's keys over them (read once per run); null when memory runs out
// or the type is unknown.
FENSTER_KONSTRUKTION* KonstruktionAnlegen(int32_t type);
// A deep copy (arrays duplicated); null on a failed allocation.
FENSTER_KONSTRUKTION* KonstruktionKopieren(const FENSTER_KONSTRUKTION* source);
// Frees the derived fields, the elements and the record; null is accepted.
void KonstruktionLoeschen(FENSTER_KONSTRUKTION* record);
// Forgets the ini defaults read so far (FensterFreeAll, tests).
void KonstruktionDefaultsVergessen();
// The texture names of construction type 0 to 2 (read from the family ini on
// every call); 0 when the ini file cannot be read or the type is unknown.
int32_t KonstruktionTexturen(int32_t type, char*** names, int32_t* count);
// The family ini's folder and file name ("" when there is none).
bool FamilienIni(char* folder, char* file);
void KonstruktionTexturenFreigeben();

// ---- Record helpers (polyele.cpp) --------------------------------------------
void PunktlisteInit(FENSTER_PUNKTLISTE* list);
void PunktlisteFreigeben(FENSTER_PUNKTLISTE* list);
bool PunktlisteKopieren(const FENSTER_PUNKTLISTE* source, FENSTER_PUNKTLISTE* target);
void KonstruktionInit(FENSTER_KONSTRUKTION* record);
void AbgeleiteteFreigeben(FENSTER_KONSTRUKTION* record);
void KonstruktionFreigeben(FENSTER_KONSTRUKTION* record);

// ---- Outline services (polyele.cpp) -------------------------------------------
// The closed outline with every edge moved along its right-hand normal (out
// of a counter-clockwise outline) by one distance, or by the distance its
// start point carries (distances, one per point). The target is replaced.
void PunktlisteVersetzen(const FENSTER_PUNKTLISTE* source, FENSTER_PUNKTLISTE* target,
                         double distance, int32_t* error);
void PunktlisteKantenVersetzen(const FENSTER_PUNKTLISTE* source, const double* distances,
                               FENSTER_PUNKTLISTE* target, int32_t* error);
// A bar across the closed outline on the line through start in direction
// (degrees), moved sideways by offset; length 0 when it crosses no two edges.
void LeisteInUmrissLegen(double offset, const double* start, double direction,
                         const FENSTER_PUNKTLISTE* outline, const FENSTER_PROFIL* profile,
                         FENSTER_LEISTE* bar);
int BarBetweenPoints(const double* p, const double* q, double cutP, double cutQ,
                     FENSTER_LEISTE* bar);

// Raw outline points of a geometry run: point, flag, the extension of the
// edge that starts there.
struct RohPunkt {
  double x, y;
  int32_t flag;
  double ext;
};
// Makes the target list from raw points (edges moved out by their extensions);
// messages under source. false on failure.
bool RohUmrissSetzen(const RohPunkt* points, int32_t n, FENSTER_PUNKTLISTE* target,
                     const char* source, int32_t line);

// ---- Geometry runs ---------------------------------------------------------------
void FensterGeometrieBerechnen(FENSTER_KONSTRUKTION* record, int32_t* error);
// Reference point and, with sills, the sizes of both sills.
void BezugUndFensterbaenke(FENSTER_KONSTRUKTION* record, double width, double angleLeft,
                           double angleRight, bool sills);
void StandardGeometrie(FENSTER_KONSTRUKTION* record, int32_t* error);
void AllgemeinGeometrie(FENSTER_KONSTRUKTION* record, int32_t* error);
void TerraDefaults(FENSTER_KONSTRUKTION* record, int32_t* error);
void TerraGeometry(FENSTER_KONSTRUKTION* record, int32_t* error);
void TerraGeometryMitMeldung(FENSTER_KONSTRUKTION* record, int32_t* error);
int ArcSegmentCount(double w, double s, double t);
double BarPitch(double span, double width, int32_t n);

// ---- Polygon elements (polyele.cpp) -------------------------------------------------
void FensterPolyElementeAnlegen(FENSTER_KONSTRUKTION* record, int32_t* elemCount,
                                tPolyElement** elems, int32_t* koorCount, tPolyKoor** koor,
                                int32_t* error);

// ---- Handle (handle.cpp) ------------------------------------------------------------
const FENSTER_OBJEKTFUNKTIONEN* Objektfunktionen();
// Steps 4 to 9 of a construction build on an existing handle and record:
// object, outlines, instance. 1 on success; failures before the instance
// delete the window object.
int32_t KonstruktionAufbauen(FENSTER* window, FENSTER_ERGEBNIS* result, bool* instanceFailed);
void FensterObjektLoeschen(FENSTER* window);
// Step 1 of a build: a new handle of the type with its record when the
// variable is empty; false when that fails (the variable stays empty).
bool HandleSichern(int32_t type, FENSTER** window, float wallThickness, float wallHeight,
                   float left, float right);
// Steps 4 to 10: builds, or deletes the window (variable null) when the
// object or the outlines fail; an instance failure keeps the handle.
int32_t KonstruktionBauen(FENSTER** window, FENSTER_ERGEBNIS* result);

// ---- Save block (persist.cpp) ---------------------------------------------------------
// A record of the type from a construction window's stored data (version
// text, record, elements); null when the data is refused.
FENSTER_KONSTRUKTION* KonstruktionDekodieren(int32_t type, const uint8_t* data, int32_t size);

// ---- 3D object (object3d.cpp) ------------------------------------------------------------
int32_t FensterObjektBauen(FENSTER* window, lmobjtyp** slot, LmObjInfo* info);

// ---- Materials (elements/materials.cpp) -----------------------------------------------
SLAP_MATERIALLISTE* FensterMaterialListe();
const SLAP_MATERIAL* FensterStandardMaterialien(); // 8
const SLAP_MATERIAL* SlapMaterial();                // the slab's one material
SLAP_MATERIALLISTE* TreppenMaterialListe();
const SLAP_MATERIAL* TreppenStandardMaterialien(); // 7
void SlapGruppenFreigeben(int32_t count, SLAP_GRUPPE* groups);

}  // namespace fitout

#endif
