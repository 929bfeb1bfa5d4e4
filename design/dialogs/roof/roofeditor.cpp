// The classic roof editor: one slope page (gable, 38, 45 degrees or any
// slope, overhang, eaves height and the knee-wall height it gives) and the
// pages of the whole roof, one side at a time.
// The captions are Czech where the dialog template had German ones; ids
// and ini keys stay as they were.
#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <cmath>
#include <numbers>

#include "design/dialogs/roof/roofdialogs.h"
#include "design/small/preview/preview.h"
#include "libs/designcore/include/designcore.h"
#include "roofgen.h"

using namespace roofdlg;

namespace {
// Edits a copy of the roof, with the active side's values held in members in the display unit.
// Controls fill the members through UpdateData, TransferSide(…, 1) writes them to the roof in
// centimetres and checks the result, and TransferSide(…, 0) reads a side back. Preview and
// ChangeSide then hand the roof to the host and recompute it. modified tells whether edits are
// waiting, and valuesAdjusted tells that the check put the roof back, so the fields must be shown
// again.
QString U(const char* s) { return QString::fromUtf8(s); }
constexpr double kDeg = std::numbers::pi / 180;
// Indexed by the choice of the first three radio buttons; choice 3, any slope, has no entry.
const int kChoiceSlope[3] = {90, 38, 45};
}  // namespace

CDacheditorDlg::CDacheditorDlg(QWidget* parent, int unit, DACH_Struktur* roof, CDachCB* controller,
                               void* hostParameter)
    : CRoofEditor(kTemplate, parent, controller, hostParameter), unit_(unit), ui_(this) {
  // The caller's roof stays untouched; the edited copy leaves the dialog only through TakeRoof.
  roof_ = CopyRoof(roof);
  if (!roof_) throw std::runtime_error("Dach32CopyHandle");
  page.covering = 5.0f;
  page.gutterDiameter = 5.0f;
  Build();
}

// A roof not taken by the entry (a cancelled or a host-driven dialog) goes with
// the dialog.
CDacheditorDlg::~CDacheditorDlg() { FreeRoof(roof_); }

