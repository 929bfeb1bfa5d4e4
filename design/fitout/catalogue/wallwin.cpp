// Catalogue wall windows: the catalogue object scaled into the wall at its
// sill height, its inner and outer sills, its opening outlines; copies,
// deletion, save data and restore. Entries of the host's database load
// their object and sills through the host and keep no path.
//
// Save data behind the 20-byte head:
//   OFFSET  SIZE  field
//   0       28    mirrored, swapped, noInnerSill, noOuterSill (i32),
//                 width, height, sillHeight (f32)
//   28      4     pathLength L1, then L1 bytes of path (its zero included)
//   32+L1   4     innerLength L2, then the inner sill name
//   36+L1+L2 4    outerLength L3, then the outer sill name
#include <cstring>
#include <numbers>

#include "catalogue.h"
#include "window_intern.h"

namespace fitout {
namespace {

// A quarter turn. The placements scale depth on an object's first axis and width on its second,
// and turning by plus or minus this angle brings the width along the wall.
constexpr float kViertel = std::numbers::pi_v<float> / 2;

FENSTER_FEST* Daten(const FENSTER* w) { return static_cast<FENSTER_FEST*>(w->F_pWandFenster); }

// The stored length counts the terminating zero, so "abc" gives 4 and 0 is left to mean that no
// text is held.
bool TextSetzen(char** text, int32_t* length, const char* value) {
  *text = str_alloc(value);
  if (!*text) return false;
  *length = int32_t(std::strlen(value)) + 1;
  return true;
}

void ErgebnisLeeren(FENSTER_ERGEBNIS* res) {
  if (res) FensterLoescheFensterErgebnis(res);
}

// One sill into the next slot; false when it is missing (the slot stays free).
// A folder entry's sills lie in the catalogue folder; a database entry's
// are named to the host as stored.
bool SillSetzen(const char* name, int32_t length, bool db, lmiobjtyp** slot, float* m, float w,
                float a, bool mirrored, bool inner, const FittingRecord& f, float t, float s) {
  // A length of 1 is the terminating zero alone, which is an empty name.
  if (length < 2 || !name) return false;
  ObjectHeader h;
  if (db) {
    if (!DbBeschlagLaden(name, length, slot, &h)) return false;
  } else {
    char path[DC_MAX_PATH];
    if (!fio_makepath(path, nullptr, KatalogOrdner(kWand), name)) return false;
    if (!ObjektLaden(path, slot, &h)) return false;
  }
  const float d = h.Tiefe(), bw = h.Breite(), bh = h.Hoehe();
  // Stretches the sill in depth so that both sills meet in the plane t / 2 - frameDepth, where the
  // window's outer face lies. With t 0.30, frameDepth 0.07, innerExtra 0.02 and outerExtra 0.03,
  // the inner sill becomes 0.25 deep and spans -0.17 to 0.08, and the outer one becomes 0.10 deep
  // and spans 0.08 to 0.18.
  const float s0 =
      inner ? (t - f.frameDepth + f.innerExtra) / d : (f.outerExtra + f.frameDepth) / d;
  float y = inner ? s0 * d / 2 - (t / 2 + f.innerExtra) : t / 2 - f.frameDepth + s0 * d / 2;
  // A mirrored window has its outer face on the other side of the wall's middle plane, so its
  // sills change sides with it.
  if (mirrored) y = -y;
  // The sill's top ends 0.002 above the sill height: with s 0.9 and a height of 0.04 its centre is
  // at 0.882 and its top at 0.902.
  Platzierung(m, s0, w / bw, 1.0f, a, w / 2, y, s - bh / 2 + 0.002f);
  return true;
}

// The build: with values from the record, or with the object's own size
// (defaults). 1 on success; on failure the result keeps nothing.
int32_t Bauen(FENSTER* win, int32_t entry, bool withValues) {
  FENSTER_ERGEBNIS* res = win->F_pErgebnis;
  FENSTER_FEST* r = Daten(win);
  Eintrag e;
  if (!res || !r || !EintragHolen(kWand, entry, &e) || e.umrisse->loopCount < 1) return 0;
  // Zeroing frees nothing, so arrays from an earlier build must be released before this point, as
  // FensterNeuBauen does.
  std::memset(res, 0, sizeof *res);
  // Three slots are the most a window needs: the object, the inner sill and the outer sill.
  res->pInstanzen = static_cast<lmiobjtyp**>(heap_calloc(3, sizeof(lmiobjtyp*)));
  res->pMatrizen = static_cast<float(*)[16]>(heap_calloc(3, sizeof(float[16])));
  if (!res->pInstanzen || !res->pMatrizen) {
    ErgebnisLeeren(res);
    return 0;
  }
  res->lAnzahlInstanzen = 1;
  // Elements 0, 5, 10 and 15 are the diagonal, so each matrix starts as the identity, including
  // those of slots that stay unused.
  for (int i = 0; i < 3; ++i)
    res->pMatrizen[i][0] = res->pMatrizen[i][5] = res->pMatrizen[i][10] = res->pMatrizen[i][15] = 1;
  ObjectHeader h;
  const bool db = e.dbId != 0;
  if (!FensterObjektLaden(kWand, entry, e, res, &h, &r->pPfad, &r->lPfadLaenge)) {
    ErgebnisLeeren(res);
    return 0;
  }
  const FittingRecord& f = *e.beschlag;
  const float t = win->F_WandDicke;
  const float hd = h.Tiefe(), hw = h.Breite(), hh = h.Hoehe();
  float w, s, a;
  bool mirrored;
  bool ok;
  if (withValues) {
    w = r->fBreite;
    s = r->fBruestung;
    const float hgt = r->fHoehe;
    mirrored = r->lGespiegelt != 0;
    const bool swapped = r->lGetauscht != 0;
    float sy = w / hw;
    // Mirroring and swapping each reverse the object along its width. When both are set the
    // reversals cancel and the scale stays positive.
    if (mirrored != swapped) sy = -sy;
    // The outlines take only the swap in their scale, because mirroring reaches UmrisseKopieren as
    // an argument of its own.
    const float ox = swapped ? -w / hw : w / hw;
    const float sz = hgt / hh;
    a = mirrored ? kViertel : -kViertel;
    // Puts the object's outer face frameDepth inside the wall's outer face. With t 0.30,
    // frameDepth 0.07 and an object 0.08 deep, the centre is at 0.04 and the object spans 0 to
    // 0.08.
    float y = t / 2 - f.frameDepth - hd / 2;
    if (mirrored) y = -y;
    Platzierung(res->pMatrizen[0], 1, sy, sz, a, w / 2, y, hgt / 2 + s);
    ok = UmrisseKopieren(*e.umrisse, w / 2, ox, hgt / 2 + s, sz, t, !mirrored, res);
  } else {
    // The sill height is 0.9 unless the object states a positive centre height, from which half
    // the height in the entry's head is taken.
    s = 0.9f;
    if (h.Mitte() > 0) s = h.Mitte() - e.kopf->Hoehe() / 2;
    // Lowers a window that would rise above the wall until its top is 0.02 below the wall's top.
    // With height 1.4, sill 1.2 and wall 2.5, the sill drops by 0.12 to 1.08 and the top ends at
    // 2.48.
    if (hh + s > win->F_WandHoehe) s -= hh + s - win->F_WandHoehe + 0.02f;
    // A window nearly as high as the wall or higher would end below the floor: height 2.6 in a
    // wall of 2.5 takes 0.9 to -0.12, which becomes 0.
    if (s < 0) s = 0;
    w = hw;
    a = -kViertel;
    mirrored = false;
    Platzierung(res->pMatrizen[0], 1, 1, 1, a, hw / 2, t / 2 - hd / 2 - f.frameDepth, hh / 2 + s);
    // The sizes chosen here go into the record, so a later build with values repeats this window
    // and FensterFestHoleWerte reports it.
    r->lGespiegelt = r->lGetauscht = 0;
    r->fBreite = hw;
    r->fHoehe = hh;
    r->fBruestung = s;
    ok = UmrisseKopieren(*e.umrisse, e.kopf->Breite() / 2, 1, e.kopf->Hoehe() / 2 + s, 1, t, true,
                         res);
  }
  if (!ok) {
    ErgebnisLeeren(res);
    return 0;
  }
  // Sills in the slots that follow, without gaps.
  uint32_t next = 1;
  // The slot index moves on only after a sill is placed, so without an inner sill the outer one
  // lands in slot 1.
  if (SillSetzen(f.innerName, f.innerLength, db, &res->pInstanzen[next], res->pMatrizen[next], w, a,
                 mirrored, true, f, t, s)) {
    ++next;
    // A name already in the record stays. Only a record without one, such as a new handle's, takes
    // it from the fitting.
    if (r->lInnenLaenge < 1 && !TextSetzen(&r->pInnenName, &r->lInnenLaenge, f.innerName))
      ok = false;
  }
  // Set before ok is looked at, so that the count covers the inner sill even when storing its name
  // failed and the result is about to be cleared.
  res->lAnzahlInstanzen = next;
  if (ok && SillSetzen(f.outerName, f.outerLength, db, &res->pInstanzen[next], res->pMatrizen[next],
                       w, a, mirrored, false, f, t, s)) {
    ++next;
    if (r->lAussenLaenge < 1 && !TextSetzen(&r->pAussenName, &r->lAussenLaenge, f.outerName))
      ok = false;
  }
  res->lAnzahlInstanzen = next;
  if (!ok) {
    ErgebnisLeeren(res);
    return 0;
  }
  return 1;
}

// Reads all seven values into locals first. If one is missing the record stays untouched, and
// CreateWallWindow then builds with the object's own size.
bool ReadEntryIni(int32_t entry, FENSTER_FEST* r) {
  DcIni* ini = EintragIni(kWand, entry);
  if (!ini) return false;
  char section[64];
  str_ncpy(section, LoadStringID(61756), sizeof section - 1);
  // Every key shares the one buffer k, so a key must be used up before the next is fetched. The &&
  // chain keeps that order and stops at the first failure.
  auto key = [](int32_t id, char* buf) {
    str_ncpy(buf, LoadStringID(id), 63);
    return buf;
  };
  char k[64];
  double w, h, s;
  int32_t m, sw, in, out;
  const bool ok = mini_read_double(ini, section, key(61761, k), &w) == 0 &&
                  mini_read_double(ini, section, key(61780, k), &h) == 0 &&
                  mini_read_double(ini, section, key(61764, k), &s) == 0 &&
                  mini_read_long(ini, section, key(61784, k), &m) == 0 &&
                  mini_read_long(ini, section, key(61785, k), &sw) == 0 &&
                  mini_read_long(ini, section, key(61786, k), &in) == 0 &&
                  mini_read_long(ini, section, key(61787, k), &out) == 0;
  mini_close(&ini);
  if (!ok) return false;
  r->fBreite = float(w);
  r->fHoehe = float(h);
  r->fBruestung = float(s);
  r->lGespiegelt = m != 0;
  r->lGetauscht = sw != 0;
  // The file says whether a sill is present and the record says whether it is left out, hence the
  // comparison with 0.
  r->lOhneFBInnen = in == 0;
  r->lOhneFBAussen = out == 0;
  return true;
}

// The stored defaults of a database entry: false when the entry has none
// (a folder entry, or a store without defaults).
bool DbVorgabenLesen(int32_t entry, FENSTER_FEST* r) {
  Eintrag e;
  if (!EintragHolen(kWand, entry, &e) || !e.vorgaben) return false;
  // The word order must match FensterFestDBSchreibeDefaults. Word 0 is not read, words 1 to 3 hold
  // the bit patterns of floats, and words 6 and 7 are 1 for a sill that is present.
  const uint32_t* v = e.vorgaben->words;
  std::memcpy(&r->fBreite, &v[1], 4);
  std::memcpy(&r->fHoehe, &v[2], 4);
  std::memcpy(&r->fBruestung, &v[3], 4);
  r->lGespiegelt = v[4] != 0;
  r->lGetauscht = v[5] != 0;
  r->lOhneFBInnen = v[6] == 0;
  r->lOhneFBAussen = v[7] == 0;
  return true;
}

// Makes a handle with an empty record but builds nothing. The zeroed text lengths tell the first
// build to store the path and the sill names. The result is only pointed to and stays with the
// caller.
FENSTER* NeuerHandle(int32_t entry, float t, float wallHeight, FENSTER_ERGEBNIS* res) {
  Eintrag e;
  if (!EintragHolen(kWand, entry, &e) || e.umrisse->loopCount < 1) return nullptr;
  auto* w = static_cast<FENSTER*>(heap_calloc(1, sizeof(FENSTER)));
  auto* r = static_cast<FENSTER_FEST*>(heap_calloc(1, sizeof(FENSTER_FEST)));
  if (!w || !r) {
    heap_free(w);
    heap_free(r);
    return nullptr;
  }
  w->F_IstFest = 1;
  w->F_Typ = entry;
  w->F_WandDicke = t;
  w->F_WandHoehe = wallHeight;
  w->F_pWandFenster = r;
  w->F_pErgebnis = res;
  return w;
}

}  // namespace

// Also takes a record that decoding filled only in part, whose remaining text pointers are still
// null.
void WandDatenFreigeben(FENSTER_FEST* r) {
  if (!r) return;
  heap_free(r->pPfad);
  heap_free(r->pInnenName);
  heap_free(r->pAussenName);
  heap_free(r);
}

// Frees the record and the handle and sets the caller's pointer to null. The result behind
// F_pErgebnis is not released here.
int32_t DeleteWallWindow(FENSTER** window) {
  if (!window || !*window) return 0;
  FENSTER* w = *window;
  WandDatenFreigeben(Daten(w));
  heap_free(w);
  *window = nullptr;
  return 1;
}

// An existing handle is built again from the values in its record and survives a failure. A new
// one takes the entry's stored defaults, or the object's size if there are none, and reaches the
// caller only once its build has succeeded.
int32_t CreateWallWindow(int32_t entry, FENSTER** window, float t, float wallHeight,
                         FENSTER_ERGEBNIS* res) {
  if (!window) return 0;
  if (*window) {
    return FensterWiederBauen(*window, entry, t, wallHeight, res, Daten(*window), Bauen);
  }
  FENSTER* w = NeuerHandle(entry, t, wallHeight, res);
  if (!w) return 0;
  // Indexes from the folder count upwards are database entries: with 12 folder entries, 0 to 11
  // read the ini file and 12 is the first to read stored words.
  const bool values = entry >= KatalogAnzahl(kWand) ? DbVorgabenLesen(entry, Daten(w))
                                                    : ReadEntryIni(entry, Daten(w));
  if (!Bauen(w, entry, values)) {
    DeleteWallWindow(&w);
    return 0;
  }
  *window = w;
  return 1;
}

int32_t RebuildWallWindowForWall(FENSTER* w, float t, FENSTER_ERGEBNIS* res) {
  return w ? FensterNeuBauen(w, t, res, &w->F_pWandFenster, sizeof(FENSTER_FEST), Bauen) : 0;
}

int32_t CopyWallWindowRecord(const FENSTER* source, FENSTER** copy) {
  const FENSTER_FEST* from = Daten(source);
  FENSTER* w;
  void* record;
  if (!FensterKopfKopieren(source, from, sizeof(FENSTER_FEST), &w, &record)) return 0;
  auto* r = static_cast<FENSTER_FEST*>(record);
  // The record was copied byte by byte, so its three text pointers still belong to the source. All
  // of them must be replaced before DeleteWallWindow may run on the copy, or it would free the
  // source's texts.
  r->pPfad = r->lPfadLaenge > 0 && from->pPfad ? str_alloc(from->pPfad) : nullptr;
  r->pInnenName = r->lInnenLaenge > 0 && from->pInnenName ? str_alloc(from->pInnenName) : nullptr;
  r->pAussenName =
      r->lAussenLaenge > 0 && from->pAussenName ? str_alloc(from->pAussenName) : nullptr;
  w->F_pWandFenster = r;
  // A null text counts as a failure only where the source had one to copy.
  if ((r->lPfadLaenge > 0 && from->pPfad && !r->pPfad) ||
      (r->lInnenLaenge > 0 && from->pInnenName && !r->pInnenName) ||
      (r->lAussenLaenge > 0 && from->pAussenName && !r->pAussenName)) {
    DeleteWallWindow(&w);
    return 0;
  }
  *copy = w;
  return 1;
}

// The smallest size with a record is 40, the 28 fixed bytes and three empty pairs. A path of 10
// characters without sill names gives 28 + 15 + 4 + 4 = 51.
int32_t WallWindowSaveSize(const FENSTER* w) {
  const FENSTER_FEST* r = Daten(w);
  if (!r) return 0;
  return 28 + PaarGroesse(r->lPfadLaenge, r->pPfad) + PaarGroesse(r->lInnenLaenge, r->pInnenName) +
         PaarGroesse(r->lAussenLaenge, r->pAussenName);
}

// Needs a window with a record and room for WallWindowSaveSize bytes.
void WallWindowSaveBytes(const FENSTER* w, uint8_t* out) {
  const FENSTER_FEST* r = Daten(w);
  // The first seven fields of FENSTER_FEST are the file format as they lie in memory, so their
  // order and sizes must not change.
  std::memcpy(out, r, 28);
  out += 28;
  PaarSchreiben(out, r->lPfadLaenge, r->pPfad);
  PaarSchreiben(out, r->lInnenLaenge, r->pInnenName);
  PaarSchreiben(out, r->lAussenLaenge, r->pAussenName);
}

// Returns a new record that the caller owns, or null. The data must be used up exactly, so bytes
// left after the third pair reject it.
FENSTER_FEST* WandDatenDekodieren(const uint8_t* data, int32_t size) {
  if (!data || size < 40) return nullptr;
  auto* r = static_cast<FENSTER_FEST*>(heap_calloc(1, sizeof(FENSTER_FEST)));
  if (!r) return nullptr;
  std::memcpy(r, data, 28);
  const uint8_t* p = data + 28;
  int32_t left = size - 28;
  if (!PaarLesen(p, left, &r->lPfadLaenge, &r->pPfad) ||
      !PaarLesen(p, left, &r->lInnenLaenge, &r->pInnenName) ||
      !PaarLesen(p, left, &r->lAussenLaenge, &r->pAussenName) || left != 0) {
    WandDatenFreigeben(r);
    return nullptr;
  }
  return r;
}

int32_t RestoreWallWindow(FENSTER** window, float t, int32_t id, const uint8_t* data, int32_t size,
                          FENSTER_ERGEBNIS* res) {
  FENSTER_FEST* r = WandDatenDekodieren(data, size);
  // The old record goes only when a new one can replace it. With unreadable data it stays on the
  // handle and is freed along with it.
  if (r) WandDatenFreigeben(Daten(*window));
  return FensterWiederherstellen({kWand, Bauen, DeleteWallWindow}, window, t, id, r,
                                 r ? r->pPfad : nullptr, &(*window)->F_pWandFenster, res);
}

}  // namespace fitout

