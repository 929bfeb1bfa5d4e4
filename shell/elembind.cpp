// The design libraries' bindings and the element editor's run.
#include "shell/elembind.h"

#include <cstdio>
#include <iterator>

#include "shell/gdtcall.h"
#include "shell/gdtdevice.h"
#include "shell/shelltexts.h"
#include "shell/stationcfg.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/redraw/workview.h"
#include "platform/registry/registry.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/files.h"
#include "platform/sys/path.h"
#include "platform/sys/paths.h"
#include "platform/text/inifile.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr const char* kDesigndlgEntries[TDesigndlg::kEntries] = {
    "DialogSetzeMassEinheit", "FensterGetBitmapIDs", "DachFensterGetBitmapIDs", "FensterPromptDialog",
    "FensterVelmarPromptDialog", "QX_FensterDialog", "QX_TuerDialog", "QX_ViewerDialog"};

constexpr const char* kFitoutEntries[TFitout::kEntries] = {
    "FensterHoleInfos", "DachFensterHoleInfos", "FensterErzeuge", "FensterErzeugeV3", "DachFensterErzeuge",
    "FensterKonstErzeugeEx", "FensterKonstErzeugeV3Ex", "FensterFestErzeugeEx", "FensterFestHoleDateiname",
    "FensterFestHoleWerte", "FensterKonstHoleWerte", "FensterKopiereHandle", "FensterLoesche",
    "FensterKopiereHandleMitMassen", "FensterKopiereHandleFuerGaube", "FensterLoescheFensterErgebnis",
    "FensterNeueWandDicke", "FensterHoleSpeichernInfo", "FensterHoleBytesZumSpeichern",
    "FensterRekonstruierenBeimLaden", "FensterKonstErzeugeMitMaximalerBreiteV3", "HoleFensterOeffnung",
    "EndeOeffnung", "HoleFensterBezugspunkte", "FensterGetTextures", "DachFensterGetTextures",
    "DachFensterFestHoleWinkelInfo", "DachFensterFestHoleWerte", "FensterTestGeometrischGleich",
    "FensterGetPolyElemente", "FreePolyElemente"};

std::string g_editLibrary = "elemedit";
TElemTakeOver g_takeOver = nullptr;

constexpr int kPathWork = 11;
// The program's instance number in the working folder's name: one program
// runs per station (the single-instance guard).
constexpr int kInstanceNumber = 1;
constexpr int16_t kMsgUnavailable = 6997;
constexpr int16_t kMsgEditorNotStarted = 8610;
constexpr int16_t kEditorNotStarted = -1;
constexpr const char* kEditorClassKey = "CLSID\\{1491C1C4-F1A5-11D2-AF08-00A024DF9D53}\\InProcServer32";

// The station keys the editor's configuration carries over from the path
// table, in the order they are written.
constexpr int kPathKeysOut[] = {47, 48, 49, 50, 51, 53, 54, 55, 57, 58, 59, 62, 63, 64,
                                66, 67, 113, 114, 115, 117, 118, 95, 69, 94, 56};

std::string Res(int id) {
  std::string s;
  GetResourceString(id, s);
  return s;
}

