/* fitout: the fitting-out library of the design family (libfitout.so):
 * construction windows, openings, material lists and slab objects.
 *
 * The records below are the ones the hosts (archdesk, designdlg) share with
 * the library. They are native structs: pointers have the machine's width.
 * The save block of a window is written and read by the serialiser in
 * windows/save_layout.h, which holds the 32-bit offsets of every stored
 * field (952-byte construction record, 224-byte element).
 *
 * Units: lengths inside the construction record are centimetres (double),
 * angles radians; the window entries take and give metres (float).
 * int32 results are 1 for success and 0 for failure unless said otherwise.
 * Texts are single-byte (CP1250).
 */
#ifndef FITOUT_H
#define FITOUT_H

#include <stdint.h>

#include "libs/designvis/include/designvis.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define FO_EXPORT __attribute__((visibility("default")))
#else
#define FO_EXPORT
#endif

/* ---- Construction record ------------------------------------------------ */

/* A point of an outline; flag 1 inside an arch of more than three segments. */
typedef struct FENSTER_PUNKT {
  double x, y;
  int32_t flag;
  int32_t reserved;
} FENSTER_PUNKT;

/* An outline owned by its record; counter-clockwise, starting at the bottom
 * of the window's left side (the side with the largest x). */
typedef struct FENSTER_PUNKTLISTE {
  int32_t lAnzahl;
  FENSTER_PUNKT* pPunkte;
} FENSTER_PUNKTLISTE;

/* A mullion, transom or glazing bar clipped to an outline (degrees). */
typedef struct FENSTER_LEISTE {
  double dX, dY;
  double dLaenge;
  double dRichtung;
  double dWinkelAnfang, dWinkelEnde;
} FENSTER_LEISTE;

/* The cross-section of a bar or sash frame. */
typedef struct FENSTER_PROFIL {
  int32_t lArt; /* 2 bars, 0 sash frame */
  int32_t lReserve;
  double dDicke;  /* depth */
  double dBreite; /* width */
  double dWert3, dWert4;
  double dReserve;
} FENSTER_PROFIL;

/* One sash or pane inside the frame. */
typedef struct FENSTER_ELEMENT {
  int32_t lArt;            /* 0 no pane, 9 filled panel, else one pane */
  int32_t lAnschlagSeite;  /* hinge side: 1 right, 2 left */
  int32_t lAnzahlSprossenV;
  uint8_t bReserve1[20];
  FENSTER_PROFIL ProfilV;
  FENSTER_LEISTE* pSprossenV;
  int32_t lAnzahlSprossenH;
  uint8_t bReserve2[16];
  FENSTER_PROFIL ProfilH;
  FENSTER_LEISTE* pSprossenH;
  int32_t lReserve3;
  FENSTER_PROFIL FluegelProfil; /* sash frame: depth, width, third, fourth */
  FENSTER_PUNKTLISTE UmrissAussen; /* derived: outer sash outline */
  FENSTER_PUNKTLISTE UmrissInnen;  /* derived: glass edge */
} FENSTER_ELEMENT;

enum { FK_ART_STANDARD = 3, FK_ART_ALLGEMEIN = 5, FK_ART_TERRA = 6 };

