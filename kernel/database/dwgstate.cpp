// State files of a drawing, the open check with recovery, the swap file.
#include "kernel/database/dwgstate.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/base/fileutil.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwgwalk.h"
#include "kernel/database/fileclaim.h"
#include "kernel/database/save.h"
#include "libs/vxformat/page0.h"
#include "platform/sys/files.h"
#include "platform/sys/path.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kMsgDwgExt = 274;
constexpr int16_t kMsgLockedExt = 2361;
constexpr int16_t kMsgWorkExt = 1019;
constexpr int16_t kMsgSwapPrefix = 1273;
constexpr int kWorkFolder = 11;

IDwgStatePort* statePort = nullptr;
TFileClaim openClaim;  // the claim of the drawing this process has open for writing
// The drawing's file under its locked name, held open while the drawing is
// open here for writing: so the locked name tells "in
// use" from "left by a crash" also to a station whose marker folder is
// another (a folder of its own).
plat::FileHandle lockedHold = plat::kInvalidHandle;
TPageFile* swapFile = nullptr;
int16_t instance = 0;

std::string Msg(int16_t n) {
  Str255 s;
  MsgSet(s, Str255::cap, n);
  return s.str();
}

std::string Folder(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

size_t NameStart(const std::string& s) {
  size_t p = s.find_last_of("/\\");
  return p == std::string::npos ? 0 : p + 1;
}

std::string Lower(std::string s) {
  s = plat::LowerText(plat::kAsciiCase, s);
  return s;
}

std::string PathEntry(int n) {
  Str255 p;
  GetPath(n, p);
  return Folder(p.str());
}

bool ReadFileBytes(const std::string& name, std::vector<uint8_t>& out) {
  int64_t size = plat::FileSizeByName(name);
  if (size <= 0 || size > int64_t(kMaxPages) * kPageSize) return false;
  plat::FileHandle h =
      plat::CreateFile(name, plat::kAccessRead, plat::kShareReadWrite, plat::Disposition::OpenExisting);
  if (h == plat::kInvalidHandle) return false;
  out.resize(size_t(size));
  uint32_t done = 0;
  bool ok = plat::ReadFile(h, out.data(), uint32_t(size), &done) && done == uint32_t(size);
  plat::CloseHandle(h);
  return ok;
}

// The name of a drawing without the suffix "_rN" a recovery gave it.
std::string WithoutRecoverySuffix(const std::string& stem) {
  const size_t cut = stem.rfind("_r");
  if (cut == std::string::npos || cut + 2 == stem.size() || cut <= NameStart(stem)) return stem;
  for (size_t i = cut + 2; i < stem.size(); ++i)
    if (stem[i] < '0' || stem[i] > '9') return stem;
  return stem.substr(0, cut);
}

// The first free name X_rN of a recovered copy. A recovered drawing that
// is recovered again keeps one suffix, numbered on ("Plan_r1" gives
// "Plan_r2", not "Plan_r1_r1").
std::string RecoveryStem(const std::string& drawing) {
  const std::string stem = WithoutRecoverySuffix(drawing);
  std::string ext = Msg(kMsgDwgExt);
  for (int k = 1; k < 1000; ++k) {
    std::string s = stem + "_r" + std::to_string(k);
    if (!plat::FileExists(s + ext) && !plat::FileExists(Lower(s + ext)) &&
        !plat::FileExists(s + Msg(kMsgLockedExt)))
      return s;
  }
  return {};
}

}  // namespace

