// The quantities command (201): the summed lengths of the linear entities
// and their surfaces (length times height span), filtered by colour, line
// type and width, on the current layer or every layer that is on; the
// totals are shown on the info panel and can be written as texts.
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/measure/measurecmds.h"
#include "commands/draw2d/measure/resulttext.h"
#include "commands/draw2d/text/textcmds.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/linetypes.h"
#include "kernel/database/undo.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/polyvert.h"

namespace {

// Runs a menu loop in which a calculation walks the linear entities, adds up their lengths and
// surfaces, and keeps the totals for writing as texts. Show starts the input that belongs to the
// current state; when it returns, the step handler reads the matching member of the argument
// union, picks the next state and calls Show again. Calculate fills the totals through
// QuantitiesSum, which measures each entity with QuantityOf. Texts can be placed only after a
// calculation that found something, because valuePresent guards that path.
double ArcSweep(double start, double end) { return std::fabs(end - start); }

// Length of a polyline's vertex list: straight segments by their plan
// length, arcs by their sweep; the closing segment only when closed.
double PlineListLength(const TEntRec& e) {
  double sum = 0;
  TPolyvertRec v{};
  int guard = 0;
  // Each record carries both ends of its own segment, so one record at a time is enough. The guard
  // stops the walk after 1048576 records, so a chain that links back to itself cannot hang it.
  for (TLglAddr a = e.pln.firstVert; !IsNil(a) && guard++ < (1 << 20); a = v.next) {
    if (!PolyvertGetFrom(v, a, e.pln.firstVert, e.file)) break;
    // The last record holds the closing segment, so an open polyline must stop before adding it.
    if (v.last && !e.pln.pclos) break;
    if (v.kind == kVertStraight) {
      sum += std::sqrt(double(DistanceSquared2D(v.point, v.nextPoint)));
    } else if (v.kind == kVertArc) {
      TVec3 c;
      float r = 0, a0 = 0, a1 = 0;
      bool dir = false;
      // When no arc can be built from the bulge, the straight distance between the two points
      // counts instead.
      if (BulgeToArc(v.point, v.nextPoint, v.bulge, c, r, a0, a1, dir)) sum += ArcSweep(a0, a1) * r;
      else sum += std::sqrt(double(DistanceSquared2D(v.point, v.nextPoint)));
    }
    if (v.last) break;
  }
  return sum;
}

}  // namespace

// Length is measured in plan and height apart from it: a line from (0,0,0) to (3,4,2) gives length
// 5 and height 2, hence a surface of 10. For a kind it does not handle, both outputs stay
// untouched, so callers must test the result first.
bool QuantityOf(const TEntRec& e, double& length, double& height) {
  switch (e.kind) {
    case 1:
    case 8:
      length = std::sqrt(double(DistanceSquared2D(e.lin.pt1, e.lin.pt2)));
      height = std::fabs(double(e.lin.pt2.z) - e.lin.pt1.z);
      return true;
    case 2:
      length = 2 * std::numbers::pi * e.arc.Radius;
      height = std::fabs(double(e.arc.hite) - e.arc.base);
      return true;
    case 4:
      length = ArcSweep(e.arc.Startang, e.arc.Endang) * e.arc.Radius;
      height = std::fabs(double(e.arc.hite) - e.arc.base);
      return true;
    case 25:
      length = PlineListLength(e);
      height = std::fabs(double(e.pln.hite) - e.pln.base);
      return true;
    default: return false;
  }
}

bool QuantitiesSum(const TQuantityFilter& f, TQuantityTotals& out) {
  out = TQuantityTotals{};
  TEntScan scan{};
  ScanInit(scan);
  if (f.allLayers) ScanSetKind(scan, 1);
  for (int16_t k : {1, 8, 4, 2, 25}) ScanAddType(scan, k);
  TEntRec e{};
  // Summed in double and narrowed once at the end, so that many small lengths are not lost against
  // a large float total.
  double length = 0, surface = 0;
  bool broken = false;
  // ScanNext continues from the record in e, so the filters below may skip an entity but must not
  // change e.
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    // Tested before the filters, so the break key also works through long runs of entities that do
    // not match.
    if (f.checkBreak && CheckUserBreak() != 0) {
      broken = true;
      break;
    }
    if (f.byColour && e.color != f.colour) continue;
    if (f.byLineType && e.linetype != f.lineType) continue;
    if (f.byWidth && e.width != f.width) continue;
    double l = 0, h = 0;
    if (!QuantityOf(e, l, h)) continue;
    length += l;
    surface += l * h;
    // Set only for an entity that was counted, which tells an empty selection from one whose sums
    // are zero.
    out.found = true;
  }
  out.length = float(length);
  out.surface = float(surface);
  return !broken;
}

