// A computed roof's 3D output: its polygon elements as slabs, staged to the
// host's callback or at once to designvis, and the driver around them.
#include "roof_output.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "gaube.h"
#include "libs/designcore/include/designcore.h"
#include "roof_dormers.h"
#include "roofgenx.h"
#include "elemente.h"
#ifdef ROOFGEN_OLDER
#include "dach_slaps.h"
#endif

namespace {

// Turns a roof's polygon elements into slabs along two paths that share elementeBauen, which
// recomputes the roof and fills the element and coordinate pools. The one-shot path works on local
// pools and makes a single designvis object. The staged path keeps gPools from Start to Ende; each
// stage call walks them and hands the slabs of its kinds to gCallback, so the callback has to be
// set before the stages run. kArten decides stage, material and edge values per kind. The globals
// have no lock, so calls must not overlap between threads.
constexpr const char* kQuelle = "DachSlaps";
constexpr const char* kTreiber = "dachlmp";

// The stages of the staged output.
enum Stufe { kEinmal = 0, kEindeckung, kHolz, kGesims, kRinne, kLaibung };

// One kind's output row. su and sv scale the element's own coordinates to texture coordinates,
// modus becomes the edge mode of the corners, and umgekehrt makes SlapAusElement store the corners
// in reverse order.
struct Zeile {
  int32_t typ, stufe, material, flags, modus;
  float su, sv;
  int32_t umgekehrt;
};

// Kinds of stage kEinmal appear in the one-shot output alone, because no stage function asks for
// that stage. Kind 91 has zero scales here since werte() takes them from the element.
constexpr Zeile kArten[] = {
    {21, kEindeckung, 0, 0x11, 3, 0.025f, -0.015f, 0}, {22, kEinmal, 1, 0x33, 3, 0.01f, 0.01f, 0},
    {23, kRinne, 3, 0x00, 2, 0.01f, 0.01f, 0},         {24, kGesims, 2, 0x03, 3, 0.01f, 0.01f, 1},
    {25, kEindeckung, 0, 0x33, 2, -0.03f, 0.02f, 0},   {26, kGesims, 2, 0x03, 3, 0.01f, 0.01f, 0},
    {27, kRinne, 3, 0x03, 3, 0.01f, 0.01f, 0},         {28, kEinmal, 6, 0x03, 3, 0.01f, 0.01f, 0},
    {31, kHolz, 6, 0x03, 3, 0.01f, 0.01f, 1},          {34, kEindeckung, 2, 0x22, 3, 0.01f, 0.01f, 0},
    {35, kHolz, 6, 0x03, 3, 0.01f, 0.01f, 0},          {36, kHolz, 6, 0x03, 3, 0.01f, 0.01f, 0},
    {37, kHolz, 6, 0x03, 3, 0.01f, 0.01f, 0},          {39, kHolz, 6, 0x03, 3, 0.01f, 0.01f, 0},
    {41, kEinmal, 6, 0x03, 3, 0.01f, 0.01f, 0},        {51, kEinmal, 3, 0x33, 3, 0.01f, 0.01f, 0},
    {52, kEinmal, 5, 0x03, 3, 0.01f, 0.01f, 0},        {53, kEinmal, 4, 0x33, 3, 0.01f, 0.01f, 0},
    {54, kEinmal, 0, 0x33, 3, 0.025f, -0.025f, 0},     {55, kEinmal, 3, 0x03, 2, 0.01f, 0.01f, 0},
    {56, kEindeckung, 0, 0x33, 3, 0.01f, 0.01f, 0},    {57, kEindeckung, 0, 0x33, 2, 0.025f, 0.015f, 0},
    {78, kLaibung, 1, 0x00, 3, 0.01f, 0.01f, 1},       {91, kEinmal, 0, 0x11, 3, 0, 0, 0},
};

Zeile zeile(int32_t typ) {
  for (const Zeile& z : kArten)
    if (z.typ == typ) return z;
  // A kind missing from the table still gets a slab in the one-shot output, with material 0 and
  // edge mode 3; the stages pass over it because its stage is kEinmal.
  return {typ, kEinmal, 0, 0x03, 3, 0.01f, 0.01f, 0};
}

// Kind 57's edge mode by the corner's edge switch: in the one-shot output
// only, the staged one always takes 2.
bool gEinmal = false;

// SlapAusElement calls this once for the whole element and once more per corner, so the result may
// depend on the corner. A kind 57 corner with lMerkmal1 = 1 gets edge mode 3 in the one-shot
// output and 2 in a stage. ecke is null for an element without corners.
void werte(const tPolyElement* e, const tPolyKoor* ecke, SlapWerte* v) {
  Zeile z = zeile(e->lTyp);
  if (e->lTyp == 57 && gEinmal && ecke && ecke->lMerkmal1 != 0) z.modus = 3;
  if (e->lTyp == 91) {
    z.su = e->fFaktor1;
    z.sv = e->fFaktor2;
  }
  *v = {z.flags, z.modus, z.material, z.su, z.sv, z.umgekehrt};
}

// The host's callback and its value; the roof material table, whose record
// 0 the staged output and the material query rewrite.
DachSlapCallback gCallback = nullptr;
void* gBenutzer = nullptr;
LmMaterial gMaterialien[SLAP_MATERIALIEN];

// A roof with OhneGaubenOeffnungen at 1 keeps the shipped covering record even when it asks for a
// transparent one.
bool transparent(const DACH_Struktur* d) {
  return d->Generelles.EindeckungTransparent == 1 && d->OhneGaubenOeffnungen != 1;
}

// Reloads the whole table before replacing record 0; otherwise the transparent record of one roof
// would stay in place for the next, opaque one.
void materialWaehlen(const DACH_Struktur* d) {
  SlapMaterialListe l{SLAP_MATERIALIEN, gMaterialien, nullptr};
  DaecherGetMaterials(0, &l);
  if (transparent(d)) gMaterialien[0] = SlapTransparenteEindeckung();
}

// One element of a stage as a slab to the callback.
void stufeAusgeben(Stufe stufe, int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl,
                   tPolyKoor** koor, int32_t anzahl, const DACH_Oeffnung* oeffnungen, DACH_Struktur* dach,
                   int32_t* err) {
  if (*elemAnzahl < 1 || *koorAnzahl < 1 || *err != 0) return;
  materialWaehlen(dach);
  gEinmal = false;
  // Numbers have to exist before the loop, because openings are matched to elements by lNummer.
  // Counting restarts at 0 on each call, so a repeated stage finds the same numbers.
  DachElementeNummerieren(*elemAnzahl, *elemente);
  for (int32_t i = 0; i < *elemAnzahl && *err == 0; ++i) {
    tPolyElement& e = (*elemente)[i];
    if (zeile(e.lTyp).stufe != stufe) continue;
    // Set before SlapAusElement, which hands the element to the texture coordinate calculation.
    if (e.lTyp == 25) e.lTexturLage = 6;
    if (stufe != kEindeckung) e.lNummer = -1;
    DachSlap slap{};
    const SlapWerte v = SlapAusElement(&e, koor, werte, &slap, err);
    // The openings come first: this call empties the slab's hole list before filling it, while
    // SlapLoecherHinzufuegen below appends. In the other order the dormer holes would be lost.
    if (*err == 0 && stufe == kEindeckung) SlapLoecherAusOeffnungen(anzahl, oeffnungen, &e, &slap, v.fSu, v.fSv, err);
    if (*err == 0 && stufe == kEindeckung) SlapLoecherHinzufuegen(&e, &slap, v.fSu, v.fSv, koor, err);
    if (*err == 0 && gCallback) gCallback(gBenutzer, &slap);
    // Runs after a failure too, since SlapAusElement attaches its corner array even when it stops
    // halfway. The callback must not keep pointers into the slab.
    SlapFreigeben(&slap);
  }
}

// The output's pools, process-wide from Start to Ende.
struct Pools {
  int32_t ne = 0, nk = 0;
  tPolyElement* e = nullptr;
  tPolyKoor* k = nullptr;
  bool gestartet = false;
  // There is no destructor, so a local Pools has to be released through this call on each way out.
  void freigeben() {
    PolyElementeFreigeben(&nk, &k, &ne, &e);
    gestartet = false;
  }
};
Pools gPools;

void meldung(const char* text, int32_t zeile) { kq_message(text, 0, 0, kTreiber, zeile); }

// The caller's dormers copied into the roof (their own roof pointer cleared
// meanwhile); false when memory runs out.
bool gaubenUebernehmen(DACH_Struktur* d, int32_t anzahl, GAUBE** gauben, bool* kopiert) {
  *kopiert = false;
  // A different dormer count forces a recomputation, and a roof without a list counts as 0. With
  // equal counts the roof's own NeuBerechnen decides whether the caller's dormers are taken over.
  if (anzahl != (d->Gauben ? d->Gauben->Anzahl : 0)) d->NeuBerechnen = 1;
  if (anzahl < 1 || !gauben) {
    GaubenArbeitsdatenFreigeben(d);
    GaubenListeFreigeben(d);
    return true;
  }
  // Without a recomputation the roof keeps the dormers it has, and kopiert stays false so that
  // nothing is written back later.
  if (d->NeuBerechnen != 1) return true;
  GaubenArbeitsdatenFreigeben(d);
  GaubenListeFreigeben(d);
  DachGaubenListe* l = d->Gauben;
  l->Gauben = static_cast<GAUBE**>(heap_calloc(size_t(anzahl), sizeof(GAUBE*)));
  if (!l->Gauben) return false;
  for (int32_t i = 0; i < anzahl; ++i) {
    l->Gauben[i] = static_cast<GAUBE*>(heap_malloc(sizeof(GAUBE)));
    if (!l->Gauben[i]) {
      GaubenListeFreigeben(d);
      return false;
    }
    // The count grows with each allocated entry, so a release after a later failed allocation
    // never counts an entry that does not exist.
    l->Anzahl = i + 1;
    // A flat copy: pointers inside a GAUBE are shared between the roof's dormer and the caller's
    // until gaubenZurueckgeben copies the record back.
    std::memcpy(l->Gauben[i], gauben[i], sizeof(GAUBE));
    l->Gauben[i]->pDach = d;
    gauben[i]->pDach = nullptr;
  }
  *kopiert = true;
  return true;
}

// Copies the computed dormers to the caller and restores their roof pointer. The shorter count
// limits the loop: 3 caller dormers against a list of 2 update the first 2.
void gaubenZurueckgeben(DACH_Struktur* d, int32_t anzahl, GAUBE** gauben) {
  const DachGaubenListe* l = d->Gauben;
  for (int32_t i = 0; l && l->Gauben && i < anzahl && i < l->Anzahl; ++i) {
    std::memcpy(gauben[i], l->Gauben[i], sizeof(GAUBE));
    gauben[i]->pDach = d;
  }
}

// Steps 1 to 8 of the output into the pools: recomputation, timber, the
// roof's elements, the dormers', the openings' reveals. `gestuft`: the
// timber only for a roof with openings, and no reveals once the output is
// timber only or transparent. False after "Fehler !".
bool elementeBauen(DACH_Struktur* d, Pools& p, int32_t anzahl, const DACH_Oeffnung* oeffnungen, int32_t nGauben,
                   GAUBE** gauben, bool* kopiert, int32_t callBack, int32_t modus, uint32_t* flags, bool gestuft) {
  TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  if (!bDachGueltig(d)) {
    meldung("Chyba!", __LINE__);
    return false;
  }
  // Bit 0 reports a transparent covering and bit 1 a horizontally limited roof, so both together
  // give 3. The word is written before the steps that follow, hence also when one of them fails.
  if (flags)
    *flags = (d->Generelles.EindeckungTransparent == 1 ? 1u : 0u) | (d->Generelles.DachHorizontalBegrenzen == 1 ? 2u : 0u);
  if (!gaubenUebernehmen(d, nGauben, gauben, kopiert)) {
    meldung("Chyba pam\xECti!", __LINE__);
    return false;
  }
  // Any other mode, such as -1, skips the recomputation and keeps the stored Ausgabeart. The step
  // follows the dormer take-over so that the roof is recomputed with its new dormer list.
  if (modus >= 0 && modus <= 2) {
    d->Generelles.Ausgabeart = modus;
    if (!BerechneDasDachNeu(d, callBack)) {
      meldung("Chyba!", __LINE__);
      return false;
    }
  }
  int32_t err = 0;
  // Read after the mode was stored, as it steers the steps below. With an opaque roof that keeps
  // its openings, 0 gives dormers and reveals without timber, 1 gives timber without either, and 2
  // gives timber and dormers without reveals.
  const int32_t art = d->Generelles.Ausgabeart;
  if (art != 0 && (!gestuft || d->OhneGaubenOeffnungen == 0)) {
    HolzkonstruktionVerlegen(d, &err);
    // The trimmers around the openings follow the laying of the timber, and a failure there skips
    // them.
    if (!err) SparrenAuswechslungen(anzahl, oeffnungen, d, &err);
    if (err) {
      meldung("Chyba!", __LINE__);
      return false;
    }
  }
  DachElementeErzeugen(d, &p.nk, &p.k, &p.ne, &p.e, &err);
  if (err) {
    meldung("Chyba!", __LINE__);
    return false;
  }
  const bool gaubenDa = d->Gauben && d->Gauben->Anzahl > 0;
  if (art != 1 && gaubenDa && d->OhneGaubenOeffnungen == 0) {
    GaubenSlapsErzeugen(d, &p.ne, &p.e, &p.nk, &p.k, &err);
    if (err) {
      meldung("Chyba!", __LINE__);
      return false;
    }
  }
  if (gestuft && (art != 0 || d->Generelles.EindeckungTransparent != 0)) return true;
  if (art == 0 && d->Generelles.EindeckungTransparent == 0) {
    FensterLaibungenErzeugen(anzahl, oeffnungen, d, &p.nk, &p.k, &p.ne, &p.e, &err);
    if (err) {
      meldung("Chyba!", __LINE__);
      return false;
    }
  }
  return true;
}

using StufenFunktion = void (*)(int32_t*, tPolyElement**, int32_t*, tPolyKoor**, int32_t, const DACH_Oeffnung*,
                                DACH_Struktur*, int32_t*);

// Runs one stage on the pools Start filled. A 0 without a message means no started output or empty
// pools; a 0 after a message means the stage failed. A stage that finds no element of its kinds
// still returns 1.
int32_t stufeExport(DACH_Struktur* d, int32_t anzahl, const DACH_Oeffnung* oeffnungen, StufenFunktion f) {
  if (!gPools.gestartet || gPools.ne < 1 || gPools.nk < 1) return 0;
  int32_t err = 0;
  f(&gPools.ne, &gPools.e, &gPools.nk, &gPools.k, anzahl, oeffnungen, d, &err);
  if (err) {
    meldung("Chyba!", __LINE__);
    return 0;
  }
  return 1;
}

}  // namespace

