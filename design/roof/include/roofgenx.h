/* roofgenx: the roof kernel (libroofgenx.so).
 *
 * A roof handle is the address of its roof record; the host owns it from
 * Dach32CreateHandle (or Dach32MakeHandle, Dach32CopyHandle) until
 * Dach32FreeHandle. Lengths at these entries are metres, angles degrees.
 * Entries return 1 for success and 0 for failure unless said otherwise.
 * One roof is worked on at a time: the general settings are process-wide.
 */
#ifndef ROOFGENX_H
#define ROOFGENX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define RG_EXPORT __attribute__((visibility("default")))
#else
#define RG_EXPORT
#endif

typedef struct DACH_Struktur DACH_Struktur;
typedef struct GAUBE GAUBE;

/* ---- Handles. */
RG_EXPORT int32_t Dach32CreateHandle(int32_t count, const float* xy, DACH_Struktur** out);
RG_EXPORT int32_t Dach32FreeHandle(DACH_Struktur** handle);
RG_EXPORT int32_t Dach32CopyHandle(DACH_Struktur* roof, DACH_Struktur** out);
/* The stored form. With a null buffer only *size is set (the size needed);
 * with a buffer, *size is its capacity on entry and the size written on
 * return: a buffer too small is refused (0) and nothing is written. */
RG_EXPORT int32_t Dach32FromHandle(DACH_Struktur* roof, void* buffer, uint32_t* size);
RG_EXPORT int32_t Dach32MakeHandle(DACH_Struktur** out, const void* buffer, uint32_t size);
/* Moves the contour, the working contour and the geometry in the plan and
 * marks the roof for recomputation. */
RG_EXPORT int32_t Dach32MoveHandle(DACH_Struktur* roof, float dx, float dy);
/* x' = a·x + c·y + tx, y' = b·x + d·y + ty (metres); a mirror keeps the
 * contour's sense of rotation. The roof's dormers and the dormer handles
 * given move with it. */
RG_EXPORT int32_t Dach32TransformHandle(DACH_Struktur* roof, int32_t dormerCount, GAUBE** dormers,
                                        float a, float b, float c, float d, float tx, float ty);
/* Inner rings (courtyards): a ring of count corners (metres, in any order of
 * rotation; kept clockwise) with the settings' overhang and slope and the
 * contour's eaves height; the roof then stores as "Dach-V04.01". */
RG_EXPORT int32_t Dach32SetzeInnenring(DACH_Struktur* roof, int32_t count, const float* xy);
RG_EXPORT int32_t Dach32LoescheInnenringe(DACH_Struktur* roof);
RG_EXPORT DACH_Struktur* Dach32SetBaseHight(float height, DACH_Struktur* roof);
RG_EXPORT int32_t Dach32HeapFreeAll(DACH_Struktur* roof);
/* Recomputes the roof when it is out of date: faces, dormers, edges. With
 * callBack the host's cancel window is announced ("Das Dach wird
 * errechnet...") and asked between the stages; a cancelled run leaves the
 * roof as it was and gives 0 without a message; a failed stage gives 0
 * after "Fehler !", the roof staying out of date. */
RG_EXPORT int32_t BerechneDasDachNeu(DACH_Struktur* roof, int32_t callBack);
/* Keeps the host's cancel window entries, a table of three functions:
 * int (*)(const char* text) announce, int (*)(void) end, int (*)(void)
 * cancelled?; null forgets them. Without a table the dialog library's
 * entries are taken when it is loaded. */
RG_EXPORT int32_t Dach32SetzeAbbruchCallBacks(void** table);
/* Discards the geometry and recomputes: flag 0 the faces alone (the roof
 * stays marked for the full build), else the whole roof; 0 when the sides
 * cannot form a roof. */
RG_EXPORT int32_t Dach32AusmittlungMansarddachVieleck(int32_t flag, DACH_Struktur* roof);
/* The dormers' parent faces anew, all or none: 0 done (also without
 * dormers), 1 a dormer lies on no covering face, 2 out of memory. */
RG_EXPORT int32_t Dach32lVaterFlaechenAktualisieren(DACH_Struktur* roof);
/* 1 when a dormer's fitting status is above 1 (it does not fit its face). */
RG_EXPORT int32_t Dach32bTestGaubeAnpassen(DACH_Struktur* roof);
/* Fits every dormer with a work record again (corrected and rebuilt); 0 at
 * the first hard failure and without dormers, else 1. The roof is marked for
 * recomputation. */
