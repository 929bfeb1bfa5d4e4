// The drawing properties dialog.
#include "app/ui/propertiesdlg.h"

#include <cstdio>
#include <vector>

#include "app/ui/dwgproperties.h"
#include "app/ui/restable.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwginfo.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Builds the properties form, fills it from the current drawing and turns its contents into a
// report. The constructor creates the widgets, then sets their texts and grids; OK checks the
// project fields before storing them, and Cancel closes without storing them. Saving and printing
// both go through ReportLines, which reads the widgets back, so a report shows edits not yet
// stored. Strings are ANSI on the kernel's side and Unicode in the widgets, with Ui and Ansi
// converting between them. FProperties holds the one shared form from opening to closing.
constexpr const char* kSection = "PROPERTYDLG";
constexpr int16_t kMsgOneSymbolDeleted = 430, kMsgSymbolsDeleted = 431;

// kResFirstLabel is a base: the constructor and ReportLines add 0 to 13 to it, so 64928 to 64941
// must stay without gaps and in the order of the project page's rows.
enum : int {
  kResCaption = 3100, kResOpening = 3101, kResLayerHead = 3102, kResDirHead = 3107, kResCaptionEnd = 1003,
  kResSymNumber = 64956, kResSymName = 64957, kResTotal = 64913, kResPurgeAsk = 64914,
  kResProjectTitle = 64958, kResLayerTitle = 64942, kResDirTitle = 64943, kResSymTitle = 64912,
  kResNumberLabel = 64959, kResFirstLabel = 64928,
};

// Some labels are padded with trailing spaces. The project page trims them, but the report takes
// them as they stand.
const TResourceString kTexts[] = {
    {3100, "Vlastnosti"},
    {3101, "Je otevírán dialog Vlastnosti..."},
    {3102, "Jméno"},
    {3103, "Stav"},
    {3104, "Barva"},
    {3105, "Element"},
    {3106, "Poznámka"},
    {3107, "Adresář - funkce"},
    {3108, "Adresář - cesta"},
    {1003, " - [%s]"},
    {64956, "Číslo."},
    {64957, "Použitý katalog ve výkrese"},
    {64913, "Celkový počet zápisů v tomto výkrese = "},
    {64914, "Vyčistit výkres od nepoužívaných symbolů?"},
    {64958, "Informace o projektu"},
    {64942, "Fólie"},
    {64943, "Složky"},
    {64912, "použitý symbol"},
    {64959, "Číslo:      "},
    {64928, "Projektant: "},
    {64929, "Sazba:      "},
    {64930, "Oddělení:   "},
    {64931, "Fáze:       "},
    {64932, "Druh služby:"},
    {64933, "Velikost výkresu:"},
    {64934, "Volné místo výkresu:"},
    {64935, "Volné místo záloh:"},
    {64936, "Volné místo dočasných souborů:"},
    {64937, "Celkový čas:"},
    {64938, "Čas relace:"},
    {64939, "Čas tisku:"},
    {64940, "Čas skrytých hran:"},
    {64941, "Čas projektanta:"},
};

// Gives the text as ANSI, for the report and the kernel's calls; Res gives the same text for
// widgets.
std::string ResA(int id) { return TableText<kTexts>(id); }
QString Res(int id) { return QString::fromStdString(plat::AnsiToUtf8(ResA(id))); }
QString Ui(const std::string& ansi) { return QString::fromStdString(plat::AnsiToUtf8(ansi)); }
// The way back from a widget. A character the ANSI code page lacks cannot come through unchanged.
std::string Ansi(const QString& s) { return plat::Utf8ToAnsi(s.toStdString()); }

QLabel* Value(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  return l;
}

QLineEdit* Edit(QWidget* parent, const char* name, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(maxLength);
  return e;
}

// Makes an empty read-only table whose columns start at the width of their heading plus 20 pixels.
// Rows come later through setRowCount and SetRow.
QTableWidget* Grid(QWidget* parent, const char* name, const std::vector<QString>& heads) {
  auto* g = new QTableWidget(parent);
  g->setObjectName(name);
  g->setColumnCount(int(heads.size()));
  QStringList list;
  for (const QString& h : heads) list << h;
  g->setHorizontalHeaderLabels(list);
  g->verticalHeader()->hide();
  // With editing off, the cells keep what SetRow put there, so GridLines can read the report's
  // data back from them.
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const QFontMetrics fm(g->font());
  g->verticalHeader()->setDefaultSectionSize(fm.height() + 4);
  for (int c = 0; c < int(heads.size()); ++c) g->setColumnWidth(c, fm.horizontalAdvance(heads[size_t(c)]) + 4 + 16);
  return g;
}

