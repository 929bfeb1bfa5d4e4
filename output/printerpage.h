#pragma once
// The printer page: how large the paper and the printable page of the
// chosen printer are, in millimetres and then in drawing units (1/32 inch),
// how large the output becomes after fitting or scaling, which standard
// sheet size that is, and the printer the print layer takes by default.
// The print setup form keeps the few of its choices these sizes depend on
// in PrintFormState.

#include <cstdint>
#include <string>

#include "platform/print/printjob.h"

// The printers and their papers, as the print layer reports them.
class IPrinterPageSource {
 public:
  virtual ~IPrinterPageSource() = default;
  virtual bool Caps(const std::string& printer, adprint::QueueCapabilities& out) = 0;
  // The printable page of the current print device, in its pixels.
  virtual int32_t HorzRes() = 0;
  virtual int32_t VertRes() = 0;
};
void PrinterPageSetSource(IPrinterPageSource* source);  // nullptr: prnout
IPrinterPageSource& PrinterPageSource();

// A paper the user's printer defined itself (the printer's properties).
struct UserPaperEntry {
  std::string paperName, displayName;
  int16_t listIndex = 0;
  int16_t width = 0, length = 0;  // tenths of a millimetre
};

struct PrintFormState {
  bool deviceRotated = false;  // RadioDeviceRotated
  int32_t factorField = 100;   // SpinEditFactor, percent
  UserPaperEntry userPapers[16];  // 1..15
  uint8_t userPaperNames = 0, userPaperActive = 0;
  int16_t userPaperCurrent = 0;
};
PrintFormState& PrintForm();

struct PrinterPageSizes {
  float PaperLength = 0, PaperWidth = 0;
  float EffectiveLength = 0, EffectiveWidth = 0;
  int16_t LogPixelsX = 0;
};
PrinterPageSizes& PrinterPage();
int16_t& StdSizeIndex();

bool DefaultPrinterToSettings();
void ComputeEffectiveSize();
float ComputePlotFactor();
void StandardSizeIndex(float length);
void PrintableArea(float& first, float& second);
void UpdateLogPixels();

// The paper code of entry `index` of the printer's paper list; 0 when the
// printer or the entry is not there.
int32_t PaperCodeAt(const std::string& printer, int32_t index);

// The printer of the current mode (PrnName in mode 0, else PrnNameTo).
const std::string& ActivePrinterName();
// The paper of the printer of the current mode set on the print device
// (SzIndex in mode 0, else SzIndexTo): a paper of its list by its code,
// an index beyond the list with the free size PaperW x PaperL (user
// paper). PaperCode and UserPaper follow. Loading the drawing's print
// settings and the print setup form both go through here, so the paper a
// drawing carries is the paper every print and export of it gets.
void ApplyPaperSize();
