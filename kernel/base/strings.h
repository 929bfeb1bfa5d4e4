#pragma once
// The kernel's string library on short strings (see shortstr.h), the kernel's
// number texts, a few mathematical wrappers and helpers on dynamic strings.
//
// Writers take the destination and its capacity and never store more than
// the capacity. Procedures whose destination has no capacity argument in the
// kernel's interface (StrConcat, StrInsert, StrReplaceFirst, the number
// texts, IncTrailingNumberGrow) expect a destination of capacity 255; a
// trailing capacity argument that defaults to 255 lets a caller with a
// smaller variable say so, and the result is then cut (or, for StrInsert
// and IncTrailingNumberGrow, refused) at that capacity.
//
// The number texts are file formats: the kernel writes them into its own
// text files and configuration values.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kernel/base/shortstr.h"

// ---------------------------------------------------------------------------
// Character helpers

bool IsDigit(unsigned char c);
unsigned char UpChar(unsigned char c);   // 'a'..'z' -> 'A'..'Z', others unchanged
unsigned char LowChar(unsigned char c);  // 'A'..'Z' -> 'a'..'z', others unchanged

// ---------------------------------------------------------------------------
// Short-string operations

// dst := count characters of src from position start (1-based); empty when
// start < 1 or start > length. A negative count gives the empty string.
void SubStr(PCStr src, int start, int count, PStr dst, int cap);
// Fills with `fill` up to length n (0..255), or cuts to n; n is also cut at cap.
void PadStr(PStr s, int cap, int n, unsigned char fill);
// Sets the length byte to n (at most cap and 255); characters are not touched.
void SetStrLen(PStr s, int cap, int n);
// n > 0: s := the n characters of the blank-padded field, trailing blanks
// removed (cut at cap). n <= 0 leaves s unchanged.
void CharsToStr(const char* field, PStr s, int cap, int n);
inline void CharsToStr(const unsigned char* field, PStr s, int cap, int n) {
  CharsToStr(reinterpret_cast<const char*>(field), s, cap, n);
}
// n > 0: writes s into the n-character field, cut or blank-padded; no terminator.
void StrToChars(PCStr s, char* field, int n);
inline void StrToChars(PCStr s, unsigned char* field, int n) {
  StrToChars(s, reinterpret_cast<char*>(field), n);
}
// Copies min(length, n) characters and a zero byte; buf holds n + 1 bytes.
void StrToCStr(PCStr s, char* buf, int n);
// s := the characters of a zero-terminated text, at most cap.
void PCharToShortStr(const char* text, PStr s, int cap);
// s := s + text, cut at 255 and at cap.
void StrAppendLong(PStr s, int cap, std::string_view text);
// dst := src cut at cap.
void StrSetMax(PStr dst, int cap, PCStr src);
// dst := src cut at cap (source first).
void StrAssign(PCStr src, PStr dst, int cap);
// s := s + t, cut at cap.
void StrAppend(PStr s, int cap, PCStr t);
// dst := a + b, cut at 255 (and at cap). dst may be a or b.
void StrConcat(PCStr a, PCStr b, PStr dst, int cap = 255);
// Inserts t before position pos (1..length + 1). Nothing when t is empty,
// when the result would exceed 255 (or cap) or pos is outside 1..length + 1.
void StrInsert(PStr s, int pos, PCStr t, int cap = 255);
// Replaces the first occurrence of oldS by newS (result cut at cap);
// nothing when oldS is empty or absent.
void StrReplaceFirst(PStr s, PCStr oldS, PCStr newS, int cap = 255);
// Position (in the whole of s) of needle at or after start; 0 when none.
int PosFrom(PCStr needle, PCStr s, int start);
// In place: upper ? UpChar : LowChar on every character.
void StrCase(PStr s, bool upper);
// In place: upper case by the OEM code page (plat::OemUpper), Czech letters included.
void StrUpperOem(PStr s);
// Removes trailing blanks (32) in place.
void TrimTrailingBlanks(PStr s);
// Increments the decimal number at the end of s; a carry past the number is lost.
void IncTrailingNumber(PStr s);
// The same, but the number grows ("99" -> "100", "A9" -> "A10", "AB" -> "AB1");
// when the string is full (cap) the "1" cannot be inserted and is left out.
void IncTrailingNumberGrow(PStr s, int cap = 255);
// Wildcard match from position start, case-sensitive, '?' one character:
// - "AB?D" (no leading '*'): anchored at start; the first '*' ends with a
//   match, else the pattern and the text must end together. Result: start.
// - "*CD": the tail of the text, compared backwards (not below start).
//   Result: where the matched tail begins.
// - "*BC*": the first character after the leading wildcards is searched
//   from start on; result: its position minus the wildcards before it.
//   A pattern of wildcards only ("*", "*?*") matches nothing.
// 0 when there is no match.
int16_t WildMatch(PCStr pattern, PCStr s, int start);

