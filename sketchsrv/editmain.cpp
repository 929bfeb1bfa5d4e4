// The editor main object: binding, input, queries and host notifications.
#include "sketchsrv/editmain.h"

#include <cstring>

#include "shell/eventgate.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "platform/sys/files.h"
#include "sketchsrv/bridge.h"
#include "sketchsrv/kernelsetup.h"
#include "sketchsrv/screenout.h"

namespace sketch {
namespace {

TEdit2DMain*& Current() {
  static TEdit2DMain* current = nullptr;
  return current;
}

std::string ToAnsi(const std::string& oem) {
  std::string out;
  OemToAnsiStr(oem, out);
  return out;
}

std::string TextOf(const char* s) { return s ? std::string(s) : std::string(); }

// Where the bridge types: the current editor's gate. The letters that
// start commands at the root (typed right after the break key, which
// returns the kernel to root page 1) reach them through the root's keys, as
// a letter typed at the root would otherwise begin a typed coordinate:
// "B" move (F1), "D" rotate (F3), "L" erase (F7), the key X the snap modes
// (page 2, Shift+F3). "I" is the identify pick's global key, which any
// input hands on, at the root or in a running command.
constexpr int16_t kKeyIdentifyPick = 579;

class TGateKeys final : public IEditorKeys {
 public:
  void InjectKey(uint16_t vk, uint8_t modifiers) override {
    if (vk == 'X' && modifiers == kModNone) return Key(kVkF1 + 9, kModShift), Key(kVkF1 + 2, kModShift);
    Key(vk, modifiers);
  }
  void PutChar(uint8_t c) override {
    TEventGate* g = Gate();
    if (!g) return;
    switch (c) {
      case 'B': return Key(kVkF1, kModNone);
      case 'D': return Key(kVkF1 + 2, kModNone);
      case 'L': return Key(kVkF1 + 6, kModNone);
      case 'I': return g->PutKeyCode(kKeyIdentifyPick);
      default: g->PutChar(c);
    }
  }

