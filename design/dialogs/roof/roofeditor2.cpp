// The tabbed roof editor: one side at a time on its side page, the whole
// roof's values on four more pages, the host's preview beside them, and a
// history of the roof to step back and forth through.
// The captions are Czech where the dialog template had German ones; the
// overhang marker "(ü)" is "(p)". Ids and ini keys stay as they were.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <cmath>

#include "design/dialogs/roof/roofdialogs.h"
#include "design/dialogs/services/masssketch.h"
#include "design/small/preview/preview.h"
#include "roofgen.h"

using namespace roofdlg;

// Runs the tabbed editor around a model that holds the values of one roof side at a time. Input
// travels from the fields through UpdateData into the model's side, through TransferSide with 1
// into the roof, and through HandOver onward; TransferSide with 0 followed by ShowMembers brings a
// side back to the screen. The flag modified marks values not yet applied, and it is cleared once
// they are. Most handlers store an undo step before applying, and since applying rereads the
// fields, values changed in code must be shown first. The constructor builds the controls, while
// Start fills the tabs and loads the first side.
int (*CDacheditor2Dlg::runAssistant)(CDrempelassistentDlg* d) = nullptr;

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }

struct TypeInfo {
  // The button id doubles as the type's identity: it is what selectedType holds and what
  // SideTypeIndex turns into a row of kTypes.
  int button, picture, sketchControl, bitmap, caption;
  // Sketch fields: value index (0 ü, 1 h1, 2 n1, 3 h2, 4 n2) and position.
  struct F { int value, x, y; } fields[5];
  // Types with fewer than five fields leave the remaining slots zeroed, and a zeroed slot would
  // read as value 0, so loops over fields must stop here.
  int fieldCount;
};
// In button order 1735..1740.
const TypeInfo kTypes[kSideTypeCount] = {
    {kSimple, 227, 1753, 232, 62139, {{0, 20, 3}, {1, 8, 17}, {2, 11, 32}}, 3},
    {kGable, 226, 1754, 228, 62131, {{0, 20, 3}}, 1},
    {kHalfHip, 225, 1755, 229, 62132, {{0, 20, 3}, {1, 6, 22}, {2, 15, 35}}, 3},
    {kHalfHipHole, 224, 1756, 233, 62133, {{0, 20, 3}, {1, 10, 20}, {2, 16, 33}, {3, 2, 22}}, 4},
    {kMansard, 147, 1752, 151, 62134, {{0, 20, 3}, {1, 10, 16}, {2, 17, 25}, {3, 3, 20}, {4, 3, 35}}, 5},
    {kShed, 148, 1757, 234, 62135, {{0, 20, 3}, {1, 10, 15}, {2, 12, 31}}, 3},
};
// The side fields: edit, caption, marker, unit label.
struct FieldIds {
  int edit, caption, marker, unit;
  const char* text;
  const char* mark;
};
// The row number is the value index used by SideValue, Offers and the sketch fields. Rows 2 and 4
// are the slopes, which get a degree sign instead of a length unit. Reordering the rows means
// changing all of these together.
const FieldIds kFields[5] = {{1074, 1747, 1746, 1319, "Přesah :", "(p)"},
                             {1089, 1748, 1013, 1325, "Výška 1 :", "(h1)"},
                             {1076, 1749, 1011, 1320, "Sklon 1 :", "(n1)"},
                             {1094, 1750, 1014, 1343, "Výška 2 :", "(h2)"},
                             {1077, 1751, 1012, 1321, "Sklon 2 :", "(n2)"}};
