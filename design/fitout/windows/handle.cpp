// The window handle: type lists, the host's object functions, builds and
// rebuilds of construction windows, copies, deletion and the result record.
// Catalogue wall and roof windows are handed to catalogue/.
#include <cstring>
#include <numbers>

#include "libs/designcore/include/designcore.h"
#include "window_intern.h"
#include "../catalogue/catalogue.h"

namespace fitout {
namespace {

// Serves the exported window calls and sorts them by the handle: F_IstFest and F_Dachfenster
// decide whether a window is built here as a construction window or passed to the wall or roof
// catalogue functions. KonstruktionAufbauen does the building: the old object goes, a new one is
// made, then the outlines and one instance are put into the caller's result record. The host's
// function table is registered when a type list is fetched, is shared by all windows and is
// preferred to the lm functions. The name lists stay owned here until the next successful fetch or
// FensterFreeAll.
FENSTER_OBJEKTFUNKTIONEN* g_table = nullptr;
char** g_wandListe = nullptr;
char** g_dachListe = nullptr;

// Stops at the first null entry, so a list needs a null behind its last name; allocating n + 1
// zeroed entries provides it. The reference parameter lets the caller's pointer be cleared
// together with the list.
void ListeFreigeben(char**& liste) {
  for (char** p = liste; p && *p; ++p) heap_free(*p);
  heap_free(liste);
  liste = nullptr;
}

bool IstKonstruktion(const FENSTER* w) { return w && w->F_IstFest == 0 && !w->F_Dachfenster; }

// The opening's outline of a wall face in metres.
bool UmrissAusOeffnung(const OEFFNUNG& o, FENSTER_UMRISS* u) {
  u->lAnzahl = 0;
  u->pPunkte = nullptr;
  // The opening comes in centimetres: 250 becomes 2.5.
  u->fTiefe = o.fTiefe * 0.01f;
  // An opening without points is not an error; it yields an outline with count 0 and a null array.
  if (o.lAnzahl <= 0 || !o.pPunkte) return true;
  u->pPunkte = static_cast<UMRISS_PUNKT*>(
      heap_calloc(static_cast<size_t>(o.lAnzahl), sizeof(UMRISS_PUNKT)));
  if (!u->pPunkte) return false;
  for (int32_t i = 0; i < o.lAnzahl; ++i) {
    u->pPunkte[i].x = o.pPunkte[i].x * 0.01f;
    u->pPunkte[i].y = o.pPunkte[i].y * 0.01f;
    u->pPunkte[i].flag = o.pPunkte[i].lMarke > 0 ? 1 : 0;
  }
  // Set last, so a failed allocation leaves a count of 0 instead of a count without an array
  // behind it.
  u->lAnzahl = static_cast<uint32_t>(o.lAnzahl);
  return true;
}

bool UmrisseFuellen(const FENSTER_KONSTRUKTION* r, FENSTER_ERGEBNIS* res) {
  res->pUmrisse1 = static_cast<FENSTER_UMRISS*>(heap_calloc(1, sizeof(FENSTER_UMRISS)));
  res->pUmrisse2 = static_cast<FENSTER_UMRISS*>(heap_calloc(1, sizeof(FENSTER_UMRISS)));
  // Set before the allocation check, so that FensterLoescheFensterErgebnis, which the caller runs
  // on failure, also visits the entry if just one of the two arrays was obtained.
  res->lAnzahlUmrisse = 1;
  if (!res->pUmrisse1 || !res->pUmrisse2) return false;
  OEFFNUNG a{}, b{};
  HoleFensterOeffnung(r, &a, &b);
  const bool ok = UmrissAusOeffnung(a, res->pUmrisse1) && UmrissAusOeffnung(b, res->pUmrisse2);
  EndeOeffnung(&a);
  EndeOeffnung(&b);
  return ok;
}

}  // namespace

const FENSTER_OBJEKTFUNKTIONEN* Objektfunktionen() { return g_table; }

void FensterObjektLoeschen(FENSTER* w) {
  if (!w->F_pObjekt) return;
  // lmDelObj steps in when the host has no delete function or when that function returns 0.
  if (!(g_table && g_table->DeleteObject && g_table->DeleteObject(&w->F_pObjekt)))
    lmDelObj(&w->F_pObjekt);
  w->F_pObjekt = nullptr;
}

// Returns 1 with res filled and remembered in the window, otherwise 0. instanceFailed becomes true
// only when the object was built but no instance could be made; in that case the object stays in
// the window, whereas a failure with the outlines deletes it. res must come in empty, because its
// pointers are overwritten without being freed.
int32_t KonstruktionAufbauen(FENSTER* w, FENSTER_ERGEBNIS* res, bool* instanceFailed) {
  *instanceFailed = false;
  // A rebuild replaces the object the slot held.
  FensterObjektLoeschen(w);
  LmObjInfo info{};
  if (!FensterObjektBauen(w, &w->F_pObjekt, &info)) return 0;
  if (!res || !UmrisseFuellen(w->F_pKonstruktion, res)) {
    if (res) FensterLoescheFensterErgebnis(res);
    FensterObjektLoeschen(w);
    return 0;
  }
  res->lAnzahlInstanzen = 1;
  res->pInstanzen = static_cast<lmiobjtyp**>(heap_calloc(1, sizeof(lmiobjtyp*)));
  res->pMatrizen = static_cast<float(*)[16]>(heap_calloc(1, sizeof(float[16])));
  if (res->pInstanzen && res->pMatrizen) {
    // Entries 0, 5 and 10 are the diagonal of the 3x3 part, which gives unit scale without
    // rotation; the others keep the zero from the allocation.
    res->pMatrizen[0][0] = res->pMatrizen[0][5] = res->pMatrizen[0][10] = 1.0f;
    char** names = nullptr;
    int32_t count = 0;
    KonstruktionTexturen(w->F_Typ, &names, &count);
    int32_t made = 0;
    // The instance array has room for one pointer, so the host may fill in no more than that. A
    // return of 0 hands the work to lmMakeIObj.
    if (g_table && g_table->MakeInstances)
      made = g_table->MakeInstances(w->F_pObjekt, &info, names, count, res->pInstanzen);
    if (!made)
      made = lmMakeIObj(w->F_pObjekt, 0, reinterpret_cast<void* const*>(names), 0, 0, 0, 0,
                        res->pMatrizen[0], &res->pInstanzen[0]);
    if (made) {
      // A plain reference to the caller's record, not ownership: FensterLoesche merely forgets it,
      // and the caller releases the record.
      w->F_pErgebnis = res;
      return 1;
    }
  }
  // No instance exists at this point. With the count still at 1, the release below would pass an
  // unfilled entry to the host's FreeObject, which is called without a null test.
  res->lAnzahlInstanzen = 0;
  FensterLoescheFensterErgebnis(res);
  *instanceFailed = true;
  return 0;
}

}  // namespace fitout

