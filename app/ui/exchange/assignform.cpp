// The import's assignment form and its pages (general settings, line
// types, hatches, fonts, colours, layers) over the assignment model.
#include "app/ui/exchange/assignform.h"

#include "design/dialogs/fields/fieldnumber.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "exchange/dwgreader.h"
#include "exchange/dxfimport.h"
#include "exchange/dxfsettings.h"
#include "exchange/importctx.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {
// Widgets hold Unicode while the model mixes two code pages. Ansi and Oem turn model text into
// widget text, ToAnsi and ToOem turn it back. A column has to be read with the partner of the
// helper that filled it, or accented letters change on the round trip: the drawing's line types
// are OEM, while hatches, fonts and layers are ANSI.
QString Ansi(const std::string& s) { return QString::fromStdString(plat::AnsiToUtf8(s)); }
QString Oem(const std::string& s) { return QString::fromStdString(plat::OemToUtf8(s)); }
std::string ToAnsi(const QString& s) { return plat::Utf8ToAnsi(s.toStdString()); }
std::string ToOem(const QString& s) { return plat::Utf8ToOem(s.toStdString()); }

// The cut counts OEM bytes and is made before the conversion, so it can't split a character that
// takes several bytes in UTF-8.
QString MsgText(int n, int cut = 80) {
  std::string s;
  GetMsgLong(n, false, s);
  return Oem(s.substr(0, size_t(cut)));
}

// The number of headers sets the number of columns, so the pages pass empty strings just to get
// two or three columns; LoadRows and FillColours write the real headings later. Cells can't be
// edited in place: a row is selected and changed through the controls below the table.
QTableWidget* Grid(QWidget* parent, const QStringList& headers, const std::vector<int>& widths) {
  auto* g = new QTableWidget(parent);
  g->setColumnCount(int(headers.size()));
  g->setHorizontalHeaderLabels(headers);
  for (size_t i = 0; i < widths.size(); ++i) g->setColumnWidth(int(i), widths[i]);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->hide();
  return g;
}

// A cell that was never written has no item, and reads here as empty text instead of a null
// pointer.
QString Cell(QTableWidget* g, int row, int col) {
  QTableWidgetItem* it = g->item(row, col);
  return it ? it->text() : QString();
}
// The first write creates the item and hands it to the table, which then owns it. Later writes
// reuse it, so refilling a table with the same rows makes no new items.
void SetCell(QTableWidget* g, int row, int col, const QString& text) {
  QTableWidgetItem* it = g->item(row, col);
  if (!it) g->setItem(row, col, new QTableWidgetItem(text));
  else it->setText(text);
}

// What the assignment-file label says while no file is in use.
constexpr const char* kNoAssignFile = "Není načten žádný soubor nastavení";

QLineEdit* Field(QWidget* parent, bool readOnly) {
  auto* f = new QLineEdit(parent);
  f->setReadOnly(readOnly);
  return f;
}
}  // namespace

// ---- TVector -------------------------------------------------------------------------------

TVector::TVector(QWidget* parent) : QDialog(parent) {
  // Builds a grid of five rows by three axes. The first row, the move vector, can be typed into;
  // the four rows of minima and maxima are read-only and are filled by TAssignForm: the rows from
  // the file in BvecClick, the computed ones in CBMinMaxClick.
  setObjectName("Vector");
  auto* g = new QGridLayout(this);
  vec_x = Field(this, false), vec_y = Field(this, false), vec_z = Field(this, false);
  min_org_x = Field(this, true), min_org_y = Field(this, true), min_org_z = Field(this, true);
  max_org_x = Field(this, true), max_org_y = Field(this, true), max_org_z = Field(this, true);
  min_x = Field(this, true), min_y = Field(this, true), min_z = Field(this, true);
  max_x = Field(this, true), max_y = Field(this, true), max_z = Field(this, true);
  // The order of these rows must match rowNames below, since both are walked with the same index
  // r. Grid row 0 holds the axis letters, so entry r lands in grid row r + 1.
  QLineEdit* rows[5][3] = {{vec_x, vec_y, vec_z},
                           {min_org_x, min_org_y, min_org_z},
                           {max_org_x, max_org_y, max_org_z},
                           {min_x, min_y, min_z},
                           {max_x, max_y, max_z}};
  setWindowTitle(QString::fromUtf8("Hodnoty vložení"));
  const char* const rowNames[5] = {"Posun:", "Minimum v souboru:", "Maximum v souboru:", "Minimum spočtené:",
                                   "Maximum spočtené:"};
  const char* const axes[3] = {"X", "Y", "Z"};
  for (int c = 0; c < 3; ++c) g->addWidget(new QLabel(axes[c], this), 0, c + 1, Qt::AlignCenter);
  for (int r = 0; r < 5; ++r) {
    auto* name = new QLabel(QString::fromUtf8(rowNames[r]), this);
    name->setBuddy(rows[r][0]);
    g->addWidget(name, r + 1, 0);
    for (int c = 0; c < 3; ++c) g->addWidget(rows[r][c], r + 1, c + 1);
  }
  // The box is never shown to the user here; it just carries a state that TAssignForm sets in
  // FormShow and reads in CBMinMaxClick.
  CBMinMax = new QCheckBox(this);
  CBMinMax->hide();
  BtnOk = new QPushButton("OK", this);
  BtnCancel = new QPushButton(QString::fromUtf8("Storno"), this);
  BtnOk->setDefault(true);  // Return takes the values
  g->addWidget(BtnOk, 6, 1);
  g->addWidget(BtnCancel, 6, 3);
  connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
}

// Fills the three edits from the open drawing, or with zeros when none is open. It doubles as the
// undo of typed text, because nothing reaches the drawing before OK.
void TVector::ShowMoveVector() {
  TOpenDrawing* d = Dwg();
  QLineEdit* f[3] = {vec_x, vec_y, vec_z};
  for (int i = 0; i < 3; ++i) f[i]->setText(ShownNumber(d ? d->DxfInMoveVec[i] : 0.0));
}

