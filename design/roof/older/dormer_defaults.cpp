// The stored defaults of each dormer kind: read over a new dormer's built-in
// values, written from the dormer dialogs.
#include <cstring>
#include <initializer_list>

#include "familien_ini.h"
#include "gaube.h"
#include "roofgen.h"
#include "string_ids.h"

namespace {

// The kinds a key belongs to, as bits 1 << code.
constexpr uint32_t Arten(std::initializer_list<int> codes) {
  // Codes 4 and 7 give 0x10 | 0x80 = 0x90, which is later tested against 1u << lTyp.
  uint32_t m = 0;
  for (int c : codes) m |= 1u << c;
  return m;
}
// Both ends are included: Bis(1, 7) is 0xFE and Bis(1, 8) is 0x1FE. Bit 0 stays clear because the
// codes start at 1.
constexpr uint32_t Bis(int a, int b) {
  uint32_t m = 0;
  for (int c = a; c <= b; ++c) m |= 1u << c;
  return m;
}

// Selects which member pointer of a row is used and how the value is stored. FLAG and ZAHL are
// read alike but written differently; FIRSTHOEHE has no field, is written from a parameter and is
// passed over when reading.
enum Art { FLAG, ZAHL, MASS, FIRSTHOEHE };

// One row ties a key to the kinds that own it and to its field. The pointer matching art must be
// set, since reader and writer use it without a test. Two rows may share a field if their kinds
// differ, as 61980 and 61984 do with dUeberstand.
struct Schluessel {
  int32_t id;
  Art art;
  uint32_t arten;
  int32_t GAUBE::*flag;   // FLAG, ZAHL
  double GAUBE::*feld;    // MASS: written from, and read into
  double GAUBE::*feld2;   // MASS: read into as well, or null
};

// In the writer's order; the reader takes the window count after the sizes.
const Schluessel kSchluessel[] = {
    {61971, FLAG, Bis(1, 8), &GAUBE::bDetailsVomDach, nullptr, nullptr},
    {61972, FLAG, Bis(1, 7), &GAUBE::bEindeckungTransparent, nullptr, nullptr},
    {61973, FLAG, Bis(1, 7), &GAUBE::bAufgesetzt, nullptr, nullptr},
    {61974, FLAG, Arten({1, 2, 4, 5, 6, 7}), &GAUBE::bOeffnungBisDecke, nullptr, nullptr},
    {61975, FLAG, Arten({4, 7}), &GAUBE::bFluegelAufgesetzt, nullptr, nullptr},
    {61976, FLAG, Arten({6}), &GAUBE::bAussenblende, nullptr, nullptr},
    {61727, MASS, Bis(1, 7), nullptr, &GAUBE::dKonstruktionsdicke, nullptr},
    {61728, MASS, Bis(1, 7), nullptr, &GAUBE::dEindeckungsdicke, nullptr},
    {61977, MASS, Bis(1, 8), nullptr, &GAUBE::dAbstand, nullptr},
    {61978, MASS, Arten({1, 3, 4, 5, 7}), nullptr, &GAUBE::dNeigung, nullptr},
    {61979, MASS, Arten({1, 4, 7}), nullptr, &GAUBE::dHoehe, nullptr},
    {61980, MASS, Bis(1, 7), nullptr, &GAUBE::dUeberstand, nullptr},
    {61981, MASS, Bis(1, 7), nullptr, &GAUBE::dWanddicke, nullptr},
    {61982, MASS, Arten({5, 8}), nullptr, &GAUBE::dTraufhoehe, nullptr},
    {61983, MASS, Arten({8}), nullptr, &GAUBE::dTiefe, nullptr},
    {61984, MASS, Arten({8}), nullptr, &GAUBE::dUeberstand, nullptr},
    {61985, MASS, Arten({8}), nullptr, &GAUBE::dUeberstandUnten, nullptr},
    {61986, MASS, Bis(1, 8), nullptr, &GAUBE::dBreite, nullptr},
    {61987, MASS, Arten({2, 5, 6}), nullptr, &GAUBE::dUeberstandLinks, &GAUBE::dUeberstandRechts},
    {61988, MASS, Arten({1, 8}), nullptr, &GAUBE::dUeberstandLinks, nullptr},
    {61989, MASS, Arten({1, 8}), nullptr, &GAUBE::dUeberstandRechts, nullptr},
    {61990, MASS, Arten({2, 5, 6}), nullptr, &GAUBE::dTraufhoeheLinks, &GAUBE::dTraufhoeheRechts},
    {61991, MASS, Arten({2, 3, 5}), nullptr, &GAUBE::dNeigungLinks, &GAUBE::dNeigungRechts},
    {61992, FIRSTHOEHE, Arten({3}), nullptr, nullptr, nullptr},
    {61997, MASS, Arten({4, 7}), nullptr, &GAUBE::dBreiteOben, nullptr},
    {61998, MASS, Arten({4}), nullptr, &GAUBE::dNeigungLinks, &GAUBE::dNeigungRechts},
    {61999, MASS, Arten({6}), nullptr, &GAUBE::dStich, nullptr},
    {62000, MASS, Arten({7}), nullptr, &GAUBE::dFluegelbreite, nullptr},
    {62001, MASS, Arten({8}), nullptr, &GAUBE::dVerjuengungLinks, nullptr},
    {62002, MASS, Arten({8}), nullptr, &GAUBE::dVerjuengungRechts, nullptr},
    {61993, ZAHL, Bis(1, 7), &GAUBE::lAnzahlFenster, nullptr, nullptr},
    {61994, MASS, Bis(1, 7), nullptr, &GAUBE::dFensterBreite, nullptr},
    {61995, MASS, Arten({1, 2, 4, 5, 6, 7}), nullptr, &GAUBE::dFensterHoehe, nullptr},
    {61996, MASS, Bis(1, 7), nullptr, &GAUBE::dBruestungshoehe, nullptr},
};
constexpr int32_t kAnzahlFenster = 61993;

// Guards both the shift by lTyp and the index lTyp - 1 into the section names, so it has to come
// before either.
bool ArtGueltig(const GAUBE* g) { return g && g->lTyp >= 1 && g->lTyp <= 8; }

// Reads one key into its field(s); the packed record is written by value.
void Lesen(DcIni* h, const std::string& s, const Schluessel& k, GAUBE* g) {
  // A key that cannot be read leaves its field as it was, which is how the built-in value
  // survives.
  const std::string key = older::Text(k.id);
  if (k.art == FLAG || k.art == ZAHL) {
    int32_t v = 0;
    if (mini_read_long(h, s.c_str(), key.c_str(), &v) == 0) g->*k.flag = v;
  } else if (k.art == MASS) {
    double v = 0;
    if (mini_read_double(h, s.c_str(), key.c_str(), &v) == 0) {
      g->*k.feld = v;
      if (k.feld2) g->*k.feld2 = v;
    }
  }
}

}  // namespace