TDwgStateNames DwgStateNames(const std::string& fullName) {
  // Only the drawing's own extension is dropped: a dot within the name
  // belongs to it, so that "report.dat" is not named as "report" and marks
  // no other drawing as in use.
  std::string stem = fullName;
  std::string ext = Lower(Msg(kMsgDwgExt));
  if (ext.empty()) ext = ".vx6";
  if (stem.size() > ext.size() + NameStart(stem) &&
      Lower(stem.substr(stem.size() - ext.size())) == ext)
    stem.resize(stem.size() - ext.size());
  size_t ns = NameStart(stem);
  std::string folder = stem.substr(0, ns), name = stem.substr(ns);
  // The name keeps the case the user gave it (file names are case-sensitive
  // here, and the files are found without regard to case); only the
  // extensions are lower case, as the open drawing names its own files.
  std::string lowStem = folder + name;
  TDwgStateNames n;
  n.dwg = folder + name + ext;
  // Before the messages are read (the command line's checks, the
  // export's checks) the extensions are the shipped ones.
  const std::string lockedExt = Msg(kMsgLockedExt), markerExt = Msg(kMsgMarkerExt);
  n.locked = folder + name + Lower(lockedExt.empty() ? ".vxl" : lockedExt);
  const TPathTable* t = ConfiguredPaths();
  // A configured marker folder that is not there (yet) is no place for a
  // marker: the drawing's own folder is.
  std::string markerFolder = folder;
  if (t && !t->entry[kMarkerFolder].empty() && plat::DirectoryExists(PathEntry(kMarkerFolder)))
    markerFolder = PathEntry(kMarkerFolder);
  n.marker = markerFolder + name + (markerExt.empty() ? ".VXU" : markerExt);
  n.work = PathEntry(kWorkFolder) + name + Msg(kMsgWorkExt);
  n.autoSave = lowStem + ".asv";
  n.temp = lowStem + ".vx$";
  n.backup = lowStem + ".bak";
  return n;
}

static TDwgStateNames CurrentNames() {
  TOpenDrawing* d = Dwg();
  return DwgStateNames(d ? d->fullName.str() : std::string());
}

void DwgInUseMarkerName(PStr out, int cap) { StrFromView(out, cap, CurrentNames().marker); }

// The drawing whose marker this is, is open here for writing.
static bool OpenHere(const std::string& marker) {
  TOpenDrawing* d = Dwg();
  return d && d->open && !d->readOnly && FileClaimHeld(openClaim) && FileIdOf(marker) == openClaim.fileId;
}

// Claims the current drawing (a leftover is taken over); the claim results.
static int16_t ClaimCurrent() {
  TOpenDrawing* d = Dwg();
  if (!d || d->name.empty()) return kClaimFailed;
  std::string marker = CurrentNames().marker;
  if (openClaim.marker == marker && FileClaimHeld(openClaim)) return kClaimTaken;
  return FileClaimTake(openClaim, marker, true, nullptr, OpenHere);
}

bool DwgInUseMarkerCreate() { return ClaimCurrent() == kClaimTaken; }

void DwgInUseMarkerDelete() {
  DwgLockedFileHold(plat::kInvalidHandle);
  FileClaimRelease(openClaim);
}

void DwgLockedFileHold(plat::FileHandle h) {
  if (lockedHold != plat::kInvalidHandle) plat::CloseHandle(lockedHold);
  lockedHold = h;
}

plat::FileHandle DwgFileHoldOpen(const std::string& file) {
  // A handle that shares everything, not the whole-file lock: no one who
  // opens the file is held off, also where a file server turns whole-file
  // locks into range locks.
  return plat::CreateFile(file, plat::kAccessRead, plat::kShareReadWrite, plat::Disposition::OpenExisting);
}

int16_t DwgLockTake(PCStr dwgFile, PCStr lockedFile) {
  DwgLockedFileHold(plat::kInvalidHandle);  // of a drawing this process no longer has open
  int16_t c = ClaimCurrent();
  if (c == kClaimFailed) return kRenFailed;
  if (c != kClaimTaken) return kRenTargetLocked;
  // The file is held open before it is renamed, so it is held from the
  // instant it has its locked name; of two processes renaming it at once
  // one succeeds.
  plat::FileHandle h = DwgFileHoldOpen(std::string(StrView(dwgFile)));
  int16_t r = FileRenameChecked(dwgFile, lockedFile);
  // Renamed by another process meanwhile (one whose marker is elsewhere).
  if (r == kRenFailed && !FExists(dwgFile) && FExists(lockedFile)) r = kRenNoSource;
  if (r == kRenDone) {
    DwgLockedFileHold(h);
    return r;
  }
  if (h != plat::kInvalidHandle) plat::CloseHandle(h);
  // Kept for a new drawing (no file under either name); its first save holds it.
  if (!(r == kRenNoSource && !FExists(lockedFile))) DwgInUseMarkerDelete();
  return r;
}

