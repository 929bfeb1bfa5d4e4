// The roof settings dialog: the roof library's general settings (slope,
// overhang and knee-wall height of new roofs, build-up, details, timber and
// timber sizes, textures), their defaults in the family ini file and the
// choice of the classic roof editor.
// The captions are Czech where the dialog template had German ones; ids
// and ini keys stay as they were.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include "design/dialogs/include/dachcb.h"
#include "design/dialogs/roof/roofcb.h"
#include "design/dialogs/roof/roofdialogs.h"
#include "libs/designconn/include/designconn.h"
#include "libs/designcore/include/designcore.h"
#include "roofgen.h"

using namespace roofdlg;

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
constexpr double kDeg = std::numbers::pi / 180;
// The position is the texture slot: kCombos, kBrowse and the combos handed to the host's Init
// share one order, and the index is what SelChange and QueryTexture receive. Reordering one array
// alone would pair a browse button with the wrong combo.
constexpr int kCombos[4] = {1087, 1090, 1128, 1134};
constexpr int kBrowse[4] = {1119, 1062, 1124, 1122};
// Set by cancel: the fields' leave handlers then do nothing.
bool g_closing = false;

// The page controls of the editor that have no place in the settings: the
// raise row and the page texture rows (the textures stand below the tabs).
constexpr int kEditorOnly[] = {1084, 1133, 1134, 1114, 1116, 1128, 1127, 1085, 1087, 1091, 1086, 1090,
                               1088, 1115, 1322, 1246, 1147, 1323};

