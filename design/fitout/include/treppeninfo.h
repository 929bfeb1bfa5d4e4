/* The flat record through which the stair dialogs read and write a stair
 * (516 bytes, little-endian, no padding), the stair's opening in metres, and the
 * entries around a stair that the dialogs and hosts call: the exchange, the
 * type list, the input sketches, the plan polygon and the opening. Lengths
 * in centimetres, angles in degrees; the opening in metres. */
#ifndef FITOUT_TREPPENINFO_H
#define FITOUT_TREPPENINFO_H

#include <stddef.h>
#include <stdint.h>

#include "treppe.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Packed to 4 bytes: every field is 4 bytes wide, so the layout is the
 * byte-packed one, and the fields stay aligned wherever a record lies. */
#pragma pack(push, 4)
typedef struct TreppenInfo {
  int32_t Dialogtyp;               /* 0 type code, towards the dialog only */
  int32_t RundePfosten;            /* 4 baluster shape: 1 round, 0 square */
  int32_t Optimal;                 /* 8 re-fit by the step rule */
  int32_t OberkanteParallelLinks;  /* 12 ramp: left wall shape */
  int32_t OberkanteParallelRechts; /* 16 ramp: right wall shape */
  float Laufbreite;                /* 20 run width */
  float Podestbreite;              /* 24 total width of a U stair with landing */
  float Niveau;                    /* 28 base level */
  float Hoehe;                     /* 32 stair height */
  float Auftritt;                  /* 36 going */
  float Steigung;                  /* 40 rise */
  float Schrittmass;               /* 44 2 rise + going, towards the dialog */
  float Bogenwinkel;               /* 48 sweep of curved and spiral stairs */
  float Aussenradius;              /* 52 outer radius */
  float Breite;                    /* 56 middle leg of a U winder stair */
  float LaengeAntritt;             /* 60 run length, first leg, ramp length */
  float LaengeAustritt;            /* 64 second leg */
  float WinkelAntritt;             /* 68 angle at the start */
  float WinkelAustritt;            /* 72 angle at the exit */
  float Spindeldurchmesser;        /* 76 */
  float Oeffnungswinkel;           /* 80 spiral stair's opening angle, degrees */
  float Plattendicke;              /* 84 ramp */
  float Belagdicke;                /* 88 */
  float WandDickeLinks;            /* 92 */
  float WandHoeheLinks;            /* 96 */
  float WandUeberstandLinks;       /* 100 */
  float WandDickeRechts;           /* 104 */
  float WandHoeheRechts;           /* 108 */
  float WandUeberstandRechts;      /* 112 */
  int32_t Steigungen;              /* 116 risers (of the first flight) */
  int32_t Steigungen2;             /* 120 risers of the second flight */
  int32_t Gelaender;               /* 124 sides: 1 right, 2 left, 3 both */
  uint8_t Reserve[388];            /* 128 zero */
} TreppenInfo;
typedef TreppenInfo TREPPEN_INFO;

typedef struct TREPPEN_OEFFNUNG_PUNKT {
  float x, y;   /* metres */
  int32_t mark; /* 1 inside a curved edge */
} TREPPEN_OEFFNUNG_PUNKT;

/* The point array belongs to the library: Treppen32GibOeffnungFrei. */
typedef struct TREPPEN_OEFFNUNG {
  int32_t lAnzahl;
  TREPPEN_OEFFNUNG_PUNKT* pPunkte;
  float fTiefe; /* metres */
} TREPPEN_OEFFNUNG;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(TreppenInfo) == 516, "stair info record");
static_assert(offsetof(TreppenInfo, Laufbreite) == 20, "Laufbreite");
static_assert(offsetof(TreppenInfo, Podestbreite) == 24, "Podestbreite");
static_assert(offsetof(TreppenInfo, Schrittmass) == 44, "Schrittmass");
static_assert(offsetof(TreppenInfo, Breite) == 56, "Breite");
static_assert(offsetof(TreppenInfo, LaengeAntritt) == 60, "LaengeAntritt");
static_assert(offsetof(TreppenInfo, WinkelAntritt) == 68, "WinkelAntritt");
static_assert(offsetof(TreppenInfo, Oeffnungswinkel) == 80, "Oeffnungswinkel");
static_assert(offsetof(TreppenInfo, Plattendicke) == 84, "Plattendicke");
static_assert(offsetof(TreppenInfo, WandUeberstandRechts) == 112, "WandUeberstandRechts");
static_assert(offsetof(TreppenInfo, Steigungen) == 116, "Steigungen");
static_assert(offsetof(TreppenInfo, Gelaender) == 124, "Gelaender");
static_assert(sizeof(TREPPEN_OEFFNUNG_PUNKT) == 12, "opening point");
static_assert(alignof(TreppenInfo) == 4, "stair info record alignment");
static_assert(offsetof(TREPPEN_OEFFNUNG, pPunkte) == 4 && offsetof(TREPPEN_OEFFNUNG, fTiefe) == 12, "opening");
#endif

/* direction != 0: stair to info (the record is cleared first); 0: info to
 * stair. 0 for a null stair or a kind whose values cannot be taken. */
FO_EXPORT int32_t Treppen32EvalInfo(TREPPE* stair, TREPPEN_INFO* info, int32_t direction);
/* The 18 type names, each followed by "|", into text of size bytes (the
 * names that fit whole; 0 when not all fit). */
FO_EXPORT int32_t Treppen32HoleTypenInfo(int32_t* count, char* text, int32_t size);
FO_EXPORT int32_t Treppen32GetCursorInfo(int32_t typ, int32_t* a, int32_t* b, int32_t* c);
/* The plan sketch of a type; points null: only the count needed. */
FO_EXPORT int32_t Treppen32FuelleCursor(int32_t typ, int32_t* pointCount, int32_t* polylineCount,
                                        int32_t* polylineSizes, float* points);
/* The sketch of a polygonal or catalogue stair from its record. For the
 * polygonal stair it also computes the steps again when its walking length
 * exceeds 10 (the step count is reset first): the stair record changes. */
FO_EXPORT int32_t Treppen32FuelleCursorPoly(TREPPE* stair, int32_t* pointCount,
                                            int32_t* polylineCount, int32_t* polylineSizes,
                                            float* points, int32_t mode);
FO_EXPORT int32_t Treppen32SetPolygon(TREPPE* stair, int32_t mode, int32_t n, const float* points);
FO_EXPORT int32_t Treppen32GetPolygon(TREPPE* stair, int32_t* mode, int32_t* n, float* points);
FO_EXPORT int32_t Treppen32TestTreppeTypPolyOK(TREPPE* stair);
FO_EXPORT int32_t Treppen32HoleOeffnung(TREPPE* stair, TREPPEN_OEFFNUNG* opening);
FO_EXPORT int32_t Treppen32GibOeffnungFrei(TREPPEN_OEFFNUNG* opening);

#ifdef __cplusplus
}
#endif

#endif
