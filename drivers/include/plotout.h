#pragma once
// Where a plot goes: the answers of callDevice written to a file or to a
// port, or drawn on a printer through the print layer.
//
// A port name ("LPT1", "COM2:", ...) is mapped to a file or device path by
// configuration; an unmapped port is an error, never a guess. A plot file is
// written beside its final name and renamed over it only when the plot is
// complete, so a failed plot leaves an earlier file of that name untouched.
// A printer target draws the strokes that the answers of the Windows plotter
// bridge ("WDRIVER") describe: each Move with the pen down becomes a line in
// the pen's colour and width, filled areas are filled.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "drivers/include/plotdrv.h"

// Port name -> file or device path.
class PlotPortMap {
 public:
  void Set(const std::string& port, const std::string& path);
  // The path for a port ("" when unmapped); case and a closing ":" ignored.
  std::string Resolve(const std::string& port) const;
  // Reads "PORT=path" lines (";" and "#" begin comments, "[section]" lines
  // are skipped). False when the file cannot be read.
  bool Load(const std::string& file);

 private:
  std::vector<std::pair<std::string, std::string>> map_;
};

enum class PlotTargetKind { File, Port, Printer };

struct PlotTarget {
  PlotTargetKind kind = PlotTargetKind::File;
  std::string name;     // File: the path; Port: the port; Printer: the queue ("" default)
  std::string pdfFile;  // Printer: a PDF file instead of a queue
  std::string title;    // Printer: document name
  int copies = 1;       // Printer
};

enum PlotOutResult : int {
  kPlotOutOk = 0,
  kPlotOutPortNotMapped = 1,
  kPlotOutCannotOpen = 2,
  kPlotOutWriteFailed = 3,
  kPlotOutPrintFailed = 4,
  kPlotOutNotOpen = 5,
  kPlotOutNoPrinting = 6,  // built without the print layer
};

class PlotOutput {
 public:
  PlotOutput();
  ~PlotOutput();  // an unfinished plot is dropped
  PlotOutput(const PlotOutput&) = delete;
  PlotOutput& operator=(const PlotOutput&) = delete;

  // unitsPerInch: the driver's resolution (QueryDevice).
  int Open(const PlotTarget& target, const PlotPortMap& ports, int unitsPerInch);
  // Takes the answer of one command, after callDevice returned it: code is
  // the command sent, bytes the answer bytes (deviceText of the library the
  // caller bound, for answered.text) of which PlotAnswerCount(answered) are written.
  int Take(int16_t code, const TPlotCallRec& answered, const uint8_t* bytes);
  // Completes the plot (renames the file into place, ends the print job).
  int Close();
  // Drops the plot: a plot file is removed, a print job aborted.
  void Abort();
  int status() const { return status_; }

 private:
  int Write(const uint8_t* p, size_t n);
  struct Printer;
  PlotTarget target_;
  int fd_ = -1;
  std::string finalPath_, tempPath_;
  int status_ = kPlotOutNotOpen;
  int unitsPerInch_ = 1016;
  bool penDown_ = false;
  int32_t lastX_ = 0, lastY_ = 0;
  Printer* printer_ = nullptr;
};
