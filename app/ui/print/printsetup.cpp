// The print setup form.
#include "app/ui/print/printsetup.h"

#include "design/dialogs/fields/fieldnumber.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

#include "shell/dialoghooks.h"
#include "app/ui/mainmenu.h"
#include "app/ui/print/dwfexport.h"
#include "app/ui/print/palettecmd.h"
#include "app/ui/print/printinfo.h"
#include "app/ui/print/pentable.h"
#include "drivers/include/prnout.h"
#include "drivers/prnout/device.h"
#include "kernel/base/messages.h"
#include "output/penfiles.h"
#include "output/portspool.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr double kPi = std::numbers::pi;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The message table's texts are in the OEM code page, so they are converted to UTF-8 before they
// become a QString.
QString MsgText(int n) {
  Str255 t;
  GetMsg(n, t);
  return QString::fromStdString(plat::OemToUtf8(t.view()));
}

// Leading and doubled blanks do not count: "  A4 210" gives "A4". A blank text gives an empty
// string.
QString FirstWord(const QString& s) { return s.section(' ', 0, 0, QString::SectionSkipEmpty); }

// An empty name or a failed query gives an empty list. FillPapers then sets DevicePaperCount to 0,
// so entry 0, when there is one, already counts as the free definition.
std::vector<adprint::PaperEntry> PapersOf(const std::string& printer) {
  adprint::QueueCapabilities c;
  if (printer.empty() || !PrinterPageSource().Caps(printer, c)) return {};
  return c.papers;
}

bool AcceptsUserPaper(const std::string& printer) {
  adprint::QueueCapabilities c;
  return PrinterPageSource().Caps(printer, c) && c.customSize;
}

// The file name part of a path, "/" or "\\" separated.
std::string FilePart(const std::string& path) {
  // Cuts after the last separator of either kind: "pens\old/a.pen" gives "a.pen". A path without a
  // separator comes back whole, and one ending in a separator gives an empty name.
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Lets the print settings code show its messages without knowing about the user interface. The
// single object is a global because PrintSettingsSetPort is handed its address, which has to stay
// valid after the call.
class TBoxPort : public IPrintSettingsPort {
 public:
  void MessageBox(const std::string& text) override {
    plat::MessageBox(text, "Tisk", plat::MB_ICONINFORMATION);
  }
};
TBoxPort g_boxPort;

// One form serves repeated openings. Its controls keep their contents in between, which is why
// FormShow has to set them again from the settings.
TFPrintSetup* g_form = nullptr;

}  // namespace

// The builders come first because ConnectControls uses the pointers they set. FillToFileSheets
// comes before the connections, since the first item added to a combo box changes its current
// index and would otherwise run ComboToFileClick on a form that is not filled yet.
TFPrintSetup::TFPrintSetup(QWidget* parent) : TPrintForm(parent) {
  setObjectName("FPrintSetup");
  setWindowTitle(U("Parametry tiskárny / plotru"));
  auto* top = new QVBoxLayout(this);
  BuildPrinterRows(top);
  BuildPaperGroup(top);
  BuildOrientationRow(top);
  BuildLayoutRow(top);
  BuildButtons(top);
  FillToFileSheets();
  ConnectControls();
}

// The printer and its driver, and the three kinds of print.
void TFPrintSetup::BuildPrinterRows(QVBoxLayout* top) {
  GroupPrinter = new QGroupBox(U("Tiskárna"), this);
  auto* gp = new QGridLayout(GroupPrinter);
  gp->addWidget(new QLabel(U("Jméno:"), GroupPrinter), 0, 0);
  ComboPrinters = new QComboBox(GroupPrinter);
  ComboPrinters->setObjectName("ComboPrinters");
  ComboDrivers = new QComboBox(GroupPrinter);
  ComboDrivers->setObjectName("ComboDrivers");
  for (const char* d : kPrintFileDriverTexts) ComboDrivers->addItem(U(d));
  gp->addWidget(ComboPrinters, 0, 1);
  // Both combo boxes sit in the same grid cell. ShowMode shows the drivers for a print to file and
  // the printers otherwise, so exactly one of them is visible. The two paper lists below share a
  // cell in the same way.
  gp->addWidget(ComboDrivers, 0, 1);
  ButtonSetup = new QPushButton(U("Vlastnosti"), GroupPrinter);
  ButtonSetup->setObjectName("ButtonSetup");
  gp->addWidget(ButtonSetup, 0, 2);
  top->addWidget(GroupPrinter);

  auto* modes = new QHBoxLayout;
  RBPresentationplot = new QRadioButton(U("Prezentační tisk"), this);
  RBTestPlot = new QRadioButton(U("Testovací tisk"), this);
  RBToFile = new QRadioButton(U("Do souboru"), this);
  RBPresentationplot->setObjectName("RBPresentationplot");
  RBTestPlot->setObjectName("RBTestPlot");
  RBToFile->setObjectName("RBToFile");
  for (QRadioButton* r : {RBPresentationplot, RBTestPlot, RBToFile}) {
    // Qt refuses to uncheck the checked button of an exclusive group. With the exclusion off,
    // ShowMode can set the three buttons one by one from the mode, in whatever order.
    r->setAutoExclusive(false);
    modes->addWidget(r);
  }
  top->addLayout(modes);
}

