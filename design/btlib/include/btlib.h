/* btlib: the base geometry library of the roof libraries (static, linked into
 * both roof libraries over designcore).
 *
 * Groups, by source:
 *   geo      tolerance, vectors, 2D/3D predicates and constructions,
 *            placements (tGeoTrans) and the working frame
 *   geopoly  polygon lists (tPolyListe), coordinate arrays, point in polygon,
 *            line sections through outlines (tPolarStrecke), offsets
 *   pfette   fitting purlin ends into the ground-plan outline
 *   pele     the two pools of 3D polygon elements (tPolyElement, tPolyKoor),
 *            prism builders, texture coordinates, bounding box, debug dump
 *   layout   the roof face layout bDachflaechenAusmitteln: eaves sides with
 *            slopes, kinks, raised eaves and reference edges, courtyards
 *            included, in, planar faces out
 *
 * Conventions: lengths in centimetres, angles in degrees unless a function
 * says radians, doubles throughout. Truth values are int 0/1. Functions that
 * take an error flag by address set it to 1 on a hard failure and never clear
 * a flag that is already set (unless their description says otherwise).
 * Messages go to designcore's kq_message with the source unit's name ("geo",
 * "geopoly", "pele") and line.
 *
 * Library-wide state (element pools, working frame, crossing scratch, the
 * layout's tables) is single-threaded: one roof computation at a time.
 * BtlibZuruecksetzen puts all of it back to its state at load (tests).
 */
#ifndef BTLIB_H
#define BTLIB_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ===================================================================== geo */

/* The library tolerance, 1e-6. */
double dGeoEpsilon(void);
/* Copies n bytes from source to target (nothing for n <= 0). */
void pSpeicherKopieren(void* target, const void* source, int32_t n);

/* 3D vectors are three consecutive doubles. */
int bVektorNormieren(double* v); /* 0 and v unchanged when shorter than 1e-6 */
void VektorKreuzprodukt(const double* a, const double* b, double* out); /* out != a, b */
double dVektorSkalarprodukt(const double* a, const double* b);
/* Angle in radians; 500.0 when |a|·|b| < 1e-7. */
double dVektorWinkel(const double* a, const double* b);
double dGeoPunktAbstand3D(const double* p, const double* q);

/* 2D points through pointers are (x, y) pairs. */
double dPunktAbstand2D(const double* p, const double* q);
/* atan2(dy, dx) in radians brought to 0 .. 2 pi (values in (-1e-6, 0) stay). */
double dRichtungswinkel2D(double dy, double dx);
/* Signed distance of P from line P1P2, positive to the left; plain distance
 * P1-P when P1 and P2 coincide within 1e-6. */
double dPunktGeradeAbstand2D(double x1, double y1, double x2, double y2, double px, double py);
/* Foot of P on segment AB; inside when the parameter lies in (-t, 1 + t);
 * for |AB|² <= t the foot is A, dist 0, inside 0. */
void LotAufStrecke2D(const double* px, const double* py, const double* ax, const double* ay,
                     const double* bx, const double* by, const double* tolerance, double* fx,
                     double* fy, double* dist, int* inside);
/* Segment shifted by d to its right; 0 (outputs untouched) when shorter than
 * minimumLength. */
int bStreckeParallelVersetzen2D(double x1, double y1, double x2, double y2, double d,
                                double minimumLength, double* ox1, double* oy1, double* ox2,
                                double* oy2);
/* Intersection of lines P1P2 and P3P4 by slopes (tolerance t on slopes and on
 * verticality); 0 for parallel lines and for two horizontal lines. */
int bGeradenSchnittpunkt2D(double x1, double y1, double x2, double y2, double x3, double y3,
                           double x4, double y4, double* x, double* y, double t);
int bPunktAufStrecke2D(double px, double py, double x1, double y1, double x2, double y2,
                       double t);
/* 1 crossing (not within 2t of an end of the second segment), 2 collinear
 * overlap (second segment's start on the first), 0 no crossing, -1 parallel
 * apart. */
