// The railing dialogs: the extended railing input (232) on one railing
// record, and the handrail kink settings (250) it opens.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <cmath>
#include <cstring>

#include "design/dialogs/stairs/treppendlg.h"
#include "platform/text/codepage.h"

namespace {

// The twelve lengths of the record in the dialog's order, with their
// edits, labels and unit labels.
struct LengthRow {
  int label, edit, unit;
  const char* caption;
};
// The index is the key that ties this table to laengen and RecordLength: row 6 is the bar spacing
// in all three. Moving a row means moving it everywhere, including the fixed indices 3, 8, 9 and
// 11 used below.
const LengthRow kRows[12] = {
    // Labels as this dialog is documented, blanks and colons too: " :" where it is written so.
    {1019, 1020, 1021, "Výška : (h)"},      {1016, 1017, 1018, "Tloušťka :"},
    {1013, 1014, 1015, "Šířka :"},          {1010, 1011, 1012, "Průměr :"},
    {1052, 1053, 1054, "Tloušťka :"},       {1049, 1050, 1051, "Šířka :"},
    {1780, 1059, 1060, "Největší rozestup :"}, {1046, 1047, 1048, "Průměr :"},
    {1032, 1033, 1034, "Tloušťka :"},       {1029, 1030, 1031, "Šířka :"},
    {1040, 1041, 1042, "Délka :"},          {1026, 1027, 1028, "Průměr :"}};
// The order width, thickness, distance must match the stringer array in DoDataExchange.
const LengthRow kStringer[3] = {{30001, 1024, 1025, "Šířka :"},
                                {30002, 1037, 1038, "Tloušťka :"},
                                {30003, 1039, 1058, "Střední vzdálenost měřená\nod přední hrany stupňů :"}};

// Null for 3 and 11, the handrail and post diameters. The record holds those two as floats, so
// Init and accept copy them separately and test the pointer for the rest.
double* RecordLength(GelaenderRecord* r, int i) {
  double* d[12] = {&r->dHoehe,      &r->dHandlaufHoehe, &r->dSeitenmass1, nullptr,
                   &r->dStabTiefe,  &r->dStabBreite,    &r->dStabAbstand, &r->dStabDurchmesser,
                   &r->dPfostenTiefe, &r->dSeitenmass2, &r->dPfostenHoehe, nullptr};
  return d[i];
}

// The factor from centimetres to the unit, rounded to six decimals.
double RoundedFactor(CMassEinheit& mass, int32_t unit) {
  float f = 1;
  mass.FactorFromCm(unit, &f);
  // A float factor of 0.01 widens to 0.0099999998; rounding makes it 0.01, so converted lengths
  // come out even.
  return std::round(double(f) * 1e6) / 1e6;
}

}  // namespace

QString BauartCaption(int32_t bauart) {
  // Anything outside 9 to 11 is treated as 8. So 8 and 0 both give text 62147, and 11 gives 62150.
  if (bauart < 9 || bauart > 11) bauart = 8;
  return DesignText(62147 + (bauart - 8));
}

