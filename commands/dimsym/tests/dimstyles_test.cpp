// The dimension style library: the file read against small fixtures
// (hand-written keys, blank lines, damaged files), the styles' values, the
// rewrite through a temporary file, and the command through the input gate:
// creating the library, saving, loading, trying, deleting, paging, and a
// style carried from one drawing into a new one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/dimsym/dimstyles.h"
#include "commands/dimsym/tests/dim_fixture.h"
#include "kernel/database/drawing.h"

namespace {

namespace fs = std::filesystem;

fs::path Fixture(const char* name) { return fs::path(AD_TEST_DATA_DIR) / name; }

std::string Contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A message as the program shows it inside a longer text (blanks kept).
std::string Raw(int16_t n) {
  Str255 t;
  MsgSet(t, 255, n);
  return t.str();
}

TDimStyle Named(const std::string& name) {
  TDimSettings d;
  return DimStyleFromSettings(d, name, "d " + name);
}

// ---- The file ----------------------------------------------------------------------

TEST(DimStyleFile, AHandWrittenLibraryIsReadWithItsKeysAndValues) {
  std::vector<TDimStyle> list;
  const TDimLibResult r = DimLibRead(Fixture("dimstyles_good.txt").string(), list);
  ASSERT_EQ(r.status, kDimLibOk);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(DimStyleName(list[0]), "PLAN");
  EXPECT_EQ(DimStyleName(list[1]), "ABC");  // up to the comma
  EXPECT_EQ(DimStyleFind(list, "abc"), 1);
  EXPECT_EQ(DimStyleFind(list, "detail"), 2);
  EXPECT_EQ(DimStyleFind(list, "AB"), -1);
  const TDimStyle& abc = list[1];
  EXPECT_EQ(abc.desc, "Hand-made style");
  EXPECT_EQ(abc.font, "romans");
  EXPECT_FLOAT_EQ(abc.reals[2], 50);  // a value may be followed by a remark
  EXPECT_FLOAT_EQ(abc.reals[6], 250);
  EXPECT_EQ(abc.shorts[7], 2);
  TDimSettings d;
  d.DimAngTolMinus = 0.25f;
  d.DimCentreMark = 33;
  d.DimSeriesOptB = 1;
  DimStyleToSettings(abc, d);
  EXPECT_FLOAT_EQ(d.DimTextSize, 250);
  EXPECT_FLOAT_EQ(d.DimExtBeyond, 50);
  EXPECT_EQ(d.DimTextInsideHoriz, 1);
  EXPECT_EQ(d.DimDirection, 1);
  EXPECT_EQ(d.DimTextColour, 2);
  EXPECT_EQ(d.arrowHead, 2);
  EXPECT_EQ(d.DimFont.str(), "romans");
  // Settings that belong to no style keep their values.
  EXPECT_FLOAT_EQ(d.DimAngTolMinus, 0.25f);
  EXPECT_FLOAT_EQ(d.DimCentreMark, 33);
  EXPECT_EQ(d.DimSeriesOptB, 1);
}

TEST(DimStyleFile, ADamagedLibraryNamesTheLineAtFault) {
  struct Case {
    const char* file;
    int line;
  } cases[] = {{"dimstyles_stray.txt", 41}, {"dimstyles_badvalue.txt", 21}, {"dimstyles_truncated.txt", 61}};
  for (const Case& c : cases) {
    std::vector<TDimStyle> list;
    const TDimLibResult r = DimLibRead(Fixture(c.file).string(), list);
    EXPECT_EQ(r.status, kDimLibDamaged) << c.file;
    EXPECT_EQ(r.line, c.line) << c.file;
    EXPECT_TRUE(list.empty()) << c.file;
  }
  std::vector<TDimStyle> list;
  EXPECT_EQ(DimLibRead(Fixture("no_such_library.txt").string(), list).status, kDimLibMissing);
}

TEST(DimStyleFile, SettingsComeBackFromAStyle) {
  TDimSettings d;
  d.DimTextSize = 123.5f;
  d.DimSuppressExt2 = 1;
  d.DimMarkKind = 2;
  d.styleLength = 7.25f;
  d.DimFont = "romand";
  const TDimStyle s = DimStyleFromSettings(d, "longername", "desc");
  EXPECT_EQ(s.key, "*LONGERNA");
  TDimSettings e;
  DimStyleToSettings(s, e);
  EXPECT_FLOAT_EQ(e.DimTextSize, 123.5f);
  EXPECT_EQ(e.DimSuppressExt2, 1);
  EXPECT_EQ(e.DimMarkKind, 2);
  EXPECT_FLOAT_EQ(e.styleLength, 7.25f);
  EXPECT_EQ(e.DimFont.str(), "romand");
}

TEST(DimStyleFile, ANewStyleReplacesItsNameAndTheListStaysSorted) {
  std::vector<TDimStyle> list;
  ASSERT_EQ(DimLibRead(Fixture("dimstyles_good.txt").string(), list).status, kDimLibOk);
  ASSERT_TRUE(DimStyleInsert(list, Named("abc")));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].key, "*ABC");  // the hand-written ABC gave way
  EXPECT_EQ(list[0].desc, "d abc");
  EXPECT_EQ(list[1].key, "*DETAIL");
  EXPECT_EQ(list[2].key, "*PLAN");
  // Sixteen styles take a seventeenth; seventeen take no more.
  std::vector<TDimStyle> many;
  for (int i = 0; i < 16; ++i) many.push_back(Named("S" + std::to_string(100 + i)));
  EXPECT_TRUE(DimStyleInsert(many, Named("A")));
  EXPECT_EQ(many.size(), 17u);
  EXPECT_EQ(many[0].key, "*A");
  EXPECT_FALSE(DimStyleInsert(many, Named("B")));
  EXPECT_FALSE(DimStyleInsert(many, Named("A")));  // also a replacement
  EXPECT_EQ(many.size(), 17u);
}

