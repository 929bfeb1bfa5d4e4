// The stair kinds' dialogs as descriptions for the frame: their fields,
// bounds, lock lists and defaults sections. Each kind is its own class
// with its own edited and closing flags.
#include <QWidget>

#include <array>
#include <type_traits>
#include <utility>

#include "design/dialogs/stairs/treppendlg.h"

namespace {

using K = StairField;
using TI = TreppenInfo;

// The fields the kinds share, by control.
K Width() { return {1000, 1389, "Šířka ramene :", K::kLength, &TI::Laufbreite, nullptr, true, 30, 1000, 1183}; }
// The caption is a parameter because the landing kinds count two flights and name this one for the
// start of the stair. The count is an integer, so the float member pointer is null and the integer
// one is set; the length and angle fields do the reverse.
K Risers(const char* caption = "Počet stupňů :") {
  return {1017, 1390, caption, K::kCount, nullptr, &TI::Steigungen, true, 2, 100, 0};
}
// Stands beside Risers in the two landing lists. The flights have separate members, so 8 and 7
// risers are held as 8 in Steigungen and 7 in Steigungen2, not as a sum.
K Risers2() {
  return {1016, 1451, "Stupně\nu výstupu :", K::kCount, nullptr, &TI::Steigungen2, true, 2, 100, 0};
}
// The upper bound depends on the kind: 1000 for the U landing and both winder lists, 200 for the
// other lists that use it.
K Going(double maximum) { return {1003, 1391, "Šířka stupně :", K::kLength, &TI::Auftritt, nullptr, true, 5, maximum, 1184}; }
// With bounded false the two zeros only fill the places of the minimum and maximum; they are not a
// range from 0 to 0. Height, Rise and Measure follow the same pattern.
K Level() { return {1002, 1402, "Úroveň nástupu :", K::kLength, &TI::Niveau, nullptr, false, 0, 0, 1434}; }
K Height() { return {1001, 1392, "Výška :", K::kLength, &TI::Hoehe, nullptr, false, 0, 0, 1186}; }
// A read-only value still belongs in the field list: the polygonal dialog's Recalculate copies
// results back field by field, so a value left out of the list would not be refreshed there.
K Rise() { return {1004, 1393, "Výška stupně :", K::kReadOnly, &TI::Steigung, nullptr, false, 0, 0, 1187}; }
K Measure() { return {1019, 1394, "Krok :", K::kReadOnly, &TI::Schrittmass, nullptr, false, 0, 0, 1188}; }
K Radius() { return {1054, 1448, "Vnější poloměr :", K::kLength, &TI::Aussenradius, nullptr, true, 50, 1000, 1185}; }
K Arc() { return {1055, 1449, "Úhel oblouku :", K::kDegrees, &TI::Bogenwinkel, nullptr, true, 10, 360, 1450}; }
// The limits -60 and 60 are filled in even when bounded is false; the flag alone tells whether
// they are meant to apply.
K Angle(int id, int caption, const char* text, float TI::*f, int unit, bool bounded) {
  return {id, caption, text, K::kDegrees, f, nullptr, bounded, -60, 60, unit};
}
// Control numbers are unique only within one kind. 1042 is an edit here but a caption in Ramp, and
// unit label 1189 serves this field and also the spindle diameter in Spiral. Check the whole list
// of a kind before adding a field to it.
K LegStart() { return {1042, 1452, "Délka\nu nástupu :", K::kLength, &TI::LaengeAntritt, nullptr, true, 15, 1000, 1189}; }
K LegEnd() { return {1043, 1453, "Délka\nu výstupu :", K::kLength, &TI::LaengeAustritt, nullptr, true, 15, 1000, 1190}; }

// The step and baluster rows use the same three controls as in kTimber but end in different
// numbers, so the tables cannot share those rows.
const std::vector<TexturePart> kConcrete = {{1018, 1441, 1021, "Madlo :", 61747},
                                            {1012, 1437, 1013, "Stupeň :", 61748},
                                            {1014, 1438, 1015, "Sloupky :", 61749},
                                            {1031, 1442, 1032, "Obklad :", 61750}};
const std::vector<TexturePart> kTimber = {{1010, 1436, 1011, "Schodnice :", 61751},
                                          {1012, 1437, 1013, "Stupeň :", 61752},
                                          {1014, 1438, 1015, "Sloupky :", 61753}};
// The control numbers of these rows are repeated in RampEnabling, which turns each row on and off;
// change them in both places.
const std::vector<TexturePart> kRamp = {{1674, 1673, 1675, "Deska :", 62047},
                                        {1031, 1442, 1032, "Obklad :", 62048},
                                        {1677, 1676, 1679, "Stěna vlevo :", 62049},
                                        {1678, 1686, 1680, "Stěna vpravo :", 62050}};

// The flag reaches only the two angles. Kind 0 passes false and kind 1 passes true; every other
// field is the same for both.
std::vector<K> Straight(bool bounded) {
  return {Width(), Risers(), Going(200), Level(), Height(), Rise(), Measure(),
          Angle(1006, 1404, "Úhel u nástupu :", &TI::WinkelAntritt, 1426, bounded),
          Angle(1005, 1405, "Úhel u výstupu :", &TI::WinkelAustritt, 1427, bounded)};
}
std::vector<K> Curved() { return {Width(), Going(200), Risers(), Radius(), Arc(), Level(), Height(), Rise(), Measure()}; }
std::vector<K> LLanding() {
  return {Width(), Risers("Stupně\nu nástupu :"), Risers2(), Going(200), Level(), Height(), Rise(), Measure()};
}
std::vector<K> LWinder() { return {Width(), LegStart(), LegEnd(), Going(1000), Risers(), Level(), Height(), Rise(), Measure()}; }
std::vector<K> ULanding() {
  return {Width(), Risers("Stupně\nu nástupu :"), Risers2(), Going(1000),
          {1034, 1455, "Šířka podesty :", K::kLength, &TI::Podestbreite, nullptr, true, 0, 1000, 1191},
          Level(), Height(), Rise(), Measure()};
}
// The start angle is written out instead of using Angle, because here it runs from 0 to 360 and
// sits on control 1056, not from -60 to 60 on 1006.
std::vector<K> Spiral() {
  return {Width(), Going(200), Risers(), Radius(),
          {1056, 1462, "Úhel nástupu :", K::kDegrees, &TI::WinkelAntritt, nullptr, true, 0, 360, 1461},
          Arc(), Level(), Height(), Rise(), Measure(),
          {1112, 1460, "Průměr vřetena :", K::kLength, &TI::Spindeldurchmesser, nullptr, true, 0, 200, 1189},
          {1057, 1457, "Začátek otvoru -\núhel k nástupu :", K::kDegrees, &TI::Oeffnungswinkel, nullptr, true,
           0, 360, 1458}};
}
// A length field with no range, which is what the ramp uses for all its lengths.
K Free(int id, int caption, const char* text, float TI::*f, int unit) {
  return {id, caption, text, K::kLength, f, nullptr, false, 0, 0, unit};
}
// Works on its own copy of the field and returns it, so it can wrap a Free call inside a list. In
// Ramp the heading sits on the first field of each wall, and the fields after it belong to the
// same wall.
K Headed(K f, const char* heading) {
  f.heading = heading;
  return f;
}
// The ramp borrows members that carry other captions in the stair kinds: its length is in
// LaengeAntritt, its height at the start in Niveau. Code that reads these members has to know the
// kind. One angle, WinkelAntritt, serves both ends.
std::vector<K> Ramp() {
  // Labels as this dialog is documented, blanks and colons too: " :" where it is written so.
  return {Free(1105, 1040, "Délka :", &TI::LaengeAntritt, 1193),
          Free(1104, 1039, "Šířka :", &TI::Laufbreite, 1192),
          Free(1109, 1041, "Tloušťka :", &TI::Plattendicke, 1210),
          Free(1115, 1043, "Tloušťka obkladu :", &TI::Belagdicke, 1215),
          Free(1110, 1042, "Výška u nástupu :", &TI::Niveau, 1211),
          Free(1683, 1685, "Výška stupně :", &TI::Hoehe, 1684),
          Angle(1006, 1404, "Úhel u nástupu\na výstupu:", &TI::WinkelAntritt, 1426, true),
          Headed(Free(1107, 1666, "Tloušťka :", &TI::WandDickeLinks, 1195), "Stěna vlevo"),
          Free(1106, 1667, "Přesah :", &TI::WandUeberstandLinks, 1194),
          Free(1112, 1668, "Výška horní hrany stěny :", &TI::WandHoeheLinks, 1213),
          Headed(Free(1113, 1670, "Tloušťka :", &TI::WandDickeRechts, 1197), "Stěna vpravo"),
          Free(1108, 1672, "Přesah :", &TI::WandUeberstandRechts, 1196),
          Free(1114, 1671, "Výška horní hrany stěny :", &TI::WandHoeheRechts, 1214)};
}

// The ramp's rules: a wall's fields with its box, the texture rows with
// the slab, the covering and the walls they dress.
void RampEnabling(CTreppenDialog* d) {
  // A number with no control behind it is skipped, so the lists may name controls that were not
  // created.
  auto enable = [d](std::initializer_list<int> ids, bool on) {
    for (int id : ids)
      if (QWidget* w = d->Control(id)) w->setEnabled(on);
  };
  const bool left = d->Checked(1681) != 0, right = d->Checked(1682) != 0;
  // The box 1687 comes first, then caption, edit and unit label of the three left wall fields in
  // Ramp. The next list does the same for the right wall.
  enable({1687, 1666, 1107, 1195, 1667, 1106, 1194, 1668, 1112, 1213}, left);
  enable({1688, 1670, 1113, 1197, 1672, 1108, 1196, 1671, 1114, 1214}, right);
  // Thicknesses up to 0.01 count as no slab: 0.01 leaves the texture row off, 0.02 turns it on.
  // The test reads the dialog's values and not the text of the edit, so the values have to be
  // taken over before this runs.
  enable({1673, 1674, 1675}, d->values.Plattendicke > 0.01f);
  enable({1442, 1031, 1032}, d->values.Belagdicke > 0.01f);
  enable({1676, 1677, 1679}, left);
  enable({1686, 1678, 1680}, right);
}

// Gives the same fields as Straight(true), but as a list of its own, so a change to one does not
// reach the other.
std::vector<K> Polygonal() {
  return {Width(), Risers(), Going(200), Level(), Height(), Rise(), Measure(),
          Angle(1006, 1404, "Úhel u nástupu :", &TI::WinkelAntritt, 1426, true),
          Angle(1005, 1405, "Úhel u výstupu :", &TI::WinkelAustritt, 1427, true)};
}
// Differs from kConcrete only in the caption of the 1014 row.
const std::vector<TexturePart> kConcretePoly = {{1018, 1441, 1021, "Madlo :", 61747},
                                                {1012, 1437, 1013, "Stupeň :", 61748},
                                                {1014, 1438, 1015, "Příčky :", 61749},
                                                {1031, 1442, 1032, "Obklad :", 61750}};
// Both boxes work on the one member Gelaender and are told apart by the last number, 2 for left
// and 1 for right. These are separate bits, and the ramp's boxes use the same pair.
const std::vector<StairCheck> kSides = {{1028, "vlevo", &TI::Gelaender, 2}, {1027, "vpravo", &TI::Gelaender, 1}};

// Control 1104 holds Breite here, while the ramp puts Laufbreite on the same number.
std::vector<K> UWinder() {
  return {Width(), LegStart(),
          {1104, 1039, "Šířka:", K::kLength, &TI::Breite, nullptr, true, 60, 1000, 1192},
          LegEnd(), Going(1000), Risers(), Level(), Height(), Rise(), Measure()};
}

// Built on the first call and not changed afterwards, so pointers to its elements stay good until
// the program ends. The texture and check tables above are ordinary globals, so the first call
// must come after they have been initialised. The first number of an entry is its kind; it must be
// unique, and it also indexes kFlags and kMakers.
const std::vector<StairKindDesc>& Descs() {
  static const std::vector<StairKindDesc> descs = {
      {0, 101, "Přímé schodiště ze dřeva", kTimber, Straight(false), {&TI::LaengeAntritt},
       {1000, 1017, 1001, 1002, 1006, 1005, 1003, 1045}, 61837, true, true, {}},
      {1, 105, "Přímé schodiště z betonu", kConcrete, Straight(true), {&TI::LaengeAntritt},
       {1000, 1017, 1001, 1002, 1006, 1005, 1003, 1045}, 61838, true, false, {}},
      {2, 106, "Schodiště do L s podestou ze dřeva", kTimber, LLanding(), {}, {1000, 1017, 1016, 1001, 1002, 1003, 1045}, 61839,
       false, false, {}},
      {3, 111, "Schodiště do L s podestou z betonu", kConcrete, LLanding(), {}, {1000, 1017, 1016, 1003, 1002, 1001, 1045}, 61840,
       false, false, {}},
      {4, 113, "Schodiště do U s podestou ze dřeva", kTimber, ULanding(), {}, {1000, 1017, 1016, 1003, 1034, 1002, 1001, 1045},
       61841, false, false, {}},
      {5, 112, "Schodiště do U s podestou z betonu", kConcrete, ULanding(), {}, {1000, 1017, 1016, 1003, 1002, 1001, 1034, 1045},
       61842, false, false, {}},
      {6, 120, "Točité schodiště do L ze dřeva", kTimber, LWinder(), {}, {1000, 1042, 1043, 1003, 1017, 1001, 1002, 1045},
       61843, false, false, {}},
      {7, 121, "Točité schodiště do L z betonu", kConcrete, LWinder(), {}, {1000, 1042, 1043, 1003, 1017, 1001, 1002, 1045},
       61844, false, false, {}},
      {8, 125, "Obloukové schodiště ze dřeva", kTimber, Curved(), {}, {1000, 1003, 1017, 1054, 1002, 1001, 1055, 1045}, 61847,
       false, false, {}},
      {9, 124, "Obloukové schodiště z betonu", kConcrete, Curved(), {}, {1000, 1003, 1017, 1002, 1001, 1054, 1055, 1045}, 61848,
       false, false, {}},
      {10, 150, "Točité schodiště do U ze dřeva", kTimber, UWinder(), {},
       {1104, 1000, 1042, 1043, 1003, 1017, 1002, 1001, 1045}, 61845, false, false, {}},
      {11, 149, "Točité schodiště do U z betonu", kConcrete, UWinder(), {},
       {1000, 1042, 1043, 1104, 1003, 1017, 1002, 1001, 1045}, 61846, false, false, {}},
      {12, 156, "Vřetenové schodiště", kConcrete, Spiral(), {}, {1000, 1003, 1017, 1054, 1055, 1045, 1001, 1002}, 61849,
       false, false,
       {{1241, "se zábradlím", &TI::Gelaender, 1}, {CTreppenDialog::kRound, "Kulaté příčky", &TI::RundePfosten, 0}}},
      {13, 199, "Rampa", kRamp, Ramp(), {}, {1105, 1104}, 62044, false, false,
       {{1681, "vlevo", &TI::Gelaender, 2},
        {1687, "Horní hrana rovnoběžně", &TI::OberkanteParallelLinks, 0},
        {1682, "vpravo", &TI::Gelaender, 1},
        {1688, "Horní hrana rovnoběžně", &TI::OberkanteParallelRechts, 0}},
       "Stěny", false, true, &RampEnabling},
      {14, 217, "Polygonální točité schodiště ze dřeva", kTimber, Polygonal(), {&TI::LaengeAntritt}, {1017, 1003, 1045},
       62070, true, false, kSides, "Zábradlí", true, false, nullptr, true},
      {15, 215, "Polygonální točité schodiště z betonu", kConcretePoly, Polygonal(), {&TI::LaengeAntritt},
       {1017, 1003, 1045}, 62071, true, false, kSides, "Zábradlí", true, false, nullptr, true},
  };
  return descs;
}

// One class per kind: the flags are the class's. The polygonal kinds are
// built on their own frame.
template <int Kind>
using MemberBase = std::conditional_t<Kind == 14 || Kind == 15, CPolyStairDialog, CTreppenDialog>;
// Adds no behaviour, only storage: each instantiation is a distinct class and so gets its own pair
// of static flags. The base's constructors are inherited unchanged.
template <int Kind>
class CStairMember : public MemberBase<Kind> {
 public:
  using MemberBase<Kind>::MemberBase;
  // Shared by all dialogs of one kind, open at once or one after another. A value outlives the
  // dialog that set it until something resets it.
  static bool editedFlag, closingFlag;
};
template <int Kind>
bool CStairMember<Kind>::editedFlag = false;
template <int Kind>
bool CStairMember<Kind>::closingFlag = false;

// Gives every kind a plain function of the same signature, so that a table can pick the class from
// a number known only at run time.
template <int Kind>
CTreppenDialog* Make(QWidget* parent, int32_t unit, TreppenInfo* info, CTreppeCB* cb, TREPPE* stair, const char* text,
                     int32_t context) {
  // The lookup result is dereferenced unchecked, so each Kind instantiated here needs an entry in
  // Descs.
  return new CStairMember<Kind>(*StairKind(Kind), parent, unit, info, cb, stair, text, context);
}

struct Flags {
  bool* edited;
  bool* closing;
};
// The pack K hides the alias K for StairField inside this template. It expands in order, so
// element 3 points to the flags of CStairMember<3>.
template <int... K>
constexpr std::array<Flags, sizeof...(K)> FlagTable(std::integer_sequence<int, K...>) {
  return {Flags{&CStairMember<K>::editedFlag, &CStairMember<K>::closingFlag}...};
}
// The type of Make<0> serves for all elements because the template argument does not appear in the
// signature.
template <int... K>
constexpr std::array<decltype(&Make<0>), sizeof...(K)> MakerTable(std::integer_sequence<int, K...>) {
  return {&Make<K>...};
}
// Covers kinds 0 to 15. A new kind needs its entry in Descs as well as a higher count here: with
// the count alone Make would dereference null, with the entry alone MakeStairDialog would still
// return null.
constexpr int kBuilt = 16;
const auto kFlags = FlagTable(std::make_integer_sequence<int, kBuilt>{});
const auto kMakers = MakerTable(std::make_integer_sequence<int, kBuilt>{});

}  // namespace

