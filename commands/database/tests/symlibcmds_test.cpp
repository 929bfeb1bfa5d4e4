// The symbol name and the reload from symbol files through the input gate:
// a picked instance or page cell names its symbol (a long name instead of
// its short one); a cell's symbol is read again after yes, and a reload of
// all reads each instance's symbol once per instance, telling the ones it
// cannot read and going on. Attribute values: fifteen names to a key page
// ("SYMVERSION" left out), a value typed back into the symbol and its file,
// a Czech text kept; a kind that is not edited here ends the command. A
// new body: selected lines move into the page symbol, its file and its
// instances follow; a body holding the symbol itself is refused; a symbol
// without a file gets one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/fakeyesno.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "commands/database/dbcmds.h"
#include "commands/database/symcmds.h"
#include "commands/database/tests/symbol_session.h"
#include "kernel/base/keys.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/selsets.h"
#include "kernel/database/symbols.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kCmdShowName = 421, kCmdReload = 424;

class SymLibraryTest : public SymbolSessionFixture {
 protected:
  void SetUp() override {
    SymbolSessionFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterDbCommands();
    RegisterCommand(530, FakeYesNo);
    RegisterCommand(411, Reading);
    RegisterCommand(503, FakeSelect);
    selections_.clear();
    YesNoAnswers().clear();
    reads_ = 0;
    symbols_ = UseSymbolFolder();
    ShowPageWith(dir_, {"DESK", "LAMP"});  // cells 0 and 1 along the top row
  }
  void TearDown() override {
    KernelGlobals->SymPageShown = 0;
    SymbolSessionFixture::TearDown();
  }
  // The entity selection answers from a queue: entities put into set 8 as
  // the selection, or (none) the key.
  struct Selection {
    std::vector<TLglAddr> ents;
    int16_t key;
  };
  static inline std::vector<Selection> selections_;
  static int16_t FakeSelect(uint8_t mode, void*, void* arg) {
    if (mode != kModeEnter || !arg) return kResultDone;
    auto* rec = static_cast<TSelectMsgArgRec*>(arg);
    if (selections_.empty()) return kResultDone;  // as preset: ended
    const Selection next = selections_.front();
    selections_.erase(selections_.begin());
    if (next.ents.empty()) {
      rec->resultKind = 2;
      rec->key = next.key;
      return kResultDone;
    }
    SelSetClear(8);
    TEntRec e;
    for (const TLglAddr& a : next.ents)
      if (EntGet(e, a)) SelSetAdd(8, e);
    ScanInit(*rec->scan);
    ScanSetSelection(*rec->scan, 8);
    rec->resultKind = 0;
    return kResultDone;
  }
  // 411 counted, then run as it is.
  static int16_t Reading(uint8_t mode, void* state, void* arg) {
    if (mode == kModeEnter) ++reads_;
    return CmdSymReadFile(mode, state, arg);
  }
  // A definition of one line of length w, written to its symbol file when asked.
  TSymRec Def(const char* name, float w, bool file) {
    TSymRec sym;
    EXPECT_TRUE(SymAppend(ShortStr<63>(name), sym));
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {0, 0, 0};
    e.lin.pt2 = {w, 0, 0};
    EXPECT_TRUE(SymAddEnt(sym, e, TVec3{0, 0, 0}, TVec3{w, 0, 0}));
    EXPECT_TRUE(SymGet(sym, sym.own));
    if (file) EXPECT_EQ(SymWriteFile(Str255((symbols_ / (std::string(name) + ".SM6")).string()), sym), 0);
    return sym;
  }
  void Place(const TSymRec& sym, float x) {
    TEntRec e;
    EXPECT_TRUE(SymPlaceInstance(sym, TVec3{x, 100, 0}, e));
    placed_ = e.own;
  }
  TLglAddr placed_ = kNilAddr;
  float Width(const char* name) {
    TSymRec sym;
    return SymFindFromLong(ShortStr<63>(name), sym) ? sym.max.x - sym.min.x : -1;
  }
  // A symbol file now holding a line of length w.
  void Rewrite(const char* name, float w) {
    TSymRec other = Def("NEW", w, false);
    EXPECT_EQ(SymWriteFile(Str255((symbols_ / (std::string(name) + ".SM6")).string()), other), 0);
    EXPECT_TRUE(SymDelete(other));
  }
  // Attributes added to a definition: the names, each of the kind given.
  void AddAttrs(TSymRec& sym, const std::vector<std::pair<std::string, int16_t>>& attrs) {
    for (const auto& [name, kind] : attrs) {
      TAtrRec a;
      AtrInit(a, kind);
      StrFromView(a.name, 12, name);
      ASSERT_TRUE(AtrAdd(a, sym.firstAtr, sym.lastAtr));
    }
    ASSERT_TRUE(SymUpdate(sym));
  }
  TAtrRec Attr(const char* sym, const char* name) {
    TSymRec d;
    TAtrRec a;
    EXPECT_TRUE(SymFindFromLong(ShortStr<63>(sym), d));
    EXPECT_TRUE(AtrFind(d.firstAtr, ShortStr<12>(name), a));
    return a;
  }
  std::filesystem::path symbols_;
  static inline int reads_ = 0;
};