// The row must already exist, so callers set the row count first. The table owns the new items and
// deletes those they replace, which lets a grid be refilled in place.
void SetRow(QTableWidget* g, int row, const std::vector<std::string>& cells) {
  for (int c = 0; c < int(cells.size()); ++c) g->setItem(row, c, new QTableWidgetItem(Ui(cells[size_t(c)])));
}

// Widens columns to their longest cell and never narrows them, since the search starts from the
// present width. A column 60 wide becomes 86 for a text of 70 pixels, but stays at 60 for one of
// 40, which needs 56.
void FitColumns(QTableWidget* g) {
  const QFontMetrics fm(g->font());
  for (int c = 0; c < g->columnCount(); ++c) {
    int w = g->columnWidth(c);
    for (int r = 0; r < g->rowCount(); ++r)
      // With the cell's margins on both sides ("Uživatelské definice" whole).
      if (QTableWidgetItem* it = g->item(r, c)) w = std::max(w, fm.horizontalAdvance(it->text()) + 16);
    g->setColumnWidth(c, w);
  }
}

// A cell that was never set has no item and reads as an empty string.
std::string Cell(const QTableWidget* g, int r, int c) {
  const QTableWidgetItem* it = g->item(r, c);
  return it ? Ansi(it->text()) : std::string();
}

// The grid's rows, header first, as tab-separated report lines.
void GridLines(const QTableWidget* g, std::vector<TReportLine>& out) {
  // The tab is added even where a heading is missing, so headings and cells keep the same column
  // positions.
  std::string head;
  for (int c = 0; c < g->columnCount(); ++c) {
    if (c) head += '\t';
    if (QTableWidgetItem* h = g->horizontalHeaderItem(c)) head += Ansi(h->text());
  }
  out.push_back({head});
  for (int r = 0; r < g->rowCount(); ++r) {
    std::string line;
    for (int c = 0; c < g->columnCount(); ++c) line += (c ? "\t" : "") + Cell(g, r, c);
    out.push_back({line});
  }
}

// Adapts the kernel's formatters, which write into a caller's buffer of at most 255 characters, to
// a returned string.
std::string Short(void (*f)(PStr, int)) {
  Str255 t;
  f(t, 255);
  return t.str();
}

}  // namespace

// Returns a reference to the static pointer, so that callers can assign the form as well as read
// it. It is null while no form is open.
TFProperties*& FProperties() {
  static TFProperties* form = nullptr;
  return form;
}