typedef struct FENSTER_KONSTRUKTION {
  int32_t FK_Art;
  int32_t FK_lReserve0;
  union {
    struct { /* standard window, kind 3 */
      double FV_ST_dHoehe, FV_ST_dBreite, FV_ST_dStichOben, FV_ST_dStichUnten,
          FV_ST_dAnzahlSegmente;
    };
    struct { /* general window, kind 5 */
      double FV_AL_dHoeheLinks, FV_AL_dHoeheRechts, FV_AL_dBreite, FV_AL_dStichOben,
          FV_AL_dAnzahlPfosten, FV_AL_dBreitePfosten, FV_AL_dAbstandPfosten1,
          FV_AL_dAbstandPfosten2, FV_AL_dLaengePfosten, FV_AL_dAnzahlRiegel,
          FV_AL_dBreiteRiegel, FV_AL_dAbstandRiegel1, FV_AL_dAbstandRiegel2,
          FV_AL_dLaengeRiegel, FV_AL_dAnzahlSegmente;
    };
    struct { /* Terra window, kind 6 */
      double FV_TE_dBreite, FV_TE_dRahmenBreite, FV_TE_dRahmenDicke, FV_TE_dHoeheOberlicht,
          FV_TE_dStichOberlicht, FV_TE_dRiegelBreiteOberlicht, FV_TE_dSprossenBreite2,
          FV_TE_dSprossenDicke2;
      int32_t FV_TE_lMitOberlicht, FV_TE_lOberlichtFormTyp, FV_TE_lOberlichtAnzSprHori,
          FV_TE_lOberlichtAnzSprVerti, FV_TE_lAnzahlSegmente, FV_TE_lFrei1, FV_TE_lFrei2,
          FV_TE_lFrei3;
      double FV_TE_dHoeheBasisElement, FV_TE_dSprossenBreite1, FV_TE_dSprossenDicke1;
      int32_t FV_TE_lBasisElementAnzSprHori, FV_TE_lBasisElementAnzSprVerti;
      double FV_TE_dHoeheBruestungsElement, FV_TE_dRiegelBreiteBruestungsElement,
          FV_TE_dSprossenBreite3, FV_TE_dSprossenDicke3;
      int32_t FV_TE_lMitBruestungsElement, FV_TE_lBruestungsElementAnzSprHori,
          FV_TE_lBruestungsElementAnzSprVerti, FV_TE_lBruestungsElementAusgefuellt;
      double FV_TE_dMindestHoeheOberlicht, FV_TE_dFrei1;
    };
    uint8_t FK_Kindteil[320];
  };
  double FK_dWandDicke;
  double FK_dBruestungsHoehe;
  double FK_dBezugX, FK_dBezugY, FK_dBezugZ;
  double FK_dGWinkelLinks, FK_dGWinkelRechts;
  double FK_dReserve1[5];
  int32_t FK_lMitFensterbank;
  int32_t FK_lNurWandoeffnung;
  int32_t FK_lMitGehrungLinks;
  int32_t FK_lMitGehrungRechts;
  int32_t FK_eWandAnschlag; /* 0 none, 1 inner face, 2 outer face */
  int32_t FK_lReserve1;
  int32_t FK_eAnschlag;     /* 1, 3 inner side; 2, 4 outer side */
  int32_t FK_lReserve2;
  double FK_dAnschlagDickeGenerell;
  double FK_dAnschlagBreiteLinks, FK_dAnschlagBreiteRechts, FK_dAnschlagBreiteOben,
      FK_dAnschlagBreiteUnten;
  double FK_dDickeLeimung;
  double FK_dRahmenFugenDicke;
  double FK_dReserve2[10];
  FENSTER_PUNKTLISTE FK_UmrissAussen;
  FENSTER_PUNKTLISTE FK_UmrissInnen;
  /* The frame profile (FK_RahmenProfil), its fields named separately. */
  int32_t FK_lRahmenProfilArt;
  int32_t FK_lReserve3;
  double FK_dRahmenDicke;
  double FK_dRahmenBreite;
  double FK_dRahmenLage;
  double FK_dFluegelUeberdeckung;
  double FK_dReserve3;
  FENSTER_PUNKTLISTE FK_UmrissRahmen;
  double FK_dAnschlagTiefe;
  int32_t FK_lAnzahlPfosten;
  int32_t FK_lReserve4;
  FENSTER_PROFIL FK_PfostenProfil;
  FENSTER_LEISTE* FK_pPfosten;
  int32_t FK_lAnzahlRiegel;
  FENSTER_PROFIL FK_RiegelProfil;
  FENSTER_LEISTE* FK_pRiegel;
  int32_t FK_lReserve5;
  FENSTER_ELEMENT* FK_pElemente;
  int32_t FK_lAnzahlElemente;
  double FK_FBI_dDicke, FK_FBI_dBreite, FK_FBI_dLaenge, FK_FBI_dUebAussen, FK_FBI_dUebInnen,
      FK_FBI_dUebSeitlich, FK_FBI_dHoehenVersatz;
  double FK_FBA_dDicke, FK_FBA_dBreite, FK_FBA_dLaenge, FK_FBA_dUebAussen, FK_FBA_dUebInnen,
      FK_FBA_dUebSeitlich, FK_FBA_dHoehenVersatz;
  double FK_STURZ_dHoehe, FK_STURZ_dDicke, FK_STURZ_dUebAussen, FK_STURZ_dUebSeitlich;
  FENSTER_PUNKTLISTE FK_UmrissZusatz;
} FENSTER_KONSTRUKTION;

