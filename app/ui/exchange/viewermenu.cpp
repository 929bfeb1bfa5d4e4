// The facility and viewer items of the main menu.
#include "app/ui/exchange/viewermenu.h"

#include <QFileDialog>
#include <QFileInfo>

#include "app/ui/mainmenu.h"
#include "app/ui/forms/qxform.h"
#include "exchange/viewerlink.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "platform/text/codepage.h"

namespace {

constexpr int kItemVfm = 102;
constexpr int kItemVrml = 104;

std::string ChooseFacilityFile(const std::string& initial) {
  return AskSaveFileName(nullptr, QString(), "Velmar FM (*.vfm)", "vfm", initial);
}

TFacilityChooser g_chooser = &ChooseFacilityFile;

void RunFacilityExport() {
  // Without an open drawing there is no name to offer, so no dialog appears.
  if (!Dwg() || !Dwg()->open) return;
  Str255 folder;
  GetPath(13, folder);  // PATHDXF
  std::string base = Dwg()->name.str();
  const size_t cut = base.find_last_of("\\/");
  // Only the bare name is kept, as the folder comes from PATHDXF: folder "C:\DXF" and name
  // "a\plan" give "C:/DXF/plan.vfm".
  if (cut != std::string::npos) base.erase(0, cut + 1);
  std::string initial = folder.str();
  if (!initial.empty() && initial.back() != '\\' && initial.back() != '/') initial += '/';
  initial += base + ".vfm";
  for (char& c : initial)
    if (c == '\\') c = '/';
  // The chooser speaks UTF-8 and the kernel ANSI, so the path is converted on the way out and
  // again on the way back.
  const std::string chosen = g_chooser(plat::AnsiToUtf8(initial));
  if (chosen.empty()) return;  // cancelled: nothing written
  const std::string name = plat::Utf8ToAnsi(chosen);
  const size_t at = name.find_last_of("\\/");
  // Stores the chosen folder, closing slash included, so that the next export starts there. This
  // happens before the export and does not depend on its result.
  if (at != std::string::npos) SetPath(13, name.substr(0, at + 1));
  ExportFacilityFile(name);
}

}  // namespace

// Null brings the real dialog back, so g_chooser can be called without a check.
void SetFacilityChooser(TFacilityChooser chooser) { g_chooser = chooser ? chooser : &ChooseFacilityFile; }

bool ViewerMenuHandler(int n, bool run) {
  if (n != kItemVfm && n != kItemVrml) return false;
  if (!run) return true;
  if (n == kItemVfm) RunFacilityExport();
  else ExportViewerVrml();
  return true;
}

void ViewerMenuInstall() { SetMenuExportHandler(&ViewerMenuHandler); }