// The keys of the defaults: section, key and how the block gives the value.
struct DoubleKey {
  // Both are string table ids; StoreDefaults loads the ini texts for section and key through them.
  int32_t section, key;
  // A pointer to member, so a row reads from whichever block it is applied to, here the temporary
  // one of StoreDefaults.
  double DachGenerelles::*value;
};
constexpr DoubleKey kDoubles[] = {
    {61723, 61724, &DachGenerelles::Neigung},
    {61723, 61725, &DachGenerelles::Ueberstand},
    {61723, 61726, &DachGenerelles::Drempelhoehe},
    {61723, 61727, &DachGenerelles::DickeKonstruktion},
    {61723, 61728, &DachGenerelles::DickeEindeckung},
    {61723, 61889, &DachGenerelles::DachrinnenDurchmesser},
    {61723, 61893, &DachGenerelles::SchnittHoehe},
    {61814, 61815, &DachGenerelles::SparrenKopfLaenge},
    {61814, 61816, &DachGenerelles::SparrenKopfTiefe},
    {61735, 61813, &DachGenerelles::GesimsHoeheStirn},
    {61735, 61832, &DachGenerelles::GesimsNeigungStirn},
    {61797, 61830, &DachGenerelles::HoeheUKMittelpfetten},
    {61797, 61831, &DachGenerelles::Laenge328},
    {61797, 62069, &DachGenerelles::HoeheOKKehlbalken},
    {61797, 61810, &DachGenerelles::MaxSparrenAbstand},
    {61797, 61811, &DachGenerelles::AbstandOrtgangSparren},
    {61797, 61898, &DachGenerelles::MaxUeberstandEindeckung},
    {61797, 61800, &DachGenerelles::SparrenBreite},
    {61797, 61801, &DachGenerelles::SparrenDicke},
    {61797, 61806, &DachGenerelles::GratsparrenBreite},
    {61797, 61807, &DachGenerelles::GratsparrenDicke},
    {61797, 61808, &DachGenerelles::KehlbalkenBreite},
    {61797, 61809, &DachGenerelles::KehlbalkenDicke},
    {61797, 61899, &DachGenerelles::FusspfettenBreite},
    {61797, 61900, &DachGenerelles::FusspfettenDicke},
    {61797, 61802, &DachGenerelles::MittelpfettenBreite},
    {61797, 61803, &DachGenerelles::MittelpfettenDicke},
    {61797, 61804, &DachGenerelles::FirstpfettenBreite},
    {61797, 61805, &DachGenerelles::FirstpfettenDicke},
    {61797, 61901, &DachGenerelles::KehlbohlenBreite},
    {61797, 61902, &DachGenerelles::KehlbohlenDicke},
};
// The value comes from a function because some entries are derived and the classic switch is not
// in the block at all.
struct LongKey {
  int32_t section, key;
  int32_t (*value)(const DachGenerelles& g, int32_t classic);
};
int32_t Flag(bool b) { return b ? 1 : 0; }
// A detail code 201..204 as the variant 1..4 the reader adds 200 to.
int32_t DetailCode(int32_t code) { return code > 200 ? code - 200 : 0; }
// The flags are brought to 0 or 1, but not by one test: a MitDachrinne of 2 is written as 0, a
// FirstDetail of 2 as 1. Detail codes lose their 200, so 203 is written as 3 and anything up to
// 200 as 0.
const LongKey kLongs[] = {
    {61723, 61730, [](const DachGenerelles& g, int32_t) { return Flag(g.MitDachrinne == 1); }},
    {61723, 61890, [](const DachGenerelles& g, int32_t) { return Flag(g.FirstDetail != 0); }},
    {61723, 61731, [](const DachGenerelles& g, int32_t) { return Flag(g.TraufdetailSchalter != 0); }},
    {61723, 62155, [](const DachGenerelles& g, int32_t) { return g.Pfettenkopftyp; }},
    {61723, 61858, [](const DachGenerelles& g, int32_t) { return Flag(g.PfettenKoepfeSichtbar == 1); }},
    {61723, 61891, [](const DachGenerelles& g, int32_t) { return Flag(g.EindeckungTransparent == 1); }},
    {61723, 61892, [](const DachGenerelles& g, int32_t) { return Flag(g.DachHorizontalBegrenzen == 1); }},
    {61723, 62162, [](const DachGenerelles&, int32_t classic) { return classic; }},
    // The rafter heads and the eaves box each from their own code.
    {61814, 61817, [](const DachGenerelles& g, int32_t) { return DetailCode(g.TraufdetailArt1); }},
    {61735, 61812, [](const DachGenerelles& g, int32_t) { return DetailCode(g.TraufdetailArt); }},
    {61797, 61824, [](const DachGenerelles& g, int32_t) { return g.MitSparren; }},
    {61797, 61825, [](const DachGenerelles& g, int32_t) { return g.MitGratsparren; }},
    {61797, 61826, [](const DachGenerelles& g, int32_t) { return g.MitFusspfetten; }},
    {61797, 61827, [](const DachGenerelles& g, int32_t) { return g.MitMittelpfetten; }},
    {61797, 61828, [](const DachGenerelles& g, int32_t) { return g.MitFirstpfetten; }},
    {61797, 61829, [](const DachGenerelles& g, int32_t) { return g.MitKehlbalken; }},
};

// The roof library's texture names (null entries for unset ones).
std::vector<std::string> LibraryTextures() {
  int32_t count = 0;
  // The call without an array only asks for the count; the second one fills an array of that size.
  // A count of zero or less gives an empty list.
  Dach32GetTexture(nullptr, &count);
  std::vector<const char*> names(size_t(count > 0 ? count : 0), nullptr);
  if (count > 0) Dach32GetTexture(names.data(), &count);
  std::vector<std::string> out;
  // A std::string must not be built from a null pointer, so an unset name becomes an empty string
  // and keeps its position.
  for (const char* n : names) out.push_back(n ? n : "");
  return out;
}
}  // namespace

