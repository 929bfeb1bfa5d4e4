#pragma once
// One writer per file across stations: the claim of a file through its
// in-use marker.
//
// A process that is to write a file that other stations open as well (a
// drawing) claims it before it touches anything of it, in one step: the
// marker text (station, user, process id, host, process start stamp) is
// written under a scratch name beside the marker, the scratch file takes the
// whole-file lock (plat::LockFileExclusive), and then it is renamed to the
// marker's name, a rename that fails when a marker is there (the scratch
// name is one of plat::ReplacementFilePattern). So a marker is whole and
// locked from the instant it has its name. The process keeps the
// lock for as long as it holds the claim; the system drops it when the
// process ends, also when it dies.
//
// A marker found in place is judged, with no time window:
//   of this process                   in use while the caller says it is open here, else left over
//   its lock is held                  in use
//   of another host                   in use: never taken over (locks need not reach across
//                                     hosts on a shared folder, and its process cannot be asked)
//   its process runs (id and stamp)   in use (a file system without locks)
//   otherwise                         left over by a process that ended without giving it up
// A marker without process and host (written by an older program): of this
// station left over, of another in use.
//
// Taking over a leftover: the old marker's lock is taken and held while the
// new marker is renamed over it, and the old one is checked to still carry
// the name; of two stations taking over at once one gets it, the other finds
// it in use.

#include <cstdint>
#include <string>

#include "platform/sys/files.h"

// A claim this process holds (or held): its marker and the marker's lock.
struct TFileClaim {
  plat::FileHandle lock = plat::kInvalidHandle;  // the marker's file, locked
  std::string marker;
  uint64_t fileId = 0;  // the marker's file, to tell it from a later one of the same name
};

// Who holds a claim, as its marker says.
struct TClaimHolder {
  std::string station, user, host, start;
  int pid = 0;
};

enum : int16_t {
  kClaimTaken = 0,
  kClaimInUse = 1,     // a live process holds it (holder filled)
  kClaimLeftover = 2,  // left over; taken only when asked (holder filled)
  kClaimFailed = 3,    // the marker cannot be written (a folder without write access) or read
  kClaimFree = 4,      // no marker (FileClaimState)
};

// Asks whether a marker of this very process belongs to a file it has open.
using TOwnClaimTest = bool (*)(const std::string& marker);

// Claims a file through the marker `marker`. With takeOver a leftover marker
// is replaced by this process's (kClaimTaken). A claim `c` held before is
// given up first.
int16_t FileClaimTake(TFileClaim& c, const std::string& marker, bool takeOver, TClaimHolder* holder,
                      TOwnClaimTest ownOpen = nullptr);
// Judges a marker without taking it: kClaimFree, kClaimInUse,
// kClaimLeftover, or kClaimFailed when it cannot be read.
int16_t FileClaimState(const std::string& marker, TClaimHolder* holder, TOwnClaimTest ownOpen = nullptr);
// The marker still is this claim's (its name names the locked file).
bool FileClaimHeld(const TFileClaim& c);
// Gives the claim up: the marker is removed when it still is this claim's,
// then the lock goes.
void FileClaimRelease(TFileClaim& c);

// Which file a handle has open, or a name names now (0 when none): equal
// for two names of one file, different for a later file of the same name.
uint64_t FileIdOf(plat::FileHandle h);
uint64_t FileIdOf(const std::string& name);

// The text of this process's marker, and the reading of one.
std::string ClaimMarkerText();
TClaimHolder ClaimMarkerParse(const std::string& text);
// The holder a marker file names (empty fields when it cannot be read).
TClaimHolder ClaimMarkerRead(const std::string& marker);
