// The construction window record: defaults of the three construction types
// with the family ini's keys over them, copies, and the record entries
// (sizes, mitres, mirroring, comparison, too-small test, dormer fitting).
#include <cmath>
#include <cstring>
#include <numbers>

#include "libs/designcore/include/designcore.h"
#include "window_intern.h"

namespace fitout {
namespace {

// 45 degrees in radians, the mitre angle that FensterKonstErzeugeEx sets on both sides because its
// callers pass none.
constexpr double kPiViertel = std::numbers::pi / 4;

// String-table ids of the ini sections and keys.
enum : int32_t {
  // The numbers are only lookup ids. The section and key texts themselves come from LoadStringID,
  // so an id may change only together with the string table.
  kSecStandard = 61754,
  kSecAllgemein = 61755,
  kKeyRahmenTextur = 61757,
  kKeyFbInnenTextur = 61758,
  kKeyFbAussenTextur = 61759,
  kKeyBeschlagTextur = 61760,
  kKeyBreite = 61761,
  kKeyHoeheLinks = 61762,
  kKeyHoeheRechts = 61763,
  kKeyBruestung = 61764,
  kKeyStichOben = 61765,
  kKeyRahmenBreite = 61766,
  kKeyRahmenDicke = 61767,
  kKeyMitFensterbank = 61768,
  kKeyAnzahlPfosten = 61769,
  kKeyBreitePfosten = 61770,
  kKeySymPfosten = 61771,
  kKeyAbstandLinks = 61772,
  kKeyAbstandPfosten = 61774,
  kKeyAnzahlRiegel = 61775,
  kKeyBreiteRiegel = 61776,
  kKeySymRiegel = 61777,
  kKeyAbstandUnten = 61778,
  kKeyAbstandRiegel = 61779,
  kKeyHoehe = 61780,
  kKeyStichUnten = 61781,
  kKeyNachInnen = 61782,
  kKeyRechtsAngeschlagen = 61783,
  kSecTerra = 62005,
  kKeyFuellInnen = 62025,
  kKeyFuellAussen = 62026,
  kKeyWandAnschlag = 62051,
  kKeyAnschlagLinks = 62052,
  kKeyAnschlagRechts = 62053,
  kKeyAnschlagOben = 62054,
  kKeyAnschlagUnten = 62055,
  kKeyAnschlagTiefe = 62056,
};

// The ini section and key are copied at once: LoadStringID has one buffer.
struct IniLeser {
  // Stays null when the family ini cannot be located or opened. Double and Long then return false
  // at once and every target keeps its built-in default.
  DcIni* ini = nullptr;
  char section[128] = {};
  // The section buffer starts zeroed and at most 127 characters are copied into it, so its last
  // byte stays 0 as the terminator.
  explicit IniLeser(int32_t sectionId) {
    char folder[DC_MAX_PATH], file[DC_MAX_PATH];
    if (FamilienIni(folder, file)) ini = mini_open(folder, file, DC_INI_READ);
    str_ncpy(section, LoadStringID(sectionId), sizeof section - 1);
  }
  // The handle belongs to this object. Pass a reader by reference, as AnschlagKeysLesen takes it:
  // a copied reader would close the same handle a second time.
  ~IniLeser() {
    if (ini) mini_close(&ini);
  }
  // True only when the read reports 0. Most callers ignore the result and rely on the target still
  // holding the default that was stored before the read.
  bool Double(int32_t key, double* v) {
    if (!ini) return false;
    char k[128] = {};
    str_ncpy(k, LoadStringID(key), sizeof k - 1);
    return mini_read_double(ini, section, k, v) == 0;
  }
  // Same contract as Double. Callers that read into a local v must test the result first, since v
  // has no value until a read succeeds.
  bool Long(int32_t key, int32_t* v) {
    if (!ini) return false;
    char k[128] = {};
    str_ncpy(k, LoadStringID(key), sizeof k - 1);
    return mini_read_long(ini, section, k, v) == 0;
  }
};

// Reads from whichever section the reader was opened on, so the standard and the general window
// can have different rebates under the same key names.
void AnschlagKeysLesen(IniLeser& ini, FENSTER_KONSTRUKTION* r) {
  ini.Long(kKeyWandAnschlag, &r->FK_eWandAnschlag);
  ini.Double(kKeyAnschlagLinks, &r->FK_dAnschlagBreiteLinks);
  ini.Double(kKeyAnschlagRechts, &r->FK_dAnschlagBreiteRechts);
  ini.Double(kKeyAnschlagOben, &r->FK_dAnschlagBreiteOben);
  ini.Double(kKeyAnschlagUnten, &r->FK_dAnschlagBreiteUnten);
  ini.Double(kKeyAnschlagTiefe, &r->FK_dAnschlagTiefe);
}

// Fields common to the standard and the general window.
void GemeinsameDefaults(FENSTER_KONSTRUKTION* r) {
  // Record lengths are in centimetres, while the exported entries take and return metres and
  // convert by 100.
  r->FK_dWandDicke = 24;
  r->FK_dBruestungsHoehe = 90;
  r->FK_dAnschlagDickeGenerell = 11.5;
  r->FK_dAnschlagBreiteLinks = r->FK_dAnschlagBreiteRechts = 6.25;
  r->FK_dAnschlagBreiteOben = r->FK_dAnschlagBreiteUnten = 6.25;
  r->FK_dRahmenDicke = 5;
  r->FK_dRahmenBreite = 7;
  r->FK_dAnschlagTiefe = 10;
  r->FK_FBI_dDicke = 3;
  // Uses the wall thickness and rebate depth set above, so it must follow them: 24 - 10 + 5 = 19.
  // BezugUndFensterbaenke computes the width again when it builds the sills.
  r->FK_FBI_dBreite = r->FK_dWandDicke - r->FK_dAnschlagTiefe + 5;
  r->FK_FBI_dUebInnen = 5;
  r->FK_FBA_dDicke = 3;
  r->FK_FBA_dUebAussen = 5;
}

// Fills the record and its one element with fixed values first and lays the ini keys over them
// afterwards. This order lets a missing file or a missing key fall back to a usable window.
void StandardDefaults(FENSTER_KONSTRUKTION* r, FENSTER_ELEMENT* e) {
  r->FK_Art = FK_ART_STANDARD;
  r->FV_ST_dHoehe = 126;
  r->FV_ST_dBreite = 101;
  r->FV_ST_dStichOben = 30;
  r->FV_ST_dAnzahlSegmente = 12;
  GemeinsameDefaults(r);
  r->FK_eAnschlag = 3;
  r->FK_dRahmenLage = 2;
  r->FK_dFluegelUeberdeckung = 1;
  e->lArt = 2;
  e->lAnschlagSeite = 2;
  e->FluegelProfil.dDicke = 4;
  e->FluegelProfil.dBreite = 6;
  e->FluegelProfil.dWert3 = 2;
  e->FluegelProfil.dWert4 = 1;

  IniLeser ini(kSecStandard);
  ini.Double(kKeyBreite, &r->FV_ST_dBreite);
  ini.Double(kKeyHoehe, &r->FV_ST_dHoehe);
  ini.Double(kKeyStichOben, &r->FV_ST_dStichOben);
  ini.Double(kKeyStichUnten, &r->FV_ST_dStichUnten);
  ini.Double(kKeyBruestung, &r->FK_dBruestungsHoehe);
  int32_t v;
  // Any non-zero value gives 3 and zero gives 4. Without the key the 3 set above remains.
  if (ini.Long(kKeyNachInnen, &v)) r->FK_eAnschlag = v ? 3 : 4;
  // Non-zero gives side 1, zero gives side 2, which is also the default when the key is missing.
  if (ini.Long(kKeyRechtsAngeschlagen, &v)) e->lAnschlagSeite = v ? 1 : 2;
  AnschlagKeysLesen(ini, r);
}

// Works like StandardDefaults, with its own section and with separate left and right heights,
// which may differ and so give a sloping top.
void AllgemeinDefaults(FENSTER_KONSTRUKTION* r, FENSTER_ELEMENT* e) {
  r->FK_Art = FK_ART_ALLGEMEIN;
  r->FV_AL_dHoeheLinks = r->FV_AL_dHoeheRechts = 126;
  r->FV_AL_dBreite = 101;
  r->FV_AL_dBreitePfosten = 3;
  r->FV_AL_dAbstandPfosten1 = 20;
  r->FV_AL_dAbstandPfosten2 = 50;
  r->FV_AL_dBreiteRiegel = 4;
  r->FV_AL_dAbstandRiegel1 = 60;
  r->FV_AL_dAbstandRiegel2 = 30;
  r->FV_AL_dAnzahlSegmente = 12;
  GemeinsameDefaults(r);
  r->FK_lMitFensterbank = 1;
  r->FK_lMitGehrungLinks = r->FK_lMitGehrungRechts = 1;
  r->FK_eAnschlag = 1;
  r->FK_dRahmenLage = 2.5;
  e->lArt = 2;
  e->lAnschlagSeite = 2;

  IniLeser ini(kSecAllgemein);
  ini.Double(kKeyBreite, &r->FV_AL_dBreite);
  ini.Double(kKeyHoeheLinks, &r->FV_AL_dHoeheLinks);
  ini.Double(kKeyHoeheRechts, &r->FV_AL_dHoeheRechts);
  ini.Double(kKeyBruestung, &r->FK_dBruestungsHoehe);
  ini.Double(kKeyStichOben, &r->FV_AL_dStichOben);
  ini.Double(kKeyRahmenBreite, &r->FK_dRahmenBreite);
  ini.Double(kKeyRahmenDicke, &r->FK_dRahmenDicke);
  ini.Long(kKeyMitFensterbank, &r->FK_lMitFensterbank);
  int32_t v;
  if (ini.Long(kKeyAnzahlPfosten, &v)) r->FV_AL_dAnzahlPfosten = v;
  ini.Double(kKeyBreitePfosten, &r->FV_AL_dBreitePfosten);
  // Symmetry is stored as the sign of the count: 2 posts with this key set become -2. The key must
  // therefore be read after the count. Code that needs the number of bars has to take the absolute
  // value, as KonstruktionKopieren does.
  if (ini.Long(kKeySymPfosten, &v) && v) r->FV_AL_dAnzahlPfosten = -r->FV_AL_dAnzahlPfosten;
  ini.Double(kKeyAbstandLinks, &r->FV_AL_dAbstandPfosten1);
  ini.Double(kKeyAbstandPfosten, &r->FV_AL_dAbstandPfosten2);
  if (ini.Long(kKeyAnzahlRiegel, &v)) r->FV_AL_dAnzahlRiegel = v;
  ini.Double(kKeyBreiteRiegel, &r->FV_AL_dBreiteRiegel);
  // The same sign rule for the transoms: 3 becomes -3 when they are symmetrical.
  if (ini.Long(kKeySymRiegel, &v) && v) r->FV_AL_dAnzahlRiegel = -r->FV_AL_dAnzahlRiegel;
  ini.Double(kKeyAbstandUnten, &r->FV_AL_dAbstandRiegel1);
  ini.Double(kKeyAbstandRiegel, &r->FV_AL_dAbstandRiegel2);
  AnschlagKeysLesen(ini, r);
}

// The defaults of each type, read from the ini once per run.
struct Vorlage {
  // Says that a read was tried, while ok says that it succeeded. A failed read is thus remembered
  // too and is not repeated for each new window.
  bool gelesen = false;
  bool ok = false;
  FENSTER_KONSTRUKTION record{};
  // The template keeps its elements by value, four at most. KonstruktionAnlegen makes a heap array
  // from them for each new record, so no window shares its element array with the template.
  FENSTER_ELEMENT elemente[4]{};
};
// Indexed by construction type: 0 standard, 1 general, 2 Terra. VorlageLesen does not check the
// index, so its caller must have done so.
Vorlage g_vorlage[3];

bool VorlageLesen(int32_t type) {
  Vorlage& v = g_vorlage[type];
  if (v.gelesen) return v.ok;
  v = Vorlage{};
  // Set before the work starts, so that every way out below leaves the slot marked as read. Only
  // KonstruktionDefaultsVergessen clears the mark.
  v.gelesen = true;
  FENSTER_KONSTRUKTION* r = &v.record;
  KonstruktionInit(r);
  if (type == 0) {
    StandardDefaults(r, &v.elemente[0]);
    r->FK_lAnzahlElemente = 1;
    v.ok = true;
  } else if (type == 1) {
    AllgemeinDefaults(r, &v.elemente[0]);
    r->FK_lAnzahlElemente = 1;
    v.ok = true;
  } else {
    // TerraDefaults delivers its elements in an array of its own, which is copied into the
    // template and then released.
    int32_t error = 0;
    TerraDefaults(r, &error);
    // The upper limit protects the fixed array of four elements that the memcpy fills. A count of
    // 0 or of 5 leaves ok false, and no window of this type can be created.
    if (!error && r->FK_lAnzahlElemente > 0 && r->FK_lAnzahlElemente <= 4) {
      std::memcpy(v.elemente, r->FK_pElemente,
                  sizeof(FENSTER_ELEMENT) * static_cast<size_t>(r->FK_lAnzahlElemente));
      v.ok = true;
    }
    heap_free(r->FK_pElemente);
    // Cleared so that the template, which is later copied as a whole into new records, carries no
    // pointer to freed memory.
    r->FK_pElemente = nullptr;
  }
  return v.ok;
}

template <class T>
T* KopieArray(const T* source, int32_t n) {
  // Null means either nothing to copy or no memory. A caller that must tell the two apart checks
  // the count first, as the bars lambda does. The copy is bitwise, so pointers inside T would
  // still point to the source's data.
  if (!source || n <= 0) return nullptr;
  auto* t = static_cast<T*>(heap_malloc(sizeof(T) * static_cast<size_t>(n)));
  if (t) std::memcpy(t, source, sizeof(T) * static_cast<size_t>(n));
  return t;
}

FENSTER_KONSTRUKTION* Konstruktion(const FENSTER* w) {
  // The common gate of the record entries: a null window and one with F_IstFest set both give
  // null, and the entries turn that into their failure result. The record stays owned by the
  // window.
  return w && w->F_IstFest == 0 ? w->F_pKonstruktion : nullptr;
}

}  // namespace

// Splits the ini path at its last separator, so "a/b/fam.ini" gives folder "a/b" and file
// "fam.ini". Both buffers must hold DC_MAX_PATH characters.
bool FamilienIni(char* folder, char* file) {
  // Emptied first, so that both strings are empty whenever the result is false.
  folder[0] = file[0] = 0;
  const char* path = GetIniPath();
  if (!path || !*path) return false;
  // Ends on the last slash or backslash, whichever comes later, so mixed separators work too.
  const char* cut = nullptr;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/') cut = p;
  // A bare file name is accepted: the folder stays empty and the result is still true.
  if (!cut) {
    str_ncpy(file, path, DC_MAX_PATH - 1);
    return true;
  }
  int32_t n = static_cast<int32_t>(cut - path);
  // The folder needs n characters and a terminator at folder[n], so n may be at most DC_MAX_PATH -
  // 1.
  if (n >= DC_MAX_PATH) return false;
  std::memcpy(folder, path, static_cast<size_t>(n));
  folder[n] = 0;
  str_ncpy(file, cut + 1, DC_MAX_PATH - 1);
  return true;
}

// Returns a record that the caller owns and gives back with KonstruktionLoeschen. A type outside 0
// to 2, a failed template or missing memory gives null.
FENSTER_KONSTRUKTION* KonstruktionAnlegen(int32_t type) {
  if (type < 0 || type > 2) return nullptr;
  auto* r = static_cast<FENSTER_KONSTRUKTION*>(heap_calloc(1, sizeof(FENSTER_KONSTRUKTION)));
  if (!r) {
    kq_message("Nedostatek pam\xECti!", 0, 0, "fensStan", __LINE__);
    return nullptr;
  }
  KonstruktionInit(r);
  if (!VorlageLesen(type)) {
    heap_free(r);
    return nullptr;
  }
  const Vorlage& v = g_vorlage[type];
  *r = v.record;
  // The assignment above copied the template's pointer field as it was. Here the record gets its
  // own element array, so that changing or deleting one window does not touch another.
  r->FK_pElemente = KopieArray(v.elemente, r->FK_lAnzahlElemente);
  if (!r->FK_pElemente) {
    kq_message("Nedostatek pam\xECti!", 0, 0, type == 1 ? "fensAllg" : "fensStan",
               __LINE__);
    heap_free(r);
    return nullptr;
  }
  return r;
}

// The next KonstruktionAnlegen of each type reads the ini again. Windows that already exist keep
// their values, because they hold copies.
void KonstruktionDefaultsVergessen() {
  for (Vorlage& v : g_vorlage) v = Vorlage{};
}

// Deep copy: the plain values come over by assignment, then each outline, bar array and element is
// duplicated. The result is either a complete record or null, and the source is not changed.
FENSTER_KONSTRUKTION* KonstruktionKopieren(const FENSTER_KONSTRUKTION* s) {
  if (!s) return nullptr;
  auto* r = static_cast<FENSTER_KONSTRUKTION*>(heap_malloc(sizeof(FENSTER_KONSTRUKTION)));
  if (!r) return nullptr;
  *r = *s;
  // Every pointer is cleared first, so that a failure half-way frees only
  // what this copy owns.
  PunktlisteInit(&r->FK_UmrissAussen);
  PunktlisteInit(&r->FK_UmrissInnen);
  PunktlisteInit(&r->FK_UmrissRahmen);
  PunktlisteInit(&r->FK_UmrissZusatz);
  r->FK_pPfosten = r->FK_pRiegel = nullptr;
  r->FK_lAnzahlPfosten = r->FK_lAnzahlRiegel = 0;
  r->FK_pElemente = nullptr;
  r->FK_lAnzahlElemente = 0;
  bool ok = PunktlisteKopieren(&s->FK_UmrissAussen, &r->FK_UmrissAussen) &&
            PunktlisteKopieren(&s->FK_UmrissInnen, &r->FK_UmrissInnen) &&
            PunktlisteKopieren(&s->FK_UmrissRahmen, &r->FK_UmrissRahmen) &&
            PunktlisteKopieren(&s->FK_UmrissZusatz, &r->FK_UmrissZusatz);
  // Copies a bar array by the absolute value of its count but stores the signed count, so -2
  // copies two bars and the symmetry mark survives. An empty source counts as success and leaves
  // the target at null and 0.
  auto bars = [&](const FENSTER_LEISTE* src, int32_t n, FENSTER_LEISTE** dst, int32_t* cnt) {
    int32_t m = n < 0 ? -n : n;
    if (m == 0 || !src) return true;
    *dst = KopieArray(src, m);
    if (!*dst) return false;
    *cnt = n;
    return true;
  };
  ok = ok && bars(s->FK_pPfosten, s->FK_lAnzahlPfosten, &r->FK_pPfosten, &r->FK_lAnzahlPfosten);
  ok = ok && bars(s->FK_pRiegel, s->FK_lAnzahlRiegel, &r->FK_pRiegel, &r->FK_lAnzahlRiegel);
  if (ok && s->FK_lAnzahlElemente > 0 && s->FK_pElemente) {
    // Must be zeroed memory: the full count is set before the loop fills the elements. If element
    // 0 of 3 fails, KonstruktionLoeschen is handed elements 1 and 2 with null pointers and not
    // with random ones.
    r->FK_pElemente = static_cast<FENSTER_ELEMENT*>(
        heap_calloc(static_cast<size_t>(s->FK_lAnzahlElemente), sizeof(FENSTER_ELEMENT)));
    ok = r->FK_pElemente != nullptr;
    if (ok) r->FK_lAnzahlElemente = s->FK_lAnzahlElemente;
    for (int32_t i = 0; ok && i < s->FK_lAnzahlElemente; ++i) {
      const FENSTER_ELEMENT& se = s->FK_pElemente[i];
      FENSTER_ELEMENT& te = r->FK_pElemente[i];
      te = se;
      // The assignment has just made this element share the source's outlines and glazing bars.
      // They are detached before the first copy that can fail, otherwise the cleanup would free
      // the source's memory.
      PunktlisteInit(&te.UmrissAussen);
      PunktlisteInit(&te.UmrissInnen);
      te.pSprossenV = te.pSprossenH = nullptr;
      te.lAnzahlSprossenV = te.lAnzahlSprossenH = 0;
      ok = PunktlisteKopieren(&se.UmrissAussen, &te.UmrissAussen) &&
           PunktlisteKopieren(&se.UmrissInnen, &te.UmrissInnen) &&
           bars(se.pSprossenV, se.lAnzahlSprossenV, &te.pSprossenV, &te.lAnzahlSprossenV) &&
           bars(se.pSprossenH, se.lAnzahlSprossenH, &te.pSprossenH, &te.lAnzahlSprossenH);
    }
  }
  if (!ok) {
    KonstruktionLoeschen(r);
    return nullptr;
  }
  return r;
}

// Accepts null. The contents go first because the pointers to them are stored in the record
// itself.
void KonstruktionLoeschen(FENSTER_KONSTRUKTION* r) {
  if (!r) return;
  KonstruktionFreigeben(r);
  heap_free(r);
}

namespace {
// Texture name tables handed out by KonstruktionTexturen, one slot per type. They stay owned here;
// callers only borrow them.
char** g_tabelle[3] = {};
int32_t g_anzahl[3] = {};

// Takes the slot by reference and resets it to null and 0, so that a later call does not walk
// strings that are already freed.
void TabelleFreigeben(char**& t, int32_t& n) {
  for (int32_t i = 0; t && i < n; ++i) heap_free(t[i]);
  heap_free(t);
  t = nullptr;
  n = 0;
}
}  // namespace

// Invalidates each table that KonstruktionTexturen has handed out, for all three types.
void KonstruktionTexturenFreigeben() {
  for (int i = 0; i < 3; ++i) TabelleFreigeben(g_tabelle[i], g_anzahl[i]);
}

// Returns 1 with a borrowed table of texture names. It is valid until the next call for the same
// type that opens the ini, or until KonstruktionTexturenFreigeben. On 0 the two outputs are not
// written.
int32_t KonstruktionTexturen(int32_t type, char*** names, int32_t* count) {
  if (type < 0 || type > 2) return 0;
  // Row, section and count belong together by type. The zeros only fill up the rows and are never
  // looked up, because kAnzahl ends the loop before them.
  static const int32_t kKeys[3][5] = {
      {kKeyRahmenTextur, kKeyFbInnenTextur, kKeyFbAussenTextur, kKeyBeschlagTextur, 0},
      {kKeyRahmenTextur, kKeyFbInnenTextur, kKeyFbAussenTextur, 0, 0},
      {kKeyRahmenTextur, kKeyFbInnenTextur, kKeyFbAussenTextur, kKeyFuellInnen, kKeyFuellAussen}};
  static const int32_t kSec[3] = {kSecStandard, kSecAllgemein, kSecTerra};
  static const int32_t kAnzahl[3] = {4, 3, 5};
  IniLeser ini(kSec[type]);
  // Tested before the old table is released, so a table handed out earlier stays valid when the
  // ini cannot be opened.
  if (!ini.ini) return 0;
  TabelleFreigeben(g_tabelle[type], g_anzahl[type]);
  const int32_t n = kAnzahl[type];
  // One zeroed entry more than needed, so the table also ends with a null pointer.
  auto** t = static_cast<char**>(heap_calloc(static_cast<size_t>(n + 1), sizeof(char*)));
  if (!t) return 0;
  for (int32_t i = 0; i < n; ++i) {
    char key[128] = {};
    str_ncpy(key, LoadStringID(kKeys[type][i]), sizeof key - 1);
    char value[256] = {};
    int32_t size = sizeof value;
    // A key that cannot be read becomes an empty string and is not skipped, so each texture keeps
    // its fixed position in the table.
    if (mini_read_string(ini.ini, ini.section, key, value, &size) != 0) value[0] = 0;
    t[i] = str_alloc(value);
    if (!t[i]) {
      // The unfinished table is put into its slot with the count of strings made so far, so the
      // normal release frees just those. A failure at i = 2 frees t[0], t[1] and the table.
      g_tabelle[type] = t;
      g_anzahl[type] = i;
      TabelleFreigeben(g_tabelle[type], g_anzahl[type]);
      return 0;
    }
  }
  g_tabelle[type] = t;
  g_anzahl[type] = n;
  *names = t;
  *count = n;
  return 1;
}

}  // namespace fitout

