// X3K files through the object player and the import pipe: round trips of
// placed objects, hostile files refused, the pipe's corners, edges and
// colours on hand-made records, and the outline iterator.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "design/small/objimport/objimport.h"
#include "design/small/objplayer/objplayer.h"
#include "design/small/preview/previewdlg.h"
#include "platform/sys/dynlib.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
#include "testing/czechwords.h"

namespace {

// What a receiver got: colours and faces in order.
struct Recorder {
  X3kReceiver r;
  struct Face {
    int n;
    std::vector<float> p;
    std::vector<int> visible;
  };
  std::vector<std::vector<int>> colours;
  std::vector<Face> faces;
  std::vector<char> order;  // 'c' colour, 'f' face
};
void OnFace(X3kReceiver* r, int32_t n, const float* p, const uint8_t* v) {
  auto* rec = reinterpret_cast<Recorder*>(r);
  rec->faces.push_back({n, std::vector<float>(p, p + 3 * n), {v[0], v[1], v[2], v[3]}});
  rec->order.push_back('f');
}
void OnColour(X3kReceiver* r, int32_t red, int32_t green, int32_t blue) {
  auto* rec = reinterpret_cast<Recorder*>(r);
  rec->colours.push_back({red, green, blue});
  rec->order.push_back('c');
}
Recorder NewRecorder() { return Recorder{{nullptr, &OnFace, &OnColour}, {}, {}, {}}; }

LmMaterial Colour(float r, float g, float b) {
  LmMaterial m{};
  m.color[0] = r, m.color[1] = g, m.color[2] = b;
  m.textureSwitch = 16;
  return m;
}

// One object of planar polygons (points in metres), placed at (dx, dy, dz).
struct Placed {
  lmobjtyp* object = nullptr;
  lmiobjtyp* instance = nullptr;
  Placed(const std::vector<std::vector<LmAreaPoint>>& polygons, const LmMaterial& m, float dx, float dy, float dz) {
    lmareaobj* a = nullptr;
    lmBeginAreaObj(0, 90.0f, &a);
    for (const auto& p : polygons) {
      const LmAreaPoint* contour = p.data();
      const int32_t count = int32_t(p.size());
      const LmAreaPolygon poly{1, &contour, &count};
      lmAreaObjAddPol(a, 0, &poly, -1, &m, 0);
    }
    LmObjInfo info{};
    lmEndAreaObj(a, &object, &info);
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, dx, dy, dz, 1};
    lmMakeIObj(object, 0, nullptr, 0, 0, -1, -1, matrix, &instance);
  }
  ~Placed() {
    char scratch[64];
    if (instance) lmDelIObj(&instance, scratch);
    if (object) lmDelObj(&object);
  }
};

const std::vector<LmAreaPoint> kSquare = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 1, 0, 0, 0}};
const std::vector<LmAreaPoint> kTriangle = {{0, 0, 1, 0, 0}, {2, 0, 1, 0, 0}, {0, 2, 1, 0, 0}};

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(plat::AnsiToUtf8(path), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class X3kFiles : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // A Czech file name, handed on in the ANSI code page.
  std::string Path(const std::string& name) { return plat::Utf8ToAnsi(dir.path().toStdString() + "/" + name); }
  // The unit square at the origin exported alone.
  std::string ExportSquare(const std::string& name) {
    Placed square({kSquare}, Colour(1, 0, 0), 0, 0, 0);
    tVorschauEintrag entry{1, 0, "Vše"};
    tVorschauObjekt object{square.instance, 0};
    const std::string file = Path(name);
    EXPECT_EQ(ExportX3K_NoDialog(1, &object, 1, &entry, file.c_str()), 1);
    return file;
  }
};

