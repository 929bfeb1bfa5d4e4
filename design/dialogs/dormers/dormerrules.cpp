// The eight dormer kinds' rows and the rules of the triangular dormer and
// the terrace.
// The captions are Czech where the dialog templates had German ones; the
// sketch markers with a German letter follow the Czech word ("(ü)" is
// "(p)" for přesah, "(öh)" is "(vo)" for výška otvoru). Ids, class names
// and the defaults' section and key names stay as they were.
#include "design/dialogs/dormers/dormerrules.h"

#include <cmath>
#include <numbers>

namespace dormerdlg {
namespace {

// Difference up to which a member and a record value count as equal, for centimetres and degrees
// alike. Members are float and the record is double, so 250.1 comes back from a member off by less
// than 0.00001; without the tolerance such rounding would look like an edit to the Sync functions.
constexpr double kTolerance = 0.001;
constexpr double kDeg = std::numbers::pi / 180.0;
using G = GAUBE;

constexpr Place S(int i, int x, int y) { return Place{1, int8_t(i), int8_t(x), int8_t(y), false}; }
constexpr Place V(int i, int x, int y) { return Place{2, int8_t(i), int8_t(x), int8_t(y), false}; }
// Marks a view place whose value is edited through a letter of the section. It still uses up an
// index: the terrace's view has the letters 1 to 8, and 2, 5 and 6 are of this sort.
constexpr Place Grey(int i, int x, int y) { return Place{2, int8_t(i), int8_t(x), int8_t(y), true}; }
// Sketch 0 stands for no place, which is how a field with a single letter fills its second slot.
constexpr Place None() { return Place{}; }

// Lengths and angles; the second place only where a field has two.
FieldRule L(int e, int l, const char* t, const char* s, int u, double G::*f, Place a, Place b = None(),
            double G::*f2 = nullptr) {
  return FieldRule{e, l, t, s, u, f, f2, false, {a, b}};
}
FieldRule A(int e, int l, const char* t, const char* s, int u, double G::*f, Place a, Place b = None(),
            double G::*f2 = nullptr) {
  // The true marks degrees, which keeps ScaleLengths and LengthUnitLabels away from the field.
  return FieldRule{e, l, t, s, u, f, f2, true, {a, b}};
}

// The window rows of the view sketch (their group is the window group).
std::vector<FieldRule> Windows(Place fb, Place fh, Place bh, bool height = true) {
  // FieldRule::WindowField tests for exactly the edits 1035, 1038 and 1043, so another window row
  // needs its id added there too.
  std::vector<FieldRule> w{L(1035, 1553, "Šířka :", "(fb)", 1019, &G::dFensterBreite, fb)};
  if (height) w.push_back(L(1038, 1556, "Výška :", "(fh)", 1037, &G::dFensterHoehe, fh));
  w.push_back(L(1043, 1554, "Výška parapetu :", "(bh)", 1042, &G::dBruestungshoehe, bh));
  return w;
}

std::vector<FieldRule> Join(std::vector<FieldRule> a, const std::vector<FieldRule>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const FlagRule kPlaced{1018, "Nasazený vikýř", &G::bAufgesetzt};
const FlagRule kToCeiling{1033, "Otvor až ke stropu", &G::bOeffnungBisDecke};
const FlagRule kTransparent{1242, "Průhledná krytina", &G::bEindeckungTransparent};
const FlagRule kDetails{1266, "", &G::bDetailsVomDach};
// Same record field as kDetails under another id. A row's detailsId has to match the variant it
// lists.
const FlagRule kDetails2{1262, "", &G::bDetailsVomDach};
const FlagRule kWings{1280, "S nasazenými křídly", &G::bFluegelAufgesetzt};
const FlagRule kPanel{1285, "S vnější clonou", &G::bAussenblende};
// Uses the window count as a switch: a count of 3 reads as 1 and is written back as 1. The row
// needs windowCount false, since WriteRecord would otherwise overwrite the flag with
// Members::windows.
const FlagRule kOneWindow{kWithWindow, "s oknem", &G::lAnzahlFenster};

// Members::value and Members::flag run parallel to a row's fields and flags, so members filled for
// one kind mean nothing with another kind's row. Sketch indexes run from 1 to sectionFields or
// viewFields without gaps, and a field with two places takes two of them. The longest row, the
// hipped dormer's, has 13 fields; a row must not exceed kMaxFields, because the copying loops stop
// there while Member and SetMember index without that bound.
std::vector<KindRule> MakeRules() {
  std::vector<KindRule> r;
  // Shed, trapezoid and bat-wing dormers share their section; the label of
  // a is written "Rozměry :" for the shed dormer and "Rozměry   :", three
  // blanks, for the other two.
  auto shedSection = [](const char* dimensions) {
    return std::vector<FieldRule>{
        L(1005, 1557, dimensions, "(a)", 1006, &G::dAbstand, S(1, 13, 22)),
        A(1073, 1559, "Sklon :", "(n)", 1319, &G::dNeigung, S(2, 25, 39)),
        L(1105, 1574, "Výška :", "(h)", 1193, &G::dHoehe, S(3, 39, 15)),
        L(1081, 1558, "Přesah :", "(p)", 1207, &G::dUeberstand, S(4, 13, 39)),
        L(1082, 1560, "Tloušťka stěny :", "(d)", 1208, &G::dWanddicke, S(5, 16, 7)),
        L(1014, 1561, "Výška otvoru :", "(vo)", 1015, &G::dOeffnungshoehe, S(6, 30, 10))};
  };
  // The gabled, hipped and arched dormers' view: overhang, eaves height.
  auto eavesView = [](int y) {
    // y is the grid row of the two overhang letters and also picks that of the eaves height: 39
    // gives 13, 37 gives 12. Each edit here sets the left and the right record field together.
    return std::vector<FieldRule>{
        L(1267, 1572, "Přesah :", "(p)", 1269, &G::dUeberstandLinks, V(2, 11, y), V(3, 33, y),
          &G::dUeberstandRechts),
        L(1270, 1573, "Výška okapu :", "(h)", 1271, &G::dTraufhoeheLinks, V(4, 41, y < 39 ? 12 : 13), None(),
          &G::dTraufhoeheRechts)};
  };
  // The gabled and hipped dormers' view: width, eaves, slopes and windows.
  auto gabledView = [&] {
    // The nine view indexes are shared out in order: 1 for the width, 2 to 4 from eavesView, 5 and
    // 6 for the slopes, 7 to 9 for the windows. A letter inserted here means renumbering those
    // after it and raising viewFields in both rows that use this list.
    return Join(Join(Join({L(1104, 1564, "Šířka :", "(b)", 1192, &G::dBreite, V(1, 23, 39))}, eavesView(39)),
                     {A(1273, 1567, "Sklon :", "(n)", 1566, &G::dNeigungLinks, V(5, 12, 28), V(6, 32, 28),
                        &G::dNeigungRechts)}),
                Windows(V(7, 18, 9), V(8, 5, 16), V(9, 5, 9)));
  };

  r.push_back({1, "CSchleppgaubeDlg", 173, 61859, "Pultový vikýř", 134, 6, 271, 6,
               Join(Join(shedSection("Rozměry :"),
                         {L(1104, 1564, "Šířka :", "(b)", 1192, &G::dBreite, V(1, 24, 40)),
                          L(1021, 1584, "Boční přesah střechy vlevo :", "(pl)", 1022, &G::dUeberstandLinks,
                            V(2, 8, 40)),
                          L(1024, 1585, "Boční přesah střechy vpravo :", "(pp)", 1025, &G::dUeberstandRechts,
                            V(3, 39, 40))}),
                    Windows(V(4, 14, 6), V(5, 4, 14), V(6, 41, 6))),
               {kPlaced, kToCeiling, kTransparent, kDetails}, true, true, 1266, 1});

  r.push_back({2, "CStehendeGaubeDlg", 175, 61861, "Sedlový vikýř", 139, 4, 177, 9,
               Join({L(1005, 1557, "Rozměry :", "(a)", 1006, &G::dAbstand, S(1, 14, 21)),
                     L(1081, 1558, "Přesah :", "(p)", 1207, &G::dUeberstand, S(2, 14, 40)),
                     L(1082, 1560, "Tloušťka stěny :", "(d)", 1208, &G::dWanddicke, S(3, 17, 5)),
                     L(1014, 1561, "Výška otvoru :", "(vo)", 1015, &G::dOeffnungshoehe, S(4, 31, 10))},
                    gabledView()),
               {kPlaced, kToCeiling, kTransparent, kDetails}, true, true, 1266, 1});

  // The kRidge field has no record field behind it, so ReadRecord and WriteRecord pass over it in
  // their field loops. Its value follows from the opening height, the width and the view slope
  // 1273; the section slope 1073 takes no part.
  r.push_back({3, "CDreieckgaubeDlg", 177, 61873, "Trojúhelníkový vikýř", 183, 5, 272, 6,
               Join({L(1005, 1557, "Rozměry :", "(a)", 1006, &G::dAbstand, S(1, 8, 22)),
                     L(1081, 1558, "Přesah :", "(p)", 1207, &G::dUeberstand, S(2, 13, 40)),
                     A(1073, 1559, "Sklon :", "(n)", 1319, &G::dNeigung, S(3, 7, 30)),
                     L(1082, 1560, "Tloušťka stěny :", "(d)", 1208, &G::dWanddicke, S(4, 16, 6)),
                     L(1014, 1561, "Výška otvoru :", "(vo)", 1015, &G::dOeffnungshoehe, S(5, 30, 10)),
                     L(1104, 1564, "Šířka :", "(b)", 1192, &G::dBreite, V(1, 23, 38)),
                     L(kRidge, 1565, "Výška hřebene :", "(h)", 1279, nullptr, V(2, 40, 19)),
                     A(1273, 1567, "Sklon :", "(n)", 1566, &G::dNeigungLinks, V(3, 12, 25), V(4, 32, 25),
                       &G::dNeigungRechts)},
                    Windows(V(5, 21, 9), None(), V(6, 3, 9), false)),
               {kPlaced, kTransparent, kDetails, kOneWindow}, false, true, 1266, 1});

  r.push_back({4, "CTrapezgaubeDlg", 174, 61860, "Lichoběžníkový vikýř", 175, 6, 176, 6,
               Join(Join(shedSection("Rozměry   :"),
                         {L(1104, 1564, "Šířka :", "(b)", 1192, &G::dBreite, V(1, 28, 7)),
                          L(1257, 1575, "Šířka nahoře :", "(bo)", 1258, &G::dBreiteOben, V(2, 24, 40)),
                          A(1260, 1576, "Sklon křídel :", "(n)", 1261, &G::dNeigungLinks, V(3, 43, 17), None(),
                            &G::dNeigungRechts)}),
                    Windows(V(4, 19, 9), V(5, 4, 17), V(6, 4, 8))),
               {kPlaced, kToCeiling, kTransparent, kDetails2, kWings}, true, true, 1262, 1});

  r.push_back({5, "CWalmdachgaubeDlg", 176, 61872, "Valbový vikýř", 181, 6, 182, 9,
               Join({L(1005, 1557, "Rozměry :", "(a)", 1006, &G::dAbstand, S(1, 14, 22)),
                     L(1081, 1558, "Přesah :", "(p)", 1207, &G::dUeberstand, S(2, 14, 40)),
                     L(1275, 1571, "Výška okapu :", "(h)", 1276, &G::dTraufhoehe, S(3, 3, 15)),
                     A(1073, 1559, "Sklon :", "(n)", 1319, &G::dNeigung, S(4, 12, 32)),
                     L(1082, 1560, "Tloušťka stěny :", "(d)", 1208, &G::dWanddicke, S(5, 17, 5)),
                     L(1014, 1561, "Výška otvoru :", "(vo)", 1015, &G::dOeffnungshoehe, S(6, 32, 10))},
                    gabledView()),
               {kPlaced, kToCeiling, kTransparent, kDetails}, true, true, 1266, 1});

  // The one row with two texture lists and with the kPanel check box.
  r.push_back({6, "CRundgaubeDlg", 178, 61874, "Obloukový vikýř", 186, 4, 187, 8,
               Join(Join(Join({L(1005, 1557, "Rozměry :", "(a)", 1006, &G::dAbstand, S(1, 14, 21)),
                               L(1081, 1558, "Přesah :", "(p)", 1207, &G::dUeberstand, S(2, 14, 40)),
                               L(1082, 1560, "Tloušťka stěny :", "(d)", 1208, &G::dWanddicke, S(3, 17, 5)),
                               L(1014, 1561, "Výška otvoru :", "(vo)", 1015, &G::dOeffnungshoehe, S(4, 30, 10)),
                               L(1104, 1564, "Šířka :", "(b)", 1192, &G::dBreite, V(1, 23, 37))},
                              eavesView(37)),
                         // Labels as this dialog is documented, blanks and colons too: " :" where it is written so.
                         {L(1282, 1587, "Převýšení klenby :", "(s)", 1283, &G::dStich, V(5, 41, 26))}),
                    Windows(V(6, 18, 9), V(7, 5, 16), V(8, 5, 9))),
               {kPlaced, kToCeiling, kTransparent, kDetails, kPanel}, true, true, 1266, 2});

  r.push_back({7, "CFledermausgaubeDlg", 179, 61876, "Vikýř volské oko", 190, 6, 189, 7,
               Join(Join(shedSection("Rozměry   :"),
                         {L(1104, 1564, "Šířka :", "(b)", 1192, &G::dBreite, V(1, 28, 6)),
                          L(1257, 1575, "Šířka nahoře :", "(bo)", 1258, &G::dBreiteOben, V(2, 24, 40)),
                          L(1287, 1588, "Šířka křídel :", "(f)", 1288, &G::dFluegelbreite, V(3, 11, 40),
                            V(4, 38, 40))}),
                    Windows(V(5, 21, 9), V(6, 4, 17), V(7, 4, 8))),
               {kPlaced, kToCeiling, kTransparent, kDetails2, kWings}, true, true, 1262, 1});

  // Ids have their meaning per row: 1018 is a unit label here but the kPlaced check box in the
  // other rows, and edit 1105 writes dTraufhoehe here but dHoehe in the rows built with
  // shedSection. SyncTerraceDepth finds 1005, 1105 and 1294 by id, so these have to stay.
  r.push_back({8, "CDachterrasseDlg", 180, 61883, "Střešní terasa", 193, 6, 192, 8,
               {L(1005, 1557, "Rozměry :", "(a)", 1006, &G::dAbstand, S(1, 10, 40)),
                L(1014, 1561, "Výška otvoru :", "(vo)", 1015, &G::dOeffnungshoehe, S(2, 26, 10)),
                L(1105, 1574, "Výška okapu :", "(h)", 1193, &G::dTraufhoehe, S(3, 39, 16)),
                L(1294, 1577, "Hloubka :", "(t)", 1010, &G::dTiefe, S(4, 23, 40), Grey(2, 4, 20)),
                L(1297, 1578, "Přesah nahoře :", "(p1)", 1018, &G::dUeberstand, S(5, 29, 16), Grey(5, 26, 27)),
                L(1298, 1579, "Přesah dole :", "(p2)", 1019, &G::dUeberstandUnten, S(6, 16, 24),
                  Grey(6, 26, 14)),
                L(1104, 1564, "Šířka :", "(b)", 1192, &G::dBreite, V(1, 25, 3)),
                L(1295, 1580, "Zúžení vlevo :", "(vl)", 1011, &G::dVerjuengungLinks, V(3, 15, 40)),
                L(1296, 1581, "Zúžení vpravo :", "(vr)", 1012, &G::dVerjuengungRechts, V(4, 36, 40)),
                L(1299, 1582, "Přesah vlevo :", "(p3)", 1020, &G::dUeberstandLinks, V(7, 12, 26)),
                L(1300, 1583, "Přesah vpravo :", "(p4)", 1021, &G::dUeberstandRechts, V(8, 40, 26))},
               {kDetails}, false, false, 1266, 1});
  return r;
}

}  // namespace

const std::vector<KindRule>& KindRules() {
  // Built once on first use and never changed, so the pointers from KindRuleFor and the references
  // the dialogs keep stay valid.
  static const std::vector<KindRule> rules = MakeRules();
  return rules;
}

const KindRule* KindRuleFor(int kind) {
  for (const KindRule& k : KindRules())
    if (k.kind == kind) return &k;
  // The dialog classes can dereference the result because the kinds they pass, 1 to 8, all have a
  // row.
  return nullptr;
}

int FieldIndex(const KindRule& k, int edit) {
  for (size_t i = 0; i < k.fields.size(); ++i)
    if (k.fields[i].edit == edit) return int(i);
  return -1;
}

std::vector<int> LengthUnitLabels(const KindRule& k) {
  std::vector<int> ids;
  for (const FieldRule& f : k.fields)
    if (!f.angle) ids.push_back(f.unit);
  // The two thicknesses are members of their own without a field row, so their labels are added by
  // hand. The terrace has no thicknesses and uses 1020 for its left overhang, which is already in
  // the list.
  if (k.thicknesses) ids.insert(ids.end(), {1020, 1027});
  return ids;
}

double RidgeHeight(double opening, double width, double slope) {
  // The ridge stands over the middle of the width, slope in degrees: opening 100, width 200 and
  // slope 45 give 100 + 1 * 200 * 0.5 = 200.
  return opening + std::tan(slope * kDeg) * width * 0.5;
}

namespace {
float Member(const KindRule& k, const Members& m, int edit) {
  const int i = FieldIndex(k, edit);
  // An edit the kind does not have reads as 0, and SetMember ignores it.
  return i < 0 ? 0.0f : m.value[i];
}
void SetMember(const KindRule& k, Members& m, int edit, float v) {
  const int i = FieldIndex(k, edit);
  if (i >= 0) m.value[i] = v;
}
}  // namespace

// Fills the members in centimetres, so scaling to the display unit has to come afterwards. Of a
// pair just the first field is read, so the left value is the one shown. With deriveRidge false
// the ridge members keep what they held.
void ReadRecord(const KindRule& k, const GAUBE& g, Members& m, bool deriveRidge) {
  for (size_t i = 0; i < k.fields.size() && i < size_t(kMaxFields); ++i)
    if (k.fields[i].field) m.value[i] = float(g.*k.fields[i].field);
  for (size_t i = 0; i < k.flags.size() && i < size_t(kMaxFlags); ++i) m.flag[i] = g.*k.flags[i].field > 0 ? 1 : 0;
  m.windows = g.lAnzahlFenster;
  m.construction = float(g.dKonstruktionsdicke);
  m.covering = float(g.dEindeckungsdicke);
  if (deriveRidge && k.kind == GAUBE_DREIECK) {
    // Both ridge values start equal, so SyncRidgeHeight does not take the derived height for a
    // typed one.
    m.ridge = m.lastRidge = float(RidgeHeight(g.dOeffnungshoehe, g.dBreite, g.dNeigungLinks));
    SetMember(k, m, kRidge, m.ridge);
  }
}

// Expects members in centimetres. The Sync functions have to run before it, as they find edits by
// comparing the members with the record's old values.
void WriteRecord(const KindRule& k, const Members& m, GAUBE& g) {
  for (size_t i = 0; i < k.flags.size() && i < size_t(kMaxFlags); ++i) g.*k.flags[i].field = m.flag[i] ? 1 : 0;
  for (size_t i = 0; i < k.fields.size() && i < size_t(kMaxFields); ++i) {
    const FieldRule& f = k.fields[i];
    if (!f.field || f.edit == kOpeningHeight) continue;  // derived, or the library's own
    g.*f.field = double(m.value[i]);
    if (f.field2) g.*f.field2 = double(m.value[i]);
  }
  if (k.windowCount) g.lAnzahlFenster = m.windows;
  if (k.thicknesses) {
    g.dKonstruktionsdicke = double(m.construction);
    g.dEindeckungsdicke = double(m.covering);
  }
  // Comes after the thicknesses so that it tests the new covering: 0.005 is stored as 1.0, while
  // m.covering keeps 0.005.
  if (k.kind == GAUBE_RUND && g.dEindeckungsdicke < 0.01) g.dEindeckungsdicke = 1.0;
}

// Factor 0.01 turns 200 into 2, and 100 turns it back; angles, flags and the window count stay as
// they are. lastRidge has to be scaled with the ridge, or the change of unit would pass for a
// typed ridge.
void ScaleLengths(const KindRule& k, Members& m, float f) {
  for (size_t i = 0; i < k.fields.size() && i < size_t(kMaxFields); ++i)
    if (!k.fields[i].angle) m.value[i] *= f;
  m.construction *= f;
  m.covering *= f;
  m.ridge *= f;
  m.lastRidge *= f;
}

void SyncRidgeHeight(const KindRule& k, Members& m, GAUBE& g) {
  if (k.kind != GAUBE_DREIECK) return;
  m.ridge = Member(k, m, kRidge);
  const float opening = Member(k, m, kOpeningHeight), width = Member(k, m, 1104), slope = Member(k, m, 1273);
  // A changed opening, width or slope is tested first and wins: a ridge typed at the same time is
  // replaced by the derived one.
  if (std::fabs(opening - g.dOeffnungshoehe) > kTolerance || std::fabs(width - g.dBreite) > kTolerance ||
      std::fabs(slope - g.dNeigungLinks) > kTolerance) {
    m.ridge = m.lastRidge = float(RidgeHeight(opening, width, slope));
  } else if (std::fabs(m.ridge - m.lastRidge) > kTolerance) {
    // The inverse of RidgeHeight: opening 100, width 200 and a typed ridge of 157.7 give
    // atan2(57.7, 100), about 30 degrees. A ridge below the opening gives a negative slope.
    const double s = std::atan2(double(m.ridge) - opening, double(width) * 0.5) * (180 / std::numbers::pi);
    SetMember(k, m, 1273, float(s));
    // With the record's slope set as well, the next call does not see the new slope as an edit and
    // leaves the typed ridge alone.
    g.dNeigungLinks = g.dNeigungRechts = s;
    m.lastRidge = m.ridge;
  }
  SetMember(k, m, kRidge, m.ridge);
}

// The three steps run in a fixed order, and each compares a member with the old record value.
// WriteRecord has to follow before the next call, or the same edit would be applied again.
void SyncTerraceDepth(const KindRule& k, Members& m, GAUBE& g) {
  if (k.kind != GAUBE_TERRASSE) return;
  const int ia = FieldIndex(k, 1005), ih = FieldIndex(k, 1105), it = FieldIndex(k, 1294);
  if (ia < 0 || ih < 0 || it < 0) return;
  const double alpha = g.dDachneigung * kDeg;
  // Near a vertical roof face the tangent grows without bound, so height and depth are then left
  // uncoupled.
  const bool sloped = std::fabs(std::cos(alpha)) > 0.0001;
  if (std::fabs(g.dAbstand - m.value[ia]) > kTolerance) {
    // With a going from 100 to 120, a depth of 300 becomes 280, so a plus depth stays the same.
    // Storing it in dTiefe keeps the last step from taking it for a typed depth.
    m.value[it] = float(m.value[it] + (g.dAbstand - m.value[ia]));
    g.dTiefe = m.value[it];
  }
  // The tangent is a divisor here, so a flat roof face skips this step. At 45 degrees a height
  // raised by 50 adds 50 to the depth, at 30 degrees about 86.6. A typed height stands, and
  // setting dTiefe keeps the last step from moving it again.
  if (std::fabs(m.value[ih] - g.dTraufhoehe) > kTolerance && sloped && std::fabs(std::tan(alpha)) > 1e-9) {
    m.value[it] = float((m.value[ih] - g.dTraufhoehe) / std::tan(alpha) + m.value[it]);
    g.dTiefe = m.value[it];
  }
  // Reached with a difference just when the depth alone was edited. At 45 degrees 40 more depth
  // raises the eaves by 40; a flat face needs no guard, since its tangent of 0 leaves the height
  // as it is.
  if (std::fabs(m.value[it] - g.dTiefe) > kTolerance && sloped) {
    m.value[ih] = float((m.value[it] - g.dTiefe) * std::tan(alpha) + m.value[ih]);
    g.dTraufhoehe = m.value[ih];
  }
}

}  // namespace dormerdlg
