// The kernel file layer: FileCtl status codes, text and binary reads and
// writes, handle and name operations, temporary names, directory search.
#include "kernel/base/fileio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/paths.h"
#include "kernel/base/tests/kfile_support.h"
#include "testing/portscope.h"

namespace {

using kfile_test::TempDir;

// Runs the file layer against real files in a temporary folder owned by the test. OpenWith writes
// given bytes and opens them as text, where numbers are words, or as binary, where values have
// fixed sizes. The FileCtl calls return a status that is kept in the record, and once it is set,
// later reads and writes are refused until the file is closed and opened again. The later groups
// cover block access by handle, operations on names, temporary names and the directory search,
// which goes from FindPrepare through repeated FindNextEntry calls to FindEnd.
class FileCtlTest : public ::testing::Test {
 protected:
  // Opens a file written with the given bytes.
  int16_t OpenWith(std::string_view content, bool text, uint16_t mode = 0) {
    dir.write("f.dat", content);
    return FileCtlOpen(f, Str255(dir.file("f.dat")), text, mode);
  }
  // A test may have closed f already; closing again is harmless because the record then holds no
  // handle.
  void TearDown() override { FileCtlClose(f); }

  TempDir dir;
  FileCtl f;
};

// ---- Text reads -------------------------------------------------------------------

TEST_F(FileCtlTest, TextNumbersAreWordsAndTheEndGivesMinusOne) {
  // CR LF separates words just as a blank does, so three reads cross the line end without special
  // care.
  ASSERT_EQ(OpenWith("12 -7\r\n3.5", true), 0);
  int16_t a = 0, b = 0, c = 99;
  float r = 0;
  EXPECT_EQ(FileCtlReadShort(f, a), 0);
  EXPECT_EQ(FileCtlReadShort(f, b), 0);
  EXPECT_EQ(FileCtlReadReal(f, r), 0);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, -7);
  EXPECT_FLOAT_EQ(r, 3.5f);
  // Reading past the end also sets the variable to 0, replacing the 99 it started with.
  EXPECT_EQ(FileCtlReadShort(f, c), kFcEof);
  EXPECT_EQ(c, 0);
}

TEST_F(FileCtlTest, Byte26EndsATextFile) {
  // The literal is split because a hex escape takes as many hex digits as follow: joined, the 7
  // would become part of the escape.
  ASSERT_EQ(OpenWith("5 6\x1a" "7 8", true), 0);
  int16_t v = 0;
  EXPECT_EQ(FileCtlReadShort(f, v), 0);
  EXPECT_EQ(FileCtlReadShort(f, v), 0);
  EXPECT_EQ(v, 6);
  // The 7 and 8 behind byte 26 are never reached, although the file goes on.
  EXPECT_EQ(FileCtlReadShort(f, v), kFcEof);
  EXPECT_EQ(v, 0);
}

