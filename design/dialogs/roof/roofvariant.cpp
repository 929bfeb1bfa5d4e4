// The roof variant dialog's rules (see roofvariant.h).
#include "design/dialogs/roof/roofvariant.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "libs/designcore/include/designcore.h"
#include "roofgen.h"

namespace roofdlg {

namespace {
constexpr double kDeg = std::numbers::pi / 180;
// Differences up to these limits do not count as a change. Rounding a height to 0.01 cm moves it
// by at most 0.005, so with 0.006 a height that was only read and written back stays unchanged.
constexpr double kSame = 0.001, kSameHeight = 0.006;
double Round(double x) { return pround(x, -2); }

constexpr uint32_t Bit(int f) { return 1u << f; }
constexpr uint32_t kAlwaysOpen = Bit(kCrossU1) | Bit(kCrossH1) | Bit(kCrossH2) | Bit(kCrossD) | Bit(kLongU1);
// kLongU1 is not in this set because kAlwaysOpen already holds it.
constexpr uint32_t kAllLong = Bit(kLongN1) | Bit(kLongH1) | Bit(kLongU2) | Bit(kLongN2) | Bit(kLongH2) | Bit(kLongD);

constexpr int32_t kU = 61725, kN = 61724, kD = 61726, kW = 62152;
constexpr VariantKey A{62151, 0, VariantKey::kAlign}, G{61784, 0, VariantKey::kMirror};
// The numbers 1 and 2 of the U, N and D keys belong to the cross section, 3 and 4 to the long
// section; the D keys carry the heights. The walls use W1 for the cross and W2 for the long
// section.
constexpr VariantKey U1{kU, 1, kCrossU1}, N1{kN, 1, kCrossN1}, D1{kD, 1, kCrossH1}, U2{kU, 2, kCrossU2},
    N2{kN, 2, kCrossN2}, D2{kD, 2, kCrossH2}, U3{kU, 3, kLongU1}, N3{kN, 3, kLongN1}, D3{kD, 3, kLongH1},
    U4{kU, 4, kLongU2}, N4{kN, 4, kLongN2}, D4{kD, 4, kLongH2}, W1{kW, 1, kCrossD}, W2{kW, 2, kLongD};

// The position in this table is the kind index on which the rules below branch: 0 shed, 1 gable, 2
// hip, 3 half hip, 4 and 5 mansard, 6 barrel. The order does not follow the roofKind codes, and
// the dialog's sketch table is indexed the same way, so a moved row has to move everywhere.
const VariantKindRow kRows[kVariantKinds] = {
    {6, 62140, 256, 257, kAlwaysOpen | Bit(kCrossN1) | Bit(kCrossU2) | Bit(kLongU2), {A, G, U1, N1, D1, U2, U3, U4, W1}},
    {2, 62141, 236, 235, kAlwaysOpen | Bit(kCrossN1) | Bit(kCrossU2) | Bit(kCrossN2) | Bit(kLongU2),
     {A, U1, N1, D1, U2, N2, D2, U3, U4, W1}},
    {3, 62142, 251, 252, kAlwaysOpen | Bit(kCrossN1) | Bit(kCrossU2) | Bit(kCrossN2) | kAllLong,
     {A, U1, N1, D1, U2, N2, D2, U3, N3, D3, N4, D4, U4, W1, W2}},
    {5, 62143, 240, 239, kAlwaysOpen | Bit(kCrossN1) | Bit(kCrossU2) | Bit(kCrossN2) | kAllLong,
     {A, U1, N1, D1, U2, N2, D2, U3, N3, D3, N4, D4, U4, W1, W2}},
    {11, 62144, 253, 254, kAlwaysOpen | Bit(kCrossN1) | Bit(kCrossN2) | Bit(kLongU2), {A, U1, N1, D1, N2, D2, U3, U4, W1}},
    {7, 62145, 255, 249, kAlwaysOpen | Bit(kCrossN1) | Bit(kCrossN2) | Bit(kLongN1) | Bit(kLongN2) | Bit(kLongD),
     {A, U1, N1, D1, N2, D2, U3, N3, N4, W1, W2}},
    {12, 62163, 274, 275, kAlwaysOpen | Bit(kLongU2),
     {A, U1, {kD, 0, kCrossH1}, {61765, 0, kCrossH2}, U3, U4, W1, W2}},
};

// Edit control ids in VariantField order; VariantEdit indexes the table and VariantFieldOfEdit
// searches it.
const int32_t kEdits[kVariantFields] = {1005, 1008, 1011, 1022, 1025, 1028, 1019,
                                        1039, 1016, 1033, 1052, 1042, 1045, 1036};
const double kDefaults[kVariantFields] = {50, 45, 80, 50, 45, 80, 36.5, 20, 45, 260, 20, 45, 260, 36.5};
}  // namespace

// An index outside the table gives row 1, so the reference is valid for every argument.
const VariantKindRow& VariantKind(int index) { return kRows[index >= 0 && index < kVariantKinds ? index : 1]; }

int VariantKindIndex(int32_t roofKind, bool* known) {
  for (int i = 0; i < kVariantKinds; ++i)
    if (kRows[i].roofKind == roofKind) {
      if (known) *known = true;
      return i;
    }
  if (known) *known = false;
  return 1;
}

int32_t VariantEdit(int field) { return field >= 0 && field < kVariantFields ? kEdits[field] : 0; }

int VariantFieldOfEdit(int32_t editId) {
  for (int f = 0; f < kVariantFields; ++f)
    if (kEdits[f] == editId) return f;
  return -1;
}

// An index outside the table becomes 1, as in VariantKind. The roof pointer is only stored. The
// side roles start as the horizontal, unmirrored ones until AssignSides runs.
RoofVariant::RoofVariant(DACH_Struktur* r, int k) : roof(r), kind(k < 0 || k >= kVariantKinds ? 1 : k) {
  std::memcpy(v, kDefaults, sizeof v);
}

void RoofVariant::AssignSides() {
  // Each row lists e1, n2, e2, n1 and is a rotation of 0 to 3. So e1 and e2 are two sides apart,
  // as are n1 and n2, and n1 comes directly before e1 in the outline.
  static const int kRoles[4][4] = {{0, 1, 2, 3}, {2, 3, 0, 1}, {3, 0, 1, 2}, {1, 2, 3, 0}};
  // Vertical adds 2 to the row and the mirror 1. A vertical, unmirrored roof takes row 2 and gets
  // e1 = 3, n2 = 0, e2 = 1, n1 = 2.
  const int* r = kRoles[(alignment == kAlignVertical ? 2 : 0) + (mirror ? 1 : 0)];
  e1 = r[0], n2 = r[1], e2 = r[2], n1 = r[3];
}

bool RoofVariant::Valid(int s) const {
  // The index and the array are tested before Side(s) reads through them. A side without any break
  // is refused too, because the setters use Knicke[0] without asking again.
  return roof && s >= 0 && s < roof->AnzahlKonturseiten && roof->Konturseiten && Side(s).Knicke &&
         Side(s).AnzahlKnicke > 0;
}

double RoofVariant::Depth() const {
  // A missing side gives depth 0 instead of an error.
  if (!Valid(e1) || !Valid(n1)) return 0;
  return std::hypot(Side(e1).X - Side(n1).X, Side(e1).Y - Side(n1).Y);
}

double RoofVariant::ShedHigh(double h1) {
  // The tangent has no usable value at 90 degrees, so the slope is lowered in v itself and the
  // caller finds 89.9 there afterwards.
  if (std::fabs(v[kCrossN1] - 90) < 1e-6) v[kCrossN1] -= 0.1;
  // The roof rises over the depth less both walls. With h1 = 80, depth 800, walls of 36.5 and 45
  // degrees this is 80 + (800 - 73) * 1 = 807.
  return h1 + (Depth() - 2 * v[kCrossD]) * std::tan(v[kCrossN1] * kDeg);
}

double RoofVariant::ShedLow(double h2) {
  if (std::fabs(v[kCrossN1] - 90) < 1e-6) v[kCrossN1] -= 0.1;
  // Inverse of ShedHigh with the same depth, wall and slope: 807 leads back to 80.
  return h2 - (Depth() - 2 * v[kCrossD]) * std::tan(v[kCrossN1] * kDeg);
}

void RoofVariant::ReadRoofValues() {
  // One missing side leaves all of v as it was, defaults included. The roles have to be right
  // before this call, since they decide which side feeds which field.
  if (!Valid(e1) || !Valid(e2) || !Valid(n1) || !Valid(n2)) return;
  auto ov = [&](int s) { return Round(Side(s).Ueberstand); };
  auto sl = [&](int s) { return Side(s).Knicke[0].Neigung; };
  auto wt = [&](int s) { return Round(Side(s).Knicke[0].Wanddicke); };
  auto k = [&](int s) { return Round(dDach32GetKniestockhoehe(roof, s)); };
  // A side with a single section has no second slope to read, so the field keeps the value it had.
  auto sl2 = [&](int s, double keep) { return Side(s).AnzahlKnicke >= 2 ? Side(s).Knicke[1].Neigung : keep; };
  auto k2 = [&](int s) { return Round(dDach32GetUnterdachHoeheKnick2(s, roof)); };
  // The cross section.
  v[kCrossU1] = ov(e1);
  v[kCrossD] = wt(e1);
  // The barrel roof takes its two heights from the variant block instead of the sides and leaves
  // the cross slopes in v untouched.
  if (kind == 6) {
    v[kCrossH1] = Round(roof->Formwerte.Seiten[0].Drempelhoehe);
    v[kCrossU2] = v[kCrossU1];
    v[kCrossH2] = Round(roof->Formwerte.Seiten[1].Drempelhoehe);
  } else {
    v[kCrossN1] = sl(e1);
    v[kCrossH1] = k(e1);
    // On a mansard roof e1 stands for both cross sides: the second slope and height are those of
    // its upper section, not those of e2.
    if (kind == 4 || kind == 5) {
      v[kCrossU2] = v[kCrossU1];
      v[kCrossN2] = sl2(e1, v[kCrossN2]);
      v[kCrossH2] = k2(e1);
    } else {
      v[kCrossU2] = ov(e2);
      v[kCrossN2] = kind == 0 ? 90 : sl(e2);
      // The shed's height 2 is calculated, not read. ShedHigh uses the wall and slope fields, so
      // both must have been filled from the roof by now.
      v[kCrossH2] = kind == 0 ? Round(ShedHigh(v[kCrossH1])) : k(e2);
    }
  }
  // The long section.
  v[kLongU1] = ov(n1);
  v[kLongD] = wt(n1);
  if (kind == 2 || kind == 3) {
    v[kLongN1] = sl(n1), v[kLongH1] = k(n1);
    v[kLongU2] = ov(n2), v[kLongN2] = sl(n2), v[kLongH2] = k(n2);
  } else if (kind == 5) {
    v[kLongN1] = sl(n1), v[kLongH1] = k(n1);
    v[kLongU2] = v[kLongU1];
    v[kLongN2] = sl2(n1, v[kLongN2]);
    v[kLongH2] = k2(n1);
  } else {
    // Gable ends stand upright: slope 90 and height 0 are fixed values here, whatever the sides
    // hold.
    v[kLongN1] = 90, v[kLongH1] = 0;
    v[kLongU2] = ov(n2), v[kLongN2] = 90, v[kLongH2] = 0;
  }
}

// ---- the side setters --------------------------------------------------------------

bool RoofVariant::SetSideOverhang(int s, double value) {
  // False means either a missing side or a value within kSame. The || chains below rely on this to
  // pass on to the next field.
  if (!Valid(s) || std::fabs(Side(s).Ueberstand - value) <= kSame) return false;
  Side(s).Ueberstand = value;
  Side(s).Knicke[0].Hoehe = dDach32GetTraufhoehe(roof, s, dDach32GetKniestockhoehe(roof, s));
  return true;
}

bool RoofVariant::SetSideSlope(int s, double value) {
  if (!Valid(s) || std::fabs(Side(s).Knicke[0].Neigung - value) <= kSame) return false;
  Side(s).Knicke[0].Neigung = value;
  Side(s).Knicke[0].Hoehe = dDach32GetTraufhoehe(roof, s, dDach32GetKniestockhoehe(roof, s));
  return true;
}

bool RoofVariant::SetSideSecondSlope(int s, double value) {
  if (!Valid(s)) return false;
  Konturseite& side = Side(s);
  if (side.AnzahlKnicke < 2) {
    auto* grown = static_cast<Knick*>(heap_realloc(side.Knicke, 2 * sizeof(Knick)));
    // The side keeps its old pointer and count when no memory is given; both are replaced only
    // after success.
    if (!grown) return false;
    side.Knicke = grown;
    // The new break starts as a copy of the first section, 1 cm above it.
    grown[1] = grown[0];
    // With slope 0 the comparison below sees a wanted slope such as 60 as a change, so a side that
    // has just grown reports true.
    grown[1].Neigung = 0;
    grown[1].Hoehe = grown[0].Hoehe + 1.0;
    side.AnzahlKnicke = 2;
  }
  if (std::fabs(side.Knicke[1].Neigung - value) <= kSame) return false;
  side.Knicke[1].Neigung = value;
  return true;
}

bool RoofVariant::UpdateSideEavesHeight(int s, double kneeWall) {
  if (!Valid(s)) return false;
  // The roof stores the eaves height, while the field holds the knee wall height; the library
  // converts one into the other for this side.
  const double t = dDach32GetTraufhoehe(roof, s, kneeWall);
  if (std::fabs(Side(s).Knicke[0].Hoehe - t) <= kSameHeight) return false;
  Side(s).Knicke[0].Hoehe = t;
  return true;
}

bool RoofVariant::SetSideKinkHeight(int s, double height2) {
  if (!Valid(s) || Side(s).AnzahlKnicke < 2) return false;
  // Height 2 is converted to the height of the break with the side's present knee wall, so the
  // eaves must be set first. With eaves at 250 a break at 250.5 is refused and one at 251
  // accepted.
  const double b = dDach32KnickhoeheFuerHoehe2(roof, s, dDach32GetKniestockhoehe(roof, s), height2);
  if (b < Side(s).Knicke[0].Hoehe + 1.0) return false;  // the break lies at least 1 cm above the eaves
  if (std::fabs(Side(s).Knicke[1].Hoehe - b) <= kSameHeight) return false;
  Side(s).Knicke[1].Hoehe = b;
  return true;
}

bool RoofVariant::SetSideWallThickness(int s, int t, double value) {
  // Only s is compared, yet both sides are written, which keeps opposite walls equal. A deviation
  // on t alone goes unnoticed, which is why several callers ask a second time with the sides
  // swapped.
  if (!Valid(s) || !Valid(t) || std::fabs(Side(s).Knicke[0].Wanddicke - value) <= kSame) return false;
  Side(s).Knicke[0].Wanddicke = value;
  Side(t).Knicke[0].Wanddicke = value;
  return true;
}

// ---- one changed value ------------------------------------------------------------------

bool RoofVariant::ApplyGable() {
  // The || chain stops at the first setter that changed something. If only slope 1 went from 45 to
  // 40, the overhang reports false, the slope true, and nothing after it runs. Half-hipped roofs
  // come through here as well.
  return SetSideOverhang(e1, v[kCrossU1]) || SetSideSlope(e1, v[kCrossN1]) ||
         SetSideWallThickness(e1, e2, v[kCrossD]) || UpdateSideEavesHeight(e1, v[kCrossH1]) ||
         SetSideOverhang(e2, v[kCrossU2]) || SetSideSlope(e2, v[kCrossN2]) ||
         SetSideWallThickness(e2, e1, v[kCrossD]) || UpdateSideEavesHeight(e2, v[kCrossH2]) ||
         SetSideOverhang(n1, v[kLongU1]) || SetSideSlope(n1, v[kLongN1]) ||
         SetSideWallThickness(n1, n2, v[kLongD]) || UpdateSideEavesHeight(n1, v[kLongH1]) ||
         SetSideOverhang(n2, v[kLongU2]) || SetSideSlope(n2, v[kLongN2]) ||
         SetSideWallThickness(n2, n1, v[kLongD]) || UpdateSideEavesHeight(n2, v[kLongH2]);
}

bool RoofVariant::ApplyShed() {
  // A new slope or height 1 moves the high side too, so height 2 is calculated again and written
  // to e2 at once.
  auto followHigh = [&] {
    v[kCrossH2] = ShedHigh(v[kCrossH1]);
    UpdateSideEavesHeight(e2, v[kCrossH2]);
    return true;
  };
  if (SetSideOverhang(e1, v[kCrossU1])) return true;
  if (SetSideSlope(e1, v[kCrossN1])) return followHigh();
  if (SetSideWallThickness(e1, e2, v[kCrossD])) return true;
  if (UpdateSideEavesHeight(e1, v[kCrossH1])) return followHigh();
  if (SetSideOverhang(e2, v[kCrossU2]) || SetSideSlope(e2, v[kCrossN2]) ||
      SetSideWallThickness(e2, e1, v[kCrossD]))
    return true;
  // No earlier field differed, so a gap here means that height 2 was edited, and height 1 is
  // calculated back from it. With a rise of 727, a height 2 of 827 gives a height 1 of 100.
  if (std::fabs(v[kCrossH2] - ShedHigh(v[kCrossH1])) > kSameHeight) {
    v[kCrossH1] = ShedLow(v[kCrossH2]);
    UpdateSideEavesHeight(e1, v[kCrossH1]);
    return true;
  }
  return SetSideOverhang(n1, v[kLongU1]) || SetSideSlope(n1, v[kLongN1]) ||
         SetSideWallThickness(n1, n2, v[kLongD]) || UpdateSideEavesHeight(n1, v[kLongH1]) ||
         SetSideOverhang(n2, v[kLongU2]) || SetSideSlope(n2, v[kLongN2]) ||
         SetSideWallThickness(n2, n1, v[kLongD]) || UpdateSideEavesHeight(n2, v[kLongH2]);
}

bool RoofVariant::ApplyHip() {
  // These arrays run in parallel: index i names a side, its opposite and its four fields.
  const int sides[4] = {e1, e2, n1, n2}, opposite[4] = {e2, e1, n2, n1};
  const int u[4] = {kCrossU1, kCrossU2, kLongU1, kLongU2}, n[4] = {kCrossN1, kCrossN2, kLongN1, kLongN2};
  const int d[4] = {kCrossD, kCrossD, kLongD, kLongD}, h[4] = {kCrossH1, kCrossH2, kLongH1, kLongH2};
  for (int i = 0; i < 4; ++i)
    if (SetSideOverhang(sides[i], v[u[i]]) || SetSideSlope(sides[i], v[n[i]]) ||
        SetSideWallThickness(sides[i], opposite[i], v[d[i]]))
      return true;
  // A hipped roof keeps one eaves height on all four sides.
  for (int i = 0; i < 4; ++i) {
    // Heights are compared only when no overhang, slope or wall differed on any side. The first
    // height that differs wins, and its eaves height is copied to the others.
    if (!UpdateSideEavesHeight(sides[i], v[h[i]])) continue;
    for (int j = 0; j < 4; ++j)
      if (j != i && Valid(sides[j])) Side(sides[j]).Knicke[0].Hoehe = Side(sides[i]).Knicke[0].Hoehe;
    // The knee wall fields of the other sides no longer match the common eaves, so all fields are
    // read again.
    ReadRoofValues();
    return true;
  }
  return false;
}

bool RoofVariant::ApplyMansard() {
  // The first argument has already been evaluated when pair runs; the opposite side follows only
  // if the first side really changed.
  auto pair = [&](bool changed, auto&& other) {
    if (changed) other();
    return changed;
  };
  if (pair(SetSideOverhang(e1, v[kCrossU1]), [&] { SetSideOverhang(e2, v[kCrossU1]); }) ||
      pair(SetSideSlope(e1, v[kCrossN1]), [&] { SetSideSlope(e2, v[kCrossN1]); }) ||
      pair(SetSideSecondSlope(e1, v[kCrossN2]), [&] { SetSideSecondSlope(e2, v[kCrossN2]); }) ||
      SetSideWallThickness(e1, e2, v[kCrossD]) ||
      pair(SetSideOverhang(n1, v[kLongU1]), [&] { SetSideOverhang(n2, v[kLongU1]); }) ||
      pair(SetSideSlope(n1, v[kLongN1]), [&] { SetSideSlope(n2, v[kLongN1]); }) ||
      pair(SetSideSecondSlope(n1, v[kLongN2]), [&] { SetSideSecondSlope(n2, v[kLongN2]); }) ||
      SetSideWallThickness(n1, n2, v[kLongD]))
    return true;
  if (!Valid(e1) || !Valid(e2)) return false;
  // Taken before e2 is moved: e2 still shows where the eaves were, so d below is the shift. Eaves
  // going from 250 to 270 give d = 20.
  const double e2Eaves = Side(e2).Knicke[0].Hoehe;
  if (UpdateSideEavesHeight(e1, v[kCrossH1])) {
    const double d = Side(e1).Knicke[0].Hoehe - e2Eaves;
    UpdateSideEavesHeight(e2, v[kCrossH1]);
    // If height 2 is no longer at least 1 cm above height 1, the breaks are moved up or down by
    // the same d; otherwise they stay where they are.
    if (v[kCrossH2] - 1 < v[kCrossH1]) {
      v[kCrossH2] += d, v[kLongH2] += d;
      SetSideKinkHeight(e1, v[kCrossH2]);
      SetSideKinkHeight(e2, v[kCrossH2]);
      SetSideKinkHeight(n2, v[kLongH2]);
      SetSideKinkHeight(n1, v[kLongH2]);
    }
    v[kLongH1] += d;
    UpdateSideEavesHeight(n1, v[kLongH1]);
    UpdateSideEavesHeight(n2, v[kLongH1]);
    return true;
  }
  if (!SetSideKinkHeight(e1, v[kCrossH2])) return false;
  // The same method as for the eaves: e2 still has its old break, so the difference is how far the
  // break moved, and the long section's height 2 follows by it.
  const double d = Side(e1).Knicke[1].Hoehe - (Side(e2).AnzahlKnicke >= 2 ? Side(e2).Knicke[1].Hoehe : 0);
  SetSideKinkHeight(e2, v[kCrossH2]);
  v[kLongH2] += d;
  SetSideKinkHeight(n2, v[kLongH2]);
  SetSideKinkHeight(n1, v[kLongH2]);
  return true;
}

bool RoofVariant::ApplyBarrel() {
  // Nothing is compared for these fields; they go straight into the variant block, and the method
  // reports a change on every call.
  DachFormwerte& f = roof->Formwerte;
  f.Seiten[0].Ueberstand = v[kCrossU1];
  f.Seiten[0].Drempelhoehe = v[kCrossH1];
  f.Seiten[1].Drempelhoehe = v[kCrossH2];
  f.Seiten[2].Ueberstand = v[kLongU1];
  f.Seiten[3].Ueberstand = v[kLongU2];
  if (SetSideWallThickness(e1, e2, v[kCrossD]) || SetSideWallThickness(e2, e1, v[kCrossD]) ||
      SetSideWallThickness(n1, n2, v[kLongD]) || SetSideWallThickness(n2, n1, v[kLongD]))
    return true;
  Dach32ErzeugeTonnendach(roof);
  return true;
}

bool RoofVariant::ApplyChangedValue() {
  if (!roof) return false;
  // Kinds 1 and 3 have no case of their own and use the gable rules.
  switch (kind) {
    case 0: return ApplyShed();
    case 2: return ApplyHip();
    case 4:
    case 5: return ApplyMansard();
    case 6: return ApplyBarrel();
    default: return ApplyGable();
  }
}

// ---- all values -----------------------------------------------------------------------

bool RoofVariant::ApplySide(int s, int opposite, double u, double n, double d, double h) {
  // The results are joined with |= so that all four setters run. The eaves height comes last
  // because the overhang and slope setters write the same Hoehe.
  bool changed = SetSideOverhang(s, u);
  changed |= SetSideSlope(s, n);
  changed |= SetSideWallThickness(s, opposite, d);
  changed |= UpdateSideEavesHeight(s, h);
  return changed;
}

void RoofVariant::ApplyAllValues() {
  if (!roof) return;
  AssignSides();
  if (kind == 6) {
    // For the barrel roof only the alignment is passed on here; the fields reach the roof through
    // ApplyBarrel.
    roof->Formwerte.Ausrichtung = alignment == kAlignVertical ? 1 : 0;
    Dach32ErzeugeTonnendach(roof);
    return;
  }
  if (kind == 0) v[kCrossH2] = Round(ShedHigh(v[kCrossH1]));
  if (kind <= 3) {
    ApplySide(e1, e2, v[kCrossU1], v[kCrossN1], v[kCrossD], v[kCrossH1]);
    ApplySide(e2, e1, v[kCrossU2], v[kCrossN2], v[kCrossD], v[kCrossH2]);
    ApplySide(n1, n2, v[kLongU1], v[kLongN1], v[kLongD], v[kLongH1]);
    ApplySide(n2, n1, v[kLongU2], v[kLongN2], v[kLongD], v[kLongH2]);
    return;
  }
  // The order matters: the second slope creates the upper section if it is missing, and the break
  // height needs both that section and the final eaves.
  auto mansardSide = [&](int s, int t, double u, double n, double n2nd, double d, double h, double h2) {
    SetSideOverhang(s, u);
    SetSideSlope(s, n);
    SetSideSecondSlope(s, n2nd);
    SetSideWallThickness(s, t, d);
    UpdateSideEavesHeight(s, h);
    SetSideKinkHeight(s, h2);
  };
  mansardSide(e1, e2, v[kCrossU1], v[kCrossN1], v[kCrossN2], v[kCrossD], v[kCrossH1], v[kCrossH2]);
  mansardSide(e2, e1, v[kCrossU1], v[kCrossN1], v[kCrossN2], v[kCrossD], v[kCrossH1], v[kCrossH2]);
  if (kind == 5) {
    mansardSide(n1, n2, v[kLongU1], v[kLongN1], v[kLongN2], v[kLongD], v[kLongH1], v[kLongH2]);
    mansardSide(n2, n1, v[kLongU1], v[kLongN1], v[kLongN2], v[kLongD], v[kLongH1], v[kLongH2]);
    return;
  }
  ApplySide(n1, n2, v[kLongU1], v[kLongN1], v[kLongD], v[kLongH1]);
  // The gable ends of this mansard have one section. Lowering the count drops the upper one
  // without touching the array.
  if (Valid(n1)) Side(n1).AnzahlKnicke = 1;
  ApplySide(n2, n1, v[kLongU2], v[kLongN2], v[kLongD], v[kLongH2]);
  if (Valid(n2)) Side(n2).AnzahlKnicke = 1;
}

void RoofVariant::WriteVariantBlock() {
  if (!roof) return;
  DachFormwerte& f = roof->Formwerte;
  auto side = [&](int i, double u, double n, double h) {
    f.Seiten[i].Ueberstand = u;
    f.Seiten[i].Neigung = n;
    f.Seiten[i].Drempelhoehe = h;
  };
  const bool longOpen = kind == 2 || kind == 3 || kind == 5;
  // The block's side order is cross 1, cross 2, long 1, long 2. A barrel roof has no slope fields,
  // so the slopes already in the block are written back unchanged.
  const double crossN1 = kind == 6 ? f.Seiten[0].Neigung : v[kCrossN1];
  const double crossN2 = kind == 6 ? f.Seiten[1].Neigung : kind == 0 ? 90 : v[kCrossN2];
  // Kinds 4 to 6 have one overhang for both cross sides, so overhang 1 is stored twice.
  const double crossU2 = kind >= 4 ? v[kCrossU1] : v[kCrossU2];
  side(0, v[kCrossU1], crossN1, v[kCrossH1]);
  side(1, crossU2, crossN2, v[kCrossH2]);
  side(2, v[kLongU1], longOpen ? v[kLongN1] : 90, longOpen ? v[kLongH1] : 0);
  side(3, kind == 5 ? v[kLongU1] : v[kLongU2], longOpen ? v[kLongN2] : 90, longOpen ? v[kLongH2] : 0);
  f.Wanddicke1 = v[kCrossD];
  f.Wanddicke2 = v[kLongD];
  f.Ausrichtung = alignment == kAlignVertical ? 1 : 0;
  f.Gespiegelt = mirror ? 1 : 0;
}

}  // namespace roofdlg
