// The kernel inside the editor: start on the working drawing, the command
// loop with the editor's root, and the kernel services of the editor object.
#include "sketchsrv/kernelsetup.h"
#include "platform/sys/paths.h"

#include "kernel/expansion/redraw/redraw.h"
#include "platform/text/trim.h"
#include "sketchsrv/markedlines.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "shell/cmdloop.h"
#include "shell/dialoghooks.h"
#include "shell/dwgload.h"
#include "app/ui/frmmodule.h"
#include "app/ui/linetypes.h"
#include "shell/eventgate.h"
#include "shell/inputread.h"
#include "shell/kernelwire.h"
// shell/keyconv.h (its names clash with the drawing's)
bool LoadKeyConversionFile(const std::string& fileName);
#include "kernel/base/keys.h"
#include "shell/panelport.h"
#include "commands/draw2d/input/contourinput.h"
#include "commands/draw2d/hoststep.h"
#include "commands/draw2d/snap/cursorfig.h"
#include "commands/building/identify/identtake.h"
#include "sketchsrv/dragpreview.h"
#include "commands/draw2d/text/textcmds.h"
#include "commands/draw2d/views/zoomwindow.h"
#include "commands/edit2d/select/choicecmds.h"
#include "kernel/base/eventqueue.h"
#include "kernel/base/globals.h"
#include "kernel/base/viewslots.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/linetypes.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/save.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/extents.h"
#include "libs/vxformat/settings.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "sketchsrv/bridge.h"
#include "sketchsrv/devicesteps.h"
#include "sketchsrv/drawingclose.h"
#include "sketchsrv/drawingsettings.h"
#include "sketchsrv/editmain.h"
#include "sketchsrv/editorsettings.h"
#include "sketchsrv/elementoutline.h"
#include "sketchsrv/hatchhost.h"
#include "sketchsrv/hatchnames.h"
#include "sketchsrv/mirrorpartner.h"
#include "sketchsrv/hostoptions.h"
#include "sketchsrv/hostwidget.h"
#include "sketchsrv/inputnodes.h"
#include "sketchsrv/panelinput.h"
#include "sketchsrv/rootmenu.h"
#include "sketchsrv/screenout.h"
#include "kernel/expansion/redraw/workview.h"

