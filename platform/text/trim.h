#pragma once
// Texts without the blanks around them: the one trim of the program.
//
// Blanks are the bytes of code 0 to 32: spaces, tabs, line ends and the
// zero padding of fixed-width record fields. None of them belongs at either
// end of a name or value read from a file, a record or a dialog; bytes above
// 32 (every letter of every code page) are never taken. The results view the
// argument: copy them before the text they view goes away.

#include <string_view>

namespace plat {

// Inline: readers trim every line of large files with it.
constexpr bool IsTrimBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

constexpr std::string_view TrimTextLeft(std::string_view s) {
  while (!s.empty() && IsTrimBlank(s.front())) s.remove_prefix(1);
  return s;
}

constexpr std::string_view TrimTextRight(std::string_view s) {
  while (!s.empty() && IsTrimBlank(s.back())) s.remove_suffix(1);
  return s;
}

constexpr std::string_view TrimText(std::string_view s) { return TrimTextRight(TrimTextLeft(s)); }

// Only the bytes of `blanks` at either end: for fields padded with spaces
// (or spaces and zero bytes) whose other blanks belong to the text.
constexpr std::string_view TrimTextLeftOf(std::string_view s, std::string_view blanks) {
  while (!s.empty() && blanks.find(s.front()) != std::string_view::npos) s.remove_prefix(1);
  return s;
}

constexpr std::string_view TrimTextRightOf(std::string_view s, std::string_view blanks) {
  while (!s.empty() && blanks.find(s.back()) != std::string_view::npos) s.remove_suffix(1);
  return s;
}

constexpr std::string_view TrimTextOf(std::string_view s, std::string_view blanks) {
  return TrimTextRightOf(TrimTextLeftOf(s, blanks), blanks);
}

}  // namespace plat
