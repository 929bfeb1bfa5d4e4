// The slab polygon's DXF exchange, the material range dialog, the import
// dialog with its layer preview and the layer dialog.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "design/dialogs/services/outline.h"
#include "design/exchange/foilxchg/include/foilxchg.h"
#include "design/dialogs/sheets/slabimport/importdialog.h"
#include "design/dialogs/sheets/slabimport/slabdialog.h"
#include "design/dialogs/sheets/slabimport/slabdxf.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designcore/include/designlibs.h"
#include "platform/text/codepage.h"
#include "testing/czechtexts.h"
#include "testing/qtapp.h"
#include "testing/tempdir.h"

namespace {

// Full of letters outside ASCII, so every path built from it shows whether the conversions between
// UTF-8 and CP1250 hold.
const std::string kCzechName = "Příliš žluťoučký kůň úpěl ďábelské ódy";

// The fixture gives each test a temporary folder and collects the library's messages, so a test
// can check what was reported as well as what was returned.
class Slab : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list is static and outlives a single test, so it is emptied here.
    TestApp();
    kq_set_sink(&Sink);
    messages.clear();
  }
  // Without this the sink would go on collecting after the test that installed it.
  void TearDown() override { kq_set_sink(nullptr); }
  // A static function because the library takes a plain function pointer. An entry reads "kind
  // text source:line", the form DxfReadingCases compares with.
  static int32_t Sink(int32_t kind, const char* text, int32_t, int32_t, const char* source, int32_t line) {
    messages.push_back(std::to_string(kind) + " " + text + " " + source + ":" + std::to_string(line));
    return 1;
  }
  // A path in the temporary folder as the library's callers write it (CP1250).
  std::string Path(const std::string& utf8Name) const { return plat::Utf8ToAnsi(dir_.path() + "/" + utf8Name); }
  // Takes the UTF-8 name as it is, since the stream opens the file directly; only paths handed to
  // the library go through Path. Binary mode keeps the line ends exactly as given.
  void Write(const std::string& utf8Name, const std::string& text) const {
    std::ofstream(dir_.path() + "/" + utf8Name, std::ios::binary) << text;
  }
  // Writes codes without the padding WriteSlabDxf uses: {0, "EOF"} becomes "0\nEOF\n". The reader
  // has to accept both forms.
  static std::string Dxf(const std::vector<std::pair<int, std::string>>& groups) {
    std::string s;
    for (const auto& g : groups) s += std::to_string(g.first) + "\n" + g.second + "\n";
    return s;
  }
  static std::vector<std::string> messages;
  TestTempDir dir_{"slabimport"};
};
std::vector<std::string> Slab::messages;