namespace sketch {
namespace {

constexpr const char* kWorkingDrawing = "ZiZode2d";
constexpr int kPathHatch = 6;
constexpr int kPathFonts = 5;
constexpr int32_t kHostLineVertexLimit = 36;
constexpr const char* kDefaultFont = "ROMAN";
constexpr int16_t kMsgNotReopened = 8818, kMsgNotSavedAs = 8819, kMsgNotOpened = 8820;

// The view starts at the drawing's origin, two drawing units a pixel.
constexpr float kStartUnitsPerPixel = 2;

struct TKernelState {
  bool started = false;
  TEdit2DMain* editor = nullptr;
  void* widget = nullptr;
  std::string folder;  // the working folder, ending in "/"
  std::unique_ptr<IGatePump> pump;
  std::string reopen;  // the file a save-as wrote, opened at the root's next start
  std::string loadName;  // the editor's drawing name before that save-as
};
TKernelState& K() {
  static TKernelState k;
  return k;
}

// The gate flips y with the widget's height; the working view maps the
// pixels to drawing points.
void ApplyScreenMap() {
  int w = 0, h = 0;
  HostWidgetSize(K().widget, w, h);
  ViewUpdateScreenMap();
  if (TEdit2DMain* e = K().editor; e && e->Gate()) e->Gate()->SetWindowHeight(int16_t(h));
  EditorInputTreeLayout();
}

// The widget's size changed, whether or not its host tells the editor.
void WidgetResized() {
  if (TEdit2DMain* e = K().editor) e->WidgetResized();
}

void EditorLine(const std::string& text) {
  if (TEdit2DMain* e = CurrentEdit2D()) {
    std::string t = text;
    t.resize(plat::TrimTextRightOf(t, " ").size());
    e->EditorSetCommandLine(t);
  }
}

// The shell's panels, whose prompt, info and typed input also go to the
// editor's command and input lines (the info line through the loop host).
class TEditorPromptPort final : public TShellPanelPort {
 public:
  void ShowPromptText(PCStr text) override {
    TShellPanelPort::ShowPromptText(text);
    // A new prompt ends the typed input of the one before: the host is told
    // with state 0, so that it stops waiting for typed text.
    if (TEdit2DMain* e = CurrentEdit2D(); e && e->InputLinePos() != 0) e->EditorSetInputLine(std::string(), 0);
    EditorLine(StrStd(text));
  }
  void ShowInputEdit(PCStr text, int16_t caret) override {
    TShellPanelPort::ShowInputEdit(text, caret);
    if (TEdit2DMain* e = CurrentEdit2D()) e->EditorSetInputLine(StrStd(text), 1);
  }
};
TEditorPromptPort g_port;

// The undo journal's state goes to the editor, which tells the host.
class TEditorUndoPort final : public IUndoStatePort {
 public:
  void UndoStateChanged(bool canUndo, bool canRedo, PCStr undoLabel, PCStr redoLabel) override {
    if (TEdit2DMain* e = CurrentEdit2D()) e->EditorSetUndoState(canUndo, canRedo, StrStd(undoLabel), StrStd(redoLabel));
  }
};
TEditorUndoPort g_undoPort;

// A line stored while the host's wall line command is active is marked.
// The first entity added after the host armed the mirror step is reported;
// the host may change it in its handler, so the record is read again.
void EditorEntityAdded(TEntRec& e) {
  if (CommandBridge().BtGetCommand() == kBtWandlinie && e.kind == VXEntLin) MarkWallLine(e);
  if (CommandBridge().BtGetCommand() == kBtTrennlinie && e.kind == VXEntPln) MarkCutLine(e);
  if (CommandBridge().BtGetCommand() == kBtHatchAdd && e.kind == VXEntPln && HatchBorderAdopt(e)) {
    EntGet(e, e.own);
    MirrorPartnerUpdate(e, false, true);
  }
  TEdit2DMain* editor = CurrentEdit2D();
  if (!editor || !editor->DoMirror() || !editor->MirrorNextStep()) return;
  const TLglAddr at = e.own;
  editor->EditorNoteNewEntity(uint32_t(at.page) << 16 | at.offset);
  EntGet(e, at);
}

// While the host's cut line is drawn its first and last vertices lie on the
// lower or upper edge of the drawing, whichever is nearer.
bool CutLineEdgeY(float& y) {
  if (CommandBridge().BtGetCommand() != kBtTrennlinie) return false;
  const TWallDims d = WallDimsGet();
  y = y < d.midY ? d.lowY : d.highY;
  return true;
}

// A new cut line replaces the layer's cut line only when the user agrees.
bool ConfirmReplaceCutLine() {
  if (CommandBridge().BtGetCommand() != kBtTrennlinie) return true;
  TEntRec old{};
  TEdit2DMain* editor = CurrentEdit2D();
  if (!editor || !FindCutLine(old, kNilAddr)) return true;
  Str255 t;
  MsgSet(t, 255, kMsgReplaceCutLine);
  return editor->Ask(t.str());
}

// Cut lines and hatch-add borders end by themselves at their 36th vertex.
int32_t HostVertexLimit() {
  const int16_t c = CommandBridge().BtGetCommand();
  return c == kBtTrennlinie || c == kBtHatchAdd ? kHostLineVertexLimit : 0;
}

// What the kernel commands read of the host's commands and tell it.
const THostCommandHooks& EditorCommandHooks() {
  static const THostCommandHooks hooks = [] {
    THostCommandHooks h;
    h.command = [] { return CommandBridge().BtGetCommand(); };
    h.step = [] { return CommandBridge().BtGetStep(); };
    h.stepSet = [](int16_t step) { CommandBridge().BtSetStep(step); };
    h.moveStep = [] { return CommandBridge().StepOf(kBtMove); };
    h.moveStepSet = [](int16_t step) { CommandBridge().SetStepOf(kBtMove, step); };
    h.moveDrag = [] { return CommandBridge().MoveDragGet(); };
    h.gridStep = [] { return CommandBridge().StepOf(kBtGrid); };
    h.gridStepSet = [](int16_t step) { CommandBridge().SetStepOf(kBtGrid, step); };
    h.trimStep = [] { return CommandBridge().StepOf(kBtTrim); };
    h.elementClockwise = [] { return CommandBridge().ElementClockwiseGet(); };
    h.showDistance = [](const char* text) { ShowDistance(text ? text : ""); };
    h.propertiesTaken = [] {
      if (TEdit2DMain* e = CurrentEdit2D()) e->EditorNotifyChange();
    };
    h.entityChanged = [](TEntRec& e, bool piece) { MirrorPartnerUpdate(e, piece, true); };
    return h;
  }();
  return hooks;
}

// The text export asks its host window before it replaces a file; with no
// host to answer, the file is kept.
bool AskReplaceExport(PCStr question) {
  TEdit2DMain* editor = CurrentEdit2D();
  return editor && editor->HasHost() && editor->Ask(StrStd(question));
}

// Reports reach the host's command line also while the editor closes.
void EditorReport(const std::string& text) {
  if (TEdit2DMain* e = CurrentEdit2D()) e->ReportLine(text);
}

void ReportClose(const TDrawingCloseReport& r) {
  for (const std::string& line : r.problems) EditorReport(line);
}

// What the command loop needs of the editor: the input reader, the
// working drawing and its saving.
class TEditorLoopHost final : public ICmdLoopHost {
 public:
  // The host sees prompts, typed input, the undo state and distances, not
  // the kernel's info line; errors still reach its command line.
  void ShowInfoText(const std::string&) override {}
  void InfoMsg(int) override {}
  void SetKeyPictureMode(int) override {}
  void GetInputEvent(TCmdInputRec* rec) override { ::GetInputEvent(rec); }
  void WaitEvent() override {}
  void ShowErrorBox(const std::string& text) override { EditorLine(text); }
  bool AskYesNo(const std::string&) override { return false; }
  bool DrawingReadOnly() override { return false; }
  std::string DrawingPathName() override {
    const TOpenDrawing* d = Dwg();
    return d && d->open ? d->fullName.str() : EditorKernelWorkingDrawing();
  }
  // The drawing is left without the drawing program's questions; a file
  // the close had to leave behind is named on the command line.
  void DiscardDrawing() override { ReportClose(CloseDrawing()); }
  int SaveAndCloseDrawing() override {
    const int code = DwgSave();
    if (code == 0) DiscardDrawing();
    return code;
  }
  bool AskSaveDrawingName(std::string&) override { return false; }
  int SaveDrawingAs(const std::string& name) override { return EditorKernelSaveAs(name) ? 0 : 5; }
  void ReportSaveError(const std::string& name, int code) override {
    EditorReport(name + ": " + std::to_string(code));
  }
  void JournalAddEntry(const std::string&) override {}
  void SetNewDrawing(bool) override {}
  void ResetNoDrawingState() override {}
  void ResetInputState(int pointInputDefault) override {
    if (KernelGlobals) KernelGlobals->PointInputDefault = uint8_t(pointInputDefault);
  }
  void ClearDrawingState() override {}
  void IconPageNameShow(const std::string&, int, int) override {}
  [[noreturn]] void AbortRun9() override { std::abort(); }
};
TEditorLoopHost g_host;

bool OpenWorkingDrawing() {
  DwgSetName(ShortStr<255>(K().folder), ShortStr<255>(kWorkingDrawing));
  if (DwgOpenNamed(false) != kDwgOk) return false;
  return UndoJournalsOpen(CurDwgFile(), K().folder + "UNDO.JNL", K().folder + "REDO.JNL");
}

// The open drawing goes on with the pages of a drawing file in place of its
// own, its names and claim kept. When the file cannot be read the drawing
// is left (nothing of it was changed) and false returned.
bool TakePagesOf(const std::string& file) {
  TOpenDrawing* d = Dwg();
  if (!d || !d->open || !d->file || !d->file->isOpen) return false;
  const uint8_t isNew = d->isNew;
  PageFileClose(d->file, true);
  if (DwgCopyAndOpen(ShortStr<255>(file), d->workFile) != kDwgOk) {
    DwgOpenAbandon();
    return false;
  }
  d->isNew = isNew;
  return true;
}

// Opens the drawing folder + stem with the editor's undo journals; its file
// gets back the name `file` when it is closed (empty: the kernel's own).
// With `pages` given it goes on with that file's pages. False leaves no
// drawing open.
bool OpenDrawingNamed(const std::string& folder, const std::string& stem, const std::string& file,
                      const std::string& pages = {}) {
  DwgSetName(ShortStr<255>(folder), ShortStr<255>(stem));
  if (DwgOpenNamed(false) != kDwgOk) return false;
  if (!pages.empty() && !TakePagesOf(pages)) return false;
  if (!file.empty()) Dwg()->dwgFile = ShortStr<255>(file);
  if (UndoJournalsOpen(CurDwgFile(), K().folder + "UNDO.JNL", K().folder + "REDO.JNL")) return true;
  ReportClose(CloseDrawing());
  return false;
}

}  // namespace

// Installed, the editor's data ships apart from the library.
std::string EditorKernelProgramFolder() {
  return plat::ShippedFolderFor(plat::ModuleFolder(reinterpret_cast<const void*>(&EditorKernelStart)));
}

bool EditorKernelStarted() { return K().started; }

std::string EditorKernelWorkingDrawing() { return K().folder + kWorkingDrawing; }

bool EditorKernelStart(TEdit2DMain& editor, void* hostWidget) {
  if (K().started) EditorKernelStop();
  if (!hostWidget) return false;
  TKernelState& k = K();
  k.editor = &editor;
  k.widget = hostWidget;
  k.folder = EditorPaths().swpPath;
  if (k.folder.empty()) {
    // Installed, the shipped folder is read-only: the working files go to
    // the user's scratch folder.
    k.folder = plat::Station().perUser ? plat::FromNativePath(plat::Station().scratch) : EditorKernelProgramFolder();
  }
  plat::CreateDirectory(k.folder);  // the working folder may be new
  bool ok = KernelGlobalsAlloc() && MsgFileLoad(Str255(EditorKernelProgramFolder() + kMsgFileName)) &&
            PathTablesAlloc();
  if (ok) {
    SetConfigPath(0, k.folder);
    SetConfigPath(kPathTemp, k.folder);
    SetConfigPath(kPathHatch, EditorKernelProgramFolder());  // the hatch pattern file
    SetConfigPath(kPathFonts, EditorKernelProgramFolder() + "fonts/");
    // The device steps: the plot devices looked up, no display list.
    int16_t deviceError = 0, displayState = 0;
    ok = DeviceStep(0, deviceError) && DeviceStep(3, deviceError) && DisplayOpenStep(displayState);
    ok = ok && PageCacheCreate(64) > 0 && DwgSettingsAlloc() && OpenWorkingDrawing() &&
         EditorScreenStart(hostWidget, kStartUnitsPerPixel, &WidgetResized) && EditorInputTreeMake();
    // Vector texts are drawn, measured and found by windows with the
    // program's default font (font 0); without it they have no strokes.
    int16_t font = 0;
    if (ok && FontTableAlloc()) FontLoad(Str255(kDefaultFont), font);
    // The user line types of the line-type file the drawing names (the
    // default file beside the component when it names none or a missing one).
    if (ok)
      LineTypeFileLoad(Dwg()->LineTypeFile.empty() ? std::string() : LineTypeFilePath(Dwg()->LineTypeFile.str()));
  }
  k.started = true;  // what was made is undone by the stop
  if (!ok) {
    EditorKernelStop();
    return false;
  }
  // Input left over from an editor that ran before belongs to nobody now.
  EventQueueClear(InputEventQueue());
  KernelServicesInstall();
  // The host's grid colour of an editor that ran before is not this one's.
  DisplaySettings().gridDotColour = TDisplaySettings{}.gridDotColour;
  RegisterEditorCommands();
  // A drawing load (after a close) opens the editor's drawing, unasked.
  SetDrawingNameSource(&DrawingNameFromEditor);
  SetInfoPromptPort(&g_port);
  UndoSetStatePort(&g_undoPort);
  EntAddedHookSet(&EditorEntityAdded);
  ContourInputEdgeHookSet(&CutLineEdgeY);
  ContourInputKeepHookSet(&ConfirmReplaceCutLine);
  HostCommandHooksSet(&EditorCommandHooks());
  ContourInputVertexLimitSet(&HostVertexLimit);
  // The editor's own cursor figure and drag preview in the input wait,
  // its mark in the host's cursor colour.
  DragInlinePreviewsRegister();
  SetCursorPainter(&EditorCursorPainter());
  CursorFigureServices().cursorColour = &EditorCursorColour;
  // Input over the window's regions goes through their panels.
  PanelInputRouterInstall(EditorInputTree());
  IdentHatchTakenHookSet(&HatchIdentified);
  TextExportAskHookSet(&AskReplaceExport);
  // The file selection (the text export's file) shows the program's file
  // dialogs, unless the host put its own in.
  if (!DialogHooks().runFileDialog) InstallFileSelectDialogs();
  k.pump = MakeHostPump();
  editor.Gate()->SetPump(k.pump.get());
  SetInputReaderGate(editor.Gate());
  SetKernelInputGate(editor.Gate());
  // The key table beside the component: the kernel's program folder is not
  // set here, and a name alone would be looked for in the current folder.
  LoadKeyConversionFile(EditorKernelProgramFolder() + "Qxkey_conv.cfg");
  ApplyScreenMap();
  CommandBridge().SetSettings(&DrawingSettings());
  EditorBridgeInstall(&CommandBridge());
  CmdLoopSetHost(&g_host);
  CmdLoopInit();
  CmdLoop().drawingOpen = true;
  StartCommands();
  return true;
}

void EditorKernelStop() {
  TKernelState& k = K();
  if (!k.started) return;
  CmdLoopDone();
  CmdLoopSetHost(nullptr);
  SetDrawingNameSource(nullptr);
  EditorBridgeInstall(nullptr);
  CommandBridge().SetSettings(nullptr);
  if (k.editor && k.editor->Gate()) k.editor->Gate()->SetPump(nullptr);
  SetInputReaderGate(nullptr);
  SetKernelInputGate(nullptr);
  SetInfoPromptPort(nullptr);
  UndoSetStatePort(nullptr);
  EntAddedHookSet(nullptr);
  ContourInputEdgeHookSet(nullptr);
  ContourInputKeepHookSet(nullptr);
  HostCommandHooksSet(nullptr);
  ContourInputVertexLimitSet(nullptr);
  SetCursorPainter(nullptr);
  if (CursorFigureServices().cursorColour == &EditorCursorColour) CursorFigureServices().cursorColour = nullptr;
  IdentHatchTakenHookSet(nullptr);
  TextExportAskHookSet(nullptr);
  PanelInputRouterRemove();
  EditorInputTreeFree();
  EditorScreenStop();
  UndoJournalsClose();
  if (KernelGlobals && Dwg() && CurDwgFile()) ReportClose(CloseDrawingAtExit());
  if (KernelGlobals) {
    DwgSettingsFree();
    FontTableFree();  // the font definitions store a text's style opened
    PageCacheFree();
    PathTablesFree();
    MsgFileFree();
    KernelGlobalsFree();
  }
  k.pump.reset();
  k.reopen.clear();
  k.loadName.clear();
  k.started = false;
  k.editor = nullptr;
  k.widget = nullptr;
}

void EditorKernelRun() {
  if (!K().started) return;
  EditorScreenRedraw();
  RunCommandLoop(0);
  // The loop ends without a drawing only when the drawing load (after a
  // close) could not open the editor's drawing: the host is told which.
  if (!CmdLoop().drawingOpen)
    if (TEdit2DMain* e = CurrentEdit2D()) EditorReport(GetMsgString(kMsgNotOpened) + " " + plat::CharToOem(e->DrawingFileName()));
}

void EditorKernelAbort() {
  SetAbortFlag();
  // The loop ends once the root has finished; a wait in progress ends at
  // the posted keys.
}

void EditorKernelClearSavePending() {}

uint8_t EditorKernelYesLetter() {
  if (!K().started) return 'J';
  char label[8];
  GetMenuLabel(label, 459);
  const uint8_t letter = LabelLetter(label);
  return letter ? letter : 'J';
}

std::string EditorKernelSaveAsTarget(const std::string& name) {
  std::string target = name;
  const size_t slash = target.find_last_of('/');
  const size_t dot = target.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) target.resize(dot);
  return target + ".VX6";
}

