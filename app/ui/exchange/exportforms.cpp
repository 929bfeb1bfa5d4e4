// The export dialog and the export assignment form (exportforms.h).
#include "app/ui/exchange/exportforms.h"

#include "design/dialogs/fields/fieldnumber.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QHeaderView>
#include <QFormLayout>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <cstring>

#include "shell/dbstubs.h"
#include "shell/dwgsave.h"
#include "exchange/bindings/dxfoutdll.h"
#include "exchange/dxfexport.h"
#include "exchange/exportsettings.h"
#include "app/ui/exchange/fontsample.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

// Runs the DXF/DWG export's two dialogs, the choice of the output file and the settings form, and
// hooks both into the export through ExportFormsInstall. The settings form is one long-lived
// object, and ShowAssignForm refills it from the registry, the layer list and the assignment rows
// before each run. Most option handlers write straight to the registry and the DxfOut globals as
// the user clicks. Line type and font edits stay in the grid cells until RowsFromPages copies them
// back, and layer moves stay in the lists until ApplyLayerLists. OK therefore has to run both
// before it accepts.
TDlgDXFOut::TChooser g_chooser;

// Keeps the trailing separator, so a file name can be appended directly: "a/b.dxf" gives "a/". A
// bare name without a separator gives an empty string, which NeuLaden takes as "no folder known".
std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// A dot counts as the start of an extension when it stands after the last separator. "house.VX6"
// with ".DXF" becomes "house.DXF", while "plans.v2/house" keeps its folder name and becomes
// "plans.v2/house.DXF".
std::string WithExtension(const std::string& name, const char* ext) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  const bool has = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (has ? name.substr(0, dot) : name) + ext;
}

// The dialog works on file-system paths (UTF-8, "/"); the folder is offered
// when it exists, the name in the name field.
std::string ChooseWithDialog(const std::string& initial, const std::string& filter) {
  return AskSaveFileName(nullptr, QString(), QString::fromStdString(filter), "dxf", initial);
}

// The versions as the registry keeps them (the stored value is the key the
// export reads) and as the list shows them.
const char* const kVersionTexts[] = {"AutoCad Version 12", "AutoCad Version 13", "AutoCad Version 14",
                                     "AutoCad Version 2000"};
// Must keep the order and length of kVersionTexts: entry i of the list shows the label and carries
// the text of the same index.
const char* const kVersionLabels[] = {"DXF R12", "DXF R13", "DXF R14", "DXF 2000"};

// The list entry of a stored version text.
int VersionEntry(const std::string& stored) {
  for (int i = 0; i < 4; ++i)
    if (stored == kVersionTexts[i]) return i;
  // An unknown text falls back to entry 2, "AutoCad Version 14", the same default the registry
  // reads use.
  return 2;
}
// The index is the number of decimals. The angles share the table but use just its first four
// texts.
const char* const kKoordTexts[] = {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000"};

// The decimals of a rounding text "0" .. "0.000000", or -1.
int Decimals(const std::string& t, int most) {
  // The limit must not pass 6, the last index of the table. "0.00" gives 2; "Original" matches
  // nothing and gives -1, and so does "0.0000" when the limit is 3, as for the angles.
  for (int i = 0; i <= most; ++i)
    if (t == kKoordTexts[i]) return i;
  return -1;
}

// The layer switches of the form: on unless stored as something other
// than "TRUE"; a value stored empty counts as "TRUE", as a missing one does.
bool LayerSwitchOn(const char* name) {
  const std::string v = DxfRegGet(name, "TRUE");
  return v.empty() || v == "TRUE";
}

// The form object is reused, so FormShow has to run before every Run; otherwise the user would see
// the state left by the previous export.
bool ShowAssignForm() {
  TAssignFormOut& f = AssignFormOut();
  f.FormShow();
  return f.Run();
}

}  // namespace

// ---- TDlgDXFOut ---------------------------------------------------------------------------

void TDlgDXFOut::SetChooser(TChooser chooser) { g_chooser = std::move(chooser); }

// Works out the defaults that hold until OpenDXFoutDLG replaces the output name. With a drawing
// called "house", drawingFile_ is "house.VX6" and output_ is the folder followed by "house.DXF".
// The folder must be settled first, because output_ is built from it.
TDlgDXFOut::TDlgDXFOut() {
  const std::string name = Dwg() ? Dwg()->name.str() : std::string("drawing");
  drawingFile_ = name + ".VX6";
  // The exchange files' folder (path entry 13) when it exists, else the
  // drawing's own folder (else the drawings folder). The station ships that
  // entry as "dxf\\" under the station, a folder nobody makes: the dialog then
  // opened in the program's working folder (the folder ./run.sh or a copied
  // station was started from), the file went there, and a user looking
  // beside the drawing found none. The chosen folder is kept in the entry
  // for the next export, as before. The written rule takes entry 13 as it
  // stands, whether or not the folder is there.
  Str255 folder;
  GetPath(13, folder);
  folder_ = folder.str();
  if (folder_.empty() || !plat::DirectoryExists(folder_)) folder_ = DrawingFilesFolder();
  output_ = folder_ + WithExtension(drawingFile_, ".DXF");
  version_ = DxfVersionCode(DxfRegGet("DXFOUT_VERSION", "AutoCad Version 14"));
  DxfOutAllLayers = LayerSwitchOn("DXFOUT_ALL_LAYER") ? 1 : 0;
}

// Returns 1 when a file was chosen and 2 when the dialog was cancelled. On cancel neither output_
// nor path entry 13 changes, so the next export starts from the same folder.
int TDlgDXFOut::OpenDXFoutDLG() {
  const std::string name = Dwg() ? Dwg()->name.str() : std::string("drawing");
  // The kernel's names are platform texts (ANSI, "\\" or "/"); the dialog
  // gets the file-system path, and its answer comes back as a platform text.
  const std::string initial = plat::NativePath(folder_ + name);
  // The two filters are separated by ";;", as Qt file dialogs expect. Each lists both spellings of
  // its extension, which matters where file names are case-sensitive.
  const std::string filter = "AutoCad (*.DXF) (*.DXF *.dxf);;AutoCad (*.DWG) (*.DWG *.dwg)";
  const std::string chosen = g_chooser ? g_chooser(initial, filter) : ChooseWithDialog(initial, filter);
  if (chosen.empty()) return 2;
  output_ = plat::FromNativePath(chosen);
  SetPath(13, FolderOf(output_));
  return 1;
}

// The entry the export calls for its file name and version. The colour table is loaded before the
// dialog opens, so it is refreshed even when the user cancels; rec is filled only after a file was
// chosen.
bool DxfExportFromDialog(TExportArgRec& rec) {
  LoadColourTable("COLOR", "A_Color_");
  TDlgDXFOut d;
  if (d.OpenDXFoutDLG() != 1) return false;
  rec.fileName = d.OutputName();
  rec.version = d.Version();
  return true;
}

