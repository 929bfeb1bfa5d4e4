#pragma once
// Pen tables, palettes and display colour files (text files, CR LF, in the
// Windows code page, kept in the pen and palette folder, path entry 22):
//   .RGB   256 lines "R G B", line n for colour n - 1
//   .PAL   68 lines, the colour number of each screen element
//   .pen   255 pen lines "RW<width>;<density>" or "RW<width>;-<density>:<colour>"
//          then 255 colour lines: name padded to 10, "= Nr. [", pen right-aligned in 3, "]"
//   TEMP.PEN  the pens as the plotter driver library reads them
//             ("%.3d  %1.2f %.3d %.3d %.3d %d %d %2d" as in the C locale, whatever the
//             process's), in the user's temporary folder
//   TEMP.RGB  a palette of the pen colours, for the colour preview
// Widths are limited to 9.99 mm in TEMP.PEN so that the driver's fixed
// columns always meet their values.

#include <cstdint>
#include <string>

constexpr int kPens = 255;
constexpr int kDisplayColours = 68;

struct PenTableData {
  std::string Width[kPens + 1];    // [1..255] millimetres, "0.25"
  std::string Density[kPens + 1];  // percent 0..100, "100"
  uint8_t HasColour[kPens + 1] = {};
  std::string ColourName[kPens + 1];  // "clRed" or "$00BBGGRR"
  std::string ColourList[kPens + 1];  // the 255 colour lines of the file being edited
  PenTableData();
};
PenTableData& PenTable();

// The kernel's colour-to-pen table (entry c for colour c, 1..255) and the
// print colour table filled whenever TEMP.PEN is written.
int16_t* ColourToPen();
struct PrintColourEntry {
  int16_t pen;
  uint8_t red, green, blue;
};
PrintColourEntry* PrintColourTable();
int16_t* DisplayColourTable();
void DisplayColoursDefault();

// Colour texts of the platform: "clBlack", ..., or "$00BBGGRR".
bool ColourTextToRgb(const std::string& text, uint8_t& r, uint8_t& g, uint8_t& b);
std::string RgbToColourText(uint8_t r, uint8_t g, uint8_t b);

// Palette files (the kernel palette; written by SavePaletteFile of the
// station's palette, app/ui/backcolour.h); a bad file sets the defaults.
void LoadPaletteFileFrom(const std::string& path);
bool SaveDisplayColours(const std::string& path);
void LoadDisplayColours(const std::string& path);

// One pen line into pen n of the table.
void ReadPenLine(const std::string& line, int n, PenTableData& t);
std::string PenLineText(const PenTableData& t, int n);
// The colour line of colour c with a pen number.
std::string ColourLineText(int c, int pen);
// The pen number of a colour line (columns 18..20); false when it is not a number.
bool ColourLinePen(const std::string& line, int& pen);

// The drawing's pen file path (the pen folder in front of a bare name), or
// the pen file set for the plot under way.
std::string PenFilePath();
// A pen file that serves instead of the drawing's while a plot command runs
// (a pen table converted for it); "" gives the drawing's back.
void SetRunPenFile(const std::string& path);
bool ReadPenTableFile();
// Reads a pen file into the table and its colour list (the default
// assignment when the file ends early); false when it cannot be read.
bool LoadPenFile(const std::string& path);
bool SavePenFile(const std::string& path);
// ColourToPen from the colour lines of the drawing's pen file; false when
// the file is missing or a colour line holds no pen number (entries read
// before it are kept).
bool LoadKernelPenAssignments();
// TEMP.PEN for the plotter driver; false when the pen file is missing or
// TEMP.PEN cannot be written whole.
std::string TempPenPath();
bool WriteTempPen(bool colourOutput);
// TEMP.RGB; its path, or "" when nothing was written.
std::string WriteTempRgb(bool colourOutput);
// A palette file into a pen file (target: the source with ".pen"); an
// existing target is kept unless overwrite is set. The written
// path, "" when nothing was written.
std::string ConvertRgbToPen(const std::string& source, bool overwrite);
// The same into a given pen file (replaced when it exists).
std::string ConvertRgbToPenAt(const std::string& source, const std::string& target);

// A folder of the path table with "/" separators and a closing "/".
std::string PathFolder(int entry);

// The leading number of a line of numbers (taken off the line).
int16_t TakeNumber(std::string& line);

// ---- Pen tables kept as dBase tables ----------------------------------------------------
// A drawing can name its pen table as a dBase table of the pen folder: the
// drawing attribute "PENFILE" holds its name, "PENFORM" the form of a row.
// Rows: colour (field of message 4881, 1..255), width in millimetres (field
// of message 4883, 0.25 when empty) and "R", "G", "B".
bool DrawingHasPenTableAttr();
// dbfName := pen folder + the "PENFILE" value + ".DBF", tableName := the value.
void PenTableDbfPath(std::string& dbfName, std::string& tableName);
// The pen folder holds tableName + ".PEN" (in any case).
bool PenFileExists(const std::string& tableName);
// The pen file of a table: 255 pen lines (the rows by colour, "RW0.25;100"
// for the others), then the 255 colour lines with the kernel's pens. It is
// written as folder + tableName + ".pen"; the path, or "" when the table
// cannot be read or the file not written whole.
std::string ConvertPenDbfToPen(const std::string& dbfName, const std::string& tableName,
                               const std::string& folder);
// A file name without its extension, and without folder and extension.
std::string WithoutExtension(const std::string& name);
std::string BaseNameOf(const std::string& name);
// The palette of a pen table: name + ".RGB" from the table name + ".DBF"
// (the extension of message 2889). Line 1 is the text of message 4894,
// line 2 "0 0 0 ", then colours 2..255 with the colours of the row keyed by
// the colour's pen (a colour above 240 drawn by pen 1 keeps its own row);
// a pen without a row gives message 4894's line in mode 1, else "0 0 0 ".
// False when the table cannot be read or the palette not written whole.
bool ConvertPenDbfToRgb(const std::string& name, int16_t mode);
// A pen table from a palette text: the table pen folder + the base name of
// `name` + ".DBF" is made from name + ".RGB" (kind 1 whole colour values,
// kind 2 reals). 0 done (also when the text cannot be read: nothing is
// made then), -4 the table exists already, -5 it cannot be made.
int16_t ConvertPenTextToDbf(const std::string& name, int16_t kind);
