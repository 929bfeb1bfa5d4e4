// The entity records of the DXF reader: each entity's pairs filled into the
// record handed over (texts, splines, polylines, multi-lines, hatches,
// leaders, images, dimensions and the simple kinds) with the common header,
// scaled by the file factor and moved by the move vector.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "libs/dwgdxfr/dxfreader.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace dwgdxf {

// Angles stand in degrees in the file and in radians in the records. The ellipse parameters, codes
// 41 and 42, are radians already and must not go through this.
constexpr double kDeg = std::numbers::pi / 180.0;

// ---- coordinates as handed over -------------------------------------------

void Pt(const Reader& r, const double* v, float* out) {
  // Scaled first, then moved, so the move vector is in units after scaling: with factor 25.4 and
  // move 10, a coordinate of 2 becomes 60.8. The sum is made in double and narrowed last.
  for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(v[i] * r.factor + r.move[i]);
}
void PtE(const Reader& r, const Ent& e, int code, float* out) {
  double v[3];
  e.Point(code, v);
  Pt(r, v, out);
}
// Lengths take the factor but not the move: a radius of 2 at factor 10 is 20 wherever the drawing
// is moved to.
float Len(const Reader& r, double v) { return static_cast<float>(v * r.factor); }
// For directions and offsets, which must not take the move vector; positions go through PtE
// instead.
void Vec(const Reader& r, const Ent& e, int code, float* out) {
  double v[3];
  e.Point(code, v);
  for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(v[i] * r.factor);
}

// Cuts a text into linked pieces of 256 characters, 600 giving 256, 256 and 88. The loop body runs
// once even for an empty text, so callers get at least one piece. No closing zero is written, so
// the code counts on Make handing out zeroed memory.
TDwgTextChunk* Chunks(Reader& r, std::string_view s, TDwgTextChunk* tail = nullptr) {
  TDwgTextChunk* head = nullptr;
  TDwgTextChunk** link = &head;
  do {
    auto* c = r.Make<TDwgTextChunk>();
    size_t n = std::min<size_t>(s.size(), 256);
    if (n) std::memcpy(c->text, s.data(), n);
    s.remove_prefix(n);
    *link = c;
    link = &c->next;
  } while (!s.empty());
  *link = tail;
  return head;
}

// A string value of the file in the drawing's code page, counting the
// characters it lost.
std::string Text(Reader& r, std::string_view value, bool mtext = false) {
  // The loss counter is handed on with each call, so a text converted twice is counted twice;
  // names that recur go through Name for that reason.
  return FileTextToDrawing(value, r.coding, mtext, plat::OemCodePage(), &r.substitutes);
}
// A layer or block name the same way, converted once for all its uses.
const std::string& Name(const Reader& r, std::string_view value) {
  // Keyed by the file's own spelling. Only a miss converts and touches the loss counter.
  auto it = r.names.find(value);
  if (it == r.names.end())
    it = r.names.emplace(std::string(value), FileTextToDrawing(value, r.coding, false, plat::OemCodePage(),
                                                               &r.substitutes)).first;
  return it->second;
}

// A small cache in front of the upper-cased index, since neighbouring entities tend to share a
// layer. A name without a layer is cached too, as null. The cached pointers lead into r.layers, so
// the entries must be made invalid before that container moves its elements.
const Layer* LayerOf(const Reader& r, std::string_view name) {
  for (const auto& seen : r.layersSeen)
    if (seen.valid && seen.name == name) return seen.layer;
  auto it = r.layerIndex.find(Upper(name));
  // The slots are filled in turn, the counter taken modulo their number, so the oldest entry is
  // the one replaced.
  auto& seen = r.layersSeen[r.layersSeenNext++ % r.layersSeen.size()];
  seen.name = name;
  seen.layer = it == r.layerIndex.end() ? nullptr : &r.layers[it->second];
  seen.valid = true;
  return seen.layer;
}

bool EqualNoCase(std::string_view a, std::string_view b) { return plat::SameText(plat::kAsciiCase, a, b); }


// The common header: code, resolved colour and line type, pen values.
void Common(const Reader& r, const Ent& e, int16_t code, TDwgReaderEntity* d) {
  d->code = code;
  std::string_view layer = e.Str(8);
  if (layer.empty()) layer = "0";
  const Layer* l = LayerOf(r, layer);
  // A missing colour reads as 256, by layer, and a negative one is treated the same way. The
  // layer's own colour may be negative, which marks the layer as off, hence the absolute value: no
  // code 62 on a layer of colour -3 gives 3.
  int color = static_cast<int>(e.Num(62, 256));
  if (color == 256 || color < 0) color = l ? std::abs(l->color) : 7;
  // Colour 0, by block, ends here as 7, as does whatever else lies outside 1 to 255, so the record
  // always holds a resolved colour.
  if (color < 1 || color > 255) color = 7;
  d->color = static_cast<int16_t>(color);
  d->thickness = Len(r, e.Num(39));
  d->ltScale = static_cast<float>(e.Num(48, 1.0));
  d->extrusion[0] = static_cast<float>(e.Num(210, 0.0));
  d->extrusion[1] = static_cast<float>(e.Num(220, 0.0));
  d->extrusion[2] = static_cast<float>(e.Num(230, 1.0));
  // Resolved like the colour: missing or BYLAYER takes the layer's line type, BYBLOCK becomes
  // CONTINUOUS, and so does a layer that is unknown or names none.
  std::string_view lt = e.Str(6);
  if (lt.empty() || EqualNoCase(lt, "BYLAYER"))
    lt = l && !l->lineType.empty() ? std::string_view(l->lineType) : std::string_view("CONTINUOUS");
  else if (EqualNoCase(lt, "BYBLOCK"))
    lt = "CONTINUOUS";
  // Line-type names, like layer names, reach the drawing in its code page:
  // the entity's, the table's list and the dash lookup all spell them alike.
  if (NeedsTextConversion(lt))
    CopyName(d->lineType, DWGDXF_NAME_ROOM, Name(r, lt));
  else
    CopyName(d->lineType, DWGDXF_NAME_ROOM, lt);
  if (NeedsTextConversion(layer))
    CopyName(d->layer, DWGDXF_NAME_ROOM, Name(r, layer));
  else
    CopyName(d->layer, DWGDXF_NAME_ROOM, layer);
}

