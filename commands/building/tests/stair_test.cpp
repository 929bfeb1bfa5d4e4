// The stair command through the input gate: every stair type placed through
// the program's host and compared with the stair library's own slabs and
// plan symbol; the height from the zone; Cancel, a refused stair, a height
// of 0 and a stair outside the step rule change nothing; one undo step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sys/dynlib.h"
#include "shell/dispatch.h"
#include "commands/building/elements/sizeinfo.h"
#include "commands/building/stairs/staircmd.h"
#include "commands/building/stairs/stairlib.h"
#include "commands/building/stairs/stairstore.h"
#include "commands/edit2d/identify/clientmenus.h"
#include "commands/building/identify/identcmds.h"
#include "commands/building/tests/wall_session.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/geometry/polyvert.h"
#include "libs/designvis/include/designvis.h"
#include "platform/text/codepage.h"
#include "kernel/database/attributes.h"

namespace {

constexpr int16_t kF1 = 315, kShiftF1 = 340, kShiftF2 = 341, kShiftF3 = 342, kExit = 349;

// What the dialog does in a test: confirms the stair as it is, or edits it
// first, or cancels.
int g_dialogCalls = 0;
std::function<int32_t(TREPPE*)> g_dialogAnswer;
// The textures the dialog was opened with, and those it confirms (when set).
std::vector<std::string> g_texturesIn, g_texturesChosen;
int32_t Dialog(TREPPE* t, std::vector<std::string>& textures) {
  ++g_dialogCalls;
  g_texturesIn = textures;
  const int32_t ok = g_dialogAnswer ? g_dialogAnswer(t) : 1;
  if (ok == 1 && !g_texturesChosen.empty()) textures = g_texturesChosen;
  return ok;
}

// The library's own output, read straight from its entries.
struct Own {
  std::vector<std::vector<std::array<float, 6>>> slabs;
  std::vector<int> modes;
  std::vector<std::array<float, 4>> lines;
  float footX = 0, footY = 0;
};
std::vector<int>* g_modes = nullptr;
std::vector<std::vector<std::array<float, 6>>>* g_own = nullptr;
void OwnSlab(int32_t, const void* group) {
  const auto* g = static_cast<const SLAP_GRUPPE*>(group);
  if (g->count < 3) return;  // no face to place
  std::vector<std::array<float, 6>> s;
  for (int32_t i = 0; i < g->count; ++i) {
    const SlapEcke& e = g->elements[i];
    s.push_back({e.a[0], e.a[1], e.a[2], e.b[0], e.b[1], e.b[2]});
  }
  g_own->push_back(s);
  g_modes->push_back(g->mode);
}
// The placed stair of the type, built again by the library alone.
Own LibraryOutput(TStairLib& lib, int32_t type, float heightCm) {
  Own o;
  const TREPPE* placed = StairOfType(type);
  EXPECT_NE(placed, nullptr);
  TREPPE* t = nullptr;
  if (!placed || lib.CopyHandle(placed, &t) != 1 || !t) return o;
  TREPPEN_INFO info{};
  lib.EvalInfo(t, &info, 1);
  EXPECT_NEAR(info.Hoehe, heightCm, 0.01);
  g_own = &o.slabs;
  g_modes = &o.modes;
  lib.SetSlapCallback(0, &OwnSlab);
  EXPECT_EQ(lib.Generate(t, nullptr, nullptr), 1) << type;
  lib.SetSlapCallback(0, nullptr);
  g_own = nullptr;
  TREPPE_ERSATZ2D r{};
  r.lStiftA = 1, r.lStiftB = 2;
  if (lib.SymbolMake(t, &r)) {
    for (int32_t i = 0; i < r.lLinien; ++i) {
      const float* c = r.pKoordinaten + 4 * i;
      o.lines.push_back({c[0], c[1], c[2], c[3]});
    }
    o.footX = r.fFussX, o.footY = r.fFussY;
  }
  lib.SymbolFree(&r);
  lib.FreeHandle(t);
  return o;
}

class StairCommandTest : public WallSession {
 protected:
  void SetUp() override {
    WallSession::SetUp();
    if (HasFatalFailure()) return;
    // The user's station (the family ini file's folder, where the
    // stair-maker's catalogue is put) in the test's own folder.
    config_ = (dir_ / "config").string();
    std::filesystem::create_directories(config_);
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    RegisterStairCommand();
    g_dialogCalls = 0;
    g_dialogAnswer = nullptr;
    g_texturesIn.clear();
    g_texturesChosen.clear();
    SetStairDialogProc(&Dialog);
    lib = StairLib();
    ASSERT_NE(lib, nullptr);
    // The design core keeps the family ini file's path from its first
    // look-up (the user's station does not move while the program runs);
    // each test has a station of its own, so the core is told this one.
    if (plat::LibHandle core = plat::FindLoadedLibrary("designcore")) {
      using TGetParvoTyp = int32_t (*)();
      using TSetStartup = void (*)(int32_t, const char*, const char*);
      auto product = plat::GetProc<TGetParvoTyp>(core, "GetParvoTyp");
      auto startup = plat::GetProc<TSetStartup>(core, "dc_set_startup");
      const std::string ini = config_ + "/archdesk/Parvo.ini";
      if (product && startup) startup(product(), ini.c_str(), nullptr);
      plat::FreeLibrary(core);
    }
  }
  void TearDown() override {
    SetStairDialogProc(nullptr);
    g_dialogAnswer = nullptr;
    WallSession::TearDown();
  }
  // The command from the menu: the kind's key, the construction toggled
  // when asked, the start point and a point due east of it (or `to`).
  void PlaceKind(ScriptedSession& s, int kind, bool toggle, TVec3 at, const TVec3* to = nullptr) {
    s.Key(int16_t(kF1 + kind - 1)).Run();
    if (toggle) s.Key(kShiftF1).Run();
    s.Click(at.x, at.y).Run();
    if (to) s.Click(to->x, to->y).Run();
    else s.Click(at.x + 5000, at.y).Run();
  }
  // A layer outside the zones, made like the zone's and made current.
  void PlainLayerCurrent(TLyrRec& plain) {
    TLyrRec cur;
    ASSERT_TRUE(GetLyr(con, cur));
    ASSERT_TRUE(LyrCreate(plain));
    LyrCopySettings(cur.own, plain);
    std::memcpy(plain.name, "PLAIN   ", sizeof plain.name);
    ASSERT_TRUE(LyrAppend(plain) && PutLyr(plain));
    DwgSetCurLayer(plain.own);
  }
  std::vector<TEntRec> Kind(const std::vector<TEntRec>& es, int16_t kind) {
    std::vector<TEntRec> out;
    for (const TEntRec& e : es)
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  TStairLib* lib = nullptr;
  std::string config_;
};

constexpr float kUnits = kStairUnitsPerMetre;
constexpr float kHeightCm = 3000 / kStairUnitsPerMetre * 100;  // zone A's 3000 units

// Every type of the dialog's list (the stair-maker's exclusive edition,
// which the menu does not offer, below), by the menu's kind and
// construction:
// placed through the host, the drawing holds the library's own slabs on the
// stair layer and its symbol's lines on the current layer, placed at the
// walking line's foot.
TEST_F(StairCommandTest, EveryTypeIsPlacedAsTheLibraryBuildsIt) {
  struct Case {
    int kind;
    bool timber;
    int32_t type;
  } cases[] = {{1, true, 0},  {1, false, 1},  {2, true, 2},  {2, false, 3},  {3, true, 4},  {3, false, 5},
               {4, true, 6},  {4, false, 7},  {7, true, 8},  {7, false, 9},  {5, true, 10}, {5, false, 11},
               {6, true, 12}, {8, true, 13},  {9, true, 14},  {9, false, 15}, {10, true, 16}};
  ScriptedSession s;
  s.Start(kCmdStair);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(Utf8(s.Prompt()), "Schodiště: počáteční bod nebo zvolte druh");
  bool timber = true;
  const TLglAddr stairs = ZoneLayer("SCH", true);
  const float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_EQ(StairTypeCode(int16_t(c.kind), c.timber), c.type);
    const size_t before3d = On(stairs).size(), beforePlan = On(con).size();
    const bool toggle = timber != c.timber && c.kind != 6 && c.kind != 8 && c.kind != 10;
    if (toggle) timber = c.timber;
    const int calls = g_dialogCalls;
    PlaceKind(s, c.kind, toggle, TVec3{x, 0, 0});
    EXPECT_EQ(g_dialogCalls, calls + 1);
    const Own own = LibraryOutput(*lib, c.type, kHeightCm);
    ASSERT_FALSE(own.slabs.empty());
    const std::vector<TEntRec> all3d = On(stairs), allPlan = On(con);
    const std::vector<TEntRec> new3d(all3d.begin() + long(before3d), all3d.end());
    const std::vector<TEntRec> plan(allPlan.begin() + long(beforePlan), allPlan.end());
    // A point of the library's frame where the drawing has it: from the
    // foot, climbing east (the stair-maker's models climb along their y
    // axis: turned a quarter to the right).
    const bool turned = c.type == 16;
    auto px = [&](float fx, float fy) { return x + (turned ? fy - own.footY : fx - own.footX) * kUnits; };
    auto py = [&](float fx, float fy) { return (turned ? own.footX - fx : fy - own.footY) * kUnits; };
    // The symbol: one line per library line, at the same place.
    ASSERT_EQ(plan.size(), own.lines.size()) << Utf8(s.Info()) << " / " << Utf8(s.Prompt());
    for (size_t i = 0; i < plan.size(); ++i) {
      ASSERT_EQ(plan[i].kind, VXEntLin);
      const auto& l = own.lines[i];
      EXPECT_NEAR(plan[i].lin.pt1.x, px(l[0], l[1]), 0.5);
      EXPECT_NEAR(plan[i].lin.pt1.y, py(l[0], l[1]), 0.5);
      EXPECT_NEAR(plan[i].lin.pt2.x, px(l[2], l[3]), 0.5);
      EXPECT_NEAR(plan[i].lin.pt2.y, py(l[2], l[3]), 0.5);
    }
    // The slabs: each library slab one slab entity with its face A outline
    // and face B above it, or, not a closed prism, its closed faces and one
    // quadrilateral per side.
    size_t at = 0;
    for (size_t k = 0; k < own.slabs.size(); ++k) {
      const auto& slab = own.slabs[k];
      ASSERT_LT(at, new3d.size()) << k;
      const TEntRec& e = new3d[at];
      auto expectAt = [&](const TVec3& p, const std::array<float, 6>& v, int off) {
        EXPECT_NEAR(p.x, px(v[size_t(off)], v[size_t(off) + 1]), 0.5);
        EXPECT_NEAR(p.y, py(v[size_t(off)], v[size_t(off) + 1]), 0.5);
        EXPECT_NEAR(p.z, v[size_t(off) + 2] * kUnits, 0.5);
      };
      if (e.kind == VXEntSlb) {
        ASSERT_EQ(size_t(e.ply.npnts), slab.size());
        for (size_t i = 0; i < slab.size(); ++i) {
          expectAt(e.ply.poly[i], slab[i], 0);
          EXPECT_EQ(e.ply.isln[i], 1) << "edge " << i << " of slab " << k << " is not drawn";
        }
        expectAt(e.ply.thick, slab[0], 3);
        ++at;
        continue;
      }
      const int mode = own.modes[k];
      ASSERT_EQ(e.kind, VXEntPly) << k;
      if (mode & 1)
        for (size_t i = 0; i < slab.size() && i < 36; ++i) expectAt(e.ply.poly[i], slab[i], 0);
      const size_t faces = ((mode & 1) ? 1 : 0) + ((mode & 2) ? 1 : 0) + slab.size();
      ASSERT_LE(at + faces, new3d.size()) << k;
      const TEntRec& side = new3d[at + faces - slab.size()];
      expectAt(side.ply.poly[0], slab[0], 0);
      expectAt(side.ply.poly[2], slab[1], 3);
      at += faces;
    }
    EXPECT_EQ(at, new3d.size());
    EXPECT_GT(new3d.size(), 0u);
    // Placed one over another: each compared by what it added.
  }
  EXPECT_FALSE(s.Key(kExit).Run());
}

// The stair rises the zone's height; Cancel leaves the drawing; one undo
// step takes a placed stair away whole.
TEST_F(StairCommandTest, ZoneHeightCancelAndOneUndoStep) {
  float base = -1, height = -1;
  ASSERT_TRUE(StairZoneLevels(base, height));
  EXPECT_FLOAT_EQ(base, 0);
  EXPECT_FLOAT_EQ(height, 3000);
  // A zone above sets the storey height.
  TLyrRec up;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("B"), ShortStr<3>("CON"), true, up));
  ASSERT_TRUE(LyrSetWorkspace(up, 3500, 6000));
  ASSERT_TRUE(StairZoneLevels(base, height));
  EXPECT_FLOAT_EQ(height, 3500);
  float seen = 0;
  g_dialogAnswer = [&](TREPPE* t) {
    TREPPEN_INFO info{};
    lib->EvalInfo(t, &info, 1);
    seen = info.Hoehe;
    return 0;
  };
  ScriptedSession s;
  s.Start(kCmdStair);
  s.Run();
  const size_t before = AllEntities().size();
  PlaceKind(s, 1, false, TVec3{0, 0, 0});
  EXPECT_NEAR(seen, 3500 / kUnits * 100, 0.01);
  EXPECT_EQ(AllEntities().size(), before);
  EXPECT_EQ(UndoStepCount(), 0);
  g_dialogAnswer = nullptr;
  // Climbing north: the plan symbol runs up from the start point.
  const TVec3 north{0, 5000, 0};
  PlaceKind(s, 1, false, TVec3{0, 0, 0}, &north);
  EXPECT_GT(AllEntities().size(), before);
  EXPECT_EQ(UndoStepCount(), 1);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const TEntRec& e : On(con))
    if (e.kind == VXEntLin)
      for (const TVec3& p : {e.lin.pt1, e.lin.pt2})
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  EXPECT_GT(maxY - minY, 2 * (maxX - minX));
  EXPECT_GT(minY, -MmUnits(300));  // the foot circle's radius below the start at most
  EXPECT_EQ(Utf8(s.Info()), "Schodiště umístěno.");
  s.Key(kExit).Run();
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_EQ(AllEntities().size(), before);
}