// Only builds the controls and keeps the pointer. The record is first read in Init, when the
// dialog is shown, so the caller can set the public members between construction and exec. The
// record must outlive the dialog, as accept writes to it.
CGelaendereingabeDlg::CGelaendereingabeDlg(QWidget* parent, GelaenderRecord* record, int32_t unit)
    : CDesignDialog(232, parent), record_(record), unit_(unit) {
  setWindowTitle(QString::fromUtf8("Rozšířené zadání zábradlí"));
  auto* construction = new QGroupBox(this);
  construction->setGeometry(10, 10, 620, 56);
  AddControl(1002, construction);
  const char* kinds[4] = {"s obloukem madla", "Klasický", "s výplní", "Moderní"};
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(kinds[i]), this);
    // All radio buttons here have the dialog as parent, and Qt would treat them as one exclusive
    // group. With that off, ShowChoices sets the marks of each group from the members.
    r->setAutoExclusive(false);
    r->setGeometry(20 + 150 * i, 32, 140, 22);
    AddControl(1004 + i, r);
    connect(r, &QRadioButton::clicked, this, [this, i] {
      bauart = 8 + i;
      ControlAs<QGroupBox>(1002)->setTitle(BauartCaption(bauart));
      // Must run before ShowChoices, because it may change the handrail and post choices that
      // ShowChoices then displays.
      UpdateEnabling();
      ShowChoices();
      UpdateData(false);
    });
  }
  // The click handler keeps the member's address, so it has to be a member of this dialog and not
  // a local variable.
  auto addRadio = [this](int id, const char* text, int x, int y, int32_t* member, int32_t value) {
    auto* r = new QRadioButton(QString::fromUtf8(text), this);
    r->setAutoExclusive(false);
    r->setGeometry(x, y, 110, 22);
    AddControl(id, r);
    connect(r, &QRadioButton::clicked, this, [this, member, value] {
      *member = value;
      UpdateEnabling();
      ShowChoices();
    });
  };
  auto addRow = [this](const LengthRow& row, int x, int y) {
    auto* l = new QLabel(QString::fromUtf8(row.caption), this);
    // A caption with a line break gets a taller label; in these tables that is the third stringer
    // row.
    l->setGeometry(x, y, 130, std::strchr(row.caption, '\n') ? 32 : 22);
    AddControl(row.label, l);
    auto* e = new QLineEdit(this);
    e->setGeometry(x + 135, y, 70, 22);
    AddControl(row.edit, e);
    auto* u = new QLabel("cm", this);
    u->setGeometry(x + 210, y + 2, 30, 20);
    AddControl(row.unit, u);
  };
  // Handrail, bars, posts, stringer in four columns.
  const struct {
    int id;
    const char* title;
    int x;
  } groups[] = {{1003, "Madlo", 10}, {1036, "Příčky", 330}, {1023, "Sloupky", 10}, {1779, "Spodní pás / schodnice", 330}};
  for (int g = 0; g < 4; ++g) {
    auto* box = new QGroupBox(QString::fromUtf8(groups[g].title), this);
    box->setGeometry(groups[g].x, g < 2 ? 74 : 290, 300, 208);
    // The boxes are siblings of the controls they surround, not their parents, so they are put at
    // the bottom of the stack to keep from covering them.
    box->lower();
    AddControl(groups[g].id, box);
  }
  addRadio(1008, "obloukový", 20, 98, &handlauf, 2);
  addRadio(1009, "obdélníkový", 140, 98, &handlauf, 1);
  // The rows are placed in reading order, diameter first, which is the reverse of their index
  // order.
  addRow(kRows[3], 20, 124), addRow(kRows[2], 20, 150), addRow(kRows[1], 20, 176), addRow(kRows[0], 20, 202);
  auto* kinks = new QCheckBox(QString::fromUtf8("Rozmístit zalomení"), this);
  kinks->setGeometry(20, 250, 140, 22);
  AddControl(1776, kinks);
  auto* settings = new QPushButton(QString::fromUtf8("Nastavení..."), this);
  settings->setGeometry(170, 248, 110, 26);
  AddControl(1778, settings);
  connect(settings, &QPushButton::clicked, this, [this] { OpenKinks(); });
  addRadio(1044, "obloukový", 340, 98, &stab, 2);
  addRadio(1045, "obdélníkový", 460, 98, &stab, 1);
  addRow(kRows[7], 340, 124), addRow(kRows[5], 340, 150), addRow(kRows[4], 340, 176), addRow(kRows[6], 340, 202);
  addRadio(1055, "obloukový", 20, 314, &pfostenArt, 2);
  addRadio(1056, "obdélníkový", 120, 314, &pfostenArt, 1);
  addRadio(1057, "Elegantní", 220, 314, &pfostenArt, 5);
  addRow(kRows[11], 20, 340), addRow(kRows[9], 20, 366), addRow(kRows[8], 20, 392), addRow(kRows[10], 20, 418);
  auto* pick = new QLabel(QString::fromUtf8("Vybrat :"), this);
  pick->setGeometry(20, 448, 100, 22);
  AddControl(1043, pick);
  auto* combo = new QComboBox(this);
  combo->setGeometry(125, 446, 170, 24);
  AddControl(1035, combo);
  // The activated signal comes only from a choice by the user, so setting the index in Init does
  // not overwrite the record's post sizes.
  connect(combo, &QComboBox::activated, this, [this](int index) {
    // The edits are taken over first, because the UpdateData(false) at the end would otherwise
    // replace typed text with older values.
    if (!UpdateData(true) || index < 0 || size_t(index) >= pfosten.size()) return;
    pfostenIndex = index;
    const double f = RoundedFactor(mass_, unit_);
    pfostenObjekt = pfosten[size_t(index)].objekt;
    // The list holds centimetres and laengen the display unit. With a factor of 10 a post 8 wide
    // is entered as 80. Index 9 is the post's width and 8 its thickness.
    laengen[9] = pfosten[size_t(index)].breite * f;
    laengen[8] = pfosten[size_t(index)].dicke * f;
    UpdateData(false);
  });
  for (int i = 0; i < 3; ++i) addRow(kStringer[i], 340, 314 + 30 * i);
  AddOkCancel(this, 420, 510);
  resize(640, 548);
  setFixedSize(size());
}

