// The DXF reader behind the import: reads a whole file at InitAcad into
// code/value pairs, checks its block structure (no block inserting itself,
// nesting of at most 32 levels, the block lists within the expansion
// budget), and then hands the tables, the block lists and the entities of
// each space over as records, scaled by the file factor and moved by the
// move vector as they are handed over. One file is read at a time.
#include "libs/dwgdxfr/dwgdxfr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include <numbers>

#include "libs/dwgdxfr/dxfpairs.h"
#include "libs/dwgdxfr/dxftext.h"
#include "platform/sys/files.h"
#include "platform/sys/memory.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

#define DWGDXF_EXPORT __attribute__((visibility("default")))

namespace dwgdxf {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr int kMaxNesting = 32;
int64_t g_budget = 4000000;

struct Span {
  size_t begin, end;  // pairs of one entity: begin is its (0, type) pair
};

struct Layer {
  std::string name, lineType;
  int color = 7;
  int flags = 0;
};

struct Block {
  std::string name;
  double base[3] = {0, 0, 0};
  std::vector<Span> entities;
  TDwgEntityNode* list = nullptr;  // built by ReadBlocks
  int mark = 0;                    // structure walk: 1 on the path, 2 done
  int depth = 0;
};

struct Reader {
  // The whole file, left uninitialised before the read.
  struct Bytes {
    char* data = nullptr;
    size_t room = 0;
    ~Bytes() { plat::FreeLarge(data, room); }
  } bytes;
  size_t size = 0;
  PairList pairs;
  std::vector<Layer> layers;
  std::unordered_map<std::string, size_t> layerIndex;
  std::vector<std::pair<std::string, std::string>> lineTypes;  // name, dash pattern
  std::vector<std::pair<std::string, std::string>> styles;     // name, font file
  std::vector<Block> blocks;
  std::unordered_map<std::string, size_t> blockIndex;
  std::vector<Span> model, paper;
  Damage damage;  // what ended the read before the file's end
  // Layers the entities name that the layer table does not list, in the
  // order first named (found at the first layer list asked for).
  std::vector<std::string> untabledLayers;
  bool untabledFound = false;
  std::unordered_map<std::string, std::string> imageFiles;  // IMAGEDEF handle -> file
  std::unordered_map<std::string, double> header;  // numeric header values
  std::string acadVer, dwgCodePage;                 // the header's version and code page
  // How the file spells its texts, and the characters of the texts and
  // names handed over that the drawing's code page lacks.
  TFileCoding coding;
  mutable int32_t substitutes = 0;
  // Names in the drawing's code page, each converted (and counted) once:
  // every entity names its layer.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  mutable std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> names;
  double extMin[3] = {0, 0, 0}, extMax[3] = {0, 0, 0};
  double factor = 1.0;
  double move[3] = {0, 0, 0};
  float ltScale = 1.0f;
  const std::vector<Span>* space = nullptr;
  size_t cursor = 0;
  bool blocksBuilt = false;
  bool skipSeqend = false;
  // Associative hatches of one path bounded by one light-weight polyline of
  // the same space: handed over with that polyline (hasAssociativeHatch),
  // not as records of their own.
  std::unordered_map<size_t, std::vector<size_t>> tiedHatches;  // polyline span -> hatch spans
  std::unordered_map<size_t, bool> tied;                          // hatch span begins
  std::vector<size_t> pendingHatches;
  // The layers last asked for by the names as the entities spell them:
  // files mostly cycle through a few layers.
  struct LayerSeen {
    std::string_view name;
    const Layer* layer = nullptr;
    bool valid = false;
  };
  mutable std::array<LayerSeen, 8> layersSeen{};
  mutable size_t layersSeenNext = 0;
  std::deque<std::unique_ptr<char[]>> arena;

  template <class T>
  T* Make(size_t n = 1) {
    auto block = std::make_unique<char[]>(sizeof(T) * n);
    std::memset(block.get(), 0, sizeof(T) * n);
    T* t = reinterpret_cast<T*>(block.get());
    arena.push_back(std::move(block));
    return t;
  }
};

std::unique_ptr<Reader> g_reader;
// The record the caller gave back last, handed out again by the next
// GetEntity (records are asked for one at a time, by the hundred thousand).
std::unique_ptr<TDwgReaderEntity> g_spareEntity;

// ---- small helpers -------------------------------------------------------

// Names are in the file's own encoding (UTF-8 from AC1021 on): folding
// their bytes by a code page would split UTF-8 letters, so only ASCII
// letters are folded, as other DXF readers fold them.
std::string Upper(std::string_view s) { return plat::UpperText(plat::kAsciiCase, s); }

void CopyName(char* to, size_t room, std::string_view s) {
  size_t n = std::min(s.size(), room - 1);
  if (n) std::memcpy(to, s.data(), n);
  std::memset(to + n, 0, room - n);
}

void SetError(char* error, const std::string& text) {
  if (!error) return;
  CopyName(error, DWGDXF_ERROR_ROOM, text);
  error[254] = 0;
}

// A length-prefixed text with its closing zero counted in the length.
std::string FromPascal(const char* p) {
  if (!p) return {};
  size_t n = static_cast<unsigned char>(p[0]);
  return std::string(plat::TrimText(std::string_view(p + 1, n)));
}

void ToPascal(char* out, std::string_view s) {
  size_t n = std::min<size_t>(s.size(), 255);
  out[0] = static_cast<char>(n);
  if (n) std::memcpy(out + 1, s.data(), n);
}

// The pairs of one entity, read by code.
struct Ent {
  Ent(const Pair* begin, const Pair* end) : b(begin), e(end) {}
  const Pair* b;
  const Pair* e;
  // Where codes 0 to 255 first occur, noted at the first look-up: an entity
  // is asked for a dozen codes, most of which it leaves out. 0: absent;
  // kFar: first at an offset the byte cannot hold, looked for from there.
  static constexpr uint8_t kFar = 255;
  mutable uint8_t first[256];
  mutable bool noted = false;
  // Noted codes are answered here; the rest (and the first look-up) below.
  const Pair* Find(int code) const {
    if (noted && code >= 0 && code < 256 && first[code] != kFar) return first[code] ? b + first[code] : nullptr;
    return FindNoting(code);
  }
  const Pair* FindNoting(int code) const {
    if (code >= 0 && code < 256) {
      if (!noted) {
        std::memset(first, 0, sizeof first);
        const Pair* stop = e - b > kFar ? b + kFar : e;
        for (const Pair* p = stop - 1; p > b; --p)
          if (p->code >= 0 && p->code < 256) first[p->code] = static_cast<uint8_t>(p - b);
        for (const Pair* p = stop; p < e; ++p)
          if (p->code >= 0 && p->code < 256 && !first[p->code]) first[p->code] = kFar;
        noted = true;
      }
      uint8_t at = first[code];
      if (at != kFar) return at ? b + at : nullptr;
      for (const Pair* p = b + kFar; p < e; ++p)
        if (p->code == code) return p;
      return nullptr;
    }
    for (const Pair* p = b + 1; p < e; ++p)
      if (p->code == code) return p;
    return nullptr;
  }
  double Num(int code, double dflt = 0.0) const {
    const Pair* p = Find(code);
    return p ? p->num() : dflt;
  }
  std::string_view Str(int code) const {
    const Pair* p = Find(code);
    return p ? p->str() : std::string_view{};
  }
  void Point(int code, double* v) const {
    v[0] = Num(code);
    v[1] = Num(code + 10);
    v[2] = Num(code + 20);
  }
};

// ---- coordinates as handed over -------------------------------------------

void Pt(const Reader& r, const double* v, float* out) {
  for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(v[i] * r.factor + r.move[i]);
}
void PtE(const Reader& r, const Ent& e, int code, float* out) {
  double v[3];
  e.Point(code, v);
  Pt(r, v, out);
}
float Len(const Reader& r, double v) { return static_cast<float>(v * r.factor); }
void Vec(const Reader& r, const Ent& e, int code, float* out) {
  double v[3];
  e.Point(code, v);
  for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(v[i] * r.factor);
}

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
  return FileTextToDrawing(value, r.coding, mtext, plat::OemCodePage(), &r.substitutes);
}
// A layer or block name the same way, converted once for all its uses.
const std::string& Name(const Reader& r, std::string_view value) {
  auto it = r.names.find(value);
  if (it == r.names.end())
    it = r.names.emplace(std::string(value), FileTextToDrawing(value, r.coding, false, plat::OemCodePage(),
                                                               &r.substitutes)).first;
  return it->second;
}

