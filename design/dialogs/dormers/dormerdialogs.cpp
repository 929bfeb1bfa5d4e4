// The dormer dialogs' shared design: layout from the kind's row, set-up,
// the checked apply with its restore, defaults, OK and Storno.
// The captions are Czech where the dialog template had German ones; ids
// and ini keys stay as they were.
#include "design/dialogs/dormers/dormerdialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <cstring>
#include <stdexcept>

#include "design/dialogs/roof/roofdialogs.h"
#include "design/dialogs/services/masssketch.h"
#include "design/dialogs/services/warning.h"
#include "design/small/preview/preview.h"
#include "libs/designconn/include/designconn.h"
#include "platform/text/codepage.h"
#include "roofgen.h"

using namespace dormerdlg;

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
// Converts through UTF-8 because the library's texts arrive in the station's code page; a null
// pointer gives an empty string.
QString FromAnsi(const char* s) { return QString::fromStdString(plat::AnsiToUtf8(s ? s : "")); }


// Places of the left part (pixels).
constexpr int kRowHeight = 26;
// A number row is laid out from here: the label at 176, the letter at 306, the edit at 342 and the
// unit at 406 with a width of 30, so it ends at 436, just inside the 430-wide group that starts at
// 8.
constexpr int kFieldX = 176;
}  // namespace

// The record is the caller's and is edited in place through the stored pointer, so it must outlive
// the dialog. Nothing is read from it here: Build only lays out the controls, and Start fills
// them.
CGaubenDlg::CGaubenDlg(const KindRule& rule, QWidget* parent, int unit, GAUBE* record, CGaubeCB* controller,
                       int32_t unused, int32_t noWindows, void* connection)
    : CJoiningDialog(rule.templateId, parent, connection),
      rule_(rule),
      unit_(unit),
      record_(record),
      controller_(controller),
      unused_(unused),
      noWindows_(noWindows) {
  // MakeDormerDialog turns a null record away before it gets here, so the exception only reaches
  // code that constructs a dialog directly. Later methods dereference record_ without a test.
  if (!record_) throw std::invalid_argument("no dormer");
  hostParameter = connection;
  setWindowTitle(U(rule.caption));
  Build();
}

CGaubenDlg::~CGaubenDlg() = default;

// Gathers the window controls from the kind's row, so that enabling (EnableWindowFields) and
// hiding (Start) work on the same set. Labels and units are not included; Start adds those itself.
std::vector<int> CGaubenDlg::WindowFieldIds() const {
  std::vector<int> ids;
  if (rule_.windowCount) ids.push_back(kWindowCount);
  for (const FlagRule& f : rule_.flags)
    if (f.id == kWithWindow) ids.push_back(kWithWindow);
  for (const FieldRule& f : rule_.fields)
    if (f.WindowField()) ids.push_back(f.edit);
  return ids;
}

