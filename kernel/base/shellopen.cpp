// Opening files through the shell.
#include "kernel/base/shellopen.h"

#include "kernel/base/msgnumbers.h"
#include "kernel/base/paths.h"
#include "platform/sys/errors.h"
#include "platform/sys/files.h"
#include "platform/sys/process.h"

namespace {

constexpr int32_t kShowNormal = 5;

TShellConsole* gConsole = nullptr;

bool TooLong(const std::string& t) { return int(t.size()) > kShellTextMax; }

// Folder prefix test on absolute, folded paths.
bool Inside(const std::string& path, std::string folder) {
  if (folder.empty()) return false;
  if (folder.back() != '/') folder += '/';
  return path.compare(0, folder.size(), folder) == 0;
}

void BracketStart() {
  if (!gConsole) return;
  gConsole->CrtShow(false);
  gConsole->CrtSaveScreen();
  gConsole->CrtSuspend();
}

void BracketEnd() {
  if (!gConsole) return;
  gConsole->CrtResume();
  gConsole->CrtRestoreScreen();
  gConsole->CrtHide();
}

}  // namespace

void SetShellConsole(TShellConsole* console) { gConsole = console; }

int32_t ShellOpenFile(const std::string& file, const std::string& params,
                      const std::string& folder, int32_t /*showCmd*/) {
  if (TooLong(file) || TooLong(params) || TooLong(folder)) {
    plat::SetLastError(plat::ERROR_FILENAME_EXCED_RANGE);
    return 0;
  }
  return plat::ShellExecute(file, params, folder);
}

int32_t ShellRunFile(PCStr folder, PCStr file, PCStr params, int16_t& lastError) {
  int32_t r = ShellOpenFile(StrStd(file), StrStd(params), StrStd(folder), kShowNormal);
  lastError = int16_t(plat::GetLastError());
  return r > 32 ? 1 : 0;
}

int32_t ShellRun(PCStr folder, PCStr file, PCStr params, int16_t& lastError) {
  return ShellRunFile(folder, file, params, lastError);
}

int32_t ShellRunPaused(PCStr folder, PCStr file, PCStr params, int16_t& lastError) {
  BracketStart();
  int32_t r = ShellRun(folder, file, params, lastError);
  BracketEnd();
  return r;
}

int16_t ShellRunEmpty() {
  BracketStart();
  Str255 empty;
  int16_t lastError = 0;
  int32_t r = ShellRun(empty, empty, empty, lastError);
  if (r != 1 && gConsole) {
    gConsole->InfoMsg(kMsgProgramCannotStart);
    gConsole->WaitForKeyWithMsg();
  }
  BracketEnd();
  return int16_t(r);
}

bool ShellPathConfined(const std::string& path) {
  if (path.empty()) return false;
  std::string full = plat::GetFullPathName(path);
  if (full.empty()) return false;
  for (int n = 0; n < kPathEntries; ++n) {
    Str255 folder;
    GetPath(n, folder);
    if (folder.empty()) continue;
    if (Inside(full, plat::GetFullPathName(folder.str()))) return true;
  }
  return false;
}
