// The current print device (name, settings, information device context,
// capabilities) and raw output of printer languages to the ports.
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "device.h"
#include "platform/print/printjob.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"
#include "prnout.h"

namespace prnout {
namespace {

// Holds one print device for the whole process and answers questions about it; a second, separate
// half sends ready-made printer data to ports. In the device half a name is chosen, its settings
// start from defaults, and an information context is built from both, to be dropped or rebuilt
// when they change. Settings are read at the first call of Settings, and functions that look at
// the record directly give fallbacks or do nothing before that. The raw half maps port names to
// targets and is called in the order pr_open, pr_sendC, pr_close, with one job held in between.
struct DeviceState {
  std::string printer;  // "" the system default
  bool haveSettings = false;
  DevSettings settings;
  bool changed = false;
  gdi::HDC dc = nullptr;
  TPrnSettingsDialog settingsDialog = nullptr;
};

// Built at first use, so it is ready even for a call made while other statics are still being
// constructed.
DeviceState& D() {
  static DeviceState d;
  return d;
}

// The stored name stays empty for the default, so a change of the system's default printer is
// picked up at the next call.
std::string Effective() { return D().printer.empty() ? DefaultPrinter() : D().printer; }

// Clearing the pointer lets a second drop pass without effect; SettingsChanged and a later MakeDc
// both drop.
void DropDc() {
  if (D().dc) gdi::DeleteDC(D().dc);
  D().dc = nullptr;
}

// Builds the context from the settings as they stand now and clears the changed mark. The old
// context is deleted first, so a handle fetched earlier from GetPrnoutHDC is dead after this call.
gdi::HDC MakeDc() {
  DropDc();
  if (!D().haveSettings) return nullptr;
  D().dc = gdi::CreatePrinterIC(SetupFor(Effective(), D().settings));
  D().changed = false;
  return D().dc;
}

// Reads the settings of the current printer; false when it does not exist
// (the previous settings stay).
bool ReadSettings() {
  std::string name = Effective();
  // Checked before the settings are touched, which lets SetPrintDevice go back to the previous
  // printer by restoring just the name.
  if (!PrinterExists(name)) return false;
  // Values set for the previous printer do not carry over: the record starts again with one copy,
  // portrait, A4. The result is true even when no context could be made; Capability and
  // GetPrnoutHDC try again later.
  D().settings = DevSettings{};
  D().haveSettings = true;
  MakeDc();
  return true;
}

}  // namespace

bool IsPdfPrinter(const std::string& name) { return plat::AnsiSameText(name, kPdfPrinter); }

// The PDF name is matched without regard to case, while a queue name must match exactly.
bool PrinterExists(const std::string& name) {
  if (IsPdfPrinter(name)) return true;
  for (const std::string& n : adprint::PrinterNames())
    if (n == name) return true;
  return false;
}

std::vector<std::string> PrinterList() {
  std::vector<std::string> out = adprint::PrinterNames();
  out.push_back(kPdfPrinter);
  return out;
}

// A queue is asked through the print layer. The PDF printer has no queue behind it, so its answer
// is put together here.
bool PrinterCaps(const std::string& name, adprint::QueueCapabilities& out) {
  if (!IsPdfPrinter(name)) return adprint::QueueInfo(name, out);
  out = adprint::QueueCapabilities{};
  static const struct {
    const char* name;
    int32_t code;
  } kPdfPapers[] = {{"A4", 9}, {"A3", 8}, {"A2", 66}, {"A5", 11}, {"Letter", 1}, {"Legal", 5}, {"Tabloid", 3}};
  for (const auto& p : kPdfPapers) {
    double w = 0, h = 0;
    gdi::PaperSizeMm(p.code, &w, &h);
    // Sizes are stored in tenths of a millimetre, rounded to the nearest: 210 by 297 mm becomes
    // 2100 by 2970.
    out.papers.push_back({p.name, p.code, int32_t(std::lround(w * 10)), int32_t(std::lround(h * 10))});
  }
  out.defaultCode = 9;
  out.customSize = true;
  out.minWidth = out.minLength = 500;
  out.maxWidth = out.maxLength = 20000;
  out.dpi = 1200;
  return true;
}

std::string DefaultPrinter() {
  std::string d = adprint::DefaultPrinterName();
  return d.empty() ? std::string(kPdfPrinter) : d;
}

const std::string& CurrentPrinter() { return D().printer; }

// Returns a pointer into the shared record, not a copy. A caller that edits through it must call
// SettingsChanged, or the context goes on describing the old values.
DevSettings* Settings() {
  if (!D().haveSettings) ReadSettings();
  return D().haveSettings ? &D().settings : nullptr;
}

// Drops the context without building a new one, so several edits cost one rebuild at the next
// question. The mark lets SetPaperSize and SetNumCopies go ahead even when their value is
// unchanged.
void SettingsChanged() {
  D().changed = true;
  DropDc();
}

gdi::PrinterSetup SetupFor(const std::string& printer, const DevSettings& s) {
  gdi::PrinterSetup setup;
  setup.pdf = IsPdfPrinter(printer);
  if (!setup.pdf) setup.queue = printer;
  setup.paperSize = s.paperSize;
  setup.orientation = s.orientation;
  setup.paperLength = s.paperLength;
  setup.paperWidth = s.paperWidth;
  return setup;
}

void Message(const std::string& text, const std::string& caption, unsigned flags) {
  plat::MessageBox(plat::Utf8ToAnsi(text), plat::Utf8ToAnsi(caption), flags);
}

void SetSettingsDialog(TPrnSettingsDialog d) { D().settingsDialog = d; }

}  // namespace prnout

