#pragma once
// A tiny assembler for macro programs in tests: instructions and data are
// laid into a memory image from address 12 on, labels are patched, and the
// image is written as a program file (pages of 4,096 bytes, each with its
// page header, the header at machine address 0). Tests only.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "libs/vxformat/page.h"
#include "libs/vxformat/progfile.h"
#include "macro/machine.h"

class VmAsm {
 public:
  VmAsm() : mem_(12, 0) {}

  int32_t Here() const { return int32_t(mem_.size()); }

  VmAsm& Op(uint8_t op) { return Byte(op); }
  VmAsm& Byte(uint8_t b) {
    mem_.push_back(b);
    return *this;
  }
  VmAsm& I16(int v) {
    Byte(uint8_t(v & 0xFF));
    return Byte(uint8_t((v >> 8) & 0xFF));
  }
  VmAsm& I32(int32_t v) {
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) Byte(uint8_t(u >> (8 * i)));
    return *this;
  }
  VmAsm& Real(float f) {
    int32_t b;
    std::memcpy(&b, &f, 4);
    return I32(b);
  }
  VmAsm& Bytes(const std::string& s) {
    for (unsigned char c : s) Byte(c);
    return *this;
  }

  // Labels: Ref emits a 4-byte placeholder patched with the label's address.
  VmAsm& Label(const std::string& name) {
    labels_[name] = Here();
    return *this;
  }
  VmAsm& Ref(const std::string& name) {
    refs_.push_back({Here(), name});
    return I32(0);
  }

  // Common instructions.
  VmAsm& PushInt(int v) { return Op(60).I16(v); }
  VmAsm& PushReal(float v) { return Op(61).Real(v); }
  VmAsm& PushAddr(int32_t a) { return Op(62).I32(a); }
  VmAsm& PushAddr(const std::string& label) { return Op(62).Ref(label); }
  VmAsm& PushByte(uint8_t v) { return Op(63).Byte(v); }
  VmAsm& PushLong(int32_t v) { return Op(64).I32(v); }
  VmAsm& Load(int n, const std::string& label) { return Op(55).I16(n).Ref(label); }
  VmAsm& Store(int n, const std::string& label) { return Op(57).I16(n).Ref(label); }
  VmAsm& Jump(const std::string& label) { return Op(52).Ref(label); }
  VmAsm& Line(int line) { return Op(77).I16(line).I16(0); }
  VmAsm& Halt() { return Op(66); }
  VmAsm& A(uint8_t n) { return Op(222).Byte(n); }
  VmAsm& B(uint8_t n) { return Op(223).Byte(n); }
  VmAsm& C(uint8_t n) { return Op(224).Byte(n); }
  // A string variable's words and address (word, word, address on top).
  VmAsm& PushStrRef(const std::string& label, int capacity) {
    return PushInt(0).PushInt(capacity).PushAddr(label);
  }

  // Data: n zero bytes, or a string with its length byte.
  VmAsm& Zeros(int n) {
    mem_.insert(mem_.end(), size_t(n), 0);
    return *this;
  }
  VmAsm& Str(const std::string& s, int capacity = 255) {
    Byte(uint8_t(s.size()));
    Bytes(s);
    return Zeros(capacity - int(s.size()));
  }

  int32_t Address(const std::string& label) const { return labels_.at(label); }

  // The image with the header: entry (label "main", else 12) and stack base
  // (behind the image, or the given address).
  std::vector<uint8_t> Image(int32_t stackBase = -1) const {
    std::vector<uint8_t> m = mem_;
    for (const auto& [at, name] : refs_) Put32(m, at, labels_.at(name));
    auto entry = labels_.find("main");
    Put32(m, kVmHeaderEntry, entry == labels_.end() ? 12 : entry->second);
    Put32(m, kVmHeaderStackBase, stackBase >= 0 ? stackBase : int32_t(m.size()) + 16);
    return m;
  }

  // The program file of an image: its pages with their headers.
  static std::string FileBytes(const std::vector<uint8_t>& image, int minPages = 1) {
    return ProgramFileFromImage(image, minPages);
  }

  void Write(const std::string& path, int32_t stackBase = -1) const {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << FileBytes(Image(stackBase));
  }

 private:
  static void Put32(std::vector<uint8_t>& m, int32_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) m[size_t(at + i)] = uint8_t(uint32_t(v) >> (8 * i));
  }
  std::vector<uint8_t> mem_;
  std::map<std::string, int32_t> labels_;
  std::vector<std::pair<int32_t, std::string>> refs_;
};

// Reads machine address `a` (n bytes) of a program file on disk.
inline std::string ProgramFileBytes(const std::string& path, int32_t a, int n) {
  std::ifstream f(path, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::string out;
  for (int i = 0; i < n; ++i) {
    int32_t x = a + i;
    size_t off = size_t(x / kVmPageData) * kPageSize + kVmPageHeader + size_t(x % kVmPageData);
    out += off < all.size() ? all[off] : '\0';
  }
  return out;
}