TEST_F(FileCtlTest, BadWordsGiveTheirCodesAndValueZero) {
  struct Case {
    const char* content;
    bool real;
    int16_t status;
  } cases[] = {
      {"abc", false, kFcBadInt},
      {"1.5", false, kFcBadInt},
      {"x1", true, kFcBadReal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    // f still carries the file and the error of the previous case, which would otherwise stop the
    // next one.
    FileCtlClose(f);
    ASSERT_EQ(OpenWith(c.content, true), 0);
    if (c.real) {
      float r = 1;
      EXPECT_EQ(FileCtlReadReal(f, r), c.status);
      EXPECT_EQ(r, 0);
    } else {
      int16_t v = 1;
      EXPECT_EQ(FileCtlReadShort(f, v), c.status);
      EXPECT_EQ(v, 0);
    }
  }
}

TEST_F(FileCtlTest, WordsOver80CharactersAreRejected) {
  ASSERT_EQ(OpenWith(std::string(81, '1'), true), 0);
  int16_t v = 1;
  EXPECT_EQ(FileCtlReadShort(f, v), kFcBadInt);
  FileCtlClose(f);
  // With 2 + 79 = 81 characters this is a well-formed number equal to 1, so its length is the sole
  // reason for the refusal.
  ASSERT_EQ(OpenWith("1." + std::string(79, '0'), true), 0);
  float r = 1;
  EXPECT_EQ(FileCtlReadReal(f, r), kFcBadReal);
}

TEST_F(FileCtlTest, OnceSetTheStatusStopsEveryReadAndWrite) {
  ASSERT_EQ(OpenWith("abc 12", true), 0);
  int16_t v = 0;
  EXPECT_EQ(FileCtlReadShort(f, v), kFcBadInt);
  // The word 12 would be readable, but the first error stands and is returned again instead of
  // moving on.
  EXPECT_EQ(FileCtlReadShort(f, v), kFcBadInt);
  unsigned char c = 'x';
  EXPECT_EQ(FileCtlReadChar(f, c), kFcBadInt);
  // Even a refused read writes its output, so callers do not go on with an old value.
  EXPECT_EQ(c, 0);
  EXPECT_EQ(FileCtlWriteLn(f), kFcBadInt);
}

TEST_F(FileCtlTest, TextBoolsAreOddOrEvenNumbers) {
  // An odd number gives 255 and an even one 0, so 3 counts as true. "1x" is not a number and fails
  // like a bad integer.
  ASSERT_EQ(OpenWith("1 0 3 1x", true), 0);
  uint8_t b = 7;
  EXPECT_EQ(FileCtlReadBool(f, b), 0);
  EXPECT_EQ(b, 255);
  EXPECT_EQ(FileCtlReadBool(f, b), 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(FileCtlReadBool(f, b), 0);
  EXPECT_EQ(b, 255);
  EXPECT_EQ(FileCtlReadBool(f, b), kFcBadInt);
}

TEST_F(FileCtlTest, GivingBackTwoCharactersSetsMinusTwo) {
  ASSERT_EQ(OpenWith("ab", true), 0);
  // There is room for one returned character, and it is delivered ahead of the file's own "a".
  // Reading it frees the place for "y", while "z" finds it taken.
  EXPECT_EQ(FileCtlPutBack(f, 'x'), 0);
  unsigned char c = 0;
  EXPECT_EQ(FileCtlReadChar(f, c), 0);
  EXPECT_EQ(c, 'x');
  EXPECT_EQ(FileCtlPutBack(f, 'y'), 0);
  EXPECT_EQ(FileCtlPutBack(f, 'z'), kFcPutBackTwice);
}

TEST_F(FileCtlTest, LinesEndInCrLfCrOrLfAndTheLastNeedsNoEnd) {
  // CR LF counts as one end, but two LF in a row enclose an empty line. "last" is returned with
  // status 0, and the end is reported by the read after it.
  ASSERT_EQ(OpenWith("one\r\ntwo\rthree\n\nlast", true), 0);
  const char* expected[] = {"one", "two", "three", "", "last"};
  for (const char* e : expected) {
    Str255 line;
    EXPECT_EQ(FileCtlReadLine(f, line, 255, 255), 0) << e;
    EXPECT_EQ(line.view(), e);
  }
  Str255 line;
  EXPECT_EQ(FileCtlReadLine(f, line, 255, 255), kFcEof);
  EXPECT_TRUE(line.empty());
}

TEST_F(FileCtlTest, ReadStrStopsBeforeTheLineEndAndCutsAtTheCapacity) {
  ASSERT_EQ(OpenWith("abcdef\r\nx", true), 0);
  ShortStr<4> s;
  EXPECT_EQ(FileCtlReadStr(f, s, 4, 4), 0);
  EXPECT_EQ(s.view(), "abcd");
  unsigned char c = 0;
  EXPECT_EQ(FileCtlReadChar(f, c), 0);
  // The letters "ef" beyond the capacity were read and dropped, so the next read starts at the
  // line end and not in the middle of the text.
  EXPECT_EQ(c, '\r');
}

TEST_F(FileCtlTest, EofGivesTheCharacterBack) {
  ASSERT_EQ(OpenWith("7", true), 0);
  // The test for the end has to read a character and give it back, otherwise the 7 would be lost
  // to the next read.
  EXPECT_FALSE(FileCtlEof(f));
  int16_t v = 0;
  EXPECT_EQ(FileCtlReadShort(f, v), 0);
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(FileCtlEof(f));
  // Finding the end also sets the status, so a positive answer blocks further reads.
  EXPECT_EQ(f.status, kFcEof);
}

TEST_F(FileCtlTest, ReadDoubleFromABinaryFileGivesMinusFour) {
  // Eight bytes would be enough for a double, yet the read is refused: doubles exist in text files
  // only.
  ASSERT_EQ(OpenWith("12345678", false), 0);
  double d = 1;
  EXPECT_EQ(FileCtlReadDouble(f, d), kFcBadReal);
  EXPECT_EQ(d, 0);
}

TEST_F(FileCtlTest, TextDoublesRoundTrip) {
  FileCtl w;
  ASSERT_EQ(FileCtlCreate(w, dir.file("d.txt"), true), 0);
  // The results of these writes need no check here, because a failed write stays in the status and
  // is returned by the close.
  FileCtlWriteDouble(w, 0.1);
  // Numbers are written without a separator; lacking this blank, both would run together into one
  // unreadable word.
  FileCtlWriteChar(w, ' ');
  FileCtlWriteDouble(w, -12345.678);
  EXPECT_EQ(FileCtlClose(w), 0);
  ASSERT_EQ(FileCtlOpen(f, Str255(dir.file("d.txt")), true, 0), 0);
  double a = 0, b = 0;
  EXPECT_EQ(FileCtlReadDouble(f, a), 0);
  EXPECT_EQ(FileCtlReadDouble(f, b), 0);
  EXPECT_DOUBLE_EQ(a, 0.1);
  EXPECT_DOUBLE_EQ(b, -12345.678);
}

// ---- Writes ---------------------------------------------------------------------------

TEST_F(FileCtlTest, Character30BecomesCrLfInTextFiles) {
  ASSERT_EQ(FileCtlCreate(f, dir.file("t.txt"), true), 0);
  // The "b" is appended separately since it is a hex digit and would be drawn into the escape.
  Str255 s(std::string("a\x1e") + "b");
  EXPECT_EQ(FileCtlWriteStr(f, s, 255), 0);
  EXPECT_EQ(FileCtlWriteShort(f, -12), 0);
  EXPECT_EQ(FileCtlWriteChar(f, ' '), 0);
  // In a text file a bool is written as its number, which is odd for true and so reads back
  // correctly.
  EXPECT_EQ(FileCtlWriteBool(f, 255), 0);
  EXPECT_EQ(FileCtlWriteLine(f, Str255("end"), 255), 0);
  EXPECT_EQ(FileCtlClose(f), 0);
  EXPECT_EQ(dir.read("t.txt"), "a\r\nb-12 255end\r\n");
}

TEST_F(FileCtlTest, BinaryStringsAreWrittenWithTheirLengthByte) {
  ASSERT_EQ(FileCtlCreate(f, dir.file("b.bin"), false), 0);
  ShortStr<8> s("ab");
  EXPECT_EQ(FileCtlWriteStr(f, s, 8), 0);
  EXPECT_EQ(FileCtlClose(f), 0);
  const std::string bytes = dir.read("b.bin");
  // The string takes its full capacity in the file whatever its length: one length byte plus 8.
  ASSERT_EQ(bytes.size(), 9u);
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes.substr(1, 2), "ab");
}

TEST_F(FileCtlTest, BinaryValuesAreLittleEndianAndReadBack) {
  ASSERT_EQ(FileCtlCreate(f, dir.file("v.bin"), false), 0);
  FileCtlWriteShort(f, 0x1234);
  FileCtlWriteReal(f, 1.0f);
  FileCtlWriteBool(f, 3);
  FileCtlWriteDouble(f, 2.0);  // nothing in a binary file
  FileCtlWriteStr(f, ShortStr<3>("xyz"), 3);
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(FileCtlClose(f), 0);
  const std::string bytes = dir.read("v.bin");
  // Short 2, real 4, bool 1, and the string 1 + 3. The double adds nothing, and it leaves the
  // status at 0.
  ASSERT_EQ(bytes.size(), 2u + 4u + 1u + 4u);
  EXPECT_EQ(bytes.substr(0, 2), "\x34\x12");
  // The length is given because the zero bytes would otherwise end the string at once.
  EXPECT_EQ(bytes.substr(2, 4), std::string("\x00\x00\x80\x3f", 4));

  ASSERT_EQ(FileCtlOpen(f, Str255(dir.file("v.bin")), false, 0), 0);
  int16_t s = 0;
  float r = 0;
  uint8_t b = 0;
  ShortStr<3> str;
  EXPECT_EQ(FileCtlReadShort(f, s), 0);
  EXPECT_EQ(FileCtlReadReal(f, r), 0);
  EXPECT_EQ(FileCtlReadBool(f, b), 0);
  EXPECT_EQ(FileCtlReadStr(f, str, 3, 3), 0);
  EXPECT_EQ(s, 0x1234);
  EXPECT_EQ(r, 1.0f);
  // The byte 3 was written as it stood; reading turns an odd value into 255.
  EXPECT_EQ(b, 255);
  EXPECT_EQ(str.view(), "xyz");
  EXPECT_EQ(FileCtlReadShort(f, s), kFcEof);
}

TEST_F(FileCtlTest, BinaryStringLengthIsCutAtSizeAndCapacity) {
  // The length byte claims 200 characters, but 6 are stored and 3 fit. Trusting it would write far
  // beyond s.
  ASSERT_EQ(OpenWith(std::string("\xC8" "abcdef", 7), false), 0);  // length byte 200
  ShortStr<3> s;
  EXPECT_EQ(FileCtlReadStr(f, s, 3, 6), 0);
  EXPECT_EQ(s.view(), "abc");
}

TEST_F(FileCtlTest, CreatedFilesReadOneByteAtATimeAndGive255AtTheEnd) {
  ASSERT_EQ(FileCtlCreate(f, dir.file("u.bin"), false), 0);
  EXPECT_EQ(f.openMode, 2);
  FileCtlWriteChar(f, 'q');
  // A created file is open for reading too, but its position is behind the "q" just written, so it
  // must go back first.
  EXPECT_EQ(FileCtlSeek(f, 0), 0);
  unsigned char c = 0;
  EXPECT_EQ(FileCtlReadChar(f, c), 0);
  EXPECT_EQ(c, 'q');
  // At the end, a created file reports a different code from the kFcEof of an opened one, so a
  // loop that tests for kFcEof alone would miss it.
  EXPECT_EQ(FileCtlReadChar(f, c), kFcNoByte);
}

TEST_F(FileCtlTest, SeekMovesByRecords) {
  ASSERT_EQ(OpenWith("0123456789ABCDEF", false), 0);
  EXPECT_EQ(FileCtlSetRecLen(f, 4), 0);
  // The offset is the record number times the record length: 2 * 4 = 8, where the character "8"
  // stands.
  EXPECT_EQ(FileCtlSeek(f, 2), 0);
  unsigned char c = 0;
  EXPECT_EQ(FileCtlReadChar(f, c), 0);
  EXPECT_EQ(c, '8');
  EXPECT_EQ(FileCtlSeek(f, 0), 0);
  // Going back must give the byte at the new position, not one left over from reading ahead.
  EXPECT_EQ(FileCtlReadChar(f, c), 0);
  EXPECT_EQ(c, '0');
}

// ---- Opening and closing ----------------------------------------------------------------

TEST_F(FileCtlTest, ATextFileWithANonZeroModeIsRefused) {
  // Text files are opened with mode 0 only; the refusal comes back as a status and leaves no
  // handle.
  EXPECT_EQ(OpenWith("1", true, 2), kFcTextMode);
  EXPECT_EQ(f.handle, kFcNoHandle);
}

// The process's standard input is open for the check (on /dev/null when the
// test runs without one).
void EnsureStdinOpen() {
  if (fcntl(0, F_GETFD) == -1) {
    const int fd = open("/dev/null", O_RDONLY);
    // open returns the lowest free descriptor. With 0 closed that is normally 0 itself, and then
    // there is nothing to copy; closing fd would undo the work.
    if (fd > 0) {
      dup2(fd, 0);
      close(fd);
    }
  }
}

TEST_F(FileCtlTest, AFailedOpenKeepsItsErrorAndNeverClosesStandardInput) {
  EnsureStdinOpen();
  ASSERT_NE(fcntl(0, F_GETFD), -1);
  EXPECT_EQ(FileCtlOpen(f, Str255(dir.file("missing")), true, 0), kFcEof);
  EXPECT_EQ(f.handle, kFcNoHandle);
  // Closing after a failed open returns the error of that open, however often it is called.
  EXPECT_EQ(FileCtlClose(f), kFcEof);
  EXPECT_EQ(FileCtlClose(f), kFcEof);
  EXPECT_NE(fcntl(0, F_GETFD), -1);

  FileCtl zeroed;
  // In a zero-filled record the handle is 0, which is the number of standard input. Both ways of
  // closing must therefore treat 0 as no file.
  std::memset(static_cast<void*>(&zeroed), 0, sizeof zeroed);  // as in a zero-filled command state
  EXPECT_EQ(FileCtlClose(zeroed), 0);
  EXPECT_EQ(FCloseHandle(zeroed), 0);
  EXPECT_NE(fcntl(0, F_GETFD), -1);
}

TEST_F(FileCtlTest, CloseReplacesAReadStatusButKeepsAFailedWrite) {
  ASSERT_EQ(OpenWith("", true), 0);
  int16_t v;
  EXPECT_EQ(FileCtlReadShort(f, v), kFcEof);
  // An end met while reading is normal, so the close reports its own success instead.
  EXPECT_EQ(FileCtlClose(f), 0);

  ASSERT_EQ(OpenWith("x", false), 0);  // mode 0 is read-only: the write fails
  EXPECT_EQ(FileCtlWriteChar(f, 'y'), kFcWriteFailed);
  // A failed write means lost data, so its code has to outlive the close for callers who check
  // only there.
  EXPECT_EQ(FileCtlClose(f), kFcWriteFailed);
  EXPECT_EQ(dir.read("f.dat"), "x");
}

TEST_F(FileCtlTest, CreateOfAnUnwritableNameFails) {
  // Missing parent folders are not made, and the failure uses the same code as opening a missing
  // file.
  EXPECT_EQ(FileCtlCreate(f, dir.file("no/such/folder/x"), true), kFcEof);
  EXPECT_EQ(f.handle, kFcNoHandle);
}

// ---- Handle operations -------------------------------------------------------------------

TEST(FileHandleOps, BlocksAreWrittenSoughtAndRead) {
  TempDir dir;
  FileCtl f;
  ASSERT_EQ(FCreateHandle(f, Str255(dir.file("h.bin"))), 0);
  EXPECT_EQ(FWriteBlock(f, "hello world", 11), 0);
  EXPECT_EQ(FWriteBlock(f, "", 0), 0);
  EXPECT_EQ(FSeekAbs(f, 6), 0);
  // The zeroed buffer provides the end of the string, since the block read stores just the 5 bytes
  // asked for.
  char buf[16] = {};
  EXPECT_EQ(FReadBlock(f, buf, 5), 0);
  EXPECT_STREQ(buf, "world");
  EXPECT_EQ(FSeekAbs(f, 8), 0);
  EXPECT_EQ(FReadBlock(f, buf, 5), -1);  // only 3 bytes are left
  // The failed read may have moved the position, so it is set again before the next attempt.
  EXPECT_EQ(FSeekAbs(f, 8), 0);
  bool err = true;
  // FReadAvail accepts a short read: it returns the 3 bytes that 11 - 8 leaves and does not count
  // this as an error.
  EXPECT_EQ(FReadAvail(f, buf, 10, err), 3);
  EXPECT_FALSE(err);
  EXPECT_EQ(FCloseHandle(f), 0);
  EXPECT_EQ(f.handle, kFcNoHandle);

  EXPECT_EQ(FOpenHandle(f, dir.file("h.bin"), 0), 0);
  EXPECT_EQ(FWriteBlock(f, "x", 1), -1);  // read-only
  EXPECT_EQ(FCloseHandle(f), 0);
  EXPECT_EQ(FOpenHandle(f, dir.file("none"), 0), -1);
  EXPECT_EQ(f.handle, kFcNoHandle);
}

// ---- Name operations ---------------------------------------------------------------------

TEST(FileNameOps, CopyRenameMoveDeleteAndSize) {
  TempDir dir;
  dir.write("a.txt", "12345");
  const Str255 a(dir.file("a.txt")), b(dir.file("b.txt")), c(dir.file("c.txt"));
  EXPECT_TRUE(FExists(a));
  EXPECT_EQ(FSize(dir.file("a.txt")), 5);
  // A missing file has size 0, the same as an empty one, so FExists is needed to tell them apart.
  EXPECT_EQ(FSize(dir.file("none")), 0);
  EXPECT_EQ(FCopy(a, b), 0);
  EXPECT_EQ(dir.read("b.txt"), "12345");
  // A failed copy returns 1, whereas rename, move and delete return -1; testing for a negative
  // result would miss it.
  EXPECT_EQ(FCopy(Str255(dir.file("none")), c), 1);
  EXPECT_EQ(FRename(b, c), 0);
  EXPECT_FALSE(FExists(b));
  EXPECT_EQ(FRename(Str255(dir.file("none")), b), -1);
  dir.write("d.txt", "old");
  EXPECT_EQ(FMove(c, Str255(dir.file("d.txt"))), 0);  // replaces the target
  EXPECT_EQ(dir.read("d.txt"), "12345");
  EXPECT_EQ(FMove(Str255(dir.file("none")), Str255(dir.file("d.txt"))), -1);
  EXPECT_EQ(dir.read("d.txt"), "12345");  // a failed move keeps the target
  EXPECT_EQ(FDelete(a), 0);
  EXPECT_EQ(FDelete(a), -1);
}

TEST(FileNameOps, NamesAreFoundWithoutRegardToCaseAndWithBackslashes) {
  TempDir dir;
  dir.write("Plan.VX6", "x");
  std::string name = dir.path() + "plan.vx6";
  EXPECT_TRUE(FExists(Str255(name)));
  std::string back = dir.path();
  std::replace(back.begin(), back.end(), '/', '\\');
  EXPECT_TRUE(FExists(Str255(back + "PLAN.vx6")));
}

TEST(FileNameOps, Directories) {
  TempDir dir;
  const Str255 sub(dir.file("sub"));
  EXPECT_EQ(DirExistsShort(sub), -1);
  EXPECT_EQ(MakeDirCode(sub), 0);
  // Code 5 says that the folder is already there, which a caller may want to accept.
  EXPECT_EQ(MakeDirCode(sub), 5);
  EXPECT_EQ(MakeDirShort(sub), 5);
  EXPECT_EQ(DirExistsShort(sub), 0);
  // Just the last folder of a path is made, so a missing parent is an error.
  EXPECT_NE(MakeDirCode(Str255(dir.file("no/such/sub"))), 0);
  EXPECT_EQ(RemoveDirShort(sub), 0);
  EXPECT_NE(RemoveDirShort(sub), 0);
}

TEST(FileNameOps, AttributesAndLocks) {
  TempDir dir;
  dir.write("a.txt", "x");
  const Str255 a(dir.file("a.txt"));
  uint16_t attr = 0;
  EXPECT_EQ(GetFileAttrShort(a, attr), 0);
  EXPECT_EQ(attr & plat::kAttrDirectory, 0);
  EXPECT_NE(GetFileAttrShort(Str255(dir.file("none")), attr), 0);
  EXPECT_FALSE(IsFileLocked(a));
  FileCtl holder;
  ASSERT_EQ(FOpenHandle(holder, dir.file("a.txt"), 0x12), 0);  // read and write, deny all
  EXPECT_TRUE(IsFileLocked(a));
  FCloseHandle(holder);
  EXPECT_FALSE(IsFileLocked(a));
  // A missing file counts as not locked, so false does not prove that the file can be opened.
  EXPECT_FALSE(IsFileLocked(Str255(dir.file("none"))));
}

// Names beyond 79 characters are used whole: cut, they named the file's
// folder (read as a folder, its rights changed) or made a folder nobody
// asked for.
TEST(FileNameOps, AttributesAndFoldersOfNamesBeyondSeventyNineCharacters) {
  TempDir dir;
  // Ninety letters push the path past 79 characters wherever the temporary folder lies.
  const std::string deep = dir.path() + "/" + std::string(90, 'd');
  std::filesystem::create_directory(deep);
  const Str255 file(deep + "/a.txt");
  { std::ofstream(deep + "/a.txt") << "x"; }
  uint16_t attr = 0;
  EXPECT_EQ(GetFileAttrShort(file, attr), 0);
  EXPECT_EQ(attr & plat::kAttrDirectory, 0);
  EXPECT_NE(GetFileAttrShort(Str255(deep + "/none"), attr), 0);
  EXPECT_EQ(SetFileAttrShort(file, plat::kAttrReadOnly), 0);
  EXPECT_EQ(std::filesystem::status(deep + "/a.txt").permissions() & std::filesystem::perms::owner_write,
            std::filesystem::perms::none);
  // The folder must keep its write right: a name cut short would have changed the folder in place
  // of the file.
  EXPECT_NE(std::filesystem::status(deep).permissions() & std::filesystem::perms::owner_write,
            std::filesystem::perms::none);
  const std::string sub = deep + "/sub";
  EXPECT_EQ(MakeDirShort(Str255(sub)), 0);
  EXPECT_TRUE(std::filesystem::is_directory(sub));
  EXPECT_EQ(MakeDirShort(Str255(sub)), 5);
}

TEST(FileNameOps, RoomOnDisk) {
  TempDir dir;
  dir.write("a.txt", "12345");
  EXPECT_TRUE(DiskHasRoomForPath(Str255(dir.path()), 1000));
  EXPECT_TRUE(DiskHasRoomForPath(Str255(""), 0));  // the program folder's file system
  EXPECT_TRUE(DiskHasRoomForFile(Str255(dir.file("a.txt")), Str255(dir.path())));
}

TEST(FileNameOps, CurrentDirectoryWithoutItsRoot) {
  TempDir dir;
  // The current directory belongs to the whole process, so it is kept here and set back at the end
  // for the tests that follow.
  const std::string before = plat::GetCurrentDirectory();
  ASSERT_EQ(ChDirShort(Str255(dir.path())), 0);
  Str255 cur;
  EXPECT_EQ(GetCurDirStr(0, cur, 255), 0);
  // The expected text comes from the system and not from dir.path(), because a folder reached
  // through a link may be reported under another name.
  std::string expected = plat::GetCurrentDirectory().substr(1);
  EXPECT_EQ(cur.view(), expected);
  ASSERT_EQ(ChDirShort(Str255("/")), 0);
  EXPECT_EQ(GetCurDirStr(0, cur, 255), 0);
  // At the root, dropping the leading slash would leave nothing, so the slash stays.
  EXPECT_EQ(cur.view(), "/");
  EXPECT_EQ(ChDirShort(Str255(before)), 0);
}

TEST(FileNames, StrCutExtCutsAtTheFirstPoint) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"A.B.C", "A"}, {"NAME", "NAME"}, {".X", ""}, {"", ""}};
  for (const Case& c : cases) {
    Str255 s(c.in);
    StrCutExt(s);
    EXPECT_EQ(s.view(), c.out) << c.in;
  }
}

