// The symbol library page: cell geometry, entries, page files, drawing the
// page and the library helpers, on an open drawing.
#include "kernel/database/tests/sympage_fixture.h"
#include "testing/portscope.h"

namespace {

// Follows the library page from a pixel to a drawn symbol: a point gives a cell, the cell a line
// of the page file, the line a name, and the name a definition in the drawing or in a symbol file.
// The pixel numbers follow from the fixture's page area, 100 x 600 with its left edge at x = 300,
// and its grid of 2 columns and 3 rows. WritePage also sets the current page path, so it must run
// before entries are read or the page is displayed. Drawing leaves through a port, which lets
// PageDraw record it.
TEST_F(SymPageTest, CellAtCountsRowByRowFromTheTopLeft) {
  // The page area is 100 x 600 pixels in 2 x 3 cells of 50 x 200.
  struct Case {
    float x, y;
    int16_t cell;
  } cases[] = {
      {1, 599, 0}, {51, 599, 1}, {1, 399, 2}, {99, 201, 3}, {10, 100, 4}, {99.9f, 0.5f, 5},
      {50, 400, 3},   // a shared edge belongs to the cell right and below
      {-1, 300, -1},  // left of the page: in the drawing
      {100, 300, -1}, {50, 0, -1}, {50, 601, -1},
  };
  // Rows count down from the top while y grows upwards. For (99, 201) the column is 99 / 50 = 1
  // and the row (600 - 201) / 200 = 1, so the cell is 1 * 2 + 1 = 3. The point (50, 400) gives
  // column 1 and row 1 too, which is why a shared edge falls to the right and below.
  for (const Case& c : cases) EXPECT_EQ(SymPageCellAt(At(c.x, c.y)), c.cell) << c.x << ", " << c.y;
  // Without rows there is no cell height to divide by, so the point counts as outside the page.
  KernelGlobals->SymPageRows = 0;
  EXPECT_EQ(SymPageCellAt(At(10, 10)), -1);
}

TEST_F(SymPageTest, CellRectIsInsetByATenthAndKeepAspectLengthensTheShortSide) {
  TVec3 lo, hi;
  SymPageCellRect(3, lo, hi);  // column 1, row 1: x 50..100, y 200..400
  // A tenth of the 50 x 200 cell is 5 and 20, taken off on both sides: x 50 + 5 to 100 - 5, y 200
  // + 20 to 400 - 20. These are page coordinates, without the 300 that At adds.
  EXPECT_FLOAT_EQ(lo.x, 55);
  EXPECT_FLOAT_EQ(lo.y, 220);
  EXPECT_FLOAT_EQ(hi.x, 95);
  EXPECT_FLOAT_EQ(hi.y, 380);

  // Cells are 1 wide to 4 high.
  struct Case {
    // With the first corner at the origin, c2 is the size itself. A side is only ever lengthened:
    // 10 x 10 needs a height of 10 * 4 = 40, and 1 x 10 a width of 10 / 4 = 2.5. A side that is
    // given keeps its sign, as -10 and -8 show; a missing one comes out positive.
    TVec3 c2, want;
    bool ok;
  } cases[] = {
      {{10, 10, 0}, {10, 40, 0}, true},    // too wide: higher
      {{1, 10, 0}, {2.5f, 10, 0}, true},   // too narrow: wider
      {{-10, 0, 0}, {-10, 40, 0}, true},   // no height: from the width
      {{0, -8, 0}, {2, -8, 0}, true},      // no width, downwards
      {{0, 0, 0}, {0, 0, 0}, false},       // no extent
  };
  for (const Case& c : cases) {
    // The corner is changed in place, so each case works on a copy. Where the call returns false,
    // the corner stays at zero.
    TVec3 c2 = c.c2;
    EXPECT_EQ(SymPageKeepAspect(TVec3{0, 0, 0}, c2), c.ok);
    EXPECT_FLOAT_EQ(c2.x, c.want.x);
    EXPECT_FLOAT_EQ(c2.y, c.want.y);
  }
}

TEST_F(SymPageTest, SplitEntryMakesBothPathsRelativeAndUpperCase) {
  const std::string folder = (dir_ / "sym").string() + "/";
  struct Case {
    // The entry is rewritten as well, and "rebuilt" is what it holds afterwards. In the third case
    // the spaces and the symbol folder are cut and the rest is put in capitals, giving WIN/W1 and
    // W2, joined again as WIN/W1|W2. A single path serves as both names and gets no bar, while
    // "|b" fills its empty first half from the second and becomes B|B.
    std::string entry, first, second, rebuilt;
    bool ok;
  } cases[] = {
      {"doors\\d80", "DOORS\\D80", "DOORS\\D80", "DOORS\\D80", true},
      {"a|b", "A", "B", "A|B", true},
      {" " + folder + "win/w1 | w2 ", "WIN/W1", "W2", "WIN/W1|W2", true},
      {"/other/x", "/OTHER/X", "/OTHER/X", "/OTHER/X", true},
      {"|b", "B", "B", "B|B", true},
      {"   ", "", "", "   ", false},
      {"", "", "", "", false},
  };
  for (const Case& c : cases) {
    Str255 entry(c.entry), first, second;
    EXPECT_EQ(SymPageSplitEntry(entry, first, second), c.ok) << c.entry;
    EXPECT_EQ(first.str(), c.first);
    EXPECT_EQ(second.str(), c.second);
    EXPECT_EQ(entry.str(), c.rebuilt);
  }
  Str255 fit;
  SymPathFit63(Str255("SHORT"), fit, 63);
  EXPECT_EQ(fit.str(), "SHORT");
  // The folder is cut before the length is limited: 70 letters remain, and the first 63 are kept.
  // Limiting first would leave part of the folder's path in the name.
  const std::string deep = folder + std::string(70, 'a');
  SymPathFit63(Str255(deep), fit, 63);
  EXPECT_EQ(fit.str(), std::string(63, 'A'));
  // A relative path gets the symbol folder in front, "/" for "\\" and capitals throughout its own
  // part. An absolute path keeps the case of its folders, and only the file name is raised:
  // /Other/Lib/X.SYM.
  const std::pair<std::string, std::string> norms[] = {
      {"doors\\d80.sym", folder + "DOORS/D80.SYM"},
      {" w1 ", folder + "W1"},
      {"/Other/Lib/x.sym", "/Other/Lib/X.SYM"},
  };
  for (const auto& [given, want] : norms) {
    Str255 n(given);
    SymPathNormalize(n, 255);
    EXPECT_EQ(n.str(), want) << given;
  }
}

TEST_F(SymPageTest, EntriesAreReadUpToTheFirstEmptyLine) {
  // A line of spaces is an entry without names that still takes up its cell, so D stays in cell 3.
  // A line with nothing in it ends the list, and LOST is never reached.
  WritePage({"A", "b|c", "  ", "D", "", "LOST"});
  FileCtl f;
  int16_t cols = 0, rows = 0;
  ASSERT_TRUE(SymPageOpen(f, cols, rows));
  EXPECT_EQ(cols, 2);
  EXPECT_EQ(rows, 3);
  Str255 line, first, second;
  std::vector<std::string> got;
  while (SymPageReadEntry(f, line, first, second)) got.push_back(first.str() + "/" + second.str());
  FileCtlClose(f);
  EXPECT_EQ(got, std::vector<std::string>({"A/A", "B/C", "/", "D/D"}));

  Str255 entry, name;
  // The point (60, 590) lies in column 1 of the top row, cell 1. SymPageEntryAt gives the line as
  // written, "b|c"; SymPageNameAt gives the second name in capitals.
  EXPECT_EQ(SymPageEntryAt(At(60, 590), entry), 1);
  EXPECT_EQ(entry.str(), "b|c");
  EXPECT_EQ(SymPageNameAt(At(60, 590), name), 1);
  EXPECT_EQ(name.str(), "C");
  // The point is in cell 2. A blank entry has no name and gives -1, the same as a point outside
  // the page.
  EXPECT_EQ(SymPageNameAt(At(10, 390), name), -1);  // blank entry
  // A cell behind the last entry still returns its number, here 4, with an empty text. A result of
  // 0 or more therefore does not mean that there is an entry; SymPageHasEntryAt tells that.
  EXPECT_EQ(SymPageEntryAt(At(10, 10), entry), 4);   // beyond the entries
  EXPECT_EQ(entry.str(), "");
  EXPECT_FALSE(SymPageHasEntryAt(At(10, 10)));
  EXPECT_TRUE(SymPageHasEntryAt(At(60, 390)));
  EXPECT_EQ(SymPageEntryAt(At(-5, 10), entry), -1);

  // The first line must match message 18, which the fixture sets to "PAGE HEADER".
  WritePage({"A"}, 2, 3, "SOMETHING ELSE");
  EXPECT_FALSE(SymPageOpen(f, cols, rows));
  EXPECT_FALSE(SymPageDisplay());
}

TEST_F(SymPageTest, CopyAndAppendAddsTheEntryBehindTheLastOne) {
  const std::string page = WritePage({"A", "B", "", "KEPT"});
  // The full path is stored the way entries are written: without the symbol folder, without the
  // extension and in capitals. It goes in before the first empty line, so what follows that line
  // keeps its place.
  ASSERT_TRUE(CopyAndAppend(Str255(page), Str255((dir_ / "sym" / "doors" / "d80.sm6").string())));
  EXPECT_EQ(Lines(page), std::vector<std::string>({"PAGE HEADER", "", "2", "3", "SMAKER", "*", "A", "B",
                                                   "DOORS/D80", "", "KEPT"}));
  EXPECT_FALSE(std::filesystem::exists(pageDir_ / "page1.$$$"));
  const std::string other = (dir_ / "notes.txt").string();
  std::ofstream(other, std::ios::binary) << "hello\r\n";
  // A file without the page header is refused and keeps its content.
  EXPECT_FALSE(CopyAndAppend(Str255(other), Str255("X")));
  EXPECT_EQ(Lines(other), std::vector<std::string>({"hello"}));
}

TEST_F(SymPageTest, LibraryFieldsAndNamedAttributes) {
  int16_t counter = 1;
  Str255 name;
  unsigned char kind = 0;
  // The first character of each field message is split off as the kind, so "$Kosten" gives '$' and
  // "Kosten"; the loop joins them again for the comparison. The counter moves on by one per field
  // and ends at 7 after six.
  std::vector<std::string> names;
  while (SymLibNextEntry(counter, name, 255, kind)) names.push_back(std::string(1, char(kind)) + name.str());
  EXPECT_EQ(names, std::vector<std::string>({"SArtikel", "SHersteller", "SModell Nr", "SBemerk 1", "SBemerk 2",
                                             "$Kosten"}));
  EXPECT_EQ(counter, 7);

  TSymRec s = Def("CHAIR", 10, 10);
  TAtrRec a;
  AtrInit(a, kAtrString);
  a.s.str[0] = 0;
  StrFromView(a.s.str, 80, "Acme Furniture");
  // Attribute names hold 12 characters, so this one is stored as "HerstellerLo". The call also
  // makes the text available as long name 0.
  ASSERT_TRUE(SymAddAtrNamed(ShortStr<63>("HerstellerLongName"), a, s, 2, 0));
  TAtrRec back;
  ASSERT_TRUE(AtrFind(s.firstAtr, ShortStr<12>("HerstellerLo"), back));
  Str255 line;
  LongNameGet(0, line, 80);
  EXPECT_EQ(line.str(), "Acme Furniture");
  LongNameGet(250, line, 80);
  EXPECT_EQ(line.str(), "");
}

// Records the page drawing.
struct PageDraw : ISymPageDraw {
  int lines = 0;
  std::vector<std::string> bodies;  // name@cell-x
  int breakAfter = -1;
  void Line(float, float, float, float, int16_t, int16_t) override { ++lines; }
  bool Body(TPageFile*, const TSymRec& sym, const TMat4& fit, int16_t mode) override {
    // Records the name, '+' for a mode other than 0 or '-' for 0, and the x shift of the matrix:
    // "WIDE-55" is WIDE drawn with mode 0 at x = 55.
    bodies.push_back(StrStd(sym.name) + (mode ? "+" : "-") + std::to_string(int(fit.m[12])));
    // Returning false breaks off the drawing. With breakAfter = 1 the first body already does so;
    // a negative value never does.
    return breakAfter < 0 || int(bodies.size()) < breakAfter;
  }
};

TEST_F(SymPageTest, DisplayDrawsTheGridAndEachEntryFromTheDrawingOrItsFile) {
  TSymRec wide = Def("WIDE", 20, 10);
  TAtrRec a;
  AtrInit(a, kAtrString);
  StrFromView(a.s.str, 80, "1.0");
  ASSERT_TRUE(SymAddAtrNamed(ShortStr<63>("SYMVERSION"), a, wide, 0, 0));
  AtrInit(a, kAtrString);
  StrFromView(a.s.str, 80, "Wide table");
  ASSERT_TRUE(SymAddAtrNamed(ShortStr<63>("Artikel"), a, wide, 0, 0));
  // At scale 4 this 10 x 40 body is 40 x 160, exactly the inside of a cell. It is written to a
  // file and then deleted from the drawing, so the page can get it only from the file.
  TSymRec tall = Def("TALL", 10, 40);
  ASSERT_EQ(SymWriteFile(Str255((dir_ / "sym" / "TALL.SM6").string()), tall), 0);
  ASSERT_TRUE(SymDelete(tall));
  WritePage({"WIDE", "tall", "MISSING"});

  PageDraw draw;
  const PortScope port(SymPageSetDraw, &draw);
  ASSERT_TRUE(SymPageDisplay());
  EXPECT_EQ(KernelGlobals->SymPageShown, 1);
  // Two columns need 3 vertical lines and three rows need 4 horizontal ones.
  EXPECT_EQ(draw.lines, 3 + 4);
  // WIDE (20 x 10) fills the inner width of cell 0 (5..45); TALL from its file in cell 1.
  EXPECT_EQ(draw.bodies, std::vector<std::string>({"WIDE+5", "TALL+55"}));
  // The text of WIDE's "Artikel" attribute becomes the label of its cell; TALL has no such
  // attribute and is labelled with its name.
  Str255 label;
  LongNameGet(0, label, 80);
  EXPECT_EQ(label.str(), "Wide table");
  LongNameGet(1, label, 80);
  EXPECT_EQ(label.str(), "TALL");
  EXPECT_TRUE(IsNil(SymFindFrom(CurDwgFile(), SymFirst(), ShortStr<63>("TALL"))));  // not loaded

  TMat4 m;
  ASSERT_TRUE(SymPageFitMatrix(wide, 0, m));
  EXPECT_FLOAT_EQ(m.m[0], 2);  // 40 pixels for 20 units
  // The lower edge of cell 0 is at 600 - 200 = 400, and the inset adds 20. The body starts at that
  // corner and is not centred in the height.
  EXPECT_FLOAT_EQ(m.m[13], 600 - 200 + 20);

  // Cell 6 is beyond 2 x 3; a break gives 100.
  EXPECT_EQ(SymPageDrawCell(CurDwgFile(), wide, 6, 1), -1);
  EXPECT_EQ(SymPageDrawCell(CurDwgFile(), wide, -1, 1), -1);
  draw.breakAfter = 1;
  draw.bodies.clear();
  EXPECT_EQ(SymPageDrawCell(CurDwgFile(), wide, 5, 0), 100);
  EXPECT_EQ(draw.bodies, std::vector<std::string>({"WIDE-55"}));

  SymPageHide();
  EXPECT_EQ(KernelGlobals->SymPageShown, 0);
}

TEST_F(SymPageTest, SymbolFilesAreCheckedByTheirBanner) {
  TSymRec s = Def("DESK", 5, 5);
  const std::string file = (dir_ / "sym" / "DESK.SM6").string();
  ASSERT_EQ(SymWriteFile(Str255(file), s), 0);
  TPageFile* f = nullptr;
  TSymRec body;
  // Starts as true, so a successful open has to clear it. After a failure it tells an absent file
  // (true) from one whose content is refused (false).
  bool missing = true;
  ASSERT_TRUE(SymFileOpen(Str255(file), f, body, missing));
  EXPECT_FALSE(missing);
  EXPECT_EQ(body.entCount, 1);
  EXPECT_FLOAT_EQ(body.max.x, 5);
  SymFileClose(f);
  EXPECT_FALSE(SymFileOpen(Str255((dir_ / "sym" / "NONE.SM6").string()), f, body, missing));
  EXPECT_TRUE(missing);
  const std::string junk = (dir_ / "sym" / "JUNK.SM6").string();
  std::ofstream(junk, std::ios::binary) << std::string(4096, 'x');
  EXPECT_FALSE(SymFileOpen(Str255(junk), f, body, missing));
  EXPECT_FALSE(missing);
  Str255 path;
  SymFilePath(Str255("DOORS\\D80"), path, 255);
  EXPECT_EQ(path.str(), (dir_ / "sym").string() + "/DOORS/D80.SM6");
}

TEST_F(SymPageTest, ColourMapOfThePageFolderIsTakenFirst) {
  uint8_t map[256];
  SymColourMapLoad(map);
  EXPECT_EQ(map[3], 3);  // no table: the identity
  // Line n of the table, counted from 0, is the new colour of colour n. Two lines change colours 0
  // and 1, and colour 2 keeps its own number.
  std::ofstream(dir_ / "sym" / "COLOURS.TAB", std::ios::binary) << "9\r\n9\r\n";
  SymColourMapLoad(map);
  EXPECT_EQ(map[0], 9);
  EXPECT_EQ(map[2], 2);
  std::filesystem::create_directories(dir_ / "sym" / "page1");
  std::ofstream(dir_ / "sym" / "page1" / "COLOURS.TAB", std::ios::binary) << "4\r\n4\r\n4\r\n";
  // The page's own folder is its file name without the extension, page1. The table there has three
  // lines, so colour 2 becomes 4 while colour 3 is still unchanged.
  KernelGlobals->SymPageName = "page1.pag";
  SymColourMapLoad(map);
  EXPECT_EQ(map[2], 4);
  EXPECT_EQ(map[3], 3);

  TSymRec s = Def("LAMP", 1, 1, 2);
  SymApplyColourMap(s, map);
  TEntRec e;
  // The entity is read back from the drawing, so the new colour, map[2] = 4, must have been
  // stored.
  ASSERT_TRUE(EntGet(e, s.firstEnt));
  EXPECT_EQ(e.color, 4);
}

}  // namespace
