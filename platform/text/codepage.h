#pragma once
// Single-byte code pages and conversions.
//
// Kernel texts are single-byte: the OEM code page for texts stored in
// drawings and labels, the ANSI code page for platform texts (file names,
// ini and registry values, messages handed to the system). Both are
// settings; the defaults are OEM 852 and ANSI 1250. Supported: 437, 852
// (OEM) and 1250, 1252 (ANSI); any of them may be set as either.
//
// To Unicode every byte maps (codes 0..31 and 127 to the control characters
// of the same number; the few codes a code page leaves undefined to U+0080
// plus their low bits, as the system the program was written for does).
// From Unicode a character that a code page lacks takes its best fit (the
// letter without its accent: "č" -> "c", "Ř" -> "R"; box-drawing lines
// "-", "|" and "+") where one exists, else the default character "?".

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Current code pages. Setting an unsupported number fails and changes nothing.
int OemCodePage();
int AnsiCodePage();
bool SetOemCodePage(int cp);
bool SetAnsiCodePage(int cp);
bool CodePageSupported(int cp);

// The 256 UTF-16 code units of a code page (nullptr when unsupported).
const char16_t* CodePageTable(int cp);

// One character. FromUnicode gives false and the default character '?' when
// the code page has neither the character nor a best fit.
char16_t ByteToUnicode(int cp, unsigned char c);
bool UnicodeToByte(int cp, char32_t u, unsigned char* out);

// Whole texts between a code page and UTF-16 / UTF-8. Conversions to a code
// page set *lossy (when given) when a character had no exact equivalent.
std::u16string SingleByteToUtf16(int cp, std::string_view s);
std::string Utf16ToSingleByte(int cp, std::u16string_view s, bool* lossy = nullptr);
std::string SingleByteToUtf8(int cp, std::string_view s);
std::string Utf8ToSingleByte(int cp, std::string_view s, bool* lossy = nullptr);

// The same with the current code pages.
std::string OemToUtf8(std::string_view s);
std::string AnsiToUtf8(std::string_view s);
std::string Utf8ToOem(std::string_view s, bool* lossy = nullptr);
std::string Utf8ToAnsi(std::string_view s, bool* lossy = nullptr);
std::u16string OemToUtf16(std::string_view s);
std::u16string AnsiToUtf16(std::string_view s);

// Between the current OEM and ANSI code pages: the system's OemToCharA and
// CharToOemA. The buffer forms convert n bytes from src to dst (which may be
// the same buffer) and stop at no zero byte.
std::string OemToChar(std::string_view s);
std::string CharToOem(std::string_view s);
void OemToCharBuff(const char* src, char* dst, size_t n);
void CharToOemBuff(const char* src, char* dst, size_t n);

// Names upper-cased and compared without regard to case: the one rule of
// the whole program. Every byte goes through the letter-case table of the
// code page the text is in, so accented letters count as letters ("ř" and
// "Ř", "ů" and "Ů" are the same letter in OEM 852 and in ANSI 1250 alike):
// - texts stored in drawings and labels (layer, symbol, view, style, block
//   and field names) are in the OEM code page: the Oem forms;
// - platform texts (file names, ini and registry keys, configuration and
//   message texts) are in the ANSI code page: the Ansi forms.
// kAsciiCase is for outside formats whose names are ASCII by definition
// (dBase field names and types, port names, keywords of a file format):
// only 'a'..'z' change, every other byte stays as it is.
// Comparison: negative, 0, positive by the upper-cased bytes, then length.
constexpr int kAsciiCase = 0;
// One byte: unchanged for non-letters and letters without a partner.
unsigned char CharUpper(int cp, unsigned char c);
unsigned char CharLower(int cp, unsigned char c);
std::string UpperText(int cp, std::string_view s);
std::string LowerText(int cp, std::string_view s);
int CompareText(int cp, std::string_view a, std::string_view b);
bool SameText(int cp, std::string_view a, std::string_view b);
// The same with the current code pages.
std::string OemUpper(std::string_view s);
int OemCompareText(std::string_view a, std::string_view b);
bool OemSameText(std::string_view a, std::string_view b);
std::string AnsiUpper(std::string_view s);
std::string AnsiLower(std::string_view s);
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);

// UTF-8 and UTF-16. Invalid UTF-8 bytes and lone surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);
// Decodes one UTF-8 character at s[i], advancing i (U+FFFD for a bad sequence).
char32_t DecodeUtf8(std::string_view s, size_t* i);
void AppendUtf8(std::string* out, char32_t u);

}  // namespace plat