TEST_F(X3kFiles, VisibleEntriesRoundTripThroughExportAndPipe) {
  Placed square({kSquare}, Colour(1, 0, 0), 10, 0, 0);
  Placed triangle({kTriangle}, Colour(0, 0, 0.999f), 0, 0, 0);
  Placed hidden({kSquare}, Colour(0, 1, 0), -5, 0, 0);
  tVorschauEintrag entries[2] = {{1, 0, "0100Příliš žluťoučký kůň"}, {0, 0, "0101úpěl ďábelské ódy"}};
  tVorschauObjekt objects[3] = {{square.instance, 0}, {triangle.instance, 0}, {hidden.instance, 1}};
  const std::string file = Path("Příliš žluťoučký kůň.x3k");
  ASSERT_EQ(ExportX3K_NoDialog(3, objects, 2, entries, file.c_str()), 1);

  Recorder rec = NewRecorder();
  X3kImportPipeFile(&rec.r, file.c_str());
  // The square in two triangles, then the triangle; the hidden entry's
  // square is not in the file.
  ASSERT_EQ(rec.faces.size(), 3u);
  EXPECT_EQ((std::vector<char>{'c', 'f', 'f', 'c', 'f'}), rec.order);
  EXPECT_EQ((std::vector<int>{255, 0, 0}), rec.colours[0]);
  EXPECT_EQ((std::vector<int>{0, 0, 254}), rec.colours[1]);  // 0.999 cut towards zero
  const double u = X3K_DRAWING_UNITS_PER_METRE;
  float minX = 1e30f, maxX = -1e30f;
  for (int f = 0; f < 2; ++f) {
    EXPECT_EQ(rec.faces[size_t(f)].n, 3);
    for (int k = 0; k < 3; ++k) minX = std::min(minX, rec.faces[size_t(f)].p[size_t(3 * k)]),
                                maxX = std::max(maxX, rec.faces[size_t(f)].p[size_t(3 * k)]);
  }
  EXPECT_FLOAT_EQ(minX, float(10 * u));  // placed by the instance's matrix
  EXPECT_FLOAT_EQ(maxX, float(11 * u));
  EXPECT_FLOAT_EQ(rec.faces[2].p[2], float(1 * u));
  // The square's diagonal is hidden in both halves; the triangle shows all.
  int shown = 0;
  for (int f = 0; f < 2; ++f)
    for (int e = 0; e < 3; ++e) shown += rec.faces[size_t(f)].visible[size_t(e)];
  EXPECT_EQ(shown, 4);
  EXPECT_EQ((std::vector<int>{1, 1, 1, 0}), rec.faces[2].visible);
}

TEST_F(X3kFiles, OutlineGivesEachVisibleEdgeOnceThenStartsAgain) {
  const std::string file = ExportSquare("čtverec.x3k");
  ASSERT_NE(X3K_GetLinesStart(file.c_str()), 0);
  for (int pass = 0; pass < 2; ++pass) {
    double length = 0, x1, y1, x2, y2;
    int lines = 0;
    while (X3K_GetLinesNext(&x1, &y1, &x2, &y2)) ++lines, length += std::hypot(x2 - x1, y2 - y1);
    EXPECT_EQ(lines, 4) << pass;
    EXPECT_NEAR(length, 4.0, 1e-6) << pass;
  }
  // A second start frees the first load; an unreadable file gives no lines.
  EXPECT_EQ(X3K_GetLinesStart(Path("chybí.x3k").c_str()), 0);
  double x;
  EXPECT_FALSE(X3K_GetLinesNext(&x, &x, &x, &x));
}

TEST_F(X3kFiles, NothingWrittenIsReportedAsNothingWritten) {
  Placed square({kSquare}, Colour(1, 0, 0), 0, 0, 0);
  tVorschauEintrag entry{1, 0, "Vše"};
  tVorschauObjekt stale{reinterpret_cast<lmiobjtyp*>(&entry), 0};  // not a live instance
  EXPECT_EQ(ExportX3K_NoDialog(1, &stale, 1, &entry, Path("a.x3k").c_str()), 0);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(plat::AnsiToUtf8(Path("a.x3k")))));
  tVorschauObjekt outside{square.instance, 3};  // an entry the host does not have
  EXPECT_EQ(ExportX3K_NoDialog(1, &outside, 1, &entry, Path("b.x3k").c_str()), 0);
  // The export's file dialog cancelled: 0, nothing loaded or written.
  SetPreviewFileDialogProc([](const std::string&, const std::string&) { return std::string(); });
  tVorschauObjekt good{square.instance, 0};
  EXPECT_EQ(ExportX3K(1, &good, 1, &entry), 0);
  static std::string target;
  target = Path("z dialogu.x3k");
  SetPreviewFileDialogProc([](const std::string& filter, const std::string& ext) {
    EXPECT_EQ(ext, "x3k");
    EXPECT_EQ(filter.substr(0, 20), "X3K soubory (*.x3k)|");
    return target;
  });
  EXPECT_EQ(ExportX3K(1, &good, 1, &entry), 1);
  SetPreviewFileDialogProc(nullptr);
  EXPECT_FALSE(ReadAll(target).empty());
}

