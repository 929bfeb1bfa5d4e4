// The cost estimate window (see costestimatehost.h).
#include "app/ui/costestimatehost.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include <string>

#include "app/ui/forms/qxform.h"
#include "commands/building/costs/costcmd.h"
#include "commands/building/costs/costreport.h"
#include "design/dialogs/include/designdlg_sheet.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwginfo.h"
#include "output/printsettings.h"
#include "platform/print/printjob.h"
#include "platform/sys/clock.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"

namespace {

QPointer<QWidget> g_mainForm;

struct TCostLib {
  int32_t (*erzeuge)(void**) = nullptr;
  int32_t (*vernichte)(void**) = nullptr;
  int32_t (*groesse)(void*, int32_t*) = nullptr;
  int32_t (*speichere)(void*, void*, int32_t) = nullptr;
  int32_t (*einlesen)(void**, const void*, int32_t) = nullptr;
  int32_t (*dialog)(void*, const KostenProjektdaten*, KostenErgebnis**, int32_t) = nullptr;
  void (*frei)(int32_t, KostenErgebnis**) = nullptr;
  const char* (*iniPath)() = nullptr;
};

const TCostLib* CostLib() {
  static TCostLib lib;
  static bool tried = false, ok = false;
  if (!tried) {
    tried = true;
    plat::LibHandle h = plat::LoadLibrary(plat::ProgramFolder() + "libdesigndlg.so");
    if (h) {
      lib.erzeuge = plat::GetProc<decltype(lib.erzeuge)>(h, "ErzeugeKostenschaetzung");
      lib.dialog = plat::GetProc<decltype(lib.dialog)>(h, "DialogKostenschaetzung");
      lib.frei = plat::GetProc<decltype(lib.frei)>(h, "VernichteErgebnisdaten");
      lib.iniPath = plat::GetProc<decltype(lib.iniPath)>(h, "GetIniPath");
      lib.vernichte = plat::GetProc<decltype(lib.vernichte)>(h, "VernichteKostenschaetzung");
      lib.groesse = plat::GetProc<decltype(lib.groesse)>(h, "SpeichergroesseKostenschaetzung");
      lib.speichere = plat::GetProc<decltype(lib.speichere)>(h, "SpeichereKostenschaetzung");
      lib.einlesen = plat::GetProc<decltype(lib.einlesen)>(h, "EinlesenKostenschaetzung");
      ok = lib.erzeuge && lib.dialog && lib.frei && lib.iniPath && lib.vernichte && lib.groesse && lib.speichere &&
           lib.einlesen;
    }
  }
  return ok ? &lib : nullptr;
}

// The family ini's estimate defaults of this station where the user has
// none yet: prices in crowns and the shipped price table. Keys the user
// (or "Jako výchozí") wrote stay.
void SeedDefaults(const TCostLib& lib) {
  const char* path = lib.iniPath();
  if (!path || !*path) return;
  plat::IniFile ini(path);
  const std::string section = "Kalkulace ceny";
  auto seed = [&](const std::string& key, const std::string& utf8) {
    if (ini.ReadString(section, key, "\x01") == "\x01") ini.WriteString(section, key, plat::Utf8ToAnsi(utf8));
  };
  for (int g = 1; g <= 7; ++g)
    seed(std::to_string(100 * g) + "er EP-Einheit", g == 3 || g == 4 ? "Kč/m3" : "Kč/m2");
  seed("Kosteneinheit", "Kč");
  seed("Standard-Baupreistabelle", "Rodinný dům zděný");
}

// The drawing keeps its estimate (prices, price choice, table, masses) in
// its system attributes: "@ROZPOCETL" holds the block's size, "@ROZPOCETnn"
// its bytes, 78 to an attribute.
constexpr int kPiece = 78;

std::string PieceName(int i) {
  char text[24];
  if (i < 0) std::snprintf(text, sizeof text, "@ROZPOCETL");
  else std::snprintf(text, sizeof text, "@ROZPOCET%02d", i % 100);
  return text;
}

std::vector<uint8_t> StoredEstimate() {
  std::vector<uint8_t> block;
  TAtrRec a;
  if (!Dwg() || !DwgAttrGetBytes(Str255(PieceName(-1)).b, a) || a.kind != 2 || a.s.str[0] < 4) return block;
  uint32_t size = 0;
  std::memcpy(&size, a.s.str + 1, 4);
  if (size == 0 || size > 99u * kPiece) return block;
  for (int i = 0; block.size() < size; ++i) {
    if (!DwgAttrGetBytes(Str255(PieceName(i)).b, a) || a.kind != 2 || a.s.str[0] == 0) return {};
    block.insert(block.end(), a.s.str + 1, a.s.str + 1 + a.s.str[0]);
  }
  block.resize(size);
  return block;
}

bool StoreEstimate(const std::vector<uint8_t>& block) {
  if (!Dwg() || block.empty() || block.size() > 99u * kPiece) return false;
  const uint32_t size = uint32_t(block.size());
  uint8_t head[4];
  std::memcpy(head, &size, 4);
  bool ok = DwgAttrPutBytes(Str255(PieceName(-1)).b, head, 4);
  for (size_t at = 0, i = 0; ok && at < block.size(); at += kPiece, ++i)
    ok = DwgAttrPutBytes(Str255(PieceName(int(i))).b, block.data() + at,
                         int(std::min<size_t>(kPiece, block.size() - at)));
  return ok;
}

std::string Today() {
  const plat::CalendarTime now = plat::LocalNow();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", now.day, now.month, now.year);
  return buf;
}

// The drawing's name is a platform (ANSI) text, as the kernel keeps file
// names; read as OEM it came out as "D¨m-p°ÝzemÝ" for "Dům-přízemí".
std::string DrawingName() {
  TOpenDrawing* d = Dwg();
  return d ? plat::AnsiToUtf8(std::string(d->name.view())) : std::string();
}

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }

