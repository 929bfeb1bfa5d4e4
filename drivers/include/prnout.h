#pragma once
// Entries of the printing library prnout (linked into the drawing program):
// print jobs drawn in plot units on a printer or into a PDF file, raw output
// of printer languages to the ports LPT1 to LPT3, and the current print
// device with its settings and capabilities.
//
// Printers are the print queues of the system plus the built-in printer
// "PDF", which writes PDF files. A job whose port is "FILE:" (or that runs on
// the PDF printer) writes the PDF file folder + document name + ".pdf".
// Ports map to files, devices or raw queues by configuration (PrnoutSetPort,
// PrnoutLoadPorts).

#include <cstdint>

#include "platform/gdi/gdi.h"

extern "C" {

// ---- print jobs ----
// Length-prefixed texts: a count byte, then the characters (ANSI).
void StartPrinting(gdi::HWND owner, int32_t sizeA, int32_t sizeB, int32_t unitsPerInch,
                   const uint8_t* documentName, const uint8_t* folder, int16_t* status);
// port "OLD": the print dialog chooses the printer; "FILE:": into a file.
void StartPrintingEx(gdi::HWND owner, int32_t sizeA, int32_t sizeB, int32_t unitsPerInch,
                     const uint8_t* documentName, const uint8_t* folder, char* deviceName /* 256 */,
                     const char* port, int32_t orientation, int32_t paperSize, int32_t paperLength,
                     int32_t paperWidth, int32_t copies, int16_t* status);
void EndPrinting(int32_t abort);
void lineOut(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t red, int32_t green, int32_t blue,
             float widthMm, int16_t* status);
// The caller's points are left unchanged.
void polygn(int32_t contours, const int32_t* counts, const int32_t* points, int32_t red, int32_t green,
            int32_t blue, int16_t* status);
// A plotted text's characters (UTF-8) for the readers of the document,
// invisible on the page: its baseline from (x1, y1) to (x2, y2) and its top
// left corner (x3, y3), in plot units as lineOut takes them.
void textOut(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, const char* utf8,
             int16_t* status);
void StartFilling(void);
void StartHole(void);
void EndHole(void);
void EndFilling(void);
void bmpOut(int32_t fit, int32_t inverse, gdi::HBITMAP bitmap, int16_t* status);
void stretchBmpOut(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t fit, int32_t inverse,
                   gdi::HBITMAP bitmap, int16_t* status);

// ---- the user interface of print jobs (installed by the user interface) ----
struct TPrnDialogChoice {
  char printer[256];  // in: the current printer; out: the chosen one
  char port[64];      // out: "FILE:" to print into a file
  int32_t copies;     // in/out
};
// The print dialog: non-zero for OK.
typedef int32_t (*TPrnPrintDialog)(gdi::HWND owner, TPrnDialogChoice* choice);
// The save dialog of print to file: initial name and folder in, the chosen
// path out (path holds 1024 characters); non-zero for OK.
typedef int32_t (*TPrnSaveDialog)(gdi::HWND owner, const char* title, const char* initialName,
                                  const char* folder, char* path);
// The progress dialog: text is a field digit followed by the field's text
// ("0" document, "1" printer, "2" port, "3" page); null text closes it.
typedef void (*TPrnProgress)(void* context, const char* text);
// The printer's own settings dialog (GetDevMode): non-zero for OK.
typedef int32_t (*TPrnSettingsDialog)(gdi::HWND owner, const char* printer, int32_t* copies,
                                      int32_t* orientation, int32_t* paperSize);
void PrnoutSetDialogs(TPrnPrintDialog print, TPrnSaveDialog save, TPrnSettingsDialog settings);
void PrnoutSetProgress(TPrnProgress progress, void* context);
// The progress dialog's cancel button: the job ends as EndPrinting(1) at
// its next call, in its own thread.
void PrnoutCancel(void);
// 0 no job, 1 printing, 2 the document could not be started.
int32_t PrnoutPrintState(void);

// ---- raw output ----
int16_t pr_open(int16_t port, const char* documentName);  // 0 LPT1 .. 2 LPT3
int16_t pr_sendC(const void* buffer, int32_t count);
int32_t pr_abort(void);
int32_t pr_close(void);
// Where a port's raw output goes: "file:PATH" (or a path) writes a file,
// a path under /dev/ a device, "queue:NAME" a raw job on a print queue;
// an empty target removes the mapping.
void PrnoutSetPort(const char* port, const char* target);
// Reads the keys LPT1 to LPT3 of section "Ports" of an ini file; 0 when it
// cannot be read.
int32_t PrnoutLoadPorts(const char* iniFile);

// ---- print device ----
int32_t SetPrintDevice(const char* printerName);
int32_t GetDevMode(gdi::HWND owner);
int32_t GetDefaultPrn(char* buffer, int16_t length, int16_t* orientation, int16_t* paperSize);
void SetPaperSize(int32_t code);
void SetNumCopies(int32_t copies);
void SetPaperDimension(int32_t length, int32_t width);  // tenths of a millimetre
void SetOrientation(int32_t orientation);  // 1 portrait, 2 landscape
int16_t GetNumCopies(void);
int32_t GetPaperSizeX(void);
int32_t GetPaperSizeY(void);
gdi::HDC GetPrnoutHDC(void);
int32_t GetDeviceCapsHORZRES(void);
int32_t GetDeviceCapsVERTRES(void);
int32_t GetDeviceCapsPHYSICALWIDTH(void);
int32_t GetDeviceCapsPHYSICALHEIGHT(void);
int32_t GetDeviceCapsPHYSICALOFFSETX(void);
int32_t GetDeviceCapsPHYSICALOFFSETY(void);
int32_t GetDeviceCapsLOGPIXELSX(void);
int32_t GetDeviceCapsLOGPIXELSY(void);
int32_t GetDeviceCapsSIZEPALETTE(void);
int32_t GetDeviceCapsRASTERCAPS(void);
int32_t GetDeviceCapsBITSPIXEL(void);
int32_t GetDeviceCapsPLANES(void);
int32_t GetDeviceCapsNUMCOLORS(void);
int32_t GetDeviceCapsCOLORRES(void);
}