// ---- entity records -----------------------------------------------------

TDwgEntityNode* BlockList(Reader& r, std::string_view name) {
  // Hands out the block's own list, not a copy, so inserts of one block share it. Null for an
  // unknown name, which FillDimension uses to choose the kind.
  auto it = r.blockIndex.find(Upper(name));
  return it == r.blockIndex.end() ? nullptr : r.blocks[it->second].list;
}

void FillText(Reader& r, const Ent& e, TDwgReaderEntity* d, bool attrib) {
  auto& t = d->u.text;
  t.hJust = static_cast<int16_t>(e.Num(72));
  // The vertical justification has code 74 in attributes, where 73 means something else, and 73 in
  // plain texts.
  t.vJust = static_cast<int16_t>(e.Num(attrib ? 74 : 73));
  // For a justified text the second point, code 11, is the one that places it, so it goes to pt
  // and code 10 to alignPt. If the file has no code 11, the first point keeps its role.
  bool justified = (t.hJust != 0 || t.vJust != 0) && e.Find(11);
  PtE(r, e, justified ? 11 : 10, t.pt);
  PtE(r, e, justified ? 10 : 11, t.alignPt);
  t.height = Len(r, e.Num(40));
  t.rotation = static_cast<float>(e.Num(50) * kDeg);
  t.widthFactor = static_cast<float>(e.Num(41, 1.0));
  t.oblique = static_cast<float>(e.Num(51) * kDeg);
  std::string_view style = e.Str(7);
  CopyName(t.style, DWGDXF_NAME_ROOM, style.empty() ? "STANDARD" : style);
  // The converted string is a temporary that lives until the end of this statement; Chunks copies
  // it, so no piece refers to it afterwards.
  t.text = Chunks(r, Text(r, e.Str(1)));
  int flags = static_cast<int>(e.Num(70));
  // Bit 1 in the file means invisible, so the sense is turned round; without code 70 the text is
  // visible.
  t.visible = (flags & 1) ? 0 : 1;
  t.isConstant = (flags & 2) ? 1 : 0;
  t.isDefinition = d->code == DWGDXF_ATTDEF ? 1 : 0;
  CopyName(t.tag, DWGDXF_NAME_ROOM, Text(r, e.Str(2)));
  CopyName(t.prompt, sizeof t.prompt, Text(r, e.Str(3)));
}

void FillSpline(Reader& r, const Ent& e, TDwgReaderEntity* d) {
  auto& s = d->u.spline;
  s.flags = static_cast<int16_t>(e.Num(70));
  s.degree = static_cast<int16_t>(e.Num(71, 3));
  s.fitTol = Len(r, e.Num(44));
  s.knotTol = static_cast<float>(e.Num(42));
  s.ctrlTol = static_cast<float>(e.Num(43));
  Vec(r, e, 12, s.startTan);
  Vec(r, e, 13, s.endTan);
  std::vector<const Pair*> ctrl, fit;
  std::vector<double> knots, weights;
  // The pair at e.b holds the entity's type, so the data starts one further on. The same holds for
  // the other loops over an entity's pairs.
  for (const Pair* p = e.b + 1; p < e.e; ++p) {
    if (p->code == 10) ctrl.push_back(p);
    else if (p->code == 11) fit.push_back(p);
    else if (p->code == 40) knots.push_back(p->num());
    else if (p->code == 41) weights.push_back(p->num());
  }
  // Fit points win over control points when the file has both, and the sign of count tells the
  // caller which it got: four control points alone give -4, five fit points give 5.
  const auto& pts = fit.empty() ? ctrl : fit;
  size_t n = pts.size();
  s.count = fit.empty() ? -static_cast<int32_t>(n) : static_cast<int32_t>(n);
  s.points = n ? r.Make<float>(n * 3) : nullptr;
  for (size_t i = 0; i < n; ++i) {
    double v[3] = {pts[i]->num(), 0, 0};
    // Y and Z are accepted only right behind their X, with codes 10 and 20 higher, so 11 is
    // followed by 21 and 31. A missing one stays 0 instead of being taken from the next point.
    const Pair* p = pts[i] + 1;
    if (p < e.e && p->code == pts[i]->code + 10) { v[1] = p->num(); ++p; }
    if (p < e.e && p->code == pts[i]->code + 20) v[2] = p->num();
    Pt(r, v, s.points + 3 * i);
  }
  s.knotCount = static_cast<int32_t>(knots.size());
  s.knots = knots.empty() ? nullptr : r.Make<float>(knots.size());
  for (size_t i = 0; i < knots.size(); ++i) s.knots[i] = static_cast<float>(knots[i]);
  // With fit points weights stays null even if flags has bit 4, so a caller must test the pointer
  // and not the flag alone. Missing weights become 1.0 and surplus ones are dropped, which keeps
  // one weight per control point.
  if ((s.flags & 4) && fit.empty()) {
    s.weights = r.Make<float>(std::max<size_t>(n, 1));
    for (size_t i = 0; i < n; ++i) s.weights[i] = static_cast<float>(i < weights.size() ? weights[i] : 1.0);
  }
}