// A storey 2.68 m high: the straight stair from two clicks offers the rise
// that climbs it in its risers (16 risers of 16.75 cm, not the new stair's
// 17.5 cm, which climb 2.80 m), and the step 2 rises + going from it.
TEST_F(StairCommandTest, TheDialogOffersTheRiseThatClimbsTheStoreyHeight) {
  TLyrRec up;
  ASSERT_TRUE(ZoneLyrGet(ShortStr<8>("B"), ShortStr<3>("CON"), true, up));
  ASSERT_TRUE(LyrSetWorkspace(up, 2.68f * kUnits, 6000));
  TREPPEN_INFO seen{};
  g_dialogAnswer = [&](TREPPE* t) {
    lib->EvalInfo(t, &seen, 1);
    return 0;
  };
  ScriptedSession s;
  s.Start(kCmdStair);
  s.Run();
  PlaceKind(s, 1, false, TVec3{0, 0, 0});
  g_dialogAnswer = nullptr;
  EXPECT_NEAR(seen.Hoehe, 268, 0.01);
  ASSERT_GE(seen.Steigungen, 2);
  EXPECT_NEAR(seen.Steigungen * seen.Steigung, seen.Hoehe, 0.1) << seen.Steigungen << " x " << seen.Steigung;
  EXPECT_NEAR(seen.Schrittmass, 2 * seen.Steigung + seen.Auftritt, 0.01);
  s.Key(kExit).Run();
}

