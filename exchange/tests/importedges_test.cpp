// The import at the edges of what files bring: the file's own units (its
// $INSUNITS, else $MEASUREMENT, else millimetres named in the closing
// line), wild values of header variables the import does not use, counts
// of entities rather than vertex records, the reader's faults in the
// user's words, and an MTEXT in two pieces that stays one text.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "exchange/dwgreader.h"
#include "exchange/tests/import_fixture.h"
#include "kernel/database/pagestore.h"
#include "platform/text/codepage.h"

namespace {

constexpr float kMmPerUnit = 0.79375f;

class ImportEdgesTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    // The file decides its unit.
    DxfRegSet("DXFIN_UNIT", "");
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string Data(const std::string& name) { return std::string(AD_TEST_DATA_DIR) + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(Local(name), std::ios::binary) << bytes;
  }
  // The header variable with its value pair taken out of an ASCII file.
  static std::string WithoutVariable(std::string s, const std::string& var) {
    const size_t at = s.find("\n" + var + "\n");
    if (at == std::string::npos) return s;
    size_t begin = s.rfind('\n', at - 1) + 1;  // the code 9 line
    size_t end = at + 1;
    for (int lines = 0; lines < 3; ++lines) end = s.find('\n', end) + 1;
    return s.erase(begin, end - begin);
  }
  static std::string WithValue(std::string s, const std::string& var, const std::string& value) {
    const size_t at = s.find("\n" + var + "\n");
    const size_t valueLine = s.find('\n', s.find('\n', at + 1) + 1) + 1;
    const size_t valueEnd = s.find_first_of("\r\n", valueLine);
    return s.replace(valueLine, valueEnd - valueLine, value);
  }
  // A header variable no reader looks at, with a value beyond every bound.
  static std::string WithWildUnusedVariable(std::string s) {
    const bool crlf = s.find("\r\n") != std::string::npos;
    std::string v = "  9\n$PSVPSCALE\n 40\n8.44e+162\n";
    if (crlf) v = "  9\r\n$PSVPSCALE\r\n 40\r\n8.44e+162\r\n";
    const size_t at = s.find("$ACADVER");
    const size_t line = s.rfind('\n', s.rfind('\n', at) - 1) + 1;
    return s.insert(line, v);
  }
  // Takes every free chunk of the drawing but `room`.
  void FillDrawing(int room) {
    TPageFile* f = CurDwgFile();
    std::vector<TLglAddr> taken;
    TLglAddr a;
    TChunk* c = nullptr;
    while (BlockAlloc(f, a, c)) taken.push_back(a);
    ASSERT_EQ(f->pageCount, kMaxPages);
    for (int i = 0; i < room && !taken.empty(); ++i) {
      ASSERT_TRUE(BlockFree(f, taken.back()));
      taken.pop_back();
    }
  }
};

