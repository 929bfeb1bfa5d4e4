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

constexpr float kViertel = std::numbers::pi_v<float> / 2;

FENSTER_FEST* Daten(const FENSTER* w) { return static_cast<FENSTER_FEST*>(w->F_pWandFenster); }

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
  const float s0 = inner ? (t - f.frameDepth + f.innerExtra) / d : (f.outerExtra + f.frameDepth) / d;
  float y = inner ? s0 * d / 2 - (t / 2 + f.innerExtra) : t / 2 - f.frameDepth + s0 * d / 2;
  if (mirrored) y = -y;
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
  std::memset(res, 0, sizeof *res);
  res->pInstanzen = static_cast<lmiobjtyp**>(heap_calloc(3, sizeof(lmiobjtyp*)));
  res->pMatrizen = static_cast<float(*)[16]>(heap_calloc(3, sizeof(float[16])));
  if (!res->pInstanzen || !res->pMatrizen) {
    ErgebnisLeeren(res);
    return 0;
  }
  res->lAnzahlInstanzen = 1;
  for (int i = 0; i < 3; ++i)
    res->pMatrizen[i][0] = res->pMatrizen[i][5] = res->pMatrizen[i][10] = res->pMatrizen[i][15] = 1;
  char path[DC_MAX_PATH];
  ObjectHeader h;
  const bool db = e.dbId != 0;
  // A database entry's object comes from the host by id; it has no path.
  const bool loaded = db ? DbObjektLaden(e.dbId, &res->pInstanzen[0], &h)
                         : EintragPfad(kWand, entry, path) &&
                               ObjektLaden(path, &res->pInstanzen[0], &h);
  if (!loaded) {
    ErgebnisLeeren(res);
    return 0;
  }
  if (db) {
    heap_free(r->pPfad);
    r->pPfad = nullptr;
    r->lPfadLaenge = 0;
  } else if (r->lPfadLaenge < 1 && !TextSetzen(&r->pPfad, &r->lPfadLaenge, path)) {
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
    if (mirrored != swapped) sy = -sy;
    const float ox = swapped ? -w / hw : w / hw;
    const float sz = hgt / hh;
    a = mirrored ? kViertel : -kViertel;
    float y = t / 2 - f.frameDepth - hd / 2;
    if (mirrored) y = -y;
    Platzierung(res->pMatrizen[0], 1, sy, sz, a, w / 2, y, hgt / 2 + s);
    ok = UmrisseKopieren(*e.umrisse, w / 2, ox, hgt / 2 + s, sz, t, !mirrored, res);
  } else {
    s = 0.9f;
    if (h.Mitte() > 0) s = h.Mitte() - e.kopf->Hoehe() / 2;
    if (hh + s > win->F_WandHoehe) s -= hh + s - win->F_WandHoehe + 0.02f;
    if (s < 0) s = 0;
    w = hw;
    a = -kViertel;
    mirrored = false;
    Platzierung(res->pMatrizen[0], 1, 1, 1, a, hw / 2, t / 2 - hd / 2 - f.frameDepth, hh / 2 + s);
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
  if (SillSetzen(f.innerName, f.innerLength, db, &res->pInstanzen[next], res->pMatrizen[next], w,
                 a, mirrored, true, f, t, s)) {
    ++next;
    if (r->lInnenLaenge < 1 && !TextSetzen(&r->pInnenName, &r->lInnenLaenge, f.innerName)) ok = false;
  }
  res->lAnzahlInstanzen = next;
  if (ok && SillSetzen(f.outerName, f.outerLength, db, &res->pInstanzen[next],
                       res->pMatrizen[next], w, a, mirrored, false, f, t, s)) {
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

bool ReadEntryIni(int32_t entry, FENSTER_FEST* r) {
  DcIni* ini = EintragIni(kWand, entry);
  if (!ini) return false;
  char section[64];
  str_ncpy(section, LoadStringID(61756), sizeof section - 1);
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
  r->lOhneFBInnen = in == 0;
  r->lOhneFBAussen = out == 0;
  return true;
}

// The stored defaults of a database entry: false when the entry has none
// (a folder entry, or a store without defaults).
bool DbVorgabenLesen(int32_t entry, FENSTER_FEST* r) {
  Eintrag e;
  if (!EintragHolen(kWand, entry, &e) || !e.vorgaben) return false;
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

void WandDatenFreigeben(FENSTER_FEST* r) {
  if (!r) return;
  heap_free(r->pPfad);
  heap_free(r->pInnenName);
  heap_free(r->pAussenName);
  heap_free(r);
}

int32_t DeleteWallWindow(FENSTER** window) {
  if (!window || !*window) return 0;
  FENSTER* w = *window;
  WandDatenFreigeben(Daten(w));
  heap_free(w);
  *window = nullptr;
  return 1;
}

int32_t CreateWallWindow(int32_t entry, FENSTER** window, float t, float wallHeight,
                         FENSTER_ERGEBNIS* res) {
  if (!window) return 0;
  if (*window) {
    FENSTER* w = *window;
    w->F_WandDicke = t;
    w->F_WandHoehe = wallHeight;
    w->F_pErgebnis = res;
    if (!Daten(w)) return 0;
    return Bauen(w, entry, true);
  }
  FENSTER* w = NeuerHandle(entry, t, wallHeight, res);
  if (!w) return 0;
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
  if (!w) return 0;
  w->F_WandDicke = t;
  ErgebnisLeeren(w->F_pErgebnis);
  w->F_pErgebnis = res;
  if (!Daten(w)) {
    w->F_pWandFenster = heap_calloc(1, sizeof(FENSTER_FEST));
    if (!w->F_pWandFenster) return 0;
  }
  return Bauen(w, w->F_Typ, true);
}

int32_t CopyWallWindowRecord(const FENSTER* source, FENSTER** copy) {
  const FENSTER_FEST* from = Daten(source);
  auto* w = static_cast<FENSTER*>(heap_malloc(sizeof(FENSTER)));
  auto* r = static_cast<FENSTER_FEST*>(heap_calloc(1, sizeof(FENSTER_FEST)));
  if (!w || !r || !from) {
    heap_free(w);
    heap_free(r);
    return 0;
  }
  *w = *source;
  w->F_pErgebnis = nullptr;
  w->F_pObjekt = nullptr;
  *r = *from;
  r->pPfad = r->lPfadLaenge > 0 && from->pPfad ? str_alloc(from->pPfad) : nullptr;
  r->pInnenName = r->lInnenLaenge > 0 && from->pInnenName ? str_alloc(from->pInnenName) : nullptr;
  r->pAussenName =
      r->lAussenLaenge > 0 && from->pAussenName ? str_alloc(from->pAussenName) : nullptr;
  w->F_pWandFenster = r;
  if ((r->lPfadLaenge > 0 && from->pPfad && !r->pPfad) ||
      (r->lInnenLaenge > 0 && from->pInnenName && !r->pInnenName) ||
      (r->lAussenLaenge > 0 && from->pAussenName && !r->pAussenName)) {
    DeleteWallWindow(&w);
    return 0;
  }
  *copy = w;
  return 1;
}

static int32_t Laenge(int32_t n) { return n > 0 ? n : 0; }

int32_t WallWindowSaveSize(const FENSTER* w) {
  const FENSTER_FEST* r = Daten(w);
  if (!r) return 0;
  return 40 + Laenge(r->lPfadLaenge) + Laenge(r->lInnenLaenge) + Laenge(r->lAussenLaenge);
}

void WallWindowSaveBytes(const FENSTER* w, uint8_t* out) {
  const FENSTER_FEST* r = Daten(w);
  std::memcpy(out, r, 28);
  out += 28;
  const struct {
    int32_t n;
    const char* text;
  } pairs[3] = {{r->lPfadLaenge, r->pPfad},
                {r->lInnenLaenge, r->pInnenName},
                {r->lAussenLaenge, r->pAussenName}};
  for (const auto& p : pairs) {
    const int32_t n = p.text ? Laenge(p.n) : 0;
    std::memcpy(out, &n, 4);
    out += 4;
    if (n > 0) {
      // The stored text is written with its zero, cut to its length.
      std::memcpy(out, p.text, size_t(n - 1));
      out[n - 1] = 0;
      out += n;
    }
  }
}

// A (length, text) pair of save data: the length must fit the bytes left
// and the text end in its zero there.
static bool PaarLesen(const uint8_t*& p, int32_t& left, int32_t* length, char** text) {
  *length = 0;
  *text = nullptr;
  if (left < 4) return false;
  int32_t n;
  std::memcpy(&n, p, 4);
  p += 4, left -= 4;
  if (n < 1) return true;
  if (n > left || p[n - 1] != 0 || std::memchr(p, 0, size_t(n)) != p + n - 1) return false;
  *text = str_alloc(reinterpret_cast<const char*>(p));
  if (!*text) return false;
  *length = n;
  p += n, left -= n;
  return true;
}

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
  FENSTER* w = *window;
  FENSTER_FEST* r = WandDatenDekodieren(data, size);
  if (!r) {
    DeleteWallWindow(window);
    return 0;
  }
  WandDatenFreigeben(Daten(w));
  w->F_pWandFenster = r;
  w->F_WandDicke = t;
  w->F_pErgebnis = res;
  // A database window is found by its id, a folder window by its file name.
  const int32_t entry = id != 0 ? EintragZuId(kWand, id) : EintragZuPfad(kWand, r->pPfad);
  if (entry < 0 || (w->F_Typ = entry, !Bauen(w, entry, true))) {
    DeleteWallWindow(window);
    return 0;
  }
  return 1;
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
    if (r) {
      DeleteWallWindow(window);
    } else {
      FensterLoesche(window);
    }
    return 0;
  }
  return 1;
}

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
