// Doors: the catalogue object scaled into the wall (2 cm beyond both faces),
// a fitting object on each side picked from the entry's lists, its opening
// outlines; copies, deletion, save data and restore.
//
// Save data:
//   OFFSET  SIZE  field
//   0       4     tag 256
//   4       4     kind (1 catalogue door, 0 none)
//   8       4     type index
//   12      20    mirrored, swapped (i32), width, height (f32), pathLength L1
//   32      L1    path (its zero included)
//   32+L1   4     firstListLength L2, then the first list
//   36+L1+L2 4    firstChoice
//   40+L1+L2 4    secondListLength L3, then the second list, then secondChoice
#include <cstring>
#include <numbers>
#include <string>

#include "catalogue.h"
#include "window_intern.h"

namespace fitout {
namespace {

// A quarter turn about the vertical axis brings an object's depth, its own first axis, across the
// wall.
constexpr float kViertel = std::numbers::pi_v<float> / 2;
constexpr int32_t kTag = 256;

// Set by TuerHoleInfos and read wherever objects are loaded or released, so that call has to come
// before the first build.
FENSTER_OBJEKTFUNKTIONEN* g_table = nullptr;
char** g_liste = nullptr;

// Stops at the first null, so the list must keep the empty slot behind its last name.
void ListeFreigeben() {
  for (char** p = g_liste; p && *p; ++p) heap_free(*p);
  heap_free(g_liste);
  g_liste = nullptr;
}

// Also takes a record that was only partly filled, as after a failed restore; texts not yet read
// are still null from heap_calloc.
void RecordFreigeben(TUER_FEST* r) {
  if (!r) return;
  heap_free(r->pPfad);
  heap_free(r->pListe1);
  heap_free(r->pListe2);
  heap_free(r);
}

// Frees the handle and its record but not the result, which belongs to the caller and is emptied
// through TuerLoescheTuerErgebnis. The handle itself must not be null.
void Loeschen(TUER** door) {
  RecordFreigeben((*door)->T_pFest);
  heap_free(*door);
  *door = nullptr;
}

// The name at position n of a ";"-separated list, joined with the folder;
// the name is reduced to its file name so that it stays in the folder.
bool PickFittingName(char* path, const char* folder, const char* list, int32_t n) {
  if (!list || n < 0) return false;
  std::string copy(list);
  int32_t at = 0;
  size_t start = 0;
  while (start <= copy.size()) {
    size_t end = copy.find(';', start);
    if (end == std::string::npos) end = copy.size();
    // Empty pieces are passed over without being counted: in "a;;b" position 1 is "b". A list with
    // too few names runs out of the loop and gives false.
    if (end > start) {
      if (at == n) {
        const std::string piece = copy.substr(start, end - start);
        // The file name can be no longer than its piece, so this check keeps it within the buffer
        // below.
        if (piece.size() >= DC_MAX_PATH) return false;
        char name[DC_MAX_PATH] = {};
        fio_divide(piece.c_str(), nullptr, nullptr, name);
        return name[0] && fio_makepath(path, nullptr, folder, name) != 0;
      }
      ++at;
    }
    start = end + 1;
  }
  return false;
}

// Having nothing to copy counts as success and leaves the target as it was. n only tells whether
// there is a text; the stored length is measured anew with its zero, so "abc" gives 4.
bool TextKopie(char** to, int32_t* length, const char* text, int32_t n) {
  if (n < 1 || !text) return true;
  *to = str_alloc(text);
  if (!*to) return false;
  *length = int32_t(std::strlen(text)) + 1;
  return true;
}

// One fitting into slot; false when it is missing.
bool FittingSetzen(const char* list, int32_t length, int32_t choice, lmiobjtyp** slot, float* m,
                   float s, float anchor, bool first, bool mirrored, float t) {
  // A length of 1 is the terminating zero alone, an empty list.
  if (length < 2) return false;
  char path[DC_MAX_PATH];
  ObjectHeader h;
  if (!PickFittingName(path, KatalogOrdner(kTuer), list, choice) ||
      !ObjektLaden(path, slot, &h, g_table))
    return false;
  // Half the fitting's own width is worked into the offset, with opposite signs for the two lists.
  // With s = 1, a width of 0.2 and an anchor of 0.05 the first lands at 0.05 and the second at
  // -0.15.
  const float x = first ? s * (h.Breite() / 2 - anchor) : -s * (h.Breite() / 2 + anchor);
  Platzierung(m, 1, s, 1, -kViertel, x, mirrored ? -t / 2 : t / 2, h.Hoehe() / 2);
  return true;
}

// Fills the result from the catalogue entry and the record. withValues takes size and flags from
// the record; otherwise the door gets the object's own size, which is then written into the
// record. On failure the result is emptied but the handle stays, so dropping it is up to the
// caller.
int32_t Bauen(TUER* d, int32_t entry, bool withValues) {
  FENSTER_ERGEBNIS* res = d->T_pErgebnis;
  TUER_FEST* r = d->T_pFest;
  Eintrag e;
  if (!res || !r || !EintragHolen(kTuer, entry, &e) || e.umrisse->loopCount < 1) return 0;
  // Clears without freeing, so a result that still holds objects must be emptied beforehand, as
  // TuerNeueWandDicke does.
  std::memset(res, 0, sizeof *res);
  // Room for the door and at most two fittings. The count is 1 before anything is loaded so that
  // the cleanup below also releases a door object loaded just before a later step failed.
  res->pInstanzen = static_cast<lmiobjtyp**>(heap_calloc(3, sizeof(lmiobjtyp*)));
  res->pMatrizen = static_cast<float(*)[16]>(heap_calloc(3, sizeof(float[16])));
  res->lAnzahlInstanzen = 1;
  char path[DC_MAX_PATH];
  ObjectHeader h;
  bool ok = res->pInstanzen && res->pMatrizen && EintragPfad(kTuer, entry, path) &&
            ObjektLaden(path, &res->pInstanzen[0], &h, g_table);
  // Only a record without a path takes the entry's; a copied or restored one keeps its own. The 1
  // merely tells TextKopie that there is a text.
  if (ok && r->lPfadLaenge < 1) ok = TextKopie(&r->pPfad, &r->lPfadLaenge, path, 1);
  if (!ok) {
    TuerLoescheTuerErgebnis(res);
    return 0;
  }
  for (int i = 0; i < 3; ++i)
    res->pMatrizen[i][0] = res->pMatrizen[i][5] = res->pMatrizen[i][10] = res->pMatrizen[i][15] = 1;
  const DoorFittingRecord& f = *e.tuer;
  const float t = d->T_WandDicke;
  const float hd = h.Tiefe(), hw = h.Breite(), hh = h.Hoehe();
  // Stretches the depth to the wall plus 2 cm on each side: a wall of 0.24 and an object 0.10 deep
  // give 0.28 / 0.10 = 2.8.
  const float s0 = (t + 0.04f) / hd;
  float s = 1;
  bool mirrored;
  if (withValues) {
    const float w = r->fBreite, hgt = r->fHoehe;
    mirrored = r->lGespiegelt != 0;
    const bool swapped = r->lGetauscht != 0;
    s = w / hw;
    // A mirrored door is turned by half a turn more, which also reverses its width. The negative
    // scale takes that back, unless swapped asks for the reversal; swapped alone needs the
    // negative scale as well.
    const float sy = mirrored != swapped ? -s : s;
    // The outlines are not turned, so only swapped changes their sign. A door 0.9 wide from an
    // object 1.0 wide gives 0.9, or -0.9 when swapped.
    const float ox = swapped ? -s : s, oy = hgt / hh;
    float y = (t / 2 + 0.02f) - s0 * hd / 2;
    if (mirrored) y = -y;
    Platzierung(res->pMatrizen[0], s0, sy, oy, mirrored ? kViertel : -kViertel, w / 2, y, hgt / 2);
    ok = UmrisseKopieren(*e.umrisse, w / 2, ox, hgt / 2, oy, t, !mirrored, res);
  } else {
    mirrored = r->lGespiegelt != 0;
    float y = (t / 2 + 0.02f) - hd / 2;
    if (mirrored) y = -y;
    Platzierung(res->pMatrizen[0], s0, 1, 1, -kViertel, hw / 2, y, hh / 2);
    // The record must describe the door just built, because saving and every later rebuild read
    // it. This also overwrites values left by an ini file that could be read only in part.
    r->lGespiegelt = r->lGetauscht = 0;
    mirrored = false;
    r->fBreite = hw;
    r->fHoehe = hh;
    ok = UmrisseKopieren(*e.umrisse, e.kopf->Breite() / 2, 1, e.kopf->Hoehe() / 2, 1, t, true, res);
  }
  if (!ok) {
    TuerLoescheTuerErgebnis(res);
    return 0;
  }
  // next moves on only when a fitting was loaded, so a missing first one leaves no gap and the
  // second takes its slot. A missing fitting does not fail the build.
  uint32_t next = 1;
  if (FittingSetzen(f.first, f.firstLength, r->lWahl1, &res->pInstanzen[next], res->pMatrizen[next],
                    s, f.firstAnchor[1], true, mirrored, t))
    ++next;
  // The record's list is a copy for the save data; the fittings themselves are picked from the
  // entry's lists by the record's choice.
  if (r->lListe1Laenge < 1) ok = TextKopie(&r->pListe1, &r->lListe1Laenge, f.first, f.firstLength);
  if (ok && FittingSetzen(f.second, f.secondLength, r->lWahl2, &res->pInstanzen[next],
                          res->pMatrizen[next], s, f.secondAnchor[1], false, mirrored, t))
    ++next;
  if (ok && r->lListe2Laenge < 1)
    ok = TextKopie(&r->pListe2, &r->lListe2Laenge, f.second, f.secondLength);
  // Has to be set before the check below, since the cleanup releases only as many objects as are
  // counted here.
  res->lAnzahlInstanzen = next;
  if (!ok) {
    TuerLoescheTuerErgebnis(res);
    return 0;
  }
  return 1;
}

// True only when all four values were read. After the first failure the rest are skipped, but the
// code still runs on to close the ini file.
bool ReadEntryIni(int32_t entry, TUER_FEST* r) {
  DcIni* ini = EintragIni(kTuer, entry);
  if (!ini) return false;
  char section[64], k[64];
  str_ncpy(section, LoadStringID(61756), sizeof section - 1);
  // Every call overwrites k, so a key is good only until the next one is fetched.
  auto key = [&](int32_t id) {
    str_ncpy(k, LoadStringID(id), sizeof k - 1);
    return k;
  };
  double w, h;
  int32_t m, sw;
  bool ok = mini_read_double(ini, section, key(61761), &w) == 0;
  if (ok) r->fBreite = float(w);
  ok = ok && mini_read_double(ini, section, key(61780), &h) == 0;
  if (ok) r->fHoehe = float(h);
  ok = ok && mini_read_long(ini, section, key(61784), &m) == 0;
  if (ok) r->lGespiegelt = m != 0;
  ok = ok && mini_read_long(ini, section, key(61785), &sw) == 0;
  if (ok) r->lGetauscht = sw != 0;
  mini_close(&ini);
  return ok;
}

// Makes a handle without building it. The zeroed record means first choice in both lists and no
// texts, which Bauen then fills in from the entry.
TUER* Neu(int32_t entry, float t, float wallHeight, FENSTER_ERGEBNIS* res) {
  Eintrag e;
  if (!EintragHolen(kTuer, entry, &e) || e.umrisse->loopCount < 1) return nullptr;
  auto* d = static_cast<TUER*>(heap_calloc(1, sizeof(TUER)));
  auto* r = static_cast<TUER_FEST*>(heap_calloc(1, sizeof(TUER_FEST)));
  if (!d || !r) {
    heap_free(d);
    heap_free(r);
    return nullptr;
  }
  *d = {1, entry, t, wallHeight, r, 0, 0, res};
  return d;
}

int32_t CreateDoor(int32_t entry, TUER** door, float t, float wallHeight, FENSTER_ERGEBNIS* res) {
  if (entry < 0 || entry >= KatalogAnzahl(kTuer) || !door) return 0;
  // An existing door is built again with its recorded values and survives a failed build; a new
  // one is handed out only once its build has succeeded.
  if (*door) {
    TUER* d = *door;
    d->T_WandDicke = t;
    d->T_WandHoehe = wallHeight;
    d->T_pErgebnis = res;
    return Bauen(d, entry, true);
  }
  TUER* d = Neu(entry, t, wallHeight, res);
  if (!d) return 0;
  // The ini values go into the record while the argument is evaluated, thus before Bauen reads
  // them.
  if (!Bauen(d, entry, ReadEntryIni(entry, d->T_pFest))) {
    Loeschen(&d);
    return 0;
  }
  *door = d;
  return 1;
}

void Put(uint8_t*& p, int32_t v) {
  std::memcpy(p, &v, 4);
  p += 4;
}
// With fewer than 4 bytes left, neither the position nor the count moves.
bool Wort(const uint8_t*& p, int32_t& left, void* v) {
  if (left < 4) return false;
  std::memcpy(v, p, 4);
  p += 4, left -= 4;
  return true;
}

}  // namespace
}  // namespace fitout

