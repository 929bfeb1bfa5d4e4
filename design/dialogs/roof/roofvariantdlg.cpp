// The roof variant dialog: a standard roof shaped by its cross and long
// sections, each with its dimension sketch, and the host's 3D preview.
// The captions are Czech where the dialog template had German ones; the
// overhang markers "(ü1)" and "(ü2)" are "(p1)" and "(p2)". Ids and the
// defaults' section and key names stay as they were.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "design/dialogs/roof/roofdialogs.h"
#include "design/dialogs/roof/roofvariant.h"
#include "design/dialogs/services/masssketch.h"
#include "design/small/preview/preview.h"
#include "libs/designcore/include/designcore.h"
#include "roofgen.h"

using namespace roofdlg;

namespace {
// The kind's name as the title shows it. The string table keeps the German
// kind names: they name the kinds' defaults sections of the family ini file.
QString ShownKindName(int32_t captionId) {
  switch (captionId) {
    case 62140: return QString::fromUtf8("Pultová střecha");
    case 62141: return QString::fromUtf8("Sedlová střecha");
    case 62142: return QString::fromUtf8("Valbová střecha");
    case 62143: return QString::fromUtf8("Polovalbová střecha");
    case 62144: return QString::fromUtf8("Mansardová střecha se štítem");
    case 62145: return QString::fromUtf8("Mansardová valbová střecha");
    case 62163: return QString::fromUtf8("Valená střecha");
    default: return DesignText(captionId);
  }
}

QString U(const char* s) { return QString::fromUtf8(s); }

// A change waits to be applied (one flag for the library).
bool g_pending = false;

// low and high limit the value as shown, so for lengths they apply in the display unit. length
// marks the fields that ToCm and ToShown convert; slopes pass through unchanged.
struct FieldControls {
  int32_t caption, marker, unit;
  const char *captionText, *markerText;
  double low, high;
  bool length;
};
// One row per VariantField, in the order of the enum. Slope 2 of the cross section may reach 90
// because a shed roof's high side has that value, and the long slopes go beyond the 90 of a gable
// end.
const FieldControls kControls[kVariantFields] = {
    {1557, 1007, 1006, "Přesah 1 :", "(p1)", -99999, 99999, true},
    {1559, 1010, 1009, "Sklon 1 :", "(n1)", 0.05, 80, false},
    {1562, 1018, 1012, "Výška 1 :", "(h1)", -99999, 99999, true},
    {1561, 1024, 1023, "Přesah 2 :", "(p2)", -99999, 99999, true},
    {1564, 1027, 1026, "Sklon 2 :", "(n2)", 0.05, 90, false},
    {1565, 1031, 1029, "Výška 2 :", "(h2)", -99999, 99999, true},
    {1563, 1021, 1020, "Tloušťka stěny :", "(d)", 0, 99999, true},
    {1558, 1015, 1014, "Přesah 1 :", "(p1)", -99999, 99999, true},
    {1560, 1032, 1017, "Sklon 1 :", "(n1)", 0.05, 150, false},
    {1567, 1035, 1034, "Výška 1 :", "(h1)", -99999, 99999, true},
    {1568, 1041, 1040, "Přesah 2 :", "(p2)", -99999, 99999, true},
    {1569, 1044, 1043, "Sklon 2 :", "(n2)", 0.05, 150, false},
    {1570, 1047, 1046, "Výška 2 :", "(h2)", -99999, 99999, true},
    {1566, 1038, 1037, "Tloušťka stěny :", "(d)", 0, 99999, true},
};
// The order of the data exchange: heights, slopes, overhangs, walls.
const int kExchangeOrder[kVariantFields] = {kCrossH1, kCrossH2, kLongH1, kLongH2, kCrossN1, kCrossN2, kLongN1,
                                            kLongN2, kCrossU1, kCrossU2, kLongU1, kLongU2, kCrossD, kLongD};

// The markers of a kind's two sketches (sketch units, y upward).
struct Marker {
  // A field may appear in several markers of one sketch; all of them then show the same value.
  int field, x, y;
};
struct SketchRow {
  std::vector<Marker> cross, longs;
};
// The wall thickness stands twice, once under each wall, because one field serves both.
const std::vector<Marker> kGableCross = {{kCrossU1, 4, 34}, {kCrossN1, 20, 44}, {kCrossH1, 20, 20}, {kCrossU2, 54, 34},
                                         {kCrossN2, 38, 44}, {kCrossH2, 38, 20}, {kCrossD, 8, 4},    {kCrossD, 50, 4}};
// Both slopes carry the same fields, as ApplyMansard keeps the two cross sides alike.
const std::vector<Marker> kMansardCross = {{kCrossU1, 4, 32},  {kCrossU1, 54, 32}, {kCrossN1, 9, 39},  {kCrossN1, 49, 39},
                                           {kCrossH1, 18, 21}, {kCrossH1, 40, 21}, {kCrossN2, 23, 46}, {kCrossN2, 36, 46},
                                           {kCrossH2, 26, 27}, {kCrossH2, 33, 27}, {kCrossD, 8, 4},    {kCrossD, 50, 4}};
const std::vector<Marker> kEndsOnly = {{kLongU1, 5, 46}, {kLongU2, 55, 46}};
// Indexed by the kind index, so the rows must stand in the order of the kinds table in
// roofvariant.cpp.
const SketchRow kSketches[kVariantKinds] = {
    {{{kCrossU1, 5, 34}, {kCrossN1, 29, 40}, {kCrossH1, 20, 20}, {kCrossU2, 52, 49}, {kCrossH2, 56, 28},
      {kCrossD, 8, 4}, {kCrossD, 48, 4}},
     {{kLongU1, 5, 41}, {kLongU2, 55, 41}}},
    {kGableCross, kEndsOnly},
    {kGableCross,
     {{kLongU1, 5, 35}, {kLongN1, 12, 44}, {kLongH1, 20, 18}, {kLongU2, 55, 35}, {kLongN2, 46, 44}, {kLongH2, 39, 18},
      {kLongD, 8, 1}, {kLongD, 50, 1}}},
    {kGableCross,
     {{kLongU1, 5, 40}, {kLongN1, 12, 46}, {kLongH1, 20, 24}, {kLongU2, 55, 40}, {kLongN2, 46, 46}, {kLongH2, 39, 24},
      {kLongD, 8, 1}, {kLongD, 50, 1}}},
    {kMansardCross, kEndsOnly},
    {kMansardCross,
     {{kLongU1, 5, 2}, {kLongU1, 55, 2}, {kLongN1, 6, 34}, {kLongN1, 54, 34}, {kLongN2, 18, 45}, {kLongN2, 40, 45}}},
    {{{kCrossU1, 5, 38}, {kCrossU1, 54, 38}, {kCrossH1, 17, 23}, {kCrossH1, 42, 23}, {kCrossH2, 32, 30},
      {kCrossD, 8, 4}, {kCrossD, 50, 4}},
     kEndsOnly},
};
}  // namespace

