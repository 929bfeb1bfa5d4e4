// Save blocks of construction windows: sizes, hand-built bytes, round trips
// of every construction type, refused and damaged blocks.
#include <cstring>
#include <random>
#include <vector>

#include "fitout_fixture.h"
#include "window_intern.h"

namespace {

// Asks for the size, then has the block written into a buffer of that size; a failure in either
// step gives an empty vector. The 0xAB filling makes a byte the writer skips stand out where a 0
// is expected.
std::vector<uint8_t> Block(const FENSTER* w) {
  int32_t size = 0;
  if (!FensterHoleSpeichernInfo(w, &size)) return {};
  std::vector<uint8_t> b(static_cast<size_t>(size), 0xAB);
  if (!FensterHoleBytesZumSpeichern(w, b.data())) return {};
  return b;
}

// Copies the bytes because fields sit at odd offsets such as 35, where reading through a cast
// pointer would be undefined. The offset is not checked, so the caller has to know that the block
// is long enough.
int32_t I32(const std::vector<uint8_t>& b, size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
double F64(const std::vector<uint8_t>& b, size_t at) {
  double v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}

}  // namespace

TEST_F(FitoutTest, SaveBlockLayout) {
  Window s;
  s.w = Make(0, &s.result);
  ASSERT_TRUE(s.w);
  int32_t size = 0;
  ASSERT_EQ(FensterHoleSpeichernInfo(s.w, &size), 1);
  // 20 bytes of head, 15 of version text with its terminator, 952 of construction record and 224
  // for the single element.
  EXPECT_EQ(size, 1211);
  std::vector<uint8_t> b = Block(s.w);
  ASSERT_EQ(b.size(), 1211u);
  // The head starts with the tag and the block version. The refused blocks further down change
  // offset 12 as the roof flag and offset 16 as the construction type.
  EXPECT_EQ(I32(b, 0), 0xFEFE);
  EXPECT_EQ(I32(b, 4), 0x0101);
  EXPECT_EQ(I32(b, 8), 0);
  EXPECT_EQ(I32(b, 16), 0);
  EXPECT_EQ(std::memcmp(b.data() + 20, "Fenster-V00.99", 15), 0);
  // Start of the construction record, 20 + 15, and of the first element record, 35 + 952 = 987.
  const size_t rec = 35, el = 20 + 967;
  EXPECT_EQ(I32(b, rec + 0), 3);
  EXPECT_EQ(F64(b, rec + 8), 126.0);   // height
  EXPECT_EQ(F64(b, rec + 16), 101.0);  // width
  EXPECT_EQ(F64(b, rec + 328), 0.32f * 100.0);
  EXPECT_EQ(F64(b, rec + 344), 0.0);  // derived reference point not stored
  EXPECT_EQ(I32(b, rec + 448), 3);
  EXPECT_EQ(F64(b, rec + 456), 11.5);
  EXPECT_EQ(I32(b, rec + 592), 0);  // outlines
  EXPECT_EQ(F64(b, rec + 616), 5.0);
  EXPECT_EQ(F64(b, rec + 624), 7.0);
  EXPECT_EQ(F64(b, rec + 664), 10.0);
  // The place of the array itself holds 0; the count 1 in the next field tells how many element
  // records follow the construction record.
  EXPECT_EQ(I32(b, rec + 792), 0);  // element array
  EXPECT_EQ(I32(b, rec + 796), 1);
  EXPECT_EQ(F64(b, rec + 800), 3.0);
  EXPECT_EQ(I32(b, el + 0), 2);
  EXPECT_EQ(I32(b, el + 4), 2);
  EXPECT_EQ(F64(b, el + 168), 4.0);
  EXPECT_EQ(F64(b, el + 176), 6.0);
  EXPECT_EQ(I32(b, el + 208), 0);
  EXPECT_EQ(FensterHoleSpeichernInfo(nullptr, &size), 0);
  // A null window also resets the size, so a caller that ignores the answer does not go on with
  // 1211.
  EXPECT_EQ(size, 0);
  EXPECT_EQ(FensterHoleBytesZumSpeichern(s.w, nullptr), 0);
}

TEST_F(FitoutTest, RoundTripOfEveryConstructionType) {
  for (int32_t type = 0; type <= 2; ++type) {
    Window a;
    a.w = Make(type, &a.result);
    ASSERT_TRUE(a.w) << type;
    // Set before the rebuild below, so that the block and the derived count compared at the end
    // both come from the changed value.
    if (type == 1) a.w->F_pKonstruktion->FV_AL_dAnzahlPfosten = -1;
    FensterLoescheFensterErgebnis(&a.result);
    ASSERT_EQ(FensterErzeugeV3(type, &a.w, 0.32f, 2.5f, 0.1f, 0.2f, &a.result), 1);
    const std::vector<uint8_t> first = Block(a.w);
    ASSERT_FALSE(first.empty());
    // Window a is still compared further down, so its handle has to stay usable after this call.
    FensterFreeAll();  // restore into fresh state
    Window b;
    ASSERT_EQ(FensterRekonstruierenBeimLaden(&b.w, 0.32f, first.data(),
                                             static_cast<int32_t>(first.size()), &b.result),
              1)
        << type;
    EXPECT_EQ(b.w->F_Typ, type);
    EXPECT_EQ(b.w->F_pErgebnis, &b.result);
    EXPECT_EQ(b.result.lAnzahlInstanzen, 1u);
    // Saving the restored window must give the same bytes, which covers each stored field without
    // naming it.
    EXPECT_EQ(Block(b.w), first) << type;
    EXPECT_EQ(FensterTestGeometrischGleich(a.w, b.w), 1) << type;
    // The rebuilt derived fields agree too.
    const FENSTER_KONSTRUKTION *ra = a.w->F_pKonstruktion, *rb = b.w->F_pKonstruktion;
    // Fatal on purpose of the memcmp below: with unequal counts it would read past the end of the
    // shorter outline.
    ASSERT_EQ(ra->FK_UmrissRahmen.lAnzahl, rb->FK_UmrissRahmen.lAnzahl);
    EXPECT_EQ(std::memcmp(ra->FK_UmrissRahmen.pPunkte, rb->FK_UmrissRahmen.pPunkte,
                          sizeof(FENSTER_PUNKT) * static_cast<size_t>(ra->FK_UmrissRahmen.lAnzahl)),
              0);
    EXPECT_EQ(ra->FK_lAnzahlPfosten, rb->FK_lAnzahlPfosten);
  }
}

TEST_F(FitoutTest, RestoreOverwritesWallThicknessAndReserves) {
  Window a;
  a.w = Make(1, &a.result);
  // A marker in a reserve field, which has to be 0 again after loading.
  a.w->F_pKonstruktion->FK_dReserve1[0] = 77;
  std::vector<uint8_t> blk = Block(a.w);
  Window b;
  ASSERT_EQ(FensterRekonstruierenBeimLaden(&b.w, 0.5f, blk.data(), static_cast<int32_t>(blk.size()),
                                           &b.result),
            1);
  // The thickness passed when loading wins over the one in the block, in the construction as
  // centimetres and in the handle as metres.
  EXPECT_EQ(b.w->F_pKonstruktion->FK_dWandDicke, 0.5f * 100.0);
  EXPECT_EQ(b.w->F_pKonstruktion->FK_dReserve1[0], 0);
  EXPECT_EQ(b.w->F_WandDicke, 0.5f);
}

TEST_F(FitoutTest, RefusedBlocks) {
  Window a;
  a.w = Make(0, &a.result);
  const std::vector<uint8_t> good = Block(a.w);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool db;
  };
  std::vector<Case> cases;
  // Each case starts from a fresh copy of the good block, so it carries just the one change and a
  // refusal can be traced to it.
  auto with = [&](const char* name, auto change, bool db = false) {
    std::vector<uint8_t> b = good;
    change(b);
    cases.push_back({name, b, db});
  };
  // The low byte comes first, so clearing byte 4 turns 0x0101 into 0x0100.
  with("version 0x0100", [](std::vector<uint8_t>& b) { b[4] = 0x00; });
  with("one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); });
  with("one byte long", [](std::vector<uint8_t>& b) { b.push_back(0); });
  with("cut inside the record", [](std::vector<uint8_t>& b) { b.resize(500); });
  with("cut inside the head", [](std::vector<uint8_t>& b) { b.resize(12); });
  with("wrong version text", [](std::vector<uint8_t>& b) { b[25] = 'X'; });
  // At 224 bytes each, 100000000 elements would take 22400000000 bytes, more than an int32_t can
  // hold, so a size worked out in 32 bits would wrap. The block itself keeps its 1211 bytes.
  with("element count too large", [](std::vector<uint8_t>& b) {
    const int32_t n = 100000000;
    std::memcpy(b.data() + 35 + 796, &n, 4);
  });
  with("roof flag on a construction window", [](std::vector<uint8_t>& b) { b[12] = 1; });
  with("unknown construction type", [](std::vector<uint8_t>& b) { b[16] = 7; });
  // The ordinary loader takes this shorter head, as the next test but one shows for type 1; the
  // database entry must refuse it.
  with("earlier form to the database entry", [](std::vector<uint8_t>& b) {
    b.erase(b.begin(), b.begin() + 20);
    const int32_t head[2] = {0, 0};
    b.insert(b.begin(), reinterpret_cast<const uint8_t*>(head),
             reinterpret_cast<const uint8_t*>(head) + 8);
  }, true);
  for (const Case& c : cases) {
    Window b;
    const int32_t size = static_cast<int32_t>(c.bytes.size());
    const int32_t ok = c.db ? FensterRekonstruierenBeimLadenDB(&b.w, 0.3f, 0, c.bytes.data(), size, &b.result)
                            : FensterRekonstruierenBeimLaden(&b.w, 0.3f, c.bytes.data(), size, &b.result);
    EXPECT_EQ(ok, 0) << c.name;
    // A refused load may leave a handle behind, but never one with a construction attached.
    if (b.w) {
      EXPECT_EQ(b.w->F_pKonstruktion, nullptr) << c.name;
    }
  }
  Window n;
  EXPECT_EQ(FensterRekonstruierenBeimLaden(&n.w, 0.3f, nullptr, 100, &n.result), 0);
  EXPECT_EQ(FensterRekonstruierenBeimLaden(nullptr, 0.3f, good.data(), 100, &n.result), 0);
}

TEST_F(FitoutTest, EarlierBlockWithoutTag) {
  Window a;
  a.w = Make(1, &a.result);
  std::vector<uint8_t> b = Block(a.w);
  // Replaces the 20 byte head with two integers, the second being the construction type; version
  // text and records stay as they are.
  b.erase(b.begin(), b.begin() + 20);
  const int32_t head[2] = {0, 1};
  b.insert(b.begin(), reinterpret_cast<const uint8_t*>(head),
           reinterpret_cast<const uint8_t*>(head) + 8);
  Window r;
  ASSERT_EQ(FensterRekonstruierenBeimLaden(&r.w, 0.32f, b.data(), static_cast<int32_t>(b.size()),
                                           &r.result),
            1);
  EXPECT_EQ(r.w->F_Typ, 1);
  EXPECT_EQ(r.w->F_pKonstruktion->FK_Art, 5);
}

TEST_F(FitoutTest, DamagedBlocksNeverCrash) {
  Window a;
  a.w = Make(2, &a.result);
  const std::vector<uint8_t> good = Block(a.w);
  // A fixed seed repeats the same damage on every run, so a reported round can be reproduced.
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> b = good;
    const int flips = 1 + static_cast<int>(rng() % 8);
    // A position may be hit twice or receive the value it already had, so a block can come through
    // unchanged. Acceptance is therefore allowed in the rounds without a cut.
    for (int i = 0; i < flips; ++i) b[rng() % b.size()] = static_cast<uint8_t>(rng());
    const bool cut = round % 3 == 0;
    // The remainder is below the old size, so a cut block is always shorter. It can also be empty,
    // in which case data() may be null.
    if (cut) b.resize(rng() % b.size());
    Window r;
    const int32_t ok = FensterRekonstruierenBeimLaden(&r.w, 0.3f, b.data(), static_cast<int32_t>(b.size()), &r.result);
    // A block cut short is refused; one taken gives a window that saves again.
    if (cut) EXPECT_EQ(ok, 0) << round;
    if (ok) {
      ASSERT_NE(r.w, nullptr) << round;
      EXPECT_FALSE(Block(r.w).empty()) << round;
    }
  }
}
