// Entity records of the DXF writer: each record handed to AddVoxtEntity
// becomes its DXF entity in the open block or in model space. Versions below
// 14 have no light polylines and no hatches: a light polyline is written as
// a polyline with vertices and a hatch record is left out (its boundary is
// written). R12 has no ellipses and splines either: they become 3D
// polylines through their points.

#include <algorithm>
#include <cstring>
#include <cmath>
#include <string>
#include <vector>
#include <numbers>

#include "libs/dwgdxfw/src/document.h"
#include "libs/dwgdxfw/include/dxfgroupout.h"

namespace dxfw {
namespace {

// Turns export records into DXF group codes, appended to the text of the innermost open block or
// of model space. Entity is the way in: it closes an open sequence the record does not continue,
// drops a stale hatch outline, and calls the writer WriterFor names. The writers share EntityOut
// for the common properties, the move vector and the rounding. Polylines and inserts with
// attributes span several records, so their state stays in the Document until EndSequence. Closed
// shapes leave their outline there too, and a hatch record must follow directly to use it.
constexpr double kDeg = 180.0 / std::numbers::pi;

// Three floats of a record field; fields of the packed record need not be
// aligned, so they are copied out rather than read through a float pointer.
struct P3 {
  // Three plain floats and nothing else: Load3 copies exactly sizeof(P3) bytes out of the record.
  float x, y, z;
};
P3 Load3(const void* field) {
  P3 p;
  std::memcpy(&p, field, sizeof p);
  return p;
}

// ---- Entity output ----

class EntityOut {
 public:
  // The output goes straight into the target's string, so several EntityOut objects on one target
  // can be alive together and their pairs land in call order. Text and coding are held by
  // reference and must outlive the object.
  EntityOut(Document& d, Library& lib, Target t) : d_(d), lib_(lib), t_(t), g_(*t.text, d.coding) {}
  bool Modern() const { return d_.version >= 13; }

