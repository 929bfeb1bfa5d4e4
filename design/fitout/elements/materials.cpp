// Material lists: the window and stair defaults, the four registration
// slots, and the roof and dormer defaults that roofgen holds.
#include <cstring>

#include "libs/designcore/include/designcore.h"
#include "libs/designcore/include/designlibs.h"
#include "../windows/window_intern.h"

namespace fitout {
namespace {

constexpr int32_t kFensterAnzahl = 8;
constexpr int32_t kTreppenAnzahl = 7;
constexpr int32_t kDachAnzahl = 7;

SLAP_MATERIAL Mat(float r, float g, float b, float r2, float g2, float b2, float t, float f1,
                  float f2, float f3, float e, int32_t tex, int32_t sw) {
  SLAP_MATERIAL m{};
  m.color[0] = r;
  m.color[1] = g;
  m.color[2] = b;
  m.color2[0] = r2;
  m.color2[1] = g2;
  m.color2[2] = b2;
  m.transparency = t;
  m.factors[0] = f1;
  m.factors[1] = f2;
  m.factors[2] = f3;
  m.exponent = e;
  m.texture = tex;
  m.textureSwitch = sw;
  return m;
}

// Built once at the first call of T() and constant from then on, so the getters can hand out
// pointers into it.
struct Tabellen {
  SLAP_MATERIAL fenster[kFensterAnzahl];
  SLAP_MATERIAL treppe[kTreppenAnzahl];
  Tabellen() {
    // The index doubles as the texture number, so part i uses texture i with its switch on. Window
    // parts 6 and 7 have the switch off.
    for (int32_t i = 0; i < 6; ++i) fenster[i] = Mat(1, 1, 1, 1, 1, 1, 0, 0.5f, 0.5f, 0.2f, 0, i, 1);
    fenster[6] = Mat(0.8f, 0.7f, 0.3f, 1, 1, 1, 0, 0.2f, 0.4f, 0.4f, 3.0f, 0, 0);
    fenster[7] = Mat(0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.4f, 0.4f, 0.2f, 0.4f, 3.0f, 0, 0);
    for (int32_t i = 0; i < kTreppenAnzahl; ++i)
      treppe[i] = Mat(1, 1, 1, 1, 1, 1, 0, 0.5f, 0.5f, 0.2f, 0, i, 1);
  }
};
const Tabellen& T() {
  static const Tabellen t;
  return t;
}

enum Slot { kTreppe, kFenster, kDach, kGaube };
// Holds the callers' own lists, not copies. A list must stay alive while it is registered.
SLAP_MATERIALLISTE* g_slot[4] = {};

// Meant for two calls: a non-zero mode reports the count so the caller can allocate its arrays,
// and mode 0 fills them.
void Holen(int32_t mode, SLAP_MATERIALLISTE* l, const SLAP_MATERIAL* tabelle, int32_t anzahl) {
  if (!l) return;
  if (mode != 0) {
    l->lAnzahl = anzahl;
    return;
  }
  // The count is trusted only within the table.
  const int32_t n = l->lAnzahl < 0 ? 0 : (l->lAnzahl > anzahl ? anzahl : l->lAnzahl);
  if (n > 0 && (!l->pMaterialien || !l->pBenutzt)) return;
  for (int32_t i = 0; i < n; ++i) {
    l->pMaterialien[i] = tabelle[i];
    // Filling also resets the used mark of each part it writes.
    l->pBenutzt[i] = 0;
  }
}

// A list must hold at least the family's default count: the builders index
// it by their part numbers.
int32_t Setzen(Slot s, SLAP_MATERIALLISTE* l, int32_t mindestens) {
  // The slot is emptied before the checks, so a refused list also removes the one registered
  // before. Passing null is thus a way to unregister.
  g_slot[s] = nullptr;
  if (!l || l->lAnzahl < mindestens || !l->pMaterialien || !l->pBenutzt) return 0;
  g_slot[s] = l;
  return 1;
}

using Getter = int32_t (*)(int32_t, SLAP_MATERIALLISTE*);
// Looks the function up by name in roofgen, so the roof and dormer defaults have no table here. A
// result of 0 can also mean that the function was not found.
int32_t Weiter(const char* entry, int32_t mode, SLAP_MATERIALLISTE* l) {
  auto f = reinterpret_cast<Getter>(dc_bind(dclib::kRoofGen, entry));
  return f ? f(mode, l) : 0;  // without roofgen the list stays as it is
}

}  // namespace

SLAP_MATERIALLISTE* FensterMaterialListe() { return g_slot[kFenster]; }
const SLAP_MATERIAL* FensterStandardMaterialien() { return T().fenster; }
// The first window material, plain white with texture 0.
const SLAP_MATERIAL* SlapMaterial() { return &T().fenster[0]; }
SLAP_MATERIALLISTE* TreppenMaterialListe() { return g_slot[kTreppe]; }
const SLAP_MATERIAL* TreppenStandardMaterialien() { return T().treppe; }

// Each group owns its element array, so these go before the array of groups. The cast only removes
// the const that the groups put on their elements.
void SlapGruppenFreigeben(int32_t count, SLAP_GRUPPE* groups) {
  if (!groups) return;
  for (int32_t i = 0; i < count; ++i) heap_free(const_cast<SLAP_ELEMENT*>(groups[i].elements));
  heap_free(groups);
}

}  // namespace fitout

