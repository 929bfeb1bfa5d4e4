// The roof editors' rules, on the roof record and the roof library.
#include "design/dialogs/roof/roofrules.h"

#include <cmath>
#include <numbers>

#include "btlib.h"
#include "roofgen.h"

namespace roofdlg {

namespace {
// Factor from degrees to radians. The slopes in this file are in degrees, while the direction from
// SelectedSideDirection is in radians.
constexpr double kDeg = std::numbers::pi / 180;
// How near two heights must be for SnapHeight to take them as the same, in the unit of the roof's
// heights.
constexpr double kSnap = 0.006;

// Null for a missing roof, a missing outline or an index outside it, so callers need just one
// test.
Konturseite* Side(DACH_Struktur* roof, int i) {
  if (!roof || i < 0 || i >= roof->AnzahlKonturseiten || !roof->Konturseiten) return nullptr;
  return &roof->Konturseiten[i];
}


// The eaves height of side i (with its face found by the roof library).
bool EavesOf(DACH_Struktur* roof, int i, double* height) {
  // SelectedSideEaves works on the active side, so side i is made active for the call and the
  // former one is put back whether or not eaves were found.
  const int32_t kept = roof->AktiveKonturseite;
  roof->AktiveKonturseite = i;
  double slope = 0;
  const bool found = SelectedSideEaves(roof, &slope, height);
  roof->AktiveKonturseite = kept;
  return found;
}

bool IsHalfHipSide(DACH_Struktur* roof) {
  // Neighbours wrap round the outline: in a roof of four sides, side 0 has sides 3 and 1. There
  // must be at least one side, or the remainder divides by zero; DetectSideType has made sure of
  // that.
  const int n = roof->AnzahlKonturseiten, i = roof->AktiveKonturseite;
  double e = 0, ep = 0, en = 0;
  if (!EavesOf(roof, i, &e) || !EavesOf(roof, (i + n - 1) % n, &ep) || !EavesOf(roof, (i + 1) % n, &en))
    return false;
  // The eaves must lie more than 80 above those of both neighbours. With neighbours at 300 and
  // 310, eaves at 400 qualify and eaves at 385 do not.
  return e > ep + 80 && e > en + 80;
}

// True when no side but the active one has a slope: the others have a single, vertical face or
// none at all. One other side with two faces is enough for false.
bool IsShedSide(const DACH_Struktur* roof) {
  for (int j = 0; j < roof->AnzahlKonturseiten; ++j) {
    if (j == roof->AktiveKonturseite) continue;
    const Konturseite& s = roof->Konturseiten[j];
    if (s.AnzahlKnicke > 1) return false;
    if (s.AnzahlKnicke == 1 && !NearlyVertical(s.Knicke[0].Neigung)) return false;
  }
  return true;
}

// The line through (x, y) at slope s (degrees), shifted by d to its right.
bool ShiftedLine(double x, double y, double s, double d, double out[4]) {
  // The second point lies 100 units along the slope. Cosine and sine keep this usable at 90
  // degrees, where a rise computed by the tangent would not be.
  return bStreckeParallelVersetzen2D(x, y, x + 100 * std::cos(s * kDeg), y + 100 * std::sin(s * kDeg), d, 0.001,
                                     &out[0], &out[1], &out[2], &out[3]) != 0;
}

// Gives just the height of the crossing; the position across is dropped. Parallel lines have no
// such point, so callers need a fallback for false.
bool Meet(const double a[4], const double b[4], double* y) {
  double x = 0;
  return bGeradenSchnittpunkt2D(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3], &x, y, 1e-6) != 0;
}
}  // namespace

// Index from 0 for a type between kSimple and kShed, otherwise -1. It relies on the types being
// numbered without gaps.
int SideTypeIndex(int type) { return type >= kSimple && type <= kShed ? type - kSimple : -1; }

Buildup Buildup::Of(const DACH_Struktur* roof) {
  Buildup b;
  // The braces fill the members in the order of their declaration, so this list must follow it.
  // Without a roof the defaults of Buildup remain.
  if (roof) b = {roof->Generelles.DickeKonstruktion, roof->Generelles.DickeEindeckung, roof->Generelles.Kniestockmass};
  return b;
}

