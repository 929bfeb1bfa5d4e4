// Plot jobs: the host side of the plotter driver calls, the job's targets
// and the pen operations.
#include "output/plotjob.h"
#include "output/portspool.h"

#include <chrono>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <thread>

#include "shell/libbindings.h"
#include "shell/plotdev.h"
#include "drivers/include/plotout.h"
#include "drivers/include/prnout.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "output/penfiles.h"
#include "output/printsettings.h"
#include "platform/sys/serial.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"
#include "platform/text/numtext.h"

namespace {

PlotDeviceInfo g_device;
const PlotDriverEntries* g_override = nullptr;
IPlotJobPort* g_port = nullptr;
std::string g_ports[6];  // by port kind; "" the default
int g_timeoutMs = -1;
plat::SerialPort* g_activeSerial = nullptr;  // the line of the running job, for driver requests
int32_t g_jobStamp = 0;                      // counts job starts and setting changes

std::string MsgAnsi(int n) { return PrintMsgAnsi(n); }

void Error(const std::string& text) {
  if (g_port) g_port->ErrorBox(text);
}

bool DialogStyle() { return !PlotSettings().oldStyle; }

const TPlotterConfig* Current() {
  const TPlotSettings& s = PlotSettings();
  if (s.current < 1 || s.current > kPlotters) return nullptr;
  return &s.plotter[s.current - 1];
}

int16_t CurrentPortKind() { return PlotSettings().current ? PlotSettings().activePort : 0; }

// The bound driver entries: the override, else the library of the job.
bool DriverLoad() {
  if (g_override) return g_override->callDevice && g_override->deviceText;
  if (PlotDll()) return true;
  return PlotDllOpen() == 0 && PlotDll();
}
void DriverUnload() {
  if (!g_override) PlotDllClose();
}
PFN_callDevice CallEntry() { return g_override ? g_override->callDevice : PlotDll() ? PlotDll()->callDevice : nullptr; }
PFN_deviceText TextEntry() { return g_override ? g_override->deviceText : PlotDll() ? PlotDll()->deviceText : nullptr; }

void PlotRequestInit(int16_t code, TPlotCallRec& rec, const PlotJob& job) {
  std::memset(&rec, 0, sizeof rec);
  rec.code = code;
  PlotPenUpFlag(rec) = job.PenIsUp;
  rec.s.i[1] = job.ToFile;
  PlotPenX(rec) = job.LastX;
  PlotPenY(rec) = job.LastY;
}

constexpr size_t kFlushAt = 32000;  // answer counts are 16-bit

// Hands the collected answer bytes to the file; false when they could not
// be written.
bool Flush(PlotJob& job) {
  if (!job.out || job.pending.empty()) return true;
  bool ok = job.out->status() == kPlotOutOk;
  for (size_t at = 0; ok && at < job.pending.size(); at += kFlushAt) {
    TPlotCallRec part{};
    const size_t n = std::min(kFlushAt, job.pending.size() - at);
    PlotAnswerCount(part) = int16_t(n);
    ok = job.out->Take(kPlotMove, part, reinterpret_cast<const uint8_t*>(job.pending.data() + at)) == kPlotOutOk;
  }
  job.pending.clear();
  return ok;
}

// Writes the driver's answer bytes of one command to the job's target.
void PlotWriteReply(int16_t code, const TPlotCallRec& rec, PlotJob& job) {
  if (!job.open && code != kPlotInit) return;
  const int n = PlotAnswerCount(rec);
  const uint8_t* bytes = n > 0 ? TextEntry()(rec.text) : nullptr;
  if (job.PortKind == 6 || g_device.PlotDirectOutput) return;
  if (job.serial) {
    if (job.Status == kPlotJobTimeout) return;
    if (n > 0 && bytes && !job.serial->Write(bytes, size_t(n), PlotPortTimeoutMs())) {
      job.Status = kPlotJobTimeout;
      return;
    }
  } else if (job.out) {
    if (job.Status == kPlotJobWrite) return;
    if (n > 0 && bytes) job.pending.append(reinterpret_cast<const char*>(bytes), size_t(n));
    if (job.pending.size() >= kFlushAt && !Flush(job)) {
      job.Status = kPlotJobWrite;
      return;
    }
  }
  if (job.Status == 0 && (++job.replies & 63) == 0) job.Status = CheckUserBreak();
}

// Sends one command and writes its answer.
void Send(int16_t code, TPlotCallRec& rec, PlotJob& job) {
  if (!PlotDriverCall(rec)) {
    if (job.Status == 0 || job.Status == 1 || job.Status == -1) job.Status = kPlotJobTimeout;
    return;
  }
  PlotWriteReply(code, rec, job);
}

void SendSimple(int16_t code, PlotJob& job) {
  TPlotCallRec rec;
  PlotRequestInit(code, rec, job);
  Send(code, rec, job);
}

std::string DefaultDevice(int16_t kind) {
  switch (kind) {
    case 1: return "/dev/ttyS0";
    case 2: return "/dev/ttyS1";
    case 3: return "/dev/lp0";
    case 4: return "/dev/lp1";
    case 5: return "/dev/lp2";
    default: return "";
  }
}

const char* PortName(int16_t kind) {
  static const char* kNames[] = {"", "COM1", "COM2", "LPT1", "LPT2", "LPT3"};
  return kind >= 1 && kind <= 5 ? kNames[kind] : "";
}

// The PostScript driver writes a page program without a word on the page
// it needs, and turns the plot a quarter turn (device y across the page,
// the sheet's width up it): a viewer or printer then takes its own default
// page (US letter, A4 upright) and cuts off what lies beyond it, a sheet
// laid wide or larger than A4 above all. The job puts the page's size in
// front of the driver's text, as a PostScript file's header and a page
// device request: the sheet W x H device steps becomes a page H wide and
// W high.
std::string PostScriptPageHeader(int32_t w, int32_t h, int res) {
  const double pw = h * 72.0 / res, ph = w * 72.0 / res;
  // PostScript reads its numbers with a point, whatever the locale we run in.
  const std::string size = plat::NumFixed(pw, 2) + " " + plat::NumFixed(ph, 2);
  return "%!PS-Adobe-3.0\r\n%%BoundingBox: 0 0 " + std::to_string(int(std::ceil(pw))) + " " +
         std::to_string(int(std::ceil(ph))) + "\r\n%%HiResBoundingBox: 0 0 " + size +
         "\r\n%%DocumentMedia: List " + size + " 0 () ()\r\n%%Pages: 1\r\n%%EndComments\r\n"
         "%%BeginSetup\r\n<< /PageSize [" + size + "] >> setpagedevice\r\n%%EndSetup\r\n"
         "%%Page: 1 1\r\n";
}

bool DriverIs(const TPlotterConfig& p, const char* name) {
  return plat::TrimTextRightOf(std::string(p.name.view()), " ") == name;
}

}  // namespace