using namespace fitout;

extern "C" {

// Returns nothing, so a caller cannot tell from the call whether a list without arrays was
// skipped.
FO_EXPORT void Slap32MatFensterGetMaterials(int32_t mode, SLAP_MATERIALLISTE* list) {
  Holen(mode, list, T().fenster, kFensterAnzahl);
}
FO_EXPORT void Slap32MatTreppenGetMaterials(int32_t mode, SLAP_MATERIALLISTE* list) {
  Holen(mode, list, T().treppe, kTreppenAnzahl);
}
// Unlike the window and stair getters this one returns a value, the one roofgen's function gives.
FO_EXPORT int32_t Slap32MatDaecherGetMaterials(int32_t mode, SLAP_MATERIALLISTE* list) {
  return Weiter("DaecherGetMaterials", mode, list);
}
FO_EXPORT int32_t Slap32MatGaubenGetMaterials(int32_t mode, SLAP_MATERIALLISTE* list) {
  return Weiter("GaubenGetMaterials", mode, list);
}
// Returns 1 when the list is registered. It needs room for at least 8 materials, and a longer list
// is accepted.
FO_EXPORT int32_t Slap32MatFensterSetMaterials(SLAP_MATERIALLISTE* list) {
  return Setzen(kFenster, list, kFensterAnzahl);
}
FO_EXPORT int32_t Slap32MatTreppenSetMaterials(SLAP_MATERIALLISTE* list) {
  return Setzen(kTreppe, list, kTreppenAnzahl);
}
FO_EXPORT int32_t Slap32MatDaecherSetMaterials(SLAP_MATERIALLISTE* list) {
  return Setzen(kDach, list, kDachAnzahl);
}
// Dormers share the roof's minimum of 7 but have a slot of their own, so both lists can be
// registered side by side.
FO_EXPORT int32_t Slap32MatGaubenSetMaterials(SLAP_MATERIALLISTE* list) {
  return Setzen(kGaube, list, kDachAnzahl);
}
// Null until a roof list has been accepted, and null again after one is refused.
FO_EXPORT SLAP_MATERIALLISTE* Slap32MatGetDaecherListPtr(void) { return g_slot[kDach]; }
FO_EXPORT SLAP_MATERIALLISTE* Slap32MatGetGaubenListPtr(void) { return g_slot[kGaube]; }

}  // extern "C"
