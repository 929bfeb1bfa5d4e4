// The QBF export: the drawing's floors, walls, openings, columns and floor
// slabs, record by record, to the writer library.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/base/dllcase.h"
#include "design/exchange/xchgwrite/include/qbf_out.h"
#include "exchange/qbfexchange.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/areas/plinepoints.h"
#include "kernel/expansion/walls/walllines.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/waco.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

// The writer library, bound for one export.
class TXchgwriteDll : public TDllCase {
 public:
  TXchgwriteDll() : TDllCase("xchgwrite.dll") {}
  void BindEntries() override {
    Bind(open, "QBF_Open");
    Bind(close, "QBF_Close");
    Bind(header, "WriteHeader");
    Bind(project, "WriteProject");
    Bind(floor, "WriteFloor");
    Bind(wall, "WriteWall");
    Bind(element, "WriteElement");
    Bind(line2d, "Write2DLine");
    Bind(text2d, "Write2DText");
    Bind(roof, "WriteRoof");
    Bind(surface, "WriteRoofSurface");
    Bind(opening, "WriteRoofOpening");
    Bind(edge, "WriteRoofEdge");
    Bind(colSquare, "WriteColumnSquare");
    Bind(colCircle, "WriteColumnCircle");
    Bind(colArc, "WriteColumnArc");
    Bind(colPolygon, "WriteColumnPolygon");
    Bind(footer, "WriteFooter");
    Bind(attribute, "WriteAttribute");
    Bind(attribCallBack, "SetAttribCallBack");
    Bind(endAttributes, "EndAttributeWriting");
  }
  // Every entry the export calls is there.
  bool Complete() const {
    // The export calls each pointer tested here without a further null check. Code that starts to
    // call another bound entry must add it to this test.
    return open && close && header && project && floor && wall && element && roof && surface && opening && edge &&
           colCircle && colPolygon && footer && attribute && attribCallBack && endAttributes;
  }

  int32_t (*open)(const unsigned char*) = nullptr;
  int32_t (*close)() = nullptr;
  int32_t (*header)(const TQbfHeaderRec*) = nullptr;
  int32_t (*project)(const TQbfProjectRec*) = nullptr;
  int32_t (*floor)(const TQbfFloorRec*) = nullptr;
  int32_t (*wall)(const TQbfWallRec*) = nullptr;
  int32_t (*element)(const TQbfElementRec*) = nullptr;
  int32_t (*line2d)(const TQbf2DLineRec*) = nullptr;
  int32_t (*text2d)(const TQbf2DTextRec*) = nullptr;
  int32_t (*roof)(const TQbfRoofRec*, TQbfLineCallback) = nullptr;
  int32_t (*surface)(const TQbfRoofSurfaceRec*, TQbfLineCallback, TQbfLineCallback) = nullptr;
  int32_t (*opening)(const TQbfRoofOpeningRec*, TQbfLineCallback) = nullptr;
  int32_t (*edge)(const TQbfRoofEdgeRec*) = nullptr;
  int32_t (*colSquare)(const TQbfColumnSquareRec*) = nullptr;
  int32_t (*colCircle)(const TQbfColumnCircleRec*) = nullptr;
  int32_t (*colArc)(const TQbfColumnArcRec*) = nullptr;
  int32_t (*colPolygon)(const TQbfColumnPolygonRec*) = nullptr;
  int32_t (*footer)() = nullptr;
  int32_t (*attribute)(const TQbfAttributeRec*) = nullptr;
  int32_t (*attribCallBack)(int32_t, void*) = nullptr;
  int32_t (*endAttributes)() = nullptr;
};

// State of one export.
struct TExportState {
  // 100 after a column outline of more than kQbfMaxPoints, 200 after such a slab or hole outline;
  // a later one replaces an earlier one.
  int overflow = 0;
  // Records written so far on the current floor; WriteRoofs sets them back to 0 for the next
  // floor. Names are numbered from them, so they may only be raised where the name suppliers
  // expect it.
  int32_t surfaces = 0, edges = 0, openings = 0;
  // The hinge code of the opening being written, left here for QbfHingeValue to hand over.
  int32_t hinge = 0;
};
// Global because the writer's callbacks are plain function pointers without a context argument.
// Two exports therefore cannot run at the same time.
TExportState g_x;