TEST(DimStyleFile, TheRewriteGoesThroughTheTemporaryFile) {
  const fs::path dir = fs::temp_directory_path() / ("dimstyles_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path lib = dir / "KOTSTYL.DAT", temp = dir / "TXTPAR.$$$";
  fs::copy_file(Fixture("dimstyles_good.txt"), lib);
  std::vector<TDimStyle> list;
  ASSERT_EQ(DimLibRead(lib.string(), list).status, kDimLibOk);
  ASSERT_TRUE(DimStyleInsert(list, Named("NEW")));
  ASSERT_TRUE(DimLibWrite(lib.string(), temp.string(), list));
  EXPECT_FALSE(fs::exists(temp));
  std::vector<TDimStyle> back;
  ASSERT_EQ(DimLibRead(lib.string(), back).status, kDimLibOk);
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[0].key, "*ABC,writ");  // a rewrite keeps 9 characters of a key line
  EXPECT_EQ(back[2].key, "*NEW");
  EXPECT_EQ(back[3].desc, "Plans 1:100");
  EXPECT_EQ(Contents(lib).substr(0, 11), "*ABC,writ\r\n");
  // Control bytes (one the text writer would turn into a line end among
  // them) stay in their line, and a name keeps every byte through a rewrite.
  std::vector<TDimStyle> odd = {Named("ODD")};
  odd[0].desc = "a\x1e" "b";
  odd[0].key = "*O\x1e\x01\x7f";
  ASSERT_TRUE(DimLibWrite(lib.string(), temp.string(), odd));
  ASSERT_EQ(DimLibRead(lib.string(), back).status, kDimLibOk);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].desc, "a\x1e" "b");
  EXPECT_EQ(back[0].key, "*O\x1e\x01\x7f");
  EXPECT_EQ(DimStyleName(back[0]), DimStyleName(odd[0]));
  // A temporary file that cannot be written leaves the library whole.
  const std::string before = Contents(lib);
  EXPECT_FALSE(DimLibWrite(lib.string(), (dir / "missing" / "T.$$$").string(), std::vector<TDimStyle>{}));
  EXPECT_EQ(Contents(lib), before);
  fs::remove_all(dir);
}

