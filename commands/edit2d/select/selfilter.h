#pragma once
// The selection filter: entity kinds, colours, line type, width, line-type
// spacing, text content and style, and an attribute value narrow what a
// selection takes. It belongs to the drawing: the criteria and the
// filter-active flag are kept in the system blocks "ID@" 4, 5, 6 and 8
// (version 1):
//
//   block 4, 42 bytes         block 5, 78 bytes: attribute pattern, characters 1..77
//    0 kinds on               block 6, 78 bytes: text pattern, characters 1..77
//    1 colour filter on       block 8, 35 bytes: kind flags of kinds 1..35
//    2 colour mask (bit N colour N)
//    4 colour range minimum   6 maximum      8 minimum switch   9 maximum switch
//   10 line type filter on   12 line type   14 width filter on 16 width
//   18 attribute filter on   19 spacing filter on
//   20 spacing minimum (float32)  24 spacing maximum
//   28 text filter on        30 area kind of area selection (2 window, 3 fence)
//   32 attribute pattern, characters 78..80 (short string of 3)
//   36 text pattern, characters 78..80      40 filter active
//
// Switches are stored as 0 or 255 and read as on when not 0.
//
// The text criteria read the drawing's text-search settings: a flag word
// (bit 0 content, 1 case-sensitive, 2 font, 3 height, 4 bold, 5 italic), the
// search text, the vector font name, the text height and the TrueType font
// name, kept in the blocks "ID@52" (flags, height, font name, characters
// 78..80 of the search text) and "ID@53" (search text 1..77) and, for the
// TrueType font name (its first character the font's kind mark), in the
// drawing attribute "WinSrchFont" (commands/draw2d/text/textsearch.h).

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"
#include "kernel/database/entscan.h"

struct TSelFilter {
  bool kindsOn = false;
  uint8_t kind[35] = {};  // kinds 1..35
  bool colourOn = false;
  uint16_t colourMask = 0;
  int16_t colourMin = 16, colourMax = 255;
  bool minOn = false, maxOn = false;
  bool lineTypeOn = false;
  int16_t lineType = 0;
  bool widthOn = false;
  int16_t width = 1;
  bool atrOn = false;
  ShortStr<80> atrPattern;
  bool spacingOn = false;
  float spacingMin = 0, spacingMax = 0;
  bool textOn = false;
  ShortStr<80> textPattern;
  bool active = false;
};

struct TTextSearch {
  int16_t flags = 0;
  ShortStr<80> text;
  ShortStr<8> font;      // vector font name; empty: the TrueType name below
  float height = 0;
  ShortStr<63> ttFont;   // kind mark, then the TrueType face name
};
enum : int16_t {
  kSearchContent = 1, kSearchCase = 2, kSearchFont = 4, kSearchHeight = 8, kSearchBold = 16, kSearchItalic = 32,
};

void SelFilterGet(TSelFilter& f);
bool SelFilterPut(const TSelFilter& f);
bool SelFilterActiveGet();
void SelFilterActivePut(bool active);
int16_t SelAreaKindGet();
void SelAreaKindPut(int16_t kind);
bool SelFilterAnyOn(const TSelFilter& f);

void TextSearchGet(TTextSearch& t);
bool TextSearchPut(const TTextSearch& t);

// The entity passes every criterion that is on. The transfer variant
// (copy onto a layer) tests of the text criteria only content, the vector
// font (for every text) and the height.
bool SelFilterTest(const TEntRec& e, const TSelFilter& f);
bool SelFilterTestTransfer(const TEntRec& e, const TSelFilter& f);
// Puts what the scan yields into set n through the filter (see the
// selection sub-command); a scan that walks set n already is narrowed in
// place.
void SelFilterApply(TEntScan& scan, bool active, int16_t n);
// The filter summary line (at most 132 characters) and its first 80 on the
// info line.
std::string SelFilterSummary(const TSelFilter& f);
void SelFilterShowSummary(const TSelFilter& f);
// Takes wall openings and junctions out of set n unless they are kept; the
// scan then walks the set.
void SelSetDropWallParts(int16_t n, bool keepOpenings, bool keepJunctions, TEntScan& scan);

// Filter files: the description line, then one line per block ("4", "5",
// "6", "8"): the block number, its version and its bytes in hex. A load
// checks every block's number, size and version before it stores anything.
bool FilterFileSave(const std::string& path, const std::string& description);
bool FilterFileLoad(const std::string& path);
bool FilterFileDescription(const std::string& path, std::string& description);