void TVector::BtnOkClick() {
  QLineEdit* f[3] = {vec_x, vec_y, vec_z};
  // All three texts are parsed into v before the drawing is touched. With X = 5, Y = 2 and an
  // unreadable Z, the loop returns at Z and the drawing keeps its whole former vector rather than
  // a mix of new and old.
  double v[3];
  for (int i = 0; i < 3; ++i) {
    if (!ReadShownNumber(f[i]->text(), v[i])) {
      // The conversion error is reported and the dialog stays open.
      plat::MessageBox(ToAnsi(f[i]->text()) + " ?", "", plat::MB_OK | plat::MB_ICONERROR);
      f[i]->setFocus();
      return;
    }
  }
  if (TOpenDrawing* d = Dwg())
    for (int i = 0; i < 3; ++i) d->DxfInMoveVec[i] = v[i];
  accept();
}

// The dialog object is kept between showings, so the typed text has to be put back, or it would
// still stand in the edits next time.
void TVector::BtnCancelClick() {
  ShowMoveVector();
  reject();
}

// ---- TAssignForm -------------------------------------------------------------------------

TAssignForm::TAssignForm(QWidget* parent) : TQxForm(parent) {
  // Builds the six pages first and makes the connections last, so filling the controls during
  // construction runs none of the handlers. The tables and lists stay empty here; FormShow fills
  // them for each import.
  setObjectName("AssignForm");
  setWindowTitle(QString::fromUtf8("DWG/DXF nastavení"));
  auto* top = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  top->addWidget(PageControl);

  // The pages are made without a parent. Adding them as tabs further down gives them to the tab
  // widget, which then owns them.
  TabSheet1 = new QWidget;
  {
    auto* l = new QFormLayout(TabSheet1);
    Einheiten = new QComboBox(TabSheet1);
    Ltfaktor = new QLineEdit(TabSheet1);
    CBKeepOrigPos = new QCheckBox(QString::fromUtf8("Posunout výkres do nulové polohy"), TabSheet1);
    CBCurrentLayer = new QCheckBox(QString::fromUtf8("Vše do aktuální hladiny"), TabSheet1);
    Bvec = new QPushButton(QString::fromUtf8("Hodnoty vložení…"), TabSheet1);
    l->addRow(QString::fromUtf8("Jednotky souboru:"), Einheiten);
    l->addRow(QString::fromUtf8("Měřítko typů čar:"), Ltfaktor);
    for (QWidget* w : std::initializer_list<QWidget*>{CBKeepOrigPos, CBCurrentLayer, Bvec}) l->addRow(w);
  }
  Linienarten = new QWidget;
  {
    auto* l = new QVBoxLayout(Linienarten);
    SGLine = Grid(Linienarten, {"", ""}, {150, 150});
    AcadLine = new QLabel(Linienarten);
    Voxtline = new QComboBox(Linienarten);
    LinePic = new QLabel(Linienarten);
    for (QWidget* w : std::initializer_list<QWidget*>{SGLine, AcadLine, Voxtline, LinePic}) l->addWidget(w);
  }
  Schraffuren = new QWidget;
  {
    auto* l = new QVBoxLayout(Schraffuren);
    SGHatch = Grid(Schraffuren, {"", "", ""}, {120, 120, 60});
    AcadHatch = new QLabel(Schraffuren);
    Voxthatch = new QComboBox(Schraffuren);
    HatchScale = new QLineEdit("1", Schraffuren);
    HatchPic = new QLabel(Schraffuren);
    nohatch = new QLabel(QString::fromUtf8("Soubor neobsahuje žádné asociativní šrafy."), Schraffuren);
    nohatch->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{SGHatch, AcadHatch, Voxthatch, HatchScale, HatchPic, nohatch})
      l->addWidget(w);
  }
  Fonts = new QWidget;
  {
    auto* l = new QVBoxLayout(Fonts);
    SGFont = Grid(Fonts, {"", ""}, {150, 150});
    AcadFont = new QLabel(Fonts);
    VoxtFont = new QComboBox(Fonts);
    FontsPic = new QLabel(Fonts);
    PreviewBox = new TFontSampleBox(Fonts);
    PreviewBox->setMinimumSize(200, 120);
    for (QWidget* w : std::initializer_list<QWidget*>{SGFont, AcadFont, VoxtFont, FontsPic, PreviewBox}) l->addWidget(w);
  }
  Farbe = new QWidget;
  {
    auto* l = new QVBoxLayout(Farbe);
    SGFarbe = Grid(Farbe, {"", ""}, {100, 100});
    Acadfarbe = new QLabel(Farbe);
    VoxtFarbe = new QComboBox(Farbe);
    VoxtFarbe->setMaxVisibleItems(5);
    clrdatei = new QLabel(Farbe);
    clrdatei->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{SGFarbe, Acadfarbe, VoxtFarbe, clrdatei}) l->addWidget(w);
  }
  Layer = new QWidget;
  {
    auto* l = new QHBoxLayout(Layer);
    ListLayerOn = new QListWidget(Layer);
    ListLayerOff = new QListWidget(Layer);
    // Both lists sort themselves, so a layer moved across lands in its alphabetical place and
    // needs no position from MoveSelected.
    for (QListWidget* w : {ListLayerOn, ListLayerOff}) {
      w->setSelectionMode(QAbstractItemView::ExtendedSelection);
      w->setSortingEnabled(true);
    }
    auto* mid = new QVBoxLayout;
    OnOff = new QPushButton(">", Layer);
    OffOn = new QPushButton("<", Layer);
    OnOffAll = new QPushButton(">>", Layer);
    OffOnAll = new QPushButton("<<", Layer);
    for (QPushButton* b : {OnOff, OffOn, OnOffAll, OffOnAll}) mid->addWidget(b);
    l->addWidget(ListLayerOn);
    l->addLayout(mid);
    l->addWidget(ListLayerOff);
  }
  // The order of the tabs matters: LoadRows hides the hatch page by its index 2. A page put in
  // before it means changing that number too.
  PageControl->addTab(TabSheet1, QString::fromUtf8("Obecné"));
  PageControl->addTab(Linienarten, QString::fromUtf8("Typy čar"));
  PageControl->addTab(Schraffuren, QString::fromUtf8("Šrafy"));
  PageControl->addTab(Fonts, QString::fromUtf8("Písma"));
  PageControl->addTab(Farbe, QString::fromUtf8("Barvy"));
  PageControl->addTab(Layer, QString::fromUtf8("Hladiny"));

  auto* buttons = new QHBoxLayout;
  DFGdatei = new QLabel(QString::fromUtf8(kNoAssignFile), this);
  Button1 = new QPushButton(QString::fromUtf8("Načíst…"), this);
  BtnSaveAs = new QPushButton(QString::fromUtf8("Uložit…"), this);
  Button3 = new QPushButton(QString::fromUtf8("Bez souboru"), this);
  Button1->setToolTip(QString::fromUtf8("Načíst nastavení ze souboru"));
  BtnSaveAs->setToolTip(QString::fromUtf8("Uložit nastavení do souboru"));
  Button3->setToolTip(QString::fromUtf8("Nepoužívat soubor nastavení (výchozí hodnoty)"));
  BtnOk = new QPushButton("OK", this);
  BtnCancel = new QPushButton(QString::fromUtf8("Storno"), this);
  BtnOk->setDefault(true);  // Return starts the import, as OK does
  buttons->addWidget(DFGdatei);
  for (QPushButton* b : {Button1, BtnSaveAs, Button3, BtnOk, BtnCancel}) buttons->addWidget(b);
  top->addLayout(buttons);
  // One vector dialog serves the form for its whole life, which is why its fields are refreshed
  // explicitly in FormShow and BvecClick.
  Vector = new TVector(this);

  // The tables report selection changes, not clicks, so selectRow(0) from code fills the controls
  // below a table just as a user's click does. The combo handlers tell a user's choice from a
  // programmed one by filling_.
  connect(SGLine, &QTableWidget::itemSelectionChanged, this, [this] { SGLineClick(); });
  connect(Voxtline, &QComboBox::currentTextChanged, this, [this] { VoxtlineChange(); });
  connect(SGHatch, &QTableWidget::itemSelectionChanged, this, [this] { SGHatchClick(); });
  connect(Voxthatch, &QComboBox::currentTextChanged, this, [this] { VoxthatchChange(); });
  connect(HatchScale, &QLineEdit::editingFinished, this, [this] { HatchScaleExit(); });
  connect(SGFont, &QTableWidget::itemSelectionChanged, this, [this] { SGFontClick(); });
  connect(VoxtFont, &QComboBox::currentIndexChanged, this, [this] { VoxtFontChange(); });
  connect(SGFarbe, &QTableWidget::itemSelectionChanged, this, [this] { ListFarbeClick(); });
  connect(VoxtFarbe, &QComboBox::currentIndexChanged, this, [this] { VoxtFarbeChange(); });
  connect(Einheiten, &QComboBox::currentTextChanged, this, [this] { EinheitenChange(); });
  connect(CBKeepOrigPos, &QCheckBox::toggled, this, [this] { CBKeepOrigPosClick(); });
  connect(CBCurrentLayer, &QCheckBox::toggled, this, [this] { CBCurrentLayerClick(); });
  connect(Bvec, &QPushButton::clicked, this, [this] { BvecClick(); });
  connect(OnOff, &QPushButton::clicked, this, [this] { OnOffClick(); });
  connect(OffOn, &QPushButton::clicked, this, [this] { OffOnClick(); });
  connect(OnOffAll, &QPushButton::clicked, this, [this] { OnOffAllClick(); });
  connect(OffOnAll, &QPushButton::clicked, this, [this] { OffOnAllClick(); });
  connect(ListLayerOn, &QListWidget::itemDoubleClicked, this, [this] { OnOffClick(); });
  connect(ListLayerOff, &QListWidget::itemDoubleClicked, this, [this] { OffOnClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { NeuLaden(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Setzen(); });
  connect(BtnSaveAs, &QPushButton::clicked, this, [this] { BtnSaveAsClick(); });
  connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
}

// model_ is set only while the form runs modally; the caller keeps ownership and the model must
// outlive the call. FormShow needs the pointer, so it is set first. Handlers that may run outside
// this stretch test model_ before they use it.
bool TAssignForm::ShowAssignForm(TImportAssignModel& model) {
  model_ = &model;
  FormShow();
  const int r = exec();
  model_ = nullptr;
  return r == QDialog::Accepted;
}

// Redraws the line type, hatch and font pages from the model; the layer lists and colours are left
// alone. Clearing and filling the combos emits change signals, which filling_ silences. The flag
// ends as false instead of going back to its former value, so a caller that needs silence
// afterwards must set it again.
void TAssignForm::LoadRows() {
  filling_ = true;
  TImportAssignModel& m = *model_;
  SGLine->setHorizontalHeaderLabels({MsgText(6748), MsgText(6749)});
  SGLine->setRowCount(int(m.lineRows.size()));
  for (size_t i = 0; i < m.lineRows.size(); ++i) {
    SetCell(SGLine, int(i), 0, Ansi(m.lineRows[i].first));
    SetCell(SGLine, int(i), 1, Oem(m.lineRows[i].second));
  }
  Voxtline->clear();
  for (const std::string& n : m.drawingLineTypes) Voxtline->addItem(Oem(n));
  SGHatch->setHorizontalHeaderLabels({MsgText(6752), MsgText(6753), MsgText(6754)});
  SGHatch->setRowCount(int(m.hatchRows.size()));
  for (size_t i = 0; i < m.hatchRows.size(); ++i) {
    SetCell(SGHatch, int(i), 0, Ansi(m.hatchRows[i].file));
    SetCell(SGHatch, int(i), 1, Ansi(m.hatchRows[i].pattern));
    // The scale is shown with the display's decimal sign and turned back to a point in StoreRows;
    // the two conversions have to stay a pair.
    SetCell(SGHatch, int(i), 2, ShownDecimals(Ansi(m.hatchRows[i].scale)));
  }
  // Hiding a tab keeps the indexes of the others, so later pages are still found at their places.
  PageControl->setTabVisible(2, m.hatchPage);
  nohatch->setVisible(!m.hatchPage);
  SGHatch->setEnabled(m.hatchEnabled);
  Voxthatch->setEnabled(m.hatchEnabled);
  HatchScale->setEnabled(m.hatchEnabled);
  Voxthatch->clear();
  for (const std::string& n : m.drawingPatterns) Voxthatch->addItem(Ansi(n));
  SGFont->setHorizontalHeaderLabels({MsgText(6750), MsgText(6751)});
  SGFont->setRowCount(int(m.fontRows.size()));
  for (size_t i = 0; i < m.fontRows.size(); ++i) {
    SetCell(SGFont, int(i), 0, Ansi(m.fontRows[i].first));
    SetCell(SGFont, int(i), 1, Ansi(m.fontRows[i].second));
  }
  VoxtFont->clear();
  // The kind travels with the name as item data. SGFontClick and VoxtFontChange test it for 2 to
  // decide whether a row holds a face name or a font file name.
  for (const TImportFace& f : m.faces) VoxtFont->addItem(Ansi(f.name), int(f.kind));
  filling_ = false;
}

// Copies the widgets back into the model. The first column of each table is the key from the
// import file and is not read back. The double bound on the loops guards against a table and a
// model list of different length.
void TAssignForm::StoreRows() {
  TImportAssignModel& m = *model_;
  for (int i = 0; i < SGLine->rowCount() && size_t(i) < m.lineRows.size(); ++i)
    m.lineRows[size_t(i)].second = ToOem(Cell(SGLine, i, 1));
  for (int i = 0; i < SGHatch->rowCount() && size_t(i) < m.hatchRows.size(); ++i) {
    m.hatchRows[size_t(i)].pattern = ToAnsi(Cell(SGHatch, i, 1));
    m.hatchRows[size_t(i)].scale = ToAnsi(PointDecimals(Cell(SGHatch, i, 2)));  // kept with a point
  }
  for (int i = 0; i < SGFont->rowCount() && size_t(i) < m.fontRows.size(); ++i)
    m.fontRows[size_t(i)].second = ToAnsi(Cell(SGFont, i, 1));
  // The layer lists are rebuilt from nothing, so calling StoreRows twice in a row, as the OK path
  // does, doesn't enter a layer twice.
  m.layersOn.clear();
  m.layersOff.clear();
  for (int i = 0; i < ListLayerOn->count(); ++i) m.layersOn.push_back(ToAnsi(ListLayerOn->item(i)->text()));
  for (int i = 0; i < ListLayerOff->count(); ++i) m.layersOff.push_back(ToAnsi(ListLayerOff->item(i)->text()));
  double ltFactor = 0;  // OK refuses a factor that is no number, as 0 stands for none
  m.ltFactor = ReadShownNumber(Ltfaktor->text(), ltFactor) ? float(ltFactor) : 0.0f;
}

// Shows DxfColourTable, which counts from 0 while colours count from 1: file colour 7 stands in
// row 6 and its assignment is DxfColourTable[6].
void TAssignForm::FillColours() {
  filling_ = true;
  SGFarbe->setHorizontalHeaderLabels({MsgText(6755), MsgText(6756)});
  SGFarbe->setRowCount(255);
  for (int n = 1; n <= 255; ++n) {
    SetCell(SGFarbe, n - 1, 0, QString::number(n));
    SetCell(SGFarbe, n - 1, 1, Oem(ImportColourText(DxfColourTable[n - 1])));
  }
  VoxtFarbe->clear();
  // Colour c becomes combo index c - 1. ListFarbeClick and VoxtFarbeChange rely on this shift, so
  // nothing may be inserted before the first entry.
  for (int c = 1; c <= 255; ++c) VoxtFarbe->addItem(Oem(ImportColourText(c)));
  filling_ = false;
}

// Prepares the reused form for a new import. The order counts: the assignment file is settled
// first, then the tables are filled, then rows are selected, and the changed flags are cleared at
// the very end. model_ must be set.
void TAssignForm::FormShow() {
  TImportAssignModel& m = *model_;
  filling_ = true;
  std::string dfg = DxfAssignFilePath();
  // A remembered assignment file that has gone from the disk is dropped from the setting as well,
  // so this showing runs as if no file had been chosen.
  if (!dfg.empty() && !plat::FileExists(dfg)) {
    DxfRegSet("DXFIN_DFG", "");
    dfg.clear();
  }
  clrdatei->setText(Ansi(dfg));
  if (!DxfRegIsTrue("DXFIN_EIN")) DFGdatei->setText(dfg.empty() ? QString::fromUtf8(kNoAssignFile) : Ansi(dfg));
  LoadRows();
  FillColours();
  ListLayerOn->clear();
  ListLayerOff->clear();
  for (const std::string& l : m.layersOn) ListLayerOn->addItem(Ansi(l));
  for (const std::string& l : m.layersOff) ListLayerOff->addItem(Ansi(l));
  if (ListLayerOn->count()) ListLayerOn->item(0)->setSelected(true);
  if (ListLayerOff->count()) ListLayerOff->item(0)->setSelected(true);
  filling_ = false;
  // Check boxes run their handlers when the form changes them.
  if (DxfRegIsTrue("DXFIN_ACT_LAYER")) CBCurrentLayer->setChecked(true);
  const bool keep = DxfKeepOriginalPosition();
  // toggled is emitted only when the state really changes. If the box already shows keep, it is
  // first flipped so that setChecked flips it back and the handler runs. With keep true and the
  // box checked, the handler runs with false, then with true; the last call leaves the setting,
  // the model and the Bvec button matching keep.
  if (CBKeepOrigPos->isChecked() == keep) CBKeepOrigPos->toggle();
  CBKeepOrigPos->setChecked(keep);
  // No signal of this hidden box is connected, so its handler is called by hand on the next line
  // to fill the computed minimum and maximum.
  Vector->CBMinMax->setChecked(true);
  CBMinMaxClick();
  // Selecting the first row runs the table's selection handler, which fills the label, combo and
  // preview under it. A table that is empty or disabled is passed over.
  for (QTableWidget* g : {SGLine, SGHatch, SGFont, SGFarbe})
    if (g->rowCount() > 0 && g->isEnabled()) g->selectRow(0);
  PageControl->setCurrentIndex(0);
  // Filling the unit list would otherwise call EinheitenChange, which would report a unit nobody
  // chose.
  filling_ = true;
  Einheiten->clear();
  // First the file's own unit (an empty DXFIN_UNIT), then the fixed choices.
  Einheiten->addItem(MsgText(7867) + Oem(m.fileUnit.empty() ? DwgImportFileUnit() : m.fileUnit));
  for (int n : {2390, 2391, 2392, 2389}) Einheiten->addItem(MsgText(n));
  const std::string unit = DxfRegGet("DXFIN_UNIT", "");
  if (unit.empty()) {
    Einheiten->setCurrentIndex(0);
  } else {
    // A stored unit outside the offered ones is appended first, because setCurrentText on a combo
    // without text entry does nothing for a text the list lacks.
    if (Einheiten->findText(Oem(unit)) < 0) Einheiten->addItem(Oem(unit));
    Einheiten->setCurrentText(Oem(unit));
  }
  filling_ = false;
  DwgImportUnitFactor();
  Ltfaktor->setText(ShownNumber(double(ReaderGetLtScale())));
  Vector->ShowMoveVector();
  // Last, so that nothing done while filling counts as a user's change and leads to the save
  // question at OK.
  m.assignChanged = m.colourChanged = false;
}

void TAssignForm::LinePreview(const QString& name) { ShowPreviewPicture(LinePic, name); }

void TAssignForm::HatchPreview(const QString& name) {
  // A pattern without a preview file leaves the picture label as it was.
  if (QFileInfo::exists(AssignPreviewFile(name))) ShowPreviewPicture(HatchPic, name);
}

void TAssignForm::FontPreview(const QString& face) { ShowFontPreview(FontsPic, PreviewBox, face); }

void TAssignForm::SGLineClick() {
  const int r = SGLine->currentRow();
  if (r < 0) return;
  AcadLine->setText(Cell(SGLine, r, 0));
  // The combo follows the selected row here. Without the guard its change signal would come back
  // through VoxtlineChange and mark the assignment as edited just because a row was clicked.
  filling_ = true;
  Voxtline->setCurrentText(Cell(SGLine, r, 1));
  filling_ = false;
  LinePreview(Cell(SGLine, r, 1));
}

// Writes the combo's line type into the selected row. A text that isn't in the list returns false,
// keeps the row unchanged and puts the focus back on the combo. With no row selected there is
// nothing to write, and the answer is still true.
bool TAssignForm::VoxtlineExit() {
  if (Voxtline->findText(Voxtline->currentText()) < 0) {
    Voxtline->setFocus();
    return false;
  }
  const int r = SGLine->currentRow();
  if (r >= 0) {
    SetCell(SGLine, r, 1, Voxtline->currentText());
    LinePreview(Voxtline->currentText());
  }
  return true;
}

void TAssignForm::VoxtlineChange() {
  if (filling_ || !model_) return;
  model_->assignChanged = true;
  if (VoxtlineExit()) SGLineClick();
}

void TAssignForm::SGHatchClick() {
  const int r = SGHatch->currentRow();
  if (r < 0) return;
  AcadHatch->setText(Cell(SGHatch, r, 0));
  // Both the pattern and the scale are taken from the row under the guard, for the same reason as
  // in SGLineClick.
  filling_ = true;
  Voxthatch->setCurrentText(Cell(SGHatch, r, 1));
  HatchScale->setText(Cell(SGHatch, r, 2));
  filling_ = false;
  HatchPreview(Cell(SGHatch, r, 1));
}

void TAssignForm::VoxthatchChange() {
  if (filling_ || !model_) return;
  model_->assignChanged = true;
  if (Voxthatch->findText(Voxthatch->currentText()) < 0) {
    Voxthatch->setFocus();
    return;
  }
  const int r = SGHatch->currentRow();
  if (r >= 0) SetCell(SGHatch, r, 1, Voxthatch->currentText());
  // Reading the row back brings the scale field and the preview in line with the newly chosen
  // pattern.
  SGHatchClick();
}

// Runs when the scale field is left or Return is pressed in it. Text that is no number counts as 0
// and is refused along with 0 and negative values: "abc" and "0" bring the warning, "0.5" goes
// into the row. The negated comparison also refuses a value that is not a number.
bool TAssignForm::HatchScaleExit() {
  const int r = SGHatch->currentRow();
  if (r < 0) return true;
  double v = 0;
  if (!ReadShownNumber(HatchScale->text(), v)) v = 0;
  if (!(v > 0.0001)) {
    std::string t;
    GetMsgLong(2791, false, t);
    plat::MessageBox(plat::OemToChar(t), "", plat::MB_OK | plat::MB_ICONWARNING);
    HatchScale->setFocus();
    return false;
  }
  // The comparison is by text and must come before SetCell, which makes both sides equal. Leaving
  // the field without an edit therefore sets no flag.
  if (Cell(SGHatch, r, 2) != HatchScale->text() && model_) model_->assignChanged = true;
  // The text is kept as typed; StoreRows turns it into the form with a decimal point.
  SetCell(SGHatch, r, 2, HatchScale->text());
  return true;
}

// Finds the combo entry for the row's font. A cell with a dot is taken as a font file name and is
// translated to its face first; a cell without one is a face name already. This mirrors what
// VoxtFontChange writes.
void TAssignForm::SGFontClick() {
  const int r = SGFont->currentRow();
  if (r < 0) return;
  AcadFont->setText(Cell(SGFont, r, 0));
  const QString cell = Cell(SGFont, r, 1);
  int idx = -1;
  if (cell.contains('.')) {
    const QString face = Ansi(TrueTypeFaceOfFile(ToAnsi(cell)));
    idx = VoxtFont->findText(face, Qt::MatchFixedString);
    // The face of that file may not be in the list under its exact name, so the closest entry by
    // BestFontMatch is taken next.
    if (idx < 0) {
      std::vector<std::string> items;
      for (int i = 0; i < VoxtFont->count(); ++i) items.push_back(ToAnsi(VoxtFont->itemText(i)));
      idx = BestFontMatch(ToAnsi(face), items);
    }
  } else {
    idx = VoxtFont->findText(cell, Qt::MatchFixedString);
    // The same name can stand twice in a row with different kinds. A cell without a dot comes from
    // kind 2, so if the entry found is of another kind and its neighbour has the same name, the
    // neighbour is taken: found at 4 with the same name at 5 gives 5.
    if (idx >= 0 && VoxtFont->itemData(idx).toInt() != 2 && idx + 1 < VoxtFont->count() &&
        VoxtFont->itemText(idx + 1).compare(cell, Qt::CaseInsensitive) == 0)
      ++idx;
  }
  // With no match the first entry is shown, but only in the combo. The cell keeps its text, so a
  // name that isn't known here is still stored unchanged.
  if (idx < 0) idx = 0;
  filling_ = true;
  VoxtFont->setCurrentIndex(idx);
  filling_ = false;
  FontPreview(VoxtFont->currentText());
}

// Writes the chosen font into the selected row and marks the assignment as changed.
void TAssignForm::VoxtFontChange() {
  if (filling_ || !model_) return;
  model_->assignChanged = true;
  const int idx = VoxtFont->currentIndex();
  if (idx < 0) {
    VoxtFont->setFocus();
    return;
  }
  const int r = SGFont->currentRow();
  if (r < 0) return;
  FontPreview(VoxtFont->currentText());
  const QString face = VoxtFont->currentText();
  // Kind 2 is stored by its face name, other kinds by the name of their font file. SGFontClick
  // tells them apart again by the dot.
  SetCell(SGFont, r, 1, VoxtFont->itemData(idx).toInt() == 2 ? face : Ansi(TrueTypeFileOfFace(ToAnsi(face))));
}

void TAssignForm::ListFarbeClick() {
  const int r = SGFarbe->currentRow();
  if (r < 0) return;
  Acadfarbe->setText(Cell(SGFarbe, r, 0));
  filling_ = true;
  // Table values count from 1 and combo entries from 0: an assigned colour 3 selects index 2.
  VoxtFarbe->setCurrentIndex(DxfColourTable[r] - 1);
  filling_ = false;
}

void TAssignForm::VoxtFarbeChange() {
  if (filling_ || !model_) return;
  model_->colourChanged = true;
  const int idx = VoxtFarbe->currentIndex();
  const int r = SGFarbe->currentRow();
  if (idx < 0 || r < 0) return;
  SetCell(SGFarbe, r, 1, VoxtFarbe->itemText(idx));
  // The choice goes straight into the shared colour table, while the other tables wait for
  // StoreRows. Index 254, the last one, gives 255, which still fits the byte.
  DxfColourTable[r] = uint8_t(idx + 1);
}

void TAssignForm::EinheitenChange() {
  if (filling_) return;
  // The first entry stands for the file's own unit and is passed on as an empty text. It is
  // recognised by its index, as its label is a message followed by the unit's name and is no
  // usable unit itself.
  ImportAssignUnitChanged(Einheiten->currentIndex() == 0 ? std::string() : ToOem(Einheiten->currentText()));
}

// The setting is written at the click, not at OK. A checked box disables the button for entering a
// move vector.
void TAssignForm::CBKeepOrigPosClick() {
  const bool on = CBKeepOrigPos->isChecked();
  DxfRegSetBool("DXFIN_Original_Position", on);
  Bvec->setEnabled(!on);
  if (model_) model_->keepOrigPos = on;
}

void TAssignForm::CBCurrentLayerClick() {
  DxfRegSetBool("DXFIN_ACT_LAYER", CBCurrentLayer->isChecked());
  if (model_) model_->currentLayer = CBCurrentLayer->isChecked();
}

// Stores the state and, when checked, copies the reader's extents into the computed rows of the
// vector dialog.
void TAssignForm::CBMinMaxClick() {
  if (!Vector->CBMinMax->isChecked()) {
    DxfRegSetBool("DXFIN_MINMAX", false);
    return;
  }
  DxfRegSetBool("DXFIN_MINMAX", true);
  float mn[3], mx[3];
  ReaderGetMin(mn);
  ReaderGetMax(mx);
  QLineEdit* a[3] = {Vector->min_x, Vector->min_y, Vector->min_z};
  QLineEdit* b[3] = {Vector->max_x, Vector->max_y, Vector->max_z};
  for (int i = 0; i < 3; ++i) a[i]->setText(ShownNumber(double(mn[i]))), b[i]->setText(ShownNumber(double(mx[i])));
}

// Refreshes the file's extents at each opening, then runs the vector dialog modally.
void TAssignForm::BvecClick() {
  float mn[3], mx[3];
  ReaderGetMin(mn);
  ReaderGetMax(mx);
  QLineEdit* a[3] = {Vector->min_org_x, Vector->min_org_y, Vector->min_org_z};
  QLineEdit* b[3] = {Vector->max_org_x, Vector->max_org_y, Vector->max_org_z};
  for (int i = 0; i < 3; ++i) a[i]->setText(ShownNumber(double(mn[i]))), b[i]->setText(ShownNumber(double(mx[i])));
  // Closing with Escape or the window's own button doesn't pass through the Storno handler, so the
  // typed values are put back here for those ways out too.
  if (Vector->exec() != QDialog::Accepted) Vector->ShowMoveVector();
}

// Moves the selected items, or the whole list when all is set, from one layer list to the other.
void TAssignForm::MoveSelected(QListWidget* from, QListWidget* to, bool all) {
  // Counting down matters, because taking an item shifts those after it. With A, B, C and A and C
  // selected, C goes at index 2 and A is still at index 0; counting up would skip items.
  for (int i = from->count() - 1; i >= 0; --i) {
    QListWidgetItem* it = from->item(i);
    if (!all && !it->isSelected()) continue;
    // The selection belongs to the list, so it is read before the item leaves it. takeItem gives
    // up ownership and addItem passes it to the other list.
    const bool selected = it->isSelected();
    QListWidgetItem* moved = from->takeItem(i);
    to->addItem(moved);
    // Items moved singly arrive selected, so the opposite button can bring them straight back. In
    // a move of the whole list each item keeps the state it had.
    moved->setSelected(all ? selected : true);
  }
}

void TAssignForm::OnOffClick() { MoveSelected(ListLayerOn, ListLayerOff, false); }
void TAssignForm::OffOnClick() { MoveSelected(ListLayerOff, ListLayerOn, false); }
void TAssignForm::OnOffAllClick() { MoveSelected(ListLayerOn, ListLayerOff, true); }
void TAssignForm::OffOnAllClick() { MoveSelected(ListLayerOff, ListLayerOn, true); }

// Loads another assignment file. The dialog opens in the folder of the current file or, when there
// is none, in the program's path number 6.
void TAssignForm::NeuLaden() {
  std::string cur = DxfAssignFilePath();
  // The cut keeps the last separator: "C:\set\a.dfg" gives "C:\set\". A name without a folder
  // gives an empty text.
  QString folder = Ansi(cur.substr(0, cur.find_last_of("/\\") == std::string::npos ? 0 : cur.find_last_of("/\\") + 1));
  if (cur.empty()) {
    ShortStr<255> f;
    GetPath(6, f);
    folder = Ansi(f.str());
  }
  QString chosen;
  // A chooser set from outside takes the place of the file dialog; an empty answer means cancel in
  // both cases.
  if (chooseLoadFile) {
    chosen = chooseLoadFile(folder, Ansi(cur));
  } else {
    TQxOpenDialog dlg(this);
    // The assignment files are offered under a Czech name: the German word the
    // form's filter carried ("Einstellungen") is the one foreign text a user
    // saw in it; the patterns are kept as they were.
    dlg.setNameFilter(QString::fromUtf8("Nastavení (*.dfg)"));
    dlg.setDirectory(folder);
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) chosen = dlg.selectedFiles().front();
  }
  if (chosen.isEmpty()) return;
  // LoadRows redraws the tables from the model, so edits that exist only in the cells are put
  // there before the file is loaded over it.
  StoreRows();
  DFGdatei->setText(chosen);
  ImportAssignLoadFile(*model_, ToAnsi(chosen));
  LoadRows();
  // Colours are no part of the model's rows and have to be reloaded and redrawn separately.
  ColorNeuLaden();
  for (QTableWidget* g : {SGLine, SGHatch, SGFont})
    if (g->rowCount() > 0) g->selectRow(0);
}

