/* The stair record behind every stair handle: 1152 bytes, stored as they lie
 * (little-endian, packed, no pointers). The common fields are named; the
 * stair kinds' parameters are read by byte offset (TreppeSlot). */
#ifndef FITOUT_TREPPE_H
#define FITOUT_TREPPE_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)
/* A railing block, 280 bytes. */
typedef struct TREPPE_GELAENDER {
  int32_t lArt;                /* 0 railing kind: 0 none, 2 railing */
  int32_t lHandlaufForm;       /* 4 2 circular, else rectangular */
  double dHoehe;               /* 8 handrail axis above the railing path */
  double dHandlaufHoehe;       /* 16 height of a rectangular handrail section */
  double dSeitenmass1;         /* 24 width of the handrail section */
  double dUntergurtHoehe;      /* 32 */
  double dUntergurtDicke;      /* 40 */
  float fHandlaufDurchmesser;  /* 48 */
  int32_t lStil;               /* 52 */
  int32_t lStabForm;           /* 56 baluster shape: 1 square, 2 round */
  int32_t lReserve60;          /* 60 */
  double dStabTiefe;           /* 64 */
  double dStabBreite;          /* 72 */
  uint8_t bWerte80[24];        /* 80 */
  double dStabAbstand;         /* 104 baluster spacing */
  double dStabDurchmesser;     /* 112 */
  uint8_t bWerte120[16];       /* 120 */
  int32_t lEndpfostenArt;      /* 136 4: no end post */
  int32_t lReserve140;         /* 140 */
  double dEndpfostenBreite;    /* 144 */
  double dEndpfostenTiefe;     /* 152 */
  double dWert160;             /* 160 */
  uint8_t bWerte168[16];       /* 168 */
  double dEndpfostenZusatz;    /* 184 end post extra height */
  uint8_t bWerte192[16];       /* 192 */
  int32_t lPfostenArt;         /* 208 start post kind (4: no start post) */
  int32_t lReserve212;         /* 212 */
  double dSeitenmass2;         /* 216 start post width */
  double dPfostenTiefe;        /* 224 start post depth */
  double dPfostenHoehe;        /* 232 */
  uint8_t bWerte240[16];       /* 240 */
  double dPfostenZusatz;       /* 256 start post extra height */
  float fPfostenDurchmesser;   /* 264 */
  char cPfostenName[12];       /* 268 newel-post object, NUL-terminated */
} TREPPE_GELAENDER;

typedef struct TREPPE {
  double dEinpassmasse[2];  /* 0 recorded by the kind's fitting */
  double dBereich[2];       /* 16 area the stair is fitted into */
  double dLaufbreite;       /* 32 run width */
  double dGesamtbreite;     /* 40 overall width */
  double dNiveauAntritt;    /* 48 base level */
  double dNiveauAustritt;   /* 56 exit level, written at generation */
  double dGeschosshoehe;    /* 64 storey height of the last re-creation */
  float fVersion;           /* 72 */
  float fPolyWert1;         /* 76 */
  float fPolyWert2;         /* 80 */
  float fPolyWert3;         /* 84 */
  int32_t lPolyWert4;       /* 88 */
  float fPolyWert5;         /* 92 */
  float fPolyWert6;         /* 96 */
  int32_t lBreitenmodus;    /* 100 0 run width given, 1 overall width given */
  uint8_t bReserve104[72];  /* 104 */
  uint32_t ulFlags;         /* 176 */
  int32_t lTreppenart;      /* 180 kind 1 to 10 */
  int32_t lBauart;          /* 184 2 timber, 3 and 4 solid */
  uint8_t bReserve188[4];   /* 188 */
  uint8_t bArt[284];        /* 192 the kind's slots */
  uint8_t bReserve476[116]; /* 476 */
  TREPPE_GELAENDER GelaenderLinks;  /* 592 */
  TREPPE_GELAENDER GelaenderRechts; /* 872 */
} TREPPE;
#pragma pack(pop)

/* Flags bits. */
#define TREPPE_NEU_EINPASSEN 0x1u
#define TREPPE_ERZEUGT 0x2u

/* The double at a byte offset of the record. */
static inline double TreppeSlot(const TREPPE* t, int32_t offset) {
  double v;
  memcpy(&v, (const uint8_t*)t + offset, sizeof v);
  return v;
}
static inline int32_t TreppeSlotInt(const TREPPE* t, int32_t offset) {
  int32_t v;
  memcpy(&v, (const uint8_t*)t + offset, sizeof v);
  return v;
}
static inline float TreppeSlotFloat(const TREPPE* t, int32_t offset) {
  float v;
  memcpy(&v, (const uint8_t*)t + offset, sizeof v);
  return v;
}
static inline void TreppeSlotSetzen(TREPPE* t, int32_t offset, double v) {
  memcpy((uint8_t*)t + offset, &v, sizeof v);
}
static inline void TreppeSlotIntSetzen(TREPPE* t, int32_t offset, int32_t v) {
  memcpy((uint8_t*)t + offset, &v, sizeof v);
}
static inline void TreppeSlotFloatSetzen(TREPPE* t, int32_t offset, float v) {
  memcpy((uint8_t*)t + offset, &v, sizeof v);
}