// ---- TAssignFormOut ----------------------------------------------------------------------

TAssignFormOut& AssignFormOut() {
  // Made on the first call, because a QWidget needs a running QApplication. It is held by pointer
  // and not deleted, so no widget destructor runs among the static destructors after the
  // application object is gone.
  static TAssignFormOut* form = new TAssignFormOut();
  return *form;
}

void ExportFormsInstall() {
  SetExportFormHook(&ShowAssignForm);
  SetDxfExportEntry(&DxfExportFromDialog);
}

// Builds the widgets once and connects their signals. The starting values of the option widgets
// are set before those widgets are connected, so building the form writes nothing to the registry;
// the real values come with FormShow.
TAssignFormOut::TAssignFormOut(QWidget* parent) : TQxForm(parent) {
  setWindowTitle(QString::fromUtf8("DWG/DXF nastavení"));
  auto* root = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  root->addWidget(Pages);

  auto* general = new QWidget;
  auto* g = new QFormLayout(general);
  Version = new QComboBox;
  // The label is for display and the item data holds the registry text. FormShow and VersionChange
  // read currentData, so labels can be reworded without touching stored settings.
  for (int i = 0; i < 4; ++i) Version->addItem(kVersionLabels[i], QString(kVersionTexts[i]));
  g->addRow(QString::fromUtf8("Verze:"), Version);
  elemente = new QCheckBox(QString::fromUtf8("Rozložit 3D prvky"));
  conti = new QCheckBox(QString::fromUtf8("Zapsat soubory tvarů"));
  g->addRow(elemente);
  g->addRow(conti);
  CBkoordEx = new QCheckBox(QString::fromUtf8("Zaokrouhlit souřadnice"));
  KoordSpin = new QSpinBox;
  KoordSpin->setRange(0, 6);
  KoordSpin->setValue(6);
  // Hidden, yet in use: it holds the rounding text that koordexactChange writes to the registry.
  // GradExact does the same for the angles.
  koordexact = new QComboBox;
  koordexact->setEditable(true);
  koordexact->hide();
  CBkoord5 = new QCheckBox(QString::fromUtf8("Na poloviny"));
  g->addRow(CBkoordEx, KoordSpin);
  g->addRow(CBkoord5);
  CBGradEx = new QCheckBox(QString::fromUtf8("Zaokrouhlit úhly"));
  GradSpin = new QSpinBox;
  GradSpin->setRange(0, 3);
  GradSpin->setValue(3);
  GradExact = new QComboBox;
  GradExact->setEditable(true);
  GradExact->hide();
  g->addRow(CBGradEx, GradSpin);
  Label6 = new QLabel(QString::fromUtf8("Posun:"));
  vec_x = new QLineEdit;
  vec_y = new QLineEdit;
  vec_z = new QLineEdit;
  auto* vec = new QHBoxLayout;
  vec->addWidget(vec_x);
  vec->addWidget(vec_y);
  vec->addWidget(vec_z);
  g->addRow(Label6, vec);
  Pages->addTab(general, QString::fromUtf8("Obecné"));

  auto* layers = new QWidget;
  auto* lg = new QGridLayout(layers);
  ListLayerOn = new QListWidget;
  ListLayerOff = new QListWidget;
  for (QListWidget* l : {ListLayerOn, ListLayerOff}) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  OnOffAll = new QPushButton(">>");
  OnOff = new QPushButton(">");
  OffOn = new QPushButton("<");
  OffOnAll = new QPushButton("<<");
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {OnOffAll, OnOff, OffOn, OffOnAll}) buttons->addWidget(b);
  lg->addWidget(ListLayerOn, 0, 0);
  lg->addLayout(buttons, 0, 1);
  lg->addWidget(ListLayerOff, 0, 2);
  CBFolien = new QCheckBox(QString::fromUtf8("Podle hladin výkresu (vypnuté se zapíší vypnuté)"));
  CBAllLayer = new QCheckBox(QString::fromUtf8("Všechny hladiny"));
  CBFolien->setChecked(true);
  CBAllLayer->setChecked(true);
  lg->addWidget(CBFolien, 1, 0);
  lg->addWidget(CBAllLayer, 1, 2);
  Pages->addTab(layers, QString::fromUtf8("Hladiny"));

  // The assignment pages: a grid over the row's label and its choices.
  auto page = [this](const char* title, QTableWidget* grid, std::initializer_list<QWidget*> below) {
    auto* w = new QWidget;
    auto* l = new QGridLayout(w);
    // The grid spans one column for each widget placed below it, so a page with four choices gets
    // a grid four columns wide. An empty list would give a span of zero.
    l->addWidget(grid, 0, 0, 1, int(below.size()));
    int col = 0;
    for (QWidget* b : below) l->addWidget(b, 1, col++);
    Pages->addTab(w, QString::fromUtf8(title));
  };
  SGLine = new QTableWidget(0, 2);
  AcadLine = new QLabel;
  Voxtline = new QComboBox;
  DfgLine = new QComboBox;
  LinePic = new QLabel;
  page("Typy čar", SGLine, {AcadLine, Voxtline, DfgLine, LinePic});
  SGFont = new QTableWidget(0, 3);
  AcadFont = new QLabel;
  VoxtFont = new QComboBox;
  VoxtFont->setEditable(true);
  DfgFont = new QComboBox;
  // Hidden partner of DfgFont: entry i holds the style that belongs to font i of the assignment
  // file. It sits in no layout, hence the explicit parent.
  DFGStyle = new QComboBox(this);
  DFGStyle->hide();
  FontsPic = new QLabel;
  PreviewBox = new TFontSampleBox;
  PreviewBox->setMinimumSize(200, 120);
  page("Písma", SGFont, {AcadFont, VoxtFont, DfgFont, FontsPic, PreviewBox});
  // One row for each colour number from 1 to 255; row r stands for colour r + 1.
  SGFarbe = new QTableWidget(255, 2);
  Acadfarbe = new QLabel;
  VoxtFarbe = new QLineEdit;
  VoxtFarbe->setMaxLength(5);
  // The colour file group is kept hidden, as the form has always had it.
  GroupBox7 = new QGroupBox(QString::fromUtf8("Soubor barev"));
  auto* cg = new QHBoxLayout(GroupBox7);
  clrdatei = new QLineEdit;
  clrdatei->setReadOnly(true);
  BitBtn1 = new QPushButton(QString::fromUtf8("Uložit barvy"));
  Button2 = new QPushButton(QString::fromUtf8("Načíst barvy"));
  Button4 = new QPushButton(QString::fromUtf8("Nepoužívat barvy"));
  for (QWidget* w : {static_cast<QWidget*>(clrdatei), static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(Button2),
                     static_cast<QWidget*>(Button4)})
    cg->addWidget(w);
  GroupBox7->hide();
  page("Barvy", SGFarbe, {Acadfarbe, VoxtFarbe, GroupBox7});
  for (QTableWidget* t : {SGLine, SGFont, SGFarbe}) {
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  }
  // This signal also fires when code moves the current cell, so filling a page can already run the
  // click handler. The handlers return at once while there is no current row.
  connect(SGLine, &QTableWidget::currentCellChanged, this, [this] { SGLineClick(); });
  // The activated signal comes from a user's choice and not from setCurrentIndex. SGLineClick and
  // SGFontClick can therefore select entries for display without overwriting the row's assignment
  // or marking it as changed.
  connect(Voxtline, &QComboBox::activated, this, [this] { VoxtlineChange(); });
  connect(DfgLine, &QComboBox::activated, this, [this] { dfglineChange(); });
  connect(SGFont, &QTableWidget::currentCellChanged, this, [this] { SGFontClick(); });
  connect(VoxtFont, &QComboBox::activated, this, [this] { VoxtFontChange(); });
  connect(DfgFont, &QComboBox::activated, this, [this] { dfgfontChange(); });
  connect(SGFarbe, &QTableWidget::currentCellChanged, this, [this] { SGFarbeClick(); });
  connect(VoxtFarbe, &QLineEdit::editingFinished, this, [this] { VoxtFarbeExit(); });
  connect(VoxtFont->lineEdit(), &QLineEdit::returnPressed, this, [this] { VoxtFontKeyPress(); });
  connect(Pages, &QTabWidget::currentChanged, this, [this] {
    // The font page is recognised by the grid's parent widget, not by a tab number, so the tabs
    // can be reordered without breaking this test.
    if (Pages->currentWidget() == SGFont->parentWidget()) SGFontClick_Setzen();
  });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { ClrSaveAsClick(); });
  connect(Button2, &QPushButton::clicked, this, [this] { ColorNeuLaden(); });
  connect(Button4, &QPushButton::clicked, this, [this] { ColorSetzen(); });
  for (QTableWidget* t : {SGLine, SGFont}) {
    // Mouse moves over the grids have to arrive without a pressed button, since eventFilter uses
    // them to refit the last columns.
    t->setMouseTracking(true);
    t->viewport()->installEventFilter(this);
  }

  auto* bottom = new QHBoxLayout;
  DFGdatei = new QLineEdit;
  DFGdatei->setReadOnly(true);
  Button1 = new QPushButton(QString::fromUtf8("Načíst..."));
  BtnSaveAs = new QPushButton(QString::fromUtf8("Uložit jako..."));
  Button3 = new QPushButton(QString::fromUtf8("Nepoužívat"));
  bottom->addWidget(DFGdatei, 1);
  bottom->addWidget(Button1);
  bottom->addWidget(BtnSaveAs);
  bottom->addWidget(Button3);
  connect(Button1, &QPushButton::clicked, this, [this] { NeuLaden(); });
  connect(BtnSaveAs, &QPushButton::clicked, this, [this] { BtnSaveAsClick(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Setzen(); });
  BtnOk = new QPushButton("OK");
  BtnCancel = new QPushButton(QString::fromUtf8("Storno"));
  BtnOk->setDefault(true);  // Return starts the export, as OK does
  bottom->addStretch();
  bottom->addWidget(BtnOk);
  bottom->addWidget(BtnCancel);
  root->addLayout(bottom);

  // Unlike activated, this signal and toggled also fire when code changes the widget. FormShow and
  // Setzen therefore run these handlers too.
  connect(Version, &QComboBox::currentIndexChanged, this, [this] { VersionChange(); });
  connect(elemente, &QCheckBox::toggled, this, [this] { elementeClick(); });
  connect(conti, &QCheckBox::toggled, this, [this] { ContiClick(); });
  connect(CBkoordEx, &QCheckBox::toggled, this, [this] { koordexactChange(); });
  connect(KoordSpin, &QSpinBox::valueChanged, this, [this] { koordexactChange(); });
  connect(CBkoord5, &QCheckBox::toggled, this, [this] { koord5Change(); });
  connect(CBGradEx, &QCheckBox::toggled, this, [this] { gradexactChange(); });
  connect(GradSpin, &QSpinBox::valueChanged, this, [this] { gradexactChange(); });
  // textEdited reports typing but not setText. FormShow can show the vector in its display form
  // without the shown text being read back over the exact values in the drawing.
  connect(vec_x, &QLineEdit::textEdited, this, [this] { vecChange(0); });
  connect(vec_y, &QLineEdit::textEdited, this, [this] { vecChange(1); });
  connect(vec_z, &QLineEdit::textEdited, this, [this] { vecChange(2); });
  connect(OnOff, &QPushButton::clicked, this, [this] { OnOffClick(); });
  connect(OffOn, &QPushButton::clicked, this, [this] { OffOnClick(); });
  connect(OnOffAll, &QPushButton::clicked, this, [this] { OnOffAllClick(); });
  connect(OffOnAll, &QPushButton::clicked, this, [this] { OffOnAllClick(); });
  connect(ListLayerOn, &QListWidget::itemDoubleClicked, this, [this] { OnOffClick(); });
  connect(CBAllLayer, &QCheckBox::toggled, this, [this] { CBAllLayerClick(); });
  connect(CBFolien, &QCheckBox::toggled, this, [this] { CBFolienClick(); });
  connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
  // Mouse events over a list go to its viewport, so the filter sits there; without it the middle
  // and right button shortcuts would not be seen over the lists.
  for (QListWidget* l : {ListLayerOn, ListLayerOff}) l->viewport()->installEventFilter(this);
}

