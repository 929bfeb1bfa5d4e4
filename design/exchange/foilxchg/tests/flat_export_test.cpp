// The flat import (tables filtered by layer), the import control and the
// export callback sets.
#include <gtest/gtest.h>

#include <cmath>

#include "design/exchange/foilxchg/tests/recorder.h"
#include "libs/designcore/include/designlibs.h"
#include "platform/ui/msgbox.h"

using fxtest::Dxf;
using fxtest::Messages;

namespace {

// Runs a small drawing through the flat import, which turns it into tables of polylines and labels
// filtered by layer, and then tests the import control and the export callback sets. The fixture
// installs the recording callbacks, diverts message boxes into a list and resets the import tables
// around a test, since all of these outlive a single test. Import tests write a file, read it and
// query the tables; export tests start a format, call its slots through casts to the matching
// function types and end it. The export fixture also empties the shared layer list, where the
// exported elements are collected.
std::vector<std::string>& Boxes() {
  static std::vector<std::string> b;
  return b;
}
// Answers OK at once, so a failing import cannot stop the run by waiting for a click.
int RecordBox(const std::string& text, const std::string&, unsigned) {
  Boxes().push_back(text);
  return plat::IDOK;
}

struct FlatTest : ::testing::Test {
  void SetUp() override {
    dc_set_startup(0, (fxtest::TempDir() + "/Parvo.ini").c_str(), nullptr);
    fxtest::Install();
    plat::SetMessageBoxHandler(RecordBox);
    Boxes().clear();
    ImportReset();
  }
  void TearDown() override {
    ImportReset();
    // Installing null frees the table that Install had the library make and leaves none for the
    // next test.
    import_get_ifl(nullptr, 1);
    plat::SetMessageBoxHandler(nullptr);
  }
  // Two lines and a circle on layers A and B, and a text on A.
  static std::string TwoLayers() {
    return fxtest::WriteTemp(
        "two.dxf",
        Dxf({{0, "SECTION"}, {2, "ENTITIES"},
             {0, "LINE"}, {8, "A"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"},
             {0, "LINE"}, {8, "B"}, {10, "50"}, {20, "50"}, {11, "60"}, {21, "60"},
             {0, "CIRCLE"}, {8, "B"}, {10, "100"}, {20, "0"}, {40, "1"},
             {0, "TEXT"}, {8, "A"}, {10, "0"}, {20, "0"}, {40, "1"}, {41, "1.6666666667"}, {1, "\xBEivot"},
             {0, "ENDSEC"}, {0, "EOF"}}));
  }
};

TEST_F(FlatTest, ReadWithoutFilterKeepsEverythingAndCurvesBecomeSegments) {
  // The read works with callbacks of its own, so the current table is noted here to prove
  // afterwards that it was put back.
  ImportCallbackTable* host = import_get_ifl(nullptr, 0);
  ASSERT_EQ(ImportReReadAFile(TwoLayers().c_str(), nullptr), 1);
  EXPECT_EQ(import_get_ifl(nullptr, 0), host);  // the host's table is back
  int32_t n = -1;
  EXPECT_EQ(ImportGetCircleInfo(&n), 0);
  ImportInfo info;
  ImportGetInfo(&info);
  // Two lines plus a circle cut into 72 segments make 74 polylines; with two points for a segment
  // that is 4 + 144 = 148 points.
  EXPECT_EQ(info.polys, 2 + 72);
  EXPECT_EQ(info.points, 4 + 144);
  EXPECT_EQ(info.texts, 1);
  // The segments reach the rim, centre 100 plus radius 1, unlike the layer list extents, which
  // ignore the radius.
  EXPECT_FLOAT_EQ(info.xmax, 101);
  ImportLabelRow* labels = nullptr;
  ASSERT_EQ(ImportGetLabels(&labels), 1);
  EXPECT_STREQ(labels[0].text, "\xBEivot");
  // Labels are moved to the cell corner, with the same offsets as import_change_text gives for
  // code 13.
  EXPECT_NEAR(labels[0].x, -1.0 / 3, 1e-6);
  EXPECT_NEAR(labels[0].y, 1.375, 1e-6);
  EXPECT_EQ(ImportGetLayerStringLength(), 0);  // no layer active
}

TEST_F(FlatTest, FilterKeepsTheNamedLayersAndRecomputesExtents) {
  struct Case { const char* filter; int polys; const char* strings; };
  // An empty name ends the filter, so B after the double bar is not seen and one polyline remains.
  // With both layers it is 1 + 1 + 72 = 74. The returned string closes with an additional bar.
  for (Case c : {Case{"A|", 1, "A||"}, Case{"A||B", 1, "A||"}, Case{"A|B|", 74, "A|B||"}}) {
    ASSERT_EQ(ImportReReadAFile(TwoLayers().c_str(), c.filter), 1) << c.filter;
    ImportInfo info;
    ImportGetInfo(&info);
    EXPECT_EQ(info.polys, c.polys) << c.filter;
    const int32_t len = ImportGetLayerStringLength();
    // The additional zero byte ends the string whether or not the reported length counts a
    // terminator.
    std::vector<char> buf(size_t(len) + 1, 0);
    ASSERT_EQ(ImportGetLayerStrings(len, buf.data()), 1) << c.filter;
    EXPECT_STREQ(buf.data(), c.strings);
    EXPECT_EQ(ImportGetLayerStrings(2, buf.data()), 0);
    if (c.polys == 1) {
      EXPECT_FLOAT_EQ(info.xmax, 1);  // the dropped layer no longer counts
      std::vector<float> coords(size_t(info.floats));
      std::vector<int32_t> points(size_t(info.points));
      std::vector<ImportPolyRow> rows(size_t(info.polys));
      // A buffer one float short is refused; the sizes must come from ImportGetInfo after the
      // filtered read.
      EXPECT_EQ(ImportGetLines(coords.data(), info.floats - 1, points.data(), info.points, rows.data(),
                               info.polys), 0);
      ASSERT_EQ(ImportGetLines(coords.data(), info.floats, points.data(), info.points, rows.data(),
                               info.polys), 1);
      EXPECT_EQ(coords, (std::vector<float>{0, 0, 1, 1}));
    }
  }
}

TEST_F(FlatTest, FormatsByExtensionAndMissingFiles) {
  struct Case { std::string path; const char* message; };
  const std::string dir = fxtest::TempDir();
  fxtest::WriteTemp("plan.Dxf", "0\nEOF\n");
  fxtest::WriteTemp("plan", "0\nEOF\n");
  // The extension must match in case: "Dxf" is refused with (1) and a name without extension with
  // (2), though both files exist. The third path passes the format check and fails on opening.
  for (const Case& c : {Case{dir + "/plan.Dxf", "nezn\xE1m\xFD form\xE1t (1)"},
                        Case{dir + "/plan", "nezn\xE1m\xFD form\xE1t (2)"},
                        Case{dir + "/missing.dxf", "soubor nenalezen"}}) {
    Messages().clear();
    EXPECT_EQ(ImportReReadAFile(c.path.c_str(), nullptr), 0) << c.path;
    ASSERT_FALSE(Messages().empty()) << c.path;
    EXPECT_NE(Messages()[0].find(c.message), std::string::npos) << Messages()[0];
  }
  // This file breaks off inside a LINE, and that failure is reported in a message box, not just
  // through the message sink.
  EXPECT_EQ(ImportReReadAFile(fxtest::WriteTemp("bad.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n").c_str(),
                              nullptr), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], LoadStringID(61851));
}

TEST_F(FlatTest, ImportOpenDialogAbsentAnswersMinusOne) {
  char path[64] = "";
  dc_bind_override(dclib::kDesignDlg, "ImportOpenDialog", nullptr);
  EXPECT_EQ(ImportInitFile(path, sizeof path), -1);
}

// Plays the user of the dialog through the operations it is given: reset, read, list the layers,
// activate one. The override is bound as void*, so the compiler cannot check that this signature
// matches the call.
int32_t FakeDialog(const char*, const char* filter, char* result, int32_t size, const ImportDialogOps* ops) {
  EXPECT_STREQ(filter, "Soubory DXF (*.dxf)");
  ops->reset();
  const std::string p = fxtest::TempDir() + "/two.dxf";
  if (!ops->read(p.c_str())) return 0;
  int32_t n = 0;
  ImportLayerRow* rows = nullptr;
  ops->layers(&n, &rows);
  EXPECT_EQ(n, 2);
  // Of the two layers just B is made active, which is why A's line is missing from the imported
  // result.
  ops->set_active("B", 1);
  std::snprintf(result, size_t(size), "%s", p.c_str());
  return 1;
}

TEST_F(FlatTest, ImportInitFileThroughTheDialog) {
  // Called for its side effect: FakeDialog opens two.dxf by name and needs the file on disk.
  TwoLayers();
  dc_bind_override(dclib::kDesignDlg, "ImportOpenDialog", reinterpret_cast<void*>(&FakeDialog));
  char path[256] = "";
  ASSERT_EQ(ImportInitFile(path, sizeof path), 1);
  EXPECT_EQ(std::string(path), fxtest::TempDir() + "/two.dxf");
  ImportInfo info;
  ImportGetInfo(&info);
  EXPECT_EQ(info.polys, 73);  // B: a line and a circle of 72 segments
  // The binding outlives the test, so it is taken back here.
  dc_bind_override(dclib::kDesignDlg, "ImportOpenDialog", nullptr);
}

TEST_F(FlatTest, ImportControl) {
  int32_t layers = -1;
  ImportCallbackTable* t = fxtest::Install();
  // A lambda turned into a plain function pointer can capture nothing, so it reaches the local
  // counter through a static pointer.
  static int32_t* seen;
  seen = &layers;
  t->slot[IFL_LAYERLIST] = reinterpret_cast<void*>(+[](ImportLayerNode* n) -> int32_t {
    *seen = n ? 1 : 0;
    return 0;
  });
  EXPECT_EQ(import_steuer("x", "", "STEP"), 0);
  // The start value -1 tells "never called" from 0, which means called with an empty layer list.
  EXPECT_EQ(layers, 0);
  fxtest::Install();
  EXPECT_EQ(import_steuer("x", "", "QBF"), -1);
  // Replacing a table the library made frees it; a host's own table stays.
  import_init_ifl(nullptr);
  ImportCallbackTable own;
  EXPECT_EQ(import_init_ifl(&own), &own);
  // The table lives on the stack and has to be uninstalled before the function returns; its slots
  // stay readable, as the next check shows.
  EXPECT_EQ(import_get_ifl(nullptr, 1), nullptr);
  EXPECT_EQ(own.slot[IFL_SELECTION], reinterpret_cast<void*>(&import_selection));
  EXPECT_EQ(import_add_layerlist(nullptr, 1), -1);
  import_add_layerlist("L", 4);
  import_add_layerlist("L", 5);
  // Adding a known name again does not change its number: L keeps 4, not 5.
  EXPECT_EQ(import_get_layernr("L"), 4);
  import_handle_layerlist(nullptr, 2);
}

// A host that holds two tables switches between them: installing the second
// leaves the first whole, and coming back to it reads its own callbacks.
TEST_F(FlatTest, SwitchingBackToTheFirstTableFindsItWhole) {
  ImportCallbackTable* first = fxtest::Install();  // made by the library
  ImportCallbackTable second{};
  // With 1 the given table becomes the current one and is returned; with 0 the current table is
  // merely reported.
  EXPECT_EQ(import_get_ifl(&second, 1), &second);
  EXPECT_EQ(import_get_ifl(first, 1), first);
  EXPECT_EQ(first->slot[IFL_SELECTION], reinterpret_cast<void*>(&import_selection));
  EXPECT_EQ(first->slot[IFL_LINE], reinterpret_cast<void*>(&fxtest::OnLine));
  ASSERT_EQ(import_steuer(TwoLayers().c_str(), "", "DXF"), 0);
  int lines = 0;
  for (const fxtest::Seen& s : fxtest::Log()) lines += s.kind == 'L';
  EXPECT_EQ(lines, 2);
  // Installing none frees the current table and leaves none.
  EXPECT_EQ(import_get_ifl(nullptr, 1), nullptr);
  EXPECT_EQ(import_get_ifl(nullptr, 0), nullptr);
}

struct ExportTest : FlatTest {
  void SetUp() override {
    FlatTest::SetUp();
    ruxo2_free_list(nullptr);
  }
  void TearDown() override {
    ruxo2_free_list(nullptr);
    FlatTest::TearDown();
  }
};

TEST_F(ExportTest, DxfSetAddsScaledElements) {
  const ExportFormatInfo* info = nullptr;
  int32_t n = 0;
  ExportGetInfos(&n, &info);
  EXPECT_EQ(n, 3);
  EXPECT_STREQ(info[1].filter, "Soubory DXF (*.dxf)|*.dxf|");
  ExportCallbackTable* t = nullptr;
  // Formats count from 0 to 2, so 3 is refused and leaves no export open for ExportEnde to finish.
  EXPECT_EQ(ExportStart(3, "x", 0, 0, 0, 0, &t), 0);
  EXPECT_EQ(ExportEnde(), 0);
  // An empty file name is accepted at the start and fails at the end, which lets the test inspect
  // the list without writing a file.
  ASSERT_EQ(ExportStart(1, "", 0, 0, 0, 0, &t), 1);
  reinterpret_cast<ExportLayer>(t->slot[0])("");
  ASSERT_STREQ(ruxo2_get_list(nullptr)->name, "NAMENLOS");
  const float tri[6] = {0, 0, 1, 0, 0, 1};
  EXPECT_EQ(reinterpret_cast<ExportPoly>(t->slot[15])(3, tri, 1, 1), 1);
  EXPECT_EQ(reinterpret_cast<ExportLine>(t->slot[18])(0, 0, 4, 0, 1, 1), 1);
  EXPECT_EQ(reinterpret_cast<ExportLine>(t->slot[18])(2, 2, 2, 2, 1, 1), 0);  // skipped, with a message
  EXPECT_FALSE(Messages().empty());
  LayerList* l = ruxo2_get_list(nullptr);
  int vertices = 0;
  for (PolyVertex* v = static_cast<PolyRec*>(l->polys->record)->first; v; v = v->next) ++vertices;
  // Three points go in and four vertices are stored.
  EXPECT_EQ(vertices, 4);
  std::vector<std::vector<double>> lines;
  for (ElementNode* e = l->lines; e; e = e->next) {
    auto* r = static_cast<LineRec*>(e->record);
    // The chain runs newest first; inserting at the front restores the order in which the lines
    // were made.
    lines.insert(lines.begin(), {r->p1.x, r->p1.y, r->p2.x, r->p2.y});
  }
  const std::vector<std::vector<double>> want = {
      {0, 0, 400, 0}, {0, -25, 0, 25}, {400, -25, 400, 25}, {-12.5, 0, 0, 0},
      {400, 0, 412.5, 0}, {6.25, 6.25, -6.25, -6.25}, {406.25, 6.25, 393.75, -6.25}};
  EXPECT_EQ(lines, want);
  EXPECT_EQ(ExportEnde(), 0);  // no file name
}

TEST_F(ExportTest, HpglExportWritesCzechLabels) {
  ExportCallbackTable* t = nullptr;
  const std::string path = fxtest::TempDir() + "/czech.hpg";
  ASSERT_EQ(ExportStart(0, path.c_str(), 0, 0, 0, 0, &t), 1);
  EXPECT_EQ(reinterpret_cast<ExportText>(t->slot[19])(fxtest::Pangram1250().c_str(), 1, 5, 5, 0, 1, 1), 1);
  EXPECT_EQ(reinterpret_cast<ExportLine>(t->slot[17])(0, 0, 10, 0, 1, 1), 1);
  // The file has to be finished here before the interpreter below can read the label back.
  ASSERT_EQ(ExportEnde(), 1);
  fxtest::Install();
  ASSERT_EQ(hpgl_interpreter(path.c_str(), ""), 0);
  bool found = false;
  // The text must return byte for byte in CP1250; the exported line is in the log as well, so the
  // label is searched for.
  for (const auto& s : fxtest::Log()) found = found || (s.kind == 'T' && s.text == fxtest::Pangram1250());
  EXPECT_TRUE(found);
}

}  // namespace
