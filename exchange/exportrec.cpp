// The export entity records, the run state and the dispatch by entity kind
// (exportrec.h).
#include "exchange/exportrec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "exchange/bindings/dxfoutdll.h"
#include "exchange/exportsettings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/expansion/dimexpand.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/expand.h"
#include "kernel/geometry/matrix.h"
#include "platform/text/trim.h"

namespace {

// Turns drawing entities into records for the DXF writer. ExportEntity asks BuildEntityRecord for
// a record, hands it over and gives it back; kinds without a record of their own are expanded, and
// their lines arrive one by one in ExportLineCallback. A builder that has written its entity
// itself returns nullptr. Version, scale, layer names and the polyline being written sit in one
// shared run state, so only one export can run at a time, and nested expansions must put back what
// they change.
TExportRun g_run;
TBuildingBlockCounters g_counters;

// One record per nesting depth; records are given back in the order they
// were taken.
std::vector<std::unique_ptr<TExportEntityRecord>> g_pool;
// Number of records in use and also the index of the next one to give out. Records from this index
// upwards keep their memory for reuse.
size_t g_depth = 0;

// The list pointers sit in a union, so r.type decides which of them may be followed and must still
// be the type the lists were built for. Clearing it at the end makes a second call on the same
// record do nothing.
void FreeLists(TExportEntityRecord& r) {
  if (r.type == DXFW_SPLINE) {
    for (TExportPointNode* p = r.u.spline.points; p;) {
      TExportPointNode* n = p->next;
      delete p;
      p = n;
    }
    for (TExportRealNode* lists[2] = {r.u.spline.knots, r.u.spline.weights}; TExportRealNode* & head : lists)
      for (TExportRealNode* p = head; p;) {
        TExportRealNode* n = p->next;
        delete p;
        p = n;
      }
  } else if (r.type == DXFW_LWPOLYLINE) {
    for (TExportVertexNode* p = r.u.lwpolyline.vertices; p;) {
      TExportVertexNode* n = p->next;
      delete p;
      p = n;
    }
  }
  r.type = 0;
}

}  // namespace

TExportRun& ExportRun() { return g_run; }
TBuildingBlockCounters& BuildingBlockCounters() { return g_counters; }

void ExportRunReset() {
  TExportRun& r = g_run;
  r.dimBlocks = 0;
  r.dimStyles.clear();
  r.blocks.clear();
  r.blockOfPair.clear();
  r.baseUses.clear();
  for (int i = 0; i < 205; ++i) {
    r.ltMarked[i] = false;
    r.ltDashes[i].clear();
  }
  // Reads shx and version, so both must be set before the reset. With version 12 the entry is
  // marked even when shx is false.
  r.ltMarked[0] = r.shx || r.version == 12;
  r.ltMarked[1] = true;
  r.expLayerNil = true;
  r.plineMode = -1;
  r.plineRec = nullptr;
  r.fontOverride = false;
}

// ---- Records -----------------------------------------------------------------------------

TExportEntityRecord* NewRecord() {
  // The pool grows only when nesting goes deeper than before. It holds pointers to separately
  // allocated records, so growing it moves no record that a caller still uses.
  if (g_depth == g_pool.size()) g_pool.push_back(std::make_unique<TExportEntityRecord>());
  TExportEntityRecord* r = g_pool[g_depth++].get();
  std::memset(r, 0, sizeof *r);
  return r;
}

void FreeRecordLists(TExportEntityRecord& r) { FreeLists(r); }

void FreeRecord(TExportEntityRecord* r) {
  if (!r) return;
  FreeLists(*r);
  // Only the count goes down, whichever record was passed. Records must therefore come back last
  // taken first, or NewRecord would clear and give out one that is still in use.
  if (g_depth > 0) --g_depth;
}

int16_t MapColour(int16_t colour) {
  // Colours outside 1 to 255 count as 1, which keeps the table index within 0 to 254: 0 and 256
  // both read entry 0, 7 reads entry 6.
  if (colour < 1 || colour > 255) colour = 1;
  return DxfColourTable[colour - 1];
}

