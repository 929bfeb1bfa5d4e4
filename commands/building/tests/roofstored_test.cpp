// A placed roof's stored form (and its dormers' forms) goes wherever the
// drawing goes: saved and opened again, saved under another name, in the
// backup copy a save leaves, through the copy tool with its default options,
// and in the copy offered for recovery after the program was killed while
// it saved. In each the roof opens in the library again as it was made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/building/roofs/roofdesign.h"
#include "commands/building/tests/wall_session.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/database/dwgstate.h"
#include "kernel/database/tests/save_fixture.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/polyvert.h"

// roofcopytool_test.cpp
bool RoofTestCopyWithDefaults(const std::string& source, const std::string& target, const std::string& prototype,
                              long long& dropped);

namespace {

namespace fs = std::filesystem;

const TRoofLib* g_lib = nullptr;

// The editor as a user who adds a gabled dormer on the front face from
// within it and says OK.
int EditorWithDormer(DACH_Struktur** roof) {
  DACH_Struktur* copy = RoofOwnCopy(*g_lib, *roof);
  if (!copy) return 0;
  int16_t why = 0;
  GAUBE* dormer = nullptr;
  if (g_lib->BerechneDasDachNeu(copy, 0) == 1) dormer = RoofNewDormer(*g_lib, copy, 1, 6, 1.5, why);
  if (dormer) {
    std::vector<uint8_t> form(942);
    uint32_t size = uint32_t(form.size());
    if (g_lib->GaubenFromHandle(dormer, form.data(), &size) == 1) RoofEditorAddDormer({form.begin(), form.begin() + size});
    g_lib->GaubenFreeHandle(dormer);
  }
  g_lib->Dach32FreeHandle(&copy);
  return 1;
}

// Recovery answers: the copy of the state asked for.
struct RecoveryPort : IDwgStatePort {
  int16_t want = kStateSaveCut;
  bool AskOpenReadOnly(PCStr) override { return false; }
  int AskRecovery(const std::vector<TRecoveryCopy>& copies) override {
    for (size_t i = 0; i < copies.size(); ++i)
      if (copies[i].state == want) return int(i);
    return -1;
  }
};

class RoofStoredTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    SetRoofLibPath(AD_ROOFGENX_LIB);
    g_lib = RoofLib();
    ASSERT_NE(g_lib, nullptr) << AD_ROOFGENX_LIB;
    RegisterRoofDesignCommand();
    SetRoofEditorRun(&EditorWithDormer);
  }
  void TearDown() override {
    DwgStateSetPort(nullptr);
    SaveFilesSet(nullptr);
    SetRoofEditorRun(nullptr);
    WallSession::TearDown();
  }
  // A 12 by 8 m roof with one dormer, made through the command.
  void PlaceRoof() {
    const double m = RoofMetresToUnits(1);
    TEntRec e;
    EntInit(e, VXEntPln);
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, CurLayer()));
    e.pln.pclos = 1;
    for (const TRoofPoint& p : {TRoofPoint{0, 0}, {12 * m, 0}, {12 * m, 8 * m}, {0, 8 * m}}) {
      TPolyvertRec v;
      PolyvertInit(v);
      v.point = {float(p.x), float(p.y), 0};
      ASSERT_TRUE(PolyvertAdd(v, e.pln.firstVert, e.pln.lastVert));
    }
    ASSERT_TRUE(EntUpdate(e));
    ScriptedSession s;
    s.Start(kCmdRoofDesign);
    ASSERT_TRUE(s.Run());
    s.Click(0, float(4 * m)).Run();
    s.Key(13).Run();
    ASSERT_EQ(Utf8(s.Info()).rfind("Střecha je vložena", 0), 0u) << Utf8(s.Info());
    s.Key(349);
    EXPECT_FALSE(s.Run());
    ASSERT_TRUE(Stored(made_));
    ASSERT_EQ(made_.dormers.size(), 1u);
  }
  // The stored form of the open drawing's one roof; false when there is
  // none or more than one holder.
  bool Stored(TRoofStored& out) {
    int holders = 0;
    for (const TEntRec& e : AllEntities()) {
      TRoofStored s;
      if (!RoofReadForm(e, s)) continue;
      ++holders;
      out = s;
    }
    return holders == 1;
  }
  // The open drawing holds the roof as it was made, and the library takes it.
  void ExpectTheRoof(const char* where) {
    SCOPED_TRACE(where);
    TRoofStored s;
    ASSERT_TRUE(Stored(s));
    EXPECT_EQ(s.id, made_.id);
    EXPECT_FLOAT_EQ(s.eaves, made_.eaves);
    EXPECT_EQ(s.form, made_.form);
    EXPECT_EQ(s.dormers, made_.dormers);
    DACH_Struktur* roof = RoofFromStored(*g_lib, s);
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(g_lib->BerechneDasDachNeu(roof, 0), 1);
    g_lib->Dach32FreeHandle(&roof);
  }
  void Close() {
    UndoJournalsClose();
    CloseDrawingOnExit();
  }
  TRoofStored made_;
};