// Returns the form to work without an assignment file: tables, colours, check boxes, line type
// factor, unit and layers. The two check boxes are set with their handlers active, so a change of
// state also reaches the stored settings and the model.
void TAssignForm::Setzen() {
  DFGdatei->setText(QString::fromUtf8(kNoAssignFile));
  StoreRows();
  ImportAssignUseNoFile(*model_);
  LoadRows();
  ColorSetzen();
  CBKeepOrigPos->setChecked(true);
  CBCurrentLayer->setChecked(false);
  Ltfaktor->setText(ShownNumber(double(ReaderGetLtScale())));
  // The unit list is only moved to its first entry here; the guard keeps EinheitenChange from
  // running.
  filling_ = true;
  // The defaults take the file's own unit (they took metres, whatever the
  // file named).
  Einheiten->setCurrentIndex(0);
  filling_ = false;
  // By default no layer is left out, so the whole right-hand list goes back to the left one.
  MoveSelected(ListLayerOff, ListLayerOn, true);
  for (QTableWidget* g : {SGLine, SGHatch, SGFont})
    if (g->rowCount() > 0) g->selectRow(0);
}

// Returns false only when no file was chosen; BtnOkClick uses that answer to keep the form open.
bool TAssignForm::BtnSaveAsClick() {
  // Read before the setting is pointed at the new file, since the copy below needs both the old
  // and the new name.
  const std::string source = DxfAssignFilePath();
  QString chosen;
  if (chooseSaveFile) {
    chosen = chooseSaveFile(Ansi(source), Ansi(source));
  } else {
    TQxSaveDialog dlg(this);
    // A name typed without an extension gets this one: "plan" becomes "plan.DFG".
    dlg.setDefaultSuffix("DFG");
    // The assignment files are offered under a Czech name: the German word the
    // form's filter carried ("Einstellungen") is the one foreign text a user
    // saw in it; the patterns are kept as they were.
    dlg.setNameFilter(QString::fromUtf8("Nastavení (*.DFG)"));
    dlg.selectFile(Ansi(source));
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) chosen = dlg.selectedFiles().front();
  }
  if (chosen.isEmpty()) return false;
  const std::string target = ToAnsi(chosen);
  // The setting is changed before the saving steps, because ClrSaveAsClick asks for the current
  // assignment file again and must get the new one, so that rows and colours end up together.
  DxfRegSet("DXFIN_DFG", target);
  DxfCopyDefaults(source, target);
  DFGdatei->setText(chosen);
  StoreRows();
  AssignApplyAndSave(*model_);
  ImportMapsFree();
  model_->assignChanged = false;
  ClrSaveAsClick();
  return true;
}

