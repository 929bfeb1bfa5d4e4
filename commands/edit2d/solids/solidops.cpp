// The solid operations command (solidops.h).
//
// Steps: 1 main menu (first operand), 2 second operand, 3 the operation's
// result read, 4 faces grouped or dissolved, 5 measuring, 6 settings,
// 7 tolerance, 8 option, 9 the measured values read, 10 to 15 placing the
// measured text and its parameters, 16 the centre of gravity, 17 epsilon,
// 20 a global key. Steps 0, 18, 19 and from 21 on end the command.
#include "commands/edit2d/solids/solidops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/database/layercmds.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "commands/draw2d/snap/cursorfig.h"
#include "commands/draw2d/measure/resulttext.h"
#include "commands/edit2d/construct/constructcmds.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/solids/solidmodeller.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layerops.h"
#include "kernel/database/layers.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/selsets.h"
#include "kernel/database/symbols.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/grouphelp.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/transform.h"

namespace {

constexpr int16_t kCmdSolidOps = 1101;
// Set 15 works in two turns during one operation: TakeResult fills it with the operands, clears
// it, then fills it with the faces that reached the target layer.
constexpr int16_t kSetResult = 15;
constexpr int16_t kMenuMain = 954, kMenuFaces = 959, kMenuMeasure = 960, kMenuGroupSep = 570;

// Prompts and infos.
constexpr int16_t kPromptFirst = 2474, kPromptSecond = 2475, kPromptMeasure = 2486, kPromptSettings = 2487,
                  kPromptTolerance = 2488, kPromptOption = 2489, kPromptCentre = 1522, kPromptTextAt = 368,
                  kPromptGroup = 338, kPromptDissolve = 1453;
constexpr int16_t kInfoReread = 2472, kInfoNotFaces = 2490, kMsgVolume = 2495, kMsgArea = 2496,
                  kMsgDissolved = 2520, kMsgGrouped = 2521;
// The count's Czech forms: 1 plocha, 2 to 4 plochy; 2520 and 2521 hold the
// form for 0 and 5 or more.
constexpr int16_t kMsgDissolvedOne = 8980, kMsgDissolvedFew = 8981, kMsgGroupedOne = 8982, kMsgGroupedFew = 8983;
// Our own: the result being taken over, the menu key of the 3D edit menu,
// undo labels, a result that holds no solid.
constexpr int16_t kPromptResult = 8700, kUndoOperation = 8702, kInfoNoSolid = 8703, kUndoFaces = 8704,
                  kUndoCentre = 8705, kUndoText = 3431;

// The values take part in arithmetic: steps 11 to 15 are kStPlace plus the function key slot 1 to
// 5, and Ends compares against kStEscape. A new step has to keep these ranges intact.
enum : int32_t {
  kStEnd = 0, kStMain = 1, kStSecond = 2, kStResult = 3, kStFaces = 4, kStMeasure = 5, kStSettings = 6,
  kStTolerance = 7, kStOption = 8, kStMeasured = 9, kStPlace = 10, kStTextSize = 11, kStTextAspect = 15,
  kStCentre = 16, kStEpsilon = 17, kStEscape = 20,
};

// AnswerMeasure, Answer and the epsilon step compare and subtract these codes, so F1 to F10 have
// to stay consecutive.
constexpr int16_t kF1 = kKeyF1, kF2 = kKeyF1 + 1, kF3 = kKeyF1 + 2, kF4 = kKeyF1 + 3, kF5 = kKeyF1 + 4,
                  kF6 = kKeyF1 + 5, kF7 = kKeyF1 + 6, kF8 = kKeyF1 + 7, kF9 = kKeyF1 + 8, kF10 = kKeyF1 + 9,
                  kShiftF9 = 348, kExit = kKeyShiftF10;

// Everything the command remembers between two calls. Show fills arg and starts an input, and the
// next call reads it in Answer. The layer temp, the kept attribute list and paths belong to the
// state and are released by FreeTemp, FreeKeptAttrs and Leave.
struct TSolidOpsState {
  int32_t step, savedStep;
  int16_t escKey;
  TEntRec first, second;
  // Means that the newest undo step is the solid operation, so F7 in the main menu may undo it.
  // Whatever adds another undo step in this command has to reset it to 0.
  uint8_t resultExists;
  uint8_t dissolve;
  // target is the layer the result goes to, temp the layer the modeller's file is loaded into.
  // temp is nil while no load is pending.
  TLglAddr target, temp;
  // A copy of the first operand's attribute list, made before the operand is deleted, so that the
  // result can inherit it.
  TLglAddr keptFirstAtr, keptLastAtr;
  TEntScan scan;
  TVec3 fence[36];
  float aspect;
  ShortStr<255> volumeText, areaText, shownText;
  TVec3 centre;
  int16_t savedView;
  TSolidPaths* paths;  // built at entry
  // The members share one storage, so just the one that the last Show filled may be read. Answer
  // relies on s.step still naming the step that filled it.
  union TArgs {
    TArgs() : point{} {}
    TPointArgRec point;
    TSelectMsgArgRec sel;
    TIdleDrawArgRec idle;
    TEscapeArgRec esc;
    TLyrLoadArgRec load;
    TResultTextArgs text;
  } arg;
};

TKernelGlobals& G() { return *KernelGlobals; }

// When set, EnterSolidOps copies these paths instead of building them. The pointer is kept as it
// is, so the object has to outlive later entries into the command.
const TSolidPaths* g_paths = nullptr;

// ---- Groups ------------------------------------------------------------------------------

// Calls f for each member of the entity's group, from its first member on;
// f answers false to stop.
template <typename F>
bool ForEachMember(const TEntRec& e, F f) {
  // Reads the entity afresh, steps back to the first member and follows next until the end flag or
  // a nil link. True means the whole group was walked; a callback that answers false, a failed
  // read or a chain without an end gives false.
  TEntRec m{};
  if (!EntGet(m, e.own) || !EntGetGroupFirst(m)) return false;
  // The bound of 1,000,000 members ends the walk when damaged links form a ring.
  for (int guard = 0; guard < 1000000; ++guard) {
    if (!f(m)) return false;
    if (m.last || IsNil(m.next)) return true;
    // Copied out first because EntGet overwrites m, the record that holds the link.
    const TLglAddr next = m.next;
    if (!EntGet(m, next)) return false;
  }
  return false;
}

// Draws (mode 1) or erases (mode 0) a solid: a face group member by member.
void SolidDraw(const TEntRec& e, int16_t mode) {
  if (e.kind == 14) {
    ForEachMember(e, [&](TEntRec& m) {
      DrawEnt(m, mode, 0);
      return true;
    });
    return;
  }
  // DrawEnt gets a copy because the caller's record is const.
  TEntRec copy = e;
  DrawEnt(copy, mode, 0);
}

// ---- Picking ------------------------------------------------------------------------------

// A closed solid at the point into e; a face group is given by its first
// member and must be faces of a solid throughout. Says why not.
bool SolidPick(const TVec3& at, TEntRec& e) {
  TEntScan scan;
  ScanInitDefault(scan);
  for (int16_t k : {16, 17, 19, 20, 23, 24, 14, 22}) ScanAddType(scan, k);
  if (!EntPick(e, at, scan, true, false)) return false;
  // A positive value is the number of the message that gives the reason; -1 is a kind that is no
  // solid and is refused without a word.
  const int16_t why = SolidClosedMsg(e);
  if (why > 0) {
    InfoMsg(why);
    return false;
  }
  if (why < 0) return false;
  if (e.kind != 14) return true;
  TEntRec firstMember{};
  // The walk stops at the first face without the solid mark, which makes faces false. The first
  // member is caught on the way, while firstMember.own is still nil.
  bool faces = ForEachMember(e, [&](TEntRec& m) {
    if (IsNil(firstMember.own)) firstMember = m;
    return SolidFaceMarked(m);
  });
  if (!faces) {
    InfoMsg(kInfoNotFaces);
    return false;
  }
  // Whichever face was hit, the group is now named by its first member. AnswerSecond depends on
  // this when it compares addresses to see whether the same solid was picked twice.
  e = firstMember;
  return true;
}

// ---- The job ------------------------------------------------------------------------------

bool BoxSize(const TEntRec& e, float& size) {
  // lo.x above hi.x marks a box that holds nothing. If it is still so after the merge, the entity
  // has no extents and size stays untouched. Otherwise size is the longest edge: a box of 40 by 25
  // by 10 gives 40.
  TVec3 lo{}, hi{};
  lo.x = 1;
  hi.x = -1;
  EntExtentsMerge(e, lo, hi, 1);
  if (hi.x < lo.x) return false;
  size = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
  return true;
}

std::string DrawingFileName() {
  Str255 name;
  if (CurDwgFile()) PageFileName(CurDwgFile(), name.b, Str255::cap);
  return name.str();
}

// Runs the modeller on the two solids (the same one twice for measuring).
bool RunModeller(TSolidOpsState& s, int16_t operation, const TEntRec& a, const TEntRec& b) {
  // The job carries one size range over both solids. With sizes 12 to 40 in the first and 5 to 30
  // in the second, smallest becomes 5 and largest 40. A solid without extents stops the job before
  // anything is written or started.
  float lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
  if (!SolidSizeRange(a, lo1, hi1) || !SolidSizeRange(b, lo2, hi2)) return false;
  TSolidJob job;
  job.drawingFile = DrawingFileName();
  // The modeller finds the solids by their addresses in the drawing's file; for a face group this
  // is the address of its first member, as SolidPick returns it.
  job.first = a.own;
  job.second = b.own;
  job.operation = operation;
  job.secondResult = s.paths->secondResult;
  job.option = G().SolidOption;
  job.tolerance = G().SolidTolerance;
  job.thirdPath = s.paths->third;
  job.startMode = G().ExtProgStartMode;
  job.epsilon = G().SolidEpsilon;
  job.smallest = std::min(lo1, lo2);
  job.largest = std::max(hi1, hi2);
  return SolidModellerRun(*s.paths, job, kSolidTimeLimitMs) == kSolidDone;
}

// ---- Taking the result --------------------------------------------------------------------

// The operand leaves the drawing for the scratch layer: a copy goes there
// (remembering its layer when that is not the current one), the original
// is noted for undo and deleted. A face group goes member by member.
bool SolidToScratch(const TEntRec& e, const TLglAddr& scratch) {
  unsigned char name[256];
  GetMsgText(166, name, 255);
  // The addresses are collected before anything is changed, because deleting members while
  // following their links would break the walk.
  std::vector<TLglAddr> members;
  if (e.kind == 14) {
    if (!ForEachMember(e, [&](TEntRec& m) {
          members.push_back(m.own);
          return true;
        }))
      return false;
  } else {
    members.push_back(e.own);
  }
  // A failed copy or delete is remembered but does not stop the loop, so the remaining members
  // still leave the drawing. A member that cannot be read ends the function at once.
  bool ok = true;
  for (const TLglAddr& at : members) {
    TEntRec m{};
    if (!EntGet(m, at)) return false;
    SelSetAdd(kSetResult, m);
    TEntRec copy{};
    if (EntCopy(m, copy, 1)) {
      // The copy is about to get the scratch layer as its layer, so the original one is kept in an
      // attribute of kind 6 named by message 166. Without that attribute the layer was the current
      // one.
      if (!LglAddrEqual(m.layer, DwgCurLayer())) {
        TAtrRec atr;
        AtrInit(atr, 6);
        StrFromView(atr.name, 12, StrView(name));
        atr.addr = m.layer;
        AtrAdd(atr, copy.firstAtr, copy.lastAtr);
      }
      copy.layer = scratch;
      // The update stands before ok in the expression so that it runs even after an earlier
      // failure; the delete below is written the same way.
      ok = EntUpdateInPlace(copy) && ok;
    } else {
      ok = false;
    }
    DrawEnt(m, 0, 0);
    // Noted while the record still exists; after EntDelete there would be nothing left to note.
    UndoNoteDeleted(m);
    ok = EntDelete(m) && ok;
  }
  LyrEndLastGroup(scratch);
  return ok;
}

// Moves the loaded result onto the target layer with copies of the kept
// attributes, notes it for undo and puts it into the result set. Gives the
// count moved.
int32_t ResultToTarget(TSolidOpsState& s, const TLglAddr& temp) {
  TLyrRec t;
  if (!GetLyr(temp, t) || IsNil(t.firstEnt)) return 0;
  // The result is taken as one group, the one the layer's first entity belongs to. Its addresses
  // are gathered first because EntMoveToLayer relinks the members.
  std::vector<TLglAddr> members;
  TEntRec first{};
  if (!EntGet(first, t.firstEnt)) return 0;
  ForEachMember(first, [&](TEntRec& m) {
    members.push_back(m.own);
    return true;
  });
  // Has to come before the first move, while the target layer's last entity is still one of its
  // own and not a face of the result.
  EndGroupNoted(s.target);
  int32_t count = 0;
  for (size_t i = 0; i < members.size(); ++i) {
    TEntRec m{};
    // On a failure the loop stops and the members not yet moved stay on the temporary layer, where
    // FreeTemp removes them. The count then tells how many arrived.
    if (!EntGet(m, members[i])) break;
    if (!EntMoveToLayer(m, s.target)) break;
    // The attributes that came with the modeller's file are dropped, and the member gets its own
    // copy of the first operand's list, so deleting one member later does not touch the others.
    AtrDeleteAll(CurDwgFile(), m.firstAtr, m.lastAtr);
    if (!IsNil(s.keptFirstAtr)) AtrCopyListLocal(s.keptFirstAtr, s.keptLastAtr, m.firstAtr, m.lastAtr);
    // The end flag goes to the final member alone: with six members, i = 5 gets 1 and the others
    // 0, which keeps them one group.
    m.last = i + 1 == members.size() ? 1 : 0;
    EntUpdateInPlace(m);
    UndoNoteAdded(m);
    SelSetAdd(kSetResult, m);
    DrawEnt(m, 1, 0);
    ++count;
  }
  LyrEndLastGroup(s.target);
  return count;
}

// The handles are nil afterwards, so a repeated call does nothing. Without an open drawing file
// the list is not deleted, just forgotten.
void FreeKeptAttrs(TSolidOpsState& s) {
  if (!IsNil(s.keptFirstAtr) && CurDwgFile()) AtrDeleteAll(CurDwgFile(), s.keptFirstAtr, s.keptLastAtr);
  SetNil(s.keptFirstAtr);
  SetNil(s.keptLastAtr);
}

void FreeTemp(TSolidOpsState& s) {
  if (IsNil(s.temp)) return;
  TLyrRec t;
  if (GetLyr(s.temp, t)) {
    LyrClearEntities(s.temp);
    // The layer record is read again because clearing the entities changed it; freeing by the
    // earlier copy would use outdated links.
    if (GetLyr(s.temp, t)) LyrFreeRecord(t);
  }
  SetNil(s.temp);
}

// Step 3's answer: the operands go only once the result holds a solid.
void TakeResult(TSolidOpsState& s) {
  PromptMsg(kPromptResult);
  TLyrRec t;
  // Just the answer 0 counts as loaded, and an empty layer counts as no result. The operands are
  // then read again by address, since their records in the state date from the picks.
  const bool loaded = s.arg.load.result == 0 && GetLyr(s.temp, t) && !IsNil(t.firstEnt);
  TEntRec first{}, second{};
  if (!loaded || !EntGet(first, s.first.own) || !EntGet(second, s.second.own)) {
    if (loaded) InfoMsg(kInfoReread);
    else InfoMsg(kInfoNoSolid);
    // Both operands were erased from the screen when picked but are still in the drawing, so
    // giving up means drawing them again and dropping what was loaded.
    SolidDraw(s.first, 1);
    SolidDraw(s.second, 1);
    FreeTemp(s);
    FreeKeptAttrs(s);
    return;
  }
  SelSetClear(kSetResult);
  TOpenDrawing* d = Dwg();
  // The scratch layer holds the operands of one operation; those of the previous one go before the
  // new ones arrive.
  if (!IsNil(d->scratchLayer)) LyrClearEntities(d->scratchLayer);
  // Removing the operands and adding the result form a single undo step, which lets F7 in the main
  // menu bring back the state before the operation with one UndoStepGlobal.
  UndoBeginStep();
  const bool moved = IsNil(d->scratchLayer) ? false : (SolidToScratch(first, d->scratchLayer) &&
                                                       SolidToScratch(second, d->scratchLayer));
  if (IsNil(d->scratchLayer)) {
    // No scratch layer: the operands are deleted, undo brings them back.
    for (const TEntRec* op : {&first, &second}) {
      std::vector<TLglAddr> at;
      ForEachMember(*op, [&](TEntRec& m) {
        at.push_back(m.own);
        return true;
      });
      for (const TLglAddr& a : at) {
        TEntRec m{};
        if (!EntGet(m, a)) continue;
        DrawEnt(m, 0, 0);
        UndoNoteDeleted(m);
        EntDelete(m);
      }
    }
  }
  // The set still names the operands, which are now deleted. It is emptied so that it ends up
  // holding the result alone.
  SelSetClear(kSetResult);
  const int32_t count = ResultToTarget(s, s.temp);
  UndoEndStep(kUndoOperation);
  // Undo by F7 is offered if at least one face arrived and the operands were moved to the scratch
  // layer without a failure, or there is no such layer.
  s.resultExists = count > 0 && (moved || IsNil(d->scratchLayer)) ? 1 : 0;
  if (count > 0) ShowCountMsg(count);
  FreeTemp(s);
  FreeKeptAttrs(s);
}

// ---- Measuring ----------------------------------------------------------------------------

void ShowText(const ShortStr<255>& t) { ShowInfoText(t); }

void ReadMeasured(TSolidOpsState& s) {
  TLyrRec t;
  s.volumeText = "";
  s.areaText = "";
  // The measured values are attributes of the result file's layer.
  if (s.arg.load.result == 0 && LyrLoadFileAttrs(Str255(s.paths->result), s.temp) == 0 && GetLyr(s.temp, t)) {
    float volume = 0, area = 0;
    bool hasVolume = false, hasCentre = false;
    SolidResultsRead(t, volume, area, s.centre, hasVolume, hasCentre);
    if (hasVolume) {
      ShortStr<255> v;
      MsgSet(s.volumeText, 255, kMsgVolume);
      VolumeToStr(v, volume);
      MsgAddStr(s.volumeText, 255, v.view());
      MsgSet(s.areaText, 255, kMsgArea);
      AreaToStr(v, area);
      MsgAddStr(s.areaText, 255, v.view());
    }
  }
  FreeTemp(s);
  s.shownText = s.areaText;
  // The line reads area, a space, volume. The space is left out when both are empty, so a failed
  // measurement leaves shownText with length 0, which AnswerMeasure tests before placing it.
  if (s.shownText.len() || s.volumeText.len()) MsgAddStr(s.shownText, 255, " ");
  MsgAddStr(s.shownText, 255, s.volumeText.view());
  ShowText(s.shownText);
}

void MeasurePick(TSolidOpsState& s, const TVec3& at) {
  TEntRec e{};
  // Measuring takes face groups; another closed solid is ignored without a message.
  if (!SolidPick(at, e) || e.kind != 14) return;
  TLyrRec l;
  if (!GetLyr(e.layer, l)) return;
  s.target = e.layer;
  HighlightClearAll(true, true);
  GroupHighlight(true, e, true, false);
  // The old values are cleared before the run, so a failed run cannot leave the previous solid's
  // numbers behind. The value keys disappear with them, since Show offers them for non-empty
  // texts.
  s.volumeText = "";
  s.areaText = "";
  s.shownText = "";
  ClearFunctionKeys();
  SetExitKey();
  RedrawFunctionKeys();
  // Operation 11 measures, and the solid stands in for both operands. On success the next Show
  // loads the result file, whose layer attributes ReadMeasured evaluates; on failure the highlight
  // is taken back and the step stays.
  if (RunModeller(s, 11, e, e)) s.step = kStMeasured;
  else GroupHighlight(false, e, true, true);
}

// ---- Showing the steps --------------------------------------------------------------------

int16_t PointInput(TSolidOpsState& s, int16_t mode) {
  int16_t result = 0;
  s.arg.point = TPointArgRec{};
  CallGetPoint(mode, s.arg.point, result);
  return result;
}

int16_t KeyWait(TSolidOpsState& s) {
  int16_t result = 0;
  s.arg.idle = TIdleDrawArgRec{};
  CallIdleDraw(0, s.arg.idle, result);
  return result;
}

void Keys(int16_t menu) {
  ShowMenuName(menu);
  ClearFunctionKeys();
}

// A label of eight characters with the text at position `at` (1-based).
void DigitKey(int16_t slot, char digit, bool on) {
  char label[9] = "        ";
  label[3] = digit;
  SetToggleKeyLabel(slot, label, on);
}

// Sets up the keys and the prompt of the current step and starts its input. The returned code goes
// back to the command frame; the input itself lies in s.arg and is evaluated by Answer on the next
// call.
int16_t Show(TSolidOpsState& s) {
  int16_t result = 0;
  switch (s.step) {
    case kStMain: {
      Keys(kMenuMain);
      const int16_t op = G().SolidOperation;
      SetToggleKeyMsg(1, 4202, op == 1, true);
      SetToggleKeyMsg(2, 4203, op == 2, true);
      SetToggleKeyMsg(3, 4204, op == 3, true);
      if (s.resultExists) SetFunctionKeyMsg(7, 3402, true);
      SetFunctionKeyMsg(8, 4206, true);
      SetFunctionKeyMsg(9, 4207, true);
      // Slots 11 to 20 are the shifted keys, so slot 19 answers with kShiftF9 in AnswerMain.
      SetFunctionKeyMsg(19, 4205, true);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(kPromptFirst);
      return PointInput(s, 5);
    }
    case kStSecond:
      Keys(kMenuMain);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(kPromptSecond);
      return PointInput(s, 5);
    case kStResult:
    case kStMeasured: {
      ShowMenuName(kMenuMain);
      TLyrRec l;
      // Both steps load the result file into a fresh layer. If none can be created, the answer is
      // set to 2 by hand and an idle result returned, so the next call runs through TakeResult or
      // ReadMeasured as after a failed load.
      if (!LyrCreate(l)) {
        s.arg.load = TLyrLoadArgRec{};
        s.arg.load.result = 2;
        ResultIdle(result);
        return result;
      }
      s.temp = l.own;
      s.arg.load = TLyrLoadArgRec{};
      CallCmd578(s.temp, Str255(s.paths->result), 0, result, s.arg.load, 0);
      s.arg.load.result = -1;  // what the load answers replaces it
      return result;
    }
    case kStFaces: {
      Keys(kMenuFaces);
      SetToggleKeyMsg(10, 4776, s.dissolve != 0, true);
      if (SelSetCount(kHighlightSetNo) > 0) SetFunctionKeyMsg(7, 3402, true);
      RedrawFunctionKeys();
      if (s.dissolve) ShowMenuName(kMenuGroupSep);
      ScanInitDefault(s.scan);
      s.arg.sel = TSelectMsgArgRec{};
      CallSelectEntities(s.dissolve ? kPromptDissolve : kPromptGroup, &s.scan, s.fence, result, s.arg.sel);
      s.arg.sel.option[0] = 0;
      return result;
    }
    case kStMeasure:
      Keys(kMenuMeasure);
      // The same condition as values in AnswerMeasure: a key that is not shown here is passed on
      // there as a global key.
      if (s.volumeText.len() && s.areaText.len()) {
        SetFunctionKeyMsg(1, 4777, true);
        SetFunctionKeyMsg(2, 4778, true);
        SetFunctionKeyMsg(3, 4217, true);
        if (s.shownText.len()) SetFunctionKeyMsg(4, 3431, true);
        SetFunctionKeyMsg(6, 3871, true);
      }
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(kPromptMeasure);
      return PointInput(s, 5);
    case kStSettings:
      Keys(kMenuMain);
      SetFunctionKeyMsg(1, 4212, true);
      SetFunctionKeyMsg(2, 4213, true);
      SetFunctionKeyLabel(3, "Epsilon ");
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(kPromptSettings);
      return PointInput(s, 5);
    case kStTolerance:
      ShowMenuName(kMenuMain);
      s.arg.text.length = TGetLengthKeysArgs{};
      // The input writes directly into the global tolerance; Answer then removes a negative sign.
      CallGetLengthKeys(kPromptTolerance, &G().SolidTolerance, 1, s.arg.text.length, result);
      return result;
    case kStOption:
      Keys(kMenuMain);
      for (int16_t n = 1; n <= 4; ++n) SetToggleKeyMsg(n, int16_t(4207 + n), G().SolidOption == n, true);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(kPromptOption);
      return PointInput(s, 5);
    case kStPlace:
      ResultTextKeys();
      PromptMsg(kPromptTextAt);
      // The text cursor is switched on for placing alone; AnswerPlace and Leave switch it off
      // again.
      G().TextCursorOn = 1;
      return PointInput(s, 0);
    case kStCentre:
      Keys(kMenuMeasure);
      SetFunctionKeyMsg(1, 4780, true);
      SetFunctionKeyMsg(2, 4781, true);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(kPromptCentre);
      return KeyWait(s);
    case kStEpsilon:
      Keys(kMenuMain);
      SetToggleKeyMsg(1, 4254, G().SolidEpsilon == 5, true);
      // Choices 1 to 4 sit one slot further right because F1 is choice 5: epsilon 3 is shown on
      // F4, and Answer turns F4 back into 3.
      for (int16_t n = 1; n <= 4; ++n) DigitKey(int16_t(n + 1), char('0' + n), G().SolidEpsilon == n);
      SetExitKey();
      RedrawFunctionKeys();
      return KeyWait(s);
    case kStEscape: {
      s.arg.esc = TEscapeArgRec{};
      CallGlobalEscape(s.escKey, s.arg.esc, result);
      return result;
    }
    default:
      // Steps 11 to 15 ask for text parameters 1 to 5, for example step 13 for parameter 3.
      if (s.step >= kStTextSize && s.step <= kStTextAspect)
        return AskResultTextParam(int16_t(s.step - kStPlace), false, s.aspect, s.arg.text);
      return kResultDone;
  }
}

// ---- Answers ------------------------------------------------------------------------------

void ToEscape(TSolidOpsState& s, int16_t key) {
  // The key is handed to the global handler in step 20, after which Answer returns to the saved
  // step and Show builds its menu again.
  s.escKey = key;
  s.savedStep = s.step;
  s.step = kStEscape;
}

void AnswerMain(TSolidOpsState& s) {
  const TPointArgRec& p = s.arg.point;
  if (p.resultKind == 0) {
    if (SolidPick(p.point, s.first)) {
      // The picked solid disappears from the screen as a sign that it was taken. Leaving the
      // second step, a failed run or an unusable result draws it again.
      SolidDraw(s.first, 0);
      s.step = kStSecond;
    }
    return;
  }
  switch (p.keyCode) {
    case kF1: G().SolidOperation = 1; break;
    case kF2: G().SolidOperation = 2; break;
    case kF3: G().SolidOperation = 3; break;
    case kF7:
      // Without a result of its own to undo, F7 is treated like other foreign keys.
      if (!s.resultExists) {
        ToEscape(s, p.keyCode);
        break;
      }
      SelSetClear(kSetResult);
      UndoStepGlobal();
      s.resultExists = 0;
      break;
    case kF8:
      HighlightClearAll(true, true);
      s.dissolve = 0;
      s.step = kStFaces;
      break;
    case kF9:
      s.shownText = "";
      s.step = kStMeasure;
      break;
    case kShiftF9: s.step = kStSettings; break;
    case kExit: s.step = kStEnd; break;
    default: ToEscape(s, p.keyCode); break;
  }
}

void AnswerSecond(TSolidOpsState& s) {
  const TPointArgRec& p = s.arg.point;
  if (p.resultKind != 0) {
    if (p.keyCode == kExit) {
      SolidDraw(s.first, 1);
      // Keys 520 and 521 are swallowed here: the step stays and nothing goes to the global
      // handler.
      s.step = kStMain;
    } else if (p.keyCode != 520 && p.keyCode != 521) {
      ToEscape(s, p.keyCode);
    }
    return;
  }
  TEntRec second{};
  // The same solid cannot be both operands; such a pick is ignored and the prompt comes again.
  if (!SolidPick(p.point, second) || LglAddrEqual(second.own, s.first.own)) return;
  s.second = second;
  TEntRec first{};
  TLyrRec l;
  if (!EntGet(first, s.first.own) || !GetLyr(first.layer, l)) {
    InfoMsg(kInfoReread);
    SolidDraw(s.first, 1);
    SolidDraw(s.second, 1);
    s.step = kStMain;
    return;
  }
  // Cleared before the run, so the earlier operation can no longer be undone by F7 here even if
  // this run fails.
  s.resultExists = 0;
  SolidDraw(s.second, 0);
  if (!RunModeller(s, G().SolidOperation, first, s.second)) {
    SolidDraw(s.first, 1);
    SolidDraw(s.second, 1);
    s.step = kStMain;
    return;
  }
  // The first operand decides attributes and layer of the result. Both are taken now because
  // TakeResult deletes the operand before ResultToTarget needs them.
  FreeKeptAttrs(s);
  AtrCopyListLocal(first.firstAtr, first.lastAtr, s.keptFirstAtr, s.keptLastAtr);
  s.target = first.layer;
  s.step = kStResult;
}

void AnswerFaces(TSolidOpsState& s) {
  const TSelectMsgArgRec& r = s.arg.sel;
  if (r.resultKind == 0) {
    // The walk uses copies of the scan and of the entity, so highlighting cannot disturb the
    // record from which ScanNext continues.
    TEntScan walk = s.scan;
    TEntRec e{};
    for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
      if (!EntGet(e, a)) break;
      if (e.kind != 14) continue;
      TEntRec m = e;
      EntHighlight(true, m, true, true);
    }
    ShowCountMsg(SelSetCount(kHighlightSetNo));
    return;
  }
  switch (r.key) {
    case kF10: ToggleInfoMsg(s.dissolve, 1451, 1452); break;
    case kF7:
      HighlightClearAll(true, true);
      ShowCountMsg(0);
      break;
    case kExit: {
      // The exit key has two meanings. With faces highlighted it carries out the grouping or
      // dissolving, clears the highlight and stays in the step; pressed again with nothing
      // highlighted, it returns to the main menu.
      const int32_t n = SelSetCount(kHighlightSetNo);
      if (n <= 0) {
        s.step = kStMain;
        break;
      }
      const bool dissolve = s.dissolve != 0;
      FacesGroupSolid(dissolve);
      ShortStr<255> t;
      MsgAddInt(t, 255, n);
      if (dissolve)
        MsgAddPlural(t, 255, n, kMsgDissolvedOne, kMsgDissolvedFew, kMsgDissolved);
      else
        MsgAddPlural(t, 255, n, kMsgGroupedOne, kMsgGroupedFew, kMsgGrouped);
      ShowInfoText(t);
      HighlightClearAll(true, true);
      s.resultExists = 0;  // the last undo step is no longer the operation's
      break;
    }
    default: ToEscape(s, r.key); break;
  }
}