// Which fields a type offers.
bool Offers(int type, int field) {
  // The answer has to agree with the values listed in kTypes. A shed side, for instance, lists
  // values 0, 1 and 2 there and falls into the default branch here, so fields 3 and 4 are
  // disabled.
  switch (type) {
    case kGable: return field == 0;
    case kHalfHipHole: return field <= 3;
    case kMansard: return true;
    default: return field <= 2;
  }
}
double* SideValue(SideFields& s, int field) {
  // The result points into the caller's struct, so a write through it changes the side itself. The
  // index is not checked and must lie between 0 and 4.
  double* v[5] = {&s.ue, &s.h1, &s.n1, &s.h2, &s.n2};
  return v[field];
}
// Start passes these labels on for the length unit. The slope labels 1320 and 1321 are left out so
// that they keep their degree sign.
const int kLengthLabels[] = {1138, 1139, 1140, 1141, 1142, 1143, 1144, 1145, 1147, 1319, 1324, 1325, 1326,
                             1327, 1328, 1329, 1330, 1331, 1332, 1333, 1334, 1335, 1336, 1337, 1338, 1339,
                             1340, 1341, 1342, 1343, 1431, 1433, 1719};
}  // namespace

CDacheditor2Dlg::CDacheditor2Dlg(QWidget* parent, int unit, DACH_Struktur* roof, CDachCB* controller,
                                 void* hostParameter)
    : CRoofEditor(kTemplate, parent, controller, hostParameter), unit_(unit), ui_(this) {
  float fromCm = 1, toCm = 1;
  // The call below receives the address of this value along with the factor, so -2 is the starting
  // precision and the model gets whatever stands here afterwards.
  int32_t precision = -2;
  unitConv_.FactorFromCmWithPrecision(unit, &fromCm, &precision);
  unitConv_.FactorToCm(unit, &toCm);
  model_ = std::make_unique<RoofSideEditor>(roof, fromCm, toCm, precision, ui_);
  // The model has to exist by now, because Build hands the sketches addresses inside its side
  // values.
  Build();
}

CDacheditor2Dlg::~CDacheditor2Dlg() {
  // The sketches were given pointers to labels and edits of this dialog, so they go while those
  // widgets still exist; Qt deletes the child widgets later, in the base destructor.
  for (auto& s : sketches_) s.reset();
}

