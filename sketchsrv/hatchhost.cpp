// The host's hatch and hatch-add commands.
#include "sketchsrv/hatchhost.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "commands/draw2d/hatch/hatchcmd.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/hatchattr.h"
#include "kernel/database/attributes.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/base/strings.h"
#include "platform/text/trim.h"
#include "sketchsrv/bridge.h"
#include "sketchsrv/drawingsettings.h"
#include "sketchsrv/hatchnames.h"
#include "sketchsrv/markedlines.h"
#include "sketchsrv/mirrorpartner.h"

namespace sketch {
namespace {

// Runs the host's two hatch commands by typing kernel menu keys through the command bridge and
// keeping the drawing's pattern, the hatch settings and the bridge's own values in step. In both
// commands the start saves a state that the matching cancel gives back: the selection-mode word
// for hatch, the pen for hatch-add. Hatch chooses from the names of the pattern file, hatch-add
// from the patterns found on one layer. A border drawn during hatch-add then gets its hatch by
// copying the attributes of an entity on that layer.
TCommandBridge& B() { return CommandBridge(); }

// The kernel's hatch angle is in radians and the host's in degrees: 45 degrees is stored as about
// 0.7854.
double Degrees(float radians) { return double(radians) * 180.0 / std::numbers::pi; }
float Radians(double degrees) { return float(degrees * std::numbers::pi / 180.0); }

std::string Trimmed(std::string s) {
  s.resize(plat::TrimTextRightOf(s, " ").size());
  return s;
}

std::string PatternOf(const THatch& h) {
  // The first byte is the name's length and the text follows it. The length is capped at 8, so a
  // length byte of 12 still reads 8 characters.
  const int n = std::min<int>(h.Pattern[0], 8);
  return Trimmed(std::string(reinterpret_cast<const char*>(h.Pattern + 1), size_t(n)));
}

void PatternSet(const std::string& name) {
  if (Dwg()) Dwg()->hatchPattern = name;
}

std::string CurrentPattern() { return Dwg() ? Trimmed(Dwg()->hatchPattern.str()) : std::string(); }

int16_t g_savedSelMode = 0;

// State of one hatch-add run. The type is an index into names, so it has a meaning only while that
// list stands; the cancel empties both list and layer.
struct THatchAdd {
  bool active = false;  // between the start and the cancel
  std::string layer;
  std::vector<std::string> names;
  int16_t type = 0, select = 0;
  TSavedPen pen;
};
THatchAdd g_add;

// The first entity of the hatch-add layer whose hatch has the pattern, with
// that hatch; false when none has.
bool FindHatched(const std::string& pattern, TEntRec& found, THatch& hatch) {
  TLglAddr layer{};
  if (g_add.layer.empty() || !LyrFind(Str255(g_add.layer), layer)) return false;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetLayer(scan, layer);
  TEntRec e{};
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntGet(e, at)) return false;
    if (!e.hatched || !EntFindHatch(e, hatch)) continue;
    // An empty pattern accepts the first entity that has a hatch at all.
    if (pattern.empty() || PatternOf(hatch) == pattern) {
      found = e;
      return true;
    }
  }
  return false;
}

// The distinct pattern names of the layer's hatched entities, first met first.
std::vector<std::string> LayerPatterns(const std::string& name) {
  std::vector<std::string> names;
  TLglAddr layer{};
  if (name.empty() || !LyrFind(Str255(name), layer)) return names;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetLayer(scan, layer);
  TEntRec e{};
  THatch h{};
  for (TLglAddr at = ScanFirst(scan); !IsNil(at); at = ScanNext(e, scan)) {
    if (!EntGet(e, at)) break;
    if (!e.hatched || !EntFindHatch(e, h)) continue;
    const std::string p = PatternOf(h);
    // A name keeps the place where it was first met, because the host addresses patterns by this
    // position. Entities hatched A, B, A give A as 0 and B as 1.
    if (std::find(names.begin(), names.end(), p) == names.end()) names.push_back(p);
  }
  return names;
}

