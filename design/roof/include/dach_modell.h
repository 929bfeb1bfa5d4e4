// The roof record and the tables that hang off it.
//
// Records are native in memory: pointers are the machine's own. The 720-byte
// settings block and the slope-section record hold no pointers and keep their
// exchanged byte layout here as well (hosts read and write the settings block
// as raw bytes); the roof record and the contour side carry pointers and are
// written to their stored form field by field (see the stored-form unit).
//
// Lengths are centimetres, angles degrees, indices 0-based. Tables grow in
// blocks of DACH_BLOCK entries; index == count addresses the next free entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "btlib.h"
#include "gaube.h"

extern "C" {

enum { DACH_BLOCK = 50 };

// Undetermined angle.
constexpr double DACH_WINKEL_UNBESTIMMT = 500.0;

// Face kinds.
enum {
  UNBEKANNT = 0,
  EINDECKUNG = 1,
  INNENAUSBAU = 2,
  TRAUFSCHALUNG = 3,
  ABSCHNITTSFLAECHE = 4,
  ABSCHLEPPUNG = 5,
  GAUBE_FLAECHE = 6,
  GAUBEN_INNENAUSBAU = 7,
  OEFFNUNG_EINDECKUNG = 8,
  OEFFNUNG_INNENAUSBAU = 9,
  OEFFNUNG_KONSTRUKTION = 10
};

// Edge kinds (negative: an inactive edge of that kind).
enum {
  TRAUFE = 1,
  FIRST = 2,
  DACHBRUCH = 3,
  ORTGANG = 4,
  GRAT = 5,
  KEHLE = 6,
  KEHLBOHLE = 7,
  OEFFNUNG = 8,
  PULTDACHFIRST = 9,
  VERFALLGRAT = 10,
  AUFSCHIEBUNG = 11
};

// General settings, 720 bytes, exchanged with hosts as a raw block.
struct DachGenerelles {
  uint8_t Reserviert0[8];
  double Basishoehe;             //   8
  double Drempelhoehe;           //  16
  double Neigung;                //  24
  double Ueberstand;             //  32
  double OrtbrettBreite;         //  40
  double OrtbrettHoehe;          //  48
  double DickeKonstruktion;      //  56
  double DickeEindeckung;        //  64
  double DachrinnenDurchmesser;  //  72
  double FirstElementGroesse;    //  80
  double Kniestockmass;          //  88: knee-wall dimension (the knee-wall assistant's)
  double Laenge96;               //  96 reserved length
  uint8_t Reserviert104[72];
  double SparrenBreite;          // 176
  double SparrenDicke;           // 184
  double MittelpfettenBreite;    // 192
  double MittelpfettenDicke;     // 200
  double FusspfettenBreite;      // 208
  double FusspfettenDicke;       // 216
  double FirstpfettenBreite;     // 224
  double FirstpfettenDicke;      // 232
  double GratsparrenBreite;      // 240
  double GratsparrenDicke;       // 248
  double MaxSparrenAbstand;      // 256
  double AbstandOrtgangSparren;  // 264
  double KehlbalkenBreite;       // 272
  double KehlbalkenDicke;        // 280
  double SparrenKopfLaenge;      // 288
  double SparrenKopfTiefe;       // 296
  double GesimsHoeheStirn;       // 304
  double GesimsNeigungStirn;     // 312
  double HoeheUKMittelpfetten;   // 320
  double Laenge328;              // 328 reserved
  double Laenge336;              // 336 reserved
  double MaxUeberstandEindeckung;  // 344
  double SchnittHoehe;           // 352
  double KehlbohlenDicke;        // 360
  double KehlbohlenBreite;       // 368
  double HoeheOKKehlbalken;      // 376
  uint8_t Reserviert384[120];
  int32_t Schalter504;           // 504 reserved
  int32_t PfettenKoepfeSichtbar;  // 508
  int32_t Pfettenkopftyp;        // 512: purlin heads 0 none, 1, 2 (older library)
  uint8_t Reserviert516[24];
  int32_t Ausgabeart;            // 540
  int32_t MitSparren;            // 544
  int32_t MitGratsparren;        // 548
  int32_t MitFusspfetten;        // 552
  int32_t MitMittelpfetten;      // 556
  int32_t MitFirstpfetten;       // 560
  int32_t MitKehlbalken;         // 564
  int32_t DachHorizontalBegrenzen;  // 568
  int32_t EindeckungTransparent;  // 572
  uint8_t Reserviert576[40];
  int32_t MitDachrinne;          // 616
  int32_t TraufdetailSchalter;   // 620: 2 = eaves detail on
  int32_t FirstDetail;           // 624: 3 ridge tiles, 4 edge boards
  int32_t Modus628;              // 628 reserved
  int32_t Modus632;              // 632 reserved
  uint8_t Reserviert636[4];
  int32_t TraufdetailArt;        // 640: 201..203 for kinds 2..4
  int32_t Modus644;              // 644 reserved
  int32_t TraufdetailArt1;       // 648: 201 selects kind 1
  uint8_t Reserviert652[68];
};
static_assert(sizeof(DachGenerelles) == 720);
static_assert(offsetof(DachGenerelles, Basishoehe) == 8);
static_assert(offsetof(DachGenerelles, FirstElementGroesse) == 80);
static_assert(offsetof(DachGenerelles, Laenge96) == 96);
static_assert(offsetof(DachGenerelles, SparrenBreite) == 176);
static_assert(offsetof(DachGenerelles, HoeheOKKehlbalken) == 376);
static_assert(offsetof(DachGenerelles, Schalter504) == 504);
static_assert(offsetof(DachGenerelles, Ausgabeart) == 540);
static_assert(offsetof(DachGenerelles, EindeckungTransparent) == 572);
static_assert(offsetof(DachGenerelles, MitDachrinne) == 616);
static_assert(offsetof(DachGenerelles, TraufdetailArt) == 640);
static_assert(offsetof(DachGenerelles, TraufdetailArt1) == 648);
// Taken from reserved bytes; 0 there (every older record) keeps the old
// behaviour: no purlin heads.
static_assert(offsetof(DachGenerelles, Pfettenkopftyp) == 512);

// One slope section of a side, 152 bytes (no pointers: layout as stored).
struct Knick {
  int32_t Art;            //  0: 5 = left alone by the horizontal cut
  int32_t Marke;          //  4
  uint8_t Reserviert8[8];
  int32_t Index;          // 16: -1 when made
  int32_t NeigungGegeben;  // 20
  int32_t HoeheGegeben;   // 24
  uint8_t Reserviert28[28];
  double Neigung;         // 56
  double Hoehe;           // 64
  double Versatz;         // 72
  double Wanddicke;       // 80: wall under the side (first kink; older library)
  uint8_t Reserviert88[64];
};
static_assert(sizeof(Knick) == 152);
static_assert(offsetof(Knick, Index) == 16);
static_assert(offsetof(Knick, HoeheGegeben) == 24);
static_assert(offsetof(Knick, Neigung) == 56);
static_assert(offsetof(Knick, Versatz) == 72);
// Taken from reserved bytes (older library).
static_assert(offsetof(Knick, Wanddicke) == 80);

// One side of the ground plan (stored as 56 bytes, pointer as 0).
struct Konturseite {
  int32_t Index;  // -1: a dropped working-contour entry
  int32_t Reserviert;
  double Ueberstand;
  int32_t AnzahlKnicke;
  Knick* Knicke;
  double X, Y;    // start corner
  double X2, Y2;  // copy of the corner; in the working contour the eaves corner
};

// An inner ring (courtyard) of the ground plan: clockwise sides with their
// own overhangs and sections, in the layout of the contour sides.
struct DachInnenring {
  int32_t AnzahlSeiten;
  Konturseite* Seiten;
};

struct Dachflaeche {
  int32_t Typ;
  int32_t Modus;
  int32_t ErsteKante;
  int32_t AnzahlKanten;
  int32_t KnickNummer;
  int32_t Seite;
  int32_t Vater;
  int32_t Gaube;
  int32_t Marke;
  int32_t Gueltig;
  void* Daten;  // per-corner block owned by the face (heap)
  int32_t HolzVerlegt;  // 1 once the timber construction laid its rafters
  int32_t Reserviert;
  double Neigung;
  double Normale[3];
  double Flaeche;  // square metres
};

struct Dachkante {
  int32_t Typ;
  int32_t Anfang;
  int32_t Ende;
  int32_t Flaeche;
  int32_t Nachbar;
  int32_t Reserviert;  // -1
  int32_t Partner;
};

struct Dachpunkt {
  double X, Y, Z;
};

// A timber member: 33 words, filled by the timber construction.
struct Dachbalken {
  int32_t Wort[33];
};

struct DachGeometrie {
  int32_t AnzahlFlaechen;
  Dachflaeche* Flaechen;
  int32_t BloeckeFlaechen;
  int32_t AnzahlKanten;
  Dachkante* Kanten;
  int32_t BloeckeKanten;
  int32_t AnzahlPunkte;
  Dachpunkt* Punkte;
  int32_t BloeckePunkte;
};


struct DachGaubenListe {
  int32_t Anzahl;
  GAUBE** Gauben;      // the roof's own copies
  tGaubenFlaechen** Arbeit;  // work records of one computation (heap)
  int32_t AlleEingepasst;
};

// One face of the external polygon queries, as the host reads it (metres,
// 4-byte reals).
struct ExtDachPolygon {
  int32_t Anzahl;            // vertices: the start point of each edge
  float* Punkte;             // x, y, z per vertex (heap)
  float DickeEindeckung;
  float Abstand;             // 0.002, passed through
  float DickeKonstruktion;
  float Traufrichtung[2];    // cos, sin of the eaves direction
  int32_t Reserviert;
  float Neigungsrichtung[3];  // normal x (cos, sin, 0)
  float Normale[3];
  float Ebene;               // normal . first point of the plane's face
  int32_t Vater;             // -2 for dormer faces
  int32_t Art;               // 0 faces, 1 dormer faces, 2 openings, 3 a terrace's opening
};

struct ExtPolygonFeld {
  ExtDachPolygon* Polygone;
  int32_t Anzahl;
};

// Covering faces, lining up to the contour, lining up to the eaves,
// covering openings, lining openings.
struct DachExtCache {
  ExtPolygonFeld Feld[5];
};

// The defaults of the standard roof forms (older library), right behind the
// form code: sides 1 to 4 as overhang, slope, knee-wall height (cm, degrees).
#pragma pack(push, 4)
struct DachFormwerte {
  double StandardGeladen;  // 724: below 0.9 built-in values again, at most 0.1 ini file read
  struct Seite {
    double Ueberstand, Neigung, Drempelhoehe;
  } Seiten[4];             // 732
  double Wanddicke1;       // 828
  double Wanddicke2;       // 836
  int32_t Ausrichtung;     // 844
  int32_t Gespiegelt;      // 848
};
#pragma pack(pop)
static_assert(sizeof(DachFormwerte) == 128);

struct DACH_Struktur {
  DachGenerelles Generelles;
  int32_t Dachform;  // 8 from a contour or point by point; 0 after emptying
  DachFormwerte Formwerte;
  uint8_t Reserviert852[276];
  int32_t AnzahlKonturseiten;
  Konturseite* Konturseiten;
  int32_t AnzahlHilfskontur;
  Konturseite* Hilfskontur;
  int32_t BloeckeHilfskontur;
  DachGeometrie* Eindeckung;
  DachGeometrie* Innenausbau;
  DachGaubenListe* Gauben;
  DachExtCache* ExtCache;
  uint8_t Reserviert1164[12];
  int32_t InnenausbauBisTraufe;
  int32_t AnzahlBalken;
  Dachbalken* Balken;
  int32_t BloeckeBalken;
  int32_t AktiveKonturseite;
  int32_t AlleDetails;  // show all details (the dialogs' switch)
  int32_t OhneGaubenOeffnungen;
  int32_t MitKonstruktion;
  int32_t NeuBerechnen;
  int32_t Neuaufbau;    // 1 while a dialog rebuilds the roof
  // In memory only: DACH_MAGIE while the record is a live roof of this
  // library; the entries refuse any other address.
  uint32_t Magie;
  // In memory; stored in the ring table of the stored form.
  int32_t AnzahlInnenringe;
  DachInnenring* Innenringe;
  // In memory: the plan contour with the dormers' plan outlines merged in,
  // derived by the recomputation (none when no dormer is cut in). The
  // listed steps merge the dormer outlines into the contour sides
  // themselves; kept apart here, since the next recomputation would
  // otherwise cut the dormers into an already grown contour and grow the
  // roof every time.
  int32_t AnzahlGrundriss;
  Konturseite* Grundriss;
};

static_assert(offsetof(DACH_Struktur, Formwerte) == 724);

constexpr uint32_t DACH_MAGIE = 0x44414348u;

// ---- Table access: index first, roof second, error flag last (1 on entry,
// 0 on success).
Konturseite* pDachkonturenZeiger(int32_t i, DACH_Struktur* dach, int32_t* err);
Dachflaeche* pDachFlaechenZeiger(int32_t i, DACH_Struktur* dach, int32_t* err);
Dachkante* pDachKantenZeiger(int32_t i, DACH_Struktur* dach, int32_t* err);
Dachpunkt* pDachPunktZeiger(int32_t i, DACH_Struktur* dach, int32_t* err);
Dachbalken* pDachBalkenZeiger(int32_t i, DACH_Struktur* dach, int32_t* err);

// ---- Records of this library.
// A new live roof record with its table headers; null when out of memory.
DACH_Struktur* DachstrukturNeu();
// 1 when the address is a live roof record of this library.
int32_t bDachGueltig(const DACH_Struktur* dach);

// ---- Table life cycle.
int32_t bDachTabellenAnlegen(DACH_Struktur* dach);
int32_t DachTabellenLeeren(DACH_Struktur* dach);
// Clears what is derived from contour and settings (working contour, members,
// work flags) and marks the roof for recomputation.
void DachAbgeleitetesLeeren(DACH_Struktur* dach);
void DachTabellenDatenFreigeben(DACH_Struktur* dach);
void DachTabellenFreigeben(DACH_Struktur* dach);
void DachFlaechenTabelleFreigeben(DachGeometrie* geometrie);
// Frees the plan contour with dormers and its sections.
void DachGrundrissFreigeben(DACH_Struktur* dach);
// Frees the inner rings with their sides and sections.
void InnenringeFreigeben(DACH_Struktur* dach);
// Deep copy of the rings of `von` into `nach` (which has none); 0 when out of
// memory (nach then has none).
int32_t InnenringeKopieren(const DACH_Struktur* von, DACH_Struktur* nach);

// ---- The state a recomputation rebuilds (faces, edges, points, working and
// plan contours, polygon cache, dormer work records and dormer copies, the
// contour corners it straightens), parked so that a cancelled run can be
// undone.
struct DachRechenstand {
  DACH_Struktur* kopf;  // the record as it was, with the parked tables
  double* ecken;        // x, y, x2, y2 of each contour side
};
// Parks the state and gives the roof fresh tables; err 1 when out of memory
// ("Fehler!"; the roof is then untouched).
void DachRechenstandParken(DACH_Struktur* dach, DachRechenstand* alt, int32_t* err);
// Cancelled: frees what the recomputation built and puts the parked state back.
void DachRechenstandZurueck(DACH_Struktur* dach, DachRechenstand* alt);
// Done: frees the parked state.
void DachRechenstandVerwerfen(DachRechenstand* alt);

// ---- Helpers on the tables.
// The neighbours of side i in its own ring: the working contour's entries
// wrap within the working contour, a courtyard's sides within the courtyard
// (numbered as below). 0 when i names no side or a dropped entry.
int32_t KonturNachbarn(int32_t* i, int32_t* vor, int32_t* nach, DACH_Struktur* dach,
                       int32_t* err);
// Sides of the working contour and of the courtyards in one numbering, the
// one the faces' Seite uses: the working contour's entries 0 .. n-1, then
// each courtyard's sides in turn (n .. n+h0-1 for the first, and so on).
int32_t lSeitenAnzahl(const DACH_Struktur* dach);
// The array side i lies in (the working contour or a courtyard's sides), its
// position there, the array's count and the courtyard's number (-1: the
// working contour); null when i names no side. Nothing is made.
Konturseite* pSeitenFeld(DACH_Struktur* dach, int32_t i, int32_t* pos, int32_t* anzahl, int32_t* hof);
// Side i of that numbering; null when i names no side.
Konturseite* pSeiteZeiger(int32_t i, DACH_Struktur* dach);
void DachFlaecheAlsPolyListe(int32_t flaeche, DACH_Struktur* dach, tPolyListe* liste,
                             int32_t* err);
void DachFlaecheAlsEbenePolyListe(int32_t flaeche, DACH_Struktur* dach, tPolyListe* liste,
                                  int32_t* err);
void ExtPolygoneFreigeben(ExtDachPolygon** feld, int32_t anzahl);
void ExtCacheLeeren(DACH_Struktur* dach);

}  // extern "C"
