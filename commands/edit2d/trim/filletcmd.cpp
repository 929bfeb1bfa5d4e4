// Fillet (541): the corner between two picked entities rounded with an arc
// of the drawing's fillet radius; with trimming on, both are cut back to the
// tangent points. Two circles or arcs ask for a third point that picks the
// side of the fillet.
#include <cmath>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/trim/cornergeom.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/trim/trimcmds.h"
#include "commands/draw2d/hoststep.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/geometry/plangeom.h"

namespace {
constexpr int16_t kMenuFillet = 45, kMenuRadius = 40, kLabelFillet = 3292;
constexpr int16_t kPromptFirst = 449, kPromptSecond = 450, kPromptSide = 869, kPromptRadius = 446;
constexpr int16_t kMsgRadius = 448, kMsgTrimOn = 197, kMsgTrimOff = 198;
constexpr int16_t kMsgSame = 776;

// Outcome of one fillet, shown by FilletReport.
enum : int32_t {
  // Codes 1 and 2 equal kFilletTooLarge and kFilletTooSmall, so FilletStep passes line-curve
  // results straight on. kFilletNotAdded is 3, which would read as no corner here, and is
  // therefore mapped to 5.
  kCodeDone = 0,
  kCodeTooLarge = 1,
  kCodeTooSmall = 2,
  kCodeNoCorner = 3,
  kCodeNotAdded = 5,   // the drawing took no new entity
};

// Show asks for the input a state needs, and Answer takes the reply and sets the next state.
// kStRadius and kStGlobal are detours that return to the state kept in `saved`.
enum : int32_t { kStDone = 0, kStFirst = 1, kStSecond = 2, kStRadius = 4, kStGlobal = 5, kStSide = 6 };

// Everything the command keeps between two inputs. The picked records can go stale while the user
// is asked for the next point, so FilletStep and FilletSide read them again before use.
struct TFilletState {
  int32_t code;
  float proposal;  // a radius the line-curve fillet proposes in circle mode
  uint8_t circleMode;
  int32_t state;
  TVec3 p1, p2;
  // Set when a key leads away from a pick, so that the same prompt comes back afterwards with the
  // earlier picks still held.
  int32_t saved;
  TEntRec first, second;
  TPointArgRec pt;
  TGetLengthKeysArgs len;
  TEscapeArgRec esc;
  float radius;  // while it is typed
};

// Kind 4 is an arc and goes to FilletLineCurve; kind 2 goes to FilletLineCircle. Lines are kind 1.
bool IsCurve(const TEntRec& e) { return e.kind == 2 || e.kind == 4; }

void ShowRadius() { EditInfoText(EditMsg(kMsgRadius) + EditDisText(TrimSettingsGet().filletRadius)); }

void FilletKeys(const TFilletState& s) {
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, 3287, true);
  SetToggleKeyMsg(2, 3329, TrimSettingsGet().filletTrim != 0, true);
  SetToggleKeyMsg(3, 4803, s.circleMode != 0, true);
  SetToggleKeyMsg(6, 3262, ScanLayerSearchOn(), true);
  SetExitKey();
}

// Handles a key given instead of a point. `onExit` is the state the exit key leads to: from the
// first pick it ends the command, from a later one it goes back to the first pick.
void FilletKeyStep(TFilletState& s, int16_t key, int32_t onExit) {
  TTrimSettings ts = TrimSettingsGet();
  if (key == kKeyF1) {
    s.saved = s.state;
    s.state = kStRadius;
  } else if (key == kKeyF2) {
    ToggleInfoMsg(ts.filletTrim, kMsgTrimOn, kMsgTrimOff);
    TrimSettingsPut(ts);
    // Cleared whichever way trimming was switched, so after this key both can be off.
    s.circleMode = 0;
  } else if (key == kKeyF3) {
    // Trimming and circle mode are never on together.
    if (ts.filletTrim) {
      // With trimming on, the first press turns trimming off and circle mode on; a second press
      // turns circle mode off and leaves trimming off.
      ts.filletTrim = 0;
      TrimSettingsPut(ts);
      s.circleMode = 1;
    } else {
      s.circleMode = s.circleMode ? 0 : 1;
    }
  } else if (key == kKeyF6) {
    TrimFlipLayerSearch();
  } else if (key == kKeyExit) {
    s.state = onExit;
  } else {
    // Any other key is handed to the global key handling, after which the interrupted prompt
    // resumes.
    s.saved = s.state;
    s.state = kStGlobal;
  }
}

