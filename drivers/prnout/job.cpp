// Print jobs of prnout: plot units turned by 90 degrees onto the page and
// centred on its printable area, drawn through the print layer's painter.
//
// The job's state: printState 0 (no job) -> 1 (document and first page
// started) or 2 (document start failed) -> 0 at EndPrinting, after a normal
// end as after an abort. The progress dialog is the user interface's; it is
// told the job's texts and its cancel button only sets a flag that the job
// reads at its next call, in its own thread.
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "device.h"
#include "platform/print/printjob.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
#include "prnout.h"

using namespace prnout;

namespace {

// Draws plot strokes, text, polygons and bitmaps onto one print job, held in a single shared
// PrintView. StartPrintingEx settles printer and paper, opens the job and works out scale and
// offsets; the drawing calls then map plot points to page pixels until EndPrinting finishes or
// aborts the job. Those calls pass through Printing, which is also where a cancel takes effect.
// Between StartFilling and EndFilling, lineOut collects points instead of stroking, and EndFilling
// paints the outline less its holes.
struct PrintView {
  adprint::PrintJob job;
  gdi::HDC dc = nullptr;
  int32_t sizeA = 0, sizeB = 0, unitsPerInch = 1016;
  int32_t dpiX = 0, dpiY = 0, pageW = 0, pageH = 0, pageWmm = 0, pageHmm = 0;
  float areaW = 0, areaH = 0;
  int32_t offX = 0, offY = 0;
  int32_t printState = 0;
  // 0 strokes lines at once, 1 waits for the first line of an outline, 2 extends the outline, 3
  // waits for the first line of a hole, 4 extends that hole.
  int32_t fillState = 0;
  std::vector<gdi::POINT> outline;
  gdi::COLORREF fillColour = 0;
  std::vector<int16_t> holeSizes{0};  // [0]: all hole points, then one per hole
  std::vector<gdi::POINT> holePoints;
  char deviceName[256] = {};

  // Page x comes from plot y and page y from plot x, both counted back from the far edge; that
  // makes the quarter turn. unitsPerInch divides here, so it must not be 0.
  double MapX(double plotY) const { return pageW - (plotY * dpiX / unitsPerInch - offX); }
  double MapY(double plotX) const { return pageH - (plotX * dpiY / unitsPerInch - offY); }
  gdi::POINT Map(int32_t x, int32_t y) const { return {int32_t(MapX(y)), int32_t(MapY(x))}; }

  // The size list keeps its element 0, because lineOut adds to it without a check and EndFilling
  // starts reading at 1.
  void ClearFill() {
    fillState = 0;
    outline.clear();
    holeSizes.assign(1, 0);
    holePoints.clear();
  }
};

PrintView& V() {
  static PrintView v;
  return v;
}

TPrnPrintDialog g_printDialog = nullptr;
TPrnSaveDialog g_saveDialog = nullptr;
TPrnProgress g_progress = nullptr;
void* g_progressContext = nullptr;
// Atomic because the cancel may come from another thread than the job's. It is cleared when a job
// starts and when one ends.
std::atomic<bool> g_cancel{false};

// The first character of a text tells its field: 0 document, 1 printer or file, 2 port or folder,
// 3 page. The pointer may refer to a temporary string, so the receiver must copy what it wants to
// keep.
void Progress(const std::string& text) {
  if (g_progress) g_progress(g_progressContext, text.c_str());
}

// The job's messages, in Czech with the caption "Tisk"; the names in them
// (printers, files) are platform texts, turned into the message's UTF-8.
void TopMost(const std::string& text) { Message(text, "Tisk", plat::MB_OK | plat::MB_ICONWARNING); }
std::string U8(const std::string& ansi) { return plat::AnsiToUtf8(ansi); }

// Reads a string whose first byte is its length, so no closing zero is needed; null gives an empty
// string.
std::string PStr(const uint8_t* s) { return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : std::string(); }

// Clamps instead of wrapping: -5 becomes 0 and 300 becomes 255.
uint8_t Channel(int32_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// Backslashes are turned in the folder but not in the name, and a separator is added just where
// the folder does not end with one. An empty folder gives the bare name.
std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  std::string f = folder;
  for (char& c : f)
    if (c == '\\') c = '/';
  return f.back() == '/' ? f + name : f + "/" + name;
}

// A cancel from the progress dialog ends the job here, in the job's thread.
bool Printing() {
  // EndPrinting sets the state to 0, so the next line then returns false and the drawing call
  // reports status 1.
  if (g_cancel.load() && V().printState != 0) EndPrinting(1);
  return V().printState == 1;
}

}  // namespace