RG_EXPORT int32_t Dach32bGaubenEventuellAnpassen(DACH_Struktur* roof);
/* ---- Contour and eaves editing on a computed roof. The selected side is
 * the working-contour entry AktiveKonturseite; sides given by index are
 * working-contour entries too. The eaves moves change the section heights
 * of the contour sides (centimetres) and leave the recomputation to the
 * host; a contour side moves once per call however many eaves edges lie
 * over it, and a gable side (slope 90) never. */
/* Moves the contour corner nearest to (x, y) and closer than radius to
 * (newX, newY) (metres) and marks the roof for recomputation; 0 when no
 * corner is that close. */
RG_EXPORT int32_t Dach32KonturpunktVerschieben(float x, float y, float newX, float newY, float radius,
                                               DACH_Struktur* roof);
/* Plan direction (radians) of the selected side; 500 when it has none. */
RG_EXPORT double Dach32HoleGrundrisskantenWinkel(DACH_Struktur* roof);
/* The covering face over a side, or -1. */
RG_EXPORT int32_t Dach32lSucheFlaecheZurKonturseite(int32_t side, DACH_Struktur* roof);
/* Moves by dz the eaves of every face with an eaves edge at height (within
 * 0.1) over a side: the number of faces, 0 without faces, -1 when a table
 * cannot be read (faces before it are moved). */
RG_EXPORT int32_t Dach32TraufenGleicherHoeheVerschieben(DACH_Struktur* roof, double height, double dz);
/* Moves by dz the eaves of the face over the side. */
RG_EXPORT void bDach32VerschiebeTraufenDieserFlaeche(DACH_Struktur* roof, int32_t side, double dz);
/* 1 when more than one face has an eaves edge at height less the covering
 * thickness (within 0.1). */
RG_EXPORT int32_t bDach32TestTraufenGleicherHoehe(DACH_Struktur* roof, double height);
/* 1 when moving the selected side's eaves alone makes sense: its face has
 * an eaves edge over a sloped side, and when it has gable eaves too, more
 * than one and the selected side is no gable. */
RG_EXPORT int32_t bDach32TestNurDieseTraufe(DACH_Struktur* roof);
/* 1 when the selected side's face has more than one eaves edge. */
RG_EXPORT int32_t bDach32TestTraufenDieserFlaeche(DACH_Struktur* roof);
/* The selected side's eaves: its face's slope (90 when none) and the z of
 * the eaves edge's start; 0 when the side has no eaves edge. */
RG_EXPORT int32_t bDach32TraufeUeberGrundrissSeite(DACH_Struktur* roof, double* slope, double* height);
/* ---- The computed roof's faces for the host's own model, owned by the roof
 * and valid until its next recomputation, move or release. Each record:
 * vertex count, vertices (x, y, z floats, metres), covering thickness, 0.002,
 * construction thickness, eaves direction (cos, sin), 0, slope direction,
 * unit normal, plane constant, parent face (-2 for dormer faces), output
 * kind. 1 and the array (count 0 when no face qualifies), 0 on failure. */
typedef struct ExtDachPolygon ExtDachPolygon;
RG_EXPORT int32_t ExtHoleDachflaechenPolygone(DACH_Struktur* roof, ExtDachPolygon** array, int32_t* count);
RG_EXPORT int32_t ExtHoleDachflaechenOeffnungen(DACH_Struktur* roof, ExtDachPolygon** array, int32_t* count);
/* Lining faces: variant 0 up to the contour, else up to the eaves. */
RG_EXPORT int32_t ExtHoleDachUnterbauPolygone(DACH_Struktur* roof, int32_t variant, ExtDachPolygon** array,
                                              int32_t* count);
RG_EXPORT int32_t ExtHoleDachUnterbauOeffnungen(DACH_Struktur* roof, ExtDachPolygon** array, int32_t* count);
/* The faces' text dump "DachFlae.txt" in the user's log folder (five
 * sections through the queries above): the result of closing it, 0 when it
 * cannot be made. The six other dump files there are overwritten with
 * "nichts"; 1. */
RG_EXPORT int32_t DachFlaechenInDateiSchreiben(DACH_Struktur* roof);
RG_EXPORT int32_t Dach32DeleteDebugFiles(void);
/* A computed mono-pitch roof in a live roof record (its old content goes):
 * a 200 x 200 cm rectangle whose side 0 (along x from the origin) rises at
 * slope (degrees) from the eaves height (cm) with the overhang (cm), the
 * other three sides gables without overhang; settings is a 720-byte general
 * settings block. 1 when made and computed, else 0. */
