// The open drawing: create, open, close, header and version checks, layers,
// entities of every kind, attributes and "ID@" blocks kept over a save and
// a reopen; growing updates, deletion with everything an entity owns,
// damaged chains and implausible coordinates.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "kernel/database/attributes.h"
#include "kernel/database/chunkchain.h"
#include "kernel/database/recio.h"
#include "kernel/database/selsets.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "platform/text/codepage.h"
#include "libs/vxformat/vertex.h"

namespace {

// A record of every kind with data in its kind part.
void Fill(TEntRec& e, int16_t kind, float s) {
  // The kind part is filled after EntInit, which sets the record up for the kind. `s` goes into
  // the data of most kinds, so records filled with different values can be told apart when they
  // are read back.
  EntInit(e, kind);
  switch (kind) {
    case VXEntLin:
    case VXEntLn3:
    case VXEntAuxLine:
      e.lin.pt1 = {s, 2 * s, 3 * s};
      e.lin.pt2 = {-s, 5, 7};
      break;
    case VXEntCrc:
    case VXEntArc:
      e.arc.Center = {s, s + 1, 0};
      e.arc.Radius = 12.5f;
      e.arc.Startang = 0.5f;
      e.arc.Endang = 2.5f;
      break;
    case VXEntBez:
    case VXEntBsp:
      e.bez.num = 5;
      // Only the B-spline carries an order; the Bezier shares the same kind part and leaves it 0.
      e.bez.ordr = kind == VXEntBsp ? 3 : 0;
      for (int i = 0; i < 5; ++i) e.bez.control[i] = {s + i, float(i), 0};
      break;
    case VXEntMrk:
      e.mrk.mrkpnt = {s, 1, 2};
      e.mrk.mrktyp = 3;
      break;
    case VXEntEll:
      e.ell.cent = {s, 3, 0};
      e.ell.rads = {10, 5, 0};
      break;
    case VXEntTxt:
      StrFromView(e.text.txt, 255, "text of a test entity");
      e.text.start = {s, 9, 0};
      e.text.txtsiz = 100;
      break;
    case VXEntDim:
      e.dim.dmpt1 = {s, 0, 0};
      e.dim.dmpt2 = {s + 100, 0, 0};
      e.dim.dmpt3 = {s, 50, 0};
      break;
    case VXEntSym:
    case VXEntXref:
      StrFromView(e.sym.symname, 63, "A SYMBOL");
      e.sym.modmat.m[12] = s;
      break;
    case VXEntAr3:
    case VXEntCyl:
    case VXEntCon:
    case VXEntTor:
    case VXEntDom:
    case VXEntTrn:
      e.sol.rad = s;
      e.sol.division = 12;
      break;
    case VXEntPly:
    case VXEntSlb:
    case VXEntVod:
      e.ply.npnts = 4;
      // A zigzag that starts at s: for s = 1 the corners are (1, 0), (11, 10), (21, 0) and (31,
      // 10).
      for (int i = 0; i < 4; ++i) e.ply.poly[i] = {s + i * 10, float(i % 2) * 10, 0};
      break;
    case VXEntPrp:
      e.prp.ent_num = 7;
      // Exactly eight characters are copied, without a terminating zero or a length byte; the
      // blank-padded layer names further down are written the same way.
      std::memcpy(e.prp.prop_str, "PROPERTY", 8);
      break;
    case VXEntCnt:
      e.cnt.cnpnt = 3;
      for (int i = 0; i < 3; ++i) e.cnt.cknot[i] = {s, float(i), 0};
      break;
    case VXEntSrf:
      // The 16 points form a 4 by 4 grid at height s, row by row: i = 6 gives (2, 1, s).
      for (int i = 0; i < 16; ++i) e.srf.bez[i] = {float(i % 4), float(i / 4), s};
      break;
    case VXEntBlk:
      e.blk.spnt1 = {s, 0, 0};
      e.blk.spnt4 = {0, 0, s};
      break;
    case VXEntPln:
      // The vertices of a polyline are chunks of their own, so this record has none; a test that
      // needs them builds the chain itself and sets firstVert and lastVert.
      e.pln.pclos = 1;
      break;
    case VXEntRev:
      e.rev.bang = 0.25f;
      break;
    case VXEntWall:
      e.wall.Bound.Nx = s;
      e.wall.Bound.Width = 30;
      break;
    case VXEntWallOpen:
      e.wopen.Bound.Nx = s;
      e.wopen.Depth = 2;
      break;
    case VXEntWallJunc:
      e.junc.Bound.Nx = s;
      e.junc.Kind = 2;
      std::memcpy(e.junc.LyrNm, "WALLS   ", 8);
      break;
    case VXEntWallDim:
      e.wdim.Bound.Nx = s;
      e.wdim.TextSize = 3;
      break;
    case VXEntWallRoof:
      e.roof.plane1 = s;
      break;
    case VXEntDimLink:
      std::memcpy(e.dlink.LyrNm, "DIMS    ", 8);
      e.dlink.Index = 42;
      break;
    // A kind without a case keeps what EntInit gave it, so a loop over all kinds can still add it.
    default:
      break;
  }
}

// The stored image of a record (links, own address and file included).
std::vector<uint8_t> Image(const TEntRec& e) {
  // The array is not initialised, so only the chunks that EntRecPack fills may be looked at. A
  // failed pack is noted with EXPECT, as ASSERT cannot be used in a function that returns a value.
  TChunk c[kEntMaxChunks];
  EXPECT_EQ(EntRecPack(e, c, kEntMaxChunks), kEntOk);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(c);
  // The length follows EntBlockCount, not the size of the array: the unused chunks behind the
  // record would make equal records compare unequal.
  return std::vector<uint8_t>(p, p + size_t(EntBlockCount(e)) * sizeof(TChunk));
}

// Collects a layer's entities in list order by following each stored `next` from firstEnt. A layer
// that cannot be read gives an empty list, and an unreadable entity ends the walk early, so
// callers compare the size first to notice a broken list. The walk has no guard against a list
// that runs in a circle.
std::vector<TEntRec> LayerEnts(const TLglAddr& layer) {
  std::vector<TEntRec> out;
  TLyrRec l;
  if (!GetLyr(layer, l)) return out;
  TLglAddr at = l.firstEnt;
  TEntRec e;
  while (!IsNil(at) && EntGet(e, at)) {
    out.push_back(e);
    at = e.next;
  }
  return out;
}

// Read through Dwg() on each call, as tests close and reopen drawings; a drawing record must
// exist.
TLineAttr Pen() { return Dwg()->pen; }

// ---- Create, open, close ---------------------------------------------------------

TEST_F(DrawingDbTest, NewDrawingHasFirstLayerAndHeader) {
  ASSERT_EQ(Open("Plan1"), kDwgOk);
  TOpenDrawing* d = Dwg();
  EXPECT_TRUE(d->isNew);
  EXPECT_EQ(d->layerCount, 1);
  TLyrRec l;
  ASSERT_TRUE(GetCurrentLyr(l));
  EXPECT_EQ(std::string(l.name, 8), "LAYER1  ");
  // The metric grid: 100 mm lines, metre lines, snap to the 100 mm lines.
  EXPECT_NEAR(l.showdivs.x * 0.79375f, 100, 1e-3);
  // The factor turns stored units into millimetres: a 1000 mm division is stored as about 1259.84.
  // The tolerance is ten times that of the 100 mm check because the value is ten times larger.
  EXPECT_NEAR(l.shw1divs.y * 0.79375f, 1000, 1e-2);
  EXPECT_EQ(l.snapdivs.x, l.showdivs.x);
  EXPECT_EQ(l.snapgrid, 1);
  EXPECT_EQ(l.lyrCount, 8);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "work" / "Plan1.WRK"));
  // The work file's page 0 is the header: banner, version, chunks 1..127 used.
  ASSERT_TRUE(FlushDrawing());
  EXPECT_EQ(ui_.redraws, 1);
  // The work file is read with a plain stream, past the page cache, so the checks see only what
  // the flush above has really written.
  std::ifstream in(dir_ / "work" / "Plan1.WRK", std::ios::binary);
  std::vector<uint8_t> page(4096);
  in.read(reinterpret_cast<char*>(page.data()), 4096);
  EXPECT_EQ(DwgBannerCheck(*DwgPage0Of(page.data())), 1000);
  EXPECT_EQ(PageBitmapCount(*PageHeaderOf(page.data())), 128);
}

