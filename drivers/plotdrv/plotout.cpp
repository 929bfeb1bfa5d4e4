// Plot output: the answers of the plotter drivers to a file, a port or a
// printer (drivers/include/plotout.h).

#include "drivers/include/plotout.h"

#include <cctype>
#include <cstring>

#include "platform/sys/files.h"
#include "platform/text/stringlist.h"

#ifdef PLOTOUT_PRINTING
#include "platform/print/printjob.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"
#endif

namespace {

std::string PortKey(std::string port) {
  port.resize(plat::TrimTextRightOf(port, ": ").size());
  // Port names (LPT1, COM2) are ASCII.
  return plat::UpperText(plat::kAsciiCase, port);
}

std::string Trim(const std::string& s) { return std::string(plat::TrimText(s)); }

}  // namespace

void PlotPortMap::Set(const std::string& port, const std::string& path) {
  std::string key = PortKey(port);
  for (auto& e : map_)
    if (e.first == key) {
      e.second = path;
      return;
    }
  map_.emplace_back(key, path);
}

std::string PlotPortMap::Resolve(const std::string& port) const {
  std::string key = PortKey(port);
  for (const auto& e : map_)
    if (e.first == key) return e.second;
  return "";
}

bool PlotPortMap::Load(const std::string& file) {
  // The name is a platform text (ANSI), like the output paths.
  plat::StringList lines;
  if (!lines.LoadFromFile(file)) return false;
  for (const std::string& raw : lines.Lines()) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#' || line[0] == '[') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string port = Trim(line.substr(0, eq)), path = Trim(line.substr(eq + 1));
    if (!port.empty() && !path.empty()) Set(port, path);
  }
  return true;
}

struct PlotOutput::Printer {
#ifdef PLOTOUT_PRINTING
  adprint::PrintJob job;
#endif
};

PlotOutput::PlotOutput() = default;

PlotOutput::~PlotOutput() {
  Abort();
  delete printer_;
}

int PlotOutput::Open(const PlotTarget& target, const PlotPortMap& ports, int unitsPerInch) {
  Abort();
  target_ = target;
  unitsPerInch_ = unitsPerInch > 0 ? unitsPerInch : 1016;
  penDown_ = false;
  lastX_ = lastY_ = 0;
  if (target.kind == PlotTargetKind::Printer) {
#ifdef PLOTOUT_PRINTING
    if (!printer_) printer_ = new Printer;
    return status_ = kPlotOutOk;  // the job starts with the plot's Init
#else
    return status_ = kPlotOutNoPrinting;
#endif
  }
  std::string path = target.name;
  if (target.kind == PlotTargetKind::Port) {
    path = ports.Resolve(target.name);
    if (path.empty()) return status_ = kPlotOutPortNotMapped;
  }
  if (path.empty()) return status_ = kPlotOutCannotOpen;
  const uint32_t attrs = plat::GetFileAttributes(path);
  if (attrs != plat::kInvalidFileAttributes && !(attrs & plat::kAttrArchive)) {
    // Not a plain file: a device (printer port, serial line), written directly.
    fd_ = plat::OpenDeviceForWriting(path);
    if (fd_ < 0) return status_ = kPlotOutCannotOpen;
    finalPath_.clear();
    tempPath_.clear();
    return status_ = kPlotOutOk;
  }
  // A file: written beside its name, renamed into place when complete.
  std::string tmp;
  fd_ = plat::CreateReplacementFile(path, &tmp);
  if (fd_ < 0) return status_ = kPlotOutCannotOpen;
  finalPath_ = path;
  tempPath_ = tmp;
  return status_ = kPlotOutOk;
}

int PlotOutput::Write(const uint8_t* p, size_t n) {
  while (n > 0) {
    const uint32_t part = n > 0x40000000u ? 0x40000000u : static_cast<uint32_t>(n);
    if (!plat::WriteFile(fd_, p, part, nullptr)) return status_ = kPlotOutWriteFailed;
    p += part;
    n -= part;
  }
  return kPlotOutOk;
}

