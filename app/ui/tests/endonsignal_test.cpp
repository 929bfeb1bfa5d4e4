// The window's end on an ending signal gives the single-instance guard up:
// the guard's lock file does not stay in the runtime folder after it.
#include "app/ui/endonsignal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "kernel/base/instance.h"

namespace fs = std::filesystem;

TEST(EndOnSignal, AnEndingSignalLeavesNoGuardLockFile) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    std::string made = (fs::temp_directory_path() / "endonsignal.XXXXXX").string();
    ASSERT_NE(mkdtemp(made.data()), nullptr);
    const fs::path run = made;
    const fs::path lock = run / (std::string(kInstanceGuardName) + ".lock");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The program as it runs: the guard held, the window's loop serving
      // the ending signals; then a signal comes.
      if (SingleInstanceAcquire(run.string()) != TInstanceStart::First) _exit(3);
      if (!fs::exists(lock)) _exit(4);
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      static int argc = 1;
      static char name[] = "archdesk";
      static char* argv[] = {name, nullptr};
      QCoreApplication app(argc, argv);
      EndSignalsServe();
      kill(getpid(), sig);
      app.exec();
      _exit(5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << sig;
    EXPECT_EQ(WEXITSTATUS(status), 0) << sig;
    EXPECT_FALSE(fs::exists(lock)) << sig << ": the guard's lock file stays";
    fs::remove_all(run);
  }
}
