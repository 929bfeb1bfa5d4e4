// dBase table output built-ins: B245 opens a table, B246 creates one,
// B247 appends a record, B248 closes the table, through the table slots of
// the dBase library. Table names are the macro's texts (OEM code page);
// the library gets the file name the platform opens. Opening and creating
// change files and go through MacroMayChange (confine.h) on the file the
// library would open: a refused table is the library's failure answer -1.
#include <cstring>
#include <iterator>
#include <vector>

#include "libs/dbfread/dbfpath.h"
#include "libs/dbfread/dbfread.h"
#include "macro/builtins.h"
#include "macro/builtins/strvars.h"
#include "macro/files/confine.h"
#include "macro/machine.h"
#include "platform/sys/paths.h"

namespace {

constexpr int kFieldListSize = 2306;
constexpr int kRecordSize = 852;
constexpr int kRecordCodes = 6;   // the type-code string (82 bytes)
constexpr int kRecordData = 88;   // the data block
constexpr int kMaxRecordFields = 12;

// The table name as the library takes it (a length-prefixed file name on
// disk), or empty when the macro may not change that table.
std::vector<uint8_t> TableName(const Str255& macroName) {
  const std::string native = plat::NativePath(MacroFileName(macroName.view()));
  if (native.empty() || native.size() > 255) return {};
  const std::string file = plat::FromNativePath(DbfTablePath(native.c_str()));
  if (!MacroMayChange(Str255(file))) return {};
  std::vector<uint8_t> n(native.size() + 1);
  n[0] = uint8_t(native.size());
  std::memcpy(n.data() + 1, native.data(), native.size());
  return n;
}

// B245: name, zero -> slot or -1.
void B245(int16_t&) {
  const int16_t zero = VmPopInt16();
  const TVmStrArg name = VmPopStrArg();
  if (VmStopped()) return;
  const std::vector<uint8_t> n = TableName(name.s);
  VmPushInt(int16_t(n.empty() ? -1 : Qxxbase_Open(n.data(), zero)));
}

// B246: var field list, name, zero, overwrite -> slot or -1.
void B246(int16_t&) {
  const bool overwrite = VmPopBool();
  const int16_t zero = VmPopInt16();
  const TVmStrArg name = VmPopStrArg();
  const int32_t listAt = VmPopAddr();
  if (VmStopped()) return;
  std::vector<uint8_t> list(kFieldListSize);
  VmPeek(list.data(), listAt, kFieldListSize);
  const std::vector<uint8_t> n = TableName(name.s);
  const int32_t r = n.empty() ? -1 : Qxxbase_Create(n.data(), zero, list.data(), overwrite ? 1 : 0);
  VmPoke(list.data(), listAt, kFieldListSize);
  VmPushInt(int16_t(r));
}

// B247: var record, slot -> 0 or -1. The library reads as many values as
// the type codes name, so the data are read from the record's byte 88 for
// that room (within machine memory), never from beyond a host buffer.
void B247(int16_t&) {
  const int16_t slot = VmPopInt16();
  const int32_t at = VmPopAddr();
  if (VmStopped()) return;
  uint8_t rec[kRecordSize];
  if (!VmPeek(rec, at, kRecordSize)) return;
  int16_t count, word;
  std::memcpy(&count, rec, 2);
  std::memcpy(&word, rec + 2, 2);
  int32_t r = -1;
  if (count >= 1 && count <= kMaxRecordFields) {
    QxxRecord call{};
    std::memcpy(call.codes, rec + kRecordCodes, kRecordData - kRecordCodes);
    std::vector<uint8_t> data(std::max<size_t>(QxxDataRoom(call), kRecordSize - kRecordData), 0);
    for (size_t done = 0; done < data.size();) {
      const int32_t from = at + kRecordData + int32_t(done);
      const int n = int(std::min<size_t>(data.size() - done, size_t(kVmPageData)));
      if (!VmInMemory(from, n)) break;
      VmPeek(data.data() + done, from, n);
      done += size_t(n);
    }
    call.data = data.data();
    r = Qxxbase_AppendRecord(slot, word, &call);
  }
  VmPoke(rec, at, kRecordSize);
  VmPushInt(int16_t(r));
}

// B248: slot, zero -> 0 or -1.
void B248(int16_t&) {
  const int16_t zero = VmPopInt16(), slot = VmPopInt16();
  if (!VmStopped()) VmPushInt(int16_t(Qxxbase_Close(slot, zero)));
}

using enum VmTable;
constexpr TVmBuiltin kDbaseBuiltins[] = {
    {B, 245, B245, "TableOpen"},
    {B, 246, B246, "TableCreate"},
    {B, 247, B247, "TableAppend"},
    {B, 248, B248, "TableClose"},
};

}  // namespace

void VmRegisterDbaseBuiltins() { VmRegisterBuiltins(kDbaseBuiltins, int(std::size(kDbaseBuiltins))); }
