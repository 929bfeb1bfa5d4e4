/* designvis: the design family's 3D library (libdesignvis.so), model side.
 *
 * Tessellation of plan polygons with holes, 3D objects made from slabs,
 * area polygons and bent cylinders, placed instances of objects, and object
 * files. Handles are opaque; every entry checks a handle against the live
 * objects and instances and refuses (result 0) one it does not know. Entries
 * copy what they keep: callers may free their arrays right after a call.
 *
 * Entries, by group:
 *   tessellation AllocateTesselPol BeginPolygon AddHolePolygon EndPolygon
 *                DeallocateTesselPol DeallocateTesselPntsAndTris
 *   objects      lmBeginAreaObj lmAreaObjAddPol lmAreaObjAddTri lmEndAreaObj
 *                lmGenSlapsObj lmGenSlapsObjExt lmGenBendedCylinder
 *                lmGetObjInfo lmGetObjTexNames lmDelObj
 *   instances    lmMakeIObj lmMakeIObjList lmGetIObjBBox lmSetPosOfIObj
 *                lmDelIObj lmDelIObjList
 *   files        lmLoadObj lmSaveObj lmSaveIObjList LMOGetChunksInfo LMOFreeGotChunkList
 *   rendering    lmNewWorld lmChangeWorld lmDelWorld lmDefineAmbLs lmAddLs
 *                lmDeleteLs lmSetClearColor lmNewShape lmClearShape lmAddRecToShape
 *                lmDelShape lmNewFZBuffer lmFillFZBuffer lmDelFZBuffer
 *                lmDrawIObjList lmBitBltDC lmDefineAltBitBlt lmDelAltBitBlt
 *                lmLoadTex lmDelTex lmMakeOptimalCLUT lmMakeWin16DIB
 *                lmDelOptimalCLUT dvis_buffer_pixels
 *   test aids    dvis_project_png dvis_project_rgb dvis_record dvis_recorded dvis_live_count
 *
 * Units are metres; matrices are sixteen floats row by row, points are row
 * vectors multiplied on the left (p' = p x M), the translation in elements
 * 12, 13 and 14.
 */
#ifndef DESIGNVIS_H
#define DESIGNVIS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define DV_EXPORT __attribute__((visibility("default")))
#else
#define DV_EXPORT
#endif

/* ---- Tessellation -------------------------------------------------------
 * One polygon at a time: AllocateTesselPol, BeginPolygon with the outline,
 * AddHolePolygon for each hole, EndPolygon, then the two deallocators. The
 * outline is made counter-clockwise and the holes clockwise, and the region
 * is where the winding is positive: the outline less every hole, also where
 * a hole crosses the outline. Contours are read during each call. */
typedef struct TesselPunkt {
  float x, y, z; /* z is carried, the tessellation is in the plan */
  void* user;    /* the caller's word, handed back on the output points */
} TesselPunkt;

typedef struct TesselAusgabePunkt {
  void* user;  /* the input point's word; null for a point the tessellator made */
  void* user1; /* a made point: the words of the ends p1, p2 of the input */
  void* user2; /*   edge it lies on, so that it is p1 + t (p2 - p1) */
  float t;
  float x, y, z; /* the point itself */
} TesselAusgabePunkt;

typedef struct TesselDreieck {
  int32_t vertex[3]; /* output point indexes, counter-clockwise */
  int32_t edge[3];   /* 1: the edge from vertex k to vertex k + 1 lies on the region's outline */
} TesselDreieck;

/* A buffer of n input points (zeroed); non-zero on success. */
DV_EXPORT int32_t AllocateTesselPol(int32_t n, TesselPunkt** buffer);
/* Starts a polygon with the outline of the buffer's first n points (at least
 * 3). The two middle arguments are 0. Non-zero on success. */
DV_EXPORT int32_t BeginPolygon(int32_t n, int32_t a, int32_t b, const TesselPunkt* buffer);
/* Adds a hole of the buffer's first n points; contours of fewer than 3 points
 * are left out. Non-zero on success. */
DV_EXPORT int32_t AddHolePolygon(int32_t n, const TesselPunkt* buffer);
/* Triangulates: every input point first (outline, then holes, in order),
 * then the made points; the triangles. Non-zero on success (also for a
 * region that comes out empty); 0 on failure, with nothing handed out. */
