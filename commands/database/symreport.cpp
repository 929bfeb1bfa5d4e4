// The symbol report command (404): a report form chosen in the file
// dialog, the used symbols of the library page, the report on the text
// console (paged beyond 22 lines), then the output menu: the report as
// text lines in the drawing (one undo step), into a text file or printed
// through the print layer (a PDF file when there is no printer or the
// default printer is the PDF printer).
#include "commands/database/symreport.h"

#include <cctype>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/crtio.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/draw2d/text/textcmds.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"
#include "kernel/database/sympage.h"
#include "kernel/database/symbols.h"
#include "kernel/database/undo.h"
#include "platform/print/printjob.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kCmdSymReport = 404;
constexpr int16_t kMenuReport = 196, kMenuPlace = 184;
constexpr int16_t kFilterForm = 369, kTitleForm = 370, kPromptCounting = 371, kInfoNoneUsed = 372;
constexpr int16_t kPromptOutput = 374, kInfoNoPage = 404, kPromptPrint = 630, kPromptPlace = 368;
constexpr int16_t kFilterText = 627, kTitleText = 626;
constexpr int16_t kStatusAnyKey = 281, kStatusFirst = 1749, kStatusMiddle = 1750,
                  kStatusLast = 1751;
constexpr int16_t kLabelDrawing = 3431, kLabelFile = 3432, kLabelPrint = 3433;
constexpr int16_t kInfoClipped = 8430, kInfoOverflow = 8431, kInfoTooMany = 8432, kInfoWritten = 8433,
                  kInfoNoPrinter = 8434, kUndoReport = 8435;
constexpr int16_t kTitlePdf = 8436, kInfoPrintedFile = 8437, kInfoPrintedQueue = 8438, kFilterPdf = 8439;
constexpr int16_t kPathForms = 3, kPathText = 9;
constexpr int16_t kKeyEsc = 27, kKeyExit = kKeyShiftF10;

enum : int16_t {
  kStEnd = 0, kStForm = 1, kStConsoleDone = 2, kStOutput = 3, kStTextFile = 4, kStPlace = 5, kStPaging = 6,
  kStPdfFile = 7,
};

struct TReportState {
  int16_t step;
  uint8_t made;
  int16_t firstShown, used;
  Str255 name, path;
  TSelectFileArgRec select;
  TIdleDrawArgRec wait;
  TKeyArgRec key;
  TTextPositionArgRec pos;
};

// The report of the running command (one runs at a time; frames hold no
// containers). The older command built it into a temporary record file; we
// hold it in memory, so there is no file to clean up after a break.
TReport& Report() {
  static TReport r;
  return r;
}

class TConsoleEcho : public IReportEcho {
 public:
  void Put(int16_t column, int16_t line, const std::string& text) override {
    CrtWriteMarked(int16_t(column + 1), int16_t(line + 2), Str255(text));
  }
};

// The used symbols in the drawing's order: flagged and with instances.
class TDrawingRows : public IReportRows {
 public:
  bool SelectRow(int r) override {
    if (r == 0) next_ = SymFirst();
    else if (r != row_ + 1) return false;
    while (!IsNil(next_) && SymGet(sym_, next_)) {
      next_ = sym_.next;
      if (sym_.refFlag && sym_.refCount > 0) {
        row_ = r;
        return true;
      }
    }
    return false;
  }
  int16_t Instances() const override { return sym_.refCount; }
  bool Attribute(const std::string& name, TReportAttr& out) const override {
    TAtrRec a;
    if (!AtrFind(sym_.firstAtr, Str255(name.substr(0, 12)), a)) return false;
    out.kind = a.kind;
    if (a.kind == 0) out.ival = a.ival;
    else if (a.kind == 1) out.rl = a.rl;
    else if (a.kind == 2) out.str = StrStd(a.s.str);
    return true;
  }

 private:
  TSymRec sym_{};
  TLglAddr next_{};
  int row_ = -1;
};