// Bad input: a height of 0, a stair outside the step rule and a stair the
// library refuses each leave the drawing as it was, with a Czech message.
TEST_F(StairCommandTest, BadStairsChangeNothing) {
  struct Case {
    const char* name;
    std::function<int32_t(TREPPE*)> edit;
    const char* info;
  } cases[] = {
      {"height 0",
       [&](TREPPE* t) {
         TREPPEN_INFO i{};
         lib->EvalInfo(t, &i, 1);
         i.Hoehe = 0;
         lib->EvalInfo(t, &i, 0);
         return 1;
       },
       "Výška schodiště je 0: zadejte kladnou výšku, výkres beze změny."},
      {"step rule",
       [&](TREPPE* t) {
         TREPPEN_INFO i{};
         lib->EvalInfo(t, &i, 1);
         i.Optimal = 0;
         i.Steigungen = 4;  // 4 rises over the storey: far too steep
         lib->EvalInfo(t, &i, 0);
         return 1;
       },
       "Stupně mimo pravidlo kroku (2 výšky + hloubka 58 až 68 cm), beze změny."},
  };
  ScriptedSession s;
  s.Start(kCmdStair);
  s.Run();
  const size_t before = AllEntities().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_dialogAnswer = c.edit;
    PlaceKind(s, 1, false, TVec3{0, 0, 0});
    EXPECT_EQ(AllEntities().size(), before);
    EXPECT_EQ(Utf8(s.Info()), c.info);
    EXPECT_EQ(UndoStepCount(), 0);
  }
  // The kept stair is still the good one.
  g_dialogAnswer = nullptr;
  PlaceKind(s, 1, false, TVec3{0, 0, 0});
  EXPECT_GT(AllEntities().size(), before);
  s.Key(kExit).Run();
}

