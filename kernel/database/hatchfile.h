#pragma once
// The hatch pattern file: a text file of named patterns, each a header line
// followed by its pattern lines (one line family each).
//
//   header:        "*" + name (columns 2-9, blank-padded) + "," + description
//   pattern line:  skip, skip, angle (degrees), origin x, y, offset x, y,
//                  up to six dash lengths (>= 0 drawn, < 0 a gap)
//
// Blanks in pattern lines are dropped before the fields are split. The file
// is path-table entry 6 followed by message 429's text; it is opened per use
// and read in order: HatchFileOpen, HatchFileFind, HatchFileReadLine until it
// gives false, HatchFileClose. HatchFileNextName lists the patterns.

#include <cstdint>

#include "kernel/base/fileio.h"
#include "kernel/base/shortstr.h"
#include "libs/vxformat/hatchrec.h"

constexpr int16_t kMsgHatchFile = 429;

void HatchFileName(PStr out, int cap);
// The open status (0 open).
int16_t HatchFileOpen(FileCtl& f);
int16_t HatchFileClose(FileCtl& f);
// Reads header lines until the one whose name (up to its first ",",
// upper-cased) equals the given name upper-cased, trailing blanks included.
bool HatchFileFind(FileCtl& f, PCStr name);
// The name field (columns 2-9) of the next header line; false at the end.
bool HatchFileNextName(FileCtl& f, char name[8]);
// The next line of the current pattern; false at the end of the file, on a
// read error, an empty line or the next header line (which is consumed).
bool HatchFileReadLine(FileCtl& f, THatchLine& line);
// Parses one pattern line (its blanks are removed in place).
void HatchPatternLineParse(PStr line, int cap, THatchLine& out);
