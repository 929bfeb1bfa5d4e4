// Copies that cannot be made whole: a target whose writes fail part way (the
// file may grow no further, as on a full disk) and a source whose chains
// loop back on themselves. Each run fails with exit code 1 and a Czech
// message naming the cause, and an older target stays as it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "libs/drawdir/include/drawdir.h"
#include "libs/drawdir/tests/interop/libdb_fixture.h"
#include "tools/drawcopy/tests/testsupport.h"

namespace fs = std::filesystem;

namespace {

// Runs the program with args; no file it writes may grow beyond maxFileSize
// bytes (-1: no limit), a write past it fails as on a full disk. A run that
// has not ended after 30 s is killed and gives -2. The exit code; the
// output in *out.
// With `asUserHas` the size limit comes as a shell's ulimit -f sets it: the
// signal of a write past it keeps its default (it would end the process).
int RunLimited(const std::vector<std::string>& args, std::string* out, long long maxFileSize = -1,
               bool asUserHas = false) {
  const std::string outPath = (fs::temp_directory_path() / ("drawcopy_fail_" + std::to_string(getpid()))).string();
  pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen("/dev/null", "r", stdin)) _exit(126);
    FILE* f = std::freopen(outPath.c_str(), "w", stdout);
    if (f) dup2(fileno(stdout), 2);
    if (maxFileSize >= 0) {
      // the write fails instead of ending the process, unless the program is
      // left to see to that itself
      signal(SIGXFSZ, asUserHas ? SIG_DFL : SIG_IGN);
      rlimit r{rlim_t(maxFileSize), rlim_t(maxFileSize)};
      if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(125);
    }
    std::vector<char*> argv;
    std::string prog = DrawcopyPath();
    argv.push_back(prog.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(prog.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool killed = false;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      killed = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (out) *out = ReadText(outPath);
  fs::remove(outPath);
  if (killed) return -2;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

VXEntRec Line(float y) {
  VXEntRec e;
  std::memset(&e, 0, sizeof e);
  EXPECT_TRUE(VXEntInit(&e, 1));
  e.lin.pt1 = TVec3{0, y, 0};
  e.lin.pt2 = TVec3{100, y, 0};
  return e;
}

class FailedCopy : public LibDbTest {
 protected:
  // The source with `lines` lines on its first layer, the prototype, and an
  // older target (a drawing of its own) whose bytes are kept.
  void MakeFiles(int lines) {
    NewDrawing("plan");
    NewDrawing("proto");
    NewDrawing("stary");
    int32_t f = VXOpenVx3(PathOf("plan.vx6").c_str(), 4);
    ASSERT_GE(f, 0);
    VXLyrRec l;
    ASSERT_TRUE(VXLyrFirst(&l, f));
    VXLyrSet(&l, f);
    for (int i = 0; i < lines; ++i) {
      VXEntRec e = Line(float(i));
      ASSERT_FALSE(VXIsNil(VXEntAdd(&e, f))) << i;
    }
    ASSERT_TRUE(VXCloseVx3(f));
    old_ = ReadText(PathOf("stary.vx6"));
    ASSERT_FALSE(old_.empty());
  }
  std::vector<std::string> Args(const std::vector<std::string>& more = {}) {
    std::vector<std::string> a{PathOf("plan.vx6"), PathOf("stary.vx6"), "--prototype", PathOf("proto.vx6")};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  }
  // The older target as it was, and no aside file beside it.
  void ExpectTargetKept(const std::string& what) {
    EXPECT_EQ(ReadText(PathOf("stary.vx6")), old_) << what;
    for (const auto& e : fs::directory_iterator(dir_))
      EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << what << ": " << e.path();
  }
  std::string old_;
};

}  // namespace

// The target may grow by 0, 1, 2, ... pages beyond the prototype: every
// run whose copy does not fit fails, names why and leaves the older
// target; the first run with room enough replaces it with the whole copy.
TEST_F(FailedCopy, ATargetThatCannotGrowFailsTheRunAndKeepsTheOlderTarget) {
  ASSERT_NO_FATAL_FAILURE(MakeFiles(1500));
  const long long proto = static_cast<long long>(fs::file_size(PathOf("proto.vx6")));
  int failed = 0;
  bool whole = false;
  for (int pages = 0; pages <= 200 && !whole; ++pages) {
    std::string out;
    const int rc = RunLimited(Args(), &out, proto + pages * 4096LL);
    const std::string what = "room for " + std::to_string(pages) + " pages: " + out;
    if (rc == 0) {
      whole = true;
      break;
    }
    ++failed;
    EXPECT_EQ(rc, 1) << what;
    EXPECT_NE(out.find("Cíl nelze zapsat celý, zůstává, jak byl!"), std::string::npos) << what;
    EXPECT_NE(out.find("stary.vx6: cíl by přesáhl největší dovolenou velikost souboru"), std::string::npos) << what;
    EXPECT_EQ(out.find("V cíli chybí záznamů zdroje"), std::string::npos) << what;
    ExpectTargetKept(what);
  }
  EXPECT_GT(failed, 10);
  ASSERT_TRUE(whole);
  // The copy that fitted holds every line.
  int32_t f = VXOpenVx3(PathOf("stary.vx6").c_str(), 3);
  ASSERT_GE(f, 0);
  VXLyrRec l;
  ASSERT_TRUE(VXLyrFirst(&l, f));
  EXPECT_EQ(l.cnt, 1500);
  VXCloseVx3(f);
}

// Under a file size limit set as a shell sets it (ulimit -f, SIGXFSZ at its
// default) the run is not killed by the signal: the write fails as on a
// full disk, the run ends with code 1 and its own message, and neither the
// aside file nor a changed target is left.
TEST_F(FailedCopy, AFileSizeLimitEndsTheRunWithItsOwnMessage) {
  ASSERT_NO_FATAL_FAILURE(MakeFiles(1500));
  const long long proto = static_cast<long long>(fs::file_size(PathOf("proto.vx6")));
  for (long long room : {proto + 4096LL, proto / 2}) {
    std::string out;
    const int rc = RunLimited(Args(), &out, room, true);
    const std::string what = "limit " + std::to_string(room) + ": " + out;
    EXPECT_EQ(rc, 1) << what;
    EXPECT_NE(out.find("stary.vx6: cíl by přesáhl největší dovolenou velikost souboru"), std::string::npos) << what;
    EXPECT_NE(out.find("Program bude ukončen!"), std::string::npos) << what;
    ExpectTargetKept(what);
    // The source is whole: its log names no fault of it (a write that the
    // limit refused is no missing record of the source).
    const fs::path log = PathOf("plan.err");
    const std::string logged = fs::exists(log) ? ReadText(log) : std::string();
    EXPECT_EQ(logged.find("Prvek nenalezen"), std::string::npos) << what << "\n" << logged;
    fs::remove(log);
  }
}

// A chain of the source that leads back into itself ends the run as damage
// at once, with or without -b, instead of copying (and logging) for ever.
TEST_F(FailedCopy, ALoopedChainIsDamageNotAnEndlessCopy) {
  struct Case {
    const char* name;
    bool layerChain;  // else the first layer's entity chain
    bool toSelf;      // the last record leads to itself, else to the first
    std::vector<std::string> flags;
    const char* chain;
  };
  const Case cases[] = {
      {"entity chain back to its head", false, false, {}, "řetěz prvků fólie"},
      {"entity chain back to its head, -b", false, false, {"-b"}, "řetěz prvků fólie"},
      {"entity leading to itself", false, true, {}, "řetěz prvků fólie"},
      {"layer chain back to its head", true, false, {}, "řetěz fólií"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "work");
    ASSERT_NO_FATAL_FAILURE(MakeFiles(5));
    int32_t f = VXOpenVx3(PathOf("plan.vx6").c_str(), 4);
    ASSERT_GE(f, 0);
    VXLyrRec first;
    ASSERT_TRUE(VXLyrFirst(&first, f));
    if (c.layerChain) {
      VXLyrRec last = first, nx;
      while (!VXIsNil(last.next) && VXLyrNext(&last, &nx, f) && !VXLyrNil(&nx)) last = nx;
      last.next = first.own;
      ASSERT_TRUE(VXPutLyr(&last, f));
    } else {
      VXEntRec e;
      ASSERT_TRUE(VXEntGet(&e, first.lastEnt, f));
      e.next = c.toSelf ? e.own : first.firstEnt;
      ASSERT_TRUE(VXEntUpdate1(&e, f));
    }
    ASSERT_TRUE(VXCloseVx3(f));
    std::string out;
    EXPECT_EQ(RunLimited(Args(c.flags), &out), 1) << out;
    EXPECT_NE(out.find("Zdroj je poškozen, cíl zůstává, jak byl!"), std::string::npos) << out;
    EXPECT_NE(out.find(std::string(c.chain)), std::string::npos) << out;
    EXPECT_NE(out.find("vrací do sebe (smyčka)"), std::string::npos) << out;
    ExpectTargetKept(c.name);
    // The log names the loop once and stays small.
    const std::string log = ReadText(PathOf("plan.err"));
    EXPECT_LT(log.size(), 4096u);
    EXPECT_NE(log.find("smyčka"), std::string::npos);
  }
}

// A target that cannot be made names its own cause, never the prototype;
// a target naming a folder is refused instead of becoming a hidden file
// in it.
TEST_F(FailedCopy, ATargetThatCannotBeMadeNamesWhy) {
  ASSERT_NO_FATAL_FAILURE(MakeFiles(3));
  fs::create_directories(dir_ / "paths");
  fs::create_directories(dir_ / "slozka");
  struct Case {
    std::string target;
    const char* cause;
  };
  const Case cases[] = {
      {PathOf("chybi/kopie.vx6"), "složka cíle neexistuje"},
      {PathOf((std::string(260, 'a') + ".vx6").c_str()), "název cíle je příliš dlouhý"},
      {PathOf("paths") + "/", "cíl je složka, ne soubor"},
      {PathOf("slozka"), "cíl je složka, ne soubor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    std::string out;
    EXPECT_EQ(RunLimited({PathOf("plan.vx6"), c.target, "--prototype", PathOf("proto.vx6")}, &out), 1) << out;
    EXPECT_NE(out.find("Cíl nelze vytvořit!"), std::string::npos) << out;
    EXPECT_NE(out.find(c.cause), std::string::npos) << out;
    EXPECT_EQ(out.find("prototyp"), std::string::npos) << out;
  }
  // A name the file system takes is copied, its aside name shortened.
  const std::string longest = "ž" + std::string(245, 'a') + "ů.vx6";  // 255 bytes
  std::string out;
  EXPECT_EQ(RunLimited({PathOf("plan.vx6"), PathOf(longest.c_str()), "--prototype", PathOf("proto.vx6")}, &out), 0)
      << out;
  EXPECT_TRUE(fs::exists(dir_ / longest)) << out;
  // A symbol file is made in its target folder too.
  const std::string symbols = PathOf("okno.sm5");
  int32_t f = VXOpenSm3(symbols.c_str(), 10);
  ASSERT_GE(f, 0);
  VXEntRec e = Line(1);
  ASSERT_FALSE(VXIsNil(VXEntAdd(&e, f)));
  ASSERT_TRUE(VXCloseSm3(f));
  EXPECT_EQ(RunLimited({symbols, PathOf("chybi/okno.sm5")}, &out), 1) << out;
  EXPECT_NE(out.find("Cíl nelze vytvořit!"), std::string::npos) << out;
  EXPECT_NE(out.find("složka cíle neexistuje"), std::string::npos) << out;
  EXPECT_TRUE(fs::is_empty(dir_ / "paths"));
  EXPECT_TRUE(fs::is_empty(dir_ / "slozka"));
  ExpectTargetKept("targets that cannot be made");
}

// The chain of a symbol file loops as a layer's does.
TEST_F(FailedCopy, ALoopedSymbolFileChainIsDamage) {
  const std::string source = PathOf("okno.sm5");
  int32_t f = VXOpenSm3(source.c_str(), 10);
  ASSERT_GE(f, 0);
  for (int i = 0; i < 3; ++i) {
    VXEntRec e = Line(float(i));
    ASSERT_FALSE(VXIsNil(VXEntAdd(&e, f)));
  }
  VXEntRec e;
  ASSERT_TRUE(VXEntGet(&e, VXEntFirst(f), f));
  const TLglAddr first = e.own;
  while (!VXIsNil(e.next)) ASSERT_TRUE(VXEntGet(&e, e.next, f));
  e.next = first;
  ASSERT_TRUE(VXEntUpdate1(&e, f));
  ASSERT_TRUE(VXCloseSm3(f));
  std::string out;
  EXPECT_EQ(RunLimited({source, PathOf("kopie.sm5")}, &out), 1) << out;
  EXPECT_NE(out.find("Zdroj je poškozen, cíl zůstává, jak byl!"), std::string::npos) << out;
  EXPECT_NE(out.find("řetěz prvků souboru symbolů se na adrese"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(PathOf("kopie.sm5")));
}
