#pragma once
// The drawing the DXF writer collects between CreateNewFile and CloseAll:
// its tables, blocks and model space as group-code text, the open blocks
// and sequences, and the library's settings (rounding, move vector).

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>
#include <numbers>

#include "libs/dwgdxfw/include/dwgdxfw.h"
#include "libs/dwgdxfw/include/dxftextout.h"

namespace dxfw {


constexpr double kDeg = 180.0 / std::numbers::pi;

struct Layer {
  std::string name;
  int colour = 7;
  bool visible = true;
};

struct LineType {
  std::string name;
  std::string description;
  std::vector<double> dashes;  // positive drawn, negative gap, 0 dot
  int shapeNumber = 0;         // above 0: one shape element of the shape file
  std::string shapeFile;
  double shapeScale = 1;
};

struct TextStyle {
  std::string name;
  std::string font;
  bool shapeFile = false;
  uint32_t handle = 0;
};

struct DimStyle {
  std::string name;
  TExportDimStyle s{};
  uint32_t handle = 0;
};

struct Block {
  std::string name;
  std::string body;
  uint32_t handle = 0;        // BLOCK
  uint32_t endHandle = 0;     // ENDBLK
  uint32_t recordHandle = 0;  // BLOCK_RECORD
};

// A closed outline the next hatch record fills, with the holes handed
// after it.
struct Boundary {
  bool circle = false;
  double cx = 0, cy = 0, r = 0;
  std::vector<double> xyb;  // x, y, bulge per vertex
  double elevation = 0;
  std::vector<std::vector<double>> holes;  // x, y, bulge per vertex of each
};

// Where entities go: a block's text, or model space.
struct Target {
  std::string* text;
  uint32_t owner;
};

struct Document {
  int version = 2000;
  TextCoding coding;  // how the file spells the texts
  TExportHeader header{};
  bool hasHeader = false;
  std::vector<Layer> layers;
  bool hasDimensions = false;
  std::vector<LineType> lineTypes;
  std::vector<TextStyle> styles;
  std::vector<DimStyle> dimStyles;
  std::map<int, size_t> dimStyleByNumber;
  std::vector<std::unique_ptr<Block>> blocks;
  std::vector<Block*> open;
  std::string model;
  uint32_t nextHandle = 0x30;
  uint32_t modelRecord = 0, paperRecord = 0;
  // Open sequence (polyline vertices or insert attributes) in the current target.
  bool inSequence = false;
  uint32_t sequenceOwner = 0;
  int polylineFlags = 0;
  Boundary boundary;
  bool haveBoundary = false;
  Boundary building;  // outline of an open polyline
  // Names the entities used (upper case), completed into the tables at save.
  std::set<std::string> usedLayers, usedLineTypes, usedStyles;
  std::unordered_map<std::string, Block*> blockByName;  // upper-case name
};

struct Library {
  std::string folder;
  bool initialised = false;
  std::unique_ptr<Document> doc;
  int koord = -1;
  bool koordHalf = false;
  int grad = -1;
  TExportMoveVec move{0, 0, 0};
};

Library& Lib();

// Texts
std::string Counted(const uint8_t* text);          // a counted text, up to its first zero
std::string Fixed(const char* field, size_t size);  // a zero-terminated field, trailing blanks cut
std::string Upper(std::string s);
void SetError(char* errorText, const std::string& text);  // byte 254 stays 0
bool EndsWithNoCase(const std::string& s, const char* tail);

template <typename T>
T* FindName(std::vector<T>& list, const std::string& name) {
  std::string key = Upper(name);
  for (T& e : list)
    if (Upper(e.name) == key) return &e;
  return nullptr;
}
Block* FindBlock(Document& d, const std::string& name);
void NoteUsed(std::set<std::string>& used, const std::string& name);

// Entities (entities.cpp)
void Entity(Document& d, Library& lib, const TExportEntityRecord& r);
// Closes an open polyline or attribute sequence with its end record.
void EndSequence(Document& d, Library& lib, const TExportEntityRecord* r);

// Tables and the file (file.cpp)
const char* VersionText(int version);  // the $ACADVER text, or null for an unknown version
TextStyle& AddStyle(Document& d, const std::string& name, const std::string& font, bool shape);
std::string ShapeStyleName(const std::string& file);
std::string BuildFile(Document& d);

}  // namespace dxfw
