// The work window (workwin.h): the graphics driver's binding with stand-ins
// for entries a driver lacks, the device calls passed on to the driver, and
// the window's paint, resize, mouse and key events.
#include "shell/workwin.h"

#include <algorithm>

#include "shell/gdtcall.h"
#include "drivers/include/devtable.h"
#include "kernel/base/globals.h"
#include "kernel/base/paths.h"

namespace {

// Do-nothing replacements of the optional entries a driver lacks; each takes
// the arguments of the entry it stands for.
int32_t NoStretchBitBlt(int32_t, int32_t, int32_t, int32_t, int32_t, gdi::HDC, int32_t, int32_t, int32_t,
                        int32_t, uint32_t) {
  return 0;
}
void NoArgs() {}
void NoIniName(const char*) {}
void NoTxtW(int32_t, int32_t, const char16_t*, int32_t, int32_t, int32_t) {}
void NoWindowsFont(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                   const char*) {}
void NoTextExtent(const char16_t*, int32_t*) {}
void NoPolygon(int32_t, const int32_t*, const int32_t*, int32_t, int32_t) {}
void NoClipRect(int32_t, int32_t, int32_t, int32_t) {}
// The calls in this window code discard the answer of SETDRIVERNUM, so the n - 1 given here (2 for
// 3) steers nothing.
int32_t NoDriverNum(int32_t n) { return n - 1; }
int32_t NoGetDriverNum() { return -1; }

template <typename F>
void Fallback(F& slot, F replacement) {
  if (!slot) slot = replacement;
}

}  // namespace

// ---- binding ------------------------------------------------------------------

void TGDTDLLCase::ClearEntries() {
  // The entry pointers and flags only; the library handle is the base's.
  STRETCHBITBLT = nullptr, CPYMEM2SCR = nullptr, SETININAME = nullptr, DRAWTEXT = nullptr;
  TXTW = nullptr, SETWINDOWSFONT = nullptr, GETTEXTEXTENTW = nullptr, POLYGN = nullptr;
  SETDC2SCR = nullptr, SETDC2MEM = nullptr, ARROWCUR = nullptr, BAR = nullptr, BOX = nullptr;
  CHCUR = nullptr, DOT = nullptr, GCLOSE = nullptr, GETBITS = nullptr, GINIT = nullptr, LN = nullptr;
  HLN = nullptr, PUTBITS = nullptr, PUTPIX = nullptr, QPALCAP = nullptr, QPALRGB = nullptr;
  QPGRES = nullptr, QTXTN = nullptr, QTXTRES = nullptr, REALIZEPAL = nullptr, RMARROWCUR = nullptr;
  RMCHCUR = nullptr, SDRWMODE = nullptr, SPALRGB = nullptr, STXT = nullptr, TXT = nullptr;
  SETACTRECT = nullptr, RESETCLIPRECT = nullptr, SETCLIPRECT = nullptr, CREATECLIPRECT = nullptr;
  BEGINDRAW = nullptr, ENDDRAW = nullptr, SETDRIVERNUM = nullptr, GETDRIVERNUM = nullptr;
  LINES = nullptr;
  allRequiredFound = hasPolygon = hasStretchBlit = false;
}