// Works in one pass: code 10 opens a vertex, and the bulge and widths that follow belong to it
// until the next code 10. Such values ahead of the first vertex are ignored.
void FillLw(Reader& r, const Ent& e, TDwgReaderEntity* d) {
  auto& w = d->u.lwpolyline;
  w.flags = static_cast<int16_t>(e.Num(70));
  double elevation = e.Num(38);
  w.elevation = static_cast<float>(elevation * r.factor + r.move[2]);
  w.constWidth = Len(r, e.Num(43));
  w.widthFlag = w.constWidth != 0 ? 1 : 0;
  TDwgLwVertex** link = &w.vertices;
  TDwgLwVertex* v = nullptr;
  for (const Pair* p = e.b + 1; p < e.e; ++p) {
    if (p->code == 10) {
      v = r.Make<TDwgLwVertex>();
      // The elevation goes in unscaled because Pt scales and moves it, which makes each vertex's z
      // equal to w.elevation.
      double pt[3] = {p->num(), 0, elevation};
      if (p + 1 < e.e && p[1].code == 20) pt[1] = p[1].num();
      float f[3];
      Pt(r, pt, f);
      v->x = f[0];
      v->y = f[1];
      v->z = f[2];
      *link = v;
      link = &v->next;
    } else if (v && p->code == 42) {
      v->bulge = static_cast<float>(p->num());
    } else if (v && (p->code == 40 || p->code == 41) && p->num() != 0) {
      (p->code == 40 ? v->startWidth : v->endWidth) = Len(r, p->num());
      // Only a width other than zero gets here, so vertices that spell out zero widths leave the
      // constant width in force; a single real one overrides it for the whole polyline.
      w.widthFlag = 2;
    }
  }
}

void FillMline(Reader& r, const Ent& e, TDwgReaderEntity* d) {
  auto& m = d->u.mline;
  int flags = static_cast<int>(e.Num(71));
  m.closed = (flags & 2) ? 1 : 0;
  // The file's bits 4 and 8 switch something off while 16 and 256 in the record switch it on, so
  // they are inverted: file flags 0 give 272, 4 gives 256 and 12 gives 0.
  m.styleFlags = static_cast<int16_t>(((flags & 4) ? 0 : 16) | ((flags & 8) ? 0 : 256));
  m.elements = static_cast<int16_t>(e.Num(73));
  int elements = std::max(0, static_cast<int>(m.elements));
  // Per vertex: the vertex, its miter, and per element the distance along it.
  struct V { double at[3], miter[3]; std::vector<double> off; };
  std::vector<V> verts;
  for (const Pair* p = e.b + 1; p < e.e; ++p) {
    // Reads the point at p from three neighbouring pairs. The codes are taken relative to p, so it
    // serves both the vertex (11, 21, 31) and the miter (13, 23, 33).
    auto xyz = [&](double* out) {
      out[0] = p->num();
      out[1] = p + 1 < e.e && p[1].code == p->code + 10 ? p[1].num() : 0;
      out[2] = p + 2 < e.e && p[2].code == p->code + 20 ? p[2].num() : 0;
    };
    if (p->code == 11) { verts.emplace_back(); xyz(verts.back().at); }
    else if (p->code == 13 && !verts.empty()) xyz(verts.back().miter);
    else if (p->code == 74 && !verts.empty()) {
      int n = static_cast<int>(p->num());
      const Pair* q = p + 1;
      // Only the first value of a group is the element's distance along the miter; the others are
      // stepped over. An empty group still adds a 0, or the distances of later elements would move
      // up by one.
      double first = 0;
      for (int i = 0; i < n && q < e.e && q->code == 41; ++i, ++q) if (i == 0) first = q->num();
      verts.back().off.push_back(first);
    }
  }
  m.vertexCount = static_cast<int16_t>(std::min<size_t>(verts.size(), 32767));
  TDwgMlinePoint** plink = &m.points;
  std::vector<std::vector<float>> pts(verts.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    for (int j = 0; j < elements; ++j) {
      double o = j < static_cast<int>(verts[i].off.size()) ? verts[i].off[j] : 0;
      double at[3];
      // An element's point lies on the miter at its distance: vertex (10, 0) with miter (0, 1) and
      // distances 0.5 and -0.5 gives (10, 0.5) and (10, -0.5).
      for (int k = 0; k < 3; ++k) at[k] = verts[i].at[k] + verts[i].miter[k] * o;
      auto* node = r.Make<TDwgMlinePoint>();
      Pt(r, at, node->pt);
      node->color = d->color;
      *plink = node;
      plink = &node->next;
      // The finished floats are kept so that the segments built below end exactly on the points
      // handed over, with no second rounding.
      pts[i].insert(pts[i].end(), node->pt, node->pt + 3);
    }
  }
  TDwgMlineSegment** slink = &m.segments;
  size_t nv = verts.size();
  // A closed multi-line has one more span, from the last vertex back to the first, which the
  // modulo below provides. Three vertices and two elements make 4 segments when open and 6 when
  // closed; fewer than two vertices make none.
  size_t spans = nv < 2 ? 0 : (m.closed ? nv : nv - 1);
  for (size_t i = 0; i < spans; ++i)
    for (int j = 0; j < elements; ++j) {
      auto* s = r.Make<TDwgMlineSegment>();
      std::memcpy(s->from, &pts[i][3 * j], sizeof s->from);
      std::memcpy(s->to, &pts[(i + 1) % nv][3 * j], sizeof s->to);
      s->color = d->color;
      *slink = s;
      slink = &s->next;
    }
}

