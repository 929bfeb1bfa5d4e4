// The column command through the input gate: the default round column,
// rectangular columns centred and by their corner, typed sizes and height,
// a column without size refused, the settings kept in block 14, undo.
#include <gtest/gtest.h>

#include <cmath>

#include "commands/building/ceilings/ceilingcmd.h"
#include "commands/building/columns/columncmd.h"
#include "shell/dispatch.h"
#include "commands/building/tests/wall_session.h"
#include "commands/draw2d/input/contourinput.h"
#include "kernel/database/attributes.h"
#include "kernel/geometry/polyvert.h"

namespace {

constexpr int16_t kF1 = 315, kF2 = 316, kF4 = 318, kF5 = 319, kF6 = 320, kF7 = 321, kF8 = 322, kF10 = 324,
                  kExit = 349;

class ColumnTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    RegisterColumnCommand();
  }
  std::vector<TEntRec> Columns() {
    std::vector<TEntRec> out;
    for (const TEntRec& e : AllEntities())
      if (e.kind == VXEntPln) out.push_back(e);
    return out;
  }
  static std::vector<TPolyvertRec> Vertices(const TEntRec& e) {
    std::vector<TPolyvertRec> out;
    TPolyvertRec v;
    for (TLglAddr a = e.pln.firstVert; !IsNil(a) && out.size() < 10; a = v.next) {
      if (!PolyvertGetFrom(v, a, e.pln.firstVert, e.file)) break;
      out.push_back(v);
    }
    return out;
  }
};

TEST_F(ColumnTest, DefaultRoundColumnIsCentredOnTheClick) {
  ScriptedSession s;
  s.Start(kCmdColumn);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Utf8(s.Prompt()), "Sloup: umístěte bod nebo zvolte funkci");
  s.Click(1000, 500).Run();
  const auto cols = Columns();
  ASSERT_EQ(cols.size(), 1u);
  const TEntRec& c = cols[0];
  EXPECT_EQ(c.pln.Typ, 3);
  EXPECT_EQ(c.pln.Cover, 1);
  EXPECT_EQ(c.pln.pclos, 1);
  EXPECT_FLOAT_EQ(c.pln.base, 0);
  EXPECT_FLOAT_EQ(c.pln.hite, 3000);
  EXPECT_NE(EntGetCadid(c), 0);
  const auto v = Vertices(c);
  ASSERT_EQ(v.size(), 2u);
  const float r = MmUnits(200) / 2;
  EXPECT_NEAR(v[0].point.x, 1000 + r, 1e-2);
  EXPECT_NEAR(v[1].point.x, 1000 - r, 1e-2);
  EXPECT_NEAR(v[0].point.y, 500, 1e-2);
  for (const auto& p : v) {
    EXPECT_EQ(p.kind, kVertArc);
    EXPECT_FLOAT_EQ(p.bulge, 1.0f);
  }
  EXPECT_EQ(UndoStepCount(), 1);
  EXPECT_EQ(Utf8(s.KeyLabel(1)), "Kruhový");
  EXPECT_EQ(s.KeyLabel(7), "");  // depth only for rectangles
  EXPECT_FALSE(s.Key(kExit).Run());
}

