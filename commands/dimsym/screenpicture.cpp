// The screen picture (395) and its print options (396), screenpicture.h.
//
// 395 runs from one menu (step 1). Its keys choose the area and the colour
// options; the printer and clipboard keys output at once (step 20), the file
// key asks for a bitmap file first (step 10). Step 20 outputs by area kind:
// the drawing window and the library page directly, a rectangle after its
// two corners (steps 30, 40, 50; with the clipboard rectangle after
// rectangle until the exit key), the 100-pixel box after its point (steps
// 70, 71). Shift+F3 saves the box as the drawing's preview picture beside
// it (steps 21, 81). The kernel's last point is put back when it ends.
#include "commands/dimsym/screenpicture.h"

#include <cmath>
#include <new>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdloop.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kMenuPicture = 750, kPromptMenu = 2589, kPromptFactor = 1970, kPromptPrinting = 1163,
                  kPromptWriting = 2351, kPromptCorner1 = 291, kPromptCorner2 = 292, kPromptBox = 2130;
constexpr int16_t kInfoAreaDrawing = 2590, kInfoAreaWindow = 2591, kInfoAreaPage = 2592, kInfoAreaBox = 2594,
                  kInfoAreaAgain = 2596;
constexpr int16_t kLabelDrawing = 4017, kLabelWindow = 4018, kLabelBox = 4019, kLabelPage = 4021,
                  kLabelPrinter = 4022, kLabelFactor = 4028, kLabelFit = 6661, kLabelClipboard = 6600,
                  kLabelFile = 4024, kLabelPreview = 4123, kLabelTwoColour = 4189, kLabelSwap = 4026;
constexpr int16_t kMsgBitmapExt = 1965, kMsgFileTitle = 1967, kMsgFileQuote = 401, kMsgFileExists = 96;
constexpr int kResOverwrite = 64851;
// Our own: no file chosen for the box yet, the file not written, the output
// failed, the picture written.
constexpr int16_t kInfoNoFile = 8501, kInfoNotWritten = 8502, kInfoOutputFailed = 8503, kInfoWritten = 8504;
constexpr int16_t kPathPictures = 23, kPathDrawings = 0;
constexpr int16_t kKeyExit = 349, kKeySwap = 345;
constexpr int kBoxPixels = 100;

enum : int16_t { kModeNone = 0, kModePrinter = 1, kModeFile = 2, kModeClipboard = 5 };
enum : uint8_t { kAreaDrawing = 1, kAreaWindow = 2, kAreaPage = 3, kAreaBox = 5 };
enum : int32_t {
  kStEnd = 0, kStMenu = 1, kStFile = 10, kStFactor = 13, kStOutput = 20, kStPreview = 21,
  kStCorner1 = 30, kStCorner2 = 40, kStWindowOut = 50, kStBox = 70, kStBoxOut = 71, kStPreviewOut = 81,
};

TScreenPictureOutput g_output = nullptr;

struct TScreenPictureState {
  int32_t step;
  TVec3 savedLast;      // the kernel's last point on entry
  int32_t lastResult;   // the result of the last output
  TVec3 corner1, corner2;
  Str255 fileName;      // platform text
  Str255 defaultName;   // the drawing's name
  uint8_t area;
  int16_t outMode;
  uint8_t swap;         // black and white exchanged
  uint8_t fit;          // the print fills the page width
  int16_t factor;       // the print factor when not fitted
  uint8_t twoColour;
  int32_t boxWidth, boxHeight;
  Str255 folder;
  Str255 filter;
  uint8_t factorSwitch;  // shown on F7: always the opposite of fit once F7 or F8 was used
  TPointArgRec pt;
  TIdleDrawArgRec key;
  TIntegerKeysArgRec num;
  TSelectFileExArgRec file;
};

bool PageShown() { return KernelGlobals && KernelGlobals->SymPageShown; }

