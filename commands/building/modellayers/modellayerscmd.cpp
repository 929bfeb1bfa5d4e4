// The 3D layers command (1141): a menu of switches and the targets on the
// prompt line; Shift+F9 generates the model, the wall planes or the facade
// of the current zone (or of every zone with the all-layers switch).
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/building/modellayers/modellayers.h"
#include "commands/building/planlayers/targetinput.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/edit2d/editkit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/layers.h"
#include "kernel/database/zones.h"

namespace {

// Runs the command as a small state machine whose functions are handed to RunTargetMenu in kMenu.
// Show sets up the keys and starts the input of the current state, MenuKey turns a menu key into a
// changed switch or a new state, and Answer takes the result of a side state and goes back to the
// menu. They share one TModelState. Generation starts from key 19, directly or after a question
// when target layers already hold entities.
enum : int16_t { kStEnd = 0, kStMenu = 1, kStName = 3, kStFile = 4, kStAsk = 7, kStEscape = 8 };

enum : int16_t {
  kMenuTitle = 2910, kPromptMenu = 6390, kPromptName = 6391, kKeyNoName = 6392, kPromptFile = 6393,
  kInfoNotCon = 6471, kAskReplace = 8723, kInfoNoTargets = 8724,
};

// The targets' switches, kept in the command's raw state memory.
struct TTargetSwitches {
  ShortStr<8> typed;
  uint8_t mode, facade, planes;
  // Gives the generator an ordinary value of its own, with the typed name as a std::string.
  TModelTargets get() const { return TModelTargets{typed.str(), mode, facade, planes}; }
};

struct TModelState {
  int16_t state;
  TTargetSwitches t;
  TTargetInput in;
  TYesNoFlagArgRec ask;
  TEscapeArgRec escape;
};

// The targets on the prompt line; info 6471 when the current layer is not
// a zone's construction layer.
void ShowTargets(TModelState& s) {
  ShortStr<kZoneNameLen> zone;
  ShortStr<kZoneGroupLen> group, con;
  ZoneGroupCON(con);
  if (!CurLyrZoneParts(zone, group) || group.str() != con.str()) InfoMsg(kInfoNotCon);
  const std::string z = zone.str();
  const TModelTargets t = s.t.get();
  // Picks one of three consecutive messages: 0 for the zone's layers, 1 for a typed name, 2 for
  // layer files. A typed name in the drawing thus gives 6233 for the model and 6468 for the
  // facade; files take precedence over the name.
  const int16_t lead = t.mode == 0 ? 2 : t.typed.empty() ? 0 : 1;
  std::string line;
  if (t.facade) {
    line = GetMsgString(int16_t(6467 + lead)) + ModelTargetName(z, t, kModelFAC) + GetMsgString(6470);
  } else {
    line = GetMsgString(int16_t(6232 + lead)) + ModelTargetName(z, t, kModelPL3) + GetMsgString(6235) +
           ModelTargetName(z, t, kModelSM3);
    if (t.planes) line += GetMsgString(6235) + ModelTargetName(z, t, kModelPG3);
    line += GetMsgString(6236);
  }
  ShowPromptText(Str255(line));
  s.in.keepPrompt = 1;
}

// A facade without a contour has already been reported by the builder, and a break gets no message
// here. The targets are shown again at the end because zone layers made just now can supply their
// own names.
void Generate(TModelState& s) {
  const int16_t r = ModelLayersBuild(DwgCurLayer(), s.t.get(), ScanLayerSearchOn());
  if (r == kModelNoSource) InfoMsg(kInfoNotCon);
  else if (r == kModelNoTargets) InfoMsg(kInfoNoTargets);
  ShowTargets(s);
}

void Flip(uint8_t& f, int16_t on, int16_t off) {
  f = f ? 0 : 1;
  InfoMsg(f ? on : off);
}

int16_t Show(TModelState& s) {
  int16_t result = kResultDone;
  // Each state begins with an empty key row, so the menu's keys do not stay visible during a
  // question or a text input.
  ClearFunctionKeys();
  switch (s.state) {
    case kStMenu:
      SetToggleKeyMsg(4, 6387, s.t.mode == 1, true);
      SetToggleKeyMsg(5, 6388, s.t.mode == 0, true);
      SetToggleKeyMsg(6, 3262, ScanLayerSearchOn(), true);
      SetToggleKeyMsg(8, 6464, s.t.facade != 0, true);
      // The generator ignores the wall planes for a facade, so key 9 is disabled then; MenuKey
      // makes the same test before it flips the switch. The switch keeps its value and counts
      // again once the facade is turned off.
      if (!s.t.facade) SetToggleKeyMsg(9, 6585, s.t.planes != 0, true);
      else SetFunctionKeyDisabled(9);
      SetFunctionKeyMsg(19, 6243, true);
      return TargetMenuWait(s.in, kMenuTitle, kPromptMenu);
    case kStName:
      return TargetNameAsk(s.in, kKeyNoName, kPromptName, s.t.typed.str(), 5);
    case kStFile:
      return TargetFileAsk(s.in, kPromptFile);
    case kStAsk:
      PromptMsg(kAskReplace);
      s.ask = TYesNoFlagArgRec{};
      CallAskYesNoFlag(0, s.ask, result);
      return result;
    case kStEscape:
      s.escape = TEscapeArgRec{};
      CallGlobalEscape(s.in.input.keyCode, s.escape, result);
      return result;
    default:
      return kResultDone;
  }
}

void MenuKey(TModelState& s) {
  switch (s.in.input.keySlot) {
    // The mode changes as soon as the key is pressed, before a name is entered. If the input is
    // not taken, the new mode stays together with the old name.
    case 4: s.t.mode = 1, s.state = kStName; break;
    case 5: s.t.mode = 0, s.state = kStFile; break;
    case 6:
      EditToggleLayerSearch();
      if (ISwitchBarPort* p = DbSwitchBarPort()) p->ShowSwitches();
      break;
    case 8: Flip(s.t.facade, 6465, 6466); break;
    case 9:
      if (!s.t.facade) Flip(s.t.planes, 6586, 6587);
      break;
    case 19:
      // Replacing what the targets hold is asked first.
      if (ModelTargetsHoldEntities(DwgCurLayer(), s.t.get(), ScanLayerSearchOn())) s.state = kStAsk;
      else Generate(s);
      break;
    case 20: s.state = kStEnd; break;
    // A key without a meaning in this menu is passed to the global escape handling with its key
    // code, and Answer then returns to the menu.
    default: s.state = kStEscape; break;
  }
}

void Answer(TModelState& s) {
  switch (s.state) {
    case kStName:
    case kStFile: {
      std::string typed;
      // The limit of 5 matches the one given to TargetNameAsk and leaves 3 of a layer name's 8
      // characters. s.t.typed changes only when the input is taken.
      if (s.state == kStName ? TargetNameTaken(s.in, 5, typed) : TargetFileTaken(s.in, 5, typed)) {
        s.t.typed = ShortStr<8>(typed);
        ShowTargets(s);
      } else if (s.state == kStName) {
        ShowTargets(s);
      }
      s.state = kStMenu;
      break;
    }
    case kStAsk:
      // The lowest bit of the answer means yes; with any other answer nothing is generated and the
      // menu returns.
      if (s.ask.answer & 1) Generate(s);
      s.state = kStMenu;
      break;
    case kStEscape: s.state = kStMenu; break;
    default: break;
  }
}

// The first function selects layers of the drawing and enters the menu; it leaves the typed name
// and the other switches as they stand.
constexpr TTargetMenu<TModelState> kMenu{[](TModelState& s) {
                                           s.t.mode = 1;
                                           s.state = kStMenu;
                                           ShowTargets(s);
                                         },
                                         MenuKey, Answer, Show};
// The shared menu loop has its own numbers for the end and menu states, so these two must agree
// with them; the remaining states belong to this command.
static_assert(kStEnd == kTargetEnd && kStMenu == kTargetMenu);

int16_t CmdModelLayers(uint8_t mode, void* state, void*) { return RunTargetMenu<TModelState, kMenu>(mode, state); }

}  // namespace

void RegisterModelLayersCommand() { RegisterCommand(kCmdModelLayers, CmdModelLayers); }
