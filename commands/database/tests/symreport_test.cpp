// The symbol report's form and expressions: repeated rows with attribute
// values and instance counts, totals, alignment, errors that keep the
// value reached, real formatting, field marking, and what is cut or
// refused (over-long values, 16-bit overflow, more than 30 row fields).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "commands/database/symreport.h"
#include "platform/text/codepage.h"

namespace {

struct TSym {
  int16_t instances;
  std::map<std::string, TReportAttr> attrs;
};

class Rows : public IReportRows {
 public:
  explicit Rows(std::vector<TSym> s) : syms_(std::move(s)) {}
  bool SelectRow(int r) override {
    if (r < 0 || r >= int(syms_.size())) return false;
    cur_ = r;
    return true;
  }
  int16_t Instances() const override { return syms_[size_t(cur_)].instances; }
  bool Attribute(const std::string& name, TReportAttr& out) const override {
    const auto& a = syms_[size_t(cur_)].attrs;
    const auto it = a.find(name.substr(0, 12));
    if (it == a.end()) return false;
    out = it->second;
    return true;
  }
  int Count() const { return int(syms_.size()); }

 private:
  std::vector<TSym> syms_;
  int cur_ = 0;
};

TReportAttr Str(const std::string& s) {
  TReportAttr a;
  a.kind = 2;
  a.str = s;
  return a;
}
TReportAttr Int(int16_t v) {
  TReportAttr a;
  a.kind = 0;
  a.ival = v;
  return a;
}

std::vector<std::string> Lines(const TReport& r) {
  std::vector<std::string> out;
  for (const std::string& l : r.lines) out.push_back(ReportLineText(l));
  return out;
}

// One field X of width 6 at column 0, one definition; the report's line.
std::string Eval(const std::string& def, Rows* rows = nullptr) {
  Rows none({});
  TReport rep;
  ReportBuild({"@XXXXX", "-", def}, 0, rows ? *rows : none, rep);
  return ReportLineText(rep.lines.at(0));
}

TEST(SymReport, RowsPerUsedSymbolWithTotals) {
  // Drawing texts are single bytes of the drawing's code page: a field
  // holds as many characters as it is wide.
  const std::string door = plat::Utf8ToSingleByte(1250, "Dveře");
  Rows rows({{3, {{"NAME", Str("Okno")}}}, {5, {{"NAME", Str(door)}}}});
  TReport rep;
  const int n = ReportBuild({"*", "@AAAA @BBB", "*", "TOTAL     @CCC", "-", "A=<NAME>", "B=<#>", "C=[B]"}, 2,
                            rows, rep);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(Lines(rep), (std::vector<std::string>{"Okno     3", door + "    5", "TOTAL        8"}));
}

TEST(SymReport, ExpressionsAlignmentAndErrors) {
  struct Case {
    const char* def;
    const char* line;
  } cases[] = {
      {"X=\\L7/2", "3"},          // integer division, left aligned
      {"X=7/2.0", "  3.50"},      // a real operand gives a real, right aligned
      {"X=7/0", "     7"},        // division by zero: the value reached
      {"X='abc'+1", "abc"},       // a string is put at once
      {"X=\\R'ab'", "    ab"},    // a string right aligned
      {"X=2+3*4", "    14"},      // precedence
      {"X=(2+3)*4", "    20"},
      {"X=(2+3", "     5"},       // a missing ")" keeps the value
      {"X=-7/2", "    -3"},       // truncation toward zero
      {"X=1 + 2 ! 5", "     3"},  // "!" ends the expression
      {"X=\\Q5", "     0"},       // an escape without L, R or C
      {"X=40000", "40000."},      // beyond 16 bits: a real, cut to the field from its start
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.def), c.line) << c.def;
}

TEST(SymReport, FieldsAndTotalsServeLaterDefinitions) {
  Rows none({});
  TReport rep;
  // Y is written nowhere; its value serves X. Z's field is marked by
  // "@Z" and a later Z on the line widens it and is blanked.
  ReportBuild({"@XXX Z @Z abc Z", "-", "Y=20", "X=Y*2+1", "Z=[Y]"}, 0, none, rep);
  EXPECT_EQ(ReportLineText(rep.lines[0]), "  41 Z  20abc");
}

TEST(SymReport, RealText) {
  struct Case {
    double v;
    const char* t;
  } cases[] = {{3.14159, "3.14"}, {0.05, "0.05"}, {-0.05, "-0.05"}, {-0.5, "-0.50"},
               {0.004, "0.00"},   {0.125, "0.12"}, {0.375, "0.38"}, {1234.5, "1234.50"}};
  for (const Case& c : cases) EXPECT_EQ(ReportRealText(c.v), c.t) << c.v;
}