void CDacheditor2Dlg::Build() {
  RoofEditorFrame frame = BuildRoofEditorFrame(this, controller_, "Přepnout stranu :");
  tabs_ = frame.tabs;
  pages_ = frame.pages;
  preview_ = frame.preview;
  RoofLayout l{this, this};
  QPushButton* undo = l.Button(1801, QString(), 320, 370, 44, 30);
  QPushButton* redo = l.Button(1802, QString(), 368, 370, 44, 30);
  undo->setToolTip(U("Zpět"));
  redo->setToolTip(U("Znovu"));

  // The side page.
  l = {this, pages_[0]};
  l.Group(1000, U("Strana střechy"), 6, 4, 558, 76);
  for (int k = 0; k < kSideTypeCount; ++k) {
    QPushButton* b = l.Button(kTypes[k].button, QString(), 14 + 90 * k, 22, 84, 50);
    b->setCheckable(true);
    // Auto-exclusive buttons with the same parent behave like radio buttons, so checking one type
    // releases the previous one.
    b->setAutoExclusive(true);
    const QPixmap p = RoofPicture(kTypes[k].picture);
    // Without its picture the button would be blank, so it carries the caption as text instead.
    if (p.isNull())
      b->setText(DesignText(kTypes[k].caption));
    else
      b->setIcon(p), b->setIconSize(QSize(72, 42));
    b->setToolTip(DesignText(kTypes[k].caption));
  }
  l.Group(1741, QString(), 6, 84, 558, 238);
  // All the sketch labels share one rectangle and start hidden; ShowSideType reveals the one that
  // belongs to the selected type.
  for (int k = 0; k < kSideTypeCount; ++k) {
    QLabel* pic = l.Label(kTypes[k].sketchControl, QString(), 18, 104, 130, 200);
    pic->setFrameShape(QFrame::StyledPanel);
    pic->hide();
  }
  for (int f = 0; f < 5; ++f) {
    const int y = 112 + 32 * f;
    l.Label(kFields[f].caption, U(kFields[f].text), 170, y, 100);
    l.Label(kFields[f].marker, U(kFields[f].mark), 272, y, 40);
    l.Edit(kFields[f].edit, 316, y, 90);
    l.Label(kFields[f].unit, f == 2 || f == 4 ? U("°") : QString("cm"), 412, y, 40);
  }
  l.Check(1758, U("Se skicou"), 170, 280, 160);
  l.Button(1671, U("Průvodce..."), 440, 276, 110, 28);

  QWidget* rest[4] = {pages_[1], pages_[2], pages_[3], pages_[4]};
  BuildRoofPages(this, rest, false);
  // The first form's slope group has no place here.
  for (int id : {1075, 1069, 1070, 1071, 1072, 1073, 1078, 1079, 1080, 1081, 1082, 1083, 1137, 1138, 1139, 1140,
                 1120})
    if (QWidget* w = Control(id)) w->hide();

  // Sketches: one per type, its fields on the type's values.
  for (int k = 0; k < kSideTypeCount; ++k) {
    const TypeInfo& t = kTypes[k];
    auto* pic = ControlAs<QLabel>(t.sketchControl);
    sketches_[k] = std::make_unique<CMassSkizze>(kTemplate, this, pic, t.bitmap);
    CMassSkizze& s = *sketches_[k];
    s.SetFieldCount(t.fieldCount);
    s.SetSketchSize(26, 40);
    for (int i = 0; i < t.fieldCount; ++i) {
      // A type's slot is mapped to the shared field row here: slot 3 of the half hip with hole
      // holds value 3, which leads to edit 1094. The same edit therefore serves the sketches of
      // several types.
      const FieldIds& f = kFields[t.fields[i].value];
      s.SetField(i + 1, t.fields[i].x, t.fields[i].y, ControlAs<QLineEdit>(f.edit), ControlAs<QLabel>(f.caption),
                 ControlAs<QLabel>(f.marker), ControlAs<QLabel>(f.unit), nullptr);
      // The sketch gets the address of the model's value, not a copy, which is why a double click
      // in the sketch can change model_->side directly.
      s.SetDoubleValue(f.edit, SideValue(model_->side, t.fields[i].value));
    }
    s.SetTitle(DesignText(t.caption));
  }

  // Wiring.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int i) { ShowPageOf(i); });
  auto click = [this](int id, auto f) {
    // An id without a button is skipped silently, so a mistyped id shows up as a dead control and
    // not as an error.
    if (auto* b = ControlAs<QAbstractButton>(id)) connect(b, &QAbstractButton::clicked, this, f);
  };
  WireFrame(unit_);
  click(1801, [this] { Undo(); });
  click(1802, [this] { Redo(); });
  click(1671, [this] { RunAssistant(); });
  click(1323, [this] { RunRaise(); });
  click(1758, [this] {
    if (UpdateData(true)) ShowSideType();
  });
  click(1146, [this] {
    roof()->AlleDetails = roof()->AlleDetails == 1 ? 0 : 1;
    PushUndo();
    ApplyChanges();
    modified = false;
  });
  for (int k = 0; k < kSideTypeCount; ++k)
    click(kTypes[k].button, [this, k] {
      // The type's values show before they are applied (the apply reads the fields).
      model_->ChooseType(kTypes[k].button, [this] {
        ShowMembers();
        return ApplyChanges();
      });
      modified = false;
      ShowSideType();
      ShowMembers();
      RefreshHistoryButtons();
    });
  for (const FieldIds& f : kFields) ApplyOnLeave(f.edit, [this] { LeaveSideField(); });
  ConnectRoofPages(this, &modified, &closing, &model_->page, nullptr);
  ConnectRoofTextures(this, controller_);
}

void CDacheditor2Dlg::DoDataExchange(CDataExchange* dx) {
  for (int f = 0; f < 5; ++f) {
    // SideValue gives the storage inside the model, so reading the fields overwrites the side at
    // once. Callers that need the earlier values must save them before UpdateData(true).
    DDX_ExprDouble(dx, kFields[f].edit, *SideValue(model_->side, f));
    DDV_MinMaxFloat(dx, kFields[f].edit, *SideValue(model_->side, f), -90000, 90000);
  }
  float fromCm = 1;
  unitConv_.FactorFromCm(unit_, &fromCm);
  ExchangeRoofPages(dx, model_->page, fromCm);
  for (auto [id, v] : {std::pair{1179, &animate_}, std::pair{1758, &withSketch_}})
    if (auto* b = ControlAs<QAbstractButton>(id); b && !dx->failed) {
      // After a failed field the check boxes are skipped, so both switches keep their former
      // values.
      if (dx->save)
        *v = b->isChecked();
      else
        b->setChecked(*v);
    }
}