void TGDTDLLCase::BindEntries() {
  // Clearing first means that a second binding cannot keep a pointer or flag from the library
  // bound before.
  ClearEntries();
  Bind(STRETCHBITBLT, "STRETCHBITBLT", false);
  Bind(CPYMEM2SCR, "CPYMEM2SCR", false);
  Bind(SETININAME, "SETININAME", false);
  DRAWTEXT = GetDllProc("DRAWTEXT", false);
  Bind(TXTW, "TXTW", false);
  Bind(SETWINDOWSFONT, "SETWINDOWSFONT", false);
  Bind(GETTEXTEXTENTW, "GETTEXTEXTENTW", false);
  Bind(POLYGN, "POLYGN", false);
  Bind(SETDC2SCR, "SETDC2SCR", false);
  Bind(SETDC2MEM, "SETDC2MEM", false);
  // The entries from here to TXT are looked up without the false argument; they are the same 24
  // that allRequiredFound tests below. An entry added to one list belongs in the other too.
  Bind(ARROWCUR, "ARROWCUR");
  Bind(BAR, "BAR");
  Bind(BOX, "BOX");
  Bind(CHCUR, "CHCUR");
  Bind(DOT, "DOT");
  Bind(GCLOSE, "GCLOSE");
  Bind(GETBITS, "GETBITS");
  Bind(GINIT, "GINIT");
  Bind(LN, "LN");
  Bind(HLN, "HLN");
  Bind(PUTBITS, "PUTBITS");
  Bind(PUTPIX, "PUTPIX");
  Bind(QPALCAP, "QPALCAP");
  Bind(QPALRGB, "QPALRGB");
  Bind(QPGRES, "QPGRES");
  Bind(QTXTN, "QTXTN");
  Bind(QTXTRES, "QTXTRES");
  Bind(REALIZEPAL, "REALIZEPAL");
  Bind(RMARROWCUR, "RMARROWCUR");
  Bind(RMCHCUR, "RMCHCUR");
  Bind(SDRWMODE, "SDRWMODE");
  Bind(SPALRGB, "SPALRGB");
  Bind(STXT, "STXT");
  Bind(TXT, "TXT");
  Bind(SETACTRECT, "SETACTRECT", false);
  Bind(RESETCLIPRECT, "RESETCLIPRECT", false);
  Bind(SETCLIPRECT, "SETCLIPRECT", false);
  Bind(CREATECLIPRECT, "CREATECLIPRECT", false);
  Bind(BEGINDRAW, "BEGINDRAW", false);
  Bind(ENDDRAW, "ENDDRAW", false);
  Bind(SETDRIVERNUM, "SETDRIVERNUM", false);
  Bind(GETDRIVERNUM, "GETDRIVERNUM", false);
  Bind(LINES, "LINES", false);

  allRequiredFound = ARROWCUR && BAR && BOX && CHCUR && DOT && GCLOSE && GETBITS && GINIT && LN && HLN &&
                     PUTBITS && PUTPIX && QPALCAP && QPALRGB && QPGRES && QTXTN && QTXTRES && REALIZEPAL &&
                     RMARROWCUR && RMCHCUR && SDRWMODE && SPALRGB && STXT && TXT;
  // Both flags must be taken before the fallbacks are filled in. Afterwards the two slots are
  // never empty, and HasStretchBitBlt and HasPolygon would answer true for a driver that has
  // neither.
  hasStretchBlit = STRETCHBITBLT != nullptr;
  hasPolygon = POLYGN != nullptr;

  // From here each optional slot can be called without a test, except DRAWTEXT and LINES, which
  // stay empty when missing; Lines tests its slot itself and draws the lines through LN.
  Fallback(STRETCHBITBLT, &NoStretchBitBlt);
  Fallback(CPYMEM2SCR, &NoArgs);
  Fallback(SETININAME, &NoIniName);
  Fallback(TXTW, &NoTxtW);
  Fallback(SETWINDOWSFONT, &NoWindowsFont);
  Fallback(GETTEXTEXTENTW, &NoTextExtent);
  Fallback(POLYGN, &NoPolygon);
  Fallback(SETDC2SCR, &NoArgs);
  Fallback(SETDC2MEM, &NoArgs);
  Fallback(SETACTRECT, &NoArgs);
  Fallback(RESETCLIPRECT, &NoArgs);
  Fallback(SETCLIPRECT, &NoArgs);
  Fallback(CREATECLIPRECT, &NoClipRect);
  Fallback(BEGINDRAW, &NoArgs);
  Fallback(ENDDRAW, &NoArgs);
  Fallback(SETDRIVERNUM, &NoDriverNum);
  Fallback(GETDRIVERNUM, &NoGetDriverNum);
}

void TGDTDLLCase::UnloadDll() {
  TDllCase::UnloadDll();
  ClearEntries();
}

