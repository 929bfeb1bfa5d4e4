// Storage freed by undoable steps and taken again by work that keeps no
// undo note (here: new layers): the chunks the journals' images name stay
// reserved while their steps are in the journals, so every undo, after any
// mix of adds, deletes, undo, redo, saves and a reopen after a crash, gives
// back exactly the entities there were before the step; the chunks come
// free again when the journals drop the steps.
#include <string>
#include <vector>

#include "kernel/database/pagestore.h"
#include "kernel/database/tests/save_fixture.h"
#include "kernel/database/undo.h"

namespace {

// One entity as the drawing holds it: where, and its end points.
struct Held {
  uint32_t at;
  float x1, y1, x2, y2;
  bool operator==(const Held& o) const {
    return at == o.at && x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
  }
};
using Snapshot = std::vector<Held>;

std::string Show(const Snapshot& s) {
  std::string t;
  for (const Held& h : s) t += std::to_string(h.at) + ":" + std::to_string(int(h.x1)) + " ";
  return t;
}

class UndoReuseTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    ASSERT_EQ(Open("Reuse"), kDwgOk);
    undo_ = (dir_ / "UNDO3.JNL").string();
    redo_ = (dir_ / "REDO3.JNL").string();
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), undo_, redo_));
  }
  void TearDown() override {
    UndoJournalsClose();
    SaveTest::TearDown();
  }

  Snapshot Now() {
    Snapshot s;
    for (const TEntRec& e : Entities(DwgCurLayer()))
      s.push_back({LglAddrToU32(e.own), e.lin.pt1.x, e.lin.pt1.y, e.lin.pt2.x, e.lin.pt2.y});
    return s;
  }

  // A step adding n lines, each told apart by its first x.
  void AddStep(int n) {
    UndoBeginStep();
    for (int i = 0; i < n; ++i) {
      TEntRec e;
      EntInit(e, VXEntLin);
      e.lin.pt1 = {float(next_), 1, 0};
      e.lin.pt2 = {float(next_) + 3, float(i), 0};
      next_++;
      ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
      UndoNoteAdded(e);
    }
    UndoEndStepText(ShortStr<8>("ADD"));
  }
  // A step deleting the first n entities of the current layer.
  void DeleteStep(int n) {
    UndoBeginStep();
    for (int i = 0; i < n; ++i) {
      std::vector<TEntRec> all = Entities(DwgCurLayer());
      ASSERT_FALSE(all.empty());
      TEntRec e = all.front();
      UndoNoteDeleted(e);
      ASSERT_TRUE(EntDelete(e));
    }
    UndoEndStepText(ShortStr<8>("DEL"));
  }
  // Work without an undo note takes storage: a new layer (five chunks).
  void Unnoted() { NewLayer(("X" + std::to_string(layers_++)).c_str()); }

  // A crash after a save: the pages as saved and the journals as they are
  // are what the next run finds; it opens them again.
  void CrashAndReopen() {
    ASSERT_EQ(DwgSafeSave(), kSaveOk);
    const std::vector<uint8_t> pages = Bytes(Dwg()->file->name.str());
    const std::vector<uint8_t> u = Bytes(undo_), r = Bytes(redo_);
    UndoJournalsClose();
    Crash();
    const std::string again = "Again" + std::to_string(reopens_++);
    for (auto [path, bytes] : {std::pair{dir_ / (again + ".vx6"), pages}, {std::filesystem::path(undo_), u},
                               {std::filesystem::path(redo_), r}}) {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ASSERT_EQ(Open(again.c_str()), kDwgOk);
    ASSERT_TRUE(UndoJournalsReopen(CurDwgFile(), undo_, redo_));
  }

  // Whether the store hands out chunk `at` before it has to append a page
  // (every chunk taken is given back).
  static bool HandsOut(TPageFile* f, const TLglAddr& at) {
    const int16_t pages = f->pageCount;
    std::vector<TLglAddr> taken;
    bool met = false;
    while (f->pageCount == pages && taken.size() < 100000) {
      TLglAddr a = kNilAddr;
      TChunk* c = nullptr;
      if (!BlockAlloc(f, a, c)) break;
      taken.push_back(a);
      met = met || LglAddrEqual(a, at);
    }
    for (const TLglAddr& a : taken) EXPECT_TRUE(BlockFree(f, a));
    return met;
  }

  std::string undo_, redo_;
  int next_ = 0, layers_ = 0, reopens_ = 0;
};