void CDacheditor2Dlg::ShowPageOf(int tab) {
  // QTabBar manages no pages itself, so their visibility is switched by hand. It reports -1 when
  // it has no current tab; then every page is hidden and the raise below is skipped.
  for (size_t k = 0; k < pages_.size(); ++k) pages_[k]->setVisible(int(k) == tab);
  if (tab >= 0 && tab < int(pages_.size())) pages_[size_t(tab)]->raise();
  page_ = tab;
  if (tab == 0) ShowSideType();
}

void CDacheditor2Dlg::ShowSideType() {
  const int type = model_->selectedType;
  const int k = SideTypeIndex(type);
  // A type that is not in the table leaves the page as it was; without this exit k would index
  // kTypes and sketches_ at -1.
  if (k < 0) return;
  if (auto* b = ControlAs<QAbstractButton>(type)) b->setChecked(true);
  if (auto* g = ControlAs<QGroupBox>(1741)) g->setTitle(DesignText(kTypes[k].caption));
  // Fields the type does not offer are disabled but stay visible, so the rows keep their places
  // when the type changes.
  for (int f = 0; f < 5; ++f)
    for (int id : {kFields[f].edit, kFields[f].caption, kFields[f].marker, kFields[f].unit})
      if (QWidget* w = Control(id)) w->setEnabled(Offers(type, f));
  for (int t = 0; t < kSideTypeCount; ++t)
    if (QWidget* w = Control(kTypes[t].sketchControl)) w->setVisible(withSketch_ && t == k);
  // The captions give way while the sketch is shown; the markers such as (h1) remain beside the
  // edits.
  for (const FieldIds& f : kFields)
    if (QWidget* w = Control(f.caption)) w->setVisible(!withSketch_);
  if (withSketch_) {
    // The outline is drawn before the values.
    sketches_[k]->DrawSketch();
    sketches_[k]->DrawAllValues();
  }
}

void CDacheditor2Dlg::RefreshAssistant() {
  if (QWidget* b = Control(1671)) b->setEnabled(model_->AssistantUsable());
}

void CDacheditor2Dlg::RefreshHistoryButtons() {
  auto set = [this](int id, int full, int empty, bool has, const char* text) {
    auto* b = ControlAs<QPushButton>(id);
    if (!b) return;
    const QPixmap p = RoofPicture(has ? full : empty);
    if (p.isNull())
      b->setText(U(text));
    else
      b->setIcon(p), b->setIconSize(QSize(32, 22));
    b->setProperty("filled", has);
  };
  set(1801, 263, 265, model_->history.UndoCount() > 0, "<<");
  set(1802, 264, 266, model_->history.RedoCount() > 0, ">>");
}

// Writes the fields into the current side of the roof and hands the roof over. False means that
// either the input was refused or the handover failed; in the second case the roof may already
// carry the new values. No undo step is stored here, so callers that want one push it beforehand.
bool CDacheditor2Dlg::ApplyChanges() {
  if (!UpdateData(true)) return false;
  roof()->NeuBerechnen = 1;
  model_->TransferSide(model_->CurrentSide(), 1);
  // The model may have altered the values during the transfer, and the fields would otherwise
  // still show what was typed.
  if (model_->valuesAdjusted) ShowMembers();
  if (!HandOver()) return false;
  model_->Settle();
  RefreshAssistant();
  return true;
}

void CDacheditor2Dlg::Preview() {
  if (!modified) return;
  PushUndo();
  ApplyChanges();
  modified = false;
}

