// Drawing layer over the toolkit: images (QImage, 32-bit RGB) for windows,
// memory bitmaps and the screen, with our own rasteriser for pens, fills and
// raster operations; QPainter for text, wide pens and painter devices
// (printers).
#include "platform/gdi/gdi.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "platform/gdi/gdi_internal.h"

namespace gdi {

// ---- application and desktop ------------------------------------------------

void EnsureApplication() {
  // Repeated calls cost nothing, and an application object that the host program made first is
  // kept.
  if (QCoreApplication::instance()) return;
  // This must run before the QGuiApplication is built, because Qt chooses its platform plugin in
  // the constructor. Without a display the default plugin cannot start, so the offscreen one is
  // chosen; the 0 leaves a value already in the environment alone.
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Qt keeps a reference to argc and the argv pointers for the life of the application, so they
  // are static rather than locals of this call.
  static int argc = 1;
  static char name[] = "archdesk";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

namespace {
// Zero or less in either one means no size has been set, and DesktopRect then asks the screen.
int32_t g_desktopW = 0, g_desktopH = 0;
// The registry of live windows. IsWindow looks handles up here, so a handle that was destroyed is
// refused without being dereferenced.
std::set<Window*> g_windows;
// The registry of live DCs, used by Valid in the same way. DestroyWindow also walks it to detach
// the DCs of a window that goes away.
std::set<Dc*> g_dcs;
}  // namespace

// Takes the first source that gives a positive size: the values from SetDesktopSize, the primary
// screen, then a fixed 1920 x 1080. The qobject_cast yields null when the application is only a
// QCoreApplication, which has no screens.
RECT DesktopRect() {
  if (g_desktopW > 0 && g_desktopH > 0) return {0, 0, g_desktopW, g_desktopH};
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QScreen* s = app->primaryScreen()) {
      QRect g = s->geometry();
      if (g.width() > 0 && g.height() > 0) return {0, 0, g.width(), g.height()};
    }
  }
  return {0, 0, 1920, 1080};
}

// Both values must be positive to take effect; SetDesktopSize(0, 0) goes back to the size of the
// screen.
void SetDesktopSize(int32_t width, int32_t height) {
  g_desktopW = width;
  g_desktopH = height;
}

// ---- windows ---------------------------------------------------------------

HWND CreateWindow(const std::string& title, int32_t width, int32_t height) {
  auto* w = new Window;
  w->title = title;
  // The image is at least 1 x 1 even for an empty window, because a QImage without pixels is null
  // and cannot be drawn on. The size asked for is kept apart in width and height, so a window of 0
  // x 50 has an image of 1 x 50 and a client rectangle 0 wide.
  w->image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  w->image.fill(0xFF000000u);
  w->width = std::max(width, 0);
  w->height = std::max(height, 0);
  g_windows.insert(w);
  return w;
}

bool IsWindow(HWND w) { return w && g_windows.count(w); }

// DCs opened on the window outlive it. Their window pointer is cleared before the delete, after
// which RawImage and Fill give null for them and drawing calls find no image.
void DestroyWindow(HWND w) {
  if (!IsWindow(w)) return;
  g_windows.erase(w);
  for (Dc* dc : g_dcs)
    if (dc->window == w) dc->window = nullptr;
  delete w;
}

