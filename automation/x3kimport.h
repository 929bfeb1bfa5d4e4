#pragma once
// The 3D object import and dropped files.
//
// A 3D object file (".X3K", ".OVO") is read by the import library
// "objimport", which hands its faces to a geometry pipe; the faces become
// polygons on a new layer, then a symbol definition named after the file's
// address (CRC-32 of the address, "...", its tail), with the address kept in
// the definition's "SYMBOL_URL"n string attributes, 80 characters each.
//
// Texts are platform texts (the ANSI code page), file names included; the
// address is stored in the drawing's code page.
//
// Dropped files: the drop state holds the dropped file's name, its extension
// and, for a dropped address, the address it was fetched from. DropDispatch
// turns a drop into the key code of its command. Addresses are fetched only
// after a yes, only over http and https, with a size bound, under a name
// made safe (no separators, no "..") in the temporary folder; what arrives
// is data only, never run.

#include <cstdint>
#include <string>

#include "kernel/database/records.h"
#include "kernel/database/symbolurl.h"

// ---- Drop state --------------------------------------------------------------------------
struct TDropState {
  std::string name, ext, url;
};
TDropState& DropState();
bool DropExtIs(const std::string& ext);  // without regard to case
bool DropFilePresent();
void DropClear();
void DropSetFile(const std::string& name);
// Records the address and the file it is to be fetched into (temporary
// folder): "qx_dropdownload" + extension for an address of fewer than 4
// "/"-separated fields, else field 2, "_", the last field and the
// extension, made safe as a file name.
void DropSetUrl(const std::string& url);
// The key code of the dropped extension's command; 0 for none.
int16_t DropKeyCode();
// The break key, then 8133 (".VX6", ".VX$"), 8134 (".X3K", ".OVO") or 572
// (".SM6"); another extension clears the drop and puts nothing.
void DropDispatch();

// Largest download accepted.
constexpr int64_t kDropDownloadLimit = 64 * 1024 * 1024;
// Results of DropDownload.
enum TDownloadResult : int8_t { kDownloadOk, kDownloadRefusedScheme, kDownloadFailed, kDownloadTooLarge };
// Fetches an http or https address into a file (a partial file is removed).
TDownloadResult DropDownload(const std::string& url, const std::string& file, int64_t limit = kDropDownloadLimit);
// A dropped list of files or addresses, as the main window's drop target
// hands it over: the first one counts. An address is fetched after the
// user's yes. False when nothing was dispatched.
bool DropReceive(const std::string& item);

// ---- The import ------------------------------------------------------------------------------
bool X3kLibraryPresent(const std::string& library = "objimport.dll");
void X3kImportKey();
std::string X3kObjectName(const std::string& address);
// 0 imported; 1 the library or its entry is missing; 2 the file cannot be
// read or is no 3D object; 3 no symbol could be made.
int16_t X3kImportFile(const std::string& path, const std::string& symbolName, const std::string& address,
                      const std::string& library = "objimport.dll");
bool X3kImportAndRedraw(const std::string& path, const std::string& address,
                        const std::string& library = "objimport.dll");
// The menu entry's command: a dropped file or one chosen in the file
// dialog; "not available" while the import library is not installed.
void X3kImportStart(int16_t* result, const std::string& library = "objimport.dll");