void CDacheditor2Dlg::LeaveSideField() {
  // Nothing is applied while the dialog closes (its roof may be gone).
  if (leaving_ || closing || !roof()) return;
  // Applying or showing a message can move the focus and so trigger another leave; the flag makes
  // that nested call return at once. Each exit below has to clear it again.
  leaving_ = true;
  const double n1 = model_->side.n1;
  // UpdateData overwrites the side, so the comparison further down needs this copy of the values
  // from before.
  snapshot_ = model_->side;
  if (!closing && UpdateData(true)) {
    // A nearly vertical slope is accepted if another side of the roof is sloped. Otherwise, say
    // when 90 is typed over 45 on the last sloped side, the 45 returns to the field and a message
    // appears.
    if (!NearlyVertical(model_->side.n1) || HasOtherSlopedSide(roof())) {
      // Retyping an equal value sets the flag to false, so it causes neither an undo step nor a
      // new calculation.
      modified = model_->side.DiffersFrom(snapshot_, model_->selectedType);
    } else {
      model_->side.n1 = n1;
      ShowMembers();
      ui_.Message(61722);
      leaving_ = false;
      return;
    }
  }
  if (modified) {
    PushUndo();
    // The field shows its value, not the expression typed.
    if (ApplyChanges()) ShowMembers();
    modified = false;
  }
  leaving_ = false;
}

void CDacheditor2Dlg::ChangeSide(bool next) {
  // Pending input must reach the roof before the active side changes, or it would be written to
  // the neighbouring side.
  if (modified && UpdateData(true)) {
    PushUndo();
    roof()->NeuBerechnen = 1;
    model_->TransferSide(model_->CurrentSide(), 1);
    if (model_->valuesAdjusted) ShowMembers();
  }
  const int n = roof()->AnzahlKonturseiten, i = roof()->AktiveKonturseite;
  // The index wraps at both ends: with four sides, next leads from 3 to 0 and previous from 0 to
  // 3.
  roof()->AktiveKonturseite = next ? (i + 1 >= n ? 0 : i + 1) : (i == 0 ? n - 1 : i - 1);
  if (!HandOver()) return;
  double direction = 0;
  if (animate_ && controller_ && SelectedSideDirection(roof(), &direction))
    controller_->RotiereAnimiert(float(direction), next ? 1 : 0);
  model_->Settle();
  // With 0 the transfer runs the other way and loads the newly active side into the model.
  model_->TransferSide(model_->CurrentSide(), 0);
  ShowSideType();
  ShowMembers();
  modified = false;
}

void CDacheditor2Dlg::Undo() { Step(false); }
void CDacheditor2Dlg::Redo() { Step(true); }

void CDacheditor2Dlg::Step(bool redo) {
  // With no step left in that direction the model returns false, and roof and fields stay
  // untouched.
  if (!(redo ? model_->Redo() : model_->Undo())) return;
  RefreshHistoryButtons();
  if (!HandOver()) return;
  model_->Settle();
  model_->TransferSide(model_->CurrentSide(), 0);
  ShowSideType();
  RefreshAssistant();
  ShowMembers();
}

void CDacheditor2Dlg::RunAssistant() {
  // With a nearly vertical eaves slope the assistant does not start; its button is disabled
  // instead.
  if (NearlyVertical(model_->eavesSlope) && model_->eavesFound) {
    if (QWidget* b = Control(1671)) b->setEnabled(false);
    return;
  }
  // The assistant works on the roof, not on the fields, so pending input is written there first.
  if (modified && UpdateData(true)) {
    roof()->NeuBerechnen = 1;
    model_->TransferSide(model_->CurrentSide(), 1);
    if (model_->valuesAdjusted) ShowMembers();
  }
  model_->Settle();
  CDrempelassistentDlg dlg(nullptr, unit_, roof(), 1);
  // When the static hook is set, it takes the place of the modal dialog and supplies the result
  // code.
  const int r = runAssistant ? runAssistant(&dlg) : dlg.exec();
  if (r != QDialog::Accepted || !UpdateData(true)) return;
  if (model_->ApplyAssistant(dlg.a(), dlg.mode(), dlg.shift())) {
    RefreshHistoryButtons();
    roof()->NeuBerechnen = 1;
    if (!HandOver()) return;
    model_->Settle();
    model_->TransferSide(model_->CurrentSide(), 0);
  }
  modified = false;
  ShowSideType();
  ShowMembers();
}