int lStreckenSchnittArt2D(double x1, double y1, double x2, double y2, double x3, double y3,
                          double x4, double y4, double t);

void LotAufStrecke3D(const double* px, const double* py, const double* pz, const double* ax,
                     const double* ay, const double* az, const double* bx, const double* by,
                     const double* bz, const double* tolerance, double* fx, double* fy,
                     double* fz, double* dist, int* inside);
int bLotInStrecke3D(const double* p, const double* a, const double* b, const double* tolerance);
int bStreckenUeberlappen3D(const double* p1, const double* p2, const double* q1,
                           const double* q2, const double* tolerance);
int bStreckeEnthalten3D(const double* p1, const double* p2, const double* q1,
                        const double* q2, const double* tolerance);
/* Line AB with the plane through Q with normal n; 0 when nearly parallel. */
int bGeradeEbeneSchnittpunkt(const double* a, const double* b, const double* q,
                             const double* n, double* out);
/* |(P - Q)·n| / (n·n); 0 for a normal shorter than 1e-6 squared. */
double dPunktEbeneAbstand(const double* p, const double* q, const double* n);
/* Length, elevation (-atan2(dz, h), degrees) and azimuth (degrees) of AB;
 * 0 when AB is shorter than 1e-6. */
int bStreckeRichtung3D(const double* a, const double* b, double* length, double* elevation,
                       double* azimuth);

/* Placement: rotation rows then translation; points are row vectors:
 * p'j = p.x·r0j + p.y·r1j + p.z·r2j + tj. */
typedef struct tGeoTrans {
  double dR[9];
  double dT[3];
} tGeoTrans;

void GeoMatEinheit(tGeoTrans* out);
void GeoMatVerschiebung(double x, double y, double z, tGeoTrans* out);
/* Elementary rotations from a cosine and a sine (zero translation). */
void GeoMatDrehungZ(double c, double s, tGeoTrans* out);
void GeoMatDrehungY(double c, double s, tGeoTrans* out);
void GeoMatDrehungX(double c, double s, tGeoTrans* out);
/* C = A then B; C may be A or B. */
void GeoMatMultiplizieren(const tGeoTrans* a, const tGeoTrans* b, tGeoTrans* c);
/* out may be p. */
void GeoPunktTransformieren(const double* p, const tGeoTrans* m, double* out);
/* Rotation about x by ax, then y by ay, then z by az (degrees); translation
 * written unrotated. */
void GeoMatAusDrehwinkeln(double ax, double ay, double az, double x, double y, double z,
                          tGeoTrans* out);
/* Translation, then rotation about z by w1, y by w2, x by w3 (degrees). */
void GeoMatVerschiebungDrehung(double x, double y, double z, double w1, double w2, double w3,
                               tGeoTrans* out);
/* 1 and the inverse; 0 for a singular placement (out untouched). */
int bGeoMatInvertieren(const tGeoTrans* m, tGeoTrans* out);

/* The working frame (library state). New elements take tBezugVor as their
 * placement; lBezugAktiv is 1 when the frame is not the identity. */
void TransformationBezugSetzen(double x, double y, double z, double ax, double ay, double az);
const tGeoTrans* pTransformationBezugVor(void);
const tGeoTrans* pTransformationBezugZurueck(void);
int lTransformationBezugAktiv(void);

/* ================================================================= geopoly */

typedef struct tPolyPunkt {
  double dX, dY;
  double dVersatz; /* offset of the edge starting here */
  int32_t lKennung; /* caller's attribute */
} tPolyPunkt;

/* A closed outline; the first corner is not repeated at the end. */
typedef struct tPolyListe {
  int32_t lAngelegt;
  int32_t lAnzahl;
  tPolyPunkt* pPunkte;
} tPolyListe;

