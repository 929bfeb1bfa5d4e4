/* dwgdxfw: the DXF writer library the drawing program loads by name at run
 * time for one export run. It writes ASCII DXF of the versions R12, R13, R14
 * and 2000 from the records handed to its entries; a DWG name is refused.
 *
 * Exported entries (extern "C", looked up by name; every entry is required):
 *
 *   entry               purpose
 *   ------------------  ------------------------------------------------------
 *   InitAcad            remembers the language folder; -1 on failure
 *   CreateNewFile       starts a new drawing of a version (12, 13, 14, 2000)
 *   AddVoxtHeader       view, extents, units and elevation of the drawing
 *   AddVoxtLayers       the layer table from the export layer list
 *   UpdateLayers        the layer table again, from the list as it now stands
 *   AddVoxtEntity       one entity record (to the open block or model space)
 *   SettoModelSpace     closes open blocks; later entities go to model space
 *   AddVoxtDimStyle     a dimension style under its number; -1 when refused
 *   AddComplexLinetype  a line type by number, or with a shape of a shape file
 *   AddLinetype         a line type from its segment definition text
 *   AddStyleFont        a text style with its font file
 *   SaveFile            writes the file (in the version CreateNewFile named);
 *                       negative on failure; a ".dwg" name is refused, no file made
 *   CloseAll            frees the drawing
 *   CreateNewBlock      opens a block of that name; -1 on failure
 *   EndBlock            closes the innermost open block
 *   SetKoordExact       coordinate rounding: -1 none, 0..6 decimals, +10 half units
 *   SetGradExact        angle rounding: -1 none, 0..3 decimals (of degrees)
 *   SetMoveVec          vector added to every written position
 *
 * Texts are counted strings (length byte, then up to 255 characters) passed
 * by address. The error text buffer is a 255-byte area into which the
 * library writes a zero-terminated message; byte 254 is always left 0.
 * Lengths in the records are output units; angles are radians.
 *
 * DwgDxfWBind (below) is the binding's check: it fills the table only when
 * all 18 entries resolve. DxfwInitRecord gives a fresh entity record.
 *
 * Segment definition text of AddLinetype: the dash lengths separated by
 * commas, positive for a drawn dash, negative for a gap, 0 for a dot, with an
 * optional leading "A," (alignment word), as in "A,0.5,-0.25,0,-0.25".
 */
#ifndef DWGDXFW_H
#define DWGDXFW_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define DXFW_EXPORT __attribute__((visibility("default")))
#else
#define DXFW_EXPORT
#endif

#pragma pack(push, 1)

/* Drawing header, handed by value (68 bytes). */
typedef struct TExportHeader {
  int16_t unitDisplay;     /*  0 unit display code (2 decimal, 5 fractional, ...) */
  int16_t measureSystem;   /*  2 measurement system of the drawing settings */
  float viewCentre[3];     /*  4 centre of the current view window */
  float viewHeight;        /* 16 height of the current view window */
  float extMin[3];         /* 20 lower corner of the extents */
  float extMax[3];         /* 32 upper corner of the extents */
  float limMinX, limMinY;  /* 44 lower x and y of the extents */
  float limMaxX, limMaxY;  /* 52 upper x and y of the extents */
  float elevation;         /* 60 current base elevation */
  float thickness;         /* 64 current height minus base elevation */
} TExportHeader;

/* One entry of the export layer list, a chain the library reads in place. */
typedef struct TExportLayerEntry {
  char name[80];                   /* layer name, zero-terminated */
  uint32_t layerAddr;              /* the drawing's layer address */
  int16_t colour;                  /* 1..255 */
  int16_t visible;                 /* 1 switched on, 0 off */
  int16_t group;                   /* layer group */
  struct TExportLayerEntry* next;  /* 0 at the end */
} TExportLayerEntry;

