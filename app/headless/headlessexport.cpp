// The export and the thumbnailer without a window.
//
// Both start the kernel from the station as the program does (phase 1 of
// the start: records, messages, settings, paths, station, plot devices)
// without the instance guard and without the main form, open the drawing
// read-only (the file is never changed), and make the output:
//   pdf                       the print layer, as Soubor > Tisk to the PDF printer
//   hpgl2, hpgl, ps, eps      the plotter driver library into a file
//   svg, png                  the same plot caught in front of the driver
//                             (strokepicture.h) and written as a page
//   dxf                       the DXF writer of the exchange
//   ifc, glb                  the building model writers of the exchange
// Every output is written to a scratch name in the output's folder and
// renamed over the output when whole, so a failed run leaves an older file
// as it was. The run works in a child process that the program watches: an
// ending signal (SIGTERM, SIGHUP, SIGINT) stops it wherever it is, and
// every scratch file it made goes with it.
//
// Names: the output and its folder are the file system's (UTF-8, native);
// the kernel's writers (the plot driver, the print layer, the exchange)
// take platform texts (ANSI), which carry every letter of a Czech name, so
// a name the code page cannot carry is refused before the run.
#include "app/headless/headlessexport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/headless/strokepicture.h"
#include "shell/libbindings.h"
#include "shell/cmdlineopts.h"
#include "shell/cmdstate.h"
#include "shell/plotdev.h"
#include "shell/screensetup.h"
#include "shell/startup.h"
#include "shell/workstart.h"
#include "exchange/dxfexport.h"
#include "exchange/ifc/gltfexport.h"
#include "exchange/ifc/ifcexport.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/palette.h"
#include "kernel/base/paths.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/fontstore.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/dwgstate.h"
#include "kernel/database/layers.h"
#include "kernel/database/records.h"
#include "kernel/expansion/extents.h"
#include "libs/vxformat/page0.h"
#include "shell/dwgload.h"
#include "output/penfiles.h"
#include "output/plotcmd.h"
#include "output/plotjob.h"
#include "output/plotrun.h"
#include "output/plotsheet.h"
#include "output/plotvalues.h"
#include "output/printsettings.h"
#include "platform/sys/endsignals.h"
#include "platform/sys/files.h"
#include "platform/sys/path.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/sys/runlimits.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

enum class Kind { Pdf, Plot, Svg, Png, Dxf, Ifc, Glb };

struct Format {
  const char* name;
  Kind kind;
  const char* driver;  // the plotter driver's name (plot kinds)
};

const Format kFormats[] = {
    {"pdf", Kind::Pdf, "WDRIVER"}, {"svg", Kind::Svg, "WDRIVER"},  {"png", Kind::Png, "WDRIVER"},
    {"dxf", Kind::Dxf, nullptr},   {"hpgl2", Kind::Plot, "HPGL2D"}, {"hpgl", Kind::Plot, "HPGLL"},
    {"ps", Kind::Plot, "PS"},      {"eps", Kind::Plot, "EPS"},      {"ifc", Kind::Ifc, nullptr},
    {"glb", Kind::Glb, nullptr},
};

// The run's work folder: this prefix, the run's process id, a unique end.
const char kWorkFolderPrefix[] = "archdesk-vyvoz-";

const Format* FindFormat(const std::string& name) {
  for (const Format& f : kFormats)
    if (name == f.name) return &f;
  return nullptr;
}

std::string Quoted(const std::string& s) { return "\u201E" + s + "\u201C"; }

void Say(const std::string& utf8) { std::fprintf(stderr, "archdesk: %s\n", utf8.c_str()); }

// What the run is asked to do, kept for the kernel's part of it.
struct Run {
  TExportRequest req;
  std::string scratchBase;  // what every scratch name of the run holds
  const Format* format = nullptr;
  int thumbSize = 0;  // the thumbnailer: the picture fitted into this square
  std::string scratch;  // the scratch output beside the output (native)
  std::string workDir;  // the run's own work folder (native)
  bool keepOutput = false;  // written, though not whole (code 4 with a file)
  std::string pensHere;  // --pens's bare name as a file of the starting folder (native)
  bool progress = false;
};
Run g_run;

// The kernel's boxes and lines go to the error output (boxes) or are kept
// (info and prompt lines): the last one names what went wrong.
std::string g_lastLine;

int BoxToStderr(const std::string& text, const std::string&, unsigned) {
  Say(plat::AnsiToUtf8(text));
  return plat::IDOK;
}

class QuietPort : public TInfoPromptPort {
 public:
  void ShowInfoText(PCStr t) override { Keep(t); }
  void ShowPromptText(PCStr t) override { Keep(t); }
  void SetGaugeUsedColour(bool) override {}
  void WriteLog(PCStr) override {}
  void WaitInputEvent() override {}

 private:
  static void Keep(PCStr t) {
    if (t && t[0]) g_lastLine = plat::OemToUtf8(std::string_view(reinterpret_cast<const char*>(t + 1), t[0]));
  }
};
QuietPort g_port;

// The database's reports: the run names the damage itself, once.
struct QuietDbPort : IDbErrorPort {
  void ShowInfo(PCStr) override {}
  void WriteLog(PCStr) override {}
  void ErrorBox(PCStr) override {}
};
QuietDbPort g_dbPort;