/* n + 1 zeroed entries; 0 ("fehler !" shown) when refused. */
int bPolyListeAnlegen(int32_t n, tPolyListe* list);
/* Frees the entries whenever they are set (also with lAnzahl 0); all fields 0. */
void PolyListeFreigeben(tPolyListe* list);
/* All fields 0 without freeing. */
void PolyListeLeeren(tPolyListe* list);

/* Coordinate arrays may end with a closing corner equal to the first.
 * PolygonBereinigen2D gives 0 when its work array cannot be allocated; the
 * corners are then left as they were. */
int32_t PolygonBereinigen2D(double* x, double* y, int32_t* n, double t);
void PolygonPunkteMarkieren2D(const double* x, const double* y, int32_t* flags, int32_t n,
                              double t);
int bPolygonImUhrzeigersinn(const double* x, const double* y, int32_t n);
/* request 1: clockwise, else counter-clockwise; 1 when reversed. */
int bPolygonUmlaufsinnSetzen(int32_t request, double* x, double* y, int32_t n);
int bPolygonUmkehren3D(double* x, double* y, double* z, int32_t n);

int bPunktAufPolyRand(const double* p, const tPolyListe* list, double t);
int bPunktInPolyListe(const double* p, const tPolyListe* list, double t); /* strictly inside */
int bPunktImPolyInnern(const double* p, const tPolyListe* list, double t);
int bPunktInOderAufPoly(const double* p, const tPolyListe* list, double t);
int bPolyListenKantenSchneiden(const tPolyListe* a, const tPolyListe* b, double t);
int bPolyListenUeberlappen(const tPolyListe* a, const tPolyListe* b, double t);

/* A piece of a line: start, length, direction (degrees from +x) and the
 * end-cut angles at start and end (0 = square). */
typedef struct tPolarStrecke {
  double dX, dY;
  double dLaenge;
  double dWinkel;
  double dWinkelAnfang, dWinkelEnde;
} tPolarStrecke;

int bPolarStreckeAusPunkten(const double* p1, const double* p2, tPolarStrecke* out);
int bPolarGeradenSchnittpunkt(const tPolarStrecke* s1, const tPolarStrecke* s2, double* out);
int bPunktAufPolarStrecke(const double* p, const tPolarStrecke* s, double t);
int bVersatzlinieRandpunkt(int32_t atStart, const tPolarStrecke* s, double d,
                           const tPolyListe* outline, double* out);
void StreckeRichtungAngleichen(double* pieceAngle, const double* lineAngle, double* s1,
                               double* s2);
void StreckeRichtungAngleichenMitIndex(double* pieceAngle, const double* lineAngle, double* s1,
                                       double* s2, int32_t* i1, int32_t* i2);
/* Pieces of the line through (x, y) at angle inside lists[0] and outside
 * lists[1 .. k-1], appended at *count to *pieces. The caller's array has room
 * for at most 25 pieces per call; every crossing takes part (the scratch
 * grows). */
void PolyListenLinienSchnitte(double x, double y, double angle, int32_t k,
                              tPolyListe* const* lists, double w, int32_t* count,
                              tPolarStrecke** pieces);
int bPolyListeLinienSchnitt(double x, double y, double angle, const tPolyListe* outline,
                            double w, tPolarStrecke* out);
int bPolyListeLinienSchnittVersetzt(double x, double y, double angle,
                                    const tPolyListe* outline, double w, tPolarStrecke* out);

/* Offsets: positive distances shift each edge to its right (a
 * counter-clockwise outline grows). The target holds at least as many
 * entries as the source has corners. Status 0 valid (>= 3 corners), 1 failure,
 * also for an inward overshoot (the area's sign flips or an edge turns
 * against its source edge). */
void PolyListeGleichmaessigVersetzen(const tPolyListe* source, tPolyListe* target, double d,
                                     int32_t* status);
void PolyListeVersetzen(const tPolyListe* source, const double* distances,
                        tPolyListe* target, int32_t* status);
void PolygonSchleifenEntfernen(double* x, double* y, int32_t* flags, int32_t n, double t,
                               int32_t* error);