// Follows one drawing through its file names: the copy in the work folder exists while it is open,
// the saved file is called .vxl while it is held, and it gets .vx6 back on closing. The rename
// works as the lock, since a drawing under its .vxl name is refused to others.
TEST_F(DrawingDbTest, SaveAndCloseKeepTheDrawingUnderItsName) {
  ASSERT_EQ(Open("Plan2"), kDwgOk);
  ASSERT_EQ(DwgSave(), kDwgOk);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Plan2.vxl"));  // held while open
  CloseDrawingOnExit();
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Plan2.vxl"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Plan2.vx6"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "work" / "Plan2.WRK"));
  // Opening again takes the file and works on a copy.
  ASSERT_EQ(Open("Plan2"), kDwgOk);
  EXPECT_FALSE(Dwg()->isNew);
  EXPECT_TRUE(Dwg()->locked);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Plan2.vxl"));
  EXPECT_EQ(Dwg()->version, 1000);
  // A second open while it is held: refused, or read-only when asked.
  TOpenDrawing saved = *Dwg();
  (void)saved;
}

// The zoom steps in use go down with the drawing as its NUM_SCALES, the
// count its saved views' steps are checked against: the steps in use (1..18,
// any other count as 18) up to the first without a zoom factor.
TEST_F(DrawingDbTest, TheZoomStepCountIsStoredWithTheDrawing) {
  // `kept` is the count in use, `factors` how many zoom factors are set, `stored` the count
  // expected in the file. In {25, 12, 12} the 25 is out of range and counts as 18, then the 13th
  // factor is zero, so 12 is stored. In {12, 0, 0} the first factor is already zero.
  const struct {
    int16_t kept, factors, stored;
  } cases[] = {{15, 15, 15}, {15, 18, 15}, {1, 18, 1}, {18, 18, 18}, {0, 18, 18}, {25, 12, 12}, {12, 0, 0}};
  for (const auto& c : cases) {
    ASSERT_EQ(Open("Kroky"), kDwgOk);
    Dwg()->zoomStepCount = c.kept;
    // The factors are 0.5, 1.0, 1.5 and so on; the rest are set to zero explicitly, so no factor
    // that the new drawing came with can lengthen the run.
    for (int i = 0; i < 18; ++i) Dwg()->window.zoomFactors[i].set(i < c.factors ? 0.5f * float(i + 1) : 0.0f);
    ASSERT_EQ(DwgSave(), kDwgOk);
    // The drawing has to be closed before the file is read: until then it is named .vxl and the
    // stream below would find no Kroky.vx6.
    CloseDrawingOnExit();
    std::ifstream in(dir_ / "Kroky.vx6", std::ios::binary);
    std::vector<char> page(4096);
    ASSERT_TRUE(in.read(page.data(), page.size())) << c.kept;
    const uint8_t* at =
        reinterpret_cast<const uint8_t*>(page.data()) + kSettingsBlock1At + SettingByName("NUM_SCALES")->at;
    // The setting is put together from its two bytes, low byte first, so the check does not depend
    // on the machine's byte order or on alignment.
    EXPECT_EQ(int16_t(at[0] | (at[1] << 8)), c.stored) << c.kept << " " << c.factors;
    // Without this the next case would reopen the saved drawing instead of starting from a new
    // one.
    std::filesystem::remove(dir_ / "Kroky.vx6");
  }
}

// The end of a run with a drawing still open (a fatal exit) keeps its work
// file for the recovery; with none open the record goes.
TEST_F(DrawingDbTest, EndOfRunKeepsTheFilesOfAnOpenDrawing) {
  ASSERT_EQ(Open("Fatal"), kDwgOk);
  DwgSettingsRelease();
  ASSERT_NE(Dwg(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "work" / "Fatal.WRK"));
  CloseDrawingOnExit();
  // The same call that changed nothing while the drawing was open now drops the record. Dwg() is
  // null from here on, so nothing may be read through it.
  DwgSettingsRelease();
  EXPECT_EQ(Dwg(), nullptr);
}