const Layer* LayerOf(const Reader& r, std::string_view name) {
  for (const auto& seen : r.layersSeen)
    if (seen.valid && seen.name == name) return seen.layer;
  auto it = r.layerIndex.find(Upper(name));
  auto& seen = r.layersSeen[r.layersSeenNext++ % r.layersSeen.size()];
  seen.name = name;
  seen.layer = it == r.layerIndex.end() ? nullptr : &r.layers[it->second];
  seen.valid = true;
  return seen.layer;
}

bool EqualNoCase(std::string_view a, std::string_view b) { return plat::SameText(plat::kAsciiCase, a, b); }

// A record type against a literal: the length first, then the bytes compared
// with their number known (short types are looked at on every record).
template <size_t N>
inline bool Is(std::string_view type, const char (&literal)[N]) {
  return type.size() == N - 1 && std::memcmp(type.data(), literal, N - 1) == 0;
}

// The common header: code, resolved colour and line type, pen values.
void Common(const Reader& r, const Ent& e, int16_t code, TDwgReaderEntity* d) {
  d->code = code;
  std::string_view layer = e.Str(8);
  if (layer.empty()) layer = "0";
  const Layer* l = LayerOf(r, layer);
  int color = static_cast<int>(e.Num(62, 256));
  if (color == 256 || color < 0) color = l ? std::abs(l->color) : 7;
  if (color < 1 || color > 255) color = 7;
  d->color = static_cast<int16_t>(color);
  d->thickness = Len(r, e.Num(39));
  d->ltScale = static_cast<float>(e.Num(48, 1.0));
  d->extrusion[0] = static_cast<float>(e.Num(210, 0.0));
  d->extrusion[1] = static_cast<float>(e.Num(220, 0.0));
  d->extrusion[2] = static_cast<float>(e.Num(230, 1.0));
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
  auto it = r.blockIndex.find(Upper(name));
  return it == r.blockIndex.end() ? nullptr : r.blocks[it->second].list;
}

void FillText(Reader& r, const Ent& e, TDwgReaderEntity* d, bool attrib) {
  auto& t = d->u.text;
  t.hJust = static_cast<int16_t>(e.Num(72));
  t.vJust = static_cast<int16_t>(e.Num(attrib ? 74 : 73));
  bool justified = (t.hJust != 0 || t.vJust != 0) && e.Find(11);
  PtE(r, e, justified ? 11 : 10, t.pt);
  PtE(r, e, justified ? 10 : 11, t.alignPt);
  t.height = Len(r, e.Num(40));
  t.rotation = static_cast<float>(e.Num(50) * kDeg);
  t.widthFactor = static_cast<float>(e.Num(41, 1.0));
  t.oblique = static_cast<float>(e.Num(51) * kDeg);
  std::string_view style = e.Str(7);
  CopyName(t.style, DWGDXF_NAME_ROOM, style.empty() ? "STANDARD" : style);
  t.text = Chunks(r, Text(r, e.Str(1)));
  int flags = static_cast<int>(e.Num(70));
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
  for (const Pair* p = e.b + 1; p < e.e; ++p) {
    if (p->code == 10) ctrl.push_back(p);
    else if (p->code == 11) fit.push_back(p);
    else if (p->code == 40) knots.push_back(p->num());
    else if (p->code == 41) weights.push_back(p->num());
  }
  const auto& pts = fit.empty() ? ctrl : fit;
  size_t n = pts.size();
  s.count = fit.empty() ? -static_cast<int32_t>(n) : static_cast<int32_t>(n);
  s.points = n ? r.Make<float>(n * 3) : nullptr;
  for (size_t i = 0; i < n; ++i) {
    double v[3] = {pts[i]->num(), 0, 0};
    const Pair* p = pts[i] + 1;
    if (p < e.e && p->code == pts[i]->code + 10) { v[1] = p->num(); ++p; }
    if (p < e.e && p->code == pts[i]->code + 20) v[2] = p->num();
    Pt(r, v, s.points + 3 * i);
  }
  s.knotCount = static_cast<int32_t>(knots.size());
  s.knots = knots.empty() ? nullptr : r.Make<float>(knots.size());
  for (size_t i = 0; i < knots.size(); ++i) s.knots[i] = static_cast<float>(knots[i]);
  if ((s.flags & 4) && fit.empty()) {
    s.weights = r.Make<float>(std::max<size_t>(n, 1));
    for (size_t i = 0; i < n; ++i) s.weights[i] = static_cast<float>(i < weights.size() ? weights[i] : 1.0);
  }
}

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
      w.widthFlag = 2;
    }
  }
}