// ---- the work window -------------------------------------------------------------

TGdtDLL::TGdtDLL(int32_t width, int32_t height)
    : window_(gdi::CreateWindow("work", width, height)), ownsWindow_(true) {}

// ownsWindow_ keeps its default false here, so the destructor leaves the caller's window alone.
TGdtDLL::TGdtDLL(gdi::HWND window) : window_(window) {}

TGdtDLL::~TGdtDLL() {
  // A device still open is closed first, so that the driver does not keep a
  // context on a record that is released below.
  if (initialised_ && Bound() && binding_.GCLOSE) {
    // GCLOSE takes no number and acts on the driver's current one, which may belong to another
    // window, so this window's number is selected first.
    binding_.SETDRIVERNUM(driverNumber_);
    binding_.GCLOSE();
  }
  binding_.UnloadDll();
  // The number stays -1 until InitDevice has asked for a record, so a window that was never
  // started has nothing to release.
  if (driverNumber_ >= 0) GDT_ReleaseGDTInfo(driverNumber_);
  if (ownsWindow_) gdi::DestroyWindow(window_);
}

bool TGdtDLL::LoadDriver(const std::string& libraryName) {
  binding_.SetFileName(libraryName);
  // A library that loads but lacks a required entry gives false and is not unloaded here; the
  // empty slots are then skipped by the tests in GDT_CALL.
  return binding_.LoadDll() && binding_.allRequiredFound;
}

void TGdtDLL::Select() {
  // There is no test for an empty slot here, so every caller checks Bound() first.
  binding_.SETDRIVERNUM(driverNumber_);
  DplSelect();
}

void TGdtDLL::Paint() {
  if (!initialised_ || !Bound()) return;
  // A paint event can arrive while another window is being drawn. The driver's current number is
  // therefore saved and put back after the copy, and the display list's selection is not touched,
  // which is why Select is not used here.
  int32_t previous = binding_.GETDRIVERNUM();
  binding_.SETDRIVERNUM(driverNumber_);
  binding_.CPYMEM2SCR();
  if (previous >= 0) binding_.SETDRIVERNUM(previous);
}

void TGdtDLL::Resize(int32_t width, int32_t height) {
  gdi::SetWindowSize(window_, width, height);
  // The view helpers centre and fit the drawing in the window's size.
  if (KernelGlobals) {
    // The globals are 16 bits wide, so the size is limited before the cast: 40000 becomes 32767,
    // where a plain cast would give -25536, and a negative size becomes 0.
    KernelGlobals->WorkWidth = int16_t(std::clamp<int32_t>(width, 0, 32767));
    KernelGlobals->WorkHeight = int16_t(std::clamp<int32_t>(height, 0, 32767));
  }
  // While redraw is off the new size is stored without a call to the handler; SetRedraw(true)
  // makes that call later.
  if (redraw_ && onResize_) onResize_(this);
}

void TGdtDLL::MouseMove(uint8_t shift, int16_t x, int16_t y) {
  if (onMouseMove_) onMouseMove_(this, shift, x, y);
}
void TGdtDLL::MouseDown(int button, uint8_t shift, int16_t x, int16_t y) {
  if (onMouseDown_) onMouseDown_(this, button, shift, x, y);
}
void TGdtDLL::MouseUp(int button, uint8_t shift, int16_t x, int16_t y) {
  if (onMouseUp_) onMouseUp_(this, button, shift, x, y);
}
void TGdtDLL::MouseLeave() {
  if (onMouseLeave_) onMouseLeave_(this);
}
// The key is passed on as a reference to the caller's variable, so a handler that takes it by
// reference can change or clear it for the caller.
void TGdtDLL::KeyDown(uint16_t& key, uint8_t shift) {
  if (onKeyDown_) onKeyDown_(this, key, shift);
}
void TGdtDLL::KeyUp(uint16_t& key, uint8_t shift) {
  if (onKeyUp_) onKeyUp_(this, key, shift);
}
void TGdtDLL::KeyPress(char& key) {
  if (onKeyPress_) onKeyPress_(this, key);
}