using namespace fitout;

namespace {

// Sizes by kind, as FensterKonstErzeugeEx and the copy with sizes set them.
void GroessenSetzen(FENSTER_KONSTRUKTION* r, int32_t type, float width, float height,
                    bool stichNull) {
  // Metres to centimetres: a height of 1.26 becomes about 126.
  const double w = width * 100.0, h = height * 100.0;
  if (type == 0) {
    r->FV_ST_dHoehe = h;
    r->FV_ST_dBreite = w;
    if (stichNull) r->FV_ST_dStichOben = 0;
  } else if (type == 1) {
    r->FV_AL_dHoeheLinks = r->FV_AL_dHoeheRechts = h;
    r->FV_AL_dBreite = w;
    if (stichNull) r->FV_AL_dStichOben = 0;
  } else if (type == 2) {
    // A Terra window takes the height on its base element alone, and stichNull has no effect here.
    r->FV_TE_dHoeheBasisElement = h;
    r->FV_TE_dBreite = w;
  }
}

}  // namespace

namespace fitout {

// Creates the handle when the variable is empty (step 1 of a build).
bool HandleSichern(int32_t type, FENSTER** window, float wallThickness, float wallHeight,
                   float left, float right) {
  // An existing handle is reused as it is: type, wall and angles passed in are ignored here, and
  // it only has to have a construction record.
  if (*window) return (*window)->F_pKonstruktion != nullptr;
  auto* w = static_cast<FENSTER*>(heap_calloc(1, sizeof(FENSTER)));
  if (!w) return false;
  w->F_Typ = type;
  w->F_WandDicke = wallThickness;
  w->F_WandHoehe = wallHeight;
  w->F_fGWinkelLinks = left;
  w->F_fGWinkelRechts = right;
  w->F_pKonstruktion = KonstruktionAnlegen(type);
  // The caller's variable is written only after both allocations succeeded, so on failure it is
  // still null.
  if (!w->F_pKonstruktion) {
    heap_free(w);
    return false;
  }
  *window = w;
  return true;
}

// Steps 4 to 10 of a construction build.
int32_t KonstruktionBauen(FENSTER** window, FENSTER_ERGEBNIS* result) {
  // Three outcomes: success gives 1; a failure flagged as instanceFailed gives 0 and keeps the
  // window; any other failure gives 0, deletes record and handle and sets the caller's variable to
  // null. That also applies to a handle the caller brought along, so its pointer must be read
  // again after the call.
  bool instanceFailed = false;
  if (KonstruktionAufbauen(*window, result, &instanceFailed)) return 1;
  if (instanceFailed) return 0;
  KonstruktionLoeschen((*window)->F_pKonstruktion);
  heap_free(*window);
  *window = nullptr;
  return 0;
}

}  // namespace fitout