void TAssignFormOut::FormShow() {
  // While this is set, the three rounding handlers update the globals but leave the registry
  // alone. The spin box and check box are set one after the other, and a write in between would
  // store a half-restored value.
  showing_ = true;
  const QString version = QString::fromStdString(DxfRegGet("DXFOUT_VERSION", "AutoCad Version 14"));
  // The stored text is turned into its code and back before the list is searched, so the search
  // uses the text DxfVersionText gives for that code and not the raw registry value.
  Version->setCurrentIndex(VersionEntry(DxfVersionText(DxfVersionCode(version.toStdString()))));
  // Set here as well as in VersionChange, because the combo box sends no signal when its index
  // stays the same.
  DxfOutVersionCode = DxfVersionCode(Version->currentData().toString().toStdString());
  // Coordinates.
  const int kd = Decimals(DxfRegGet("DXFOUT_KOORD_EXACT", "Original"), 6);
  // A stored "0.00" gives 2, so the spin box shows 2 and the check box is on. "Original" gives -1:
  // the box is off and the spin box rests at 6, ready for when rounding is switched on.
  KoordSpin->setValue(kd >= 0 ? kd : 6);
  CBkoordEx->setChecked(kd >= 0);
  koordexact->setCurrentText(kd >= 0 ? kKoordTexts[kd] : "Original");
  CBkoord5->setChecked(DxfRegIsTrue("DXFOUT_KOORD_ROUND"));
  // KoordCode reads the check boxes and the spin box, so this must come after all three are set.
  DxfOutKoordExact = KoordCode();
  // Angles.
  const int gd = Decimals(DxfRegGet("DXFOUT_GRAD_EXACT", "Original"), 3);
  GradSpin->setValue(gd >= 0 ? gd : 3);
  CBGradEx->setChecked(gd >= 0);
  GradExact->setCurrentText(gd >= 0 ? kKoordTexts[gd] : "Original Werte");
  // The decimals serve directly as the code here, with -1 for no rounding; the angles have no
  // "halves" variant.
  DxfOutGradExact = int16_t(gd);
  // The export library's entries may be absent. The globals then hold the settings alone.
  if (const DwgDxfWEntries* w = DxfOut()) {
    w->SetKoordExact(DxfOutKoordExact);
    w->SetGradExact(DxfOutGradExact);
  }
  // The move vector.
  const bool moveOn = Dwg() && Dwg()->DxfInMoveOn;
  for (QWidget* v : {static_cast<QWidget*>(vec_x), static_cast<QWidget*>(vec_y), static_cast<QWidget*>(vec_z),
                     static_cast<QWidget*>(Label6)})
    v->setVisible(moveOn);
  if (moveOn) {
    vec_x->setText(ShownNumber(Dwg()->DxfInMoveVec[0]));
    vec_y->setText(ShownNumber(Dwg()->DxfInMoveVec[1]));
    vec_z->setText(ShownNumber(Dwg()->DxfInMoveVec[2]));
  }
  // Layers: following the drawing's layers, or chosen in the lists.
  const bool folien = LayerSwitchOn("DXFOUT_FOLIEN");
  CBFolien->setChecked(folien);
  // Called directly because setChecked sends no signal when the box already has that state, and
  // the lists must be rebuilt on every showing.
  CBFolienClick();
  if (folien) {
    FollowDrawingLayers();
  } else {
    CBAllLayer->setEnabled(true);
    const bool all = LayerSwitchOn("DXFOUT_ALL_LAYER");
    CBAllLayer->setChecked(all);
    CBAllLayerClick();
  }
  // The assignment file: shown when it exists, else no longer used.
  std::string dfg = DxfAssignFilePath();
  // A remembered file that no longer exists is dropped from the registry too, so later reads of
  // DXFIN_DFG do not name it again.
  if (!dfg.empty() && !plat::FileExists(dfg)) {
    DxfRegSet("DXFIN_DFG", "");
    dfg.clear();
  }
  clrdatei->setText(QString::fromStdString(plat::AnsiToUtf8(dfg)));
  DFGdatei->setText(DxfRegIsTrue("DXFIN_EIN") ? QString() : QString::fromStdString(plat::AnsiToUtf8(dfg)));
  // Must come before FillAssignPages, which puts these faces back into the font list. Typed faces
  // thus last through reloads within one showing but not into the next.
  typedFaces_.clear();
  FillAssignPages();
  // The form object outlives a showing, so edits flagged last time would otherwise make OK ask
  // about saving again.
  lineFontChanged_ = coloursChanged_ = false;
  elemente->setChecked(DxfRegGet("DXFOUT_ELEMENTE", "TRUE") == "TRUE");
  conti->setChecked(DxfRegIsTrue("DXFOUT_SHX"));
  Pages->setCurrentIndex(0);
  showing_ = false;
}

