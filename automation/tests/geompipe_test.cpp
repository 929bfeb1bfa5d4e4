// The geometry pipe onto a layer, the 3D object import through a stand-in
// import library, the symbol address attributes and dropped files.
#include "automation/geompipe.h"

#include <fstream>

#include "automation/tests/qx_fixture.h"
#include "shell/kernelwire.h"
#include "shell/linkcommands.h"
#include "automation/extlinks.h"
#include "automation/x3kimport.h"
#include "kernel/base/fileutil.h"
#include "kernel/base/measures.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "platform/ui/msgbox.h"

namespace {

// Holds the texts of the message boxes raised, oldest first. The list outlives a single test, so
// SetUp empties it; otherwise a test that counts boxes would also count those of the tests before
// it.
std::vector<std::string>& Boxes() {
  static std::vector<std::string> b;
  return b;
}
// The button RecordBox answers with. It is read at each call, so a test may change it halfway
// through; SetUp puts it back to yes.
int gAnswer = plat::IDYES;
// Takes the place of the real message box, so no test waits for a user: it keeps the text, ignores
// the other two arguments and answers at once.
int RecordBox(const std::string& text, const std::string&, unsigned) {
  Boxes().push_back(text);
  return gAnswer;
}

// Follows the layer chain of the current drawing. The walk ends at a nil address or at the first
// record that can't be read, so a broken chain gives a smaller count and not an error.
int LayerCount() {
  int n = 0;
  TLyrRec l;
  for (TLglAddr at = LyrFirst(CurDwgFile()); !IsNil(at) && GetLyr(at, l); at = l.next) ++n;
  return n;
}
// Reads a layer's entities in chain order, which the tests below take as the order in which they
// were added. It needs only the layer's address, so it also works on a layer not yet linked into
// the drawing. An unreadable layer gives an empty list.
std::vector<TEntRec> Entities(const TLglAddr& layer) {
  std::vector<TEntRec> out;
  TLyrRec l;
  if (!GetLyr(layer, l)) return out;
  TEntRec e;
  for (TLglAddr a = l.firstEnt; !IsNil(a) && EntGet(e, a); a = e.next) out.push_back(e);
  return out;
}

TEST(PipePalette, NearestColourAndItsTies) {
  const std::vector<TPipeRgb> p = {{10, 20, 30}, {200, 0, 0}, {0, 255, 0}, {10, 20, 30}};
  // Entries 0 and 3 both match exactly, and the lower one is given.
  EXPECT_EQ(PaletteNearestIndex(p, 10, 20, 30), 0);  // entry 0 beats a different entry 1
  EXPECT_EQ(PaletteNearestIndex(p, 0, 250, 0), 2);
  EXPECT_EQ(PaletteNearestIndex(p, 190, 5, 5), 1);
  const std::vector<TPipeRgb> same = {{9, 9, 9}, {9, 9, 9}};
  EXPECT_EQ(PaletteNearestIndex(same, 9, 9, 9), 1);  // entry 1 keeps its place against an equal 0
  // An empty palette still answers 1, so the result need not be an index into the palette.
  EXPECT_EQ(PaletteNearestIndex({}, 1, 2, 3), 1);
}

// Drawing fixture for code that talks to the user or keeps a drop: message boxes go to RecordBox,
// and the drop state is empty before and after each test.
class PipeTest : public QxDrawingTest {
 protected:
  // Extends the base fixture's texts. They are converted to the OEM code page, the form in which
  // the kernel holds its texts.
  std::map<int, std::string> Messages() const override {
    std::map<int, std::string> m = QxDrawingTest::Messages();
    m[8845] = plat::Utf8ToOem("Import 3D objektů není k dispozici");
    m[8846] = plat::Utf8ToOem("Stáhnout soubor?");
    m[8847] = plat::Utf8ToOem("Nelze stáhnout");
    m[8848] = plat::Utf8ToOem("Příliš velký");
    m[8849] = plat::Utf8ToOem("Jen http");
    m[8851] = plat::Utf8ToOem("Nečitelný 3D objekt");
    return m;
  }
  void SetUp() override {
    QxDrawingTest::SetUp();
    Boxes().clear();
    gAnswer = plat::IDYES;
    // The handler belongs to the whole process, so the former one is kept for TearDown; without
    // that, later tests would go on reporting to RecordBox.
    old_ = plat::SetMessageBoxHandler(RecordBox);
    DropClear();
    KernelServicesInstall();  // the symbol bodies' entity moves among them
  }
  void TearDown() override {
    DropClear();
    plat::SetMessageBoxHandler(old_);
    QxDrawingTest::TearDown();
  }
  // The file's name as the program holds it (a platform text).
  std::string WriteObject(const std::string& name, const std::string& body) {
    // The file is created under its UTF-8 path, but the caller gets the same path in the ANSI code
    // page, as the import functions take it.
    const std::string path = (dir_ / name).string();
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the path is returned. Binary mode keeps them as they are, which the offsets in a
    // binary object file depend on.
    std::ofstream(path, std::ios::binary) << body;
    return plat::Utf8ToAnsi(path);
  }
  plat::MessageBoxHandler old_ = nullptr;
};

TEST_F(PipeTest, PrimitivesBecomeEntitiesOnTheirLayer) {
  const int before = LayerCount();
  TLglAddr layer;
  {
    TGeomPipeToLayer pipe;
    TVec3 pts[40];
    uint8_t flags[40];
    // Flags are 1 at odd points, so point 35, the last one a polygon record keeps, carries a 1
    // that can be checked below.
    for (int k = 0; k < 40; ++k) pts[k] = {float(k), float(2 * k), 5}, flags[k] = uint8_t(k & 1);
    // Of the 40 points 36 are kept; the rest are cut off without failing.
    pipe.AddPolygon(40, pts, flags);
    // A negative count is stored as a polygon of no points. It is not skipped, so it is one of the
    // six entities.
    pipe.AddPolygon(-2, pts, flags);
    pipe.AddLine({1, 2, 30}, {3, 4, 40});
    // The heights apply to what is added from here on; the line above was added with both at 0.
    pipe.mode.baseHeight = 10, pipe.mode.topHeight = 20;
    pipe.AddArc({5, 5, 0}, true, 7, 0, 1.5f);
    TMat4 shift{};
    // Sets m[0], m[5], m[10] and m[15], the diagonal. With 100 in m[12] the matrix moves x by 100,
    // so the point at x 1 is stored at 101.
    for (int k = 0; k < 4; ++k) shift.m[k * 5] = 1;
    shift.m[12] = 100;
    pipe.SetMatrix(shift);
    pipe.AddPoint({1, 1, 1}, 3);
    pipe.AddLine3({0, 0, 0}, {1, 1, 1});
    // The address has to be taken while the pipe exists; it stays good for reading the layer after
    // the pipe has closed.
    layer = pipe.GetLayer();
    EXPECT_EQ(LayerCount(), before);  // linked only when the pipe closes
  }
  EXPECT_EQ(LayerCount(), before + 1);
  const std::vector<TEntRec> e = Entities(layer);
  // An assertion that stops the test, since the lines below index up to e[5].
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(int(e[0].kind), VXEntPly);
  EXPECT_EQ(int(e[0].ply.npnts), 36);
  EXPECT_EQ(int(e[0].ply.isln[35]), 1);
  EXPECT_EQ(int(e[1].ply.npnts), 0);
  EXPECT_EQ(int(e[2].kind), VXEntLin);
  EXPECT_EQ(float(e[2].lin.pt1.z), 0.0f);  // heights 0: z 0 whatever the points had
  EXPECT_EQ(float(e[2].lin.pt2.z), 0.0f);
  EXPECT_EQ(int(e[3].kind), VXEntArc);
  EXPECT_EQ(float(e[3].arc.base), 10.0f);
  EXPECT_EQ(float(e[3].arc.hite), 20.0f);
  EXPECT_EQ(float(e[3].arc.Center.x), 5.0f);  // stored before the matrix was set
  EXPECT_EQ(int(e[4].kind), VXEntMrk);
  EXPECT_EQ(float(e[4].mrk.mrkpnt.x), 101.0f);
  EXPECT_EQ(int(e[5].kind), VXEntLn3);
  EXPECT_EQ(float(e[5].lin.pt2.x), 101.0f);
}

TEST_F(PipeTest, LayersLinkOnlyWhenOpened) {
  const int before = LayerCount();
  { TGeomPipeToLayer idle; }
  EXPECT_EQ(LayerCount(), before);
  {
    TGeomPipeToLayer opened;
    // Opening is enough to have the layer linked at the end of the block, even though no entity
    // was added.
    opened.OpenLayer();
  }
  EXPECT_EQ(LayerCount(), before + 1);
}

TEST_F(PipeTest, CEntriesTakePolygonsAndColours) {
  TGeomPipeToLayer pipe;
  // The C entries take the record as their first argument and reach the pipe through it. Colours
  // given to them are matched to this palette, and the entity stores the index.
  TGeomPipeCInterface c(&pipe, {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 255}});
  TGeomPipeCRecord* r = c.Record();
  EXPECT_EQ(r->pipe, &pipe);
  // Nearest is entry 2, off by 5, 10 and 10. The later 0, 0, 200 is off by 55 from entry 3 but by
  // 200 from black, so it becomes 3.
  r->setColorRGB(r, 250, 10, 10);
  const TVec3 tri[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
  // The flags may be null.
  r->addPolygon(r, 3, tri, nullptr);
  r->setColorRGB(r, 0, 0, 200);
  r->addPolygon(r, 3, tri, nullptr);
  const std::vector<TEntRec> e = Entities(pipe.GetLayer());
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(int(e[0].color), 2);
  EXPECT_EQ(int(e[1].color), 3);
}

TEST(SymbolUrl, PieceNames) {
  EXPECT_EQ(SymbolUrlPieceName(0), "SYMBOL_URL0");
  EXPECT_EQ(SymbolUrlPieceName(99), "SYMBOL_URL99");
  std::set<std::string> names;
  for (int n = 0; n < 100; ++n) names.insert(SymbolUrlPieceName(n));
  for (int n = 100; n < 200; ++n) {
    // SYMBOL_URL99 already fills the 12 characters an attribute name may have, so pieces from 100
    // on need a shorter form that still clashes with no other.
    EXPECT_LE(SymbolUrlPieceName(n).size(), 12u);
    names.insert(SymbolUrlPieceName(n));
  }
  EXPECT_EQ(names.size(), 200u);  // every piece has a name of its own
}

TEST_F(PipeTest, SymbolAddressesRoundTrip) {
  TSymRec sym{};
  ASSERT_TRUE(SymAppend(ShortStr<63>("URLS"), sym));
  std::string url = "http://example.org/";
  while (url.size() < 170) url += char('a' + url.size() % 26);
  ASSERT_TRUE(SymbolUrlStore(sym, url));
  TAtrRec a;
  EXPECT_TRUE(AtrFindFrom(sym.file, sym.firstAtr, ShortStr<12>("SYMBOL_URL2"), a));
  // An address is cut into pieces of 80: 170 characters make 80, 80 and 10, so piece 2 is the last
  // and holds 10.
  EXPECT_EQ(StrView(a.s.str).size(), 10u);
  EXPECT_FALSE(AtrFindFrom(sym.file, sym.firstAtr, ShortStr<12>("SYMBOL_URL3"), a));
  std::string back;
  ASSERT_TRUE(SymbolUrlRead(sym, back));
  EXPECT_EQ(back, url);

  TSymRec big{};
  ASSERT_TRUE(SymAppend(ShortStr<63>("BIG"), big));
  std::string longUrl;
  // The pattern repeats every 23 characters, which does not divide 80, so neighbouring pieces
  // differ and a swap of two would show. The 8800 characters take 110 pieces, which brings in the
  // names past 99.
  for (int k = 0; k < 8800; ++k) longUrl += char('A' + k % 23);
  ASSERT_TRUE(SymbolUrlStore(big, longUrl));
  ASSERT_TRUE(SymbolUrlRead(big, back));
  EXPECT_EQ(back, longUrl);
  // A second import of a shorter address leaves none of the old pieces.
  ASSERT_TRUE(SymbolUrlStore(big, url));
  ASSERT_TRUE(SymbolUrlRead(big, back));
  EXPECT_EQ(back, url);
}

TEST(X3kNames, ObjectNameFromTheAddress) {
  const std::string a = "file:/home/user/objekty/židle.X3K";
  const std::string n = X3kObjectName(a);
  char crc[16];
  // The checksum covers the whole address, so files of one name in different folders become
  // different symbols.
  std::snprintf(crc, sizeof crc, "%08X", Crc32(a.data(), uint16_t(a.size())));
  EXPECT_EQ(n, std::string(crc) + "...židle.X3K");
  EXPECT_EQ(X3kObjectName(a), n);  // the same address, the same symbol
  // The file name is cut to 50 characters: 8 of checksum, 3 dots and 50 make 61, within the 63 of
  // a symbol name.
  EXPECT_EQ(X3kObjectName("http://h/x/" + std::string(60, 'q')).substr(8), "..." + std::string(50, 'q'));
}

TEST_F(PipeTest, DroppedFilesAndAddresses) {
  const struct {
    std::string file;
    int16_t key;
  } drops[] = {{"a/b/Plan.vx6", 8133}, {"x.VX$", 8133}, {"obj.x3k", 8134}, {"o.OVO", 8134}, {"s.SM6", 572}, {"t.txt", 0}};
  // The extension alone picks the key, in either letter case; 0 means that no command takes the
  // file. A local file leaves the address empty, which tells it from a dropped address.
  for (const auto& d : drops) {
    DropSetFile(d.file);
    EXPECT_EQ(DropKeyCode(), d.key) << d.file;
    EXPECT_TRUE(DropState().url.empty());
  }
  DropDispatch();  // no command for ".txt": the drop is cleared
  EXPECT_TRUE(DropState().name.empty());

  DropSetUrl("http://host/a.X3K");
  EXPECT_EQ(DropState().ext, ".X3K");
  EXPECT_NE(DropState().name.find("qx_dropdownload.X3K"), std::string::npos) << DropState().name;
  // The local name is built from the address, so parent steps, an encoded slash, accented letters
  // and a query holding a slash must not lead it out of its folder or spoil its extension.
  DropSetUrl("https://www.example.com/../../etc/passwd/..%2fkůň.x3k?x=/y");
  const std::string n = DropState().name;
  const std::string base = n.substr(n.find_last_of('/') + 1);
  EXPECT_EQ(base.find(".."), std::string::npos) << base;
  EXPECT_EQ(base.find('\\'), std::string::npos);
  EXPECT_EQ(base.substr(base.size() - 4), ".x3k");
  // A search from the end limited to position 0 tests only whether the text starts so.
  EXPECT_EQ(base.rfind("www.example.com_", 0), 0u) << base;

  // Only http and https are fetched; a failed fetch leaves no file.
  EXPECT_EQ(DropDownload("file:///etc/passwd", (dir_ / "p").string()), kDownloadRefusedScheme);
  EXPECT_EQ(DropDownload("ftp://host/x.x3k", (dir_ / "p").string()), kDownloadRefusedScheme);
  // Port 1 of the own machine refuses the connection, so the failure needs no network.
  EXPECT_EQ(DropDownload("http://127.0.0.1:1/x.x3k", (dir_ / "p").string()), kDownloadFailed);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "p"));
  EXPECT_FALSE(DropReceive("ftp://host/x.x3k"));
  // The one box comes from DropReceive; DropDownload only returns its code and shows nothing.
  EXPECT_EQ(Boxes().size(), 1u);
  gAnswer = plat::IDNO;  // no download without a yes
  EXPECT_FALSE(DropReceive("http://127.0.0.1:1/a/b/c.x3k"));
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_TRUE(DropState().url.empty());
}

