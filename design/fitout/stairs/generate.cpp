// Stair generation: the dispatcher over the stair kinds, the all-in-one
// builds, the staged build (start, steps, stringers, railings, end) and the
// baluster bars the kinds share.
#include <cmath>
#include <initializer_list>

#include "libs/designcore/include/designcore.h"
#include "polyspiral.h"
#include "stairs_intern.h"
#include "../stairmaker/kg_modell.h"

namespace fitout {
namespace {

// The staged pool, from TreppenErzeugenStart to TreppenErzeugenEnde.
struct Pool {
  int32_t elemCount = 0, koorCount = 0;
  tPolyElement* elems = nullptr;
  tPolyKoor* koor = nullptr;
  bool gefuellt = false;
};
// One pool serves the whole process, so two staged builds cannot overlap: a start that passes its
// check releases what the previous one left.
Pool g_stufen;

// Parallel bars get the angle in both angle arguments, others get 0 in the first. With shape 2 the
// round bar takes half of h and ignores d.
tPolyElement* Stab(int32_t shape, double w, double d, double h, double angle, bool parallel,
                   int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                   tPolyKoor** koor, int32_t* error) {
  const double a = angle * kGrad;
  const int32_t before = *elemCount;
  if (shape == 2) {
    SlapRundstabAnlegen(w, h / 2, parallel ? a : 0, a, 8, 10, elemCount, elems, koorCount, koor,
                        error);
  } else if (shape == 1 || parallel) {
    SlapBalkenAnlegen(w, d, h, parallel ? a : 0, a, 6, elemCount, elems, koorCount, koor, error);
  }
  // The flag is tested whatever the branch did, so *error has to be 0 on entry or a bar just added
  // is reported as failed.
  if (*error) {
    kq_message("Chyba!", 0, 0, "tg", __LINE__);
    return nullptr;
  }
  (void)before;
  return *elemCount > 0 ? pSlapPolyElementZeiger(*elemCount - 1, elems) : nullptr;
}

// Steps 1 and 2 of a build: the step check and, when asked for, the re-fit.
// -1 the check failed, -2 the re-fit failed, else the check's result.
int32_t PruefenUndEinpassen(TREPPE* t) {
  const int32_t c = TreppeSchrittmassPruefen(t);
  if (c == -1) return -1;
  // Results 1 and 2 lead to the re-fit only if the stair asks for it by its flag; without the flag
  // they pass through and the build goes on with the stair as it is.
  if ((c == 1 || c == 2) && (t->ulFlags & TREPPE_NEU_EINPASSEN)) {
    int32_t error = 0;
    TreppeNeuEinpassen(t, &error);
    if (error) return -2;
  }
  // After a successful re-fit this is still the result from before it, so callers look only at the
  // sign.
  return c;
}

using Stufe = void (*)(int32_t*, tPolyElement**, int32_t*, tPolyKoor**, int32_t*);
// The stages differ just in the function passed in. Each gets the shared pool by address and does
// its work only between a good start and the end; nothing here enforces an order among the stages.
int32_t Stufenbau(Stufe stufe) {
  if (!g_stufen.gefuellt || g_stufen.elemCount <= 0 || g_stufen.koorCount <= 0) return 0;
  int32_t status = 0;
  stufe(&g_stufen.elemCount, &g_stufen.elems, &g_stufen.koorCount, &g_stufen.koor, &status);
  return status == 0 ? 1 : 0;
}

// Works on its own local arrays, so an all-in-one build leaves the staged pool untouched.
int32_t AllesInEinem(TREPPE* t, void* target, void* context, int32_t hostValue = 0,
                     const TREPPE_OBJEKTFUNKTIONEN* host = nullptr) {
  int32_t error = 0;
  if (!t) return 0;
  const int32_t c = PruefenUndEinpassen(t);
  int32_t elemCount = 0, koorCount = 0;
  tPolyElement* elems = nullptr;
  tPolyKoor* koor = nullptr;
  // A stair whose steps cannot be computed or re-fitted, or whose builder
  // fails, hands nothing over: the host keeps what it had.
  if (c >= 0) TreppeGenerieren(t, &elemCount, &elems, &koorCount, &koor, &error);
  if (c < 0 || error) {
    TreppenElementeFreigeben(&elemCount, &elems, &koorCount, &koor);
    return 0;
  }
  int32_t status = 0;
  TreppeSlapsErzeugen(&elemCount, &elems, &koorCount, &koor, target, context, &status);
  // The catalogue and post objects of the kinds that have them go to the
  // host's object functions.
  if (status == 0 && host && (t->lTreppenart == 9 || t->lTreppenart == 10))
    TreppeObjekteErzeugen(&elemCount, &elems, &koorCount, &koor, hostValue, host, &status);
  TreppenElementeFreigeben(&elemCount, &elems, &koorCount, &koor);
  return status == 0 ? 1 : 0;
}

}  // namespace

tPolyElement* StabAnlegen(int32_t shape, double w, double d, double h, double angle,
                          int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                          tPolyKoor** koor, int32_t* error) {
  return Stab(shape, w, d, h, angle, false, elemCount, elems, koorCount, koor, error);
}
tPolyElement* StabParallelAnlegen(int32_t shape, double w, double d, double h, double angle,
                                  int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                                  tPolyKoor** koor, int32_t* error) {
  return Stab(shape, w, d, h, angle, true, elemCount, elems, koorCount, koor, error);
}

void TreppenElementeFreigeben(int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                              tPolyKoor** koor) {
  // The coordinates come first in this call, the elements first in the signatures here. Both
  // counts are int32_t pointers, so the compiler would not notice them swapped.
  PolyElementeFreigeben(koorCount, koor, elemCount, elems);
  *elems = nullptr;
  *koor = nullptr;
}

// Expects empty arrays and *error at 0: the element count is reset without releasing anything, and
// a flag already set would end the function right after the switch. On failure the caller releases
// what was built.
void TreppeGenerieren(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                      tPolyKoor** koor, int32_t* error) {
  *elemCount = 0;
  TransformationBezugSetzen(0, 0, 0, 0, 0, 0);
  TreppenBreitenAbgleichen(t);
  switch (t->lTreppenart) {
    case 1: GeradeTreppe3D(t, elemCount, elems, koorCount, koor, error); break;
    case 2: LPodestTreppe3D(t, elemCount, elems, koorCount, koor, error); break;
    case 3: UPodestTreppe3D(t, elemCount, elems, koorCount, koor, error); break;
    case 4: LWendelTreppe3D(t, elemCount, elems, koorCount, koor, error); break;
    case 5: UWendelTreppe3D(t, elemCount, elems, koorCount, koor, error); break;
    case 6: SpindelTreppe3D(t, elemCount, elems, koorCount, koor, error); break;
    case 7:
      BogenTreppeVorbereiten(t, error);
      if (!*error) BogenTreppe3D(t, elemCount, elems, koorCount, koor, error);
      break;
    case 8: Rampe3D(t, elemCount, elems, koorCount, koor, error); break;
    case 9: PolygonTreppe3D(t, elemCount, elems, koorCount, koor, error); break;
    case 10: KenngottTreppe3D(t, elemCount, elems, koorCount, koor, error); break;
    default: break;
  }
  if (*error) return;
  t->dNiveauAustritt = TreppeAustrittsNiveau(t);
  for (int32_t i = 0; i < *elemCount; ++i) {
    tPolyElement* e = pSlapPolyElementZeiger(i, elems);
    if (!e) {
      *error = 1;
      return;
    }
    // The builders' heights are relative to the entry level, so each element is raised by it: with
    // an entry level of 300 a height of 20 becomes 320.
    e->tTrans.dT[2] += t->dNiveauAntritt;
  }
  if (t->lTreppenart == 10) return;
  // Appended after the lift, so these five unit cuboids do not get the entry level. Kind 10 has
  // returned before this and goes without them.
  for (int32_t code : {1, 3, 5, 7, 6}) {
    tPolyElement* e = pPolyElementQuader(code, 1, 1, 1, 0, 0, 0, 0, elemCount, elems, koorCount,
                                         koor);
    if (!e) {
      *error = 1;
      return;
    }
    TransformationVerschieben(10, 10, 5, e);
  }
}

void StufenZuruecksetzen() {
  TreppenElementeFreigeben(&g_stufen.elemCount, &g_stufen.elems, &g_stufen.koorCount,
                           &g_stufen.koor);
  g_stufen.gefuellt = false;
}

}  // namespace fitout

