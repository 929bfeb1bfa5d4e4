// Saving the open drawing.
//
// Invariants (a user never loses a saved drawing):
//  1. The target (the drawing's own file) is never opened for writing. It is
//     only ever replaced by a rename of a complete copy that was synced and
//     read back first; a rename replaces it in one step, so at every instant
//     the target's name holds a complete drawing, old or new.
//  2. A file carries a recovery name (X.vx$, X.asv) only when it is whole:
//     the copy is written under a scratch name (recovery name + "~"), synced,
//     read back, and only then renamed to its recovery name. DwgOpenCheck
//     never finds a copy cut short under a name it offers.
//  3. The backup (X.bak) is made before the target is replaced, as a second
//     name of the target's file (a hard link, else a copy) that takes the
//     backup's name in one rename.
//  4. Every rename is followed by a sync of its folder (plat::MoveFile), so a
//     power loss after a save cannot bring the old file back.
//  5. The image is taken after the undo journals were synced, the header
//     stored, every changed page written back and the work file synced: the
//     pages never hold a change whose undo note could be lost, the copy
//     never depends on pages the cache still holds, and the work file is on
//     disk before any file of the save is touched.
//  6. A failed save changes nothing of the open drawing: it stays open with
//     its work file, names and flags; the caller reports the error and the
//     user goes on working.
//  7. A background save works on an image taken in the foreground; the
//     drawing may change while it runs. Closing, discarding and saving in
//     the foreground wait for it first, and only one runs at a time.
//  8. A save of the drawing's locked name holds its new copy open before the
//     copy takes that name (DwgLockedFileHold), so the locked name is never
//     without its holder while the drawing is open (dwgstate.h).
//
// Life of a save (SafeWriteImage; each arrow the call that moves it on, and
// where a failure leaves the files):
//
//   image taken --Create(X.vx$~)--> new copy open --Write...--> written
//     |fail: nothing changed          |fail: X.vx$~ removed  |fail: X.vx$~ removed
//   written --Sync, Close--> on disk --read back--> checked --Rename(X.vx$~, X.vx$)--> whole
//                                  |fail: X.vx$~ removed  |fail: X.vx$~ removed   |fail: X.vx$~ removed
//   whole --Link(target, X.bak~), Rename(X.bak~, X.bak)--> backed up --Rename(X.vx$, target)--> saved
//             |fail: X.vx$ removed, target intact                      |fail: X.vx$ removed
//
// A crash anywhere leaves the target complete (old or new) and beside it at
// most: a cut-short X.vx$~ or X.bak~ (never offered), a whole X.vx$ (offered
// as the save that was cut short), X.bak with the drawing before the save.
#include "kernel/database/save.h"
#include "libs/pagecache/pagecache.h"

#include "platform/text/codepage.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <memory>
#include <thread>

#include "kernel/base/fileio.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/dbcheck.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwgstate.h"
#include "kernel/database/undo.h"
#include "kernel/database/xref.h"

