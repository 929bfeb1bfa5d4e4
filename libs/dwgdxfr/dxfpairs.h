// Splitting of a DXF file, ASCII or binary, into group code and value pairs,
// with the bounds every read keeps: values of limited length, finite numbers.
#ifndef DWGDXFR_DXFPAIRS_H
#define DWGDXFR_DXFPAIRS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dwgdxf {

struct Pair {
  int32_t code;
  double num;            // numeric codes: the value
  std::string_view str;  // string codes: the value (into the file's bytes)
};

enum class FileKind { Ascii, Binary, Dwg, Unknown };

// The longest value a pair may carry.
constexpr size_t kMaxValue = 2049;

FileKind DetectKind(std::string_view bytes);
// Splits bytes into pairs; false with a text naming the fault.
bool SplitPairs(std::string_view bytes, std::vector<Pair>& out, std::string& error);

}  // namespace dwgdxf

#endif
