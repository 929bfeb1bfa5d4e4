// The "Export IFC…" item of the main menu (see ifcmenu.h).
#include "app/ui/exchange/ifcmenu.h"

#include <QFileDialog>
#include <QFileInfo>

#include "app/ui/mainmenu.h"
#include "app/ui/qxform.h"
#include "exchange/ifc/ifcexport.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr int kItemIfc = 113;
constexpr const char* kCaption = "Export IFC";

std::string ChooseIfcFile(const std::string& initial) {
  TQxSaveDialog d;
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setDefaultSuffix("ifc");
  d.setNameFilter(QString::fromUtf8("Model budovy IFC 4 (*.ifc)"));
  d.setOption(QFileDialog::DontConfirmOverwrite, false);
  const QFileInfo file(QString::fromStdString(initial));
  if (file.dir().exists()) d.setDirectory(file.dir());
  d.selectFile(file.fileName());
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().first().toStdString();
}

TIfcChooser g_chooser = &ChooseIfcFile;

std::string Msg(int16_t n) {
  Str255 t;
  GetMsgText16(n, t, 255);
  return t.str();
}

void RunIfcExport() {
  if (!Dwg() || !Dwg()->open) {
    plat::MessageBox(plat::OemToChar(Msg(kMsgIfcNoDrawing)), kCaption, plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  Str255 folder;
  GetPath(13, folder);  // PATHDXF, the folder of the exchange files
  std::string base = Dwg()->name.str();
  const size_t cut = base.find_last_of("\\/");
  if (cut != std::string::npos) base.erase(0, cut + 1);
  std::string initial = folder.str();
  if (!initial.empty() && initial.back() != '\\' && initial.back() != '/') initial += '/';
  initial += base + ".ifc";
  for (char& c : initial)
    if (c == '\\') c = '/';
  const std::string chosen = g_chooser(plat::AnsiToUtf8(initial));
  if (chosen.empty()) return;  // cancelled: nothing written
  const std::string name = plat::Utf8ToAnsi(chosen);
  const size_t at = name.find_last_of("\\/");
  if (at != std::string::npos) SetPath(13, name.substr(0, at + 1));
  const std::string shown = plat::CharToOem(at == std::string::npos ? name : name.substr(at + 1));
  TIfcExportCounts counts;
  if (!IfcExportRun(name, counts)) {
    plat::MessageBox(plat::OemToChar(Msg(kMsgIfcNotWritten)) + " " + name, kCaption,
                     plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  // The info line holds what was written; the omissions, which may run
  // long, are shown whole in the box.
  TIfcExportCounts written = counts;
  written.arcWalls = written.shortWalls = written.wideOpenings = written.badOutlines = 0;
  written.stairs = 0;
  ShowInfoText(Str255(IfcClosingLine(shown, written)));
  if (counts.Omitted() > 0)
    plat::MessageBox(plat::OemToChar(IfcClosingLine(shown, counts)), kCaption, plat::MB_OK | plat::MB_ICONINFORMATION);
}

}  // namespace

void SetIfcChooser(TIfcChooser chooser) { g_chooser = chooser ? chooser : &ChooseIfcFile; }

bool IfcMenuHandler(int n, bool run) {
  if (n != kItemIfc) return false;
  if (run) RunIfcExport();
  return true;
}

void IfcMenuInstall() { SetMenuExportHandler(&IfcMenuHandler); }
