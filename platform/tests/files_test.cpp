// Tests of paths, files, locks, copies, moves, free space and the directory
// search of the platform layer.
#include "platform/sys/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "platform/sys/errors.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "tempdir.h"

using namespace plat;

namespace {

// Exercises the platform's file functions on real files in a temporary folder that each test makes
// for itself. Contents and names are mostly prepared and checked by other means, such as
// std::filesystem, WriteText and ReadText, so a function is not judged by its own answer alone.
// Names handed to the platform are ANSI texts matched without regard to case, while
// std::filesystem takes the native UTF-8 form, which is why Czech names pass through Utf8ToAnsi.
// Failures are checked together with the last error, read directly after the failing call.
int CountEntries(const std::string& dir) {
  int n = 0;
  // The iterator leaves out . and .., and exists() follows links, so a link without a target adds
  // nothing.
  for (auto& e : std::filesystem::directory_iterator(dir)) n += e.exists();
  return n;
}

TEST(PlatPaths, BackslashesAndFullNames) {
  EXPECT_EQ(SlashPath("DWG\\PLAN\\a.vx6"), "DWG/PLAN/a.vx6");
  struct Case {
    const char* in;
    const char* want;
  } cases[] = {
      {"/a/b/../c", "/a/c"}, {"\\a\\.\\b\\", "/a/b/"}, {"/../x", "/x"}, {"//a//b", "/a/b"}, {"/", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFullPathName(c.in), c.want) << c.in;
  EXPECT_EQ(GetFullPathName("rel"), GetCurrentDirectory() + "/rel");
}

TEST(PlatPaths, FinalNamesResolveLinks) {
  TempDir dir;
  std::filesystem::create_directories(dir / "real");
  WriteText(dir / "real/t.dbf", "x");
  std::filesystem::create_directory_symlink(dir / "real", dir / "link");
  // This resolved name is the reference for the checks below, because the temporary folder may
  // itself lie behind a link.
  const std::string final = GetFinalPathName(dir / "real/t.dbf");
  ASSERT_FALSE(final.empty());
  EXPECT_EQ(final.front(), '/');
  EXPECT_EQ(GetFinalPathName(dir / "link/../link/t.dbf"), final);
  EXPECT_EQ(GetFinalPathName(dir / "LINK/T.DBF"), final);  // found without regard to case
  EXPECT_EQ(GetFinalPathName(dir / "real/none.dbf"), "");
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// A link is read link by link: relative targets from the link's own
// folder, a target that is not there (a drawing under its locked name) named
// all the same, the folders on the way resolved; a loop or a chain longer
// than the bound names nothing, and neither does a plain file.
TEST(PlatPaths, LinkTargetsAreReadLinkByLink) {
  namespace fs = std::filesystem;
  TempDir dir;
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy.vx6";
  fs::create_directories(dir / "dwgs");
  fs::create_directories(dir / "outside/deeper");
  WriteText(dir / ("dwgs/" + czech), "x");
  fs::create_symlink("../dwgs/" + czech, dir / "outside/rel.vx6");
  fs::create_symlink(dir / ("dwgs/" + czech), dir / "outside/abs.vx6");
  // Resolved from outside/deeper, this names outside/rel.vx6, itself a link, so two links have to
  // be followed from two different folders.
  fs::create_symlink("../rel.vx6", dir / "outside/deeper/chain.vx6");
  fs::create_symlink("../dwgs/G.vx6", dir / "outside/gone.vx6");
  fs::create_symlink("loop2.vx6", dir / "outside/loop1.vx6");
  fs::create_symlink("loop1.vx6", dir / "outside/loop2.vx6");
  std::string longest = czech;
  // Builds one link more than the bound. step0 names the drawing and each later one names the link
  // before it, so reaching the drawing from step i takes i + 1 reads: step kLinkStepsMax - 1 just
  // succeeds, and the last link is one too many.
  for (int i = 0; i < kLinkStepsMax + 1; ++i) {
    const std::string next = "step" + std::to_string(i) + ".vx6";
    fs::create_symlink(i == 0 ? "../dwgs/" + czech : "step" + std::to_string(i - 1) + ".vx6", dir / ("outside/" + next));
    longest = next;
  }
  // Targets come back with their folders resolved, so the expected names start from the resolved
  // folder too.
  const std::string real = GetFinalPathName(dir.path());
  const std::string target = real + "/dwgs/" + Utf8ToAnsi(czech);
  struct Case {
    std::string link, want;
  } cases[] = {
      {"outside/rel.vx6", target},
      {"outside/abs.vx6", target},
      {"outside/deeper/chain.vx6", target},
      {"OUTSIDE/REL.VX6", target},  // found without regard to case
      {"outside/gone.vx6", real + "/dwgs/G.vx6"},
      {"outside/loop1.vx6", ""},
      {"outside/" + longest, ""},
      {"outside/step" + std::to_string(kLinkStepsMax - 1) + ".vx6", target},
      {"dwgs/" + czech, ""},
      {"outside/none.vx6", ""},
  };
  // The table holds UTF-8 names; the conversion makes them the platform texts that LinkTarget
  // takes.
  for (const Case& c : cases) EXPECT_EQ(LinkTarget(Utf8ToAnsi(dir / c.link)), c.want) << c.link;
}

TEST(PlatPaths, NamesAreFoundWithoutRegardToCase) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Proj/dwg");
  WriteText(dir / "Proj/dwg/plan.vx6", "x");
  std::string found;
  ASSERT_TRUE(FindFileNoCase(dir.path() + "\\PROJ\\DWG\\PLAN.VX6", &found));
  EXPECT_EQ(found, dir / "Proj/dwg/plan.vx6");
  EXPECT_FALSE(FindFileNoCase(dir / "proj/dwg/plan.vx7", &found));
  // A name that does not exist keeps its own case from the first missing part on.
  EXPECT_EQ(ResolveNoCase(dir / "PROJ/New/File.TXT"), dir / "Proj/New/File.TXT");

  FileHandle h = CreateFile(dir.path() + "\\proj\\DWG\\Plan.VX6", kAccessRead, kShareRead, Disposition::OpenExisting);
  ASSERT_NE(h, kInvalidHandle);
  CloseHandle(h);
  // Creating over a name of other case writes the existing file.
  h = CreateFile(dir / "PROJ/DWG/PLAN.VX6", kAccessWrite, kShareNone, Disposition::CreateAlways);
  ASSERT_NE(h, kInvalidHandle);
  CloseHandle(h);
  // One entry shows that no second file was created beside plan.vx6, and size 0 shows that the
  // existing one was truncated.
  EXPECT_EQ(CountEntries(dir / "Proj/dwg"), 1);
  EXPECT_EQ(FileSizeByName(dir / "proj/dwg/plan.vx6"), 0);
}

TEST(PlatPaths, UserFolders) {
  TempDir dir;
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  EXPECT_EQ(UserDataFolder(), dir / "archdesk");
  // Asking for the folder also creates it, since nothing here made archdesk beforehand.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "archdesk"));
  unsetenv("XDG_DATA_HOME");
  std::string run = RuntimeDir();
  EXPECT_FALSE(run.empty());
  EXPECT_TRUE(std::filesystem::is_directory(run));
  EXPECT_EQ(ProgramFolder().back(), '/');
}

TEST(PlatFiles, HandlesReadWriteSeekAndSize) {
  TempDir dir;
  std::string f = dir / "data.bin";
  FileHandle h = CreateFile(f, kAccessReadWrite, kShareNone, Disposition::CreateNew);
  ASSERT_NE(h, kInvalidHandle);
  uint32_t n = 0;
  ASSERT_TRUE(WriteFile(h, "hello world", 11, &n));
  EXPECT_EQ(n, 11u);
  EXPECT_EQ(GetFileSize(h), 11);
  EXPECT_EQ(SetFilePointer(h, 6, SeekFrom::Begin), 6);
  char buf[16] = {};
  // From offset 6 of 11 bytes only 5 remain, so a request for 16 succeeds with n = 5.
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n));
  EXPECT_EQ(std::string(buf, n), "world");
  // Reading at the end is a success with a count of 0; a caller tells it from an error by the
  // result, not by n.
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n));
  EXPECT_EQ(n, 0u);  // end of file
  // SetEndOfFile cuts at the file pointer, so the pointer has to be moved to 5 first.
  EXPECT_EQ(SetFilePointer(h, 5, SeekFrom::Begin), 5);
  ASSERT_TRUE(SetEndOfFile(h));
  EXPECT_EQ(GetFileSize(h), 5);
  EXPECT_EQ(SetFilePointer(h, -1, SeekFrom::Begin), -1);
  EXPECT_TRUE(FlushFileBuffers(h));

  FileTimes t;
  // File times count nanoseconds since 1970: 1000000000 seconds times 1000000000.
  t.lastWrite = 1000000000LL * 1000000000LL;  // 2001-09-09
  ASSERT_TRUE(SetFileTime(h, t));
  FileTimes got;
  ASSERT_TRUE(GetFileTime(h, &got));
  EXPECT_EQ(got.lastWrite, t.lastWrite);
  FileInformation info;
  ASSERT_TRUE(GetFileInformationByHandle(h, &info));
  EXPECT_EQ(info.size, 5u);
  EXPECT_EQ(info.attributes, kAttrArchive);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(kInvalidHandle));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// Positioned reads and writes leave the file pointer alone, read short only