bool EditorKernelSaveAs(const std::string& name) {
  if (!K().started) return false;
  // Through a new file and a rename (a failed write keeps what the target
  // held); refused when another station has that drawing open.
  const std::string target = EditorKernelSaveAsTarget(name);
  const int16_t code = SaveDrawingAs(ShortStr<255>(target));
  if (code != kSaveOk) {
    EditorReport(GetMsgString(kMsgNotSavedAs) + " " + plat::CharToOem(target));
    return false;
  }
  // The commands are left first: the drawing is closed and the saved one
  // opened when the root starts again.
  K().reopen = target;
  const TEdit2DMain* e = CurrentEdit2D();
  K().loadName = e ? e->DrawingFileName() : std::string();
  return true;
}

void SplitDrawingFile(const std::string& file, std::string& folder, std::string& stem) {
  const size_t slash = file.find_last_of("/\\");
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  folder = file.substr(0, start);
  stem = file.substr(start);
  if (const size_t dot = stem.find_last_of('.'); dot != std::string::npos) stem.resize(dot);
}

bool EditorKernelReopenPending() { return !K().reopen.empty(); }

bool EditorKernelReopenSaved() {
  TKernelState& k = K();
  if (k.reopen.empty() || !k.started) return false;
  const std::string target = k.reopen;
  k.reopen.clear();
  // The drawing left, to go on in when the saved one cannot be opened.
  std::string leftFolder, leftStem, leftFile;
  if (const TOpenDrawing* d = Dwg(); d && d->open) {
    leftStem = d->name.str();
    leftFolder = d->fullName.str();
    leftFolder.resize(leftFolder.size() - std::min(leftFolder.size(), leftStem.size()));
    leftFile = d->dwgFile.str();
  }
  UndoJournalsClose();
  ReportClose(CloseDrawing());
  std::string folder, stem;
  SplitDrawingFile(target, folder, stem);
  // The file gets back the name it was written under when it is closed.
  bool opened = OpenDrawingNamed(folder, stem, target);
  if (!opened) {
    // The saved file is there for the user. The editor goes on in the
    // drawing it left with what that held, the pages just saved (its own
    // when they cannot be read), and its next drawing load is that one.
    if (TEdit2DMain* e = CurrentEdit2D(); e && !k.loadName.empty()) e->SetDrawingFileName(k.loadName);
    if (!leftStem.empty())
      opened = OpenDrawingNamed(leftFolder, leftStem, leftFile, target) || OpenDrawingNamed(leftFolder, leftStem, leftFile);
    if (!opened) opened = OpenWorkingDrawing();
    // The host hears that the editor goes on only when it does; otherwise
    // that it ends.
    EditorReport(GetMsgString(opened ? kMsgNotReopened : kMsgNotOpened) + " " + plat::CharToOem(target));
  }
  k.loadName.clear();
  if (opened) EditorScreenRedraw();
  return opened;
}