using namespace fitout;

extern "C" {

FO_EXPORT int32_t TuerHoleInfos(FENSTER_OBJEKTFUNKTIONEN* table, const char* folder, int32_t* total,
                                int32_t* constructionTypes, char*** names) {
  if (total) *total = 0;
  if (constructionTypes) *constructionTypes = 0;
  g_table = table;
  if (!table || !total || !names) return 0;
  const int32_t n = KatalogLesen(kTuer, folder);
  // One slot more than there are entries serves as the null that ends the list. The new list is
  // allocated before the old is freed, so the old names outlive a failed allocation.
  auto** liste = static_cast<char**>(heap_calloc(size_t(n) + 1, sizeof(char*)));
  if (!liste) return 0;
  ListeFreigeben();
  // The module keeps ownership of the names; they last until the next successful allocation here
  // or until TuerFreeAll.
  g_liste = liste;
  if (!AppendTypeNames(kTuer, liste, 0)) return 0;
  *total = n;
  *names = liste;
  return 1;
}

FO_EXPORT int32_t TuerErzeuge(int32_t type, TUER** door, float wallThickness, float wallHeight,
                              FENSTER_ERGEBNIS* result) {
  if (door && *door && (*door)->T_Art == 0) return 1;
  // For an existing door its own type counts and the argument is ignored.
  return CreateDoor(door && *door ? (*door)->T_Typ : type, door, wallThickness, wallHeight, result);
}

// Unlike TuerErzeuge, a failed build here deletes the handle even if the caller brought it along.
// Note that swapped comes before mirrored in the arguments.
FO_EXPORT int32_t TuerFestErzeugeEx(int32_t entry, TUER** door, float wallThickness,
                                    float wallHeight, float width, float height, int32_t swapped,
                                    int32_t mirrored, FENSTER_ERGEBNIS* result) {
  if (entry < 0 || entry >= KatalogAnzahl(kTuer) || !door) return 0;
  const bool neu = !*door;
  if (neu && !(*door = Neu(entry, wallThickness, wallHeight, result))) return 0;
  TUER* d = *door;
  d->T_WandDicke = wallThickness;
  d->T_WandHoehe = wallHeight;
  d->T_pErgebnis = result;
  TUER_FEST* r = d->T_pFest;
  if (r) {
    r->lGespiegelt = mirrored;
    r->lGetauscht = swapped;
    r->fBreite = width;
    r->fHoehe = height;
  }
  if (!r || !Bauen(d, entry, true)) {
    Loeschen(door);
    return 0;
  }
  return 1;
}

FO_EXPORT int32_t TuerNeueWandDicke(TUER* door, float wallThickness, FENSTER_ERGEBNIS* result) {
  if (!door) return 0;
  if (door->T_Art == 0) return 1;
  door->T_WandDicke = wallThickness;
  // The old result is released while the handle still points to it; afterwards only the new one is
  // known.
  TuerLoescheTuerErgebnis(door->T_pErgebnis);
  door->T_pErgebnis = result;
  if (!door->T_pFest) {
    door->T_pFest = static_cast<TUER_FEST*>(heap_calloc(1, sizeof(TUER_FEST)));
    if (!door->T_pFest) return 0;
  }
  return Bauen(door, door->T_Typ, true);
}

FO_EXPORT int32_t TuerKopiereHandle(const TUER* source, TUER** copy) {
  if (!source || !copy) return 0;
  *copy = nullptr;
  auto* d = static_cast<TUER*>(heap_calloc(1, sizeof(TUER)));
  if (!d) return 0;
  *d = *source;
  // The copy must not share the source's record or result. It has no result until it is built
  // again.
  d->T_pFest = nullptr;
  d->T_lFrei1 = d->T_lFrei2 = 0;
  d->T_pErgebnis = nullptr;
  if (source->T_Art == 1 && source->T_pFest) {
    const TUER_FEST* f = source->T_pFest;
    auto* r = static_cast<TUER_FEST*>(heap_calloc(1, sizeof(TUER_FEST)));
    d->T_pFest = r;
    if (!r) {
      heap_free(d);
      return 0;
    }
    *r = *f;
    // Cleared before the first copy can fail, otherwise Loeschen would free the source's texts.
    r->pPfad = r->pListe1 = r->pListe2 = nullptr;
    r->lPfadLaenge = r->lListe1Laenge = r->lListe2Laenge = 0;
    if (!TextKopie(&r->pPfad, &r->lPfadLaenge, f->pPfad, f->lPfadLaenge) ||
        !TextKopie(&r->pListe1, &r->lListe1Laenge, f->pListe1, f->lListe1Laenge) ||
        !TextKopie(&r->pListe2, &r->lListe2Laenge, f->pListe2, f->lListe2Laenge)) {
      Loeschen(&d);
      return 0;
    }
  }
  *copy = d;
  return 1;
}

FO_EXPORT int32_t TuerLoesche(TUER** door) {
  if (!door || !*door || (*door)->T_Art == 0) return 1;
  Loeschen(door);
  return 1;
}

// Copes with partly built results, where arrays or single objects may be null. The final clearing
// makes a second call harmless; the structure itself stays with the caller.
FO_EXPORT int32_t TuerLoescheTuerErgebnis(FENSTER_ERGEBNIS* r) {
  if (!r) return 1;
  for (uint32_t i = 0; i < r->lAnzahlUmrisse; ++i) {
    if (r->pUmrisse1) heap_free(r->pUmrisse1[i].pPunkte);
    if (r->pUmrisse2) heap_free(r->pUmrisse2[i].pPunkte);
  }
  heap_free(r->pUmrisse1);
  heap_free(r->pUmrisse2);
  for (uint32_t i = 0; r->pInstanzen && i < r->lAnzahlInstanzen; ++i)
    if (r->pInstanzen[i] && g_table && g_table->FreeObject) g_table->FreeObject(&r->pInstanzen[i]);
  heap_free(r->pInstanzen);
  heap_free(r->pMatrizen);
  std::memset(r, 0, sizeof *r);
  return 1;
}

FO_EXPORT int32_t TuerHoleSpeichernInfo(const TUER* door, int32_t* size) {
  if (!size) return 0;
  *size = 0;
  if (!door) return 0;
  *size = 12;
  if (door->T_Art == 1 && door->T_pFest) {
    // The 24 bytes are the four values (16) and the two choices (8). A path of length 10 and no
    // lists give 12 + 24 + 14 + 4 + 4 = 58. The sum must match what TuerHoleBytesZumSpeichern
    // writes, because the restore refuses bytes left over.
    const TUER_FEST* r = door->T_pFest;
    *size += 24 + PaarGroesse(r->lPfadLaenge, r->pPfad) +
             PaarGroesse(r->lListe1Laenge, r->pListe1) + PaarGroesse(r->lListe2Laenge, r->pListe2);
  }
  return 1;
}

// The buffer must hold the size reported by TuerHoleSpeichernInfo; nothing is checked here.
FO_EXPORT int32_t TuerHoleBytesZumSpeichern(const TUER* door, void* buffer) {
  if (!door || !buffer) return 0;
  auto* p = static_cast<uint8_t*>(buffer);
  Put(p, kTag);
  Put(p, door->T_Art);
  Put(p, door->T_Typ);
  if (door->T_Art == 1 && door->T_pFest) {
    const TUER_FEST* r = door->T_pFest;
    // Copies mirrored, swapped, width and height in one go, so these must remain the first 16
    // bytes of TUER_FEST in this order; the restore reads them the same way.
    std::memcpy(p, r, 16);
    p += 16;
    PaarSchreiben(p, r->lPfadLaenge, r->pPfad);
    PaarSchreiben(p, r->lListe1Laenge, r->pListe1);
    Put(p, r->lWahl1);
    PaarSchreiben(p, r->lListe2Laenge, r->pListe2);
    Put(p, r->lWahl2);
  }
  return 1;
}

FO_EXPORT int32_t TuerRekonstruierenBeimLaden(TUER** door, float wallThickness, const void* block,
                                              int32_t size, FENSTER_ERGEBNIS* result) {
  if (!door || !block || size < 12) return 0;
  const auto* p = static_cast<const uint8_t*>(block);
  int32_t head[3];
  std::memcpy(head, p, 12);
  if (head[0] != kTag) return 0;
  // A handle of kind 0 needs no catalogue entry and gets neither record nor result.
  if (head[1] == 0) {
    auto* d = static_cast<TUER*>(heap_calloc(1, sizeof(TUER)));
    if (!d) return 0;
    d->T_Typ = head[2];
    d->T_WandDicke = wallThickness;
    *door = d;
    return 1;
  }
  if (head[1] != 1) return 0;
  auto* r = static_cast<TUER_FEST*>(heap_calloc(1, sizeof(TUER_FEST)));
  if (!r) return 0;
  p += 12;
  int32_t left = size - 12;
  // The chain stops at the first part that does not fit, leaving later fields zero, and bytes left
  // at the end count as damage too.
  const bool ok = left >= 16 && (std::memcpy(r, p, 16), p += 16, left -= 16, true) &&
                  PaarLesen(p, left, &r->lPfadLaenge, &r->pPfad) &&
                  PaarLesen(p, left, &r->lListe1Laenge, &r->pListe1) && Wort(p, left, &r->lWahl1) &&
                  PaarLesen(p, left, &r->lListe2Laenge, &r->pListe2) && Wort(p, left, &r->lWahl2) &&
                  left == 0;
  // The entry is found by the file name of the stored path; the stored type index is not used
  // here, and the handle gets the index found now.
  const int32_t entry = ok ? EintragZuPfad(kTuer, r->pPfad) : -1;
  if (entry < 0) {
    RecordFreigeben(r);
    return 0;
  }
  // The save data hold no wall height, so it starts at 0. The caller's pointer is written only
  // after a successful build.
  auto* d = static_cast<TUER*>(heap_calloc(1, sizeof(TUER)));
  if (!d) {
    RecordFreigeben(r);
    return 0;
  }
  *d = {1, entry, wallThickness, 0, r, 0, 0, result};
  if (!Bauen(d, entry, true)) {
    Loeschen(&d);
    return 0;
  }
  *door = d;
  return 1;
}

FO_EXPORT int32_t TuerGetTextures(int32_t entry, char*** names, int32_t* count) {
  return GetCatalogueTextures(kTuer, entry, names, count);
}

// The names handed out by TuerHoleInfos are no longer valid after this.
FO_EXPORT void TuerFreeAll(void) {
  TuerFestFreeAll();
  ListeFreigeben();
}

}  // extern "C"