TFProperties::TFProperties(QWidget* parent) : TQxForm(parent) {
  setObjectName("FProperties");
  PC = new QTabWidget(this);
  PC->setObjectName("PC");
  TSProject = new QWidget;
  TSProject->setObjectName("TSProject");
  TSLayer = new QWidget;
  TSLayer->setObjectName("TSLayer");
  TSDir = new QWidget;
  TSDir->setObjectName("TSDir");
  TSSym = new QWidget;
  TSSym->setObjectName("TSSym");
  PC->addTab(TSProject, Res(kResProjectTitle));
  PC->addTab(TSLayer, Res(kResLayerTitle));
  PC->addTab(TSDir, Res(kResDirTitle));
  PC->addTab(TSSym, QString::fromUtf8("Symboly"));

  // The project page.
  EdPrjNr = Edit(TSProject, "EdPrjNr", 8);
  EdEmployee = Edit(TSProject, "EdEmployee", 8);
  EdHourRate = Edit(TSProject, "EdHourRate", 2);
  EdDepartment = Edit(TSProject, "EdDepartment", 2);
  EdWorkPhase = Edit(TSProject, "EdWorkPhase", 2);
  EdServiceType = Edit(TSProject, "EdServiceType", 2);
  // These four fields take digits only, through eventFilter. The project number and the employee
  // accept other characters too.
  for (QLineEdit* e : {EdHourRate, EdDepartment, EdWorkPhase, EdServiceType}) e->installEventFilter(this);
  LDwgSize = Value(TSProject, "LDwgSize");
  LDwgSpace = Value(TSProject, "LDwgSpace");
  LASVSpace = Value(TSProject, "LASVSpace");
  LSWPSpace = Value(TSProject, "LSWPSpace");
  LTotal = Value(TSProject, "LTotal");
  LSession = Value(TSProject, "LSession");
  LPlot = Value(TSProject, "LPlot");
  LVLR = Value(TSProject, "LVLR");
  LUser = Value(TSProject, "LUser");
  auto* grid = new QGridLayout(TSProject);
  int row = 0;
  // Puts a label and its field on the next grid row; row advances only after both are placed.
  auto add = [&](int res, QWidget* w) {
    grid->addWidget(new QLabel(Res(res).trimmed(), TSProject), row, 0);
    grid->addWidget(w, row++, 1);
  };
  // This label's number lies outside the run that starts at kResFirstLabel, so the row is added by
  // itself.
  add(kResNumberLabel, EdPrjNr);
  // The other rows take the labels 64928.. in order.
  QWidget* const rows[] = {EdEmployee, EdHourRate, EdDepartment, EdWorkPhase, EdServiceType, LDwgSize, LDwgSpace,
                           LASVSpace,  LSWPSpace,  LTotal,       LSession,    LPlot,         LVLR,     LUser};
  // The position in rows selects the label: EdEmployee at 0 gets 64928, LDwgSize at 5 gets 64933
  // and LUser at 13 gets 64941. Inserting a field in the middle shifts the labels of all that
  // follow.
  for (int i = 0; i < int(std::size(rows)); ++i) add(kResFirstLabel + i, rows[i]);

  SGLayer = Grid(TSLayer, "SGLayer", {Res(3102), Res(3103), Res(3104), Res(3105), Res(3106)});
  // Belongs to the form and not to the layer page, because it sits in the button row below the
  // tabs. PCChange therefore has to hide it on the other pages.
  DwgElements = Value(this, "DwgElements");
  (new QVBoxLayout(TSLayer))->addWidget(SGLayer);
  SGDirs = Grid(TSDir, "SGDirs", {Res(3107), Res(3108)});
  (new QVBoxLayout(TSDir))->addWidget(SGDirs);
  SGSymbols = Grid(TSSym, "SGSymbols", {Res(kResSymNumber), Res(kResSymName)});
  (new QVBoxLayout(TSSym))->addWidget(SGSymbols);

  BtnOk = new QPushButton("OK", this);
  BtnOk->setObjectName("BtnOk");
  BtnCancel = new QPushButton(QString::fromUtf8("Zrušit"), this);
  BtnCancel->setObjectName("BtnCancel");
  BtnSave = new QPushButton(QString::fromUtf8("Uložit..."), this);
  BtnSave->setObjectName("BtnSave");
  BtnPrint = new QPushButton(QString::fromUtf8("Tisk..."), this);
  BtnPrint->setObjectName("BtnPrint");
  BtnClear = new QPushButton(QString::fromUtf8("Vyčistit"), this);
  BtnClear->setObjectName("BtnClear");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(DwgElements);
  buttons->addStretch();
  for (QPushButton* b : {BtnClear, BtnSave, BtnPrint, BtnOk, BtnCancel}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PC);
  layout->addLayout(buttons);
  connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
  connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
  // The inner lambda captures nothing, because ClearUnusedSymbols takes a plain function pointer.
  // It finds the parent for its question through FProperties instead.
  connect(BtnClear, &QPushButton::clicked, this, [this] {
    ClearUnusedSymbols([](const std::string& q) {
      return QMessageBox::question(FProperties(), QString(), Ui(q), QMessageBox::Yes | QMessageBox::No) ==
             QMessageBox::Yes;
    });
  });
  // Connected only after the pages and buttons exist: adding the first tab already changes the
  // current page, and PCChange uses BtnClear and DwgElements.
  connect(PC, &QTabWidget::currentChanged, this, [this] { PCChange(); });

  // FormCreate: place, texts, edits, grids.
  resize(560, 420);
  if (!MainIniFileName().empty()) {
    plat::IniFile ini(MainIniFileName());
    // The present position is the default for each value, so an entry missing from the ini file
    // leaves that coordinate alone.
    move(ini.ReadInteger(kSection, "Left", x()), ini.ReadInteger(kSection, "Top", y()));
  }
  TDwgInfoTexts info;
  DwgInfoTexts(info);
  fileName_ = info.file.str();
  const std::string caption = ResA(kResCaptionEnd);
  // The name is spliced in by position and not by a format call, so a percent sign in it has no
  // effect. In " - [%s]" the mark is at 4, so PLAN gives " - [" + "PLAN" + "]".
  const size_t at = caption.find("%s");
  setWindowTitle(Res(kResCaption) +
                 Ui(at == std::string::npos ? caption : caption.substr(0, at) + fileName_ + caption.substr(at + 2)));
  const TProjectEdits e = ProjectEditsFromDrawing();
  EdPrjNr->setText(Ui(e.number));
  EdEmployee->setText(Ui(e.employee));
  EdHourRate->setText(Ui(e.hourRate));
  EdDepartment->setText(Ui(e.department));
  EdWorkPhase->setText(Ui(e.workPhase));
  EdServiceType->setText(Ui(e.serviceType));
  // BtnOkClick passes these flags on as the user's changes, so filling the fields must leave them
  // clear.
  for (QLineEdit* ed : {EdPrjNr, EdEmployee, EdHourRate, EdDepartment, EdWorkPhase, EdServiceType})
    ed->setModified(false);
  LDwgSize->setText(Ui(info.size.str()));
  LDwgSpace->setText(Ui(FreeSpaceText(fileName_)));
  Str255 asv, swp;
  GetPath(27, asv);
  GetPath(kPathTemp, swp);
  LASVSpace->setText(Ui(FreeSpaceText(asv.str())));
  LSWPSpace->setText(Ui(FreeSpaceText(swp.str())));
  LTotal->setText(Ui(info.totalTime.str()));
  LSession->setText(Ui(info.runTime.str()));
  LPlot->setText(Ui(Short(FormatHMS)));
  LVLR->setText(Ui(Short(FormatHMS2)));
  LUser->setText(Ui(Short(FormatPauseHMS)));
  // FillGrids comes before PCChange because it hands total_ to LayerRows, and PCChange shows that
  // number on the layer page. The direct call of PCChange sets up the first page, for which no tab
  // change arrives.
  FillGrids();
  PCChange();
}

