// The knee-wall assistant: five linked heights at the eaves of the current
// side on a dimensioned sketch, and a list of the roof's heights to take.
// The captions are Czech where the dialog template had German ones; ids
// and ini keys stay as they were.
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>

#include "design/dialogs/roof/roofdialogs.h"
#include "design/dialogs/services/rooftimber.h"
#include "design/dialogs/services/masssketch.h"
#include "design/dialogs/fields/fieldnumber.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"

using roofdlg::KneeWallAssistant;

namespace {
// Keeps the lengths in k_ in the display unit between events and in centimetres only while a rule
// runs. A left edit or a list choice is read into k_, scaled with toCm_, passed to the rule,
// scaled back with fromCm_ and shown again. changed_ marks typing that has not been applied yet,
// and cancelling_ stops it from being applied on the way out. OK leaves k_ in centimetres for the
// result getters, and done() then settles which other eaves follow.
QString U(const char* s) { return QString::fromUtf8(s); }

// Ties an edit id to its rule and, by a member pointer, to its value in k_, so that wiring,
// exchange and the sketch can run over one table.
struct Input {
  int edit;
  KneeWallAssistant::Field field;
  double KneeWallAssistant::*value;
  double lo, hi;
};
// The limits differ by field: ht may lie far below zero, while a starts at 0 and ends at 2000.
const Input kInputs[5] = {{1002, KneeWallAssistant::kHa, &KneeWallAssistant::ha, -1000, 20000},
                          {1008, KneeWallAssistant::kHk, &KneeWallAssistant::hk, -1000, 20000},
                          {1017, KneeWallAssistant::kHt, &KneeWallAssistant::ht, -20000, 20000},
                          {1012, KneeWallAssistant::kA, &KneeWallAssistant::a, 0, 2000},
                          {1022, KneeWallAssistant::kHs, &KneeWallAssistant::hs, -1000, 20000}};
// Null for an id that is not one of the five editable lengths; Leave and accept use that to ignore
// buttons and the list.
const Input* InputOf(int id) {
  for (const Input& i : kInputs)
    if (i.edit == id) return &i;
  return nullptr;
}

// The new eaves height dialog: which other eaves follow (only the answers
// the roof allows are offered); 0 after Storno.
int ChooseInDialog(const bool* enable) {
  CNeueTraufhoeheDlg ask(nullptr, enable[0], enable[1], enable[2], enable[3]);
  ask.exec();
  return ask.code;
}
}  // namespace

int (*CDrempelassistentDlg::chooseEaves)(const bool enable[4]) = ChooseInDialog;

