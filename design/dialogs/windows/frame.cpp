// The frame of the window and door dialogs (see fensterdlg.h).
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "design/dialogs/windows/fensterdlg.h"
#include "design/small/preview/preview.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"

namespace {
// Derived dialogs build their controls with the Add functions, which also fill tables tying
// control ids to members; the rest of the frame works from those tables. InitCommon reads the
// record into the members, shows them and announces the handle to the controller. Each later edit
// runs through Aktualisieren: controls to members, members to record, then the controller. Between
// these calls the length members are in the display unit, while records and the value exchange use
// centimetres, so code touching either converts first and converts back afterwards. OK and cancel
// run the closing steps in an order that depends on the dialog's kind.
DialogOpenedProc g_opened = nullptr;
int g_nextLabelId = 30000;  // ids of the labels and groups the joins move
}  // namespace

void SetDialogOpenedProc(DialogOpenedProc proc) { g_opened = proc; }
// The runners call this just before exec, the last moment at which a hook can reach a dialog whose
// modal loop then blocks the caller.
void DialogOpened(QDialog* d) {
  if (g_opened) g_opened(d);
}

// The preview has no parent yet; InitCommon places it in the preview frame. Without a controller
// none is made.
CFensterDialog::CFensterDialog(int templateId, QWidget* parent, int32_t u, void* h, CFensterCB* c, void* context,
                               Order order)
    : CJoiningDialog(templateId, parent, context), handle(h), cb(c), unit(u), order_(order) {
  // The dialog's own preview when the host draws none.
  if (cb && cb->tableGiven == 0) preview_ = new CPreView;
}

// Deleting the preview here also takes it out of its parent's child list, so the base destructor
// does not delete it again.
CFensterDialog::~CFensterDialog() { delete preview_; }

QLineEdit* CFensterDialog::AddField(int id, const QString& label, int x, int y, int unitId, int labelId) {
  auto* l = new QLabel(label, this);
  l->setGeometry(x, y + 2, 150, 20);
  AddControl(labelId ? labelId : g_nextLabelId++, l);
  auto* e = new QLineEdit(this);
  e->setGeometry(x + 150, y, 80, 22);
  AddControl(id, e);
  // textEdited fires for typing but not for setText, so showing values does not mark the dialog as
  // edited.
  connect(e, &QLineEdit::textEdited, this, [this] { SetEdited(); });
  // Leaving a field applies it when something was edited. The closing flag matters on cancel: the
  // focus leaves a field while the dialog closes, and the edit must not reach the record then.
  ApplyOnLeave(id, [this] {
    if (!closing_ && edited_) Aktualisieren();
  });
  // The text is provisional: InitCommon replaces it when the display unit has a text of its own.
  auto* unitLabel = new QLabel("cm", this);
  unitLabel->setGeometry(x + 235, y + 2, 40, 20);
  AddControl(unitId ? unitId : g_nextLabelId++, unitLabel);
  unitLabels_.push_back(unitLabel);
  return e;
}

QAbstractButton* CFensterDialog::AddRadio(int id, const QString& text, int x, int y, int32_t* member, int32_t value,
                                          std::function<void()> after) {
  auto* r = new QRadioButton(text, this);
  r->setAutoExclusive(false);  // the groups are the dialog's members
  r->setGeometry(x, y, 230, 22);
  AddControl(id, r);
  radios_.push_back({id, member, value});
  // The clicked button gives the value (not the focus).
  connect(r, &QRadioButton::clicked, this, [this, member, value, after] {
    *member = value;
    // Aktualisieren returns at once unless this flag is set, so it must come first.
    SetEdited();
    if (after)
      after();
    else
      Aktualisieren();
    // Without auto-exclusion a click on the checked radio would uncheck it and leave its
    // neighbours as they were. Redrawing from the members restores exactly the chosen state.
    ShowChoices();
  });
  return r;
}

// setChecked does not emit clicked, so refreshing the buttons starts no new apply. A flag of zero
// or below shows as unchecked.
void CFensterDialog::ShowChoices() {
  for (const RadioSpec& r : radios_)
    if (auto* b = ControlAs<QAbstractButton>(r.id)) b->setChecked(*r.member == r.value);
  for (const CheckSpec& c : checks_)
    if (auto* b = ControlAs<QAbstractButton>(c.id)) b->setChecked(*c.flag > 0);
}

