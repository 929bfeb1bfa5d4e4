// File utilities and CRC-32.
#include "kernel/base/fileutil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/errors.h"
#include "platform/sys/files.h"

namespace {

// Each test runs in a directory of its own, so fixed names such as "src" and "dst" can be reused
// from test to test. googletest builds a new fixture object per test, runs SetUp before the body
// and TearDown after it.
class FileUtil : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X characters, so the template has to be a
    // writable array and not a pointer to a literal.
    char tmpl[] = "/tmp/k2fileutilXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  // The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
  // before the path is returned. An existing file is truncated. The name may hold a subfolder, but
  // that folder must exist already, because ofstream makes none.
  std::string Make(const std::string& name, const std::string& content) {
    std::string p = dir + "/" + name;
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  // A file that can't be opened reads as an empty string, so comparing with "" does not prove that
  // the file exists.
  static std::string Read(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  std::string dir;
};

TEST(Crc32, StandardCheckValues) {
  EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(Crc32("abc", 3), 0x352441C2u);
  EXPECT_EQ(Crc32("", 0), 0u);
  // Longer than eight bytes, eight at a time and the rest.
  EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog", 43), 0x414FA339u);
  // The running form over pieces gives the same.
  uint32_t c = Crc32Update(0xFFFFFFFFu, "1234", 4);
  // The running form takes and returns the raw register without the final inversion, which is what
  // lets pieces be chained. The caller starts with all ones and inverts once at the end; with no
  // bytes that gives ~0xFFFFFFFF = 0, the value expected above for the empty text.
  c = Crc32Update(c, "56789", 5);
  EXPECT_EQ(~c, 0xCBF43926u);
}

TEST_F(FileUtil, FileCrcMatchesTheBufferCrc) {
  std::string content(70000, '\0');
  // The cast keeps the low byte, and as 7 is odd the sequence passes through all 256 byte values
  // before repeating: i = 36 gives 255, i = 37 gives 262, which wraps to 6.
  for (size_t i = 0; i < content.size(); ++i) content[i] = char(i * 7 + 3);
  std::string p = Make("a.bin", content);
  TFileHandle h;
  ASSERT_EQ(FileOpenWin(p, kFileRead, kFileRead, h), 0u);
  uint32_t crc = 1;
  // crc goes in as 1 and still comes out as the plain CRC of the content, so the incoming value is
  // not used as a seed.
  EXPECT_EQ(FileCrc32Handle(h, crc), 0u);
  EXPECT_EQ(crc, ~Crc32Update(0xFFFFFFFFu, content.data(), content.size()));
  EXPECT_EQ(CloseHandleErr(h), 0u);
  // Closing resets the caller's variable to -1, so the second close gets an invalid handle and not
  // a descriptor number that may have been given out again.
  EXPECT_EQ(h, -1);
  EXPECT_NE(CloseHandleErr(h), 0u) << "closing a closed handle is an error";
  EXPECT_EQ(FileSizeWin(p), 70000);
  // A missing file is -1, which keeps it apart from an existing empty file, whose size is 0.
  EXPECT_EQ(FileSizeWin(dir + "/missing"), -1);
}

TEST_F(FileUtil, CopiesWholeFilesWithTheirTimes) {
  // The sizes cover no data at all, exactly one block and a larger file. From the second round on,
  // dst is left over from the round before, so the overwrite flag is used as well.
  for (size_t size : {size_t(0), size_t(kFileBlockSize), size_t(100000)}) {
    std::string content(size, 'x');
    std::string src = Make("src", content);
    // Entry 0 is the access time and entry 1 the modification time. The date lies in 2001, so a
    // target stamped with the current time could not pass the check below.
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, src.c_str(), times, 0);
    std::string dst = dir + "/dst";
    EXPECT_EQ(FileCopyBlocks(src, dst, true), 0u) << size;
    EXPECT_EQ(Read(dst), content);
    struct stat st {};
    stat(dst.c_str(), &st);
    EXPECT_EQ(st.st_mtime, 1000000000) << "the target takes the source's times";
  }
  // Without overwrite an existing target is refused and kept.
  std::string src = Make("src", "new");
  std::string dst = Make("dst", "old");
  EXPECT_EQ(FileCopyBlocks(src, dst, false), uint32_t(plat::ERROR_FILE_EXISTS));
  EXPECT_EQ(Read(dst), "old");
  EXPECT_NE(FileCopyBlocks(dir + "/missing", dir + "/t", true), 0u);
}

TEST_F(FileUtil, CancelledCopyIsReportedAndLeavesNoTarget) {
  // Three blocks leave work to do after the first callback, so one call in total shows that the
  // copy stopped there and did not merely reach its end.
  std::string src = Make("src", std::string(3 * kFileBlockSize, 'y'));
  std::string dst = dir + "/dst";
  int calls = 0;
  uint32_t e = FileCopyBlocks(src, dst, true, [&](uint32_t written) {
    ++calls;
    EXPECT_EQ(written, kFileBlockSize);
    // Returning true asks the copy to stop; the copy then returns ERROR_REQUEST_ABORTED.
    return true;
  });
  EXPECT_EQ(e, uint32_t(plat::ERROR_REQUEST_ABORTED));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(plat::FileExists(dst));
  // On handles the stopped target is emptied again.
  TFileHandle s, t;
  ASSERT_EQ(FileOpenWin(src, kFileRead, kFileRead, s), 0u);
  ASSERT_EQ(FileCreateWin(dst, kFileWrite, kFileRead, true, t), 0u);
  EXPECT_EQ(FileCopyHandles(s, t, [](uint32_t) { return true; }),
            uint32_t(plat::ERROR_REQUEST_ABORTED));
  // The handle form leaves both handles open after a stop, so closing them is the caller's task.
  // The target then still exists with size 0, whereas the path form above removes it.
  CloseHandleErr(s);
  CloseHandleErr(t);
  EXPECT_EQ(FileSizeWin(dst), 0);
}

TEST_F(FileUtil, SameContentComparesBytes) {
  uint32_t err = 1;
  std::string a = Make("a", "same content");
  std::string b = Make("b", "same content");
  std::string c = Make("c", "same contenT");
  // This text begins with the whole of a, so a comparison that ended with the shorter file would
  // wrongly find the two equal.
  std::string d = Make("d", "same content and more");
  EXPECT_TRUE(SameFileContent(a, b, err));
  EXPECT_EQ(err, 0u);
  EXPECT_FALSE(SameFileContent(a, c, err));
  EXPECT_FALSE(SameFileContent(a, d, err));
  // Different content is a normal answer: the result is false and err is 0. Only err tells it
  // apart from a failure such as the missing file below.
  EXPECT_EQ(err, 0u);
  // Different files of one CRC-32: "plumless" and "buckeroo" collide.
  ASSERT_EQ(Crc32("plumless", 8), Crc32("buckeroo", 8));
  std::string p = Make("p", "plumless"), q = Make("q", "buckeroo");
  EXPECT_FALSE(SameFileContent(p, q, err));
  EXPECT_FALSE(SameFileContent(a, dir + "/missing", err));
  EXPECT_EQ(err, uint32_t(plat::ERROR_FILE_NOT_FOUND));
}

TEST_F(FileUtil, TempNamesAreCreatedAndKept) {
  std::string n1, n2;
  // An empty prefix is replaced by "QX", as the search in n1 below expects. With either value of
  // the flag the file itself is created, which keeps the name taken.
  EXPECT_EQ(MakeTempFileName(dir, "", false, n1), 0u);
  EXPECT_EQ(MakeTempFileName(dir, "AB", true, n2), 0u);
  EXPECT_NE(n1, n2);
  EXPECT_TRUE(plat::FileExists(n1)) << "the name is held by its file";
  EXPECT_TRUE(plat::FileExists(n2));
  EXPECT_NE(n1.find("QX"), std::string::npos);
  EXPECT_NE(n2.find("AB"), std::string::npos);
  std::string t;
  GetTempDir(t);
  EXPECT_FALSE(t.empty());
  std::string out;
  // The backslash is added only where the text does not end in one. An empty text also gets one
  // and becomes a lone backslash.
  AddBackslash("a", out);
  EXPECT_EQ(out, "a\\");
  AddBackslash("a\\", out);
  EXPECT_EQ(out, "a\\");
  AddBackslash("", out);
  EXPECT_EQ(out, "\\");
}

// Scratch files whose owner ended go; one a process holds open, and files
// of another pattern, stay.
TEST_F(FileUtil, RemovesOnlyTheScratchFilesNoOneHolds) {
  // Three names match the pattern, of which one will be held open. The other two differ from it in
  // one part each, the prefix or the extension.
  for (const char* n : {"QF0001.TMP", "QF0002.TMP", "QF0003.TMP", "QX0001.TMP", "QF0004.txt"}) Make(n, "x");
  const plat::FileHandle held = plat::CreateFile(dir + "/QF0002.TMP", plat::kAccessReadWrite, plat::kShareRead,
                                                 plat::Disposition::OpenExisting);
  ASSERT_NE(held, plat::kInvalidHandle);
  // The result counts the files removed: 0001 and 0003 go, 0002 is held, so 2. A folder that does
  // not exist gives 0.
  EXPECT_EQ(RemoveFilesNoOneHolds(dir + "/", "QF*.TMP"), 2);
  plat::CloseHandle(held);
  for (const char* n : {"QF0002.TMP", "QX0001.TMP", "QF0004.txt"}) EXPECT_EQ(access((dir + "/" + n).c_str(), F_OK), 0) << n;
  for (const char* n : {"QF0001.TMP", "QF0003.TMP"}) EXPECT_NE(access((dir + "/" + n).c_str(), F_OK), 0) << n;
  EXPECT_EQ(RemoveFilesNoOneHolds(dir + "/nowhere/", "QF*.TMP"), 0);
}

TEST_F(FileUtil, DeleteDirFiles) {
  std::string sub = dir + "/sub";
  ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
  Make("sub/a.txt", "a");
  // Dot files have to be deleted too, or the folder would not be empty and could not be removed.
  Make("sub/.hidden", "h");
  EXPECT_TRUE(DeleteDirFiles(sub));
  EXPECT_FALSE(plat::DirectoryExists(sub));
  EXPECT_TRUE(DeleteDirFiles(sub)) << "a missing folder counts as done";
  // A folder holding a folder loses its files but stays.
  ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((sub + "/inner").c_str(), 0700), 0);
  Make("sub/b.txt", "b");
  // The result tells whether the folder is gone, not whether files were deleted: b.txt is removed
  // although the call returns false.
  EXPECT_FALSE(DeleteDirFiles(sub));
  EXPECT_FALSE(plat::FileExists(sub + "/b.txt"));
  EXPECT_TRUE(plat::DirectoryExists(sub + "/inner"));
  // Empty and root paths are refused.
  EXPECT_FALSE(DeleteDirFiles(""));
  EXPECT_FALSE(DeleteDirFiles("/"));
  EXPECT_FALSE(DeleteDirFiles("\\"));
}