// Flags the symbols the page names that the drawing uses; their count, -1
// when the page cannot be read.
int FlagPageSymbols() {
  TEntScan on;
  ScanInit(on);
  ScanSetKind(on, kScanLayersOn);
  SymCountRefs(on);
  SymClearReferences();
  FileCtl f;
  int16_t cols = 0, rows = 0;
  if (!SymPageOpen(f, cols, rows)) return -1;
  int n = 0;
  Str255 line, first, second, name;
  while (SymPageReadEntry(f, line, first, second)) {
    SymPathFit63(second, name, 63);
    TSymRec sym;
    if (SymFindFromLong(name, sym) && sym.refCount > 0 && !sym.refFlag) {
      sym.refFlag = 1;
      if (SymUpdate(sym)) ++n;
    }
  }
  FileCtlClose(f);
  return n;
}

bool ReadForm(PCStr path, std::vector<std::string>& lines) {
  FileCtl f;
  const int16_t st = FileCtlOpen(f, path, true, 0);
  if (st != 0) {
    ShowIoError(st, path);
    return false;
  }
  Str255 line;
  while (!FileCtlEof(f)) {
    if (FileCtlReadStr(f, line, 255, 255) != 0) break;
    lines.push_back(StrStd(line));
    if (FileCtlSkipLine(f) != 0) break;
  }
  FileCtlClose(f);
  return true;
}

void ShowBuildNotes(const TReport& r) {
  if (r.tooManyDefs) InfoMsg(kInfoTooMany);
  else if (r.overflow) InfoMsg(kInfoOverflow);
  else if (r.clipped) InfoMsg(kInfoClipped);
}

void ShowPage(TReportState& s) {
  const TReport& r = Report();
  const int total = r.highest + 1;
  if (s.firstShown > total - 1) s.firstShown = int16_t(std::max(0, total - 1));
  if (s.firstShown < 0) s.firstShown = 0;
  CrtClearScreen();
  for (int i = 0; i < kReportPageLines && s.firstShown + i < total; ++i) {
    std::string t = ReportLineText(r.lines[size_t(s.firstShown + i)]);
    t.resize(79, ' ');
    CrtWriteMarked(1, int16_t(i + 2), Str255(t));
  }
  const bool before = s.firstShown > 0, after = s.firstShown + kReportPageLines < total;
  Str255 status;
  MsgSet(status, Str255::cap, before && after ? kStatusMiddle : after ? kStatusFirst : kStatusLast);
  CrtStatusLine(status);
}

// Step 1's answer: the form read and the report built, or the next step.
int16_t FormChosen(TReportState& s) {
  if (s.path.empty() && !s.name.empty()) s.path = s.name;
  if (s.path.empty()) return kStEnd;
  std::vector<std::string> form;
  if (!ReadForm(s.path, form)) return kStForm;
  PromptMsg(kPromptCounting);
  const int used = FlagPageSymbols();
  if (used < 0) {
    InfoMsg(kInfoNoPage);
    return kStEnd;
  }
  if (used == 0) {
    InfoMsg(kInfoNoneUsed);
    return kStEnd;
  }
  s.used = int16_t(used);
  CrtShow(true);
  CrtSaveScreen();
  TConsoleEcho echo;
  TDrawingRows rows;
  const int lines = ReportBuild(form, used, rows, Report(), &echo);
  s.made = 1;
  ShowBuildNotes(Report());
  Str255 status;
  MsgSet(status, Str255::cap, lines <= kReportPageLines ? kStatusAnyKey : kStatusFirst);
  CrtStatusLine(status);
  return lines <= kReportPageLines ? kStConsoleDone : kStPaging;
}

bool WriteTextFile(PCStr path) {
  FileCtl f;
  int16_t st = FileCtlCreate(f, StrView(path), true);
  const TReport& r = Report();
  for (int i = 0; st == 0 && i <= r.highest; ++i) {
    const std::string t = ReportLineText(r.lines[size_t(i)]);
    st = FileCtlWriteLine(f, Str255(t), int(t.size()));
  }
  const int16_t closed = FileCtlClose(f);
  if (st != 0 || closed != 0) {
    ShowIoError(st != 0 ? st : closed, path);
    return false;
  }
  return true;
}

bool IsPdfPrinterName(const std::string& name) {
  const std::string u = plat::UpperText(plat::kAsciiCase, name);
  return u.find("PDF") != std::string::npos;
}