void PolygonzugSchleifenEntfernen(double* x, double* y, int32_t* flags, int32_t n, double t,
                                  int32_t* error);
void PolygonSchleifenEntfernenModus(int32_t mode, double* x, double* y, int32_t* flags,
                                    int32_t n, double t, int32_t* error);

/* A purlin's plan ends, length and direction (the member's float fields). */
typedef struct tPfettenEnden {
  float fAnfangX, fAnfangY;
  float fEndeX, fEndeY;
  float fLaenge;   /* plan length after a fit */
  float fRichtung; /* degrees */
} tPfettenEnden;
/* Pulls an end that is not inside the outline (the start: not strictly
 * inside; the end: not inside) back along the member by its distance to the
 * outline plus 10 when that distance is below margin + 0.01. Status 0 both
 * ends inside or fitted, +1 the start, +10 the end left outside. */
void PfetteInKonturEinpassen(double margin, const tPolyListe* outline, tPfettenEnden* purlin,
                             int32_t* status);

/* ==================================================================== pele */

typedef struct tPolyElement {
  int32_t lTyp;        /* [92] part type */
  int32_t lForm;       /* [3]; prisms 4 */
  int32_t lTexturLage; /* [6]; 7: second corner order */
  int32_t lMerkmal1;   /* [0] */
  int32_t lErsterPunkt;  /* [0] first coordinate entry */
  int32_t lAnzahlPunkte; /* [0] */
  int32_t lMerkmal2, lMerkmal3; /* [1, 1] */
  int32_t lVerweis; /* [-1] */
  int32_t lNummer;
  float fFaktor1, fFaktor2, fFaktor3; /* [1, 1, 1] */
  int32_t lAnzahlZusatz; /* [0]; pZusatz freed on release when > 0 */
  void* pZusatz;
  char* cName; /* heap text or null */
  tGeoTrans tTrans; /* [the working frame's tBezugVor] */
} tPolyElement;

typedef struct tPolyKoor {
  double tPunkt1[3]; /* prisms: far end */
  double tPunkt2[3]; /* prisms: near end */
  int32_t lMerkmal1, lMerkmal2; /* [1, 1] */
} tPolyKoor;

/* s0 t0 s1 t1 s2 t2 s3 t3, then r1 .. r4. */
typedef struct tTexturKoord {
  float f[12];
} tTexturKoord;

/* Pool accessors: entry i (at most one past the highest reached), growing
 * in blocks of 200; null with a message on a bad index or no memory. */
tPolyKoor* pPolyKoorZeiger(int32_t i, tPolyKoor** array);
tPolyElement* pPolyElementZeiger(int32_t i, tPolyElement** array);
void PolyElementeFreigeben(int32_t* koorCount, tPolyKoor** koor, int32_t* elemCount,
                           tPolyElement** elems);
void PolyUmlaufsinnSetzen(int32_t v);
tPolyElement* pPolyElementAnlegen(int32_t type, const char* name, double f1, double f2,
                                  double f3, int32_t* elemCount, tPolyElement** elems);
void PolyElementNameSetzen(const char* name, tPolyElement* e);
int bPolyElementNameHolen(char* buffer, int32_t size, const tPolyElement* e);
int bPolyElementFaktorenHolen(const tPolyElement* e, double* f1, double* f2, double* f3);
/* Prism of section (x[k], y[k]) in local y-z, extruded along x from the near
 * plane x = tan(a1)·z - tan(a2)·y to x = length + tan(a3)·z - tan(a4)·y. The
 * arrays are cleaned in place. Null (counts unchanged) on failure. */
tPolyElement* pPolyElementPrisma(int32_t type, int32_t n, double* x, double* y, double length,
                                 double a1, double a2, double a3, double a4,
                                 int32_t* elemCount, tPolyElement** elems,
                                 int32_t* koorCount, tPolyKoor** koor);
