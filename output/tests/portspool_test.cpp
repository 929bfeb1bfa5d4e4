// The port job queue and the printer thread with LPT1 and LPT2 mapped to
// files: the copy to the port, the order of two jobs, the block size of a
// write, a port that cannot be opened, cancel and close while spooling.
#include "output/portspool.h"

#include <chrono>
#include <thread>

#include "drivers/include/prnout.h"
#include "kernel/base/paths.h"
#include "output/tests/output_fixture.h"
#include "platform/ui/msgbox.h"
#include "testing/waituntil.h"

namespace {

std::vector<std::string> g_boxes;
int RecordBox(const std::string& text, const std::string&, unsigned) {
  g_boxes.push_back(text);
  return plat::IDOK;
}

class PortSpoolTest : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    if (HasFatalFailure()) return;
    previous_ = plat::SetMessageBoxHandler(&RecordBox);
    g_boxes.clear();
    std::filesystem::create_directories(dir_ / "swp");
    std::filesystem::create_directories(dir_ / "ports");
    WriteAll((dir_ / "voxt.cfg").string(), "[ROOT]\r\nPATHSWP=" + (dir_ / "swp").string() +
                                               "/\r\nPLOT2BLOCKS=100\r\n");
    CfgPathsInit(dir_.string());
    PrnoutSetPort("LPT1", ("file:" + Port("lpt1")).c_str());
    PrnoutSetPort("LPT2", ("file:" + Port("lpt2")).c_str());
    PrnoutSetPort("LPT3", ("file:" + (dir_ / "missing" / "lpt3").string()).c_str());
  }
  void TearDown() override {
    PortSpoolTerminateAndWait();
    plat::SetMessageBoxHandler(previous_);
    OutputTest::TearDown();
  }
  std::string Port(const char* n) const { return (dir_ / "ports" / n).string(); }
  // Waits until the printer thread has ended and its end handler has run.
  static void Settle() {
    WaitUntil([] {
      PortSpoolPoll();
      return !PortSpoolBusy() && PortSpoolQueued() == 0;
    });
    PortSpoolPoll();
  }
  int SpoolFiles() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_ / "swp")) n += e.is_regular_file();
    return n;
  }
  plat::MessageBoxHandler previous_ = nullptr;
};

TEST_F(PortSpoolTest, TwoJobsToLpt1GoOneAfterTheOther) {
  std::string first, second;
  EXPECT_EQ(QueuePortJob(0, first), 0);
  EXPECT_NE(first.find("print1.tmp"), std::string::npos) << first;
  WriteAll(first, "IN;SP1;PU0,0;PD100,0;");
  MarkLastJobReady();
  EXPECT_TRUE(PortSpoolBusy());
  EXPECT_EQ(QueuePortJob(0, second), 0);  // a thread is busy: not tested
  EXPECT_NE(second.find("print2.tmp"), std::string::npos) << second;
  WriteAll(second, "IN;SP2;");
  MarkLastJobReady();
  Settle();
  EXPECT_FALSE(PortSpoolBusy());
  // The port is a file here: the second job took its place after the first.
  EXPECT_EQ(ReadAll(Port("lpt1")), "IN;SP2;");
  EXPECT_EQ(SpoolFiles(), 0);
  EXPECT_EQ(PortSpoolCounter(), 1);  // the queue ran empty
  EXPECT_TRUE(g_boxes.empty());
}

// Another program spooling into the same folder holds "print1.tmp": the
// job takes the next free name and leaves that file as it was.
TEST_F(PortSpoolTest, ASpoolFileOfAnotherProgramIsPassedOver) {
  const std::string theirs = (dir_ / "swp" / "print1.tmp").string();
  WriteAll(theirs, "IN;SP9;");
  std::string ours;
  EXPECT_EQ(QueuePortJob(0, ours), 0);
  EXPECT_NE(ours.find("print2.tmp"), std::string::npos) << ours;
  WriteAll(ours, "IN;SP1;");
  MarkLastJobReady();
  Settle();
  EXPECT_EQ(ReadAll(Port("lpt1")), "IN;SP1;");
  EXPECT_EQ(ReadAll(theirs), "IN;SP9;");
}

TEST_F(PortSpoolTest, BlockCountsFromTheStationFile) {
  EXPECT_EQ(PortBlockCount(0), 2);
  EXPECT_EQ(PortBlockCount(1), 64);  // 100 is limited to 64
  EXPECT_EQ(PortBlockCount(2), 2);
  // A spool file of exactly one write's size (2 x 128 bytes) arrives whole.
  std::string f;
  ASSERT_EQ(QueuePortJob(0, f), 0);
  const std::string data(256, 'x');
  WriteAll(f, data);
  MarkLastJobReady();
  Settle();
  EXPECT_EQ(ReadAll(Port("lpt1")), data);
}

TEST_F(PortSpoolTest, APortThatCannotBeOpenedEndsTheJobWithAMessage) {
  std::string f;
  EXPECT_NE(QueuePortJob(2, f), 0);  // the port test fails at the start
  g_boxes.clear();
  WriteAll(f, "IN;");
  MarkLastJobReady();
  Settle();
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("lpt3"), std::string::npos) << g_boxes[0];
  EXPECT_FALSE(PortSpoolLastMessage().empty());
  EXPECT_EQ(SpoolFiles(), 0);  // the spool file is removed all the same
}

TEST_F(PortSpoolTest, AJobWithoutOutputIsDropped) {
  std::string f;
  ASSERT_EQ(QueuePortJob(0, f), 0);
  WriteAll(f, "partial");
  DropLastPortJob();
  EXPECT_EQ(PortSpoolQueued(), 0);
  EXPECT_EQ(SpoolFiles(), 0);
  EXPECT_FALSE(std::filesystem::exists(Port("lpt1")));
}

TEST_F(PortSpoolTest, ClosingWhileSpoolingDiscardsEveryQueuedJob) {
  std::string big, waiting, unfinished;
  ASSERT_EQ(QueuePortJob(0, big), 0);
  WriteAll(big, std::string(16 << 20, 'p'));
  MarkLastJobReady();
  ASSERT_TRUE(PortSpoolBusy());
  QueuePortJob(0, waiting);
  WriteAll(waiting, "IN;");
  MarkLastJobReady();
  QueuePortJob(0, unfinished);
  WriteAll(unfinished, "IN;");
  PortSpoolTerminateAndWait();
  EXPECT_FALSE(PortSpoolBusy());
  EXPECT_EQ(PortSpoolQueued(), 0);
  EXPECT_EQ(SpoolFiles(), 0);
  // The aborted port job leaves the port's earlier contents: none here.
  EXPECT_FALSE(std::filesystem::exists(Port("lpt1")));
  // The end handler posted by the stopped thread finds nothing to do.
  PortSpoolPoll();
  EXPECT_FALSE(PortSpoolBusy());
  EXPECT_EQ(PortSpoolCounter(), 1);
}

}  // namespace
