#pragma once
// Fixtures of the library's tests: a fresh folder per test (the station's
// installation folder and registry store point into it), and drawings,
// symbol and layer files built through the format core.
#include "testing/tempdir.h"
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "libs/drawdir/include/drawdir.h"
#include "libs/drawdir/tests/dwgimage.h"

class TempDir : public TestTempDir {
 public:
  // A short name: the library names symbol files by texts of at most 80
  // characters, under a long temporary folder too.
  TempDir() : TestTempDir("dd") {}
};

inline void WriteBytes(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Every test runs in its own station: installation folder (VELMAR) and
// registry store (XDG_CONFIG_HOME) inside a fresh folder; the library's
// error report is cleared.
class StationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("VELMAR", dir.path().c_str(), 1);
    VXSetPathEnvironment("VELMAR");
    VXSetCfgFilename("voxt.cfg");
    VXSetCfgLanguage(0);
    VXSetPageCache(16);
    VXSetTemplateReplace(0);
    VXGetLastError(nullptr, 0);
  }
  std::string Path(const std::string& rel) const { return dir / rel; }
  TempDir dir;
};

// A configuration file of the text form in the installation folder.
inline void WriteCfg(const TempDir& dir, const std::string& text) { WriteBytes(dir / "voxt.cfg", text); }
