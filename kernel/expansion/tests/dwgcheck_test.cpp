// The drawing check on damaged drawings, one per family of check codes:
// the codes found, the repairs made and the debug-log lines written.

#include "kernel/expansion/dwgcheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "kernel/base/debuglog.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/expansion/redraw/workview.h"
#include "testing/infopanels.h"

namespace {

// Builds small drawings, damages one link or value in the store and runs DwgCheck, which returns 0
// for a sound drawing and otherwise a fault code. Depending on the fault, a test then looks at the
// stored record for the repair, at the debug log for the lines written, or runs the check again
// and expects 0. Entities held in memory go stale when neighbours are added or the check repairs
// something, so they are read again before they are changed or compared. The fixture supplies
// short message texts, which make the log lines predictable.
class DwgCheckTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg",
                                 DwgTexts({{6209, "ADDR "}, {6211, "ENT "}, {6212, " IDX "}, {6213, "NUM "},
                                           {6214, "LAYER "}, {6371, "SET "}, {6372, " NR "}, {6432, "SOUND"},
                                           {6433, "LIST"}, {6434, "LAYERS"}, {6435, "VIEWS"}, {6436, "DATA"},
                                           {6437, "VIEW"}, {6438, "SETS"}, {6439, "CHAIN"}, {6440, "OTHER"},
                                           {6441, "E"}, {6442, ": "}, {6444, "NOTE "}}),
                                 7000));
    ASSERT_EQ(Open("CHECK"), 0);
    SetInfoPromptPort(&info_);
    // The log directory is named first, then created, and DbgInit follows once it exists.
    DbgReset((dir_ / "log").string());
    std::filesystem::create_directories(dir_ / "log");
    DbgInit();
    WorkingViewReset();
  }
  void TearDown() override {
    SetInfoPromptPort(nullptr);
    WorkingViewReset();
    DbgReset();
    DrawingDbTest::TearDown();
  }
  // A log that was never written cannot be opened and gives an empty list, so an empty result
  // means that nothing was logged. The file is read in binary and the carriage return at a line
  // end is removed, which makes the comparison independent of the platform.
  std::vector<std::string> Log() {
    Str255 name;
    DbgLogFileName(1, name);
    std::ifstream in(StrStd(name), std::ios::binary);
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l)) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(l);
    }
    return lines;
  }
  void ClearLog() {
    Str255 name;
    DbgLogFileName(1, name);
    // Removing a file that does not exist is no error, so this can be called before anything has
    // been logged.
    std::filesystem::remove(StrStd(name));
  }
  TEntRec Reread(const TEntRec& e) {
    TEntRec r;
    EXPECT_TRUE(EntGet(r, e.own));
    return r;
  }
  InfoPanelsDouble info_;
};

// The limit is 2 to the power 41, about 2.199e12, and it is itself refused with either sign. 1e12
// and the last float below the limit pass; infinity and NaN do not.
TEST(DwgCheckValues, PlausibleFloats) {
  const float big = std::ldexp(1.0f, 41);
  struct {
    float v;
    bool ok;
  } cases[] = {{0, true},      {1e-30f, true}, {-5, true}, {1e12f, true},   {std::nextafter(big, 0.0f), true},
               {big, false},   {-big, false},  {1e20f, false},
               {std::numeric_limits<float>::infinity(), false},
               {std::numeric_limits<float>::quiet_NaN(), false}};
  for (const auto& c : cases) EXPECT_EQ(CheckFloat(c.v), c.ok) << c.v;
}

// The text is the letter, the code and the name of its class, as in E53: SETS. Code 0 gives the
// bare word for a sound drawing, and a code without a class of its own, such as 26 or 99, falls to
// OTHER.
TEST_F(DwgCheckTest, ErrorTextsByClass) {
  const struct {
    int32_t code;
    const char* text;
  } cases[] = {{53, "E53: SETS"}, {0, "SOUND"}, {99, "E99: OTHER"}, {26, "E26: OTHER"}, {33, "E33: LAYERS"},
               {45, "E45: VIEWS"}, {54, "E54: CHAIN"}, {9, "E9: LIST"}, {38, "E38: VIEW"}};
  for (const auto& c : cases) {
    Str255 t;
    CheckErrorText(c.code, t, 255);
    EXPECT_EQ(t.str(), c.text) << c.code;
  }
}

