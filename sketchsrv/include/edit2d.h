#pragma once
// The 2D editor component's interfaces, as its hosts call them.
//
// libsketchsrv.so serves two classes, each through one abstract interface
// whose virtual table holds the methods in their binding order after the
// three counting methods:
//   Edit2DMain {1491C1C4-F1A5-11D2-AF08-00A024DF9D53}, IEdit2DMain
//     {1491C1C2-F1A5-11D2-AF08-00A024DF9D53}: the editor that draws into the
//     host's widget and runs the drawing kernel's command loop;
//   ZiZode2D {BEA66943-4033-11D3-AF69-00A024DF9D53}, IZiZode2D
//     {BEA66941-4033-11D3-AF69-00A024DF9D53}: starts and steers the editor's
//     edit commands, symbols, settings and wall details.
// Identifiers are texts in the registry form above. Results are the 16-bit
// values the methods name; texts are ANSI bytes: an in-text is read and left
// to the caller, an in/out text is replaced.
//
// A host follows this order: get the entry DllGetClassObject (loading the
// library by name), make an Edit2DMain and ask e2D_MayIRun(0, 1, ""); make a
// ZiZode2D; e2D_SetSwpPath and e2D_SetIniName; give the editor its host sink
// (IEdit2DHostLink); e2D_Init with the host's QWidget (1: bound); set up
// through IZiZode2D; e2D_Run, which returns when the command loop has ended
// (the host's input and its further calls arrive nested inside it);
// e2D_Close from inside the run; e2D_Deinit; Release both.

#include <cstdint>
#include <string>

namespace edit2d {

using HRESULT32 = int32_t;
constexpr HRESULT32 kS_OK = 0;
constexpr HRESULT32 kS_FALSE = 1;
constexpr HRESULT32 kE_NOINTERFACE = int32_t(0x80004002u);
constexpr HRESULT32 kE_POINTER = int32_t(0x80004003u);
constexpr HRESULT32 kE_FAIL = int32_t(0x80004005u);
constexpr HRESULT32 kCLASS_E_NOAGGREGATION = int32_t(0x80040110u);
constexpr HRESULT32 kCLASS_E_CLASSNOTAVAILABLE = int32_t(0x80040111u);
constexpr HRESULT32 kSELFREG_E_CLASS = int32_t(0x80040201u);

constexpr const char* kLibId = "{1491C1C1-F1A5-11D2-AF08-00A024DF9D53}";
constexpr const char* kIID_IUnknown = "{00000000-0000-0000-C000-000000000046}";
constexpr const char* kIID_IClassFactory = "{00000001-0000-0000-C000-000000000046}";
constexpr const char* kIID_IEdit2DMain = "{1491C1C2-F1A5-11D2-AF08-00A024DF9D53}";
constexpr const char* kCLSID_Edit2DMain = "{1491C1C4-F1A5-11D2-AF08-00A024DF9D53}";
constexpr const char* kIID_IZiZode2D = "{BEA66941-4033-11D3-AF69-00A024DF9D53}";
constexpr const char* kCLSID_ZiZode2D = "{BEA66943-4033-11D3-AF69-00A024DF9D53}";
// The host link of Edit2DMain (not in the type library: it carries the
// notifications that window messages carried).
constexpr const char* kIID_IEdit2DHostLink = "{1491C1C5-F1A5-11D2-AF08-00A024DF9D53}";
constexpr const char* kProgIdEdit2DMain = "Edit2D.Edit2DMain";
constexpr const char* kProgIdZiZode2D = "Edit2D.ZiZode2D";

// Notifications to the host, numbered as the window messages they stand for.
constexpr uint32_t kWmUser = 0x0400;
enum : uint32_t {
  kNotifyCommandLine = kWmUser + 22,  // prompt text changed: e2D_GetCommandLine
  kNotifyInputLine = kWmUser + 24,    // typed input changed: e2D_GetInputLine
  kNotifyUndoState = kWmUser + 25,    // undo / redo changed: e2D_GetUndoRedo, ...Str
  kNotifyNewEntity = kWmUser + 26,    // first entity added after arming the mirror step
  kNotifyProperties = kWmUser + 27,   // identify took a picked entity's properties
  kNotifyDistance = kWmUser + 28,     // a new distance: e2D_GetDistLine (1052)
};

class IUnknown {
 public:
  virtual HRESULT32 QueryInterface(const char* iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
 public:
  virtual HRESULT32 CreateInstance(IUnknown* outer, const char* iid, void** out) = 0;
  virtual HRESULT32 LockServer(int32_t lock) = 0;

 protected:
  ~IClassFactory() = default;
};

// The host's side: called synchronously, on the host's thread, while the
// editor runs (e2D_Run) and only then.
class IEdit2DHost {
 public:
  virtual void Edit2DNotify(uint32_t message, uint32_t wParam) = 0;
  // e2D_FileSaveAs found the file (ANSI name) already there: true to
  // replace it. A host that does not answer keeps the file.
  virtual bool Edit2DConfirmReplace(const char* fileName) {
    (void)fileName;
    return false;
  }
  // A yes-or-no question of the editor (ANSI text): true for yes. A host
  // that does not answer says yes.
  virtual bool Edit2DConfirm(const char* text) {
    (void)text;
    return true;
  }