// The two print options of 395 and 396: fitting to the page width flips and
// the factor switch is its opposite; asking the factor turns fitting off.
void FitFlip(uint8_t& fit, uint8_t& factorSwitch) {
  fit = !fit;
  factorSwitch = !fit;
}
void FactorAsked(uint8_t& fit, uint8_t& factorSwitch) {
  if (!factorSwitch) factorSwitch = 1, fit = 0;
}

std::string MsgStd(int16_t n) {
  Str255 t;
  MsgSet(t, Str255::cap, n);
  return t.str();
}

void InfoWithName(int16_t n, const std::string& fileName) {
  ShowInfoText(Str255(MsgStd(n) + plat::CharToOem(fileName)));
}

void Keys(const TScreenPictureState& s) {
  ClearFunctionKeys();
  const bool box = s.area == kAreaBox;
  SetToggleKeyMsg(1, kLabelDrawing, s.area == kAreaDrawing, true);
  SetToggleKeyMsg(2, kLabelWindow, s.area == kAreaWindow, true);
  SetToggleKeyMsg(3, kLabelBox, box, true);
  if (PageShown()) SetToggleKeyMsg(4, kLabelPage, s.area == kAreaPage, true);
  if (!box) SetFunctionKeyMsg(6, kLabelPrinter, true);
  SetToggleKeyMsg(7, kLabelFactor, s.factorSwitch != 0, true);
  SetToggleKeyMsg(8, kLabelFit, s.fit != 0, true);
  if (!box) SetFunctionKeyMsg(10, kLabelClipboard, true);
  SetFunctionKeyMsg(12, kLabelFile, true);
  if (box) SetFunctionKeyMsg(13, kLabelPreview, true);
  SetToggleKeyMsg(14, kLabelTwoColour, s.twoColour != 0, true);
  SetToggleKeyMsg(16, kLabelSwap, s.swap != 0, true);
  SetExitKey();
}

void CornerKeys(const TScreenPictureState& s) {
  ClearFunctionKeys();
  if (s.outMode == kModeClipboard) SetToggleKeyMsg(16, kLabelSwap, s.swap != 0, true);
  SetExitKey();
}

// The 100-pixel box follows the cursor.
void BoxDrag(const TScreenPictureState& s) {
  TDragState& d = DragState();
  d.DragMode = 3;
  d.DragBoxOn = 1;
  d.DragAux = TVec3{float(s.boxWidth), float(s.boxHeight), 0};
}

void ChooseArea(TScreenPictureState& s, uint8_t area) {
  if (s.area == area) {
    InfoMsg(kInfoAreaAgain);
    area = kAreaWindow;
  }
  s.area = area;
  const int16_t info[] = {0, kInfoAreaDrawing, kInfoAreaWindow, kInfoAreaPage, 0, kInfoAreaBox};
  InfoMsg(info[area]);
}

// File names are platform texts here (folders from the settings may hold
// "\"); the output takes the native name.
int16_t Output(int16_t area, const TScreenPictureState& s, int16_t mode, const std::string& fileName,
               const int16_t rect[4]) {
  if (!g_output) return -1;
  return g_output(area, mode, fileName.empty() ? std::string() : plat::OsPath(fileName), s.swap != 0, s.twoColour != 0, s.fit != 0, s.factor,
                  rect);
}

// What the output gave: a failure is said, a written file named.
void Report(TScreenPictureState& s, int16_t mode, const std::string& fileName, int16_t result) {
  s.lastResult = result;
  if (mode == kModeFile) InfoWithName(result == 0 ? kInfoWritten : kInfoNotWritten, fileName);
  else if (result != 0) InfoMsg(kInfoOutputFailed);
}

// The box at a point, as a bitmap file.
void BoxOut(TScreenPictureState& s, const TVec3& p, const std::string& fileName) {
  float x, y;
  WorldToScreen(p.x, p.y, x, y);
  const int16_t x1 = int16_t(std::lround(x)), y1 = int16_t(std::lround(y));
  const int16_t rect[4] = {x1, y1, int16_t(x1 + s.boxWidth - 1), int16_t(y1 + s.boxHeight - 1)};
  PromptMsg(kPromptWriting);
  Report(s, kModeFile, fileName, Output(kPictureAreaWindow, s, kModeFile, fileName, rect));
}

