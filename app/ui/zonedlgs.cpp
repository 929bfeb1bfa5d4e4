// The new zone dialog and the zone table editor.
#include "app/ui/zonedlgs.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/ui/frmtxtstyle.h"
#include "app/ui/restable.h"
#include "commands/edit2d/change/changecmd.h"
#include "commands/edit2d/rooms/roomcmd.h"
#include "app/ui/textstyles.h"
#include "app/ui/countwords.h"
#include "kernel/base/editlengths.h"
#include "kernel/database/textfonts.h"
#include "kernel/base/globals.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/measures.h"
#include "kernel/base/strings.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"
#include "platform/ui/msgbox.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Runs two dialogs for building zones and converts room label lines to and from the text style
// form. The zone table lives in the texts of its cells: AddZoneRow fills it, FinishList sorts it
// and appends the total row, RunZoneEditor shows it, and ReadZoneRow parses the levels back out of
// the texts, so the calls belong in that order. An edited cell passes through CellEdited, which
// checks its row, moves the neighbouring zone and refreshes the total, measuring the change
// against a remembered copy of the row. Zone names arrive in OEM, cells hold Unicode, and message
// boxes and number parsing work on ANSI texts. ChangeFormsInstall at the end hooks the forms into
// the commands.
enum : int {
  kResNameEmpty = 64836,
  kResNameBadChar = 64837,
  kResBadInput = 64838,
  kResHdrZone = 64839,
  kResHdrBase = 64840,
  kResHdrHite = 64841,
  kResHdrHeight = 64842,
  kResHdrCeiling = 64843,
  kResNone = 64844,
  kResDataItems = 64845,
  kResTotal = 64819,
  kResZoneExists = 64820,
  kResDefaultName = 64822,
  kResAboveAbove = 64823,
  kResBelowBelow = 64824,
  kResNegative = 64825,
  kResBelowBase = 64827,
  kResNameUnchanged1 = 64833,
  kResBaseAbove = 64834,
  kResBaseEqual = 64835,
  kResOkEmpty = 64862,
  kResOkUnchanged = 64863,
  kResDeleteAsk = 3002,
};

// Looked up by id through Res. The "%s" in the delete question is replaced by hand in DeleteZone,
// so an edited text has to keep it for the zone name to appear.
const TResourceString kTexts[] = {
    {kResNameEmpty, "Jméno zóny musí mít alespoň 1 znak."},
    {kResNameBadChar, "Jméno zóny obsahuje neplatný znak."},
    {kResBadInput, "Neplatné zadání."},
    {kResHdrZone, "Zóna"},
    {kResHdrBase, "Z-báze"},
    {kResHdrHite, "Z-výška"},
    {kResHdrHeight, "Výška zóny"},
    {kResHdrCeiling, "Strop"},
    {kResNone, "žádný"},
    {kResDataItems, " datových položek"},
    {kResTotal, "Celkem:"},
    {kResZoneExists, "Zóna již existuje."},
    {kResDefaultName, "1NP"},
    {kResAboveAbove, "Nová Z výška leží NAD stávající Z výškou."},
    {kResBelowBelow, "Nová Z báze leží POD stávající Z bází."},
    {kResNegative, "Výška prostoru nemůže být záporná."},
    {kResBelowBase, "Výška zóny nemůže ležet pod Z-bází."},
    {kResNameUnchanged1, "Jméno zóny nebude změněno."},
    {kResBaseAbove, "Z-báze leží nad Z-výškou!"},
    {kResBaseEqual, "Z-báze je stejná jako Z-výška!"},
    {kResOkEmpty, "Jméno zóny musí mít alespoň 1 znak."},
    {kResOkUnchanged, "Jméno zóny nebude změněno."},
    {kResDeleteAsk, "Má být datová položka \"%s\" skutečně vymazána?"},
};

// Yields ANSI text, the form handed to plat::MessageBox here; widgets need the QString that ResQ
// converts from it.
std::string Res(int id) { return TableText<kTexts>(id); }
QString ResQ(int id) { return QString::fromStdString(plat::AnsiToUtf8(Res(id))); }
std::string Ansi(const QString& s) { return plat::Utf8ToAnsi(s.toStdString()); }
QString FromAnsi(const std::string& s) { return QString::fromStdString(plat::AnsiToUtf8(s)); }

void ErrorBox(int id, const QString& caption) { plat::MessageBox(Res(id), Ansi(caption), plat::MB_OK | plat::MB_ICONERROR); }

// Edits that report leaving them.
class TLeaveFilter : public QObject {
 public:
  TLeaveFilter(QObject* parent, std::function<void(QLineEdit*)> left) : QObject(parent), left_(std::move(left)) {}
  // Returning false lets the edit still process its own focus event after the callback has run;
  // swallowing it would leave the edit drawn as if it had the focus.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusOut)
      if (auto* edit = qobject_cast<QLineEdit*>(o)) left_(edit);
    return false;
  }

 private:
  std::function<void(QLineEdit*)> left_;
};

TFZoneEdit* g_zoneEdit = nullptr;  // the one zone table editor
}  // namespace

// ---- Text rules ------------------------------------------------------------------------------

