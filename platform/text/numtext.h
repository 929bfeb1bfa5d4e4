#pragma once
// Numbers as text, whatever the process's locale.
//
// Every number the suite stores or exchanges (station files, pen tables,
// plot and page descriptions, exchange formats, logs that are read back) is
// written with a '.' and read with a '.', whether the process runs in C or in
// the user's locale (cs_CZ writes ','). The printf family and strtod follow
// LC_NUMERIC, which a toolkit application takes from the environment; these
// do not: they are std::to_chars and std::from_chars underneath. The written
// rule has the drawing program set the point process-wide at start-up, and
// the window still does; `--export`, the thumbnailer and the companions run
// in the user's locale, so what they keep or send is written here instead.
//
// What a dialog field shows the user is the toolkit's business (it follows
// the user's locale and takes back what it shows); what is kept or sent goes
// through here.

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// As "%.*f" in the C locale: `decimals` digits after the point, right-aligned
// in `width` characters when the text is shorter ("%*.*f").
std::string NumFixed(double v, int decimals, int width = 0);

// As "%.*g" in the C locale (precision 6 is "%g"), right-aligned in `width`.
std::string NumGeneral(double v, int precision = 6, int width = 0);

// As "%.*e" in the C locale: one digit, the point, `decimals` digits and the
// exponent of at least two digits ("1.500000e+03").
std::string NumScientific(double v, int decimals = 6);

// The shortest text that reads back as the same double.
std::string NumShortest(double v);

// Reads a decimal number with a '.' at the start of `s`, after blanks and an
// optional '+' ("1.25", " -0.5", "3", "1e-3"), as strtod does in the C locale.
// Gives the characters taken (blanks and sign included), 0 when no number
// starts there; `v` is then left as it was.
size_t NumParse(std::string_view s, double& v);

// The number at the start of `s`, or `fallback` when none starts there (as
// atof gives 0 for a text that is no number).
double NumOr(std::string_view s, double fallback = 0.0);

// As NumParse, for callers of strtod: `end` is set past the number (or to `s`
// when none was read).
double NumStrtod(const char* s, char** end);

// The printf family in the C locale, whatever the process's: the written
// formats (" %7.2f", "%12.8g", "%.2lf" …) kept as they stand, their numbers
// with a point. SnprintfC writes as snprintf does and gives its result.
std::string PrintfC(const char* format, ...) __attribute__((format(printf, 1, 2)));
int SnprintfC(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace plat