void HandRecord(TExportEntityRecord& r) {
  const DwgDxfWEntries* w = DxfOut();
  if (!w) return;
  const int16_t c = r.colour;
  r.colour = MapColour(c);
  w->AddVoxtEntity(&r);
  // Putting the drawing colour back lets the same record be handed over again, as ExpandAsLines
  // does with its header; otherwise the second call would map an already mapped colour.
  r.colour = c;
}

// With the default scale of 32 a length of 80 goes out as 2.5. The scale must not be 0.
float Scaled(float v) { return v / g_run.scale; }

TVec3 ScaleToExport(const TVec3& p) { return TVec3{Scaled(p.x), Scaled(p.y), Scaled(p.z)}; }

void SetScaled(void* out, const TVec3& p) {
  const float v[3] = {Scaled(p.x), Scaled(p.y), Scaled(p.z)};
  std::memcpy(out, v, sizeof v);
}

void SetLayerName(TExportEntityRecord& r, const std::string& name) {
  std::memset(r.layer, 0, sizeof r.layer);
  // Copies at most one byte less than the field holds, so a longer name is cut and the cleared
  // last byte still ends it.
  std::memcpy(r.layer, name.data(), std::min(name.size(), sizeof r.layer - 1));
}

static std::string LayerNameOf(const TLglAddr& layer) {
  // The key packs page and offset into 32 bits: page 2, offset 5 gives 131077. Whoever fills
  // layerNames must build its keys the same way, or entities fall back to layer "0".
  auto it = g_run.layerNames.find(uint32_t(layer.page) << 16 | layer.offset);
  return it == g_run.layerNames.end() ? std::string("0") : it->second;
}

// Leaves r.type and the union alone; the caller or builder sets them.
void FillHeader(TExportEntityRecord& r, const TEntRec& e) {
  SetLayerName(r, LayerNameOf(e.layer));
  std::string lt;
  RecordLinetypeName(e.linetype, lt);
  lt.resize(plat::TrimTextRightOf(lt, " ").size());
  std::memset(r.lineType, 0, sizeof r.lineType);
  std::memcpy(r.lineType, lt.data(), std::min(lt.size(), sizeof r.lineType - 1));
  r.lineTypeScale = Scaled(e.factor);
  r.colour = e.color;
  r.hasExtrusion = 0;
}

// ---- Attributes -------------------------------------------------------------------------

bool EntAtr(const TEntRec& e, const char* name, TAtrRec& a) {
  if (IsNil(e.firstAtr)) return false;
  Str255 n(name);
  return AtrFindFrom(e.file ? e.file : nullptr, e.firstAtr, n, a);
}

bool EntAtrInt(const TEntRec& e, const char* name, int16_t& v) {
  TAtrRec a;
  if (!EntAtr(e, name, a)) return false;
  if (a.kind == kAtrInt) v = a.ival;
  else if (a.kind == kAtrReal || a.kind == kAtrDistance || a.kind == kAtrAngle) v = int16_t(std::lround(a.rl));
  else return false;
  return true;
}

bool EntAtrReal(const TEntRec& e, const char* name, float& v) {
  TAtrRec a;
  if (!EntAtr(e, name, a)) return false;
  if (a.kind == kAtrReal || a.kind == kAtrDistance || a.kind == kAtrAngle) v = a.rl;
  else if (a.kind == kAtrInt) v = a.ival;
  else return false;
  return true;
}

bool EntAtrPoint(const TEntRec& e, const char* name, TVec3& v) {
  TAtrRec a;
  if (!EntAtr(e, name, a) || a.kind != kAtrPoint) return false;
  v = a.Pnt;
  return true;
}

bool EntAtrString(const TEntRec& e, const char* name, std::string& v) {
  TAtrRec a;
  if (!EntAtr(e, name, a)) return false;
  if (a.kind == kAtrString || a.kind == kAtrDynString) v = StrStd(a.s.str);
  else if (a.kind == kAtrDbLink) v = StrStd(a.db.artName);
  else return false;
  return true;
}

int16_t EntOriginalKind(const TEntRec& e) {
  static const struct {
    const char* name;
    int16_t kind;
  } kMarks[] = {{"VX_ARC", VXEntArc}, {"VX_ELLIPSE", VXEntEll}, {"VX_POLYLINE", VXEntPln}, {"VX_SPLINE", VXEntBsp}};
  if (IsNil(e.firstAtr)) return 0;
  // Marks are tried in table order and the first with the value 1 wins; a mark holding 0 or 2 does
  // not count. The result 0 means that no mark applies.
  for (const auto& k : kMarks) {
    int16_t v = 0;
    if (EntAtrInt(e, k.name, v) && v == 1) return k.kind;
  }
  return 0;
}

