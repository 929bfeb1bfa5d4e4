// The photo menu (command 1084), the entry to photo evaluation.
//
// States: 1 the menu, 2 and 3 the point tables, 4 the control points, 5
// the picture description file, 6 the photo frame, 7 the constructions,
// 8 points measured and shown (80 the point text written, 90 the picture
// plane), 11 the photo settings.

#include "pictures/photo/photomenu.h"

#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/text/textcmds.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/expansion/auxgeom.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "pictures/photo.h"
#include "pictures/photo/construct.h"
#include "pictures/photo/controlpts.h"
#include "pictures/photo/measure.h"
#include "pictures/photo/photocommon.h"
#include "pictures/photo/photoframe.h"
#include "pictures/photo/photosettings.h"
#include "pictures/photo/pointtables.h"
#include "pictures/picdisplay.h"
#include "pictures/picsets.h"
#include "pictures/placecmd.h"

namespace {

// Drives the photo work from one menu: a key starts a sub-command and sets the state, and when
// that ends the step function uses the state to pick up its result. Most paths lead back to the
// menu, while measuring loops on itself until a key leaves it. The sub-commands work on records
// kept in the menu's state. The mask of shown pictures lives in PictureState(), and the menu's own
// mask is a working copy.
constexpr int16_t kKeyExit = 349;
constexpr int16_t kMenuPhoto = 752, kMenuMeasure = 830;
constexpr int16_t kMsgNoPicture = 2422, kMsgNoneShown = 2360, kMsgNoPointYet = 2426;
constexpr int16_t kTitleLoad = 2076, kTitleSave = 2077, kFilter = 2142;
constexpr int16_t kKeyLoadSet = 8580, kKeySaveSet = 8581;
constexpr int16_t kPathPhoto = 20;

// The argument records stay here because sub-commands get their addresses and fill them while the
// menu waits. The measure record also points at points in this same state. The pointText field
// keeps the last computed point, so that F1 can place it later.
struct TMenuState {
  int16_t state;
  Str255 fileName, folder, path, filter;
  uint8_t markerLayer;
  uint8_t mask;
  TMeasuredPoints points;
  Str255 prompts[4];
  Str255 pointText;
  uint8_t single;
  uint8_t load;
  TCmdInputRec in;
  TSelectFileExArgRec select;
  TPointTableArgRec table;
  TPictureMaskArgRec maskArg;
  TPhotoConstructArgRec construct;
  TMeasureArgRec measure;
  TPlaneArgRec plane;
  TTextPositionArgRec text;
};

bool MarkerLayerExists() {
  TLglAddr at;
  return PhotoMarkerLayer(at);
}

bool AnySlotUsed() {
  PictureSlots* t = PhotoSlots();
  for (int n = 1; t && n <= kPictureSlots; ++n)
    if (t->At(n)->used) return true;
  return false;
}

int ShownCount() { return ShownPictureCount(); }

// Numbers above 10 are the shifted keys: 12 comes back as kKeyShiftF1 + 1, and in the measuring
// menu 15 and 16 come back as kKeyShiftF1 + 4 and + 5.
int16_t Menu(TMenuState& s) {
  s.state = 1;
  ClearFunctionKeys();
  ShowMenuName(kMenuPhoto);
  SetFunctionKeyMsg(1, 4081, true);
  SetFunctionKeyMsg(2, 4000, true);
  SetFunctionKeyMsg(3, 4001, true);
  // These keys are offered only with a marker layer; MenuKey tests the same flag again before
  // acting on them.
  if (s.markerLayer) {
    SetFunctionKeyMsg(5, 4002, true);
    SetFunctionKeyMsg(6, 4077, true);
    SetFunctionKeyMsg(7, 4078, true);
    SetFunctionKeyMsg(9, kKeyLoadSet, true);
    SetFunctionKeyMsg(10, kKeySaveSet, true);
  }
  SetFunctionKeyMsg(12, 4164, true);
  SetExitKey();
  PictureCommandPrompt(kMsgPhotoPrompt);
  int16_t r = kResultWait;
  WaitInput(0, s.in, r);
  return r;
}

// Loading and saving share state 5, so the load flag is kept for SetFileChosen to tell them apart.
int16_t AskSetFile(TMenuState& s, bool load) {
  s.state = 5;
  s.load = load;
  ClearFunctionKeys();
  // The path is emptied so that one left from an earlier choice cannot be taken for a new one.
  s.fileName = Str255(), s.path = Str255();
  GetPath(kPathPhoto, s.folder.b);
  GetMsg(kFilter, s.filter);
  if (KernelGlobals) KernelGlobals->FileDialogKind = load ? 1 : 2;
  int16_t r = kResultDone;
  CallSelectFileEx(s.fileName.b, s.folder.b, s.filter, load ? kTitleLoad : kTitleSave, s.path.b, 1, 0, 0, s.select,
                   r);
  return r;
}

// Acts only on status 0 with a path that is not empty. If reading the set fails, there is no
// redraw and the shown mask stays as it was.
int16_t SetFileChosen(TMenuState& s) {
  PictureSlots* t = PhotoSlots();
  if (t && s.select.status == 0 && s.path.len() > 0) {
    const std::string file = s.path.str();
    if (!s.load) {
      WritePictureSet(*t, file);
    } else if (ReadPictureSet(*t, file)) {
      RequestRedraw(kRedrawPictures);
      // The report and the new mask; a slot that reaches the solver ends the
      // step with its message instead, leaving the mask as it was.
      uint8_t m = 0;
      if (SolveShownPictures(m, true)) PictureState().shownMask = m;
    }
  }
  return Menu(s);
}

// The measuring sub-command for the next point, with its keys.
int16_t Measure(TMenuState& s) {
  s.state = 8;
  if (ShownCount() == 0) {
    PhotoInfo(kMsgNoneShown);
    // State 9 has no case of its own, so the next step falls to the default and shows the menu,
    // leaving the message in the info panel until then.
    s.state = 9;
    return kResultIdle;
  }
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, 4174, true);
  // Command 3002 refuses to run with one picture and answers with key 0, which Measured would take
  // as leaving. A single shown picture therefore forces single-picture mode.
  if (ShownCount() == 1) s.single = 1;
  SetToggleKeyMsg(15, 4240, s.single != 0, true);
  if (s.single) SetFunctionKeyMsg(16, 4235, true);
  SetExitKey();
  ShowMenuName(kMenuMeasure);
  BuildPhotoPrompts(11, 1, s.single != 0, s.prompts);
  int16_t r = kResultDone;
  CallMeasure(s.single != 0, s.prompts, &s.points, s.measure, r);
  return r;
}

