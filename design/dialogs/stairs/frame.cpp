// The frame of the stair kinds' dialogs (see treppendlg.h).
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <cstring>

#include "design/dialogs/include/designdlg.h"
#include "design/dialogs/stairs/treppendlg.h"
#include "design/small/preview/preview.h"
#include "libs/designcore/include/designcore.h"

namespace {

// The three check boxes of the stairs with two railings.
const std::vector<StairCheck> kRailingChecks = {{CTreppenDialog::kLeft, "vlevo", &TreppenInfo::Gelaender, 2},
                                                {CTreppenDialog::kRight, "vpravo", &TreppenInfo::Gelaender, 1},
                                                {CTreppenDialog::kRound, "Kulaté sloupky", &TreppenInfo::RundePfosten, 0}};

// The flag bit in ulFlags for each entry of the 2D display box, by index: entry 2 is bit 16.
// accept() clears the same four bits with a mask written out by hand, so the two must change
// together.
const uint32_t kDisplayBits[4] = {4, 8, 16, 32};

}  // namespace

// Does nothing without a parent. The position is clamped to the usable screen area; the inner max
// keeps the upper bound from falling below the lower one, which std::clamp does not allow. A
// dialog wider than the screen therefore starts at its left edge.
void CentreOverParent(QWidget* d) {
  QWidget* parent = d->parentWidget();
  if (!parent) return;
  QPoint at = parent->geometry().center() - d->rect().center();
  if (QScreen* screen = parent->screen()) {
    const QRect area = screen->availableGeometry();
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - d->width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - d->height())));
  }
  d->move(at);
}

// Returns null after a message when there is no path; otherwise passes on what mini_open gives,
// which the caller has to test and close.
DcIni* OpenFamilyIniForWriting(QWidget* owner) {
  const char* path = GetIniPath();
  if (!path || !*path) {
    DesignMessage(owner, "No ini-file!");
    return nullptr;
  }
  const std::string p = path;
  // Cuts at the last separator of either kind: "a/b/c.ini" becomes "a/b" and "c.ini". A bare file
  // name gives an empty folder.
  const size_t cut = p.find_last_of("\\/");
  const std::string folder = cut == std::string::npos ? std::string() : p.substr(0, cut);
  const std::string name = cut == std::string::npos ? p : p.substr(cut + 1);
  return mini_open(folder.c_str(), name.c_str(), DC_INI_WRITE);
}

// The dialog is both parent of the buttons and context of the connections, so both end with it.
// accept() and reject() are virtual, so a dialog's own overrides run.
void AddOkCancel(CDesignDialog* d, int x, int y) {
  auto* ok = new QPushButton("OK", d);
  ok->setGeometry(x, y, 100, 28);
  ok->setDefault(true);
  d->AddControl(1, ok);
  auto* cancel = new QPushButton("Storno", d);
  cancel->setGeometry(x + 110, y, 100, 28);
  d->AddControl(2, cancel);
  QObject::connect(ok, &QPushButton::clicked, d, [d] { d->accept(); });
  QObject::connect(cancel, &QPushButton::clicked, d, [d] { d->reject(); });
}

// Builds the controls but takes no values yet; Init() does that on the first show. The record, the
// callback and the stair are kept as pointers and must outlive the dialog.
CTreppenDialog::CTreppenDialog(const StairKindDesc& desc, QWidget* parent, int32_t unit, TreppenInfo* info,
                               CTreppeCB* cb, TREPPE* stair, const char* text, int32_t context)
    : CJoiningDialog(desc.templateId, parent, reinterpret_cast<void*>(intptr_t(context))),
      desc_(desc), unit_(unit), info_(info), cb_(cb), stair_(stair), text_(text) {
  // A host with its own table draws into the frame itself, so a CPreView is made just for a
  // callback without one. It has no parent until SetupPreview() puts it into the frame.
  if (cb_ && cb_->tableGiven == 0) preview_ = new CPreView;
  // Placeholders until the record's values are taken.
  values.Auftritt = 5, values.Laufbreite = 30, values.Steigungen = 2, values.Aussenradius = 50,
  values.Bogenwinkel = 10;
  setWindowTitle(QString::fromUtf8(desc.caption));
  Build();
}

