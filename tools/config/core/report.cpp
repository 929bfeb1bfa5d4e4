// The technical report (see report.h).
#include "tools/config/core/report.h"

#include <cstdio>

#include "kernel/base/strings.h"
#include "platform/sys/files.h"
#include "platform/sys/sysinfo.h"
#include "platform/text/codepage.h"
#include "tools/config/access/cfgaccess.h"
#include "tools/config/core/descfiles.h"
#include "tools/config/core/stationsettings.h"

namespace cfgreport {

namespace {

// A text of the station file (OEM) as UTF-8.
std::string Shown(const std::string& oem) {
  std::string ansi;
  OemToAnsiStr(oem, ansi);
  return plat::AnsiToUtf8(ansi);
}

// Counts the bytes that are not continuation bytes (10xxxxxx): "Část" has five bytes and gives 4.
size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The width of 27 puts the "=" in the same column as the folder lines of BuildReport, which use 26
// and a blank before theirs.
std::string Line(const std::string& label, const std::string& value) { return PadLabel(label, 27) + "= " + value; }

std::string Heading(const char* name) { return std::string("Část \"") + name + "\""; }

// The report's labels and yes/no values were partly German and English
// ("Treibername", "Baudrate", "True", ...); they read in Czech, in the terms
// of the plotter page, which also names the stored port, parity and
// handshake values as the page's lists show them.
const char* YesNo(bool on) { return on ? "Ano" : "Ne"; }

// Compares exactly with the values as stored. One that is not in the table, such as a port name,
// is shown unchanged.
std::string ShownValue(const std::string& value) {
  static const std::pair<const char*, const char*> names[] = {
      {"FILE", "SOUBOR"}, {"ODD", "Lichá"}, {"EVEN", "Sudá"}, {"NO", "Žádná"}, {"HARDWARE", "Hardwarový"}};
  for (const auto& [stored, shown] : names)
    if (value == stored) return shown;
  return value;
}

}  // namespace

// Copies whole characters, so a cut never falls inside one. The label must be valid UTF-8: the
// characters copied and the count of Utf8Length then agree, and the number of blanks appended
// cannot drop below zero.
std::string PadLabel(const std::string& label, size_t n) {
  std::string out;
  size_t count = 0;
  for (size_t i = 0; i < label.size();) {
    size_t len = 1;
    const unsigned char c = label[i];
    // The lead byte tells the length of the sequence: from F0 four bytes, from E0 three, from C0
    // two, below that one.
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    if (count == n) break;
    out += label.substr(i, len);
    ++count;
    i += len;
  }
  out.append(n - Utf8Length(out), ' ');
  return out;
}

// Rounds down to whole kilobytes. The digits 1234567 get a blank wherever a multiple of three
// digits remains, giving "1 234 567", and one blank in front fills the ten columns. A longer
// number is not cut.
std::string KBytes(unsigned long long bytes) {
  std::string digits = std::to_string(bytes / 1024);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
    grouped += digits[i];
  }
  if (grouped.size() < 10) grouped.insert(0, 10 - grouped.size(), ' ');
  return grouped;
}

