// The rules of the import: text notation, fonts, alignment, hatch names and
// scales on the assignment page, the import dialog's presets and unit bits,
// layers left out, long spline point lists and dimension block offsets.
#include "exchange/tests/import_fixture.h"

#include "exchange/dwgreader.h"
#include "exchange/dxfindlg.h"
#include <algorithm>
#include <fstream>
#include "exchange/importctx.h"
#include "kernel/database/viewhelp.h"
#include "platform/text/inifile.h"

namespace {

// Each case shows one kind of sequence by its result: %%u and %%o vanish, three digits after %%
// give the character of that number (065 is A), and an unknown letter such as x stays while its %%
// goes. The expected values are single bytes of the drawing's code page, not UTF-8.
TEST(DxfTextTest, NotationBecomesTheProgramsCharacters) {
  struct Case {
    const char* in;
    // A std::string so that the first case can be joined from two pieces: in one literal the hex
    // escape \xB0 would swallow the digits 50 too.
    std::string out;
  } cases[] = {
      {"%%c50", std::string("\xB0") + "50"},  // the drawing's diameter sign
      {"100%%%", "100%"},
      {"a%%ub%%o", "ab"},
      {"%%d%%p", "\xF8\x80"},  // degree of code page 852, the drawing's plus-minus
      {"%%065", "A"},
      {"%%x", "x"},
      {"^J", "\n"},
      {"^ ", "^"},
      {"^1", "1"},
      {"a\tb", "a b"},
      // The reader gives texts in the drawing's code page: they stay.
      {"P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC", "P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC"},
  };
  for (const Case& c : cases) EXPECT_EQ(DxfTextToLocal(c.in), c.out) << c.in;
}

TEST(DxfTextTest, AlignmentAndLineFeed) {
  TVec3 p{10, 10, 0};
  // Code 2 moves the start back by the whole width: 10 - 4 = 6.
  TextAlignH(p, 2, 0, 0, 4);
  ExpectNear(p, 6, 10, 0, "right");
  p = {10, 10, 0};
  // Code 4 takes off half the width and half the height: 10 - 4 / 2 = 8 and 10 - 2 / 2 = 9.
  TextAlignH(p, 4, 0, 2, 4);
  ExpectNear(p, 8, 9, 0, "middle");
  // Works on from the point above, which is not set anew: the full height of 2 takes y from 9 to
  // 7.
  TextAlignV(p, 3, 2);
  ExpectNear(p, 8, 7, 0, "top");
  TVec3 f = TextLineFeed(2, 0, 0);
  ExpectNear(f, 0, 2, 0, "feed");
}

class ImportRulesTest : public ImportTest {};

TEST_F(ImportRulesTest, FontsFromTheAssignmentList) {
  ImportFontMap = {{"txt", "ISO"}, {"arial.ttf", "arial.ttf"}, {"long", "VERYLONGFONT"}};
  ImportRunReset();
  // The map holds "txt" in small letters, so the lookup must not depend on case.
  TImportFont f = ImportTextFont("TXT");
  EXPECT_FALSE(f.trueType);
  EXPECT_EQ(f.vectorFont, "ISO");
  f = ImportTextFont("");
  EXPECT_EQ(f.vectorFont, "ROMAN");
  // The mapped name has 12 characters, while a text entity's font is filled with a limit of 8 in
  // the export test below; it gives way to ROMAN and is not cut short.
  f = ImportTextFont("long");
  EXPECT_EQ(f.vectorFont, "ROMAN");
  TFontTable table{{"Arial (TrueType)", "ARIAL.TTF"}};
  SetInstalledFontTable(&table);
  // With the font installed the result is TrueType, its text a T before the name; ROMAN remains as
  // the vector font beside it.
  f = ImportTextFont("Arial.ttf");
  EXPECT_TRUE(f.trueType);
  EXPECT_EQ(f.trueTypeText, "TARIAL");
  EXPECT_EQ(f.vectorFont, "ROMAN");
  // The table is a local handed over by address, so it has to be withdrawn before the test
  // returns.
  ResetInstalledFontTable();
  ImportMapsFree();
  ImportRunReset();
}

TEST_F(ImportRulesTest, HatchNamesAndScalesOnTheAssignmentPage) {
  // A blank or a dot ends the name, while hyphens and underscores belong to it.
  EXPECT_EQ(HatchNameClean("MY PAT"), "MY");
  EXPECT_EQ(HatchNameClean("A-B_1"), "A-B_1");
  EXPECT_EQ(HatchNameClean("X.Y"), "X");
  EXPECT_EQ(HatchDefaultScale("brick"), "0.75");
  EXPECT_EQ(HatchDefaultScale("ANSI31"), "1.00");
  std::string p, s;
  // Without a comma the split returns false, yet it still fills in the default scale, so callers
  // get a usable value either way.
  EXPECT_FALSE(HatchAssignSplit("ANSI31", p, s));
  EXPECT_EQ(s, "1.00");
  EXPECT_TRUE(HatchAssignSplit("ANSI31,2.5", p, s));
  EXPECT_EQ(p, "ANSI31");
  EXPECT_EQ(s, "2.5");

  // ANSI31 assigned with its own scale keeps it; BRICK is not in the
  // pattern file and takes the default pattern with its table scale.
  DxfRegSet("DXFIN_DFG", Local("a.dfg"));
  plat::IniFile(Local("a.dfg")).WriteString("HATCH", "ANSI31", "ANSI31,2.5");
  ASSERT_TRUE(LoadDwgDxfReader());
  char error[DWGDXF_ERROR_ROOM] = {};
  ASSERT_NE(DwgReader()->InitAcad(ReaderText(std::string(AD_TEST_DATA_DIR) + "/patterns.dxf").c_str(),
                                  ReaderText("").c_str(), error),
            -1);
  ImportAssignGridsFill();
  const auto& rows = ImportAssign.hatchRows;
  ASSERT_EQ(rows.size(), 3u);
  // Keyed by the name in the file, so the checks do not depend on the order of the rows.
  std::map<std::string, std::pair<std::string, std::string>> byName;
  for (const auto& r : rows) byName[r.file] = {r.pattern, r.scale};
  EXPECT_EQ(byName["BRICK"], (std::pair<std::string, std::string>("ANSI31", "0.75")));
  EXPECT_EQ(byName["ANSI31"], (std::pair<std::string, std::string>("ANSI31", "2.5")));
  EXPECT_EQ(byName["MY"].first, "ANSI31");  // cut at the blank
  EXPECT_TRUE(ImportAssign.hatchEnabled);
  EXPECT_EQ(ImportAssign.drawingPatterns, (std::vector<std::string>{"ANSI31", "ANSI37"}));
  // Closing goes through DwgReader(), so it comes before the unload.
  DwgReader()->CloseAll(error);
  UnloadDwgDxfReader();
}

TEST_F(ImportRulesTest, TheDialogPresetsAndStoresTheFileAndItsFolder) {
  struct Answer : TDxfOpenDialogPort {
    std::string give;
    TDxfOpenRequest seen;
    // An empty answer plays the user who cancels: the first run below returns 2 for it, the
    // second, with a name to give, returns 1. The request is copied so that the presets can be
    // checked afterwards.
    bool RunOpenDialog(const TDxfOpenRequest& r, std::string& chosen) override {
      seen = r;
      chosen = give;
      return !give.empty();
    }
  } port;
  SetDxfOpenDialogPort(&port);
  std::filesystem::create_directories(dir_ / "dxf");
  const std::string folder = (dir_ / "dxf").string() + "/";
  SetPath(13, folder);
  std::ofstream(folder + "A.DWG") << "x";
  DxfRegSet("DXFIN", folder + "A.DWG");
  // Drops the dialog object, so the next DlgDXFInGet() starts from the settings just written.
  DlgDXFInFree();
  TDlgDXFIn* d = DlgDXFInGet();
  EXPECT_EQ(d->OpenDXFinDLG(), 2);
  EXPECT_EQ(port.seen.fileName, "A.DWG");
  EXPECT_EQ(port.seen.filterIndex, 3);
  EXPECT_EQ(port.seen.initialFolder, folder);

  // A last file elsewhere: no preset name; the index still follows it.
  DxfRegSet("DXFIN", Local("B.Dxf"));
  std::ofstream(Local("B.Dxf")) << "x";
  DlgDXFInFree();
  port.give = Local("C.dxf");
  EXPECT_EQ(DlgDXFInGet()->OpenDXFinDLG(), 1);
  EXPECT_EQ(port.seen.fileName, "");
  // The extension is matched whatever its case: B.Dxf gives index 1, as A.DWG gave 3.
  EXPECT_EQ(port.seen.filterIndex, 1);
  EXPECT_EQ(DlgDXFInGet()->FileName, Local("C.dxf"));
  EXPECT_EQ(DxfRegGet("DXFIN"), Local("C.dxf"));
  // Path 13 has moved from the dxf subfolder to the folder of the chosen file, with the slash at
  // its end.
  ShortStr<255> p;
  GetPath(13, p);
  EXPECT_EQ(p.str(), dir_.string() + "/");
  DlgDXFInFree();
  SetDxfOpenDialogPort(nullptr);

  // Unit bits: mode 1 sets bit 3 alone, flags 7 and 15 follow the arguments.
  Dwg()->DxfInFlags = int16_t(0x8000 | 0x80 | 0x40 | 0x02);
  DxfInStart(Local("missing.dxf"), 1, false, false);
  // From 0x80C2 the bits 0x8000, 0x80 and 0x02 are cleared, 0x08 is set and 0x40 is left as it
  // was, giving 0x48. The cast matters once bit 15 is set: as int16_t the flags would be negative
  // and compare unequal.
  EXPECT_EQ(uint16_t(Dwg()->DxfInFlags), 0x40 | 0x08);
  DxfInStart(Local("missing.dxf"), 7, true, false);
  EXPECT_EQ(uint16_t(Dwg()->DxfInFlags), 0x8000 | 0x40 | 0x08);
}

TEST_F(ImportRulesTest, NoLayerToLoadStopsBeforeAnyEntity) {
  struct AllOff : TImportAssignPort {
    bool ShowAssignForm(TImportAssignModel& m) override {
      for (const std::string& l : m.layersOn) m.layersOff.push_back(l);
      m.layersOn.clear();
      // An empty list of layers to load must be refused.
      EXPECT_FALSE(ImportAssignConfirm(m));  // message 6744
      // The name is copied before the erase below removes its element.
      m.layersOn = {m.layersOff.front()};
      m.layersOff.erase(m.layersOff.begin());
      // Only a layer that holds nothing is loaded ... then everything off again.
      m.layersOff.push_back(m.layersOn.front());
      m.layersOn = {"NOSUCH"};
      return ImportAssignConfirm(m);
    }
  } port;
  SetImportAssignPort(&port);
  // Emptied first, so that front() is the first message of this import.
  Boxes().clear();
  DwgImportFile(Fixture("r12.dxf"), false);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().front(), "no layer");
  EXPECT_EQ(All().size(), 0u);
  EXPECT_EQ(DwgImportLastStats().entities, 0);
}