 private:
  static TEventGate* Gate() {
    TEdit2DMain* e = CurrentEdit2D();
    return e ? e->Gate() : nullptr;
  }
  static void Key(uint16_t vk, uint8_t modifiers) {
    if (TEventGate* g = Gate()) g->InjectKey(vk, modifiers);
  }
};
TGateKeys g_gateKeys;

// The gate's button of a decoded host button (0 left, 1 right, 2 middle).
int GateButton(int button) { return button == 0 ? kMbLeft : button == 1 ? kMbRight : kMbMiddle; }

}  // namespace

std::atomic<int32_t>& LiveObjects() {
  static std::atomic<int32_t> n{0};
  return n;
}
std::atomic<int32_t>& ServerLocks() {
  static std::atomic<int32_t> n{0};
  return n;
}

TEdit2DMain* CurrentEdit2D() { return Current(); }

bool DrawingNameFromEditor(std::string& name) {
  const TEdit2DMain* editor = CurrentEdit2D();
  if (!editor || editor->DrawingFileName().empty()) return false;
  std::string folder;
  SplitDrawingFile(editor->DrawingFileName(), folder, name);
  SetPath(0, folder);
  return true;
}

bool DecodeMouseFlags(uint32_t flags, int& button, int& shift) {
  if (flags & 1) button = 0;
  else if (flags & 16) button = 2;
  else if (flags & 2) button = 1;
  else return false;
  shift = (flags & 4) ? 1 : (flags & 8) ? 4 : 0;
  return true;
}

int DecodeKeyFlags(uint32_t flags) { return (flags & 4) ? 1 : (flags & 32) ? 2 : (flags & 8) ? 4 : 0; }

int32_t MayIRun(int16_t major, int16_t minor) {
  if (major < 0) return 0;
  if (major > 0) return 1;
  return minor >= 1 ? 1 : 0;
}

TEditorPaths& EditorPaths() {
  static TEditorPaths paths;
  return paths;
}

void EditorPathsSetIniName(const std::string& programFolder, const std::string& iniName) {
  TEditorPaths& p = EditorPaths();
  std::string stem = iniName;
  const size_t slash = stem.find_last_of("/\\");
  const size_t dot = stem.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem.resize(dot);
  p.configFileName = p.swpPath + stem + ".cfg";
  p.configBackupName = p.swpPath + stem + ".bak";
  p.settingsFileName = programFolder + iniName;
}

// ---- Object ---------------------------------------------------------------------------

TEdit2DMain::TEdit2DMain() { ++LiveObjects(); }

TEdit2DMain::~TEdit2DMain() {
  if (Current() == this) {
    if (bound_) e2D_Deinit();
    Current() = nullptr;
  }
  --LiveObjects();
}

edit2d::HRESULT32 TEdit2DMain::QueryInterface(const char* iid, void** out) {
  if (!out) return edit2d::kE_POINTER;
  *out = nullptr;
  if (!iid) return edit2d::kE_NOINTERFACE;
  if (!std::strcmp(iid, edit2d::kIID_IUnknown) || !std::strcmp(iid, edit2d::kIID_IEdit2DMain))
    *out = static_cast<edit2d::IEdit2DMain*>(this);
  else if (!std::strcmp(iid, edit2d::kIID_IEdit2DHostLink))
    *out = static_cast<edit2d::IEdit2DHostLink*>(this);
  else
    return edit2d::kE_NOINTERFACE;
  AddRef();
  return edit2d::kS_OK;
}

uint32_t TEdit2DMain::AddRef() { return ++refs_; }

uint32_t TEdit2DMain::Release() {
  const uint32_t n = --refs_;
  if (n == 0) delete this;
  return n;
}

void TEdit2DMain::Notify(uint32_t message, uint32_t wParam) {
  if (running_ && sink_) sink_->Edit2DNotify(message, wParam);
}

void TEdit2DMain::TypeChar(uint8_t c) {
  if (gate_) gate_->PutChar(c);
}

// ---- Life -----------------------------------------------------------------------------

int16_t TEdit2DMain::e2D_Init(void* hostWidget, const char* sFileName) {
  (void)sFileName;  // the working drawing is DrawingFileName
  running_ = false;
  Current() = this;
  hostWidget_ = hostWidget;
  gate_ = std::make_unique<TEventGate>();
  startPhase_ = 1;
  bound_ = EditorKernelStart(*this, hostWidget_);
  if (!bound_) {
    e2D_Deinit();
    return 0;
  }
  drawingFileName_ = EditorKernelWorkingDrawing();
  CommandBridge().BtResetAll();
  CommandBridge().SetKeys(&g_gateKeys);
  commandLine_.clear();
  mirrorNextStep_ = doMirror_ = false;
  mirrorCounter_ = 0;
  return 1;
}

void TEdit2DMain::e2D_Deinit() {
  if (bound_) EditorKernelStop();
  bound_ = false;
  running_ = false;
  startPhase_ = 0;
  gate_.reset();
  hostWidget_ = nullptr;
}

void TEdit2DMain::e2D_Run() {
  if (!bound_) return;
  running_ = true;
  // The picture follows the widget from now on: redrawing on, the size
  // taken once.
  EditorKernelSetRedraw(true);
  FollowWidgetSize(true);
  EditorKernelRun();
  running_ = false;
}

int16_t TEdit2DMain::e2D_Close(int32_t save) {
  if (!running_) return 0;
  running_ = false;
  EditorKernelAbort();
  if (!gate_) return 1;
  if (save == 1) {
    // The exit question of the root (break, page 2, Shift+F9) answered yes:
    // the drawing is saved. The gate's close action answers "without
    // saving", so the save takes the keys itself.
    EditorKernelClearSavePending();
    gate_->PutKeyCode(3);
    gate_->PutKeyCode(349);
    gate_->PutKeyCode(348);
    TypeChar(EditorKernelYesLetter());
  } else {
    gate_->PostMenuKeys(2);
  }
  return 1;
}

void TEdit2DMain::e2D_MacroCommand(uint16_t mode, const char* sFileName) {
  if (mode == 7 || mode == 8) drawingFileName_ = TextOf(sFileName);
  if (mode >= 1 && mode <= 8 && gate_) gate_->PostMenuKeys(mode);
}

void TEdit2DMain::e2D_FileSave() { TypeChar(EditorKernelYesLetter()); }

void TEdit2DMain::e2D_FileSaveAs(const char* newName, const char* newNameAll) {
  (void)newName;
  std::string name = TextOf(newNameAll);
  if (name.empty()) return;
  // An existing file is replaced only when the host says so.
  const std::string target = EditorKernelSaveAsTarget(name);
  if (plat::FileExists(target) && !(sink_ && sink_->Edit2DConfirmReplace(target.c_str()))) return;
  if (!EditorKernelSaveAs(name)) return;
  drawingFileName_ = name;
  // The running commands are left; the root then closes the drawing and
  // opens the one just written.
  if (running_ && gate_) gate_->InjectKey(kVkBreak, kModCtrl);
}

// ---- Input ----------------------------------------------------------------------------

void TEdit2DMain::e2D_MouseDown(uint32_t flags, int32_t x, int32_t y) {
  int button = 0, shift = 0;
  if (gate_ && DecodeMouseFlags(flags, button, shift))
    gate_->MouseDown(GateButton(button), uint8_t(shift), int16_t(x), int16_t(y));
}

void TEdit2DMain::e2D_MouseUp(uint32_t flags, int32_t x, int32_t y) {
  int button = 0, shift = 0;
  if (gate_ && DecodeMouseFlags(flags, button, shift))
    gate_->MouseUp(GateButton(button), uint8_t(shift), int16_t(x), int16_t(y));
}

bool TEdit2DMain::WaitsForInput() { return gate_ && gate_->Waiting(); }

void TEdit2DMain::e2D_MouseMove(int32_t x, int32_t y) {
  if (gate_) gate_->MouseMove(0, int16_t(x), int16_t(y));
}

namespace {
// The host's undo is the key "." (virtual key 190) pressed and then typed;
// its redo the character ":". They reach the kernel as its own undo and
// redo keys (Ctrl+Z, Ctrl+Y); a "." typed without that key going down
// stays a character of typed input.
constexpr uint32_t kVkOemPeriod = 190, kCharUndo = '.', kCharRedo = ':';
}  // namespace

void TEdit2DMain::e2D_KeyDown(uint32_t key, uint32_t nFlags) {
  undoKeyDown_ = key == kVkOemPeriod && DecodeKeyFlags(nFlags) == 0;
  if (undoKeyDown_) return;
  if (gate_) gate_->KeyDown(uint16_t(key), uint8_t(DecodeKeyFlags(nFlags)));
}

void TEdit2DMain::e2D_KeyUp(uint32_t key, uint32_t nFlags) {
  if (gate_) gate_->KeyUp(uint16_t(key), uint8_t(DecodeKeyFlags(nFlags)));
}

void TEdit2DMain::e2D_KeyPress(uint32_t key) {
  const bool undo = undoKeyDown_ && key == kCharUndo;
  undoKeyDown_ = false;
  if (!gate_) return;
  if (undo || key == kCharRedo) {
    replayAsked_ = true;
    gate_->InjectKey(undo ? 'Z' : 'Y', kModCtrl);
  } else {
    gate_->KeyPress(uint8_t(key));
  }
}

void TEdit2DMain::e2D_Break() {
  if (gate_) gate_->InjectKey(kVkBreak, kModCtrl);
}

void TEdit2DMain::e2D_NcLButtonDown(int16_t redraw) {
  EditorKernelSetRedraw(redraw != 0);
  // A size the widget took while redrawing was off is taken now.
  if (redraw != 0) FollowWidgetSize(false);
}
void TEdit2DMain::e2D_Paint() { EditorKernelPaint(); }
void TEdit2DMain::e2D_RealizePalette() {
  if (bound_) EditorScreenRealizePalette();
}

// The widget's own resize event has been followed already: a host that
// calls this from its resize handling does not make a second redraw.
void TEdit2DMain::e2D_Resize() { FollowWidgetSize(false); }

void TEdit2DMain::WidgetResized() {
  if (running_) {
    FollowWidgetSize(true);
  } else if (bound_) {
    // Before the command loop runs, e2D_Run has the kernel draw.
    EditorKernelResize(true);
  }
}

void TEdit2DMain::FollowWidgetSize(bool evenUnchanged) {
  if (!bound_ || !EditorKernelResize(evenUnchanged)) return;
  // Esc and the resize key code make the kernel draw again.
  if (gate_) {
    gate_->PutChar(27);
    gate_->PutKeyCode(1567);
  }
}

// ---- Queries --------------------------------------------------------------------------

void TEdit2DMain::e2D_GetCommandLine(std::string& txt) { txt = ToAnsi(commandLine_); }

bool TEdit2DMain::Ask(const std::string& oemText) { return !sink_ || sink_->Edit2DConfirm(ToAnsi(oemText).c_str()); }

void TEdit2DMain::e2D_GetInputLine(std::string& txt, int16_t* strpnt) {
  txt = ToAnsi(inputLine_);
  if (strpnt) *strpnt = inputLinePos_;
}

void TEdit2DMain::e2D_GetUndoRedo(int16_t* undoPossible, int16_t* redoPossible) {
  if (undoPossible) *undoPossible = undoPossible_ ? 1 : 0;
  if (redoPossible) *redoPossible = redoPossible_ ? 1 : 0;
}

void TEdit2DMain::e2D_GetUndoStr(std::string& s) { s = undoPossible_ ? ToAnsi(undoText_) : std::string(); }
void TEdit2DMain::e2D_GetRedoStr(std::string& s) { s = redoPossible_ ? ToAnsi(redoText_) : std::string(); }
void TEdit2DMain::e2D_ResetUndo() { EditorKernelRestartUndo(); }

int32_t TEdit2DMain::e2D_todis(const char* str, double* dis) {
  double v = 0;
  const bool ok = str && StrToDis(ShortStr<255>(str), v);
  if (dis) *dis = v;
  return ok ? -1 : 0;
}

void TEdit2DMain::e2D_tostr(double dis, std::string& str) {
  ShortStr<255> t;
  DisToStr(t, dis, 255);
  str = ToAnsi(t.str());
}

void TEdit2DMain::e2D_strAddLineType(std::string& str, int16_t lineNr) {
  str = ToAnsi(EditorKernelLineTypeName(lineNr));
}

void TEdit2DMain::e2D_strAddClrName(std::string& str, int16_t colorNr) {
  str.clear();
  if (colorNr < 1 || colorNr > 15) return;
  char name[8];
  ColorName8(colorNr, name);
  str = ToAnsi(std::string(name, 8));
}

int16_t TEdit2DMain::e2D_strAddHatchName(std::string& str, int16_t hatchNr) {
  std::string name;
  const int16_t r = EditorKernelHatchName(hatchNr, name);
  if (r == 0) str = ToAnsi(name);
  return r;
}

int32_t TEdit2DMain::e2D_MayIRun(int16_t majorVersion, int16_t minorVersion, const char*) {
  return MayIRun(majorVersion, minorVersion);
}

void TEdit2DMain::e2D_GetDistLine(std::string& str) { str = ToAnsi(distLine_); }

// ---- Layers and view --------------------------------------------------------------------

void TEdit2DMain::e2D_switchLyr(const char* lyrName, int16_t display, int16_t oldOff) {
  EditorKernelSwitchLayer(TextOf(lyrName), oldOff == 1);
  if (display == 1) EditorKernelRedraw();
}

void TEdit2DMain::e2D_createLyr(const char* lyrName, int16_t readonly, int16_t display) {
  EditorKernelCreateLayer(TextOf(lyrName), readonly == 1, display == 1);
}

void TEdit2DMain::e2D_lyr_turnon(const char* lyrName, int16_t turnon, int16_t display) {
  if (!EditorKernelLayerOn(TextOf(lyrName), turnon == 1, display == 1)) return;
  if (display == 1) EditorKernelRedraw();
}

void TEdit2DMain::e2D_getCurrLyr(int16_t* lyrNum) {
  if (lyrNum) *lyrNum = int16_t(EditorKernelCurrentLayerNumber() - 1);
}

void TEdit2DMain::e2D_SetSwpPath(const char* swpPath) {
  std::string p = TextOf(swpPath);
  for (char& c : p)
    if (c == '\\') c = '/';
  if (!p.empty() && p.back() != '/') p += '/';
  EditorPaths().swpPath = p;
}

void TEdit2DMain::e2D_SetIniName(const char* iniName) {
  EditorPathsSetIniName(EditorKernelProgramFolder(), TextOf(iniName));
}

void TEdit2DMain::e2D_MaxGross(int32_t withFactor, int32_t display) {
  EditorKernelZoomExtents(withFactor == 1);
  if (display == 1) {
    // The picture at the new scale at once: the typed Esc alone redraws
    // nothing while a command waits for its point.
    EditorKernelRedraw();
    TypeChar(27);
  }
}

// ---- Hooks ---------------------------------------------------------------------------------

void TEdit2DMain::EditorSetCommandLine(const std::string& oemText) {
  commandLine_ = oemText;
  Notify(edit2d::kNotifyCommandLine, 0);
}

void TEdit2DMain::ReportLine(const std::string& text) {
  commandLine_ = text;
  if (sink_) sink_->Edit2DNotify(edit2d::kNotifyCommandLine, 0);
}

void TEdit2DMain::EditorSetInputLine(const std::string& oemText, int16_t pos) {
  inputLine_ = oemText;
  inputLinePos_ = pos;
  Notify(edit2d::kNotifyInputLine, 0);
}

void TEdit2DMain::EditorSetUndoState(bool undo, bool redo, const std::string& undoText, const std::string& redoText) {
  undoPossible_ = undo;
  redoPossible_ = redo;
  undoText_ = undoText;
  redoText_ = redoText;
  // The host's undo or redo, taken while a command waits for its point, is
  // shown at once, not only when that command has its next input.
  if (replayAsked_) {
    replayAsked_ = false;
    EditorKernelRedraw();
  }
  Notify(edit2d::kNotifyUndoState, 0);
}

void TEdit2DMain::EditorNoteNewEntity(uint32_t entityAddress) {
  if (!doMirror_ || !mirrorNextStep_) return;
  mirrorNextStep_ = false;
  lastNewEntity_ = entityAddress;
  Notify(edit2d::kNotifyNewEntity, 2);
}

void TEdit2DMain::EditorNotifyDistance(const std::string& oemText) {
  distLine_ = oemText;
  Notify(edit2d::kNotifyDistance, 0);
}

}  // namespace sketch