// The slope falls by its tangent over the run b.a + overhang, and b.t, measured square to the
// slope, counts as b.t / cos in height. For h 100, slope 45, overhang 50, b.a 20, b.t 10 and b.c 0
// that is 100 - 70 + 14.14 = 44.14. Near 90 degrees the tangent has no use and the result is 0.
double EavesForKneeWall(double h, double slope, double overhang, const Buildup& b) {
  const double c = std::cos(slope * kDeg);
  if (std::fabs(c) <= 1e-6) return 0;
  return h - (b.a + overhang) * std::tan(slope * kDeg) + b.t / c + b.c;
}

// Turns EavesForKneeWall round, apart from b.c, which plays no part here. With the same numbers, a
// base of 44.14 leads back to 100. A nearly vertical slope again gives 0.
double KneeWallForBase(double base, double slope, double overhang, const Buildup& b) {
  const double c = std::cos(slope * kDeg);
  if (std::fabs(c) <= 1e-6) return 0;
  return base + (b.a + overhang) * std::tan(slope * kDeg) - b.t / c;
}

double BreakHeight(double h1, double h2, double n1, double n2, double overhang, const Buildup& b) {
  // How far in the first slope reaches h2, starting from x = 0. On a vertical first slope the
  // break stands right above the start.
  const double xb = std::fabs(std::cos(n1 * kDeg)) > 1e-6 ? (h2 - h1) / std::tan(n1 * kDeg) : 0;
  double lower[4], upper[4], y = 0;
  // To the left of the lines: the side above them for slopes up to 90.
  if (ShiftedLine(0, h1, n1, -b.t, lower) && ShiftedLine(xb, h2, n2, -b.t, upper) && Meet(lower, upper, &y))
    return y;
  // Reached when the moved lines do not cross in one point, for instance with two equal slopes.
  return EavesForKneeWall(h1, n1, overhang, b);
}

// Goes the other way from BreakHeight: it moves the stored slopes back by b.t and adds b.c to the
// height where they meet. A stored break at 107.32 between slopes 60 and 30 with b.t 10 gives 100
// + b.c. A side with fewer than two faces gives 0.
double ReadSecondHeight(const Konturseite& s, const Buildup& b) {
  if (s.AnzahlKnicke < 2 || !s.Knicke) return 0;
  const double h0 = s.Knicke[0].Hoehe, h1 = s.Knicke[1].Hoehe, phi = s.Knicke[0].Neigung, psi = s.Knicke[1].Neigung;
  const double xb = std::fabs(std::cos(phi * kDeg)) > 1e-6 ? (h1 - h0) / std::tan(phi * kDeg) : 0;
  double lower[4], upper[4], y = 0;
  if (ShiftedLine(0, h0, phi, b.t, lower) && ShiftedLine(xb, h1, psi, b.t, upper) && Meet(lower, upper, &y))
    return b.c + y;
  // Without a crossing the stored break height is taken as it is, with b.c added.
  return b.c + h1;
}

// Takes over the exact height of a side that has nearly the same one, so that heights meant to be
// equal do not differ by rounding. With a side at 250, 250.004 becomes 250 and 250.01 stays. The
// first side that fits wins, not the nearest. Only the first two heights of a side are treated so,
// k = 0 and 1.
double SnapHeight(const DACH_Struktur* roof, int k, double v) {
  if (k > 1 || !roof) return v;
  for (int i = 0; i < roof->AnzahlKonturseiten; ++i) {
    const Konturseite& s = roof->Konturseiten[i];
    if (s.AnzahlKnicke <= k || !s.Knicke) continue;
    if (std::fabs(s.Knicke[k].Hoehe - v) < kSnap) return s.Knicke[k].Hoehe;
  }
  return v;
}

// The roof library counts in entries of the working outline, the dialogs in sides. This finds the
// first entry that refers to the side, or -1 when there is none.
int32_t WorkingEntryOfSide(const DACH_Struktur* roof, int side) {
  if (!roof || side < 0 || !roof->Hilfskontur) return -1;
  for (int32_t w = 0; w < roof->AnzahlHilfskontur; ++w)
    if (roof->Hilfskontur[w].Index == side) return w;
  return -1;
}