// Each column made by a direct call is one undo step of its own, labelled
// as the command's columns are, and one Zpět takes it away; the command's
// click is one step all the same.
TEST_F(ColumnTest, AColumnMadeByADirectCallIsOneUndoStep) {
  TUndoLabels labels;
  UndoSetStatePort(&labels);
  struct Case {
    const char* what;
    bool (*make)(TEntRec&);
  } cases[] = {
      {"round", [](TEntRec& e) { return ColumnCircle(TVec3{1000, 500, 0}, true, 0, 100, 0, 3000, e); }},
      {"round by its side, turned",
       [](TEntRec& e) { return ColumnCircle(TVec3{3000, 500, 0}, false, 0.5f, 100, 0, 3000, e); }},
      {"rectangular", [](TEntRec& e) { return ColumnRect(TVec3{5000, 500, 0}, true, 0, 250, 400, 0, 3000, e); }},
      {"rectangular by its corner, turned",
       [](TEntRec& e) { return ColumnRect(TVec3{7000, 500, 0}, false, 1.0f, 250, 400, 0, 3000, e); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int steps = UndoStepCount();
    labels.undo.clear();
    TEntRec e;
    ASSERT_TRUE(c.make(e));
    EXPECT_FALSE(UndoStepOpen());
    EXPECT_EQ(UndoStepCount(), steps + 1);
    EXPECT_EQ(labels.undo, "Sloup");
    ASSERT_EQ(Columns().size(), 1u);
    ASSERT_TRUE(UndoStepGlobal());
    EXPECT_TRUE(Columns().empty());
    EXPECT_EQ(UndoStepCount(), steps);
  }
  ScriptedSession s;
  s.Start(kCmdColumn);
  s.Click(1000, 500).Run();
  EXPECT_EQ(UndoStepCount(), 1);
  EXPECT_EQ(labels.undo, "Sloup");
  EXPECT_FALSE(s.Key(kExit).Run());
  UndoSetStatePort(nullptr);
}

TEST_F(ColumnTest, RectangularColumnsTypedSizesAndCornerMode) {
  ScriptedSession s;
  s.Start(kCmdColumn);
  s.Run();
  s.Key(kF2).Run();
  EXPECT_EQ(Utf8(s.Info()), "Pravoúhlý sloup.");
  s.Key(kF6).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Šířka sloupu:");
  s.Line("400").Run();
  s.Key(kF7).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Hloubka sloupu:");
  s.Line("250").Run();
  s.Key(kF4).Run();
  s.Line("2500").Run();
  EXPECT_NE(Utf8(s.Info()).find("Šířka: 400 mm"), std::string::npos) << Utf8(s.Info());
  EXPECT_NE(Utf8(s.Info()).find("Výška: 2500 mm"), std::string::npos) << Utf8(s.Info());
  s.Click(0, 0).Run();  // centred
  s.Key(kF8).Run();     // the click is the first corner
  s.Click(2000, 0).Run();
  // Typed lengths are millimetres.
  const float w = MmUnits(400), d = MmUnits(250);
  const auto cols = Columns();
  ASSERT_EQ(cols.size(), 2u);
  const auto a = Vertices(cols[0]), b = Vertices(cols[1]);
  ASSERT_EQ(a.size(), 4u);
  ASSERT_EQ(b.size(), 4u);
  EXPECT_NEAR(a[0].point.x, -w / 2, 1e-2);
  EXPECT_NEAR(a[0].point.y, -d / 2, 1e-2);
  EXPECT_NEAR(a[2].point.x, w / 2, 1e-2);
  EXPECT_NEAR(b[0].point.x, 2000, 1e-2);
  EXPECT_NEAR(b[0].point.y, 0, 1e-2);
  EXPECT_NEAR(b[2].point.x, 2000 + w, 1e-2);
  EXPECT_NEAR(b[2].point.y, d, 1e-2);
  EXPECT_NEAR(cols[1].pln.hite, MmUnits(2500), 1e-2);
  // The settings are kept when the command ends.
  s.Key(kExit).Run();
  uint8_t block[kColumnBlockSize];
  ASSERT_TRUE(GetIdBlock14(block));
  TColumnSettings kept;
  ColumnSettingsDecode(block, kept);
  EXPECT_EQ(kept.shape, 2);
  EXPECT_FLOAT_EQ(kept.width, w);
  EXPECT_FLOAT_EQ(kept.depth, d);
  EXPECT_NEAR(kept.height, MmUnits(2500), 1e-2);
  EXPECT_EQ(kept.centred, 0);
  // A second run starts from them.
  s.Start(kCmdColumn);
  s.Run();
  s.Click(5000, 0).Run();
  ASSERT_EQ(Columns().size(), 3u);
  EXPECT_NEAR(Vertices(Columns()[2])[2].point.x, 5000 + w, 1e-2);
  s.Key(kExit).Run();
}

TEST_F(ColumnTest, ColumnWithoutSizeIsRefused) {
  ScriptedSession s;
  s.Start(kCmdColumn);
  s.Run();
  s.Key(kF6).Run();
  s.Line("0").Run();
  s.Click(0, 0).Run();
  EXPECT_EQ(Utf8(s.Info()), "Sloup nemá rozměr.");
  EXPECT_TRUE(Columns().empty());
  // A rectangle of width 0 and some depth is made.
  s.Key(kF2).Run();
  s.Key(kF6).Run();
  s.Line("0").Run();
  s.Click(0, 0).Run();
  EXPECT_EQ(Columns().size(), 1u);
  s.Key(kF1).Run();
  EXPECT_EQ(Utf8(s.Info()), "Kruhový sloup.");
  s.Key(kExit).Run();
}

TEST_F(ColumnTest, AFreeOutlineEnteredPointByPointIsAColumn) {
  RegisterContourInput();
  ScriptedSession s;
  s.Start(kCmdColumn);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Utf8(s.KeyLabel(10)), "Obrys");
  s.Key(kF10).Run();
  EXPECT_NE(s.Prompt().find(ScriptedSession::Msg(1577)), std::string::npos) << s.Prompt();
  s.Click(0, 0).Click(400, 0).Click(200, 300).Key(kExit).Run();
  const auto cols = Columns();
  ASSERT_EQ(cols.size(), 1u);
  EXPECT_EQ(cols[0].pln.Typ, 3);
  EXPECT_EQ(cols[0].pln.Cover, 1);
  EXPECT_EQ(Vertices(cols[0]).size(), 3u);
  EXPECT_FLOAT_EQ(cols[0].pln.hite - cols[0].pln.base, 3000);
  EXPECT_EQ(Utf8(s.Prompt()), "Sloup: umístěte bod nebo zvolte funkci") << "back in the menu";
  s.Key(kExit).Run();
}

TEST_F(ColumnTest, ARectangularColumnTurnedByTwoPointsOrByATypedAngle) {
  ScriptedSession s;
  s.Start(kCmdColumn);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(5), "") << "round columns are not turned";
  s.Key(kF2).Key(kF5).Run();
  EXPECT_EQ(Utf8(s.Info()), "Natočení sloupu se zadá dvěma body");
  EXPECT_EQ(Utf8(s.Prompt()), "Sloup: druhý bod určí natočení");
  // The first point places it, the second turns it by 90 degrees.
  s.Click(1000, 1000).Click(1000, 2000).Run();
  auto cols = Columns();
  ASSERT_EQ(cols.size(), 1u);
  auto v = Vertices(cols[0]);
  ASSERT_EQ(v.size(), 4u);
  const float w = MmUnits(300) / 2;
  // The first corner (-w, -w) about the centre turned by 90 degrees: (w, -w).
  EXPECT_NEAR(v[0].point.x, 1000 + w, 0.5f);
  EXPECT_NEAR(v[0].point.y, 1000 - w, 0.5f);
  // F5 again: off, and the angle is asked.
  s.Key(kF5).Run();
  s.Line("0").Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Sloup: umístěte bod nebo zvolte funkci");
  s.Click(3000, 1000).Run();
  cols = Columns();
  ASSERT_EQ(cols.size(), 2u);
  v = Vertices(cols[1]);
  EXPECT_NEAR(v[0].point.x, 3000 - w, 0.5f) << "unturned";
  s.Key(kExit).Run();
}

