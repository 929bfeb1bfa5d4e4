// The DWF stream as a small reader of its own reads it back: header, texts
// (the Czech sentence among them), colour map, colours and lines, the end;
// no file at all when the stream could not be finished.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <array>
#include <map>
#include <sstream>
#include <vector>

#include "libs/qxdwf/qxdwf.h"
#include "platform/text/codepage.h"

namespace {

// Writes streams through the library's entries and reads them back with a line parser that shares
// no code with the writer. ReadDwf sorts the lines into a TDwfRead, refuses what it does not know,
// and succeeds only when the end line was seen and came last. The writer keeps its state in the
// process, so a test that opens a file has to close it before the next one starts.
const char kCzech[] = "Příliš žluťoučký kůň úpěl ďábelské ódy";

// The opcodes of a stream: texts by name, colour map entries, lines with
// the colour they were drawn in.
struct TDwfRead {
  std::string header;
  std::map<std::string, std::string> texts;
  std::vector<std::array<int, 4>> colours;
  // -1 cannot come from the writer, which puts 0 for an index out of range, so a 0 read back
  // proves the line was there.
  int background = -1;
  struct Line {
    int colour, x1, y1, x2, y2;
  };
  std::vector<Line> lines;
  bool ended = false;
};

// Drops the outer quotes and takes the character after a backslash as it stands: "a\"b" gives a"b.
// The bound on the escape keeps a backslash just before the closing quote from pulling that quote
// into the text.
std::string Unquote(const std::string& s) {
  std::string out;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    if (s[i] == '\\' && i + 2 < s.size()) ++i;
    out += s[i];
  }
  return out;
}

bool ReadDwf(const std::string& path, TDwfRead& r) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line.size() != 12) return false;
  r.header = line;
  // The colour in force is carried from line to line, because the stream names it only when it
  // changes.
  int colour = 0;
  while (std::getline(in, line)) {
    if (r.ended) return false;  // nothing after the end
    if (line.rfind("L ", 0) == 0) {
      TDwfRead::Line l{colour, 0, 0, 0, 0};
      if (std::sscanf(line.c_str(), "L %d,%d %d,%d", &l.x1, &l.y1, &l.x2, &l.y2) != 4) return false;
      r.lines.push_back(l);
    } else if (line.rfind("C ", 0) == 0) {
      colour = std::stoi(line.substr(2));
    } else if (line == "(EndOfDWF)") {
      r.ended = true;
    } else if (line.rfind("(ColorMap ", 0) == 0) {
      // Skips the 10 characters of "(ColorMap " and drops the closing bracket, 11 in all, which
      // leaves the count and the entries.
      std::istringstream s(line.substr(10, line.size() - 11));
      int n = 0;
      s >> n;
      std::string e;
      while (s >> e) {
        std::array<int, 4> c{};
        if (std::sscanf(e.c_str(), "%d,%d,%d,%d", &c[0], &c[1], &c[2], &c[3]) != 4) return false;
        r.colours.push_back(c);
      }
      if (int(r.colours.size()) != n) return false;
    } else if (line.rfind("(Background ", 0) == 0) {
      r.background = std::stoi(line.substr(12));
    } else if (line.size() > 2 && line.front() == '(' && line.back() == ')') {
      const size_t sp = line.find(' ');
      if (sp == std::string::npos) return false;
      // The first space ends the name, so the text may hold spaces: in (Author "A B") the space is
      // at 7, the name is the 6 characters from 1, and the quoted text runs up to the last
      // bracket.
      r.texts[line.substr(1, sp - 1)] = Unquote(line.substr(sp + 1, line.size() - sp - 2));
    } else {
      return false;
    }
  }
  return r.ended;
}

class QxDwfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test runs going on at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("qxdwf_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(QxDwfTest, TheStreamReadsBackWithTextsColoursAndLines) {
  const std::string file = (dir_ / "dům.dwf").string();
  const std::string czech = plat::Utf8ToAnsi(kCzech);
  ASSERT_EQ(DwfOpen(plat::Utf8ToAnsi(file).c_str(), plat::Utf8ToAnsi("Ateliér \"A\"").c_str(), "VELMAR 5.01 ",
                    (czech + ".VX6").c_str()),
            1);
  EXPECT_EQ(DwfWriteKeywords(czech.c_str()), 1);
  TDwfColorMap map{};
  map.count = 256;
  for (int i = 0; i < 256; ++i) map.rgba[i][0] = uint8_t(i), map.rgba[i][3] = 255;
  EXPECT_EQ(DwfWriteColorMap(map), 1);
  EXPECT_EQ(DwfWriteBackground(0), 1);
  DwfWriteColorIndex(7);
  DwfWriteLine(0, 0, 100, 0);
  // A repeat of the current colour writes no line but still returns 1; the reader must give the
  // second line colour 7 all the same.
  DwfWriteColorIndex(7);
  DwfWriteLine(100, 0, 100, -50);
  DwfWriteColorIndex(300);  // out of range: colour 0
  DwfWriteLine(-2147483647, 5, 2147483647, 5);
  ASSERT_EQ(DwfClose(), 1);
  EXPECT_FALSE(std::filesystem::exists(file + ".part"));

  TDwfRead r;
  ASSERT_TRUE(ReadDwf(file, r));
  EXPECT_EQ(r.header, "(DWF V00.55)");
  EXPECT_EQ(r.texts["Author"], "Ateliér \"A\"");
  EXPECT_EQ(r.texts["Source"], std::string(kCzech) + ".VX6");
  EXPECT_EQ(r.texts["Keywords"], kCzech);
  ASSERT_EQ(r.colours.size(), 256u);
  EXPECT_EQ(r.colours[255][0], 255);
  EXPECT_EQ(r.colours[0][3], 255);
  EXPECT_EQ(r.background, 0);
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_EQ(r.lines[1].colour, 7);
  EXPECT_EQ(r.lines[1].y2, -50);
  EXPECT_EQ(r.lines[2].colour, 0);
  EXPECT_EQ(r.lines[2].x1, -2147483647);
}

TEST_F(QxDwfTest, CallsWithoutAnOpenFileDoNothing) {
  EXPECT_EQ(DwfWriteLine(0, 0, 1, 1), 0);
  EXPECT_EQ(DwfClose(), 0);
  EXPECT_EQ(DwfOpen("", "a", "b", "c"), 0);
  // The count is checked before anything is written, and only 256 is accepted.
  TDwfColorMap bad{};
  bad.count = 255;
  EXPECT_EQ(DwfWriteColorMap(bad), 0);
}

TEST_F(QxDwfTest, AFolderThatCannotBeWrittenGivesNoFile) {
  const std::string file = (dir_ / "missing" / "out.dwf").string();
  EXPECT_EQ(DwfOpen(file.c_str(), "a", "b", "c"), 0);
  EXPECT_EQ(DwfClose(), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
