// Tests of the exchange-text writer: number and unit formats, lists, texts,
// sections and the errors of failed writes.
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "qbf_out.h"

namespace {

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("qbfw_") + std::to_string(::getpid()) + name)).string();
}

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Makes a counted text, length byte first. The length is cut to one byte, so t must stay within
// 255 characters (256 would give length 0) and within the field it goes to.
void SetStr(unsigned char* s, const std::string& t) {
  s[0] = static_cast<unsigned char>(t.size());
  std::memcpy(s + 1, t.data(), t.size());
}

// Writes through a fresh writer into a temporary file and returns the text.
template <class F>
std::string Written(F&& f) {
  std::string path = TempPath("w.qbf");
  TqbfWriter w;
  EXPECT_TRUE(w.Open(path));
  f(w);
  // Closing before reading matters: it writes what no section end has written yet, such as
  // attributes outside a finished block. A failed write raises here and fails the test.
  w.Close();
  std::string text = ReadAll(path);
  std::filesystem::remove(path);
  return text;
}

// The width of ten is a minimum: shorter numbers are padded on the left, longer ones are written
// in full. 0.125 is exact in binary, a true tie, and must go to 0.13, where rounding half to even
// would give 0.12.
TEST(QbfReal, FormatsFixedPointRightAlignedHalfAwayFromZero) {
  const double inf = std::numeric_limits<double>::infinity();
  // 9.999 keeps the digits 999, and the next 9 carries through to 1000, giving 10.00. For 0.005 no
  // digit is kept and the first dropped one is 5, so the hundredths become 1. -0.001 rounds to
  // zero and loses its sign. 1e20 needs 23 digits, more than the 18 computed, so zeros fill the
  // rest.
  struct Case { double v; const char* text; } cases[] = {
      {2500.0, "   2500.00"},
      {-0.5, "     -0.50"},
      {0.005, "      0.01"},
      {-1234567.891, "-1234567.89"},
      {123456789.0, "123456789.00"},
      {0.0, "      0.00"},
      {0.125, "      0.13"},
      {-0.125, "     -0.13"},
      {2.675, "      2.67"},  // the double is just below 2.675
      {0.0049, "      0.00"},
      {-0.001, "      0.00"},
      {99.995, "    100.00"},
      {9.999, "     10.00"},
      {1e20, "100000000000000000000.00"},
      {std::nan(""), "       Nan"},
      {inf, "      +Inf"},
      {-inf, "      -Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(QbfFormatReal(c.v), c.text) << c.v;
}

TEST(QbfReal, IgnoresTheLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string it returned.
  std::string saved = old ? old : "C";
  // The Czech locale is there on every machine the suite runs on
  // (scripts/deps.sh makes it): its absence is a failure, not a pass.
  const bool czech = std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8") != nullptr;
  const std::string text = QbfFormatReal(1.5);
  // The locale is put back before the first assertion, as a failed ASSERT leaves the test at once
  // and later tests would run with the decimal comma.
  std::setlocale(LC_NUMERIC, saved.c_str());
  ASSERT_TRUE(czech) << "the locale cs_CZ.UTF-8 is not installed";
  EXPECT_EQ(text, "      1.50");
}

// A name is cut at (number - 1) * step. Length unit 4 starts at 12 and gives inch; 5 starts at 16,
// the end of the text, and gives an empty name. Numbers below 1 count as 1.
TEST(QbfHeader, UnitNamesComeFromTheFixedTexts) {
  struct Case { int len, ang, temp; const char* line; } cases[] = {
      {1, 3, 1, " 'mm' 'rad' 'C'"},
      {4, 2, 2, " 'inch' 'grad' 'F'"},
      {5, 1, 1, " '' 'deg' 'C'"},
      {0, 0, 0, " 'mm' 'deg' 'C'"},
      {2, 4, 3, " 'cm' '' ''"},
  };
  for (const auto& c : cases) {
    TQbfHeaderRec h{};
    SetStr(h.ProgramName, "archdesk 1");
    h.LengthUnit = c.len;
    h.AngleUnit = c.ang;
    h.TemperatureUnit = c.temp;
    std::string text = Written([&](TqbfWriter& w) { w.WriteHeader(h); });
    EXPECT_EQ(text, std::string("'QBF_START'\r\n'archdesk 1'\r\n{\r\n") + c.line + "\r\n}\r\n;\r\n");
  }
}

TEST(QbfLists, RealListsBreakAfterEverySixthValueThatIsNotTheLast) {
  TQbfElementRec e{};
  // Each value equals its position, so a lost or misplaced one changes the expected text.
  for (int i = 0; i < 13; ++i) e.Values1[i] = i + 1;
  for (int i = 0; i < 6; ++i) e.Values2[i] = 1;
  // 13 values break after the 6th and the 12th. 6 values do not break, since the sixth is also the
  // last.
  e.Values1Count = 13;
  e.Values2Count = 6;
  e.Values3Count = 0;
  std::string text = Written([&](TqbfWriter& w) { w.WriteElement(e); });
  std::string v;
  for (int i = 1; i <= 6; ++i) v += QbfFormatReal(i) + " ";
  std::string v2;
  for (int i = 7; i <= 12; ++i) v2 += QbfFormatReal(i) + " ";
  // The blank after each value stays even before a line end or the closing brace, and a continued
  // line starts with a blank of its own.
  std::string list13 = "{" + v + "\r\n " + v2 + "\r\n " + QbfFormatReal(13) + " }\r\n";
  EXPECT_NE(text.find(list13), std::string::npos) << text;
  std::string ones;
  for (int i = 0; i < 6; ++i) ones += QbfFormatReal(1) + " ";
  EXPECT_NE(text.find("\r\n{" + ones + "}\r\n"), std::string::npos);
  // The empty third list, then ";" since no attribute block follows.
  EXPECT_EQ(text.substr(text.size() - 7), "{}\r\n;\r\n");
}

TEST(QbfLists, CountsAboveTheRecordCapacityAreHeld) {
  TQbfColumnPolygonRec p{};
  // Far more than Coords can hold: without the limit the writer would read past the end of the
  // record.
  p.CoordCount = 100000;
  std::string text = Written([&](TqbfWriter& w) { w.WriteColumnPolygon(p); });
  // The column's head lines have no braces, so the first pair encloses the coordinate list.
  std::string list = text.substr(text.find('{'), text.find('}') - text.find('{'));
  size_t values = 0;
  // All coordinates are zero, so each value ends in "0.00 " and matches exactly once.
  for (size_t pos = 0; (pos = list.find("0.00 ", pos)) != std::string::npos; ++pos) ++values;
  EXPECT_EQ(values, 200u);
}

int g_lineCalls = 0;
// The index passed in starts at 1. The text goes back as a counted text into the writer's 256-byte
// buffer.
void Names(int32_t index, unsigned char* text) {
  ++g_lineCalls;
  std::string t = "S" + std::to_string(index);
  SetStr(text, t);
}

TEST(QbfLists, TextListsCallBackOncePerLine) {
  TQbfRoofRec r{};
  r.Head.FloorNo = 1;
  r.Head.GroupNo = 1;
  SetStr(r.Head.Name, "Roof 1");
  r.SurfaceCount = 2;
  g_lineCalls = 0;
  // No line end follows the opening brace, so the first name stands on its line. The second, empty
  // pair of braces is a fixed block that does not depend on the record.
  EXPECT_EQ(Written([&](TqbfWriter& w) { w.WriteRoof(r, Names); }),
            "'ROOF'\r\n1\r\n1\r\n'Roof 1'\r\n{'S1'\r\n'S2'\r\n}\r\n{}\r\n;\r\n");
  EXPECT_EQ(g_lineCalls, 2);

  // A negative count behaves like zero: the loop from 1 never runs, and the braces close on the
  // same line.
  r.SurfaceCount = -1;
  g_lineCalls = 0;
  EXPECT_EQ(Written([&](TqbfWriter& w) { w.WriteRoof(r, Names); }), "'ROOF'\r\n1\r\n1\r\n'Roof 1'\r\n{}\r\n{}\r\n;\r\n");
  EXPECT_EQ(g_lineCalls, 0);

  // Without a callback the declared lines are still there, empty.
  r.SurfaceCount = 2;
  EXPECT_EQ(Written([&](TqbfWriter& w) { w.WriteRoof(r, nullptr); }),
            "'ROOF'\r\n1\r\n1\r\n'Roof 1'\r\n{''\r\n''\r\n}\r\n{}\r\n;\r\n");
}

TEST(QbfStrings, NoTextCanEndItsTokenOrLine) {
  TQbfFloorRec f{};
  f.FloorNo = 1;
  // A text made to look like a footer. Its apostrophes are doubled and \r and \n each become a
  // blank, hence the two blanks in the expected text.
  SetStr(f.Name, "it's\r\n'QBF_END';");
  std::string text = Written([&](TqbfWriter& w) { w.WriteFloor(f); });
  EXPECT_NE(text.find("'it''s  ''QBF_END'';'\r\n;\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("\r\n'QBF_END'"), std::string::npos);
}

TEST(QbfSections, ProjectAndFloorLines) {
  TQbfProjectRec p{};
  SetStr(p.ProjectName, "Dum");
  SetStr(p.ProjectNumber, "01");
  for (int i = 0; i < 7; ++i) SetStr(p.Info[i], "Info " + std::to_string(i + 1));
  p.Date1 = {15, 6, 1998};
  p.Date2 = {15, 6, 1998};
  SetStr(p.Author, "jan");
  // WriteProject does not look at the flag, unlike WriteElement, where a non-zero one opens an
  // attribute block.
  p.AttrFlag = 1;  // still ends with ";"
  std::string text = Written([&](TqbfWriter& w) { w.WriteProject(p); });
  std::string want = "'PROJECT'\r\n'Dum'\r\n'01'\r\n";
  for (int i = 1; i <= 7; ++i) want += "'Info " + std::to_string(i) + "'\r\n";
  want += "{15 6 1998}\r\n{15 6 1998}\r\n'jan'\r\n{}\r\n;\r\n";
  EXPECT_EQ(text, want);

  TQbfFloorRec f{};
  f.FloorNo = 3;
  f.Elevation = 2800.0;
  f.Height = 2500.0;
  f.FloorValue = 1;
  SetStr(f.Name, "PATRO1");
  EXPECT_EQ(Written([&](TqbfWriter& w) { w.WriteFloor(f); }),
            "'FLOOR'\r\n3\r\n   2800.00\r\n   2500.00\r\n      0.00       0.00       0.00\r\n1\r\n'PATRO1'\r\n;\r\n");
}

TEST(QbfSections, WallAndEdgeLines) {
  TQbfWallRec w{};
  w.Head = {1, 1, {}};
  // An empty name still takes its line, as two apostrophes; leaving it out would shift every line
  // after it.
  SetStr(w.Head.Name, "");
  w.WallNo = 2;
  w.StartPoint = {0, 0, 0};
  w.EndPoint = {5000, 0, 0};
  w.Thickness = 300;
  w.Height = 2750;
  w.WallKind = 1001;
  w.AxisOffset = -150;
  w.RoofLink = 1;
  w.OpeningCount = 0;
  w.MaterialCode = 100;
  w.ThicknessCode = 1700;
  // Lines carry no field names, so their order alone tells the values apart. Integers are written
  // bare, reals padded to ten columns.
  EXPECT_EQ(Written([&](TqbfWriter& t) { t.WriteWall(w); }),
            "'WALL_DEFINITION'\r\n1\r\n1\r\n''\r\n2\r\n"
            "      0.00       0.00       0.00\r\n   5000.00       0.00       0.00\r\n"
            "    300.00\r\n   2750.00\r\n1001\r\n   -150.00\r\n1\r\n0\r\n100\r\n1700\r\n;\r\n");

  TQbfRoofEdgeRec e{};
  e.Head = {1, 1, {}};
  SetStr(e.Head.Name, "E1");
  e.EndPoint = {1, 2, 3};
  e.EdgeKind = 1;
  e.EdgeAngle = 90;
  e.EdgeValue = 1;
  EXPECT_EQ(Written([&](TqbfWriter& t) { t.WriteRoofEdge(e); }),
            "'ROOF_EDGE'\r\n1\r\n1\r\n'E1'\r\n      0.00       0.00       0.00\r\n"
            "      1.00       2.00       3.00\r\n1\r\n     90.00\r\n1\r\n;\r\n");
}

double g_reals[] = {1.5, -2, 3.25};
// The writer counts from 1, hence i - 1. g_reals has three values, so no attribute that uses this
// callback may declare more.
void Reals(int32_t i, double* v) { *v = g_reals[i - 1]; }
void Ints(int32_t i, int32_t* v) { *v = i * 10; }

TEST(QbfAttributes, KindsCallbacksAndBlock) {
  auto attr = [](const char* name, const char* kind, int count) {
    TQbfAttributeRec a{};
    SetStr(a.AttrName, name);
    // The writer reads at most four characters of the kind, just enough for two letters in
    // apostrophes.
    a.AttrKind[0] = static_cast<unsigned char>(std::strlen(kind));
    std::memcpy(a.AttrKind + 1, kind, std::strlen(kind));
    a.AttrCount = count;
    SetStr(a.AttrUnit, "m");
    SetStr(a.AttrText, "x");
    return a;
  };
  std::string text = Written([&](TqbfWriter& w) {
    w.WriteAttribute(attr("A", "ra", 3));  // no real callback yet: dropped
    // Kind 3 is refused and registers nothing, so the next RA attribute is dropped as well.
    EXPECT_FALSE(w.SetAttribCallBack(3, reinterpret_cast<void*>(&Reals)));
    w.WriteAttribute(attr("B", "RA", 3));  // still none
    EXPECT_TRUE(w.SetAttribCallBack(2, reinterpret_cast<void*>(&Reals)));
    // The kind is looked up in capitals: RA is found at position 36, and (36 + 1) / 5 gives class
    // 7, the reals. The file gets it in the caller's case, ra.
    w.WriteAttribute(attr("C", "ra", 3));
    // TA is found at position 46, which gives class 9.
    w.WriteAttribute(attr("D", "TA", 1));   // class above 8: dropped
    // Class 0 takes no values from a callback: the count is written as given, and the second line
    // holds only the unit and the text.
    w.WriteAttribute(attr("E", "'S'", 1));  // with apostrophes, written bare
    w.WriteAttribute(attr("F", "I", 2));    // no integer callback: dropped
    EXPECT_TRUE(w.SetAttribCallBack(1, reinterpret_cast<void*>(&Ints)));
    w.WriteAttribute(attr("G", "i", 2));
    // Needs its own check in the writer, because a search for an empty text succeeds at position 0
    // and would pass for class 0.
    w.WriteAttribute(attr("H", "", 1));  // empty kind is not found
    w.WriteAttribute(attr("J", "X", 1));
    // Writes the closing brace and the section end without checking that a block was opened, so
    // here they stand without an opening brace.
    w.EndAttributeWriting();
  });
  EXPECT_EQ(text,
            "'C' 'ra' 3\r\n      1.50      -2.00       3.25 'm' 'x'\r\n"
            "'E' 'S' 1\r\n'm' 'x'\r\n"
            "'G' 'i' 2\r\n10 20 'm' 'x'\r\n"
            "}\r\n;\r\n");
}

TEST(QbfAttributes, ElementWithAttributesOpensABlock) {
  TQbfElementRec e{};
  e.AttrFlag = 1;
  std::string text = Written([&](TqbfWriter& w) { w.WriteElement(e); });
  // The last seven characters are the empty third list and the opening brace that takes the place
  // of the semicolon. The caller then writes the attributes and ends the block with
  // EndAttributeWriting.
  EXPECT_EQ(text.substr(text.size() - 7), "{}\r\n{\r\n");
}

TEST(QbfFile, FooterAndErrors) {
  EXPECT_EQ(Written([&](TqbfWriter& w) { w.WriteFooter(); }), "'QBF_END';\r\n");

  TqbfWriter w;
  try {
    // This writer has never had a file. Close reports that as 103, while writing a token reports
    // 105.
    w.Close();
    FAIL() << "close without a file must raise";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode, 103);
  }
  try {
    w.WriteFooter();
    FAIL() << "writing without a file must raise";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode, 105);
  }
  EXPECT_FALSE(w.Open("/nonexistent-dir/x.qbf"));
  EXPECT_FALSE(w.IsOpen());

  // A full device: the write fails with the system's code.
  if (w.Open("/dev/full")) {
    try {
      // The footer writes to the file itself, so the full device is noticed here and not at the
      // close.
      w.WriteFooter();
      FAIL() << "a failed write must raise";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode, ENOSPC);
    }
    // The failed text was dropped, so Close has nothing left to write and must not raise.
    w.Close();
  }
}

TEST(QbfFile, OpenEmptiesAnExistingFile) {
  std::string path = TempPath("e.qbf");
  { std::ofstream(path) << "old content that is longer"; }
  TqbfWriter w;
  ASSERT_TRUE(w.Open(path));
  w.WriteFooter();
  w.Close();
  // The old content is longer than the 12 bytes of the footer, so a file that was not emptied
  // would show its tail here.
  EXPECT_EQ(ReadAll(path), "'QBF_END';\r\n");
  std::filesystem::remove(path);
}

}  // namespace