using namespace fitout;

extern "C" {

FO_EXPORT int32_t FensterHoleInfos(FENSTER_OBJEKTFUNKTIONEN* table, const char* folder,
                                   int32_t* total, int32_t* constructionTypes, char*** names) {
  return FensterHoleInfosDB(table, folder, nullptr, 0, total, constructionTypes, names);
}

FO_EXPORT int32_t FensterHoleInfosDB(FENSTER_OBJEKTFUNKTIONEN* table, const char* folder,
                                     const int32_t* ids, int32_t idCount, int32_t* total,
                                     int32_t* constructionTypes, char*** names) {
  // Both counts are cleared before the argument check, so a caller that passes bad arguments reads
  // 0 and not an old value.
  if (total) *total = 0;
  if (constructionTypes) *constructionTypes = 0;
  if (!table || !total || !constructionTypes || !names) return 0;
  g_table = table;
  *constructionTypes = 3;
  // The construction types, then the catalogue's entries of the folder.
  int32_t katalog = KatalogLesen(kWand, folder);
  if (idCount > 0 && !AppendDatabaseEntries(kWand, ids, idCount, &katalog)) return 0;
  // Construction types take indexes 0 to 2 and catalogue entries follow: 5 entries give a total of
  // 8, and index 3 is catalogue entry 0. FensterErzeugeV3 and FensterGetTextures undo this with
  // type - 3.
  const int32_t n = 3 + katalog;
  auto** liste = static_cast<char**>(heap_calloc(size_t(n) + 1, sizeof(char*)));
  if (!liste) return 0;
  if (!AppendTypeNames(kWand, liste, 3)) {
    ListeFreigeben(liste);
    return 0;
  }
  // The order is tied to the construction type numbers, since caption i names type i.
  const int32_t captions[3] = {61794, 61795, 62004};
  for (int32_t i = 0; i < 3; ++i) {
    liste[i] = str_alloc(LoadStringID(captions[i]));
    if (!liste[i]) {
      ListeFreigeben(liste);
      return 0;
    }
  }
  // The old list is freed only once the new one is complete, so a failed call leaves the names
  // handed out earlier valid. A successful one invalidates them.
  ListeFreigeben(g_wandListe);
  g_wandListe = liste;
  *total = n;
  *names = liste;
  return 1;
}

FO_EXPORT int32_t DachFensterHoleInfos(FENSTER_OBJEKTFUNKTIONEN* table, const char* folder,
                                       int32_t* total, int32_t* constructionTypes,
                                       char*** names) {
  return DachFensterHoleInfosDB(table, folder, nullptr, 0, total, constructionTypes, names);
}

FO_EXPORT int32_t DachFensterHoleInfosDB(FENSTER_OBJEKTFUNKTIONEN* table, const char* folder,
                                         const int32_t* ids, int32_t idCount, int32_t* total,
                                         int32_t* constructionTypes, char*** names) {
  if (total) *total = 0;
  if (constructionTypes) *constructionTypes = 0;
  g_table = table;  // a null table unregisters
  if (!table || !total || !names) return 0;
  int32_t n = KatalogLesen(kDach, folder);
  if (idCount > 0 && !AppendDatabaseEntries(kDach, ids, idCount, &n)) return 0;
  // An empty roof list counts as failure, unlike the wall list, which has at least its three
  // construction types. The table set above stays registered even so.
  if (n <= 0) return 0;
  auto** liste = static_cast<char**>(heap_calloc(size_t(n) + 1, sizeof(char*)));
  if (!liste) return 0;
  if (!AppendTypeNames(kDach, liste, 0)) {
    ListeFreigeben(liste);
    return 0;
  }
  ListeFreigeben(g_dachListe);
  g_dachListe = liste;
  *total = n;
  *names = liste;
  return 1;
}

FO_EXPORT int32_t FensterErzeuge(int32_t type, FENSTER** window, float wallThickness,
                                 float wallHeight, FENSTER_ERGEBNIS* result) {
  // Both mitre angles default to pi / 4 radians, that is 45 degrees.
  return FensterErzeugeV3(type, window, wallThickness, wallHeight, std::numbers::pi_v<float> / 4, std::numbers::pi_v<float> / 4,
                          result);
}

FO_EXPORT int32_t FensterErzeugeV3(int32_t type, FENSTER** window, float wallThickness,
                                   float wallHeight, float mitreLeft, float mitreRight,
                                   FENSTER_ERGEBNIS* result) {
  if (!window) return 0;
  // An existing handle decides by itself what is rebuilt, and type is ignored; type matters only
  // while *window is null. Then 5 means catalogue entry 2, and 0 to 2 create a construction
  // window. An existing roof window is turned away by the IstKonstruktion test.
  if (*window && (*window)->F_IstFest == 1 && !(*window)->F_Dachfenster)
    return CreateWallWindow((*window)->F_Typ, window, wallThickness, wallHeight, result);
  if (!*window && type >= 3)
    return CreateWallWindow(type - 3, window, wallThickness, wallHeight, result);
  if (*window) {
    if (!IstKonstruktion(*window) || !(*window)->F_pKonstruktion) return 0;
  } else {
    if (type < 0 || type > 2) return 0;
    if (!HandleSichern(type, window, wallThickness, wallHeight, mitreLeft, mitreRight)) return 0;
  }
  FENSTER* w = *window;
  w->F_IstFest = 0;
  FENSTER_KONSTRUKTION* r = w->F_pKonstruktion;
  // Metres to centimetres: a wall of 0.365 is stored as 36.5.
  r->FK_dWandDicke = wallThickness * 100.0;
  r->FK_dGWinkelLinks = mitreLeft;
  r->FK_dGWinkelRechts = mitreRight;
  return KonstruktionBauen(window, result);
}

FO_EXPORT int32_t DachFensterErzeuge(int32_t type, FENSTER** window, float wallThickness,
                                     float wallHeight, FENSTER_ERGEBNIS* result) {
  // An existing handle has to be a roof window; its own F_Typ then overrides the type passed in.
  if (window && *window && !(*window)->F_Dachfenster) return 0;
  return CreateRoofWindow(window && *window ? (*window)->F_Typ : type, window, wallThickness,
                          wallHeight, result);
}

FO_EXPORT int32_t FensterNeueWandDicke(FENSTER* window, float wallThickness,
                                       FENSTER_ERGEBNIS* result) {
  if (window && window->F_IstFest == 1)
    return window->F_Dachfenster ? RebuildRoofWindowForWall(window, wallThickness, result)
                                 : RebuildWallWindowForWall(window, wallThickness, result);
  if (!window || !IstKonstruktion(window) || !result || !window->F_pKonstruktion) return 0;
  // The thickness is held twice, in metres in the handle and in centimetres in the construction
  // record, and both must change together.
  window->F_WandDicke = wallThickness;
  window->F_pKonstruktion->FK_dWandDicke = wallThickness * 100.0;
  // The record has to be released first, because KonstruktionAufbauen overwrites its pointers. It
  // must therefore arrive either zeroed or filled by an earlier build.
  FensterLoescheFensterErgebnis(result);
  bool instanceFailed = false;
  return KonstruktionAufbauen(window, result, &instanceFailed);
}

FO_EXPORT int32_t FensterKopiereHandle(const FENSTER* source, FENSTER** copy) {
  if (!source || !copy) return 0;
  *copy = nullptr;
  if (source->F_IstFest == 1)
    return source->F_Dachfenster ? CopyRoofWindowRecord(source, copy)
                                 : CopyWallWindowRecord(source, copy);
  if (!IstKonstruktion(source) || !source->F_pKonstruktion) return 0;
  auto* w = static_cast<FENSTER*>(heap_malloc(sizeof(FENSTER)));
  if (!w) return 0;
  *w = *source;
  // The struct copy above duplicated the pointers too. They are cleared so that two handles never
  // delete the same object; the copy gets its own construction record and starts without object or
  // result.
  w->F_pWandFenster = nullptr;
  w->F_pObjekt = nullptr;
  w->F_pErgebnis = nullptr;
  w->F_pKonstruktion = KonstruktionKopieren(source->F_pKonstruktion);
  if (!w->F_pKonstruktion) {
    heap_free(w);
    return 0;
  }
  *copy = w;
  return 1;
}

FO_EXPORT int32_t FensterLoesche(FENSTER** window) {
  // Deleting nothing counts as success, so a handle already set to null can be passed again.
  if (!window || !*window) return 1;
  FENSTER* w = *window;
  if (w->F_IstFest == 1) {
    if (w->F_Dachfenster)
      DeleteRoofWindow(window);
    else
      DeleteWallWindow(window);
    return 1;
  }
  w->F_pErgebnis = nullptr;
  KonstruktionLoeschen(w->F_pKonstruktion);
  w->F_pKonstruktion = nullptr;
  FensterObjektLoeschen(w);
  heap_free(w);
  *window = nullptr;
  return 1;
}

FO_EXPORT int32_t FensterLoescheFensterErgebnis(FENSTER_ERGEBNIS* r) {
  if (!r) return 1;
  for (uint32_t i = 0; i < r->lAnzahlUmrisse; ++i) {
    if (r->pUmrisse1) heap_free(r->pUmrisse1[i].pPunkte);
    if (r->pUmrisse2) heap_free(r->pUmrisse2[i].pPunkte);
  }
  heap_free(r->pUmrisse1);
  heap_free(r->pUmrisse2);
  for (uint32_t i = 0; r->pInstanzen && i < r->lAnzahlInstanzen; ++i) {
    // When the host has a FreeObject function it takes over completely; its outcome is not looked
    // at and lmDelIObj is not tried afterwards.
    if (g_table && g_table->FreeObject)
      g_table->FreeObject(&r->pInstanzen[i]);
    else if (r->pInstanzen[i])
      lmDelIObj(&r->pInstanzen[i], nullptr);
  }
  heap_free(r->pInstanzen);
  heap_free(r->pMatrizen);
  // Zeroed counts and pointers make a second release of the same record do nothing, and make the
  // record ready for the next build.
  std::memset(r, 0, sizeof *r);
  return 1;
}

FO_EXPORT int32_t FensterHoleDBHandle(const FENSTER* window, int32_t* id) {
  if (!window || window->F_IstFest != 1) return 0;  // construction windows have none
  return window->F_Dachfenster ? DachFensterFestHoleDBHandle(window, id)
                               : FensterFestHoleDBHandle(window, id);
}

FO_EXPORT int32_t FensterGetTextures(int32_t type, char*** names, int32_t* count) {
  if (type < 0 || !names || !count) return 0;
  if (type >= 3) return GetCatalogueTextures(kWand, type - 3, names, count);
  return KonstruktionTexturen(type, names, count);
}

FO_EXPORT int32_t DachFensterGetTextures(int32_t type, char*** names, int32_t* count) {
  return GetCatalogueTextures(kDach, type, names, count);
}

// Name lists handed out by the two HoleInfos calls are invalid afterwards. g_table is left
// registered, so windows that still exist can be deleted through the host.
FO_EXPORT void FensterFreeAll(void) {
  KonstruktionTexturenFreigeben();
  KonstruktionDefaultsVergessen();
  ListeFreigeben(g_wandListe);
  ListeFreigeben(g_dachListe);
  FensterFestFreeAll();
  DachFensterFestFreeAll();
}

FO_EXPORT int32_t dFensterMindestHoehe(const FENSTER* window, double* height) {
  if (!height) return 0;
  *height = 0;
  if (!window) return 0;
  // Catalogue and roof windows report success with a height of 0, as do construction windows other
  // than FK_ART_TERRA.
  if (!IstKonstruktion(window)) return 1;
  FENSTER* copy = nullptr;
  // The geometry call writes into the record it is given, so it runs on a copy and the caller's
  // window stays as it was.
  if (!FensterKopiereHandle(window, &copy)) return 0;
  int32_t result = 1;
  FENSTER_KONSTRUKTION* r = copy->F_pKonstruktion;
  if (!r) {
    result = 0;
  } else if (r->FK_Art == FK_ART_TERRA) {
    int32_t error = 0;
    AbgeleiteteFreigeben(r);
    TerraGeometryMitMeldung(r, &error);
    if (error)
      result = 0;
    else
      *height = r->FV_TE_dMindestHoeheOberlicht;
  }
  // Success and geometry failure both end here, so the copy is released either way.
  FensterLoesche(&copy);
  return result;
}

}  // extern "C"