// at the end of the file, and extend the file when writing past its end.
TEST(PlatFiles, PositionedReadsAndWrites) {
  TempDir dir;
  FileHandle h = CreateFile(dir / "at.bin", kAccessReadWrite, kShareNone, Disposition::CreateNew);
  ASSERT_NE(h, kInvalidHandle);
  ASSERT_TRUE(WriteFileAt(h, 0, "0123456789", 10));
  // The write above put 10 bytes at offset 0, yet the pointer is still where it was on opening.
  EXPECT_EQ(SetFilePointer(h, 0, SeekFrom::Current), 0);
  ASSERT_TRUE(WriteFileAt(h, 12, "xy", 2));  // a gap of zero bytes before it
  EXPECT_EQ(GetFileSize(h), 14);
  char buf[16] = {};
  uint32_t n = 99;
  ASSERT_TRUE(ReadFileAt(h, 8, buf, sizeof buf, &n));
  // Offset 8 of 14 leaves 6 bytes: 89, the two zero bytes of the gap and xy. The length is given
  // because the literal contains zeros.
  EXPECT_EQ(std::string(buf, n), std::string("89\0\0xy", 6));
  ASSERT_TRUE(ReadFileAt(h, 100, buf, 4, &n));
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(SetFilePointer(h, 0, SeekFrom::Current), 0);
  EXPECT_FALSE(ReadFileAt(h, -1, buf, 4, &n));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(CloseHandle(h));

  h = CreateFile(dir / "at.bin", kAccessRead, kShareReadWrite, Disposition::OpenExisting);
  ASSERT_NE(h, kInvalidHandle);
  EXPECT_FALSE(WriteFileAt(h, 0, "z", 1));  // opened for reading only
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(ReadFileAt(kInvalidHandle, 0, buf, 1, &n));

  // Several buffers in one read, the last one filled short at the end.
  h = CreateFile(dir / "at.bin", kAccessRead, kShareReadWrite, Disposition::OpenExisting);
  char a[3] = {}, b[1] = {}, c[8] = {};
  // From offset 5 to the end at 14 there are 9 bytes: a takes 3, the empty piece takes none and is
  // passed over, and c gets 6 of its 8.
  IoPiece pieces[] = {{a, 3}, {b, 0}, {c, 8}};
  ASSERT_TRUE(ReadFileAtV(h, 5, pieces, 3, &n));
  EXPECT_EQ(n, 9u);
  EXPECT_EQ(std::string(a, 3), "567");
  EXPECT_EQ(std::string(c, 6), std::string("89\0\0xy", 6));
  ASSERT_TRUE(ReadFileAtV(h, 14, pieces, 3, &n));
  EXPECT_EQ(n, 0u);
  EXPECT_TRUE(CloseHandle(h));
}