bool TAssignFormOut::Run() { return exec() == QDialog::Accepted; }

void TAssignFormOut::VersionChange() {
  DxfOutVersionCode = DxfVersionCode(Version->currentData().toString().toStdString());
  DxfRegSet("DXFOUT_VERSION", DxfVersionText(DxfOutVersionCode));
}

void TAssignFormOut::elementeClick() { DxfRegSet("DXFOUT_ELEMENTE", elemente->isChecked() ? "TRUE" : "FALSE"); }
void TAssignFormOut::ContiClick() { DxfRegSet("DXFOUT_SHX", conti->isChecked() ? "TRUE" : "FALSE"); }

// Packs the two coordinate settings into one number: -1 for no rounding, 0 to 6 for the decimals,
// and 10 more when rounding to halves. Two decimals with halves give 12. The halves box has no
// effect while rounding is off.
int16_t TAssignFormOut::KoordCode() const {
  if (!CBkoordEx->isChecked()) return -1;
  const int d = KoordSpin->value();
  return int16_t(d + (CBkoord5->isChecked() ? 10 : 0));
}

// Serves both the check box and the spin box. The text, the global and the library follow at once;
// the registry write waits until FormShow has finished. Turning the spin box while rounding is off
// still stores "Original".
void TAssignFormOut::koordexactChange() {
  koordexact->setCurrentText(CBkoordEx->isChecked() ? kKoordTexts[KoordSpin->value()] : "Original");
  DxfOutKoordExact = KoordCode();
  if (!showing_) DxfRegSet("DXFOUT_KOORD_EXACT", koordexact->currentText().toStdString());
  if (const DwgDxfWEntries* w = DxfOut()) w->SetKoordExact(DxfOutKoordExact);
}

void TAssignFormOut::koord5Change() {
  DxfOutKoordExact = KoordCode();
  if (!showing_) DxfRegSet("DXFOUT_KOORD_ROUND", CBkoord5->isChecked() ? "TRUE" : "FALSE");
  if (const DwgDxfWEntries* w = DxfOut()) w->SetKoordExact(DxfOutKoordExact);
}

void TAssignFormOut::gradexactChange() {
  const bool on = CBGradEx->isChecked();
  GradExact->setCurrentText(on ? kKoordTexts[GradSpin->value()] : "Original");
  DxfOutGradExact = on ? int16_t(GradSpin->value()) : int16_t(-1);
  if (!showing_) DxfRegSet("DXFOUT_GRAD_EXACT", GradExact->currentText().toStdString());
  if (const DwgDxfWEntries* w = DxfOut()) w->SetGradExact(DxfOutGradExact);
}

// Each edit that reads as a number goes straight into the drawing's vector, for the edited axis
// alone. It does not wait for OK.
void TAssignFormOut::vecChange(int axis) {
  QLineEdit* e = axis == 0 ? vec_x : axis == 1 ? vec_y : vec_z;
  double v = 0;
  if (ReadShownNumber(e->text(), v) && Dwg()) Dwg()->DxfInMoveVec[axis] = v;  // a text that is no number changes nothing
}

void TAssignFormOut::SetMoveButtons(bool on) {
  for (QPushButton* b : {OnOffAll, OnOff, OffOn, OffOnAll}) b->setEnabled(on);
}

// Rebuilds both lists from the export's layer list, which discards moves made by hand. Callers
// that want all layers on the "on" side move them after this call.
void TAssignFormOut::FillLayerLists() {
  ListLayerOn->clear();
  ListLayerOff->clear();
  for (TExportLayerEntry* e = ExportLayerList(); e; e = e->next) {
    // The name field holds at most 80 bytes and may fill them without a terminator, so the length
    // is bounded before the text is converted.
    const QString name = QString::fromStdString(plat::OemToUtf8(std::string(e->name, strnlen(e->name, 80))));
    (e->visible == 1 ? ListLayerOn : ListLayerOff)->addItem(name);
  }
  ListLayerOn->sortItems();
  ListLayerOff->sortItems();
}

