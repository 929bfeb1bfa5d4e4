// Zoom steps and stored views (viewcmds.h).
#include "commands/edit2d/aids/viewcmds.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <string>
#include <type_traits>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/storedviews.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/viewsteps.h"
#include "kernel/expansion/redraw/workview.h"
#include "platform/ui/msgbox.h"

namespace {

// Serves the zoom step picker, the zoom step command, the stored views menu and the jump to a
// stored view. The picker gives its choice back through the caller's record, and the zoom step
// command repeats its question until it is cancelled. The views menu moves between steps held in
// its state: ShowViews starts the input of a step, and the handlers read the answer and set the
// next one. The jump runs in one go without waiting, and notes the old view in the history before
// it moves.
constexpr int16_t kKeyExit = 349;
constexpr int16_t kMsgPickEnd = 3301;
constexpr int16_t kMenuZoomStep = 128, kPromptZoomStep = 295;
constexpr int16_t kMenuViews = 36;
constexpr int16_t kPromptViews = 287, kPromptStore = 288, kPromptRename = 289, kPromptName = 290;
constexpr int16_t kInfoNoZoomStep = 2069, kInfoEmptyName = 6565, kInfoNameTaken = 6675;
constexpr int16_t kInfoEmptySlot = 2094, kInfoLayersRefused = 6353;
constexpr int16_t kInfoLayersOn = 644, kInfoLayersOff = 645;
constexpr int16_t kEmptySlotStep = 10;
// "View %s already exists, overwrite?"
constexpr int kResViewExists = 64828;
// The text must keep its %s, the place where AskOverwrite puts the name.
const TResourceString kTexts[] = {{kResViewExists, "Situace %s již existuje !\r\nPřepsat?"}};

// ---- 534 ----------------------------------------------------------------------------------------

struct TPickStepState {
  int32_t step;
  TIdleDrawArgRec wait;
};

void ShowZoomStepKeys() {
  ClearFunctionKeys();
  const TOpenDrawing* d = Dwg();
  const int16_t n = ZoomStepCount();
  for (int16_t k = 1; k <= std::min<int16_t>(n, 20); ++k) {
    char label[9] = {};
    // A name is copied as 8 characters without an end mark; the ninth byte of label stays 0 and
    // closes it.
    if (d) std::copy_n(d->window.names[k - 1], 8, label);
    SetFunctionKeyLabel(k, label);
  }
  // With 20 steps or more, key 20 is a zoom step and there is no key to end with. StepPickStep
  // tests for a step first and so agrees.
  if (n < 20) SetFunctionKeyMsg(20, kMsgPickEnd, true);
  RedrawFunctionKeys();
}

// ---- 536 ----------------------------------------------------------------------------------------

enum : int32_t {
  kStEnd = 0, kStMenu = 1, kStZoomStep = 2, kStZoomWindow = 3, kStGoTo = 4, kStStore = 5, kStStoreName = 6,
  kStRename = 7, kStRenameName = 8,
};

constexpr int kEditCap = 132;

// Plain data only, as the assertion before CmdStoredViews demands. The edited name is therefore a
// character array and not a std::string.
struct TViewsState {
  int32_t step;
  int32_t slot;
  unsigned char text[kEditCap + 1];
  TLglAddr layer;
  uint8_t keepText;  // a refused name comes back in the editor as typed
  TIdleDrawArgRec wait;
  TEditStringArgs ed;
  TViewArgRec go;
};

// Slots 1 to 10 carry the first 8 characters of the views' names.
void ShowViewKeys() {
  for (int16_t n = 1; n <= kStoredViews; ++n) {
    // The name is cut to 8 characters or filled up with blanks, so all labels have the same width.
    std::string label = StoredViewGet(n).name.substr(0, 8);
    label.resize(8, ' ');
    SetFunctionKeyLabel(n, label.c_str());
  }
}

int16_t MenuKeyWait(TViewsState& s) {
  s.wait = TIdleDrawArgRec{};
  int16_t result = kResultDone;
  CallIdleDraw(0, s.wait, result);
  return result;
}

// The overwrite question of a name some view already carries.
bool AskOverwrite(const std::string& name) {
  std::string pattern, ansi;
  GetResourceString(kResViewExists, pattern);
  // The name is converted from the OEM character set before it goes into the message. It is put in
  // once and the result is not searched again, so a %s within a name stays as it is.
  OemToAnsiStr(name, ansi);
  const size_t at = pattern.find("%s");
  if (at != std::string::npos) pattern.replace(at, 2, ansi);
  return plat::MessageBox(pattern, "", plat::MB_YESNO | plat::MB_ICONINFORMATION) == plat::IDYES;
}

// Uses the layer noted when the slot was chosen, and may be given another slot than s.slot when a
// view is overwritten.
void StoreInto(int slot, const TViewsState& s, const std::string& name) {
  ShowInfoReady();
  StoredViewStore(slot, s.layer);
  StoredViewSetName(slot, name);
}

// The edited name of step 6 or 8; the next step.
int32_t NameEdited(TViewsState& s) {
  // An editor ended by a key drops the text, and nothing is stored or renamed.
  if (s.ed.endedByKey) return kStMenu;
  const std::string name(StrView(s.text));
  if (name.empty()) {
    InfoMsg(kInfoEmptyName);
    // The same step is returned with keepText set, so the editor opens again with the text as
    // typed. The refusals below work the same way.
    return s.keepText = 1, s.step;
  }
  // Gives the slot that carries the name, or 0 when there is none.
  const int taken = StoredViewFind(name);
  if (s.step == kStStoreName) {
    if (!taken) return StoreInto(s.slot, s, name), kStMenu;
    // The view goes into the slot that has the name, not the one chosen: with slot 3 chosen and
    // the name in slot 5, slot 5 is overwritten and 3 stays. The question also comes when the
    // chosen slot itself has the name.
    if (AskOverwrite(name)) return StoreInto(taken, s, name), kStMenu;
    InfoMsg(kInfoNameTaken);
    return s.keepText = 1, s.step;
  }
  // A rename to the name another view carries changes nothing.
  if (taken && taken != s.slot) {
    InfoMsg(kInfoNameTaken);
    return s.keepText = 1, s.step;
  }
  ShowInfoReady();
  // Also reached when the name is the slot's own, which is no clash.
  StoredViewSetName(s.slot, name);
  return kStMenu;
}

// Keys 1 to 10 go to the view at once. Keys without an entry leave the step as it is, so the menu
// is shown again.
void MenuKey(TViewsState& s) {
  const int16_t k = FnKeyIndex(s.wait.key);
  if (k >= 1 && k <= kStoredViews) {
    s.slot = k;
    s.step = kStGoTo;
    return;
  }
  switch (k) {
    case 12: s.step = kStStore; break;
    case 13: s.step = kStRename; break;
    case 14: s.step = kStZoomStep; break;
    case 15: s.step = kStZoomWindow; break;
    case 16:
      if (Dwg()) ToggleInfoMsg(Dwg()->ViewsWithLayers, kInfoLayersOn, kInfoLayersOff);
      break;
    case 20: s.step = kStEnd; break;
    default: break;
  }
}

void StoreKey(TViewsState& s) {
  if (s.wait.key == kKeyExit) {
    s.step = kStMenu;
    return;
  }
  const int16_t k = FnKeyIndex(s.wait.key);
  if (k < 1 || k > kStoredViews) return;
  // GoToView takes a view with a step of 0 or less for an empty slot, so such a view is not stored
  // at all.
  if (ViewZoomStep() <= 0) {
    InfoMsg(kInfoNoZoomStep);
    s.step = kStMenu;
    return;
  }
  s.slot = k;
  // Noted now, before the name is asked, and used when the view is stored.
  s.layer = DwgCurLayer();
  s.step = kStStoreName;
}

void RenameKey(TViewsState& s) {
  if (s.wait.key == kKeyExit) {
    s.step = kStMenu;
    return;
  }
  const int16_t k = FnKeyIndex(s.wait.key);
  if (k < 1 || k > kStoredViews) return;
  s.slot = k;
  s.step = kStRenameName;
}

// Each step but the end either waits for a key or starts another command, and hands on the result
// code of that call.
int16_t ShowViews(TViewsState& s) {
  int16_t result = kResultDone;
  if (s.step != kStEnd) ShowMenuName(kMenuViews);
  switch (s.step) {
    case kStMenu:
      ClearFunctionKeys();
      ShowViewKeys();
      SetFunctionKeyMsg(12, 3373, true);
      SetFunctionKeyMsg(13, 3374, true);
      SetFunctionKeyMsg(14, 3375, true);
      SetFunctionKeyMsg(15, 3376, true);
      SetToggleKeyMsg(16, 3498, Dwg() && Dwg()->ViewsWithLayers, true);
      SetExitKey();
      PromptMsg(kPromptViews);
      return MenuKeyWait(s);
    case kStZoomStep: CallCmd535(result); return result;
    case kStZoomWindow: CallCmd512(result); return result;
    case kStGoTo:
      s.go = TViewArgRec{};
      CallGoToView(int16_t(s.slot), s.go, result);
      return result;
    case kStStore:
    case kStRename:
      ClearFunctionKeys();
      ShowViewKeys();
      SetExitKey();
      PromptMsg(s.step == kStStore ? kPromptStore : kPromptRename);
      return MenuKeyWait(s);
    case kStStoreName:
    case kStRenameName:
      ResetFunctionKeys();
      PromptMsg(kPromptName);
      // The editor opens with the slot's present name unless a refused text is to be shown again.
      // The mark holds for one opening only and is cleared right after.
      if (!s.keepText) StrFromView(s.text, kEditCap, StoredViewGet(s.slot).name);
      s.keepText = 0;
      s.ed = TEditStringArgs{};
      CallEditString(s.text, kStoredViewNameLen, s.ed, result);
      return result;
    default:
      ShowInfoReady();
      return kResultDone;
  }
}

// ---- 537 ----------------------------------------------------------------------------------------

struct TGoToViewState {
  int32_t step;
};

struct TViewNoted {
  int16_t step;
  float x, y, zoom;
};

// Notes the whole view, zoom factor included, so that PutBack can restore it without the step
// table.
TViewNoted NoteView() { return {ViewZoomStep(), ViewOriginX(), ViewOriginY(), ViewZoom()}; }
void PutBack(const TViewNoted& v) {
  // The position comes first, as the screen map and the zoom name follow from it. Nothing is
  // redrawn here; GoToView asks for that.
  WorkViewSetPanZoom(v.x, v.y, v.zoom, v.step);
  ViewUpdateScreenMap();
  ScreenPort().ShowZoomName();
}

void GoToView(int n) {
  ShowInfoReady();
  // A number out of range or a missing drawing ends the jump before the history is touched.
  if (n < 1 || n > kStoredViews || !Dwg()) return;
  // Must come before the first move, as it records where the view stands now.
  PushViewHistory(ViewZoomStep(), ViewOriginX(), ViewOriginY());
  const TViewNoted before = NoteView();
  const TStoredView v = StoredViewGet(n);
  // A factor of 0 marks a view that cannot be used and leads to the branch for an empty slot.
  const float zoom = v.step > 0 ? ZoomFactorOfLevel(v.step) : 0.0f;
  if (zoom > 0.0f && std::isfinite(v.x) && std::isfinite(v.y)) {
    WorkViewSetPanZoom(v.x, v.y, zoom, v.step);
  } else {
    // Never filled (or its step is not in the table, or its origin is no
    // number, as a damaged file may give): the drawing origin at
    // the screen centre at zoom step 10.
    const float z = ZoomFactorOfLevel(kEmptySlotStep) > 0.0f ? ZoomFactorOfLevel(kEmptySlotStep) : before.zoom;
    const float w = KernelGlobals ? float(KernelGlobals->WorkWidth) : 0.0f;
    const float h = KernelGlobals ? float(KernelGlobals->WorkHeight) : 0.0f;
    // Half the window, in drawing units, is taken off the origin: with a width of 1000 and a
    // factor of 2, x starts at -250 and the drawing's 0 lies in the middle.
    WorkViewSetPanZoom(-w / 2 / z, -h / 2 / z, z, kEmptySlotStep);
    InfoMsg(kInfoEmptySlot);
  }
  ViewUpdateScreenMap();
  ScreenPort().ShowZoomName();
  // A layerPos of -1 means that the view has no layers stored with it. The switch in the drawing
  // must be on as well.
  if (v.layerPos != -1 && Dwg()->ViewsWithLayers) {
    if (StoredViewApplyLayers(n)) {
      // With the layers changed the whole drawing is drawn again, so the request at the end is not
      // needed.
      RedrawDrawing(true);
      return;
    }
    // When the layers are refused the move is taken back too, so that a view is not shown with the
    // wrong layers.
    PutBack(before);
    InfoMsg(kInfoLayersRefused);
  }
  RequestRedraw(kRedrawOverview | kRedrawWindow);
}


int16_t ShowPickStep(TPickStepState& s) {
  ShowZoomStepKeys();
  s.wait = TIdleDrawArgRec{};
  int16_t result = kResultDone;
  CallIdleDraw(0, s.wait, result);
  return result;
}

// Returns kResultDone when a step is picked or the choice cancelled. Any other key sets up the
// keys again and goes on waiting.
int16_t StepPickStep(TPickStepState& s, TScaleArgRec* rec) {
  const int16_t k = FnKeyIndex(s.wait.key);
  if (k >= 1 && k <= ZoomStepCount()) {
    if (rec) {
      // The caller may pass no record, or a record without a place for the result; the pick then
      // just ends.
      if (rec->result) *rec->result = k;
      rec->cancel = 0;
    }
    return kResultDone;
  }
  if (k == 20) {
    if (rec) rec->cancel = 1;
    return kResultDone;
  }
  return ShowPickStep(s);
}
}  // namespace

