#pragma once
// What the drawing properties dialog shows and changes, toolkit-free: the
// free space of a drive, the rows of its layer, folder and symbol grids,
// the checked project fields and the purge of symbol definitions that
// nothing references.

#include <cstdint>
#include <string>
#include <vector>

// Free space of the file system holding path, in kilobytes (rounded), shown
// as "53 609 920 kB"; computed in 64 bits, so drives above 2 GB are right.
// -1 when the platform cannot tell.
int64_t FreeSpaceKb(const std::string& path);
int64_t BytesToKb(uint64_t bytes);
std::string FreeSpaceText(const std::string& path);

struct TLayerRow {
  std::string name, state, colour, count, note;
};
// The layers of the drawing from the first, their texts in ANSI (the
// drawing holds them in OEM); total gets the sum of the counts that parse
// as integers.
std::vector<TLayerRow> LayerRows(int32_t& total);

// A folder's label (the message file's text) and path, both in ANSI.
struct TFolderRow {
  std::string label, path;
};
std::vector<TFolderRow> FolderRows();

// Symbol n (1-based) and its name: "  7." and the name padded to 50.
struct TSymbolRow {
  std::string number, name;
};
std::vector<TSymbolRow> SymbolRows();

// The project fields as the dialog edits them. A number field holds at most
// two digits; an empty or non-digit text is refused.
struct TProjectEdits {
  std::string number, employee, hourRate, department, workPhase, serviceType;
  bool numberModified = false, employeeModified = false, hourRateModified = false, departmentModified = false,
       workPhaseModified = false, serviceTypeModified = false;
};
// Fills the texts from the drawing's project block (nothing modified).
TProjectEdits ProjectEditsFromDrawing();
// The number field that cannot be stored (1 hour rate, 2 department, 3 work
// phase, 4 service type), 0 when all modified ones are numbers.
int ProjectEditsInvalid(const TProjectEdits& e);
// Stores every modified field; nothing at all when one is invalid. False
// when nothing was stored for that reason or a store failed.
bool ProjectEditsStore(const TProjectEdits& e);

// Deletes every symbol definition that no entity of any layer references,
// nested definitions counting as referenced; the number deleted.
int PurgeUnusedSymbols();

// The saved or printed report: lines with their look; a section title
// carries the tab stops (in points) of the lines after it.
struct TReportLine {
  TReportLine() = default;
  TReportLine(std::string t) : text(std::move(t)) {}
  std::string text;  // ANSI; "\t" separates cells
  bool bold = false, underline = false, centred = false;
  int sizeDelta = 0;       // points above the normal size
  std::vector<int> tabs;   // tab stops from this line on
};
// The report as a rich-text file (ANSI code page 1250), and as the HTML
// (UTF-8) a printer gets: tab-separated cells become table cells.
std::string ReportRtf(const std::vector<TReportLine>& lines);
std::string ReportHtml(const std::vector<TReportLine>& lines);
