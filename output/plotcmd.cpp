// The plot command and the job sub-commands.
#include "output/plotcmd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdloop.h"
#include "shell/dbstubs.h"
#include "shell/dialoghooks.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "shell/officelink.h"
#include "shell/plotdev.h"
#include "shell/shelltexts.h"
#include "drivers/include/prnout.h"
#include "drivers/prnout/device.h"
#include "kernel/base/strings.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/palette.h"
#include "kernel/expansion/redraw/redraw.h"
#include "shell/screensetup.h"
#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "output/penfiles.h"
#include "output/plotjob.h"
#include "output/plotmacro.h"
#include "output/plotparam.h"
#include "output/plotrun.h"
#include "output/colourpens.h"
#include "output/pentablecmd.h"
#include "output/plotsheet.h"
#include "output/plotvalues.h"
#include "output/printsettings.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"
#include "kernel/base/restexts.h"
#include "kernel/base/strings.h"

namespace {

// The plot sub-commands as the plot command pushes them, each with its
// argument record: the scale (331) and paper (333) menus with the
// layout-changed byte, the sheet position (337), the job's start (341),
// the plotting run (342), the job's end (343) and the plotter choice (344).
void CallCmd331(uint8_t* layoutChanged, int16_t& result) { CallWithRecord(331, layoutChanged, result); }
void CallCmd333(uint8_t* layoutChanged, int16_t& result) { CallWithRecord(333, layoutChanged, result); }
void CallCmd337(int16_t& result) { CallWithRecord(337, nullptr, result); }
void CallCmd341(void* jobOpen, int16_t& result) { CallWithRecord(341, jobOpen, result); }
void CallCmd342(void* run, int16_t& result) { CallWithRecord(342, run, result); }
void CallCmd343(void* job, int16_t& result) { CallWithRecord(343, job, result); }
void CallCmd344(int16_t& result) { CallWithRecord(344, nullptr, result); }

constexpr int16_t kF1 = 315, kF3 = 317, kF4 = 318, kF5 = 319, kF6 = 320, kF7 = 321, kF8 = 322, kF9 = 323, kF10 = 324, kShiftF1 = 340, kShiftF8 = 347,
                  kExit = 349;

PlotJob g_job;

constexpr int16_t kCmdPaletteFiles = 1088, kMsgPaletteKey = 8500;

constexpr int kResPenFileMissing = 64896, kResPenDbfFailed = 64927;
const TResourceString kPenTableTexts[] = {
    {kResPenFileMissing, "Definiční soubor per připojený k tomuto souboru\r\n<%s>\r\nnebyl nalezen."},
    {kResPenDbfFailed,
     "Definiční soubor per\r\n%s\r\nnebylo možné vytvořit podle dBase databáze\r\n%s\r\npropojené na výkres.\r\n"
     "Bude použit standardní definiční soubor per <%s>."},
};


constexpr int16_t kMsgPdfFiles = 8439;  // ".PDF"

enum : int16_t {
  kStDone = 0, kStMenu = 1, kStEntities = 2, kStValue1 = 5, kStValue2 = 6, kStFile = 17, kStEscape = 19,
  kStOpen = 30, kStClose = 31, kStPlotter = 34, kStTiling = 36, kStParam = 39, kStAttrs = 41, kStAngle = 16,
  kStScale = 3, kStPaper = 4, kStSelect = 7, kStSheet = 8, kStTilesX = 10, kStTilesY = 11, kStCopies = 37,
  kStPreview = 300, kStPreviewWait = 301, kStPalettes = 302, kStPrintInfo = 195, kStPrintSetup = 196,
};

struct PlotState {
  int16_t State, ReturnState, ResumeState;
  uint8_t LayoutChanged;
  uint8_t ToFile, CountTime, UseLayerAttrs, UseLayerAttrsSaved, LayerHasAttrs, TempPenTable;
  int32_t StartTime;
  int16_t LastKey;
  ShortStr<255> OutputFileName, DefaultFileName, ParamFileName, ParamFileStart, ParamFull;
  TPointArgRec pt;
  TIntegerKeysArgRec ik;
  TSelectFileArgRec sel;
  TEscapeArgRec esc;
  TAngleKeysArgRec ak;
  float angle;
  TJobOpenArgs open;
  PlotRunArgs run;
  uint8_t previewShown;
  int32_t DialogResult;
  uint8_t savedRgb[256][3];
  // The selection plotted from state 7, and the tile of a tiled plot
  // (0-based, across then down from the upper left).
  TEntScan Scan;
  TVec3 fence[36];
  TSelectMsgArgRec selEnt;
  int16_t Tile;
  // A tiled plot keeps the sheet of its first tile: each tile's job turns
  // the print device to the tile's page, which the printer page follows.
  float TileSheetW, TileSheetH;
  PlotSheetSizes TileSizes;
  uint8_t DeviceSaved;
  int16_t SavedOrientation, SavedPaperCode;
  int32_t SavedPaperX, SavedPaperY;
};

int TileCount() {
  const TPlotValues& v = PlotValues();
  return std::clamp<int>(v.tilesX, 1, 20) * std::clamp<int>(v.tilesY, 1, 20);
}

// The job sequence starts with the first tile.
int16_t StartJobs(PlotState& s) {
  s.Tile = 0;
  return kStOpen;
}

// The print device's page as it was before a tiled plot, and back after it.
void SaveDevicePage(PlotState& s) {
  s.DeviceSaved = 0;
  if (PlotSettings().oldStyle || PlotSettings().activePort != 6) return;
  char name[256] = {};
  if (GetDefaultPrn(name, int16_t(sizeof name), &s.SavedOrientation, &s.SavedPaperCode) < 0) return;
  s.SavedPaperX = GetPaperSizeX();
  s.SavedPaperY = GetPaperSizeY();
  s.DeviceSaved = 1;
}

void RestoreDevicePage(PlotState& s) {
  if (!s.DeviceSaved) return;
  s.DeviceSaved = 0;
  SetOrientation(s.SavedOrientation);
  SetPaperSize(s.SavedPaperCode);
  SetPaperDimension(s.SavedPaperY, s.SavedPaperX);
}

// The name of tile k's file: the chosen name with "_k" before its
// extension, when the plot has several tiles.
std::string TileFileName(const std::string& name, int tile) {
  if (TileCount() < 2) return name;
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  const std::string suffix = "_" + std::to_string(tile + 1);
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + suffix;
  return name.substr(0, dot) + suffix + name.substr(dot);
}

// The colour preview: the pens' colours as the display palette until a key
// is pressed; the palette in use before comes back from memory.
void ShowPalette() {
  PushPaletteToDevice();
  Redraw();
}

void PreviewStart(PlotState& s) {
  s.previewShown = 0;
  const std::string rgb = WriteTempRgb(PlotValues().colourMode != 0);
  if (rgb.empty()) return;
  for (int c = 0; c < 256; ++c) PaletteGetRGB(c, s.savedRgb[c][0], s.savedRgb[c][1], s.savedRgb[c][2]);
  LoadPaletteFileFrom(rgb);
  plat::DeleteFile(rgb);
  s.previewShown = 1;
  ShowPalette();
}

void PreviewEnd(PlotState& s) {
  if (!s.previewShown) return;
  for (int c = 0; c < 256; ++c) {
    PaletteSetRed(c, s.savedRgb[c][0]);
    PaletteSetGreen(c, s.savedRgb[c][1]);
    PaletteSetBlue(c, s.savedRgb[c][2]);
  }
  s.previewShown = 0;
  ShowPalette();
}

std::string Msg(int n) {
  Str255 t;
  GetMsg(n, t);
  return std::string(t.view());
}

void InfoText(const std::string& oem) { ShowInfoText(ShortStr<255>(oem.substr(0, 255)).b); }

bool PlotterReady() {
  const TPlotSettings& s = PlotSettings();
  return s.current >= 1 && s.activePort != 0;
}

// The dialog style's file types, the driver list of the print settings'
// "Do souboru" (index DrvIndex + 1): the plotter row the job writes
// through and the file's extension. The four HP-GL kinds go through the
// plotter driver, which writes the file itself; the print file goes through
// the print layer, which writes it as a PDF (its row is the Windows driver
// row, described by resource text 64704).
struct TFileType {
  const char* driver;
  int16_t port;
  const char* extension;
};
constexpr TFileType kFileTypes[5] = {
    {"HPGL2D  ", 0, ".plt"}, {"HPGL2E  ", 0, ".plt"}, {"HPGLS   ", 0, ".plt"},
    {"HPGLL   ", 0, ".plt"}, {"WDRIVER ", 6, ".pdf"},
};
const TFileType& FileTypeOf(int32_t drvIndex) { return kFileTypes[std::clamp<int32_t>(drvIndex, 0, 4)]; }

// The dialog style's output as the user chose it in the print settings
// (ANSI), with what it is: "Tiskárna: " and the printer (for the PDF
// printer the file the page goes into), or "Do souboru: " and the file's
// kind. Message 1854, "Plotr: ", is said of plotters only: the written line
// always begins with it, which would call a printer or a file a plotter.
std::string DialogOutputName() {
  const PrintSetupType& p = PrintSetup();
  if (p.Scale == 3)
    return plat::Utf8ToAnsi(std::string("Do souboru: ") + kPrintFileDriverTexts[std::clamp<int32_t>(p.DrvIndex, 0, 4)]);
  const std::string& printer = p.Scale == 0 ? p.PrnName : p.PrnNameTo;
  if (printer.empty()) return plat::Utf8ToAnsi("Tiskárna: není zvolena");
  if (prnout::IsPdfPrinter(printer)) {
    const std::string doc = Dwg() ? std::string(Dwg()->name.view()) : std::string("plot");
    return plat::Utf8ToAnsi("Tiskárna: ") + printer + " (soubor " + doc + ".pdf)";
  }
  return plat::Utf8ToAnsi("Tiskárna: ") + printer;
}

void ShowPlotterInfo() {
  const TPlotSettings& s = PlotSettings();
  // The configured descriptions are ANSI texts; the info line shows OEM.
  // The dialog style's one row stands for whatever the print settings
  // chose: the info line names that, not the row's generic description.
  const bool dialogRow = !s.oldStyle && s.current >= 1 && (s.activePort == 6 || PrintSetup().Scale == 3);
  std::string desc = dialogRow ? plat::CharToOem(DialogOutputName())
                     : s.current >= 1 ? Msg(1854) + plat::CharToOem(s.plotter[s.current - 1].message.view())
                                      : Msg(1854);
  desc.resize(plat::TrimTextRightOf(desc, " ").size());
  // A sheet the print settings' paper cannot hold is said on the same line.
  const std::string larger = SheetLargerThanPaperText();
  InfoText(desc + "." + (larger.empty() ? std::string() : plat::Utf8ToOem(" Pozor: " + larger + ".")));
}

// Slot 1 becomes the row of the dialog style's file type `drvIndex` (0..4):
// its driver and port kind; `DriverFile` tells the job whether the plotter
// driver writes the file.
void UseFileTypeRow(int32_t drvIndex) {
  const TFileType& t = FileTypeOf(drvIndex);
  TPlotSettings& p = PlotSettings();
  TPlotterConfig& c = p.plotter[0];
  c = TPlotterConfig{};
  c.name = t.driver;
  c.port = t.port;
  std::string text = plat::Utf8ToAnsi(kPrintFileDriverTexts[std::clamp<int32_t>(drvIndex, 0, 4)]);
  if (t.port == 6) GetResourceString(kResPrintDialogDevice, text);
  c.message = text;
  c.usable = true;
  p.current = 1;
  p.activePort = t.port;
  if (KernelGlobals) KernelGlobals->PlotCurrent = 1;
  PrintSetup().DriverFile = t.port == 0 ? 1 : 0;
}

// The file a to-file job of the dialog style writes: the chosen name with
// the file type's extension (the print layer writes the print file as
// "<name>.pdf" beside it). The written rule takes the chosen name as it
// stands; the driver list decided what the file holds, and a name whose
// extension said otherwise would hide an HP-GL file behind ".pdf".
std::string ToFileTarget(const std::string& chosen) {
  if (PlotSettings().oldStyle || PrintSetup().Scale != 3 || chosen.empty()) return chosen;
  const size_t slash = chosen.find_last_of("/\\");
  const size_t dot = chosen.find_last_of('.');
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExt ? chosen.substr(0, dot) : chosen) + FileTypeOf(PrintSetup().DrvIndex).extension;
}

