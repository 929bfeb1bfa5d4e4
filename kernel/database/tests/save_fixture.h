#pragma once
// Set-up of the save tests: the open-drawing fixture with the save texts in
// its message file, a file table that fails the Nth operation of a save,
// and helpers that read the files a save leaves.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "kernel/database/save.h"
#include "kernel/database/tests/dwg_fixture.h"

// Fails the Nth operation (create, write, sync, close, rename, link, remove) and,
// in crash mode, every one after it: the process is gone from there on.
struct FaultFiles : ISaveFiles {
  ISaveFiles real;
  std::atomic<int> ops{0};
  int failAt = 0;
  bool crash = false;
  std::string failRenameTo;  // fails from the first rename to this name on (with failAt 0)
  std::atomic<bool> fired{false};

  bool Pass() {
    int n = ++ops;
    if (failAt > 0 && (n == failAt || (crash && n > failAt))) {
      fired = true;
      return false;
    }
    return true;
  }
  plat::FileHandle Create(const std::string& name) override {
    return Pass() ? real.Create(name) : plat::kInvalidHandle;
  }
  bool Write(plat::FileHandle h, const void* b, uint32_t n) override {
    // A failing write may still have put part of the data down.
    if (!Pass()) {
      if (n > 1) real.Write(h, b, n / 2);
      return false;
    }
    return real.Write(h, b, n);
  }
  bool Sync(plat::FileHandle h) override { return Pass() && real.Sync(h); }
  bool Close(plat::FileHandle h) override {
    if (!Pass()) {
      real.Close(h);  // the system closes what a dead process held
      return false;
    }
    return real.Close(h);
  }
  bool Rename(const std::string& f, const std::string& t) override {
    if (!failRenameTo.empty() && t == failRenameTo && failAt == 0) failAt = ops + 1;
    return Pass() && real.Rename(f, t);
  }
  bool Link(const std::string& f, const std::string& t) override { return Pass() && real.Link(f, t); }
  bool Remove(const std::string& n) override { return Pass() && real.Remove(n); }
};

// A whole file's bytes (empty when it cannot be read).
inline std::vector<uint8_t> FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<uint8_t> b(size_t(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(b.data()), std::streamsize(b.size()));
  return b;
}

struct RecordingSavePort : ISavePort {
  std::vector<std::pair<std::string, bool>> errors;
  std::vector<std::string> saved;
  void SaveError(PCStr t, bool warning) override { errors.emplace_back(StrStd(t), warning); }
  void DrawingSaved(PCStr f) override { saved.push_back(StrStd(f)); }
};

class SaveTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    WriteSaveMessages();
    SaveSetPort(&port_);
    SaveFilesSet(nullptr);
  }
  void TearDown() override {
    SaveThreadWait();
    SaveFilesSet(nullptr);
    SaveSetPort(nullptr);
    AutoSaveSetInterval(0);
    AutoSaveSetClock(nullptr);
    DrawingDbTest::TearDown();
  }

  void WriteSaveMessages() {
    const std::map<int, std::string> texts = DwgTexts({
        {298, " on"},   {299, " off"},          {29, ".VXU"},           {1273, "ARCH"},
        {2016, "Save error: "}, {1158, "not saved"}, {1159, "save running"}, {1160, " (kept open)"},
        {kMsgDbTrace, ", trace"}});
    MsgFileFree();
    ASSERT_TRUE(LoadTestMessages(dir_ / "save.msg", texts, 5000));
  }

  static std::vector<uint8_t> Bytes(const std::filesystem::path& p) { return FileBytes(p); }
  bool Exists(const std::string& leaf) { return std::filesystem::exists(dir_ / leaf); }

  // Entities on the current layer.
  int32_t Count() {
    TLyrRec l;
    return GetLyr(DwgCurLayer(), l) ? l.cnt : -1;
  }
  void AddLines(int n) {
    for (int i = 0; i < n; ++i) {
      TEntRec e;
      EntInit(e, VXEntLin);
      e.lin.pt1 = {float(i), 1, 2};
      e.lin.pt2 = {float(i) + 10, 5, 7};
      ASSERT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
    }
  }
  // The process ends here: nothing is renamed or deleted. (A save has
  // written every changed page before it touched a file, so closing the
  // work file writes nothing more.)
  void Crash() {
    TOpenDrawing* d = Dwg();
    PageFileFree(d->file);
    d->open = d->locked = d->isNew = d->readOnly = 0;
  }

  RecordingSavePort port_;
};
