// The QBF import: the reader library calls back with each record of the
// file, and the records become walls with their openings, 2D lines and
// texts, floor and roof slabs and columns on the layers of their floors'
// zones.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "kernel/base/dllcase.h"
#include "design/exchange/qbfparsr/include/qbfparsr.h"
#include "exchange/qbfexchange.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layerops.h"
#include "kernel/database/layers.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/walljoin.h"
#include "kernel/geometry/wallparts.h"
#include "kernel/geometry/waco.h"
#include "kernel/database/undo.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

// The reader library, bound for one import.
class TQbfDll : public TDllCase {
 public:
  // Ties the case to the library's file name; QbfImport loads it and tests Complete() before any
  // entry is called.
  TQbfDll() : TDllCase("QBFPARSR.dll") {}
  void BindEntries() override {
    Bind(open, "QBF_Open");
    Bind(read, "QBF_Read");
    Bind(close, "QBF_Close");
    Bind(lastError, "QBF_GetLastError");
    Bind(errorMessage, "QBF_GetErrorMessage");
    Bind(setCallBack, "QBF_SetCallBack");
    Bind(getSurface, "QBF_GetRoofSurface");
    Bind(getEdge, "QBF_GetRoofEdge");
    Bind(getOpening, "QBF_GetRoofOpening");
    Bind(attrOpen, "QBF_AttributeOpen");
    Bind(attrClose, "QBF_AttributeClose");
    Bind(getAttr, "QBF_GetAttribute");
    Bind(getAttrInt, "QBF_GetAttributeInt");
  }
  // The two error entries are not required here. QbfImport tests errorMessage before calling it,
  // so a reader without it can still import.
  bool Complete() const {
    return open && read && close && setCallBack && getSurface && getEdge && getOpening && attrOpen && attrClose &&
           getAttr && getAttrInt;
  }
  decltype(&QBF_Open) open = nullptr;
  decltype(&QBF_Read) read = nullptr;
  decltype(&QBF_Close) close = nullptr;
  decltype(&QBF_GetLastError) lastError = nullptr;
  decltype(&QBF_GetErrorMessage) errorMessage = nullptr;
  decltype(&QBF_SetCallBack) setCallBack = nullptr;
  decltype(&QBF_GetRoofSurface) getSurface = nullptr;
  decltype(&QBF_GetRoofEdge) getEdge = nullptr;
  decltype(&QBF_GetRoofOpening) getOpening = nullptr;
  decltype(&QBF_AttributeOpen) attrOpen = nullptr;
  decltype(&QBF_AttributeClose) attrClose = nullptr;
  decltype(&QBF_GetAttribute) getAttr = nullptr;
  decltype(&QBF_GetAttributeInt) getAttrInt = nullptr;
};

// The settings of one import (units from the header).
struct TImportRun {
  // Points at a local of QbfImport, so it is valid only while that call runs; callbacks use it
  // without a null test.
  TQbfDll* dll = nullptr;
  int32_t lengthUnit = 0, angleUnit = 0, temperatureUnit = 0;
  TQbfImportCounts counts;
};
// The callbacks receive only a record and a result pointer, so units, counts and the library reach
// them through this global. QbfImport resets it before and after each run.
TImportRun g_run;
// Set through SetQbfHoleCut and kept between imports; InclinedSlab tests it for null before use.
TQbfHoleCut g_holeCut = nullptr;
// Copy of the counts that outlives the reset of g_run.
TQbfImportCounts g_last;