QAbstractButton* CFensterDialog::AddCheck(int id, const QString& text, int x, int y, int32_t* flag) {
  auto* c = new QCheckBox(text, this);
  c->setGeometry(x, y, 230, 22);
  AddControl(id, c);
  checks_.push_back({id, flag});
  connect(c, &QCheckBox::clicked, this, [this, flag](bool on) {
    *flag = on ? 1 : 0;
    SetEdited();
    Aktualisieren();
  });
  return c;
}

QGroupBox* CFensterDialog::AddGroup(const QString& title, int x, int y, int w, int h) {
  auto* g = new QGroupBox(title, this);
  g->setGeometry(x, y, w, h);
  // The box is a sibling of the controls it surrounds, not their parent, so it has to lie beneath
  // them to leave them visible and clickable.
  g->lower();
  AddControl(g_nextLabelId++, g);
  return g;
}

// The position in textures is the part number the controller receives, and browse must hold at
// least as many ids. Every id made here goes into side_, which InitCommon passes to the joins as
// the side list.
void CFensterDialog::AddSide(const std::vector<std::pair<int, QString>>& textures, const std::vector<int>& browse,
                             int x, int height) {
  int y = 10;
  auto* group = new QGroupBox(QString::fromUtf8("Textury"), this);
  group->setGeometry(x, y, 300, 30 + 56 * int(textures.size()));
  int gid = g_nextLabelId++;
  AddControl(gid, group);
  side_.push_back(gid);
  y += 24;
  for (size_t part = 0; part < textures.size(); ++part) {
    auto* l = new QLabel(textures[part].second, this);
    l->setGeometry(x + 10, y, 280, 20);
    int lid = g_nextLabelId++;
    AddControl(lid, l);
    side_.push_back(lid);
    auto* box = new QComboBox(this);
    box->setGeometry(x + 10, y + 22, 180, 24);
    // Only the frame box starts empty; the others offer "no texture".
    if (part > 0) box->addItem(QString::fromUtf8("<žádná>"));
    AddControl(textures[part].first, box);
    side_.push_back(textures[part].first);
    textureBoxes.push_back(box);
    textureIds_.push_back(textures[part].first);
    // Connected after the first item went in, because adding an item to an empty box changes its
    // index and would otherwise report a selection to the controller.
    connect(box, &QComboBox::currentIndexChanged, this, [this, part](int index) {
      if (cb) cb->SelChange(int32_t(part), index);
    });
    auto* b = new QPushButton(QString::fromUtf8("Procházet..."), this);
    b->setGeometry(x + 195, y + 22, 95, 24);
    AddControl(browse[part], b);
    side_.push_back(browse[part]);
    connect(b, &QPushButton::clicked, this, [this, part] {
      if (cb) cb->QueryTexture(int32_t(part));
    });
    y += 56;
  }
  y += 16;
  const int buttonsTop = height - 40;
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  // The frame takes the space left above the buttons, but at least 120. With two textures and a
  // height of 500, y is 162 and the buttons start at 460, so the frame is 288 high.
  frame->setGeometry(x, y, 300, std::max(120, buttonsTop - y - 10));
  AddControl(kIdPreview, frame);
  side_.push_back(kIdPreview);
  const struct {
    int id;
    const char* text;
  } buttons[] = {{1, "OK"}, {2, "Storno"}, {kIdStandard, "Jako výchozí"}, {kIdNaehled, "Náhled"},
                 {kHelpId, "Nápověda"}};
  // The row starts left of the side column so that five buttons fit: the last one ends at x + 296,
  // inside the width of x + 310 set below.
  int bx = x - 240;
  for (const auto& b : buttons) {
    auto* p = new QPushButton(QString::fromUtf8(b.text), this);
    p->setGeometry(bx, buttonsTop, 104, 28);
    bx += 108;
    AddControl(b.id, p);
    side_.push_back(b.id);
  }
  ControlAs<QPushButton>(1)->setDefault(true);
  connect(ControlAs<QPushButton>(1), &QPushButton::clicked, this, [this] { accept(); });
  connect(ControlAs<QPushButton>(2), &QPushButton::clicked, this, [this] { reject(); });
  connect(ControlAs<QPushButton>(kIdStandard), &QPushButton::clicked, this, [this] { SaveAsDefault(); });
  // In the other orders this click applies nothing by itself.
  connect(ControlAs<QPushButton>(kIdNaehled), &QPushButton::clicked, this, [this] {
    if (order_ == kConstruction) Aktualisieren();
  });
  resize(x + 310, height);
  setFixedSize(size());
}