void FillMline(Reader& r, const Ent& e, TDwgReaderEntity* d) {
  auto& m = d->u.mline;
  int flags = static_cast<int>(e.Num(71));
  m.closed = (flags & 2) ? 1 : 0;
  m.styleFlags = static_cast<int16_t>(((flags & 4) ? 0 : 16) | ((flags & 8) ? 0 : 256));
  m.elements = static_cast<int16_t>(e.Num(73));
  int elements = std::max(0, static_cast<int>(m.elements));
  // Per vertex: the vertex, its miter, and per element the distance along it.
  struct V { double at[3], miter[3]; std::vector<double> off; };
  std::vector<V> verts;
  for (const Pair* p = e.b + 1; p < e.e; ++p) {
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
      for (int k = 0; k < 3; ++k) at[k] = verts[i].at[k] + verts[i].miter[k] * o;
      auto* node = r.Make<TDwgMlinePoint>();
      Pt(r, at, node->pt);
      node->color = d->color;
      *plink = node;
      plink = &node->next;
      pts[i].insert(pts[i].end(), node->pt, node->pt + 3);
    }
  }
  TDwgMlineSegment** slink = &m.segments;
  size_t nv = verts.size();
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
  if (e.Find(11)) m.rotation = static_cast<float>(std::atan2(e.Num(21), e.Num(11)));
  int attach = static_cast<int>(e.Num(71, 1));
  if (attach < 1 || attach > 9) attach = 1;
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
  if (p < 1 || p > 10 || n < static_cast<size_t>(p) + 1 || k.size() != n + static_cast<size_t>(p) + 1) {
    for (const auto& q : c) out.push_back({q[0], q[1], 0, 0});
    return out;
  }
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
      const double w = q[2] > 0 ? q[2] : 1.0;
      d[j] = {q[0] * w, q[1] * w, w};
    }
    for (int r = 1; r <= p; ++r)
      for (int j = p; j >= r; --j) {
        const size_t i = span - static_cast<size_t>(p) + static_cast<size_t>(j);
        const double den = k[i + static_cast<size_t>(p) + 1 - static_cast<size_t>(r)] - k[i];
        const double a = den > 0 ? (t - k[i]) / den : 0.0;
        for (int m = 0; m < 3; ++m) d[j][m] = (1 - a) * d[j - 1][m] + a * d[j][m];
      }
    return std::array<double, 4>{d[p][0] / d[p][2], d[p][1] / d[p][2], 0, 0};
  };
  constexpr int kPieces = 8;
  for (size_t span = static_cast<size_t>(p); span < n; ++span) {
    const double t0 = k[span], t1 = k[span + 1];
    if (!(t1 > t0)) continue;
    for (int j = out.empty() ? 0 : 1; j <= kPieces; ++j) out.push_back(at(t0 + (t1 - t0) * j / kPieces, span));
  }
  if (out.empty())
    for (const auto& q : c) out.push_back({q[0], q[1], 0, 0});
  return out;
}

// Boundary paths of a hatch, read in file order, each edge with its path.
void FillHatch(Reader& r, const Ent& e, TDwgReaderEntity* d) {
  auto& h = d->u.hatch;
  double z = e.Num(30);
  HatchPattern(r, e, &h.pattern);
  h.type = e.Num(71) != 0 ? 1 : 0;
  TDwgHatchEdge** link = &h.edges;
  const Pair* p = e.b + 1;
  auto at = [&](int code) { return p < e.e && p->code == code; };
  auto take = [&](int code, double dflt = 0) {
    if (at(code)) return (p++)->num();
    return dflt;
  };
  int16_t loop = 0, loopFlags = 0;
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
    loopFlags = static_cast<int16_t>(type & 0x7FFF);
    if (type & 2) {
      bool bulges = take(72) != 0;
      take(73);  // a polyline path is a loop whether or not its closed flag is set
      int n = static_cast<int>(take(93));
      std::vector<std::array<double, 4>> pts;
      for (int k = 0; k < n && at(10); ++k) {
        std::array<double, 4> q{take(10), take(20), 0, 0};
        if (bulges) q[2] = take(42);
        pts.push_back(q);
      }
      auto* x = addEdge(DWGDXF_EDGE_POLYLINE);
      x->u.polyline.flags = 1;
      x->u.polyline.vertices = LwList(r, pts, z);
    } else {
      int n = static_cast<int>(take(93));
      for (int k = 0; k < n && at(72); ++k) {
        int kind = static_cast<int>(take(72));
        if (kind == 1) {
          double a[3] = {take(10), take(20), z}, b[3] = {take(11), take(21), z};
          auto* x = addEdge(DWGDXF_EDGE_LINE);
          Pt(r, a, x->u.line.p1);
          Pt(r, b, x->u.line.p2);
        } else if (kind == 2 || kind == 3) {
          double c[3] = {take(10), take(20), z};
          double ax = kind == 3 ? take(11) : 0, ay = kind == 3 ? take(21) : 0;
          double rad = take(40);
          double sa = take(50) * kDeg, ea = take(51) * kDeg;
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
          take(74);
          int knots = static_cast<int>(take(95));
          int ctrl = static_cast<int>(take(96));
          std::vector<double> kv;
          for (int j = 0; j < knots && at(40); ++j) kv.push_back(take(40));
          std::vector<std::array<double, 3>> cp;
          for (int j = 0; j < ctrl && at(10); ++j) {
            std::array<double, 3> q{take(10), take(20), 1.0};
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
            if (at(12)) take(12), take(22);
            if (at(13)) take(13), take(23);
          }
          while (p < e.e && p->code != 72 && p->code != 97 && p->code != 92) ++p;
          auto* x = addEdge(DWGDXF_EDGE_POLYLINE);
          x->u.polyline.vertices = LwList(r, cp.empty() ? fit : SplinePoints(degree, kv, cp), z);
        } else {
          break;
        }
      }
    }
  }
  if (!h.edges) h.type = -1;
}