std::string MsgText(int16_t n) {
  Str255 t;
  GetMsgText16(n, t, 255);
  return t.str();
}
// The texts of the records are length-prefixed: s[0] holds the byte count and the characters start
// at s[1], without relying on a terminating zero.
std::string Text(const TQbfStr255& s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
// A text of the file (ANSI code page) as the drawing keeps it (OEM).
std::string OemText(const TQbfStr255& s) { return plat::CharToOem(Text(s)); }

double Factor() { return QbfLengthFactor(g_run.lengthUnit); }
// Divides, so the factor is the number of file units in one drawing unit: with unit 4 a value of 8
// becomes 8 / 0.03125 = 256. Until the header callback has run the unit is 0 and values pass
// unchanged.
float Len(double v) { return float(v / Factor()); }
TVec3 Pt(const TQbfPoint3& p) { return {Len(p.x), Len(p.y), Len(p.z)}; }
float Ang(double a) { return float(QbfAngleRadians(a, g_run.angleUnit)); }

TLineAttr Pen() { return Dwg() ? Dwg()->pen : TLineAttr{}; }

void ShowElevations() {
  if (ISwitchBarPort* p = DbSwitchBarPort()) p->ShowBaseHeight();
}

// Makes the floor's zone current: its "CON" layer, the other zones hidden.
void FloorContext(int32_t floorNo, int32_t groupNo) {
  // Both numbers go into the zone name, so records with the same pair land in the same zone.
  // Callers that look for or add entities on the current layer must come here first.
  const std::string zone = QbfZoneName(floorNo, groupNo);
  const ShortStr<16> z(zone);
  if (ZoneLyrSetCurrentCON(z)) ZoneLyrsShowOnlyCurrent(true);
  Str255 cz, cg;
  const bool has = CurLyrZoneParts(cz, cg);
  // Compared without blanks, as the name from the template can be padded. Only on a mismatch are
  // the base and top of the layer's workspace taken over as the current elevations.
  if ((has ? TrimBlanks(cz.view()) : std::string()) != TrimBlanks(zone) && ZoneLyrSetCurrentCON(z)) {
    TLyrRec l;
    float base = 0, top = 0;
    if (GetCurrentLyr(l) && LyrGetWorkspace(l, base, top) && KernelGlobals) {
      KernelGlobals->CurBase = base;
      KernelGlobals->CurHite = top;
      ShowElevations();
    }
  }
}

// Stores a new entity (on the current layer unless one is given) and notes
// it for undo; false (reported and counted) when it cannot be stored.
bool AddEnt(TEntRec& e, const TLineAttr& pen, TLglAddr layer = kNilAddr) {
  // Only entities for the current layer get a CAD id; the 2D lines and texts, which name their
  // layer, do not.
  const bool current = IsNil(layer);
  if (!EntAdd(e, pen, current ? DwgCurLayer() : layer)) {
    ReportAddFailed();
    // The refusal is counted here, so a caller must not count it again when it gets false.
    ++g_run.counts.refused;
    return false;
  }
  if (current) EntAssignCadid(e);
  UndoNoteAdded(e);
  return true;
}

void MarkCurrentLayer(std::string_view text) {
  const TLglAddr at = DwgCurLayer();
  // The mark is how the closing passes of QbfImport find the layers this import filled: wall
  // joining, removal of the wall numbers and showing the layers all go by it.
  if (!IsNil(at)) LyrSetTextAtr(at, kMsgQbfFilledLayer, ShortStr<255>(text));
}

// ---- The callbacks ---------------------------------------------------------------------

void QbfOnHeader(const void* rec, int32_t* result) {
  const auto* r = static_cast<const TQbfHeaderRec*>(rec);
  ShowInfoText(ShortStr<255>(OemText(r->ProgramName)));
  // Every later length and angle is converted with these units, so the header has to arrive before
  // the records that carry measures.
  g_run.lengthUnit = r->LengthUnit;
  g_run.angleUnit = r->AngleUnit;
  g_run.temperatureUnit = r->TemperatureUnit;
  *result = 0;
}

void QbfOnProject(const void*, int32_t* result) { *result = 0; }

void QbfOnFloor(const void* rec, int32_t* result) {
  const auto* r = static_cast<const TQbfFloorRec*>(rec);
  // The layer is marked with the floor's name even if no wall follows. The second part of the zone
  // name comes from FloorValue here, while the other records pass GroupNo.
  if (ZoneLyrSetCurrentCON(ShortStr<16>(QbfZoneName(r->FloorNo, r->FloorValue)))) MarkCurrentLayer(OemText(r->Name));
  *result = 0;
}

void QbfOnWall(const void* rec, int32_t* result) {
  const auto* r = static_cast<const TQbfWallRec*>(rec);
  *result = 0;
  const TVec3 a = Pt(r->StartPoint), b = Pt(r->EndPoint);
  const float height = Len(r->Height);
  if (KernelGlobals) {
    // The current elevations follow the wall because 2D lines, texts and columns read them later.
    // FloorContext comes after and may replace them with those of the layer's workspace.
    if (KernelGlobals->CurBase != a.z) KernelGlobals->CurBase = a.z;
    if (KernelGlobals->CurHite != b.z + height) KernelGlobals->CurHite = b.z + height;
  }
  FloorContext(r->Head.FloorNo, r->Head.GroupNo);
  // A wall shorter than 0.001 in plan has no usable direction for the sideways shift, so it is
  // refused before any geometry is built.
  if (std::hypot(b.x - a.x, b.y - a.y) < 1e-3f) {
    ++g_run.counts.refused;
    *result = -1;
    return;
  }
  TWaCo w;
  WaCoInit(w);
  WaCoSetLine(w, a, b);
  const float thick = Len(r->Thickness);
  WaCoSetWidth(w, thick);
  WaCoSetBase(w, a.z);
  WaCoSetHite(w, a.z + height);
  TEntRec e;
  EntInit(e, VXEntWall);
  // Shifts the outline from the file's axis by the offset plus half the thickness, both negative:
  // offset 4 and thickness 24 give -4 - 12 = -16. The result goes into the entity's own bounds; w
  // keeps the unshifted wall.
  WaCoMoveSidewards(w, e.wall.Bound, float(-Len(r->AxisOffset) - thick / 2));
  // The wall starts without parts; QbfOnElement links openings to it later.
  SetNil(e.wall.firstChild), SetNil(e.wall.lastChild);
  if (!AddEnt(e, Pen())) {
    *result = -1;
    return;
  }
  // FindHost looks for these three numbers in this order. They serve only during the import and
  // are taken off again by CleanUpMarkedLayers.
  EntSetPointAtr(e, kMsgQbfWallId, r->WallNo, r->Head.GroupNo, r->Head.FloorNo);
  // Read by WallJoinMarkedLayers at the end of the import, so it must be on the wall before the
  // joining pass.
  EntSetPointAtr(e, kMsgQbfWallThickCode, r->ThicknessCode, 0, 0);
  DrawEnt(e, 1, 0);
  ++g_run.counts.walls;
}

// The host of an element: the first unmarked wall of the current layer that
// carries its wall, second and floor number.
bool FindHost(const TQbfElementRec& r, TEntRec& host) {
  TEntScan scan;
  ScanInit(scan);
  // The search stays on the current layer, so FloorContext must have made the element's zone
  // current, and the wall record must have come before its elements.
  ScanSetLayer(scan, DwgCurLayer());
  ScanAddType(scan, VXEntWall);
  ScanSkipMarked(scan);
  TEntRec e;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    // A wall that cannot be read ends the search; the element then counts as having no host.
    if (!EntGet(e, a)) break;
    if (e.kind != VXEntWall || e.mark) continue;
    int32_t x = 0, y = 0, z = 0;
    // The order must match what QbfOnWall wrote: wall 7 of group 2 on floor 3 is stored as 7, 2,
    // 3.
    if (EntGetPointAtr(e, kMsgQbfWallId, x, y, z) && x == r.WallNo && y == r.Head.GroupNo && z == r.Head.FloorNo) {
      host = e;
      return true;
    }
  }
  return false;
}

