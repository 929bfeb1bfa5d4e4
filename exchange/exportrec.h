#pragma once
// The export entity records and the state of one DXF export run, shared by
// the record builders (curves, texts, polylines and faces, hatches, blocks,
// line types, dimensions, building blocks) and the run (dxfexport.h).
//
// Every drawing entity reaches the writer as one or more records handed
// over one at a time (HandRecord); lengths are divided by the export scale,
// colours go through DxfColourTable on the way out. Records come from a
// small pool, one per nesting depth (a symbol block exports its entities
// while the insert is being built), so no record is allocated per entity.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/database/records.h"
#include "libs/dwgdxfw/include/dwgdxfw.h"
#include "libs/vxformat/attribute.h"

struct TDrawOpts;

// ---- The run ------------------------------------------------------------------------

struct TExportBlockEntry {
  char block[34];
  std::string symbol;  // upper-cased, at most 63 characters
  TLglAddr layer;
};

struct TExportRun {
  int16_t version = 14;
  float scale = 32;          // internal units per output unit
  bool shx = false;          // DXFOUT_SHX reads "TRUE"
  bool elements = true;      // DXFOUT_ELEMENTE: faces rather than meshes
  bool facility = false;     // the facility-management export
  std::string outputName;

  // Line types handed to the writer (entry 0: the by-number switch) and the
  // converted dash tables of the stored ones.
  bool ltMarked[205] = {};
  struct TDash {
    int16_t x, y;
    bool drawn;
  };
  std::vector<TDash> ltDashes[205];

  // Blocks written, with the numbered name of each symbol-and-layer pair.
  std::vector<TExportBlockEntry> blocks;
  std::unordered_map<std::string, int> blockOfPair;  // symbol + layer -> index
  std::unordered_map<std::string, int> baseUses;     // base name -> pairs so far

  // Dimension styles handed over, in number order, and the block counter.
  std::vector<TExportDimStyle> dimStyles;
  int16_t dimBlocks = 0;

  // Layer names by layer address (the export layer list).
  std::unordered_map<uint32_t, std::string> layerNames;
  TExportLayerEntry* layers = nullptr;

  // Expansion state of the line callback.
  TLglAddr expLayer{};
  bool expLayerNil = true;
  int16_t plineMode = -1;
  TExportEntityRecord* plineRec = nullptr;
  bool fontOverride = false;
  std::string overrideFont;
};
TExportRun& ExportRun();
// Resets the per-run tables (line types, blocks, dimension styles).
void ExportRunReset();

// Counters of the wall, wall-dimension, room and statics blocks: they run
// from the program's start and are not reset between exports.
struct TBuildingBlockCounters {
  int32_t wall = 0, wallDim = 0, room = 0, statics = 0;
};
TBuildingBlockCounters& BuildingBlockCounters();

// ---- Records ---------------------------------------------------------------------------

// A zero-filled record from the pool; FreeRecord gives it back (with the
// point, knot, weight and vertex lists it owns).
TExportEntityRecord* NewRecord();
void FreeRecord(TExportEntityRecord* r);
// Frees the lists a record owns and leaves it in the pool.
void FreeRecordLists(TExportEntityRecord& r);
// Hands a record to the writer with its colour mapped (the record keeps the
// drawing colour).
void HandRecord(TExportEntityRecord& r);
int16_t MapColour(int16_t colour);

// The common header of an entity: layer, line type, line-type scale, colour.
void FillHeader(TExportEntityRecord& r, const TEntRec& e);
void SetLayerName(TExportEntityRecord& r, const std::string& name);
// Three scaled floats into a field of a packed record (any alignment).
void SetScaled(void* out, const TVec3& p);
float Scaled(float v);
TVec3 ScaleToExport(const TVec3& p);

// ---- Entities -------------------------------------------------------------------------

// Writes one entity (its records, blocks and sub-entities).
void ExportEntity(TEntRec& e);
// The same for an entity the expansion hands over: a TrueType text takes
// the font name for its height and style.
void ExportEntityWithFont(const TEntRec& e, const char* font);
// The record to hand over, or nullptr when the entity was written while
// building.
TExportEntityRecord* BuildEntityRecord(TEntRec& e);
// Kind 4, 6, 25 or 9 when an import marker says the entity stood for one.
int16_t EntOriginalKind(const TEntRec& e);
bool IsFaceKind(int16_t kind);

// The current view's drawing options without clipping, boxes or break
// polls, so that an export loses nothing of the drawing.
void ExportDrawOpts(TDrawOpts& o);
// Expands an entity with the export's options and output mode 2: its lines
// go to ExportLineCallback, its dimension pieces back to ExportEntity.
void ExpandForExport(TEntRec& e, const TMat4& m);
// Expansion as line records (polyline: a 3D polyline) under a matrix.
void ExpandAsLines(TEntRec& e, bool asPolyline, const TMat4& m);
void ExportLineCallback(TDrawOpts& o, const TVec3& from, const TVec3& to, int16_t value,
                        const struct TLineAttr& pen, const TMat4& m);
