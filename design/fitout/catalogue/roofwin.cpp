// Catalogue roof windows: the catalogue object scaled and turned into the
// roof slab, its opening outlines, its edge angles; copies, deletion, save
// data and restore.
//
// Save data behind the 20-byte head (version 101):
//   OFFSET  SIZE  field
//   0       20    version, mirrored, swapped, absoluteTop, absoluteBottom (i32)
//   20      28    angleTop, angleBottom, angleLeft, angleRight (degrees),
//                 width, height, sillHeight (f32)
//   48      4     pathLength L, then L bytes of path (its zero included)
// Version 100 lacks absoluteBottom (it takes absoluteTop's value): every
// later field lies 4 bytes earlier.
#include <cstring>
#include <numbers>

#include "catalogue.h"
#include "window_intern.h"

namespace fitout {
namespace {

// Builds roof windows from catalogue entries and keeps their size, flags and edge angles in a
// record hanging on the window. One build step loads the object, places it in the slab and copies
// its opening outlines into the caller's result; creation, resizing and restore use it, directly
// or as a callback. A new window takes its values from the ini file of a folder entry or the
// stored defaults of a database entry, and from the object's own measures if neither can be read.
// The window owns its record and the record its path, while the result stays the caller's.
constexpr float kViertel = std::numbers::pi_v<float> / 2;
// The record holds degrees while the exported calls exchange radians, so angles are converted at
// that border: a stored 90 leaves as about 1.5708, and 0.7854 comes in as 45.
constexpr float kBogen = float(std::numbers::pi / 180), kGrad = float(180 / std::numbers::pi);

// Null for a window without a roof record. The cast checks nothing, so the exported calls look at
// F_Dachfenster before they use it.
DACHFENSTER_FEST* Daten(const FENSTER* w) {
  return static_cast<DACHFENSTER_FEST*>(w->F_pDachFenster);
}

// Fills the window's result from entry. With withValues the record's size and flags drive the
// placement; without it the object's own measures are used and written back into the record. A
// failed load or copy releases the result and returns 0, while an entry without outlines is
// refused before the result is touched.
int32_t Bauen(FENSTER* win, int32_t entry, bool withValues) {
  FENSTER_ERGEBNIS* res = win->F_pErgebnis;
  DACHFENSTER_FEST* r = Daten(win);
  Eintrag e;
  if (!res || !r || !EintragHolen(kDach, entry, &e) || e.umrisse->loopCount < 1) return 0;
  // Pointers still held by res are overwritten here, not freed, so the caller passes a result
  // whose arrays are already released or owned elsewhere.
  std::memset(res, 0, sizeof *res);
  res->pInstanzen = static_cast<lmiobjtyp**>(heap_calloc(1, sizeof(lmiobjtyp*)));
  res->pMatrizen = static_cast<float(*)[16]>(heap_calloc(1, sizeof(float[16])));
  res->lAnzahlInstanzen = 1;
  ObjectHeader h;
  bool ok = res->pInstanzen && res->pMatrizen &&
            FensterObjektLaden(kDach, entry, e, res, &h, &r->pPfad, &r->lPfadLaenge);
  if (!ok) {
    FensterLoescheFensterErgebnis(res);
    return 0;
  }
  const FittingRecord& f = *e.beschlag;
  const float t = win->F_WandDicke;
  const float hd = h.Tiefe(), hw = h.Breite(), hh = h.Hoehe();
  if (withValues) {
    const float w = r->fBreite, hgt = r->fHoehe;
    const bool mirrored = r->lGespiegelt != 0, swapped = r->lGetauscht != 0;
    float sy = w / hw;
    // The quarter turn lays the object's second axis, its width, along x: towards plus x at -90
    // degrees, towards minus x at +90. Mirroring changes the turn and the sign of sy makes up for
    // it, so the width is reversed just when swapped is set. Mirrored alone gives +90 with a
    // negative sy, which is plus x again. This is why ox, the outlines' factor, depends on swapped
    // alone.
    if (mirrored != swapped) sy = -sy;
    const float ox = swapped ? w / hw : -w / hw;
    const float sz = hgt / hh;
    // Distance from the slab's middle to the object's: t 0.3, frameDepth 0.05 and hd 0.1 give 0.15
    // - 0.05 - 0.05 = 0.05, which the unmirrored case turns into -0.05.
    float y = t / 2 - f.frameDepth - hd / 2;
    if (!mirrored) y = -y;
    Platzierung(res->pMatrizen[0], 1, sy, sz, mirrored ? kViertel : -kViertel, w / 2, y, hgt / 2);
    ok = UmrisseKopieren(*e.umrisse, w / 2, ox, hgt / 2, sz, t, mirrored, res);
  } else {
    Platzierung(res->pMatrizen[0], 1, 1, 1, -kViertel, hw / 2, -(t / 2 - hd / 2 - f.frameDepth),
                hh / 2);
    // These lines overwrite every value the two default readers can set, so a half-read ini file
    // leaves no trace in the record.
    r->lGespiegelt = r->lGetauscht = r->lAbsolutOben = r->lAbsolutUnten = 0;
    r->fWinkelOben = r->fWinkelUnten = r->fWinkelLinks = r->fWinkelRechts = 90.0f;
    r->fBreite = hw;
    r->fHoehe = hh;
    r->fBruestung = 0;
    ok = UmrisseKopieren(*e.umrisse, e.kopf->Breite() / 2, -1, e.kopf->Hoehe() / 2, 1, t, false,
                         res);
  }
  if (!ok) {
    FensterLoescheFensterErgebnis(res);
    return 0;
  }
  return 1;
}

// Stops at the first key that cannot be read. Fields before it keep what was read, so after false
// the record has to be built without values.
bool ReadEntryIni(int32_t entry, DACHFENSTER_FEST* r) {
  DcIni* ini = EintragIni(kDach, entry);
  if (!ini) return false;
  char section[64], k[64];
  str_ncpy(section, LoadStringID(61756), sizeof section - 1);
  const struct {
    int32_t id;
    float* to;
  } reals[] = {{61761, &r->fBreite},      {61780, &r->fHoehe},       {61764, &r->fBruestung},
               {61819, &r->fWinkelOben},  {61820, &r->fWinkelUnten}, {61821, &r->fWinkelLinks},
               {61822, &r->fWinkelRechts}};
  const struct {
    int32_t id;
    int32_t* to;
  } longs[] = {{61823, &r->lAbsolutOben},
               {61856, &r->lAbsolutUnten},
               {61784, &r->lGespiegelt},
               {61785, &r->lGetauscht}};
  bool ok = true;
  for (const auto& x : reals) {
    double v;
    str_ncpy(k, LoadStringID(x.id), sizeof k - 1);
    // The break comes before the store because v may be unset after a failed read; ok then also
    // keeps the second loop from reading.
    if (!(ok = mini_read_double(ini, section, k, &v) == 0)) break;
    *x.to = float(v);
  }
  for (const auto& x : longs) {
    if (!ok) break;
    int32_t v;
    str_ncpy(k, LoadStringID(x.id), sizeof k - 1);
    if (!(ok = mini_read_long(ini, section, k, &v) == 0)) break;
    *x.to = v != 0;
  }
  mini_close(&ini);
  return ok;
}

// The stored defaults of a database entry: false when the entry has none.
bool DbVorgabenLesen(int32_t entry, DACHFENSTER_FEST* r) {
  Eintrag e;
  if (!EintragHolen(kDach, entry, &e) || !e.vorgaben) return false;
  const uint32_t* v = e.vorgaben->words;
  float* reals[7] = {&r->fBreite,      &r->fHoehe,       &r->fBruestung,   &r->fWinkelOben,
                     &r->fWinkelUnten, &r->fWinkelLinks, &r->fWinkelRechts};
  // Word 0 is the size word and is skipped. Words 1 to 7 hold float bits, hence memcpy, and words
  // 8 to 11 flags. DachFensterFestDBSchreibeDefaults writes this same order, which differs from
  // the record's own.
  for (int i = 0; i < 7; ++i) std::memcpy(reals[i], &v[1 + i], 4);
  r->lAbsolutOben = v[8] != 0;
  r->lAbsolutUnten = v[9] != 0;
  r->lGespiegelt = v[10] != 0;
  r->lGetauscht = v[11] != 0;
  return true;
}

}  // namespace

// Frees the path before the record that points to it, then the window, and clears the caller's
// pointer. The result in F_pErgebnis is not released here.
int32_t DeleteRoofWindow(FENSTER** window) {
  if (!window || !*window) return 0;
  DACHFENSTER_FEST* r = Daten(*window);
  if (r) heap_free(r->pPfad);
  heap_free(r);
  heap_free(*window);
  *window = nullptr;
  return 1;
}

static int32_t Erzeugen(int32_t entry, FENSTER** window, float t, float wallHeight, float width,
                        float height, int32_t swapped, bool mitWerten, FENSTER_ERGEBNIS* res) {
  Eintrag e;
  if (!EintragHolen(kDach, entry, &e) || e.umrisse->loopCount < 1) return 0;
  auto* w = static_cast<FENSTER*>(heap_calloc(1, sizeof(FENSTER)));
  auto* r = static_cast<DACHFENSTER_FEST*>(heap_calloc(1, sizeof(DACHFENSTER_FEST)));
  if (!w || !r) {
    heap_free(w);
    heap_free(r);
    return 0;
  }
  r->lVersion = 101;
  if (mitWerten) {
    r->fBreite = width;
    r->fHoehe = height;
    r->lGetauscht = swapped;
  }
  w->F_IstFest = 1;
  w->F_Dachfenster = 1;
  w->F_Typ = entry;
  w->F_WandDicke = t;
  w->F_WandHoehe = wallHeight;
  w->F_pDachFenster = r;
  w->F_pErgebnis = res;
  // Numbers from the folder count upwards belong to the database part. False from either reader is
  // no error: Bauen then falls back on the object's measures.
  const bool values =
      entry >= KatalogAnzahl(kDach) ? DbVorgabenLesen(entry, r) : ReadEntryIni(entry, r);
  // By now the record may own a path from the object load, so a failure goes through
  // DeleteRoofWindow. The caller's pointer is set after success only.
  if (!Bauen(w, entry, values)) {
    DeleteRoofWindow(&w);
    return 0;
  }
  *window = w;
  return 1;
}

int32_t CreateRoofWindow(int32_t entry, FENSTER** window, float t, float wallHeight,
                         FENSTER_ERGEBNIS* res) {
  if (!window) return 0;
  if (*window) {
    return FensterWiederBauen(*window, entry, t, wallHeight, res, Daten(*window), Bauen);
  }
  return Erzeugen(entry, window, t, wallHeight, 0, 0, 0, false, res);
}

int32_t RebuildRoofWindowForWall(FENSTER* w, float t, FENSTER_ERGEBNIS* res) {
  return w ? FensterNeuBauen(w, t, res, &w->F_pDachFenster, sizeof(DACHFENSTER_FEST), Bauen) : 0;
}

int32_t CopyRoofWindowRecord(const FENSTER* source, FENSTER** copy) {
  const DACHFENSTER_FEST* from = Daten(source);
  FENSTER* w;
  void* record;
  if (!FensterKopfKopieren(source, from, sizeof(DACHFENSTER_FEST), &w, &record)) return 0;
  auto* r = static_cast<DACHFENSTER_FEST*>(record);
  w->F_pDachFenster = r;
  // Cleared before the path is copied, so that DeleteRoofWindow below cannot free a path belonging
  // to the source.
  r->pPfad = nullptr;
  if (from->lPfadLaenge > 0 && from->pPfad && !(r->pPfad = str_alloc(from->pPfad))) {
    DeleteRoofWindow(&w);
    return 0;
  }
  *copy = w;
  return 1;
}

int32_t RoofWindowSaveSize(const FENSTER* w) {
  const DACHFENSTER_FEST* r = Daten(w);
  if (!r) return 0;
  return 48 + PaarGroesse(r->lPfadLaenge, r->pPfad);
}

void RoofWindowSaveBytes(const FENSTER* w, uint8_t* out) {
  const DACHFENSTER_FEST* r = Daten(w);
  // The record's first 48 bytes are the stored format itself, five integers and then seven floats;
  // moving or adding a field within them changes the save data. There is no null test, so call
  // this just for windows whose RoofWindowSaveSize was not 0.
  std::memcpy(out, r, 48);
  out += 48;
  PaarSchreiben(out, r->lPfadLaenge, r->pPfad);
}

// Returns a new record for the caller to own, or null. A five-character path counts 6 with its
// zero, so version 101 needs 20 + 28 + 4 + 6 = 58 bytes and version 100 needs 54. The lower limit
// of 48 is version 100 with no path bytes.
DACHFENSTER_FEST* DachDatenDekodieren(const uint8_t* data, int32_t size) {
  if (!data || size < 48) return nullptr;
  auto* r = static_cast<DACHFENSTER_FEST*>(heap_calloc(1, sizeof(DACHFENSTER_FEST)));
  if (!r) return nullptr;
  std::memcpy(r, data, 16);
  int32_t at = 16;
  if (r->lVersion == 100) {
    r->lAbsolutUnten = r->lAbsolutOben;
  } else {
    std::memcpy(&r->lAbsolutUnten, data + at, 4);
    at += 4;
  }
  // Words 5 to 11 follow, then the path's pair, the last of the data.
  if (size - at < 28) {
    heap_free(r);
    return nullptr;
  }
  std::memcpy(&r->fWinkelOben, data + at, 28);
  at += 28;
  const uint8_t* p = data + at;
  int32_t left = size - at;
  // Bytes left over behind the path reject the data as a whole. The path may have been read by
  // then, so it is freed as well.
  if (!PaarLesen(p, left, &r->lPfadLaenge, &r->pPfad) || left != 0) {
    heap_free(r->pPfad);
    heap_free(r);
    return nullptr;
  }
  return r;
}

// *window must already be a window, because the address of its record pointer is formed before the
// call.
int32_t RestoreRoofWindow(FENSTER** window, float t, int32_t id, const uint8_t* data, int32_t size,
                          FENSTER_ERGEBNIS* res) {
  DACHFENSTER_FEST* r = DachDatenDekodieren(data, size);
  return FensterWiederherstellen({kDach, Bauen, DeleteRoofWindow}, window, t, id, r,
                                 r ? r->pPfad : nullptr, &(*window)->F_pDachFenster, res);
}

}  // namespace fitout

