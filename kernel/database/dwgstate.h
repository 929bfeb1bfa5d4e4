#pragma once
// The state files of a drawing, what they say when it is opened, and the
// recovery of a drawing left behind by a crash; the program run's swap file.
//
// State files of drawing X (X = folder + name, file-name part lower case):
//   bit  1  X + message 2361      the locked name: the drawing file while open
//   bit  2  marker                folder 27 (or X's folder) + name + message 29:
//                                 the claim of the process that has it open
//                                 for writing (fileclaim.h)
//   bit  4  work file             folder 11 + name + message 1019
//   bit  8  X.asv                 the auto-save copy
//   bit 16  X.vx$, or X.bak       a save cut short: the new copy, or the backup
//           without the drawing   while the drawing file is missing
// One writer at a time: an open claims the drawing (its marker) before it
// renames anything, holds the drawing file open before it gives it the
// locked name (and each save holds the new file before it takes that name),
// and the claim goes last when it is closed. So a locked name or a marker
// that no live process holds was left by a crash; the held locked file tells
// it also to a station whose marker folder is another. A configured
// marker folder that does not exist is replaced by the drawing's folder.

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/base/shortstr.h"
#include "kernel/database/fileclaim.h"

enum : int16_t {
  kStateLocked = 1,
  kStateInUse = 2,
  kStateWorkFile = 4,
  kStateAutoSave = 8,
  kStateSaveCut = 16,
};
constexpr int kMarkerFolder = 27;
constexpr int16_t kMsgMarkerExt = 29;

// The names of the state files of a drawing (folder + name; the drawing
// extension, when given, is dropped, any other dot belongs to the name).
struct TDwgStateNames {
  std::string dwg, locked, marker, work, autoSave, temp, backup;
};
TDwgStateNames DwgStateNames(const std::string& fullName);

// The in-use marker of the current drawing: its name, claiming the drawing
// through it (true when this process holds the claim now; a leftover of a
// crash is taken over, a live process's never), giving the claim up (the
// marker is removed only while it is this process's).
void DwgInUseMarkerName(PStr out, int cap);
bool DwgInUseMarkerCreate();
void DwgInUseMarkerDelete();
// The first step of opening the current drawing for writing: claims it,
// then gives the drawing file its locked name (FileRenameChecked). Its
// results; kRenTargetLocked also when a process holds the claim (or left it
// by a crash: DwgOpenCheck recovers that), kRenFailed when the marker cannot
// be written. The drawing file is held open before it is renamed, and stays
// held while it is open (DwgLockedFileHold). The claim stays on kRenDone and for a new drawing (no file
// under either name); otherwise it is given up.
int16_t DwgLockTake(PCStr dwgFile, PCStr lockedFile);
// The open drawing's file under its locked name, held open (DwgFileHoldOpen)
// until the drawing is closed or the next save replaces the file (the handle
// given before is closed; kInvalidHandle only closes it).
void DwgLockedFileHold(plat::FileHandle h);
// Opens a file for reading, sharing everything, as the open drawing holds
// its locked file (a handle others see through plat::FileHeldOpen).
plat::FileHandle DwgFileHoldOpen(const std::string& file);
// A live process holds the claim of drawing `fullName` (folder + name):
// this one too while it has the drawing open for writing.
bool DwgInUse(const std::string& fullName);
// Claims the drawing `fullName` (folder + name) for a write under its name
// while another drawing is open (saving as): kClaimTaken (a leftover is
// taken over), kClaimInUse when a process, this one included, has it open.
int16_t DwgNameClaim(TFileClaim& claim, const std::string& fullName);

// Runs the five tests on a drawing name; the files found go to the list.
// The bits above.
int16_t DwgFileStateFlags(PCStr name, std::vector<std::string>& found);

// A copy a crashed drawing can be recovered from.
struct TRecoveryCopy {
  std::string file;
  int16_t state;   // the state bit the file answers to; 0 the last saved drawing
  int64_t size;
  // What the walk of its chains, counts and layer table found (platform
  // code page); empty when the copy is whole.
  std::string damage;
};
// What opening a drawing asks the user; the shell implements it.
struct IDwgStatePort {
  virtual ~IDwgStatePort() = default;
  // The drawing is open at another station: true opens it read-only.
  virtual bool AskOpenReadOnly(PCStr station) = 0;
  // The drawing was left behind by a crash: the copy to go on with (an
  // index into the list, whose first entry is the last saved drawing), or
  // -1 to open nothing. A copy that is not whole carries what is damaged,
  // to be shown with it.
  virtual int AskRecovery(const std::vector<TRecoveryCopy>& copies) = 0;
};
void DwgStateSetPort(IDwgStatePort* port);