TEST_F(RoofStoredTest, SavedAndSavedUnderACzechNameTheRoofOpensAsItWasMade) {
  ASSERT_NO_FATAL_FAILURE(PlaceRoof());
  ASSERT_EQ(DwgSave(), kDwgOk);
  const std::string other = (dir_ / "Příliš žluťoučký kůň").string();
  ASSERT_EQ(SaveDrawingAs(ShortStr<255>(other)), kSaveOk);
  Close();
  ASSERT_EQ(Open("Edit"), kDwgOk);
  ExpectTheRoof("saved");
  Close();
  ASSERT_EQ(Open("Příliš žluťoučký kůň"), kDwgOk);
  ExpectTheRoof("saved as");
}

// The backup a save leaves holds the drawing as the save before wrote it.
TEST_F(RoofStoredTest, TheBackupCopyHoldsTheRoof) {
  ASSERT_NO_FATAL_FAILURE(PlaceRoof());
  ASSERT_EQ(DwgSave(), kDwgOk);
  Close();
  ASSERT_EQ(Open("Edit"), kDwgOk);
  TEntRec line;
  EntInit(line, VXEntLin);
  line.lin.pt2 = {100, 100, 0};
  ASSERT_TRUE(EntAdd(line, Dwg()->pen, CurLayer()));
  ASSERT_EQ(DwgSafeSave(), kSaveOk);
  Close();
  const fs::path backup = dir_ / "Edit.bak";
  ASSERT_TRUE(fs::exists(backup));
  fs::copy_file(backup, dir_ / "zaloha.vx6");
  ASSERT_EQ(Open("zaloha"), kDwgOk);
  ExpectTheRoof("backup");
}

// The copy tool with its default options carries every entity's attributes.
TEST_F(RoofStoredTest, TheCopyToolCarriesTheRoofWithItsDefaultOptions) {
  ASSERT_NO_FATAL_FAILURE(PlaceRoof());
  ASSERT_EQ(DwgSave(), kDwgOk);
  Close();
  ASSERT_EQ(Open("Vzor"), kDwgOk);  // a new drawing as the copy's prototype
  ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk);
  long long dropped = -1;
  ASSERT_TRUE(RoofTestCopyWithDefaults((dir_ / "edit.vx6").string(), (dir_ / "kopie.vx6").string(),
                                       (dir_ / "vzor.vx6").string(), dropped));
  EXPECT_EQ(dropped, 0);
  ASSERT_EQ(Open("kopie"), kDwgOk);
  ExpectTheRoof("copied");
}

// Killed while it saved (the new copy written, not yet under the drawing's
// name): the copy offered for recovery holds the roof placed since the
// last save.
TEST_F(RoofStoredTest, TheRecoveryCopyOfASaveKilledHalfwayHoldsTheRoof) {
  ASSERT_EQ(DwgSave(), kDwgOk);  // saved once without the roof
  Close();
  ASSERT_EQ(Open("Edit"), kDwgOk);
  ASSERT_NO_FATAL_FAILURE(PlaceRoof());
  FaultFiles f;
  f.failRenameTo = DwgSaveTarget();  // the new copy's rename over the drawing
  f.crash = true;
  SaveFilesSet(&f);
  EXPECT_EQ(DwgSafeSave(), kSaveFailed);
  SaveFilesSet(nullptr);
  UndoJournalsClose();
  TOpenDrawing* d = Dwg();  // the process ends here
  PageFileFree(d->file);
  d->open = d->locked = d->isNew = d->readOnly = 0;
  RecoveryPort port;
  DwgStateSetPort(&port);
  Str255 name((dir_ / "Edit").string());
  uint8_t ro = 0;
  ASSERT_TRUE(DwgOpenCheck(name, Str255::cap, ro));
  ASSERT_EQ(name.str(), (dir_ / "Edit").string() + "_r1");
  ASSERT_EQ(Open("Edit_r1"), kDwgOk);
  ExpectTheRoof("recovered");
}

}  // namespace