DV_EXPORT int32_t EndPolygon(int32_t* pointCount, TesselAusgabePunkt** points, int32_t* triangleCount,
                             TesselDreieck** triangles);
/* Releases the input buffer and sets *buffer to null; null is accepted. */
DV_EXPORT void DeallocateTesselPol(TesselPunkt** buffer);
/* Releases the outputs and nulls both pointers; null pointers are accepted. */
DV_EXPORT void DeallocateTesselPntsAndTris(TesselAusgabePunkt** points, TesselDreieck** triangles);

/* ---- Objects ------------------------------------------------------------ */
typedef struct lmobjtyp lmobjtyp;   /* a 3D object: vertices, faces, materials, texture names */
typedef struct lmiobjtyp lmiobjtyp; /* a placed instance of an object */
typedef struct lmareaobj lmareaobj; /* an object under construction from area polygons */

/* A material: 64 bytes, as every caller fills it. */
typedef struct LmMaterial {
  float color[3];  /* red, green, blue 0..1 */
  float color2[3]; /* a second colour */
  float transparency;
  float factors[3];
  float exponent;
  int32_t zero[3];
  int32_t texture;       /* texture number */
  int32_t textureSwitch; /* 1: the texture is used */
} LmMaterial;

/* What lmEndAreaObj, lmGenBendedCylinder and lmGetObjInfo fill. */
typedef struct LmObjInfo {
  int32_t vertices, faces, materials, textures;
  int32_t reserved[3];
  int32_t hasGeometry; /* the eighth word: non-zero when the object holds faces */
  float min[3], max[3];
  int32_t reserved2[2];
} LmObjInfo;

/* Area objects. A point is five floats: x, y, z, then two zeros. */
typedef struct LmAreaPoint {
  float x, y, z, u, v;
} LmAreaPoint;
/* Contours: the outline first, then the holes. */
typedef struct LmAreaPolygon {
  int32_t contours;
  const LmAreaPoint* const* points;
  const int32_t* counts;
} LmAreaPolygon;

/* Starts an object; the first argument is 0, angle the smoothing angle in
 * degrees (kept in the object). Non-zero on success. */
DV_EXPORT int32_t lmBeginAreaObj(int32_t a, float angle, lmareaobj** object);
/* Adds a planar polygon with holes in its own plane, in the material given
 * (materials equal in every byte are stored once). The 0 and -1 arguments
 * are as the callers pass them. Non-zero on success. */
DV_EXPORT int32_t lmAreaObjAddPol(lmareaobj* object, int32_t a, const LmAreaPolygon* polygon, int32_t b,
                                  const LmMaterial* material, int32_t c);
/* Adds one triangle of three points. Non-zero on success. */
DV_EXPORT int32_t lmAreaObjAddTri(lmareaobj* object, int32_t a, const LmAreaPoint* points,
                                  const LmMaterial* material);
/* Ends the construction (the area object is gone afterwards) and makes the
 * 3D object; *handle null and info's hasGeometry 0 when nothing was added.
 * Non-zero on success. */
DV_EXPORT int32_t lmEndAreaObj(lmareaobj* object, lmobjtyp** handle, LmObjInfo* info);

/* Slabs: prisms given by their side edges, each edge a lower and an upper
 * point (both 84-byte records below have the same layout). */
typedef struct SlapEcke {
  float a[3];        /* point on face A */
  float b[3];        /* point on face B */
  float texture[12]; /* texture values */
  int32_t material;  /* material of the side face that ends at this edge */
  int32_t zero;
  int32_t edgeMode;
} SlapEcke;
typedef SlapEcke SLAP_ELEMENT;

typedef struct SlapLochEcke {
  float a[3], b[3];
  float uvA[2], uvB[2];
} SlapLochEcke;
typedef struct SlapLoch {
  int32_t count; /* 0 marks an empty entry */
  const SlapLochEcke* points;
} SlapLoch;

/* A slab group (window, door and stair builders). Group mode: bit 0 closes
 * face A, bit 1 face B (0x33 a closed slab); the sides are always made. */