TEST_F(Slab, DxfRoundTripKeepsModelCoordinates) {
  // At most four decimals, the precision vertices are written with; more digits would be rounded
  // and the exact comparison below would fail. The first corner is repeated at the end and comes
  // back as a point of its own.
  const std::vector<SlabPoint> square = {{0, 0}, {4.1234, 0}, {4.1234, 3.0005}, {0, 3.0005}, {0, 0}};
  const std::string path = Path(kCzechName + ".dxf");
  ASSERT_TRUE(WriteSlabDxf(path.c_str(), square, 0.25));
  std::ifstream in(dir_.path() + "/" + kCzechName + ".dxf", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // rfind with position 0 can match only at the start, so this tests a prefix. It pins the column
  // widths too: codes are padded to three characters and the colour value to six.
  EXPECT_EQ(text.str().rfind("  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  8\nSLAP\n 62\n     1\n 39\n0.25\n 66\n1\n"
                             " 70\n0\n 10\n0.000000\n", 0), 0u);
  // A complete vertex tail in sequence, with four decimals even for the zero height.
  EXPECT_NE(text.str().find(" 10\n4.1234\n 20\n3.0005\n 30\n0.0000\n 70\n0\n"), std::string::npos);
  const std::string end = "  0\nSEQEND\n  8\nSLAP\n  0\nENDSEC\n  0\nEOF\n";
  EXPECT_EQ(text.str().substr(text.str().size() - end.size()), end);
  const SlabDxf back = ReadSlabDxf(path.c_str());
  ASSERT_TRUE(back.opened);
  EXPECT_DOUBLE_EQ(back.thickness, 0.25);
  ASSERT_EQ(back.points.size(), square.size());
  for (size_t i = 0; i < square.size(); ++i) {
    EXPECT_DOUBLE_EQ(back.points[i].x, square[i].x) << i;
    EXPECT_DOUBLE_EQ(back.points[i].y, square[i].y) << i;
  }
}

TEST_F(Slab, DxfReadingCases) {
  const std::vector<std::pair<int, std::string>> header = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"},
                                                           {1, "AC1009"},  {0, "ENDSEC"}};
  // Three vertices, of which the second has no y and the third no x. Each missing value is taken
  // from the vertex before, which gives (1.5, 2.25), (3, 2.25) and (3, 7).
  auto poly = [](int flags) {
    return std::vector<std::pair<int, std::string>>{
        {0, "SECTION"}, {2, "ENTITIES"}, {0, "POLYLINE"}, {8, "X"},     {39, "0.4"},   {70, std::to_string(flags)},
        {0, "VERTEX"},  {10, "1.5"},     {20, "2.25"},    {0, "VERTEX"}, {10, "3"},    {0, "VERTEX"},
        {20, "7"},      {0, "SEQEND"},   {0, "ENDSEC"},   {0, "EOF"}};
  };
  // The expected numbers of points read and of messages reported for one file text.
  struct Case {
    const char* what;
    std::string text;
    size_t points;
    size_t messages;
  };
  // A whole section before ENTITIES, which the reader has to pass over.
  std::vector<std::pair<int, std::string>> withHeader = header;
  for (const auto& g : poly(0)) withHeader.push_back(g);
  std::vector<std::pair<int, std::string>> longValue = poly(1);
  // Entry 3 is the polyline's layer name. 200 characters lie between the limits of 128 and 255, so
  // the value is reported but reading goes on to all three points.
  longValue[3].second = std::string(200, 'L');
  std::vector<std::pair<int, std::string>> tooLong = poly(0);
  // Entry 10 is the x of the second vertex. A vertex is stored only when the next group 0 arrives,
  // so the first is already kept when 300 characters end the reading, and the second is lost.
  tooLong[10].second = std::string(300, 'V');
  std::string malformed = Dxf(poly(0));
  // Damages the code of that same group: strtol stops at the "x", the group counts as malformed
  // and reading ends after one point, this time without a message.
  malformed.replace(malformed.find("10\n3\n"), 2, "1x");
  const Case cases[] = {
      {"header first", Dxf(withHeader), 3, 0},
      {"closed flag", Dxf(poly(1)), 3, 0},
      {"value of 200", Dxf(longValue), 3, 1},
      {"value of 300 ends it", Dxf(tooLong), 1, 1},
      {"malformed code keeps what was read", malformed, 1, 0},
      {"no polyline", Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {0, "ENDSEC"}, {0, "EOF"}}), 0, 0},
      {"polyline outside entities", Dxf({{0, "POLYLINE"}, {0, "VERTEX"}, {0, "SEQEND"}, {0, "EOF"}}), 0, 0},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a message from the case before is not counted again.
    messages.clear();
    Write("a.dxf", c.text);
    const SlabDxf d = ReadSlabDxf(Path("a.dxf").c_str());
    EXPECT_EQ(d.points.size(), c.points) << c.what;
    EXPECT_EQ(messages.size(), c.messages) << c.what;
    if (c.points == 3) {
      // A vertex without its own 10 or 20 keeps the previous one's.
      EXPECT_DOUBLE_EQ(d.points[1].y, 2.25) << c.what;
      EXPECT_DOUBLE_EQ(d.points[2].x, 3) << c.what;
      EXPECT_DOUBLE_EQ(d.thickness, 0.4) << c.what;
    }
  }
  // A missing file differs from a file without a polyline only in the opened flag; both have no
  // points.
  EXPECT_FALSE(ReadSlabDxf(Path("chybí.dxf").c_str()).opened);
  messages.clear();
  Write("a.dxf", Dxf(tooLong));
  ReadSlabDxf(Path("a.dxf").c_str());
  ASSERT_EQ(messages.size(), 1u);
  // Kind 1 is what kq_error reports here. The source name and the number are the constants the
  // reader passes to it, not a position in the source text.
  EXPECT_EQ(messages[0], std::string("1 ") + "Text je p\xF8\xEDli\x9A dlouh\xFD" + " mslapdlg:246");
}

