#pragma once
// The print settings of the drawing: which printer and paper, how paper and
// layout are turned, a free paper size, the output mode and the file format
// of output to a file. They are kept as fourteen attributes of the drawing's
// system list ("VX-PrnName" .. "VX-DrvIndex"), with the pen table's path as
// "VX-PenTable". PaperW and PaperL are millimetres on every path.

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"

struct PrintSetupType {
  std::string PrnName, PrnNameTo;  // printers for mode 0 and for the other modes
  int32_t SzIndex = 0, SzIndexTo = 0;
  uint8_t DvRot = 0, DvRotTo = 0, LayoutRot = 0;
  float PaperW = 0, PaperL = 0;  // free paper, millimetres
  uint8_t UnitsEng = 0;
  int32_t Scale = 0;   // 0 presentation, 1 fit to size, 2 factor, 3 to file
  int32_t Factor = 0;  // percent, mode 2
  int32_t Loaded = 0;  // 1 valid, 0 none read, -1 the stored printer is not usable
  uint8_t DriverFile = 0;
  int32_t FSzIndex = 0;  // 0..23 to-file size, 23 free
  int32_t DrvIndex = 0;  // 0..4 file driver of the to-file mode
  int32_t PaperCode = 0;
  uint8_t UserPaper = 0;
};

PrintSetupType& PrintSetup();
// The file drivers of the to-file mode as the print settings list them
// (DrvIndex 0..4; UTF-8).
inline constexpr const char* kPrintFileDriverTexts[5] = {"HP-GL/2 (nekomprimovaný)", "HP-GL/2 (komprimovaný)",
                                                         "HP Small Size", "HP Large Size", "Tiskový soubor Windows"};
int16_t& PrintCopies();
float& PrintFactor();

// What the print settings tell the user (the message boxes of loading).
class IPrintSettingsPort {
 public:
  virtual ~IPrintSettingsPort() = default;
  virtual void MessageBox(const std::string& text) = 0;
};
void PrintSettingsSetPort(IPrintSettingsPort* port);
IPrintSettingsPort* PrintSettingsPort();
// A message of the message file in the Windows code page.
std::string PrintMsgAnsi(int n);
// The print device's default printer into PrnName, PrnNameTo, PaperCode
// and DvRot; false (nothing changed) when there is none.
bool TakeDefaultPrinter();

// The names of the printers installed here (compared without case).
using TPrinterLookup = bool (*)(const std::string& name);
void PrintSettingsSetPrinterLookup(TPrinterLookup lookup);  // nullptr: the print layer's list

void LoadPrintSettings(bool takeDefault);
bool SavePrintSettings();
void DeletePrintSettings();
std::string GetPenTableName();
bool SetPenTableAttr(const std::string& path);

// The drawing's paper-size index of a mode and to-file size.
int16_t PrintPaperIndex(int32_t scale, int32_t fSzIndex);

// The to-file size (0..23) a drawing without print settings starts with:
// the drawing's own sheet (paper-size index 1..23, or 0 for its custom
// sheet), else the sheet of the station printer's paper code, A4 for any
// other. The written record starts at entry 0, "INCH A", which on a metric
// station made "Do souboru" write US Letter where every other output of
// the station is A4.
int32_t ToFileSizeIndex(int16_t drawingPaper, int32_t paperCode);
// The to-file size of the paper the print settings print on in the
// presentation mode (PrnName's paper SzIndex; its free definition the
// sheet of its size, else the free size 23): "Do souboru" starts on the
// drawing's own paper.
int32_t SetUpToFileSize();

// Attribute routines on the drawing's system list (names cut to 12,
// texts to 80 characters).
bool PrintAtrAddStr(const char* name, const std::string& v);
bool PrintAtrAddShort(const char* name, int32_t v);
bool PrintAtrAddBool(const char* name, uint8_t v);
bool PrintAtrAddReal(const char* name, float v);
bool PrintAtrSetStr(const char* name, const std::string& v);
bool PrintAtrSetShort(const char* name, int32_t v);
bool PrintAtrSetBool(const char* name, uint8_t v);
bool PrintAtrSetReal(const char* name, float v);
bool PrintAtrGetStr(const char* name, std::string& v);
bool PrintAtrGetShort(const char* name, int32_t& v);
bool PrintAtrGetBool(const char* name, uint8_t& v);
bool PrintAtrGetReal(const char* name, float& v);
bool PrintAtrDelete(const char* name);