void Progress(int32_t done, int32_t total) {
  if (!g_run.progress || total <= 0) return;
  static int last = -1;
  const int pct = int(std::min<int64_t>(100, int64_t(done) * 100 / total));
  if (pct == last) return;
  last = pct;
  std::fprintf(stderr, "\rarchdesk: vývoz %s … %3d %%", g_run.format ? g_run.format->name : "", pct);
  if (pct == 100) std::fputc('\n', stderr);
  std::fflush(stderr);
}

// A writer that could not write its output whole.
std::string UnwrittenText() {
  return "výstup " + Quoted(g_run.req.output) +
         " nelze zapsat celý (plný disk nebo omezená velikost souborů?); dřívější soubor zůstal, jak byl";
}

// ---- Opening the drawing --------------------------------------------------------------

// The drawing `name` of folder `dwgFolder` (its file `file`) opened
// read-only for the run; `folder` is the drawings' folder of the run.
int OpenCopy(const std::string& native, const std::string& file, const std::string& folder,
             const std::string& dwgFolder, const std::string& name) {
  SetPath(0, folder);  // path entry 0: the drawings
  DwgSetName(Str255(dwgFolder), Str255(name));
  if (TOpenDrawing* d = Dwg()) d->version = int16_t(FormatVersionNumber(false));
  // Read-only and unclaimed: the drawing file stays as it is, even when
  // another program of the station holds it.
  // The run's own work folder: the work file and the driver's pen file of a
  // program that has the same drawing open stay untouched.
  const std::string workName = (plat::Path(g_run.workDir) / "vyvoz.wrk").Text();
  const int16_t code = DwgOpenCopy(Str255(workName));
  if (code == kDwgCopyFailed && DwgFileFound(file)) {
    // The drawing was read whole just before: it is the work copy that
    // cannot be written (a full disk of the temporary folder, a file size
    // limit), so nothing can be written, as when the output cannot be.
    Say("výstup " + Quoted(g_run.req.output) + " nelze zapsat: pracovní kopii výkresu ve složce dočasných souborů (" +
        plat::Path(g_run.workDir).Parent().Native() +
        ") nelze zapsat (plný disk nebo omezená velikost souborů?); dřívější soubor zůstal, jak byl");
    return kExportOutput;
  }
  if (code != kDwgOk || !Dwg() || !Dwg()->open) {
    const std::string why = plat::OemToUtf8(DwgOpenCodeText(code));
    Say("výkres " + Quoted(native) + " nelze otevřít" + (why.empty() ? "" : ": " + why));
    return kExportInput;
  }
  LyrOwnerFlagsRefresh();
  DwgAfterLoad();
  if (!DwgOpenDamage().empty()) {
    Say("výkres " + Quoted(native) + " je poškozený: " + plat::AnsiToUtf8(DwgOpenDamage()));
    return kExportInput;
  }
  return kExportOk;
}

// A drawing known by its content under a name of its own: no program holds
// it under that name, and the drawing's files beside it do not belong to
// it. It is opened as a drawing of the run's work folder under its whole
// name (a link to it, else a copy), the file itself untouched.
int OpenDrawingKnownByContent(const std::string& native, const std::string& file) {
  const size_t slash = file.find_last_of('/');
  const std::string folder = file.substr(0, slash + 1), name = file.substr(slash + 1);
  if (!DwgFileIntact(file)) {
    Say("výkres " + Quoted(native) + " je poškozený");
    return kExportInput;
  }
  const std::string workFolder = plat::Path(g_run.workDir).Text() + "/";
  const std::string here = DrawingByContentLink(file, workFolder);
  if (here.empty()) {
    Say("výstup " + Quoted(g_run.req.output) + " nelze zapsat: kopii výkresu ve složce dočasných souborů (" +
        plat::Path(g_run.workDir).Parent().Native() + ") nelze zapsat; dřívější soubor zůstal, jak byl");
    return kExportOutput;
  }
  return OpenCopy(native, here, folder, workFolder, name);
}

int OpenDrawing(const std::string& native) {
  const std::string file = DrawingFileOf(plat::FromNativePath(native));
  if (!HasDrawingExtension(file)) return OpenDrawingKnownByContent(native, file);
  // A drawing a dead process left under its locked name gets its name back;
  // a live holder's is read from its locked file.
  const bool named = DwgNameRestore(file);
  if (!DwgFileIntact(named ? file : DwgStateNames(file).locked)) {
    Say("výkres " + Quoted(native) + " je poškozený nebo to není soubor výkresu");
    return kExportInput;
  }
  const size_t slash = file.find_last_of('/');
  const std::string folder = file.substr(0, slash + 1);
  std::string name = file.substr(slash + 1);
  name.erase(name.size() - 4);  // ".vx6", checked before
  return OpenCopy(native, file, folder, folder, name);
}

// --layers: only the named layers are plotted (the drawing's on flags are
// changed in the read-only copy only).
int ChooseLayers(const std::vector<std::string>& names) {
  if (names.empty()) return kExportOk;
  std::vector<TLglAddr> chosen;
  for (const std::string& n : names) {
    bool lossy = false;
    const std::string oem = plat::Utf8ToOem(n, &lossy);
    TLglAddr at;
    if (lossy || !LyrFind(Str255(oem), at)) {
      Say("výkres nemá hladinu " + Quoted(n));
      return kExportUsage;
    }
    chosen.push_back(at);
  }
  // The current layer cannot be switched off: the first named one
  // becomes current.
  LyrSetCurrent(chosen.front(), false);
  TLyrRec l;
  int guard = 0;
  for (TLglAddr at = LyrFirst(CurDwgFile()); !IsNil(at) && guard < 65536 && GetLyr(at, l); at = l.next, ++guard) {
    const bool on = std::any_of(chosen.begin(), chosen.end(),
                                [&](const TLglAddr& c) { return c.page == at.page && c.offset == at.offset; });
    LyrSetOn(at, on, false);
  }
  return kExportOk;
}