TCostReport ReportOf(const KostenErgebnis& r, const std::string& project) {
  TCostReport out;
  out.project = project;
  out.drawing = DrawingName();
  out.date = Today();
  auto text = [](const char* ansi) { return ansi ? plat::AnsiToUtf8(ansi) : std::string(); };
  out.tableText = text(r.tableText);
  out.costUnit = text(r.costUnit);
  for (int g = 0; g < 7; ++g) {
    const KostenGruppe& k = r.group[g];
    TCostGroupLine l;
    l.group = 100 * (g + 1);
    l.caption = CostGroupCaption(g);
    l.mass = k.mass;
    l.massUnit = text(k.massUnit);
    l.priceMin = k.priceMin, l.priceMean = k.priceMean, l.priceMax = k.priceMax;
    l.priceUnit = text(k.priceUnit);
    l.totalMin = k.totalMin, l.totalMean = k.totalMean, l.totalMax = k.totalMax;
    out.groups.push_back(l);
  }
  out.sumMin = r.sumMin, out.sumMean = r.sumMean, out.sumMax = r.sumMax;
  return out;
}

// The report printed: monospaced lines, a page after another. An empty
// printer name or the PDF printer asks for the PDF file.
bool PrintReport(QWidget* parent, const std::string& text, const QString& proposed) {
  adprint::PrintSetup setup;
  const std::string printer = PrintSetup().PrnName;
  if (printer.empty() || QString::fromStdString(printer).contains("PDF", Qt::CaseInsensitive)) {
    const std::string file =
        AskSaveFileName(parent, Q("Tisk rozpočtu do PDF"), Q("Dokument PDF (*.pdf)"), "pdf", proposed.toStdString());
    if (file.empty()) return false;
    setup.file = file;
  } else {
    setup.printer = printer;
  }
  setup.title = "Rozpočet " + DrawingName();
  // A4 turned: the report's table is wide.
  setup.paperWidthMm = 297, setup.paperHeightMm = 210;
  setup.landscape = true;
  adprint::PrintJob job;
  if (job.Begin(setup) != adprint::kPrintOk || !job.NativePainter()) {
    QMessageBox::warning(parent, Q("Rozpočet"),
                         setup.file.empty() ? Q("Tisk na tiskárnu %1 nelze zahájit.").arg(Q(printer))
                                            : Q("Soubor %1 nelze vytvořit.").arg(Q(setup.file)));
    return false;
  }
  auto* p = static_cast<QPainter*>(job.NativePainter());
  // The print layer's painter counts in plot units from the lower left
  // corner; the text goes in device pixels from the top left.
  const QRect page(0, 0, p->device()->width(), p->device()->height());
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(7);
  auto start = [&] {
    p->resetTransform();
    p->setFont(font);
    p->setPen(Qt::black);
  };
  start();
  const int margin = page.width() / 25;
  // The widest line fits the page: the font made smaller where it must.
  int widest = 1;
  for (const QString& line : Q(text).split('\n')) widest = std::max(widest, p->fontMetrics().horizontalAdvance(line));
  if (widest > page.width() - 2 * margin) {
    font.setPointSizeF(std::max(3.0, 7.0 * double(page.width() - 2 * margin) / double(widest)));
    start();
  }
  const int lineHeight = p->fontMetrics().lineSpacing();
  int y = margin + lineHeight;
  for (const QString& line : Q(text).split('\n')) {
    if (y > page.height() - margin) {
      job.NewPage();
      start();
      y = margin + lineHeight;
    }
    p->drawText(margin, y, line);
    y += lineHeight;
  }
  if (job.End() != adprint::kPrintOk) {
    QMessageBox::warning(parent, Q("Rozpočet"), Q("Tisk rozpočtu se nepodařilo dokončit."));
    return false;
  }
  return true;
}

}  // namespace

// A name typed without an extension gets the type's (the CSV and the text
// saved under one name are two files).
void SaveCostReport(QWidget* parent, const std::string& content, const QString& proposed, const QString& filter,
                    const QString& suffix) {
  const QString file = Q(AskSaveFileName(parent, Q("Uložit rozpočet"), filter, suffix, proposed.toStdString()));
  if (file.isEmpty()) return;
  const std::string ansi = plat::Utf8ToAnsi(file.toStdString());
  if (!WriteReportFile(ansi, content))
    QMessageBox::warning(parent, Q("Rozpočet"), Q("Soubor %1 nelze zapsat, rozpočet nebyl uložen.").arg(file));
}