void AnswerMeasure(TSolidOpsState& s) {
  const TPointArgRec& p = s.arg.point;
  if (p.resultKind == 0) {
    MeasurePick(s, p.point);
    return;
  }
  const bool values = s.volumeText.len() && s.areaText.len();
  switch (p.keyCode) {
    case kF1:
    case kF2:
    case kF3:
    case kF4:
    case kF6:
      if (!values) {
        ToEscape(s, p.keyCode);
        break;
      }
      if (p.keyCode == kF1) s.shownText = s.volumeText;
      else if (p.keyCode == kF2) s.shownText = s.areaText;
      else if (p.keyCode == kF3) {
        s.shownText = s.areaText;
        MsgAddStr(s.shownText, 255, " ");
        MsgAddStr(s.shownText, 255, s.volumeText.view());
      }
      // F1 to F3 show the text they chose, and that text is what F4 places later. F4 with an empty
      // text does nothing.
      if (p.keyCode <= kF3) ShowText(s.shownText);
      else if (p.keyCode == kF4 && s.shownText.len()) {
        s.savedView = CurrentViewKind();
        s.step = kStPlace;
      } else if (p.keyCode == kF6) {
        s.step = kStCentre;
      }
      break;
    case kExit:
      HighlightClearAll(true, true);
      s.step = kStMain;
      break;
    default: ToEscape(s, p.keyCode); break;
  }
}

