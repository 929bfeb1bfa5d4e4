// The office link's binding, start-up and notices.
#include "shell/officelink.h"

#include <cctype>
#include <cstring>
#include <stdexcept>

#include "kernel/base/instance.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/base/messages.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr int16_t kMsgNotRunning = 8858;  // question: the office program is not running; start anyway?
constexpr int16_t kMsgOldVersion = 8859;  // this version cannot link to the office program

// A length-prefixed text of at most 255 characters.
struct TPText {
  uint8_t b[256];
  explicit TPText(const std::string& s) {
    const size_t n = s.size() > 255 ? 255 : s.size();
    b[0] = uint8_t(n);
    std::memcpy(b + 1, s.data(), n);
  }
  const uint8_t* p() const { return b; }
};

std::string Upper(std::string s) {
  s = plat::UpperText(plat::kAsciiCase, s);
  return s;
}
std::string Ext(const std::string& s) {
  const size_t dot = s.rfind('.');
  return dot == std::string::npos ? std::string() : Upper(s.substr(dot));
}
constexpr int kResHistoryNote = 65103, kResPrintFrom = 64850, kResNewHistoryNote = 64831;
std::string Res(int id) {
  static const TResourceString kTexts[] = {
      {kResHistoryNote, "Výkres byl změněn"}, {kResPrintFrom, "Tisk z "}, {kResNewHistoryNote, "Výkres byl založen"}};
  static const bool registered = (RegisterResourceStrings(kTexts, 3), true);
  (void)registered;
  std::string t;
  GetResourceString(id, t);
  return t;
}

std::string Msg(int16_t n) {
  Str255 t;
  GetMsg(n, t);
  return plat::OemToChar(StrView(t));
}

// A stored path with "/" separators and one at its end.
std::string SlashedFolder(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

std::string DropLeadingSeparator(const std::string& s) {
  return !s.empty() && (s[0] == '\\' || s[0] == '/') ? s.substr(1) : s;
}

std::string PathEntry(int n, bool configured) {
  Str255 p;
  if (configured) {
    const TPathTable* t = ConfiguredPaths();
    if (!t || n < 0 || n >= kPathEntries) return {};
    return std::string(t->entry[n].view());
  }
  GetPath(n, p);
  return std::string(p.view());
}

// Creates a folder and its missing parents.
bool MakeFolders(const std::string& folder) {
  std::string part;
  for (size_t i = 0; i < folder.size(); ++i) {
    part += folder[i];
    if ((folder[i] == '/' || i + 1 == folder.size()) && part != "/" && !plat::DirectoryExists(part))
      plat::CreateDirectory(part);
  }
  return plat::DirectoryExists(folder);
}

}  // namespace

std::string ResolvePathEntry(const std::string& base, int n) {
  const std::string entry = PathEntry(n, true);
  const std::string project = SlashedFolder(base);
  if (n == 16) return SlashedFolder(PathEntry(16, false));
  if (entry.size() <= 1) return SlashedFolder(ProgramFolder());
  if (entry[0] == '~') return SlashedFolder(project + DropLeadingSeparator(entry.substr(1)));
  if (entry[0] == '^') return SlashedFolder(SlashedFolder(PathEntry(16, true)) + DropLeadingSeparator(entry.substr(1)));
  // A drive ("C:") or, here, a root: the entry as it stands.
  if (entry[1] == ':' || entry[0] == '/' || entry[0] == '\\') return SlashedFolder(entry);
  return SlashedFolder(PathEntry(n, false));
}

bool OfficeLinkApplyProjectFolder(const std::string& projectFolder) {
  // Without a project the "~" entries would name folders at the root.
  if (projectFolder.empty()) return true;
  static constexpr int kPairs[3][2] = {{0, 13}, {8, 9}, {21, 23}};
  bool ok = true;
  for (const auto& pair : kPairs)
    for (int n : pair) {
      const std::string folder = ResolvePathEntry(projectFolder, n);
      // A drive path has no meaning on this system: it is not made.
      if (folder.size() > 1 && folder[1] == ':') continue;
      ok &= MakeFolders(folder);
    }
  return ok;
}