std::string Real(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// The five reals of the station file as it has them ("" when missing).
std::string StationValue(const char* key) {
  std::string v;
  CfgReadRootDirect(key, v);
  const size_t c = v.find(';');
  if (c != std::string::npos) v.erase(c);
  v.resize(plat::TrimTextRightOf(v, " \t").size());
  return v;
}

// The cancel question: No goes on editing.
bool CancelConfirmed() {
  return plat::MessageBox(Res(kResElemEditCancel), Res(kResElemEditCancelCaption),
                          plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
}

// One pass of the editor (phase 1): its state, or the state as it was when
// it could not be started.
int16_t EditPass(int16_t kind, int16_t state, bool& loaded) {
  const plat::Path before = plat::Path::CurrentFolder();
  const std::string home = ::ProgramFolder();
  if (!plat::Path::FromText(home).MakeCurrent()) {
    // Not started: as a cancel, so the run cannot go round without end.
    loaded = false;
    return 0;
  }
  KbdHookRemove();
  // The program's own element dialog embeds the editor beside the program.
  if (g_editLibrary == "elemedit") ElemEditRegisterEditor();
  TBauteilEdit2D lib;
  loaded = lib.LoadDll() && lib.editDlg;
  if (loaded) {
    const std::string folder = ElemEditFolder();
    plat::Path::FromText(folder).MakeFolder();
    ElemEditCfgSync(folder);
    const std::string autosave = home + "ZiZode2d.asv";
    if (plat::FileExists(autosave)) plat::DeleteFile(autosave);
    // The editor shows its grid and cursor as the work window does: the
    // grid's dot colour, the large cross-hair switch, the current layer's
    // colour for the cursor, and the drawing's coordinate input style.
    TLyrRec l{};
    TOpenDrawing* d = Dwg();
    const bool haveLayer = d && d->open && GetCurrentLyr(l);
    const int16_t unit = KernelGlobals ? KernelGlobals->UnitFormat : 0;
    const int16_t gridColour = DisplaySettings().gridDotColour;
    const int16_t bigCursor = KernelGlobals && KernelGlobals->LongCursor ? 1 : 0;
    const int16_t cursorColour = haveLayer ? l.color : 1;
    const int16_t inputStyle = d ? d->coordMode : 2;
    state = int16_t(lib.editDlg("ZiZode.ini", home.c_str(), folder.c_str(), "SYM_3D.PAR", unit, gridColour,
                                bigCursor, cursorColour, inputStyle, kind));
    if (state == kEditorNotStarted) {
      // The editor said why; the run ends as cancelled, without the question.
      Str255 t;
      GetMsgText(kMsgEditorNotStarted, t, 255);
      ShowInfoText(t);
      loaded = false;
      state = 0;
    }
  } else {
    state = 0;
  }
  lib.UnloadDll();
  if (IGDT* g = CurrentDevice()) g->SelectDriver(-1);
  KbdHookInstall();
  before.MakeCurrent();
  return state;
}

}  // namespace

void TDesigndlg::BindEntries() {
  for (int i = 0; i < kEntries; ++i) entry[i] = GetDllProc(kDesigndlgEntries[i], true);
}

void TFitout::BindEntries() {
  for (int i = 0; i < kEntries; ++i) entry[i] = GetDllProc(kFitoutEntries[i], true);
}

TBauteilEdit2D::TBauteilEdit2D() : TDllCase(g_editLibrary) {}
void TBauteilEdit2D::BindEntries() { Bind(editDlg, "editDlg"); }

void ElemEditSetLibraryName(const std::string& name) { g_editLibrary = name.empty() ? "elemedit" : name; }
void SetElemEditTakeOver(TElemTakeOver takeOver) { g_takeOver = takeOver; }

std::string ElemEditFolder() {
  Str255 base;
  GetPath(kPathWork, base);
  std::string f = base.str();
  if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '/';
  return f + "ZIZode" + std::to_string(kInstanceNumber) + "/";
}

bool ElemEditRegisterEditor() {
  plat::Registry reg(plat::HKEY_CLASSES_ROOT);
  std::string server;
  if (reg.OpenKeyReadOnly(kEditorClassKey) && reg.TryReadString("", &server) && !server.empty() &&
      plat::FileExists(server))
    return true;
  const std::string beside = plat::LibraryFolder() + "libsketchsrv.so";
  if (!plat::FileExists(beside)) return !server.empty();
  plat::LibHandle lib = plat::LoadLibrary(beside);
  if (!lib) return !server.empty();
  auto doRegister = plat::GetProc<int32_t (*)()>(lib, "DllRegisterServer");
  const bool ok = doRegister && doRegister() == 0;
  // The editor stays loaded: the element dialog makes its objects next.
  return ok;
}

bool ElemEditCfgSync(const std::string& folder) {
  if (!KernelGlobals || !KernelSettings) return false;
  plat::IniFile ini(folder + "ZIZode.cfg");
  const char* kRoot = "ROOT";
  for (const char* key : {"ASPECT_HOR", "ASPECT_VERT", "SCALE_CORRECT", "POFPIXHOR_WORLDSIZE", "POFPIXVER_WORLDSIZE"})
    ini.WriteString(kRoot, key, StationValue(key));
  const TKernelGlobals& g = *KernelGlobals;
  const TKernelSettings& k = *KernelSettings;
  ini.WriteString(kRoot, "HILITE_COLOR", std::to_string(k.HiliteColor));
  ini.WriteString(kRoot, "HILITE_LINETYPE", std::to_string(k.HiliteLineType));
  ini.WriteString(kRoot, "GRAFICRGB", g.GraficRgb.str());
  ini.WriteString(kRoot, "GRAFICPALETTE", g.GraficPalette.str());
  ini.WriteString(kRoot, "CURRENTPROJECT", g.CurrentProject.str());
  ini.WriteString(kRoot, "USERNAME", g.UserName.str());
  ini.WriteString(kRoot, "FONTNAME", g.FontName.str());
  for (int key : kPathKeysOut) {
    const int entry = PathKeyEntry(key);
    if (entry < 0) continue;
    Str255 path;
    GetPath(entry, path);
    ini.WriteString(kRoot, ConfigKeyName(key), path.str());
  }
  for (const char* key : {"PATHTEMP", "PATHSWP", "PATHDLSWP"}) ini.WriteString(kRoot, key, folder);
  ini.WriteString(kRoot, "POFPIXHOR_WORLDSIZE", Real(k.PicPixelWorldSize));
  ini.WriteString(kRoot, "POFPIXVER_WORLDSIZE", Real(double(k.PicPixelWorldSize) * k.PicPixelVerRatio));
  ini.WriteString(kRoot, "DONET", g.DoNet ? "TRUE" : "FALSE");
  return ini.UpdateFile();
}

int16_t ElemEdit2DRun(int16_t kind) {
  // The editor takes kinds up to 3; for the others nothing is edited.
  if (kind > 3) return 0;
  int16_t state = 3;
  int phase = 1;
  bool loaded = true;
  do {
    if (phase == 1) {
      state = EditPass(kind, state, loaded);
      if (state == 1) phase = 2;
    }
    if (phase == 2) {
      if (!g_takeOver) {
        // Without the catalogue the result cannot be taken over.
        Str255 t;
        GetMsgText(kMsgUnavailable, t, 255);
        ShowInfoText(t);
        return 0;
      }
      const int16_t answer = g_takeOver(kind);
      if (answer == 2) {
        phase = 1;
        state = 1;
      } else if (answer == 1) {
        phase = 3;
      } else {
        state = answer;
      }
    }
    if (state == 0 && loaded && !CancelConfirmed()) state = 1;
  } while (phase != 3 && state != 0 && state != 2);
  return state;
}