static void MoveItems(QListWidget* from, QListWidget* to, bool selectedOnly) {
  // Runs from the end because takeItem shifts the items behind the removed one. With items 1 and 2
  // of three selected, 2 goes first and then 1, and index 0 stays valid throughout.
  for (int i = from->count() - 1; i >= 0; --i) {
    QListWidgetItem* it = from->item(i);
    if (selectedOnly && !it->isSelected()) continue;
    // Read before takeItem, since an item loses its selection when it leaves the list. Items moved
    // by selection are selected again in the target, so the opposite button can bring them
    // straight back.
    const bool sel = it->isSelected();
    // takeItem hands over ownership and addItem passes it to the other list, so the item is
    // neither leaked nor deleted in between.
    from->takeItem(i);
    to->addItem(it);
    it->setSelected(selectedOnly || sel);
  }
}

void TAssignFormOut::OnOffClick() { MoveItems(ListLayerOn, ListLayerOff, true); }
void TAssignFormOut::OffOnClick() { MoveItems(ListLayerOff, ListLayerOn, true); }
void TAssignFormOut::OnOffAllClick() { MoveItems(ListLayerOn, ListLayerOff, false); }
void TAssignFormOut::OffOnAllClick() { MoveItems(ListLayerOff, ListLayerOn, false); }

// Both branches rebuild the lists first. Switched on, every layer then moves to the "on" side and
// the move buttons are locked; switched off, the lists start again from each layer's visible state
// and the user may move them.
void TAssignFormOut::CBAllLayerClick() {
  if (CBAllLayer->isChecked()) {
    DxfOutAllLayers = 1;
    DxfRegSet("DXFOUT_ALL_LAYER", "TRUE");
    FillLayerLists();
    OffOnAllClick();
    SetMoveButtons(false);
  } else {
    DxfOutAllLayers = 0;
    DxfRegSet("DXFOUT_ALL_LAYER", "FALSE");
    FillLayerLists();
    SetMoveButtons(true);
  }
}

// Following the drawing's layers writes every layer, each switched on or
// off as in the drawing. The older rule wrote only the layers switched on
// and dropped the rest without a word (a layer a zone switch had hidden,
// with its texts, was simply missing from the file); nothing is lost now,
// and a reader sees the hidden layers as layers that are off. Leaving
// layers out is the user's own choice in the lists, with this switch off.
void TAssignFormOut::FollowDrawingLayers() {
  {
    // Shown, not chosen: the stored choice of the lists stays as it was.
    const QSignalBlocker quiet(CBAllLayer);
    CBAllLayer->setChecked(true);
  }
  CBAllLayer->setEnabled(false);
  FillLayerLists();
  // Every layer stands on the "on" side here, so ApplyLayerLists keeps them all. Whether a layer
  // is visible is still carried by its list entry, not by the side it is shown on.
  OffOnAllClick();
  SetMoveButtons(false);
  DxfOutAllLayers = 1;
}

// Chooses between following the drawing and the user's own selection. FollowDrawingLayers changes
// the all-layers box without storing it, which is why the stored value can be brought back when
// this switch goes off.
void TAssignFormOut::CBFolienClick() {
  const bool on = CBFolien->isChecked();
  ListLayerOn->setEnabled(!on);
  ListLayerOff->setEnabled(!on);
  DxfRegSet("DXFOUT_FOLIEN", on ? "TRUE" : "FALSE");
  FillLayerLists();
  SetMoveButtons(!on);
  if (on) {
    FollowDrawingLayers();
    return;
  }
  // The user's own choice again: the all-layers switch as stored.
  {
    // Blocked so that CBAllLayerClick does not run: it would write the registry and rebuild lists
    // that have just been filled.
    const QSignalBlocker quiet(CBAllLayer);
    CBAllLayer->setChecked(LayerSwitchOn("DXFOUT_ALL_LAYER"));
  }
  CBAllLayer->setEnabled(true);
  if (CBAllLayer->isChecked()) {
    OffOnAllClick();
    SetMoveButtons(false);
  }
}

// Replaces the export's layer list by copies of the entries standing on the "on" side. Names are
// compared after the same conversion FillLayerLists uses; otherwise names with accented letters
// would not match.
void TAssignFormOut::ApplyLayerLists() {
  TExportLayerEntry* head = nullptr;
  // Walking backwards and putting each copy in front gives a list in the order shown: B is added
  // first, then A before it, giving A, B.
  for (int i = ListLayerOn->count() - 1; i >= 0; --i) {
    const std::string name = ListLayerOn->item(i)->text().toStdString();
    for (TExportLayerEntry* e = ExportLayerList(); e; e = e->next) {
      if (plat::OemToUtf8(std::string(e->name, strnlen(e->name, 80))) != name) continue;
      // The copy keeps the entry's visible flag, so a hidden layer that is written can still be
      // written as switched off.
      auto* copy = new TExportLayerEntry(*e);
      // The copied link still points into the old list, which is freed below, so it has to be
      // replaced.
      copy->next = head;
      head = copy;
      break;
    }
  }
  // Freed after the loop, because the loop looks up and copies its entries. The index is rebuilt
  // last, once the new head is in place.
  FreeExportLayerList(ExportLayerList());
  ExportLayerList() = head;
  ExportLayerListIndex();
  // Every layer of the list is written: following the drawing it holds
  // them all, else the ones the user chose.
  DxfOutAllLayers = 1;
}

// ---- Assignment pages ----

static QString Oem(const std::string& s) { return QString::fromStdString(plat::OemToUtf8(s)); }
// Counterpart of Oem: the assignment rows hold OEM text and the grids Unicode. Whatever goes from
// a grid into the rows or a font file lookup has to pass through here.
static std::string ToOem(const QString& s) { return plat::Utf8ToOem(s.toStdString()); }

// Creates the item on first use and reuses it later. The table owns it, so refilling a page
// neither leaks nor replaces items.
static void SetCell(QTableWidget* t, int row, int col, const QString& text) {
  QTableWidgetItem* it = t->item(row, col);
  if (!it) t->setItem(row, col, it = new QTableWidgetItem);
  it->setText(text);
}

static QString Cell(QTableWidget* t, int row, int col) {
  QTableWidgetItem* it = t->item(row, col);
  return it ? it->text() : QString();
}