namespace {

void ShowReport(const TBuildingQuantities& q, const TCostReport& r) {
  const TReportTable table = CostReportTable(q, r);
  const std::string text = ReportAsText(table), csv = ReportAsCsv(table);
  QDialog dlg(g_mainForm ? g_mainForm->window() : QApplication::activeWindow());
  dlg.setWindowTitle(Q("Rozpočet stavby"));
  auto* view = new QPlainTextEdit(&dlg);
  view->setObjectName("costReport");
  view->setReadOnly(true);
  view->setLineWrapMode(QPlainTextEdit::NoWrap);
  view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  view->setPlainText(Q(text));
  auto* saveCsv = new QPushButton(Q("Uložit CSV…"), &dlg);
  auto* saveText = new QPushButton(Q("Uložit text…"), &dlg);
  auto* print = new QPushButton(Q("Tisk…"), &dlg);
  auto* close = new QPushButton(Q("Zavřít"), &dlg);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {saveCsv, saveText, print}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* box = new QVBoxLayout(&dlg);
  box->addWidget(view);
  box->addLayout(buttons);
  dlg.resize(1000, 560);
  // Proposed beside the drawing, named after it.
  const std::string base = DrawingName().empty() ? "rozpocet" : DrawingName() + "-rozpočet";
  // The drawing's folder (else the drawings folder), as the drawing's own
  // dialogs start: the program's working folder is no place for a report.
  const QString folder = Q(plat::AnsiToUtf8(plat::SlashPath(DrawingFilesFolder())));
  QObject::connect(saveCsv, &QPushButton::clicked, &dlg, [&] {
    SaveCostReport(&dlg, csv, folder + Q(base) + ".csv", Q("Tabulka CSV (*.csv)"), "csv");
  });
  QObject::connect(saveText, &QPushButton::clicked, &dlg, [&] {
    SaveCostReport(&dlg, text, folder + Q(base) + ".txt", Q("Text (*.txt)"), "txt");
  });
  QObject::connect(print, &QPushButton::clicked, &dlg, [&] { PrintReport(&dlg, text, folder + Q(base) + ".pdf"); });
  QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::accept);
  dlg.exec();
}

void RunCostEstimate(const TBuildingQuantities& q) {
  QWidget* parent = g_mainForm ? g_mainForm->window() : QApplication::activeWindow();
  const TCostLib* lib = CostLib();
  if (!lib) {
    QMessageBox::warning(parent, Q("Rozpočet"), Q("Okno rozpočtu není k dispozici: chybí knihovna dialogů libdesigndlg.so."));
    return;
  }
  // The drawing's own estimate when it keeps one, else a new one with the
  // family ini's defaults.
  SeedDefaults(*lib);
  void* estimate = nullptr;
  const std::vector<uint8_t> kept = StoredEstimate();
  if (!kept.empty() && lib->einlesen(&estimate, kept.data(), int32_t(kept.size())) != 1) estimate = nullptr;
  if (!estimate && lib->erzeuge(&estimate) != 1) estimate = nullptr;
  if (!estimate) {
    QMessageBox::warning(parent, Q("Rozpočet"), Q("Rozpočet nelze založit: knihovna dialogů jej odmítla."));
    return;
  }
  struct TRelease {
    const TCostLib* lib;
    void*& estimate;
    ~TRelease() { lib->vernichte(&estimate); }
  } release{lib, estimate};
  TDwgProject p{};
  DwgProjectGet(p);
  std::string project = plat::OemToUtf8(p.number.str());
  if (project.empty()) project = DrawingName();
  const std::string projectAnsi = plat::Utf8ToAnsi(project);
  KostenProjektdaten data{};
  data.name = projectAnsi.c_str();
  data.bgfa = float(q.grossFloorArea);
  data.bria = float(q.grossVolume());
  data.hnfa = float(q.usableArea());
  // Construction and services by the gross volume, the fitting-out by the
  // usable area; the plot, its preparation, the outside works and the
  // additional costs are not in the drawing.
  data.plan[2] = data.plan[3] = float(q.grossVolume());
  data.plan[5] = float(q.usableArea());
  KostenErgebnis* result = nullptr;
  if (lib->dialog(estimate, &data, &result, 0) != 1 || !result) return;
  const TCostReport report = ReportOf(*result, project);
  lib->frei(0, &result);
  // Confirmed: the estimate goes with the drawing (saved with it).
  int32_t size = 0;
  lib->groesse(estimate, &size);
  std::vector<uint8_t> block(size_t(std::max(size, 0)));
  if (size <= 0 || lib->speichere(estimate, block.data(), size) != 1 || !StoreEstimate(block))
    QMessageBox::warning(parent, Q("Rozpočet"), Q("Rozpočet se nepodařilo uložit do výkresu; zpráva se přesto zobrazí."));
  ShowReport(q, report);
}

}  // namespace

void InstallCostEstimateHost(QWidget* mainForm) {
  g_mainForm = mainForm;
  SetCostEstimateProc(&RunCostEstimate);
}