TEST(PlatFiles, SetFileSizeCutsAndExtendsWithoutMovingThePointer) {
  TempDir dir;
  FileHandle h = CreateFile(dir / "size.bin", kAccessReadWrite, kShareNone, Disposition::CreateNew);
  ASSERT_NE(h, kInvalidHandle);
  ASSERT_TRUE(WriteFile(h, "0123456789", 10, nullptr));
  ASSERT_TRUE(SetFileSize(h, 4));
  EXPECT_EQ(GetFileSize(h), 4);
  // The pointer keeps its 10 although the file now ends at 4.
  EXPECT_EQ(SetFilePointer(h, 0, SeekFrom::Current), 10);
  // Growing again must bring zero bytes, not the 4567 that was cut off; the content is compared
  // after closing.
  ASSERT_TRUE(SetFileSize(h, 8));
  EXPECT_EQ(GetFileSize(h), 8);
  EXPECT_FALSE(SetFileSize(h, -1));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(ReadText(dir / "size.bin"), std::string("0123\0\0\0\0", 8));

  FileHandle ro = CreateFile(dir / "size.bin", kAccessRead, kShareReadWrite, Disposition::OpenExisting);
  ASSERT_NE(ro, kInvalidHandle);
  EXPECT_FALSE(SetFileSize(ro, 0));  // no write access
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(ro);
}

TEST(PlatFiles, ExclusiveLockHoldsOffOtherHandlesUntilReleased) {
  TempDir dir;
  WriteText(dir / "table.dbf", "x");
  // Both handles only read and share everything, so no share mode stands in the way and the lock
  // alone decides.
  auto open = [&] { return CreateFile(dir / "table.dbf", kAccessRead, kShareReadWrite, Disposition::OpenExisting); };
  FileHandle a = open(), b = open();
  ASSERT_NE(a, kInvalidHandle);
  ASSERT_NE(b, kInvalidHandle);
  ASSERT_TRUE(LockFileExclusive(a));
  // The lock belongs to the handle, not to the process, so a second handle in the same process is
  // refused.
  EXPECT_FALSE(LockFileExclusive(b));  // a second handle of the same process
  EXPECT_EQ(GetLastError(), ERROR_LOCK_VIOLATION);
  ASSERT_TRUE(UnlockFile(a));
  ASSERT_TRUE(LockFileExclusive(b));
  EXPECT_FALSE(LockFileExclusive(a));
  CloseHandle(b);  // closing gives the lock up
  EXPECT_TRUE(LockFileExclusive(a));
  CloseHandle(a);
}