std::string MsgText(int16_t n) {
  Str255 t;
  GetMsgText16(n, t, 255);
  return t.str();
}

// The file's texts are in the ANSI code page; the drawing's texts (and the
// message texts) are OEM.
void PutOem(TQbfStr255& dst, std::string_view oem);
// Builds a length-prefixed text: "abc" becomes the byte 3 and the three letters. A longer text is
// cut to 255 bytes, the most the length byte can state, and the rest of the buffer is zeroed so
// that no old bytes reach the writer.
void PutStr(TQbfStr255& dst, std::string_view s) {
  const size_t n = std::min<size_t>(s.size(), 255);
  std::memset(dst, 0, sizeof dst);
  dst[0] = uint8_t(n);
  std::memcpy(dst + 1, s.data(), n);
}

// The conversion comes before the cut, so the limit of 255 counts converted bytes.
void PutOem(TQbfStr255& dst, std::string_view oem) { PutStr(dst, plat::OemToChar(oem)); }

// The name suppliers of the writer: message text and number.
void NameWith(int16_t msg, int32_t n, unsigned char* text256) {
  // The buffer must hold a whole TQbfStr255, not just the name, since PutStr clears all of it.
  PutOem(*reinterpret_cast<TQbfStr255*>(text256), MsgText(msg) + std::to_string(n));
}
// An index of 1 gives the number WriteSlab puts into the next surface record, because the counter
// is raised only after that surface is written. The edge and opening suppliers work the same way:
// with 4 edges written, index 1 names edge 5.
void QbfSurfaceName(int32_t index, unsigned char* t) { NameWith(kMsgQbfSurface, g_x.surfaces + index, t); }
void QbfEdgeName(int32_t index, unsigned char* t) { NameWith(kMsgQbfEdge, g_x.edges + index, t); }
void QbfOpeningName(int32_t index, unsigned char* t) { NameWith(kMsgQbfOpening, g_x.openings + index, t); }
void QbfHingeValue(int32_t, int32_t* value) { *value = g_x.hinge; }

TQbfPoint3 Mm(const TVec3& p) { return {p.x * kQbfMm, p.y * kQbfMm, p.z * kQbfMm}; }

// The text of an attribute value: a string, or a link's article name.
std::string AtrText(const TLglAddr& first, TPageFile* file, const std::string& name) {
  // A missing attribute, or one that is neither a string nor a link, gives an empty text, which
  // callers write as an empty name.
  TAtrRec a;
  if (IsNil(first) || !AtrFindFrom(file, first, ShortStr<40>(name), a)) return std::string();
  const unsigned char* s = a.kind == kAtrDbLink ? a.db.artName : (a.kind == kAtrString ? a.s.str : nullptr);
  if (!s) return std::string();
  // The first byte is the length, so the text is taken by count and not up to a zero byte.
  return TrimBlanks(std::string_view(reinterpret_cast<const char*>(s + 1), s[0]));
}

// The wall code from the wall's catalogue record (10, 20, 21; 1001 unknown).
int32_t WallCode(const TEntRec& w, TPageFile* file) {
  Str255 answer;
  const std::string link = MsgText(2396), field = MsgText(kMsgQbfWallCodeField);
  if (IsNil(w.firstAtr) ||
      !DbLinkQuery(w.firstAtr, file, ShortStr<40>(link), 255, answer, ShortStr<40>(field)))
    return 1001;
  const std::string v = TrimBlanks(answer.view());
  // Needed before the search: find on an empty text returns 0, which would turn a blank field into
  // code 10.
  if (v.empty()) return 1001;
  // The message has its codes at positions 1, 3 and 5, which find reports as 0, 2 and 4. A field
  // equal to the third code is found at 4 and gives 21; a match elsewhere, or none, gives 1001.
  const size_t at = MsgText(kMsgQbfWallCodes).find(v);
  switch (at) {
    case 0: return 10;
    case 2: return 20;
    case 4: return 21;
    default: return 1001;
  }
}

