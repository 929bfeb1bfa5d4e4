// The 3D change and explode commands: the change menu flips a change flag
// per value and asks for the value when the flag comes on; each selection
// then gets the flagged values as one undo step. Explode expands each
// selected entity into 3D lines or polygons on its own layer; the pieces
// are added and the source deleted in one undo step.
#include "commands/draw3d/change3d.h"

#include "commands/draw2d/curves/curveunit.h"

#include <cmath>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/draw3d/create3d.h"
#include "commands/draw3d/edit3d.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/geometry/matrix.h"

// ---- Change ------------------------------------------------------------------------

TChange3DValues Change3DInitial() {
  TChange3DValues v;
  // Without a drawing the pen values keep the defaults of TChange3DValues. No flag is set here.
  if (Dwg()) {
    const TLineAttr& pen = Dwg()->pen;
    v.colour = pen.color;
    v.linetype = pen.linetype;
    v.width = pen.width;
    v.overshoot = pen.ovrshut;
    v.factor = pen.spacing;
  }
  const TCreate3DSettings& k = Create3DSettings();
  v.segments1 = k.segments;
  v.segments2 = k.segments2;
  v.endOption = k.endOption;
  v.contour = Change3DContourFactor();
  return v;
}

// Handed out by reference: Change3DCmd writes the factor back after a change has been applied, and
// the next start of the command offers it again.
float& Change3DContourFactor() {
  static float factor = 1;
  return factor;
}

bool Change3DAnyFlag(const TChange3DValues& v) {
  for (uint8_t f : v.flags)
    if (f) return true;
  return false;
}

namespace {

// The kinds whose end option is kept in sol.clos. Torus and dome belong here too, although
// SegmentsField treats their divisions separately.
bool IsRoundSolid(int16_t kind) {
  return kind == VXEntAr3 || kind == VXEntCyl || kind == VXEntCon || kind == VXEntTor || kind == VXEntDom ||
         kind == VXEntTrn;
}

// The field of a solid parameter in e, or null when e's kind has none.
int16_t* SegmentsField(TEntRec& e, bool second) {
  // Torus, dome, surface and revolved entity have two divisions. A contour has only the first, as
  // do the round solids left for the default case, so asking a cylinder for the second gives null.
  switch (e.kind) {
    case VXEntTor:
    case VXEntDom: return second ? &e.sol.division2 : &e.sol.division1;
    case VXEntSrf: return second ? &e.srf.tdiv : &e.srf.sdiv;
    case VXEntRev: return second ? &e.rev.division2 : &e.rev.division1;
    case VXEntCnt: return second ? nullptr : &e.cnt.cdivs;
    default: return !second && IsRoundSolid(e.kind) ? &e.sol.division : nullptr;
  }
}

}  // namespace

// Returns how many flagged values e's kind has no field for. The five general attributes fit every
// record and never count: a plain line with colour, first segments and contour flagged gets the
// colour and returns 2.
int Change3DSetFields(const TChange3DValues& v, TEntRec& e) {
  const uint8_t* f = v.flags;
  if (f[kChColour]) e.color = v.colour;
  if (f[kChLinetype]) e.linetype = v.linetype;
  if (f[kChWidth]) e.width = v.width;
  if (f[kChFactor]) e.factor = v.factor;
  if (f[kChOvershoot]) e.ovrshut = v.overshoot;
  int missing = 0;
  // First pass for the first segment count, second pass for the second. The flags are independent,
  // so an entity can take one and miss the other.
  for (bool second : {false, true}) {
    if (!f[second ? kChSegments2 : kChSegments1]) continue;
    if (int16_t* field = SegmentsField(e, second)) *field = second ? v.segments2 : v.segments1;
    else ++missing;
  }
  if (f[kChContour]) {
    if (e.kind == VXEntCnt) e.cnt.cstiff = v.contour;
    else ++missing;
  }
  if (f[kChEndOption]) {
    if (IsRoundSolid(e.kind)) e.sol.clos = v.endOption;
    else ++missing;
  }
  return missing;
}

