// The journal file: steps, reading back, popping, and what opening keeps of
// a file cut or damaged at every byte of its last step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/database/undofile.h"

namespace {

class UndoFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("db4_jnl_" + std::to_string(getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    name_ = (dir_ / "undo1.jnl").string();
  }
  void TearDown() override {
    UndoFileClose(f_, false);
    std::filesystem::remove_all(dir_);
  }

  // A step of `notes` notes of `size` bytes each, filled with `fill`.
  void WriteStep(int notes, uint32_t size, uint8_t fill, const char* label) {
    ASSERT_TRUE(UndoFileBeginStep(f_));
    std::vector<uint8_t> p(size, fill);
    for (int i = 0; i < notes; i++) ASSERT_TRUE(UndoFileNote(f_, kUrChanged, p.data(), size));
    ASSERT_TRUE(UndoFileEndStep(f_, label, 8));
  }

  std::vector<uint8_t> Bytes() {
    std::ifstream in(name_, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void SetBytes(const std::vector<uint8_t>& b) {
    std::ofstream(name_, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  }

  std::filesystem::path dir_;
  std::string name_;
  TUndoFile f_;
};

TEST_F(UndoFileTest, StepsAreKeptAndReadBackInOrder) {
  ASSERT_TRUE(UndoFileCreate(f_, name_, kJournalUndo));
  WriteStep(2, 10, 0xA1, "FIRST");
  WriteStep(1, 300, 0xB2, "SECONDXX");
  ASSERT_EQ(f_.steps.size(), 2u);
  EXPECT_EQ(std::string(f_.steps[0].label, 8), "FIRST   ");
  EXPECT_EQ(f_.steps[1].notes, 1);

  UndoFileClose(f_, false);
  ASSERT_TRUE(UndoFileOpen(f_, name_, kJournalUndo));
  ASSERT_EQ(f_.steps.size(), 2u);
  EXPECT_EQ(f_.cutBytes, 0);
  std::vector<TUndoRecord> notes;
  ASSERT_TRUE(UndoFileReadStep(f_, 0, notes));
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1].kind, kUrChanged);
  EXPECT_EQ(notes[1].payload, std::vector<uint8_t>(10, 0xA1));
  ASSERT_TRUE(UndoFileReadStep(f_, 1, notes));
  EXPECT_EQ(notes[0].payload, std::vector<uint8_t>(300, 0xB2));
  // Serials go on after a reopen.
  WriteStep(1, 4, 1, "THIRD");
  EXPECT_GT(f_.steps[2].serial, f_.steps[1].serial);
}

TEST_F(UndoFileTest, PopDropAndClearCutTheFile) {
  ASSERT_TRUE(UndoFileCreate(f_, name_, kJournalRedo));
  WriteStep(1, 8, 1, "A");
  int64_t afterFirst = f_.size;
  WriteStep(3, 8, 2, "B");
  ASSERT_TRUE(UndoFilePopStep(f_));
  EXPECT_EQ(f_.size, afterFirst);
  EXPECT_EQ(int64_t(Bytes().size()), afterFirst);

  ASSERT_TRUE(UndoFileBeginStep(f_));
  EXPECT_FALSE(UndoFileBeginStep(f_));  // steps do not nest
  EXPECT_FALSE(UndoFilePopStep(f_));    // not while one is open
  ASSERT_TRUE(UndoFileNote(f_, kUrAdded, "12345678901234567890", 20));
  ASSERT_TRUE(UndoFileDropOpen(f_));
  EXPECT_EQ(f_.size, afterFirst);
  EXPECT_FALSE(UndoFileNote(f_, kUrAdded, "x", 1));  // no open step

  ASSERT_TRUE(UndoFileClear(f_));
  EXPECT_TRUE(f_.steps.empty());
  EXPECT_EQ(int64_t(Bytes().size()), kUndoFileHeaderSize);
}

// Notes of the open step wait in memory and go to the file in one write
// when enough are held, on a flush and before the end record; a crash
// while some are held loses the open step only, as a torn step.
TEST_F(UndoFileTest, HeldNotesAreWrittenBeforeTheStepEndsAndDroppedWithIt) {
  ASSERT_TRUE(UndoFileCreate(f_, name_, kJournalUndo));
  WriteStep(2, 10, 1, "KEPT");
  const int64_t kept = f_.size;
  ASSERT_TRUE(UndoFileBeginStep(f_));
  const int64_t begun = f_.size;
  const std::vector<uint8_t> p(1000, 7);
  ASSERT_TRUE(UndoFileNote(f_, kUrDeleted, p.data(), uint32_t(p.size())));
  EXPECT_EQ(int64_t(Bytes().size()), begun) << "one note is held";
  int n = 1;
  while (int64_t(Bytes().size()) == begun) {  // until enough is held to be written
    ASSERT_LT(n, 100);
    ASSERT_TRUE(UndoFileNote(f_, kUrDeleted, p.data(), uint32_t(p.size())));
    ++n;
  }
  EXPECT_EQ(int64_t(Bytes().size()), f_.size);
  ASSERT_TRUE(UndoFileNote(f_, kUrAdded, p.data(), 20));
  ASSERT_TRUE(UndoFileFlush(f_));
  EXPECT_EQ(int64_t(Bytes().size()), f_.size);
  ASSERT_TRUE(UndoFileNote(f_, kUrAdded, p.data(), 20));
  // The program dies here: the file holds the open step in part.
  const std::vector<uint8_t> torn = Bytes();
  ASSERT_TRUE(UndoFileEndStep(f_, "LAST", 4));
  std::vector<TUndoRecord> notes;
  ASSERT_TRUE(UndoFileReadStep(f_, 1, notes));
  EXPECT_EQ(int(notes.size()), n + 2);
  EXPECT_EQ(int64_t(Bytes().size()), f_.size);
  UndoFileClose(f_, false);
  SetBytes(torn);
  ASSERT_TRUE(UndoFileOpen(f_, name_, kJournalUndo));
  EXPECT_EQ(f_.steps.size(), 1u);
  EXPECT_EQ(f_.size, kept);
  // A dropped step takes its held notes with it.
  ASSERT_TRUE(UndoFileBeginStep(f_));
  ASSERT_TRUE(UndoFileNote(f_, kUrAdded, p.data(), 20));
  ASSERT_TRUE(UndoFileDropOpen(f_));
  EXPECT_EQ(f_.size, kept);
  WriteStep(1, 5, 3, "NEXT");
  ASSERT_TRUE(UndoFileReadStep(f_, 1, notes));
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].payload, std::vector<uint8_t>(5, 3));
}