/* ---- Window handle and result ------------------------------------------- */

/* An outline of the opening in metres, depth into the wall from its face. */
typedef struct UMRISS_PUNKT {
  float x, y;
  int32_t flag;
} UMRISS_PUNKT;
typedef struct FENSTER_UMRISS {
  uint32_t lAnzahl;
  UMRISS_PUNKT* pPunkte;
  float fTiefe;
} FENSTER_UMRISS;

/* Owned by the caller; filled by each build. */
typedef struct FENSTER_ERGEBNIS {
  uint32_t lAnzahlUmrisse;
  FENSTER_UMRISS* pUmrisse1; /* inner wall face */
  FENSTER_UMRISS* pUmrisse2; /* outer wall face */
  uint32_t lAnzahlInstanzen;
  lmiobjtyp** pInstanzen;
  float (*pMatrizen)[16];
} FENSTER_ERGEBNIS;

typedef struct FENSTER {
  int32_t F_IstFest;     /* 0 construction window, 1 catalogue window */
  int32_t F_Dachfenster; /* 1 catalogue roof window */
  int32_t F_Typ;
  int32_t F_lMitGehrungLinks;
  int32_t F_lMitGehrungRechts;
  float F_WandDicke, F_WandHoehe; /* m */
  float F_fGWinkelLinks, F_fGWinkelRechts;
  void* F_pDachFenster;
  void* F_pWandFenster;
  FENSTER_KONSTRUKTION* F_pKonstruktion;
  lmobjtyp* F_pObjekt;
  FENSTER_ERGEBNIS* F_pErgebnis;
} FENSTER;

/* The host's object functions; a 0 result of entries 1, 3 and 4 hands the
 * work back to the library. Only entries 0 to 4 are read for construction
 * windows (archdesk passes a table of five). */
typedef struct FENSTER_OBJEKTFUNKTIONEN {
  int32_t (*LoadObjectFile)(const char* path, void* slot, void* header);
  int32_t (*MakeInstances)(lmobjtyp* object, LmObjInfo* info, char** textures, int32_t count,
                           lmiobjtyp** instances);
  int32_t (*FreeObject)(lmiobjtyp** instance);
  int32_t (*BuildWindowObject)(FENSTER* window, lmobjtyp** slot, LmObjInfo* info);
  int32_t (*DeleteObject)(lmobjtyp** slot);
  /* The host's object database (entries 5 to 11), for catalogue entries
   * named by database id; a host without one leaves them null. */
  int32_t (*DbEntryHeader)(int32_t id, int32_t* unused1, int32_t* unused2, void* header);
  int32_t (*DbChunkList)(int32_t id, int32_t* count, LmoChunk** list);
  int32_t (*DbFreeChunkList)(int32_t id, LmoChunk** list);
  int32_t (*DbReadChunk)(int32_t id, uint32_t kind, void* buffer, uint32_t size);
  /* data: the serialised defaults payload of size bytes. */
  int32_t (*DbWriteChunk)(int32_t id, uint32_t kind, const void* data, uint32_t size);
  int32_t (*DbInstantiate)(int32_t id, void* slot, void* header);
  int32_t (*DbInstantiateByName)(const char* name, int32_t length, void* slot, void* header);
} FENSTER_OBJEKTFUNKTIONEN;

/* The polygon elements of a window for a host (the pools are btlib's). */
typedef struct FENSTER_POLYELEMENTE {
  int32_t lAnzahlKoordinaten;
  int32_t lAnzahlElemente;
  void* pKoordinaten; /* tPolyKoor* */
  void* pElemente;    /* tPolyElement* */
} FENSTER_POLYELEMENTE;

/* ---- Openings ------------------------------------------------------------- */
typedef struct OEFFNUNG_PUNKT {
  int32_t lMarke;
  float x, y;
} OEFFNUNG_PUNKT;
typedef struct OEFFNUNG {
  int32_t lAnzahl;
  float fTiefe;
  OEFFNUNG_PUNKT* pPunkte;
} OEFFNUNG;

