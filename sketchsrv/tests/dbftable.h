/*
 * Assembles a whole table in one byte string, file header, field descriptors, fixed-width records
 * and end mark, then writes it out at once.
 */
#pragma once
// Small catalogue tables for the editor's tests.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/codepage.h"

namespace editortest {

// A dBase table of character fields, one row per vector of texts.
inline void WriteTable(const std::filesystem::path& path, const std::vector<std::pair<std::string, int>>& fields,
                       const std::vector<std::vector<std::string>>& rows) {
  std::string h(32, '\0');
  // Starts at one for the deletion mark before each record's fields: widths 8, 40 and 10 give 59.
  int recordSize = 1;
  for (const auto& f : fields) recordSize += f.second;
  const int headerSize = 32 + 32 * int(fields.size()) + 1;
  h[0] = 3;
  h[1] = 126, h[2] = 12, h[3] = 30;
  const uint32_t n = uint32_t(rows.size());
  std::memcpy(&h[4], &n, 4);
  h[8] = char(headerSize & 0xFF), h[9] = char(headerSize >> 8);
  h[10] = char(recordSize & 0xFF), h[11] = char(recordSize >> 8);
  for (const auto& f : fields) {
    std::string d(32, '\0');
    // At most ten bytes are copied, so the eleventh stays zero and ends the name.
    std::memcpy(&d[0], f.first.data(), std::min<size_t>(f.first.size(), 10));
    d[11] = 'C';
    d[16] = char(f.second);
    h += d;
  }
  h += '\r';
  for (const auto& r : rows) {
    h += ' ';
    for (size_t i = 0; i < fields.size(); ++i) {
      // Converted before padding, so the width counts code page bytes, not UTF-8 ones; missing
      // values become blanks and longer ones are cut.
      std::string v = i < r.size() ? plat::Utf8ToAnsi(r[i]) : "";
      v.resize(size_t(fields[i].second), ' ');
      h += v;
    }
  }
  h += '\x1a';
  std::ofstream(path, std::ios::binary) << h;
}

}  // namespace editortest