bool IsFaceKind(int16_t kind) {
  switch (kind) {
    case 14: case 16: case 17: case 19: case 20: case 21: case 22: case 23: case 24: case 26: return true;
    default: return false;
  }
}

// ---- Expansion ---------------------------------------------------------------------------

void IgnorePointCallback(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

static void HandVertex(const TVec3& p) {
  TExportEntityRecord* v = NewRecord();
  // The vertex takes over the leading part of the polyline's header record. Type and vertex fields
  // are set after the copy so that it cannot overwrite them.
  std::memcpy(v, g_run.plineRec, 140);
  v->type = DXFW_VERTEX;
  v->u.vertex.flags = 32;
  SetScaled(v->u.vertex.point, p);
  v->u.vertex.bulge = 0;
  HandRecord(*v);
  FreeRecord(v);
}

void ExportLineCallback(TDrawOpts&, const TVec3& from, const TVec3& to, int16_t, const TLineAttr& pen,
                        const TMat4& m) {
  TVec3 a, b;
  MatrixTransform(from, m, a);
  MatrixTransform(to, m, b);
  TExportRun& run = g_run;
  if (run.plineMode > 0 && run.plineRec) {
    // Only the first segment hands over its start point; later ones add just their end, so three
    // segments give four vertices. This relies on the segments arriving in order, each beginning
    // where the last one ended.
    if (run.plineMode == 1) {
      HandVertex(a);
      ++run.plineMode;
    }
    HandVertex(b);
    ++run.plineMode;
    return;
  }
  TExportEntityRecord* r = NewRecord();
  r->type = DXFW_LINE;
  r->colour = pen.color;
  // The layer comes from the entity being expanded, not from the pen. Without such an entity the
  // line goes to layer "0".
  SetLayerName(*r, run.expLayerNil ? std::string("0") : LayerNameOf(run.expLayer));
  std::string lt;
  RecordLinetypeName(pen.linetype, lt);
  std::memcpy(r->lineType, lt.data(), std::min(lt.size(), sizeof r->lineType - 1));
  r->lineTypeScale = Scaled(pen.spacing);
  SetScaled(r->u.line.start, a);
  SetScaled(r->u.line.end, b);
  HandRecord(*r);
  FreeRecord(r);
}

// The view's drawing options without clipping or boxes, so that nothing of
// the drawing is lost whatever the screen shows.
void ExportDrawOpts(TDrawOpts& o) {
  // Has to come first, because the assignments below replace some of the view's values. The limits
  // work out at about 5.04e11 in each direction.
  DrawOptsInitView(o);
  const float big = 1000.0f / 0.79375f * 4e8f;
  o.clipSwitch = 0;
  o.winMin = o.clipMin = TVec3{-big, -big, -big};
  o.winMax = o.clipMax = TVec3{big, big, big};
  o.symBoxPixels = 0;
  o.textBoxPixels = 0;
  o.textBoxes = 0;
  o.showHatches = 1;
  o.pollBreak = 0;
  // A ceiling's diagonal marks it in the plan; another program would read
  // it as a line of the drawing.
  o.ceilingMarks = 0;
}

void ExpandForExport(TEntRec& e, const TMat4& m) {
  TDrawOpts o;
  ExportDrawOpts(o);
  // Expansion can nest: a dimension piece returns through ExportEntityWithFont and may be expanded
  // in turn. The inner call then restores 2, and the outermost one restores the mode found before
  // the export.
  const int16_t oldMode = ExpandSwitches().explodeOutput;
  ExpandSwitches().explodeOutput = 2;
  // Dimension pieces come back as entities (the writer is read only in mode
  // 2, so it may stay installed, also for nested expansions).
  DimSetDxfWriter(&ExportEntityWithFont);
  EntExpand(o, e, 0, 0, m, &ExportLineCallback, &IgnorePointCallback);
  ExpandSwitches().explodeOutput = oldMode;
}

void ExpandAsLines(TEntRec& e, bool asPolyline, const TMat4& m) {
  TExportRun& run = g_run;
  const TLglAddr oldLayer = run.expLayer;
  const bool oldNil = run.expLayerNil;
  run.expLayer = e.layer;
  run.expLayerNil = false;
  TExportEntityRecord* header = nullptr;
  if (asPolyline) {
    header = NewRecord();
    FillHeader(*header, e);
    header->type = DXFW_POLYLINE;
    header->u.polyline.flags = 8;
    // The header must go out before its vertices, which the callback hands over during the
    // expansion. It stays taken until the end, since HandVertex copies from it through plineRec.
    HandRecord(*header);
    run.plineRec = header;
    run.plineMode = 1;
  } else {
    run.plineMode = -1;
  }
  ExpandForExport(e, m);
  if (header) {
    // The header record is used again to close the vertex sequence, so the end record carries the
    // same layer and line type.
    header->type = DXFW_SEQEND;
    HandRecord(*header);
    FreeRecord(header);
    run.plineRec = nullptr;
  }
  run.plineMode = -1;
  run.expLayer = oldLayer;
  run.expLayerNil = oldNil;
}

// An ellipse as 64 line segments per turn, for versions without ellipses
// while the expansion has no routine of its own for them.
static void EllipseAsLines(const TEntRec& e) {
  TExportRun& run = g_run;
  const TLglAddr oldLayer = run.expLayer;
  const bool oldNil = run.expLayerNil;
  run.expLayer = e.layer;
  run.expLayerNil = false;
  run.plineMode = -1;
  const TEntEllipsePart& l = e.ell;
  float a0 = l.ang1, a1 = l.ang2;
  // An end angle at or below the start means that the arc passes through zero: 5 to 1 radians
  // becomes 5 to about 7.28. Equal angles give a full turn.
  if (a1 <= a0) a1 += float(2 * std::numbers::pi);
  // The count follows the swept angle and is rounded up: 1 radian gives 10.2, hence 11 segments.
  // Short arcs still get 4.
  const int n = std::max(4, int(std::ceil((a1 - a0) / (2 * std::numbers::pi) * 64)));
  const float c = std::cos(l.ang3), s = std::sin(l.ang3);
  // Takes the point at parameter t on the unrotated ellipse, turns it by ang3 and moves it to the
  // centre. The points are then final, hence the unit matrix passed to the callback.
  auto at = [&](float t) {
    const float x = l.rads.x * std::cos(t), y = l.rads.y * std::sin(t);
    return TVec3{l.cent.x + c * x - s * y, l.cent.y + s * x + c * y, l.base};
  };
  TLineAttr pen;
  EntGetProps(e, pen);
  TMat4 unit;
  MatrixUnit(unit);
  TDrawOpts o{};
  TVec3 p = at(a0);
  for (int i = 1; i <= n; ++i) {
    const TVec3 q = at(a0 + (a1 - a0) * float(i) / float(n));
    ExportLineCallback(o, p, q, 0, pen, unit);
    p = q;
  }
  run.expLayer = oldLayer;
  run.expLayerNil = oldNil;
}

// ---- Dispatch ------------------------------------------------------------------------------

static void HandHatchMarker(TExportEntityRecord& r) {
  // The type is swapped for one call only, so the builder that follows finds the record as
  // FillHeader left it.
  const int16_t type = r.type;
  r.type = DXFW_HATCHMARK;
  HandRecord(r);
  r.type = type;
}

// The caller owns a returned record and must free it. On nullptr the record has already been given
// back, so a builder that returns nullptr must not free r itself.
TExportEntityRecord* BuildEntityRecord(TEntRec& e) {
  TExportRun& run = g_run;
  const bool modern = run.version >= 14;
  const bool hatched = e.hatched != 0;
  TMat4 unit;
  MatrixUnit(unit);
  TExportEntityRecord* r = NewRecord();
  FillHeader(*r, e);
  TExportEntityRecord* out = nullptr;
  switch (e.kind) {
    case VXEntLin:
    case VXEntLn3: out = BuildLine(e, r); break;
    case VXEntCrc:
    case VXEntArc:
      // A hatched circle goes out as up to three records in this order: marker, circle, hatch. The
      // marker is handed only when the entity has attributes.
      if (modern && e.kind == VXEntCrc && hatched && !IsNil(e.firstAtr)) HandHatchMarker(*r);
      out = BuildCircleArc(e, r);
      if (out && modern && e.kind == VXEntCrc && hatched) {
        HandRecord(*out);
        // The same record becomes the hatch, so the circle's data has to be wiped from the union.
        // The copy saves the leading part, which is put back afterwards.
        const TExportEntityRecord header = *out;
        std::memset(&out->u, 0, sizeof out->u);
        std::memcpy(out, &header, 140);
        if (!FillHatchRecord(*out, e)) out = nullptr;
      }
      break;
    case VXEntMrk: out = BuildMarker(e, r); break;
    case VXEntEll:
      // Only version 12 draws ellipses as lines. The entity is written during this step, so out
      // stays nullptr.
      if (run.version == 12) {
        if (ExpandKindRoutines(VXEntEll).expand) ExpandAsLines(e, false, unit);
        else EllipseAsLines(e);
      } else {
        out = BuildEllipse(e, r);
      }
      break;
    case VXEntTxt: out = BuildText(e, r); break;
    case VXEntDim: out = BuildDimension(e, r); break;
    case VXEntSym: out = BuildInsert(e, r); break;
    case VXEntAr3: out = BuildArc3d(e, r, 0); break;
    case VXEntPly:
      // Below version 14 the hatch goes out as single lines ahead of the polygon. From 14 on, the
      // outline precedes its hatch record.
      if (!modern) {
        if (hatched) ExportHatchLines(e, unit);
        out = BuildPolygon(e, r);
      } else {
        if (hatched && !IsNil(e.firstAtr)) HandHatchMarker(*r);
        out = BuildPolygon(e, r);
        if (hatched) {
          if (out) HandRecord(*out);
          // Written as triangles: the hatch gets the outline and holes.
          if (!out) ExportPolygonBoundary(e);
          std::memset(r, 0, sizeof *r);
          FillHeader(*r, e);
          out = FillHatchRecord(*r, e) ? r : nullptr;
        }
      }
      break;
    case VXEntCyl:
      // A cylinder with an original-kind mark goes out as an arc with the solid's length as its
      // height; others become faces.
      if (EntOriginalKind(e) != 0) out = BuildArc3d(e, r, e.sol.len);
      else ExportFaceKind(e);
      break;
    case VXEntSlb: out = BuildSlab(e, r); break;
    case VXEntPln: out = modern ? BuildRoomPolyline(e, r) : BuildPolyline(e, r, nullptr); break;
    case VXEntWall: out = BuildWall(e, r); break;
    case VXEntWallDim: out = BuildWallDim(e, r); break;
    case VXEntBez:
    case VXEntBsp:
    case VXEntCnt: ExpandAsLines(e, true, unit); break;
    case VXEntCon:
    case VXEntTor:
    case VXEntDom:
    case VXEntSrf:
    case VXEntBlk:
    case VXEntTrn:
    case VXEntRev: ExportFaceKind(e); break;
    // Kinds without a case of their own still reach the output, as plain lines.
    default: ExpandAsLines(e, false, unit); break;
  }
  if (!out) FreeRecord(r);
  return out;
}

void ExportEntity(TEntRec& e) {
  TExportEntityRecord* r = BuildEntityRecord(e);
  if (!r) return;
  HandRecord(*r);
  // The attribute values must follow their INSERT directly, so they are handed after it and before
  // the record is given back.
  if (e.kind == VXEntSym && r->type == DXFW_INSERT && r->u.insert.attribsFollow) HandInsertAttributes(e, *r);
  FreeRecord(r);
}

void ExportEntityWithFont(const TEntRec& e, const char* font) {
  // ExportEntity takes a changeable entity, so it works on a copy and the expansion's own entity
  // stays as it was.
  TEntRec copy = e;
  TExportRun& run = g_run;
  if (copy.kind == VXEntTxt && copy.text.WinFontNum == 1 && font) {
    // The previous override is kept and restored because this call can run inside another one.
    // Without that, an inner text's font would carry over to later texts.
    const bool old = run.fontOverride;
    const std::string oldFont = run.overrideFont;
    run.fontOverride = true;
    run.overrideFont = font;
    ExportEntity(copy);
    run.fontOverride = old;
    run.overrideFont = oldFont;
  } else {
    ExportEntity(copy);
  }
}