void TZazoziVozeraAnbindung::BindEntries() {
  Bind(InitZazoziVozeraAnbindung, "InitZazoziVozeraAnbindung");
  Bind(UpdateHistoryInDrawingFile, "UpdateHistoryInDrawingFile");
  Bind(Send_Info_NewDrawingFile, "Send_Info_NewDrawingFile");
  Bind(Send_Info_DrawingFile, "Send_Info_DrawingFile");
  Bind(Send_Info_XRef, "Send_Info_XRef");
  Bind(Send_Info_LayerFile, "Send_Info_LayerFile");
  Bind(Send_Info_PlotFile, "Send_Info_PlotFile");
  Bind(Send_Info_DXFFile, "Send_Info_DXFFile");
  Bind(Send_Info_QBFFile, "Send_Info_QBFFile");
  Bind(Send_Info_DWFFile, "Send_Info_DWFFile");
  Bind(Send_Info_ImageFile, "Send_Info_ImageFile");
}

bool TZazoziVozeraAnbindung::Complete() const {
  return Loaded() && InitZazoziVozeraAnbindung && UpdateHistoryInDrawingFile && Send_Info_NewDrawingFile &&
         Send_Info_DrawingFile && Send_Info_XRef && Send_Info_LayerFile && Send_Info_PlotFile && Send_Info_DXFFile &&
         Send_Info_QBFFile && Send_Info_DWFFile && Send_Info_ImageFile;
}

TOfficeLink& OfficeLink() {
  static TOfficeLink l;
  return l;
}

bool OfficeLinkLibraryPresent() { return plat::FileExists(DllPathFor(OfficeLink().library)); }

bool OfficeProgramInstalled() {
  TQXRegistry reg(plat::HKEY_LOCAL_MACHINE);
  if (!reg.OpenKeyReadOnly("Software\\" + OfficeLink().installKey)) return false;
  std::string path = reg.ReadString("Path");
  if (path.empty()) return false;
  return plat::FileExists(path + "\\ZazoziVozera.exe");
}

int16_t OfficeLinkLoad() {
  TOfficeLink& l = OfficeLink();
  OfficeLinkUnload();
  l.binding = new TZazoziVozeraAnbindung(l.library);
  if (l.binding->LoadDll() && l.binding->Complete()) return 0;
  OfficeLinkUnload();
  return -4;
}

void OfficeLinkUnload() {
  TOfficeLink& l = OfficeLink();
  delete l.binding;
  l.binding = nullptr;
}

bool OfficeLinkActive() { return OfficeLink().state == 1 && OfficeLink().binding; }

