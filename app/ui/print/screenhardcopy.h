#pragma once
// Screen hardcopies: a rectangle of the screen printed, saved as a bitmap
// file or copied to the clipboard as it is shown. One routine does the work
// (ScreenAreaOutput); the entries choose the rectangle from the kernel's
// screen areas (0 the whole screen, 1 the drawing area; while the symbol
// library page is shown, 2 the drawing's part and 3 the page).
//
// Every entry takes: the output mode (1 print, 2 bitmap file, 5 clipboard;
// others do nothing), the file name (mode 2; UTF-8), the print mode code
// (PrintModeCode, passed along unused), the two-colour flag (mode 2: black
// and white, one bit a pixel), the invert flag (mode 2: the colours
// inverted; modes 1 and 5: the colour flag of the print and clipboard
// routines), a real argument the output ignores, the print option word
// (both size factors of the print job) and the print flag (the printed
// picture fills the page width).

#include <cstdint>
#include <string>

// The output modes.
enum : int16_t { kHardcopyPrint = 1, kHardcopyBitmap = 2, kHardcopyClipboard = 5 };

// The rectangle (screen pixels, corners in any order) by the mode; refHeight
// is the height of the caller's reference area (handed to the printing).
// 0 done (also for a mode that does nothing); -1 when the bitmap cannot be
// read or written, the printing library has no job or the copy failed.
// Mode 1 starts a print job on the printer the print dialog chooses, named
// after the drawing, in the folder of path entry 9, when the plotter driver
// library loads.
int16_t ScreenAreaOutput(int16_t mode, const std::string& fileName, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                         bool twoColour, bool invert, int16_t printOptions, int16_t printFlag, int16_t refHeight);

// The whole screen area.
int16_t PrintScreenRect(int16_t mode, const std::string& fileName, int32_t modeCode, bool twoColour, bool invert,
                        double unused, int16_t printOptions, int16_t printFlag);
// The drawing area; while the library page is shown, the drawing's part
// (area 2).
int16_t PrintDrawArea(int16_t mode, const std::string& fileName, int32_t modeCode, bool twoColour, bool invert,
                      double unused, int16_t printOptions, int16_t printFlag);
// A rectangle given relative to the drawing area's top-left corner (x to the
// right, y downwards).
int16_t PrintAreaRelative(int16_t mode, const std::string& fileName, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                          int32_t modeCode, bool twoColour, bool invert, double unused, int16_t printOptions,
                          int16_t printFlag);

// A rectangle in window pixels of the drawing area (x to the right, y
// upwards from its lower-left corner, as WorldToScreen gives them).
int16_t PrintWindowRect(int16_t mode, const std::string& fileName, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                        int32_t modeCode, bool twoColour, bool invert, double unused, int16_t printOptions,
                        int16_t printFlag);
// The library page's area (area 3); -1 and nothing output when the page is
// not shown.
int16_t PrintViewRect(int16_t mode, const std::string& fileName, int32_t modeCode, bool twoColour, bool invert,
                      double unused, int16_t printOptions, int16_t printFlag);
// The rectangle marked on the screen (MarkedRect); -1 and nothing output
// when none is marked.
int16_t PrintMarkedRect(int16_t mode, const std::string& fileName, int32_t modeCode, bool twoColour, bool invert,
                        double unused, int16_t printOptions, int16_t printFlag);

// High word: the matrix printer's port; low word: the colour model 0..3 of
// its language (Epson 1, RTL 2, ESCP2 3, others 0).
int32_t PrintModeCode();

// The console's screen copy prints the whole screen into its bitmap file.
void ScreenHardcopyInstall();
