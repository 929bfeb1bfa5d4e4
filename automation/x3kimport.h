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
#include <utility>

#include "shell/callstubs.h"
#include "shell/custommenu.h"
#include "shell/libstubs.h"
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
// A dropped ".X3K" or ".OVO" file (the drop is used up), else one chosen in
// the file dialog: its path and address ("file:" and the path unless it was
// fetched from an address). False after a cancel or for a missing file.
bool X3kChooseFile(std::string& path, std::string& address);

// The import command: the file is chosen and imported, then the symbol is
// placed at the points the user gives (the symbol placement command) until
// Shift+F10. Its keys: F1 to F3 set the three scale factors of the
// placement, F5 turns rotation by a second point on (off: the angle is
// asked), F7 switches placing the symbol's entities instead of a reference.
class TX3kImportAndInsertMenu : public TCustomMenu {
 public:
  explicit TX3kImportAndInsertMenu(std::string library = "objimport.dll") : library_(std::move(library)) {}
  void Enter() override { SetStep(1); }
  void Step() override;
  int16_t GetResult() override;
  const TSymRec& Symbol() const { return sym_; }

 private:
  std::string library_;
  TSymRec sym_{};
  float value_ = 0;
  TPtrPointArgRec place_{};
  TRealKeysArgRec real_{};
  TAngleKeysArgRec angle_{};
};

// The command of key code 8134 (the menu entry, a dropped object file):
// starts the import command as command 1098 into *result; "not available"
// (result 0) while the import library is not installed or while an import
// is running.
void X3kImportStart(int16_t* result, const std::string& library = "objimport.dll");