/* ---- Materials and slabs ---------------------------------------------------- */
typedef LmMaterial SLAP_MATERIAL;
typedef struct SLAP_MATERIALLISTE {
  int32_t lAnzahl;
  SLAP_MATERIAL* pMaterialien;
  int32_t* pBenutzt;
} SLAP_MATERIALLISTE;

typedef struct SLAPHND {
  char cTag[24];
  int32_t lAnzahl;
  double (*pPunkte)[2];
  double dDicke;
  double dWinkel; /* degrees */
} SLAPHND;

/* ---- Entries ----------------------------------------------------------------- */

/* Window handle and interface. */
FO_EXPORT int32_t FensterHoleInfos(FENSTER_OBJEKTFUNKTIONEN* table, const char* folder,
                                   int32_t* total, int32_t* constructionTypes, char*** names);
FO_EXPORT int32_t DachFensterHoleInfos(FENSTER_OBJEKTFUNKTIONEN* table, const char* folder,
                                       int32_t* total, int32_t* constructionTypes,
                                       char*** names);
/* As above, with the host's database entries of ids appended behind the
 * folder's entries. */
FO_EXPORT int32_t FensterHoleInfosDB(FENSTER_OBJEKTFUNKTIONEN* table, const char* folder,
                                     const int32_t* ids, int32_t idCount, int32_t* total,
                                     int32_t* constructionTypes, char*** names);
FO_EXPORT int32_t DachFensterHoleInfosDB(FENSTER_OBJEKTFUNKTIONEN* table, const char* folder,
                                         const int32_t* ids, int32_t idCount, int32_t* total,
                                         int32_t* constructionTypes, char*** names);
FO_EXPORT int32_t FensterErzeuge(int32_t type, FENSTER** window, float wallThickness,
                                 float wallHeight, FENSTER_ERGEBNIS* result);
FO_EXPORT int32_t FensterErzeugeV3(int32_t type, FENSTER** window, float wallThickness,
                                   float wallHeight, float mitreLeft, float mitreRight,
                                   FENSTER_ERGEBNIS* result);
FO_EXPORT int32_t DachFensterErzeuge(int32_t type, FENSTER** window, float wallThickness,
                                     float wallHeight, FENSTER_ERGEBNIS* result);
FO_EXPORT int32_t FensterNeueWandDicke(FENSTER* window, float wallThickness,
                                       FENSTER_ERGEBNIS* result);
FO_EXPORT int32_t FensterKopiereHandle(const FENSTER* source, FENSTER** copy);
FO_EXPORT int32_t FensterLoesche(FENSTER** window);
FO_EXPORT int32_t FensterLoescheFensterErgebnis(FENSTER_ERGEBNIS* result);
FO_EXPORT int32_t FensterHoleDBHandle(const FENSTER* window, int32_t* id);
FO_EXPORT int32_t FensterGetTextures(int32_t type, char*** names, int32_t* count);
FO_EXPORT int32_t DachFensterGetTextures(int32_t type, char*** names, int32_t* count);
FO_EXPORT void FensterFreeAll(void);
FO_EXPORT int32_t dFensterMindestHoehe(const FENSTER* window, double* height);

/* Construction record. */
FO_EXPORT int32_t FensterKonstErzeugeEx(int32_t type, FENSTER** window, float wallThickness,
                                        float wallHeight, float width, float height,
                                        float sillHeight, FENSTER_ERGEBNIS* result);
FO_EXPORT int32_t FensterKonstErzeugeV3Ex(int32_t type, FENSTER** window, float wallThickness,
                                          float wallHeight, float width, float height,
                                          float sillHeight, float mitreLeft, float mitreRight,
                                          FENSTER_ERGEBNIS* result);
FO_EXPORT int32_t FensterKonstErzeugeMitMaximalerBreiteV3(int32_t type, FENSTER** window,
                                                          float wallThickness, float wallHeight,
                                                          float mitreLeft, float mitreRight,
                                                          float maximalWidth,
                                                          FENSTER_ERGEBNIS* result);
FO_EXPORT int32_t FensterKonstHoleWerte(const FENSTER* window, float* width, float* height,
                                        float* sillHeight, int32_t* mitreLeft,
                                        float* angleLeft, int32_t* mitreRight,
                                        float* angleRight);