tPolyElement* pPolyElementPrismaSchraeg(int32_t type, int32_t n, double* x, double* y,
                                        double length, double shear, double nearAngle,
                                        double farAngle, int32_t* elemCount,
                                        tPolyElement** elems, int32_t* koorCount,
                                        tPolyKoor** koor);
tPolyElement* pPolyElementQuader(int32_t type, double w, double h, double length, double a1,
                                 double a2, double a3, double a4, int32_t* elemCount,
                                 tPolyElement** elems, int32_t* koorCount, tPolyKoor** koor);
tPolyElement* pPolyElementQuaderUnten(int32_t type, double w, double h, double length,
                                      double a1, double a2, double a3, double a4,
                                      int32_t* elemCount, tPolyElement** elems,
                                      int32_t* koorCount, tPolyKoor** koor);
tPolyElement* pPolyElementZylinder(int32_t type, double d, double length, double a1, double a2,
                                   double a3, double a4, int32_t n, int32_t* elemCount,
                                   tPolyElement** elems, int32_t* koorCount, tPolyKoor** koor);
void PolyElementTexturKoordinaten(const tPolyElement* e, const tPolyKoor* a,
                                  const tPolyKoor* b, float su, float sv, tTexturKoord* out);
/* Box min x, y, z, max x, y, z over both points of every entry in world
 * coordinates; starts at +-1e30. */
void PolyElementeAusdehnung(int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                            tPolyKoor** koor, double* box, int32_t* error);
/* Writes "PolyEle.txt" into the folder ROOFLIB_DUMP_DIR names; nothing when
 * it is not set. A dump that cannot be made sets the error flag. */
void PolyElementeInDatei(double a, double b, int32_t* elemCount, tPolyElement** elems,
                         int32_t* koorCount, tPolyKoor** koor, int32_t* error);
/* Rotates / moves an element's placement, about the working frame when one
 * is set. */
void TransformationDrehen(double ax, double ay, double az, tPolyElement* e);
void TransformationVerschieben(double dx, double dy, double dz, tPolyElement* e);

/* ================================================================== layout */

enum {
  AUSM_ABSCHNITT_TRAUFE = 1, /* first segment, rising from the eaves */
  AUSM_ABSCHNITT_BEZUG = 2,  /* reference: covered by the roof of edge dNeigung */
  AUSM_ABSCHNITT_KNICK = 3   /* a further segment above a kink */
};

typedef struct tAusmittlungAbschnitt {
  int32_t lArt;
  double dHoehe;   /* start height (kind 1: eaves height) */
  double dNeigung; /* slope in degrees; kind 2: referenced edge number */
  int32_t lFlaeche; /* written: the output face of this segment, -1 none */
} tAusmittlungAbschnitt;

typedef struct tAusmittlungEcke {
  double dX, dY, dZ; /* dZ carried along unchanged */
  int32_t lAnzahl;   /* segments of the edge starting here */
  tAusmittlungAbschnitt* pAbschnitte;
} tAusmittlungEcke;

/* One ring of corners; edge i runs from corner i to corner i + 1 (mod n). */
typedef struct tAusmittlungRing {
  int32_t lAnzahl;
  tAusmittlungEcke* pEcken;
} tAusmittlungRing;

/* The eaves outline and its courtyards. The faces' lKante numbers the edges
 * over the outline first, then over each courtyard in turn: 0 .. n-1 over
 * the outline, n .. n+h0-1 over courtyard 0, and so on. A courtyard is given
 * clockwise (the run turns rings that come the other way, as it turns a
 * clockwise outline); its edges' roofs rise away from the courtyard. A
 * reference segment's dNeigung names an edge of its own ring, counted from
 * that ring's corner 0. */
typedef struct tAusmittlungEingabe {
  int32_t lAnzahl;
  tAusmittlungEcke* pEcken;
  int32_t lAnzahlHoefe;
  tAusmittlungRing* pHoefe;
} tAusmittlungEingabe;