std::vector<std::string> g_boxes;
int RecordBox(const std::string& text, const std::string& caption, unsigned) {
  g_boxes.push_back(caption + ": " + text);
  return plat::IDOK;
}

TEST_F(X3kFiles, AMissingPlayerOrWriterWritesNothingAndSaysNoSuccess) {
  Placed square({kSquare}, Colour(1, 0, 0), 0, 0, 0);
  lmiobjtyp* list[2] = {square.instance, nullptr};
  const plat::MessageBoxHandler old = plat::SetMessageBoxHandler(&RecordBox);
  g_boxes.clear();
  const std::string file = Path("nic.x3k");
  EXPECT_EQ(ExportX3KThrough(Path("libžádný.so"), file.c_str(), list), 0);
  EXPECT_EQ((std::vector<std::string>{plat::Utf8ToAnsi("Chyba: Knihovnu přehrávače objektů (libobjplayer.so) nelze načíst.")}),
            g_boxes);
  // A library without the writer: nothing written, no message.
  EXPECT_EQ(ExportX3KThrough(plat::ModuleFolder(reinterpret_cast<const void*>(&X3kPipeSquare)) + "libobjimport.so",
                             file.c_str(), list),
            0);
  EXPECT_EQ(g_boxes.size(), 1u);
  plat::SetMessageBoxHandler(old);
  EXPECT_TRUE(ReadAll(file).empty());
}