int16_t WaitPoint(TScreenPictureState& s) {
  int16_t result = kResultDone;
  s.pt = TPointArgRec{};
  CallGetPoint(5, s.pt, result);
  return result;
}

// The set-up of the step now current.
int16_t Show(TScreenPictureState& s) {
  int16_t result = kResultDone;
  ShowMenuName(kMenuPicture);
  switch (s.step) {
    case kStMenu:
      Keys(s);
      PromptMsg(kPromptMenu);
      s.key = TIdleDrawArgRec{};
      CallIdleDraw(0, s.key, result);
      return result;
    case kStFile:
      GetPath(kPathPictures, s.folder);
      if (s.area == kAreaBox) s.fileName = s.folder;
      ClearFunctionKeys();
      if (KernelGlobals) KernelGlobals->FileDialogKind = 2;  // save
      s.file = TSelectFileExArgRec{};
      CallSelectFileEx(s.defaultName.b, s.folder.b, s.filter, kMsgFileTitle, s.fileName.b, 1, 0, 0, s.file, result);
      return result;
    case kStFactor:
      ClearFunctionKeys();
      s.num = TIntegerKeysArgRec{};
      CallGetIntegerKeys(kPromptFactor, &s.factor, 2, 1, s.num, result);
      return result;
    case kStCorner1:
    case kStCorner2:
      CornerKeys(s);
      PromptMsg(s.step == kStCorner1 ? kPromptCorner1 : kPromptCorner2);
      if (s.step == kStCorner2) {
        TDragState& d = DragState();
        d.DragMode = 0;
        d.DragBase = s.corner1;
        d.DragBoxOn = 1;
      }
      return WaitPoint(s);
    case kStBox:
    case kStPreview:
      ClearFunctionKeys();
      SetExitKey();
      PromptMsg(kPromptBox);
      BoxDrag(s);
      return WaitPoint(s);
    case kStOutput:
    case kStWindowOut:
    case kStBoxOut:
    case kStPreviewOut: return kResultIdle;  // the output runs in the next step
    default: return kResultDone;
  }
}

void MenuKey(TScreenPictureState& s) {
  const bool box = s.area == kAreaBox;
  switch (s.key.key) {
    case kKeyF1: ChooseArea(s, kAreaDrawing); break;
    case kKeyF2: ChooseArea(s, kAreaWindow); break;
    case kKeyF3: ChooseArea(s, kAreaBox); break;
    case kKeyF4:
      if (PageShown()) ChooseArea(s, kAreaPage);
      break;
    // The box goes to a file only: its printer and clipboard keys are not offered.
    case kKeyF6:
      if (!box) s.outMode = kModePrinter, s.step = kStOutput;
      break;
    case kKeyF10:
      if (!box) s.outMode = kModeClipboard, s.step = kStOutput;
      break;
    case kKeyF7:
      FactorAsked(s.fit, s.factorSwitch);
      s.step = kStFactor;
      break;
    case kKeyF8: FitFlip(s.fit, s.factorSwitch); break;
    case kKeyShiftF2: s.step = kStFile; break;
    case kKeyShiftF3:
      if (box) s.outMode = kModeFile, s.step = kStPreview;
      break;
    case kKeyShiftF4: s.twoColour = !s.twoColour; break;
    case kKeyShiftF6: s.swap = !s.swap; break;
    case kKeyExit: s.step = kStEnd; break;
    default: break;
  }
}

void FileChosen(TScreenPictureState& s) {
  if (s.file.status != 0) {
    s.step = kStMenu;
    return;
  }
  const std::string file = s.fileName.str();
  if (file.empty()) return;  // the dialog again
  if (plat::FileExists(file)) {
    std::string q = plat::OemToChar(MsgStd(kMsgFileQuote)) + file + plat::OemToChar(MsgStd(kMsgFileExists));
    std::string tail;
    GetResourceString(kResOverwrite, tail);
    q += "\n" + tail;
    if (!CmdLoop().host || !CmdLoop().host->AskYesNo(q)) return;  // No: the dialog again
  }
  s.outMode = kModeFile;
  s.step = kStOutput;
}