// While this object lives, AktiveKonturseite holds an entry of the working outline, possibly -1,
// and must not be used as a side index. The roof must outlive the object, since the destructor
// writes to it.
SelectedSideAsEntry::SelectedSideAsEntry(DACH_Struktur* roof)
    : roof_(roof), side_(roof ? roof->AktiveKonturseite : -1) {
  if (roof_) roof_->AktiveKonturseite = WorkingEntryOfSide(roof_, side_);
}

SelectedSideAsEntry::~SelectedSideAsEntry() {
  // Puts the side back on each way out of the block, early returns included.
  if (roof_) roof_->AktiveKonturseite = side_;
}

bool SelectedSideEaves(DACH_Struktur* roof, double* slope, double* height) {
  if (!roof) return false;
  SelectedSideAsEntry entry(roof);
  // The result is worked out before entry is destroyed, so the library still sees the entry, while
  // the caller finds the side index unchanged.
  return bDach32TraufeUeberGrundrissSeite(roof, slope, height) != 0;
}

void MoveEavesOfSelectedFace(DACH_Struktur* roof, double dz) {
  // Here the entry goes in as an argument, so the active side needs no exchange.
  if (roof) bDach32VerschiebeTraufenDieserFlaeche(roof, WorkingEntryOfSide(roof, roof->AktiveKonturseite), dz);
}

// Asks the roof library first and falls back on the outline edge from this side's point to the
// next one. *radians is written only when the result is true.
bool SelectedSideDirection(DACH_Struktur* roof, double* radians) {
  if (!roof) return false;
  double a = DACH_WINKEL_UNBESTIMMT;
  {
    // The block ends the exchange before the fallback reads AktiveKonturseite, which must be a
    // side index again by then.
    SelectedSideAsEntry entry(roof);
    a = Dach32HoleGrundrisskantenWinkel(roof);
  }
  if (a != DACH_WINKEL_UNBESTIMMT) return *radians = a, true;
  const int n = roof->AnzahlKonturseiten, i = roof->AktiveKonturseite;
  if (!roof->Konturseiten || i < 0 || i >= n) return false;
  // The last side runs back to the first point, hence the remainder.
  const Konturseite &s = roof->Konturseiten[i], &t = roof->Konturseiten[(i + 1) % n];
  // An edge of no length has no direction. Written as a negation, the test also turns away
  // coordinates that are not numbers.
  if (!(std::hypot(t.X - s.X, t.Y - s.Y) > 1e-6)) return false;
  *radians = std::atan2(t.Y - s.Y, t.X - s.X);
  return true;
}

// Slopes are in degrees: 90.0005 still counts as vertical, 90.01 does not.
bool NearlyVertical(double slope) { return std::fabs(slope - 90.0) < 0.001; }

// Counts sloped sides over the whole roof, the active one included, and asks for two. So whichever
// side is then made vertical, at least one sloped side remains. Just the first face of each side
// is looked at.
bool HasOtherSlopedSide(const DACH_Struktur* roof) {
  int sloped = 0;
  for (int i = 0; roof && i < roof->AnzahlKonturseiten; ++i) {
    const Konturseite& s = roof->Konturseiten[i];
    if (s.AnzahlKnicke > 0 && s.Knicke && std::fabs(s.Knicke[0].Neigung - 90.0) > 0.001) ++sloped;
  }
  return sloped > 1;
}

// The order of the tests decides, as a side may fit several types: a vertical first face makes a
// gable whatever follows, and a half hip is tried before a shed.
int DetectSideType(DACH_Struktur* roof, int* segments) {
  const Konturseite* s = roof ? Side(roof, roof->AktiveKonturseite) : nullptr;
  // Leaves *segments unwritten, so the caller must give it a value beforehand.
  if (!s || s->AnzahlKnicke < 1 || !s->Knicke) return kSimple;
  *segments = 1;
  if (NearlyVertical(s->Knicke[0].Neigung)) return kGable;
  if (s->AnzahlKnicke == 1) {
    if (IsHalfHipSide(roof)) return kHalfHip;
    return IsShedSide(roof) ? kShed : kSimple;
  }
  if (NearlyVertical(s->Knicke[1].Neigung) && IsHalfHipSide(roof)) {
    *segments = 2;
    return kHalfHipHole;
  }
  // A second face flatter than 1 degree is not counted: the side is reported as simple with one
  // segment.
  if (s->Knicke[1].Neigung >= 1.0) {
    *segments = 2;
    return kMansard;
  }
  return kSimple;
}