struct CDachEinstellungenDlg::Impl {
  // The dialog's own copy, with lengths in centimetres while the members are in the display unit.
  // Until accept, only the Kniestockmass from the assistant is written to it.
  DachGenerelles block{};
  // The library's texture names as the dialog found them: reject puts them back, accept drops
  // them.
  std::vector<std::string> savedTextures;
  // Tells "nothing saved" from an empty list; without a host it stays false and reject leaves the
  // library's textures alone.
  bool texturesSaved = false;
  bool modified = false;
};

// When set, it is called in place of exec() and its result is compared with QDialog::Accepted in
// the same way.
int (*CDachEinstellungenDlg::runAssistant)(CDrempelassistentDlg* d) = nullptr;

// Without a settings block the dialog starts from a zeroed one; a given block must span at least
// sizeof(DachGenerelles) bytes. The order counts: Start looks up the controls that Build creates,
// and it shows classicDialog, which therefore has to be loaded first.
CDachEinstellungenDlg::CDachEinstellungenDlg(QWidget* parent, int unit, const tDachGenerellCallBacks* host, void*,
                                             const void* settingsBlock720, void* hostParameter)
    : CJoiningDialog(kTemplate, parent, hostParameter), impl_(std::make_unique<Impl>()), unit_(unit), host_(host) {
  this->hostParameter = hostParameter;
  if (settingsBlock720) std::memcpy(&impl_->block, settingsBlock720, sizeof(DachGenerelles));
  classicDialog = ClassicRoofDialog();
  Build();
  Start();
}

// Defined here because the unique_ptr needs the complete Impl to delete it.
CDachEinstellungenDlg::~CDachEinstellungenDlg() = default;

// The pointer leads into the dialog and is valid only while the dialog lives. The values of the
// fields arrive in the block with accept, not before.
const void* CDachEinstellungenDlg::settings() const { return &impl_->block; }

float CDachEinstellungenDlg::FromCm() const {
  float f = 1;
  CMassEinheit().FactorFromCm(unit_, &f);
  return f;
}
float CDachEinstellungenDlg::ToCm() const {
  float f = 1;
  CMassEinheit().FactorToCm(unit_, &f);
  return f;
}

// The slope is in degrees and is left out. Code that scales to centimetres must scale back before
// the fields are shown or read again.
void CDachEinstellungenDlg::Scale(float f) {
  page.Scale(f);
  overhang *= f, kneeWall *= f, eaves *= f;
}