TEST_F(DwgCheckTest, SoundDrawingGivesZeroAndNoLog) {
  const TLglAddr l = CurLayer();
  AddLine(l, 0);
  AddLine(l, 5);
  TEntRec poly;
  EntInit(poly, VXEntPly);
  poly.ply.npnts = 4;
  const TVec3 p[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  for (int i = 0; i < 4; ++i) poly.ply.poly[i] = p[i];
  ASSERT_TRUE(EntAdd(poly, Dwg()->pen, l));
  AddSquareHole(poly, 2, 2, 3);
  NewLayer("SECOND");
  EXPECT_EQ(DwgCheck(), 0);
  EXPECT_TRUE(Log().empty());
}

TEST_F(DwgCheckTest, ImplausibleEndPointLogsTheFaultInOrder) {
  const TLglAddr l = CurLayer();
  TEntRec e = AddLine(l, 0);
  // Far above the limit of about 2.2e12 for a plausible coordinate.
  e.lin.pt1.x = 1e20f;
  ASSERT_TRUE(EntUpdateInPlace(e));
  ClearLog();
  EXPECT_EQ(DwgCheck(), 12);
  std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[1], "NOTE E12: DATA");
  EXPECT_EQ(log[2].rfind("ENT ", 0), 0u);
  EXPECT_NE(log[2].find(" IDX 1"), std::string::npos);
  EXPECT_EQ(log[3], "NUM 1");
  EXPECT_EQ(log[4].rfind("LAYER ", 0), 0u);
  // EntUpdateIfSound keeps the record out of the store.
  TEntRec mem = Reread(e);
  mem.lin.pt2.y = 77;
  // The record still carries the bad pt1.x, so the whole update is refused and the stored pt2.y
  // stays 10. With pt1.x set to 3 the same call goes through and writes the 77.
  EntUpdateIfSound(mem);
  EXPECT_EQ(Reread(e).lin.pt2.y, 10.0f);
  mem.lin.pt1.x = 3;
  EntUpdateIfSound(mem);
  EXPECT_EQ(Reread(e).lin.pt2.y, 77.0f);
}

TEST_F(DwgCheckTest, HeaderFaultsAndTheirRepairs) {
  const TLglAddr l = CurLayer();
  TEntRec a = AddLine(l, 0), b = AddLine(l, 1), c = AddLine(l, 2);
  // The copy in a was made before b and c were added, so it lacks the link to b. Writing it back
  // as it is would damage the list in a second way.
  a = Reread(a);
  a.color = 0;
  ASSERT_TRUE(EntUpdateInPlace(a));
  c = Reread(c);
  c.color = 0;  // the last entity: its next cannot be read, so it passes
  ASSERT_TRUE(EntUpdateInPlace(c));
  b = Reread(b);
  b.prev = c.own;  // a's next no longer points back
  ASSERT_TRUE(EntPutTo(b));
  EXPECT_EQ(DwgCheck(), 1);
  EXPECT_EQ(Reread(a).color, 1);
  EXPECT_EQ(Reread(c).color, 0);
  EXPECT_TRUE(LglAddrEqual(Reread(b).prev, a.own));
  ClearLog();
  // The drawing now counts as sound although c still has colour 0, because the last entity passes
  // this test.
  EXPECT_EQ(DwgCheck(), 0);
  EXPECT_TRUE(Log().empty());
}

TEST_F(DwgCheckTest, TheRepairsOfOneCheckAreOneUndoStep) {
  ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), (dir_ / "U.JNL").string(), (dir_ / "R.JNL").string()));
  const TLglAddr l = CurLayer();
  TEntRec a = AddLine(l, 0), b = AddLine(l, 1);
  // A third line keeps b from being the last entity, whose colour would not be repaired.
  AddLine(l, 2);
  a = Reread(a);
  a.color = 0;
  ASSERT_TRUE(EntPutTo(a));
  b = Reread(b);
  b.color = 0;
  ASSERT_TRUE(EntPutTo(b));
  // Counted after the damage was written, so the difference below comes from the check alone.
  const int before = UndoStepCount();
  EXPECT_EQ(DwgCheck(), 56);
  EXPECT_EQ(Reread(a).color, 1);
  EXPECT_EQ(Reread(b).color, 1);
  EXPECT_EQ(UndoStepCount(), before + 1);
  // One step back must bring both bad colours back. If each repair were a step of its own, one of
  // them would still show colour 1.
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(Reread(a).color, 0);
  EXPECT_EQ(Reread(b).color, 0);
  // A sound drawing's check leaves no step.
  EXPECT_TRUE(RedoStep());
  const int after = UndoStepCount();
  EXPECT_EQ(DwgCheck(), 0);
  EXPECT_EQ(UndoStepCount(), after);
  UndoJournalsClose();
}

TEST_F(DwgCheckTest, ListEndsAreRepaired) {
  const TLglAddr l = CurLayer();
  TEntRec a = AddLine(l, 0), b = AddLine(l, 1);
  a = Reread(a);
  // a is the first entity of the layer, so its prev has to be nil.
  a.prev = b.own;
  ASSERT_TRUE(EntPutTo(a));
  EXPECT_EQ(DwgCheck(), 7);
  EXPECT_TRUE(IsNil(Reread(a).prev));
  EXPECT_EQ(DwgCheck(), 0);
}

