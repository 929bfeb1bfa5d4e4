// Long file names, sound, kernel start allocations and the shell.
#include "kernel/base/startalloc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "kernel/base/fileutil.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"
#include "kernel/base/shellopen.h"
#include "platform/sys/errors.h"
#include "platform/sys/files.h"
#include "testing/portscope.h"
#include "testing/waituntil.h"

namespace {

// Checks path spelling, sound, kernel start records and program starts against real files, child
// processes and global kernel state. Folder gives each test its own temporary directory, and the
// aliases LongNames, Sound and Shell only give the same fixture other suite names. Tests that
// start a program let it write into that directory and poll the result with WaitFor, since the
// child runs on its own. Tests of kernel state allocate the globals first and free them last, as
// the other steps keep their data there.
class Folder : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/k2startXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    const char* p = std::getenv("PATH");
    // Copied at once, because the pointer from getenv may go stale after setenv. An unset PATH
    // becomes an empty text, as a std::string cannot be built from null.
    oldPath = p ? p : "";
  }
  void TearDown() override {
    // PATH belongs to the whole process. It must be put back before the shell below looks for rm,
    // which it could not find while PATH names only the test's folder.
    setenv("PATH", oldPath.c_str(), 1);
    std::system(("rm -rf '" + dir + "'").c_str());
  }
  void Script(const std::string& name, const std::string& body) {
    std::string p = dir + "/" + name;
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before it is made executable and started.
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    chmod(p.c_str(), 0755);
  }
  // What a started program writes into a file, once it reads `want` (or
  // after a generous wait): a file seen half written is read again.
  static std::string WaitFor(const std::string& p, const std::string& want) {
    // Holds the last content read, also after a timeout, so that the caller's comparison shows
    // what was really there. A file not yet created reads as empty.
    std::string text;
    WaitUntil([&] {
      std::ifstream f(p);
      text.assign(std::istreambuf_iterator<char>(f), {});
      return text == want;
    });
    return text;
  }
  std::string dir, oldPath;
};

using LongNames = Folder;

TEST_F(LongNames, ComponentsAsSpelledOnDisk) {
  ASSERT_EQ(mkdir((dir + "/MixedCase").c_str(), 0700), 0);
  std::ofstream(dir + "/MixedCase/File.Txt") << "x";
  std::string out;
  // LongFileName yields the last component alone, LongPathName the whole path with its folders
  // corrected too.
  LongFileName(dir + "/mixedcase/file.txt", out);
  EXPECT_EQ(out, "File.Txt");
  LongPathName(dir + "/MIXEDCASE/FILE.TXT", out);
  EXPECT_EQ(out, dir + "/MixedCase/File.Txt");
  // A missing last component stays as written.
  LongPathName(dir + "/mixedcase/New.txt", out);
  EXPECT_EQ(out, dir + "/MixedCase/New.txt");
  // A name that is not found comes back whole, folder included, and not as its last component.
  LongFileName(dir + "/missing.txt", out);
  EXPECT_EQ(out, dir + "/missing.txt");
  // Bare drives and the root come back unchanged.
  LongPathName("C:\\", out);
  EXPECT_EQ(out, "C:\\");
  LongFileName("C:", out);
  EXPECT_EQ(out, "C:");
  LongPathName("/", out);
  EXPECT_EQ(out, "/");
}

using Sound = Folder;

TEST_F(Sound, PlaysThroughTheSystemPlayerWhenThereIsOne) {
  std::ofstream(dir + "/ding.wav") << "RIFF";
  // This folder is never created, so no player can be found through PATH.
  setenv("PATH", (dir + "/none").c_str(), 1);
  EXPECT_FALSE(SoundAvailable());
  EXPECT_FALSE(PlaySoundFile(dir + "/ding.wav")) << "no player: nothing happens";
  Script("aplay", "echo \"$1\" > '" + dir + "/played'");
  setenv("PATH", dir.c_str(), 1);
  EXPECT_TRUE(SoundAvailable());
  EXPECT_FALSE(PlaySoundFile(dir + "/missing.wav"));
  EXPECT_TRUE(PlaySoundFile(dir + "/ding.wav"));
  // The line end comes from echo, not from the name that was passed.
  EXPECT_EQ(WaitFor(dir + "/played", dir + "/ding.wav\n"), dir + "/ding.wav\n");
}

TEST(KernStart, StepsAllocateZeroedRecords) {
  // The steps below need the kernel globals, where StartBlock and StartRecC are kept; the last
  // check of this test shows a step failing without them.
  ASSERT_TRUE(KernelGlobalsAlloc());
  EXPECT_TRUE(KernStartStepTrue());
  EXPECT_TRUE(KernStartAllocBlock());
  EXPECT_TRUE(KernStartAllocRecA());
  EXPECT_TRUE(KernStartAllocRecB());
  EXPECT_TRUE(KernStartAllocRecC());
  auto* block = static_cast<unsigned char*>(KernelGlobals->StartBlock);
  ASSERT_NE(block, nullptr);
  ASSERT_NE(KernelGlobals->StartRecC, nullptr);
  ASSERT_NE(KernRecA, nullptr);
  ASSERT_NE(KernRecB, nullptr);
  for (int i = 0; i < kKernStartBlockSize; ++i) EXPECT_EQ(block[i], 0);
  for (int i = 0; i < kKernStartRecSize; ++i) EXPECT_EQ(KernRecB[i], 0);
  // Must run before KernelGlobalsFree: it clears pointers that live inside the globals, and the
  // next check still reads one of them.
  KernStartFree();
  EXPECT_EQ(KernelGlobals->StartBlock, nullptr);
  EXPECT_EQ(KernRecA, nullptr);
  KernelGlobalsFree();
  EXPECT_FALSE(KernStartAllocBlock()) << "the kernel state must exist";
}

