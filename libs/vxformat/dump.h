#pragma once
// Readable dumps of on-file records, for diagnostics and tests.

#include <string>

#include "libs/vxformat/filehdr.h"
#include "libs/vxformat/page.h"

// "page 5: in use 3 [0007 0000 ...] carried 0 1 0 ffff:0000 0": one line.
std::string DumpPageHeader(const TPageHeader& h);
// The symbol-file header, one field a line, in the format of the drawing-file
// library's diagnostic print ("SM3Header of 'name':" first).
std::string DumpSymFileHeader(const TSymFileHeader& h, const char* fileName);
// A chunk as its link and 28 payload bytes in hexadecimal.
std::string DumpChunk(const TChunk& c);