// ---- The command --------------------------------------------------------------------

class DimStyleSessionTest : public DimSessionFixture {
 protected:
  static constexpr float kLeft = -1000, kBottom = -1000, kScale = 10;
  void SetUp() override {
    DimSessionFixture::SetUp();
    fs::create_directories(dir_ / "lib");
    SetConfigPath(6, (dir_ / "lib").string());
    std::string path = DimLibPath();
    std::replace(path.begin(), path.end(), '\\', '/');
    ASSERT_EQ(path, (dir_ / "lib" / "KOTSTYL.DAT").string());
  }
  fs::path Library() const { return dir_ / "lib" / "KOTSTYL.DAT"; }
  void UseFixture(const char* name) { fs::copy_file(Fixture(name), Library(), fs::copy_options::overwrite_existing); }
  std::vector<TDimStyle> Styles() {
    std::vector<TDimStyle> list;
    EXPECT_EQ(DimLibRead(Library().string(), list).status, kDimLibOk);
    return list;
  }
  void Change(void (*f)(TDimSettings&)) {
    TDimSettings d = DimSettingsGet();
    f(d);
    ASSERT_TRUE(DimSettingsPut(d));
  }
  // The style library from the dimensioning menu.
  void StartLibrary(ScriptedSession& s) {
    s.Start(300);
    s.Key(320).Run();
  }
};

TEST_F(DimStyleSessionTest, ACutSeriesAStyleSavedAndLoadedIntoANewDrawingAndUndo) {
  for (float x : {0.0f, 1000.0f, 2500.0f, 4000.0f}) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {x, 0, 0};
    e.lin.pt2 = {x, 1000, 0};
    Add(e);
  }
  const int steps0 = UndoStepCount();
  Change([](TDimSettings& d) {
    d.DimTextSize = 150;
    d.DimMarkKind = 1;
    d.DimAngTolMinus = 0.5f;
  });
  {
  ScriptedSession s(kLeft, kBottom, kScale);
  s.Start(kCmdRoot);
  s.Key(349).Key(322).Run();  // page 2 of the main menu, dimensioning
  ASSERT_EQ(s.Prompt(), s.Msg(691));
  // A chain along a cut line across the four lines.
  s.Key(315).Key(321).Click(-500, 500).Click(4500, 500).Click(2000, 1500).Key(349).Key(349).Run();
  std::vector<TEntRec> dims = OfKind(VXEntDim);
  ASSERT_EQ(dims.size(), 4u);  // the overall dimension and three in the chain
  EXPECT_FLOAT_EQ(dims[0].dim.dmtxtsz, 150);
  EXPECT_EQ(dims[0].dim.dmtic, 1);
  ASSERT_EQ(s.Prompt(), s.Msg(691));
  // No library yet: it is made, then the settings are saved as PLAN.
  s.Key(320).Run();
  EXPECT_EQ(s.Info(), s.Msg(1862));
  EXPECT_EQ(s.Prompt(), s.Msg(1863));
  s.Key(319).Run();
  EXPECT_EQ(s.Info(), s.Msg(1864));
  EXPECT_TRUE(fs::exists(Library()));
  EXPECT_EQ(s.KeyLabel(2), s.Msg(4307, 8));
  s.Key(316).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1858));
  s.Line("plan").Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1885));
  s.Line("Plany 1:100").Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1856));
  ASSERT_EQ(Styles().size(), 1u);
  EXPECT_EQ(Styles()[0].key, "*PLAN");
  EXPECT_EQ(Styles()[0].desc, "Plany 1:100");
  s.Key(349).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(691));
  s.Key(349).Key(349).Run();
  // The series undoes; the style stays in the library.
  while (UndoStepCount() > steps0) ASSERT_TRUE(UndoStepGlobal());
  EXPECT_TRUE(OfKind(VXEntDim).empty());
  }

  // A new drawing has the default dimension settings until PLAN is loaded.
  UndoJournalsClose();
  DiscardDrawing();
  ASSERT_EQ(Open("Dims2"), kDwgOk);
  EXPECT_FLOAT_EQ(DimSettingsGet().DimTextSize, TDimSettings{}.DimTextSize);
  ScriptedSession t(kLeft, kBottom, kScale);
  StartLibrary(t);
  EXPECT_EQ(t.Prompt(), t.Msg(1856));
  EXPECT_EQ(t.Info(), Raw(1865) + Raw(1884));  // no style loaded yet
  t.Key(315).Run();
  EXPECT_EQ(t.Prompt(), t.Msg(1857));
  EXPECT_EQ(t.KeyLabel(1), "PLAN");
  t.Key(315).Run();
  EXPECT_EQ(t.Prompt(), t.Msg(1856));
  const TDimSettings d = DimSettingsGet();
  EXPECT_FLOAT_EQ(d.DimTextSize, 150);
  EXPECT_EQ(d.DimMarkKind, 1);
  EXPECT_FLOAT_EQ(d.DimAngTolMinus, TDimSettings{}.DimAngTolMinus);  // not part of a style
  EXPECT_EQ(Dwg()->DimStyleDesc.str(), "Plany 1:100");
  EXPECT_EQ(t.Info(), Raw(1865) + "Plany 1:100");
  t.Key(349).Key(349);
  EXPECT_FALSE(t.Run());
}

