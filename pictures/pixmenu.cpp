// The pixel-image menu (command 3004) and its colours (command 3008).
//
// 3004: 1 the menu, 2 the picture cut and fill, 3 the print command in
// pixel-image mode, 4 the resolution typed, 5 the colours.
// 3008: 1 the menu, 2/21/22 the first colour's red, green and blue, 3/31/32
// the second colour's; 9 a refused value waits for a key.

#include "pictures/pixmenu.h"

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "pictures/cutfill.h"
#include "pictures/photo/photocommon.h"
#include "pictures/placecmd.h"

namespace {

// Runs two prompt-driven commands, the pixel-image menu and the choice of its two colours, the
// second called from the first. A step acts on the finished input by the state number stored
// before the wait or the nested call, then asks the next question. Resolution and switches are
// kept in the open drawing, while the colours and the print mode live in one static record shared
// by both commands. Typed numbers land in the command's own state first and reach the settings
// after a range check.
constexpr int16_t kKeyExit = 349;
constexpr int16_t kMenuPixel = 948, kMenuColours = 1081;
constexpr int16_t kPromptResolution = 2636, kMsgResolutionLow = 2637, kMsgSwitchOff = 2638, kMsgSwitchOn = 2639;
constexpr int16_t kPromptColours = 2803, kPromptRed = 3146, kMsgComponentRange = 3145;

struct TPixelMenuState {
  int16_t state;
  int16_t resolution;
  TCmdInputRec in;
  TIntegerKeysArgRec number;
};

// Builds the whole key bar anew from the settings, so MenuStep only has to change a setting and
// come back here to show it.
int16_t Menu(TPixelMenuState& s) {
  s.state = 1;
  s.resolution = PixelResolution();
  const uint8_t sw1 = PixelSwitch(1), sw2 = PixelSwitch(2), sw3 = PixelSwitch(3), own = PixelSwitch(4);
  const int16_t dpi = s.resolution;
  ClearFunctionKeys();
  ShowMenuName(kMenuPixel);
  SetFunctionKeyMsg(1, 4226, true);
  SetFunctionKeyMsg(2, 4227, true);
  SetToggleKeyMsg(6, 3785, sw2 == 0, true);
  SetToggleKeyMsg(7, 3786, sw2 == 1, true);
  SetToggleKeyMsg(10, 4026, sw3 != 0, true);
  SetToggleKeyMsg(11, 4250, sw1 == 0, true);
  SetToggleKeyMsg(12, 4328, own != 0, true);
  // Key 17 lights up for a resolution without a key of its own, such as 1200, and leads to typing
  // one.
  const bool known = dpi == 600 || dpi == 400 || dpi == 300;
  SetToggleKeyMsg(13, 4245, dpi == 600, true);
  SetToggleKeyMsg(14, 4249, dpi == 400, true);
  SetToggleKeyMsg(15, 4246, dpi == 300, true);
  SetToggleKeyMsg(17, 4782, !known, true);
  SetExitKey();
  int16_t r = kResultWait;
  WaitInput(1, s.in, r);
  return r;
}

int16_t AskResolution(TPixelMenuState& s) {
  s.state = 4;
  ClearFunctionKeys();
  int16_t r = kResultDone;
  CallGetIntegerKeys(kPromptResolution, &s.resolution, 5, 0, s.number, r);
  return r;
}

int16_t MenuStep(TPixelMenuState& s) {
  TPixelImageSettings& p = PixelImageSettings();
  // Input of another kind counts as key 0, which matches no case and shows the menu again.
  const int16_t key = s.in.kind == 0 ? s.in.key : 0;
  int16_t r = kResultDone;
  switch (key) {
    case kKeyF1:
      s.state = 2;
      CallCmd(kCmdPictureCutFill, r);
      return r;
    case kKeyF1 + 1:
      s.state = 3;
      // Stays 1 while the print command runs; the step for state 3 and the leave handler set it
      // back to 0.
      p.mode = 1;
      CallCmd330(r);
      return r;
    case kKeyF1 + 5: SetPixelSwitch(2, 0); break;
    case kKeyF1 + 6: SetPixelSwitch(2, 1); break;
    case kKeyF10: SetPixelSwitch(3, !PixelSwitch(3)); break;
    case kKeyShiftF1:
      SetPixelSwitch(1, !PixelSwitch(1));
      PhotoInfo(PixelSwitch(1) ? kMsgSwitchOn : kMsgSwitchOff);
      break;
    case kKeyShiftF1 + 1:
      s.state = 5;
      CallCmd(kCmdPixelImageColours, r);
      return r;
    case kKeyShiftF1 + 2: SetPixelResolution(600); break;
    case kKeyShiftF1 + 3: SetPixelResolution(400); break;
    case kKeyShiftF1 + 4: SetPixelResolution(300); break;
    case kKeyShiftF1 + 6: return AskResolution(s);
    case kKeyExit:
      p.mode = 0;
      s.state = 0;
      return kResultDone;
    default: break;
  }
  return Menu(s);
}

struct TColourState {
  int16_t state;
  int16_t value;
  TCmdInputRec in;
  TIntegerKeysArgRec number;
  TKeyArgRec key;
};

constexpr int16_t kDefaults[6] = {0, 0, 0, 255, 255, 255};

// The component a state asks for: 0..5.
int Component(int16_t state) {
  switch (state) {
    case 2: return 0;
    case 21: return 1;
    case 22: return 2;
    case 3: return 3;
    case 31: return 4;
    case 32: return 5;
    default: return -1;
  }
}
int16_t StateOfComponent(int c) {
  static const int16_t states[6] = {2, 21, 22, 3, 31, 32};
  return c >= 0 && c < 6 ? states[c] : 1;
}

int16_t ColourMenu(TColourState& s) {
  s.state = 1;
  ClearFunctionKeys();
  ShowMenuName(kMenuColours);
  SetFunctionKeyMsg(1, 4229, true);
  SetFunctionKeyMsg(2, 4230, true);
  SetExitKey();
  PictureCommandPrompt(kPromptColours);
  int16_t r = kResultWait;
  WaitInput(0, s.in, r);
  return r;
}

// Edits a copy in s.value, so a refused number does not reach the colour. The prompts repeat for
// both colours: component 4 uses 3146 + 1.
int16_t AskComponent(TColourState& s, int c) {
  s.state = StateOfComponent(c);
  s.value = PixelImageSettings().colour[c];
  ClearFunctionKeys();
  int16_t r = kResultDone;
  CallGetIntegerKeys(int16_t(kPromptRed + c % 3), &s.value, 3, 0, s.number, r);
  return r;
}

}  // namespace