// Runs before the QWidget base deletes its children, so the preview leaves its frame here and is
// not deleted twice.
CTreppenDialog::~CTreppenDialog() { delete preview_; }

// Places everything by fixed coordinates: the left column grows with y, the right one with ty. Ids
// of the left block go to own_, those of the right block and the button row to side_; Init()
// passes both lists to InitJoins(), so a new control has to be entered in one of them.
void CTreppenDialog::Build() {
  int y = 10;
  auto* geometry = new QGroupBox(QString::fromUtf8("Geometrie"), this);
  AddControl(1388, geometry);
  own_.push_back(1388);
  y += 24;
  for (const StairField& f : desc_.fields) {
    if (f.heading) {
      auto* h = new QLabel(QString::fromUtf8(f.heading), this);
      h->setGeometry(20, y, 280, 20);
      QFont bold = h->font();
      bold.setBold(true);
      h->setFont(bold);
      y += 22;
    }
    // A caption with a line break needs a taller row: the label is 32 high instead of 22, the
    // field moves down 5 and the next row starts after 36 instead of 28.
    const bool tall = std::strchr(f.caption, '\n') != nullptr;
    auto* l = new QLabel(QString::fromUtf8(f.caption), this);
    l->setGeometry(20, y, 154, tall ? 32 : 22);  // "Výška horní hrany stěny :" whole
    AddControl(f.captionId, l);
    own_.push_back(f.captionId);
    auto* e = new QLineEdit(this);
    e->setGeometry(175, y + (tall ? 5 : 0), 80, 22);
    AddControl(f.id, e);
    own_.push_back(f.id);
    if (f.kind == StairField::kReadOnly) {
      e->setReadOnly(true);
    } else {
      // textEdited comes from the user's typing and not from setText(), so values written by the
      // program do not mark a field as edited.
      connect(e, &QLineEdit::textEdited, this, [this] { edited() = true; });
      const int id = f.id;
      ApplyOnLeave(f.id, [this, id] {
        // Leaving an untouched field, or losing the focus while the dialog closes, must not start
        // a recalculation.
        if (edited() && !closing()) {
          FieldLeft(id);
          edited() = false;
        }
      });
    }
    if (f.unitId) {
      auto* u = new QLabel(QString::fromUtf8(f.kind == StairField::kDegrees ? "°" : "cm"), this);
      u->setGeometry(260, y + (tall ? 7 : 2), 40, 20);
      AddControl(f.unitId, u);
      own_.push_back(f.unitId);
      // "cm" is just the starting text: Init() puts the real unit's text into the labels in this
      // list. Degree signs stay out of it and so never change.
      if (f.kind != StairField::kDegrees) unitLabels_.push_back(u);
    }
    y += tall ? 36 : 28;
  }
  auto* restore = new QPushButton(QString::fromUtf8("Původní hodnoty"), this);
  restore->setGeometry(20, y + 4, 135, 26);
  AddControl(kRestore, restore);
  own_.push_back(kRestore);
  if (desc_.stepped) {
    // The whole name in the hint; the button says what fits it.
    auto* optimal = new QPushButton(QString::fromUtf8("Optimální poměr"), this);
    optimal->setToolTip(QString::fromUtf8("Optimální pochozí poměr výšky a hloubky stupně"));
    optimal->setGeometry(160, y + 4, 150, 26);
    AddControl(kOptimal, optimal);
    own_.push_back(kOptimal);
    }
  y += 36;
  // The height is known only after the last row. The controls are siblings of the group box, not
  // children, so lower() keeps the box behind them.
  geometry->setGeometry(10, 10, 310, y - 10);
  geometry->lower();
  auto* railing = new QGroupBox(QString::fromUtf8(desc_.checkGroup), this);
  // Four boxes (a side and its wall's top edge, twice) in two wide columns,
  // the details button below them, so that "Horní hrana rovnoběžně" reads
  // whole.
  const bool pairs = checks().size() == 4;
  // Three columns serve three boxes, or fewer with the details button beside them. Rows are
  // rounded up: four boxes with a button give 2 + 1 = 3 rows and a group box 30 + 78 = 108 high.
  const int columns = !pairs && (checks().size() == 3 || desc_.detailsButton) ? 3 : 2;
  const int rows = (int(checks().size()) + columns - 1) / columns + (pairs && desc_.detailsButton ? 1 : 0);
  railing->setGeometry(10, y + 4, 310, 30 + 26 * rows);
  railing->lower();
  AddControl(1395, railing);
  own_.push_back(1395);
  // Runs parallel to checks(): the same index means the same box everywhere below.
  checked.assign(checks().size(), 0);
  for (size_t i = 0; i < checks().size(); ++i) {
    const StairCheck& c = checks()[i];
    auto* box = new QCheckBox(QString::fromUtf8(c.caption), this);
    // Three boxes: two narrow sides and the wide round-posts box.
    const int x = columns == 2 ? 20 + 120 * int(i % 2) : (i == 0 ? 20 : i == 1 ? 100 : 190);
    const int w = columns == 2 ? (i % 2 ? 175 : 115) : i < 2 ? 80 : 125;
    box->setGeometry(x, y + 26 + 26 * int(i / columns), w, 22);
    AddControl(c.id, box);
    own_.push_back(c.id);
    // clicked is not sent by setChecked(), so Show() can set the boxes without starting another
    // recalculation from here.
    connect(box, &QCheckBox::clicked, this, [this, i](bool on) {
      checked[i] = on ? 1 : 0;
      Recalculate();
    });
  }
  // Moves down to the last row, where the details button goes; with a single row y stays put.
  y += 26 * (rows - 1);
  if (desc_.detailsButton) {
    auto* details = new QPushButton(QString::fromUtf8("Podrobně..."), this);
    details->setGeometry(190, y + 24, 110, 26);
    AddControl(1767, details);
    own_.push_back(1767);
    connect(details, &QPushButton::clicked, this, [this] { EditRailingDetails(); });
  }
  // The railing group box ends at y + 60, which leaves a gap of 10 below it.
  const int leftBottom = y + 70;

  // The right block: textures, the 2D display, the preview, the buttons.
  const int x = 330;
  const TexturePart* parts = desc_.textures.data();
  const int count = int(desc_.textures.size());
  auto* textures = new QGroupBox(QString::fromUtf8("Textury"), this);
  textures->setGeometry(x, 10, 300, 24 + 30 * count);
  textures->lower();
  AddControl(1439, textures);
  side_.push_back(1439);
  int ty = 32;
  for (int part = 0; part < count; ++part) {
    const TexturePart& p = parts[part];
    auto* l = new QLabel(QString::fromUtf8(p.text), this);
    l->setGeometry(x + 8, ty + 2, 89, 20);  // "Stěna vpravo :" whole
    AddControl(p.label, l);
    auto* box = new QComboBox(this);
    box->setGeometry(x + 98, ty, 112, 24);  // "(bez textury)" whole
    AddControl(p.combo, box);
    textureBoxes.push_back(box);
    auto* b = new QPushButton(QString::fromUtf8("Procházet..."), this);
    b->setGeometry(x + 213, ty, 84, 24);
    AddControl(p.browse, b);
    side_.insert(side_.end(), {p.label, p.combo, p.browse});
    // The callback gets the part's index, not the control's id. The first item added to an empty
    // box already changes its index, so SelChange can also arrive while the box is being filled.
    connect(box, &QComboBox::currentIndexChanged, this, [this, part](int index) {
      if (cb_) cb_->SelChange(int32_t(part), int32_t(index));
    });
    connect(b, &QPushButton::clicked, this, [this, part] {
      if (cb_) cb_->QueryTexture(int32_t(part));
    });
    ty += 30;
  }
  ty += 10;
  auto* display = new QGroupBox(QString::fromUtf8("Zobrazení ve 2D"), this);
  display->setGeometry(x, ty, 300, 56);
  display->lower();
  AddControl(1550, display);
  auto* combo = new QComboBox(this);
  combo->setGeometry(x + 10, ty + 22, 280, 24);
  AddControl(kDisplay2D, combo);
  side_.insert(side_.end(), {1550, kDisplay2D});
  ty += 66;
  // The taller column decides the height, and 44 is kept below for the button row. The preview is
  // at least 220 high and takes up the rest when the left column is longer.
  const int height = std::max(leftBottom, ty + 220) + 44;
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  frame->setGeometry(x, ty, 300, height - 44 - ty);
  AddControl(kPreview, frame);
  side_.push_back(kPreview);
  const struct {
    int id;
    const char* text;
  } buttons[] = {{1, "OK"}, {2, "Storno"}, {kNaehled, "Náhled"}, {kStandard, "Jako výchozí"}, {kHelpId, "Nápověda"}};
  int bx = 10;
  for (const auto& b : buttons) {
    auto* p = new QPushButton(QString::fromUtf8(b.text), this);
    p->setGeometry(bx, height - 36, 118, 28);
    bx += 124;
    AddControl(b.id, p);
    side_.push_back(b.id);
  }
  ControlAs<QPushButton>(1)->setDefault(true);
  connect(ControlAs<QPushButton>(1), &QPushButton::clicked, this, [this] { accept(); });
  connect(ControlAs<QPushButton>(2), &QPushButton::clicked, this, [this] { reject(); });
  connect(ControlAs<QPushButton>(kStandard), &QPushButton::clicked, this, [this] { SaveAsDefault(); });
  connect(restore, &QPushButton::clicked, this, [this] { RestoreOriginals(); });
  // Not fixed: the first joined page makes room for the tabs.
  resize(640, height);
  setMinimumSize(size());
}

