#pragma once
// The kernel character set and its conversion to UTF-16.
//
// Kernel texts are single-byte: the OEM code page plus the kernel's own
// characters (raised digits 201..209 and 180 for zero, degree 127,
// plus-minus 128, diameter 176, infinity 177, thirds 178 and 179, fractions
// 221, 226, 227, euro 240;
// the section sign is 852's own 245, and 852's letters stay letters). A table of
// 256 UTF-16 code units, one per kernel code, turns them into Unicode for
// text output; it is built from the OEM code page, then the built-in
// overrides, then the section "CHR_TO_UNICODE" of the key conversion file
// "Qxkey_conv.cfg" in the program folder, whose keys "Chr_000" .. "Chr_255"
// hold the entry as four upper-case hex digits in memory order, low byte
// first (U+20AC is "AC20"). Keys missing from an existing file are written
// with the current entry, so the file lists all 256 after the first start.
// A missing file leaves the built-in table; the file is never created.

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"

// 2N upper-case hex digits of N bytes.
std::string BytesToHex(int n, const uint8_t* bytes);
// "A".."F" and "a".."f" give 10..15; any other character c gives c - 48.
int HexDigitValue(char c);
// The text padded on the left with "0" to 2N characters; byte i = 16 x the
// value of character 2i + 1 + the value of character 2i + 2 (from 1), cut
// to 8 bits.
void HexToBytes(const std::string& text, int n, uint8_t* out);

// The key conversion file's full path (program folder + "Qxkey_conv.cfg").
std::string KeyConvFilePath();
// The code converted from the OEM code page, its first code unit; 0 when
// the conversion gives nothing.
char16_t CharToUnicode(uint8_t code);

// Builds the table (from the file when it exists) / frees it. Without a
// built table the conversion uses the built-in table.
void KeyConvInit();
void KeyConvInitFrom(const std::string& fileName);
void KeyConvDone();
// The table entry of one kernel code.
char16_t KernelCharUnicode(uint8_t code);
// One table entry per character into out (length + 1 code units, the last 0).
void OemToWide(PCStr text, char16_t* out);
std::u16string OemToWideStr(PCStr text);