CDrempelassistentDlg::CDrempelassistentDlg(QWidget* parent, int unit, DACH_Struktur* roof, int applyFlag)
    : CDesignDialog(kTemplate, parent), unitCode_(unit), roof_(roof), apply_(applyFlag) {
  setWindowTitle("Průvodce nadezdívkou");
  setFixedSize(540, 372);
  RoofLayout l{this, this};
  auto row = [&](int label, const char* text, int mark, const char* m, int edit, int unitId, int x, int y) {
    l.Label(label, U(text), x, y, 136);
    l.Label(mark, U(m), x + 138, y, 34);
    l.Edit(edit, x + 174, y, 66);
    l.Label(unitId, "cm", x + 244, y, 26);
  };
  l.Group(1006, "Kolenní zídka", 8, 8, 280, 80);
  row(1011, "Rozměry  :", 1013, "(a)", 1012, 1014, 16, 28);
  row(1007, "Výška :", 1009, "(hk)", 1008, 1010, 16, 56);
  l.Group(1005, "Nadezdívka", 8, 96, 280, 80);
  row(1001, "Výška :", 1003, "(ha)", 1002, 1004, 16, 116);
  row(1026, "Výška u spodní hrany krokve :", 1027, "(hs)", 1022, 1028, 16, 144);
  l.Group(1015, "Okap", 8, 184, 280, 140);
  row(1016, "Výška :", 1018, "(ht)", 1017, 1019, 16, 204);
  l.Label(1766, U("Převzít výšku ze střechy"), 16, 232, 260);
  list_ = l.Combo(1760, 16, 254, 260);
  l.Label(1020, U("Výsledný posun :"), 16, 290, 170);
  // The shift is a result, so its edit stays disabled; Start, Leave and Chosen switch only its
  // caption and unit label.
  l.Edit(1021, 186, 290, 60)->setEnabled(false);
  l.Label(1023, "cm", 252, 290, 30);
  QLabel* picture = l.Label(1024, QString(), 300, 12, 230, 310);
  picture->setFrameShape(QFrame::StyledPanel);
  l.Button(1, "OK", 300, 334, 70);
  l.Button(2, "Storno", 380, 334, 70);
  l.Button(kHelpId, U("Nápověda"), 460, 334, 70);
  if (auto* ok = ControlAs<QPushButton>(1)) ok->setDefault(true);
  connect(ControlAs<QPushButton>(1), &QPushButton::clicked, this, [this] { accept(); });
  connect(ControlAs<QPushButton>(2), &QPushButton::clicked, this, [this] { reject(); });
  for (const Input& i : kInputs) {
    auto* e = ControlAs<QLineEdit>(i.edit);
    // textEdited fires for typing but not for setText, so showing computed values does not mark
    // the field as changed.
    connect(e, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    e->installEventFilter(this);
    ApplyOnLeave(i.edit, [this, id = i.edit] { Leave(id); });
  }
  // activated reports only the user's choice, so setting the first entry in Start does not move
  // the eaves height.
  connect(list_, &QComboBox::activated, this, [this](int i) { Chosen(i); });
  // Both factors and the precision must be known before Start, which fills k_ and the list texts
  // with them.
  unit_.FactorFromCmWithPrecision(unitCode_, &fromCm_, &precision_);
  unit_.FactorToCm(unitCode_, &toCm_);
  Start();
}

CDrempelassistentDlg::~CDrempelassistentDlg() = default;

void CDrempelassistentDlg::Start() {
  changed_ = cancelling_ = false;
  QString text;
  if (unit_.LoadUnitText(unitCode_, &text))
    for (int id : {1004, 1028, 1010, 1014, 1019, 1023})
      if (auto* l = ControlAs<QLabel>(id)) l->setText(text);
  sketch_ = std::make_unique<CMassSkizze>(kTemplate, this, ControlAs<QLabel>(1024), 129);
  sketch_->SetFieldCount(5);
  sketch_->SetSketchSize(70, 70);
  const struct { int x, y, edit, label, marker, unit, group; } fields[5] = {
      {58, 32, 1002, 1001, 1003, 1004, 1005}, {42, 25, 1022, 1026, 1027, 1028, 1005},
      {50, 29, 1008, 1007, 1009, 1010, 1006}, {33, 62, 1012, 1011, 1013, 1014, 1006},
      {5, 26, 1017, 1016, 1018, 1019, 1015}};
  for (int i = 0; i < 5; ++i)
    sketch_->SetField(i + 1, fields[i].x, fields[i].y, ControlAs<QLineEdit>(fields[i].edit),
                      ControlAs<QLabel>(fields[i].label), ControlAs<QLabel>(fields[i].marker),
                      ControlAs<QLabel>(fields[i].unit), Control(fields[i].group));
  if (roof_) k_.Start(roof_, fromCm_);
  for (const Input& i : kInputs) sketch_->SetDoubleValue(i.edit, &(k_.*i.value));
  // A shift within 0.001 counts as rounding noise and leaves its labels grey.
  const bool moved = std::fabs(k_.shift) > 0.001;
  for (int id : {1020, 1023}) Control(id)->setEnabled(moved);
  list_->clear();
  QString unitText;
  unit_.LoadUnitText(unitCode_, &unitText);
  for (size_t i = 0; i < k_.candidates.size(); ++i) {
    const std::string label = LoadStringID(k_.candidates[i].labelId);
    // The label and the unit must share one encoding inside EntryText, so the unit goes in as ANSI
    // and the joined text comes back as UTF-8. The decimal separator is the first character
    // ShownDecimals gives for a point.
    list_->addItem(QString::fromStdString(plat::AnsiToUtf8(
        k_.EntryText(int(i), label, plat::Utf8ToAnsi(unitText.toStdString()), fromCm_, precision_,
                     ShownDecimals(QStringLiteral(".")).at(0).toLatin1()))));
  }
  if (!k_.candidates.empty()) list_->setCurrentIndex(0);
  for (int id : {1766, 1760}) Control(id)->setVisible(!k_.candidates.empty());
  UpdateData(false);
}

// Called in both directions by UpdateData. The dialog exchanges floats while k_ holds doubles,
// hence the copy in f.
void CDrempelassistentDlg::DoDataExchange(CDataExchange* dx) {
  auto exchange = [dx](int id, double& v, double lo, double hi, bool check) {
    float f = float(v);
    DDX_ExprFloat(dx, id, f);
    // Only a successful read writes back. Showing a value therefore does not round the double to
    // float, and text that cannot be read leaves the old number in place.
    if (dx->save && !dx->failed) v = f;
    if (check) DDV_MinMaxFloat(dx, id, f, lo, hi);
  };
  for (const Input& i : kInputs) exchange(i.edit, k_.*i.value, i.lo, i.hi, true);
  exchange(1021, k_.shift, 0, 0, false);
}

bool CDrempelassistentDlg::ReadFields() { return UpdateData(true); }

// Applies one edited length when its field loses the focus. Without typing, or while the dialog is
// being cancelled, nothing is computed; this also keeps rounded display text from being fed back
// into the rules.
void CDrempelassistentDlg::Leave(int id) {
  const Input* in = InputOf(id);
  if (!in || !changed_ || cancelling_) {
    changed_ = false;
    return;
  }
  changed_ = false;
  // Must come before ReadFields, which overwrites k_ with the new input. It is converted because
  // Edited compares it with fields that are in centimetres by then.
  const double old = k_.OldValue(in->field) * toCm_;
  if (!ReadFields()) {
    UpdateData(false);
    return;
  }
  // Scale has to be called in pairs around the rule; a missing second call would leave the fields
  // shown in centimetres.
  k_.Scale(toCm_);
  k_.Edited(in->field, old);
  k_.Scale(fromCm_);
  const bool moved = std::fabs(k_.shift) > 0.001;
  for (int c : {1020, 1023}) Control(c)->setEnabled(moved);
  UpdateData(false);
  update();
}

// Index -1 or one past the candidates is ignored. If the fields cannot be read, the entry is not
// taken and the values are only shown again.
void CDrempelassistentDlg::Chosen(int index) {
  if (index < 0 || size_t(index) >= k_.candidates.size()) return;
  if (ReadFields()) {
    k_.Scale(toCm_);
    k_.Choose(index);
    k_.Scale(fromCm_);
    const bool moved = std::fabs(k_.shift) > 0.001;
    for (int c : {1020, 1023}) Control(c)->setEnabled(moved);
  }
  UpdateData(false);
  update();
}

// The event is only observed and goes on to the base class, so the edit still gets its focus.
bool CDrempelassistentDlg::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn) update();  // the focused field's letter turns red
  return CDesignDialog::eventFilter(watched, e);
}