RG_EXPORT int32_t Dach32ErzeugePultDach(double slope, double height, double overhang,
                                        const void* settings720, DACH_Struktur* roof);
#ifndef ROOFGEN_OLDER
/* Test roofs driving the context API as a host does (this library only: the
 * older one writes every roof from a contour); 1, or 0 after a
 * message box naming the error. The half-hipped roof stands over the
 * bounding rectangle of n points (x, y pairs, metres) and goes into *roof.
 * The point-by-point roof computes its timber and writes "Holzliste.txt" and
 * "DachOcxTestBalkenlage.txt" into the user's log folder only when the
 * environment variable ROOFLIB_TEST_FILES is set (not "0"). */
RG_EXPORT int32_t DachOcxTestKrueppelwalmdachMitEulenloch(int32_t n, const float* xy, DACH_Struktur** roof);
RG_EXPORT int32_t DachOcxTestIEZ(void);
#endif
/* Kept for their callers: they do nothing and return 1. */
RG_EXPORT int32_t DachOcxTestTonnenDach(void* any);
RG_EXPORT int32_t ExtLoescheDachUnterbauPolygone(void* any);
RG_EXPORT int32_t ExtLoescheDachflaechenPolygone(void* any);
/* ---- 3D output of a computed roof (slabs of its polygon elements).
 * Openings are the host's records: covering face, lining face, an unread
 * word, then four outlines (count, points x, y, z and an unread word, metres:
 * outer and inner side of the covering, upper and lower side of the lining)
 * and an unread word. Modes 0 to 2 store the output kind and recompute; any
 * other mode outputs the roof as last computed. flags: 1 transparent
 * covering, 2 horizontally limited. */
struct DACH_Oeffnung;
/* The host's per-slab callback of the staged output (null: none); 1. */
RG_EXPORT int32_t DachSetSlapCallback(void* user, int32_t (*callback)(void* user, const void* slab));
/* One object of all the roof's slabs through designvis (out1, out2). */
RG_EXPORT int32_t DachMitOeffnungenErzeugen(DACH_Struktur* roof, void* out1, void* out2, int32_t openingCount,
                                            const struct DACH_Oeffnung* openings, int32_t dormerCount,
                                            GAUBE** dormers, int32_t callBack, int32_t mode, uint32_t* flags);
/* The staged output: Start builds the elements (0 on failure, after ending
 * the output itself), the stages hand their slabs to the callback (0 without
 * elements or after "Fehler !"), Ende frees them and, when dormersCopied,
 * gives the roof's dormers back to the caller. One output at a time. */
RG_EXPORT int32_t DachMitOeffnungenErzeugenStart(DACH_Struktur* roof, int32_t openingCount,
                                                 const struct DACH_Oeffnung* openings, int32_t dormerCount,
                                                 GAUBE** dormers, int32_t* dormersCopied, int32_t callBack,
                                                 int32_t mode, uint32_t* flags);
RG_EXPORT int32_t DachMitOeffnungenErzeugenEindeckung(DACH_Struktur* roof, int32_t openingCount,
                                                      const struct DACH_Oeffnung* openings);
RG_EXPORT int32_t DachMitOeffnungenErzeugenHolzkonstruktion(DACH_Struktur* roof, int32_t openingCount,
                                                            const struct DACH_Oeffnung* openings);
RG_EXPORT int32_t DachMitOeffnungenErzeugenGesimskasten(DACH_Struktur* roof, int32_t openingCount,
                                                        const struct DACH_Oeffnung* openings);
RG_EXPORT int32_t DachMitOeffnungenErzeugenRinne(DACH_Struktur* roof, int32_t openingCount,
                                                 const struct DACH_Oeffnung* openings);
RG_EXPORT int32_t DachMitOeffnungenErzeugenFensterLaibung(DACH_Struktur* roof, int32_t openingCount,
                                                          const struct DACH_Oeffnung* openings);
RG_EXPORT int32_t DachMitOeffnungenErzeugenEnde(DACH_Struktur* roof, int32_t dormersCopied, int32_t dormerCount,
                                                GAUBE** dormers);

/* ---- General settings (the 720-byte block). */
RG_EXPORT int32_t Dach32HoleGenerelles(void* block720);
RG_EXPORT int32_t Dach32SetzeGenerelles(const void* block720);
RG_EXPORT int32_t Dach32InvalidiereGenerelles(void);
RG_EXPORT int32_t Dach32GroesseGenerelles(uint32_t* size);
/* Writes the settings' stored form; nothing is written when size is below
 * the size Dach32GroesseGenerelles gives, and 1 only when it equals it. */