// Writes the colour table to the current assignment file and clears the colour flag.
// BtnSaveAsClick runs it as its last step.
void TAssignForm::ClrSaveAsClick() {
  const std::string file = DxfAssignFilePath();
  StoreColourTable(file);
  clrdatei->setText(Ansi(file));
  if (model_) model_->colourChanged = false;
}

void TAssignForm::ColorNeuLaden() {
  clrdatei->setText(Ansi(DxfAssignFilePath()));
  // The table has to be loaded before FillColours, which draws from it.
  LoadColourTable("COLOR", "A_Color_");
  FillColours();
}

void TAssignForm::ColorSetzen() {
  clrdatei->clear();
  // Resets the table first; FillColours then shows the default assignments.
  ColourTableReset();
  FillColours();
  VoxtFarbe->setCurrentIndex(0);
}

// Checks the input, gathers the widgets into the model, asks about saving unsaved changes and then
// hands over to the import. Each failed check shows the page concerned and leaves the form open.
void TAssignForm::BtnOkClick() {
  Vector->hide();
  // The line-type factor must be a number above 0: the form stays open otherwise.
  double factor = 0;
  // The negated comparison also catches a value that is not a number: "0", "-1" and "abc" are all
  // refused, "0.5" passes.
  if (!ReadShownNumber(Ltfaktor->text(), factor) || !(factor > 0)) {
    plat::MessageBox(ToAnsi(Ltfaktor->text()) + " ?", "", plat::MB_OK | plat::MB_ICONERROR);
    PageControl->setCurrentWidget(TabSheet1);
    Ltfaktor->setFocus();
    return;
  }
  // An import with every layer switched off would bring nothing in, so at least one must stay in
  // the left-hand list.
  if (ListLayerOn->count() == 0) {
    std::string t;
    GetMsgLong(6744, false, t);
    plat::MessageBox(plat::OemToChar(t), "", plat::MB_OK | plat::MB_ICONINFORMATION);
    PageControl->setCurrentWidget(Layer);
    return;
  }
  StoreRows();
  bool close = true;
  // Yes saves, and cancelling the file dialog then sets close to false. No goes on with the
  // changes for this import without saving them. Any other answer goes back to the form.
  if (model_->assignChanged || model_->colourChanged) {
    std::string t;
    GetMsgLong(6676, false, t);
    const int a = plat::MessageBox(plat::OemToChar(t), "", plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
    if (a == plat::IDYES) {
      close = BtnSaveAsClick();
      ClrSaveAsClick();
    } else if (a != plat::IDNO) {
      return;
    }
  }
  // Gathers the widgets once more before the handover; a repeat overwrites the same fields, so it
  // adds nothing twice.
  StoreRows();
  // The factor and the lists are handed over even when the save was cancelled.
  ReaderSetLtScale(model_->ltFactor);
  // Saving was asked for but no file was chosen: the values are applied and the form stays open
  // for another try.
  if (!close) {
    AssignApply(*model_);
    return;
  }
  // The form closes only if the confirmation succeeds; otherwise the user stays in it with the
  // entries intact.
  if (ImportAssignConfirm(*model_)) accept();
}

void TAssignForm::BtnCancelClick() {
  Vector->hide();
  reject();
}

// The middle button acts as OK and the right one as Storno. This concerns clicks that reach the
// form itself; a child widget that handles the button keeps it.
void TAssignForm::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::MiddleButton) BtnOkClick();
  else if (e->button() == Qt::RightButton) BtnCancelClick();
  else TQxForm::mouseReleaseEvent(e);
}

