#pragma once
// Saving the open drawing: the safe save through a new file and a rename,
// the backups, the background save thread and auto-save. save.cpp opens
// with the invariants and the life of a save.
//
// Files of a save (X = the drawing's full name, file-name part lower case):
//   target     the drawing's own file: its locked name while it is open
//              under it, else the drawing file (X.vx6)
//   X.vx$      the new copy, whole and synced, just before it replaces the target
//   X.bak      the copy the target held before the last save
//   X.asv      the auto-save copy (written through X.asv$)
//   N~         the scratch name a file N is written under before it is whole
// All of them but the scratch files are complete page files or absent,
// whatever step fails or wherever the process is killed.

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/base/shortstr.h"
#include "platform/sys/files.h"

// ---- The files of the save path ---------------------------------------------------------
// Every write, sync, rename and delete of a save goes through this table,
// so that a test can make the Nth of them fail. The default works on the
// platform's files; renames replace an existing target in one step and sync
// their folder.
struct ISaveFiles {
  virtual ~ISaveFiles() = default;
  virtual plat::FileHandle Create(const std::string& name);  // created or truncated
  virtual bool Write(plat::FileHandle h, const void* buf, uint32_t n);
  virtual bool Sync(plat::FileHandle h);
  virtual bool Close(plat::FileHandle h);
  virtual bool Rename(const std::string& from, const std::string& to);
  // A second name for an existing file (a hard link, else a copy); `name`
  // must not exist.
  virtual bool Link(const std::string& existing, const std::string& name);
  virtual bool Remove(const std::string& name);  // true also when it did not exist
};
ISaveFiles& SaveFiles();
// Installs a table (nil: the default again).
void SaveFilesSet(ISaveFiles* files);

// What saving shows the user; the shell implements it. Without a port
// nothing is shown.
struct ISavePort {
  virtual ~ISavePort() = default;
  // A save error (or, with warning set, the note that a save is running) as
  // a line of the info panel and a box.
  virtual void SaveError(PCStr text, bool warning) = 0;
  // The drawing's file was replaced by a save (for the office link).
  virtual void DrawingSaved(PCStr file) = 0;
  // Before the image of a save (or a copy) is taken: the session's state
  // that the drawing keeps goes into it, so that every save -- Uložit,
  // Uložit jako, a copy, the save at a close or an auto-save -- writes the
  // view the drawing is seen in.
  virtual void BeforeImage() {}
};
void SaveSetPort(ISavePort* port);
ISavePort* SavePort();

// Results of the save calls.
enum : int16_t {
  kSaveOk = 0,
  kSaveFailed = 1158,   // the save, or preparing it, failed; nothing was replaced
  kSaveRunning = 1159,  // a background save is running
};
constexpr int16_t kMsgSaveError = 2016;    // "error saving file " + name
constexpr int16_t kMsgSaveErrorEnd = 1160;  // the end of the error text

// The step of the last failed save (for the error report and tests).
enum : int16_t {
  kSaveStepNone = 0,
  kSaveStepPrepare = 1,  // header, page flush, sync of the work file, image
  kSaveStepCreate = 2,   // the new copy cannot be created
  kSaveStepWrite = 3,
  kSaveStepSync = 4,
  kSaveStepClose = 5,
  kSaveStepCheck = 6,    // the new copy does not read back as written
  kSaveStepBackup = 7,   // the backup of the target cannot be made
  kSaveStepReplace = 8,  // the new copy cannot take the target's name
};
int16_t SaveLastFailedStep();

// ---- Names ---------------------------------------------------------------------------------
// The drawing's full name (file-name part lower case) followed by ext.
std::string DwgSideFile(const char* ext);
// The file a save of the drawing replaces: its locked name while it is
// locked, else the drawing file. A new drawing is saved under its locked
// name (it is taken by the first save).
std::string DwgSaveTarget();