// When set, this function runs the settings dialog in place of exec() and supplies its result; see
// OpenSettings.
int (*CDachvarianteDlg::runSettings)(CDachEinstellungenDlg* d) = nullptr;

CDachvarianteDlg::CDachvarianteDlg(QWidget* parent, int unit, DACH_Struktur* roof, CDachCB* controller,
                                   int32_t textureLock, void* hostParameter)
    : CRoofEditor(kTemplate, parent, controller, hostParameter), unit_(unit), textureLock_(textureLock) {
  // The dialog edits its own copy, so the caller's roof is not touched while fields change. The
  // model gets the same pointer without owning it, and the destructor frees the copy.
  roof_ = CopyRoof(roof);
  if (!roof_) throw std::runtime_error("Dach32CopyHandle");
  bool known = false;
  const int kind = VariantKindIndex(roof_->Dachform, &known);
  model_ = std::make_unique<RoofVariant>(roof_, kind);
  model_->alignment = roof_->Formwerte.Ausrichtung ? kAlignVertical : kAlignHorizontal;
  // Only the shed roof is mirrored; its flag is the roof's own, so that
  // opening a roof writes its sides back where they were read.
  model_->mirror = kind == 0 && roof_->Formwerte.Gespiegelt ? 1 : 0;
  // A roof kind outside the table is edited with the rules of kind 1, but the title stays empty.
  caption_ = known ? ShownKindName(VariantKind(kind).captionId) : QString();
  ToShown();
  Build();
}

CDachvarianteDlg::~CDachvarianteDlg() { FreeRoof(roof_); }