// Saves the position however the form was closed, by OK or by Cancel.
TFProperties::~TFProperties() {
  if (!MainIniFileName().empty()) {
    plat::IniFile ini(MainIniFileName());
    ini.WriteInteger(kSection, "Left", x());
    ini.WriteInteger(kSection, "Top", y());
  }
  // Clears the shared pointer only if it refers to this form, so destroying a separately created
  // one does not lose the open form.
  if (FProperties() == this) FProperties() = nullptr;
}

void TFProperties::FillGrids() {
  const std::vector<TLayerRow> layers = LayerRows(total_);
  SGLayer->setRowCount(int(layers.size()));
  for (int r = 0; r < int(layers.size()); ++r) {
    const TLayerRow& l = layers[size_t(r)];
    SetRow(SGLayer, r, {l.name, l.state, l.colour, l.count, l.note});
  }
  FitColumns(SGLayer);
  const std::vector<TFolderRow> dirs = FolderRows();
  SGDirs->setRowCount(int(dirs.size()));
  for (int r = 0; r < int(dirs.size()); ++r) SetRow(SGDirs, r, {dirs[size_t(r)].label, dirs[size_t(r)].path});
  FitColumns(SGDirs);
  FillSymbols();
}

// Separate from FillGrids so that a purge can refresh the symbols alone. A smaller row count drops
// the surplus rows.
void TFProperties::FillSymbols() {
  const std::vector<TSymbolRow> syms = SymbolRows();
  SGSymbols->setRowCount(int(syms.size()));
  for (int r = 0; r < int(syms.size()); ++r) SetRow(SGSymbols, r, {syms[size_t(r)].number, syms[size_t(r)].name});
  FitColumns(SGSymbols);
}

// Matches the button row to the page on show: the purge button needs the symbol page and at least
// one symbol, the element total needs the layer page. It must run again whenever the page or the
// number of symbols changes.
void TFProperties::PCChange() {
  // Dwg() may be null, which counts as having no symbols.
  const bool symbols = Dwg() && Dwg()->symbolCount > 0;
  BtnClear->setVisible(symbols && PC->currentWidget() == TSSym);
  if (PC->currentWidget() == TSLayer) {
    DwgElements->setText(Res(kResTotal) + QString::number(total_));
    DwgElements->show();
  } else {
    DwgElements->hide();
  }
}

bool TFProperties::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    // Keys such as the arrows carry no text and fail this test, so those that must work are listed
    // by key code below.
    const bool digit = t.size() == 1 && t[0] >= '0' && t[0] <= '9';
    const bool editing = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ||
                         k->key() == Qt::Key_Left || k->key() == Qt::Key_Right || k->key() == Qt::Key_Return ||
                         k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Delete;
    if (!digit && !editing) {
      QApplication::beep();
      // Returning true swallows the key: a typed "a" beeps and never reaches the field, while "7"
      // goes on to it.
      return true;
    }
  }
  return TQxForm::eventFilter(o, e);
}