// ---- Plotting -----------------------------------------------------------------------------

// The pen table: --pens names one of the station's pen folder, or a file by
// its path (taken from the folder the program was started in: the run
// itself works in the station's folder); else the drawing's own, as the
// print command takes it. A bare name the station's pen folder lacks is
// looked for in the starting folder too (g_run.pensHere).
int ChoosePens(const std::string& pens) {
  if (pens.empty()) return kExportOk;
  if (pens.find('/') != std::string::npos) {
    const std::string path = plat::FromNativePath(pens);
    if (!plat::FileExists(path)) {
      Say("tabulka per " + Quoted(pens) + " neexistuje");
      return kExportUsage;
    }
    SetRunPenFile(path);
    return kExportOk;
  }
  std::string name = plat::FromNativePath(pens);
  if (name.find('.') == std::string::npos) name += ".pen";
  std::string path = PathFolder(22) + name;
  if (!plat::FileExists(path) && !g_run.pensHere.empty()) path = plat::FromNativePath(g_run.pensHere);
  if (!plat::FileExists(path)) {
    Say("tabulka per " + Quoted(pens) + " není ve složce per stanice (" + plat::AnsiToUtf8(PathFolder(22)) +
        ") ani v aktuální složce");
    return kExportUsage;
  }
  SetRunPenFile(path);
  return kExportOk;
}

// --pens as the user gave it, seen from the folder the program was started
// in (native, ending without "/" or with it): a path becomes a full one; a
// bare name keeps its meaning (the station's pen folder) and the file of
// that name in the starting folder, when there is one, is kept beside it.
void PensFromHere(const std::string& cwd) {
  std::string& pens = g_run.req.pens;
  if (pens.empty() || cwd.empty()) return;
  const std::string here = cwd.back() == '/' ? cwd : cwd + "/";
  if (pens.find('/') != std::string::npos) {
    if (pens[0] != '/') pens = here + pens;
    return;
  }
  if (plat::Path(here + pens).IsFile()) g_run.pensHere = here + pens;
}

void UsePlotter(const char* driver, int16_t port) {
  PlotSettingsReset();
  TPlotSettings& p = PlotSettings();
  // The dialog style: the sheet and paper as the print settings give them.
  p.oldStyle = false;
  TPlotterConfig& c = p.plotter[0];
  std::string n = driver;
  n.resize(8, ' ');
  c.name = n;
  c.port = port;
  c.usable = true;
  p.current = 1;
  p.activePort = port;
  p.activeName = n;
  if (KernelGlobals) KernelGlobals->PlotCurrent = 1;
}