using namespace fitout;

extern "C" {

FO_EXPORT int32_t TreppenErzeugenStart(TREPPE* t) {
  if (!t) return 0;
  // The check stands before the reset: if it fails, the pool of an earlier start stays in place
  // and filled.
  if (PruefenUndEinpassen(t) < 0) return 0;
  int32_t error = 0;
  StufenZuruecksetzen();
  TreppeGenerieren(t, &g_stufen.elemCount, &g_stufen.elems, &g_stufen.koorCount, &g_stufen.koor,
                   &error);
  // After a failed generation any partial elements stay in the pool, but the cleared flag keeps
  // the stages off them until the next reset releases them.
  g_stufen.gefuellt = error == 0;
  return error == 0 ? 1 : 0;
}
FO_EXPORT int32_t TreppenErzeugenStufen(void) { return Stufenbau(StufenSlapsErzeugen); }
FO_EXPORT int32_t TreppenErzeugenWangen(void) { return Stufenbau(WangenSlapsErzeugen); }
FO_EXPORT int32_t TreppenErzeugenGelaender(void) { return Stufenbau(GelaenderSlapsErzeugen); }
FO_EXPORT void TreppenErzeugenEnde(void) { StufenZuruecksetzen(); }

FO_EXPORT int32_t Treppen32Erzeugen(TREPPE* t, void* target, void* context) {
  return AllesInEinem(t, target, context);
}
// hostObjects must point to a TREPPE_OBJEKTFUNKTIONEN, as the cast cannot check it; null leaves
// the object step out.
FO_EXPORT int32_t TreppenErzeugenMitPObjs(TREPPE* t, int32_t hostValue, void* hostObjects,
                                          void* target, void* context) {
  return AllesInEinem(t, target, context, hostValue,
                      static_cast<const TREPPE_OBJEKTFUNKTIONEN*>(hostObjects));
}
FO_EXPORT int32_t Treppen32SetSlapCallback(int32_t hostValue, TREPPE_SLAP_CALLBACK callback) {
  return SlapCallbackSetzen(hostValue, callback);
}

}  // extern "C"