TEST_F(DimStyleSessionTest, ACancelledDescriptionWritesNothingAndAnOverwriteAsksFirst) {
  UseFixture("dimstyles_good.txt");
  const std::string before = Contents(Library());
  ScriptedSession s(kLeft, kBottom, kScale);
  StartLibrary(s);
  s.Key(316).Line("new").Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1885));
  s.Key(349).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1858));  // the name is asked again
  EXPECT_EQ(Contents(Library()), before);
  // A name the library holds asks before it is replaced.
  s.Line("Plan").Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1694));
  EXPECT_EQ(s.Info(), Raw(1692) + "PLAN" + Raw(1693));
  s.Key(320).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1858));
  EXPECT_EQ(Contents(Library()), before);
  Change([](TDimSettings& d) { d.DimTextSize = 77; });
  s.Line("Plan").Key(319).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1856));
  const std::vector<TDimStyle> after = Styles();
  ASSERT_EQ(after.size(), 3u);
  const int i = DimStyleFind(after, "PLAN");
  ASSERT_GE(i, 0);
  EXPECT_FLOAT_EQ(after[size_t(i)].reals[6], 77);
  EXPECT_EQ(after[size_t(i)].desc, "");  // no description was entered in this run
  EXPECT_EQ(after[0].key, "*ABC,writ");   // sorted, the hand-written key cut to 9 characters
}

TEST_F(DimStyleSessionTest, DeletingAsksAndTheListIsReadAgain) {
  UseFixture("dimstyles_good.txt");
  const std::string before = Contents(Library());
  ScriptedSession s(kLeft, kBottom, kScale);
  StartLibrary(s);
  s.Key(317).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1859));
  EXPECT_EQ(s.KeyLabel(2), "ABC,writ");
  s.Key(316).Run();
  EXPECT_EQ(s.Info(), Raw(1866) + "ABC" + Raw(1867));  // the name ends at the comma
  EXPECT_EQ(s.Prompt(), s.Msg(1870));
  s.Key(320).Run();  // no
  EXPECT_EQ(Contents(Library()), before);
  EXPECT_EQ(s.Prompt(), s.Msg(1859));
  s.Line("abc").Key(319).Run();  // typed, then yes
  EXPECT_EQ(s.Prompt(), s.Msg(1859));
  const std::vector<TDimStyle> after = Styles();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(DimStyleFind(after, "ABC"), -1);
  EXPECT_EQ(s.KeyLabel(2), "DETAIL");
  EXPECT_EQ(s.KeyLabel(3), "");
  // A name the library does not hold.
  s.Line("zzz").Run();
  EXPECT_EQ(s.Info(), Raw(282) + "zzz" + Raw(1438));
}