TEST_F(ImportRulesTest, LongSplinesKeepUniquePointNames) {
  std::vector<float> pts(3 * 10001);
  for (size_t i = 0; i < 10001; ++i) pts[3 * i] = float(i);
  TDwgReaderEntity r{};
  r.code = DWGDXF_SPLINE;
  r.color = 1;
  r.extrusion[2] = 1;
  // The count is passed negative; its magnitude still gives 10001 points, and the entity carries
  // VX_CONTROL.
  r.u.spline.count = -10001;
  r.u.spline.degree = 3;
  r.u.spline.points = pts.data();
  TEntRec e;
  ImportEntity(r, e, CurLayer(), 1, 1, 0);
  TAtrRec a;
  // Names count from 1 and x equals the index from 0, so number 9999 holds 9998. From 10000 on a
  // shorter prefix is used, and the neighbours on both sides of that change are checked.
  ASSERT_TRUE(Attr(e, "VX_SPNT_9999", a));
  EXPECT_FLOAT_EQ(a.Pnt.x, 9998);
  ASSERT_TRUE(Attr(e, "VXP10000", a));
  EXPECT_FLOAT_EQ(a.Pnt.x, 9999);
  ASSERT_TRUE(Attr(e, "VXP10001", a));
  EXPECT_FLOAT_EQ(a.Pnt.x, 10000);
  ASSERT_TRUE(Attr(e, "VX_CONTROL", a));
}