typedef struct SLAP_GRUPPE {
  int32_t count;
  const SLAP_ELEMENT* elements;
  int32_t material, material2;
  int32_t zero[2];
  int32_t mode;
} SLAP_GRUPPE;

/* A roof slab: a closed prism with holes. */
typedef struct DachSlap {
  int32_t count;
  const SlapEcke* corners;
  int32_t material, material2;
  int32_t zero[2];
  int32_t flags;
  int32_t holeCount;
  const SlapLoch* holes;
} DachSlap;

/* Builds one object of the slabs. target, when not null, is an lmobjtyp**
 * that receives it (else the object is made and released again: a check);
 * context is the host's and is not read. textureNames: names one after the
 * other, each zero-terminated, an empty name ending the block (at most 512
 * bytes are read). Non-zero on success. */
DV_EXPORT int32_t lmGenSlapsObj(int32_t count, const SLAP_GRUPPE* groups, int32_t materialCount,
                                const LmMaterial* materials, const char* textureNames, void* target,
                                void* context);
DV_EXPORT int32_t lmGenSlapsObjExt(int32_t count, const DachSlap* slabs, int32_t materialCount,
                                   const LmMaterial* materials, const char* textureNames, void* target,
                                   void* context);

/* A cord: the points a bent cylinder follows. */
typedef struct LmCord {
  int32_t count;
  const float* points; /* three floats each, metres */
  float diameter;
  int32_t zero;
  int32_t a, b; /* 32 and 16 */
  float textureAlong, textureAround;
  int32_t user;
  int32_t zero2[3];
} LmCord;
/* A tube of `sides` sides (3 to 64) of that radius along the cord's points,
 * closed at both ends. Non-zero on success with *object and *info filled. */
DV_EXPORT int32_t lmGenBendedCylinder(const LmCord* cord, float radius, int32_t sides, lmobjtyp** object,
                                      LmObjInfo* info);

DV_EXPORT int32_t lmGetObjInfo(const lmobjtyp* object, LmObjInfo* info);
/* The object's texture names one after the other, each zero-terminated, into
 * a 512-byte buffer (names that do not fit are left out); *count of them. */
DV_EXPORT int32_t lmGetObjTexNames(const lmobjtyp* object, int32_t* count, char* buffer);
/* Deletes *object (its instances keep their geometry) and nulls the slot. */
DV_EXPORT int32_t lmDelObj(lmobjtyp** object);

/* ---- Instances -----------------------------------------------------------
 * The instance's first 64 bytes are its placement matrix. */
struct lmiobjtyp {
  float matrix[16];
};
/* An instance of object placed by matrix (null: identity). The middle
 * arguments (texture handles, flags) are as the callers pass them.
 * Non-zero on success; *instance null on failure. */
DV_EXPORT int32_t lmMakeIObj(const lmobjtyp* object, int32_t a, void* const* textures, int32_t b,
                             int32_t c, int32_t d, int32_t e, const float* matrix, lmiobjtyp** instance);
/* A zero-terminated heap copy of count instance pointers. */
DV_EXPORT int32_t lmMakeIObjList(int32_t count, lmiobjtyp* const* instances, lmiobjtyp*** list);
/* The box of the placed instance. */
DV_EXPORT int32_t lmGetIObjBBox(const lmiobjtyp* instance, float* min, float* max);
DV_EXPORT int32_t lmSetPosOfIObj(lmiobjtyp* instance, int32_t a, int32_t b, const float* matrix);
/* Deletes *instance and nulls the slot (scratch is not read). */
DV_EXPORT int32_t lmDelIObj(lmiobjtyp** instance, void* scratch);
/* Frees the list (not its instances) and nulls the slot. */
DV_EXPORT int32_t lmDelIObjList(lmiobjtyp*** list);

