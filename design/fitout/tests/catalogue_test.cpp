// Catalogue windows: the folder scan of object files written here, previews,
// type and texture names, wall windows with sills and outlines, roof windows
// with their angles, save data and restore, damaged files and blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue.h"
#include "design/fitout/include/fitout.h"
#include "fitout_fixture.h"
#include "libs/designcore/include/designcore.h"
#include "gdi_image.h"
#include "testing/imagecompare.h"
#include "testing/tempdir.h"

using namespace fitout;

namespace {

// Little-endian bytes of a payload or file.
struct Bytes {
  // The appenders below return *this, so a payload can be written as one chain in the order its
  // bytes lie in the file.
  std::vector<uint8_t> b;
  Bytes& U(uint32_t v) {
    // Lowest byte first whatever the machine's own order: U(0x01020304) appends 04 03 02 01.
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  Bytes& F(float f) {
    // The bits are copied, not converted, so 1.0f becomes 0x3f800000 and is stored as 00 00 80 3f.
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return U(u);
  }
  Bytes& Text(const std::string& t) {  // length with its zero, then the bytes
    // The stored length counts the closing zero: "ab" gives 3, 'a', 'b', 0. An empty string gives
    // length 1 and a zero byte, which differs from "no text", written as a bare U(0) by the
    // callers that need it.
    U(uint32_t(t.size() + 1));
    b.insert(b.end(), t.begin(), t.end());
    b.push_back(0);
    return *this;
  }
  Bytes& Raw(const std::vector<uint8_t>& r) {
    b.insert(b.end(), r.begin(), r.end());
    return *this;
  }
};

// Payload of chunk 1002: a zero word, the type name as a counted text, the picture's size and then
// its bytes. The picture comes last, so cutting the payload short loses picture bytes first.
std::vector<uint8_t> Info(const std::string& name, const std::string& bmp) {
  Bytes x;
  x.U(0).Text(name).U(uint32_t(bmp.size()));
  x.b.insert(x.b.end(), bmp.begin(), bmp.end());
  return x.b;
}
// Payload of chunk 1003: the inner sill's name and a float, the outer sill's name and a float,
// then the depth that the placement checks subtract. With both names empty it is six words, 24
// bytes.
std::vector<uint8_t> Fittings(const std::string& inner, const std::string& outer, float depth) {
  Bytes x;
  x.U(0);
  // A missing sill is a lone zero length. Text("") would write length 1 and a zero byte instead,
  // which is a name that happens to be empty.
  if (inner.empty()) x.U(0); else x.Text(inner);
  x.F(0.05f);
  if (outer.empty()) x.U(0); else x.Text(outer);
  x.F(0.1f).F(depth);
  return x.b;
}
// One loop pair: a rectangle of half width w and half height h on each face.
std::vector<uint8_t> Outlines(float w, float h) {
  // Both loop heads (point count, zero, depth) stand before all the points, so a reader has to
  // take the heads first to know where face B's points begin. One pair takes 8 + 2 * 12 + 8 * 12 =
  // 128 bytes.
  Bytes x;
  x.U(0).U(1);
  x.U(4).U(0).F(0.0f);   // A
  x.U(4).U(0).F(0.3f);   // B
  // The same four corners are written for each face, starting at (-w, -h) and running by way of
  // (w, -h) to (w, h). The tests index them in this order: point 0 is the lower left corner, point
  // 2 the upper right one.
  for (int face = 0; face < 2; ++face)
    for (auto [px, py] : {std::pair{-w, -h}, {w, -h}, {w, h}, {-w, h}}) x.F(px).F(py).U(0);
  return x.b;
}

// An object file: head with extents (depth, width, height, centre height),
// chunk table, payloads.
std::vector<uint8_t> ObjectFile(const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& chunks,
                                float d = 0.2f, float w = 1.0f, float h = 1.5f, float c = 0) {
  // The head is 64 bytes long and each table entry 16, so the position of the first payload
  // follows from the number of chunks alone.
  Bytes x;
  x.b = {'D', 'V', 'O', 'F'};
  x.U(1).U(uint32_t(chunks.size())).U(0);
  while (x.b.size() < 36) x.b.push_back(0);
  // The four extents lie at bytes 36 to 51. DbHeader, DbInstantiateByName and Ansichten use the
  // same offsets, so all of them must change together.
  x.F(d).F(w).F(h).F(c);
  while (x.b.size() < 64) x.b.push_back(0);
  // Payload positions count from the start of the file: with three chunks the first payload begins
  // at 64 + 3 * 16 = 112.
  uint32_t at = uint32_t(64 + 16 * chunks.size());
  for (auto& [kind, data] : chunks) {
    x.U(kind).U(at).U(uint32_t(data.size())).U(0);
    // Each payload follows the one before it without a gap, which holds because the loop below
    // appends them in table order.
    at += uint32_t(data.size());
  }
  for (auto& c2 : chunks) x.Raw(c2.second);
  return x.b;
}

// What was loaded, in load order: full paths from Load, "db:" names from the database callbacks.
// The tests read the order of window, inner sill and outer sill from it.
std::vector<std::string> g_loaded;
// Headers of the loaded objects, in the same order as g_loaded. Ansichten looks up an object's
// extents here by the number kept in its slot.
std::vector<LmoHeader> g_heads;
// Loader put into the function table for folder objects. It reads no geometry: it checks that the
// file's head and chunk table can be read, hands back the header and notes the load.
int32_t Load(const char* path, void* slot, void* header) {
  char text[256];
  LmoHeader h{};
  int32_t n = 0;
  LmoChunk* list = nullptr;
  // An unreadable or missing file returns before slot, header or the two logs are touched, so a
  // sill that fails to load leaves no trace in g_loaded.
  if (!LMOGetChunksInfo(path, text, &h, &n, &list)) return 0;
  // The header is all that is needed, so the chunk list goes back at once.
  LMOFreeGotChunkList(&list);
  std::memcpy(header, &h, sizeof h);
  // The slot holds the load's number, so a drawing finds the header again.
  *static_cast<lmiobjtyp**>(slot) = reinterpret_cast<lmiobjtyp*>(new int(int(g_loaded.size())));
  // The slot's number was taken from g_loaded before this push. It is a position in g_heads as
  // long as both vectors are equally long, so a test that draws must not clear one of them alone.
  g_loaded.push_back(path);
  g_heads.push_back(h);
  return 1;
}
// Counterpart of Load and Slot, which both put a new int into the slot. A null slot is harmless
// here, since delete ignores a null pointer, and nulling it afterwards keeps a second call from
// deleting twice.
int32_t Free(lmiobjtyp** slot) {
  delete reinterpret_cast<int*>(*slot);
  *slot = nullptr;
  return 1;
}

const std::string kBmp = "BM\x06\0\0\0preview";

// Fixture for the folder catalogues. The catalogue lives outside the fixture, so a scan made by
// one test would be seen by the next if TearDown did not drop it. Windows held in a test's local
// variables are freed before TearDown runs, and the folder and the function table are destroyed
// after it.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the two folder callbacks are set. The database entries of the table stay null here and
    // are filled in by CatalogueDbTest.
    table_.LoadObjectFile = Load;
    table_.FreeObject = Free;
    g_loaded.clear();
    g_heads.clear();
  }
  void TearDown() override { FensterFreeAll(); }
  void Write(const std::string& name, const std::vector<uint8_t>& data) {
    // Binary mode keeps the bytes from being translated as line ends. The stream is a temporary,
    // so the file is closed at the end of this statement and complete before a scan opens it.
    std::ofstream(dir_.path() + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  }
  void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(dir_.path() + "/" + name, std::ios::binary) << text;
  }
  // A per-entry ini in section "Standard" with the keys of the string table.
  static std::string Ini(const std::vector<std::pair<int32_t, std::string>>& keys) {
    // Section and key names are taken from the string table by number, so the tests keep matching
    // the reader when the texts of the table change.
    std::string t = "[" + std::string(LoadStringID(61756)) + "]\n";
    for (auto& [id, value] : keys) t += std::string(LoadStringID(id)) + "=" + value + "\n";
    return t;
  }
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> Window(const std::string& name,
                                                               const std::string& inner = "",
                                                               const std::string& outer = "") {
    // The three chunks of a window entry. The half sizes 0.5 and 0.75 give an outline of 1.0 x
    // 1.5, equal to the default extents of ObjectFile, so object and outline scale alike.
    return {{1002, Info(name, kBmp)}, {1003, Fittings(inner, outer, 0.04f)}, {1005, Outlines(0.5f, 0.75f)}};
  }
  // Wall catalogue scan: the type names after the three construction types.
  std::vector<std::string> ScanWall() {
    int32_t total = 0, types = 0;
    char** names = nullptr;
    EXPECT_EQ(FensterHoleInfos(&table_, dir_.path().c_str(), &total, &types, &names), 1);
    std::vector<std::string> out;
    // Entry 0 of the folder is name 3 of the list. That is why calls taking a window type are
    // written as 3 + entry in the tests, while the FensterFest calls take the bare entry.
    for (int32_t i = 3; i < total; ++i) out.push_back(names[i]);
    return out;
  }
  // The roof list has no construction types in front, so its total is the number of entries found
  // and a roof entry is passed without an offset.
  int32_t ScanRoof() {
    int32_t total = 0, types = 0;
    char** names = nullptr;
    DachFensterHoleInfos(&table_, dir_.path().c_str(), &total, &types, &names);
    return total;
  }

  TestTempDir dir_{"fitout-catalogue"};
  FENSTER_OBJEKTFUNKTIONEN table_{};
};

// Holds a window together with its result record and frees both at the end of the scope, the
// record first. Either may already be empty, as after a failed rebuild. It must not be copied,
// since both copies would free the same handle.
struct Made {
  FENSTER* w = nullptr;
  FENSTER_ERGEBNIS r{};
  ~Made() {
    FensterLoescheFensterErgebnis(&r);
    FensterLoesche(&w);
  }
};

// Saves in the two steps of the interface: ask for the size, then fill a buffer of exactly that
// size. A writer that puts out more than it announced would run past the end of the buffer.
std::vector<uint8_t> Save(const FENSTER* w) {
  int32_t n = 0;
  EXPECT_EQ(FensterHoleSpeichernInfo(w, &n), 1);
  // A negative size turned into size_t would ask for a huge vector, so anything below 1 gives an
  // empty one.
  std::vector<uint8_t> b(size_t(n > 0 ? n : 0));
  EXPECT_EQ(FensterHoleBytesZumSpeichern(w, b.data()), 1);
  return b;
}

