// The frame: nil, strings, file copies and the open-file table, through the
// library's entries.
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "libs/drawdir/include/drawdir.h"
#include "libs/drawdir/tests/testutil.h"
#include "platform/text/codepage.h"

namespace {

using DrawdirFrame = StationTest;

// The offset must be 0 and the page 0 or 0xFFFF. Page 0 with offset 32 is a real address, so
// testing the page alone would be wrong.
TEST_F(DrawdirFrame, NilTestsAcceptOnlyTheTwoNilForms) {
  struct Case {
    uint16_t page, offset;
    bool nil;
  } cases[] = {{0xFFFF, 0, true}, {0, 0, true}, {0xFFFF, 32, false}, {0, 32, false}, {5, 64, false}};
  for (const Case& c : cases) EXPECT_EQ(VXIsNil(MakeLglAddr(c.page, c.offset)), c.nil) << c.page;
  TLglAddr a{3, 64};
  VXSetNil(&a);
  // Of the two forms, VXSetNil writes the one with page 0xFFFF.
  EXPECT_EQ(a.page, 0xFFFF);
  EXPECT_EQ(a.offset, 0);
}

TEST_F(DrawdirFrame, StringConversionsCutToTheBuffer) {
  char s[8] = {7, 'A', 'B', 'C', 'D', 'E', 'F', 'G'};
  // The conversion works in place. The length byte says 7, but a buffer of 5 holds four characters
  // and the closing zero, so EFG is cut.
  VXLstr2Cstr(s, 5);
  EXPECT_STREQ(s, "ABCD");

  char t[10] = "ABC";
  VXCstr2Lstr(t, 10);
  EXPECT_EQ(t[0], 3);
  EXPECT_EQ(std::string(t + 1, 3), "ABC");

  char u[10] = "ABC";
  // Here the length byte takes the place of the closing zero: a size of 3 leaves two characters,
  // and the length becomes 2.
  VXCstr2Lstr(u, 3);
  EXPECT_EQ(u[0], 2);
  EXPECT_EQ(std::string(u + 1, 2), "AB");
}

TEST_F(DrawdirFrame, FileCopies) {
  // The result is an errno value, with 0 for success.
  EXPECT_EQ(VXFileCopy(Path("missing").c_str(), Path("target").c_str()), ENOENT);
  EXPECT_FALSE(std::filesystem::exists(Path("target")));

  WriteBytes(Path("a"), std::string(70000, 'a'));
  WriteBytes(Path("b"), std::string("bbb"));
  WriteBytes(Path("empty"), std::string());
  EXPECT_EQ(VXFileCopy(Path("a").c_str(), Path("c").c_str()), 0);
  EXPECT_EQ(ReadBytes(Path("c")), ReadBytes(Path("a")));
  EXPECT_EQ(VXFileCopy2In1(Path("a").c_str(), Path("b").c_str(), Path("ab").c_str()), 0);
  EXPECT_EQ(ReadBytes(Path("ab")).size(), 70003u);
  EXPECT_EQ(VXFileCopy2In1(Path("b").c_str(), Path("empty").c_str(), Path("be").c_str()), 0);
  EXPECT_EQ(ReadBytes(Path("be")), ReadBytes(Path("b")));

  // A copy that fails part way leaves the old target whole and no scrap.
  EXPECT_EQ(VXFileCopy2In1(Path("b").c_str(), Path("missing").c_str(), Path("c").c_str()), ENOENT);
  EXPECT_EQ(ReadBytes(Path("c")), ReadBytes(Path("a")));
  int entries = 0;
  // Counts names that begin with a dot, the form a leftover of an unfinished copy would have.
  for (const auto& e : std::filesystem::directory_iterator(Path(""))) entries += e.path().filename().string()[0] == '.';
  EXPECT_EQ(entries, 0);
  // A file copied onto itself stays as it was.
  EXPECT_EQ(VXFileCopy(Path("b").c_str(), Path("b").c_str()), 0);
  EXPECT_EQ(ReadBytes(Path("b")), std::vector<uint8_t>({'b', 'b', 'b'}));
}

TEST_F(DrawdirFrame, FileCopiesTakeCzechNamesInTheAnsiCodePage) {
  const std::string czech = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  WriteBytes(Path(czech + ".vx6"), std::string("obsah"));
  // The test's helpers take UTF-8 names, while the library expects the ANSI code page, so names
  // are converted just for its calls.
  const std::string from = plat::Utf8ToAnsi(Path(czech + ".vx6"));
  const std::string to = plat::Utf8ToAnsi(Path(czech + " kopie.vx6"));
  EXPECT_EQ(VXFileCopy(from.c_str(), to.c_str()), 0);
  EXPECT_EQ(ReadBytes(Path(czech + " kopie.vx6")), ReadBytes(Path(czech + ".vx6")));
}

TEST_F(DrawdirFrame, ClosedFilesLeaveTheTableAndTheirPlaceIsReused) {
  int32_t a = VXOpenSm3(Path("a.sm6").c_str(), 10);
  ASSERT_GE(a, 0);
  EXPECT_EQ(VXFileType(a), 3);
  ASSERT_TRUE(VXCloseSm3(a));
  EXPECT_EQ(VXFileType(a), 0);
  int32_t b = VXOpenLayer(Path("b.lyr").c_str(), "B", 11);
  ASSERT_GE(b, 0);
  EXPECT_EQ(VXFileType(b), 1);
  EXPECT_TRUE(VXCloseLayer(b));
  // A second close finds no entry in the table and is refused, so it cannot close a file opened
  // since.
  EXPECT_FALSE(VXCloseLayer(b));
}

TEST_F(DrawdirFrame, TheEleventhFileIsRefusedWithoutEndingTheProcess) {
  std::vector<int32_t> files;
  for (int i = 0; i < 10; ++i) {
    files.push_back(VXOpenSm3(Path("s" + std::to_string(i) + ".sm6").c_str(), 10));
    ASSERT_GE(files.back(), 0);
  }
  // The drawing is sound, so the full table is the only reason to refuse it. All kinds of files
  // share the ten places.
  WriteBytes(Path("d.vx6"), MakeDrawing());
  EXPECT_EQ(VXOpenVx3(Path("d.vx6").c_str(), 3), -1);
  EXPECT_EQ(VXGetLastError(nullptr, 0), 2);
  EXPECT_EQ(VXOpenSm3(Path("s10.sm6").c_str(), 10), -1);
  EXPECT_EQ(VXGetLastError(nullptr, 0), 2);
  for (int32_t f : files) EXPECT_TRUE(VXCloseSm3(f));
}

}  // namespace