// Show events can come again after a hide. A second Init() would add the display entries twice and
// convert the record twice, so the flag is set before the call and never cleared here.
void CTreppenDialog::showEvent(QShowEvent* e) {
  CJoiningDialog::showEvent(e);
  if (!initialised_) {
    initialised_ = true;
    Init();
  }
}

void CTreppenDialog::Init() {
  edited() = closing() = false;
  auto* combo = ControlAs<QComboBox>(kDisplay2D);
  for (int i = 0; i < 4; ++i) combo->addItem(DesignText(61949 + i));
  int entry = 0;
  // Counts down so that the lowest set bit wins: with 8 and 32 both set, entry 1 is chosen.
  // Without a stair or a set bit it stays at entry 0.
  for (int i = 3; i >= 0; --i)
    if (stair_ && (stair_->ulFlags & kDisplayBits[i])) entry = i;
  combo->setCurrentIndex(entry);
  QString unitText;
  if (mass_.LoadUnitText(unit_, &unitText))
    for (QLabel* l : unitLabels_) l->setText(unitText);
  // Converts the record in place to the dialog's unit; it has to come before the values are copied
  // below. Direction 0 is the way back.
  mass_.ConvertStairData(info_, unit_, 1);
  for (const StairField& f : desc_.fields) {
    if (f.f) values.*f.f = info_->*f.f;
    if (f.i) values.*f.i = info_->*f.i;
  }
  for (auto h : desc_.hidden) values.*h = info_->*h;
  for (size_t i = 0; i < checks().size(); ++i) {
    const StairCheck& c = checks()[i];
    // A check with a bit tests that bit alone, one with bit 0 takes the whole field as yes or no.
    // A Gelaender of 3 ticks both sides, 2 just the left one.
    checked[i] = c.bit ? (info_->*c.field & c.bit ? 1 : 0) : (info_->*c.field ? 1 : 0);
  }
  // The two snapshots for RestoreOriginals(), taken in the dialog's unit before the user can edit.
  // Optimal is cleared first so that the snapshot does not carry it.
  checkedOpening = checked;
  values.Optimal = 0;
  opening = values;
  Enable();
  if (text_)
    for (int id : desc_.lockList)
      if (QWidget* w = Control(id)) w->setEnabled(false);
  CentreOverParent(this);
  Show();
  SetupPreview();
  InitJoins(own_, side_);
}

