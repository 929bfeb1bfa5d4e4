// The drawing facts of the properties dialog and its changes to the drawing.
#include "app/ui/dwgproperties.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "kernel/base/pathlist.h"
#include "kernel/base/strings.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwginfo.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layerops.h"
#include "kernel/database/symbols.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {

// Gathers what a properties view shows about the open drawing and writes its edits back. The row
// readers turn kernel lists into plain rows, with OEM texts made ANSI. ProjectEditsFromDrawing
// fills the edits, ProjectEditsInvalid checks the modified number fields through NumberText, and
// ProjectEditsStore writes only after that check passes. The purge marks referenced symbols before
// it deletes the others. The two report writers render the same lines, once as RTF and once as
// HTML.
bool NumberText(const std::string& t) {
  if (t.empty() || t.size() > 2) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string Trim(const std::string& s) { return std::string(plat::TrimText(s)); }

}  // namespace

int64_t FreeSpaceKb(const std::string& path) {
  uint64_t free = 0;
  if (path.empty() || !plat::GetDiskFreeSpace(path, &free, nullptr, nullptr)) return -1;
  return BytesToKb(free);
}

// Rounds to the nearest kilobyte: 1535 bytes give 1, 1536 give 2.
int64_t BytesToKb(uint64_t bytes) { return int64_t((bytes + 512) / 1024); }

std::string FreeSpaceText(const std::string& path) {
  const int64_t kb = FreeSpaceKb(path);
  if (kb < 0) return "? kB";
  // Thousands apart, as Czech writes long numbers: "53 609 920 kB".
  const std::string digits = std::to_string(kb);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A space goes before a digit when the number of digits from it to the end is a multiple of
    // three: in 53609920 at i = 2 and i = 5. The test i > 0 keeps 123456 from starting with a
    // space.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
    grouped += digits[i];
  }
  return grouped + " kB";
}

std::vector<TLayerRow> LayerRows(int32_t& total) {
  std::vector<TLayerRow> rows;
  total = 0;
  if (!Dwg() || !Dwg()->open) return rows;
  LyrWalkStart();
  Str255 name, state, colour, note, count;
  while (LyrWalkNextInfo(name, state, colour, note, count) == 1) {
    // Kernel texts (the drawing's OEM code page: the name, the note, the
    // state's message) made platform texts once, as the grid shows them.
    rows.push_back({plat::OemToChar(name.str()), plat::OemToChar(state.str()), colour.str(), count.str(),
                    plat::OemToChar(note.str())});
    int32_t n = 0;
    // A count that does not parse still shows in its row but adds nothing to the total.
    if (StrToLongInt(Str255(Trim(count.str())), n) == 0) total += n;
  }
  return rows;
}

std::vector<TFolderRow> FolderRows() {
  std::vector<TFolderRow> rows;
  PathListRestart();
  Str255 label, path;
  // The walk starts again after its last entry; a bound keeps a damaged
  // list from running on.
  // The labels are message texts (OEM), the paths settings (ANSI): a row
  // holds both in ANSI, as the grids show them, a setting's "\" as "/".
  for (int i = 0; i < 256 && PathListNext(label, 255, path, 255) == 1; ++i)
    rows.push_back({plat::OemToChar(label.str()), plat::SlashPath(path.str())});
  // The list's position outlives this call, so it is put back to the start even when the bound
  // ended the loop.
  PathListRestart();
  return rows;
}

std::vector<TSymbolRow> SymbolRows() {
  std::vector<TSymbolRow> rows;
  if (!Dwg() || !Dwg()->open) return rows;
  TLglAddr at = SymFirst();
  for (int n = 1; n <= Dwg()->symbolCount && !IsNil(at); ++n) {
    TSymRec s;
    if (!SymGet(s, at)) break;
    char num[16];
    std::snprintf(num, sizeof num, "%3d.", n);
    std::string name = StrStd(s.name);
    if (name.size() < 50) name.resize(50, ' ');
    rows.push_back({num, name});
    at = SymNext(s);
  }
  return rows;
}

TProjectEdits ProjectEditsFromDrawing() {
  TProjectEdits e;
  TDwgProject p{};
  DwgProjectGet(p);
  e.number = p.number.str();
  e.employee = p.employee.str();
  e.hourRate = std::to_string(GetHourRate());
  e.department = std::to_string(GetDepartment());
  e.workPhase = std::to_string(GetWorkPhase());
  e.serviceType = std::to_string(GetServiceType());
  return e;
}

int ProjectEditsInvalid(const TProjectEdits& e) {
  // Fields the user left alone are not checked, so a stored value of three digits does not block
  // changes to the others.
  if (e.hourRateModified && !NumberText(e.hourRate)) return 1;
  if (e.departmentModified && !NumberText(e.department)) return 2;
  if (e.workPhaseModified && !NumberText(e.workPhase)) return 3;
  if (e.serviceTypeModified && !NumberText(e.serviceType)) return 4;
  return 0;
}