bool LayerHasBothAttrs() {
  TLyrRec l;
  if (!GetLyr(DwgCurLayer(), l)) return false;
  TAtrRec a;
  ShortStr<kAtrNameLen> n1, n2;
  AtrNameFromMsg(n1.b, 2241, nullptr);
  AtrNameFromMsg(n2.b, 2242, nullptr);
  return AtrFind(l.firstAtr, n1, a) && AtrFind(l.firstAtr, n2, a);
}

void MainMenu(bool tempPen) {
  const TPlotValues& v = PlotValues();
  const int16_t port = PlotSettings().activePort;
  ClearFunctionKeys();
  if (port != 0) SetFunctionKeyMsg(1, 3390, true);
  if (tempPen) SetFunctionKeyMsg(2, 4897, true);
  if (port != 6) SetFunctionKeyMsg(3, 3466, true);
  SetFunctionKeyMsg(4, 3392, true);
  if (PlotSettings().oldStyle) SetFunctionKeyMsg(5, 3396, true);
  if (PlotSettings().oldStyle) SetFunctionKeyMsg(6, 3393, true);
  SetFunctionKeyMsg(7, 3395, true);
  SetFunctionKeyMsg(8, 3399, true);
  SetFunctionKeyMsg(9, 3400, true);
  SetFunctionKeyMsg(10, 3778, true);
  // The palette files of the screen (command 1088) beside the pens' colours.
  if (CommandBuilt(kCmdPaletteFiles)) SetFunctionKeyMsg(11, kMsgPaletteKey, true);
  SetToggleKeyMsg(12, 4269, v.rotated != 0, true);
  SetToggleKeyMsg(13, 3460, v.colourMode != 0, true);
  if (v.colourMode) SetToggleKeyMsg(14, 3894, v.colourKind == 2, true);
  if (v.colourMode && v.colourKind == 1) SetToggleKeyMsg(16, 3803, v.colourOption != 0, true);
  if (PlotDevice().PlotCapabilities & 0x08) SetFunctionKeyMsg(17, 4076, true);
  SetFunctionKeyMsg(18, 3754, true);
  SetExitKey();
  ShowMenuName(1);
  PromptMsg(169);
}