/* Dimension style, handed by value: 80 bytes, then the last 16-bit field. */
typedef struct TExportDimStyle {
  float dli;          /*  0 dimension line increment */
  float textHeight;   /*  4 */
  float exe;          /*  8 extension beyond the dimension line */
  float exo;          /* 12 extension line length */
  float tolPlus;      /* 16 */
  float tolMinus;     /* 20 */
  float textGap;      /* 24 text offset */
  float arrowSize;    /* 28 */
  int16_t textColour; /* 32 */
  int16_t lineColour; /* 34 */
  int16_t tickColour; /* 36 */
  int16_t unitKind;   /* 38 2 metric, 3 or 4 imperial */
  char font[10];      /* 40 font name, zero-padded */
  uint8_t reserved[24]; /* 50 */
  uint8_t lim, se1, se2, tol, tad, tih; /* 74 switches */
  int16_t toh;        /* 80 text outside horizontal (low byte) */
} TExportDimStyle;

/* Line type by number or with a shape (48 bytes, by value). */
typedef struct TExportLineType {
  int16_t number;     /*  0 line type number; negative: by number only */
  float scale;        /*  2 pattern scale (shape line types) */
  char shapeFile[33]; /*  6 shape file name (shape line types) */
  char name[9];       /* 39 line type name, at most 8 characters */
} TExportLineType;

/* The move vector, handed by value. */
typedef struct TExportMoveVec {
  double x, y, z;
} TExportMoveVec;

/* Node of a spline's point list. */
typedef struct TExportPointNode {
  float x, y, z;
  struct TExportPointNode* next;
} TExportPointNode;

/* Node of a spline's knot or weight list. */
typedef struct TExportRealNode {
  float value;
  struct TExportRealNode* next;
} TExportRealNode;

/* Node of a light polyline's vertex list. */
typedef struct TExportVertexNode {
  float x, y, z;
  float bulge;
  float startWidth, endWidth;
  struct TExportVertexNode* next;
} TExportVertexNode;

/* Record type codes of TExportEntityRecord.type. */
enum {
  DXFW_LINE = 1, DXFW_POINT = 2, DXFW_CIRCLE = 3, DXFW_ELLIPSE = 5, DXFW_SPLINE = 6,
  DXFW_TEXT = 7, DXFW_ARC = 8, DXFW_INSERT = 14, DXFW_ATTDEF = 15, DXFW_ATTRIB = 16,
  DXFW_SEQEND = 17, DXFW_POLYLINE = 19, DXFW_VERTEX = 20, DXFW_FACE = 22,
  DXFW_DIMENSION = 23, DXFW_LWPOLYLINE = 1500, DXFW_HATCH = 1501, DXFW_HATCHMARK = 1503
};

typedef struct { float start[3], end[3]; } TExportLineFields;
typedef struct { float point[3]; } TExportPointFields;
typedef struct { float centre[3]; float radius, startAngle, endAngle; } TExportCircleFields;
typedef struct {
  float centre[3], majorAxis[3];
  float startParam, endParam, ratio;
} TExportEllipseFields;
typedef struct {
  TExportPointNode* points;
  TExportRealNode* knots;
  TExportRealNode* weights;
  float knotTol, fitTol, ctrlTol;
  float startTangent[3], endTangent[3];
  int16_t pointCount;   /* negative: the points are control points */
  int16_t degree;
  int16_t knotCount;
  int16_t spare;
  int16_t hasWeights;
  int16_t flags;
} TExportSplineFields;
typedef struct {
  float x, y, elevation;  /* elevation: insertion z */
  float rotation, slant, aspect, height;
  char text[256];
  char style[34];
} TExportTextFields;
typedef struct {
  float x, y, z;
  float rotation, slant, aspect, height;
  char tag[80];
  char value[80];
  char style[34];
  int16_t flags;
} TExportAttribFields;
typedef struct {
  int16_t attribsFollow;
  float point[3];
  float scale[3];
  float rotation;
  char block[34];
} TExportInsertFields;
typedef struct {
  int16_t flags;
  int16_t vertexCount;  /* polyface mesh: number of vertices */
  int16_t faceCount;    /* polyface mesh: number of faces */
  float elevation;      /* 2D polylines */
} TExportPolylineFields;
typedef struct {
  int16_t flags;
  float point[3];
  float bulge;
  int16_t indexCount;   /* polyface face (flags 128): number of corner indices */
  int16_t index[4];     /* corner indices from 1; negative: the edge after it is invisible */
} TExportVertexFields;
typedef struct {
  int16_t invisible;    /* bit 0 edge 1-2, bit 1 2-3, bit 2 3-4, bit 3 4-1 */
  float corner[4][3];
} TExportFaceFields;
typedef struct {
  int16_t style;        /* style number, 0 when refused */
  int16_t block;        /* n of the block "*D" n */
  float pt1[3], pt2[3], pt3[3];
  float textPoint[3];
  float rotation;
  int16_t flags;
} TExportDimFields;
typedef struct {
  int32_t count;
  int16_t closed;       /* bit 0 closed; bit 1 a hole of the outline before it;
                           bit 2 only the boundary of the hatch after it, not written */
  int16_t widthType;    /* 0 none, 1 constant, 2 per vertex; +10 with bulges */
  float width;
  float elevation;
  TExportVertexNode* vertices;
} TExportLwPolylineFields;
typedef struct {
  float origin[3];
  char pattern[34];
  int16_t lineCount;    /* at most 100 */
  float angle;
  float scale;
  float base[100][3];    /* x, y used */
  float offset[100][3];  /* x, y used */
  float lineAngle[100];
  int16_t dashCount[100];  /* at most 6 */
  float dash[100][6];
} TExportHatchFields;