bool DwgInUse(const std::string& fullName) {
  return FileClaimState(DwgStateNames(fullName).marker, nullptr, OpenHere) == kClaimInUse;
}

int16_t DwgNameClaim(TFileClaim& claim, const std::string& fullName) {
  return FileClaimTake(claim, DwgStateNames(fullName).marker, true, nullptr, OpenHere);
}

int16_t DwgFileStateFlags(PCStr name, std::vector<std::string>& found) {
  TDwgStateNames n = DwgStateNames(std::string(StrView(name)));
  int16_t bits = 0;
  auto test = [&](int16_t bit, const std::string& file) {
    if (!plat::FileExists(file)) return;
    bits |= bit;
    found.push_back(file);
  };
  test(kStateLocked, n.locked);
  test(kStateInUse, n.marker);
  test(kStateWorkFile, n.work);
  test(kStateAutoSave, n.autoSave);
  test(kStateSaveCut, n.temp);
  if (!(bits & kStateSaveCut) && !plat::FileExists(n.dwg) && !plat::FileExists(n.locked))
    test(kStateSaveCut, n.backup);
  return bits;
}

bool DwgFileIntact(const std::string& file) {
  int64_t size = plat::FileSizeByName(file);
  if (size < kPageSize || size % kPageSize != 0 || size > int64_t(kMaxPages) * kPageSize) return false;
  plat::FileHandle h =
      plat::CreateFile(file, plat::kAccessRead, plat::kShareReadWrite, plat::Disposition::OpenExisting);
  if (h == plat::kInvalidHandle) return false;
  uint8_t page[kPageSize];
  uint32_t done = 0;
  bool ok = plat::ReadFile(h, page, kPageSize, &done) && done == kPageSize;
  plat::CloseHandle(h);
  return ok && DwgBannerCheck(*DwgPage0Of(page)) >= 0;
}

void DwgStateSetPort(IDwgStatePort* port) { statePort = port; }

// The scratch copies of a drawing that are there: what a copy onto one of
// its files, a save, an auto-save or a claim writes before the file is whole,
// and what a removal of its files moves them to first.
static std::vector<std::string> ScratchCopies(const TDwgStateNames& n) {
  std::vector<std::string> found;
  for (const std::string& f : {SaveScratchName(n.temp), SaveScratchName(n.backup), n.autoSave + "$",
                               SaveScratchName(n.autoSave + "$"), n.temp + "$", SaveScratchName(n.temp + "$")})
    if (plat::FileExists(f)) found.push_back(f);
  // The names the start assistant moves the drawing's files to before it
  // deletes them all.
  for (const std::string& f : {n.dwg, n.locked, n.marker, n.work, n.autoSave, n.temp, n.backup})
    if (plat::FileExists(f + "~del")) found.push_back(f + "~del");
  for (const std::string& target : {n.dwg, n.locked, n.marker, n.work, n.autoSave, n.temp, n.backup,
                                    SaveScratchName(n.backup)}) {
    std::string pattern = plat::ReplacementFilePattern(target);
    std::string folder = pattern.substr(0, NameStart(pattern));
    plat::SearchRec rec;
    for (uint32_t r = plat::FindFirst(pattern, plat::kAttrHidden, &rec); r == 0; r = plat::FindNext(&rec))
      found.push_back(folder + rec.name);
    plat::FindClose(&rec);
  }
  return found;
}

// A live process holds the drawing's locked file open: this one only while
// it has the drawing open here.
static bool LockedFileHeld(const TDwgStateNames& n) {
  if (!plat::FileExists(n.locked)) return false;
  if (lockedHold != plat::kInvalidHandle && FileIdOf(lockedHold) == FileIdOf(n.locked))
    return OpenHere(n.marker);
  return plat::FileHeldOpen(n.locked);
}