bool ZoneNameCharOk(unsigned char c) {
  if (c <= 32) return false;
  switch (c) {
    case 34: case 43: case 44: case 46: case 47: case 58: case 59: case 60: case 61: case 62:
    case 91: case 92: case 93: case 124: case 196: case 214: case 220: case 228: case 246: case 252:
      return false;
    default: return true;
  }
}

// The range 44 to 57 covers comma, minus, full stop, slash and the ten digits. A plus sign (43)
// lies just outside it and is dropped or refused.
bool NumberCharOk(unsigned char c) { return c == ' ' || (c >= 44 && c <= 57); }

// Characters are dropped one by one, not cut at the first bad one: "2,50 m" becomes "2,50 " with
// its blank and comma kept, and "abc" becomes "0.0". With NoUnitMarks set the text is merely
// limited to 255 characters, so units survive for StrToDis to read.
void NumberTextClean(std::string& text) {
  if (text.size() > 255) text.resize(255);
  if (KernelGlobals && KernelGlobals->NoUnitMarks) return;
  std::string out;
  for (unsigned char c : text)
    if (NumberCharOk(c)) out += char(c);
  text = out.empty() ? std::string("0.0") : out;
}

// Changes its argument even when the answer is false: "2,50" comes back as "2.50", and "2,5x" as
// "2.5x" with false. Callers that write the text back therefore show the replaced commas in either
// case.
bool NumberTextValid(std::string& text) {
  if (text.size() > 255) text.resize(255);
  if (text.empty()) return false;
  bool ok = true;
  for (char& c : text) {
    if (c == ',') c = '.';
    if (!NumberCharOk((unsigned char)c)) ok = false;
  }
  return ok;
}

// Works on a copy, so the caller's text stays as typed. The result 0 stands for a real zero as
// well as for an unreadable text; CellValue reports the difference where it matters.
double ZoneLengthValue(const std::string& text) {
  std::string t = text;
  NumberTextClean(t);
  double v = 0;
  if (!StrToDis(Str255(t), v)) return 0;
  return v;
}

// The sign is added by hand because the magnitude is what gets formatted. With withSign false a
// negative value loses its sign, which suits zone heights but would falsify a level.
std::string ZoneLengthText(float value, bool withSign) {
  Str255 t;
  LenToStrAny(t, std::fabs(value));
  std::string s = StrStd(t);
  if (withSign && value < 0) s = "-" + s;
  return s;
}

// ---- The new zone dialog ---------------------------------------------------------------------

TFrmNeueZone::TFrmNeueZone(QWidget* parent) : TQxForm(parent) {
  setObjectName("FrmNeueZone");
  setWindowTitle(QString::fromUtf8("Nová zóna"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(290, 224);
  auto* box = new QGroupBox(QString::fromUtf8("Definice"), this);
  box->setObjectName("Definition");
  box->setGeometry(0, 0, 290, 224);
  auto label = [box](const char* text, int x, int y) {
    auto* l = new QLabel(QString::fromUtf8(text), box);
    l->move(x, y);
  };
  label("Jméno zóny:", 10, 29);
  label("Z-báze:", 10, 62);
  label("Z-výška:", 10, 98);
  auto edit = [box](const char* name, int x, int y, int w) {
    auto* e = new QLineEdit(box);
    e->setObjectName(name);
    e->setGeometry(x, y, w, 24);
    return e;
  };
  EdtZonenKZ = edit("EdtZonenKZ", 91, 26, 33);
  // ZonePrintLines pads names to the same four characters, so a longer limit here would push the
  // printed columns out of line.
  EdtZonenKZ->setMaxLength(4);
  EdtZBase = edit("EdtZBase", 91, 59, 85);
  EdtZhite = edit("EdtZhite", 91, 94, 85);
  BtnOK = new QPushButton("OK", this);
  BtnOK->setObjectName("BtnOK");
  BtnOK->setGeometry(91, 130, 61, 20);
  BtnCancel = new QPushButton("Storno", this);
  BtnCancel->setObjectName("BtnCancel");
  BtnCancel->setGeometry(163, 130, 60, 20);
  setTabOrder(EdtZonenKZ, EdtZBase);
  setTabOrder(EdtZBase, EdtZhite);
  QObject::connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClicked(); });
  QObject::connect(BtnCancel, &QPushButton::clicked, this, [this] { done(2); });
  // The filter is a child of the dialog, so it is deleted together with the object its callback
  // points to.
  auto* filter = new TLeaveFilter(this, [this](QLineEdit* e) { IsNameValid(e); });
  for (QLineEdit* e : {EdtZonenKZ, EdtZBase, EdtZhite}) e->installEventFilter(filter);
}

// A dialog that is not confirmed leaves e untouched. With nameMayStay false, OK is refused until
// the name differs from the one proposed.
bool TFrmNeueZone::ShowNewZoneDialog(TEntry& e, bool nameMayStay) {
  EdtZonenKZ->setText(QString::fromStdString(e.name));
  EdtZBase->setText(QString::fromStdString(e.zBase));
  EdtZhite->setText(QString::fromStdString(e.zHite));
  // Taken from the edit and not from e.name, because the edit cuts its text to four characters.
  // "ABCDE" is shown as "ABCD", and comparing with the longer text would make an untouched name
  // look changed.
  initialName_ = EdtZonenKZ->text();
  nameMayStay_ = nameMayStay;
  if (exec() != 1) return false;
  e.name = EdtZonenKZ->text().toStdString();
  e.zBase = EdtZBase->text().toStdString();
  e.zHite = EdtZhite->text().toStdString();
  return true;
}

