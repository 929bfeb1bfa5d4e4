// The DXF writer library: collects what the export run hands its entries
// (header, tables, blocks and entities) and writes one ASCII DXF file of
// version R12, R13, R14 or 2000 when the run saves.
//
// Entities arrive one record at a time, in the order they are to stand in
// the file; blocks may be opened while another block is open (a symbol
// inside a symbol), so each block keeps its own text and the file is put
// together at SaveFile: header, tables, blocks, entities, objects.
//
// Versions below 14 have no light polylines and no hatches: a light
// polyline is written as a polyline with vertices, and a hatch record is
// left out (its boundary is written). R12 has no ellipses and splines
// either: they become 3D polylines through their points.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <string>
#include <vector>

#include "libs/dwgdxfw/include/dwgdxfw.h"
#include "libs/dwgdxfw/src/dxfout.h"

namespace dxfw {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180.0 / kPi;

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

// A closed outline the next hatch record fills.
struct Boundary {
  bool circle = false;
  double cx = 0, cy = 0, r = 0;
  std::vector<double> xyb;  // x, y, bulge per vertex
  double elevation = 0;
};

// Where entities go: a block's text, or model space.
struct Target {
  std::string* text;
  uint32_t owner;
};

struct Document {
  int version = 2000;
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

Library& Lib() {
  static Library lib;
  return lib;
}

// ---- Texts ----

std::string Counted(const uint8_t* text) {
  if (!text) return {};
  std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
  size_t z = s.find('\0');
  if (z != std::string::npos) s.resize(z);
  return s;
}

std::string Fixed(const char* field, size_t size) {
  size_t n = 0;
  while (n < size && field[n]) ++n;
  std::string s(field, n);
  while (!s.empty() && (s.back() == ' ')) s.pop_back();
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void SetError(char* errorText, const std::string& text) {
  if (!errorText) return;
  size_t n = std::min<size_t>(text.size(), 253);
  std::memcpy(errorText, text.data(), n);
  errorText[n] = 0;
  errorText[254] = 0;
}

bool EndsWithNoCase(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  return s.size() >= n && Upper(s.substr(s.size() - n)) == Upper(tail);
}

template <typename T>
T* FindName(std::vector<T>& list, const std::string& name) {
  std::string key = Upper(name);
  for (T& e : list)
    if (Upper(e.name) == key) return &e;
  return nullptr;
}

Block* FindBlock(Document& d, const std::string& name) {
  auto it = d.blockByName.find(Upper(name));
  return it == d.blockByName.end() ? nullptr : it->second;
}

void NoteUsed(std::set<std::string>& used, const std::string& name) { used.insert(Upper(name)); }

// ---- Entity output ----

class EntityOut {
 public:
  EntityOut(Document& d, Library& lib, Target t) : d_(d), lib_(lib), t_(t), g_(*t.text) {}
  bool Modern() const { return d_.version >= 13; }

  // Entity start: type, handle, owner, common properties.
  uint32_t Begin(const char* type, const TExportEntityRecord& r, const char* layer = nullptr) {
    uint32_t h = d_.nextHandle++;
    g_.Str(0, type);
    if (Modern()) {
      g_.Hex(5, h);
      g_.Hex(330, owner_ ? owner_ : t_.owner);
      g_.Str(100, "AcDbEntity");
    }
    std::string lay = layer ? std::string(layer) : Fixed(r.layer, sizeof r.layer);
    if (lay.empty()) lay = "0";
    NoteUsed(d_.usedLayers, lay);
    g_.Str(8, lay);
    std::string lt = Fixed(r.lineType, sizeof r.lineType);
    if (!lt.empty()) {
      if (Upper(lt) != "BYLAYER" && Upper(lt) != "BYBLOCK") NoteUsed(d_.usedLineTypes, lt);
      g_.Str(6, lt);
    }
    if (r.colour >= 0 && r.colour <= 256) g_.Int(62, r.colour);
    if (std::isfinite(r.lineTypeScale) && r.lineTypeScale > 0 && r.lineTypeScale != 1.0f)
      g_.Real(48, r.lineTypeScale);
    return h;
  }
  void Sub(const char* marker) {
    if (Modern()) g_.Str(100, marker);
  }
  void Thickness(const TExportEntityRecord& r) {
    if (r.thickness != 0 && std::isfinite(r.thickness)) Len(39, r.thickness);
  }
  void Extrusion(const TExportEntityRecord& r) {
    if (r.hasExtrusion == 1) Vec(210, r.extrusion[0], r.extrusion[1], r.extrusion[2]);
  }
  // A position: moved by the move vector and rounded.
  void Pos(int code, double x, double y, double z) {
    Coord(code, x + lib_.move.x);
    Coord(code + 10, y + lib_.move.y);
    Coord(code + 20, z + lib_.move.z);
  }
  void Pos(int code, const float* p) { Pos(code, p[0], p[1], p[2]); }
  void Pos2(int code, double x, double y) {
    Coord(code, x + lib_.move.x);
    Coord(code + 10, y + lib_.move.y);
  }
  // A direction or relative vector: rounded only.
  void Vec(int code, double x, double y, double z) {
    g_.Real(code, x);
    g_.Real(code + 10, y);
    g_.Real(code + 20, z);
  }
  void Coord(int code, double v) { g_.Real(code, v, lib_.koord, lib_.koordHalf); }
  void Len(int code, double v) { g_.Real(code, v, lib_.koord, lib_.koordHalf); }
  void Angle(int code, double radians) { g_.Real(code, radians * kDeg, lib_.grad); }
  GroupOut& G() { return g_; }
  void SetOwner(uint32_t owner) { owner_ = owner; }

 private:
  Document& d_;
  Library& lib_;
  Target t_;
  GroupOut g_;
  uint32_t owner_ = 0;
};

Target CurrentTarget(Document& d) {
  if (!d.open.empty()) return {&d.open.back()->body, d.open.back()->recordHandle};
  return {&d.model, d.modelRecord};
}

void EndSequence(Document& d, Library& lib, const TExportEntityRecord* r) {
  if (!d.inSequence) return;
  Target t = CurrentTarget(d);
  EntityOut o(d, lib, t);
  TExportEntityRecord blank{};
  const TExportEntityRecord& src = r ? *r : blank;
  o.SetOwner(d.sequenceOwner);
  // The end of a sequence takes the layer of its owner; the caller's record
  // may carry none.
  o.Begin("SEQEND", src);
  d.inSequence = false;
  if (d.polylineFlags >= 0 && !d.building.xyb.empty()) {
    d.boundary = d.building;
    d.haveBoundary = true;
  }
  d.building = Boundary{};
}

std::string StyleName(Document& d, const char* field, size_t size) {
  std::string s = Fixed(field, size);
  if (s.empty()) s = "STANDARD";
  NoteUsed(d.usedStyles, s);
  return s;
}

void Text(Document& d, EntityOut& o, const TExportEntityRecord& r) {
  const TExportTextFields& f = r.u.text;
  o.Begin("TEXT", r);
  o.Sub("AcDbText");
  o.Thickness(r);
  o.Pos(10, f.x, f.y, f.elevation);
  o.Len(40, f.height > 0 ? f.height : 1);
  o.G().Str(1, Fixed(f.text, sizeof f.text));
  if (f.rotation != 0) o.Angle(50, f.rotation);
  if (f.aspect > 0 && f.aspect != 1) o.G().Real(41, f.aspect);
  if (f.slant != 0) o.Angle(51, f.slant);
  o.G().Str(7, StyleName(d, f.style, sizeof f.style));
  o.Extrusion(r);
  o.Sub("AcDbText");
}

void Attrib(Document& d, EntityOut& o, const TExportEntityRecord& r, bool definition) {
  const TExportAttribFields& f = r.u.attrib;
  o.Begin(definition ? "ATTDEF" : "ATTRIB", r);
  o.Sub("AcDbText");
  o.Thickness(r);
  o.Pos(10, f.x, f.y, f.z);
  o.Len(40, f.height > 0 ? f.height : 1);
  o.G().Str(1, Fixed(f.value, sizeof f.value));
  if (f.rotation != 0) o.Angle(50, f.rotation);
  if (f.aspect > 0 && f.aspect != 1) o.G().Real(41, f.aspect);
  if (f.slant != 0) o.Angle(51, f.slant);
  o.G().Str(7, StyleName(d, f.style, sizeof f.style));
  o.Extrusion(r);
  std::string tag = Fixed(f.tag, sizeof f.tag);
  for (char& c : tag)
    if (c == ' ') c = '_';
  if (tag.empty()) tag = "TAG";
  if (definition) {
    o.Sub("AcDbAttributeDefinition");
    o.G().Str(3, tag);
    o.G().Str(2, tag);
    o.G().Int(70, 0);
  } else {
    o.Sub("AcDbAttribute");
    o.G().Str(2, tag);
    o.G().Int(70, f.flags & 0x0F);
  }
}

// A 3D polyline through points (ellipses and splines where the version
// has no such entity).
void PointPolyline(Document& d, Library& lib, EntityOut& o, const TExportEntityRecord& r,
                   const std::vector<double>& pts, bool closed) {
  uint32_t h = o.Begin("POLYLINE", r);
  o.Sub("AcDb3dPolyline");
  o.G().Int(66, 1);
  o.Pos(10, 0, 0, 0);
  o.G().Int(70, 8 | (closed ? 1 : 0));
  Target t = CurrentTarget(d);
  for (size_t i = 0; i + 2 < pts.size(); i += 3) {
    EntityOut v(d, lib, t);
    v.SetOwner(h);
    v.Begin("VERTEX", r);
    v.Sub("AcDbVertex");
    v.Sub("AcDb3dPolylineVertex");
    v.Pos(10, pts[i], pts[i + 1], pts[i + 2]);
    v.G().Int(70, 32);
  }
  EntityOut e(d, lib, t);
  e.SetOwner(h);
  e.Begin("SEQEND", r);
}

void Ellipse(Document& d, Library& lib, EntityOut& o, const TExportEntityRecord& r) {
  const TExportEllipseFields& f = r.u.ellipse;
  double ratio = std::fabs(f.ratio);
  if (ratio <= 0 || !std::isfinite(ratio)) ratio = 1e-6;
  if (ratio > 1) ratio = 1;
  double start = f.startParam, end = f.endParam;
  if (end <= start) end += 2 * kPi;
  if (d.version >= 13) {
    o.Begin("ELLIPSE", r);
    o.Sub("AcDbEllipse");
    o.Pos(10, f.centre);
    o.Vec(11, f.majorAxis[0], f.majorAxis[1], f.majorAxis[2]);
    o.Extrusion(r);
    o.G().Real(40, ratio);
    o.G().Real(41, f.startParam);
    o.G().Real(42, end - start >= 2 * kPi - 1e-9 ? f.startParam + 2 * kPi : end);
    return;
  }
  double ax = f.majorAxis[0], ay = f.majorAxis[1];
  bool full = end - start >= 2 * kPi - 1e-6;
  int n = full ? 64 : std::max(4, int(std::ceil((end - start) / (2 * kPi) * 64)));
  std::vector<double> pts;
  for (int i = 0; i < (full ? n : n + 1); ++i) {
    double t = start + (end - start) * i / n;
    double c = std::cos(t), s = std::sin(t);
    pts.push_back(f.centre[0] + ax * c - ay * ratio * s);
    pts.push_back(f.centre[1] + ay * c + ax * ratio * s);
    pts.push_back(f.centre[2]);
  }
  PointPolyline(d, lib, o, r, pts, full);
}

// Knots of a clamped uniform spline, for control points without a usable
// knot list.
std::vector<double> ClampedKnots(int count, int degree) {
  std::vector<double> k;
  int spans = count - degree;
  for (int i = 0; i <= degree; ++i) k.push_back(0);
  for (int i = 1; i < spans; ++i) k.push_back(double(i) / spans);
  for (int i = 0; i <= degree; ++i) k.push_back(1);
  return k;
}

void Spline(Document& d, Library& lib, EntityOut& o, const TExportEntityRecord& r) {
  const TExportSplineFields& f = r.u.spline;
  std::vector<double> pts;
  for (const TExportPointNode* p = f.points; p && pts.size() < 3 * 32767; p = p->next) {
    pts.push_back(p->x);
    pts.push_back(p->y);
    pts.push_back(p->z);
  }
  int count = int(pts.size() / 3);
  if (count < 2) return;
  if (d.version < 13) {
    PointPolyline(d, lib, o, r, pts, false);
    return;
  }
  bool control = f.pointCount < 0;
  int degree = f.degree > 0 ? f.degree : 3;
  std::vector<double> knots, weights;
  if (control) {
    degree = std::min(degree, count - 1);
    for (const TExportRealNode* k = f.knots; k && knots.size() < 65535; k = k->next) knots.push_back(k->value);
    if (int(knots.size()) != count + degree + 1) knots = ClampedKnots(count, degree);
    if (f.hasWeights)
      for (const TExportRealNode* w = f.weights; w && weights.size() < 65535; w = w->next)
        weights.push_back(w->value);
    if (int(weights.size()) != count) weights.clear();
  }
  o.Begin("SPLINE", r);
  o.Sub("AcDbSpline");
  o.Extrusion(r);
  int flags = f.flags & ~4;
  if (!weights.empty()) flags |= 4;
  o.G().Int(70, flags);
  o.G().Int(71, degree);
  o.G().Int(72, int(knots.size()));
  o.G().Int(73, control ? count : 0);
  o.G().Int(74, control ? 0 : count);
  o.G().Real(42, f.knotTol > 0 ? f.knotTol : 1e-10);
  o.G().Real(43, f.ctrlTol > 0 ? f.ctrlTol : 1e-10);
  o.G().Real(44, f.fitTol > 0 ? f.fitTol : 1e-10);
  auto nonzero = [](const float* v) { return v[0] != 0 || v[1] != 0 || v[2] != 0; };
  if (!control && nonzero(f.startTangent)) o.Vec(12, f.startTangent[0], f.startTangent[1], f.startTangent[2]);
  if (!control && nonzero(f.endTangent)) o.Vec(13, f.endTangent[0], f.endTangent[1], f.endTangent[2]);
  for (double k : knots) o.G().Real(40, k);
  for (double w : weights) o.G().Real(41, w);
  for (size_t i = 0; i < pts.size(); i += 3) o.Pos(control ? 10 : 11, pts[i], pts[i + 1], pts[i + 2]);
}

void Face(Document& d, Library& lib, EntityOut& o, const TExportEntityRecord& r) {
  const TExportFaceFields& f = r.u.face;
  o.Begin("3DFACE", r);
  o.Sub("AcDbFace");
  for (int i = 0; i < 4; ++i) o.Pos(10 + i, f.corner[i]);
  o.G().Int(70, f.invisible & 15);
  Boundary b;
  for (int i = 0; i < 4; ++i) {
    if (i == 3 && f.corner[3][0] == f.corner[2][0] && f.corner[3][1] == f.corner[2][1]) break;
    b.xyb.insert(b.xyb.end(), {double(f.corner[i][0]) + lib.move.x, double(f.corner[i][1]) + lib.move.y, 0});
  }
  b.elevation = f.corner[0][2];
  d.boundary = b;
  d.haveBoundary = true;
}

void Polyline(Document& d, EntityOut& o, const TExportEntityRecord& r) {
  const TExportPolylineFields& f = r.u.polyline;
  uint32_t h = o.Begin("POLYLINE", r);
  int flags = f.flags;
  o.Sub(flags & 64 ? "AcDbPolyFaceMesh" : flags & 8 ? "AcDb3dPolyline" : "AcDb2dPolyline");
  o.G().Int(66, 1);
  o.Pos(10, 0, 0, (flags & (8 | 64)) ? 0 : f.elevation);
  o.Thickness(r);
  o.G().Int(70, flags);
  if (flags & 64) {
    o.G().Int(71, f.vertexCount);
    o.G().Int(72, f.faceCount);
  }
  o.Extrusion(r);
  d.inSequence = true;
  d.sequenceOwner = h;
  d.polylineFlags = flags;
  d.building = Boundary{};
  d.building.elevation = f.elevation;
  if (flags & (8 | 64) || !(flags & 1)) d.polylineFlags = -1;  // no hatch boundary
}

void Vertex(Document& d, Library& lib, EntityOut& o, const TExportEntityRecord& r) {
  const TExportVertexFields& f = r.u.vertex;
  if (!d.inSequence) return;  // a vertex outside a polyline has no place
  o.SetOwner(d.sequenceOwner);
  o.Begin("VERTEX", r);
  int pf = d.polylineFlags;
  int vf = f.flags;
  o.Sub("AcDbVertex");
  if (vf & 128 && !(vf & 64)) {
    o.Sub("AcDbFaceRecord");
    o.G().Real(10, 0);
    o.G().Real(20, 0);
    o.G().Real(30, 0);
    o.G().Int(70, 128);
    int n = std::clamp<int>(f.indexCount, 0, 4);
    for (int i = 0; i < n; ++i) o.G().Int(71 + i, f.index[i]);
    return;
  }
  o.Sub(vf & 128 ? "AcDbPolyFaceMeshVertex" : vf & 32 ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
  o.Pos(10, f.point);
  if (f.bulge != 0 && std::isfinite(f.bulge)) o.G().Real(42, f.bulge);
  o.G().Int(70, vf);
  if (pf >= 0)
    d.building.xyb.insert(d.building.xyb.end(),
                          {double(f.point[0]) + lib.move.x, double(f.point[1]) + lib.move.y, f.bulge});
}

void LwPolyline(Document& d, Library& lib, EntityOut& o, const TExportEntityRecord& r) {
  const TExportLwPolylineFields& f = r.u.lwpolyline;
  std::vector<TExportVertexNode> v;
  for (const TExportVertexNode* p = f.vertices; p && v.size() < 1000000; p = p->next) v.push_back(*p);
  if (v.empty()) return;
  int widthType = f.widthType % 10;
  Boundary b;
  for (const auto& p : v) b.xyb.insert(b.xyb.end(), {double(p.x) + lib.move.x, double(p.y) + lib.move.y, p.bulge});
  b.elevation = f.elevation;
  if (d.version >= 14) {
    o.Begin("LWPOLYLINE", r);
    o.Sub("AcDbPolyline");
    o.G().Int(90, int(v.size()));
    o.G().Int(70, f.closed ? 1 : 0);
    if (widthType == 1) o.Len(43, f.width);
    if (f.elevation != 0) o.Coord(38, f.elevation + lib.move.z);
    o.Thickness(r);
    for (const auto& p : v) {
      o.Pos2(10, p.x, p.y);
      if (widthType == 2) {
        o.Len(40, p.startWidth);
        o.Len(41, p.endWidth);
      }
      if (p.bulge != 0 && std::isfinite(p.bulge)) o.G().Real(42, p.bulge);
    }
    o.Extrusion(r);
  } else {
    uint32_t h = o.Begin("POLYLINE", r);
    o.Sub("AcDb2dPolyline");
    o.G().Int(66, 1);
    o.Pos(10, 0, 0, f.elevation);
    o.Thickness(r);
    o.G().Int(70, f.closed ? 1 : 0);
    if (widthType == 1) {
      o.Len(40, f.width);
      o.Len(41, f.width);
    }
    o.Extrusion(r);
    Target t = CurrentTarget(d);
    for (const auto& p : v) {
      EntityOut e(d, lib, t);
      e.SetOwner(h);
      e.Begin("VERTEX", r);
      e.Sub("AcDbVertex");
      e.Sub("AcDb2dVertex");
      e.Pos(10, p.x, p.y, f.elevation);
      if (widthType == 2) {
        e.Len(40, p.startWidth);
        e.Len(41, p.endWidth);
      }
      if (p.bulge != 0 && std::isfinite(p.bulge)) e.G().Real(42, p.bulge);
      e.G().Int(70, 0);
    }
    EntityOut e(d, lib, t);
    e.SetOwner(h);
    e.Begin("SEQEND", r);
  }
  if (f.closed) {
    d.boundary = b;
    d.haveBoundary = true;
  }
}

void Hatch(Document& d, EntityOut& o, const TExportEntityRecord& r) {
  // Versions below 14 have no hatch entity; without an outline before it a
  // hatch has nothing to fill.
  if (d.version < 14 || !d.haveBoundary) return;
  const TExportHatchFields& f = r.u.hatch;
  const Boundary& b = d.boundary;
  o.Begin("HATCH", r);
  o.Sub("AcDbHatch");
  o.G().Real(10, 0);
  o.G().Real(20, 0);
  o.Coord(30, b.elevation);
  o.Vec(210, 0, 0, 1);
  std::string pattern = Fixed(f.pattern, sizeof f.pattern);
  if (pattern.empty()) pattern = "USER";
  o.G().Str(2, pattern);
  int lines = std::clamp<int>(f.lineCount, 0, 100);
  o.G().Int(70, lines == 0 ? 1 : 0);  // no pattern lines: solid
  o.G().Int(71, 0);
  o.G().Int(91, 1);
  if (b.circle) {
    o.G().Int(92, 1);
    o.G().Int(93, 1);
    o.G().Int(72, 2);
    o.Coord(10, b.cx);
    o.Coord(20, b.cy);
    o.Len(40, b.r);
    o.G().Real(50, 0);
    o.G().Real(51, 360);
    o.G().Int(73, 1);
  } else {
    bool bulges = false;
    for (size_t i = 2; i < b.xyb.size(); i += 3) bulges = bulges || b.xyb[i] != 0;
    o.G().Int(92, 3);
    o.G().Int(72, bulges ? 1 : 0);
    o.G().Int(73, 1);
    o.G().Int(93, int(b.xyb.size() / 3));
    for (size_t i = 0; i + 2 < b.xyb.size(); i += 3) {
      o.Coord(10, b.xyb[i]);
      o.Coord(20, b.xyb[i + 1]);
      if (bulges) o.G().Real(42, b.xyb[i + 2]);
    }
  }
  o.G().Int(97, 0);
  o.G().Int(75, 0);
  o.G().Int(76, 1);
  if (lines > 0) {
    o.Angle(52, f.angle);
    double scale = f.scale / 100.0;
    o.G().Real(41, scale > 0 ? scale : 1);
    o.G().Int(77, 0);
    o.G().Int(78, lines);
    for (int i = 0; i < lines; ++i) {
      o.Angle(53, f.lineAngle[i]);
      o.G().Real(43, f.base[i][0]);
      o.G().Real(44, f.base[i][1]);
      o.G().Real(45, f.offset[i][0]);
      o.G().Real(46, f.offset[i][1]);
      int n = std::clamp<int>(f.dashCount[i], 0, 6);
      o.G().Int(79, n);
      for (int j = 0; j < n; ++j) o.G().Real(49, f.dash[i][j]);
    }
  }
  o.G().Int(98, 0);
  d.haveBoundary = false;
}

void Entity(Document& d, Library& lib, const TExportEntityRecord& r) {
  // Vertices, attributes and the end of a sequence continue it; anything
  // else closes an open sequence first, so the file stays well formed.
  bool continues = (r.type == DXFW_VERTEX && d.polylineFlags != -2) || r.type == DXFW_SEQEND ||
                   (r.type == DXFW_ATTRIB && d.polylineFlags == -2);
  if (d.inSequence && !continues) EndSequence(d, lib, nullptr);
  if (r.type == DXFW_SEQEND) {
    EndSequence(d, lib, &r);
    return;
  }
  Target t = CurrentTarget(d);
  EntityOut o(d, lib, t);
  if (r.type != DXFW_HATCH && r.type != DXFW_HATCHMARK) d.haveBoundary = false;
  switch (r.type) {
    case DXFW_LINE:
      o.Begin("LINE", r);
      o.Sub("AcDbLine");
      o.Thickness(r);
      o.Pos(10, r.u.line.start);
      o.Pos(11, r.u.line.end);
      o.Extrusion(r);
      break;
    case DXFW_POINT:
      o.Begin("POINT", r);
      o.Sub("AcDbPoint");
      o.Pos(10, r.u.point.point);
      o.Thickness(r);
      o.Extrusion(r);
      break;
    case DXFW_CIRCLE:
    case DXFW_ARC: {
      const TExportCircleFields& f = r.u.circle;
      bool arc = r.type == DXFW_ARC;
      o.Begin(arc ? "ARC" : "CIRCLE", r);
      o.Sub("AcDbCircle");
      o.Thickness(r);
      o.Pos(10, f.centre);
      o.Len(40, f.radius);
      o.Extrusion(r);
      if (arc) {
        o.Sub("AcDbArc");
        o.Angle(50, f.startAngle);
        o.Angle(51, f.endAngle);
      } else {
        d.boundary = Boundary{true, f.centre[0] + lib.move.x, f.centre[1] + lib.move.y, f.radius, {}, f.centre[2]};
        d.haveBoundary = true;
      }
      break;
    }
    case DXFW_ELLIPSE:
      Ellipse(d, lib, o, r);
      break;
    case DXFW_SPLINE:
      Spline(d, lib, o, r);
      break;
    case DXFW_TEXT:
      Text(d, o, r);
      break;
    case DXFW_ATTDEF:
      Attrib(d, o, r, true);
      break;
    case DXFW_ATTRIB:
      if (d.inSequence) {
        o.SetOwner(d.sequenceOwner);
        Attrib(d, o, r, false);
      }
      break;
    case DXFW_INSERT: {
      const TExportInsertFields& f = r.u.insert;
      std::string name = Fixed(f.block, sizeof f.block);
      if (!FindBlock(d, name)) break;  // never refer to a block that was not written
      uint32_t h = o.Begin("INSERT", r);
      o.Sub("AcDbBlockReference");
      if (f.attribsFollow) o.G().Int(66, 1);
      o.G().Str(2, name);
      o.Pos(10, f.point);
      for (int i = 0; i < 3; ++i) o.G().Real(41 + i, f.scale[i] != 0 ? f.scale[i] : 1);
      if (f.rotation != 0) o.Angle(50, f.rotation);
      o.Extrusion(r);
      if (f.attribsFollow) {
        d.inSequence = true;
        d.sequenceOwner = h;
        d.polylineFlags = -2;
      }
      break;
    }
    case DXFW_POLYLINE:
      Polyline(d, o, r);
      break;
    case DXFW_VERTEX:
      Vertex(d, lib, o, r);
      break;
    case DXFW_FACE:
      Face(d, lib, o, r);
      break;
    case DXFW_DIMENSION: {
      const TExportDimFields& f = r.u.dim;
      std::string block = "*D" + std::to_string(f.block);
      if (!FindBlock(d, block)) break;  // the dimension's block was refused
      auto it = d.dimStyleByNumber.find(f.style);
      std::string style = it == d.dimStyleByNumber.end() ? "STANDARD" : d.dimStyles[it->second].name;
      o.Begin("DIMENSION", r);
      o.Sub("AcDbDimension");
      o.G().Str(2, block);
      o.Pos(10, f.pt3);
      o.Pos(11, f.textPoint);
      bool aligned = (f.flags & 7) == 1;
      o.G().Int(70, f.flags & (1 | 32 | 128));
      o.G().Str(3, style);
      o.Extrusion(r);
      o.Sub("AcDbAlignedDimension");
      o.Pos(13, f.pt1);
      o.Pos(14, f.pt2);
      if (!aligned) {
        o.Angle(50, f.rotation);
        o.Sub("AcDbRotatedDimension");
      }
      break;
    }
    case DXFW_LWPOLYLINE:
      LwPolyline(d, lib, o, r);
      break;
    case DXFW_HATCH:
      Hatch(d, o, r);
      break;
    default:  // the hatch boundary marker and unknown types write nothing
      break;
  }
}

// ---- Tables and file ----

class FileOut {
 public:
  FileOut(Document& d, std::string& text) : d_(d), text_(text), g_(text) {}
  bool Modern() const { return d_.version >= 13; }
  uint32_t H() { return d_.nextHandle++; }

  uint32_t TableStart(const char* name, int count) {
    uint32_t h = H();
    g_.Str(0, "TABLE");
    g_.Str(2, name);
    if (Modern()) {
      g_.Hex(5, h);
      g_.Hex(330, 0);
      g_.Str(100, "AcDbSymbolTable");
    }
    g_.Int(70, count);
    return h;
  }
  void Record(const char* type, uint32_t table, const char* sub, uint32_t handle = 0, int handleCode = 5) {
    g_.Str(0, type);
    if (Modern()) {
      g_.Hex(handleCode, handle ? handle : H());
      g_.Hex(330, table);
      g_.Str(100, "AcDbSymbolTableRecord");
      g_.Str(100, sub);
    }
  }
  void TableEnd() { g_.Str(0, "ENDTAB"); }

  void Header(const char* version) {
    const TExportHeader& h = d_.header;
    g_.Str(0, "SECTION");
    g_.Str(2, "HEADER");
    g_.Str(9, "$ACADVER");
    g_.Str(1, version);
    if (d_.version >= 13) {
      g_.Str(9, "$DWGCODEPAGE");
      g_.Str(3, "ANSI_1250");
    }
    g_.Str(9, "$INSBASE");
    Point(10, 0, 0, 0);
    g_.Str(9, "$EXTMIN");
    Point(10, h.extMin[0], h.extMin[1], h.extMin[2]);
    g_.Str(9, "$EXTMAX");
    Point(10, h.extMax[0], h.extMax[1], h.extMax[2]);
    g_.Str(9, "$LIMMIN");
    g_.Real(10, h.limMinX);
    g_.Real(20, h.limMinY);
    g_.Str(9, "$LIMMAX");
    g_.Real(10, h.limMaxX);
    g_.Real(20, h.limMaxY);
    g_.Str(9, "$ELEVATION");
    g_.Real(40, h.elevation);
    g_.Str(9, "$THICKNESS");
    g_.Real(40, h.thickness);
    int lunits = h.unitDisplay >= 1 && h.unitDisplay <= 5 ? h.unitDisplay : 2;
    g_.Str(9, "$LUNITS");
    g_.Int(70, lunits);
    int ms = h.measureSystem;
    bool metric = ms == 3 || ms == 6 || ms == 7 || ms == 8 || ms == 9;
    if (d_.version >= 14) {
      g_.Str(9, "$MEASUREMENT");
      g_.Int(70, metric ? 1 : 0);
    }
    if (d_.version >= 2000) {
      g_.Str(9, "$INSUNITS");
      g_.Int(70, ms == 7 ? 4 : ms == 6 ? 5 : metric ? 6 : 1);
    }
    if (Modern()) {
      g_.Str(9, "$HANDSEED");
      g_.Hex(5, 0x7FFFFFF0u);  // replaced below
    }
    g_.Str(0, "ENDSEC");
  }
  void Point(int code, double x, double y, double z) {
    g_.Real(code, x);
    g_.Real(code + 10, y);
    g_.Real(code + 20, z);
  }

  void Tables() {
    const TExportHeader& hd = d_.header;
    g_.Str(0, "SECTION");
    g_.Str(2, "TABLES");
    // View port
    uint32_t t = TableStart("VPORT", 1);
    Record("VPORT", t, "AcDbViewportTableRecord");
    g_.Str(2, "*ACTIVE");
    g_.Int(70, 0);
    g_.Real(10, 0);
    g_.Real(20, 0);
    g_.Real(11, 1);
    g_.Real(21, 1);
    g_.Real(12, hd.viewCentre[0]);
    g_.Real(22, hd.viewCentre[1]);
    g_.Real(40, hd.viewHeight > 0 ? hd.viewHeight : 1);
    g_.Real(41, 1.5);
    TableEnd();
    // Line types
    t = TableStart("LTYPE", int(d_.lineTypes.size()));
    for (const LineType& lt : d_.lineTypes) {
      Record("LTYPE", t, "AcDbLinetypeTableRecord");
      g_.Str(2, lt.name);
      g_.Int(70, 0);
      g_.Str(3, lt.description);
      g_.Int(72, 65);
      if (lt.shapeNumber > 0 && Modern()) {
        const TextStyle* st = FindName(d_.styles, ShapeStyleName(lt.shapeFile));
        double len = lt.shapeScale > 0 ? lt.shapeScale : 1;
        g_.Int(73, 1);
        g_.Real(40, len);
        g_.Real(49, len);
        g_.Int(74, 4);
        g_.Int(75, lt.shapeNumber);
        g_.Hex(340, st ? st->handle : 0);
        g_.Real(46, len);
        g_.Real(50, 0);
        g_.Real(44, 0);
        g_.Real(45, 0);
        continue;
      }
      double total = 0;
      for (double dash : lt.dashes) total += std::fabs(dash);
      g_.Int(73, int(lt.dashes.size()));
      g_.Real(40, total);
      for (double dash : lt.dashes) {
        g_.Real(49, dash);
        if (Modern()) g_.Int(74, 0);
      }
    }
    TableEnd();
    // Layers
    t = TableStart("LAYER", int(d_.layers.size()));
    for (const Layer& l : d_.layers) {
      Record("LAYER", t, "AcDbLayerTableRecord");
      g_.Str(2, l.name);
      g_.Int(70, 0);
      int c = l.colour >= 1 && l.colour <= 255 ? l.colour : 7;
      g_.Int(62, l.visible ? c : -c);
      g_.Str(6, "CONTINUOUS");
    }
    TableEnd();
    // Text styles
    t = TableStart("STYLE", int(d_.styles.size()));
    for (const TextStyle& s : d_.styles) {
      Record("STYLE", t, "AcDbTextStyleTableRecord", s.handle);
      g_.Str(2, s.shapeFile ? std::string() : s.name);
      g_.Int(70, s.shapeFile ? 1 : 0);
      g_.Real(40, 0);
      g_.Real(41, 1);
      g_.Real(50, 0);
      g_.Int(71, 0);
      g_.Real(42, 1);
      g_.Str(3, s.font);
      g_.Str(4, "");
    }
    TableEnd();
    t = TableStart("VIEW", 0);
    TableEnd();
    t = TableStart("UCS", 0);
    TableEnd();
    t = TableStart("APPID", 1);
    Record("APPID", t, "AcDbRegAppTableRecord");
    g_.Str(2, "ACAD");
    g_.Int(70, 0);
    TableEnd();
    // Dimension styles
    t = TableStart("DIMSTYLE", int(d_.dimStyles.size()));
    if (Modern()) g_.Str(100, "AcDbDimStyleTable");
    for (const DimStyle& ds : d_.dimStyles) {
      Record("DIMSTYLE", t, "AcDbDimStyleTableRecord", ds.handle, 105);
      DimStyleFields(ds);
    }
    TableEnd();
    if (Modern()) {
      t = TableStart("BLOCK_RECORD", int(2 + d_.blocks.size()));
      Record("BLOCK_RECORD", t, "AcDbBlockTableRecord", d_.modelRecord);
      g_.Str(2, "*Model_Space");
      Record("BLOCK_RECORD", t, "AcDbBlockTableRecord", d_.paperRecord);
      g_.Str(2, "*Paper_Space");
      for (const auto& b : d_.blocks) {
        Record("BLOCK_RECORD", t, "AcDbBlockTableRecord", b->recordHandle);
        g_.Str(2, b->name);
      }
      TableEnd();
    }
    g_.Str(0, "ENDSEC");
  }

  void DimStyleFields(const DimStyle& ds) {
    const TExportDimStyle& s = ds.s;
    g_.Str(2, ds.name);
    g_.Int(70, 0);
    g_.Real(41, s.arrowSize);
    g_.Real(42, s.exo);
    g_.Real(43, s.dli);
    g_.Real(44, s.exe);
    g_.Real(47, s.tolPlus);
    g_.Real(48, s.tolMinus);
    g_.Real(140, s.textHeight > 0 ? s.textHeight : 1);
    g_.Real(147, s.textGap);
    g_.Int(71, s.tol ? 1 : 0);
    g_.Int(72, s.lim ? 1 : 0);
    g_.Int(73, s.tih ? 1 : 0);
    g_.Int(74, (s.toh & 0xFF) ? 1 : 0);
    g_.Int(75, s.se1 ? 1 : 0);
    g_.Int(76, s.se2 ? 1 : 0);
    g_.Int(77, s.tad ? 1 : 0);
    auto colour = [](int c) { return c >= 0 && c <= 256 ? c : 1; };
    g_.Int(176, colour(s.lineColour));
    g_.Int(177, colour(s.lineColour));
    g_.Int(178, colour(s.textColour));
    if (d_.version >= 2000) g_.Int(277, s.unitKind == 2 ? 2 : s.unitKind == 4 ? 4 : 3);
  }

  void BlockSection() {
    g_.Str(0, "SECTION");
    g_.Str(2, "BLOCKS");
    if (Modern()) {
      OneBlock("*Model_Space", d_.modelRecord, nullptr);
      OneBlock("*Paper_Space", d_.paperRecord, nullptr);
    }
    for (const auto& b : d_.blocks) OneBlock(b->name, b->recordHandle, b.get());
    g_.Str(0, "ENDSEC");
  }
  void OneBlock(const std::string& name, uint32_t record, const Block* b) {
    g_.Str(0, "BLOCK");
    if (Modern()) {
      g_.Hex(5, b ? b->handle : H());
      g_.Hex(330, record);
      g_.Str(100, "AcDbEntity");
    }
    g_.Str(8, "0");
    if (Modern()) g_.Str(100, "AcDbBlockBegin");
    g_.Str(2, name);
    g_.Int(70, name[0] == '*' && name != "*Model_Space" && name != "*Paper_Space" ? 1 : 0);
    Point(10, 0, 0, 0);
    g_.Str(3, name);
    g_.Str(1, "");
    if (b) text_.append(b->body);
    g_.Str(0, "ENDBLK");
    if (Modern()) {
      g_.Hex(5, b ? b->endHandle : H());
      g_.Hex(330, record);
      g_.Str(100, "AcDbEntity");
    }
    g_.Str(8, "0");
    if (Modern()) g_.Str(100, "AcDbBlockEnd");
  }

  void Objects() {
    g_.Str(0, "SECTION");
    g_.Str(2, "OBJECTS");
    uint32_t root = H(), groups = H();
    g_.Str(0, "DICTIONARY");
    g_.Hex(5, root);
    g_.Hex(330, 0);
    g_.Str(100, "AcDbDictionary");
    g_.Str(3, "ACAD_GROUP");
    g_.Hex(350, groups);
    g_.Str(0, "DICTIONARY");
    g_.Hex(5, groups);
    g_.Hex(330, root);
    g_.Str(100, "AcDbDictionary");
    g_.Str(0, "ENDSEC");
  }

  static std::string ShapeStyleName(const std::string& file) { return "SHAPE_" + Upper(file); }

 private:
  Document& d_;
  std::string& text_;
  GroupOut g_;
};

}  // namespace
}  // namespace dxfw

// ---- Entries ----

using namespace dxfw;

namespace {

Document* Doc() { return Lib().doc.get(); }

const char* VersionText(int version) {
  switch (version) {
    case 12: return "AC1009";
    case 13: return "AC1012";
    case 14: return "AC1014";
    case 2000: return "AC1015";
    default: return nullptr;
  }
}

void AddLineTypeDef(Document& d, LineType lt) {
  if (lt.name.empty()) return;
  if (LineType* old = FindName(d.lineTypes, lt.name)) {
    *old = std::move(lt);
    return;
  }
  d.lineTypes.push_back(std::move(lt));
}

TextStyle& AddStyle(Document& d, const std::string& name, const std::string& font, bool shape) {
  if (TextStyle* s = FindName(d.styles, name)) {
    if (!font.empty()) s->font = font;
    return *s;
  }
  d.styles.push_back({name, font.empty() ? "txt" : font, shape, d.nextHandle++});
  return d.styles.back();
}

void ReadLayers(Document& d, const TExportLayerEntry* list) {
  std::vector<Layer> layers{{"0", 7, true}};
  size_t guard = 0;
  for (const TExportLayerEntry* e = list; e && guard < 1000000; e = e->next, ++guard) {
    std::string name = Fixed(e->name, sizeof e->name);
    if (name.empty() || FindName(layers, name)) continue;
    layers.push_back({name, e->colour, e->visible != 0});
  }
  if (d.hasDimensions && !FindName(layers, "DEFPOINTS")) layers.push_back({"DEFPOINTS", 7, true});
  d.layers = std::move(layers);
}

// Names the entities use but no table holds get a plain entry, so that
// every reference in the file resolves.
void CompleteTables(Document& d) {
  for (const std::string& l : d.usedLayers)
    if (!FindName(d.layers, l)) d.layers.push_back({l, 7, true});
  for (const std::string& lt : d.usedLineTypes)
    if (!FindName(d.lineTypes, lt)) d.lineTypes.push_back({lt, lt, {}, 0, {}, 1});
  for (const std::string& s : d.usedStyles)
    if (!FindName(d.styles, s)) AddStyle(d, s, "txt", false);
}

std::string BuildFile(Document& d) {
  CompleteTables(d);
  std::string out;
  out.reserve(d.model.size() + 65536);
  FileOut f(d, out);
  f.Header(VersionText(d.version));
  std::string tables;
  FileOut ft(d, tables);
  ft.Tables();
  std::string blocks;
  FileOut fb(d, blocks);
  fb.BlockSection();
  out += tables;
  out += blocks;
  GroupOut g(out);
  g.Str(0, "SECTION");
  g.Str(2, "ENTITIES");
  out += d.model;
  g.Str(0, "ENDSEC");
  if (d.version >= 13) f.Objects();
  g.Str(0, "EOF");
  // The handle seed: above every handle given out.
  if (d.version >= 13) {
    char seed[16];
    std::snprintf(seed, sizeof seed, "%X", d.nextHandle);
    size_t at = out.find("7FFFFFF0");
    if (at != std::string::npos) out.replace(at, 8, seed);
  }
  return out;
}

bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    error = "Cannot create " + path;
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    std::remove(temp.c_str());
    error = "Cannot write " + path;
  }
  return ok;
}

std::vector<double> ParseSegments(const std::string& text) {
  std::vector<double> dashes;
  size_t pos = 0;
  bool first = true;
  while (pos <= text.size()) {
    size_t comma = text.find(',', pos);
    std::string part = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    while (!part.empty() && part.front() == ' ') part.erase(0, 1);
    while (!part.empty() && part.back() == ' ') part.pop_back();
    if (!(first && (part == "A" || part == "a")) && !part.empty()) {
      char* end = nullptr;
      double v = std::strtod(part.c_str(), &end);
      if (end && *end == 0 && std::isfinite(v)) dashes.push_back(v);
    }
    first = false;
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  if (dashes.size() > 12) dashes.resize(12);
  return dashes;
}

}  // namespace

extern "C" {

int32_t InitAcad(const uint8_t* folder, char* errorText) {
  Library& lib = Lib();
  lib.folder = Counted(folder);
  lib.initialised = true;
  if (errorText) errorText[254] = 0;
  return 0;
}

int32_t CreateNewFile(int16_t version, char* errorText) {
  Library& lib = Lib();
  if (!VersionText(version)) {
    SetError(errorText, "DXF version " + std::to_string(version) + " cannot be written (12, 13, 14 or 2000).");
    return -1;
  }
  lib.doc = std::make_unique<Document>();
  Document& d = *lib.doc;
  d.version = version;
  d.modelRecord = d.nextHandle++;
  d.paperRecord = d.nextHandle++;
  d.layers.push_back({"0", 7, true});
  d.lineTypes.push_back({"BYBLOCK", "", {}, 0, {}, 1});
  d.lineTypes.push_back({"BYLAYER", "", {}, 0, {}, 1});
  d.lineTypes.push_back({"CONTINUOUS", "Solid line", {}, 0, {}, 1});
  AddStyle(d, "STANDARD", "txt", false);
  d.dimStyles.push_back({"STANDARD", TExportDimStyle{}, d.nextHandle++});
  d.dimStyles.back().s.textHeight = 2.5f;
  d.dimStyles.back().s.arrowSize = 2.5f;
  lib.koord = -1;
  lib.koordHalf = false;
  lib.grad = -1;
  lib.move = {0, 0, 0};
  return 0;
}

void AddVoxtHeader(TExportHeader header, char* errorText) {
  if (Document* d = Doc()) {
    d->header = header;
    d->hasHeader = true;
  } else {
    SetError(errorText, "No DXF drawing is open.");
  }
}

void AddVoxtLayers(const TExportLayerEntry* list, uint8_t hasDimensions, char* errorText) {
  Document* d = Doc();
  if (!d) {
    SetError(errorText, "No DXF drawing is open.");
    return;
  }
  d->hasDimensions = hasDimensions != 0;
  ReadLayers(*d, list);
}

void UpdateLayers(const TExportLayerEntry* list) {
  if (Document* d = Doc()) ReadLayers(*d, list);
}

void AddVoxtEntity(const TExportEntityRecord* record) {
  Document* d = Doc();
  if (!d || !record) return;
  Entity(*d, Lib(), *record);
}

void SettoModelSpace(void) {
  Document* d = Doc();
  if (!d) return;
  if (d->inSequence) EndSequence(*d, Lib(), nullptr);
  d->open.clear();
}

int32_t AddVoxtDimStyle(TExportDimStyle style, int16_t number, char* errorText) {
  Document* d = Doc();
  if (!d) {
    SetError(errorText, "No DXF drawing is open.");
    return -1;
  }
  if (number <= 0) {
    SetError(errorText, "Dimension style number " + std::to_string(number) + " is not valid.");
    return -1;
  }
  std::string name = "VXDIM" + std::to_string(number);
  auto it = d->dimStyleByNumber.find(number);
  if (it != d->dimStyleByNumber.end()) {
    d->dimStyles[it->second].s = style;
    return number;
  }
  d->dimStyleByNumber[number] = d->dimStyles.size();
  d->dimStyles.push_back({name, style, d->nextHandle++});
  return number;
}

void AddComplexLinetype(TExportLineType lineType) {
  Document* d = Doc();
  if (!d) return;
  std::string name = Fixed(lineType.name, sizeof lineType.name);
  if (name.empty()) return;
  LineType lt{name, name, {}, 0, {}, 1};
  if (lineType.number < 0) {
    // By number only: the drawing's fixed line types.
    switch (-lineType.number) {
      case 2: lt.dashes = {0.5, -0.25}; break;
      case 3: lt.dashes = {0.5, -0.25, 0, -0.25}; break;
      case 4: lt.dashes = {0, -0.25}; break;
      default: break;
    }
  } else {
    std::string file = Fixed(lineType.shapeFile, sizeof lineType.shapeFile);
    if (!file.empty() && d->version >= 13) {
      lt.shapeNumber = lineType.number > 0 ? lineType.number : 1;
      lt.shapeFile = file;
      lt.shapeScale = lineType.scale > 0 ? lineType.scale : 1;
      AddStyle(*d, FileOut::ShapeStyleName(file), file, true);
    }
  }
  AddLineTypeDef(*d, std::move(lt));
}

void AddLinetype(const uint8_t* name, const uint8_t* segments) {
  Document* d = Doc();
  if (!d) return;
  std::string n = Counted(name), seg = Counted(segments);
  AddLineTypeDef(*d, {n, n, ParseSegments(seg), 0, {}, 1});
}

void AddStyleFont(const uint8_t* style, const uint8_t* font) {
  Document* d = Doc();
  if (!d) return;
  std::string s = Counted(style);
  if (!s.empty()) AddStyle(*d, Upper(s), Counted(font), false);
}

int32_t SaveFile(const uint8_t* fileName, int16_t version, char* errorText) {
  std::string name = Counted(fileName);
  // DWG cannot be written here; refuse before anything is made.
  if (EndsWithNoCase(name, ".dwg")) {
    SetError(errorText, "DWG files cannot be written; save the drawing as DXF.");
    return -2;
  }
  Document* d = Doc();
  if (!d) {
    SetError(errorText, "No DXF drawing is open.");
    return -1;
  }
  if (name.empty()) {
    SetError(errorText, "No output file name.");
    return -1;
  }
  if (VersionText(version)) d->version = version;
  if (d->inSequence) EndSequence(*d, Lib(), nullptr);
  std::string error;
  if (!WriteWhole(name, BuildFile(*d), error)) {
    SetError(errorText, error);
    return -1;
  }
  return 0;
}

void CloseAll(char* errorText) {
  Lib().doc.reset();
  if (errorText) errorText[254] = 0;
}

int32_t CreateNewBlock(const char* name) {
  Document* d = Doc();
  if (!d || !name) return -1;
  std::string n(name, strnlen(name, 33));
  while (!n.empty() && n.back() == ' ') n.pop_back();
  if (n.empty() || FindBlock(*d, n)) return -1;  // a block is written once
  if (d->inSequence) EndSequence(*d, Lib(), nullptr);
  auto b = std::make_unique<Block>();
  b->name = n;
  b->recordHandle = d->nextHandle++;
  b->handle = d->nextHandle++;
  b->endHandle = d->nextHandle++;
  d->open.push_back(b.get());
  d->blockByName[Upper(n)] = b.get();
  d->blocks.push_back(std::move(b));
  return 0;
}

void EndBlock(void) {
  Document* d = Doc();
  if (!d || d->open.empty()) return;
  if (d->inSequence) EndSequence(*d, Lib(), nullptr);
  d->open.pop_back();
}

void SetKoordExact(int16_t code) {
  Library& lib = Lib();
  lib.koordHalf = code >= 10 && code <= 16;
  int decimals = lib.koordHalf ? code - 10 : code;
  lib.koord = decimals >= 0 && decimals <= 6 ? decimals : -1;
  if (lib.koord < 0) lib.koordHalf = false;
}

void SetGradExact(int16_t code) { Lib().grad = code >= 0 && code <= 3 ? code : -1; }

void SetMoveVec(TExportMoveVec vector) {
  Library& lib = Lib();
  if (std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z)) lib.move = vector;
}

}  // extern "C"