int CDachvarianteDlg::kindIndex() const { return model_->kind; }

void CDachvarianteDlg::ToCm() {
  float f = 1;
  unitConv_.FactorToCm(unit_, &f);
  // The float factor is rounded to six decimals to remove its conversion noise: 0.1f is
  // 0.10000000149 as a double and becomes 0.1 again, so 500 mm give exactly 50 cm.
  const double g = pround(f, -6);
  for (int i = 0; i < kVariantFields; ++i) model_->v[i] = kControls[i].length ? shown[i] * g : shown[i];
}

void CDachvarianteDlg::ToShown() {
  float f = 1;
  unitConv_.FactorFromCm(unit_, &f);
  const double g = pround(f, -6);
  // The way back from ToCm. Callers that change model_->v follow with this, because the edits and
  // sketches show the array shown, not the model.
  for (int i = 0; i < kVariantFields; ++i) shown[i] = kControls[i].length ? model_->v[i] * g : model_->v[i];
}

void CDachvarianteDlg::Build() {
  setWindowTitle(caption_);
  setFixedSize(860, 430);
  RoofLayout l{this, this};
  const int groupY[2] = {8, 216};
  l.Group(1004, U("Příčný řez"), 8, groupY[0], 440, 202);
  l.Group(1048, U("Podélný řez"), 8, groupY[1], 440, 202);
  for (int section = 0; section < 2; ++section) {
    auto* pic = l.Label(section == 0 ? 1053 : 1054, QString(), 16, groupY[section] + 22, 180, 170);
    pic->setFrameShape(QFrame::StyledPanel);
    for (int i = 0; i < 7; ++i) {
      // The enum puts seven cross fields before seven long ones, so section 1, row 2 is field 9,
      // kLongH1.
      const int f = section * 7 + i;
      const int y = groupY[section] + 24 + 24 * i;
      const FieldControls& c = kControls[f];
      l.Label(c.caption, U(c.captionText), 204, y, 96);
      l.Label(c.marker, U(c.markerText), 302, y, 36);
      l.Edit(VariantEdit(f), 340, y, 64);
      l.Label(c.unit, c.length ? "cm" : "°", 408, y, 36);
    }
  }
  preview_ = nullptr;
  // Start() tests the same condition before it casts preview_ to CPreView; the two must stay in
  // step.
  if (controller_ && !controller_->IsOldVersion()) {
    // The preview is the dialog's child and goes with it.
    preview_ = new CPreView(this);
  } else {
    preview_ = new QLabel(this);
    static_cast<QLabel*>(preview_)->setFrameShape(QFrame::StyledPanel);
  }
  preview_->setGeometry(456, 8, 290, 260);
  AddControl(1030, preview_);
  l.Group(1084, U("Textury krytiny"), 456, 274, 290, 52);
  l.Combo(1087, 466, 294, 170);
  l.Button(1119, U("Procházet..."), 642, 292, 96, 26);
  l.Group(1049, U("Orientace"), 456, 330, 290, 56);
  l.Radio(1000, U("Vodorovně"), 466, 354, 120);
  l.Radio(1001, U("Svisle"), 600, 354, 120);
  l.Check(1768, U("Zrcadlit"), 466, 394, 200);
  const struct { int id; const char* text; } buttons[6] = {{1, "OK"},         {2, "Storno"},          {1063, "Náhled"},
                                                           {1064, "Jako výchozí"}, {57670, "Nápověda"}, {1818, "Podrobně..."}};
  for (int i = 0; i < 6; ++i) l.Button(buttons[i].id, U(buttons[i].text), 756, 8 + 34 * i, 96, 28);

  // The sketches of the kind.
  const SketchRow& row = kSketches[model_->kind];
  const VariantKindRow& kind = VariantKind(model_->kind);
  auto sketch = [&](int control, int32_t bitmap, const std::vector<Marker>& markers) {
    auto s = std::make_unique<CMassSkizze>(kTemplate, this, ControlAs<QLabel>(control), bitmap);
    s->SetFieldCount(int(markers.size()));
    s->SetSketchSize(59, 54);
    for (size_t i = 0; i < markers.size(); ++i) {
      const int f = markers[i].field;
      const FieldControls& c = kControls[f];
      s->SetField(int(i) + 1, markers[i].x, markers[i].y, ControlAs<QLineEdit>(VariantEdit(f)),
                  ControlAs<QLabel>(c.caption), ControlAs<QLabel>(c.marker), ControlAs<QLabel>(c.unit), nullptr);
      // The sketch gets the address of the value, so it needs no notice when the value changes.
      // The array shown therefore has to stay in place as long as the sketches exist. Sketch
      // fields count from 1.
      s->SetDoubleValueAt(int(i) + 1, &shown[f]);
    }
    s->SetTitle(caption_);
    return s;
  };
  cross_ = sketch(1053, kind.crossBitmap, row.cross);
  long_ = sketch(1054, kind.longBitmap, row.longs);

  auto click = [this](int id, auto f) {
    if (auto* b = ControlAs<QAbstractButton>(id)) connect(b, &QAbstractButton::clicked, this, f);
  };
  click(1, [this] { accept(); });
  click(2, [this] { reject(); });
  click(1063, [this] { ApplyTrigger(false); });
  click(1000, [this] { ChooseAlignment(kAlignHorizontal); });
  click(1001, [this] { ChooseAlignment(kAlignVertical); });
  click(1768, [this] { MirrorChanged(); });
  click(1064, [this] { StoreDefaults(); });
  click(1818, [this] { OpenSettings(); });
  click(57670, [this] { OnHelp(); });
  if (auto* c = ControlAs<QComboBox>(1087))
    connect(c, &QComboBox::currentIndexChanged, this, [this](int item) {
      if (controller_) controller_->SelChange(0, item);
    });
  click(1119, [this] {
    if (controller_) controller_->QueryTexture(0);
  });
  for (int f = 0; f < kVariantFields; ++f) {
    QWidget* edit = Control(VariantEdit(f));
    // The filter reports the focus entering an edit, which selects the matching roof side; leaving
    // an edit applies its value.
    edit->installEventFilter(this);
    ApplyOnLeave(VariantEdit(f), [this] { ApplyTrigger(true); });
  }
}