using namespace prnout;

namespace {
// Takes 0 as a sign of a stale context and asks once more with a fresh one. A value that really is
// 0 therefore costs a rebuild, which also ends handles held from GetPrnoutHDC.
int32_t Capability(int32_t index) {
  if (!Settings()) return 0;
  gdi::HDC dc = D().dc ? D().dc : MakeDc();
  int32_t v = dc ? gdi::GetDeviceCaps(dc, index) : 0;
  if (v == 0) {
    dc = MakeDc();
    v = dc ? gdi::GetDeviceCaps(dc, index) : 0;
  }
  return v;
}
}  // namespace

extern "C" {

int32_t SetPrintDevice(const char* printerName) {
  std::string name = printerName ? printerName : "";
  name.resize(plat::TrimTextRightOf(name, " ").size());
  // The same name again keeps edits to copies or paper. The test of haveSettings is needed for a
  // first call with an empty name, which equals the initial one but has nothing read yet.
  if (name == D().printer && D().haveSettings) return 1;
  std::string previous = D().printer;
  // The name has to be stored before ReadSettings, which finds the printer through Effective.
  D().printer = name;
  D().changed = true;
  if (!ReadSettings()) {
    D().printer = previous;  // the previous device and settings stay
    return 0;
  }
  return 1;
}

int32_t GetDevMode(gdi::HWND owner) {
  DevSettings* s = Settings();
  if (!s || !D().settingsDialog) return 0;
  // The dialog works on copies of the values, so a cancelled one leaves the record untouched.
  int32_t copies = s->copies, orientation = s->orientation, paper = s->paperSize;
  if (!D().settingsDialog(owner, Effective().c_str(), &copies, &orientation, &paper)) return 0;
  if (paper > 255 || paper != s->paperSize || copies != s->copies) D().changed = true;
  s->copies = copies;
  s->orientation = orientation;
  s->paperSize = paper;
  double w, h;
  // A paper code without a known size leaves the old width and length in place.
  if (gdi::PaperSizeMm(paper, &w, &h)) s->paperWidth = int32_t(w * 10), s->paperLength = int32_t(h * 10);
  MakeDc();
  return 1;
}

// Without a chosen printer the default is copied and also made current. A buffer that is too short
// gets nothing, and the result is the size needed with the closing zero: "PDF" with length 3 gives
// 4. Success gives 1 for a chosen printer and the size with the zero for the default. A null
// orientation gives -1, after the name has been copied.
int32_t GetDefaultPrn(char* buffer, int16_t length, int16_t* orientation, int16_t* paperSize) {
  int32_t result = 1;
  if (!D().printer.empty()) {
    if (length < int32_t(D().printer.size()) + 1) return int32_t(D().printer.size()) + 1;
    if (buffer) std::memcpy(buffer, D().printer.c_str(), D().printer.size() + 1);
  } else {
    std::string d = DefaultPrinter();
    if (length < int32_t(d.size()) + 1) return int32_t(d.size()) + 1;
    if (buffer) std::memcpy(buffer, d.c_str(), d.size() + 1);
    SetPrintDevice(d.c_str());
    result = 1 + int32_t(d.size());
  }
  if (!orientation) return -1;
  DevSettings* s = Settings();
  *orientation = s ? int16_t(s->orientation) : 0;
  if (paperSize) *paperSize = s ? int16_t(s->paperSize) : 0;
  return result;
}

// Looks at the record directly instead of calling Settings, so it does nothing before the first
// read. Repeating the same code is skipped unless the changed mark is up, which saves a rebuild.
void SetPaperSize(int32_t code) {
  DevSettings* s = D().haveSettings ? &D().settings : nullptr;
  if (!s || !(D().changed || code != s->paperSize)) return;
  s->paperSize = code;
  double w, h;
  if (gdi::PaperSizeMm(code, &w, &h)) s->paperWidth = int32_t(w * 10), s->paperLength = int32_t(h * 10);
  MakeDc();
}

void SetNumCopies(int32_t copies) {
  DevSettings* s = D().haveSettings ? &D().settings : nullptr;
  if (!s || !(D().changed || copies != s->copies)) return;
  s->copies = copies;
  MakeDc();
}

// Length comes before width, both in tenths of a millimetre. The paper code is left as it is.
void SetPaperDimension(int32_t length, int32_t width) {
  if (!D().haveSettings) return;
  D().settings.paperLength = length;
  D().settings.paperWidth = width;
  MakeDc();
}

// Any value but 1 or 2 is ignored and the previous orientation stays.
void SetOrientation(int32_t orientation) {
  if (!D().haveSettings || (orientation != 1 && orientation != 2)) return;
  D().settings.orientation = orientation;
  MakeDc();
}

// These three getters do not cause a read; before one they report one copy and a size of 0.
int16_t GetNumCopies(void) { return D().haveSettings ? int16_t(D().settings.copies) : 1; }
int32_t GetPaperSizeX(void) { return D().haveSettings ? D().settings.paperWidth : 0; }
int32_t GetPaperSizeY(void) { return D().haveSettings ? D().settings.paperLength : 0; }

// The handle stays owned here: callers must neither delete it nor keep it across a change of
// printer or settings.
gdi::HDC GetPrnoutHDC(void) {
  if (!Settings()) return nullptr;
  return D().dc ? D().dc : MakeDc();
}

int32_t GetDeviceCapsHORZRES(void) { return Capability(gdi::HORZRES); }
int32_t GetDeviceCapsVERTRES(void) { return Capability(gdi::VERTRES); }
int32_t GetDeviceCapsPHYSICALWIDTH(void) { return Capability(gdi::PHYSICALWIDTH); }
int32_t GetDeviceCapsPHYSICALHEIGHT(void) { return Capability(gdi::PHYSICALHEIGHT); }
int32_t GetDeviceCapsPHYSICALOFFSETX(void) { return Capability(gdi::PHYSICALOFFSETX); }
int32_t GetDeviceCapsPHYSICALOFFSETY(void) { return Capability(gdi::PHYSICALOFFSETY); }
int32_t GetDeviceCapsLOGPIXELSX(void) { return Capability(gdi::LOGPIXELSX); }
int32_t GetDeviceCapsLOGPIXELSY(void) { return Capability(gdi::LOGPIXELSY); }
int32_t GetDeviceCapsSIZEPALETTE(void) { return Capability(gdi::SIZEPALETTE); }
int32_t GetDeviceCapsRASTERCAPS(void) { return Capability(gdi::RASTERCAPS); }
int32_t GetDeviceCapsBITSPIXEL(void) { return Capability(gdi::BITSPIXEL); }
int32_t GetDeviceCapsPLANES(void) { return Capability(gdi::PLANES); }
int32_t GetDeviceCapsNUMCOLORS(void) { return Capability(gdi::NUMCOLORS); }
int32_t GetDeviceCapsCOLORRES(void) { return Capability(gdi::COLORRES); }

}  // extern "C"

