#pragma once
// The cost estimate's report: the drawing's quantities and the estimate by
// cost groups as one table of UTF-8 cells, written as a plain text (columns
// aligned) and as CSV for a spreadsheet (UTF-8 with a byte order mark, ';'
// between cells, decimal comma, cells holding ';', '"' or a line break in
// quotes with inner quotes doubled).

#include <string>
#include <vector>

#include "commands/building/costs/buildingquantities.h"

// One cost group as the estimate gives it (texts UTF-8).
struct TCostGroupLine {
  int group = 0;  // 100 .. 700
  std::string caption;
  double mass = 0;
  std::string massUnit;
  double priceMin = 0, priceMean = 0, priceMax = 0;
  std::string priceUnit;
  double totalMin = 0, totalMean = 0, totalMax = 0;
};

struct TCostReport {
  std::string project;     // UTF-8
  std::string drawing;     // the drawing's file name, UTF-8
  std::string date;        // dd.mm.yyyy
  std::string tableText;   // the price table with its description
  std::string costUnit;    // "Kč"
  std::vector<TCostGroupLine> groups;
  double sumMin = 0, sumMean = 0, sumMax = 0;
};

using TReportTable = std::vector<std::vector<std::string>>;

// The captions of the cost groups 100 to 700 (index 0 to 6), UTF-8.
const char* CostGroupCaption(int index);

// A number with a decimal comma and the given decimals ("12,50").
std::string CzechNumber(double v, int decimals);

// The report as rows of cells: the heading, the quantities and the groups.
TReportTable CostReportTable(const TBuildingQuantities& q, const TCostReport& r);
// The table as text lines, the columns padded to their widest cell.
std::string ReportAsText(const TReportTable& t);
// The table as CSV (see above).
std::string ReportAsCsv(const TReportTable& t);
// One CSV cell, quoted where it must be.
std::string CsvCell(const std::string& cell);

// Writes text to a file (the name a platform text, ANSI): a new file
// written and renamed over the old one; false (the old file kept) when it
// cannot be written whole.
bool WriteReportFile(const std::string& path, const std::string& text);