void FillLeader(Reader& r, const Ent& e, TDwgReaderEntity* d) {
  auto& l = d->u.leader;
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
  auto hv = [&](const char* name, double dflt) {
    auto it = r.header.find(name);
    return it == r.header.end() ? dflt : it->second;
  };
  const double scale = hv("$DIMSCALE", 1.0);
  l.arrowSize = Len(r, hv("$DIMASZ", 0.18) * (scale > 0 ? scale : 1.0));
}

void FillImage(Reader& r, const Ent& e, TDwgReaderEntity* d) {
  auto& m = d->u.image;
  PtE(r, e, 10, m.pt);
  Vec(r, e, 11, m.u);
  Vec(r, e, 12, m.v);
  m.pixels[0] = static_cast<float>(e.Num(13));
  m.pixels[1] = static_cast<float>(e.Num(23));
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
  Ent e{&r.pairs[s.begin], &r.pairs[0] + s.end};
  std::string_view type = e.b->str();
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
    d->u.ellipse.endParam = static_cast<float>(e.Num(42, 2 * std::numbers::pi));
  } else if (Is(type, "SPLINE")) {
    Common(r, e, DWGDXF_SPLINE, d);
    FillSpline(r, e, d);
  } else if (Is(type, "TEXT") || Is(type, "ATTRIB") || Is(type, "ATTDEF")) {
    int16_t code = Is(type, "TEXT") ? DWGDXF_TEXT : Is(type, "ATTRIB") ? DWGDXF_ATTRIB : DWGDXF_ATTDEF;
    Common(r, e, code, d);
    FillText(r, e, d, code != DWGDXF_TEXT);
  } else if (Is(type, "SOLID") || Is(type, "3DFACE") || Is(type, "TRACE")) {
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

// ---- the file's sections --------------------------------------------------

// Entity spans from pairs [from, to) up to the first (0, stop) pair.
size_t Spans(const Reader& r, size_t i, const char* stop, std::vector<Span>* out) {
  size_t n = r.pairs.size();
  while (i < n) {
    const Pair& p = r.pairs[i];
    if (p.code == 0 && (p.str() == stop || p.str() == "ENDSEC" || p.str() == "EOF")) return i;
    size_t j = i + 1;
    while (j < n && r.pairs[j].code != 0) ++j;
    if (p.code == 0 && out) out->push_back({i, j});
    i = j;
  }
  return i;
}

bool IsPaper(const Reader& r, const Span& s) {
  for (size_t i = s.begin + 1; i < s.end; ++i)
    if (r.pairs[i].code == 67) return r.pairs[i].num() == 1;
  return false;
}

void ReadHeader(Reader& r, size_t& i) {
  std::string var;
  for (; i < r.pairs.size() && !(r.pairs[i].code == 0); ++i) {
    const Pair& p = r.pairs[i];
    if (p.code == 9) {
      var = Upper(p.str());
      continue;
    }
    if (var == "$EXTMIN" && p.code >= 10 && p.code <= 30) r.extMin[(p.code - 10) / 10] = p.num();
    else if (var == "$EXTMAX" && p.code >= 10 && p.code <= 30) r.extMax[(p.code - 10) / 10] = p.num();
    else if (var == "$ACADVER" && p.code == 1) r.acadVer = std::string(p.str());
    else if (var == "$DWGCODEPAGE" && p.code == 3) r.dwgCodePage = std::string(p.str());
    else if (p.str().empty() && !r.header.count(var)) r.header[var] = p.num();
  }
  auto it = r.header.find("$LTSCALE");
  if (it != r.header.end()) r.ltScale = static_cast<float>(it->second);
  // A file that names no code page is taken to be in the station's.
  r.coding = FileCoding(r.acadVer, r.dwgCodePage, plat::AnsiCodePage());
}

void ReadTables(Reader& r, size_t& i) {
  std::vector<Span> entries;
  i = Spans(r, i, "ENDSEC", &entries);
  for (const Span& s : entries) {
    Ent e{&r.pairs[s.begin], &r.pairs[0] + s.end};
    std::string_view type = e.b->str();
    std::string name(e.Str(2));
    if (name.empty()) continue;
    if (type == "LAYER") {
      Layer l;
      l.name = name;
      l.color = static_cast<int>(e.Num(62, 7));
      l.flags = static_cast<int>(e.Num(70));
      l.lineType = std::string(e.Str(6));
      if (r.layerIndex.emplace(Upper(name), r.layers.size()).second) r.layers.push_back(l);
    } else if (type == "LTYPE") {
      std::string dashes;
      for (const Pair* p = e.b + 1; p < e.e; ++p)
        if (p->code == 49) {
          char buf[32];
          std::snprintf(buf, sizeof buf, "%s%g", dashes.empty() ? "A," : ",", p->num());
          dashes += buf;
        }
      r.lineTypes.emplace_back(NeedsTextConversion(name) ? Name(r, name) : name, dashes);
    } else if (type == "STYLE") {
      r.styles.emplace_back(name, std::string(e.Str(3)));
    }
  }
}

void ReadBlockSection(Reader& r, size_t& i) {
  size_t n = r.pairs.size();
  while (i < n) {
    const Pair& p = r.pairs[i];
    if (p.code == 0 && (p.str() == "ENDSEC" || p.str() == "EOF")) return;
    if (p.code == 0 && p.str() == "BLOCK") {
      Block b;
      size_t j = i + 1;
      for (; j < n && r.pairs[j].code != 0; ++j) {
        const Pair& q = r.pairs[j];
        if (q.code == 2) b.name = std::string(q.str());
        else if (q.code >= 10 && q.code <= 30 && q.code % 10 == 0) b.base[(q.code - 10) / 10] = q.num();
      }
      i = Spans(r, j, "ENDBLK", &b.entities);
      std::string key = Upper(b.name);
      if (!b.name.empty() && !r.blockIndex.count(key)) {
        r.blockIndex.emplace(key, r.blocks.size());
        r.blocks.push_back(std::move(b));
      }
      if (i < n && r.pairs[i].str() == "ENDBLK") {
        ++i;
        while (i < n && r.pairs[i].code != 0) ++i;
      }
      continue;
    }
    ++i;
  }
}

// The picture files of the image definitions, by handle.
void ReadObjects(Reader& r, size_t& i) {
  std::vector<Span> objects;
  i = Spans(r, i, "ENDSEC", &objects);
  for (const Span& s : objects) {
    if (r.pairs[s.begin].str() != "IMAGEDEF") continue;
    Ent e{&r.pairs[s.begin], &r.pairs[0] + s.end};
    std::string_view h = e.Str(5);
    if (!h.empty()) r.imageFiles.emplace(Upper(h), std::string(e.Str(1)));
  }
}

// The layers entities name that the table lacks (entities without a layer
// are on "0").
void FindUntabledLayers(Reader& r) {
  if (r.untabledFound) return;
  r.untabledFound = true;
  std::unordered_map<std::string, bool> seen;
  std::string last = "\x01";
  auto look = [&](const std::vector<Span>& spans) {
    for (const Span& s : spans) {
      // The layer comes early in a record: looked for directly.
      std::string_view name;
      for (size_t i = s.begin + 1; i < s.end; ++i)
        if (r.pairs[i].code == 8) {
          name = r.pairs[i].str();
          break;
        }
      if (name.empty()) name = "0";
      if (name == last) continue;
      last = std::string(name);
      std::string key = Upper(name);
      if (r.layerIndex.count(key) || !seen.emplace(key, true).second) continue;
      r.untabledLayers.emplace_back(name);
    }
  };
  look(r.model);
  look(r.paper);
  for (const Block& b : r.blocks) look(b.entities);
}

// Walks the inserts of a block; false with a text naming the bound.
bool Walk(Reader& r, size_t bi, int level, std::string& error) {
  Block& b = r.blocks[bi];
  if (b.mark == 1) {
    error = "block \"" + b.name + "\" inserts itself";
    return false;
  }
  if (b.mark == 2) {
    if (level + b.depth - 1 > kMaxNesting) {
      error = "blocks nested deeper than " + std::to_string(kMaxNesting) + " levels";
      return false;
    }
    return true;
  }
  if (level > kMaxNesting) {
    error = "blocks nested deeper than " + std::to_string(kMaxNesting) + " levels";
    return false;
  }
  b.mark = 1;
  int deepest = 0;
  for (const Span& s : b.entities) {
    const Pair& t = r.pairs[s.begin];
    if (t.str() != "INSERT" && t.str() != "DIMENSION") continue;
    Ent e{&t, &r.pairs[0] + s.end};
    auto it = r.blockIndex.find(Upper(e.Str(2)));
    if (it == r.blockIndex.end()) continue;
    if (!Walk(r, it->second, level + 1, error)) return false;
    deepest = std::max(deepest, r.blocks[it->second].depth);
  }
  r.blocks[bi].depth = deepest + 1;
  r.blocks[bi].mark = 2;
  return true;
}

void TieHatches(Reader& r, const std::vector<Span>& spans) {
  std::unordered_map<std::string_view, size_t> polylines;  // handle -> span begin
  for (const Span& s : spans)
    if (r.pairs[s.begin].str() == "LWPOLYLINE") {
      Ent e{&r.pairs[s.begin], &r.pairs[0] + s.end};
      std::string_view h = e.Str(5);
      if (!h.empty()) polylines.emplace(h, s.begin);
    }
  if (polylines.empty()) return;
  for (const Span& s : spans) {
    if (r.pairs[s.begin].str() != "HATCH") continue;
    Ent e{&r.pairs[s.begin], &r.pairs[0] + s.end};
    if (e.Num(71) == 0 || e.Num(91) != 1) continue;
    std::string_view source;
    int sources = 0;
    bool inPaths = false;
    for (const Pair* p = e.b + 1; p < e.e; ++p) {
      if (p->code == 91) inPaths = true;
      else if (p->code == 75) break;
      else if (inPaths && p->code == 330) {
        source = p->str();
        ++sources;
      }
    }
    auto it = sources == 1 ? polylines.find(source) : polylines.end();
    if (it == polylines.end()) continue;
    r.tiedHatches[it->second].push_back(s.begin);
    r.tied[s.begin] = true;
  }
}

bool Load(Reader& r, std::string& error) {
  if (!SplitPairs(std::string_view(r.bytes.data, r.size), r.pairs, error, r.damage)) return false;
  r.coding = FileCoding({}, {}, plat::AnsiCodePage());
  size_t n = r.pairs.size();
  bool haveExt = false;
  for (size_t i = 0; i < n; ++i) {
    if (!(r.pairs[i].code == 0 && r.pairs[i].str() == "SECTION")) continue;
    if (i + 1 >= n || r.pairs[i + 1].code != 2) continue;
    std::string_view name = r.pairs[i + 1].str();
    i += 2;
    if (name == "HEADER") {
      ReadHeader(r, i);
      haveExt = r.extMax[0] >= r.extMin[0] && r.extMax[1] >= r.extMin[1] &&
                (r.extMax[0] != 0 || r.extMin[0] != 0 || r.extMax[1] != 0);
    } else if (name == "TABLES") {
      ReadTables(r, i);
    } else if (name == "BLOCKS") {
      ReadBlockSection(r, i);
    } else if (name == "OBJECTS") {
      ReadObjects(r, i);
    } else if (name == "ENTITIES") {
      // Spans go to model space; those of paper space are moved out after.
      // Room for as many as there are records from here to the end.
      size_t records = 0;
      for (size_t k = i; k < n; ++k) records += r.pairs[k].code == 0;
      r.model.reserve(r.model.size() + records);
      size_t had = r.model.size();
      i = Spans(r, i, "ENDSEC", &r.model);
      size_t keep = had;
      for (size_t k = had; k < r.model.size(); ++k) {
        const Span s = r.model[k];
        if (IsPaper(r, s)) r.paper.push_back(s);
        else r.model[keep++] = s;
      }
      r.model.resize(keep);
    }
  }
  for (const auto* sp : {&r.model, &r.paper}) TieHatches(r, *sp);
  int64_t total = 0;
  for (const Block& b : r.blocks) total += static_cast<int64_t>(b.entities.size());
  if (total > g_budget) {
    error = "more than " + std::to_string(g_budget) + " entities in the blocks (expansion budget)";
    return false;
  }
  for (size_t b = 0; b < r.blocks.size(); ++b)
    if (!Walk(r, b, 1, error)) return false;
  // Paper space of later versions sits in its own block.
  auto ps = r.blockIndex.find("*PAPER_SPACE");
  if (ps != r.blockIndex.end())
    for (const Span& s : r.blocks[ps->second].entities) r.paper.push_back(s);
  if (!haveExt) {
    bool any = false;
    for (const auto* sp : {&r.model, &r.paper})
      for (const Span& s : *sp)
        for (size_t i = s.begin + 1; i + 1 < s.end; ++i) {
          const Pair& p = r.pairs[i];
          if (p.code >= 10 && p.code <= 18 && r.pairs[i + 1].code == p.code + 10) {
            double x = p.num(), y = r.pairs[i + 1].num();
            if (!any) {
              r.extMin[0] = r.extMax[0] = x;
              r.extMin[1] = r.extMax[1] = y;
              any = true;
            }
            r.extMin[0] = std::min(r.extMin[0], x);
            r.extMin[1] = std::min(r.extMin[1], y);
            r.extMax[0] = std::max(r.extMax[0], x);
            r.extMax[1] = std::max(r.extMax[1], y);
          }
        }
  }
  return true;
}

void BuildBlocks(Reader& r) {
  if (r.blocksBuilt) return;
  r.blocksBuilt = true;
  // Block base points are subtracted by the caller, so block entities are
  // handed over in the same frame as the base point of ReadBlockBase.
  for (Block& b : r.blocks) {
    TDwgEntityNode** link = &b.list;
    for (const Span& s : b.entities) {
      auto* node = r.Make<TDwgEntityNode>();
      if (!Fill(r, s, &node->entity)) continue;
      *link = node;
      link = &node->next;
    }
  }
  // Inserts and dimensions point to the lists of the blocks they name;
  // blocks later in the file were not built yet at their first pass.
  for (Block& b : r.blocks) {
    size_t k = 0;
    for (TDwgEntityNode* n = b.list; n; n = n->next) {
      while (k < b.entities.size() && r.pairs[b.entities[k].begin].str() != "INSERT" &&
             r.pairs[b.entities[k].begin].str() != "DIMENSION")
        ++k;
      if (n->entity.code != DWGDXF_INSERT && n->entity.code != DWGDXF_DIMENSION) continue;
      if (k >= b.entities.size()) break;
      Ent e{&r.pairs[b.entities[k].begin], &r.pairs[0] + b.entities[k].end};
      TDwgEntityNode* list = BlockList(r, e.Str(2));
      if (n->entity.code == DWGDXF_INSERT) {
        n->entity.u.insert.entities = list;
      } else {
        n->entity.u.dim.entities = list;
        if (list) n->entity.u.dim.kind = 0;
      }
      ++k;
    }
  }
}

}  // namespace