extern "C" {

// The settings dialog goes to the device state, where GetDevMode uses it. Without a print dialog a
// start with port "OLD" ends with status 1.
void PrnoutSetDialogs(TPrnPrintDialog print, TPrnSaveDialog save, TPrnSettingsDialog settings) {
  g_printDialog = print;
  g_saveDialog = save;
  SetSettingsDialog(settings);
}

void PrnoutSetProgress(TPrnProgress progress, void* context) {
  g_progress = progress;
  g_progressContext = context;
}

void PrnoutCancel(void) { g_cancel.store(true); }

int32_t PrnoutPrintState(void) { return V().printState; }

// The port "OLD" sends the call through the print dialog, so the printer, orientation, paper and
// copies passed on here are placeholders that are not used.
void StartPrinting(gdi::HWND owner, int32_t sizeA, int32_t sizeB, int32_t unitsPerInch,
                   const uint8_t* documentName, const uint8_t* folder, int16_t* status) {
  char device[256] = "OLD";
  StartPrintingEx(owner, sizeA, sizeB, unitsPerInch, documentName, folder, device, "OLD", 1, 9, 0, 0, 1,
                  status);
}

void StartPrintingEx(gdi::HWND owner, int32_t sizeA, int32_t sizeB, int32_t unitsPerInch,
                     const uint8_t* documentName, const uint8_t* folder, char* deviceName,
                     const char* port, int32_t orientation, int32_t paperSize, int32_t paperLength,
                     int32_t paperWidth, int32_t copies, int16_t* status) {
  PrintView& v = V();
  int16_t dummy;
  if (!status) status = &dummy;
  *status = 1;
  // A job still open, or one whose start failed, is cleared away first, since there is one
  // PrintView for all jobs. The cancel flag is reset after that so an old cancel cannot end the
  // new job.
  if (v.printState != 0) EndPrinting(1);
  g_cancel.store(false);
  const std::string name = PStr(documentName), dir = PStr(folder);
  std::string portName = port ? port : "OLD";
  std::string device = deviceName ? std::string(deviceName, ::strnlen(deviceName, 255)) : std::string();
  std::string outFile, message;
  bool toFile = false;
  if (portName == "OLD") {
    if (!g_printDialog) return;  // no user interface: nothing chosen
    TPrnDialogChoice choice{};
    std::string current = CurrentPrinter().empty() ? DefaultPrinter() : CurrentPrinter();
    std::strncpy(choice.printer, current.c_str(), sizeof choice.printer - 1);
    choice.copies = 1;
    if (!g_printDialog(owner, &choice)) return;
    device.assign(choice.printer, ::strnlen(choice.printer, sizeof choice.printer));
    if (!SetPrintDevice(device.c_str())) message = "Neznámá tiskárna " + U8(device) + ".";
    if (DevSettings* s = Settings()) s->copies = choice.copies > 0 ? choice.copies : 1;
    if (std::string(choice.port) == "FILE:") {
      char path[1024] = {};
      if (!g_saveDialog ||
          !g_saveDialog(owner, "Tiskový výstup přesměrován do souboru.", (name + ".prn").c_str(), dir.c_str(), path))
        return;
      outFile = path;
      toFile = true;
    }
  } else {
    if (!PrinterExists(device) || !SetPrintDevice(device.c_str())) {
      message = "Neznámá tiskárna " + U8(device) + ".";
    } else if (DevSettings* s = Settings()) {
      s->copies = copies > 0 ? copies : 1;
      s->orientation = orientation == 2 ? 2 : 1;
      s->paperSize = paperSize;
      double w, h;
      // Code 256 takes the caller's own length and width if both are positive. Other codes are
      // looked up, and one without a known size keeps the dimensions already in the record.
      if (paperSize == 256 && paperLength > 0 && paperWidth > 0) {
        s->paperLength = paperLength;
        s->paperWidth = paperWidth;
      } else if (gdi::PaperSizeMm(paperSize, &w, &h)) {
        s->paperWidth = int32_t(w * 10);
        s->paperLength = int32_t(h * 10);
      }
      // The record was edited through the pointer, so the old context must go; GetPrnoutHDC then
      // builds one from the new values and thereby tests them.
      SettingsChanged();
      if (!GetPrnoutHDC()) message = "Tiskárnu " + U8(device) + " nelze připravit k tisku.";
    } else {
      message = "Informace o tiskárně nebyly nalezeny.";
    }
    if (portName == "FILE:") {
      toFile = true;
      outFile = JoinPath(dir, name + ".pdf");
    }
  }
  std::strncpy(v.deviceName, device.c_str(), sizeof v.deviceName - 1);
  // The PDF printer needs a file even when the port did not ask for one, so it gets the document's
  // name in the given folder.
  if (IsPdfPrinter(device) && outFile.empty()) {
    toFile = true;
    outFile = JoinPath(dir, name + ".pdf");
  }
  v.sizeA = sizeA;
  v.sizeB = sizeB;
  v.unitsPerInch = unitsPerInch;
  // Tested here because MapX and MapY divide by it. An earlier message has priority and is not
  // overwritten.
  if (unitsPerInch <= 0 && message.empty()) message = "Tisk na " + U8(device) + " nelze zahájit: chybné jednotky.";
  // This return leaves printState at 0, so no EndPrinting is needed after it.
  if (!message.empty()) {
    TopMost(message);
    return;
  }
  const DevSettings s = Settings() ? *Settings() : DevSettings{};
  adprint::PrintSetup setup;
  // The names here are platform texts (ANSI); the print layer opens the
  // file by its file-system name, so every letter of it reaches the disk.
  if (toFile)
    setup.file = plat::NativePath(outFile);
  else
    setup.printer = device;
  // The print layer takes the document name in UTF-8 (it goes into the
  // PDF's title and the spooler's job list); the drawing's name is a
  // platform text.
  setup.title = U8(toFile ? name + ".prn" : "Velmar - " + name + ".vx6");
  // The record holds the sheet upright in tenths of a millimetre; landscape swaps the sides, so A4
  // goes from 210 by 297 mm to 297 by 210.
  double w = s.paperWidth / 10.0, h = s.paperLength / 10.0;
  if (s.orientation == 2) std::swap(w, h);
  setup.paperWidthMm = w;
  setup.paperHeightMm = h;
  setup.landscape = s.orientation == 2;
  setup.copies = s.copies;
  setup.unitsPerInch = unitsPerInch;
  Progress("0" + name + ".vx6");
  if (toFile) {
    Progress("1" + outFile);
    Progress("2" + dir);
  } else {
    Progress("1" + device);
    Progress("2" + portName);
  }
  if (toFile) {
    // The configured output folder is made when it is missing; a file that
    // still cannot be made is named in the message.
    const size_t cut = outFile.find_last_of('/');
    // A cut at 0 means a file directly in the root, where there is no folder to make.
    if (cut != std::string::npos && cut > 0 && !plat::DirectoryExists(outFile.substr(0, cut)))
      plat::CreateDirectory(outFile.substr(0, cut));
  }
  // State 2 makes Printing refuse drawing calls until EndPrinting or the next start resets it;
  // EndPrinting then shows no second message.
  if (v.job.Begin(setup) != adprint::kPrintOk || !v.job.NativePainter()) {
    TopMost(toFile ? "Soubor " + U8(outFile) + " nelze vytvořit." : "Tisk na tiskárnu " + U8(device) + " nelze zahájit.");
    v.printState = 2;
    Progress("");
    return;
  }
  v.dc = gdi::CreatePainterDC(v.job.NativePainter());
  v.dpiX = gdi::GetDeviceCaps(v.dc, gdi::LOGPIXELSX);
  v.dpiY = gdi::GetDeviceCaps(v.dc, gdi::LOGPIXELSY);
  v.pageW = gdi::GetDeviceCaps(v.dc, gdi::HORZRES);
  v.pageH = gdi::GetDeviceCaps(v.dc, gdi::VERTRES);
  v.pageWmm = gdi::GetDeviceCaps(v.dc, gdi::HORZSIZE);
  v.pageHmm = gdi::GetDeviceCaps(v.dc, gdi::VERTSIZE);
  // The width comes from sizeB and the height from sizeA, matching the swapped axes of MapX and
  // MapY.
  v.areaW = float(v.dpiX) / float(unitsPerInch) * float(sizeB);
  v.areaH = float(v.dpiY) / float(unitsPerInch) * float(sizeA);
  // Half the difference between drawing and page, rounded; negative when the drawing is smaller.
  // With 600 dpi, 1016 units per inch, sizeB 5080 and a page of 4800 pixels, areaW is 3000 and
  // offX is -900. MapX then gives 3900 for plot y 0 and 900 for 5080, leaving 900 pixels on both
  // sides.
  v.offX = int32_t(std::floor((v.areaW - v.pageW) * 0.5 + 0.5));
  v.offY = int32_t(std::floor((v.areaH - v.pageH) * 0.5 + 0.5));
  v.ClearFill();
  Progress("3strana 1");
  // Set last, when scale, offsets and fill state are ready, since this value opens the drawing
  // calls.
  v.printState = 1;
  *status = 0;
}

void EndPrinting(int32_t abort) {
  PrintView& v = V();
  if (v.printState == 0) return;
  if (v.printState == 1) {
    // The order matters: End is not tried for an aborted or cancelled job, and a failing End also
    // leads to Abort and the message.
    if (abort || g_cancel.load() || v.job.End() != adprint::kPrintOk) {
      v.job.Abort();
      TopMost("Tisk byl přerušen.");
    }
  }
  if (v.dc) gdi::DeleteDC(v.dc);
  v.dc = nullptr;
  v.printState = 0;
  v.ClearFill();
  g_cancel.store(false);
  // A null text, unlike an empty one, tells the progress dialog that the job is over.
  if (g_progress) g_progress(g_progressContext, nullptr);
}

// What a line does depends on fillState. While filling, each line is expected to begin where the
// last one ended, since just its end point is added.
void lineOut(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t red, int32_t green, int32_t blue,
             float widthMm, int16_t* status) {
  PrintView& v = V();
  int16_t dummy;
  if (!status) status = &dummy;
  if (!Printing()) {
    *status = 1;
    return;
  }
  *status = 0;
  const gdi::COLORREF colour = gdi::RGB(Channel(red), Channel(green), Channel(blue));
  const gdi::POINT p1 = v.Map(x1, y1), p2 = v.Map(x2, y2);
  switch (v.fillState) {
    case 0: {
      // Millimetres to whole pixels: on a page of 4800 pixels and 200 mm, a pen of 0.25 mm becomes
      // 6 pixels.
      int32_t width = v.pageWmm > 0 ? int32_t(std::floor(v.pageW * widthMm / v.pageWmm + 0.5)) : 1;
      gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, width, colour);
      gdi::HGDIOBJ old = gdi::SelectObject(v.dc, pen);
      // The extra point one pixel to the right gives a stroke some length even when both ends fall
      // on the same pixel.
      const gdi::POINT pts[3] = {p1, p2, {p2.x + 1, p2.y}};
      gdi::Polyline(v.dc, pts, 3);
      // The old pen is put back first, because a GDI object must not be deleted while it is
      // selected.
      gdi::SelectObject(v.dc, old);
      gdi::DeleteObject(pen);
      break;
    }
    case 1:
      v.outline = {p1, p2};
      v.fillState = 2;
      break;
    case 2:
      v.outline.push_back(p2);
      // Each further line overwrites the colour, so the area is filled with that of the last
      // outline line.
      v.fillColour = colour;
      break;
    case 3:
      v.holePoints.push_back(p1);
      v.holePoints.push_back(p2);
      // A hole of four lines stores 2 points for the first and 1 for each other, so its own entry
      // and the total in element 0 both grow by 5.
      v.holeSizes[0] = int16_t(v.holeSizes[0] + 2);
      v.holeSizes.push_back(2);
      v.fillState = 4;
      break;
    case 4:
      v.holePoints.push_back(p2);
      v.holeSizes[0] = int16_t(v.holeSizes[0] + 1);
      v.holeSizes.back() = int16_t(v.holeSizes.back() + 1);
      break;
  }
}

