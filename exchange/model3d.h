#pragma once
// The drawing's 3D model as faces: a VRML 1.0 file (VrmlExportFile) or a DXF
// file of 3DFACE entities (ModelDxfExportFile, command 572). Every solid,
// surface, polygon and slab of the exported layers becomes triangles and
// quadrilaterals; lines, circles, arcs, markers, texts, 3D lines,
// dimensions and properties have no faces and are left out.
//
// VRML: every face is a block of its own (material, coordinates, one face),
// coordinates in drawing units as they are. DXF: header (view, extents,
// grid, dimension variables, units, elevation, code page ANSI_1250), tables
// (the four built-in and the named line types, the fonts as text styles,
// the layers, DEFPOINTS when there are dimensions), blocks (one "*Dn" of
// the three defining points per dimension, wall dimensions through their
// explosion; one per symbol definition in use, its entities as faces), and
// the ENTITIES section with one 3DFACE per face (instances as their faces),
// scaled to the output unit and moved by the drawing's move vector. Texts
// (layer, block, line type and style names) are written in ANSI 1250, so
// Czech names pass unchanged.
//
// Both runs write the file whole or not at all: a write error or the break
// key deletes the incomplete file and says so.

#include <cstdint>
#include <string>

#include "kernel/database/records.h"

constexpr int kModelKeywords = 78;

struct T3dWriterContext {
  std::string out;           // the file's text so far
  int16_t status = 0;        // 0 good; set: nothing more is written
  bool dxf = false;          // faces as 3DFACE entities, else VRML blocks
  float scale = 1;           // internal units per output unit (DXF)
  float pattern[3] = {0, 0, 0};  // first, second, third pattern length
  double move[3] = {0, 0, 0};    // added to DXF coordinates
  std::string keyword[kModelKeywords];
  TLyrRec layer{};           // layer of the entity being written
  std::string layerName;     // its name as the file holds it
  int32_t faces = 0;         // faces written
  int32_t entities = 0;      // entities read
  int32_t skipped = 0;       // entities without faces (lines, texts, ...)
};

// Face mode of the writers: 0 write faces, 1 write nothing, 2 only count.
extern int16_t Model3dFaceMode;

// Entry k of the keyword table: characters 12 (k mod 6) + 1 .. + 12 of
// message 1799 + k div 6, trailing blanks removed.
void FillModelKeywords(T3dWriterContext& c);

// The DXF real text: "-d.dddddddddddddddde<exp>", exponent the floor of
// the decimal logarithm (1.5 -> "1.5000000000000000e0"); below 1e-30 "0.0".
std::string DoubleToStrE(double v);
// DXF colour of a palette index.
int16_t ModelDxfColour(int16_t colour);

// Whole runs; true when the file was written. The prompt and info lines
// report the counts (faces, entities read, entities without faces).
struct T3dCounts {
  int32_t faces = 0, entities = 0, skipped = 0;
};
bool VrmlExportFile(const std::string& fileName, T3dCounts* counts = nullptr);
// "N ploch z M prvků" with both words in their Czech forms, as UTF-8.
std::string FacesOfEntitiesText(int32_t faces, int32_t entities);
bool ModelDxfExportFile(const std::string& fileName, int16_t unitType, float first, float second, float third);

// Parts of the runs, for the writers and their tests.
void VrmlWriteBody(T3dWriterContext& c);
void ExportEntity3d(T3dWriterContext& c, const TLyrRec& layer, TEntRec& e);
void WriteFaceEntity(T3dWriterContext& c, const TEntRec& polygon, const TLyrRec& layer);
void WriteSlab3d(T3dWriterContext& c, const TEntRec& slab, const TLyrRec& layer);
// Group 6 of an entity: the built-in line types 1..4 by their keywords, the
// named ones (5 ..) by their stored names, anything else as continuous.
void WriteLineTypeName(T3dWriterContext& c, int16_t lineType);
// Layer (8), line type (6), line type factor (48, only outside 0.99..1.01
// of 314.96063232) and colour (62) of an entity.
void WriteEntityHeader(T3dWriterContext& c, const TLyrRec& layer, const TEntRec& e);

// Command 572, the file of ModelDxfExportFile from its argument record,
// is commands/exchange/exportcmds.h.