TEST_F(SymLibraryTest, ThePickedSymbolIsNamedOnTheInfoLine) {
  const TSymRec desk = Def("DESK", 40, true);
  Place(desk, 50);
  s.Start(kCmdShowName);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(97));
  struct Case {
    float x, y;
    const char* shown;
  } cases[] = {{70, 100, "DESK"}, {325, 525, "DESK"}, {375, 525, "LAMP"}};  // instance, cell 0, cell 1 (its file)
  Rewrite("LAMP", 10);
  for (const Case& c : cases) {
    ASSERT_TRUE(s.Click(c.x, c.y).Run());
    EXPECT_EQ(s.Info(), ScriptedSession::Msg(8411) + " " + c.shown + ScriptedSession::Msg(278)) << c.shown;
    EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(97));  // the next pick
  }
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(SymLibraryTest, ACellsSymbolIsReadAgainAfterYes) {
  const TSymRec desk = Def("DESK", 40, true);
  Place(desk, 50);
  Rewrite("DESK", 80);
  s.Start(kCmdReload);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1207));
  ASSERT_TRUE(s.Click(100, 100).Run());  // beside the page
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(382));
  ASSERT_TRUE(s.Click(375, 525).Run());  // LAMP: not in the drawing
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(8411) + " LAMP" + ScriptedSession::Msg(1209));
  YesNoAnswers() = {0, 1};
  ASSERT_TRUE(s.Click(325, 525).Run());  // DESK, no: nothing read
  EXPECT_EQ(reads_, 0);
  EXPECT_FLOAT_EQ(Width("DESK"), 40);
  ASSERT_TRUE(s.Click(325, 525).Run());  // yes
  EXPECT_EQ(reads_, 1);
  EXPECT_FLOAT_EQ(Width("DESK"), 80);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1207));
  EXPECT_FALSE(s.Key(kKeyShiftF10).Run());
}

TEST_F(SymLibraryTest, ReloadingAllReadsOncePerInstanceAndGoesOnPastAFailure) {
  const TSymRec desk = Def("DESK", 40, true), gone = Def("GONE", 5, false);
  for (float x : {0.f, 100.f, 200.f}) Place(desk, x);
  Place(gone, 300);
  Rewrite("DESK", 80);
  YesNoAnswers() = {1};
  s.Start(kCmdReload);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Msg(4690, 8));
  EXPECT_FALSE(s.Key(kKeyF1).Run());  // yes: every instance, then the page again; the command ends
  EXPECT_EQ(reads_, 4);
  EXPECT_FLOAT_EQ(Width("DESK"), 80);
  const std::string failed = ScriptedSession::Msg(1746) + " GONE" + ScriptedSession::Msg(278);
  EXPECT_NE(std::find(s.InfoLog().begin(), s.InfoLog().end(), failed), s.InfoLog().end()) << failed;
}

TEST_F(SymLibraryTest, AttributeValuesAreEditedPageByPageAndWrittenToTheFile) {
  TSymRec desk = Def("DESK", 40, false);
  std::vector<std::pair<std::string, int16_t>> attrs = {{"SYMVERSION", kAtrInt}, {"POPIS", kAtrString},
                                                         {"CENA", kAtrInt}, {"DELKA", kAtrDistance}};
  for (int i = 4; i <= 20; ++i) attrs.push_back({"A" + std::to_string(i), kAtrReal});
  AddAttrs(desk, attrs);
  Place(desk, 50);
  s.Start(417);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(397));
  ASSERT_TRUE(s.Click(70, 100).Run());
  EXPECT_EQ(s.Info(), "DESK");
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(396));
  // 20 listed: POPIS first, 15 on the page, then the rest.
  EXPECT_EQ(s.KeyLabel(1), "POPIS");
  EXPECT_EQ(s.KeyLabel(15), "A15");
  EXPECT_EQ(s.KeyLabel(16), "");
  EXPECT_EQ(s.KeyLabel(17), ScriptedSession::Msg(3299, 8));
  ASSERT_TRUE(s.Key(kKeyShiftF1 + 6).Run());  // the next page
  EXPECT_EQ(s.KeyLabel(1), "A16");
  EXPECT_EQ(s.KeyLabel(5), "A20");
  EXPECT_EQ(s.KeyLabel(6), "");
  EXPECT_EQ(s.KeyLabel(16), ScriptedSession::Msg(3300, 8));
  EXPECT_EQ(s.KeyLabel(17), "");
  ASSERT_TRUE(s.Key(kKeyShiftF1 + 5).Run());  // back

  // F2: CENA typed; F1: POPIS typed in Czech; both written to DESK's file.
  ASSERT_TRUE(s.Key(kKeyF1 + 1).Run());
  EXPECT_EQ(s.Prompt().rfind("CENA", 0), 0u) << s.Prompt();
  for (int i = 0; i < 8; ++i) s.Key(8);
  ASSERT_TRUE(s.Text("1250").Key(13).Run());
  EXPECT_EQ(Attr("DESK", "CENA").ival, 1250);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(396));  // the key page again
  // Typed in the window's code page, kept in the drawing's.
  const std::string typed = "Příliš žluťoučký kůň", czech = plat::Utf8ToOem(typed);
  ASSERT_TRUE(s.Key(kKeyF1).Run());
  ASSERT_TRUE(s.Text(plat::Utf8ToAnsi(typed)).Key(13).Run());
  EXPECT_EQ(StrStd(Attr("DESK", "POPIS").s.str), czech);
  const std::filesystem::path file = symbols_ / "DESK.SM6";
  ASSERT_TRUE(std::filesystem::exists(file));
  // Read back from the file alone.
  ASSERT_TRUE(SymFindFromLong(ShortStr<63>("DESK"), desk));
  ASSERT_TRUE(SymDelete(desk));
  TSymRec back;
  ASSERT_TRUE(SymReadFile(Str255(file.string()), ShortStr<63>("DESK"), back));
  EXPECT_EQ(Attr("DESK", "CENA").ival, 1250);
  EXPECT_EQ(StrStd(Attr("DESK", "POPIS").s.str), czech);
}

