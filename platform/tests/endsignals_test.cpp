// Tests of the ending signals' watch: a child's end or an ending signal,
// whichever comes first, and a process ended by a signal it had caught.
#include "platform/sys/endsignals.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include "platform/sys/process.h"

using namespace plat;

namespace {

int EndsWithThree(void*) { return 3; }
int SleepsLong(void*) {
  sleep(30);
  return 0;
}
int EndsBySighup(void*) {
  CatchEndSignals();
  EndBySignal(SIGHUP);
}

TEST(PlatEndSignals, TheChildsEndIsItsExitCodeOrItsSignal) {
  ASSERT_GE(CatchEndSignals(), 0);
  int signal = -1;
  const int child = ForkChild(&EndsWithThree, nullptr);
  ASSERT_GT(child, 0);
  EXPECT_EQ(WaitChildOrEndSignal(child, &signal), 3);
  EXPECT_EQ(signal, 0);
  const int killed = ForkChild(&SleepsLong, nullptr);
  ASSERT_GT(killed, 0);
  ASSERT_TRUE(KillProcess(killed));
  EXPECT_EQ(WaitChildOrEndSignal(killed, &signal), 128 + SIGKILL);
  EXPECT_EQ(signal, 0);
}

TEST(PlatEndSignals, AnEndingSignalEndsTheWaitWhileTheChildRuns) {
  ASSERT_GE(CatchEndSignals(), 0);
  const int child = ForkChild(&SleepsLong, nullptr);
  ASSERT_GT(child, 0);
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    ASSERT_EQ(kill(getpid(), sig), 0);  // caught: the process goes on
    int signal = 0;
    EXPECT_EQ(WaitChildOrEndSignal(child, &signal), -1);
    EXPECT_EQ(signal, sig);
  }
  KillProcess(child);
  EXPECT_EQ(WaitProcess(child), 128 + SIGKILL);
}

TEST(PlatEndSignals, AProcessEndsByTheSignalItCaught) {
  const int child = ForkChild(&EndsBySighup, nullptr);
  ASSERT_GT(child, 0);
  EXPECT_EQ(WaitProcess(child), 128 + SIGHUP);
}

}  // namespace
