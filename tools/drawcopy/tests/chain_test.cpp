// The chain check on a real drawing: addresses outside the file or off the
// chunk grid, chunk chains that end early, run on, or run too long.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "libs/drawdir/tests/dwgimage.h"
#include "tools/drawcopy/engine/copylog.h"
#include "tools/drawcopy/tests/testsupport.h"
#include "testing/tempdir.h"

namespace fs = std::filesystem;
using namespace drawcopy;

namespace {

// Each test gets a fresh drawing on disk, opened so that its links can be rewritten, and a log at
// level 9. CheckChain answers true for a broken chain.
class ChainCheck : public ::testing::Test {
 protected:
  TestTempDir tmp_{"drawcopy_chain"};
  void SetUp() override {
    dir = tmp_.path();
    std::vector<uint8_t> img = MakeDrawing();
    std::ofstream(dir / "d.vx6", std::ios::binary).write(reinterpret_cast<const char*>(img.data()), img.size());
    size = static_cast<int64_t>(img.size());
    f = VXOpenVx3((dir / "d.vx6").c_str(), 4);
    ASSERT_GE(f, 0);
    log.Start((dir / "d.err").string(), 9);
  }
  void TearDown() override {
    log.Close();
    // gtest runs TearDown even after a failed assertion in SetUp, so the file may never have been
    // opened.
    if (f >= 0) VXCloseVx3(f);
    fs::remove_all(dir);
  }
  // The first four bytes of a chunk hold the address of the next one; the other 28 go back as they
  // were read.
  void Link(TLglAddr chunk, TLglAddr to) {
    uint8_t c[32];
    ASSERT_EQ(VXBlockRead(chunk, c, 32, f), 32);
    std::memcpy(c, &to, 4);
    ASSERT_EQ(VXBlockWrite(chunk, c, 32, f), 32);
  }
  // Closes the log before reading its file, so a test calls this after its last check of a chain.
  std::string Log() {
    log.Close();
    return ReadText(dir / "d.err");
  }

  fs::path dir;
  int64_t size = 0;
  int32_t f = -1;
  // Declared before log, whose callback appends to it: members are destroyed in reverse order, so
  // the vector outlives the log.
  std::vector<std::string> progress;
  CopyLog log{Messages(), [this](const std::string& s) { progress.push_back(s); }};
};

// The first of five chunks, 32 bytes apart at offsets 32 to 160 of page 1. The log writes this
// address in hexadecimal, 0001:0020.
const TLglAddr kLayer{1, 32};

}  // namespace

TEST_F(ChainCheck, ARecordOfFiveChunksEndingNilPasses) {
  EXPECT_FALSE(CheckChain(log, "L", kLayer, f, size, 62, kClassSettings));
  // The nil address is an empty chain, not a broken one.
  EXPECT_FALSE(CheckChain(log, "L", TLglAddr{0xFFFF, 0}, f, size, 62, kClassSettings));
  EXPECT_FALSE(log.Opened());
}

TEST_F(ChainCheck, AnAddressOffTheGridIsReportedInProgressAndLog) {
  // Offset 34 is not a multiple of four.
  EXPECT_TRUE(CheckChain(log, "CopyEntities - ent_addr", TLglAddr{1, 34}, f, size, 41, kClassEntity));
  ASSERT_EQ(progress.size(), 2u);
  EXPECT_EQ(progress[0], "není platnou adresou v");
  EXPECT_EQ(progress[1], "CopyEntities - ent_addr");
  EXPECT_EQ(Log(), "Chyba elementu      : Řetězec prvků je poškozen (CopyEntities - ent_addr)\n");
}

TEST_F(ChainCheck, AChainRunningOnIntoAnotherPageIsBroken) {
  Link(TLglAddr{1, 96}, TLglAddr{2, 0});  // the third chunk
  EXPECT_TRUE(CheckChain(log, "WALLS", kLayer, f, size, 62, kClassSettings));
  // The address logged is that of the chain's start, not of the third chunk (0001:0060), where the
  // bad link stands.
  EXPECT_EQ(Log(),
            "Obecná chyba        : Vnitřní základní řetězec je poškozen (WALLS) (addr = 0001:0020)\n"
            "Chyba VXP hlavičky  : Řetězec fólií je poškozen (WALLS)\n");
}

TEST_F(ChainCheck, AChainOutsideTheFileIsBroken) {
  Link(TLglAddr{1, 64}, TLglAddr{40, 32});
  EXPECT_TRUE(CheckChain(log, "WALLS", kLayer, f, size, 62, kClassSettings));
  EXPECT_NE(Log().find("Vnitřní základní řetězec je poškozen (WALLS) (addr = 0001:0020)"), std::string::npos);
}

TEST_F(ChainCheck, ALoopIsTooLong) {
  // No nil is ever reached now, so only the limit of 32 ends the walk, in its seventh lap of five
  // chunks.
  Link(TLglAddr{1, 160}, kLayer);  // the fifth chunk back to the first
  EXPECT_TRUE(CheckChain(log, "WALLS", kLayer, f, size, 62, kClassSettings));
  EXPECT_NE(Log().find("Obecná chyba        : Vnitřní základní řetězec má více než 32 prvků (WALLS) (addr = 0001:0020)\n"),
            std::string::npos);
}