void TFrmNeueZone::IsNameValid(QLineEdit* sender) {
  // A message box takes the focus from the edits and so would call this again from inside itself;
  // checking_ stops that. Focus changes while the dialog is hidden are ignored as well.
  if (checking_ || !isVisible()) return;
  checking_ = true;
  if (sender == EdtZonenKZ) {
    const std::string name = Ansi(EdtZonenKZ->text());
    if (name.empty()) {
      ErrorBox(kResNameEmpty, windowTitle());
      EdtZonenKZ->setFocus();
    } else if (!std::all_of(name.begin(), name.end(), [](char c) { return ZoneNameCharOk((unsigned char)c); })) {
      ErrorBox(kResNameBadChar, windowTitle());
      EdtZonenKZ->setFocus();
    }
  } else {
    std::string t = Ansi(sender->text());
    if (!NumberTextValid(t)) {
      ErrorBox(kResBadInput, windowTitle());
      sender->setFocus();
    }
    // Written back for good and bad texts alike, so "2,5" turns into "2.5" on leaving the field.
    sender->setText(FromAnsi(t));
  }
  checking_ = false;
}

// Both texts are compared as lengths, not as strings, so "2.5" and "2.50" count as equal levels.
// An unreadable text takes part as 0.
bool TFrmNeueZone::ZBaseAboveZHeight() const {
  return ZoneLengthValue(Ansi(EdtZBase->text())) > ZoneLengthValue(Ansi(EdtZhite->text()));
}
bool TFrmNeueZone::ZBaseEqualsZHeight() const {
  return ZoneLengthValue(Ansi(EdtZBase->text())) == ZoneLengthValue(Ansi(EdtZhite->text()));
}

// The tests form one chain, so a single message appears per click and the dialog stays open at the
// field concerned. The level tests come last and require the base to lie strictly below the upper
// level. checking_ has to be cleared on both ways out, or the leave checks would stay off.
void TFrmNeueZone::BtnOKClicked() {
  checking_ = true;  // the boxes below take the focus; no leave checks meanwhile
  const QString name = EdtZonenKZ->text();
  const std::string ansi = Ansi(name);
  if (name.isEmpty()) {
    ErrorBox(kResOkEmpty, windowTitle());
    EdtZonenKZ->setText(initialName_);
    EdtZonenKZ->setFocus();
  } else if (name == initialName_ && !nameMayStay_) {
    ErrorBox(kResOkUnchanged, windowTitle());
    EdtZonenKZ->setText(initialName_);
    EdtZonenKZ->setFocus();
  } else if (!std::all_of(ansi.begin(), ansi.end(), [](char c) { return ZoneNameCharOk((unsigned char)c); })) {
    ErrorBox(kResNameUnchanged1, windowTitle());
    EdtZonenKZ->setFocus();
  } else if (ZBaseAboveZHeight()) {
    ErrorBox(kResBaseAbove, windowTitle());
    EdtZBase->setFocus();
  } else if (ZBaseEqualsZHeight()) {
    ErrorBox(kResBaseEqual, windowTitle());
    EdtZBase->setFocus();
  } else {
    checking_ = false;
    done(1);
    return;
  }
  checking_ = false;
}

// ---- The zone table editor -------------------------------------------------------------------