// Scales the length members in place, so calls must alternate: two in the same direction would
// scale twice. With a factor of 10, 5 cm becomes 50 and the way back gives 5 again.
void CFensterDialog::ConvertUnits(bool toDisplay) {
  float f = 1;
  if (toDisplay)
    mass.FactorFromCm(unit, &f);
  else
    mass.FactorToCm(unit, &f);
  for (FieldSpec& s : fields_)
    if (s.length) *s.value *= f;
}

void CFensterDialog::DoDataExchange(CDataExchange* dx) {
  float fromCm = 1;
  mass.FactorFromCm(unit, &fromCm);
  // Bounds that follow another field use its value from before this pass.
  std::vector<float> before;
  // Taken before the loop because a saving pass overwrites the members. If the other field held 80
  // and now reads 60, the limit in this pass is still 40.
  for (FieldSpec& s : fields_) before.push_back(s.halfOf ? *s.halfOf / 2 : 0.f);
  for (size_t i = 0; i < fields_.size(); ++i) {
    FieldSpec& s = fields_[i];
    DDX_ExprFloat(dx, s.id, *s.value);
    // Fixed bounds are in centimetres and follow the unit: with a factor of 10, a minimum of 10 is
    // checked as 100. A half-of bound comes from a member as shown and is not scaled.
    const double k = s.scaled ? fromCm : 1.0;
    DDV_MinMaxFloat(dx, s.id, *s.value, s.minimum * k, s.halfOf ? before[i] : s.maximum * k);
  }
  for (IntFieldSpec& s : intFields_) {
    DDX_ExprInt(dx, s.id, *s.value);
    DDV_MinMaxInt(dx, s.id, *s.value, s.minimum, s.maximum);
  }
  // Radios and checks need no saving pass, since their clicks write the members directly.
  if (!dx->save) ShowChoices();
}

void CFensterDialog::InitCommon(std::vector<int> ownPage, bool joins) {
  closing_ = edited_ = false;
  QString unitText = "cm";
  if (mass.LoadUnitText(unit, &unitText))
    for (QLabel* l : unitLabels_) l->setText(unitText);
  // The record gives centimetres, so reading comes before the conversion and the conversion before
  // showing.
  ReadRecord();
  UpdateEnabling();
  ConvertUnits(true);
  Show();
  // The preview: the host's own drawing in frame 1030, or the library's.
  std::vector<WidgetHandle> combos;
  for (QComboBox* b : textureBoxes) combos.push_back(ToHandle(b));
  QWidget* frame = Control(kIdPreview);
  if (cb) {
    if (cb->tableGiven == 1) {
      if (order_ != kDoor) {
        // The rectangle is a local, so the pointer to it is good for the duration of the call
        // only.
        QRect r = frame->rect();
        cb->InitDialog(ToHandle(frame), &r, int32_t(combos.size()), combos.data());
      }
    } else if (preview_) {
      preview_->setParent(frame);
      // One pixel is left free on each side so that the frame's border stays visible.
      preview_->setGeometry(frame->rect().adjusted(1, 1, -1, -1));
      preview_->show();
      preview_->Initialize();
      cb->InitDialogNew(preview_, int32_t(combos.size()), combos.data());
    }
    cb->SetHandle(handle);
  }
  // SetHandle may have changed the record, so dialogs that read back load it afresh. ReadRecord
  // replaces the members with centimetre values, which is why a second conversion is right here.
  if (ReadBack()) {
    ReadRecord();
    UpdateEnabling();
    ConvertUnits(true);
    Show();
  }
  if (joins) InitJoins(std::move(ownPage), side_);
}

void CFensterDialog::Aktualisieren() {
  // When a field is invalid the edited flag stays set, so the next attempt tries again.
  if (!edited_ || !UpdateData(true)) return;
  // Cleared before the controller is called, so a nested call returns at once unless something new
  // was edited.
  edited_ = false;
  ConvertUnits(false);
  WriteRecord();
  if (cb) cb->SetHandle(handle);
  AfterHandle();
  if (ReadBack()) {
    ReadRecord();
    UpdateEnabling();
  }
  // Needed with or without a read back, because the members were turned into centimetres above.
  // Without one the controls already show these values, so they are not refreshed.
  ConvertUnits(true);
  if (ReadBack()) Show();
}

