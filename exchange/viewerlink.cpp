// Facility and viewer exports of the main window and the viewer program.
#include "exchange/viewerlink.h"

#include <cstring>
#include <set>

#include "exchange/dxfexport.h"
#include "exchange/exportrec.h"
#include "exchange/exportsettings.h"
#include "exchange/model3d.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "platform/sys/files.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {

// The two parts come in different encodings: the rest is brought to ANSI first, then the joined
// text goes to OEM for the info line.
void Info(const std::string& ansiName, const char* utf8Rest) {
  Str255 s(plat::CharToOem(ansiName + plat::Utf8ToAnsi(utf8Rest)));
  ShowInfoText(s);
}

// The drawing's folder and name, without extension.
std::string DrawingBase() { return Dwg() && Dwg()->open ? Dwg()->fullName.str() : std::string(); }

std::string FolderOf(const std::string& f) {
  const size_t at = f.find_last_of("\\/");
  return at == std::string::npos ? std::string() : f.substr(0, at);
}

// Plain ASCII only, judged byte by byte: blanks, dots and accented letters are refused.
bool ValidNameChar(unsigned char c) {
  return c == '$' || c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z');
}

// A run of the DXF writer with the export's layer list of all layers, its
// names edited where the writer cannot take them.
bool WriterRun(const std::string& name, bool facility) {
  // A reference to the shared list pointer, so the list built here replaces the one the exporter
  // holds. Any earlier list is freed first, and this one is freed after the run whether or not it
  // succeeded.
  TExportLayerEntry*& list = ExportLayerList();
  FreeExportLayerList(list);
  list = BuildExportLayerList(2);
  const int edited = FixExportLayerNames(list);
  ExportLayerListIndex();
  ExportRun().facility = facility;
  const bool saved = DxfExportRun(name, 14, false);
  // The flag is shared by later runs, so it is cleared before the result is looked at.
  ExportRun().facility = false;
  FreeExportLayerList(list);
  if (saved && edited > 0) {
    const std::string count = std::to_string(edited);
    Info(name, (": zapsán, upravené názvy hladin: " + count).c_str());
  }
  return saved;
}

}  // namespace

// Works in list order, so an earlier edited name can push out a later valid one: "A B", "A_B",
// "A?B" become "A_B", "A_B_2", "A_B_3". A first empty name stays empty.
int FixExportLayerNames(TExportLayerEntry* list) {
  std::set<std::string> taken;
  int edited = 0;
  for (TExportLayerEntry* e = list; e; e = e->next) {
    std::string n(e->name, strnlen(e->name, sizeof e->name));
    n.resize(plat::TrimTextRightOf(n, " ").size());
    std::string fixed = n;
    for (char& c : fixed)
      if (!ValidNameChar(static_cast<unsigned char>(c))) c = '_';
    std::string unique = fixed;
    for (int k = 2; taken.count(unique); ++k) unique = fixed + "_" + std::to_string(k);
    taken.insert(unique);
    // Compared with the trimmed name, so trailing blanks alone neither count as an edit nor cause
    // a rewrite.
    if (unique != n) {
      ++edited;
      // Clearing the whole field first leaves no rest of a longer old name and keeps the closing
      // zero, as at most one byte less than the field is copied.
      std::memset(e->name, 0, sizeof e->name);
      std::memcpy(e->name, unique.data(), std::min(unique.size(), sizeof e->name - 1));
    }
  }
  return edited;
}

std::string ViewerProgram() {
  Str255 v;
  if (GetCfgValue("VIEWER", v) != 0) return {};
  return v.str();
}

bool ViewerInstalled() {
  const std::string p = ViewerProgram();
  // The setting may be a file path or a bare program name found on the search path.
  return !p.empty() && (plat::FileExists(p) || !plat::FindProgramOnPath(p).empty());
}

bool StartViewer(const std::string& fileName) {
  const std::string program = ViewerProgram();
  if (program.empty()) {
    // The message says the file has been written, so call this only after a successful export.
    Info(fileName, ": zapsán; prohlížeč není nastaven (klíč VIEWER v souboru voxt.cfg)");
    return false;
  }
  if (!plat::StartProcess(program, {fileName}, FolderOf(fileName))) {
    Info(program, ": prohlížeč nelze spustit");
    return false;
  }
  return true;
}

bool ExportFacilityFile(const std::string& fileName) {
  if (fileName.empty() || !Dwg() || !Dwg()->open) return false;
  return WriterRun(fileName, true);
}

bool ExportViewerDwg() {
  const std::string base = DrawingBase();
  if (base.empty()) return false;
  std::string name = base + ".dwg";
  // Any failure of the first run, not just a held file, leads to one full second run under the
  // other name. The viewer then gets whichever name was written.
  if (!WriterRun(name, false)) {
    // The viewer may hold the first file.
    name = base + "_1.dwg";
    if (!WriterRun(name, false)) return false;
  }
  return StartViewer(name);
}

bool ExportViewerVrml() {
  const std::string base = DrawingBase();
  if (base.empty()) return false;
  const std::string name = base + ".wrl";
  const uint8_t all = DxfOutAllLayers;
  DxfOutAllLayers = 0;  // the visible layers
  T3dCounts counts;
  const bool written = VrmlExportFile(name, &counts);
  // Restored before any return, so the user's choice of layers survives a failed export too.
  DxfOutAllLayers = all;
  // Handled here instead of in StartViewer so that the message can also carry the face and entity
  // counts.
  if (written && ViewerProgram().empty()) {
    const std::string t = ": " + FacesOfEntitiesText(counts.faces, counts.entities) +
                          "; prohlížeč není nastaven (klíč VIEWER v souboru voxt.cfg)";
    Info(name, t.c_str());
    return false;
  }
  return written && StartViewer(name);
}