// Shows ExportAssignRows in the grids and choice lists. After another file has been named,
// RefillExportRows must run first, or the old rows appear again. Edits not yet taken over by
// RowsFromPages are overwritten.
void TAssignFormOut::FillAssignPages() {
  const TExportAssignRows& rows = ExportAssignRows();
  Str255 h;
  auto header = [&h](int16_t n) {
    MsgSet(h, 255, n);
    return Oem(std::string(h.view().substr(0, 80)));
  };
  SGLine->setHorizontalHeaderLabels({header(6749), header(6748)});
  SGFont->setHorizontalHeaderLabels({header(6751), header(6750), QString::fromUtf8("Styl v souboru")});
  SGLine->setRowCount(int(rows.lineTypes.size()));
  for (size_t i = 0; i < rows.lineTypes.size(); ++i) {
    SetCell(SGLine, int(i), 0, Oem(rows.lineTypes[i].first));
    SetCell(SGLine, int(i), 1, Oem(rows.lineTypes[i].second));
  }
  Voxtline->clear();
  for (const std::string& n : ExportDrawingLineTypeNames) Voxtline->addItem(Oem(n));
  DfgLine->clear();
  for (const std::string& n : rows.fileLineTypes) DfgLine->addItem(Oem(n));
  // Without line types from an assignment file there is nothing to choose, so the list is hidden.
  DfgLine->setVisible(!rows.fileLineTypes.empty());
  SGFont->setRowCount(int(rows.fonts.size()));
  for (size_t i = 0; i < rows.fonts.size(); ++i) {
    SetCell(SGFont, int(i), 0, Oem(rows.fonts[i].font));
    SetCell(SGFont, int(i), 1, Oem(rows.fonts[i].exchange));
    SetCell(SGFont, int(i), 2, Oem(rows.fonts[i].style));
  }
  DfgFont->clear();
  DFGStyle->clear();
  for (const std::string& f : rows.fileFonts) DfgFont->addItem(Oem(f));
  for (const std::string& s : rows.fileStyles) DFGStyle->addItem(Oem(s));
  DfgFont->setVisible(!rows.fileFonts.empty());
  VoxtFont->clear();
  // The face names are taken as UTF-8 and not as OEM text, unlike the names from the assignment
  // rows.
  for (const std::string& f : InstalledFontFaces()) VoxtFont->addItem(QString::fromStdString(f));
  for (const QString& f : typedFaces_)
    if (VoxtFont->findText(f) < 0) VoxtFont->addItem(f);
  FillColourPage();
  if (SGLine->rowCount() > 0) SGLine->setCurrentCell(0, 0);
  if (SGFont->rowCount() > 0) SGFont->setCurrentCell(0, 0);
  // Called directly because after a refill the current cell is often still 0,0. No signal comes
  // then, although the text in the row may be new.
  SGLineClick();
  SGFontClick();
  FitLastColumns();
}

void TAssignFormOut::FillColourPage() {
  SGFarbe->setHorizontalHeaderLabels({QString::fromUtf8("Barva ve výkresu"), QString::fromUtf8("Pero v souboru")});
  for (int n = 1; n <= 255; ++n) {
    // Colour n sits in row n - 1 and in table entry n - 1: colour 7 is shown in row 6 and reads
    // DxfColourTable[6].
    SetCell(SGFarbe, n - 1, 0, Oem(DxfColourName(n)));
    SetCell(SGFarbe, n - 1, 1, QString::number(DxfColourTable[n - 1]));
  }
  SGFarbe->setCurrentCell(0, 0);
  SGFarbeClick();
}

// The way back from FillAssignPages: the cells become the rows that are stored and exported. Both
// the grid's and the rows' sizes bound the loops, so a mismatch cannot index past either.
void TAssignFormOut::RowsFromPages() {
  TExportAssignRows& rows = ExportAssignRows();
  for (int i = 0; i < SGLine->rowCount() && i < int(rows.lineTypes.size()); ++i)
    rows.lineTypes[size_t(i)] = {ToOem(Cell(SGLine, i, 0)), ToOem(Cell(SGLine, i, 1))};
  for (int i = 0; i < SGFont->rowCount() && i < int(rows.fonts.size()); ++i)
    rows.fonts[size_t(i)] = {ToOem(Cell(SGFont, i, 0)), ToOem(Cell(SGFont, i, 1)), ToOem(Cell(SGFont, i, 2))};
}

void TAssignFormOut::SGLineClick() {
  const int row = SGLine->currentRow();
  if (row < 0) return;
  AcadLine->setText(Cell(SGLine, row, 0));
  // Compared upper-cased: the first four names are the messages' own.
  const QString name = Cell(SGLine, row, 0).toUpper();
  const int v = Voxtline->findText(name, Qt::MatchFixedString);
  const int d = DfgLine->findText(name, Qt::MatchFixedString);
  // The drawing's own line types win over those of the assignment file; with no match in either,
  // the first entry is shown. This sets the display alone and leaves the row's second column as it
  // is.
  if (v >= 0) {
    Voxtline->setCurrentIndex(v);
    DfgLine->setCurrentIndex(-1);
  } else if (d >= 0) {
    DfgLine->setCurrentIndex(d);
  } else if (Voxtline->count() > 0) {
    Voxtline->setCurrentIndex(0);
  }
  ShowLinePicture();
}

void TAssignFormOut::ShowLinePicture() { ShowPreviewPicture(LinePic, Voxtline->currentText()); }

void TAssignFormOut::ShowFontPicture() { ShowFontPreview(FontsPic, PreviewBox, VoxtFont->currentText()); }

// Handles a choice made by the user: it goes into the second column of the current row and sets
// the flag that makes OK offer to save.
void TAssignFormOut::VoxtlineChange() {
  const int row = SGLine->currentRow();
  if (row < 0 || Voxtline->currentIndex() < 0) return;
  SetCell(SGLine, row, 1, Voxtline->currentText());
  lineFontChanged_ = true;
  ShowLinePicture();
}

void TAssignFormOut::dfglineChange() {
  const int row = SGLine->currentRow();
  if (row < 0 || DfgLine->currentIndex() < 0) return;
  // The file's line type is now the choice, so the drawing's list is emptied to avoid showing two
  // choices at once. No activated signal follows, so the cell written next is not overwritten.
  Voxtline->setCurrentIndex(-1);
  SetCell(SGLine, row, 1, DfgLine->currentText());
  lineFontChanged_ = true;
}

// Selects the entry for the current row in steps: the exact face of the assigned file, then the
// closest match, then a font of the assignment file, and finally the first face in the list.
void TAssignFormOut::SGFontClick() {
  const int row = SGFont->currentRow();
  if (row < 0) return;
  AcadFont->setText(QString::fromStdString(TrueTypeFaceOfFile(ToOem(Cell(SGFont, row, 0)))));
  const QString exchange = Cell(SGFont, row, 1);
  QString face = QString::fromStdString(TrueTypeFaceOfFile(ToOem(exchange)));
  int f = VoxtFont->findText(face, Qt::MatchFixedString);
  if (f < 0) {
    std::vector<std::string> faces;
    // Collected in the order of the combo box, so the index BestFontMatch returns can be used as a
    // combo box index directly.
    for (int i = 0; i < VoxtFont->count(); ++i) faces.push_back(VoxtFont->itemText(i).toStdString());
    f = BestFontMatch(ToOem(exchange), faces);
  }
  if (f >= 0) VoxtFont->setCurrentIndex(f);
  else if (DfgFont->findText(exchange) >= 0) DfgFont->setCurrentIndex(DfgFont->findText(exchange));
  else if (VoxtFont->count() > 0) VoxtFont->setCurrentIndex(0);
  ShowFontPicture();
}