int32_t FixedClock() { return ((0 * 60 + 1) * 60 + 2) * 1000 + 345; }  // 00:01:02.345
int32_t LateClock() { return 86399999; }

TEST(FileNames, TempNameFromTimeUsesTheMillisecondsOfTheDay) {
  Str255 s;
  SetMsecClock(FixedClock);
  TempNameFromTime(s, 255);
  // 62 seconds and 345 milliseconds make 62345, filled up with "_" to eight characters.
  EXPECT_EQ(s.view(), "62345___.TMP");
  const PortScope port(SetMsecClock, LateClock);
  TempNameFromTime(s, 255);
  // The last millisecond of the day has eight digits, so the largest value fits without filling.
  EXPECT_EQ(s.view(), "86399999.TMP");
}

TEST(FileNames, TempPathForUsesTheTemporaryFolder) {
  // The kernel globals are set up ahead of the path tables and released after them.
  ASSERT_TRUE(KernelGlobalsAlloc());
  ASSERT_TRUE(PathTablesAlloc());
  CfgPathsInit("C:\\PROG\\");
  SetConfigPath(kPathTemp, "C:\\TMP");
  Str255 s;
  TempPathFor(Str255("D:\\DWG\\HOUSE.VX6"), s, 255);
  EXPECT_EQ(s.view(), "C:\\TMP\\HOUSE.TMP");
  TempPathFor(Str255("D:\\DWG\\.VX6"), s, 255);
  // A name with nothing before its point would give a bare ".TMP", so "$" takes the place of the
  // stem.
  EXPECT_EQ(s.view(), "C:\\TMP\\$.TMP");
  PathTablesFree();
  KernelGlobalsFree();
}