// No kind of the menu is refused: every kind in every construction it has
// (the concrete polygonal stair and the stair-maker's two editions
// included, these from the catalogue's default plan shape that the
// placing puts into the user's station) is placed with the library's
// slabs and plan symbol.
TEST_F(StairCommandTest, NoKindIsRefused) {
  ScriptedSession s;
  s.Start(kCmdStair);
  s.Run();
  bool timber = true;
  for (int kind = 1; kind <= 10; ++kind)
    for (bool wood : {true, false}) {
      const bool single = kind == 6 || kind == 8 || kind == 10;
      if (single && !wood) continue;
      SCOPED_TRACE(std::to_string(kind) + (wood ? " timber" : " solid"));
      const bool toggle = !single && timber != wood;
      if (toggle) timber = wood;
      const size_t before = AllEntities().size();
      const int steps = UndoStepCount();
      PlaceKind(s, kind, toggle, TVec3{0, 0, 0});
      EXPECT_GT(AllEntities().size(), before) << Utf8(s.Info());
      EXPECT_EQ(UndoStepCount(), steps + 1);
      EXPECT_NE(Utf8(s.Info()), "Schodiště nelze z těchto hodnot sestavit, výkres zůstává beze změny.");
    }
  // The stair-maker's exclusive edition (F10, Shift+F1), from the same
  // catalogue.
  const size_t before = AllEntities().size();
  EXPECT_EQ(StairOfType(17), nullptr);
  PlaceKind(s, 10, true, TVec3{0, 0, 0});
  EXPECT_EQ(Utf8(s.Info()), "Schodiště umístěno.");
  EXPECT_GT(AllEntities().size(), before);
  ASSERT_NE(StairOfType(17), nullptr);
  TREPPEN_INFO info{};
  TREPPE* t = nullptr;
  ASSERT_EQ(lib->CopyHandle(StairOfType(17), &t), 1);
  lib->EvalInfo(t, &info, 1);
  EXPECT_EQ(info.Dialogtyp, 17);
  lib->FreeHandle(t);
  // The catalogue went into the user's station, beside the family ini file.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(config_) / "archdesk/Standard/kenngott/z2v251r6.ini"));
  s.Key(kExit).Run();
}

// The entities of placed stairs (any layer) and the top of their slabs.
struct Placed {
  std::vector<TEntRec> all;
  float top = -1e9f;
  size_t holders = 0;
};
Placed StairEntities(const std::vector<TEntRec>& es) {
  Placed p;
  for (const TEntRec& e : es) {
    if (e.user2 != kStairDesignTag) continue;
    p.all.push_back(e);
    if (e.kind == VXEntSlb || e.kind == VXEntPly)
      for (int i = 0; i < e.ply.npnts; ++i) p.top = std::max(p.top, float(e.ply.poly[i].z));
    if (e.kind == VXEntSlb) p.top = std::max(p.top, float(e.ply.thick.z));
    TEntRec holder;
    std::vector<TEntRec> members;
    TStairStored stored;
    if (StairFindPlaced(e, holder, members) && LglAddrEqual(holder.own, e.own))
      ++p.holders;
  }
  return p;
}

