// The editor's close of its working drawing.
#include "sketchsrv/drawingclose.h"

#include "kernel/base/fileio.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/save.h"
#include "platform/text/codepage.h"

namespace sketch {
namespace {

constexpr int16_t kMsgNotRenamed = 8816, kMsgNotDeleted = 8817;

// The kernel keeps file names in the drawing's code page; its texts, the
// command line's among them, are OEM.
std::string Shown(PCStr name) { return plat::CharToOem(StrView(name)); }

void Report(TDrawingCloseReport& r, int16_t msg, const std::string& what) {
  r.problems.push_back(GetMsgString(msg) + " " + what);
}

void DeleteIfThere(TDrawingCloseReport& r, PCStr name) {
  if (FExists(name) && FDelete(name) != 0) Report(r, kMsgNotDeleted, Shown(name));
}

TDrawingCloseReport Close(bool withTemporary) {
  TDrawingCloseReport r;
  TOpenDrawing* d = Dwg();
  if (!d || !d->file) return r;
  // A save running in the background still writes the locked file.
  SaveThreadWait();
  if (withTemporary && d->file->isOpen) {
    std::string tmp = d->file->name.str();
    const size_t slash = tmp.find_last_of('/'), dot = tmp.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) tmp.resize(dot);
    DeleteIfThere(r, ShortStr<255>(tmp + ".TMP"));
  }
  if (!d->readOnly && d->locked) {
    // A rename that cannot be done leaves the saved drawing under its
    // locked name, where the next open finds it.
    if (FileRenameChecked(d->lockedFile, d->dwgFile) != kRenDone)
      Report(r, kMsgNotRenamed, Shown(d->lockedFile) + " -> " + Shown(d->dwgFile));
    d->locked = 0;
  }
  if (d->file->isOpen) {
    PageCacheFlush(d->file);
    if (!PageFileClose(d->file, true) && FExists(d->workFile)) Report(r, kMsgNotDeleted, Shown(d->workFile));
  }
  if (!d->readOnly) DeleteIfThere(r, d->workFile);
  // What is left of the state: the claim, the page file record.
  CloseDrawingOnExit();
  return r;
}

}  // namespace

TDrawingCloseReport CloseDrawing() { return Close(true); }
TDrawingCloseReport CloseDrawingAtExit() { return Close(false); }

}  // namespace sketch