TEST_F(ImportRulesTest, ADimensionsBlockGeometryLeavesTheMoveVectorAsItWas) {
  TDwgEntityNode line{};
  line.entity.code = DWGDXF_LINE;
  line.entity.color = 2;
  line.entity.extrusion[2] = 1;
  line.entity.u.line.p2[0] = 1;
  TDwgReaderEntity dim{};
  dim.code = DWGDXF_DIMENSION;
  dim.color = 2;
  dim.u.dim.kind = 0;
  dim.u.dim.entities = &line;
  dim.u.dim.blockOffset[0] = 5;
  // The move vector is global and shared by successive ImportEntity calls, so an offset left in it
  // would shift whatever is imported next.
  ImportMoveVector = TVec3{0, 0, 0};
  TEntRec e;
  ImportEntity(dim, e, CurLayer(), 1, 1, 0);
  ExpectNear(ImportMoveVector, 0, 0, 0, "move vector");
  std::vector<TEntRec> on = Entities(CurLayer());
  ASSERT_EQ(on.size(), 1u);
  ExpectNear(on[0].lin.pt1, 5, 0, 0, "moved by the offset");
  // A following line is not moved.
  ImportEntity(line.entity, e, CurLayer(), 1, 1, 0);
  ExpectNear(Entities(CurLayer()).back().lin.pt1, 0, 0, 0, "not moved");
}

}  // namespace

