#pragma once
// Print layer: one print job on a printer queue (CUPS) or into a PDF file,
// drawn in plot units with the origin at the paper's lower left corner and
// y growing upwards. Free of toolkit types, so that kernel and driver code
// can use it; the toolkit stays inside printjob.cpp.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace adprint {

struct PrintSetup {
  std::string printer;  // queue name; "" is the default queue
  std::string file;     // when set: a PDF file instead of a queue
  std::string title;    // document name shown by the spooler
  double paperWidthMm = 0, paperHeightMm = 0;  // 0: the printer's own paper
  bool landscape = false;
  int copies = 1;
  int unitsPerInch = 1016;  // unit of the drawing calls
};

// Results of Begin and End.
enum PrintResult : int {
  kPrintOk = 0,
  kPrintNoPrinter = 1,  // no such queue, or no queue at all
  kPrintCannotStart = 2,
  kPrintNotActive = 3,
  kPrintBadSetup = 4,
  kPrintWriteFailed = 5,  // the PDF file could not be written whole (a full disk)
};

std::vector<std::string> PrinterNames();
std::string DefaultPrinterName();  // "" when there is none

// One paper a printer offers: its name, its code (the Windows paper code
// the toolkit knows for it, or 257 and on for the printer's own sizes) and
// its portrait size in tenths of a millimetre.
struct PaperEntry {
  std::string name;
  int32_t code = 0;
  int32_t width = 0, length = 0;
};
// What a queue offers: papers (the default first marked by defaultCode),
// the custom size range in tenths of a millimetre (0 when it takes no
// custom size) and its resolution in dots per inch.
struct QueueCapabilities {
  std::vector<PaperEntry> papers;
  int32_t defaultCode = 0;
  bool customSize = false;
  int32_t minWidth = 0, minLength = 0, maxWidth = 0, maxLength = 0;
  int32_t dpi = 0;
};
// false when there is no such queue.
bool QueueInfo(const std::string& queue, QueueCapabilities& out);

class PrintJob {
 public:
  PrintJob();
  ~PrintJob();  // a job still active is ended
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  int Begin(const PrintSetup& setup);
  bool Active() const;
  // A stroke; inside an area it adds to the area's outline instead.
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t r, uint8_t g, uint8_t b,
            float widthMm);
  // A filled area: its outline and the outlines of its holes arrive as
  // lines; EndArea fills it (even-odd) in the colour of its lines.
  void BeginArea();
  void BeginHole();
  void EndHole();
  void EndArea();
  void NewPage();
  // A text a reader of the document finds (selects, searches, copies) but
  // nobody sees: the drawn strokes of a plotted text stay its picture. In
  // device pixels of the paper from its top left corner (as NativePainter
  // draws): the baseline's start, its angle (radians, counter-clockwise as
  // seen on the paper), the text's height and the baseline's length, which
  // the invisible letters are stretched to cover.
  void HiddenText(double x, double y, double angle, double height, double length, const std::string& utf8);
  // Lines of text (UTF-8) in a fixed-pitch font from the top of the page
  // down, inside a margin, a new page whenever the page is full; the font
  // is made smaller (to 3 points at least) where the widest line would
  // not fit. The number of pages used.
  int TextLines(const std::vector<std::string>& lines, double pointSize, double marginMm);
  int End();    // finishes the document
  void Abort(); // drops it
  // The toolkit painter of the active job (a QPainter*, nullptr without a
  // job), for the drawing layer's printer device contexts (gdi.h), which
  // draw in device pixels of the paper.
  void* NativePainter();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace adprint