TEST_F(PipeTest, ObjectFilesBecomeSymbols) {
  const std::string lib = "objimportstandin.dll";
  ASSERT_TRUE(X3kLibraryPresent(lib));
  EXPECT_FALSE(X3kLibraryPresent("objimport_none.dll"));
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy.X3K";
  // Each f line gives a point count and then x, y and z of each point; the three f lines are the
  // three entities expected below.
  const std::string path = WriteObject(czech,
                                       "X3K-TEST\nc 1 0 0\nf 4 0 0 0 1 0 0 1 1 0 0 1 0\n"
                                       "f 3 0 0 1 1 0 1 0 1 1\nc 0 0 1\nf 3 0 0 2 1 0 2 0 1 2\n");
  const int before = LayerCount();
  const std::string address = "file:" + path;
  // The symbol table holds names in the OEM code page and at most 63 bytes long, so the name is
  // brought to that form before the import and looked up in the same form.
  const std::string name = plat::CharToOem(X3kObjectName(address)).substr(0, 63);
  ASSERT_EQ(X3kImportFile(path, name, address, lib), 0);
  EXPECT_EQ(LayerCount(), before + 1);  // the pipe's layer, emptied into the symbol
  TSymRec sym{};
  ASSERT_FALSE(IsNil(SymFindFrom(CurDwgFile(), SymFirst(), ShortStr<63>(name))));
  ASSERT_TRUE(SymGet(sym, SymFindFrom(CurDwgFile(), SymFirst(), ShortStr<63>(name))));
  EXPECT_EQ(int(sym.entCount), 3);
  std::string url;
  ASSERT_TRUE(SymbolUrlRead(sym, url));
  // The address went in as ANSI and is stored as OEM. Accented letters have different bytes in the
  // two, so both sides are compared as UTF-8.
  EXPECT_EQ(plat::OemToUtf8(url), plat::AnsiToUtf8(address));
  EXPECT_NE(plat::OemToUtf8(std::string(StrView(sym.name))).find("úpěl ďábelské ódy.X3K"), std::string::npos);

  // A damaged file is refused with a message, leaving nothing behind.
  const std::string bad = WriteObject("broken.x3k", "\x01\x02garbage");
  EXPECT_FALSE(X3kImportAndRedraw(bad, "file:" + bad, lib));
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(LayerCount(), before + 1);
  EXPECT_EQ(X3kImportFile(plat::Utf8ToAnsi((dir_ / "missing.x3k").string()), "M", "file:m", lib), 2);
  // Without the library the command says so.
  int16_t result = 5;
  // The result starts at 5, so the 0 checked next shows that the command wrote it.
  X3kImportStart(&result, "objimport_none.dll");
  EXPECT_EQ(result, 0);
}