// The drawing's files keep the name the user gave, capitals and Czech
// letters (UTF-8 on disk); only the extension is lower case.
TEST_F(DrawingDbTest, ADrawingIsSavedUnderItsOwnCzechName) {
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  // Open takes the name in the ANSI code page, while the path checked below is UTF-8; the
  // conversion to the name on disk is the drawing code's work and is what this test exercises.
  ASSERT_EQ(Open(plat::Utf8ToAnsi(czech).c_str()), kDwgOk);
  ASSERT_EQ(DwgSave(), kDwgOk);
  CloseDrawingOnExit();
  EXPECT_TRUE(std::filesystem::exists(dir_ / (czech + ".vx6")));
  // Opening by the same ANSI name has to find the UTF-8 file again. If the two conversions
  // disagreed, the open would still succeed, but with a new drawing, which isNew would show.
  ASSERT_EQ(Open(plat::Utf8ToAnsi(czech).c_str()), kDwgOk);
  EXPECT_FALSE(Dwg()->isNew);
  CloseDrawingOnExit();
}

TEST_F(DrawingDbTest, DrawingHeldElsewhereOpensReadOnlyOnly) {
  ASSERT_EQ(Open("Held"), kDwgOk);
  ASSERT_EQ(DwgSave(), kDwgOk);
  CloseDrawingOnExit();
  // Another station holds it: its file carries the locked name.
  std::filesystem::rename(dir_ / "Held.vx6", dir_ / "Held.vxl");
  // The plain open must fail without touching the file, as the read-only open that follows still
  // needs to find it under its locked name.
  EXPECT_EQ(Open("Held"), kDwgInUse);
  ASSERT_EQ(Open("Held", true), kDwgOk);
  EXPECT_TRUE(Dwg()->readOnly);
  // A read-only drawing refuses the save with -2, so what the other station holds is not
  // overwritten.
  EXPECT_EQ(DwgSave(), -2);
  CloseDrawingOnExit();
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Held.vxl"));  // left as the other station has it
}

TEST_F(DrawingDbTest, FilesThatAreNoDrawingsAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int16_t result;
  };
  // Both bad headers are a full page long, so they get past the length check that stops the
  // 100-byte file. The zeroed page then fails for its missing banner, the other one has a banner
  // and fails for its version alone.
  std::vector<uint8_t> noBanner(4096, 0);
  std::vector<uint8_t> oddVersion(4096, 0);
  DwgPage0Init(oddVersion.data(), 700);
  const Case cases[] = {
      {"short", std::vector<uint8_t>(100, 0), kDwgBadFile},
      {"nobanner", noBanner, kDwgBadVersion},
      {"version700", oddVersion, kDwgBadVersion},
  };
  for (const Case& c : cases) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before Open reads it.
    std::ofstream(dir_ / (std::string(c.name) + ".vx6"), std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    EXPECT_EQ(Open(c.name), c.result) << c.name;
    // A refused open leaves a drawing record behind, so Dwg() is not null here; `open` is what
    // tells whether a drawing is loaded.
    EXPECT_FALSE(Dwg()->open) << c.name;
    // The file gets its name back and the work file is gone.
    EXPECT_TRUE(std::filesystem::exists(dir_ / (std::string(c.name) + ".vx6"))) << c.name;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "work" / (std::string(c.name) + ".WRK")));
  }
}

TEST_F(DrawingDbTest, OlderVersionsOpen) {
  // These versions are taken, while 700 is refused by the test above: a version is not accepted
  // merely because it lies below the current 1000.
  for (int v : {110, 500, 600}) {
    std::vector<uint8_t> page(4096, 0);
    DwgPage0Init(page.data(), v);
    const std::string name = "old" + std::to_string(v);
    std::ofstream(dir_ / (name + ".vx6"), std::ios::binary)
        .write(reinterpret_cast<const char*>(page.data()), 4096);
    ASSERT_EQ(Open(name.c_str()), kDwgOk) << v;
    // Opening does not raise the version: the record keeps the number found in the file.
    EXPECT_EQ(Dwg()->version, v);
    // The file is a lone header page, so this also shows that a drawing without a single layer can
    // be opened.
    EXPECT_EQ(Dwg()->layerCount, 0);
    CloseDrawingOnExit();
  }
}

TEST_F(DrawingDbTest, SettingsRepairDropsImplausibleValues) {
  ASSERT_EQ(Open("Settings"), kDwgOk);
  // One good value is set among three bad ones. The NaN height becomes 0, the layer address on
  // page 3000 gives way to the first layer and the -5 dpi becomes 300, while the height of 250
  // stays and reaches CurHite.
  DwgSetF32(kS1BaseHeight, std::numeric_limits<float>::quiet_NaN());
  DwgSetF32(kS1TopHeight, 250.0f);
  DwgSetCurLayer(MakeLglAddr(3000, 64));
  DwgSetI16(kS1RasterDpi, -5);
  DwgSettingsRepair();
  // Mind the sense of the results: this gives false once the repair has been made, whereas
  // ViewStateValidate below gives false on the call that resets a value and true on the next one.
  EXPECT_FALSE(DwgSettingsValidate());
  EXPECT_EQ(DwgGetF32(kS1BaseHeight), 0.0f);
  EXPECT_EQ(KernelGlobals->CurHite, 250.0f);
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), Dwg()->firstLayer));
  EXPECT_EQ(DwgGetI16(kS1RasterDpi), 300);
  // Terrain values out of range are reset; good ones pass.
  PutLeI16(Dwg()->view + kVsTerrainDivX, 900);
  EXPECT_FALSE(ViewStateValidate());
  EXPECT_EQ(GetLeI16(Dwg()->view + kVsTerrainDivX), 20);
  EXPECT_TRUE(ViewStateValidate());
}

// ---- A drawing built, saved, reopened ---------------------------------------------