// With the drawing's claim held: what a crash left of it is recovered.
static bool RecoverLeftovers(PStr name, int cap, const std::string& full, const TDwgStateNames& n) {
  std::vector<std::string> found;
  int16_t bits = int16_t(DwgFileStateFlags(ShortStr<255>(full), found) & ~kStateInUse);
  if (bits == 0) return true;
  // The last saved drawing first gets its name back.
  if (!plat::FileExists(n.dwg)) {
    if (plat::FileExists(n.locked)) {
      if (FileRenameChecked(ShortStr<255>(n.locked), ShortStr<255>(n.dwg)) != kRenDone) return false;
    } else if (plat::FileExists(n.backup) && DwgFileIntact(n.backup)) {
      std::vector<uint8_t> image;
      if (!ReadFileBytes(n.backup, image) ||
          SafeWriteImage(image, n.dwg, n.temp + "$", std::string()) != kSaveOk)
        return false;
    }
  }
  // Every copy is walked before it is offered: the banner and the size
  // alone let through a copy whose chains a kill cut or looped.
  // A copy the dead program left (not the saved drawing) gets the layer
  // records' counts its whole chains give before it is walked: a kill while
  // the work file was written leaves a record and the chain it counts from
  // two different moments, and the chain, not the count, holds the work.
  auto walked = [](const std::string& file, int16_t state) {
    std::vector<uint8_t> image;
    if (state != 0 && ReadFileBytes(file, image) && DwgMendLayerCounts(image) > 0)
      SafeWriteImage(image, file, file + "$", std::string());
    const TDwgWalk w = DwgWalkFile(file);
    return TRecoveryCopy{file, state, plat::FileSizeByName(file), w.Whole() ? std::string() : w.Text()};
  };
  std::vector<TRecoveryCopy> copies;
  if (plat::FileExists(n.dwg)) copies.push_back(walked(n.dwg, 0));
  for (auto [bit, file] : {std::pair<int16_t, std::string>{kStateWorkFile, n.work},
                           {kStateAutoSave, n.autoSave},
                           {kStateSaveCut, n.temp}})
    if (plat::FileExists(file) && DwgFileIntact(file)) copies.push_back(walked(file, bit));
  bool leftovers = copies.size() > (plat::FileExists(n.dwg) ? 1u : 0u);
  if (!leftovers) return plat::FileExists(n.dwg);  // nothing newer to offer: only broken copies
  if (!statePort) return false;
  int choice = statePort->AskRecovery(copies);
  if (choice < 0 || choice >= int(copies.size())) return false;
  if (copies[choice].state != 0) {
    std::string stem = RecoveryStem(full);
    std::vector<uint8_t> image;
    if (stem.empty() || !ReadFileBytes(copies[choice].file, image)) return false;
    std::string target = DwgStateNames(stem).dwg;
    if (SafeWriteImage(image, target, DwgStateNames(stem).temp, std::string()) != kSaveOk) return false;
    StrFromView(name, cap, stem);
  }
  // The chosen copy is safe under its own name; the rest were declined (the
  // marker goes with the claim).
  for (const std::string& f : {n.work, n.autoSave, n.temp}) SaveFiles().Remove(f);
  return true;
}

bool DwgFileFound(const std::string& fullName) {
  const TDwgStateNames n = DwgStateNames(DwgLinkResolved(fullName));
  return plat::FileExists(n.dwg) || plat::FileExists(n.locked);
}

bool DwgNameRestore(const std::string& fullName) {
  const TDwgStateNames n = DwgStateNames(DwgLinkResolved(fullName));
  if (plat::FileExists(n.dwg)) return true;
  if (!plat::FileExists(n.locked)) return false;
  TFileClaim claim;
  if (FileClaimTake(claim, n.marker, true, nullptr, OpenHere) != kClaimTaken) return false;
  bool ok = false;
  if (!LockedFileHeld(n))
    ok = FileRenameChecked(ShortStr<255>(n.locked), ShortStr<255>(n.dwg)) == kRenDone;
  FileClaimRelease(claim);
  return ok;
}

