#pragma once
// Test support for the file, path and message tests: a private temporary
// folder with small files written and read back.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "testing/tempdir.h"

namespace kfile_test {

// The folder's path ends in "/".
class TempDir : public TestTempDir {
 public:
  TempDir() : TestTempDir("kfile") {}
  const std::string& path() const { return dir(); }
};

}  // namespace kfile_test