// Collects all six texts with their modified flags, checks them, and only then stores them and
// closes the dialog with accept.
void TFProperties::BtnOkClick() {
  TProjectEdits e;
  e.number = Ansi(EdPrjNr->text());
  e.employee = Ansi(EdEmployee->text());
  e.hourRate = Ansi(EdHourRate->text());
  e.department = Ansi(EdDepartment->text());
  e.workPhase = Ansi(EdWorkPhase->text());
  e.serviceType = Ansi(EdServiceType->text());
  e.numberModified = EdPrjNr->isModified();
  e.employeeModified = EdEmployee->isModified();
  e.hourRateModified = EdHourRate->isModified();
  e.departmentModified = EdDepartment->isModified();
  e.workPhaseModified = EdWorkPhase->isModified();
  e.serviceTypeModified = EdServiceType->isModified();
  // An emptied number field is refused before anything is stored; the
  // dialog stays open on it.
  if (const int bad = ProjectEditsInvalid(e)) {
    // The check's result counts from 1 in this array's order, with 0 meaning no objection: 2 leads
    // to EdDepartment.
    QLineEdit* edits[] = {EdHourRate, EdDepartment, EdWorkPhase, EdServiceType};
    QApplication::beep();
    edits[bad - 1]->setFocus();
    edits[bad - 1]->selectAll();
    return;
  }
  ProjectEditsStore(e);
  accept();
}

// Replaces the extension only when the last dot follows the last separator. "/p/plan.dwg" gives
// "/p/plan.rtf", but in "/p.1/plan" the dot at 2 lies before the slash at 4, so the result is
// "/p.1/plan.rtf".
std::string TFProperties::ReportFileName() const {
  std::string base = fileName_;
  const size_t slash = base.find_last_of("/\\");
  const size_t dot = base.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
  return base + ".rtf";
}

std::string TFProperties::ReportRtfText(bool pageOnly) const { return ReportRtf(ReportLines(pageOnly)); }
std::string TFProperties::ReportHtmlText(bool pageOnly) const { return ReportHtml(ReportLines(pageOnly)); }

// Builds the lines that both the rich-text and the HTML report are made from. With pageOnly set,
// just the section whose page is current passes the tests below; otherwise all four follow in tab
// order.
std::vector<TReportLine> TFProperties::ReportLines(bool pageOnly) const {
  std::vector<TReportLine> lines;
  TReportLine head{Ansi(windowTitle())};
  head.bold = head.centred = true;
  head.sizeDelta = 4;
  lines.push_back(head);
  lines.push_back({});
  // Opens a section with a blank line, the title and another blank line. The tab stops are set on
  // the title line alone.
  auto section = [&](int title, std::vector<int> tabs) {
    lines.push_back({});
    TReportLine t{ResA(title)};
    t.bold = t.underline = true;
    t.tabs = std::move(tabs);
    lines.push_back(t);
    lines.push_back({});
  };
  // The separator can be replaced for a single row; the drawing size uses two tabs where the
  // others use one.
  auto label = [&](int res, const QString& value, const char* sep = "\t") {
    lines.push_back({ResA(res) + sep + Ansi(value)});
  };
  QWidget* page = PC->currentWidget();
  if (!pageOnly || page == TSProject) {
    section(kResProjectTitle, {150, 200});
    label(kResNumberLabel, EdPrjNr->text());
    label(kResFirstLabel, EdEmployee->text());
    label(kResFirstLabel + 1, EdHourRate->text());
    label(kResFirstLabel + 2, EdDepartment->text());
    label(kResFirstLabel + 3, EdWorkPhase->text());
    label(kResFirstLabel + 4, EdServiceType->text());
    lines.push_back({});
    label(kResFirstLabel + 5, LDwgSize->text(), "\t\t");
    label(kResFirstLabel + 6, LDwgSpace->text());
    label(kResFirstLabel + 7, LASVSpace->text());
    label(kResFirstLabel + 8, LSWPSpace->text());
    lines.push_back({});
    // The offsets follow the order of rows in the constructor: 9 is 64937, the total time, and 13
    // is 64941. A change there has to be repeated here.
    label(kResFirstLabel + 9, LTotal->text());
    label(kResFirstLabel + 10, LSession->text());
    label(kResFirstLabel + 11, LPlot->text());
    label(kResFirstLabel + 12, LVLR->text());
    label(kResFirstLabel + 13, LUser->text());
    lines.push_back({});
  }
  if (!pageOnly || page == TSLayer) {
    section(kResLayerTitle, {60, 120, 180, 240});
    GridLines(SGLayer, lines);
    lines.push_back({});
  }
  if (!pageOnly || page == TSDir) {
    section(kResDirTitle, {150, 200});
    GridLines(SGDirs, lines);
    lines.push_back({});
  }
  if (!pageOnly || page == TSSym) {
    section(kResSymTitle, {150, 200});
    GridLines(SGSymbols, lines);
    lines.push_back({});
  }
  return lines;
}

