#pragma once
// Plot jobs: one plot of the drawing, opened once, fed with pen operations
// in device steps, closed once. Every operation is handed to the plotter
// driver library (callDevice) with the host's request loop; the answer bytes
// go to the job's target by the current plotter's port kind:
//   0 a file, 3..5 a parallel port (a mapped device or file), 1 and 2 a
//   serial line (written directly, every transfer bounded by the port
//   timeout), 6 the print layer prnout (CUPS or a PDF file).
// A length L in drawing units is round(L / 32 x PlotResolution) steps.
//
// A job never reports success over lost output: a refused target, a failed
// write (a full disk), a silent serial plotter or a refusing printer sets
// Status, the job stops taking output, and the plot file keeps its earlier
// contents (a file is written beside its name and renamed when complete).

#include <cstdint>
#include <memory>
#include <string>

#include "drivers/include/plotdrv.h"
#include "libs/vxformat/vec3.h"

class PlotOutput;
namespace plat {
class SerialPort;
}

// Status values of a job besides those of the break poll (1, -1).
enum : int16_t {
  kPlotJobOk = 0,
  kPlotJobNoDriver = 20,     // the plotter driver library cannot be loaded
  kPlotJobTarget = 21,       // the file, port or printer cannot be opened
  kPlotJobWrite = 22,        // output could not be written whole
  kPlotJobTimeout = 23,      // the serial plotter does not answer
  kPlotJobPrinter = 24,      // the print layer refused or was cancelled
};

struct PlotJob {
  uint8_t ToFile = 0;
  uint8_t PortFile = 0;
  std::string FileName;
  int32_t LastX = 0, LastY = 0;
  int16_t Status = 0;
  uint8_t PenIsUp = 1;
  int16_t CurrentPen = -1;
  int16_t StrokeValue = 1;
  int16_t Copies = 1;
  int16_t PortKind = 0;
  int32_t SheetSteps = 0;
  uint8_t Spooled = 0;  // the output is a spool file for the printer thread  // the sheet's width in device steps (print layer jobs)
  bool open = false;
  std::string pending;    // answer bytes not yet handed to the file
  int32_t replies = 0;    // answers written (the break key is polled every few)
  std::shared_ptr<PlotOutput> out;
  std::shared_ptr<plat::SerialPort> serial;
};

// Kernel values of the current plotter's driver (PlotterQuery, job start).
struct PlotDeviceInfo {
  int16_t PlotResolution = 1016;
  int16_t PlotPenCount = 1;
  uint8_t PlotDirectOutput = 0;
  int16_t PlotCapabilities = 0;
  uint8_t PlotFillActive = 0;  // a fill boundary is being sent: ends keep their order
  uint8_t FillSwitch = 0;      // the view's fill switch: segments keep their order too
};
PlotDeviceInfo& PlotDevice();

// The driver entries the jobs call; by default those of the plotter driver
// library bound for the job (TPlotDll). Tests put their own in place.
struct PlotDriverEntries {
  PFN_callDevice callDevice = nullptr;
  PFN_deviceText deviceText = nullptr;
};
void PlotDriverOverride(const PlotDriverEntries* entries);  // nullptr: the library

// What a job tells the user and where ports lead.
class IPlotJobPort {
 public:
  virtual ~IPlotJobPort() = default;
  virtual void ErrorBox(const std::string& text) = 0;
};
void PlotJobSetPort(IPlotJobPort* port);

// Ports: COM1, COM2 default to /dev/ttyS0, /dev/ttyS1; LPT1..LPT3 and the
// COM ports can be named in section "Ports" of the main ini file, which
// also holds "Timeout" (seconds, 10 by default).
std::string PlotPortDevice(int16_t portKind);
void PlotPortSetDevice(int16_t portKind, const std::string& device);
int PlotPortTimeoutMs();
void PlotPortSetTimeoutMs(int ms);

// One driver command with the host's request loop.
bool PlotDriverCall(TPlotCallRec& rec);
// The same for a request from outside a job (a macro's): the driver is
// bound for the call when it is not; text receives the answer's
// zero-terminated text (empty without one). False when no driver answers.
bool PlotDriverRequest(TPlotCallRec& rec, std::string* text);

bool PlotterQuery();
bool PlotterHasPens();
int16_t GetPlotCapabilities();
bool PortSharedByOtherPlotter();

// A print layer job that writes no named file takes the drawing's name for
// its document, followed by docSuffix (the tile of a tiled plot).
int16_t PlotJobStart(int16_t firstValue, int16_t strokeValue, uint8_t toFile, float sheetWidth,
                     float sheetHeight, const std::string& fileName, int16_t copies, PlotJob& job,
                     const std::string& docSuffix = std::string());
// Closes the job; the result is the job's final status (0: all output written).
int16_t PlotJobEnd(PlotJob& job);
void PlotPortDrain(PlotJob& job);
void PlotPortClose(PlotJob& job);

// Pen operations.
void PlotPenUp(PlotJob& job);
void PlotPenDown(PlotJob& job);
void PlotTo(int32_t x, int32_t y, PlotJob& job);
void PlotSelectPen(int16_t pen, PlotJob& job);
// A plotted text's characters (UTF-8) for the jobs that keep them (the
// print layer: a PDF a reader can search), invisible beside the strokes:
// the baseline's start and end and the text's top left corner in device
// steps. Other jobs take nothing.
void PlotJobText(const TVec3& start, const TVec3& end, const TVec3& top, const std::string& utf8, PlotJob& job);
void PlotStartFill(PlotJob& job);
void PlotEndFill(PlotJob& job);
void PlotStartHole(PlotJob& job);
void PlotEndHole(PlotJob& job);

// The serial line word (bits 0-2 data bits, 3-4 parity, 5-7 baud) as
// settings; false for an invalid word.
namespace plat {
struct SerialSettings;
}
bool SerialSettingsFromWord(uint16_t word, plat::SerialSettings& s);