namespace {

constexpr int16_t kMsgDwgExt = 274;
constexpr int16_t kMsgLockedExt = 2361;
constexpr uint32_t kWritePiece = 1u << 20;

// ---- The default file table --------------------------------------------------------------

struct PlatformSaveFiles : ISaveFiles {};
PlatformSaveFiles platformFiles;
std::atomic<ISaveFiles*> files{nullptr};

ISavePort* port = nullptr;
std::atomic<int16_t> lastStep{kSaveStepNone};

int16_t Fail(int16_t step) {
  lastStep = step;
  return kSaveFailed;
}

size_t NameStart(const std::string& s) {
  size_t p = s.find_last_of("/\\:");
  return p == std::string::npos ? 0 : p + 1;
}

// The drawing's side files: the name keeps its case, the extension is lower
// case.
std::string LowerName(std::string s) {
  const size_t dot = s.find_last_of('.');
  if (dot == std::string::npos || dot < NameStart(s)) return s;
  s = s.substr(0, dot) + plat::LowerText(plat::kAsciiCase, std::string_view(s).substr(dot));
  return s;
}

// Reads a whole file of the expected size; false when it differs.
bool ReadAll(const std::string& name, std::vector<uint8_t>& out, size_t size) {
  plat::FileHandle h =
      plat::CreateFile(name, plat::kAccessRead, plat::kShareReadWrite, plat::Disposition::OpenExisting);
  if (h == plat::kInvalidHandle) return false;
  out.resize(size);
  size_t got = 0;
  bool ok = true;
  while (ok && got < size) {
    uint32_t n = uint32_t(std::min<size_t>(size - got, kWritePiece)), done = 0;
    ok = plat::ReadFile(h, out.data() + got, n, &done) && done == n;
    got += done;
  }
  ok = ok && plat::GetFileSize(h) == int64_t(size);
  plat::CloseHandle(h);
  return ok;
}

// The copy reads back as written: its size, its first and its last page.
bool CheckCopy(const std::string& name, const std::vector<uint8_t>& image) {
  plat::FileHandle h =
      plat::CreateFile(name, plat::kAccessRead, plat::kShareReadWrite, plat::Disposition::OpenExisting);
  if (h == plat::kInvalidHandle) return false;
  bool ok = plat::GetFileSize(h) == int64_t(image.size());
  uint8_t page[kPageSize];
  for (size_t at : {size_t(0), image.size() - kPageSize}) {
    uint32_t done = 0;
    ok = ok && plat::SetFilePointer(h, int64_t(at), plat::SeekFrom::Begin) == int64_t(at) &&
         plat::ReadFile(h, page, kPageSize, &done) && done == kPageSize &&
         std::memcmp(page, image.data() + at, kPageSize) == 0;
  }
  plat::CloseHandle(h);
  return ok;
}

// Invariant 1: the new copy is written under a name of its own, never under
// the target's.
bool CopyApartFromTarget(const std::string& temp, const std::string& target) {
  auto lower = [](std::string s) {
    s = plat::LowerText(plat::kAsciiCase, s);
    return s;
  };
  return DB_INVARIANT(!temp.empty() && lower(temp) != lower(target), kDbErrSaveInvariant,
                      "1: the target is never opened for writing");
}

// ---- The background save -------------------------------------------------------------------

struct TSaveThread {
  std::thread thread;
  std::atomic<bool> done{false};
  int16_t result = kSaveOk;
  bool ownFile = false;       // the drawing's own file (else a copy)
  bool lockTarget = false;    // the target is the drawing's locked name: its new file is held
  void (*onSuccess)() = nullptr;  // run once the save is collected as done
  std::vector<uint8_t> image;
  std::string target, temp, backup;
  plat::FileHandle hold = plat::kInvalidHandle;  // the new locked file, held (DwgLockedFileHold)
  uint64_t changes = 0;  // the page cache's change count the image was taken at
};
std::unique_ptr<TSaveThread> saveThread;

int16_t Collect() {
  if (!saveThread) return kSaveOk;
  if (saveThread->thread.joinable()) saveThread->thread.join();
  int16_t r = saveThread->result;
  bool own = saveThread->ownFile;
  std::string target = saveThread->target;
  void (*then)() = saveThread->onSuccess;
  const uint64_t changes = saveThread->changes;
  if (saveThread->hold != plat::kInvalidHandle) DwgLockedFileHold(saveThread->hold);
  saveThread.reset();
  if (own && r == kSaveOk) {
    if (TOpenDrawing* d = Dwg()) d->isNew = 0;
    DwgNoteUnchangedAt(changes);
    if (port) port->DrawingSaved(ShortStr<255>(target));
  }
  if (r == kSaveOk && then) then();
  return r;
}

int16_t StartThread(std::vector<uint8_t>&& image, const std::string& target, const std::string& temp,
                    const std::string& backup, bool own) {
  if (!DB_INVARIANT(!saveThread, kDbErrSaveInvariant, "7: one background save at a time")) return kSaveRunning;
  if (!CopyApartFromTarget(temp, target)) return Fail(kSaveStepPrepare);
  auto t = std::make_unique<TSaveThread>();
  t->image = std::move(image);
  t->target = target;
  t->temp = temp;
  t->backup = backup;
  t->ownFile = own;
  t->lockTarget = own && Dwg() && target == Dwg()->lockedFile.str();
  t->changes = pagecache::ChangeCounter();  // the image holds every change up to here
  TSaveThread* p = t.get();
  try {
    t->thread = std::thread([p] {
      p->result = SafeWriteImage(p->image, p->target, p->temp, p->backup, p->lockTarget ? &p->hold : nullptr);
      p->image.clear();
      p->image.shrink_to_fit();
      p->done = true;
    });
  } catch (...) {
    return Fail(kSaveStepPrepare);
  }
  saveThread = std::move(t);
  return kSaveOk;
}

// ---- Auto-save state ---------------------------------------------------------------------------

TSaveClock saveClock = SteadyMs;
int16_t autoMinutes = 0;
int64_t autoStart = 0;

}  // namespace

