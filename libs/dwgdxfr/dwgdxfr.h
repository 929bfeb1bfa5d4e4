// The DXF reader library's entries and records: the program loads
// libdwgdxfr.so by name and binds these 27 entries; they hand over the
// entities, tables and lists of one drawing file at a time. Records hold
// native pointers and live in the caller's process only; every list and
// every record below an entity belongs to the library until FreeEntity (the
// entity record itself) or CloseAll (everything else).
#ifndef DWGDXFR_H
#define DWGDXFR_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DWGDXF_NAME_ROOM 34   // names: 33 characters and a closing zero
#define DWGDXF_ERROR_ROOM 255 // the caller's zero-filled error buffer

// Entity codes of TDwgReaderEntity.code.
enum {
  DWGDXF_LINE = 1, DWGDXF_POINT = 2, DWGDXF_CIRCLE = 3, DWGDXF_ELLIPSE = 5,
  DWGDXF_SPLINE = 6, DWGDXF_TEXT = 7, DWGDXF_ARC = 8, DWGDXF_SOLID = 11,
  DWGDXF_INSERT = 14, DWGDXF_ATTRIB = 15, DWGDXF_ATTDEF = 16, DWGDXF_SEQEND = 17,
  DWGDXF_POLYLINE = 19, DWGDXF_VERTEX = 20, DWGDXF_LINE3D = 21, DWGDXF_3DFACE = 22,
  DWGDXF_DIMENSION = 23, DWGDXF_MTEXT = 28, DWGDXF_MLINE = 31,
  DWGDXF_LWPOLYLINE = 1500, DWGDXF_HATCH = 1501, DWGDXF_LEADER = 1510, DWGDXF_IMAGE = 1511
};

typedef struct TDwgTextChunk {   // a text in pieces of at most 256 characters
  struct TDwgTextChunk* next;
  char text[257];
} TDwgTextChunk;

typedef struct TDwgLwVertex {    // light-weight polyline and hatch vertex
  float x, y, z, bulge;
  float startWidth, endWidth;
  struct TDwgLwVertex* next;
} TDwgLwVertex;

typedef struct TDwgMlineSegment { // one element between two vertices
  struct TDwgMlineSegment* next;
  float from[3], to[3];
  int16_t color;
} TDwgMlineSegment;

typedef struct TDwgMlinePoint {  // per vertex, one point per element
  struct TDwgMlinePoint* next;
  float pt[3];
  int16_t color;
} TDwgMlinePoint;

typedef struct TDwgHatchPattern {
  char name[DWGDXF_NAME_ROOM];
  float elevation, angle, scale;  // angle in radians
} TDwgHatchPattern;

enum { DWGDXF_EDGE_LINE = 0, DWGDXF_EDGE_ARC = 1, DWGDXF_EDGE_ELLIPSE = 2, DWGDXF_EDGE_POLYLINE = 3 };

// Hatch path flags (loopFlags): 1 the outer boundary, 2 a polyline path,
// 16 the outermost loop.
enum { DWGDXF_LOOP_EXTERNAL = 1, DWGDXF_LOOP_POLYLINE = 2, DWGDXF_LOOP_OUTERMOST = 16 };

// One edge of a hatch boundary; the edges of one boundary path (loop) follow
// each other with the same loop number, paths in file order from 0. Spline
// edges come as open polylines through points of the curve.
typedef struct TDwgHatchEdge {
  struct TDwgHatchEdge* next;
  int16_t kind;
  int16_t loop;
  int16_t loopFlags;
  union {
    struct { float p1[3], p2[3]; } line;
    struct { float center[3], radius, startAngle, endAngle; } arc;         // radians, counter-clockwise
    struct { float center[3], majorAxis[3], startParam, endParam, ratio; } ellipse;
    struct { int16_t flags; TDwgLwVertex* vertices; } polyline;           // flags 1: closed
  } u;
} TDwgHatchEdge;

struct TDwgEntityNode;

