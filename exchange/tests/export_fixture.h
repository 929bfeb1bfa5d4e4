/*
 * Lets a test build entities straight into a scratch drawing and, after StartRecording, see what
 * the export hands to the writer. The recording table's functions append to the single log behind
 * WriterLog, which the test compares once the export has run. The entity builders store a record
 * and return the caller's copy of it; the hatch and attribute helpers then extend that copy, so
 * the entity has to be built first. Log, layer list and writer table are process-wide: SetUp
 * clears the log, TearDown frees the list and drops the table.
 */
#pragma once
// Shared set-up of the export tests: an open scratch drawing with the
// program's message file, the kernel's expansion routines and commands, a
// writer table that records every call (or the real writer library), and
// builders of the drawing's entities.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "shell/dbstubs.h"
#include "shell/kernelwire.h"
#include "shell/libbindings.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "exchange/bindings/dxfoutdll.h"
#include "exchange/dxfexport.h"
#include "exchange/exportsettings.h"
#include "exchange/progress.h"
#include "exchange/exportrec.h"
#include "kernel/database/attributes.h"
#include "kernel/database/defstore.h"
#include "kernel/database/hatchattr.h"
#include "kernel/database/symbols.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/waco.h"
#include "commands/exchange/exportcmds.h"

// ---- A writer that records -----------------------------------------------------------------

struct TWriterLog {
  std::vector<TExportEntityRecord> records;  // type-specific lists are not kept
  std::vector<std::string> calls;            // "block W1", "end", "style 1", "save name" ...
  std::vector<TExportDimStyle> styles;
  std::vector<TExportLineType> lineTypes;
  std::vector<TExportMoveVec> moves;
  // Stays 0 until CreateNewFile is called, so 0 after a run means that the export never got as far
  // as opening a file.
  int16_t version = 0;
  // This and the next field are switches, not counts: a nonzero value refuses each such call until
  // the test clears it. The call is logged before it is refused, so a refused style or block still
  // appears in calls.
  int32_t refuseStyle = 0;   // AddVoxtDimStyle answers -1
  int32_t refuseBlock = 0;   // CreateNewBlock answers -1
  std::vector<int> lwVertexCounts;  // vertices of each light polyline
  std::vector<int> splinePoints;    // points of each spline
  std::vector<std::vector<TVec3>> splineLists;

  // Records of a type, in order.
  std::vector<TExportEntityRecord> Of(int16_t type) const {
    std::vector<TExportEntityRecord> out;
    for (const auto& r : records)
      if (r.type == type) out.push_back(r);
    return out;
  }
  std::vector<int16_t> Types() const {
    std::vector<int16_t> t;
    for (const auto& r : records) t.push_back(r.type);
    return t;
  }
};
inline TWriterLog& WriterLog() {
  // A function-local static, because the table's entries are plain function pointers: their
  // lambdas can capture nothing and have to reach the log through a global function.
  static TWriterLog log;
  return log;
}