TFZoneEdit::TFZoneEdit(QWidget* parent) : TQxForm(parent) {
  setObjectName("FZoneEdit");
  setWindowTitle(QString::fromUtf8("Editor zón"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(516, 325);
  setMinimumSize(516, 200);
  setMaximumWidth(516);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(this);
  bar->setObjectName("ZEditToolBar");
  // The hint holds two texts divided by a bar: the part before it becomes caption and tool tip,
  // the part after it the status tip.
  auto tool = [bar](const char* name, const char* hint) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    const QString h = QString::fromUtf8(hint);
    b->setText(h.section('|', 0, 0));
    b->setToolTip(h.section('|', 0, 0));
    b->setStatusTip(h.section('|', 1));
    bar->addWidget(b);
    return b;
  };
  ZEditDruck = tool("ZEditDruck", "Tisk|Tisk definice zón.");
  bar->addSeparator();
  ZEditEinfuegen = tool("ZEditEinfuegen", "Vytvořit|Vytvořit novou zónu.");
  ZEditLoeschen = tool("ZEditLoeschen", "Vymazat|Vymazat stávající zónu.");
  layout->addWidget(bar);
  // Columns are name, base, upper level, zone height and ceiling, numbered from 0. The methods of
  // this class number rows from 1 while the widget counts from 0, hence the row + 1 and row - 1
  // wherever the two meet.
  StringGrid = new QTableWidget(0, 5, this);
  StringGrid->setObjectName("StringGrid");
  StringGrid->setHorizontalHeaderLabels(
      {ResQ(kResHdrZone), ResQ(kResHdrBase), ResQ(kResHdrHite), ResQ(kResHdrHeight), ResQ(kResHdrCeiling)});
  StringGrid->verticalHeader()->hide();
  StringGrid->verticalHeader()->setDefaultSectionSize(24);
  StringGrid->horizontalHeader()->setDefaultSectionSize(100);
  StringGrid->setTabKeyNavigation(true);
  layout->addWidget(StringGrid, 1);
  auto* panel = new QWidget(this);
  panel->setObjectName("POkCancel");
  panel->setFixedHeight(34);
  auto* pl = new QHBoxLayout(panel);
  ZoneAnpassen = new QCheckBox(QString::fromUtf8("Upravit sousední zóny"), panel);
  ZoneAnpassen->setObjectName("ZoneAnpassen");
  ZoneAnpassen->setChecked(true);
  BtnOK = new QPushButton("OK", panel);
  BtnOK->setObjectName("BtnOK");
  BtnCancel = new QPushButton("Storno", panel);
  BtnCancel->setObjectName("BtnCancel");
  pl->addWidget(ZoneAnpassen);
  pl->addStretch();
  pl->addWidget(BtnOK);
  pl->addWidget(BtnCancel);
  layout->addWidget(panel);
  StatusText = new QLabel(this);
  StatusText->setObjectName("EditZoneStatusBar");
  layout->addWidget(StatusText);
  QObject::connect(BtnOK, &QPushButton::clicked, this, [this] { done(1); });
  QObject::connect(BtnCancel, &QPushButton::clicked, this, [this] { done(2); });
  QObject::connect(ZEditLoeschen, &QToolButton::clicked, this, [this] { DeleteZone(); });
  QObject::connect(ZEditEinfuegen, &QToolButton::clicked, this, [this] { CreateZone(); });
  QObject::connect(ZEditDruck, &QToolButton::clicked, this, [this] { PrintZones(); });
  // The row is copied on entering it, before anything is typed, because an edited cell already
  // holds its new text when cellChanged arrives. The total row is not remembered.
  QObject::connect(StringGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (row >= 0 && row < ZoneRows()) RememberRow(row + 1);
  });
  QObject::connect(StringGrid, &QTableWidget::cellChanged, this, [this](int row, int column) {
    // Cells written by the code raise cellChanged too. Without this test a correction made by
    // CellEdited would start another CellEdited.
    if (!applying_) CellEdited(row + 1, column);
  });
  g_zoneEdit = this;
}

// Until FinishList sets hasTotal_, each row counts as a zone; afterwards the last one is left out.
int TFZoneEdit::ZoneRows() const { return std::max(0, StringGrid->rowCount() - (hasTotal_ ? 1 : 0)); }

// Creates the item if the cell has none yet. Editing is possible in columns 1 to 3 of zone rows;
// the name can be selected but not typed over, and the total row can be neither selected nor
// edited.
void TFZoneEdit::SetCell(int row, int column, const QString& text) {
  // The earlier state is put back at the end instead of false, so a call made while applying_ is
  // already set does not switch the edit handling on too early.
  const bool was = applying_;
  applying_ = true;
  QTableWidgetItem* it = StringGrid->item(row - 1, column);
  if (!it) {
    it = new QTableWidgetItem;
    StringGrid->setItem(row - 1, column, it);
  }
  it->setText(text);
  Qt::ItemFlags f = Qt::ItemIsEnabled;
  // The row's position at this moment decides its flags. A row that stops or starts being the last
  // one has to have its cells set again.
  const bool total = hasTotal_ && row == StringGrid->rowCount();
  if (!total && column != 4) f |= Qt::ItemIsSelectable;
  if (!total && column >= 1 && column <= 3) f |= Qt::ItemIsEditable;
  it->setFlags(f);
  applying_ = was;
}

QString TFZoneEdit::CellText(int row, int column) const {
  const QTableWidgetItem* it = StringGrid->item(row - 1, column);
  return it ? it->text() : QString();
}

double TFZoneEdit::CellValue(int row, int column, bool* ok) const {
  std::string t = Ansi(CellText(row, column));
  // With cleaning active, an empty cell or a word such as the "none" text turns into "0.0" and
  // reads as a valid 0, so ok does not reveal an empty cell.
  NumberTextClean(t);
  double v = 0;
  const bool good = StrToDis(Str255(t), v);
  if (ok) *ok = good;
  return good ? v : 0;
}

// Rows go in as they come, as FinishList sorts them. Calls belong before FinishList, since from
// then on the last row is treated as the total. The height is shown without sign, and a ceiling of
// 0 or less appears as the "none" text.
void TFZoneEdit::AddZoneRow(const std::string& name, float base, float hite, float ceiling) {
  const int row = StringGrid->rowCount() + 1;
  StringGrid->setRowCount(row);
  SetCell(row, 0, QString::fromStdString(plat::OemToUtf8(name)));
  SetCell(row, 1, FromAnsi(ZoneLengthText(base)));
  SetCell(row, 2, FromAnsi(ZoneLengthText(hite)));
  SetCell(row, 3, FromAnsi(ZoneLengthText(hite - base, false)));
  SetCell(row, 4, ceiling > 0 ? FromAnsi(ZoneLengthText(ceiling)) : ResQ(kResNone));
}

