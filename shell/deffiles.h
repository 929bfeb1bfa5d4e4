#pragma once
// The small definition files beside the drawings: scale lists, value lists
// and saved selection criteria. All three are text files of one value per
// line, read and written through FileCtl; each read value is followed by
// skipping the rest of its line.
//
// Scale list:      "0", then pairs of a scale value and an 8-character
//                  name, then "-1"; at most 18 pairs are read.
// Value list:      "0", then one real per line, then "-1.0".
// Selection criteria: "1" (version), the title, then the fields of the
//                  drawing's criteria blocks 4, 5, 6 and 8 line by line.

#include <cstdint>

#include "kernel/base/shortstr.h"

// A value list in memory: up to 18 values and their count.
struct TValueList {
  float value[18];
  int16_t count;
};

// One scale entry as the file holds it.
struct TScaleListEntry {
  float value;   // the scale, for example 100 for 1:100
  char name[8];  // blank-padded
};

// Reads a scale list: up to 18 pairs into table (entries after the last
// read get value 0), count := the pairs read. A file that cannot be opened
// is reported (ShowIoError) and gives false; otherwise true when the close
// reports no error.
bool ScaleListRead(PCStr path, TScaleListEntry table[18], int16_t& count);
// ScaleListRead into the open drawing's scale table: entry n gets
// SetScaleEntry(n, v / 12) and its name; the drawing's scale count := the
// pairs read. An unreadable file leaves the count as it was.
bool ScaleListLoad(PCStr path);
// Writes the open drawing's scale entries (value 32 / display value x 12).
bool ScaleListWrite(PCStr path);

// The three readers: at most 17 values ended by -1, at most 18 ended by -1,
// and up to 18 values with no terminator test.
bool ValueListRead17(TValueList& list, PCStr path);
bool ValueListRead18(TValueList& list, PCStr path);
bool ValueListReadAll(TValueList& list, PCStr path);
bool ValueListWrite(const TValueList& list, PCStr path);

// Saves the drawing's selection criteria (their defaults when it has none)
// under a title (at most 132 characters); an existing file is replaced.
bool SelCritSave(PCStr path, PCStr title);
// Loads a criteria file into the drawing: version 1 and every line read,
// else false and nothing stored.
bool SelCritLoad(PCStr path, PStr title, int cap);
bool SelCritReadTitle(PCStr path, PStr title, int cap);