// The paper: its size, the free size, fitting to a sheet or a factor.
void TFPrintSetup::BuildPaperGroup(QVBoxLayout* top) {
  auto* paper = new QGroupBox(U("Papír"), this);
  auto* pg = new QGridLayout(paper);
  LabelSize = new QLabel(U("Velikost:"), paper);
  pg->addWidget(LabelSize, 0, 0);
  ComboSizes = new QComboBox(paper);
  ComboSizes->setObjectName("ComboSizes");
  ComboToFile = new QComboBox(paper);
  ComboToFile->setObjectName("ComboToFile");
  pg->addWidget(ComboSizes, 0, 1, 1, 3);
  pg->addWidget(ComboToFile, 0, 1, 1, 3);
  LabelWidth = new QLabel(U("Šířka:"), paper);
  LabelLength = new QLabel(U("Délka:"), paper);
  EditWidth = new QLineEdit(paper);
  EditLength = new QLineEdit(paper);
  EditWidth->setObjectName("EditWidth");
  EditLength->setObjectName("EditLength");
  pg->addWidget(LabelWidth, 1, 0);
  pg->addWidget(EditWidth, 1, 1);
  pg->addWidget(LabelLength, 1, 2);
  pg->addWidget(EditLength, 1, 3);
  RadioFitTo = new QRadioButton(U("Zalícovat na:"), paper);
  RadioFitTo->setObjectName("RadioFitTo");
  ComboSizesTo = new QComboBox(paper);
  ComboSizesTo->setObjectName("ComboSizesTo");
  RadioFactor = new QRadioButton(U("Použít faktor:"), paper);
  RadioFactor->setObjectName("RadioFactor");
  // Outside the test print neither of these two is checked, a state that Qt's own exclusion would
  // not allow once one had been on. FitToClick and FactorClick therefore switch the other one off
  // themselves.
  RadioFitTo->setAutoExclusive(false);
  RadioFactor->setAutoExclusive(false);
  SpinEditFactor = new TEdit_Field(paper);
  SpinEditFactor->setObjectName("SpinEditFactor");
  // The character list does not limit the value. The range 1..1000 is applied where the text is
  // read, and there an empty field counts as 0 and becomes 1.
  SpinEditFactor->charAllowed = "0123456789";
  SpinEditFactor->setText("1");
  LabelPct = new QLabel("%", paper);
  pg->addWidget(RadioFitTo, 2, 0);
  pg->addWidget(ComboSizesTo, 2, 1, 1, 3);
  pg->addWidget(RadioFactor, 3, 0);
  pg->addWidget(SpinEditFactor, 3, 1);
  pg->addWidget(LabelPct, 3, 2);
  LabelEffectiveSize = new QLabel(paper);
  LabelEffectiveSize->setObjectName("LabelEffectiveSize");
  pg->addWidget(LabelEffectiveSize, 4, 0, 1, 4);
  top->addWidget(paper);
}

// The paper's orientation on the device and the units.
void TFPrintSetup::BuildOrientationRow(QVBoxLayout* top) {
  auto* row = new QHBoxLayout;
  auto* orient = new QGroupBox(U("Orientace papíru na výstupním zařízení"), this);
  auto* og = new QVBoxLayout(orient);
  // This pair keeps Qt's exclusion inside its own group box, so DeviceNormalClick and
  // DeviceRotatedClick need not uncheck the other button.
  RadioDeviceNormal = new QRadioButton(U("Normální"), orient);
  RadioDeviceRotated = new QRadioButton(U("Otočená"), orient);
  RadioDeviceNormal->setObjectName("RadioDeviceNormal");
  RadioDeviceRotated->setObjectName("RadioDeviceRotated");
  RadioDeviceNormal->setChecked(true);
  og->addWidget(RadioDeviceNormal);
  og->addWidget(RadioDeviceRotated);
  row->addWidget(orient);
  auto* units = new QGroupBox(U("Jednotky"), this);
  auto* ug = new QVBoxLayout(units);
  RadioEnglish = new QRadioButton(U("Anglické (palce)"), units);
  RadioMetric = new QRadioButton(U("Metrické (milimetry)"), units);
  RadioEnglish->setObjectName("RadioEnglish");
  RadioMetric->setObjectName("RadioMetric");
  RadioMetric->setChecked(true);
  ug->addWidget(RadioEnglish);
  ug->addWidget(RadioMetric);
  row->addWidget(units);
  top->addLayout(row);
}

// The layout's orientation, the copies and the pen table.
void TFPrintSetup::BuildLayoutRow(QVBoxLayout* top) {
  auto* row2 = new QHBoxLayout;
  auto* layout = new QGroupBox(U("Orientace sestavy VELMARu"), this);
  auto* lg = new QGridLayout(layout);
  RadioLayoutNormal = new QRadioButton(U("Normální"), layout);
  RadioLayoutRotated = new QRadioButton(U("Otočená"), layout);
  RadioLayoutNormal->setObjectName("RadioLayoutNormal");
  RadioLayoutRotated->setObjectName("RadioLayoutRotated");
  RadioLayoutNormal->setAutoExclusive(false);
  RadioLayoutRotated->setAutoExclusive(false);
  RadioLayoutNormal->setChecked(true);
  ERotationAngle = new TEdit_Field(layout);
  ERotationAngle->setObjectName("ERotationAngle");
  ERotationAngle->charAllowed = "0123456789.";
  ERotationAngle->setText("0");
  lg->addWidget(RadioLayoutNormal, 0, 0);
  lg->addWidget(RadioLayoutRotated, 1, 0);
  lg->addWidget(new QLabel(U("Úhel otočení:"), layout), 2, 0);
  lg->addWidget(ERotationAngle, 2, 1);
  row2->addWidget(layout);
  auto* copies = new QGroupBox(U("Počet kopií"), this);
  auto* cg = new QVBoxLayout(copies);
  SpinEditNumCopies = new TEdit_Field(copies);
  SpinEditNumCopies->setObjectName("SpinEditNumCopies");
  SpinEditNumCopies->charAllowed = "0123456789";
  SpinEditNumCopies->setText("1");
  cg->addWidget(SpinEditNumCopies);
  cg->addWidget(new QLabel(U("Tabulka per"), copies));
  ComboPenTable = new QComboBox(copies);
  ComboPenTable->setObjectName("ComboPenTable");
  auto* penRow = new QHBoxLayout;
  penRow->addWidget(ComboPenTable, 1);
  ButtonPenTable = new QPushButton(U("Upravit..."), copies);
  ButtonPenTable->setObjectName("ButtonPenTable");
  penRow->addWidget(ButtonPenTable);
  cg->addLayout(penRow);
  row2->addWidget(copies);
  top->addLayout(row2);
}

void TFPrintSetup::BuildButtons(QVBoxLayout* top) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ButtonOK = new QPushButton(U("OK"), this);
  ButtonCancel = new QPushButton(U("Storno"), this);
  ButtonOK->setObjectName("ButtonOK");
  ButtonCancel->setObjectName("ButtonCancel");
  ButtonOK->setDefault(true);
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  top->addLayout(buttons);
}