// Step 20: the output by area kind.
void OutputStep(TScreenPictureState& s) {
  const std::string file = s.fileName.str();
  const int16_t none[4] = {0, 0, 0, 0};
  switch (s.area) {
    case kAreaWindow: s.step = kStCorner1; return;
    case kAreaBox: s.step = kStBox; return;
    case kAreaPage:
      s.step = kStMenu;
      if (!PageShown()) return;  // nothing to copy
      [[fallthrough]];
    case kAreaDrawing:
    default:
      s.step = kStMenu;
      if (s.outMode == kModeFile && file.empty()) {
        InfoMsg(kInfoNoFile);
        return;
      }
      PromptMsg(s.outMode == kModePrinter ? kPromptPrinting : kPromptWriting);
      Report(s, s.outMode, file,
             Output(s.area == kAreaPage ? kPictureAreaPage : kPictureAreaDrawing, s, s.outMode, file, none));
      return;
  }
}

void WindowOut(TScreenPictureState& s) {
  float x1, y1, x2, y2;
  WorldToScreen(s.corner1.x, s.corner1.y, x1, y1);
  WorldToScreen(s.corner2.x, s.corner2.y, x2, y2);
  const int16_t rect[4] = {int16_t(std::lround(x1)), int16_t(std::lround(y1)), int16_t(std::lround(x2)),
                           int16_t(std::lround(y2))};
  const std::string file = s.fileName.str();
  s.step = s.outMode == kModeClipboard ? kStOutput : kStMenu;
  if (s.outMode == kModeFile && file.empty()) {
    InfoMsg(kInfoNoFile);
    return;
  }
  PromptMsg(s.outMode == kModePrinter ? kPromptPrinting : kPromptWriting);
  Report(s, s.outMode, file, Output(kPictureAreaWindow, s, s.outMode, file, rect));
}

// A step answered by point input: a point goes on, 349 back to the menu,
// 345 flips the swap switch while a rectangle is asked.
void PointStep(TScreenPictureState& s, int32_t next) {
  if (s.pt.resultKind != 0) {
    if (s.pt.keyCode == kKeyExit) s.step = kStMenu;
    else if (s.pt.keyCode == kKeySwap && (s.step == kStCorner1 || s.step == kStCorner2)) s.swap = !s.swap;
    return;
  }
  if (s.step == kStCorner1) s.corner1 = s.pt.point;
  else s.corner2 = s.pt.point;
  s.step = next;
}

void Step(TScreenPictureState& s) {
  switch (s.step) {
    case kStMenu: MenuKey(s); return;
    case kStFile: FileChosen(s); return;
    case kStFactor: s.step = kStMenu; return;
    case kStOutput: OutputStep(s); return;
    case kStCorner1: PointStep(s, kStCorner2); return;
    case kStCorner2:
      DragClear();
      PointStep(s, kStWindowOut);
      return;
    case kStWindowOut: WindowOut(s); return;
    case kStBox:
    case kStPreview:
      DragClear();
      PointStep(s, s.step == kStBox ? kStBoxOut : kStPreviewOut);
      return;
    case kStBoxOut: {
      s.step = kStOutput;
      const std::string file = s.fileName.str();
      // A box needs a file of its own: a folder or no name at all is refused.
      if (file.empty() || plat::DirectoryExists(file)) {
        InfoMsg(kInfoNoFile);
        s.step = kStMenu;
        return;
      }
      BoxOut(s, s.corner2, file);
      return;
    }
    case kStPreviewOut: {
      Str255 folder;
      GetPath(kPathDrawings, folder);
      const std::string name = folder.str() + s.defaultName.str() + plat::OemToChar(MsgStd(kMsgBitmapExt));
      BoxOut(s, s.corner2, name);  // the preview replaces its file without asking
      s.step = kStMenu;
      return;
    }
    default: s.step = kStEnd; return;
  }
}

