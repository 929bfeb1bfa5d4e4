#pragma once
// The text file browser and editor of the text console: a text file of
// lines in a console window, scrolled, a line changed in place, lines
// inserted and deleted, a line picked.
//
// A line index file is kept beside the text ("LIST.TXT" -> "LIST.IDX"):
// int16 the longest line's length + 2, then one int32 per line, the offset
// just after that line's end. It is rebuilt on every call and after every
// insert or delete.
//
// Lines hold at most 252 characters; a file with a longer line is refused
// with a message and left as it is. Every change is written as a whole new
// file that replaces the old one only when it is complete, so a failed save
// leaves the file as it was (and says so).

#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/base/shortstr.h"

constexpr int kTextLineMax = 252;

// 0 after a normal end, -1 when the file does not exist, cannot be indexed
// or has a line over 252 characters. When text is not empty on entry the
// browser starts on the first line equal to it; a line picked with Enter
// gives its first 15 characters, padded with blanks.
int16_t BrowseTextFile(PCStr fileName, PStr text, int cap);

// How the browser writes a whole file (the text and its index): the atomic
// replacement of the platform layer, or another for tests (nullptr: the
// platform's).
using TTextFileStore = bool (*)(const std::string& name, std::string_view data);
void SetTextFileStore(TTextFileStore store);

// The index file's name for a text file name.
std::string TextIndexName(const std::string& fileName);