#ifdef __cplusplus
#define TREPPE_AT(f, o) static_assert(offsetof(TREPPE, f) == o, #f)
#define GELAENDER_AT(f, o) static_assert(offsetof(TREPPE_GELAENDER, f) == o, #f)
static_assert(sizeof(TREPPE_GELAENDER) == 280, "railing block");
static_assert(sizeof(TREPPE) == 1152, "stair record");
TREPPE_AT(dBereich, 16); TREPPE_AT(dLaufbreite, 32); TREPPE_AT(dGesamtbreite, 40);
TREPPE_AT(dNiveauAntritt, 48); TREPPE_AT(dNiveauAustritt, 56); TREPPE_AT(dGeschosshoehe, 64);
TREPPE_AT(fVersion, 72); TREPPE_AT(fPolyWert1, 76); TREPPE_AT(lPolyWert4, 88);
TREPPE_AT(fPolyWert6, 96); TREPPE_AT(lBreitenmodus, 100); TREPPE_AT(ulFlags, 176);
TREPPE_AT(lTreppenart, 180); TREPPE_AT(lBauart, 184); TREPPE_AT(bArt, 192);
TREPPE_AT(GelaenderLinks, 592); TREPPE_AT(GelaenderRechts, 872);
GELAENDER_AT(dHoehe, 8); GELAENDER_AT(dHandlaufHoehe, 16); GELAENDER_AT(dSeitenmass1, 24);
GELAENDER_AT(fHandlaufDurchmesser, 48); GELAENDER_AT(lStil, 52); GELAENDER_AT(lStabForm, 56);
GELAENDER_AT(dStabTiefe, 64); GELAENDER_AT(dStabBreite, 72); GELAENDER_AT(dStabAbstand, 104);
GELAENDER_AT(dStabDurchmesser, 112); GELAENDER_AT(lEndpfostenArt, 136);
GELAENDER_AT(dEndpfostenBreite, 144); GELAENDER_AT(dEndpfostenTiefe, 152);
GELAENDER_AT(dWert160, 160); GELAENDER_AT(dEndpfostenZusatz, 184); GELAENDER_AT(lPfostenArt, 208);
GELAENDER_AT(dSeitenmass2, 216); GELAENDER_AT(dPfostenTiefe, 224); GELAENDER_AT(dPfostenHoehe, 232);
GELAENDER_AT(dPfostenZusatz, 256); GELAENDER_AT(fPfostenDurchmesser, 264);
GELAENDER_AT(cPfostenName, 268);
#undef TREPPE_AT
#undef GELAENDER_AT
#endif

/* ---- Stair entries ---------------------------------------------------------
 * 1 means success. Handles are freed with Treppen32FreeHandle. */
#ifndef FO_EXPORT
#if defined(__GNUC__)
#define FO_EXPORT __attribute__((visibility("default")))
#else
#define FO_EXPORT
#endif
#endif

FO_EXPORT int32_t Treppen32CreateHandle(int32_t typ, TREPPE** handle, float a, float b, float c);
FO_EXPORT int32_t Treppen32CopyHandle(const TREPPE* source, TREPPE** copy);
FO_EXPORT int32_t Treppen32FreeHandle(TREPPE* handle);
FO_EXPORT int32_t Treppen32FromHandle(const TREPPE* handle, void* buffer, int32_t* size);
/* size: the bytes the buffer holds; fewer than a record are refused. */
FO_EXPORT int32_t Treppen32MakeHandle(TREPPE** handle, const void* buffer, int32_t size);
FO_EXPORT int32_t Treppen32GetOptimaleSteigungsmasze(TREPPE* stair);

/* Generation: all in one, or staged (start, the three parts, end). */
typedef void (*TREPPE_SLAP_CALLBACK)(int32_t hostValue, const void* group /* SLAP_GRUPPE */);
FO_EXPORT int32_t Treppen32SetSlapCallback(int32_t hostValue, TREPPE_SLAP_CALLBACK callback);
FO_EXPORT int32_t Treppen32Erzeugen(TREPPE* stair, void* target, void* context);
FO_EXPORT int32_t TreppenErzeugenMitPObjs(TREPPE* stair, int32_t hostValue, void* hostObjects,
                                          void* target, void* context);
FO_EXPORT int32_t TreppenErzeugenStart(TREPPE* stair);
FO_EXPORT int32_t TreppenErzeugenStufen(void);
FO_EXPORT int32_t TreppenErzeugenWangen(void);
FO_EXPORT int32_t TreppenErzeugenGelaender(void);
FO_EXPORT void TreppenErzeugenEnde(void);

/* The host's object functions for ready-made stair parts (newel posts,
 * balusters, cords); the stairs call the entries 0, 4, 6 and 7. Object
 * handles are the host's. info: a 64-byte block the load fills, the object's
 * size in metres (x, y, z float) at its bytes 36, 40 and 44. */