inline const DwgDxfWEntries& RecordingWriter() {
  static DwgDxfWEntries t = [] {
    // The braces zero the whole table first, so an entry that is not assigned below is null rather
    // than indeterminate.
    DwgDxfWEntries w{};
    w.InitAcad = [](const uint8_t*, char*) -> int32_t { return 0; };
    w.CreateNewFile = [](int16_t v, char*) -> int32_t {
      WriterLog().version = v;
      return 0;
    };
    w.AddVoxtHeader = [](TExportHeader, char*) { WriterLog().calls.push_back("header"); };
    w.AddVoxtLayers = [](const TExportLayerEntry*, uint8_t dims, char*) {
      WriterLog().calls.push_back(std::string("layers ") + (dims ? "dims" : "none"));
    };
    w.UpdateLayers = [](const TExportLayerEntry*) { WriterLog().calls.push_back("update"); };
    w.AddVoxtEntity = [](const TExportEntityRecord* r) {
      TWriterLog& log = WriterLog();
      // This copy is shallow: list pointers inside u still lead to the caller's nodes, which the
      // log does not own. Vertices and spline points are therefore walked here, during the call,
      // and not later from records.
      log.records.push_back(*r);
      if (r->type == DXFW_LWPOLYLINE) {
        int n = 0;
        for (auto* v = r->u.lwpolyline.vertices; v; v = v->next) ++n;
        // One number per light polyline, not per record: entry k belongs to element k of
        // Of(DXFW_LWPOLYLINE). splineLists pairs with the spline records in the same way.
        log.lwVertexCounts.push_back(n);
      }
      if (r->type == DXFW_SPLINE) {
        std::vector<TVec3> pts;
        for (auto* p = r->u.spline.points; p; p = p->next) pts.push_back({p->x, p->y, p->z});
        log.splineLists.push_back(pts);
      }
      log.calls.push_back("entity " + std::to_string(r->type));
    };
    w.SettoModelSpace = [] { WriterLog().calls.push_back("model"); };
    w.AddVoxtDimStyle = [](TExportDimStyle s, int16_t n, char* err) -> int32_t {
      WriterLog().styles.push_back(s);
      WriterLog().calls.push_back("style " + std::to_string(n));
      if (WriterLog().refuseStyle) {
        std::memset(err, 'x', 255);  // no terminator: the binding must seal it
        return -1;
      }
      return 0;
    };
    w.AddComplexLinetype = [](TExportLineType lt) { WriterLog().lineTypes.push_back(lt); };
    w.AddLinetype = [](const uint8_t*, const uint8_t*) {};
    w.AddStyleFont = [](const uint8_t*, const uint8_t*) {};
    w.SaveFile = [](const uint8_t* name, int16_t, char*) -> int32_t {
      // The name arrives with its length in byte 0 and its text from byte 1, so the bytes 5,
      // "a.dxf" are logged as "save a.dxf". No terminator is relied on.
      WriterLog().calls.push_back("save " + std::string(reinterpret_cast<const char*>(name + 1), name[0]));
      return 0;
    };
    w.CloseAll = [](char*) { WriterLog().calls.push_back("close"); };
    w.CreateNewBlock = [](const char* name) -> int32_t {
      WriterLog().calls.push_back(std::string("block ") + name);
      return WriterLog().refuseBlock ? -1 : 0;
    };
    w.EndBlock = [] { WriterLog().calls.push_back("end"); };
    w.SetKoordExact = [](int16_t) {};
    w.SetGradExact = [](int16_t) {};
    w.SetMoveVec = [](TExportMoveVec v) { WriterLog().moves.push_back(v); };
    return w;
  }();
  return t;
}

// ---- The fixture --------------------------------------------------------------------------