using namespace fitout;

extern "C" {

FO_EXPORT int32_t DachFensterFestErzeugeEx(int32_t entry, FENSTER** window, float wallThickness,
                                           float wallHeight, float width, float height,
                                           int32_t swapped, const DACHFENSTER_WINKEL* angles,
                                           FENSTER_ERGEBNIS* result) {
  if (!window) return 0;
  if (!*window)
    return Erzeugen(entry, window, wallThickness, wallHeight, width, height, swapped, true, result);
  FENSTER* w = *window;
  w->F_WandDicke = wallThickness;
  w->F_WandHoehe = wallHeight;
  w->F_pErgebnis = result;
  DACHFENSTER_FEST* r = w->F_Dachfenster ? Daten(w) : nullptr;
  if (!r) return 0;
  r->fBreite = width;
  r->fHoehe = height;
  r->lGetauscht = swapped;
  // Null angles keep the ones already stored; size and swapped are taken either way.
  if (angles) {
    r->fWinkelOben = angles->fWinkelOben * kGrad;
    r->fWinkelUnten = angles->fWinkelUnten * kGrad;
    r->fWinkelLinks = angles->fWinkelLinks * kGrad;
    r->fWinkelRechts = angles->fWinkelRechts * kGrad;
    r->lAbsolutOben = angles->lAbsolutOben;
    r->lAbsolutUnten = angles->lAbsolutUnten;
  }
  return Bauen(w, entry, true);
}

// The return value is the lAbsolutOben flag, so 0 can also come from a window whose flag is clear.
// DachFensterFestHoleWerte ignores it and tests the record itself.
FO_EXPORT int32_t DachFensterFestHoleWinkelInfo(const FENSTER* window, DACHFENSTER_WINKEL* a) {
  const DACHFENSTER_FEST* r = window && window->F_Dachfenster ? Daten(window) : nullptr;
  if (!r) return 0;
  if (a) {
    a->lAbsolutOben = r->lAbsolutOben;
    a->fWinkelOben = r->fWinkelOben * kBogen;
    a->lAbsolutUnten = r->lAbsolutUnten;
    a->fWinkelUnten = r->fWinkelUnten * kBogen;
    a->fWinkelLinks = r->fWinkelLinks * kBogen;
    a->fWinkelRechts = r->fWinkelRechts * kBogen;
  }
  return r->lAbsolutOben;
}

FO_EXPORT int32_t DachFensterFestHoleWerte(const FENSTER* window, DACHFENSTER_WINKEL* angles,
                                           float* width, float* height, int32_t* swapped) {
  const DACHFENSTER_FEST* r = window && window->F_Dachfenster ? Daten(window) : nullptr;
  if (!r) return 0;
  DachFensterFestHoleWinkelInfo(window, angles);
  if (width) *width = r->fBreite;
  if (height) *height = r->fHoehe;
  if (swapped) *swapped = r->lGetauscht;
  return 1;
}

FO_EXPORT int32_t DachFensterFestDBSchreibeDefaults(const FENSTER* window, char** textures,
                                                    int32_t count) {
  const DACHFENSTER_FEST* r = window && window->F_Dachfenster ? Daten(window) : nullptr;
  int32_t id = 0;
  // Folder entries answer with id 0 and have no stored defaults to write, so they end here.
  if (!r || !DachFensterFestHoleDBHandle(window, &id) || id == 0) return 0;
  // words[0] stays 0 because VorgabenSchreiben works out the size word itself.
  uint32_t words[12] = {};
  const float reals[7] = {r->fBreite,      r->fHoehe,       r->fBruestung,   r->fWinkelOben,
                          r->fWinkelUnten, r->fWinkelLinks, r->fWinkelRechts};
  std::memcpy(&words[1], reals, sizeof reals);
  words[8] = uint32_t(r->lAbsolutOben);
  words[9] = uint32_t(r->lAbsolutUnten);
  words[10] = uint32_t(r->lGespiegelt);
  words[11] = uint32_t(r->lGetauscht);
  return VorgabenSchreiben(kDach, window->F_Typ, words, textures, count);
}

}  // extern "C"