int16_t CmdPickZoomStep(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TPickStepState, TScaleArgRec> kPrompts{[](TPickStepState& s, TScaleArgRec*) {
                                                                            s.step = 1;
                                                                            return ShowPickStep(s);
                                                                          },
                                                                          StepPickStep};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

namespace {
// Keeps the view as it was on entry. The history gets this one view at the end, however many steps
// were tried in between.
struct TSetStepState {
  int32_t step;
  int16_t startStep;
  float startX, startY;
  uint8_t changed;
  int16_t chosen;
  TScaleArgRec pick;
};

int16_t ShowSetStep(TSetStepState& s) {
  if (s.step == 0) {
    if (s.changed) PushViewHistory(s.startStep, s.startX, s.startY);
    return kResultDone;
  }
  ShowMenuName(kMenuZoomStep);
  PromptMsg(kPromptZoomStep);
  s.pick = TScaleArgRec{};
  // Starts as the present step, so an answer that leaves it alone counts as no change.
  s.chosen = ViewZoomStep();
  int16_t result = kResultDone;
  CallGetScale(&s.chosen, s.pick, result);
  return result;
}
}  // namespace

int16_t CmdSetZoomStep(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TSetStepState> kSteps{[](TSetStepState& s) {
                                                     s.step = 1;
                                                     s.startStep = ViewZoomStep();
                                                     s.startX = ViewOriginX();
                                                     s.startY = ViewOriginY();
                                                   },
                                                   [](TSetStepState& s) {
                                                     if (s.pick.cancel) {
                                                       s.step = 0;
                                                     } else if (s.chosen != ViewZoomStep()) {
                                                       // The step stays 1, so the picker comes up again
                                                       // after each choice until it is cancelled.
                                                       s.changed = 1;
                                                       GoToZoomStep(s.chosen);
                                                     }
                                                   },
                                                   ShowSetStep,
                                                   [](TSetStepState& s) {
                                                     // Left: a changed view goes into the history.
                                                     s.step = 0;
                                                     // With step 0 this shows nothing and only writes the
                                                     // history, as a normal end does.
                                                     ShowSetStep(s);
                                                   }};
  return RunCmdSteps(kSteps, mode, state);
}

static_assert(std::is_trivially_copyable_v<TViewsState>);

int16_t CmdStoredViews(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TViewsState> kSteps{
      [](TViewsState& s) { s.step = kStMenu; },
      [](TViewsState& s) {
        switch (s.step) {
          case kStMenu: MenuKey(s); break;
          case kStZoomStep:
          case kStZoomWindow:
          // These steps ran another command that did its own work; there is no answer to read, and
          // the menu follows.
          case kStGoTo: s.step = kStMenu; break;
          case kStStore: StoreKey(s); break;
          case kStRename: RenameKey(s); break;
          case kStStoreName:
          case kStRenameName: s.step = NameEdited(s); break;
          default: s.step = kStEnd; break;
        }
      },
      ShowViews,
      [](TViewsState& s) { s.step = kStEnd; },
      CmdDrawingOpen};
  return RunCmdSteps(kSteps, mode, state);
}

// All the work is done on entry, and the state is there only to answer the size query. Without a
// record the view number is 0, which GoToView turns down.
int16_t CmdGoToView(uint8_t mode, void*, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TGoToViewState));
  if (mode != kModeEnter) return kResultDone;
  const TViewArgRec* rec = static_cast<const TViewArgRec*>(arg);
  GoToView(rec ? rec->view : 0);
  return kResultDone;
}

void RegisterViewCommands() {
  // AskOverwrite fetches its text by number, so the text has to be registered before the command
  // can run.
  RegisterResourceStrings(kTexts, int(std::size(kTexts)));
  const TCmdEntry table[] = {
      {kCmdPickZoomStep, CmdPickZoomStep},
      {kCmdSetZoomStep, OnHeap<CmdSetZoomStep>},
      {kCmdStoredViews, OnHeap<CmdStoredViews>},
      {kCmdGoToView, CmdGoToView},
  };
  RegisterCommands(table, int(std::size(table)));
}