TEST_F(SymLibraryTest, SelectedLinesBecomeTheNewBodyOfThePageSymbol) {
  const TSymRec desk = Def("DESK", 40, true);
  Place(desk, 50);
  TEntRec line;
  EntInit(line, VXEntLin);
  line.lin.pt1 = {150, 200, 0};
  line.lin.pt2 = {230, 200, 0};
  ASSERT_TRUE(EntAdd(line, Dwg()->pen, DwgCurLayer()));
  constexpr int16_t kDone = kKeyShiftF1 + 7;
  // Its own instance first: refused; then nothing and the line.
  selections_ = {{{placed_}, 0}, {{}, kDone}, {{}, kDone}, {{line.own}, 0}, {{}, kDone}};
  s.Start(423);
  ASSERT_TRUE(s.Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1204));
  ASSERT_TRUE(s.Click(100, 300).Run());  // beside the page
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(382));
  ASSERT_TRUE(s.Click(325, 525).Run());  // DESK: the instance selected, then done
  EXPECT_NE(std::find(s.InfoLog().begin(), s.InfoLog().end(), ScriptedSession::Msg(1458)), s.InfoLog().end());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1204));
  EXPECT_EQ(SelSetCount(15), 0);
  // Done with nothing selected does nothing; the line, done: the point.
  ASSERT_TRUE(s.Click(325, 525).Run());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1143));
  ASSERT_TRUE(s.Click(325, 525).Run());  // on the page: asked again
  EXPECT_EQ(s.Info(), ScriptedSession::Msg(409));
  EXPECT_FALSE(s.Click(150, 200).Run());  // the reference point; done
  EXPECT_FLOAT_EQ(Width("DESK"), 80);
  EXPECT_EQ(Ents(VXEntLin).size(), 0u);  // the line left the drawing
  ASSERT_EQ(Ents(11).size(), 1u);
  EXPECT_EQ(StrStd(Ents(11)[0].sym.symname), "DESK");
  EXPECT_EQ(SelSetCount(15), 0);
  // The file holds the new body.
  TSymRec back;
  ASSERT_TRUE(SymReadFile(Str255((symbols_ / "DESK.SM6").string()), ShortStr<63>("COPY"), back));
  EXPECT_FLOAT_EQ(back.max.x - back.min.x, 80);
}

TEST_F(SymLibraryTest, ASymbolWithoutAFileGetsOne) {
  TEntRec line;
  EntInit(line, VXEntLin);
  line.lin.pt1 = {150, 200, 0};
  line.lin.pt2 = {180, 200, 0};
  ASSERT_TRUE(EntAdd(line, Dwg()->pen, DwgCurLayer()));
  selections_ = {{{line.own}, 0}, {{}, kKeyShiftF1 + 7}};
  s.Start(423);
  ASSERT_TRUE(s.Click(375, 525).Run());  // LAMP: neither in the drawing nor on file
  EXPECT_NE(std::find(s.InfoLog().begin(), s.InfoLog().end(), ScriptedSession::Msg(1843)), s.InfoLog().end());
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(1143));
  EXPECT_FALSE(s.Click(150, 200).Run());
  EXPECT_FLOAT_EQ(Width("LAMP"), 30);
  EXPECT_TRUE(std::filesystem::exists(symbols_ / "LAMP.SM6"));
}

TEST_F(SymLibraryTest, ADistanceAttributeEndsTheEditUnchanged) {
  TSymRec desk = Def("DESK", 40, false);
  AddAttrs(desk, {{"DELKA", kAtrDistance}});
  Place(desk, 50);
  s.Start(417);
  ASSERT_TRUE(s.Run());
  ASSERT_TRUE(s.Click(70, 100).Run());
  EXPECT_EQ(s.KeyLabel(1), "DELKA");
  EXPECT_FALSE(s.Key(kKeyF1).Run());
  EXPECT_FALSE(std::filesystem::exists(symbols_ / "DESK.SM6"));
}

}  // namespace