// Runs once, from the constructor. The controls come first because the sketches and the signal
// connections further down look them up by id. On the way the ids are sorted into ownPage_ and
// column_, which Start hands to InitJoins.
void CGaubenDlg::Build() {
  const bool terrace = rule_.kind == GAUBE_TERRASSE;
  resize(900, terrace ? 520 : 630);
  RoofLayout l{this, this};
  tabs()->setGeometry(4, 4, 440, height() - 8);
  auto addOwn = [this](int id) { ownPage_.push_back(id); };

  QGroupBox* sectionGroup = l.Group(kSectionGroup, U("Řez"), 8, 8, 430, 240);
  QGroupBox* viewGroup = l.Group(kViewGroup, U(terrace ? "Půdorys" : "Zobrazení"), 8, 254, 430, 250);
  QGroupBox* windowGroup = terrace ? nullptr : l.Group(kWindowGroup, U("Okno"), 8, 510, 430, 112);
  addOwn(kSectionGroup), addOwn(kViewGroup);
  if (windowGroup) addOwn(kWindowGroup);
  QLabel* sectionPicture = l.Label(kSectionPicture, QString(), 16, 30, 150, 150);
  QLabel* viewPicture = l.Label(kViewPicture, QString(), 16, 276, 150, 150);
  for (QLabel* p : {sectionPicture, viewPicture}) p->setFrameShape(QFrame::Box);
  addOwn(kSectionPicture), addOwn(kViewPicture);

  // The number rows: label, letter, edit, unit label.
  int sectionRow = 0, viewRow = 0, windowRow = 0;
  // Each group counts its own rows, so the order of rule_.fields decides the order on screen: the
  // second section field lands at 30 + 26 = 56. The window test comes first, so a window field
  // goes to the window group whichever sketch its first place names.
  for (const FieldRule& f : rule_.fields) {
    int y = 0;
    if (f.WindowField())
      y = 532 + kRowHeight * windowRow++;
    else if (f.at[0].sketch == 1)
      y = 30 + kRowHeight * sectionRow++;
    else
      y = 276 + kRowHeight * viewRow++;
    l.Label(f.label, U(f.text), kFieldX, y, 130);
    // The letters are created with id 0 and so cannot be told apart by id; letters_, keyed by the
    // edit's id, is how the sketches and Start reach them.
    letters_[f.edit] = l.Label(0, U(f.letter), kFieldX + 130, y, 34);
    QLineEdit* e = l.Edit(f.edit, kFieldX + 166, y, 60);
    l.Label(f.unit, U(f.angle ? "°" : "cm"), kFieldX + 230, y, 30);
    ownPage_.insert(ownPage_.end(), {f.label, f.edit, f.unit});
    // The field starts disabled, but DoDataExchange still reads and writes it like the others.
    if (f.edit == kOpeningHeight) e->setEnabled(false);
  }
  // The check boxes of the left part and the window count.
  int sectionChecks = 0, viewChecks = 0;
  // Section flags stack from 190 and view flags from 436. A flag with any other id gets no box
  // here and is not added to ownPage_.
  for (const FlagRule& f : rule_.flags) {
    if (f.id == kPlacedOn || f.id == 1033)
      l.Check(f.id, U(f.text), 16, 190 + 26 * sectionChecks++, 158);
    else if (f.id == 1280 || f.id == 1285)
      l.Check(f.id, U(f.text), 16, 436 + 26 * viewChecks++, 158);
    else if (f.id == kWithWindow)
      l.Check(f.id, U(f.text), 16, 532, 150);
    else
      continue;
    addOwn(f.id);
  }
  if (rule_.windowCount) {
    l.Label(1555, U("Počet :"), 16, 532, 70);
    l.Edit(kWindowCount, 90, 532, 50);
    addOwn(1555), addOwn(kWindowCount);
  }

  // The right-hand column.
  const int cx = 450;
  l.Group(kTextureGroup, U("Textury"), cx, 8, 440, rule_.combos == 2 ? 86 : 56);
  l.Label(1443, U("Krytina :"), cx + 10, 28, 100);
  l.Combo(kCombo, cx + 112, 26, 220);
  l.Button(kBrowse, U("Procházet..."), cx + 340, 26, 94, 24);
  for (int id : {int(kTextureGroup), 1443, int(kCombo), int(kBrowse)}) addOwn(id);
  if (rule_.combos == 2) {
    l.Label(1586, U("Vnější clona :"), cx + 10, 58, 100);
    l.Combo(kCombo2, cx + 112, 56, 220);
    l.Button(kBrowse2, U("Procházet..."), cx + 340, 56, 94, 24);
    for (int id : {1586, int(kCombo2), int(kBrowse2)}) addOwn(id);
  }
  // Leaves a gap of 6 below the texture group: 8 + 86 + 6 = 100 with two combos, 8 + 56 + 6 = 70
  // with one. From here y runs down the column, and the preview takes whatever height is left.
  int y = rule_.combos == 2 ? 100 : 70;
  l.Group(1568, U(terrace ? "Všeobecně" : "Střecha vikýře"), cx, y, 440, terrace ? 100 : 150);
  column_ = {1568};
  if (!terrace) {
    l.Check(1242, U("Průhledná krytina"), cx + 10, y + 20, 300);
    l.Group(1106, U("Tloušťky skladby"), cx + 10, y + 46, 250, 74);
    l.Label(1317, U("Konstrukce :"), cx + 20, y + 66, 110);
    l.Edit(kConstruction, cx + 134, y + 66, 70);
    l.Label(1020, U("cm"), cx + 210, y + 66, 30);
    l.Label(1318, U("Krytina :"), cx + 20, y + 92, 110);
    l.Edit(kCovering, cx + 134, y + 92, 70);
    l.Label(1027, U("cm"), cx + 210, y + 92, 30);
    column_.insert(column_.end(), {1242, 1106, 1317, 1029, 1020, 1318, 1032, 1027});
    y += 126;
  } else {
    y += 20;
  }
  l.Check(rule_.detailsId, QString(), cx + 10, y, 24);
  // The check box has no text of its own because a QCheckBox does not wrap; the long caption is a
  // separate label beside it.
  QLabel* note = l.Label(1570,
                         U("Způsob provedení štítových hran a okapů se přebírá z příslušné střechy!"),
                         cx + 36, y - 4, 390, 40);
  note->setWordWrap(true);
  column_.insert(column_.end(), {rule_.detailsId, 1570});
  y += 50;

  // The host's preview: a 3D view of the library, or a plain area that an
  // old-interface host draws into.
  if (controller_ && !controller_->IsOldVersion()) {
    // Start casts preview_ to CPreView on the strength of the same IsOldVersion test, so the
    // controller must give the same answer both times. Without a controller the area stays a plain
    // frame.
    preview_ = new CPreView(this);
  } else {
    auto* area = new QFrame(this);
    area->setFrameShape(QFrame::StyledPanel);
    preview_ = area;
  }
  // With one combo, a dialog 630 high reaches this point at y = 70 + 126 + 50 = 246, which leaves
  // a preview of 630 - 246 - 10 = 374.
  preview_->setGeometry(cx, y, 300, height() - y - 10);
  AddControl(kPreview, preview_);
  const int bx = cx + 310;
  l.Button(1, U("OK"), bx, y, 130, 28);
  l.Button(2, U("Storno"), bx, y + 34, 130, 28);
  l.Button(kStoreDefaults, U("Jako výchozí"), bx, y + 68, 130, 28);
  l.Button(kHelpId, U("Nápověda"), bx, y + 102, 130, 28);
  ControlAs<QPushButton>(1)->setDefault(true);
  column_.insert(column_.end(), {1030, 1, 2, 1064, 57670});

  // The sketches: section over 1001, view over 1009.
  section_ = std::make_unique<CMassSkizze>(rule_.templateId, this, sectionPicture, rule_.sectionBitmap);
  view_ = std::make_unique<CMassSkizze>(rule_.templateId, this, viewPicture, rule_.viewBitmap);
  section_->SetFieldCount(rule_.sectionFields);
  view_->SetFieldCount(rule_.viewFields);
  section_->SetSketchSize(45, 45);
  view_->SetSketchSize(45, 45);
  // A field can have a place in more than one sketch, and each place ties the same edit, label,
  // letter and unit to its sketch. A place whose sketch is 0 is unused.
  for (const FieldRule& f : rule_.fields)
    for (const Place& p : f.at) {
      if (!p.sketch) continue;
      CMassSkizze* s = p.sketch == 1 ? section_.get() : view_.get();
      QWidget* group = p.sketch == 1 ? static_cast<QWidget*>(sectionGroup)
                                     : f.WindowField() ? static_cast<QWidget*>(windowGroup) : viewGroup;
      s->SetField(p.index, p.x, p.y, ControlAs<QLineEdit>(f.edit), ControlAs<QLabel>(f.label), letters_[f.edit],
                  ControlAs<QLabel>(f.unit), group);
    }

  // What the controls run.
  auto click = [this](int id, auto fn) {
    // An id that has no button in this kind of dialog is skipped, so callers need not test for it.
    if (auto* b = ControlAs<QAbstractButton>(id)) connect(b, &QAbstractButton::clicked, this, fn);
  };
  click(1, [this] { accept(); });
  click(2, [this] { reject(); });
  click(kHelpId, [this] { OnHelp(); });
  click(kStoreDefaults, [this] { StoreDefaults(); });
  for (int i = 0; i < rule_.combos; ++i) {
    if (auto* c = ControlAs<QComboBox>(i ? kCombo2 : kCombo))
      connect(c, &QComboBox::currentIndexChanged, this, [this, i](int item) {
        if (controller_) controller_->SelChange(i, item);
      });
    click(i ? kBrowse2 : kBrowse, [this, i] {
      if (controller_) controller_->QueryTexture(i);
      RedrawLetters();
    });
  }
  for (const FlagRule& f : rule_.flags)
    click(f.id, [this, wings = f.id == 1280] {
      ApplyChanges(kPlain);
      changed = wings;  // the wings leave a checked apply to the next field
      RedrawLetters();
    });
  std::vector<int> edits;
  for (const FieldRule& f : rule_.fields) edits.push_back(f.edit);
  if (rule_.windowCount) edits.push_back(kWindowCount);
  if (rule_.thicknesses) edits.insert(edits.end(), {kConstruction, kCovering});
  for (int id : edits) {
    auto* e = ControlAs<QLineEdit>(id);
    if (!e) continue;
    // textEdited fires for typing only. Values that UpdateData writes into the fields therefore do
    // not set changed and do not cause another apply.
    connect(e, &QLineEdit::textEdited, this, [this] { changed = true; });
    e->installEventFilter(this);
    ApplyOnLeave(id, [this] { FieldExit(); });
  }
}

