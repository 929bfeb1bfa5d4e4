// The terrain command (3014): its function-key menu, the option steps, the
// entity selection or points file, and the build.
#include "commands/model3d/terraincmd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/model3d/terrain.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/redraw/highlight.h"
#include "platform/text/inifile.h"

// Runs the terrain command as a series of questions, with the open one kept in the step field of
// the command state. ShowStep or ShowMain puts a question through a shell call and returns; the
// next call of CmdTerrain finds the answer in the state, stores it in the drawing's view settings
// and returns to the menu. A build starts from the menu key when entities are highlighted, or from
// OnFile once a points file was chosen. Both go through RunBuild, and ShowMain then sets the
// source back to the selection set.
int16_t TerrainMaxDivisions() {
  plat::IniFile ini(MainIniFileName());
  int32_t v = ini.ReadInteger("GELAENDE", "MaxDivisions", 0);
  // The sign is dropped and a missing or zero entry is written back as 100, so the ini file then
  // shows the value in use. An entry of -300 gives 300, and 800 is cut to 500.
  if (v < 0) v = -v;
  if (v == 0) {
    v = 100;
    ini.WriteInteger("GELAENDE", "MaxDivisions", v);
  }
  return int16_t(std::min<int32_t>(v, 500));
}

namespace {

// The question whose answer the next step call will find.
enum : int32_t {
  kStepEnd = 0, kStepMain = 1, kStepCols = 2, kStepRows = 3, kStepDepth = 4, kStepSmooth = 5,
  kStepFile = 7, kStepUnit = 8, kStepMode = 9
};

// The shell calls receive pointers to number, length, scan and the argument records, and their
// answers are read in a later call of the command. They therefore live here and not in local
// variables.
struct TTerrainCmdState {
  int32_t step;
  uint8_t settingsInfo, unitInfo, build, selNotEmpty;
  TEntScan scan;
  TVec3 fence[36];
  TSelectMsgArgRec sel;
  TTerrainParams params;
  Str255 name, folder, full, filter;
  int16_t maxDiv;
  float prevUnit, length;
  int16_t number;
  TIntegerKeysArgRec intKeys;
  TIntegerArgRec intTyped;
  TGetLengthKeysArgs lengthKeys;
  TSelectFileExArgRec file;
};

// Both helpers use Dwg() directly, so they need an open drawing. Each call of Settings reads the
// record afresh, and a change takes effect only through Store.
TTerrainSettings Settings() { return TerrainSettingsRead(Dwg()->view); }
void Store(const TTerrainSettings& t) { TerrainSettingsWrite(Dwg()->view, t); }

void ShowSettingsInfo() {
  const TTerrainSettings t = Settings();
  Str255 m;
  MsgSet(m, 255, 6711);
  MsgAddInt(m, 255, t.cols);
  MsgAddStr(m, 255, ", ");
  MsgAdd(m, 255, 6712);
  MsgAddInt(m, 255, t.rows);
  MsgAddStr(m, 255, ", ");
  MsgAdd(m, 255, 6713);
  MsgAddInt(m, 255, t.smooth);
  if (t.sections) {
    MsgAddStr(m, 255, ", ");
    MsgAdd(m, 255, 6714);
    MsgAddInt(m, 255, t.sectionMode);
  }
  if (t.base) {
    MsgAddStr(m, 255, ", ");
    MsgAdd(m, 255, 6715);
    MsgAddDis(m, 255, t.depth);
  }
  ShowInfoText(m);
}

int16_t ShowMain(TTerrainCmdState& s) {
  s.step = kStepMain;
  // A build leaves the source at the stored points and a file choice at the file; the menu always
  // starts from the set again.
  s.params.source = kTerrainFromSet;
  const TTerrainSettings t = Settings();
  // With highlighted entities keys 18 and 19 build and clear the selection; without them they
  // choose a points file and its unit. The labels here and the tests in OnMainKey must agree.
  s.selNotEmpty = SelSetCount(kHighlightSetNo) > 0;
  ClearFunctionKeys();
  SetMenuTitleMsg(6678);
  SetFunctionKeyMsg(8, 6679, true);
  SetFunctionKeyMsg(9, 6680, true);
  SetFunctionKeyMsg(10, 6681, true);
  SetToggleKeyMsg(11, 6682, t.sections != 0, true);
  SetFunctionKeyMsg(12, 6683, t.sections != 0);
  SetToggleKeyMsg(14, 6684, t.diagonals != 0, true);
  SetToggleKeyMsg(15, 6685, t.base != 0, true);
  SetFunctionKeyMsg(16, 6686, t.base != 0);
  SetFunctionKeyMsg(18, s.selNotEmpty ? 6687 : 6689, true);
  SetFunctionKeyMsg(19, s.selNotEmpty ? 6688 : 6690, true);
  SetExitKey();
  RedrawFunctionKeys();
  // Shown once per request, so the message of a switch or of a build is not overwritten when the
  // menu comes back.
  if (s.settingsInfo) {
    ShowSettingsInfo();
    s.settingsInfo = 0;
  }
  ScanInitDefault(s.scan);
  s.sel = TSelectMsgArgRec{};
  int16_t result = 0;
  CallSelectEntities(6691, &s.scan, s.fence, result, s.sel);
  return result;
}

// Only the exit key on the key bar, for the typed numbers.
void ExitKeyOnly() {
  ClearFunctionKeys();
  SetExitKey();
  RedrawFunctionKeys();
}

// Puts the question named by s.step, with the present value loaded first as its default. An
// unknown step falls back to the menu.
int16_t ShowStep(TTerrainCmdState& s) {
  int16_t result = 0;
  switch (s.step) {
    case kStepCols:
    case kStepRows: {
      const TTerrainSettings t = Settings();
      s.number = s.step == kStepCols ? t.cols : t.rows;
      s.intKeys = TIntegerKeysArgRec{};
      CallGetIntegerKeys(s.step == kStepCols ? 6692 : 6693, &s.number, 3, 1, s.intKeys, result);
      return result;
    }
    case kStepDepth:
      s.length = Settings().depth;
      SetMenuTitleMsg(6686);
      s.lengthKeys = TGetLengthKeysArgs{};
      CallGetLengthKeys(6694, &s.length, 0, s.lengthKeys, result);
      return result;
    case kStepSmooth:
    case kStepMode:
      s.number = s.step == kStepSmooth ? Settings().smooth : Settings().sectionMode;
      ExitKeyOnly();
      PromptMsg(s.step == kStepSmooth ? 6695 : 6841);
      s.intTyped = TIntegerArgRec{};
      CallGetInteger(&s.number, s.step == kStepSmooth ? 2 : 1, s.intTyped, result);
      return result;
    case kStepFile: {
      Str255 types;
      MsgSet(types, 255, 6741);
      MsgAdd(types, 255, 6833);
      // The message file keeps "|" as its own separator: "^" stands for it.
      for (int i = 1; i <= types.len(); ++i)
        if (types[i] == '^') types[i] = '|';
      s.filter = types;
      PromptMsg(6698);
      s.name = "";
      s.full = "";
      CallSelectFileEx(&s.name, &s.folder, s.filter, 6698, &s.full, 1, 0, 0, s.file, result);
      s.file.filterIndex = 1;
      return result;
    }
    case kStepUnit: {
      // Kept for the case that the typed length is unusable; the answer step then restores it.
      s.prevUnit = s.params.unit;
      Str255 m;
      MsgSet(m, 255, 6710);
      MsgAddDis(m, 255, s.params.unit);
      ShowInfoText(m);
      s.length = s.params.unit;
      s.lengthKeys = TGetLengthKeysArgs{};
      CallGetLengthKeys(6699, &s.length, 0, s.lengthKeys, result);
      return result;
    }
    default: return ShowMain(s);
  }
}

// params.source must be set by the caller. The error is itself a message number and goes before
// the message for a break.
void RunBuild(TTerrainCmdState& s) {
  s.build = 0;
  s.settingsInfo = 0;  // the build's own info stays on the line
  ClearFunctionKeys();
  RedrawFunctionKeys();
  bool broken = false;
  TerrainBuild(s.params, broken);
  if (s.params.error != 0) InfoMsg(int16_t(s.params.error));
  else if (broken) InfoMsg(6701);
}

// The selection came back with entities: the usable ones join the highlight set.
void HighlightUsable(TTerrainCmdState& s) {
  // The walk uses its own copy of the scan, leaving the one in the state as the selection returned
  // it.
  TEntScan walk = s.scan;
  TEntRec e{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    // The kind is tested on a copy, without adjusting heights; e stays as read for the
    // highlighting and for ScanNext.
    TEntRec copy = e;
    if (TerrainEntityKind(copy, false) != -999) EntHighlight(true, e, true, false);
  }
}

int16_t GoStep(TTerrainCmdState& s, int32_t step) {
  s.step = step;
  // Requests the settings line for the next time the menu is shown.
  s.settingsInfo = 1;
  return ShowStep(s);
}

// Flips one switch of the settings, stores them and names the new state.
void Toggle(TTerrainSettings& t, uint8_t& flag, int16_t onMsg, int16_t offMsg) {
  // flag refers to a member of t, so storing t afterwards saves the flipped value.
  flag = flag ? 0 : 1;
  Store(t);
  InfoMsg(flag ? onMsg : offMsg);
}

int16_t OnMainKey(TTerrainCmdState& s, int16_t key) {
  TTerrainSettings t = Settings();
  // Cases that break return to ShowMain, which redraws the keys with the new switch states; cases
  // that return have put another question or ended the command.
  switch (FnKeyIndex(key)) {
    case 8: return GoStep(s, kStepCols);
    case 9: return GoStep(s, kStepRows);
    case 10: return GoStep(s, kStepSmooth);
    case 11: Toggle(t, t.sections, 6708, 6709); break;
    case 12:
      // The mode has meaning only while sections are on, as the depth at key 16 does for the base.
      if (t.sections) return GoStep(s, kStepMode);
      break;
    case 14: Toggle(t, t.diagonals, 6706, 6707); break;
    case 15: Toggle(t, t.base, 6704, 6705); break;
    case 16:
      if (t.base) return GoStep(s, kStepDepth);
      break;
    case 18:
      // The set is counted again here instead of relying on the value taken when the menu was
      // drawn.
      if (SelSetCount(kHighlightSetNo) > 0) {
        s.params.source = kTerrainFromSet;
        RunBuild(s);
        break;
      }
      return GoStep(s, kStepFile);
    case 19:
      if (SelSetCount(kHighlightSetNo) > 0) {
        HighlightClearAll(true, true);
        break;
      }
      return GoStep(s, kStepUnit);
    case 20:
      HighlightClearAll(true, true);
      s.step = kStepEnd;
      return kResultDone;
    default: break;
  }
  return ShowMain(s);
}

// The chosen points file: it exists when it opens for reading.
bool FileOpens(const Str255& path) {
  FileCtl f;
  if (FileCtlOpen(f, path, true, 0) != kFcOk) return false;
  FileCtlClose(f);
  return true;
}

int16_t OnFile(TTerrainCmdState& s) {
  // When only a name came back, the path is put together from the folder, with a slash added
  // unless the folder already ends in a separator.
  if (s.full.empty() && !s.name.empty()) {
    std::string path = s.folder.str();
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    s.full = path + s.name.str();
  }
  // A nonzero status or no name at all counts as no choice and leads back to the menu.
  if (s.file.status != 0 || s.full.empty()) return ShowMain(s);
  if (!FileOpens(s.full)) {
    Str255 m, upper = s.name.empty() ? s.full : s.name;
    StrUpperOem(upper);
    MsgSet(m, 255, 6702);
    MsgAddStr(m, 255, upper.view());
    MsgAdd(m, 255, 6703);
    ShowInfoText(m);
    // The step is still the file step, so the file is asked for again under the message.
    return ShowStep(s);
  }
  // The filter chosen in the file dialog sets the column order: filter 2 reads y, x, z and filter
  // 4 radius, angle, height. An index outside 1 to 4 gives x, y, z.
  static constexpr int16_t kFormats[] = {123, 213, 456, 546};
  const int16_t index = s.file.filterIndex;
  s.params.format = index >= 1 && index <= 4 ? kFormats[index - 1] : 123;
  s.params.path = s.full;
  s.params.source = kTerrainFromFile;
  s.build = 1;
  RunBuild(s);
  return ShowMain(s);
}

// The three handlers enter the command, take the answer to the open question and cancel. The
// cancel handler clears the highlighting just as the exit key does.
int16_t CmdTerrain(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TTerrainCmdState, TStatePlace::kAligned> kPrompts{
      [](TTerrainCmdState& s, void*) -> int16_t {
        // The state arrives as raw memory. Zeroing comes first, because the parameters assigned
        // below have defaults other than zero.
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        TTerrainSettings t = Settings();
        // Values already in the drawing are brought into range and written back before the menu
        // shows them.
        t.smooth = std::clamp<uint8_t>(t.smooth, 1, 10);
        t.sectionMode = std::clamp<uint8_t>(t.sectionMode, 1, 2);
        s.settingsInfo = 1;
        s.params = TTerrainParams{};
        SelSetClear(kHighlightSetNo);
        const int16_t format = KernelGlobals ? KernelGlobals->UnitFormat : 0;
        // These unit formats count a file unit as 1000 mm, converted to drawing units; the others
        // use 384. It is only a default that the unit step can change.
        s.params.unit = format == 3 || (format >= 6 && format <= 10) ? 1000.0f / kMmPerUnit : 384.0f;
        s.maxDiv = TerrainMaxDivisions();
        t.rows = std::min(t.rows, s.maxDiv);
        t.cols = std::min(t.cols, s.maxDiv);
        Store(t);
        HighlightClearAll(true, true);
        return ShowMain(s);
      },
      [](TTerrainCmdState& s) -> int16_t {
        TTerrainSettings t = Settings();
        switch (s.step) {
          case kStepMain:
            // Kind 0 means that entities were selected; otherwise the answer is a key.
            if (s.sel.resultKind == 0) {
              HighlightUsable(s);
              return ShowMain(s);
            }
            return OnMainKey(s, s.sel.key);
          case kStepCols:
          case kStepRows: {
            // The upper bound is raised to 4 because clamp needs its bounds in order. With a limit
            // of 100, typing 2 gives 4 and 250 gives 100.
            const int16_t v = std::clamp<int16_t>(s.number, 4, std::max<int16_t>(4, s.maxDiv));
            (s.step == kStepCols ? t.cols : t.rows) = v;
            Store(t);
            return ShowMain(s);
          }
          case kStepDepth:
            t.depth = s.length;
            Store(t);
            return ShowMain(s);
          case kStepSmooth:
            // The number counts only when the entry was completed with result 0; otherwise the old
            // value is stored again unchanged.
            if (s.intTyped.result == 0) t.smooth = uint8_t(std::clamp<int16_t>(s.number, 1, 10));
            Store(t);
            return ShowMain(s);
          case kStepMode:
            if (s.intTyped.result == 0) t.sectionMode = uint8_t(std::clamp<int16_t>(s.number, 1, 2));
            Store(t);
            return ShowMain(s);
          case kStepFile: return OnFile(s);
          case kStepUnit:
            // A length below 1 is not accepted as a unit and the previous one stays.
            s.params.unit = s.length < 1 ? s.prevUnit : s.length;
            return ShowMain(s);
          default: return ShowMain(s);
        }
      },
      [](TTerrainCmdState& s) {
        HighlightClearAll(true, true);
        s.step = kStepEnd;
      },
      CmdDrawingOpen,
      true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void RegisterTerrainCommand() { RegisterCommand(kCmdTerrain, CmdTerrain); }
