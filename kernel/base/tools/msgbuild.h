#pragma once
// The message file generator: reads the UTF-8 message fragments
// (data/messages/*.tsv) and writes the program's message file.
//
// Fragment lines: NUMBER <TAB> MARK <TAB> TEXT, MARK empty, "*" (warning) or
// "!" (stop); empty lines and lines beginning with "#" are skipped. Numbers
// are 1..32767, each in one fragment only.
//
// Message file: line 0 begins with the separator; line N is message N,
// written as four digits (the number's last four), the text in the message
// code page and the separator, padded with blanks so that a mark stands in
// column 81. Numbers without a message are empty lines. Lines end in CR LF.

#include <string>
#include <string_view>
#include <vector>

namespace msgbuild {

// The code page of the message texts. Messages are kernel texts: they are
// shown on the prompt and info lines (which convert OEM to ANSI), named as
// attribute, layer and field names stored in drawings, and compared with
// texts read from drawings, all of which are in the OEM code page. The
// default OEM code page is 852, the one of the system's Czech texts.
constexpr int kMessageCodePage = 852;
constexpr char kSeparator = '|';
constexpr int kMaxNumber = 32767;

struct Message {
  int number = 0;
  char mark = 0;     // 0, '*' or '!'
  std::string text;  // UTF-8
  std::string where;  // "file:line"
};

// Parses one fragment; the messages are appended to out, errors (each
// "file:line: what") to errors. False when the fragment had errors.
bool ParseFragment(std::string_view content, const std::string& fileName,
                   std::vector<Message>& out, std::vector<std::string>& errors);

// Refuses numbers defined twice and texts the file cannot hold (a character
// missing from the code page, the separator, control characters, a marked
// text over 75 characters, an unmarked one whose column 81 would read as a
// mark); otherwise the whole file's bytes in file.
bool BuildMessageFile(const std::vector<Message>& messages, std::string& file,
                      std::vector<std::string>& errors, int codePage = kMessageCodePage,
                      char separator = kSeparator);

}  // namespace msgbuild