/* ---- Object files ----------------------------------------------------------
 * One little-endian chunk container for .lmo, .ovo and .x3k files:
 *
 *   offset size  field
 *   0      4     magic "DVOF"
 *   4      4     version (1)
 *   8      4     chunk count (at most DV_MAX_CHUNKS)
 *   12     4     flags (0)
 *   16     48    zero
 *   64     16 n  chunk entries: kind, payload offset, payload size, reserved
 *   ...          payloads
 *
 * Mesh chunks (designvis's own): DV_CHUNK_VERTICES (five floats each:
 * x, y, z, u, v), DV_CHUNK_FACES (four int32: three vertex indexes and a
 * material index), DV_CHUNK_MATERIALS (LmMaterial records),
 * DV_CHUNK_TEXTURES (zero-terminated names), DV_CHUNK_TEXT (a zero-terminated
 * description). Kinds from 0x100 belong to other writers; readers skip kinds
 * they do not know. */
enum {
  DV_CHUNK_VERTICES = 1,
  DV_CHUNK_FACES = 2,
  DV_CHUNK_MATERIALS = 3,
  DV_CHUNK_TEXTURES = 4,
  DV_CHUNK_TEXT = 5,
  DV_MAX_CHUNKS = 4096,
};
typedef struct LmoHeader {
  char magic[4];
  uint32_t version, count, flags;
  uint8_t zero[48];
} LmoHeader;
typedef struct LmoChunk {
  uint32_t kind, offset, size, reserved;
} LmoChunk;

/* Loads an object file. scratch (512 bytes) gets the reason of a failure,
 * header its file header. The third argument is 1; *extra is set to 0.
 * Non-zero on success. A damaged file (offsets, sizes or counts that do
 * not agree with the file, indexes out of range) is refused. */
DV_EXPORT int32_t lmLoadObj(const char* path, char* scratch, int32_t a, LmoHeader* header,
                            lmobjtyp** object, int32_t* extra);
/* Writes the object as an object file (with description text, may be
 * null): a new file renamed over the old one. Non-zero on success. */
DV_EXPORT int32_t lmSaveObj(const lmobjtyp* object, const char* path, const char* text);
/* Writes the placed instances of a zero-terminated list as one object file:
 * each instance's vertices moved by its matrix, equal materials stored
 * once. 0 (nothing written) when an instance is not live. */
DV_EXPORT int32_t lmSaveIObjList(lmiobjtyp* const* list, const char* path, const char* text);
/* Reads the header and the chunk list: text (256 bytes) the description or
 * the reason of a failure, *list a heap array of *count entries. Non-zero on
 * success. */
DV_EXPORT int32_t LMOGetChunksInfo(const char* path, char* text, LmoHeader* header, int32_t* count,
                                   LmoChunk** list);
DV_EXPORT void LMOFreeGotChunkList(LmoChunk** list);

/* ---- Rendering --------------------------------------------------------------
 * A software renderer: worlds (camera, projection window, viewport), up to
 * eight lights and one ambient light, image buffers of RGB pixels with a
 * float depth per pixel, textures, and the copy of a buffer's pixels to a
 * device through the caller's blit function. Pictures are perspective
 * views: the projection window is measured at the near plane. Image rows
 * are counted from the bottom (a recttyp's y too). All of it runs on one
 * thread. */
typedef struct lmworldtyp lmworldtyp;   /* a world made from a world record */
typedef struct lmfzbuftyp lmfzbuftyp;   /* an image buffer with depth */
typedef struct lmshapetyp lmshapetyp;   /* the rectangles drawn since the last clear */
typedef struct lmtextyp lmtextyp;       /* a texture picture */
typedef struct lmcluttyp lmcluttyp;     /* a palette made for a buffer, with its DIB */

/* The world record, 488 bytes, as the callers fill it. */
typedef struct LmWorld {
  float eye[3], target[3], up[3];
  uint8_t own[384]; /* the renderer's */
  float eyeDistance, nearPlane, farPlane;
  float left, right, bottom, top; /* projection window at the near plane */
  int32_t viewportX, viewportY, viewportWidth, viewportHeight;
  int32_t word464, word468;
  uint8_t tail[16];
} LmWorld;

/* A light, 76 bytes (lmAddLs makes it). Kind 0 shines from the direction
 * of its vector, kind 1 from its vector as a point; brightness falls off as
 * c1 r + c2 with the distance r, kept within 0..1. */
typedef struct lstyp {
  int32_t on, kind;
  float vector[3], color[3];
  int32_t value;
  float c1, c2, referenceDistance;
  uint8_t own[28];
} lstyp;