PlotDeviceInfo& PlotDevice() { return g_device; }
void PlotDriverOverride(const PlotDriverEntries* entries) { g_override = entries; }
void PlotJobSetPort(IPlotJobPort* port) { g_port = port; }

std::string PlotPortDevice(int16_t kind) {
  if (kind < 1 || kind > 5) return "";
  if (!g_ports[kind].empty()) return g_ports[kind];
  std::string v;
  IniReadStr("Ports", PortName(kind), v);
  for (char& c : v)
    if (c == '\\') c = '/';
  return v.empty() ? DefaultDevice(kind) : v;
}
void PlotPortSetDevice(int16_t kind, const std::string& device) {
  if (kind >= 1 && kind <= 5) g_ports[kind] = device;
}
int PlotPortTimeoutMs() {
  if (g_timeoutMs >= 0) return g_timeoutMs;
  std::string v;
  IniReadStr("Ports", "Timeout", v);
  const int s = std::atoi(v.c_str());
  return (s > 0 && s <= 3600 ? s : 10) * 1000;
}
void PlotPortSetTimeoutMs(int ms) {
  g_timeoutMs = ms;
  ++g_jobStamp;
}

bool SerialSettingsFromWord(uint16_t word, plat::SerialSettings& s) {
  if (word & 0xFF00) return false;
  const int bits = word & 7, parity = (word >> 3) & 3, baud = (word >> 5) & 7;
  if (bits != 2 && bits != 3) return false;
  if (parity == 2) return false;
  static const int kBaud[] = {110, 150, 300, 600, 1200, 2400, 4800, 9600};
  s.baud = kBaud[baud];
  s.dataBits = bits == 2 ? 7 : 8;
  s.parity = parity == 0 ? plat::SerialParity::None : parity == 1 ? plat::SerialParity::Odd : plat::SerialParity::Even;
  return true;
}