void SetWindowSize(HWND w, int32_t width, int32_t height) {
  if (!IsWindow(w)) return;
  width = std::max(width, 0);
  height = std::max(height, 0);
  QImage img(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  img.fill(0xFF000000u);
  // The pending fill's rectangles belong to the old image, so they are written into it before it
  // is copied. Left pending, they would later be applied to the new image, whose size may be
  // smaller than they are.
  SettleFill(w->fill, w->image);
  QPainter p(&img);
  // The old picture keeps its place at the top left; what the new size adds stays black and what
  // it cuts off is lost.
  p.drawImage(0, 0, w->image);
  p.end();
  w->image = img;
  w->width = width;
  w->height = height;
  InvalidateRect(w);
}

bool GetClientRect(HWND w, RECT* r) {
  if (!IsWindow(w) || !r) return false;
  *r = {0, 0, w->width, w->height};
  return true;
}

std::string GetWindowText(HWND w) { return IsWindow(w) ? w->title : std::string(); }

// Calls the update procedure every time, unlike Dc::Touched, which calls it only when the window
// was not yet dirty. The flag is set first, so that a procedure which calls TakeWindowDirty at
// once sees the change.
void InvalidateRect(HWND w) {
  if (!IsWindow(w)) return;
  w->dirty = true;
  if (w->update) w->update(w, w->updateContext);
}

void SetUpdateProc(HWND w, UpdateProc proc, void* context) {
  if (!IsWindow(w)) return;
  w->update = proc;
  w->updateContext = context;
}

// Reads and clears the flag in one step. The clearing also re-arms Dc::Touched: until somebody
// takes the flag, further drawing does not call the update procedure again.
bool TakeWindowDirty(HWND w) {
  if (!IsWindow(w)) return false;
  bool d = w->dirty;
  w->dirty = false;
  return d;
}

COLORREF WindowPixel(HWND w, int32_t x, int32_t y) {
  if (!IsWindow(w) || x < 0 || y < 0 || x >= w->image.width() || y >= w->image.height())
    return CLR_INVALID;
  SettleFill(w->fill, w->image);
  return ToColorRef(w->image.pixel(x, y));
}

// The pointer is to the window's own image, not to a copy, and ends with the window. Pending fills
// are written before it is handed out; drawing after that can leave a new one pending, so call
// this again for each frame.
const QImage* WindowImage(HWND w) {
  if (!IsWindow(w)) return nullptr;
  SettleFill(w->fill, w->image);
  return &w->image;
}

// ---- cursors ---------------------------------------------------------------

namespace {
Cursor g_cursors[] = {{IDC_ARROW}, {IDC_IBEAM}, {IDC_WAIT}, {IDC_CROSS}};
// May become null through SetCursor(nullptr); CursorShape answers 0 for that.
HCURSOR g_current = &g_cursors[0];
}  // namespace

HCURSOR LoadCursor(int32_t id) {
  for (Cursor& c : g_cursors)
    if (c.id == id) return &c;
  return nullptr;
}
int32_t CursorShape(HCURSOR c) { return c ? c->id : 0; }
HCURSOR SetCursor(HCURSOR c) {
  HCURSOR old = g_current;
  g_current = c;
  return old;
}
HCURSOR GetCursor() { return g_current; }
void SetClassCursor(HWND w, HCURSOR c) {
  if (IsWindow(w)) w->classCursor = c;
}
HCURSOR GetClassCursor(HWND w) { return IsWindow(w) ? w->classCursor : nullptr; }

// ---- objects ---------------------------------------------------------------

namespace {

Pen g_stockPens[3];
Brush g_stockBrushes[3];
Bitmap g_stockBitmap;
Palette g_stockPalette;
Font g_stockFont;

// Runs once, from NewDc and GetStockObject, the two places that hand out stock objects. The array
// positions are a contract with both: pens and brushes hold white at 0, black at 1 and the null
// one at 2.
void InitStock() {
  static bool done = false;
  if (done) return;
  done = true;
  g_stockPens[0].colour = RGB(255, 255, 255);
  g_stockPens[1].colour = 0;
  g_stockPens[2].style = PS_NULL;
  g_stockBrushes[0].colour = RGB(255, 255, 255);
  g_stockBrushes[1].colour = 0;
  g_stockBrushes[2].null = true;
  for (Pen& p : g_stockPens) p.stock = true;
  for (Brush& b : g_stockBrushes) b.stock = true;
  // The 1 x 1 stock bitmap gives a new memory DC something to draw on, so RawImage can dereference
  // its bitmap without a null test.
  g_stockBitmap.stock = true;
  g_stockBitmap.image = QImage(1, 1, QImage::Format_RGB32);
  g_stockBitmap.image.fill(0xFF000000u);
  g_stockPalette.stock = true;
  // The default palette: the 16 VGA colours.
  static const uint32_t vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                   0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                   0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  for (uint32_t v : vga)
    g_stockPalette.entries.push_back({uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 0});
  g_stockFont.stock = true;
  std::strcpy(g_stockFont.lf.faceName, "Sans");
  g_stockFont.lf.height = -13;
}

// A checked downcast by the kind tag: a null handle or one of another kind gives null, which
// callers treat as a bad argument.
template <typename T>
T* As(HGDIOBJ o, Object::Kind k) {
  return o && o->kind == k ? static_cast<T*>(o) : nullptr;
}

// The counterpart of Hold. An object whose deletion was asked for while a DC held it is deleted
// here, when the last DC lets go. NewDc installs stock objects without Hold, so their counts can
// fall below zero; the stock test is what keeps them from being deleted.
void Release(Object* o) {
  if (!o) return;
  if (--o->selected <= 0 && o->deletePending && !o->stock) delete o;
}

void Hold(Object* o) {
  if (o) ++o->selected;
}

}  // namespace

HPEN CreatePen(int32_t style, int32_t width, COLORREF c) {
  auto* p = new Pen;
  p->style = style;
  p->width = std::max(width, 0);
  p->colour = c;
  return p;
}

HBRUSH CreateSolidBrush(COLORREF c) {
  auto* b = new Brush;
  b->colour = c;
  return b;
}

HGDIOBJ GetStockObject(int32_t which) {
  InitStock();
  switch (which) {
    case WHITE_BRUSH: return &g_stockBrushes[0];
    case BLACK_BRUSH: return &g_stockBrushes[1];
    case NULL_BRUSH: return &g_stockBrushes[2];
    case WHITE_PEN: return &g_stockPens[0];
    case BLACK_PEN: return &g_stockPens[1];
    case NULL_PEN: return &g_stockPens[2];
    default: return nullptr;
  }
}

// A selected object is only marked, because a DC still points to it; the call returns false and
// Release finishes the job later. True means the object is gone now. Stock objects are refused.
bool DeleteObject(HGDIOBJ o) {
  if (!o || o->stock) return false;
  if (o->selected > 0) {
    o->deletePending = true;
    return false;
  }
  delete o;
  return true;
}

HBITMAP CreateCompatibleBitmap(HDC, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  auto* b = new Bitmap;
  b->image = QImage(width, height, QImage::Format_RGB32);
  // Qt returns a null image when it cannot allocate the pixels, and that becomes a null handle
  // here.
  if (b->image.isNull()) {
    delete b;
    return nullptr;
  }
  b->image.fill(0xFF000000u);
  return b;
}

SIZE GetBitmapSize(HBITMAP o) {
  auto* b = As<Bitmap>(o, Object::kBitmap);
  return b ? SIZE{b->image.width(), b->image.height()} : SIZE{0, 0};
}

// Gives the pixels row by row from the top as 0xRRGGBB with the top byte cleared, so pixel (x, y)
// is at y * width + x. The pending fill is written first, since the rows are read directly.
bool GetBitmapPixels(HBITMAP o, std::vector<uint32_t>* pixels) {
  auto* b = As<Bitmap>(o, Object::kBitmap);
  if (!b || !pixels) return false;
  SettleFill(b->fill, b->image);
  pixels->resize(size_t(b->image.width()) * b->image.height());
  for (int y = 0; y < b->image.height(); ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(b->image.constScanLine(y));
    for (int x = 0; x < b->image.width(); ++x) (*pixels)[size_t(y) * b->image.width() + x] = row[x] & 0xFFFFFF;
  }
  return true;
}

// Expects width * height values in the order GetBitmapPixels produces. The top byte of each value
// is ignored and set to 0xFF, as the other writers of these images do. A size that is not positive
// fails before pixels is read.
HBITMAP CreateBitmapFromPixels(int32_t width, int32_t height, const uint32_t* pixels) {
  HBITMAP o = CreateCompatibleBitmap(nullptr, width, height);
  auto* b = As<Bitmap>(o, Object::kBitmap);
  if (!b) return nullptr;
  for (int y = 0; y < height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(b->image.scanLine(y));
    for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | (pixels[size_t(y) * width + x] & 0xFFFFFF);
  }
  return o;
}

// ---- device contexts ---------------------------------------------------------

namespace {

// Stands for the desktop when GetDC gets no window. It is made on the first such call, with the
// desktop size of that moment, and shared by later ones.
Window* g_screen = nullptr;

// The common start of all DC kinds: black pen, white brush, and the stock font, palette and
// bitmap, so that drawing code need not test these pointers for null. The DC is registered here,
// which is what makes Valid accept it.
Dc* NewDc(Dc::Kind k) {
  InitStock();
  auto* dc = new Dc;
  dc->kind = k;
  dc->pen = &g_stockPens[1];
  dc->brush = &g_stockBrushes[0];
  dc->font = &g_stockFont;
  dc->palette = &g_stockPalette;
  dc->bitmap = &g_stockBitmap;
  g_dcs.insert(dc);
  return dc;
}

bool Valid(HDC dc) { return dc && g_dcs.count(dc); }

}  // namespace

// The image as it stands in memory, without the pending fill. Use it for the size, for comparing
// images or for deferring and dropping fills; code that reads or writes pixels goes through Image
// instead. Painter and printer information DCs have none.
QImage* Dc::RawImage() {
  switch (kind) {
    case kWindow: return window ? &window->image : nullptr;
    case kMemory: return &bitmap->image;
    default: return nullptr;
  }
}

// Returns null in exactly the cases where RawImage does, and Image relies on that when it
// dereferences the result.
PendingFill* Dc::Fill() {
  switch (kind) {
    case kWindow: return window ? &window->fill : nullptr;
    case kMemory: return &bitmap->fill;
    default: return nullptr;
  }
}

// Writes the pending fill before giving out the image, so that fills and later drawing take effect
// in the order they were called.
QImage* Dc::Image() {
  QImage* img = RawImage();
  if (img) SettleFill(*Fill(), *img);
  return img;
}

// n pixels of one value, four at a time. Long rows are written past the
// caches, as a picture's copy writes them: a cleared frame of 1920 x 1080
// filled pixel by pixel took twice Qt's own fill, and a frame of 10 lines,
// which settles its clear, 2.5 times QPainter's.
namespace {
void FillRow(uint32_t* d, int n, uint32_t v) {
  int i = 0;
#if defined(__SSE2__)
  if (n >= 256) {
    // The aligned store below faults on an address that is not a multiple of 16, so single pixels
    // are written up to the first one that is. With d at an address ending in 8, that is two
    // pixels of four bytes each.
    for (; i < n && (reinterpret_cast<uintptr_t>(d + i) & 15) != 0; ++i) d[i] = v;
    const __m128i q = _mm_set1_epi32(int(v));
    for (; i + 4 <= n; i += 4) _mm_store_si128(reinterpret_cast<__m128i*>(d + i), q);
  }
#endif
  std::fill_n(d + i, n - i, v);
}
}  // namespace

// Turns a deferred fill into pixels. There is no bounds check, because DeferFill cuts the
// rectangles to the clip and the image before it stores them; anything that replaces the image
// must settle the fill first.
void SettleFill(PendingFill& fill, QImage& image) {
  if (fill.Empty()) return;
  const uint32_t v = 0xFF000000u | fill.colour;
  uchar* bits = image.bits();  // one detach for the whole fill
  const qsizetype zeile = image.bytesPerLine();
  for (const QRect& r : fill.rects)
    for (int y = r.top(); y <= r.bottom(); ++y)
      FillRow(reinterpret_cast<uint32_t*>(bits + y * zeile) + r.left(), r.width(), v);
  fill.rects.clear();
}

// Drawing on a window's DC shows at once, as on the screen: the first
// change since the window was last shown asks it to be shown again.
void Dc::Touched() {
  if (kind != kWindow || !window) return;
  // The old state is read before the flag is set, so a run of drawing calls leads to one update
  // call. The flag is set before the call, so the procedure can take it.
  const bool was = window->dirty;
  window->dirty = true;
  if (!was && window->update) window->update(window, window->updateContext);
}

QPainter* Dc::Painter() { return kind == kPainter ? painter : nullptr; }

// A null handle means the desktop window, while a handle that is not live gives null. Each call
// makes a new DC, which the caller returns with ReleaseDC.
HDC GetDC(HWND w) {
  if (w && !IsWindow(w)) return nullptr;
  if (!w) {
    if (!g_screen) {
      RECT r = DesktopRect();
      g_screen = CreateWindow("", r.right - r.left, r.bottom - r.top);
    }
    w = g_screen;
  }
  Dc* dc = NewDc(Dc::kWindow);
  dc->window = w;
  return dc;
}

int32_t ReleaseDC(HWND, HDC dc) {
  if (!Valid(dc) || dc->kind != Dc::kWindow) return 0;
  return DeleteDC(dc) ? 1 : 0;
}

HDC CreateCompatibleDC(HDC) { return NewDc(Dc::kMemory); }

HDC CreatePainterDC(void* painter) {
  if (!painter) return nullptr;
  Dc* dc = NewDc(Dc::kPainter);
  dc->painter = static_cast<QPainter*>(painter);
  return dc;
}

// Widths and heights are for the upright sheet, and either pointer may be null. For an unlisted
// code it returns false and leaves the outputs untouched, which CreatePrinterIC relies on before
// trying its fallback.
bool PaperSizeMm(int32_t code, double* width, double* height) {
  double w = 0, h = 0;
  switch (code) {
    case 1: w = 215.9, h = 279.4; break;
    case 3: w = 279.4, h = 431.8; break;
    case 5: w = 215.9, h = 355.6; break;
    case 8: w = 297, h = 420; break;
    case 9: w = 210, h = 297; break;
    case 11: w = 148, h = 210; break;
    case 66: w = 420, h = 594; break;
    default: return false;
  }
  if (width) *width = w;
  if (height) *height = h;
  return true;
}

// Makes a DC that answers questions about a printer but has no image or painter to draw with. An
// empty queue name means the default printer, and null comes back when no such printer exists. The
// DC owns the QPrinter.
HDC CreatePrinterIC(const PrinterSetup& s) {
  EnsureApplication();
  std::unique_ptr<QPrinter> p;
  if (s.pdf) {
    p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
  } else {
    QPrinterInfo info = s.queue.empty() ? QPrinterInfo::defaultPrinter()
                                        : QPrinterInfo::printerInfo(QString::fromStdString(s.queue));
    if (info.isNull()) return nullptr;
    p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  }
  double w = 0, h = 0;
  // With code 256 the size comes from the setup in tenths of a millimetre: a paperWidth of 2100
  // gives 210.0 mm. If either length is missing the code is looked up, is not found, and the sheet
  // becomes 210 x 297 mm.
  if (s.paperSize == 256 && s.paperLength > 0 && s.paperWidth > 0) {
    w = s.paperWidth / 10.0;
    h = s.paperLength / 10.0;
  } else if (!PaperSizeMm(s.paperSize, &w, &h)) {
    PaperSizeMm(9, &w, &h);
  }
  // The size passed is always the upright one; QPageLayout swaps the sides for landscape. Swapping
  // w and h here as well would turn the sheet twice.
  p->setPageLayout(QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Millimeter),
                               s.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                               QMarginsF(0, 0, 0, 0)));
  Dc* dc = NewDc(Dc::kInfo);
  dc->printer = std::move(p);
  return dc;
}

