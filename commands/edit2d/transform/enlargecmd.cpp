// Enlarge (517): entities, or copies of them, scaled about a centre by the
// x, y and z factors, their line-type spacing by a fourth factor; one undo
// step per selection.
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/transform/transformcmds.h"
#include "commands/edit2d/transform/xformkit.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/transform.h"

namespace {
// Runs a scaling command as a state machine: Show sets up the keys and prompt of the current state
// and asks for input, and Step reads the answer from the state's records and picks the next state.
// The path is centre, then selection, with the factor menu branching off the selection and
// returning to it. Factors and the copy switch are kept in the edit settings, while the centre and
// the 3D switch belong to the run. EnlargeScan does the scaling for each finished selection.
constexpr int16_t kSetWork = 14, kSetSelection = 15;
constexpr int16_t kMsgEnlargeLabel = 3257;

// kEnCentreZ leads on to kEnZ, which goes back to returnState. Code that enters kEnCentreZ must
// therefore set returnState first, because both the selection and the menu use this pair of
// questions.
enum : int32_t {
  kEnDone = 0, kEnCentre = 1, kEnSelect = 2, kEnX = 3, kEnY = 4, kEnCentreZ = 5, kEnZ = 6, kEnSpacing = 7,
  kEnMenu = 8, kEnCommon = 9,
};

struct TEnlargeState {
  int32_t state, returnState;
  TEntScan scan;
  TVec3 fence[36];
  uint8_t threeD;
  uint8_t showFactors;
  TVec3 centre;
  // Shared buffer of the number questions: Show loads it with the present value and passes its
  // address, and Step reads the answer from it on the next call. It has to live in the state,
  // since a local in Show would be gone by then.
  float value;
  TSelectMsgArgRec sel;
  TPointArgRec pt;
  TRealKeysArgRec real;
  TGetLengthKeysArgs len;
};

// A zero factor would collapse the geometry onto the centre, so zero counts as unset and becomes
// 1.
float One(float f) { return f == 0 ? 1.0f : f; }

std::string Real(float v) {
  Str255 t;
  MsgAddReal(t, 255, v);
  return t.str();
}

void ShowFactors(const TEnlargeState& s, const TEditSettings& es) {
  std::string t = EditMsg(332) + Real(es.factor[0]) + EditMsg(333) + Real(es.factor[1]);
  if (s.threeD) t += EditMsg(333) + Real(es.factor[2]);
  t += EditMsg(1778) + Real(es.factor[3]);
  EditInfoText(t);
}

// Works in two passes: the user's scan is first gathered into set 15, then the entities are
// transformed from that set, so changes to the drawing cannot disturb the walk over the user's
// selection. The z factor applies whatever threeD says; that switch governs the display and the z
// questions.
void EnlargeScan(TEnlargeState& s, TEditSettings& es) {
  const TVec3 f{One(es.factor[0]), One(es.factor[1]), One(es.factor[2])};
  if (es.factor[3] == 0) es.factor[3] = 1;
  const float spacing = es.factor[3];
  const bool copy = es.enlCopy != 0;
  SelSetClear(kSetWork);
  SelSetClear(kSetSelection);
  UndoBeginStep();
  if (copy) EditEndLastGroups();
  auto scale = [&](TEntRec& e) {
    // EntEnlarge sees the entity with its hatched flag cleared; the flag is put back afterwards.
    // The line-type spacing multiplies what the entity already has: 2 with a spacing factor of 1.5
    // gives 3.
    const uint8_t hatched = e.hatched;
    e.hatched = 0;
    EntEnlarge(e, s.centre, f);
    e.hatched = hatched;
    e.factor *= spacing;
    return true;
  };
  // Every selected entity joins set 15 and is counted; in move mode it is
  // scaled at once, in copy mode its copy afterwards.
  int32_t count = 0;
  // Walking a copy leaves the position in s.scan alone. An entity that cannot be read ends the
  // gathering, and those found so far are still scaled.
  TEntScan walk = s.scan;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    SelSetAdd(kSetSelection, e);
    ++count;
  }
  TEntScan set15;
  ScanInit(set15);
  ScanSetSelection(set15, kSetSelection);
  TXformWalk w;
  w.copy = copy;
  if (copy) {
    // A negative number means that no set collects the copies.
    const int16_t collect = EditCollectSet(es);
    w.collectSet = collect;
    if (collect >= 0) EditPrompt(1389);
  }
  XformScan(set15, w, scale);
  if (copy) EditEndLastGroups();
  UndoEndStep(kMsgEnlargeLabel);
  // The count is that of the gathered entities, taken before the transformation, not of those
  // changed successfully.
  ShowCountMsg(count);
  SelSetClear(kSetSelection);
}

