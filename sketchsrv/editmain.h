#pragma once
// TEdit2DMain, the object behind IEdit2DMain: binds the kernel compiled
// into the editor to the host's widget, feeds the host's input into the
// kernel's input gate, runs the command loop with the editor's dispatcher,
// answers the host's queries and tells the host of changes through its sink
// (only while the editor runs).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "kernel/base/shortstr.h"
#include "sketchsrv/include/edit2d.h"

class TEventGate;

namespace sketch {

// The host's mouse-message flags: true when a button bit is there; button
// 0 left (bit 1), 2 middle (bit 16), 1 right (bit 2); shift 1 for bit 4,
// else 4 for bit 8, else 0.
bool DecodeMouseFlags(uint32_t flags, int& button, int& shift);
// The host's key flags: 1 for bit 4, else 2 for bit 32, else 4 for bit 8.
int DecodeKeyFlags(uint32_t flags);
// The version test of a host: 1 from version 0.1 on.
int32_t MayIRun(int16_t major, int16_t minor);

// The process-wide files of the editor.
struct TEditorPaths {
  std::string swpPath;           // working files, ends in "/" when set
  std::string configFileName;    // swpPath + settings name with ".cfg"
  std::string configBackupName;  // swpPath + settings name with ".bak"
  std::string settingsFileName;  // program folder + settings name
};
TEditorPaths& EditorPaths();
// Fills the three names from swpPath, the program folder and iniName.
void EditorPathsSetIniName(const std::string& programFolder, const std::string& iniName);

class TEdit2DMain final : public edit2d::IEdit2DMain, public edit2d::IEdit2DHostLink {
 public:
  TEdit2DMain();
  ~TEdit2DMain();

  // ---- IUnknown ----
  edit2d::HRESULT32 QueryInterface(const char* iid, void** out) override;
  uint32_t AddRef() override;
  uint32_t Release() override;
  // ---- IEdit2DHostLink ----
  void SetHostSink(edit2d::IEdit2DHost* sink) override { sink_ = sink; }
  bool WaitsForInput() override;
  // The host's answer to a question (the kernel's text); yes without a host.
  bool Ask(const std::string& oemText);
  bool HasHost() const { return sink_ != nullptr; }

  // ---- IEdit2DMain ----
  int16_t e2D_Init(void* hostWidget, const char* sFileName) override;
  void e2D_MouseUp(uint32_t flags, int32_t x, int32_t y) override;
  void e2D_Deinit() override;
  void e2D_Run() override;
  void e2D_Paint() override;
  void e2D_MouseMove(int32_t x, int32_t y) override;
  void e2D_MouseDown(uint32_t flags, int32_t x, int32_t y) override;
  int16_t e2D_Close(int32_t save) override;
  void e2D_MacroCommand(uint16_t mode, const char* sFileName) override;
  void e2D_FileSave() override;
  void e2D_FileSaveAs(const char* newName, const char* newNameAll) override;
  void e2D_KeyDown(uint32_t key, uint32_t nFlags) override;
  void e2D_KeyPress(uint32_t key) override;
  void e2D_NcLButtonDown(int16_t redraw) override;
  void e2D_KeyUp(uint32_t key, uint32_t nFlags) override;
  void e2D_RealizePalette() override;
  void e2D_Resize() override;
  void e2D_GetCommandLine(std::string& txt) override;
  void e2D_switchLyr(const char* lyrName, int16_t display, int16_t oldOff) override;
  void e2D_createLyr(const char* lyrName, int16_t readonly, int16_t display) override;
  void e2D_lyr_turnon(const char* lyrName, int16_t turnon, int16_t display) override;
  void e2D_SetIniName(const char* iniName) override;
  void e2D_getCurrLyr(int16_t* lyrNum) override;
  void e2D_SetSwpPath(const char* swpPath) override;
  void e2D_MaxGross(int32_t withFactor, int32_t display) override;
  void e2D_GetInputLine(std::string& txt, int16_t* strpnt) override;
  void e2D_Break() override;
  void e2D_ResetUndo() override;
  void e2D_GetUndoRedo(int16_t* undoPossible, int16_t* redoPossible) override;
  void e2D_GetUndoStr(std::string& undoStr) override;
  void e2D_GetRedoStr(std::string& redoStr) override;
  int32_t e2D_todis(const char* str, double* dis) override;
  void e2D_tostr(double dis, std::string& str) override;
  void e2D_strAddLineType(std::string& str, int16_t lineNr) override;
  void e2D_strAddClrName(std::string& str, int16_t colorNr) override;
  int16_t e2D_strAddHatchName(std::string& str, int16_t hatchNr) override;
  void e2D_SetDoMirr(int16_t mirr) override { doMirror_ = mirr != 0; }
  void e2D_SetMirrNextStep(int16_t mirr) override { mirrorNextStep_ = mirr != 0; }
  int32_t e2D_MayIRun(int16_t majorVersion, int16_t minorVersion, const char* versionStr) override;
  void e2D_GetDistLine(std::string& str) override;

