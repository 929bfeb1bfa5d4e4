#pragma once
// Helpers of the dBase tests: a temporary folder per test, whole files as
// bytes, and the expected bytes of a table built by the file layout.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "libs/dbfread/dbfread.h"
#include "testing/tempdir.h"

using Bytes = std::vector<uint8_t>;

class TempDir : public TestTempDir {
 public:
  TempDir() : TestTempDir("dbf") {}
};

inline Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const Bytes& b) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// The module's tests/data folder: AD_TEST_DATA when the runner sets it, else
// the folder the build names.
inline std::string TestData() {
  if (const char* d = std::getenv("AD_TEST_DATA")) return d;
  return DBFREAD_TEST_DATA;
}

inline bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

// A field as stored in its descriptor.
struct FieldSpec {
  std::string name;  // as stored (upper case, at most 10 characters)
  char type;
  uint8_t length;
  uint8_t decimals;
};

// The bytes of a table as the create operation and appends lay it out: the
// header (date bytes given), the descriptors, 0x0D 0x00, the records, 0x1A.
inline Bytes ExpectedTable(const std::vector<FieldSpec>& fields, const std::vector<std::string>& records,
                           const uint8_t date[3]) {
  Bytes b(32, 0);
  b[0] = 3;
  b[1] = date[0];
  b[2] = date[1];
  b[3] = date[2];
  const uint32_t count = uint32_t(records.size());
  b[4] = uint8_t(count);
  b[5] = uint8_t(count >> 8);
  b[6] = uint8_t(count >> 16);
  b[7] = uint8_t(count >> 24);
  const uint16_t hl = uint16_t(32 * fields.size() + 34);
  b[8] = uint8_t(hl);
  b[9] = uint8_t(hl >> 8);
  uint16_t rl = 1;
  for (const auto& f : fields) rl = uint16_t(rl + f.length);
  b[10] = uint8_t(rl);
  b[11] = uint8_t(rl >> 8);
  for (const auto& f : fields) {
    Bytes d(32, 0);
    for (size_t i = 0; i < f.name.size(); ++i) d[i] = uint8_t(f.name[i]);
    d[11] = uint8_t(f.type);
    d[16] = f.length;
    d[17] = f.decimals;
    b.insert(b.end(), d.begin(), d.end());
  }
  b.push_back(0x0D);
  b.push_back(0x00);
  for (const auto& r : records) b.insert(b.end(), r.begin(), r.end());
  b.push_back(0x1A);
  return b;
}

// Today's header date (year - 1900, month 1..12, day).
inline void Today(uint8_t date[3]) { dbase_datum(&date[2], &date[1], &date[0]); }

inline DbfFieldDef Def(const char* name, char type, uint8_t length, uint8_t decimals = 0) {
  DbfFieldDef d{};
  for (int i = 0; i < 11 && name[i]; ++i) d.name[i] = name[i];  // 11: no room for the NUL
  d.type = type;
  d.length = length;
  d.decimals = decimals;
  return d;
}
