// What catalogue wall and roof windows do alike: loading the entry's object
// with the path kept, building again for another wall, copying the handle,
// the (length, text) pairs of their save data and finding a restored
// window's entry.
#include <cstring>

#include "catalogue.h"

namespace fitout {

// Fills slot 0 of a result whose arrays the caller has allocated. A path already in the record is
// kept, and a database entry drops it.
bool FensterObjektLaden(KatalogArt art, int32_t entry, const Eintrag& e, FENSTER_ERGEBNIS* res,
                        ObjectHeader* header, char** path, int32_t* pathLength) {
  char file[DC_MAX_PATH];
  const bool db = e.dbId != 0;
  const bool loaded =
      db ? DbObjektLaden(e.dbId, &res->pInstanzen[0], header)
         : EintragPfad(art, entry, file) && ObjektLaden(file, &res->pInstanzen[0], header);
  if (!loaded) return false;
  if (db) {
    heap_free(*path);
    *path = nullptr;
    *pathLength = 0;
  } else if (*pathLength < 1) {
    *path = str_alloc(file);
    if (!*path) return false;
    *pathLength = int32_t(std::strlen(file)) + 1;
  }
  return true;
}

int32_t FensterNeuBauen(FENSTER* w, float t, FENSTER_ERGEBNIS* res, void** record, size_t size,
                        int32_t (*build)(FENSTER*, int32_t, bool)) {
  if (!w) return 0;
  w->F_WandDicke = t;
  // Released before the build, which zeroes the result and would lose the old arrays if res is the
  // same struct.
  if (w->F_pErgebnis) FensterLoescheFensterErgebnis(w->F_pErgebnis);
  w->F_pErgebnis = res;
  // A window without a record gets a zeroed one, so the build runs with zeros as its values.
  if (!*record) {
    *record = heap_calloc(1, size);
    if (!*record) return 0;
  }
  return build(w, w->F_Typ, true);
}

int32_t FensterWiederBauen(FENSTER* w, int32_t entry, float t, float wallHeight,
                           FENSTER_ERGEBNIS* res, const void* record,
                           int32_t (*build)(FENSTER*, int32_t, bool)) {
  w->F_WandDicke = t;
  w->F_WandHoehe = wallHeight;
  w->F_pErgebnis = res;
  return record ? build(w, entry, true) : 0;
}

// The copy gets no result or object of its own. Pointers inside the record still belong to the
// source until the caller replaces them.
bool FensterKopfKopieren(const FENSTER* source, const void* from, size_t size, FENSTER** w,
                         void** r) {
  *w = static_cast<FENSTER*>(heap_malloc(sizeof(FENSTER)));
  *r = heap_calloc(1, size);
  if (!*w || !*r || !from) {
    heap_free(*w);
    heap_free(*r);
    *w = nullptr;
    *r = nullptr;
    return false;
  }
  **w = *source;
  (*w)->F_pErgebnis = nullptr;
  (*w)->F_pObjekt = nullptr;
  std::memcpy(*r, from, size);
  return true;
}

int32_t PaarGroesse(int32_t length, const char* text) {
  return 4 + (text && length > 0 ? length : 0);
}

// Moves out past the pair. "abc" with length 4 takes 8 bytes: the number 4, three characters and a
// zero.
void PaarSchreiben(uint8_t*& out, int32_t length, const char* text) {
  const int32_t n = text && length > 0 ? length : 0;
  std::memcpy(out, &n, 4);
  out += 4;
  if (n > 0) {
    std::memcpy(out, text, size_t(n - 1));
    out[n - 1] = 0;
    out += n;
  }
}

// Moves p and left past the pair only when it is valid. The outputs are cleared first, so a failed
// read leaves a record that can be freed.
bool PaarLesen(const uint8_t*& p, int32_t& left, int32_t* length, char** text) {
  *length = 0;
  *text = nullptr;
  if (left < 4) return false;
  int32_t n;
  std::memcpy(&n, p, 4);
  p += 4, left -= 4;
  if (n < 1) return true;
  // The only zero must be the last byte: with n 4, "ab" followed by two zeros is refused because
  // the first is at index 2. The test against left comes first, as it keeps p[n - 1] inside the
  // data.
  if (n > left || p[n - 1] != 0 || std::memchr(p, 0, size_t(n)) != p + n - 1) return false;
  *text = str_alloc(reinterpret_cast<const char*>(p));
  if (!*text) return false;
  *length = n;
  p += n, left -= n;
  return true;
}

// Takes over the record. On any failure kind.drop frees the window, and the record with it once it
// is in the slot.
int32_t FensterWiederherstellen(const FensterArt& kind, FENSTER** window, float t, int32_t id,
                                void* record, const char* path, void** slot,
                                FENSTER_ERGEBNIS* res) {
  if (!record) {
    kind.drop(window);
    return 0;
  }
  FENSTER* w = *window;
  *slot = record;
  w->F_WandDicke = t;
  w->F_pErgebnis = res;
  // A database window is found by its id, a folder window by the path in its record.
  const int32_t entry = id != 0 ? EintragZuId(kind.art, id) : EintragZuPfad(kind.art, path);
  // The comma stores the entry in F_Typ before the build runs, and a negative entry skips both.
  if (entry < 0 || (w->F_Typ = entry, !kind.build(w, entry, true))) {
    kind.drop(window);
    return 0;
  }
  return 1;
}

}  // namespace fitout