void FillMtext(Reader& r, const Ent& e, TDwgReaderEntity* d) {
  auto& m = d->u.mtext;
  PtE(r, e, 10, m.pt);
  m.height = Len(r, e.Num(40));
  m.refWidth = Len(r, e.Num(41));
  m.widthFactor = 1.0f;
  m.rotation = static_cast<float>(e.Num(50) * kDeg);
  // The direction vector, if there is one, overrides the angle of code 50. atan2 answers in
  // radians, so no conversion follows: (0, 1) gives half of pi.
  if (e.Find(11)) m.rotation = static_cast<float>(std::atan2(e.Num(21), e.Num(11)));
  int attach = static_cast<int>(e.Num(71, 1));
  if (attach < 1 || attach > 9) attach = 1;
  // Attachment points count 1 to 9 row by row from the top left. The column becomes hJust and the
  // row picks from kV, 3 for top, 2 for middle, 0 for bottom: point 6 gives column 2 and row 1,
  // hence hJust 2 and vJust 2.
  m.hJust = static_cast<int16_t>((attach - 1) % 3);
  static const int16_t kV[3] = {3, 2, 0};
  m.vJust = kV[(attach - 1) / 3];
  std::string_view style = e.Str(7);
  CopyName(m.style, DWGDXF_NAME_ROOM, style.empty() ? "STANDARD" : style);
  // Codes 3 hold the leading pieces, code 1 the last; an escape may span
  // two pieces, so the text is converted as a whole.
  std::string whole;
  for (const Pair* p = e.b + 1; p < e.e; ++p)
    if (p->code == 3) whole += p->str();
  whole += e.Str(1);
  m.text = Chunks(r, Text(r, whole, true));
}

// Each entry is x, y and bulge; the fourth number is not read. Coordinates and z must come in file
// units, as Pt scales and moves them here. An empty vector gives null.
TDwgLwVertex* LwList(Reader& r, const std::vector<std::array<double, 4>>& pts, double z) {
  TDwgLwVertex* head = nullptr;
  TDwgLwVertex** link = &head;
  for (const auto& q : pts) {
    auto* v = r.Make<TDwgLwVertex>();
    double p[3] = {q[0], q[1], z};
    float f[3];
    Pt(r, p, f);
    v->x = f[0];
    v->y = f[1];
    v->z = f[2];
    v->bulge = static_cast<float>(q[2]);
    *link = v;
    link = &v->next;
  }
  return head;
}

void HatchPattern(const Reader& r, const Ent& e, TDwgHatchPattern* p) {
  // A solid fill is known by its name alone in the record, so the flag overrides whatever pattern
  // name the file carries.
  bool solid = e.Num(70) != 0;
  CopyName(p->name, DWGDXF_NAME_ROOM, solid ? std::string_view("SOLID") : e.Str(2));
  p->elevation = static_cast<float>(e.Num(30) * r.factor + r.move[2]);
  p->angle = static_cast<float>(e.Num(52) * kDeg);
  p->scale = static_cast<float>(e.Num(41, 1.0));
}