// Creates and wires the controls; the tabs and the values come in Start. The tab signal is already
// connected when Start adds the first tab, so ShowOwnPage runs from there before Start sets the
// pages itself.
void CDachEinstellungenDlg::Build() {
  setWindowTitle(U("Nastavení střechy"));
  const int width = 706, fullHeight = 520;
  setFixedSize(width, fullHeight);
  // The own pages, the textures and the editor switch in one area, which a
  // joined page's tab hides as a whole; the buttons stand beside it.
  auto* area = new QWidget(this);
  area->setGeometry(0, 0, 592, fullHeight);
  AddControl(9100, area);
  RoofLayout l{this, area};
  tabs_ = new QTabBar(area);
  tabs_->setGeometry(8, 8, 580, 28);
  tabs_->setExpanding(false);
  tabs_->setDrawBase(true);
  AddControl(kTabs, tabs_);
  for (int k = 0; k < 5; ++k) {
    auto* p = new QFrame(area);
    p->setFrameShape(QFrame::StyledPanel);
    p->setGeometry(8, 36, 580, 326);
    p->hide();
    AddControl(9000 + k, p);
    pages_.push_back(p);
  }
  // The slope page.
  l = {this, pages_[0]};
  l.Group(1311, U("Úhel sklonu"), 8, 6, 300, 130);
  l.Radio(1071, U("Sklon 45 stupňů"), 20, 26, 250);
  l.Radio(1070, U("Sklon 38 stupňů"), 20, 52, 250);
  l.Radio(1072, U("libovolný sklon :"), 20, 78, 150);
  l.Edit(1073, 176, 78);
  l.Label(1319, U("°"), 252, 78, 40);
  l.Group(1075, U("Výchozí hodnoty"), 8, 144, 300, 120);
  const struct { int label, edit, unit; const char* text; } rows[3] = {
      {1013, 1081, 1207, "Přesah :"}, {1314, 1083, 1208, "Výška nadezdívky :"}, {1315, 1082, 1209, "Výška okapu :"}};
  for (int i = 0; i < 3; ++i) {
    l.Label(rows[i].label, U(rows[i].text), 20, 166 + 30 * i, 120);
    l.Edit(rows[i].edit, 144, 166 + 30 * i, 80);
    l.Label(rows[i].unit, "cm", 230, 166 + 30 * i, 40);
  }
  // The eaves height is a result of slope, overhang and knee wall, so it can be seen but not
  // typed.
  ControlAs<QLineEdit>(1082)->setReadOnly(true);
  l.Button(1682, U("Průvodce..."), 320, 226, 110, 28);
  QWidget* rest[4] = {pages_[1], pages_[2], pages_[3], pages_[4]};
  BuildRoofPages(this, rest, false);
  // This has to run before the texture group is built: 1087, 1090, 1128 and 1134 are in the list
  // and are also the ids of the combos created below, which must stay visible.
  for (int id : kEditorOnly)
    if (QWidget* w = Control(id)) w->hide();

  // The textures below the tabs.
  l = {this, area};
  const int ty = 370;
  l.Group(1439, U("Textury"), 8, ty, 580, 110);
  const struct { int label, combo, browse; const char* text; int y; } textures[4] = {
      {1438, 1087, 1119, "Krytina :", ty + 20}, {1437, 1090, 1062, "Interiér :", ty + 20},
      {1436, 1128, 1124, "Římsa :", ty + 48}, {1435, 1134, 1122, "Konstrukce krovu :", ty + 76}};
  // The interior row has the same y as the covering row, 390; Start hides it, so three rows show,
  // at 390, 418 and 446.
  for (const auto& t : textures) {
    l.Label(t.label, U(t.text), 20, t.y, 140);
    l.Combo(t.combo, 164, t.y, 300);
    l.Button(t.browse, U("Procházet..."), 470, t.y, 100, 24);
  }
  l.Check(1816, U("Klasický dialog střechy"), 8, 488, 300);
  // The buttons are children of the dialog, not of the area, so they stay when the area is hidden
  // for a joined page.
  l = {this, this};
  const struct { int id; const char* text; } buttons[4] = {
      {1, "OK"}, {2, "Storno"}, {1064, "Jako výchozí"}, {57670, "Nápověda"}};
  for (int i = 0; i < 4; ++i) l.Button(buttons[i].id, U(buttons[i].text), 598, 8 + 34 * i, 100, 28);

  // Wiring.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int t) {
    for (int k = 0; k < tabs_->count(); ++k) ShowOwnPage(k, k == t);
  });
  // QAbstractButton covers the push buttons and the radio buttons alike; an id without such a
  // control is skipped.
  auto click = [this](int id, auto f) {
    if (auto* b = ControlAs<QAbstractButton>(id)) connect(b, &QAbstractButton::clicked, this, f);
  };
  click(1, [this] { accept(); });
  click(2, [this] { reject(); });
  click(1064, [this] { StoreDefaults(); });
  click(57670, [this] { OnHelp(); });
  click(1682, [this] { RunAssistant(); });
  click(1071, [this] { ChooseSlope(0); });
  click(1070, [this] { ChooseSlope(1); });
  click(1072, [this] { ChooseSlope(2); });
  for (int id : {1073, 1081, 1083})
    ApplyOnLeave(id, [this] {
      // The flags keep a field that loses the focus during cancel from checking its text. If the
      // check fails, the eaves height stays as it was.
      if (g_closing || closing_ || !UpdateData(true)) return;
      Eaves();
      UpdateData(false);
    });
  ConnectRoofPages(this, &impl_->modified, &closing_, &page, {});
  for (int i = 0; i < 4; ++i) {
    // Qt also sends this signal when code changes the combo, so SelChange can be called while the
    // host is still filling it in Init, and item is -1 once a combo is emptied.
    if (auto* c = ControlAs<QComboBox>(kCombos[i]))
      connect(c, &QComboBox::currentIndexChanged, this, [this, i](int item) {
        if (host_ && host_->SelChange) host_->SelChange(i, item);
      });
    click(kBrowse[i], [this, i] {
      if (host_ && host_->QueryTexture) host_->QueryTexture(i);
    });
  }
}

