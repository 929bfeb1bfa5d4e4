#pragma once
// The technical report of the configuration program: the workstation and
// its configuration as plain text lines (UTF-8) for support, shown on its
// page and printed.

#include <string>
#include <vector>

namespace cfgreport {

struct TReportInput {
  std::string graphicsText;   // the chosen graphics configuration (UTF-8)
  std::string swapBlocks;     // the swap block text
  std::string scaleFactor;    // the scale factor text
};

std::vector<std::string> BuildReport(const TReportInput& in);
// A label padded (or cut) to n characters, counted as UTF-8 characters.
std::string PadLabel(const std::string& label, size_t n);
// Bytes as kilobytes in ten columns with thousands separators.
std::string KBytes(unsigned long long bytes);

}  // namespace cfgreport