bool IsPrinterDC(HDC dc) {
  if (!Valid(dc)) return false;
  if (dc->kind == Dc::kInfo) return true;
  return dc->kind == Dc::kPainter && dc->painter && dynamic_cast<QPrinter*>(dc->painter->device());
}

// Takes the DC out of the registry and lets go of its objects, which is also the moment when
// objects waiting for deletion can be deleted. It works for every DC kind, whereas ReleaseDC
// accepts window DCs only.
bool DeleteDC(HDC dc) {
  if (!Valid(dc)) return false;
  g_dcs.erase(dc);
  Release(dc->pen);
  Release(dc->brush);
  Release(dc->font);
  Release(dc->palette);
  if (dc->bitmap != &g_stockBitmap) Release(dc->bitmap);
  delete dc;
  return true;
}

int32_t GetDeviceCaps(HDC dc, int32_t index) {
  if (!Valid(dc)) return 0;
  QPaintDevice* dev = nullptr;
  QPrinter* printer = nullptr;
  if (dc->kind == Dc::kInfo) {
    printer = dc->printer.get();
    dev = printer;
  } else if (dc->kind == Dc::kPainter && dc->painter) {
    dev = dc->painter->device();
    printer = dynamic_cast<QPrinter*>(dev);
  }
  if (dev) {
    // The paper is the whole sheet and the page is the part that can be printed on. HORZRES and
    // VERTRES come from the page, PHYSICALWIDTH and PHYSICALHEIGHT from the paper, and the offsets
    // are the distance between their corners. A device that is not a printer has one rectangle for
    // both.
    QRect paper = printer ? printer->paperRect(QPrinter::DevicePixel).toRect() : QRect(0, 0, dev->width(), dev->height());
    QRect page = printer ? printer->pageRect(QPrinter::DevicePixel).toRect() : paper;
    switch (index) {
      case HORZSIZE: return printer ? int32_t(std::lround(printer->pageRect(QPrinter::Millimeter).width())) : dev->widthMM();
      case VERTSIZE: return printer ? int32_t(std::lround(printer->pageRect(QPrinter::Millimeter).height())) : dev->heightMM();
      case HORZRES: return page.width();
      case VERTRES: return page.height();
      case BITSPIXEL: return 24;
      case PLANES: return 1;
      case NUMCOLORS: return -1;
      case RASTERCAPS: return 0x0001 | 0x0008 | 0x0800;  // blit, bitmaps, stretch
      case LOGPIXELSX: return printer ? printer->resolution() : dev->logicalDpiX();
      case LOGPIXELSY: return printer ? printer->resolution() : dev->logicalDpiY();
      case SIZEPALETTE: return 0;
      case NUMRESERVED: return 0;
      case COLORRES: return 24;
      case PHYSICALWIDTH: return paper.width();
      case PHYSICALHEIGHT: return paper.height();
      case PHYSICALOFFSETX: return page.left() - paper.left();
      case PHYSICALOFFSETY: return page.top() - paper.top();
      default: return 0;
    }
  }
  QImage* img = dc->RawImage();  // only its size
  RECT d = DesktopRect();
  switch (index) {
    // A window DC reports the desktop's size and not that of its window; a memory DC reports the
    // size of its bitmap.
    case HORZRES: return dc->kind == Dc::kWindow ? d.right - d.left : (img ? img->width() : 0);
    case VERTRES: return dc->kind == Dc::kWindow ? d.bottom - d.top : (img ? img->height() : 0);
    // Millimetres at the 96 dots per inch reported below: pixels * 25.4 / 96, kept in whole
    // numbers. A width of 1920 gives 1920 * 254 / 960 = 508.
    case HORZSIZE: return (d.right - d.left) * 254 / 960;
    case VERTSIZE: return (d.bottom - d.top) * 254 / 960;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return 0x0001 | 0x0008 | 0x0800;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    case COLORRES: return 24;
    default: return 0;
  }
}

SIZE DcImageSize(HDC dc) {
  if (!Valid(dc)) return {0, 0};
  if (QImage* img = dc->RawImage()) return {img->width(), img->height()};
  return {0, 0};
}

COLORREF GetPixel(HDC dc, int32_t x, int32_t y) {
  if (!Valid(dc)) return CLR_INVALID;
  // Image rather than RawImage, so that a fill still pending shows in the colour read.
  QImage* img = dc->Image();
  if (!img || x < 0 || y < 0 || x >= img->width() || y >= img->height()) return CLR_INVALID;
  if (dc->hasClip && !dc->clip.contains(QPoint(x, y))) return CLR_INVALID;
  return ToColorRef(img->pixel(x, y));
}

COLORREF SetPixel(HDC dc, int32_t x, int32_t y, COLORREF c) {
  if (!Valid(dc)) return CLR_INVALID;
  Raster r;
  if (!r.Begin(dc, R2_COPYPEN, dc->Resolve(c))) return CLR_INVALID;
  r.Put(x, y);
  dc->Touched();
  return c;
}

// Returns the object that was selected before, so the caller can put it back. Bitmaps go into
// memory DCs only; palettes are refused here and go through SelectPalette.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ o) {
  if (!Valid(dc) || !o) return nullptr;
  Object* old = nullptr;
  switch (o->kind) {
    case Object::kPen: old = dc->pen; dc->pen = static_cast<Pen*>(o); break;
    case Object::kBrush: old = dc->brush; dc->brush = static_cast<Brush*>(o); break;
    case Object::kFont: old = dc->font; dc->font = static_cast<Font*>(o); break;
    case Object::kBitmap:
      if (dc->kind != Dc::kMemory) return nullptr;
      old = dc->bitmap;
      dc->bitmap = static_cast<Bitmap*>(o);
      break;
    default: return nullptr;
  }
  // Hold comes before Release because both may be the same object. Selecting an object again that
  // waits for deletion would otherwise drop its count to zero and delete it while the DC points to
  // it.
  Hold(o);
  Release(old);
  return old;
}

// ---- palettes ----------------------------------------------------------------

HPALETTE CreatePalette(uint16_t, uint16_t count, const PALETTEENTRY* e) {
  // Dc::Resolve falls back to entry 0 for an index that is out of range, so a palette must have at
  // least one entry.
  if (count == 0) return nullptr;
  auto* p = new Palette;
  p->entries.assign(e, e + count);
  return p;
}

uint32_t SetPaletteEntries(HPALETTE o, uint32_t start, uint32_t count, const PALETTEENTRY* e) {
  auto* p = As<Palette>(o, Object::kPalette);
  if (!p || start >= p->entries.size()) return 0;
  // Cut to the entries that exist, since a palette does not grow: with 16 entries, start 10 and
  // count 20, six are written and 6 is returned.
  count = std::min<uint32_t>(count, uint32_t(p->entries.size()) - start);
  std::copy(e, e + count, p->entries.begin() + start);
  return count;
}

uint32_t GetPaletteEntries(HPALETTE o, uint32_t start, uint32_t count, PALETTEENTRY* e) {
  auto* p = As<Palette>(o, Object::kPalette);
  if (!p) return 0;
  // Without a target buffer the call answers how many entries the palette has.
  if (!e) return uint32_t(p->entries.size());
  if (start >= p->entries.size()) return 0;
  count = std::min<uint32_t>(count, uint32_t(p->entries.size()) - start);
  std::copy(p->entries.begin() + start, p->entries.begin() + start + count, e);
  return count;
}

// Compares by the sum of squared differences of red, green and blue. Only a strictly smaller
// distance replaces the best one, so the lowest index wins a tie, and an exact match ends the
// search.
uint32_t GetNearestPaletteIndex(HPALETTE o, COLORREF c) {
  auto* p = As<Palette>(o, Object::kPalette);
  if (!p) return CLR_INVALID;
  uint32_t best = 0;
  long bestD = -1;
  for (uint32_t i = 0; i < p->entries.size(); ++i) {
    const PALETTEENTRY& e = p->entries[i];
    long dr = long(e.peRed) - GetRValue(c), dg = long(e.peGreen) - GetGValue(c), db = long(e.peBlue) - GetBValue(c);
    long d = dr * dr + dg * dg + db * db;
    if (bestD < 0 || d < bestD) bestD = d, best = i;
    if (d == 0) break;
  }
  return best;
}

