/*
 * Hands a fixed name to the TestTempDir base and gives tests two whole-file helpers, which use
 * binary mode so that CR LF pairs come back unchanged.
 */
#pragma once
// A fresh folder per test, removed afterwards.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/tempdir.h"

class TempDir : public TestTempDir {
 public:
  TempDir() : TestTempDir("adplat") {}
};

inline void WriteText(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