bool ProjectEditsStore(const TProjectEdits& e) {
  // Checking first means that no field is stored when one is bad. It also leaves std::stoi below
  // with one or two digits, so it cannot throw, and 99 is the most that goes into int16_t.
  if (ProjectEditsInvalid(e)) return false;
  bool ok = true;
  // The setter stands left of && so that it runs even after an earlier one failed; ok remembers
  // the failure.
  if (e.numberModified) ok = SetUserName(Str255(e.number.substr(0, 8))) && ok;
  if (e.employeeModified) ok = SetEmployee(Str255(e.employee.substr(0, 8))) && ok;
  if (e.hourRateModified) ok = SetHourRate(int16_t(std::stoi(e.hourRate))) && ok;
  if (e.departmentModified) ok = SetDepartment(int16_t(std::stoi(e.department))) && ok;
  if (e.workPhaseModified) ok = SetWorkPhase(int16_t(std::stoi(e.workPhase))) && ok;
  if (e.serviceTypeModified) ok = SetServiceType(int16_t(std::stoi(e.serviceType))) && ok;
  return ok;
}

int PurgeUnusedSymbols() {
  if (!Dwg() || !Dwg()->open) return 0;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetKind(scan, 2);
  // Old marks go first, then the scan marks what is in use; only after both does refFlag tell an
  // unused symbol.
  SymClearReferences();
  SymMarkReferenced(scan);
  int deleted = 0;
  TLglAddr at = SymFirst();
  while (!IsNil(at)) {
    TSymRec s;
    if (!SymGet(s, at)) break;
    // The next address is taken before the delete, while the record is still there.
    at = SymNext(s);
    if (!s.refFlag && SymDelete(s)) ++deleted;
  }
  return deleted;
}

std::string ReportRtf(const std::vector<TReportLine>& lines) {
  constexpr int kNormalHalfPoints = 20;
  std::string out = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n";
  std::string tabs;
  for (const TReportLine& l : lines) {
    if (!l.tabs.empty()) {
      tabs.clear();
      for (int t : l.tabs) tabs += "\\tx" + std::to_string(t * 20);  // twips
    }
    // \pard drops the tab stops, so they are repeated on every line until a line brings its own.
    // \fs counts half points: sizeDelta 2 gives 20 + 4 = 24, which is 12 points. The closing space
    // ends the last control word and is not printed.
    out += "\\pard" + tabs + (l.centred ? "\\qc" : "") + "\\fs" +
           std::to_string(kNormalHalfPoints + 2 * l.sizeDelta) + (l.bold ? "\\b" : "") + (l.underline ? "\\ul" : "") +
           " ";
    // The bytes are read as unsigned, because a signed one above 127 would be negative and miss
    // the hex branch. Byte 0xE1 is written as \'e1.
    for (unsigned char c : l.text) {
      if (c == '\t') out += "\\tab ";
      else if (c == '\\' || c == '{' || c == '}') out += std::string("\\") + char(c);
      else if (c >= 128) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\'%02x", c);
        out += hex;
      } else {
        out += char(c);
      }
    }
    // Bold and underline are switched off by hand, because \pard resets only the paragraph format.
    out += std::string(l.bold ? "\\b0" : "") + (l.underline ? "\\ulnone" : "") + "\\par\r\n";
  }
  return out + "}\r\n";
}

std::string ReportHtml(const std::vector<TReportLine>& lines) {
  auto escape = [](const std::string& ansi) {
    std::string out;
    // Escaping byte by byte works after the conversion, since UTF-8 never uses these three codes
    // inside a longer character.
    for (char c : plat::AnsiToUtf8(ansi)) {
      if (c == '<') out += "&lt;";
      else if (c == '>') out += "&gt;";
      else if (c == '&') out += "&amp;";
      else out += c;
    }
    return out;
  };
  std::string out = "<html><body>";
  bool table = false;
  for (const TReportLine& l : lines) {
    const bool cells = l.text.find('\t') != std::string::npos;
    // A change between lines with and without tabs opens or closes the table, so neighbouring
    // tabbed lines share one.
    if (cells != table) {
      out += cells ? "<table cellspacing=\"0\" cellpadding=\"2\">" : "</table>";
      table = cells;
    }
    std::string text;
    if (cells) {
      text = "<tr><td>";
      size_t at = 0, tab;
      while ((tab = l.text.find('\t', at)) != std::string::npos) {
        text += escape(l.text.substr(at, tab - at)) + "</td><td>";
        at = tab + 1;
      }
      text += escape(l.text.substr(at)) + "</td></tr>";
      out += text;
      continue;
    }
    text = l.text.empty() ? "&nbsp;" : escape(l.text);
    if (l.bold) text = "<b>" + text + "</b>";
    if (l.underline) text = "<u>" + text + "</u>";
    std::string style = l.sizeDelta ? " style=\"font-size:+" + std::to_string(l.sizeDelta) + "pt\"" : "";
    out += std::string("<p") + (l.centred ? " align=\"center\"" : "") + style + ">" + text + "</p>";
  }
  if (table) out += "</table>";
  return out + "</body></html>";
}