// Length squared in plan; z is ignored, so a vertical line counts as having no length.
float PlanLenSq(const TEntRec& e) {
  const float dx = e.lin.pt2.x - e.lin.pt1.x, dy = e.lin.pt2.y - e.lin.pt1.y;
  return dx * dx + dy * dy;
}
TVec3 Mid(const TEntRec& e) {
  return {(e.lin.pt1.x + e.lin.pt2.x) / 2, (e.lin.pt1.y + e.lin.pt2.y) / 2, (e.lin.pt1.z + e.lin.pt2.z) / 2};
}

// Start and end of a wall from its plain outline (internal units, z = base).
void WallEnds(const TEntRec& w, TVec3& start, TVec3& end) {
  TWallLines r;
  WallLinesInit(w, r);
  // Filled from index 1, so edge[1] to edge[6] are the outline's lines in the order
  // WallOutlineNext returns them; edge[0] stays unused.
  TEntRec edge[7];
  int n = 0;
  TEntRec e;
  while (n < 6 && WallOutlineNext(w, r, e)) edge[++n] = e;
  const float base = w.wall.Bound.Base;
  if (n < 6) {
    // An outline that did not come out whole: the axis line.
    TVec3 a{w.wall.Bound.Axis, w.wall.Bound.Back, base}, b{w.wall.Bound.Axis, w.wall.Bound.Front, base};
    WaCo2Wrld(w.wall.Bound, a, start);
    WaCo2Wrld(w.wall.Bound, b, end);
  } else {
    start = PlanLenSq(edge[6]) < 1e-6f ? Mid(edge[5]) : edge[5].lin.pt2;
    end = PlanLenSq(edge[3]) < 1e-6f ? Mid(edge[2]) : edge[2].lin.pt2;
  }
  // The outline's own heights are dropped, so both ends lie at the wall's base.
  start.z = end.z = base;
}

// Borrowed pointers for one floor; the library and the page file must outlive it.
struct TFloorCtx {
  TXchgwriteDll* dll;
  TPageFile* file;
  int32_t floorNo;
};

// The floor number and the second number (1) every record of a floor starts with.
void SetHead(TQbfObjectHead& h, const TFloorCtx& c) {
  h.FloorNo = c.floorNo;
  h.GroupNo = 1;
}

void WriteOpening(TFloorCtx& c, const TEntRec& w, const TEntRec& o, const TVec3& wallStart, int32_t wallNo,
                  int32_t elementNo) {
  TQbfElementRec r{};
  SetHead(r.Head, c);
  Str255 kindName;
  EntSubtypeName(o, kindName, 255);
  PutOem(r.Head.Name, AtrText(o.firstAtr, c.file, MsgText(2155) + kindName.str()));
  r.ElementNo = elementNo;
  r.ElementKind = QbfElementCodeOf(o.wopen.Kind);
  r.WallNo = wallNo;
  TVec3 q;
  // The wall's start goes into the wall's own coordinates, so that the opening's place is a plain
  // difference along y. With the start at y 0 and Back at 128, the position is 128 * 0.79375 =
  // 101.6 mm.
  Wrld2WaCo(w.wall.Bound, wallStart, q);
  const TWaCo& b = o.wopen.Bound;
  // The third value is the height of the opening's lower edge above the wall's base, not above the
  // floor.
  r.Position = {(b.Back - q.y) * kQbfMm, 0.0, (b.Base - w.wall.Bound.Base) * kQbfMm};
  const double width = (b.Front - b.Back) * kQbfMm, depth = b.Width * kQbfMm, height = (b.Hite - b.Base) * kQbfMm;
  r.Values2Kind = 2;
  r.Values2[2] = width;
  r.Values2[3] = depth;
  r.Values3Kind = 2;
  r.Values3[2] = width;
  r.Values3[3] = height;
  r.Values1Count = 0;
  r.Values2Count = 8;
  r.Values3Count = 8;
  // Must be set before the callback is registered and the element written, as the writer can fetch
  // it through QbfHingeValue.
  g_x.hinge = QbfHingeCodeOf(b.Hinge & 3, o.wopen.Kind == 3);
  // When the callback is accepted, the element is flagged and its attribute must follow directly:
  // element, attribute, then the end of the attributes. Otherwise the element goes out alone with
  // the flag at 0.
  if (c.dll->attribCallBack(1, reinterpret_cast<void*>(&QbfHingeValue)) != 0) {
    r.AttrFlag = 1;
    c.dll->element(&r);
    TQbfAttributeRec a{};
    const std::string name = MsgText(kMsgQbfHingeAttr), kind = MsgText(kMsgQbfHingeKind);
    // The first character of the message is dropped and up to 7 are kept. The size test matters
    // because substr(1) on an empty string throws.
    PutOem(a.AttrName, name.size() > 1 ? name.substr(1, 7) : std::string());
    // A text of one character: length byte 1, then the character; length 0 when the message is too
    // short.
    a.AttrKind[0] = kind.size() > 1 ? 1 : 0;
    if (kind.size() > 1) a.AttrKind[1] = uint8_t(kind[1]);
    a.AttrCount = 1;
    c.dll->attribute(&a);
    c.dll->endAttributes();
  } else {
    r.AttrFlag = 0;
    c.dll->element(&r);
  }
}

