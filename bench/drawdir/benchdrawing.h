#pragma once
// Drawings of the library's benchmarks: temporary names and fresh drawings
// made from the test image and opened for writing.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "libs/drawdir/include/drawdir.h"
#include "libs/drawdir/tests/dwgimage.h"

inline std::string BenchDrawingName(const char* bench, const std::string& what) {
  return "/tmp/drawdir-" + std::string(bench) + "-" + std::to_string(getpid()) + "-" + what + ".vx6";
}

inline int32_t FreshDrawing(const std::string& name) {
  std::vector<uint8_t> img = MakeDrawing();
  FILE* out = std::fopen(name.c_str(), "wb");
  if (!out) return -1;
  std::fwrite(img.data(), 1, img.size(), out);
  std::fclose(out);
  return VXOpenVx3(name.c_str(), 4);
}