TEST_F(CatalogueTest, ScanListsValidFilesSortedWithNamesPreviewsAndTextures) {
  // A Czech file name: UTF-8 on disk, CP1250 in the family's paths.
  const std::string czech = "\xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd.ovo";
  // The same name in CP1250 has one byte for each letter. It is what the catalogue hands back,
  // while the file on disk carries the UTF-8 name above.
  const std::string czech1250 = "\x9elu\x9dou\xe8k\xfd.ovo";
  Write("a.ovo", ObjectFile(Window(kCzech)));
  Write("B.lmo", ObjectFile(Window("")));  // no name: the default type name
  Write(czech, ObjectFile(Window("okno")));
  // The entry needs three chunks of the window kinds, and the repeated 1002 stands in for the
  // absent 1003. The second name is the one that ends up in the list.
  Write("twice.ovo", ObjectFile({{1002, Info("x", kBmp)}, {1002, Info("y", kBmp)}, {1005, Outlines(1, 1)}}));
  // Four chunks of the window kinds instead of three: the file is not listed although every chunk
  // in it is well formed.
  Write("four.ovo", ObjectFile({{1002, Info("x", kBmp)}, {1003, Fittings("", "", 0)},
                                {1005, Outlines(1, 1)}, {1005, Outlines(1, 1)}}));
  // Chunk 1004 belongs to doors, so this file has just two of the window's three kinds.
  Write("door.ovo", ObjectFile({{1002, Info("x", kBmp)}, {1004, {}}, {1005, Outlines(1, 1)}}));
  auto cut = ObjectFile(Window("cut"));
  // The outlines are the last payload. With 10 bytes gone, the table's position and size for them
  // reach past the end of the file.
  cut.resize(cut.size() - 10);
  Write("cut.ovo", cut);
  // A complete window under another extension: what keeps it out of the list is the file name, not
  // the content.
  Write("notes.txt", ObjectFile(Window("txt")));
  // The ini belongs to a.ovo through its name. It sets the first texture and leaves the other two
  // keys out, which must read as empty texts.
  WriteText("a.ini", Ini({{61757, kCzech}}));

  const auto names = ScanWall();
  // Byte order: upper case first; "twice" counts 1002 twice and is taken.
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], LoadStringID(61796));  // B.lmo
  EXPECT_EQ(names[1], kCzech);                // a.ovo
  EXPECT_EQ(names[2], "y");                   // twice.ovo: the later chunk holds
  EXPECT_EQ(names[3], "okno");                // the Czech file name (0x9e) sorts last

  const uint8_t* pic = nullptr;
  // Entry 1 is a.ovo after sorting, and entry 4 below is the first number past the four listed
  // files.
  ASSERT_EQ(FensterFestHoleBitmapData(1, &pic), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pic), kBmp.size()), kBmp);
  EXPECT_EQ(FensterFestHoleBitmapData(4, &pic), 0);

  int32_t size = 0;
  // Without a buffer the call reports the size needed, counting the closing zero. The second call
  // then fills a buffer of that size.
  ASSERT_EQ(FensterFestHoleDateiname(3, nullptr, &size), 1);
  const std::string full = dir_.path() + "/" + czech1250;
  EXPECT_EQ(size, int32_t(full.size() + 1));
  std::vector<char> buf(static_cast<size_t>(size));
  EXPECT_EQ(FensterFestHoleDateiname(3, buf.data(), &size), 1);
  EXPECT_EQ(std::string(buf.data()), full);
  // One byte less than the name needs: the call has to refuse and not hand out a cut name.
  --size;
  EXPECT_EQ(FensterFestHoleDateiname(3, buf.data(), &size), 0);

  char** tex = nullptr;
  int32_t count = 0;
  // Three textures are reported for a wall window even though the ini names one.
  ASSERT_EQ(FensterGetTextures(3 + 1, &tex, &count), 1);
  ASSERT_EQ(count, 3);
  EXPECT_STREQ(tex[0], kCzech);
  EXPECT_STREQ(tex[1], "");
  EXPECT_EQ(FensterGetTextures(3 + 0, &tex, &count), 0);  // no B.ini

  FensterFreeAll();
  // After the catalogue is dropped even entry 0 is out of range.
  EXPECT_EQ(FensterFestHoleBitmapData(0, &pic), 0);
  EXPECT_EQ(FensterFestHoleDateiname(0, nullptr, &size), 0);
}

// Feeds each payload reader every proper prefix of a well-formed payload, from 0 bytes to one byte
// short. Each must be refused, so the readers have to check the length before every field, the
// last one included.
TEST_F(CatalogueTest, DamagedPayloadsAreRefused) {
  const auto info = Info("name", kBmp);
  const auto fit = Fittings("in.ovo", "out.ovo", 0.1f);
  const auto out = Outlines(1, 1);
  for (size_t n = 0; n < info.size(); ++n) {
    EntryInfoRecord e;
    EXPECT_FALSE(InfoLesen(info.data(), uint32_t(n), &e)) << n;
  }
  for (size_t n = 0; n < fit.size(); ++n) {
    FittingRecord b;
    EXPECT_FALSE(BeschlagLesen(fit.data(), uint32_t(n), &b)) << n;
  }
  for (size_t n = 0; n < out.size(); ++n) {
    OutlineRecord u;
    EXPECT_FALSE(UmrisseLesen(out.data(), uint32_t(n), &u)) << n;
  }
  // A huge name length or loop count allocates nothing.
  Bytes big;
  // The same 12 bytes serve both readers: the second word is the name's length in an info payload
  // and the number of loop pairs in an outline payload. Either would need far more data than
  // follows.
  big.U(0).U(0x7fffffff).U(0);
  EntryInfoRecord e;
  EXPECT_FALSE(InfoLesen(big.b.data(), uint32_t(big.b.size()), &e));
  OutlineRecord u;
  EXPECT_FALSE(UmrisseLesen(big.b.data(), uint32_t(big.b.size()), &u));
}

// Builds a window with both sills and checks the matrices and outlines by number: width 2.0 over
// an object of 1.0 and height 3.0 over 1.5 both scale by 2, in a wall 0.3 thick with the sill at
// 0.8.
TEST_F(CatalogueTest, WallWindowWithSillsAndOutlines) {
  Write("w.ovo", ObjectFile(Window("okno", "..\\..\\sub\\in.ovo", "out.ovo")));
  // The sill files have no chunks, so the scan passes over them. They are reached through the
  // names stored in w.ovo.
  Write("in.ovo", ObjectFile({}, 0.3f, 1.0f, 0.04f));
  Write("out.ovo", ObjectFile({}, 0.2f, 1.0f, 0.03f));
  ASSERT_EQ(ScanWall().size(), 1u);
  Made m;
  // After the result size come width, height, sill height, swapped and mirrored. The handle starts
  // as null, so this call creates the window.
  ASSERT_EQ(FensterFestErzeugeEx(0, &m.w, 0.3f, 2.5f, 2.0f, 3.0f, 0.8f, 0, 0, &m.r), 1);
  ASSERT_EQ(m.r.lAnzahlInstanzen, 3u);
  // The inner sill's name was cut to its file name in the catalogue folder.
  ASSERT_EQ(g_loaded.size(), 3u);
  EXPECT_EQ(g_loaded[1], dir_.path() + "/in.ovo");
  // Window: scaled 2 along the wall, 2 in height, turned by -90 degrees.
  const float* m0 = m.r.pMatrizen[0];
  EXPECT_NEAR(m0[1], -1.0f, 1e-6);        // row 0: cos, sin of -pi/2
  EXPECT_NEAR(m0[4], 2.0f, 1e-6);         // row 1: -sin * sy
  EXPECT_NEAR(m0[10], 2.0f, 1e-6);        // sz
  EXPECT_NEAR(m0[12], 1.0f, 1e-6);        // w / 2
  // Half the wall, less the 0.04 depth from the fittings, less half the object's depth of 0.2: the
  // centre lies 0.01 off the middle of the wall.
  EXPECT_NEAR(m0[13], 0.15f - 0.04f - 0.1f, 1e-6);
  // The object is placed by its centre, so half the height is added to the sill height: 1.5 + 0.8
  // = 2.3.
  EXPECT_NEAR(m0[14], 1.5f + 0.8f, 1e-6);
  // Outlines scaled and raised: x' = 1 + 2x, y' = 1.5 + 2y + 0.8.
  ASSERT_EQ(m.r.lAnzahlUmrisse, 1u);
  ASSERT_EQ(m.r.pUmrisse1[0].lAnzahl, 4u);
  // Corner 0 is (-0.5, -0.75) in the file: x = 1 - 1 = 0 and y = 1.5 - 1.5 + 0.8 = 0.8, the lower
  // left corner of the opening.
  EXPECT_NEAR(m.r.pUmrisse1[0].pPunkte[0].x, 0.0f, 1e-6);
  EXPECT_NEAR(m.r.pUmrisse1[0].pPunkte[0].y, 1.5f - 1.5f + 0.8f, 1e-6);
  EXPECT_NEAR(m.r.pUmrisse1[0].pPunkte[2].x, 2.0f, 1e-6);
  EXPECT_NEAR(m.r.pUmrisse1[0].fTiefe, 0.3f - 0.3f, 1e-6);
  EXPECT_NEAR(m.r.pUmrisse2[0].fTiefe, 0.3f, 1e-6);
  float w = 0, h = 0, s = 0;
  // Set to -1 so that the zeros expected below must have been written by the call.
  int32_t sw = -1, mi = -1;
  ASSERT_EQ(FensterFestHoleWerte(m.w, &w, &h, &s, &sw, &mi), 1);
  EXPECT_FLOAT_EQ(w, 2.0f);
  EXPECT_FLOAT_EQ(s, 0.8f);
  EXPECT_EQ(sw, 0);
  EXPECT_EQ(mi, 0);

  // Mirrored: +90 degrees, the outline arrays change places.
  Made n;
  ASSERT_EQ(FensterFestErzeugeEx(0, &n.w, 0.3f, 2.5f, 2.0f, 3.0f, 0.8f, 0, 1, &n.r), 1);
  // The turn is now +90 degrees, which flips the sign of the sine in row 0. The depths 0 and 0.3
  // trade arrays as well.
  EXPECT_NEAR(n.r.pMatrizen[0][1], 1.0f, 1e-6);
  EXPECT_NEAR(n.r.pUmrisse1[0].fTiefe, 0.3f, 1e-6);
}