using namespace fitout;

extern "C" {

FO_EXPORT int32_t FensterFestErzeugeEx(int32_t entry, FENSTER** window, float wallThickness,
                                       float wallHeight, float width, float height,
                                       float sillHeight, int32_t swapped, int32_t mirrored,
                                       FENSTER_ERGEBNIS* result) {
  if (!window) return 0;
  const bool neu = !*window;
  if (neu) {
    *window = NeuerHandle(entry, wallThickness, wallHeight, result);
    if (!*window) return 0;
  }
  FENSTER* w = *window;
  w->F_WandDicke = wallThickness;
  w->F_WandHoehe = wallHeight;
  w->F_pErgebnis = result;
  // Only a wall window has a FENSTER_FEST behind it. Any other kind of handle leaves r null and is
  // treated as a failure.
  FENSTER_FEST* r = w->F_IstFest == 1 && !w->F_Dachfenster ? Daten(w) : nullptr;
  if (r) {
    r->fBreite = width;
    r->fHoehe = height;
    r->fBruestung = sillHeight;
    r->lGetauscht = swapped;
    r->lGespiegelt = mirrored;
    r->lOhneFBInnen = r->lOhneFBAussen = 0;
  }
  // A failed build frees the handle with its record and what it loaded.
  if (!r || !Bauen(w, entry, true)) {
    // A handle the caller passed in is lost on failure as well, and *window is then null.
    // DeleteWallWindow knows only wall records, so other kinds go through FensterLoesche.
    if (r) {
      DeleteWallWindow(window);
    } else {
      FensterLoesche(window);
    }
    return 0;
  }
  return 1;
}

// Each output pointer may be null when its value is not wanted.
FO_EXPORT int32_t FensterFestHoleWerte(const FENSTER* window, float* width, float* height,
                                       float* sillHeight, int32_t* swapped, int32_t* mirrored) {
  if (!window || window->F_IstFest != 1 || window->F_Dachfenster) return 0;
  const FENSTER_FEST* r = Daten(window);
  if (!r) return 0;
  if (width) *width = r->fBreite;
  if (height) *height = r->fHoehe;
  if (sillHeight) *sillHeight = r->fBruestung;
  if (swapped) *swapped = r->lGetauscht;
  if (mirrored) *mirrored = r->lGespiegelt;
  return 1;
}

FO_EXPORT int32_t FensterFestDBSchreibeDefaults(const FENSTER* window, char** textures,
                                                int32_t count) {
  if (!window || window->F_IstFest != 1 || window->F_Dachfenster) return 0;
  const FENSTER_FEST* r = Daten(window);
  int32_t id = 0;
  // Only a database entry has a place for defaults, and an id of 0 marks a window without one.
  if (!r || !FensterFestHoleDBHandle(window, &id) || id == 0) return 0;
  uint32_t words[8] = {};
  std::memcpy(&words[1], &r->fBreite, 4);
  std::memcpy(&words[2], &r->fHoehe, 4);
  std::memcpy(&words[3], &r->fBruestung, 4);
  words[4] = uint32_t(r->lGespiegelt);
  words[5] = uint32_t(r->lGetauscht);
  words[6] = r->lOhneFBInnen == 0;
  words[7] = r->lOhneFBAussen == 0;
  return VorgabenSchreiben(kWand, window->F_Typ, words, textures, count);
}

}  // extern "C"