// Bubble sort by base, highest zone first. Texts are exchanged rather than rows, so the cells keep
// their flags. A remembered row may hold another zone afterwards, which is why the callers
// remember row 1 again.
void TFZoneEdit::SortRows() {
  const int n = ZoneRows();
  if (n < 2) return;
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int r = 1; r < n; ++r) {
      // The strict comparison keeps zones of equal base in their order; exchanging equal ones
      // would keep the outer loop running forever.
      if (CellValue(r, 1) < CellValue(r + 1, 1)) {
        for (int c = 0; c < 5; ++c) {
          const QString a = CellText(r, c), b = CellText(r + 1, c);
          SetCell(r, c, b);
          SetCell(r + 1, c, a);
        }
        swapped = true;
      }
    }
  }
}

// The total is the span from the lowest base to the highest upper level plus the ceiling of row 1,
// not a sum of heights, so gaps between zones count. Zones 0 to 3 and 3 to 6 with a top ceiling of
// 0.3 give 6.3. The total row has to exist, as the result goes into the last row.
void TFZoneEdit::UpdateTotal() {
  const int n = ZoneRows();
  double total = 0;
  if (n > 0) {
    double hi = -1e30, lo = 1e30;
    for (int r = 1; r <= n; ++r) {
      bool ok1 = false, ok2 = false;
      const double b = CellValue(r, 1, &ok1), h = CellValue(r, 2, &ok2);
      if (ok2) hi = std::max(hi, h);
      if (ok1) lo = std::min(lo, b);
    }
    if (hi > -1e30 && lo < 1e30) total = hi - lo;
    bool ok = false;
    const double ceiling = CellText(1, 4) == ResQ(kResNone) ? 0 : CellValue(1, 4, &ok);
    if (ok) total += ceiling;
  }
  SetCell(StringGrid->rowCount(), 3, FromAnsi(ZoneLengthText(float(total), false)));
}

void TFZoneEdit::UpdateStatus() {
  StatusText->setText(QString::fromStdString(DataItemsText(ZoneRows())));
}

void TFZoneEdit::UpdateDeleteButton() { ZEditLoeschen->setEnabled(ZoneRows() >= 1); }

// Meant to run once, after the last AddZoneRow. Sorting comes first, while the rows present are
// still zones without exception.
void TFZoneEdit::FinishList() {
  SortRows();
  const int row = StringGrid->rowCount() + 1;
  StringGrid->setRowCount(row);
  // Set before the cells are filled, so that SetCell recognises the new last row as the total and
  // makes it read-only.
  hasTotal_ = true;
  SetCell(row, 0, ResQ(kResTotal));
  for (int c = 1; c < 5; ++c) SetCell(row, c, QString());
  UpdateTotal();
  UpdateStatus();
  if (ZoneRows() >= 1) RememberRow(1);
}

// Both counts come back as 0 when the dialog is cancelled. The table itself keeps its edited cells
// then, so the return value decides whether its rows may be used.
bool TFZoneEdit::RunZoneEditor(int32_t& deleted, int32_t& created) {
  UpdateDeleteButton();
  const bool ok = exec() == 1;
  deleted = ok ? deleted_ : 0;
  created = ok ? created_ : 0;
  return ok;
}

// Includes the total row once the list is finished; ReadZoneRow therefore accepts numbers up to
// one less.
int TFZoneEdit::ZoneRowCount() const { return StringGrid->rowCount(); }

// The levels are parsed from the displayed texts, so they are as exact as the drawing's unit
// format shows them. For a row in range, base and hite are set even when the result is false, an
// unreadable one to 0.
bool TFZoneEdit::ReadZoneRow(int n, std::string& name, float& base, float& hite) const {
  if (n < 1 || n > ZoneRowCount() - 1) return false;
  name = plat::Utf8ToOem(CellText(n, 0).toStdString());
  bool ok1 = false, ok2 = false;
  base = float(CellValue(n, 1, &ok1));
  hite = float(CellValue(n, 2, &ok2));
  return ok1 && ok2;
}

// Keeps columns 0 to 3, so the index in remembered_ equals the column number. The ceiling is left
// out because it cannot be edited.
void TFZoneEdit::RememberRow(int row) {
  remembered_.clear();
  for (int c = 0; c < 4; ++c) remembered_ << CellText(row, c);
  rememberedRow_ = row;
}

void TFZoneEdit::RestoreRow(int row) {
  // A copy belonging to another row must not be written here, as it would overwrite this zone with
  // a different one.
  if (rememberedRow_ != row || remembered_.size() < 4) return;
  for (int c = 0; c < 4; ++c) SetCell(row, c, remembered_[c]);
  RememberRow(row);
}

// Brings the three dependent values of a row back into agreement. A new height keeps the base and
// moves the upper level: base 3 and height 2.5 give 5.5. A new base or upper level recomputes the
// height. A negative height restores the whole row and returns false; zero is accepted, unlike in
// the new zone dialog.
bool TFZoneEdit::CheckRowLevels(int row, int column) {
  const double B = CellValue(row, 1);
  if (column == 3) {
    const double H = CellValue(row, 3);
    if (H < 0) {
      ErrorBox(kResNegative, windowTitle());
      RestoreRow(row);
      return false;
    }
    SetCell(row, 2, FromAnsi(ZoneLengthText(float(B + H))));
  } else {
    const double Z = CellValue(row, 2);
    if (Z < B) {
      ErrorBox(kResBelowBase, windowTitle());
      RestoreRow(row);
      return false;
    }
    SetCell(row, 3, FromAnsi(ZoneLengthText(float(Z - B), false)));
  }
  return true;
}

