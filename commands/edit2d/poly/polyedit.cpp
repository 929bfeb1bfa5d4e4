// Command 19: polyline editing. The chosen function key names the operation;
// a click picks the polyline and, with the same click, its nearest vertex
// or segment; operations that need a target take it from a second click
// while a preview follows the cursor. Steps 20 to 24 are the corner mode
// (polycorner.cpp).
#include "commands/edit2d/poly/polyedit.h"

#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/poly/polyeditstate.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/dragprev.h"

namespace {
// Enter empties this set once per run; PickPline then adds each polyline it picks.
constexpr int16_t kPickSet = 12;
constexpr int16_t kMenuName = 4292;
constexpr int16_t kPromptInsert = 3006, kPromptDelete = 3007, kPromptMove = 3008, kPromptBend = 3009,
                  kPromptArc = 3010, kPromptExplode = 3011, kPromptJoin = 3012, kPromptParallel = 3061,
                  kPromptBreak = 4659, kPromptClose = 6830, kPromptLeave = 482;
constexpr int16_t kMsgNoPline = 2974, kMsgNoVertex = 2975, kMsgNotArc = 2976, kMsgNoSegment = 5922,
                  kMsgBroken = 4658, kMsgNotBroken = 5921, kMsgHolesNotBroken = 6173, kMsgClosed = 6831,
                  kMsgNotClosed = 6832, kMsgInterrupted = 2897, kMsgArcParallel = 3064, kMsgCannot = 3078,
                  kMsgNoArc = 739, kMsgExploded = 3023, kMsgKeepOn = 4444, kMsgLiveOn = 4649;
// Labels go through infoLabel and appear with the polyline's measures (ShowDone), whereas most
// kMsg texts are put out on their own by EditInfo.
constexpr int16_t kLabelPicked = 482, kLabelInserted = 3017, kLabelDeleted = 3018, kLabelMoved = 3019,
                  kLabelStraight = 3020, kLabelBent = 3021, kLabelArc = 3022, kLabelJoined = 3024,
                  kLabelSlid = 3065;
// The same number as the label of the join key in kMenuKeys.
constexpr int16_t kUndoJoin = 2993;

// SetUp tests these values by range: 2 to 12 run SetUpOperation, 1 to 12 ask for a point, 20 to 24
// belong to the corner mode. A new operation must lie between kStInsert and kStClose to be set up,
// and needs a case in Answer, whose default ends the command.
enum : int16_t {
  kStEnd = 0, kStChoose = 1, kStInsert = 2, kStDelete = 3, kStMove = 4, kStParallel = 5, kStBend = 6,
  kStArc = 7, kStSlide = 8, kStExplode = 9, kStJoin = 10, kStBreak = 11, kStClose = 12,
  kStGlobal = 30,  // a key the command does not take, handed to the global escape handler
};

struct TFunction {
  int16_t key, step, prompt;
};
// Also the list of keys AnswerChoose accepts as operations; a key without a row here goes to the
// global escape handler. Exit, keep, live, fillet and chamfer have no row because AnswerChoose
// takes them before it searches the table.
constexpr TFunction kFunctions[] = {
    {kPeInsert, kStInsert, kPromptInsert}, {kPeDelete, kStDelete, kPromptDelete},
    {kPeMove, kStMove, kPromptMove},       {kPeSlide, kStSlide, kPromptMove},
    {kPeParallel, kStParallel, kPromptParallel}, {kPeBreak, kStBreak, kPromptBreak},
    {kPeBend, kStBend, kPromptBend},       {kPeArc, kStArc, kPromptArc},
    {kPeClose, kStClose, kPromptClose},    {kPeExplode, kStExplode, kPromptExplode},
    {kPeJoin, kStJoin, kPromptJoin},
};

// The menu of step 1: slot, key, label.
struct TMenuKey {
  int16_t slot, key, msg;
};
// The slots used here must stay clear of 14, 16, 17 and 19, which ChooseMenu fills itself.
constexpr TMenuKey kMenuKeys[] = {
    {1, kPeInsert, 2987}, {2, kPeDelete, 2988}, {3, kPeMove, 2989},   {5, kPeSlide, 3090},
    {6, kPeParallel, 3063}, {7, kPeBreak, 4660}, {9, kPeBend, 2990},  {10, kPeArc, 2991},
    {11, kPeClose, 6829}, {12, kPeExplode, 2992}, {13, kPeJoin, 2993},
};

// Step and prompt of a function; the last function := it.
int16_t StepFor(TPlineEditState& s, int16_t key) {
  // Recorded before the key is looked up, so exit and unknown keys are stored too.
  s.lastFunction = key;
  if (key == kPeExit) return kStEnd;
  for (const TFunction& f : kFunctions)
    if (f.key == key) {
      EditPrompt(f.prompt);
      return f.step;
    }
  // An unknown key shows no prompt and leaves the command waiting for a choice.
  return kStChoose;
}
// Unlike StepFor this only looks the prompt up: it neither shows it nor touches lastFunction. A
// key outside the table gets the insert prompt.
int16_t PromptFor(int16_t key) {
  for (const TFunction& f : kFunctions)
    if (f.key == key) return f.prompt;
  return kPromptInsert;
}

// The operations that drag a preview to a second click, and so the ones for which the live values
// toggle is put on the menu.
bool LiveFunction(int16_t key) {
  return key == kPeInsert || key == kPeMove || key == kPeSlide || key == kPeParallel || key == kPeBend || key == kPeArc;
}

void ChooseMenu(const TPlineEditState& s) {
  SetMenuTitleMsg(kMenuName);
  // The keys are cleared first because slots 14 and 19 are filled only for some functions; a
  // toggle of the previous function would otherwise remain.
  ClearFunctionKeys();
  for (const TMenuKey& k : kMenuKeys) SetToggleKeyMsg(k.slot, k.msg, s.function == k.key, true);
  if (s.function == kPeJoin) SetToggleKeyMsg(14, kMsgKeepOn, s.keepOriginals != 0, true);
  if (LiveFunction(s.function)) SetToggleKeyMsg(19, kMsgLiveOn, s.liveValues != 0, true);
  SetFunctionKeyMsg(16, 4864, true);
  SetFunctionKeyMsg(17, 4865, true);
  SetExitKey();
}

// Picks a polyline at point 1; repeated clicks cycle through coincident ones.
bool PickPline(TPlineEditState& s) {
  TEntScan scan;
  ScanInit(scan);
  ScanSetKind(scan, ScanLayerSearchOn() ? 1 : 0);
  ScanUsableLayersOnly(scan);
  ScanAddType(scan, VXEntPln);
  // Hatch display is off only while picking; it must be restored before the early return below, or
  // a missed click would leave the drawing with it switched off.
  const uint8_t hatch = Dwg()->hatchDisplay;
  Dwg()->hatchDisplay = 0;
  // The previous pick is where the cycling continues. It is nil after Enter, and a miss leaves
  // s.pline as it was, so the next click still continues from the same polyline.
  TLglAddr last = s.pline.own;
  TEntRec e{};
  // A polyline alone at the place is picked again.
  bool picked = EntPickAfter(e, s.p1, scan, last, false, 0);
  if (!picked) picked = EntPick(e, s.p1, scan, false, false);
  picked = picked && e.kind == VXEntPln;
  Dwg()->hatchDisplay = hatch;
  if (!picked) return false;
  s.pline = e;
  SelSetAdd(kPickSet, s.pline);
  return true;
}

// Any nonzero value counts as set, so the result is exactly 0 or 1.
void Flip(uint8_t& flag) { flag = flag ? 0 : 1; }

// A key instead of the second click.
void Interrupted(TPlineEditState& s, int16_t prompt) {
  EditInfo(kMsgInterrupted);
  EditPrompt(prompt);
  // Only the live values key has an effect of its own here; any other key just gives up the
  // operation. The preview is cleared afterwards by SetUp, when it finds kStChoose.
  if (s.pt.keyCode == kPeLive) Flip(s.liveValues);
  s.step = kStChoose;
  s.counter = 0;
}

void ShowDone(TPlineEditState& s, int16_t label) {
  s.infoLabel = label;
  PlineEditShowValues(s);
}

// Fixed at the pick and copied by PlineDragStart, so a later flip of liveValues shows from the
// next picked polyline on. With live values on, a polyline with holes gives 2, one without gives
// 1.
void PreviewValues(TPlineEditState& s) {
  s.previewMode = !s.liveValues ? 0 : s.hasHoles ? 2 : 1;
}

// ---- Answers ---------------------------------------------------------------------------

void AnswerChoose(TPlineEditState& s) {
  // A nonzero resultKind means a key was pressed, zero a click. The toggles return with the step
  // unchanged, so SetUp draws the menu again with their new state.
  if (s.pt.resultKind != 0) {
    const int16_t key = s.pt.keyCode;
    switch (key) {
      case kPeKeep: Flip(s.keepOriginals); return;
      case kPeFillet: s.filletMode = 1, s.step = 20; return;
      case kPeChamfer: s.filletMode = 0, s.step = 20; return;
      case kPeLive: Flip(s.liveValues); return;
      case kPeExit: s.step = kStEnd; return;
      default: break;
    }
    bool known = false;
    for (const TFunction& f : kFunctions) known = known || f.key == key;
    if (!known) {
      // The key stays in s.pt for SetUp, which passes it to the global escape handler; the answer
      // after that restores the prompt and kStChoose.
      s.step = kStGlobal;
      return;
    }
    s.function = key;
    // Stored outside the state as well, because Enter reads it back as the starting function of
    // the next run.
    PlineEditFunction() = key;
    s.counter = 0;
    // Called for its prompt and for lastFunction; the returned step is dropped, since the
    // operation starts only once a click has picked a polyline.
    StepFor(s, key);
    s.step = kStChoose;
    return;
  }
  ++s.counter;
  s.p1 = s.pt.point;
  // A join starts from a line or arc, not from a polyline, so PickPline is skipped and
  // PlineJoinPick does the picking during set-up.
  if (s.function == kPeJoin) {
    s.step = kStJoin;
    return;
  }
  if (PickPline(s)) {
    s.infoLabel = kLabelPicked;
    PlineEditShowValues(s);
    PreviewValues(s);
    // SetUp runs the new step next with this same click still in s.pt and s.p1, which is how one
    // click picks both the polyline and its vertex or segment.
    s.step = StepFor(s, s.function);
  } else {
    s.counter = 0;
    s.step = kStChoose;
    EditInfo(kMsgNoPline);
  }
}

// The second click of insert, move and the two bends.
void AnswerTarget(TPlineEditState& s, int16_t prompt) {
  if (s.pt.resultKind != 0) {
    Interrupted(s, prompt);
    return;
  }
  // The preview is ended before the polyline is changed and its new values are shown.
  DragClear();
  ++s.counter;
  // From here p1 is the target; the vertex or segment found by the first click is held in
  // s.vertex.
  s.p1 = s.pt.point;
  if (s.step == kStInsert) {
    PlineInsertVertex(s);
    ShowDone(s, kLabelInserted);
  } else if (s.step == kStMove) {
    PlineMoveVertex(s);
    ShowDone(s, kLabelMoved);
  } else if (PlineBendSegment(s)) {
    // Bend and arc share the operation and differ only in the label, so the step may be reset only
    // after this line.
    ShowDone(s, s.step == kStArc ? kLabelArc : kLabelBent);
  } else {
    EditInfo(kMsgNoArc);
  }
  EditPrompt(prompt);
  s.counter = 0;
  s.step = kStChoose;
}

// The second click of the parallel move and the slide. The target goes to p2, so p1 keeps the
// first click, and success is read from s.done because the two operations return nothing.
void AnswerSliding(TPlineEditState& s, int16_t prompt) {
  if (s.pt.resultKind != 0) {
    Interrupted(s, prompt);
    return;
  }
  DragClear();
  s.p2 = s.pt.point;
  // The counter is 1 after the set-up of a slide and 2 after that of a parallel move, where the
  // pick and the set-up each add one.
  if (s.counter >= 1) {
    if (s.step == kStParallel) PlineSegParallelMove(s);
    else PlineVertexSlideMove(s);
    if (s.done) ShowDone(s, kLabelSlid);
    else EditInfo(kMsgCannot);
  }
  EditPrompt(prompt);
  s.counter = 0;
  s.step = kStChoose;
}

void Answer(TPlineEditState& s) {
  switch (s.step) {
    case kStChoose: AnswerChoose(s); break;
    case kStInsert: AnswerTarget(s, kPromptInsert); break;
    case kStMove: AnswerTarget(s, kPromptMove); break;
    case kStBend: AnswerTarget(s, kPromptBend); break;
    case kStArc: AnswerTarget(s, kPromptArc); break;
    case kStParallel: AnswerSliding(s, kPromptParallel); break;
    case kStSlide: AnswerSliding(s, kPromptMove); break;
    case kStDelete:
    case kStExplode:
    case kStJoin:
    case kStBreak:
    case kStClose: s.step = kStChoose; break;
    case kStGlobal:
      EditPrompt(PromptFor(s.function));
      s.step = kStChoose;
      break;
    default:
      if (s.step >= 20 && s.step <= 24) PlineCornerAnswer(s);
      else s.step = kStEnd;
      break;
  }
}

// ---- Set-up ------------------------------------------------------------------------------

int16_t AskPoint(TPlineEditState& s) {
  // Emptied so that no key or point of the previous answer survives. SetUpOperation and the escape
  // handler read the old answer, so both must come before this call.
  s.pt = TPointArgRec{};
  CallGetPoint(0, s.pt, s.result);
  return s.result;
}

// Gives the operation up, or closes a finished one. With msg 0 the info line is left alone, which
// keeps a result that was just shown there.
void Back(TPlineEditState& s, int16_t msg) {
  s.counter = 0;
  s.step = kStChoose;
  if (msg) EditInfo(msg);
}

// The set-up of a step entered with the click that picked the polyline.
void SetUpOperation(TPlineEditState& s) {
  // Delete, explode, join, break and close do their work here and return to kStChoose; the others
  // start a drag and wait for the second click.
  const bool point = s.pt.resultKind == 0;
  switch (s.step) {
    case kStInsert:
      // The drag modes passed in this function (64 to 68) must match those PlineDragInstall
      // registers, or the wrong preview would follow the cursor.
      if (PlineNearestSeg(s, s.p1)) PlineDragStart(s, 68);
      else Back(s, kMsgNoSegment);
      EditPrompt(kPromptInsert);
      break;
    case kStDelete:
      if (point) {
        s.p1 = s.pt.point;
        if (!PlineNearestVertex(s, s.p1)) Back(s, kMsgNoVertex);
        else if (PlineDeleteVertex(s)) ShowDone(s, kLabelDeleted);
        s.counter = 0;
      }
      s.step = kStChoose;
      EditPrompt(kPromptDelete);
      break;
    case kStMove:
      if (point) {
        s.counter = 1;
        s.p1 = s.pt.point;
        if (!PlineNearestVertex(s, s.p1)) Back(s, kMsgNoVertex);
        else PlineDragStart(s, 64);
      }
      EditPrompt(kPromptMove);
      break;
    case kStParallel:
      if (point) {
        s.p1 = s.pt.point;
        if (!PlineNearestSeg(s, s.p1)) {
          Back(s, kMsgNoSegment);
        } else if (PolyvertIsArc(s.vertex)) {
          // Arcs are refused because the preview and its neighbour lines treat the moved segment
          // as straight.
          Back(s, kMsgArcParallel);
        } else if (PlineSegParallelCheck(s) && PolyvertCount(s.pline.pln.firstVert) > 2) {
          // More than two vertices are required: a count of 3 passes, 2 is refused with
          // kMsgCannot.
          ++s.counter;
          PlineDragStart(s, 65);
        } else {
          Back(s, kMsgCannot);
        }
      }
      EditPrompt(kPromptParallel);
      break;
    case kStBend:
      if (point) {
        s.p1 = s.pt.point;
        ++s.counter;
        if (!PlineNearestSeg(s, s.p1)) {
          Back(s, kMsgNoSegment);
        } else if (PolyvertIsArc(s.vertex)) {
          // An arc is straightened at once by the first click, without a drag; only a straight
          // segment goes on to a second click.
          PlineStraightenSegment(s);
          ShowDone(s, kLabelStraight);
          Back(s, 0);
        } else {
          PlineDragStart(s, 67);
        }
      }
      EditPrompt(kPromptBend);
      break;
    case kStArc:
      if (point) {
        s.p1 = s.pt.point;
        if (!PlineNearestSeg(s, s.p1)) {
          Back(s, kMsgNoSegment);
        } else if (!PolyvertIsArc(s.vertex)) {
          // The counterpart of bend: it takes only segments that are arcs already and gives them a
          // new curve through the second click.
          Back(s, kMsgNotArc);
        } else {
          ++s.counter;
          PlineDragStart(s, 67);
        }
      }
      EditPrompt(kPromptArc);
      break;
    case kStSlide:
      if (point) {
        s.counter = 1;
        s.p1 = s.pt.point;
        if (!PlineNearestVertex(s, s.p1)) Back(s, kMsgNoVertex);
        else if (PlineVertexSlideCheck(s) && PolyvertCount(s.pline.pln.firstVert) > 2) PlineDragStart(s, 66);
        else Back(s, kMsgCannot);
      }
      EditPrompt(kPromptMove);
      break;
    case kStExplode:
      if (point) {
        s.p1 = s.pt.point;
        PlineExplode(s);
        EditInfo(kMsgExploded);
      }
      Back(s, 0);
      EditPrompt(kPromptExplode);
      break;
    case kStJoin:
      if (point) {
        s.p1 = s.pt.point;
        if (PlineJoinPick(s)) {
          // Opened only after a successful pick, so a miss leaves no undo step, and closed whether
          // or not the chain could be joined.
          UndoBeginStep();
          const bool joined = PlineJoinChain(s, true, false);
          UndoEndStep(kUndoJoin);
          if (joined) ShowDone(s, kLabelJoined);
        }
      }
      Back(s, 0);
      EditPrompt(kPromptJoin);
      break;
    case kStBreak:
      if (point) {
        s.p1 = s.pt.point;
        // Read before the break, which may change the polyline. It only selects the message for a
        // failed break: with holes kMsgHolesNotBroken, otherwise kMsgNotBroken.
        const bool holes = EntGet(s.pline, s.pline.own) && !IsNil(s.pline.pln.firstHole);
        EditInfo(PlineBreakSegment(s) ? kMsgBroken : holes ? kMsgHolesNotBroken : kMsgNotBroken);
      }
      Back(s, 0);
      EditPrompt(kPromptBreak);
      break;
    case kStClose:
      if (point) {
        s.p1 = s.pt.point;
        EditInfo(PlineClose(s) ? kMsgClosed : kMsgNotClosed);
      }
      Back(s, 0);
      EditPrompt(kPromptClose);
      break;
    default: break;
  }
}

int16_t SetUp(TPlineEditState& s) {
  // Must come first, since it may change the step the tests below look at. A delete, for example,
  // enters with step 3, does its work and leaves step 1, so the same call goes on to show the menu
  // and ask for the next click.
  if (s.step >= kStInsert && s.step <= kStClose) SetUpOperation(s);
  if (s.step == kStEnd) {
    DragClear();
    return kResultDone;
  }
  if (s.step >= 20 && s.step <= 24) return PlineCornerSetUp(s);
  if (s.step == kStGlobal) {
    // The step stays kStGlobal until the next answer.
    CallGlobalEscape(s.pt.keyCode, s.esc, s.result);
    return s.result;
  }
  if (s.step == kStChoose) {
    DragClear();
    ChooseMenu(s);
  }
  if (s.step >= kStChoose && s.step <= kStClose) {
    return AskPoint(s);
  }
  return kResultDone;
}

void Enter(TPlineEditState& s) {
  EditPrompt(kPromptInsert);
  SelSetClear(kPickSet);
  s.keepOriginals = 0;
  s.counter = 0;
  s.step = kStChoose;
  // The function of the previous run is taken up again, so a click can start it without a key
  // being pressed first.
  s.function = PlineEditFunction();
  s.lastFunction = -1;
  s.liveValues = 1;
  s.showValues = 1;
  s.filletMode = 1;
  // No previous pick, so the cycling in PickPline does not continue from an earlier polyline.
  SetNil(s.pline.own);
  EditPrompt(PromptFor(s.function));
}
}  // namespace

int16_t CmdPlineEdit(uint8_t mode, void* state, void*) {
  // Leaving needs no drawing.
  static constexpr TCmdSteps<TPlineEditState> kSteps{Enter, Answer, SetUp,
                                                     [](TPlineEditState& s) {
                                                       // Leaving during a drag also has to end the preview.
                                                       s.step = kStEnd;
                                                       DragClear();
                                                       EditPrompt(kPromptLeave);
                                                     },
                                                     [] { return Dwg() && CurDwgFile(); }, true};
  return RunCmdSteps(kSteps, mode, state);
}

void RegisterPolylineEditCommands() {
  RegisterCommand(kCmdPlineEdit, OnHeap<CmdPlineEdit>);
  RegisterCommand(kCmdPlineHoles, OnHeap<CmdPlineHoles>);
  // PlineDragStart only sets the drag mode; the routines that draw for modes 64 to 68 are
  // installed here, before the command can start a drag.
  PlineDragInstall();
}
