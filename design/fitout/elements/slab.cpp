// Slab handles: a closed outline, a thickness and a tilt about y, kept by a
// host, stored as bytes and made into a renderer object.
//
// Stored slab (little-endian):
//   offset     size  field
//   0          24    "SLAPHND_VERSION_1.00" and its zero (bytes behind it unread)
//   24         4     n
//   28         16n   points, x then y (doubles)
//   28 + 16n   8     thickness
//   36 + 16n   8     tilt in degrees
#include <cmath>
#include <cstring>

#include "libs/designcore/include/designcore.h"
#include "../windows/window_intern.h"

namespace {

// With its zero the tag takes 21 of the 24 bytes reserved for it, both in the handle and in the
// stored form.
constexpr char kTag[] = "SLAPHND_VERSION_1.00";
// The fixed bytes of a stored slab: 28 before the points and 16 behind them.
constexpr int32_t kKopf = 44;
// More corners than a stored slab can sensibly carry.
constexpr int32_t kMaxPunkte = 1 << 20;

// Four points need 44 + 64 = 108 bytes. The sum is 32-bit, so a count from outside has to be
// bounded before it gets here.
int32_t Groesse(int32_t n) { return kKopf + 16 * n; }

}  // namespace

using namespace fitout;

extern "C" {

// The handle starts zeroed: no points, no thickness, no tilt. If allocation fails, *handle is
// null. A handle already stored there is overwritten, not released.
FO_EXPORT int32_t SlapCreateHandle(SLAPHND** handle) {
  if (!handle) return 0;
  auto* h = static_cast<SLAPHND*>(heap_calloc(1, sizeof(SLAPHND)));
  *handle = h;
  if (!h) return 0;
  std::memcpy(h->cTag, kTag, sizeof kTag);
  return 1;
}

// A deep copy: the new handle owns its own points. A source with a count but no points, or the
// reverse, is copied as empty.
FO_EXPORT int32_t SlapCopyHandle(const SLAPHND* source, SLAPHND** handle) {
  if (!source || !handle) return 0;
  if (!SlapCreateHandle(handle)) return 0;
  SLAPHND* h = *handle;
  if (source->lAnzahl > 0 && source->pPunkte) {
    h->pPunkte = static_cast<double(*)[2]>(heap_malloc(16 * static_cast<size_t>(source->lAnzahl)));
    if (!h->pPunkte) {
      SlapFreeHandle(handle);
      return 0;
    }
    std::memcpy(h->pPunkte, source->pPunkte, 16 * static_cast<size_t>(source->lAnzahl));
    // Set only once the points exist, so the count never promises memory that is missing.
    h->lAnzahl = source->lAnzahl;
  }
  std::memcpy(h->cTag, source->cTag, sizeof h->cTag);
  h->dDicke = source->dDicke;
  h->dWinkel = source->dWinkel;
  return 1;
}

// Takes the address of the handle so that it can null it, which makes a second call harmless. A
// null handle counts as success.
FO_EXPORT int32_t SlapFreeHandle(SLAPHND** handle) {
  if (!handle || !*handle) return 1;
  heap_free((*handle)->pPunkte);
  heap_free(*handle);
  *handle = nullptr;
  return 1;
}

// Called twice: with a null buffer it reports the needed size, then it writes. On the writing call
// *size is the capacity and is not updated.
FO_EXPORT int32_t SlapFromHandle(const SLAPHND* h, void* buffer, int32_t* size) {
  if (!h || !size) return 0;
  const int32_t n = h->lAnzahl > 0 && h->pPunkte ? h->lAnzahl : 0;
  const int32_t need = Groesse(n);
  if (!buffer) {
    *size = need;
    return 1;
  }
  if (*size < need) return 0;
  auto* b = static_cast<uint8_t*>(buffer);
  std::memcpy(b, kTag, sizeof kTag);
  std::memcpy(b + 24, &n, 4);
  if (n > 0) std::memcpy(b + 28, h->pPunkte, 16 * static_cast<size_t>(n));
  std::memcpy(b + 28 + 16 * n, &h->dDicke, 8);
  std::memcpy(b + 36 + 16 * n, &h->dWinkel, 8);
  return 1;
}

// The size of the buffer is checked against the count it carries.
FO_EXPORT int32_t SlapMakeHandle(SLAPHND** handle, const void* buffer, int32_t size) {
  if (!handle) return 0;
  *handle = nullptr;
  if (!buffer || size < kKopf) return 0;
  const auto* b = static_cast<const uint8_t*>(buffer);
  // Compares the tag with its zero, 21 bytes, so the three filler bytes up to offset 24 may hold
  // anything.
  if (std::memcmp(b, kTag, sizeof kTag) != 0) return 0;
  int32_t n;
  std::memcpy(&n, b + 24, 4);
  // The count is bounded before Groesse multiplies it; at the limit the size is 16777260, well
  // inside 32 bits. The size must match exactly, so trailing bytes are refused as well as missing
  // ones.
  if (n < 0 || n > kMaxPunkte || size != Groesse(n)) return 0;
  if (!SlapCreateHandle(handle)) return 0;
  SLAPHND* h = *handle;
  if (n > 0) {
    h->pPunkte = static_cast<double(*)[2]>(heap_malloc(16 * static_cast<size_t>(n)));
    if (!h->pPunkte) {
      SlapFreeHandle(handle);
      return 0;
    }
    std::memcpy(h->pPunkte, b + 28, 16 * static_cast<size_t>(n));
  }
  h->lAnzahl = n;
  std::memcpy(&h->dDicke, b + 28 + 16 * n, 8);
  std::memcpy(&h->dWinkel, b + 36 + 16 * n, 8);
  return 1;
}

// Turns each pair of neighbouring outline points into one element start, hands the group to the
// renderer and frees the elements again whatever the outcome.
FO_EXPORT int32_t Slap32Erzeugen(const SLAPHND* h, void* target, void* context) {
  if (!h) return 0;
  const int32_t n = h->lAnzahl > 0 && h->pPunkte ? h->lAnzahl : 0;
  // At least one element is requested even for an empty outline, so a null result means lack of
  // memory and not a zero-size request.
  auto* e = static_cast<SLAP_ELEMENT*>(heap_calloc(static_cast<size_t>(n > 0 ? n : 1), sizeof(SLAP_ELEMENT)));
  if (!e) {
    kq_message("Tvorba desky: nedostatek pam\xECti!", 0, 0, "slap32", 119);
    return 0;
  }
  const float half = static_cast<float>(h->dDicke / 2);
  const double a = h->dWinkel * 0.017453292519444445, c = std::cos(a), s = std::sin(a);
  const float T = static_cast<float>(h->dDicke);
  // The last point starts no element: five points give four elements, matching g.count below. A
  // closed outline therefore has to repeat its first point at the end.
  for (int32_t i = 0; i + 1 < n; ++i) {
    const double x = h->pPunkte[i][0], y = h->pPunkte[i][1];
    SLAP_ELEMENT& el = e[i];
    // Exactly 0 and 90 degrees are written out directly, which keeps rounding from the sine and
    // cosine out of the coordinates.
    if (h->dWinkel == 0.0) {
      const float p1[3] = {float(x), float(y), half}, p2[3] = {float(x), float(y), -half};
      std::memcpy(el.a, p1, sizeof p1);
      std::memcpy(el.b, p2, sizeof p2);
    } else if (h->dWinkel == 90.0) {
      const float p1[3] = {-half, float(y), float(x)}, p2[3] = {half, float(y), float(x)};
      std::memcpy(el.a, p1, sizeof p1);
      std::memcpy(el.b, p2, sizeof p2);
    } else {
      // Both points lie half a thickness from the tilted mid-plane, along its normal. For x = 2,
      // thickness 0.2 and 30 degrees, a is about (1.782, y, 0.913) and b (1.682, y, 1.087), 0.2
      // apart.
      const float p1[3] = {float(x * c + half * s), float(y), float(x * s - half * c)};
      const float p2[3] = {float(x * c - half * s), float(y), float(x * s + half * c)};
      std::memcpy(el.a, p1, sizeof p1);
      std::memcpy(el.b, p2, sizeof p2);
    }
    const float tex[12] = {0, 0, 0, T, float(x), 0, float(x), T,
                           float(x), float(y), float(x), float(y)};
    std::memcpy(el.texture, tex, sizeof tex);
    el.material = 0;
    el.zero = 0;
    el.edgeMode = 2;
  }
  SLAP_GRUPPE g{};
  g.count = n > 1 ? n - 1 : 0;
  g.elements = e;
  g.mode = 0x33;
  const char namen[4] = {'0', 0, 0, 0};
  const int32_t ok = lmGenSlapsObj(1, &g, 1, SlapMaterial(), namen, target, context);
  heap_free(e);
  if (!ok) {
    kq_message("Tvorba desek: chyba lmGenSlapsObj", 0, 0, "slap32", 222);
    return 0;
  }
  return 1;
}

}  // extern "C"
