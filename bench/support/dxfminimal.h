#pragma once
// The outside baseline of the DXF benchmarks: the least work any DXF reader
// does on a file: read it whole, split it into code/value pairs, count the
// entities. Gives the entity count.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline int64_t MinimalDxfParse(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::pair<int, std::string_view>> pairs;
  size_t pos = 0;
  int64_t entities = 0;
  while (pos < bytes.size()) {
    size_t a = bytes.find('\n', pos);
    if (a == std::string::npos) break;
    size_t b = bytes.find('\n', a + 1);
    if (b == std::string::npos) b = bytes.size();
    int code = std::atoi(bytes.c_str() + pos);
    std::string_view value(bytes.data() + a + 1, b - a - 1);
    pairs.emplace_back(code, value);
    if (code == 0 && value != "SECTION" && value != "ENDSEC" && value != "EOF") ++entities;
    pos = b + 1;
  }
  return entities;
}