// A sill that cannot be loaded is dropped and the later ones move up, while an entry without loops
// or an unknown number gives no window at all.
TEST_F(CatalogueTest, MissingSillsLeaveNoGapAndUnknownEntriesFail) {
  Write("w.ovo", ObjectFile(Window("okno", "missing.ovo", "out.ovo")));
  Write("out.ovo", ObjectFile({}, 0.2f, 1.0f, 0.03f));
  // Zero loop pairs are a valid payload, so the scan lists this file as entry 0. The failure comes
  // when a window is built from it.
  Write("flat.ovo", ObjectFile({{1002, Info("x", kBmp)}, {1003, Fittings("", "", 0)},
                                {1005, Bytes().U(0).U(0).b}}));
  ASSERT_EQ(ScanWall().size(), 2u);
  Made m;
  // w.ovo sorts behind flat.ovo and is entry 1.
  ASSERT_EQ(FensterFestErzeugeEx(1, &m.w, 0.3f, 2.5f, 1.0f, 1.5f, 0.9f, 0, 0, &m.r), 1);
  EXPECT_EQ(m.r.lAnzahlInstanzen, 2u);  // the outer sill in slot 1
  EXPECT_EQ(g_loaded.back(), dir_.path() + "/out.ovo");
  Made none;
  EXPECT_EQ(FensterFestErzeugeEx(0, &none.w, 0.3f, 2.5f, 1, 1, 0, 0, 0, &none.r), 0);  // no loops
  EXPECT_EQ(none.w, nullptr);
  // The folder has two entries, so 7 is out of range. The handle passed in is still null and
  // nothing is left to free.
  EXPECT_EQ(FensterFestErzeugeEx(7, &none.w, 0.3f, 2.5f, 1, 1, 0, 0, 0, &none.r), 0);
  // A failed rebuild drops the handle with its record and texts; the
  // result keeps nothing.
  FensterLoescheFensterErgebnis(&m.r);
  // Here the handle passed in is a live window. The call frees it and nulls the pointer, so the
  // destructor of m later has nothing to free twice.
  EXPECT_EQ(FensterFestErzeugeEx(0, &m.w, 0.3f, 2.5f, 1, 1, 0, 0, 0, &m.r), 0);
  EXPECT_EQ(m.w, nullptr);
  EXPECT_EQ(m.r.lAnzahlInstanzen, 0u);
  EXPECT_EQ(FensterFestHoleWerte(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(CatalogueTest, CatalogueHandlesThroughTheWindowEntries) {
  Write("w.ovo", ObjectFile(Window("okno", "", "out.ovo")));
  Write("out.ovo", ObjectFile({}, 0.2f, 1.0f, 0.03f));
  ASSERT_EQ(ScanWall().size(), 1u);
  Made m;
  ASSERT_EQ(FensterFestErzeugeEx(0, &m.w, 0.3f, 2.5f, 1.0f, 1.5f, 0.9f, 0, 0, &m.r), 1);
  // A new wall thickness empties the old result and builds into the new one.
  FENSTER_ERGEBNIS r2{};
  // The call is given the handle and the new record, yet m.r comes back empty: the window has to
  // remember the record it filled last. That record must therefore stay in place for as long as
  // the window uses it.
  ASSERT_EQ(FensterNeueWandDicke(m.w, 0.4f, &r2), 1);
  EXPECT_EQ(m.r.lAnzahlInstanzen, 0u);
  // The two depths add up to the new thickness: 0.1 + 0.3 = 0.4. In the 0.3 wall of the other test
  // they were 0 and 0.3.
  EXPECT_NEAR(r2.pUmrisse2[0].fTiefe, 0.3f, 1e-6);
  EXPECT_NEAR(r2.pUmrisse1[0].fTiefe, 0.1f, 1e-6);
  FensterLoescheFensterErgebnis(&r2);
  // Construction-only entries refuse a catalogue window and leave no copy.
  FENSTER* copy = reinterpret_cast<FENSTER*>(1);
  EXPECT_EQ(FensterKopiereHandleMitMassen(m.w, 1, 1, 1, &copy), 0);
  EXPECT_EQ(copy, nullptr);
  const uint8_t dormer[600] = {};
  copy = nullptr;
  EXPECT_EQ(FensterKopiereHandleFuerGaube(m.w, dormer, &copy), 0);
  EXPECT_EQ(copy, nullptr);
  float f[4];
  int32_t l[2];
  // What counts is the return value: the window was not built from construction values, so there
  // are none to read.
  EXPECT_EQ(FensterKonstHoleWerte(m.w, &f[0], &f[1], &f[2], &l[0], &f[3], &l[1], &f[3]), 0);
  EXPECT_EQ(FensterSpiegeln(m.w), 0);
  FENSTER_POLYELEMENTE pe{};
  EXPECT_EQ(FensterGetPolyElemente(m.w, &pe), 0);
  int32_t id = -1;
  EXPECT_EQ(FensterHoleDBHandle(m.w, &id), 1);  // a folder entry: id 0
  EXPECT_EQ(id, 0);
}

// Compares an entry whose ini gives the start values with one that has no ini and falls back on
// the object's extents.
TEST_F(CatalogueTest, WallWindowDefaultsFromIniAndObject) {
  Write("w.ovo", ObjectFile(Window("okno"), 0.2f, 1.0f, 1.3f, 0));
  Write("v.ovo", ObjectFile(Window("okno2"), 0.2f, 1.0f, 1.0f, 0));
  // "1,2" and "1.4" check that both the decimal comma and the decimal point are read. The ini's
  // height of 1.4 must win over the object's 1.0.
  WriteText("v.ini", Ini({{61761, "1,2"}, {61780, "1.4"}, {61764, "0.7"}, {61784, "1"},
                         {61785, "0"}, {61786, "1"}, {61787, "0"}}));
  ASSERT_EQ(ScanWall().size(), 2u);
  Made m;
  // v.ovo sorts first, so w.ovo is entry 1 and window type 4.
  ASSERT_EQ(FensterErzeuge(3 + 1, &m.w, 0.3f, 2.0f, &m.r), 1);  // w.ovo: no ini
  float w, h, s;
  int32_t sw, mi;
  ASSERT_EQ(FensterFestHoleWerte(m.w, &w, &h, &s, &sw, &mi), 1);
  EXPECT_FLOAT_EQ(w, 1.0f);
  // At sill height 0.9 the 1.3 high window would end at 2.2, above the 2.0 passed in. The sill
  // drops by the 0.2 too much and a margin of 0.02, so the top ends at 1.98.
  EXPECT_NEAR(s, 0.68f, 1e-5);  // 0.9 - (1.3 + 0.9 - 2.0 + 0.02)
  Made v;
  ASSERT_EQ(FensterErzeuge(3 + 0, &v.w, 0.3f, 2.0f, &v.r), 1);
  ASSERT_EQ(FensterFestHoleWerte(v.w, &w, &h, &s, &sw, &mi), 1);
  EXPECT_FLOAT_EQ(w, 1.2f);
  EXPECT_FLOAT_EQ(h, 1.4f);
  EXPECT_EQ(mi, 1);
  EXPECT_EQ(static_cast<FENSTER_FEST*>(v.w->F_pWandFenster)->lOhneFBAussen, 1);
}

// A saved window must come back from its bytes alone: same block, same matrices. Cut blocks and an
// unclosed text must be refused, and a path in other letter case must still find its file.
TEST_F(CatalogueTest, WallWindowSaveRestoreAndCutBlocks) {
  Write("Okno \xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xa9.ovo", ObjectFile(Window("okno", "in.ovo", "")));
  Write("in.ovo", ObjectFile({}, 0.3f, 1.0f, 0.04f));
  ASSERT_EQ(ScanWall().size(), 1u);
  Made m;
  ASSERT_EQ(FensterFestErzeugeEx(0, &m.w, 0.3f, 2.5f, 1.1f, 1.3f, 0.85f, 1, 0, &m.r), 1);
  const auto block = Save(m.w);
  const std::string path = dir_.path() + "/Okno \x9elu\x9dou\xe8k\xe9.ovo";
  // A head of 20 bytes, 40 bytes of fixed fields, the path with its zero, and "in.ovo" with its
  // zero (7). The missing outer name takes no text bytes.
  ASSERT_EQ(block.size(), size_t(20 + 40 + path.size() + 1 + 7));
  // Restore into fresh state: the catalogue is scanned anew.
  FensterFreeAll();
  ASSERT_EQ(ScanWall().size(), 1u);
  Made r;
  ASSERT_EQ(FensterRekonstruierenBeimLaden(&r.w, 0.3f, block.data(), int32_t(block.size()), &r.r), 1);
  EXPECT_EQ(Save(r.w), block);
  ASSERT_EQ(r.r.lAnzahlInstanzen, m.r.lAnzahlInstanzen);
  // Compared byte for byte and without a tolerance: the window and its inner sill must be computed
  // from exactly the same values as before.
  EXPECT_EQ(std::memcmp(r.r.pMatrizen, m.r.pMatrizen, sizeof(float[16]) * 2), 0);
  Made c;
  ASSERT_EQ(FensterKopiereHandle(m.w, &c.w), 1);
  EXPECT_EQ(Save(c.w), block);
  // Every cut-short block is refused without a handle.
  for (size_t n = 20; n < block.size(); ++n) {
    Made x;
    EXPECT_EQ(FensterRekonstruierenBeimLaden(&x.w, 0.3f, block.data(), int32_t(n), &x.r), 0) << n;
    EXPECT_EQ(x.w, nullptr);
  }
  // The file name is found whatever its case (CP1250 letters included).
  auto upper = block;
  // The path begins 32 bytes into the record, after the 20-byte head. Skipping the folder and the
  // slash gives the first byte of the file name.
  const size_t name = 20 + 32 + dir_.path().size() + 1;
  const std::string caps = "OKNO \x8eLU\x8dOU\xc8K\xc9";
  // CP1250 has one byte for each letter, so the capitals fit over the small letters without moving
  // anything. The extension is left as it was.
  std::memcpy(&upper[name], caps.data(), caps.size());
  Made u;
  ASSERT_EQ(FensterRekonstruierenBeimLaden(&u.w, 0.3f, upper.data(), int32_t(upper.size()), &u.r), 1);
  EXPECT_EQ(u.w->F_Typ, 0);
  // A text without its zero is refused.
  auto bad = block;
  // Overwrites the path's closing zero. All the lengths still add up, so the reader has to look at
  // the last byte itself.
  bad[20 + 32 + path.size()] = 'x';
  Made x;
  EXPECT_EQ(FensterRekonstruierenBeimLaden(&x.w, 0.3f, bad.data(), int32_t(bad.size()), &x.r), 0);
}

// A record that counts a sill name it does not hold saves as many bytes as
// it says it saves: the name is written as none, and the block restores.
TEST_F(CatalogueTest, ASillNameCountedButNotHeldSavesAndRestores) {
  Write("okno.ovo", ObjectFile(Window("okno", "in.ovo", "")));
  Write("in.ovo", ObjectFile({}, 0.3f, 1.0f, 0.04f));
  ASSERT_EQ(ScanWall().size(), 1u);
  Made m;
  ASSERT_EQ(FensterFestErzeugeEx(0, &m.w, 0.3f, 2.5f, 1.1f, 1.3f, 0.85f, 1, 0, &m.r), 1);
  // The record is changed directly because no call of the interface would leave a length without a
  // text.
  auto* r = static_cast<FENSTER_FEST*>(m.w->F_pWandFenster);
  ASSERT_NE(r, nullptr);
  heap_free(r->pAussenName);
  r->pAussenName = nullptr;
  // The length says 9 bytes while the pointer is null. Save sizes its buffer from the announced
  // count, so size and bytes must treat this name alike.
  r->lAussenLaenge = 9;
  const auto block = Save(m.w);
  Made back;
  ASSERT_EQ(FensterRekonstruierenBeimLaden(&back.w, 0.3f, block.data(), int32_t(block.size()), &back.r), 1);
  const auto* restored = static_cast<const FENSTER_FEST*>(back.w->F_pWandFenster);
  EXPECT_EQ(restored->lAussenLaenge, 0);
  EXPECT_EQ(restored->pAussenName, nullptr);
}

// Follows a roof window from its ini through a rebuild and a save to a restore, then restores a
// record of version 100. Angles pass through the interface in radians and are stored in degrees.
TEST_F(CatalogueTest, RoofWindowAnglesSaveAndOlderRecords) {
  Write("d.lmo", ObjectFile(Window("střešní"), 0.1f, 0.8f, 1.2f));
  WriteText("d.ini", Ini({{61761, "0.8"}, {61780, "1.2"}, {61764, "0"}, {61819, "45"},
                         {61820, "90"}, {61821, "90"}, {61822, "90"}, {61823, "1"},
                         {61856, "0"}, {61784, "0"}, {61785, "0"}}));
  ASSERT_EQ(ScanRoof(), 1);
  Made m;
  ASSERT_EQ(DachFensterErzeuge(0, &m.w, 0.25f, 3.0f, &m.r), 1);
  DACHFENSTER_WINKEL a{};
  EXPECT_EQ(DachFensterFestHoleWinkelInfo(m.w, &a), 1);
  // The factor is pi / 180: the ini's 45 degrees come out as 0.7853982.
  EXPECT_FLOAT_EQ(a.fWinkelOben, 45.0f * 0.017453292f);
  EXPECT_EQ(a.lAbsolutUnten, 0);
  // Mirrored 0, swapped 0: outline x scale negative, B list first.
  EXPECT_NEAR(m.r.pUmrisse1[0].fTiefe, 0.3f, 1e-6);
  // Width 0.8 over an object of 0.8 gives a scale of 1, applied here with a minus sign. Corner 0
  // at x = -0.5 therefore lands at 0.4 + 0.5 = 0.9.
  EXPECT_NEAR(m.r.pUmrisse1[0].pPunkte[0].x, 0.4f + 0.5f, 1e-6);
  // The same sum as for a wall window, 0.125 - 0.04 - 0.05 = 0.035, but with the opposite sign.
  EXPECT_NEAR(m.r.pMatrizen[0][13], -(0.125f - 0.04f - 0.05f), 1e-6);

  FensterLoescheFensterErgebnis(&m.r);  // a rebuild expects an empty record
  a.fWinkelLinks = 1.5707964f;
  a.lAbsolutUnten = 1;
  ASSERT_EQ(DachFensterFestErzeugeEx(0, &m.w, 0.25f, 3.0f, 0.9f, 1.1f, 1, &a, &m.r), 1);
  float w, h;
  int32_t sw;
  DACHFENSTER_WINKEL b{};
  ASSERT_EQ(DachFensterFestHoleWerte(m.w, &b, &w, &h, &sw), 1);
  EXPECT_FLOAT_EQ(w, 0.9f);
  EXPECT_EQ(sw, 1);
  // Set as 1.5707964 radians, kept in the record as 90 degrees. The block written below carries
  // the record's form.
  EXPECT_NEAR(static_cast<DACHFENSTER_FEST*>(m.w->F_pDachFenster)->fWinkelLinks, 90.0f, 1e-4);
  EXPECT_EQ(DachFensterFestHoleWerte(nullptr, &b, &w, &h, &sw), 0);

  const auto block = Save(m.w);
  const std::string path = dir_.path() + "/d.lmo";
  // The fixed part is 52 bytes and the path is the one text: a roof window here has no sill names
  // to save.
  ASSERT_EQ(block.size(), 20 + 52 + path.size() + 1);
  Made r;
  ASSERT_EQ(FensterRekonstruierenBeimLaden(&r.w, 0.25f, block.data(), int32_t(block.size()), &r.r), 1);
  EXPECT_EQ(Save(r.w), block);
  for (size_t n = 20; n < block.size(); ++n) {
    Made x;
    EXPECT_EQ(FensterRekonstruierenBeimLaden(&x.w, 0.25f, block.data(), int32_t(n), &x.r), 0) << n;
  }

  // Version 100: no absoluteBottom; it takes absoluteTop's value.
  std::vector<uint8_t> old(block.begin(), block.begin() + 20);
  Bytes v;
  // Version, two zero words, then absoluteTop = 1. With the seven floats and the path's length
  // that makes 48 fixed bytes, one word less than the 52 of the current record, and the one left
  // out is absoluteBottom.
  v.U(100).U(0).U(0).U(1);
  v.F(30).F(60).F(90).F(90).F(0.8f).F(1.2f).F(0).Text(path);
  old.insert(old.end(), v.b.begin(), v.b.end());
  Made o;
  ASSERT_EQ(FensterRekonstruierenBeimLaden(&o.w, 0.25f, old.data(), int32_t(old.size()), &o.r), 1);
  DACHFENSTER_WINKEL c{};
  EXPECT_EQ(DachFensterFestHoleWinkelInfo(o.w, &c), 1);
  EXPECT_EQ(c.lAbsolutUnten, 1);
  EXPECT_FLOAT_EQ(c.fWinkelUnten, 60.0f * 0.017453292f);
}

// With no ini beside the file the width and height come from the object's header and the angles
// start at 90 degrees.
TEST_F(CatalogueTest, RoofWindowWithoutIniTakesTheObjectsSize) {
  Write("d.ovo", ObjectFile(Window("d"), 0.1f, 0.8f, 1.2f));
  ASSERT_EQ(ScanRoof(), 1);
  Made m;
  ASSERT_EQ(DachFensterErzeuge(0, &m.w, 0.25f, 3.0f, &m.r), 1);
  DACHFENSTER_WINKEL a{};
  float w, h;
  int32_t sw;
  ASSERT_EQ(DachFensterFestHoleWerte(m.w, &a, &w, &h, &sw), 1);
  EXPECT_FLOAT_EQ(w, 0.8f);
  EXPECT_FLOAT_EQ(h, 1.2f);
  EXPECT_FLOAT_EQ(a.fWinkelLinks, 90.0f * 0.017453292f);
  EXPECT_EQ(DachFensterFestHoleWinkelInfo(nullptr, &a), 0);
}

// Door fittings: anchors, two ";"-separated lists.
std::vector<uint8_t> DoorFittings(const std::string& first, const std::string& second) {
  // Three zero words, six floats of anchors, then each list followed by three more floats. With
  // both lists empty that is 68 bytes.
  Bytes x;
  x.U(0).U(0).U(0).F(0).F(0.1f).F(0).F(0).F(0.2f).F(0);
  if (first.empty()) x.U(0); else x.Text(first);
  x.F(0).F(0).F(0);
  if (second.empty()) x.U(0); else x.Text(second);
  x.F(0).F(0).F(0);
  return x.b;
}

// The door counterpart of Made, with the same order of release and the same ban on copying.
struct Door {
  TUER* d = nullptr;
  FENSTER_ERGEBNIS r{};
  ~Door() {
    TuerLoescheTuerErgebnis(&r);
    TuerLoesche(&d);
  }
};

std::vector<uint8_t> SaveDoor(const TUER* d) {
  int32_t n = 0;
  EXPECT_EQ(TuerHoleSpeichernInfo(d, &n), 1);
  std::vector<uint8_t> b(size_t(n > 0 ? n : 0));
  EXPECT_EQ(TuerHoleBytesZumSpeichern(d, b.data()), 1);
  return b;
}

// Covers the door catalogue from the scan to the restore, with fittings chosen from lists. The
// window's chunk 1003 is replaced by 1004, and a door takes a first and a second fitting.
TEST_F(CatalogueTest, DoorWithFittingsSaveAndRestore) {
  // The literal is split because a hex escape takes in every hex digit that follows: "\x99e" would
  // be read as a single, longer escape.
  Write("dv\xc4\x9b\xc5\x99" "e.ovo",  // "dveře"
        ObjectFile({{1002, Info(kCzech, kBmp)},
                    {1004, DoorFittings("..\\..\\k1.ovo;;k2.ovo", "k3.ovo")},
                    {1005, Outlines(0.45f, 1.05f)}},
                   0.1f, 0.9f, 2.1f));
  Write("window.ovo", ObjectFile(Window("okno")));  // not a door
  Write("k1.ovo", ObjectFile({}, 0.05f, 0.1f, 0.2f));
  Write("k2.ovo", ObjectFile({}, 0.05f, 0.1f, 0.2f));
  Write("k3.ovo", ObjectFile({}, 0.05f, 0.1f, 0.2f));
  WriteText("dv\xc4\x9b\xc5\x99" "e.ini", Ini({{61761, "0.9"}, {61780, "2.1"}, {61784, "0"}, {61785, "0"},
                                 {62034, kCzech}}));
  int32_t total = 0, types = 0;
  char** names = nullptr;
  ASSERT_EQ(TuerHoleInfos(&table_, dir_.path().c_str(), &total, &types, &names), 1);
  // Doors have no construction types in front either, so window.ovo and the chunkless fitting
  // files leave a total of 1.
  ASSERT_EQ(total, 1);
  EXPECT_STREQ(names[0], kCzech);
  char path[DC_MAX_PATH];
  int32_t picture = 0;
  ASSERT_EQ(TuerFestHoleBitmapData(0, path, &picture), 1);
  EXPECT_EQ(picture, int32_t(kBmp.size()));
  char** tex = nullptr;
  int32_t count = 0;
  ASSERT_EQ(TuerGetTextures(0, &tex, &count), 1);
  EXPECT_STREQ(tex[1], kCzech);

  Door m;
  // The first number past the end is refused, and m.d is still null for the real call on the next
  // line.
  EXPECT_EQ(TuerErzeuge(1, &m.d, 0.24f, 2.5f, &m.r), 0);  // entry = count
  ASSERT_EQ(TuerErzeuge(0, &m.d, 0.24f, 2.5f, &m.r), 1);
  ASSERT_EQ(m.r.lAnzahlInstanzen, 3u);
  EXPECT_NEAR(m.r.pMatrizen[0][0] * 0.1f, 0.0f, 1e-6);  // row 0 holds cos(-pi/2) * 0.28/Hd
  // The door is stretched to a depth of 0.28 in this 0.24 wall. The object is 0.1 deep, so the
  // factor is 2.8, and the -90 degree turn gives it the minus sign.
  EXPECT_NEAR(m.r.pMatrizen[0][1], -2.8f, 1e-5);        // depth scaled to 0.28 / 0.1
  EXPECT_NEAR(m.r.pMatrizen[0][13], 0.0f, 1e-6);        // centred in the wall
  // "..\" cannot leave the folder: the first fitting is k1.ovo beside the door.
  ASSERT_EQ(g_loaded.size(), 3u);
  EXPECT_EQ(g_loaded[1], dir_.path() + "/k1.ovo");
  EXPECT_EQ(g_loaded[2], dir_.path() + "/k3.ovo");

  auto block = SaveDoor(m.d);
  // The second choice: the empty piece is skipped, so position 1 is k2.ovo.
  const size_t choice1 = block.size() - 4 - (4 + 7) - 4;
  // Setting the lowest byte is enough, as the word is little-endian and its other bytes are zero.
  block[choice1] = 1;
  Door r;
  // Only the log is cleared, so index 1 below is again the first fitting. Nothing is drawn in this
  // test, so the numbers in the slots do not matter.
  g_loaded.clear();
  ASSERT_EQ(TuerRekonstruierenBeimLaden(&r.d, 0.24f, block.data(), int32_t(block.size()), &r.r), 1);
  EXPECT_EQ(g_loaded[1], dir_.path() + "/k2.ovo");
  // Saving again must keep the changed choice and not fall back to the first name.
  EXPECT_EQ(SaveDoor(r.d), block);
  block[choice1] = 2;  // no third name: that fitting is left out
  Door r2;
  ASSERT_EQ(TuerRekonstruierenBeimLaden(&r2.d, 0.24f, block.data(), int32_t(block.size()), &r2.r), 1);
  // The door and the fitting of the second list remain. A choice without a name costs that
  // fitting, not the whole door.
  EXPECT_EQ(r2.r.lAnzahlInstanzen, 2u);
  Door c;
  ASSERT_EQ(TuerKopiereHandle(r.d, &c.d), 1);
  EXPECT_EQ(SaveDoor(c.d), SaveDoor(r.d));
  // Starts at 0, so cuts inside the head are tried too.
  for (size_t n = 0; n < block.size(); ++n) {
    Door x;
    EXPECT_EQ(TuerRekonstruierenBeimLaden(&x.d, 0.24f, block.data(), int32_t(n), &x.r), 0) << n;
    EXPECT_EQ(x.d, nullptr);
  }
  // The block has its full length here, so the refusal can come from its first byte alone.
  block[0] = 255;
  Door x;
  EXPECT_EQ(TuerRekonstruierenBeimLaden(&x.d, 0.24f, block.data(), int32_t(block.size()), &x.r), 0);
  // TearDown drops the window catalogues, so the doors' one has to be dropped here. The handles in
  // this scope are freed after it and must not need it.
  TuerFreeAll();
}

// A host's object database: per id a header (extents) and its chunks.
struct DbObject {
  // A field that is switched off makes one callback fail, which lets a test break exactly one step
  // of reading or making an object.
  bool header = true;
  float w = 1.2f, h = 1.4f, c = 0, d = 0.1f;
  bool instantiates = true;  // the host can make the object
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> chunks;
  bool failRead = false;  // every chunk read fails
};
std::map<int32_t, DbObject> g_db;
// The bytes last handed to DbWrite for each id, kept apart from g_db so a test can compare them
// whole.
std::map<int32_t, std::vector<uint8_t>> g_written;
// Chunk lists handed out and not yet given back. DbList adds one, DbFreeList takes one off, and
// the fixture expects 0 at the end.
int32_t g_listsOut = 0;

// Writes a 64-byte header with depth, width, height and centre height at bytes 36, 40, 44 and 48,
// and zeros elsewhere. The two number pointers are not touched, so DbInstantiate can pass null for
// them.
int32_t DbHeader(int32_t id, int32_t*, int32_t*, void* header) {
  auto it = g_db.find(id);
  if (it == g_db.end() || !it->second.header) return 0;
  uint8_t* b = static_cast<uint8_t*>(header);
  std::memset(b, 0, 64);
  std::memcpy(b + 36, &it->second.d, 4);
  std::memcpy(b + 40, &it->second.w, 4);
  std::memcpy(b + 44, &it->second.h, 4);
  std::memcpy(b + 48, &it->second.c, 4);
  return 1;
}
// Lists kinds and sizes with position 0, since a database chunk is read by its kind and not from a
// place in a file. The array comes from new[] and must return through DbFreeList.
int32_t DbList(int32_t id, int32_t* count, LmoChunk** list) {
  auto it = g_db.find(id);
  if (it == g_db.end()) return 0;
  const auto& ch = it->second.chunks;
  *list = new LmoChunk[ch.size() + 1];
  for (size_t k = 0; k < ch.size(); ++k)
    (*list)[k] = {ch[k].first, 0, uint32_t(ch[k].second.size()), 0};
  *count = int32_t(ch.size());
  ++g_listsOut;
  return 1;
}
int32_t DbFreeList(int32_t, LmoChunk** list) {
  delete[] *list;
  *list = nullptr;
  --g_listsOut;
  return 1;
}
int32_t DbRead(int32_t id, uint32_t kind, void* buffer, uint32_t size) {
  // Throws for an unknown id, so a read that was not preceded by a successful lookup ends the
  // test.
  const DbObject& o = g_db.at(id);
  if (o.failRead) return 0;
  // The first chunk of the kind answers. Asking for more bytes than it holds fails, and asking for
  // fewer copies the beginning.
  for (auto& [k, data] : o.chunks)
    if (k == kind) {
      if (data.size() < size) return 0;
      std::memcpy(buffer, data.data(), size);
      return 1;
    }
  return 0;
}

// The host's objects: by id, and the fittings it knows by name (each a
// header of depth, width, height extents). A loaded object's slot holds its
// number in g_heads, as the folder loads do.
std::map<std::string, std::vector<float>> g_dbFittings;
std::vector<std::string> g_askedNames;  // names handed to entry 11, as given
int32_t g_writeResult = 1;
// Puts the loaded object's number into the slot the way Load does, but takes it from g_heads. Free
// releases both kinds.
int32_t Slot(void* slot, void* header) {
  LmoHeader h{};
  std::memcpy(&h, header, sizeof h);
  *static_cast<lmiobjtyp**>(slot) = reinterpret_cast<lmiobjtyp*>(new int(int(g_heads.size())));
  g_heads.push_back(h);
  return 1;
}
int32_t DbInstantiate(int32_t id, void* slot, void* header) {
  auto it = g_db.find(id);
  // DbHeader fills the caller's header as part of the check, so an object without a header cannot
  // be made either.
  if (it == g_db.end() || !it->second.instantiates || !DbHeader(id, nullptr, nullptr, header))
    return 0;
  g_loaded.push_back("db:" + std::to_string(id));
  return Slot(slot, header);
}
int32_t DbInstantiateByName(const char* name, int32_t length, void* slot, void* header) {
  // The length must count the closing zero, so a caller that passes the bare text length is
  // refused.
  if (length < 1 || name[length - 1] != 0) return 0;
  // Noted before the lookup, so names the host does not know show up as well.
  g_askedNames.push_back(name);
  auto it = g_dbFittings.find(name);
  if (it == g_dbFittings.end()) return 0;
  uint8_t* b = static_cast<uint8_t*>(header);
  std::memset(b, 0, 64);
  // Copies depth, width and height in one go to bytes 36 to 47. Each entry of g_dbFittings must
  // therefore hold at least three floats.
  std::memcpy(b + 36, it->second.data(), 12);
  g_loaded.push_back(std::string("db:") + name);
  return Slot(slot, header);
}
// The host keeps what it is handed as the object's defaults chunk.
int32_t DbWrite(int32_t id, uint32_t kind, const void* data, uint32_t size) {
  // A failing write leaves both the object and g_written as they were.
  if (!g_writeResult) return 0;
  const auto* b = static_cast<const uint8_t*>(data);
  // Replaces the chunk that is already there, so a later scan reads the new defaults back. An
  // object without a chunk of this kind gets none.
  for (auto& [k, bytes] : g_db.at(id).chunks)
    if (k == kind) bytes.assign(b, b + size);
  g_written[id].assign(b, b + size);
  return g_writeResult;
}

// Serialised defaults: the size word, the value words, the texture texts.
std::vector<uint8_t> Defaults(const std::vector<float>& reals, const std::vector<uint32_t>& flags,
                              const std::vector<std::string>& textures) {
  Bytes x;
  // The size word counts the value words and not the texts: three reals and four flags give 28,
  // the roof's seven reals and four flags give 44.
  x.U(uint32_t(4 * (reals.size() + flags.size())));
  for (float v : reals) x.F(v);
  for (uint32_t v : flags) x.U(v);
  for (auto& t : textures) x.Text(t);
  return x.b;
}

// A sill name as the catalogue stores it: CP1250 bytes ("žluťoučký.ovo").
const std::string kSill1250 = "\x9elu\x9dou\xe8k\xfd.ovo";

// Adds a host database to the folder fixture. Its callbacks answer from g_db, which a test has to
// fill before it scans.
class CatalogueDbTest : public CatalogueTest {
 protected:
  void SetUp() override {
    // The base fixture goes first: it sets the folder callbacks and clears the load logs that the
    // database callbacks write to as well.
    CatalogueTest::SetUp();
    table_.DbEntryHeader = DbHeader;
    table_.DbChunkList = DbList;
    table_.DbFreeChunkList = DbFreeList;
    table_.DbReadChunk = DbRead;
    table_.DbWriteChunk = DbWrite;
    table_.DbInstantiate = DbInstantiate;
    table_.DbInstantiateByName = DbInstantiateByName;
    g_db.clear();
    g_written.clear();
    g_askedNames.clear();
    // Keys are the names exactly as the fittings payload stores them, with folder parts and CP1250
    // bytes. A name cut or converted on its way to the host would not be found.
    g_dbFittings = {{"..\\sills\\in.ovo", {0.25f, 1.0f, 0.04f}},
                    {kSill1250, {0.25f, 1.0f, 0.04f}},
                    {"venku.ovo", {0.2f, 1.0f, 0.03f}}};
    g_writeResult = 1;
    g_listsOut = 0;
  }
  void TearDown() override {
    // The base fixture drops the catalogue first, so a list given back that late still counts as
    // returned.
    CatalogueTest::TearDown();
    EXPECT_EQ(g_listsOut, 0);  // every chunk list went back to the host
  }
  // A complete database window: name, fittings, outlines, defaults chunk.
  static DbObject Complete(const std::string& name, uint32_t defaultsKind,
                           std::vector<uint8_t> defaults) {
    DbObject o;
    // Tests change single chunks by position: 0 is the name, 1 the fittings, 2 the outlines, 3 the
    // defaults.
    o.chunks = {{1002, Info(name, kBmp)},
                {1003, Fittings("..\\sills\\in.ovo", "", 0.04f)},
                {1005, Outlines(0.5f, 0.7f)},
                {defaultsKind, std::move(defaults)}};
    return o;
  }
  int32_t ScanRoofDb(const std::vector<int32_t>& ids) {
    int32_t total = 0, types = 0;
    char** names = nullptr;
    EXPECT_EQ(DachFensterHoleInfosDB(&table_, dir_.path().c_str(), ids.data(), int32_t(ids.size()),
                                     &total, &types, &names),
              1);
    return total;
  }
  // The folder is scanned along with the ids, and its entries come first. A test without files
  // gets database entries from 0 on.
  std::vector<std::string> ScanWallDb(const std::vector<int32_t>& ids) {
    int32_t total = 0, types = 0;
    char** names = nullptr;
    EXPECT_EQ(FensterHoleInfosDB(&table_, dir_.path().c_str(), ids.data(), int32_t(ids.size()),
                                 &total, &types, &names),
              1);
    std::vector<std::string> out;
    for (int32_t i = 3; i < total; ++i) out.push_back(names[i]);
    return out;
  }
};

// Reads a value word as a float by its bits. Word 0 is the size, so the values start at index 1.
float Word(const DefaultsRecord* v, int i) {
  float f;
  std::memcpy(&f, &v->words[i], 4);
  return f;
}

// Gives the scan a row of objects, each broken in one part, and checks that exactly the complete
// ones are listed. Header, name, fittings, outlines and defaults must all be readable.
TEST_F(CatalogueDbTest, DatabaseEntriesAreListedBehindTheFolderWhenAllFivePartsRead) {
  Write("folder.ovo", ObjectFile(Window("ze složky")));
  const auto wall = Defaults({1.0f, 2.0f, 0.8f}, {1, 0, 1, 0}, {kCzech, "vnitřní", ""});
  struct Case {
    const char* what;
    int32_t id;
    DbObject object;
    bool listed;
  };
  std::vector<Case> cases;
  cases.push_back({"complete", 11, Complete(kCzech, 1020, wall), true});
  {
    DbObject o = Complete("no defaults", 1020, wall);
    o.chunks.pop_back();
    cases.push_back({"without a defaults chunk", 12, o, false});
  }
  cases.push_back({"roof defaults in a wall catalogue", 13, Complete("roof", 1021, wall), false});
  {
    DbObject o = Complete("", 1020, {});
    // The stored height is 1.4, so the sill comes to 1.5 - 1.4 / 2 = 0.8, checked further down.
    o.c = 1.5f;  // a centre above 0 sets the sill height
    cases.push_back({"empty defaults chunk, no name", 14, o, true});
  }
  {
    DbObject o = Complete("header", 1020, wall);
    o.header = false;
    cases.push_back({"no header", 15, o, false});
  }
  {
    DbObject o = Complete("bad info", 1020, wall);
    // Nine bytes hold the zero word, the name's length and its first letter, so the cut falls
    // inside the name.
    o.chunks[0].second.resize(9);
    cases.push_back({"cut-short name", 16, o, false});
  }
  {
    DbObject o = Complete("bad defaults", 1020, wall);
    // The byte removed is the closing zero of the last texture text.
    o.chunks[3].second.resize(o.chunks[3].second.size() - 1);
    cases.push_back({"cut-short defaults", 17, o, false});
  }
  {
    DbObject o = Complete("reads fail", 1020, wall);
    o.failRead = true;
    cases.push_back({"failing reads", 18, o, false});
  }
  cases.push_back({"a second complete one", 19, Complete("druhé", 1020, wall), true});

  std::vector<int32_t> ids;
  for (auto& c : cases) {
    g_db[c.id] = c.object;
    ids.push_back(c.id);
  }
  // A rejected object's position goes to the next one.
  const std::vector<std::string> expected = {"ze složky", kCzech, LoadStringID(61796), "druhé"};
  EXPECT_EQ(ScanWallDb(ids), expected);
  ASSERT_EQ(DatenbankAnzahl(kWand), 3);
  for (auto& c : cases) {
    // A bare handle is enough for the lookup, which goes by the catalogue flag and the entry
    // number.
    FENSTER probe{};
    probe.F_IstFest = 1;
    bool found = false;
    // Entry 0 is the folder file, so the three database entries are 1 to 3. A refused object must
    // not be found under any of them.
    for (int32_t e = 1; e <= 3; ++e) {
      int32_t id = 0;
      probe.F_Typ = e;
      found = found || (FensterHoleDBHandle(&probe, &id) == 1 && id == c.id);
    }
    EXPECT_EQ(found, c.listed) << c.what;
  }

  // Entry numbers: folder 0, database 1..3 (window types 4..6).
  FENSTER w{};
  w.F_IstFest = 1;
  int32_t id = -1;
  const std::pair<int32_t, int32_t> handles[] = {{0, 0}, {1, 11}, {2, 14}, {3, 19}};
  for (auto [entry, want] : handles) {
    w.F_Typ = entry;
    EXPECT_EQ(FensterHoleDBHandle(&w, &id), 1) << entry;
    EXPECT_EQ(id, want) << entry;
  }
  w.F_Typ = 4;
  // One past the last entry: the call fails and also resets the id, which still held 19.
  EXPECT_EQ(FensterHoleDBHandle(&w, &id), 0);
  EXPECT_EQ(id, 0);

  const uint8_t* pic = nullptr;
  ASSERT_EQ(FensterFestHoleBitmapData(1, &pic), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pic), kBmp.size()), kBmp);
  EXPECT_EQ(FensterFestHoleBitmapData(4, &pic), 0);
  // File names are for folder entries only.
  int32_t size = 0;
  EXPECT_EQ(FensterFestHoleDateiname(1, nullptr, &size), 0);
  // Stored defaults, and those made from the header of an empty chunk.
  const DefaultsRecord* v = EintragVorgaben(kWand, 1);
  ASSERT_NE(v, nullptr);
  // Seven value words of four bytes each, without the texts.
  EXPECT_EQ(v->words[0], 28u);
  EXPECT_FLOAT_EQ(Word(v, 1), 1.0f);
  EXPECT_FLOAT_EQ(Word(v, 3), 0.8f);
  v = EintragVorgaben(kWand, 2);
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ(Word(v, 1), 1.2f);
  EXPECT_FLOAT_EQ(Word(v, 2), 1.4f);
  EXPECT_FLOAT_EQ(Word(v, 3), 1.5f - 0.7f);
  EXPECT_EQ(v->words[4], 0u);
  // A folder entry has no stored record here, since its defaults come from an ini file.
  EXPECT_EQ(EintragVorgaben(kWand, 0), nullptr);

  char** tex = nullptr;
  int32_t count = 0;
  ASSERT_EQ(FensterGetTextures(3 + 1, &tex, &count), 1);
  ASSERT_EQ(count, 3);
  EXPECT_STREQ(tex[0], kCzech);
  EXPECT_STREQ(tex[1], "vnitřní");
  EXPECT_STREQ(tex[2], "");
  ASSERT_EQ(FensterGetTextures(3 + 2, &tex, &count), 1);
  EXPECT_STREQ(tex[0], "");
  // Window type 7 is one past the last entry, 3.
  EXPECT_EQ(FensterGetTextures(3 + 4, &tex, &count), 0);

  FensterFreeAll();
  EXPECT_EQ(FensterFestHoleBitmapData(1, &pic), 0);
  EXPECT_EQ(EintragVorgaben(kWand, 1), nullptr);
  w.F_Typ = 1;
  EXPECT_EQ(FensterHoleDBHandle(&w, &id), 0);
}

// The same reading for roof windows, whose defaults have kind 1021 and hold seven reals, four
// flags and one texture. Reals are words 1 to 7 and flags words 8 to 11.
TEST_F(CatalogueDbTest, RoofWindowDatabaseDefaults) {
  // No folder entries: the database entries start at 0.
  g_db[7] = Complete("střešní", 1021,
                     Defaults({0.8f, 1.2f, 0.1f, 45, 60, 90, 90}, {1, 0, 0, 1}, {kCzech}));
  g_db[8] = Complete("prázdné", 1021, {});
  g_db[9] = Complete("wall defaults", 1020, Defaults({1, 1, 1}, {0, 0, 0, 0}, {"", "", ""}));
  int32_t total = 0, types = 0;
  char** names = nullptr;
  const int32_t ids[] = {7, 8, 9};
  ASSERT_EQ(DachFensterHoleInfosDB(&table_, dir_.path().c_str(), ids, 3, &total, &types, &names),
            1);
  ASSERT_EQ(total, 2);
  EXPECT_STREQ(names[0], "střešní");
  EXPECT_STREQ(names[1], "prázdné");

  const DefaultsRecord* v = EintragVorgaben(kDach, 0);
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ(Word(v, 5), 60.0f);
  EXPECT_EQ(v->words[8], 1u);
  EXPECT_EQ(v->words[11], 1u);
  v = EintragVorgaben(kDach, 1);
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ(Word(v, 1), 1.2f);
  EXPECT_FLOAT_EQ(Word(v, 3), 0.0f);
  // The empty chunk gives no angles, so all four start at 90 degrees, as in a folder entry without
  // an ini.
  for (int i = 4; i <= 7; ++i) EXPECT_FLOAT_EQ(Word(v, i), 90.0f);

  char** tex = nullptr;
  int32_t count = 0;
  ASSERT_EQ(DachFensterGetTextures(0, &tex, &count), 1);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(tex[0], kCzech);

  FENSTER w{};
  w.F_IstFest = 1;
  // Picks the roof catalogue. Without it entry 1 would be looked up among the wall windows.
  w.F_Dachfenster = 1;
  w.F_Typ = 1;
  int32_t id = 0;
  EXPECT_EQ(FensterHoleDBHandle(&w, &id), 1);
  EXPECT_EQ(id, 8);
}

TEST_F(CatalogueDbTest, OversizedChunksAreRefusedBeforeAnyRead) {
  // A host that claims a huge chunk: the object is left out, nothing read.
  static int32_t reads = 0;
  reads = 0;
  // The array comes from new[], because DbFreeList is still in place and returns it with delete[].
  table_.DbChunkList = [](int32_t, int32_t* count, LmoChunk** list) -> int32_t {
    *list = new LmoChunk[4]{{1002, 0, 0xFFFFFFF0u, 0}, {1003, 0, 4, 0}, {1005, 0, 4, 0},
                            {1020, 0, 0, 0}};
    *count = 4;
    ++g_listsOut;
    return 1;
  };
  // Counts the call and fails it. The comma expression gives 0 as the result.
  table_.DbReadChunk = [](int32_t, uint32_t, void*, uint32_t) -> int32_t { return ++reads, 0; };
  g_db[1] = DbObject{};
  EXPECT_TRUE(ScanWallDb({1}).empty());
  // The empty defaults chunk needs no read, so two chunks are left to ask for.
  EXPECT_EQ(reads, 2);  // the fittings and outlines, not the oversized name
}

// Restores a saved block into a fresh handle; the restored window's block.
struct Restored {
  // The handle and its record stay together in this object, and a failed restore leaves the handle
  // null for the test to check.
  Made m;
  int32_t result = 0;
  Restored(const std::vector<uint8_t>& block, int32_t id, float t, bool withId = true) {
    // By id the host's number decides which object is used. Without one the block's own path is
    // all there is to find the entry by.
    result = withId ? FensterRekonstruierenBeimLadenDB(&m.w, t, id, block.data(),
                                                       int32_t(block.size()), &m.r)
                    : FensterRekonstruierenBeimLaden(&m.w, t, block.data(),
                                                     int32_t(block.size()), &m.r);
  }
};

// Takes each kind of stored object through create, rebuild, save and restore. Objects the scan
// refuses and those the host cannot make must both end without a handle.
TEST_F(CatalogueDbTest, WallWindowsFromDatabaseEntriesCreateRebuildAndRestore) {
  Write("folder.ovo", ObjectFile(Window("ze složky")));
  const auto wall = Defaults({1.0f, 2.0f, 0.8f}, {1, 0, 1, 0}, {kCzech, "", ""});
  struct Case {
    const char* what;
    DbObject object;
    bool built;
    float width, sill;
    int32_t mirrored;
    uint32_t instances;
  };
  // Works on a copy, so every case starts from a complete object and differs in the one change it
  // names.
  auto with = [](DbObject o, auto change) {
    change(o);
    return o;
  };
  const Case cases[] = {
      {"complete entry, its defaults", with(Complete(kCzech, 1020, wall), [](DbObject& o) {
         o.chunks[1].second = Fittings(kSill1250, "venku.ovo", 0.04f);
       }), true, 1.0f, 0.8f, 1, 3},
      {"empty defaults chunk: the header's size", Complete("prázdné", 1020, {}), true, 1.2f, 0.9f,
       0, 2},
      {"missing defaults", with(Complete("x", 1020, wall), [](DbObject& o) { o.chunks.pop_back(); }),
       false, 0, 0, 0, 0},
      {"defaults of the roof kind", Complete("x", 1021, wall), false, 0, 0, 0, 0},
      {"cut-short outlines", with(Complete("x", 1020, wall), [](DbObject& o) {
         o.chunks[2].second.resize(o.chunks[2].second.size() - 2);
       }), false, 0, 0, 0, 0},
      {"failing reads", with(Complete("x", 1020, wall), [](DbObject& o) { o.failRead = true; }),
       false, 0, 0, 0, 0},
      {"the host cannot make the object",
       with(Complete("x", 1020, wall), [](DbObject& o) { o.instantiates = false; }), false, 0, 0,
       0, 0},
      {"a sill the host does not know", with(Complete("x", 1020, wall), [](DbObject& o) {
         o.chunks[1].second = Fittings("neznámý.ovo", "", 0.04f);
       }), true, 1.0f, 0.8f, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_db.clear();
    g_db[21] = c.object;
    // The folder entry keeps the list from being empty, so a refused object shows up as a missing
    // entry 1 and not as a failed scan.
    ASSERT_FALSE(ScanWallDb({21}).empty());  // the folder entry at least
    g_askedNames.clear();
    Made m;
    // Type 4 is database entry 1. The two 0.78 must not show up in the window, whose size comes
    // from the stored defaults or the header.
    const int32_t created = FensterErzeugeV3(3 + 1, &m.w, 0.3f, 2.5f, 0.78f, 0.78f, &m.r);
    EXPECT_EQ(created, c.built ? 1 : 0);
    if (!c.built) {
      EXPECT_EQ(m.w, nullptr);
      EXPECT_EQ(m.r.lAnzahlInstanzen, 0u);
      continue;
    }
    ASSERT_NE(m.w, nullptr);
    float w = 0, h = 0, sill = 0;
    int32_t swapped = -1, mirrored = -1, id = 0;
    ASSERT_EQ(FensterFestHoleWerte(m.w, &w, &h, &sill, &swapped, &mirrored), 1);
    EXPECT_FLOAT_EQ(w, c.width);
    EXPECT_FLOAT_EQ(sill, c.sill);
    EXPECT_EQ(mirrored, c.mirrored);
    EXPECT_EQ(m.r.lAnzahlInstanzen, c.instances);
    EXPECT_EQ(m.r.lAnzahlUmrisse, 1u);
    EXPECT_EQ(FensterHoleDBHandle(m.w, &id), 1);
    EXPECT_EQ(id, 21);
    // Database windows keep no path; the sill names go to the host as stored.
    const auto* rec = static_cast<const FENSTER_FEST*>(m.w->F_pWandFenster);
    EXPECT_EQ(rec->lPfadLaenge, 0);
    EXPECT_EQ(rec->pPfad, nullptr);
    if (c.instances == 3) {
      EXPECT_EQ(g_askedNames, (std::vector<std::string>{kSill1250, "venku.ovo"}));
      EXPECT_EQ(rec->pInnenName, kSill1250);
    }

    // Rebuild for a thicker wall: the outlines follow it.
    ASSERT_EQ(FensterNeueWandDicke(m.w, 0.4f, &m.r), 1);
    EXPECT_EQ(m.r.lAnzahlInstanzen, c.instances);
    // The two depths share out the wall's thickness and so add up to the new 0.4.
    EXPECT_FLOAT_EQ(m.r.pUmrisse1[0].fTiefe + m.r.pUmrisse2[0].fTiefe, 0.4f);

    // Save, then restore by id into fresh state: the same block again.
    const auto block = Save(m.w);
    {
      Restored back(block, 21, 0.4f);
      ASSERT_EQ(back.result, 1);
      EXPECT_EQ(Save(back.m.w), block);
      EXPECT_EQ(back.m.r.lAnzahlInstanzen, c.instances);
    }
    // An unknown id, no id (no path to find it by), a cut-short block: 0, no handle.
    for (const auto& [id2, bytes, withId] :
         {std::tuple{999, block, true}, std::tuple{0, block, true}, std::tuple{21, block, false},
          std::tuple{21, std::vector<uint8_t>(block.begin(), block.end() - 1), true}}) {
      Restored bad(bytes, id2, 0.3f, withId);
      EXPECT_EQ(bad.result, 0) << id2;
      EXPECT_EQ(bad.m.w, nullptr) << id2;
    }
    // A failed rebuild through the values entry frees the handle with it.
    g_db[21].instantiates = false;
    FENSTER_ERGEBNIS again{};
    // Releases the record first, since the rebuild below gets another one and takes the handle
    // with it when it fails.
    FensterLoescheFensterErgebnis(&m.r);
    EXPECT_EQ(FensterFestErzeugeEx(1, &m.w, 0.3f, 2.5f, 1, 1, 1, 0, 0, &again), 0);
    EXPECT_EQ(m.w, nullptr);
  }

  // The values entry builds a database window from its arguments.
  g_db.clear();
  g_db[21] = Complete(kCzech, 1020, wall);
  ScanWallDb({21});
  Made ex;
  ASSERT_EQ(FensterFestErzeugeEx(1, &ex.w, 0.3f, 2.5f, 0.9f, 1.1f, 0.6f, 1, 0, &ex.r), 1);
  float w = 0, h = 0, sill = 0;
  int32_t swapped = 0, mirrored = 1;
  ASSERT_EQ(FensterFestHoleWerte(ex.w, &w, &h, &sill, &swapped, &mirrored), 1);
  EXPECT_FLOAT_EQ(w, 0.9f);
  EXPECT_FLOAT_EQ(sill, 0.6f);
  EXPECT_EQ(swapped, 1);
  EXPECT_EQ(mirrored, 0);
  EXPECT_EQ(ex.r.lAnzahlInstanzen, 2u);  // window and the inner sill

  // An id listed twice restores into its first entry.
  const auto block = Save(ex.w);
  // The folder entry and the same object twice. The window saved before the rescan is still valid.
  ASSERT_EQ(ScanWallDb({21, 21}).size(), 3u);
  Restored back(block, 21, 0.3f);
  ASSERT_EQ(back.result, 1);
  // The block names the object by id, which fits entries 1 and 2, and the lower one is taken.
  EXPECT_EQ(back.m.w->F_Typ, 1);
}

// The roof counterpart with two entries: one with stored defaults and one with an empty chunk,
// which takes its width from the header and 90 degrees for its angles.
TEST_F(CatalogueDbTest, RoofWindowsFromDatabaseEntriesCreateRebuildAndRestore) {
  g_db[7] = Complete("střešní", 1021,
                     Defaults({0.8f, 1.2f, 0.1f, 45, 60, 90, 90}, {1, 0, 1, 0}, {kCzech}));
  g_db[8] = Complete("prázdné", 1021, {});
  ASSERT_EQ(ScanRoofDb({7, 8}), 2);
  struct Case {
    int32_t entry, id;
    float width, angleTop;
    int32_t absoluteTop;
  } const cases[] = {{0, 7, 0.8f, 45.0f, 1}, {1, 8, 1.2f, 90.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Made m;
    ASSERT_EQ(DachFensterErzeuge(c.entry, &m.w, 0.25f, 3.0f, &m.r), 1);
    EXPECT_EQ(m.r.lAnzahlInstanzen, 1u);
    DACHFENSTER_WINKEL a{};
    float w = 0, h = 0;
    int32_t swapped = -1;
    ASSERT_EQ(DachFensterFestHoleWerte(m.w, &a, &w, &h, &swapped), 1);
    EXPECT_FLOAT_EQ(w, c.width);
    EXPECT_FLOAT_EQ(a.fWinkelOben, c.angleTop * 0.017453292f);
    EXPECT_EQ(a.lAbsolutOben, c.absoluteTop);
    ASSERT_EQ(FensterNeueWandDicke(m.w, 0.3f, &m.r), 1);
    const auto block = Save(m.w);
    Restored back(block, c.id, 0.3f);
    ASSERT_EQ(back.result, 1);
    EXPECT_EQ(Save(back.m.w), block);
    // The block is complete, so the unknown id alone must cause the failure.
    Restored none(block, 99, 0.3f);
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.m.w, nullptr);
  }
  // The host cannot make the object: nothing is left.
  g_db[7].instantiates = false;
  Made failed;
  EXPECT_EQ(DachFensterFestErzeugeEx(0, &failed.w, 0.25f, 3.0f, 1, 1, 0, nullptr, &failed.r), 0);
  EXPECT_EQ(failed.w, nullptr);
}

// Writes a window's present values back to the host and checks the exact bytes. Then it builds new
// windows from them, once from the catalogue in memory and once after a fresh scan.
TEST_F(CatalogueDbTest, DefaultsWrittenBackAreReadByTheNextWindow) {
  Write("folder.ovo", ObjectFile(Window("ze složky")));
  g_db[31] = Complete(kCzech, 1020, Defaults({1.0f, 2.0f, 0.8f}, {1, 0, 1, 0}, {"", "", ""}));
  ScanWallDb({31});
  Made m;
  ASSERT_EQ(FensterErzeugeV3(3 + 1, &m.w, 0.3f, 2.5f, 0.78f, 0.78f, &m.r), 1);
  FensterLoescheFensterErgebnis(&m.r);
  ASSERT_EQ(FensterFestErzeugeEx(1, &m.w, 0.3f, 2.5f, 1.5f, 1.25f, 0.7f, 1, 0, &m.r), 1);
  // Two names, in Czech and as CP1250 bytes: the third texture stays empty.
  std::string second = kSill1250;
  char* textures[] = {const_cast<char*>(kCzech), second.data()};
  ASSERT_EQ(FensterFestDBSchreibeDefaults(m.w, textures, 2), 1);
  const uint32_t len1 = uint32_t(std::strlen(kCzech)) + 1, len2 = uint32_t(second.size()) + 1;
  Bytes want;
  // The size word covers everything behind it, texts included, unlike the one Defaults writes. The
  // values are width, height, sill, mirrored, swapped and two more flags. The absent third texture
  // adds its zero length, 4 bytes.
  want.U(28 + (4 + len1) + (4 + len2) + 4).F(1.5f).F(1.25f).F(0.7f).U(0).U(1).U(1).U(1);
  want.Text(kCzech).Text(second).U(0);
  EXPECT_EQ(g_written[31], want.b);

  // The next window of the entry takes them, and so it does after a rescan.
  for (bool rescan : {false, true}) {
    SCOPED_TRACE(rescan);
    // The first round has to find the new values without asking the host again. The second reads
    // them from the chunk DbWrite replaced.
    if (rescan) ScanWallDb({31});
    Made next;
    ASSERT_EQ(FensterErzeugeV3(3 + 1, &next.w, 0.3f, 2.5f, 0.78f, 0.78f, &next.r), 1);
    float w = 0, h = 0, sill = 0;
    int32_t swapped = 0, mirrored = 1;
    ASSERT_EQ(FensterFestHoleWerte(next.w, &w, &h, &sill, &swapped, &mirrored), 1);
    EXPECT_FLOAT_EQ(w, 1.5f);
    EXPECT_FLOAT_EQ(h, 1.25f);
    EXPECT_FLOAT_EQ(sill, 0.7f);
    EXPECT_EQ(swapped, 1);
    EXPECT_EQ(mirrored, 0);
    char** tex = nullptr;
    int32_t count = 0;
    ASSERT_EQ(FensterGetTextures(3 + 1, &tex, &count), 1);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(tex[0], kCzech);
    EXPECT_EQ(std::string(tex[1]), second);
    EXPECT_STREQ(tex[2], "");
  }

  // A folder window has no database entry; a host whose write fails: 0.
  Made folder;
  ASSERT_EQ(FensterFestErzeugeEx(0, &folder.w, 0.3f, 2.5f, 1, 1.5f, 0.9f, 0, 0, &folder.r), 1);
  EXPECT_EQ(FensterFestDBSchreibeDefaults(folder.w, textures, 2), 0);
  EXPECT_EQ(FensterFestDBSchreibeDefaults(nullptr, textures, 2), 0);
  g_writeResult = 0;
  // No textures at all is a valid request, so the 0 comes from the host's failing write.
  EXPECT_EQ(FensterFestDBSchreibeDefaults(m.w, nullptr, 0), 0);
  EXPECT_EQ(DachFensterFestDBSchreibeDefaults(m.w, textures, 1), 0);  // not a roof window
}

TEST_F(CatalogueDbTest, RoofDefaultsWrittenBackCarryAnglesAndOneTexture) {
  g_db[7] = Complete("střešní", 1021, {});
  const std::vector<int32_t> ids = {7};
  ASSERT_EQ(ScanRoofDb(ids), 1);
  Made m;
  ASSERT_EQ(DachFensterErzeuge(0, &m.w, 0.25f, 3.0f, &m.r), 1);
  FensterLoescheFensterErgebnis(&m.r);
  // 45 degrees at the top, 60 at the bottom and 90 at the sides, given in radians.
  const DACHFENSTER_WINKEL a{1, 0.7853982f, 0, 1.0471976f, 1.5707964f, 1.5707964f};
  ASSERT_EQ(DachFensterFestErzeugeEx(0, &m.w, 0.25f, 3.0f, 0.9f, 1.3f, 1, &a, &m.r), 1);
  char* textures[] = {const_cast<char*>(kCzech), const_cast<char*>("unused")};
  ASSERT_EQ(DachFensterFestDBSchreibeDefaults(m.w, textures, 2), 1);
  const std::vector<uint8_t>& b = g_written[7];
  const uint32_t len = uint32_t(std::strlen(kCzech)) + 1;
  // The size word (4), eleven value words (44), the text's length (4) and one text. The second
  // name passed in is not written, as a roof window has one texture.
  ASSERT_EQ(b.size(), 4 + 44 + 4 + len);
  uint32_t size;
  float top;
  std::memcpy(&size, b.data(), 4);
  // Behind the size word and three reals: 4 + 3 * 4 = 16 is the first angle, stored in degrees.
  std::memcpy(&top, b.data() + 16, 4);
  EXPECT_EQ(size, 44 + 4 + len);
  EXPECT_NEAR(top, 45.0f, 1e-4);
  // The text starts behind the size word, the values and its own length: 4 + 44 + 4 = 52.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 52)), kCzech);

  ScanRoofDb(ids);
  Made next;
  ASSERT_EQ(DachFensterErzeuge(0, &next.w, 0.25f, 3.0f, &next.r), 1);
  DACHFENSTER_WINKEL got{};
  float w = 0, h = 0;
  int32_t swapped = 0;
  ASSERT_EQ(DachFensterFestHoleWerte(next.w, &got, &w, &h, &swapped), 1);
  EXPECT_FLOAT_EQ(w, 0.9f);
  EXPECT_EQ(swapped, 1);
  EXPECT_EQ(got.lAbsolutOben, 1);
  // Went from radians to degrees and back, so it is compared with a tolerance.
  EXPECT_NEAR(got.fWinkelUnten, 1.0471976f, 1e-5);
  char** tex = nullptr;
  int32_t count = 0;
  ASSERT_EQ(DachFensterGetTextures(0, &tex, &count), 1);
  EXPECT_STREQ(tex[0], kCzech);
}

// Plan (left) and elevation (right) of a result record, 1 m to 100 px:
// opening outlines at the inner face solid black, at the outer face dashed
// blue; each instance as the box of its object's extents, placed by its
// matrix, in red. Plan: x along the wall, across the wall downwards, the
// wall's centre line grey (outline depths run from the inner face, 0, to the
// outer face, t; the objects are placed about the centre).
QImage Ansichten(const FENSTER_ERGEBNIS& r, float t) {
  using namespace gdi;
  const int32_t w = 640, h = 360;
  return GdiBild(w, h, [&](HDC dc) {
    HPEN inner = CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), outer = CreatePen(PS_DASH, 1, RGB(0, 0, 255)),
         box = CreatePen(PS_SOLID, 1, RGB(200, 0, 0)), axis = CreatePen(PS_DOT, 1, RGB(150, 150, 150));
    // Plan: origin at (40, 60), y across the wall down; elevation: origin at
    // (340, 330), z up.
    auto px = [](float v) { return int32_t(std::lround(100 * v)); };
    // Point (1.2, 0) of the plan is drawn at (160, 60).
    auto plan = [&](float x, float y) { return POINT{40 + px(x), 60 + px(y)}; };
    // Heights grow upwards while pixel rows grow downwards, hence the minus: (1.2, 0.9) is drawn
    // at (460, 240).
    auto elev = [&](float x, float z) { return POINT{340 + px(x), h - 30 - px(z)}; };
    auto line = [&](POINT a, POINT b) {
      MoveToEx(dc, a.x, a.y, nullptr);
      LineTo(dc, b.x, b.y);
    };
    SelectObject(dc, axis);
    line(plan(-0.3f, 0), plan(2.7f, 0));
    line(elev(-0.3f, 0), elev(2.7f, 0));
    for (uint32_t i = 0; i < r.lAnzahlUmrisse; ++i)
      for (const FENSTER_UMRISS* u : {&r.pUmrisse1[i], &r.pUmrisse2[i]}) {
        SelectObject(dc, u == &r.pUmrisse1[i] ? inner : outer);
        float lo = 1e30f, hi = -1e30f;
        for (uint32_t k = 0; k < u->lAnzahl; ++k) {
          // The modulo joins the last point to the first and closes the loop.
          const UMRISS_PUNKT& p = u->pPunkte[k], &q = u->pPunkte[(k + 1) % u->lAnzahl];
          line(elev(p.x, p.y), elev(q.x, q.y));
          lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        }
        // Depths count from the inner face and the plan from the wall's centre: in a 0.3 wall
        // depth 0 is drawn at -0.15. A loop without points is skipped, as lo and hi would still
        // hold their huge start values.
        if (u->lAnzahl) line(plan(lo, u->fTiefe - t / 2), plan(hi, u->fTiefe - t / 2));
      }
    SelectObject(dc, box);
    for (uint32_t i = 0; i < r.lAnzahlInstanzen; ++i) {
      // The slot holds a number and not an object, see Load and Slot. at() throws if it has no
      // header.
      const LmoHeader& head = g_heads.at(size_t(*reinterpret_cast<int*>(r.pInstanzen[i])));
      const uint8_t* hb = reinterpret_cast<const uint8_t*>(&head);
      float e[3];  // depth, width, height extents
      std::memcpy(e, hb + 36, 12);
      const float* m = r.pMatrizen[i];
      float c[8][3];
      // The three bits of k pick the side in depth, width and height: k = 5 is +depth, -width,
      // +height.
      for (int k = 0; k < 8; ++k) {
        const float v[3] = {(k & 1 ? 0.5f : -0.5f) * e[0], (k & 2 ? 0.5f : -0.5f) * e[1],
                            (k & 4 ? 0.5f : -0.5f) * e[2]};
        // The corner is a row vector times the matrix, with the translation from elements 12 to 14
        // added.
        for (int j = 0; j < 3; ++j)
          c[k][j] = v[0] * m[j] + v[1] * m[4 + j] + v[2] * m[8 + j] + m[12 + j];
      }
      for (int k = 0; k < 8; ++k)
        for (int bit : {1, 2, 4})
          if (!(k & bit)) {
            // Corners that differ in one bit share an edge. Starting from the corner with the bit
            // clear draws each of the 12 edges once.
            line(plan(c[k][0], c[k][1]), plan(c[k | bit][0], c[k | bit][1]));
            line(elev(c[k][0], c[k][2]), elev(c[k | bit][0], c[k | bit][2]));
          }
    }
    for (HPEN p : {inner, outer, box, axis}) DeleteObject(p);
  });
}

// Draws the result and compares it with the reference picture of the given name. A wanted change
// in placement needs a new reference.
testing::AssertionResult Gleich(const FENSTER_ERGEBNIS& r, float t, const char* name) {
  return testimage::ImageMatchesReference(Ansichten(r, t),
                                          std::string(AD_TEST_DATA_DIR) + "/" + name + ".png");
}

// Draws one window or door of each folder kind. The files stay in the folder from one part to the
// next, which shifts the lists and must be kept in mind when adding files.
TEST_F(CatalogueTest, PlanAndElevationOfEachKind) {
  // Wall window 1.2 x 1.5 at sill height 0.9 with an inner and an outer sill.
  Write("w.ovo", ObjectFile(Window("okno", "in.ovo", "out.ovo"), 0.1f, 1.0f, 1.5f));
  Write("in.ovo", ObjectFile({}, 0.25f, 1.0f, 0.04f));
  Write("out.ovo", ObjectFile({}, 0.2f, 1.0f, 0.03f));
  ASSERT_EQ(ScanWall().size(), 1u);
  Made wall;
  ASSERT_EQ(FensterFestErzeugeEx(0, &wall.w, 0.3f, 2.5f, 1.2f, 1.5f, 0.9f, 0, 0, &wall.r), 1);
  EXPECT_TRUE(Gleich(wall.r, 0.3f, "catalogue_wall_window"));

  // Roof window 0.8 x 1.2 in a 0.25 slab.
  Write("d.lmo", ObjectFile(Window("střešní"), 0.1f, 0.8f, 1.2f));
  ASSERT_EQ(ScanRoof(), 2);  // d.lmo sorts before w.ovo
  Made roof;
  ASSERT_EQ(DachFensterErzeuge(0, &roof.w, 0.25f, 3.0f, &roof.r), 1);
  EXPECT_TRUE(Gleich(roof.r, 0.25f, "catalogue_roof_window"));

  // Door 0.9 x 2.1 with a fitting on each side.
  Write("dvere.ovo", ObjectFile({{1002, Info("dveře", kBmp)},
                                 {1004, DoorFittings("k1.ovo", "k2.ovo")},
                                 {1005, Outlines(0.45f, 1.05f)}},
                                0.1f, 0.9f, 2.1f));
  Write("k1.ovo", ObjectFile({}, 0.06f, 0.12f, 0.2f));
  Write("k2.ovo", ObjectFile({}, 0.06f, 0.12f, 0.2f));
  int32_t total = 0, types = 0;
  char** names = nullptr;
  ASSERT_EQ(TuerHoleInfos(&table_, dir_.path().c_str(), &total, &types, &names), 1);
  Door door;
  ASSERT_EQ(TuerErzeuge(0, &door.d, 0.24f, 2.5f, &door.r), 1);
  EXPECT_TRUE(Gleich(door.r, 0.24f, "catalogue_door"));
  // The fixture does not drop the door catalogue, so the test does.
  TuerFreeAll();
}

TEST_F(CatalogueDbTest, PlanAndElevationOfDatabaseWindows) {
  // A mirrored wall window 1.2 x 1.5 at sill height 0.9 from its stored
  // defaults, both sills named to the host.
  g_db[41] = Complete("z databáze", 1020,
                      Defaults({1.2f, 1.5f, 0.9f}, {1, 0, 1, 1}, {"", "", ""}));
  // The object is 1.0 wide and the defaults ask for 1.2, so the drawing shows a scaled window and
  // not one in its own size.
  g_db[41].w = 1.0f, g_db[41].h = 1.5f;
  g_db[41].chunks[1].second = Fittings(kSill1250, "venku.ovo", 0.04f);
  ScanWallDb({41});
  Made wall;
  // There is no file in the folder, so the database entry is 0 and its window type 3.
  ASSERT_EQ(FensterErzeugeV3(3, &wall.w, 0.3f, 2.5f, 0.78f, 0.78f, &wall.r), 1);
  ASSERT_EQ(wall.r.lAnzahlInstanzen, 3u);
  EXPECT_TRUE(Gleich(wall.r, 0.3f, "catalogue_db_wall_window"));

  // A roof window 0.8 x 1.2 in a 0.25 slab from an empty defaults chunk.
  g_db[42] = Complete("střešní", 1021, {});
  // The empty defaults chunk makes the header the source of the size, so these extents are what is
  // drawn.
  g_db[42].w = 0.8f, g_db[42].h = 1.2f;
  ASSERT_EQ(ScanRoofDb({42}), 1);
  Made roof;
  ASSERT_EQ(DachFensterErzeuge(0, &roof.w, 0.25f, 3.0f, &roof.r), 1);
  EXPECT_TRUE(Gleich(roof.r, 0.25f, "catalogue_db_roof_window"));
}

}  // namespace