// ---- ISaveFiles -------------------------------------------------------------------------------

plat::FileHandle ISaveFiles::Create(const std::string& name) {
  return plat::CreateFile(name, plat::kAccessReadWrite, plat::kShareNone, plat::Disposition::CreateAlways);
}
bool ISaveFiles::Write(plat::FileHandle h, const void* buf, uint32_t n) {
  uint32_t done = 0;
  return plat::WriteFile(h, buf, n, &done) && done == n;
}
bool ISaveFiles::Sync(plat::FileHandle h) { return plat::FlushFileBuffers(h); }
bool ISaveFiles::Close(plat::FileHandle h) { return plat::CloseHandle(h); }
bool ISaveFiles::Rename(const std::string& from, const std::string& to) {
  return plat::MoveFile(from, to, true);
}
bool ISaveFiles::Link(const std::string& existing, const std::string& name) {
  return plat::CreateHardLink(name, existing) || plat::CopyFile(existing, name, false);
}
bool ISaveFiles::Remove(const std::string& name) {
  return !plat::FileExists(name) || plat::DeleteFile(name);
}

ISaveFiles& SaveFiles() {
  ISaveFiles* f = files.load();
  return f ? *f : platformFiles;
}
void SaveFilesSet(ISaveFiles* f) { files = f; }

void SaveSetPort(ISavePort* p) { port = p; }
ISavePort* SavePort() { return port; }
int16_t SaveLastFailedStep() { return lastStep; }

// ---- Names ------------------------------------------------------------------------------------

std::string DwgSideFile(const char* ext) {
  TOpenDrawing* d = Dwg();
  return LowerName((d ? d->fullName.str() : std::string()) + ext);
}

std::string DwgSaveTarget() {
  TOpenDrawing* d = Dwg();
  if (!d) return {};
  if (d->dwgFile.empty()) DwgFileWithSuffix(d->dwgFile, Str255::cap, kMsgDwgExt);
  if (d->lockedFile.empty()) DwgFileWithSuffix(d->lockedFile, Str255::cap, kMsgLockedExt);
  bool takesLocked = !d->locked && !FExists(d->dwgFile) && !FExists(d->lockedFile);
  return (d->locked || takesLocked) ? d->lockedFile.str() : d->dwgFile.str();
}

// ---- Saving -------------------------------------------------------------------------------------

bool PageFileSync(TPageFile* file) {
  return file && file->isOpen && PageCacheFlush(file) && SaveFiles().Sync(FileCtlOsHandle(file->file));
}

