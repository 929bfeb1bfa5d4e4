// The exchange text reader: a model written by the exchange writer read back
// record by record (Czech texts byte for byte, roofs with their parts,
// element attributes), the library's entries by name, and bad or cut-short
// files that stop with their error and keep what came before.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "qbf_out.h"
#include "qbf_parse.h"
#include "qbfparsr.h"
#include "testing/tempdir.h"
#include "platform/text/numtext.h"

namespace {

// Holds many two-byte UTF-8 letters, so a reader that cut or converted bytes would change the
// text.
const char* kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

void SetStr(unsigned char* s, const std::string& t) {
  // There is one length byte, so t may have at most 255 bytes and s must have room for one more.
  // Bytes behind the new text keep their old content; StrOf doesn't read them.
  s[0] = static_cast<unsigned char>(t.size());
  std::memcpy(s + 1, t.data(), t.size());
}
std::string StrOf(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// What the callbacks saw, one line per record.
std::vector<std::string> g_seen;
// Kept apart from g_seen, so g_seen gets one line for each delivered section and its size can be
// compared with the number of records.
std::vector<std::string> g_roofParts;
std::vector<std::string> g_attrs;

std::string P3(TQbfPoint3 p) {
  // With a point whatever the test's locale, as the reviewed lines have it.
  return plat::NumFixed(p.x, 2) + " " + plat::NumFixed(p.y, 2) + " " + plat::NumFixed(p.z, 2);
}

// The callbacks here leave the result unwritten; Deliver starts it at zero and ignores it.
void OnHeader(const void* r, int32_t*) {
  auto* h = static_cast<const TQbfHeaderRec*>(r);
  g_seen.push_back("header " + StrOf(h->ProgramName) + " " + std::to_string(h->LengthUnit) + " " +
                   std::to_string(h->AngleUnit) + " " + std::to_string(h->TemperatureUnit));
}
void OnProject(const void* r, int32_t*) {
  auto* p = static_cast<const TQbfProjectRec*>(r);
  // Info[6] is the last of the seven lines, so a slip in the count of Info texts shows up here.
  g_seen.push_back("project " + StrOf(p->ProjectName) + "|" + StrOf(p->Info[6]) + "|" +
                   std::to_string(p->Date2.year) + "|" + StrOf(p->Author));
}
void OnFloor(const void* r, int32_t*) {
  auto* f = static_cast<const TQbfFloorRec*>(r);
  g_seen.push_back("floor " + std::to_string(f->FloorNo) + " " + plat::NumFixed(f->Height, 6) + " " + StrOf(f->Name));
}
void OnWall(const void* r, int32_t*) {
  auto* w = static_cast<const TQbfWallRec*>(r);
  g_seen.push_back("wall " + std::to_string(w->WallNo) + " " + P3(w->StartPoint) + " " + P3(w->EndPoint) + " " +
                   std::to_string(w->MaterialCode));
}
void OnElement(const void* r, int32_t*) {
  auto* e = static_cast<const TQbfElementRec*>(r);
  g_seen.push_back("element " + std::to_string(e->ElementNo) + " kind " + std::to_string(e->ElementKind) +
                   " wall " + std::to_string(e->WallNo) + " values " + std::to_string(e->Values1Count) +
                   " attr " + std::to_string(e->AttrFlag));
  // The parser empties the attribute list after this callback returns, so the attributes are
  // walked here and turned into text at once.
  if (QBF_AttributeOpen()) {
    TQbfAttributeRec a;
    while (QBF_GetAttribute(&a)) {
      int32_t v = 0;
      // False for the T attribute, which has no integers; its line then has no " = " part.
      const bool hasInt = QBF_GetAttributeInt(&v);
      g_attrs.push_back(StrOf(a.AttrName) + " " + StrOf(a.AttrKind) + " " + std::to_string(a.AttrCount) +
                        (hasInt ? " = " + std::to_string(v) : "") + " " + StrOf(a.AttrText));
    }
    QBF_AttributeClose();
  }
}
void OnLine(const void* r, int32_t*) {
  auto* l = static_cast<const TQbf2DLineRec*>(r);
  g_seen.push_back("line " + std::to_string(l->LayerNo) + " " + StrOf(l->Name));
}
void OnText(const void* r, int32_t*) {
  auto* t = static_cast<const TQbf2DTextRec*>(r);
  g_seen.push_back("text " + StrOf(t->Text));
}
void OnRoof(const void* r, int32_t*) {
  auto* roof = static_cast<const TQbfRoofRec*>(r);
  g_seen.push_back("roof " + StrOf(roof->Head.Name) + " surfaces " + std::to_string(roof->SurfaceCount));
  TQbfRoofSurfaceRec s;
  // The calls nest as the entries require: a surface is selected before its edges and openings,
  // and an opening before its own edges. Each loop counts from 1 until the entry returns 0.
  for (int i = 1; QBF_GetRoofSurface(roof->Head.FloorNo, roof->Head.GroupNo, i, &s); ++i) {
    g_roofParts.push_back("surface " + StrOf(s.Head.Name) + " edges " + std::to_string(s.EdgeCount) + " openings " +
                          std::to_string(s.OpeningCount));
    TQbfRoofEdgeRec e;
    for (int k = 1; QBF_GetRoofEdge(roof->Head.FloorNo, roof->Head.GroupNo, k, &e, 0); ++k)
      g_roofParts.push_back(" edge " + StrOf(e.Head.Name) + " " + P3(e.StartPoint));
    TQbfRoofOpeningRec o;
    for (int k = 1; QBF_GetRoofOpening(roof->Head.FloorNo, roof->Head.GroupNo, k, &o); ++k) {
      g_roofParts.push_back(" opening " + StrOf(o.Head.Name) + " edges " + std::to_string(o.EdgeCount));
      // The last argument, 1, asks for the edges of opening k, which the condition of the
      // enclosing loop has just selected.
      for (int m = 1; QBF_GetRoofEdge(roof->Head.FloorNo, roof->Head.GroupNo, m, &e, 1); ++m)
        g_roofParts.push_back("  edge " + StrOf(e.Head.Name));
    }
  }
}
void OnColumn(const void* r, int32_t*) {
  // Reads the record through its head, which relies on Col being the first member of the column
  // records.
  auto* c = static_cast<const TQbfColumnHead*>(r);
  g_seen.push_back("column " + std::to_string(c->ColumnNo) + " " + StrOf(c->Head.Name));
}
// Serves the circle and polygon columns and leaves the name out, so "Sloup" in the model isn't
// compared.
void OnCirclePolygon(const void* r, int32_t*) {
  auto* c = static_cast<const TQbfColumnHead*>(r);
  g_seen.push_back("column " + std::to_string(c->ColumnNo));
}

void InstallCallbacks() {
  // The order must follow the kQbfCb enum, since the array position is the callback index. Circle
  // and polygon sit at 9 and 11.
  const TQbfRecordCallback cbs[kQbfCbCount] = {OnHeader, OnProject, OnFloor,  OnWall,          OnElement,
                                               OnLine,   OnText,    OnRoof,   OnColumn,        OnCirclePolygon,
                                               OnColumn, OnCirclePolygon};
  for (int i = 0; i < kQbfCbCount; ++i) ASSERT_EQ(QBF_SetCallBack(i, cbs[i]), 1);
  // 12 equals kQbfCbCount, the first index out of range.
  EXPECT_EQ(QBF_SetCallBack(12, OnHeader), 0);
}

TQbfObjectHead Head(int floor, const std::string& name) {
  TQbfObjectHead h{};
  h.FloorNo = floor;
  // The fetch entries compare floor and group, so a roof and its parts must share both; a fixed
  // group helps to keep them together.
  h.GroupNo = 1;
  SetStr(h.Name, name);
  return h;
}

int32_t g_attrValue = 0;
void HingeSupplier(int32_t, int32_t* v) { *v = g_attrValue; }
// The reader counts the listed names and drops them, so their content doesn't matter to the
// results.
void Names(int32_t i, unsigned char* t) { SetStr(t, "N" + std::to_string(i)); }

// A model of every record kind, as the export writes it.
std::string WriteModel(const std::string& path) {
  TqbfWriter w;
  EXPECT_TRUE(w.Open(path));
  TQbfHeaderRec h{};
  SetStr(h.ProgramName, "Velmar9");
  // The test expects 1, 3 and 1 back, which the reader derives from the unit names mm, rad and C.
  h.LengthUnit = 1, h.AngleUnit = 3, h.TemperatureUnit = 1;
  w.WriteHeader(h);
  auto* p = new TQbfProjectRec{};
  SetStr(p->ProjectName, kCzech);
  SetStr(p->ProjectNumber, "01");
  for (int i = 0; i < 7; ++i) SetStr(p->Info[i], "Info " + std::to_string(i + 1));
  p->Date1 = p->Date2 = TQbfDate{15, 6, 1998};
  // The quotes within the name exercise the doubled quotes of the exchange text.
  SetStr(p->Author, "Kůň 'Ó'");
  w.WriteProject(*p);
  delete p;
  TQbfFloorRec f{};
  f.FloorNo = 1, f.Height = 2750, f.FloorValue = 1;
  SetStr(f.Name, "A");
  w.WriteFloor(f);
  TQbfWallRec wall{};
  wall.Head = Head(1, "");
  wall.WallNo = 1;
  wall.StartPoint = {0, 0, 0};
  wall.EndPoint = {5000.25, 0, 0};
  wall.Thickness = 300, wall.Height = 2750, wall.MaterialCode = 100, wall.OpeningCount = 1;
  w.WriteWall(wall);
  auto* e = new TQbfElementRec{};
  e->Head = Head(1, "Okno");
  e->ElementNo = 1, e->ElementKind = 2, e->WallNo = 1, e->AttrFlag = 1;
  e->Values1Count = 3;
  e->Values1[0] = 1200, e->Values1[1] = 1500, e->Values1[2] = 900;
  w.WriteElement(*e);
  delete e;
  // Set before the attribute is written, so that HingeSupplier hands out 3, the value expected in
  // the line "HINGE I 1 = 3 ".
  g_attrValue = 3;
  w.SetAttribCallBack(1, reinterpret_cast<void*>(&HingeSupplier));
  TQbfAttributeRec a{};
  SetStr(a.AttrName, "HINGE");
  SetStr(a.AttrKind, "I");
  a.AttrCount = 1;
  w.WriteAttribute(a);
  SetStr(a.AttrName, "POPIS");
  SetStr(a.AttrKind, "T");
  a.AttrCount = 1;
  SetStr(a.AttrText, kCzech);
  w.WriteAttribute(a);
  w.EndAttributeWriting();
  TQbf2DLineRec line{};
  line.LayerNo = 3;
  SetStr(line.Name, "L");
  w.Write2DLine(line);
  TQbf2DTextRec text{};
  SetStr(text.Text, kCzech);
  w.Write2DText(text);
  // Section has no branch for a polygon and skips it, which accounts for the one skipped section
  // the test expects.
  auto* poly = new TQbf2DPolygonRec{};
  poly->PointCount = 2;
  w.Write2DPolygon(*poly);
  delete poly;
  TQbfRoofRec roof{};
  roof.Head = Head(1, "Střecha 1");
  // Comes back as the number of names in the list, so the expected line says "surfaces 2".
  roof.SurfaceCount = 2;
  w.WriteRoof(roof, &Names);
  // Order matters to the reader: each surface is followed by its own edges, then its opening, then
  // that opening's edges. Writing the opening earlier would make the reader assign the surface's
  // edges to it.
  for (int s = 1; s <= 2; ++s) {
    TQbfRoofSurfaceRec sr{};
    sr.Head = Head(1, "S" + std::to_string(s));
    sr.EdgeCount = 3;
    sr.OpeningCount = s == 2 ? 1 : 0;
    w.WriteRoofSurface(sr, &Names, &Names);
    for (int k = 1; k <= 3; ++k) {
      TQbfRoofEdgeRec er{};
      er.Head = Head(1, "E" + std::to_string(s) + std::to_string(k));
      // x is the edge number and y the surface number, so each expected line shows whose edge it
      // is: E23 starts at 3.00 2.00.
      er.StartPoint = {double(k), double(s), 0};
      w.WriteRoofEdge(er);
    }
    if (s == 2) {
      TQbfRoofOpeningRec o{};
      o.Head = Head(1, "O1");
      o.EdgeCount = 2;
      w.WriteRoofOpening(o, &Names);
      for (int k = 1; k <= 2; ++k) {
        TQbfRoofEdgeRec er{};
        er.Head = Head(1, "OE" + std::to_string(k));
        w.WriteRoofEdge(er);
      }
    }
  }
  TQbfColumnCircleRec cc{};
  cc.Col.Head = Head(1, "Sloup");
  cc.Col.ColumnNo = 1;
  cc.Radius = 150;
  w.WriteColumnCircle(cc);
  auto* cp = new TQbfColumnPolygonRec{};
  cp->Col.Head = Head(1, "Sloup");
  cp->Col.ColumnNo = 2;
  cp->CoordCount = 8;
  w.WriteColumnPolygon(*cp);
  delete cp;
  TQbfColumnSquareRec cs{};
  cs.Col.Head = Head(1, "Čtverec");
  cs.Col.ColumnNo = 3;
  w.WriteColumnSquare(cs);
  // The head stays zeroed, so the name is empty and the expected line "column 4 " ends in a space.
  TQbfColumnArcRec ca{};
  ca.Col.ColumnNo = 4;
  w.WriteColumnArc(ca);
  w.WriteFooter();
  // Closed before the file is read back below, so that the returned text is the finished file.
  w.Close();
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

class QbfParserTest : public ::testing::Test {
 protected:
  // The callbacks collect into globals that outlive a test, so the lists are emptied before each
  // one.
  void SetUp() override {
    g_seen.clear();
    g_roofParts.clear();
    g_attrs.clear();
    InstallCallbacks();
    // The process id keeps test processes running side by side from sharing a file.
    path_ = (std::filesystem::temp_directory_path() / ("qbfp_" + std::to_string(::getpid()) + ".qbf")).string();
  }
  void TearDown() override {
    QBF_Close();
    std::filesystem::remove(path_);
  }
  bool OpenAndRead(const std::string& path) {
    unsigned char name[256];
    // The path has to fit into 255 bytes, the most a length byte can state.
    SetStr(name, path);
    return QBF_Open(name, 255) == 1 && QBF_Read() == 1;
  }
  std::string path_;
};

TEST_F(QbfParserTest, TheWritersModelComesBackRecordByRecord) {
  WriteModel(path_);
  // An assertion stops the test on a failed read and shows the parser's message, instead of a long
  // list of differences.
  ASSERT_TRUE(OpenAndRead(path_)) << QbfParser().message;
  const std::vector<std::string> want = {
      "header Velmar9 1 3 1",
      std::string("project ") + kCzech + "|Info 7|1998|Kůň 'Ó'",
      "floor 1 2750.000000 A",
      "wall 1 0.00 0.00 0.00 5000.25 0.00 0.00 100",
      "element 1 kind 2 wall 1 values 3 attr 1",
      "line 3 L",
      std::string("text ") + kCzech,
      "roof Střecha 1 surfaces 2",
      "column 1",
      "column 2",
      "column 3 Čtverec",
      "column 4 ",
  };
  EXPECT_EQ(g_seen, want);
  // The HINGE line ends in a space because its text is empty. POPIS has count 1 but shows no
  // value, since kind T carries none.
  EXPECT_EQ(g_attrs, (std::vector<std::string>{"HINGE I 1 = 3 ", std::string("POPIS T 1 ") + kCzech}));
  EXPECT_EQ(g_roofParts, (std::vector<std::string>{"surface S1 edges 3 openings 0", " edge E11 1.00 1.00 0.00",
                                                   " edge E12 2.00 1.00 0.00", " edge E13 3.00 1.00 0.00",
                                                   "surface S2 edges 3 openings 1", " edge E21 1.00 2.00 0.00",
                                                   " edge E22 2.00 2.00 0.00", " edge E23 3.00 2.00 0.00",
                                                   " opening O1 edges 2", "  edge OE1", "  edge OE2"}));
  int32_t delivered = 0, skipped = 0;
  QBF_GetCounts(&delivered, &skipped);
  // One for each line in want: the roof counts once, and its surfaces, opening and edges aren't
  // counted separately.
  EXPECT_EQ(delivered, 12);
  EXPECT_EQ(skipped, 1);  // the 2D polygon has no callback
  EXPECT_EQ(QBF_GetLastError(), kQbfOk);
}

// Every cut of the file stops with an error, delivers only whole records
// and never more than the whole file gives.
TEST_F(QbfParserTest, CutShortFilesStopWithTheirError) {
  const std::string whole = WriteModel(path_);
  // Steps of 37 bytes put the cuts at varied places inside tokens and sections without trying each
  // byte. The first cut, at 0, leaves an empty text, which Read reports as cut short.
  for (size_t cut = 0; cut + 1 < whole.size(); cut += 37) {
    SCOPED_TRACE(cut);
    g_seen.clear();
    // Close comes first because SetText doesn't clear roof or attrs.
    QbfParser().Close();
    QbfParser().SetText(whole.substr(0, cut));
    EXPECT_FALSE(QbfParser().Read());
    EXPECT_TRUE(QbfParser().error == kQbfCutShort || QbfParser().error == kQbfSyntax ||
                QbfParser().error == kQbfBadNumber)
        << QbfParser().error << " " << QbfParser().message;
    // Fail puts the line number in front of its message, so this word shows that the message came
    // from there.
    EXPECT_NE(QbfParser().message.find("řádek "), std::string::npos);
    // Twelve is what the whole model delivers.
    EXPECT_LE(g_seen.size(), 12u);
  }
}

TEST_F(QbfParserTest, BadInputGivesItsError) {
  const std::string longText(300, 'x');
  // The floor comes first and is delivered. The element's first value list then fails at value
  // 201, so the case expects one record.
  std::string bigList = "'FLOOR' 1 0 0 0 0 0 1 'A';\r\n'BUILDING_ELEMENT' 1 1 '' 1 1 '' 1 0 0 0 0 0 0 {";
  for (int i = 0; i < 201; ++i) bigList += "1 ";
  bigList += "} 0 {} 0 {};\r\n'QBF_END';";
  struct Case {
    const char* what;
    std::string text;
    int32_t error;
    // The number of records that reached a callback before the error. A section broken midway adds
    // nothing, so the cases with a broken FLOOR expect 0.
    int seen;
  } cases[] = {
      {"no end", "'FLOOR' 1 0 0 0 0 0 1 'A';", kQbfCutShort, 1},
      {"a number as a keyword", "12 'FLOOR';", kQbfSyntax, 0},
      {"a text too long", "'FLOOR' 1 0 0 0 0 0 1 '" + longText + "';'QBF_END';", kQbfTooLong, 0},
      {"a bad integer", "'FLOOR' 1x 0 0 0 0 0 1 'A';'QBF_END';", kQbfBadNumber, 0},
      {"an integer out of range", "'FLOOR' 99999999999 0 0 0 0 0 1 'A';'QBF_END';", kQbfBadNumber, 0},
      {"a list of 201 values", bigList, kQbfTooLong, 1},
      {"a text without its end", "'FLOOR' 1 0 0 0 0 0 1 'A", kQbfCutShort, 0},
      {"an unknown section is skipped", "'TERRAIN' 1 2 {3} 'x';'FLOOR' 1 0 0 0 0 0 1 'A';'QBF_END';", kQbfOk, 1},
      {"a roof edge without a roof is skipped", "'ROOF_EDGE' 1 1 '' 0 0 0 0 0 0 1 0 1;'QBF_END';", kQbfOk, 0},
  };
  // The cases feed the shared parser through SetText without a file; the callbacks that SetUp
  // installed stay registered across Close.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_seen.clear();
    QbfParser().Close();
    QbfParser().SetText(c.text);
    EXPECT_EQ(QbfParser().Read(), c.error == kQbfOk);
    EXPECT_EQ(QbfParser().error, c.error) << QbfParser().message;
    EXPECT_EQ(int(g_seen.size()), c.seen);
  }
  QbfParser().Close();
  unsigned char name[256];
  SetStr(name, "/nonexistent/soubor.qbf");
  EXPECT_EQ(QBF_Open(name, 255), 0);
  EXPECT_EQ(QBF_GetLastError(), kQbfNoFile);
  char text[16];
  // Sixteen bytes are too few for the message with its path, so this covers the cut: the text must
  // still end within the buffer.
  EXPECT_GT(QBF_GetErrorMessage(text, sizeof text), 0);
  EXPECT_LT(std::strlen(text), sizeof text);
}

// A file is read by its file-system name as written: a Czech name reads, a
// missing one and one above the limit stop with their own error.
TEST(QbfParserFile, FilesByTheirNamesAndTheirLimit) {
  TestTempDir dir("qbfparse");
  const std::string named = dir.write(std::string(kCzech) + ".qbf", "'FLOOR' 1 0 0 0 0 0 1 'A';'QBF_END';");
  const std::string big = dir.write("velký.qbf", "");
  // One byte over the limit fails with kQbfTooLarge, while the file of exactly kMaxFile below must
  // load.
  std::filesystem::resize_file(big, TQbfParser::kMaxFile + 1);
  const std::string exact = dir.write("mez.qbf", "");
  std::filesystem::resize_file(exact, TQbfParser::kMaxFile);
  struct Case {
    std::string path;
    bool loaded;
    int32_t error;
  };
  const Case cases[] = {
      {named, true, kQbfOk},
      {exact, true, kQbfOk},
      {dir / "chybí.qbf", false, kQbfNoFile},
      {big, false, kQbfTooLarge},
      {dir.path(), false, kQbfNoFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A new parser for each case starts with error at kQbfOk and no text, independent of the
    // shared one.
    TQbfParser p;
    // Load is checked without Read, so the contents of the resized files don't go through the
    // tokenizer.
    EXPECT_EQ(p.Load(c.path), c.loaded);
    EXPECT_EQ(p.error, c.error);
    // Each failure in Load adds the path to its message.
    if (!c.loaded) EXPECT_NE(p.message.find(c.path), std::string::npos) << p.message;
  }
}

// The library the import loads by name has the entries it binds.
TEST(QbfParserLibrary, TheEntriesAreThere) {
  // RTLD_NOW resolves the library's undefined functions at once, so a missing one fails here and
  // not at a later call.
  void* h = dlopen(QBFPARSR_SO, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  // dlsym looks up plain names, which works because the entries have C linkage and default
  // visibility.
  for (const char* name :
       {"QBF_Open", "QBF_Read", "QBF_Close", "QBF_GetLastError", "QBF_GetErrorMessage", "QBF_SetCallBack",
        "QBF_GetRoofSurface", "QBF_GetRoofEdge", "QBF_GetRoofOpening", "QBF_AttributeOpen", "QBF_AttributeClose",
        "QBF_GetAttribute", "QBF_GetAttributeInt"})
    EXPECT_NE(dlsym(h, name), nullptr) << name;
  dlclose(h);
}

}  // namespace