TEST(PlatFiles, HeldOpenWhileAHandleHasItOrHoldsItsLock) {
  TempDir dir;
  WriteText(dir / "a.tmp", "x");
  EXPECT_FALSE(FileHeldOpen(dir / "a.tmp"));
  EXPECT_FALSE(FileHeldOpen(dir / "missing.tmp"));
  // Access with kShareNone is enough to count as held open; no explicit lock is taken here.
  FileHandle h = CreateFile(dir / "a.tmp", kAccessReadWrite, kShareNone, Disposition::OpenExisting);
  ASSERT_NE(h, kInvalidHandle);
  EXPECT_TRUE(FileHeldOpen(dir / "a.tmp"));
  CloseHandle(h);
  EXPECT_FALSE(FileHeldOpen(dir / "a.tmp"));
  std::string tmp;
  h = CreateReplacementFile(dir / "a.tmp", &tmp);  // a handle without share locks
  ASSERT_NE(h, kInvalidHandle);
  EXPECT_TRUE(FileHeldOpen(tmp));  // it holds its whole-file lock while it is written
  // With the lock given up the file counts as free although h is still open, so for such a handle
  // the lock alone is the sign.
  ASSERT_TRUE(UnlockFile(h));
  EXPECT_FALSE(FileHeldOpen(tmp));
  ASSERT_TRUE(LockFileExclusive(h));
  EXPECT_TRUE(FileHeldOpen(tmp));
  CloseHandle(h);
  EXPECT_FALSE(FileHeldOpen(tmp));
  // WildcardMatch compares bare names, so the folder and its slash are cut off both texts.
  EXPECT_TRUE(WildcardMatch(ReplacementFilePattern(dir / "a.tmp").substr(dir.path().size() + 1),
                            tmp.substr(dir.path().size() + 1)))
      << tmp;

  // A copy holds its new file while it writes it.
  WriteText(dir / "src.bin", std::string(300000, 'c'));
  int seen = 0, held = 0;
  // The progress callback runs while the copy is under way, so it can look for the temporary file
  // by its pattern. Returning false lets the copy go on.
  ASSERT_TRUE(CopyFileEx(dir / "src.bin", dir / "dst.bin", false, [&](uint64_t, uint64_t) {
    SearchRec rec;
    // The mask includes hidden entries, so a temporary file with a hidden name is found as well.
    if (FindFirst(ReplacementFilePattern(dir / "dst.bin"), kAttrHidden, &rec) == 0) {
      ++seen;
      held += FileHeldOpen(dir / rec.name);
    }
    FindClose(&rec);
    return false;
  }));
  // Without this check the comparison below would also hold as 0 == 0 when no temporary file was
  // ever seen.
  EXPECT_GT(seen, 0);
  EXPECT_EQ(held, seen);
}