// Shifts the base of the next higher zone by d and keeps its upper level. If a zone 0 to 3 is
// raised to 3.5, d is 0.5 and a zone 3 to 6 above becomes 3.5 to 6 with height 2.5. Shifting
// instead of equating the levels preserves an existing gap. If the neighbour would turn negative,
// the edited row is taken back and the neighbour stays.
void TFZoneEdit::AdjustZoneAbove(int row, double d) {
  const int r = row - 1;
  const double base = CellValue(r, 1) + d, hite = CellValue(r, 2);
  if (base > hite) {
    ErrorBox(kResAboveAbove, windowTitle());
    RestoreRow(row);
    return;
  }
  SetCell(r, 1, FromAnsi(ZoneLengthText(float(base))));
  SetCell(r, 3, FromAnsi(ZoneLengthText(float(hite - base), false)));
}

// Mirror of AdjustZoneAbove: the upper level of the next lower zone moves and its base stays.
// Raising a base from 3 to 3.2 turns a zone 0 to 3 below into 0 to 3.2.
void TFZoneEdit::AdjustZoneBelow(int row, double d) {
  const int r = row + 1;
  const double base = CellValue(r, 1), hite = CellValue(r, 2) + d;
  if (base > hite) {
    ErrorBox(kResBelowBelow, windowTitle());
    RestoreRow(row);
    return;
  }
  SetCell(r, 2, FromAnsi(ZoneLengthText(float(hite))));
  SetCell(r, 3, FromAnsi(ZoneLengthText(float(hite - base), false)));
}

void TFZoneEdit::CellEdited(int row, int column) {
  // Names, ceilings and the total row carry no level the user may change, so their changes end
  // here.
  if (row < 1 || row > ZoneRows() || column < 1 || column > 3) return;
  std::string t = Ansi(CellText(row, column));
  NumberTextClean(t);
  // Cleaned text consists of number characters, so this can fail only while NoUnitMarks keeps
  // other characters in place.
  if (!NumberTextValid(t)) return;  // left in its cell without a message
  // The old value of the column, as the row was remembered.
  double oldValue = 0;
  if (rememberedRow_ == row && remembered_.size() >= 4) oldValue = ZoneLengthValue(Ansi(remembered_[column]));
  // For column 3 this is the change in height, which equals the change of the upper level because
  // the base stays fixed. It can therefore be passed to AdjustZoneAbove for both columns.
  const double d = ZoneLengthValue(t) - oldValue;
  if (CheckRowLevels(row, column)) {
    const bool adjust = ZoneAnpassen->isChecked() && ZoneRows() >= 2;
    // The row limits keep the adjustment inside the zones: the lowest zone has just the total row
    // under it, and the first zone has nothing above.
    if (column == 1 && adjust && row < ZoneRows()) AdjustZoneBelow(row, d);
    if (column != 1 && adjust && row > 1) AdjustZoneAbove(row, d);
    UpdateTotal();
    // The accepted values become the starting point for the next edit; otherwise a second change
    // in the same row would shift the neighbour by the first difference again.
    RememberRow(row);
  }
}

void TFZoneEdit::EditCell(int row, int column, const QString& text) {
  // Has to happen before SetCell, as the old value is lost once the new text is in the cell.
  if (rememberedRow_ != row) RememberRow(row);
  SetCell(row, column, text);
  // Called directly because SetCell suppresses the change signal.
  CellEdited(row, column);
}

bool TFZoneEdit::ZoneNameExists(const QString& name) const {
  // The comparison is exact, so names differing just in upper and lower case count as different
  // zones.
  for (int r = 1; r <= ZoneRows(); ++r)
    if (CellText(r, 0) == name) return true;
  return false;
}

void TFZoneEdit::InsertZoneRow(const TEntry& e) {
  const QString name = QString::fromStdString(e.name);
  if (ZoneNameExists(name)) {
    ErrorBox(kResZoneExists, windowTitle());
    return;
  }
  // The new zone takes the place of the total row, whose texts move down one row first. Growing
  // the table beforehand also makes SetCell give the old position the editable flags of a zone.
  const int totalRow = StringGrid->rowCount();
  StringGrid->setRowCount(totalRow + 1);
  for (int c = 0; c < 5; ++c) SetCell(totalRow + 1, c, CellText(totalRow, c));
  SetCell(totalRow, 0, name);
  SetCell(totalRow, 1, QString::fromStdString(e.zBase));
  SetCell(totalRow, 2, QString::fromStdString(e.zHite));
  const double b = ZoneLengthValue(plat::Utf8ToAnsi(e.zBase)), h = ZoneLengthValue(plat::Utf8ToAnsi(e.zHite));
  SetCell(totalRow, 3, FromAnsi(ZoneLengthText(float(std::fabs(h - b)), false)));
  SetCell(totalRow, 4, ResQ(kResNone));
  for (int c = 0; c < 5; ++c) SetCell(totalRow + 1, c, CellText(totalRow + 1, c));  // the total row's flags
  UpdateDeleteButton();
  SortRows();
  UpdateTotal();
  UpdateStatus();
  if (ZoneRows() >= 1) RememberRow(1);
}