// One plot of the whole sheet into `file` (platform code page), with the
// drawing's plot values, as the print command's run does it.
//
// A tiled plot (several sheets) is plotted here as its one whole sheet:
// a file of the command line is one page.
int PlotSheet(const Format& f, const std::string& file) {
  UsePlotter(f.driver, f.kind == Kind::Pdf ? 6 : 0);
  TPlotValues& v = PlotValues();
  // The same set-up as Soubor > Tisk. The thumbnail needs no sheet, and
  // asks no printer queue (a file manager's thumbnailer must not wait for
  // the print system).
  TPlotSetupChoice choice;
  choice.penTableChosen = !g_run.req.pens.empty();
  choice.printSettings = g_run.thumbSize == 0;
  if (!PlotSetupFromDrawing(choice) && g_run.thumbSize == 0) {
    // A pen table that is there but could not be copied for the driver
    // (a full temporary folder) is not missing: the plot would not be in
    // the drawing's pens, so nothing is written.
    if (plat::FileExists(PenFilePath())) {
      Say("výstup " + Quoted(g_run.req.output) + " nelze zapsat: tabulku per " +
          Quoted(plat::AnsiToUtf8(PenFilePath())) + " nelze zapsat pro ovladač do složky dočasných souborů (" +
          plat::AnsiToUtf8(TempPenPath()) + ")");
      return kExportOutput;
    }
    Say("tabulka per " + Quoted(plat::AnsiToUtf8(PenFilePath())) + " chybí, tiskne se výchozími pery");
  }
  if (g_run.thumbSize == 0) {
    if (const std::string larger = SheetLargerThanPaperText(); !larger.empty()) Say(larger);
    // The PDF of the command line goes into its file whatever printer the
    // drawing's print settings name.
    PrintSetup().PrnName = PrintSetup().PrnNameTo = "PDF";
    if (PrintSetup().Scale == 3) PrintSetup().Scale = 0;
  }
  LoadKernelPenAssignments();
  PlotterQuery();
  float w = 0, h = 0;
  PaperSizeOf(v.paperIndex, w, h, v.customW, v.customH, true);
  const PlotSheetSizes z = PlotSheetSizesNow();
  float ww = z.windowW, wh = z.windowH;
  float cx = v.centreX, cy = v.centreY;
  if (g_run.thumbSize > 0) {
    // The thumbnail shows the whole plan (everything on the layers that
    // are on, as zoom all does), not the sheet: a sheet of the plan's
    // shape, ten inches on its longer side, with a small margin.
    TVec3 lo{}, hi{}, centre{};
    DwgExtents(lo, hi, centre, 1);
    const float ew = std::max(1.0f, hi.x - lo.x), eh = std::max(1.0f, hi.y - lo.y);
    const float margin = 0.04f * std::max(ew, eh);
    ww = ew + 2 * margin, wh = eh + 2 * margin;
    cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2;
    const float side = 320;  // ten inches in drawing units of the paper
    w = ww >= wh ? side : side * ww / wh;
    h = ww >= wh ? side * wh / ww : side;
    v.rotated = 0;
  }
  PlotJob& job = CurrentPlotJob();
  const int16_t start = PlotJobStart(v.jobValue1, v.jobValue2 > 0 ? v.jobValue2 : 1, 1, w, h, file, 1, job);
  if (start != kPlotJobOk) {
    Say("výstup nelze začít psát" + (g_lastLine.empty() ? std::string() : ": " + g_lastLine));
    return start == kPlotJobNoDriver ? kExportCannotCarry : kExportOutput;
  }
  PlotRunArgs a;
  a.Job = &job;
  a.KindIs1 = v.colourKind == 1;
  a.Option = v.colourOption;
  a.ColourOn = v.colourMode;
  a.PaperMin = TVec3{0, 0, 0};
  a.PaperMax = TVec3{w, h, 0};
  a.WindowMin = TVec3{cx - ww / 2, cy - wh / 2, 0};
  a.WindowMax = TVec3{cx + ww / 2, cy + wh / 2, 0};
  a.Origin = TVec3{cx, cy, 0};
  a.Angle = v.rotated ? v.angle : 0;
  // The run's state record, as the command loop gives it one.
  CmdPlotRun(kModeQuery, nullptr, nullptr);
  const size_t size = KernelGlobals && KernelGlobals->CmdStateSize > 0 ? size_t(KernelGlobals->CmdStateSize) : 0;
  std::vector<max_align_t> state((std::max<size_t>(size, 64) + 65536) / sizeof(max_align_t) + 1);
  int16_t r = CmdPlotRun(kModeEnter, state.data(), &a);
  for (int steps = 0; r != kResultDone && steps < 100000000; ++steps) {
    r = CmdPlotRun(kModeStep, state.data(), &a);
    int32_t done = 0, total = 0;
    PlotRunProgress(done, total);
    Progress(done, total);
  }
  Progress(1, 1);
  const int16_t end = PlotJobEnd(job);
  PlotPortClose(job);
  SetRunPenFile("");
  if (end != 0) {
    // The info line holds what the plot showed last (the loading of a
    // font), no reason of the failed write: the output is named instead.
    Say(UnwrittenText());
    return kExportOutput;
  }
  return kExportOk;
}

int PlotCaught(const Format& f, const std::string& native) {
  TStrokePicture pic;
  StrokeRecorderBegin(&pic);
  // The driver's own output goes to a second scratch file; the picture
  // is what counts.
  const plat::Path side(native + ".plt");
  const int code = PlotSheet(f, side.Text());
  StrokeRecorderEnd();
  side.Remove();
  if (code != kExportOk) return code;
  pic.stepsPerInch = PlotDevice().PlotResolution;
  std::string page;
  if (f.kind == Kind::Svg) {
    const std::string title = Dwg() ? plat::AnsiToUtf8(Dwg()->name.str()) : std::string();
    page = StrokePictureSvg(pic, title);
  } else {
    std::vector<uint8_t> bytes;
    if (!StrokePicturePng(pic, g_run.req.dpi, g_run.thumbSize, bytes)) {
      Say("obrázek listu by byl příliš velký pro png; zvolte menší --dpi");
      return kExportCannotCarry;
    }
    page.assign(bytes.begin(), bytes.end());
  }
  if (!plat::Path(native).WriteAtomic(page)) {
    Say(UnwrittenText());
    return kExportOutput;
  }
  return kExportOk;
}

// The PostScript driver writes the page's program as a printer takes it
// over its port, without the "%!" line a file needs: viewers, file managers
// and print spoolers know a PostScript file by it, so the file gets it.
int PostScriptHeader() {
  const plat::Path file(g_run.scratch);
  std::string bytes;
  if (!file.Read(&bytes)) return kExportOutput;
  if (bytes.size() >= 2 && bytes[0] == '%' && bytes[1] == '!') return kExportOk;
  return file.WriteAtomic("%!PS-Adobe-2.0\r\n" + bytes) ? kExportOk : kExportOutput;
}

// ---- Exchange formats ---------------------------------------------------------------------

int ExportDxf(const std::string& native) {
  // The export's own layer list: every layer (the window's export offers
  // the same), version 2000, without the assignment form.
  const bool written = DxfExportRun(plat::FromNativePath(native), 2000, false);
  DxfExportLayersFree();
  if (!written) {
    // A writer that never began its file (its library could not be loaded
    // or prepared) ran into no full disk: the reason it gave is the reason.
    if (!g_lastLine.empty() && plat::FileSizeByName(plat::FromNativePath(native)) <= 0) {
      Say("výstup " + Quoted(g_run.req.output) + " nelze zapsat: " + g_lastLine + "; dřívější soubor zůstal, jak byl");
      return kExportOutput;
    }
    Say(UnwrittenText() + (g_lastLine.empty() ? std::string() : " (" + g_lastLine + ")"));
    return kExportOutput;
  }
  return kExportOk;
}

