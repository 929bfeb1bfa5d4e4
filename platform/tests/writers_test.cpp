// Tests of concurrent writers of one file and of the scratch files the
// atomic writers leave when they are killed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/sys/errors.h"
#include "platform/sys/filelock.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/text/stringlist.h"
#include "tempdir.h"

using namespace plat;

namespace {

// Runs each job in a child process of its own, all at once; true when every
// child ended with code 0.
bool RunInChildren(const std::vector<std::function<bool()>>& jobs) {
  std::vector<pid_t> kids;
  for (const auto& job : jobs) {
    pid_t pid = fork();
    if (pid == 0) _exit(job() ? 0 : 1);
    if (pid < 0) return false;
    kids.push_back(pid);
  }
  bool ok = true;
  for (pid_t k : kids) {
    int status = 0;
    if (waitpid(k, &status, 0) != k || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
  }
  return ok;
}

// A scratch file as a killed writer leaves it, seconds old.
void LeaveScratch(const std::string& path, int ageSeconds) {
  WriteText(path, "half");
  struct timespec ts[2];
  clock_gettime(CLOCK_REALTIME, &ts[0]);
  ts[0].tv_sec -= ageSeconds;
  ts[1] = ts[0];
  utimensat(AT_FDCWD, path.c_str(), ts, 0);
}

bool Exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }

// A file-system path as the platform's functions take it (ANSI).
std::string P(const std::string& native) { return FromNativePath(native); }
// A Czech text (written here in UTF-8) as the platform's texts carry it.
std::string A(const char* utf8) { return Utf8ToAnsi(utf8); }

TEST(PlatWriters, FileLockLetsOneWriterAtATime) {
  TempDir dir;
  const std::string target = dir / "nastavení.ini";
  FileLock a, b;
  ASSERT_TRUE(a.Acquire(P(target)));
  EXPECT_FALSE(b.Acquire(P(target), 100));
  EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
  a.Release();
  EXPECT_TRUE(b.Acquire(P(target), 100));
  EXPECT_TRUE(Exists(dir / ".nastavení.ini.lock"));
  EXPECT_FALSE(a.Acquire(P(dir / "chybí/x.ini"), 100));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(PlatWriters, TwoProcessesWritingOneIniFileKeepEveryKey) {
  TempDir dir;
  const std::string file = dir / "společný.ini";
  constexpr int kKeys = 150;
  auto writer = [&](const std::string& who) {
    return [=] {
      IniFile ini(P(file));
      for (int i = 0; i < kKeys; ++i)
        if (!ini.WriteString(A("Příliš žluťoučký kůň"), who + std::to_string(i), A("úpěl ďábelské ódy")))
          return false;
      return true;
    };
  };
  ASSERT_TRUE(RunInChildren({writer("a"), writer("b")}));
  IniFile ini(P(file));
  int kept = 0;
  for (const char* who : {"a", "b"})
    for (int i = 0; i < kKeys; ++i)
      kept += ini.ReadString(A("Příliš žluťoučký kůň"), who + std::to_string(i)) == A("úpěl ďábelské ódy");
  EXPECT_EQ(kept, 2 * kKeys);
}

TEST(PlatWriters, CollectedIniChangesAreMadeAgainOverAnotherWritersChanges) {
  TempDir dir;
  const std::string file = dir / "sběr.ini";
  WriteText(file, "[A]\r\nold=1\r\ngone=1\r\n");
  IniFile collected(P(file), false);
  ASSERT_TRUE(collected.WriteString("A", "mine", A("ódy")));
  ASSERT_TRUE(collected.DeleteKey("A", "gone"));
  {
    IniFile other(P(file));
    ASSERT_TRUE(other.WriteString("B", "theirs", A("kůň")));
    ASSERT_TRUE(other.WriteString("A", "old", "2"));
  }
  ASSERT_TRUE(collected.UpdateFile());
  IniFile check(P(file));
  EXPECT_EQ(check.ReadString("A", "mine"), A("ódy"));
  EXPECT_EQ(check.ReadString("A", "old"), "2");
  EXPECT_EQ(check.ReadString("B", "theirs"), A("kůň"));
  EXPECT_FALSE(check.ValueExists("A", "gone"));
}

// Leftover scratch files of a killed writer go when the file is next
// written; one a live writer holds stays, and so does one just made.
TEST(PlatWriters, AtomicWritersSweepTheirLeftoverScratchFiles) {
  struct Writer {
    const char* name;
    std::function<bool(const std::string&)> write;
  };
  const std::vector<Writer> writers = {
      {"WriteFileAtomic", [](const std::string& t) { return WriteFileAtomic(P(t), "nový"); }},
      {"CreateReplacementFile",
       [](const std::string& t) {
         std::string tmp;
         FileHandle h = CreateReplacementFile(P(t), &tmp);
         if (h == kInvalidHandle) return false;
         bool ok = WriteFile(h, "nový", 5, nullptr) && CloseHandle(h);
         return ok && MoveFile(tmp, P(t), true);
       }},
      {"CopyFile", [](const std::string& t) {
         WriteText(t + ".src", "nový");
         return CopyFile(P(t + ".src"), P(t), false);
       }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    TempDir dir;
    const std::string target = dir / "Příliš žluťoučký.dbf";
    WriteText(target, "starý");
    const std::string killed1 = dir / ".Příliš žluťoučký.dbf.0123456789ab.tmp";
    const std::string killed2 = dir / ".Příliš žluťoučký.dbf.fedcba987654.tmp";
    const std::string live = dir / ".Příliš žluťoučký.dbf.00000000beef.tmp";
    const std::string young = dir / ".Příliš žluťoučký.dbf.0000000cafe0.tmp";
    const std::string other = dir / ".jiný.dbf.0123456789ab.tmp";
    const std::string notScratch = dir / ".Příliš žluťoučký.dbf.zálohy.tmp";
    for (const std::string& p : {killed1, killed2, live, other, notScratch}) LeaveScratch(p, 60);
    LeaveScratch(young, 0);
    int holder = open(live.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);

    ASSERT_TRUE(w.write(target));
    EXPECT_EQ(ReadText(target), "nový");
    EXPECT_FALSE(Exists(killed1));
    EXPECT_FALSE(Exists(killed2));
    EXPECT_TRUE(Exists(live));        // a live writer holds it
    EXPECT_TRUE(Exists(young));       // perhaps one a writer has just made
    EXPECT_TRUE(Exists(other));       // another file's
    EXPECT_TRUE(Exists(notScratch));  // not a name the writers give
    close(holder);
  }
}

TEST(PlatWriters, AScratchFileIsHeldWhileItIsWritten) {
  TempDir dir;
  std::string tmp;
  FileHandle h = CreateReplacementFile(P(dir / "výkres.plt"), &tmp);
  ASSERT_NE(h, kInvalidHandle);
  EXPECT_TRUE(FileHeldOpen(tmp));
  CloseHandle(h);
  EXPECT_FALSE(FileHeldOpen(tmp));
}

}  // namespace