 protected:
  ~IEdit2DHost() = default;
};

class IEdit2DHostLink : public IUnknown {
 public:
  // The sink stays the host's; nullptr unbinds it.
  virtual void SetHostSink(IEdit2DHost* sink) = 0;
  // Whether the editor stands in a wait for input (all it was given is
  // taken and drawn): input given now is read, none is passed over.
  virtual bool WaitsForInput() { return true; }

 protected:
  ~IEdit2DHostLink() = default;
};

class IEdit2DMain : public IUnknown {
 public:
  // Binds the editor to the host's QWidget (passed as void*) and starts the
  // kernel: 1 success, 0 failure. sFileName is not used.
  virtual int16_t e2D_Init(void* hostWidget, const char* sFileName) = 0;
  virtual void e2D_MouseUp(uint32_t flags, int32_t x, int32_t y) = 0;
  virtual void e2D_Deinit() = 0;
  virtual void e2D_Run() = 0;
  virtual void e2D_Paint() = 0;
  virtual void e2D_MouseMove(int32_t x, int32_t y) = 0;
  virtual void e2D_MouseDown(uint32_t flags, int32_t x, int32_t y) = 0;
  virtual int16_t e2D_Close(int32_t save) = 0;
  virtual void e2D_MacroCommand(uint16_t mode, const char* sFileName) = 0;
  virtual void e2D_FileSave() = 0;
  virtual void e2D_FileSaveAs(const char* newName, const char* newNameAll) = 0;
  virtual void e2D_KeyDown(uint32_t key, uint32_t nFlags) = 0;
  virtual void e2D_KeyPress(uint32_t key) = 0;
  virtual void e2D_NcLButtonDown(int16_t redraw) = 0;
  virtual void e2D_KeyUp(uint32_t key, uint32_t nFlags) = 0;
  virtual void e2D_RealizePalette() = 0;
  virtual void e2D_Resize() = 0;
  virtual void e2D_GetCommandLine(std::string& txt) = 0;
  virtual void e2D_switchLyr(const char* lyrName, int16_t display, int16_t oldOff) = 0;
  virtual void e2D_createLyr(const char* lyrName, int16_t readonly, int16_t display) = 0;
  virtual void e2D_lyr_turnon(const char* lyrName, int16_t turnon, int16_t display) = 0;
  virtual void e2D_SetIniName(const char* iniName) = 0;
  virtual void e2D_getCurrLyr(int16_t* lyrNum) = 0;
  virtual void e2D_SetSwpPath(const char* swpPath) = 0;
  virtual void e2D_MaxGross(int32_t withFactor, int32_t display) = 0;
  virtual void e2D_GetInputLine(std::string& txt, int16_t* strpnt) = 0;
  virtual void e2D_Break() = 0;
  virtual void e2D_ResetUndo() = 0;
  virtual void e2D_GetUndoRedo(int16_t* undoPossible, int16_t* redoPossible) = 0;
  virtual void e2D_GetUndoStr(std::string& undoStr) = 0;
  virtual void e2D_GetRedoStr(std::string& redoStr) = 0;
  // All bits set (-1) when str is a valid length, else 0.
  virtual int32_t e2D_todis(const char* str, double* dis) = 0;
  virtual void e2D_tostr(double dis, std::string& str) = 0;
  virtual void e2D_strAddLineType(std::string& str, int16_t lineNr) = 0;
  virtual void e2D_strAddClrName(std::string& str, int16_t colorNr) = 0;
  virtual int16_t e2D_strAddHatchName(std::string& str, int16_t hatchNr) = 0;
  virtual void e2D_SetDoMirr(int16_t mirr) = 0;
  virtual void e2D_SetMirrNextStep(int16_t mirr) = 0;
  virtual int32_t e2D_MayIRun(int16_t majorVersion, int16_t minorVersion, const char* versionStr) = 0;
  virtual void e2D_GetDistLine(std::string& str) = 0;

