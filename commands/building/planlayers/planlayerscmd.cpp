// The plan layers command (1135): its settings as a report on the text
// console and a menu of switches; Shift+F9 generates the plan of the current
// zone. The settings stay in the drawing (system blocks 15 and 16).
#include <cmath>
#include <cstring>
#include <string>

#include "shell/callstubs.h"
#include "platform/text/trim.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/crtio.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/elemactions.h"
#include "shell/fnkeys.h"
#include "commands/building/elements/sizeinfo.h"
#include "commands/building/planlayers/planlayers.h"
#include "commands/building/planlayers/targetinput.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/database/zones.h"

namespace {

// Runs the plan layers command as a small state machine over TPlanState. Show starts the input
// that belongs to the current state, and MenuKey or Answer evaluates what came back and chooses
// the next state. Enter reads the settings into the state and Leave writes them back, so changes
// made in between live only there. Generating goes through Generate, after a question when the
// targets already hold entities.
enum : int16_t { kStEnd = 0, kStMenu = 1, kStScale = 2, kStName = 3, kStFile = 4, kStPen = 5, kStPenSet = 6, kStAsk = 7 };

enum : int16_t {
  kMenuTitle = 2909, kPromptMenu = 6246, kPromptScale = 6229, kPromptName = 6231, kKeyNoName = 6238,
  kPromptFile = 6245, kPromptPen = 6264, kKeyPenToggle = 6262, kKeyPenSet = 6263,
  kInfoScale = 6230, kInfoNoScale = 6228, kMsgTableFile = 6248,
  kAskReplace = 8720, kInfoNoSource = 8721, kInfoNoTargets = 8722,
};

// Each pair holds the message for on, then the one for off; Flip picks by the new value.
constexpr int16_t kSwitchInfo[3][2] = {{6222, 6223}, {6224, 6225}, {6226, 6227}};

// Only b15 and b16 are kept in the drawing. The typed name and the table switch start empty with
// each Enter, so the command begins with the zone's own layers as targets.
struct TPlanState {
  int16_t state;
  uint8_t table;
  ShortStr<8> typed;
  TWallLineBlock15 b15;
  TWallLineBlock16 b16;
  TLineAttr savedPen;
  float scale;
  TTargetInput in;
  TGetLengthKeysArgs length;
  TYesNoFlagArgRec ask;
};

std::string Typed(const TPlanState& s) { return s.typed.str(); }

// The name of target i: from the typed name, or the zone's layer (its
// group code when the layer does not exist).
std::string TargetName(const TPlanState& s, int i) {
  if (!s.typed.empty()) return PlanTargetName(Typed(s), i);
  char g[4];
  PlanTargetGroup(i, g);
  ShortStr<kZoneNameLen> zone;
  ShortStr<kZoneGroupLen> group;
  TLyrRec l;
  if (CurLyrZoneParts(zone, group) && ZoneLyrGet(zone, ShortStr<kZoneGroupLen>(g), false, l)) {
    ShortStr<8> n;
    LyrName(l, n);
    return n.str();
  }
  return g;
}

void ShowTargets(const TPlanState& s) {
  const bool layers = s.b15.flags[kPlMode] != 0;
  // An empty typed name takes precedence over the mode, as it does in PlanLayersBuild.
  std::string line = GetMsgString(s.typed.empty() ? 6232 : layers ? 6233 : 6234);
  static const int kOrder[4] = {kPlTargetPL2, kPlTargetPLA, kPlTargetPLH, kPlTargetPLS};
  for (int k = 0; k < 4; ++k) {
    if (k) line += GetMsgString(6235);
    line += TargetName(s, kOrder[k]);
  }
  line += GetMsgString(6236);
  ShowPromptText(Str255(line));
}

void ShowTargetsKept(TPlanState& s) {
  ShowTargets(s);
  // Makes the next TargetMenuWait leave this text standing instead of covering it with the menu
  // prompt.
  s.in.keepPrompt = 1;
}

std::string LengthText(float v) {
  Str255 t;
  DisToStr(t.b, v);
  return t.str();
}

void Row(int16_t row, const std::string& text) {
  std::string t = text;
  // Filling up to 80 columns wipes what a longer earlier text left in the row.
  if (t.size() < 80) t.append(80 - t.size(), ' ');
  CrtWriteMarked(1, row, Str255(t.substr(0, 80)));
}

void Report(const TPlanState& s) {
  const bool layers = s.b15.flags[kPlMode] != 0;
  const auto& f = s.b15.flags;
  CrtClearScreen();
  Row(2, GetMsgString(6301));
  Row(4, GetMsgString(layers ? 6302 : 6306) + TargetName(s, kPlTargetPL2));
  Row(5, GetMsgString(layers ? 6303 : 6307) + TargetName(s, kPlTargetPLA));
  Row(6, GetMsgString(layers ? 6305 : 6309) + (f[kPlPieces] ? TargetName(s, kPlTargetPLS) : GetMsgString(6310)));
  Row(7, GetMsgString(layers ? 6304 : 6308) + (f[kPlHatch] ? TargetName(s, kPlTargetPLH) : GetMsgString(6310)));
  Row(9, GetMsgString(6311) + GetMsgString(f[kPlHatchAlong] ? 6312 : 6313));
  Row(10, GetMsgString(6314) + LengthText(s.b15.hatchScale));
  Row(12, GetMsgString(6315) + PlanName(s.b15.name1));
  Row(13, GetMsgString(6316) + PlanName(s.b15.name2));
  // Rows 14 to 16 pair messages 6429 to 6431 with the first three names of block 16.
  for (int i = 0; i < 3; ++i) Row(int16_t(14 + i), GetMsgString(int16_t(6429 + i)) + PlanName(s.b16.names[i]));
  Row(18, f[kPlPen] ? GetMsgString(6317) + LengthText(s.b15.length) : GetMsgString(6318));
}

void ShowScale(const TPlanState& s) {
  // The length is shown only while the class 3 pen is on; otherwise a fixed message takes its
  // place.
  if (s.b15.flags[kPlPen]) ShowInfoText(Str255(GetMsgString(kInfoScale) + LengthText(s.b15.length)));
  else InfoMsg(kInfoNoScale);
}

// Only the first character counts, so an empty field and any text not starting with 1 mean off.
bool Flag(const std::string& t) { return !t.empty() && t[0] == '1'; }

// The settings of the chosen record of the settings table.
void TakeRecord(TPlanState& s, const std::string& table, const std::string& key) {
  std::string t;
  const auto field = [&](int16_t msg) {
    Str255 value;
    if (LookupTableValue(Str255(table), Str255(""), 0, 254, value, Str255(GetMsgString(msg)), 80, Str255(key)) !=
        kLookupFound)
      return false;
    t = value.str();
    // Trailing blanks go, so "EG   " becomes "EG" and does not carry blanks into a name.
    t.resize(plat::TrimTextRightOf(t, " ").size());
    return true;
  };
  if (field(6249)) PlanNameSet(s.b15.name1, t);
  if (field(6250)) PlanNameSet(s.b15.name2, t);
  if (field(6251)) PlanNameSet(s.b15.name3, t);
  for (int i = 0; i < 3; ++i)
    if (field(int16_t(6426 + i))) PlanNameSet(s.b16.names[i], t);
  if (field(6252)) s.b15.flags[kPlPieces] = Flag(t) ? 255 : 0;
  if (field(6253)) s.b15.flags[kPlHatch] = Flag(t) ? 255 : 0;
  double v = 0;
  if (field(6254)) {
    std::string n = t;
    for (char& c : n)
      if (c == ',') c = '.';
    if (ParseRealText(Str255(n), v) == 0 && std::isfinite(v)) s.b15.hatchScale = float(v);
  }
  if (field(6255)) s.b15.flags[kPlHatchAlong] = Flag(t) ? 255 : 0;
  if (field(6261)) s.typed = ShortStr<8>(t.substr(0, 8));
  if (field(6299)) {
    const std::string ref = GetMsgString(6300);
    // The mode is told by the first letter of message 6300: a match means layers of the drawing,
    // anything else, an empty field included, means layer files.
    s.b15.flags[kPlMode] = !t.empty() && !ref.empty() && t[0] == ref[0] ? 255 : 0;
  }
}

// F10: the table flag off, or on once a record of the settings table is chosen.
void TableKey(TPlanState& s) {
  if (s.table) {
    // Switching off keeps the settings already taken from the record.
    s.table = 0;
    return;
  }
  auto browse = ElemCatalogue().browseRecord;
  if (!browse) return;
  Str255 dir;
  GetPath(kPathDbTables, dir);
  Str255 table(dir.str() + GetMsgString(kMsgTableFile)), value;
  // The starting values of key and flag fail the test below, so a browse that sets neither counts
  // as no choice.
  int16_t key = 27, recNo = 0;
  uint8_t flag = 1;
  browse(table, table.cap, key, flag, value.cap, value, recNo);
  if (key != 13 || flag != 0) return;
  TakeRecord(s, table.str(), value.str());
  s.table = 1;
  s.b15.flags[kPlTable] = 255;
}

void Generate(TPlanState& s) {
  // A run stopped by the break key gives no message of its own; the targets are shown after every
  // result.
  const int16_t r = PlanLayersBuild(DwgCurLayer(), Typed(s), s.b15, s.b16);
  if (r == kPlanNoSource) InfoMsg(kInfoNoSource);
  else if (r == kPlanNoTargets) InfoMsg(kInfoNoTargets);
  ShowTargetsKept(s);
}

void Flip(uint8_t& f, const int16_t info[2]) {
  f = f ? 0 : 255;
  // f already has its new value here, so switching on shows info[0].
  InfoMsg(info[f ? 0 : 1]);
}

int16_t Show(TPlanState& s) {
  int16_t result = kResultDone;
  ClearFunctionKeys();
  switch (s.state) {
    case kStMenu: {
      const auto& f = s.b15.flags;
      // Keys 4 and 5 show the same flag from both sides, so exactly one of them is lit.
      SetToggleKeyMsg(4, 3129, f[kPlMode] != 0, true);
      SetToggleKeyMsg(5, 3130, f[kPlMode] == 0, true);
      SetToggleKeyMsg(7, 3131, f[kPlWallLines] != 0, true);
      SetToggleKeyMsg(8, 3132, f[kPlPieces] != 0, true);
      SetToggleKeyMsg(9, 3133, f[kPlHatch] != 0, true);
      // The settings table is offered only while the wall lines are on.
      if (f[kPlWallLines]) SetToggleKeyMsg(10, 6247, s.table != 0, true);
      else SetFunctionKeyDisabled(10);
      SetToggleKeyMsg(11, 4917, s.b15.fill != 0, true);
      SetFunctionKeyMsg(16, 3134, true);
      SetFunctionKeyMsg(19, 3135, true);
      return TargetMenuWait(s.in, kMenuTitle, kPromptMenu);
    }
    case kStPen:
      SetToggleKeyMsg(1, kKeyPenToggle, s.b15.flags[kPlPen] != 0, true);
      if (s.b15.flags[kPlPen]) SetFunctionKeyMsg(3, kKeyPenSet, true);
      else SetFunctionKeyDisabled(3);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(kPromptPen);
      s.in.input = TPointArgRec{};
      CallGetPoint(5, s.in.input, result);
      return result;
    case kStScale:
      // The input edits a copy, so that Answer can drop it and keep the old length.
      s.scale = s.b15.length;
      s.length = TGetLengthKeysArgs{};
      CallGetLengthKeys(kPromptScale, &s.scale, 1, s.length, result);
      return result;
    case kStName:
      // Seven characters leave room for the target letter within a layer name of 8.
      return TargetNameAsk(s.in, kKeyNoName, kPromptName, s.typed.str(), 7);
    case kStFile:
      return TargetFileAsk(s.in, kPromptFile);
    case kStPenSet:
      if (Dwg()) {
        // The pen command works on the drawing's pen, so that pen is saved and the block's values
        // are lent to it. Answer reads the result and puts savedPen back; any further way out of
        // this state must do the same.
        s.savedPen = Dwg()->pen;
        Dwg()->pen.color = s.b15.colour, Dwg()->pen.linetype = s.b15.lineType, Dwg()->pen.width = s.b15.width;
        Dwg()->pen.spacing = s.b15.penFactor, Dwg()->pen.ovrshut = s.b15.penOvershoot;
      }
      CallCmd510(result);
      return result;
    case kStAsk:
      PromptMsg(kAskReplace);
      // Cleared first so that an answer from an earlier question cannot be read again.
      s.ask = TYesNoFlagArgRec{};
      CallAskYesNoFlag(0, s.ask, result);
      return result;
    default: return kResultDone;
  }
}

void MenuKey(TPlanState& s) {
  auto& f = s.b15.flags;
  switch (s.in.input.keySlot) {
    // The mode changes at once, before the name is asked, and stays changed even if no name is
    // taken.
    case 4: f[kPlMode] = 255, s.state = kStName; break;
    case 5: f[kPlMode] = 0, s.state = kStFile; break;
    case 7: Flip(f[kPlWallLines], kSwitchInfo[0]); break;
    case 8: Flip(f[kPlPieces], kSwitchInfo[1]); break;
    case 9: Flip(f[kPlHatch], kSwitchInfo[2]); break;
    case 10: TableKey(s); break;
    case 11:
      // Unlike the byte flags, which hold 0 or 255, fill is 0 or 1.
      s.b15.fill = s.b15.fill ? 0 : 1;
      InfoMsg(s.b15.fill ? 4918 : 4919);
      break;
    case 16: ShowScale(s), s.state = kStPen; break;
    case 19:
      // Replacing what the targets hold is asked first.
      if (PlanTargetsHoldEntities(DwgCurLayer(), Typed(s), s.b15)) s.state = kStAsk;
      else Generate(s);
      break;
    case 20: s.state = kStEnd; break;
    default: break;
  }
  // Redrawn after every key, since nearly all of them can change a value in the report.
  Report(s);
}

void Enter(TPlanState& s) {
  s = TPlanState{};
  CrtSaveScreen();
  CrtClearScreen();
  // The settings have to be read before Report, which prints them.
  PlanSettingsRead(s.b15, s.b16);
  s.state = kStMenu;
  Report(s);
}

void Leave(TPlanState& s) {
  CrtRestoreScreen();
  Str255 con;
  ZoneGroupCON(con);
  // Leaves the zone with its CON layer current, whichever layer was current during the command.
  ZoneLyrSetCurrent(con);
  PlanSettingsWrite(s.b15, s.b16);
}

// What came back to a state other than the menu.
void Answer(TPlanState& s) {
  switch (s.state) {
    case kStScale:
      // Shift+F10 drops the typed value and the old length stays.
      if (s.length.endKey != kKeyShiftF10) s.b15.length = s.scale;
      ShowScale(s), Report(s);
      s.state = kStPen;
      break;
    case kStName:
    case kStFile: {
      std::string typed;
      const bool taken = s.state == kStName ? TargetNameTaken(s.in, 7, typed) : TargetFileTaken(s.in, 7, typed);
      if (taken) s.typed = ShortStr<8>(typed);
      // After the name input the targets are shown even when nothing was taken; after the file
      // choice only when a file was.
      if (taken || s.state == kStName) ShowTargetsKept(s), Report(s);
      s.state = kStMenu;
      break;
    }
    case kStPen:
      // A result of kind 0 changes nothing, and the pen menu is shown again.
      if (s.in.input.resultKind == 0) break;
      if (s.in.input.keySlot == 1) {
        s.b15.flags[kPlPen] = s.b15.flags[kPlPen] ? 0 : 255;
        // Switching the pen on leads straight to the length input; switching it off only refreshes
        // the display.
        if (s.b15.flags[kPlPen]) s.state = kStScale;
        else ShowScale(s), Report(s);
      } else if (s.in.input.keySlot == 3 && s.b15.flags[kPlPen]) {
        s.state = kStPenSet;
      } else if (s.in.input.keySlot == 20) {
        s.state = kStMenu;
      }
      break;
    case kStPenSet:
      if (Dwg()) {
        // p refers to the drawing's live pen, so the block and the size line are filled from it
        // before savedPen is restored; the other order would store the old pen.
        const TLineAttr& p = Dwg()->pen;
        s.b15.colour = p.color, s.b15.lineType = p.linetype, s.b15.width = p.width;
        s.b15.penFactor = p.spacing, s.b15.penOvershoot = p.ovrshut;
        std::string line;
        SizeInfoAddNumber(line, 6265, p.color);
        SizeInfoAddNumber(line, 6266, p.linetype);
        SizeInfoAddNumber(line, 6267, p.width);
        SizeInfoAddNumber(line, 6268, p.spacing);
        SizeInfoShow(line);
        Dwg()->pen = s.savedPen;
      }
      s.state = kStPen;
      break;
    case kStAsk:
      // Bit 0 of the answer is yes; otherwise the targets stay untouched.
      if (s.ask.answer & 1) Generate(s);
      s.state = kStMenu;
      Report(s);
      break;
    default: break;
  }
}

constexpr TTargetMenu<TPlanState> kMenu{Enter, MenuKey, Answer, Show, Leave};
// The shared menu runner knows the end and menu states by its own constants, so these two values
// must agree with them.
static_assert(kStEnd == kTargetEnd && kStMenu == kTargetMenu);

int16_t CmdPlanLayers(uint8_t mode, void* state, void*) { return RunTargetMenu<TPlanState, kMenu>(mode, state); }

}  // namespace

void RegisterPlanLayersCommand() { RegisterCommand(kCmdPlanLayers, CmdPlanLayers); }