bool DwgLeftoversKeep(const std::string& fullName) {
  const std::string dwg = DwgStateNames(DwgLinkResolved(fullName)).dwg;
  const std::string stem = dwg.substr(0, dwg.size() - 4);
  const TDwgStateNames n = DwgStateNames(stem);
  TFileClaim claim;
  if (FileClaimTake(claim, n.marker, true, nullptr, OpenHere) != kClaimTaken) return true;
  if (LockedFileHeld(n)) {
    FileClaimRelease(claim);
    return true;  // a live program's: nothing of it is touched
  }
  std::vector<uint8_t> saved;
  if (!ReadFileBytes(n.dwg, saved)) saved.clear();
  bool ok = true;
  for (const std::string& f : {n.work, n.autoSave, n.temp}) {
    if (!plat::FileExists(f) || plat::FileHeldOpen(f)) continue;
    std::vector<uint8_t> image;
    if (DwgFileIntact(f) && ReadFileBytes(f, image) && image != saved) {
      const std::string s = RecoveryStem(stem);
      if (s.empty() || SafeWriteImage(image, DwgStateNames(s).dwg, DwgStateNames(s).temp, std::string()) != kSaveOk) {
        ok = false;  // stays where it is
        continue;
      }
    }
    SaveFiles().Remove(f);
  }
  FileClaimRelease(claim);
  return ok;
}

std::string DwgLinkResolved(const std::string& fullName) {
  const TDwgStateNames n = DwgStateNames(fullName);
  // The link is read, not followed to a file: while its drawing is open or
  // was left by a crash, the drawing file has its locked name and the link
  // leads nowhere, yet names the drawing all the same.
  const std::string target = plat::LinkTarget(n.dwg);
  if (target.empty()) return fullName;
  const TDwgStateNames t = DwgStateNames(target);
  // Only a link to a drawing: the target's name without its extension.
  if (t.dwg.size() != target.size() || Lower(t.dwg) != Lower(target)) return fullName;
  // The form the name was given in: with the drawing extension or without.
  const bool withExt = n.dwg.size() == fullName.size() && Lower(n.dwg) == Lower(fullName);
  return withExt ? target : target.substr(0, target.size() - 4);
}

// The claim the open check holds while it works and asks its questions;
// an end of the program meanwhile gives it up (DwgOpenCheckGiveUp).
static TFileClaim* checkClaim = nullptr;

void DwgOpenCheckGiveUp() {
  if (checkClaim) FileClaimRelease(*checkClaim);
}

bool DwgOpenCheck(PStr name, int cap, uint8_t& readOnly) {
  // A drawing opened through a symbolic link is the link's target: claimed,
  // locked and saved under the target's name, so the link stays a link and
  // every station that opens the target sees the one writer.
  if (const std::string resolved = DwgLinkResolved(std::string(StrView(name))); resolved != StrView(name))
    StrFromView(name, cap, resolved);
  std::string full(StrView(name));
  TDwgStateNames n = DwgStateNames(full);
  readOnly = 0;
  TClaimHolder holder;
  int16_t c = FileClaimState(n.marker, &holder, OpenHere);
  std::vector<std::string> found;
  // Nothing left behind: nothing to claim.
  if (c == kClaimFree && DwgFileStateFlags(name, found) == 0 && ScratchCopies(n).empty()) return true;
  // Held while the check works, so that no writer of the drawing is at work.
  TFileClaim claim;
  struct Held {
    explicit Held(TFileClaim* c) { checkClaim = c; }
    ~Held() { checkClaim = nullptr; }
  } held(&claim);
  if (c != kClaimInUse) c = FileClaimTake(claim, n.marker, true, &holder, OpenHere);
  if (c == kClaimFailed && plat::FileExists(n.marker)) {
    c = kClaimInUse;
    holder = ClaimMarkerRead(n.marker);
  }
  if (c == kClaimTaken && LockedFileHeld(n)) {
    // A live process holds the locked file: one whose marker is elsewhere.
    FileClaimRelease(claim);
    c = kClaimInUse;
    holder = TClaimHolder{};
  }
  if (c == kClaimInUse) {
    // Held by a live process: its files stay as they are.
    if (!statePort || !statePort->AskOpenReadOnly(ShortStr<255>(holder.station))) return false;
    readOnly = 1;
    return true;
  }
  if (c != kClaimTaken) {
    // Nothing can be claimed here (a folder without write access): the open
    // decides, when nothing was left behind.
    found.clear();
    return DwgFileStateFlags(name, found) == 0;
  }
  // No one else holds the drawing now: whatever is found was left by a
  // crash. Scratch copies go without a word (one a process of this program
  // still writes, as a read-only copy beside a shared work folder, stays).
  for (const std::string& f : ScratchCopies(n))
    if (!plat::FileHeldOpen(f)) SaveFiles().Remove(f);
  bool ok = RecoverLeftovers(name, cap, full, n);
  FileClaimRelease(claim);
  return ok;
}

