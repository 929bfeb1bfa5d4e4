// Internal operations of the stairs: prism builders, the record accessors,
// the step rule, the kind builders, generation and the slab conversion.
#ifndef FITOUT_STAIRS_INTERN_H
#define FITOUT_STAIRS_INTERN_H

#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "btlib.h"
#include "fitout.h"
#include "randkurve.h"
#include "treppe.h"

namespace fitout {

constexpr double kGrad = std::numbers::pi / 180;

// Every builder takes the pool as four references and an error flag.
struct Pool4 {
  int32_t* elemCount;
  tPolyElement** elems;
  int32_t* koorCount;
  tPolyKoor** koor;
};

// ---- Prisms (prism.cpp) ---------------------------------------------------------
void SlapKanteAnlegen(int32_t* koorCount, tPolyKoor** koor, const double* a, const double* b,
                      int32_t* index, int32_t* error);
void SlapQuaderAnlegen(double zA, double zB, double w, double d, int32_t code,
                       int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                       tPolyKoor** koor, int32_t* error);
void SlapPolygonPrismaAnlegen(double zA, double zB, double slope, int32_t n, const double* x,
                              const double* y, int32_t code, int32_t* elemCount,
                              tPolyElement** elems, int32_t* koorCount, tPolyKoor** koor,
                              int32_t* error);
void SlapBalkenAnlegen(double w, double d, double h, double a1, double a2, int32_t code,
                       int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                       tPolyKoor** koor, int32_t* error);
void SlapRundstabAnlegen(double w, double r, double a1, double a2, int32_t n, int32_t code,
                         int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                         tPolyKoor** koor, int32_t* error);
void SlapWangeAnlegen(int32_t n, double g, double p, double r, double q, double S, double T,
                      double U, double X, double Y, int32_t* elemCount, tPolyElement** elems,
                      int32_t* koorCount, tPolyKoor** koor, int32_t* error);
// A prism of n side edges, each from its first to its second point.
tPolyElement* SlapKantenPrismaAnlegen(int32_t code, int32_t n, const double (*first)[3],
                                      const double (*second)[3], int32_t* elemCount,
                                      tPolyElement** elems, int32_t* koorCount,
                                      tPolyKoor** koor, int32_t* error);
tPolyKoor* pSlapPolyKoorZeiger(int32_t i, tPolyKoor** koor);
tPolyElement* pSlapPolyElementZeiger(int32_t i, tPolyElement** elems);
// Shows a warning of two string-table texts through the host's sink.
int32_t MeldungAusStringtabelle(int32_t caption, int32_t text);
// Shows a warning of a caption and a text (CP1250) through the host's sink.
int32_t WarnungZeigen(const char* caption, const char* text, int32_t style);

// ---- Record (record.cpp) ----------------------------------------------------------
double TreppeAuftritt(const TREPPE* t);
double TreppeSteigung(const TREPPE* t);
double TreppeDicke(const TREPPE* t);
double TreppeHoehe(const TREPPE* t);
double TreppeAustrittsNiveau(const TREPPE* t);
void TreppeHoeheSetzen(TREPPE* t, double h);
void TreppeVersionAnheben(TREPPE* t);
// Message through kq_message under the stairs' source name.
void TreppeMeldung(const char* text, int32_t line);

// ---- Step rule (steps.cpp) --------------------------------------------------------
void StufenOptimieren(double h, double L, double* count, double* rise, double* going,
                      int32_t* error);
void TreppeBerechnen(TREPPE* t, int32_t* error);
int32_t TreppeSchrittmassPruefen(TREPPE* t);
void TreppeNeuEinpassen(TREPPE* t, int32_t* error);
void TreppeEinpassen(TREPPE* t, double first, double second, double height);
void TreppenBreitenAbgleichen(TREPPE* t);
// Fitting the flights of an L or U stair with landing into the sides a, b.
void LPodestEinpassen(double a, double b, TREPPE* t);
void UPodestEinpassen(double a, double b, TREPPE* t);
// The eye between the two flights of a U stair with landing.
void UPodestAugeEinpassen(TREPPE* t);
double dPodestVersatz(const TREPPE* t);
double dWangenBandHoehe(double g, double r, double u, double b, double c);
inline double dMaxSteigung() { return 19.0; }
inline double dMinSteigung() { return 15.0; }
// The centre-line run length of a straight flight and its run length (square
// ends: the same value).
void LauflaengeAusMittellinie(TREPPE* t);
void MittellinieAusLauflaenge(TREPPE* t);

// ---- Straight stair (straight.cpp) ------------------------------------------------
// Turns the element's local x and y onto the world directions ax and ay (z
// follows as their cross product), before the placement it has.
void ElementAchsenSetzen(tPolyElement* e, const double* ax, const double* ay);
int32_t GeradeTreppeVorgaben(TREPPE* t, int32_t variant);
// The railing block of a new straight stair (timber or concrete).
void GeradeGelaenderVorgaben(TREPPE_GELAENDER* g, bool beton);

// ---- L and U stairs with landing (landing.cpp) ------------------------------------
// Defaults by creation code: 2, 3 the L stair, 4, 5 the U stair.
int32_t PodestTreppeVorgaben(TREPPE* t, int32_t typ);
void LPodestTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                     tPolyKoor** koor, int32_t* error);
void UPodestTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                     tPolyKoor** koor, int32_t* error);
// The concrete straight stair's railings alone, on a record of its values.
void GeradeTreppeBetonGelaender3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems,
                                  int32_t* koorCount, tPolyKoor** koor, int32_t* error);
void GeradeTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                    tPolyKoor** koor, int32_t* error);

// The rise of a straight flight: its climb height over its risers.
double GeradeSteigung(const TREPPE* t);

// ---- Straight stair with angled ends (gerade_winkel.cpp) ------------------------
// A straight plan curve at lateral position q of a flight W wide and L long
// whose ends lean by a1 and a2 degrees; the flight runs in +y.
void GeradeKanteAnlegen(double W, double q, double L, double a1, double a2, RANDKURVE* k);
// One distribution of m treads with k winders at each end.
void GeradeWendelVerteilen(int32_t m, const RANDKURVE& walk, const RANDKURVE& a,
                           const RANDKURVE& b, AUFTRITT* sW, AUFTRITT* sA, AUFTRITT* sB,
                           int32_t k, int32_t* error);
// The walking line, edges A (right, q = 0) and B (left, q = W), their
// copies (may be null) and the tread stations (m = risers - 1 entries each);
// writes the going and the rise into the record.
void GeradeWendelPlanen(TREPPE* t, RANDKURVE* walk, RANDKURVE* a, RANDKURVE* b, RANDKURVE* a2,
                        RANDKURVE* b2, AUFTRITT* sW, AUFTRITT* sA, AUFTRITT* sB,
                        int32_t* error);

// ---- Turning plan curves of the landing and winder stairs (podest_kurven.cpp) ----
// About one turning centre: o the lateral offset, rho (walking line) or c
// (edges) the distance from it, L1, L2 the legs, B the landing width.
void LPodestLauflinie(double o, double rho, double L1, double L2, double delta, RANDKURVE* k);
void LPodestKanten(double o, double c, double L1, double L2, double delta, RANDKURVE* k);
void UPodestLauflinie(double o, double rho, double L1, double B, double L2, double delta,
                      RANDKURVE* k);
void UPodestKanten(double o, double c, double L1, double B, double L2, double delta,
                   RANDKURVE* k);
// Leg lengths (slot 216 / 208 of an L winder, 224 / 208 of a U winder) for
// which the walking line measures whole goings, and the going of the walking
// line (its length written into slot 192).
double LPodestLaufLaenge1(const TREPPE* t);
double LPodestLaufLaenge2(const TREPPE* t);
double LPodestLaufGang(TREPPE* t);
double UPodestLaufLaenge1(const TREPPE* t);
double UPodestLaufLaenge2(const TREPPE* t);
double UPodestLaufGang(TREPPE* t);
// The U winder stair's stairwell (slot 328) of at least 10; adjust narrows
// the flights first.
void UWendelAugePruefen(int32_t adjust, TREPPE* t);

// ---- Winder distribution (verziehen.cpp) -------------------------------------------
// One turn round the centre tread c with k treads either side, treads lo to
// hi movable, wmin the smallest inner going wanted (below 1e-6: none); the
// inner stations start as the walking ones, fixed flags carry earlier turns.
void StufenVerziehen(int32_t n, int32_t k, int32_t c, int32_t lo, int32_t hi, double wmin,
                     const RANDKURVE& walk, const RANDKURVE& inner, AUFTRITT* sW, AUFTRITT* sI,
                     int32_t* error);

// ---- Ramp (ramp.cpp) ----------------------------------------------------------------
int32_t RampeVorgaben(TREPPE* t);
void Rampe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
             tPolyKoor** koor, int32_t* error);