void CDacheditorDlg::Build() {
  RoofEditorFrame frame = BuildRoofEditorFrame(this, controller_, "Strany půdorysu :");
  tabs_ = frame.tabs;
  pages_ = frame.pages;
  preview_ = frame.preview;
  RoofLayout l{this, this};

  l = {this, pages_[0]};
  l.Group(1075, U("Úhel sklonu"), 6, 4, 300, 150);
  l.Radio(1069, U("Štítová strana ( 90 stupňů )"), 16, 24, 250);
  l.Radio(1070, U("Sklon 38 stupňů"), 16, 50, 250);
  l.Radio(1071, U("Sklon 45 stupňů"), 16, 76, 250);
  l.Radio(1072, U("libovolný sklon :"), 16, 102, 150);
  l.Edit(1073, 170, 102);
  l.Label(1137, U("°"), 246, 102, 40);
  const struct { int label, edit, unit; const char* text; } rows[3] = {
      {1078, 1081, 1138, "Přesah :"}, {1079, 1082, 1139, "Výška okapu :"}, {1080, 1083, 1140, "Výška nadezdívky :"}};
  for (int i = 0; i < 3; ++i) {
    l.Label(rows[i].label, U(rows[i].text), 16, 166 + 30 * i, 120);
    l.Edit(rows[i].edit, 140, 166 + 30 * i, 80);
    l.Label(rows[i].unit, "cm", 226, 166 + 30 * i, 40);
  }
  // The knee-wall height is computed by KneeWall(), so it can be looked at but not typed.
  ControlAs<QLineEdit>(1083)->setReadOnly(true);
  l.Group(1084, U("Textury"), 320, 4, 240, 70);
  l.Label(1085, U("Krytina :"), 330, 26, 80);
  l.Combo(1087, 412, 24, 100);
  l.Button(1091, "...", 516, 24, 34, 24);
  l.Button(1671, U("Průvodce..."), 440, 276, 110, 28);
  QWidget* rest[4] = {pages_[1], pages_[2], pages_[3], pages_[4]};
  BuildRoofPages(this, rest, true);

  connect(tabs_, &QTabBar::currentChanged, this, [this](int t) {
    for (size_t k = 0; k < pages_.size(); ++k) pages_[k]->setVisible(int(k) == t);
  });
  auto click = [this](int id, auto f) {
    if (auto* b = ControlAs<QAbstractButton>(id)) connect(b, &QAbstractButton::clicked, this, f);
  };
  WireFrame(unit_);
  for (int c = 0; c < 4; ++c) click(1069 + c, [this, c] { ChooseSlope(c); });
  click(1146, [this] {
    roof_->AlleDetails = roof_->AlleDetails == 1 ? 0 : 1;
    // Preview returns at once unless modified is set.
    modified = true;
    Preview();
  });
  click(1671, [this] {
    if (std::fabs(eavesSlope_ - 90) < 0.001) return Control(1671)->setEnabled(false);
    // Waiting edits go into the roof first, because the assistant takes its start values from the
    // roof and not from these fields.
    if (modified && UpdateData(true)) {
      roof_->NeuBerechnen = 1;
      TransferSide(roof_->AktiveKonturseite, 1);
      if (valuesAdjusted) UpdateData(false);
    }
    Dach32AusmittlungMansarddachVieleck(1, roof_);
    CDrempelassistentDlg dlg(nullptr, unit_, roof_, 1);
    const int r = CDacheditor2Dlg::runAssistant ? CDacheditor2Dlg::runAssistant(&dlg) : dlg.exec();
    if (r != QDialog::Accepted) return;
    // Taken over after each OK, even when no eaves are moved below.
    roof_->Generelles.Kniestockmass = dlg.a();
    if (!UpdateData(true) || dlg.mode() == 0 || dlg.mode() == 3 || std::fabs(dlg.shift()) < 0.01) return;
    // Only this side, the eaves of the same height or those of this face.
    DACH_Struktur* backup = roof_->Gauben && roof_->Gauben->Anzahl ? CopyRoof(roof_) : nullptr;
    // The shift is in centimetres like the stored heights; only the eaves field further down needs
    // the display unit.
    const double d = dlg.shift();
    if (dlg.mode() == 1) {
      roof_->Konturseiten[roof_->AktiveKonturseite].Knicke[0].Hoehe += d;
    } else if (dlg.mode() == 2) {
      // eavesLevel_ still holds the height from before the move, which is what picks the eaves to
      // shift.
      Dach32TraufenGleicherHoeheVerschieben(roof_, eavesLevel_, d);
    } else {
      MoveEavesOfSelectedFace(roof_, d);
    }
    roof_->NeuBerechnen = 1;
    float f = 1;
    unitConv_.FactorFromCm(unit_, &f);
    // With metres shown f is 0.01, so a shift of 12 cm adds 0.12 to the field.
    eaves += float(d) * f;
    kneeWall = float(KneeWall());
    bool restored = false;
    // The roof is passed by address, so the check can exchange it; the backup remains ours and is
    // freed here. If the old roof came back, the side is read again to drop the values set above.
    modified = CheckRoofAfterChange(&roof_, backup, ui_, &restored);
    FreeRoof(backup);
    if (restored) TransferSide(roof_->AktiveKonturseite, 0);
    UpdateData(false);
    Preview();
  });
  click(1323, [this] { Raise(); });
  for (int id : {1073, 1081, 1082})
    ApplyOnLeave(id, [this] {
      // No reading or range message while the dialog is closing.
      if (closing || !UpdateData(true)) return;
      kneeWall = float(KneeWall());
      UpdateData(false);
      modified = true;
    });
  ConnectRoofPages(this, &modified, &closing, &page, [this] { Preview(); });
  ConnectRoofTextures(this, controller_);
}