// The hinge code from the element's attributes; -1 when none matches.
int32_t HingeCode() {
  TQbfDll& dll = *g_run.dll;
  int32_t code = -1;
  // Nothing was opened on this exit, so there is no attrClose; past this point every path must
  // reach it.
  if (!dll.attrOpen()) return code;
  const std::string name = TrimBlanks(MsgText(kMsgQbfHingeAttr)), k1 = TrimBlanks(MsgText(kMsgQbfHingeKind)),
                    k2 = TrimBlanks(MsgText(kMsgQbfHingeKind2));
  TQbfAttributeRec a{};
  // Reads attributes until name and kind both fit. The first match ends the loop even if its
  // number cannot be read, which leaves -1.
  while (dll.getAttr(&a)) {
    const std::string kind = TrimBlanks(std::string(reinterpret_cast<const char*>(a.AttrKind + 1),
                                                    std::min<int>(a.AttrKind[0], 4)));
    if (TrimBlanks(OemText(a.AttrName)) == name && (kind == k1 || kind == k2)) {
      int32_t v = 0;
      if (dll.getAttrInt(&v)) code = v;
      break;
    }
    // Cleared before the next read so that nothing of the previous attribute can be taken for the
    // new one.
    a = TQbfAttributeRec{};
  }
  dll.attrClose();
  return code;
}

