// The stair property interface of control hosts: plain C entries that read
// and write a stair through flat records in metres and radians, and the
// newel-post catalogue as the host sees it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "libs/designcore/include/designcore.h"
#include "polyspiral.h"
#include "stairs_intern.h"
#include "treppeninfo.h"
#include "treppensteuerung.h"

namespace fitout {
namespace {

// Double precision serves the side lengths worked out in centimetres; the float twin below serves
// angles that are already stored as floats in the record.
constexpr double kGradGenau = std::numbers::pi / 180;
constexpr float kGradF = float(std::numbers::pi / 180);

// A table of host callbacks that starts out empty. Any of its pointers may be null, so code here
// tests a callback before calling it.
PfostenKatalog g_katalog;

// A missing callback or a negative count gives 0, so the result can serve directly as a loop
// bound.
int32_t KatalogAnzahl() { return g_katalog.anzahl ? std::max<int32_t>(g_katalog.anzahl(), 0) : 0; }
// Gives an empty string for a missing callback, an index out of range or a null text, so callers
// can measure and copy the result without a test of their own.
const char* KatalogText(const char* (*f)(int32_t), int32_t i) {
  if (!f || i < 0 || i >= KatalogAnzahl()) return "";
  const char* s = f(i);
  return s ? s : "";
}

// The first 11 characters of a name in capitals.
void Gross12(const char* in, char* out) {
  // Clearing all 12 bytes first guarantees the terminator, since at most 11 are copied. The
  // caller's buffer must hold 12 bytes.
  std::memset(out, 0, 12);
  if (in) std::memcpy(out, in, strnlen(in, 11));
  str_cap(out);
}

float M(double cm) { return static_cast<float>(cm * 0.01); }

// Length of one side of the stair in centimetres, by stair kind; the slots are byte offsets into
// the record.
double Seite(const TREPPE* t, int32_t art, bool rechts) {
  const double W = t->dGesamtbreite;
  auto T = [t](int32_t o) { return TreppeSlot(t, o); };
  switch (art) {
    case 1: {
      // Slanted ends lengthen one side by what they take from the other. With W = 100, slot 200 =
      // 300, slot 352 = 45 degrees and slot 360 = 0, a is 50 and b is 0: right 250, left 350.
      const double a = std::tan(T(352) * kGradGenau) * W / 2;
      const double b = std::tan(T(360) * kGradGenau) * W / 2;
      return rechts ? T(200) - a + b : T(200) + a - b;
    }
    case 2: {
      // Here the plain sum is the left side and the right one is 2 * W longer; in the next kind
      // the sum lies midway, so the sides differ by 4 * W.
      const double s = T(304) + T(296) + T(208) + T(200);
      return rechts ? 2 * W + s : s;
    }
    case 3: {
      const double s = T(304) + T(296) + T(208) + T(200) + T(320);
      return rechts ? 2 * W + s : s - 2 * W;
    }
    case 4:
      return rechts ? T(216) + T(208) : T(216) + T(208) - 2 * W;
    case 5:
      return rechts ? T(224) + T(216) + T(208) : T(224) + T(216) + T(208) - 2 * W;
    case 6:
      // Arc length as radius times angle, the left side running on a radius smaller by W. Radius
      // 200, W = 100 and 90 degrees give about 314.2 on the right and 157.1 on the left.
      return (rechts ? T(376) : T(376) - W) * T(208) * kGradGenau;
    case 7:
      return (rechts ? T(280) : T(280) - W) * T(288) * kGradGenau;
    default:
      return 0;
  }
}

// Going length in centimetres. For kinds 1 to 3 it equals the mean of the two lengths from Seite;
// kinds 4 to 7 take a stored value instead.
double Lauf(const TREPPE* t, int32_t art) {
  switch (art) {
    case 1:
      return TreppeSlot(t, 200);
    case 2:
      return t->dGesamtbreite + TreppeSlot(t, 304) + TreppeSlot(t, 296) + TreppeSlot(t, 208) +
             TreppeSlot(t, 200);
    case 3:
      return TreppeSlot(t, 304) + TreppeSlot(t, 296) + TreppeSlot(t, 208) + TreppeSlot(t, 200) +
             TreppeSlot(t, 320);
    case 4:
    case 5:
    case 6:
    case 7:
      return TreppeSlot(t, 192);
    case 8:
      return TreppeSlot(t, 224);
    default:
      return 0;
  }
}

// Stored styles 9, 10 and 11 become 2, 3 and 4 for the host, and any other value becomes 1.
// StilWert reverses this, with 8 as its fallback.
int32_t Stil(int32_t v) { return v == 9 ? 2 : v == 10 ? 3 : v == 11 ? 4 : 1; }
int32_t StilWert(int32_t s) { return s == 2 ? 9 : s == 3 ? 10 : s == 4 ? 11 : 8; }

}  // namespace

// Only the table of pointers is copied, so the functions behind it must stay callable while the
// catalogue is set. Null empties the catalogue.
void PfostenKatalogSetzen(const PfostenKatalog* k) { g_katalog = k ? *k : PfostenKatalog{}; }

}  // namespace fitout