void WriteWalls(TFloorCtx& c, const TLglAddr& layer) {
  int32_t wallNo = 0;
  for (const TLglAddr& a : LayerWalls(c.file, layer)) {
    TEntRec w;
    // Curved walls are passed over before the count goes up, so the numbers of the written walls
    // have no gaps.
    if (!ScanReadEnt(c.file, a, w) || w.wall.Bound.IsArc) continue;
    ++wallNo;
    // The wall's parts: openings and roof connections.
    std::vector<TEntRec> openings;
    bool roofLink = false;
    TEntScan ps;
    ScanInitFile(ps, c.file, layer);
    ScanSetWallParts(ps, w);
    TEntRec p;
    for (TLglAddr pa = ScanFirst(ps); !IsNil(pa); pa = ScanNext(p, ps)) {
      // ScanNext goes on from the entity just read, so a failed read has to end the scan.
      if (!ScanReadEnt(c.file, pa, p)) break;
      if (p.kind == VXEntWallOpen) openings.push_back(p);
      if (p.kind == VXEntWallRoof) roofLink = true;
    }
    TQbfWallRec r{};
    SetHead(r.Head, c);
    PutOem(r.Head.Name, AtrText(w.firstAtr, c.file, MsgText(2155) + MsgText(2396)));
    r.WallNo = wallNo;
    TVec3 start, end;
    WallEnds(w, start, end);
    r.StartPoint = Mm(start);
    r.EndPoint = Mm(end);
    const TWaCo& b = w.wall.Bound;
    r.Thickness = b.Width * kQbfMm;
    r.Height = (b.Hite - b.Base) * kQbfMm;
    r.WallKind = WallCode(w, c.file);
    // Half the thickness, negative: a 240 mm wall gets -120.
    r.AxisOffset = -r.Thickness / 2;
    r.RoofLink = roofLink ? 2 : 1;
    // WriteOpening writes exactly one element per opening, so this count matches the elements that
    // follow the wall.
    r.OpeningCount = int32_t(openings.size());
    r.MaterialCode = r.WallKind == 21 ? 800 : 100;
    // The code falls as the wall gets thicker: 240 mm gives 2000 - 240 = 1760.
    r.ThicknessCode = 2000 - int32_t(std::lround(r.Thickness));
    c.dll->wall(&r);
    int32_t elementNo = 0;
    // Openings follow their own wall record and are numbered from 1 within it. They get the same
    // start point as the wall record, so their positions are measured from the point the file
    // states.
    for (const TEntRec& o : openings) WriteOpening(c, w, o, start, wallNo, ++elementNo);
  }
}

// Points of a polyline's own loop at its base elevation.
bool LoopPoints(const TEntRec& pl, std::vector<TVec3>& pts) {
  std::vector<uint8_t> flags;
  pts.clear();
  // Only the points are passed on; the flags are dropped. Callers must check both the result and
  // for an empty list.
  return PlineToPoints(pl, pts, flags, pl.pln.base);
}

