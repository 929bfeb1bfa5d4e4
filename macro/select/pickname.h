#pragma once
// Sub-command 588: an eight-character name typed or picked from the names
// of the files of a folder, fifteen at a time on F1..Shift+F5, with paging
// (Shift+F6, Shift+F7, PgUp, PgDn) and a change of folder (Shift+F8). An
// order file (path entry 6 + message 1851) puts chosen names first ("NAME"),
// inserts gaps ("^") and hides names (">NAME"). Sub-command 587 runs 588 on
// the folder of a path-table entry and stores the folder back.

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"

constexpr int kNameListMax = 200;

struct TNameList {
  char entries[kNameListMax + 1][9] = {};  // 8 characters, blank-padded
  int16_t count = 0;
  int16_t pageStart = 0;                   // the first shown entry (from 0)
};

// The names of the files of folder that end in extension (upper-cased, cut
// at the first "." and to 8 characters, at most 200), ordered by the order
// file and sorted after the ordered front part. 0, or the folder's I/O status.
int16_t NameListScan(const std::string& folder, const std::string& extension, TNameList& list);
// Applies the lines of an order file to the list (see above).
void NameListApplyOrder(TNameList& list, const std::string& orderText);
// Whether c may stand in a name.
bool NameCharValid(unsigned char c);
// 0 when the name (upper-cased) is valid, else the message: 111 nine or
// more characters, 112 empty, 114 a character that may not stand in a name.
int16_t NameCheck(std::string_view name);

// The argument record of 587: that of 588 (callstubs.h) and the path entry.
struct TPickPathNameArgRec {
  void* name;
  unsigned char extension[256];
  int16_t prompt;
  uint8_t showList;
  uint8_t strict;
  int32_t resultPath;
  uint8_t appendExtension;
  int16_t pathEntry;
  uint8_t resultKind;  // out: 0 a name, 2 another key
  int16_t resultKey;   // out
};

void RegisterPickNameCommands();