int PlotOutput::Take(int16_t code, const TPlotCallRec& rec, const uint8_t* bytes) {
  if (status_ != kPlotOutOk) return status_;
  if (target_.kind != PlotTargetKind::Printer) {
    if (fd_ < 0) return status_ = kPlotOutNotOpen;
    if (code == kPlotQueryDevice || code == kPlotDescribeDevice) return kPlotOutOk;
    int n = PlotAnswerCount(rec);
    if (n > 0 && bytes) return Write(bytes, static_cast<size_t>(n));
    return kPlotOutOk;
  }
#ifdef PLOTOUT_PRINTING
  adprint::PrintJob& job = printer_->job;
  switch (code) {
    case kPlotInit: {
      adprint::PrintSetup s;
      s.printer = target_.name;
      s.file = target_.pdfFile;
      s.title = target_.title;
      s.copies = target_.copies;
      s.unitsPerInch = unitsPerInch_;
      s.paperWidthMm = PlotPaperWidth(rec) * 25.4 / unitsPerInch_;
      s.paperHeightMm = PlotPaperHeight(rec) * 25.4 / unitsPerInch_;
      penDown_ = false;
      lastX_ = lastY_ = 0;
      if (job.Begin(s) != adprint::kPrintOk) return status_ = kPlotOutPrintFailed;
      break;
    }
    case kPlotMove: {
      int32_t x = PlotTargetX(rec), y = PlotTargetY(rec);
      if (penDown_) {
        float w = 0;
        const int32_t bits = PlotPenWidthBits(rec);
        std::memcpy(&w, &bits, sizeof w);
        auto c = [](int16_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
        job.Line(lastX_, lastY_, x, y, c(PlotPenRed(rec)), c(PlotPenGreen(rec)), c(PlotPenBlue(rec)), w);
      }
      lastX_ = x;
      lastY_ = y;
      break;
    }
    case kPlotPenUp:
      penDown_ = false;
      break;
    case kPlotPenDown:
      penDown_ = true;
      break;
    case kPlotStartFilling:
      job.BeginArea();
      break;
    case kPlotEndFilling:
      job.EndArea();
      break;
    case kPlotStartHole:
      job.BeginHole();
      break;
    case kPlotEndHole:
      job.EndHole();
      break;
    case kPlotClose:
      if (job.Active() && job.End() != adprint::kPrintOk) return status_ = kPlotOutPrintFailed;
      break;
    default:
      break;
  }
#endif
  return kPlotOutOk;
}

int PlotOutput::Close() {
  int result = status_;
  if (target_.kind == PlotTargetKind::Printer) {
#ifdef PLOTOUT_PRINTING
    if (printer_ && printer_->job.Active() && printer_->job.End() != adprint::kPrintOk &&
        result == kPlotOutOk)
      result = kPlotOutPrintFailed;
#endif
    status_ = kPlotOutNotOpen;
    return result;
  }
  if (fd_ < 0) return status_ = kPlotOutNotOpen;
  if (result == kPlotOutOk && !tempPath_.empty() && !plat::FlushFileBuffers(fd_)) result = kPlotOutWriteFailed;
  if (!plat::CloseHandle(fd_) && result == kPlotOutOk) result = kPlotOutWriteFailed;
  fd_ = -1;
  if (!tempPath_.empty()) {
    if (result == kPlotOutOk && !plat::MoveFile(tempPath_, finalPath_, true)) result = kPlotOutWriteFailed;
    if (result != kPlotOutOk) plat::DeleteFile(tempPath_);
    tempPath_.clear();
  }
  status_ = kPlotOutNotOpen;
  return result;
}

void PlotOutput::Abort() {
#ifdef PLOTOUT_PRINTING
  if (printer_) printer_->job.Abort();
#endif
  if (fd_ >= 0) {
    plat::CloseHandle(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) plat::DeleteFile(tempPath_);
    tempPath_.clear();
  }
  status_ = kPlotOutNotOpen;
}
