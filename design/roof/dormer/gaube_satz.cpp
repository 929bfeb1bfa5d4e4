// The dormer record's defaults, the kinds' names and result texts, and the
// work record with its face entries.
#include <cmath>
#include <cstring>
#include <numbers>

#include "gaube.h"
#include "dach_modell.h"
#include "gaube_arten.h"
#include "libs/designcore/include/designcore.h"

namespace {

// Fills a dormer record with starting values for its kind and manages the memory of the work
// record that holds the constructed faces. GaubeStandardwerte sets the values common to the kinds,
// then calls the kind's own function from the table behind pGaubenArt, which ends up in
// GaubeArtStandard with a row of measures. The eave height comes last, because it is derived from
// the other measures. In the work record each face owns its two point arrays and the record owns
// the face array and the substitute roof; releasing it leaves an empty, reusable record.
constexpr const char* kQuelle = "GaubDefault";

using Masse = GaubenMasse;

// The row supplies what differs between kinds; the constants are the same for each of them.
// dKonstruktionsdicke has to be in place before dGaubeTraufhoehe is called.
void masseSetzen(GAUBE* g, const Masse& m) {
  g->dAbstand = 0;
  g->dNeigung = m.neigung;
  g->dHoehe = m.hoehe;
  g->dTraufhoehe = m.traufhoehe;
  g->dUeberstand = m.ueberstand;
  g->dOeffnungshoehe = 0;
  g->dWanddicke = m.wanddicke;
  g->dSeitenwanddicke = 20;
  g->dBreite = m.breite;
  g->dBreiteOben = m.breiteOben;
  g->dUeberstandLinks = m.ueberstandL;
  g->dUeberstandRechts = m.ueberstandR;
  g->dNeigungLinks = m.neigungL;
  g->dNeigungRechts = m.neigungR;
  g->dTraufhoeheLinks = m.traufhoeheL;
  g->dTraufhoeheRechts = m.traufhoeheR;
  g->lAnzahlFenster = m.fenster;
  g->dFensterBreite = 110;
  g->dFensterHoehe = 90;
  g->dBruestungshoehe = 120;
  g->dFensterZugabe = 2;
  g->bEindeckungTransparent = 0;
  g->dEindeckungsdicke = 8;
  g->dKonstruktionsdicke = 24;
  g->dDachneigung = 45;
}

}  // namespace

// The type must be 1 to 8: cGaubenName gives null for others, and strncpy cannot take that.
extern "C" void GaubeArtStandard(GAUBE* g, int32_t typ, const GaubenMasse* mp) {
  const GaubenMasse& m = *mp;
  g->lTyp = typ;
  std::memset(g->cName, 0, sizeof g->cName);
  // One byte less than the field is copied, so the zero written by memset at the end remains even
  // for a name that fills it.
  std::strncpy(g->cName, cGaubenName(typ), sizeof g->cName - 1);
  g->lReserviert480 = 5;
  g->lReserviertIndex = -1;
  g->lVaterFlaeche = -1;
  masseSetzen(g, m);
  GaubenLiesStandard(g);
  // Follows GaubenLiesStandard so that the height is derived from the measures finally in the
  // record.
  if (m.traufhoeheBerechnen) g->dTraufhoehe = dGaubeTraufhoehe(g);
}

namespace {
void artStandard(GAUBE* g, int32_t typ, const Masse& m) { GaubeArtStandard(g, typ, &m); }
}  // namespace