/* The export entity record (5600 bytes), read in place during the call. */
typedef struct TExportEntityRecord {
  int16_t type;          /*   0 record type code */
  int16_t hasExtrusion;  /*   2 1 when extrusion is set */
  char lineType[34];     /*   4 line type name */
  float lineTypeScale;   /*  38 */
  int16_t colour;        /*  42 1..255 */
  float thickness;       /*  44 */
  float extrusion[3];    /*  48 unit vector */
  char layer[80];        /*  60 layer name */
  union {                /* 140 type-specific fields */
    TExportLineFields line;
    TExportPointFields point;
    TExportCircleFields circle;
    TExportEllipseFields ellipse;
    TExportSplineFields spline;
    TExportTextFields text;
    TExportAttribFields attrib;
    TExportInsertFields insert;
    TExportPolylineFields polyline;
    TExportVertexFields vertex;
    TExportFaceFields face;
    TExportDimFields dim;
    TExportLwPolylineFields lwpolyline;
    TExportHatchFields hatch;
    uint8_t raw[5456];
  } u;
  int32_t link;          /* 5596 always 0 */
} TExportEntityRecord;

#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(TExportHeader) == 68, "header record");
static_assert(sizeof(TExportHatchFields) == 5456, "hatch fields fill the record");
static_assert(sizeof(TExportTextFields) == 318, "text fields");
static_assert(sizeof(TExportDimFields) == 58, "dimension fields");
static_assert(sizeof(TExportDimStyle) == 82, "dimension style record");
static_assert(sizeof(TExportLineType) == 48, "line type record");
static_assert(sizeof(TExportEntityRecord) == 5600, "entity record");
#endif

/* A fresh record: zero-filled, with its type and layer, colour 7 and
 * line-type scale 1; the caller fills the rest. */
static inline void DxfwInitRecord(TExportEntityRecord* r, int16_t type, const char* layer) {
  unsigned char* p = (unsigned char*)r;
  unsigned k;
  for (k = 0; k < sizeof *r; ++k) p[k] = 0;
  r->type = type;
  r->colour = 7;
  r->lineTypeScale = 1;
  for (k = 0; layer && layer[k] && k + 1 < sizeof r->layer; ++k) r->layer[k] = layer[k];
}

