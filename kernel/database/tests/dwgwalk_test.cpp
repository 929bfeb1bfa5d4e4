// The walk of a drawing file's chains, and where it decides: recovery
// offers a crash's copy with what its walk found, and a damaged drawing
// says so when it opens. The damage is made here by patching saved bytes.
#include <cstring>
#include <fstream>
#include <iterator>

#include "kernel/database/dwgstate.h"
#include "kernel/database/dwgwalk.h"
#include "kernel/database/symbols.h"
#include "kernel/database/tests/save_fixture.h"
#include "libs/vxformat/entity.h"
#include "libs/vxformat/layer.h"
#include "libs/vxformat/page0.h"
#include "libs/vxformat/settings.h"
#include "platform/text/codepage.h"

namespace {

using Image = std::vector<uint8_t>;

Image ReadImage(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Image(std::istreambuf_iterator<char>(in), {});
}
void WriteImage(const std::filesystem::path& p, const Image& img) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(img.data()), img.size());
}

TChunk* ChunkOf(Image& img, TLglAddr a) {
  return reinterpret_cast<TChunk*>(img.data() + size_t(a.page) * kPageSize + a.offset);
}
TDwgPage0& Page0(Image& img) { return *DwgPage0Of(img.data()); }
TLyrC1& FirstLayer(Image& img) { return *reinterpret_cast<TLyrC1*>(ChunkOf(img, Page0(img).firstLayer.get())); }

// The next link of the entity at a set to `to`, the chunk links kept.
void SetEntNext(Image& img, TLglAddr a, TLglAddr to) {
  TChunk* c1 = ChunkOf(img, a);
  TChunk* c2 = ChunkOf(img, ChunkLink(*c1));
  TEntData d;
  EntUnpackHeader(*c1, *c2, d);
  d.next = to;
  const TLglAddr l1 = ChunkLink(*c1), l2 = ChunkLink(*c2);
  EntPackHeader(d, *c1, *c2);
  ChunkSetLink(*c1, l1);
  ChunkSetLink(*c2, l2);
}

// The damages a kill or a broken disk leaves, each with what the walk names.
struct Damage {
  const char* name;
  void (*patch)(Image&);
  const char* finding;  // UTF-8
};
const Damage kDamages[] = {
    {"layer count above its chain",
     [](Image& i) { FirstLayer(i).cnt.set(FirstLayer(i).cnt.get() + 44); },
     "záznam hladiny uvádí 49 prvků, řetěz jich drží 5"},
    {"chain looping back to its head",
     [](Image& i) { SetEntNext(i, FirstLayer(i).lastEnt.get(), FirstLayer(i).firstEnt.get()); },
     "řetěz prvků se na adrese"},
    {"entity leading to itself",
     [](Image& i) { SetEntNext(i, FirstLayer(i).firstEnt.get(), FirstLayer(i).firstEnt.get()); },
     "vrací do sebe"},
    {"layer table count above its chain",
     [](Image& i) { Page0(i).layerCount.set(int16_t(Page0(i).layerCount.get() + 1)); },
     "hlavička výkresu uvádí 2 hladiny, řetěz jich drží 1"},
    {"current layer outside the file",
     [](Image& i) { PutLeAddr(Page0(i).settings1 + kS1CurLayer, TLglAddr{900, 64}); },
     "aktuální hladinu (adresa 0384:0040) nelze přečíst"},
    {"entity chain running outside the file",
     [](Image& i) { FirstLayer(i).firstEnt.set(TLglAddr{700, 64}); },
     "prvek na adrese 02BC:0040 nelze přečíst"},
};

std::string A(const char* utf8) { return plat::Utf8ToAnsi(utf8); }

class DwgWalkTest : public SaveTest {
 protected:
  void TearDown() override {
    DwgStateSetPort(nullptr);
    SaveTest::TearDown();
  }
  // Drawing `name` saved with five lines on its only layer, and closed.
  void SavedDrawing(const char* name) {
    ASSERT_EQ(Open(name), kDwgOk);
    AddLines(5);
    ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk);
    dbPort_.box.clear();
  }
  struct Port : IDwgStatePort {
    std::vector<TRecoveryCopy> offered;
    int16_t want = kStateWorkFile;
    bool AskOpenReadOnly(PCStr) override { return false; }
    int AskRecovery(const std::vector<TRecoveryCopy>& copies) override {
      offered = copies;
      for (size_t i = 0; i < copies.size(); ++i)
        if (copies[i].state == want) return int(i);
      return -1;
    }
  } port_;
};

}  // namespace

