// Power cut during a save with pending undo steps: at every sync of the save
// the power goes, only what was synced before survives, and the drawing and
// its reopened journals agree: the journals keep exactly the steps the
// drawing's pages hold, and undoing them all gives the drawing as last saved.
#include <map>

#include "kernel/database/tests/save_fixture.h"
#include "kernel/database/undo.h"

namespace {

// Cuts the power at the Nth sync: that sync and every operation after it
// fail. Of the watched files, the content each had at its last successful
// sync is kept as what the disk holds.
struct PowerCutFiles : ISaveFiles {
  ISaveFiles real;
  int cutAt = 0;
  int syncs = 0;
  bool cut = false;
  std::map<std::string, std::vector<uint8_t>> durable;  // watched file -> its synced bytes

  static std::vector<uint8_t> Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Sync(plat::FileHandle h) override {
    if (cut || ++syncs == cutAt) {
      cut = true;
      return false;
    }
    if (!real.Sync(h)) return false;
    // The synced file is the watched one whose bytes the handle holds.
    std::vector<uint8_t> bytes(size_t(plat::GetFileSize(h)));
    int64_t at = plat::SetFilePointer(h, 0, plat::SeekFrom::Current);
    uint32_t done = 0;
    plat::SetFilePointer(h, 0, plat::SeekFrom::Begin);
    if (!bytes.empty()) plat::ReadFile(h, bytes.data(), uint32_t(bytes.size()), &done);
    plat::SetFilePointer(h, at, plat::SeekFrom::Begin);
    for (auto& [name, kept] : durable)
      if (Read(name) == bytes) kept = bytes;
    return true;
  }
  plat::FileHandle Create(const std::string& n) override { return cut ? plat::kInvalidHandle : real.Create(n); }
  bool Write(plat::FileHandle h, const void* b, uint32_t n) override { return !cut && real.Write(h, b, n); }
  bool Close(plat::FileHandle h) override {
    real.Close(h);
    return !cut;
  }
  bool Rename(const std::string& f, const std::string& t) override { return !cut && real.Rename(f, t); }
  bool Link(const std::string& f, const std::string& t) override { return !cut && real.Link(f, t); }
  bool Remove(const std::string& n) override { return !cut && real.Remove(n); }
};

void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

}  // namespace

class PowerCutTest : public SaveTest {
 protected:
  void TearDown() override {
    UndoJournalsClose();
    SaveTest::TearDown();
  }
  void Step() {
    UndoBeginStep();
    TEntRec e;
    EntInit(e, VXEntLin);
    e.lin.pt1 = {1, 2, 0};
    e.lin.pt2 = {3, 4, 0};
    ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
    UndoNoteAdded(e);
    UndoEndStepText(ShortStr<8>("ADD"));
  }
};

TEST_F(PowerCutTest, SaveWithPendingUndoStepsCutAtEverySync) {
  int k = 1;
  for (; k < 100; ++k) {
    const std::string name = "pc" + std::to_string(k);
    const std::string undo = (dir_ / ("U" + name + ".JNL")).string(), redo = (dir_ / ("R" + name + ".JNL")).string();
    ASSERT_EQ(Open(name.c_str()), kDwgOk);
    ASSERT_TRUE(UndoJournalsOpen(CurDwgFile(), undo, redo));
    AddLines(2);
    ASSERT_EQ(DwgSafeSave(), kSaveOk);  // the last saved drawing: 2 lines, no step
    const std::string work = Dwg()->file->name.str();
    PowerCutFiles f;
    f.cutAt = k;
    f.durable[work] = Bytes(work);
    for (int i = 0; i < 3; ++i) Step();  // three steps, each flushed when it ends
    f.durable[undo] = Bytes(undo);
    f.durable[redo] = Bytes(redo);
    SaveFilesSet(&f);
    int16_t r = DwgSafeSave();
    SaveFilesSet(nullptr);
    if (!f.cut) {
      EXPECT_EQ(r, kSaveOk);
      break;
    }
    EXPECT_EQ(r, kSaveFailed) << k;
    // The power is gone: the disk holds what was synced.
    UndoJournalsClose();
    Crash();
    const std::string again = "rc" + std::to_string(k);
    WriteBytes(dir_ / (again + ".vx6"), f.durable[work]);
    WriteBytes(undo, f.durable[undo]);
    WriteBytes(redo, f.durable[redo]);
    ASSERT_EQ(Open(again.c_str()), kDwgOk) << k;
    ASSERT_TRUE(UndoJournalsReopen(CurDwgFile(), undo, redo)) << k;
    const int32_t lines = Count();
    EXPECT_TRUE(lines == 2 || lines == 5) << k << " " << lines;
    int undone = 0;
    while (undone < 10 && UndoStepGlobal()) ++undone;
    EXPECT_EQ(undone, lines - 2) << k;
    EXPECT_EQ(Count(), 2) << k;
    UndoJournalsClose();
    CloseDrawingOnExit();
  }
  EXPECT_GT(k, 3);  // the journals, the work file and the new copy are synced
  EXPECT_LT(k, 100);
}