void TilingMenu(const PlotState& s) {
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, 3719, true);
  SetToggleKeyMsg(5, 4190, !s.ParamFileName.empty(), true);
  SetToggleKeyMsg(6, 4277, s.UseLayerAttrs != 0, true);
  SetExitKey();
  ShowMenuName(531);
  PromptMsg(690);
}

// The sheet, the window and the run's arguments from the drawing's plot values.
void PrepareRun(PlotState& s) {
  const TPlotValues& v = PlotValues();
  const PlotSheetSizes z = s.TileSizes;
  const float w = z.sheetW, h = z.sheetH;
  PlotRunArgs& a = s.run;
  a = PlotRunArgs{};
  a.Job = &g_job;
  a.KindIs1 = v.colourKind == 1;
  a.Option = v.colourOption;
  a.ColourOn = v.colourMode;
  a.PaperMin = TVec3{0, 0, 0};
  a.PaperMax = TVec3{w, h, 0};
  // A tiled plot sends one tile of the sheet per job: its part of the
  // window at the same scale onto a sheet of the tile's size.
  const int nx = std::clamp<int>(v.tilesX, 1, 20), ny = std::clamp<int>(v.tilesY, 1, 20);
  const int ix = s.Tile % nx, iy = s.Tile / nx;
  const float ww = z.windowW / nx, wh = z.windowH / ny;
  a.PaperMax = TVec3{w / nx, h / ny, 0};
  // The tile's centre on the sheet, turned with the sheet onto the drawing.
  const float dx = -z.windowW / 2 + (ix + 0.5f) * ww, dy = z.windowH / 2 - (iy + 0.5f) * wh;
  const float c = v.rotated ? std::cos(-v.angle) : 1.0f, sn = v.rotated ? std::sin(-v.angle) : 0.0f;
  const float cx = v.centreX + dx * c - dy * sn, cy = v.centreY + dx * sn + dy * c;
  a.WindowMin = TVec3{cx - ww / 2, cy - wh / 2, 0};
  a.WindowMax = TVec3{cx + ww / 2, cy + wh / 2, 0};
  a.Origin = TVec3{cx, cy, 0};
  a.Scan = s.ReturnState == kStSelect ? &s.Scan : nullptr;
  a.Angle = v.rotated ? v.angle : 0;  // stored negated: the drawing turns against the sheet
  a.ParamFileName = s.ParamFull.view();
  a.UseLayerAttrs = s.UseLayerAttrs;
}