 protected:
  ~IEdit2DMain() = default;
};

class IZiZode2D : public IUnknown {
 public:
  virtual void bt2D_StartMove(int16_t* select, int16_t* movcopy, int16_t* movdrag) = 0;
  virtual void bt2D_ChangeMoveSelection(int16_t select, int16_t movcopy, int16_t movdrag) = 0;
  virtual void bt2D_CancelMove() = 0;
  virtual void bt2D_CancelRota() = 0;
  virtual void bt2D_ChangeRotaSelection(int16_t select, int16_t rotacopy, int16_t rotadrag, int16_t clkwise,
                                        double angle) = 0;
  virtual void bt2D_StartRota(int16_t* select, int16_t* rotacopy, int16_t* rotadrag, int16_t* clkwise,
                              double* angle) = 0;
  virtual void bt2D_StartMirr(int16_t* select, int16_t* mirrcopy) = 0;
  virtual void bt2D_CancelMirr() = 0;
  virtual void bt2D_ChangeMirrSelection(int16_t select, int16_t mirrcopy) = 0;
  virtual void bt2D_StartStretch(int16_t* select) = 0;
  virtual void bt2D_ChangeStretchSelection(int16_t select) = 0;
  virtual void bt2D_CancelStretch() = 0;
  virtual void bt2D_StartEras(int16_t* select) = 0;
  virtual void bt2D_ChangeErasSelection(int16_t select) = 0;
  virtual void bt2D_CancelEras() = 0;
  virtual void bt2D_StartOsnp(int16_t* endp, int16_t* schnittp, int16_t* linmitte, int16_t* kreismitte,
                              int16_t* senkrecht) = 0;
  virtual void bt2D_ChangeOsnpSelection(int16_t endp, int16_t schnittp, int16_t linmitte, int16_t kreismitte,
                                        int16_t senkrecht) = 0;
  virtual void bt2D_CancelOsnp() = 0;
  virtual void bt2D_StartGrid(int16_t* gridSnap, int16_t* gridShow, int16_t* angSnap, int16_t* angDist,
                              int16_t* scaletype, std::string& gridDist) = 0;
  virtual int16_t bt2D_ChangeGridSelection(int16_t gridSnap, int16_t gridShow, int16_t angSnap, int16_t angDist,
                                           int16_t* scaletype, std::string& gridDist) = 0;
  virtual void bt2D_CancelGrid() = 0;
  virtual int16_t bt2D_LoadSymbol(const char* symbol, int16_t draw) = 0;
  virtual void bt2D_SaveSymbol(int16_t delatrs, const char* symbol) = 0;
  virtual void bt2D_LoadIniFile(int32_t* initButton, int16_t* ansicht, int16_t* massstab, int16_t* auxlines,
                                int16_t scaletype, int16_t gridcolor, int16_t bigcurs, int16_t curscolor,
                                int16_t inpstyl) = 0;
  virtual int16_t bt2D_SaveIniFile(int16_t ansicht, int16_t massstab, int16_t auxlines, int32_t initButton) = 0;
  virtual void bt2D_SetBoundingbox(double x, double y, double z) = 0;
  virtual void bt2D_DeleteSymbol(const char* symbol) = 0;
  virtual void bt2D_StartTrim(int16_t* select, double* chamfr, double* filrad, int16_t* scaletype) = 0;
  virtual void bt2D_CancelTrim() = 0;
  virtual void bt2D_ChangeTrimSelection(int16_t select, double* chamfr, double* filrad) = 0;
  virtual void bt2D_StartElement(int16_t elementTyp, int16_t* numUserLines, int16_t* linetype, int16_t* color,
                                 int16_t* clkwise, double* factor) = 0;
  virtual void bt2D_ChangeElementSelection(int16_t elementTyp, int16_t linetype, int16_t color, int16_t clkwise,
                                           double factor) = 0;
  virtual void bt2D_CancelElement() = 0;
  virtual void bt2D_StartHatch(int16_t* select, int16_t* hatchType, int16_t* color, double* angle,
                               double* factor) = 0;
  virtual void bt2D_ChangeHatchSelection(int16_t select, int16_t hatchType, int16_t color, double angle,
                                         double factor) = 0;
  virtual void bt2D_CancelHatch() = 0;
  virtual void bt2D_Add_auxlines(int16_t direction) = 0;
  virtual void bt2D_Mirr(int16_t tocurr) = 0;
  virtual void bt2D_MirrBox() = 0;
  virtual void bt2D_SetSymbolToGrey() = 0;
  virtual void bt2D_SetMirror() = 0;
  virtual int16_t bt2D_InitZakUtl(const char* iniFileName) = 0;
  virtual int16_t bt2D_ZakUtlGen2D(const char* zakDetail, int16_t display) = 0;
  virtual void bt2D_ZakUtlRestoreLyrs(int16_t display) = 0;
  virtual void bt2D_GetElementProperties(int16_t* linetype, int16_t* color, double* factor) = 0;
  virtual void bt2D_GetProperties() = 0;
  virtual void bt2D_GetHatchProperties(int16_t* hatchType, int16_t* color, double* angle, double* factor) = 0;
  virtual void bt2D_StartMarker(int16_t* select, int16_t* numUserLines, int16_t* linetype, int16_t* color,
                                double* factor, int16_t* anzTeiler) = 0;
  virtual void bt2D_ChangeMarkerSelection(int16_t select, int16_t linetype, int16_t color, double factor,
                                          int16_t anzTeiler) = 0;
  virtual void bt2D_CancelMarker() = 0;
  virtual void bt2D_StartTrennlinie() = 0;
  virtual void bt2D_CancelTrennlinie() = 0;
  virtual void bt2D_setWallDims() = 0;
  virtual void bt2D_StartWandlinie() = 0;
  virtual void bt2D_CancelWandlinie() = 0;
  virtual int16_t bt2D_StartHatchAdd(int16_t* select, int16_t* hType, const char* lyrName) = 0;
  virtual void bt2D_ChangeHatchAddSelection(int16_t select, int16_t hType) = 0;
  virtual void bt2D_CancelHatchAdd() = 0;
  virtual int16_t bt2D_strGetHatchAddName(std::string& str, int16_t hatchNr) = 0;
  virtual void bt2D_GetHatchAddProperties(int16_t* hType) = 0;
  virtual void bt2D_GetMarkerProperties(int16_t* select, int16_t* linetype, int16_t* color, int16_t* anzTeiler,
                                        double* factor) = 0;
  virtual void bt2D_pressDistMeas() = 0;