namespace {

TEST_F(ImportRulesTest, ZoomToTheFilesExtents) {
  // A width of 0 is enough to refuse the zoom, though the height is 5.
  ZoomToImportExtents(0, 0, 0, 5);
  EXPECT_EQ(ShellInfo(), "no extent");
  // The centre is the middle of the corners: (100 + 300) / 2 = 200 and (100 + 200) / 2 = 150.
  ZoomToImportExtents(100, 100, 300, 200);
  float x = 0, y = 0;
  ViewCentre(x, y);
  EXPECT_NEAR(x, 200, 1);
  EXPECT_NEAR(y, 150, 1);
}

TEST_F(ImportRulesTest, StylesInUseForTheExport) {
  // The lists of used styles are global; they are emptied here and again at the end so that the
  // counts belong to this test alone.
  FreeLineTypeList(1);
  FreeFontList(1);
  TEntRec t;
  ImportKindInit(t, VXEntTxt, 1, 1, 3, CurLayer());
  StrFromView(t.text.font, 8, "ISO");
  StrFromView(t.text.txt, 255, "a");
  ASSERT_TRUE(ImportEntityStore(t));
  TEntRec w = t;
  StrFromView(w.text.font, 8, "ROMAN");
  ASSERT_TRUE(ImportEntityStore(w));
  // The mark outranks the vector font: the second text is collected as Arial of kind 2, and ROMAN
  // does not appear in the list.
  TextMarkTrueType("TArial", w);
  // A second text in ISO, which must not add a third font.
  TEntRec again = t;
  ASSERT_TRUE(ImportEntityStore(again));
  TFontTable table{{"Arial (TrueType)", "ARIAL.TTF"}};
  SetInstalledFontTable(&table);
  TExportAssignRows rows;
  PrepareExportRows(rows, {});
  ResetInstalledFontTable();
  ASSERT_EQ(rows.lineTypes.size(), 1u);
  EXPECT_EQ(rows.lineTypes[0].first, "teckovana");
  ASSERT_EQ(rows.fonts.size(), 2u);
  EXPECT_EQ(rows.fonts[1].font, "ARIAL.TTF");
  CollectUsedStyles();  // a second collection adds nothing known
  ASSERT_EQ(UsedLineTypes.size(), 1u);
  EXPECT_EQ(UsedLineTypes[0].number, 3);
  ASSERT_EQ(UsedFonts.size(), 2u);
  EXPECT_EQ(UsedFonts[0].dwgFont, "ISO");
  EXPECT_EQ(UsedFonts[0].kind, 1);
  EXPECT_EQ(UsedFonts[1].dwgFont, "Arial");
  EXPECT_EQ(UsedFonts[1].kind, 2);
  FreeLineTypeList(1);
  FreeFontList(1);
}

}  // namespace