  // Entity start: type, handle, owner, common properties.
  uint32_t Begin(const char* type, const TExportEntityRecord& r, const char* layer = nullptr) {
    // A handle is used up in R12 too, where it is not written. The caller needs the returned value
    // to make vertices, attributes and the SEQEND point to their polyline or insert.
    uint32_t h = d_.nextHandle++;
    g_.Str(0, type);
    if (Modern()) {
      g_.Hex(5, h);
      // Parts of a sequence are owned by their polyline or insert, set through SetOwner; other
      // entities by the record of the block or space they go to.
      g_.Hex(330, owner_ ? owner_ : t_.owner);
      g_.Str(100, "AcDbEntity");
    }
    std::string lay = layer ? std::string(layer) : Fixed(r.layer, sizeof r.layer);
    if (lay.empty()) lay = "0";
    // Noted so that the save can add a layer the layer list did not bring; the entity would
    // otherwise name a layer without a table entry.
    NoteUsed(d_.usedLayers, lay);
    g_.Str(8, lay);
    std::string lt = Fixed(r.lineType, sizeof r.lineType);
    if (!lt.empty()) {
      // BYLAYER and BYBLOCK are references, not line types of their own, so they must not be asked
      // for in the line type table.
      if (Upper(lt) != "BYLAYER" && Upper(lt) != "BYBLOCK") NoteUsed(d_.usedLineTypes, lt);
      g_.Str(6, lt);
    }
    // 0 means by block and 256 by layer; a colour outside the range is left out, which DXF reads
    // as by layer.
    if (r.colour >= 0 && r.colour <= 256) g_.Int(62, r.colour);
    if (std::isfinite(r.lineTypeScale) && r.lineTypeScale > 0 && r.lineTypeScale != 1.0f)
      g_.Real(48, r.lineTypeScale);
    return h;
  }
  void Sub(const char* marker) {
    // Subclass markers came with R13. The check sits here so that the writers can name their
    // markers for any version and R12 still gets none.
    if (Modern()) g_.Str(100, marker);
  }
  void Thickness(const TExportEntityRecord& r) {
    if (r.thickness != 0 && std::isfinite(r.thickness)) Len(39, r.thickness);
  }
  void Extrusion(const TExportEntityRecord& r) {
    // Without the flag the vector may be unset, so group 210 is left out and the reader takes its
    // default, 0,0,1.
    if (r.hasExtrusion == 1) Vec(210, r.extrusion[0], r.extrusion[1], r.extrusion[2]);
  }
  // A position: moved by the move vector and rounded.
  void Pos(int code, double x, double y, double z) {
    // The y and z codes follow from the x code: 10 gives 10, 20, 30 and 11 gives 11, 21, 31. The
    // move is added before rounding, so with two decimals x 1.234 moved by 10 is written as 11.23.
    Coord(code, x + lib_.move.x);
    Coord(code + 10, y + lib_.move.y);
    Coord(code + 20, z + lib_.move.z);
  }
  void Pos(int code, const float* field) {
    P3 p = Load3(field);
    Pos(code, p.x, p.y, p.z);
  }
  void Pos2(int code, double x, double y) {
    Coord(code, x + lib_.move.x);
    Coord(code + 10, y + lib_.move.y);
  }
  // A direction or relative vector: rounded only.
  void Vec(int code, double x, double y, double z) {
    // No decimals are passed, so the coordinate setting does not apply here: rounding to whole
    // units would turn a direction such as 0.7071,0.7071,0 into 1,1,0.
    g_.Real(code, x);
    g_.Real(code + 10, y);
    g_.Real(code + 20, z);
  }
  void Coord(int code, double v) { g_.Real(code, v, lib_.koord, lib_.koordHalf); }
  void Len(int code, double v) { g_.Real(code, v, lib_.koord, lib_.koordHalf); }
  // Records hold radians and DXF wants degrees; the angle setting therefore rounds the degrees,
  // not the radians.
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
  // The block opened last wins, so nested blocks each collect their own entities. The target holds
  // a pointer to the text and is worked out anew for each record.
  if (!d.open.empty()) return {&d.open.back()->body, d.open.back()->recordHandle};
  return {&d.model, d.modelRecord};
}

}  // namespace

void EndSequence(Document& d, Library& lib, const TExportEntityRecord* r) {
  // Makes a second SEQEND, or one without a polyline or insert before it, harmless: nothing is
  // written.
  if (!d.inSequence) return;
  Target t = CurrentTarget(d);
  EntityOut o(d, lib, t);
  TExportEntityRecord blank{};
  // The record is null when another entity, not a SEQEND record, ends the sequence.
  const TExportEntityRecord& src = r ? *r : blank;
  o.SetOwner(d.sequenceOwner);
  // The end of a sequence takes the layer of its owner; the caller's record
  // may carry none.
  o.Begin("SEQEND", src);
  d.inSequence = false;
  // Negative flags mark sequences that cannot bound a hatch: open, 3D and mesh polylines (-1) and
  // inserts (-2). The outline grows in building and moves to boundary only here, because Entity
  // clears haveBoundary on each vertex record.
  if (d.polylineFlags >= 0 && !d.building.xyb.empty()) {
    d.boundary = d.building;
    d.haveBoundary = true;
  }
  d.building = Boundary{};
}

namespace {

std::string StyleName(Document& d, const char* field, size_t size) {
  std::string s = Fixed(field, size);
  // A text without a style refers to STANDARD, and the name is noted so that the save can complete
  // the style table with it.
  if (s.empty()) s = "STANDARD";
  NoteUsed(d.usedStyles, s);
  return s;
}

// The text part that texts, attribute definitions and attributes share.
struct TextPart {
  float x, y, z, rotation, slant, aspect, height;
  std::string value, style;
};

void TextBody(EntityOut& o, const TExportEntityRecord& r, const TextPart& t) {
  o.Sub("AcDbText");
  o.Thickness(r);
  o.Pos(10, t.x, t.y, t.z);
  // A height of zero or less would give a text that cannot be seen, so 1 stands in. Rotation,
  // width factor and slant below are written only where they differ from the DXF defaults 0, 1 and
  // 0.
  o.Len(40, t.height > 0 ? t.height : 1);
  o.G().Str(1, t.value);
  if (t.rotation != 0) o.Angle(50, t.rotation);
  if (t.aspect > 0 && t.aspect != 1) o.G().Real(41, t.aspect);
  if (t.slant != 0) o.Angle(51, t.slant);
  o.G().Str(7, t.style);
  o.Extrusion(r);
}

void Text(Document& d, EntityOut& o, const TExportEntityRecord& r) {
  const TExportTextFields& f = r.u.text;
  o.Begin("TEXT", r);
  TextBody(o, r, {f.x, f.y, f.elevation, f.rotation, f.slant, f.aspect, f.height, Fixed(f.text, sizeof f.text),
                  StyleName(d, f.style, sizeof f.style)});
  // DXF gives TEXT this marker twice, the second one opening the part for the vertical alignment,
  // which stays at its default here.
  o.Sub("AcDbText");
}

void Attrib(Document& d, EntityOut& o, const TExportEntityRecord& r, bool definition) {
  const TExportAttribFields& f = r.u.attrib;
  o.Begin(definition ? "ATTDEF" : "ATTRIB", r);
  TextBody(o, r, {f.x, f.y, f.z, f.rotation, f.slant, f.aspect, f.height, Fixed(f.value, sizeof f.value),
                  StyleName(d, f.style, sizeof f.style)});
  std::string tag = Fixed(f.tag, sizeof f.tag);
  // Attribute tags may not hold blanks, so "PART NO" becomes "PART_NO". Definition and attribute
  // go through the same change and keep matching tags.
  for (char& c : tag)
    if (c == ' ') c = '_';
  if (tag.empty()) tag = "TAG";
  if (definition) {
    o.Sub("AcDbAttributeDefinition");
    // Group 3 is the prompt; the record has no field for one, so the tag serves as the prompt.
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
  // Group 66 announces that vertices follow. Flag 8 below marks a 3D polyline and 1 a closed one.
  o.G().Int(66, 1);
  o.Pos(10, 0, 0, 0);
  o.G().Int(70, 8 | (closed ? 1 : 0));
  Target t = CurrentTarget(d);
  // Each vertex gets an EntityOut of its own, since it needs the polyline as its owner and a
  // handle of its own.
  for (size_t i = 0; i + 2 < pts.size(); i += 3) {
    EntityOut v(d, lib, t);
    v.SetOwner(h);
    v.Begin("VERTEX", r);
    v.Sub("AcDbVertex");
    v.Sub("AcDb3dPolylineVertex");
    v.Pos(10, pts[i], pts[i + 1], pts[i + 2]);
    v.G().Int(70, 32);
  }
  // The whole polyline comes from one record, so its SEQEND is written at once and the sequence
  // state of the Document is left alone.
  EntityOut e(d, lib, t);
  e.SetOwner(h);
  e.Begin("SEQEND", r);
}

void Ellipse(Document& d, Library& lib, EntityOut& o, const TExportEntityRecord& r) {
  const TExportEllipseFields& f = r.u.ellipse;
  // DXF wants the ratio of minor to major axis above 0 and at most 1; a flat or broken value
  // becomes 1e-6, a larger one 1.
  double ratio = std::fabs(f.ratio);
  if (ratio <= 0 || !std::isfinite(ratio)) ratio = 1e-6;
  if (ratio > 1) ratio = 1;
  double start = f.startParam, end = f.endParam;
  // Makes the sweep positive: 5 to 1 becomes 5 to about 7.28. Equal parameters give a whole turn,
  // a full ellipse.
  if (end <= start) end += 2 * std::numbers::pi;
  if (d.version >= 13) {
    o.Begin("ELLIPSE", r);
    o.Sub("AcDbEllipse");
    o.Pos(10, f.centre);
    o.Vec(11, f.majorAxis[0], f.majorAxis[1], f.majorAxis[2]);
    o.Extrusion(r);
    o.G().Real(40, ratio);
    o.G().Real(41, f.startParam);
    // A sweep within 1e-9 of a whole turn is written as exactly start plus 2 pi, so that float
    // noise does not leave a tiny gap.
    o.G().Real(42, end - start >= 2 * std::numbers::pi - 1e-9 ? f.startParam + 2 * std::numbers::pi : end);
    return;
  }
  double ax = f.majorAxis[0], ay = f.majorAxis[1];
  bool full = end - start >= 2 * std::numbers::pi - 1e-6;
  // 64 segments make a whole turn, and a part gets its share, at least 4: a sweep of 1 radian
  // gives 10.19, so 11 segments with 12 points. A full ellipse omits the end point, as the closing
  // flag joins the last point to the first.
  int n = full ? 64 : std::max(4, int(std::ceil((end - start) / (2 * std::numbers::pi) * 64)));
  std::vector<double> pts;
  for (int i = 0; i < (full ? n : n + 1); ++i) {
    double t = start + (end - start) * i / n;
    double c = std::cos(t), s = std::sin(t);
    // The minor axis is the major axis turned by 90 degrees in the xy plane and scaled by the
    // ratio: with major axis (2, 0), ratio 0.5 and t = pi/2 the point lies at (0, 1) from the
    // centre.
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
  // Needs count above degree, which Spline ensures. Five points of degree 3 give two spans and the
  // knots 0 0 0 0 0.5 1 1 1 1, nine values, as count + degree + 1 demands.
  int spans = count - degree;
  for (int i = 0; i <= degree; ++i) k.push_back(0);
  for (int i = 1; i < spans; ++i) k.push_back(double(i) / spans);
  for (int i = 0; i <= degree; ++i) k.push_back(1);
  return k;
}

void Spline(Document& d, Library& lib, EntityOut& o, const TExportEntityRecord& r) {
  const TExportSplineFields& f = r.u.spline;
  std::vector<double> pts;
  // The chain is followed to its null end; the limit of 32767 points also stops one that runs in a
  // circle.
  for (const TExportPointNode* p = f.points; p && pts.size() < 3 * 32767; p = p->next) {
    pts.push_back(p->x);
    pts.push_back(p->y);
    pts.push_back(p->z);
  }
  int count = int(pts.size() / 3);
  // Checked before Begin, so a spline with fewer than two points leaves no half entity in the
  // text.
  if (count < 2) return;
  if (d.version < 13) {
    // In R12 the points are joined by straight lines whether they are fit or control points; knots
    // and weights play no part.
    PointPolyline(d, lib, o, r, pts, false);
    return;
  }
  // The sign of pointCount tells control points from fit points; the number itself is taken from
  // the chain, not from this field.
  bool control = f.pointCount < 0;
  int degree = f.degree > 0 ? f.degree : 3;
  std::vector<double> knots, weights;
  if (control) {
    // A degree needs at least one more control point than its value: 3 points allow degree 2 at
    // most.
    degree = std::min(degree, count - 1);
    for (const TExportRealNode* k = f.knots; k && knots.size() < 65535; k = k->next) knots.push_back(k->value);
    // A knot list of the wrong length cannot be paired with the points and is replaced as a whole.
    if (int(knots.size()) != count + degree + 1) knots = ClampedKnots(count, degree);
    if (f.hasWeights)
      for (const TExportRealNode* w = f.weights; w && weights.size() < 65535; w = w->next)
        weights.push_back(w->value);
    // One weight per control point or none at all; a partial list is dropped.
    if (int(weights.size()) != count) weights.clear();
  }
  o.Begin("SPLINE", r);
  o.Sub("AcDbSpline");
  o.Extrusion(r);
  // Bit 4 means rational. It is taken from the weights really written, not from the record, so
  // flag and data cannot disagree.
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
  // End tangents belong to fit points; a zero vector means that none was given.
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
  P3 c[4];
  for (int i = 0; i < 4; ++i) c[i] = Load3(f.corner[i]);
  // The corners take the codes 10 to 13 for x, with 20 and 30 higher by the same step for y and z.
  for (int i = 0; i < 4; ++i) o.Pos(10 + i, c[i].x, c[i].y, c[i].z);
  o.G().Int(70, f.invisible & 15);
  Boundary b;
  for (int i = 0; i < 4; ++i) {
    // A triangle repeats its third corner as the fourth; the outline then has three vertices
    // instead of a side of no length.
    if (i == 3 && c[3].x == c[2].x && c[3].y == c[2].y) break;
    // The move vector goes into the outline here, because Hatch writes outline points without
    // adding it again.
    b.xyb.insert(b.xyb.end(), {double(c[i].x) + lib.move.x, double(c[i].y) + lib.move.y, 0});
  }
  b.elevation = c[0].z;
  d.boundary = b;
  d.haveBoundary = true;
}

void Polyline(Document& d, EntityOut& o, const TExportEntityRecord& r) {
  const TExportPolylineFields& f = r.u.polyline;
  uint32_t h = o.Begin("POLYLINE", r);
  int flags = f.flags;
  o.Sub(flags & 64 ? "AcDbPolyFaceMesh" : flags & 8 ? "AcDb3dPolyline" : "AcDb2dPolyline");
  o.G().Int(66, 1);
  // This point is a dummy for x and y; in a 2D polyline its z carries the elevation.
  o.Pos(10, 0, 0, (flags & (8 | 64)) ? 0 : f.elevation);
  o.Thickness(r);
  o.G().Int(70, flags);
  if (flags & 64) {
    o.G().Int(71, f.vertexCount);
    o.G().Int(72, f.faceCount);
  }
  o.Extrusion(r);
  // From here on the polyline waits for its VERTEX records. They take the handle as owner until a
  // SEQEND or some other entity ends the sequence.
  d.inSequence = true;
  d.sequenceOwner = h;
  d.polylineFlags = flags;
  d.building = Boundary{};
  d.building.elevation = f.elevation;
  // Only a closed 2D polyline can bound a hatch. The -1 stops Vertex from collecting points and
  // EndSequence from handing them on.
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
  // 128 without 64 is a face of a polyface mesh: it has no place of its own, just corner indices,
  // so its point is written as zeros without the move vector.
  if (vf & 128 && !(vf & 64)) {
    o.Sub("AcDbFaceRecord");
    o.G().Real(10, 0);
    o.G().Real(20, 0);
    o.G().Real(30, 0);
    o.G().Int(70, 128);
    // The record has room for four indices, so a larger count must not be followed.
    int n = std::clamp<int>(f.indexCount, 0, 4);
    for (int i = 0; i < n; ++i) o.G().Int(71 + i, f.index[i]);
    return;
  }
  // 128 here comes together with 64, a corner point of a polyface mesh; 32 is a vertex of a 3D
  // polyline.
  o.Sub(vf & 128 ? "AcDbPolyFaceMeshVertex" : vf & 32 ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
  o.Pos(10, f.point);
  if (f.bulge != 0 && std::isfinite(f.bulge)) o.G().Real(42, f.bulge);
  o.G().Int(70, vf);
  if (pf >= 0) {
    P3 p = Load3(f.point);
    d.building.xyb.insert(d.building.xyb.end(), {double(p.x) + lib.move.x, double(p.y) + lib.move.y, f.bulge});
  }
}

void LwPolyline(Document& d, Library& lib, EntityOut& o, const TExportEntityRecord& r) {
  const TExportLwPolylineFields& f = r.u.lwpolyline;
  std::vector<TExportVertexNode> v;
  // The nodes are copied because they are gone through more than once; the limit ends a chain that
  // never reaches null.
  for (const TExportVertexNode* p = f.vertices; p && v.size() < 1000000; p = p->next) v.push_back(*p);
  if (v.empty()) return;
  // The tens tell of bulges, which are read from the vertices anyway: 12 means width per vertex,
  // like 2.
  int widthType = f.widthType % 10;
  Boundary b;
  for (const auto& p : v) b.xyb.insert(b.xyb.end(), {double(p.x) + lib.move.x, double(p.y) + lib.move.y, p.bulge});
  b.elevation = f.elevation;
  if (f.closed & 4) {
    // Only the boundary of the hatch after it (an outline written otherwise).
    if (!(f.closed & 2)) {
      // The outline is kept for the hatch but no entity is written, and the return below comes
      // before any output.
      d.boundary = b;
      d.haveBoundary = true;
    } else if (d.haveBoundary && !d.boundary.circle) {
      d.boundary.holes.push_back(std::move(b.xyb));
    }
    return;
  }
  if (d.version >= 14) {
    o.Begin("LWPOLYLINE", r);
    o.Sub("AcDbPolyline");
    o.G().Int(90, int(v.size()));
    o.G().Int(70, f.closed ? 1 : 0);
    // A constant width is one group 43 for the whole polyline; widths per vertex go after each
    // point as 40 and 41.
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
    // Older versions get the same shape as POLYLINE, VERTEX and SEQEND, complete within this call,
    // so no sequence stays open.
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
  // A hole joins the outline it lies in and keeps it alive for the hatch. A closed polyline that
  // is no hole becomes the new outline; an open one leaves none, as Entity has dropped the earlier
  // one.
  if ((f.closed & 2) && d.haveBoundary && !d.boundary.circle) {
    d.boundary.holes.push_back(std::move(b.xyb));  // a hole of the outline before it
  } else if (f.closed) {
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
  // Kept within the record's arrays of 100 lines, which the loop below reads by index.
  int lines = std::clamp<int>(f.lineCount, 0, 100);
  o.G().Int(70, lines == 0 ? 1 : 0);  // no pattern lines: solid
  o.G().Int(71, 0);
  // Must match the number of paths written below: an outline with two holes gives 3, a circle 1.
  o.G().Int(91, 1 + (b.circle ? 0 : int(b.holes.size())));
  // One polyline path: 3 the outer boundary, 2 a hole.
  auto polylinePath = [&](const std::vector<double>& xyb, int flags) {
    bool bulges = false;
    // Group 72 announces bulges for the whole path, so one curved segment is enough to give each
    // vertex a group 42, zeros included.
    for (size_t i = 2; i < xyb.size(); i += 3) bulges = bulges || xyb[i] != 0;
    o.G().Int(92, flags);
    o.G().Int(72, bulges ? 1 : 0);
    o.G().Int(73, 1);
    o.G().Int(93, int(xyb.size() / 3));
    for (size_t i = 0; i + 2 < xyb.size(); i += 3) {
      // Coord and not Pos: the outline already contains the move vector.
      o.Coord(10, xyb[i]);
      o.Coord(20, xyb[i + 1]);
      if (bulges) o.G().Real(42, xyb[i + 2]);
    }
    o.G().Int(97, 0);
  };
  if (b.circle) {
    // A circle is a path of one edge rather than a polyline: edge type 2, an arc, from 0 to 360
    // degrees, counterclockwise.
    o.G().Int(92, 1);
    o.G().Int(93, 1);
    o.G().Int(72, 2);
    o.Coord(10, b.cx);
    o.Coord(20, b.cy);
    o.Len(40, b.r);
    o.G().Real(50, 0);
    o.G().Real(51, 360);
    o.G().Int(73, 1);
    o.G().Int(97, 0);
  } else {
    polylinePath(b.xyb, 3);
    for (const auto& hole : b.holes) polylinePath(hole, 2);
  }
  o.G().Int(75, 0);
  o.G().Int(76, 1);
  if (lines > 0) {
    o.Angle(52, f.angle);
    // The record holds the scale in percent: 250 is written as 2.5. Zero or less becomes 1.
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
      // Each line has room for six dashes; the count written must equal the number of group 49
      // values after it.
      int n = std::clamp<int>(f.dashCount[i], 0, 6);
      o.G().Int(79, n);
      for (int j = 0; j < n; ++j) o.G().Real(49, f.dash[i][j]);
    }
  }
  o.G().Int(98, 0);
  // The outline is used up: a second hatch record right after this one writes nothing.
  d.haveBoundary = false;
}

void Line(Document&, Library&, EntityOut& o, const TExportEntityRecord& r) {
  o.Begin("LINE", r);
  o.Sub("AcDbLine");
  o.Thickness(r);
  o.Pos(10, r.u.line.start);
  o.Pos(11, r.u.line.end);
  o.Extrusion(r);
}

void Point(Document&, Library&, EntityOut& o, const TExportEntityRecord& r) {
  o.Begin("POINT", r);
  o.Sub("AcDbPoint");
  o.Pos(10, r.u.point.point);
  o.Thickness(r);
  o.Extrusion(r);
}

void CircleOrArc(Document& d, Library& lib, EntityOut& o, const TExportEntityRecord& r) {
  const TExportCircleFields& f = r.u.circle;
  // Both types share the circle fields. Only a full circle becomes a hatch outline; an arc
  // encloses nothing.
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
    // The centre is stored already moved, like the points of other outlines.
    d.boundary = Boundary{true, f.centre[0] + lib.move.x, f.centre[1] + lib.move.y, f.radius, {}, f.centre[2], {}};
    d.haveBoundary = true;
  }
}

void Insert(Document& d, Library&, EntityOut& o, const TExportEntityRecord& r) {
  const TExportInsertFields& f = r.u.insert;
  std::string name = Fixed(f.block, sizeof f.block);
  if (!FindBlock(d, name)) return;  // never refer to a block that was not written
  uint32_t h = o.Begin("INSERT", r);
  o.Sub("AcDbBlockReference");
  if (f.attribsFollow) o.G().Int(66, 1);
  o.G().Str(2, name);
  o.Pos(10, f.point);
  P3 sc = Load3(f.scale);
  const float scale[3] = {sc.x, sc.y, sc.z};
  // A factor of 0 would flatten the block, so it is taken as not given and written as 1.
  for (int i = 0; i < 3; ++i) o.G().Real(41 + i, scale[i] != 0 ? scale[i] : 1);
  if (f.rotation != 0) o.Angle(50, f.rotation);
  o.Extrusion(r);
  if (f.attribsFollow) {
    // Opens a sequence for the attributes. The -2 lets Entity continue it with ATTRIB and not with
    // VERTEX. When the block is unknown this is never reached, and the attributes that follow are
    // dropped as well.
    d.inSequence = true;
    d.sequenceOwner = h;
    d.polylineFlags = -2;
  }
}

void Dimension(Document& d, Library&, EntityOut& o, const TExportEntityRecord& r) {
  const TExportDimFields& f = r.u.dim;
  // The drawn picture of a dimension is a block of its own, number 7 being "*D7". It has to be
  // created before this record arrives.
  std::string block = "*D" + std::to_string(f.block);
  if (!FindBlock(d, block)) return;  // the dimension's block was refused
  // A style number that was never registered, such as the 0 of a refused style, falls back to
  // STANDARD.
  auto it = d.dimStyleByNumber.find(f.style);
  std::string style = it == d.dimStyleByNumber.end() ? "STANDARD" : d.dimStyles[it->second].name;
  o.Begin("DIMENSION", r);
  o.Sub("AcDbDimension");
  o.G().Str(2, block);
  o.Pos(10, f.pt3);
  o.Pos(11, f.textPoint);
  bool aligned = (f.flags & 7) == 1;
  // Kept are 1 for aligned, 32 for a block used by this dimension alone and 128 for a text placed
  // by hand; other bits are cleared.
  o.G().Int(70, f.flags & (1 | 32 | 128));
  o.G().Str(3, style);
  o.Extrusion(r);
  o.Sub("AcDbAlignedDimension");
  o.Pos(13, f.pt1);
  o.Pos(14, f.pt2);
  if (!aligned) {
    // A dimension that is not aligned is written as rotated: its angle still belongs to the
    // aligned part and comes before the second marker.
    o.Angle(50, f.rotation);
    o.Sub("AcDbRotatedDimension");
  }
}

void AttribInSequence(Document& d, Library&, EntityOut& o, const TExportEntityRecord& r) {
  if (!d.inSequence) return;  // an attribute belongs to the insert before it
  // Set before Attrib calls Begin, which writes the owner.
  o.SetOwner(d.sequenceOwner);
  Attrib(d, o, r, false);
}

using Writer = void (*)(Document&, Library&, EntityOut&, const TExportEntityRecord&);

// The writer of each record type; the hatch boundary marker and unknown
// types write nothing.
Writer WriterFor(int16_t type) {
  // The lambdas fit writers with fewer parameters to the common signature. SEQEND is missing here
  // because Entity deals with it before asking.
  switch (type) {
    case DXFW_LINE: return Line;
    case DXFW_POINT: return Point;
    case DXFW_CIRCLE: return CircleOrArc;
    case DXFW_ARC: return CircleOrArc;
    case DXFW_ELLIPSE: return Ellipse;
    case DXFW_SPLINE: return Spline;
    case DXFW_TEXT: return [](Document& d, Library&, EntityOut& o, const TExportEntityRecord& r) { Text(d, o, r); };
    case DXFW_ATTDEF:
      return [](Document& d, Library&, EntityOut& o, const TExportEntityRecord& r) { Attrib(d, o, r, true); };
    case DXFW_ATTRIB: return AttribInSequence;
    case DXFW_INSERT: return Insert;
    case DXFW_POLYLINE:
      return [](Document& d, Library&, EntityOut& o, const TExportEntityRecord& r) { Polyline(d, o, r); };
    case DXFW_VERTEX: return Vertex;
    case DXFW_FACE: return Face;
    case DXFW_DIMENSION: return Dimension;
    case DXFW_LWPOLYLINE: return LwPolyline;
    case DXFW_HATCH: return [](Document& d, Library&, EntityOut& o, const TExportEntityRecord& r) { Hatch(d, o, r); };
    default: return nullptr;
  }
}

}  // namespace

void Entity(Document& d, Library& lib, const TExportEntityRecord& r) {
  // Vertices, attributes and the end of a sequence continue it; anything
  // else closes an open sequence first, so the file stays well formed.
  bool continues = (r.type == DXFW_VERTEX && d.polylineFlags != -2) || r.type == DXFW_SEQEND ||
                   (r.type == DXFW_ATTRIB && d.polylineFlags == -2);
  // Comes before the target and writer are set up, so the SEQEND lands ahead of the new entity.
  if (d.inSequence && !continues) EndSequence(d, lib, nullptr);
  if (r.type == DXFW_SEQEND) {
    // The return skips the reset of haveBoundary below, so a polyline just closed can still be
    // hatched by the next record.
    EndSequence(d, lib, &r);
    return;
  }
  // Only the record right after an outline (and its holes) can hatch it.
  const bool hole = r.type == DXFW_LWPOLYLINE && (r.u.lwpolyline.closed & 2);
  // A hatch that ends the polyline itself, without a SEQEND record, finds its outline too:
  // EndSequence has just set it, and a hatch does not clear it.
  if (r.type != DXFW_HATCH && r.type != DXFW_HATCHMARK && !hole) d.haveBoundary = false;
  // A type without a writer leaves no output, yet it has already ended a sequence and, unless it
  // is the hatch marker, dropped the outline.
  if (Writer w = WriterFor(r.type)) {
    EntityOut o(d, lib, CurrentTarget(d));
    w(d, lib, o, r);
  }
}

}  // namespace dxfw