// Each sequence: A<n> a step adding n lines, D<n> a step deleting the
// first n, X work without a note taking storage, U undo, R redo, S save,
// O a crash after a save and the reopen. Every undo must give back the
// entities before its step and every redo those after it; at the end every
// step is undone back to the start.
TEST_F(UndoReuseTest, EveryUndoGivesBackThePreviousEntities) {
  const char* const cases[] = {
      "A4 D2 X X A2",                    // delete, then the storage taken by others and by a new step
      "A3 D1 X D1 X A3 D2 X",            // several deletes, each followed by other work
      "A5 D3 X U U R X R X A1",          // undo and redo across the foreign storage
      "A4 D2 U X R X U X",               // the redone delete's chunks are held again
      "A4 D4 X U X D2 X A2 X U U",       // a new step cuts the redo steps
      "A3 D2 S X A2 S X D1",             // saves in between
      "A4 D2 X O X A1 X D1 X U O X U X", // reopens: the kept steps' chunks are held again
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    std::vector<Snapshot> undo, redo;
    Snapshot start = Now();
    for (const char* p = c; *p;) {
      if (*p == ' ') {
        ++p;
        continue;
      }
      const char op = *p++;
      int n = 0;
      while (*p >= '0' && *p <= '9') n = n * 10 + (*p++ - '0');
      switch (op) {
        case 'A':
        case 'D':
          undo.push_back(Now());
          redo.clear();
          op == 'A' ? AddStep(n) : DeleteStep(n);
          break;
        case 'X': Unnoted(); break;
        case 'U':
          ASSERT_FALSE(undo.empty());
          redo.push_back(Now());
          ASSERT_TRUE(UndoStepGlobal());
          ASSERT_EQ(Now(), undo.back()) << Show(Now()) << "| " << Show(undo.back());
          undo.pop_back();
          break;
        case 'R':
          ASSERT_FALSE(redo.empty());
          undo.push_back(Now());
          ASSERT_TRUE(RedoStep());
          ASSERT_EQ(Now(), redo.back());
          redo.pop_back();
          break;
        case 'S': ASSERT_EQ(DwgSafeSave(), kSaveOk); break;
        case 'O': CrashAndReopen(); break;
      }
      ASSERT_EQ(UndoStepCount(), int(undo.size()));
      ASSERT_EQ(RedoStepCount(), int(redo.size()));
    }
    while (!undo.empty()) {
      Unnoted();
      ASSERT_TRUE(UndoStepGlobal());
      ASSERT_EQ(Now(), undo.back()) << "undo back to the start, " << undo.size() << " left";
      undo.pop_back();
    }
    EXPECT_EQ(Now(), start);
    EXPECT_TRUE(Sites().empty());
    ASSERT_TRUE(UndoJournalsRestart());  // the next case starts from this drawing
  }
}

// The chunks are held only while a journal holds a step naming them: a new
// step cutting the redo steps, a restart and a close let them go, and the
// storage is then used again rather than the file growing.
TEST_F(UndoReuseTest, ChunksComeFreeWhenTheJournalDropsTheirSteps) {
  TPageFile* f = CurDwgFile();
  AddStep(6);
  EXPECT_EQ(BlockHeldCount(f), 0);  // nothing freed yet
  const TLglAddr first = Entities(DwgCurLayer()).front().own;
  DeleteStep(3);
  const int deleted = BlockHeldCount(f);
  EXPECT_GT(deleted, 0);
  EXPECT_FALSE(HandsOut(f, first)) << "a held chunk was handed out";
  ASSERT_TRUE(UndoStepGlobal());  // back in use; the redo step names no image
  EXPECT_EQ(BlockHeldCount(f), 0);
  ASSERT_TRUE(RedoStep());
  EXPECT_EQ(BlockHeldCount(f), deleted);
  ASSERT_TRUE(UndoStepGlobal());
  AddStep(2);
  ASSERT_TRUE(UndoStepGlobal());  // the redo step's images name the removed lines
  EXPECT_GT(BlockHeldCount(f), 0);
  AddStep(1);  // cuts the redo step
  EXPECT_EQ(BlockHeldCount(f), 0);

  DeleteStep(3);
  EXPECT_EQ(BlockHeldCount(f), deleted);
  ASSERT_TRUE(UndoJournalsRestart());
  EXPECT_EQ(BlockHeldCount(f), 0);
  EXPECT_TRUE(HandsOut(f, first));

  DeleteStep(2);
  EXPECT_GT(BlockHeldCount(f), 0);
  UndoJournalsClose();
  EXPECT_EQ(BlockHeldCount(f), 0);
  EXPECT_TRUE(Sites().empty());
}

}  // namespace