void OpenJob(PlotState& s) {
  LoadKernelPenAssignments();
  if (s.Tile == 0) s.StartTime = ClockSeconds();  // a tiled plot's time counts from its first tile
  const TPlotValues& v = PlotValues();
  if (s.Tile == 0) {
    PaperSizeOf(v.paperIndex, s.TileSheetW, s.TileSheetH, v.customW, v.customH, !PlotSettings().oldStyle);
    s.TileSizes = PlotSheetSizesNow();
    if (TileCount() > 1) SaveDevicePage(s);
  }
  const float w = s.TileSheetW, h = s.TileSheetH;
  s.open = TJobOpenArgs{};
  s.open.job = &g_job;
  s.open.strokeValue = v.jobValue2 > 0 ? v.jobValue2 : 1;
  s.open.firstValue = v.jobValue1;
  const int nx = std::clamp<int>(v.tilesX, 1, 20), ny = std::clamp<int>(v.tilesY, 1, 20);
  s.open.sheetW = w / nx;
  s.open.sheetH = h / ny;
  s.open.toFile = s.ToFile;
  if (s.ToFile) s.open.fileName = TileFileName(std::string(s.OutputFileName.view()), s.Tile);
  s.open.docSuffix = TileCount() > 1 ? "_" + std::to_string(s.Tile + 1) : std::string();
  s.open.copies = v.copies > 0 ? v.copies : 1;
}

// The job's time on the info line: message 1758 and hh:mm:ss.
void ShowPlotTime(int32_t secs) { InfoText(Msg(1758) + FormatHms(secs)); }

void UseWindowsDriverRow();

// After a job of the dialog style, a file written or not, and after a
// print left: the Windows driver row again, through which the next print
// goes (a print file's row included, whose description is the file's).
void DialogRowBack() {
  if (PlotSettings().oldStyle || PlotSettings().current != 1) return;
  PlotSettings().current = 0;
  UseWindowsDriverRow();
  PrintSetup().DriverFile = 0;
}

// The file a job wrote and its folder (the dialog's ANSI name), for the
// info line (OEM); a plot of several tiles names its first and last file.
std::string WrittenFileText(const PlotState& s) {
  const std::string chosen(s.OutputFileName.view());
  const int tiles = TileCount();
  const std::string name = tiles > 1 ? TileFileName(chosen, 0) : chosen;
  const size_t slash = name.find_last_of("/\\");
  auto leafOf = [](const std::string& n) {
    const size_t at = n.find_last_of("/\\");
    return at == std::string::npos ? n : n.substr(at + 1);
  };
  const std::string folder = slash == std::string::npos ? std::string(".") : name.substr(0, std::max<size_t>(slash, 1));
  const std::string where = plat::Utf8ToOem(" ve složce ") + plat::CharToOem(folder);
  if (tiles > 1)
    return plat::Utf8ToOem("soubory ") + plat::CharToOem(leafOf(name)) + plat::Utf8ToOem(" až ") +
           plat::CharToOem(leafOf(TileFileName(chosen, tiles - 1))) + where;
  return plat::Utf8ToOem("soubor ") + plat::CharToOem(leafOf(name)) + where;
}

void CloseReport(PlotState& s) {
  const int32_t secs = ElapsedSeconds(s.StartTime, ClockSeconds());
  if (g_job.Status == 0) {
    // A file written says which and where, beside the time.
    if (s.ToFile) InfoText(Msg(1758) + FormatHms(secs) + plat::Utf8ToOem(", ") + WrittenFileText(s));
    else ShowPlotTime(secs);
  }
  if (s.CountTime) PlotValues().plotSeconds += secs;
  s.ToFile = 0;
  DialogRowBack();
}