void CGelaendereingabeDlg::showEvent(QShowEvent* e) {
  CDesignDialog::showEvent(e);
  // Init must run once only: a second run would add the posts to the combo again and scale the
  // stringer and kink values twice.
  if (!initialised_) {
    initialised_ = true;
    Init();
  }
}

void CGelaendereingabeDlg::Convert(bool toDisplay) {
  const double f = RoundedFactor(mass_, unit_);
  // The way back divides by the same factor, and a factor of 0 is replaced by 1 to avoid a
  // division by zero. At 10, a height of 90 becomes 900 and then 90 again. The values are scaled
  // in place, so the two directions have to alternate.
  const double k = toDisplay ? f : (f != 0 ? 1 / f : 1);
  for (double& v : laengen) v *= k;
  for (double* v : {&wangeBreite, &wangeDicke, &wangeAbstand, &knickLinks, &knickRechts}) *v *= k;
}

void CGelaendereingabeDlg::Init() {
  QString unitText;
  // If no unit text can be loaded, the labels keep the "cm" given to them at construction.
  if (mass_.LoadUnitText(unit_, &unitText)) {
    for (const LengthRow& r : kRows) ControlAs<QLabel>(r.unit)->setText(unitText);
    for (const LengthRow& r : kStringer) ControlAs<QLabel>(r.unit)->setText(unitText);
  }
  if (!wangeEditierbar)
    for (int id : {1024, 1037, 1039}) Control(id)->setEnabled(false);
  // Unknown codes in the record fall back to a default, here and in the next three lines, so that
  // one button of each group always matches.
  bauart = record_->lStil >= 9 && record_->lStil <= 11 ? record_->lStil : 8;
  handlauf = record_->lHandlaufForm == 2 ? 2 : 1;
  pfostenArt = record_->lPfostenArt == 2 || record_->lPfostenArt == 5 ? record_->lPfostenArt : 1;
  stab = record_->lStabForm == 2 ? 2 : 1;
  for (int i = 0; i < 12; ++i)
    if (double* d = RecordLength(record_, i)) laengen[i] = *d;
  laengen[3] = record_->fHandlaufDurchmesser;
  laengen[11] = record_->fPfostenDurchmesser;
  // The name is read as 12 bytes that need not end in a zero; the thirteenth byte makes sure the
  // string ends.
  char name[13] = {};
  std::memcpy(name, record_->cPfostenName, 12);
  pfostenObjekt = name;
  // Has to follow the reading of all twelve lengths. It also scales the stringer and kink values,
  // which the caller supplied in centimetres.
  Convert(true);
  auto* combo = ControlAs<QComboBox>(1035);
  if (!pfosten.empty()) {
    pfostenIndex = -1;
    for (size_t i = 0; i < pfosten.size(); ++i) {
      combo->addItem(QString::fromStdString(plat::AnsiToUtf8(pfosten[i].bezeichnung)));
      // The first match wins, even if a later entry bears the same name.
      if (pfostenIndex < 0 && plat::AnsiSameText(pfosten[i].objekt, pfostenObjekt)) pfostenIndex = int(i);
    }
    // With no match the first post is selected and its name taken over, so accept stores that name
    // even if the user never touched the combo.
    if (pfostenIndex < 0) pfostenIndex = 0;
    combo->setCurrentIndex(pfostenIndex);
    pfostenObjekt = pfosten[size_t(pfostenIndex)].objekt;
  }
  ControlAs<QCheckBox>(1776)->setChecked(knickeAnordnen != 0);
  UpdateEnabling();
  ShowChoices();
  ControlAs<QGroupBox>(1002)->setTitle(BauartCaption(bauart));
  UpdateData(false);
}

