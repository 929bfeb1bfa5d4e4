// What a stair takes from outside its record: the texture names per stair
// type from the family ini file (cached until freed), the catalogue's
// texture and object folders the host names, the folder of the standard
// stair objects (newel posts), and the stored defaults of new polygonal
// stairs.
#include <cstring>
#include <algorithm>
#include <initializer_list>
#include <string>

#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"
#include "stairs_intern.h"

namespace fitout {
namespace {

constexpr int32_t kTypen = 18;
constexpr int32_t kPfad = 256;

struct Suchpfade {
  char textur[kPfad] = {};
  char objekt[kPfad] = {};
  bool gesetzt = false;
} g_pfade;

char** g_texturen[kTypen] = {};
char g_pfostenPfad[kPfad] = {};

// The texture slots of a type: the ini section's string id and the keys'.
struct TexturTyp {
  int32_t section;
  int32_t count;
  const int32_t* keys;
  bool katalog;
};
const int32_t kHolz[] = {61751, 61752, 61753};
const int32_t kMassiv[] = {61747, 61748, 61749, 61750};
const int32_t kRampe[] = {62047, 62048, 62049, 62050};
// "Textura" and the part's word.
const int32_t kKatalog[] = {62088, 62089, 62093, 62090, 62091, 62092, 62123};
constexpr int32_t kKatalogPraefix = 62109;

bool TexturTypHolen(int32_t typ, TexturTyp* t) {
  if (typ < 0 || typ >= kTypen) return false;
  // Both catalogue types keep their textures in the standard one's section.
  t->section = TreppenTypNameId(typ == 17 ? 16 : typ);
  t->katalog = typ >= 16;
  if (t->katalog) {
    t->count = 7;
    t->keys = kKatalog;
  } else if (typ == 13) {
    t->count = 4;
    t->keys = kRampe;
  } else if (typ == 12 || typ == 15 || typ % 2 == 1) {
    t->count = 4;
    t->keys = kMassiv;
  } else {
    t->count = 3;
    t->keys = kHolz;
  }
  return true;
}

// The ini key of slot i, copied out of the string table's one buffer.
void Schluessel(const TexturTyp& t, int32_t i, char* key, int32_t size) {
  key[0] = 0;
  if (t.katalog) {
    str_ncpy(key, LoadStringID(kKatalogPraefix), size - 1);
    const int32_t n = str_len(key);
    if (n + 1 < size) {
      key[n] = ' ';
      str_ncpy(key + n + 1, LoadStringID(t.keys[i]), size - n - 2);
    }
    return;
  }
  str_ncpy(key, LoadStringID(t.keys[i]), size - 1);
}

DcIni* IniOeffnen(int32_t mode) {
  char folder[DC_MAX_PATH], file[DC_MAX_PATH];
  if (!FamilienIni(folder, file)) return nullptr;
  return mini_open(folder, file, mode);
}

// A string-table text as a file name piece (the table is CP1250, names on
// disk UTF-8).
std::string NamensText(const char* cp1250) { return plat::SingleByteToUtf8(1250, cp1250); }

// The stored defaults of a new polygonal stair: one key table for the
// writer and the reader.
enum class Wert { RundePfosten, Gesamtbreite, Niveau, Hoehe, WinkelAntritt, WinkelAustritt };
const struct {
  int32_t key;
  Wert wert;
} kStandard[] = {{61903, Wert::RundePfosten},  {62073, Wert::Gesamtbreite},
                 {62074, Wert::Niveau},        {61780, Wert::Hoehe},
                 {62075, Wert::WinkelAntritt}, {62076, Wert::WinkelAustritt}};
constexpr int32_t kPolyHoehe = 464, kPolyWinkelAntritt = 436, kPolyWinkelAustritt = 440;

double StandardWert(const TREPPE* t, Wert w) {
  switch (w) {
    case Wert::RundePfosten: return t->GelaenderRechts.lStabForm == 2 ? 1 : 0;
    case Wert::Gesamtbreite: return t->dGesamtbreite;
    case Wert::Niveau: return t->dNiveauAntritt;
    case Wert::Hoehe: return TreppeSlotFloat(t, kPolyHoehe);
    case Wert::WinkelAntritt: return TreppeSlotFloat(t, kPolyWinkelAntritt);
    case Wert::WinkelAustritt: return TreppeSlotFloat(t, kPolyWinkelAustritt);
  }
  return 0;
}

int32_t PolygonSection(int32_t typ) { return typ == 14 ? 62070 : typ == 15 ? 62071 : 0; }

}  // namespace

int32_t TreppenTypNameId(int32_t typ) {
  // Not in type order: the curved stairs' names come before the U winders'.
  static const int32_t kName[kTypen] = {61837, 61838, 61839, 61840, 61841, 61842,
                                        61843, 61844, 61847, 61848, 61845, 61846,
                                        61849, 62044, 62070, 62071, 62087, 62159};
  return typ >= 0 && typ < kTypen ? kName[typ] : 0;
}

int32_t PolygonTreppeStandardLesen(TREPPE* t, int32_t typ) {
  const int32_t sectionId = PolygonSection(typ);
  if (!t || !sectionId) return 0;
  DcIni* ini = IniOeffnen(DC_INI_READ);
  if (!ini) return 0;
  char section[DC_MAX_PATH], key[DC_MAX_PATH];
  str_ncpy(section, LoadStringID(sectionId), sizeof section - 1);
  for (const auto& k : kStandard) {
    str_ncpy(key, LoadStringID(k.key), sizeof key - 1);
    if (k.wert == Wert::RundePfosten) {
      int32_t v = 0;
      if (mini_read_long(ini, section, key, &v) != 0) continue;
      t->GelaenderLinks.lStabForm = t->GelaenderRechts.lStabForm = v == 1 ? 2 : 1;
      continue;
    }
    double v = 0;
    if (mini_read_double(ini, section, key, &v) != 0) continue;
    switch (k.wert) {
      case Wert::Gesamtbreite: t->dGesamtbreite = v; break;
      case Wert::Niveau: t->dNiveauAntritt = v; break;
      case Wert::Hoehe: TreppeSlotFloatSetzen(t, kPolyHoehe, static_cast<float>(v)); break;
      case Wert::WinkelAntritt:
        TreppeSlotFloatSetzen(t, kPolyWinkelAntritt, static_cast<float>(v));
        break;
      case Wert::WinkelAustritt:
        TreppeSlotFloatSetzen(t, kPolyWinkelAustritt, static_cast<float>(v));
        break;
      default: break;
    }
  }
  mini_close(&ini);
  return 1;
}

void TreppenTexturZuruecksetzen() {
  Treppen32FreeTexture();
  g_pfade = Suchpfade{};
  g_pfostenPfad[0] = 0;
}

}  // namespace fitout

