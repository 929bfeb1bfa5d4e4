// The stair record and its handle: creation by type code with the kind's
// defaults fitted by the step rule, re-creation for a new area and storey,
// copies, saving, restoring, and the upgrade of older records.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "libs/designcore/include/designcore.h"
#include "polyspiral.h"
#include "stairs_intern.h"
#include "../stairmaker/kg_modell.h"

namespace fitout {
namespace {

// Creates, re-creates, copies, stores and restores stair records. One block of memory serves all
// kinds; the kind number selects a table row that tells where height, going, rise and thickness
// lie. A creation fills in the kind's defaults, fits them to an area and height, computes the
// steps and retries once with a larger area when they come out badly. Copying and restoring also
// raise older records to the current version.
constexpr float kVersion = 4.03f;
constexpr int32_t kTypen = 18;

// Slots of the common values per kind (byte offsets; -1 none). Kinds 9 and
// 10 keep float values (and int counts).
struct KindSlots {
  int32_t hoehe, auftritt, steigung, dicke;
  bool float32;
};
// Indexed by lTreppenart; row 0 is only a filler. The ramp, kind 8, counts as one step: its rise
// and height share slot 304 and its going is the whole length.
const KindSlots kSlots[11] = {
    {0, 0, 0, 0, false},       {192, 256, 272, 280, false}, {192, 280, 312, 320, false},
    {192, 280, 328, 336, false}, {200, 280, 328, 336, false}, {200, 288, 336, 344, false},
    {200, 288, 304, 312, false}, {200, 264, 312, 320, false}, {304, 224, 304, 208, false},
    {464, 448, 452, 456, true},  {192, 204, 200, -1, true}};

struct Typ {
  int32_t art, bauart;
  double a, b;
};
// Indexed by the type code 0 to 17, not by the kind: code 8 is kind 7 and code 10 is kind 5. The
// values a and b are the area a new stair is fitted to.
const Typ kTypTabelle[kTypen] = {
    {1, 2, 100, 420}, {1, 4, 100, 420}, {2, 2, 300, 300}, {2, 4, 300, 300}, {3, 2, 226, 300},
    {3, 4, 236.5, 300}, {4, 2, 330, 180}, {4, 4, 330, 180}, {7, 2, 300, 300}, {7, 4, 300, 300},
    {5, 2, 237, 250}, {5, 4, 237, 250}, {6, 4, 300, 300}, {8, 4, 300, 300}, {9, 2, 300, 300},
    {9, 4, 300, 300}, {10, 4, 300, 300}, {10, 4, 300, 300}};

// An unknown kind is reported and gives null. The readers below then return fixed values such as
// 29 for the going, so their result does not show the failure.
const KindSlots* Slots(const TREPPE* t) {
  if (t->lTreppenart < 1 || t->lTreppenart > 10) {
    TreppeMeldung("Nezn\xE1m\xFD typ schodi\x9At\xEC!", __LINE__);
    return nullptr;
  }
  return &kSlots[t->lTreppenart];
}

double Lesen(const TREPPE* t, const KindSlots* s, int32_t off) {
  if (off < 0) return 0;
  return s->float32 ? TreppeSlotFloat(t, off) : TreppeSlot(t, off);
}

// The block starts zeroed, so a field that no default sets reads as zero. Freed by
// Treppen32FreeHandle.
TREPPE* Anlegen() { return static_cast<TREPPE*>(heap_calloc(1, sizeof(TREPPE))); }

// The kind's defaults of a type code; false for a kind not built here.
bool KindVorgaben(TREPPE* t, int32_t typ) {
  switch (typ) {
    case 0:
    case 1: return GeradeTreppeVorgaben(t, typ) == 1;
    case 2:
    case 3:
    case 4:
    case 5: return PodestTreppeVorgaben(t, typ) == 1;
    case 6:
    case 7: return LWendelTreppeVorgaben(t, typ) == 1;
    case 8:
    case 9: return BogenTreppeVorgaben(t, typ) == 1;
    case 10:
    case 11: return UWendelTreppeVorgaben(t, typ) == 1;
    case 12: return SpindelTreppeVorgaben(t, typ) == 1;
    case 13: return RampeVorgaben(t) == 1;
    case 14:
    case 15:
      // Without a family ini the built-in defaults stand.
      PolygonTreppeVorgaben(t, typ);
      return true;
    case 16:
    case 17:
      // The catalogue stair keeps its defaults when the ini file is missing.
      KenngottTreppeVorgaben(t, typ, 1);
      return true;
    default: return false;
  }
}

// Steps 4 to 8 of a creation: fit into the working area when it changed,
// compute the steps, and fit into a larger area once when that fails.
void EinpassenUndBerechnen(TREPPE* t, double X, double Y, double H) {
  // With the area unchanged only the height is stored. Otherwise the height reaches the record
  // through the fitting, for the kinds that are fitted.
  const bool gleich = std::fabs(X - t->dBereich[0]) <= 0.0001 &&
                      std::fabs(Y - t->dBereich[1]) <= 0.0001;
  if (gleich) {
    TreppeHoeheSetzen(t, H);
  } else {
    t->dBereich[0] = X;
    t->dBereich[1] = Y;
    t->dEinpassmasse[0] = t->dEinpassmasse[1] = 0;
  }
  TreppeVersionAnheben(t);
  const int32_t art = t->lTreppenart;
  // The ramp is fitted into a new area and has no steps to compute.
  if (art == 8 && !gleich) TreppeEinpassen(t, t->dBereich[0], t->dBereich[1], H);
  // Only kinds 1 to 7 have steps computed here; the ramp, the polygon stair and the catalogue
  // stair are done at this point.
  if (art < 1 || art > 7) return;
  if (!gleich) TreppeEinpassen(t, t->dBereich[0], t->dBereich[1], H);
  int32_t error = 0;
  TreppeBerechnen(t, &error);
  // A result counts as good only without an error and with a going of at least 8 for kinds 1 to 5,
  // or 11 for kinds 6 and 7. Otherwise the user is warned and one retry follows.
  const double minimum = art <= 5 ? 8.0 : 11.0;
  if (!error && TreppeAuftritt(t) >= minimum) return;
  MeldungAusStringtabelle(61744, 61745);
  if (art == 1) {
    // Room for a run of 1.65 times the height: H = 280 gives 462 plus the width. Kind 2 splits the
    // same run over both sides, 231 each.
    t->dBereich[1] = 1.65 * H + t->dGesamtbreite;
    TreppeEinpassen(t, t->dBereich[0], t->dBereich[1], H);
    TreppeBerechnen(t, &error);
  } else if (art == 2) {
    t->dBereich[0] = t->dBereich[1] = 0.825 * H + TreppeSlot(t, 296) + t->dGesamtbreite;
    TreppeEinpassen(t, t->dBereich[0], t->dBereich[1], H);
    TreppeBerechnen(t, &error);
  } else if (art == 3) {
    t->dBereich[0] = TreppeSlot(t, 296) + t->dGesamtbreite + 0.825 * H;
    // Here slot 304 is enlarged along with the area, before the stair is fitted anew.
    TreppeSlotSetzen(t, 304, TreppeSlot(t, 304) + 0.825 * H);
    TreppeNeuEinpassen(t, &error);
  } else if (art == 4 || art == 5) {
    TreppeSlotSetzen(t, art == 4 ? 272 : 280, 0);
    t->dBereich[0] = t->dBereich[1] = 0.825 * H + 0.5 * t->dGesamtbreite;
    TreppeEinpassen(t, t->dBereich[0], t->dBereich[1], H);
    TreppeBerechnen(t, &error);
  } else if (art == 6) {
    // The retry for this kind uses fixed measures that do not depend on H.
    TreppeSlotSetzen(t, 216, 60);
    TreppeSlotSetzen(t, 224, 300);
    TreppeSlotSetzen(t, 208, 240);
    TreppeSlotSetzen(t, 376, 480);
    TreppeSlotSetzen(t, 256, 0);
    t->dBereich[0] = t->dBereich[1] = 240;
    TreppeBerechnen(t, &error);
  } else if (art == 7) {
    // Without the half width this is about 1.05 * H, or 294.1 at H = 280. A quarter circle of that
    // radius is 462 long, the same 1.65 * H as for kind 1.
    const double seite = 0.5 * t->dGesamtbreite + H * 297 * 0.0035367765131532297;
    t->dBereich[0] = t->dBereich[1] = seite;
    TreppeSlotSetzen(t, 280, seite);
    TreppeSlotSetzen(t, 288, 90.0);
    TreppeSlotSetzen(t, 256, 0);
    TreppeBerechnen(t, &error);
  }
}

}  // namespace

void TreppeMeldung(const char* text, int32_t line) { kq_message(text, 0, 0, "tg", line); }

double TreppeAuftritt(const TREPPE* t) {
  const KindSlots* s = Slots(t);
  return s ? Lesen(t, s, s->auftritt) : 29.0;
}
double TreppeSteigung(const TREPPE* t) {
  const KindSlots* s = Slots(t);
  return s ? Lesen(t, s, s->steigung) : 17.0;
}
double TreppeDicke(const TREPPE* t) {
  const KindSlots* s = Slots(t);
  return s ? Lesen(t, s, s->dicke) : 0.0;
}
double TreppeHoehe(const TREPPE* t) {
  const KindSlots* s = Slots(t);
  return s ? Lesen(t, s, s->hoehe) : 280.0;
}
// The level at the top of the stair: entry level plus height.
double TreppeAustrittsNiveau(const TREPPE* t) {
  const KindSlots* s = Slots(t);
  return s ? t->dNiveauAntritt + Lesen(t, s, s->hoehe) : 280.0;
}
void TreppeHoeheSetzen(TREPPE* t, double h) {
  const KindSlots* s = Slots(t);
  if (!s) return;
  if (s->float32)
    TreppeSlotFloatSetzen(t, s->hoehe, static_cast<float>(h));
  else
    TreppeSlotSetzen(t, s->hoehe, h);
}

void TreppeVersionAnheben(TREPPE* t) {
  // Raising happens once, because the new version is stamped at the end and later calls return
  // here. The limit lies just below 4.03, so the comparison does not hang on float rounding. Below
  // it, railing and polygon values are overwritten whatever they were.
  if (!(t->fVersion < 4.029f)) return;
  for (TREPPE_GELAENDER* g : {&t->GelaenderLinks, &t->GelaenderRechts}) {
    g->dStabDurchmesser = 3.0;
    g->fHandlaufDurchmesser = 4.0f;
    g->lStil = 8;
    g->fPfostenDurchmesser = 8.0f;
    std::memset(g->cPfostenName, 0, sizeof g->cPfostenName);
  }
  t->fPolyWert1 = 6.0f;
  t->fPolyWert2 = 6.0f;
  t->fPolyWert3 = 28.0f;
  t->lPolyWert4 = 1;
  t->fPolyWert5 = 5.0f;
  t->fPolyWert6 = 6.0f;
  t->lBreitenmodus = 0;
  t->fVersion = kVersion;
}

}  // namespace fitout