bool PlotDriverRequest(TPlotCallRec& rec, std::string* text) {
  const bool bound = g_override || PlotDll();
  if (!DriverLoad()) return false;
  const bool ok = PlotDriverCall(rec);
  if (text) {
    const PFN_deviceText t = TextEntry();
    const uint8_t* s = t && rec.text ? t(rec.text) : nullptr;
    *text = s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
  }
  if (!bound) DriverUnload();
  return ok;
}

bool PlotDriverCall(TPlotCallRec& rec) {
  PFN_callDevice call = CallEntry();
  const TPlotterConfig* p = Current();
  if (!call || !p) return false;
  uint8_t name[9] = {8};
  std::memset(name + 1, ' ', 8);
  std::memcpy(name + 1, p->name.b + 1, size_t(p->name.len() < 8 ? p->name.len() : 8));
  static std::string pen;
  static int timeout = 0;
  static int32_t stamp = -1;
  // The pen file path and the port timeout, read again when the job changes.
  if (stamp != g_jobStamp) {
    pen = TempPenPath();
    timeout = PlotPortTimeoutMs();
    stamp = g_jobStamp;
  }
  auto* bytes = reinterpret_cast<uint8_t*>(&rec);
  // A driver that keeps asking without end is stopped like a silent device.
  for (int round = 0; round < 100000; ++round) {
    call(&rec, name, pen.c_str());
    plat::SerialPort* line = g_activeSerial;
    const int16_t count = rec.s.i[0];
    switch (rec.code) {
      case 0: return true;
      case 1:
        if (!line || !line->ReadByte(bytes[7], timeout)) return false;
        break;
      case 2:
        for (int i = 0; i < count && 4 + i < int(sizeof rec); ++i)
          if (!line || !line->ReadByte(bytes[4 + i], timeout)) return false;
        break;
      case 3: rec.code = 0; break;
      case 4:
        if (!line || !line->Write(bytes + 6, size_t(count < 62 ? (count > 0 ? count : 0) : 62), timeout))
          return false;
        break;
      case 6: {
        const bool ok = line && line->Write(bytes + 4, 1, timeout);
        rec.s.i[0] = ok ? 0 : 1;
        if (!ok) return false;
        break;
      }
      case 7: {
        const bool ok = line && line->ReadByte(bytes[6], timeout);
        rec.s.i[0] = ok ? 0 : 1;
        if (!ok) return false;
        break;
      }
      default: break;  // 5 and unknown codes: call again
    }
  }
  return false;
}