namespace {

// Records cycling through more layers than the run keeps answers for: each
// lands on its own layer, those of layers left out are not read.
TEST_F(ImportRulesTest, RecordsCyclingThroughManyLayersKeepTheirLayersAndSkips) {
  std::string dxf = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
  for (int i = 1; i <= 11; ++i) dxf += "0\nLAYER\n2\nL" + std::to_string(i) + "\n62\n" + std::to_string(i) + "\n";
  dxf += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  // Twelve places, so that the layer number is the index; place 0 stays unused.
  int expected[12] = {};
  for (int k = 0; k < 44; ++k) {
    // 7 and 11 share no factor, so the layers come as 1, 8, 4, 11 and so on, never the same twice
    // running, and 44 records give each layer 4.
    int i = 1 + (k * 7) % 11;
    ++expected[i];
    dxf += "0\nLINE\n8\nL" + std::to_string(i) + "\n10\n0\n20\n" + std::to_string(k) + "\n11\n5\n21\n" +
           std::to_string(k) + "\n";
  }
  dxf += "0\nENDSEC\n0\nEOF\n";
  std::ofstream(Local("layers.dxf"), std::ios::binary) << dxf;
  struct TwoOff : TImportAssignPort {
    bool ShowAssignForm(TImportAssignModel& m) override {
      for (const char* off : {"L2", "L9"}) {
        auto it = std::find(m.layersOn.begin(), m.layersOn.end(), off);
        EXPECT_NE(it, m.layersOn.end()) << off;
        // Erasing at end() would be undefined, so a missing layer is only reported.
        if (it == m.layersOn.end()) continue;
        m.layersOff.push_back(*it);
        m.layersOn.erase(it);
      }
      return ImportAssignConfirm(m);
    }
  } port;
  SetImportAssignPort(&port);
  DxfRegSet("DXFIN_ACT_LAYER", "FALSE");
  DwgImportFile(Local("layers.dxf"), false);
  // Records on left-out layers are counted too; only the drawing is smaller, 44 - 4 - 4 = 36
  // entities.
  EXPECT_EQ(DwgImportLastStats().entities, 44);
  EXPECT_EQ(All().size(), size_t(44 - expected[2] - expected[9]));
  for (int i = 1; i <= 11; ++i) {
    if (i == 2 || i == 9) continue;
    SCOPED_TRACE(i);
    const TLglAddr l = LayerNamed("L" + std::to_string(i));
    ASSERT_FALSE(IsNil(l));
    EXPECT_EQ(Entities(l).size(), size_t(expected[i]));
  }
}

TEST(ReaderTextTest, ErrorTextsEndInsideTheirBlock) {
  char error[DWGDXF_ERROR_ROOM];
  // No zero byte anywhere in the block, so the length limit alone has to end the text.
  std::memset(error, 'x', sizeof error);
  EXPECT_EQ(ReaderErrorText(error).size(), 254u);
  const std::string t = ReaderText("AB");
  // The first byte is a length that counts the closing zero, 3 for "AB"; with false it is 2,
  // though the zero is still there. The literal is split because \x03AB would be read as one hex
  // escape, and the size 4 keeps the zero in the string.
  EXPECT_EQ(t, std::string("\x03" "AB\0", 4));
  EXPECT_EQ(ReaderText("AB", false), std::string("\x02" "AB\0", 4));
}

TEST_F(ImportRulesTest, ARefusedLayerIsReportedAndItsEntitiesGoToTheCurrentLayer) {
  // Made before the table is filled, as no layer can be added afterwards; the import finds it by
  // name and still puts its entities there.
  NewLayer("WALLS");
  TLyrRec l;
  // Adds layers until one is refused, so the import meets a full table.
  while (LyrAddNew(-1, l) == kLyrAddOk) {
  }
  const TLglAddr walls = LayerNamed("WALLS");
  Boxes().clear();
  DwgImportFile(Fixture("r12.dxf"), false);
  EXPECT_FALSE(DwgImportLastStats().stopped);
  EXPECT_GE(std::count(Boxes().begin(), Boxes().end(), "Could not add layer"), 1);
  EXPECT_GE(Entities(walls).size(), 1u);
  EXPECT_GE(Entities(CurLayer()).size(), 5u);
}

}  // namespace

namespace {

TEST_F(ImportRulesTest, AMeshHeaderLargerThanItsVerticesIsCutToThem) {
  TDwgReaderEntity head{};
  head.code = DWGDXF_POLYLINE;
  head.color = 1;
  head.extrusion[2] = 1;
  // A mesh closed in both directions; left open, the same four vertices would make a single cell
  // of two triangles.
  head.u.polyline.flags = 16 | 1 | 32;
  head.u.polyline.m = 32767;
  head.u.polyline.n = 2;
  TEntRec e;
  // Header, vertices and end come as separate records that must follow in this order; the mesh is
  // gathered across the calls.
  ImportEntity(head, e, CurLayer(), 1, 1, 0);
  for (int i = 0; i < 4; ++i) {
    TDwgReaderEntity v{};
    v.code = DWGDXF_VERTEX;
    v.u.vertex.flags = 64;
    // The corners run row by row: (0,0), (1,0), (0,1), (1,1). Four vertices at n = 2 fill only 2
    // of the 32767 rows announced.
    v.u.vertex.pt[0] = float(i % 2);
    v.u.vertex.pt[1] = float(i / 2);
    ImportEntity(v, e, CurLayer(), 1, 1, 0);
  }
  TDwgReaderEntity end{};
  end.code = DWGDXF_SEQEND;
  ImportEntity(end, e, CurLayer(), 1, 1, 0);
  // Two whole rows of two, closed both ways: four cells of two triangles.
  EXPECT_EQ(Entities(CurLayer()).size(), 8u);
}

}  // namespace
