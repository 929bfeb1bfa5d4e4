// Splitting of a DXF file, ASCII or binary, into group code and value pairs,
// with the bounds every read keeps: values of limited length, finite numbers.
#ifndef DWGDXFR_DXFPAIRS_H
#define DWGDXFR_DXFPAIRS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/memory.h"

namespace dwgdxf {

// One pair in 16 bytes: a file holds millions of them. A pair carries a
// number (numeric codes) or a text into the file's bytes (string codes).
class Pair {
 public:
  int32_t code;

  static Pair Number(int32_t code, double n) {
    Pair p;
    p.code = code;
    p.len_ = kNumber;
    p.v_.n = n;
    return p;
  }
  static Pair Text(int32_t code, std::string_view s) {
    Pair p;
    p.code = code;
    p.len_ = static_cast<uint32_t>(s.size());
    p.v_.s = s.data();
    return p;
  }
  // Numeric codes: the value; 0 for string codes.
  double num() const { return len_ == kNumber ? v_.n : 0.0; }
  // String codes: the value; empty for numeric codes.
  std::string_view str() const { return len_ == kNumber ? std::string_view{} : std::string_view{v_.s, len_}; }

 private:
  static constexpr uint32_t kNumber = 0xFFFFFFFFu;
  uint32_t len_;
  union {
    double n;
    const char* s;
  } v_;
};

// The pairs of a file: millions for a large drawing, in large-block memory.
template <class T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(plat::AllocateLarge(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { plat::FreeLarge(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const LargeAllocator<U>&) const { return true; }
  template <class U>
  bool operator!=(const LargeAllocator<U>&) const { return false; }
};

using PairList = std::vector<Pair, LargeAllocator<Pair>>;

enum class FileKind { Ascii, Binary, Dwg, Unknown };

// The longest value a pair may carry.
constexpr size_t kMaxValue = 2049;

FileKind DetectKind(std::string_view bytes);

// What stopped a read before the file's end: the file ends before its EOF
// pair, a number cannot be read, a value lies beyond the bounds (finite and
// within +-1e20), or the file's structure breaks (a bad group code, a value
// too long). `where` is the line (ASCII) or the byte (binary) of the fault.
enum class DamageKind : int32_t { None = 0, Cut = 1, BadNumber = 2, OutOfRange = 3, Broken = 4 };
struct Damage {
  DamageKind kind = DamageKind::None;
  size_t where = 0;
  bool inBytes = false;
  std::string text;  // the fault in words, with its place
  // Not a damage: header values beyond the bounds of variables the reader
  // does not use, passed over.
  int32_t skippedHeader = 0;
};
// The largest magnitude a real value may have.
constexpr double kMaxReal = 1e20;

// Splits bytes into pairs; false with a text naming the fault when the bytes
// are no DXF at all. A damaged file gives true with the damage noted and the
// pairs read before it, without the record the damage falls into. The
// pairs' texts point into bytes.
bool SplitPairs(std::string_view bytes, PairList& out, std::string& error, Damage& damage);
// The same, with a damage taken as failure (its text in error).
bool SplitPairs(std::string_view bytes, PairList& out, std::string& error);

}  // namespace dwgdxf

#endif
