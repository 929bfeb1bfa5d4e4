#pragma once
// Texts of a drawing on their way into a DXF file: the drawing's bytes (its
// code page) become Unicode and are spelt as the file's version reads them:
// UTF-8 from AC1021 on; before it in the ANSI code page that holds the
// drawing's letters (1250 for code page 852), named in $DWGCODEPAGE, with
// \U+xxxx for the characters that code page lacks.

#include <string>
#include <string_view>

namespace dxfw {

struct TextCoding {
  bool utf8 = false;
  int codePage = 1250;         // the file's code page (written in the header)
  int drawingCodePage = 852;   // the code page of the texts handed over
};

// The ANSI code page holding the letters of a drawing's code page.
int AnsiPageOf(int drawingCodePage);
// The coding of a file of a version (12, 13, 14, 2000, ... 2007 and later
// UTF-8) for texts in a drawing's code page.
TextCoding TextCodingFor(int version, int drawingCodePage);
// The $DWGCODEPAGE value of a code page ("ANSI_1250").
std::string DwgCodePageName(int codePage);
// Appends a text given in the drawing's code page as the file spells it.
void AppendFileText(std::string& out, std::string_view drawingText, const TextCoding& coding);

}  // namespace dxfw