void Change3DOne(TDrawOpts& o, TEntRec& e, const TChange3DValues& v, TChange3DResult& r) {
  // The order matters: the entity is erased with its old look and noted for undo while the record
  // still holds the old values; only then are the fields set, the record written and the new look
  // drawn.
  DrawEntOpts(o, e, 0, 0);
  UndoNoteChanged(e);
  const int missing = Change3DSetFields(v, e);
  if (missing > 0) {
    // An entity that took only some of the values, or none, is still updated and counted; the
    // shortfall shows only in these two results.
    r.allApplied = false;
    r.notApplicable += missing;
  }
  EntUpdate(e);
  DrawEntOpts(o, e, 1, 0);
  r.lastKind = e.kind;
  ++r.count;
}

// Opens no undo step itself: the caller puts UndoBeginStep and UndoEndStep around it, so the whole
// selection is undone at once.
TChange3DResult Change3DApply(const TEntScan& scan, const TChange3DValues& v) {
  TChange3DResult r;
  // Switched back at the end, so the walk leaves its loop with break and never returns from inside
  // it.
  SetGaugeUsedColour(true);
  TDrawOpts o{};
  DrawOptsInitView(o);
  // The caller's scan is const and stays as selected; only this copy is narrowed to the usable
  // layers.
  TEntScan walk = scan;
  ScanUsableLayersOnly(walk);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    // ScanNext goes on from the record in e, so an entity that cannot be read ends the walk.
    if (!EntGet(e, a)) break;
    Change3DOne(o, e, v, r);
    // Asked after an entity is finished, so a break never leaves one half changed; those already
    // done stay changed and are counted.
    if (CheckUserBreak() != 0) {
      r.stopped = true;
      break;
    }
  }
  if (r.count != 1) {
    // Covers zero as well as several. The message takes a 16-bit number, so 40000 changed entities
    // are shown as 32767 while r.count keeps the full figure.
    ShowCountInfo(int16_t(r.count > 32767 ? 32767 : r.count));
  } else if (r.allApplied) {
    ShowEntTypeInfo(1355, r.lastKind);
  } else {
    ShortStr<255> t;
    // Only a single changed entity gets this message, with the number of values it could not take.
    // For larger selections the total is left in the result.
    MsgAddInt(t, 255, r.notApplicable);
    MsgAdd(t, 255, 6356);
    ShowInfoText(t);
  }
  SetGaugeUsedColour(false);
  return r;
}