void AnswerPlace(TSolidOpsState& s) {
  G().TextCursorOn = 0;
  const TPointArgRec& p = s.arg.point;
  if (p.resultKind == 0) {
    // The step does not change, so the same text can be placed several times. A stored text is a
    // newer undo step than the operation, hence the reset.
    if (WriteResultText(s.shownText, p.point, kUndoText)) s.resultExists = 0;
    return;
  }
  // Slots 1 to 5 lead to the parameter steps, slot 3 to step 13 for example. Slot 20 is the exit
  // key, which also restores the view kind saved when placing began.
  const int16_t slot = FnKeyIndex(p.keyCode);
  if (slot >= 1 && slot <= 5) {
    s.step = kStPlace + slot;
  } else if (slot == 20) {
    SetViewKind(s.savedView);
    s.step = kStMeasure;
  }
}

void AnswerCentre(TSolidOpsState& s) {
  switch (s.arg.idle.key) {
    case kF1: {
      UndoBeginStep();
      TEntRec e{};
      // The centre becomes a marker entity drawn with the current pen, as an undo step of its own.
      // F2 just draws a mark and makes no undo step.
      EntInit(e, 5);
      e.mrk.mrkpnt = s.centre;
      StoreNewEntity(e, Dwg()->pen);
      UndoEndStep(kUndoCentre);
      s.resultExists = 0;
      break;
    }
    case kF2: DrawCursorMark(s.centre); break;
    case kExit: s.step = kStMeasure; break;
    default: break;
  }
}

