// Stored forms, field by field through one table per record. The record
// image keeps the 32-bit layout: offsets and widths below are those of the
// stored form; pointer fields are written as 0.
#include "stored_form.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the stored forms are little-endian and copied as such");

namespace {

// WERT bytes are copied in both directions; a ZEIGER row is zeroed on writing and skipped on
// reading.
enum Art { WERT, ZEIGER };

// Ties a byte range of the image to a native member. The two offsets drift apart where native
// pointers are wider than the 4 bytes they take in the image, so neither can stand in for the
// other.
struct Feld {
  uint32_t offset;  // in the stored image
  uint32_t breite;
  size_t glied;     // offset of the member in the native record
  Art art;
};

#define F(off, breite, glied) Feld{off, breite, offsetof(DACH_Struktur, glied), WERT}
#define Z(off, glied) Feld{off, 4, offsetof(DACH_Struktur, glied), ZEIGER}

// OFFSET WIDTH FIELD of the 1216-byte image.
constexpr Feld kDachFelder[] = {
    F(0, 720, Generelles),
    F(720, 4, Dachform),
    F(724, 128, Formwerte),
    F(852, 276, Reserviert852),
    F(1128, 4, AnzahlKonturseiten),
    Z(1132, Konturseiten),
    F(1136, 4, AnzahlHilfskontur),
    Z(1140, Hilfskontur),
    F(1144, 4, BloeckeHilfskontur),
    Z(1148, Eindeckung),
    Z(1152, Innenausbau),
    Z(1156, Gauben),
    Z(1160, ExtCache),
    F(1164, 12, Reserviert1164),
    F(1176, 4, InnenausbauBisTraufe),
    F(1180, 4, AnzahlBalken),
    Z(1184, Balken),
    F(1188, 4, BloeckeBalken),
    F(1192, 4, AktiveKonturseite),
    F(1196, 4, AlleDetails),
    F(1200, 4, OhneGaubenOeffnungen),
    F(1204, 4, MitKonstruktion),
    F(1208, 4, NeuBerechnen),
    F(1212, 4, Neuaufbau),
};
#undef F
#undef Z

// Adds up the widths and demands that a row starts where the one before it ended: 0 + 720 = 720,
// 720 + 4 = 724, 724 + 128 = 852, and so on up to the image size. It looks at the image side
// alone, not at the size of the native member.
constexpr bool lueckenlos(const Feld* f, size_t n, uint32_t ende) {
  uint32_t o = 0;
  for (size_t i = 0; i < n; ++i) {
    if (f[i].offset != o) return false;
    o += f[i].breite;
  }
  return o == ende;
}
static_assert(lueckenlos(kDachFelder, std::size(kDachFelder), kDachBild));
// Generelles is copied as one block, so the native layout of that record is itself part of the
// stored form.
static_assert(sizeof(DachGenerelles) == 720 && sizeof(int32_t) == 4);

#define S(off, breite, glied) Feld{off, breite, offsetof(Konturseite, glied), WERT}
constexpr Feld kSeitenFelder[] = {
    S(0, 4, Index),
    S(4, 4, Reserviert),
    S(8, 8, Ueberstand),
    S(16, 4, AnzahlKnicke),
    Feld{20, 4, offsetof(Konturseite, Knicke), ZEIGER},
    S(24, 8, X),
    S(32, 8, Y),
    S(40, 8, X2),
    S(48, 8, Y2),
};
#undef S
static_assert(lueckenlos(kSeitenFelder, std::size(kSeitenFelder), kSeiteBild));

// The tables have no gaps, so the whole image at ziel gets written and needs no clearing
// beforehand.
template <typename T, size_t N>
void schreiben(const T& r, const Feld (&felder)[N], uint8_t* ziel) {
  const auto* quelle = reinterpret_cast<const uint8_t*>(&r);
  for (const Feld& f : felder) {
    if (f.art == ZEIGER)
      std::memset(ziel + f.offset, 0, f.breite);
    else
      std::memcpy(ziel + f.offset, quelle + f.glied, f.breite);
  }
}

// Pointer members keep what r held before, while the counts beside them come from the image. The
// caller has to bring the two into line before walking an array.
template <typename T, size_t N>
void lesen(const uint8_t* quelle, const Feld (&felder)[N], T& r) {
  auto* ziel = reinterpret_cast<uint8_t*>(&r);
  for (const Feld& f : felder)
    if (f.art == WERT) std::memcpy(ziel + f.glied, quelle + f.offset, f.breite);
}

const char* const kVersion4 = "Dach-V04.00";
const char* const kVersion4Ringe = "Dach-V04.01";

// Two sides with 3 and 0 Knicke take 56 + 3 * 152 + 56 = 568 bytes. A negative count adds nothing,
// and a null array gives 0.
size_t seitenGroesse(const Konturseite* seiten, int32_t n) {
  size_t g = 0;
  for (int32_t i = 0; seiten && i < n; ++i) {
    const int32_t k = seiten[i].AnzahlKnicke;
    g += kSeiteBild + kKnickBild * size_t(k > 0 ? k : 0);
  }
  return g;
}

}  // namespace

DachVersion VersionErkennen(const uint8_t* text) {
  char t[kVersionLaenge + 1] = {};
  // The extra zero byte in t ends the string for strcmp. The known texts have 11 characters, so
  // the twelfth stored byte must be 0 for a match.
  std::memcpy(t, text, kVersionLaenge);
  if (std::strcmp(t, kVersion4) == 0) return VERSION_4;
  if (std::strcmp(t, kVersion4Ringe) == 0) return VERSION_4_RINGE;
  if (std::strcmp(t, "Dach-V01.00") == 0 || std::strcmp(t, "Dach-V00.99") == 0)
    return VERSION_ALT;
  if (std::strcmp(t, "Dach-V02.00") == 0) return VERSION_2;
  return VERSION_UNBEKANNT;
}

void VersionSchreiben(uint8_t* ziel, bool ringe) {
  std::memset(ziel, 0, kVersionLaenge);
  const char* v = ringe ? kVersion4Ringe : kVersion4;
  std::memcpy(ziel, v, std::strlen(v));
}

void DachBildSchreiben(const DACH_Struktur& d, uint8_t* ziel) { schreiben(d, kDachFelder, ziel); }
void DachBildLesen(const uint8_t* quelle, DACH_Struktur& d) { lesen(quelle, kDachFelder, d); }
void SeiteBildSchreiben(const Konturseite& s, uint8_t* ziel) {
  schreiben(s, kSeitenFelder, ziel);
}
void SeiteBildLesen(const uint8_t* quelle, Konturseite& s) { lesen(quelle, kSeitenFelder, s); }

// A roof without sides or rings takes 12 + 1216 = 1228 bytes. Without rings there is no ring table
// at all, not even a zero count; with them come 4 bytes for the table and 4 more per ring ahead of
// its sides.
size_t DachGespeichertGroesse(const DACH_Struktur& d) {
  size_t n = kVersionLaenge + kDachBild + seitenGroesse(d.Konturseiten, d.AnzahlKonturseiten);
  if (d.AnzahlInnenringe > 0 && d.Innenringe) {
    n += 4;
    for (int32_t r = 0; r < d.AnzahlInnenringe; ++r)
      n += 4 + seitenGroesse(d.Innenringe[r].Seiten, d.Innenringe[r].AnzahlSeiten);
  }
  return n;
}
