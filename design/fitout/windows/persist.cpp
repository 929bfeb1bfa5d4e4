// The save block of a window (version 0x0101) and its restore.
//
// Layout (little-endian):
//   offset  size  field
//   0       4     tag 0xFEFE
//   4       4     version 0x0101
//   8       4     F_IstFest
//   12      4     F_Dachfenster
//   16      4     F_Typ
//   20      ...   the kind's data; for a construction window:
//     0     15    "Fenster-V00.99" and its zero
//     15    952   FENSTER_KONSTRUKTION in its 32-bit layout (kRecord below)
//     967   224n  the n FENSTER_ELEMENT records in their 32-bit layout (kElement)
// Earlier blocks have no tag: F_IstFest, F_Typ, then the kind's data at 8.
// Pointers and derived lists are written as 0 and never read back.
#include <bit>
#include <cstddef>
#include <cstring>

#include "libs/designcore/include/designcore.h"
#include "window_intern.h"
#include "../catalogue/catalogue.h"

static_assert(std::endian::native == std::endian::little, "the block is copied as it lies");

namespace fitout {
namespace {

constexpr int32_t kTag = 0xFEFE;
constexpr int32_t kVersion = 0x0101;
constexpr int32_t kHead = 20;
constexpr char kText[] = "Fenster-V00.99";
constexpr int32_t kTextSize = 15;
constexpr int32_t kRecordSize = 952;
constexpr int32_t kElementSize = 224;
constexpr int32_t kData = kTextSize + kRecordSize;  // 967
// More elements than any construction has are a damaged block.
constexpr int32_t kMaxElements = 64;

// One field of a stored layout: its 32-bit offset, size and native offset;
// native -1: written as 0, never read. keep: taken over when read.
struct Feld {
  int32_t off, size;
  ptrdiff_t native;
  bool keep;
};

#define FK(f) static_cast<ptrdiff_t>(offsetof(FENSTER_KONSTRUKTION, f))
#define FE(f) static_cast<ptrdiff_t>(offsetof(FENSTER_ELEMENT, f))

constexpr Feld kRecord[] = {
    {0, 4, FK(FK_Art), true},
    {4, 4, FK(FK_lReserve0), false},
    {8, 320, FK(FK_Kindteil), true},
    {328, 16, FK(FK_dWandDicke), true},
    {344, 24, -1, false},  // reference point: derived
    {368, 16, FK(FK_dGWinkelLinks), true},
    {384, 40, FK(FK_dReserve1), false},
    {424, 20, FK(FK_lMitFensterbank), true},
    {444, 4, FK(FK_lReserve1), false},
    {448, 4, FK(FK_eAnschlag), true},
    {452, 4, FK(FK_lReserve2), false},
    {456, 56, FK(FK_dAnschlagDickeGenerell), true},
    {512, 80, FK(FK_dReserve2), false},
    {592, 16, -1, false},  // outlines at the wall faces
    {608, 48, FK(FK_lRahmenProfilArt), true},
    {656, 8, -1, false},  // frame outline
    {664, 8, FK(FK_dAnschlagTiefe), true},
    {672, 4, -1, true},  // mullion count: derived
    {676, 4, FK(FK_lReserve4), true},
    {680, 48, FK(FK_PfostenProfil), true},
    {728, 8, -1, true},  // mullions, transom count
    {736, 48, FK(FK_RiegelProfil), true},
    {784, 4, -1, true},  // transoms
    {788, 4, FK(FK_lReserve5), true},
    {792, 4, -1, false},  // element array
    {796, 4, FK(FK_lAnzahlElemente), true},
    {800, 144, FK(FK_FBI_dDicke), true},
    {944, 8, -1, true},  // fourth outline list
};
constexpr Feld kElement[] = {
    {0, 32, FE(lArt), true},
    {32, 48, FE(ProfilV), true},
    {80, 4, -1, false},
    {84, 4, FE(lAnzahlSprossenH), true},
    {88, 16, FE(bReserve2), true},
    {104, 48, FE(ProfilH), true},
    {152, 4, -1, false},
    {156, 4, FE(lReserve3), true},
    {160, 48, FE(FluegelProfil), true},
    {208, 16, -1, false},
};

#undef FK
#undef FE

static_assert(offsetof(FENSTER_KONSTRUKTION, FK_UmrissAussen) == 592, "scalar head as stored");
static_assert(offsetof(FENSTER_KONSTRUKTION, FK_FBI_dDicke) + 144 ==
                  offsetof(FENSTER_KONSTRUKTION, FK_UmrissZusatz),
              "sill and lintel fields contiguous");

template <size_t N>
constexpr bool Lueckenlos(const Feld (&t)[N], int32_t total) {
  int32_t at = 0;
  for (const Feld& f : t) {
    if (f.off != at) return false;
    at += f.size;
  }
  return at == total;
}
static_assert(Lueckenlos(kRecord, kRecordSize), "record table covers 952 bytes");
static_assert(Lueckenlos(kElement, kElementSize), "element table covers 224 bytes");

template <size_t N>
void Schreiben(const Feld (&t)[N], const void* native, uint8_t* out) {
  for (const Feld& f : t) {
    if (f.native < 0)
      std::memset(out + f.off, 0, static_cast<size_t>(f.size));
    else
      std::memcpy(out + f.off, static_cast<const uint8_t*>(native) + f.native,
                  static_cast<size_t>(f.size));
  }
}

template <size_t N>
void Lesen(const Feld (&t)[N], const uint8_t* in, void* native) {
  for (const Feld& f : t)
    if (f.keep && f.native >= 0)
      std::memcpy(static_cast<uint8_t*>(native) + f.native, in + f.off,
                  static_cast<size_t>(f.size));
}

int32_t I32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void PutI32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }

int32_t DatenGroesse(const FENSTER_KONSTRUKTION* r) {
  return kData + (r->FK_lAnzahlElemente > 0 ? kElementSize * r->FK_lAnzahlElemente : 0);
}

}  // namespace