void CDachEinstellungenDlg::ShowOwnPage(int index, bool show) {
  // index counts tabs, own counts pages: without a host, tab 2 is page 3. page_ keeps the tab
  // index.
  const int own = host_ ? index : index + 1;  // without a host the slope page is left out
  if (own >= 0 && own < int(pages_.size())) pages_[size_t(own)]->setVisible(show);
  if (show) page_ = index;
}

void CDachEinstellungenDlg::Eaves() {
  // In centimetres, shown in the display unit.
  const float to = ToCm(), from = FromCm();
  const double k = kneeWall * to, u = overhang * to;
  // With a knee wall of 100, an overhang of 50 and 45 degrees the eaves are at 100 - 1 * 50 = 50.
  // At 90 degrees the tangent has no usable value and the knee wall's height is taken; beyond 90
  // it is negative, so 135 degrees gives 150.
  const double e = std::fabs(std::cos(slope * kDeg)) < 0.00001 ? k : pround(k - std::tan(slope * kDeg) * u, -2);
  eaves = float(e * from);
}

void CDachEinstellungenDlg::Start() {
  g_closing = false;
  closing_ = false;
  const int ids[5] = {61834, 61835, 61855, 61897, 61836};
  for (int k = host_ ? 0 : 1; k < 5; ++k) tabs_->addTab(DesignText(ids[k]));
  // Adding the first tab has already shown a page through the signal, so all are hidden before the
  // first is chosen.
  for (int k = 0; k < 5; ++k) pages_[size_t(k)]->hide();
  ShowOwnPage(0, true);
  Control(1090)->hide(), Control(1062)->hide(), Control(1437)->hide();
  SetRoofUnitLabels(this, unit_, {1207, 1208, 1209, 1210, 1211, 1320, 1189, 1321, 1340, 1341, 1342, 1431, 1433,
                                  1324, 1326, 1327, 1328, 1329, 1330, 1331, 1332, 1333, 1334, 1335, 1336, 1337,
                                  1338, 1339, 1719, 1141, 1142, 1143, 1144, 1145});
  if (host_) impl_->savedTextures = LibraryTextures(), impl_->texturesSaved = true;
  const DachGenerelles& g = impl_->block;
  slope = float(g.Neigung);
  overhang = float(g.Ueberstand);
  kneeWall = float(g.Drempelhoehe);
  page.Read(g);
  // The tolerance takes up conversion noise: 38.0004 still selects the 38 degree button, 38.01 the
  // free slope.
  slopeChoice = std::fabs(slope - 45) < 0.001 ? 0 : std::fabs(slope - 38) < 0.001 ? 1 : 2;
  ControlAs<QLineEdit>(1073)->setEnabled(slopeChoice == 2);
  // The block's values were read in centimetres. Eaves expects the members in the display unit, so
  // scaling comes first.
  Scale(FromCm());
  Eaves();
  FollowRoofSwitches(this, page);
  if (host_) {
    if (host_->Init) {
      HWND combos[4] = {Control(1087), Control(1090), Control(1128), Control(1134)};
      host_->Init(this, 4, combos);
    }
  } else {
    for (int id : {1439, 1438, 1087, 1119, 1436, 1128, 1124, 1435, 1134, 1122, 1816, 1064})
      if (QWidget* w = Control(id)) w->hide();
    // 370 is where the texture group begins; without a host that group is hidden and the dialog
    // ends just below the pages.
    setFixedSize(width(), 370 + 5);
  }
  UpdateData(false);
  if (QWidget* ok = Control(1)) ok->setFocus();
  // Joined pages come on the joining tab control beside the own area.
  InitJoins({9100}, {1, 2, 1064, 57670});
}

