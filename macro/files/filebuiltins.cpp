// File and directory built-ins: sequential text and binary files through
// the kernel's file layer, directory operations, directory searches and
// numbered message records.
//
// The file variable is the file layer's 144-byte control record in machine
// memory: every built-in copies it out, works on the copy and writes it
// back. The machine keeps the handles that macros opened; a record whose
// handle is not one of them (a forged or stale record) reaches no file: it
// is treated as a record without a file. Command 538 closes the kept
// handles when a run ends.
//
// Opening for writing, creating, deleting, copying onto, renaming and
// making or removing folders go through MacroMayChange (confine.h); a
// refused path is the operation's failure result and touches nothing.
#include <cstring>
#include <iterator>
#include <set>

#include "kernel/base/fileio.h"
#include "kernel/base/messages.h"
#include "macro/builtins.h"
#include "macro/builtins/strvars.h"
#include "macro/files/confine.h"
#include "macro/machine.h"
#include "macro/runmacro.h"

static_assert(sizeof(FileCtl) == 144, "the macro's file variable is 144 bytes");

namespace {

// The search record as the macro holds it: 80 bytes, packed.
#pragma pack(push, 1)
struct TVmFindRec {
  uint8_t started;
  uint16_t attr;
  char mask[77];
};
#pragma pack(pop)
static_assert(sizeof(TVmFindRec) == 80, "the macro's search record is 80 bytes");

void PokeFind(int32_t at, const TFindBuf& b) {
  TVmFindRec r{};
  r.started = b.started;
  r.attr = b.attr;
  std::memcpy(r.mask, b.mask, sizeof r.mask);
  r.mask[sizeof r.mask - 1] = 0;
  VmPoke(&r, at, int(sizeof r));
}
TFindBuf PeekFind(int32_t at) {
  TVmFindRec r{};
  VmPeek(&r, at, int(sizeof r));
  TFindBuf b;
  b.started = r.started;
  b.attr = r.attr;
  std::memcpy(b.mask, r.mask, sizeof b.mask);
  b.mask[sizeof b.mask - 1] = 0;
  return b;
}

constexpr int16_t kIoAccessDenied = 5;  // the platform's I/O result for a refused folder operation

std::set<uint16_t>& Handles() {
  static std::set<uint16_t> h;
  return h;
}
bool HasFile(uint16_t handle) { return handle != kFcNoHandle && handle != kFcClosedHandle; }

// The file variable popped and read, checked against the kept handles.
struct FileArg {
  int32_t at = 0;
  FileCtl f{};
  void put() const { VmPoke(&f, at, int(sizeof f)); }
};
FileArg PopFile() {
  FileArg a;
  a.at = VmPopLong();
  if (VmStopped()) return a;
  VmPeek(&a.f, a.at, int(sizeof a.f));
  // The read-ahead position and count index the record's own buffer: a
  // variable that claims more than the buffer holds was not written by a
  // file routine. It stops the run with the bad-memory error, its buffer
  // empty, so no byte beyond the buffer is ever read.
  if (a.f.bufPos > kFcBufferSize || a.f.bufCount > kFcBufferSize - a.f.bufPos) {
    a.f.bufPos = 0;
    a.f.bufCount = 0;
    VmRunError(kVmErrBadCode);
  }
  if (HasFile(a.f.handle) && !Handles().count(a.f.handle)) {
    a.f.handle = kFcNoHandle;
    if (a.f.status == kFcOk) a.f.status = kFcEof;
  }
  return a;
}

void MarkOpen(uint16_t handle) {
  if (HasFile(handle)) Handles().insert(handle);
}
void MarkClosed(uint16_t handle) { Handles().erase(handle); }

void CloseAllMarked() {
  for (uint16_t h : Handles()) {
    FileCtl f{};
    f.handle = h;
    FileCtlClose(f);
  }
  Handles().clear();
}
void Forget() {
  Handles().clear();
  MacroConfineReset();
}

// A file name of the macro, in the file layer's code page.
Str255 PopName() {
  Str255 s;
  VmPopStr(s, 255);
  return Str255(MacroFileName(s.view()));
}

// Opcode 150: F, string name, boolean text, integer mode -> integer status.
// Any mode but 0 may write, and is confined.
void OpFileOpen(int16_t&) {
  const uint16_t mode = VmPopWord();
  const bool text = VmPopBool();
  const Str255 name = PopName();
  FileArg f = PopFile();
  if (VmStopped()) return;
  int16_t st;
  if (mode != 0 && !text && !MacroMayChange(name)) {
    f.f = FileCtl{};
    f.f.status = st = kFcEof;
  } else {
    st = FileCtlOpen(f.f, name, text, mode);
    if (st == kFcOk) MarkOpen(f.f.handle);
  }
  f.put();
  VmPushInt(st);
}
// Opcode 151: F, string name, boolean text -> integer. Creates or truncates.
void OpFileCreate(int16_t&) {
  const bool text = VmPopBool();
  const Str255 name = PopName();
  FileArg f = PopFile();
  if (VmStopped()) return;
  int16_t st;
  if (!MacroMayChange(name)) {
    f.f = FileCtl{};
    f.f.status = st = kFcEof;
  } else {
    st = FileCtlCreate(f.f, name.view(), text);
    if (st == kFcOk) MarkOpen(f.f.handle);
  }
  f.put();
  VmPushInt(st);
}
// Opcode 152: F -> integer.
void OpFileClose(int16_t&) {
  FileArg f = PopFile();
  if (VmStopped()) return;
  MarkClosed(f.f.handle);
  const int16_t st = FileCtlClose(f.f);
  f.put();
  VmPushInt(st);
}

// Readers: F, by reference target -> integer.
void OpFileReadInt(int16_t&) {
  const int32_t v = VmPopLong();
  FileArg f = PopFile();
  if (VmStopped()) return;
  int16_t x = 0;
  const int16_t st = FileCtlReadShort(f.f, x);
  if (st == kFcOk) VmPokeInt(v, x);
  f.put();
  VmPushInt(st);
}
void OpFileReadReal(int16_t&) {
  const int32_t v = VmPopLong();
  FileArg f = PopFile();
  if (VmStopped()) return;
  float x = 0;
  const int16_t st = FileCtlReadReal(f.f, x);
  if (st == kFcOk) VmPokeReal(v, x);
  f.put();
  VmPushInt(st);
}
void OpFileReadStr(int16_t&) {
  int16_t cap = 0;
  const int32_t s = VmPopStrRef(&cap);
  FileArg f = PopFile();
  if (VmStopped()) return;
  const int room = cap > 0 ? cap : 255;
  Str255 t;
  const int16_t st = FileCtlReadStr(f.f, t, room, room);
  VmPutStrVar(s, cap, t.view());
  f.put();
  VmPushInt(st);
}
void OpFileReadChar(int16_t&) {
  const int32_t v = VmPopLong();
  FileArg f = PopFile();
  if (VmStopped()) return;
  unsigned char c = 0;
  const int16_t st = FileCtlReadChar(f.f, c);
  VmPokeByte(v, c);
  f.put();
  VmPushInt(st);
}
void OpFileSkipLine(int16_t&) {
  FileArg f = PopFile();
  if (VmStopped()) return;
  const int16_t st = FileCtlSkipLine(f.f);
  f.put();
  VmPushInt(st);
}

// Writers: F, value -> integer.
void OpFileWriteInt(int16_t&) {
  const int16_t v = VmPopInt16();
  FileArg f = PopFile();
  if (VmStopped()) return;
  const int16_t st = FileCtlWriteShort(f.f, v);
  f.put();
  VmPushInt(st);
}
void OpFileWriteReal(int16_t&) {
  const float v = VmPopReal();
  FileArg f = PopFile();
  if (VmStopped()) return;
  const int16_t st = FileCtlWriteReal(f.f, v);
  f.put();
  VmPushInt(st);
}
// Opcode 160: a binary file gets capacity + 1 raw bytes of the variable.
void OpFileWriteStr(int16_t&) {
  int16_t cap = 0;
  const int32_t at = VmPopStrRef(&cap);
  FileArg f = PopFile();
  if (VmStopped()) return;
  const int room = cap > 0 ? cap : 255;
  Str255 s;
  VmPeek(s.b, at, room + 1);
  if (f.f.text && s[0] > room) s[0] = uint8_t(room);
  const int16_t st = FileCtlWriteStr(f.f, s, f.f.text ? s.len() : room);
  f.put();
  VmPushInt(st);
}
void OpFileWriteChar(int16_t&) {
  const uint8_t c = VmPopByte();
  FileArg f = PopFile();
  if (VmStopped()) return;
  const int16_t st = FileCtlWriteChar(f.f, c);
  f.put();
  VmPushInt(st);
}
void OpFileWriteLn(int16_t&) {
  FileArg f = PopFile();
  if (VmStopped()) return;
  const int16_t st = FileCtlWriteLn(f.f);
  f.put();
  VmPushInt(st);
}
void OpFileEnded(int16_t&) {
  FileArg f = PopFile();
  if (VmStopped()) return;
  VmPushBool(f.f.status != 0);
}
void OpFileSeek(int16_t&) {
  const int16_t n = VmPopInt16();
  FileArg f = PopFile();
  if (VmStopped()) return;
  const int16_t st = FileCtlSeek(f.f, n);
  f.put();
  VmPushInt(st);
}
void OpFileSetRecLen(int16_t&) {
  const int16_t len = VmPopInt16();
  FileArg f = PopFile();
  if (VmStopped()) return;
  const int16_t st = FileCtlSetRecLen(f.f, len);
  f.put();
  VmPushInt(st);
}
// AFileSetLineLen: F, integer length. Record length + 2 (the line end); pushes nothing.
void AFileSetLineLen(int16_t&) {
  const int16_t len = VmPopInt16();
  FileArg f = PopFile();
  if (VmStopped()) return;
  FileCtlSetRecLen(f.f, int16_t(len + 2));
  f.put();
}
// AMessageRecord: F, integer n, string S. Message record n; a text longer than S is
// run error 1455 and nothing is written.
void AMessageRecord(int16_t&) {
  int16_t cap = 0;
  const int32_t s = VmPopStrRef(&cap);
  const int16_t n = VmPopInt16();
  FileArg f = PopFile();
  if (VmStopped()) return;
  Str255 t;
  MsgReadRecord(f.f, n, t, 255);
  if (t.len() > (cap > 0 ? cap : 255)) {
    VmRunError(kVmErrTextTooLong);
    return;
  }
  VmPutStrVar(s, cap, t.view());
  f.put();
}

// AMakeDir, ARemoveDir: string path -> integer I/O result; AChangeDir changes the folder.
void AMakeDir(int16_t&) {
  const Str255 p = PopName();
  if (VmStopped()) return;
  // The written behaviour makes the name's first 79 bytes; under a long
  // folder that was another folder (or one that exists, answered 5), so the
  // whole name is judged and made: the name judged and the one handed on
  // are still the same.
  VmPushInt(MacroMayChange(p) ? MakeDirShort(p) : kIoAccessDenied);
}
void AChangeDir(int16_t&) {
  const Str255 p = PopName();
  if (VmStopped()) return;
  VmPushInt(ChDirShort(p));
}
void ARemoveDir(int16_t&) {
  const Str255 p = PopName();
  if (VmStopped()) return;
  VmPushInt(MacroMayChange(p) ? RemoveDirShort(p) : kIoAccessDenied);
}

// AFindPrepare: string pattern, integer attributes, search record R.
void AFindPrepare(int16_t&) {
  const int32_t r = VmPopLong();
  const uint16_t attr = VmPopWord();
  const Str255 mask = PopName();
  if (VmStopped()) return;
  TFindBuf b;
  FindPrepare(mask, attr, b);
  PokeFind(r, b);
}
// AFindNext: string name, by reference integer attribute, search record R -> boolean.
void AFindNext(int16_t&) {
  const int32_t r = VmPopLong();
  const int32_t attrAt = VmPopLong();
  int16_t cap = 0;
  const int32_t nameAt = VmPopStrRef(&cap);
  if (VmStopped()) return;
  TFindBuf b = PeekFind(r);
  Str255 name;
  uint16_t attr = 0;
  const bool found = FindNextEntry(name, 255, attr, b);
  PokeFind(r, b);
  if (found) {
    VmPutStrVar(nameAt, cap, MacroNameOfFile(name.view()));
    VmPokeWord(attrAt, attr);
  }
  VmPushBool(found);
}
void B66(int16_t&) { FindEnd(); }

// AFileDelete..AFileExists: names -> results.
void AFileDelete(int16_t&) {
  const Str255 p = PopName();
  if (VmStopped()) return;
  VmPushInt(MacroMayChange(p) ? FDelete(p) : int16_t(-1));
}
void AFileCopy(int16_t&) {
  const Str255 to = PopName(), from = PopName();
  if (VmStopped()) return;
  VmPushInt(MacroMayChange(to) ? FCopy(from, to) : int16_t(1));
}
void AFileRename(int16_t&) {
  const Str255 to = PopName(), from = PopName();
  if (VmStopped()) return;
  VmPushInt(MacroMayChange(from) && MacroMayChange(to) ? FRename(from, to) : int16_t(-1));
}
void AFileExists(int16_t&) {
  const Str255 p = PopName();
  if (VmStopped()) return;
  VmPushBool(FExists(p));
}

using enum VmTable;
const TVmBuiltin kFiles[] = {
    {Op, 150, OpFileOpen, "FileOpen"},       {Op, 151, OpFileCreate, "FileCreate"},    {Op, 152, OpFileClose, "FileClose"},
    {Op, 153, OpFileReadInt, "FileReadInt"},    {Op, 154, OpFileReadReal, "FileReadReal"},  {Op, 155, OpFileReadStr, "FileReadStr"},
    {Op, 156, OpFileReadChar, "FileReadChar"},   {Op, 157, OpFileSkipLine, "FileSkipLine"},  {Op, 158, OpFileWriteInt, "FileWriteInt"},
    {Op, 159, OpFileWriteReal, "FileWriteReal"},  {Op, 160, OpFileWriteStr, "FileWriteStr"},  {Op, 161, OpFileWriteChar, "FileWriteChar"},
    {Op, 162, OpFileWriteLn, "FileWriteLn"},    {Op, 163, OpFileEnded, "FileEnded"},     {Op, 176, OpFileSeek, "FileSeek"},
    {Op, 177, OpFileSetRecLen, "FileSetRecLen"},  {A, 25, AMakeDir, "MakeDir"},           {A, 26, AChangeDir, "ChangeDir"},
    {A, 27, ARemoveDir, "RemoveDir"},          {A, 46, AFileSetLineLen, "FileSetLineLen"},    {A, 47, AMessageRecord, "MessageRecord"},
    {A, 103, AFindPrepare, "FindPrepare"},      {A, 104, AFindNext, "FindNext"},        {A, 105, AFileDelete, "FileDelete"},
    {A, 106, AFileCopy, "FileCopy"},         {A, 107, AFileRename, "FileRename"},      {A, 108, AFileExists, "FileExists"},
    {B, 66, B66, "FindEnd"},
};

}  // namespace

void VmRegisterFileBuiltins() {
  VmRegisterBuiltins(kFiles, int(std::size(kFiles)));
  MacroFileHooks().closeAll = CloseAllMarked;
  MacroFileHooks().forget = Forget;
}
