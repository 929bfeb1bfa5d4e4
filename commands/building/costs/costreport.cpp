// The cost estimate's report as text and CSV (see costreport.h).
#include "commands/building/costs/costreport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/sys/files.h"
#include "platform/text/trim.h"
#include "platform/text/numtext.h"

namespace {

// The width of a UTF-8 text in characters (continuation bytes not counted).
size_t Chars(const std::string& s) {
  size_t n = 0;
  // Continuation bytes have the bit form 10xxxxxx, so "m²" is three bytes but counts as 2.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

bool IsNumberCell(const std::string& s) {
  // An empty cell is no number; "0,240" is one, while "různá" and a text with a decimal point are
  // not.
  if (s.empty()) return false;
  for (char c : s)
    if (!(c == '-' || c == ',' || c == ' ' || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::string Count(int n) { return std::to_string(n); }

}  // namespace

const char* CostGroupCaption(int index) {
  static const char* const kCaptions[7] = {"Pozemek",
                                           "Příprava a zpřístupnění",
                                           "Stavba - stavební konstrukce",
                                           "Stavba - technická zařízení",
                                           "Venkovní úpravy",
                                           "Vybavení a umělecká díla",
                                           "Vedlejší náklady stavby"};
  // An index out of range gives an empty text, never null, so the result can go straight into a
  // string.
  return index >= 0 && index < 7 ? kCaptions[index] : "";
}

std::string CzechNumber(double v, int decimals) {
  // NaN and infinity become a plain "0", whatever number of decimals was asked for.
  if (!std::isfinite(v)) return "0";
  std::string s = plat::NumFixed(v, decimals);
  // Drops the sign of a value that rounded to zero: "-0.00" holds only zeros and becomes "0.00",
  // while "-0.50" has another digit and keeps its minus.
  if (s == "-0" || s.rfind("-0,", 0) == 0 || s.rfind("-0.", 0) == 0) {
    bool zero = true;
    for (char c : s) zero = zero && (c == '-' || c == '0' || c == '.' || c == ',');
    if (zero) s.erase(0, 1);
  }
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

TReportTable CostReportTable(const TBuildingQuantities& q, const TCostReport& r) {
  TReportTable t;
  // The cell count of a row carries meaning: ReportAsText prints rows of up to two cells as
  // headings and aligns the longer ones as columns.
  t.push_back({"Rozpočet stavby", r.project});
  t.push_back({"Výkres", r.drawing});
  t.push_back({"Datum", r.date});
  if (!r.tableText.empty()) t.push_back({"Ceník", r.tableText});
  t.push_back({});
  t.push_back({"Množství z výkresu"});
  t.push_back({"Položka", "Vrstva", "Počet", "Délka [m]", "Tloušťka [m]", "Plocha brutto [m²]", "Otvory [m²]",
               "Plocha netto [m²]", "Objem [m³]"});
  for (const TWallLayerQuantity& w : q.wallLayers)
    t.push_back({"Stěny", w.layer, Count(w.walls), CzechNumber(w.length, 2),
                 w.mixedThickness ? "různá" : CzechNumber(w.thickness, 3), CzechNumber(w.grossArea, 2),
                 CzechNumber(w.openingArea, 2), CzechNumber(w.netArea, 2), CzechNumber(w.volume, 3)});
  // With a single wall layer the total would only repeat its row. The thickness cell stays empty
  // because a sum of thicknesses means nothing.
  if (q.wallLayers.size() > 1) {
    double length = 0, gross = 0, openings = 0;
    for (const TWallLayerQuantity& w : q.wallLayers) length += w.length, gross += w.grossArea, openings += w.openingArea;
    t.push_back({"Stěny celkem", "", Count(q.Walls()), CzechNumber(length, 2), "", CzechNumber(gross, 2),
                 CzechNumber(openings, 2), CzechNumber(q.WallNetArea(), 2), CzechNumber(q.WallVolume(), 3)});
  }
  t.push_back({"Otvory", "", Count(q.openings), "", "", CzechNumber(q.openingArea, 2), "", "", ""});
  t.push_back({"Stropy", "", Count(q.ceilings), "", "", CzechNumber(q.ceilingArea, 2), "", "",
               CzechNumber(q.ceilingVolume, 3)});
  t.push_back({"Střešní plochy", "", Count(q.roofFaces), "", "", CzechNumber(q.roofArea, 2), "", "", ""});
  t.push_back({"Místnosti", "", Count(q.rooms), "", "", CzechNumber(q.roomArea, 2), "", "",
               CzechNumber(q.roomVolume, 3)});
  t.push_back({"Schodiště", "", Count(q.stairs), "", "", "", "", "", ""});
  // The empty cells put the area under the gross area column; the row may end there, since both
  // writers take rows of different lengths.
  t.push_back({"Hrubá podlažní plocha [m²]", "", "", "", "", CzechNumber(q.grossFloorArea, 2)});
  t.push_back({"Obestavěný prostor [m³]", "", "", "", "", "", "", "", CzechNumber(q.grossVolume(), 3)});
  t.push_back({"Užitná plocha [m²]", "", "", "", "", CzechNumber(q.usableArea(), 2)});
  t.push_back({});
  t.push_back({"Odhad nákladů podle nákladových skupin"});
  t.push_back({"Skupina", "Název", "Množství", "Jednotka", "Jedn. cena min.", "Jedn. cena průměr",
               "Jedn. cena max.", "Jednotka ceny", "Náklady min.", "Náklady průměr", "Náklady max."});
  for (const TCostGroupLine& g : r.groups)
    t.push_back({std::to_string(g.group), g.caption, CzechNumber(g.mass, 2), g.massUnit, CzechNumber(g.priceMin, 0),
                 CzechNumber(g.priceMean, 0), CzechNumber(g.priceMax, 0), g.priceUnit, CzechNumber(g.totalMin, 1),
                 CzechNumber(g.totalMean, 1), CzechNumber(g.totalMax, 1)});
  // The sums are taken from the report as given, not added up again here; six empty cells bring
  // them under the three cost columns.
  t.push_back({"Celkem", r.costUnit, "", "", "", "", "", "", CzechNumber(r.sumMin, 1), CzechNumber(r.sumMean, 1),
               CzechNumber(r.sumMax, 1)});
  return t;
}

std::string ReportAsText(const TReportTable& t) {
  // Column widths over the rows with more than two cells (the tables); the
  // heading rows run as they are.
  std::vector<size_t> widths;
  for (const auto& row : t) {
    if (row.size() <= 2) continue;
    // The list only grows, so the 9-column quantities and the 11-column cost groups share one set
    // of widths.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Chars(row[i]));
  }
  std::string out;
  for (const auto& row : t) {
    std::string line;
    if (row.size() <= 2) {
      for (size_t i = 0; i < row.size(); ++i) line += (i ? ": " : "") + row[i];
      // Without a value the separator goes too: "Datum: " becomes "Datum".
      if (row.size() == 2 && row[1].empty()) line.resize(line.size() - 2);
    } else {
      for (size_t i = 0; i < row.size(); ++i) {
        const std::string& c = row[i];
        // The subtraction cannot wrap below zero, because the width is the maximum over these same
        // rows, counted in characters like the cell.
        const std::string pad(widths[i] - Chars(c), ' ');
        line += i ? "  " : "";
        // Numbers are padded on the left so their ends line up; the first column stays
        // left-aligned, even for group numbers such as 300.
        line += IsNumberCell(c) && i > 0 ? pad + c : c + pad;
      }
      line.resize(plat::TrimTextRightOf(line, " ").size());
    }
    out += line + "\n";
  }
  return out;
}

std::string CsvCell(const std::string& cell) {
  // Cells without a separator, quote or line break pass unchanged; a;"b" becomes "a;""b""".
  if (cell.find_first_of(";\"\r\n") == std::string::npos) return cell;
  std::string q = "\"";
  for (char c : cell) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

std::string ReportAsCsv(const TReportTable& t) {
  std::string out = "\xEF\xBB\xBF";  // the byte order mark: spreadsheets then read UTF-8
  for (const auto& row : t) {
    for (size_t i = 0; i < row.size(); ++i) out += (i ? ";" : "") + CsvCell(row[i]);
    out += "\r\n";
  }
  return out;
}

bool WriteReportFile(const std::string& path, const std::string& text) {
  std::string temp;
  plat::FileHandle h = plat::CreateReplacementFile(path, &temp);
  if (h == plat::kInvalidHandle) return false;
  uint32_t done = 0;
  // A short write counts as a failure. Comparing with the full size also rejects a text whose
  // length does not fit the 32-bit count.
  bool ok = plat::WriteFile(h, text.data(), uint32_t(text.size()), &done) && done == text.size();
  // The flush stands left of the && so that it runs even after a failed write, and it comes before
  // the rename so the old file is not replaced by data still waiting to be written.
  ok = plat::FlushFileBuffers(h) && ok;
  // The handle is closed first, since an open file may refuse to be renamed or deleted.
  plat::CloseHandle(h);
  if (ok) ok = plat::MoveFile(temp, path, true);
  // Whether the write, the flush or the rename failed, the temporary file is removed.
  if (!ok) plat::DeleteFile(temp);
  return ok;
}
