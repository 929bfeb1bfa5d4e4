#pragma once
// The state one DXF import run shares between its parts (the run, the
// entity conversion of each kind, the assignment preparation): the
// assignment lists the form hands over, the layers created for the file,
// the move vector of the entity store, the per-run lookups and counters.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/database/records.h"
#include "libs/dwgdxfr/dwgdxfr.h"

// ---- Assignment lists (filled by the assignment form, freed by the run) --------------
struct TImportLineTypeMapEntry {
  std::string name;    // file line-type name, at most 33 characters
  int16_t number = 1;  // drawing line type
};
struct TImportHatchMapEntry {
  std::string name;     // file pattern name, at most 33 characters
  std::string pattern;  // drawing pattern name, at most 8 characters
  float scale = 1;
};
struct TImportFontMapEntry {
  std::string style;  // file text style, at most 254 characters
  std::string font;   // drawing font name, up to 255 characters
};
extern std::vector<TImportLineTypeMapEntry> ImportLineTypeMap;
extern std::vector<TImportHatchMapEntry> ImportHatchMap;
extern std::vector<TImportFontMapEntry> ImportFontMap;
extern std::vector<std::string> ImportLayerSkipList;  // trimmed layer names
// Frees all four lists (and the run's lookups built from them).
void ImportMapsFree();

// ---- The run's layers and lookups ----------------------------------------------------
struct TImportLayer {
  std::string name;  // the file's layer name
  TLglAddr layer;    // its drawing layer
  bool switchOff = false;
};
extern std::vector<TImportLayer> ImportLayerList;

// The drawing layer of a file layer name (the current layer when the import
// goes onto the current layer or the name is not among the file's layers).
TLglAddr ImportLayerOf(const char* name);
// The drawing line type of a file line-type name (1 when not assigned).
int16_t ImportLineTypeOf(const char* name);
// False for a layer of the skip list.
bool ImportLayerWanted(const char* name);

// ---- Entity store --------------------------------------------------------------------
// Every stored entity is moved by it (block base points, dimension offsets).
extern TVec3 ImportMoveVector;
// Entities go to a symbol body under construction instead of the drawing:
// they are not noted for undo (the body is copied from them and they are
// deleted again).
extern int ImportBodyDepth;
// While set, stored entities continue one group (a hatch boundary).
extern bool ImportGroupOpen;

// Set when the drawing refused a record (full at its 4,096 pages, or a
// write failed): every further store is refused at once, without a search
// for room, and the run stops after the record.
extern bool ImportStoreFailed;
// Notes a refusal; false, for the caller to answer.
bool ImportStoreRefused();
// Frees what a record that could not be stored holds (vertex list,
// inner polylines, attributes), so that nothing unreachable is left.
void ImportDropUnstored(TEntRec& e);

// Converts one reader record: true when its code was handled.
bool ImportEntity(const TDwgReaderEntity& r, TEntRec& e, const TLglAddr& layer, int16_t lineType, float ltScale,
                  int16_t nesting);
// A fresh record of a kind with the file's pen; false for an unmapped code.
bool ImportKindInit(TEntRec& e, int16_t kind, int16_t colour, float ltScale, int16_t lineType,
                    const TLglAddr& layer);
// Stores a finished entity (colour mapped, moved, noted for undo); false when
// the database refused it.
bool ImportEntityStore(TEntRec& e);
// The drawing colour of a file colour (the colour table; 0 and 256 stay 7).
int16_t ImportColour(int16_t fileColour);

// Attributes at the end of an entity's (or a symbol's) attribute list.
void ImportAttrInt(TEntRec& e, const std::string& name, int16_t v);
inline void ImportAttrByte(TEntRec& e, const std::string& name, int16_t v) { ImportAttrInt(e, name, v); }
void ImportAttrReal(TEntRec& e, const std::string& name, float v);
void ImportAttrPoint(TEntRec& e, const std::string& name, const TVec3& p);
void ImportAttrString(TEntRec& e, const std::string& name, const std::string& v);
void ImportSymAttrByte(TSymRec& s, const std::string& name, int16_t v);

// Extrusion directions: 0 (0, 0, 1), 1 (0, 0, -1), 2 any other.
int ExtrusionKind(float dir[3]);
// The matrix of the direction's plane (unit for kind 0); gives the kind.
int ExtrusionMatrix(float dir[3], TMat4& m);
// The same for a record's own direction.
int ExtrusionMatrixOf(const TDwgReaderEntity& r, TMat4& m);

// The smallest free number n of symbol names prefix + n; counted on from the
// last number given in this run, so a run of many does not rescan.
std::string ImportFreeSymbolName(const std::string& prefix);
// A symbol definition from entities stored on a scratch layer: the layer's
// entities are copied into the body and deleted from the scratch layer.
// False (nothing made) when no entity was stored or storage ran out.
struct TImportBody {
  TLyrRec scratch{};
  bool ok = false;
  int count = 0;
};
bool ImportBodyBegin(TImportBody& b);
bool ImportBodyEnd(TImportBody& b, const std::string& name, TSymRec& sym);