void Answer(TSolidOpsState& s) {
  switch (s.step) {
    case kStMain: AnswerMain(s); break;
    case kStSecond: AnswerSecond(s); break;
    case kStResult:
      TakeResult(s);
      s.step = kStMain;
      break;
    case kStFaces: AnswerFaces(s); break;
    case kStMeasure: AnswerMeasure(s); break;
    case kStSettings: {
      const TPointArgRec& p = s.arg.point;
      if (p.resultKind == 0) break;
      if (p.keyCode == kF1) s.step = kStTolerance;
      else if (p.keyCode == kF2) s.step = kStOption;
      else if (p.keyCode == kF3) s.step = kStEpsilon;
      else if (p.keyCode == kExit) s.step = kStMain;
      else ToEscape(s, p.keyCode);
      break;
    }
    case kStTolerance:
      G().SolidTolerance = std::fabs(G().SolidTolerance);
      s.step = kStSettings;
      break;
    case kStOption: {
      const TPointArgRec& p = s.arg.point;
      if (p.resultKind == 0) break;
      if (p.keyCode >= kF1 && p.keyCode <= kF4) G().SolidOption = int16_t(p.keyCode - kF1 + 1);
      else if (p.keyCode == kExit) s.step = kStSettings;
      else ToEscape(s, p.keyCode);
      break;
    }
    case kStMeasured:
      ReadMeasured(s);
      s.step = kStMeasure;
      break;
    case kStPlace: AnswerPlace(s); break;
    // The aspect was entered into the state and has to be stored here; the other parameter steps,
    // 11 to 14, return to placing through the default case.
    case kStTextAspect:
      StoreResultTextAspect(s.aspect);
      s.step = kStPlace;
      break;
    case kStCentre: AnswerCentre(s); break;
    case kStEpsilon: {
      const int16_t k = s.arg.idle.key;
      if (k == kF1) G().SolidEpsilon = 5;
      else if (k >= kF2 && k <= kF5) G().SolidEpsilon = int16_t(k - kF2 + 1);
      else if (k == kExit) s.step = kStSettings;
      break;
    }
    case kStEscape: s.step = s.savedStep; break;
    default:
      if (s.step >= kStTextSize && s.step < kStTextAspect) s.step = kStPlace;
      else s.step = kStEnd;
      break;
  }
}