tPolyElement* RampenPlatteAnlegen(int32_t code, double L, double w, double t, double slope,
                                  double skew, int32_t* elemCount, tPolyElement** elems,
                                  int32_t* koorCount, tPolyKoor** koor, int32_t* error);
tPolyElement* RampenWandAnlegen(int32_t code, int32_t shape, double L, double H, double h,
                                double T, double skew, int32_t* elemCount, tPolyElement** elems,
                                int32_t* koorCount, tPolyKoor** koor, int32_t* error);

// ---- Generation (generate.cpp) ----------------------------------------------------
void TreppeGenerieren(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                      tPolyKoor** koor, int32_t* error);
void TreppenElementeFreigeben(int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                              tPolyKoor** koor);
tPolyElement* StabAnlegen(int32_t shape, double w, double d, double h, double angle,
                          int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                          tPolyKoor** koor, int32_t* error);
tPolyElement* StabParallelAnlegen(int32_t shape, double w, double d, double h, double angle,
                                  int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                                  tPolyKoor** koor, int32_t* error);

// ---- Slab groups (slaps.cpp) ------------------------------------------------------
void TreppeSlapsErzeugen(int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                         tPolyKoor** koor, void* target, void* context, int32_t* status);
void StufenSlapsErzeugen(int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                         tPolyKoor** koor, int32_t* status);
void WangenSlapsErzeugen(int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                         tPolyKoor** koor, int32_t* status);
void GelaenderSlapsErzeugen(int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                            tPolyKoor** koor, int32_t* status);
int32_t SlapCallbackSetzen(int32_t hostValue, TREPPE_SLAP_CALLBACK callback);
// The ready-made parts of the pool (elements without coordinates) placed
// through the host's object functions; the status is left as it is.
void TreppeObjekteErzeugen(int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                           tPolyKoor** koor, int32_t hostValue,
                           const TREPPE_OBJEKTFUNKTIONEN* host, int32_t* status);

// ---- Textures, folders and stored defaults (textures.cpp) -------------------------
// The family ini file's folder and name (windows/record.cpp).
bool FamilienIni(char* folder, char* file);
const SLAP_MATERIAL* TreppenStandardMaterialien();
// The stored defaults of a new polygonal stair of type 14 or 15 read from
// the family ini file into the record; values not found stay. 0 for another
// type or when the file cannot be read.
int32_t PolygonTreppeStandardLesen(TREPPE* t, int32_t typ);
// The string-table id of a stair type's name (0 for an unknown type).
int32_t TreppenTypNameId(int32_t typ);
// Frees the texture cache and forgets the search paths: for tests.
void TreppenTexturZuruecksetzen();

// ---- Stairs along plan curves: defaults, preparation and builders ----------------
// Defaults by creation code: 6, 7 the L winder, 10, 11 the U winder, 8, 9 the
// curved stair, 8, 9 and 12 the spiral stair; 0 for another code.
int32_t LWendelTreppeVorgaben(TREPPE* t, int32_t typ);
int32_t UWendelTreppeVorgaben(TREPPE* t, int32_t typ);
int32_t BogenTreppeVorgaben(TREPPE* t, int32_t typ);
int32_t SpindelTreppeVorgaben(TREPPE* t, int32_t typ);
// The derived values of a spiral or curved stair (walking-line radius and
// length, going and rise); the error flag for another kind.
void SpindelTreppeVorbereiten(TREPPE* t, int32_t* error);
void BogenTreppeVorbereiten(TREPPE* t, int32_t* error);
// The plans the 2D symbols share with the builders: the curves and the tread
// stations (arrays of risers + 2 entries).
void LWendelPlanen(TREPPE* t, RANDKURVE* edge1, RANDKURVE* edge2, RANDKURVE* walk,
                   RANDKURVE* ref, AUFTRITT* sW, AUFTRITT* sR, int32_t* error);
void UWendelPlan(TREPPE* t, RANDKURVE* edge1, RANDKURVE* edge2, RANDKURVE* walk,
                 RANDKURVE* measure, AUFTRITT* sW, AUFTRITT* sM, int32_t* error);
void BogenKurveAnlegen(const TREPPE* t, double q, RANDKURVE* k);
void BogenKurvenAnlegen(TREPPE* t, RANDKURVE* inner, RANDKURVE* outer, RANDKURVE* innerRail,
                        RANDKURVE* outerRail, RANDKURVE* walk, AUFTRITT* sW, AUFTRITT* sI,
                        int32_t* error);
