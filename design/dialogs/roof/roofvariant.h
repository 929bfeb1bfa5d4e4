#pragma once
// The roof variant dialog's rules without its window: the seven standard
// roof kinds with a row each (kind code, caption, section pictures, which
// fields are open, the defaults' keys), the four side roles, reading the
// cross and long values from a roof, writing a changed value or all of them
// back through the roof library's height functions, and the variant block.
// All lengths here are centimetres; slopes degrees.
#include <cstdint>
#include <vector>

#include "dach_modell.h"

namespace roofdlg {

// The fourteen values, cross section first.
enum VariantField {
  kCrossU1, kCrossN1, kCrossH1, kCrossU2, kCrossN2, kCrossH2, kCrossD,
  kLongU1, kLongN1, kLongH1, kLongU2, kLongN2, kLongH2, kLongD,
  kVariantFields
};

// One key of a kind's defaults: its text id, the number appended (0 none)
// and the field written; kAlign and kMirror are the two long keys.
struct VariantKey {
  enum { kAlign = -1, kMirror = -2 };
  int32_t textId;
  int32_t number;
  int32_t field;
};

struct VariantKindRow {
  int32_t roofKind;  // Dachform
  int32_t captionId;
  int32_t crossBitmap, longBitmap;
  uint32_t open;  // bit per VariantField: the field can be edited
  std::vector<VariantKey> keys;
};
constexpr int kVariantKinds = 7;
const VariantKindRow& VariantKind(int index);
// The kind index of a roof kind (1 and *known false for another kind).
int VariantKindIndex(int32_t roofKind, bool* known = nullptr);
// The edit control of a field and the side's role it faces.
int32_t VariantEdit(int field);
int VariantFieldOfEdit(int32_t editId);  // -1 for another control

enum { kAlignHorizontal = 1000, kAlignVertical = 1001 };

class RoofVariant {
 public:
  // Works on roof (not owned), of kind index kind.
  RoofVariant(DACH_Struktur* roof, int kind);
  DACH_Struktur* roof;
  int kind;
  int32_t alignment = kAlignHorizontal;
  int32_t mirror = 0;
  // The side roles: the cross section's sides and the long section's.
  int e1 = 0, n2 = 1, e2 = 2, n1 = 3;
  // The values, defaults until ReadRoofValues.
  double v[kVariantFields];

  // The roles from the alignment and the mirror flag.
  void AssignSides();
  // The fields from the roof (lengths rounded to 0.01 cm).
  void ReadRoofValues();
  // The check of the kind after one field changed: the first change ends
  // it (with its follow-ups). True when the roof changed.
  bool ApplyChangedValue();
  // Every field into the roof, no early stop (roles assigned first).
  void ApplyAllValues();
  // The roof's variant block from the fields and the flags.
  void WriteVariantBlock();
  // Distance of the building between the eaves side's and the end side's
  // start corners (the depth the shed roof rises over).
  double Depth() const;
  // Height 2 of the shed roof from height 1 (n1 within 1e-6 of 90 is
  // lowered to 89.9 and kept).
  double ShedHigh(double h1);
  double ShedLow(double h2);

  // The side setters; each true when it changed the roof.
  bool SetSideOverhang(int s, double value);
  bool SetSideSlope(int s, double value);
  bool SetSideSecondSlope(int s, double value);
  bool UpdateSideEavesHeight(int s, double kneeWall);
  bool SetSideKinkHeight(int s, double height2);
  bool SetSideWallThickness(int s, int t, double value);

 private:
  Konturseite& Side(int s) const { return roof->Konturseiten[s]; }
  bool Valid(int s) const;
  bool ApplyGable();
  bool ApplyShed();
  bool ApplyHip();
  bool ApplyMansard();
  bool ApplyBarrel();
  // Overhang, slope, wall thickness and eaves height of one side.
  bool ApplySide(int s, int opposite, double u, double n, double d, double h);
};

}  // namespace roofdlg