void CFensterDialog::accept() {
  // Every field is checked before anything of the OK order runs: an
  // invalid value keeps the dialog open and tells nobody it ended.
  if (!UpdateData(true)) return;
  // Aktualisieren comes before ExitDialog in all three orders, so the controller hears of the end
  // after the last edit is in the record. The orders differ in when the dialog itself closes:
  // first for doors, after the pages are removed for catalogue elements, and last for
  // constructions.
  switch (order_) {
    case kCatalogue:
      RemoveJoinedPages(1);
      CDesignDialog::accept();
      Aktualisieren();
      if (cb) cb->ExitDialog(1);
      break;
    case kConstruction:
      RemoveJoinedPages(1);
      Aktualisieren();
      if (cb) cb->ExitDialog(1);
      CDesignDialog::accept();
      break;
    case kDoor:
      CDesignDialog::accept();
      Aktualisieren();
      if (cb) cb->ExitDialog(1);
      break;
  }
}

void CFensterDialog::reject() {
  // The controller can refuse by returning 0, so it is asked before anything is taken down. A door
  // dialog closes without asking.
  if (order_ != kDoor && cb && cb->CanClose() == 0) return;
  if (order_ != kDoor) RemoveJoinedPages(0);
  // Set before the dialog hides, so that a field losing the focus does not apply its edit.
  closing_ = true;
  if (order_ == kConstruction) {
    if (cb) cb->ExitDialog(0);
    CDesignDialog::reject();
  } else {
    CDesignDialog::reject();
    if (cb) cb->ExitDialog(0);
  }
}

int32_t CFensterDialog::JoinDialog(QWidget* page, void* icon, int32_t select, int32_t exclusive) {
  // Doors take no joined pages, which is why their OK and cancel remove none.
  return order_ == kDoor ? 0 : CJoiningDialog::JoinDialog(page, icon, select, exclusive);
}

int32_t CFensterDialog::SetData(uint32_t, uint32_t id, const void* value) {
  // Dropping const is harmless: with into set, Exchange reads the value and does not write to it.
  return order_ == kDoor ? 0 : Exchange(id, const_cast<void*>(value), true);
}
int32_t CFensterDialog::GetData(uint32_t, uint32_t id, void* value) {
  return order_ == kDoor ? 0 : Exchange(id, value, false);
}

// Returns 1 when the id was handled, the controller's own result for a texture box, and 0 for a
// null value or an unknown id.
int32_t CFensterDialog::Exchange(uint32_t id, void* value, bool into) {
  auto* v = static_cast<DlgTransferVariant*>(value);
  if (!v) return 0;
  int32_t result = 0;
  bool apply = false;
  // Callers exchange centimetres whatever the dialog displays. The way out below must therefore be
  // reached by every branch.
  ConvertUnits(false);
  if (id == 0) {
    // Id 0 carries no value; it asks for an apply.
    result = 1;
    apply = true;
  } else if (id == 4711 && KindQuery()) {
    // The kind can be read but not set: a write leaves the result at 0.
    if (!into) {
      *v = {1, 1, uint32_t(KindQuery())};
      result = 1;
    }
  } else {
    for (size_t part = 0; part < textureIds_.size(); ++part)
      if (textureIds_[part] == int(id) && cb) {
        result = int32_t(into ? cb->SetData(this, 0, part, v) : cb->GetData(this, 0, part, v));
        apply = into && applyOnWrite_;
        // A plain break would leave the loop but go on to search the exchange table.
        goto done;
      }
    for (ExchangeEntry& e : exchange_)
      if (e.id == int(id)) {
        if (into && e.readOnly) {
          // Accepted and ignored: the value is worked out from the others.
        } else if (into) {
          // The 32-bit value carries a float's bits, not its rounded number: 2.5 travels as
          // 0x40200000. Type 2 marks such a value on reading and type 1 an integer.
          if (e.f) std::memcpy(e.f, &v->value, 4);
          if (e.i) *e.i = int32_t(v->value);
          apply = applyOnWrite_;
        } else {
          v->given = 1;
          v->type = e.f ? 2 : 1;
          if (e.f) std::memcpy(&v->value, e.f, 4);
          if (e.i) v->value = uint32_t(*e.i);
        }
        result = 1;
        break;
      }
  }
done:
  ConvertUnits(true);
  if (apply) {
    // The controls must show the new members first, since the apply reads every control back and
    // would otherwise restore the old values.
    Show();
    SetEdited();
    Aktualisieren();
  }
  return result;
}

