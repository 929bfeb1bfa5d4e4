// The stair's polygon elements as slab groups (metres, floats): one group
// per element with coordinates, its material, modes and corner order taken
// from the part code; handed to designvis as one object, or streamed group
// by group to the host's slab callback.
#include <cmath>
#include <cstring>

#include "libs/designcore/include/designcore.h"
#include "../windows/window_intern.h"
#include "placer.h"
#include "stairs_intern.h"

namespace fitout {
namespace {

// Turns the stair's element pool into slab groups and placed ready-made parts. TreppeSlapsErzeugen
// counts the elements with points, builds one group for each and then either passes the array to
// lmGenSlapsObj or, while a callback is set, streams the groups and makes no object. The three
// staged functions share Stufenweise, which builds, sends and frees one group at a time for a
// fixed list of part codes. TreppeObjekteErzeugen takes the elements without points, and the cord,
// through ObjektPlatzierer. The callback and its host value are shared state, so
// SlapCallbackSetzen has to run before the build it should affect.
constexpr int32_t kMaterialien = 7;

// Null means no streaming. The host value goes unchanged as the first argument of each callback
// call.
TREPPE_SLAP_CALLBACK g_callback = nullptr;
int32_t g_hostwert = 0;

// What a part code decides about its group: umgekehrt stores the corners in reverse order, su and
// sv are the factors handed to the texture coordinate calculation.
struct Art {
  int32_t modus, material, kante;
  bool umgekehrt;
  float su, sv;
};

Art ArtVonCode(const tPolyElement& e) {
  const int32_t c = e.lTyp;
  const int32_t geschlossen = e.lMerkmal2 == 1 ? 3 : 0;
  auto vor = [](int32_t m, int32_t mat, int32_t k) { return Art{m, mat, k, false, 0.01f, 0.01f}; };
  auto rueck = [](int32_t m, int32_t mat, int32_t k) { return Art{m, mat, k, true, 0.01f, 0.01f}; };
  switch (c) {
    case 1: case 2: case 7: case 8: return rueck(3, 1, 3);
    case 3: case 11: return vor(3, 0, 3);
    case 4: case 5: return rueck(3, 0, 3);
    case 6: return rueck(3, 2, 3);
    case 9: return rueck(3, 3, 3);
    case 10: return rueck(0, 2, 2);
    case 12: case 13: case 17: case 19: return vor(3, 1, 3);
    case 14: case 20: return vor(51, 3, 3);
    // Only these two codes look at lMerkmal2: 1 gives mode 3, any other value mode 0. Their
    // texture factors, like those of code 18, are twice the usual 0.01.
    case 15: case 16: return Art{geschlossen, 0, 3, false, 0.02f, 0.02f};
    case 18: return Art{3, 0, 3, false, 0.02f, 0.02f};
    case 121: return vor(3, 1, 2);
    case 122: return vor(3, 3, 2);
    case 123: return vor(3, 0, 3);
    case 124: return vor(3, 1, 3);
    case 125: return vor(3, 2, 3);
    case 126: return vor(3, 3, 3);
    case 127: return vor(2, 2, 2);
    // The only code whose texture factors come from the element itself.
    case 132: return Art{51, 0, 3, false, e.fFaktor1, e.fFaktor2};
    case 133: return vor(3, 1, 3);
    case 134: return vor(3, 2, 2);
    case 135: case 140: return vor(3, 3, 2);
    case 136: return vor(3, 4, 3);
    case 137: return vor(3, 5, 2);
    case 138: return vor(3, 1, 2);
    case 142: return vor(3, 6, 2);
    case 143: return rueck(0, 0, 2);
    case 144: return vor(3, 0, 2);
    default: return rueck(3, 1, 3);  // 21 to 120, 128 to 131, 139, 141 and the rest
  }
}

// One group of the element's n coordinates; false when memory runs out.
bool GruppeBauen(const tPolyElement& e, tPolyKoor** koor, SLAP_GRUPPE* gr) {
  // Callers have checked with MitKoordinaten that n is at least 1 and that the points lie in the
  // pool. *gr is written only at the end, so a failed allocation leaves it untouched.
  const int32_t n = e.lAnzahlPunkte;
  auto* se = static_cast<SLAP_ELEMENT*>(heap_calloc(static_cast<size_t>(n), sizeof(SLAP_ELEMENT)));
  if (!se) return false;
  const Art art = ArtVonCode(e);
  for (int32_t k = 0; k < n; ++k) {
    const tPolyKoor& p = (*koor)[e.lErsterPunkt + k];
    // The preceding corner, wrapping round: with n = 4, corner 0 is paired with corner 3.
    const tPolyKoor& q = (*koor)[e.lErsterPunkt + (k == 0 ? n - 1 : k - 1)];
    // Reversal changes only the slot written: with n = 4, corner 0 goes to slot 3 and corner 1 to
    // slot 2. The neighbour q still follows the pool order.
    SLAP_ELEMENT& s = se[art.umgekehrt ? n - 1 - k : k];
    double a[3], b[3];
    // The element's own placement is applied in double precision; the factor 0.01 and the
    // narrowing to float come last, so 250 becomes 2.5 m.
    GeoPunktTransformieren(p.tPunkt1, &e.tTrans, a);
    GeoPunktTransformieren(p.tPunkt2, &e.tTrans, b);
    for (int i = 0; i < 3; ++i) {
      s.a[i] = static_cast<float>(a[i] * 0.01);
      s.b[i] = static_cast<float>(b[i] * 0.01);
    }
    tTexturKoord t;
    // Gets the pool points as they are, before the element's transformation.
    PolyElementTexturKoordinaten(&e, &p, &q, art.su, art.sv, &t);
    std::memcpy(s.texture, t.f, sizeof s.texture);
    s.material = art.material;
    s.zero = 0;
    s.edgeMode = art.kante;
  }
  *gr = SLAP_GRUPPE{};
  // From here the group owns the corner array; the caller releases it with heap_free or
  // SlapGruppenFreigeben.
  gr->count = n;
  gr->elements = se;
  gr->material = gr->material2 = art.material;
  gr->mode = art.modus;
  return true;
}

// An element's coordinates must lie in the pool.
bool MitKoordinaten(const tPolyElement& e, int32_t koorCount) {
  // With 10 coordinates in the pool, an element starting at 6 may have 4 points but not 5.
  return e.lAnzahlPunkte >= 1 && e.lErsterPunkt >= 0 &&
         e.lErsterPunkt + e.lAnzahlPunkte <= koorCount;
}

// The cord (139) is an object placement whatever its coordinate count: its
// points are its path, which the object step bends a cylinder along, never
// a face of the slab build.
constexpr int32_t kKordel = 139;
// Both passes of TreppeSlapsErzeugen use this same test, so the number of groups filled cannot
// exceed the number allocated.
bool AlsSlap(const tPolyElement& e, int32_t koorCount) { return e.lTyp != kKordel && MitKoordinaten(e, koorCount); }

bool InStufe(int32_t code, const int32_t* codes, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (codes[i] == code) return true;
  return false;
}

// Does nothing when the status is already set, so an earlier failure also stops later stages.
// Groups sent before memory runs out stay sent; line only marks the caller in the message. The
// plain coordinate test is enough here, as none of the code lists contains the cord.
void Stufenweise(int32_t* elemCount, tPolyElement** elems, int32_t* koorCount, tPolyKoor** koor,
                 int32_t* status, const int32_t* codes, int32_t n, int32_t line) {
  if (*elemCount < 0 || *koorCount < 0 || *status != 0) return;
  for (int32_t i = 0; i < *elemCount; ++i) {
    const tPolyElement& e = (*elems)[i];
    if (!MitKoordinaten(e, *koorCount) || !InStufe(e.lTyp, codes, n)) continue;
    SLAP_GRUPPE gr;
    if (!GruppeBauen(e, koor, &gr)) {
      kq_message("Tvorba desek: nedostatek pam\xECti!", 0, 0, "tr_slap", line);
      *status = -1;
      return;
    }
    if (g_callback) g_callback(g_hostwert, &gr);
    // The corners live only as long as the callback runs; a host that needs them later has to copy
    // them.
    heap_free(const_cast<SLAP_ELEMENT*>(gr.elements));
  }
}

// The element's object name, always terminated; false when it has none.
bool NameHolen(char* buffer, int32_t size, const tPolyElement* e) {
  if (!bPolyElementNameHolen(buffer, size, e)) return false;
  // A name that fills the whole buffer would otherwise have no end. An empty name counts as no
  // name.
  buffer[size - 1] = 0;
  return buffer[0] != 0;
}

}  // namespace

void TreppeSlapsErzeugen(int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                         tPolyKoor** koor, void* target, void* context, int32_t* status) {
  if (*elemCount < 0 || *koorCount < 0 || *status != 0) return;
  int32_t anzahl = 0;
  for (int32_t i = 0; i < *elemCount; ++i)
    if (AlsSlap((*elems)[i], *koorCount)) ++anzahl;
  // Nothing to build is not an error: the status stays 0, and neither the callback nor
  // lmGenSlapsObj is called.
  if (anzahl == 0) return;
  auto* groups = static_cast<SLAP_GRUPPE*>(heap_calloc(static_cast<size_t>(anzahl), sizeof(SLAP_GRUPPE)));
  if (!groups) {
    kq_message("Tvorba desek: nedostatek pam\xECti!", 0, 0, "tr_slap", 262);
    *status = -1;
    return;
  }
  // The use flags are cleared first, so that afterwards they mark just the materials of this
  // stair's groups.
  SLAP_MATERIALLISTE* liste = TreppenMaterialListe();
  if (liste)
    for (int32_t i = 0; i < liste->lAnzahl; ++i) liste->pBenutzt[i] = 0;
  int32_t g = 0;
  for (int32_t i = 0; i < *elemCount; ++i) {
    const tPolyElement& e = (*elems)[i];
    if (!AlsSlap(e, *koorCount)) continue;
    if (!GruppeBauen(e, koor, &groups[g])) {
      kq_message("Tvorba desek: nedostatek pam\xECti!", 0, 0, "tr_slap", 285);
      // g counts finished groups only, so the one that failed is not released.
      SlapGruppenFreigeben(g, groups);
      *status = -1;
      return;
    }
    const int32_t m = groups[g].material;
    // The bound matters because the list may be shorter than the material numbers from ArtVonCode,
    // which reach 6.
    if (liste && m < liste->lAnzahl && liste->pBenutzt[m] == 0) liste->pBenutzt[m] = 1;
    if (g_callback) g_callback(g_hostwert, &groups[g]);
    ++g;
  }
  // When streaming, target and context stay unused. Unlike in Stufenweise, the groups all stay
  // allocated until the last one has been sent.
  if (g_callback) {
    SlapGruppenFreigeben(g, groups);
    *status = 0;
    return;
  }
  // The texture names "0" to "6", the block ended by an empty name.
  char namen[79] = {};
  // Each name takes two bytes, the digit and a zero from the initialiser: "6" sits at index 12,
  // and the zero at 14 forms the closing empty name.
  for (int32_t i = 0; i < kMaterialien; ++i) namen[2 * i] = static_cast<char>('0' + i);
  // Without a material list the standard table is passed with kMaterialien entries, matching
  // materials 0 to 6.
  const int32_t ok =
      liste ? lmGenSlapsObj(g, groups, liste->lAnzahl, liste->pMaterialien, namen, target, context)
            : lmGenSlapsObj(g, groups, kMaterialien, TreppenStandardMaterialien(), namen, target,
                            context);
  // Done whether or not the object was made; liste is not used after this.
  Slap32MatTreppenSetMaterials(nullptr);
  SlapGruppenFreigeben(g, groups);
  if (ok) {
    *status = 0;
  } else {
    kq_message("Tvorba desek: chyba lmGenSlapsObj", 0, 0, "tr_slap", 593);
    *status = -1;
  }
}

void StufenSlapsErzeugen(int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                         tPolyKoor** koor, int32_t* status) {
  // No code stands in more than one of the three stage lists, so an element is sent by one stage
  // at most. The count passed with a list has to match its length.
  static const int32_t codes[] = {1, 7, 8, 9, 12, 13, 14, 17, 19, 20, 121, 122, 123, 124};
  Stufenweise(elemCount, elems, koorCount, koor, status, codes, 14, 1082);
}
void WangenSlapsErzeugen(int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                         tPolyKoor** koor, int32_t* status) {
  static const int32_t codes[] = {3, 11, 15, 18};
  Stufenweise(elemCount, elems, koorCount, koor, status, codes, 4, 921);
}
void GelaenderSlapsErzeugen(int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                            tPolyKoor** koor, int32_t* status) {
  // Curved stringer pieces (15) go with the stringers only: listed here as
  // well they would reach the host twice.
  static const int32_t codes[] = {4, 5, 6, 10, 16, 125, 126};
  Stufenweise(elemCount, elems, koorCount, koor, status, codes, 7, 754);
}

void TreppeObjekteErzeugen(int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                           tPolyKoor** koor, int32_t hostValue,
                           const TREPPE_OBJEKTFUNKTIONEN* host, int32_t* status) {
  (void)status;
  ObjektPlatzierer placer(hostValue, host);
  char name[256];
  for (int32_t i = 0; i < *elemCount; ++i) {
    tPolyElement* e = pSlapPolyElementZeiger(i, elems);
    // Elements with points are the slab build's, but for the cord.
    if (!e || (e->lAnzahlPunkte >= 1 && e->lTyp != kKordel)) continue;
    const int32_t code = e->lTyp;
    // The third factor serves as a height for codes 127, 128 and 130 and as the size in all three
    // directions for 131.
    const double T = e->fFaktor3;
    int32_t klasse = -1;
    switch (code) {
      case 127: klasse = 5; break;
      case 128: klasse = 3; break;
      case 129: klasse = 2; break;
      case 130: klasse = 4; break;
      case 131: klasse = 1; break;
      case 141: klasse = 6; break;
      case 139: placer.KordelErzeugen(e, 1, 0, koor, *koorCount); continue;
      case 145: {
        if (!NameHolen(name, sizeof name, e)) continue;
        const double wanted[3] = {e->fFaktor1, e->fFaktor2, e->fFaktor3};
        // The part has to be fetched before its size is set, and the size set before it is placed.
        if (!placer.HolenMitGroesse(wanted, name, 0)) continue;
        double f[3];
        // Factors within 0.001 of zero are passed as exactly 0: 120, 0.0005, 60 becomes 120, 0,
        // 60.
        if (bPolyElementFaktorenHolen(e, &f[0], &f[1], &f[2]))
          placer.GroesseSetzen(std::fabs(f[0]) > 0.001 ? f[0] : 0,
                               std::fabs(f[1]) > 0.001 ? f[1] : 0,
                               std::fabs(f[2]) > 0.001 ? f[2] : 0);
        placer.Platzieren(e);
        continue;
      }
      default: continue;
    }
    if (!NameHolen(name, sizeof name, e)) continue;
    if (!placer.Holen(name, klasse)) continue;
    double x = 0, y = 0, z = 0;
    placer.GroesseHolen(&x, &y, &z);
    // Code 130 is only ever made lower: with T = 80 a part 100 high is set to 80, one 70 high
    // keeps its size. Codes 127 and 128 take T whatever the part's height, once it exceeds their
    // threshold.
    if ((code == 127 && T > 1.01) || (code == 128 && T > 0.01) ||
        (code == 130 && T > 1.01 && z > T))
      placer.GroesseSetzen(0, 0, T);
    else if (code == 131)
      placer.GroesseSetzen(T, T, T);
    placer.Platzieren(e);
  }
}

// A null callback switches streaming off again. The result is 1 in every case.
int32_t SlapCallbackSetzen(int32_t hostValue, TREPPE_SLAP_CALLBACK callback) {
  g_hostwert = hostValue;
  g_callback = callback;
  return 1;
}

void WarnungsSenkeZuruecksetzen();
void StufenZuruecksetzen();

void TreppenZustandZuruecksetzen() {
  StufenZuruecksetzen();
  SlapCallbackSetzen(0, nullptr);
  WarnungsSenkeZuruecksetzen();
  TreppenTexturZuruecksetzen();
}

}  // namespace fitout