// ---- page values ---------------------------------------------------------------

void PageValues::Scale(float f) {
  // Multiplies in place, so a second call scales again; to go back, call it with the reciprocal.
  // eavesBoxSlope is left out because an angle has no unit of length. A new length among the page
  // values must be added to this list.
  for (float* v : {&construction, &covering, &gutterDiameter, &purlinBottom, &cutHeight, &raise, &taperLength,
                   &taperDepth, &eavesBoxHeight, &rafterSpacing, &vergeDistance, &maxOverhang, &rafterW, &rafterT,
                   &collarW, &collarT, &hipW, &hipT, &footW, &footT, &ridgeW, &ridgeT, &middleW, &middleT,
                   &valleyW, &valleyT, &collarTop})
    *v *= f;
}

// Variant 0 gives the pair 201 and 0, variant 2 gives 0 and 202. A variant outside 0 to 3, such as
// the -1 for "none", is written like variant 1.
void DetailPair(int variant, int32_t* first, int32_t* second) {
  *first = variant == 0 ? 201 : 0;
  *second = variant == 0 ? 0 : variant >= 1 && variant <= 3 ? 200 + variant : 201;
}

// Reads the pair back: 0 and 203 is variant 3. Any first value other than 0 counts as variant 0 if
// the second is 0. Pairs with both or neither set give -1.
int DetailVariant(int32_t first, int32_t second) {
  if (first != 0 && second == 0) return 0;
  if (first == 0 && second >= 201 && second <= 203) return second - 200;
  return -1;
}

namespace {
// One table of the lengths the pages exchange with the settings head.
struct LengthField {
  float PageValues::*page;
  double DachGenerelles::*roof;
};
// Read and Write both run over this table, so a row serves both directions. PageValues::raise has
// no row: neither of them touches it.
constexpr LengthField kLengths[] = {
    {&PageValues::construction, &DachGenerelles::DickeKonstruktion},
    {&PageValues::covering, &DachGenerelles::DickeEindeckung},
    {&PageValues::gutterDiameter, &DachGenerelles::DachrinnenDurchmesser},
    {&PageValues::purlinBottom, &DachGenerelles::HoeheUKMittelpfetten},
    {&PageValues::collarTop, &DachGenerelles::HoeheOKKehlbalken},
    {&PageValues::cutHeight, &DachGenerelles::SchnittHoehe},
    {&PageValues::taperLength, &DachGenerelles::SparrenKopfLaenge},
    {&PageValues::taperDepth, &DachGenerelles::SparrenKopfTiefe},
    {&PageValues::eavesBoxHeight, &DachGenerelles::GesimsHoeheStirn},
    {&PageValues::eavesBoxSlope, &DachGenerelles::GesimsNeigungStirn},
    {&PageValues::rafterSpacing, &DachGenerelles::MaxSparrenAbstand},
    {&PageValues::vergeDistance, &DachGenerelles::AbstandOrtgangSparren},
    {&PageValues::maxOverhang, &DachGenerelles::MaxUeberstandEindeckung},
    {&PageValues::rafterW, &DachGenerelles::SparrenBreite},
    {&PageValues::rafterT, &DachGenerelles::SparrenDicke},
    {&PageValues::collarW, &DachGenerelles::KehlbalkenBreite},
    {&PageValues::collarT, &DachGenerelles::KehlbalkenDicke},
    {&PageValues::hipW, &DachGenerelles::GratsparrenBreite},
    {&PageValues::hipT, &DachGenerelles::GratsparrenDicke},
    {&PageValues::footW, &DachGenerelles::FusspfettenBreite},
    {&PageValues::footT, &DachGenerelles::FusspfettenDicke},
    {&PageValues::ridgeW, &DachGenerelles::FirstpfettenBreite},
    {&PageValues::ridgeT, &DachGenerelles::FirstpfettenDicke},
    {&PageValues::middleW, &DachGenerelles::MittelpfettenBreite},
    {&PageValues::middleT, &DachGenerelles::MittelpfettenDicke},
    {&PageValues::valleyW, &DachGenerelles::KehlbohlenBreite},
    {&PageValues::valleyT, &DachGenerelles::KehlbohlenDicke},
};
}  // namespace

void PageValues::Read(const DACH_Struktur* roof) { Read(roof->Generelles); }