// A placed spiral stair is opened again by a pick, through the command's
// Shift+F2 and through identify: its dialog gets the stair as it was placed
// (its height, its textures), Storno changes nothing, OK replaces its
// entities in one undo step with the new height, and undo brings the old
// stair back whole.
TEST_F(StairCommandTest, ASpiralsHeightIsEditedByAPick) {
  ScriptedSession s;
  s.Start(kCmdStair);
  s.Run();
  // The dialog's texture names are platform texts (ANSI); the drawing keeps
  // them in its own code page.
  const std::string czech = plat::Utf8ToAnsi("Příliš žluťoučký kůň úpěl ďábelské ódy.jpg");
  const std::vector<std::string> chosen = {"Buk.jpg", czech, "", plat::Utf8ToAnsi("Žula.png")};
  g_texturesChosen = chosen;
  PlaceKind(s, 6, false, TVec3{0, 0, 0});
  ASSERT_EQ(Utf8(s.Info()), "Schodiště umístěno.");
  g_texturesChosen.clear();
  const Placed first = StairEntities(AllEntities());
  ASSERT_FALSE(first.all.empty());
  EXPECT_EQ(first.holders, 1u);
  // The top of the railing over the stair's 3000 units.
  const float railing = first.top - 3000;
  EXPECT_GT(railing, 0.5f * kUnits);
  EXPECT_LT(railing, 1.5f * kUnits);
  // The slabs of a part with a texture carry it.
  int textured = 0;
  for (const TEntRec& e : first.all) {
    const std::string t = StairTextureOf(e);
    if (t.empty()) continue;
    ++textured;
    EXPECT_TRUE(t == chosen[0] || t == chosen[1] || t == chosen[3]) << t;
    if (t == czech) {
      TAtrRec a;
      ASSERT_TRUE(AtrFind(e.firstAtr, ShortStr<12>(kStairTextureAttr).b, a));
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.s.str + 1), a.s.str[0]),
                plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy.jpg"));
    }
  }
  EXPECT_GT(textured, 0);
  // A slab of the stair, picked near its start.
  TVec3 at = first.all.front().ply.poly[0];
  for (const TEntRec& e : first.all)
    if (e.kind == VXEntLin) {
      at = e.lin.pt1;
      break;
    }
  ASSERT_EQ(UndoStepCount(), 1);
  // Storno: nothing changes.
  float seen = 0;
  g_dialogAnswer = [&](TREPPE* t) {
    TREPPEN_INFO i{};
    lib->EvalInfo(t, &i, 1);
    seen = i.Hoehe;
    return 0;
  };
  s.Key(kShiftF2).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Schodiště: ukažte umístěné schodiště");
  s.Click(at.x, at.y).Run();
  EXPECT_NEAR(seen, kHeightCm, 0.05);
  EXPECT_EQ(g_texturesIn, chosen);
  EXPECT_EQ(Utf8(s.Info()), "Úprava schodiště zrušena, výkres beze změny.");
  EXPECT_EQ(StairEntities(AllEntities()).all.size(), first.all.size());
  EXPECT_EQ(UndoStepCount(), 1);
  // A miss says so.
  s.Key(kShiftF2).Run();
  s.Click(at.x + 400000, at.y + 400000).Run();
  EXPECT_EQ(Utf8(s.Info()), "Tady není umístěné schodiště.");
  // OK with a lower stair: 2.5 m.
  g_dialogAnswer = [&](TREPPE* t) {
    TREPPEN_INFO i{};
    lib->EvalInfo(t, &i, 1);
    i.Hoehe = 250;
    i.Optimal = 1;
    lib->EvalInfo(t, &i, 0);
    return 1;
  };
  s.Key(kShiftF2).Run();
  s.Click(at.x, at.y).Run();
  EXPECT_EQ(Utf8(s.Info()), "Schodiště upraveno.");
  const Placed edited = StairEntities(AllEntities());
  EXPECT_EQ(edited.holders, 1u);
  EXPECT_NEAR(edited.top, 2.5f * kUnits + railing, 2);
  EXPECT_EQ(UndoStepCount(), 2);
  s.Key(kExit).Run();
  // Identify opens it too: up to 2.8 m.
  RegisterClientMenus();
  RegisterIdentifyCommands();
  g_dialogAnswer = [&](TREPPE* t) {
    TREPPEN_INFO i{};
    lib->EvalInfo(t, &i, 1);
    seen = i.Hoehe;
    i.Hoehe = 280;
    lib->EvalInfo(t, &i, 0);
    return 1;
  };
  ScriptedSession id;
  id.Start(1119);
  id.Run();
  id.Click(at.x, at.y).Run();
  EXPECT_NEAR(seen, 250, 0.05);
  EXPECT_EQ(Utf8(id.Info()), "Schodiště upraveno.");
  EXPECT_NEAR(StairEntities(AllEntities()).top, 2.8f * kUnits + railing, 2);
  EXPECT_EQ(UndoStepCount(), 3);
  id.Key(kExit).Run();
  // Undone twice: the stair as first placed, whole.
  ASSERT_TRUE(UndoStepGlobal());
  ASSERT_TRUE(UndoStepGlobal());
  const Placed back = StairEntities(AllEntities());
  EXPECT_EQ(back.all.size(), first.all.size());
  EXPECT_EQ(back.holders, 1u);
  EXPECT_NEAR(back.top, first.top, 0.5);
}

// A polyline of the points on the current layer.
TEntRec Pline(const std::vector<TVec3>& pts, bool closed, const std::vector<float>& bulges = {}) {
  TEntRec e;
  EntInit(e, VXEntPln);
  EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
  e.pln.pclos = closed ? 1 : 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    TPolyvertRec v;
    PolyvertInit(v);
    v.point = pts[i];
    if (i < bulges.size() && bulges[i] != 0) v.kind = kVertArc, v.bulge = bulges[i];
    EXPECT_TRUE(PolyvertAdd(v, e.pln.firstVert, e.pln.lastVert));
  }
  EXPECT_TRUE(EntUpdate(e));
  return e;
}

