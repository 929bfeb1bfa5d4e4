// The roof timber construction: the member entry with its named fields, the
// member kinds, the timber settings as the layout reads them, and the steps
// of the layout run.
//
// Lengths are centimetres, angles degrees. Members keep 33 32-bit words;
// their geometry is single precision. Every step takes the roof and an int32
// error flag (0 good, 1 failed) and returns at once when the flag is set.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "btlib.h"
#include "dach_modell.h"

// Member kinds (lArt).
enum {
  BALKEN_GRATSPARREN = 29,
  BALKEN_KEHLSPARREN = 30,
  BALKEN_SPARREN = 31,
  BALKEN_FIRSTPFETTE = 35,
  BALKEN_FUSSPFETTE = 36,
  BALKEN_MITTELPFETTE = 37,
  BALKEN_KEHLBALKEN = 39,
  BALKEN_VERFALLGRAT = 40,
  BALKEN_KEHLBOHLE = 41,
  BALKEN_WECHSEL = 42,
  BALKEN_FUELLHOLZ = 43
};

// The words of a member, named. Float words are read and written through
// std::bit_cast; the integer words never pass through a float.
class DACH_Balken {
 public:
  explicit DACH_Balken(Dachbalken* b) : b_(b) {}
  Dachbalken* roh() const { return b_; }

  int32_t lArt() const { return b_->Wort[0]; }
  void lArt(int32_t v) { b_->Wort[0] = v; }
  int32_t lFlaeche() const { return b_->Wort[2]; }
  void lFlaeche(int32_t v) { b_->Wort[2] = v; }
  // Slots 16 and 17 as int32 (the older library's purlin head types).
  int32_t lWort(int i) const { return b_->Wort[i]; }

  float f(int i) const { return std::bit_cast<float>(b_->Wort[i]); }
  void f(int i, double v) { b_->Wort[i] = std::bit_cast<int32_t>(float(v)); }

  void anfang(double* p) const { p[0] = f(3), p[1] = f(4), p[2] = f(5); }
  void ende(double* p) const { p[0] = f(6), p[1] = f(7), p[2] = f(8); }
  void setzeAnfang(const double* p) { f(3, p[0]), f(4, p[1]), f(5, p[2]); }
  void setzeEnde(const double* p) { f(6, p[0]), f(7, p[1]), f(8, p[2]); }
  float fLaenge() const { return f(9); }
  void fLaenge(double v) { f(9, v); }
  float fRichtung() const { return f(10); }
  void fRichtung(double v) { f(10, v); }
  float fNeigung() const { return f(11); }
  void fNeigung(double v) { f(11, v); }
  float fDrehung() const { return f(12); }
  void fDrehung(double v) { f(12, v); }
  float fBreite() const { return f(13); }
  void fBreite(double v) { f(13, v); }
  float fHoehe() const { return f(14); }
  void fHoehe(double v) { f(14, v); }
  float fSchnittAnfang() const { return f(15); }
  void fSchnittAnfang(double v) { f(15, v); }
  float fSchnittEnde() const { return f(16); }
  void fSchnittEnde(double v) { f(16, v); }
  float fTraufAbstand() const { return f(17); }
  void fTraufAbstand(double v) { f(17, v); }
  float fFussTiefe() const { return f(18); }
  void fFussTiefe(double v) { f(18, v); }
  float fFussWinkel() const { return f(19); }
  void fFussWinkel(double v) { f(19, v); }
  float fFussNeigung() const { return f(20); }
  void fFussNeigung(double v) { f(20, v); }
  float fKopfWinkel() const { return f(21); }
  void fKopfWinkel(double v) { f(21, v); }
  // Hip-type members: eaves-end data, k = 0 distance, 1 depth, 2 cut, 3 taper.
  float fGratFuss(int k) const { return f(23 + k); }
  void fGratFuss(int k, double v) { f(23 + k, v); }

  // Clears words 15 to 32.
  void endenLeeren() {
    for (int i = 15; i < 33; ++i) b_->Wort[i] = 0;
  }

 private:
  Dachbalken* b_;
};

