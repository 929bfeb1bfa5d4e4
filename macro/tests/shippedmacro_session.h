#pragma once
// Sessions of the macros that come with the program: the macro session
// with the editing commands (the selections and questions the macros ask),
// the polygon kernel's entries, a pixel of 0.01 units and the undo
// journals open; a shipped macro is copied into the session's macro folder
// and queued. The roof over an L-shaped outline and a dormer fitted and cut
// into it, and two boxes to unite, with the inputs the macros take. Tests
// only.

#include <filesystem>
#include <string>
#include <vector>

#include "shell/cmdtext.h"
#include "commands/edit2d/editcmds.h"
#include "commands/edit2d/editkit.h"
#include "commands/model3d/tests/polykern_entries.h"
#include "kernel/base/ckern.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/plangeom.h"
#include "macro/tests/session_fixture.h"
#include "macro/tests/storedoutline.h"
#include "testing/boxfaces.h"
#include "testing/scripted.h"

class ShippedMacroSessionTest : public MacroSessionTest {
 protected:
  void SetUp() override {
    MacroSessionTest::SetUp();
    RegisterEditCommands();
    table_ = PolykernEntries();
    table_.CalcDachSeite = CalcDachSeite;
    CKernSetEntries(&table_);
    SetPixelSize(0.01f);
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "UNDO1.JNL").string(), (dir_ / "REDO1.JNL").string()));
  }
  void TearDown() override {
    UndoJournalsClose();
    CKernSetEntries(nullptr);
    MacroSessionTest::TearDown();
  }
  // The shipped macro copied into the session's macro folder (a run writes
  // its variables back into the file) and queued.
  void Queue(const char* name) {
    std::filesystem::copy_file(std::filesystem::path(AD_SHIPPED_MACROS) / (std::string(name) + ".vxx"),
                               MacroFile(name), std::filesystem::copy_options::overwrite_existing);
    NameStackPush(name);
  }
  static TEntRec Outline(const std::vector<TVec3>& pts) { return StoredOutline(pts); }
  int Count(int16_t kind) {
    int n = 0;
    for (const TEntRec& e : Entities(DwgCurLayer())) n += e.kind == kind;
    return n;
  }

  // The L-shaped ground plan the roof tests build on.
  static TEntRec LOutline() {
    return Outline({{0, 0, 0}, {1024, 0, 0}, {1024, 384, 0}, {640, 384, 0}, {640, 1024, 0}, {0, 1024, 0}});
  }
  // A shipped macro run through its inputs until it tells `info`; it ends
  // at the exit key.
  void RunMacro(const char* name, void (*inputs)(ScriptedSession&), int16_t info) {
    Queue(name);
    ScriptedSession s;
    s.Start(538);
    ASSERT_TRUE(s.Run()) << name;
    inputs(s);
    ASSERT_EQ(s.Info(), ScriptedSession::Msg(info)) << name;
    s.Key(349).Run();
  }
  // The roof macro run over the outline by a click on its lower edge.
  void RoofOverL() {
    RunMacro("STRECHA", [](ScriptedSession& s) { s.Click(512, 0).Run(); }, 8763);
  }
  // The dormer's plain outline over the roof's left face.
  static TEntRec DormerOutline() { return Outline({{40, 450, 0}, {200, 450, 0}, {200, 600, 0}, {40, 600, 0}}); }
  // The dormer macro's inputs in one go: the outline by its front edge, an
  // eaves height of 0 feet 5 inches, the roof by its outline and its faces
  // by a window round it.
  static void DormerInputs(ScriptedSession& s) {
    s.Click(120, 450).Line("0.5").Click(0, 300).Click(-128, -128).Click(1152, 1152).Run();
  }

  // Two boxes of 256 overlapping by a cube of 128 (moved by ox along x),
  // chosen by windows of two corners off the snap grid.
  void TwoOverlappingBoxes(float ox = 0) {
    TEditSettings es = EditSettingsGet();
    es.selMode = 2;
    ASSERT_TRUE(EditSettingsPut(es));
    TLyrRec l;
    ASSERT_TRUE(GetLyr(DwgCurLayer(), l));
    l.snapgrid = 0;
    ASSERT_TRUE(PutLyr(l));
    std::vector<TEntRec> faces;
    testfaces::Box(faces, ox, 0, 0, ox + 256, 256, 256);
    testfaces::Box(faces, ox + 128, 128, 128, ox + 384, 384, 384);
    for (TEntRec& f : faces) ASSERT_TRUE(EntAdd(f, Dwg()->pen, DwgCurLayer()));
  }
  // The union macro's inputs: a window round each box.
  static void UnionInputs(ScriptedSession& s) { s.Click(-10, -10).Click(266, 266).Click(118, 118).Click(394, 394).Run(); }

  PkEntryTable table_{};
};