// Point 1 is the start of the text, point 2 its end and point 3 gives the height by its distance
// from point 1. The mapped values stay unrounded.
void textOut(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, const char* utf8,
             int16_t* status) {
  PrintView& v = V();
  int16_t dummy;
  if (!status) status = &dummy;
  if (!Printing()) {
    *status = 1;
    return;
  }
  *status = 0;
  if (!utf8 || !*utf8) return;
  // Device pixels, y growing down the page.
  const double ax = v.MapX(y1), ay = v.MapY(x1), bx = v.MapX(y2), by = v.MapY(x2);
  const double cx = v.MapX(y3), cy = v.MapY(x3);
  const double length = std::hypot(bx - ax, by - ay), height = std::hypot(cx - ax, cy - ay);
  // The y difference is negated because page y grows downwards: from (100,100) to (100,50) gives
  // 90 degrees, text running up the page. Equal points give angle 0.
  const double angle = length > 0 ? std::atan2(-(by - ay), bx - ax) : 0.0;
  v.job.HiddenText(ax, ay, angle, height, length, utf8);
}

// The caller's points are mapped into a copy.
void polygn(int32_t contours, const int32_t* counts, const int32_t* points, int32_t red, int32_t green,
            int32_t blue, int16_t* status) {
  PrintView& v = V();
  int16_t dummy;
  if (!status) status = &dummy;
  if (!Printing()) {
    *status = 1;
    return;
  }
  *status = 0;
  // With nothing to draw the status stays 0, so an empty polygon counts as done.
  if (contours < 1 || !counts || !points) return;
  std::vector<int32_t> n(counts, counts + contours);
  size_t total = 0;
  for (int32_t& k : n) {
    // A negative count becomes 0 in the copy, so the total and the counts given to PolyPolygon
    // agree.
    if (k < 0) k = 0;
    total += size_t(k);
  }
  std::vector<gdi::POINT> pts(total);
  for (size_t i = 0; i < total; ++i) pts[i] = v.Map(points[2 * i], points[2 * i + 1]);
  const gdi::COLORREF colour = gdi::RGB(Channel(red), Channel(green), Channel(blue));
  gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, colour);
  gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
  gdi::HGDIOBJ op = gdi::SelectObject(v.dc, pen), ob = gdi::SelectObject(v.dc, brush);
  // With alternate filling, a contour lying inside another is left open as a hole.
  gdi::SetPolyFillMode(v.dc, gdi::ALTERNATE);
  gdi::PolyPolygon(v.dc, pts.data(), n.data(), contours);
  gdi::SelectObject(v.dc, op);
  gdi::SelectObject(v.dc, ob);
  gdi::DeleteObject(pen);
  gdi::DeleteObject(brush);
}

