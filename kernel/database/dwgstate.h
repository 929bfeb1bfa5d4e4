#pragma once
// The state files of a drawing, what they say when it is opened, and the
// recovery of a drawing left behind by a crash; the program run's swap file.
//
// State files of drawing X (X = folder + name, file-name part lower case):
//   bit  1  X + message 2361      the locked name: the drawing file while open
//   bit  2  marker                folder 27 (or X's folder) + name + message 29:
//                                 "station<TAB>user" of the station that has it open
//   bit  4  work file             folder 11 + name + message 1019
//   bit  8  X.asv                 the auto-save copy
//   bit 16  X.vx$, or X.bak       a save cut short: the new copy, or the backup
//           without the drawing   while the drawing file is missing
// A station runs one program at a time, so a marker of this station that
// this run did not write was left by a crash.

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/base/shortstr.h"

enum : int16_t {
  kStateLocked = 1,
  kStateInUse = 2,
  kStateWorkFile = 4,
  kStateAutoSave = 8,
  kStateSaveCut = 16,
};
constexpr int kMarkerFolder = 27;
constexpr int16_t kMsgMarkerExt = 29;

// The names of the state files of a drawing (folder + name, an extension
// is dropped).
struct TDwgStateNames {
  std::string dwg, locked, marker, work, autoSave, temp, backup;
};
TDwgStateNames DwgStateNames(const std::string& fullName);

// The in-use marker of the current drawing: its name, writing it (station
// and user), removing it (only when this station wrote it).
void DwgInUseMarkerName(PStr out, int cap);
bool DwgInUseMarkerCreate();
void DwgInUseMarkerDelete();

// Runs the five tests on a drawing name; the files found go to the list.
// The bits above.
int16_t DwgFileStateFlags(PCStr name, std::vector<std::string>& found);

// A copy a crashed drawing can be recovered from.
struct TRecoveryCopy {
  std::string file;
  int16_t state;   // the state bit the file answers to; 0 the last saved drawing
  int64_t size;
};
// What opening a drawing asks the user; the shell implements it.
struct IDwgStatePort {
  virtual ~IDwgStatePort() = default;
  // The drawing is open at another station: true opens it read-only.
  virtual bool AskOpenReadOnly(PCStr station) = 0;
  // The drawing was left behind by a crash: the copy to go on with (an
  // index into the list, whose first entry is the last saved drawing), or
  // -1 to open nothing.
  virtual int AskRecovery(const std::vector<TRecoveryCopy>& copies) = 0;
};
void DwgStateSetPort(IDwgStatePort* port);

// Judges from the state files whether drawing `name` (folder + name, in
// and out) may be opened. Another station's drawing: read-only when the
// user agrees. A drawing left by a crash: the last saved drawing gets its
// name back (from its locked name, or from its backup when a save was cut
// short), the intact copies are offered, and a chosen copy is written as a
// new drawing whose name replaces `name`; the left-over state files are
// then removed. Without a port a crashed drawing is not opened, so that
// nothing is overwritten unasked. True when the drawing may be opened.
bool DwgOpenCheck(PStr name, int cap, uint8_t& readOnly);

// A page file of the right size whose page 0 holds a drawing banner.
bool DwgFileIntact(const std::string& file);

// ---- The swap file -----------------------------------------------------------------------
// Creates the program run's swap file, folder 11 + message 1273 + N +
// ".swp", for the first N whose file does not exist; blocks 1..127 of its
// page 0 are marked used. N becomes the instance number.
bool SwapFileCreate();
// Closes and deletes the swap file.
void SwapFileClose();
int16_t InstanceNumber();  // 0 before SwapFileCreate
struct TPageFile* SwapFile();