// The answer of the last sub-command, by state.
void Step(PlotState& s) {
  switch (s.State) {
    case kStMenu: {
      if (s.pt.resultKind != 2) return;  // only function keys
      const int16_t key = s.pt.keyCode;
      TPlotValues& v = PlotValues();
      switch (key) {
        case kF1:
          if (!PlotterReady()) return;
          // "Do souboru" of the print settings: the file's name first, its
          // kind the driver chosen there.
          if (!PlotSettings().oldStyle && PrintSetup().Scale == 3) {
            UseFileTypeRow(PrintSetup().DrvIndex);
            s.CountTime = 1, s.ToFile = 1, s.State = kStFile;
            return;
          }
          s.ReturnState = kStMenu, s.ResumeState = kStEntities, s.ToFile = 0, s.CountTime = 1;
          // The dialog style first shows what is going to be printed.
          s.State = !PlotSettings().oldStyle && DialogHooks().showPrintInfo ? kStPrintInfo : StartJobs(s);
          return;
        case kF3: s.CountTime = 1, s.State = kStFile; return;
        case kKeyF2:
          if (s.TempPenTable) s.State = kStPreview;
          return;
        case kKeyShiftF7:
          if (PlotDevice().PlotCapabilities & 0x08) s.State = kStCopies;
          return;
        case kF4: s.State = kStScale; return;
        case kF5:
          if (PlotSettings().oldStyle) s.State = kStPaper;
          return;
        case kF8: s.State = kStSelect; return;
        case kF9: s.ReturnState = kStMenu, s.State = kStSheet; return;
        case kF6:
          if (PlotSettings().oldStyle) s.State = kStValue1;
          return;
        case kF7: s.State = kStValue2; return;
        case kF10: s.State = kStTiling; return;
        case kKeyShiftF2:
          v.rotated = !v.rotated;
          InfoMsg(v.rotated ? 1253 : 1254);
          if (v.rotated) s.State = kStAngle;
          return;
        case kKeyShiftF3:
          v.colourMode = !v.colourMode;
          InfoMsg(v.colourMode ? (v.colourKind == 1 ? 1106 : 177) : (v.colourKind == 1 ? 1107 : 178));
          return;
        case kKeyShiftF4:
          if (v.colourMode) {
            v.colourKind = v.colourKind == 1 ? 2 : 1;
            InfoMsg(v.colourKind == 2 ? 1592 : 1591);
          }
          return;
        case kKeyShiftF6:
          if (v.colourKind == 1 && v.colourMode) {
            v.colourOption = !v.colourOption;
            InfoMsg(v.colourOption ? 12 : 13);
          }
          return;
        case kShiftF8: s.State = kStPlotter; return;
        case kShiftF1:
          if (CommandBuilt(kCmdPaletteFiles)) s.State = kStPalettes;
          return;
        case kExit: s.State = kStDone; return;
        default:
          // A function key the menu does not offer does nothing; other
          // keys go to the global keys (view changes and the like).
          if ((key >= kF1 && key <= kF10) || (key >= kShiftF1 && key <= kExit)) return;
          ShowPlotterInfo();
          s.ReturnState = kStMenu;
          s.LastKey = key;
          s.State = kStEscape;
          return;
      }
    }
    case kStEntities: s.State = kStClose; return;
    case kStPrintInfo:
      if (s.DialogResult == 1 && !PlotSettings().oldStyle) {
        // The print settings may have been changed from the dialog: the
        // output is the one they name now. "Do souboru" chosen there asks
        // for the file first; a printer chosen instead of a file prints
        // through the Windows driver row.
        const PrintSetupType& p = PrintSetup();
        if (p.Scale == 3 && !s.ToFile) {
          UseFileTypeRow(p.DrvIndex);
          s.CountTime = 1, s.ToFile = 1, s.State = kStFile;
          return;
        }
        if (p.Scale < 3 && s.ToFile) {
          s.ToFile = 0;
          DialogRowBack();
        }
      }
      s.State = s.DialogResult == 1 ? StartJobs(s) : s.DialogResult == 10 ? kStPrintSetup : kStMenu;
      if (s.State == kStMenu) DialogRowBack();
      return;
    case kStPrintSetup: s.State = kStPrintInfo; return;
    case kStScale:
    case kStPaper:
      if (s.State == kStScale) InfoText(Msg(171) + PlotScaleName(PlotScaleIndex()));
      s.ReturnState = kStMenu;
      s.State = s.LayoutChanged ? kStSheet : kStMenu;
      return;
    case kStSheet:
      s.LayoutChanged = 0;
      s.State = s.ReturnState;
      return;
    case kStTilesX: s.State = kStTilesY; return;
    case kStCopies: {
      TPlotValues& v = PlotValues();  // packed: its fields are not bound to references
      if (v.copies < 1) v.copies = 1;
      s.State = kStMenu;
      return;
    }
    case kStPreview: s.State = s.previewShown ? kStPreviewWait : kStMenu; return;
    case kStPalettes: s.State = kStMenu; return;
    case kStPreviewWait:
      PreviewEnd(s);
      s.State = kStMenu;
      return;
    case kStTilesY: {
      TPlotValues& v = PlotValues();
      v.tilesX = std::clamp<int16_t>(int16_t(v.tilesX), 1, 20);
      v.tilesY = std::clamp<int16_t>(int16_t(v.tilesY), 1, 20);
      s.LayoutChanged = 1;
      s.State = kStTiling;
      return;
    }
    case kStValue1:
    case kStValue2: s.State = kStMenu; return;
    case kStFile: {
      if (s.sel.status != 0) {
        s.State = s.sel.endKey == kExit ? kStMenu : kStFile;
        if (s.State == kStMenu) DialogRowBack();
        return;
      }
      const std::string name = ToFileTarget(std::string(s.OutputFileName.view()));
      s.OutputFileName = name;
      std::error_code ec;
      if (std::filesystem::exists(plat::OsPath(name), ec) && CmdLoop().host) {
        // The question is an OEM text, as the info line below; the dialog's
        // name is ANSI.
        std::string q = plat::Utf8ToOem("Tiskový soubor <") + plat::CharToOem(name) +
                        plat::Utf8ToOem(">\r\njiž existuje!\r\nPřejete si jej přepsat?");
        if (!CmdLoop().host->AskYesNo(q)) return;  // the file dialog again
      }
      s.ReturnState = kStMenu, s.ResumeState = kStEntities, s.ToFile = 1;
      InfoText(Msg(635) + plat::CharToOem(name) + Msg(181));
      // The dialog style shows what is going to be printed, then prints.
      s.State = !PlotSettings().oldStyle && DialogHooks().showPrintInfo ? int16_t(kStPrintInfo) : StartJobs(s);
      return;
    }
    case kStEscape: s.State = s.ReturnState; return;
    case kStOpen:
      if (s.open.result != 0) {
        RestoreDevicePage(s);
        s.State = kStMenu;
        s.ResumeState = 0;
      } else {
        s.State = s.ResumeState;
      }
      return;
    case kStClose:
      // The next tile, while the jobs go well.
      if (g_job.Status == 0 && s.Tile + 1 < TileCount()) {
        ++s.Tile;
        s.State = kStOpen;
        return;
      }
      CloseReport(s);
      RestoreDevicePage(s);
      s.Tile = 0;
      s.State = s.ReturnState;
      return;
    case kStSelect:
      s.LayoutChanged = 1;
      if (s.selEnt.resultKind == 0) {
        s.ReturnState = kStSelect, s.ResumeState = kStEntities, s.ToFile = 0;
        s.State = StartJobs(s);
      } else if (s.selEnt.key == kExit) {
        s.ReturnState = kStMenu;
        s.State = kStMenu;
      }
      return;
    case kStPlotter: s.State = kStMenu; return;
    case kStTiling: {
      if (s.pt.resultKind != 2) return;
      const int16_t key = s.pt.keyCode;
      if (key == kF1) s.ReturnState = kStTiling, s.State = kStTilesX;
      else if (key == kKeyF5) s.State = kStParam;
      else if (key == kF6) s.State = kStAttrs;
      else if (key == kExit) s.ReturnState = kStMenu, s.State = s.LayoutChanged ? kStSheet : kStMenu;
      else if ((key >= kF1 && key <= kF10) || (key >= kShiftF1 && key <= kExit)) return;
      else s.ReturnState = kStTiling, s.LastKey = key, s.State = kStEscape;
      return;
    }
    case kStParam: {
      if (s.sel.status != 0) {
        s.State = kStTiling;
        return;
      }
      s.UseLayerAttrs = 1;
      PlotParamKeywords kw;
      LoadPlotParamKeywords(kw);
      // The name keeps its folder; the file is checked again by the run.
      s.ParamFull = s.ParamFileName.view();
      s.State = ReadPlotParamFile(std::string(s.ParamFull.view()), kw) ? kStMenu : kStTiling;
      return;
    }
    case kStAttrs: s.State = kStTiling; return;
    case kStAngle:
      PlotValues().angle = -s.angle;  // stored negated
      s.State = kStMenu;
      return;
    default: s.State = kStDone; return;
  }
}

