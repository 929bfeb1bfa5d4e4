/* The stair property interface of control hosts: flat records in metres
 * and radians (4-byte fields, little-endian, packed) and the plain C entries
 * that read and write a stair through them. 1 means success. */
#ifndef FITOUT_TREPPENSTEUERUNG_H
#define FITOUT_TREPPENSTEUERUNG_H

#include <stddef.h>
#include <stdint.h>

#include "treppe.h"

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)
/* The summary of any stair, 44 bytes. */
typedef struct TREPPE_OCX_ALLG {
  int32_t lTypcode;       /* 0 */
  float fLauflaenge;      /* 4 run length along the walking line */
  float fGesamtbreite;    /* 8 */
  float fRampenwert;      /* 12 the ramp's plate value, else 0 */
  float fHoehe;           /* 16 */
  float fAuftritt;        /* 20 */
  float fSteigung;        /* 24 */
  float fGelaenderLinks;  /* 28 length of the left railing */
  float fGelaenderRechts; /* 32 */
  float fHoeheLinks;      /* 36 height of the left railing */
  float fHoeheRechts;     /* 40 */
} TREPPE_OCX_ALLG;

/* The geometry of a polygonal spiral stair, 292 bytes. */
typedef struct POLYWENDEL_GEOMETRIE {
  int32_t lBeton;      /* 0 1 concrete, else timber */
  int32_t lPunkte;     /* 4 plan points, at most 30 */
  float fX[30];        /* 8 */
  float fY[30];        /* 128 */
  int32_t lLage;       /* 248 plan line: 0 left edge, 1 middle, 2 right edge */
  float fGesamtbreite; /* 252 */
  float fLauflaenge;   /* 256 read only */
  int32_t lSteigungen; /* 260 */
  float fAuftritt;     /* 264 read only */
  float fNiveau;       /* 268 base level */
  float fHoehe;        /* 272 */
  float fWinkelAnfang; /* 276 radians */
  float fWinkelEnde;   /* 280 radians */
  int32_t lReserve;    /* 284 0 */
  int32_t lNeuZaehlen; /* 288 1: the setter recomputes the rises, then 0 */
} POLYWENDEL_GEOMETRIE;

/* Railing, post and detail values of a polygonal spiral stair, 108 bytes. */
typedef struct POLYWENDEL_DETAILS {
  int32_t lLinksAn;           /* 0 */
  int32_t lRechtsAn;          /* 4 */
  int32_t lStil;              /* 8 1 standard, 2 classic, 3 infill, 4 modern */
  int32_t lHandlaufForm;      /* 12 2 circular, else 1 */
  float fHandlaufDurchmesser; /* 16 */
  float fSeitenmass1;         /* 20 */
  float fHandlaufHoehe;       /* 24 */
  float fHoehe;               /* 28 railing height */
  int32_t lKnick;             /* 32 0: no kink tolerances */
  float fKnickLinks;          /* 36 */
  float fKnickRechts;         /* 40 */
  float fWert44;              /* 44 timber: stringer thickness */
  float fWert48;              /* 48 timber: stringer height */
  float fWert52;              /* 52 timber: railing base section */
  int32_t lStabForm;          /* 56 2 round, else 1 */
  float fStabDurchmesser;     /* 60 */
  float fStabBreite;          /* 64 */
  float fStabTiefe;           /* 68 */
  float fStabAbstand;         /* 72 */
  int32_t lPfostenArt;        /* 76 1 square, 2 round, 3 newel-post object */
  float fPfostenDurchmesser;  /* 80 */
  float fPfostenTiefe;        /* 84 */
  float fPfostenBreite;       /* 88 */
  char cPfostenName[12];      /* 92 */
  float fPfostenHoehe;        /* 104 */
} POLYWENDEL_DETAILS;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(TREPPE_OCX_ALLG) == 44, "summary record");
static_assert(sizeof(POLYWENDEL_GEOMETRIE) == 292, "geometry record");
static_assert(sizeof(POLYWENDEL_DETAILS) == 108, "details record");
static_assert(offsetof(POLYWENDEL_GEOMETRIE, lLage) == 248, "plan line");
static_assert(offsetof(POLYWENDEL_DETAILS, cPfostenName) == 92, "post name");
#endif

FO_EXPORT int32_t TreppeOcxHoleDatenAllg(TREPPE* stair, TREPPE_OCX_ALLG* summary);
FO_EXPORT int32_t TreppeOcxGetAnzahlPfostenObjekte(int32_t* count);
/* Texts owned by the post catalogue; empty for an index out of range. */
FO_EXPORT const char* TreppeOcxGetPfostenBezeichnung(int32_t index);
FO_EXPORT const char* TreppeOcxGetPfostenObjektNamen(int32_t index);
/* Creates a polygonal spiral stair in *handle (a stair of another kind there
 * is freed first), or sets the construction of the one there. */
FO_EXPORT int32_t TreppeOcxCreateHandlePolygonaleWendeltreppe(int32_t concrete, double value,
                                                              TREPPE** handle);
FO_EXPORT int32_t TreppeOcxGetPropertysPolygonaleWendeltreppe(TREPPE* stair,
                                                              POLYWENDEL_DETAILS* details,
                                                              POLYWENDEL_GEOMETRIE* geometry);
/* Note the order: the stair last. */
FO_EXPORT int32_t TreppeOcxSetPropertysPolygonaleWendeltreppe(const POLYWENDEL_DETAILS* details,
                                                              POLYWENDEL_GEOMETRIE* geometry,
                                                              TREPPE* stair);
/* Exit and start lengths of a polygonal spiral stair (centimetres; note the
 * order: the exit first). */
FO_EXPORT int32_t Treppen32PolyGetAnAustrittsLaengen(TREPPE* stair, double* exit, double* start);

#ifdef __cplusplus
}
#endif

#endif
