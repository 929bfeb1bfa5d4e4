/*
 * Records what a caller asks of the editor and feeds it prepared answers, so that a test can drive
 * the dialog and then check the calls and their order. One object carries three interfaces, handed
 * out by QueryInterface, and they share the same log, answers and host sink. A test sets the
 * answers, the host passes its sink in and enters e2D_Run, which blocks in a nested event loop
 * until e2D_Close. Queries are answered from the fields or with fixed values; nothing is drawn,
 * loaded or saved.
 */
#pragma once
// A stand-in editor for the element dialog's tests: both interfaces and the
// host link, every call written to a log, a run loop that the close ends,
// and the notifications sent when a test asks.
#include <QEventLoop>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/text/codepage.h"
#include "platform/text/numtext.h"
#include "sketchsrv/include/edit2d.h"

namespace elemtest {

using namespace edit2d;

// Some calls, such as painting, mouse moves and several Start calls, leave no log entry, so a
// count of them is 0 whatever the dialog did.
class TStandIn final : public IEdit2DMain, public IZiZode2D, public IEdit2DHostLink {
 public:
  std::vector<std::string> log;
  // Starts at 1 for the creator's own reference; back at 1 means the host has returned what it
  // took.
  int refs = 1;
  // Not owned and not counted: the host must outlive its use here or set it back to null.
  IEdit2DHost* sink = nullptr;
  int16_t initAnswer = 1;
  int32_t mayIRun = 1;
  int16_t saveIniAnswer = 1;
  int16_t loadSymbolAnswer = 0;
  int16_t gridAnswer = 1;
  // Handed out by bt2D_LoadIniFile. bt2D_SaveIniFile does not write them back, so a second session
  // starts from the same values unless the test changes them.
  int32_t iniTool = 0;
  int16_t iniView = 0, iniDetail = 0, iniAux = 0;
  // Changing this tells the host nothing; the test also has to send kNotifyCommandLine through
  // Notify.
  std::string commandLine = "Root";
  std::string inputLine;
  int16_t inputMode = 1;
  int16_t undo = 0, redo = 0;
  bool running = false;
  // Points at a local of e2D_Run, so it is valid only while that call is on the stack.
  QEventLoop* loop = nullptr;
  // Called inside bt2D_StartElement: the editor answering with notifications.
  std::function<void()> onStartElement;