TEST(PlatFiles, DevicesAreWrittenWithoutTruncationOrLocks) {
  FileHandle h = OpenDeviceForWriting("/dev/null");
  ASSERT_NE(h, kInvalidHandle);
  uint32_t n = 0;
  EXPECT_TRUE(WriteFile(h, "plot", 4, &n));
  EXPECT_EQ(n, 4u);
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(OpenDeviceForWriting("/no/such/device"), kInvalidHandle);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(PlatFiles, ReplacementFileTakesTheTargetsPlaceOnlyWhenMoved) {
  TempDir dir;
  WriteText(dir / "out.plt", "old");
  std::string tmp;
  FileHandle h = CreateReplacementFile(dir / "out.plt", &tmp);
  ASSERT_NE(h, kInvalidHandle);
  EXPECT_NE(tmp, dir / "out.plt");
  // A file in the same folder lies on the same file system, so the later move can be a plain
  // rename that replaces the target in one step.
  EXPECT_EQ(tmp.rfind(dir.path(), 0), 0u) << tmp;  // in the target's folder
  ASSERT_TRUE(WriteFile(h, "new", 3, nullptr));
  ASSERT_TRUE(FlushFileBuffers(h));
  ASSERT_TRUE(CloseHandle(h));
  EXPECT_EQ(ReadText(dir / "out.plt"), "old");  // untouched until the move
  ASSERT_TRUE(MoveFile(tmp, dir / "out.plt", true));
  EXPECT_EQ(ReadText(dir / "out.plt"), "new");
  // The move used up the temporary name; only out.plt is left.
  EXPECT_EQ(CountEntries(dir.path()), 1);

  std::string none;
  EXPECT_EQ(CreateReplacementFile(dir / "missing/out.plt", &none), kInvalidHandle);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(PlatFiles, OpenErrors) {
  TempDir dir;
  struct Case {
    std::string name;
    Disposition disp;
    uint32_t error;
  } cases[] = {
      {dir / "missing.txt", Disposition::OpenExisting, ERROR_FILE_NOT_FOUND},
      {dir / "no/such/dir/x.txt", Disposition::CreateAlways, ERROR_PATH_NOT_FOUND},
      {dir.path(), Disposition::OpenExisting, ERROR_ACCESS_DENIED},
      {"", Disposition::OpenExisting, ERROR_PATH_NOT_FOUND},
  };
  // The last two rows fix less obvious answers: a folder opened as a file is access denied, and an
  // empty name counts as a missing path.
  for (const Case& c : cases) {
    EXPECT_EQ(CreateFile(c.name, kAccessRead, kShareRead, c.disp), kInvalidHandle) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  WriteText(dir / "there.txt", "x");
  EXPECT_EQ(CreateFile(dir / "there.txt", kAccessWrite, kShareNone, Disposition::CreateNew), kInvalidHandle);
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  FileHandle h = CreateFile(dir / "there.txt", kAccessWrite, kShareNone, Disposition::OpenAlways);
  // The last error is set even though the open succeeded, so only the handle tells success from
  // failure.
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);  // success, and the file was there
  CloseHandle(h);
}

TEST(PlatFiles, ShareModesHoldOffOtherOpens) {
  TempDir dir;
  std::string f = dir / "shared.dwg";
  WriteText(f, "data");
  // Two opens go together only when each one's share mode allows the other's access. In the fifth
  // row the first handle lets others read, but the second allows only readers beside it while the
  // first one writes, so it is refused.
  struct Case {
    uint32_t access1, share1, access2, share2;
    bool secondOpens;
  } cases[] = {
      {kAccessRead, kShareRead, kAccessRead, kShareRead, true},
      {kAccessRead, kShareRead, kAccessReadWrite, kShareReadWrite, false},  // the first denies writing
      {kAccessReadWrite, kShareNone, kAccessRead, kShareReadWrite, false},
      {kAccessWrite, kShareRead, kAccessRead, kShareReadWrite, true},
      {kAccessWrite, kShareRead, kAccessRead, kShareRead, false},  // the second would deny the writer
      {kAccessRead, kShareReadWrite, kAccessReadWrite, kShareReadWrite, true},
      {kAccessNone, kShareReadWrite, kAccessReadWrite, kShareNone, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.access1 << "/" << c.share1 << " then " << c.access2 << "/" << c.share2);
    FileHandle a = CreateFile(f, c.access1, c.share1, Disposition::OpenExisting);
    ASSERT_NE(a, kInvalidHandle);
    FileHandle b = CreateFile(f, c.access2, c.share2, Disposition::OpenExisting);
    EXPECT_EQ(b != kInvalidHandle, c.secondOpens);
    if (b == kInvalidHandle) EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    else CloseHandle(b);
    CloseHandle(a);
  }
  // Closing gives the file free again; a refused truncation leaves the data.
  FileHandle a = CreateFile(f, kAccessRead, kShareRead, Disposition::OpenExisting);
  // CreateAlways would empty the file, so the sharing conflict has to be found before anything is
  // cut; the data is read back below to prove it.
  EXPECT_EQ(CreateFile(f, kAccessWrite, kShareRead, Disposition::CreateAlways), kInvalidHandle);
  CloseHandle(a);
  EXPECT_EQ(ReadText(f), "data");
  FileHandle b = CreateFile(f, kAccessReadWrite, kShareNone, Disposition::OpenExisting);
  EXPECT_NE(b, kInvalidHandle);
  CloseHandle(b);
}

TEST(PlatFiles, AttributesDeleteAndDirectories) {
  TempDir dir;
  std::string f = dir / "r.txt";
  WriteText(f, "x");
  EXPECT_EQ(GetFileAttributes(f), kAttrArchive);
  ASSERT_TRUE(SetFileAttributes(f, kAttrReadOnly));
  EXPECT_EQ(GetFileAttributes(f), kAttrArchive | kAttrReadOnly);
  EXPECT_FALSE(DeleteFile(f));  // read-only files are kept
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // Setting kAttrNormal takes the read-only mark away, which is what lets the next deletion
  // succeed.
  ASSERT_TRUE(SetFileAttributes(f, kAttrNormal));
  EXPECT_TRUE(DeleteFile(f));
  EXPECT_FALSE(FileExists(f));
  EXPECT_FALSE(DeleteFile(f));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetFileAttributes(f), kInvalidFileAttributes);

  ASSERT_TRUE(CreateDirectory(dir / "Sub"));
  // Sub and sub are the same name here, even on a file system that would keep them apart.
  EXPECT_FALSE(CreateDirectory(dir / "sub"));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(GetFileAttributes(dir / "SUB"), kAttrDirectory);
  EXPECT_FALSE(DeleteFile(dir / "Sub"));
  WriteText(dir / "Sub/.hidden", "");
  // The hidden attribute comes from the leading dot of the name; nothing set it.
  EXPECT_EQ(GetFileAttributes(dir / "Sub/.hidden"), kAttrArchive | kAttrHidden);
  EXPECT_FALSE(RemoveDirectory(dir / "Sub"));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  EXPECT_TRUE(DirectoryExists(dir / "SUB"));
}

TEST(PlatFiles, TempNamesAreUniqueAndCreated) {
  TempDir dir;
  std::set<std::string> names;
  for (int i = 0; i < 50; ++i) {
    std::string name;
    // The number 0 asks for a free name and creates the file at once, which reserves it.
    uint32_t n = GetTempFileName(dir.path(), "QXZZ", 0, &name);
    ASSERT_NE(n, 0u);
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_TRUE(FileExists(name)) << name;
    std::string base = name.substr(name.rfind('/') + 1);
    // QXZZ is cut to its first three letters; four characters for the number and .TMP bring the
    // name to 11.
    EXPECT_EQ(base.size(), 3u + 4 + 4) << base;
    EXPECT_EQ(base.substr(0, 3), "QXZ");
    EXPECT_EQ(base.substr(7), ".TMP");
    // The name is taken: nobody else can create it.
    EXPECT_EQ(CreateFile(name, kAccessWrite, kShareNone, Disposition::CreateNew), kInvalidHandle);
  }
  std::string name;
  EXPECT_EQ(GetTempFileName(dir / "missing", "QX", 0, &name), 0u);
  EXPECT_EQ(GetTempFileName(dir.path(), "QX", 0x1A2B, &name), 0x1A2Bu);
  EXPECT_EQ(name, dir / "QX1A2B.TMP");
  EXPECT_FALSE(FileExists(name));  // a given number only forms the name
  EXPECT_EQ(GetTempPath().back(), '/');
}

// Folders of a program's own: each name taken once, closed to others; the
// program's own folder follows the temporary folder and holds files.
TEST(PlatFiles, TempFoldersAreUniqueAndPrivate) {
  TempDir dir;
  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    const std::string made = MakeTempFolder(dir.path(), Utf8ToAnsi("Příliš žluťoučký kůň úpěl ďábelské ódy."));
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.back(), '/');
    EXPECT_TRUE(names.insert(made).second) << made;
    EXPECT_TRUE(DirectoryExists(made)) << made;
    struct stat st {};
    ASSERT_EQ(stat(OsPath(made).c_str(), &st), 0);
    // The mask 077 picks the permission bits of group and others, and none of them may be set.
    EXPECT_EQ(st.st_mode & 077, 0u) << made;
    // On disk the name is UTF-8.
    EXPECT_EQ(OsPath(made).rfind(dir.path() + "/Příliš žluťoučký kůň úpěl ďábelské ódy.", 0), 0u);
  }
  // The parent folder has to exist; it is not created along the way.
  EXPECT_EQ(MakeTempFolder(dir / "missing", "x"), "");
  const char* old = std::getenv("TMPDIR");
  // The value is copied because changing the variable may invalidate the text that getenv pointed
  // to. Afterwards old only tells whether it was set.
  const std::string kept = old ? old : "";
  setenv("TMPDIR", dir.path().c_str(), 1);
  const std::string own = OwnTempFolder();
  ASSERT_EQ(own.rfind(dir.path() + "/archdesk.", 0), 0u) << own;
  // A second call under the same TMPDIR must return the same folder, or files written by one part
  // of the program would be lost to another.
  EXPECT_EQ(OwnTempFolder(), own);  // made once
  WriteText(own + "A.LST", "x");
  EXPECT_TRUE(FileExists(own + "A.LST"));
  if (old) setenv("TMPDIR", kept.c_str(), 1);
  else unsetenv("TMPDIR");
  // The folder is tied to the current TMPDIR, so with the variable put back this call makes a new
  // one and drops the earlier one together with A.LST.
  EXPECT_NE(OwnTempFolder(), own);  // another temporary folder, another own folder
  EXPECT_FALSE(DirectoryExists(own));  // the one before is gone with its files
}