// ---- The swap file -----------------------------------------------------------------------

bool SwapFileCreate() {
  std::string folder = PathEntry(kWorkFolder);
  if (!swapFile && !PageFileAlloc(swapFile)) return false;
  if (swapFile->isOpen) return true;
  std::string prefix = Msg(kMsgSwapPrefix);
  // A run that was killed left its swap file and its undo and redo journals
  // (UndoJournalName) behind: no live process holds them, and no one reads
  // them again, so they go before a number is chosen. A live run holds its
  // own open; those stay.
  for (const std::string& pattern : {prefix + "*.swp", std::string("UNDO*.JNL"), std::string("REDO*.JNL")})
    RemoveFilesNoOneHolds(folder, pattern);
  for (int k = 1; k < 10000; ++k) {
    std::string name = folder + prefix + std::to_string(k) + ".swp";
    if (plat::FileExists(name)) continue;  // another run's
    if (!PageFileCreate(ShortStr<255>(name), swapFile)) {
      // Another run starting at the same time took the number first.
      if (plat::FileExists(name) && plat::FileHeldOpen(name)) continue;
      return false;
    }
    for (int c = 1; c < kChunksPerPage; ++c)
      if (!BlockMarkUse(swapFile, MakeLglAddr(0, uint16_t(c * kChunkSize)), true)) {
        PageFileClose(swapFile, true);
        return false;
      }
    instance = int16_t(k);
    return true;
  }
  return false;
}

void SwapFileClose() {
  if (swapFile && swapFile->isOpen) PageFileClose(swapFile, true);
  PageFileFree(swapFile);
  instance = 0;
}

int16_t InstanceNumber() { return instance; }
TPageFile* SwapFile() { return swapFile; }

// ---- A drawing known by its content ---------------------------------------------------------

// The drawing extension ".VX6", in any case of its letters.
bool HasDrawingExtension(const std::string& name) {
  return plat::SameText(plat::kAsciiCase, plat::Path(name).Extension(), ".vx6");
}

std::string DrawingFileOf(const std::string& file) {
  const std::string named = DwgLinkResolved(file);
  if (HasDrawingExtension(named)) return named;
  const std::string target = plat::LinkTarget(named);
  return target.empty() ? named : target;
}

bool HasDrawingBanner(const std::string& native) {
  plat::FileHandle h = plat::CreateFile(plat::FromNativePath(native), plat::kAccessRead, plat::kShareReadWrite,
                                        plat::Disposition::OpenExisting);
  if (h == plat::kInvalidHandle) return false;
  std::vector<uint8_t> page(kPageSize, 0);
  uint32_t done = 0;
  const bool read = plat::ReadFile(h, page.data(), uint32_t(page.size()), &done);
  plat::CloseHandle(h);
  return read && done >= 70 && DwgBannerCheck(*DwgPage0Of(page.data())) >= 0;
}

std::string DrawingByContentLink(const std::string& file, const std::string& folder) {
  const size_t slash = file.find_last_of('/');
  std::string here = folder;
  if (!here.empty() && here.back() != '/') here += '/';
  here += (slash == std::string::npos ? file : file.substr(slash + 1)) + ".vx6";
  // The folder is the run's own: a file already there is nobody's to replace.
  if (!plat::CreateHardLink(here, file) && !plat::CopyFile(file, here, true)) return {};
  return here;
}
