// The family's shared services: string table, paths, product type,
// messages and the binding of entries of loaded libraries.
#include <gtest/gtest.h>

#include <string>

#include "libs/designcore/include/designcore.h"
#include "libs/designcore/include/designlibs.h"
#include "platform/sys/dynlib.h"
#include "testing/tempdir.h"

namespace {

// The test library beside the tests (libdcfake.so).
constexpr const char kFakeLib[] = "dcfake";

TEST(DesignCoreStrings, TableServedAsCp1250InOneSharedBuffer) {
  TestTempDir dir("dcstr");
  const std::string path = dir.write("strings.txt",
                                     "# comment\n"
                                     "61788\tmm\n"
                                     "100\tPříliš žluťoučký kůň úpěl ďábelské ódy\r\n"
                                     "101\tDach\\tNeigung\\n\n"
                                     "x\tnot an id\n"
                                     "102 no tab\n");
  ASSERT_EQ(dc_load_string_table(path.c_str()), 0);
  const char* a = LoadStringID(100);
  EXPECT_STREQ(a,
               "P\xF8\xED\x6Ci\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1\x62\x65lsk\xE9 \xF3\x64y");
  EXPECT_STREQ(LoadStringID(101), "Dach\tNeigung\n");
  EXPECT_STREQ(LoadStringID(102), "");
  EXPECT_STREQ(LoadStringID(61788), "mm");
  EXPECT_STREQ(LoadStrID_n(61788, 12), "mm12");
  EXPECT_STREQ(LoadStrID_n(999, 3), "");  // no text: no number either
  // One buffer for every call: the next call overwrites the text.
  const char* b = LoadStringID(101);
  EXPECT_EQ(a, b);
  EXPECT_NE(dc_load_string_table((dir / "none.txt").c_str()), 0);
  EXPECT_STREQ(LoadStringID(100), "");
  // The installed table beside the library reads.
  EXPECT_EQ(dc_load_string_table(nullptr), 0);
}

TEST(DesignCorePaths, IniHelpAndProductFromTheStartUp) {
  std::string ini = GetIniPath();
  ASSERT_FALSE(ini.empty());
  EXPECT_NE(ini.find("/archdesk/Parvo.ini"), std::string::npos);
  EXPECT_NE(std::string(GetHelpPath()).find("Parvo.hlp"), std::string::npos);
  EXPECT_EQ(GetParvoTyp(), 0);
  dc_set_startup(0x70001, "C:\\Parvo\\Parvo.ini", nullptr);
  EXPECT_STREQ(GetIniPath(), "C:\\Parvo\\Parvo.ini");
  EXPECT_NE(std::string(GetHelpPath()).find("Parvo.hlp"), std::string::npos);
  EXPECT_EQ(GetParvoTyp(), 1);
  dc_set_startup(2, nullptr, "/x/help.hlp");  // null paths keep the earlier ones
  EXPECT_STREQ(GetIniPath(), "C:\\Parvo\\Parvo.ini");
  EXPECT_STREQ(GetHelpPath(), "/x/help.hlp");
  EXPECT_EQ(GetParvoTyp(), 2);
  char date[11];
  EXPECT_EQ(std::string(clock_date(date)).size(), 10u);
  EXPECT_EQ(date[2], '.');
}

TEST(DesignCoreMessages, SinkGetsTextAndSourceAndAnswers) {
  static std::string got;
  kq_set_sink([](int32_t kind, const char* text, int32_t, int32_t, const char* source,
                 int32_t line) -> int32_t {
    got = std::to_string(kind) + "|" + text + "|" + source + "|" + std::to_string(line);
    return 7;
  });
  EXPECT_EQ(kq_message("Chyba pam\xECti!", 0, 0, "dach.c", 12), 7);
  EXPECT_EQ(got, "0|Chyba pam\xECti!|dach.c|12");
  EXPECT_EQ(kq_error("Chyba", 0, 0, "x.c", 3), 7);
  EXPECT_EQ(got, "1|Chyba|x.c|3");
  kq_set_sink(nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(kq_message("\x9Elu\x9Dou\xE8k\xFD", 0, 0, "dach.c", 40), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "dach.c:40: žluťoučký\n");
}

int32_t FakeOverride(int32_t v) { return v * 100; }

TEST(DesignCoreBind, OnlyLoadedLibrariesAndOneLogLine) {
  using Fn = int32_t (*)(int32_t);
  // Not loaded: absent, not loaded by the look-up, logged once.
  testing::internal::CaptureStderr();
  EXPECT_EQ(dc_bind(kFakeLib, "DcFakeAnswer"), nullptr);
  EXPECT_EQ(dc_bind(kFakeLib, "DcFakeAnswer"), nullptr);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log, "designcore: vstup DcFakeAnswer knihovny dcfake chybí, použije se náhradní\n");
  EXPECT_EQ(plat::FindLoadedLibrary(kFakeLib), nullptr);

  plat::LibHandle lib = plat::LoadLibrary(kFakeLib);
  ASSERT_NE(lib, nullptr) << plat::LibraryError();
  auto f = reinterpret_cast<Fn>(dc_bind(kFakeLib, "DcFakeAnswer"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f(41), 42);
  EXPECT_EQ(dc_bind("libdcfake.so", "DcFakeAnswer"), reinterpret_cast<void*>(f));
  testing::internal::CaptureStderr();
  EXPECT_EQ(dc_bind(kFakeLib, "NoSuchEntry"), nullptr);
  EXPECT_EQ(dc_bind(kFakeLib, "NoSuchEntry"), nullptr);
  log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log, "designcore: vstup NoSuchEntry knihovny dcfake chybí, použije se náhradní\n");

  // With the log turned off (a program started without --verbose) a miss
  // says nothing; turned on again, the next new miss is logged.
  dc_set_bind_log(0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(dc_bind(kFakeLib, "NoSuchQuietEntry"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  dc_set_bind_log(1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(dc_bind(kFakeLib, "NoSuchLoudEntry"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "designcore: vstup NoSuchLoudEntry knihovny dcfake chybí, použije se náhradní\n");

  // Overrides answer first; removing one binds the real entry again.
  dc_bind_override(kFakeLib, "DcFakeAnswer", reinterpret_cast<void*>(&FakeOverride));
  EXPECT_EQ(reinterpret_cast<Fn>(dc_bind(kFakeLib, "DcFakeAnswer"))(2), 200);
  dc_bind_override(dclib::kDesignDlg, "JoinDialog", reinterpret_cast<void*>(&FakeOverride));
  EXPECT_EQ(dc_bind(dclib::kDesignDlg, "JoinDialog"), reinterpret_cast<void*>(&FakeOverride));
  dc_bind_override(kFakeLib, "DcFakeAnswer", nullptr);
  dc_bind_override(dclib::kDesignDlg, "JoinDialog", nullptr);
  EXPECT_EQ(reinterpret_cast<Fn>(dc_bind(kFakeLib, "DcFakeAnswer"))(2), 3);
  plat::FreeLibrary(lib);
}

int32_t OtherOverride(int32_t v) { return v * 1000; }

// Every way of naming a library reaches the binding and the override of the
// one key: bare, with "lib", with ".so", with ".dll"; a name ending in ".so"
// without "lib" and a path are their own.
TEST(DesignCoreBind, NameFormsShareOneBindingAndOneOverride) {
  using Fn = int32_t (*)(int32_t);
  struct Case {
    const char* set;
    const char* asked;
    bool same;
  };
  const Case cases[] = {
      {"roofgen", "libroofgen.so", true}, {"libroofgen.so", "roofgen", true},
      {"roofgen", "libroofgen", true},    {"roofgen", "roofgen.dll", true},
      {"roofgen", "libroofgen.SO", true}, {"libroofgen.so", "libroofgen.so", true},
      {"roofgen", "roofgen.so", false},   {"roofgen", "./libroofgen.so", false},
      {"roofgen", "fitout", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.set) + " / " + c.asked);
    dc_bind_override(c.set, "GaubenGetMaterials", reinterpret_cast<void*>(&OtherOverride));
    testing::internal::CaptureStderr();
    void* got = dc_bind(c.asked, "GaubenGetMaterials");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(got == reinterpret_cast<void*>(&OtherOverride), c.same);
    // Removed through the other form, the override is gone for both.
    dc_bind_override(c.asked, "GaubenGetMaterials", nullptr);
    testing::internal::CaptureStderr();
    got = dc_bind(c.set, "GaubenGetMaterials");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(got == reinterpret_cast<void*>(&OtherOverride), !c.same);
    dc_bind_override(c.set, "GaubenGetMaterials", nullptr);
  }

  // A real library: both forms bind the same entry, and the absent library
  // is logged once for both.
  testing::internal::CaptureStderr();
  EXPECT_EQ(dc_bind("libdcfake.so", "DcFakeTwice"), nullptr);
  EXPECT_EQ(dc_bind(kFakeLib, "DcFakeTwice"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "designcore: vstup DcFakeTwice knihovny libdcfake.so chybí, použije se náhradní\n");
  plat::LibHandle lib = plat::LoadLibrary(kFakeLib);
  ASSERT_NE(lib, nullptr) << plat::LibraryError();
  auto f = reinterpret_cast<Fn>(dc_bind("libdcfake.so", "DcFakeAnswer"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(dc_bind(kFakeLib, "DcFakeAnswer"), reinterpret_cast<void*>(f));
  dc_bind_override("libdcfake.so", "DcFakeAnswer", reinterpret_cast<void*>(&FakeOverride));
  EXPECT_EQ(reinterpret_cast<Fn>(dc_bind(kFakeLib, "DcFakeAnswer"))(2), 200);
  dc_bind_override(kFakeLib, "DcFakeAnswer", nullptr);
  EXPECT_EQ(reinterpret_cast<Fn>(dc_bind("libdcfake.so", "DcFakeAnswer"))(2), 3);
  plat::FreeLibrary(lib);
}

}  // namespace
