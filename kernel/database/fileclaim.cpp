// The claim of a file through its in-use marker (see fileclaim.h).
#include "kernel/database/fileclaim.h"

#include <vector>

#include "kernel/base/globals.h"
#include "platform/sys/errors.h"
#include "platform/sys/process.h"

namespace {

constexpr int kClaimTries = 20;

std::string OwnStation() { return KernelGlobals ? KernelGlobals->StationName.str() : std::string(); }

std::string ReadText(plat::FileHandle h) {
  char buf[512];
  uint32_t done = 0;
  if (plat::SetFilePointer(h, 0, plat::SeekFrom::Begin) != 0 || !plat::ReadFile(h, buf, sizeof buf, &done))
    return {};
  return std::string(buf, done);
}

bool IsThisProcess(const TClaimHolder& h) {
  return h.pid == plat::CurrentProcessId() && h.host == plat::HostName() &&
         h.start == plat::ProcessStartStamp(h.pid);
}

// Whether the holder named by a marker whose lock is free still runs.
bool HolderLives(const TClaimHolder& h) {
  if (h.pid == 0 && h.host.empty()) return h.station != OwnStation();  // an older program's marker
  if (h.host != plat::HostName()) return true;
  return !h.start.empty() && plat::ProcessStartStamp(h.pid) == h.start;
}

// Judges the marker open in `old` (its holder goes to h): true when the
// holder lives. When it does not, its lock is this handle's now (unless the
// marker is this process's own).
bool Judge(plat::FileHandle old, const std::string& marker, TOwnClaimTest ownOpen, TClaimHolder& h) {
  h = ClaimMarkerParse(ReadText(old));
  if (IsThisProcess(h)) return ownOpen && ownOpen(marker);
  if (!plat::LockFileExclusive(old) && plat::GetLastError() == plat::ERROR_LOCK_VIOLATION) return true;
  return HolderLives(h);  // its lock is free, or the file system has no locks
}

// A new marker of this process under a scratch name, locked; its name goes
// to `scratch`. kInvalidHandle when it cannot be written.
plat::FileHandle WriteScratchMarker(const std::string& marker, std::string& scratch) {
  plat::FileHandle h = plat::CreateReplacementFile(marker, &scratch);
  if (h == plat::kInvalidHandle) return h;
  const std::string text = ClaimMarkerText();
  uint32_t done = 0;
  // A file system without locks leaves the process id and host to decide.
  plat::LockFileExclusive(h);
  if (!plat::WriteFile(h, text.data(), uint32_t(text.size()), &done) || done != text.size()) {
    plat::CloseHandle(h);
    plat::DeleteFile(scratch);
    return plat::kInvalidHandle;
  }
  return h;
}

}  // namespace

std::string ClaimMarkerText() {
  const int pid = plat::CurrentProcessId();
  return OwnStation() + "\t" + (KernelGlobals ? KernelGlobals->UserName.str() : std::string()) + "\t" +
         std::to_string(pid) + "\t" + plat::HostName() + "\t" + plat::ProcessStartStamp(pid) + "\r\n";
}

TClaimHolder ClaimMarkerParse(const std::string& text) {
  std::string line = text.substr(0, text.find_first_of("\r\n"));
  std::vector<std::string> f;
  for (size_t at = 0;;) {
    size_t tab = line.find('\t', at);
    f.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
    if (tab == std::string::npos) break;
    at = tab + 1;
  }
  f.resize(5);
  TClaimHolder h;
  h.station = f[0];
  h.user = f[1];
  for (char c : f[2])
    if (c >= '0' && c <= '9' && h.pid < 100000000) h.pid = h.pid * 10 + (c - '0');
  h.host = f[3];
  h.start = f[4];
  return h;
}

uint64_t FileIdOf(plat::FileHandle h) {
  plat::FileInformation info;
  if (h == plat::kInvalidHandle || !plat::GetFileInformationByHandle(h, &info)) return 0;
  return (uint64_t(info.volumeSerial) << 40) ^ info.fileIndex;
}