void CDachvarianteDlg::DoDataExchange(CDataExchange* dx) {
  for (int f : kExchangeOrder) {
    DDX_ExprDouble(dx, VariantEdit(f), shown[f]);
    // The first field that cannot be read or is out of range ends the exchange, so the fields
    // after it keep their earlier values.
    if (dx->failed) return;
    DDV_MinMaxFloat(dx, VariantEdit(f), shown[f], kControls[f].low, kControls[f].high);
    if (dx->failed) return;
  }
  if (auto* m = ControlAs<QCheckBox>(1768)) {
    if (dx->save)
      model_->mirror = m->isChecked() ? 1 : 0;
    else
      m->setChecked(model_->mirror != 0);
  }
}

void CDachvarianteDlg::EnableFields() {
  const uint32_t open = VariantKind(model_->kind).open;
  for (int f = 0; f < kVariantFields; ++f) {
    // Example: on a shed roof bit 4, kCrossN2, is not set, so the edit of slope 2 is disabled
    // together with its caption, marker and unit.
    const bool on = (open >> f) & 1u;
    for (int id : {VariantEdit(f), kControls[f].caption, kControls[f].marker, kControls[f].unit})
      if (QWidget* w = Control(id)) w->setEnabled(on);
  }
}

void CDachvarianteDlg::CheckAlignment() {
  // The alignment constants 1000 and 1001 are also the ids of the two radio buttons, so the value
  // finds its button directly.
  if (auto* b = ControlAs<QRadioButton>(model_->alignment)) b->setChecked(true);
}