// The timber settings of a roof under the names the layout uses.
struct HolzEinstellungen {
  const DachGenerelles& g;
  explicit HolzEinstellungen(const DACH_Struktur* d) : g(d->Generelles) {}
  double dSparrenBreite() const { return g.SparrenBreite; }
  double dSparrenDicke() const { return g.SparrenDicke; }
  double dMittelpfetteBreite() const { return g.MittelpfettenBreite; }
  double dMittelpfetteDicke() const { return g.MittelpfettenDicke; }
  double dFusspfetteBreite() const { return g.FusspfettenBreite; }
  double dFusspfetteDicke() const { return g.FusspfettenDicke; }
  double dFirstpfetteBreite() const { return g.FirstpfettenBreite; }
  double dFirstpfetteDicke() const { return g.FirstpfettenDicke; }
  double dGratsparrenBreite() const { return g.GratsparrenBreite; }
  double dGratsparrenDicke() const { return g.GratsparrenDicke; }
  double dMaxSparrenabstand() const { return g.MaxSparrenAbstand; }
  double dAbstandErsterSparren() const { return g.AbstandOrtgangSparren; }
  double dKehlbalkenBreite() const { return g.KehlbalkenBreite; }
  double dKehlbalkenDicke() const { return g.KehlbalkenDicke; }
  double dVerjuengungLaenge() const { return g.SparrenKopfLaenge; }
  double dVerjuengungTiefe() const { return g.SparrenKopfTiefe; }
  double dStirnflaecheHoehe() const { return g.GesimsHoeheStirn; }
  double dStirnflaecheNeigung() const { return g.GesimsNeigungStirn; }
  double dMittelpfetteHoeheUK() const { return g.HoeheUKMittelpfetten; }
  double dMittelpfetteHoeheUK2() const { return g.Laenge328; }
  double dMinPfettenlaenge() const { return g.Laenge336; }
  double dMaxUeberstandFreitragend() const { return g.MaxUeberstandEindeckung; }
  double dKonstruktionsdicke() const { return g.DickeKonstruktion; }
  double dKehlbalkenHoeheOK() const { return g.HoeheOKKehlbalken; }
  int32_t bPfettenkoepfeSichtbar() const { return g.PfettenKoepfeSichtbar; }
  int32_t lDetailausbildung() const { return g.TraufdetailSchalter; }
  int32_t lTraufformKasten() const { return g.TraufdetailArt; }
  int32_t lTraufformKopf() const { return g.TraufdetailArt1; }
  int32_t bMitSparren() const { return g.MitSparren; }
  int32_t bMitGratKehlsparren() const { return g.MitGratsparren; }
  int32_t bMitFusspfetten() const { return g.MitFusspfetten; }
  int32_t bMitMittelpfetten() const { return g.MitMittelpfetten; }
  int32_t bMitFirstpfetten() const { return g.MitFirstpfetten; }
  int32_t bMitKehlbalken() const { return g.MitKehlbalken; }
};

// The output flag the purlin step writes (1: a hidden purlin head lies
// farther outside the ground plan than allowed).
inline int32_t& bPfettenUeberstand(DACH_Struktur* d) { return d->Generelles.Schalter504; }

namespace holz {

constexpr double kGrad = 180 / std::numbers::pi;
inline double rad(double g) { return g / kGrad; }
inline double grad(double r) { return r * kGrad; }

// Reading the roof's tables; false (with the accessor's message and *err
// set) when an index is out of range.
Dachflaeche* flaeche(int32_t i, DACH_Struktur* d, int32_t* err);
Dachkante* kante(int32_t i, DACH_Struktur* d, int32_t* err);
bool punkt(int32_t i, DACH_Struktur* d, double* out, int32_t* err);
DACH_Balken balken(int32_t i, DACH_Struktur* d, int32_t* err);
int32_t anzahlFlaechen(const DACH_Struktur* d);
int32_t anzahlKanten(const DACH_Struktur* d);

// Height of the face plane over (x, y); false when the plane is vertical or
// the face can't be read.
bool ebenenHoehe(int32_t f, DACH_Struktur* d, double x, double y, double* z);

// The roof's ground-plan contour as a polygon list; false when it can't be
// made ("Fehler!" shown with the source).
bool konturListe(DACH_Struktur* d, tPolyListe* l, const char* quelle, int line);

// An owned polygon list.
struct Liste {
  tPolyListe l{};
  Liste() = default;
  Liste(const Liste&) = delete;
  Liste& operator=(const Liste&) = delete;
  Liste(Liste&& o) noexcept : l(o.l) { o.l = tPolyListe{}; }
  Liste& operator=(Liste&& o) noexcept {
    if (this != &o) {
      PolyListeFreigeben(&l);
      l = o.l;
      o.l = tPolyListe{};
    }
    return *this;
  }
  ~Liste() { PolyListeFreigeben(&l); }
  bool anlegen(int32_t n) {
    PolyListeFreigeben(&l);
    return bPolyListeAnlegen(n, &l) != 0;
  }
};

}  // namespace holz