// The report's lines, trimmed, printed on the printer or into the PDF file
// (a platform text); the info line says where it went or why it did not.
bool PrintReport(const std::string& printer, const std::string& pdf) {
  const TReport& r = Report();
  std::vector<std::string> lines;
  for (int i = 0; i <= r.highest; ++i) lines.push_back(plat::OemToUtf8(ReportLineText(r.lines[size_t(i)])));
  adprint::PrintSetup setup;
  if (pdf.empty()) setup.printer = printer;
  else setup.file = plat::NativePath(pdf);
  Str255 title;
  MsgSet(title, Str255::cap, kUndoReport);
  setup.title = plat::AnsiToUtf8(title.str());
  // The older command wrote the lines to the default printer in whatever
  // page and font the printer driver chose. We fix the page instead, so a
  // printed report and a PDF look alike on any printer: A4 portrait, a
  // fixed-pitch 10 pt font inside a 20 mm margin, made smaller where the
  // widest line would not fit (the report's columns must stay aligned).
  setup.paperWidthMm = 210, setup.paperHeightMm = 297;
  adprint::PrintJob job;
  const int begun = job.Begin(setup);
  bool ok = begun == adprint::kPrintOk;
  if (ok) {
    job.TextLines(lines, 10, 20);
    ok = job.End() == adprint::kPrintOk;
  }
  Str255 t;
  if (ok) {
    MsgSet(t, Str255::cap, pdf.empty() ? kInfoPrintedQueue : kInfoPrintedFile);
    MsgAddStr(t, Str255::cap, plat::CharToOem(pdf.empty() ? printer : pdf));  // a platform text on the info line
    ShowInfoText(t);
  } else {
    MsgSet(t, Str255::cap, kInfoNoPrinter);
    MsgAddStr(t, Str255::cap, plat::CharToOem(pdf.empty() ? printer : pdf));
    ShowInfoText(t);
  }
  return ok;
}

}  // namespace

std::string (*SymReportPrinter)() = [] { return adprint::DefaultPrinterName(); };

// The report's lines as texts from a point down, in one undo step; blank
// lines place nothing but still move the point on.
int ReportPlaceTexts(const TVec3& at) {
  const TReport& r = Report();
  const TTextParamSet& p = DwgTextParams(0);
  const float a = DwgTextAngle() - p.slant;
  TVec3 pt = at;
  int placed = 0;
  UndoBeginStep();
  for (int i = 0; i <= r.highest; ++i) {
    const std::string t = ReportLineText(r.lines[size_t(i)]);
    TEntRec e;
    if (!t.empty() && TextMakeEntity(e, Str255(t), pt) && TextAddEntity(e)) ++placed;
    // text angle + 3/2 pi - slant: one text size down across the lines
    pt.x += p.size * std::sin(a);
    pt.y -= p.size * std::cos(a);
  }
  UndoEndStep(kUndoReport);
  return placed;
}