FENSTER_KONSTRUKTION* KonstruktionDekodieren(int32_t type, const uint8_t* data, int32_t size) {
  if (size < kData || std::memcmp(data, kText, kTextSize) != 0) return nullptr;
  const uint8_t* rec = data + kTextSize;
  const int32_t n = I32(rec + 796);
  if (n > kMaxElements) return nullptr;
  if (size != kData + (n > 0 ? kElementSize * n : 0)) return nullptr;
  FENSTER_KONSTRUKTION* r = KonstruktionAnlegen(type);
  if (!r) return nullptr;
  KonstruktionFreigeben(r);
  Lesen(kRecord, rec, r);
  r->FK_lAnzahlPfosten = r->FK_lAnzahlRiegel = 0;
  r->FK_pPfosten = r->FK_pRiegel = nullptr;
  r->FK_pElemente = nullptr;
  r->FK_lAnzahlElemente = 0;
  if (n > 0) {
    r->FK_pElemente =
        static_cast<FENSTER_ELEMENT*>(heap_calloc(static_cast<size_t>(n), sizeof(FENSTER_ELEMENT)));
    if (!r->FK_pElemente) {
      KonstruktionLoeschen(r);
      return nullptr;
    }
    r->FK_lAnzahlElemente = n;
    for (int32_t i = 0; i < n; ++i) {
      FENSTER_ELEMENT& e = r->FK_pElemente[i];
      Lesen(kElement, data + kData + kElementSize * i, &e);
      // Bars and outlines are derived: their counts go with their arrays.
      e.lAnzahlSprossenV = e.lAnzahlSprossenH = 0;
    }
  }
  return r;
}