using namespace fitout;

extern "C" {

FO_EXPORT void Treppen32SetSearchPaths(const char* texturePath, const char* objectPath) {
  str_ncpy(g_pfade.textur, texturePath ? texturePath : "", kPfad - 1);
  str_ncpy(g_pfade.objekt, objectPath ? objectPath : "", kPfad - 1);
  g_pfade.gesetzt = true;
}

FO_EXPORT const char* Treppen32GetKenngottTexturPath(void) {
  return g_pfade.gesetzt && g_pfade.textur[0] ? g_pfade.textur : nullptr;
}

FO_EXPORT const char* Treppen32GetKenngottObjektPath(void) {
  return g_pfade.gesetzt && g_pfade.objekt[0] ? g_pfade.objekt : nullptr;
}

FO_EXPORT int32_t TreppenStandardPfad(int32_t id, char** path) {
  if (!path) return 0;
  // The ini file's folder, then "Standard", "Schodiště" and the entry's
  // text, joined as folders on this system.
  char folder[DC_MAX_PATH], file[DC_MAX_PATH];
  std::string p;
  if (FamilienIni(folder, file)) p = folder[0] ? folder : file;
  for (int32_t piece : {61756, 62153, id}) {
    p += '/';
    p += NamensText(LoadStringID(piece));
  }
  const size_t size = std::max<size_t>(kPfad, p.size() + 1);
  *path = static_cast<char*>(heap_calloc(size, 1));
  if (!*path) return 0;
  std::memcpy(*path, p.data(), p.size());
  return 1;
}

FO_EXPORT int32_t Treppen32GetTreppenStandardObjektPath(int32_t id, char** path) {
  return TreppenStandardPfad(id, path);
}

FO_EXPORT const char* TreppenPfostenObjektPfad(const char* name) {
  g_pfostenPfad[0] = 0;
  // The name comes from a stored stair: one plain file name only, so that
  // it cannot reach outside the posts' folder.
  if (!name || !*name || std::strchr(name, '/') || std::strchr(name, '\\') ||
      std::strcmp(name, "..") == 0 || std::strcmp(name, ".") == 0)
    return nullptr;
  char* ordner = nullptr;
  if (!TreppenStandardPfad(62091, &ordner)) return nullptr;
  std::string p = ordner;
  heap_free(ordner);
  p += '/';
  p += NamensText(name);
  p += ".OVO";
  str_ncpy(g_pfostenPfad, p.c_str(), kPfad - 1);
  return g_pfostenPfad;
}

FO_EXPORT void Treppen32GetTexture(int32_t typ, char** names, int32_t* count) {
  TexturTyp t;
  if (!TexturTypHolen(typ, &t)) {
    // An unknown type has no texture slots.
    if (count) *count = 0;
    return;
  }
  if (count) *count = t.count;
  if (!names) return;
  if (!g_texturen[typ]) {
    char** liste = static_cast<char**>(heap_calloc(static_cast<size_t>(t.count), sizeof(char*)));
    if (!liste) {
      for (int32_t i = 0; i < t.count; ++i) names[i] = nullptr;
      return;
    }
    DcIni* ini = IniOeffnen(DC_INI_READ);
    char section[DC_MAX_PATH], key[DC_MAX_PATH];
    str_ncpy(section, LoadStringID(t.section), sizeof section - 1);
    for (int32_t i = 0; i < t.count; ++i) {
      char value[260] = {};
      if (ini) {
        Schluessel(t, i, key, sizeof key);
        int32_t size = sizeof value;
        if (mini_read_string(ini, section, key, value, &size) != 0) value[0] = 0;
      }
      liste[i] = str_alloc(value);
    }
    if (ini) mini_close(&ini);
    g_texturen[typ] = liste;
  }
  for (int32_t i = 0; i < t.count; ++i) names[i] = g_texturen[typ][i];
}

FO_EXPORT void Treppen32FreeTexture(void) {
  for (int32_t typ = 0; typ < kTypen; ++typ) {
    if (!g_texturen[typ]) continue;
    TexturTyp t;
    TexturTypHolen(typ, &t);
    for (int32_t i = 0; i < t.count; ++i) heap_free(g_texturen[typ][i]);
    heap_free(g_texturen[typ]);
    g_texturen[typ] = nullptr;
  }
}

FO_EXPORT int32_t TreppenSchreibeStandard(int32_t typ, const TREPPE* t, char** textureNames,
                                          int32_t textureCount) {
  if (!t) return 0;
  DcIni* ini = IniOeffnen(DC_INI_WRITE);
  if (!ini) return 0;
  const int32_t sectionId = PolygonSection(typ);
  bool ok = true;
  if (sectionId) {
    char section[DC_MAX_PATH], key[DC_MAX_PATH];
    str_ncpy(section, LoadStringID(sectionId), sizeof section - 1);
    for (const auto& k : kStandard) {
      str_ncpy(key, LoadStringID(k.key), sizeof key - 1);
      const double v = StandardWert(t, k.wert);
      ok &= (k.wert == Wert::RundePfosten
                 ? mini_write_long(ini, section, key, static_cast<int32_t>(v))
                 : mini_write_double(ini, section, key, v)) == 0;
    }
    TexturTyp tt;
    if (textureCount >= 1 && textureNames && TexturTypHolen(typ, &tt)) {
      for (int32_t i = 0; i < tt.count && i < textureCount; ++i) {
        Schluessel(tt, i, key, sizeof key);
        ok &= mini_write_string(ini, section, key, textureNames[i] ? textureNames[i] : "") == 0;
      }
    }
  }
  // A file that cannot be written keeps the old defaults: not a success.
  ok &= mini_close(&ini) == 0;
  return ok ? 1 : 0;
}

FO_EXPORT int32_t TreppenGetUsedMaterial(int32_t* count, SLAP_MATERIAL** table) {
  if (count) *count = 7;
  if (table) *table = const_cast<SLAP_MATERIAL*>(TreppenStandardMaterialien());
  return 1;
}

}  // extern "C"