// ---- IGDT ---------------------------------------------------------------------------

int32_t TGdtDLL::QueryInterface(const void*, void** out) {
  // No interface is ever handed out; the result is cleared so that a caller who ignores the return
  // code does not use an old pointer.
  if (out) *out = nullptr;
  return kNoInterface;
}

uint32_t TGdtDLL::AddRef() { return ++refCount_; }

uint32_t TGdtDLL::Release() {
  // The count starts at 0, so a release without any reference also deletes the window instead of
  // wrapping the unsigned count round. With two references the first release returns 1 and the
  // second deletes.
  if (refCount_ == 0 || --refCount_ == 0) {
    delete this;
    // The members no longer exist after the delete, so the result is a constant and not refCount_.
    return 0;
  }
  return refCount_;
}

void TGdtDLL::SetRedraw(bool value) {
  // Only a real change goes further: setting true twice runs the resize handler once. The flag is
  // stored before the call, so a handler that asks GetRedraw sees the new value.
  if (value == redraw_) return;
  redraw_ = value;
  if (redraw_ && onResize_) onResize_(this);
}

// The operations below reach the driver only while it is bound; a library
// whose required entries are missing leaves those entries empty.
#define GDT_CALL(entry, ...) \
  do {                       \
    if (binding_.entry) binding_.entry(__VA_ARGS__); \
  } while (0)

// Like the other methods that use GDT_CALL without Select, this acts on whichever number the
// driver has current. A caller with several windows selects the right one first, for instance
// through BeginDraw or SelectDriver.
void TGdtDLL::ResetClipRect() { GDT_CALL(RESETCLIPRECT); }
void TGdtDLL::CreateClipRect(const TGdtRect& r) { GDT_CALL(CREATECLIPRECT, r.left, r.top, r.right, r.bottom); }
void TGdtDLL::SetClipRect() { GDT_CALL(SETCLIPRECT); }

void TGdtDLL::CopyMemToScreen() {
  if (!Bound()) return;
  // Unlike Paint, this leaves the window's number selected in the driver afterwards.
  Select();
  binding_.CPYMEM2SCR();
}

int32_t TGdtDLL::PaletteColorToRgb(int16_t index) {
  int32_t r = 0, g = 0, b = 0;
  GDT_CALL(QPALRGB, index, &r, &g, &b);
  // Red is the lowest byte, then green, then blue; the masks keep one component from spilling into
  // the next. Red 255, green 128 and blue 0 give 255 + 32768 + 0 = 33023. Without the driver's
  // entry the result is 0.
  return (r & 255) + (g & 255) * 256 + (b & 255) * 65536;
}

void TGdtDLL::SetDcToScreen() { GDT_CALL(SETDC2SCR); }
void TGdtDLL::SetDcToMemory() { GDT_CALL(SETDC2MEM); }
void TGdtDLL::ArrowCursor(int16_t a, int16_t b, int16_t c) { GDT_CALL(ARROWCUR, a, b, c); }

void TGdtDLL::Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  if (!Bound()) return;
  Select();
  GDT_CALL(BAR, x1, y1, x2, y2, colour);
}

void TGdtDLL::Box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  if (!Bound()) return;
  Select();
  GDT_CALL(BOX, x1, y1, x2, y2, colour);
}

void TGdtDLL::CrossHair(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, int16_t f, int16_t g, int16_t h,
                        int16_t i, int16_t j) {
  GDT_CALL(CHCUR, a, b, c, d, e, f, g, h, i, j);
}

void TGdtDLL::Dot(int16_t x, int16_t y, int16_t colour) { GDT_CALL(DOT, x, y, colour); }

void TGdtDLL::CloseDevice() {
  if (Bound()) {
    binding_.SETDRIVERNUM(driverNumber_);
    GDT_CALL(GCLOSE);
  }
  // This keeps Paint, RealizePalette and the destructor from using a closed device. driverNumber_
  // is kept, so a later InitDevice on the same window can take up its record again.
  initialised_ = false;
}

