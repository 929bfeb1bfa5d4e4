// The first steps of the import: the choice of the DXF file and the import
// entry that records the unit.
#include "exchange/dxfindlg.h"

#include <memory>
#include <stdexcept>

#include "exchange/dxfimport.h"
#include "exchange/dxfsettings.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "platform/sys/files.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"

namespace {
// Borrowed from SetDxfOpenDialogPort and not freed here. While it is null, OpenDXFinDLG answers 2,
// the same as a cancelled dialog.
TDxfOpenDialogPort* gOpenPort = nullptr;
std::unique_ptr<TDlgDXFIn> gDlg;

// Keeps the closing separator, so that the result can be compared with the initial folder:
// "C:\a\b.dxf" gives "C:\a\". A bare file name gives an empty text.
std::string FolderOf(const std::string& path) {
  size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}
std::string NameOf(const std::string& path) {
  size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? path : path.substr(p + 1);
}
}  // namespace

void SetDxfOpenDialogPort(TDxfOpenDialogPort* port) { gOpenPort = port; }

int DxfInFilterIndex(const std::string& fileName) {
  const std::string name = NameOf(fileName);
  size_t dot = name.rfind('.');
  std::string ext = dot == std::string::npos ? std::string() : name.substr(dot).substr(0, 8);
  if (ext == ".DWG" || ext == ".dwg") return 3;
  if (ext == ".DXF" || ext == ".dxf") return 2;
  return 1;
}

void TDlgDXFIn::FormCreate() {
  EdDXFFile = DxfRegGet("DXFIN");
  if (!EdDXFFile.empty() && plat::FileExists(EdDXFFile))
    FileName = EdDXFFile;
  else
    EdDXFFile.clear();
}

int32_t TDlgDXFIn::OpenDXFinDLG() {
  TDxfOpenRequest req;
  std::string last = DxfRegGet("DXFIN");
  req.fileName = last;
  req.filterIndex = DxfInFilterIndex(last);
  if (!last.empty()) {
    if (plat::FileExists(last))
      FileName = last;
    else
      req.fileName.clear();
  }
  ShortStr<255> folder;
  GetPath(13, folder);
  req.initialFolder = folder.str();
  // The dialog is given a name without a folder, which makes sense only next to the folder it
  // starts in. The last file is therefore preset only when it lies in the folder of path entry 13;
  // otherwise the name stays empty.
  req.fileName = !EdDXFFile.empty() && FolderOf(EdDXFFile) == req.initialFolder ? NameOf(EdDXFFile) : std::string();
  lastRequest = req;
  std::string chosen;
  // Registry value DXFIN and path entry 13 are written only below this line, so a cancelled choice
  // leaves both as they were.
  if (!gOpenPort || !gOpenPort->RunOpenDialog(req, chosen) || chosen.empty()) return 2;
  EdDXFFile = FileName = chosen;
  DxfRegSet("DXFIN", chosen);
  SetPath(13, FolderOf(chosen));
  return 1;
}

// The registry is read once per object, at its creation. DlgDXFInFree ends the life of the
// returned pointer, and the next call builds a fresh object from the registry.
TDlgDXFIn* DlgDXFInGet() {
  if (!gDlg) {
    gDlg = std::make_unique<TDlgDXFIn>();
    gDlg->FormCreate();
  }
  return gDlg.get();
}

void DlgDXFInFree() { gDlg.reset(); }

void DxfInSetUnitBit(uint8_t n) {
  TOpenDrawing* d = Dwg();
  if (!d || n < 1 || n > 4) return;
  // 0x1E covers bits 1 to 4, so the old unit bit goes and the others stay. With n = 3 the bit set
  // is 0x08.
  d->DxfInFlags = int16_t((d->DxfInFlags & ~0x1E) | (1 << n));
}

void DxfInStart(const std::string& fileName, int32_t mode, bool flag15, bool flag7) {
  // Mode 1, the one the file menu uses, gives 4 - 1 = 3. A mode outside 0 to 3 keeps the unit bit
  // already in the drawing.
  if (mode >= 0 && mode <= 3) DxfInSetUnitBit(uint8_t(4 - mode));
  if (TOpenDrawing* d = Dwg()) {
    // Worked on unsigned because bit 15 is the sign bit of the stored 16-bit word.
    uint16_t f = uint16_t(d->DxfInFlags);
    f = flag15 ? uint16_t(f | 0x8000) : uint16_t(f & ~0x8000);
    f = flag7 ? uint16_t(f | 0x80) : uint16_t(f & ~0x80);
    d->DxfInFlags = int16_t(f);
  }
  DwgImportFile(fileName, false);
}

void CurrentDwgName(PStr out, int cap) {
  TOpenDrawing* d = Dwg();
  StrFromView(out, cap, d ? d->name.view() : std::string_view());
}

void PathEntryText(int16_t n, PStr out, int cap) {
  ShortStr<255> p;
  GetPath(n, p);
  StrFromView(out, cap, p.view());
}

void ReloadDefaultPathAndName() {
  const std::string file = ConfigFileName();
  if (file.empty() || !plat::FileExists(file)) return;
  plat::IniFile ini(file);
  SetConfigPath(14, ini.ReadString("ROOT", "PATHDEFAULT"));
  if (KernelGlobals) KernelGlobals->DefaultName = ini.ReadString("ROOT", "DEFAULTNAME");
}

void DxfImportFromMenu() {
  ShowPromptMsg(380 - 5000);
  TDlgDXFIn* dlg = DlgDXFInGet();
  if (dlg->OpenDXFinDLG() == 1) {
    BusyCursorOn();
    try {
      // A standard exception is caught here, so the cursor is restored and the file choice freed
      // after a failed import too.
      DxfInStart(dlg->FileName, 1, false, false);
    } catch (const std::exception& e) {
      plat::MessageBox(e.what(), "", plat::MB_OK | plat::MB_ICONERROR);
    }
    BusyCursorOff();
  }
  DlgDXFInFree();
}
