#pragma once
// objplayer: the design family's 3D object player library
// (libobjplayer.so). X3K files are designvis's object-file container with its
// mesh chunks (kinds it does not know are skipped); ".ovo" files are read
// alike. A file is read whole (at most kX3kMaxFileSize bytes), checked, and
// loaded as one object record of fixed-size vertex, face and material
// records; the writer stores placed designvis instances as one file.
//
// Edges: a face's edge is visible unless a neighbouring face shares it in
// the same plane (the diagonals of a triangulated polygon are hidden).
#include <stddef.h>
#include <stdint.h>

#include "libs/designvis/include/designvis.h"

#if defined(__GNUC__)
#define X3K_EXPORT __attribute__((visibility("default")))
#else
#define X3K_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)
// A vertex, 80 bytes: x, y, z at +16.
typedef struct X3kVertex {
  float u, v;
  uint8_t own[8];
  float x, y, z;
  uint8_t rest[52];
} X3kVertex;
// A face, 64 bytes: corner vertex indexes at +0; material index at +58;
// flags at +62 (bit 0 four corners; bits 5 to 8 edges 0 to 3 visible).
typedef struct X3kFace {
  int32_t corner[4];
  uint8_t own[42];
  uint16_t material;
  uint16_t reserved;
  uint16_t flags;
} X3kFace;
// A material, 64 bytes: red, green, blue 0..1 at +0.
typedef struct X3kMaterial {
  float red, green, blue;
  uint8_t own[52];
} X3kMaterial;
#pragma pack(pop)

enum {
  X3K_FACE_QUAD = 0x1,
  X3K_EDGE0 = 0x20,  // edge i is X3K_EDGE0 << i
  X3K_MAX_MATERIALS = 65536,
};

// The loaded object: counts and arrays (the load context owns them).
typedef struct X3kObject {
  uint32_t faceCount, vertexCount, materialCount;
  X3kVertex* vertices;
  X3kFace* faces;
  X3kMaterial* materials;
} X3kObject;

typedef struct X3kLoadContext X3kLoadContext;

// The writer's options (their values are kept for players that animate;
// this player ignores them).
typedef struct X3kWriteOptions {
  int32_t w0;
  int32_t background;  // 0x00BBGGRR
  int32_t w2, w3;
  int32_t w4[4];
  float f8, f9, f10;
  const char* address;  // the maker's web address (stored as the file's description)
  int32_t w12[10];
} X3kWriteOptions;

#define X3K_MAX_FILE_SIZE (((size_t)64) << 20)

// Reads and checks a file: a load context, 0 when it cannot be read, is too
// large or is damaged.
X3K_EXPORT X3kLoadContext* x3kReadFile(const char* path);
// The context's object (name: 256 bytes, gets the file's description;
// header: 64 bytes, gets the file's header; mode and the two ints are
// kept for other players, set to 0). Non-zero on success; the object lives
// as long as the context.
X3K_EXPORT int32_t x3kLoadObject(X3kLoadContext* context, char* name, int32_t mode, void* header,
                                 X3kObject** object, int32_t* a, int32_t* b);
// Frees *context and its object, and nulls it; a null context is accepted.
// Non-zero when there was one.
X3K_EXPORT int32_t x3kDestroyLoadContext(X3kLoadContext** context);
// Writes the placed instances of the zero-terminated list as an X3K file
// through designvis (the animation arguments are ignored). Non-zero when
// the file was written.
X3K_EXPORT int32_t x3kWriteIObjListWithAnim(const char* path, lmiobjtyp* const* list, int32_t a, int32_t b,
                                            int32_t c, int32_t d, void* area, float frames, int32_t e,
                                            int32_t f, int32_t g, const X3kWriteOptions* options);

// The same reading on bytes already in memory (fuzz target, tests).
X3K_EXPORT X3kLoadContext* x3kReadBytes(const uint8_t* data, size_t size, char* why, size_t whySize);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(X3kVertex) == 80 && offsetof(X3kVertex, x) == 16 && offsetof(X3kVertex, z) == 24);
static_assert(sizeof(X3kFace) == 64 && offsetof(X3kFace, material) == 58 && offsetof(X3kFace, flags) == 62);
static_assert(sizeof(X3kMaterial) == 64);
#endif