// ---- Saving --------------------------------------------------------------------------------
// Writes back every changed page of a page file and syncs it (through the
// file table), so a copy written beside its target is on disk before it is
// renamed over it. False when either fails.
bool PageFileSync(struct TPageFile* file);
// The image of the open drawing as a save writes it: header stored, changed
// pages written back, the work file synced, then every page read. False
// when a step fails; the drawing is unchanged then.
bool DwgSaveImage(std::vector<uint8_t>& image);
// The scratch name a file is written under until it is whole (file + "~").
std::string SaveScratchName(const std::string& file);
// Writes an image safely over a file: under temp's scratch name, synced and
// read back, then renamed to `temp`; then (backup not empty) the old file
// gets the backup's name as well; then the temp takes the file's name. 0 or kSaveFailed (the step in SaveLastFailedStep);
// a failure leaves the old file (or its backup) complete.
// With hold given, the new copy is held open before it takes the target's
// name (DwgFileHoldOpen); the handle goes to *hold on success, so a locked
// drawing file is never without its holder.
int16_t SafeWriteImage(const std::vector<uint8_t>& image, const std::string& target,
                       const std::string& temp, const std::string& backup, plat::FileHandle* hold = nullptr);
// Saves the open drawing to its own file with its backups; the drawing stays
// open. 0, kSaveRunning (a background save is running; nothing done),
// kSaveFailed; -2 when the drawing is open read-only.
int16_t DwgSafeSave();
// Saves the open drawing with its backups (after a running background save
// has ended), then closes its reference drawings, its work file and its
// locked name. A failed save closes nothing: the drawing stays open as it
// was. 0, kSaveFailed, or -2 for a read-only drawing (nothing is written).
int16_t SaveAndCloseDrawing();
// Writes the drawing under another name (the extension becomes ".VX6"),
// through a new file and a rename, keeping a backup of a file it replaces;
// the drawing stays open under its own name. 0 or kSaveFailed (also when
// another station has a drawing of that name open: its locked name exists).
int16_t SaveDrawingAs(PCStr name);
// Shows message 2016 + the file name (a platform text) + the code's own message + message
// 1160 through the save port: a warning for kSaveRunning, an error otherwise.
void ReportSaveError(PCStr name, int16_t code);

// ---- Background save ---------------------------------------------------------------------
// Starts saving the current drawing in the background: the image is taken
// now, the thread writes it safely over the drawing's file (backup ".VX$"
// meanwhile, ".BAK" kept). With wait set the call returns the save's own
// result. 0 started (or saved), kSaveRunning, kSaveFailed when preparing
// (or, waiting, the save) failed, -2 for a read-only drawing.
int16_t StartSaveThread(bool wait = false);
// Starts writing a copy of the drawing under a file name in the background
// (through name + "$"); nothing of the drawing's own files changes.
int16_t SaveCopyInBackground(PCStr name);
// A save thread exists (running, or ended and not yet collected).
bool SaveThreadRunning();
// Runs `then` once the running save is collected as successful (never for
// a failed one); without a save thread nothing is kept.
void SaveThreadOnSuccess(void (*then)());
// Waits for the save thread to end and collects its result (0 when no
// thread ran). A collected successful save of the drawing's own file marks
// the drawing saved.
int16_t SaveThreadWait();
// Collects the result of an ended thread without waiting: true then, with
// the result and the file it wrote.
bool SaveThreadPoll(int16_t& result, std::string& file);

// ---- Auto-save -----------------------------------------------------------------------------
// The interval in minutes (0..1500; 0 switches auto-save off) and the clock
// it runs on (milliseconds; a steady clock unless a test sets one).
void AutoSaveSetInterval(int16_t minutes);
int16_t AutoSaveInterval();
using TSaveClock = int64_t (*)();
void AutoSaveSetClock(TSaveClock clock);
// Starts the interval again from now (a drawing was opened or saved).
void AutoSaveRestart();
// When the interval has passed (and no save runs, and the drawing is not
// read-only), saves the drawing to its auto-save file in the background.
// Reports the failure of an ended auto-save through ReportSaveError. True
// when an auto-save was started.
bool AutoSaveCheck();