void TAssignFormOut::SGFontClick_Setzen() {
  // Clears the editable field first, so text typed but not confirmed does not stay when the page
  // is opened again; the row then decides the selection.
  VoxtFont->setCurrentIndex(-1);
  SGFontClick();
}

void TAssignFormOut::VoxtFontKeyPress() {
  const QString typed = VoxtFont->currentText().trimmed();
  if (typed.isEmpty()) return;
  if (VoxtFont->findText(typed, Qt::MatchFixedString) < 0 && DfgFont->findText(typed, Qt::MatchFixedString) < 0) {
    const QString face = typed.toUpper();  // a vector font named by the user
    // Membership in this list makes VoxtFontChange store the name itself instead of looking for a
    // TrueType file, so the face has to be added before that call.
    typedFaces_ << face;
    VoxtFont->addItem(face);
    VoxtFont->setCurrentIndex(VoxtFont->count() - 1);
  }
  // Needed for a new name, since setCurrentIndex does not send the activated signal that would
  // otherwise store the choice.
  VoxtFontChange();
}

void TAssignFormOut::VoxtFontChange() {
  const int row = SGFont->currentRow();
  if (row < 0 || VoxtFont->currentText().isEmpty()) return;
  const QString face = VoxtFont->currentText();
  // A vector font is named by its face; a TrueType face by its file.
  const std::string file = typedFaces_.contains(face) ? ToOem(face) : TrueTypeFileOfFace(face.toStdString());
  std::string style = file;
  // The style is the file name without its extension, in capitals: "arial.ttf" gives the style
  // "ARIAL". A typed "ROMANS" has no dot, so file and style are the same.
  const size_t dot = style.find_last_of('.');
  if (dot != std::string::npos) style.resize(dot);
  SetCell(SGFont, row, 1, Oem(file));
  SetCell(SGFont, row, 2, Oem(style).toUpper());
  lineFontChanged_ = true;
  ShowFontPicture();
}

// Takes font and style as a pair by their common index. When the file lists fewer styles than
// fonts, the font's name serves as the style.
void TAssignFormOut::dfgfontChange() {
  const int row = SGFont->currentRow();
  const int i = DfgFont->currentIndex();
  if (row < 0 || i < 0) return;
  SetCell(SGFont, row, 1, DfgFont->currentText());
  SetCell(SGFont, row, 2, i < DFGStyle->count() ? DFGStyle->itemText(i) : DfgFont->currentText());
  lineFontChanged_ = true;
}

void TAssignFormOut::SGFarbeClick() {
  const int row = SGFarbe->currentRow();
  if (row < 0) return;
  Acadfarbe->setText(Cell(SGFarbe, row, 0));
  // setText does not send editingFinished, so showing a value does not write it back.
  VoxtFarbe->setText(Cell(SGFarbe, row, 1));
}

// Checks the typed number and puts it straight into the colour table, without waiting for OK.
// Empty text, "abc", 0 or 256 leave both cell and table unchanged and return the focus to the
// field.
void TAssignFormOut::VoxtFarbeExit() {
  const int row = SGFarbe->currentRow();
  bool ok = false;
  const int v = VoxtFarbe->text().trimmed().toInt(&ok);
  if (row < 0 || !ok || v < 1 || v > 255) {
    VoxtFarbe->setFocus();  // only the numbers 1 to 255 are choices
    return;
  }
  SetCell(SGFarbe, row, 1, QString::number(v));
  // Compared before the table is overwritten; leaving the field with its old number therefore does
  // not count as a change.
  if (DxfColourTable[row] != uint8_t(v)) coloursChanged_ = true;
  DxfColourTable[row] = uint8_t(v);
}

namespace {
// When set, it answers in place of the save dialog in BtnSaveAsClick. An empty answer counts as
// cancelled.
TAssignFormOut::TDfgChooser g_dfgChooser;
}

void TAssignFormOut::SetDfgChooser(TDfgChooser chooser) { g_dfgChooser = std::move(chooser); }

// Stores all assignments under a chosen name and makes that file the one in use. It returns false,
// with nothing changed, when no name was chosen; BtnOkClick relies on this to keep the form open.
bool TAssignFormOut::BtnSaveAsClick() {
  std::string initial = DxfAssignFilePath();
  if (initial.empty()) {
    Str255 folder;
    GetPath(6, folder);
    initial = folder.str() + kDefaultAssignFile;
  }
  std::string chosen;
  if (g_dfgChooser) {
    chosen = g_dfgChooser(initial);
  } else {
    TQxSaveDialog d(this);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix("DFG");
    // The assignment files are offered under a Czech name: the German word the
    // form's filter carried ("Einstellungen") is the one foreign text a user
    // saw in it; the patterns are kept as they were.
    d.setNameFilter(QString::fromUtf8("Nastavení (*.DFG *.dfg)"));
    // The settings' paths are platform texts (ANSI): the dialog's UTF-8 name
    // crosses once each way, so the file arrives under the name typed.
    d.selectFile(QString::fromStdString(plat::AnsiToUtf8(initial)));
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
      chosen = plat::Utf8ToAnsi(d.selectedFiles().first().toStdString());
  }
  if (chosen.empty()) return false;
  // Read before DXFIN_DFG takes the new name, because DxfCopyDefaults needs the old file as well
  // as the new one.
  const std::string previous = DxfAssignFilePath();
  DxfRegSet("DXFIN_DFG", chosen);
  DxfCopyDefaults(previous, chosen);
  // Edits live in the grid cells until this call. Storing first would write the rows as they were
  // before the user's changes.
  RowsFromPages();
  StoreExportAssignments(ExportAssignRows().lineTypes, ExportAssignRows().fonts, chosen);
  StoreColourTable(chosen);
  DFGdatei->setText(QString::fromStdString(plat::AnsiToUtf8(chosen)));
  clrdatei->setText(DFGdatei->text());
  // Everything is now in the file, so a following OK does not ask about saving.
  lineFontChanged_ = coloursChanged_ = false;
  return true;
}

namespace {
// Stands in for the open dialog in NeuLaden, apart from the one for saving. It receives the file
// in use, or the default folder when there is none.
TAssignFormOut::TDfgChooser g_dfgOpenChooser;
}

void TAssignFormOut::SetDfgOpenChooser(TDfgChooser chooser) { g_dfgOpenChooser = std::move(chooser); }