bool DwgSaveImage(std::vector<uint8_t>& image) {
  TOpenDrawing* d = Dwg();
  if (!d || !d->open || !d->file || !d->file->isOpen) return false;
  // The journals first: no page may reach the disk before the notes that undo it.
  if (!UndoJournalsSync()) return false;
  // The header written for the image is no change of the drawing: a
  // drawing unchanged before is unchanged after (a copy or Uložit jako of
  // it would otherwise leave it asked about as changed).
  const bool unchanged = !DwgChangedSinceNoted();
  // What the session keeps in the drawing (the working view in its view's
  // record) is no change of the drawing either.
  if (port) port->BeforeImage();
  if (!DwgHeaderPut() || !PageFileSync(d->file)) return false;
  if (unchanged) DwgNoteUnchanged();
  size_t size = size_t(d->file->pageCount) * kPageSize;
  if (size == 0) return false;
  // Every page the store counts is on disk before the image is read.
  if (!DB_INVARIANT(plat::GetFileSize(FileCtlOsHandle(d->file->file)) == int64_t(size), kDbErrSaveInvariant,
                    "5: the image is taken after every page is written back"))
    return false;
  try {
    return ReadAll(d->file->name.str(), image, size);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::string SaveScratchName(const std::string& file) { return file + "~"; }

int16_t SafeWriteImage(const std::vector<uint8_t>& image, const std::string& target,
                       const std::string& temp, const std::string& backup, plat::FileHandle* hold) {
  ISaveFiles& fs = SaveFiles();
  if (image.empty() || image.size() % kPageSize != 0) return Fail(kSaveStepPrepare);
  const std::string scratch = SaveScratchName(temp);
  plat::FileHandle h = fs.Create(scratch);
  if (h == plat::kInvalidHandle) {
    fs.Remove(scratch);
    return Fail(kSaveStepCreate);
  }
  int16_t step = kSaveStepNone;
  for (size_t at = 0; step == kSaveStepNone && at < image.size(); at += kWritePiece) {
    uint32_t n = uint32_t(std::min<size_t>(image.size() - at, kWritePiece));
    if (!fs.Write(h, image.data() + at, n)) step = kSaveStepWrite;
  }
  if (step == kSaveStepNone && !fs.Sync(h)) step = kSaveStepSync;
  if (!fs.Close(h) && step == kSaveStepNone) step = kSaveStepClose;
  if (step == kSaveStepNone && !CheckCopy(scratch, image)) step = kSaveStepCheck;
  // Whole and on disk: from here on the copy may carry its recovery name.
  if (step == kSaveStepNone && !fs.Rename(scratch, temp)) step = kSaveStepCheck;
  if (step != kSaveStepNone) {
    fs.Remove(scratch);
    return Fail(step);
  }
  if (!backup.empty() && plat::FileExists(target)) {
    const std::string backupScratch = SaveScratchName(backup);
    bool made = fs.Remove(backupScratch) && fs.Link(target, backupScratch) &&
                fs.Rename(backupScratch, backup);
    if (!made) {
      fs.Remove(backupScratch);
      fs.Remove(temp);
      return Fail(kSaveStepBackup);
    }
  }
  plat::FileHandle held = hold ? DwgFileHoldOpen(temp) : plat::kInvalidHandle;
  if ((hold && held == plat::kInvalidHandle) || !fs.Rename(temp, target)) {
    // The target was never given up; the new copy goes.
    if (held != plat::kInvalidHandle) plat::CloseHandle(held);
    fs.Remove(temp);
    return Fail(kSaveStepReplace);
  }
  if (hold) *hold = held;
  lastStep = kSaveStepNone;
  return kSaveOk;
}

int16_t DwgSafeSave() {
  TOpenDrawing* d = Dwg();
  if (!d || !d->open) return Fail(kSaveStepPrepare);
  if (d->readOnly) return -2;
  if (saveThread) {
    if (!saveThread->done) return kSaveRunning;
    Collect();
  }
  std::string target = DwgSaveTarget();
  std::vector<uint8_t> image;
  if (!DwgSaveImage(image)) return Fail(kSaveStepPrepare);
  const uint64_t changes = pagecache::ChangeCounter();
  if (target == d->lockedFile.str()) d->locked = 1;
  const std::string temp = DwgSideFile(".vx$"), backup = DwgSideFile(".bak");
  if (!CopyApartFromTarget(temp, target)) return Fail(kSaveStepPrepare);
  const bool hadTarget = plat::FileExists(target);
  const TPageFile* work = d->file;
  plat::FileHandle hold = plat::kInvalidHandle;
  int16_t r = SafeWriteImage(image, target, temp, backup, target == d->lockedFile.str() ? &hold : nullptr);
  if (hold != plat::kInvalidHandle) DwgLockedFileHold(hold);
  if (r != kSaveOk) {
    DB_INVARIANT(Dwg() == d && d->open && d->file == work && d->file->isOpen, kDbErrSaveInvariant,
                 "6: a failed save leaves the drawing open with its work file");
    return r;
  }
  DB_INVARIANT(!hadTarget || plat::FileExists(backup), kDbErrSaveInvariant,
               "3: the backup is made before the target is replaced");
  d->isNew = 0;
  DwgNoteUnchangedAt(changes);
  AutoSaveRestart();
  if (port) port->DrawingSaved(ShortStr<255>(target));
  return kSaveOk;
}

int16_t SaveAndCloseDrawing() {
  SaveThreadWait();
  int16_t r = DwgSafeSave();
  if (r != kSaveOk) return r;
  // The auto-save copy is older than what was just saved.
  SaveFiles().Remove(DwgSideFile(".asv"));
  XrefCloseAll();
  CloseDrawingOnExit();
  return kSaveOk;
}

int16_t SaveDrawingAs(PCStr name) {
  TOpenDrawing* d = Dwg();
  if (!d || !d->open) return Fail(kSaveStepPrepare);
  std::string stem(StrView(name));
  std::string typedExt;
  size_t dot = stem.find_last_of('.');
  if (dot != std::string::npos && dot >= NameStart(stem)) {
    typedExt = stem.substr(dot);
    stem.resize(dot);
  }
  if (stem.empty() || NameStart(stem) == stem.size()) return Fail(kSaveStepPrepare);
  Str255 ext, locked;
  MsgSet(ext, Str255::cap, kMsgDwgExt);
  MsgSet(locked, Str255::cap, kMsgLockedExt);
  // A drawing of that name open at another station lives under its locked
  // name; a new file beside it would be overwritten when it is closed.
  if (plat::FileExists(stem + locked.str()) || plat::FileExists(LowerName(stem + locked.str())))
    return Fail(kSaveStepPrepare);
  if (saveThread) SaveThreadWait();
  std::vector<uint8_t> image;
  if (!DwgSaveImage(image)) return Fail(kSaveStepPrepare);
  // The drawing's extension as the user typed it (".vx6" stays ".vx6"): the
  // file keeps every letter of its name; any other extension gives way.
  std::string target = stem + (LowerName("a" + typedExt) == LowerName("a" + ext.str()) ? typedExt : ext.str());
  const std::string temp = LowerName(stem + ".vx$");
  if (!CopyApartFromTarget(temp, target)) return Fail(kSaveStepPrepare);
  // Written while this process holds that drawing's claim: no other process
  // opens it for writing meanwhile, and one that has it open is not written over.
  TFileClaim claim;
  if (DwgNameClaim(claim, stem) != kClaimTaken) return Fail(kSaveStepPrepare);
  const uint64_t changes = pagecache::ChangeCounter();
  int16_t r = SafeWriteImage(image, target, temp, LowerName(stem + ".bak"));
  FileClaimRelease(claim);
  // The drawing as it is now is saved whole under the new name: leaving it
  // or opening another one asks nothing until it is changed again.
  if (r == kSaveOk) DwgNoteUnchangedAt(changes);
  return r;
}

void ReportSaveError(PCStr name, int16_t code) {
  Str255 text, part, end;
  MsgSet(text, Str255::cap, kMsgSaveError);
  MsgSet(part, Str255::cap, code);
  MsgSet(end, Str255::cap, kMsgSaveErrorEnd);
  // Message texts are OEM, file names platform (ANSI) texts.
  std::string file = plat::CharToOem(StrView(name));
  // The written rule shows the whole file name between message 2016 and
  // the code's message and message 1160. The text is one short string, and
  // a long path took the place of what follows it (why, and that the
  // drawing stayed open). Such a path gives up its middle instead, keeping
  // its start and its end with the file's name; "..." stands for the rest.
  const size_t room = size_t(Str255::cap) - text.len() - (part.empty() ? 0 : 1 + part.len()) - end.len();
  if (file.size() > room && room > 16) {
    const size_t head = 8, tail = room - head - 3;
    file = file.substr(0, head) + "..." + file.substr(file.size() - tail);
  }
  MsgAddStr(text, Str255::cap, file);
  if (!part.empty()) {
    MsgAddStr(text, Str255::cap, " ");
    MsgAddStr(text, Str255::cap, part.view());
  }
  MsgAddStr(text, Str255::cap, end.view());
  if (port) port->SaveError(text, code == kSaveRunning);
}

// ---- Background save ---------------------------------------------------------------------------

int16_t StartSaveThread(bool wait) {
  TOpenDrawing* d = Dwg();
  if (saveThread) {
    if (!saveThread->done) return kSaveRunning;
    Collect();
  }
  if (!d || !d->open) return Fail(kSaveStepPrepare);
  if (d->readOnly) return -2;
  std::string target = DwgSaveTarget();
  std::vector<uint8_t> image;
  if (!DwgSaveImage(image)) return Fail(kSaveStepPrepare);
  if (target == d->lockedFile.str()) d->locked = 1;
  int16_t r = StartThread(std::move(image), target, DwgSideFile(".vx$"), DwgSideFile(".bak"), true);
  if (r != kSaveOk) return r;
  AutoSaveRestart();
  return wait ? SaveThreadWait() : int16_t(kSaveOk);
}

int16_t SaveCopyInBackground(PCStr name) {
  if (saveThread) {
    if (!saveThread->done) return kSaveRunning;
    Collect();
  }
  std::string target(StrView(name));
  if (target.empty()) return Fail(kSaveStepPrepare);
  std::vector<uint8_t> image;
  if (!DwgSaveImage(image)) return Fail(kSaveStepPrepare);
  return StartThread(std::move(image), target, target + "$", std::string(), false);
}

bool SaveThreadRunning() { return saveThread != nullptr; }

void SaveThreadOnSuccess(void (*then)()) {
  if (saveThread) saveThread->onSuccess = then;
}

int16_t SaveThreadWait() { return Collect(); }

bool SaveThreadPoll(int16_t& result, std::string& file) {
  if (!saveThread || !saveThread->done) return false;
  file = saveThread->target;
  result = Collect();
  return true;
}

// ---- Auto-save -------------------------------------------------------------------------------------

void AutoSaveSetInterval(int16_t minutes) {
  autoMinutes = std::clamp<int16_t>(minutes, 0, 1500);
}
int16_t AutoSaveInterval() { return autoMinutes; }
void AutoSaveSetClock(TSaveClock clock) {
  saveClock = clock ? clock : SteadyMs;
  AutoSaveRestart();
}
void AutoSaveRestart() { autoStart = saveClock(); }

bool AutoSaveCheck() {
  int16_t r = kSaveOk;
  std::string file;
  if (SaveThreadPoll(r, file) && r != kSaveOk) ReportSaveError(ShortStr<255>(file), r);
  TOpenDrawing* d = Dwg();
  if (autoMinutes <= 0 || !d || !d->open || d->readOnly || saveThread) return false;
  int64_t now = saveClock();
  if (now - autoStart < int64_t(autoMinutes) * 60000) return false;
  autoStart = now;
  std::string asv = DwgSideFile(".asv");
  r = SaveCopyInBackground(ShortStr<255>(asv));
  if (r != kSaveOk) ReportSaveError(ShortStr<255>(asv), r);
  return r == kSaveOk;
}