HPALETTE SelectPalette(HDC dc, HPALETTE o, bool) {
  auto* p = As<Palette>(o, Object::kPalette);
  if (!Valid(dc) || !p) return nullptr;
  Palette* old = dc->palette;
  dc->palette = p;
  Hold(p);
  Release(old);
  return old;
}

// The images hold full RGB and colours are resolved when something is drawn, so there is nothing
// to map and zero entries change.
uint32_t RealizePalette(HDC dc) { return Valid(dc) ? 0 : CLR_INVALID; }

uint32_t GetSystemPaletteEntries(HDC, uint32_t, uint32_t, PALETTEENTRY*) { return 0; }

bool UpdateColors(HDC dc) { return Valid(dc); }

// Turns a COLORREF, which has red in its low byte, into the 0xRRGGBB order of the images:
// 0x000000FF becomes 0xFF0000. A top byte of 1 marks a palette index in the low 16 bits, looked up
// in the DC's palette at the time of drawing; an index past the end takes entry 0.
uint32_t Dc::Resolve(COLORREF c) const {
  if ((c >> 24) == 1) {
    uint32_t i = c & 0xFFFF;
    if (i >= palette->entries.size()) i = 0;
    const PALETTEENTRY& e = palette->entries[i];
    return (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
  }
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// ---- regions -------------------------------------------------------------------

HRGN CreateRectRgn(int32_t l, int32_t t, int32_t r, int32_t b) {
  auto* g = new Region;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (r > l && b > t) g->region = QRegion(l, t, r - l, b - t);
  return g;
}

HRGN CreatePolygonRgn(const POINT* pts, int32_t count, int32_t mode) {
  auto* g = new Region;
  QPolygon poly;
  for (int32_t i = 0; i < count; ++i) poly << QPoint(pts[i].x, pts[i].y);
  // Fewer than three points enclose nothing, so the region stays empty but the handle is still
  // valid.
  if (count >= 3) g->region = QRegion(poly, mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  return g;
}

namespace {
int32_t Kind(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace

// The target must already exist. It may also be one of the sources, because the result is complete
// before it is assigned. RGN_COPY ignores b, which may then be null. The return value tells
// whether the result is empty, one rectangle or several.
int32_t CombineRgn(HRGN dst, HRGN a, HRGN b, int32_t mode) {
  auto* d = As<Region>(dst, Object::kRegion);
  auto* ra = As<Region>(a, Object::kRegion);
  auto* rb = As<Region>(b, Object::kRegion);
  if (!d || !ra || (mode != RGN_COPY && !rb)) return ERROR_REGION;
  switch (mode) {
    case RGN_AND: d->region = ra->region.intersected(rb->region); break;
    case RGN_OR: d->region = ra->region.united(rb->region); break;
    case RGN_XOR: d->region = ra->region.xored(rb->region); break;
    case RGN_DIFF: d->region = ra->region.subtracted(rb->region); break;
    case RGN_COPY: d->region = ra->region; break;
    default: return ERROR_REGION;
  }
  return Kind(d->region);
}

bool GetRgnBox(HRGN o, RECT* box) {
  auto* g = As<Region>(o, Object::kRegion);
  if (!g || !box) return false;
  QRect r = g->region.boundingRect();
  *box = g->region.isEmpty() ? RECT{0, 0, 0, 0} : RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  return true;
}

bool PtInRegion(HRGN o, int32_t x, int32_t y) {
  auto* g = As<Region>(o, Object::kRegion);
  return g && g->region.contains(QPoint(x, y));
}

int32_t SelectClipRgn(HDC dc, HRGN o) {
  if (!Valid(dc)) return ERROR_REGION;
  if (!o) {
    dc->hasClip = false;
    dc->clip = QRegion();
    // A size no image can have forces UpdateRasterClips to rebuild its list. That cache is keyed
    // by image size alone, so every change of the clip has to reset it like this.
    dc->rasterClipsFor = QSize(-1, -1);
    return SIMPLEREGION;
  }
  auto* g = As<Region>(o, Object::kRegion);
  if (!g) return ERROR_REGION;
  dc->rasterClipsFor = QSize(-1, -1);
  dc->hasClip = true;
  // The DC keeps its own QRegion value, so the caller may change or delete the region object
  // afterwards.
  dc->clip = g->region;
  return Kind(g->region);
}

HRGN GetClipRgnCopy(HDC dc) {
  if (!Valid(dc) || !dc->hasClip) return nullptr;
  auto* g = new Region;
  g->region = dc->clip;
  return g;
}

// Fills the region's rectangles with the DC's raster operation on an image, but as a plain fill on
// a painter. A null brush counts as success with nothing drawn. The painter's transform is reset
// so that region and clip are taken in device pixels.
bool FillRgn(HDC dc, HRGN o, HBRUSH ob) {
  auto* g = As<Region>(o, Object::kRegion);
  auto* b = As<Brush>(ob, Object::kBrush);
  if (!Valid(dc) || !g || !b) return false;
  if (b->null) return true;
  if (QPainter* p = dc->Painter()) {
    p->save();
    p->resetTransform();
    if (dc->hasClip) p->setClipRegion(dc->clip);
    for (const QRect& r : g->region) p->fillRect(r, QColor::fromRgb(dc->Resolve(b->colour)));
    p->restore();
    return true;
  }
  Raster r;
  if (!r.Begin(dc, dc->rop, dc->Resolve(b->colour))) return false;
  for (const QRect& q : g->region)
    for (int y = q.top(); y <= q.bottom(); ++y) r.Span(y, q.left(), q.right());
  dc->Touched();
  return true;
}

// ---- drawing state ----------------------------------------------------------------

int32_t SetROP2(HDC dc, int32_t rop) {
  // Raster::Apply uses rop - 1 as a table of four bits, so values outside R2_BLACK to R2_WHITE are
  // refused here.
  if (!Valid(dc) || rop < R2_BLACK || rop > R2_WHITE) return 0;
  // The swap stores the new value and leaves the old one in the parameter, which is then returned;
  // the setters below work alike.
  std::swap(dc->rop, rop);
  return rop;
}
int32_t GetROP2(HDC dc) { return Valid(dc) ? dc->rop : 0; }
int32_t SetBkMode(HDC dc, int32_t mode) {
  if (!Valid(dc)) return 0;
  std::swap(dc->bkMode, mode);
  return mode;
}
COLORREF SetBkColor(HDC dc, COLORREF c) {
  if (!Valid(dc)) return CLR_INVALID;
  std::swap(dc->bkColour, c);
  return c;
}
COLORREF SetTextColor(HDC dc, COLORREF c) {
  if (!Valid(dc)) return CLR_INVALID;
  std::swap(dc->textColour, c);
  return c;
}
uint32_t SetTextAlign(HDC dc, uint32_t a) {
  if (!Valid(dc)) return 0xFFFFFFFFu;
  std::swap(dc->textAlign, a);
  return a;
}
int32_t SetPolyFillMode(HDC dc, int32_t mode) {
  if (!Valid(dc)) return 0;
  std::swap(dc->polyFillMode, mode);
  return mode;
}
int32_t SetStretchBltMode(HDC dc, int32_t mode) {
  if (!Valid(dc)) return 0;
  std::swap(dc->stretchMode, mode);
  return mode;
}

// ---- rasteriser -------------------------------------------------------------------

namespace {

// The DC's clip rectangles met with the image, and their bounds.
void UpdateRasterClips(Dc* dc, const QImage& image) {
  // The list is rebuilt only when the image's size has changed or SelectClipRgn has reset the key,
  // so a run of small drawing calls does not cut the region again each time.
  if (dc->rasterClipsFor == image.size()) return;
  QRect all(0, 0, image.width(), image.height());
  std::vector<QRect>& list = dc->rasterClips;
  list.clear();
  if (!dc->hasClip) {
    list.push_back(all);
  } else {
    for (const QRect& r : dc->clip) {
      // Cutting to the image is what lets Span, Line and Transfer write pixels without testing the
      // image's edges.
      QRect c = r.intersected(all);
      if (!c.isEmpty()) list.push_back(c);
    }
  }
  dc->rasterBox = list.empty() ? QRect() : list[0];
  for (const QRect& c : list) dc->rasterBox = dc->rasterBox.united(c);
  dc->rasterClipsFor = image.size();
}

// A solid fill of the rectangle [l, r] x [t, b] through the DC's clip, kept
// as the image's pending fill instead of written; false when the DC has no
// image to keep it for. A pending fill the new one does not cover is written
// first.
bool DeferFill(Dc* dc, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t colour) {
  // RawImage and not Image: asking for Image would settle the pending fill that this function
  // hopes to replace.
  QImage* img = dc->RawImage();
  PendingFill* fill = dc->Fill();
  if (!img || img->isNull() || !fill) return false;
  UpdateRasterClips(dc, *img);
  // Both ends are inclusive, so l > r means no columns. Returning true tells the caller that the
  // fill is dealt with, as it also does below when the clip leaves nothing.
  if (l > r || t > b) return true;
  const QRect want(QPoint(l, t), QPoint(r, b));
  std::vector<QRect> rects;
  for (const QRect& c : dc->rasterClips) {
    const QRect x = c.intersected(want);
    if (!x.isEmpty()) rects.push_back(x);
  }
  if (rects.empty()) return true;
  // An old rectangle may be forgotten only if one new rectangle hides it whole. If columns 0 to 99
  // are pending and 0 to 199 of the same rows are filled, the old fill is never written; if only
  // 50 to 60 are filled, the old one is written first. The image has a single pending colour, so
  // both cannot stay pending.
  for (const QRect& old : fill->rects)
    if (std::none_of(rects.begin(), rects.end(), [&](const QRect& n) { return n.contains(old); })) {
      SettleFill(*fill, *img);
      break;
    }
  fill->rects = std::move(rects);
  fill->colour = colour & 0xFFFFFF;
  return true;
}

// Drops the DC's pending fill when a copy (every pixel of dest met with the
// DC's clip written, whatever was there) overwrites all of it.
void DropOverwrittenFill(Dc* dc, const QRect& dest) {
  PendingFill* fill = dc->Fill();
  QImage* img = dc->RawImage();
  if (!fill || fill->Empty() || !img) return;
  UpdateRasterClips(dc, *img);
  // Each pending rectangle must lie inside the copy's target and inside one clip rectangle. One
  // that spans two clip rectangles is kept, and Image then writes it before the copy, which costs
  // time but gives the same picture.
  for (const QRect& r : fill->rects) {
    if (!dest.contains(r)) return;
    if (std::none_of(dc->rasterClips.begin(), dc->rasterClips.end(), [&](const QRect& c) { return c.contains(r); }))
      return;
  }
  fill->rects.clear();
}

}  // namespace

// Prepares the raster for one drawing call and must succeed before any other method is used. False
// means there is nothing to draw: no image, an empty clip, or R2_NOP. Many callers therefore still
// report success.
bool Raster::Begin(Dc* dc, int32_t rop_, uint32_t colour) {
  QImage* img = dc->Image();
  if (!img || img->isNull()) return false;
  // bits() detaches the image if its data is shared, so copies taken earlier keep their pixels.
  // The pointer holds only until the image is replaced or detached again.
  bits = reinterpret_cast<uint32_t*>(img->bits());
  stride = img->bytesPerLine() / 4;
  rop = rop_;
  pen = colour & 0xFFFFFF;
  UpdateRasterClips(dc, *img);
  clips = &dc->rasterClips;
  box = dc->rasterBox;
  if (clips->empty()) return false;
  return rop != R2_NOP;
}

// Combines the pen colour with the pixel d, and the result is made opaque.
uint32_t Raster::Apply(uint32_t d) const {
  uint32_t p = pen;
  d &= 0xFFFFFF;
  uint32_t out;
  switch (rop) {
    case R2_COPYPEN: out = p; break;
    case R2_XORPEN: out = p ^ d; break;
    case R2_NOT: out = ~d; break;
    case R2_BLACK: out = 0; break;
    case R2_WHITE: out = 0xFFFFFF; break;
    default: {
      // The four low bits of rop - 1 say for which combinations of pen bit and pixel bit the
      // result is 1. For a rop of 9, t is 8 and only p & d remains; for 7, t is 6, which gives (~p
      // & d) | (p & ~d), the exclusive or.
      uint32_t t = uint32_t(rop - 1);
      out = ((t & 1) ? (~p & ~d) : 0) | ((t & 2) ? (~p & d) : 0) | ((t & 4) ? (p & ~d) : 0) |
            ((t & 8) ? (p & d) : 0);
    }
  }
  return 0xFF000000u | (out & 0xFFFFFF);
}

void Raster::Put(int32_t x, int32_t y) {
  // The box rejects most outside points with one test. With a single clip rectangle the box is
  // that rectangle, so only a clip of several needs the search below.
  if (!box.contains(x, y)) return;
  if (clips->size() > 1) {
    bool in = false;
    for (const QRect& c : *clips)
      if (c.contains(x, y)) { in = true; break; }
    if (!in) return;
  }
  uint32_t& px = bits[size_t(y) * stride + x];
  px = Apply(px);
}

// Both ends are inclusive and may come in either order. A row or column range outside a clip
// rectangle leaves a > b and writes nothing, so callers may pass unclipped values.
void Raster::Span(int32_t y, int32_t x0, int32_t x1) {
  if (x0 > x1) std::swap(x0, x1);
  for (const QRect& c : *clips) {
    if (y < c.top() || y > c.bottom()) continue;
    int a = std::max(x0, c.left()), b = std::min(x1, c.right());
    uint32_t* row = bits + size_t(y) * stride;
    if (rop == R2_COPYPEN) {
      uint32_t v = 0xFF000000u | pen;
      for (int x = a; x <= b; ++x) row[x] = v;
    } else {
      for (int x = a; x <= b; ++x) row[x] = Apply(row[x]);
    }
  }
}

// Pixels of the line from (x0, y0) towards (x1, y1), the end point left out.
// Step i lies at the major coordinate start + i and the minor coordinate
// rounded half up; only the steps inside the clip box are visited.
void Raster::Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // The distance between two 32-bit coordinates may need 33 bits, so the arithmetic is done in 64.
  int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
  int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  // One step per pixel along the longer axis. From (0, 0) to (5, 2) there are five steps with
  // minor offsets 0, 0, 1, 1, 2, giving (0,0), (1,0), (2,1), (3,1), (4,2). Leaving the end out
  // means that joined segments touch their common point once, which matters for an exclusive or.
  int64_t n = std::max(adx, ady);
  if (n == 0) return;
  bool xMajor = adx >= ady;
  int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
  int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
  int sMajor = dMajor < 0 ? -1 : 1;
  int64_t lo = xMajor ? box.left() : box.top(), hi = xMajor ? box.right() : box.bottom();
  int64_t first, last;  // step range whose major coordinate lies in [lo, hi]
  // Steps before the box are skipped by calculation: a line from x = -100 in a box that starts at
  // 0 begins at step 100, however far outside it starts.
  if (sMajor > 0) {
    first = std::max<int64_t>(0, lo - major0);
    last = std::min<int64_t>(n - 1, hi - major0);
  } else {
    first = std::max<int64_t>(0, major0 - hi);
    last = std::min<int64_t>(n - 1, major0 - lo);
  }
  if (first > last) return;
  int64_t num = std::llabs(dMinor), den = n;
  // The offset is counted away from the start point, so a tie also rounds away from it. A line
  // drawn backwards can take other pixels, so one drawn with exclusive or is erased by repeating
  // it in the same direction.
  int sMinor = dMinor < 0 ? -1 : 1;
  // minor offset at step i: floor((2 i num + den) / (2 den))
  int64_t off = 0, rem = den;  // at step 0
  if (first > 0) {
    // Brings the error term to the state it would have after first steps, so that a clipped line
    // takes the same pixels as the whole line would.
    int64_t acc = 2 * first * num + den;
    off = acc / (2 * den);
    rem = acc % (2 * den);
  }
  if (clips->size() == 1) {
    // One clip rectangle: the minor coordinate is checked inline and the
    // pixel written directly.
    const int64_t mlo = xMajor ? box.top() : box.left(), mhi = xMajor ? box.bottom() : box.right();
    const bool copy = rop == R2_COPYPEN;
    const uint32_t value = 0xFF000000u | pen;
    // Testing the two ends is enough, because the minor coordinate moves in one direction only
    // between them.
    if (std::min(minor0, minor0 + dMinor) >= mlo && std::max(minor0, minor0 + dMinor) <= mhi) {
      // The whole line lies inside the box across: no check per pixel, the
      // pixel pointer steps along the major axis and across on a carry.
      const ptrdiff_t stepMajor = xMajor ? sMajor : ptrdiff_t(sMajor) * stride;
      const ptrdiff_t stepMinor = xMajor ? ptrdiff_t(sMinor) * stride : sMinor;
      int64_t mj = major0 + sMajor * first, mn = minor0 + sMinor * off;
      uint32_t* px = xMajor ? bits + size_t(mn) * stride + size_t(mj) : bits + size_t(mj) * stride + size_t(mn);
      const int64_t twoNum = 2 * num, twoDen = 2 * den;
      for (int64_t i = first; i <= last; ++i) {
        *px = copy ? value : Apply(*px);
        px += stepMajor;
        rem += twoNum;
        // One carry per step is enough: num is at most den, so adding 2 * num to a remainder below
        // 2 * den passes that limit at most once.
        if (rem >= twoDen) {
          rem -= twoDen;
          px += stepMinor;
        }
      }
      return;
    }
    for (int64_t i = first; i <= last; ++i) {
      int64_t mj = major0 + sMajor * i, mn = minor0 + sMinor * off;
      if (mn >= mlo && mn <= mhi) {
        uint32_t& px = xMajor ? bits[size_t(mn) * stride + size_t(mj)] : bits[size_t(mj) * stride + size_t(mn)];
        px = copy ? value : Apply(px);
      }
      rem += 2 * num;
      while (rem >= 2 * den) rem -= 2 * den, ++off;
    }
    return;
  }
  // With several clip rectangles each pixel goes through Put, which looks for one that contains
  // it.
  for (int64_t i = first; i <= last; ++i) {
    int64_t mj = major0 + sMajor * i, mn = minor0 + sMinor * off;
    if (xMajor)
      Put(int32_t(mj), int32_t(mn));
    else
      Put(int32_t(mn), int32_t(mj));
    rem += 2 * num;
    while (rem >= 2 * den) rem -= 2 * den, ++off;
  }
}

// Scan-line fill of contours: pixel rows whose centre lies inside.
void Raster::Polygons(const std::vector<std::vector<QPointF>>& contours, bool winding) {
  double ymin = 1e300, ymax = -1e300;
  for (const auto& c : contours)
    for (const QPointF& p : c) ymin = std::min(ymin, p.y()), ymax = std::max(ymax, p.y());
  if (ymin > ymax) return;
  // The first row whose centre y + 0.5 is not above ymin and the last whose centre is not below
  // ymax, both kept within the clip box so that a huge polygon costs only its visible rows.
  int y0 = std::max<double>(box.top(), std::ceil(ymin - 0.5));
  int y1 = std::min<double>(box.bottom(), std::floor(ymax - 0.5));
  struct X { double x; int dir; };
  std::vector<X> xs;
  for (int y = y0; y <= y1; ++y) {
    double yc = y + 0.5;
    xs.clear();
    for (const auto& c : contours) {
      size_t n = c.size();
      for (size_t i = 0; i < n; ++i) {
        const QPointF& a = c[i];
        const QPointF& b = c[(i + 1) % n];
        if (a.y() == b.y()) continue;
        bool up = a.y() < b.y();
        double lo = up ? a.y() : b.y(), hi = up ? b.y() : a.y();
        // An edge owns its upper end but not its lower one. Where two edges meet at a vertex on
        // the row's centre, a passing contour is counted once, so inside and outside do not get
        // swapped. Horizontal edges are skipped above because they have no crossing.
        if (yc < lo || yc >= hi) continue;
        xs.push_back({a.x() + (yc - a.y()) * (b.x() - a.x()) / (b.y() - a.y()), up ? 1 : -1});
      }
    }
    std::sort(xs.begin(), xs.end(), [](const X& p, const X& q) { return p.x < q.x; });
    int count = 0;
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
      // For winding the directions are added up and a sum other than zero is inside; for even-odd
      // the crossings are counted and an odd number is inside.
      count += winding ? xs[k].dir : 1;
      bool inside = winding ? count != 0 : (count & 1);
      if (!inside) continue;
      // Limits the crossings to just outside the clip box before they become ints, since a
      // crossing far away might not fit into one.
      double xa = std::max<double>(xs[k].x, box.left() - 1), xb = std::min<double>(xs[k + 1].x, box.right() + 2);
      // A pixel belongs to the span when its centre lies in [xa, xb): crossings at 0.5 and 4.5
      // give columns 0 to 3. Spans that meet at a crossing share no pixel, so raster operations
      // that read the target apply once per pixel.
      int a = int(std::ceil(xa - 0.5)), b = int(std::ceil(xb - 0.5)) - 1;
      if (a <= b) Span(y, a, b);
    }
  }
}

// ---- drawing -----------------------------------------------------------------------

namespace {

// Builds the QPen for painter devices and for wide pens on images. PS_NULL gives no pen, and
// styles other than PS_DASH and PS_DOT draw a solid line.
QPen PainterPen(Dc* dc) {
  Pen* p = dc->pen;
  if (p->style == PS_NULL) return QPen(Qt::NoPen);
  QPen pen(QColor::fromRgb(dc->Resolve(p->colour)));
  pen.setWidth(p->width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  if (p->style == PS_DASH) pen.setStyle(Qt::DashLine);
  if (p->style == PS_DOT) pen.setStyle(Qt::DotLine);
  return pen;
}

// Painter set up for device pixels and the DC's clip; restored by the guard.
struct PainterScope {
  QPainter* p;
  PainterScope(Dc* dc, QPainter* painter) : p(painter) {
    p->save();
    p->resetTransform();
    p->setRenderHint(QPainter::Antialiasing, false);
    if (dc->hasClip) p->setClipRegion(dc->clip);
  }
  ~PainterScope() { p->restore(); }
};

// Wide pens on an image: drawn by the painter (copy only).
bool WidePenLine(Dc* dc, const QPolygon& pts) {
  QImage* img = dc->Image();
  if (!img) return false;
  QPainter p(img);
  // Declared after the painter, so it is destroyed first and its restore() still finds the painter
  // alive.
  PainterScope s(dc, &p);
  p.setPen(PainterPen(dc));
  p.drawPolyline(pts);
  dc->Touched();
  return true;
}

bool PenIsCosmetic(const Pen* p) { return p->width <= 1 && p->style != PS_NULL; }

}  // namespace

bool MoveToEx(HDC dc, int32_t x, int32_t y, POINT* previous) {
  if (!Valid(dc)) return false;
  if (previous) *previous = dc->pos;
  dc->pos = {x, y};
  return true;
}

bool LineTo(HDC dc, int32_t x, int32_t y) {
  if (!Valid(dc)) return false;
  POINT from = dc->pos;
  // The position moves before any test of the pen, so a null pen or a fully clipped line still
  // moves it.
  dc->pos = {x, y};
  if (dc->pen->style == PS_NULL) return true;
  if (QPainter* p = dc->Painter()) {
    PainterScope s(dc, p);
    p->setPen(PainterPen(dc));
    p->drawLine(from.x, from.y, x, y);
    return true;
  }
  if (!PenIsCosmetic(dc->pen)) return WidePenLine(dc, QPolygon({QPoint(from.x, from.y), QPoint(x, y)}));
  Raster r;
  if (!r.Begin(dc, dc->rop, dc->Resolve(dc->pen->colour))) return true;
  r.Line(from.x, from.y, x, y);
  dc->Touched();
  return true;
}

// Works from the given points alone and neither reads nor moves the DC's current position. On an
// image the last point stays undrawn, as Raster::Line leaves out its end.
bool Polyline(HDC dc, const POINT* pts, int32_t count) {
  if (!Valid(dc) || count < 2) return false;
  if (dc->pen->style == PS_NULL) return true;
  if (QPainter* p = dc->Painter()) {
    PainterScope s(dc, p);
    p->setPen(PainterPen(dc));
    QPolygon poly;
    for (int32_t i = 0; i < count; ++i) poly << QPoint(pts[i].x, pts[i].y);
    p->drawPolyline(poly);
    return true;
  }
  if (!PenIsCosmetic(dc->pen)) {
    QPolygon poly;
    for (int32_t i = 0; i < count; ++i) poly << QPoint(pts[i].x, pts[i].y);
    return WidePenLine(dc, poly);
  }
  Raster r;
  if (!r.Begin(dc, dc->rop, dc->Resolve(dc->pen->colour))) return true;
  for (int32_t i = 0; i + 1 < count; ++i) r.Line(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
  dc->Touched();
  return true;
}

bool PolyPolyline(HDC dc, const POINT* pts, const uint32_t* counts, uint32_t polylines) {
  if (!Valid(dc) || !pts || !counts) return false;
  // All counts are checked before anything is drawn, so a bad one does not leave half a picture.
  for (uint32_t k = 0; k < polylines; ++k)
    if (counts[k] < 2) return false;
  if (dc->pen->style == PS_NULL || polylines == 0) return true;
  if (dc->Painter() || !PenIsCosmetic(dc->pen)) {
    for (uint32_t k = 0; k < polylines; pts += counts[k++]) Polyline(dc, pts, int32_t(counts[k]));
    return true;
  }
  // One raster serves all the lines, so the clip and the pending fill are dealt with once however
  // many lines there are.
  Raster r;
  if (!r.Begin(dc, dc->rop, dc->Resolve(dc->pen->colour))) return true;
  for (uint32_t k = 0; k < polylines; pts += counts[k++])
    for (uint32_t i = 0; i + 1 < counts[k]; ++i) r.Line(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
  dc->Touched();
  return true;
}

bool Rectangle(HDC dc, int32_t l, int32_t t, int32_t rt, int32_t b) {
  if (!Valid(dc)) return false;
  if (l > rt) std::swap(l, rt);
  if (t > b) std::swap(t, b);
  // Right and bottom are exclusive: (10, 10, 20, 15) covers columns 10 to 19 and rows 10 to 14. An
  // empty rectangle is a success with nothing drawn.
  if (rt - l < 1 || b - t < 1) return true;
  if (QPainter* p = dc->Painter()) {
    PainterScope s(dc, p);
    if (!dc->brush->null) p->fillRect(QRect(l, t, rt - l, b - t), QColor::fromRgb(dc->Resolve(dc->brush->colour)));
    if (dc->pen->style != PS_NULL) {
      p->setPen(PainterPen(dc));
      // One less in each direction, because QPainter's outline with a thin pen reaches one pixel
      // beyond the rectangle it is given.
      p->drawRect(QRect(l, t, rt - l - 1, b - t - 1));
    }
    return true;
  }
  // A plain copy of one colour (a bar, the clearing of a draw area) is kept
  // as the image's pending fill: the outline lies inside the filled rectangle.
  if (!dc->brush->null && dc->rop == R2_COPYPEN &&
      (dc->pen->style == PS_NULL || dc->Resolve(dc->pen->colour) == dc->Resolve(dc->brush->colour)) &&
      DeferFill(dc, l, t, rt - 1, b - 1, dc->Resolve(dc->brush->colour))) {
    dc->Touched();
    return true;
  }
  if (!dc->brush->null) {
    Raster r;
    if (r.Begin(dc, dc->rop, dc->Resolve(dc->brush->colour)))
      for (int y = std::max(t, r.box.top()); y <= std::min(b - 1, r.box.bottom()); ++y) r.Span(y, l, rt - 1);
  }
  if (dc->pen->style != PS_NULL) {
    Raster r;
    if (r.Begin(dc, dc->rop, dc->Resolve(dc->pen->colour))) {
      r.Span(t, l, rt - 1);
      // The top and bottom rows include the corners and the sides start one row further in. With
      // the tests for a height or width of one pixel, no outline pixel is written twice, which an
      // exclusive or would undo.
      if (b - 1 > t) r.Span(b - 1, l, rt - 1);
      for (int y = t + 1; y < b - 1; ++y) {
        r.Put(l, y);
        if (rt - 1 > l) r.Put(rt - 1, y);
      }
    }
  }
  dc->Touched();
  return true;
}

// Always a plain copy, whatever raster operation the DC has set, and the pen draws no outline.
// Returns 1 also when the brush is null or the rectangle is empty, and 0 only for bad arguments.
int32_t FillRect(HDC dc, const RECT* rc, HBRUSH ob) {
  auto* b = As<Brush>(ob, Object::kBrush);
  if (!Valid(dc) || !rc || !b) return 0;
  if (b->null || rc->right <= rc->left || rc->bottom <= rc->top) return 1;
  if (QPainter* p = dc->Painter()) {
    PainterScope s(dc, p);
    p->fillRect(QRect(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top),
                QColor::fromRgb(dc->Resolve(b->colour)));
    return 1;
  }
  if (DeferFill(dc, rc->left, rc->top, rc->right - 1, rc->bottom - 1, dc->Resolve(b->colour))) {
    dc->Touched();
    return 1;
  }
  Raster r;
  if (!r.Begin(dc, R2_COPYPEN, dc->Resolve(b->colour))) return 1;
  for (int y = std::max(rc->top, r.box.top()); y <= std::min(rc->bottom - 1, r.box.bottom()); ++y)
    r.Span(y, rc->left, rc->right - 1);
  dc->Touched();
  return 1;
}

bool PolyPolygon(HDC dc, const POINT* pts, const int32_t* counts, int32_t contours) {
  if (!Valid(dc) || contours < 1 || !pts || !counts) return false;
  std::vector<std::vector<QPointF>> cs;
  size_t k = 0;
  for (int32_t c = 0; c < contours; ++c) {
    std::vector<QPointF> v;
    for (int32_t i = 0; i < counts[c]; ++i, ++k) v.emplace_back(pts[k].x, pts[k].y);
    // A contour of fewer than two points is left out, but k has already moved past its points, so
    // the next contour starts at the right place.
    if (v.size() >= 2) cs.push_back(std::move(v));
  }
  bool winding = dc->polyFillMode == WINDING;
  if (QPainter* p = dc->Painter()) {
    PainterScope s(dc, p);
    QPainterPath path;
    path.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const auto& c : cs) {
      path.moveTo(c[0]);
      for (size_t i = 1; i < c.size(); ++i) path.lineTo(c[i]);
      path.closeSubpath();
    }
    if (!dc->brush->null) p->fillPath(path, QColor::fromRgb(dc->Resolve(dc->brush->colour)));
    if (dc->pen->style != PS_NULL) p->strokePath(path, PainterPen(dc));
    return true;
  }
  // Vertices at pixel centres, so that the fill covers the pixels a polygon
  // through those points encloses.
  for (auto& c : cs)
    for (QPointF& q : c) q += QPointF(0.5, 0.5);
  // The fill leaves out the right and bottom edges: a square from (0, 0) to (4, 4) fills pixels 0
  // to 3 both ways, and the outline drawn after it covers the row and column at 4.
  if (!dc->brush->null) {
    Raster r;
    if (r.Begin(dc, dc->rop, dc->Resolve(dc->brush->colour))) r.Polygons(cs, winding);
  }
  if (dc->pen->style != PS_NULL) {
    Raster r;
    if (r.Begin(dc, dc->rop, dc->Resolve(dc->pen->colour)))
      for (const auto& c : cs)
        for (size_t i = 0; i < c.size(); ++i) {
          const QPointF& a = c[i];
          const QPointF& b = c[(i + 1) % c.size()];
          r.Line(int(a.x()), int(a.y()), int(b.x()), int(b.y()));
        }
  }
  dc->Touched();
  return true;
}

bool Polygon(HDC dc, const POINT* pts, int32_t count) { return PolyPolygon(dc, pts, &count, 1); }

// ---- block transfers -----------------------------------------------------------------

namespace {

// The top byte of the result has no meaning, for instance after ~s, so the caller masks it. An
// operation not listed acts as SRCCOPY.
uint32_t Rop3Pixel(uint32_t rop, uint32_t s, uint32_t d) {
  switch (rop) {
    case SRCCOPY: return s;
    case SRCINVERT: return s ^ d;
    case SRCAND: return s & d;
    case SRCPAINT: return s | d;
    case NOTSRCCOPY: return ~s;
    case DSTINVERT: return ~d;
    case BLACKNESS: return 0;
    case WHITENESS: return 0xFFFFFF;
    default: return s;
  }
}

// Copies n pixels, each made opaque, four at a time. Long rows are written
// past the caches (a picture of a frame is not read again soon).
void CopyOpaque(uint32_t* d, const uint32_t* s, int n) {
  typedef uint32_t Quad __attribute__((vector_size(16)));
  const Quad opaque = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
  int i = 0;
#if defined(__SSE2__)
  if (n >= 256) {
    // Brings the target to a multiple of 16, which the streaming store requires. The source may
    // then still be unaligned, so it is read with the unaligned load.
    for (; i < n && (reinterpret_cast<uintptr_t>(d + i) & 15) != 0; ++i) d[i] = 0xFF000000u | s[i];
    const __m128i o = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= n; i += 4)
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + i),
                       _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), o));
    // Streaming stores are weakly ordered; the fence makes them complete before any store that
    // follows.
    _mm_sfence();
  }
#endif
  for (; i + 4 <= n; i += 4) {
    Quad q;
    std::memcpy(&q, s + i, sizeof q);
    q |= opaque;
    std::memcpy(d + i, &q, sizeof q);
  }
  for (; i < n; ++i) d[i] = 0xFF000000u | s[i];
}

// Source pixels of [a, to] (target columns; the source column is the target
// column + off) copied opaque, those under the source's pending fill in the
// fill's colour.
void CopyOpaqueThroughFill(uint32_t* row, const uint32_t* s, int a, int to, int off, const PendingFill* fill,
                           int sy) {
  // Each pass copies up to the next pending rectangle and then fills that one. With a = 0, to = 9,
  // off = 5 and pending source columns 8 to 10, target columns 0 to 2 are copied, 3 to 5 filled,
  // and the second pass copies 6 to 9 and returns.
  while (a <= to) {
    // The pending rectangle of this source row that comes first from a.
    int from = to + 1, upto = to;
    if (fill)
      for (const QRect& r : fill->rects) {
        if (sy < r.top() || sy > r.bottom() || r.right() - off < a || r.left() - off > to) continue;
        const int l = std::max(a, r.left() - off);
        if (l < from || (l == from && r.right() - off > upto)) from = l, upto = std::min(to, r.right() - off);
      }
    if (from > a) CopyOpaque(row + a, s + a + off, from - a);
    if (from > to) return;
    FillRow(row + from, upto - from + 1, 0xFF000000u | fill->colour);
    a = upto + 1;
  }
}

// srcFill: the source's pending fill, when the source image was not settled
// (a plain straight copy reads the fill's colour under it).
bool Transfer(Dc* dst, int32_t x, int32_t y, int32_t w, int32_t h, const QImage& src, int32_t sx,
              int32_t sy, int32_t sw, int32_t sh, uint32_t rop, const PendingFill* srcFill = nullptr) {
  if (w == 0 || h == 0) return true;
  if (QPainter* p = dst->Painter()) {
    PainterScope s(dst, p);
    QImage part = src.copy(QRect(std::min(sx, sx + sw), std::min(sy, sy + sh), std::abs(sw), std::abs(sh)));
    if (rop == NOTSRCCOPY) part.invertPixels();
    p->setRenderHint(QPainter::SmoothPixmapTransform, dst->stretchMode == HALFTONE);
    p->drawImage(QRect(std::min(x, x + w), std::min(y, y + h), std::abs(w), std::abs(h)),
                 part.mirrored(sw * w < 0, sh * h < 0));
    return true;
  }
  // Normalised rectangles; a sign difference mirrors the picture.
  const int aw = std::abs(w), ah = std::abs(h), asw = std::abs(sw), ash = std::abs(sh);
  const int dx0 = w < 0 ? x + w : x, dy0 = h < 0 ? y + h : y;
  // A plain copy writes every pixel of its rectangle inside the clip.
  if (rop == SRCCOPY) DropOverwrittenFill(dst, QRect(dx0, dy0, aw, ah));
  QImage* img = dst->Image();
  if (!img) return false;
  Raster r;
  // The raster is used here for its clip list and box only, and the pixels are written directly
  // below. False means that the clip is empty.
  if (!r.Begin(dst, R2_COPYPEN, 0)) return true;
  const int sx0 = sw < 0 ? sx + sw : sx, sy0 = sh < 0 ? sy + sh : sy;
  const bool flipX = (w < 0) != (sw < 0), flipY = (h < 0) != (sh < 0);
  // The source column of each destination column (-1 outside the source);
  // one to one when the widths agree and nothing is mirrored.
  const bool straight = asw == aw && !flipX;
  std::vector<int> column;
  if (!straight) {
    column.resize(size_t(aw));
    for (int i = 0; i < aw; ++i) {
      // Takes the nearest source column by rounding down: 4 columns shrunk to 2 use 0 and 2, and 2
      // stretched to 4 use 0, 0, 1, 1. The product is 64-bit because two large widths can exceed
      // an int.
      int si = int(int64_t(i) * asw / aw);
      if (flipX) si = asw - 1 - si;
      const int sxx = sx0 + si;
      column[size_t(i)] = sxx >= 0 && sxx < src.width() ? sxx : -1;
    }
  }
  const uint32_t kOpaque = 0xFF000000u;
  std::vector<std::pair<int, int>> spans;  // destination columns a row takes, first to last
  for (int j = 0; j < ah; ++j) {
    const int dy = dy0 + j;
    if (dy < r.box.top() || dy > r.box.bottom()) continue;
    // The row's columns inside the picture and the clip (its rectangles
    // may overlap: each pixel is written once).
    spans.clear();
    for (const QRect& c : *r.clips)
      if (dy >= c.top() && dy <= c.bottom()) {
        const int a = std::max(c.left(), dx0), b = std::min(c.right(), dx0 + aw - 1);
        if (a <= b) spans.push_back({a, b});
      }
    if (spans.empty()) continue;
    if (spans.size() > 1) {
      // Sorted by first column, overlapping or touching spans become neighbours and are merged in
      // one pass, with k as the last span kept.
      std::sort(spans.begin(), spans.end());
      size_t k = 0;
      for (size_t m = 1; m < spans.size(); ++m)
        if (spans[m].first <= spans[k].second + 1) spans[k].second = std::max(spans[k].second, spans[m].second);
        else spans[++k] = spans[m];
      spans.resize(k + 1);
    }
    int sj = int(int64_t(j) * ash / ah);
    if (flipY) sj = ash - 1 - sj;
    const int syy = sy0 + sj;
    uint32_t* row = reinterpret_cast<uint32_t*>(img->scanLine(dy));
    const uint32_t* s = (syy >= 0 && syy < src.height()) ? reinterpret_cast<const uint32_t*>(src.constScanLine(syy)) : nullptr;
    for (const auto& span : spans) {
      int a = span.first;
      const int b = span.second;
      // A straight copy of the part of the span that the source covers;
      // the rest (and every other operation) pixel by pixel.
      if (straight && rop == SRCCOPY && s) {
        // The target columns the source can supply. With dx0 = 100 and sx0 = -5, source column 0
        // lands on 105, so 100 to 104 are written black, as are columns past the source's right
        // edge.
        const int from = std::max(a, dx0 - sx0), to = std::min(b, dx0 - sx0 + src.width() - 1);
        for (; a < from && a <= b; ++a) row[a] = kOpaque;
        if (a <= to) {
          if (srcFill) CopyOpaqueThroughFill(row, s, a, to, sx0 - dx0, srcFill, syy);
          else CopyOpaque(row + a, s + (a + sx0 - dx0), to - a + 1);
          a = to + 1;
        }
        for (; a <= b; ++a) row[a] = kOpaque;
        continue;
      }
      for (int dx = a; dx <= b; ++dx) {
        const int i = dx - dx0;
        const int sxx = straight ? (sx0 + i >= 0 && sx0 + i < src.width() ? sx0 + i : -1) : column[size_t(i)];
        // Outside the source the value is 0 and the operation still applies: SRCINVERT leaves the
        // target as it is there, and NOTSRCCOPY writes white.
        const uint32_t sv = s && sxx >= 0 ? s[sxx] & 0xFFFFFF : 0;
        row[dx] = kOpaque | (Rop3Pixel(rop, sv, row[dx] & 0xFFFFFF) & 0xFFFFFF);
      }
    }
  }
  dst->Touched();
  return true;
}

// The target rectangle (through the clip) in one colour, as a copy out of a
// source of that colour writes it.
bool FillThrough(Dc* dst, const QRect& dest, uint32_t colour) {
  if (QPainter* p = dst->Painter()) {
    PainterScope s(dst, p);
    p->fillRect(dest, QColor::fromRgb(colour));
    return true;
  }
  if (!dst->RawImage()) return false;
  DropOverwrittenFill(dst, dest);
  Raster r;
  if (!r.Begin(dst, R2_COPYPEN, colour)) return true;
  for (int y = std::max(dest.top(), r.box.top()); y <= std::min(dest.bottom(), r.box.bottom()); ++y)
    r.Span(y, dest.left(), dest.right());
  dst->Touched();
  return true;
}

}  // namespace

