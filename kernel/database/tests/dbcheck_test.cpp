// Run-time invariant checks: a broken invariant is reported through the
// database error path and the program goes on, in every build.
#include "kernel/database/dbcheck.h"

#include <string>

#include "kernel/base/fileio.h"
#include "kernel/database/tests/save_fixture.h"
#include "kernel/database/tests/store_fixture.h"
#include "platform/sys/files.h"

namespace {

TEST_F(StoreTest, AHeldInvariantReportsNothingAndIsEvaluatedOnce) {
  int evaluated = 0;
  EXPECT_TRUE(DB_INVARIANT(++evaluated == 1, kDbErrStoreInvariant, "held"));
  EXPECT_EQ(evaluated, 1);
  EXPECT_TRUE(port_.info.empty());
  EXPECT_TRUE(port_.log.empty());
  EXPECT_TRUE(port_.box.empty());
}

TEST_F(StoreTest, ABrokenInvariantIsReportedAndTheCallerGoesOn) {
  struct Case {
    int16_t site;
    const char* report;
  } cases[] = {
      {kDbErrStoreInvariant, "DB error 80"},
      {kDbErrSaveInvariant, "DB error 81"},
      {kDbErrUndoInvariant, "DB error 82"},
  };
  for (const Case& c : cases) {
    int evaluated = 0;
    const bool held = DB_INVARIANT(++evaluated == 2, c.site, "the count is two");
    EXPECT_FALSE(held);
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(port_.info, std::vector<std::string>{c.report});
    EXPECT_EQ(port_.box, std::vector<std::string>{c.report});
    ASSERT_EQ(port_.log.size(), 2u);
    EXPECT_EQ(port_.log[0], c.report);
    // The log names the invariant, the condition and the place.
    const std::string& detail = port_.log[1];
    EXPECT_NE(detail.find("the count is two"), std::string::npos) << detail;
    EXPECT_NE(detail.find("++evaluated == 2"), std::string::npos) << detail;
    EXPECT_NE(detail.find("dbcheck_test.cpp:"), std::string::npos) << detail;
    port_.Clear();
  }
}

TEST_F(StoreTest, WithoutAPortTheReportGoesToStandardError) {
  KernelGlobals->DbErrorPort = nullptr;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(DB_INVARIANT(false, kDbErrSaveInvariant, "no port"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("DB error 81"), std::string::npos) << err;
  EXPECT_NE(err.find("no port"), std::string::npos) << err;
  KernelGlobals->DbErrorPort = &port_;
}

// A work file cut short behind the store's back (another program, a full
// disk): closing it reports the broken invariant and still closes it.
TEST_F(StoreTest, AFileThatIsNoLongerWholePagesIsReportedAtClose) {
  ASSERT_TRUE(PageFileCreate(Path("d.vx6"), file_));
  TLglAddr a{};
  TChunk* p = nullptr;
  ASSERT_TRUE(BlockAlloc(file_, a, p));  // page 1
  ASSERT_TRUE(PageCacheFlush(file_));
  ASSERT_TRUE(plat::SetFileSize(FileCtlOsHandle(file_->file), kPageSize + 100));
  EXPECT_TRUE(PageFileClose(file_, false));
  EXPECT_EQ(Sites(), std::vector<int>{kDbErrStoreInvariant});
  EXPECT_FALSE(file_->isOpen);
}

// The same cut met by a save: the image would miss pages, so the save is
// refused with a report and the drawing stays open.
TEST_F(SaveTest, ASaveOfAWorkFileCutShortIsReportedAndRefused) {
  ASSERT_EQ(Open("Cut"), kDwgOk);
  AddLines(3);
  TPageFile* work = CurDwgFile();
  ASSERT_TRUE(PageCacheFlush(work));
  ASSERT_GT(work->pageCount, 1);
  ASSERT_TRUE(plat::SetFileSize(FileCtlOsHandle(work->file), (work->pageCount - 1) * kPageSize + 100));
  EXPECT_EQ(DwgSafeSave(), kSaveFailed);
  EXPECT_EQ(SaveLastFailedStep(), kSaveStepPrepare);
  EXPECT_EQ(Sites(), std::vector<int>{kDbErrSaveInvariant});
  EXPECT_TRUE(Dwg()->open);
  EXPECT_FALSE(Exists("cut.vx6"));
}

}  // namespace