 protected:
  ~IZiZode2D() = default;
};

}  // namespace edit2d

// The library's entries, looked up by name.
extern "C" {
// The class factory of a class id, asked for interface iid.
edit2d::HRESULT32 DllGetClassObject(const char* clsid, const char* iid, void** out);
// kS_OK when no object and no server lock remains, else kS_FALSE.
edit2d::HRESULT32 DllCanUnloadNow();
// Write / remove both classes' keys (class id, in-process server with the
// library's path and "Apartment", ProgID) and the type library's key.
edit2d::HRESULT32 DllRegisterServer();
edit2d::HRESULT32 DllUnregisterServer();
// Both classes in the automation object model ("Edit2D.Edit2DMain",
// "Edit2D.ZiZode2D"); once per process.
void Edit2DAutomationRegister();
// Serves the automation classes on the session bus (service name, nullptr
// for the program's): 1, or 0 with the reason in error. Needs the host's Qt
// application object. Present where the build has the bus bridge.
int32_t Edit2DBusStart(const char* service, char* error, int32_t cap);
void Edit2DBusStop();
}

// The entries' types, for a host that binds them with plat::GetProc.
using TDllGetClassObject = edit2d::HRESULT32 (*)(const char*, const char*, void**);
using TDllCanUnloadNow = edit2d::HRESULT32 (*)();
using TDllRegisterServer = edit2d::HRESULT32 (*)();
using TEdit2DBusStart = int32_t (*)(const char*, char*, int32_t);
using TEdit2DBusStop = void (*)();