TEST_F(UndoFileTest, OpenRefusesOtherFiles) {
  SetBytes({'n', 'o', 't', ' ', 'a', ' ', 'j', 'o', 'u', 'r', 'n', 'a', 'l', '!', '!', '!'});
  EXPECT_FALSE(UndoFileOpen(f_, name_, kJournalUndo));
  EXPECT_EQ(Bytes().size(), 16u);  // left untouched
  ASSERT_TRUE(UndoFileCreate(f_, name_, kJournalRedo));
  UndoFileClose(f_, false);
  EXPECT_FALSE(UndoFileOpen(f_, name_, kJournalUndo));  // a redo journal is not an undo journal
  auto b = Bytes();
  b[8] = 2;  // a later version
  SetBytes(b);
  EXPECT_FALSE(UndoFileOpen(f_, name_, kJournalRedo));
  EXPECT_FALSE(UndoFileOpen(f_, (dir_ / "missing.jnl").string(), kJournalUndo));
}

// A crash can leave the file cut anywhere in the last step, or with garbage
// in it: opening keeps exactly the steps before it, for every cut and every
// damaged byte.
TEST_F(UndoFileTest, TornOrDamagedLastStepIsDroppedWhole) {
  ASSERT_TRUE(UndoFileCreate(f_, name_, kJournalUndo));
  WriteStep(2, 5, 7, "KEEP");
  int64_t good = f_.size;
  WriteStep(2, 6, 9, "TORN");
  int64_t full = f_.size;
  UndoFileClose(f_, false);
  const std::vector<uint8_t> whole = Bytes();

  for (int64_t cut = good; cut < full; cut++) {
    SetBytes(std::vector<uint8_t>(whole.begin(), whole.begin() + cut));
    ASSERT_TRUE(UndoFileOpen(f_, name_, kJournalUndo)) << cut;
    EXPECT_EQ(f_.steps.size(), 1u) << cut;
    EXPECT_EQ(f_.size, good) << cut;
    EXPECT_EQ(int64_t(Bytes().size()), good) << cut;
    UndoFileClose(f_, false);
  }
  for (int64_t at = good; at < full; at++) {
    std::vector<uint8_t> b = whole;
    b[size_t(at)] ^= 0x5A;
    SetBytes(b);
    ASSERT_TRUE(UndoFileOpen(f_, name_, kJournalUndo)) << at;
    EXPECT_EQ(f_.steps.size(), 1u) << at;
    EXPECT_EQ(f_.size, good) << at;
    UndoFileClose(f_, false);
  }
  SetBytes(whole);
  ASSERT_TRUE(UndoFileOpen(f_, name_, kJournalUndo));
  EXPECT_EQ(f_.steps.size(), 2u);
}

}  // namespace