void StartFilling(void) {
  V().ClearFill();
  V().fillState = 1;
}

// The outline has to be started before the first hole, because EndHole returns to state 2, which
// appends to an outline and does not begin one.
void StartHole(void) { V().fillState = 3; }
void EndHole(void) { V().fillState = 2; }

void EndFilling(void) {
  PrintView& v = V();
  // A hole left open keeps the state at 3 or 4, and then nothing is painted. An outline of fewer
  // than 3 points is skipped too.
  if (v.fillState == 2 && Printing() && v.outline.size() >= 3) {
    gdi::HRGN area = gdi::CreatePolygonRgn(v.outline.data(), int32_t(v.outline.size()), gdi::ALTERNATE);
    size_t at = 0;
    for (size_t h = 1; h < v.holeSizes.size(); ++h) {
      size_t k = size_t(std::max<int16_t>(v.holeSizes[h], 0));
      // Stops before a hole would read past the collected points.
      if (at + k > v.holePoints.size()) break;
      gdi::HRGN hole = gdi::CreatePolygonRgn(&v.holePoints[at], int32_t(k), gdi::ALTERNATE);
      gdi::CombineRgn(area, area, hole, gdi::RGN_DIFF);
      gdi::DeleteObject(hole);
      at += k;
    }
    gdi::HBRUSH brush = gdi::CreateSolidBrush(v.fillColour);
    gdi::FillRgn(v.dc, area, brush);
    gdi::DeleteObject(brush);
    gdi::DeleteObject(area);
    gdi::SelectClipRgn(v.dc, nullptr);
  }
  // Done on every path, so lines after EndFilling are stroked again.
  v.ClearFill();
}