bool Ends(int32_t step) { return step == kStEnd || step == 18 || step == 19 || step > kStEscape; }

// Releases what the state owns and puts the screen back, including a first operand that is still
// erased in step 2. Handles and paths are nil afterwards, so a second call finds nothing left to
// free.
void Leave(TSolidOpsState& s) {
  G().TextCursorOn = 0;
  if (s.step == kStSecond) SolidDraw(s.first, 1);
  FreeTemp(s);
  FreeKeptAttrs(s);
  HighlightClearAll(true, true);
  delete s.paths;
  s.paths = nullptr;
  s.step = kStEnd;
}

}  // namespace

bool SolidSizeRange(const TEntRec& e, float& smallest, float& largest) {
  // Gives the smallest and largest box size over the members; the first one measured sets both.
  // Faces of 30, 12 and 45 give 12 and 45. Members without extents are skipped, and if none has
  // any the answer is false and the outputs are untouched.
  bool any = false;
  const auto take = [&](const TEntRec& m) {
    float size = 0;
    if (!BoxSize(m, size)) return;
    if (!any) smallest = largest = size;
    smallest = std::min(smallest, size);
    largest = std::max(largest, size);
    any = true;
  };
  if (e.kind == 14) {
    ForEachMember(e, [&](TEntRec& m) {
      take(m);
      return true;
    });
  } else {
    take(e);
  }
  return any;
}