int16_t Show(TEnlargeState& s, TEditSettings& es) {
  EditMenuName(10);
  int16_t result = kResultDone;
  switch (s.state) {
    case kEnCentre:
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 3912, true);
      SetExitKey();
      EditPrompt(331);
      CallGetPoint(0, s.pt, result);
      return result;
    case kEnSelect:
      ClearFunctionKeys();
      SetFunctionKeyMsg(8, 3409, true);
      SetFunctionKeyMsg(9, 4256, true);
      SetFunctionKeyMsg(10, 3410, true);
      SetToggleKeyMsg(12, 4856, es.enlCopy != 0, true);
      SetToggleKeyMsg(13, 3843, s.threeD != 0, true);
      SetExitKey();
      // Shown once per change: the flag is cleared here, and Step sets it again when a factor or
      // the 3D switch changes.
      if (s.showFactors) {
        ShowFactors(s, es);
        s.showFactors = 0;
      }
      ScanInitDefault(s.scan);
      CallSelectEntities(334, &s.scan, s.fence, result, s.sel);
      return result;
    case kEnX: s.value = es.factor[0]; CallGetRealKeys(415, 5, &s.value, 0, s.real, result); return result;
    case kEnY: s.value = es.factor[1]; CallGetRealKeys(416, 5, &s.value, 0, s.real, result); return result;
    case kEnCentreZ:
      s.value = 0;
      CallGetLengthKeys(1261, &s.value, 0, s.len, result);
      return result;
    case kEnZ: s.value = es.factor[2]; CallGetRealKeys(1260, 5, &s.value, 0, s.real, result); return result;
    case kEnSpacing:
      s.value = es.factor[3];
      CallGetRealKeys(1538, 6, &s.value, 0, s.real, result);
      return result;
    case kEnMenu:
      ShowFactors(s, es);
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, 4424, true);
      SetFunctionKeyMsg(2, 4425, true);
      SetFunctionKeyMsg(3, 4426, true);
      SetFunctionKeyMsg(4, 3908, true);
      SetFunctionKeyMsg(6, 3587, true);
      SetExitKey();
      EditMenuName(14);
      EditPrompt(1792);
      CallGetPoint(5, s.pt, result);
      return result;
    case kEnCommon:
      EditMenuName(340);
      s.value = es.factor[0];
      CallGetRealKeys(1791, 6, &s.value, 0, s.real, result);
      return result;
    default: break;
  }
  SelSetClear(kSetSelection);
  return kResultDone;
}

// showFactors also marks the first centre question: it is still 1 there, and the selection clears
// it before F10 can lead back to the centre.
void Enter(TEnlargeState& s, TEditSettings& es) {
  SelSetClear(kSetWork);
  SelSetClear(kSetSelection);
  s.state = kEnCentre;
  s.showFactors = 1;
  for (int i = 0; i < 3; ++i) es.factor[i] = One(es.factor[i]);
}

void Step(TEnlargeState& s, TEditSettings& es) {
  switch (s.state) {
    case kEnCentre:
      if (TakeCentre(s.pt, s.centre, es.enlCentre)) {
        s.state = kEnSelect;
      } else if (s.pt.keyCode == kKeyExit) {
        // With no selection shown yet, Exit ends the command; after F10 it returns to the
        // selection with the old centre kept.
        s.state = s.showFactors ? kEnDone : kEnSelect;
      }
      break;
    case kEnSelect:
      if (s.sel.resultKind == 0) {
        // The state stays at the selection, so further selections can be scaled with the same
        // centre and factors, each in its own undo step.
        EnlargeScan(s, es);
      } else {
        switch (s.sel.key) {
          case kKeyF8: s.state = kEnMenu; break;
          case kKeyF9:
            // Inverts all four factors, the spacing included: 2 becomes 0.5 and 0.25 becomes 4.
            // This lets the user undo an enlargement by scaling back about the same centre.
            for (float& f : es.factor) f = f == 0 ? 1 : 1 / f;
            s.showFactors = 1;
            break;
          case kKeyF10: s.state = kEnCentre; break;
          case kKeyShiftF2: EditToggle(es.enlCopy, 1463, 1464); break;
          case kKeyShiftF3:
            s.threeD = s.threeD ? 0 : 1;
            s.showFactors = 1;
            // Switching 3D on asks for the centre's z and the z factor before the selection
            // resumes; switching it off asks nothing.
            if (s.threeD) {
              s.returnState = kEnSelect;
              s.state = kEnCentreZ;
            }
            break;
          case kKeyExit: s.state = kEnDone; break;
          default: break;
        }
      }
      break;
    case kEnX:
      // The x answer sets y too, so a different y has to be entered after x: x 2 gives 2 and 2,
      // then y 3 gives 2 and 3.
      es.factor[0] = One(s.value);
      es.factor[1] = es.factor[0];
      s.state = kEnMenu;
      break;
    case kEnY: es.factor[1] = One(s.value); s.state = kEnMenu; break;
    case kEnCentreZ: s.centre.z = s.value; s.state = kEnZ; break;
    case kEnZ:
      es.factor[2] = One(s.value);
      s.showFactors = 1;
      s.state = s.returnState;
      break;
    // Stored as entered, even zero; EnlargeScan turns a zero spacing into 1 before using it.
    case kEnSpacing: es.factor[3] = s.value; s.showFactors = 1; s.state = kEnMenu; break;
    case kEnMenu:
      // A point given in the menu is mapped to 0, so an old key code cannot be taken for a choice
      // and the menu is shown again.
      switch (s.pt.resultKind == 0 ? 0 : s.pt.keyCode) {
        case kKeyF1: s.state = kEnX; break;
        case kKeyF2: s.state = kEnY; break;
        case kKeyF3: s.returnState = kEnMenu; s.state = kEnCentreZ; break;
        case kKeyF4: s.state = kEnSpacing; break;
        case kKeyF6: s.state = kEnCommon; break;
        case kKeyExit: s.state = kEnSelect; break;
        default: break;
      }
      break;
    case kEnCommon:
      // Zero leaves the factors as they are; another value goes into all four, the spacing as
      // well.
      if (s.value != 0)
        for (float& f : es.factor) f = s.value;
      s.state = kEnMenu;
      break;
    default: s.state = kEnDone; break;
  }
}

constexpr TEditSettingsSteps<TEnlargeState> kEnlarge{Enter, Step, Show,
                                                     [](TEnlargeState&) { SelSetClear(kSetSelection); }};
}  // namespace

int16_t CmdEnlarge(uint8_t mode, void* state, void* arg) {
  return EditSettingsStepsHandler<kEnlarge>(mode, state, arg);
}