// With three names 0 to 2 pass; with an empty list no number does, so callers may index names
// right after this test.
bool AddIndexValid(int16_t n) { return n >= 0 && n < int16_t(g_add.names.size()); }

}  // namespace

// ---- Hatch ---------------------------------------------------------------------------------

void StartHatch(int16_t* select, int16_t* hatchType, int16_t* color, double* angle, double* factor) {
  LoadHatchNames();
  const THatchSettings& hs = HatchSettings();
  Out<int16_t>(select, B().HatchSelTypeGet());
  Out<int16_t>(hatchType, B().HatchTypeGet());
  Out(angle, Degrees(hs.angle));
  Out(factor, double(hs.scale));
  // Colour 0 counts as not chosen yet and takes the pen's colour, so the host is told a colour
  // that shows.
  if (B().HatchColorGet() == 0 && Dwg()) B().HatchColorSet(Dwg()->pen.color);
  Out<int16_t>(color, B().HatchColorGet());
  HatchSettings().colour = B().HatchColorGet();
  if (Dwg()) {
    // CancelHatch writes this word back, so each start needs its cancel before the next start.
    g_savedSelMode = DrawingSettings().SelModeWord();
    DrawingSettings().SelModeWordSet(1);
  }
  std::string name;
  if (HatchNameGet(B().HatchTypeGet(), name) == 0) PatternSet(name);
  B().StartKeys(kBtHatch);
}

void ChangeHatchSelection(int16_t select, int16_t hatchType, int16_t color, double angle, double factor) {
  // The key goes out only when the mode differs from the bridge's, so this comparison has to come
  // before HatchSelTypeSet stores the new mode.
  if (select != B().HatchSelTypeGet()) B().Fn(select ? 8 : 9);
  // A number outside the names keeps the pattern chosen before.
  std::string name;
  const bool known = HatchNameGet(hatchType, name) == 0;
  if (known) PatternSet(name);
  B().HatchSelTypeSet(select, known ? hatchType : B().HatchTypeGet());
  if (std::isfinite(angle)) HatchSettings().angle = Radians(angle);
  // A scale of zero or less, or one that is not finite, keeps the scale in force; an angle only
  // has to be finite.
  if (std::isfinite(factor) && factor > 0) HatchSettings().scale = float(factor);
  SetHatchColour(color);
}

void GetHatchProperties(int16_t* hatchType, int16_t* color, double* angle, double* factor) {
  const std::string current = CurrentPattern();
  const auto& names = HatchNames();
  const auto it = std::find(names.begin(), names.end(), current);
  // The drawing's pattern decides: when its name is in the list, the stored type follows it, and
  // otherwise the old type is reported.
  if (it != names.end()) B().HatchSelTypeSet(B().HatchSelTypeGet(), int16_t(it - names.begin()));
  Out<int16_t>(hatchType, B().HatchTypeGet());
  Out<int16_t>(color, B().HatchColorGet());
  Out(angle, Degrees(HatchSettings().angle));
  Out(factor, double(HatchSettings().scale));
}

void CancelHatch() {
  B().CancelKeys(kBtHatch);
  if (Dwg()) DrawingSettings().SelModeWordSet(g_savedSelMode);
}

void SetHatchColour(int16_t colour) {
  B().HatchColorSet(colour);
  HatchSettings().colour = colour;
}

void HatchIdentified(const THatch& h) {
  if (B().BtGetCommand() == kBtHatch) SetHatchColour(h.Colour.get());
}

// ---- Hatch-add -----------------------------------------------------------------------------

int16_t StartHatchAdd(int16_t* select, int16_t* hType, const char* layerName) {
  g_add.active = true;
  g_add.type = 0;
  g_add.select = 0;
  Out<int16_t>(hType, 0);
  Out<int16_t>(select, 0);
  // The pen is taken before the layer is searched. CancelHatchAdd is therefore due even after a
  // result of 0, or the pen stays in the hatch-add colour.
  PenTake(g_add.pen, kHatchAddColour);
  g_add.layer = layerName ? layerName : "";
  g_add.names = LayerPatterns(g_add.layer);
  const bool found = !g_add.names.empty();
  // Esc always; the break and the polyline's keys only with patterns.
  B().StartKeys(kBtHatchAdd, 0, found);
  if (!found) return 0;
  PatternSet(g_add.names[0]);
  return 1;
}