// The box of the newest placed stair's plan lines.
struct Box {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
};
Box PlanBox(const std::vector<TEntRec>& es, int16_t id) {
  Box b;
  for (const TEntRec& e : es)
    if (e.kind == VXEntLin && e.user2 == kStairDesignTag && e.user1 == id)
      for (const TVec3& q : {e.lin.pt1, e.lin.pt2})
        b.x0 = std::min(b.x0, q.x), b.y0 = std::min(b.y0, q.y), b.x1 = std::max(b.x1, q.x), b.y1 = std::max(b.y1, q.y);
  return b;
}

// Shift+F3 places by a polyline: the polygonal stair along an open
// polyline (its plan line), a straight stair fitted into the closed
// outline of its stair well, climbing along the well's first side; an open
// polyline for a well, a pick of no polyline and a polygonal line of too
// many corners are told and change nothing.
TEST_F(StairCommandTest, PlacedByAnOutlineOrIntoAWell) {
  const float m = kUnits;
  ScriptedSession s;
  s.Start(kCmdStair);
  s.Run();
  // The polygonal stair (F9, timber) along an L of 2 m and 1.5 m.
  Pline({{10 * m, 0, 0}, {12 * m, 0, 0}, {12 * m, 1.5f * m, 0}}, false);
  s.Key(int16_t(kF1 + 8)).Run();
  s.Key(kShiftF3).Run();
  EXPECT_EQ(Utf8(s.Prompt()), "Schodiště: ukažte křivku půdorysu nebo uzavřenou křivku otvoru");
  s.Click(11 * m, 0).Run();
  ASSERT_EQ(Utf8(s.Info()), "Schodiště umístěno.");
  const Box poly = PlanBox(AllEntities(), 1);
  // The flight lies beside its plan line, within its width (below 2 m).
  EXPECT_GT(poly.x0, 10 * m - 0.3f * m);
  EXPECT_LT(poly.x0, 10 * m + 0.5f * m);
  EXPECT_GT(poly.x1, 11.5f * m);
  EXPECT_LT(poly.x1, 12 * m + 2 * m);
  EXPECT_GT(poly.y1, 1.2f * m);
  EXPECT_LT(poly.y1, 1.5f * m + 0.5f * m);
  EXPECT_LT(poly.y0, 0.5f * m);
  EXPECT_GT(poly.y0, -2 * m);
  // A straight stair (F1, solid) into a well of 1.2 m by 4.5 m whose first
  // side runs north: the stair climbs north inside it.
  Pline({{0, 0, 0}, {0, 4.5f * m, 0}, {-1.2f * m, 4.5f * m, 0}, {-1.2f * m, 0, 0}}, true);
  s.Key(kF1).Run();
  s.Key(kShiftF1).Run();
  s.Key(kShiftF3).Run();
  s.Click(0, 2 * m).Run();
  ASSERT_EQ(Utf8(s.Info()), "Schodiště umístěno.");
  const Box well = PlanBox(AllEntities(), 2);
  const float tol = 0.05f * m;
  EXPECT_GT(well.x0, -1.2f * m - tol);
  EXPECT_LT(well.x1, tol);
  EXPECT_GT(well.y0, -0.15f * m);
  EXPECT_LT(well.y1, 4.5f * m + tol);
  // The flight fills the well (the foot circle stands out behind it).
  EXPECT_GT(well.y1, 4.5f * m - tol);
  EXPECT_LT(well.y0, -0.1f * m);
  EXPECT_GT(well.y1 - well.y0, 3 * m);  // it climbs along the well
  EXPECT_GT(well.x1 - well.x0, 0.8f * m);
  EXPECT_LT(well.x1 - well.x0, 1.2f * m + tol);
  // A polygonal stair along a half circle of 1.2 m radius (an arc of the
  // polyline, taken by points along it, not by its chord).
  Pline({{20 * m, 0, 0}, {22.4f * m, 0, 0}}, false, {1});
  s.Key(int16_t(kF1 + 8)).Run();
  s.Key(kShiftF3).Run();
  s.Click(21.2f * m, -1.2f * m).Run();
  ASSERT_EQ(Utf8(s.Info()), "Schodiště umístěno.");
  const Box arc = PlanBox(AllEntities(), 3);
  EXPECT_LT(arc.y0, -1 * m);
  EXPECT_GT(arc.x1 - arc.x0, 2.2f * m);
  // Faults (a straight stair): nothing added, each told.
  s.Key(kF1).Run();
  const size_t before = AllEntities().size();
  struct Case {
    std::vector<TVec3> pts;
    bool closed;
    int kindKey;
    TVec3 click;
    const char* info;
  } cases[] = {
      {{{15 * m, -3 * m, 0}, {18 * m, -3 * m, 0}}, false, 0, {16 * m, -3 * m, 0},
       "Otvor pro schodiště musí být uzavřená křivka s nejméně 3 vrcholy."},
      {{}, false, 0, {16 * m, -8 * m, 0}, "Tady není křivka."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info);
    if (!c.pts.empty()) Pline(c.pts, c.closed);
    const size_t now = AllEntities().size();
    s.Key(kShiftF3).Run();
    s.Click(c.click.x, c.click.y).Run();
    EXPECT_EQ(Utf8(s.Info()), c.info);
    EXPECT_EQ(AllEntities().size(), now);
  }
  std::vector<TVec3> many;
  for (int i = 0; i < 31; ++i) many.push_back({15 * m + float(i) * 0.15f * m, -5 * m + float(i % 2) * 0.2f * m, 0});
  Pline(many, false);
  s.Key(int16_t(kF1 + 8)).Run();
  const size_t now = AllEntities().size();
  s.Key(kShiftF3).Run();
  s.Click(15.075f * m, -4.9f * m).Run();
  EXPECT_EQ(Utf8(s.Info()), "Půdorys polygonálního schodiště má 2 až 30 vrcholů.");
  EXPECT_EQ(AllEntities().size(), now);
  EXPECT_GT(now, before);
  s.Key(kExit).Run();
}