// The members are in the display unit during an exchange, so the limit of 50 cm is scaled to
// match: with a factor of 0.01 it becomes 0.5.
void CGaubenDlg::DoDataExchange(CDataExchange* dx) {
  float f = 1;
  unitConv_.FactorFromCm(unit_, &f);
  for (size_t i = 0; i < rule_.fields.size(); ++i) {
    const FieldRule& r = rule_.fields[i];
    DDX_ExprFloat(dx, r.edit, members.value[i]);
    if (r.edit == kWallThickness) DDV_MinMaxFloat(dx, r.edit, members.value[i], 0, 50 * f);
  }
  if (rule_.windowCount) DDX_ExprInt(dx, kWindowCount, members.windows);
  if (rule_.thicknesses) {
    DDX_ExprFloat(dx, kConstruction, members.construction);
    DDV_MinMaxFloat(dx, kConstruction, members.construction, 0, 50 * f);
    DDX_ExprFloat(dx, kCovering, members.covering);
    DDV_MinMaxFloat(dx, kCovering, members.covering, 0, 50 * f);
  }
  // After a failed field the flags are left alone, while number fields that were read before the
  // failure already hold their new values.
  if (dx->failed) return;
  for (size_t i = 0; i < rule_.flags.size(); ++i)
    if (auto* b = ControlAs<QAbstractButton>(rule_.flags[i].id)) {
      if (dx->save)
        members.flag[i] = b->isChecked() ? 1 : 0;
      else
        b->setChecked(members.flag[i] != 0);
    }
}