// Neighbours are not moved, so deleting the middle one of the zones 0 to 3, 3 to 6 and 6 to 9
// leaves a gap and the total stays 9.
void TFZoneEdit::DeleteZone() {
  int row = StringGrid->currentRow() + 1;
  // No current row, or the total row, falls back to the first zone.
  if (row < 1 || row > ZoneRows()) row = 1;
  if (ZoneRows() < 1) return;
  std::string ask = Res(kResDeleteAsk);
  const size_t at = ask.find("%s");
  if (at != std::string::npos) ask.replace(at, 2, Ansi(CellText(row, 0)));
  if (plat::MessageBox(ask, Ansi(windowTitle()), plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) return;
  ++deleted_;
  StringGrid->removeRow(row - 1);
  UpdateDeleteButton();
  UpdateStatus();
  UpdateTotal();
  // The removed row's copy is out of date. If the last zone went, the number is lowered to the new
  // last one.
  if (ZoneRows() >= 1) RememberRow(std::min(row, ZoneRows()));
}

void TFZoneEdit::CreateZone() {
  TFrmNeueZone dlg(this);
  TEntry e;
  bool mayStay = true;
  const int row = StringGrid->currentRow() + 1;
  if (row >= 1 && row <= ZoneRows() && ZEditLoeschen->isEnabled()) {
    e.name = CellText(row, 0).toStdString();
    e.zBase = CellText(row, 1).toStdString();
    e.zHite = CellText(row, 2).toStdString();
    // The proposal copies an existing zone, and InsertZoneRow would reject its name as a
    // duplicate, so the dialog has to insist on another one.
    mayStay = false;
  } else {
    // The first storey from 0 to 2.5 m, in the drawing's unit as the table
    // shows its heights. The written proposal is the bare texts "0.00" and
    // "2.50": read in the drawing's unit (millimetres on the shipped station)
    // they make a zone 2.5 mm high, so the same levels are written as lengths
    // in the drawing's unit format instead. The name "1NP" is the Czech form
    // of the written "EG".
    constexpr float kMetre = 1259.8425f;  // the drawing's units of one metre
    e.name = plat::AnsiToUtf8(Res(kResDefaultName));
    e.zBase = plat::AnsiToUtf8(ZoneLengthText(0, false));
    e.zHite = plat::AnsiToUtf8(ZoneLengthText(2.5f * kMetre, false));
  }
  if (!dlg.ShowNewZoneDialog(e, mayStay)) return;
  ++created_;
  InsertZoneRow(e);
}

// Expects a finished list, since the last row is printed as the total. The texts are handled in
// ANSI, where one byte is one character, so string sizes serve as column widths; in UTF-8 the
// accented letters would disturb the alignment.
std::vector<std::string> TFZoneEdit::ZonePrintLines() const {
  std::vector<std::string> lines;
  // The header line and the ends of its columns.
  std::string header;
  size_t L[4] = {};
  for (int c = 0; c < 5; ++c) {
    header += Ansi(StringGrid->horizontalHeaderItem(c)->text());
    if (c < 4) {
      header += ' ';
      // Position just behind each heading and its blank. The headings in kTexts give 5, 12, 20 and
      // 31, and the last one ends at 36, the length of the ruled lines.
      L[c] = header.size();
    }
  }
  const int rows = StringGrid->rowCount();
  for (int i = 0; i <= rows; ++i) {
    if (i == rows && i > 0) lines.push_back(std::string(36, '='));
    if (i == 0) {
      lines.push_back(header);
      lines.push_back(std::string(36, '-'));
      continue;
    }
    if (i == rows) {
      const std::string label = Ansi(CellText(i, 0)), total = Ansi(CellText(i, 3));
      // Ends the total under the zone heights, at position 30. For "Celkem:" and "5.00" the
      // padding is 31 - 4 - 7 - 1 = 19.
      const long pad = long(L[3]) - long(total.size()) - long(label.size()) - 1;
      lines.push_back(label + std::string(size_t(std::max(0L, pad)), ' ') + total);
      continue;
    }
    std::string line = Ansi(CellText(i, 0));
    if (line.size() < 4) line.resize(4, ' ');
    for (int c = 1; c <= 3; ++c) {
      const std::string t = Ansi(CellText(i, c));
      const long pad = long(L[c]) - long(t.size()) - long(L[c - 1]);
      // Right-aligns the text in its column. The signed difference and the limit at 0 matter for a
      // text wider than its column: it pushes the rest of the line right, while an unsigned
      // difference would wrap to a huge count.
      line += std::string(size_t(std::max(0L, pad)), ' ') + t;
    }
    line += ' ' + Ansi(CellText(i, 4));
    lines.push_back(line);
  }
  return lines;
}

void TFZoneEdit::PrintZones() {
  // The printout goes to a text file the user names (the printer queue
  // takes text files as they are).
  const QString name = QFileDialog::getSaveFileName(this, ResQ(kResHdrZone), QString(), "*.txt");
  if (name.isEmpty()) return;
  std::string text;
  for (const std::string& l : ZonePrintLines()) text += plat::AnsiToUtf8(l) + '\n';
  // Written whole or not at all, and a failed write is said rather than
  // left as an empty or cut file.
  if (!plat::WriteFileAtomicNative(name.toStdString(), text))
    plat::MessageBox(plat::Utf8ToAnsi("Soubor " + name.toStdString() + " nelze zapsat, výpis zón nebyl uložen."),
                     Ansi(windowTitle()), plat::MB_OK | plat::MB_ICONERROR);
}

// ---- Installation ------------------------------------------------------------------------------

TFZoneEdit::~TFZoneEdit() {
  // The factory refuses a new editor while this pointer is set, so it has to be released here. The
  // comparison keeps a different editor's registration intact.
  if (g_zoneEdit == this) g_zoneEdit = nullptr;
}

// ---- The room label style form ------------------------------------------------------------

namespace {
std::string RealText(float v) {
  Str255 t;
  RealToStr(t, v);
  return TrimBlanks(t.str());
}
// StrToReal signals success with 0, hence the comparison.
bool RealFrom(const std::string& text, float& v) { return StrToReal(Str255(TrimBlanks(text)), v) == 0; }
}  // namespace

// Merges two sources: height, style name, slant, aspect and spacing come from the room line, face
// and bold or italic state from the text settings. The line distance is passed as a factor, not as
// a fixed distance.
void RoomLineToStyle(const TRoomSettings& r, int16_t kind, const TTextSettings& settings, TStyleData& style) {
  const TRoomLine l = RoomLineStored(r, RecordKindToLine(kind));
  style.StyleName = l.style;
  style.Face = settings.fontText;
  Str255 h;
  LenToEditStr(h, l.height);
  style.Height = h.str();
  StyleSetBoldItalic(style, settings.settingA, settings.settingB, settings.winFont, l.slant,
                     TextBoldWeight(settings, 3));
  style.Aspect = RealText(l.aspect);
  style.LineDistFixed = false;
  style.LineDistFix = 0;
  style.LineDistance = RealText(l.spacing);
}

void RoomLineFromStyle(const TStyleData& style, int16_t kind, TRoomSettings& r, TTextSettings& settings) {
  const int line = RecordKindToLine(kind);
  // Starts from the stored line, so a height, angle, aspect or spacing that cannot be read or is
  // too small leaves the previous value standing.
  TRoomLine l = RoomLineStored(r, line);
  double len = 0;
  if (EditStrToLen(Str255(style.Height), len) && len > 0) l.height = float(len);
  // The room line takes at most eight characters of the name, while the text settings below
  // receive it in full.
  l.style = style.StyleName.substr(0, 8);
  float v = 0;
  if (!style.Italic) l.slant = 0;
  else if (RealFrom(AngleTextToRadians(style.ItalicAngle), v)) l.slant = v;
  if (RealFrom(style.Aspect, v) && v > 0.001f) l.aspect = v;
  const double spacing = style.LineSpacing();
  if (spacing > 0.001) l.spacing = float(spacing);
  RoomLineStore(r, line, l);
  settings.styleName = style.StyleName;
  settings.fontText = style.Face;
  settings.winFont = style.Face.empty() || style.Face[0] != 'S';
  settings.settingA = style.Bold;
  settings.settingB = style.Italic;
  // An upright style sets the line's slant to 0 but leaves the angle in the text settings as it
  // was.
  if (style.Italic) settings.settingD = l.slant;
  settings.settingG = style.LineDistFixed;
  settings.settingE = style.LineDistFix;
  settings.settingF = l.spacing;
}

bool TextStyleDialogRecord(int16_t kind, TRoomSettings& r) {
  constexpr int16_t kCaller = 6;
  const int16_t stored = RecordKindToStyle(kind);
  TFrmTextStyle form(QApplication::activeWindow());
  form.SetCaller(kCaller);
  form.SetStyleFile(StyleFileName(false, true));
  TTextSettings settings;
  // Read before the form opens and written back after OK, so settings that RoomLineFromStyle does
  // not touch keep their values.
  GetTextSettings(stored, settings);
  TStyleData style;
  style.FileName = form.CurrentStyleFile();
  RoomLineToStyle(r, kind, settings, style);
  form.ShowStyle(style);
  // Leaving here on cancel comes before the first store, so room settings, style file and text
  // settings are unchanged.
  if (form.exec() != QDialog::Accepted) return false;
  TStyleData result;
  result.FileName = form.CurrentStyleFile();
  form.FormToStyle(result);
  RoomLineFromStyle(result, kind, r, settings);
  StyleFileStore(form.CurrentStyleFile());
  PutTextSettings(stored, settings);
  return true;
}

void ChangeFormsInstall(bool on) {
  RoomLabelStyleForm() = on ? &TextStyleDialogRecord : nullptr;
  ZoneTableFormFactory() = on ? [] {
    // With an editor already open the caller receives an empty pointer; otherwise it owns the new
    // form. Both returns spell out the same type because a lambda's deduced return types have to
    // agree.
    if (g_zoneEdit) return std::unique_ptr<IZoneTableForm>();
    return std::unique_ptr<IZoneTableForm>(new TFZoneEdit(QApplication::activeWindow()));
  } : TZoneTableFactory(nullptr);
  ChangeTextForm() = on ? [](TChangeData& d) {
    bool ok = false;
    ChangeTextDialog(d, ok);
    return ok;
  } : TChangeTextForm(nullptr);
}