// Points along a B-spline of degree p with knots k and control points c
// (x, y, weight), pieces per knot span: the spline's curve as a polyline.
// Without a usable knot vector the control points themselves.
std::vector<std::array<double, 4>> SplinePoints(int p, const std::vector<double>& k,
                                                const std::vector<std::array<double, 3>>& c) {
  std::vector<std::array<double, 4>> out;
  const size_t n = c.size();
  // A usable knot vector has exactly n + p + 1 values, and the degree may not exceed 10 because
  // the work array below has 11 slots. Four cubic control points need 8 knots.
  if (p < 1 || p > 10 || n < static_cast<size_t>(p) + 1 || k.size() != n + static_cast<size_t>(p) + 1) {
    for (const auto& q : c) out.push_back({q[0], q[1], 0, 0});
    return out;
  }
  // Knots must not decrease. Written as a negated comparison, the test also refuses values that
  // are not numbers.
  for (size_t i = 1; i < k.size(); ++i)
    if (!(k[i] >= k[i - 1])) {
      for (const auto& q : c) out.push_back({q[0], q[1], 0, 0});
      return out;
    }
  // de Boor in homogeneous coordinates.
  auto at = [&](double t, size_t span) {
    std::array<double, 3> d[11];
    for (int j = 0; j <= p; ++j) {
      const auto& q = c[span - static_cast<size_t>(p) + static_cast<size_t>(j)];
      // A weight of zero or less counts as 1, so the division by the weight at the end has a
      // positive divisor.
      const double w = q[2] > 0 ? q[2] : 1.0;
      d[j] = {q[0] * w, q[1] * w, w};
    }
    for (int r = 1; r <= p; ++r)
      for (int j = p; j >= r; --j) {
        const size_t i = span - static_cast<size_t>(p) + static_cast<size_t>(j);
        const double den = k[i + static_cast<size_t>(p) + 1 - static_cast<size_t>(r)] - k[i];
        // Repeated knots can make the denominator zero; the factor is then 0 rather than a
        // division by zero.
        const double a = den > 0 ? (t - k[i]) / den : 0.0;
        for (int m = 0; m < 3; ++m) d[j][m] = (1 - a) * d[j - 1][m] + a * d[j][m];
      }
    return std::array<double, 4>{d[p][0] / d[p][2], d[p][1] / d[p][2], 0, 0};
  };
  constexpr int kPieces = 8;
  for (size_t span = static_cast<size_t>(p); span < n; ++span) {
    const double t0 = k[span], t1 = k[span + 1];
    // A repeated knot makes a span of no length, which adds nothing to the curve.
    if (!(t1 > t0)) continue;
    // Later spans leave out their first point, since it is the last one of the span before. A
    // curve with one span gives 9 points, one with two gives 17.
    for (int j = out.empty() ? 0 : 1; j <= kPieces; ++j) out.push_back(at(t0 + (t1 - t0) * j / kPieces, span));
  }
  // Reached without points when all the usable spans are empty, as with equal knots throughout.
  if (out.empty())
    for (const auto& q : c) out.push_back({q[0], q[1], 0, 0});
  return out;
}