// Scales all lengths in place and keeps no note of the current unit, so calls must alternate:
// centimetres for work on the record, the display unit for fields and sketches. Two calls in the
// same direction would scale twice.
void CGaubenDlg::Convert(bool toDisplay) {
  float f = 1;
  if (toDisplay)
    unitConv_.FactorFromCm(unit_, &f);
  else
    unitConv_.FactorToCm(unit_, &f);
  ScaleLengths(rule_, members, f);
}

void CGaubenDlg::RedrawLetters() {
  section_->DrawAllValues();
  view_->DrawAllValues();
}

// The members must already be in the display unit, since both the fields and the sketches show
// them as they stand.
void CGaubenDlg::ShowValues() {
  UpdateData(false);
  section_->DrawSketch();
  view_->DrawSketch();
  RedrawLetters();
}

// Follows the record and not the check box, so it has to run after the record has been written or
// read.
void CGaubenDlg::EnableWindowFields() {
  const bool on = record_->bMitFenster != 0;
  for (int id : WindowFieldIds())
    if (QWidget* w = Control(id)) w->setEnabled(on);
}

int CGaubenDlg::exec() {
  Start();
  return CJoiningDialog::exec();
}

// Fills the dialog once; started_ makes a direct call before exec harmless. The order matters: the
// record is read in centimetres, converted, bound to the sketches and shown before the host is
// brought in.
void CGaubenDlg::Start() {
  if (started_) return;
  started_ = true;
  changed = closing = false;
  SetRoofUnitLabels(this, unit_, LengthUnitLabels(rule_));
  if (noWindows_) {
    std::vector<int> hide = {kWindowGroup, 1555};
    for (const FieldRule& f : rule_.fields)
      if (f.WindowField()) hide.insert(hide.end(), {f.label, f.edit, f.unit});
    for (int id : WindowFieldIds()) hide.push_back(id);
    for (int id : hide)
      if (QWidget* w = Control(id)) w->hide();
    for (const FieldRule& f : rule_.fields)
      if (f.WindowField()) letters_[f.edit]->hide();
    // Cleared before ReadRecord, so that the members and EnableWindowFields see a dormer without a
    // window.
    record_->bMitFenster = 0;
  }
  ReadRecord(rule_, *record_, members, true);
  if (record_->lAussenwandInfo > 0)
    if (QWidget* w = Control(kPlacedOn)) w->setEnabled(false);
  EnableWindowFields();
  Convert(true);
  for (size_t i = 0; i < rule_.fields.size(); ++i)
    for (const Place& p : rule_.fields[i].at) {
      // The sketches are given the address of the member, not a copy, so members.value must stay
      // where it is while they live.
      if (!p.sketch || p.noValue) continue;
      (p.sketch == 1 ? section_ : view_)->SetFloatValueAt(p.index, &members.value[i]);
    }
  ShowValues();
  if (controller_) {
    // Without a second combo row there is no kCombo2 control, so the host must go by the count
    // passed along with the array.
    HWND combos[2] = {Control(kCombo), Control(kCombo2)};
    if (controller_->IsOldVersion()) {
      RECT rc{0, 0, preview_->width(), preview_->height()};
      controller_->InitDialog(preview_, &rc, rule_.combos, combos);
    } else {
      auto* view = static_cast<CPreView*>(preview_);
      view->Initialize();
      controller_->InitDialogNew(view, rule_.combos, combos);
    }
    controller_->SetHandle(record_);
  }
  InitJoins(ownPage_, column_);
}