int ExportModel(const Format& f, const std::string& native) {
  TIfcExportCounts counts;
  const std::string file = plat::FromNativePath(native);
  // The IFC's header names the output, not its scratch file.
  const bool ok = f.kind == Kind::Ifc ? IfcExportRunNamed(file, counts, plat::Path(g_run.req.output).Text())
                                      : GltfExportRun(file, counts);
  if (!ok) {
    Say(UnwrittenText());
    return kExportOutput;
  }
  // The closing line is a text of the drawing's code page.
  const std::string shown = plat::Utf8ToOem(plat::Path(g_run.req.output).Name());
  const std::string line = f.kind == Kind::Ifc ? IfcClosingLine(shown, counts) : GltfClosingLine(shown, counts);
  if (counts.walls + counts.slabs + counts.spaces + counts.roofs + counts.openings + counts.stairsOut == 0) {
    Say("výkres nemá žádný prvek budovy (zdi, stropy, místnosti, střechy): model by byl prázdný, nic se nezapsalo");
    return kExportCannotCarry;
  }
  Say(plat::OemToUtf8(line));
  // Elements the format cannot carry were left out (the closing line names
  // them): the file is kept, and the code says it is not the whole drawing.
  if (counts.Omitted() > 0) {
    g_run.keepOutput = true;
    return kExportCannotCarry;
  }
  return kExportOk;
}

// ---- The run after the kernel's start -------------------------------------------------

// The formats that draw the drawing's texts with its vector fonts (the
// plots); the exchange formats carry texts as texts.
bool DrawsTexts(const Format& f) {
  return f.kind == Kind::Pdf || f.kind == Kind::Plot || f.kind == Kind::Svg || f.kind == Kind::Png;
}

int Work() {
  SetInfoPromptPort(&g_port);
  IDbErrorPort* const dbPortBefore = KernelGlobals ? KernelGlobals->DbErrorPort : nullptr;
  if (KernelGlobals) KernelGlobals->DbErrorPort = &g_dbPort;
  KernConstInit();
  SetPath(kPathTemp, plat::Path(g_run.workDir).Text() + "/");
  int code = kExportOk;
  // The fonts as the window's kernel start opens them: the station's
  // default font first (the font of texts whose own cannot be found). A
  // font that is missing was named on the error output; the plot goes on
  // without its texts, as the window's does. A font store that cannot be
  // written (a full temporary folder, a file size limit) would leave out
  // every text of the plot: nothing is written (the box said why).
  const bool storeFailed = !DefaultFontSetup() && FontStoreUnwritable();
  // The window's box names only the font; the console says why.
  if (storeFailed)
    Say("Písmo " + plat::OemToUtf8(KernelGlobals ? KernelGlobals->FontName.view() : std::string_view("ROMAN")) +
        " nelze načíst: úložiště písem ve složce dočasných souborů (" + plat::AnsiToUtf8(FontStoreFolder()) +
        ") nelze zapsat (plný disk nebo omezená velikost souborů?); bez písma nelze kreslit texty.");
  if (storeFailed && DrawsTexts(*g_run.format)) {
    Say("výstup " + Quoted(g_run.req.output) + " nelze zapsat: bez písem by chyběly všechny texty výkresu");
    code = kExportOutput;
  }
  // The station's colours, as the window shows the plan in them (the
  // model's materials take them).
  StationPaletteLoad();
  // The plot values travel with the drawing: read when it opens.
  PlotValuesRegister();
  if (code == kExportOk) code = OpenDrawing(g_run.req.input);
  if (code == kExportOk) code = ChooseLayers(g_run.req.layers);
  if (code == kExportOk) code = ChoosePens(g_run.req.pens);
  if (code == kExportOk) {
    const Format& f = *g_run.format;
    switch (f.kind) {
      case Kind::Pdf: {
        // The print layer names the document after its file, as the
        // window's print names it after the drawing: the page is made in a
        // folder of its own under the drawing's name, then moved.
        const plat::Path dir(g_run.scratch + ".d");
        const plat::Path pdf = dir / (plat::AnsiToUtf8(Dwg()->name.str()) + ".pdf");
        if (!dir.MakeFolder()) {
          Say("výstup " + Quoted(g_run.req.output) + " nelze zapsat: pomocnou složku nelze založit");
          code = kExportOutput;
          break;
        }
        code = PlotSheet(f, pdf.Text());
        if (code == kExportOk && !pdf.RenameTo(plat::Path(g_run.scratch))) {
          Say("výstup " + Quoted(g_run.req.output) + " nelze zapsat: soubor nelze přejmenovat");
          code = kExportOutput;
        }
        dir.RemoveAll();
        break;
      }
      case Kind::Plot:
        code = PlotSheet(f, plat::Path(g_run.scratch).Text());
        if (code == kExportOk && f.kind == Kind::Plot && std::strcmp(f.name, "ps") == 0) code = PostScriptHeader();
        break;
      case Kind::Svg:
      case Kind::Png: code = PlotCaught(f, g_run.scratch); break;
      case Kind::Dxf: code = ExportDxf(g_run.scratch); break;
      case Kind::Ifc:
      case Kind::Glb: code = ExportModel(f, g_run.scratch); break;
    }
  }
  if (Dwg() && Dwg()->open) DiscardDrawing();
  // The opened copy's page cache goes with it: the run ends here.
  PageCacheFree();
  FontTableFree();
  PaletteFree();
  // The driver library goes before the process ends, while the loader's
  // state it was bound with is whole.
  PlotDllClose();
  SetInfoPromptPort(nullptr);
  if (KernelGlobals) KernelGlobals->DbErrorPort = dbPortBefore;
  return code;
}

