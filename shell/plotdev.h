#pragma once
// Output device setup: the three plotter configurations of the station
// configuration file, the current plotter and the matrix-printer settings,
// kept in the plot settings record of the output subsystem.
//
// The words the plotter keys hold (ports, parity, location, handshake, paper
// size) are message-file texts, compared in upper case:
//   port        2276..2281 kinds 0..5, 2036 kind 6 (the print dialog, "GDI")
//   parity      2282 +0, 2283 +8, 2284 +24
//   location    2285 -> 1, 2286 -> 0
//   handshake   2287 -> 2, 2288 -> 3 (serial ports, kinds 1 and 2, only)
//   paper size  2405..2410 -> 11..6

#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/base/shortstr.h"

namespace plat {
class IniFile;
}

constexpr int kPlotters = 3;

struct TPlotterConfig {
  ShortStr<8> name;      // driver name, blank-padded to 8
  int16_t port = 0;      // port kind 0..6
  ShortStr<12> output;   // output name (port kind 0)
  uint8_t serial = 0;    // BIOS serial initialisation byte (port kinds 1, 2)
  ShortStr<46> message;  // message shown for the plotter
  int16_t location = 0;
  int16_t handshake = 0;
  int16_t paper = 0;     // paper size code
  bool usable = false;
};

struct TPlotSettings {
  int16_t current = 0;   // current plotter 1..count, 0 none
  int16_t count = kPlotters;
  TPlotterConfig plotter[kPlotters];
  // The active plot device, taken from the current plotter.
  int16_t activePort = 0;
  ShortStr<12> activeName;
  int16_t activeLocation = 0;
  int16_t activeHandshake = 0;
  int16_t activePaper = 0;
  bool oldStyle = false;   // "Oldstyle" = 2: plotters from the configuration file
  bool setupOpen = false;  // the two plot state flags
  bool setupPending = false;
  // Matrix printer.
  int16_t matrixPort = 0;        // MATRIXPRINTERPORT less 1
  int16_t matrixLanguage = 1;    // 1 PCL, 2 Epson, 3 RTL, 4 ESCP2
  int16_t matrixResolution = 1;  // at least 1
  bool matrixRgb = false;        // RTL colour model RGB (else CMY)
};

// The program's plot settings.
TPlotSettings& PlotSettings();
// Every plotter cleared and unusable, the current plotter 0.
void PlotSettingsReset();

// Start-up step 6095: true when the configuration file could be opened.
bool PlotDevicesStep();
// "Oldstyle" of section "PLOT" of the main ini file (1 when missing).
int16_t PlotOldStyle();

// Message n in upper case (OEM text converted to the ANSI code page, as the
// configuration file holds it).
void MsgTextUpper(int n, std::string& out);
// The next blank-separated word from position pos (0-based, advanced); a
// trailing comma is dropped. False when no word is left.
bool NextToken(std::string_view text, size_t& pos, std::string& word);
bool ParsePort(std::string_view text, int16_t& code);
bool ParseSerialParams(std::string_view text, uint8_t& code);
bool ParseLocation(std::string_view text, int16_t& code);
bool ParseHandshake(std::string_view text, int16_t& code);
bool ParsePaperSize(std::string_view text, int16_t& code);

// Matrix printer language: "PCL" 1, "Epson" 2, "RTL" 3, "ESCP2" 4 at the start
// (upper case), anything else 1; and its text for the write-back ("" outside).
int16_t ParseMatrixLanguage(std::string_view text);
const char* MatrixLanguageText(int16_t language);

// Reads plotter n (1..3) from an open configuration file; true when usable.
bool ReadPlotter(plat::IniFile& ini, int n, TPlotterConfig& p);