// ---- raw output ----
//
// A file target is written beside its name and renamed over it at pr_close,
// so an aborted job leaves an earlier file untouched; a device is written
// directly; a queue gets the bytes as one raw job at pr_close.

namespace {
// A thread other than the user interface's collects its messages instead.
thread_local std::string* g_rawSink = nullptr;
}  // namespace

// Holds for the calling thread alone. Just the pointer is kept, so the string must live until the
// sink is taken away; a new message replaces the previous text.
void prnout::CollectRawMessages(std::string* sink) { g_rawSink = sink; }

namespace {

struct RawJob {
  enum Kind { kFile, kDevice, kQueue } kind = kFile;
  std::string target;  // path (a platform text) or queue
  std::string part;    // the file being written (for a file or a queue)
  std::string title;
  plat::FileHandle h = plat::kInvalidHandle;
  bool aborted = false;
};

std::map<std::string, std::string>& Ports() {
  static std::map<std::string, std::string> m;
  return m;
}

std::unique_ptr<RawJob> g_raw;
std::string g_rawPort;

// Trailing colons and blanks go and letters become capitals, so "lpt1:" finds the entry that
// pr_open looks up as "LPT1".
std::string PortKey(std::string p) {
  p.resize(plat::TrimTextRightOf(p, ": ").size());
  return plat::AnsiUpper(p);
}

void RawMessage(const std::string& text) {
  if (g_rawSink) {
    *g_rawSink = text;
    return;
  }
  Message(text, "Tisk", plat::MB_OK | plat::MB_ICONWARNING);
}

// Replaces the first %s by plain text search, so a percent sign inside the argument is copied as
// it is.
std::string Format(const char* pattern, const std::string& arg) {
  std::string s = pattern;
  size_t at = s.find("%s");
  if (at != std::string::npos) s.replace(at, 2, arg);
  return s;
}

}  // namespace

