#pragma once
// The device part of the station file "voxt.cfg" as the configuration
// program edits it: graphics driver and display program, display list and
// quick shader, digitizer, matrix printer, three plotters, kernel sizes and
// the default file names. ReadStationSettings fills one record from the
// file; WriteStationSettings puts it back through the line list of
// cfgaccess, so the lines it does not interpret stay as they were.

#include <array>
#include <cstdint>
#include <string>

namespace cfgset {

struct TPlotterSetting {
  bool used = false;
  std::string driverName;  // exactly 8 characters, padded with blanks
  std::string port;        // LPT1..3, COM1..2, FILE, GDI
  int16_t baud = 0;
  std::string parity;      // ODD, EVEN, NO
  int16_t dataBits = 0;    // 7 or 8
  std::string handshake;   // XON/XOFF, HARDWARE
  bool onNetwork = false;
  std::string plotFileName;  // 12
  std::string message;       // 35
  int32_t size = 0;          // 6 A0 .. 1 A5, 7 other
};

struct TStationSettings {
  std::string videoText, displayProgram, deviceBuffer;
  int textWindowMode = 2;
  std::string asciiMonitor;
  int layout = 0, maxSysKeys = 0, maxMemBlocks = 0;
  std::string layoutWord;  // as read: a word that is no number ("TRUE") is written back as it was
  std::string graphicsDriver, graphicsType, graphicsArg;
  int graphicsMode = 0, graphicsText = 0, graphicsColor = 0;
  double aspectHor = 0, aspectVert = 0, scaleCorrect = 0;
  std::string displayListDriver;
  int displayListEms = 0, displayListHd = 0;
  std::string displayListType, displayListArg;
  std::string shaderDriver, shaderType, shaderArg;
  std::string shader2Driver, shader2Type, shader2Arg;
  int shaderEms = 0, shaderHd = 0;
  std::string digitizerName, digitizer;
  std::string matrixPrinter, matrixPrinterPort, matrixPrinterLongname;
  int plotCurrent = 0;
  std::array<TPlotterSetting, 3> plotters;
  std::string defaultName, fontName, graphicPalette, graphicRgb, listProgram, editor, document;
  std::string doNet;
  bool videoPresent = false, displayListOn = false, shaderOn = false, digitizerPresent = false,
       matrixPrinterPresent = false;
};

TStationSettings& Settings();

bool ReadStationSettings(const std::string& file);
// Sets every key in the line list and rewrites the installation's station
// file; false when it could not be written (the old file then stays whole).
bool WriteStationSettings();

// ---- Tokens --------------------------------------------------------------------------------------
// The next token after pos (1-based) of line: leading delimiters skipped, the
// token ends before the next delimiter; pos moves past it; more tells
// whether text remains.
std::string NextToken(const std::string& line, size_t& pos, const std::string& delims, bool* more = nullptr);
std::string NextTokenToEnd(const std::string& line, size_t& pos, const std::string& delims);
std::string FirstWord(const std::string& text);
std::string RemoveChars(const std::string& text, const std::string& chars);
std::string StripFolderPrefix(const std::string& folder, const std::string& text);
// "A0".."A5" to 6..1, anything else 7.
int32_t PlotSizeCode(const std::string& word);
// A driver short name padded with blanks to 8 characters (cut at 8).
std::string PadName8(const std::string& name);

}  // namespace cfgset
