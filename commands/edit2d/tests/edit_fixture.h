#pragma once
// Shared set-up of the editing commands' tests: an open temporary drawing
// without grid snap, the program's own message file, the kernel's, the
// input and the editing commands in the dispatcher, and helpers that add
// entities and take a byte image of the drawing's content.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "shell/kernelcmds.h"
#include "shell/kernelwire.h"
#include "commands/draw2d/input/inputcmds.h"
#include "commands/draw2d/tests/curve_ents.h"
#include "commands/edit2d/editcmds.h"
#include "shell/panelport.h"
#include "commands/edit2d/editkit.h"
#include "kernel/database/attributes.h"
#include "kernel/database/defstore.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/curves.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"
#include "kernel/geometry/tests/wall_support.h"
#include "kernel/geometry/wallparts.h"
#include "commands/edit2d/tests/menukeys.h"
#include "testing/packed.h"
#include "commands/edit2d/tests/session_drawing.h"
#include "testing/scripted.h"

class EditFixture : public DrawingDbTest {
 protected:
  void TearDown() override {
    UndoJournalsClose();
    if (KernelGlobals && KernelGlobals->DefStore) DefStoreClose();  // opened by the font store when texts draw
    DrawingDbTest::TearDown();
  }
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_TRUE(MsgFileLoad(Str255(kMsgFileName)));
    // The working view is the process's (the program sets it from each
    // drawing it loads): each test starts from the fresh one.
    WorkingViewReset();
    ASSERT_EQ(Open("Edit"), kDwgOk);
    KernelServicesInstall();
    ExpandInstallCurveRoutines();  // the screen set-up installs them in the program
    RegisterInputCommands();
    RegisterEditCommands();
    PrepareSessionDrawing(dir_);
    if (HasFatalFailure()) return;
  }

  TEntRec Line(float x1, float y1, float x2, float y2, TLglAddr layer = {}) {
    return AddLineEnt(x1, y1, x2, y2, VXEntLin, layer);
  }
  TEntRec Circle(float x, float y, float r) { return AddCircleEnt(x, y, r); }
  TEntRec Arc(float x, float y, float r, float a0, float a1) { return AddArcEnt(x, y, r, a0, a1); }
  TEntRec Text(float x, float y, const char* text, float angle = 0) {
    TEntRec e;
    EntInit(e, VXEntTxt);
    e.text.start = {x, y, 0};
    e.text.txtsiz = 10;
    e.text.aspect = 1;
    e.text.ang = angle;
    StrFromView(e.text.txt, 255, text);
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    return e;
  }
  // A straight wall of the width with one opening from back to front along it.
  TEntRec WallWithOpening(float x1, float y1, float x2, float y2, float width, float back, float front) {
    TEntRec w = AddWall(Dwg()->pen, x1, y1, x2, y2, width);
    TEntRec o;
    EntInit(o, VXEntWallOpen);
    o.wopen.Bound = w.wall.Bound;
    o.wopen.Bound.Back = back;
    o.wopen.Bound.Front = front;
    EXPECT_TRUE(WallPartAdd(o, w));
    EXPECT_TRUE(EntUpdate(w));
    return w;
  }
  // Runs a command at the bottom of a fresh stack with the script, then
  // leaves it with Shift+F10.
  void RunCommand(int16_t cmd, const std::function<void(ScriptedSession&)>& script) {
    ScriptedSession s;
    s.Start(cmd);
    script(s);
    s.Key(349).Key(349).Key(349);
    s.Run();
  }
  // Starts the root menu and presses its key of the trim menu.
  void OpenTrimMenuFromRoot(ScriptedSession& s) {
    s.Start(kCmdRoot);
    ASSERT_TRUE(s.Run());
    const int16_t key = KeyLabelled(s, 3639);
    ASSERT_NE(key, 0);
    s.Key(key).Run();
  }
  // Deletes every entity of the drawing.
  void ClearDrawing() {
    for (const TEntRec& e : AllEntities()) {
      TEntRec r = e;
      EntDelete(r);
    }
  }
  int CountKind(int16_t kind) {
    int n = 0;
    for (const TEntRec& e : AllEntities()) n += e.kind == kind;
    return n;
  }
  TEntRec Get(const TEntRec& e) {
    TEntRec r{};
    EXPECT_TRUE(EntGet(r, e.own));
    return r;
  }

  // Every entity with kind and geometry as the test expects it.
  struct Want {
    int16_t kind;
    float a, b, c, d, e = 0;  // line x1 y1 x2 y2; circle/arc cx cy r start end
  };
  void ExpectDrawing(const std::vector<Want>& want) {
    const std::vector<TEntRec> all = AllEntities();
    ASSERT_EQ(all.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      const TEntRec& e = all[i];
      const Want& w = want[i];
      ASSERT_EQ(e.kind, w.kind);
      if (e.kind == 1) {
        EXPECT_NEAR(Val(e.lin.pt1.x), w.a, 1e-3);
        EXPECT_NEAR(Val(e.lin.pt1.y), w.b, 1e-3);
        EXPECT_NEAR(Val(e.lin.pt2.x), w.c, 1e-3);
        EXPECT_NEAR(Val(e.lin.pt2.y), w.d, 1e-3);
      } else {
        EXPECT_NEAR(Val(e.arc.Center.x), w.a, 1e-3);
        EXPECT_NEAR(Val(e.arc.Center.y), w.b, 1e-3);
        EXPECT_NEAR(e.arc.Radius, w.c, 1e-3);
        if (e.kind == 4) {
          EXPECT_NEAR(std::remainder(e.arc.Startang - w.d, 2 * float(M_PI)), 0, 1e-3) << e.arc.Startang;
          EXPECT_NEAR(std::remainder(e.arc.Endang - w.e, 2 * float(M_PI)), 0, 1e-3) << e.arc.Endang;
        }
      }
    }
  }
  static TVec3 At(float cx, float cy, float r, float a) { return {cx + r * std::cos(a), cy + r * std::sin(a), 0}; }
  // Undoes every step taken since `steps` and expects the drawing `image`.
  void UndoBackTo(int steps, const std::string& image) {
    while (UndoStepCount() > steps) ASSERT_TRUE(UndoStepGlobal());
    EXPECT_EQ(Image(), image);
  }

  // Every entity of every layer, in list order (walls with their parts).
  std::vector<TEntRec> AllEntities() {
    std::vector<TEntRec> out;
    TEntScan scan;
    ScanInit(scan);
    ScanSetKind(scan, kScanAllLayers);
    TEntRec e{};
    for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
      if (!EntGet(e, a)) break;
      out.push_back(e);
    }
    return out;
  }

  // Undoes every step taken since `steps` and expects the entities of
  // `image` (layers made since stay: making a layer is no undo step).
  void UndoBackToEntities(int steps, const std::string& image) {
    while (UndoStepCount() > steps) ASSERT_TRUE(UndoStepGlobal());
    EXPECT_TRUE(EntityImage() == image) << "the entities differ from those expected";
  }
  // The entities of Image() alone, every layer's in list order, without the
  // mark where a layer's group of added entities ends (the adding of the
  // next entity sets it, and no undo takes it back).
  std::string EntityImage() {
    std::string img;
    for (TLglAddr la = Dwg()->firstLayer; !IsNil(la);) {
      TLyrRec l;
      if (!GetLyr(la, l)) break;
      TEntRec e{};
      for (TLglAddr a = l.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next) {
        TEntRec content = e;
        content.last = 0;
        PutEnt(img, content);
      }
      la = l.next;
    }
    return img;
  }

  // A byte image of what the drawing holds: the layers' names and on flags,
  // each entity's stored fields (kind, pen, geometry; not its storage links
  // or selection-set bits), its attributes, its vertices, its holes and its
  // wall parts, in list order. Two images are equal when the content is.
  std::string Image() {
    std::string img;
    auto put = [&](const void* p, size_t n) { img.append(static_cast<const char*>(p), n); };
    for (TLglAddr la = Dwg()->firstLayer; !IsNil(la);) {
      TLyrRec l;
      if (!GetLyr(la, l)) break;
      put(l.name, sizeof l.name);
      put(&l.Visible, sizeof l.Visible);
      TEntRec e{};
      for (TLglAddr a = l.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next) PutEnt(img, e);
      la = l.next;
    }
    return img;
  }

 protected:
  static void PutGeometry(std::string& img, TEntRec e) {
    // Storage links and set bits are where the record lives, not what it holds.
    SetNil(e.own);
    SetNil(e.next);
    SetNil(e.prev);
    SetNil(e.firstAtr);
    SetNil(e.lastAtr);
    e.ss = 0;
    e.file = nullptr;
    e.mark = 0;
    switch (e.kind) {
      case VXEntPln:
        SetNil(e.pln.firstVert), SetNil(e.pln.lastVert), SetNil(e.pln.firstHole), SetNil(e.pln.lastHole);
        break;
      case VXEntPly:
      case VXEntSlb:
      case VXEntVod: SetNil(e.ply.firstHole), SetNil(e.ply.lastHole); break;
      case VXEntWall: SetNil(e.wall.firstChild), SetNil(e.wall.lastChild); break;
      case VXEntWallOpen: SetNil(e.wopen.wall); break;
      case VXEntWallJunc: SetNil(e.junc.wall); break;
      default: break;
    }
    TChunk chunks[kEntMaxChunks];
    std::memset(chunks, 0, sizeof chunks);
    ASSERT_EQ(EntRecPack(e, chunks, kEntMaxChunks), kEntOk);
    img.append(reinterpret_cast<const char*>(chunks), size_t(EntBlockCount(e)) * sizeof(TChunk));
  }
  static void PutEnt(std::string& img, const TEntRec& e) {
    PutGeometry(img, e);
    TAtrRec a{};
    for (TLglAddr at = e.firstAtr; !IsNil(at) && AtrGetFrom(a, at, CurDwgFile()); at = a.next) {
      img.append(reinterpret_cast<const char*>(a.name), 13);
      img.append(reinterpret_cast<const char*>(&a.positn), sizeof a.positn);
      img.append(reinterpret_cast<const char*>(&a.txtang), sizeof a.txtang);
      img.append(reinterpret_cast<const char*>(a.s.str), 81);
    }
    if (e.kind == VXEntPln) {
      TLglAddr cursor = e.own, first, last;
      while (PlineNextLoop(e, cursor, first, last)) {
        TPolyvertRec v{};
        for (TLglAddr va = first; !IsNil(va) && PolyvertGetFrom(v, va, first, CurDwgFile()); va = v.next) {
          img.append(reinterpret_cast<const char*>(&v.kind), sizeof v.kind);
          img.append(reinterpret_cast<const char*>(&v.point), sizeof v.point);
          img.append(reinterpret_cast<const char*>(&v.bulge), sizeof v.bulge);
          if (v.last) break;
        }
      }
    }
    if (e.kind == VXEntPly || e.kind == VXEntSlb) {
      TEntRec h{};
      for (TLglAddr ha = e.ply.firstHole; !IsNil(ha) && HoleGetFrom(h, ha, CurDwgFile()); ha = h.next)
        PutGeometry(img, h);
    }
    if (e.kind == VXEntWall) {
      TEntRec p{};
      for (TLglAddr pa = e.wall.firstChild; !IsNil(pa) && EntGet(p, pa); pa = p.next) PutGeometry(img, p);
    }
  }
};