RG_EXPORT int32_t Dach32SchreibeGenerelles(void* buffer, uint32_t size);
/* Reads a settings stored form; a damaged one leaves the current block. */
RG_EXPORT int32_t Dach32LiesGenerelles(const void* buffer, uint32_t size);
RG_EXPORT int32_t Dach32SetTexture(const char** names, int32_t count);
#ifndef ROOFGEN_OLDER
/* Empty here; the older library (roofgen.h) gives the stored names. */
RG_EXPORT void Dach32GetTexture(void);
RG_EXPORT void GaubenGetTexture(void);
#endif

/* ---- Quantities of computed roofs (metres, square metres): [0] covering
 * area; [1..7] main faces: eaves, verge, ridge, mono-pitch ridge, hip, valley
 * lengths and net area; [8..14] the same of dormer faces; [15..21] sums. */
typedef struct DachMassenSatz {
  double Wert[22];
} DachMassenSatz;
RG_EXPORT int32_t DachMassenInit(DachMassenSatz* m);
/* Adds the roof's quantities to m. */
RG_EXPORT int32_t DachMassenBerechnen(DACH_Struktur* roof, DachMassenSatz* m);
/* Clears m and adds every non-null roof; 0 for n < 1 (m untouched). */
RG_EXPORT int32_t DachMassenFuerNDaecher(int32_t n, DACH_Struktur** roofs, DachMassenSatz* m);
/* Area of covering face i in its plane, gross and less its openings (m²). */
RG_EXPORT double DachFlaecheBruttoFlaeche(int32_t face, DACH_Struktur* roof);
RG_EXPORT double DachFlaecheNettoFlaeche(int32_t face, DACH_Struktur* roof);


/* ---- Services of the dormer and timber units, bound through one table.
 * A call left null fails with a message; the roof then stays as it was. */
typedef struct Dachbalken Dachbalken;
typedef struct DachDienste {
  /* Lays out all members of the roof's covering faces; null: the library's
   * own timber construction. */
  void (*HolzkonstruktionVerlegen)(DACH_Struktur* roof, int32_t* err);
  /* Maps a dormer's placement: x' = a·x + c·y + tx·100, y' = b·x + d·y + ty·100. */
  void (*GaubenTransformHandle)(GAUBE* dormer, float a, float b, float c, float d, float tx,
                                float ty);
  /* Maps a member the same way; null: the library's own timber unit. */
  void (*BalkenTransformieren)(Dachbalken* member, float a, float b, float c, float d,
                               float tx, float ty);
} DachDienste;
/* Copies the table (null clears it); 1. */
RG_EXPORT int32_t Dach32SetzeDienste(const DachDienste* table);

/* ---- Dormers. A dormer handle is the address of a dormer record that this
 * library made; every entry refuses (0) any other value. Kinds are indexed
 * 0..7: shed, gabled, triangular, trapezoid, hipped, arched, bat-wing, roof
 * terrace. */
typedef struct tGaubenSetup {
  int32_t lTyp;          /* kind index, or -1: copy the record handed in */
  int32_t lFlaeche;      /* the roof face the points were picked on */
  int32_t lAnzahlPunkte; /* 1, 2 or 3 */
  float fPunkte[25];     /* point k at 2k, 2k + 1 (metres) */
  float fBasishoehe;     /* metres */
  float fDeckenhoehe;    /* metres */
  DACH_Struktur* pDach;  /* or null */
} tGaubenSetup;

/* One wall of a dormer: n points on its outer and its inner face (x, y, z
 * triples, metres, z from the dormer's base). */
typedef struct tGaubenWand {
  int32_t lAnzahl;
  float* pAussen;
  float* pInnen;
} tGaubenWand;
typedef struct tGaubenWaende {
  tGaubenWand Front, Links, Rechts;
  float fOeffnungshoehe, fBruestungshoehe, fFensterBreite, fFensterHoehe;
  float fFensterRand, fFensterAbstand;
  int32_t lAnzahlFenster;
  float fUrsprungX, fUrsprungY; /* the dormer frame's origin in the plan */
  float fAchseX, fAchseY;       /* its x axis (along the eaves) */
} tGaubenWaende;

RG_EXPORT int32_t GaubenCreateHandle(const tGaubenSetup* setup, GAUBE** handle);
RG_EXPORT int32_t GaubenSetupHandle(const tGaubenSetup* setup, GAUBE* dormer);
RG_EXPORT int32_t GaubenFreeHandle(GAUBE* dormer);
RG_EXPORT int32_t GaubenCopyHandle(GAUBE* dormer, GAUBE** out);
/* The serialised dormer (942 bytes). With a null buffer only *size is set;
 * with a buffer, *size is its capacity on entry (a smaller one is refused)
 * and the size written on return. */