// Boundary paths of a hatch, read in file order, each edge with its path.
void FillHatch(Reader& r, const Ent& e, TDwgReaderEntity* d) {
  auto& h = d->u.hatch;
  // Kept in file units: the edges below pass it through Pt, which applies factor and move, while
  // HatchPattern works out its own scaled elevation.
  double z = e.Num(30);
  HatchPattern(r, e, &h.pattern);
  h.type = e.Num(71) != 0 ? 1 : 0;
  TDwgHatchEdge** link = &h.edges;
  // One cursor runs through the whole entity, because the same codes mean different things from
  // edge to edge and a search by code would find the wrong ones.
  const Pair* p = e.b + 1;
  auto at = [&](int code) { return p < e.e && p->code == code; };
  // Consumes a pair only if its code is the one asked for; otherwise the cursor stays and the
  // default is returned. Optional values can thus be missing, but the calls must follow the file's
  // order.
  auto take = [&](int code, double dflt = 0) {
    if (at(code)) return (p++)->num();
    return dflt;
  };
  int16_t loop = 0, loopFlags = 0;
  // Appends an edge carrying the current loop and loopFlags, so both must be set before a path's
  // first edge is added.
  auto addEdge = [&](int16_t kind) {
    auto* x = r.Make<TDwgHatchEdge>();
    x->kind = kind;
    x->loop = loop;
    x->loopFlags = loopFlags;
    *link = x;
    link = &x->next;
    return x;
  };
  while (p < e.e && p->code != 91) ++p;
  int paths = static_cast<int>(take(91));
  for (int i = 0; i < paths && p < e.e; ++i) {
    while (p < e.e && p->code != 92) ++p;
    int type = static_cast<int>(take(92));
    loop = static_cast<int16_t>(std::min(i, 32767));
    // The mask keeps the flags from turning negative in 16 bits.
    loopFlags = static_cast<int16_t>(type & 0x7FFF);
    if (type & 2) {
      bool bulges = take(72) != 0;
      take(73);  // a polyline path is a loop whether or not its closed flag is set
      int n = static_cast<int>(take(93));
      std::vector<std::array<double, 4>> pts;
      for (int k = 0; k < n && at(10); ++k) {
        // Braces evaluate their items from left to right, which the cursor depends on. The same
        // calls as function arguments could run in another order and read 20 before 10. The other
        // points below rely on this as well.
        std::array<double, 4> q{take(10), take(20), 0, 0};
        if (bulges) q[2] = take(42);
        pts.push_back(q);
      }
      auto* x = addEdge(DWGDXF_EDGE_POLYLINE);
      x->u.polyline.flags = 1;
      x->u.polyline.vertices = LwList(r, pts, z);
    } else {
      int n = static_cast<int>(take(93));
      // Each edge must begin with its code 72. The count from the file is only an upper limit: the
      // loop ends as soon as the data does.
      for (int k = 0; k < n && at(72); ++k) {
        int kind = static_cast<int>(take(72));
        if (kind == 1) {
          double a[3] = {take(10), take(20), z}, b[3] = {take(11), take(21), z};
          auto* x = addEdge(DWGDXF_EDGE_LINE);
          Pt(r, a, x->u.line.p1);
          Pt(r, b, x->u.line.p2);
        } else if (kind == 2 || kind == 3) {
          double c[3] = {take(10), take(20), z};
          // The end of the major axis is relative to the centre, so below it is scaled but not
          // moved. Code 40 that follows is the radius of an arc but the axis ratio of an ellipse,
          // which therefore stays unscaled.
          double ax = kind == 3 ? take(11) : 0, ay = kind == 3 ? take(21) : 0;
          double rad = take(40);
          double sa = take(50) * kDeg, ea = take(51) * kDeg;
          // Clockwise angles are measured the other way round, so both change sign and swap
          // places: 30 to 90 degrees becomes -90 to -30. Without code 73 the edge counts as
          // counter-clockwise.
          if (take(73, 1) == 0) {  // clockwise: the same arc counter-clockwise
            double t = sa;
            sa = -ea;
            ea = -t;
          }
          if (kind == 2) {
            auto* x = addEdge(DWGDXF_EDGE_ARC);
            Pt(r, c, x->u.arc.center);
            x->u.arc.radius = Len(r, rad);
            x->u.arc.startAngle = static_cast<float>(sa);
            x->u.arc.endAngle = static_cast<float>(ea);
          } else {
            auto* x = addEdge(DWGDXF_EDGE_ELLIPSE);
            Pt(r, c, x->u.ellipse.center);
            x->u.ellipse.majorAxis[0] = Len(r, ax);
            x->u.ellipse.majorAxis[1] = Len(r, ay);
            x->u.ellipse.ratio = static_cast<float>(rad);
            x->u.ellipse.startParam = static_cast<float>(sa);
            x->u.ellipse.endParam = static_cast<float>(ea);
          }
        } else if (kind == 4) {
          // A spline edge goes over as an open polyline through its curve.
          int degree = static_cast<int>(take(94));
          bool rational = take(73) != 0;
          // The value is not needed but must be consumed, or the cursor would stay on it and the
          // two counts that follow would read as 0.
          take(74);
          int knots = static_cast<int>(take(95));
          int ctrl = static_cast<int>(take(96));
          std::vector<double> kv;
          for (int j = 0; j < knots && at(40); ++j) kv.push_back(take(40));
          std::vector<std::array<double, 3>> cp;
          for (int j = 0; j < ctrl && at(10); ++j) {
            std::array<double, 3> q{take(10), take(20), 1.0};
            // The weight is taken off even for a non-rational spline, where the next line drops
            // it; left in place it would end the loop after the first control point.
            if (at(42)) q[2] = take(42);
            if (!rational) q[2] = 1.0;
            cp.push_back(q);
          }
          // Its fit data (from R2010 on): counted by a 97 of its own, which
          // must not be taken for the path's end.
          std::vector<std::array<double, 4>> fit;
          if (at(97)) {
            const int nf = static_cast<int>(take(97));
            for (int j = 0; j < nf && at(11); ++j) fit.push_back({take(11), take(21), 0, 0});
            // The start and end tangents are read only to move the cursor past them.
            if (at(12)) take(12), take(22);
            if (at(13)) take(13), take(23);
          }
          while (p < e.e && p->code != 72 && p->code != 97 && p->code != 92) ++p;
          auto* x = addEdge(DWGDXF_EDGE_POLYLINE);
          // Here control points win over fit points, the reverse of FillSpline, because
          // SplinePoints can follow the true curve from them. The flags stay unset, which marks
          // the polyline as open.
          x->u.polyline.vertices = LwList(r, cp.empty() ? fit : SplinePoints(degree, kv, cp), z);
        } else {
          // The length of an unknown edge cannot be told, so the rest of this path is given up.
          // Edges already added stay, and the outer loop goes on at the next code 92.
          break;
        }
      }
    }
  }
  // Without a single edge there is no boundary to fill, and -1 tells the caller so.
  if (!h.edges) h.type = -1;
}

void FillLeader(Reader& r, const Ent& e, TDwgReaderEntity* d) {
  auto& l = d->u.leader;
  // A leader that does not say gets an arrowhead; only an explicit 0 removes it.
  l.arrow = e.Num(71, 1) != 0 ? 1 : 0;
  l.spline = e.Num(72) != 0 ? 1 : 0;
  std::vector<const Pair*> pts;
  for (const Pair* p = e.b + 1; p < e.e; ++p)
    if (p->code == 10) pts.push_back(p);
  l.count = static_cast<int32_t>(pts.size());
  l.points = pts.empty() ? nullptr : r.Make<float>(pts.size() * 3);
  for (size_t i = 0; i < pts.size(); ++i) {
    double v[3] = {pts[i]->num(), 0, 0};
    const Pair* p = pts[i] + 1;
    if (p < e.e && p->code == 20) { v[1] = p->num(); ++p; }
    if (p < e.e && p->code == 30) v[2] = p->num();
    Pt(r, v, l.points + 3 * i);
  }
  // Looks up a header variable of the drawing, with the given default where the file has none.
  auto hv = [&](const char* name, double dflt) {
    auto it = r.header.find(name);
    return it == r.header.end() ? dflt : it->second;
  };
  // A $DIMSCALE of 0 or less would make the arrowhead vanish or turn it round, so it counts as 1.
  // The default size 0.18 at scale 50 and factor 1 gives 9.
  const double scale = hv("$DIMSCALE", 1.0);
  l.arrowSize = Len(r, hv("$DIMASZ", 0.18) * (scale > 0 ? scale : 1.0));
}

