#pragma once
// 395: an area of the screen copied as a picture, to the printer, into a
// bitmap file or onto the clipboard. The area is the drawing window, a
// rectangle given by two points, the symbol library page, or a box of 100 by
// 100 pixels at a point (which also saves a small preview picture beside the
// drawing). 396: the two print options of such an output (fit to the page
// width, or a print factor) edited in a caller's record.
//
// The command reaches the screen through the hardcopy routines of the
// printing, which the user interface installs (SetScreenPictureOutput);
// without them every output fails with a message.

#include <cstdint>
#include <string>

// Where a picture is taken from.
enum : int16_t {
  kPictureAreaDrawing = 1,  // the drawing window (the drawing's part while the library page is shown)
  kPictureAreaWindow = 2,   // a rectangle in window pixels of the drawing window, y upwards
  kPictureAreaPage = 3,     // the library page; -1 when it is not shown
};
// One output: the area, the output mode (1 printer, 2 bitmap file, 5
// clipboard), the file name (mode 2, UTF-8), black and white exchanged, two
// colours only, fitted to the page width, the print factor, and for a window
// rectangle its corners. 0 done, else a failure.
using TScreenPictureOutput = int16_t (*)(int16_t area, int16_t mode, const std::string& fileName, bool swap,
                                         bool twoColour, bool fit, int16_t factor, const int16_t rect[4]);
void SetScreenPictureOutput(TScreenPictureOutput output);
// The output in use (nullptr: none installed).
TScreenPictureOutput ScreenPictureOutput();

#pragma pack(push, 1)
// Command 396: the caller's fit-to-page switch and print factor.
struct TPictureOptionsArgRec {
  uint8_t* fit;
  int16_t* factor;
};
#pragma pack(pop)

int16_t CmdScreenPicture(uint8_t mode, void* state, void* arg);
int16_t CmdPictureOptions(uint8_t mode, void* state, void* arg);
void RegisterScreenPictureCommands();