void EditorKernelSetRedraw(bool on) { EditorScreenSetRedraw(on); }
void EditorKernelPaint() {
  EditorScreenPaint();
  HostWidgetUpdate(K().widget);
}

bool EditorKernelResize(bool evenUnchanged) {
  if (!K().started || !EditorScreenResize(evenUnchanged)) return false;
  ApplyScreenMap();
  return true;
}

void EditorKernelRestartUndo() {
  if (K().started) UndoJournalsRestart();
}

std::string EditorKernelLineTypeName(int16_t lineType) {
  if (!K().started) return {};
  ShortStr<255> s;
  AppendLineTypeName(s, 255, lineType);
  return s.str();
}

int16_t EditorKernelHatchName(int16_t hatchNr, std::string& name) {
  if (K().started && HatchNames().empty()) LoadHatchNames();
  return HatchNameGet(hatchNr, name);
}

namespace {
// The grid of a layer: its spacings, origin and angle, the snap and the two
// show switches, and the angle divisions.
void CopyGrid(const TLyrRec& from, TLyrRec& to) {
  to.showdivs = from.showdivs;
  to.shw1divs = from.shw1divs;
  to.snapdivs = from.snapdivs;
  to.snapgrid = from.snapgrid;
  to.gridorg = from.gridorg;
  to.lyrReal = from.lyrReal;
  to.lyrFlagB = from.lyrFlagB;
  to.lyrFlagC = from.lyrFlagC;
  to.lyrCount = from.lyrCount;
}
}  // namespace

