#pragma once
// Text styles (toolkit-free): the named styles of a style file, the choice
// of the drawing's style file, and the conversions between a style (its
// values as the style form shows them, as texts) and the text settings of
// the drawing.
//
// Style file: an ini file, one section per style named by the style. Keys,
// written in this order (resource texts, so they follow the build's
// language):
//   KEY            VALUE AS WRITTEN                        DEFAULT READ
//   Face           kind letter and font name               ""
//   Výška          size in internal units, plain decimal   "1.0"
//   byPlotScale    "1" / "0"                               0
//   Bold, Italic   "1" / "0"                               0
//   Šířka          bold line weight as typed               "1.0"
//   ItalicAngle    slant in radians                        "0.0"
//   Aspect         width factor as typed                   "0.0"
//   LineDistFixed  "1" / "0"; LineDistFix integer 0..4; LineDistance factor as typed
// Reading turns the size into a length text and the slant into an angle
// text. A section without Face counts as absent. Every file has a style
// "STANDARD": listing a file that lacks one writes it.
//
// The drawing keeps the path of its style file in drawing attributes named
// by message 6834 + "01", "02", ...: the first value begins with a two-digit
// count of pieces, then the path, the whole cut into pieces of 80.

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/database/textfonts.h"

class TStyleData {
 public:
  std::string FileName;
  std::string StyleName;
  std::string Face;
  std::string Height;  // a length text in the drawing's unit format
  bool byPlotScale = false, Bold = false, Italic = false;
  std::string Width;        // bold line weight of a vector font
  std::string ItalicAngle;  // an angle text
  std::string Aspect;
  bool LineDistFixed = false;
  int32_t LineDistFix = 0;
  std::string LineDistance;

  void Load(const std::string& name);
  void Save() const;
  void Erase() const;
  bool Exists(const std::string& name) const;
  void Assign(const TStyleData& other);  // every field but FileName
  // Whether the shown style still equals the saved one; mode 2 (the change
  // dialog) ignores the switches and the line spacing.
  bool SameAs(const TStyleData& other, int mode) const;
  double LineSpacing() const;
  std::string LineSpacingText() const;
};

std::vector<std::string> StyleNameList(const std::string& file);
void StyleFileWriteStandard(const std::string& file);
// The style file of the current drawing: the one it names when that exists
// (else, unless silent, a box names the missing file and the default file
// serves); stores the path in the drawing when store is set and it is not
// stored yet.
std::string StyleFileName(bool silent, bool store);
std::string DefaultStyleFile();
void StyleFileStore(const std::string& path);
bool StyleFileFromDrawing(std::string& path);
// A string attribute of the drawing (1..80 characters): replaced or added.
bool DwgAttrSetString(const std::string& name, const std::string& value);
bool DwgAttrGetString(const std::string& name, std::string& value);

// Where the conversions take the values from: the kind of the caller (the
// text style form's caller kinds 1: text, 2: dimensioning texts with a
// stored style, 3 and 5: dimension texts).
int16_t StoredStyleOfKind(int kind);
void StyleFromTextSettings(TStyleData& style, const TTextSettings& settings, int kind);
void TextSettingsFromStyle(const TStyleData& style, TTextSettings& settings, int kind);
void StyleSetBoldItalic(TStyleData& style, bool bold, bool italic, bool winFont, float slant, int16_t weight);
int16_t TextBoldWeight(const TTextSettings& s, int16_t current);
float TextSlant(const TTextSettings& s, float current);

// The installed Windows font of a face (its logical font); false when none.
// Without one set, the installed families are searched (fontlist.h).
using TWinFontLookup = bool (*)(const std::string& face, TLogFontA& lf);
void SetWinFontLookup(TWinFontLookup lookup);

// The program's current text settings.
TTextSettings& CurTextSettings();

// Value texts.
std::string LenTextToUnits(const std::string& text);
std::string UnitsToLenText(const std::string& text);
double AngleToRadians(double x);
std::string AngleTextToRadians(const std::string& text);
std::string RadiansToAngleText(const std::string& text);
bool LenTextsEqual(const std::string& a, const std::string& b);