RG_EXPORT int32_t GaubenFromHandle(GAUBE* dormer, void* buffer, uint32_t* size);
/* Reads a serialised dormer of exactly 942 bytes with its version text; the
 * record takes the roof given (a live roof, or none). */
RG_EXPORT int32_t GaubenMakeHandle(GAUBE** handle, const void* buffer, uint32_t size, DACH_Struktur* roof);
/* x' = m11·x + m21·y + tx, y' = m12·x + m22·y + ty (metres). */
RG_EXPORT int32_t GaubenTransformHandle(GAUBE* dormer, float m11, float m12, float m21, float m22, float tx,
                                        float ty);
RG_EXPORT int32_t GaubenSetzeAussenwandInfo(float thickness, int32_t mode, GAUBE* dormer);
/* Computes the dormer once; 1 with the title (string id) and the text of a
 * rejected input, 0 with both empty when it fits. Buffers of 512 bytes. */
RG_EXPORT int32_t bGaubenFehler(GAUBE* dormer, int32_t titleId, char* title, char* text);
RG_EXPORT int32_t GaubenMsgTeilweiseAusserhalb(GAUBE* dormer);
RG_EXPORT int32_t GaubenHoleAnzahlCursorPunkte(int32_t kind, int32_t* minimum, int32_t* maximum);
RG_EXPORT void GaubenSetTexture(int32_t kind, const char** names, int32_t count);
RG_EXPORT void GaubenFreeAll(void);
/* The outline that follows the cursor while a dormer is placed: segments of
 * 2 points (x, y metres); *ok 0 when it lies inside its face and clear of
 * other dormers. Free with GaubenHeapFreeCursor. */
RG_EXPORT int32_t GaubenFuelleCursor(const tGaubenSetup* setup, GAUBE* dormer, int32_t* pointCount,
                                     int32_t* segmentCount, int32_t** counts, float** points, int32_t* ok);
RG_EXPORT int32_t GaubenHeapFreeCursor(int32_t* pointCount, int32_t segmentCount, int32_t** counts,
                                       float** points);
/* The front, left and right walls with the window data of the front. */
RG_EXPORT int32_t GaubenWaendeBerechnen(GAUBE* dormer, tGaubenWaende* walls);
RG_EXPORT int32_t GaubenHeapFreeWaende(tGaubenWaende* walls);
/* The dormer as a 3D object of designvis (host values a and b passed on);
 * mode 0 in its roof, else alone as a preview (in a sample roof when none). */
RG_EXPORT int32_t GaubenErzeugen(GAUBE* dormer, DACH_Struktur* roof, void* a, void* b, int32_t mode);
/* Replaces the roof's dormers by copies of the records given (none: no
 * dormers) and marks the roof for recomputation; the records take the roof. */
RG_EXPORT int32_t Dach32SetzeGauben(DACH_Struktur* roof, int32_t count, GAUBE* const* dormers);
/* The roof's dormer i as a new handle (a copy), computed with its roof. */
RG_EXPORT int32_t Dach32HoleGaube(DACH_Struktur* roof, int32_t i, GAUBE** out);

/* ---- The context API. A context handle is opaque; a failed call leaves a
 * text in the context that DachOcxError gives, and the context then refuses
 * every call but DachOcxError and DachOcxSchliessen. Entries marked [bound]
 * are the ones a drawing program binds; all are required by it. */
typedef struct DachOcxKontext DachOcxKontext;

typedef struct DachDatenAllg {
  double DickeKonstruktion;
  double DickeEindeckung;
  double DachrinnenDurchmesser;
  int32_t EindeckungTransparent;
  int32_t DachHorizontalBegrenzen;
  double SchnittHoehe;
} DachDatenAllg;

typedef struct DachDatenDetails {
  int32_t MitDachrinne;
  int32_t MitTraufDetail;
  int32_t TraufDetailTyp;
  int32_t MitFirstSteinen;
  int32_t PfettenKoepfeSichtbar;
  int32_t Reserviert; /* older library: the purlin head type */
  double SparrenKopfLaenge;
  double SparrenKopfTiefe;
  double GesimsHoeheStirn;
  double GesimsNeigungStirn; /* degrees / 100; older library: radians */
} DachDatenDetails;