TEST_F(DwgCheckTest, AStaleListEndNeverCutsOffEntities) {
  const TLglAddr layer = CurLayer();
  TEntRec a = AddLine(layer, 0), b = AddLine(layer, 1);
  TLyrRec l;
  ASSERT_TRUE(GetLyr(layer, l));
  // The entities still run from a to b. A repair that believed this field would end the list at a
  // and lose b, so it is the link from a to b that must survive.
  l.lastEnt = a.own;  // the list's end names the first entity
  ASSERT_TRUE(PutLyrBlocks(l));
  EXPECT_EQ(DwgCheck(), 8);
  EXPECT_TRUE(LglAddrEqual(Reread(a).next, b.own));
  // A next link to a chunk that is no entity of the list is cut.
  a = Reread(a);
  TLglAddr stray;
  // The chunk is really allocated, so the address itself is valid and just its content shows that
  // no entity of the list is there.
  ASSERT_TRUE(BlockChainAlloc(CurDwgFile(), stray, 1, true));
  a.next = stray;
  ASSERT_TRUE(EntPutTo(a));
  EXPECT_EQ(DwgCheck(), 8);
  EXPECT_TRUE(IsNil(Reread(a).next));
}

TEST_F(DwgCheckTest, SelectionSetMarkWithoutMember) {
  TEntRec a = AddLine(CurLayer(), 0);
  a = Reread(a);
  // Sets the mark for set 4 in the entity without entering it in the set. The log names the set by
  // its index 4 and by its number 5, counted from 1.
  a.ss = int16_t(a.ss | (1 << 4));
  ASSERT_TRUE(EntPutTo(a));
  ClearLog();
  EXPECT_EQ(DwgCheck(), 53);
  const std::vector<std::string> log = Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[1], "SET 4 NR 5");
  // The loose mark is taken off first, then SelSetAdd makes mark and membership together, and the
  // check is content.
  a.ss = int16_t(a.ss & ~(1 << 4));
  ASSERT_TRUE(SelSetAdd(4, a));
  EXPECT_EQ(DwgCheck(), 0);
}

TEST_F(DwgCheckTest, HoleBackLinkIsRepaired) {
  TEntRec poly;
  EntInit(poly, VXEntPly);
  poly.ply.npnts = 3;
  poly.ply.poly[1] = {10, 0, 0};
  poly.ply.poly[2] = {0, 10, 0};
  ASSERT_TRUE(EntAdd(poly, Dwg()->pen, CurLayer()));
  AddSquareHole(poly, 1, 1, 2);
  TEntRec hole;
  ASSERT_TRUE(HoleGetFrom(hole, poly.ply.firstHole, CurDwgFile()));
  // The first hole of a polygon has no predecessor, so its prev must be nil and may not name the
  // polygon.
  hole.prev = poly.own;
  ASSERT_TRUE(HolePut(hole));
  EXPECT_EQ(DwgCheck(), 35);
  ASSERT_TRUE(HoleGetFrom(hole, poly.ply.firstHole, CurDwgFile()));
  EXPECT_TRUE(IsNil(hole.prev));
  EXPECT_EQ(DwgCheck(), 0);
}

TEST_F(DwgCheckTest, DamagedAttributeIsRepaired) {
  TEntRec a = AddLine(CurLayer(), 0);
  a = Reread(a);
  TAtrRec atr;
  AtrInit(atr, 1);
  StrFromView(atr.name, 12, "WEIGHT");
  atr.rl = std::numeric_limits<float>::quiet_NaN();
  ASSERT_TRUE(AtrAdd(atr, a.firstAtr, a.lastAtr));
  // AtrAdd changed firstAtr and lastAtr in memory, so the entity has to be written too, or the
  // stored one would not lead to the attribute.
  ASSERT_TRUE(EntUpdateInPlace(a));
  EXPECT_EQ(DwgCheck(), 60);
  a = Reread(a);
  ASSERT_TRUE(AtrGet(a.firstAtr, atr));
  // The NaN cannot be recovered, so the repair puts 0 in its place.
  EXPECT_EQ(atr.rl, 0.0f);
  EXPECT_EQ(DwgCheck(), 0);
}

TEST_F(DwgCheckTest, LayerListLinks) {
  const TLglAddr second = NewLayer("SECOND");
  TLyrRec l;
  ASSERT_TRUE(GetLyr(second, l));
  // Links the last layer back to the first, which turns the list into a ring.
  l.next = Dwg()->firstLayer;  // the last layer has a next link
  ASSERT_TRUE(PutLyrBlocks(l));
  EXPECT_EQ(DwgCheck(), 30);
  // An address at which no layer can be read gives -1 instead of a fault code.
  EXPECT_EQ(CheckLayer(MakeLglAddr(3000, 0)), -1);
}

TEST_F(DwgCheckTest, ViewsAreChecked) {
  TOpenDrawing& d = *Dwg();
  TViewRec v;
  ViewInit(v);
  StrFromView(v.name, 8, "EAST");
  ViewGetWorking(v);
  ASSERT_TRUE(ViewAdd(v, d.firstView, d.lastView));
  EXPECT_EQ(DwgCheck(), 0);
  v.kind = 9;
  ASSERT_TRUE(ViewUpdate(v));
  EXPECT_EQ(DwgCheck(), 37);
  // The update writes the whole record, so kind has to be valid again before panX is spoiled.
  // Otherwise 37 could hide the 38 expected here.
  v.kind = 0;
  v.panX = std::numeric_limits<float>::infinity();
  ASSERT_TRUE(ViewUpdate(v));
  EXPECT_EQ(DwgCheck(), 38);
}

}  // namespace
