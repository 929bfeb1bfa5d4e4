// The character-record walk of vector font files: whole records, and how a
// cut-off or damaged file ends the walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/vxformat/chrfont.h"

namespace {

// Serves a byte string as the file. A read is all or nothing: when too few bytes remain it
// delivers none and moves to the end, so any later read of one or more bytes fails too.
struct StringSource final : TChrSource {
  std::string bytes;
  size_t at = 0;
  bool Read(void* buf, int n) override {
    // at never passes bytes.size(), so the unsigned subtraction can't wrap.
    if (n < 0 || bytes.size() - at < size_t(n)) {
      at = bytes.size();
      return false;
    }
    bytes.copy(static_cast<char*>(buf), size_t(n), at);
    at += size_t(n);
    return true;
  }
};

// Builds the five-byte head, low bytes first, then the data; -250 becomes 06 FF. The length is
// written as given, not taken from data, which lets a case claim 10 bytes and supply 3.
std::string Record(int code, int16_t length, int16_t width, const std::string& data) {
  std::string r(1, char(code));
  r += char(length & 0xFF), r += char((length >> 8) & 0xFF);
  r += char(width & 0xFF), r += char((width >> 8) & 0xFF);
  return r + data;
}

TEST(ChrFontWalk, RecordsAndHowTheWalkEnds) {
  struct Case {
    const char* what;
    std::string bytes;
    TChrWalkEnd end;
    size_t records;
  } cases[] = {
      {"two whole records", Record(0, 2, 0, "\x07\x02") + Record('A', 3, -250, "abc"), kChrEnd, 2},
      {"empty", "", kChrEnd, 0},
      {"cut in the head", Record('A', 0, 100, "") + "B\x01", kChrCutHead, 1},
      {"negative length", Record('A', 0, 100, "") + Record('B', -16, 100, ""), kChrNegativeLength, 1},
      {"length beyond the file", Record('A', 10, 100, "abc"), kChrCutData, 0},
  };
  for (const Case& k : cases) {
    StringSource src;
    src.bytes = k.bytes;
    std::vector<TChrRecord> seen;
    std::vector<std::string> data;
    auto take = [&](const TChrRecord& r) {
      seen.push_back(r);
      // Copied during the callback, so the checks below don't depend on r.data after it returns.
      data.emplace_back(reinterpret_cast<const char*>(r.data), size_t(r.length));
      return true;
    };
    EXPECT_EQ(ChrWalkRecords(src, take), k.end) << k.what;
    EXPECT_EQ(seen.size(), k.records) << k.what;
    if (k.records == 2) {
      EXPECT_EQ(seen[1].code, 'A');
      EXPECT_EQ(seen[1].width100, -250);
      EXPECT_EQ(data[1], "abc");
      EXPECT_EQ(data[0], "\x07\x02");
    }
  }
  StringSource src;
  src.bytes = Record('A', 0, 1, "") + Record('B', 0, 2, "");
  int n = 0;
  // The first call makes n 1 and returns false, so the second record must never be delivered.
  auto stop = [&](const TChrRecord&) { return ++n < 1; };
  EXPECT_EQ(ChrWalkRecords(src, stop), kChrStopped);
  EXPECT_EQ(n, 1);
}

}  // namespace