// Changes nothing, but reads the shared state of cfgaccess and cfgset as it stands in memory. Both
// must be loaded before, and edits not yet saved appear in the report.
std::vector<std::string> BuildReport(const TReportInput& in) {
  const cfgaccess::TCfgState& st = cfgaccess::Cfg();
  const cfgset::TStationSettings& s = cfgset::Settings();
  const plat::SystemFacts sys = plat::GetSystemFacts();
  std::vector<std::string> r;
  auto blank = [&r](int n = 1) { r.insert(r.end(), size_t(n), std::string()); };

  r.push_back("Informace o hardwaru");
  blank();
  uint64_t freeBytes = 0, totalBytes = 0;
  // Asks for the disk that holds the installation folder, or for the root when no folder is set.
  plat::GetDiskFreeSpace(st.installFolder.empty() ? std::string("/") : st.installFolder, &freeBytes, &totalBytes,
                         nullptr);
  r.push_back(Line("Kapacita pevného disku", KBytes(totalBytes) + " kB"));
  r.push_back(Line("Volná kapacita", KBytes(freeBytes) + " kB"));
  blank(2);

  r.push_back("Informace o operačním systému");
  blank();
  r.push_back(Line("Systém", sys.systemName));
  r.push_back(Line("Verze", sys.release));
  r.push_back(Line("Sestavení", sys.version));
  r.push_back(Line("Architektura", sys.machine));
  blank(2);

  r.push_back("Informace o paměti");
  blank();
  r.push_back(Line("Celkový prostor", KBytes(sys.totalMemory) + " kB"));
  r.push_back(Line("Volný prostor", KBytes(sys.freeMemory) + " kB"));
  r.push_back(Line("Velikost stránky paměti", std::to_string(sys.pageSize)));
  r.push_back(Line("Počet procesorů", std::to_string(sys.processors)));
  blank(2);

  r.push_back(Heading("Informace"));
  blank();
  // The station name is converted straight from ANSI, as are the folder values further down; texts
  // kept in OEM go through Shown instead.
  r.push_back(Line("Jméno stanice", plat::AnsiToUtf8(st.stationName)));
  r.push_back(Line("Uživatel", sys.userName));
  r.push_back(Line("Jméno počítače", sys.computerName));
  r.push_back(Line("Operační systém", sys.systemName + " " + sys.release));
  blank(2);

  r.push_back(Heading("Nastavení"));
  blank();
  r.push_back(Line("Ovladač", in.graphicsText));
  // Mode 1 alone means "only when needed"; any other number reads as always shown.
  r.push_back(Line("Textové okno", s.textWindowMode != 1 ? "Stále zobrazeno" : "Jen v případě potřeby"));
  r.push_back(Line("Počet odkládacích bloků", in.swapBlocks));
  r.push_back(Line("Faktor měřítka", in.scaleFactor));
  // Here and for the shading the driver name decides, not the flags displayListOn and shaderOn. A
  // driver switched off on the page but not yet written still counts as active.
  r.push_back(Line("Zobrazovací seznam", s.displayListDriver.empty() ? "není aktivní" : "aktivní"));
  r.push_back(Line("Rychlé stínování", s.shaderDriver.empty() ? "není aktivní" : "aktivní"));
  r.push_back(Line("Znaková sada", Shown(s.fontName)));
  r.push_back(Line("RGB soubor", Shown(s.graphicRgb)));
  blank(2);

  r.push_back(Heading("Adresáře"));
  blank();
  for (const cfgaccess::TPathEntry& e : st.paths) {
    // The marks show what a folder is relative to: "(N,-)" lies below the network folder, "(-,P)"
    // below the project folder. NET never gets an N and neither NET nor PROJECT gets a P, since
    // these entries define the prefixes themselves.
    const bool special = e.name == "NET" || e.name == "PROJECT";
    const std::string n = e.netRelative && e.name != "NET" ? "N" : "-";
    const std::string p = e.projectRelative && !special ? "P" : "-";
    r.push_back(PadLabel(Shown(e.caption), 26) + " = (" + n + "," + p + ") " + plat::AnsiToUtf8(e.value));
  }
  blank(2);

  r.push_back(Heading("Plotry"));
  blank();
  // All three plotters are listed, unused ones too, so the report keeps its shape. The description
  // comes from the output list and stays empty when ReadOutputList has not filled it.
  for (int i = 0; i < 3; ++i) {
    const cfgset::TPlotterSetting& pl = s.plotters[i];
    r.push_back("Konfigurace pro plotr " + std::to_string(i + 1));
    blank();
    r.push_back(Line("Konfigurace", YesNo(pl.used)));
    r.push_back(Line("Jméno ovladače", Shown(pl.driverName)));
    r.push_back(Line("Popis", Shown(cfgdesc::OutputList().DescriptionOf(pl.driverName))));
    r.push_back(Line("Rozhraní", ShownValue(pl.port)));
    r.push_back(Line("Přenosová rychlost", std::to_string(pl.baud)));
    r.push_back(Line("Parita", ShownValue(pl.parity)));
    r.push_back(Line("Datové bity", std::to_string(pl.dataBits)));
    r.push_back(Line("Protokol", ShownValue(pl.handshake)));
    r.push_back(Line("Síť", YesNo(pl.onNetwork)));
    r.push_back(Line("Výstupní soubor", pl.plotFileName));
    r.push_back(Line("Zpráva", Shown(pl.message)));
    r.push_back(Line("Velikost stránky", std::to_string(pl.size)));
    blank();
  }
  return r;
}

}  // namespace cfgreport