bool FilletPickEntity(const TVec3& p, TEntRec& e) { return TrimPickEntity(p, e, true, false); }

void FilletReport(TFilletState& s) {
  const float proposal = s.proposal;
  // Taken and cleared at once, so a proposal from one fillet cannot show up in the report of the
  // next.
  s.proposal = 0;
  // A proposal larger than the view scale is stored as the drawing's new fillet radius, and the
  // radius is shown in place of the outcome message.
  if (proposal > std::sqrt(ViewScaleSquared())) {
    TTrimSettings ts = TrimSettingsGet();
    ts.filletRadius = proposal;
    TrimSettingsPut(ts);
    ShowRadius();
    return;
  }
  switch (s.code) {
    case kCodeDone: EditInfo(2477); break;
    case kCodeTooLarge: EditInfo(6339); break;
    case kCodeTooSmall: EditInfo(6340); break;
    case kCodeNoCorner: EditInfo(451); break;
    case kCodeNotAdded: EditInfo(5041); break;
    default: break;
  }
}

// Picks the second entity and makes the fillet; two curves go on to the
// third point. Gives the next state.
int32_t FilletStep(TFilletState& s, const TVec3& p) {
  s.p2 = p;
  // The first entity may have changed since it was picked, so it is read again before its kind is
  // used. If any of the three tests fails, the command starts over at the first pick with nothing
  // altered.
  if (!EntGet(s.first, s.first.own) || !FilletPickEntity(p, s.second) || !EntStillSame(s.first)) return kStFirst;
  if (LglAddrEqual(s.second.own, s.first.own)) {
    EditInfo(kMsgSame);
    return kStFirst;
  }
  // No undo step has been opened yet; FilletSide opens its own once the third point is given.
  if (IsCurve(s.first) && IsCurve(s.second)) {
    EntHighlight(true, s.second, true, true);
    return kStSide;
  }
  const bool trim = TrimSettingsGet().filletTrim != 0;
  UndoBeginStep();
  // Both entities are noted before the fillet call, since with trimming on that call rewrites
  // them.
  UndoNoteChanged(s.first);
  UndoNoteChanged(s.second);
  LyrEndLastGroup(DwgCurLayer());
  if (s.first.kind == 1 && s.second.kind == 1) {
    EntHighlight(false, s.first, true, true);
    const int16_t r = FilletLineLine(s.first, s.second, s.p1, 0, false, s.p2);
    // kFilletUnsound has the same number as kFilletTooLarge, so the line-line result is translated
    // rather than passed on; an unsound arc is reported as no corner.
    s.code = r == kFilletDone ? kCodeDone : r == kFilletNotAdded ? kCodeNotAdded : kCodeNoCorner;
  } else if (s.first.kind == 1) {
    EntHighlight(false, s.first, true, true);
    const int16_t r = s.second.kind == 4 ? FilletLineCurve(s.first, s.second, s.p1, s.p2, 1, s.circleMode, &s.proposal, false, 0)
                                         : FilletLineCircle(s.first, s.second, s.p1, s.p2, 1, s.circleMode, &s.proposal);
    s.code = r == kFilletNotAdded ? int32_t(kCodeNotAdded) : int32_t(r);
  } else {
    HighlightClearAll(true, !trim);
    // The curve was picked first here, so entities and picks are swapped to put the line first,
    // and the 2 records the true pick order.
    const int16_t r = s.first.kind == 4 ? FilletLineCurve(s.second, s.first, s.p2, s.p1, 2, s.circleMode, &s.proposal, false, 0)
                                        : FilletLineCircle(s.second, s.first, s.p2, s.p1, 2, s.circleMode, &s.proposal);
    s.code = r == kFilletNotAdded ? int32_t(kCodeNotAdded) : int32_t(r);
  }
  FilletReport(s);
  LyrEndLastGroup(DwgCurLayer());
  UndoEndStep(kLabelFillet);
  // Success or not, the command goes on with a new first pick until the exit key ends it.
  return kStFirst;
}

