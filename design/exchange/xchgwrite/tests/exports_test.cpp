// The library's entries, loaded the way the drawing program loads them.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "xchgwrite.h"

namespace {

// Binary mode keeps the \r\n line ends as the library wrote them. A file that cannot be opened
// gives an empty string, so the comparison after it fails.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class XchgwriteLib : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The library is taken from the directory of the test program itself, so the working directory
    // does not matter.
    auto dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    // RTLD_NOW binds the library's function references at load, so an unresolved one fails here
    // and not in the middle of a test.
    handle_ = dlopen((dir / "libxchgwrite.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
  }
  static void TearDownTestSuite() {
    if (handle_) dlclose(handle_);
  }
  // F comes from decltype of the header's declaration. dlsym knows no types, so the header is what
  // ties the call to the right signature.
  template <class F>
  static F Entry(const char* name) {
    void* p = dlsym(handle_, name);
    EXPECT_NE(p, nullptr) << name;
    return reinterpret_cast<F>(p);
  }
  // The process number keeps runs that share the temporary directory apart.
  std::string Path(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + name)).string();
  }
  // One handle serves the whole suite, so the library's one writer and its pending error carry
  // over from test to test.
  static void* handle_;
};
void* XchgwriteLib::handle_ = nullptr;

TEST_F(XchgwriteLib, ExportsEveryEntryTheProgramBinds) {
  const char* names[] = {"QBF_Open", "QBF_Close", "WriteHeader", "WriteProject", "WriteFloor", "WriteWall",
                         "WriteElement", "Write2DLine", "Write2DText", "Write2DPolygon", "WriteRoof",
                         "WriteRoofSurface", "WriteRoofOpening", "WriteRoofEdge", "WriteColumnSquare",
                         "WriteColumnCircle", "WriteColumnArc", "WriteColumnPolygon", "WriteFooter",
                         "WriteAttribute", "SetAttribCallBack", "EndAttributeWriting", "cQBF_Open", "cQBF_Close",
                         "cWriteHeader", "cWriteProject", "cWriteFloor", "cWrite2DLine", "cWrite2DText",
                         "cWriteFooter", "cWriteHeaderDefaults", "cWriteProjectDefaults", "cWriteFloorAsLayer",
                         "cWrite2DLineOnLayer", "QBF_IOResult"};
  for (const char* n : names) EXPECT_NE(dlsym(handle_, n), nullptr) << n;
}

TEST_F(XchgwriteLib, DefaultsHeaderAndFloor) {
  auto open = Entry<decltype(&cQBF_Open)>("cQBF_Open");
  auto close = Entry<decltype(&cQBF_Close)>("cQBF_Close");
  auto header = Entry<decltype(&cWriteHeaderDefaults)>("cWriteHeaderDefaults");
  auto floor = Entry<decltype(&cWriteFloorAsLayer)>("cWriteFloorAsLayer");
  auto footer = Entry<decltype(&cWriteFooter)>("cWriteFooter");
  std::string path = Path("d.qbf");
  // The open entries return 1 on success and 0 on failure, the reverse of the section entries,
  // where 0 is success.
  ASSERT_EQ(open(path.c_str()), 1);
  EXPECT_EQ(header(), 0);
  // Only the number and the elevation are passed; the height 2500, the value 1 and the name in the
  // expected text are supplied by the entry.
  EXPECT_EQ(floor(3, 2800.0), 0);
  EXPECT_EQ(footer(), 0);
  EXPECT_EQ(footer(), 0);  // the footer does not close the file
  EXPECT_EQ(close(), 0);
  EXPECT_EQ(ReadAll(path),
            "'QBF_START'\r\n'enVox'\r\n{\r\n 'mm' 'rad' 'C'\r\n}\r\n;\r\n"
            "'FLOOR'\r\n3\r\n   2800.00\r\n   2500.00\r\n      0.00       0.00       0.00\r\n1\r\n'Abschnitt 1'\r\n;\r\n"
            "'QBF_END';\r\n'QBF_END';\r\n");
  std::filesystem::remove(path);
}

TEST_F(XchgwriteLib, CTextsKeepAtMost255Characters) {
  auto open = Entry<decltype(&QBF_Open)>("QBF_Open");
  auto close = Entry<decltype(&QBF_Close)>("QBF_Close");
  auto header = Entry<decltype(&cWriteHeader)>("cWriteHeader");
  std::string path = Path("c.qbf");
  // QBF_Open takes a counted text: the length in byte 0, the characters from byte 1, no
  // terminator. The path can therefore have at most 255 bytes.
  unsigned char sp[256];
  sp[0] = static_cast<unsigned char>(path.size());
  std::memcpy(sp + 1, path.data(), path.size());
  ASSERT_EQ(open(sp), 1);
  TQbfHeaderRecC h{};
  // The field is filled to its last byte, so no terminator marks the end of the text.
  std::memset(h.ProgramName, 'x', sizeof h.ProgramName);
  h.LengthUnit = 1;
  h.AngleUnit = 1;
  h.TemperatureUnit = 1;
  EXPECT_EQ(header(h), 0);
  EXPECT_EQ(close(), 0);
  std::string text = ReadAll(path);
  EXPECT_NE(text.find("'" + std::string(255, 'x') + "'\r\n"), std::string::npos);
  EXPECT_EQ(text.find(std::string(256, 'x')), std::string::npos);
  std::filesystem::remove(path);
}

TEST_F(XchgwriteLib, FailuresAreReportedNotSuccess) {
  auto open = Entry<decltype(&cQBF_Open)>("cQBF_Open");
  auto close = Entry<decltype(&QBF_Close)>("QBF_Close");
  auto footer = Entry<decltype(&WriteFooter)>("WriteFooter");
  auto result = Entry<decltype(&QBF_IOResult)>("QBF_IOResult");
  auto setcb = Entry<decltype(&SetAttribCallBack)>("SetAttribCallBack");

  // The failed open leaves no file, which is what makes the next footer return 105.
  EXPECT_EQ(open("/nonexistent-dir/x.qbf"), 0);
  EXPECT_EQ(footer(), 105);  // no file open for writing
  EXPECT_EQ(footer(), 105);  // stays pending
  EXPECT_EQ(result(), 105);
  EXPECT_EQ(result(), 0);
  EXPECT_EQ(close(), 103);
  // Takes up what the failed close left pending, so the next part starts without an error.
  result();

  // /dev/full can be opened but refuses the data with ENOSPC. The footer writes to the file at
  // once, so the error shows there and not first at the close.
  if (open("/dev/full") == 1) {
    EXPECT_EQ(footer(), ENOSPC);
    EXPECT_EQ(close(), ENOSPC);  // the pending error is still reported
    EXPECT_EQ(result(), ENOSPC);
  }
  // Only kinds 1 (integers) and 2 (reals) exist. A null callback is accepted and leaves the kind
  // without one.
  EXPECT_EQ(setcb(3, nullptr), 0);
  EXPECT_EQ(setcb(1, nullptr), 1);
}

}  // namespace