bool StretchBlt(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx,
                int32_t sy, int32_t sw, int32_t sh, uint32_t rop) {
  if (!Valid(dst)) return false;
  // These operations do not look at the source, so they are handled before src is checked and the
  // caller may pass none. The 1 x 1 image only satisfies Transfer's parameters.
  if (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT) {
    QImage dummy(1, 1, QImage::Format_RGB32);
    return Transfer(dst, x, y, w, h, dummy, 0, 0, 1, 1, rop);
  }
  if (!Valid(src) || sw == 0 || sh == 0) return false;
  // A plain copy out of a part of the source still to be filled is a fill of
  // the target: the source stays as it is and the target is passed once.
  if (PendingFill* fill = src->Fill(); rop == SRCCOPY && fill && !fill->Empty() && w != 0 && h != 0) {
    const QRect from(std::min(sx, sx + sw), std::min(sy, sy + sh), std::abs(sw), std::abs(sh));
    // One pending rectangle must hold the whole source area. Its colour is then the same
    // everywhere, so scaling and mirroring make no difference.
    if (std::any_of(fill->rects.begin(), fill->rects.end(), [&](const QRect& r) { return r.contains(from); }))
      return FillThrough(dst, QRect(std::min(x, x + w), std::min(y, y + h), std::abs(w), std::abs(h)),
                         fill->colour);
  }
  // A straight plain copy out of another image reads the source's pending
  // fill as it goes instead of writing it first.
  QImage* raw = src->RawImage();
  // Transfer honours the source's fill only in its straight SRCCOPY path on images, so each
  // condition here guards that path; any other would read pixels the fill has not reached yet.
  // Source and target must differ, since Transfer settles or drops the target's fill before it
  // copies.
  if (PendingFill* fill = src->Fill(); raw && raw != dst->RawImage() && !dst->Painter() && rop == SRCCOPY && fill &&
                                       !fill->Empty() && sw == w && sh == h)
    return Transfer(dst, x, y, w, h, *raw, sx, sy, sw, sh, rop, fill);
  QImage* s = src->Image();
  if (!s) return false;
  // Compares the images and not the DCs, so two DCs on the same window or bitmap are caught too.
  // Reading from a detached copy keeps an overlapping move, such as scrolling, from picking up
  // pixels it has just written.
  if (s == dst->RawImage()) {
    QImage copy = *s;
    copy.detach();
    return Transfer(dst, x, y, w, h, copy, sx, sy, sw, sh, rop);
  }
  return Transfer(dst, x, y, w, h, *s, sx, sy, sw, sh, rop);
}