using namespace fitout;

extern "C" {

FO_EXPORT int32_t TreppeOcxHoleDatenAllg(TREPPE* t, TREPPE_OCX_ALLG* a) {
  if (!t || !a) return 0;
  try {
    TREPPEN_INFO info{};
    if (!Treppen32EvalInfo(t, &info, 1)) return 0;
    const int32_t art = t->lTreppenart;
    // Filled locally and copied out at the end, so a failure leaves the caller's record untouched.
    TREPPE_OCX_ALLG r{};
    r.lTypcode = info.Dialogtyp;
    r.fGesamtbreite = M(t->dGesamtbreite);
    r.fRampenwert = art == 8 ? M(info.Plattendicke) : 0.0f;
    r.fHoehe = M(info.Hoehe);
    r.fAuftritt = M(info.Auftritt);
    r.fSteigung = M(info.Steigung);
    // Only railing kind 2 counts here; for other kinds the length and height stay 0.
    const bool links = t->GelaenderLinks.lArt == 2, rechts = t->GelaenderRechts.lArt == 2;
    if (art == 9) {
      TreppePoly p;
      PolygonTreppeBerechnen(t, &p);
      r.fLauflaenge = M(p.laufLaenge);
      if (links && p.Kante1() && p.linksAn) r.fGelaenderLinks = M(p.Kante1()->length);
      if (rechts && p.Kante2() && p.rechtsAn) r.fGelaenderRechts = M(p.Kante2()->length);
    } else {
      r.fLauflaenge = M(Lauf(t, art));
      if (art != 8 && art != 10) {
        if (links) r.fGelaenderLinks = M(Seite(t, art, false));
        if (rechts) r.fGelaenderRechts = M(Seite(t, art, true));
      }
    }
    if (links) r.fHoeheLinks = M(t->GelaenderLinks.dHoehe);
    if (rechts) r.fHoeheRechts = M(t->GelaenderRechts.dHoehe);
    *a = r;
    return 1;
  } catch (...) {
    // Exceptions end here, because the callers reach this entry through a C interface.
    return 0;
  }
}

FO_EXPORT int32_t TreppeOcxGetAnzahlPfostenObjekte(int32_t* count) {
  const int32_t n = KatalogAnzahl();
  // The count is written even when it is 0, while the return value tells whether there is anything
  // to list.
  if (count) *count = n;
  return n > 0 ? 1 : 0;
}

FO_EXPORT const char* TreppeOcxGetPfostenBezeichnung(int32_t i) {
  return KatalogText(g_katalog.bezeichnung, i);
}

FO_EXPORT const char* TreppeOcxGetPfostenObjektNamen(int32_t i) {
  return KatalogText(g_katalog.objektName, i);
}

FO_EXPORT int32_t TreppeOcxCreateHandlePolygonaleWendeltreppe(int32_t beton, double value,
                                                              TREPPE** handle) {
  // The handle must be null or a valid stair on entry, as its kind is read and it may be freed.
  if (!handle) return 0;
  const int32_t typ = beton == 1 ? 15 : 14, bauart = beton == 1 ? 4 : 2;
  if (*handle && (*handle)->lTreppenart == 9) {
    // An existing polygonal stair only changes its construction.
    (*handle)->lBauart = bauart;
    return 1;
  }
  if (*handle) {
    // A stair of another kind is replaced, not converted. Its handle is cleared after freeing so
    // that no stale pointer remains if the creation fails.
    Treppen32FreeHandle(*handle);
    *handle = nullptr;
  }
  return Treppen32CreateHandle(typ, handle, 100.0f, 100.0f, static_cast<float>(value));
}

FO_EXPORT int32_t TreppeOcxGetPropertysPolygonaleWendeltreppe(TREPPE* t, POLYWENDEL_DETAILS* d,
                                                              POLYWENDEL_GEOMETRIE* g) {
  if (!t || !d || !g || t->lTreppenart != 9) return 0;
  // The left railing stands for both sides; the right one contributes only its on/off state. The
  // setter mirrors this by copying left to right.
  const TREPPE_GELAENDER& L = t->GelaenderLinks;
  const bool holz = t->lBauart != 4;
  d->lLinksAn = L.lArt != 0;
  d->lRechtsAn = t->GelaenderRechts.lArt != 0;
  d->lStil = Stil(L.lStil);
  d->lHandlaufForm = L.lHandlaufForm == 2 ? 2 : 1;
  d->fHandlaufDurchmesser = L.fHandlaufDurchmesser * 0.01f;
  d->fSeitenmass1 = M(L.dSeitenmass1);
  d->fHandlaufHoehe = M(L.dHandlaufHoehe);
  d->fHoehe = M(L.dHoehe);
  d->lKnick = t->lPolyWert4;
  d->fKnickLinks = t->fPolyWert1 * 0.01f;
  d->fKnickRechts = t->fPolyWert6 * 0.01f;
  // These three values change source with the construction: stair fields for wood, railing fields
  // for concrete. For concrete, fWert44 repeats fSeitenmass1.
  d->fWert44 = holz ? t->fPolyWert2 * 0.01f : M(L.dSeitenmass1);
  d->fWert48 = holz ? t->fPolyWert3 * 0.01f : M(L.dUntergurtDicke);
  d->fWert52 = holz ? t->fPolyWert5 * 0.01f : M(L.dUntergurtHoehe);
  d->lStabForm = L.lStabForm == 2 ? 2 : 1;
  d->fStabDurchmesser = M(L.dStabDurchmesser);
  d->fStabBreite = M(L.dStabBreite);
  d->fStabTiefe = M(L.dStabTiefe);
  d->fStabAbstand = M(L.dStabAbstand);
  // Stored kinds 2 and 5 are 2 and 3 for the host; everything else reads as 1.
  d->lPfostenArt = L.lPfostenArt == 2 ? 2 : L.lPfostenArt == 5 ? 3 : 1;
  d->fPfostenDurchmesser = L.fPfostenDurchmesser * 0.01f;
  d->fPfostenTiefe = M(L.dPfostenTiefe);
  d->fPfostenBreite = M(L.dSeitenmass2);
  std::memset(d->cPfostenName, 0, sizeof d->cPfostenName);
  std::memcpy(d->cPfostenName, L.cPfostenName, 11);
  d->fPfostenHoehe = M(L.dPfostenHoehe);

  std::memset(g, 0, sizeof *g);
  g->lBeton = holz ? 0 : 1;
  // The limit of 30 follows from the record layout: 30 floats from 196 end at 316, where the y
  // values start, and those end at 436, where the start angle lies.
  const int32_t n = std::min(std::max(TreppeSlotInt(t, 192), 0), 30);
  g->lPunkte = n;
  for (int32_t i = 0; i < n; ++i) {
    g->fX[i] = TreppeSlotFloat(t, 196 + 4 * i) * 0.01f;
    g->fY[i] = TreppeSlotFloat(t, 316 + 4 * i) * 0.01f;
  }
  g->lLage = TreppeSlotInt(t, 460);
  g->fGesamtbreite = M(t->dGesamtbreite);
  g->fLauflaenge = TreppeSlotFloat(t, 468) * 0.01f;
  g->lSteigungen = TreppeSlotInt(t, 444);
  g->fAuftritt = TreppeSlotFloat(t, 448) * 0.01f;
  g->fNiveau = M(t->dNiveauAntritt);
  g->fHoehe = TreppeSlotFloat(t, 464) * 0.01f;
  g->fWinkelAnfang = TreppeSlotFloat(t, 436) * kGradF;
  g->fWinkelEnde = TreppeSlotFloat(t, 440) * kGradF;
  return 1;
}

FO_EXPORT int32_t TreppeOcxSetPropertysPolygonaleWendeltreppe(const POLYWENDEL_DETAILS* d,
                                                              POLYWENDEL_GEOMETRIE* g, TREPPE* t) {
  if (!t || !d || !g || t->lTreppenart != 9) return 0;
  try {
    t->lBauart = g->lBeton == 1 ? 4 : 2;
    const bool holz = t->lBauart == 2;
    TREPPE_GELAENDER& L = t->GelaenderLinks;
    L.lStil = StilWert(d->lStil);
    L.lHandlaufForm = d->lHandlaufForm == 2 ? 2 : 1;
    L.fHandlaufDurchmesser = d->fHandlaufDurchmesser * 100.0f;
    L.dSeitenmass1 = pround(d->fSeitenmass1 * 100.0, -4);
    L.dHandlaufHoehe = pround(d->fHandlaufHoehe * 100.0, -4);
    L.dHoehe = pround(d->fHoehe * 100.0, -4);
    t->lPolyWert4 = d->lKnick;
    t->fPolyWert1 = d->fKnickLinks * 100.0f;
    t->fPolyWert6 = d->fKnickRechts * 100.0f;
    if (holz) {
      t->fPolyWert2 = d->fWert44 * 100.0f;
      t->fPolyWert3 = d->fWert48 * 100.0f;
      t->fPolyWert5 = d->fWert52 * 100.0f;
    } else {
      // Replaces the value set from fSeitenmass1 above, so for concrete fWert44 decides.
      L.dSeitenmass1 = d->fWert44 * 100.0;
      L.dUntergurtDicke = d->fWert48 * 100.0;
      L.dUntergurtHoehe = d->fWert52 * 100.0;
    }
    L.lStabForm = d->lStabForm == 2 ? 2 : 1;
    L.dStabDurchmesser = d->fStabDurchmesser * 100.0;
    L.dStabBreite = d->fStabBreite * 100.0;
    L.dStabTiefe = d->fStabTiefe * 100.0;
    L.dStabAbstand = d->fStabAbstand * 100.0;
    L.lPfostenArt = d->lPfostenArt == 2 ? 2 : d->lPfostenArt == 3 ? 5 : 1;
    L.fPfostenDurchmesser = d->fPfostenDurchmesser * 100.0f;
    L.dPfostenTiefe = d->fPfostenTiefe * 100.0;
    L.dSeitenmass2 = d->fPfostenBreite * 100.0;
    L.dPfostenHoehe = d->fPfostenHoehe * 100.0;

    // A newel-post object: the catalogue's object of that name (the first
    // one when none matches); without a catalogue, no posts.
    const int32_t count = KatalogAnzahl();
    // Post kinds other than 5 need no catalogue object, so they skip both the search and the
    // fallback to kind 6.
    bool gefunden = L.lPfostenArt != 5;
    if (!gefunden && count > 0) {
      char wanted[12], name[12];
      char eigen[12] = {};
      // The host's name may fill its field without a terminator; the zeroed 12-byte copy supplies
      // one.
      std::memcpy(eigen, d->cPfostenName, 11);
      Gross12(eigen, wanted);
      // Index 0 stays in force when no name matches. Both names are cut to 11 characters and
      // capitalised before the comparison.
      int32_t index = 0;
      for (int32_t i = 0; i < count; ++i) {
        Gross12(KatalogText(g_katalog.objektName, i), name);
        if (std::strcmp(wanted, name) == 0) {
          index = i;
          break;
        }
      }
      double a = 0, b = 0;
      if (g_katalog.abmessungen && g_katalog.abmessungen(index, &a, &b)) {
        // The object's own sizes replace those sent by the host and are stored without the factor
        // 100. The name is then taken from the catalogue too, so name and sizes belong together.
        L.dPfostenTiefe = a;
        L.dSeitenmass2 = b;
        std::memset(L.cPfostenName, 0, sizeof L.cPfostenName);
        const char* name = KatalogText(g_katalog.objektName, index);
        std::memcpy(L.cPfostenName, name, strnlen(name, 11));
        gefunden = true;
      }
    }
    // Reached for an empty catalogue, and also when the sizes are unavailable.
    if (!gefunden) L.lPfostenArt = 6;

    // The copy must follow all railing changes above and precede the two on/off values, which are
    // the only difference between the sides.
    t->GelaenderRechts = L;
    L.lArt = d->lLinksAn == 1 ? 2 : 0;
    t->GelaenderRechts.lArt = d->lRechtsAn == 1 ? 2 : 0;

    // A position outside 0 to 2 becomes 1, so 3 is stored as 1.
    TreppeSlotIntSetzen(t, 460, g->lLage < 0 || g->lLage > 2 ? 1 : g->lLage);
    // The width mode is 1 while the new width is matched, then goes back to 0; the width has to be
    // set before that call.
    t->lBreitenmodus = 1;
    t->dGesamtbreite = g->fGesamtbreite * 100.0;
    TreppenBreitenAbgleichen(t);
    t->lBreitenmodus = 0;
    TreppeSlotIntSetzen(t, 444, g->lSteigungen);
    t->dNiveauAntritt = g->fNiveau * 100.0;
    TreppeSlotFloatSetzen(t, 464, g->fHoehe * 100.0f);
    TreppeSlotFloatSetzen(t, 436, static_cast<float>(g->fWinkelAnfang * (180.0 / std::numbers::pi)));
    TreppeSlotFloatSetzen(t, 440, static_cast<float>(g->fWinkelEnde * (180.0 / std::numbers::pi)));
    const int32_t n = std::min(std::max(g->lPunkte, 0), 30);
    TreppeSlotIntSetzen(t, 192, n);
    for (int32_t i = 0; i < n; ++i) {
      TreppeSlotFloatSetzen(t, 196 + 4 * i, g->fX[i] * 100.0f);
      TreppeSlotFloatSetzen(t, 316 + 4 * i, g->fY[i] * 100.0f);
    }
    TreppePoly p;
    // The outline is checked after the fields are written, so a return of 0 from here on leaves
    // the new values in the stair.
    if (PolygonTreppeBerechnen(t, &p) != 0) return 0;
    if (g->lNeuZaehlen == 1) {
      // The step count is cleared before the stair is calculated, and the outline is then built
      // again from the result.
      TreppeSlotIntSetzen(t, 444, 0);
      int32_t error = 0;
      TreppeBerechnen(t, &error);
      // The request is cleared in the host's record before the error test, so it counts as handled
      // even when the calculation reports an error.
      g->lNeuZaehlen = 0;
      if (error) return 0;
      TreppePoly q;
      if (PolygonTreppeBerechnen(t, &q) != 0) return 0;
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
