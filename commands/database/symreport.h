#pragma once
// The symbol report (404): a report form's layout with its fields and its
// field definitions, evaluated over the used symbols of the library page
// into report lines, then shown on the text console and given to the
// printer, a text file or the drawing.
//
// The form: layout lines up to a line beginning with "-"; "@X" marks a
// field of letter X (width 2, each further X on the line widens it by one);
// the lines between the first two "*" lines repeat once per symbol. Then
// definitions "X=expression": 'text', <attribute>, <#> (instances),
// numbers, X (field value), [X] (field total), + - * / ( ), \L \R \C
// (alignment); "!" ends the expression.

#include <cstdint>
#include <string>
#include <vector>

// The value of a symbol's attribute as the report sees it.
struct TReportAttr {
  int16_t kind = -1;  // 0 integer, 1 real, 2 string, another kind: not usable
  int16_t ival = 0;
  double rl = 0;
  std::string str;
};

// The rows of the repeated block: the used symbols in the drawing's order.
class IReportRows {
 public:
  virtual ~IReportRows() = default;
  // Makes the r-th used symbol current; false when there is none.
  virtual bool SelectRow(int r) = 0;
  virtual int16_t Instances() const = 0;
  // The current symbol's attribute of that name (as the attribute store
  // compares names); false when it has none.
  virtual bool Attribute(const std::string& name, TReportAttr& out) const = 0;
};

// Where a text put into one of the first 22 report lines is also shown.
class IReportEcho {
 public:
  virtual ~IReportEcho() = default;
  virtual void Put(int16_t column, int16_t line, const std::string& text) = 0;
};

constexpr int kReportLineLen = 256;    // bytes per report line (record)
constexpr int kReportPageLines = 22;   // lines on one console page
constexpr int kReportMaxRowDefs = 30;  // definitions of repeated fields taken

struct TReport {
  std::vector<std::string> lines;  // each kReportLineLen bytes, blank-filled
  int16_t highest = -1;            // the highest line written, -1 none
  // What was cut or refused while building (each shown once by the caller).
  bool clipped = false;       // a value longer than its field was cut
  bool overflow = false;      // an integer result beyond 16 bits was refused
  bool tooManyDefs = false;   // repeated-field definitions beyond 30 ignored
};

// Builds the report of a form (its lines as read) over `count` used
// symbols; the number of report lines.
int ReportBuild(const std::vector<std::string>& form, int count, IReportRows& rows, TReport& out,
                IReportEcho* echo = nullptr);

// Puts a text into a report line: left aligned from the column, right
// aligned (alignment 1) ending at column + width; at most width characters,
// never beyond the line.
void ReportPut(TReport& r, const std::string& text, int column, int alignment, int width, int line,
               IReportEcho* echo = nullptr);

// A real as the report writes it: two decimals, rounded half to even.
std::string ReportRealText(double v);

// A report line without its trailing blanks (at most 255 bytes).
std::string ReportLineText(const std::string& record);

// Places the running command's report as text lines from a point down,
// one text size apart, in one undo step; blank lines only move the point.
// The number of texts placed.
struct TVec3;
int ReportPlaceTexts(const TVec3& at);

// The printer the report's print key prints on: the default printer ("" when
// there is none). Tests put their own here.
extern std::string (*SymReportPrinter)();

int16_t CmdSymReport(uint8_t mode, void* state, void* arg);
void RegisterSymbolReportCommand();