bool OfficeLinkStartup(const std::string& homeDir, const std::string& path26) {
  TOfficeLink& l = OfficeLink();
  l.state = OfficeLinkLibraryPresent() ? 1 : 0;
  if (!OfficeProgramInstalled()) l.state = 0;
  if (l.state != 1) return true;
  if (OfficeLinkLoad() != 0) {
    l.state = -4;
    return true;
  }
  try {
    const TPText home(homeDir), path(path26);
    l.state = l.binding->InitZazoziVozeraAnbindung(l.ident, 255, l.drawingFile, 255, l.projectFolder, 255, home.p(),
                                                   path.p());
  } catch (...) {
    l.state = -5;
  }
  if (l.state == 1)
    OfficeLinkApplyProjectFolder(std::string(reinterpret_cast<const char*>(l.projectFolder + 1), l.projectFolder[0]));
  switch (l.state) {
    case -1:
      if (plat::MessageBox(Msg(kMsgNotRunning), "VELMAR", plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES)
        return true;
      OfficeLinkUnload();
      return false;
    case -3:
      plat::MessageBox(Msg(kMsgOldVersion), "VELMAR", plat::MB_OK | plat::MB_ICONERROR);
      return true;
    case -2:
      OfficeLinkUnload();
      return false;
    default:
      return true;
  }
}

void OfficeLinkNewDrawing(const std::string& drawing, const std::string& fileName, bool isNew) {
  TOfficeLink& l = OfficeLink();
  if (!OfficeLinkActive() || !isNew) return;
  l.binding->Send_Info_NewDrawingFile(TPText(drawing + ".VX6").p());
  std::string file(reinterpret_cast<const char*>(l.drawingFile + 1), l.drawingFile[0]);
  const size_t slash = file.rfind('\\');
  if (slash == std::string::npos) return;
  file = file.substr(0, slash + 1) + fileName + ".VX6";
  const TPText t(file);
  std::memcpy(l.drawingFile, t.b, 256);
}

void OfficeLinkQueueXref(const std::string& file, int16_t code) { OfficeLink().xrefs.push_back({file, code}); }
void OfficeLinkQueueImport(const std::string& file) { OfficeLink().imports.push_back(file); }

void OfficeLinkReportPending(const std::string& drawing) {
  TOfficeLink& l = OfficeLink();
  if (!l.binding) return;
  const TPText dwg(drawing);
  const uint8_t* id = l.ident;
  for (const std::string& f : l.imports) {
    const std::string e = Ext(f);
    if (e == ".QBF") {
      l.binding->Send_Info_QBFFile(dwg.p(), id, TPText(f).p(), 0);
    } else if (e == ".DXF" || e == ".DWG") {
      l.binding->Send_Info_DXFFile(dwg.p(), id, TPText(f).p(), 0);
    } else if (e == ".LY6") {
      const size_t pct = f.find('%');
      const std::string a = pct == std::string::npos ? f : f.substr(0, pct);
      const std::string b = pct == std::string::npos ? std::string() : f.substr(pct + 1);
      l.binding->Send_Info_LayerFile(dwg.p(), id, TPText(a).p(), TPText(b).p(), 0);
    } else if (e == ".BMP" || e == ".JPG" || e == ".WMF") {
      l.binding->Send_Info_ImageFile(dwg.p(), id, TPText(f).p(), 0);
    }
  }
  l.imports.clear();
  for (const TOfficeXref& x : l.xrefs) l.binding->Send_Info_XRef(dwg.p(), id, TPText(x.file).p(), x.code);
  l.xrefs.clear();
}

void OfficeLinkDrawingSaved(const std::string& drawing, const std::string& file, int32_t mode) {
  if (!OfficeLinkActive()) return;
  OfficeLinkReportPending(drawing);
  OfficeLink().binding->Send_Info_DrawingFile(TPText(file).p(), mode);
}

void OfficeLinkExported(const std::string& drawing, const std::string& file) {
  TOfficeLink& l = OfficeLink();
  if (!OfficeLinkActive()) return;
  const TPText dwg(drawing), f(file);
  const std::string e = Ext(file);
  if (e == ".DXF" || e == ".DWG")
    l.binding->Send_Info_DXFFile(dwg.p(), l.ident, f.p(), 1);
  else if (e == ".QBF")
    l.binding->Send_Info_QBFFile(dwg.p(), l.ident, f.p(), 1);
  else if (e == ".DWF")
    l.binding->Send_Info_DWFFile(dwg.p(), l.ident, f.p());
  else if (e == ".LY6")
    l.binding->Send_Info_LayerFile(dwg.p(), l.ident, f.p(), TPText("").p(), 1);
}

void OfficeLinkPlotted(const std::string& drawing, bool toFile, const std::string& job) {
  if (!OfficeLinkActive()) return;
  OfficeLink().binding->Send_Info_PlotFile(uint8_t(toFile), TPText(drawing).p(), OfficeLink().ident, TPText(job).p());
}

std::string OfficeLinkDrawingPath() {
  const TOpenDrawing* d = Dwg();
  return d ? d->fullName.str() : std::string();
}

void OfficeLinkMarkChanged() { OfficeLink().changed = true; }

void OfficeLinkDrawingLoaded() {
  if (OfficeLinkActive()) OfficeLink().changed = false;
}

void OfficeLinkUpdateHistory(const std::string& drawing) {
  if (!OfficeLinkActive() || !OfficeLink().changed) return;
  OfficeLink().binding->UpdateHistoryInDrawingFile(TPText(drawing).p(), TPText(Res(kResHistoryNote)).p());
}

void OfficeLinkNewCommandHistory(const std::string& drawing) {
  if (!OfficeLinkActive()) return;
  OfficeLink().binding->UpdateHistoryInDrawingFile(TPText(drawing).p(), TPText(Res(kResNewHistoryNote)).p());
}

void OfficeLinkBeforeFirstSave(bool isNew) {
  const TOpenDrawing* d = Dwg();
  if (d) OfficeLinkNewDrawing(OfficeLinkDrawingPath(), d->name.str(), isNew);
}

void OfficeLinkSavedAs(const std::string& file, int32_t mode) {
  OfficeLinkDrawingSaved(OfficeLinkDrawingPath(), file, mode);
}

void OfficeLinkExportSaved(const std::string&, const std::string& outputName) {
  OfficeLinkExported(OfficeLinkDrawingPath(), outputName);
}

void OfficeLinkPlotEnded(bool toFile, const std::string& outputFile, bool testPrint) {
  if (testPrint || !OfficeLinkActive()) return;
  const TOpenDrawing* d = Dwg();
  const std::string job = toFile ? outputFile : Res(kResPrintFrom) + (d ? d->name.str() : std::string());
  OfficeLinkPlotted(OfficeLinkDrawingPath(), toFile, job);
}