typedef struct recttyp {
  int32_t x, y, width, height; /* y from the bottom */
} recttyp;

/* What lmMakeIObj, lmDrawIObjList and lmDelIObj are given. Mode 3 shaded,
 * 0 wire frame; polygon limit 0 draws every face, n the first n. */
typedef struct LmRenderContext {
  lmiobjtyp* instance;
  lmworldtyp* world;
  lmfzbuftyp* buffer;
  int32_t mode;
  int32_t polygonLimit;
  int32_t viewport[4];
} LmRenderContext;

/* Where lmBitBltDC copies to: the caller's function gets its device, the
 * place of the rectangle on the device (rows counted from the top) and the
 * pixels (0x00RRGGBB, rows top first, stride in pixels). */
typedef void (*LmBlitProc)(void* device, int32_t x, int32_t y, int32_t width, int32_t height,
                           const uint32_t* pixels, int32_t stride);
typedef struct LmBlitTarget {
  LmBlitProc blit;
  void* device;
} LmBlitTarget;
/* The alternative blit: four words, the last the blit function that takes
 * the place of the target's own (DrawDib's place). */
typedef struct LmAltBlit {
  void* handle;
  void* a;
  void* b;
  LmBlitProc blit;
} LmAltBlit;

DV_EXPORT int32_t lmNewWorld(const LmWorld* record, lmworldtyp** world);
DV_EXPORT int32_t lmChangeWorld(const LmWorld* record, lmworldtyp* world);
DV_EXPORT int32_t lmDelWorld(lmworldtyp** world);
DV_EXPORT int32_t lmDefineAmbLs(const float* color);
DV_EXPORT int32_t lmAddLs(int32_t kind, const float* vector, const float* color, int32_t value,
                          lstyp** light);
DV_EXPORT int32_t lmDeleteLs(lstyp** light);
DV_EXPORT int32_t lmSetClearColor(float red, float green, float blue);
DV_EXPORT int32_t lmNewShape(lmshapetyp** shape);
DV_EXPORT int32_t lmClearShape(lmshapetyp* shape);
DV_EXPORT int32_t lmAddRecToShape(const recttyp* rect, lmshapetyp* shape);
DV_EXPORT int32_t lmDelShape(lmshapetyp** shape);
/* An image buffer of width x height (kind 2: colour and depth). */
DV_EXPORT int32_t lmNewFZBuffer(int32_t width, int32_t height, int32_t kind, lmfzbuftyp** buffer);
/* Clears the rectangle (null: all) to the clear colour and the far depth. */
DV_EXPORT int32_t lmFillFZBuffer(lmfzbuftyp* buffer, const recttyp* rect);
DV_EXPORT int32_t lmDelFZBuffer(lmfzbuftyp** buffer);
/* Size and pixels (rows from the bottom, 0x00RRGGBB) of a buffer. */
DV_EXPORT int32_t dvis_buffer_pixels(const lmfzbuftyp* buffer, int32_t* width, int32_t* height,
                                     const uint32_t** pixels);
/* Renders the list with the context's world and mode into its buffer. */
DV_EXPORT int32_t lmDrawIObjList(LmRenderContext* context, lmiobjtyp* const* list, lmshapetyp* shape,
                                 int32_t a);
/* Copies the rectangle of the buffer to the target (an LmBlitTarget) through
 * the alternative blit when one is defined, else through the target's own.
 * height is the drawing height the rectangle is measured in. */
DV_EXPORT int32_t lmBitBltDC(void* target, int32_t x, int32_t a, int32_t b, const lmfzbuftyp* buffer,
                             const recttyp* rect, int32_t c, int32_t d, int32_t height, int32_t e);
DV_EXPORT int32_t lmDefineAltBitBlt(const LmAltBlit* record);
DV_EXPORT int32_t lmDelAltBitBlt(void);
/* A texture from a picture file (BMP, PNG, JPEG, TIFF). Non-zero on success. */
DV_EXPORT int32_t lmLoadTex(const char* path, int32_t a, lmtextyp** texture, int32_t* width,
                            int32_t* height, int32_t* c);
DV_EXPORT int32_t lmDelTex(lmtextyp** texture);
/* A palette of at most 256 colours for the buffer's picture; *count the
 * colours, *token what lmMakeWin16DIB and lmDelOptimalCLUT are given. */