typedef struct TREPPE_OBJEKTFUNKTIONEN {
  int32_t (*Laden)(int32_t host, int32_t klasse, const char* name, void** object, void* info,
                   int32_t* a, int32_t* b, int32_t* c, int32_t* d);      /* 0 */
  void* pReserve1[3];                                                  /* 1 to 3 */
  int32_t (*Platzieren)(void* handle, const float* matrix);            /* 4 */
  void* pReserve5;                                                     /* 5 */
  int32_t (*Pruefen)(void* object, void** instance);                   /* 6 */
  int32_t (*Uebernehmen)(int32_t host, int32_t mode, void* lmobject, const void* lminfo,
                         void** handle);                               /* 7 */
} TREPPE_OBJEKTFUNKTIONEN;

/* The stair warnings (caption, text; CP1250) go to this sink; without one
 * they are logged. The sink's result is the warning's result. */
typedef int32_t (*TREPPE_WARNUNG)(const char* caption, const char* text, int32_t style);
FO_EXPORT void Treppen32SetWarnungsSenke(TREPPE_WARNUNG sink);

/* ---- The stair's 2D plan symbol ---------------------------------------------
 * Lines of two points in metres with a pen each. The symbol type (0 whole,
 * 1 double cut line, 2 beyond the cut with pen B, 3 beyond the cut removed)
 * is kept in bits 2 to 5 of the record's flags. The host sets the pens; the
 * three arrays belong to the library: TreppeErsatz2D_HeapFree frees them and
 * clears the pointers, and TreppeErsatz2D_Erzeugen frees what the record
 * held before (so its arrays must be null or from an earlier call). */
typedef struct TREPPE_ERSATZ2D {
  int32_t lTyp;          /* 0 */
  int32_t lStiftA;       /* 4 pen of ordinary lines */
  int32_t lStiftB;       /* 8 pen beyond the cut (type 2) */
  float fFussX, fFussY;  /* 12 foot of the walking line */
  int32_t lStufen;       /* 20 */
  float fSteigung;       /* 24 */
  float fAuftritt;       /* 28 */
  int32_t lPunkte;       /* 32 twice the lines */
  int32_t lLinien;       /* 36 */
  int32_t* pPunkteJeLinie; /* n + 1 entries: 2 per line, then 0 */
  int32_t* pStifte;        /* n + 1 entries: the pen per line, then 0 */
  float* pKoordinaten;     /* 4 n + 4: x1, y1, x2, y2 per line, then four zeros */
} TREPPE_ERSATZ2D;

#define TREPPE_ERSATZ2D_BITS 0x3cu
FO_EXPORT int32_t TreppeErsatz2D_SetTyp(int32_t typ, TREPPE* stair);
FO_EXPORT int32_t TreppeErsatz2D_GetTyp(const TREPPE* stair);
FO_EXPORT int32_t TreppeErsatz2D_Erzeugen(const TREPPE* stair, TREPPE_ERSATZ2D* result);
FO_EXPORT int32_t TreppeErsatz2D_HeapFree(TREPPE_ERSATZ2D* result);

/* ---- Textures, folders and stored defaults --------------------------------
 * Texture names come from the family ini file, per stair type, and stay
 * owned by the library until Treppen32FreeTexture; an unknown type has none
 * (count 0). Paths are file names on this system (UTF-8, "/" between
 * folders); the standard object paths are freed by the caller with
 * heap_free. */
FO_EXPORT void Treppen32SetSearchPaths(const char* texturePath, const char* objectPath);
FO_EXPORT const char* Treppen32GetKenngottTexturPath(void);
FO_EXPORT const char* Treppen32GetKenngottObjektPath(void);
/* The stair maker's model file of a model code into a 256-byte buffer; 0
 * when no path can be formed. */
FO_EXPORT int32_t Treppen32GetKenngottModellDateiPath(const char* name, char* buffer);
/* Loads the catalogue model for the stair again when its record changed;
 * always 1. */
FO_EXPORT int32_t Treppen32KenngottInvalidiere(TREPPE* stair);
FO_EXPORT int32_t TreppenStandardPfad(int32_t id, char** path);
FO_EXPORT int32_t Treppen32GetTreppenStandardObjektPath(int32_t id, char** path);
/* The newel-post object file of a post name; null for a name that is empty
 * or holds a path separator. One buffer, overwritten by every call. */
FO_EXPORT const char* TreppenPfostenObjektPfad(const char* name);
FO_EXPORT void Treppen32GetTexture(int32_t typ, char** names, int32_t* count);
FO_EXPORT void Treppen32FreeTexture(void);
/* Stores a polygonal stair's values (types 14 and 15) as the defaults of
 * new stairs; 0 for a null stair or when the ini file cannot be written. */
FO_EXPORT int32_t TreppenSchreibeStandard(int32_t typ, const TREPPE* stair, char** textureNames,
                                          int32_t textureCount);

#ifdef __cplusplus
}
#endif

#endif