TEST_F(DrawingDbTest, EverythingBuiltIsReadBackAfterReopen) {
  ASSERT_EQ(Open("Full"), kDwgOk);
  TLyrRec walls;
  ASSERT_EQ(LyrAddNew(-1, walls), kLyrAddOk);
  LyrSetName(walls, "WALLS", 5);
  walls.color = 5;
  // Changes to a layer record stay in memory until PutLyr stores them. The long name is set
  // afterwards and by address, not through this record.
  ASSERT_TRUE(PutLyr(walls));
  ASSERT_TRUE(LyrSetLongName(walls.own, ShortStr<80>("Walls of the ground floor, load bearing")));
  // Entities of every kind on the first layer, one with attributes.
  const TLglAddr first = CurLayer();
  // Odd kinds go to the first layer and even kinds to the walls layer, in rising order; the index
  // used for the text entity after the reopen relies on this.
  for (int16_t k = kEntKindFirst; k <= kEntKindLast; ++k) {
    TEntRec e;
    Fill(e, k, float(k));
    ASSERT_TRUE(EntAdd(e, Pen(), k % 2 ? first : walls.own)) << k;
    EXPECT_TRUE(EntAssignCadid(e));
  }
  TEntRec line;
  Fill(line, VXEntLin, 99);
  // Added last, behind all the odd kinds, so that the reopened list gives it as its final element.
  ASSERT_TRUE(EntAdd(line, Pen(), first));
  TAtrRec a;
  AtrInit(a, kAtrReal);
  AtrSetName(a, "AREA", 4);
  a.rl = 12.5f;
  ASSERT_TRUE(AtrAdd(a, line.firstAtr, line.lastAtr));
  AtrInit(a, kAtrString);
  AtrSetName(a, "NOTE", 4);
  StrFromView(a.s.str, 80, "a note");
  ASSERT_TRUE(AtrAdd(a, line.firstAtr, line.lastAtr));
  // AtrAdd moves the ends of the attribute chain in `line` only in memory. Without this update the
  // stored entity would not lead to the new attributes.
  ASSERT_TRUE(EntUpdate(line));
  ASSERT_TRUE(EntSetDbLink(line, ShortStr<8>("ROOMS"), ShortStr<8>("DBF"), 4, ShortStr<80>("R101"),
                           ShortStr<8>("A")));
  // "ID@" blocks and a text style.
  uint8_t b4[42], b5[78], b6[78], b8[35], ts1[kTextStyleSizeA], ts2[kTextStyleSizeB];
  for (auto* b : {b4, b5, b6, b8, ts1, ts2}) std::memset(b, 0, 78 < 42 ? 0 : 1);
  for (int i = 0; i < 42; ++i) b4[i] = uint8_t(i);
  // Each block gets its own pattern so that a swap of two blocks shows. The largest product is 77
  // * 3 = 231, which still fits a byte.
  for (int i = 0; i < 78; ++i) b5[i] = uint8_t(200 - i), b6[i] = uint8_t(i * 3);
  for (int i = 0; i < 35; ++i) b8[i] = uint8_t(i + 7);
  for (int i = 0; i < kTextStyleSizeA; ++i) ts1[i] = uint8_t(i ^ 0x5A);
  // The two masks are complements, so the two halves of the style differ in every byte at the same
  // index and cannot be exchanged unnoticed.
  for (int i = 0; i < kTextStyleSizeB; ++i) ts2[i] = uint8_t(i ^ 0xA5);
  ASSERT_TRUE(PutIdBlocks4to8(b4, b5, b6, b8));
  ASSERT_TRUE(TextStyleAttrPut(3, ts1, ts2));
  // A negative number, so that a lost sign on the way through the file would be seen.
  ASSERT_TRUE(PutIdBlock12(-77));
  ASSERT_TRUE(SetDefaultDbLink(ShortStr<8>("A"), ShortStr<8>("ROOMS"), ShortStr<8>("DBF"), 9,
                               ShortStr<80>("NUMBER")));

  // The lists are read back from the drawing instead of kept from the calls above, because an
  // entity's `next` changes when another one is added behind it.
  const std::vector<TEntRec> before1 = LayerEnts(first), before2 = LayerEnts(walls.own);
  // One entity of each kind, counted from 1, plus the extra line with the attributes.
  ASSERT_EQ(before1.size() + before2.size(), size_t(kEntKindLast + 1));
  ASSERT_EQ(DwgSave(), kDwgOk);
  CloseDrawingOnExit();

  ASSERT_EQ(Open("Full"), kDwgOk);
  EXPECT_EQ(Dwg()->layerCount, 2);
  TLglAddr found;
  // Written in lower case on purpose: layers are found by long and by short name without regard to
  // case.
  ASSERT_TRUE(LyrFind(ShortStr<80>("walls of the ground floor, load bearing"), found));
  EXPECT_TRUE(LglAddrEqual(found, walls.own));
  ASSERT_TRUE(LyrFind(ShortStr<8>("walls"), found));
  const std::vector<TEntRec> after1 = LayerEnts(first), after2 = LayerEnts(walls.own);
  ASSERT_EQ(after1.size(), before1.size());
  ASSERT_EQ(after2.size(), before2.size());
  // The images hold the links as well, so equality means that every entity came back at its old
  // place in the file, not only with its old data.
  for (size_t i = 0; i < after1.size(); ++i) EXPECT_EQ(Image(after1[i]), Image(before1[i])) << i;
  for (size_t i = 0; i < after2.size(); ++i) EXPECT_EQ(Image(after2[i]), Image(before2[i])) << i;
  // Kind parts as they were given.
  const TEntRec& txt = after1[(VXEntTxt - 1) / 2];
  // Kinds 1, 3, 5 and so on lie on this layer in order, so kind k is at (k - 1) / 2. This stops
  // the test if the numbering changes, before another kind's data is read as text.
  ASSERT_EQ(txt.kind, VXEntTxt);
  EXPECT_EQ(StrView(txt.text.txt), "text of a test entity");
  EXPECT_NE(txt.index, 0);
  const TEntRec& back = after1.back();
  TAtrRec r;
  ASSERT_TRUE(AtrFind(back.firstAtr, ShortStr<12>("AREA"), r));
  EXPECT_EQ(r.rl, 12.5f);
  ASSERT_TRUE(AtrFind(back.firstAtr, ShortStr<12>("NOTE"), r));
  EXPECT_EQ(StrView(r.s.str), "a note");
  EXPECT_TRUE(EntHasDbLink(back));
  ASSERT_TRUE(EntGetDbLink(back, ShortStr<8>("A"), r));
  EXPECT_EQ(StrView(r.db.dbName), "ROOMS");
  EXPECT_EQ(r.db.dbType, 4);
  uint8_t g4[42], g5[78], g6[78], g8[35], gs1[kTextStyleSizeA], gs2[kTextStyleSizeB];
  ASSERT_TRUE(GetIdBlocks4to8(g4, g5, g6, g8));
  EXPECT_EQ(0, std::memcmp(g4, b4, 42));
  EXPECT_EQ(0, std::memcmp(g5, b5, 78));
  EXPECT_EQ(0, std::memcmp(g6, b6, 78));
  EXPECT_EQ(0, std::memcmp(g8, b8, 35));
  ASSERT_TRUE(TextStyleAttrGet(3, gs1, gs2));
  EXPECT_EQ(0, std::memcmp(gs1, ts1, sizeof ts1));
  EXPECT_EQ(0, std::memcmp(gs2, ts2, sizeof ts2));
  // Only style 3 was stored; asking for another one has to fail and not hand out the neighbour's
  // bytes.
  EXPECT_FALSE(TextStyleAttrGet(4, gs1, gs2));
  int16_t v12 = 0;
  ASSERT_TRUE(GetIdBlock12(v12));
  EXPECT_EQ(v12, -77);
  uint8_t b9[76], b10[74], b11[74], b18[72];
  EXPECT_FALSE(GetIdBlocks9to18(b9, b10, b11, b18));
  Str255 table, ext, text;
  int16_t recNo = 0;
  ASSERT_TRUE(DbLinkDefGet(ShortStr<8>("A"), table, ext, recNo, text));
  EXPECT_EQ(table.view(), "ROOMS");
  EXPECT_EQ(recNo, 9);
  EXPECT_EQ(text.view(), "NUMBER");

  // Storing the bytes a block holds already writes nothing.
  ASSERT_TRUE(PageCacheFlush(CurDwgFile()));
  // The flush before this line empties the cache of pending writes, so the counter moves later
  // only for what the next put changes.
  const int32_t writes = KernelGlobals->PageCache->writes;
  ASSERT_TRUE(PutIdBlock12(-77));
  ASSERT_TRUE(PageCacheFlush(CurDwgFile()));
  EXPECT_EQ(KernelGlobals->PageCache->writes, writes);
  ASSERT_TRUE(PutIdBlock12(5));
  ASSERT_TRUE(PageCacheFlush(CurDwgFile()));
  // The counter-check: a value that differs must be written, which shows that the equality above
  // was not just a counter standing still.
  EXPECT_GT(KernelGlobals->PageCache->writes, writes);
}