// What the state shows or asks for.
int16_t Display(PlotState& s) {
  int16_t result = kResultDone;
  switch (s.State) {
    case kStMenu:
      MainMenu(s.TempPenTable != 0);
      DrawPlotSheetOutline();
      CallGetPoint(5, s.pt, result);
      return result;
    case kStScale:
    case kStPaper:
      ErasePlotSheetOutline();
      if (s.State == kStScale) CallCmd331(&s.LayoutChanged, result);
      else CallCmd333(&s.LayoutChanged, result);
      return result;
    case kStSheet:
      ClearFunctionKeys();
      SetExitKey();
      CallCmd337(result);
      return result;
    case kStSelect:
      ErasePlotSheetOutline();
      ClearFunctionKeys();
      SetExitKey();
      ShowMenuName(152);
      ScanInit(s.Scan);
      CallSelectEntities(164, &s.Scan, s.fence, result, s.selEnt);
      return result;
    case kStTilesX:
      ErasePlotSheetOutline();
      ShowMenuName(472);
      CallGetIntegerKeys(1108, &PlotValues().tilesX, 1, 1, s.ik, result);
      return result;
    case kStTilesY:
      CallGetIntegerKeys(1109, &PlotValues().tilesY, 1, 1, s.ik, result);
      return result;
    case kStCopies:
      CallGetIntegerKeys(2141, &PlotValues().copies, 2, 1, s.ik, result);
      return result;
    case kStPrintInfo:
      s.DialogResult = DialogHooks().showPrintInfo ? DialogHooks().showPrintInfo() : 2;
      ResultIdle(result);
      return result;
    case kStPrintSetup:
      if (DialogHooks().showPrintSetup) DialogHooks().showPrintSetup();
      LoadPrintSettings(true);
      PlotValues().copies = PrintCopies() > 0 ? PrintCopies() : 1;
      ResultIdle(result);
      return result;
    case kStPreview:
      PreviewStart(s);
      ResultIdle(result);
      return result;
    case kStPalettes:
      ErasePlotSheetOutline();
      CallWithRecord(kCmdPaletteFiles, nullptr, result);
      return result;
    case kStPreviewWait:
      ClearFunctionKeys();
      SetExitKey();
      PromptMsg(281);
      CallGetPoint(5, s.pt, result);
      return result;
    case kStEntities:
      ClearFunctionKeys();
      SetExitKey();
      PrepareRun(s);
      CallCmd342(&s.run, result);
      return result;
    case kStValue1:
      ShowMenuName(146);
      CallGetIntegerKeys(172, &PlotValues().jobValue1, 2, 1, s.ik, result);
      return result;
    case kStValue2:
      ShowMenuName(148);
      CallGetIntegerKeys(174, &PlotValues().jobValue2, 2, 1, s.ik, result);
      return result;
    case kStFile: {
      ClearFunctionKeys();
      ShowMenuName(219);
      const TPlotSettings& p = PlotSettings();
      std::string def = p.current >= 1 ? std::string(p.plotter[p.current - 1].output.view()) : std::string();
      def.resize(plat::TrimTextRightOf(def, " ").size());
      // The dialog style's file is named after the drawing, whatever its
      // kind; the print file's dialog offers PDF files. (The written rule
      // offers the plotter table's file name for port kind 0 and filter 158
      // for every kind: for "Do souboru" that name is the HP-GL plotter's
      // own output, not the user's drawing, and the print file is a PDF.)
      const bool dialogFile = !p.oldStyle && PrintSetup().Scale == 3;
      if ((p.activePort != 0 || dialogFile) && Dwg()) def = std::string(Dwg()->name.view());
      s.DefaultFileName = def;
      s.OutputFileName = def;
      const int16_t filter = dialogFile && FileTypeOf(PrintSetup().DrvIndex).port == 6 ? kMsgPdfFiles : 158;
      // A save dialog (dialog kind word 2): the file is a new one. Without
      // it the dialog was an open dialog, which takes no new name.
      if (KernelGlobals) KernelGlobals->FileDialogKind = 2;
      CallSelectFile(s.DefaultFileName.b, filter, 9, 179, s.OutputFileName.b, 1, 2, 0, s.sel, result);
      return result;
    }
    case kStEscape:
      CallGlobalEscape(s.LastKey, s.esc, result);
      return result;
    case kStOpen:
      OpenJob(s);
      CallCmd341(&s.open, result);
      return result;
    case kStClose:
      CallCmd343(&g_job, result);
      return result;
    case kStPlotter:
      CallCmd344(result);
      return result;
    case kStTiling:
      TilingMenu(s);
      CallGetPoint(5, s.pt, result);
      return result;
    case kStParam:
      if (!s.ParamFileName.empty()) {
        s.ParamFileName = "";
        s.ParamFull = "";
        s.UseLayerAttrs = s.UseLayerAttrsSaved;
        s.LayerHasAttrs = 0;
        s.sel.status = 2;
        ResultIdle(result);
        return result;
      }
      s.LayerHasAttrs = LayerHasBothAttrs();
      if (!s.LayerHasAttrs) {
        InfoMsg(2718);
        s.sel.status = 2;
        ResultIdle(result);
        return result;
      }
      CallSelectFile(s.ParamFileStart.b, 2441, 9, 2442, s.ParamFileName.b, 1, 1, 0, s.sel, result);
      return result;
    case kStAttrs:
      if (s.ParamFileName.empty()) {
        if (s.UseLayerAttrs) {
          s.UseLayerAttrs = 0;
          InfoMsg(2721);
        } else if (LayerHasBothAttrs()) {
          s.UseLayerAttrs = 1;
          InfoMsg(2720);
        } else {
          InfoMsg(2718);
        }
        s.UseLayerAttrsSaved = s.UseLayerAttrs;
      }
      ResultIdle(result);
      return result;
    case kStAngle:
      s.angle = -PlotValues().angle;
      CallGetAngleKeys(330, &s.angle, 0, s.ak, result);
      return result;
    default:
      ErasePlotSheetOutline();
      ShowPlotterInfo();
      SetRunPenFile("");
      return kResultDone;
  }
}