extern "C" int32_t GaubenLiesStandard(GAUBE* g) {
  if (!ArtGueltig(g)) return 0;
  older::FamilienIni ini(DC_INI_READ);
  if (!ini.ok()) return 0;
  const uint32_t art = 1u << g->lTyp;
  DcIni* h = ini.handle();
  const std::string s = older::Text(ids::kGaubenArten[g->lTyp - 1]);
  // Without the kind's section nothing more is read.
  int32_t v = 0;
  // This key belongs to all eight kinds, so it doubles as the probe for the section. A missing
  // section still returns 1, with the dormer unchanged; any other failure goes on to the remaining
  // keys.
  const int32_t r = mini_read_long(h, s.c_str(), older::Text(61971).c_str(), &v);
  if (r == 0) g->bDetailsVomDach = v;
  if (r == DC_INI_NO_SECTION) return 1;
  const Schluessel* anzahl = nullptr;
  for (const Schluessel& k : kSchluessel) {
    // The probe key has been read already; rows of other kinds must not touch this dormer's
    // fields.
    if (k.id == 61971 || !(k.arten & art)) continue;
    if (k.id == kAnzahlFenster) {
      // Held back until the loop has read the sizes. Kind 8 has no such row, so the pointer stays
      // null and nothing is read for it.
      anzahl = &k;
      continue;
    }
    Lesen(h, s, k, g);
  }
  if (anzahl) Lesen(h, s, *anzahl, g);
  return 1;
}

extern "C" int32_t GaubenSchreibeStandard(GAUBE* g, const char** namen, int32_t anzahl,
                                          float firsthoehe) {
  if (!ArtGueltig(g)) return 0;
  older::FamilienIni ini(DC_INI_WRITE);
  if (!ini.ok()) return 0;
  const int32_t typ = g->lTyp;
  DcIni* h = ini.handle();
  const std::string s = older::Text(ids::kGaubenArten[typ - 1]);
  bool ok = true;
  for (const Schluessel& k : kSchluessel) {
    // The same mask test as in the reader, so a kind's section receives only its own keys.
    if (!(k.arten & (1u << typ))) continue;
    const std::string key = older::Text(k.id);
    int32_t r = 0;
    switch (k.art) {
      // Any nonzero flag is stored as 1, whereas ZAHL keeps its number.
      case FLAG: r = mini_write_long(h, s.c_str(), key.c_str(), g->*k.flag != 0 ? 1 : 0); break;
      case ZAHL: r = mini_write_long(h, s.c_str(), key.c_str(), g->*k.flag); break;
      // Only the first field of a pair is stored. A kind 2 dormer with overhangs 20 left and 35
      // right writes 20, and reading it back sets both to 20.
      case MASS: r = mini_write_double(h, s.c_str(), key.c_str(), g->*k.feld); break;
      // Only kind 3 has this row; for the others the parameter is ignored.
      case FIRSTHOEHE: r = mini_write_double(h, s.c_str(), key.c_str(), double(firsthoehe)); break;
    }
    // A failed key does not stop the loop; the later keys are still written and the failure is
    // remembered for the result.
    ok = ok && r == 0;
  }
  if (anzahl > 0 && namen) {
    auto textur = [&](int32_t id, const char* name) {
      // A null name leaves its key unwritten and does not count as a failure.
      if (!name) return;
      const std::string key = older::Text(id);
      // The write stands left of && so that it runs even when an earlier one failed.
      ok = mini_write_string(h, s.c_str(), key.c_str(), name) == 0 && ok;
    };
    // The meaning of namen[0] depends on the kind: kind 8 stores it under kTexturBlende, the
    // others under kTexturGaube. Kind 6 alone takes a second name, and only if anzahl says there
    // is one.
    if (typ == 8) {
      textur(ids::kTexturBlende, namen[0]);
    } else {
      textur(ids::kTexturGaube, namen[0]);
      if (typ == 6 && anzahl >= 2) textur(ids::kTexturBlende, namen[1]);
    }
  }
  // A write that failed, here or when the file is stored, is no success.
  ok = ini.schliessen() && ok;
  return ok ? 1 : 0;
}