FO_EXPORT int32_t FensterKonstSetzeMitGehrung(FENSTER* window, int32_t left, int32_t right);
FO_EXPORT int32_t bTestFensterOeffnungZuKlein(const FENSTER_KONSTRUKTION* record);
FO_EXPORT int32_t FensterKopiereHandleMitMassen(const FENSTER* source, float width, float height,
                                                float sillHeight, FENSTER** copy);
FO_EXPORT int32_t FensterKopiereHandleFuerGaube(const FENSTER* source, const void* dormer,
                                                FENSTER** copy);
FO_EXPORT int32_t FensterSpiegeln(FENSTER* window);
FO_EXPORT int32_t FensterTestGeometrischGleich(const FENSTER* a, const FENSTER* b);
FO_EXPORT void FensterKonstFreeTextures(void);

/* Persistence (save block, version 0x0101). */
FO_EXPORT int32_t FensterHoleSpeichernInfo(const FENSTER* window, int32_t* size);
FO_EXPORT int32_t FensterHoleBytesZumSpeichern(const FENSTER* window, void* buffer);
FO_EXPORT int32_t FensterRekonstruierenBeimLaden(FENSTER** window, float wallThickness,
                                                 const void* block, int32_t size,
                                                 FENSTER_ERGEBNIS* result);
FO_EXPORT int32_t FensterRekonstruierenBeimLadenDB(FENSTER** window, float wallThickness,
                                                   int32_t id, const void* block, int32_t size,
                                                   FENSTER_ERGEBNIS* result);

/* 3D objects. */
FO_EXPORT int32_t FensterGetPolyElemente(const FENSTER* window, FENSTER_POLYELEMENTE* out);
FO_EXPORT int32_t FreePolyElemente(FENSTER_POLYELEMENTE* elements);

/* Catalogue windows. A wall window's handle carries a FENSTER_FEST in
 * F_pWandFenster, a roof window's a DACHFENSTER_FEST in F_pDachFenster; the
 * handle's F_Typ is the catalogue entry. */
typedef struct FENSTER_FEST {
  int32_t lGespiegelt;    /* turned to the other side of the wall */
  int32_t lGetauscht;     /* mirrored along the wall */
  int32_t lOhneFBInnen;   /* defaults say: no inner sill */
  int32_t lOhneFBAussen;  /* defaults say: no outer sill */
  float fBreite, fHoehe, fBruestung; /* m */
  int32_t lPfadLaenge;    /* with its zero; below 1 none */
  char* pPfad;            /* object file as loaded */
  int32_t lInnenLaenge;
  char* pInnenName;       /* inner sill */
  int32_t lAussenLaenge;
  char* pAussenName;      /* outer sill */
} FENSTER_FEST;

typedef struct DACHFENSTER_FEST {
  int32_t lVersion; /* 101; 100 restored from older blocks */
  int32_t lGespiegelt, lGetauscht, lAbsolutOben, lAbsolutUnten;
  float fWinkelOben, fWinkelUnten, fWinkelLinks, fWinkelRechts; /* degrees */
  float fBreite, fHoehe, fBruestung;                            /* m */
  int32_t lPfadLaenge;
  char* pPfad;
} DACHFENSTER_FEST;

/* The edge angles of a roof window as the host passes them (radians). */
typedef struct DACHFENSTER_WINKEL {
  int32_t lAbsolutOben;
  float fWinkelOben;
  int32_t lAbsolutUnten;
  float fWinkelUnten;
  float fWinkelLinks, fWinkelRechts;
} DACHFENSTER_WINKEL;

FO_EXPORT int32_t FensterFestErzeugeEx(int32_t entry, FENSTER** window, float wallThickness,
                                       float wallHeight, float width, float height,
                                       float sillHeight, int32_t swapped, int32_t mirrored,
                                       FENSTER_ERGEBNIS* result);
FO_EXPORT int32_t FensterFestHoleWerte(const FENSTER* window, float* width, float* height,
                                       float* sillHeight, int32_t* swapped, int32_t* mirrored);
