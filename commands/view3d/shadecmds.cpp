// The shading commands: the shaded picture of a scan (1074), the shading
// command with its options and the picture saved to a file (1075), one
// entity shaded (1076, 1078) and the renderer's empty operation (1077).
#include "commands/view3d/shadecmds.h"

#include <cstdio>
#include <cstring>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libbindings.h"
#include "shell/libstubs.h"
#include "shell/stationcfg.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/hidden/shaderender.h"
#include "kernel/expansion/redraw/workview.h"
#include "shell/shadelib.h"

namespace {

TKernelGlobals& G() { return *KernelGlobals; }

TDrawAreaSaver g_saver = nullptr;
TScreenAreaSaver g_areaSaver = nullptr;

constexpr int16_t kMsgNotReady = 2635, kMsgNoScan = 1380, kPromptShading = 5771, kPromptMenu = 5777;
constexpr int16_t kMsgSaveOn = 5828, kMsgSaveOff = 5829, kMsgNoOptionD = 5802;
constexpr int kResShadeTime = 64760;

// ---- Command 1074: render a scan shaded ------------------------------------------------

// Command frames are aligned to 4 bytes only: what holds pointers (the scan,
// the records handed on) lives in one place of its own beside the frame;
// one shading runs at a time.
struct TRenderState {
  int32_t step;
};
TEntScan g_renderScan;

int16_t ShadeDrawingStep(TRenderState& s, TScanOptionsArgRec* arg) {
  TScanOptionsArgRec& a = *arg;
  if (s.step == 1) {
    ClearFunctionKeys();
    RedrawFunctionKeys();
    SetGaugeUsedColour(true);
    PromptMsg(kPromptShading);
    std::memcpy(static_cast<void*>(&g_renderScan), &a.scan, sizeof g_renderScan);
    ShadeDrawing(g_renderScan, a.w1, a.w2, a.b1, a.b2, a.b3);
    a.done = 1;
    s.step = 50;
    return kResultIdle;
  }
  SetGaugeUsedColour(false);
  // The picture as a bitmap file by the screen hardcopy: the whole screen
  // area when the last byte is set, else the drawing area. Its result is
  // not the command's.
  if (a.text[0] && g_areaSaver) g_areaSaver(a.b3 != 0, std::string(reinterpret_cast<const char*>(a.text + 1), a.text[0]));
  return kResultDone;
}

// Without the caller's record the command does nothing.
int16_t CmdShadeDrawing(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TRenderState, TScanOptionsArgRec> kPrompts{
      [](TRenderState& s, TScanOptionsArgRec* a) -> int16_t {
        a->done = 0;
        s.step = G().ShadeDisplayKind == 0 ? 1 : 0;
        if (s.step == 0) return kResultDone;
        return ShadeDrawingStep(s, a);
      },
      ShadeDrawingStep, nullptr, [](const TScanOptionsArgRec* a) { return a != nullptr; }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

// ---- Commands 1076, 1077, 1078: one entity, and the renderer's empty operation ----------

// The record of a start from a menu key, which hands none: defaults.
TShadeWordsArgRec g_defaultWords;

void RenderBegin() {
  ClearFunctionKeys();
  RedrawFunctionKeys();
  SetGaugeUsedColour(true);
}

int16_t RenderEntity(TShadeEntityArgRec& a) {
  RenderBegin();
  a.done = 0;
  PromptMsg(kPromptShading);
  ShadeEntity(a.ent, a.w1, a.w2);
  SetGaugeUsedColour(false);
  return kResultDone;
}

// 1078: the entity of the argument record.
// The result of the rendering is the command's.
int16_t CmdShadeEntityArg(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TRenderState> kModes{
      [](TRenderState&, void* arg) -> int16_t {
        if (G().ShadeDisplayKind != 0) return kResultDone;
        // The caller's record may sit anywhere in its frame: worked on as an
        // aligned copy, and given back with its result byte.
        TShadeEntityArgRec a{};
        if (arg) std::memcpy(static_cast<void*>(&a), arg, sizeof a);
        const int16_t r = RenderEntity(a);
        if (arg) std::memcpy(arg, static_cast<const void*>(&a), sizeof a);
        return r;
      },
      [](TRenderState&, void*) -> int16_t { return kResultDone; }};
  return RunCmdModes(kModes, mode, state, arg);
}

// 1076: the entity of its own record, which nothing fills: a cleared
// record, so that nothing left in the frame is rendered.
int16_t CmdShadeEntity(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TRenderState> kModes{
      [](TRenderState&, void*) -> int16_t {
        if (G().ShadeDisplayKind != 0) return kResultDone;
        TShadeEntityArgRec own{};
        return RenderEntity(own);
      },
      [](TRenderState&, void*) -> int16_t { return kResultDone; }};
  return RunCmdModes(kModes, mode, state, arg);
}

// 1077: the two words handed to the renderer's operation that does nothing.
int16_t CmdShadeIdleOperation(uint8_t mode, void*, void* arg) {
  static constexpr TCmdAtOnce kOnce{[](void* arg) {
                                      auto* a = static_cast<TShadeWordsArgRec*>(arg);
                                      if (!a) {
                                        g_defaultWords = TShadeWordsArgRec{};
                                        a = &g_defaultWords;
                                      }
                                      a->done = 0;
                                      RenderBegin();
                                      SetGaugeUsedColour(false);
                                    },
                                    sizeof(TRenderState)};
  return RunCmdAtOnce(kOnce, mode, arg);
}

// ---- Command 1075: the shading menu ----------------------------------------------------

struct TShadeState {
  int32_t state;
  int32_t start, elapsed;  // seconds of the day
  uint8_t toFile, optionD, optionE;
  TPointArgRec point;
  TEscapeArgRec escape;
  int16_t result;
};
// The shading menu's records that hold pointers (see TRenderState).
struct TShadeRecords {
  TLyrRec work;
  TEntScan scan;
  Str255 fileName;  // the chosen file's full name (the name alone in `name`)
  Str255 name;
  TScanOptionsArgRec render;
  TSelectFileArgRec select;
} g_shade;

int32_t SecondsOfDay() {
  TDateTimeParts t{};
  GetDateTimeParts(t);
  return t.hour * 3600 + t.minute * 60 + t.second;
}

void Info5000(int16_t n) { InfoMsg(int16_t(5000 + n)); }

// The keys of the shading menu that start a command of their own: slot,
// label, command (started without an argument record).
struct TShadeKey {
  int16_t slot, label, command;
};
constexpr TShadeKey kShadeKeys[] = {{2, 8563, 1076}, {17, 8564, 1077}, {18, 8565, 1078}};
constexpr int32_t kStateShadeKey = 4;

void ShowMenu(TShadeState& s) {
  ClearFunctionKeys();
  SetMenuTitleMsg(5288);  // menu name -288
  const bool modeThree = G().ShadeScanMode == 3;
  if (modeThree) s.optionE = 0;
  SetToggleKeyMsg(1, 3372, false, true);
  SetToggleKeyMsg(3, 4334, s.toFile != 0, true);
  if (G().ShadeOptDAvailable) SetToggleKeyMsg(4, 4635, s.optionD != 0, true);
  SetToggleKeyMsg(5, 4613, G().ShadeOptA != 0, true);
  static const int16_t b[] = {4621, 4622, 4623};
  for (int i = 0; i < 3; ++i) SetToggleKeyMsg(int16_t(6 + i), b[i], G().ShadeOptB == i, true);
  static const int16_t c[] = {4618, 4617, 4619, 4620};
  for (int i = 0; i < 4; ++i) SetToggleKeyMsg(int16_t(9 + i), c[i], G().ShadeOptC == i, true);
  if (!modeThree) SetToggleKeyMsg(13, 4615, s.optionE != 0, true);
  static const int16_t m[] = {4701, 4394, 4702};
  for (int i = 0; i < 3; ++i) SetToggleKeyMsg(int16_t(14 + i), m[i], G().ShadeScanMode == i, true);
  // The one-entity renderings and the renderer's empty operation.
  for (const TShadeKey& k : kShadeKeys) SetFunctionKeyMsg(k.slot, k.label, true);
  SetFunctionKeyMsg(19, 4377, true);
  SetExitKey();
  PromptMsg(kPromptMenu);
}

int16_t AskKey(TShadeState& s) {
  ShowMenu(s);
  s.state = 1;
  s.point = TPointArgRec{};
  CallGetPoint(5, s.point, s.result);
  return s.result;
}

void SetBit(uint8_t bit, bool on) {
  G().ShadeOptBits = uint8_t(on ? (G().ShadeOptBits | bit) : (G().ShadeOptBits & ~bit));
}

// The keys of state 1; -1 to ask again.
int16_t MenuKey(TShadeState& s, int16_t key) {
  static const int16_t kC[] = {323, 324, 340, 341}, kCMsg[] = {779, 778, 780, 781};
  for (int i = 0; i < 4; ++i)
    if (key == kC[i]) return G().ShadeOptC = int16_t(i), Info5000(kCMsg[i]), -1;
  switch (key) {
    case kKeyF1: {
      if (!ScanInitByViewMode(g_shade.scan, G().ShadeScanMode)) return InfoMsg(kMsgNoScan), -1;
      if (!LyrCreate(g_shade.work)) return ReportAddFailed(), -1;
      s.state = 11;
      return kResultIdle;
    }
    case kKeyF3:
      s.toFile ^= 1;
      InfoMsg(s.toFile ? kMsgSaveOn : kMsgSaveOff);
      return -1;
    case kKeyF4:
      if (!G().ShadeOptDAvailable) return InfoMsg(kMsgNoOptionD), -1;
      s.optionD ^= 1;
      SetBit(1, s.optionD);
      Info5000(s.optionD ? 798 : 799);
      return -1;
    case kKeyShiftF3:
      if (G().ShadeScanMode == 3) return -1;
      s.optionE ^= 1;
      SetBit(4, s.optionE);
      Info5000(s.optionE ? 769 : 770);
      return -1;
    case kKeyF5:
      G().ShadeOptA ^= 1;
      Info5000(G().ShadeOptA ? 762 : 763);
      return -1;
    case kKeyF6: case kKeyF7: case kKeyF8:
      G().ShadeOptB = int16_t(key - 320);
      Info5000(int16_t(782 + G().ShadeOptB));
      return -1;
    case kKeyShiftF4: case kKeyShiftF5: case kKeyShiftF6:
      G().ShadeScanMode = int16_t(key - 343);
      Info5000(int16_t(772 + G().ShadeScanMode));
      return -1;
    case kKeyShiftF9:
      s.state = 2;
      return 1001;
    case kKeyF2: case kKeyShiftF7: case kKeyShiftF8:
      for (const TShadeKey& k : kShadeKeys)
        if (FnKeyIndex(key) == k.slot) {
          // Started with no record of its own: the pending one is the
          // menu's point input, which the command would read as its entity.
          s.state = kStateShadeKey;
          int16_t r = 0;
          CallWithRecord(k.command, nullptr, r);
          return r;
        }
      return -1;
    case kKeyShiftF10:
      s.state = 0;
      return kResultDone;
    default:
      s.state = 3;
      s.escape = TEscapeArgRec{};
      CallGlobalEscape(key, s.escape, s.result);
      return s.result;
  }
}

void FreeWorkLayer() {
  TLyrRec l;
  if (!IsNil(g_shade.work.own) && GetLyrChecked(g_shade.work.own, l)) LyrFreeRecord(l);
  g_shade.work = TLyrRec{};
}

int16_t ShowElapsed(TShadeState& s) {
  // The resource text is a platform text (ANSI); the info line shows
  // kernel text (OEM).
  std::string ansi, text;
  GetResourceString(kResShadeTime, ansi);
  AnsiToOemStr(ansi, text);
  char t[16];
  const int32_t e = s.elapsed;
  std::snprintf(t, sizeof t, "%02d:%02d:%02d", int(e / 3600 % 100), int(e / 60 % 60), int(e % 60));
  FreeWorkLayer();
  // The menu comes back; the time stays readable on the info line.
  const int16_t r = AskKey(s);
  ShowInfoText(Str255(text + t));
  return r;
}

int16_t CmdShade(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TShadeState> kPrompts{
      [](TShadeState& s, void*) -> int16_t {
        g_shade = TShadeRecords{};
        s.optionD = G().ShadeOptDAvailable ? (G().ShadeOptBits & 1) : 0;
        G().ShadeOptBits &= uint8_t(~2u);
        s.optionE = (G().ShadeOptBits >> 2) & 1;
        return AskKey(s);
      },
      [](TShadeState& s) -> int16_t {
        switch (s.state) {
          case 1: {
            const int16_t r = s.point.resultKind == 0 ? -1 : MenuKey(s, s.point.keyCode);
            if (r == kResultIdle || r >= 0) return r;
            return AskKey(s);
          }
          case 11:
            s.start = SecondsOfDay();
            g_shade.render = TScanOptionsArgRec{};
            CallCmd1074(CurDwgFile(), g_shade.scan, G().ShadeOptB, G().ShadeOptC, s.optionD, 0, G().ShadeOptA, nullptr,
                        g_shade.render, s.result);
            s.state = 12;
            return s.result;
          case 12: {
            const int32_t now = SecondsOfDay();
            s.elapsed = now >= s.start ? now - s.start : now - (s.start - 86400);
            if (!s.toFile) return ShowElapsed(s);
            ClearFunctionKeys();
            // Starts empty: only a name the selection gives is written to.
            g_shade.fileName = std::string_view();
            g_shade.select = TSelectFileArgRec{};
            // A save dialog in path entry 21 for the bitmap files (the ending of
            // message 1965, the prompt 1967).
            g_shade.name = std::string_view();
            G().FileDialogKind = 2;
            CallSelectFile(&g_shade.name, 1965, 21, 1967, &g_shade.fileName, 1, 0, 0, g_shade.select, s.result);
            s.state = 70;
            return s.result;
          }
          case 70:
            // A file chosen: written now; none (or the selection not at hand): no file.
            if (!g_shade.fileName.empty() && g_saver) g_saver(g_shade.fileName.str());
            else s.toFile = 0;
            return ShowElapsed(s);
          default:
            return AskKey(s);
        }
      },
      [](TShadeState& s) { FreeWorkLayer(); }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void SetDrawAreaSaver(TDrawAreaSaver saver) { g_saver = saver; }
void SetScreenAreaSaver(TScreenAreaSaver saver) { g_areaSaver = saver; }

void RegisterShadeCommands() {
  RegisterCommand(kCmdShadeDrawing, CmdShadeDrawing);
  RegisterCommand(kCmdShade, CmdShade);
  RegisterCommand(1076, CmdShadeEntity);
  RegisterCommand(1077, CmdShadeIdleOperation);
  RegisterCommand(1078, CmdShadeEntityArg);
}