void QbfOnElement(const void* rec, int32_t* result) {
  const auto* r = static_cast<const TQbfElementRec*>(rec);
  *result = 0;
  FloorContext(r->Head.FloorNo, r->Head.GroupNo);
  TEntRec host;
  const int kind = QbfOpeningKindOf(r->ElementKind);
  // Refused without a host wall, with a code that QbfOpeningKindOf maps to 0, or with Values3Kind
  // 107.
  if (!FindHost(*r, host) || kind == 0 || r->Values3Kind == 107) {
    ++g_run.counts.refused;
    *result = -1;
    return;
  }
  const TWaCo& hw = host.wall.Bound;
  TEntRec o;
  EntInit(o, VXEntWallOpen);
  // The opening starts as a copy of the host's bounds, so without explicit measures it spans the
  // wall's full length and height.
  o.wopen.Bound = hw;
  const float sill = Len(r->Position.z);
  float height = hw.Hite - hw.Base;
  if (r->Values3Kind == 2) {
    // Position.x counts from the host's Back: with Back 0, position 100 and width 90 the opening
    // runs from 100 to 190.
    o.wopen.Bound.Back = hw.Back + Len(r->Position.x);
    o.wopen.Bound.Front = o.wopen.Bound.Back + Len(r->Values3[2]);
    height = Len(r->Values3[3]);
  }
  int hinge = 0;
  // Kinds 1 and 3 alone look up a hinge; any other, or a failed lookup, keeps flags 0.
  if (r->AttrFlag == 1 && (kind == 1 || kind == 3)) {
    const int32_t code = HingeCode();
    if (code >= 0) hinge = QbfHingeFlagsOf(code, kind == 3);
  }
  o.wopen.Bound.Hinge = uint16_t(hinge);
  // Refuses openings without width or reaching past the host's ends by more than 0.001. The
  // negated comparison also catches a NaN width, which a plain "less than" would let through.
  if (!(o.wopen.Bound.Front - o.wopen.Bound.Back > 1e-3f) || o.wopen.Bound.Back < hw.Back - 1e-3f ||
      o.wopen.Bound.Front > hw.Front + 1e-3f) {
    ++g_run.counts.refused;
    *result = -1;
    return;
  }
  // The sill is relative to the wall's base: base 300, sill 90 and height 120 give an opening from
  // 390 to 510.
  o.wopen.Bound.Base = std::fabs(sill) > 1e-6f ? hw.Base + sill : hw.Base;
  o.wopen.Bound.Hite = hw.Base + sill + height;
  o.wopen.Kind = int16_t(kind);
  // Falls back to the wall's full width when the record has fewer than four values, as the depth
  // is the fourth.
  o.wopen.Depth = r->Values2Count >= 4 ? Len(r->Values2[3]) : hw.Width;
  o.wopen.FloorOffset = 0;
  // A door turns the host's right-hinge bit against its own.
  if (kind == 3)
    host.wall.Bound.Hinge =
        uint16_t((host.wall.Bound.Hinge & ~kHingeRight) | ((o.wopen.Bound.Hinge & kHingeRight) ? 0 : kHingeRight));
  // DrawEnt gets 0 for the host before the part is added and 1 afterwards, on the failure path
  // too; a new exit in between must repeat the second call.
  DrawEnt(host, 0, 0);
  if (!WallPartAdd(o, host)) {
    ReportAddFailed();
    ++g_run.counts.refused;
    *result = -1;
    DrawEnt(host, 1, 0);
    return;
  }
  // host is a local copy from FindHost, so the turned hinge bit is written back here; the failure
  // path leaves without this step.
  EntUpdate(host);
  UndoNoteAdded(o);
  DrawEnt(host, 1, 0);
  ++g_run.counts.openings;
}

// The layer named by a layer number: found, else appended with the current
// layer's display settings; false at the layer limit or without storage.
bool NumberedLayer(int32_t number, TLglAddr& at) {
  std::string name = std::to_string(number);
  // Looking up first lets all lines and texts with the same number share one layer.
  if (LyrFind(ShortStr<16>(name), at)) return true;
  TLyrRec cur;
  if (!GetCurrentLyr(cur)) return false;
  TLyrRec l = cur;
  // Exactly 8 characters, because the name field is filled with an 8-byte copy below: number 12
  // becomes "12" and six blanks.
  name.resize(8, ' ');
  if (LyrAddNew(-1, l) != 0) return false;
  // The new record takes the current layer's display settings under its own name.
  const TLglAddr own = l.own, next = l.next, prev = l.prev;
  // The new layer's own address, chain links and entity and attribute lists are saved before the
  // copy. Without them it would point into the current layer's entities and break the layer chain.
  const TLglAddr fe = l.firstEnt, le = l.lastEnt, fa = l.firstAtr, la = l.lastAtr;
  l = cur;
  l.own = own, l.next = next, l.prev = prev;
  l.firstEnt = fe, l.lastEnt = le, l.firstAtr = fa, l.lastAtr = la;
  std::memcpy(l.name, name.data(), 8);
  if (!PutLyr(l)) return false;
  at = own;
  return true;
}

void QbfOn2DLine(const void* rec, int32_t* result) {
  const auto* r = static_cast<const TQbf2DLineRec*>(rec);
  TLglAddr layer;
  if (!NumberedLayer(r->LayerNo, layer)) {
    *result = 1;
    ++g_run.counts.refused;
    return;
  }
  TEntRec e;
  EntInit(e, VXEntLin);
  // The file's line is flat, so both ends take the current base elevation, which depends on the
  // floor and wall records read before it.
  e.lin.pt1 = {Len(r->StartPoint.x), Len(r->StartPoint.y), KernelGlobals ? KernelGlobals->CurBase : 0.0f};
  e.lin.pt2 = {Len(r->EndPoint.x), Len(r->EndPoint.y), e.lin.pt1.z};
  TLineAttr pen = Pen();
  // Colours outside 1 to 255 are ignored and the drawing's pen colour stays.
  if (r->LineValue4 >= 1 && r->LineValue4 <= 255) pen.color = int16_t(r->LineValue4);
  *result = 0;
  // A failed add still answers 0 to the reader; AddEnt has already reported and counted it.
  if (!AddEnt(e, pen, layer)) return;
  DrawEnt(e, 1, 0);
  ++g_run.counts.lines;
}