// Judges the record, not the fields, so WriteRecord must come first. Zero from the library means
// no error; otherwise text_ is what the callers show in their warning.
bool CGaubenDlg::CheckDormer() {
  return bGaubenFehler(record_, rule_.captionId, caption_, text_) == 0;
}

// Carries the fields into the record and back. kPlain skips the check; kChecked saves a backup and
// has the library check the result; kRestore puts that backup back. After kRefused the record
// still holds the refused values and the host has not been told, so the caller must follow with
// kRestore. On kNotExchanged the members keep the display unit and the record is untouched.
CGaubenDlg::Applied CGaubenDlg::ApplyChanges(Mode mode) {
  if (!UpdateData(true)) return kNotExchanged;
  Convert(false);
  // Must come before WriteRecord, and only kChecked fills it, so kRestore is valid only after a
  // checked apply.
  if (mode == kChecked) std::memcpy(&backup_, record_, sizeof backup_);
  // Both syncs run while the record still holds the previous values; after WriteRecord the old and
  // new lengths could no longer be compared.
  SyncRidgeHeight(rule_, members, *record_);
  SyncTerraceDepth(rule_, members, *record_);
  WriteRecord(rule_, members, *record_);
  Applied result = kApplied;
  if (mode == kChecked && !CheckDormer()) {
    changed = false;
    result = kRefused;
  } else {
    // The fields still show the refused values, and WriteRecord has just stored them again.
    // Copying the backup over them here lets the ReadRecord below bring the old values back into
    // the fields.
    if (mode == kRestore) std::memcpy(record_, &backup_, sizeof backup_);
    if (controller_) controller_->SetHandle(record_);
  }
  ReadRecord(rule_, *record_, members, false);
  if (rule_.kind == GAUBE_DREIECK) {
    // The ridge stays as derived or typed (centimetres until converted).
    members.value[FieldIndex(rule_, kRidge)] = members.ridge;
  }
  EnableWindowFields();
  Convert(true);
  ShowValues();
  return result;
}

void CGaubenDlg::FieldExit() {
  // Leaving an untouched field costs nothing, and a field that loses the focus while the dialog is
  // being cancelled raises no warning.
  if (!changed || closing) return;
  if (ApplyChanges(kChecked) == kRefused) {
    // The library's caption is the kind's name in its string table, which
    // also names the kind's defaults section and so stays German; the
    // warning carries the dialog's Czech caption instead.
    DesignWarning(this, windowTitle(), FromAnsi(text_));
    ApplyChanges(kRestore);
  }
  changed = false;
}

