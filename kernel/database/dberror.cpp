// Reports of internal drawing-database errors.
#include "kernel/database/dberror.h"

#include <cstdio>
#include <string>
#include <utility>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "platform/sys/errors.h"
#include "platform/text/codepage.h"

void DbErrorText(int16_t site, PStr text, int cap) {
  MsgSet(text, cap, kMsgDbError);
  MsgAddChar(text, cap, ' ');
  MsgAddInt(text, cap, site);
  int16_t code = KernelGlobals ? KernelGlobals->DbTraceCode : 0;
  if (code != 0) {
    MsgAdd(text, cap, kMsgDbTrace);
    MsgAddChar(text, cap, ' ');
    MsgAddInt(text, cap, code);
  }
}

namespace {

// A report that no port takes goes to the error output in UTF-8, as every
// other output of the programs does: the kernel's texts are of the OEM
// code page, the file-system names UTF-8 as they are on disk.
std::string MsgUtf8(int16_t n) {
  Str255 t;
  MsgSet(t, Str255::cap, n);
  return plat::OemToUtf8(t.view());
}

}  // namespace

void ReportDbError(int16_t site) {
  Str255 text;
  DbErrorText(site, text, Str255::cap);
  IDbErrorPort* port = KernelGlobals ? KernelGlobals->DbErrorPort : nullptr;
  if (!port) {
    std::fprintf(stderr, "%s\n", plat::OemToUtf8(text.view()).c_str());
    return;
  }
  port->ShowInfo(text);
  port->WriteLog(text);
  port->ErrorBox(text);
}

bool DbLastErrorIsDiskFull() {
  const uint32_t e = plat::GetLastError();
  return e == plat::ERROR_DISK_FULL || e == plat::ERROR_FILE_TOO_LARGE;
}

namespace {
// The folder (with its separator; "." for none) and the name of a file.
std::pair<std::string, std::string> FolderAndName(std::string_view fileName) {
  const size_t slash = fileName.find_last_of("/\\");
  if (slash == std::string_view::npos) return {".", std::string(fileName)};
  return {std::string(fileName.substr(0, slash + 1)), std::string(fileName.substr(slash + 1))};
}
}  // namespace

void DbDiskFullText(std::string_view fileName, PStr text, int cap) {
  const auto [folder, name] = FolderAndName(fileName);
  // Names on disk are UTF-8; the text is shown in the platform code page.
  MsgSet(text, cap, kMsgDiskFullFile);
  StrAppendLong(text, cap, plat::Utf8ToAnsi(name));
  MsgAdd(text, cap, kMsgDiskFullFolder);
  StrAppendLong(text, cap, plat::Utf8ToAnsi(folder));
  MsgAdd(text, cap, kMsgDiskFullAdvice);
}

void ReportDbDiskFull(std::string_view fileName) {
  Str255 text;
  DbDiskFullText(fileName, text, Str255::cap);
  NoteStoreFault(text);
  IDbErrorPort* port = KernelGlobals ? KernelGlobals->DbErrorPort : nullptr;
  if (!port) {
    const auto [folder, name] = FolderAndName(fileName);
    std::fprintf(stderr, "%s\n",
                 (MsgUtf8(kMsgDiskFullFile) + name + MsgUtf8(kMsgDiskFullFolder) + folder + MsgUtf8(kMsgDiskFullAdvice))
                     .c_str());
    return;
  }
  port->ShowInfo(text);
  port->WriteLog(text);
  port->ErrorBox(text);
}