bool CDachvarianteDlg::Start() {
  float f = 1;
  unitConv_.FactorFromCm(unit_, &f);
  QString unitText;
  if (unitConv_.LoadUnitText(unit_, &unitText))
    for (int id : {1006, 1023, 1014, 1040, 1012, 1029, 1034, 1046, 1020, 1037})
      if (auto* label = ControlAs<QLabel>(id)) label->setText(unitText);
  roof_->Neuaufbau = 1;
  if (controller_) {
    HWND combo = Control(1087);
    if (controller_->IsOldVersion()) {
      preview_->show();
      RECT rc{0, 0, preview_->width(), preview_->height()};
      controller_->InitDialog(preview_, &rc, 1, &combo);
    } else {
      // The cast holds because Build() creates a CPreView exactly when there is a controller that
      // is not the old version.
      auto* view = static_cast<CPreView*>(preview_);
      view->Initialize();
      controller_->InitDialogNew(view, 1, &combo);
    }
    // If the roof cannot be handed over, the start ends here and the fields are never filled from
    // the roof.
    if (!HandOver()) return false;
    double direction = 0;
    if (SelectedSideDirection(roof_, &direction)) controller_->RotiereAnimiert(float(direction), 1);
  }
  roof_->NeuBerechnen = 0;
  if (textureLock_)
    for (int id : {1087, 1119}) Control(id)->setEnabled(false);
  if (model_->kind != 0) {
    // Only a shed roof has a mirrored form, so the flag is cleared before AssignSides can use it,
    // and the check box is locked.
    model_->mirror = 0;
    Control(1768)->setEnabled(false);
  }
  // The sides are read in the roles the roof stands in, so that writing
  // them back leaves an unchanged roof as it was.
  model_->AssignSides();
  // Reading needs the roles, and writing needs the values read; in another order the dialog's
  // defaults would be written over the roof.
  model_->ReadRoofValues();
  model_->ApplyAllValues();
  ToShown();
  EnableFields();
  CheckAlignment();
  UpdateData(false);
  CheckAlignment();
  return true;
}

void CDachvarianteDlg::ApplyTrigger(bool pending) {
  if (pending) g_pending = true;
  // A field that fails its check leaves the roof alone; the pending mark is cleared below in that
  // case too, so the bad value is not applied later.
  if (UpdateData(true) && g_pending) {
    ToCm();
    const bool changed = model_->ApplyChangedValue();
    if (changed) {
      roof_->NeuBerechnen = 1;
      roof_->Neuaufbau = 1;
      if (controller_) controller_->SetHandle(roof_);
      // One changed value can move others, such as height 2 of a shed after a new slope. Reading
      // the roof again brings these into the fields.
      model_->ReadRoofValues();
    }
    ToShown();
    // The edits are rewritten only after a change; otherwise the typed text stays as it is.
    if (changed) UpdateData(false);
  }
  g_pending = false;
}

void CDachvarianteDlg::ApplyAll(bool notify) {
  ToCm();
  // Unlike ApplyTrigger this does not stop at the first change: new roles put every value on
  // another side, so all of them have to be written.
  model_->ApplyAllValues();
  ToShown();
  if (!notify) return;
  roof_->NeuBerechnen = 1;
  roof_->Neuaufbau = 1;
  if (controller_) controller_->SetHandle(roof_);
  UpdateData(false);
  // The focused field may now belong to another side, so the active side is determined again.
  // Without a focused widget only the sketch values are redrawn.
  FocusChanged(QApplication::focusWidget());
}

void CDachvarianteDlg::FocusChanged(QWidget* focused) {
  cross_->DrawAllValues();
  long_->DrawAllValues();
  // The values were redrawn above in any case; what follows needs an edit that belongs to a field.
  if (!focused) return;
  cross_->OnEditSetFocus(focused);
  long_->OnEditSetFocus(focused);
  int f = -1;
  for (int i = 0; i < kVariantFields; ++i)
    if (Control(VariantEdit(i)) == focused) f = i;
  if (f < 0) return;
  const RoofVariant& m = *model_;
  const int k = m.kind;
  int side = -1;
  switch (f) {
    case kCrossU1: case kCrossN1: case kCrossH1: case kCrossD: side = m.e1; break;
    // From kind 4 on, e1 stands for both cross sides, so the fields of side 2 select e1 as well.
    // The mansard kinds do the same with n1 in the long section.
    case kCrossU2: case kCrossN2: case kCrossH2: side = k >= 4 ? m.e1 : m.e2; break;
    case kLongN1: case kLongH1: case kLongD: case kLongU1: side = m.n1; break;
    default: side = k == 4 || k == 5 ? m.n1 : m.n2; break;
  }
  // Moving between fields of one side ends here, so the preview turns and the values are applied
  // only when another side becomes active.
  if (side < 0 || side == roof_->AktiveKonturseite) return;
  roof_->AktiveKonturseite = side;
  // When the controller does not take the roof, the dialog is cancelled.
  if (controller_ && controller_->SetHandle(roof_) == 0) {
    reject();
    return;
  }
  double direction = 0;
  if (controller_ && SelectedSideDirection(roof_, &direction)) controller_->RotiereAnimiert(float(direction), 1);
  ApplyTrigger(true);
}