bool SolidResultsRead(TLyrRec& layer, float& volume, float& area, TVec3& centre, bool& hasVolume, bool& hasCentre) {
  hasVolume = hasCentre = false;
  TAtrRec atr;
  // The modeller passes its numbers as point attributes: x of the first is the volume and y the
  // area, and the second is the centre itself. Values whose attribute is absent are not written,
  // so the flags have to be checked.
  if (AtrFind(layer.firstAtr, Str255("kvrm_volflae"), atr) && atr.kind == 5) {
    volume = atr.Pnt.x;
    area = atr.Pnt.y;
    hasVolume = true;
    // The attribute is used up by reading. AtrDelete can change the ends of the list held in
    // layer, so the record is written back right after it.
    AtrDelete(atr, layer.firstAtr, layer.lastAtr);
    PutLyr(layer);
  }
  if (AtrFind(layer.firstAtr, Str255("kvrm_schwpkt"), atr) && atr.kind == 5) {
    centre = atr.Pnt;
    hasCentre = true;
    AtrDelete(atr, layer.firstAtr, layer.lastAtr);
    PutLyr(layer);
  }
  return hasVolume || hasCentre;
}

int32_t FacesGroupSolid(bool dissolve) {
  const TLglAddr C = DwgCurLayer();
  // The highlighted faces may lie on other layers and in other groups; they are gathered at the
  // end of the current layer. The address list is taken beforehand because the loop relinks them.
  std::vector<TLglAddr> members = SelSetMemberList(kHighlightSetNo);
  int32_t count = 0;
  UndoBeginStep();
  EndGroupNoted(C);
  for (const TLglAddr& at : members) {
    TEntRec e{};
    if (!EntGet(e, at) || e.kind != 14) continue;
    // Taking the end of a group out ends the group at the member before it.
    if (e.last && !IsNil(e.prev)) {
      TEntRec prev{};
      if (EntGet(prev, e.prev) && !prev.last && LglAddrEqual(prev.layer, e.layer)) {
        UndoNoteChangedEnt(prev);
        EntSetGroupEndAt(CurDwgFile(), e.prev, true);
      }
    }
    // A change of mark, layer and links is recorded as a deletion of the old state and an addition
    // of the new one, so this note has to precede the first change.
    UndoNoteDeleted(e);
    e.user0 = dissolve ? 0 : kSolidFaceMark;
    if (!EntUpdateInPlace(e) || !EntGet(e, at)) continue;
    TLyrRec l;
    if (!GetLyr(C, l)) break;
    if (!LglAddrEqual(e.layer, C)) {
      if (!EntMoveToLayer(e, C)) continue;
    } else if (!LglAddrEqual(l.lastEnt, e.own)) {
      TEntRec tail{};
      if (!EntGet(tail, l.lastEnt)) continue;
      // Read before EntAddToGroup, which takes the tail record and may alter it.
      const bool tailLast = tail.last != 0;
      if (!EntAddToGroup(e, tail)) continue;
      // Grouping links the members; dissolving leaves every face its own group.
      EntSetGroupEndAt(CurDwgFile(), tail.own, dissolve || (tailLast && count == 0));
    }
    EntSetGroupEndAt(CurDwgFile(), e.own, dissolve);
    // The flag was written to the file by address, so e is read again for the undo note to hold
    // the final state.
    if (EntGet(e, e.own)) UndoNoteAdded(e);
    ++count;
  }
  // While grouping, the faces were left without an end flag; this closes the new group after the
  // last one.
  LyrEndLastGroup(C);
  UndoEndStep(kUndoFaces);
  return count;
}