// Makes e an instance of a symbol on a layer: line type 1, factor 1, the
// colour, the name and definition, the instance matrix.
void ImportSymInstance(TEntRec& e, const TLglAddr& layer, int16_t colour, const std::string& name,
                       const TLglAddr& symdef, const TMat4& m);

// Per-kind converters.
void ImportLine(const TDwgReaderEntity& r, TEntRec& e);
void ImportPoint(const TDwgReaderEntity& r, TEntRec& e);
void ImportCircle(const TDwgReaderEntity& r, TEntRec& e);
void ImportArc(const TDwgReaderEntity& r, TEntRec& e);
void ImportEllipse(const TDwgReaderEntity& r, TEntRec& e);
void ImportSpline(const TDwgReaderEntity& r, TEntRec& e);
void Import3DFace(const TDwgReaderEntity& r, TEntRec& e);
void ImportSolid(const TDwgReaderEntity& r, TEntRec& e);
void ImportPolylineBegin(const TDwgReaderEntity& r, TEntRec& e);
void ImportVertex(const TDwgReaderEntity& r);
void ImportPolylineEnd();
void PendingPolylineDiscard();
void ImportLwPolyline(const TDwgReaderEntity& r, TEntRec& e);
void ImportMultiline(const TDwgReaderEntity& r, TEntRec& e);
// Turns an entity into a symbol instance of a new "VX_POLYLINE\N" symbol
// holding it in its own plane, under the matrix. `fill` stores what goes into
// the symbol onto the scratch layer it is given; without one a copy of the
// entity is stored there. Without storage the entity is stored as it is.
void ImportWrapInBlock(TEntRec& e, const TMat4& m, const std::function<void(const TLglAddr&)>& fill = {});
void ImportHatch(const TDwgReaderEntity& r, TEntRec templates[4]);
bool ImportStoreHatched(const TDwgHatchPattern& pattern, TEntRec& e);
void ImportText(const TDwgReaderEntity& r, TEntRec& e);
void ImportAttDef(const TDwgReaderEntity& r, TEntRec& e);
void ImportMtext(const TDwgReaderEntity& r, TEntRec& e);
void ImportInsert(const TDwgReaderEntity& r, TEntRec& e, int16_t nesting);
// An attribute value (ATTRIB) of the reference stored just before it: a
// string attribute of the placed symbol named by its tag.
void ImportAttrib(const TDwgReaderEntity& r);
// Any record but an attribute ends the attributes of a reference.
void ImportAttribsClose();
// The tags of the run that the drawing could not hold, each once.
extern std::vector<std::string> ImportAttribsLost;
// The tags of the attribute definitions of the run that the drawing could
// not keep, each once.
extern std::vector<std::string> ImportAttDefsLost;
void ImportDimension(const TDwgReaderEntity& r, TEntRec& e);
void ImportLeader(const TDwgReaderEntity& r, TEntRec& e);
// Pictures of the run (IMAGE records): not built yet, counted and named.
struct TImportImages {
  int32_t count = 0;
  std::string first;  // the first one's file
};
extern TImportImages ImportImages;

// Vertices with their bulges appended to a vertex list of the drawing (arc
// vertices from a bulge of 1e-6 on); a refusal stops the run.
struct TImportVertex {
  TVec3 point;
  float bulge;
};
void ImportWriteVertices(const std::vector<TImportVertex>& vs, TLglAddr& first, TLglAddr& last);
// Vertices of a light-weight polyline (or hatch edge) appended to a list.
void ImportLwVertices(const TDwgLwVertex* v, bool closed, TLglAddr& first, TLglAddr& last);

// Text helpers.
struct TImportFont {
  bool trueType = false;
  std::string trueTypeText;  // "T" + face name
  std::string vectorFont;    // at most 8 characters
};
TImportFont ImportTextFont(const std::string& style);
// The file's text notation ("^" and "%%" codes) in a text the reader gave in
// the drawing's code page.
std::string DxfTextToLocal(std::string_view text);
void TextMarkTrueType(const std::string& trueTypeText, TEntRec& e);
void TextAlignH(TVec3& p, int16_t just, float angle, float sizeOffset, float width);
void TextAlignV(TVec3& p, int16_t just, float offset);
TVec3 TextLineFeed(float size, float angle, float slant);

// Resets the per-run state (lookups, counters, pending polyline, hatch
// pattern cache); called at the start and the end of every run.
void ImportRunReset();
// Builds the per-run lookups from the assignment lists and the layer list.
void ImportLookupsBuild();