void QbfOn2DText(const void* rec, int32_t* result) {
  const auto* r = static_cast<const TQbf2DTextRec*>(rec);
  TLglAddr layer;
  if (!NumberedLayer(r->LayerNo, layer)) {
    *result = 1;
    ++g_run.counts.refused;
    return;
  }
  TEntRec e;
  EntInit(e, VXEntTxt);
  e.text.start = {Len(r->Point1.x), Len(r->Point1.y), 0};
  StrFromView(e.text.txt, 255, OemText(r->Text));
  // The text takes its height range from the current elevations; its start point stays at z 0.
  e.text.base = KernelGlobals ? KernelGlobals->CurBase : 0;
  e.text.hite = KernelGlobals ? KernelGlobals->CurHite : 0;
  EntTextApplyStyle(e, 0);
  TLineAttr pen = Pen();
  if (Dwg()) pen.width = Dwg()->pen.width;
  pen.attr = 8;
  *result = 0;
  if (!AddEnt(e, pen, layer)) return;
  DrawEnt(e, 1, 0);
  ++g_run.counts.texts;
}

// The start points of the edges of the surface (ofOpening 0) or opening (1) fetched last.
std::vector<TVec3> EdgePoints(int32_t floorNo, int32_t groupNo, int32_t count, int32_t ofOpening) {
  std::vector<TVec3> pts;
  for (int32_t i = 1; i <= count; ++i) {
    TQbfRoofEdgeRec e{};
    // Edges are numbered from 1. The first one that cannot be fetched ends the list, so the result
    // can be shorter than count and callers must check its size.
    if (!g_run.dll->getEdge(floorNo, groupNo, i, &e, ofOpening)) break;
    pts.push_back(Pt(e.StartPoint));
  }
  return pts;
}

// A closed polyline of polyline kind 2 through the points, not yet stored.
void SlabPolyline(TEntRec& pl, float base, float top) {
  EntInit(pl, VXEntPln);
  // PolyvertAdd links vertices through these fields, so they must be nil before the first one.
  SetNil(pl.pln.firstVert), SetNil(pl.pln.lastVert), SetNil(pl.pln.firstHole), SetNil(pl.pln.lastHole);
  pl.pln.pclos = 1;
  pl.pln.Typ = 2;
  pl.pln.base = base;
  pl.pln.hite = top;
}

// Works on the first and last links inside pl, so the caller stores the entity afterwards:
// FlatSlab with AddEnt for the outline, PlinePut for a hole.
bool AddVertices(TEntRec& pl, const std::vector<TVec3>& pts) {
  for (const TVec3& p : pts) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = p;
    if (!PolyvertAdd(v, pl.pln.firstVert, pl.pln.lastVert)) return false;
  }
  return true;
}

void FlatSlab(const TQbfRoofRec& roof, const TQbfRoofSurfaceRec& s) {
  const int32_t fl = roof.Head.FloorNo, gr = roof.Head.GroupNo;
  FloorContext(fl, gr);
  // FloorContext has to run first, since the group layer is chosen within the zone it makes
  // current.
  Str255 flo;
  ZoneGroupFLO(flo);
  ZoneLyrSetCurrent(flo);
  // The outline must be read before any getOpening call, because the reader serves edges of what
  // was fetched last.
  const std::vector<TVec3> pts = EdgePoints(fl, gr, s.EdgeCount, 0);
  if (pts.size() < 3) {
    ++g_run.counts.refused;
    return;
  }
  // The first point sets the elevation of the whole slab: z 300 and height 20 give 300 to 320.
  const float base = pts[0].z;
  TEntRec pl;
  SlabPolyline(pl, base, base + Len(s.Height));
  if (!AddVertices(pl, pts) || !AddEnt(pl, Pen())) return;
  MarkCurrentLayer("");
  for (int32_t i = 1; i <= s.OpeningCount; ++i) {
    TQbfRoofOpeningRec o{};
    // An opening that cannot be fetched or has under three points is skipped; the slab itself
    // stays.
    if (!g_run.dll->getOpening(fl, gr, i, &o)) continue;
    const std::vector<TVec3> hp = EdgePoints(fl, gr, o.EdgeCount, 1);
    if (hp.size() < 3) continue;
    // The inner polyline is linked first, then given its vertices and stored.
    TEntRec hole;
    if (!PlineAddTo(pl, hole)) {
      ReportAddFailed();
      continue;
    }
    hole.pln.Typ = 2;
    hole.pln.base = hp[0].z;
    hole.pln.hite = hp[0].z + Len(o.Height);
    if (!AddVertices(hole, hp) || !PlinePut(hole)) ReportAddFailed();
  }
  DrawEnt(pl, 1, 0);
  ++g_run.counts.slabs;
}

