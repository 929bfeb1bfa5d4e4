#pragma once
// Entries of the shaded-fill library libshadefill.so: flat-coloured 3D
// polygons filled with a 16-bit depth buffer, visible parts reported through
// the caller's span and pixel callbacks. Every request goes through lev3_zf.

#include <cstddef>
#include <cstdint>

extern "C" {

typedef void (*TShadePixelProc)(int32_t x, int32_t row, int32_t colour);
typedef void (*TShadeSpanProc)(int32_t firstX, int32_t lastX, int32_t row, int32_t colour);

// The record handed to every entry. tag and size are the caller's and not read.
struct TShadeRequest {
  int32_t tag;
  int32_t size;
  int16_t code;
  int16_t unused;
  int32_t status;
  int32_t argument;
  void* data;
};

// Request codes of lev3_zf.
enum : int16_t {
  kShadeSetCallbacks = 1,
  kShadeEndView = 2,
  kShadePolygon = 3,
  kShadePolygonAlt = 5,
  kShadeSetView = 16,
  kShadeFreeBuffer = 32,
  kShadeClearBuffer = 48,
};

struct TShadeCallbacks {
  TShadePixelProc pixel;
  TShadeSpanProc span;
};

constexpr int kShadeMaxVertices = 37;

#pragma pack(push, 1)
struct TShadeVertex {
  int32_t x, y, z;  // the low 16 bits are read, as signed values
  int32_t unused;
};

// Flags: bit 7 draws the edges; bit 6 clears the protection of the covered
// pixels (no edges); bit 5 sets it.
struct TShadePolygon {
  int32_t count;      // 0: 1..37
  uint8_t flags;      // 4
  uint8_t fillColour; // 5
  uint8_t edgeColour; // 6
  uint8_t unused;     // 7
  TShadeVertex v[kShadeMaxVertices];  // 8 + 16 i
  uint8_t edgeMask[5];                // 600: bit i of byte i / 8, lowest first
};
#pragma pack(pop)
static_assert(offsetof(TShadePolygon, v) == 8, "vertices at 8");
static_assert(offsetof(TShadePolygon, edgeMask) == 600, "edge mask at 600");

struct TShadeView {
  int32_t x0, y0, x1, y1;
};

void lev3_zf(TShadeRequest* r);
void lev3_init(TShadeRequest* r);
void lev3_init_inter(TShadeRequest* r);
void _dumdum(TShadeRequest* r);
void Shade_initGDT(void);
int16_t Shade_findGDT(void);
}