// Setting a mark from code does not emit clicked, so this can be called from the click handlers
// without starting them again.
void CGelaendereingabeDlg::ShowChoices() {
  for (int i = 0; i < 4; ++i) ControlAs<QRadioButton>(1004 + i)->setChecked(bauart == 8 + i);
  ControlAs<QRadioButton>(1008)->setChecked(handlauf == 2);
  ControlAs<QRadioButton>(1009)->setChecked(handlauf != 2);
  ControlAs<QRadioButton>(1044)->setChecked(stab == 2);
  ControlAs<QRadioButton>(1045)->setChecked(stab != 2);
  ControlAs<QRadioButton>(1055)->setChecked(pfostenArt == 2);
  ControlAs<QRadioButton>(1056)->setChecked(pfostenArt == 1);
  ControlAs<QRadioButton>(1057)->setChecked(pfostenArt == 5);
}

// Does more than its name says: for bauart 8 it also corrects the choices themselves, so callers
// run ShowChoices afterwards.
void CGelaendereingabeDlg::UpdateEnabling() {
  auto enable = [this](std::initializer_list<int> ids, bool on) {
    for (int id : ids)
      if (QWidget* w = Control(id)) w->setEnabled(on);
  };
  const bool krumm = bauart == 8;
  if (krumm && handlauf == 2) handlauf = 1;
  // With bauart 8 a click on another post type sets the member, this line puts it back to 1, and
  // the ShowChoices that follows moves the mark back.
  if (krumm) pfostenArt = 1;
  enable({1010, 1011, 1012}, handlauf == 2);
  enable({1013, 1014, 1015, 1016, 1017, 1018}, handlauf != 2);
  enable({1008, 1776, 1778}, !krumm);
  enable({1026, 1027, 1028}, pfostenArt == 2);
  enable({1029, 1030, 1031, 1032, 1033, 1034}, pfostenArt == 1);
  // The picker needs both post type 5 and a list to pick from.
  enable({1043, 1035}, pfostenArt == 5 && !pfosten.empty());
  enable({1040, 1041, 1042}, true);
  enable({1057}, !pfosten.empty());
  // Style 10 has a filling in place of bars, so all the bar controls are off whatever stab holds.
  const bool filled = bauart == 10;
  enable({1044, 1045, 1780, 1059, 1060}, !filled);
  enable({1046, 1047, 1048}, !filled && stab == 2);
  enable({1049, 1050, 1051, 1052, 1053, 1054}, !filled && stab != 2);
}

void CGelaendereingabeDlg::DoDataExchange(CDataExchange* dx) {
  for (int i = 0; i < 12; ++i) {
    DDX_ExprDouble(dx, kRows[i].edit, laengen[i]);
    // The limits apply to the values as displayed, not to centimetres. The bar spacing at index 6
    // has the lower maximum of 9999. The loop also goes through rows that are disabled at the
    // moment.
    DDV_MinMaxFloat(dx, kRows[i].edit, laengen[i], 0, i == 6 ? 9999 : 99999);
  }
  double* stringer[3] = {&wangeBreite, &wangeDicke, &wangeAbstand};
  for (int i = 0; i < 3; ++i) {
    DDX_ExprDouble(dx, kStringer[i].edit, *stringer[i]);
    DDV_MinMaxFloat(dx, kStringer[i].edit, *stringer[i], 0, 99999);
  }
  // Only the way from box to member is handled here; Init sets the box itself.
  if (dx->save) knickeAnordnen = ControlAs<QCheckBox>(1776)->isChecked() ? 1 : 0;
}

void CGelaendereingabeDlg::accept() {
  if (!UpdateData(true)) return;
  // Returns everything to centimetres before it is stored. The caller also reads the stringer and
  // kink members after exec and gets them in centimetres.
  Convert(false);
  record_->lStil = bauart;
  record_->lHandlaufForm = handlauf;
  record_->lStabForm = stab;
  record_->lPfostenArt = pfostenArt;
  for (int i = 0; i < 12; ++i)
    if (double* d = RecordLength(record_, i)) *d = laengen[i];
  record_->fHandlaufDurchmesser = float(laengen[3]);
  record_->fPfostenDurchmesser = float(laengen[11]);
  std::memset(record_->cPfostenName, 0, sizeof record_->cPfostenName);
  // At most 11 characters are copied into the zeroed field, so a name of 14 is cut to 11 and a
  // zero byte follows it.
  std::memcpy(record_->cPfostenName, pfostenObjekt.data(), std::min<size_t>(pfostenObjekt.size(), 11));
  UpdateData(false);
  CDesignDialog::accept();
}