// ---- the material range dialog -----------------------------------------------------

TEST_F(Slab, MaterialRangeDialog) {
  // Static so that the lambda can use it without a capture; only a lambda without captures
  // converts to the function pointer chooseFile is.
  static std::string file;
  file = Path(kCzechName + ".dxf");
  // Saving and loading get the same path, and no file chooser opens.
  CMaterialbereichDlg::chooseFile = [](QWidget*, const QString&, bool) { return file; };
  SlapPolygon record{};
  // A pattern in the host's bytes, checked after the dialog to show that it writes only its own
  // members.
  std::memset(record.host, 0x5A, sizeof record.host);
  record.thickness = 0.25;
  record.slope = 12;
  record.count = 3;
  // Must come from heap_malloc, because accept releases the old array with heap_free.
  record.points = static_cast<double*>(heap_malloc(6 * sizeof(double)));
  // An open triangle that already runs counter-clockwise, so the dialog may only append the first
  // corner and must not reorder the rest.
  const double points[6] = {0.123, 0.456, 5.001, 0.456, 5.001, 3.333};
  std::memcpy(record.points, points, sizeof points);
  // OK without changes: the thickness and the points as they were, closed.
  runSlabDialog = [](CMaterialbereichDlg* d) {
    d->show();
    EXPECT_EQ(d->ControlAs<QLineEdit>(CMaterialbereichDlg::kThickness)->text(), "25");
    EXPECT_EQ(d->ControlAs<QLineEdit>(CMaterialbereichDlg::kGrid)->text(), "10");
    // Saving closes the polygon in the editor. OK closes it again and must add nothing, so the
    // count below is 4 and not 5.
    QTest::mouseClick(d->ControlAs<QPushButton>(CMaterialbereichDlg::kSave), Qt::LeftButton);
    QTest::mouseClick(d->ControlAs<QPushButton>(1), Qt::LeftButton);
    // Stands in for the value of exec, which SlapShowDialog compares with Accepted.
    return d->result();
  };
  ASSERT_EQ(SlapShowDialog(nullptr, &record), 1);
  EXPECT_DOUBLE_EQ(record.thickness, 0.25);
  EXPECT_DOUBLE_EQ(record.slope, 12);
  ASSERT_EQ(record.count, 4);
  EXPECT_EQ(record.points[2], 5.001);  // model coordinates, not pixels
  // The y of the closing point, equal to that of the first corner.
  EXPECT_EQ(record.points[7], 0.456);
  EXPECT_EQ(record.host[23], 0x5A);
  // The saved file gives the same polygon back through "Načíst".
  runSlabDialog = [](CMaterialbereichDlg* d) {
    d->show();
    // The record's polygon is cleared first, so the four points below can only come from the file.
    QTest::mouseClick(d->ControlAs<QPushButton>(CMaterialbereichDlg::kClear), Qt::LeftButton);
    EXPECT_TRUE(d->editor()->points.empty());
    QTest::mouseClick(d->ControlAs<QPushButton>(CMaterialbereichDlg::kLoad), Qt::LeftButton);
    EXPECT_EQ(d->editor()->points.size(), 4u);
    EXPECT_NEAR(d->editor()->points[2].y(), 3.333, 1e-9);
    // A field typed applies while typing.
    auto* t = d->ControlAs<QLineEdit>(CMaterialbereichDlg::kThickness);
    // With the old text selected, typing replaces it. The field passes through "3" and ends at
    // "30", which is 30 cm or 0.30 in the editor.
    t->selectAll();
    QTest::keyClicks(t, "30");
    EXPECT_DOUBLE_EQ(d->editor()->thickness, 0.30);
    QTest::mouseClick(d->ControlAs<QPushButton>(1), Qt::LeftButton);
    return d->result();
  };
  ASSERT_EQ(SlapShowDialog(nullptr, &record), 1);
  EXPECT_DOUBLE_EQ(record.thickness, 0.30);
  // The coordinate has gone through the file and back and is still exactly the same.
  EXPECT_EQ(record.points[2], 5.001);
  // OK with two points is a cancel: the record stays.
  runSlabDialog = [](CMaterialbereichDlg* d) {
    d->show();
    QTest::mouseClick(d->ControlAs<QPushButton>(CMaterialbereichDlg::kClear), Qt::LeftButton);
    // Clicks add points through the editor's own mouse handling, one for each press.
    QTest::mouseClick(d->editor(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(d->editor(), Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(d->editor()->points.size(), 2u);
    QTest::mouseClick(d->ControlAs<QPushButton>(1), Qt::LeftButton);
    return d->result();
  };
  EXPECT_EQ(SlapShowDialog(nullptr, &record), 0);
  EXPECT_EQ(record.count, 4);
  // The array put into the record by the dialog belongs to the caller, who has to free it.
  heap_free(record.points);
}

TEST_F(Slab, ZoomSteps) {
  // The dialog accepts a null record and then keeps its default values.
  CMaterialbereichDlg d(nullptr, nullptr);
  struct Step {
    bool up;
    // Covers the jump over 0 and -1 in both directions, an ordinary step each way, and both ends,
    // where the value has to stay.
    int32_t from, to;
  } steps[] = {{false, 1, -2}, {true, -2, 1}, {true, 1, 2}, {false, -2, -3}, {true, 100, 100}, {false, -100, -100}};
  for (const Step& s : steps) {
    // Set in the editor, not in the field, because OnSpin counts from the editor's zoom.
    d.editor()->zoom = s.from;
    d.OnSpin(s.up);
    EXPECT_EQ(d.editor()->zoom, s.to) << s.from << (s.up ? " up" : " down");
    EXPECT_EQ(d.ControlAs<QLineEdit>(CMaterialbereichDlg::kZoom)->text(), QString::number(s.to));
  }
}

// ---- the import dialog ---------------------------------------------------------------

struct Fake {
  // Everything is static because the callback table holds plain function pointers with no place
  // for an object. The calls are logged in order, so the test can check their sequence.
  static std::vector<std::string> calls;
  static tImportLayer layers[2];
  static int32_t layerCount;
  static float coords[8];
  static int32_t segments[4];
  static int32_t Read(const char* path) {
    calls.push_back(std::string("read ") + path);
    return 1;
  }
  static int32_t Forget() {
    calls.push_back("forget");
    return 1;
  }
  // Hands out a pointer to the fake's own array; it stays valid after the call and is not for the
  // dialog to free.
  static int32_t Layers(int32_t* count, tImportLayer** records) {
    *count = layerCount;
    *records = layers;
    return 1;
  }
  static void Select(const char* name, int32_t on) { calls.push_back(std::string("select ") + name + " " + std::to_string(on)); }
  static void Segments(int32_t* n, float** c, int32_t* ni, int32_t** idx, float* box) {
    calls.push_back("segments");
    *n = 8, *c = coords, *ni = 4, *idx = segments;
    // The bounds of the coordinates above as smallest x and y, then largest x and y.
    box[0] = 0, box[1] = 0, box[2] = 10, box[3] = 5;
  }
  // Reports nothing to draw. It fills the last two entries of the table.
  static void None(int32_t* n, float**, int32_t* ni, int32_t**, void**) { *n = 0, *ni = 0; }
  // Aggregate initialisation goes by position, so the order must match the members of
  // tImportDialogCallBacks.
  static tImportDialogCallBacks Table() { return {Read, Forget, Layers, Select, Segments, None, None}; }
};
std::vector<std::string> Fake::calls;
tImportLayer Fake::layers[2] = {{"ZDI", 1, 0}, {"OKNA", 2, 0}};
int32_t Fake::layerCount = 2;
float Fake::coords[8] = {0, 0, 10, 0, 10, 5, 0, 5};
int32_t Fake::segments[4] = {0, 2, 2, 4};

TEST_F(Slab, ImportDialogLayersAndPreview) {
  // The folder gets one file that matches the filter, one that does not, and a sub-folder, so the
  // listing shows both the filtering and the order.
  Write(kCzechName + ".dxf", "0\nEOF\n");
  Write("jiný.txt", "x");
  ASSERT_EQ(0, system(("mkdir -p '" + dir_.path() + "/podsložka'").c_str()));
  // Layer names travel through the callbacks in CP1250, while the list has to show them as proper
  // text.
  std::strcpy(Fake::layers[0].name, plat::Utf8ToAnsi("ZDI Příliš").c_str());
  Fake::calls.clear();
  static std::string folder;
  folder = plat::Utf8ToAnsi(dir_.path());
  runImportDialog = [](CImportDialog* d) {
    // Drops whatever was logged before this point, so the checks below see only what the
    // selections cause.
    Fake::calls.clear();
    d->show();
    QListWidget* files = d->files();
    // Folders first, then the files of the chosen type only.
    QStringList names;
    for (int i = 0; i < files->count(); ++i) names << files->item(i)->text();
    EXPECT_EQ(names, QStringList({"[..]", QString::fromUtf8("[podsložka]"), QString::fromStdString(kCzechName + ".dxf")}));
    files->setCurrentRow(1);  // a folder: nothing is read
    EXPECT_TRUE(Fake::calls.empty());
    files->setCurrentRow(2);
    // The previous file has to be forgotten before the next is read.
    EXPECT_EQ(Fake::calls.front(), "forget");
    EXPECT_EQ(Fake::calls[1], "read " + folder + "/" + plat::Utf8ToAnsi(kCzechName) + ".dxf");
    EXPECT_EQ(d->layers()->count(), 2);
    EXPECT_EQ(d->layers()->item(0)->text(), QString::fromUtf8("ZDI Příliš"));
    EXPECT_TRUE(d->layers()->item(0)->isSelected());
    // Filling the list selects every layer; the count of 1 makes sure that this is not reported
    // twice for the same layer.
    EXPECT_EQ(std::count(Fake::calls.begin(), Fake::calls.end(), plat::Utf8ToAnsi("select ZDI Příliš 1")), 1);
    EXPECT_EQ(d->preview()->points().size(), 8u);
    // Deselecting every layer clears the preview.
    d->layers()->clearSelection();
    EXPECT_TRUE(d->preview()->points().empty());
    // Selecting a single layer is enough to bring the preview back.
    d->layers()->item(1)->setSelected(true);
    EXPECT_EQ(d->preview()->points().size(), 8u);
    QTest::mouseClick(d->ControlAs<QPushButton>(1), Qt::LeftButton);
    return d->result();
  };
  // The last written \0 ends the second pattern, and the literal's own terminator is the empty
  // text that ends the list. The split after \x9A keeps the "e" from being read as a hex digit.
  const char filter[] = "Soubory DXF (*.dxf)\0*.dxf\0V\x9A" "echny soubory (*.*)\0*.*\0";
  const tImportDialogCallBacks table = Fake::Table();
  char buffer[512];
  ASSERT_EQ(ImportOpenDialog(folder.c_str(), filter, buffer, int32_t(sizeof buffer), &table), 1);
  EXPECT_EQ(std::string(buffer), folder + "/" + plat::Utf8ToAnsi(kCzechName) + ".dxf");
  // A path that does not fit the buffer gives 0 although the user confirmed.
  char small[20];
  // The file name alone is longer than 20 bytes. The same replacement function runs again and
  // confirms, so the 0 comes from the buffer size.
  EXPECT_EQ(ImportOpenDialog(folder.c_str(), filter, small, int32_t(sizeof small), &table), 0);

  // A file without layers shows its lines at once and a disabled list.
  Fake::layerCount = 0;
  runImportDialog = [](CImportDialog* d) {
    d->files()->setCurrentRow(2);
    EXPECT_FALSE(d->layers()->isEnabled());
    EXPECT_EQ(d->preview()->points().size(), 8u);
    // The cast makes the lambda return int; with the enum as its return type it would not convert
    // to the function pointer.
    return int(QDialog::Rejected);
  };
  EXPECT_EQ(ImportOpenDialog(folder.c_str(), filter, buffer, int32_t(sizeof buffer), &table), 0);
  // The fake's state is static, so the count is put back for whatever uses it later.
  Fake::layerCount = 2;
}

// The foil exchange's import reaches this dialog through the binding and
// reads the chosen file's layers through it.
TEST_F(Slab, ImportThroughTheFoilExchange) {
  // Two lines far apart on the layers A and B, so the choice of layers decides what is imported.
  Write(kCzechName + ".dxf", Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "A"}, {10, "0"}, {20, "0"},
                                  {11, "1"}, {21, "1"}, {0, "LINE"}, {8, "B"}, {10, "50"}, {20, "50"}, {11, "60"},
                                  {21, "60"}, {0, "ENDSEC"}, {0, "EOF"}}));
  // Makes the foil exchange find the dialog function linked into this test when it looks the name
  // up.
  dc_bind_override(dclib::kDesignDlg, "ImportOpenDialog", reinterpret_cast<void*>(&ImportOpenDialog));
  runImportDialog = [](CImportDialog* d) {
    d->show();
    const QList<QListWidgetItem*> found = d->files()->findItems(QString::fromStdString(kCzechName + ".dxf"), Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1);
    // ASSERT macros return without a value and cannot be used in a lambda that returns one, so the
    // missing entry is handled by hand before found[0] is used.
    if (found.isEmpty()) return int(QDialog::Rejected);
    d->files()->setCurrentItem(found[0]);
    EXPECT_EQ(d->layers()->count(), 2);
    EXPECT_FALSE(d->preview()->points().empty());
    d->layers()->clearSelection();
    EXPECT_TRUE(d->preview()->points().empty());
    d->layers()->item(1)->setSelected(true);  // B only
    EXPECT_FALSE(d->preview()->points().empty());
    QTest::mouseClick(d->ControlAs<QPushButton>(1), Qt::LeftButton);
    return d->result();
  };
  char path[512];
  // The buffer works both ways: it goes in with the folder to show and comes back with the chosen
  // file.
  std::snprintf(path, sizeof path, "%s", plat::Utf8ToAnsi(dir_.path()).c_str());
  ASSERT_EQ(ImportInitFile(path, int32_t(sizeof path)), 1);
  EXPECT_EQ(std::string(path), plat::Utf8ToAnsi(dir_.path() + "/" + kCzechName + ".dxf"));
  ImportInfo info;
  ImportGetInfo(&info);
  EXPECT_EQ(info.polys, 1);  // the line of layer B
  // The override and the imported data are not tied to this test's scope, so both are taken back
  // here.
  dc_bind_override(dclib::kDesignDlg, "ImportOpenDialog", nullptr);
  ImportReset();
}