// The length limits are meant in centimetres and scaled by f: an overhang of at most 1000 cm is 10
// with metres shown. Slopes are degrees and are not scaled.
void CDacheditorDlg::DoDataExchange(CDataExchange* dx) {
  float f = 1;
  unitConv_.FactorFromCm(unit_, &f);
  // With one of the fixed slopes the edit is disabled and ChooseSlope has set the member, so the
  // field's text is not read.
  if (!dx->save || ControlAs<QLineEdit>(1073)->isEnabled()) {
    DDX_ExprFloat(dx, 1073, slope);
    DDV_MinMaxFloat(dx, 1073, slope, 0, 179);
  }
  DDX_ExprFloat(dx, 1081, overhang);
  DDV_MinMaxFloat(dx, 1081, overhang, 0, 1000 * f);
  DDX_ExprFloat(dx, 1082, eaves);
  DDV_MinMaxFloat(dx, 1082, eaves, -1000 * f, 1000 * f);
  // Shown only; reading it back would replace the computed value with its rounded text.
  if (!dx->save) DDX_ExprFloat(dx, 1083, kneeWall);
  ExchangeRoofPages(dx, page, f);
  if (!dx->failed) {
    auto* r = ControlAs<QRadioButton>(1069 + std::clamp(slopeChoice, 0, 3));
    if (!dx->save && r) r->setChecked(true);
    if (auto* b = ControlAs<QAbstractButton>(1179)) {
      if (dx->save)
        animate_ = b->isChecked();
      else
        b->setChecked(animate_);
    }
  }
}

// Height of the roof surface above the outer wall face: the eaves height plus the rise over the
// overhang. At 45 degrees, an overhang of 50 and eaves at 250 give 300. Near 90 degrees the
// tangent grows without bound, so the eaves found for the side are used, or 0 if there are none.
// The switch comes very late: 89.99 degrees has a cosine of about 0.00017 and still takes the
// first formula.
double CDacheditorDlg::KneeWall() const {
  if (std::fabs(std::cos(slope * kDeg)) >= 0.0001) return pround(std::tan(slope * kDeg) * overhang + eaves, -2);
  if (!eavesFound_) return 0;
  return pround(std::tan(eavesSlope_ * kDeg) * overhang + roof_->Generelles.DickeEindeckung + eavesLevel_, -2);
}