void WriteColumns(TFloorCtx& c, const TLglAddr& layer) {
  TEntScan scan;
  ScanInitFile(scan, c.file, layer);
  ScanAddType(scan, VXEntPln);
  TEntRec e;
  int32_t columnNo = 0;
  const std::string name = MsgText(kMsgQbfColumn);
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!ScanReadEnt(c.file, a, e)) break;
    // The low byte of Typ tells the polylines apart: 3 is written here as a column, 2 in
    // WriteRoofs as a slab.
    if (e.kind != VXEntPln || (e.pln.Typ & 0xFF) != 3) continue;
    // Counted before the outline is checked, so a column left out below still uses up its number.
    ++columnNo;
    // The segments: every vertex but the last starts one; the last starts
    // the closing segment of a closed polyline.
    std::vector<TPolyvertRec> segs;
    TPolyvertRec v;
    TLglAddr va = e.pln.firstVert;
    // The step limit ends the walk if damaged links make the vertex chain run in a circle.
    for (int g = 0; !IsNil(va) && g < 100000 && PolyvertGetFrom(v, va, e.pln.firstVert, c.file); ++g) {
      if (!v.last || e.pln.pclos) segs.push_back(v);
      va = v.next;
    }
    // Two arcs of exactly equal bulge are written as a circle instead of a polygon; with opposite
    // signs they do not qualify.
    const bool round = segs.size() == 2 && PolyvertIsArc(segs[0]) && PolyvertIsArc(segs[1]) &&
                       segs[0].bulge == segs[1].bulge;
    if (round) {
      TQbfColumnCircleRec r{};
      SetHead(r.Col.Head, c);
      PutOem(r.Col.Head.Name, name);
      r.Col.ColumnNo = columnNo;
      const TVec3 m{(segs[0].point.x + segs[1].point.x) / 2, (segs[0].point.y + segs[1].point.y) / 2, 0};
      r.Col.BasePoint = Mm({m.x, m.y, e.pln.base});
      r.Col.TopPoint = Mm({m.x, m.y, e.pln.hite});
      r.ColumnReal1 = 0.0;
      // The centre is midway between the two vertices. Vertices at x 0 and 64 give a centre at 32
      // and a radius of 32 * 0.79375 = 25.4 mm.
      r.Radius = std::hypot(double(segs[0].point.x - m.x), double(segs[0].point.y - m.y)) * kQbfMm;
      r.MaterialCode = 100;
      r.ColumnValue1 = 1;
      c.dll->colCircle(&r);
      continue;
    }
    std::vector<TVec3> pts;
    if (!LoopPoints(e, pts) || pts.empty()) continue;
    // Keeps the loop below within the record's fixed coordinate array; an outline over the limit
    // is left out whole, not shortened.
    if (int(pts.size()) > kQbfMaxPoints) {
      g_x.overflow = 100;
      continue;
    }
    TQbfColumnPolygonRec r{};
    SetHead(r.Col.Head, c);
    PutOem(r.Col.Head.Name, name);
    r.Col.ColumnNo = columnNo;
    // Base and top point both stand on the outline's first point and differ only in height.
    r.Col.BasePoint = Mm({pts[0].x, pts[0].y, e.pln.base});
    r.Col.TopPoint = Mm({pts[0].x, pts[0].y, e.pln.hite});
    for (size_t i = 0; i < pts.size(); ++i) {
      r.Coords[2 * i] = pts[i].x * kQbfMm;
      r.Coords[2 * i + 1] = pts[i].y * kQbfMm;
    }
    // Counts numbers, not points: four corners give 8.
    r.CoordCount = int32_t(2 * pts.size());
    r.MaterialCode = 100;
    r.ColumnValue1 = 1;
    c.dll->colPolygon(&r);
  }
}