namespace {

// The five text states must directly follow kPlace in the order of keys F1 to F5: the code adds
// the key number to kPlace to get the state and subtracts kPlace to get the parameter number.
enum : int32_t {
  kMenu = 1, kColour = 2, kLineType = 3, kWidth = 4, kPlace = 5, kTextSize = 6, kTextAngle = 7,
  kTextWeight = 8, kTextSlant = 9, kTextAspect = 10, kChoose = 11,
};

struct TQuantitiesState {
  int32_t state;
  uint8_t valuePresent;
  TQuantityFilter filter;
  int16_t choiceState;
  int16_t textPrompt;
  int16_t writeWhat;
  int16_t workingLineType;
  TQuantityTotals totals;
  float aspect;
  // The inputs share this storage, so only the member of the input just run may be read, and
  // anything needed later must be copied out before the next one starts.
  union {
    TIdleDrawArgRec idle;
    TColorArgRec colour;
    TPickKeysArgRec pick;
    TIntegerKeysArgRec integer;
    TPointArgRec point;
    TResultTextArgs text;
  } arg;
};

// Message 22 fills the place of every filter that is off, and of the layer when all layers count.
void ShowFilterLine(const TQuantitiesState& s) {
  ShortStr<255> t, v;
  MsgSet(t, 255, 23);
  MsgAdd(t, 255, s.filter.allLayers ? 22 : 27);
  MsgAddStr(t, 255, ";");
  MsgAdd(t, 255, 24);
  if (s.filter.byColour) {
    ColorNameText(s.filter.colour, true, v, 255);
    MsgAddStr(t, 255, v.view());
  } else {
    MsgAdd(t, 255, 22);
  }
  MsgAddStr(t, 255, ";");
  MsgAdd(t, 255, 25);
  if (s.filter.byLineType) AppendLineTypeName(t, 255, s.filter.lineType);
  else MsgAdd(t, 255, 22);
  MsgAddStr(t, 255, ";");
  MsgAdd(t, 255, 26);
  if (s.filter.byWidth) MsgAddInt(t, 255, s.filter.width);
  else MsgAdd(t, 255, 22);
  MsgAddStr(t, 255, ";");
  ShowStatusText(2, t);
}

// Leaves the state at the menu, so the following Show draws it again, now with F1 if something was
// found. The old result is dropped first, and the totals replace the filter line on the same
// status line.
void Calculate(TQuantitiesState& s) {
  s.valuePresent = 0;
  ClearFunctionKeys();
  RedrawFunctionKeys();
  PromptMsg(33);
  SetGaugeUsedColour(true);
  s.filter.checkBreak = true;
  QuantitiesSum(s.filter, s.totals);
  ShortStr<255> t, v;
  if (s.totals.found) {
    MsgSet(t, 255, 1214);
    MsgAddDis(t, 255, s.totals.length);
    MsgAddStr(t, 255, "   ");
    MsgAdd(t, 255, 1215);
    AreaToStr(v, s.totals.surface);
    MsgAddStr(t, 255, v.view());
    s.valuePresent = 1;
  } else {
    MsgSet(t, 255, 31);
  }
  ShowStatusText(2, t);
  SetGaugeUsedColour(false);
}

void WriteTotal(TQuantitiesState& s, const TVec3& at) {
  ShortStr<255> t;
  // Choice 3 writes the length first; the step handler then sets writeWhat to 0, so the second
  // call takes the surface branch.
  if (s.writeWhat == 1 || s.writeWhat == 3) LenToStr(t, s.totals.length);
  else AreaToStr(t, s.totals.surface);
  if (WriteResultText(t, at, 3431)) s.valuePresent = 0;
}

int16_t Idle(TQuantitiesState& s) {
  int16_t result = 0;
  s.arg.idle = TIdleDrawArgRec{};
  CallIdleDraw(0, s.arg.idle, result);
  return result;
}

int16_t Show(TQuantitiesState& s) {
  ShowMenuName(240);
  int16_t result = 0;
  switch (s.state) {
    case kMenu:
      ClearFunctionKeys();
      if (s.valuePresent) SetFunctionKeyMsg(1, 3431, true);
      SetToggleKeyMsg(2, 3344, s.filter.byColour, true);
      SetToggleKeyMsg(3, 3278, s.filter.byLineType, true);
      SetToggleKeyMsg(4, 3337, s.filter.byWidth, true);
      SetToggleKeyMsg(6, 3720, s.filter.allLayers, true);
      SetFunctionKeyMsg(10, 3372, true);
      SetExitKey();
      RedrawFunctionKeys();
      ShowMenuName(558);
      PromptMsg(32);
      return Idle(s);
    case kColour:
      CallGetColor(670, &s.filter.colour, s.arg.colour, result);
      return result;
    case kLineType:
      ClearFunctionKeys();
      SetFunctionKeyMsg(20, 3480, true);
      // The pick works on a copy, so a cancelled pick leaves the filter's line type as it was.
      s.workingLineType = s.filter.lineType;
      CallPickFromKeys(&s.workingLineType, &s.choiceState, 224, 16, s.arg.pick, result);
      return result;
    case kWidth:
      CallGetIntegerKeys(1058, &s.filter.width, 2, 1, s.arg.integer, result);
      return result;
    case kChoose:
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 3586, true);
      SetFunctionKeyMsg(2, 3831, true);
      SetFunctionKeyMsg(3, 3408, true);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(794);
      return Idle(s);
    case kPlace:
      ResultTextKeys();
      PromptMsg(s.textPrompt);
      KernelGlobals->TextCursorOn = 1;
      s.arg.point = TPointArgRec{};
      CallGetPoint(0, s.arg.point, result);
      return result;
    case kTextSize:
    case kTextAngle:
    case kTextWeight:
    case kTextSlant:
    case kTextAspect: return AskResultTextParam(int16_t(s.state - kPlace), true, s.aspect, s.arg.text);
    default: return kResultDone;
  }
}