void InclinedSlab(const TQbfRoofRec& roof, const TQbfRoofSurfaceRec& s) {
  const int32_t fl = roof.Head.FloorNo, gr = roof.Head.GroupNo;
  // The points go into the fixed array e.ply.poly, so the count is checked against its limit
  // before anything is fetched.
  if (s.EdgeCount < 3 || s.EdgeCount > kPolyMaxPoints) {
    ++g_run.counts.refused;
    return;
  }
  FloorContext(fl, gr);
  // Inclined roof surfaces go to the zone's roof-face group.
  ZoneLyrSetCurrent(ShortStr<4>("HRF"));
  const std::vector<TVec3> pts = EdgePoints(fl, gr, s.EdgeCount, 0);
  // Every edge must have arrived, whereas FlatSlab makes do with any three or more.
  if (int(pts.size()) != s.EdgeCount) {
    ++g_run.counts.refused;
    return;
  }
  // Builds both the slab and the bodies of its openings, so a cutting body gets the same thickness
  // vector as its host.
  auto slabOf = [&](const std::vector<TVec3>& p, const TVec3& thick, TEntRec& e) {
    EntInit(e, VXEntSlb);
    e.ply.npnts = int16_t(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
      e.ply.poly[i] = p[i];
      e.ply.isln[i] = 1;
    }
    e.ply.thick = thick;
    e.ply.slab = 1;
    SetNil(e.ply.firstHole), SetNil(e.ply.lastHole);
  };
  const float t = Len(s.Height);
  TVec3 thick{0, 0, t};
  // With SurfaceReal 1.0 the thickness goes straight up; otherwise it follows the plane's normal.
  // Thickness 20 with normal (0, 0.6, 0.8) gives (0, 12, 16).
  if (s.SurfaceReal != 1.0) {
    TVec3 n;
    PolygonNormal(pts.data(), int(pts.size()), n);
    thick = {n.x * t, n.y * t, n.z * t};
  }
  TEntRec host;
  slabOf(pts, thick, host);
  if (!AddEnt(host, Pen())) return;
  MarkCurrentLayer("");
  for (int32_t i = 1; i <= s.OpeningCount; ++i) {
    TQbfRoofOpeningRec o{};
    if (!g_run.dll->getOpening(fl, gr, i, &o)) continue;
    if (o.EdgeCount < 3 || o.EdgeCount > kPolyMaxPoints) continue;
    const std::vector<TVec3> hp = EdgePoints(fl, gr, o.EdgeCount, 1);
    if (int(hp.size()) != o.EdgeCount) continue;
    TEntRec cand;
    slabOf(hp, thick, cand);
    // The opening is stored as a slab of its own before the hook gets it; with no hook set it
    // remains in the drawing uncut.
    if (!AddEnt(cand, Pen())) continue;
    int16_t count = 0;
    if (g_holeCut) g_holeCut(host, cand, count);
  }
  DrawEnt(host, 1, 0);
  ++g_run.counts.slabs;
}

void QbfOnRoof(const void* rec, int32_t* result) {
  const auto* r = static_cast<const TQbfRoofRec*>(rec);
  *result = 0;
  for (int32_t i = 1; i <= r->SurfaceCount; ++i) {
    TQbfRoofSurfaceRec s{};
    // Fetching the surface also selects whose edges EdgePoints reads, so each one is finished
    // before the next is fetched.
    if (!g_run.dll->getSurface(r->Head.FloorNo, r->Head.GroupNo, i, &s)) continue;
    // Kinds 1 and 4 become flat polylines, kind 2 an inclined slab; other kinds are passed over
    // without being counted.
    if (s.SurfaceKind == 1 || s.SurfaceKind == 4) FlatSlab(*r, s);
    else if (s.SurfaceKind == 2) InclinedSlab(*r, s);
  }
}

// A column: a closed polyline of kind 3 on the floor's "CON" layer.
struct TColumnVertex {
  TVec3 p;
  // Applies to the side from this vertex to the next; 0 is straight and 1 a half circle.
  float bulge = 0;
};
// Takes the outline in drawing units at its plan position, unrotated, and turns it by angle
// (radians) about the column's base point.
void AddColumn(const TQbfColumnHead& c, const std::vector<TColumnVertex>& verts, float angle) {
  FloorContext(c.Head.FloorNo, c.Head.GroupNo);
  const float base = KernelGlobals ? KernelGlobals->CurBase : 0;
  TEntRec pl;
  EntInit(pl, VXEntPln);
  SetNil(pl.pln.firstVert), SetNil(pl.pln.lastVert), SetNil(pl.pln.firstHole), SetNil(pl.pln.lastHole);
  pl.pln.pclos = 1;
  pl.pln.Typ = 3;
  pl.pln.base = base;
  // The column stands on the current base and takes only its height from the file: base 300 with
  // points at z 0 and 250 gives 300 to 550.
  pl.pln.hite = base + Len(c.TopPoint.z - c.BasePoint.z);
  const TVec3 centre = Pt(c.BasePoint);
  const float ca = std::cos(angle), sa = std::sin(angle);
  for (const TColumnVertex& cv : verts) {
    TPolyvertRec v;
    PolyvertInit(v);
    const float dx = cv.p.x - centre.x, dy = cv.p.y - centre.y;
    // Plain rotation about the centre: with centre (10, 0) and a quarter turn, vertex (12, 0)
    // moves to (10, 2).
    v.point = {centre.x + dx * ca - dy * sa, centre.y + dx * sa + dy * ca, base};
    if (cv.bulge != 0) {
      v.kind = kVertArc;
      v.bulge = cv.bulge;
    }
    // Leaving here means the polyline itself is never stored.
    if (!PolyvertAdd(v, pl.pln.firstVert, pl.pln.lastVert)) {
      ReportAddFailed();
      ++g_run.counts.refused;
      return;
    }
  }
  if (!AddEnt(pl, Pen())) return;
  DrawEnt(pl, 1, 0);
  ++g_run.counts.columns;
}