TEST(SymReport, LayoutLines) {
  Rows rows(std::vector<TSym>{TSym{1, {}}});
  TReport rep;
  // Empty lines are dropped, later "*" lines ignored, an "@" before a
  // blank marks no field, lines are cut to 80 characters.
  const std::string longLine(100, 'x');
  ReportBuild({"head", "", "*", "row", "*", "*", "a@ b", longLine, "-"}, 1, rows, rep);
  EXPECT_EQ(Lines(rep), (std::vector<std::string>{"head", "row", "a  b", std::string(80, 'x')}));
}

TEST(SymReport, AttributeKindsAndMissingAttributes) {
  TReportAttr dist;
  dist.kind = 3;
  TReportAttr real;
  real.kind = 1;
  real.rl = 2.5;
  Rows rows({{2, {{"D", dist}, {"R", real}, {"N", Int(7)}, {"S", Str("Příliš žluťoučký kůň úpěl ďábelské ódy")}}}});
  TReport rep;
  ReportBuild({"*", "@A @BBBBB @CCCC @D @E" + std::string(70, 'E'), "*", "-",
               "A=<D>", "B=<R>*<#>", "C=<N>+<MISSING>", "D=<VERYLONGNAME>", "E=<S>"},
              1, rows, rep);
  // Kind 3 is an error (0 written); a missing attribute leaves the sum.
  EXPECT_EQ(ReportLineText(rep.lines[0]),
            " 0   5.00     7    Příliš žluťoučký kůň úpěl ďábelské ódy");
}

TEST(SymReport, OverflowIsRefusedAndTooManyRowFieldsAreCut) {
  EXPECT_EQ(Eval("X=300*200"), "   300");
  {
    Rows none({});
    TReport rep;
    ReportBuild({"@XXXXX", "-", "X=300*200"}, 0, none, rep);
    EXPECT_TRUE(rep.overflow);
  }
  // A total beyond 16 bits keeps the last total it could hold.
  Rows big({{20000, {}}, {20000, {}}});
  TReport rep;
  ReportBuild({"*", "@A", "*", "@TTTTT", "-", "A=<#>", "T=[A]"}, 2, big, rep);
  EXPECT_TRUE(rep.overflow);
  EXPECT_EQ(ReportLineText(rep.lines[2]), " 20000");

  // 31 repeated fields: 30 definitions evaluated, the 31st refused.
  std::string layout;
  std::vector<std::string> form{"*"};
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde";
  for (char c : letters) layout += std::string("@") + c + " ";
  form.push_back(layout);
  form.push_back("*");
  form.push_back("-");
  for (char c : letters) form.push_back(std::string(1, c) + "=1");
  Rows one(std::vector<TSym>{TSym{1, {}}});
  TReport many;
  ReportBuild(form, 1, one, many);
  EXPECT_TRUE(many.tooManyDefs);
  const std::string line = ReportLineText(many.lines[0]);
  EXPECT_EQ(line.substr(0, 3), " 1 ");
  EXPECT_EQ(line.size(), size_t(29 * 3 + 2));  // the 30th ends at column 88; the 31st stays blank
}

TEST(SymReport, PutClipsToFieldAndLine) {
  TReport rep;
  ReportPut(rep, "abcdef", 2, 1, 3, 0);
  EXPECT_EQ(ReportLineText(rep.lines[0]), "  abc");
  EXPECT_TRUE(rep.clipped);
  ReportPut(rep, "xyz", 254, 0, 5, 2);
  EXPECT_EQ(rep.highest, 2);
  EXPECT_EQ(rep.lines[2].size(), size_t(kReportLineLen));
  EXPECT_EQ(rep.lines[2].substr(254), "xy");
  EXPECT_EQ(ReportLineText(rep.lines[1]), "");
}

class Echo : public IReportEcho {
 public:
  void Put(int16_t col, int16_t line, const std::string& t) override { seen.push_back({col, line, t}); }
  struct E {
    int16_t col, line;
    std::string t;
  };
  std::vector<E> seen;
};

TEST(SymReport, OnlyTheFirstPageIsEchoed) {
  Echo echo;
  TReport rep;
  for (int l = 20; l < 24; ++l) ReportPut(rep, "v", 1, 0, 1, l, &echo);
  ASSERT_EQ(echo.seen.size(), 2u);
  EXPECT_EQ(echo.seen[1].line, 21);
  EXPECT_EQ(echo.seen[1].col, 1);
}

}  // namespace