void CDachEinstellungenDlg::DoDataExchange(CDataExchange* dx) {
  // The limits are set in centimetres and follow the unit: with metres f is 0.01 and the overhang
  // may be 0 to 10.
  const float f = FromCm();
  const int radios[3] = {1071, 1070, 1072};
  for (int i = 0; i < 3; ++i) {
    auto* b = ControlAs<QRadioButton>(radios[i]);
    if (!dx->save && i == slopeChoice) b->setChecked(true);
    if (dx->save && b->isChecked()) slopeChoice = i;
  }
  DDX_ExprFloat(dx, 1073, slope);
  DDV_MinMaxFloat(dx, 1073, slope, 0, 179);
  DDX_ExprFloat(dx, 1081, overhang);
  DDV_MinMaxFloat(dx, 1081, overhang, 0, 1000 * f);
  DDX_ExprFloat(dx, 1083, kneeWall);
  DDV_MinMaxFloat(dx, 1083, kneeWall, 0, 1000 * f);
  // Shown only; reading it back would replace the calculated height by its rounded text.
  if (!dx->save) DDX_ExprFloat(dx, 1082, eaves);
  // After a failed check the other pages and the editor switch are not exchanged.
  if (dx->failed) return;
  ExchangeRoofPages(dx, page, f);
  if (dx->failed) return;
  if (auto* c = ControlAs<QCheckBox>(1816)) {
    if (dx->save)
      classicDialog = c->isChecked() ? 1 : 0;
    else
      c->setChecked(classicDialog == 1);
  }
}

// Choice 2 only opens the field and keeps the slope: after 45 degrees the free slope starts at 45.
// The fixed choices overwrite a typed slope and lock the field.
void CDachEinstellungenDlg::ChooseSlope(int choice) {
  if (choice == 2) {
    ControlAs<QLineEdit>(1073)->setEnabled(true);
    slopeChoice = 2;
    return;
  }
  slopeChoice = choice;
  slope = choice == 0 ? 45.0f : 38.0f;
  Eaves();
  UpdateData(false);
  ControlAs<QLineEdit>(1073)->setEnabled(false);
}

namespace {
// The members in centimetres written into a block, as OK writes them.
void WriteMembers(DachGenerelles& g, const CDachEinstellungenDlg& d, float toCm) {
  g.Neigung = d.slope;
  g.Ueberstand = d.overhang * toCm;
  g.Drempelhoehe = d.kneeWall * toCm;
  // Scaled as a copy, so the dialog's own page values stay in the display unit.
  PageValues cm = d.page;
  cm.Scale(toCm);
  cm.Write(g);  // middle-purlin level 2 becomes 0
}
}  // namespace

bool CDachEinstellungenDlg::StoreDefaults() {
  DcIni* ini = OpenRoofFamilyIni();
  if (!ini) return false;
  bool written = false;
  if (UpdateData(true)) {
    // The defaults are built in a copy, so storing them does not commit anything to the block; a
    // later cancel still leaves it as it was.
    DachGenerelles g = impl_->block;
    WriteMembers(g, *this, ToCm());
    // The string table's texts come from one buffer: each is copied first.
    auto text = [](int32_t id) { return std::string(LoadStringID(id)); };
    for (const DoubleKey& k : kDoubles)
      mini_write_double(ini, text(k.section).c_str(), text(k.key).c_str(), g.*k.value);
    for (const LongKey& k : kLongs)
      mini_write_long(ini, text(k.section).c_str(), text(k.key).c_str(), k.value(g, classicDialog));
    const std::vector<std::string> names = LibraryTextures();
    const int32_t keys[4] = {61733, 61734, 61735, 61736};
    // Unset textures are skipped, so their keys are not overwritten with an empty name.
    for (size_t i = 0; i < 4 && i < names.size(); ++i)
      if (!names[i].empty()) mini_write_string(ini, text(61723).c_str(), text(keys[i]).c_str(), names[i].c_str());
    written = true;
  }
  // Reached after a failed field check too, so the opened ini file is closed either way.
  const bool closed = mini_close(&ini) == 0;
  lmConDlgAsStandard(this);
  return written && closed;
}