void QbfOnColumnSquare(const void* rec, int32_t* result) {
  const auto* r = static_cast<const TQbfColumnSquareRec*>(rec);
  const TVec3 c = Pt(r->Col.BasePoint);
  // The file gives full side lengths: 40 by 30 puts the corners 20 and 15 from the centre.
  const float hx = Len(r->ColumnReal2) / 2, hy = Len(r->ColumnReal3) / 2;
  AddColumn(r->Col, {{{c.x - hx, c.y - hy, 0}}, {{c.x + hx, c.y - hy, 0}}, {{c.x + hx, c.y + hy, 0}},
                     {{c.x - hx, c.y + hy, 0}}},
            Ang(r->ColumnReal1));
  *result = 0;
}

void QbfOnColumnCircle(const void* rec, int32_t* result) {
  const auto* r = static_cast<const TQbfColumnCircleRec*>(rec);
  const TVec3 c = Pt(r->Col.BasePoint);
  const float rad = Len(r->Radius);
  // Two opposite points joined by two half circles, each with bulge 1, form the full circle.
  AddColumn(r->Col, {{{c.x - rad, c.y, 0}, 1.0f}, {{c.x + rad, c.y, 0}, 1.0f}}, Ang(r->ColumnReal1));
  *result = 0;
}

void QbfOnColumnArc(const void* rec, int32_t* result) {
  const auto* r = static_cast<const TQbfColumnArcRec*>(rec);
  const TVec3 c = Pt(r->Col.BasePoint);
  const float r1 = Len(r->ColumnReal1), r2 = Len(r->ColumnReal2);
  const float a1 = Ang(r->ColumnReal4), a2 = Ang(r->ColumnReal3);  // start and end of the first arc
  TVec3 p1, n1, p2, n2;
  float b1 = 0, b2 = 0;
  ArcToBulge(c, r1, a1, a2, true, p1, n1, b1);
  ArcToBulge(c, r2, a2, a1, false, p2, n2, b2);
  // Out along the first arc, straight across to the second radius, back along the other arc, and
  // the closing side is straight again. The angle is 0 because the arc angles already hold the
  // position.
  AddColumn(r->Col, {{p1, b1}, {n1, 0}, {p2, b2}, {n2, 0}}, 0);
  *result = 0;
}

void QbfOnColumnPolygon(const void* rec, int32_t* result) {
  const auto* r = static_cast<const TQbfColumnPolygonRec*>(rec);
  *result = 0;
  // CoordCount counts single numbers, so it is limited to the array and halved to points; 9 values
  // give 4 points and the odd one is dropped.
  const int n = std::clamp(r->CoordCount, 0, kQbfMaxValues) / 2;
  if (n < 2) {
    ++g_run.counts.refused;
    return;
  }
  std::vector<TColumnVertex> v;
  for (int i = 0; i < n; ++i) v.push_back({{Len(r->Coords[2 * i]), Len(r->Coords[2 * i + 1]), 0}});
  AddColumn(r->Col, v, Ang(r->ColumnReal1));
}

// Takes the import's marker 6611 off the walls of the marked layers.
void CleanUpMarkedLayers() {
  TPageFile* file = Dwg() ? Dwg()->file : nullptr;
  if (!file) return;
  TLyrRec l;
  TLglAddr at = ScanFirstLayer(file);
  // The step limit ends the walk even if the layer chain runs in a circle. l.next comes from the
  // record read in the loop condition, so skipped layers still advance.
  for (int g = 0; !IsNil(at) && g < 100000 && ScanReadLayer(file, at, l); ++g, at = l.next) {
    unsigned char text[82];
    if (!LyrGetTextAtr(at, kMsgQbfFilledLayer, text, 80)) continue;
    TEntRec e;
    for (const TLglAddr& a : LayerWalls(file, at))
      if (EntGet(e, a)) EntDeleteAtrByMsg(e, kMsgQbfWallId);
  }
}

}  // namespace

