// The journal file form (undofile.h).
//
// Invariants:
//   F1. Bytes 0..15 are the header; its version is kUndoFileVersion.
//   F2. From byte 16 records follow each other without gaps; a record is
//       valid when its length is at most kUndoRecMaxPayload, its kind is
//       known and its checksum matches.
//   F3. Records group into steps: begin, notes, end. Steps do not nest.
//   F4. A step counts only when its end record is complete and valid. On
//       open the file is cut behind the last such end record: a step torn by
//       a crash (or any damaged tail) is dropped whole, never half-applied.
//   F5. `size` is the file's length as far as it counts; the file is never
//       longer than `size` after any call returns true.
//   F6. The end record is followed by a flush, so a step reported ended
//       survives a crash of the program.
//   F7. Notes of the open step may be held in memory (`held`, the last
//       bytes of `size`) until they are written in one go; the end record
//       is written only after them. A crash loses held notes only with the
//       open step they belong to, which F4 drops whole anyway.

#include "kernel/database/undofile.h"

#include <cstring>

#include "kernel/base/fileutil.h"
#include "libs/vxformat/le.h"

namespace {

const char kMagic[8] = {'A', 'D', 'J', 'O', 'U', 'R', 'N', 0x1A};

bool KnownKind(uint8_t k) {
  return k == kUrStepBegin || k == kUrStepEnd || k == kUrAdded || k == kUrChanged ||
         k == kUrDeleted || k == kUrLayer || k == kUrChangedShort || k == kUrSymAdded || k == kUrSymDeleted ||
         k == kUrLyrAdded || k == kUrLyrDeleted;
}

bool WriteAt(TUndoFile& f, int64_t at, const void* buf, uint32_t n) {
  if (plat::SetFilePointer(f.h, at, plat::SeekFrom::Begin) != at) return false;
  uint32_t done = 0;
  return plat::WriteFile(f.h, buf, n, &done) && done == n;
}
bool ReadAt(TUndoFile& f, int64_t at, void* buf, uint32_t n) {
  if (plat::SetFilePointer(f.h, at, plat::SeekFrom::Begin) != at) return false;
  uint32_t done = 0;
  return plat::ReadFile(f.h, buf, n, &done) && done == n;
}
bool CutAt(TUndoFile& f, int64_t at) {
  if (plat::SetFilePointer(f.h, at, plat::SeekFrom::Begin) != at) return false;
  if (!plat::SetEndOfFile(f.h)) return false;
  f.size = at;
  return true;
}

// The record's bytes appended to `out`.
void Encode(std::vector<uint8_t>& out, uint8_t kind, const void* payload, uint32_t n) {
  uint8_t head[kUndoRecHeaderSize] = {};
  PutLeU32(head, n);
  head[4] = kind;
  const auto* p = static_cast<const uint8_t*>(payload);
  uint8_t crc[4];
  PutLeU32(crc, Crc32Update(Crc32Update(0xFFFFFFFFu, head, sizeof head), p, n) ^ 0xFFFFFFFFu);
  out.insert(out.end(), head, head + sizeof head);
  if (n) out.insert(out.end(), p, p + n);
  out.insert(out.end(), crc, crc + sizeof crc);
}

// Writes the held notes at the end of the written part (F7); on a failed
// write the file is cut back and the held notes leave the open step.
bool FlushHeld(TUndoFile& f) {
  if (f.held.empty()) return true;
  const int64_t at = f.size - int64_t(f.held.size());
  const bool ok = WriteAt(f, at, f.held.data(), uint32_t(f.held.size()));
  if (!ok) {
    f.openNotes -= f.heldNotes;
    CutAt(f, at);
  }
  f.held.clear();
  f.heldNotes = 0;
  return ok;
}

// Drops the held notes (the open step is being dropped).
void DropHeld(TUndoFile& f) {
  f.size -= int64_t(f.held.size());
  f.openNotes -= f.heldNotes;
  f.held.clear();
  f.heldNotes = 0;
}

// Appends one record at `size`, after the held notes; on a failed write the
// file is cut back.
bool Append(TUndoFile& f, uint8_t kind, const void* payload, uint32_t n) {
  if (!UndoFileIsOpen(f) || n > kUndoRecMaxPayload) return false;
  if (!FlushHeld(f)) return false;
  std::vector<uint8_t> rec;
  Encode(rec, kind, payload, n);
  if (!WriteAt(f, f.size, rec.data(), uint32_t(rec.size()))) {
    CutAt(f, f.size);
    return false;
  }
  f.size += int64_t(rec.size());
  f.lastKind = kind;
  return true;
}

// Holds one note of the open step in memory, written when enough is held.
bool Hold(TUndoFile& f, uint8_t kind, const void* payload, uint32_t n) {
  const size_t before = f.held.size();
  Encode(f.held, kind, payload, n);
  f.size += int64_t(f.held.size() - before);
  f.heldNotes++;
  f.lastKind = kind;
  return f.held.size() < kUndoNotesHeld || FlushHeld(f);
}

// Reads the record at `at`; false when it is incomplete or invalid.
bool ReadRecord(TUndoFile& f, int64_t at, int64_t fileLen, TUndoRecord& r, int64_t& next) {
  uint8_t hdr[kUndoRecHeaderSize];
  if (at + kUndoRecHeaderSize + 4 > fileLen || !ReadAt(f, at, hdr, sizeof hdr)) return false;
  uint32_t n = GetLeU32(hdr);
  if (n > kUndoRecMaxPayload || !KnownKind(hdr[4]) || hdr[5] || hdr[6] || hdr[7]) return false;
  if (at + kUndoRecHeaderSize + int64_t(n) + 4 > fileLen) return false;
  r.kind = hdr[4];
  r.payload.resize(n);
  uint8_t crcBytes[4];
  if (n && !ReadAt(f, at + kUndoRecHeaderSize, r.payload.data(), n)) return false;
  if (!ReadAt(f, at + kUndoRecHeaderSize + n, crcBytes, 4)) return false;
  uint32_t crc = Crc32Update(0xFFFFFFFFu, hdr, sizeof hdr);
  crc = Crc32Update(crc, r.payload.data(), n) ^ 0xFFFFFFFFu;
  if (crc != GetLeU32(crcBytes)) return false;
  next = at + kUndoRecHeaderSize + n + 4;
  return true;
}

void ResetState(TUndoFile& f) {
  f.held.clear();
  f.heldNotes = 0;
  f.size = kUndoFileHeaderSize;
  f.openBegin = -1;
  f.openNotes = 0;
  f.lastKind = 0;
  f.steps.clear();
  f.cutBytes = 0;
}

}  // namespace

