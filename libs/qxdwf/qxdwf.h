#pragma once
// qxdwf: the DWF writer library, loaded by name ("QxDwf.dll", libqxdwf.so
// beside the program) for one export of the working view.
//
// It writes the classic uncompressed DWF stream, one opcode a line:
//   (DWF V00.55)                      header, 12 bytes, then a newline
//   (Author "text")                   texts in double quotes, UTF-8; a quote
//   (Creator "text")                  or backslash inside is escaped with "\"
//   (Source "text")
//   (Keywords "text")
//   (ColorMap 256 r,g,b,a ...)        the colour table, 256 entries
//   (Background n)                    colour index of the background
//   C n                               colour index of the following lines
//   (LineWeight n)
//   L x1,y1 x2,y2                     one line, 32-bit logical coordinates
//   (EndOfDWF)
// Texts handed in are ANSI (the program's Windows code page) and are
// written as UTF-8. Every entry returns 1 when done, 0 when no file is open
// or it cannot be written; DwfClose reports whether the whole stream reached
// the file (it is written beside its name and renamed when complete).

#include <cstdint>

extern "C" {

#pragma pack(push, 1)
struct TDwfColorMap {
  int32_t count;  // 256
  uint8_t rgba[256][4];
};
#pragma pack(pop)

int32_t DwfOpen(const char* fileName, const char* author, const char* creator, const char* source);
int32_t DwfClose(void);
int32_t DwfWriteColorMap(TDwfColorMap map);
int32_t DwfWriteColorIndex(int32_t index);
int32_t DwfLineWriteAttributes(int32_t weight);
int32_t DwfWriteLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t DwfOpen1(const char* fileName);
int32_t DwfWriteKeywords(const char* keywords);
int32_t DwfWriteBackground(int32_t index);
}