bool CursorStateHeadless() { return true; }

// The scratch name beside the output: the output's folder must take a file.
int PrepareOutput() {
  const plat::Path out(g_run.req.output);
  if (out.IsFolder()) {
    Say("výstup " + Quoted(g_run.req.output) + " je složka, ne soubor");
    return kExportOutput;
  }
  const plat::Path dir = out.Parent();
  if (!dir.IsFolder()) {
    Say("složka výstupu " + Quoted(dir.Native()) + " neexistuje");
    return kExportOutput;
  }
  // The writers take platform texts: a name they cannot carry would land
  // elsewhere.
  bool lossy = false;
  (void)plat::Utf8ToAnsi(g_run.req.output, &lossy);
  if (lossy) {
    Say("název výstupu " + Quoted(g_run.req.output) + " obsahuje znaky, které název souboru tisku nemůže nést");
    return kExportOutput;
  }
  // The print layer names its PDF after the job: a scratch name of plain
  // letters, renamed to the user's name when whole.
  g_run.scratchBase = ".archdesk-vyvoz-" + std::to_string(plat::CurrentProcessId()) + ".";
  g_run.scratch = (dir / (g_run.scratchBase + g_run.format->name)).Native();
  if (!plat::Path(g_run.scratch).WriteAtomic("")) {
    Say("do složky " + Quoted(dir.Native()) + " nelze zapisovat");
    return kExportOutput;
  }
  return kExportOk;
}

// Every scratch file of the run goes: the scratch output, the writers' own
// scratch files beside it (named after it), the PDF's folder and the work
// folder. Files of other runs and the output itself stay.
void RemoveScratchFiles() {
  if (!g_run.workDir.empty()) plat::Path(g_run.workDir).RemoveAll();
  if (g_run.scratch.empty()) return;
  for (const plat::Path& p : plat::Path(g_run.scratch).Parent().List())
    if (p.Name().find(g_run.scratchBase) != std::string::npos) p.RemoveAll();
}

// ---- Writing the output ---------------------------------------------------------------------
// Every format writes to the scratch file beside the output; the output is
// replaced only by a scratch file that is whole: on the disk (synced, its
// close checked) and whole as its format knows it (a PDF ends with its
// trailer: the toolkit's writer does not report a failed write). A failure
// leaves an existing output as it was and gives code 3.

// The scratch file is whole on disk and as its format says.
bool ScratchWhole(const std::string& native) {
  const std::string file = plat::FromNativePath(native);
  plat::FileHandle h = plat::CreateFile(file, plat::kAccessRead | plat::kAccessWrite, plat::kShareReadWrite,
                                        plat::Disposition::OpenExisting);
  if (h == plat::kInvalidHandle) return false;
  const bool synced = plat::FlushFileBuffers(h);
  const bool closed = plat::CloseHandle(h);
  if (!synced || !closed || plat::FileSizeByName(file) <= 0) return false;
  if (g_run.format->kind != Kind::Pdf) return true;
  std::string bytes;
  if (!plat::Path(native).Read(&bytes) || bytes.size() < 16) return false;
  const std::string tail = bytes.substr(bytes.size() - std::min<size_t>(bytes.size(), 32));
  return bytes.compare(0, 5, "%PDF-") == 0 && tail.find("%%EOF") != std::string::npos;
}

// The whole scratch file takes the output's name (the old output stays
// until then); code 3 with the reason otherwise.
int PutOutputInPlace() {
  if (!ScratchWhole(g_run.scratch)) {
    Say(UnwrittenText());
    return kExportOutput;
  }
  // A run whose program was killed (SIGKILL, which the program cannot pass
  // on to its run) puts nothing in place: a newer run may have written the
  // output since, and nobody waits for this one. Its scratch files go.
  if (plat::ForkParentGone()) {
    RemoveScratchFiles();
    return kExportOutput;
  }
  if (!plat::Path(g_run.scratch).RenameTo(plat::Path(g_run.req.output))) {
    Say("výstup " + Quoted(g_run.req.output) + " nelze zapsat: název nelze přepsat");
    return kExportOutput;
  }
  return kExportOk;
}

// The run itself, in the watched child process: the kernel's start, the
// output, and the output put in place when whole.
int RunChild(void* program) {
  // The thumbnailer's bound on time holds for the run (an alarm is not
  // inherited by a child).
  if (g_run.thumbSize > 0) plat::EndAfterSeconds(10, kExportCannotCarry);
  // Every temporary file of the run (the kernel's font store, the
  // toolkit's) lands in the run's work folder, which goes with the run
  // however it ends.
  plat::SetEnvironmentVariable("TMPDIR", g_run.workDir);
  plat::SetMessageBoxHandler(&BoxToStderr);
  // The print layer's toolkit wants the user's runtime folder; outside a
  // desktop session (cron, ssh) it is our own private one.
  if (std::string set; !plat::GetEnvironmentVariable("XDG_RUNTIME_DIR", &set)) {
    const std::string run = plat::NativePath(plat::RuntimeDir());
    if (!run.empty()) plat::SetEnvironmentVariable("XDG_RUNTIME_DIR", run, false);
  }
  SetStartupStepProc(0, &CursorStateHeadless);
  char* args[] = {static_cast<char*>(program), nullptr};
  int code = ArchdeskHeadless(1, args, &Work);
  if (code == kExportOk || g_run.keepOutput) {
    const int placed = PutOutputInPlace();
    if (placed != kExportOk) code = placed;
  }
  return code;
}