void IgnorePointCallback(TDrawOpts& o, const TVec3& p, int16_t marker, int16_t value,
                         const struct TLineAttr& pen, const TMat4& m);

// ---- Attributes of an entity ------------------------------------------------------------

bool EntAtr(const TEntRec& e, const char* name, TAtrRec& a);
bool EntAtrInt(const TEntRec& e, const char* name, int16_t& v);
bool EntAtrReal(const TEntRec& e, const char* name, float& v);
bool EntAtrPoint(const TEntRec& e, const char* name, TVec3& v);
bool EntAtrString(const TEntRec& e, const char* name, std::string& v);

// ---- Builders (one file each) ------------------------------------------------------------

// Curves and points.
TExportEntityRecord* BuildLine(TEntRec& e, TExportEntityRecord* r);
TExportEntityRecord* BuildMarker(TEntRec& e, TExportEntityRecord* r);
TExportEntityRecord* BuildCircleArc(TEntRec& e, TExportEntityRecord* r);
TExportEntityRecord* BuildArc3d(TEntRec& e, TExportEntityRecord* r, float height);
TExportEntityRecord* BuildEllipse(TEntRec& e, TExportEntityRecord* r);
void PointAlongLine(TExportEntityRecord& r, const TVec3& p1, const TVec3& p2);
// A world point in the extrusion system of a unit direction.
TVec3 IntoExtrusion(const TVec3& direction, const TVec3& p);
// Texts.
TExportEntityRecord* BuildText(TEntRec& e, TExportEntityRecord* r);
std::string ExportStyleName(const TEntRec& e);
void ExportTextChars(PCStr text, int maxLen, std::string& out);
void BuildAttributeRecord(TExportEntityRecord& r, const TEntRec& text, const std::string& tag, int16_t flags,
                          const std::string& value);
void AttributeStyle(TExportEntityRecord& r, const TEntRec& text, const TEntRec& source, const char* fontAtr);
// Polylines, polygons, slabs, faces.
TExportEntityRecord* BuildPolyline(TEntRec& e, TExportEntityRecord* r, const TMat4* m);
TExportEntityRecord* BuildPolygon(TEntRec& e, TExportEntityRecord* r);
TExportEntityRecord* BuildSlab(TEntRec& e, TExportEntityRecord* r);
void ExportFaceKind(TEntRec& e);
void FillLwPolyline(TExportEntityRecord& r, const TEntRec& e, const TMat4* m);
// Hands every inner polyline of a polyline (the holes of its area) as a
// polyline of its own on the polyline's layer: light polylines marked as
// holes of the outline before them (versions 14 and up), else old-style;
// placed through the instance matrix when one is given.
void ExportInnerLoops(TExportEntityRecord& r, const TEntRec& e, const TMat4* m = nullptr);
// The outline and holes of a polygon handed as the boundary of the hatch
// record after it, without entities of their own (light polylines marked
// as boundary only): for polygons written as triangles.
void ExportPolygonBoundary(const TEntRec& e);
// Hatches.
bool FillHatchRecord(TExportEntityRecord& r, const TEntRec& e);
// A closed polyline filled in a colour (attribute "FILLCOLR"): a solid
// hatch record of that colour; false when the entity has no fill.
bool FillSolidHatchRecord(TExportEntityRecord& r, const TEntRec& e);
void ExportHatchLines(const TEntRec& e, const TMat4& m);
// Blocks and inserts.
TExportEntityRecord* BuildInsert(TEntRec& e, TExportEntityRecord* r);
// The string attributes of a placed symbol that go out as its attribute
// values (ATTRIB after its INSERT), tag and value: those a user or a DXF
// import gave it; the program's own (names beginning "VX_" or holding "@")
// stay in the drawing.
std::vector<std::pair<std::string, std::string>> InsertAttributes(const TEntRec& e);
// Hands the attribute values of the INSERT just handed in r (reused).
void HandInsertAttributes(const TEntRec& e, TExportEntityRecord& r);
void MakeBlockName(const std::string& symbol, char block[34]);
// Line types.
void RecordLinetypeName(int16_t number, std::string& name);
void DefineExportLinetype(int16_t number, const std::string& name);
bool WriteShapeFile();
std::string ShapeFileName(const std::string& outputName, const char* ext);
// Dimensions.
TExportEntityRecord* BuildDimension(TEntRec& e, TExportEntityRecord* r);
// Walls, wall dimensions, rooms and statics.
TExportEntityRecord* BuildWall(TEntRec& e, TExportEntityRecord* r);
TExportEntityRecord* BuildWallDim(TEntRec& e, TExportEntityRecord* r);
TExportEntityRecord* BuildRoomPolyline(TEntRec& e, TExportEntityRecord* r);
void SetMoveVecZero();
void SetMoveVecBack();
