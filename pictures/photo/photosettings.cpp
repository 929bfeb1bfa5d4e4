// The photo settings (command 3001): the four colours of the photo
// settings file (mark box, standpoint and control-point markers, frame),
// the quick-view mask, the rounding of measured points and the unit-line
// switch; the settings file loaded and saved.
//
// States: 1 the menu, 10/20/30/40 a colour chosen, 110/120 the file.

#include "pictures/photo/photosettings.h"

#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "pictures/photo/photocommon.h"
#include "pictures/picmsgs.h"
#include "pictures/picsets.h"
#include "pictures/placecmd.h"

namespace {

// Lets the user change the photo settings through a small state machine. Each step puts up a menu
// or dialog, records a state number and returns; the next input enters Step, which uses that
// number to decide what the answer means. Menu is the point the other steps come back to, and it
// redraws the keys from the current values. Accepted changes go straight into the shared
// PhotoSettings and PhotoOptions records, so leaving the menu neither applies nor undoes anything.
// Writing the settings to disk is a separate choice.
constexpr int16_t kKeyExit = 349;
constexpr int16_t kMenuSettings = 917, kPromptColour = 670, kPromptMenu = 2006;
constexpr int16_t kTitleLoad = 2342, kTitleSave = 2343, kMsgLoadFailed = 2344, kMsgSaveFailed = 2345,
                  kMsgUnitLineOn = 2793, kMsgUnitLineOff = 2794;
constexpr int16_t kPathPhoto = 20;

// Holds what must survive between two inputs. The colour and file dialogs get references into this
// record, and their answers are read in a later call of Step, so these buffers cannot be locals.
struct TSettingsState {
  int16_t state;
  int16_t colour;
  ShortStr<8> name;
  Str255 path, fileName;
  uint8_t load;
  TCmdInputRec in;
  TColorArgRec pick;
  TSelectFileArgRec select;
};

int16_t Menu(TSettingsState& s) {
  s.state = 1;
  ClearFunctionKeys();
  ShowMenuName(kMenuSettings);
  for (int i = 0; i < 4; ++i) SetFunctionKeyMsg(int16_t(1 + i), int16_t(4124 + i), true);
  SetFunctionKeyMsg(6, 4128, true);
  SetFunctionKeyMsg(7, 4129, true);
  const TPhotoOptions& o = PhotoOptions();
  // The shift binds tighter than the mask, so this tests bit i: a mask of 5 shows keys 11 and 13
  // as on. Keys 11 to 14 here are kKeyShiftF1 to kKeyShiftF1 + 3 in Step.
  for (int i = 0; i < 4; ++i) SetToggleKeyMsg(int16_t(11 + i), int16_t(4145 + i), (o.quickViewMask >> i & 1) != 0, true);
  for (int i = 0; i < 3; ++i) SetToggleKeyMsg(int16_t(16 + i), int16_t(4175 + i), o.rounding == i, true);
  SetToggleKeyMsg(19, 4278, o.unitLine, true);
  SetExitKey();
  PictureCommandPrompt(kPromptMenu);
  int16_t r = kResultWait;
  WaitInput(0, s.in, r);
  return r;
}

int16_t AskColour(TSettingsState& s, int i) {
  // The state carries the colour's index: i = 2 gives 30, and Step gets it back as 30 / 10 - 1 =
  // 2.
  s.state = int16_t(10 * (i + 1));
  s.colour = PhotoSettings().value[i];
  ClearFunctionKeys();
  int16_t r = kResultDone;
  CallGetColor(kPromptColour, &s.colour, s.pick, r);
  return r;
}

int16_t AskFile(TSettingsState& s, bool load) {
  s.state = load ? 110 : 120;
  s.load = load;
  s.path = Str255();
  s.fileName = Str255(s.name.str());
  ClearFunctionKeys();
  if (KernelGlobals) KernelGlobals->FileDialogKind = load ? 1 : 2;
  int16_t r = kResultDone;
  CallSelectFile(s.fileName.b, kMsgPhotoSettingsExt, kPathPhoto, load ? kTitleLoad : kTitleSave, s.path.b, 1, 0, 0,
                 s.select, r);
  return r;
}

int16_t FileChosen(TSettingsState& s) {
  if (s.select.status != 0 || s.path.len() == 0) return Menu(s);
  const std::string file = s.path.str();
  if (s.load) {
    // Reading goes into a copy, so a failed load leaves the settings in use as they were.
    TPhotoSettings read = PhotoSettings();
    if (ReadPhotoSettingsFile(file, read)) {
      PhotoSettings() = read;
      s.name = PhotoSettings().name;
    } else {
      PhotoInfo(kMsgLoadFailed);
    }
  } else {
    // The name of the chosen file, without folder and extension.
    std::string leaf = file.substr(file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1);
    // Cuts at the first dot, so "site.a.ext" gives "site"; a name without a dot stays whole.
    leaf = leaf.substr(0, leaf.find('.'));
    PhotoSettings().name = ShortStr<8>(leaf.substr(0, 8));
    s.name = PhotoSettings().name;
    if (!WritePhotoSettingsFile(file, PhotoSettings())) PhotoInfo(kMsgSaveFailed);
  }
  return Menu(s);
}

int16_t Step(TSettingsState& s) {
  const int16_t key = s.in.kind == 0 ? s.in.key : 0;
  TPhotoOptions& o = PhotoOptions();
  switch (s.state) {
    case 1:
      if (key >= kKeyF1 && key <= kKeyF1 + 3) return AskColour(s, key - kKeyF1);
      if (key == kKeyF1 + 5 || key == kKeyF1 + 6) return AskFile(s, key == kKeyF1 + 5);
      // Flips one bit and leaves the others: the third shifted key turns mask 5 into 5 ^ 4 = 1.
      if (key >= kKeyShiftF1 && key <= kKeyShiftF1 + 3) o.quickViewMask = uint8_t(o.quickViewMask ^ 1u << (key - kKeyShiftF1));
      if (key >= kKeyShiftF1 + 5 && key <= kKeyShiftF1 + 7) o.rounding = int16_t(key - kKeyShiftF1 - 5);
      if (key == kKeyShiftF1 + 8) {
        SetPhotoUnitLine(!o.unitLine);
        PhotoInfo(o.unitLine ? kMsgUnitLineOn : kMsgUnitLineOff);
      }
      if (key == kKeyExit) {
        s.state = 0;
        return kResultDone;
      }
      return Menu(s);
    case 10:
    case 20:
    case 30:
    case 40:
      // The dialog started from the current value, so an untouched colour is written back
      // unchanged.
      PhotoSettings().value[s.state / 10 - 1] = s.colour;
      return Menu(s);
    case 110:
    case 120: return FileChosen(s);
    default: return kResultDone;
  }
}

}  // namespace

int16_t CmdPhotoSettings(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TSettingsState, TStatePlace::kAligned> kPrompts{
      [](TSettingsState& s, void*) -> int16_t {
        TPhotoSettings& p = PhotoSettings();
        // The settings file is read only while no valid settings are in memory. Both a missing
        // name and a failed read end in the defaults.
        if (!p.valid) {
          bool read = false;
          if (!p.name.empty()) {
            Str255 folder, ext;
            GetPath(kPathPhoto, folder.b);
            GetMsg(kMsgPhotoSettingsExt, ext);
            TPhotoSettings f = p;
            read = ReadPhotoSettingsFile(folder.str() + p.name.str() + ext.str(), f);
            if (read) p = f;
          }
          if (!read) LoadDefaultPhotoSettings();
        }
        s.name = p.name;
        s.load = 1;
        return Menu(s);
      },
      Step,
      [](TSettingsState& s) { s.state = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}