  // The calls as the C locale writes their numbers ("0.5"), whatever the
  // process's: the editor runs in the user's, and the log is what the tests
  // compare.
  void Log(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    // A longer entry is cut to 511 characters.
    char b[512];
    // uselocale changes only the calling thread, so other threads keep their number format. If the
    // locale cannot be made, the entry is written in the current one.
    const locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    const locale_t was = c ? uselocale(c) : locale_t(0);
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(b, sizeof b, fmt, ap);
    va_end(ap);
    // The old locale goes back first: freeing one still in use is undefined.
    if (c) uselocale(was), freelocale(c);
    log.push_back(b);
  }
  // Matches the start of an entry, so Count("Run") gives 2 for one finished session, "Run" and
  // "RunEnd". A trailing space in the prefix, as in "Mirr ", keeps "MirrBox" out.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& s : log) n += s.rfind(prefix, 0) == 0;
    return n;
  }
  // Finds the first entry equal to the whole text, arguments included. A missing entry gives npos,
  // which is greater than any index, so check for it before comparing the order of two entries.
  size_t Index(const std::string& entry) const {
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i] == entry) return i;
    return std::string::npos;
  }
  // Runs the host's handler before returning, and the handler may call back into this object.
  void Notify(uint32_t m, uint32_t w = 0) {
    if (sink) sink->Edit2DNotify(m, w);
  }

  // IUnknown (one object, three faces).
  HRESULT32 QueryInterface(const char* iid, void** out) override {
    const std::string id = iid;
    // The caller gets a bare void pointer, so each cast must pick the base asked for; another
    // base's address would lead to the wrong virtual functions. An unknown id sets out to null and
    // leaves the count alone.
    if (id == kIID_IEdit2DMain || id == kIID_IUnknown) *out = static_cast<IEdit2DMain*>(this);
    else if (id == kIID_IZiZode2D) *out = static_cast<IZiZode2D*>(this);
    else if (id == kIID_IEdit2DHostLink) *out = static_cast<IEdit2DHostLink*>(this);
    else return *out = nullptr, kE_NOINTERFACE;
    ++refs;
    return kS_OK;
  }
  uint32_t AddRef() override { return ++refs; }
  // Reaching 0 deletes nothing: the test owns the object and can still read the log after the
  // dialog has let go.
  uint32_t Release() override { return --refs; }
  void SetHostSink(IEdit2DHost* s) override { sink = s; }

  // IEdit2DMain
  int16_t e2D_Init(void*, const char* name) override { Log("Init %s", name); return initAnswer; }
  void e2D_MouseUp(uint32_t f, int32_t x, int32_t y) override { Log("MouseUp %u %d %d", f, x, y); }
  void e2D_Deinit() override { Log("Deinit"); }
  void e2D_Run() override {
    Log("Run");
    running = true;
    QEventLoop l;
    loop = &l;
    // Sent before the loop starts, so the host hears of the command line ahead of any event
    // handled in it.
    Notify(kNotifyCommandLine);
    l.exec();
    loop = nullptr;
    running = false;
    Log("RunEnd");
  }
  void e2D_Paint() override {}
  void e2D_MouseMove(int32_t, int32_t) override {}
  void e2D_MouseDown(uint32_t f, int32_t x, int32_t y) override { Log("MouseDown %u %d %d", f, x, y); }
  // Gives 0 when no run is active, 1 otherwise. Quitting only marks the loop to end, so what the
  // host calls later in the same handler is logged between "Close 1" and "RunEnd".
  int16_t e2D_Close(int32_t save) override {
    Log("Close %d", save);
    if (!running) return 0;
    if (loop) loop->quit();
    return 1;
  }
  void e2D_MacroCommand(uint16_t, const char*) override {}
  void e2D_FileSave() override {}
  void e2D_FileSaveAs(const char*, const char*) override {}
  void e2D_KeyDown(uint32_t k, uint32_t f) override { Log("KeyDown %u %u", k, f); }
  void e2D_KeyPress(uint32_t k) override { Log("KeyPress %u", k); }
  void e2D_NcLButtonDown(int16_t) override {}
  void e2D_KeyUp(uint32_t k, uint32_t f) override { Log("KeyUp %u %u", k, f); }
  void e2D_RealizePalette() override {}
  void e2D_Resize() override {}
  void e2D_GetCommandLine(std::string& t) override { t = commandLine; }
  void e2D_switchLyr(const char* l, int16_t d, int16_t o) override { Log("switch %s %d %d", l, d, o); }
  void e2D_createLyr(const char* l, int16_t r, int16_t d) override { Log("create %s %d %d", l, r, d); }
  void e2D_lyr_turnon(const char* l, int16_t on, int16_t d) override { Log("turnon %s %d %d", l, on, d); }
  void e2D_SetIniName(const char* n) override { Log("SetIniName %s", n); }
  // Stays 0 whatever e2D_switchLyr was told.
  void e2D_getCurrLyr(int16_t* n) override { *n = 0; }
  void e2D_SetSwpPath(const char* p) override { Log("SetSwpPath %s", p); }
  void e2D_MaxGross(int32_t a, int32_t b) override { Log("MaxGross %d %d", a, b); }
  void e2D_GetInputLine(std::string& t, int16_t* p) override { t = inputLine, *p = inputMode; }
  void e2D_Break() override {}
  void e2D_ResetUndo() override { Log("ResetUndo"); }
  void e2D_GetUndoRedo(int16_t* u, int16_t* r) override { *u = undo, *r = redo; }
  // Accented text in the ANSI code page: a host that shows it without converting it would garble
  // it, which the plain redo text could not reveal.
  void e2D_GetUndoStr(std::string& s) override { s = plat::Utf8ToAnsi("Zpět: čára"); }
  void e2D_GetRedoStr(std::string& s) override { s = "Opakovat"; }
  // Gives -1 only when the whole text is a number. Empty text or trailing characters, as in "12m",
  // give 0, though d is written even then.
  int32_t e2D_todis(const char* s, double* d) override {
    char* end = nullptr;
    *d = plat::NumStrtod(s, &end);
    return end != s && *end == 0 ? -1 : 0;
  }
  // Two decimals only, so close values can read the same after a round trip.
  void e2D_tostr(double d, std::string& s) override {
    s = plat::NumFixed(d, 2);
  }
  // Names every number it is given, so a caller listing the types must bring its own limit.
  void e2D_strAddLineType(std::string& s, int16_t n) override { s = "typ " + std::to_string(n); }
  void e2D_strAddClrName(std::string& s, int16_t n) override { s = "barva " + std::to_string(n); }
  // Numbers 0 to 2 give H0 to H2 and return 0; from 3 on it returns 1 and leaves the text alone,
  // which ends a listing after three names.
  int16_t e2D_strAddHatchName(std::string& s, int16_t n) override { return n < 3 ? (s = "H" + std::to_string(n), 0) : 1; }
  void e2D_SetDoMirr(int16_t m) override { Log("SetDoMirr %d", m); }
  void e2D_SetMirrNextStep(int16_t m) override { Log("SetMirrNextStep %d", m); }
  int32_t e2D_MayIRun(int16_t a, int16_t b, const char*) override { Log("MayIRun %d %d", a, b); return mayIRun; }
  void e2D_GetDistLine(std::string& s) override { s = "1.25"; }

  // IZiZode2D
  void bt2D_StartMove(int16_t* s, int16_t* c, int16_t* d) override { Log("StartMove"); *s = 2, *c = 1, *d = 0; }
  void bt2D_ChangeMoveSelection(int16_t s, int16_t c, int16_t d) override { Log("ChangeMove %d %d %d", s, c, d); }
  void bt2D_CancelMove() override { Log("CancelMove"); }
  void bt2D_CancelRota() override { Log("CancelRota"); }
  void bt2D_ChangeRotaSelection(int16_t s, int16_t c, int16_t d, int16_t cw, double a) override {
    Log("ChangeRota %d %d %d %d %g", s, c, d, cw, a);
  }
  // Not logged, unlike bt2D_StartMove; a test sees this call only through the values it hands out.
  void bt2D_StartRota(int16_t* s, int16_t* c, int16_t* d, int16_t* cw, double* a) override {
    *s = 1, *c = 0, *d = 1, *cw = 0, *a = 45;
  }
  void bt2D_StartMirr(int16_t* s, int16_t* c) override { *s = 1, *c = 0; }
  void bt2D_CancelMirr() override { Log("CancelMirr"); }
  void bt2D_ChangeMirrSelection(int16_t, int16_t) override {}
  void bt2D_StartStretch(int16_t* s) override { *s = 1; }
  void bt2D_ChangeStretchSelection(int16_t) override {}
  void bt2D_CancelStretch() override { Log("CancelStretch"); }
  void bt2D_StartEras(int16_t* s) override { Log("StartEras"); *s = 1; }
  void bt2D_ChangeErasSelection(int16_t s) override { Log("ChangeEras %d", s); }
  void bt2D_CancelEras() override { Log("CancelEras"); }
  // Writes none of its out parameters, so the caller's variables must hold values beforehand. The
  // grid, hatch and added hatch Start calls do the same.
  void bt2D_StartOsnp(int16_t*, int16_t*, int16_t*, int16_t*, int16_t*) override {}
  void bt2D_ChangeOsnpSelection(int16_t, int16_t, int16_t, int16_t, int16_t) override {}
  void bt2D_CancelOsnp() override { Log("CancelOsnp"); }
  void bt2D_StartGrid(int16_t*, int16_t*, int16_t*, int16_t*, int16_t*, std::string&) override {}
  // The fifth parameter is neither logged nor written; the text is logged but not changed.
  int16_t bt2D_ChangeGridSelection(int16_t a, int16_t b, int16_t c, int16_t d, int16_t*, std::string& s) override {
    Log("ChangeGrid %d %d %d %d %s", a, b, c, d, s.c_str());
    return gridAnswer;
  }
  void bt2D_CancelGrid() override { Log("CancelGrid"); }
  int16_t bt2D_LoadSymbol(const char* s, int16_t d) override { Log("LoadSymbol %s %d", s, d); return loadSymbolAnswer; }
  void bt2D_SaveSymbol(int16_t m, const char* s) override { Log("SaveSymbol %d %s", m, s); }
  void bt2D_LoadIniFile(int32_t* tool, int16_t* v, int16_t* d, int16_t* aux, int16_t st, int16_t gc, int16_t bc,
                        int16_t cc, int16_t is) override {
    Log("LoadIniFile %d %d %d %d %d", st, gc, bc, cc, is);
    *tool = iniTool, *v = iniView, *d = iniDetail, *aux = iniAux;
  }
  // The tool comes last here, while bt2D_LoadIniFile hands it out first.
  int16_t bt2D_SaveIniFile(int16_t v, int16_t d, int16_t a, int32_t t) override {
    Log("SaveIniFile %d %d %d %d", v, d, a, t);
    return saveIniAnswer;
  }
  // The %g format keeps six significant digits: 0.3 is logged as "0.3", but 1234567 as
  // "1.23457e+06".
  void bt2D_SetBoundingbox(double x, double y, double z) override { Log("SetBoundingbox %g %g %g", x, y, z); }
  void bt2D_DeleteSymbol(const char* s) override { Log("DeleteSymbol %s", s); }
  void bt2D_StartTrim(int16_t* s, double* c, double* r, int16_t* st) override { *s = 2, *c = 1, *r = 2, *st = 7; }
  void bt2D_CancelTrim() override { Log("CancelTrim"); }
  // Both pointers are read for the log and so must not be null; their values stay as they were.
  void bt2D_ChangeTrimSelection(int16_t s, double* c, double* r) override { Log("ChangeTrim %d %g %g", s, *c, *r); }
  void bt2D_StartElement(int16_t t, int16_t* n, int16_t* lt, int16_t* c, int16_t* cw, double* f) override {
    Log("StartElement %d", t);
    *n = 4, *lt = 2, *c = 15, *cw = 1, *f = 1.0;
    // Runs after the out parameters are filled but before the call returns, so the host receives
    // these notifications while still inside its own call. The check is needed because calling an
    // empty std::function throws.
    if (onStartElement) onStartElement();
  }
  void bt2D_ChangeElementSelection(int16_t t, int16_t lt, int16_t c, int16_t cw, double f) override {
    Log("ChangeElement %d %d %d %d %g", t, lt, c, cw, f);
  }
  void bt2D_CancelElement() override { Log("CancelElement"); }
  void bt2D_StartHatch(int16_t*, int16_t*, int16_t*, double*, double*) override {}
  void bt2D_ChangeHatchSelection(int16_t, int16_t, int16_t, double, double) override {}
  void bt2D_CancelHatch() override { Log("CancelHatch"); }
  void bt2D_Add_auxlines(int16_t d) override { Log("Add_auxlines %d", d); }
  void bt2D_Mirr(int16_t t) override { Log("Mirr %d", t); }
  void bt2D_MirrBox() override { Log("MirrBox"); }
  void bt2D_SetSymbolToGrey() override { Log("SetSymbolToGrey"); }
  void bt2D_SetMirror() override { Log("SetMirror"); }
  int16_t bt2D_InitZakUtl(const char* n) override { Log("InitZakUtl %s", n); return 0; }
  int16_t bt2D_ZakUtlGen2D(const char* d, int16_t disp) override { Log("ZakUtlGen2D %s %d", d, disp); return 0; }
  void bt2D_ZakUtlRestoreLyrs(int16_t disp) override { Log("ZakUtlRestoreLyrs %d", disp); }
  // These differ from the 2, 15 and 1.0 of bt2D_StartElement, so a test can tell picked-up
  // properties from the starting ones.
  void bt2D_GetElementProperties(int16_t* lt, int16_t* c, double* f) override { *lt = 3, *c = 4, *f = 2.0; }
  void bt2D_GetProperties() override { Log("GetProperties"); }
  void bt2D_GetHatchProperties(int16_t*, int16_t*, double*, double*) override {}
  // The first parameter is left unwritten.
  void bt2D_StartMarker(int16_t*, int16_t* n, int16_t* lt, int16_t* c, double* f, int16_t* d) override {
    *n = 4, *lt = 2, *c = 15, *f = 1.0, *d = 3;
  }
  void bt2D_ChangeMarkerSelection(int16_t s, int16_t lt, int16_t c, double f, int16_t d) override {
    Log("ChangeMarker %d %d %d %g %d", s, lt, c, f, d);
  }
  void bt2D_CancelMarker() override { Log("CancelMarker"); }
  void bt2D_StartTrennlinie() override { Log("StartTrennlinie"); }
  void bt2D_CancelTrennlinie() override { Log("CancelTrennlinie"); }
  void bt2D_setWallDims() override { Log("setWallDims"); }
  void bt2D_StartWandlinie() override { Log("StartWandlinie"); }
  void bt2D_CancelWandlinie() override { Log("CancelWandlinie"); }
  int16_t bt2D_StartHatchAdd(int16_t*, int16_t*, const char*) override { return 0; }
  void bt2D_ChangeHatchAddSelection(int16_t, int16_t) override {}
  void bt2D_CancelHatchAdd() override { Log("CancelHatchAdd"); }
  // Answers 1 from the first number on, as e2D_strAddHatchName does past its last name, and gives
  // no text.
  int16_t bt2D_strGetHatchAddName(std::string&, int16_t) override { return 1; }
  void bt2D_GetHatchAddProperties(int16_t*) override {}
  void bt2D_GetMarkerProperties(int16_t*, int16_t*, int16_t*, int16_t*, double*) override {}
  void bt2D_pressDistMeas() override { Log("pressDistMeas"); }
};

}  // namespace elemtest
