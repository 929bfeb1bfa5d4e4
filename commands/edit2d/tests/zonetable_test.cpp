// The zone table of the change command with a scripted editor in place of
// the dialog: the rows it is filled with, the levels carried into the
// zones' layers and entities, zones deleted, and the table reached through
// Shift+F9 of the change command.
#include <gtest/gtest.h>

#include <map>

#include "commands/edit2d/tests/edit_fixture.h"
#include "commands/edit2d/change/zonetable.h"
#include "kernel/database/zones.h"
#include "platform/text/codepage.h"

namespace {

constexpr float kM = 1259.8425f;

struct TRow {
  std::string name;
  float base, hite, ceiling;
};

// The editor as the test scripts it: the rows it was given, and what the
// "user" does before confirming.
struct TScript {
  std::vector<TRow> given;
  bool finished = false, confirm = true;
  std::map<std::string, std::pair<float, float>> edits;  // new levels by zone
  std::vector<std::string> deleted;
};
TScript* g_script = nullptr;

class TFakeZoneForm : public IZoneTableForm {
 public:
  void AddZoneRow(const std::string& name, float base, float hite, float ceiling) override {
    g_script->given.push_back({name, base, hite, ceiling});
  }
  void FinishList() override { g_script->finished = true; }
  bool RunZoneEditor(int32_t& deleted, int32_t& created) override {
    rows_ = g_script->given;
    for (TRow& r : rows_) {
      auto it = g_script->edits.find(r.name);
      if (it != g_script->edits.end()) r.base = it->second.first, r.hite = it->second.second;
    }
    for (const std::string& d : g_script->deleted)
      std::erase_if(rows_, [&](const TRow& r) { return r.name == d; });
    deleted = int32_t(g_script->deleted.size());
    created = 0;
    return g_script->confirm;
  }
  int ZoneRowCount() const override { return int(rows_.size()) + 1; }
  bool ReadZoneRow(int n, std::string& name, float& base, float& hite) const override {
    if (n < 1 || n > int(rows_.size())) return false;
    name = rows_[size_t(n - 1)].name;
    base = rows_[size_t(n - 1)].base;
    hite = rows_[size_t(n - 1)].hite;
    return true;
  }