typedef struct DachDatenHlzKonst {
  int32_t MitSparren;
  int32_t MitKehlbalken;
  int32_t MitGratsparren;
  int32_t MitFusspfetten;
  int32_t MitFirstpfetten;
  int32_t MitMittelpfetten;
  double HoeheUKMittelpfetten;
  double HoeheOKKehlbalken;
  double MaxSparrenAbstand;
  double AbstandOrtgangSparren;
  double MaxUeberstandEindeckung;
} DachDatenHlzKonst;

typedef struct DachDatenHlzAbmes {
  double SparrenBreite, SparrenDicke;
  double KehlbalkenBreite, KehlbalkenDicke;
  double GratsparrenBreite, GratsparrenDicke;
  double FusspfettenBreite, FusspfettenDicke;
  double MittelpfettenBreite, MittelpfettenDicke;
  double FirstpfettenBreite, FirstpfettenDicke;
  double KehlbohlenBreite, KehlbohlenDicke;
} DachDatenHlzAbmes;

/* One plane-faced piece of a member's solid. */
typedef struct BalkenSlap {
  int32_t AnzahlPunkte;
  float* PunkteA; /* x, y, z triples, metres */
  float* PunkteB;
  double Lage[12];
} BalkenSlap;

typedef struct DachOcxBalken {
  int32_t Art; /* 1..11, 0 for a member that is not reported */
  int32_t Reserviert;
  double Breite, Dicke, Laenge, Gesamtlaenge, Neigung;
  int32_t FlaechenIndex;
  int32_t AnzahlSlaps;
  BalkenSlap* Slaps;
} DachOcxBalken;

/* The timber list: one entry per member kind, cross-section and (when
 * rounded) length; Eintraege and Reihenfolge belong to the list. */
typedef struct HolzlistenEintrag {
  int32_t Art; /* 1..11 */
  int32_t Anzahl;
  float Breite, Dicke, Laenge; /* metres */
} HolzlistenEintrag;
typedef struct Holzliste {
  int32_t Runden;  /* nonzero: lengths rounded up to steps of Rundung */
  float Rundung;   /* metres */
  int32_t Anzahl;
  HolzlistenEintrag* Eintraege;
  int32_t* Reihenfolge; /* display order */
} Holzliste;

RG_EXPORT DachOcxKontext* DachOcxOeffnen(DACH_Struktur* roof);                 /* [bound] */
RG_EXPORT DachOcxKontext* DachOcxNeu(DACH_Struktur** roof);                    /* [bound] */
/* Writes the context into a roof record and releases the context (also on
 * failure); *ctx becomes null. */
RG_EXPORT int32_t DachOcxSchliessen(DachOcxKontext** ctx, DACH_Struktur** roof); /* [bound] */
/* Copies the pending text (at most capacity - 1 bytes and a terminator); a
 * null context gives the text of the last failed DachOcxSchliessen. */
RG_EXPORT int32_t DachOcxError(DachOcxKontext* ctx, char* text, int32_t capacity); /* [bound] */
RG_EXPORT int32_t DachOcxDeleteHandle(DACH_Struktur** roof);                   /* [bound] */

RG_EXPORT int32_t DachOcxSetzeAnzahlKonturPunkte(DachOcxKontext* ctx, int32_t n);
RG_EXPORT int32_t DachOcxSetzeKonturPunkt(DachOcxKontext* ctx, int32_t i, double x, double y);
RG_EXPORT int32_t DachOcxSetzeUeberstand(DachOcxKontext* ctx, int32_t i, double overhang);
RG_EXPORT int32_t DachOcxSetzeAnzahlKnicke(DachOcxKontext* ctx, int32_t i, int32_t n);
RG_EXPORT int32_t DachOcxSetzeKnickNeigung(DachOcxKontext* ctx, int32_t i, int32_t k, double slope);
RG_EXPORT int32_t DachOcxSetzeKnickHoehe(DachOcxKontext* ctx, int32_t i, int32_t k, double height);
RG_EXPORT int32_t DachOcxHoleAnzahlKonturPunkte(DachOcxKontext* ctx, int32_t* n);
RG_EXPORT int32_t DachOcxHoleKonturPunkt(DachOcxKontext* ctx, int32_t i, double* x, double* y);
RG_EXPORT int32_t DachOcxHoleUeberstand(DachOcxKontext* ctx, int32_t i, double* overhang);
RG_EXPORT int32_t DachOcxHoleAnzahlKnicke(DachOcxKontext* ctx, int32_t i, int32_t* n);
RG_EXPORT int32_t DachOcxHoleKnickNeigung(DachOcxKontext* ctx, int32_t i, int32_t k, double* slope);
RG_EXPORT int32_t DachOcxHoleKnickHoehe(DachOcxKontext* ctx, int32_t i, int32_t k, double* height);
/* Inner rings (courtyards) r from 1 (r = 0 is the contour), each with its
 * own corners, overhangs and sections; the close writes them clockwise. A new
 * number of rings starts them all over. */