TEST_F(DimStyleSessionTest, ADamagedLibraryIsNeitherLoadedNorRewritten) {
  for (const char* f : {"dimstyles_stray.txt", "dimstyles_badvalue.txt"}) {
    UseFixture(f);
    const std::string before = Contents(Library());
    const TDimSettings d0 = DimSettingsGet();
    ScriptedSession s(kLeft, kBottom, kScale);
    StartLibrary(s);
    for (int16_t key : {315, 316, 317, 318}) {
      s.Key(key).Run();
      const std::string line = std::string(f) == "dimstyles_stray.txt" ? "41" : "21";
      EXPECT_EQ(s.Info(), Raw(1868) + line + Raw(1869)) << f << " " << key;
      EXPECT_EQ(s.Prompt(), s.Msg(1856)) << f << " " << key;
    }
    EXPECT_EQ(Contents(Library()), before) << f;
    EXPECT_FLOAT_EQ(DimSettingsGet().DimTextSize, d0.DimTextSize) << f;
  }
}

TEST_F(DimStyleSessionTest, TwentyStylesOnTwoPagesTryingAndAFullLibrary) {
  std::vector<TDimStyle> many;
  for (int i = 0; i < 20; ++i) {
    TDimStyle st = Named("S" + std::to_string(10 + i));
    st.reals[6] = float(100 + i);  // the text size tells them apart
    many.push_back(st);
  }
  ASSERT_TRUE(DimLibWrite(Library().string(), (dir_ / "lib" / "T.$$$").string(), many));
  ScriptedSession s(kLeft, kBottom, kScale);
  StartLibrary(s);
  s.Key(318).Run();  // try
  EXPECT_EQ(s.Prompt(), s.Msg(1860));
  EXPECT_EQ(s.KeyLabel(15), "S24");
  EXPECT_EQ(s.KeyLabel(17), s.Msg(3299, 8));
  EXPECT_EQ(s.KeyLabel(16), "");
  s.Key(346).Run();
  EXPECT_EQ(s.KeyLabel(1), "S25");  // the sixteenth name
  EXPECT_EQ(s.KeyLabel(2), "");
  EXPECT_EQ(s.KeyLabel(16), s.Msg(3300, 8));
  EXPECT_EQ(s.KeyLabel(17), "");
  // Every pick is loaded at once and the list stays.
  s.Key(315).Run();
  EXPECT_FLOAT_EQ(DimSettingsGet().DimTextSize, 115);
  EXPECT_EQ(s.Prompt(), s.Msg(1860));
  s.Line("s29").Run();  // beyond the list: only by its name
  EXPECT_FLOAT_EQ(DimSettingsGet().DimTextSize, 119);
  s.Key(349).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(1856));
  EXPECT_FLOAT_EQ(DimSettingsGet().DimTextSize, 119);  // the last style tried stays
  // Twenty styles are more than a save may add to.
  const std::string before = Contents(Library());
  s.Key(316).Line("NEW").Line("desc").Run();
  EXPECT_EQ(s.Info(), s.Msg(1861));
  EXPECT_EQ(Contents(Library()), before);
}

TEST_F(DimStyleSessionTest, NoLibraryAndTheAnswerNoEndsTheCommand) {
  ScriptedSession s(kLeft, kBottom, kScale);
  StartLibrary(s);
  EXPECT_EQ(s.Prompt(), s.Msg(1863));
  s.Key(320).Run();
  EXPECT_EQ(s.Prompt(), s.Msg(691));
  EXPECT_FALSE(fs::exists(Library()));
}

}  // namespace