// The stair-maker's stair climbs towards the point shown, as the other
// kinds do (its model climbs along its own y axis), and fills a well along
// the well's first side.
TEST_F(StairCommandTest, TheStairMakersStairClimbsWhereItIsShown) {
  const float m = kUnits;
  ScriptedSession s;
  s.Start(kCmdStair);
  s.Run();
  PlaceKind(s, 10, false, TVec3{0, 0, 0});  // towards the east
  const Box east = PlanBox(AllEntities(), 1);
  EXPECT_GT(east.x1 - east.x0, 2 * (east.y1 - east.y0));
  EXPECT_GT(east.x0, -0.3f * m);  // it starts at the point
  // A well of 1 m by 4 m whose first side runs north.
  Pline({{10 * m, 0, 0}, {10 * m, 4 * m, 0}, {9 * m, 4 * m, 0}, {9 * m, 0, 0}}, true);
  s.Key(kShiftF3).Run();
  s.Click(10 * m, 2 * m).Run();
  ASSERT_EQ(Utf8(s.Info()), "Schodiště umístěno.");
  const Box well = PlanBox(AllEntities(), 2);
  EXPECT_GT(well.y1 - well.y0, 2 * (well.x1 - well.x0));
  EXPECT_GT(well.x0, 9 * m - 0.2f * m);
  EXPECT_LT(well.x1, 10 * m + 0.2f * m);
  EXPECT_GT(well.y0, -0.3f * m);
  s.Key(kExit).Run();
}

// The stair layer a placing makes (the zone's "SCH", or "SCHODY" outside
// zones) goes again with the placing's undo and comes back with its redo;
// a layer that was there stays.
TEST_F(StairCommandTest, AStairLayerMadeByAPlacingGoesWithItsUndo) {
  auto layerNamed = [](const char* name) {
    TLglAddr at = kNilAddr;
    return LyrFind(ShortStr<8>(name), at) ? at : kNilAddr;
  };
  ScriptedSession s;
  s.Start(kCmdStair);
  s.Run();
  // In zone A: its stair layer is made with the stair.
  ASSERT_TRUE(IsNil(ZoneLayer("SCH")));
  const int16_t layers = Dwg()->layerCount;
  const size_t before = AllEntities().size();
  PlaceKind(s, 1, false, TVec3{0, 0, 0});
  ASSERT_FALSE(IsNil(ZoneLayer("SCH")));
  EXPECT_EQ(Dwg()->layerCount, layers + 1);
  const size_t placed = AllEntities().size();
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(IsNil(ZoneLayer("SCH")));
  EXPECT_EQ(Dwg()->layerCount, layers);
  EXPECT_EQ(AllEntities().size(), before);
  ASSERT_TRUE(RedoStep());
  EXPECT_FALSE(IsNil(ZoneLayer("SCH")));
  EXPECT_EQ(AllEntities().size(), placed);
  // A second stair on the layer that is there: its undo keeps the layer.
  PlaceKind(s, 1, false, TVec3{5000, 0, 0});
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_FALSE(IsNil(ZoneLayer("SCH")));
  EXPECT_EQ(AllEntities().size(), placed);
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(IsNil(ZoneLayer("SCH")));
  s.Key(kExit).Run();
  // Outside every zone: "SCHODY".
  TLyrRec plain;
  PlainLayerCurrent(plain);
  DwgSetF32(kS1BaseHeight, 0);
  DwgSetF32(kS1TopHeight, MmUnits(2750));
  const int16_t plainLayers = Dwg()->layerCount;
  ScriptedSession t;
  t.Start(kCmdStair);
  t.Run();
  PlaceKind(t, 1, false, TVec3{0, 0, 0});
  EXPECT_FALSE(IsNil(layerNamed("SCHODY")));
  t.Key(kExit).Run();
  ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(IsNil(layerNamed("SCHODY")));
  EXPECT_EQ(Dwg()->layerCount, plainLayers);
  EXPECT_TRUE(On(plain.own).empty());
}

// Outside every zone the stair spans the drawing's heights, and the info
// line names the setting it came from.
TEST_F(StairCommandTest, OutsideAZoneTheDrawingsHeightsAreNamed) {
  TLyrRec plain;
  PlainLayerCurrent(plain);
  float base = 0, height = 0;
  EXPECT_FALSE(StairZoneLevels(base, height));
  DwgSetF32(kS1BaseHeight, 0);
  DwgSetF32(kS1TopHeight, MmUnits(2750));
  const char* named = "Hladina není v zóně: výška schodiště z Z-báze a Z-výšky (Architektura>Zóna)";
  float seen = 0;
  g_dialogAnswer = [&](TREPPE* t) {
    TREPPEN_INFO info{};
    lib->EvalInfo(t, &info, 1);
    seen = info.Hoehe;
    return 1;
  };
  ScriptedSession s;
  s.Start(kCmdStair);
  s.Run();
  EXPECT_EQ(Utf8(s.Info()), named);
  PlaceKind(s, 1, false, TVec3{0, 0, 0});
  EXPECT_NEAR(seen, 275, 0.01);
  EXPECT_EQ(Utf8(s.Info()), named);
  EXPECT_FALSE(On(plain.own).empty());  // the plan symbol on the current layer
  s.Key(kExit).Run();
}