RG_EXPORT int32_t DachOcxSetzeAnzahlInnenhoefe(DachOcxKontext* ctx, int32_t n);
RG_EXPORT int32_t DachOcxHoleAnzahlInnenhoefe(DachOcxKontext* ctx, int32_t* n);
RG_EXPORT int32_t DachOcxSetzeAnzahlHofPunkte(DachOcxKontext* ctx, int32_t r, int32_t n);
RG_EXPORT int32_t DachOcxHoleAnzahlHofPunkte(DachOcxKontext* ctx, int32_t r, int32_t* n);
RG_EXPORT int32_t DachOcxSetzeHofPunkt(DachOcxKontext* ctx, int32_t r, int32_t i, double x, double y);
RG_EXPORT int32_t DachOcxHoleHofPunkt(DachOcxKontext* ctx, int32_t r, int32_t i, double* x, double* y);
RG_EXPORT int32_t DachOcxSetzeHofUeberstand(DachOcxKontext* ctx, int32_t r, int32_t i, double overhang);
RG_EXPORT int32_t DachOcxHoleHofUeberstand(DachOcxKontext* ctx, int32_t r, int32_t i, double* overhang);
RG_EXPORT int32_t DachOcxSetzeHofAnzahlKnicke(DachOcxKontext* ctx, int32_t r, int32_t i, int32_t n);
RG_EXPORT int32_t DachOcxHoleHofAnzahlKnicke(DachOcxKontext* ctx, int32_t r, int32_t i, int32_t* n);
RG_EXPORT int32_t DachOcxSetzeHofKnickNeigung(DachOcxKontext* ctx, int32_t r, int32_t i, int32_t k,
                                              double slope);
RG_EXPORT int32_t DachOcxHoleHofKnickNeigung(DachOcxKontext* ctx, int32_t r, int32_t i, int32_t k,
                                             double* slope);
RG_EXPORT int32_t DachOcxSetzeHofKnickHoehe(DachOcxKontext* ctx, int32_t r, int32_t i, int32_t k,
                                            double height);
RG_EXPORT int32_t DachOcxHoleHofKnickHoehe(DachOcxKontext* ctx, int32_t r, int32_t i, int32_t k,
                                           double* height);

RG_EXPORT int32_t DachOcxHoleDatenAllg(DachOcxKontext* ctx, DachDatenAllg* r);           /* [bound] */
RG_EXPORT int32_t DachOcxSetzeDatenAllg(DachOcxKontext* ctx, const DachDatenAllg* r);    /* [bound] */
RG_EXPORT int32_t DachOcxHoleDatenDetails(DachOcxKontext* ctx, DachDatenDetails* r);     /* [bound] */
RG_EXPORT int32_t DachOcxSetzeDatenDetails(DachOcxKontext* ctx, const DachDatenDetails* r); /* [bound] */
RG_EXPORT int32_t DachOcxHoleDatenHlzKonst(DachOcxKontext* ctx, DachDatenHlzKonst* r);   /* [bound] */
RG_EXPORT int32_t DachOcxSetzeDatenHlzKonst(DachOcxKontext* ctx, const DachDatenHlzKonst* r); /* [bound] */
RG_EXPORT int32_t DachOcxHoleDatenHlzAbmes(DachOcxKontext* ctx, DachDatenHlzAbmes* r);   /* [bound] */
RG_EXPORT int32_t DachOcxSetzeDatenHlzAbmes(DachOcxKontext* ctx, const DachDatenHlzAbmes* r); /* [bound] */

/* Faces of a roof built point by point: kinds 1 covering, 10 opening, 12 an
 * opening whose rafters are trimmed. */
