// The pages the machine holds while it runs (macro/vmpages.h): code and
// stack across page ends, writes through a held page and through the page
// cache seen by each other, and held pages that the cache evicted meanwhile.

#include <climits>
#include <cstring>
#include <string>

#include "kernel/database/pagestore.h"
#include "macro/tests/macro_fixture.h"
#include "macro/vmpages.h"

namespace {

// A scratch page file of `pages` pages whose data bytes all hold `mark`,
// written back: fetching all its pages pushes every other page out of a
// cache of fewer slots.
class FloodFile {
 public:
  FloodFile(const std::string& path, int pages, uint8_t mark) : pages_(pages), mark_(mark) {
    ok_ = PageFileAlloc(file_) && PageFileCreate(Str255(path), file_);
    for (int p = 0; ok_ && p < pages_; ++p) {
      uint8_t* buf = nullptr;
      ok_ = p < file_->pageCount ? PageFetch(file_, int16_t(p), buf, true) : PageAppend(file_, int16_t(p), buf);
      if (ok_) std::memset(buf + kVmPageHeader, mark_, kPageSize - kVmPageHeader);
    }
    ok_ = ok_ && PageCacheFlush(file_);
  }
  ~FloodFile() {
    if (file_) PageFileClose(file_, true);
    PageFileFree(file_);
  }
  bool Ok() const { return ok_; }
  // Brings every page of the file into the cache.
  void Flood() {
    for (int p = 0; p < pages_; ++p) {
      uint8_t* buf = nullptr;
      PageFetch(file_, int16_t(p), buf, false);
    }
  }
  // Whether every data byte of every page still holds the mark.
  bool Intact() {
    for (int p = 0; p < pages_; ++p) {
      uint8_t* buf = nullptr;
      if (!PageFetch(file_, int16_t(p), buf, false)) return false;
      for (int i = kVmPageHeader; i < kPageSize; ++i)
        if (buf[i] != mark_) return false;
    }
    return true;
  }

 private:
  TPageFile* file_ = nullptr;
  int pages_;
  uint8_t mark_;
  bool ok_ = false;
};

// More pages than the test cache holds.
int FloodPages() { return KernelGlobals->PageCache->count + 8; }

// The cache's own buffer of machine address a, as VmPageGet gives it.
uint8_t* CacheByte(int32_t a, bool forWrite) {
  bool failed = false;
  uint8_t* buf = VmPageGet(KernelGlobals->VmMemStore, a / kVmPageData, failed, forWrite);
  return buf ? buf + kVmPageHeader + a % kVmPageData : nullptr;
}

// A program that adds 1 to its integer variable "v" and halts; run again
// from "main" each time.
VmAsm Counter() {
  VmAsm a;
  a.Jump("main").Label("v").I16(0);
  a.Label("main").Load(2, "v").PushInt(1).Op(0).Store(2, "v").Halt();
  return a;
}

}  // namespace

TEST_F(MacroTest, CodeRunsOnAcrossAPageEndWhereverItsOperandsAreCut) {
  // The opcode of a 4-byte literal at each place around the end of page 0:
  // its operand ends there, is cut 3/1, 2/2 or 1/3, or lies wholly on page 1.
  for (int32_t at : {4059, 4060, 4061, 4062, 4063}) {
    SCOPED_TRACE(at);
    VmAsm a;
    a.Jump("main").Label("back").Halt();
    a.Zeros(at - a.Here());
    a.Label("main").PushLong(0x11223344).PushInt(5).PushInt(7).Op(0).Jump("back");
    ASSERT_TRUE(MacroClose());  // before the file is written again: the last run's pages go back first
    Load(a);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(State(), kVmHalted);
    EXPECT_TRUE(errors_.errors.empty());
    ASSERT_EQ(Depth(), 6);
    EXPECT_EQ(TopInt(), 12);
    EXPECT_EQ(VmPeekLong(KernelGlobals->VmStackTop - 6), 0x11223344);
  }
}

TEST_F(MacroTest, TheStackRunsOnAcrossAPageEndAndBackAndLandsInBothPagesOfTheFile) {
  // The stack base 2 bytes before the end of page 0: the first long lies
  // across it, and is popped and pushed again there.
  VmAsm a;
  a.Label("main").PushLong(1000).Op(65).I16(5).PushInt(30000).PushInt(10000).Op(0).Halt();
  Load(a, 4062);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(State(), kVmHalted);
  EXPECT_TRUE(errors_.errors.empty());
  ASSERT_EQ(Depth(), 6);
  EXPECT_EQ(TopInt(), -25536);
  EXPECT_EQ(VmPeekLong(4062), 1005);
  ASSERT_TRUE(MacroClose());
  const std::string bytes = ProgramFileBytes(ProgramPath(), 4062, 6);
  EXPECT_EQ(bytes, std::string("\xED\x03\x00\x00\x40\x9C", 6));  // 1005, then -25536
}