namespace {
void Bitmap(bool rect, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fit, int32_t inverse,
            gdi::HBITMAP bitmap, int16_t* status) {
  PrintView& v = V();
  // The status is read as well as written: a non-zero value from an earlier call makes this one do
  // nothing and return 1.
  if (*status != 0 || !Printing()) {
    *status = 1;
    return;
  }
  gdi::SIZE bs = gdi::GetBitmapSize(bitmap);
  if (bs.cx <= 0 || bs.cy <= 0) {
    *status = 1;
    return;
  }
  int32_t x = 0, y = 0, w, h;
  if (fit) {
    w = v.pageW;
    // Keeps the proportions for unequal resolutions: 1000 by 500 at 600 dpi on a 4800 pixel page
    // gives height 2400. The product is formed in 64 bits, since 5000 * 600 * 4800 already exceeds
    // 32.
    h = int32_t(int64_t(bs.cy) * v.dpiY * v.pageW / (int64_t(bs.cx) * std::max(v.dpiX, 1)));
  } else if (rect && (x1 || y1 || x2 || y2)) {
    // Page coordinates fall as plot coordinates rise, so the top left corner comes from y1 and x2;
    // y1 must be the larger y and x2 the larger x. The absolute values below correct the size for
    // another order, not the position.
    x = int32_t(v.MapX(y1));
    y = int32_t(v.MapY(x2));
    w = int32_t(std::fabs(v.MapX(y2) - v.MapX(y1)));
    h = int32_t(std::fabs(v.MapY(x1) - v.MapY(x2)));
  } else {
    // Here the job's sizeA and sizeB act as whole multipliers: 100 pixels with sizeA 4 become 400.
    w = bs.cx * v.sizeA;
    h = bs.cy * v.sizeB;
  }
  gdi::SetStretchBltMode(v.dc, gdi::COLORONCOLOR);
  if (!gdi::StretchBitmap(v.dc, x, y, w, h, bitmap, inverse != 0)) {
    TopMost(inverse ? "Inverzní tisk obrázku nelze provést." : "Tisk obrázku nelze provést.");
    *status = 1;
    return;
  }
  *status = 0;
}
}  // namespace

// A null status is replaced by a local 0, which the entry test needs in order to go on.
void bmpOut(int32_t fit, int32_t inverse, gdi::HBITMAP bitmap, int16_t* status) {
  int16_t dummy = 0;
  Bitmap(false, 0, 0, 0, 0, fit, inverse, bitmap, status ? status : &dummy);
}

// A rectangle of four zeros counts as none given and falls back to the scaling of bmpOut.
void stretchBmpOut(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fit, int32_t inverse,
                   gdi::HBITMAP bitmap, int16_t* status) {
  int16_t dummy = 0;
  Bitmap(true, x1, y1, x2, y2, fit, inverse, bitmap, status ? status : &dummy);
}

}  // extern "C"