RG_EXPORT int32_t DachOcxNeueFlaeche(DachOcxKontext* ctx, int32_t kind);            /* [bound] */
RG_EXPORT int32_t DachOcxSetzePunkt(DachOcxKontext* ctx, double x, double y, double z); /* [bound] */
RG_EXPORT int32_t DachOcxGetAnzahlFlaechen(DachOcxKontext* ctx);
RG_EXPORT int32_t DachOcxGetFlaechenTyp(DachOcxKontext* ctx, int32_t face);
RG_EXPORT int32_t DachOcxGetFlaechenVater(DachOcxKontext* ctx, int32_t face);
RG_EXPORT double DachOcxGetFlaechenNeigung(DachOcxKontext* ctx, int32_t face);
RG_EXPORT double DachOcxGetFlaechenRichtung(DachOcxKontext* ctx, int32_t face);
RG_EXPORT int32_t DachOcxGetAnzahlKanten(DachOcxKontext* ctx, int32_t face);
RG_EXPORT int32_t DachOcxGetDachkantenTyp(DachOcxKontext* ctx, int32_t face, int32_t edge);
RG_EXPORT int32_t DachOcxGetDachkanteAktiv(DachOcxKontext* ctx, int32_t face, int32_t edge);
RG_EXPORT int32_t DachOcxGetDachkantenNachbarflaeche(DachOcxKontext* ctx, int32_t face,
                                                     int32_t edge);
RG_EXPORT int32_t DachOcxGetDachkantenPunktAnfang(DachOcxKontext* ctx, int32_t face, int32_t edge,
                                                  float* xyz);
RG_EXPORT int32_t DachOcxGetDachkantenPunktEnde(DachOcxKontext* ctx, int32_t face, int32_t edge,
                                                float* xyz);

/* Timber: the layout goes through the timber unit of the services table. */
RG_EXPORT int32_t DachOcxBerechneHolzkonstruktion(DachOcxKontext* ctx);           /* [bound] */
RG_EXPORT int32_t DachOcxSetFussPfette(DachOcxKontext* ctx, const double* line, double w,
                                       double h);                                  /* [bound] */
RG_EXPORT int32_t DachOcxGetAnzahlBalken(DachOcxKontext* ctx);                    /* [bound] */
RG_EXPORT int32_t DachOcxGetBalken(DachOcxKontext* ctx, int32_t i, DachOcxBalken* r); /* [bound] */
RG_EXPORT void DachOcxFreeSlaps(DachOcxBalken* r);                                /* [bound] */
RG_EXPORT int32_t DachOcxErzeugeHolzliste(DACH_Struktur* roof, Holzliste* list);  /* [bound] */
RG_EXPORT void DachOcxSortiereHolzliste(int32_t key, Holzliste* list);            /* [bound] */
RG_EXPORT int32_t DachOcxHolzlisteInDatei(const char* path, Holzliste* list);     /* [bound] */
RG_EXPORT void DachOcxLoescheHolzliste(Holzliste* list);                          /* [bound] */
/* The name of timber-list kind i + 1 (0 <= i < 11); "" before the first list
 * was built and for other i. */
RG_EXPORT const char* cDachOcxGetBalkenBezeichnung(int32_t i);

/* ---- The roof's plan symbol: plan lines instead of the 3D model. */
typedef struct DachErsatz2D {
  int32_t lUmriss;                 /* in: nonzero draws the covering's outline */
  int32_t lFrei1, lFrei2;
  int32_t lAnzahlEbenen;           /* in: height levels L of the lining */
  const float* pEbenenHoehen;      /* in: metres, at 1..L */
  const int32_t* pUmrissAttribut;  /* in: copied to every outline line */
  const int32_t* pEbenenAttribute; /* in: at 1..L */
  int32_t lAnzahlPunkte;           /* out: 2 x lines */
  int32_t lAnzahlLinien;           /* out: N */
  int32_t* pPunkteJeLinie;         /* out: N + 1 entries, 2 each */
  int32_t* pAttribute;             /* out: N + 1 entries */
  float* pLinien;                  /* out: N + 1 entries x1, y1, x2, y2 (m) */
} DachErsatz2D;
/* The plan lines of a computed roof; 1 when at least one line was made. The
 * arrays belong to the record until DachErsatz2D_HeapFree. */
RG_EXPORT int32_t DachErsatz2D_Erzeugen(DACH_Struktur* roof, DachErsatz2D* record);
/* The plan lines of one dormer of the computed roof: its covering outlines,
 * curved bands and a terrace's hole, at most 100, each with the outline
 * attribute (the record's other inputs are not read); 1 when at least one
 * line was made. The dormer record itself is left as it was. */
RG_EXPORT int32_t GaubeErsatz2D_Erzeugen(GAUBE* dormer, DACH_Struktur* roof, DachErsatz2D* record);
RG_EXPORT int32_t DachErsatz2D_HeapFree(DachErsatz2D* record);

#ifdef __cplusplus
}
#endif

#endif /* ROOFGENX_H */