TEST_F(DwgWalkTest, AWholeDrawingPassesAndEachDamageIsNamed) {
  ASSERT_NO_FATAL_FAILURE(SavedDrawing("W"));
  const Image whole = ReadImage(dir_ / "W.vx6");
  ASSERT_GE(whole.size(), size_t(kPageSize));
  TDwgWalk w = DwgWalkImage(whole);
  EXPECT_TRUE(w.Whole()) << w.Text();
  EXPECT_EQ(w.layersWalked, 1);
  EXPECT_EQ(w.entitiesWalked, 5);
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    Image img = whole;
    d.patch(img);
    w = DwgWalkImage(img);
    EXPECT_TRUE(w.read);
    EXPECT_FALSE(w.Whole());
    EXPECT_NE(w.Text().find(A(d.finding)), std::string::npos) << plat::AnsiToUtf8(w.Text());
  }
  Image torn(whole.begin(), whole.begin() + 100);
  EXPECT_FALSE(DwgWalkImage(torn).Whole());
}

// A kill left a work copy whose chain the walk does not follow to its
// count: it is offered with what is damaged, the saved drawing as whole;
// chosen, it opens with the damage named, never in silence.
TEST_F(DwgWalkTest, RecoveryOffersABrokenWorkCopyWithWhatItsWalkFound) {
  for (int k = 1; k < 3; ++k) {
    const Damage& d = kDamages[k];
    SCOPED_TRACE(d.name);
    const std::string stem = k == 1 ? "A" : "B";
    ASSERT_EQ(Open(stem.c_str()), kDwgOk);
    AddLines(2);
    ASSERT_EQ(DwgSafeSave(), kSaveOk);
    AddLines(3);
    ASSERT_TRUE(FlushDrawing());
    Crash();
    const std::filesystem::path work = dir_ / "work" / (stem + ".WRK");
    Image img = ReadImage(work);
    ASSERT_GE(img.size(), size_t(kPageSize));
    ASSERT_TRUE(DwgWalkImage(img).Whole()) << DwgWalkImage(img).Text();
    d.patch(img);
    WriteImage(work, img);
    dbPort_.box.clear();

    DwgStateSetPort(&port_);
    Str255 name((dir_ / stem).string());
    uint8_t ro = 0;
    ASSERT_TRUE(DwgOpenCheck(name, Str255::cap, ro));
    ASSERT_EQ(port_.offered.size(), 2u);
    EXPECT_EQ(port_.offered[0].state, 0);
    EXPECT_TRUE(port_.offered[0].damage.empty()) << port_.offered[0].damage;
    EXPECT_EQ(port_.offered[1].state, kStateWorkFile);
    EXPECT_NE(port_.offered[1].damage.find(A("hladina „LAYER1“")), std::string::npos)
        << plat::AnsiToUtf8(port_.offered[1].damage);
    // The chosen copy, now a drawing of its own, names its damage as it opens.
    DwgSetName(ShortStr<255>(dir_.string()), ShortStr<255>(stem + "_r1"));
    ASSERT_EQ(DwgOpenNamed(false), kDwgOk);
    ASSERT_EQ(dbPort_.box.size(), 1u);
    const std::string told = plat::OemToUtf8(dbPort_.box[0]);  // kernel text
    EXPECT_NE(told.find(" je poškozen: "), std::string::npos) << told;
    EXPECT_NE(told.find(d.finding), std::string::npos) << told;
    EXPECT_FALSE(DwgOpenDamage().empty());
    CloseDrawingOnExit();
    dbPort_.box.clear();
    DwgStateSetPort(nullptr);
  }
}

// A kill while the work file was written left a layer record counting
// from another moment than its whole chain (more or fewer entities than it
// holds): the copy is offered whole, its record set to what the chain
// holds, and opens without a word with every entity of the chain.
TEST_F(DwgWalkTest, RecoveryMendsAWorkCopysLayerCountFromItsWholeChain) {
  const std::pair<const char*, int32_t> cases[] = {{"C", 44}, {"E", -2}};
  for (const auto& [stem, off] : cases) {
    SCOPED_TRACE(stem);
    ASSERT_EQ(Open(stem), kDwgOk);
    AddLines(2);
    ASSERT_EQ(DwgSafeSave(), kSaveOk);
    AddLines(3);
    ASSERT_TRUE(FlushDrawing());
    Crash();
    const std::filesystem::path work = dir_ / "work" / (std::string(stem) + ".WRK");
    Image img = ReadImage(work);
    ASSERT_GE(img.size(), size_t(kPageSize));
    FirstLayer(img).cnt.set(FirstLayer(img).cnt.get() + off);
    WriteImage(work, img);
    ASSERT_FALSE(DwgWalkImage(img).Whole());
    dbPort_.box.clear();

    DwgStateSetPort(&port_);
    Str255 name((dir_ / stem).string());
    uint8_t ro = 0;
    ASSERT_TRUE(DwgOpenCheck(name, Str255::cap, ro));
    ASSERT_EQ(port_.offered.size(), 2u);
    EXPECT_EQ(port_.offered[1].state, kStateWorkFile);
    EXPECT_TRUE(port_.offered[1].damage.empty()) << plat::AnsiToUtf8(port_.offered[1].damage);
    DwgSetName(ShortStr<255>(dir_.string()), ShortStr<255>(std::string(stem) + "_r1"));
    ASSERT_EQ(DwgOpenNamed(false), kDwgOk);
    EXPECT_TRUE(dbPort_.box.empty()) << plat::AnsiToUtf8(dbPort_.box.empty() ? "" : dbPort_.box[0]);
    EXPECT_TRUE(DwgOpenDamage().empty()) << plat::AnsiToUtf8(DwgOpenDamage());
    CloseDrawingOnExit();
    const TDwgWalk w = DwgWalkFile((dir_ / (std::string(stem) + "_r1.vx6")).string());
    EXPECT_TRUE(w.Whole()) << plat::AnsiToUtf8(w.Text());
    EXPECT_EQ(w.entitiesWalked, 5);
    dbPort_.box.clear();
    DwgStateSetPort(nullptr);
  }
}