void FilletSide(TFilletState& s, const TVec3& p) {
  // Both curves are read again because the user had time between the picks; if either is gone,
  // this is reported as no corner and no undo step is opened.
  if (!EntGet(s.first, s.first.own) || !EntGet(s.second, s.second.own)) {
    s.code = kCodeNoCorner;
    FilletReport(s);
    return;
  }
  HighlightClearAll(true, true);
  UndoBeginStep();
  LyrEndLastGroup(DwgCurLayer());
  s.code = FilletArcArc(s.first, s.second, p) ? kCodeDone : kCodeNoCorner;
  if (s.code == kCodeDone) FilletReport(s);  // FilletArcArc told why it failed
  LyrEndLastGroup(DwgCurLayer());
  UndoEndStep(kLabelFillet);
}

// A nonzero resultKind means a key came instead of a point. A first pick that finds nothing leaves
// the state alone, so the same prompt returns.
void Answer(TFilletState& s) {
  const bool point = s.pt.resultKind == 0;
  switch (s.state) {
    case kStFirst:
      if (!point) {
        FilletKeyStep(s, s.pt.keyCode, kStDone);
      } else {
        s.p1 = s.pt.point;
        if (FilletPickEntity(s.p1, s.first)) {
          EntHighlight(true, s.first, true, true);
          s.state = kStSecond;
        }
      }
      break;
    case kStSecond:
      if (!point) FilletKeyStep(s, s.pt.keyCode, kStFirst);
      else s.state = FilletStep(s, s.pt.point);
      break;
    case kStSide:
      if (!point) {
        FilletKeyStep(s, s.pt.keyCode, kStFirst);
      } else {
        FilletSide(s, s.pt.point);
        s.state = kStFirst;
      }
      break;
    case kStRadius: {
      TTrimSettings ts = TrimSettingsGet();
      // A negative entry is stored by its size: -5 becomes 5.
      ts.filletRadius = std::abs(s.radius);
      TrimSettingsPut(ts);
      ShowRadius();
      s.state = s.saved;
      break;
    }
    case kStGlobal: s.state = s.saved; break;
    default: break;
  }
  if (s.state == kStDone) HostHandOver(s.state, s.saved, kStFirst, kStGlobal);
}

int16_t Show(TFilletState& s) {
  int16_t result = kResultDone;
  switch (s.state) {
    case kStFirst:
    case kStSecond:
      EditMenuName(kMenuFillet);
      FilletKeys(s);
      // Not done for the second pick, where the first entity has to stay highlighted.
      if (s.state == kStFirst) HighlightClearAll(true, true);
      EditPrompt(s.state == kStFirst ? kPromptFirst : kPromptSecond);
      CallGetPoint(0, s.pt, result);
      s.pt.defaultMode = 0;
      return result;
    case kStSide:
      EditMenuName(kMenuFillet);
      ClearFunctionKeys();
      SetExitKey();
      EditPrompt(kPromptSide);
      CallGetPoint(0, s.pt, result);
      s.pt.defaultMode = 0;
      return result;
    case kStRadius:
      EditMenuName(kMenuRadius);
      // The entry starts from the stored radius, so the user sees and edits the current value.
      s.radius = TrimSettingsGet().filletRadius;
      CallGetLengthKeys(kPromptRadius, &s.radius, 1, s.len, result);
      return result;
    case kStGlobal:
      CallGlobalEscape(s.pt.keyCode, s.esc, result);
      return result;
    // Reached with kStDone: removes the remaining highlights and reports the command as finished.
    default:
      HighlightClearAll(true, true);
      return kResultDone;
  }
}
}  // namespace

int16_t CmdFillet(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TFilletState> kSteps{[](TFilletState& s) {
                                                    s.state = kStFirst;
                                                    // Circle mode starts as the opposite of the stored
                                                    // trim switch, which keeps the rule that the two are
                                                    // never on together.
                                                    s.circleMode = TrimSettingsGet().filletTrim ? 0 : 1;
                                                    ShowRadius();
                                                  },
                                                  Answer, Show,
                                                  [](TFilletState& s) {
                                                    // Left: the end shows as after the last step.
                                                    s.state = kStDone;
                                                    // With kStDone, Show takes its default branch, so
                                                    // leaving early also clears the highlights; its
                                                    // result is not needed here.
                                                    Show(s);
                                                  }};
  return RunCmdSteps(kSteps, mode, state);
}