namespace {

// The file holds every finished section while the writer is still open, and
// the tokens of an unfinished one only after it ends or the file is closed.
TEST(QbfFile, FinishedSectionsReachTheFileAtOnce) {
  std::string path = TempPath("s.qbf");
  TqbfWriter w;
  ASSERT_TRUE(w.Open(path));
  TQbfFloorRec floor{};
  floor.FloorNo = 2;
  w.WriteFloor(floor);
  // Read while the writer is still open: this works because a section end writes the gathered text
  // and the stream has no buffer of its own.
  std::string afterFloor = ReadAll(path);
  EXPECT_EQ(afterFloor.substr(afterFloor.size() - 3), ";\r\n");

  TQbfElementRec e{};
  e.AttrFlag = 1;  // opens an attribute block: the section is not finished
  w.WriteElement(e);
  // The element's tokens are still in the writer's buffer. That holds for a small section; one
  // that reaches the flush size is written in parts before it ends.
  EXPECT_EQ(ReadAll(path), afterFloor);
  w.EndAttributeWriting();
  std::string afterElement = ReadAll(path);
  EXPECT_EQ(afterElement.substr(afterElement.size() - 9), "{\r\n}\r\n;\r\n");
  w.Close();
  // Everything was written at the section end, so closing adds nothing.
  EXPECT_EQ(ReadAll(path), afterElement);
  std::filesystem::remove(path);
}

// A failed write is raised once; the file can still be closed, and a new one
// opened and written.
TEST(QbfFile, AFailedSectionIsRaisedOnce) {
  TqbfWriter w;
  if (!w.Open("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TQbfFloorRec floor{};
  EXPECT_THROW(w.WriteFloor(floor), EInOutError);
  // Would raise again if the failed text were still gathered, since Close tries to write what is
  // left.
  EXPECT_NO_THROW(w.Close());
  std::string path = TempPath("r.qbf");
  // The same writer is used again on purpose: neither the error nor the dropped text may reach the
  // new file, which has to begin with its own section.
  ASSERT_TRUE(w.Open(path));
  w.WriteFloor(floor);
  w.Close();
  EXPECT_EQ(ReadAll(path).substr(0, 9), "'FLOOR'\r\n");
  std::filesystem::remove(path);
}

}  // namespace