TEST_F(MacroTest, WritesThroughHeldPagesAndThroughTheCacheSeeEachOther) {
  const VmAsm a = Counter();
  Load(a);
  const int32_t v = a.Address("v");
  EXPECT_EQ(Run(), 0);
  // The machine's write is in the cache's own buffer.
  ASSERT_NE(CacheByte(v, false), nullptr);
  EXPECT_EQ(CacheByte(v, false)[0], 1);

  // A write straight into the cache's buffer is what the held page reads.
  uint8_t* p = CacheByte(v, true);
  p[0] = 41;
  p[1] = 0;
  VmSetEntry(a.Address("main"));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(VmPeekInt(v), 42);

  // Written back by a flush, the page is marked changed again by the next
  // write through the held page, so the file gets that one too.
  ASSERT_TRUE(PageCacheFlush(KernelGlobals->VmMemStore));
  VmSetEntry(a.Address("main"));
  EXPECT_EQ(Run(), 0);
  ASSERT_TRUE(MacroClose());
  EXPECT_EQ(ProgramFileBytes(ProgramPath(), v, 2), std::string("\x2B\x00", 2));  // 43
  EXPECT_TRUE(errors_.errors.empty());
}

TEST_F(MacroTest, HeldPagesEvictedBetweenRunsAreTakenAgainFromTheFile) {
  const VmAsm a = Counter();
  Load(a);
  FloodFile flood((dir_ / "work" / "FLOOD.VXX").string(), FloodPages(), 0x5A);
  ASSERT_TRUE(flood.Ok());
  EXPECT_EQ(Run(), 0);
  flood.Flood();  // the program's pages go out, its change written back
  VmSetEntry(a.Address("main"));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(VmPeekInt(a.Address("v")), 2);
  EXPECT_TRUE(flood.Intact());  // nothing written into the slots the pages had
  EXPECT_TRUE(errors_.errors.empty());
}

namespace {

// A run-error sink that, like a key wait that redraws the drawing, brings
// other pages in: every page the machine held is evicted.
struct FloodingErrors : RecordingErrors {
  FloodFile* flood = nullptr;
  void RunError(int16_t n, PCStr text) override {
    RecordingErrors::RunError(n, text);
    if (flood) flood->Flood();
  }
};

}  // namespace

TEST_F(MacroTest, APageEvictedWhileAnInstructionRunsIsNotWrittenThroughItsOldSlot) {
  // -7 pushed and dropped (the stack page checked and trusted), then an
  // addition on the empty stack: the first pop's underflow floods the
  // cache, and the addition still pushes its result at the base, which
  // must land in the program file, not in the slot the stack page had.
  VmAsm a;
  a.Label("main").PushInt(7).Op(5).Op(74).I16(-2).Op(0).Halt();
  const int32_t base = 6000;
  Load(a, base);
  VmPokeWord(base, 0xEEEE);
  FloodFile flood((dir_ / "work" / "FLOOD.VXX").string(), FloodPages(), 0x5A);
  ASSERT_TRUE(flood.Ok());
  FloodingErrors sink;
  sink.flood = &flood;
  VmSetErrorSink(&sink);
  EXPECT_EQ(Run(), 0);
  VmSetErrorSink(&errors_);
  ASSERT_FALSE(sink.errors.empty());
  EXPECT_EQ(sink.errors.front().first, 77);
  EXPECT_TRUE(flood.Intact());
  EXPECT_EQ(VmPeekWord(base), 0);  // a refused pop gives 0: 0 + 0
  ASSERT_TRUE(MacroClose());
  EXPECT_EQ(ProgramFileBytes(ProgramPath(), base, 2), std::string("\x00\x00", 2));
}

TEST_F(MacroTest, AHeldPageIsNotUsedOnceItsProgramIsClosed) {
  const VmAsm a = Counter();
  Load(a);
  EXPECT_EQ(Run(), 0);
  ASSERT_TRUE(MacroClose());
  int32_t out = 0;
  EXPECT_FALSE(VmPeek(&out, a.Address("v"), 2));  // no memory open: refused, not read from the old slot
  EXPECT_EQ(out, 0);
  // Opened again: the file has what the run left.
  ASSERT_EQ(MacroLoadChecked(Str255(ProgramPath())), MacroLoadResult::Ok);
  EXPECT_EQ(VmPeekInt(a.Address("v")), 1);
}

TEST_F(MacroTest, AddressesFarBelowMemoryAreRefusedWhateverPagesAreHeld) {
  // The run loop's held pages answer only for their own page: an address
  // near the lowest 32-bit one is a run error, read or written.
  for (uint8_t op : {uint8_t(54), uint8_t(56)}) {
    SCOPED_TRACE(int(op));
    VmAsm a;
    a.Label("main").PushInt(1).Op(5);  // the stack page checked and trusted
    if (op == 56) a.PushInt(7);        // the value a store would write
    a.PushLong(INT32_MIN + 16).Op(op).I16(2).Halt();
    errors_.errors.clear();
    ASSERT_TRUE(MacroClose());
    Load(a);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(errors_.Last(), kVmErrBadCode);
    EXPECT_EQ(State(), kVmStopped);
  }
}
