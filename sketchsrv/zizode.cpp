// The element editor object: the host's edit commands through the bridge
// and the editor's settings file.
#include "sketchsrv/zizode.h"

#include <cstring>

#include "shell/eventgate.h"
#include "sketchsrv/bridge.h"
#include "sketchsrv/detailgen.h"
#include "sketchsrv/editmain.h"
#include "sketchsrv/editorsettings.h"
#include "sketchsrv/elementoutline.h"
#include "sketchsrv/hatchhost.h"
#include "sketchsrv/hatchnames.h"
#include "sketchsrv/hostoptions.h"
#include "sketchsrv/kernelsetup.h"
#include "sketchsrv/markedlines.h"
#include "sketchsrv/symbolfiles.h"

namespace sketch {
namespace {

TCommandBridge& B() { return CommandBridge(); }

}  // namespace

// The count of live objects rises at construction, before anyone holds a reference, and falls only
// when the destructor runs.
TZiZode2D::TZiZode2D() { ++LiveObjects(); }
TZiZode2D::~TZiZode2D() { --LiveObjects(); }

edit2d::HRESULT32 TZiZode2D::QueryInterface(const char* iid, void** out) {
  // The result pointer is cleared before the id is looked at, so a caller that gets kE_NOINTERFACE
  // holds null and not an old value.
  if (!out) return edit2d::kE_POINTER;
  *out = nullptr;
  // strcmp gives nonzero for a difference, so this refuses an id that matches neither name; a null
  // id is refused before strcmp could read it.
  if (!iid || (std::strcmp(iid, edit2d::kIID_IUnknown) && std::strcmp(iid, edit2d::kIID_IZiZode2D)))
    return edit2d::kE_NOINTERFACE;
  *out = static_cast<edit2d::IZiZode2D*>(this);
  // The reference belongs to the caller, who must give it back with Release. On a new object,
  // whose count is 0, this is the first one.
  AddRef();
  return edit2d::kS_OK;
}

uint32_t TZiZode2D::Release() {
  // The new count is kept in a local because refs_ no longer exists after the delete. Each Release
  // must pair with an earlier AddRef or QueryInterface: the count is unsigned, and going below 0
  // would wrap instead of reaching the delete.
  const uint32_t n = --refs_;
  if (n == 0) delete this;
  return n;
}

// ---- Move, rotate, mirror, stretch, erase ---------------------------------------------------

void TZiZode2D::bt2D_StartMove(int16_t* s, int16_t* c, int16_t* d) { B().StartMove(s, c, d); }
void TZiZode2D::bt2D_ChangeMoveSelection(int16_t s, int16_t c, int16_t d) { B().ChangeMoveSelection(s, c, d); }
// The cancels that go through CancelKeys differ only in the kBt constant, so a wrong one would
// name another command. Trim, hatch, added hatch, Trennlinie and Wandlinie have cancel functions
// of their own.
void TZiZode2D::bt2D_CancelMove() { B().CancelKeys(kBtMove); }
void TZiZode2D::bt2D_StartRota(int16_t* s, int16_t* c, int16_t* d, int16_t* cw, double* a) {
  B().StartRota(s, c, d, cw, a);
}
void TZiZode2D::bt2D_ChangeRotaSelection(int16_t s, int16_t c, int16_t d, int16_t cw, double a) {
  B().ChangeRotaSelection(s, c, d, cw, a);
}
void TZiZode2D::bt2D_CancelRota() { B().CancelKeys(kBtRota); }
void TZiZode2D::bt2D_StartMirr(int16_t* s, int16_t* c) { B().StartMirr(s, c); }
void TZiZode2D::bt2D_ChangeMirrSelection(int16_t s, int16_t c) { B().ChangeMirrSelection(s, c); }
void TZiZode2D::bt2D_CancelMirr() { B().CancelKeys(kBtMirr); }
void TZiZode2D::bt2D_StartStretch(int16_t* s) { B().StartStretch(s); }
void TZiZode2D::bt2D_ChangeStretchSelection(int16_t s) { B().ChangeStretchSelection(s); }
void TZiZode2D::bt2D_CancelStretch() { B().CancelKeys(kBtStretch); }
void TZiZode2D::bt2D_StartEras(int16_t* s) { B().StartEras(s); }
void TZiZode2D::bt2D_ChangeErasSelection(int16_t s) { B().ChangeErasSelection(s); }
void TZiZode2D::bt2D_CancelEras() { B().CancelKeys(kBtEras); }

// ---- Snap, grid, trim ---------------------------------------------------------------------------

void TZiZode2D::bt2D_StartOsnp(int16_t* endp, int16_t* schnittp, int16_t* linmitte, int16_t* kreismitte,
                               int16_t* senkrecht) {
  // This finds the free function of namespace sketch, since the member carries the bt2D_ prefix.
  // Giving a member the same name as the free function would hide it and turn such a call into one
  // on the object itself.
  StartOsnp(endp, schnittp, linmitte, kreismitte, senkrecht);
}
void TZiZode2D::bt2D_ChangeOsnpSelection(int16_t endp, int16_t schnittp, int16_t linmitte, int16_t kreismitte,
                                         int16_t senkrecht) {
  ChangeOsnpSelection(endp, schnittp, linmitte, kreismitte, senkrecht);
}
void TZiZode2D::bt2D_CancelOsnp() { B().CancelKeys(kBtOsnp); }

void TZiZode2D::bt2D_StartGrid(int16_t* gridSnap, int16_t* gridShow, int16_t* angSnap, int16_t* angDist,
                               int16_t* scaletype, std::string& gridDist) {
  StartGrid(gridSnap, gridShow, angSnap, angDist, scaletype, gridDist);
}
int16_t TZiZode2D::bt2D_ChangeGridSelection(int16_t gridSnap, int16_t gridShow, int16_t angSnap, int16_t angDist,
                                            int16_t* scaletype, std::string& gridDist) {
  // scaletype and gridDist go on as the host's own variables, not copies, so the callee can write
  // to them during a change as well as at the start.
  return ChangeGridSelection(gridSnap, gridShow, angSnap, angDist, scaletype, gridDist);
}
void TZiZode2D::bt2D_CancelGrid() { B().CancelKeys(kBtGrid); }

void TZiZode2D::bt2D_StartTrim(int16_t* select, double* chamfr, double* filrad, int16_t* scaletype) {
  StartTrim(select, chamfr, filrad, scaletype);
}
void TZiZode2D::bt2D_CancelTrim() { CancelTrim(); }
void TZiZode2D::bt2D_ChangeTrimSelection(int16_t select, double* chamfr, double* filrad) {
  // chamfr and filrad stay pointers here, unlike the plain values of the other change calls, so
  // the callee can hand corrected lengths back to the host.
  ChangeTrimSelection(select, chamfr, filrad);
}

// ---- Elements, hatches, markers, cut and wall lines --------------------------------------------------

void TZiZode2D::bt2D_StartElement(int16_t elementTyp, int16_t* numUserLines, int16_t* linetype, int16_t* color,
                                  int16_t* clkwise, double* factor) {
  StartElement(elementTyp, numUserLines, linetype, color, clkwise, factor);
}
// The element type is dropped: only bt2D_StartElement passes it on, so choosing another type takes
// a new start, not a change.
void TZiZode2D::bt2D_ChangeElementSelection(int16_t, int16_t linetype, int16_t color, int16_t clkwise,
                                            double factor) {
  ChangeElementSelection(linetype, color, clkwise, factor);
}
void TZiZode2D::bt2D_CancelElement() { B().CancelKeys(kBtElement); }

void TZiZode2D::bt2D_StartHatch(int16_t* select, int16_t* hatchType, int16_t* color, double* angle,
                                double* factor) {
  StartHatch(select, hatchType, color, angle, factor);
}
void TZiZode2D::bt2D_ChangeHatchSelection(int16_t select, int16_t hatchType, int16_t color, double angle,
                                          double factor) {
  ChangeHatchSelection(select, hatchType, color, angle, factor);
}
void TZiZode2D::bt2D_CancelHatch() { CancelHatch(); }

void TZiZode2D::bt2D_StartMarker(int16_t* select, int16_t* numUserLines, int16_t* linetype, int16_t* color,
                                 double* factor, int16_t* anzTeiler) {
  // select is only read here: its value is passed on, a null pointer counts as 0, and the host's
  // variable keeps what it held.
  StartMarker(select ? *select : int16_t(0), numUserLines, linetype, color, factor, anzTeiler);
}
void TZiZode2D::bt2D_ChangeMarkerSelection(int16_t select, int16_t linetype, int16_t color, double factor,
                                           int16_t anzTeiler) {
  ChangeMarkerSelection(select, linetype, color, factor, anzTeiler);
}
void TZiZode2D::bt2D_CancelMarker() { B().CancelKeys(kBtMarker); }

void TZiZode2D::bt2D_StartTrennlinie() { StartTrennlinie(); }
void TZiZode2D::bt2D_CancelTrennlinie() { CancelTrennlinie(); }
void TZiZode2D::bt2D_StartWandlinie() { StartWandlinie(); }
void TZiZode2D::bt2D_CancelWandlinie() { CancelWandlinie(); }

int16_t TZiZode2D::bt2D_StartHatchAdd(int16_t* select, int16_t* hType, const char* lyrName) {
  return StartHatchAdd(select, hType, lyrName);
}
void TZiZode2D::bt2D_ChangeHatchAddSelection(int16_t select, int16_t hType) { ChangeHatchAddSelection(select, hType); }
void TZiZode2D::bt2D_CancelHatchAdd() { CancelHatchAdd(); }
// The two arguments swap places on the way: the host gives the string first, the callee takes the
// number first.
int16_t TZiZode2D::bt2D_strGetHatchAddName(std::string& str, int16_t hatchNr) { return HatchAddNameGet(hatchNr, str); }
void TZiZode2D::bt2D_GetHatchAddProperties(int16_t* hType) { GetHatchAddProperties(hType); }

void TZiZode2D::bt2D_GetElementProperties(int16_t* linetype, int16_t* color, double* factor) {
  GetElementProperties(linetype, color, factor);
}
void TZiZode2D::bt2D_GetProperties() { GetProperties(); }
void TZiZode2D::bt2D_GetHatchProperties(int16_t* hatchType, int16_t* color, double* angle, double* factor) {
  GetHatchProperties(hatchType, color, angle, factor);
}
// The host's select and anzTeiler are left as they are.
void TZiZode2D::bt2D_GetMarkerProperties(int16_t*, int16_t* linetype, int16_t* color, int16_t*, double* factor) {
  // A marker has no property reader of its own; line type, colour and factor come from the same
  // call as an element's.
  GetElementProperties(linetype, color, factor);
}
void TZiZode2D::bt2D_pressDistMeas() { PressDistMeas(); }

// ---- Settings -------------------------------------------------------------------------------------

void TZiZode2D::bt2D_LoadIniFile(int32_t* initButton, int16_t* ansicht, int16_t* massstab, int16_t* auxlines,
                                 int16_t scaleType, int16_t gridColour, int16_t bigCursor, int16_t cursorColour,
                                 int16_t inputStyle) {
  // The four values handed back come from the settings file, while the display settings applied
  // next come from the host's arguments. Unlike bt2D_SaveIniFile, this does not ask for a running
  // editor.
  const TEditorIniValues v = SettingsRead(EditorPaths().settingsFileName);
  DisplaySettingsApply(scaleType, gridColour, bigCursor, cursorColour, inputStyle);
  Out(initButton, v.button);
  Out(ansicht, v.view);
  // The host's massstab is the field called symbol in the settings; bt2D_SaveIniFile takes it back
  // as its second argument.
  Out(massstab, v.symbol);
  Out(auxlines, v.auxlines);
}

int16_t TZiZode2D::bt2D_SaveIniFile(int16_t ansicht, int16_t massstab, int16_t auxlines, int32_t initButton) {
  TEdit2DMain* e = CurrentEdit2D();
  // A 0 means either that no editor is running or that the file was not written; the host cannot
  // tell the two apart.
  if (!e || !e->Running()) return 0;
  return EditorIniWrite(EditorPaths().settingsFileName, SettingsCollect(ansicht, massstab, auxlines, initButton))
             ? 1
             : 0;
}

// ---- Symbols and details --------------------------------------------------------------------------

int16_t TZiZode2D::bt2D_LoadSymbol(const char* symbol, int16_t draw) {
  TEdit2DMain* e = CurrentEdit2D();
  // Here 1 is the answer for a refused call, the reverse of bt2D_SaveIniFile, where 1 means
  // written. Otherwise the loader's own result goes back unchanged.
  if (!e || !e->Running() || !symbol) return 1;
  // Only a draw of exactly 1 asks for drawing; 2 or -1 loads just as 0 does. Load, save and delete
  // build the path with the same call, so one symbol name means the same file in all three.
  return sketch::EditorSymbolLoad(sketch::EditorSymbolPath(symbol, EditorPaths().swpPath), draw == 1);
}

void TZiZode2D::bt2D_SaveSymbol(int16_t delatrs, const char* symbol) {
  TEdit2DMain* e = CurrentEdit2D();
  if (!e || !e->Running() || !symbol) return;
  sketch::EditorSymbolSave(delatrs, sketch::EditorSymbolPath(symbol, EditorPaths().swpPath));
}
void TZiZode2D::bt2D_SetBoundingbox(double x, double y, double z) { sketch::ElementBoxSet(x, y, z); }

void TZiZode2D::bt2D_DeleteSymbol(const char* symbol) {
  TEdit2DMain* e = CurrentEdit2D();
  if (!e || !e->Running() || !symbol) return;
  sketch::EditorSymbolDelete(sketch::EditorSymbolPath(symbol, EditorPaths().swpPath));
}

namespace {
// No current editor and an editor that is not running count alike, so the commands below that use
// this test do nothing, or return their error code, in both cases.
bool EditorRunning() {
  TEdit2DMain* e = CurrentEdit2D();
  return e && e->Running();
}
}  // namespace

void TZiZode2D::bt2D_Add_auxlines(int16_t direction) {
  if (EditorRunning()) ElementOutlineAdd(direction != 0);
}

void TZiZode2D::bt2D_Mirr(int16_t tocurr) {
  // This call, bt2D_MirrBox and bt2D_SetMirror all work on what ElementMirror() returns, so what
  // one of them leaves there is what the next one finds.
  if (EditorRunning()) ElementMirrorCopies(ElementMirror(), tocurr);
}

void TZiZode2D::bt2D_MirrBox() {
  if (EditorRunning()) ElementMirrorBox(ElementMirror());
}
void TZiZode2D::bt2D_SetSymbolToGrey() {
  TEdit2DMain* e = CurrentEdit2D();
  if (e && e->Running()) sketch::CurrentLayerToGrey();
}
void TZiZode2D::bt2D_SetMirror() {
  if (EditorRunning()) ElementMirrorAxis(ElementMirror());
}
namespace {
// Ends what the editor was doing and draws the layers now shown, after a
// preview step.
void PreviewKeys(int16_t display) {
  TEdit2DMain* e = CurrentEdit2D();
  // Any display value but 1 leaves the screen alone. Without an input gate the redraw is skipped
  // too, not just the key.
  if (display != 1 || !e || !e->Gate()) return;
  // 27 is the Escape character. It is put in before the redraw, so the two calls must keep this
  // order.
  e->Gate()->PutChar(27);
  EditorKernelRedraw();
}
}  // namespace

int16_t TZiZode2D::bt2D_InitZakUtl(const char* iniFileName) {
  // -1 stands for no running editor here, while bt2D_ZakUtlGen2D uses -5 for the same case.
  if (!EditorRunning()) return -1;
  return DetailSampleInit(iniFileName ? iniFileName : "");
}
int16_t TZiZode2D::bt2D_ZakUtlGen2D(const char* zakDetail, int16_t display) {
  if (!EditorRunning()) return -5;
  // The result is kept until after the preview, which runs whatever the result is, so a failed
  // generation with display 1 also sends the key and redraws.
  const int16_t r = DetailGenerate(zakDetail ? zakDetail : "");
  PreviewKeys(display);
  return r;
}
void TZiZode2D::bt2D_ZakUtlRestoreLyrs(int16_t display) {
  if (!EditorRunning()) return;
  // The layers are restored before the preview step, so that its redraw shows them as restored.
  DetailRestore();
  PreviewKeys(display);
}
void TZiZode2D::bt2D_setWallDims() {
  float lowY = 0, highY = 0;
  // The arguments are middle, top and bottom: extents from 100 to 400 give 250, 400, 100. When the
  // kernel reports no extents, WallDimsSet is not called.
  if (EditorKernelExtentsY(lowY, highY)) WallDimsSet((lowY + highY) / 2, highY, lowY);
}

}  // namespace sketch