void EditorKernelSwitchLayer(const std::string& name, bool oldOff) {
  if (!K().started) return;
  TLglAddr at{};
  if (!LyrFind(ShortStr<255>(name), at)) return;
  TLyrRec current{};
  const bool haveCurrent = GetCurrentLyr(current);
  if (oldOff && haveCurrent) LyrSetOn(DwgCurLayer(), false, false);
  TLyrRec l{};
  if (haveCurrent && GetLyr(at, l)) {
    // The pen colour and the grid are the editor's, not the detail's: the
    // layer switched to shows and snaps to the grid the user has set.
    l.color = current.color;
    CopyGrid(current, l);
    PutLyr(l);
  }
  LyrSetCurrent(at, true);
}

void EditorKernelRedraw() {
  if (!K().started) return;
  // The cursor figure is drawn in exclusive-or: taken off before the screen
  // is cleared and drawn again after, else its next erasing would leave it
  // on the new picture as a second figure.
  const bool cursor = CursorDrawn();
  if (cursor) CursorHide();
  Redraw();
  if (cursor) CursorShow();
}

void EditorKernelCreateLayer(const std::string& name, bool readonly, bool display) {
  (void)readonly;
  if (!K().started) return;
  TLyrRec current{};
  if (!GetCurrentLyr(current)) return;
  TLyrRec l{};
  if (LyrAddNew(-1, l) != 0) return;
  CopyGrid(current, l);
  std::memset(l.name, ' ', sizeof l.name);
  std::memcpy(l.name, name.data(), std::min(name.size(), sizeof l.name));
  l.onoff = display ? 1 : 0;
  PutLyr(l);
}