TPixelImageSettings& PixelImageSettings() {
  static TPixelImageSettings p;
  return p;
}

// The raster option bytes of the first settings block.
constexpr int kSwitchOffsets[5] = {0, 1430, 1431, 1432, 1438};

int16_t PixelResolution() { return DwgGetI16(kS1RasterDpi); }
void SetPixelResolution(int16_t dpi) { DwgSetI16(kS1RasterDpi, dpi); }
// Entry 0 of kSwitchOffsets is a filler that lets n index from 1. A nonzero byte reads as 1, which
// lets the menu compare with 1; without a drawing the switch reads as 0.
uint8_t PixelSwitch(int n) {
  return n >= 1 && n <= 4 && Dwg() ? uint8_t(Dwg()->settings[kSwitchOffsets[n]] != 0) : 0;
}
void SetPixelSwitch(int n, uint8_t on) {
  if (n >= 1 && n <= 4 && Dwg()) Dwg()->settings[kSwitchOffsets[n]] = on ? 1 : 0;
}

int16_t CmdPixelImageMenu(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TPixelMenuState, TStatePlace::kAligned> kPrompts{
      [](TPixelMenuState& s, void*) -> int16_t { return Menu(s); },
      [](TPixelMenuState& s) -> int16_t {
        switch (s.state) {
          case 1: return MenuStep(s);
          case 3:
            PixelImageSettings().mode = 0;
            return Menu(s);
          case 4:
            // A number below 1 is refused and asked for again; the state stays 4 and the drawing
            // keeps its former resolution.
            if (s.resolution < 1) {
              PhotoInfo(kMsgResolutionLow);
              return AskResolution(s);
            }
            SetPixelResolution(s.resolution);
            return Menu(s);
          default: return Menu(s);
        }
      },
      [](TPixelMenuState& s) {
        // Covers leaving while the print command is still running, when state 3 does not get its
        // next step.
        PixelImageSettings().mode = 0;
        s.state = 0;
      }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

int16_t CmdPixelImageColours(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TColourState, TStatePlace::kAligned> kPrompts{
      .enter = [](TColourState& s, void*) -> int16_t {
        TPixelImageSettings& p = PixelImageSettings();
        // The colour record is not tied to a drawing, so with the switch off, colours left from
        // earlier use are replaced by black and white.
        if (!PixelSwitch(4)) std::copy(kDefaults, kDefaults + 6, p.colour);
        return ColourMenu(s);
      },
      .step = [](TColourState& s) -> int16_t {
        TPixelImageSettings& p = PixelImageSettings();
        if (s.state == 1) {
          const int16_t key = s.in.kind == 0 ? s.in.key : 0;
          if (key == kKeyF1) return AskComponent(s, 0);
          if (key == kKeyF1 + 1) return AskComponent(s, 3);
          if (key == kKeyExit) {
            // Picking exactly black and white again leaves the switch off, the same as having no
            // colours of one's own.
            SetPixelSwitch(4, !std::equal(kDefaults, kDefaults + 6, p.colour));
            s.state = 0;
            return kResultDone;
          }
          return ColourMenu(s);
        }
        // Has to come before Component, which knows no state from 100 up and would lead to the
        // menu. State 104 asks for component 4 again, starting from its stored value.
        if (s.state >= 100) return AskComponent(s, s.state - 100);  // after the refused value's key
        const int c = Component(s.state);
        if (c < 0) return ColourMenu(s);
        if (s.value < 0 || s.value > 255) {
          PhotoInfo(kMsgComponentRange);
          s.state = int16_t(100 + c);
          int16_t r = kResultDone;
          CallGetKey(s.key, r);
          return r;
        }
        p.colour[c] = s.value;
        // Blue is the last component of either colour, so the menu follows; after component 0
        // comes 1, the green.
        if (c == 2 || c == 5) return ColourMenu(s);
        return AskComponent(s, c + 1);
      },
      .leave = [](TColourState& s) { s.state = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

void RegisterPixelImageCommands() {
  RegisterCommand(kCmdPixelImageMenu, CmdPixelImageMenu);
  RegisterCommand(kCmdPixelImageColours, CmdPixelImageColours);
  RegisterCommand(kCmdPictureCutFill, CmdPictureCutFill);
}