// A kind that lists no checks of its own gets the three shared ones. Build() sizes the checked
// array by this list, so it must not change afterwards.
const std::vector<StairCheck>& CTreppenDialog::checks() const {
  return desc_.checks.empty() ? kRailingChecks : desc_.checks;
}

// An id that this kind does not have answers 0, so shared code may ask for it without testing the
// kind first.
int32_t CTreppenDialog::Checked(int id) const {
  for (size_t i = 0; i < checks().size(); ++i)
    if (checks()[i].id == id) return checked[i];
  return 0;
}

// The exchange covers the edit fields alone, so the check boxes are set separately from their
// array.
void CTreppenDialog::Show() {
  UpdateData(false);
  for (size_t i = 0; i < checks().size(); ++i) ControlAs<QCheckBox>(checks()[i].id)->setChecked(checked[i] != 0);
}

void CTreppenDialog::Enable() {
  if (desc_.enabling) desc_.enabling(this);
}

// Without a callback nothing is set up. The stair is handed over last in both cases, when the
// drawing surface and the texture boxes are already known to the callback.
void CTreppenDialog::SetupPreview() {
  std::vector<StairHandle> combos;
  for (QComboBox* b : textureBoxes) combos.push_back(static_cast<StairHandle>(b));
  QWidget* frame = Control(kPreview);
  if (!cb_) return;
  if (cb_->tableGiven == 1) {
    // This rectangle and the array of boxes are locals: the pointers passed to the callback are
    // valid during the call only.
    QRect r = frame->rect();
    frame->show();
    cb_->InitDialog(static_cast<StairHandle>(frame), &r, int32_t(combos.size()), combos.data());
  } else if (preview_) {
    preview_->setParent(frame);
    // One pixel is left free on each side so that the frame's line stays visible.
    preview_->setGeometry(frame->rect().adjusted(1, 1, -1, -1));
    preview_->show();
    preview_->Initialize();
    cb_->InitDialogNew(preview_, int32_t(combos.size()), combos.data());
  }
  cb_->SetHandle(stair_);
}