void FillImage(Reader& r, const Ent& e, TDwgReaderEntity* d) {
  auto& m = d->u.image;
  PtE(r, e, 10, m.pt);
  // Scaled with the drawing, while the pixel counts below are not: the picture's width is the
  // length of u times pixels[0].
  Vec(r, e, 11, m.u);
  Vec(r, e, 12, m.v);
  m.pixels[0] = static_cast<float>(e.Num(13));
  m.pixels[1] = static_cast<float>(e.Num(23));
  // The image refers to its definition by handle, upper-cased to match the map's keys. If none is
  // found, the file name stays empty from the clearing in Fill.
  auto it = r.imageFiles.find(Upper(e.Str(340)));
  if (it != r.imageFiles.end()) CopyName(m.file, sizeof m.file, it->second);
}

void FillDimension(Reader& r, const Ent& e, TDwgReaderEntity* d) {
  auto& m = d->u.dim;
  auto hv = [&](const char* name, double dflt) {
    auto it = r.header.find(name);
    return it == r.header.end() ? dflt : it->second;
  };
  std::string_view block = e.Str(2);
  m.entities = BlockList(r, block);
  Vec(r, e, 12, m.blockOffset);
  // Only the low three bits hold the type; the higher ones are flags. A code 70 of 33 leaves 1, so
  // kind becomes 2. The added 1 keeps type 0 apart from the 0 that stands for block geometry.
  m.kind = m.entities ? 0 : static_cast<int16_t>((static_cast<int>(e.Num(70)) & 7) + 1);
  std::string_view style = e.Str(3);
  CopyName(m.style, DWGDXF_NAME_ROOM, style.empty() ? "STANDARD" : style);
  for (const auto& s : r.styles)
    if (Upper(s.first) == "STANDARD") CopyName(m.styleFont, sizeof m.styleFont, s.second);
  PtE(r, e, 13, m.def1);
  PtE(r, e, 14, m.def2);
  PtE(r, e, 10, m.def3);
  PtE(r, e, 11, m.textPt);
  m.extOffset = Len(r, hv("$DIMEXO", 0.0625));
  m.extExtension = Len(r, hv("$DIMEXE", 0.18));
  m.lineIncrement = Len(r, hv("$DIMDLI", 0.38));
  m.textHeight = Len(r, hv("$DIMTXT", 0.18));
  m.tolPlus = Len(r, hv("$DIMTP", 0));
  m.tolMinus = Len(r, hv("$DIMTM", 0));
  m.rotation = static_cast<float>(e.Num(50) * kDeg);
  m.overshoot = Len(r, hv("$DIMDLE", 0));
  m.textAngle = static_cast<float>(e.Num(53) * kDeg);
  m.textGap = Len(r, hv("$DIMGAP", 0.09));
  // By block (0), by layer (256) and other values outside 1 to 255 become 7, as in Common.
  auto color = [](double c) { return static_cast<int16_t>(c >= 1 && c <= 255 ? c : 7); };
  m.textColor = color(hv("$DIMCLRT", 0));
  m.tickColor = color(hv("$DIMCLRD", 0));
  m.tih = static_cast<uint8_t>(hv("$DIMTIH", 1) != 0);
  m.toh = static_cast<uint8_t>(hv("$DIMTOH", 1) != 0);
  m.se1 = static_cast<uint8_t>(hv("$DIMSE1", 0) != 0);
  m.se2 = static_cast<uint8_t>(hv("$DIMSE2", 0) != 0);
  m.tad = static_cast<uint8_t>(hv("$DIMTAD", 0) != 0);
  m.lim = static_cast<uint8_t>(hv("$DIMLIM", 0) != 0);
  m.tol = static_cast<uint8_t>(hv("$DIMTOL", 0) != 0);
}

// Zeroes a record through the C library's memset: for the few hundred bytes
// of a record cleared per entity, faster than the string instruction the
// compiler puts in place of a memset of known size (kept from it here).
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((noipa))
#else
__attribute__((noinline))
#endif
void ClearRecord(void* p, size_t n) {
  std::memset(p, 0, n);
}