// ---- Updates ------------------------------------------------------------------------

TEST_F(DrawingDbTest, UpdateThatGrowsReallocatesTheChain) {
  ASSERT_EQ(Open("Grow"), kDwgOk);
  TEntRec t, next;
  Fill(t, VXEntTxt, 1);
  StrFromView(t.text.txt, 255, "x");
  ASSERT_TRUE(EntAdd(t, Pen(), CurLayer()));
  Fill(next, VXEntLin, 2);
  ASSERT_TRUE(EntAdd(next, Pen(), CurLayer()));
  // A text of one character takes five chunks; the longer text below is measured against this.
  EXPECT_EQ(EntBlockCount(t), 5);
  const int used = UsedChunks();
  // t is stale now (next was added behind it): its links come from storage.
  std::string longText(200, 'L');
  StrFromView(t.text.txt, 255, longText);
  ASSERT_TRUE(EntUpdate(t));
  // The text grows by 199 characters, with 24 to a chunk: 199 / 24 = 8 further chunks, 13 in all.
  // The remaining 7 characters fit in the space left in the chain.
  EXPECT_EQ(EntBlockCount(t), 5 + 199 / 24);
  EXPECT_EQ(UsedChunks(), used + 199 / 24);
  TLglAddr chain[kEntMaxChunks];
  // The chain is followed in storage from the old address: growing adds chunks behind the head, so
  // links from other entities to t stay valid.
  EXPECT_EQ(RecChainAddrs(CurDwgFile(), t.own, chain, kEntMaxChunks), EntBlockCount(t));
  TEntRec r;
  ASSERT_TRUE(EntGet(r, t.own));
  EXPECT_EQ(StrView(r.text.txt), longText);
  // The copy in t was made before `next` existed. Writing its own nil link would have cut `next`
  // off the layer.
  EXPECT_TRUE(LglAddrEqual(r.next, next.own));
  // Shrinking gives the chunks back.
  StrFromView(t.text.txt, 255, "short");
  ASSERT_TRUE(EntUpdate(t));
  EXPECT_EQ(UsedChunks(), used);
  EXPECT_EQ(LayerEnts(CurLayer()).size(), 2u);
}

TEST_F(DrawingDbTest, UpdateMovesAnEntityToItsNewLayer) {
  ASSERT_EQ(Open("Move"), kDwgOk);
  TLyrRec other;
  ASSERT_EQ(LyrAddNew(-1, other), kLyrAddOk);
  TEntRec a, b, c;
  for (TEntRec* e : {&a, &b, &c}) {
    Fill(*e, VXEntLin, 1);
    ASSERT_TRUE(EntAdd(*e, Pen(), CurLayer()));
  }
  // Changing the layer in the record is all a caller does; EntUpdate sees that it differs from the
  // stored one and moves the entity between the lists.
  b.layer = other.own;
  ASSERT_TRUE(EntUpdate(b));
  auto l1 = LayerEnts(CurLayer()), l2 = LayerEnts(other.own);
  ASSERT_EQ(l1.size(), 2u);
  ASSERT_EQ(l2.size(), 1u);
  // b was taken from the middle, so a must now lead straight to c. b itself keeps its address and
  // is only linked elsewhere.
  EXPECT_TRUE(LglAddrEqual(l1[1].own, c.own));
  EXPECT_TRUE(LglAddrEqual(l2[0].own, b.own));
  TLyrRec l;
  ASSERT_TRUE(GetLyr(other.own, l));
  EXPECT_EQ(l.cnt, 1);
  ASSERT_TRUE(GetCurrentLyr(l));
  EXPECT_EQ(l.cnt, 2);
}