bool UndoFileCreate(TUndoFile& f, const std::string& name, uint8_t kind, uint32_t id) {
  if (UndoFileIsOpen(f)) return false;
  f.h = plat::CreateFile(name, plat::kAccessReadWrite, plat::kShareNone, plat::Disposition::CreateAlways);
  if (f.h == plat::kInvalidHandle) return false;
  f.name = name;
  f.kind = kind;
  f.id = id;
  ResetState(f);
  f.nextSerial = 1;
  uint8_t hdr[kUndoFileHeaderSize] = {};
  std::memcpy(hdr, kMagic, 8);
  PutLeU16(hdr + 8, kUndoFileVersion);
  hdr[10] = kind;
  PutLeU32(hdr + 12, id);
  if (!WriteAt(f, 0, hdr, sizeof hdr) || !plat::FlushFileBuffers(f.h)) {
    UndoFileClose(f, true);
    return false;
  }
  return true;
}

bool UndoFileOpen(TUndoFile& f, const std::string& name, uint8_t kind) {
  if (UndoFileIsOpen(f)) return false;
  f.h = plat::CreateFile(name, plat::kAccessReadWrite, plat::kShareNone, plat::Disposition::OpenExisting);
  if (f.h == plat::kInvalidHandle) return false;
  f.name = name;
  f.kind = kind;
  ResetState(f);
  int64_t len = plat::GetFileSize(f.h);
  uint8_t hdr[kUndoFileHeaderSize];
  if (len < kUndoFileHeaderSize || !ReadAt(f, 0, hdr, sizeof hdr) || std::memcmp(hdr, kMagic, 8) != 0 ||
      GetLeU16(hdr + 8) != kUndoFileVersion || hdr[10] != kind) {
    UndoFileClose(f, false);
    return false;
  }
  f.id = GetLeU32(hdr + 12);
  // Walk the records; a step joins `steps` at its valid end record.
  int64_t at = kUndoFileHeaderSize, stepBegin = -1;
  int32_t notes = 0, serial = 0, maxSerial = 0;
  TUndoRecord r;
  int64_t next = 0;
  while (ReadRecord(f, at, len, r, next)) {
    if (r.kind == kUrStepBegin) {
      if (stepBegin >= 0 || r.payload.size() != 4) break;  // nested begin: damaged from here
      stepBegin = at;
      notes = 0;
      serial = int32_t(GetLeU32(r.payload.data()));
    } else if (r.kind == kUrStepEnd) {
      if (stepBegin < 0 || r.payload.size() != kUndoLabelLen + 8) break;
      TUndoStepPos s{};
      s.begin = stepBegin;
      s.end = next;
      s.notes = notes;
      s.serial = serial;
      std::memcpy(s.label, r.payload.data(), kUndoLabelLen);
      f.steps.push_back(s);
      if (serial > maxSerial) maxSerial = serial;
      stepBegin = -1;
      f.lastKind = kUrStepEnd;
    } else {
      if (stepBegin < 0) break;  // a note outside a step
      notes++;
    }
    at = next;
  }
  int64_t keep = f.steps.empty() ? kUndoFileHeaderSize : f.steps.back().end;
  f.cutBytes = len - keep;
  f.nextSerial = maxSerial + 1;
  if (keep != len && !CutAt(f, keep)) {
    UndoFileClose(f, false);
    return false;
  }
  f.size = keep;
  return true;
}