// Fills d from the entity at s; false for kinds the reader does not hand over.
bool Fill(Reader& r, const Span& s, TDwgReaderEntity* d) {
  // The end is reached by pointer arithmetic because it may lie one past the last pair, where
  // indexing is not allowed. The span must hold at least the type pair, which is read next.
  Ent e{&r.pairs[s.begin], &r.pairs[0] + s.end};
  std::string_view type = e.b->str();
  // Must come before all filling: the helpers write only what they find and rely on zero for null
  // lists, empty names and unset flags. An unknown kind therefore leaves a cleared record behind.
  ClearRecord(d, sizeof *d);
  if (Is(type, "LINE") || Is(type, "3DLINE")) {
    Common(r, e, Is(type, "LINE") ? DWGDXF_LINE : DWGDXF_LINE3D, d);
    PtE(r, e, 10, d->u.line.p1);
    PtE(r, e, 11, d->u.line.p2);
  } else if (Is(type, "POINT")) {
    Common(r, e, DWGDXF_POINT, d);
    PtE(r, e, 10, d->u.point.pt);
  } else if (Is(type, "CIRCLE")) {
    Common(r, e, DWGDXF_CIRCLE, d);
    PtE(r, e, 10, d->u.circle.center);
    d->u.circle.radius = Len(r, e.Num(40));
  } else if (Is(type, "ARC")) {
    Common(r, e, DWGDXF_ARC, d);
    PtE(r, e, 10, d->u.arc.center);
    d->u.arc.radius = Len(r, e.Num(40));
    d->u.arc.startAngle = static_cast<float>(e.Num(50) * kDeg);
    d->u.arc.endAngle = static_cast<float>(e.Num(51) * kDeg);
  } else if (Is(type, "ELLIPSE")) {
    Common(r, e, DWGDXF_ELLIPSE, d);
    PtE(r, e, 10, d->u.ellipse.center);
    Vec(r, e, 11, d->u.ellipse.majorAxis);
    d->u.ellipse.ratio = static_cast<float>(e.Num(40, 1.0));
    d->u.ellipse.startParam = static_cast<float>(e.Num(41, 0.0));
    // Without parameters the ellipse is a full one, from 0 to two pi.
    d->u.ellipse.endParam = static_cast<float>(e.Num(42, 2 * std::numbers::pi));
  } else if (Is(type, "SPLINE")) {
    Common(r, e, DWGDXF_SPLINE, d);
    FillSpline(r, e, d);
  } else if (Is(type, "TEXT") || Is(type, "ATTRIB") || Is(type, "ATTDEF")) {
    int16_t code = Is(type, "TEXT") ? DWGDXF_TEXT : Is(type, "ATTRIB") ? DWGDXF_ATTRIB : DWGDXF_ATTDEF;
    Common(r, e, code, d);
    FillText(r, e, d, code != DWGDXF_TEXT);
  } else if (Is(type, "SOLID") || Is(type, "3DFACE") || Is(type, "TRACE")) {
    // A TRACE has the same four corners as a SOLID and is handed over as one.
    Common(r, e, Is(type, "3DFACE") ? DWGDXF_3DFACE : DWGDXF_SOLID, d);
    for (int i = 0; i < 4; ++i) PtE(r, e, 10 + i, d->u.face.corners[i]);
    if (Is(type, "3DFACE")) d->u.face.invisibleEdges = static_cast<int16_t>(e.Num(70));
  } else if (Is(type, "POLYLINE")) {
    Common(r, e, DWGDXF_POLYLINE, d);
    auto& p = d->u.polyline;
    p.flags = static_cast<int16_t>(e.Num(70));
    p.m = static_cast<int16_t>(e.Num(71));
    p.n = static_cast<int16_t>(e.Num(72));
    p.elevation = static_cast<float>(e.Num(30) * r.factor + r.move[2]);
  } else if (Is(type, "VERTEX")) {
    Common(r, e, DWGDXF_VERTEX, d);
    auto& v = d->u.vertex;
    v.flags = static_cast<int16_t>(e.Num(70));
    PtE(r, e, 10, v.pt);
    v.bulge = static_cast<float>(e.Num(42));
    v.startWidth = Len(r, e.Num(40));
    v.endWidth = Len(r, e.Num(41));
    for (int i = 0; i < 4; ++i) {
      if (const Pair* q = e.Find(71 + i)) {
        v.index[i] = static_cast<int16_t>(q->num());
        // The count is the last index present plus one, not the number found: codes 71 and 73
        // without 72 give 3, with a 0 in the middle.
        v.indexCount = static_cast<int16_t>(i + 1);
      }
    }
  } else if (Is(type, "SEQEND")) {
    Common(r, e, DWGDXF_SEQEND, d);
  } else if (Is(type, "LWPOLYLINE")) {
    Common(r, e, DWGDXF_LWPOLYLINE, d);
    FillLw(r, e, d);
  } else if (Is(type, "MLINE")) {
    Common(r, e, DWGDXF_MLINE, d);
    FillMline(r, e, d);
  } else if (Is(type, "MTEXT")) {
    Common(r, e, DWGDXF_MTEXT, d);
    FillMtext(r, e, d);
  } else if (Is(type, "INSERT")) {
    Common(r, e, DWGDXF_INSERT, d);
    auto& i = d->u.insert;
    std::string_view name = e.Str(2);
    // The name in the drawing's code page, as ReadBlockBase takes it back.
    CopyName(i.block, DWGDXF_NAME_ROOM, NeedsTextConversion(name) ? std::string_view(Name(r, name)) : name);
    // The block index is searched with the file's spelling; the converted name in the record is
    // for the caller and might not match here.
    i.entities = BlockList(r, name);
    PtE(r, e, 10, i.pt);
    i.scale[0] = static_cast<float>(e.Num(41, 1.0));
    i.scale[1] = static_cast<float>(e.Num(42, 1.0));
    i.scale[2] = static_cast<float>(e.Num(43, 1.0));
    i.rotation = static_cast<float>(e.Num(50) * kDeg);
  } else if (Is(type, "DIMENSION")) {
    Common(r, e, DWGDXF_DIMENSION, d);
    FillDimension(r, e, d);
  } else if (Is(type, "HATCH")) {
    Common(r, e, DWGDXF_HATCH, d);
    FillHatch(r, e, d);
  } else if (Is(type, "LEADER")) {
    Common(r, e, DWGDXF_LEADER, d);
    FillLeader(r, e, d);
  } else if (Is(type, "IMAGE")) {
    Common(r, e, DWGDXF_IMAGE, d);
    FillImage(r, e, d);
  } else {
    return false;
  }
  return true;
}
}  // namespace dwgdxf
