// Tests of loading libraries, starting programs, opening files with their
// programs and the single-instance guard.
#include "platform/sys/process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/sys/dynlib.h"
#include "platform/sys/errors.h"
#include "platform/sys/instance.h"
#include "platform/sys/paths.h"
#include "tempdir.h"
#include "testing/waituntil.h"

using namespace plat;

namespace {

TEST(PlatLibrary, MissingLibraryGivesAnError) {
  EXPECT_EQ(LoadLibrary("nosuchlibrary_adplat"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_NE(LibraryError().find("nosuchlibrary_adplat"), std::string::npos) << LibraryError();
  EXPECT_EQ(LoadLibrary("/no/such/libx.so"), nullptr);
  EXPECT_FALSE(LibraryError().empty());
}

TEST(PlatLibrary, LoadsByNameBesideTheProgram) {
  for (const char* name : {"adplattest", "ADPLATTEST.DLL", "libadplattest.so"}) {
    LibHandle lib = LoadLibrary(name);
    ASSERT_NE(lib, nullptr) << name << ": " << LibraryError();
    auto twice = GetProc<int32_t (*)(int32_t)>(lib, "AdPlatTestTwice");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice(21), 42);
    EXPECT_EQ(GetProcAddress(lib, "NoSuchEntry"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_NE(LibraryError().find("NoSuchEntry"), std::string::npos);
    EXPECT_TRUE(FreeLibrary(lib));
  }
}

TEST(PlatLibrary, FindLoadedLibraryAnswersOnlyForALoadedLibrary) {
  // Not loaded: not found, and the look-up does not load it.
  EXPECT_EQ(FindLoadedLibrary("adplattest"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(FindLoadedLibrary("adplattest"), nullptr);
  LibHandle lib = LoadLibrary("adplattest");
  ASSERT_NE(lib, nullptr) << LibraryError();
  for (const char* name : {"adplattest", "ADPLATTEST.DLL", "libadplattest.so"}) {
    LibHandle found = FindLoadedLibrary(name);
    ASSERT_EQ(found, lib) << name;
    EXPECT_NE(GetProcAddress(found, "AdPlatTestTwice"), nullptr);
    EXPECT_TRUE(FreeLibrary(found));
  }
  EXPECT_TRUE(FreeLibrary(lib));
  EXPECT_EQ(FindLoadedLibrary("adplattest"), nullptr);
  EXPECT_EQ(FindLoadedLibrary(""), nullptr);
}

TEST(PlatLibrary, ModuleFolderIsTheFolderOfTheCodesOwnFile) {
  LibHandle lib = LoadLibrary("adplattest");
  ASSERT_NE(lib, nullptr) << LibraryError();
  void* entry = GetProcAddress(lib, "AdPlatTestTwice");
  ASSERT_NE(entry, nullptr);
  // The test library and the platform library are built beside the tests.
  EXPECT_EQ(ModuleFolder(entry), ProgramFolder());
  EXPECT_EQ(ModuleFolder(reinterpret_cast<const void*>(&LoadLibrary)), ProgramFolder());
  EXPECT_TRUE(FreeLibrary(lib));
  EXPECT_EQ(ModuleFolder(nullptr), "");
}

TEST(PlatProcess, ArgumentsReachTheProgramUnchanged) {
  TempDir dir;
  int code = -1;
  // No shell: the text is one file name, nothing in it is run.
  const std::string name = "a b; touch hacked $(x) `y`";
  ASSERT_TRUE(StartProcess("touch", {name}, dir.path(), &code));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / name));
  EXPECT_FALSE(std::filesystem::exists(dir / "hacked"));
  ASSERT_TRUE(StartProcess("false", {}, "", &code));
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(StartProcess("no-such-program-adplat", {}, ""));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(StartProcess("true", {}, dir / "missing"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

// A run with a time limit: its status when it ends, stopped with whatever
// it started when the time runs out or the caller gives up, -1 when it
// cannot start.
TEST(PlatProcess, RunForATimeAtMost) {
  TempDir dir;
  int code = -1;
  EXPECT_EQ(RunProcessFor("sh", {"-c", "exit 4"}, "", 5000, nullptr, &code), 0);
  EXPECT_EQ(code, 4);
  // The shell's own child would outlive it without its process group.
  const std::string late = dir / "late";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunProcessFor("sh", {"-c", "(sleep 1; touch '" + late + "') & sleep 30"}, "", 200, nullptr, &code), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  static int polls = 0;
  polls = 0;
  EXPECT_EQ(RunProcessFor("sleep", {"30"}, "", 10000, [] { return ++polls > 3; }, &code), 2);
  EXPECT_EQ(RunProcessFor("no-such-program-adplat", {}, "", 1000, nullptr, &code), -1);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(std::filesystem::exists(late)) << "a child of the stopped program lived on";
}

// A child that runs until it is killed.
int Spin(void*) {
  volatile bool spin = true;
  while (spin) {
  }
  return 0;
}

TEST(PlatProcess, ForkedChildEndsOrIsKilled) {
  int code = 7;
  int pid = ForkChild([](void* arg) { return *static_cast<int*>(arg); }, &code);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitProcess(pid), 7);
  EXPECT_EQ(WaitProcess(pid), -1);  // reaped already
  pid = ForkChild(Spin, nullptr);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(KillProcess(pid));
  EXPECT_EQ(WaitProcess(pid), 128 + 9);
  EXPECT_FALSE(KillProcess(0));
}

// A child of ForkChild ends with its parent, even when the parent is killed
// outright (SIGKILL): it does not run on under another parent.
int g_grandchildPipe = -1;
int ForksAGrandchildAndSpins(void*) {
  const int grandchild = ForkChild(Spin, nullptr);
  if (grandchild <= 0 || write(g_grandchildPipe, &grandchild, sizeof grandchild) != sizeof grandchild) return 3;
  return Spin(nullptr);
}

TEST(PlatProcess, AForkedChildEndsWithItsKilledParent) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  g_grandchildPipe = fds[1];
  const int middle = ForkChild(ForksAGrandchildAndSpins, nullptr);
  ASSERT_GT(middle, 0);
  int grandchild = 0;
  ASSERT_EQ(read(fds[0], &grandchild, sizeof grandchild), ssize_t(sizeof grandchild));
  close(fds[0]);
  close(fds[1]);
  ASSERT_GT(grandchild, 0);
  EXPECT_FALSE(ProcessStartStamp(grandchild).empty());
  EXPECT_FALSE(ForkParentGone());  // this process was not forked by ForkChild
  ASSERT_TRUE(KillProcess(middle));
  EXPECT_EQ(WaitProcess(middle), 128 + 9);
  WaitUntil([&] { return ProcessStartStamp(grandchild).empty(); }, std::chrono::seconds(10),
            std::chrono::milliseconds(1));
  EXPECT_EQ(ProcessStartStamp(grandchild), "") << "the grandchild runs on without its parent";
  if (!ProcessStartStamp(grandchild).empty()) kill(grandchild, SIGKILL);
}

TEST(PlatProcess, StartStampTellsARunningProcessFromAnEndedOne) {
  const std::string self = ProcessStartStamp(CurrentProcessId());
  ASSERT_FALSE(self.empty());
  EXPECT_EQ(ProcessStartStamp(CurrentProcessId()), self);
  int pid = ForkChild(Spin, nullptr);
  ASSERT_GT(pid, 0);
  const std::string child = ProcessStartStamp(pid);
  EXPECT_FALSE(child.empty());
  EXPECT_EQ(ProcessStartStamp(pid), child);
  ASSERT_TRUE(KillProcess(pid));
  // Ended, though not yet waited for.
  WaitUntil([&] { return ProcessStartStamp(pid).empty(); }, std::chrono::seconds(60), std::chrono::milliseconds(1));
  EXPECT_EQ(ProcessStartStamp(pid), "");
  EXPECT_EQ(WaitProcess(pid), 128 + 9);
  EXPECT_EQ(ProcessStartStamp(0), "");
  EXPECT_EQ(ProcessStartStamp(-4), "");
  EXPECT_FALSE(HostName().empty());
}

TEST(PlatProcess, ParameterTextsSplit) {
  using V = std::vector<std::string>;
  struct Case {
    const char* params;
    V args;
  } cases[] = {
      {"", V{}},
      {"  a  b ", V{"a", "b"}},
      {"\"C:\\Program Files\\x\" /s", V{"C:\\Program Files\\x", "/s"}},
      {"\"\" x", V{"", "x"}},
      {"a;rm -rf|b", V{"a;rm", "-rf|b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitParams(c.params), c.args) << c.params;
}

TEST(PlatProcess, ShellExecuteResults) {
  TempDir dir;
  EXPECT_EQ(ShellExecute(dir / "missing.pdf", "", ""), 2);
  EXPECT_EQ(ShellExecute("x.pdf", "", dir / "nofolder"), 3);
  EXPECT_EQ(ShellExecute("", "", ""), 2);
  // An executable runs with its parameters, in the folder.
  WriteText(dir / "make.sh", "#!/bin/sh\necho \"$1\" > out.txt\n");
  std::filesystem::permissions(dir / "make.sh", std::filesystem::perms::owner_all);
  EXPECT_GT(ShellExecute("MAKE.SH", "\"one two\"", dir.path()), 32);
  WaitUntil([&] { return ReadText(dir / "out.txt") == "one two\n"; });
  EXPECT_EQ(ReadText(dir / "out.txt"), "one two\n");
}

TEST(PlatInstance, OnlyOneHolderAtATime) {
  TempDir dir;
  InstanceGuard first, second;
  bool running = true;
  ASSERT_TRUE(first.Acquire("VELMAR_IS_ALREADY_RUNNING", &running, dir.path()));
  EXPECT_FALSE(running);
  EXPECT_EQ(first.LockPath(), dir / "VELMAR_IS_ALREADY_RUNNING.lock");
  EXPECT_FALSE(second.Acquire("VELMAR_IS_ALREADY_RUNNING", &running, dir.path()));
  EXPECT_TRUE(running);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  first.Release();
  // Given up, the guard leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "VELMAR_IS_ALREADY_RUNNING.lock"));
  EXPECT_TRUE(second.Acquire("VELMAR_IS_ALREADY_RUNNING", &running, dir.path()));
  EXPECT_TRUE(second.Held());
  // A taker that locked the file the holder removed as it gave up takes
  // the new one: one holder at a time still.
  {
    const std::string path = dir / "VELMAR_IS_ALREADY_RUNNING.lock";
    const int stale = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(stale, 0);
    second.Release();
    ASSERT_EQ(::flock(stale, LOCK_EX | LOCK_NB), 0);  // the removed file, locked
    InstanceGuard third, fourth;
    EXPECT_TRUE(third.Acquire("VELMAR_IS_ALREADY_RUNNING", &running, dir.path()));
    EXPECT_FALSE(fourth.Acquire("VELMAR_IS_ALREADY_RUNNING", &running, dir.path()));
    EXPECT_TRUE(running);
    ::close(stale);
  }

  InstanceGuard odd;
  ASSERT_TRUE(odd.Acquire("../x/y", &running, dir.path()));  // the name cannot leave the folder
  EXPECT_EQ(odd.LockPath(), dir / "_._x_y.lock");
  EXPECT_FALSE(odd.Acquire("", &running, dir.path()));
  EXPECT_FALSE(running);
}

}  // namespace