// Outside a zone, in a drawing whose Z-báze and Z-výška give no height, the
// setting is named as the command starts, before any point; with a height
// set, the stair is placed from two clicks, the start point's click coming
// twice (its press and its release) asking for the direction again quietly.
TEST_F(StairCommandTest, InADrawingWithoutAZoneTheStairIsPlacedFromTwoClicks) {
  TLyrRec plain;
  PlainLayerCurrent(plain);
  DwgSetF32(kS1BaseHeight, 0);
  DwgSetF32(kS1TopHeight, 0);
  {
    ScriptedSession s;
    s.Start(kCmdStair);
    s.Run();
    EXPECT_EQ(Utf8(s.Info()), "Z-báze a Z-výška nedávají kladnou výšku schodiště: nastavte je nebo zónu.");
    s.Key(kExit).Run();
  }
  DwgSetF32(kS1TopHeight, MmUnits(2750));
  ScriptedSession s;
  s.Start(kCmdStair);
  s.Run();
  const size_t before = AllEntities().size();
  s.Key(kF1).Run();
  s.Click(0, 0).Run();
  s.Click(0, 0).Run();  // the same point again
  EXPECT_NE(Utf8(s.Info()), "Bod ve směru výstupu nesmí ležet v počátečním bodě.");
  EXPECT_EQ(AllEntities().size(), before);
  s.Click(5000, 0).Run();
  EXPECT_GT(AllEntities().size(), before);
  // A second click on the start point on purpose is named.
  s.Click(8000, 0).Run();
  s.Click(8000, 0).Run();
  s.Click(8000, 0).Run();
  EXPECT_EQ(Utf8(s.Info()), "Bod ve směru výstupu nesmí ležet v počátečním bodě.");
  s.Key(kExit).Run();
}

// The stair library's warnings (here an L winder's first leg lengthened to
// its least size) reach the info line in Czech; one shown while a stair is
// placed stays there.
TEST_F(StairCommandTest, TheLibrarysWarningIsShownInCzech) {
  ScriptedSession s;
  s.Start(kCmdStair);
  s.Run();
  TREPPE* t = nullptr;
  ASSERT_EQ(lib->CreateHandle(6, &t, 0, 0, 0), 1);
  TREPPEN_INFO i{};
  lib->EvalInfo(t, &i, 1);
  i.LaengeAntritt = 10;
  lib->EvalInfo(t, &i, 0);
  const int before = StairWarningCount();
  lib->Generate(t, nullptr, nullptr);
  lib->FreeHandle(t);
  EXPECT_GT(StairWarningCount(), before);
  EXPECT_EQ(Utf8(s.Info()), "Délka u nástupu se prodlouží na nejmenší rozměr");
  s.Key(kExit).Run();
}

}  // namespace

// Every slab of a placed stair tells which part of the stair it is: the
// steps, the stringers, the landing, the railing.
TEST_F(StairCommandTest, EverySlabTellsItsPart) {
  struct Case {
    int kind;
    bool timber;
    bool landing;  // the kind turns on a landing
  } cases[] = {{1, false, false}, {1, true, false}, {2, false, true}, {2, true, true}};
  ScriptedSession s;
  s.Start(kCmdStair);
  ASSERT_TRUE(s.Run());
  bool timber = true;
  const TLglAddr stairs = ZoneLayer("SCH", true);
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + (c.timber ? " timber" : " solid"));
    const size_t before = On(stairs).size();
    const bool toggle = timber != c.timber;
    if (toggle) timber = c.timber;
    PlaceKind(s, c.kind, toggle, TVec3{x, 0, 0});
    x += 20000;
    const std::vector<TEntRec> all = On(stairs);
    std::map<std::string, int> parts;
    for (size_t i = before; i < all.size(); ++i) {
      TAtrRec a;
      std::string word;
      if (AtrFind(all[i].firstAtr, ShortStr<12>(kStairPartAttr).b, a) && a.kind == 2)
        word.assign(reinterpret_cast<const char*>(a.s.str + 1), a.s.str[0]);
      ++parts[word];
    }
    std::string seen;
    for (const auto& [w, n] : parts) seen += w + "=" + std::to_string(n) + " ";
    EXPECT_EQ(parts.count(""), 0u) << seen;
    EXPECT_GT(parts["STUPNE"], 3) << seen;
    EXPECT_GT(parts["ZABRADLI"], 0) << seen;
    if (c.timber) EXPECT_GT(parts["SCHODNICE"], 0) << seen;
    EXPECT_EQ(parts["PODESTA"] > 0, c.landing) << seen;
    std::printf("%d %s: %s\n", c.kind, c.timber ? "timber" : "solid", seen.c_str());
  }
}

// The stair dialogs show lengths in the drawing's unit: the drawing's unit
// format gives the design libraries' display unit (a millimetre drawing is
// no longer shown in centimetres).
TEST(StairDialogUnit, TheDrawingsUnitFormatGivesTheDialogsUnit) {
  const struct {
    int16_t format;
    int32_t unit;
  } cases[] = {{7, 0}, {10, 0}, {6, 1}, {3, 2}, {8, 2}, {9, 2}, {2, 5}, {4, 3}, {5, 3}, {0, 3}, {1, 3}};
  for (const auto& c : cases) EXPECT_EQ(DesignUnitOfFormat(c.format), c.unit) << c.format;
}