 private:
  std::vector<TRow> rows_;
};

class ZoneTableTest : public EditFixture {
 protected:
  void SetUp() override {
    EditFixture::SetUp();
    if (HasFatalFailure()) return;
    g_script = &script_;
    ZoneTableFormFactory() = [] { return std::unique_ptr<IZoneTableForm>(new TFakeZoneForm); };
  }
  static std::vector<TEntRec> Parts(const TEntRec& w) {
    std::vector<TEntRec> out;
    TEntRec p;
    for (TLglAddr a = w.wall.firstChild; !IsNil(a) && EntGetAt(p, a, w.file); a = p.next) out.push_back(p);
    return out;
  }
  void TearDown() override {
    ZoneTableFormFactory() = nullptr;
    g_script = nullptr;
    EditFixture::TearDown();
  }
  TLyrRec Zone(const char* zone, const char* group, float base, float hite) {
    TLyrRec l;
    EXPECT_TRUE(ZoneLyrGet(Str255(zone), Str255(group), true, l));
    EXPECT_TRUE(LyrSetWorkspace(l, base, hite));
    return l;
  }
  TScript script_;
};

TEST_F(ZoneTableTest, AnEmptyDrawingOpensAnEmptyTableAndConfirmingChangesNothing) {
  const std::string before = Image();
  TZoneTableState z;
  ASSERT_TRUE(ZoneTableShow(z));
  EXPECT_TRUE(script_.given.empty());
  EXPECT_TRUE(script_.finished);
  ZoneTableApply(z);
  EXPECT_EQ(Image(), before);
  EXPECT_FALSE(z.form);
}

TEST_F(ZoneTableTest, TheZonesAreListedWithTheirLevelsAndCeilingAndTheNamesSorted) {
  Zone("OG", "CON", 2.8f * kM, 5.3f * kM);
  TLyrRec eg = Zone("EG", "CON", 0, 2.5f * kM);
  Zone("zahr5", "CON", 0, 1);  // five letters: listed as a row, not in the name list
  // EG's floor: a slab polyline 0.3 m thick on its "FLO" layer.
  TLyrRec flo = Zone("EG", "FLO", 0, 2.5f * kM);
  TEntRec slab;
  EntInit(slab, VXEntPln);
  slab.pln.Typ = 2;
  slab.pln.base = 2.5f * kM;
  slab.pln.hite = 2.8f * kM;
  ASSERT_TRUE(EntAdd(slab, Dwg()->pen, flo.own));
  TZoneTableState z;
  script_.confirm = false;
  EXPECT_FALSE(ZoneTableShow(z));
  EXPECT_FALSE(z.form);  // a cancelled table is freed
  ASSERT_EQ(script_.given.size(), 3u);
  std::map<std::string, TRow> rows;
  for (const TRow& r : script_.given) rows[r.name] = r;
  EXPECT_NEAR(rows["EG"].ceiling, 0.3f * kM, 1e-2);
  EXPECT_EQ(rows["OG"].ceiling, 0);
  EXPECT_NEAR(rows["OG"].base, 2.8f * kM, 1e-2);
  ASSERT_EQ(z.list.count, 2);
  EXPECT_EQ(z.list.names[0], "EG");
  EXPECT_EQ(z.list.names[1], "OG");
  (void)eg;
}

TEST_F(ZoneTableTest, NewLevelsMoveTheWallsOpeningsAndSlabsOfTheZoneInOneUndoStep) {
  TLyrRec con = Zone("EG", "CON", 0, 2.5f * kM);
  ASSERT_TRUE(LyrSetCurrent(con.own, false));
  TEntRec w = AddWall(Dwg()->pen, 0, 0, 4 * kM, 0);
  w.wall.Bound.Base = 0;
  w.wall.Bound.Hite = 2.5f * kM;
  ASSERT_TRUE(EntUpdate(w));
  TEntRec door = AddOpening(w, 1, 0.2f, 0.4f, 0, 2 * kM, 100);
  TEntRec window = AddOpening(w, 3, 0.6f, 0.8f, 0.9f * kM, 2.1f * kM, 100);
  TLyrRec flo = Zone("EG", "FLO", 0, 2.5f * kM);
  TEntRec slab;
  EntInit(slab, VXEntPln);
  slab.pln.Typ = 2;
  slab.pln.base = 2.5f * kM;
  slab.pln.hite = 2.8f * kM;
  ASSERT_TRUE(EntAdd(slab, Dwg()->pen, flo.own));
  const int steps = UndoStepCount();
  script_.edits["EG"] = {0.5f * kM, 3 * kM};
  TZoneTableState z;
  ASSERT_TRUE(ZoneTableShow(z));
  ZoneTableApply(z);
  EXPECT_EQ(UndoStepCount(), steps + 1);
  const TEntRec w2 = Get(w);
  EXPECT_NEAR(w2.wall.Bound.Base, 0.5f * kM, 1e-2);
  EXPECT_NEAR(w2.wall.Bound.Hite, 3 * kM, 1e-2);
  TEntRec d2{}, win2{};
  for (const TEntRec& p : Parts(w2)) {
    if (p.kind != VXEntWallOpen) continue;
    if (p.wopen.Kind == 1) d2 = p;
    if (p.wopen.Kind == 3) win2 = p;
  }
  EXPECT_NEAR(d2.wopen.Bound.Base, 0.5f * kM, 1e-2);
  EXPECT_NEAR(d2.wopen.Bound.Hite - d2.wopen.Bound.Base, 2 * kM, 1e-2);  // its own height stays
  EXPECT_NEAR(win2.wopen.Bound.Base, 1.4f * kM, 1e-2);  // 0.9 m above the zone base still
  const TEntRec s2 = Get(slab);
  EXPECT_NEAR(s2.pln.base, 3 * kM, 1e-2);  // on top of the new hite, its thickness kept
  EXPECT_NEAR(s2.pln.hite, 3.3f * kM, 1e-2);
  // The zone's layers have the new working space, "ROM" and "DIM" were made.
  TLyrRec l;
  float b, h;
  ASSERT_TRUE(ZoneLyrGet(Str255("EG"), Str255("ROM"), false, l));
  ASSERT_TRUE(LyrGetWorkspace(l, b, h));
  EXPECT_NEAR(h, 3 * kM, 1e-2);
  EXPECT_TRUE(ZoneLyrGet(Str255("EG"), Str255("DIM"), false, l));
  // Undo gives the old levels back.
  while (UndoStepCount() > steps) ASSERT_TRUE(UndoStepGlobal());
  EXPECT_NEAR(Get(w).wall.Bound.Hite, 2.5f * kM, 1e-2);
  EXPECT_NEAR(Get(slab).pln.base, 2.5f * kM, 1e-2);
  (void)door, (void)window;
}

TEST_F(ZoneTableTest, ADeletedZoneLosesEveryLayerAndAFiveLetterZoneIsKept) {
  Zone("EG", "CON", 0, 2.5f * kM);
  Zone("DG", "CON", 5.6f * kM, 8 * kM);
  Zone("DG", "ROF", 5.6f * kM, 8 * kM);
  Zone("LONG5", "CON", 9 * kM, 10 * kM);
  script_.deleted = {"DG", "LONG5"};
  TZoneTableState z;
  ASSERT_TRUE(ZoneTableShow(z));
  ZoneTableApply(z);
  TLyrRec l;
  EXPECT_FALSE(ZoneLyrGet(Str255("DG"), Str255("CON"), false, l));
  EXPECT_FALSE(ZoneLyrGet(Str255("DG"), Str255("ROF"), false, l));
  EXPECT_TRUE(ZoneLyrGet(Str255("EG"), Str255("CON"), false, l));
  EXPECT_TRUE(ZoneLyrGet(Str255("LONG5"), Str255("CON"), false, l));
}

TEST_F(ZoneTableTest, ShiftF9OfTheChangeCommandShowsTheTableAndReturnsToItsMenu) {
  Zone("EG", "CON", 0, 2.5f * kM);
  ScriptedSession s;
  s.Start(562);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(19), ScriptedSession::Msg(4982, 8));
  const std::string menu = s.MenuName();
  // OK applies the table's levels, Storno (and Escape, which is Storno in
  // the dialog) leaves them; either way the table is shown once and the
  // change command's main menu asks again.
  const struct {
    const char* what;
    bool confirm;
    float hite;  // EG's upper level afterwards
  } cases[] = {{"Storno", false, 2.5f * kM}, {"OK", true, 3 * kM}, {"Storno again", false, 3 * kM}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    script_.given.clear();
    script_.confirm = c.confirm;
    script_.edits["EG"] = {0, 3 * kM};
    s.Key(348).Run();
    EXPECT_EQ(script_.given.size(), 1u) << "the table is shown once";
    EXPECT_EQ(s.KeyLabel(19), ScriptedSession::Msg(4982, 8));  // back in the main menu
    EXPECT_EQ(s.MenuName(), menu);
    TLyrRec l;
    float b = 0, h = 0;
    ASSERT_TRUE(ZoneLyrGet(Str255("EG"), Str255("CON"), false, l));
    ASSERT_TRUE(LyrGetWorkspace(l, b, h));
    EXPECT_NEAR(h, c.hite, 1e-2);
  }
  script_.given.clear();
  script_.confirm = true;
  // Without an editor installed the key shows the table is not there.
  ZoneTableFormFactory() = nullptr;
  s.Key(348).Run();
  EXPECT_TRUE(script_.given.empty());
  s.Key(349);
  EXPECT_FALSE(s.Run());
}

TEST_F(ZoneTableTest, TheNameListIsSortedWithoutDuplicatesAndHoldsAHundred) {
  TZoneList list;
  for (const char* n : {"OG", "EG", "OG", "KG"}) ZoneListInsert(list, n);
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(list.names[0], "EG");
  EXPECT_EQ(list.names[2], "OG");
  for (int i = 0; i < 150; ++i) ZoneListInsert(list, std::to_string(1000 + i));
  EXPECT_EQ(list.count, kZoneListMax);
  struct Case {
    std::string in;
    bool ok;
    std::string out;
  } cases[] = {{"eg", true, "EG"}, {"", false, ""}, {" X", false, ""}, {"ABCDE", false, ""}, {"1.og", true, "1.OG"}};
  for (Case c : cases) {
    EXPECT_EQ(ZoneNameQualifies(c.in), c.ok) << c.in;
    if (c.ok) {
      EXPECT_EQ(c.in, c.out);
    }
  }
}

}  // namespace