void PageValues::Read(const DachGenerelles& g) {
  // Copies without converting the unit, and narrows from double to float. Showing another unit
  // takes a call of Scale afterwards.
  for (const LengthField& f : kLengths) this->*f.page = float(g.*f.roof);
  gutter = g.MitDachrinne == 1;
  detailed = g.TraufdetailSchalter != 0;
  detailVariant = DetailVariant(g.TraufdetailArt1, g.TraufdetailArt);
  ridgeTiles = g.FirstDetail != 0;
  purlinHeads = g.PfettenKoepfeSichtbar == 1;
  // A type other than 1 or 2 is shown as 0, and the next Write stores it that way.
  purlinVariant = g.Pfettenkopftyp == 1 || g.Pfettenkopftyp == 2 ? g.Pfettenkopftyp : 0;
  // These six are taken as they stand; the pages treat any value but 0 as on, and Write brings
  // them down to 0 or 1.
  rafters = g.MitSparren;
  collars = g.MitKehlbalken;
  hips = g.MitGratsparren;
  feet = g.MitFusspfetten;
  middles = g.MitMittelpfetten;
  ridges = g.MitFirstpfetten;
  transparent = g.EindeckungTransparent == 1;
  cut = g.DachHorizontalBegrenzen == 1;
}

void PageValues::Write(DACH_Struktur* roof) const {
  Write(roof->Generelles);
  // The overload for the settings alone does not set this mark, so whoever uses it on a roof's
  // settings has to set it.
  roof->NeuBerechnen = 1;
}

void PageValues::Write(DachGenerelles& g) const {
  // The values go into the record as they are. If they were scaled for the page, they must be
  // scaled back first.
  for (const LengthField& f : kLengths) g.*f.roof = double(this->*f.page);
  g.Laenge328 = 0;  // the second middle-purlin level is not offered
  g.MitDachrinne = gutter ? 1 : 0;
  // Read takes any value but 0 as on, so another such value found in the record is replaced by 2
  // here; FirstDetail goes the same way with 3.
  g.TraufdetailSchalter = detailed ? 2 : 0;
  DetailPair(detailVariant, &g.TraufdetailArt1, &g.TraufdetailArt);
  g.FirstDetail = ridgeTiles ? 3 : 0;
  g.PfettenKoepfeSichtbar = purlinHeads ? 1 : 0;
  g.Pfettenkopftyp = purlinVariant == 1 || purlinVariant == 2 ? purlinVariant : 0;
  g.MitSparren = rafters ? 1 : 0;
  g.MitKehlbalken = collars ? 1 : 0;
  g.MitGratsparren = hips ? 1 : 0;
  g.MitFusspfetten = feet ? 1 : 0;
  g.MitMittelpfetten = middles ? 1 : 0;
  g.MitFirstpfetten = ridges ? 1 : 0;
  g.EindeckungTransparent = transparent ? 1 : 0;
  g.DachHorizontalBegrenzen = cut ? 1 : 0;
}

// ---- copies and the check ----------------------------------------------------------

DACH_Struktur* CopyRoof(DACH_Struktur* roof) {
  DACH_Struktur* copy = nullptr;
  // The copy belongs to the caller, who gives it back through FreeRoof. Null means there was no
  // roof or the library could not copy it.
  if (!roof || !Dach32CopyHandle(roof, &copy)) return nullptr;
  return copy;
}

// Clears the caller's pointer too, so a second call on it does nothing.
void FreeRoof(DACH_Struktur*& roof) {
  if (roof) Dach32FreeHandle(&roof);
  roof = nullptr;
}

// Puts a copy of the copy in place, so the caller's copy stays whole and can serve again. It is
// made before the old roof is freed, so a failure leaves *roof as it was. On success, pointers
// into the old roof are no longer valid.
bool RestoreRoof(DACH_Struktur** roof, DACH_Struktur* copy) {
  DACH_Struktur* fresh = CopyRoof(copy);
  if (!fresh) return false;
  // Both belong to the view and not to the change being taken back, so they are carried over. They
  // have to be read before the old roof is freed.
  const int32_t details = (*roof)->AlleDetails, side = (*roof)->AktiveKonturseite;
  FreeRoof(*roof);
  *roof = fresh;
  fresh->Neuaufbau = 1;
  fresh->NeuBerechnen = 1;
  fresh->AlleDetails = details;
  fresh->AktiveKonturseite = side;
  return true;
}