bool BitBlt(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HDC src, int32_t sx, int32_t sy,
            uint32_t rop) {
  return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}

bool SetDIBits8(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* rows,
                const uint32_t* table) {
  if (!Valid(dst) || w <= 0 || h <= 0 || !rows || !table) return false;
  QImage img(w, h, QImage::Format_RGB32);
  // Rows are padded to a multiple of four bytes: a width of 5 takes 8 bytes, a width of 8 also
  // takes 8.
  size_t stride = (size_t(w) + 3) & ~size_t(3);
  for (int j = 0; j < h; ++j) {
    // The rows come bottom first: with h = 3, image row 0 is read from the third row of the data.
    // The table holds 0xRRGGBB values and needs an entry for each index that occurs in the rows.
    const uint8_t* src = rows + size_t(h - 1 - j) * stride;
    uint32_t* d = reinterpret_cast<uint32_t*>(img.scanLine(j));
    for (int i = 0; i < w; ++i) d[i] = 0xFF000000u | (table[src[i]] & 0xFFFFFF);
  }
  return Transfer(dst, x, y, w, h, img, 0, 0, w, h, SRCCOPY);
}

bool StretchBitmap(HDC dst, int32_t x, int32_t y, int32_t w, int32_t h, HBITMAP ob, bool invert) {
  auto* b = As<Bitmap>(ob, Object::kBitmap);
  if (!Valid(dst) || !b) return false;
  // Transfer is given the image without its pending fill, so the fill has to be in the pixels by
  // now.
  SettleFill(b->fill, b->image);
  return Transfer(dst, x, y, w, h, b->image, 0, 0, b->image.width(), b->image.height(),
                  invert ? NOTSRCCOPY : SRCCOPY);
}

}  // namespace gdi