bool EditorKernelLayerOn(const std::string& name, bool on, bool display) {
  if (!K().started) return false;
  TLglAddr at{};
  if (!LyrFind(ShortStr<255>(name), at)) return false;
  LyrSetOn(at, on, display);
  return true;
}

int16_t EditorKernelCurrentLayerNumber() {
  TLyrRec l{};
  return K().started && GetCurrentLyr(l) ? l.num : 0;
}

bool EditorKernelExtentsY(float& lowY, float& highY) {
  if (!K().started) return false;
  LyrAllUpdateExtents();
  TVec3 min{}, max{}, centre{};
  DwgExtents(min, max, centre, 1);
  lowY = min.y;
  highY = max.y;
  return true;
}

void EditorKernelZoomExtents(bool detailWidth) {
  if (!K().started) return;
  LyrAllUpdateExtents();
  TVec3 min{}, max{}, centre{};
  DwgExtents(min, max, centre, 1);
  if (detailWidth) DetailViewExtents(min, max);
  int w = 0, h = 0;
  HostWidgetSize(K().widget, w, h);
  if (w <= 0 || h <= 0 || !(max.x > min.x || max.y > min.y)) return;
  float upp = std::max((max.x - min.x) / w, (max.y - min.y) / h) * 1.05f;
  if (!(upp > 0)) upp = 1;
  WorkViewSetPanZoom(centre.x - w * upp / 2, centre.y - h * upp / 2, 1.0f / upp, 0);
  ApplyScreenMap();
}

}  // namespace sketch
