// Texts of a drawing on their way into a DXF file (textout.h).
#include "libs/dwgdxfw/include/dxftextout.h"

#include <cstdio>

#include "platform/text/codepage.h"

namespace dxfw {

// Spells a drawing's texts for a DXF file. TextCodingFor first settles the coding from the version
// and the drawing's code page; AppendFileText then takes each byte through that page's table to
// one UTF-16 unit and writes it as UTF-8, an ANSI byte or an escape.
int AnsiPageOf(int drawingCodePage) {
  switch (drawingCodePage) {
    case 852: case 1250: return 1250;  // Central European
    default: return 1252;              // 437, 1252: Western
  }
}

TextCoding TextCodingFor(int version, int drawingCodePage) {
  TextCoding c;
  c.drawingCodePage = plat::CodePageSupported(drawingCodePage) ? drawingCodePage : 852;
  c.utf8 = version >= 2007;
  c.codePage = AnsiPageOf(c.drawingCodePage);
  return c;
}

std::string DwgCodePageName(int codePage) { return "ANSI_" + std::to_string(codePage); }

void AppendFileText(std::string& out, std::string_view text, const TextCoding& coding) {
  const char16_t* from = plat::CodePageTable(coding.drawingCodePage);
  for (unsigned char c : text) {
    if (c < 0x80 || !from) {
      out.push_back(c == '\n' || c == '\r' ? ' ' : char(c));  // a line break would end the pair
      continue;
    }
    const char16_t u = from[c];
    if (coding.utf8) {
      plat::AppendUtf8(&out, u);
      continue;
    }
    bool lossy = false;
    const std::string b = plat::Utf16ToSingleByte(coding.codePage, std::u16string_view(&u, 1), &lossy);
    // A best fit counts as lossy and is refused, so the character keeps its identity: U+2500,
    // which 1250 lacks, goes out as \U+2500.
    if (!lossy && b.size() == 1) {
      out += b;
    } else {
      char esc[16];
      std::snprintf(esc, sizeof esc, "\\U+%04X", unsigned(u));
      out += esc;
    }
  }
}

}  // namespace dxfw
