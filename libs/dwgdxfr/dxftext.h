// Texts of a DXF file on their way into a drawing. A value's bytes are read
// in the file's coding (the code page its header names, UTF-8 from AC1021
// on), its \U+xxxx and \M+nxxxx escapes resolved, and the Unicode text then
// put into the drawing's code page: the diameter, plus-minus and degree signs
// take the drawing's own codes, any other character the code page lacks its
// best fit or '?', and each of those is counted. The grammar of the MTEXT
// format codes is here too, so that every reader of multi-line texts splits
// them the same way.
// The listed text import converts only nine ANSI letters (the German ones,
// § and °) and keeps every other byte, which in a drawing of code page 852
// turns Czech letters and „ “ … – — € ™ © into other letters; the whole
// text is converted here instead, and ± takes the drawing's own sign.
#ifndef DWGDXFR_DXFTEXT_H
#define DWGDXFR_DXFTEXT_H

#include <string>
#include <string_view>
#include <vector>

namespace dwgdxf {

// How the string values of one file are spelt.
struct TFileCoding {
  int codePage = 1252;    // the bytes' code page; 0: one without a table here
  bool utf8 = false;      // AC1021 and later
  bool declared = false;  // the header named the code page
};

// The number of a $DWGCODEPAGE name ("ANSI_1250" 1250, "DOS852" 852,
// "CP437" 437), 0 when the text names no code page.
int DxfCodePageNumber(std::string_view name);
// The coding of a file from its $ACADVER and $DWGCODEPAGE values (empty when
// the header has none); `fallback` is the code page of a file that names none.
TFileCoding FileCoding(std::string_view acadVer, std::string_view dwgCodePage, int fallback);

// One value's bytes as UTF-8 with its escapes resolved. An undeclared file
// whose value is valid UTF-8 with more than ASCII in it is read as UTF-8.
// In an MTEXT value a doubled backslash is the code of one backslash, so the
// escape-like text behind it stays text.
std::string FileTextToUtf8(std::string_view bytes, const TFileCoding& coding, bool mtext);

// The drawing's code of a sign: the code page's own character where it has
// one, else the drawing's symbol codes (degree 127, plus-minus 128, diameter
// 176); 0 for characters that are no such sign.
unsigned char DrawingSymbol(int cp, char32_t u);

// UTF-8 in the code page `cp`; each character it had to replace adds one to
// *substitutes (when given).
std::string Utf8ToDrawingText(std::string_view utf8, int cp, int* substitutes);

// Both steps for one value.
std::string FileTextToDrawing(std::string_view bytes, const TFileCoding& coding, bool mtext, int cp,
                              int* substitutes);

// UTF-8 in the ANSI code page `cp`, one byte a character, for readers that
// keep texts in that code page: a character the code page lacks stays
// written as its \U+xxxx escape, so that nothing of it is lost.
std::string Utf8ToAnsiKeepingEscapes(std::string_view utf8, int cp);
// Both steps for one value.
std::string FileTextToAnsi(std::string_view bytes, const TFileCoding& coding, int cp);

// True when the value needs the conversion at all: bytes above ASCII or a
// backslash (an escape may stand behind it).
bool NeedsTextConversion(std::string_view bytes);

// One step of an MTEXT value.
struct TMtextItem {
  enum Kind {
    kText,        // characters to show (text: them)
    kParagraph,   // \P, \N and \X: a new paragraph, column or line
    kHardSpace,   // \~
    kGroupOpen,   // {: the formatting below holds to the matching }
    kGroupClose,  // }
    kCode,        // a format code (code: its letter; text: its parameter
                  // without the closing ';', empty for codes without one)
  };
  Kind kind;
  char code = 0;
  std::string_view text;
};

// The items of an MTEXT value, pointing into it. Codes with a parameter (A,
// C, c, F, f, H, h, Q, q, T, t, W, w, p, S) take it up to their ';'; L, l,
// O, o, K and k take none. \\, \{ and \} are their characters; a backslash
// before any other character, or at the end, is text with it, so nothing of
// the value is lost.
std::vector<TMtextItem> MtextScan(std::string_view text);

}  // namespace dwgdxf

#endif