  // ---- The kernel's hooks (act on the current editor) ----
  void EditorSetCommandLine(const std::string& oemText);
  // A report for the command line that the host hears even while the
  // editor closes (a failed save, a file its close had to leave behind).
  void ReportLine(const std::string& text);
  const std::string& CommandLine() const { return commandLine_; }
  void EditorSetInputLine(const std::string& oemText, int16_t pos);
  int16_t InputLinePos() const { return inputLinePos_; }
  void EditorSetUndoState(bool undo, bool redo, const std::string& undoText, const std::string& redoText);
  // An entity was added: reported once per arming while both switches are
  // set; the arming is cleared first.
  void EditorNoteNewEntity(uint32_t entityAddress);
  uint32_t EditorLastNewEntity() const { return lastNewEntity_; }
  void EditorNotifyChange() { Notify(edit2d::kNotifyProperties, 2); }
  void EditorNotifyDistance(const std::string& oemText);
  uint16_t NextMirrorNumber() { return ++mirrorCounter_; }
  void EditorSetMirrorNextStep(bool on) { mirrorNextStep_ = on; }
  bool DoMirror() const { return doMirror_; }
  bool MirrorNextStep() const { return mirrorNextStep_; }

  // The host's widget changed its size (the host need not call e2D_Resize):
  // clicks and the picture follow it.
  void WidgetResized();

  bool Running() const { return running_; }
  bool Bound() const { return bound_; }
  TEventGate* Gate() const { return gate_.get(); }
  const std::string& DrawingFileName() const { return drawingFileName_; }
  void SetDrawingFileName(const std::string& name) { drawingFileName_ = name; }

 private:
  void Notify(uint32_t message, uint32_t wParam);
  void TypeChar(uint8_t c);
  // The work area, the screen layout and the gate's flip of click rows take
  // the widget's size and the kernel draws again; unless evenUnchanged,
  // nothing happens when the editor has that size already.
  void FollowWidgetSize(bool evenUnchanged);

  std::atomic<uint32_t> refs_{0};
  int16_t startPhase_ = 0;
  bool bound_ = false;
  bool running_ = false;
  void* hostWidget_ = nullptr;
  std::unique_ptr<TEventGate> gate_;
  bool undoKeyDown_ = false;  // the host's undo key went down
  bool replayAsked_ = false;  // an undo or redo was typed for the host
  edit2d::IEdit2DHost* sink_ = nullptr;
  std::string drawingFileName_;
  std::string commandLine_, inputLine_;
  int16_t inputLinePos_ = 0;
  bool undoPossible_ = false, redoPossible_ = false;
  std::string undoText_, redoText_, distLine_;
  bool doMirror_ = false, mirrorNextStep_ = false;
  uint32_t lastNewEntity_ = 0;
  uint16_t mirrorCounter_ = 0;
};

// The editor that e2D_Init made current (nullptr: none).
TEdit2DMain* CurrentEdit2D();
// The drawing the kernel's drawing load opens: false when the current
// editor's DrawingFileName is empty; else path entry 0 := its folder and
// name := its file name without folder and extension.
bool DrawingNameFromEditor(std::string& name);
// The tag of mirrored entities.
constexpr const char* kEditorMirrorTag = "$BST$";

// Live objects and server locks of the library.
std::atomic<int32_t>& LiveObjects();
std::atomic<int32_t>& ServerLocks();

}  // namespace sketch