// An X3K file through the real import library and its object player: a
// square of two triangles in one material becomes a symbol of two faces.
TEST_F(PipeTest, X3kFilesBecomeSymbolsThroughTheImportLibrary) {
  // Appends the value as four bytes, lowest first, whatever the machine's own order: 1 becomes 01
  // 00 00 00.
  auto put = [](std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(char(v >> (8 * i)));
  };
  auto putf = [&](std::string& b, float f) {
    uint32_t u;
    // Copies the float's bits, not its value; a conversion would turn 0.5 into 0.
    std::memcpy(&u, &f, 4);
    put(b, u);
  };
  std::string vertices, faces, material;
  for (auto [x, y] : {std::pair{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}})
    for (float c : {x, y, 0.f, 0.f, 0.f}) putf(vertices, c);
  // Two faces of three vertex numbers and a closing 0 each: 0 1 2 and 0 2 3 share the square's
  // diagonal.
  for (uint32_t w : {0u, 1u, 2u, 0u, 0u, 2u, 3u, 0u}) put(faces, w);
  for (float c : {1.f, 0.f, 0.f}) putf(material, c);
  material.resize(64, '\0');
  std::string file = "DVOF";
  put(file, 1), put(file, 3), put(file, 0);
  file.resize(64, '\0');
  // The data follows the 64-byte header and a table of three 16-byte entries, at byte 112. The
  // vertices take 80 bytes, the faces 32 and the material 64, so the chunks start at 112, 192 and
  // 224 and the file ends at 288.
  uint32_t at = 64 + 48;
  uint32_t kind = 1;
  for (const std::string* c : {&vertices, &faces, &material})
    put(file, kind++), put(file, at), put(file, uint32_t(c->size())), put(file, 0), at += uint32_t(c->size());
  // Must join the chunks in the order the table was written, or its offsets point at the wrong
  // data.
  file += vertices + faces + material;
  const std::string path = WriteObject("Příliš žluťoučký kůň.x3k", file);
  const std::string address = "file:" + path;
  const std::string name = plat::CharToOem(X3kObjectName(address)).substr(0, 63);
  ASSERT_EQ(X3kImportFile(path, name, address, "objimport.dll"), 0);
  TSymRec sym{};
  ASSERT_TRUE(SymGet(sym, SymFindFrom(CurDwgFile(), SymFirst(), ShortStr<63>(name))));
  EXPECT_EQ(int(sym.entCount), 2);
  // The file's metre square in drawing units.
  EXPECT_NEAR(sym.max.x - sym.min.x, 1000 / kMmPerUnit, 0.5);
  EXPECT_NEAR(sym.max.y - sym.min.y, 1000 / kMmPerUnit, 0.5);
  // A damaged file: the library's grey square is taken for what it is.
  file[64 + 16 + 4 + 4] = char(0x7F);  // the face chunk's size beyond the file
  // The face chunk's size is now 127 in place of 32: from byte 192 it would reach 319, past the
  // file's 288.
  const std::string bad = WriteObject("poškozený.x3k", file);
  EXPECT_EQ(X3kImportFile(bad, "B", "file:" + bad, "objimport.dll"), 2);
}

TEST_F(PipeTest, AFileDroppedOnTheWindowWaitsAsTheImportKey) {
  // The main window hands a dropped file to the installed drop command.
  qxm::InstallExternalLinks();
  qxm::LinkLibraries().objimport = "objimportstandin.dll";
  const std::string path = WriteObject("Příliš žluťoučký kůň.x3k", "X3K-TEST\nc 1 1 0\nf 3 0 0 0 1 0 0 0 1 0\n");
  // Stops the test if no command was installed, as calling an empty function object throws.
  ASSERT_TRUE(LinkCommands().dropItem);
  EXPECT_TRUE(LinkCommands().dropItem(path));
  // The import command takes the kept drop when its key comes.
  EXPECT_EQ(DropKeyCode(), 8134);
  EXPECT_EQ(DropState().name, path);
  // A file of another kind starts no import; a text file nothing at all.
  EXPECT_FALSE(LinkCommands().dropItem(WriteObject("poznamka.txt", "text")));
  qxm::LinkLibraries() = {};
  LinkCommands() = {};
}

}  // namespace