// The mend leaves a record that agrees with its chain, and a chain that is
// not whole, as it is.
TEST_F(DwgWalkTest, TheLayerCountMendTouchesOnlyRecordsOfWholeChains) {
  ASSERT_NO_FATAL_FAILURE(SavedDrawing("M"));
  const Image whole = ReadImage(dir_ / "M.vx6");
  Image img = whole;
  EXPECT_EQ(DwgMendLayerCounts(img), 0);
  EXPECT_EQ(img, whole);
  for (int k = 1; k < 3; ++k) {
    SCOPED_TRACE(kDamages[k].name);
    Image broken = whole;
    kDamages[k].patch(broken);
    const Image before = broken;
    EXPECT_EQ(DwgMendLayerCounts(broken), 0);
    EXPECT_EQ(broken, before);
  }
  kDamages[0].patch(img);
  EXPECT_EQ(DwgMendLayerCounts(img), 1);
  EXPECT_TRUE(DwgWalkImage(img).Whole()) << plat::AnsiToUtf8(DwgWalkImage(img).Text());
  EXPECT_EQ(img, whole);
}

TEST_F(DwgWalkTest, ADamagedDrawingNeverOpensInSilence) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    ASSERT_NO_FATAL_FAILURE(SavedDrawing("D"));
    // Whole, it opens without a word.
    ASSERT_EQ(Open("D"), kDwgOk);
    EXPECT_TRUE(dbPort_.box.empty());
    EXPECT_TRUE(DwgOpenDamage().empty());
    CloseDrawingOnExit();
    Image img = ReadImage(dir_ / "D.vx6");
    ASSERT_GE(img.size(), size_t(kPageSize));
    d.patch(img);
    WriteImage(dir_ / "D.vx6", img);
    ASSERT_EQ(Open("D"), kDwgOk);
    ASSERT_FALSE(dbPort_.box.empty());
    // The port is given kernel text (OEM), as every database report.
    const std::string box = plat::OemToUtf8(dbPort_.box[0]);
    EXPECT_EQ(box.rfind("Výkres D je poškozen: ", 0), 0u) << box;
    EXPECT_NE(box.find(d.finding), std::string::npos) << box;
    EXPECT_NE(box.find("uložte jej pod jiným jménem"), std::string::npos) << box;
    // The same text; marks the OEM page lacks („“) take their nearest form.
    EXPECT_EQ(plat::OemToUtf8(plat::CharToOem(DwgOpenDamage())), box);
    DiscardDrawing();
    dbPort_.box.clear();
    std::filesystem::remove(dir_ / "D.vx6");
  }
}

// Symbol definitions are walked too: a whole one passes, a looped entity
// chain in one is named with the symbol.
TEST_F(DwgWalkTest, ASymbolsLoopedChainIsNamed) {
  ASSERT_EQ(Open("S"), kDwgOk);
  AddLines(1);
  TSymRec sym;
  ASSERT_TRUE(SymAppend(Str255("OKNO"), sym));
  for (int i = 0; i < 3; ++i) {
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {float(i), 0, 0};
    e.lin.pt2 = {float(i), 10, 0};
    ASSERT_TRUE(SymAddEnt(sym, e, TVec3{0, 0, 0}, TVec3{10, 10, 0}));
  }
  ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk);
  Image img = ReadImage(dir_ / "S.vx6");
  ASSERT_GE(img.size(), size_t(kPageSize));
  TDwgWalk w = DwgWalkImage(img);
  ASSERT_TRUE(w.Whole()) << plat::AnsiToUtf8(w.Text());
  const TSymC1& s1 = *reinterpret_cast<const TSymC1*>(ChunkOf(img, Page0(img).firstSymbol.get()));
  ASSERT_FALSE(IsNil(s1.firstEnt.get()));
  SetEntNext(img, s1.lastEnt.get(), s1.firstEnt.get());
  w = DwgWalkImage(img);
  EXPECT_FALSE(w.Whole());
  EXPECT_NE(w.Text().find(A("symbol „OKNO“: řetěz prvků se na adrese")), std::string::npos)
      << plat::AnsiToUtf8(w.Text());
}