void TGdtDLL::GetBits(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* buffer) {
  GDT_CALL(GETBITS, x1, y1, x2, y2, buffer);
}

int16_t TGdtDLL::InitDevice(int16_t kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t& status,
                            uint8_t* result, gdi::HWND window, bool shared) {
  // Without a driver nothing is started and status is left as it was; the result is the number
  // held so far, -1 if there was no start before.
  if (!Bound()) return int16_t(driverNumber_);
  // Starting again on the same window (after a resize) keeps its record, so
  // that repeated starts do not fill the table.
  gdi::HWND target = window ? window : window_;
  TGdiInfo* record = driverNumber_ >= 0 ? GdtInfoEntry(driverNumber_) : nullptr;
  // Number 0 is the shared record, so the kind must match as well as the window: number 0 with
  // shared true is reused, while number 3 with shared true asks for a new record.
  bool sameEntry = record && record->hwnd == target && (driverNumber_ == 0) == shared;
  if (!sameEntry) driverNumber_ = GDT_setGDTInfo(target, shared ? 1 : 0);
  // The number and the active rectangle are set before GINIT, which receives neither the number
  // nor the window as an argument.
  Select();
  GDT_setGDTActRect(driverNumber_);
  // The driver writes 32 bits through this pointer; given the address of the 16-bit status it
  // would overwrite the memory beside it.
  int32_t status32 = status;
  GDT_CALL(GINIT, kind, x1, y1, x2, y2, &status32, result);
  initialised_ = true;
  const std::string& ini = MainIniFileName();
  binding_.SETININAME(ini.c_str());
  status = int16_t(status32);
  return int16_t(driverNumber_);
}

void TGdtDLL::Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  GDT_CALL(LN, x1, y1, x2, y2, colour);
}

void TGdtDLL::Lines(int32_t count, const int16_t* xy, const int16_t* colours, int16_t colour) {
  // The driver's own entry takes the whole batch in one call; the loop below gives the same lines
  // one at a time.
  if (binding_.LINES) {
    binding_.LINES(count, xy, colours, colour);
    return;
  }
  for (int32_t i = 0; i < count && binding_.LN; ++i)
    binding_.LN(xy[4 * i], xy[4 * i + 1], xy[4 * i + 2], xy[4 * i + 3], colours ? colours[i] : colour);
}

void TGdtDLL::HorzLine(int16_t x1, int16_t x2, int16_t y, int16_t colour) { GDT_CALL(HLN, x1, x2, y, colour); }

void TGdtDLL::PutBits(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const uint8_t* buffer) {
  GDT_CALL(PUTBITS, x1, y1, x2, y2, buffer);
}

void TGdtDLL::PutPixels(int16_t a, int16_t b, int16_t c, int16_t d, const void* data) {
  GDT_CALL(PUTPIX, a, b, c, d, data);
}

void TGdtDLL::PaletteCaps(int16_t& a, int16_t& b, int16_t& c, int16_t& d, int16_t& e) {
  // The locals start with the caller's values, so these come back unchanged when the entry is
  // empty. The same holds for the other queries below that pass 32-bit copies to the driver.
  int32_t v[5] = {a, b, c, d, e};
  GDT_CALL(QPALCAP, &v[0], &v[1], &v[2], &v[3], &v[4]);
  a = int16_t(v[0]), b = int16_t(v[1]), c = int16_t(v[2]), d = int16_t(v[3]), e = int16_t(v[4]);
}

void TGdtDLL::GetPaletteRgb(int16_t index, int16_t& red, int16_t& green, int16_t& blue) {
  int32_t r = red, g = green, b = blue;
  GDT_CALL(QPALRGB, index, &r, &g, &b);
  red = int16_t(r), green = int16_t(g), blue = int16_t(b);
}

void TGdtDLL::PageResolution(int16_t v, int16_t& a, int16_t& b, int16_t& c, int16_t& d) {
  int32_t w[4] = {a, b, c, d};
  GDT_CALL(QPGRES, v, &w[0], &w[1], &w[2], &w[3]);
  a = int16_t(w[0]), b = int16_t(w[1]), c = int16_t(w[2]), d = int16_t(w[3]);
}