namespace {
int16_t EnterSolidOps(TSolidOpsState& s, void*) {
  if (!Dwg()) return kResultDone;
  // The handles are set to nil before the first possible failure, because Leave decides by them
  // what has to be freed.
  SetNil(s.target);
  SetNil(s.temp);
  SetNil(s.keptFirstAtr);
  SetNil(s.keptLastAtr);
  s.paths = new (std::nothrow) TSolidPaths;
  if (!s.paths) return kResultDone;
  if (g_paths) *s.paths = *g_paths;
  else SolidPathsBuild(*s.paths);
  s.step = kStMain;
  return Show(s);
}

int16_t StepSolidOps(TSolidOpsState& s) {
  // The drawing can be gone between two calls, and then the answer must not be evaluated; the
  // state is released and the command ends.
  if (!Dwg() || !s.paths) {
    Leave(s);
    return kResultDone;
  }
  // The previous step's answer comes first, as it chooses the step that is then either ended or
  // shown.
  Answer(s);
  if (Ends(s.step)) {
    Leave(s);
    return kResultDone;
  }
  return Show(s);
}
}  // namespace

int16_t CmdSolidOps(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TSolidOpsState> kPrompts{EnterSolidOps, StepSolidOps, Leave};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

void SolidOpsSetPaths(const TSolidPaths* paths) { g_paths = paths; }

void RegisterSolidOpsCommand() {
  const TCmdEntry table[] = {{kCmdSolidOps, OnHeap<CmdSolidOps>}};
  RegisterCommands(table, int(std::size(table)));
}