bool PlotterQuery() {
  ++g_jobStamp;
  if (!DriverLoad()) return false;
  if (Current()) {
    PlotJob probe;
    TPlotCallRec rec;
    PlotRequestInit(kPlotQueryDevice, rec, probe);
    if (PlotDriverCall(rec)) {
      g_device.PlotResolution = PlotResolution(rec) > 0 ? PlotResolution(rec) : 1016;
      g_device.PlotPenCount = PlotPenCount(rec);
      g_device.PlotDirectOutput = PlotDeviceFlag(rec) != 0;
    }
    g_device.PlotCapabilities = 0;
    PlotRequestInit(kPlotInit, rec, probe);
    PlotDriverValue(rec) = 0;
    if (PlotDriverCall(rec)) g_device.PlotCapabilities = PlotDriverValue(rec);
    PlotRequestInit(kPlotClose, rec, probe);
    PlotDriverCall(rec);
  }
  if (!DialogStyle()) DriverUnload();
  return true;
}

bool PlotterHasPens() { return g_device.PlotPenCount > 1; }
int16_t GetPlotCapabilities() { return g_device.PlotCapabilities; }

bool PortSharedByOtherPlotter() {
  const TPlotSettings& s = PlotSettings();
  for (int i = 1; i <= s.count && i <= kPlotters; ++i)
    if (i != s.current && s.plotter[i - 1].usable && s.plotter[i - 1].port == s.activePort) return true;
  return false;
}