typedef struct TDwgReaderEntity {
  int16_t code;
  int16_t color;        // resolved: 1 to 255
  float thickness;
  float ltScale;
  float extrusion[3];
  char lineType[DWGDXF_NAME_ROOM];
  char layer[DWGDXF_NAME_ROOM];
  union {
    struct { float p1[3], p2[3]; } line;                                    // 1, 21
    struct { float pt[3]; } point;                                          // 2
    struct { float center[3], radius; } circle;                             // 3
    struct { float center[3], radius, startAngle, endAngle; } arc;         // 8, radians
    struct { float center[3], majorAxis[3], ratio, startParam, endParam; } ellipse; // 5
    struct {                                                                // 6
      int16_t flags, degree;
      int32_t count;     // negative: control points, else fit points
      int32_t knotCount;
      float startTan[3], endTan[3];
      float fitTol, knotTol, ctrlTol;
      float* points;     // count x (x, y, z)
      float* knots;
      float* weights;    // count values, nil unless rational (flags & 4)
    } spline;
    struct {                                                                // 7, 15, 16
      float pt[3], alignPt[3];
      float height, rotation, widthFactor, oblique;  // radians
      int16_t hJust, vJust;
      int16_t visible, isConstant, isDefinition;     // attributes only
      char style[DWGDXF_NAME_ROOM];
      TDwgTextChunk* text;   // the text (attribute: its value)
      char tag[DWGDXF_NAME_ROOM];
      char prompt[257];
    } text;
    struct { float corners[4][3]; int16_t invisibleEdges; } face;          // 11, 22
    struct { int16_t flags, m, n; float elevation; } polyline;             // 19
    struct {                                                                // 20
      int16_t flags;
      float pt[3], bulge, startWidth, endWidth;
      int16_t indexCount;
      int16_t index[4];
    } vertex;
    struct {                                                                // 1500
      int16_t flags, widthFlag;  // width flag: 0 none, 1 constant, 2 per vertex
      float constWidth, elevation;
      TDwgLwVertex* vertices;
    } lwpolyline;
    struct {                                                                // 31
      int16_t styleFlags, closed, elements, vertexCount;
      TDwgMlineSegment* segments;
      TDwgMlinePoint* points;
    } mline;
    struct {                                                                // 28
      float pt[3], height, refWidth, widthFactor, slant, rotation;
      int16_t hJust, vJust;
      char style[DWGDXF_NAME_ROOM];
      TDwgTextChunk* text;
    } mtext;
    struct {                                                                // 14
      struct TDwgEntityNode* entities;   // the block's list, shared
      char block[DWGDXF_NAME_ROOM];
      float pt[3], scale[3], rotation;
    } insert;
    struct {                                                                // 23
      float blockOffset[3];
      int16_t kind;     // 0: take the block's geometry; else 1 + the file's type
      struct TDwgEntityNode* entities;
      char style[DWGDXF_NAME_ROOM];
      char styleFont[257];
      float def1[3], def2[3], def3[3], textPt[3];
      float extOffset, extExtension, lineIncrement, textHeight;
      float tolPlus, tolMinus, rotation, overshoot, textAngle, textGap;
      int16_t textColor, tickColor;
      uint8_t tih, toh, se1, se2, tad, lim, tol;
    } dim;
    struct {                                                                // 1501
      int16_t type;     // -1: not importable, 1: associative, 0: plain
      TDwgHatchPattern pattern;  // name "SOLID" for a solid fill
      float height;
      TDwgHatchEdge* edges;
    } hatch;
    struct {                                                                // 1510
      int16_t arrow;    // 1: an arrowhead at the first vertex
      int16_t spline;   // 1: the path is a spline through the vertices
      int32_t count;
      float* points;    // count x (x, y, z)
      float arrowSize;  // the arrowhead's length
    } leader;
    struct {                                                                // 1511
      float pt[3];       // insertion point
      float u[3], v[3];  // one pixel along the picture's width and height
      float pixels[2];   // width and height in pixels
      char file[257];    // the picture's file (empty when not found)
    } image;
  } u;
} TDwgReaderEntity;

typedef struct TDwgEntityNode {
  struct TDwgEntityNode* next;
  TDwgReaderEntity entity;
} TDwgEntityNode;

typedef struct TDwgLayerNode {
  char name[DWGDXF_NAME_ROOM];
  int16_t color;
  int16_t on;      // 0 = off
  int16_t state;   // 1 = switch off after the import (frozen)
  struct TDwgLayerNode* next;
} TDwgLayerNode;

typedef struct TDwgLineTypeNode {
  char name[DWGDXF_NAME_ROOM];
  struct TDwgLineTypeNode* next;
} TDwgLineTypeNode;