// Writes all sections whatever page is on show, replacing an existing file. It returns false when
// the file cannot be opened or not all bytes were written.
bool TFProperties::SaveReport(const std::string& fileName) const {
  const std::string text = ReportRtfText(false);
  const plat::FileHandle h =
      plat::CreateFile(fileName, plat::kAccessWrite, plat::kShareNone, plat::Disposition::CreateAlways);
  if (h == plat::kInvalidHandle) return false;
  uint32_t written = 0;
  // A short write counts as a failure too. The result is kept until the handle is closed, so both
  // outcomes close it.
  const bool ok = plat::WriteFile(h, text.data(), uint32_t(text.size()), &written) && written == text.size();
  plat::CloseHandle(h);
  return ok;
}

void TFProperties::BtnSaveClick() {
  // A name typed without an extension is the report's, with ".rtf".
  const QString chosen =
      QString::fromStdString(AskSaveFileName(this, QString(), "*.rtf", "rtf", Ui(ReportFileName()).toStdString()));
  // An empty name means that no file was chosen, so nothing is written and no warning appears.
  if (chosen.isEmpty()) return;
  if (!SaveReport(Ansi(chosen)))
    QMessageBox::warning(this, windowTitle(), QString::fromUtf8("Soubor nelze uložit: ") + chosen);
}

void TFProperties::BtnPrintClick() {
  QPrinter printer;
  QPrintDialog dlg(&printer, this);
  dlg.setOption(QAbstractPrintDialog::PrintPageRange);
  dlg.setOption(QAbstractPrintDialog::PrintSelection);
  if (dlg.exec() != QDialog::Accepted) return;
  // Choosing a page range or a selection limits the report to the tab on show; any other choice
  // gives all sections.
  const bool pageOnly =
      printer.printRange() == QPrinter::PageRange || printer.printRange() == QPrinter::Selection;
  QTextDocument doc;
  // QTextDocument reads HTML, so printing uses that form of the report and saving uses the
  // rich-text one.
  doc.setHtml(QString::fromStdString(ReportHtmlText(pageOnly)));
  printer.setDocName(windowTitle());
  doc.print(&printer);
}

// Does nothing without a function to ask, or when the answer is no. The function is a parameter,
// so the purge can run without a message box.
void TFProperties::ClearUnusedSymbols(bool (*ask)(const std::string& question)) {
  if (!ask || !ask(ResA(kResPurgeAsk))) return;
  const int n = PurgeUnusedSymbols();
  // When nothing was removed the grid is still right, and no message is shown.
  if (n > 0) {
    // The text starts as the count, and MsgAdd then gets the singular message for 1 or the plural
    // one for more.
    Str255 t(std::to_string(n));
    MsgAdd(t, 255, n == 1 ? kMsgOneSymbolDeleted : kMsgSymbolsDeleted);
    ShowInfoText(t);
    FillSymbols();
  }
  // The purge may have removed the last symbol, in which case the button has to disappear.
  PCChange();
}

TFProperties* OpenPropertiesForm() {
  // The form's texts are ANSI; the info line takes OEM.
  ShowInfoText(Str255(plat::CharToOem(ResA(kResOpening))));
  // A form that is already open is returned as it is, with its edits; the drawing is read only
  // when a new one is created.
  if (!FProperties()) FProperties() = new TFProperties;
  return FProperties();
}

void ClosePropertiesForm() {
  // Deleting a null pointer is harmless, so this may be called with no form open.
  delete FProperties();
  FProperties() = nullptr;
}

// The form is destroyed after OK and Cancel alike, so the next opening reads the drawing afresh.
void ShowPropertiesDialog() {
  OpenPropertiesForm()->exec();
  ClosePropertiesForm();
}