extern "C" {

void SchleppgaubeStandardwerte(GAUBE* g) {
  artStandard(g, GAUBE_SCHLEPP,
              {25, 225, 0, 20, 20, 320, 0, 20, 20, 0, 0, 225, 225, 2, true});
}

void StehendgaubeStandardwerte(GAUBE* g) {
  artStandard(g, GAUBE_STEHEND,
              {25, 225, 0, 20, 20, 320, 0, 20, 20, 30, 30, 225, 225, 2, true});
}

void TrapezgaubeStandardwerte(GAUBE* g) {
  artStandard(g, GAUBE_TRAPEZ,
              {25, 225, 0, 20, 20, 320, 200, 0, 0, 60, 60, 0, 0, 2, true});
  g->bFluegelAufgesetzt = 1;
}

void WalmgaubeStandardwerte(GAUBE* g) {
  // This kind gives its eave height of 225 directly and has height 0, so the row turns the
  // calculation off.
  artStandard(g, GAUBE_WALM,
              {45, 0, 225, 20, 20, 320, 0, 20, 20, 30, 30, 225, 225, 2, false});
}

void DreieckgaubeStandardwerte(GAUBE* g) {
  artStandard(g, GAUBE_DREIECK, {90, 225, 0, 20, 20, 320, 0, 0, 0, 50, 50, 225, 225, 1, true});
}

void FledermausgaubeStandardwerte(GAUBE* g) {
  // masseSetzen does not write these two fields, so setting them before the common defaults does
  // not lose them.
  g->dFluegelbreite = 200;
  g->bFluegelAufgesetzt = 1;
  artStandard(g, GAUBE_FLEDERMAUS, {25, 225, 0, 20, 20, 320, 320, 0, 0, 60, 60, 0, 0, 2, true});
}

void RundgaubeStandardwerte(GAUBE* g) {
  g->dStich = 100;
  g->bAussenblende = 0;
  artStandard(g, GAUBE_RUND, {25, 225, 0, 20, 20, 320, 0, 20, 20, 30, 30, 225, 225, 2, true});
}

void DachterrasseStandardwerte(GAUBE* g) {
  artStandard(g, GAUBE_TERRASSE,
              {90, 225, 0, 0, 20, 320, 0, 20, 20, 0, 0, 225, 225, 1, false});
  g->dUeberstandUnten = 0;
  g->dTiefe = 200;
  g->dVerjuengungLinks = 0;
  g->dVerjuengungRechts = 0;
  // The row turns the calculation off, and it is done here instead. At a slope of 90 the height is
  // 24 + 225 = 249.
  g->dTraufhoehe = dGaubeTraufhoehe(g);
}

const char* cGaubenName(int32_t typ) {
  // The order must match the type numbers: type 1 reads entry 0, type 8 entry 7.
  static const char* const namen[] = {"Schleppgaube", "Stehendgaube", "Dreieckgaube",
                                      "Trapezgaube",  "Walmgaube",    "Rundgaube",
                                      "Fledermausgaube", "Dachterrasse"};
  return typ >= 1 && typ <= 8 ? namen[typ - 1] : nullptr;
}

// Codes without a text, such as 0, 1, 10 and 11, give null, so the caller has to check before
// showing it. The window count matters for code 4 only, where it picks singular or plural.
const char* cGaubenFehlerText(int32_t code, int32_t fenster) {
  switch (code) {
    case 2: return "Nepřípustné zadání, sklon vikýře je stejný jako sklon střechy!";
    case 3: return "Nepřípustná výška!";
    case 4:
      return fenster <= 1 ? "Okno se svou šířkou do vikýře nevejde!"
                          : "Okna se svou šířkou do vikýře nevejdou!";
    case 5: return "Nepřípustné zadání, výška parapetu je pod výškou otvoru!";
    case 6: return "Nepřípustné zadání, okno je příliš vysoké!";
    case 7: return "Nepřípustný sklon křídel!";
    case 8: return "Nepřípustné zadání, zadejte prosím hodnotu od 1 do 89!";
    case 9: return "Nepřípustné zadání, zadejte prosím hodnotu od 1 do 179!";
    case 12: return "Nepřípustný sklon vikýře!";
    case 13: return "Nepřípustná výška okapu!";
    case 14: return "Nepřípustné zadání, vzepětí je příliš velké!";
    case 15: return "Nepřípustné zadání, zadejte prosím hodnotu > 0!";
    case 16: return "Nepřípustné zadání, šířka křídla je příliš malá!";
    case 17: return "Nepřípustné zadání otvoru terasy!";
    default: return nullptr;
  }
}

// lTyp must be set beforehand, since it selects the kind. With an unknown kind err is 1, but the
// common values have already been overwritten.
void GaubeStandardwerte(GAUBE* g, int32_t* err) {
  *err = 0;
  g->bFluegelAufgesetzt = g->bDetailsVomDach = g->bOeffnungBisDecke = g->bMitFenster = 1;
  g->dFensterRand = g->dFensterAbstand = g->dBasishoehe = g->dDeckenhoehe = 0;
  g->dAussenwanddicke = g->dFrontwandUnterkante = 0;
  g->bAufgesetzt = g->lAussenwandInfo = g->bVorschau = g->bNurUmriss = g->lSpiegeln = 0;
  g->dDachRichtung = 500.0;
  g->lGaubenIndex = -1;
  const GaubenArt* art = pGaubenArt(g->lTyp);
  if (!art || !art->standard) {
    // The literal is split before the e because a hex escape takes in each hex digit that follows;
    // unsplit, the e would become part of the escape.
    kq_message("Neplatn\xFD typ vik\xFD\xF8" "e!", 0, 0, kQuelle, __LINE__);
    *err = 1;
    return;
  }
  art->standard(g);
  g->dTiefenZugabe = 0;
}

#ifndef ROOFGEN_OLDER
// Leaves the record unchanged, so the measures from the row stand as they are.
int32_t GaubenLiesStandard(GAUBE*) { return 1; }
#endif

int32_t bGaubeWirdVerschnitten(const GAUBE* g) {
  const int32_t t = g->lTyp;
  return t != GAUBE_TRAPEZ && t != GAUBE_FLEDERMAUS;
}

// Starts from the height, adds the vertical thickness of the construction and takes off what the
// roof drops over the overhang. With slope 25, height 225, thickness 24 and overhang 20 this is
// 26.5 + 225 - 9.3, about 242.2.
double dGaubeTraufhoehe(const GAUBE* g) {
  if (g->lTyp == GAUBE_WALM) return g->dTraufhoehe;
  const double a = g->dNeigung * std::numbers::pi / 180.0;
  // Near 90 degrees the cosine goes to 0 and the division below would blow up, so thickness and
  // height are simply added.
  if (std::fabs(std::cos(a)) < 1e-5) return g->dKonstruktionsdicke + g->dHoehe;
  return g->dKonstruktionsdicke / std::cos(a) + g->dHoehe - std::tan(a) * g->dUeberstand;
}

// For a new record only: a filled one would lose its faces without freeing them. pFlaechen is not
// set here, and with count 0 the release does not look at it.
void GaubenFlaechenInit(tGaubenFlaechen* w) {
  w->lAnzahl = 0;
  w->pErsatzdach = nullptr;
}

// Also for raw entries only, as it drops the array pointers without freeing them.
void GaubenFlaecheInit(tGaubenFlaeche* f) {
  f->lArt = 0;
  f->lAnzahlPunkte = 0;
  f->pAussen = f->pInnen = nullptr;
  f->lDachFlaeche = -1;
  f->lMarke = 1;
  f->dWinkel = 0;
}

// The entry must be initialised, because its old arrays are freed first and their points are lost.
// A count outside 0 to 10000 leaves the entry as it was; a failed allocation leaves it empty.
int32_t bGaubenFlaechePunkteAnlegen(int32_t n, tGaubenFlaeche* f) {
  if (n < 0 || n > 10000) {
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return 0;
  }
  heap_free(f->pAussen);
  heap_free(f->pInnen);
  // One place more than n is allocated, so even n = 0 requests a non-empty array and null can only
  // mean failure.
  f->pAussen = static_cast<double(*)[3]>(heap_calloc(size_t(n) + 1, sizeof(double[3])));
  f->pInnen = static_cast<double(*)[3]>(heap_calloc(size_t(n) + 1, sizeof(double[3])));
  if (!f->pAussen || !f->pInnen) {
    heap_free(f->pAussen);
    heap_free(f->pInnen);
    f->pAussen = f->pInnen = nullptr;
    f->lAnzahlPunkte = 0;
    kq_message("Chyba!", 0, 0, kQuelle, __LINE__);
    return 0;
  }
  f->lAnzahlPunkte = n;
  return 1;
}

// The arrays are freed whenever they are set: an entry whose count is 0 may
// still hold them (an allocation that was not used), and keeping them would
// leak.
void GaubenFlaecheFreigeben(tGaubenFlaeche* f) {
  heap_free(f->pAussen);
  heap_free(f->pInnen);
  f->pAussen = f->pInnen = nullptr;
  f->lArt = 0;
  f->lAnzahlPunkte = 0;
  f->lDachFlaeche = -1;
  f->dWinkel = 0;
}

// The order matters: the entries' arrays go before the face array that holds their pointers, and
// the substitute roof's tables before the roof itself. The record w stays the caller's, and a
// second call finds nothing left to free.
void GaubenFlaechenFreigeben(tGaubenFlaechen* w) {
  if (w->lAnzahl > 0 && w->pFlaechen) {
    for (int32_t i = 0; i < w->lAnzahl; ++i) GaubenFlaecheFreigeben(&w->pFlaechen[i]);
    heap_free(w->pFlaechen);
  }
  w->lAnzahl = 0;
  w->pFlaechen = nullptr;
  if (w->pErsatzdach) {
    DachTabellenFreigeben(w->pErsatzdach);
    heap_free(w->pErsatzdach);
    w->pErsatzdach = nullptr;
  }
}

void GaubenFlaechenLeeren(tGaubenFlaechen* w) { GaubenFlaechenFreigeben(w); }

}  // extern "C"
