// The stair kinds' dialogs as descriptions for the frame: their fields,
// bounds, lock lists and defaults sections. Each kind is its own class
// with its own edited and closing flags.
#include <array>
#include <utility>

#include "design/dialogs/stairs/treppendlg.h"

namespace {

using K = StairField;
using TI = TreppenInfo;

// The fields the kinds share, by control.
K Width() { return {1000, 1389, "Laufbreite :", K::kLength, &TI::Laufbreite, nullptr, true, 30, 1000, 1183}; }
K Risers(const char* caption = "Steigungen :") {
  return {1017, 1390, caption, K::kCount, nullptr, &TI::Steigungen, true, 2, 100, 0};
}
K Risers2() {
  return {1016, 1451, "Steigungen\nam Austritt :", K::kCount, nullptr, &TI::Steigungen2, true, 2, 100, 0};
}
K Going(double maximum) { return {1003, 1391, "Auftrittbreite :", K::kLength, &TI::Auftritt, nullptr, true, 5, maximum, 1184}; }
K Level() { return {1002, 1402, "Niveau am Antritt :", K::kLength, &TI::Niveau, nullptr, false, 0, 0, 1434}; }
K Height() { return {1001, 1392, "Výška :", K::kLength, &TI::Hoehe, nullptr, false, 0, 0, 1186}; }
K Rise() { return {1004, 1393, "Steigung :", K::kReadOnly, &TI::Steigung, nullptr, false, 0, 0, 1187}; }
K Measure() { return {1019, 1394, "Schrittmaß :", K::kReadOnly, &TI::Schrittmass, nullptr, false, 0, 0, 1188}; }
K Radius() { return {1054, 1448, "Außenradius :", K::kLength, &TI::Aussenradius, nullptr, true, 50, 1000, 1185}; }
K Arc() { return {1055, 1449, "Bogenwinkel :", K::kDegrees, &TI::Bogenwinkel, nullptr, true, 10, 360, 1450}; }
K Angle(int id, int caption, const char* text, float TI::*f, int unit, bool bounded) {
  return {id, caption, text, K::kDegrees, f, nullptr, bounded, -60, 60, unit};
}
K LegStart() { return {1042, 1452, "Länge\nam Antritt :", K::kLength, &TI::LaengeAntritt, nullptr, true, 15, 1000, 1189}; }
K LegEnd() { return {1043, 1453, "Länge\nam Austritt :", K::kLength, &TI::LaengeAustritt, nullptr, true, 15, 1000, 1190}; }

std::vector<K> Straight(bool bounded) {
  return {Width(), Risers(), Going(200), Level(), Height(), Rise(), Measure(),
          Angle(1006, 1404, "Winkel am Antritt :", &TI::WinkelAntritt, 1426, bounded),
          Angle(1005, 1405, "Winkel am Austritt :", &TI::WinkelAustritt, 1427, bounded)};
}
std::vector<K> Curved() { return {Width(), Going(200), Risers(), Radius(), Arc(), Level(), Height(), Rise(), Measure()}; }
std::vector<K> LLanding() {
  return {Width(), Risers("Steigungen\nam Antritt :"), Risers2(), Going(200), Level(), Height(), Rise(), Measure()};
}
std::vector<K> LWinder() { return {Width(), LegStart(), LegEnd(), Going(1000), Risers(), Level(), Height(), Rise(), Measure()}; }
std::vector<K> ULanding() {
  return {Width(), Risers("Steigungen\nam Antritt :"), Risers2(), Going(1000),
          {1034, 1455, "Podestbreite :", K::kLength, &TI::Podestbreite, nullptr, true, 0, 1000, 1191},
          Level(), Height(), Rise(), Measure()};
}
std::vector<K> UWinder() {
  return {Width(), LegStart(),
          {1104, 1039, "Šířka:", K::kLength, &TI::Breite, nullptr, true, 60, 1000, 1192},
          LegEnd(), Going(1000), Risers(), Level(), Height(), Rise(), Measure()};
}

const std::vector<StairKindSpec>& Specs() {
  static const std::vector<StairKindSpec> specs = {
      {0, 101, "Gerade Treppe aus Holz", false, Straight(false), {&TI::LaengeAntritt},
       {1000, 1017, 1001, 1002, 1006, 1005, 1003, 1045}, 61837, true, true},
      {1, 105, "Gerade Treppe aus Beton", true, Straight(true), {&TI::LaengeAntritt},
       {1000, 1017, 1001, 1002, 1006, 1005, 1003, 1045}, 61838, true, false},
      {2, 106, "L-Podest Treppe aus Holz", false, LLanding(), {}, {1000, 1017, 1016, 1001, 1002, 1003, 1045}, 61839,
       false, false},
      {3, 111, "L-Podest Treppe aus Beton", true, LLanding(), {}, {1000, 1017, 1016, 1003, 1002, 1001, 1045}, 61840,
       false, false},
      {4, 113, "U-Podest Treppe aus Holz", false, ULanding(), {}, {1000, 1017, 1016, 1003, 1034, 1002, 1001, 1045},
       61841, false, false},
      {5, 112, "U-Podest Treppe aus Beton", true, ULanding(), {}, {1000, 1017, 1016, 1003, 1002, 1001, 1034, 1045},
       61842, false, false},
      {6, 120, "L-Wendel Treppe aus Holz", false, LWinder(), {}, {1000, 1042, 1043, 1003, 1017, 1001, 1002, 1045},
       61843, false, false},
      {7, 121, "L-Wendel Treppe aus Beton", true, LWinder(), {}, {1000, 1042, 1043, 1003, 1017, 1001, 1002, 1045},
       61844, false, false},
      {8, 125, "Bogentreppe aus Holz", false, Curved(), {}, {1000, 1003, 1017, 1054, 1002, 1001, 1055, 1045}, 61847,
       false, false},
      {9, 124, "Bogentreppe aus Beton", true, Curved(), {}, {1000, 1003, 1017, 1002, 1001, 1054, 1055, 1045}, 61848,
       false, false},
      {10, 150, "U-Wendel Treppe aus Holz", false, UWinder(), {},
       {1104, 1000, 1042, 1043, 1003, 1017, 1002, 1001, 1045}, 61845, false, false},
      {11, 149, "U-Wendel Treppe aus Beton", true, UWinder(), {},
       {1000, 1042, 1043, 1104, 1003, 1017, 1002, 1001, 1045}, 61846, false, false},
  };
  return specs;
}

// One class per kind: the flags are the class's.
template <int Kind>
class CStairMember : public CTreppenDialog {
 public:
  using CTreppenDialog::CTreppenDialog;
  static bool editedFlag, closingFlag;
};
template <int Kind>
bool CStairMember<Kind>::editedFlag = false;
template <int Kind>
bool CStairMember<Kind>::closingFlag = false;

template <int Kind>
CTreppenDialog* Make(QWidget* parent, int32_t unit, TreppenInfo* info, CTreppeCB* cb, TREPPE* stair, const char* text,
                     int32_t context) {
  return new CStairMember<Kind>(*StairKind(Kind), parent, unit, info, cb, stair, text, context);
}

struct Flags {
  bool* edited;
  bool* closing;
};
template <int... K>
constexpr std::array<Flags, sizeof...(K)> FlagTable(std::integer_sequence<int, K...>) {
  return {Flags{&CStairMember<K>::editedFlag, &CStairMember<K>::closingFlag}...};
}
template <int... K>
constexpr std::array<decltype(&Make<0>), sizeof...(K)> MakerTable(std::integer_sequence<int, K...>) {
  return {&Make<K>...};
}
constexpr int kBuilt = 12;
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

const StairKindSpec* StairKind(int kind) {
  for (const StairKindSpec& s : Specs())
    if (s.kind == kind) return &s;
  return nullptr;
}

bool& CTreppenDialog::edited() { return *kFlags[size_t(spec_.kind)].edited; }
bool& CTreppenDialog::closing() { return *kFlags[size_t(spec_.kind)].closing; }

CTreppenDialog* MakeStairDialog(int kind, QWidget* parent, int32_t unit, TreppenInfo* info, CTreppeCB* cb,
                                TREPPE* stair, const char* text, int32_t context) {
  if (kind < 0 || kind >= kBuilt) return nullptr;
  return kMakers[size_t(kind)](parent, unit, info, cb, stair, text, context);
}