// The material range dialog and the layer dialog show Czech texts only.
TEST_F(Slab, DialogsShowCzechTexts) {
  CMaterialbereichDlg d(nullptr, nullptr);
  QStringList foreign = czech_texts::ForeignTexts(&d);
  // Static for the lambda below, which can have no captures, and therefore cleared before use.
  static QStringList layers;
  layers.clear();
  // Only collects the texts and returns at once, without running the dialog.
  runLayerDialog = [](QDialog* l) {
    layers = czech_texts::ForeignTexts(l);
    return int(QDialog::Rejected);
  };
  ExportLayerOpenDialog(7);
  // Both dialogs are joined into one list, so a failure prints all foreign texts together.
  foreign << layers;
  EXPECT_TRUE(foreign.isEmpty()) << foreign.join("\n").toStdString();
}

TEST_F(Slab, LayerDialog) {
  runLayerDialog = [](QDialog* d) {
    // Controls are found by their id as the object name: "1668" is the list, "1" confirms and "2"
    // cancels.
    auto* list = d->findChild<QListWidget*>("1668");
    EXPECT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 0);
    QTest::mouseClick(d->findChild<QPushButton*>("1"), Qt::LeftButton);
    return d->result();
  };
  EXPECT_EQ(ExportLayerOpenDialog(7), 1);
  runLayerDialog = [](QDialog* d) {
    QTest::mouseClick(d->findChild<QPushButton*>("2"), Qt::LeftButton);
    return d->result();
  };
  // Cancelling must give 0, as confirming gave 1 above.
  EXPECT_EQ(ExportLayerOpenDialog(0), 0);
}

}  // namespace