int16_t PlotJobStart(int16_t firstValue, int16_t strokeValue, uint8_t toFile, float sheetWidth,
                     float sheetHeight, const std::string& fileName, int16_t copies, PlotJob& job,
                     const std::string& docSuffix) {
  job = PlotJob{};
  ++g_jobStamp;
  const TPlotterConfig* p = Current();
  if (!p) {
    Error(MsgAnsi(6814) + " " + fileName);
    return kPlotJobTarget;
  }
  job.PortKind = CurrentPortKind();
  if (!DriverLoad()) {
    Error(MsgAnsi(6813));
    return kPlotJobNoDriver;
  }
  job.ToFile = toFile;
  job.StrokeValue = strokeValue > 0 ? strokeValue : 1;
  job.Copies = copies > 0 ? copies : 1;
  job.FileName = fileName;
  // The driver's resolution and pens, asked afresh for this job.
  {
    TPlotCallRec rec;
    PlotRequestInit(kPlotQueryDevice, rec, job);
    if (!PlotDriverCall(rec)) {
      Error(MsgAnsi(6813));
      return kPlotJobNoDriver;
    }
    g_device.PlotResolution = PlotResolution(rec) > 0 ? PlotResolution(rec) : 1016;
    g_device.PlotPenCount = PlotPenCount(rec);
    g_device.PlotDirectOutput = PlotDeviceFlag(rec) != 0;
  }
  const int res = g_device.PlotResolution;
  const int32_t W = int32_t(std::lround(sheetWidth / 32.0 * res));
  const int32_t H = int32_t(std::lround(sheetHeight / 32.0 * res));

  // The target.
  std::string where = fileName;
  if (job.PortKind == 6) {
    const PrintSetupType& ps = PrintSetup();
    std::string device = DialogStyle() ? (ps.Scale == 0 ? ps.PrnName : ps.PrnNameTo) : "";
    char deviceBuf[256] = {};
    std::strncpy(deviceBuf, device.c_str(), sizeof deviceBuf - 1);
    const std::filesystem::path f(fileName);
    const std::string doc = toFile ? f.stem().string()
                                   : (Dwg() ? std::string(Dwg()->name.view()) : std::string("plot")) + docSuffix;
    const std::string dir = toFile ? f.parent_path().string() : PathFolder(9);
    uint8_t docP[256] = {}, dirP[256] = {};
    StrFromView(docP, 255, doc);
    StrFromView(dirP, 255, dir);
    // The user paper in tenths of a millimetre, in its upright form; a
    // sheet wider than high (the print settings turned it) is printed
    // landscape, so that the page has the sheet's shape.
    const double sw = sheetWidth / 32.0 * 254.0, sh = sheetHeight / 32.0 * 254.0;
    const int32_t orientation = sw > sh ? 2 : 1;
    const int32_t paperW = int32_t(std::lround(std::min(sw, sh)));
    const int32_t paperL = int32_t(std::lround(std::max(sw, sh)));
    const char* portText = toFile ? "FILE:" : (DialogStyle() ? "" : "OLD");
    int16_t status = 0;
    // The print layer runs the plot's x along the page's height and its y
    // against the page's width (a plotter's paper): the job hands it the
    // sheet turned back, so the drawing stands upright on the page.
    job.SheetSteps = W;
    StartPrintingEx(nullptr, H, W, res, docP, dirP, deviceBuf, portText, orientation, 256, paperL, paperW,
                    job.Copies, &status);
    if (status != 0) {
      EndPrinting(1);
      job.Status = kPlotJobPrinter;
      if (!DialogStyle()) DriverUnload();
      return kPlotJobPrinter;
    }
  } else if ((job.PortKind == 1 || job.PortKind == 2) && !toFile) {
    where = PlotPortDevice(job.PortKind);
    job.serial = std::make_shared<plat::SerialPort>();
    plat::SerialSettings settings;
    if (!job.serial->Open(where) ||
        (!g_device.PlotDirectOutput && (!SerialSettingsFromWord(p->serial, settings) || !job.serial->Setup(settings)))) {
      job.serial.reset();
      Error(MsgAnsi(6814) + " " + where);
      if (!DialogStyle()) DriverUnload();
      return kPlotJobTarget;
    }
    g_activeSerial = job.serial.get();
  } else {
    PlotTarget t;
    if (!toFile && job.PortKind >= 3 && job.PortKind <= 5) {
      // A parallel port: the plot goes into a spool file that the printer
      // thread copies to the port once it is complete.
      job.ToFile = 1;
      job.PortFile = 1;
      const std::string device = PlotPortDevice(job.PortKind);
      PrnoutSetPort(("LPT" + std::to_string(job.PortKind - 2)).c_str(), device.c_str());
      if (QueuePortJob(int16_t(job.PortKind - 3), where) != 0) {
        DropLastPortJob();
        Error(MsgAnsi(6814) + " " + device);
        if (!DialogStyle()) DriverUnload();
        return kPlotJobTarget;
      }
      job.Spooled = 1;
    } else {
      job.ToFile = 1;
    }
    t.kind = PlotTargetKind::File;
    t.name = where;
    job.out = std::make_shared<PlotOutput>();
    if (where.empty() || job.out->Open(t, PlotPortMap{}, res) != kPlotOutOk) {
      job.out.reset();
      Error(MsgAnsi(6814) + " " + where);
      if (!DialogStyle()) DriverUnload();
      return kPlotJobTarget;
    }
  }
  job.open = true;
  if (job.out && DriverIs(*p, "PS")) job.pending = PostScriptPageHeader(W, H, res);
  TPlotCallRec rec;
  PlotRequestInit(kPlotInit, rec, job);
  PlotPaperWidth(rec) = W;
  PlotPaperHeight(rec) = H;
  PlotPenSpeed(rec) = firstValue;
  PlotSettingFlag(rec) = p->location;
  PlotCopyCount(rec) = job.Copies;
  PlotSetting3(rec) = p->paper;
  PlotDriverValue(rec) = g_device.PlotCapabilities;
  Send(kPlotInit, rec, job);
  if (job.Status > 1) {
    const int16_t st = job.Status;
    PlotJobEnd(job);
    return st;
  }
  return 0;
}

int16_t PlotJobEnd(PlotJob& job) {
  if (!job.open) return job.Status;
  PlotPenUp(job);
  SendSimple(kPlotClose, job);
  if (job.out) {
    const bool flushed = job.Status == kPlotJobWrite || Flush(job);
    if ((!flushed || job.out->Close() != kPlotOutOk) && (job.Status == 0 || job.Status == 1 || job.Status == -1))
      job.Status = kPlotJobWrite;
    job.out.reset();
  }
  if (job.PortKind == 6) {
    EndPrinting(job.Status != 0 ? 1 : 0);
  }
  if (job.Spooled) {
    // A whole plot goes to the port; a broken or failed one is dropped.
    if (job.Status == 0) MarkLastJobReady();
    else DropLastPortJob();
    job.Spooled = 0;
  }
  job.open = false;
  if (job.Status == kPlotJobWrite) Error(MsgAnsi(6814) + " " + job.FileName);
  if (job.Status == kPlotJobTimeout) Error(MsgAnsi(6815));
  if (!DialogStyle()) DriverUnload();
  return job.Status;
}