// Writes down each call by name, so a test can compare the whole sequence, order included, with
// one vector.
class TRecordingConsole : public TShellConsole {
 public:
  std::vector<std::string> calls;
  void CrtShow(bool clear) override { calls.push_back(clear ? "show clear" : "show"); }
  void CrtSaveScreen() override { calls.push_back("save"); }
  void CrtSuspend() override { calls.push_back("suspend"); }
  void CrtResume() override { calls.push_back("resume"); }
  void CrtRestoreScreen() override { calls.push_back("restore"); }
  void CrtHide() override { calls.push_back("hide"); }
  void InfoMsg(int16_t n) override { calls.push_back("info " + std::to_string(n)); }
  void WaitForKeyWithMsg() override { calls.push_back("wait"); }
};

using Shell = Folder;

TEST_F(Shell, StartsProgramsWithArgumentsNeverThroughACommandLine) {
  // Prints each argument in brackets on its own line, which makes visible where one argument ends
  // and the next begins.
  Script("run.sh", "for a in \"$@\"; do echo \"[$a]\"; done > '" + dir + "/args'");
  // The quotes join two words into one argument. Had a shell read this text, the semicolon would
  // have started touch and created the file pwned.
  ShortStr<80> folder(dir), file(dir + "/run.sh"), params("one \"two words\" ;touch pwned");
  int16_t err = -1;
  EXPECT_EQ(ShellRunFile(folder, file, params, err), 1);
  const std::string args = "[one]\n[two words]\n[;touch]\n[pwned]\n";
  EXPECT_EQ(WaitFor(dir + "/args", args), args);
  EXPECT_FALSE(plat::FileExists(dir + "/pwned"));
  // A missing file fails with the shell's code and the last error.
  ShortStr<80> missing(dir + "/missing.sh"), none;
  EXPECT_EQ(ShellRun(folder, missing, none, err), 0);
  EXPECT_EQ(err, int16_t(plat::ERROR_FILE_NOT_FOUND));
  EXPECT_LE(ShellOpenFile(dir + "/missing.sh", "", dir, 5), 32);
}

TEST_F(Shell, OverLongTextsAreRefused) {
  std::string longName = dir + "/" + std::string(80, 'a');
  EXPECT_EQ(ShellOpenFile(longName, "", "", 5), 0);
  EXPECT_EQ(plat::GetLastError(), uint32_t(plat::ERROR_FILENAME_EXCED_RANGE));
  // Eighty characters are already too many for the parameters and for the folder, although the
  // program itself exists.
  EXPECT_EQ(ShellOpenFile("/bin/true", std::string(80, 'p'), "", 5), 0);
  EXPECT_EQ(ShellOpenFile("/bin/true", "", std::string(80, 'f'), 5), 0);
}

TEST_F(Shell, ConsoleBracket) {
  TRecordingConsole console;
  // Declared after console and therefore destroyed before it, so the console outlives the scope
  // that refers to it.
  const PortScope port(SetShellConsole, &console);
  Script("ok.sh", "true");
  ShortStr<80> folder(dir), file(dir + "/ok.sh"), none;
  int16_t err = 0;
  EXPECT_EQ(ShellRunPaused(folder, file, none, err), 1);
  const std::vector<std::string> bracket = {"show", "save", "suspend", "resume", "restore", "hide"};
  EXPECT_EQ(console.calls, bracket);
  console.calls.clear();
  EXPECT_EQ(ShellRunEmpty(), 0);
  // A failed start adds the message and the wait for a key between suspend and resume; the three
  // closing calls still follow.
  const std::vector<std::string> failed = {"show", "save", "suspend", "info 2430",
                                           "wait", "resume", "restore", "hide"};
  EXPECT_EQ(console.calls, failed);
}

TEST_F(Shell, PathsFromDataStayInTheConfiguredFolders) {
  ASSERT_TRUE(KernelGlobalsAlloc());
  ASSERT_TRUE(PathTablesAlloc());
  ASSERT_EQ(mkdir((dir + "/symbols").c_str(), 0700), 0);
  SetConfigPath(5, dir + "/symbols");
  // door.sym is never created: a path is judged by where it lies, not by whether the file exists.
  EXPECT_TRUE(ShellPathConfined(dir + "/symbols/door.sym"));
  // Begins with the configured folder's text but leaves it through the "..", so comparing the
  // beginning alone would not do.
  EXPECT_FALSE(ShellPathConfined(dir + "/symbols/../secret.txt"));
  EXPECT_FALSE(ShellPathConfined("/etc/passwd"));
  EXPECT_FALSE(ShellPathConfined(""));
  PathTablesFree();
  KernelGlobalsFree();
}

}  // namespace
