// The tabbed roof editor's side transfer and height actions.
#include "design/dialogs/roof/roofside.h"

#include <cmath>
#include <cstring>

#include "libs/designcore/include/designcore.h"
#include "roofgen.h"

namespace roofdlg {

namespace {
constexpr double kChange = 0.0001;
bool Differs(double a, double b) { return std::fabs(a - b) > kChange; }
int Dormers(const DACH_Struktur* roof) { return roof && roof->Gauben ? roof->Gauben->Anzahl : 0; }

// Gives the side room for n sections, keeping the ones it has.
bool GrowSections(Konturseite& s, int n) {
  // The section count is never changed here; the caller sets AnzahlKnicke once the new sections
  // are filled.
  if (s.AnzahlKnicke >= n && s.Knicke) return true;
  const int have = s.Knicke ? std::max(s.AnzahlKnicke, 0) : 0;
  // One slot more than n is allocated. Growing from 1 to 2 makes three: slot 0 is copied, 1 and 2
  // get Index -1. The old array is freed only afterwards, so a failed allocation leaves the side
  // intact.
  auto* grown = static_cast<Knick*>(heap_calloc(size_t(n) + 1, sizeof(Knick)));
  if (!grown) return false;
  if (have) std::memcpy(grown, s.Knicke, size_t(have) * sizeof(Knick));
  for (int k = have; k <= n; ++k) grown[k].Index = -1;
  heap_free(s.Knicke);
  s.Knicke = grown;
  return true;
}
}  // namespace

// Compares only what the type uses: for a gable just the overhang, and for kHalfHipHole a
// different n2 does not count.
bool SideFields::DiffersFrom(const SideFields& o, int type) const {
  if (Differs(ue, o.ue)) return true;
  if (type == kGable) return false;
  if (Differs(n1, o.n1) || Differs(h1, o.h1)) return true;
  if (type == kHalfHipHole) return Differs(h2, o.h2);
  if (type == kMansard) return Differs(h2, o.h2) || Differs(n2, o.n2);
  return false;
}

// The editor works on a deep copy, so the caller's roof stays untouched until Release hands the
// copy over.
RoofSideEditor::RoofSideEditor(DACH_Struktur* roof, float fromCm, float toCm, int32_t precision, RoofUi& ui)
    : fromCm_(fromCm), toCm_(toCm), precision_(precision), ui_(ui) {
  roof_ = CopyRoof(roof);
  if (!roof_) throw std::runtime_error("Dach32CopyHandle");
}

RoofSideEditor::~RoofSideEditor() { FreeWorkingRoof(); }

// The caller owns the result and must free it; the editor has no roof afterwards and the
// destructor frees nothing.
DACH_Struktur* RoofSideEditor::Release() {
  DACH_Struktur* r = roof_;
  roof_ = nullptr;
  return r;
}

void RoofSideEditor::FreeWorkingRoof() { FreeRoof(roof_); }

void RoofSideEditor::ConvertLengths(int direction) {
  const float f = direction ? fromCm_ : toCm_;
  side.ue *= f;
  side.h1 *= f;
  side.h2 *= f;
  page.Scale(f);
}

void RoofSideEditor::Round() {
  // The values stand in the display unit: rounded there to its precision
  // (the single-precision factors leave digits no unit shows).
  for (double* v : {&side.ue, &side.h1, &side.h2}) *v = pround(*v, precision_);
}

// A restore puts another roof in place of roof_, so references to its sides taken before this call
// must not be used after it.
bool RoofSideEditor::CheckedChange(DACH_Struktur* copy) {
  bool restored = false;
  const bool ok = CheckRoofAfterChange(&roof_, copy, ui_, &restored);
  if (restored) valuesAdjusted = true;
  return ok;
}

// Direction 1 writes the fields into the roof; other values read them from it. A refused write
// goes on into the reading part, so the fields then show the roof as it stands.
void RoofSideEditor::TransferSide(int i, int direction) {
  if (!roof_ || i < 0 || i >= roof_->AnzahlKonturseiten) throw std::out_of_range("Vnitřní chyba: strana mimo rozsah!");
  if (direction == 1) {
    valuesAdjusted = false;
    refused = false;
    // The check concerns dormers only; without any, the null copy makes CheckedChange pass
    // unchecked.
    DACH_Struktur* copy = Dormers(roof_) > 0 ? CopyRoof(roof_) : nullptr;
    ConvertLengths(0);
    Konturseite& s = roof_->Konturseiten[i];
    const Buildup b = Buildup::Of(roof_);
    bool ok = GrowSections(s, segments);
    if (ok) {
      s.Ueberstand = side.ue;
      s.Knicke[0].Neigung = side.n1;
      s.Knicke[0].Hoehe = SnapHeight(roof_, 0, EavesForKneeWall(side.h1, side.n1, side.ue, b) - b.c);
      if (segments == 2) {
        // Two nearly equal slopes would make no break, so the second is moved by 10 degrees: 25
        // and 25 become 25 and 35, 45 and 45 become 45 and 35.
        if (std::fabs(side.n1 - side.n2) < 0.1) {
          side.n2 = side.n1 <= 30 ? side.n1 + 10 : side.n1 - 10;
          valuesAdjusted = true;
        }
        // In centimetres, as the fields were converted above: with h1 at 100, an h2 of 102 is
        // raised to 105.
        if (side.h2 < side.h1 + 5) {
          side.h2 = side.h1 + 5;
          valuesAdjusted = true;
        }
        s.Knicke[1].Neigung = side.n2;
        s.Knicke[1].Hoehe =
            SnapHeight(roof_, 1, BreakHeight(side.h1, side.h2, side.n1, side.n2, side.ue, b) - b.c);
      }
      s.AnzahlKnicke = segments;
      page.Write(roof_);
      ok = CheckedChange(copy);
    } else {
      ui_.Message(61941);
    }
    ConvertLengths(1);
    FreeRoof(copy);
    if (ok) return;
    refused = true;
    // The roof holds the state before the change: show that.
  }
  // Needed although most fields are overwritten: a side with one section keeps the old h2, which
  // the conversion back below would otherwise scale twice.
  ConvertLengths(0);
  selectedType = DetectSideType(roof_, &segments);
  const Konturseite& s = roof_->Konturseiten[i];
  const Buildup b = Buildup::Of(roof_);
  if (s.AnzahlKnicke > 0 && s.Knicke) {
    side.ue = s.Ueberstand;
    side.n1 = s.Knicke[0].Neigung;
    side.h1 = KneeWallForBase(s.Knicke[0].Hoehe, side.n1, side.ue, b);
    if (s.AnzahlKnicke == 2) {
      side.n2 = s.Knicke[1].Neigung;
      side.h2 = ReadSecondHeight(s, b);
    }
  }
  page.Read(roof_);
  ConvertLengths(1);
  Round();
  AssistantUsable();
}

void RoofSideEditor::MakeDefaults() {
  const DachGenerelles& g = roof_->Generelles;
  // A knee wall of 100 gives 255, one of 235 gives 335, so K is always more than 20 cm above H and
  // a mansard's break stays over its knee wall.
  const double H = g.Drempelhoehe, N = g.Neigung, K = H >= 235 ? H + 100 : 255;
  const SideFields cm[kSideTypeCount] = {
      {0, H, N, 0, 0}, {0, 0, 90, 0, 0}, {0, K, N, 0, 0}, {0, K, N, K + 50, 90}, {0, H, 60, K, 30}, {0, H, N, 0, 0}};
  for (int k = 0; k < kSideTypeCount; ++k) {
    defaults[k] = cm[k];
    defaults[k].h1 = pround(cm[k].h1 * fromCm_, precision_);
    defaults[k].h2 = pround(cm[k].h2 * fromCm_, precision_);
  }
}

void RoofSideEditor::Settle() {
  if (roof_ && roof_->NeuBerechnen) Dach32AusmittlungMansarddachVieleck(1, roof_);
}

bool RoofSideEditor::AssistantUsable() {
  // Locals take the result, so eavesSlope and eavesHeight keep their last values when no eaves are
  // found.
  double slope = 90, height = 0;
  eavesFound = SelectedSideEaves(roof_, &slope, &height);
  if (eavesFound) {
    eavesSlope = slope;
    eavesHeight = height;
  }
  const bool noFaces = roof_ && (!roof_->Eindeckung || roof_->Eindeckung->AnzahlFlaechen == 0);
  return noFaces || eavesFound;
}

// d is in the display unit, like the defaults raised with it, while the roof gets centimetres. All
// sections of all sides move by the same amount, so equal heights stay equal.
bool RoofSideEditor::Raise(float d) {
  DACH_Struktur* copy = CopyRoof(roof_);
  if (!copy) return false;
  const double dcm = double(d) * toCm_;
  for (int i = 0; i < roof_->AnzahlKonturseiten; ++i) {
    Konturseite& s = roof_->Konturseiten[i];
    for (int k = 0; s.Knicke && k < s.AnzahlKnicke; ++k) s.Knicke[k].Hoehe += dcm;
  }
  roof_->NeuBerechnen = 1;
  for (int k = 0; k < kSideTypeCount; ++k) {
    defaults[k].h1 += d;
    if (k == SideTypeIndex(kHalfHipHole) || k == SideTypeIndex(kMansard)) defaults[k].h2 += d;
  }
  page.raise = 0;
  const bool ok = CheckedChange(copy);
  // The history gets the state before the change and stores its own copy, so this one is still
  // freed below.
  if (ok) history.Push(copy);
  // The side shows what the roof now holds (raised, or restored).
  TransferSide(CurrentSide(), 0);
  page.raise = 0;
  FreeRoof(copy);
  return ok;
}

bool RoofSideEditor::ApplyAssistant(double a, int mode, double shift) {
  // Set before any copy is taken, so undoing or restoring the height change keeps the new value.
  roof_->Generelles.Kniestockmass = a;
  if (mode == 3) {
    page.raise = float(shift * fromCm_);
    return Raise(page.raise);
  }
  // a and shift are in centimetres; a shift under 0.01 counts as no move and leaves no undo step.
  if ((mode != 1 && mode != 2 && mode != 4) || std::fabs(shift) < 0.01) return false;
  DACH_Struktur* copy = CopyRoof(roof_);
  if (!copy) return false;
  const int i = CurrentSide();
  if (mode == 1) {
    Konturseite& s = roof_->Konturseiten[i];
    for (int k = 0; s.Knicke && k < s.AnzahlKnicke; ++k) s.Knicke[k].Hoehe += shift;
    roof_->NeuBerechnen = 1;
  } else if (mode == 2) {
    Dach32TraufenGleicherHoeheVerschieben(roof_, eavesHeight, shift);
  } else {
    MoveEavesOfSelectedFace(roof_, shift);
  }
  const bool ok = CheckedChange(copy);
  if (ok) history.Push(copy);
  FreeRoof(copy);
  TransferSide(CurrentSide(), 0);
  return ok;
}

bool RoofSideEditor::ChooseType(int clicked, const std::function<bool()>& apply) {
  const int remembered = selectedType;
  const int i = CurrentSide();
  if (clicked == kGable && !HasOtherSlopedSide(roof_)) {
    ui_.Message(61722);
    Round();
    return false;
  }
  selectedType = clicked;
  int detectedSegments = 1;
  if (DetectSideType(roof_, &detectedSegments) == clicked) {
    TransferSide(i, 0);
  } else {
    // clicked must be one of the six side types, since another id gives index -1. The overhang is
    // not taken from the defaults, and a gable also keeps its h1.
    const SideFields& d = defaults[SideTypeIndex(clicked)];
    side.n1 = d.n1;
    if (clicked != kGable) side.h1 = d.h1;
    if (clicked == kHalfHipHole || clicked == kMansard) {
      side.n2 = d.n2;
      side.h2 = d.h2;
    }
    segments = clicked == kHalfHipHole || clicked == kMansard ? 2 : 1;
  }
  bool changed = false;
  if (clicked == kShed) {
    // Every other side becomes a gable: the roof is built as a shed roof.
    DACH_Struktur* copy = CopyRoof(roof_);
    if (!copy) return false;
    TransferSide(i, 1);
    for (int j = 0; j < roof_->AnzahlKonturseiten; ++j) {
      if (j == i) continue;
      // Taken after TransferSide, which may have replaced the roof.
      Konturseite& s = roof_->Konturseiten[j];
      if (!GrowSections(s, 1)) continue;
      s.AnzahlKnicke = 1;
      s.Knicke[0].Neigung = 90;
    }
    roof_->NeuBerechnen = 1;
    if (!Dach32AusmittlungMansarddachVieleck(0, roof_)) {
      ui_.Message(61941);
      RestoreRoof(&roof_, copy);
      TransferSide(i, 0);
    } else if (CheckedChange(copy)) {
      history.Push(copy);
      changed = apply();
    } else {
      TransferSide(i, 0);
    }
    FreeRoof(copy);
    selectedType = changed ? kShed : remembered;
  } else if (selectedType != remembered) {
    // A vertical side with no other sloped one would leave the roof without any slope, so the old
    // type returns. Otherwise the state is pushed before apply changes it.
    if (NearlyVertical(side.n1) && !HasOtherSlopedSide(roof_)) {
      selectedType = remembered;
      TransferSide(i, 0);
    } else {
      history.Push(roof_);
      changed = apply();
    }
  }
  Round();
  return changed;
}

}  // namespace roofdlg
