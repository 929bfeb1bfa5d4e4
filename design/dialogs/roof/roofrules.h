#pragma once
// The rules of the roof editors without their windows: the formulas between
// knee-wall and eaves heights, the slope break, equal heights kept equal,
// the side types, the page values of the roof, the check of a changed roof
// against its dormers (restoring it when the change cannot stand) and the
// undo history. Lengths in the roof are centimetres; the editors' members
// are in the display unit and converted as a whole.
#include <cstdint>
#include <stdexcept>

#include "dach_modell.h"

namespace roofdlg {

// The side types, named by their buttons.
enum SideType {
  kSimple = 1735,
  kGable = 1736,
  kHalfHip = 1737,
  kHalfHipHole = 1738,
  kMansard = 1739,
  kShed = 1740
};
constexpr int kSideTypeCount = 6;
int SideTypeIndex(int type);  // 0..5, -1 for another id

// What a change asks of the user; the dialogs show these, tests record them.
struct RoofUi {
  virtual ~RoofUi() = default;
  virtual void Message(int32_t stringId) = 0;
  virtual bool AskOkCancel(int32_t stringId) = 0;  // true for OK
};

// The build-up the formulas need: construction thickness t, covering c and
// the knee-wall dimension a (cm).
struct Buildup {
  double t = 0, c = 0, a = 0;
  static Buildup Of(const DACH_Struktur* roof);
};

// Formula E: eaves height for knee-wall height h (0 for a vertical side).
double EavesForKneeWall(double h, double slope, double overhang, const Buildup& b);
// Formula K: knee-wall height of a side from its first base height.
double KneeWallForBase(double base, double slope, double overhang, const Buildup& b);
// The slope-break height written for the heights h1 and h2 of a side.
double BreakHeight(double h1, double h2, double n1, double n2, double overhang, const Buildup& b);
// Height 2 read back from a side with two or more sections (0 otherwise).
double ReadSecondHeight(const Konturseite& side, const Buildup& b);
// Section k's base height of the first side within 0.006 of v, else v.
double SnapHeight(const DACH_Struktur* roof, int k, double v);

bool NearlyVertical(double slope);
// More than one side has a first slope that is not vertical.
bool HasOtherSlopedSide(const DACH_Struktur* roof);
// The side type the current side's data shows; *segments the count to write.
int DetectSideType(DACH_Struktur* roof, int* segments);

// ---- The values of the pages other than the side page (display unit).
struct PageValues {
  // Lengths, in the order they are converted.
  float construction = 0, covering = 0, gutterDiameter = 0, purlinBottom = 0, cutHeight = 0, raise = 0;
  float taperLength = 0, taperDepth = 0, eavesBoxHeight = 0, rafterSpacing = 0, vergeDistance = 0,
        maxOverhang = 0;
  float rafterW = 0, rafterT = 0, collarW = 0, collarT = 0, hipW = 0, hipT = 0, footW = 0, footT = 0,
        ridgeW = 0, ridgeT = 0, middleW = 0, middleT = 0, valleyW = 0, valleyT = 0;
  float collarTop = 0;
  // Degrees.
  float eavesBoxSlope = 0;
  // Switches.
  int32_t gutter = 0, detailed = 0, detailVariant = -1, ridgeTiles = 0, purlinHeads = 0, purlinVariant = 0;
  int32_t rafters = 0, collars = 0, hips = 0, feet = 0, middles = 0, ridges = 0, transparent = 0, cut = 0;

  void Scale(float f);
  void Read(const DACH_Struktur* roof);  // cm
  void Write(DACH_Struktur* roof) const;  // cm
  // The same on a general settings block.
  void Read(const DachGenerelles& g);
  void Write(DachGenerelles& g) const;
};

// Eaves detail pair of a variant (0..3, -1 none) and back.
void DetailPair(int variant, int32_t* first, int32_t* second);
int DetailVariant(int32_t first, int32_t second);

// ---- The selected side and the roof library's eaves entries.
// The dialogs select a contour side (AktiveKonturseite indexes Konturseiten);
// the library's eaves entries take an entry of the working contour, which
// drops sides (those whose eaves close up in a narrow slot, for one). Each
// working entry names the contour side it came from in its Index.
// The working entry of contour side `side`; -1 when it was dropped or the
// roof has no working contour.
int32_t WorkingEntryOfSide(const DACH_Struktur* roof, int side);
// While it lives, the roof's AktiveKonturseite holds the working entry of
// the selected side (-1 when dropped), for the library's entries that read
// it; afterwards the selected side again.
class SelectedSideAsEntry {
 public:
  explicit SelectedSideAsEntry(DACH_Struktur* roof);
  ~SelectedSideAsEntry();
  SelectedSideAsEntry(const SelectedSideAsEntry&) = delete;
  SelectedSideAsEntry& operator=(const SelectedSideAsEntry&) = delete;

 private:
  DACH_Struktur* roof_;
  int32_t side_;
};
// The eaves face over the selected side: its slope and the height of its
// eaves edge (cm); false when there is none.
bool SelectedSideEaves(DACH_Struktur* roof, double* slope, double* height);
// Moves the eaves of the covering face over the selected side by dz (cm),
// through the library (the sides under them that are not gables).
void MoveEavesOfSelectedFace(DACH_Struktur* roof, double dz);
// The plan direction (radians) of the selected side: the library's, of its
// working entry; for a dropped side that of its own corners; false when
// neither can be given.
bool SelectedSideDirection(DACH_Struktur* roof, double* radians);

// ---- Copies and the check after a change.
// A deep copy through the roof library; null when it fails.
DACH_Struktur* CopyRoof(DACH_Struktur* roof);
void FreeRoof(DACH_Struktur*& roof);
// Puts a deep copy of copy in roof's place, keeping the show-all-details
// flag and the current side; marks it for rebuilding. False when the copy
// fails (roof then unchanged).
bool RestoreRoof(DACH_Struktur** roof, DACH_Struktur* copy);
// Whether the changed roof can stand; without a copy nothing is checked.
// A failure restores the roof from copy (sets *restored) after telling why.
bool CheckRoofAfterChange(DACH_Struktur** roof, DACH_Struktur* copy, RoofUi& ui, bool* restored);

// ---- The undo and redo history: up to 50 deep copies each, oldest first.
class RoofHistory {
 public:
  enum { kDepth = 50 };
  ~RoofHistory();
  // A new step: a copy of roof on the undo stack; the redo stack is
  // dropped (it no longer leads from here). Nothing while closing.
  bool Push(DACH_Struktur* roof);
  // Undo (or redo): the working roof goes to the other stack and the top
  // entry's copy takes its place, with the current side kept. False when
  // the stack is empty or the copy fails (the entry then stays).
  bool Undo(DACH_Struktur** roof) { return Step(undo_, redo_, roof); }
  bool Redo(DACH_Struktur** roof) { return Step(redo_, undo_, roof); }
  int UndoCount() const { return undo_.n; }
  int RedoCount() const { return redo_.n; }
  bool closing = false;

 private:
  struct Stack {
    DACH_Struktur* slot[kDepth] = {};
    int n = 0;
    bool Put(DACH_Struktur* roof);
    void Clear();
  };
  bool Step(Stack& from, Stack& to, DACH_Struktur** roof);
  Stack undo_, redo_;
};

}  // namespace roofdlg