// Direction 1 writes the members and returns if the check accepts them. Otherwise it goes on into
// the read part, so the members end up matching the roof. On return the members are in the display
// unit again. An index outside the sides throws.
void CDacheditorDlg::TransferSide(int i, int direction) {
  if (!roof_ || i < 0 || i >= roof_->AnzahlKonturseiten) throw std::out_of_range("Vnitřní chyba: strana mimo rozsah!");
  float from = 1, to = 1;
  unitConv_.FactorFromCm(unit_, &from);
  unitConv_.FactorToCm(unit_, &to);
  auto convert = [&](float k) {
    overhang *= k, eaves *= k, kneeWall *= k;
    page.Scale(k);
  };
  Konturseite& s = roof_->Konturseiten[i];
  if (direction == 1) {
    valuesAdjusted = false;
    // The copy must be made before the first change to the side; it is made only when Gauben has
    // entries.
    DACH_Struktur* backup = roof_->Gauben && roof_->Gauben->Anzahl ? CopyRoof(roof_) : nullptr;
    convert(to);
    s.Ueberstand = overhang;
    s.Knicke[0].Neigung = slope;
    // Sides at equal height stay equal: the first side within 0.006 gives it.
    const double b = eaves - roof_->Generelles.DickeEindeckung;
    double stored = pround(b, -2);
    for (int j = 0; j < roof_->AnzahlKonturseiten; ++j)
      if (roof_->Konturseiten[j].Knicke && std::fabs(roof_->Konturseiten[j].Knicke[0].Hoehe - b) < 0.006) {
        // Example: 249.9949 would round to 249.99, but a side at 250.00 is only 0.0051 away, so
        // 250.00 is stored. The search includes side i itself, which keeps unit conversion from
        // nudging its own height.
        stored = pround(roof_->Konturseiten[j].Knicke[0].Hoehe, -2);
        break;
      }
    s.Knicke[0].Hoehe = stored;
    page.Write(roof_);
    bool restored = false;
    // The check can exchange roof_, so the reference s must not be used after this call; the read
    // part takes a new one.
    const bool ok = CheckRoofAfterChange(&roof_, backup, ui_, &restored);
    FreeRoof(backup);
    valuesAdjusted = restored;
    if (ok) {
      convert(from);
      return;
    }
  }
  double level = 0, eslope = 90;
  // This looks at the roof's active side, not at i, so i has to be the active side for the values
  // to belong together.
  eavesFound_ = SelectedSideEaves(roof_, &eslope, &level);
  if (eavesFound_) eavesSlope_ = eslope, eavesLevel_ = level;
  Konturseite& r = roof_->Konturseiten[i];
  overhang = float(r.Ueberstand);
  // The stored level is without the covering, the field includes it: level 250 and covering 5 show
  // 255.
  eaves = float(pround(roof_->Generelles.DickeEindeckung, -2) + pround(level, -2));
  slope = float(r.Knicke[0].Neigung);
  page.Read(roof_);
  convert(from);
  // Comes after the conversion, since KneeWall() works on the members as they are shown.
  kneeWall = float(KneeWall());
  // 45.0005 still counts as the 45 degree choice; 40 matches none and opens the free slope field.
  slopeChoice = 3;
  for (int c = 0; c < 3; ++c)
    if (std::fabs(slope - kChoiceSlope[c]) < 0.001) slopeChoice = c;
  Control(1073)->setEnabled(slopeChoice == 3);
  Control(1671)->setEnabled(eavesFound_);
  FollowRoofSwitches(this, page);
}

// Choice 3 only opens the slope field. The others set their slope, lock the field and wait for the
// next preview.
void CDacheditorDlg::ChooseSlope(int choice) {
  if (choice == 3) return Control(1073)->setEnabled(true);
  if (choice == 0 && std::fabs(slope - 90) > 0) {
    // A side may become a gable only while another sloped side remains. On refusal slopeChoice is
    // unchanged, so UpdateData(false) checks the former button again.
    if (!HasOtherSlopedSide(roof_)) {
      ui_.Message(61722);
      UpdateData(false);
      return;
    }
  }
  slope = float(kChoiceSlope[choice]);
  slopeChoice = choice;
  modified = true;
  kneeWall = float(KneeWall());
  Control(1073)->setEnabled(false);
  UpdateData(false);
}

void CDacheditorDlg::Preview() {
  if (!modified || !UpdateData(true)) return;
  roof_->NeuBerechnen = 1;
  TransferSide(roof_->AktiveKonturseite, 1);
  if (valuesAdjusted) UpdateData(false);
  // After a refusal the dialog has been cancelled and the working roof freed, so roof_ must not be
  // touched any more.
  if (!HandOver()) return;
  Dach32AusmittlungMansarddachVieleck(1, roof_);
  modified = false;
}

void CDacheditorDlg::ChangeSide(bool next) {
  // Edits belong to the side being left, so they are written before AktiveKonturseite changes.
  if (modified && UpdateData(true)) {
    roof_->NeuBerechnen = 1;
    TransferSide(roof_->AktiveKonturseite, 1);
    if (valuesAdjusted) UpdateData(false);
  }
  const int n = roof_->AnzahlKonturseiten, i = roof_->AktiveKonturseite;
  // Wraps at both ends: with four sides, next goes from 3 to 0 and back goes from 0 to 3.
  roof_->AktiveKonturseite = next ? (i + 1 >= n ? 0 : i + 1) : (i == 0 ? n - 1 : i - 1);
  if (!HandOver()) return;
  double direction = 0;
  if (animate_ && controller_ && SelectedSideDirection(roof_, &direction))
    controller_->RotiereAnimiert(float(direction), next ? 1 : 0);
  Dach32AusmittlungMansarddachVieleck(1, roof_);
  TransferSide(roof_->AktiveKonturseite, 0);
  UpdateData(false);
  modified = false;
}