namespace {

// The data of a construction window into a fresh record on the handle, then
// the rebuild. 0 when refused (the handle keeps no record) or when the
// rebuild fails.
int32_t KonstruktionLesen(FENSTER** window, float wallThickness, const uint8_t* data,
                          int32_t size, FENSTER_ERGEBNIS* result) {
  FENSTER* w = *window;
  if (w->F_Dachfenster != 0) return 0;
  FENSTER_KONSTRUKTION* r = KonstruktionDekodieren(w->F_Typ, data, size);
  if (!r) return 0;
  w->F_pKonstruktion = r;
  r->FK_dWandDicke = wallThickness * 100.0;
  bool instanceFailed = false;
  return KonstruktionAufbauen(w, result, &instanceFailed);
}

int32_t Rekonstruieren(FENSTER** window, float wallThickness, int32_t id, const void* block,
                       int32_t size, FENSTER_ERGEBNIS* result, bool nurMitKopf) {
  if (!window || !block || size < 8) return 0;
  const auto* b = static_cast<const uint8_t*>(block);
  int32_t istFest, dach = 0, typ, head;
  if (I32(b) == kTag) {
    if (size < kHead || I32(b + 4) != kVersion) return 0;
    istFest = I32(b + 8);
    dach = I32(b + 12);
    typ = I32(b + 16);
    head = kHead;
  } else {
    if (nurMitKopf) return 0;
    istFest = I32(b);
    typ = I32(b + 4);
    head = 8;
  }
  auto* w = static_cast<FENSTER*>(heap_calloc(1, sizeof(FENSTER)));
  if (!w) return 0;
  w->F_IstFest = istFest;
  w->F_Dachfenster = dach;
  w->F_Typ = typ;
  w->F_WandDicke = wallThickness;
  *window = w;
  if (istFest == 1)
    return dach ? RestoreRoofWindow(window, wallThickness, id, b + head, size - head, result)
                : RestoreWallWindow(window, wallThickness, id, b + head, size - head, result);
  if (istFest != 0) return 0;
  return KonstruktionLesen(window, wallThickness, b + head, size - head, result);
}

}  // namespace
}  // namespace fitout

using namespace fitout;

extern "C" {

FO_EXPORT int32_t FensterHoleSpeichernInfo(const FENSTER* window, int32_t* size) {
  if (!size) return 0;
  *size = 0;
  if (window && window->F_IstFest == 1) {
    const int32_t n = window->F_Dachfenster ? RoofWindowSaveSize(window) : WallWindowSaveSize(window);
    if (n <= 0) return 0;
    *size = kHead + n;
    return 1;
  }
  if (!window || window->F_IstFest != 0 || window->F_Dachfenster || !window->F_pKonstruktion)
    return 0;
  *size = kHead + DatenGroesse(window->F_pKonstruktion);
  return 1;
}

FO_EXPORT int32_t FensterHoleBytesZumSpeichern(const FENSTER* window, void* buffer) {
  if (window && buffer && window->F_IstFest == 1) {
    const bool dach = window->F_Dachfenster != 0;
    if ((dach ? RoofWindowSaveSize(window) : WallWindowSaveSize(window)) <= 0) return 0;
    auto* b = static_cast<uint8_t*>(buffer);
    PutI32(b, kTag);
    PutI32(b + 4, kVersion);
    PutI32(b + 8, 1);
    PutI32(b + 12, window->F_Dachfenster);
    PutI32(b + 16, window->F_Typ);
    if (dach)
      RoofWindowSaveBytes(window, b + kHead);
    else
      WallWindowSaveBytes(window, b + kHead);
    return 1;
  }
  if (!window || !buffer || window->F_IstFest != 0 || window->F_Dachfenster ||
      !window->F_pKonstruktion)
    return 0;
  const FENSTER_KONSTRUKTION* r = window->F_pKonstruktion;
  auto* b = static_cast<uint8_t*>(buffer);
  PutI32(b, kTag);
  PutI32(b + 4, kVersion);
  PutI32(b + 8, window->F_IstFest);
  PutI32(b + 12, window->F_Dachfenster);
  PutI32(b + 16, window->F_Typ);
  uint8_t* d = b + kHead;
  std::memcpy(d, kText, kTextSize);
  Schreiben(kRecord, r, d + kTextSize);
  for (int32_t i = 0; r->FK_pElemente && i < r->FK_lAnzahlElemente; ++i)
    Schreiben(kElement, &r->FK_pElemente[i], d + kData + kElementSize * i);
  return 1;
}

FO_EXPORT int32_t FensterRekonstruierenBeimLaden(FENSTER** window, float wallThickness,
                                                 const void* block, int32_t size,
                                                 FENSTER_ERGEBNIS* result) {
  return Rekonstruieren(window, wallThickness, 0, block, size, result, false);
}

FO_EXPORT int32_t FensterRekonstruierenBeimLadenDB(FENSTER** window, float wallThickness,
                                                   int32_t id, const void* block, int32_t size,
                                                   FENSTER_ERGEBNIS* result) {
  // Catalogue windows of a database entry are found by the id; construction
  // windows ignore it.
  return Rekonstruieren(window, wallThickness, id, block, size, result, true);
}

}  // extern "C"