void CDachEinstellungenDlg::RunAssistant() {
  if (!UpdateData(true)) return;
  const float to = ToCm();
  // From here to the scaling back at the end all members are in centimetres. There must be no
  // return in between, or the fields would show centimetres as display units.
  Scale(to);
  // A shed roof of the settings, 10 by 10 metres, for the assistant to work on.
  const float plan[8] = {0, 0, 10, 0, 10, 10, 0, 10};
  DACH_Struktur* shed = nullptr;
  if (Dach32CreateHandle(4, plan, &shed) && shed) {
    DachGenerelles g = impl_->block;
    // The factor is 1 because the members are already in centimetres.
    WriteMembers(g, *this, 1.0f);
    shed->Generelles = g;
    Dach32SetFormTyp(0, shed);
    // If the library did not make form 6 with sections on side 0, the assistant is not opened and
    // the values stay.
    if (shed->Dachform == 6 && shed->Konturseiten && shed->Konturseiten[0].Knicke) {
      Konturseite& eavesSide = shed->Konturseiten[0];
      eavesSide.Ueberstand = overhang;
      eavesSide.Knicke[0].Neigung = slope;
      // The section height is stored without the covering: eaves at 50 with a covering of 5 give
      // 45.
      eavesSide.Knicke[0].Hoehe = eaves - g.DickeEindeckung;
      shed->AktiveKonturseite = 0;
      shed->Generelles.Kniestockmass = impl_->block.Kniestockmass;
      CDrempelassistentDlg dlg(nullptr, unit_, shed, 0);
      const int r = runAssistant ? runAssistant(&dlg) : dlg.exec();
      if (r == QDialog::Accepted) {
        // Goes straight into the block, as no member of the dialog holds it; heights return
        // through the members and are scaled below.
        impl_->block.Kniestockmass = dlg.a();
        kneeWall = float(dlg.ha());
        eaves = float(dlg.ht());
      }
    }
    Dach32FreeHandle(&shed);
  }
  Scale(FromCm());
  UpdateData(false);
}

void CDachEinstellungenDlg::accept() {
  RemoveJoinedPages(1);
  if (!UpdateData(true)) return;
  const float to = ToCm();
  // The block is filled before Exit(1), so the host finds the new values when it is told.
  WriteMembers(impl_->block, *this, to);
  if (impl_->texturesSaved) impl_->savedTextures.clear(), impl_->texturesSaved = false;
  CDesignDialog::accept();
  if (host_ && host_->Exit) host_->Exit(1);
}

void CDachEinstellungenDlg::reject() {
  RemoveJoinedPages(0);
  // Set before the base class closes the dialog, so that leave handlers triggered by closing do
  // nothing.
  g_closing = true;
  closing_ = true;
  if (impl_->texturesSaved) {
    // These pointers lead into savedTextures, which may therefore be cleared only after
    // Dach32SetTexture has returned.
    std::vector<const char*> names;
    for (const std::string& n : impl_->savedTextures) names.push_back(n.c_str());
    Dach32SetTexture(names.data(), int32_t(names.size()));
    impl_->savedTextures.clear();
    impl_->texturesSaved = false;
  }
  CDesignDialog::reject();
  if (host_ && host_->Exit) host_->Exit(0);
}