/* Full path of a folder entry: with a null buffer *size gets the needed size. */
FO_EXPORT int32_t FensterFestHoleDateiname(int32_t entry, char* buffer, int32_t* size);
FO_EXPORT int32_t FensterFestHoleBitmapData(int32_t entry, const uint8_t** picture);
FO_EXPORT int32_t DachFensterFestHoleBitmapData(int32_t entry, const uint8_t** picture);
FO_EXPORT int32_t FensterFestHoleDBHandle(const FENSTER* window, int32_t* id);
FO_EXPORT int32_t DachFensterFestHoleDBHandle(const FENSTER* window, int32_t* id);
/* The values of a window of a database entry become that entry's stored
 * defaults, with the texture names (count of them; wall windows 3, roof
 * windows 1), written back through the host's entry 9. 0 for a folder entry
 * or when the host's write fails. */
FO_EXPORT int32_t FensterFestDBSchreibeDefaults(const FENSTER* window, char** textures,
                                                int32_t count);
FO_EXPORT int32_t DachFensterFestDBSchreibeDefaults(const FENSTER* window, char** textures,
                                                    int32_t count);
FO_EXPORT void FensterFestFreeAll(void);
FO_EXPORT void DachFensterFestFreeAll(void);
FO_EXPORT int32_t DachFensterFestErzeugeEx(int32_t entry, FENSTER** window, float wallThickness,
                                           float wallHeight, float width, float height,
                                           int32_t swapped, const DACHFENSTER_WINKEL* angles,
                                           FENSTER_ERGEBNIS* result);
/* The absoluteTop flag; 0 without a roof-window record. */
FO_EXPORT int32_t DachFensterFestHoleWinkelInfo(const FENSTER* window, DACHFENSTER_WINKEL* angles);
FO_EXPORT int32_t DachFensterFestHoleWerte(const FENSTER* window, DACHFENSTER_WINKEL* angles,
                                           float* width, float* height, int32_t* swapped);

/* Doors: catalogue objects only. The result record has the layout of
 * FENSTER_ERGEBNIS. */
typedef struct TUER_FEST {
  int32_t lGespiegelt, lGetauscht;
  float fBreite, fHoehe; /* m */
  int32_t lPfadLaenge;
  char* pPfad;
  int32_t lListe1Laenge;
  char* pListe1; /* first-side fittings, ";"-separated */
  int32_t lWahl1;
  int32_t lListe2Laenge;
  char* pListe2;
  int32_t lWahl2;
} TUER_FEST;

typedef struct TUER {
  int32_t T_Art; /* 1 catalogue door; 0 none: every call does nothing */
  int32_t T_Typ;
  float T_WandDicke, T_WandHoehe;
  TUER_FEST* T_pFest;
  int32_t T_lFrei1, T_lFrei2;
  FENSTER_ERGEBNIS* T_pErgebnis;
} TUER;

FO_EXPORT int32_t TuerHoleInfos(FENSTER_OBJEKTFUNKTIONEN* table, const char* folder,
                                int32_t* total, int32_t* constructionTypes, char*** names);
FO_EXPORT int32_t TuerErzeuge(int32_t type, TUER** door, float wallThickness, float wallHeight,
                              FENSTER_ERGEBNIS* result);
FO_EXPORT int32_t TuerFestErzeugeEx(int32_t entry, TUER** door, float wallThickness,
                                    float wallHeight, float width, float height, int32_t swapped,
                                    int32_t mirrored, FENSTER_ERGEBNIS* result);
FO_EXPORT int32_t TuerNeueWandDicke(TUER* door, float wallThickness, FENSTER_ERGEBNIS* result);
FO_EXPORT int32_t TuerKopiereHandle(const TUER* source, TUER** copy);
FO_EXPORT int32_t TuerLoesche(TUER** door);
FO_EXPORT int32_t TuerLoescheTuerErgebnis(FENSTER_ERGEBNIS* result);
FO_EXPORT int32_t TuerHoleSpeichernInfo(const TUER* door, int32_t* size);
FO_EXPORT int32_t TuerHoleBytesZumSpeichern(const TUER* door, void* buffer);
FO_EXPORT int32_t TuerRekonstruierenBeimLaden(TUER** door, float wallThickness, const void* block,
                                              int32_t size, FENSTER_ERGEBNIS* result);