// Switches to another assignment file. The order matters: the registry names the file,
// RefillExportRows renews the rows, FillAssignPages shows them, and ColorNeuLaden loads the file's
// colours. Cancelling leaves everything as it was.
void TAssignFormOut::NeuLaden() {
  const std::string cur = DxfAssignFilePath();
  std::string folder = FolderOf(cur);
  if (folder.empty()) {
    Str255 f;
    GetPath(6, f);
    folder = f.str();
  }
  std::string chosen;
  if (g_dfgOpenChooser) {
    chosen = g_dfgOpenChooser(cur.empty() ? folder : cur);
  } else {
    TQxOpenDialog d(this);
    // The assignment files are offered under a Czech name: the German word the
    // form's filter carried ("Einstellungen") is the one foreign text a user
    // saw in it; the patterns are kept as they were.
    d.setNameFilter(QString::fromUtf8("Nastavení (*.dfg)"));
    d.setDirectory(QString::fromStdString(plat::AnsiToUtf8(folder)));
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
      chosen = plat::Utf8ToAnsi(d.selectedFiles().first().toStdString());
  }
  if (chosen.empty()) return;
  DxfRegSet("DXFIN_DFG", chosen);
  DFGdatei->setText(QString::fromStdString(plat::AnsiToUtf8(chosen)));
  RefillExportRows();
  FillAssignPages();
  ColorNeuLaden();
}

// Goes back to working without an assignment file: the name is cleared, rows and colours are
// rebuilt, and the general options return to their defaults.
void TAssignFormOut::Setzen() {
  DxfRegSet("DXFIN_DFG", "");
  DFGdatei->clear();
  RefillExportRows();
  FillAssignPages();
  ColorSetzen();
  // The defaults of a run without a file.
  CBkoordEx->setChecked(false);
  // showing_ is false here, so each widget that really changes runs its handler and stores the
  // default in the registry as well. A widget already at its default sends no signal.
  CBGradEx->setChecked(false);
  CBkoord5->setChecked(false);
  elemente->setChecked(true);
  conti->setChecked(false);
  CBFolien->setChecked(true);
  KoordSpin->setValue(6);
  GradSpin->setValue(3);
  koordexact->setCurrentText("Original");
  GradExact->setCurrentText("Original");
  DxfOutKoordExact = -1;
  DxfOutGradExact = -1;
  // Entry 2 is "AutoCad Version 14", the entry VersionEntry also falls back to.
  Version->setCurrentIndex(2);
  DxfOutVersionCode = 14;
}

void TAssignFormOut::ColorNeuLaden() {
  const std::string file = DxfAssignFilePath();
  DxfRegSet("DXFIN_DFG", file);  // the file in use stays the one named
  clrdatei->setText(QString::fromStdString(plat::AnsiToUtf8(file)));
  // Must precede FillColourPage, which shows whatever the table holds at that moment.
  LoadColourTable("COLOR", "A_Color_");
  FillColourPage();
}

// Drops the file name and resets the colour table, then shows the result. It is used by its own
// button and as the last part of the reset in Setzen.
void TAssignFormOut::ColorSetzen() {
  DxfRegSet("DXFIN_DFG", "");
  clrdatei->clear();
  ColourTableReset();
  FillColourPage();
}

// Saves the colours to the file in use without asking for a name. The line and font flag stays
// set, since those edits are not stored here.
void TAssignFormOut::ClrSaveAsClick() {
  const std::string file = DxfAssignFilePath();
  StoreColourTable(file);
  clrdatei->setText(QString::fromStdString(plat::AnsiToUtf8(file)));
  coloursChanged_ = false;
}

void TAssignFormOut::FitLastColumns() {
  // Every head reads whole ("Písmo ve výkresu", not "ísmo ve výkres"); the
  // last column takes the rest.
  for (QTableWidget* g : findChildren<QTableWidget*>())
    for (int c = 0; c < g->columnCount(); ++c)
      g->setColumnWidth(c, std::max(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c)));
  // The last column gets what the others leave, less 4 pixels: a viewport of 400 with a first
  // column of 150 gives 246. Results of 20 or less are ignored, as they occur while the grid has
  // no proper size yet.
  const int line = SGLine->viewport()->width() - SGLine->columnWidth(0) - 4;
  if (line > 20) SGLine->setColumnWidth(1, line);
  const int font = SGFont->viewport()->width() - SGFont->columnWidth(0) - SGFont->columnWidth(1) - 4;
  if (font > 20) SGFont->setColumnWidth(2, font);
}

// Takes over the layers and rows first and then settles whether changed assignments are saved.
// Answering no still accepts the form: the run uses the edited rows from memory and the assignment
// file stays as it is.
void TAssignFormOut::BtnOkClick() {
  // An export without layers is refused. The message is followed by a switch to page 1, the layer
  // page, and the form stays open.
  if (ListLayerOn->count() == 0) {
    Str255 t;
    MsgSet(t, 255, 6744);
    plat::MessageBox(plat::OemToChar(t.view().substr(0, 80)), "", plat::MB_OK | plat::MB_ICONINFORMATION);
    Pages->setCurrentIndex(1);
    return;
  }
  ApplyLayerLists();
  RowsFromPages();
  if (lineFontChanged_ || coloursChanged_) {
    Str255 t;
    MsgSet(t, 255, 6676);
    const int answer = plat::MessageBox(plat::OemToChar(t.view()), "", plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
    if (answer == plat::IDCANCEL) return;
    if (answer == plat::IDYES && !BtnSaveAsClick()) {
      StoreColourTable(DxfAssignFilePath());  // the colours still go to the file in use
      return;                                 // and the form stays open
    }
  }
  accept();
}

// Ends Run with false. Options that their handlers have already written to the registry are not
// taken back.
void TAssignFormOut::BtnCancelClick() { reject(); }

bool TAssignFormOut::eventFilter(QObject* watched, QEvent* e) {
  // Refits the columns but does not consume the event, so the grid still handles its own mouse
  // moves and resizing.
  if ((e->type() == QEvent::MouseMove || e->type() == QEvent::Resize) &&
      (watched == SGLine->viewport() || watched == SGFont->viewport()))
    FitLastColumns();
  if (e->type() == QEvent::MouseButtonRelease && (watched == ListLayerOn->viewport() || watched == ListLayerOff->viewport())) {
    auto* m = static_cast<QMouseEvent*>(e);
    // Over the layer lists the middle button acts as OK and the right one as cancel. Returning
    // true stops the event there, so the list does not treat the release as a click of its own.
    if (m->button() == Qt::MiddleButton) return BtnOkClick(), true;
    if (m->button() == Qt::RightButton) return BtnCancelClick(), true;
  }
  return TQxForm::eventFilter(watched, e);
}

// Gives the form's own area the same middle and right button shortcuts that eventFilter provides
// over the layer lists.
void TAssignFormOut::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::MiddleButton) BtnOkClick();
  else if (e->button() == Qt::RightButton) BtnCancelClick();
  else TQxForm::mouseReleaseEvent(e);
}