void WriteEdges(TFloorCtx& c, const std::vector<TVec3>& pts) {
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    TQbfRoofEdgeRec r{};
    SetHead(r.Head, c);
    NameWith(kMsgQbfEdge, g_x.edges + int32_t(i) + 1, r.Head.Name);
    r.StartPoint = Mm(pts[i]);
    // The modulo closes the loop: of 4 points, the last edge runs from point 3 back to point 0.
    r.EndPoint = Mm(pts[(i + 1) % n]);
    r.EdgeKind = 1;
    r.EdgeAngle = 90.0;
    r.EdgeValue = 1;
    c.dll->edge(&r);
  }
  // Raised only after the loop, since the names above add i themselves; raising it inside would
  // count each edge twice.
  g_x.edges += int32_t(n);
}

void WriteSlab(TFloorCtx& c, const TEntRec& slab, int32_t roofNo) {
  TQbfRoofRec roof{};
  SetHead(roof.Head, c);
  PutOem(roof.Head.Name, MsgText(kMsgQbfRoof) + std::to_string(roofNo));
  roof.SurfaceCount = 1;
  c.dll->roof(&roof, &QbfSurfaceName);
  std::vector<TVec3> pts;
  if (!LoopPoints(slab, pts) || pts.empty()) return;
  if (int(pts.size()) > kQbfMaxPoints) {
    g_x.overflow = 200;
    return;
  }
  // The holes: the slab's inner polylines.
  std::vector<TEntRec> holes;
  TLglAddr ha = slab.pln.firstHole;
  TEntRec h;
  // h.next links the holes of one slab; the list is read to its end before the writer gets the
  // surface record.
  for (int g = 0; !IsNil(ha) && g < 100000 && EntGetFrom(h, ha, c.file); ++g) {
    holes.push_back(h);
    ha = h.next;
  }
  TQbfRoofSurfaceRec s{};
  SetHead(s.Head, c);
  NameWith(kMsgQbfSurface, g_x.surfaces + 1, s.Head.Name);
  s.SurfaceKind = 1;
  s.SurfaceReal = 0.0;
  s.Height = (slab.pln.hite - slab.pln.base) * kQbfMm;
  s.EdgeCount = int32_t(pts.size());
  s.OpeningCount = int32_t(holes.size());
  s.SurfaceValue3 = 1;
  c.dll->surface(&s, &QbfEdgeName, &QbfOpeningName);
  ++g_x.surfaces;
  // The slab's own edges come before those of its holes. This order fixes the edge numbers, as
  // QbfEdgeName counts on from the edges already written.
  WriteEdges(c, pts);
  for (const TEntRec& hole : holes) {
    std::vector<TVec3> hp;
    std::vector<uint8_t> flags;
    // The hole's points are taken at the slab's base, so they lie in the same plane as the
    // outline.
    if (!PlineToPoints(hole, hp, flags, slab.pln.base)) continue;
    if (int(hp.size()) > kQbfMaxPoints) {
      g_x.overflow = 200;
      continue;
    }
    TQbfRoofOpeningRec o{};
    SetHead(o.Head, c);
    NameWith(kMsgQbfOpening, g_x.openings + 1, o.Head.Name);
    o.OpeningKind = 3;
    o.Height = (hole.pln.hite - hole.pln.base) * kQbfMm;
    o.EdgeCount = int32_t(hp.size());
    // Can go up before the call because the call passes only the edge name supplier, which does
    // not read this counter.
    ++g_x.openings;
    c.dll->opening(&o, &QbfEdgeName);
    WriteEdges(c, hp);
  }
}

void WriteRoofs(TFloorCtx& c, PCStr zone) {
  TLyrRec flo;
  Str255 group;
  ZoneGroupFLO(group);
  // A zone without this layer has no slabs to write; that is not an error.
  if (!ZoneLyrGet(zone, group, false, flo)) return;
  g_x.surfaces = g_x.edges = g_x.openings = 0;
  TEntScan scan;
  ScanInitFile(scan, c.file, flo.own);
  ScanAddType(scan, VXEntPln);
  TEntRec e;
  // Slabs are gathered first and written after the scan has ended, so the hole and vertex reads do
  // not mix with it.
  std::vector<TEntRec> slabs;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!ScanReadEnt(c.file, a, e)) break;
    if (e.kind == VXEntPln && (e.pln.Typ & 0xFF) == 2) slabs.push_back(e);
  }
  int32_t roofNo = 0;
  for (const TEntRec& s : slabs) WriteSlab(c, s, ++roofNo);
}

}  // namespace