// The names the kinds' classes go by.
using CGeradeTreppeHolzDlg = CStairMember<0>;
using CGeradeTreppeBetonDlg = CStairMember<1>;
using CLPodestHolzDlg = CStairMember<2>;
using CLPodestBetonDlg = CStairMember<3>;
using CUPodestHolzDlg = CStairMember<4>;
using CUPodestBetonDlg = CStairMember<5>;
using CLWendelHolzDlg = CStairMember<6>;
using CLWendelBetonDlg = CStairMember<7>;
using CBogentreppeHolzDlg = CStairMember<8>;
using CBogentreppeBetonDlg = CStairMember<9>;
using CUWendelHolzDlg = CStairMember<10>;
using CUWendelBetonDlg = CStairMember<11>;
using CSpindeltreppeDlg = CStairMember<12>;
using CRampeDlg = CStairMember<13>;
using CPolyWendeltreppeHolzDlg = CStairMember<14>;
using CPolyWendeltreppeBetonDlg = CStairMember<15>;

// Searches by the kind number and not by position, so the order of entries in Descs is free.
const StairKindDesc* StairKind(int kind) {
  for (const StairKindDesc& s : Descs())
    if (s.kind == kind) return &s;
  // A number with no entry, such as -1 or 16, gives null, which callers have to expect.
  return nullptr;
}

// Lets code in the base class reach the flags of the derived class through the kind number. The
// index is not checked, so desc_.kind must lie between 0 and 15.
bool& CTreppenDialog::edited() { return *kFlags[size_t(desc_.kind)].edited; }
bool& CTreppenDialog::closing() { return *kFlags[size_t(desc_.kind)].closing; }

CTreppenDialog* MakeStairDialog(int kind, QWidget* parent, int32_t unit, TreppenInfo* info, CTreppeCB* cb,
                                TREPPE* stair, const char* text, int32_t context) {
  // The test has to come before the cast to size_t, which would turn -1 into a huge index.
  if (kind < 0 || kind >= kBuilt) return nullptr;
  return kMakers[size_t(kind)](parent, unit, info, cb, stair, text, context);
}