class ExportFixture : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    // Scratch files of the run (face lists) stay in the test's folder.
    std::filesystem::create_directories(dir_ / "tmp");
    // The last argument 1 replaces a value inherited from the shell. Both variables are set before
    // the kernel services are installed, so whatever reads them from there on finds the test's own
    // folders.
    setenv("TMPDIR", (dir_ / "tmp").string().c_str(), 1);
    // The registry values of the run, in the test's own store.
    setenv("XDG_CONFIG_HOME", (dir_ / "config").string().c_str(), 1);
    KernelServicesInstall();
    RegisterExportCommands();
    CKernDllStart();
    // The log and the counters outlive a test that runs in the same process; assigning fresh
    // objects keeps an earlier test's calls and counts out of this one's expectations.
    WriterLog() = TWriterLog{};
    BuildingBlockCounters() = TBuildingBlockCounters{};
    ColourTableReset();
    DxfOutVersionCode = 14;
    DxfOutAllLayers = 1;
    KernelGlobals->UnitFormat = 7;  // millimetres: the scale is 1 / 0.79375
  }
  void TearDown() override {
    FreeExportLayerList(ExportLayerList());
    // Drops the recording table, so that a following test is not still served by the recorder.
    DxfOutSetEntries(nullptr);
    unsetenv("TMPDIR");
    DefStoreClose();  // opened by the font store when texts were expanded
    CKernDllStop();
    SessionFixture::TearDown();
  }

  // The export scale of millimetres, and a drawing length of l millimetres.
  static float Mm(float l) { return l / 0.79375f; }

  // Prepares a run through the recording writer and builds the index of
  // the layer list, as the run does before the walk.
  void StartRecording(int16_t version) {
    DxfOutSetEntries(&RecordingWriter());
    TExportRun& run = ExportRun();
    run.version = version;
    // The same factor as in Mm: Mm(1000) is about 1259.84 drawing units, and dividing that by this
    // scale of about 1.2598 gives 1000 again.
    run.scale = 1.0f / 0.79375f;
    run.outputName = (dir_ / "out.dxf").string();
    // A test may start recording more than once, so the previous list is freed before its pointer
    // is overwritten. The index is made only after the new list is in place, since it describes
    // that list.
    FreeExportLayerList(ExportLayerList());
    ExportLayerList() = BuildExportLayerList(2);
    ExportLayerListIndex();
    ExportRunReset();
    PrepareExport(false);  // the run's line type and font assignments
  }

  // A recording run of the version over every entity of the current layer.
  void ExportCurrentLayer(int16_t version) {
    StartRecording(version);
    // Only the layer that is current now is walked; entities built on another layer do not reach
    // the log.
    for (TEntRec e : Entities(CurLayer())) ExportEntity(e);
  }

  TLineAttr Pen(int16_t colour = 3) { return TLineAttr{colour, 1, 1, 0, 1, 0}; }

  TEntRec Line(const TLglAddr& layer, TVec3 a, TVec3 b, int16_t colour = 3) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = a;
    e.lin.pt2 = b;
    // EXPECT and not ASSERT, here and in the other builders that return a record: a fatal
    // assertion expands to a plain return, which compiles only in a void function. A failed add is
    // reported and the test carries on.
    EXPECT_TRUE(EntAdd(e, Pen(colour), layer));
    return e;
  }
  TEntRec Circle(const TLglAddr& layer, TVec3 c, float r, int16_t kind = VXEntCrc, float a0 = 0,
                 float a1 = float(2 * M_PI)) {
    TEntRec e;
    // One builder serves circles and arcs: the default angles 0 to 2π make the full circle, while
    // an arc passes VXEntArc with its own angles in radians.
    EntInit(e, kind);
    e.arc.Center = c;
    e.arc.Radius = r;
    e.arc.Startang = a0;
    e.arc.Endang = a1;
    e.arc.CCW = 1;
    EXPECT_TRUE(EntAdd(e, Pen(), layer));
    return e;
  }
  TEntRec Text(const TLglAddr& layer, TVec3 at, const char* text, float size = 100) {
    TEntRec e;
    EntInit(e, VXEntTxt);
    e.text.start = at;
    e.text.txtsiz = size;
    e.text.aspect = 1;
    StrFromView(e.text.txt, 255, text);
    StrFromView(e.text.font, 8, "ROMAN");
    e.text.WinFontNum = 0;
    EXPECT_TRUE(EntAdd(e, Pen(), layer));
    return e;
  }
  TEntRec Polyline(const TLglAddr& layer, const std::vector<TVec3>& pts, bool closed, float bulge = 0) {
    TEntRec e;
    EntInit(e, VXEntPln);
    // The chain starts out nil and PolyvertAdd updates both ends as it grows. The vertices go in
    // before EntAdd, so the entity is stored with the final ends of its chain.
    SetNil(e.pln.firstVert);
    SetNil(e.pln.lastVert);
    for (size_t i = 0; i < pts.size(); ++i) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = pts[i];
      // The bulge applies to the first vertex alone: three points with bulge 0.5 give kinds 1, 0,
      // 0 and bulges 0.5, 0, 0. With bulge 0 every vertex has kind 0.
      v.kind = (i == 0 && bulge != 0) ? 1 : 0;
      v.bulge = (i == 0) ? bulge : 0;
      EXPECT_TRUE(PolyvertAdd(v, e.pln.firstVert, e.pln.lastVert));
    }
    e.pln.pclos = closed ? 1 : 0;
    EXPECT_TRUE(EntAdd(e, Pen(), layer));
    return e;
  }
  TEntRec Polygon(const TLglAddr& layer, const std::vector<TVec3>& pts, int16_t kind = VXEntPly) {
    TEntRec e;
    EntInit(e, kind);
    e.ply.npnts = int16_t(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      // The points are written directly into the record's own array, so a caller must pass no more
      // of them than it holds.
      e.ply.poly[i] = pts[i];
      e.ply.isln[i] = 1;
    }
    SetNil(e.ply.firstHole);
    SetNil(e.ply.lastHole);
    EXPECT_TRUE(EntAdd(e, Pen(), layer));
    return e;
  }
  // A hatch with one family of lines at the angle (degrees), dashes 1 and 0.
  void Hatch(TEntRec& e, const char* pattern, float scale, int families = 1) {
    THatch h;
    HatchInit(h);
    h.Pattern[0] = uint8_t(std::strlen(pattern));
    std::memcpy(h.Pattern + 1, pattern, h.Pattern[0]);
    h.Scale.set(scale);
    h.Rotation.set(0);
    // The hatch is attached before its line families are added to it. ASSERT leaves only this
    // helper on failure; the calling test goes on.
    ASSERT_TRUE(EntPutHatch(e, h));
    for (int i = 0; i < families; ++i) {
      THatchLine l{};
      // Families differ only in angle: three of them get 0, 0.5 and 1.0. Each has two dashes, 20
      // with the pen down and 10 with it up.
      l.LineAngle.set(float(i) * 0.5f);
      l.LineOffset.y.set(50);
      l.DashCount.set(2);
      l.Dashes[0].set(20);
      l.Dashes[1].set(10);
      l.PenDown[0] = 1;
      l.PenDown[1] = 0;
      ASSERT_TRUE(EntAddHatchLine(e, l));
    }
  }
  // An attribute of a kind on an entity, its value set by `fill` (written back).
  template <class F>
  void AddAtr(TEntRec& e, int16_t kind, const char* name, F fill) {
    TAtrRec a;
    AtrInit(a, kind);
    AtrSetName(a, name, int(std::strlen(name)));
    // The value has to be filled in before AtrAdd stores the attribute; a later change to a would
    // stay in this local record.
    fill(a);
    ASSERT_TRUE(AtrAdd(a, e.firstAtr, e.lastAtr));
    // AtrAdd moves the chain ends in the caller's copy only, so the entity is written back;
    // otherwise the stored record would not lead to the new attribute.
    ASSERT_TRUE(EntUpdate(e));
  }
  void IntAtr(TEntRec& e, const char* name, int16_t value) {
    AddAtr(e, kAtrInt, name, [&](TAtrRec& a) { a.ival = value; });
  }
  void PointAtr(TEntRec& e, const char* name, TVec3 p) {
    AddAtr(e, kAtrPoint, name, [&](TAtrRec& a) { a.Pnt = p; });
  }
  void StrAtr(TEntRec& e, const char* name, const char* value, int16_t kind = kAtrString, TVec3 at = {}) {
    AddAtr(e, kind, name, [&](TAtrRec& a) {
      StrFromView(a.s.str, 80, value);
      if (kind == kAtrDynString) {
        StrFromView(a.s.font, 8, "ROMAN");
        a.visible = 1;
        a.positn = at;
        a.txtsize = 100;
        a.txtaspect = 1;
      }
    });
  }
  // A symbol definition holding one line from (0, 0) to (size, size).
  TSymRec Symbol(const char* name, float size = 100) {
    TSymRec s;
    EXPECT_TRUE(SymAppend(Str255(name), s));
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {0, 0, 0};
    e.lin.pt2 = {size, size, 0};
    // The line goes into the definition and not onto a layer, so EntAdd, which takes the pen as an
    // argument, is not used and the pen is set separately.
    EntSetProps(e, Pen());
    EXPECT_TRUE(SymAddEnt(s, e, TVec3{0, 0, 0}, TVec3{size, size, 0}));
    // Reads the definition back after the entity was added, so the caller gets the record as
    // stored and not the one from before.
    EXPECT_TRUE(SymGet(s, s.own));
    return s;
  }
  // A symbol definition holding one instance of another at a point.
  TSymRec SymbolHolding(const char* name, const TSymRec& inner, TVec3 at) {
    TSymRec outer;
    EXPECT_TRUE(SymAppend(Str255(name), outer));
    TEntRec i;
    EntInit(i, VXEntSym);
    // The instance names its definition twice, by name and by address, so the inner symbol must
    // already exist.
    std::memcpy(i.sym.symname, inner.name, sizeof i.sym.symname);
    i.sym.symdef = inner.own;
    MatrixSetTrans(i.sym.modmat, at.x, at.y, at.z);
    EntSetProps(i, Pen());
    // The box passed is a fixed 1000 by 1000, whatever the inner symbol's size or the point at.
    EXPECT_TRUE(SymAddEnt(outer, i, TVec3{0, 0, 0}, TVec3{1000, 1000, 0}));
    EXPECT_TRUE(SymGet(outer, outer.own));
    return outer;
  }
  TEntRec Insert(const TLglAddr& layer, const TSymRec& s, TVec3 at, float angle = 0) {
    TEntRec e;
    EntInit(e, VXEntSym);
    std::memcpy(e.sym.symname, s.name, sizeof e.sym.symname);
    e.sym.symdef = s.own;
    // The rotation sets the matrix and the shift is then added to it, so this order matters. With
    // angle 0 only the shift to at remains.
    MatrixSetRotate(e.sym.modmat, 2, angle);
    MatrixCatTrans(e.sym.modmat, at.x, at.y, at.z);
    EXPECT_TRUE(EntAdd(e, Pen(), layer));
    return e;
  }
  TEntRec Dimension(const TLglAddr& layer, TVec3 a, TVec3 b, float lineY, int16_t type = 0) {
    TEntRec e;
    EntInit(e, VXEntDim);
    e.dim.dmpt1 = a;
    e.dim.dmpt2 = b;
    // The third point takes its x from a and its y from lineY: a at (0, 0, 0) with lineY -500
    // gives (0, -500, 0). The z of a is not carried over.
    e.dim.dmpt3 = TVec3{a.x, lineY, 0};
    e.dim.dmtype = type;
    e.dim.dmtxtsz = 100;
    e.dim.dmarrsz = 50;
    e.dim.dmaspt = 1;
    e.dim.dmexe = 20;
    e.dim.dmexo1 = 20;
    e.dim.dmtic = 1;
    StrFromView(e.dim.dmfont, 8, "ROMAN");
    EXPECT_TRUE(EntAdd(e, Pen(), layer));
    return e;
  }
  TEntRec Wall(const TLglAddr& layer, TVec3 a, TVec3 b, float width = 200) {
    TEntRec w;
    EntInit(w, VXEntWall);
    WaCoInit(w.wall.Bound);
    // The height travels in the end point's z: b at (4000, 3000, 0) becomes (4000, 3000, 2500),
    // and the z passed in b is ignored.
    WaCoSetLine(w.wall.Bound, a, TVec3{b.x, b.y, 2500});
    w.wall.Bound.Width = width;
    SetNil(w.wall.firstChild), SetNil(w.wall.lastChild);
    EXPECT_TRUE(EntAdd(w, Pen(), layer));
    return w;
  }
};