// ---- The open dialog ------------------------------------------------------------------------

bool TDxfOpenDialogQt::RunOpenDialog(const TDxfOpenRequest& request, std::string& chosen) {
  TQxOpenDialog dlg;
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setDefaultSuffix("DXF");
  dlg.setNameFilters({"AutoCad (*.DXF *.dxf *.DWG *.dwg)", "AutoCad (*.DXF *.dxf)", "AutoCad (*.DWG *.dwg)"});
  const QStringList filters = dlg.nameFilters();
  // The request counts filters from 1 and the list from 0: 2 selects the DXF-only filter. A number
  // outside 1 to 3 leaves the dialog's own default.
  if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
    dlg.selectNameFilter(filters[request.filterIndex - 1]);
  // The dialog works on file-system paths (UTF-8, "/"); the request and
  // the answer are platform texts (ANSI, a stored folder may hold "\\").
  dlg.setDirectory(QString::fromStdString(plat::NativePath(request.initialFolder)));
  if (!request.fileName.empty()) dlg.selectFile(Ansi(request.fileName));
  // On cancel, chosen is left untouched, so the caller must go by the returned value.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
  chosen = plat::FromNativePath(dlg.selectedFiles().front().toStdString());
  return true;
}

// ---- Installation --------------------------------------------------------------------------

namespace {
// The form has no parent and is kept for later imports, so its widgets still hold the former
// contents until FormShow refills them.
TAssignForm* gForm = nullptr;
TDxfOpenDialogQt gOpen;
// The form is made at its first showing, when the application exists.
class TAssignFormPort : public TImportAssignPort {
 public:
  // Passes the call to the single form, which is created here if this is the first import.
  bool ShowAssignForm(TImportAssignModel& model) override { return AssignFormInstance()->ShowAssignForm(model); }
} gPort;
}  // namespace

TAssignForm* AssignFormInstance() {
  // Being a widget, the form can't be made before the application object, so it must not become a
  // plain static object like the two ports.
  if (!gForm) gForm = new TAssignForm;
  return gForm;
}

// Registers the addresses of static objects, which stay valid for the whole run. No widget is
// created here, so the call doesn't depend on the application object.
void ImportFormsInstall() {
  SetImportAssignPort(&gPort);
  SetDxfOpenDialogPort(&gOpen);
}