void PenTableBox(int res, const std::vector<std::string>& values) {
  std::string pattern;
  GetResourceString(res, pattern);
  if (CmdLoop().host) CmdLoop().host->ShowErrorBox(FormatResText(pattern, values));
}

// The drawing's pen table kept as a dBase table ("PENFILE"): turned into a
// pen file in the user's temporary folder, which serves as the pen table
// while the command runs (the drawing keeps its own); true when that was
// done. Pen tables that cannot be found or converted are named in a box,
// and the pen table in place serves.
bool PreparePenTableFromDbf() {
  SetRunPenFile("");
  if (!DrawingHasPenTableAttr()) return false;
  std::string dbf, table;
  PenTableDbfPath(dbf, table);
  if (PenFileExists(table)) return false;
  std::error_code ec;
  if (!table.empty() && std::filesystem::is_regular_file(plat::OsPath(dbf), ec)) {
    std::string folder = TempPenPath();
    folder.resize(folder.size() - std::min(folder.size(), std::string("TEMP.PEN").size()));
    const std::string pen = ConvertPenDbfToPen(dbf, table, folder);
    if (!pen.empty()) {
      SetRunPenFile(pen);
      return true;
    }
    PenTableBox(kResPenDbfFailed, {PathFolder(22) + table + ".PEN", dbf, plat::AnsiUpper(plat::OemToChar(Msg(6800)))});
    return false;
  }
  std::string v;
  if (PrintAtrGetStr("VX-PenTable", v) && !v.empty()) {
    if (v.find('/') == std::string::npos && v.find('\\') == std::string::npos) {
      if (v.find('.') == std::string::npos) v += ".pen";
      v = PathFolder(22) + v;
    }
    if (!std::filesystem::is_regular_file(plat::OsPath(v), ec)) PenTableBox(kResPenFileMissing, {v});
    return false;
  }
  PenTableBox(kResPenFileMissing, {dbf});
  return false;
}

// The dialog style prints through the print layer: the Windows driver row
// in slot 1 when the start-up left no plotter.
void UseWindowsDriverRow() {
  TPlotSettings& p = PlotSettings();
  if (p.oldStyle || p.current >= 1) return;
  TPlotterConfig& c = p.plotter[0];
  c = TPlotterConfig{};
  c.name = "WDRIVER ";
  c.port = 6;
  std::string text;
  GetResourceString(kResPrintDialogDevice, text);
  c.message = text;
  c.usable = true;
  p.current = 1;
  p.activePort = 6;
  if (KernelGlobals) KernelGlobals->PlotCurrent = 1;
}

}  // namespace

bool PlotSetupFromDrawing(const TPlotSetupChoice& choice) {
  TPlotValues& v = PlotValues();
  if (!v.jobValue2) v.jobValue2 = 1;
  // A drawing without a plot scale of its own takes the working scale.
  if (v.scaleIndex == 0) v.scaleIndex = PlotScaleIndex();
  // The driver's pen file from the drawing's pen table.
  RegisterResourceStrings(kPenTableTexts, int(std::size(kPenTableTexts)));
  if (!choice.penTableChosen) PreparePenTableFromDbf();
  const bool pens = WriteTempPen(v.colourMode != 0);
  // The dialog style prints with the settings the drawing carries.
  if (choice.printSettings && !PlotSettings().oldStyle) {
    LoadPrintSettings(true);
    v.copies = PrintCopies() > 0 ? PrintCopies() : 1;
  }
  return pens;
}