int32_t QbfHingeCodeOf(int hingeFlags, bool door) {
  // Indexed by the hinge flags 0 to 3. Flags of 1 give 3 for a door and 0 for another opening.
  // Values out of range give 0, which is also a regular code, so the result cannot be used to
  // detect bad flags.
  static const int32_t kDoor[4] = {0, 3, 1, 2}, kOther[4] = {3, 0, 2, 1};
  if (hingeFlags < 0 || hingeFlags > 3) return 0;
  return door ? kDoor[hingeFlags] : kOther[hingeFlags];
}

int32_t QbfElementCodeOf(int kind) {
  if (kind == 1 || kind == 2) return 200;
  if (kind == 3) return 100;
  if (kind >= 4 && kind <= 6) return 500;
  return 0;
}

int QbfExportRun(PCStr fileName) {
  // Clears the overflow code of the previous run, which would otherwise be returned again.
  g_x = TExportState{};
  TOpenDrawing* d = Dwg();
  if (!d || !d->file) return -1;
  TXchgwriteDll dll;
  if (!dll.LoadDll()) return -1;
  // A writer without an entry the export calls is not used.
  if (!dll.Complete()) return -1;
  // The name is a platform text; the library writes the file-system path.
  TQbfStr255 name{};
  PutStr(name, plat::NativePath(StrStd(fileName)));
  // Zero means the file was not opened. After this point the run has no early return, so the
  // footer and the close are always reached.
  if (dll.open(name) == 0) return -1;

  TQbfHeaderRec h{};
  PutStr(h.ProgramName, "Velmar9");
  h.LengthUnit = 1;
  h.AngleUnit = 3;
  h.TemperatureUnit = 1;
  dll.header(&h);
  TQbfProjectRec p{};
  PutStr(p.ProjectName, d->name.view());
  PutStr(p.ProjectNumber, "01");
  for (int i = 0; i < 7; ++i) PutStr(p.Info[i], "Info " + std::to_string(i + 1));
  p.Date1 = p.Date2 = TQbfDate{15, 6, 1998};
  Str255 user;
  // A result of 0 means the setting was found; otherwise the author stays empty.
  if (GetCfgValue("USERNAME", user) == 0) PutStr(p.Author, user.view());
  dll.project(&p);

  TPageFile* file = d->file;
  Str255 con;
  ZoneGroupCON(con);
  int32_t floorNo = 0;
  TLyrRec l;
  TLglAddr at = ScanFirstLayer(file);
  // The step to l.next stands in the loop head, so layers skipped with continue still lead on to
  // the next one. The count guards against a circular layer chain.
  for (int g = 0; !IsNil(at) && g < 100000 && ScanReadLayer(file, at, l); ++g, at = l.next) {
    Str255 zone, group, suffix;
    if (!LyrZoneParts(l, zone, group, suffix)) continue;
    // A floor is a layer of the CON group whose zone name has 1 to 4 characters and does not start
    // with a blank. The empty test must come first, as the later one reads the first character.
    if (zone.view().empty() || zone.view().size() > 4 || zone.view()[0] == ' ' || group.view() != con.view()) continue;
    // Floors are numbered in the order of the layer list, not by height or name.
    TFloorCtx c{&dll, file, ++floorNo};
    TQbfFloorRec f{};
    f.FloorNo = floorNo;
    float base = 0, top = 0;
    // Without a workspace on the layer, the floor height is taken as 2500 mm.
    f.Height = LyrGetWorkspace(l, base, top) ? (top - base) * kQbfMm : 2500.0;
    f.FloorValue = 1;
    PutOem(f.Name, zone.view().substr(0, 8));
    dll.floor(&f);
    WriteWalls(c, at);
    WriteColumns(c, at);
    WriteRoofs(c, zone);
  }
  dll.footer();
  dll.close();
  // A nonzero code still means a finished file, only with some outlines left out.
  return g_x.overflow;
}

int QbfExport(PCStr fileName) {
  const int r = QbfExportRun(fileName);
  if (r == 100) InfoMsg(kMsgQbfColumnOverflow);
  return r;
}