TEST_F(ImportEdgesTest, TheFilesUnitGivesMillimetres) {
  const std::string base = Read(Data("units.dxf"));
  ASSERT_NE(base.find("$INSUNITS"), std::string::npos);
  struct Case {
    const char* what;
    std::string bytes;
    float mmPerUnit;
    bool named;  // else the closing line names the millimetres taken
  } cases[] = {
      {"$INSUNITS 0, metric", WithValue(base, "$INSUNITS", "0"), 1, true},
      {"$INSUNITS 1", WithValue(base, "$INSUNITS", "1"), 25.4f, true},
      {"$INSUNITS 4", base, 1, true},
      {"$INSUNITS 5", WithValue(base, "$INSUNITS", "5"), 10, true},
      {"$INSUNITS 6", WithValue(base, "$INSUNITS", "6"), 1000, true},
      {"$INSUNITS 14", WithValue(base, "$INSUNITS", "14"), 100, true},
      {"no $INSUNITS, imperial", WithValue(WithoutVariable(base, "$INSUNITS"), "$MEASUREMENT", "0"), 25.4f, true},
      {"neither", WithoutVariable(WithoutVariable(base, "$INSUNITS"), "$MEASUREMENT"), 1, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "units" + std::to_string(n++) + ".dxf";
    Write(name, c.bytes);
    const size_t before = OfKind(VXEntLin).size();
    DwgImportFile(Local(name), false);
    std::vector<TEntRec> lines = OfKind(VXEntLin);
    ASSERT_EQ(lines.size(), before + 1) << c.what;
    // The line from (0, 0) to (10, 5) of the file, in millimetres.
    const TEntRec& l = lines.back();
    const float x0 = std::min(l.lin.pt1.x, l.lin.pt2.x), x1 = std::max(l.lin.pt1.x, l.lin.pt2.x);
    const float y0 = std::min(l.lin.pt1.y, l.lin.pt2.y), y1 = std::max(l.lin.pt1.y, l.lin.pt2.y);
    EXPECT_NEAR((x1 - x0) * kMmPerUnit, 10 * c.mmPerUnit, 1e-3 * c.mmPerUnit) << c.what;
    EXPECT_NEAR((y1 - y0) * kMmPerUnit, 5 * c.mmPerUnit, 1e-3 * c.mmPerUnit) << c.what;
    if (c.named)
      EXPECT_EQ(ShellInfo(), "ready: read 1 entity") << c.what;  // the count of what was read
    else
      EXPECT_EQ(ShellInfo(), "ready: read 1 entity; no units, read in: Milimetry") << c.what;
  }
  // A unit the user chose stays chosen, whatever the file names.
  DxfRegSet("DXFIN_UNIT", "Centimetry");
  DwgImportFile(Data("units.dxf"), false);
  const TEntRec l = OfKind(VXEntLin).back();
  EXPECT_NEAR(std::fabs(l.lin.pt2.x - l.lin.pt1.x) * kMmPerUnit, 100, 0.1);
}

TEST_F(ImportEdgesTest, TheFormOffersTheFilesUnitFirst) {
  struct Port : TImportAssignPort {
    std::string unit, fileUnit;
    bool ShowAssignForm(TImportAssignModel& m) override {
      unit = m.unit;
      fileUnit = m.fileUnit;
      return ImportAssignConfirm(m);
    }
  } port;
  SetImportAssignPort(&port);
  Write("inch.dxf", WithValue(Read(Data("units.dxf")), "$INSUNITS", "1"));
  DwgImportFile(Local("inch.dxf"), false);
  EXPECT_EQ(port.unit, "");  // the file's own
  EXPECT_EQ(port.fileUnit, "Palce");
  bool named = true;
  EXPECT_EQ(DxfFileUnitOf(-1, -1, named), "Milimetry");
  EXPECT_FALSE(named);
  EXPECT_EQ(DxfFileUnitOf(2, 1, named), "Feet");
  EXPECT_TRUE(named);
}

TEST_F(ImportEdgesTest, EveryVersionImportsPastAWildUnusedHeaderValue) {
  for (const std::string& name : {"czech_r12.dxf", "czech_r2000.dxf", "version_r2004.dxf", "czech_r2007.dxf",
                                  "version_r2010.dxf", "version_r2013.dxf", "czech_r2018.dxf"}) {
    Write(name, WithWildUnusedVariable(Read(Data(name))));
    Boxes().clear();
    const size_t before = All().size();
    DwgImportFile(Local(name), false);
    EXPECT_TRUE(Boxes().empty()) << name << ": " << (Boxes().empty() ? "" : Boxes().front());
    EXPECT_GT(All().size(), before) << name;
    EXPECT_FALSE(DwgImportLastStats().stopped) << name;
    const std::string info = ShellInfo();
    EXPECT_EQ(info.substr(0, 5), "ready") << name << ": " << info;
    EXPECT_NE(info.find("; header values skipped: 1"), std::string::npos) << name << ": " << info;
  }
  // A wild value of a variable the import takes is still a damage: the
  // user is asked, and the refusal is the closing line.
  Write("extmax.dxf", WithValue(Read(Data("units.dxf")), "$LTSCALE", "8.44e+162"));
  Boxes().clear();
  DwgImportFile(Local("extmax.dxf"), false);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(ShellInfo().substr(0, 12), "not loaded: ") << ShellInfo();
}

TEST_F(ImportEdgesTest, ARunThatEndsEarlySaysSo) {
  // No layer to load: the box, and the info line ends with the result.
  Write("nothing.dxf", "  0\nSECTION\n  2\nHEADER\n  9\n$PSVPSCALE\n 40\n1e300\n  0\nENDSEC\n  0\nEOF\n");
  DwgImportFile(Local("nothing.dxf"), false);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"no layer"});
  EXPECT_EQ(ShellInfo(), "stopped, kept 0 of 0");
}

TEST_F(ImportEdgesTest, PolylinesCountOnceAndADroppedOneTakesItsCountBack) {
  std::string plain = "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  8\nWALLS\n 66\n1\n 70\n0\n";
  for (int i = 0; i < 3; ++i) plain += "  0\nVERTEX\n  8\nWALLS\n 10\n" + std::to_string(i) + "\n 20\n0\n";
  plain += "  0\nSEQEND\n  0\nLINE\n  8\nWALLS\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nENDSEC\n  0\nEOF\n";
  Write("plain.dxf", plain);
  DwgImportFile(Local("plain.dxf"), false);
  EXPECT_EQ(DwgImportLastStats().kept, 2);
  EXPECT_EQ(ShellInfo(), "ready: read 2 entities; no units, read in: Milimetry");
  // The drawing runs full while the vertices of a long polyline are
  // written: nothing of it is kept, and the line says so.
  std::string big = "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  8\nWALLS\n 66\n1\n 70\n0\n";
  for (int i = 0; i < 20000; ++i)
    big += "  0\nVERTEX\n  8\nWALLS\n 10\n" + std::to_string(i) + "\n 20\n" + std::to_string(i % 7) + "\n";
  big += "  0\nSEQEND\n  0\nENDSEC\n  0\nEOF\n";
  Write("big.dxf", big);
  FillDrawing(50);
  DwgImportFile(Local("big.dxf"), false);
  EXPECT_TRUE(DwgImportLastStats().storeFailed);
  EXPECT_EQ(DwgImportLastStats().kept, 0);
  EXPECT_EQ(ShellInfo(), "full, kept 0 of 1; no units, read in: Milimetry");
}