typedef struct TDwgFontNode {
  char name[257];
  struct TDwgFontNode* next;
} TDwgFontNode;

typedef struct TDwgHatchNode {
  char name[DWGDXF_NAME_ROOM];
  struct TDwgHatchNode* next;
} TDwgHatchNode;

typedef struct TDwgAssocHatch {
  TDwgReaderEntity* header;
  TDwgHatchPattern* pattern;
  float elevation;
  struct TDwgAssocHatch* next;
} TDwgAssocHatch;

typedef struct TDwgHeaderInfo {
  int16_t flags;
  float minX, minY, maxX, maxY;
} TDwgHeaderInfo;

// Texts passed in (file, space, block, line-type and style names) are
// length-prefixed with a closing zero; texts passed out are length-prefixed.
int32_t InitAcad(const char* file, const char* support, char* error);
int32_t CloseAll(char* error);
int32_t ReadHeaderInfo(char* error, TDwgHeaderInfo* header);
int32_t ReadBlocks(int16_t* status);
int32_t ReadSpace(const char* space, char* error);
TDwgReaderEntity* GetEntity(int16_t* status);
int32_t GetAcadLayers(TDwgLayerNode** head);
int32_t GetAcadLineTypes(TDwgLineTypeNode** head);
int32_t FreeLayerMem(TDwgLayerNode* head);
int32_t FreeLineTypeMem(TDwgLineTypeNode* head);
int32_t FreeEntity(TDwgReaderEntity* entity);
int32_t SetDxfFactor(float factor);
int32_t getcenterradius(void);
TDwgHatchNode* GetHatchList(void);
int32_t FreeHatchList(TDwgHatchNode* head);
TDwgFontNode* GetFontList(void);
int32_t FreeFontList(TDwgFontNode* head);
int32_t FreeLwHatch(TDwgAssocHatch* head);
TDwgAssocHatch* hasAssociativeHatch(void);
int32_t SetLtScale(float scale);
float GetLtScale(void);
int32_t GetMoveVec(double* xyz);
int32_t SetMoveVec(double x, double y, double z);
int32_t GetLtypeSeg(const char* name, char* out);
int32_t GetStyleFont(const char* name, char* out);
int32_t GetMinMax(float* point, int32_t which);
int32_t ReadBlockBase(float* point, const char* block);

// Bounds of one read (not entries of the library's table): the largest
// number of entities all block lists may hold together.
void DwgDxfSetExpansionBudget(int64_t entities);

// Damage of the open file (not an entry of the table): InitAcad answers a
// positive kind for a file it read only up to a fault, with the fault in
// words in the error buffer. Kinds: 0 none, 1 the file ends before EOF,
// 2 a number cannot be read, 3 a value beyond the bounds (not finite or
// beyond 1e20), 4 a broken structure. `where` is the line of the fault,
// or its byte in a binary file (`inBytes` 1).
enum { DWGDXF_DAMAGE_NONE = 0, DWGDXF_DAMAGE_CUT = 1, DWGDXF_DAMAGE_NUMBER = 2, DWGDXF_DAMAGE_RANGE = 3,
       DWGDXF_DAMAGE_BROKEN = 4 };
int32_t DwgDxfDamage(int32_t* where, int32_t* inBytes);

// Also outside the table: what the import tells the user of the open file.
// The header's drawing units ($INSUNITS and $MEASUREMENT, -1 where the
// header has none), how many header values beyond the bounds of variables
// the reader does not use were passed over, and the entities of both
// spaces without the vertices, attributes and sequence ends that belong to
// them (the records of ReadHeaderInfo's count include those).
typedef struct TDwgFileFacts {
  int32_t insUnits;
  int32_t measurement;
  int32_t skippedHeader;
  int32_t entities;
} TDwgFileFacts;
int32_t DwgDxfFileFacts(TDwgFileFacts* facts);

// Also outside the table: how many characters of the texts handed over so
// far the drawing's code page lacks (each became its best fit or '?'; a
// name counts once however many entities use it).
// Texts, tags and prompts come in the drawing's code page, layer and insert
// block names too (ReadBlockBase takes those back).
int32_t GetTextSubstitutes(void);

#ifdef __cplusplus
}
#endif

#endif