void CDachvarianteDlg::ChooseAlignment(int id) {
  // A click on the alignment already chosen writes nothing. A change from horizontal to vertical
  // moves e1 of an unmirrored roof from side 0 to side 3.
  if (id != model_->alignment) {
    model_->alignment = id;
    ApplyAll(true);
  }
  CheckAlignment();
}

void CDachvarianteDlg::MirrorChanged() {
  UpdateData(true);  // a failed field does not stop the mirror
  ApplyAll(true);
}

bool CDachvarianteDlg::StoreDefaults() {
  if (!UpdateData(true)) return false;
  DcIni* ini = OpenRoofFamilyIni();
  if (!ini) return false;
  const std::string section = LoadStringID(VariantKind(model_->kind).captionId);
  // The defaults are stored in centimetres, whatever unit is shown.
  ToCm();
  for (const VariantKey& k : VariantKind(model_->kind).keys) {
    // Number 0 marks a key whose text has no number appended.
    const std::string key = k.number ? LoadStrID_n(k.textId, k.number) : LoadStringID(k.textId);
    if (k.field == VariantKey::kAlign)
      mini_write_long(ini, section.c_str(), key.c_str(), model_->alignment == kAlignVertical ? 1 : 0);
    else if (k.field == VariantKey::kMirror)
      mini_write_long(ini, section.c_str(), key.c_str(), model_->mirror);
    else
      mini_write_double(ini, section.c_str(), key.c_str(), model_->v[k.field]);
  }
  ToShown();
  // The values count as stored only if closing the file succeeds too.
  return mini_close(&ini) == 0;
}

void CDachvarianteDlg::OpenSettings() {
  CDachEinstellungenDlg dlg(this, unit_, nullptr, controller_, &roof_->Generelles, nullptr);
  const int r = runSettings ? runSettings(&dlg) : dlg.exec();
  // The dialog works on its own settings block; it is copied to the roof only on acceptance, so a
  // cancel leaves the roof's settings alone.
  if (r == QDialog::Accepted) std::memcpy(&roof_->Generelles, dlg.settings(), sizeof(DachGenerelles));
}

void CDachvarianteDlg::accept() {
  // A field that fails its check keeps the dialog open.
  if (!UpdateData(true)) return;
  roof_->NeuBerechnen = 1;
  roof_->Neuaufbau = 0;
  ToCm();
  // The block takes centimetres, hence the conversion before it. The side geometry itself is not
  // written here; that happens in ApplyTrigger and ApplyAll.
  model_->WriteVariantBlock();
  ToShown();
  EndOk();
}

void CDachvarianteDlg::reject() {
  // Once the dialog has ended, the call goes straight to the base class and the controller is not
  // asked again. Before that, the controller can keep the dialog open by answering 0.
  if (ended_) return CJoiningDialog::reject();
  if (controller_ && controller_->CanClose() == 0) return;
  EndCancel();
}

void CDachvarianteDlg::paintEvent(QPaintEvent* e) {
  CRoofEditor::paintEvent(e);
  cross_->DrawSketch();
  long_->DrawSketch();
  // The values are drawn after the sketches so that they lie on top of the pictures.
  cross_->DrawAllValues();
  long_->DrawAllValues();
}

void CDachvarianteDlg::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // Both sketches get every click, in dialog coordinates, and each decides for itself whether it
  // was hit.
  cross_->OnLButtonDown(p.x(), p.y());
  long_->OnLButtonDown(p.x(), p.y());
  CRoofEditor::mousePressEvent(e);
}

void CDachvarianteDlg::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // The long sketch is asked only if the cross sketch did not take the double click. A click that
  // was taken counts as an edit and is applied at once.
  if (cross_->OnLButtonDblClk(p.x(), p.y()) || long_->OnLButtonDblClk(p.x(), p.y())) ApplyTrigger(true);
}

bool CDachvarianteDlg::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn)
    if (auto* w = qobject_cast<QWidget*>(watched)) {
      // The base class handles the event first; FocusChanged then runs on the settled state, and
      // the base class result is still what is returned.
      const bool r = CRoofEditor::eventFilter(watched, e);
      FocusChanged(w);
      return r;
    }
  return CRoofEditor::eventFilter(watched, e);
}