/* Entries */
DXFW_EXPORT int32_t InitAcad(const uint8_t* folder, char* errorText);
DXFW_EXPORT int32_t CreateNewFile(int16_t version, char* errorText);
DXFW_EXPORT void AddVoxtHeader(TExportHeader header, char* errorText);
DXFW_EXPORT void AddVoxtLayers(const TExportLayerEntry* list, uint8_t hasDimensions, char* errorText);
DXFW_EXPORT void UpdateLayers(const TExportLayerEntry* list);
DXFW_EXPORT void AddVoxtEntity(const TExportEntityRecord* record);
DXFW_EXPORT void SettoModelSpace(void);
DXFW_EXPORT int32_t AddVoxtDimStyle(TExportDimStyle style, int16_t number, char* errorText);
DXFW_EXPORT void AddComplexLinetype(TExportLineType lineType);
DXFW_EXPORT void AddLinetype(const uint8_t* name, const uint8_t* segments);
DXFW_EXPORT void AddStyleFont(const uint8_t* style, const uint8_t* font);
DXFW_EXPORT int32_t SaveFile(const uint8_t* fileName, int16_t version, char* errorText);
DXFW_EXPORT void CloseAll(char* errorText);
DXFW_EXPORT int32_t CreateNewBlock(const char* name);
DXFW_EXPORT void EndBlock(void);
DXFW_EXPORT void SetKoordExact(int16_t code);
DXFW_EXPORT void SetGradExact(int16_t code);
DXFW_EXPORT void SetMoveVec(TExportMoveVec vector);

/* The table a binding fills, in the order the entries are resolved. */
typedef struct DwgDxfWEntries {
  int32_t (*InitAcad)(const uint8_t*, char*);
  int32_t (*CreateNewFile)(int16_t, char*);
  void (*AddVoxtHeader)(TExportHeader, char*);
  void (*AddVoxtLayers)(const TExportLayerEntry*, uint8_t, char*);
  void (*UpdateLayers)(const TExportLayerEntry*);
  void (*AddVoxtEntity)(const TExportEntityRecord*);
  void (*SettoModelSpace)(void);
  int32_t (*AddVoxtDimStyle)(TExportDimStyle, int16_t, char*);
  void (*AddComplexLinetype)(TExportLineType);
  void (*AddLinetype)(const uint8_t*, const uint8_t*);
  void (*AddStyleFont)(const uint8_t*, const uint8_t*);
  int32_t (*SaveFile)(const uint8_t*, int16_t, char*);
  void (*CloseAll)(char*);
  int32_t (*CreateNewBlock)(const char*);
  void (*EndBlock)(void);
  void (*SetKoordExact)(int16_t);
  void (*SetGradExact)(int16_t);
  void (*SetMoveVec)(TExportMoveVec);
} DwgDxfWEntries;

#define DXFW_ENTRY_COUNT 18
#define DXFW_ENTRY_NAMES                                                          \
  "InitAcad", "CreateNewFile", "AddVoxtHeader", "AddVoxtLayers", "UpdateLayers",  \
  "AddVoxtEntity", "SettoModelSpace", "AddVoxtDimStyle", "AddComplexLinetype",    \
  "AddLinetype", "AddStyleFont", "SaveFile", "CloseAll", "CreateNewBlock",        \
  "EndBlock", "SetKoordExact", "SetGradExact", "SetMoveVec"

/* Fills the table through lookup (name -> address); when any entry is
 * missing the whole table is cleared and 0 is given, so that no entry of an
 * incomplete writer is ever called. The missing name goes to *missing. */
static inline int DwgDxfWBind(void* (*lookup)(void* context, const char* name), void* context,
                              DwgDxfWEntries* table, const char** missing) {
  static const char* const names[DXFW_ENTRY_COUNT] = {DXFW_ENTRY_NAMES};
  void* found[DXFW_ENTRY_COUNT];
  int i;
  for (i = 0; i < DXFW_ENTRY_COUNT; ++i) {
    found[i] = lookup(context, names[i]);
    if (!found[i]) {
      unsigned char* p = (unsigned char*)table;
      unsigned k;
      for (k = 0; k < sizeof *table; ++k) p[k] = 0;
      if (missing) *missing = names[i];
      return 0;
    }
  }
  for (i = 0; i < DXFW_ENTRY_COUNT; ++i) ((void**)table)[i] = found[i];
  return 1;
}

#ifdef __cplusplus
}
#endif

#endif