void CDacheditorDlg::Raise() {
  // The whole roof moves up by the raise value (display unit).
  const float r = page.raise;
  float to = 1;
  unitConv_.FactorToCm(unit_, &to);
  DACH_Struktur* backup = roof_->Gauben && roof_->Gauben->Anzahl ? CopyRoof(roof_) : nullptr;
  eaves += r;
  kneeWall = float(KneeWall());
  // Stored heights are centimetres: 0.2 with metres shown lifts the first Knicke entry of a side
  // by 20. The eaves field above takes the 0.2 as it is.
  for (int i = 0; i < roof_->AnzahlKonturseiten; ++i)
    if (roof_->Konturseiten[i].Knicke) roof_->Konturseiten[i].Knicke[0].Hoehe += double(r) * to;
  roof_->NeuBerechnen = 1;
  // Cleared so that a second click does not raise the roof by the same amount again.
  page.raise = 0;
  bool restored = false;
  modified = CheckRoofAfterChange(&roof_, backup, ui_, &restored);
  if (restored) TransferSide(roof_->AktiveKonturseite, 0);
  UpdateData(false);
  Preview();
  FreeRoof(backup);
}

bool CDacheditorDlg::Start() {
  modified = closing = false;
  SetRoofUnitLabels(this, unit_, {1138, 1139, 1140, 1141, 1142, 1143, 1144, 1145, 1147, 1324, 1326, 1327, 1328,
                                  1329, 1330, 1331, 1332, 1333, 1334, 1335, 1336, 1337, 1338, 1339, 1340, 1341,
                                  1342, 1431, 1433, 1719});
  for (int id : {61834, 61835, 61855, 61897, 61836}) tabs_->addTab(DesignText(id));
  pages_[0]->show();
  // An active side outside the array would make TransferSide throw, so the first side is taken.
  if (roof_->AktiveKonturseite < 0 || roof_->AktiveKonturseite >= roof_->AnzahlKonturseiten)
    roof_->AktiveKonturseite = 0;
  roof_->Neuaufbau = 1;
  animate_ = 1;
  // The host gets the preview and texture lists before the first roof is handed over.
  StartRoofHost(this, controller_, preview_);
  if (!HandOver()) return false;
  double direction = 0;
  if (controller_ && SelectedSideDirection(roof_, &direction)) controller_->RotiereAnimiert(float(direction), 1);
  Dach32AusmittlungMansarddachVieleck(1, roof_);
  TransferSide(roof_->AktiveKonturseite, 0);
  UpdateData(false);
  if (QWidget* ok = Control(1)) ok->setFocus();
  const std::vector<int> own = {9100};
  InitJoins(own, {});
  return true;
}

void CDacheditorDlg::accept() {
  if (!UpdateData(true)) return;
  // The side is written and checked before the dialog ends.
  TransferSide(roof_->AktiveKonturseite, 1);
  // The check put the old roof back: the dialog stays open and shows those values instead of
  // ending with them unseen.
  if (valuesAdjusted) {
    UpdateData(false);
    return;
  }
  EndOk();
}

void CDacheditorDlg::reject() {
  // The host may keep the dialog open by answering 0; without a controller it closes.
  if (controller_ && controller_->CanClose() == 0) return;
  // Set before the end so that fields losing the focus are no longer applied to the roof being
  // given up.
  closing = true;
  EndCancel();
}