void TGdtDLL::QueryTextCount(int16_t& n) {
  int32_t v = n;
  GDT_CALL(QTXTN, &v);
  n = int16_t(v);
}

void TGdtDLL::TextResolution(int16_t v, int16_t& width, int16_t& height) {
  int32_t w = width, h = height;
  GDT_CALL(QTXTRES, v, &w, &h);
  width = int16_t(w), height = int16_t(h);
}

void TGdtDLL::RealizePalette() {
  // The palette is realised only between InitDevice or SetInitialised and CloseDevice; outside
  // that time the call does nothing.
  if (initialised_) GDT_CALL(REALIZEPAL);
}

void TGdtDLL::RemoveArrowCursor() { GDT_CALL(RMARROWCUR); }
void TGdtDLL::RemoveCrossHair() { GDT_CALL(RMCHCUR); }

int16_t TGdtDLL::SetDrawMode(int16_t mode) {
  if (!Bound()) return 0;
  Select();
  GDT_CALL(SDRWMODE, mode);
  return 0;  // the driver's SDRWMODE answers nothing
}

void TGdtDLL::SetPaletteRgb(int16_t index, int16_t red, int16_t green, int16_t blue) {
  GDT_CALL(SPALRGB, index, red, green, blue);
}

void TGdtDLL::SetTextStyle(int16_t style) { GDT_CALL(STXT, style); }

void TGdtDLL::Text(int16_t x, int16_t y, const char* text, int16_t textColour, int16_t backColour,
                   int16_t opaque, uint8_t flag) {
  // A null text is passed on as an empty string, so the driver always gets a pointer it can read.
  GDT_CALL(TXT, x, y, text ? text : "", textColour, backColour, opaque, flag);
}

void TGdtDLL::GetActiveRect(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
  int32_t a = 0, b = 0, c = 0, d = 0;
  // The rectangle comes from the device table and not from the driver, so this needs no loaded
  // library.
  GDT_getActRect(driverNumber_, &a, &b, &c, &d);
  x1 = int16_t(a), y1 = int16_t(b), x2 = int16_t(c), y2 = int16_t(d);
}

void TGdtDLL::SetActiveRect() {
  // SETACTRECT carries no arguments, so the table's active rectangle is set for this window before
  // the driver is told.
  GDT_setGDTActRect(driverNumber_);
  GDT_CALL(SETACTRECT);
}

void TGdtDLL::Polygon(int32_t contours, const int32_t* counts, const int32_t* points, int32_t colour,
                      int32_t fill) {
  // With a driver that lacks POLYGN this draws nothing and reports nothing; callers can ask
  // HasPolygon beforehand.
  GDT_CALL(POLYGN, contours, counts, points, colour, fill);
}

void TGdtDLL::BeginDraw() {
  if (!Bound()) return;
  // The selection made here stays in force for the drawing calls that follow and for EndDraw,
  // which does not select again.
  Select();
  GDT_CALL(BEGINDRAW);
}

void TGdtDLL::EndDraw() { GDT_CALL(ENDDRAW); }

void TGdtDLL::SelectDriver(int16_t number) {
  if (!Bound()) return;
  // A negative number stands for this window's own, so -1 returns to it after another number was
  // selected. The display list's selection follows in both cases, as in Select.
  binding_.SETDRIVERNUM(number < 0 ? driverNumber_ : number);
  DplSelect();
}

int32_t TGdtDLL::StretchBitBlt(int32_t direction, int32_t xd, int32_t yd, int32_t wd, int32_t hd, gdi::HDC dc,
                               int32_t xs, int32_t ys, int32_t ws, int32_t hs, uint32_t rop) {
  if (!binding_.STRETCHBITBLT) return 0;
  return binding_.STRETCHBITBLT(direction, xd, yd, wd, hd, dc, xs, ys, ws, hs, rop);
}

#undef GDT_CALL
