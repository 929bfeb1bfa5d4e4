#pragma once
// The hatch pattern names the host's hatch command offers: read from the
// hatch pattern file, at most 200, without their trailing blanks.
#include <cstdint>
#include <string>
#include <vector>

namespace sketch {

constexpr int kHatchNamesMax = 200;

// Reads the names again; an open failure leaves none.
void LoadHatchNames();
const std::vector<std::string>& HatchNames();
// Name number n: 0 and the name when n is one of the names, else 1 with str
// unchanged (negative numbers and numbers past the end alike).
int16_t HatchNameGet(int16_t n, std::string& str);

}  // namespace sketch