int g_databankRuns = 0;
int16_t DatabankDouble(uint8_t mode, void*, void*) {
  if (mode == kModeQuery) return AnswerStateSize(0);
  if (mode == kModeEnter) ++g_databankRuns;
  return kResultDone;
}

// Columns and ceilings switch the database-link mode on while they run:
// Shift+F7 then opens the element databank (where it is built) and comes
// back to the menu; on leaving, the mode is as it was.
TEST_F(ColumnTest, TheDatabankKeyShowsWhileTheLinkModeIsOnAndTheModeComesBack) {
  RegisterCeilingCommand();
  constexpr int16_t kShiftF7 = 346;
  // The dispatcher's table is the process's: an earlier test may have put
  // the databank in, and this one takes out the stand-in it puts in.
  RegisterCommand(592, nullptr);
  struct Unregister {
    ~Unregister() { RegisterCommand(592, nullptr); }
  } unregister;
  {
    ScriptedSession s;
    s.Start(kCmdColumn);
    ASSERT_TRUE(s.Run());
    EXPECT_NE(s.KeyLabel(17), ScriptedSession::Msg(6064, 8)) << "no databank in this build: no key";
    s.Key(kExit).Run();
  }
  RegisterCommand(592, DatabankDouble);
  for (const int16_t command : {kCmdColumn, kCmdCeiling}) {
    SCOPED_TRACE(command);
    DbLinkAutoSet(0);
    ScriptedSession s;
    s.Start(command);
    ASSERT_TRUE(s.Run());
    EXPECT_EQ(DbLinkAuto(), 1);
    EXPECT_EQ(s.KeyLabel(17), ScriptedSession::Msg(6064, 8));
    const std::string prompt = s.Prompt();
    g_databankRuns = 0;
    s.Key(kShiftF7).Run();
    EXPECT_EQ(g_databankRuns, 1);
    EXPECT_EQ(s.Prompt(), prompt) << "back in the menu after the databank";
    s.Key(kExit).Run();
    EXPECT_EQ(DbLinkAuto(), 0);
  }
}

}  // namespace
