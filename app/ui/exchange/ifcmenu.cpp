// The "Export IFC…" and "Export glTF…" items of the main menu (see ifcmenu.h).
#include "app/ui/exchange/ifcmenu.h"

#include <QFileDialog>
#include <QFileInfo>

#include "app/ui/mainmenu.h"
#include "app/ui/forms/qxform.h"
#include "exchange/ifc/gltfexport.h"
#include "exchange/ifc/ifcexport.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr int kItemIfc = 114, kItemGlb = 115;

// The two model files: item, suffix, filter of the save dialog, caption of the boxes.
struct TModelFormat {
  int item;
  const char* suffix;
  const char* filter;
  const char* caption;
  bool (*run)(const std::string&, TIfcExportCounts&);
  std::string (*closing)(const std::string&, const TIfcExportCounts&);
};
const TModelFormat kFormats[] = {
    {kItemIfc, "ifc", "Model budovy IFC 4 (*.ifc)", "Export IFC", &IfcExportRun, &IfcClosingLine},
    {kItemGlb, "glb", "Model glTF 2.0 pro web (*.glb)", "Export glTF", &GltfExportRun, &GltfClosingLine},
};

const TModelFormat* g_format = &kFormats[0];  // of the run the dialog is shown for

std::string ChooseIfcFile(const std::string& initial) {
  return AskSaveFileName(nullptr, QString::fromUtf8(g_format->caption), QString::fromUtf8(g_format->filter),
                         g_format->suffix, initial);
}

TIfcChooser g_chooser = &ChooseIfcFile;

std::string Msg(int16_t n) {
  Str255 t;
  GetMsgText16(n, t, 255);
  return t.str();
}

void RunModelExport(const TModelFormat& f) {
  g_format = &f;
  const char* const kCaption = f.caption;
  if (!Dwg() || !Dwg()->open) {
    plat::MessageBox(plat::OemToChar(Msg(kMsgIfcNoDrawing)), kCaption, plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  // The model is offered beside the drawing (its folder, else the drawings
  // folder), as the drawing's own dialogs start; the exchange files'
  // folder of the station lies under the program's own settings, where a
  // user does not look for the house's model.
  std::string base = Dwg()->name.str();
  const size_t cut = base.find_last_of("\\/");
  if (cut != std::string::npos) base.erase(0, cut + 1);
  std::string initial = DrawingFilesFolder() + base + "." + f.suffix;
  for (char& c : initial)
    if (c == '\\') c = '/';
  const std::string chosen = g_chooser(plat::AnsiToUtf8(initial));
  if (chosen.empty()) return;  // cancelled: nothing written
  const std::string name = plat::Utf8ToAnsi(chosen);
  const size_t at = name.find_last_of("\\/");
  const std::string shown = plat::CharToOem(at == std::string::npos ? name : name.substr(at + 1));
  TIfcExportCounts counts;
  if (!f.run(name, counts)) {
    if (counts.stopped) {
      plat::MessageBox(plat::OemToChar(Msg(kMsgIfcStopped)), kCaption, plat::MB_OK | plat::MB_ICONINFORMATION);
      return;
    }
    plat::MessageBox(plat::OemToChar(Msg(kMsgIfcNotWritten)) + " " + name, kCaption,
                     plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  // The info line holds what was written; the omissions, which may run
  // long, are shown whole in the box.
  TIfcExportCounts written = counts;
  written.arcWalls = written.shortWalls = written.wideOpenings = written.badOutlines = 0;
  written.stairs = 0;
  ShowInfoText(Str255(f.closing(shown, written)));
  if (counts.Omitted() > 0)
    plat::MessageBox(plat::OemToChar(f.closing(shown, counts)), kCaption, plat::MB_OK | plat::MB_ICONINFORMATION);
}

}  // namespace

void SetIfcChooser(TIfcChooser chooser) { g_chooser = chooser ? chooser : &ChooseIfcFile; }

bool IfcMenuHandler(int n, bool run) {
  for (const TModelFormat& f : kFormats) {
    if (f.item != n) continue;
    if (run) RunModelExport(f);
    return true;
  }
  return false;
}

void IfcMenuInstall() { SetMenuExportHandler(&IfcMenuHandler); }