void PlotPortDrain(PlotJob& job) {
  if (!job.serial || g_device.PlotDirectOutput) return;
  if (!job.serial->Drain(PlotPortTimeoutMs()) && job.Status == 0) job.Status = kPlotJobTimeout;
}

void PlotPortClose(PlotJob& job) {
  if (!job.serial) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(25));
  job.serial->Close();
  if (g_activeSerial == job.serial.get()) g_activeSerial = nullptr;
  job.serial.reset();
}

// ---- Pen operations ---------------------------------------------------------------------------

void PlotPenUp(PlotJob& job) {
  if (job.PenIsUp) return;
  SendSimple(kPlotPenUp, job);
  job.PenIsUp = 1;
}

void PlotPenDown(PlotJob& job) {
  if (!job.PenIsUp) return;
  SendSimple(kPlotPenDown, job);
  job.PenIsUp = 0;
}

void PlotTo(int32_t x, int32_t y, PlotJob& job) {
  TPlotCallRec rec;
  PlotRequestInit(kPlotMove, rec, job);
  PlotTargetX(rec) = x;
  PlotTargetY(rec) = y;
  Send(kPlotMove, rec, job);
  if (job.PortKind == 6 && !job.PenIsUp) {
    float w = 0;
    const int32_t bits = PlotPenWidthBits(rec);
    std::memcpy(&w, &bits, sizeof w);
    int16_t st = 0;
    lineOut(job.LastY, job.SheetSteps - job.LastX, y, job.SheetSteps - x, PlotPenRed(rec), PlotPenGreen(rec),
            PlotPenBlue(rec), w, &st);
    if (st != 0 && job.Status == 0) job.Status = kPlotJobPrinter;
  }
  job.LastX = x;
  job.LastY = y;
}

void PlotJobText(const TVec3& start, const TVec3& end, const TVec3& top, const std::string& utf8, PlotJob& job) {
  if (job.PortKind != 6 || job.Status != 0 || utf8.empty()) return;
  // The print layer's units as PlotTo hands them: device y, then the
  // distance from the sheet's far edge.
  auto px = [](const TVec3& p) { return int32_t(std::lround(p.y)); };
  auto py = [&job](const TVec3& p) { return int32_t(job.SheetSteps - std::lround(p.x)); };
  int16_t st = 0;
  textOut(px(start), py(start), px(end), py(end), px(top), py(top), utf8.c_str(), &st);
  if (st != 0 && job.Status == 0) job.Status = kPlotJobPrinter;
}

void PlotSelectPen(int16_t pen, PlotJob& job) {
  if (pen == job.CurrentPen) return;
  PlotPenUp(job);
  TPlotCallRec rec;
  PlotRequestInit(kPlotNewPen, rec, job);
  PlotPenNumber(rec) = pen;
  Send(kPlotNewPen, rec, job);
  job.CurrentPen = pen;
}

void PlotStartFill(PlotJob& job) {
  SendSimple(kPlotStartFilling, job);
  if (job.PortKind == 6) StartFilling();
}
void PlotEndFill(PlotJob& job) {
  SendSimple(kPlotEndFilling, job);
  if (job.PortKind == 6) EndFilling();
}
void PlotStartHole(PlotJob& job) {
  SendSimple(kPlotStartHole, job);
  if (job.PortKind == 6) StartHole();
}
void PlotEndHole(PlotJob& job) {
  SendSimple(kPlotEndHole, job);
  if (job.PortKind == 6) EndHole();
}