// The order is the drawing order: the sketch first, the values over it, the focus mark last.
void CDrempelassistentDlg::paintEvent(QPaintEvent* e) {
  CDesignDialog::paintEvent(e);
  if (!sketch_) return;
  sketch_->DrawSketch();
  sketch_->DrawAllValues();
  sketch_->OnEditSetFocus(focusWidget());
}

void CDrempelassistentDlg::mousePressEvent(QMouseEvent* e) {
  if (sketch_) sketch_->OnLButtonDown(e->pos().x(), e->pos().y());
  CDesignDialog::mousePressEvent(e);
}

void CDrempelassistentDlg::mouseDoubleClickEvent(QMouseEvent* e) {
  if (sketch_ && sketch_->OnLButtonDblClk(e->pos().x(), e->pos().y())) {
    // Leave does nothing unless changed_ is set, so a double click the sketch has handled sets it
    // by hand.
    changed_ = true;
    if (QWidget* f = focusWidget()) Leave(f->objectName().toInt());
  }
  CDesignDialog::mouseDoubleClickEvent(e);
}

void CDrempelassistentDlg::accept() {
  // Enter presses the default button without moving the focus, so the field being typed in has not
  // been left yet and is applied here.
  if (QWidget* f = focusWidget(); f && InputOf(f->objectName().toInt())) Leave(f->objectName().toInt());
  k_.Scale(toCm_);
  // The fields are rewritten in centimetres before they are read again, so the fixed limits of
  // kInputs meet centimetre values. With metres shown, 2.5 becomes 250 here.
  UpdateData(false);
  if (!UpdateData(true)) {
    // Refused: the fields go on in the display unit.
    k_.Scale(fromCm_);
    UpdateData(false);
    return;
  }
  CDesignDialog::accept();
}

void CDrempelassistentDlg::reject() {
  // Set before the base class closes the dialog, because Leave and done() both look at it.
  cancelling_ = true;
  CDesignDialog::reject();
}

void CDrempelassistentDlg::done(int r) {
  // Runs for OK and Storno alike, before the base class ends the dialog, so mode() is ready when
  // exec() returns. After OK the shift and the initial height are already in centimetres.
  k_.mode = roofdlg::KneeWallMode(roof_, apply_ != 0, cancelling_ || r != QDialog::Accepted, k_.shift, k_.initial,
                                  chooseEaves);
  CDesignDialog::done(r);
}