// Damaged images of a good file: each is refused by the player, and the
// pipe puts the grey square in its place.
TEST_F(X3kFiles, HostileFilesAreRefused) {
  const std::string good = ExportSquare("dobrý.x3k");
  const std::vector<uint8_t> bytes = ReadAll(good);
  ASSERT_GT(bytes.size(), 64u + 5 * 16u);
  auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  uint32_t faceOffset;
  std::memcpy(&faceOffset, &bytes[64 + 16 + 4], 4);
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"cut in the header", [](auto& b) { b.resize(40); }},
      {"another magic", [](auto& b) { b[0] = 'X'; }},
      {"too many chunks", [&](auto& b) { put32(b, 8, 1u << 20); }},
      {"chunk beyond the end", [&](auto& b) { put32(b, 64 + 16 + 8, 1u << 30); }},
      {"cut in the payloads", [](auto& b) { b.resize(b.size() - 30); }},
      {"face names a missing vertex", [&](auto& b) { put32(b, faceOffset, 999); }},
      {"face names a negative vertex", [&](auto& b) { put32(b, faceOffset + 4, 0xFFFFFFFFu); }},
      {"face names a missing material", [&](auto& b) { put32(b, faceOffset + 12, 7); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = bytes;
    c.damage(b);
    char why[128];
    EXPECT_EQ(x3kReadBytes(b.data(), b.size(), why, sizeof why), nullptr) << c.name;
    // The reason a host shows: Czech, in code page 1250.
    const std::string reason = plat::SingleByteToUtf8(1250, why);
    EXPECT_FALSE(reason.empty()) << c.name;
    EXPECT_EQ(czech_words::WhyForeign(reason), "") << c.name << ": " << reason;
    const std::string path = Path("zlý.x3k");
    std::ofstream(plat::AnsiToUtf8(path), std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    Recorder rec = NewRecorder();
    X3kImportPipeFile(&rec.r, path.c_str());
    ASSERT_EQ(rec.faces.size(), 1u) << c.name;
    EXPECT_EQ(rec.faces[0].n, 4);
    EXPECT_EQ((std::vector<float>{1000, 1000, 0, -1000, 1000, 0, -1000, -1000, 0, 1000, -1000, 0}), rec.faces[0].p);
    EXPECT_EQ((std::vector<int>{127, 127, 127}), rec.colours.at(0));
  }
}

// The pipe on records made by hand: corners and edges by the flags, one
// colour for a run of faces of one material, damaged indices left out.
TEST(X3kPipe, CornersEdgesAndColoursFromTheRecord) {
  X3kVertex v[4] = {};
  const float xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) v[i].x = xy[i][0], v[i].y = xy[i][1];
  X3kMaterial m[2] = {};
  m[0].red = 1.0f, m[0].green = 0.999f, m[1].blue = 0.5f;
  X3kFace f[5] = {};
  auto face = [&](int i, std::initializer_list<int32_t> c, uint16_t mat, uint16_t flags) {
    int k = 0;
    for (int32_t x : c) f[i].corner[k++] = x;
    f[i].material = mat, f[i].flags = flags;
  };
  face(0, {0, 1, 2, 3}, 0, 0x1E1);  // a quad, every edge
  face(1, {0, 1, 2}, 0, 0x0020);    // a triangle, edge 0 only
  face(2, {0, 1, 9}, 1, 0x0020);    // a corner outside the vertices
  face(3, {0, 1, 2}, 5, 0x0020);    // a material outside the materials
  face(4, {2, 3, 0}, 1, 0x01E0);    // a triangle: the fourth byte repeats bit 8
  X3kObject o{5, 4, 2, v, f, m};
  Recorder rec = NewRecorder();
  X3kPipeObject(&rec.r, &o);
  EXPECT_EQ((std::vector<char>{'c', 'f', 'f', 'c', 'f'}), rec.order);
  EXPECT_EQ((std::vector<int>{255, 254, 0}), rec.colours[0]);
  EXPECT_EQ((std::vector<int>{0, 0, 127}), rec.colours[1]);
  ASSERT_EQ(rec.faces.size(), 3u);
  EXPECT_EQ(rec.faces[0].n, 4);
  EXPECT_EQ((std::vector<int>{1, 1, 1, 1}), rec.faces[0].visible);
  EXPECT_EQ(rec.faces[1].n, 3);
  EXPECT_EQ((std::vector<int>{1, 0, 0, 0}), rec.faces[1].visible);
  EXPECT_EQ((std::vector<int>{1, 1, 1, 1}), rec.faces[2].visible);
  EXPECT_FLOAT_EQ(rec.faces[0].p[3], float(X3K_DRAWING_UNITS_PER_METRE));
  X3kObject none{0, 4, 2, v, f, m};
  Recorder empty = NewRecorder();
  X3kPipeObject(&empty.r, &none);
  EXPECT_TRUE(empty.order.empty());  // no faces: not even a colour
}

// A material colour outside 0 to 1 (the fuzz target's fixture holds red
// 1e10, green -1e10 and blue NaN) comes to the receiver as bytes: above 1
// gives 255, below 0 and NaN give 0.
TEST(X3kPipe, AColourOutsideZeroToOneComesAsABoundByte) {
  const std::string fixture = std::string(AD_SOURCE_DIR) + "/fuzz/objimport/seeds/colour_out_of_range.x3k";
  Recorder file = NewRecorder();
  X3kImportPipeFile(&file.r, plat::Utf8ToAnsi(fixture).c_str());
  ASSERT_EQ(file.colours.size(), 1u);
  EXPECT_EQ((std::vector<int>{255, 0, 0}), file.colours[0]);
  EXPECT_EQ(file.faces.size(), 12u);  // the box's faces, not the grey square

  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float part;
    int byte;
  } cases[] = {{1e10f, 255}, {-1e10f, 0}, {nan, 0}, {inf, 255}, {-inf, 0}, {1.5f, 255}, {-0.0f, 0}, {0.5f, 127}};
  X3kVertex v[3] = {};
  v[1].x = 1, v[2].y = 1;
  X3kFace f{};
  f.corner[0] = 0, f.corner[1] = 1, f.corner[2] = 2;
  for (const Case& c : cases) {
    X3kMaterial m{};
    m.red = m.green = m.blue = c.part;
    X3kObject o{1, 3, 1, v, &f, &m};
    Recorder rec = NewRecorder();
    X3kPipeObject(&rec.r, &o);
    ASSERT_EQ(rec.colours.size(), 1u) << c.part;
    EXPECT_EQ((std::vector<int>{c.byte, c.byte, c.byte}), rec.colours[0]) << c.part;
  }
}

}  // namespace
