// A family ini file of its own per test, the string table and the older
// library's caches emptied around each test.
#include "ini_fixture.h"

#include <fstream>
#include <random>

#include "platform/text/codepage.h"
#include "roofgen.h"

namespace {
// Gives a test a directory of its own with an ini path in it, loads the string table and collects
// the library's messages. SetUp sets the startup path before it empties the caches; TearDown
// empties them again before the directory goes. The helpers open the ini file, handle one value
// and close it, so no handle stays open between calls. The message sink captures nothing and
// reaches the running test's list through this pointer, which is set only from SetUp to TearDown.
std::vector<std::string>* gMessages = nullptr;
}

std::string CzechCp1250() {
  return plat::Utf8ToSingleByte(1250, "Příliš žluťoučký kůň úpěl ďábelské ódy");
}

void OlderIniTest::SetUp() {
  dir_ = std::filesystem::temp_directory_path() /
         ("roofgen-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir_);
  ini_ = dir_ / "Parvo.ini";
  dc_set_startup(0, ini_.c_str(), nullptr);
  ASSERT_EQ(dc_load_string_table((std::string(AD_SOURCE_DIR) + "/data/designdlg/strings.txt").c_str()), 0);
  gMessages = &messages_;
  kq_set_sink([](int32_t, const char* text, int32_t, int32_t, const char*, int32_t) -> int32_t {
    // A null text is kept as an empty one, so the message still counts in the list.
    gMessages->push_back(text ? text : "");
    return 1;
  });
  Dach32InvalidiereGenerelles();
  GaubenFreeAll();
}

void OlderIniTest::TearDown() {
  Dach32InvalidiereGenerelles();
  GaubenFreeAll();
  // The sink goes before the pointer it writes through, or a late message would hit null.
  kq_set_sink(nullptr);
  gMessages = nullptr;
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

namespace {
template <class F>
void Writing(const std::filesystem::path& ini, F f) {
  DcIni* h = mini_open(nullptr, ini.c_str(), DC_INI_WRITE);
  // A failed ASSERT leaves only this helper; the calling test runs on, marked as failed.
  ASSERT_NE(h, nullptr);
  f(h);
  ASSERT_EQ(mini_close(&h), 0);
}
}  // namespace

void OlderIniTest::Long(const std::string& s, const std::string& k, int32_t v) {
  Writing(ini_, [&](DcIni* h) { EXPECT_EQ(mini_write_long(h, s.c_str(), k.c_str(), v), 0); });
}
void OlderIniTest::Double(const std::string& s, const std::string& k, double v) {
  Writing(ini_, [&](DcIni* h) { EXPECT_EQ(mini_write_double(h, s.c_str(), k.c_str(), v), 0); });
}
void OlderIniTest::String(const std::string& s, const std::string& k, const std::string& v) {
  Writing(ini_, [&](DcIni* h) { EXPECT_EQ(mini_write_string(h, s.c_str(), k.c_str(), v.c_str()), 0); });
}
void OlderIniTest::Raw(const std::string& text) { std::ofstream(ini_, std::ios::binary) << text; }

int32_t OlderIniTest::ReadLong(const std::string& s, const std::string& k, int32_t* v) {
  DcIni* h = mini_open(nullptr, ini_.c_str(), DC_INI_READ);
  // Here -1 means that the file did not open; otherwise the library's own result is passed on.
  if (!h) return -1;
  const int32_t r = mini_read_long(h, s.c_str(), k.c_str(), v);
  mini_close(&h);
  return r;
}
int32_t OlderIniTest::ReadDouble(const std::string& s, const std::string& k, double* v) {
  DcIni* h = mini_open(nullptr, ini_.c_str(), DC_INI_READ);
  if (!h) return -1;
  const int32_t r = mini_read_double(h, s.c_str(), k.c_str(), v);
  mini_close(&h);
  return r;
}
std::string OlderIniTest::ReadString(const std::string& s, const std::string& k) {
  DcIni* h = mini_open(nullptr, ini_.c_str(), DC_INI_READ);
  if (!h) return "<no file>";
  char buf[600] = {};
  int32_t size = sizeof buf;
  const int32_t r = mini_read_string(h, s.c_str(), k.c_str(), buf, &size);
  mini_close(&h);
  return r == 0 ? std::string(buf) : "<absent>";
}

void OlderIniTest::UnwritableIni() {
  // Only dir_ was created, so the file cannot be made in this folder. The helpers follow ini_
  // there too.
  ini_ = dir_ / "missing-folder" / "Parvo.ini";
  dc_set_startup(0, ini_.c_str(), nullptr);
}