typedef struct tAusmittlungFlaeche {
  int32_t lAnzahl;
  double (*pPunkte)[3]; /* counter-clockwise seen from above */
  int32_t lKante;       /* input edge (numbering above) */
  int32_t lTeil;        /* position among that edge's faces */
} tAusmittlungFlaeche;

typedef struct tAusmittlungErgebnis {
  int32_t lAnzahl;
  tAusmittlungFlaeche* pFlaechen;
} tAusmittlungErgebnis;

/* Lays out the roof faces. 1 when computed, 0 on any failure (no eaves
 * segment, coinciding corners, no roofed edge, a reference chain that can't
 * be closed, a degenerate edge, no cut height, no memory). The run changes
 * its input (orientation, segment arrays, lFlaeche) and may replace its
 * corner and segment arrays: callers build the input afresh for each run and
 * release the arrays they find in it with heap_free, and the output's point
 * arrays and face array likewise (AusmittlungErgebnisFreigeben). */
int bDachflaechenAusmitteln(tAusmittlungEingabe* input, tAusmittlungErgebnis* output);
/* Frees a result's arrays and zeroes it. */
void AusmittlungErgebnisFreigeben(tAusmittlungErgebnis* output);
/* Frees an input's segment and corner arrays (and its courtyards) and zeroes
 * it. */
void AusmittlungEingabeFreigeben(tAusmittlungEingabe* input);
/* Levels the last run cut (statistics for benchmarks and probes). */
int32_t lAusmittlungEbenenLetzterLauf(void);

/* Why the last run gave 0. A ring that crosses itself (two edges that are
 * not neighbours cross inside both) is refused before any level is cut; a
 * run whose levels, waiting pieces or piece corners pass the bounds the
 * outline's size sets ends with AUSM_FEHLER_UNBEGRENZT; a run that would
 * hold more than AUSM_AUFWAND_MB megabytes of working memory or take more
 * than AUSM_AUFWAND_MIO_SCHRITTE million steps of work (candidates its
 * searches look at: corners against edges, points of the point table, grid
 * cells, edges of a cut) ends with AUSM_FEHLER_AUFWAND. Both are counted,
 * not timed: one outline gets one answer on every machine and build. */
enum {
  AUSM_FEHLER_KEINER = 0,       /* the run computed (or none ran) */
  AUSM_FEHLER_EINGABE = 1,      /* any other failure listed above */
  AUSM_FEHLER_SELBSTSCHNITT = 2, /* a ring crosses itself */
  AUSM_FEHLER_UNBEGRENZT = 3,   /* the layout passed its bounds */
  AUSM_FEHLER_SPEICHER = 4,     /* no memory */
  AUSM_FEHLER_AUFWAND = 5       /* the run's budget of memory or work spent */
};
enum { AUSM_AUFWAND_MB = 256, AUSM_AUFWAND_MIO_SCHRITTE = 1500 };
/* The budget of the runs from now on: working memory in bytes and work in
 * steps (0: the defaults above; for tests and probes). */
void AusmittlungAufwandSetzen(int64_t bytes, int64_t schritte);
/* The budget a run now gets. */
void AusmittlungAufwandGrenzen(int64_t* bytes, int64_t* schritte);
/* The most working memory the last run held at a time, the steps it took
 * and (for statistics, not for the budget) its thread's CPU time. Any
 * pointer may be null. */
void AusmittlungAufwandLetzterLauf(int64_t* hoechstBytes, int64_t* schritte, double* sekunden);
/* The cause; *ring (may be null) the ring crossing itself: 0 the outline,
 * h + 1 courtyard h, -1 for every other cause. */
int32_t lAusmittlungFehlerLetzterLauf(int32_t* ring);

/* ================================================================== state */

/* Frees the pools, the scratch and the layout tables and resets the working
 * frame and switches to their state at load. */
void BtlibZuruecksetzen(void);

#ifdef __cplusplus
}
#endif

#endif /* BTLIB_H */
