#pragma once
// What the objects dialog shows, toolkit-free: the tree of the open
// drawing (layers, symbol definitions, their entities and the attributes
// on each) under the kind filter, the names of the kinds, and the property
// grid's rows from an object's property list under the type filter.
//
// Kind codes: -6 the drawing (root), -5 attributes, -4 symbol definitions,
// -3 the symbol group, -2 layers, -1 the layer group, 1..37 entity kinds.
// Property lines read "name#code=value"; the code names the type:
//   1 p__ TPoint   2 pa_ TPointArray  3 c__ TChar     4 m__ TMatrix
//   5 a__ TBezier  6 l__ TLeaderPoint 7 s__ TString   8 d__ TDouble
//   9 i__ TInteger 10 b__ TBoolean    11 ba_ TBooleanArray

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "libs/vxformat/lgladdr.h"

constexpr int kObjKindFirst = -6, kObjKindLast = 37;
constexpr int kPropTypes = 11;

const char* EntityClassName(int kind);     // "unkonwn" for kinds without a class
const char* AttributeClassName(int kind);  // "" for other kinds
std::string ObjectKindName(int code);
// The names a user reads for them (UTF-8): the tree's root and groups, the
// kind buttons' hints. An entity's or attribute's node shows its class name
// above, an identifier the object's properties name too ("Class").
std::string ObjectDisplayName(int code);
// Whether code has a filter button.
bool ObjectKindHasButton(int code);
const char* PropertyTypeCode(int type);  // 1..11
const char* PropertyTypeHint(int type);
const char* PropertyTypeName(int type);  // what the type button says (UTF-8)

struct TObjectFilter {
  bool kind[kObjKindLast - kObjKindFirst + 1];
  bool sorted = false;
  bool type[kPropTypes + 1];
  TObjectFilter();
  bool& Kind(int code) { return kind[code - kObjKindFirst]; }
  bool Kind(int code) const { return kind[code - kObjKindFirst]; }
};

struct TObjNode {
  std::string text;
  int image;
  int parent;  // index of the parent node, -1 for the root
  int kindCode;
  TLglAddr addr;
};
// The tree of the open drawing under the filter, root first, every node
// after its parent.
std::vector<TObjNode> BuildObjectTree(const TObjectFilter& filter);

// The property list of the record of a node (first line the class), made by
// the object view of records; false when none can be made.
using TObjectPropertySource = bool (*)(int kindCode, const TLglAddr& addr, std::vector<std::string>& lines);
void SetObjectPropertySource(TObjectPropertySource source);
bool ObjectPropertyList(int kindCode, const TLglAddr& addr, std::vector<std::string>& lines);

// The grid rows (name, value) of a property list under the filter.
std::vector<std::pair<std::string, std::string>> PropertyRows(std::vector<std::string> lines,
                                                              const TObjectFilter& filter);