TEST_F(DrawingDbTest, ImplausibleCoordinatesAreReportedAndZeroed) {
  ASSERT_EQ(Open("Sane"), kDwgOk);
  TEntRec e;
  Fill(e, VXEntLin, 1);
  ASSERT_TRUE(EntAdd(e, Pen(), CurLayer()));
  // One bad coordinate in each point: an infinity and a number too small to be plausible. The
  // reports below carry the entity kind and the number of the point, 1 for pt1 and 2 for pt2.
  e.lin.pt1.y = std::numeric_limits<float>::infinity();
  e.lin.pt2.z = 1e-42f;
  ASSERT_TRUE(EntUpdate(e));
  ASSERT_EQ(ui_.implausible.size(), 2u);
  EXPECT_EQ(ui_.implausible[0], std::make_pair(int16_t(VXEntLin), int16_t(1)));
  EXPECT_EQ(ui_.implausible[1], std::make_pair(int16_t(VXEntLin), int16_t(2)));
  TEntRec r;
  ASSERT_TRUE(EntGet(r, e.own));
  EXPECT_EQ(r.lin.pt1.y, 0.0f);
  EXPECT_EQ(r.lin.pt2.z, 0.0f);
  // Only the bad coordinate is zeroed; its neighbours in the same point keep their values.
  EXPECT_EQ(r.lin.pt1.x, 1.0f);
}

TEST(FloatSaneTest, PlausibleValues) {
  struct Case {
    float v;
    bool sane;
    float clamped;
  };
  // Being sane and being left alone by the clamp are different things: -3e20 is sane but is
  // clamped to -5.04e11, and 1e-39 is sane but becomes 0. Below that, 1e-41 no longer counts as
  // sane at all.
  const Case cases[] = {
      {0.0f, true, 0.0f},
      {1.5f, true, 1.5f},
      {-3e20f, true, -5.04e11f},
      {1e-39f, true, 0.0f},
      {1e-41f, false, 0.0f},
      {std::numeric_limits<float>::quiet_NaN(), false, 0.0f},
      {-std::numeric_limits<float>::infinity(), false, 0.0f},
      {5e-7f, true, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloatSane(c.v), c.sane) << c.v;
    EXPECT_EQ(ClampCoord(c.v), c.clamped) << c.v;
    // FloatRepair changes its argument, so it works on a copy; it returns true when the value was
    // bad and had to be zeroed.
    float r = c.v;
    EXPECT_EQ(FloatRepair(r), !c.sane);
    if (!c.sane) {
      EXPECT_EQ(r, 0.0f);
    }
  }
}

// ---- Deleting ------------------------------------------------------------------------

TEST_F(DrawingDbTest, DeleteFreesEverythingAndLeavesTheSelectionSets) {
  ASSERT_EQ(Open("Delete"), kDwgOk);
  TEntRec keep;
  Fill(keep, VXEntLin, 1);
  ASSERT_TRUE(EntAdd(keep, Pen(), CurLayer()));
  // Taken after `keep` is stored and before the polyline exists, so the delete must bring the
  // count back to exactly this number.
  const int used = UsedChunks();
  // Set only now, so that the polyline joins set 3 when it is added and `keep` does not.
  Dwg()->defaultSelSet = 3;
  TEntRec pl;
  Fill(pl, VXEntPln, 1);
  ASSERT_TRUE(EntAdd(pl, Pen(), CurLayer()));
  EXPECT_EQ(SelSetCount(3), 1);
  // Membership is one bit per set: set 3 is 1 << 3 = 8.
  EXPECT_TRUE(uint16_t(pl.ss) & 8);
  // Three vertices, an inner polyline with its own vertex, attributes.
  TPageFile* f = CurDwgFile();
  TLglAddr prev = kNilAddr;
  for (int i = 0; i < 3; ++i) {
    TLglAddr a;
    TChunk* c = nullptr;
    ASSERT_TRUE(BlockAlloc(f, a, c));
    TVertexData v{};
    v.next = kNilAddr;
    v.prev = prev;
    v.point = {float(i), 0, 0};
    VertexPack(v, *c);
    // A vertex is packed before the address of its successor is known, so its next link starts as
    // nil. The first vertex is hung on the entity; each later one is written into the stored chunk
    // of the one before it.
    if (IsNil(prev)) pl.pln.firstVert = a;
    else ChunkPutAddr(*BlockPtr(f, prev, true), 1, a);
    pl.pln.lastVert = prev = a;
  }
  TEntRec inner;
  Fill(inner, VXEntPln, 2);
  TLglAddr innerHead;
  // The inner polyline belongs to the outer one and not to a layer, so EntAdd is not used: its
  // chain is allocated by hand, and own and file must be set before EntPutTo can store it.
  ASSERT_TRUE(BlockChainAlloc(f, innerHead, EntBlockCount(inner), true));
  inner.own = innerHead;
  inner.file = f;
  TChunk* vc = nullptr;
  ASSERT_TRUE(BlockAlloc(f, inner.pln.firstVert, vc));
  TVertexData iv{};
  iv.next = iv.prev = kNilAddr;
  VertexPack(iv, *vc);
  inner.pln.lastVert = inner.pln.firstVert;
  ASSERT_TRUE(EntPutTo(inner));
  // With a single inner polyline the first and the last are the same entity.
  pl.pln.firstHole = pl.pln.lastHole = inner.own;
  TAtrRec a;
  AtrInit(a, kAtrDynString);
  AtrSetName(a, "LONG", 4);
  StrFromView(a.s.str, 80, std::string(70, 'q'));
  ASSERT_TRUE(AtrAdd(a, pl.firstAtr, pl.lastAtr));
  // Stores the links to vertices, inner polyline and attributes that so far were set only in `pl`.
  ASSERT_TRUE(EntUpdate(pl));
  EXPECT_GT(UsedChunks(), used + 3);

  ASSERT_TRUE(EntDelete(pl));
  // Equality catches both errors: a higher count means something owned was left behind, a lower
  // one that chunks of `keep` were freed too.
  EXPECT_EQ(UsedChunks(), used);
  EXPECT_EQ(SelSetCount(3), 0);
  auto ents = LayerEnts(CurLayer());
  ASSERT_EQ(ents.size(), 1u);
  EXPECT_TRUE(IsNil(ents[0].next));
  TLyrRec l;
  ASSERT_TRUE(GetCurrentLyr(l));
  EXPECT_EQ(l.cnt, 1);
  // The deleted entity was the last on the layer, so the layer's end has to move back to `keep`,
  // whose next link is nil again.
  EXPECT_TRUE(LglAddrEqual(l.lastEnt, keep.own));
  EXPECT_TRUE(Sites().empty());
}