void CTreppenDialog::DoDataExchange(CDataExchange* dx) {
  // The limits of length fields are written in centimetres and scaled to the dialog's unit: with a
  // factor of 10, a minimum of 30 becomes 300. Integers, degrees and other kinds are compared
  // unscaled.
  float fromCm = 1;
  mass_.FactorFromCm(unit_, &fromCm);
  for (const StairField& f : desc_.fields) {
    if (f.i) {
      DDX_ExprInt(dx, f.id, values.*f.i);
      if (f.bounded) DDV_MinMaxInt(dx, f.id, values.*f.i, int32_t(f.minimum), int32_t(f.maximum));
      continue;
    }
    // A read-only field is shown but not read back, so the computed number is not replaced by its
    // displayed text.
    if (f.kind == StairField::kReadOnly && dx->save) continue;
    DDX_ExprFloat(dx, f.id, values.*f.f);
    const double k = f.kind == StairField::kLength ? fromCm : 1.0;
    if (f.bounded) DDV_MinMaxFloat(dx, f.id, values.*f.f, f.minimum * k, f.maximum * k);
  }
}

// Writes just the fields this kind uses, in the dialog's unit; callers convert the record
// afterwards.
void CTreppenDialog::StoreToInfo(TreppenInfo* out) const {
  if (desc_.stepped) out->Optimal = values.Optimal;
  // Cleared in a pass of its own because several checks can share one field: left and right add up
  // to 2 | 1 = 3 in Gelaender. Clearing inside the next loop would lose the first side's bit.
  for (const StairCheck& c : checks()) out->*c.field = 0;
  for (size_t i = 0; i < checks().size(); ++i) {
    const StairCheck& c = checks()[i];
    if (c.bit)
      out->*c.field |= checked[i] ? c.bit : 0;
    else
      out->*c.field = checked[i] ? 1 : 0;
  }
  for (const StairField& f : desc_.fields) {
    if (f.i) out->*f.i = values.*f.i;
    if (f.f && f.kind != StairField::kReadOnly) out->*f.f = values.*f.f;
  }
  // Hidden values have no control but still belong to the stair, so they travel with the record in
  // both directions.
  for (auto h : desc_.hidden) out->*h = values.*h;
  if (desc_.stepped) out->Schrittmass = values.Schrittmass;
  if (desc_.sendsRise) out->Steigung = values.Steigung;
}