// Answer 0 means a measurement has ended, with or without a world point. Without one, the text of
// the previous point is kept. Any key not handled here, including the plane key outside
// single-picture mode, clears the marks and returns to the menu.
int16_t Measured(TMenuState& s) {
  if (s.measure.answer == 0) {
    if (s.measure.valid) {
      s.pointText = Str255(PointText(s.measure.world));
      ShowPointText(s.measure.world);
    }
    // Command 3002 goes on from the count it finds in the buffer, so the count must return to 0
    // for the next point. The key branches below leave it alone, so clicks already made can be
    // continued.
    s.points.count = 0;
    return Measure(s);
  }
  const int16_t key = s.measure.key;
  if (key == kKeyF1) {
    if (s.pointText.len() > 0) {
      s.state = 80;
      int16_t r = kResultDone;
      CallPointTextPlace(s.text, r);
      return r;
    }
    PhotoInfo(kMsgNoPointYet);
    return Measure(s);
  }
  if (key == kKeyShiftF1 + 4) {
    ToggleSinglePicture(s.single);
    return Measure(s);
  }
  if (key == kKeyShiftF1 + 5 && s.single) {
    s.state = 90;
    int16_t r = kResultDone;
    CallCmd3007(int16_t(PictureState().shownMask), s.plane, r);
    return r;
  }
  RemoveAllPictureMarks();
  return Menu(s);
}