TEST(PlatFiles, CopyKeepsContentAndTimes) {
  TempDir dir;
  std::string src = dir / "a.dwg", dst = dir / "b.dwg";
  std::string data(100000, 'x');
  WriteText(src, data);
  struct timespec ts[2] = {{1000, 0}, {2000, 0}};
  // The first entry is the access time and the second the write time, so the copy must show 2000
  // seconds, not the current time.
  utimensat(AT_FDCWD, src.c_str(), ts, 0);
  ASSERT_TRUE(CopyFile(src, dst, true));
  EXPECT_EQ(ReadText(dst), data);
  FileTimes t;
  ASSERT_TRUE(GetFileTimesByName(dst, &t));
  EXPECT_EQ(t.lastWrite, 2000LL * 1000000000LL);
  // The third argument true forbids replacing an existing target; with false below, the shorter
  // text replaces all 100000 bytes.
  EXPECT_FALSE(CopyFile(src, dst, true));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  WriteText(src, "new");
  ASSERT_TRUE(CopyFile(src, dst, false));
  EXPECT_EQ(ReadText(dst), "new");
  EXPECT_FALSE(CopyFile(dir / "none", dst, false));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // Copying a file onto itself is refused; the count below shows that the failed copies left
  // nothing behind.
  EXPECT_FALSE(CopyFile(src, src, false));
  EXPECT_EQ(CountEntries(dir.path()), 2);
}

TEST(PlatFiles, CancelledCopyLeavesNoPartialTarget) {
  TempDir dir;
  std::string src = dir / "big.dwg", dst = dir / "copy.dwg";
  WriteText(src, std::string(300000, 'y'));
  int calls = 0;
  uint64_t lastTotal = 0;
  EXPECT_FALSE(CopyFileEx(src, dst, false, [&](uint64_t done, uint64_t total) {
    ++calls;
    lastTotal = total;
    // True from the callback cancels the copy. It is first called with done above 0, so exactly
    // one call is expected.
    return done > 0;  // stop after the first block
  }));
  EXPECT_EQ(GetLastError(), ERROR_REQUEST_ABORTED);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lastTotal, 300000u);
  EXPECT_FALSE(std::filesystem::exists(dst));
  EXPECT_EQ(CountEntries(dir.path()), 1);  // no temporary file left either

  // An existing target stays as it was.
  WriteText(dst, "old");
  bool cancel = true;
  // The flag is already set when the copy starts, so cancelling works without a callback too.
  EXPECT_FALSE(CopyFileEx(src, dst, false, nullptr, &cancel));
  EXPECT_EQ(ReadText(dst), "old");
}