extern "C" {

// A null or empty target disconnects the port, after which pr_open reports that no printer is
// attached.
void PrnoutSetPort(const char* port, const char* target) {
  if (!port) return;
  std::string key = PortKey(port);
  if (!target || !*target)
    Ports().erase(key);
  else
    Ports()[key] = target;
}

// A port without an entry keeps the target it had. The result is 1 once the file exists, whether
// or not it names a port.
int32_t PrnoutLoadPorts(const char* iniFile) {
  if (!iniFile || !plat::FileExists(iniFile)) return 0;
  plat::IniFile ini(plat::OsPath(iniFile));
  for (const char* p : {"LPT1", "LPT2", "LPT3"}) {
    std::string v = ini.ReadString("Ports", p);
    if (!v.empty()) PrnoutSetPort(p, v.c_str());
  }
  return 1;
}

// Gives 0 when opened or when the test passes, 1 when the target is missing or unusable, -2 for a
// port number out of range. Ports count from 0, so 2 means LPT3.
int16_t pr_open(int16_t port, const char* documentName) {
  if (port < 0 || port > 2) {
    RawMessage("Chybné číslo portu");
    return -2;
  }
  g_rawPort = "LPT" + std::to_string(port + 1);
  const bool test = documentName && std::strcmp(documentName, "TestPorts") == 0;
  auto it = Ports().find(g_rawPort);
  if (it == Ports().end()) {
    RawMessage(Format("Na rozhraní %s není připojena žádná tiskárna.", g_rawPort));
    return 1;
  }
  auto job = std::make_unique<RawJob>();
  std::string t = it->second;
  // The prefix picks the kind: "queue:laser" is the queue laser and "file:/tmp/a.prn" the file
  // /tmp/a.prn. A path below /dev/ is a device, with or without "file:".
  if (t.rfind("queue:", 0) == 0) {
    job->kind = RawJob::kQueue;
    job->target = t.substr(6);
    if (!PrinterExists(job->target) || IsPdfPrinter(job->target)) {
      RawMessage(Format("Tiskárnu %s nezle spustit.", job->target));
      return 1;
    }
  } else {
    if (t.rfind("file:", 0) == 0) t = t.substr(5);
    job->target = plat::SlashPath(t);
    job->kind = job->target.rfind("/dev/", 0) == 0 ? RawJob::kDevice : RawJob::kFile;
  }
  if (test) {
    // Test mode: the printer is only opened and closed again.
    bool ok = true;
    if (job->kind == RawJob::kDevice) {
      const plat::FileHandle h = plat::OpenDeviceForWriting(job->target);
      ok = h != plat::kInvalidHandle;
      if (ok) plat::CloseHandle(h);
    } else if (job->kind == RawJob::kFile) {
      const size_t slash = job->target.rfind('/');
      // The test creates no file, it checks the folder. A slash at position 0 means the root,
      // which the cut would turn into an empty name; no slash means the current folder.
      ok = slash == std::string::npos || plat::DirectoryExists(slash == 0 ? "/" : job->target.substr(0, slash));
    }
    if (!ok) {
      RawMessage(Format("Tiskárnu %s nezle spustit.", job->target));
      return 1;
    }
    return 0;
  }
  job->title = documentName ? documentName : "";
  if (job->kind == RawJob::kDevice) {
    job->h = plat::OpenDeviceForWriting(job->target);
  } else if (job->kind == RawJob::kFile) {
    job->h = plat::CreateReplacementFile(job->target, &job->part);
  } else {
    // A fresh file of the user's own in the temporary folder, for the spooler.
    std::string name;
    if (plat::GetTempFileName(plat::GetTempPath(), "prn", 0, &name) != 0) {
      job->part = name;
      job->h = plat::CreateFile(name, plat::kAccessWrite, plat::kShareNone, plat::Disposition::CreateAlways);
      if (job->h == plat::kInvalidHandle) plat::DeleteFile(name);
    }
  }
  if (job->h == plat::kInvalidHandle) {
    RawMessage(Format("Tiskárnu %s nezle spustit.", job->target));
    return 1;
  }
  // The job is stored last, so a failed open leaves g_raw as it was.
  g_raw = std::move(job);
  return 0;
}

// Returns the low 16 bits of the bytes written: 70000 bytes come back as 4464. Without an open
// job, or with nothing to send, it returns 0 silently.
int16_t pr_sendC(const void* buffer, int32_t count) {
  if (!g_raw || g_raw->h == plat::kInvalidHandle || count <= 0 || !buffer) return 0;
  uint32_t n = 0;
  if (!plat::WriteFile(g_raw->h, buffer, uint32_t(count), &n) || n != uint32_t(count))
    RawMessage(Format("Chyba zápisu na %s", g_rawPort));
  return int16_t(n & 0xFFFF);
}

// Just marks the job; pr_close must still follow to close the handle and delete the part file. A
// second call returns 0.
int32_t pr_abort(void) {
  if (!g_raw || g_raw->aborted) return 0;
  g_raw->aborted = true;
  return 1;
}

int32_t pr_close(void) {
  if (!g_raw) return 0;
  // Taking the job out first empties g_raw on every return below, so a repeated pr_close finds
  // nothing and returns 0.
  std::unique_ptr<RawJob> job = std::move(g_raw);
  // A file is flushed before it takes the target's name.
  bool ok = job->kind == RawJob::kDevice || job->aborted || plat::FlushFileBuffers(job->h);
  // CloseHandle stands before the && so that it runs even after a failed flush.
  ok = plat::CloseHandle(job->h) && ok;
  if (job->kind == RawJob::kDevice) return ok ? 1 : 0;
  // An aborted job that closes properly still returns 1, although its target was not touched.
  if (job->aborted || !ok) {
    plat::DeleteFile(job->part);
    return ok ? 1 : 0;
  }
  if (job->kind == RawJob::kFile) {
    if (plat::MoveFile(job->part, job->target, true)) return 1;
    plat::DeleteFile(job->part);
    return 0;
  }
  int code = -1;
  // The arguments go as a list, so blanks in a title need no quoting. Success needs both a started
  // process and exit code 0.
  bool started = plat::StartProcess("lp", {"-d", job->target, "-o", "raw", "-t", job->title, plat::OsPath(job->part)}, "", &code);
  plat::DeleteFile(job->part);
  return started && code == 0 ? 1 : 0;
}

}  // extern "C"