extern "C" {

// ---- Members.
int32_t lBalkenAnhaengen(const double* anfang, const double* ende, int32_t art, int32_t flaeche,
                         double drehung, double breite, double hoehe, DACH_Struktur* dach,
                         int32_t* index, int32_t* err);

// Maps a member's plan points: x' = a·x + c·y + tx·100, y' = b·x + d·y +
// ty·100 (a mirror also turns its plan cuts round).
void BalkenTransformieren(Dachbalken* balken, float a, float b, float c, float d, float tx,
                          float ty);

// ---- The layout run and its steps.
void HolzkonstruktionVerlegen(DACH_Struktur* dach, int32_t* err);
void SparrenAutomatischVerlegen(DACH_Struktur* dach, int32_t* err);
void SparrenAufFlaecheVerlegen(int32_t flaeche, const tPolyListe* grenze, DACH_Struktur* dach,
                               int32_t* err);
int32_t lRasterNachbarflaeche(int32_t flaeche, DACH_Struktur* dach);
double dKantenRichtung(int32_t kante, DACH_Struktur* dach, int32_t* err);
double dKantenSchnittwinkel(int32_t kante, DACH_Struktur* dach);
int32_t bRasterpunktMerken(double x, double y, double* liste, int32_t* anzahl, double toleranz);
void GaubenflaecheBegrenzung(int32_t flaeche, DACH_Struktur* dach, tPolyListe* liste,
                             int32_t* err);

void GratsparrenAutomatischVerlegen(DACH_Struktur* dach, int32_t* err);
void GratsparrenVerlegen(int32_t kante, DACH_Struktur* dach, int32_t* err);

void KehlbalkenAutomatischVerlegen(DACH_Struktur* dach, int32_t* err);
void KehlbalkenlageVerlegen(double hoehe, DACH_Struktur* dach, int32_t* err);

void FirstpfettenAutomatischVerlegen(DACH_Struktur* dach, int32_t* err);
void FusspfettenAutomatischVerlegen(DACH_Struktur* dach, int32_t* err);
void FusspfettenEntlangKontur(const tPolyListe* kontur, DACH_Struktur* dach, int32_t* err);
void FusspfetteAnSeiteVerlegen(int32_t seite, const tPolyListe* kontur, DACH_Struktur* dach,
                               int32_t* err);
void MittelpfettenAutomatischVerlegen(DACH_Struktur* dach, int32_t* err);
void MittelpfetteAufFlaecheVerlegen(int32_t flaeche, double hoehe, const tPolyListe* kontur,
                                    DACH_Struktur* dach, int32_t* err);
void MittelpfettenEckenVerbinden(double hoehe, DACH_Struktur* dach, int32_t* err);
void PfettenkoepfeAnDenGiebeseitenAbschneiden(DACH_Struktur* dach, int32_t* err);

// ---- Trimming at openings.
struct DachOeffnungsUmriss {
  int32_t lAnzahl;
  float* pPunkte;  // x, y, z and a fourth unread value per point, metres
};
// One opening: the outline on the covering and a second outline, chosen by
// the side selector (negative: pUmrissNegativ, else pUmriss2).
struct DACH_Oeffnung {
  int32_t lFlaeche;  // -1: skip
  int32_t lSeite;
  int32_t lFertig;   // 1 once the entry is complete (not read here)
  DachOeffnungsUmriss* pUmriss1;
  DachOeffnungsUmriss* pUmrissNegativ;
  DachOeffnungsUmriss* pUmrissMitte;  // not read here
  DachOeffnungsUmriss* pUmriss2;
  int32_t lReserviert;
};
void SparrenAuswechslungen(int32_t anzahl, const DACH_Oeffnung* oeffnungen, DACH_Struktur* dach,
                           int32_t* err);

// ---- Member solids: (member, coordinate count, coordinates, element
// count, elements, error flag).
void WechselKoerper(DACH_Balken b, int32_t* nk, tPolyKoor** k, int32_t* ne, tPolyElement** e,
                    int32_t* err);
void GratsparrenKoerper(DACH_Balken b, int32_t* nk, tPolyKoor** k, int32_t* ne,
                        tPolyElement** e, int32_t* err);
void KehlbohleKoerper(DACH_Balken b, int32_t* nk, tPolyKoor** k, int32_t* ne, tPolyElement** e,
                      int32_t* err);
void KehlbalkenKoerper(DACH_Balken b, int32_t* nk, tPolyKoor** k, int32_t* ne,
                       tPolyElement** e, int32_t* err);
void SparrenKoerper(DACH_Balken b, int32_t* nk, tPolyKoor** k, int32_t* ne, tPolyElement** e,
                    int32_t* err);
void PfettenKoerper(DACH_Balken b, int32_t* nk, tPolyKoor** k, int32_t* ne, tPolyElement** e,
                    int32_t* err);
// The builder for the member's kind; 0 for a kind without a solid.
int32_t BalkenKoerperErzeugen(DACH_Balken b, int32_t* nk, tPolyKoor** k, int32_t* ne,
                              tPolyElement** e, int32_t* err);
// Timber-list kind 1..11 of a member kind, 0 for others.
int32_t lHolzlistenArt(int32_t art);

}  // extern "C"