TEST_F(ImportEdgesTest, TheReadersFaultsAreInTheUsersWords) {
  Write("empty.dxf", "");
  DwgImportFile(Local("empty.dxf"), false);
  EXPECT_EQ(ShellInfo(), "empty, no DXF");
  Write("letter.dxf", "Vážený pane,\n");
  DwgImportFile(Local("letter.dxf"), false);
  EXPECT_EQ(ShellInfo(), "no DXF");
  // Every text the reader gives has its message; names and numbers stay.
  struct Case {
    const char* english;
    const char* shown;
  } cases[] = {
      {"empty file", "empty, no DXF"},
      {"not a DXF file", "no DXF"},
      {"DWG cannot be read here (no DWG library exists); save the drawing as DXF", "DWG cannot be read; save as DXF"},
      {"cannot open /tmp/Plán.dxf", "cannot open: /tmp/Plán.dxf"},
      {"cannot read /tmp/Plán.dxf", "cannot read: /tmp/Plán.dxf"},
      {"block \"DVERE\" inserts itself", "self insert: DVERE"},
      {"blocks nested deeper than 32 levels", "nested over: 32"},
      {"more than 4000000 entities in the blocks (expansion budget)", "blocks over: 4000000"},
      {"no file is open", "no file"},
      {"no space *X", "no space *X"},
      {"file ends before EOF in line 12", "ends before EOF, line 12"},
      {"binary file ends before EOF at byte 40", "ends before EOF, byte 40"},
      {"number not readable in line 7", "no number, line 7"},
      {"number out of range (beyond 1e20) in line 174", "out of range, line 174"},
      {"bad group code in line 3", "broken, line 3"},
      {"value longer than 2049 characters in line 9", "broken, line 9"},
      {"something new", "unreadable"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReaderErrorCzech(c.english), c.shown) << c.english;
}

TEST_F(ImportEdgesTest, AnMtextInTwoPiecesStaysOneText) {
  DwgImportFile(Data("attribs.dxf"), false);
  const TLglAddr layer = LayerNamed("0 (1)");
  ASSERT_FALSE(IsNil(layer));
  std::vector<TEntRec> texts;
  for (const TEntRec& e : Entities(layer))
    if (e.kind == VXEntTxt) texts.push_back(e);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(StrStd(texts[0].text.txt).size(), 254u);
  // The same in UTF-8 (R2007 on): 250 letters in the first piece are more
  // than 250 bytes.
  std::string czech;
  const std::string sentence = "Příliš žluťoučký kůň úpěl ďábelské ódy ";
  for (int i = 0; i < 7; ++i) czech += sentence;
  // The first 250 and then 4 characters, cut at character boundaries.
  auto chars = [](const std::string& s, size_t from, size_t n) {
    size_t a = 0, count = 0;
    while (a < s.size() && count < from) { a += (s[a] & 0x80) ? ((s[a] & 0xE0) == 0xC0 ? 2 : 3) : 1; ++count; }
    size_t b = a;
    count = 0;
    while (b < s.size() && count < n) { b += (s[b] & 0x80) ? ((s[b] & 0xE0) == 0xC0 ? 2 : 3) : 1; ++count; }
    return s.substr(a, b - a);
  };
  Write("mtext_utf8.dxf", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1021\n  9\n$INSUNITS\n 70\n4\n  0\nENDSEC\n"
                          "  0\nSECTION\n  2\nENTITIES\n  0\nMTEXT\n  8\nDLOUHY\n 10\n0\n 20\n0\n 40\n2.5\n  3\n" +
                          chars(czech, 0, 250) + "\n  1\n" + chars(czech, 250, 4) + "\n  0\nENDSEC\n  0\nEOF\n");
  DwgImportFile(Local("mtext_utf8.dxf"), false);
  texts.clear();
  for (const TEntRec& e : Entities(LayerNamed("DLOUHY")))
    if (e.kind == VXEntTxt) texts.push_back(e);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(StrStd(texts[0].text.txt), plat::Utf8ToOem(chars(czech, 0, 254)).substr(0, 254));
}

}  // namespace
