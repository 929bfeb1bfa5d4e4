// The dormer record, its work record with the face entries, and the dormer
// operations the roof kernel calls.
//
// GAUBE is stored byte for byte (the body of the serialised dormer), so its
// layout is fixed: packed, with the offsets checked below. Its doubles and
// longs all sit at naturally aligned offsets; still, never bind a reference
// to one of its fields (copy to a local first). The work record is native.
//
// Lengths are centimetres, angles degrees. Error flags: 0 good, 1 a hard
// failure, 2..17 a rejected input (kept in lFehler).
#pragma once

#include <cstddef>
#include <cstdint>

#include "btlib.h"

struct DACH_Struktur;

extern "C" {

// Type codes (lTyp).
enum {
  GAUBE_SCHLEPP = 1,
  GAUBE_STEHEND = 2,
  GAUBE_DREIECK = 3,
  GAUBE_TRAPEZ = 4,
  GAUBE_WALM = 5,
  GAUBE_RUND = 6,
  GAUBE_FLEDERMAUS = 7,
  GAUBE_TERRASSE = 8
};

// Face kinds of a dormer face (tGaubenFlaeche::lArt).
enum {
  GF_FLUEGEL = 0,
  GF_DECKUNG = 1,
  GF_UNTERSEITE = 2,
  GF_LOCH = 3,
  GF_OEFFNUNG_UMGEKEHRT = 4,
  GF_SEITENWAND = 6,
  GF_FRONTWAND = 7,
  GF_FRONTWAND_AUSSEN = 8,
  GF_FENSTER = 9,
  GF_OEFFNUNG = 10,
  GF_BAND_DECKUNG = 11,
  GF_BAND_UNTERSEITE = 12,
  GF_BAND_FLUEGEL = 13,
  GF_RANDBAND = 14,
  GF_TERRASSE_UMGEKEHRT = 15,
  GF_BLENDE = 17
};

#pragma pack(push, 1)
struct GAUBE {
  int32_t lTyp;                      //   0
  uint8_t Reserviert4[12];
  char cName[128];                   //  16
  double dAbstand;                   // 144
  double dNeigung;                   // 152
  double dHoehe;                     // 160
  double dTraufhoehe;                // 168
  double dUeberstand;                // 176
  double dOeffnungshoehe;            // 184
  double dWanddicke;                 // 192
  double dUeberstandUnten;           // 200
  double dTiefe;                     // 208
  double dTiefenZugabe;              // 216
  double dAussenwanddicke;           // 224
  double dFrontwandUnterkante;       // 232
  uint8_t Reserviert240[56];
  double dBreite;                    // 296
  double dBreiteOben;                // 304
  double dUeberstandLinks;           // 312
  double dUeberstandRechts;          // 320
  double dNeigungLinks;              // 328
  double dNeigungRechts;             // 336
  double dTraufhoeheLinks;           // 344
  double dTraufhoeheRechts;          // 352
  double dSeitenwanddicke;           // 360
  double dStich;                     // 368
  double dFluegelbreite;             // 376
  double dVerjuengungLinks;          // 384
  double dVerjuengungRechts;         // 392
  uint8_t Reserviert400[80];
  int32_t lReserviert480;            // 480: 5 from every kind's defaults
  int32_t lAnzahlFenster;            // 484
  int32_t bMitFenster;               // 488
  uint8_t Reserviert492[20];
  double dFensterBreite;             // 512
  double dFensterHoehe;              // 520
  double dBruestungshoehe;           // 528
  double dFensterZugabe;             // 536
  double dFensterRand;               // 544
  double dFensterAbstand;            // 552
  uint8_t Reserviert560[80];
  int32_t bEindeckungTransparent;    // 640
  uint8_t Reserviert644[20];
  double dEindeckungsdicke;          // 664
  double dKonstruktionsdicke;        // 672
  uint8_t Reserviert680[40];
  union {                            // 720: 8 bytes, a 32-bit pointer and 4 reserved
    DACH_Struktur* pDach;
    uint8_t Zeigerplatz[8];
  };
  double dPosX;                      // 728
  double dPosY;                      // 736
  int32_t lReserviertIndex;          // 744: -1 from the defaults
  int32_t lVaterFlaeche;             // 748
  int32_t lSpiegeln;                 // 752
  uint8_t Reserviert756[20];
  double dDachneigung;               // 776
  double dDachRichtung;              // 784
  double dBasishoehe;                // 792
  double dDeckenhoehe;               // 800
  uint8_t Reserviert808[16];
  int32_t bAufgesetzt;               // 824
  int32_t bFluegelAufgesetzt;        // 828
  int32_t bOeffnungBisDecke;         // 832
  int32_t bDetailsVomDach;           // 836
  int32_t lFehler;                   // 840
  int32_t bVorschau;                 // 844
  int32_t lGaubenIndex;              // 848
  int32_t bNurUmriss;                // 852
  int32_t bFlaechenOk;               // 856
  int32_t bAussenblende;             // 860
  int32_t lAussenwandInfo;           // 864
  int32_t bOhneOrtgangGesims;        // 868: 1 keeps the dormer's verges out of the verge boxes
  uint8_t Reserviert872[56];
};
#pragma pack(pop)

static_assert(sizeof(GAUBE) == 928);
static_assert(sizeof(void*) <= 8);
static_assert(offsetof(GAUBE, cName) == 16);
static_assert(offsetof(GAUBE, dAbstand) == 144);
static_assert(offsetof(GAUBE, dOeffnungshoehe) == 184);
static_assert(offsetof(GAUBE, dTiefenZugabe) == 216);
static_assert(offsetof(GAUBE, dFrontwandUnterkante) == 232);
static_assert(offsetof(GAUBE, dBreite) == 296);
static_assert(offsetof(GAUBE, dSeitenwanddicke) == 360);
static_assert(offsetof(GAUBE, dVerjuengungRechts) == 392);
static_assert(offsetof(GAUBE, lReserviert480) == 480);
static_assert(offsetof(GAUBE, lAnzahlFenster) == 484);
static_assert(offsetof(GAUBE, bMitFenster) == 488);
static_assert(offsetof(GAUBE, dFensterBreite) == 512);
static_assert(offsetof(GAUBE, dFensterAbstand) == 552);
static_assert(offsetof(GAUBE, bEindeckungTransparent) == 640);
static_assert(offsetof(GAUBE, dEindeckungsdicke) == 664);
static_assert(offsetof(GAUBE, dKonstruktionsdicke) == 672);
static_assert(offsetof(GAUBE, pDach) == 720);
static_assert(offsetof(GAUBE, dPosX) == 728);
static_assert(offsetof(GAUBE, lReserviertIndex) == 744);
static_assert(offsetof(GAUBE, lVaterFlaeche) == 748);
static_assert(offsetof(GAUBE, lSpiegeln) == 752);
static_assert(offsetof(GAUBE, dDachneigung) == 776);
static_assert(offsetof(GAUBE, dDeckenhoehe) == 800);
static_assert(offsetof(GAUBE, bAufgesetzt) == 824);
static_assert(offsetof(GAUBE, lFehler) == 840);
static_assert(offsetof(GAUBE, lGaubenIndex) == 848);
static_assert(offsetof(GAUBE, bOhneOrtgangGesims) == 868);
static_assert(offsetof(GAUBE, bFlaechenOk) == 856);
static_assert(offsetof(GAUBE, lAussenwandInfo) == 864);

// One face of a dormer: n points on each of its two sides (room for n + 1),
// in the dormer frame.
struct tGaubenFlaeche {
  int32_t lArt;
  int32_t lAnzahlPunkte;
  int32_t lDachFlaeche;  // roof face it became, -1 none
  int32_t lMarke;        // 1 from the initialisation
  double dWinkel;
  double (*pAussen)[3];
  double (*pInnen)[3];
};

struct tGaubenEbene {
  double p[3];
  double n[3];
};

// The work record of one construction.
struct tGaubenFlaechen {
  int32_t lAnzahl;
  tGaubenFlaeche* pFlaechen;
  tGeoTrans tDormerZuWelt;
  tGeoTrans tWeltZuDormer;
  tGaubenEbene Haupt;    // the parent roof face
  tGaubenEbene Schnitt;  // the dormer roof in the section
  tGaubenEbene Links;    // front-view planes
  tGaubenEbene Rechts;
  double dRichtungLinks[3];
  double dRichtungRechts[3];
  DACH_Struktur* pErsatzdach;
};

// At most this many faces in one construction.
constexpr int32_t GAUBE_MAX_FLAECHEN = 100;
// At most this many windows size a face table.
constexpr int32_t GAUBE_MAX_FENSTER = 50;

// ---- Record and work record.
void GaubeStandardwerte(GAUBE* g, int32_t* err);
void GaubenFlaechenInit(tGaubenFlaechen* w);
void GaubenFlaechenFreigeben(tGaubenFlaechen* w);
void GaubenFlaechenLeeren(tGaubenFlaechen* w);
void GaubenFlaecheInit(tGaubenFlaeche* f);
int32_t bGaubenFlaechePunkteAnlegen(int32_t n, tGaubenFlaeche* f);
void GaubenFlaecheFreigeben(tGaubenFlaeche* f);
double dGaubeTraufhoehe(const GAUBE* g);
// The kind's name text ("Schleppgaube", ...), null for an unknown code.
const char* cGaubenName(int32_t typ);
// The text for a construction's result code 2..17, null for others.
const char* cGaubenFehlerText(int32_t code, int32_t fenster);

// 1 when the dormer's lengths and angles are numbers of a sane size and its
// width is at least 1 cm (a terrace checks its outline itself); else the
// construction rejects it with code 15.
int32_t bGaubenMasseGueltig(const GAUBE* g);

// ---- Generic construction and re-fitting.
void GaubeBerechnen(GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach, int32_t* err);
void GaubeFehlerKorrigieren(GAUBE* g, DACH_Struktur* dach);
void GaubeAutomatischKorrigieren(GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach, int32_t* err);
int32_t bGaubeUmrissBerechnen(GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach);
int32_t bGaubenFlaecheInVaterflaeche(GAUBE* g, DACH_Struktur* dach, int32_t flaeche,
                                     tGaubenFlaechen* w);
int32_t lGaubeVaterflaecheSuchen(GAUBE* g, DACH_Struktur* dach);
// The dormer's own small roof (its eaves profiles): four sides around the
// dormer with its overhangs and eaves heights, kept in the work record.
void GaubeErsatzdachErzeugen(GAUBE* g, tGaubenFlaechen* w, int32_t* err);
double dGaubeDeckenhoehe(DACH_Struktur* dach, const GAUBE* g);
double dGaubeDeckenhoeheStandard(DACH_Struktur* dach, const GAUBE* g);
int32_t bGaubeWirdVerschnitten(const GAUBE* g);
// The front wall's lower edge on an outer wall (lAussenwandInfo or a
// set-on dormer with dAussenwanddicke): its foot points are put there.
void GaubeFrontwandUnterkante(GAUBE* g, DACH_Struktur* dach, tGaubenFlaechen* w, int32_t* err);
// Overrides a new dormer's built-in values with the stored defaults of its
// kind (the older library; here nothing is read). 1 after reading.
int32_t GaubenLiesStandard(GAUBE* g);

// ---- Cutting into the roof.
void GaubeInDachDeckflaechen(GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach, int32_t* err);
void GaubeInDachOeffnungen(GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach, int32_t* err);
void GaubeInDachUnterflaechen(GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach, int32_t* err);
void GaubenFlaechenInsDach(int32_t art, GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach,
                           int32_t* err);
int32_t bDachFlaecheUnterkanteVerschieben(double abstand, int32_t flaeche, DACH_Struktur* dach);
void GaubeInVaterflaecheSchneiden(GAUBE* g, tGaubenFlaechen* w, DACH_Struktur* dach,
                                  int32_t* err);
void GaubenUmrissAusVaterflaecheSchneiden(int32_t seite, tGaubenFlaeche* f, GAUBE* g,
                                          tGaubenFlaechen* w, DACH_Struktur* dach, int32_t* err);
void GaubenGrundrissVerschneiden(tPolyListe* kontur, int32_t n, tPolyListe** umrisse,
                                 DACH_Struktur* dach, int32_t* err);
// The plan outline of a dormer's opening (kind 10 face, terrace: kind 3),
// taken to the plan; 0 when it has none. Third value: the overhang.
int32_t bGaubeGrundriss(GAUBE* g, tGaubenFlaechen* w, tPolyListe* out);

// The holes of the dormers that fit, tested (pass B's tests, the join into
// the parent's outline with the holes taken before it, terraces last) before
// any dormer face is in the roof: a dormer that fails is marked as not
// fitting (bFlaechenOk 0) and is left out of the roof altogether.
void GaubenLoecherPruefen(DACH_Struktur* dach, int32_t* err);
// The holes of the dormers that fit cut into their parent faces: each parent
// takes its outline with all of them (terraces last).
void GaubenLoecherSchneiden(DACH_Struktur* dach, int32_t* err);
// 1 when the dormer was built and fits its parent face.
int32_t bGaubePasst(const GAUBE* g);
// Frees the work records of the roof's dormers.
void GaubenArbeitsdatenFreigeben(DACH_Struktur* dach);

}  // extern "C"