// Returns false only for the exit key. Switching a filter on leads to the input of its value, and
// the filter line is refreshed after that; switching it off needs no input, so the line is
// refreshed at once.
bool StepMenu(TQuantitiesState& s) {
  switch (FnKeyIndex(s.arg.idle.key)) {
    case 1:
      if (s.valuePresent) s.state = kChoose;
      // Entering the choice uses up the result: back in the menu, F1 is offered again only after a
      // new calculation.
      s.valuePresent = 0;
      break;
    case 2:
      s.filter.byColour ^= 1;
      if (s.filter.byColour) s.state = kColour;
      else ShowFilterLine(s);
      break;
    case 3:
      s.filter.byLineType ^= 1;
      if (s.filter.byLineType) s.state = kLineType;
      else ShowFilterLine(s);
      break;
    case 4:
      s.filter.byWidth ^= 1;
      if (s.filter.byWidth) s.state = kWidth;
      else ShowFilterLine(s);
      break;
    case 6:
      s.filter.allLayers ^= 1;
      ShowFilterLine(s);
      break;
    case 10: Calculate(s); break;
    case 20: return false;
    default: break;
  }
  return true;
}

// The first handler sets up the state, the second runs after each input, and the third cleans up
// when the command is ended from outside its menu.
int16_t CmdQuantities(uint8_t mode, void* state, void*) {
  static constexpr TCmdModes<TQuantitiesState, TStatePlace::kAligned> kFrame{
      [](TQuantitiesState& s, void*) -> int16_t {
        s = TQuantitiesState{};
        s.filter.lineType = s.filter.width = s.filter.colour = 1;
        s.state = kMenu;
        ShowFilterLine(s);
        return Show(s);
      },
      [](TQuantitiesState& s, void*) -> int16_t {
        switch (s.state) {
          case kMenu:
            if (!StepMenu(s)) {
              ShowStatusText(2, ShortStr<1>());
              return kResultDone;
            }
            break;
          case kLineType:
            if (s.arg.pick.resultKind == 0) s.filter.lineType = s.workingLineType;
            s.choiceState = 0;
            ShowFilterLine(s);
            s.state = kMenu;
            break;
          case kColour:
          case kWidth:
            ShowFilterLine(s);
            s.state = kMenu;
            break;
          case kChoose: {
            const int16_t slot = FnKeyIndex(s.arg.idle.key);
            // Any other key leaves the state alone, so Show asks the same question again.
            if (slot >= 1 && slot <= 3) {
              s.writeWhat = slot;
              s.textPrompt = slot == 2 ? 1217 : 1216;
              s.state = kPlace;
            } else if (slot == 20) {
              s.state = kMenu;
            }
            break;
          }
          case kPlace: {
            KernelGlobals->TextCursorOn = 0;
            const TPointArgRec& p = s.arg.point;
            if (p.resultKind == 0) {
              WriteTotal(s, p.point);
              // With both totals chosen, the state stays at kPlace and only the prompt changes, so
              // a second point is asked for the surface.
              if (s.writeWhat == 3) {
                s.writeWhat = 0;
                s.textPrompt = 1217;
              } else {
                s.state = kChoose;
              }
            } else {
              const int16_t slot = FnKeyIndex(p.keyCode);
              // For example F2 gives 5 + 2 = 7, the text angle.
              if (slot >= 1 && slot <= 5) s.state = kPlace + slot;
              else if (slot == 20) s.state = kMenu;
            }
            break;
          }
          case kTextAspect:
            StoreResultTextAspect(s.aspect);
            s.state = kPlace;
            break;
          // The other text inputs have already written their values into the text settings, so
          // only the position input has to be resumed.
          default: s.state = kPlace; break;
        }
        return Show(s);
      },
      [](TQuantitiesState&, void*) -> int16_t {
        // The command can end during the position input, so the text cursor is switched off here
        // too.
        KernelGlobals->TextCursorOn = 0;
        ShowStatusText(2, ShortStr<1>());
        return kResultDone;
      },
      CmdDrawingOpen, true};
  return RunCmdModes(kFrame, mode, state, nullptr);
}

}  // namespace

void RegisterQuantitiesCommand() { RegisterCommand(kCmdQuantities, CmdQuantities); }