void UndoFileClose(TUndoFile& f, bool deleteFile) {
  if (f.h != plat::kInvalidHandle && !deleteFile) FlushHeld(f);
  if (f.h != plat::kInvalidHandle) plat::CloseHandle(f.h);
  f.h = plat::kInvalidHandle;
  if (deleteFile && !f.name.empty()) plat::DeleteFile(f.name);
  f.name.clear();  // a second close deletes nothing that took the name since
  ResetState(f);
  f.size = 0;
}

bool UndoFileBeginStep(TUndoFile& f) {
  if (!UndoFileIsOpen(f) || f.openBegin >= 0) return false;
  uint8_t p[4];
  PutLeU32(p, uint32_t(f.nextSerial));
  int64_t at = f.size;
  if (!Append(f, kUrStepBegin, p, 4)) return false;
  f.openBegin = at;
  f.openNotes = 0;
  f.openSerial = f.nextSerial++;
  return true;
}

bool UndoFileNote(TUndoFile& f, uint8_t kind, const void* payload, uint32_t n) {
  if (f.openBegin < 0 || kind == kUrStepBegin || kind == kUrStepEnd || !KnownKind(kind)) return false;
  if (!UndoFileIsOpen(f) || n > kUndoRecMaxPayload) return false;
  f.openNotes++;  // counted first: a failed write of the held notes takes them all back out
  return Hold(f, kind, payload, n);
}

bool UndoFileFlush(TUndoFile& f) { return !UndoFileIsOpen(f) || FlushHeld(f); }

bool UndoFileEndStep(TUndoFile& f, const char* label, int len) {
  if (f.openBegin < 0) return false;
  uint8_t p[kUndoLabelLen + 8];
  std::memset(p, ' ', kUndoLabelLen);
  for (int i = 0; i < len && i < kUndoLabelLen && label[i]; i++) p[i] = uint8_t(label[i]);
  PutLeU32(p + kUndoLabelLen, uint32_t(f.openNotes));
  PutLeU32(p + kUndoLabelLen + 4, uint32_t(f.openSerial));
  if (!Append(f, kUrStepEnd, p, sizeof p)) return false;
  if (!plat::FlushFileBuffers(f.h)) {
    // Not known to be durable: take the end record back so the step stays open.
    CutAt(f, f.size - int64_t(kUndoRecHeaderSize + sizeof p + 4));
    return false;
  }
  TUndoStepPos s{};
  s.begin = f.openBegin;
  s.end = f.size;
  s.notes = f.openNotes;
  s.serial = f.openSerial;
  std::memcpy(s.label, p, kUndoLabelLen);
  f.steps.push_back(s);
  f.openBegin = -1;
  f.openNotes = 0;
  return true;
}

bool UndoFileDropOpen(TUndoFile& f) {
  if (f.openBegin < 0) return false;
  DropHeld(f);
  if (!CutAt(f, f.openBegin)) return false;
  f.openBegin = -1;
  f.openNotes = 0;
  f.lastKind = f.steps.empty() ? 0 : kUrStepEnd;
  return true;
}

bool UndoFileReadStep(TUndoFile& f, int i, std::vector<TUndoRecord>& notes) {
  notes.clear();
  if (!UndoFileIsOpen(f) || i < 0 || i >= int(f.steps.size())) return false;
  const TUndoStepPos& s = f.steps[size_t(i)];
  int64_t at = s.begin, next = 0;
  TUndoRecord r;
  while (at < s.end) {
    if (!ReadRecord(f, at, s.end, r, next)) return false;
    if (r.kind != kUrStepBegin && r.kind != kUrStepEnd) notes.push_back(std::move(r));
    at = next;
  }
  return int32_t(notes.size()) == s.notes;
}

bool UndoFilePopStep(TUndoFile& f) {
  if (!UndoFileIsOpen(f) || f.steps.empty() || f.openBegin >= 0) return false;
  if (!CutAt(f, f.steps.back().begin)) return false;
  f.steps.pop_back();
  f.lastKind = f.steps.empty() ? 0 : kUrStepEnd;
  return true;
}

bool UndoFileCutAfter(TUndoFile& f, int32_t keep) {
  if (!UndoFileIsOpen(f) || f.openBegin >= 0) return false;
  size_t n = 0;
  while (n < f.steps.size() && keep > 0 && f.steps[n].serial <= keep) ++n;
  if (n == f.steps.size()) return true;
  if (!CutAt(f, f.steps[n].begin)) return false;
  f.steps.resize(n);
  f.lastKind = f.steps.empty() ? 0 : kUrStepEnd;
  return true;
}

bool UndoFileClear(TUndoFile& f) {
  if (!UndoFileIsOpen(f)) return false;
  DropHeld(f);
  if (!CutAt(f, kUndoFileHeaderSize)) return false;
  f.steps.clear();
  f.openBegin = -1;
  f.openNotes = 0;
  f.lastKind = 0;
  return true;
}
