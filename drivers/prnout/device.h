#pragma once
// The current print device of prnout, shared by its print jobs.
#include <cstdint>
#include <string>

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/print/printjob.h"

namespace prnout {

constexpr const char* kPdfPrinter = "PDF";

// The device settings record of the current printer.
struct DevSettings {
  int32_t copies = 1;
  int32_t orientation = 1;  // 1 portrait, 2 landscape
  int32_t paperSize = 9;    // A4
  int32_t paperLength = 2970, paperWidth = 2100;  // tenths of a millimetre
};

bool IsPdfPrinter(const std::string& name);
// The printers to choose from: the queues of the system, then "PDF".
std::vector<std::string> PrinterList();
// Papers, custom size range and resolution of a printer (the PDF printer
// offers the ISO and US sheets and any size); false for an unknown one.
bool PrinterCaps(const std::string& name, adprint::QueueCapabilities& out);
bool PrinterExists(const std::string& name);
std::string DefaultPrinter();  // a queue, or the PDF printer when there is none
// The current printer ("" is the default) and its settings, read when needed.
const std::string& CurrentPrinter();
DevSettings* Settings();  // nullptr while none could be read
void SettingsChanged();
gdi::PrinterSetup SetupFor(const std::string& printer, const DevSettings& s);

// The printer's own settings dialog of GetDevMode.
void SetSettingsDialog(int32_t (*dialog)(gdi::HWND, const char*, int32_t*, int32_t*, int32_t*));

// The raw port messages of the calling thread go into sink (nullptr: shown).
void CollectRawMessages(std::string* sink);

// A message box with the library's caption; text and caption are UTF-8.
void Message(const std::string& text, const std::string& caption, unsigned flags);

}  // namespace prnout