namespace {

int32_t KonstErzeugen(int32_t type, FENSTER** window, float wallThickness, float wallHeight,
                      float width, float height, float sill, float left, float right,
                      bool stichNull, FENSTER_ERGEBNIS* result) {
  // The unsigned cast covers negative types as well: -1 turns into a huge number and fails the
  // test.
  if (!window || static_cast<uint32_t>(type) > 2) return 0;
  if (!HandleSichern(type, window, wallThickness, wallHeight, left, right)) return 0;
  FENSTER* w = *window;
  // A reused handle may still carry another value, and Konstruktion would then refuse the window
  // in all record entries.
  w->F_IstFest = 0;
  FENSTER_KONSTRUKTION* r = w->F_pKonstruktion;
  // These values replace the template's on new and reused handles alike, and they must be in place
  // before KonstruktionBauen derives the geometry from them.
  r->FK_dWandDicke = wallThickness * 100.0;
  r->FK_dBruestungsHoehe = sill * 100.0;
  r->FK_dGWinkelLinks = left;
  r->FK_dGWinkelRechts = right;
  GroessenSetzen(r, type, width, height, stichNull);
  return KonstruktionBauen(window, result);
}

}  // namespace

extern "C" {

FO_EXPORT int32_t FensterKonstErzeugeEx(int32_t type, FENSTER** window, float wallThickness,
                                        float wallHeight, float width, float height,
                                        float sillHeight, FENSTER_ERGEBNIS* result) {
  // This entry has no mitre parameters, so both angles become 45 degrees. It also passes true for
  // stichNull, which removes the top arch that the ini may have set.
  const float pi4 = static_cast<float>(kPiViertel);
  return KonstErzeugen(type, window, wallThickness, wallHeight, width, height, sillHeight, pi4,
                       pi4, true, result);
}

FO_EXPORT int32_t FensterKonstErzeugeV3Ex(int32_t type, FENSTER** window, float wallThickness,
                                          float wallHeight, float width, float height,
                                          float sillHeight, float mitreLeft, float mitreRight,
                                          FENSTER_ERGEBNIS* result) {
  // Passes false for stichNull, so the top arch from the ini or from the reused handle stays.
  return KonstErzeugen(type, window, wallThickness, wallHeight, width, height, sillHeight,
                       mitreLeft, mitreRight, false, result);
}

FO_EXPORT int32_t FensterKonstErzeugeMitMaximalerBreiteV3(int32_t type, FENSTER** window,
                                                          float wallThickness, float wallHeight,
                                                          float mitreLeft, float mitreRight,
                                                          float maximalWidth,
                                                          FENSTER_ERGEBNIS* result) {
  // The type matters only while the handle is still empty. For an existing one F_Typ decides below
  // which width field is used.
  if (!window || (!*window && static_cast<uint32_t>(type) > 2)) return 0;
  if (!HandleSichern(type, window, wallThickness, wallHeight, mitreLeft, mitreRight)) return 0;
  FENSTER* w = *window;
  FENSTER_KONSTRUKTION* r = w->F_pKonstruktion;
  double* breite = w->F_Typ == 0   ? &r->FV_ST_dBreite
                   : w->F_Typ == 1 ? &r->FV_AL_dBreite
                   : w->F_Typ == 2 ? &r->FV_TE_dBreite
                                   : nullptr;
  if (!breite) {
    FensterLoesche(window);
    return 0;
  }
  // The width is only ever reduced: with 101 in the record, a maximum of 0.8 m gives 80, while 1.2
  // m leaves 101. Height and sill height keep the record's values.
  float b = static_cast<float>(*breite);
  const float m = maximalWidth * 100.0f;
  if (m < b) b = m;
  *breite = b;
  w->F_IstFest = 0;
  r->FK_dWandDicke = wallThickness * 100.0;
  r->FK_dGWinkelLinks = mitreLeft;
  r->FK_dGWinkelRechts = mitreRight;
  return KonstruktionBauen(window, result);
}

FO_EXPORT int32_t FensterKonstHoleWerte(const FENSTER* window, float* width, float* height,
                                        float* sillHeight, int32_t* mitreLeft,
                                        float* angleLeft, int32_t* mitreRight,
                                        float* angleRight) {
  // Null pointers among the outputs are skipped. When there is no construction record, 0 is
  // returned and no output is written.
  const FENSTER_KONSTRUKTION* r = Konstruktion(window);
  if (!r) return 0;
  double b = 1.0, h = 1.0;
  switch (r->FK_Art) {
    case FK_ART_STANDARD:
      b = r->FV_ST_dBreite;
      // The total height includes both arches: 0 + 30 + 126 = 156, returned as 1.56 m.
      h = r->FV_ST_dStichUnten + r->FV_ST_dStichOben + r->FV_ST_dHoehe;
      break;
    case FK_ART_ALLGEMEIN: {
      // The highest point is a side or the middle of the top. The arch rise stands at right angles
      // to the sloping line, hence the cosine. Heights 100 and 200 over a width of 100 with rise
      // 20 give 150 + 0.707 * 20, about 164, so the 200 side wins. With level sides of 126 the
      // middle wins with 146.
      const double hl = r->FV_AL_dHoeheLinks, hr = r->FV_AL_dHoeheRechts;
      b = r->FV_AL_dBreite;
      const double mitte =
          hl + (hr - hl) / 2 + std::cos(std::atan2(hr - hl, r->FV_AL_dBreite)) * r->FV_AL_dStichOben;
      h = std::fmax(std::fmax(hl, hr), mitte);
      break;
    }
    case FK_ART_TERRA:
      b = r->FV_TE_dBreite;
      h = r->FV_TE_dHoeheBasisElement;
      if (r->FV_TE_lMitOberlicht == 1) {
        h += r->FV_TE_dHoeheOberlicht;
        // Form type 7 adds no arch rise; FensterKopiereHandleFuerGaube treats it the same way.
        if (r->FV_TE_lOberlichtFormTyp != 7) h += r->FV_TE_dStichOberlicht;
      }
      if (r->FV_TE_lMitBruestungsElement == 1) h += r->FV_TE_dHoeheBruestungsElement;
      break;
    default:
      b = h = 100.0;  // 1.0 m
      break;
  }
  if (width) *width = static_cast<float>(b * 0.01);
  if (height) *height = static_cast<float>(h * 0.01);
  if (sillHeight) *sillHeight = static_cast<float>(r->FK_dBruestungsHoehe * 0.01);
  if (mitreLeft) *mitreLeft = r->FK_lMitGehrungLinks;
  if (angleLeft) *angleLeft = static_cast<float>(r->FK_dGWinkelLinks);
  if (mitreRight) *mitreRight = r->FK_lMitGehrungRechts;
  if (angleRight) *angleRight = static_cast<float>(r->FK_dGWinkelRechts);
  return 1;
}

// Sets only the flags; angles and outlines stay until the next build. The geometry tests for
// exactly 1, so any other value counts as not mitred.
FO_EXPORT int32_t FensterKonstSetzeMitGehrung(FENSTER* window, int32_t left, int32_t right) {
  FENSTER_KONSTRUKTION* r = Konstruktion(window);
  if (!r) return 0;
  r->FK_lMitGehrungLinks = left;
  r->FK_lMitGehrungRechts = right;
  return 1;
}

// 1 means too small, which is also the answer for a null record and an unknown kind.
// StandardGeometrie uses it only to show a message and goes on building.
FO_EXPORT int32_t bTestFensterOeffnungZuKlein(const FENSTER_KONSTRUKTION* r) {
  if (!r) return 1;
  const double sill =
      (r->FK_FBI_dDicke > kEps && r->FK_lMitFensterbank == 1) ? r->FK_FBI_dDicke : 0.0;
  const bool rebate = r->FK_eWandAnschlag == 1 || r->FK_eWandAnschlag == 2;
  // Smallest opening height: frame at top and bottom plus sill, less the part hidden by the
  // rebate. Frame 7 and sill 3 without rebate give 17; a standard window adds 2 * (6 - 1) for its
  // sash and needs 27.
  double m = 2 * r->FK_dRahmenBreite + sill - (rebate ? r->FK_dAnschlagBreiteLinks : 0.0) + kEps;
  switch (r->FK_Art) {
    case FK_ART_STANDARD: {
      const double sash =
          r->FK_lAnzahlElemente > 0 && r->FK_pElemente ? r->FK_pElemente[0].FluegelProfil.dBreite : 0;
      m += 2 * (sash - r->FK_dFluegelUeberdeckung);
      return m > r->FV_ST_dStichUnten + r->FV_ST_dStichOben + r->FV_ST_dHoehe;
    }
    case FK_ART_ALLGEMEIN:
      // One side that is high enough is sufficient. Only when both are too low does the arch rise
      // decide, measured without the sill.
      if (m <= r->FV_AL_dHoeheLinks || m <= r->FV_AL_dHoeheRechts) return 0;
      return m - sill > r->FV_AL_dStichOben;
    case FK_ART_TERRA: {
      double h = r->FV_TE_dHoeheBasisElement;
      if (r->FV_TE_lMitOberlicht == 1) h += r->FV_TE_dStichOberlicht + r->FV_TE_dHoeheOberlicht;
      if (r->FV_TE_lMitBruestungsElement == 1) h += r->FV_TE_dHoeheBruestungsElement;
      return m > h;
    }
    default:
      kq_message("Chyba: nezn\xE1m\xFD typ okna!", 0, 0, "fens32", __LINE__);
      return 1;
  }
}

FO_EXPORT int32_t FensterKopiereHandleMitMassen(const FENSTER* source, float width, float height,
                                                float sillHeight, FENSTER** copy) {
  if (!copy || !FensterKopiereHandle(source, copy)) return 0;
  FENSTER_KONSTRUKTION* r = Konstruktion(*copy);
  if (!r) {
    // A copy that is no construction window is not what was asked for: it
    // is deleted, so that a 0 leaves no handle behind.
    FensterLoesche(copy);
    return 0;
  }
  // Only sizes change from here on; no outline is rebuilt in this function.
  r->FK_dBruestungsHoehe = sillHeight * 100.0;
  if (r->FK_Art == FK_ART_STANDARD) {
    GroessenSetzen(r, 0, width, height, true);
  } else if (r->FK_Art == FK_ART_ALLGEMEIN) {
    GroessenSetzen(r, 1, width, height, true);
  } else if (r->FK_Art == FK_ART_TERRA) {
    // With both extra parts switched off, the base element alone makes up the height, and
    // FensterKonstHoleWerte returns the height requested here.
    r->FV_TE_lMitBruestungsElement = 0;
    r->FV_TE_lMitOberlicht = 0;
    GroessenSetzen(r, 2, width, height, false);
  }
  return 1;
}

FO_EXPORT int32_t FensterKopiereHandleFuerGaube(const FENSTER* source, const void* dormer,
                                                FENSTER** copy) {
  if (!dormer || !copy || !FensterKopiereHandle(source, copy)) return 0;
  FENSTER_KONSTRUKTION* r = Konstruktion(*copy);
  if (!r) {
    FensterLoesche(copy);  // a catalogue window's copy: no handle behind a 0
    return 0;
  }
  if (r->FK_Art != FK_ART_TERRA) return 0;
  // The dormer arrives as raw memory, so its fields are picked by byte offset, and memcpy works at
  // any alignment. The offsets must match the caller's layout. The lengths go into the record
  // unconverted, so they must be in centimetres.
  const auto* g = static_cast<const uint8_t*>(dormer);
  int32_t art, modus;
  double breite, hoehe, bruestung;
  std::memcpy(&art, g + 0, 4);
  std::memcpy(&modus, g + 484, 4);
  std::memcpy(&breite, g + 512, 8);
  std::memcpy(&hoehe, g + 520, 8);
  std::memcpy(&bruestung, g + 528, 8);
  // The old heights are saved before they are overwritten, because the last branch needs their
  // proportions.
  const int32_t oberlicht = r->FV_TE_lMitOberlicht;
  double a = 0, b = 0;
  if (oberlicht) {
    a = r->FV_TE_dHoeheOberlicht;
    if (r->FV_TE_lOberlichtFormTyp != 7) b = r->FV_TE_dStichOberlicht;
  }
  const double h = r->FV_TE_dHoeheBasisElement;
  r->FV_TE_dBreite = breite;
  r->FV_TE_lMitBruestungsElement = 0;
  r->FV_TE_lMitOberlicht = 0;
  r->FV_TE_dHoeheBasisElement = hoehe;
  r->FK_dBruestungsHoehe = bruestung;
  r->FK_eWandAnschlag = 0;
  // Here the whole height goes into the arch of the top light, while base and top light heights
  // become 0. The sum in FensterKonstHoleWerte is still the dormer's height.
  if (art == 3 && modus == 1) {
    r->FV_TE_dStichOberlicht = hoehe;
    r->FV_TE_dHoeheBasisElement = 0;
    r->FV_TE_dHoeheOberlicht = 0;
    r->FV_TE_dRiegelBreiteOberlicht = 0;
    r->FV_TE_lMitOberlicht = 1;
    r->FV_TE_lOberlichtFormTyp = 8;
  } else if (art == 6 && modus == 1) {
    r->FV_TE_dHoeheBasisElement = hoehe;
    r->FV_TE_dHoeheOberlicht = 0;
    r->FV_TE_lMitOberlicht = 0;
  } else {
    // Spreads the new height over base, top light and arch in their old proportions. Old parts
    // 200, 40 and 10 with a new height of 125 give 100, 20 and 5. The limit on s avoids a division
    // by zero; without a top light the base keeps the full height set above.
    const double s = a + b + h;
    if (oberlicht && s > 0.001) {
      r->FV_TE_lMitOberlicht = 1;
      r->FV_TE_dHoeheBasisElement = hoehe * h / s;
      r->FV_TE_dHoeheOberlicht = hoehe * a / s;
      r->FV_TE_dStichOberlicht = hoehe * b / s;
    }
  }
  return 1;
}

FO_EXPORT void FensterKonstFreeTextures(void) { KonstruktionTexturenFreigeben(); }

FO_EXPORT int32_t FensterSpiegeln(FENSTER* window) {
  FENSTER_KONSTRUKTION* r = Konstruktion(window);
  if (!r) return 0;
  // Mirroring exchanges left and right values in the record only; the outlines follow with the
  // next build. Applying it twice restores the record.
  auto swapD = [](double& a, double& b) {
    double t = a;
    a = b;
    b = t;
  };
  if (r->FK_Art == FK_ART_ALLGEMEIN) swapD(r->FV_AL_dHoeheLinks, r->FV_AL_dHoeheRechts);
  swapD(r->FK_dGWinkelLinks, r->FK_dGWinkelRechts);
  swapD(r->FK_dAnschlagBreiteLinks, r->FK_dAnschlagBreiteRechts);
  int32_t t = r->FK_lMitGehrungLinks;
  r->FK_lMitGehrungLinks = r->FK_lMitGehrungRechts;
  r->FK_lMitGehrungRechts = t;
  return 1;
}

FO_EXPORT int32_t FensterTestGeometrischGleich(const FENSTER* a, const FENSTER* b) {
  const FENSTER_KONSTRUKTION* ra = Konstruktion(a);
  const FENSTER_KONSTRUKTION* rb = Konstruktion(b);
  if (!ra || !rb || ra->FK_Art != rb->FK_Art) return 0;
  // Number of bytes of the type-specific part to compare. A field added to a type there needs a
  // larger number, or differences in it go unnoticed.
  size_t kind;
  switch (ra->FK_Art) {
    case FK_ART_STANDARD: kind = 40; break;
    case FK_ART_ALLGEMEIN: kind = 120; break;
    case FK_ART_TERRA: kind = 192; break;
    default: return 0;
  }
  // Compares bits, without tolerance: values that differ only in the last digit count as
  // different, and so do 0.0 and -0.0.
  auto same = [](const void* x, const void* y, size_t n) { return std::memcmp(x, y, n) == 0; };
  // The last comparison covers 56 bytes in a row from FK_dAnschlagDickeGenerell on, so it depends
  // on the order of the fields in the record. Moving a field changes what is compared.
  return same(ra->FK_Kindteil, rb->FK_Kindteil, kind) &&
         same(&ra->FK_dWandDicke, &rb->FK_dWandDicke, 8) &&
         same(&ra->FK_dBruestungsHoehe, &rb->FK_dBruestungsHoehe, 8) &&
         same(&ra->FK_dGWinkelLinks, &rb->FK_dGWinkelLinks, 8) &&
         same(&ra->FK_dGWinkelRechts, &rb->FK_dGWinkelRechts, 8) &&
         ra->FK_lMitFensterbank == rb->FK_lMitFensterbank &&
         ra->FK_lNurWandoeffnung == rb->FK_lNurWandoeffnung &&
         ra->FK_lMitGehrungLinks == rb->FK_lMitGehrungLinks &&
         ra->FK_lMitGehrungRechts == rb->FK_lMitGehrungRechts &&
         ra->FK_eAnschlag == rb->FK_eAnschlag && ra->FK_eWandAnschlag == rb->FK_eWandAnschlag &&
         same(&ra->FK_dAnschlagDickeGenerell, &rb->FK_dAnschlagDickeGenerell, 56);
}

}  // extern "C"