int RunChildToItsEnd(void* program) {
  // The child ends as the program would: its exit handlers run (the
  // toolkit's and the platform's scratch folders go).
  std::exit(RunChild(program));
}

// The file under `native` told apart from any other (0 when there is none):
// the output the run put in place is another file than the one before.
uint64_t FileIdentity(const std::string& native) {
  const std::string file = plat::FromNativePath(native);
  if (!plat::FileExists(file)) return 0;
  plat::FileHandle h = plat::CreateFile(file, plat::kAccessRead, plat::kShareReadWrite, plat::Disposition::OpenExisting);
  if (h == plat::kInvalidHandle) return 0;
  plat::FileInformation info;
  const bool known = plat::GetFileInformationByHandle(h, &info);
  plat::CloseHandle(h);
  return known ? (info.fileIndex ^ (uint64_t(info.volumeSerial) << 48)) | 1 : 0;
}

int RunRequest(const char* program) {
  g_run.progress = plat::StandardErrorIsTerminal() && g_run.thumbSize == 0;
  int code = PrepareOutput();
  if (code != kExportOk) {
    RemoveScratchFiles();
    return code;
  }
  // The run's work folder is in the program's folder of temporary files
  // (the station's: $XDG_RUNTIME_DIR/archdesk or the private one in /tmp
  // when installed, tmp/ of a built program's own folder), marked as the
  // run's own for as long as it runs: the folders of runs that were killed
  // before they could take theirs away go first.
  const plat::Path temp(plat::Station().scratch);
  temp.MakeFolder(true);
  plat::RemoveDeadScratchFolders(temp, kWorkFolderPrefix);
  int ownerLock = -1;
  g_run.workDir =
      plat::MakeOwnedScratchFolder(temp, kWorkFolderPrefix + std::to_string(plat::CurrentProcessId()) + "-", &ownerLock)
          .Native();
  if (g_run.workDir.empty()) {
    Say("pracovní složku ve složce dočasných souborů (" + temp.Native() + ") nelze založit");
    RemoveScratchFiles();
    return kExportOutput;
  }
  // The run in a child process: an ending signal stops it at once, and
  // its scratch files go here, after it has ended.
  int ended = 0, crashed = 0;
  // The run renames its whole scratch file over the output as its last
  // step: a signal that comes after that finds the new output in place.
  const uint64_t before = FileIdentity(g_run.req.output);
  std::fflush(nullptr);
  const int child = plat::ForkChild(&RunChildToItsEnd, const_cast<char*>(program));
  if (child < 0) {
    code = RunChild(const_cast<char*>(program));
  } else {
    code = plat::WaitChildOrEndSignal(child, &ended);
    if (ended != 0) {
      plat::KillProcess(child);
      plat::WaitProcess(child);
    } else if (code > 128) {
      crashed = code - 128;  // the run ended by a signal of its own (a crash)
    }
  }
  const bool placed = (ended != 0 || crashed != 0) && !plat::Path(g_run.scratch).Exists() &&
                      FileIdentity(g_run.req.output) != 0 && FileIdentity(g_run.req.output) != before;
  RemoveScratchFiles();
  plat::CloseHandle(ownerLock);
  // Ended from outside, or crashed: the program ends by that signal too,
  // its scratch files gone, and says what is on disk: the older output as
  // it was, or the new whole one when the run had put it in place.
  const std::string onDisk = placed ? "; výstup " + Quoted(g_run.req.output) + " už byl zapsán celý"
                                    : "; nic se nezapsalo, dřívější výstup zůstal, jak byl";
  if (ended != 0) {
    Say("vývoz přerušen (signál " + std::to_string(ended) + ")" + onDisk);
    plat::EndBySignal(ended);
  }
  if (crashed != 0) {
    Say("vývoz skončil pádem (signál " + std::to_string(crashed) + ")" + onDisk);
    plat::EndBySignal(crashed);
  }
  return code;
}

// One file under both names (links and ".." resolved); false when either
// is not there.
bool SameFile(const std::string& a, const std::string& b) {
  const std::string final = plat::GetFinalPathName(plat::Path(a).Text());
  return !final.empty() && final == plat::GetFinalPathName(plat::Path(b).Text());
}

int CheckInput(const std::string& input) {
  const plat::Path file(input);
  // Under its locked name too (open in a program, or left by one that
  // died), looked for under the name of the drawing a link leads to, with
  // the drawing extension or without.
  const bool locked = !file.Exists() && DwgFileFound(DrawingFileOf(file.Text()));
  if (!locked && !file.Exists()) {
    Say("výkres " + Quoted(input) + " neexistuje");
    return kExportInput;
  }
  // The name before the content: a name the drawing's names cannot carry
  // is the reason, whatever the file holds (it could not be read under it).
  bool lossy = false;
  (void)plat::Utf8ToAnsi(input, &lossy);
  if (lossy) {
    Say("název " + Quoted(input) + " obsahuje znaky, které název výkresu nemůže nést");
    return kExportInput;
  }
  if (!locked && !file.IsFile()) {
    Say(Quoted(input) + " není soubor výkresu");
    return kExportInput;
  }
  // A drawing is known by its extension, or by its content as the desktop
  // knows it (a drawing saved or mailed without ".vx6").
  // A link is judged by the name of the drawing it leads to.
  if (!HasDrawingExtension(DrawingFileOf(file.Text())) && (locked || !HasDrawingBanner(input))) {
    Say(Quoted(input) + " není výkres (soubor výkresu končí na .vx6 nebo začíná záhlavím výkresu)");
    return kExportInput;
  }
  return kExportOk;
}

}  // namespace

