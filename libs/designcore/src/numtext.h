#pragma once
// Number texts shared by the ini files, key files and the calculator.
#include <string>

namespace dc {
// Reads a decimal number at text (blanks first allowed): sign, digits, a
// point (or a comma when commaToo), an exponent. False when there are no
// digits. *end (when given) is set behind the number.
bool ParseNumber(const char* text, bool commaToo, double* out, const char** end);
// The shortest text that reads back as the same double.
std::string FormatDouble(double v);
}  // namespace dc