FO_EXPORT int32_t TuerGetTextures(int32_t entry, char*** names, int32_t* count);
FO_EXPORT int32_t TuerFestHoleDateiname(int32_t entry, char* buffer, int32_t* size);
/* Path of the entry's object file (the preview lies in it) and its length. */
FO_EXPORT int32_t TuerFestHoleBitmapData(int32_t entry, char* path, int32_t* pictureLength);
FO_EXPORT void TuerFestFreeAll(void);
FO_EXPORT void TuerFreeAll(void);

/* Openings. */
FO_EXPORT int32_t HoleTreppenOeffnung(const void* stair, OEFFNUNG* out);
FO_EXPORT int32_t HoleFensterOeffnung(const FENSTER_KONSTRUKTION* record, OEFFNUNG* inner,
                                      OEFFNUNG* outer);
FO_EXPORT void EndeOeffnung(OEFFNUNG* opening);
FO_EXPORT int32_t HoleFensterBezugspunkte(const FENSTER* window, float* x, float* y);

/* Material lists. */
FO_EXPORT void Slap32MatFensterGetMaterials(int32_t mode, SLAP_MATERIALLISTE* list);
FO_EXPORT void Slap32MatTreppenGetMaterials(int32_t mode, SLAP_MATERIALLISTE* list);
/* The stairs' material count (7) and their default material table. */
FO_EXPORT int32_t TreppenGetUsedMaterial(int32_t* count, SLAP_MATERIAL** table);
FO_EXPORT int32_t Slap32MatDaecherGetMaterials(int32_t mode, SLAP_MATERIALLISTE* list);
FO_EXPORT int32_t Slap32MatGaubenGetMaterials(int32_t mode, SLAP_MATERIALLISTE* list);
FO_EXPORT int32_t Slap32MatFensterSetMaterials(SLAP_MATERIALLISTE* list);
FO_EXPORT int32_t Slap32MatTreppenSetMaterials(SLAP_MATERIALLISTE* list);
FO_EXPORT int32_t Slap32MatDaecherSetMaterials(SLAP_MATERIALLISTE* list);
FO_EXPORT int32_t Slap32MatGaubenSetMaterials(SLAP_MATERIALLISTE* list);
FO_EXPORT SLAP_MATERIALLISTE* Slap32MatGetDaecherListPtr(void);
FO_EXPORT SLAP_MATERIALLISTE* Slap32MatGetGaubenListPtr(void);

/* Slab handles. */
FO_EXPORT int32_t SlapCreateHandle(SLAPHND** handle);
FO_EXPORT int32_t SlapCopyHandle(const SLAPHND* source, SLAPHND** handle);
FO_EXPORT int32_t SlapFreeHandle(SLAPHND** handle);
FO_EXPORT int32_t SlapFromHandle(const SLAPHND* handle, void* buffer, int32_t* size);
FO_EXPORT int32_t SlapMakeHandle(SLAPHND** handle, const void* buffer, int32_t size);
FO_EXPORT int32_t Slap32Erzeugen(const SLAPHND* handle, void* target, void* context);

#ifdef __cplusplus
}
#endif

/* The entries archdesk binds (TFitout), in its order. */
#define FITOUT_WINDOW_ENTRY_NAMES                                                            \
  "FensterHoleInfos", "DachFensterHoleInfos", "FensterErzeuge", "FensterErzeugeV3",         \
      "DachFensterErzeuge", "FensterKonstErzeugeEx", "FensterKonstErzeugeV3Ex",              \
      "FensterFestErzeugeEx", "FensterFestHoleDateiname", "FensterFestHoleWerte",            \
      "FensterKonstHoleWerte", "FensterKopiereHandle", "FensterLoesche",                     \
      "FensterKopiereHandleMitMassen", "FensterKopiereHandleFuerGaube",                      \
      "FensterLoescheFensterErgebnis", "FensterNeueWandDicke", "FensterHoleSpeichernInfo",   \
      "FensterHoleBytesZumSpeichern", "FensterRekonstruierenBeimLaden",                      \
      "FensterKonstErzeugeMitMaximalerBreiteV3", "HoleFensterOeffnung", "EndeOeffnung",      \
      "HoleFensterBezugspunkte", "FensterGetTextures", "DachFensterGetTextures",             \
      "DachFensterFestHoleWinkelInfo", "DachFensterFestHoleWerte",                           \
      "FensterTestGeometrischGleich", "FensterGetPolyElemente", "FreePolyElemente"

#endif /* FITOUT_H */