namespace {

int16_t CmdPlot(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<PlotState> kPrompts{
      [](PlotState& s, void*) -> int16_t {
        UseWindowsDriverRow();
        const bool ready = PlotSettings().current >= 1;
        if (ready) {
          s.TempPenTable = PlotSetupFromDrawing(TPlotSetupChoice{}) ? 1 : 0;
          if (!s.TempPenTable) InfoText(Msg(6816) + PenFilePath());
        }
        if (ready) ShowPlotterInfo();
        else InfoMsg(2060);
        s.LayoutChanged = 1;
        s.State = ready ? kStMenu : kStDone;
        return Display(s);
      },
      [](PlotState& s) -> int16_t {
        Step(s);
        return Display(s);
      },
      [](PlotState& s) {
        s.State = kStDone;
        PreviewEnd(s);
        ErasePlotSheetOutline();
        if (g_job.open) PlotJobEnd(g_job);
        DialogRowBack();
        RestoreDevicePage(s);
        SetRunPenFile("");
      }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

// 341: opens the job; the start result goes into the argument record.
void JobOpen(void* arg) {
  if (!arg) return;
  TJobOpenArgs& a = *static_cast<TJobOpenArgs*>(arg);
  a.result = PlotJobStart(a.firstValue, a.strokeValue, a.toFile, a.sheetW, a.sheetH,
                          std::string(a.fileName.view()), a.copies, *a.job, std::string(a.docSuffix.view()));
  PromptMsg(161);
}

int16_t CmdJobOpen(uint8_t mode, void*, void* arg) {
  static constexpr TCmdAtOnce kJobOpen{JobOpen, 1};
  return RunCmdAtOnce(kJobOpen, mode, arg);
}

// 343: closes the job and its port.
void JobClose(void* arg) {
  if (!arg) return;
  PlotJob& job = *static_cast<PlotJob*>(arg);
  PlotJobEnd(job);
  if (job.Status == 0) {
    const int32_t scale = PrintSetup().Scale;
    OfficeLinkPlotEnded(job.ToFile != 0, job.FileName, scale == 1 || scale == 2);
  }
  PlotPortDrain(job);
  PlotPortClose(job);
}

int16_t CmdJobClose(uint8_t mode, void*, void* arg) {
  static constexpr TCmdAtOnce kJobClose{JobClose, 1};
  return RunCmdAtOnce(kJobClose, mode, arg);
}

// 344: makes one of the configured plotters the current one.
struct ChooseState {
  int16_t chosen;
  uint8_t started;
  TPointArgRec pt;
};

void ChooseDisplay(ChooseState& s) {
  const TPlotSettings& p = PlotSettings();
  ClearFunctionKeys();
  for (int i = 1; i <= p.count && i <= kPlotters; ++i) SetToggleKeyMsg(int16_t(i), int16_t(3956 + i), i == s.chosen, true);
  SetExitKey();
  ShowMenuName(507);
  std::string desc = s.chosen >= 1 ? plat::CharToOem(p.plotter[s.chosen - 1].message.view()) : std::string();
  desc.resize(plat::TrimTextRightOf(desc, " ").size());
  // A sheet the print settings' paper cannot hold is said on the same line.
  const std::string larger = SheetLargerThanPaperText();
  InfoText(Msg(1854) + desc + "." + (larger.empty() ? std::string() : plat::Utf8ToOem(" Pozor: " + larger + ".")));
  PromptMsg(1911);
}

int16_t CmdChoosePlotter(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<ChooseState> kPrompts{
      [](ChooseState& s, void*) -> int16_t {
        int16_t result = kResultDone;
        s.chosen = PlotSettings().current;
        ChooseDisplay(s);
        CallGetPoint(5, s.pt, result);
        return result;
      },
      [](ChooseState& s) -> int16_t {
        int16_t result = kResultDone;
        TPlotSettings& p = PlotSettings();
        if (s.pt.resultKind == 2) {
          const int16_t key = s.pt.keyCode;
          const int slot = key >= kF1 && key <= kF10 ? key - kF1 + 1 : 0;
          if (key == kExit) {
            if (s.chosen >= 1) {
              const TPlotterConfig& c = p.plotter[s.chosen - 1];
              p.current = s.chosen;
              if (KernelGlobals) KernelGlobals->PlotCurrent = s.chosen;
              p.activePort = c.port;
              p.activeLocation = c.location;
              p.activeHandshake = c.handshake;
              p.activePaper = c.paper;
              PlotterQuery();
            }
            return kResultDone;
          }
          if (slot >= 1 && slot <= p.count && slot <= kPlotters && p.plotter[slot - 1].usable) s.chosen = int16_t(slot);
        }
        ChooseDisplay(s);
        CallGetPoint(5, s.pt, result);
        return result;
      }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

}  // namespace

PlotJob& CurrentPlotJob() { return g_job; }

int32_t ClockSeconds() { return MsecOfDay() / 1000; }

int32_t ElapsedSeconds(int32_t start, int32_t end) {
  if (end < start) end += 86400;
  return end - start;
}

std::string FormatHms(int32_t seconds) {
  char t[32];
  std::snprintf(t, sizeof t, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return t;
}

namespace {
// A job's errors (a file or device that cannot be opened, a write that
// failed, a device that stopped answering) in a box: a failed plot never
// passes for a finished one.
class TPlotErrorBoxes : public IPlotJobPort {
 public:
  void ErrorBox(const std::string& text) override {
    std::string caption;
    GetResourceString(kResCaption, caption);
    plat::MessageBox(text, caption, plat::MB_OK | plat::MB_ICONERROR);
  }
};
TPlotErrorBoxes g_plotErrors;
}  // namespace

void RegisterPlotCommands() {
  PlotValuesRegister();
  PlotJobSetPort(&g_plotErrors);
  // The state records hold pointers and matrices: on the heap.
  const TCmdEntry table[] = {
      {330, OnHeap<CmdPlot>},       {341, CmdJobOpen}, {342, OnHeap<CmdPlotRun>}, {343, CmdJobClose},
      {344, OnHeap<CmdChoosePlotter>},
  };
  RegisterCommands(table, int(std::size(table)));
  RegisterPlotMacroSubCommands();
  RegisterPlotMacroBuiltins();
  RegisterPlotSheetCommand();
  RegisterPlotLayoutCommands();
  RegisterColourPensCommand();
  RegisterPenTableCommand();
}