// Marks on the pictures are cleared whatever key arrives. A refused key breaks out of the switch
// and shows the menu again, after a message where there is one.
int16_t MenuKey(TMenuState& s) {
  const int16_t key = s.in.kind == 0 ? s.in.key : 0;
  RemoveAllPictureMarks();
  int16_t r = kResultDone;
  switch (key) {
    case kKeyF1:
      s.state = 6;
      CallCmd3000(r);
      return r;
    case kKeyF1 + 1:
    case kKeyF1 + 2:
      s.state = int16_t(key == kKeyF1 + 1 ? 2 : 3);
      if (key == kKeyF1 + 1) CallCmd1085(0, s.table, r);
      else CallCmd1086(0, s.table, r);
      return r;
    case kKeyF1 + 4:
      // The key can arrive although the menu does not offer it, so the flag is tested here too.
      if (!s.markerLayer) break;
      if (!AnySlotUsed()) {
        PhotoInfo(kMsgNoPicture);
        break;
      }
      s.state = 4;
      // Command 1087 works on this copy, and the step for state 4 puts it back into
      // PictureState().
      s.mask = uint8_t(PictureState().shownMask);
      CallCmd1087(&s.mask, s.maskArg, r);
      return r;
    case kKeyF1 + 5:
      if (!s.markerLayer) break;
      s.points.count = 0;
      return Measure(s);
    case kKeyF1 + 6:
      if (!s.markerLayer) break;
      if (ShownCount() == 0) {
        PhotoInfo(kMsgNoneShown);
        break;
      }
      s.state = 7;
      // The constructions also get a copy, but their state 7 falls to the default, so changes to
      // this mask are not taken over. The single-picture flag is passed by address and is the same
      // one the measuring uses.
      s.mask = uint8_t(PictureState().shownMask);
      CallCmd1096(&s.mask, &s.single, s.construct, r);
      return r;
    case kKeyF1 + 8:
    case kKeyF1 + 9:
      if (!s.markerLayer) break;
      return AskSetFile(s, key == kKeyF1 + 8);
    case kKeyShiftF1 + 1:
      s.state = 11;
      CallCmd3001(r);
      return r;
    case kKeyExit:
      s.state = 0;
      return kResultDone;
    default: break;
  }
  return Menu(s);
}

}  // namespace

int16_t CmdPhotoMenu(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TMenuState, TStatePlace::kAligned> kPrompts{
      [](TMenuState& s, void*) -> int16_t {
        s.markerLayer = MarkerLayerExists();
        s.mask = uint8_t(PictureState().shownMask);
        return Menu(s);
      },
      [](TMenuState& s) -> int16_t {
        switch (s.state) {
          case 1: return MenuKey(s);
          case 4:
            // This is where the mask handed to command 1087 becomes the shown mask.
            PictureState().shownMask = s.mask;
            return Menu(s);
          case 5: return SetFileChosen(s);
          case 6:
            // The frame command may just have created the marker layer, so the flag is renewed and
            // the keys depending on it appear at once.
            s.markerLayer = MarkerLayerExists();
            return Menu(s);
          case 8: return Measured(s);
          case 80:
            // The text is added only when a place was given; either way measuring goes on.
            if (s.text.result == 0) AuxTextAdd(s.pointText, TVec3{s.text.x, s.text.y, s.text.z});
            return Measure(s);
          case 90: return Measure(s);
          // Covers the states with nothing to pick up: the point tables, the constructions, the
          // settings and state 9.
          default: return Menu(s);
        }
      },
      [](TMenuState& s) { s.state = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// The sub-commands are registered beside the menu because they too are called by number.
// PhotoOptionsKeep hooks the options into the storing and opening of drawings.
void RegisterPhotoCommands() {
  RegisterCommand(kCmdPhotoMenu, CmdPhotoMenu);
  RegisterCommand(kCmdStandpointTable, CmdStandpointTable);
  RegisterCommand(kCmdControlPointTable, CmdControlPointTable);
  RegisterCommand(kCmdPhotoControlPoints, CmdPhotoControlPoints);
  RegisterCommand(kCmdPhotoConstruct, CmdPhotoConstruct);
  RegisterCommand(kCmdPhotoFrame, CmdPhotoFrame);
  RegisterCommand(kCmdPhotoSettings, CmdPhotoSettings);
  RegisterCommand(kCmdMeasureMulti, CmdMeasureMulti);
  RegisterCommand(kCmdMeasureSingle, CmdMeasureSingle);
  RegisterCommand(kCmdPicturePlane, CmdPicturePlane);
  PhotoOptionsKeep();
}
