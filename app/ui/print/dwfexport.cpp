// The DWF export and its binding of the writer library.
#include "app/ui/print/dwfexport.h"

#include <QFileDialog>
#include <QFileInfo>

#include <cstdio>

#include "kernel/base/dllcase.h"
#include "shell/gdtcall.h"
#include "shell/startup.h"
#include "app/ui/forms/qxform.h"
#include "kernel/base/palette.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/redraw/redraw.h"
#include "kernel/expansion/redraw/screenport.h"
#include "libs/qxdwf/qxdwf.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

// Exports the working view by redrawing it while the display's line and colour routines point into
// a writer library loaded for that one run. ExportDwf binds the library, asks for the file name,
// writes the header data and colour map, then swaps the two routines in the shared service table
// around a redraw. The routines reach the library through g_dwf, so it must be set for as long as
// they are installed. Afterwards the table and the screen are restored, and the result of closing
// the file decides success.
constexpr int kItemDwf = 101;

// Holds one function pointer for each entry of the library. The pointers take their types from the
// library's header, so a changed signature there shows when this is compiled, and they start as
// null so that Complete can tell what was not bound.
class TDwfDll : public TDllCase {
 public:
  TDwfDll() : TDllCase("QxDwf.dll") {}
  void BindEntries() override {
    Bind(Open, "DwfOpen");
    Bind(Close, "DwfClose");
    Bind(WriteColorMap, "DwfWriteColorMap");
    Bind(WriteColorIndex, "DwfWriteColorIndex");
    Bind(LineWriteAttributes, "DwfLineWriteAttributes");
    Bind(WriteLine, "DwfWriteLine");
    Bind(Open1, "DwfOpen1");
    Bind(WriteKeywords, "DwfWriteKeywords");
    Bind(WriteBackground, "DwfWriteBackground");
  }
  // Every entry is required: a library lacking one is refused.
  bool Complete() const {
    return Open && Close && WriteColorMap && WriteColorIndex && LineWriteAttributes && WriteLine && Open1 &&
           WriteKeywords && WriteBackground;
  }
  decltype(&::DwfOpen) Open = nullptr;
  decltype(&::DwfClose) Close = nullptr;
  decltype(&::DwfWriteColorMap) WriteColorMap = nullptr;
  decltype(&::DwfWriteColorIndex) WriteColorIndex = nullptr;
  decltype(&::DwfLineWriteAttributes) LineWriteAttributes = nullptr;
  decltype(&::DwfWriteLine) WriteLine = nullptr;
  decltype(&::DwfOpen1) Open1 = nullptr;
  decltype(&::DwfWriteKeywords) WriteKeywords = nullptr;
  decltype(&::DwfWriteBackground) WriteBackground = nullptr;
};

// The binding of the export running now, which the display's line routine uses.
TDwfDll* g_dwf = nullptr;
// A plain function has no place for the binding, so it takes it from g_dwf; with none set, the
// call is dropped.
void LineColour(int32_t c) {
  if (g_dwf) g_dwf->WriteColorIndex(c);
}
void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (g_dwf) g_dwf->WriteLine(x1, y1, x2, y2);
}

std::string ChooseFile(const std::string& proposed) {
  return AskSaveFileName(nullptr, QString(), QString::fromUtf8("Výkresy DWF (*.dwf);;Všechny soubory (*)"), "dwf",
                         proposed);
}
TDwfChooser g_chooser = &ChooseFile;

}  // namespace

// A null chooser brings the save dialog back, so g_chooser can be called without a test.
void SetDwfChooser(TDwfChooser chooser) { g_chooser = chooser ? chooser : &ChooseFile; }

bool ExportDwf() {
  if (!Dwg() || !Dwg()->open) return false;
  TDwfDll dll;
  if (!dll.LoadDll()) return false;
  if (!dll.Complete()) return false;  // the binding named the missing entry
  Str255 folder;
  GetPath(13, folder);
  std::string start = plat::SlashPath(std::string(folder.view()));
  // The file name is appended directly, so the folder must end in a slash.
  if (!start.empty() && start.back() != '/') start += '/';
  std::string base(Dwg()->name.view());
  // Only the part after the last separator of either kind is proposed: "plany\dum" gives "dum".
  const size_t cut = base.find_last_of("\\/");
  if (cut != std::string::npos) base.erase(0, cut + 1);
  const std::string chosen = g_chooser(plat::AnsiToUtf8(start + base + ".dwf"));
  if (chosen.empty()) return false;  // cancelled: path entry 13 stays
  const std::string file = plat::Utf8ToAnsi(chosen);
  const size_t at = file.find_last_of('/');
  // The folder is kept with its closing slash, and before the file is opened, so it stays chosen
  // even when the opening fails. A name without a slash leaves the entry alone.
  if (at != std::string::npos) SetPath(13, file.substr(0, at + 1));

  const double v = ProgramVersion();
  // Adding 0.5 rounds, as the fraction may come out slightly low in binary. Version 6.05 gives
  // major 6 and minor 5, and the minor is printed as two digits, 0 and 5.
  const int major = int(v), minor = int((v - major) * 100 + 0.5);
  char creator[64];
  std::snprintf(creator, sizeof creator, "VELMAR %d.%d%d ", major, minor / 10, minor % 10);
  const std::string source = std::string(Dwg()->fullName.view()) + ".VX6";
  if (!dll.Open(file.c_str(), "VELMAR", creator, source.c_str())) {
    plat::MessageBox("Soubor " + file + " nelze vytvořit.", "VELMAR", plat::MB_OK | plat::MB_ICONERROR);
    return false;
  }
  dll.WriteKeywords(plat::Utf8ToAnsi("VELMAR výkres").c_str());
  // The map starts zeroed, so without a Palette all 256 colours are black, still with 255 in the
  // fourth byte.
  TDwfColorMap map{};
  map.count = 256;
  for (int i = 0; i < 256; ++i) {
    if (Palette) map.rgba[i][0] = Palette->c[i].red, map.rgba[i][1] = Palette->c[i].green,
                 map.rgba[i][2] = Palette->c[i].blue;
    map.rgba[i][3] = 255;
  }
  dll.WriteColorMap(map);
  dll.WriteBackground(0);

  // The working view redrawn into the library, then again on the screen.
  TGdtServices& s = GdtState().services;
  // The copy keeps the display's own two routines for putting back after the redraw.
  const TGdtServices kept = s;
  g_dwf = &dll;
  s.dwfWriteColorIndex = &LineColour;
  s.dwfWriteLine = &Line;
  ScreenPort().SetOutputKind(kOutDwf);
  Redraw();
  ScreenPort().SetOutputKind(kOutScreen);
  s.dwfWriteColorIndex = kept.dwfWriteColorIndex;
  s.dwfWriteLine = kept.dwfWriteLine;
  // Cleared only after the service table has its old routines again, and before the library is
  // closed.
  g_dwf = nullptr;
  Redraw();
  // Closing must come before unloading, and its result tells whether the file was written whole.
  const bool written = dll.Close() != 0;
  dll.UnloadDll();
  if (!written)
    plat::MessageBox("Soubor " + file + " nebyl zapsán celý.", "VELMAR", plat::MB_OK | plat::MB_ICONERROR);
  return written;
}

// With run false this only answers whether the item belongs here. With run true it still returns
// true for its item when the export fails, since ExportDwf's result is not passed on.
bool DwfMenuHandler(int n, bool run) {
  if (n != kItemDwf) return false;
  if (run) ExportDwf();
  return true;
}