void CTreppenDialog::FieldLeft(int) { Recalculate(); }

// Sends the fields to the stair and reads back what became of them. An invalid field ends it
// before the stair is touched.
void CTreppenDialog::Recalculate() {
  if (!UpdateData(true)) return;
  // A local record keeps unconfirmed input out of info_. It starts zeroed because StoreToInfo()
  // does not fill every field.
  TreppenInfo local{};
  StoreToInfo(&local);
  mass_.ConvertStairData(&local, unit_, 0);
  const StairCalls& s = Stairs();
  if (s.EvalInfo) s.EvalInfo(stair_, &local, 0);
  // Has to stand between the two EvalInfo calls, so that the read below sees the stair as the host
  // left it.
  if (cb_) cb_->SetHandle(stair_);
  // What the stair library (and the host's regeneration) made of it.
  if (s.EvalInfo && s.EvalInfo(stair_, &local, 1)) {
    mass_.ConvertStairData(&local, unit_, 1);
    for (const StairField& f : desc_.fields) {
      if (f.f) values.*f.f = local.*f.f;
      if (f.i) values.*f.i = local.*f.i;
    }
    for (auto h : desc_.hidden) values.*h = local.*h;
  }
  // Optimal is a request for one calculation; left set, it would go along with the next edit as
  // well.
  values.Optimal = 0;
  Show();
  Enable();
}

// Does not read the controls first, so invalid text in a field cannot stop the restore; Show()
// overwrites it. The stair then gets the restored values as in Recalculate().
void CTreppenDialog::RestoreOriginals() {
  for (const StairField& f : desc_.fields) {
    if (f.kind == StairField::kReadOnly) continue;
    if (f.f) values.*f.f = opening.*f.f;
    if (f.i) values.*f.i = opening.*f.i;
  }
  for (auto h : desc_.hidden) values.*h = opening.*h;
  // Kinds without this setting keep the current ticks, and StoreToInfo() below sends those along
  // with the old measurements.
  if (desc_.restoresChecks) checked = checkedOpening;
  Show();
  TreppenInfo local{};
  StoreToInfo(&local);
  mass_.ConvertStairData(&local, unit_, 0);
  if (Stairs().EvalInfo) Stairs().EvalInfo(stair_, &local, 0);
  if (cb_) cb_->SetHandle(stair_);
  Enable();
}

void CTreppenDialog::Optimize() {
  values.Optimal = 1;
  Recalculate();
  // Needed although Recalculate() clears the flag too: with an invalid field it returns early and
  // would leave it set.
  values.Optimal = 0;
}

void CTreppenDialog::SaveAsDefault() {
  if (UpdateData(true)) {
    DcIni* ini = OpenFamilyIniForWriting(this);
    if (!ini) return;
    const std::string section = LoadStringID(desc_.sectionId);
    if (desc_.stepped) mini_write_long(ini, section.c_str(), LoadStringID(61903), Checked(kRound) ? 1 : 0);
    char** names = nullptr;
    int32_t count = 0;
    const TexturePart* parts = desc_.textures.data();
    const int32_t partCount = int32_t(desc_.textures.size());
    // The names are tested as well as the answer, because CTreppeHostCB answers -1 without a table
    // and leaves the pointer null. The loop ends at the smaller of the two counts, and a null name
    // is written as an empty string.
    if (cb_ && cb_->GetTextures(&names, &count) != 0 && names)
      for (int32_t i = 0; i < count && i < partCount; ++i)
        mini_write_string(ini, section.c_str(), LoadStringID(parts[i].key), names[i] ? names[i] : "");
    mini_close(&ini);
    if (Stairs().FreeTexture) Stairs().FreeTexture();
  }
  lmConDlgAsStandard(this);
}