// ---- Directory search ----------------------------------------------------------------------

TEST(FileSearch, FindsEveryMatchOnceAndThenEnds) {
  TempDir dir;
  dir.write("a.txt", "");
  dir.write("B.TXT", "");
  dir.write("c.dat", "");
  TFindBuf buf;
  // The search mask holds 76 characters: under a long temporary folder the
  // folder is named short.
  ShortNames shortName(dir.path(), 76);
  FindPrepare(Str255(shortName("*.txt")), 0, buf);
  std::vector<std::string> names;
  Str255 name;
  uint16_t attr = 0;
  while (FindNextEntry(name, 255, attr, buf)) names.push_back(name.str());
  // A directory is listed in no fixed order, so the names are sorted; capitals come first by byte
  // value.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"B.TXT", "a.txt"}));
  // Asking again after the end still gives false and does not start over.
  EXPECT_FALSE(FindNextEntry(name, 255, attr, buf));
  FindEnd();

  FindPrepare(Str255(shortName("*.none")), 0, buf);
  EXPECT_FALSE(FindNextEntry(name, 255, attr, buf));
}

// A mask beyond the buffer's 76 characters finds nothing: cut, it named
// the folder on its way, found as the answer.
TEST(FileSearch, AMaskBeyond76CharactersFindsNothing) {
  TempDir dir;
  ShortNames shortName(dir.path(), 40);
  const std::string folder = shortName("");
  const std::string deep = std::string(76 - folder.size(), 'd');
  std::filesystem::create_directory(dir.file(deep));
  dir.write(deep + "/a.txt", "");
  TFindBuf buf;
  FindPrepare(Str255(folder + deep + "/*.txt"), 0x10, buf);
  EXPECT_EQ(std::strlen(buf.mask), 0u);
  EXPECT_EQ(buf.attr, 0x10);
  Str255 name;
  uint16_t attr = 0;
  EXPECT_FALSE(FindNextEntry(name, 255, attr, buf));
  // Dropping two letters and adding "*" makes 75 characters, which fits.
  FindPrepare(Str255(folder + deep.substr(0, deep.size() - 2) + "*"), 0x10, buf);  // fits: the folder is found
  ASSERT_TRUE(FindNextEntry(name, 255, attr, buf));
  EXPECT_EQ(name.str(), deep);
  FindEnd();
}

TEST(FileSearch, TheErrorReportNamesTheCodeAndTheName) {
  try {
    // The report is made by throwing, so reaching the next line means that it returned.
    FileErrorReport(3000, "C:\\X\\*.*");
    FAIL() << "no exception";
  } catch (const EFileError& e) {
    EXPECT_STREQ(e.what(), "Chyba 3000 v C:\\X\\*.*");
    EXPECT_EQ(e.code(), 3000);
  }
}

}  // namespace