extern "C" {

// The pointer leads into the shared table, which a stage call for any roof rewrites as well. A
// caller that needs the records longer has to copy them.
int32_t DachGetUsedMaterial(DACH_Struktur* d, int32_t* anzahl, const LmMaterial** materialien) {
  materialWaehlen(d);
  *anzahl = SLAP_MATERIALIEN;
  *materialien = gMaterialien;
  return 1;
}

// Serves the staged output alone. benutzer comes back unchanged as the first argument, the
// callback's return value is ignored, and with a null callback the stages build and free their
// slabs without handing them out.
int32_t DachSetSlapCallback(void* benutzer, int32_t (*callback)(void*, const void*)) {
  gBenutzer = benutzer;
  gCallback = callback;
  return 1;
}

// gEinmal is false unless a one-shot output is running, so kind 57 gives edge mode 2 here whatever
// the corner says.
void DachSlapWerteStufen(const tPolyElement* e, const tPolyKoor* ecke, SlapWerte* v) { werte(e, ecke, v); }

void SlapLoecherAusOeffnungen(int32_t anzahl, const DACH_Oeffnung* o, const tPolyElement* e, DachSlap* slap,
                              float su, float sv, int32_t* err) {
  // Cleared before the early returns, so an element without matching openings ends with an empty
  // list and not with old holes.
  SlapLoecherLeeren(slap);
  const bool deckung = e->lTyp == 21 || e->lTyp == 34 || e->lTyp == 56;
  if ((!deckung && e->lTyp != 22) || e->lNummer < 0 || !o) return;
  tGeoTrans inv;
  // The inverse takes world points back into the element's frame, where texture coordinates are
  // measured. An element whose matrix has no inverse gets no holes and raises no error.
  if (!bGeoMatInvertieren(&e->tTrans, &inv)) return;
  std::vector<const DACH_Oeffnung*> passend;
  for (int32_t i = 0; i < anzahl && passend.size() < 200; ++i)
    if ((deckung ? o[i].lFlaeche : o[i].lSeite) == e->lNummer) passend.push_back(&o[i]);
  if (passend.empty()) return;
  auto* loecher = static_cast<SlapLoch*>(heap_calloc(passend.size(), sizeof(SlapLoch)));
  if (!loecher) {
    kq_message("Tvorba desek: nedostatek pam\xECti!", 0, 0, kQuelle, __LINE__);
    *err = -1;
    return;
  }
  // Attached before it is filled: if memory runs out midway, freeing the slab also releases the
  // outlines finished so far. The entries start zeroed, so a skipped opening stays an entry with 0
  // corners.
  slap->holes = loecher;
  slap->holeCount = int32_t(passend.size());
  for (size_t i = 0; i < passend.size(); ++i) {
    const DACH_Oeffnung& op = *passend[i];
    if (op.lFlaeche < 0) continue;
    const DachOeffnungsUmriss* a = deckung ? op.pUmriss1 : op.pUmrissMitte;
    const DachOeffnungsUmriss* b = deckung ? op.pUmrissNegativ : op.pUmriss2;
    // Corner k of one outline is paired with corner k of the other, which needs equal counts and
    // at least 3 corners.
    if (!a || !b || !a->pPunkte || !b->pPunkte || a->lAnzahl < 3 || a->lAnzahl != b->lAnzahl) continue;
    auto* ecken = static_cast<SlapLochEcke*>(heap_calloc(size_t(a->lAnzahl), sizeof(SlapLochEcke)));
    if (!ecken) {
      kq_message("Tvorba desek: nedostatek pam\xECti!", 0, 0, kQuelle, __LINE__);
      *err = -1;
      return;
    }
    for (int32_t k = 0; k < a->lAnzahl; ++k) {
      SlapLochEcke& c = ecken[k];
      for (int j = 0; j < 3; ++j) {
        // The outlines store four values per point and the fourth is not read: corner 2 starts at
        // index 8.
        c.a[j] = a->pPunkte[4 * k + j];
        c.b[j] = b->pPunkte[4 * k + j];
      }
      double p[3], q[3];
      // Outlines are in metres while the element's frame is in centimetres. A local x of 200 with
      // su = 0.025 gives the texture coordinate 5.
      for (int j = 0; j < 3; ++j) p[j] = double(c.a[j]) * 100;
      GeoPunktTransformieren(p, &inv, q);
      c.uvA[0] = float(q[0] * su);
      c.uvA[1] = float(q[1] * sv);
      for (int j = 0; j < 3; ++j) p[j] = double(c.b[j]) * 100;
      GeoPunktTransformieren(p, &inv, q);
      c.uvB[0] = float(q[0] * su);
      c.uvB[1] = float(q[1] * sv);
    }
    loecher[i] = SlapLoch{a->lAnzahl, ecken};
  }
}

// The five stage functions share one signature so that stufeExport can take each of them as a
// StufenFunktion.
void DachSlapsEindeckungErzeugen(int32_t* ne, tPolyElement** e, int32_t* nk, tPolyKoor** k, int32_t n,
                                 const DACH_Oeffnung* o, DACH_Struktur* d, int32_t* err) {
  stufeAusgeben(kEindeckung, ne, e, nk, k, n, o, d, err);
}
void DachSlapsHolzkonstruktionErzeugen(int32_t* ne, tPolyElement** e, int32_t* nk, tPolyKoor** k, int32_t n,
                                       const DACH_Oeffnung* o, DACH_Struktur* d, int32_t* err) {
  stufeAusgeben(kHolz, ne, e, nk, k, n, o, d, err);
}
void DachSlapsGesimskastenErzeugen(int32_t* ne, tPolyElement** e, int32_t* nk, tPolyKoor** k, int32_t n,
                                   const DACH_Oeffnung* o, DACH_Struktur* d, int32_t* err) {
  stufeAusgeben(kGesims, ne, e, nk, k, n, o, d, err);
}
void DachSlapsRinneErzeugen(int32_t* ne, tPolyElement** e, int32_t* nk, tPolyKoor** k, int32_t n,
                            const DACH_Oeffnung* o, DACH_Struktur* d, int32_t* err) {
  stufeAusgeben(kRinne, ne, e, nk, k, n, o, d, err);
}
void DachSlapsFensterLaibungErzeugen(int32_t* ne, tPolyElement** e, int32_t* nk, tPolyKoor** k, int32_t n,
                                     const DACH_Oeffnung* o, DACH_Struktur* d, int32_t* err) {
  stufeAusgeben(kLaibung, ne, e, nk, k, n, o, d, err);
}

#ifndef ROOFGEN_OLDER
namespace {
struct Oeffnungen {
  int32_t anzahl;
  const DACH_Oeffnung* o;
};
// Adapter from the general hole source of SlapsObjektErzeugen, which knows only a context pointer,
// to the host's opening list.
void oeffnungenLoecher(void* ctx, const tPolyElement* e, DachSlap* sl, float su, float sv, int32_t* err) {
  const auto* q = static_cast<const Oeffnungen*>(ctx);
  SlapLoecherAusOeffnungen(q->anzahl, q->o, e, sl, su, sv, err);
}
}  // namespace

void DachSlapsErzeugen(int32_t* elemAnzahl, tPolyElement** elemente, int32_t* koorAnzahl, tPolyKoor** koor,
                       int32_t anzahl, const DACH_Oeffnung* oeffnungen, DACH_Struktur* dach, void* a, void* b,
                       int32_t* err) {
  if (*elemAnzahl < 1 || *koorAnzahl < 1 || *err != 0) return;
  DachElementeNummerieren(*elemAnzahl, *elemente);
  for (int32_t i = 0; i < *elemAnzahl; ++i)
    if ((*elemente)[i].lTyp == 25) (*elemente)[i].lTexturLage = 6;
  // Switches werte() to the one-shot edge mode and must be reset after the call, or
  // DachSlapWerteStufen would go on giving one-shot values for kind 57.
  gEinmal = true;
  Oeffnungen q{anzahl, oeffnungen};
  SlapsObjektErzeugen(elemAnzahl, elemente, koorAnzahl, koor, SlapLochQuelle{oeffnungenLoecher, &q}, false,
                      dach->Generelles.EindeckungTransparent == 1 && dach->OhneGaubenOeffnungen == 0, werte, a, b,
                      err);
  gEinmal = false;
}
#endif

int32_t DachMitOeffnungenErzeugen(DACH_Struktur* d, void* out1, void* out2, int32_t anzahl,
                                  const DACH_Oeffnung* oeffnungen, int32_t nGauben, GAUBE** gauben, int32_t callBack,
                                  int32_t modus, uint32_t* flags) {
  if (gPools.gestartet) return 0;  // a staged output is under way
  Pools p;
  bool kopiert = false;
  bool ok = elementeBauen(d, p, anzahl, oeffnungen, nGauben, gauben, &kopiert, callBack, modus, flags, false);
  if (ok) {
    int32_t err = 0;
#ifdef ROOFGEN_OLDER
    // The older library matches the openings by layer on the outer outline.
    std::vector<std::vector<double>> punkte;
    std::vector<SlapOeffnung> o;
    for (int32_t i = 0; i < anzahl && oeffnungen; ++i) {
      const DachOeffnungsUmriss* u = oeffnungen[i].pUmriss1;
      if (oeffnungen[i].lFlaeche < 0 || !u || !u->pPunkte) continue;
      std::vector<double> q;
      for (int32_t j = 0; j < u->lAnzahl; ++j)
        for (int c = 0; c < 3; ++c) q.push_back(double(u->pPunkte[4 * j + c]) * 100);
      punkte.push_back(q);
      o.push_back({oeffnungen[i].lFlaeche, u->lAnzahl, nullptr});
    }
    // The pointers are set once both vectors have stopped growing, so no later push_back can
    // disturb them.
    for (size_t i = 0; i < o.size(); ++i) o[i].pPunkte = punkte[i].data();
    DachSlapsErzeugen(&p.ne, &p.e, &p.nk, &p.k, int32_t(o.size()), o.data(), d, out1, out2, &err);
#else
    DachSlapsErzeugen(&p.ne, &p.e, &p.nk, &p.k, anzahl, oeffnungen, d, out1, out2, &err);
#endif
    if (err) {
      meldung("Chyba!", __LINE__);
      ok = false;
    }
  }
  // Released on success and failure alike. The dormers go back to the caller only after a
  // successful output that really copied them.
  p.freigeben();
  if (ok && kopiert) gaubenZurueckgeben(d, nGauben, gauben);
  return ok ? 1 : 0;
}

int32_t DachMitOeffnungenErzeugenStart(DACH_Struktur* d, int32_t anzahl, const DACH_Oeffnung* oeffnungen,
                                       int32_t nGauben, GAUBE** gauben, int32_t* kopiert, int32_t callBack,
                                       int32_t modus, uint32_t* flags) {
  // An output still open is ended first; its pools are freed and its dormers are not written back,
  // as kopiert is passed as 0.
  if (gPools.gestartet) DachMitOeffnungenErzeugenEnde(d, 0, 0, nullptr);
  bool k = false;
  gPools.gestartet = true;
  const bool ok = elementeBauen(d, gPools, anzahl, oeffnungen, nGauben, gauben, &k, callBack, modus, flags, true);
  // The caller has to keep this value and pass it to Ende, which relies on it to decide whether
  // the dormers are copied back.
  if (kopiert) *kopiert = k ? 1 : 0;
  if (!ok) {
    DachMitOeffnungenErzeugenEnde(d, 0, 0, nullptr);
    return 0;
  }
  return 1;
}

// The stages may run in any order and more than once, since the pools stay until Ende. Start does
// not store the openings, so each call passes them again.
int32_t DachMitOeffnungenErzeugenEindeckung(DACH_Struktur* d, int32_t n, const DACH_Oeffnung* o) {
  return stufeExport(d, n, o, DachSlapsEindeckungErzeugen);
}
// Openings are passed for the common signature; holes are cut in the covering stage alone.
int32_t DachMitOeffnungenErzeugenHolzkonstruktion(DACH_Struktur* d, int32_t n, const DACH_Oeffnung* o) {
  return stufeExport(d, n, o, DachSlapsHolzkonstruktionErzeugen);
}
int32_t DachMitOeffnungenErzeugenGesimskasten(DACH_Struktur* d, int32_t n, const DACH_Oeffnung* o) {
  return stufeExport(d, n, o, DachSlapsGesimskastenErzeugen);
}
int32_t DachMitOeffnungenErzeugenRinne(DACH_Struktur* d, int32_t n, const DACH_Oeffnung* o) {
  return stufeExport(d, n, o, DachSlapsRinneErzeugen);
}
int32_t DachMitOeffnungenErzeugenFensterLaibung(DACH_Struktur* d, int32_t n, const DACH_Oeffnung* o) {
  return stufeExport(d, n, o, DachSlapsFensterLaibungErzeugen);
}

// Frees the pools before looking at the roof, so they are released even when the roof is no longer
// valid and the dormers stay untouched.
int32_t DachMitOeffnungenErzeugenEnde(DACH_Struktur* d, int32_t kopiert, int32_t nGauben, GAUBE** gauben) {
  gPools.freigeben();
  if (kopiert && gauben && bDachGueltig(d)) gaubenZurueckgeben(d, nGauben, gauben);
  return 1;
}

}  // extern "C"