void SpindelBogenAnlegen(const TREPPE* t, double q, RANDKURVE* k);
void SpindelKurvenAnlegen(TREPPE* t, RANDKURVE* inner, RANDKURVE* outer, RANDKURVE* outerRail,
                          RANDKURVE* walk, AUFTRITT* sW, AUFTRITT* sI, int32_t* error);
void GeradeWendelTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems,
                          int32_t* koorCount, tPolyKoor** koor, int32_t* error);
void LWendelTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                     tPolyKoor** koor, int32_t* error);
void UWendelTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                     tPolyKoor** koor, int32_t* error);
void BogenTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                   tPolyKoor** koor, int32_t* error);
void SpindelTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                     tPolyKoor** koor, int32_t* error);

// ---- Parts of flights along plan curves (wendel_bau.cpp) ---------------------------
// The curve lengthened by d at both ends (stations keep their places), for
// crossings that rounding puts just past an end.
RANDKURVE KurveVerlaengert(const RANDKURVE& k, double d);
// One tread i (type 17 solid body, 19 timber tread, 20 covering slab) between
// the edges, its front and back edges through the walking curve A and the
// inner curve B at their stations; the solid body's underside from the two
// edge profiles (points of station and height) or, for the curved stair, one
// waist below the walking line's slope.
void WendelstufeErzeugen(int32_t typ, int32_t i, double thickness, double nosing,
                         const RANDKURVE& A, const RANDKURVE& B, const RANDKURVE& edge2,
                         const RANDKURVE& edge1, const AUFTRITT* sA, const AUFTRITT* sB,
                         int32_t profileCount, const double* profile2, const double* profile1,
                         const Pool4& pool, int32_t* error);
void BogenstufeErzeugen(int32_t typ, int32_t i, double thickness, double nosing,
                        const RANDKURVE& A, const RANDKURVE& B, const RANDKURVE& edge2,
                        const RANDKURVE& edge1, const AUFTRITT* sA, const AUFTRITT* sB,
                        const Pool4& pool, int32_t* error);
// The underside of a solid flight along an edge: n + 1 points (station,
// height), unset ones at 1e30.
void UntersichtProfilErzeugen(int32_t n, double t, const RANDKURVE& edge, const RANDKURVE& W,
                              const RANDKURVE& I, const AUFTRITT* sW, const AUFTRITT* sI,
                              double* profile, int32_t* error);
// The nosing line's height at station s of an edge from the front-edge
// crossings (by station, closed by the edge's end); index -1: no tread.
int32_t KantenHoehenAbtasten(const RANDKURVE& edge, double rise,
                             const std::vector<AUFTRITT>& crossings, double s, AUFTRITT* sample);
void WendelWangeErzeugen(int32_t side, const TREPPE_GELAENDER& g, double H, double s,
                         double lift, int32_t n, const RANDKURVE& edge, const RANDKURVE& W,
                         const RANDKURVE& I, const AUFTRITT* sW, const AUFTRITT* sI,
                         const Pool4& pool, int32_t* error);
// c: the construction (1 to 4, 5 the spiral stair).
void WendelGelaenderErzeugen(int32_t side, const TREPPE_GELAENDER& g, int32_t c, int32_t n,
                             const RANDKURVE& line, const RANDKURVE& W, const RANDKURVE& I,
                             const AUFTRITT* sW, const AUFTRITT* sI, const Pool4& pool,
                             int32_t* error);
void HandlaufBogenErzeugen(int32_t side, double z, double w, double h, double rise,
                           const KURVENELEMENT& e, double spacing, double shortening,
                           const Pool4& pool, int32_t* error);
// A curved stringer A high and B thick along the curve's first arc.
void BogenWange3D(int32_t side, double A, double B, double h, double rise, const RANDKURVE& k,
                  double segment, const Pool4& pool, int32_t* error);
// Runs a build; running out of memory ends it with the message
// "nicht genuegend Speicherplatz frei" and the error flag.
void SpeicherGeschuetzt(const char* source, int32_t line, int32_t* error,
                        const std::function<void()>& build);
// Turns the elements from index from on about z and moves them.
void ElementeAbAnlegen(int32_t from, double angleZ, double dx, double dy, double dz,
                       const Pool4& pool, int32_t* error);

// The process-wide state of the stairs (staged pool, slab callback, warning
// sink) back to its load-time values: for tests.
void TreppenZustandZuruecksetzen();

}  // namespace fitout

#endif
