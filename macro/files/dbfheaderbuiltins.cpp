// Built-ins that lay out a new dBase III table file field by field: B98
// creates the file with room for n field descriptors, B99 writes one
// descriptor and adds its length to the record length.
//
// Header (32 bytes): 0 version 3, 1..3 date (year - 1900, month, day),
// 4..7 record count, 8..9 header length (n x 32 + 33), 10..11 record length
// (1 for the deletion flag, then the fields); n descriptors of 32 bytes
// (0 name, 10 characters and a zero; 11 type letter; 16 length; 17
// decimals); the terminator byte 13.
//
// Both change files and go through MacroMayChange (confine.h): a refused
// file is a file that cannot be created or opened.
#include <algorithm>
#include <ctime>
#include <iterator>
#include <vector>

#include "kernel/base/fileio.h"
#include "macro/builtins.h"
#include "macro/builtins/strvars.h"
#include "macro/files/confine.h"
#include "macro/machine.h"

namespace {

constexpr int kHeader = 32, kDescriptor = 32;
// The most descriptors whose header length fits the 16-bit word.
constexpr int kMaxDescriptors = (0xFFFF - kHeader - 1) / kDescriptor;
constexpr int16_t kOpenRefused = 1;

// B98: string file, var n -> 0 created, 2 the file exists, 1 it cannot be created.
void B98(int16_t&) {
  const int32_t nAt = VmPopLong();
  const TVmStrArg file = VmPopStrArg();
  if (VmStopped()) return;
  const int n = VmPeekInt(nAt);
  const Str255 name(MacroFileName(file.s.view()));
  if (FExists(name)) {
    VmPushInt(2);
    return;
  }
  if (n < 0 || n > kMaxDescriptors || !MacroMayChange(name)) {
    VmPushInt(1);
    return;
  }
  std::vector<uint8_t> b(size_t(kHeader + n * kDescriptor + 1), 0);
  const std::time_t now = std::time(nullptr);
  const std::tm* t = std::localtime(&now);
  b[0] = 3;
  b[1] = uint8_t(t ? t->tm_year : 0), b[2] = uint8_t(t ? t->tm_mon + 1 : 1), b[3] = uint8_t(t ? t->tm_mday : 1);
  const int hdr = n * kDescriptor + kHeader + 1;
  b[8] = uint8_t(hdr), b[9] = uint8_t(hdr >> 8);
  b[10] = 1;
  b.back() = 13;
  FileCtl f;
  if (FCreateHandle(f, name) != 0) {
    VmPushInt(1);
    return;
  }
  const int16_t w = FWriteBlock(f, b.data(), int32_t(b.size()));
  const int16_t c = FCloseHandle(f);
  if (w != 0 || c != 0) FDelete(name);  // no table cut short is left behind
  VmPushInt(w != 0 || c != 0 ? 1 : 0);
}

// B99: string file, var index, string name, string type, var length, var
// decimals -> 0, -5 for an index beyond the descriptor area, or the open error.
void B99(int16_t&) {
  const int32_t decAt = VmPopLong(), lenAt = VmPopLong();
  const TVmStrArg type = VmPopStrArg(), field = VmPopStrArg();
  const int32_t indexAt = VmPopLong();
  const TVmStrArg file = VmPopStrArg();
  if (VmStopped()) return;
  const Str255 name(MacroFileName(file.s.view()));
  if (!MacroMayChange(name)) {
    VmPushInt(kOpenRefused);
    return;
  }
  FileCtl f;
  int16_t st = FOpenHandle(f, name.view(), 2);
  if (st != 0) {
    VmPushInt(st);
    return;
  }
  uint8_t h[kHeader] = {};
  st = FReadBlock(f, h, kHeader);
  const int index = VmPeekInt(indexAt);
  const int count = ((h[8] | h[9] << 8) - kHeader - 1) / kDescriptor;
  if (st == 0 && (index < 0 || index >= count)) st = -5;
  if (st == 0) {
    uint8_t d[kDescriptor] = {};
    const std::string_view fn = field.s.view().substr(0, 10);
    for (size_t i = 0; i < fn.size(); ++i) d[i] = uint8_t(fn[i]);
    d[11] = type.s.len() > 0 ? uint8_t(type.s.view()[0]) : uint8_t(' ');
    const int len = std::clamp<int>(VmPeekInt(lenAt), 0, 255);
    d[16] = uint8_t(len);
    d[17] = uint8_t(std::clamp<int>(VmPeekInt(decAt), 0, 255));
    const int rec = (h[10] | h[11] << 8) + len;
    h[10] = uint8_t(rec), h[11] = uint8_t(rec >> 8);
    st = FSeekAbs(f, kHeader + index * kDescriptor);
    if (st == 0) st = FWriteBlock(f, d, kDescriptor);
    if (st == 0) st = FSeekAbs(f, 0);
    if (st == 0) st = FWriteBlock(f, h, kHeader);
  }
  const int16_t c = FCloseHandle(f);
  VmPushInt(st != 0 ? st : c);
}

using enum VmTable;
constexpr TVmBuiltin kDbfHeader[] = {
    {B, 98, B98, "DbfCreateHeader"},
    {B, 99, B99, "DbfWriteField"},
};

}  // namespace

void VmRegisterDbfHeaderBuiltins() { VmRegisterBuiltins(kDbfHeader, int(std::size(kDbfHeader))); }