TEST(PlatFiles, MoveAndRename) {
  TempDir dir;
  WriteText(dir / "a.txt", "A");
  WriteText(dir / "b.txt", "B");
  // B.TXT finds b.txt, so the target exists and the move fails unless replacing is asked for.
  EXPECT_FALSE(MoveFile(dir / "a.txt", dir / "B.TXT"));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(MoveFile(dir / "a.txt", dir / "B.TXT", true));
  // The content of a.txt arrives under the existing spelling b.txt, not under the B.TXT that was
  // asked for.
  EXPECT_EQ(ReadText(dir / "b.txt"), "A");
  EXPECT_FALSE(FileExists(dir / "a.txt"));
  ASSERT_TRUE(MoveFile(dir / "b.txt", dir / "Plan.VX6"));  // a case change of the same file
  // The target name finds the source file itself. That must not count as an existing target, or
  // changing only the case of a name would be impossible.
  ASSERT_TRUE(MoveFile(dir / "plan.vx6", dir / "PLAN.vx6"));
  EXPECT_TRUE(std::filesystem::exists(dir / "PLAN.vx6"));
  EXPECT_EQ(CountEntries(dir.path()), 1);
  EXPECT_FALSE(MoveFile(dir / "none", dir / "x"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(PlatFiles, FolderSyncAndHardLinks) {
  TempDir dir;
  WriteText(dir / "Plan.vx6", "old");
  EXPECT_TRUE(SyncFolder(dir.path()));
  EXPECT_TRUE(SyncFolderOf(dir / "plan.VX6"));       // the folder of a file, found without regard to case
  EXPECT_TRUE(SyncFolderOf(dir / "not-yet-made.vx6"));  // the file need not exist
  EXPECT_FALSE(SyncFolder(dir / "missing"));

  // A second name keeps the old content when a new file is renamed over the first.
  ASSERT_TRUE(CreateHardLink(dir / "plan.bak", dir / "PLAN.VX6"));
  // PLAN.BAK meets the plan.bak made above, and a link does not replace an existing name.
  EXPECT_FALSE(CreateHardLink(dir / "PLAN.BAK", dir / "plan.vx6"));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(CreateHardLink(dir / "x.bak", dir / "none.vx6"));
  WriteText(dir / "new.tmp", "new");
  // Renaming puts another file under the name instead of writing into the old one, so plan.bak
  // still leads to the old content.
  ASSERT_TRUE(MoveFile(dir / "new.tmp", dir / "plan.vx6", true));
  EXPECT_EQ(ReadText(dir / "Plan.vx6"), "new");
  EXPECT_EQ(ReadText(dir / "plan.bak"), "old");
}

TEST(PlatFiles, DiskSpaceAndDriveType) {
  TempDir dir;
  uint64_t avail = 0, total = 0;
  ASSERT_TRUE(GetDiskFreeSpace(dir.path(), &avail, &total, nullptr));
  EXPECT_GT(total, 0u);
  EXPECT_LE(avail, total);
  // Neither the file nor its folders exist, yet the space is reported, so it can be asked for
  // before a file is saved. Unwanted results may be null.
  EXPECT_TRUE(GetDiskFreeSpace(dir / "not/yet/made.dwg", &avail, nullptr, nullptr));
  // Unlike the free space, the drive type does not accept a folder that is missing.
  EXPECT_EQ(GetDriveType(dir / "missing/x"), kDriveNoRootDir);
  EXPECT_NE(GetDriveType(dir.path()), kDriveNoRootDir);
}

TEST(PlatFind, WildcardsMatchLikeTheDirectorySearch) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "noext", true},   {"*.vx6", "PLAN.VX6", true}, {"*.vx6", "plan.vx7", false},
      {"a?c.txt", "abc.TXT", true}, {"a?c.txt", "ac.txt", false}, {"plan.*", "plan", true},
      {"plan.", "plan", true},  {"*", ".hidden", true},      {"QX*.TMP", "qx12.tmp", true},
      {"*a*b", "xaxxb", true},  {"*a*b", "xaxxbc", false},
  };
  // *.* also takes names without a dot, and ? stands for exactly one character, so a?c.txt refuses
  // ac.txt. For *a*b the second star has to stretch over xx to reach the b of xaxxb, while xaxxbc
  // fails because a c is left over.
  for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(PlatFind, AttributeMaskSelectsEntries) {
  TempDir dir;
  WriteText(dir / "a.txt", "1");
  WriteText(dir / "B.TXT", "22");
  WriteText(dir / ".hidden.txt", "");
  WriteText(dir / "c.dat", "");
  std::filesystem::create_directory(dir / "sub.txt");
  // Collects names in the order the search delivers them, so the comparisons below check the
  // sorting as well as the selection.
  auto names = [&](const std::string& pattern, uint32_t mask) {
    std::vector<std::string> out;
    SearchRec rec;
    // FindFirst and FindNext return 0 for an entry and an error code otherwise, so the loop ends
    // at the first nonzero result.
    for (uint32_t rc = FindFirst(pattern, mask, &rec); rc == 0; rc = FindNext(&rec)) out.push_back(rec.name);
    FindClose(&rec);
    return out;
  };
  using V = std::vector<std::string>;
  // With mask 0 the hidden file and the folder are left out. a.txt comes before B.TXT because case
  // does not count in the order.
  EXPECT_EQ(names(dir.path() + "\\*.TXT", 0), (V{"a.txt", "B.TXT"}));
  // A mask bit adds entries of its kind to the plain files; it does not limit the search to them.
  EXPECT_EQ(names(dir / "*.txt", kAttrDirectory), (V{"a.txt", "B.TXT", "sub.txt"}));
  EXPECT_EQ(names(dir / "*.txt", kAttrHidden), (V{".hidden.txt", "a.txt", "B.TXT"}));
  EXPECT_EQ(names(dir / "*.*", kAttrAnyFile), (V{".", "..", ".hidden.txt", "a.txt", "B.TXT", "c.dat", "sub.txt"}));

  SearchRec rec;
  ASSERT_EQ(FindFirst(dir / "b.txt", 0, &rec), 0u);
  // A pattern without wildcards finds one entry and reports the name as it is on disk, not as it
  // was asked for.
  EXPECT_EQ(rec.name, "B.TXT");
  EXPECT_EQ(rec.size, 2u);
  EXPECT_EQ(rec.attributes, kAttrArchive);
  EXPECT_EQ(FindNext(&rec), ERROR_NO_MORE_FILES);
  // A folder without a match and a folder that is missing are told apart by two different errors.
  EXPECT_EQ(FindFirst(dir / "*.none", kAttrAnyFile, &rec), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirst(dir / "nodir/*.*", kAttrAnyFile, &rec), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

}  // namespace

namespace {

TEST(PlatFiles, StreamsFindNamesAsTheFileFunctionsDo) {
  TempDir dir;
  // An ANSI 1250 name with every Czech letter, written as the file system holds it.
  const std::string ansi = plat::Utf8ToAnsi("Příliš žluťoučký kůň úpěl ďábelské ódy.txt");
  WriteText(dir / "Příliš žluťoučký kůň úpěl ďábelské ódy.txt", "abc");
  // Found through the platform text, and without regard to case.
  for (const std::string& name : {dir.path() + "/" + ansi, dir.path() + "\\" + plat::AnsiUpper(ansi)}) {
    // The second name differs from the file on disk in its separator and in the case of its Czech
    // letters, so it opens only through the platform's name search.
    std::FILE* f = OpenFileStream(name, "rb");
    ASSERT_NE(f, nullptr) << name;
    char buf[8] = {};
    // Three of the eight zeroed bytes are filled, so buf is also a terminated text for the
    // comparison below.
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 3u);
    EXPECT_STREQ(buf, "abc");
    // Not inherited by programs the caller starts.
    EXPECT_NE(fcntl(fileno(f), F_GETFD) & FD_CLOEXEC, 0);
    std::fclose(f);
  }
  // A new file keeps every letter of its name; the native form takes the name as written.
  std::FILE* w = OpenFileStream(dir.path() + "/" + plat::Utf8ToAnsi("nový ") + ansi, "wb");
  ASSERT_NE(w, nullptr);
  EXPECT_GE(std::fputs("xyz", w), 0);
  std::fclose(w);
  // Read back through the UTF-8 name, which shows that the ANSI text was converted for the disk
  // without losing a letter.
  EXPECT_EQ(ReadText(dir / "nový Příliš žluťoučký kůň úpěl ďábelské ódy.txt"), "xyz");
  std::FILE* n = OpenFileStreamNative(dir / "Příliš žluťoučký kůň úpěl ďábelské ódy.txt", "r+b");
  ASSERT_NE(n, nullptr);
  std::fclose(n);

  struct Case {
    std::string name;
    const char* mode;
    uint32_t error;
  };
  const Case failures[] = {
      {dir / "none.txt", "rb", ERROR_FILE_NOT_FOUND},
      {"", "rb", ERROR_PATH_NOT_FOUND},
      {dir / "nodir/x.txt", "wb", ERROR_PATH_NOT_FOUND},
      {dir.path(), "rb", ERROR_ACCESS_DENIED},
  };
  for (const Case& c : failures) {
    // Two cases in a row expect the same code, so a value left from the one before could hide a
    // call that sets none.
    SetLastError(0);
    EXPECT_EQ(OpenFileStream(c.name, c.mode), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  // A wrong case matches nothing when the name is taken as written.
  EXPECT_EQ(OpenFileStreamNative(dir / "PŘÍLIŠ žluťoučký kůň úpěl ďábelské ódy.txt", "rb"), nullptr);
}

}  // namespace
