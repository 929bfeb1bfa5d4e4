#pragma once
// The first steps of the import road: the choice of the DXF/DWG file
// (TDlgDXFIn, never shown itself: it holds the file choice and runs the
// open-file dialog), the import entry DxfInStart that records the unit in
// the drawing's import settings word and runs the import, and the file
// menu's import entry (F4 of the file menu).

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"

constexpr const char* kDxfInFilter = "AutoCad (*.DXF, *.DWG)|*.DXF;*.DWG|AutoCad (*.DXF)|*.DXF|AutoCad (*.DWG)|*.DWG";

// The open-file dialog as the import asks for it; the user interface
// installs the real one.
struct TDxfOpenRequest {
  std::string fileName;       // preset file name (without folder), may be empty
  std::string initialFolder;  // ends in a separator
  std::string filter = kDxfInFilter;
  int filterIndex = 1;        // 1-based
};
class TDxfOpenDialogPort {
 public:
  virtual ~TDxfOpenDialogPort() = default;
  // True with the chosen file (full path) when the user confirmed.
  virtual bool RunOpenDialog(const TDxfOpenRequest& request, std::string& chosen) = 0;
};
void SetDxfOpenDialogPort(TDxfOpenDialogPort* port);

class TDlgDXFIn {
 public:
  // EdDXFFile from the registry value DXFIN when that file exists.
  void FormCreate();
  // 1 with FileName when the user chose a file, 2 when cancelled.
  int32_t OpenDXFinDLG();

  std::string EdDXFFile;
  std::string FileName;
  // The last request made (for callers and tests).
  TDxfOpenRequest lastRequest;
};
TDlgDXFIn* DlgDXFInGet();
void DlgDXFInFree();

// The filter index of a file name's extension: ".DWG" / ".dwg" 3, ".DXF" /
// ".dxf" 2, anything else 1.
int DxfInFilterIndex(const std::string& fileName);
// Bits 1..4 of DxfInFlags: n (1..4) is set alone; other n change nothing.
void DxfInSetUnitBit(uint8_t n);
// Mode 0..3 sets unit bit 4, 3, 2, 1; bits 15 and 7 from the flags; then the import.
void DxfInStart(const std::string& fileName, int32_t mode, bool flag15, bool flag7);
// The current drawing's name without folder and extension.
void CurrentDwgName(PStr out, int cap = 255);
// The full path of path-table entry n.
void PathEntryText(int16_t n, PStr out, int cap = 255);
// PATHDEFAULT and DEFAULTNAME of the station file into path entry 14 and
// the default drawing name.
void ReloadDefaultPathAndName();

// The file menu's import: prompt 380, the file choice, the import with
// mode 1 (an exception's text in an error box), the file choice freed.
void DxfImportFromMenu();