void CDacheditor2Dlg::RunRaise() {
  if (!UpdateData(true)) return;
  if (model_->Raise(model_->page.raise)) {
    RefreshHistoryButtons();
    // The fields must show the raised values before ApplyChanges, which reads them back and would
    // otherwise restore the old ones.
    ShowMembers();
    ApplyChanges();
  }
  ShowMembers();
}

bool CDacheditor2Dlg::Start() {
  modified = closing = false;
  SetRoofUnitLabels(this, unit_, std::vector<int>(std::begin(kLengthLabels), std::end(kLengthLabels)));
  for (int id : {62130, 61835, 61855, 61897, 61836}) tabs_->addTab(DesignText(id));
  ShowPageOf(0);
  RefreshHistoryButtons();
  DACH_Struktur* r = roof();
  // An index outside the roof's sides falls back to side 0 before anything loads the current side.
  if (r->AktiveKonturseite < 0 || r->AktiveKonturseite >= r->AnzahlKonturseiten) r->AktiveKonturseite = 0;
  r->Neuaufbau = 1;
  animate_ = withSketch_ = 1;
  model_->page.raise = 0;
  // Defaults are made before the first side is loaded, so that the transfer below picks them up.
  model_->MakeDefaults();
  model_->Settle();
  model_->TransferSide(model_->CurrentSide(), 0);
  ShowSideType();
  FollowRoofSwitches(this, model_->page);
  RefreshAssistant();
  StartRoofHost(this, controller_, preview_);
  // On failure Start ends here with false, before the view is turned to the selected side.
  if (!HandOver()) return false;
  double direction = 0;
  if (controller_ && SelectedSideDirection(r, &direction)) controller_->RotiereAnimiert(float(direction), 1);
  model_->Settle();
  ShowMembers();
  ShowSideType();
  if (QWidget* ok = Control(1)) ok->setFocus();
  const std::vector<int> own = {9100};
  // Joined pages come on the joining tab control beside the five own pages.
  InitJoins(own, {});
  return true;
}

void CDacheditor2Dlg::mousePressEvent(QMouseEvent* e) {
  const int k = SideTypeIndex(model_->selectedType);
  if (page_ == 0 && withSketch_ && k >= 0) sketches_[k]->OnLButtonDown(e->pos().x(), e->pos().y());
  CJoiningDialog::mousePressEvent(e);
}

void CDacheditor2Dlg::mouseDoubleClickEvent(QMouseEvent* e) {
  const int k = SideTypeIndex(model_->selectedType);
  if (page_ == 0 && withSketch_ && k >= 0) {
    // The sketch edits model_->side in place, so this copy is what reveals whether the double
    // click changed anything.
    snapshot_ = model_->side;
    if (sketches_[k]->OnLButtonDblClk(e->pos().x(), e->pos().y()) &&
        model_->side.DiffersFrom(snapshot_, model_->selectedType)) {
      // Rounding and showing come before applying, because ApplyChanges takes the values from the
      // fields and stale text would undo the edit made in the sketch.
      model_->Round();
      ShowMembers();
      PushUndo();
      ApplyChanges();
    }
  }
  CJoiningDialog::mouseDoubleClickEvent(e);
}

void CDacheditor2Dlg::accept() {
  // The values are checked and written before the joins end: a refused
  // input or a change the roof cannot take keeps the dialog as it is.
  if (!UpdateData(true)) return;
  model_->TransferSide(model_->CurrentSide(), 1);
  // After a refusal the side is shown again as the model now holds it, and the dialog stays open.
  if (model_->refused) {
    ShowSideType();
    ShowMembers();
    return;
  }
  EndOk();
}

void CDacheditor2Dlg::reject() {
  // A controller that answers 0 vetoes the cancel, and nothing has been changed up to this point.
  if (controller_ && controller_->CanClose() == 0) return;
  // Set before EndCancel, so that a field losing focus during the close does not apply its value.
  closing = true;
  model_->history.closing = true;
  EndCancel();
}