uint64_t FileIdOf(const std::string& name) {
  plat::FileHandle h = plat::CreateFile(name, plat::kAccessNone, plat::kShareReadWrite,
                                        plat::Disposition::OpenExisting);
  uint64_t id = FileIdOf(h);
  if (h != plat::kInvalidHandle) plat::CloseHandle(h);
  return id;
}

TClaimHolder ClaimMarkerRead(const std::string& marker) {
  plat::FileHandle h =
      plat::CreateFile(marker, plat::kAccessRead, plat::kShareReadWrite, plat::Disposition::OpenExisting);
  if (h == plat::kInvalidHandle) return {};
  TClaimHolder holder = ClaimMarkerParse(ReadText(h));
  plat::CloseHandle(h);
  return holder;
}

int16_t FileClaimState(const std::string& marker, TClaimHolder* holder, TOwnClaimTest ownOpen) {
  plat::FileHandle old =
      plat::CreateFile(marker, plat::kAccessRead, plat::kShareReadWrite, plat::Disposition::OpenExisting);
  if (old == plat::kInvalidHandle) return plat::FileExists(marker) ? kClaimFailed : kClaimFree;
  TClaimHolder h;
  bool lives = Judge(old, marker, ownOpen, h);
  plat::CloseHandle(old);
  if (holder) *holder = h;
  return lives ? kClaimInUse : kClaimLeftover;
}

bool FileClaimHeld(const TFileClaim& c) {
  return c.lock != plat::kInvalidHandle && c.fileId != 0 && FileIdOf(c.marker) == c.fileId;
}

void FileClaimRelease(TFileClaim& c) {
  if (FileClaimHeld(c)) plat::DeleteFile(c.marker);
  if (c.lock != plat::kInvalidHandle) plat::CloseHandle(c.lock);
  c = TFileClaim{};
}

int16_t FileClaimTake(TFileClaim& c, const std::string& marker, bool takeOver, TClaimHolder* holder,
                      TOwnClaimTest ownOpen) {
  FileClaimRelease(c);
  for (int attempt = 0; attempt < kClaimTries; ++attempt) {
    std::string scratch;
    plat::FileHandle mine = WriteScratchMarker(marker, scratch);
    if (mine == plat::kInvalidHandle) return kClaimFailed;
    auto give = [&](int16_t r) {
      plat::CloseHandle(mine);
      plat::DeleteFile(scratch);
      return r;
    };
    if (plat::MoveFile(scratch, marker, false)) {
      c.lock = mine;
      c.marker = marker;
      c.fileId = FileIdOf(mine);
      return kClaimTaken;
    }
    const uint32_t why = plat::GetLastError();
    if (why == plat::ERROR_FILE_NOT_FOUND || why == plat::ERROR_PATH_NOT_FOUND) {
      // The scratch file was taken away meanwhile (a clean-up): once more.
      if (!plat::FileExists(scratch)) {
        plat::CloseHandle(mine);
        continue;
      }
      return give(kClaimFailed);
    }
    if (why != plat::ERROR_ALREADY_EXISTS) return give(kClaimFailed);
    // A marker is in place: judge it.
    plat::FileHandle old =
        plat::CreateFile(marker, plat::kAccessRead, plat::kShareReadWrite, plat::Disposition::OpenExisting);
    if (old == plat::kInvalidHandle) {
      give(kClaimFailed);
      if (plat::FileExists(marker)) return kClaimFailed;
      continue;  // given up meanwhile
    }
    TClaimHolder h;
    bool lives = Judge(old, marker, ownOpen, h);
    if (holder) *holder = h;
    if (!lives && FileIdOf(old) != FileIdOf(marker)) {
      // Replaced or given up while it was judged: judge again.
      plat::CloseHandle(old);
      give(kClaimFailed);
      continue;
    }
    if (lives || !takeOver) {
      plat::CloseHandle(old);
      return give(lives ? kClaimInUse : kClaimLeftover);
    }
    // Left over, and its lock is ours while the new marker replaces it.
    bool placed = plat::MoveFile(scratch, marker, true);
    plat::CloseHandle(old);
    if (!placed) return give(kClaimFailed);
    c.lock = mine;
    c.marker = marker;
    c.fileId = FileIdOf(mine);
    return kClaimTaken;
  }
  return kClaimFailed;
}
