// Every test program runs in the locale of its environment, as the suite's
// programs do once their toolkit has taken it (LANG, LC_ALL): a test run
// with LANG=cs_CZ.UTF-8 then writes and reads numbers as a Czech user's
// process does, and one run in C as before. Without this a test program
// that makes no toolkit application stays in the C locale whatever the
// environment says.
#include <clocale>

namespace {

const bool kInTheUsersLocale = [] { return std::setlocale(LC_ALL, "") != nullptr; }();

}  // namespace