std::vector<std::string> ExportFormatNames() {
  std::vector<std::string> out;
  for (const Format& f : kFormats) out.emplace_back(f.name);
  return out;
}

bool IsExportCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return false;
    if (std::strcmp(argv[i], "--export") == 0 || std::strncmp(argv[i], "--export=", 9) == 0) return true;
  }
  return false;
}

// The export and the thumbnailer draw without a window and never need a
// display: the toolkit's offscreen platform, whatever the environment says.
// A DISPLAY that names a display that does not answer, or an empty one,
// made the toolkit's display plug-in end the run (SIGABRT); a platform the
// user set (QT_QPA_PLATFORM) is meant for the window, not for them.
namespace {
void UseNoDisplay() { plat::SetEnvironmentVariable("QT_QPA_PLATFORM", "offscreen", true); }
}  // namespace

int HeadlessExportMain(int argc, char** argv) {
  UseNoDisplay();
  // An ending signal from the start on: the run's watch serves it.
  plat::CatchEndSignals();
  // A write past the file size limit (ulimit -f) fails as on a full disk
  // (code 3, the older output kept), in the run's child too.
  plat::IgnoreFileSizeLimit();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  const std::string cwd = plat::NativePath(plat::GetCurrentDirectory());
  const TCommandLine cl = ParseCommandLine(args, cwd);
  if (cl.help) {
    std::fputs(CommandLineHelpText().c_str(), stdout);
    return kExportOk;
  }
  for (const std::string& e : cl.errors) Say(e);
  if (!cl.errors.empty()) return kExportUsage;
  g_run.req = cl.exportReq;
  PensFromHere(cwd);
  g_run.format = FindFormat(g_run.req.format);
  if (!g_run.format) {
    std::string list;
    for (const Format& f : kFormats) list += std::string(list.empty() ? "" : ", ") + f.name;
    Say("neznámý formát " + Quoted(g_run.req.format) + " (umím " + list + ")");
    return kExportUsage;
  }
  if (g_run.req.dpi && g_run.format->kind != Kind::Png) {
    Say("volba „--dpi“ platí jen pro png");
    return kExportUsage;
  }
  if (!g_run.req.layers.empty() && g_run.format->kind != Kind::Pdf && g_run.format->kind != Kind::Plot &&
      g_run.format->kind != Kind::Svg && g_run.format->kind != Kind::Png) {
    Say("volba „--layers“ platí jen pro tisk (pdf, svg, png, hpgl2, hpgl, ps, eps)");
    return kExportUsage;
  }
  if (const int code = CheckInput(g_run.req.input); code != kExportOk) return code;
  if (SameFile(g_run.req.input, g_run.req.output)) {
    Say("výstup " + Quoted(g_run.req.output) + " je sám výkres; výkres se vývozem nepřepisuje");
    return kExportUsage;
  }
  return RunRequest(argv[0]);
}

int ThumbnailerMain(int argc, char** argv) {
  // The file manager's call: -s SIZE INPUT OUTPUT (URIs are not taken: the
  // .thumbnailer file hands local names with %i and %o).
  UseNoDisplay();
  plat::CatchEndSignals();
  plat::IgnoreFileSizeLimit();
  int size = 256;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "-s" || a == "--size") && i + 1 < argc) {
      size = std::atoi(argv[++i]);
    } else if (a == "-h" || a == "--help") {
      std::fputs("Použití: archdesk-thumbnailer -s VELIKOST VÝKRES.vx6 NÁHLED.png\n"
                 "Vykreslí půdorys výkresu do obrázku png o straně nejvýše VELIKOST bodů.\n"
                 "Návratové kódy: 0 v pořádku, 1 chybná volba, 2 výkres nelze přečíst nebo je\n"
                 "poškozený, 3 náhled nelze zapsat, 4 náhled nelze vykreslit.\n",
                 stdout);
      return kExportOk;
    } else {
      names.push_back(a);
    }
  }
  if (names.size() != 2 || size < 8 || size > 2048) {
    Say("použití: archdesk-thumbnailer -s VELIKOST VÝKRES.vx6 NÁHLED.png (velikost 8 až 2048)");
    return kExportUsage;
  }
  // A drawing from anywhere: bounded in memory, and in time in the run's
  // child (RunChild), which the program outlives to take its scratch files
  // away.
  plat::LimitAddressSpace(uint64_t(2) << 30);
  const std::string cwd = plat::NativePath(plat::GetCurrentDirectory());
  auto full = [&](const std::string& n) {
    return !n.empty() && n[0] == '/' ? n : cwd + (cwd.empty() || cwd.back() == '/' ? "" : "/") + n;
  };
  g_run.req = TExportRequest{};
  g_run.req.wanted = true;
  g_run.req.format = "png";
  g_run.req.input = full(names[0]);
  g_run.req.output = full(names[1]);
  g_run.format = FindFormat("png");
  g_run.thumbSize = size;
  if (const int code = CheckInput(g_run.req.input); code != kExportOk) return code;
  if (SameFile(g_run.req.input, g_run.req.output)) {
    Say("náhled " + Quoted(g_run.req.output) + " by přepsal výkres");
    return kExportUsage;
  }
  return RunRequest(argv[0]);
}
