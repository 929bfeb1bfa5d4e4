// Debug switches and the debug log.
#include "kernel/base/debuglog.h"

#include <cstdio>

#include "platform/registry/registry.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace {

struct TDbgState {
  bool initialised = false;
  std::string folder;          // the remembered log folder ("" when none)
  std::string folderOverride;  // DbgReset's folder
  uint16_t words[4] = {};      // switches 0-15, 16-31, 32-47, 48-63
  TDbgFlagsSource source = DbgRegistryFlags;
};

TDbgState& S() {
  static TDbgState s;
  return s;
}

std::string LogName(int n) {
  const std::string& f = S().folder;
  if (f.empty()) return {};
  std::string name = f;
  if (name.back() != '/' && name.back() != '\\') name += '/';
  return name + "QXLOG" + std::to_string(n) + ".TMP";
}

std::string Padded(std::string_view name) {
  std::string s(name);
  if (s.size() < 30) s.resize(30, ' ');
  return s;
}

}  // namespace

bool DbgRegistryFlags(std::string& text) {
  plat::Registry reg(plat::HKEY_LOCAL_MACHINE);
  if (!reg.OpenKeyReadOnly("SOFTWARE\\VELMAR")) return false;
  return reg.TryReadString("QX-CTRL", &text);
}

void SetDbgFlagsSource(TDbgFlagsSource source) {
  S().source = source ? source : DbgRegistryFlags;
}

void DbgReset(const std::string& folder) {
  TDbgState& s = S();
  s.initialised = false;
  s.folder.clear();
  s.folderOverride = folder;
  for (uint16_t& w : s.words) w = 0;
}

void DbgInit() {
  TDbgState& s = S();
  if (s.initialised) return;
  s.initialised = true;
  std::string folder = s.folderOverride.empty() ? plat::UserLogFolder() : s.folderOverride;
  s.folder = folder.size() < 255 ? folder : std::string();
  for (int n = 1; n <= 3; ++n) {
    std::string name = LogName(n);
    if (!name.empty()) plat::DeleteFile(name);
  }
  DbgFlagsLoad();
}

void DbgFlagsLoad() {
  TDbgState& s = S();
  for (uint16_t& w : s.words) w = 0;
  std::string text;
  if (!s.source || !s.source(text)) return;
  for (unsigned char c : text) {
    if (c < 64 || c >= 128) continue;
    int n = c - 64;
    s.words[n / 16] |= uint16_t(1u << (n % 16));
  }
}

bool DbgFlag(int n) {
  DbgInit();
  if (n < 0 || n > 63) return false;
  return (S().words[n / 16] >> (n % 16)) & 1;
}

void DbgLogFileName(int n, PStr out, int cap) { StrFromView(out, cap, LogName(n)); }

void DbgLogRotate() {
  std::string g1 = LogName(1), g2 = LogName(2), g3 = LogName(3);
  if (g1.empty()) return;
  plat::DeleteFile(g3);
  if (plat::FileExists(g2)) plat::MoveFile(g2, g3, true);
  if (plat::FileExists(g1)) plat::MoveFile(g1, g2, true);
}

void DbgLogWrite(std::string_view text) {
  DbgInit();
  std::string name = LogName(1);
  if (name.empty()) return;
  int64_t size = plat::FileSizeByName(name);
  if (size < 0) size = 0;
  if (size > kDbgLogLimit && (!DbgFlag(kDbgSwitchLargeLog) || size > kDbgLogLimitLarge)) {
    DbgLogRotate();
    size = 0;
  }
  plat::FileHandle h = plat::CreateFile(name, plat::kAccessReadWrite, plat::kShareRead,
                                        plat::Disposition::OpenAlways);
  if (h == plat::kInvalidHandle) return;
  uint32_t done = 0;
  if (plat::SetFilePointer(h, 0, plat::SeekFrom::End) >= 0 && !text.empty())
    plat::WriteFile(h, text.data(), uint32_t(text.size()), &done);
  plat::CloseHandle(h);
}

void DbgLogWrite(PCStr text) { DbgLogWrite(StrView(text)); }

void DbgLogLine(std::string_view text) {
  std::string line(text.substr(0, 253));
  line += "\r\n";
  DbgLogWrite(line);
}

void DbgLogLine(PCStr text) { DbgLogLine(StrView(text)); }

bool DbgRunStep(std::string_view name, TDbgStepFn step) {
  DbgLogWrite(Padded(name) + "= ");
  bool ok = step && step();
  DbgLogWrite(ok ? std::string_view("->good   \r\n") : std::string_view("->failed\r\n"));
  return ok;
}

void DbgLogValue(std::string_view name, std::string_view value) {
  try {
    DbgLogLine(Padded(name) + "= " + std::string(value));
  } catch (...) {
    // Logging never disturbs the caller.
  }
}

void DbgLogInt(std::string_view name, int32_t value) {
  DbgLogLine(std::string(name) + "= " + std::to_string(value));
}

void DbgLogKey(std::string_view text, int32_t number, int32_t key, int32_t result) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%02X", unsigned(key));
  std::string s(text);
  s += ": (" + std::to_string(number) + ", Key_x" + hex;
  if (key < 32 || key >= 256)
    s += "     ";
  else
    s += std::string(" \"") + char(key) + "\" ";
  s += std::to_string(key) + ") ->" + std::to_string(result);
  DbgLogLine(s);
}

void DbgLogMenuLevel() { DbgLogLine(std::string_view("QxDbg_OutMenuLevel")); }

void DbgNoOp() {}