// There are 5 + 6 + 12 = 23 sheets at entries 0..22, which puts the free size at entry 23. The
// number 23 in FreeDefinitionChosen, SetCustomOptions, FormShow and ComboToFileClick, and in the
// print information's paper text, depends on this count.
void TFPrintSetup::FillToFileSheets() {
  // The to-file sheets: entry i is the drawing's paper-size index i + 1,
  // the last one the free size (index 0).
  for (int i = 0; i < 5; ++i) ComboToFile->addItem("INCH " + FirstWord(MsgText(3505 + i)));
  // The first sheet of this loop is entry 5 and so paper-size index 6. Adding or reordering sheets
  // would shift the indexes stored in FSzIndex.
  for (int i = 0; i < 6; ++i) ComboToFile->addItem("DIN-" + FirstWord(MsgText(3898 + i)));
  for (int i = 0; i < 12; ++i) ComboToFile->addItem("DIN-" + FirstWord(MsgText(3971 + i)));
  ComboToFile->addItem(FirstWord(MsgText(3490)));
}

// Every control to its handler; none answers while the form is being filled.
void TFPrintSetup::ConnectControls() {
  // Wraps a handler in a lambda that tests filling_ at the moment of the signal. Filling a combo
  // box emits currentIndexChanged just as a user's choice does, so without the test FormShow would
  // overwrite settings it has not shown yet.
  auto guarded = [this](void (TFPrintSetup::*f)()) {
    return [this, f] {
      if (!filling_) (this->*f)();
    };
  };
  connect(ComboPrinters, qOverload<int>(&QComboBox::currentIndexChanged), this,
          guarded(&TFPrintSetup::ComboPrintersClick));
  connect(ComboSizes, qOverload<int>(&QComboBox::currentIndexChanged), this,
          guarded(&TFPrintSetup::ComboSizesClick));
  connect(ComboSizesTo, qOverload<int>(&QComboBox::currentIndexChanged), this,
          guarded(&TFPrintSetup::FitToSizesClick));
  connect(ComboToFile, qOverload<int>(&QComboBox::currentIndexChanged), this,
          guarded(&TFPrintSetup::ComboToFileClick));
  connect(ComboDrivers, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
    if (!filling_) PrintSetup().DrvIndex = i;
  });
  connect(RadioDeviceNormal, &QRadioButton::clicked, this, guarded(&TFPrintSetup::DeviceNormalClick));
  connect(RadioDeviceRotated, &QRadioButton::clicked, this, guarded(&TFPrintSetup::DeviceRotatedClick));
  connect(RBPresentationplot, &QRadioButton::clicked, this, guarded(&TFPrintSetup::RBPresentationplotClick));
  connect(RBTestPlot, &QRadioButton::clicked, this, guarded(&TFPrintSetup::RBTestPlotClick));
  connect(RBToFile, &QRadioButton::clicked, this, guarded(&TFPrintSetup::RBToFileClick));
  connect(RadioFitTo, &QRadioButton::clicked, this, guarded(&TFPrintSetup::FitToClick));
  connect(RadioFactor, &QRadioButton::clicked, this, guarded(&TFPrintSetup::FactorClick));
  // textEdited comes from typing and not from setText. So the handlers that write the computed
  // factor into this field do not switch the form to the fixed factor by doing so.
  connect(SpinEditFactor, &QLineEdit::textEdited, this, guarded(&TFPrintSetup::FactorClick));
  connect(RadioLayoutNormal, &QRadioButton::clicked, this, guarded(&TFPrintSetup::LayoutNormalClick));
  connect(RadioLayoutRotated, &QRadioButton::clicked, this, guarded(&TFPrintSetup::LayoutRotatedClick));
  connect(ERotationAngle, &QLineEdit::editingFinished, this, guarded(&TFPrintSetup::ERotationAngleChange));
  connect(RadioEnglish, &QRadioButton::clicked, this, guarded(&TFPrintSetup::UnitsClick));
  connect(RadioMetric, &QRadioButton::clicked, this, guarded(&TFPrintSetup::UnitsClick));
  // ShowSizeEdits fills these fields with setText, which does not emit textEdited, so this
  // connection needs no test of filling_.
  connect(EditWidth, &QLineEdit::textEdited, this, [this] { EditSizeChange(true); });
  connect(EditLength, &QLineEdit::textEdited, this, [this] { EditSizeChange(false); });
  connect(EditWidth, &QLineEdit::editingFinished, this, [this] { EditSizeExit(true); });
  connect(EditLength, &QLineEdit::editingFinished, this, [this] { EditSizeExit(false); });
  connect(SpinEditNumCopies, &QLineEdit::textEdited, this, [this](const QString& t) {
    // Text that is empty or no number gives 0 and counts as 1 copy; 5000 counts as 1000. The field
    // keeps what was typed. The upper limit also keeps the value inside int16_t.
    const int n = std::clamp(t.toInt(), 1, 1000);
    PrintCopies() = int16_t(n);
    SetNumCopies(n);
  });
  connect(ButtonPenTable, &QPushButton::clicked, this, [this] {
    // After OK the folder may hold a new pen file and the drawing may use another one, so the list
    // is read again. After Storno it stays as it is.
    if (ShowPenTableEditor(this) == 1) FillPenTables();
  });
  connect(ButtonSetup, &QPushButton::clicked, this, guarded(&TFPrintSetup::ButtonSetupClick));
  connect(ButtonOK, &QPushButton::clicked, this, [this] { OkAndClose(); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// With 40 papers from the printer, entries 0..39 are its own and entry 40 is the free definition.
// An empty list has the current index -1, which does not count as free.
bool TFPrintSetup::FreeDefinitionChosen() const {
  if (PrintSetup().Scale == 3) return ComboToFile->currentIndex() == 23;
  return ComboSizes->currentIndex() >= DevicePaperCount;
}

void TFPrintSetup::FillPapers() {
  const PrintSetupType& s = PrintSetup();
  const auto papers = PapersOf(s.PrnName);
  const auto papersTo = PapersOf(s.PrnNameTo);
  DevicePaperCount = int(papers.size());
  // The flag is saved and put back, not simply cleared, because FormShow calls this while it is
  // still filling. Clearing it here would let the handlers answer during the rest of FormShow.
  const bool was = filling_;
  filling_ = true;
  ComboSizes->clear();
  ComboSizesTo->clear();
  const PrintFormState& f = PrintForm();
  for (size_t i = 0; i < papers.size(); ++i) {
    QString name = QString::fromStdString(papers[i].name);
    // The user papers use slots 1..15. Only the text shown changes: the entry keeps its place, so
    // its index still finds the same paper in the printer's list.
    for (int u = 1; f.userPaperNames && u <= 15; ++u)
      if (f.userPapers[u].paperName == papers[i].name)
        name = QString::fromStdString(f.userPapers[u].displayName);
    ComboSizes->addItem(name);
  }
  for (const adprint::PaperEntry& p : papersTo) ComboSizesTo->addItem(QString::fromStdString(p.name));
  // The free definition is added after the papers, so its index equals DevicePaperCount. A printer
  // that takes no free size gets no such entry, and no choice in the list then counts as free.
  if (AcceptsUserPaper(s.PrnName)) ComboSizes->addItem(U("Volná definice"));
  if (AcceptsUserPaper(s.PrnNameTo)) ComboSizesTo->addItem(U("Volná definice"));
  filling_ = was;
}

void TFPrintSetup::SetCustomOptions() {
  // In the to-file mode the first condition holds by itself and the sheet list decides: the fields
  // open at entry 23. In the other modes the second condition holds and the printer's paper list
  // decides.
  const bool free = ComboSizes->currentIndex() >= DevicePaperCount || PrintSetup().Scale == 3;
  const bool toFileFree = PrintSetup().Scale != 3 || ComboToFile->currentIndex() == 23;
  EditWidth->setEnabled(free && toFileFree);
  EditLength->setEnabled(free && toFileFree);
  RadioEnglish->setEnabled(true);
  RadioMetric->setEnabled(true);
}

void TFPrintSetup::FormToSettings() {
  PrintSetupType& s = PrintSetup();
  s.DvRot = RadioDeviceRotated->isChecked();
  s.LayoutRot = RadioLayoutRotated->isChecked();
  s.UnitsEng = RadioEnglish->isChecked();
  // The order of the tests matters. Presentation wins over the rest, and the test print needs no
  // line of its own because its two radio buttons tell mode 1 from mode 2. With nothing checked
  // the mode is 0.
  s.Scale = RBPresentationplot->isChecked() ? 0
            : RadioFitTo->isChecked()       ? 1
            : RadioFactor->isChecked()      ? 2
            : RBToFile->isChecked()         ? 3
                                            : 0;
  // Factor is a whole percentage, so 50 stands for half size. An empty field gives 1, and a number
  // above 1000 gives 1000.
  s.Factor = std::clamp(SpinEditFactor->text().toInt(), 1, 1000);
  PrintCopies() = int16_t(std::clamp(SpinEditNumCopies->text().toInt(), 1, 1000));
}

void TFPrintSetup::UpdateEffectiveSizeLabel() {
  PrintSetupType& s = PrintSetup();
  PrinterPageSizes& p = PrinterPage();
  float a = 0, b = 0;
  if (s.Scale == 3) {
    // In this mode ComboToFileClick writes the label itself. It also copies a newly typed PaperW
    // and PaperL into the drawing's custom size, so the size fields depend on this call. It does
    // not call back here, so there is no endless loop.
    ComboToFileClick();
    return;
  }
  if (FreeDefinitionChosen()) {
    // Page sizes are kept in 1/32 inch: 210 mm / 25.4 * 32 gives about 264.57. The label below
    // turns this back with / 32 * 25.4 and shows 210.00.
    p.PaperWidth = float(s.PaperW / 25.4 * 32);
    p.PaperLength = float(s.PaperL / 25.4 * 32);
    a = p.PaperWidth, b = p.PaperLength;
  } else {
    p.PaperWidth = p.PaperLength = 0;
    ApplyPaperSize();
    UpdateLogPixels();
    PrintableArea(a, b);
  }
  // The label names the shorter side first, whichever way the paper lies: both 297 x 210 and 210 x
  // 297 show 210.00 and then 297.00.
  if (a < b) std::swap(a, b);
  LabelEffectiveSize->setText(MsgText(6792) + ShownNumber(b / 32 * 25.4, 'f', 2) + MsgText(93) +
                              MsgText(1568) + ShownNumber(a / 32 * 25.4, 'f', 2) + MsgText(93));
}

// Text that cannot be read counts as 0, which BtnOKClick refuses for a free definition. With
// inches chosen, 8.5 gives 8.5 * 25.4 = 215.9 mm. The unit comes from the radio button, so that
// has to be right before the fields are read.
double TFPrintSetup::ReadSizeEdit(const QLineEdit* e) const {
  double v = 0;
  if (!ReadShownNumber(e->text(), v)) v = 0;
  // The free paper is kept in millimetres: inches are 25.4 of them.
  return v * (RadioEnglish->isChecked() ? 25.4 : 1);
}

// The width and length fields show the free size PaperW x PaperL whatever
// paper is chosen (greyed while a paper of the printer's list is); the
// effective size label and the print information name the paper that
// prints.
void TFPrintSetup::ShowSizeEdits() {
  const PrintSetupType& s = PrintSetup();
  // The reverse of ReadSizeEdit: 215.9 mm is shown as 8.50 in inches and as 215.90 in millimetres.
  const double k = RadioEnglish->isChecked() ? 25.4 : 1;
  EditWidth->setText(ShownNumber(s.PaperW / k, 'f', 2));
  EditLength->setText(ShownNumber(s.PaperL / k, 'f', 2));
}

void TFPrintSetup::FillPenTables() {
  ComboPenTable->clear();
  // Only names without a folder go into the list. BtnOKClick puts this same folder in front of the
  // chosen name, so both places have to use the same one.
  const QDir dir(QString::fromStdString(plat::AnsiToUtf8(PathFolder(22))));
  QStringList names = dir.entryList({"*.pen", "*.PEN"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  // The stored name as it is (GetPenTableName would store the standard one).
  std::string stored;
  if (!PrintAtrGetStr("VX-PenTable", stored)) stored = PrintMsgAnsi(6800);
  const QString current = QString::fromStdString(plat::AnsiToUtf8(FilePart(stored)));
  // A stored pen file that is missing from the folder still gets an entry, at the top, so the form
  // can show which table the drawing names.
  if (!current.isEmpty() && !names.contains(current, Qt::CaseInsensitive)) names.prepend(current);
  ComboPenTable->addItems(names);
  const int at = names.indexOf(current);
  ComboPenTable->setCurrentIndex(at >= 0 ? at : 0);
}

// Has to run before the settings are loaded or the form is filled, since both may already change
// the globals copied here. BtnCancelClick puts the same seven values back; a further global that a
// handler changes needs a place in both methods.
void TFPrintSetup::KeepState() {
  kept_.setup = PrintSetup();
  kept_.form = PrintForm();
  kept_.page = PrinterPage();
  kept_.values = PlotValues();
  kept_.copies = PrintCopies();
  kept_.stdSize = StdSizeIndex();
  kept_.factor = PrintFactor();
}

void TFPrintSetup::FormShow() {
  filling_ = true;
  LoadPrintSettings(true);
  PrintSetupType& s = PrintSetup();
  // The layout's rotation and angle are edited in these two members. They reach PlotValues in
  // BtnOKClick and not before.
  layoutRot_ = PlotValues().rotated;
  layoutAngle_ = PlotValues().angle;
  PrintForm().deviceRotated = s.DvRot;
  // A factor of 0 or less means that none is stored, and the field then starts at 100 percent.
  PrintForm().factorField = s.Factor > 0 ? s.Factor : 100;

  const std::vector<std::string> printers = prnout::PrinterList();
  ComboPrinters->clear();
  int at = -1;
  for (size_t i = 0; i < printers.size(); ++i) {
    ComboPrinters->addItem(QString::fromStdString(printers[i]));
    if (plat::UpperText(plat::kAsciiCase, printers[i]) == plat::UpperText(plat::kAsciiCase, s.PrnName))
      at = int(i);
  }
  if (at < 0) {
    // The stored printer is not installed: the one selected stands in.
    at = 0;
    // A PDF printer is preferred, the last one if there are several; without one, the first
    // printer of the list is taken.
    for (size_t i = 0; i < printers.size(); ++i)
      if (prnout::IsPdfPrinter(printers[i])) at = int(i);
    s.PrnName = printers[size_t(at)];
    // A test print falls back to the presentation mode along with the lost printer. The to-file
    // mode takes its sheet from ComboToFile and stays.
    if (s.Scale == 1 || s.Scale == 2) s.Scale = 0;
  }
  if (s.PrnNameTo.empty() || !prnout::PrinterExists(s.PrnNameTo)) s.PrnNameTo = s.PrnName;
  ComboPrinters->setCurrentIndex(at);
  FillPapers();
  // A size beyond the printer's papers (or none, -1) is the free definition.
  if (s.SzIndex < 0 || s.SzIndex >= ComboSizes->count()) s.SzIndex = std::max(0, ComboSizes->count() - 1);
  ComboSizes->setCurrentIndex(s.SzIndex);
  ComboSizesTo->setCurrentIndex(std::max(0, s.SzIndexTo));
  ComboToFile->setCurrentIndex(std::clamp(s.FSzIndex, 0, 23));
  ComboDrivers->setCurrentIndex(std::clamp(s.DrvIndex, 0, 4));
  // The unit buttons are set from the drawing before the free size is
  // shown in them, not left as the form last had them: OK reads the fields
  // back in the unit the buttons show, and a size shown in the other unit
  // would come back 25.4 times too large or too small. The written order
  // shows the sizes first, with the buttons as the form last had them, and
  // sets the buttons from the drawing only afterwards.
  RadioEnglish->setChecked(s.UnitsEng);
  RadioMetric->setChecked(!s.UnitsEng);
  // In both pairs of buttons above and here, the call that sets a button to true also switches its
  // partner off. The call with false has no effect on a button that is still the checked one of
  // its group.
  RadioDeviceNormal->setChecked(!s.DvRot);
  RadioDeviceRotated->setChecked(s.DvRot);
  ShowSizeEdits();
  RadioLayoutNormal->setChecked(!layoutRot_);
  RadioLayoutRotated->setChecked(layoutRot_);
  ERotationAngle->setEnabled(layoutRot_);
  SpinEditNumCopies->setText(QString::number(std::max<int>(1, PrintCopies())));
  SpinEditFactor->setText(QString::number(PrintForm().factorField));
  FillPenTables();
  // Comes after the combo boxes and fields have their values, since it only shows, hides and
  // checks the controls and fills none of them.
  ShowMode();
  // From here on the guarded handlers answer. The three steps below are called directly and read
  // the list entries and unit buttons chosen above, so they have to stay last.
  filling_ = false;
  SetCustomOptions();
  UpdateEffectiveSizeLabel();
  PrintFactor() = ComputePlotFactor();
}

// The controls of the current mode.
void TFPrintSetup::ShowMode() {
  // The mode is 0 for presentation, 1 for a test print fitted to a sheet, 2 for a test print with
  // a fixed factor and 3 for a print to file. The test print is one button at the top but two
  // modes here.
  const int32_t mode = PrintSetup().Scale;
  const bool test = mode == 1 || mode == 2, file = mode == 3;
  RBPresentationplot->setChecked(mode == 0);
  RBTestPlot->setChecked(test);
  RBToFile->setChecked(file);
  GroupPrinter->setTitle(file ? U("používaný ovladač") : U("Tiskárna"));
  ButtonSetup->setVisible(!file);
  LabelPct->setVisible(test);
  ComboToFile->setVisible(file);
  ComboDrivers->setVisible(file);
  ComboPrinters->setVisible(!file);
  ComboSizes->setVisible(mode == 0);
  LabelSize->setVisible(!test);
  for (QWidget* w : {static_cast<QWidget*>(LabelWidth), static_cast<QWidget*>(LabelLength),
                     static_cast<QWidget*>(EditWidth), static_cast<QWidget*>(EditLength)})
    w->setVisible(!test);
  for (QWidget* w : {static_cast<QWidget*>(RadioFitTo), static_cast<QWidget*>(RadioFactor),
                     static_cast<QWidget*>(SpinEditFactor), static_cast<QWidget*>(ComboSizesTo)})
    w->setVisible(test);
  RadioFitTo->setChecked(mode == 1);
  RadioFactor->setChecked(mode == 2);
  ComboSizesTo->setEnabled(test);
  ComboPrinters->setEnabled(true);
  // With -1 no sheet of the drawing's own list is chosen. Showing the form is enough to write this
  // into the drawing's values, and Storno takes it back from the kept copy.
  if (mode != 3) PlotValues().paperIndex = -1;
}

void TFPrintSetup::RBPresentationplotClick() {
  // The mode is stored first because the three calls after it read it from PrintSetup and not from
  // the radio buttons.
  PrintSetup().Scale = 0;
  ShowMode();
  SetCustomOptions();
  UpdateEffectiveSizeLabel();
}

void TFPrintSetup::RBTestPlotClick() {
  // A test print starts fitted to a sheet, even when the button is clicked again while a fixed
  // factor was chosen.
  PrintSetup().Scale = 1;
  ShowMode();
  PrintFactor() = ComputePlotFactor();
  SpinEditFactor->setText(QString::number(PrintForm().factorField));
  UpdateEffectiveSizeLabel();
}

void TFPrintSetup::RBToFileClick() {
  // Coming from another mode, "Do souboru" starts on the paper chosen for
  // the presentation print, so the file holds the drawing's whole sheet.
  if (PrintSetup().Scale != 3) {
    // The handler is held back here because the mode is not 3 yet; ComboToFileClick runs once at
    // the end instead. That direct call is needed, as choosing the entry that is already current
    // emits no signal. A second click on the button skips this block and keeps the sheet the user
    // picked.
    const bool filling = filling_;
    filling_ = true;
    ComboToFile->setCurrentIndex(SetUpToFileSize());
    filling_ = filling;
  }
  PrintSetup().Scale = 3;
  ShowMode();
  SetCustomOptions();
  ComboToFileClick();
}

void TFPrintSetup::ComboToFileClick() {
  PrintSetupType& s = PrintSetup();
  s.FSzIndex = ComboToFile->currentIndex();
  TPlotValues& v = PlotValues();
  if (s.FSzIndex == 23) {
    // Index 0 means the free size, and the drawing keeps that size in inches: 254 mm becomes 10.
    // For a listed sheet both values are cleared, and entry 5 becomes index 6.
    v.paperIndex = 0;
    v.customW = float(s.PaperW / 25.4);
    v.customH = float(s.PaperL / 25.4);
  } else {
    v.paperIndex = int16_t(s.FSzIndex + 1);
    v.customW = v.customH = 0;
  }
  SetCustomOptions();
  StdSizeIndex() = v.paperIndex;
  float w = 0, h = 0;
  PaperSizeOf(v.paperIndex, w, h, v.customW, v.customH, true);
  PrinterPage().PaperLength = h + 1;
  PrinterPage().PaperWidth = w + 1;
  float a = std::max(w, h), b = std::min(w, h);
  // w and h are in 1/32 inch, so a side of 352 shows as 352 / 32 = 11.00 inches or 279.40 mm.
  if (RadioEnglish->isChecked())
    LabelEffectiveSize->setText(MsgText(6792) + ShownNumber(b / 32, 'f', 2) + MsgText(6793) + MsgText(1568) +
                                ShownNumber(a / 32, 'f', 2) + MsgText(6793));
  else
    LabelEffectiveSize->setText(MsgText(6792) + ShownNumber(b / 32 * 25.4, 'f', 2) + MsgText(93) +
                                MsgText(1568) + ShownNumber(a / 32 * 25.4, 'f', 2) + MsgText(93));
}

void TFPrintSetup::ComboPrintersClick() {
  PrintSetupType& s = PrintSetup();
  const std::string chosen = ComboPrinters->currentText().toStdString();
  // The chosen name is compared with the one the current mode prints to: PrnName for presentation,
  // PrnNameTo for the others. It has to happen before both names are overwritten below.
  const bool changed = (s.Scale == 0 && s.PrnName != chosen) || (s.Scale != 0 && s.PrnNameTo != chosen);
  if (changed) {
    PrintFormState& f = PrintForm();
    // The user papers are tied to entries of the old printer's list, so another printer starts
    // without them.
    for (UserPaperEntry& u : f.userPapers) u = UserPaperEntry{};
    f.userPaperNames = f.userPaperActive = 0;
    f.userPaperCurrent = 0;
  }
  s.PrnName = s.PrnNameTo = chosen;
  FillPapers();
  filling_ = true;
  adprint::QueueCapabilities c;
  // Entry 0 stands in when the printer cannot be queried or its default paper is not in its own
  // list. A stored index would point into the old printer's list, so a changed printer starts on
  // this entry.
  int def = 0;
  if (PrinterPageSource().Caps(chosen, c))
    for (size_t i = 0; i < c.papers.size(); ++i)
      if (c.papers[i].code == c.defaultCode) def = int(i);
  if (s.Scale == 0) {
    if (changed) {
      s.SzIndex = def;
      SetPrintDevice(chosen.c_str());
    }
    // A negative index selects the last entry, and one beyond the list is cut to it. With 40
    // papers and the free definition, both -1 and 60 select entry 40.
    ComboSizes->setCurrentIndex(s.SzIndex >= 0 ? std::min(s.SzIndex, ComboSizes->count() - 1) : ComboSizes->count() - 1);
  } else {
    if (changed) {
      s.SzIndexTo = def;
      SetPrintDevice(chosen.c_str());
    }
    ComboSizesTo->setCurrentIndex(std::max(0, s.SzIndexTo));
  }
  // Cleared and not restored, because guarded() lets this handler run only while the flag is off.
  filling_ = false;
  SetCustomOptions();
  UpdateEffectiveSizeLabel();
  PrintFactor() = ComputePlotFactor();
}

void TFPrintSetup::ComboSizesClick() {
  PrintSetupType& s = PrintSetup();
  const int i = ComboSizes->currentIndex();
  PrintFormState& f = PrintForm();
  // Has to compare before SzIndex takes the new entry below. The active mark is cleared first, so
  // choosing an ordinary paper leaves no user paper active.
  if (i != s.SzIndex && f.userPaperNames) {
    f.userPaperActive = 0;
    for (int u = 1; u <= 15; ++u)
      if (f.userPapers[u].listIndex == i && !f.userPapers[u].paperName.empty()) {
        f.userPaperCurrent = int16_t(u);
        f.userPaperActive = 1;
      }
  }
  s.SzIndex = i;
  ComputeEffectiveSize();
  SetCustomOptions();
  // The focus is set after SetCustomOptions, because a disabled field cannot take it and that call
  // is what enables the width for the free definition.
  if (i >= DevicePaperCount) EditWidth->setFocus();
  PrintFactor() = ComputePlotFactor();
  UpdateEffectiveSizeLabel();
}

void TFPrintSetup::FitToClick() {
  // Without Qt's exclusion, a click on a radio button that is already on switches it off. Setting
  // both buttons here keeps exactly one of them on.
  RadioFitTo->setChecked(true);
  RadioFactor->setChecked(false);
  PrintSetup().Scale = 1;
  PrintFactor() = ComputePlotFactor();
  SpinEditFactor->setText(QString::number(PrintForm().factorField));
  UpdateEffectiveSizeLabel();
}

void TFPrintSetup::FitToSizesClick() {
  const bool fit = RadioFitTo->isChecked(), factor = RadioFactor->isChecked();
  PrintSetup().SzIndexTo = ComboSizesTo->currentIndex();
  // Choosing another sheet does not end the fixed factor: mode 2 stays, and the factor field is
  // rewritten only when fitting, so the percentage the user typed remains.
  PrintSetup().Scale = factor ? 2 : 1;
  PrintFactor() = ComputePlotFactor();
  if (fit) SpinEditFactor->setText(QString::number(PrintForm().factorField));
  RadioFitTo->setChecked(fit);
  RadioFactor->setChecked(factor);
  UpdateEffectiveSizeLabel();
}

void TFPrintSetup::FactorClick() {
  RadioFactor->setChecked(true);
  RadioFitTo->setChecked(false);
  // Typing in the field is enough to switch to mode 2. The percentage becomes a plain ratio: 250
  // gives 2.5, and an empty field counts as 1 percent, 0.01.
  PrintForm().factorField = std::clamp(SpinEditFactor->text().toInt(), 1, 1000);
  PrintFactor() = float(PrintForm().factorField / 100.0);
  PrintSetup().Scale = 2;
  UpdateEffectiveSizeLabel();
}

// The device rotation is held both in PrintSetup and in PrintForm, and the two have to change
// together. FormShow and ButtonSetupClick keep them equal in the same way.
void TFPrintSetup::DeviceNormalClick() {
  PrintSetup().DvRot = 0;
  PrintForm().deviceRotated = false;
  UpdateEffectiveSizeLabel();
}

void TFPrintSetup::DeviceRotatedClick() {
  PrintSetup().DvRot = 1;
  PrintForm().deviceRotated = true;
  UpdateEffectiveSizeLabel();
}

// The field shows 0, but layoutAngle_ is not changed here. Choosing the rotated layout again
// brings the former angle back.
void TFPrintSetup::LayoutNormalClick() {
  ERotationAngle->setText("0");
  ERotationAngle->setEnabled(false);
  RadioLayoutNormal->setChecked(true);
  RadioLayoutRotated->setChecked(false);
  layoutRot_ = 0;
}

void TFPrintSetup::LayoutRotatedClick() {
  RadioLayoutNormal->setChecked(false);
  RadioLayoutRotated->setChecked(true);
  // The angle as the user typed it: the drawing keeps it negated. The
  // written step shows the stored angle itself brought into 0..360, so a
  // typed 30 (stored as -30) would come back as "330"; leaving the field
  // then stores -330, which is +30: every open and OK of the form would
  // turn the layout the other way. The field shows the negated angle, the
  // value it is read back as.
  double a = std::fmod(-layoutAngle_, 2 * kPi);
  // fmod keeps the sign of its first argument, so a positive stored angle gives a negative result
  // here: pi/2 is negated to -pi/2, and a full turn added makes it 270 degrees.
  if (a < 0) a += 2 * kPi;
  // The conversion to int cuts off the fraction. The small addition lifts a product that rounding
  // left just under a whole degree, such as 44.9999995, to 45 instead of 44.
  ERotationAngle->setText(QString::number(int(a / kPi * 180 + 1e-6)));
  ERotationAngle->setEnabled(true);
  layoutRot_ = 1;
}

void TFPrintSetup::ERotationAngleChange() {
  // In the normal layout the field shows 0, which must not replace the angle kept for the rotated
  // one.
  if (!RadioLayoutRotated->isChecked()) return;
  double v = 0;
  // A typed 90 is stored as about -1.5708 radians. Text that cannot be read leaves the former
  // angle in place.
  if (ReadShownNumber(ERotationAngle->text(), v)) layoutAngle_ = float(-(v / 180 * kPi));
}

// The stored millimetres do not change, only the way they are shown: 210 mm appears as 8.27 after
// switching to inches.
void TFPrintSetup::UnitsClick() {
  ShowSizeEdits();
  UpdateEffectiveSizeLabel();
}

void TFPrintSetup::EditSizeChange(bool width) {
  adprint::QueueCapabilities c;
  // The limits below come from the printer, so without them nothing is taken over while the user
  // types.
  if (!PrinterPageSource().Caps(ActivePrinterName(), c) || !c.customSize) return;
  const double v = ReadSizeEdit(width ? EditWidth : EditLength) * 10;  // tenths of a millimetre
  const double lo = width ? c.minWidth : c.minLength, hi = width ? c.maxWidth : c.maxLength;
  // Half-typed numbers are passed over. If the printer's smallest width is 1000, that is 100 mm,
  // then "2" and "21" on the way to "210" leave the stored width and the label alone.
  if (v < lo || v > hi) return;
  (width ? PrintSetup().PaperW : PrintSetup().PaperL) = float(v / 10);
  UpdateEffectiveSizeLabel();
}

void TFPrintSetup::EditSizeExit(bool width) {
  (width ? PrintSetup().PaperW : PrintSetup().PaperL) = float(ReadSizeEdit(width ? EditWidth : EditLength));
  // BtnOKClick sends the free size to the print device only when this mark is set.
  PrintSetup().UserPaper = 1;
  UpdateEffectiveSizeLabel();
}

void TFPrintSetup::ButtonSetupClick() {
  PrintSetupType& s = PrintSetup();
  // Orientation and paper code are noted before the settings are read back from the device.
  // Comparing them afterwards shows which controls have to follow; when either call below fails,
  // the controls stay as they are.
  const uint8_t rot = s.DvRot;
  const int32_t code = s.PaperCode;
  if (!GetDevMode(nullptr)) return;
  if (!DefaultPrinterToSettings()) return;
  SpinEditNumCopies->setText(QString::number(GetNumCopies()));
  PrintCopies() = GetNumCopies();
  if (s.PaperCode != code) {
    adprint::QueueCapabilities c;
    // A paper code that the printer's list does not contain selects entry 0.
    int at = 0;
    if (PrinterPageSource().Caps(s.PrnName, c))
      for (size_t i = 0; i < c.papers.size(); ++i)
        if (c.papers[i].code == s.PaperCode) at = int(i);
    // ComboSizesClick is held back while the entry changes, and the steps needed from it follow by
    // hand. That way a paper set in the printer's properties does not move the focus to the width
    // field.
    filling_ = true;
    ComboSizes->setCurrentIndex(at);
    filling_ = false;
    s.SzIndex = at;
    ComputeEffectiveSize();
    SetCustomOptions();
    PrintFactor() = ComputePlotFactor();
  }
  if (s.DvRot != rot) {
    RadioDeviceRotated->setChecked(s.DvRot);
    RadioDeviceNormal->setChecked(!s.DvRot);
    PrintForm().deviceRotated = s.DvRot;
  }
  UpdateEffectiveSizeLabel();
}

bool TFPrintSetup::BtnOKClick() {
  PrintSetupType& s = PrintSetup();
  s.PaperW = float(ReadSizeEdit(EditWidth));
  s.PaperL = float(ReadSizeEdit(EditLength));
  // With 40 papers, SzIndex 40 is the free definition, as 40 < 41, while 39 is the last listed
  // paper. A free definition needs both sides above 0. Returning false keeps the form open through
  // OkAndClose.
  if (s.Scale == 0 && DevicePaperCount < s.SzIndex + 1 && (s.PaperW <= 0 || s.PaperL <= 0)) {
    plat::MessageBox(PrintMsgAnsi(6791), plat::Utf8ToAnsi(windowTitle().toStdString()), plat::MB_ICONWARNING);
    EditWidth->setFocus();
    return false;
  }
  PrintFactor() = ComputePlotFactor();
  ApplyPaperSize();
  FormToSettings();
  TPlotValues& v = PlotValues();
  // Here the layout's working copies reach the drawing. This has to come before SavePrintSettings,
  // as do the settings taken from the controls above.
  v.rotated = layoutRot_;
  v.angle = layoutAngle_;
  v.copies = PrintCopies();
  if (s.Scale != 3) v.paperIndex = -1;
  SavePrintSettings();
  // An empty list leaves the drawing's stored pen table as it is.
  if (!ComboPenTable->currentText().isEmpty())
    SetPenTableAttr(PathFolder(22) + plat::Utf8ToAnsi(ComboPenTable->currentText().toStdString()));
  UpdateEffectiveSizeLabel();
  SetNumCopies(PrintCopies());
  if (s.UserPaper) {
    SetPaperSize(kPaperCodeUser);
    // The length is passed before the width, both in tenths of a millimetre: a sheet 210 wide and
    // 297 long gives 2970 and 2100.
    SetPaperDimension(int32_t(s.PaperL * 10), int32_t(s.PaperW * 10));
  }
  return true;
}

void TFPrintSetup::BtnCancelClick() {
  // Nothing of the form reaches the drawing or the print device.
  PrintSetup() = kept_.setup;
  PrintForm() = kept_.form;
  PrinterPage() = kept_.page;
  PlotValues() = kept_.values;
  PrintCopies() = kept_.copies;
  StdSizeIndex() = kept_.stdSize;
  PrintFactor() = kept_.factor;
  // Restoring the globals is not enough: choosing a printer and typing the number of copies act on
  // the print device at once, so both are set back there too. With no printer kept there is
  // nothing to select.
  if (!kept_.setup.PrnName.empty()) SetPrintDevice(kept_.setup.PrnName.c_str());
  SetNumCopies(kept_.copies);
}

// The form is created at the first call and then reused. The print information form also calls
// this, possibly before FormShow has run; by then the constructor has filled just the driver and
// to-file lists.
TFPrintSetup* PrintSetupForm() {
  if (!g_form) g_form = new TFPrintSetup(QApplication::activeWindow());
  return g_form;
}

int ShowPrintSetup() {
  PrintSettingsSetPort(&g_boxPort);
  TFPrintSetup* f = PrintSetupForm();
  // KeepState comes before DefaultPrinterToSettings, which may already change the settings that
  // Storno has to bring back. When that call fails, the result is 0 and the form is not shown,
  // which callers can tell from Storno's 2.
  f->KeepState();
  if (!DefaultPrinterToSettings()) return 0;
  f->FormShow();
  const int r = f->exec();
  return r == 1 ? 1 : 2;
}

// True means that the program may close. Without running print jobs there is no question; after
// Yes the call returns once the spooler has stopped, so the program does not end in the middle of
// a job.
bool ClosePrinting() {
  if (!PortSpoolBusy()) return true;
  const int a = plat::MessageBox(
      plat::Utf8ToAnsi("VELMAR právě tiskne. Pokud bude VELMAR nyní ukončen, budou zrušeny všechny tiskové "
                       "úlohy. Přejete si VELMAR ukončit?"),
      "VELMAR", plat::MB_YESNO | plat::MB_ICONQUESTION);
  if (a != plat::IDYES) return false;
  PortSpoolTerminateAndWait();
  return true;
}

void PrintFormsInstall() {
  RegisterPaletteFileCommand();
  PrintSettingsSetPort(&g_boxPort);
  // The lambda drops the result, so a caller of this hook does not learn whether the form ended
  // with OK or Storno.
  DialogHooks().showPrintSetup = [] { ShowPrintSetup(); };
  DialogHooks().showPrintInfo = &ShowPrintInfo;
  DialogHooks().closeQueryPrinting = &ClosePrinting;
  SetMenuExportHandler(&DwfMenuHandler);
  // The printer thread's end handler runs in the user interface's thread.
  PortSpoolSetPoster([](std::function<void()> call) {
    // The call is queued for the thread that owns qApp and runs when its event loop gets to it,
    // not before this function returns. The function object is moved into the queue, so the
    // printer thread need not keep it.
    QMetaObject::invokeMethod(qApp, std::move(call), Qt::QueuedConnection);
  });
}
