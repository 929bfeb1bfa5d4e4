// The host's object snap, grid, distance measure, trim, element and marker
// options on the kernel's own settings.
#include "sketchsrv/hostoptions.h"

#include <cmath>
#include <string_view>

#include "commands/edit2d/construct/constructcmds.h"
#include "commands/edit2d/trim/cornergeom.h"
#include "kernel/base/expr.h"
#include "kernel/base/globals.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "sketchsrv/bridge.h"
#include "sketchsrv/drawingsettings.h"
#include "sketchsrv/editmain.h"
#include "sketchsrv/kernelsetup.h"

namespace sketch {
namespace {

// Carries the host's option dialogs over to the kernel. A start call reports the values in force
// and types the command's keys through the bridge, and a change call checks the host's values and
// writes those that pass to the layer, the pen, the drawing or the trim and divide settings. Most
// values that fail their check leave the kernel's as they are, while the grid call refuses the
// whole change. Text crosses between the host's ANSI and the kernel's OEM form on the way.
TCommandBridge& B() { return CommandBridge(); }

// The host's snap arguments in their order and the snap kinds they stand for.
constexpr int16_t kOsnapBits[5] = {1, 6, 2, 3, 8};

constexpr int16_t kAngleDivisionsMax = 72;
// Smallest difference that counts as a new grid distance. The host sends back the text it was
// shown, which may be rounded, and that alone must not move the grid.
constexpr float kGridSame = 0.001f;  // internal units

int16_t UnitFormat() { return KernelGlobals ? KernelGlobals->UnitFormat : 0; }

int16_t UserLineTypes() {
  if (!KernelGlobals) return 0;
  const int16_t n = KernelGlobals->LineTypeCount;
  return n < 0 ? 0 : n;
}

bool ColourValid(int16_t c) { return c >= 1 && c <= 255; }
// With three user line types 1 to 7 pass; without any, 1 to 4.
bool LineTypeValid(int16_t t) { return t >= 1 && t <= 4 + UserLineTypes(); }
// NaN and infinity fail as well. The limit lies well below the largest float (about 3.4e38), so
// the later narrowing to float cannot overflow.
bool LengthValid(double v) { return std::isfinite(v) && v > 0 && v < 1e30; }

std::string ToAnsi(std::string_view oem) {
  std::string out;
  OemToAnsiStr(oem, out);
  return out;
}
std::string ToOem(std::string_view ansi) {
  std::string out;
  AnsiToOemStr(ansi, out);
  return out;
}

// A length as the edit line shows it (the form the reading takes back).
std::string LengthText(double v) {
  Str255 t;
  DisToStr(t, v, 255);
  return t.str();
}

// A typed grid distance: in the metric formats an expression is evaluated in
// the edit line's unit (what "1" reads as); plain lengths are read as the
// edit line reads them. False when the text is neither.
bool ReadDistance(const std::string& oem, double& value) {
  Str255 text(oem);
  double v = 0;
  bool isExpr = false;
  // Both conditions are needed: a text that evaluates without being an expression goes on to the
  // plain reading below.
  if (EvalLengthExpr(text, KernelGlobals ? KernelGlobals->AngleFormat : 0, v, isExpr) == 0 && isExpr) {
    double unit = 1;
    StrToDis(Str255("1"), unit);
    // The expression's result is a bare number in the edit line's unit. If "1" reads as 32
    // internal units, "2+3" becomes 5 * 32 = 160.
    value = v * unit;
    return true;
  }
  if (oem.empty()) return false;
  return StrToDis(Str255(oem), value);
}

// The current layer's colour follows the pen's; written only on a change.
void LayerColourFollow(int16_t colour) {
  TLyrRec l{};
  // Comparing first spares a layer write each time the host sends the same colour again.
  if (!GetCurrentLyr(l) || l.color == colour) return;
  l.color = colour;
  PutLyr(l);
}

void PenReport(int16_t* numUserLines, int16_t* linetype, int16_t* color, double* factor) {
  Out<int16_t>(numUserLines, UserLineTypes());
  const TOpenDrawing* d = Dwg();
  Out<int16_t>(linetype, d ? d->pen.linetype : 1);
  Out<int16_t>(color, d ? d->pen.color : 1);
  Out(factor, d ? double(d->pen.spacing) : 0.0);
}

void PenColourSet(int16_t colour) {
  if (!Dwg() || !ColourValid(colour)) return;
  // EditorCursorColour reads the layer's colour, so the drawing cursor takes the new pen colour
  // too.
  LayerColourFollow(colour);
  Dwg()->pen.color = colour;
}

void PenLineSet(int16_t linetype, double factor) {
  if (!Dwg()) return;
  // Line type and factor are judged separately; a bad one does not hold back the other.
  if (LineTypeValid(linetype)) Dwg()->pen.linetype = linetype;
  if (LengthValid(factor)) Dwg()->pen.spacing = float(factor);
}

int16_t g_trimSavedSelMode = 0;

void RegisterTexts() {
  // The initialiser runs on the first call only, so the text is registered once however often a
  // distance is shown. The table is static and outlives the call.
  static const bool done = [] {
    static const TResourceString kTexts[] = {{kResDistance, "Distanz: "}};
    RegisterResourceStrings(kTexts, 1);
    return true;
  }();
  (void)done;
}

}  // namespace

// ---- Object snap ----------------------------------------------------------------------------

void StartOsnp(int16_t* endp, int16_t* schnittp, int16_t* linmitte, int16_t* kreismitte, int16_t* senkrecht) {
  B().StartKeys(kBtOsnp);
  const uint16_t kinds = Dwg() ? Dwg()->SnapKinds : 0;
  // The order has to match kOsnapBits. Kinds of 0x42 have bits 1 and 6 set and report endp and
  // schnittp as 1, the rest as 0.
  int16_t* out[5] = {endp, schnittp, linmitte, kreismitte, senkrecht};
  for (int i = 0; i < 5; ++i) Out<int16_t>(out[i], (kinds >> kOsnapBits[i]) & 1u ? 1 : 0);
}

void ChangeOsnpSelection(int16_t endp, int16_t schnittp, int16_t linmitte, int16_t kreismitte, int16_t senkrecht) {
  if (!Dwg()) return;
  const int16_t values[5] = {endp, schnittp, linmitte, kreismitte, senkrecht};
  // Starting from the present word keeps the snap kinds that the host has no argument for.
  uint16_t kinds = Dwg()->SnapKinds;
  for (int i = 0; i < 5; ++i) {
    const uint16_t bit = uint16_t(1u << kOsnapBits[i]);
    // A value other than 0 or 1 leaves its kind as it is. With endp 1 and senkrecht 0, bit 1
    // (value 2) is set and bit 8 (value 256) is cleared.
    if (values[i] == 1) kinds = uint16_t(kinds | bit);
    else if (values[i] == 0) kinds = uint16_t(kinds & ~bit);
  }
  Dwg()->SnapKinds = kinds;
}

// ---- Grid and distance measure -----------------------------------------------------------------

void StartGrid(int16_t* gridSnap, int16_t* gridShow, int16_t* angSnap, int16_t* angDist, int16_t* scaletype,
               std::string& gridDist) {
  B().StartKeys(kBtGrid);
  TLyrRec l{};
  // Without a drawing or a current layer the switches and the division are reported as 0 and the
  // distance as empty text.
  const bool have = Dwg() && GetCurrentLyr(l);
  Out<int16_t>(gridSnap, have && l.snapgrid ? 1 : 0);
  Out<int16_t>(gridShow, have && l.lyrFlagB ? 1 : 0);
  Out<int16_t>(angSnap, Dwg() && Dwg()->oMode ? 1 : 0);
  Out<int16_t>(angDist, have ? l.lyrCount : 0);
  Out<int16_t>(scaletype, UnitFormat());
  gridDist = have ? ToAnsi(LengthText(l.snapdivs.x)) : std::string();
}

int16_t ChangeGridSelection(int16_t gridSnap, int16_t gridShow, int16_t angSnap, int16_t angDist, int16_t*,
                            std::string& gridDist) {
  double value = 0;
  if (!Dwg() || !ReadDistance(ToOem(gridDist), value)) return 0;
  // The host gets its distance back in the edit line's form before the range checks, so a readable
  // text is rewritten even when the call then returns 0. An unreadable one stays as typed.
  gridDist = ToAnsi(LengthText(value));
  TLyrRec l{};
  // Nothing has been written to the kernel up to here, so a bad distance or a division outside 1
  // to 72 changes no setting.
  if (!LengthValid(value) || angDist < 1 || angDist > kAngleDivisionsMax || !GetCurrentLyr(l)) return 0;
  const TLyrRec before = l;
  // Only 1 and 0 switch a field; another value means no change. The field's type is left open
  // because layer switches and the drawing's angle lock both pass through.
  auto flag = [](int16_t wanted, auto& field) {
    if (wanted == 1) field = 1;
    else if (wanted == 0) field = 0;
  };
  flag(gridSnap, l.snapgrid);
  flag(gridShow, l.lyrFlagB);
  flag(angSnap, Dwg()->oMode);
  l.lyrCount = angDist;
  // Snap and shown grid move together in x and y. From 10, a typed 10.0005 is ignored and 10.002
  // is taken.
  if (std::fabs(float(value) - l.snapdivs.x) > kGridSame)
    l.snapdivs.x = l.snapdivs.y = l.showdivs.x = l.showdivs.y = float(value);
  if (!PutLyr(l)) return 0;
  // The view shows the dot grid: it is drawn again when it changed.
  if (l.lyrFlagB != before.lyrFlagB || l.showdivs.x != before.showdivs.x) EditorKernelRedraw();
  return 1;
}

void PressDistMeas() { B().Break(), B().ShiftFn(10), B().Fn(7), B().Fn(4); }

void ShowDistance(const std::string& oemLength) {
  RegisterTexts();
  std::string prefix;
  GetResourceString(kResDistance, prefix);
  // The prefix is converted because the length arrives as OEM text and the two are joined into one
  // message.
  if (TEdit2DMain* e = CurrentEdit2D()) e->EditorNotifyDistance(ToOem(prefix) + oemLength);
  // Back to the grid command, whose dialog the host shows.
  B().Break(), B().ShiftFn(10), B().ShiftFn(1);
}

// ---- Trim ---------------------------------------------------------------------------------------

void StartTrim(int16_t* select, double* chamfr, double* filrad, int16_t* scaletype) {
  if (Dwg()) {
    // CancelTrim writes this word back, so each start needs its cancel before the next start.
    g_trimSavedSelMode = DrawingSettings().SelModeWord();
    DrawingSettings().SelModeWordSet(1);
  }
  B().StartKeys(kBtTrim);
  const TTrimSettings ts = TrimSettingsGet();
  Out<int16_t>(select, B().TrimModeGet());
  Out(chamfr, double(ts.chamfer1));
  Out(filrad, double(ts.filletRadius));
  Out<int16_t>(scaletype, UnitFormat());
}

void ChangeTrimSelection(int16_t select, const double* chamfr, const double* filrad) {
  if (select < 0 || select > 3) return;
  // A call that changes the mode only restarts the command: its chamfer and radius are not looked
  // at, and a further call with the same mode applies them.
  if (select != B().TrimModeGet()) {
    // The kernel's trim menu again, with the new mode's command.
    B().TrimModeSet(select);
    B().SetStepOf(kBtTrim, 2);
    B().Break();
    B().Fn(9);
    B().Fn(TrimModeKey(select));
    return;
  }
  if (!Dwg()) return;
  TTrimSettings ts = TrimSettingsGet();
  const TTrimSettings before = ts;
  // Compared as float, the form the settings are kept in; a double 0.1 would differ from its
  // stored float and look like a change. Unlike LengthValid this accepts 0. Both chamfer sides get
  // the one value.
  if (chamfr && float(*chamfr) != ts.chamfer1 && std::isfinite(*chamfr) && *chamfr >= 0 && *chamfr < 1e30)
    ts.chamfer1 = ts.chamfer2 = float(*chamfr);
  if (filrad && float(*filrad) != ts.filletRadius && std::isfinite(*filrad) && *filrad >= 0 && *filrad < 1e30)
    ts.filletRadius = float(*filrad);
  // The settings are written only when a length really changed.
  if (ts.chamfer1 != before.chamfer1 || ts.chamfer2 != before.chamfer2 || ts.filletRadius != before.filletRadius)
    TrimSettingsPut(ts);
}

void CancelTrim() {
  if (Dwg()) DrawingSettings().SelModeWordSet(g_trimSavedSelMode);
  B().CancelKeys(kBtTrim);
}

// ---- Element and marker ---------------------------------------------------------------------------

void StartElement(int16_t elementTyp, int16_t* numUserLines, int16_t* linetype, int16_t* color, int16_t* clkwise,
                  double* factor) {
  // The pen is reported before the keys start the command, so the host sees the values the command
  // begins with.
  PenReport(numUserLines, linetype, color, factor);
  Out<int16_t>(clkwise, B().ElementClockwiseGet() ? 1 : 0);
  B().StartKeys(kBtElement, elementTyp);
}

void ChangeElementSelection(int16_t linetype, int16_t color, int16_t clkwise, double factor) {
  PenColourSet(color);
  PenLineSet(linetype, factor);
  B().ElementClockwiseSet(clkwise != 0);
  B().Esc();
}

void GetElementProperties(int16_t* linetype, int16_t* color, double* factor) {
  PenReport(nullptr, linetype, color, factor);
}

void StartMarker(int16_t select, int16_t* numUserLines, int16_t* linetype, int16_t* color, double* factor,
                 int16_t* anzTeiler) {
  PenReport(numUserLines, linetype, color, factor);
  B().StartKeys(kBtMarker, select);
  Out<int16_t>(anzTeiler, Dwg() ? ConstructSettingsGet().divisions : int16_t(1));
}

void ChangeMarkerSelection(int16_t select, int16_t linetype, int16_t color, double factor, int16_t anzTeiler) {
  // Fewer than one division is ignored and the present number stays.
  if (Dwg() && anzTeiler >= 1) {
    TConstructSettings cs = ConstructSettingsGet();
    if (cs.divisions != anzTeiler) {
      cs.divisions = anzTeiler;
      ConstructSettingsPut(cs);
    }
  }
  PenColourSet(color);
  // Only marker mode 1 takes line type and factor; in the other modes the host's values for them
  // are dropped and just the colour applies.
  if (select == 1) PenLineSet(linetype, factor);
  B().Esc();
}

// ---- Identify ---------------------------------------------------------------------------------------

void GetProperties() { B().Char('I'); }

}  // namespace sketch