// Works the changed roof out again and brings its dormers along. On false the change is refused
// and *roof may have been replaced by the former state. *restored is only ever set to true, so the
// caller must clear it first. Without a copy there is nothing to go back to, and the check is
// skipped.
bool CheckRoofAfterChange(DACH_Struktur** roof, DACH_Struktur* copy, RoofUi& ui, bool* restored) {
  if (!copy) return true;
  // A message of 0 restores without a word, for cases where the user already knows.
  auto refuse = [&](int32_t message) {
    if (message) ui.Message(message);
    if (RestoreRoof(roof, copy)) *restored = true;
    return false;
  };
  if (!Dach32AusmittlungMansarddachVieleck(0, *roof)) return refuse(61941);
  // The state before the change decides: if it had no dormers, the first run over the roof was
  // enough.
  if (!copy->Gauben || copy->Gauben->Anzahl == 0) return true;
  switch (Dach32lVaterFlaechenAktualisieren(*roof)) {
    case 0: break;
    case 1: return refuse(61940);
    default: return refuse(0);  // the library has reported it
  }
  // The dormers' parent faces have just been updated, so the roof is worked out once more before
  // the dormers are tested against it.
  if (!Dach32AusmittlungMansarddachVieleck(1, *roof)) return refuse(61941);
  if (!Dach32bTestGaubeAnpassen(*roof)) return true;
  // Cancel takes the whole change back, not just the adapting of the dormers.
  if (!ui.AskOkCancel(61942)) return refuse(0);
  if (!Dach32bGaubenEventuellAnpassen(*roof)) return refuse(61943);
  if (!Dach32AusmittlungMansarddachVieleck(1, *roof)) return refuse(61941);
  return true;
}

// ---- history ---------------------------------------------------------------------

RoofHistory::~RoofHistory() {
  // The stacks own their copies, so these must be freed with the history.
  undo_.Clear();
  redo_.Clear();
}

bool RoofHistory::Stack::Put(DACH_Struktur* roof) {
  // Copied first, so that a failure leaves the stack unchanged. The caller keeps its own roof.
  DACH_Struktur* copy = CopyRoof(roof);
  if (!copy) return false;
  if (n == kDepth) {
    // When the stack is full the oldest state is given up and the others move down one place. The
    // top slot is then cleared, because its pointer now also stands in the slot below.
    FreeRoof(slot[0]);
    for (int i = 1; i < kDepth; ++i) slot[i - 1] = slot[i];
    slot[--n] = nullptr;
  }
  slot[n++] = copy;
  return true;
}

void RoofHistory::Stack::Clear() {
  for (int i = 0; i < n; ++i) FreeRoof(slot[i]);
  n = 0;
}

// Call it with the roof as it is before a change. A new change makes the undone states
// meaningless, so the redo stack is emptied, but only once the state has been stored.
bool RoofHistory::Push(DACH_Struktur* roof) {
  if (closing || !roof) return false;
  if (!undo_.Put(roof)) return false;
  redo_.Clear();
  return true;
}

// Undo and redo are the same step with the stacks swapped: the present roof goes onto to, and the
// top of from takes its place.
bool RoofHistory::Step(Stack& from, Stack& to, DACH_Struktur** roof) {
  if (from.n == 0 || !*roof) return false;
  DACH_Struktur* entry = from.slot[from.n - 1];
  DACH_Struktur* copy = CopyRoof(entry);
  // Everything that can fail is done before the present roof is freed, so after false the caller's
  // roof is untouched.
  if (!copy || !to.Put(*roof)) {
    FreeRoof(copy);
    return false;  // the entry stays for another try
  }
  const int32_t side = (*roof)->AktiveKonturseite;
  FreeRoof(*roof);
  *roof = copy;
  copy->Neuaufbau = 1;
  copy->NeuBerechnen = 1;
  // Keeps the user's side selected where the other state has it. With side 5 selected and a state
  // of four sides, side 0 is taken.
  copy->AktiveKonturseite = side >= 0 && side < copy->AnzahlKonturseiten ? side : 0;
  // The entry is dropped last, now that the roof in use is a copy of it.
  FreeRoof(from.slot[--from.n]);
  return true;
}

}  // namespace roofdlg