std::string QbfZoneName(int32_t first, int32_t second) {
  std::string s = MsgText(kMsgQbfZoneTemplate);
  // The digits go to positions 0 to 3, so a shorter template is padded before they are written.
  if (s.size() < 4) s.resize(4, ' ');
  auto put = [&](int32_t n, size_t at) {
    // One digit fills only the second place and keeps the template's first; 0, negatives and
    // numbers above 99 change nothing. First 3 and second 12 put '3' at index 1 and "12" at 2 and
    // 3.
    if (n >= 1 && n <= 9) s[at + 1] = char('0' + n);
    else if (n >= 10 && n <= 99) s[at] = char('0' + n / 10), s[at + 1] = char('0' + n % 10);
  };
  put(first, 0);
  put(second, 2);
  return s.substr(0, 8);
}

// Never returns 0, which Len relies on as it divides by the result; an unknown unit leaves lengths
// unchanged.
double QbfLengthFactor(int32_t unit) {
  switch (unit) {
    case 1: return 0.79375;
    case 2: return 0.079375;
    case 3: return 0.00079375;
    case 4: return 0.03125;
    default: return 1.0;
  }
}

// Unit 1 is degrees and unit 2 gons, so 90 and 100 both give a quarter turn; anything else is
// taken as radians already.
double QbfAngleRadians(double a, int32_t unit) {
  if (unit == 1) return a / 360.0 * 2 * std::numbers::pi;
  if (unit == 2) return a / 400.0 * 2 * std::numbers::pi;
  return a;
}

int QbfOpeningKindOf(int32_t code) {
  // Kind 3 is handled as a door by QbfOnElement; 0 makes it refuse the element.
  switch (code) {
    case 100: return 3;
    case 200: case 250: case 400: case 450: return 1;
    case 500: return 4;
    default: return 0;
  }
}

int QbfHingeFlagsOf(int32_t code, bool door) {
  // For the same code the door and window flags differ just in the lowest bit: code 1 gives 2 for
  // a door and 3 for a window.
  static const int kDoor[4] = {0, 2, 3, 1}, kWindow[4] = {1, 3, 2, 0};
  if (code < 0 || code > 3) return 0;
  return door ? kDoor[code] : kWindow[code];
}

const TQbfImportCounts& QbfLastImportCounts() { return g_last; }

bool QbfImport(PCStr fileName, int cap, bool join) {
  TQbfDll dll;
  // On this exit g_last still holds the counts of the previous import.
  if (!dll.LoadDll() || !dll.Complete()) {
    InfoMsg(kMsgQbfNoReader);
    return false;
  }
  g_run = TImportRun{};
  g_run.dll = &dll;
  const TQbfRecordCallback callbacks[kQbfCbCount] = {
      QbfOnHeader, QbfOnProject,      QbfOnFloor,        QbfOnWall,      QbfOnElement,      QbfOn2DLine,
      QbfOn2DText, QbfOnRoof,         QbfOnColumnSquare, QbfOnColumnCircle, QbfOnColumnArc, QbfOnColumnPolygon};
  // The position in the table is the record index given to the library, so the order of the
  // entries must not change.
  for (int32_t i = 0; i < kQbfCbCount; ++i) dll.setCallBack(i, callbacks[i]);
  // The name is a platform text; the library opens the file-system path.
  TQbfStr255 name{};
  const std::string native = plat::NativePath(std::string(StrView(fileName).substr(0, size_t(std::clamp(cap, 0, 255)))));
  // Cut again after the path conversion, which can lengthen the name, because the length has to
  // fit the single byte name[0].
  const std::string_view f = std::string_view(native).substr(0, 255);
  name[0] = uint8_t(f.size());
  std::memcpy(name + 1, f.data(), f.size());
  bool opened = dll.open(name, 255) == 1;
  if (opened) {
    // The record callbacks run during this call, so g_run and their registration must be ready
    // before it.
    const bool whole = dll.read() == 1;
    if (!whole && dll.errorMessage) {
      // The reader stopped on a damaged file: what it delivered stays, and
      // the user is told where it stopped.
      char text[256] = {};
      dll.errorMessage(text, sizeof text);
      ShowInfoText(ShortStr<255>(plat::Utf8ToOem(text)));
    }
    dll.close();
  }
  // The counts are saved first; the reset then also drops the pointer to the local dll before it
  // goes out of scope.
  g_last = g_run.counts;
  g_run = TImportRun{};
  // Joining waits until all walls and openings are in. This and the two steps below also run when
  // the file could not be opened.
  if (join) WallJoinMarkedLayers(kMsgQbfFilledLayer, kMsgQbfWallThickCode);
  CleanUpMarkedLayers();
  // FloorContext hid the other zones while records came in; this shows the filled layers together.
  LyrShowMarked(kMsgQbfFilledLayer);
  // True means the file was opened, even if reading stopped early.
  return opened;
}

void SetQbfHoleCut(TQbfHoleCut cut) { g_holeCut = cut; }