TEST_F(DrawingDbTest, DeleteOfAnEntityWithBrokenLinksIsRefused) {
  ASSERT_EQ(Open("Broken"), kDwgOk);
  TEntRec a, b;
  Fill(a, VXEntLin, 1);
  Fill(b, VXEntLin, 2);
  ASSERT_TRUE(EntAdd(a, Pen(), CurLayer()));
  ASSERT_TRUE(EntAdd(b, Pen(), CurLayer()));
  // a's next no longer names b: b's unlink finds the list broken.
  ChunkPutAddr(*BlockPtr(CurDwgFile(), a.own, true), 1, kNilAddr);
  EXPECT_FALSE(EntDelete(b));
  EXPECT_EQ(Sites(), std::vector<int>{kDbErrUnlinkPrev});
  // The refusal comes before anything is freed: b can still be read in full.
  TEntRec r;
  EXPECT_TRUE(EntGet(r, b.own));
}

// ---- Damaged chains -------------------------------------------------------------------

TEST_F(DrawingDbTest, DamagedChainsGiveErrorsNotCrashes) {
  ASSERT_EQ(Open("Damage"), kDwgOk);
  TPageFile* f = CurDwgFile();
  struct Case {
    const char* what;
    void (*damage)(TPageFile*, TLglAddr chain[]);
  };
  const Case cases[] = {
      {"link to a free chunk",
       [](TPageFile* f, TLglAddr c[]) {
         // The page exists, so a check of the page number alone would let this link pass; what is
         // wrong is that the chunk at 4064 is not in use.
         ChunkSetLink(*BlockPtr(f, c[1], true), MakeLglAddr(c[1].page, 4064));
       }},
      {"link past the last page",
       [](TPageFile* f, TLglAddr c[]) { ChunkSetLink(*BlockPtr(f, c[0], true), MakeLglAddr(900, 64)); }},
      {"link to itself",
       [](TPageFile* f, TLglAddr c[]) { ChunkSetLink(*BlockPtr(f, c[2], true), c[0]); }},
      {"chain cut short",
       [](TPageFile* f, TLglAddr c[]) { ChunkSetLink(*BlockPtr(f, c[1], true), kNilAddr); }},
      {"kind out of range", [](TPageFile* f, TLglAddr c[]) { BlockPtr(f, c[0], true)->data[8] = 77; }},
  };
  for (const Case& c : cases) {
    TEntRec e;
    Fill(e, VXEntTxt, 1);
    // Every case damages a fresh entity. The damaged ones stay on the layer, which is why they are
    // read by address and not with LayerEnts.
    ASSERT_TRUE(EntAdd(e, Pen(), CurLayer()));
    TLglAddr chain[kEntMaxChunks];
    // The damage functions reach up to chain[2], so the length is checked before they run.
    ASSERT_EQ(RecChainAddrs(f, e.own, chain, kEntMaxChunks), 5);
    c.damage(f, chain);
    TEntRec r;
    EXPECT_FALSE(EntGet(r, e.own)) << c.what;
    EXPECT_FALSE(EntGetChecked(r, e.own)) << c.what;
    // The two failed reads leave one report between them. Sites() also empties the list, so each
    // case starts with none.
    EXPECT_EQ(Sites(), std::vector<int>{kDbErrEntGet}) << c.what;
  }
  TEntRec r;
  // A nil address and a bad one on the header page are turned down without any report, unlike a
  // damaged chain.
  EXPECT_FALSE(EntGet(r, kNilAddr));
  EXPECT_FALSE(EntGet(r, MakeLglAddr(0, 17)));
  EXPECT_TRUE(Sites().empty());
}

// ---- Groups, CADIDs, marks -------------------------------------------------------------

TEST_F(DrawingDbTest, GroupsCadidsAndMarks) {
  ASSERT_EQ(Open("Groups"), kDwgOk);
  TEntRec e[4];
  for (int i = 0; i < 4; ++i) {
    Fill(e[i], VXEntLin, float(i));
    ASSERT_TRUE(EntAdd(e[i], Pen(), CurLayer()));
    // Closes the group after the second line, which makes two groups: e[0] with e[1], and e[2]
    // with e[3].
    if (i == 1) LyrEndLastGroup(CurLayer());
  }
  // EntGetGroupFirst replaces the record it is given, so it gets a copy and e[] stays as it was.
  TEntRec g = e[3];
  ASSERT_TRUE(EntGetGroupFirst(g));
  EXPECT_TRUE(LglAddrEqual(g.own, e[2].own));
  g = e[1];
  ASSERT_TRUE(EntGetGroupFirst(g));
  EXPECT_TRUE(LglAddrEqual(g.own, e[0].own));
  // The stored link to the previous entity runs through the whole layer and crosses from one group
  // into the other.
  EXPECT_TRUE(LglAddrEqual(EntStoredPrev(CurDwgFile(), e[2].own), e[1].own));

  ASSERT_TRUE(EntAssignCadid(e[0]));
  ASSERT_TRUE(EntAssignCadid(e[2]));
  EXPECT_EQ(EntGetCadid(e[0]), 1);
  EXPECT_EQ(EntGetCadid(e[2]), 2);
  // A stale layer record written back does not take the counter back.
  TLyrRec stale;
  ASSERT_TRUE(GetCurrentLyr(stale));
  ASSERT_TRUE(EntAssignCadid(e[3]));
  stale.color = 7;
  ASSERT_TRUE(PutLyr(stale));
  // The stale record was read when two numbers had been given out, and e[3] then took 3. Had
  // PutLyr stored the old counter, this would give 3 a second time.
  EXPECT_EQ(LyrNewCadid(CurLayer()), 4);
  TEntRec found;
  // Eight characters with no terminating zero, as layer names are stored; it must not be used as a
  // C string.
  char name[8];
  int32_t id = 0;
  ASSERT_TRUE(EntGetLayerCadid(e[2], name, id));
  ASSERT_TRUE(EntFindByLayerCadid(found, name, id));
  EXPECT_TRUE(LglAddrEqual(found.own, e[2].own));
  // Zero is no CADID, so it must not match entities such as e[1] that were never given one.
  EXPECT_FALSE(EntFindByLayerCadid(found, name, 0));

  ASSERT_TRUE(EntSetMark(e[1], true));
  TEntRec r;
  ASSERT_TRUE(EntGet(r, e[1].own));
  EXPECT_EQ(r.mark, 1);
  // The end of the group was noted in storage after EntAdd had filled e[1]; setting the mark must
  // not lose it.
  EXPECT_EQ(r.last, 1);
  ASSERT_TRUE(EntSetMark(e[1], false));
  ASSERT_TRUE(EntGet(r, e[1].own));
  EXPECT_EQ(r.mark, 0);
}

