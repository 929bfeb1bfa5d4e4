#pragma once
// What each of the eight dormer dialogs has of its own, without the toolkit:
// a row per dormer kind with its template, caption, sketch bitmaps, number
// fields (edit, label, letter, unit label, record fields, sketch places),
// check boxes and texture lists; and the rules that keep the triangular
// dormer's ridge height and the terrace's depth consistent. Lengths are
// centimetres in the record; members are in the display unit between the
// conversions. The record is the roof library's GAUBE, read by field name.
#include <cstdint>
#include <vector>

#include "gaube.h"

namespace dormerdlg {

constexpr int kMaxFields = 14;
constexpr int kMaxFlags = 8;
// Ids every dormer template shares.
enum : int {
  kSectionPicture = 1001, kViewPicture = 1009, kSectionGroup = 1562, kViewGroup = 1563, kWindowGroup = 1552,
  kTextureGroup = 1084, kCombo = 1087, kCombo2 = 1088, kBrowse = 1119, kBrowse2 = 1120, kWindowCount = 1028,
  kConstruction = 1029, kCovering = 1032, kPreview = 1030, kStoreDefaults = 1064, kTabs = 1387,
  kWallThickness = 1082, kOpeningHeight = 1014, kPlacedOn = 1018, kRidge = 1277, kWithWindow = 1276
};

// Where a field's letter stands in a sketch: sketch 1 section, 2 view; its
// 1-based field index there and the grid place (45 x 45). noValue: drawn
// as an inactive letter (no member behind it).
struct Place {
  int8_t sketch = 0, index = 0, x = 0, y = 0;
  bool noValue = false;
};

struct FieldRule {
  int edit, label;
  const char* text;    // the label's template text (UTF-8)
  const char* letter;  // "(a)"
  int unit;            // the unit label
  double GAUBE::*field;   // null: a derived value (the ridge height)
  double GAUBE::*field2;  // written with the same value, or null
  bool angle;             // degrees, never converted
  Place at[2];
  bool WindowField() const { return edit == 1035 || edit == 1038 || edit == 1043; }
};

struct FlagRule {
  int id;
  const char* text;
  int32_t GAUBE::*field;  // written as 0 or 1, read as set when above 0
};

struct KindRule {
  int kind;              // GAUBE::lTyp
  const char* className;
  int templateId;
  int captionId;         // the caption of its messages and its defaults section
  const char* caption;   // the template's caption
  int sectionBitmap, sectionFields, viewBitmap, viewFields;
  std::vector<FieldRule> fields;
  std::vector<FlagRule> flags;
  bool windowCount;   // edit 1028 for the number of windows
  bool thicknesses;   // 1029 and 1032 with the build-up group
  int detailsId;      // 1266, or 1262
  int combos;         // texture lists: 1, or 2 (covering, exterior panel)
};

// The row of kind code 1 to 8, or null.
const KindRule* KindRuleFor(int kind);
const std::vector<KindRule>& KindRules();
// The index of the field on edit id, or -1.
int FieldIndex(const KindRule& k, int edit);
// The edits of lengths (those a unit label follows), 1029 and 1032 included.
std::vector<int> LengthUnitLabels(const KindRule& k);

struct Members {
  float value[kMaxFields] = {};
  int32_t windows = 0;
  float construction = 0, covering = 0;
  int32_t flag[kMaxFlags] = {};
  float ridge = 0, lastRidge = 0;  // triangular dormer
};

// The record into the members; the triangular dormer derives its ridge
// height (centimetres) when deriveRidge.
void ReadRecord(const KindRule& k, const GAUBE& g, Members& m, bool deriveRidge);
// The members into the record (both fields of a pair from one member; the
// arched dormer's covering of less than 0.01 becomes 1.0).
void WriteRecord(const KindRule& k, const Members& m, GAUBE& g);
// Every length member (and the ridge heights) times f.
void ScaleLengths(const KindRule& k, Members& m, float f);

double RidgeHeight(double opening, double width, double slope);
// Triangular dormer (centimetres): the ridge anew from opening height,
// width and view slope when one of them changed against the record; a
// ridge the user typed sets the view slope (member and record).
void SyncRidgeHeight(const KindRule& k, Members& m, GAUBE& g);
// Terrace (centimetres): a changed distance a moves the depth t the
// opposite way; a changed eaves height or depth moves the other along the
// carrying roof face's slope.
void SyncTerraceDepth(const KindRule& k, Members& m, GAUBE& g);

}  // namespace dormerdlg