// Judges from the state files whether drawing `name` (folder + name, in
// and out) may be opened. A drawing a live process holds: read-only when
// the user agrees, and nothing of it is touched. Otherwise the check holds
// the drawing's claim while it works: scratch copies that no process holds
// are removed without a word, and a drawing left by a crash: the last saved drawing gets its
// name back (from its locked name, or from its backup when a save was cut
// short), the intact copies are offered, and a chosen copy is written as a
// new drawing whose name replaces `name`; the left-over state files are
// then removed. Without a port a crashed drawing is not opened, so that
// nothing is overwritten unasked. True when the drawing may be opened.
// A name that is a symbolic link to a drawing is replaced by its target's.
bool DwgOpenCheck(PStr name, int cap, uint8_t& readOnly);
// The program ends while the open check asks (an ending signal during the
// recovery question): the drawing's claim goes (its marker with it); the
// copies it would have offered stay for the next open.
void DwgOpenCheckGiveUp();

// The drawing `fullName` (folder + name, with or without its extension) is
// there: under its own name, or under its locked name (open in a process,
// or left by one that died; DwgOpenCheck and DwgNameRestore give it its name
// back). Every way of opening a drawing asks this, not for the file alone.
bool DwgFileFound(const std::string& fullName);
// A drawing that a process which no longer runs left under its locked name
// gets its own name back (a live holder's stays as it is); the state files
// beside it (work file, auto-save) stay for the recovery the next open
// offers. True when the drawing file has its own name now.
bool DwgNameRestore(const std::string& fullName);
// The copies a program that no longer runs left of drawing `fullName`
// (its work file, auto-save, a save's new copy), where no one can be asked
// which to go on with: each intact one that differs from the drawing file
// is kept as a new drawing of its own (the name with "_r1", "_r2", ...)
// and its scratch name freed, so that opening the drawing overwrites none.
// A live program's drawing is left as it is. False when a copy could not
// be kept (it stays under its name).
bool DwgLeftoversKeep(const std::string& fullName);
// A drawing named through a symbolic link (or a chain of them): the
// drawing the links name (folder + name, with its extension when
// `fullName` has one), whether that file is there now or has its locked
// name; else `fullName` as it stands. Every way a drawing's name is taken
// (the command line, the start assistant, the recent list,
// the export, the thumbnailer, automation) goes through it, and so do
// DwgFileFound, DwgNameRestore and DwgOpenCheck.
std::string DwgLinkResolved(const std::string& fullName);

// A page file of the right size whose page 0 holds a drawing banner.
bool DwgFileIntact(const std::string& file);

// ---- A drawing known by its content ---------------------------------------------------
// A drawing is known by its extension ".vx6" (any case), or by its content
// as the desktop knows it: a drawing saved or mailed without ".vx6".
bool HasDrawingExtension(const std::string& name);
// The file a drawing's name leads to. A link names the drawing it leads to,
// also while that drawing has its locked name (open, or left by a crash);
// a link named without the drawing extension is read to its end, so that
// a drawing known by its content is read where it lies.
std::string DrawingFileOf(const std::string& file);
// A file that begins as a drawing does (its first page's banner, which the
// desktop's type of drawings is known by), whatever its name (native).
bool HasDrawingBanner(const std::string& native);
// A drawing known by its content (its file `file`, a platform text) made a
// drawing of folder `folder` under its whole name and ".vx6": a hard link
// to it, else a copy; the file itself stays untouched, and so does a file
// of that name already in the folder (the name is then refused: the folder
// is to be one of the caller's own). The new name, or empty when it cannot
// be made.
std::string DrawingByContentLink(const std::string& file, const std::string& folder);

// ---- The swap file -----------------------------------------------------------------------
// Creates the program run's swap file, folder 11 + message 1273 + N +
// ".swp", for the first N whose file does not exist; blocks 1..127 of its
// page 0 are marked used. N becomes the instance number. Swap files and undo
// and redo journals in folder 11 that no live process holds (left by runs
// that were killed) are removed first.
bool SwapFileCreate();
// Closes and deletes the swap file.
void SwapFileClose();
int16_t InstanceNumber();  // 0 before SwapFileCreate
struct TPageFile* SwapFile();