namespace {

// The file dialog's kind (1 open, 2 save); a cancel answers as the exit key.
void AskFile(TReportState& s, int16_t kind) {
  if (KernelGlobals) KernelGlobals->FileDialogKind = kind;
  s.name = "";
  s.path = "";
  s.select = TSelectFileArgRec{};
  s.select.status = 2;
  s.select.endKey = kKeyExit;
}

int16_t Show(TReportState& s) {
  int16_t result = kResultDone;
  switch (s.step) {
    case kStForm:
      ShowMenuName(kMenuReport);
      ClearFunctionKeys();
      AskFile(s, 1);
      CallSelectFile(&s.name, kFilterForm, kPathForms, kTitleForm, &s.path, 1, 0, 0, s.select, result);
      return result;
    case kStConsoleDone:
    case kStPaging:
      s.key = TKeyArgRec{};
      CallGetKey(s.key, result);
      return result;
    case kStOutput:
      ShowMenuName(kMenuReport);
      ClearFunctionKeys();
      SetFunctionKeyMsg(1, kLabelDrawing, true);
      SetFunctionKeyMsg(2, kLabelFile, true);
      SetFunctionKeyMsg(3, kLabelPrint, true);
      SetExitKey();
      PromptMsg(kPromptOutput);
      s.wait = TIdleDrawArgRec{};
      CallIdleDraw(0, s.wait, result);
      return result;
    case kStTextFile:
      ShowMenuName(kMenuReport);
      ClearFunctionKeys();
      AskFile(s, 2);
      CallSelectFile(&s.name, kFilterText, kPathText, kTitleText, &s.path, 1, 0, 0, s.select, result);
      return result;
    case kStPdfFile:
      ShowMenuName(kMenuReport);
      ClearFunctionKeys();
      AskFile(s, 2);
      CallSelectFile(&s.name, kFilterPdf, kPathText, kTitlePdf, &s.path, 1, 0, 0, s.select, result);
      return result;
    case kStPlace:
      ShowMenuName(kMenuPlace);
      ClearFunctionKeys();
      SetExitKey();
      PromptMsg(kPromptPlace);
      s.pos = TTextPositionArgRec{};
      CallCommand253(2, s.pos, result);
      return result;
    default: return kResultDone;
  }
}

void Leave(TReportState& s) {
  if (s.made) Report() = TReport{};
  s.made = 0;
  s.step = kStEnd;
}

int16_t Step(TReportState& s) {
  switch (s.step) {
    case kStForm: s.step = FormChosen(s); break;
    case kStPaging: {
      const int16_t key = s.key.key;
      const int total = Report().highest + 1;
      if (key == kKeyEsc || key == kKeyExit) {
        s.step = kStConsoleDone;
        return Step(s);
      }
      if (key == kKeyPgUp && s.firstShown > 0) {
        s.firstShown = int16_t(s.firstShown - kReportPageLines);
        ShowPage(s);
      } else if (key == kKeyPgDn && s.firstShown + kReportPageLines < total) {
        s.firstShown = int16_t(s.firstShown + kReportPageLines);
        ShowPage(s);
      }
      break;
    }
    case kStConsoleDone:
      CrtRestoreScreen();
      CrtHide();
      s.step = kStOutput;
      break;
    case kStOutput:
      switch (s.wait.key) {
        case kKeyF1: s.step = kStPlace; break;
        case kKeyF1 + 1: s.step = kStTextFile; break;
        case kKeyF1 + 2: {
          // The default printer takes the report. The rule knows only the
          // default printer; here a station without one, or whose default
          // is the PDF printer, gets the report as a PDF file the user
          // names (save dialog in the text folder), so that print never
          // ends in nothing.
          const std::string printer = SymReportPrinter ? SymReportPrinter() : std::string();
          if (printer.empty() || IsPdfPrinterName(printer)) {
            s.step = kStPdfFile;
          } else {
            PromptMsg(kPromptPrint);
            PrintReport(printer, std::string());
          }
          break;
        }
        case kKeyExit: s.step = kStEnd; break;
        default: break;
      }
      break;
    case kStTextFile:
      if (s.path.empty() && !s.name.empty()) s.path = s.name;
      if (s.path.empty()) s.step = kStOutput;
      else if (WriteTextFile(s.path)) {
        Str255 t;
        MsgSet(t, Str255::cap, kInfoWritten);
        MsgAddStr(t, Str255::cap, s.path.view());
        ShowInfoText(t);
        s.step = kStOutput;
      }
      break;
    case kStPdfFile:
      if (s.path.empty() && !s.name.empty()) s.path = s.name;
      if (!s.path.empty()) {
        PromptMsg(kPromptPrint);
        PrintReport(std::string(), s.path.str());
      }
      s.step = kStOutput;
      break;
    case kStPlace:
      if (s.pos.result == 0) ReportPlaceTexts(TVec3{s.pos.x, s.pos.y, s.pos.z});
      s.step = kStOutput;
      break;
    default: s.step = kStEnd; break;
  }
  return s.step;
}

}  // namespace

int16_t CmdSymReport(uint8_t mode, void* state, void*) {
  static constexpr TCmdSteps<TReportState> kSteps{
      [](TReportState& s) { s.step = kStForm; },
      [](TReportState& s) { Step(s); },
      [](TReportState& s) -> int16_t {
        if (s.step == kStEnd) {
          Leave(s);
          return kResultDone;
        }
        return Show(s);
      },
      [](TReportState& s) { Leave(s); }};
  return RunCmdSteps(kSteps, mode, state);
}

void RegisterSymbolReportCommand() {
  const TCmdEntry table[] = {{kCmdSymReport, OnHeap<CmdSymReport>}};
  RegisterCommands(table, 1);
}