void SetBudget(int64_t n) { g_budget = n; }

template <class T>
void FreeList(T* head) {
  while (head) {
    T* next = head->next;
    delete head;
    head = next;
  }
}


}  // namespace dwgdxf

using dwgdxf::g_reader;
using dwgdxf::Reader;

extern "C" {

DWGDXF_EXPORT int32_t InitAcad(const char* file, const char* /*support*/, char* error) {
  g_reader.reset();
  std::string name = dwgdxf::FromPascal(file);
  // The name is a platform text (ANSI), found without regard to case.
  plat::FileHandle in = plat::CreateFile(name, plat::kAccessRead, plat::kShareRead, plat::Disposition::OpenExisting);
  if (in == plat::kInvalidHandle) {
    dwgdxf::SetError(error, "cannot open " + name);
    return -1;
  }
  auto r = std::make_unique<Reader>();
  const int64_t size = plat::GetFileSize(in);
  bool readOk = size >= 0;
  if (size > 0) {
    r->bytes.room = static_cast<size_t>(size);
    r->bytes.data = static_cast<char*>(plat::AllocateLarge(r->bytes.room));
    readOk = r->bytes.data != nullptr;
    while (readOk && r->size < r->bytes.room) {
      const uint32_t want = static_cast<uint32_t>(std::min<size_t>(r->bytes.room - r->size, 1u << 30));
      uint32_t got = 0;
      readOk = plat::ReadFile(in, r->bytes.data + r->size, want, &got);
      if (got == 0) break;  // the file became shorter while it was read
      r->size += got;
    }
  }
  plat::CloseHandle(in);
  if (!readOk) {
    dwgdxf::SetError(error, "cannot read " + name);
    return -1;
  }
  std::string text;
  if (!dwgdxf::Load(*r, text)) {
    dwgdxf::SetError(error, text);
    return -1;
  }
  const int32_t damage = static_cast<int32_t>(r->damage.kind);
  if (damage) dwgdxf::SetError(error, r->damage.text);
  g_reader = std::move(r);
  return damage;
}

DWGDXF_EXPORT int32_t DwgDxfDamage(int32_t* where, int32_t* inBytes) {
  const dwgdxf::Damage none;
  const dwgdxf::Damage& d = g_reader ? g_reader->damage : none;
  if (where) *where = static_cast<int32_t>(std::min<size_t>(d.where, INT32_MAX));
  if (inBytes) *inBytes = d.inBytes ? 1 : 0;
  return static_cast<int32_t>(d.kind);
}

DWGDXF_EXPORT int32_t DwgDxfFileFacts(TDwgFileFacts* facts) {
  if (!facts) return -1;
  *facts = TDwgFileFacts{-1, -1, 0, 0};
  if (!g_reader) return -1;
  const dwgdxf::Reader& r = *g_reader;
  auto whole = [&](const char* name) {
    auto it = r.header.find(name);
    return it == r.header.end() ? -1 : static_cast<int32_t>(it->second);
  };
  facts->insUnits = whole("$INSUNITS");
  facts->measurement = whole("$MEASUREMENT");
  facts->skippedHeader = r.damage.skippedHeader;
  int64_t n = 0;
  for (const auto* sp : {&r.model, &r.paper})
    for (const dwgdxf::Span& s : *sp) {
      std::string_view type = plat::TrimText(r.pairs[s.begin].str());
      if (type == "VERTEX" || type == "SEQEND" || type == "ATTRIB" || r.tied.count(s.begin)) continue;
      ++n;
    }
  facts->entities = static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
  return 0;
}

DWGDXF_EXPORT int32_t CloseAll(char* /*error*/) {
  g_reader.reset();
  return 0;
}

DWGDXF_EXPORT int32_t ReadHeaderInfo(char* error, TDwgHeaderInfo* header) {
  if (!g_reader) {
    dwgdxf::SetError(error, "no file is open");
    return -1;
  }
  Reader& r = *g_reader;
  if (header) {
    header->flags = 0;
    header->minX = static_cast<float>(r.extMin[0] * r.factor + r.move[0]);
    header->minY = static_cast<float>(r.extMin[1] * r.factor + r.move[1]);
    header->maxX = static_cast<float>(r.extMax[0] * r.factor + r.move[0]);
    header->maxY = static_cast<float>(r.extMax[1] * r.factor + r.move[1]);
  }
  size_t n = r.model.size() + r.paper.size() - r.tied.size();
  return static_cast<int32_t>(std::min<size_t>(n, INT32_MAX));
}

DWGDXF_EXPORT int32_t ReadBlocks(int16_t* status) {
  if (status) *status = g_reader ? 0 : -1;
  if (g_reader) dwgdxf::BuildBlocks(*g_reader);
  return 0;
}

DWGDXF_EXPORT int32_t ReadSpace(const char* space, char* error) {
  if (!g_reader) {
    dwgdxf::SetError(error, "no file is open");
    return -1;
  }
  std::string name = dwgdxf::Upper(dwgdxf::FromPascal(space));
  Reader& r = *g_reader;
  if (name == "*MODEL_SPACE") r.space = &r.model;
  else if (name == "*PAPER_SPACE") r.space = &r.paper;
  else {
    dwgdxf::SetError(error, "no space " + name);
    return -1;
  }
  dwgdxf::BuildBlocks(r);
  r.cursor = 0;
  r.skipSeqend = false;
  return 0;
}

DWGDXF_EXPORT TDwgReaderEntity* GetEntity(int16_t* status) {
  if (status) *status = 0;
  if (!g_reader || !g_reader->space) return nullptr;
  Reader& r = *g_reader;
  std::unique_ptr<TDwgReaderEntity> d(dwgdxf::g_spareEntity ? dwgdxf::g_spareEntity.release()
                                                             : new TDwgReaderEntity);  // Fill clears it
  while (r.cursor < r.space->size()) {
    const dwgdxf::Span& s = (*r.space)[r.cursor++];
    std::string_view type = r.pairs[s.begin].str();
    // The end of an insert's attributes is not a polyline's end.
    if (dwgdxf::Is(type, "SEQEND") && r.skipSeqend) {
      r.skipSeqend = false;
      continue;
    }
    if (dwgdxf::Is(type, "INSERT")) r.skipSeqend = true;
    else if (dwgdxf::Is(type, "POLYLINE")) r.skipSeqend = false;
    if (!r.tied.empty() && r.tied.count(s.begin)) continue;
    if (!dwgdxf::Fill(r, s, d.get())) continue;
    r.pendingHatches.clear();
    auto tied = r.tiedHatches.find(s.begin);
    if (tied != r.tiedHatches.end()) r.pendingHatches = tied->second;
    return d.release();
  }
  return nullptr;
}

DWGDXF_EXPORT int32_t GetAcadLayers(TDwgLayerNode** head) {
  if (!head || !g_reader) return -1;
  *head = nullptr;
  TDwgLayerNode** link = head;
  for (const auto& l : g_reader->layers) {
    auto* n = new TDwgLayerNode{};
    dwgdxf::CopyName(n->name, DWGDXF_NAME_ROOM, dwgdxf::Name(*g_reader, l.name));
    int c = std::abs(l.color);
    n->color = static_cast<int16_t>(c >= 1 && c <= 255 ? c : 7);
    n->on = l.color < 0 ? 0 : 1;
    n->state = (l.flags & 1) ? 1 : 0;
    *link = n;
    link = &n->next;
  }
  // Layers in use that no table lists: on, colour 7.
  dwgdxf::FindUntabledLayers(*g_reader);
  for (const auto& name : g_reader->untabledLayers) {
    auto* n = new TDwgLayerNode{};
    dwgdxf::CopyName(n->name, DWGDXF_NAME_ROOM, dwgdxf::Name(*g_reader, name));
    n->color = 7;
    n->on = 1;
    *link = n;
    link = &n->next;
  }
  return 0;
}

DWGDXF_EXPORT int32_t GetAcadLineTypes(TDwgLineTypeNode** head) {
  if (!head || !g_reader) return -1;
  *head = nullptr;
  TDwgLineTypeNode** link = head;
  for (const auto& l : g_reader->lineTypes) {
    auto* n = new TDwgLineTypeNode{};
    dwgdxf::CopyName(n->name, DWGDXF_NAME_ROOM, l.first);
    *link = n;
    link = &n->next;
  }
  return 0;
}

DWGDXF_EXPORT int32_t FreeLayerMem(TDwgLayerNode* head) { dwgdxf::FreeList(head); return 0; }
DWGDXF_EXPORT int32_t FreeLineTypeMem(TDwgLineTypeNode* head) { dwgdxf::FreeList(head); return 0; }
DWGDXF_EXPORT int32_t FreeEntity(TDwgReaderEntity* entity) {
  if (entity && !dwgdxf::g_spareEntity)
    dwgdxf::g_spareEntity.reset(entity);
  else
    delete entity;
  return 0;
}

DWGDXF_EXPORT int32_t SetDxfFactor(float factor) {
  if (g_reader && std::isfinite(factor) && factor > 0) g_reader->factor = factor;
  return 0;
}

// Bound in the table but never called by the program.
DWGDXF_EXPORT int32_t getcenterradius(void) { return 0; }

DWGDXF_EXPORT TDwgHatchNode* GetHatchList(void) {
  if (!g_reader) return nullptr;
  Reader& r = *g_reader;
  std::vector<std::string> names;
  auto scan = [&](const std::vector<dwgdxf::Span>& spans) {
    for (const auto& s : spans) {
      if (r.pairs[s.begin].str() != "HATCH") continue;
      dwgdxf::Ent e{&r.pairs[s.begin], &r.pairs[0] + s.end};
      std::string name = e.Num(70) != 0 ? "SOLID" : std::string(e.Str(2));
      name = name.substr(0, DWGDXF_NAME_ROOM - 1);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  };
  scan(r.model);
  scan(r.paper);
  for (const auto& b : r.blocks) scan(b.entities);
  TDwgHatchNode* head = nullptr;
  TDwgHatchNode** link = &head;
  for (const auto& n : names) {
    auto* node = new TDwgHatchNode{};
    dwgdxf::CopyName(node->name, DWGDXF_NAME_ROOM, n);
    *link = node;
    link = &node->next;
  }
  return head;
}

DWGDXF_EXPORT int32_t FreeHatchList(TDwgHatchNode* head) { dwgdxf::FreeList(head); return 0; }

DWGDXF_EXPORT TDwgFontNode* GetFontList(void) {
  if (!g_reader) return nullptr;
  TDwgFontNode* head = nullptr;
  TDwgFontNode** link = &head;
  std::vector<std::string> seen;
  for (const auto& s : g_reader->styles) {
    if (s.second.empty() || std::find(seen.begin(), seen.end(), s.second) != seen.end()) continue;
    seen.push_back(s.second);
    auto* n = new TDwgFontNode{};
    dwgdxf::CopyName(n->name, sizeof n->name, s.second);
    *link = n;
    link = &n->next;
  }
  return head;
}

DWGDXF_EXPORT int32_t FreeFontList(TDwgFontNode* head) { dwgdxf::FreeList(head); return 0; }
DWGDXF_EXPORT int32_t FreeLwHatch(TDwgAssocHatch* head) {
  while (head) {
    TDwgAssocHatch* next = head->next;
    delete head->header;
    delete head->pattern;
    delete head;
    head = next;
  }
  return 0;
}

DWGDXF_EXPORT TDwgAssocHatch* hasAssociativeHatch(void) {
  if (!g_reader) return nullptr;
  Reader& r = *g_reader;
  TDwgAssocHatch* head = nullptr;
  TDwgAssocHatch** link = &head;
  for (size_t begin : r.pendingHatches) {
    size_t end = begin + 1;
    while (end < r.pairs.size() && r.pairs[end].code != 0) ++end;
    dwgdxf::Ent e{&r.pairs[begin], &r.pairs[0] + end};
    auto* n = new TDwgAssocHatch{};
    n->header = new TDwgReaderEntity{};
    dwgdxf::Common(r, e, DWGDXF_HATCH, n->header);
    n->pattern = new TDwgHatchPattern{};
    dwgdxf::HatchPattern(r, e, n->pattern);
    n->elevation = n->pattern->elevation;
    *link = n;
    link = &n->next;
  }
  r.pendingHatches.clear();
  return head;
}

DWGDXF_EXPORT int32_t SetLtScale(float scale) {
  if (g_reader && std::isfinite(scale)) g_reader->ltScale = scale;
  return 0;
}

DWGDXF_EXPORT float GetLtScale(void) { return g_reader ? g_reader->ltScale : 1.0f; }

DWGDXF_EXPORT int32_t GetMoveVec(double* xyz) {
  if (!xyz) return -1;
  for (int i = 0; i < 3; ++i) xyz[i] = g_reader ? g_reader->move[i] : 0.0;
  return 0;
}

DWGDXF_EXPORT int32_t SetMoveVec(double x, double y, double z) {
  if (g_reader && std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) {
    g_reader->move[0] = x;
    g_reader->move[1] = y;
    g_reader->move[2] = z;
  }
  return 0;
}

static int32_t FindPair(const std::vector<std::pair<std::string, std::string>>& table, const char* name,
                        char* out) {
  if (!out) return -1;
  out[0] = 0;
  std::string key = dwgdxf::Upper(dwgdxf::FromPascal(name));
  for (const auto& t : table)
    if (dwgdxf::Upper(t.first) == key) {
      dwgdxf::ToPascal(out, t.second);
      return 0;
    }
  return 0;
}

DWGDXF_EXPORT int32_t GetLtypeSeg(const char* name, char* out) {
  if (!g_reader) return out ? (out[0] = 0, -1) : -1;
  return FindPair(g_reader->lineTypes, name, out);
}

DWGDXF_EXPORT int32_t GetStyleFont(const char* name, char* out) {
  if (!g_reader) return out ? (out[0] = 0, -1) : -1;
  return FindPair(g_reader->styles, name, out);
}

DWGDXF_EXPORT int32_t GetMinMax(float* point, int32_t which) {
  if (!point || !g_reader || (which != 1 && which != 2)) return -1;
  const double* v = which == 1 ? g_reader->extMin : g_reader->extMax;
  dwgdxf::Pt(*g_reader, v, point);
  return 0;
}

DWGDXF_EXPORT int32_t ReadBlockBase(float* point, const char* block) {
  if (!point || !g_reader) return -1;
  Reader& r = *g_reader;
  std::string key = dwgdxf::Upper(dwgdxf::FromPascal(block));
  auto it = r.blockIndex.find(key);
  if (it == r.blockIndex.end()) {
    // Names come back as the inserts gave them: in the drawing's code page,
    // and cut to their room (matched on their start).
    for (const auto& b : r.blocks) {
      const std::string n = dwgdxf::Upper(dwgdxf::Name(r, b.name));
      if (n == key || (key.size() >= DWGDXF_NAME_ROOM - 1 && n.compare(0, key.size(), key) == 0)) {
        dwgdxf::Pt(r, b.base, point);
        return 0;
      }
    }
  }
  if (it == r.blockIndex.end()) {
    point[0] = point[1] = point[2] = 0;
    return -1;
  }
  dwgdxf::Pt(r, r.blocks[it->second].base, point);
  return 0;
}

DWGDXF_EXPORT int32_t GetTextSubstitutes(void) { return g_reader ? g_reader->substitutes : 0; }

DWGDXF_EXPORT void DwgDxfSetExpansionBudget(int64_t entities) {
  dwgdxf::SetBudget(entities > 0 ? entities : 0);
}

}  // extern "C"