using namespace fitout;

extern "C" {

// Code -1 makes a new record from the one in *handle, with a, b and c multiplied by 100. Codes
// from 0 build from defaults and ignore a, b and c. Re-creation puts the new record in *handle
// without freeing the old one, so the caller must keep its own pointer to that.
FO_EXPORT int32_t Treppen32CreateHandle(int32_t typ, TREPPE** handle, float a, float b, float c) {
  if (!handle || typ < -1 || typ >= kTypen) return 0;
  if (typ == -1) {
    TREPPE* e = *handle;
    if (!e) return 0;
    TREPPE* t = Anlegen();
    if (!t) {
      *handle = nullptr;
      return 0;
    }
    const double X = std::fabs(a) * 100.0, Y = std::fabs(b) * 100.0, C = std::fabs(c) * 100.0;
    double H = C;
    bool neu = false;
    if (e->dGeschosshoehe > 0.001) {
      H = C - e->dNiveauAntritt;
      // Asks for a new fit if the stair used to reach the storey height within 1 and that height
      // now changes by more than 10, as from 280 to 300. This has to be settled before
      // dGeschosshoehe is overwritten, both here and in the old record.
      neu = std::fabs(e->dGeschosshoehe - TreppeAustrittsNiveau(e)) < 1.0 &&
            std::fabs(C - e->dGeschosshoehe) > 10.0;
    }
    e->dGeschosshoehe = C;
    std::memcpy(t, e, sizeof *t);
    t->ulFlags |= TREPPE_ERZEUGT;
    if (neu) t->ulFlags |= TREPPE_NEU_EINPASSEN;
    // A zeroed area makes the comparison in EinpassenUndBerechnen see a change, so the copy is
    // fitted anew.
    t->dBereich[0] = t->dBereich[1] = 0;
    EinpassenUndBerechnen(t, X, Y, H);
    *handle = t;
    return 1;
  }
  const Typ& typDaten = kTypTabelle[typ];
  if (typDaten.art < 1 || typDaten.art > 10) {
    // The other kinds come with their own builders; until then none is made.
    TreppeMeldung("Tento druh schodi\x9at\xec nen\xed k dispozici !", __LINE__);
    return 0;
  }
  TREPPE* t = Anlegen();
  if (!t) {
    *handle = nullptr;
    return 0;
  }
  double X = 300, Y = 300;
  const double H = 280;
  t->ulFlags |= TREPPE_ERZEUGT;
  if (!KindVorgaben(t, typ)) {
    // The record was never handed out, so it is freed here; *handle keeps its old value.
    heap_free(t);
    return 0;
  }
  t->lTreppenart = typDaten.art;
  t->lBauart = typDaten.bauart;
  const bool rampe = typDaten.art == 8, katalog = typDaten.art == 10;
  for (TREPPE_GELAENDER* g : {&t->GelaenderLinks, &t->GelaenderRechts}) {
    // Set after the kind's defaults and so overriding them. A new ramp gets lArt 0 on both sides,
    // and since Rampe3D builds a wall only for 2, it starts without walls.
    g->lStabForm = rampe ? 0 : 1;
    if (!katalog) g->lArt = rampe ? 0 : 2;
  }
  if (typDaten.art == 7) {
    TreppeSlotSetzen(t, 280, Y);
    TreppeSlotSetzen(t, 288, 90.0);
  } else if (typDaten.art == 6) {
    TreppeSlotSetzen(t, 376, Y / 2);
  }
  X = typDaten.a;
  Y = typDaten.b;
  EinpassenUndBerechnen(t, X, Y, H);
  *handle = t;
  return 1;
}

FO_EXPORT int32_t Treppen32CopyHandle(const TREPPE* source, TREPPE** copy) {
  if (!copy) return 0;
  if (!source) {
    *copy = nullptr;
    return 0;
  }
  TREPPE* t = Anlegen();
  *copy = t;
  if (!t) return 0;
  // A flat copy of the whole record. Only the copy is raised to the current version; the source
  // stays as it was.
  std::memcpy(t, source, sizeof *t);
  TreppeVersionAnheben(t);
  return 1;
}

FO_EXPORT int32_t Treppen32FreeHandle(TREPPE* handle) {
  if (!handle) return 0;
  heap_free(handle);
  return 1;
}

// Called with a null buffer it only reports the size needed. The size is output only, so the
// buffer must already hold a whole record.
FO_EXPORT int32_t Treppen32FromHandle(const TREPPE* handle, void* buffer, int32_t* size) {
  if (size) *size = static_cast<int32_t>(sizeof(TREPPE));
  if (handle && buffer) std::memcpy(buffer, handle, sizeof(TREPPE));
  return 1;
}

FO_EXPORT int32_t Treppen32MakeHandle(TREPPE** handle, const void* buffer, int32_t size) {
  // A record cut short would be read past its end: refused.
  if (!handle || !buffer || size < static_cast<int32_t>(sizeof(TREPPE))) {
    if (handle) *handle = nullptr;
    return 0;
  }
  // Goes through the copy, so a stored record of an older version is raised on loading. Bytes
  // beyond one record are ignored.
  return Treppen32CopyHandle(static_cast<const TREPPE*>(buffer), handle);
}

}  // extern "C"