std::vector<std::string> CFensterDialog::Textures(int32_t* count) {
  std::vector<std::string> out;
  char** names = nullptr;
  int32_t n = 0;
  *count = 0;
  // On failure or an empty list the result is empty and the count 0. The names are copied, so they
  // outlive the controller's array.
  if (!cb || cb->GetTextures(&names, &n) == 0 || !names || n <= 0 || n == -1) return out;
  for (int32_t i = 0; i < n; ++i) out.push_back(names[i] ? names[i] : "");
  *count = n;
  return out;
}

void CFensterDialog::WriteDefaults(DcIni* ini, const std::string& section, const std::vector<IniValue>& values,
                                   const std::vector<int>& textureKeys) {
  for (const IniValue& v : values) {
    const std::string key = LoadStringID(v.key);
    if (v.isLong)
      mini_write_long(ini, section.c_str(), key.c_str(), v.l);
    else
      mini_write_double(ini, section.c_str(), key.c_str(), v.d);
  }
  // Calls without texture keys stop here and do not ask the controller for names.
  if (textureKeys.empty()) return;
  int32_t count = 0;
  const std::vector<std::string> names = Textures(&count);
  // Keys and names pair up by position and the shorter list ends the loop: three keys and two
  // names write two entries.
  for (size_t i = 0; i < textureKeys.size() && int32_t(i) < count; ++i)
    mini_write_string(ini, section.c_str(), LoadStringID(textureKeys[i]), names[i].c_str());
}

void CFensterDialog::SaveConstructionDefaults(int sectionId, const std::vector<IniValue>& values,
                                              const std::vector<int>& textureKeys) {
  // With an invalid field nothing is written, but the connection is still told.
  if (!UpdateData(true)) {
    lmConDlgAsStandard(this);
    return;
  }
  const std::string path = GetIniPath();
  if (path.empty()) throw std::runtime_error("No ini-file!");
  // Either kind of slash ends the folder: "a/b\c.ini" splits into "a/b" and "c.ini". A bare name
  // leaves the folder empty.
  const size_t cut = path.find_last_of("\\/");
  const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut);
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  DcIni* ini = mini_open(folder.c_str(), name.c_str(), DC_INI_WRITE);
  if (!ini) return;
  const std::string section = LoadStringID(sectionId);
  WriteDefaults(ini, section, values, {});
  // The reveal, from the record.
  if (auto* w = static_cast<FENSTER*>(handle); w && w->F_pKonstruktion) {
    // These values come straight from the record, not from the dialog's members, so no unit
    // conversion applies to them.
    const FENSTER_KONSTRUKTION* k = w->F_pKonstruktion;
    mini_write_long(ini, section.c_str(), LoadStringID(62051), k->FK_eWandAnschlag);
    const double widths[] = {k->FK_dAnschlagBreiteLinks, k->FK_dAnschlagBreiteRechts, k->FK_dAnschlagBreiteOben,
                             k->FK_dAnschlagBreiteUnten, k->FK_dAnschlagDickeGenerell};
    // The five keys are consecutive, 62052 to 62056, so the order of the array decides which width
    // lands under which key.
    for (int i = 0; i < 5; ++i) mini_write_double(ini, section.c_str(), LoadStringID(62052 + i), widths[i]);
  }
  WriteDefaults(ini, section, {}, textureKeys);
  // Called after the texture names have been fetched and written.
  if (Fitout().KonstFreeTextures) Fitout().KonstFreeTextures();
  mini_close(&ini);
  lmConDlgAsStandard(this);
}

void CFensterDialog::SaveCatalogueDefaults(const char* objectFile, const std::vector<IniValue>& values,
                                           const std::vector<int>& textureKeys, bool tellConnection) {
  std::string name = objectFile ? objectFile : "";
  // A null or too short name ends here, because the replacement below needs three characters:
  // "door.dat" becomes "door.ini".
  if (name.size() < 3) return;
  name.replace(name.size() - 3, 3, "ini");
  DcIni* ini = mini_open(nullptr, name.c_str(), DC_INI_WRITE);
  if (!ini) return;
  WriteDefaults(ini, LoadStringID(61756), values, textureKeys);
  mini_close(&ini);
  if (tellConnection) lmConDlgAsStandard(this);
}