void CTreppenDialog::accept() {
  // Every field is checked first: an invalid one keeps the dialog open and
  // neither the connection nor the host hears of an end.
  if (!UpdateData(true)) return;
  RemoveJoinedPages(1);
  // The results go into the caller's record here, first in the dialog's unit and then converted in
  // place.
  StoreToInfo(info_);
  mass_.ConvertStairData(info_, unit_, 0);
  const int entry = ControlAs<QComboBox>(kDisplay2D)->currentIndex();
  if (stair_) {
    // Leaves one display bit set and the other flags alone: 41 (32 + 8 + 1) with entry 2 becomes 1
    // + 16 = 17. No selection falls back to 4.
    stair_->ulFlags &= ~(4u | 8u | 16u | 32u);
    stair_->ulFlags |= entry >= 0 && entry < 4 ? kDisplayBits[entry] : 4u;
  }
  // Comes after the record and the flags are written, so the host finds the final state.
  if (cb_) cb_->ExitDialog(1);
  CDesignDialog::accept();
}

void CTreppenDialog::reject() {
  // The host can refuse with 0; this is asked first, while the joined pages are still there.
  if (cb_ && cb_->CanClose() == 0) return;
  RemoveJoinedPages(0);
  // Set before the base class hides the dialog: a field losing the focus then would otherwise
  // still be evaluated.
  closing() = true;
  CDesignDialog::reject();
  if (cb_) cb_->ExitDialog(0);
}

int32_t CTreppenDialog::JoinDialog(QWidget* page, void* icon, int32_t select, int32_t exclusive) {
  return CJoiningDialog::JoinDialog(page, icon, select, exclusive);
}

// The const is cast away because one helper serves both directions; with true it passes the value
// on or reads it.
int32_t CTreppenDialog::SetData(uint32_t, uint32_t id, const void* value) {
  if (!desc_.exchangesControls) return 0;
  return ExchangeControlValue(id, static_cast<DlgTransferVariant*>(const_cast<void*>(value)), true);
}

int32_t CTreppenDialog::GetData(uint32_t, uint32_t id, void* value) {
  if (!desc_.exchangesControls) return 0;
  return ExchangeControlValue(id, static_cast<DlgTransferVariant*>(value), false);
}

// Texture boxes belong to the callback, which gets the part's index in place of the control id.
// The round-posts box is answered from the dialog's own array.
int32_t CTreppenDialog::ExchangeControlValue(uint32_t id, DlgTransferVariant* v, bool set) {
  if (!v) return 0;
  const TexturePart* parts = desc_.textures.data();
  const int count = int(desc_.textures.size());
  for (int part = 0; part < count; ++part)
    if (uint32_t(parts[part].combo) == id) {
      if (!cb_) return 0;
      const int32_t r = set ? cb_->SetData(this, 0, part, v) : cb_->GetData(this, 0, part, v);
      return r != 0 ? 1 : 0;
    }
  if (id == kRound) {
    for (size_t i = 0; i < checks().size(); ++i)
      if (checks()[i].id == kRound) {
        if (set) {
          // Changes the tick and the display without a recalculation, since setChecked() does not
          // send clicked. The stair gets the new state with the next recalculation.
          checked[i] = v->value ? 1 : 0;
          Show();
        } else {
          *v = {1, 1, uint32_t(checked[i])};
        }
      }
    return 1;
  }
  if ((id >= 1000 && id <= 1006) || id == 1017 || id == 1019 || id == 1027 || id == 1028) return 1;
  return 0;
}