void ChangeHatchAddSelection(int16_t select, int16_t hType) {
  if (!g_add.active) return;
  if (hType != g_add.type && AddIndexValid(hType)) {
    g_add.type = hType;
    PatternSet(g_add.names[size_t(hType)]);
    TEntRec e{};
    THatch h{};
    // The hatch settings take rotation and scale from the first entity with this pattern, the same
    // one HatchBorderAdopt copies from.
    if (FindHatched(g_add.names[size_t(hType)], e, h)) {
      HatchSettings().angle = h.Rotation.get();
      HatchSettings().scale = h.Scale.get();
    }
  }
  if (select != g_add.select) {
    g_add.select = select;
    if (select != 0) {
      // The pattern is set again because the drawing's value may have changed since the type was
      // chosen.
      if (AddIndexValid(g_add.type)) PatternSet(g_add.names[size_t(g_add.type)]);
      B().Break(), B().ShiftFn(10), B().Fn(5), B().Fn(9);
    } else {
      B().Break(), B().ShiftFn(5), B().ShiftFn(6);
    }
  }
}

int16_t HatchAddNameGet(int16_t n, std::string& str) {
  if (!g_add.active || !AddIndexValid(n)) return 1;
  std::string out;
  // The names are held in the kernel's OEM text and are converted only here, on their way to the
  // host.
  OemToAnsiStr(g_add.names[size_t(n)], out);
  str = out;
  return 0;
}

void GetHatchAddProperties(int16_t* hType) {
  if (g_add.active) {
    const std::string current = CurrentPattern();
    const auto it = std::find(g_add.names.begin(), g_add.names.end(), current);
    if (it != g_add.names.end()) g_add.type = int16_t(it - g_add.names.begin());
  }
  Out<int16_t>(hType, g_add.type);
  PenUse(kHatchAddColour);
  HatchSettings().colour = kHatchAddColour;
}

void CancelHatchAdd() {
  // The pen is given back only from an active run; a repeated cancel would otherwise put an old
  // pen over the present one.
  if (g_add.active) PenGiveBack(g_add.pen);
  B().CancelKeys(kBtHatchAdd);
  g_add.active = false;
  g_add.names.clear();
  g_add.layer.clear();
}

const std::vector<std::string>& HatchAddNames() { return g_add.names; }

bool HatchBorderAdopt(TEntRec& e) {
  if (!g_add.active || !AddIndexValid(g_add.type)) return false;
  if (!EntIntAttrSet(e, kHatchBorderAttr, 0)) return false;
  UndoNoteChanged(e);
  // FindHatched and LayerPatterns pass over an entity without this flag, whatever its attributes
  // hold.
  e.hatched = 0xFF;
  TEntRec source{};
  THatch h{};
  if (!FindHatched(g_add.names[size_t(g_add.type)], source, h)) return false;
  // The hatch lives in the attribute list, so copying the source's list brings it along; EntUpdate
  // then stores the record with its new list ends.
  if (!AtrCopyListLocal(source.firstAtr, source.lastAtr, e.firstAtr, e.lastAtr) || !EntUpdate(e)) return false;
  // The source's mirror tag links it with its own partner: the border is
  // linked with nothing, so a partner update cannot take the source's away.
  MirrorTagRemove(e);
  // Read again from the border itself, since h still holds the source's hatch and the changes
  // below belong to the border's copy.
  if (!EntFindHatch(e, h)) return false;
  h.ShowBoundary = 1;
  h.Colour.set(Dwg() ? Dwg()->pen.color : int16_t(0));
  return EntPutHatch(e, h);
}

}  // namespace sketch