DV_EXPORT int32_t lmMakeOptimalCLUT(const lmfzbuftyp* buffer, lmcluttyp** palette, int32_t* count,
                                    int32_t* token);
/* The buffer as a bottom-up DIB: kind 3 24 bits a pixel, kind 1 8 bits with
 * the palette. info gets the 40-byte header and the colours (room for 256),
 * *bits the pixel rows (held by the palette until lmDelOptimalCLUT). */
DV_EXPORT int32_t lmMakeWin16DIB(const lmfzbuftyp* buffer, int32_t kind, int32_t count, int32_t token,
                                 void* info, void** bits);
DV_EXPORT int32_t lmDelOptimalCLUT(lmcluttyp* palette, int32_t* token);

/* ---- Test aids ------------------------------------------------------------ */
enum { DV_VIEW_PLAN = 0, DV_VIEW_ELEVATION = 1, DV_VIEW_AXONOMETRIC = 2 };
enum { DV_DRAW_WIRE = 0, DV_DRAW_FLAT = 1, DV_DRAW_OUTLINED = 2 };
/* Draws the placed instances (a zero-terminated list) fitted into a picture
 * of width x height and writes it as PNG. Plan looks down the z axis,
 * elevation from the front (negative y), axonometric from the front right
 * above. Outlined: flat shaded with the visible edges drawn over it.
 * 0 on success. */
DV_EXPORT int32_t dvis_project_png(lmiobjtyp* const* list, int32_t view, int32_t mode, int32_t width,
                                   int32_t height, const char* path);
/* The same picture into rgb: width x height pixels of three bytes (red,
 * green, blue), rows from the top. 0 on success. */
DV_EXPORT int32_t dvis_project_rgb(lmiobjtyp* const* list, int32_t view, int32_t mode, int32_t width,
                                   int32_t height, uint8_t* rgb);
/* Recording: while on, every entry adds one line "name(arguments) = result"
 * to a log that dvis_recorded hands out (valid until the next call);
 * switching it on empties the log. */
DV_EXPORT void dvis_record(int32_t on);
DV_EXPORT const char* dvis_recorded(void);
/* Live objects and instances (for leak checks in tests). */
DV_EXPORT int32_t dvis_live_count(void);

#ifdef __cplusplus
}
#endif

/* The entries the loader binds. */
#define DESIGNVIS_ENTRY_NAMES                                                                    \
  "AllocateTesselPol", "BeginPolygon", "AddHolePolygon", "EndPolygon", "DeallocateTesselPol",     \
      "DeallocateTesselPntsAndTris", "lmBeginAreaObj", "lmAreaObjAddPol", "lmAreaObjAddTri",     \
      "lmEndAreaObj", "lmGenSlapsObj", "lmGenSlapsObjExt", "lmGenBendedCylinder", "lmGetObjInfo", \
      "lmGetObjTexNames", "lmDelObj", "lmMakeIObj", "lmMakeIObjList", "lmGetIObjBBox",           \
      "lmSetPosOfIObj", "lmDelIObj", "lmDelIObjList", "lmLoadObj", "lmSaveObj", "lmSaveIObjList",\
      "LMOGetChunksInfo", "LMOFreeGotChunkList", "dvis_project_png", "dvis_project_rgb",          \
      "dvis_record",                                                                             \
      "dvis_recorded", "dvis_live_count", "lmNewWorld", "lmChangeWorld", "lmDelWorld",          \
      "lmDefineAmbLs", "lmAddLs", "lmDeleteLs", "lmSetClearColor", "lmNewShape", "lmClearShape", \
      "lmAddRecToShape", "lmDelShape", "lmNewFZBuffer", "lmFillFZBuffer", "lmDelFZBuffer",      \
      "dvis_buffer_pixels", "lmDrawIObjList", "lmBitBltDC", "lmDefineAltBitBlt",               \
      "lmDelAltBitBlt", "lmLoadTex", "lmDelTex", "lmMakeOptimalCLUT", "lmMakeWin16DIB",        \
      "lmDelOptimalCLUT"

#endif /* DESIGNVIS_H */