// Passes the values on in the display unit, so they need no conversion either way. The edits are
// read first so that the distance handed over is the one now typed, and cancelling changes
// nothing.
void CGelaendereingabeDlg::OpenKinks() {
  if (!UpdateData(true)) return;
  CHandlaufknickeDlg d(nullptr, unit_);
  d.wangeSichtbar = wangeEditierbar ? 1 : 0;
  d.links = knickLinks, d.rechts = knickRechts, d.abstand = wangeAbstand;
  DialogOpened(&d);
  if (d.exec() != QDialog::Accepted) return;
  knickLinks = d.links, knickRechts = d.rechts, wangeAbstand = d.abstand;
  UpdateData(false);
}

CHandlaufknickeDlg::CHandlaufknickeDlg(QWidget* parent, int32_t) : CDesignDialog(250, parent) {
  setWindowTitle(QString::fromUtf8("Nastavení zalomení madla"));
  auto* criterion = new QGroupBox(QString::fromUtf8("Kritérium zalomení"), this);
  criterion->setGeometry(10, 10, 380, 110);
  AddControl(1788, criterion);
  const struct {
    int id;
    const char* text;
    int y;
  } radios[] = {{1796, "U levého madla", 32}, {1797, "U pravého madla", 56}};
  for (const auto& r : radios) {
    auto* b = new QRadioButton(QString::fromUtf8(r.text), this);
    b->setAutoExclusive(false);
    b->setGeometry(20, r.y, 200, 22);
    AddControl(r.id, b);
    // A copy for the click handler, which runs long after the loop variable is gone.
    const int id = r.id;
    connect(b, &QRadioButton::clicked, this, [this, id] { Select(id); });
  }
  auto row = [this](int label, int edit, int unit, const char* text, int y) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setGeometry(20, y, 220, 22);
    AddControl(label, l);
    auto* e = new QLineEdit(this);
    e->setGeometry(245, y, 80, 22);
    AddControl(edit, e);
    auto* u = new QLabel("cm", this);
    u->setGeometry(330, y + 2, 40, 20);
    AddControl(unit, u);
  };
  row(1782, 1040, 1059, "Největší vychýlení : (e)", 86);
  auto* stringer = new QGroupBox(QString::fromUtf8("Schodnice"), this);
  stringer->setGeometry(10, 126, 380, 60);
  AddControl(1789, stringer);
  row(1784, 1005, 1786, "Střední vzdálenost od\npřední hrany stupně : (a)", 150);
  AddOkCancel(this, 180, 196);
  resize(400, 234);
  setFixedSize(size());
}

void CHandlaufknickeDlg::showEvent(QShowEvent* e) {
  CDesignDialog::showEvent(e);
  // A later show must not reset the side and value being edited.
  if (initialised_) return;
  initialised_ = true;
  if (!wangeSichtbar)
    for (int id : {1784, 1005, 1786, 1789}) Control(id)->hide();
  // One edit serves both sides: shown holds the value of the selected side, and the dialog starts
  // with the left one.
  shown = links;
  selected = 1796;
  ControlAs<QRadioButton>(1796)->setChecked(true);
  ControlAs<QRadioButton>(1797)->setChecked(false);
  UpdateData(false);
}

// Qt has already switched the clicked button, so the marks are first set back to the old side.
// They stay there if the input is invalid. Example: left 5, right 8; type 6 and click the right
// button, and links becomes 6 while the edit shows 8.
void CHandlaufknickeDlg::Select(int radio) {
  ControlAs<QRadioButton>(1796)->setChecked(selected == 1796);
  ControlAs<QRadioButton>(1797)->setChecked(selected == 1797);
  if (radio == selected || !UpdateData(true)) return;
  (selected == 1796 ? links : rechts) = shown;
  selected = radio;
  shown = selected == 1796 ? links : rechts;
  ControlAs<QRadioButton>(1796)->setChecked(selected == 1796);
  ControlAs<QRadioButton>(1797)->setChecked(selected == 1797);
  UpdateData(false);
}

void CHandlaufknickeDlg::DoDataExchange(CDataExchange* dx) {
  DDX_ExprDouble(dx, 1040, shown);
  DDV_MinMaxFloat(dx, 1040, shown, 0, 99999);
  DDX_ExprDouble(dx, 1005, abstand);
  // The distance may be negative, unlike the deflection above it.
  DDV_MinMaxFloat(dx, 1005, abstand, -99999, 99999);
}

void CHandlaufknickeDlg::accept() {
  // The side being edited exists only in shown until it is stored, so it is written back before
  // closing. The other side was stored when Select left it.
  if (!UpdateData(true)) return;
  (selected == 1796 ? links : rechts) = shown;
  CDesignDialog::accept();
}