bool CGaubenDlg::StoreDefaults() {
  RedrawLetters();
  char** names = nullptr;
  int32_t count = 0;
  if (controller_) controller_->GetTextures(&names, &count);
  // The ridge height is stored in centimetres, like every other length.
  float toCm = 1;
  unitConv_.FactorToCm(unit_, &toCm);
  // Only the triangular dormer passes a ridge height: 1.2 in metres goes out as 120. The other
  // kinds pass 0.
  const float ridge = rule_.kind == GAUBE_DREIECK ? members.ridge * toCm : 0.0f;
  const bool ok =
      GaubenSchreibeStandard(record_, const_cast<const char**>(names), int32_t(count), ridge) != 0;
  // Runs even when storing the dormer's own values failed; the return value and the message speak
  // only of the latter.
  lmConDlgAsStandard(this);
  if (!ok) DesignMessage(this, DesignText(9050));
  return ok;
}

void CGaubenDlg::accept() {
  if (ended_) return;
  // Checked before anything ends: a refused value keeps the dialog open.
  if (!UpdateData(true)) return;
  // Leaving a field normally clears this. It can still be set when Enter triggers the default
  // button without moving the focus, or after a click on flag 1280.
  if (changed) {
    if (ApplyChanges(kChecked) == kRefused) {
      DesignWarning(this, windowTitle(), FromAnsi(text_));  // the Czech caption, as above
      ApplyChanges(kRestore);
      changed = false;
      return;
    }
    changed = false;
  }
  // Set before the base closes the dialog, so a second accept or a reject arriving meanwhile does
  // nothing and ExitDialog is called once.
  ended_ = true;
  CJoiningDialog::accept();
  if (controller_) controller_->ExitDialog(1);
}

// The host can veto the cancel by returning 0 from CanClose. Values applied earlier on leaving a
// field are not taken out of the record here; the host learns of the cancel through ExitDialog(0).
void CGaubenDlg::reject() {
  if (ended_) return;
  if (controller_ && controller_->CanClose() == 0) return;
  // Must be set before the base hides the dialog, because the focus change that follows would
  // otherwise make FieldExit check a half-typed value.
  closing = true;
  ended_ = true;
  CJoiningDialog::reject();
  if (controller_) controller_->ExitDialog(0);
}

bool CGaubenDlg::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn)
    if (auto* w = qobject_cast<QWidget*>(watched)) {
      // The letters are redrawn before the sketches hear of the new field. Both are told, since a
      // field may have a place in either.
      RedrawLetters();
      section_->OnEditSetFocus(w);
      view_->OnEditSetFocus(w);
    }
  // The base must still see the event: values applied on leaving a field depend on its filter.
  return CJoiningDialog::eventFilter(watched, e);
}

void CGaubenDlg::mousePressEvent(QMouseEvent* e) {
  // The view gets the click only when the section has not taken it.
  if (!section_->OnLButtonDown(e->pos().x(), e->pos().y())) view_->OnLButtonDown(e->pos().x(), e->pos().y());
  CJoiningDialog::mousePressEvent(e);
}

void CGaubenDlg::mouseDoubleClickEvent(QMouseEvent* e) {
  changed = false;
  const int x = e->pos().x(), y = e->pos().y();
  if (section_->OnLButtonDblClk(x, y) || view_->OnLButtonDblClk(x, y)) {
    // Set by hand because FieldExit returns at once without it, and a value changed by code does
    // not fire textEdited.
    changed = true;
    FieldExit();
  }
  CJoiningDialog::mouseDoubleClickEvent(e);
}

// Chooses the class by the record's type, so type 3 gives CDreieckgaubeDlg. The result is null for
// a missing record or a type outside 1 to 8, and callers must test for it.
std::unique_ptr<CGaubenDlg> MakeDormerDialog(QWidget* parent, int unit, GAUBE* record, CGaubeCB* controller,
                                             int32_t unused, int32_t noWindows, void* connection) {
  if (!record) return nullptr;
  switch (record->lTyp) {
#define MAKE(Kind, Class) \
  case Kind:              \
    return std::make_unique<Class>(parent, unit, record, controller, unused, noWindows, connection);
    MAKE(1, CSchleppgaubeDlg)
    MAKE(2, CStehendeGaubeDlg)
    MAKE(3, CDreieckgaubeDlg)
    MAKE(4, CTrapezgaubeDlg)
    MAKE(5, CWalmdachgaubeDlg)
    MAKE(6, CRundgaubeDlg)
    MAKE(7, CFledermausgaubeDlg)
    MAKE(8, CDachterrasseDlg)
#undef MAKE
    default: return nullptr;
  }
}