namespace {

// The steps of 1031: the selection, the value inputs, the pushed view menu.
enum : int16_t {
  // Change3DCmd handles the selection, the line type and the view itself; whatever step is left
  // counts as a finished value input and goes to ChangeValueGiven.
  kSelect = 1, kColour = 3, kLineType = 4, kWidth = 5, kFactor = 6, kOvershoot = 7, kSegments1 = 8,
  kSegments2 = 9, kEndOption = 11, kContour = 12, kView = 13,
};

// The value inputs are given pointers into this state and fill it in before the command resumes,
// so the values cannot live in locals.
struct TChange3DState {
  int16_t step;
  int16_t linePage, lineChoice;
  TEntScan scan;
  TVec3 fence[36];
  TChange3DValues v;
  TSelectMsgArgRec sel;
  TColorArgRec colour;
  TPickKeysArgRec pick;
  TIntegerKeysArgRec integer;
  TGetLengthKeysArgs length;
  TRealKeysArgRec real;
  TYesNoFlagArgRec yesNo;
};

// The value keys by slot: F8..F10, Shift+F1..Shift+F6.
struct TChangeKey {
  int16_t slot, label;
  TChange3DField field;
  int16_t step;
};
// One table for both directions: ChangeShow draws the toggles from it and ChangeOnKey finds the
// flag and the input step. A new row also needs a case for its step in ChangeShow.
constexpr TChangeKey kChangeKeys[] = {
    {8, 3471, kChLinetype, kLineType},     {9, 3476, kChWidth, kWidth},
    {10, 3473, kChColour, kColour},        {11, 3472, kChFactor, kFactor},
    {12, 3657, kChOvershoot, kOvershoot},  {13, 4470, kChSegments1, kSegments1},
    {14, 4471, kChSegments2, kSegments2},  {15, 4548, kChContour, kContour},
    {16, 4700, kChEndOption, kEndOption},
};

int16_t ChangeShow(TChange3DState& s) {
  ShowMenuName(282);
  int16_t result = 0;
  if (s.step == kLineType) {
    ClearFunctionKeys();
    SetFunctionKeyMsg(20, 3480, true);
    RedrawFunctionKeys();
    // The pick works on a copy because it also reports function keys through this variable;
    // writing into v.linetype directly would put a key code there. The page is kept in the state,
    // so a page change survives the next showing.
    s.lineChoice = s.v.linetype;
    s.pick = TPickKeysArgRec{};
    CallPickFromKeys(&s.lineChoice, &s.linePage, 5239, 15, s.pick, result);
    return result;
  }
  if (s.step != kSelect) ClearFunctionKeys();
  switch (s.step) {
    case kColour:
      s.colour = TColorArgRec{};
      // Colour, width, lengths, segments and contour are written straight into s.v; on resume they
      // need at most a range fix.
      CallGetColor(5240, &s.v.colour, s.colour, result);
      return result;
    case kWidth:
      PromptMsg(5243);
      s.integer = TIntegerKeysArgRec{};
      CallGetIntegerKeys(0, &s.v.width, 2, 1, s.integer, result);
      return result;
    case kFactor:
    case kOvershoot:
      PromptMsg(s.step == kFactor ? 5241 : 5242);
      s.length = TGetLengthKeysArgs{};
      CallGetLengthKeys(0, s.step == kFactor ? &s.v.factor : &s.v.overshoot, 1, s.length, result);
      return result;
    case kSegments1:
    case kSegments2:
      PromptMsg(s.step == kSegments1 ? 5264 : 5265);
      s.integer = TIntegerKeysArgRec{};
      CallGetIntegerKeys(0, s.step == kSegments1 ? &s.v.segments1 : &s.v.segments2, 2, 1, s.integer, result);
      return result;
    case kEndOption:
      PromptMsg(5577);
      s.yesNo = TYesNoFlagArgRec{};
      // The answer comes back in the argument record, not in s.v, and ChangeValueGiven copies it
      // over.
      s.yesNo.answer = s.v.endOption;
      CallAskYesNoFlag(0, s.yesNo, result);
      return result;
    case kContour:
      PromptMsg(5412);
      s.real = TRealKeysArgRec{};
      CallGetRealKeys(0, 0, &s.v.contour, 1, s.real, result);
      return result;
    default: break;
  }
  // Steps without an input of their own end up here, so the selection is also the fallback.
  s.step = kSelect;
  ClearFunctionKeys();
  for (const TChangeKey& k : kChangeKeys) SetToggleKeyMsg(k.slot, k.label, s.v.flags[k.field] != 0, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  return Select3D(-261, s.scan, s.fence, s.sel);
}

int16_t ChangeOnKey(TChange3DState& s, int16_t key) {
  const int16_t slot = FnKeyIndex(key);
  if (slot == 20) return kResultDone;
  // When the view command is not built, slot 19 matches no row of the table below and the menu is
  // simply shown again.
  if (slot == 19 && CommandBuilt(kCmdView)) {
    s.step = kView;
    return kCmdView;
  }
  for (const TChangeKey& k : kChangeKeys) {
    if (k.slot != slot) continue;
    uint8_t& flag = s.v.flags[k.field];
    // Turning a flag on leads to its input; turning it off leaves the step at the selection and
    // keeps the value. Slot 10 pressed once sets the colour flag and step 3, pressed again it
    // clears the flag and asks nothing.
    flag = flag ? 0 : 1;
    if (flag) s.step = k.step;
    break;
  }
  return ChangeShow(s);
}

// A value input has ended: the value made fit where it has a range.
void ChangeValueGiven(TChange3DState& s) {
  switch (s.step) {
    case kSegments1: ClampCount36(s.v.segments1); break;
    case kSegments2: ClampCount36(s.v.segments2); break;
    // Reduces the answer to 0 or 1: anything but 1 counts as no.
    case kEndOption: s.v.endOption = s.yesNo.answer == 1 ? 1 : 0; break;
    case kContour: s.v.contour = std::fabs(s.v.contour); break;
    default: break;
  }
  s.step = kSelect;
}

}  // namespace

int16_t Change3DCmd(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TChange3DState, TStatePlace::kAligned> kPrompts{
      [](TChange3DState& s, void*) -> int16_t {
        // Flags and values are set up once per start. After each selection the command returns to
        // the menu with them unchanged, so the same change can be given to several selections
        // until slot 20 ends it.
        s.v = Change3DInitial();
        s.step = kSelect;
        return ChangeShow(s);
      },
      [](TChange3DState& s) -> int16_t {
        switch (s.step) {
          case kSelect:
            if (s.sel.resultKind != 0) return ChangeOnKey(s, s.sel.key);
            // Tested before the undo step is opened, so a selection with nothing flagged leaves no
            // empty step behind.
            if (!Change3DAnyFlag(s.v)) {
              InfoMsg(1612);
            } else {
              UndoBeginStep();
              Change3DApply(s.scan, s.v);
              UndoEndStep(3529);
              Change3DContourFactor() = s.v.contour;
            }
            break;
          case kLineType:
            // A chosen line type is taken, S10 leaves it as it was; a page change
            // or another key shows the line types again.
            if (s.pick.resultKind == 0) {
              // Only resultKind 0 means that lineChoice holds a line type; for resultKind 2 it
              // holds the key code tested below.
              s.v.linetype = s.lineChoice;
              s.step = kSelect;
            } else if (s.pick.resultKind == 2 && FnKeyIndex(s.lineChoice) == 20) {
              s.step = kSelect;
            }
            break;
          case kView: s.step = kSelect; break;
          default: ChangeValueGiven(s); break;
        }
        return ChangeShow(s);
      },
      [](TChange3DState& s) { s.step = 0; },
      CmdDrawingOpen,
      true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- Explode -----------------------------------------------------------------------

int16_t& Explode3DMode() {
  // Kept while the program runs, so the command starts with the mode used last.
  static int16_t mode = kExplodeLines;
  return mode;
}

void DrawOptsInitExpand(TDrawOpts& o) {
  // Must come first, as it fills the whole record and would overwrite the three switches cleared
  // below. Explode3DAll looks for a user break itself, between entities.
  DrawOptsInit(o);
  o.planSimplify = 0;
  o.linetypeSwitch = 0;
  o.pollBreak = 0;
}

namespace {

bool HeightsDiffer(float a, float b) { return std::fabs(a - b) > 1e-6f; }

// Texts in window fonts have no line geometry.
bool InWindowFont(const TEntRec& e) {
  // Text and dimensions carry the font in their record; a symbol is judged by its definition, read
  // from the entity's own file. A definition that cannot be read counts as having no window font.
  switch (e.kind) {
    case VXEntTxt: return e.text.WinFontNum != 0;
    case VXEntDim: return e.dim.WinFont != 0;
    case 35: return e.wdim.WinFont != 0;
    case VXEntSym: {
      TSymRec def{};
      return SymGetFrom(e.file, def, e.sym.symdef) && int16_t(def.serial) == 1;
    }
    default: return false;
  }
}

}  // namespace

bool Explode3DTakes(const TEntRec& e, int16_t mode) {
  if (e.user0 == 100) return false;
  // Line mode refuses only window fonts. Polygon mode goes by kind, and lines, circles, arcs and
  // ellipses must also have a height: a line from z 0 to z 3 is taken, one lying at z 2 is not.
  if (mode != kExplodePolygons) return !InWindowFont(e);
  switch (e.kind) {
    case VXEntLin: return HeightsDiffer(e.lin.pt1.z, e.lin.pt2.z);
    case VXEntCrc:
    case VXEntArc: return HeightsDiffer(e.arc.base, e.arc.hite);
    case VXEntEll: return HeightsDiffer(e.ell.base, e.ell.hite);
    case VXEntAr3: return e.sol.clos != 0;
    case VXEntPly: case VXEntCyl: case VXEntCon: case VXEntTor: case VXEntDom: case VXEntSrf:
    case VXEntBlk: case VXEntSlb: case VXEntTrn: case VXEntRev: case VXEntShl: case VXEntWall: return true;
    default: return false;
  }
}

namespace {

// What the line and polygon procedures add to: handed in the options' sink.
struct TExplodeContext {
  // Layer and pen belong to the entity being exploded, while added runs on over the whole walk.
  // Once failed is set it stays set.
  TLglAddr layer;
  TLineAttr pen;
  bool failed;
  int32_t added;
};

// The cast is unchecked: the options must have their sink set to a TExplodeContext before any
// expansion starts, as Explode3DAll does.
TExplodeContext& Context(TDrawOpts& o) { return *static_cast<TExplodeContext*>(o.sink); }

void AddPiece(TExplodeContext& c, TEntRec& e, const TLineAttr& pen) {
  // The undo note, the drawing and the count follow only a successful add, so a failed piece
  // leaves no trace in them.
  if (!EntAdd(e, pen, c.layer)) {
    c.failed = true;
    return;
  }
  UndoNoteAdded(e);
  DrawEnt(e, 1, 0);
  ++c.added;
}

void ExplodeLine(TDrawOpts& o, const TVec3& from, const TVec3& to, int16_t, const TLineAttr& pen,
                 const TMat4& m) {
  TExplodeContext& c = Context(o);
  // The procedure returns nothing and so cannot stop the expansion; after a failed add it lets the
  // remaining lines pass without adding them.
  if (c.failed) return;
  TEntRec e{};
  EntInit(e, VXEntLn3);
  e.lin.pt1 = from;
  e.lin.pt2 = to;
  // The line arrives in the coordinates of its part, and m carries both ends to where they belong
  // in the drawing.
  MatrixTransformCopy(e.lin.pt1, m);
  MatrixTransformCopy(e.lin.pt2, m);
  AddPiece(c, e, pen);
}

// The expansion needs a point procedure, but explode makes no entities from points, so they are
// dropped.
void ExplodeNoPoint(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

void ExplodePolygon(TDrawOpts& o, const TEntRec& face, const TEntRec&, uint8_t, const TMat4& m) {
  TExplodeContext& c = Context(o);
  if (c.failed) return;
  TEntRec e{};
  EntInit(e, VXEntPly);
  e.ply.npnts = int16_t(PolyRecordPoints(face));  // an open chain holds one point more than it counts
  // Copies and transforms the full array, so the extra point of an open chain needs no case of its
  // own.
  for (int i = 0; i < kPolyMaxPoints; ++i) {
    e.ply.poly[i] = face.ply.poly[i];
    e.ply.isln[i] = face.ply.isln[i];
    MatrixTransformCopy(e.ply.poly[i], m);
  }
  // Each piece is a bare face, without the thickness or slab setting its record could carry.
  e.ply.thick = TVec3{0, 0, 0};
  e.ply.slab = 0;
  // The polygon procedure is handed no pen, unlike ExplodeLine, so each face takes the one
  // Explode3DOne read from the source.
  const TLineAttr pen = c.pen;
  AddPiece(c, e, pen);
}

// One entity exploded: the pieces added, then the source deleted. When an
// add fails the source stays (drawn again) and the walk stops.
void Explode3DOne(TDrawOpts& o, TEntRec& e, int16_t mode, TExplode3DResult& r) {
  TExplodeContext& c = Context(o);
  DrawEnt(e, 0, 0);
  c.layer = e.layer;
  TMat4 unit;
  MatrixUnit(unit);
  // The context counts over all entities, so the difference gives this one's share: 12 before and
  // 18 after make 6 pieces.
  const int32_t before = c.added;
  if (mode == kExplodePolygons) {
    // Needed in this mode only: the line expansion passes a pen with each line.
    EntGetProps(e, c.pen);
    EntExpandPolygons(o, e, unit, ExplodePolygon, 0);
  } else {
    EntExpand(o, e, -2, 0, unit, ExplodeLine, ExplodeNoPoint);
  }
  r.added += c.added - before;
  if (c.failed) {
    r.failed = true;
    DrawEnt(e, 1, 0);
  } else {
    // The source is read again into a second record and deleted through that. The record e stays
    // as it was, because the caller's ScanNext still goes on from it.
    const TLglAddr at = e.own;
    TEntRec source{};
    if (EntGetChecked(source, at)) {
      UndoNoteDeleted(source);
      EntDelete(source);
    }
    ++r.count;
    r.lastKind = e.kind;
  }
  // The pieces of one entity are one group on its layer.
  LyrEndLastGroup(c.layer);
  LyrEndLastGroup(DwgCurLayer());
}

}  // namespace

TExplode3DResult Explode3DAll(const TEntScan& scan, int16_t mode) {
  TExplode3DResult r;
  TExplodeContext c{};
  SetGaugeUsedColour(true);
  TDrawOpts o{};
  DrawOptsInitExpand(o);
  o.sink = &c;
  TEntScan walk = scan;
  // The pieces are added to the drawing being walked. Without this the walk would reach them, and
  // since line mode also takes 3D lines it would explode its own output.
  ScanSkipAppended(walk);
  // Closes the group still open on the current layer, so that the first pieces do not join it.
  LyrEndLastGroup(DwgCurLayer());
  TEntRec e{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a) && !r.failed; a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    // Entities that the mode does not take stay in the drawing and are not counted.
    if (Explode3DTakes(e, mode)) Explode3DOne(o, e, mode, r);
    if (CheckUserBreak() != 0) {
      r.stopped = true;
      break;
    }
  }
  LyrEndLastGroup(DwgCurLayer());
  // A failed add is reported in place of the count, although entities exploded before it remain
  // exploded.
  if (r.failed) ReportAddFailed();
  else if (r.count == 1) ShowEntTypeInfo(236, r.lastKind);
  else ShowCountInfo(int16_t(r.count > 32767 ? 32767 : r.count));
  SetGaugeUsedColour(false);
  return r;
}

namespace {

struct TExplode3DState {
  int16_t step;
  TEntScan scan;
  TVec3 fence[36];
  TSelectMsgArgRec sel;
};

int16_t ExplodeShow(TExplode3DState& s) {
  // Step 1 means that a selection is being asked; the command sets step 2 before it hands over to
  // the view command.
  s.step = 1;
  ShowMenuName(571);
  ClearFunctionKeys();
  SetToggleKeyMsg(8, 4446, Explode3DMode() == kExplodeLines, true);
  SetToggleKeyMsg(9, 4447, Explode3DMode() == kExplodePolygons, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  return Select3D(-200, s.scan, s.fence, s.sel);
}

}  // namespace

int16_t Explode3DCmd(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TExplode3DState, TStatePlace::kAligned> kPrompts{
      [](TExplode3DState& s, void*) -> int16_t { return ExplodeShow(s); },
      [](TExplode3DState& s) -> int16_t {
        // Back from the view command s.sel still holds the key that started it. Reading it again
        // would start the view once more, so the menu is shown first.
        if (s.step != 1) return ExplodeShow(s);
        if (s.sel.resultKind == 0) {
          // All pieces added and all sources deleted for one selection lie between these two
          // calls, so one undo brings the whole selection back.
          UndoBeginStep();
          Explode3DAll(s.scan, Explode3DMode());
          UndoEndStep(3818);
          return ExplodeShow(s);
        }
        switch (FnKeyIndex(s.sel.key)) {
          case 8:
            Explode3DMode() = kExplodeLines;
            InfoMsg(5232);
            break;
          case 9:
            Explode3DMode() = kExplodePolygons;
            InfoMsg(5233);
            break;
          case 19:
            if (CommandBuilt(kCmdView)) {
              s.step = 2;
              return kCmdView;
            }
            break;
          case 20: return kResultDone;
          default: break;
        }
        return ExplodeShow(s);
      },
      nullptr, CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

void RegisterChange3DCommands() {
  static const TCmdEntry kTable[] = {{1031, &Change3DCmd}, {1032, &Explode3DCmd}};
  RegisterCommands(kTable, int(sizeof kTable / sizeof kTable[0]));
}