// ---------------------------------------------------------------------------
// Number texts

void LongIntToStr(int32_t v, PStr s, int cap = 255);
void ShortToStr(int16_t v, PStr s, int cap = 255);
// 0 on success, 1 on error (value 0). Prefixes "#" hex, "%" octal, "b" binary.
int StrToLongInt(PCStr s, int32_t& v);
// As StrToLongInt; the value is the low 16 bits of the 32-bit result.
int StrToShort(PCStr s, int16_t& v);
// The kernel's real text, seven significant digits ("2.0", "1.50", "1.5e-4").
void RealToStr(PStr s, float x, int cap = 255);
// The 16-digit scientific text ("1.5000000000000000e0"), for reals that must
// survive a text file.
void DoubleToStr(PStr s, double x, int cap = 255);
// 0 on success, -1 on error; v is written only on success.
int16_t ParseRealText(PCStr s, double& v);
// 1 on error, 0 on success.
int StrToReal(PCStr s, float& v);
// true on error.
bool StrToDouble(PCStr s, double& v);
// The platform text-to-real conversion of text, or (after one retry with the
// first "." turned into ",") the default.
float StrToRealDef(std::string_view text, float def);

// ---------------------------------------------------------------------------
// Mathematical wrappers (8-byte reals)

double LnDouble(double x);
double Log10Double(double x);
double TruncDouble(double x);  // toward zero
// base ^ exp for a whole exponent (exponent first). 0 to a negative power is
// a pole error: the result is an infinity (signed as 1/0 would be), never 0.
double PowerInt(int exp, double base);

// ---------------------------------------------------------------------------
// The platform's text-to-real conversion

// The conversion error of the platform's text-to-real conversion.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The locale's decimal separator used by the text-to-real conversion and by
// number formats that show it ('.' until the shell sets the user's one).
char LocaleDecimalSeparator();
void SetLocaleDecimalSeparator(char sep);

// Text to real: optional blanks around, optional sign, digits with at most
// one locale decimal separator, optional exponent "E"/"e" with sign. False
// (v untouched) when the text is not a number.
bool TextToFloat(std::string_view text, double& v);
// The same, raising EConvertError on a bad text.
double StrToFloat(std::string_view text);

// ---------------------------------------------------------------------------
// Dynamic-string helpers

// True when text holds one of the ANSI characters 196 214 220 223 228 246 252.
bool HasAnsiUmlaut(std::string_view text);
// OEM -> ANSI copy; empty stays empty.
void OemToAnsiStr(std::string_view text, std::string& out);
// ANSI -> OEM copy; empty stays empty.
void AnsiToOemStr(std::string_view text, std::string& out);
// Number of runs of non-separator characters.
int CountFields(std::string_view text, char sep);
// Field n (1-based) in the sense of CountFields; empty when there is none.
void ExtractField(std::string_view text, char sep, int n, std::string& out);
// The text without its trailing characters of code 32 or below.
void TrimRightCtl(std::string_view text, std::string& out);
// The text without its leading and trailing blanks (plat::TrimText: bytes 0 to 32).
std::string TrimBlanks(std::string_view text);
// Position of needle in text after its first n characters, counted in the
// remainder; 0 when none (or the needle is empty).
int PosAfterSkip(std::string_view needle, std::string_view text, int n);
// Every "," and "." becomes the locale decimal separator, then StrToFloat
// (raises EConvertError on a bad text).
double StrToFloatAnySep(std::string_view text);

// The program's string resources. Each module registers its table once at
// start (texts in UTF-8, as written in the source); GetResourceString gives
// the text of an id in the current ANSI code page, at most 255 characters,
// empty when the id has no text. A later registration of an id replaces it.
struct TResourceString {
  int id;
  const char* text;
};
void RegisterResourceStrings(const TResourceString* table, int count);
void GetResourceString(int id, std::string& out);