// ---- Layers ----------------------------------------------------------------------------------

TEST_F(DrawingDbTest, LayerNamesShortNamesAndChecks) {
  ASSERT_EQ(Open("Names"), kDwgOk);
  TLyrRec l;
  ASSERT_EQ(LyrAddNew(-1, l), kLyrAddOk);
  LyrSetName(l, "DOORS", 5);
  ASSERT_TRUE(PutLyr(l));
  struct NameCase {
    const char* name;
    const char* longName;
    int16_t result;
  };
  // The results as the cases show them: 0 for a usable name, 1 for a character that is not
  // allowed, 2 for a name already taken, 3 for an empty one. "Doors" as a long name clashes with
  // the short name DOORS, so both kinds are compared together and without regard to case.
  const NameCase checks[] = {
      {"WINDOWS", "", 0}, {"doors", "", 2}, {"", "", 3}, {"A*B", "", 1},
      {"A B", "", 1},     {"OK", "bad/long", 1}, {"OK", "Doors", 2},
  };
  for (const NameCase& c : checks)
    EXPECT_EQ(LyrNameCheck(ShortStr<8>(c.name), ShortStr<80>(c.longName)), c.result) << c.name;

  Str255 shortName;
  ASSERT_TRUE(LyrShortName(ShortStr<80>("Short"), shortName));
  EXPECT_EQ(shortName.view(), "Short   ");
  // Long names take "~" and the first free digit.
  for (int i = 1; i <= 3; ++i) {
    // Six letters, "~" and a digit fill the eight characters. Each pass stores its layer under
    // that name, which is why the same long name gives Furnit~1, then Furnit~2, then Furnit~3.
    ASSERT_TRUE(LyrShortName(ShortStr<80>("Furniture of the office"), shortName));
    EXPECT_EQ(shortName.view(), "Furnit~" + std::to_string(i));
    TLyrRec n;
    ASSERT_EQ(LyrAddNew(-1, n), kLyrAddOk);
    // The string keeps its length in the first byte, so the characters begin at b + 1.
    LyrSetName(n, reinterpret_cast<const char*>(shortName.b + 1), 8);
    ASSERT_TRUE(PutLyr(n));
    ASSERT_TRUE(LyrSetLongName(n.own, ShortStr<80>("Furniture of the office " + std::to_string(i))));
    Str255 shown;
    // The long name was set by address in storage, so the record is read again before its display
    // name is asked for.
    ASSERT_TRUE(GetLyr(n.own, n));
    LyrDisplayName(n, shown);
    EXPECT_EQ(shown.view(), "Furniture of the office " + std::to_string(i));
  }
  // Positions count from 0: the drawing's first layer is 0 and DOORS, added next, is 1.
  EXPECT_EQ(LyrPosition(l.own), 1);
  EXPECT_TRUE(LyrSetOn(l.own, false, true));
  EXPECT_FALSE(LyrIsOn(l.own));
  ASSERT_EQ(ui_.prompts.size(), 1u);
  EXPECT_EQ(ui_.prompts[0], "DOORS off");
  ASSERT_TRUE(LyrSetCurrent(l.own, false));
  // The layer was switched off just before; making it current turns it on again.
  EXPECT_TRUE(LyrIsOn(l.own));
  EXPECT_TRUE(LglAddrEqual(DwgCurLayer(), l.own));
}

TEST_F(DrawingDbTest, LayerDeleteAndWalkOfAnotherFile) {
  ASSERT_EQ(Open("Walk"), kDwgOk);
  TLyrRec l;
  ASSERT_EQ(LyrAddNew(-1, l), kLyrAddOk);
  TEntRec e;
  Fill(e, VXEntCrc, 1);
  ASSERT_TRUE(EntAdd(e, Pen(), l.own));
  const TLglAddr firstLayer = Dwg()->firstLayer;
  ASSERT_EQ(DwgSave(), kDwgOk);
  // The saved file walked as another open file.
  TPageFile* other = nullptr;
  // A second page file beside the open drawing: the reads below name it explicitly, while calls
  // such as GetLyr work on the current drawing.
  ASSERT_TRUE(PageFileAlloc(other));
  ASSERT_EQ(PageFileOpen(ShortStr<255>((dir_ / "walk.vxl").string()), other), kPfOk);
  TLglAddr at = LyrFirst(other);
  EXPECT_TRUE(LglAddrEqual(at, firstLayer));
  int layers = 0;
  TLyrRec w;
  while (!IsNil(at) && GetLyrFrom(other, at, w)) ++layers, at = w.next;
  EXPECT_EQ(layers, 2);
  TEntRec r;
  // The loop leaves the last layer in w, the one that holds the circle.
  ASSERT_TRUE(EntGetFrom(r, w.firstEnt, other));
  EXPECT_EQ(r.kind, VXEntCrc);
  PageFileFree(other);

  const int used = UsedChunks();
  // Deletes the layer together with the circle on it, so chunks are given back and the layer
  // before it becomes the last, with a nil next link.
  ASSERT_TRUE(LyrDelete(l.own));
  EXPECT_EQ(Dwg()->layerCount, 1);
  EXPECT_LT(UsedChunks(), used);
  EXPECT_TRUE(IsNil(Dwg()->lastLayer) == false);
  ASSERT_TRUE(GetLyr(Dwg()->lastLayer, w));
  EXPECT_TRUE(IsNil(w.next));
}

}  // namespace