int16_t ShowOrEnd(TScreenPictureState& s) {
  if (s.step == kStEnd) {
    DragClear();
    if (KernelGlobals) KernelGlobals->RefPoint = s.savedLast;
    return kResultDone;
  }
  return Show(s);
}
}  // namespace

void SetScreenPictureOutput(TScreenPictureOutput output) { g_output = output; }

TScreenPictureOutput ScreenPictureOutput() { return g_output; }

int16_t CmdScreenPicture(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TScreenPictureState> kSteps{[](TScreenPictureState& s) {
                                                           if (KernelGlobals) s.savedLast = KernelGlobals->RefPoint;
                                                           if (Dwg()) s.defaultName = Dwg()->name;
                                                           s.area = kAreaDrawing;
                                                           s.fit = 1;
                                                           s.factor = 1;
                                                           s.boxWidth = s.boxHeight = kBoxPixels;
                                                           s.filter = Str255(MsgStd(kMsgBitmapExt));
                                                           s.step = kStMenu;
                                                         },
                                                         Step, ShowOrEnd,
                                                         [](TScreenPictureState& s) {
                                                           // Left: ended as after the last step.
                                                           s.step = kStEnd;
                                                           ShowOrEnd(s);
                                                         }};
  return RunCmdSteps(kSteps, mode, state);
}

namespace {

struct TPictureOptionsState {
  uint8_t fit;
  uint8_t factorSwitch;
  int32_t step;
  int16_t factor;
  TIdleDrawArgRec key;
  TIntegerKeysArgRec num;
};

void PutBack(const TPictureOptionsState& s, TPictureOptionsArgRec* a) {
  if (!a) return;  // started without a record it writes nowhere
  if (a->fit) *a->fit = s.fit;
  if (a->factor) *a->factor = s.factor;
}

int16_t ShowOptions(TPictureOptionsState& s) {
  int16_t result = kResultDone;
  switch (s.step) {
    case 1:
      ShowMenuName(kMenuPicture);
      ClearFunctionKeys();
      SetToggleKeyMsg(1, kLabelFactor, s.factorSwitch != 0, true);
      SetToggleKeyMsg(2, kLabelFit, s.fit != 0, true);
      SetExitKey();
      s.key = TIdleDrawArgRec{};
      CallIdleDraw(1, s.key, result);
      return result;
    case 2:
      ClearFunctionKeys();
      s.num = TIntegerKeysArgRec{};
      CallGetIntegerKeys(kPromptFactor, &s.factor, 2, 1, s.num, result);
      return result;
    default: return kResultDone;
  }
}

int16_t StepOptions(TPictureOptionsState& s, TPictureOptionsArgRec* a) {
  if (s.step == 1) {
    switch (s.key.key) {
      case kKeyF2: FitFlip(s.fit, s.factorSwitch); break;
      case kKeyF1:
        FactorAsked(s.fit, s.factorSwitch);
        s.step = 2;
        break;
      case kKeyExit: s.step = 0; break;
      default: break;
    }
    PutBack(s, a);
  } else {
    PutBack(s, a);
    s.step = 1;
  }
  return ShowOptions(s);
}
}  // namespace

int16_t CmdPictureOptions(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TPictureOptionsState, TPictureOptionsArgRec> kPrompts{
      [](TPictureOptionsState& s, TPictureOptionsArgRec* a) {
        s.fit = a && a->fit ? *a->fit : 1;
        s.factorSwitch = !s.fit;
        s.factor = a && a->factor ? *a->factor : 1;
        s.step = 1;
        return ShowOptions(s);
      },
      StepOptions};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

void RegisterScreenPictureCommands() {
  static const TResourceString texts[] = {{kResOverwrite, "Přejete si soubor přepsat?"}};
  RegisterResourceStrings(texts, 1);
  const TCmdEntry table[] = {{kCmdScreenPicture, OnHeap<CmdScreenPicture>},
                             {kCmdPictureOptions, OnHeap<CmdPictureOptions>}};
  RegisterCommands(table, 2);
}