TEST_F(FileUtil, MoveDeleteReadOnlyAndDrive) {
  std::string a = Make("a", "1");
  std::string b = Make("b", "2");
  // A move does not replace an existing target, and the refused source stays in place, since the
  // next move still finds it.
  EXPECT_EQ(FileMoveErr(a, b), uint32_t(plat::ERROR_ALREADY_EXISTS));
  EXPECT_EQ(FileMoveErr(a, dir + "/c"), 0u);
  EXPECT_EQ(Read(dir + "/c"), "1");
  EXPECT_EQ(FileDeleteErr(dir + "/c"), 0u);
  EXPECT_EQ(FileDeleteErr(dir + "/c"), uint32_t(plat::ERROR_FILE_NOT_FOUND));
  // 0444 takes the write bit from everyone; the check below asks for the owner's bit back.
  chmod(b.c_str(), 0444);
  EXPECT_TRUE(ClearReadOnly(b));
  struct stat st {};
  stat(b.c_str(), &st);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
  EXPECT_FALSE(ClearReadOnly(dir + "/missing"));
  EXPECT_FALSE(IsLocalDiskDrive(dir + "/no/such/folder"));
}

TEST_F(FileUtil, FileInfo) {
  std::string p = Make("info.bin", std::string(3000, 'z'));
  TFileInfo info;
  EXPECT_FALSE(info.Valid());
  EXPECT_EQ(info.SizeUnit(), 0);
  info.SetFileName(p);
  EXPECT_TRUE(info.Valid());
  EXPECT_EQ(info.Size(), 3000u);
  EXPECT_DOUBLE_EQ(info.SizeKB(), 3000.0 / 1024);
  // The serial is text of nine characters with a dash in the middle, four on each side.
  EXPECT_EQ(info.VolumeSerial().size(), 9u);
  EXPECT_EQ(info.VolumeSerial()[4], '-');
  EXPECT_GE(info.LastWrite().year, 2020);
  info.SetSizeUnit(2);
  EXPECT_EQ(info.SizeUnit(), 2);
  // The size unit is stored only as a setting here; SizeKB still divides by 1024 after it changes.
  EXPECT_DOUBLE_EQ(info.SizeKB(), 3000.0 / 1024);
  info.SetFileName(dir + "/missing");
  // A name that can't be found also drops the data of the file read before, so Valid has to be
  // asked after each SetFileName.
  EXPECT_FALSE(info.Valid());
  info.SetFileName("");
  EXPECT_FALSE(info.Valid());
}

}  // namespace
