// The hidden-line view (1033) and its run (1034).
#include "commands/view3d/hiddenline.h"

#include "commands/view3d/clipbox.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/view3d/savedviews.h"
#include "commands/view3d/viewimage.h"
#include "commands/view3d/views3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <cstdio>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "kernel/base/globals.h"
#include "kernel/expansion/redraw/workview.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/geometry/matrix.h"
#include "platform/sys/clock.h"
#include "platform/sys/files.h"

namespace {

// Messages.
constexpr int16_t kMsgStoreName = 5341, kMsgProgress = 5004, kMsgPercent = 5006;
constexpr int16_t kMsgFinished = 5005, kMsgStopped = 5711, kMsgStoreFull = 5712;
constexpr int16_t kMsgRunPrompt = 5022, kMsgRunInfo = 5013, kMsgNoFaces = 5255;
constexpr int16_t kMsgTooManyCuts = 5322, kMsgRunTime = 5761, kMsgNoSelection = 1380;
constexpr int16_t kMsgKept = 8740;  // the lines kept on a new layer
constexpr int16_t kMsgKeptOne = 8941, kMsgKeptFew = 8942;  // the same after 1 and 2 to 4
// The view flag of F10, bit 2 of the view's flags word that the shaded view
// shares (its detailed-shading option).
constexpr uint8_t kViewFlagBit = 4;

// Fetches a message text as a string, through a buffer limited to 255 characters.
std::string Msg(int n) {
  Str255 s;
  GetMsgText(n, s, 255);
  return s.str();
}

// Packs an address into one map key: page 2 with offset 48 gives 2 * 65536 + 48 = 131120. The page
// is widened before the shift; keys stay distinct as long as the offset fits in 16 bits.
uint32_t Key(const TLglAddr& a) { return uint32_t(a.page) << 16 | a.offset; }

// The screen and the layer side of a run.
class TRunSink : public IHidLineSink {
 public:
  // Takes the drawing options of the current view once for the whole run; pixelX from them also
  // sets the limit in Kept and the default dash length in PenOf.
  TRunSink() {
    DrawOptsInitView(opts_);
    MatrixUnit(unit_);
  }
  void Line(const THidOutLine& l) override {
    if (!Kept(l)) return;
    TLineAttr pen = PenOf(l);
    DrawLineStyled(opts_, l.a, l.b, 1, pen, unit_);
  }
  // With the short-piece option, pieces below a pixel are left out.
  bool Kept(const THidOutLine& l) const {
    // Measured in x and y only, and with squares to spare the root. With a pixel of 2 units a
    // piece of (1, 1) gives 2 against 4 and is dropped, while (2, 0) gives 4 and stays. The screen
    // and the layer both use this test, so they show the same lines.
    if (!HiddenLineSettings().dropShort) return true;
    const double dx = double(l.b.x) - l.a.x, dy = double(l.b.y) - l.a.y;
    return dx * dx + dy * dy >= double(opts_.pixelX) * opts_.pixelX;
  }
  // Hands the run the colour, line type and spacing of an entity and keeps its full pen in pens_.
  // An output line brings back only those three, so PenOf looks up the rest by the entity's
  // address.
  bool Pen(const TLglAddr& at, int16_t& color, int16_t& linetype, float& factor) override {
    TEntRec e{};
    if (IsNil(at) || !EntGet(e, at)) return false;
    TLineAttr p{};
    EntGetProps(e, p);
    color = p.color;
    linetype = p.linetype;
    factor = p.spacing;
    pens_[Key(at)] = p;
    return true;
  }
  // Called after every item of the run. Asking the gate runs the window's
  // message loop, so the gate is asked once the break poll's interval has
  // passed, and the gauge shown anew at most every kGaugeMs.
  bool Break() override {
    // Counted on every call, also when the gauge is not due, since the count is the numerator of
    // the percentage.
    ++polls_;
    if (gauge_.Due()) Progress();
    return breakPoll_.Poll() != 0;
  }
  void TooManyCuts() override {
    InfoMsg(kMsgTooManyCuts);
    SignalAlert(4);
  }
  // Builds the pen in layers: the values carried by the line, then width, attr and ovrshut of its
  // entity if Pen has seen it, then the settings. Those change only colour, line type and spacing,
  // so the entity's width survives. A hidden line shown as visible takes neither branch below and
  // keeps its entity's pen.
  TLineAttr PenOf(const THidOutLine& l) const {
    TLineAttr pen{};
    pen.color = l.color;
    pen.linetype = l.linetype;
    pen.spacing = l.factor > 0 ? l.factor : 1;
    if (auto it = pens_.find(Key(l.entity)); it != pens_.end()) {
      pen.width = it->second.width;
      pen.attr = it->second.attr;
      pen.ovrshut = it->second.ovrshut;
    }
    const THiddenLineSettings& s = HiddenLineSettings();
    if (l.hidden && !s.hiddenAsVisible) {
      pen.color = s.hiddenColor;
      pen.linetype = s.hiddenLinetype;
      // Without a set spacing the rule's hidden pen draws dots 50 units
      // apart, which at any usual zoom cannot be seen; 12-pixel dashes can.
      pen.spacing = s.hiddenSpacing > 0 ? s.hiddenSpacing : float(opts_.pixelX * 12);
    } else if (!l.hidden && s.drawingPen && Dwg()) {
      pen.color = Dwg()->pen.color;
      pen.linetype = Dwg()->pen.linetype;
      pen.spacing = Dwg()->pen.spacing;
    }
    return pen;
  }
  int32_t total = 1, base = 0;

 private:
  void Progress() {
    // With 50 polls of a total of 250 this gives 20. The cap is needed because the polls can
    // outnumber the faces the total is taken from.
    const int32_t pct = total > 0 ? std::min<int32_t>(100, (base + polls_) * 100 / total) : 0;
    // An unchanged percentage is not written again; shown_ starts at -1 so that 0 % is shown too.
    if (pct == shown_) return;
    shown_ = pct;
    ShowInfoText(Str255(Msg(kMsgProgress) + std::to_string(pct) + " %"));
  }
  static constexpr int kGaugeMs = 100;
  TDrawOpts opts_{};
  TMat4 unit_{};
  TBreakPoll breakPoll_, gauge_{kGaugeMs};
  int32_t polls_ = 0, shown_ = -1;
  std::map<uint32_t, TLineAttr> pens_;
};

}  // namespace

// One set of settings for the whole program run: the menu 1033, the run 1034 and the options 1092
// all read and change this same object.
THiddenLineSettings& HiddenLineSettings() {
  static THiddenLineSettings s;
  return s;
}

// The file name is a message text. Nothing is put between directory and name, so the directory has
// to end with its own separator.
std::string HidStorePath() {
  Str255 dir;
  GetPath(11, dir);
  return dir.str() + Msg(kMsgStoreName);
}

// Negative times count as 0, and hours are not wrapped at 24. 3725 seconds give 01:02:05.
std::string HidFormatHMS(int32_t seconds) {
  if (seconds < 0) seconds = 0;
  char b[32];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
  return b;
}

// Both values are seconds of a day, so an end before the start means that midnight was passed:
// from 86390 to 20 is 20 - 86390 + 86400 = 30 seconds. The span must be shorter than a day.
int32_t HidElapsed(int32_t start, int32_t end) { return end < start ? end - start + 86400 : end - start; }

int32_t SecondsOfDay() {
  const plat::CalendarTime t = plat::LocalNow();
  return t.hour * 3600 + t.minute * 60 + t.second;
}

// Builds and computes the view cell by cell, with the sink drawing lines as the run hands them
// over, and copies the result to the layer only after the last cell. noStore and noFaces come back
// without finished; a stopped or full run still counts as finished, so its partial result is kept.
THidRunResult HidRunView(const TEntScan& scan, const TLglAddr& layer, bool toLayer, bool drawHidden,
                         const std::string& storePath, size_t storeBlocks) {
  THidRunResult r;
  THiddenLineSettings& set = HiddenLineSettings();
  THidViewFields& f = HidViewFields();
  THidScene scene;
  // Zero leaves the scene's own default capacity in place.
  if (storeBlocks) scene.blockCapacity = storeBlocks;
  // The store is removed at the end of the run whatever happens; a file
  // left behind by an earlier broken run is taken over.
  plat::DeleteFile(storePath);
  // Returns before the closer exists, as there is no open store to close.
  if (!HidSceneStoreOpen(scene, Str255(storePath))) {
    r.noStore = true;
    return r;
  }
  // Closes the store before deleting its file, on every way out of the function. It is declared
  // after scene and is therefore destroyed first, which keeps the reference valid.
  struct TClose {
    THidScene& s;
    std::string path;
    ~TClose() {
      HidSceneStoreClose(s);
      plat::DeleteFile(path);
    }
  } closer{scene, storePath};

  TVec3 mn, mx, centre;
  DwgExtents(mn, mx, centre, 0);
  // The tolerance grows with the larger plan side of the drawing. Extents turned inside out give a
  // negative size, which is passed on as 0.
  const double size = std::max(double(mx.x) - mn.x, double(mx.y) - mn.y);
  const double tol = HidTolerance(size > 0 ? size : 0, set.divisor);

  // 1034 can be started without the menu of 1033, so the counts are checked here as well; a count
  // below 1 would leave the loops without a cell.
  if (f.grid) {
    if (f.columns < 1) f.columns = 1;
    if (f.rows < 1) f.rows = 1;
  }
  const int16_t cols = f.grid ? f.columns : 1, rows = f.grid ? f.rows : 1;
  THidLineOptions o;
  o.planeCut = set.planeCut;
  // A grid forces the window clip, since its cells are windows of the view.
  o.windowClip = set.windowClip || f.grid;
  o.drawHidden = drawHidden;
  o.joinFlags = set.joinFlags;
  o.grid = f.grid != 0;
  o.columns = cols;
  o.rows = rows;

  THidSceneView view;
  HidSceneViewFromWorking(view);
  // The listed steps draw the cells over the picture that is shown; the
  // run clears the drawing area first, so the result is not mixed with it.
  ScreenPort().ClearDrawArea();
  // One run object serves all cells: it gathers their lines, and its stop flag ends both loops.
  THidRun run;
  TRunSink sink;
  int32_t withFaces = 0;
  // Goes through the cells column by column; without a grid there is just cell (0, 0).
  for (int16_t i = 0; i < cols && !run.stop; ++i) {
    for (int16_t j = 0; j < rows && !run.stop; ++j) {
      HidBuildScene(scene, scan, i, j);
      // A full store still holds whole groups of what fitted: that part of
      // the cell is drawn, then the run stops and says the store is full.
      const bool full = f.storeFull != 0;
      if (full) r.storeFull = true;
      // A break while the scene is built drops this cell, but the lines of the cells before it
      // stay in run and still reach the layer.
      if (f.breakFlag && !full) {
        run.stop = true;
        break;
      }
      withFaces += f.entityCount;
      std::vector<THidGroup> faces, edges;
      // Faces and edges are read back separately. If either read fails, the cell is not drawn and
      // the run ends as store full.
      if (!HidSceneGroups(scene, true, faces) || !HidSceneGroups(scene, false, edges)) {
        r.storeFull = true;
        run.stop = true;
        break;
      }
      // The gauge divides by this, so a cell without faces counts as 1.
      sink.total = f.faceCount > 0 ? f.faceCount : 1;
      TVec3 lo, hi;
      HidCellWindow(view, i, j, lo, hi);
      HidComputeCell(faces, edges, o, tol, lo, hi, i, j, run, sink);
      ++r.cells;
      if (full) {
        run.stop = true;
        break;
      }
    }
  }
  // Only a run that went through its cells may report that there are no faces; after a stop the
  // cells not visited might have had some.
  if (withFaces == 0 && !run.stop) {
    r.noFaces = true;
    return r;
  }
  // A full store also sets run.stop, so it is taken out here to keep a stop by the user apart from
  // it.
  r.stopped = run.stop && !r.storeFull;
  r.finished = true;
  if (toLayer && !IsNil(layer)) {
    // Takes the lines that are still live at the end, not those drawn on the way.
    for (const THidOutLine& l : HidLiveLines(run)) {
      if (!sink.Kept(l)) continue;
      TEntRec e{};
      EntInit(e, 1);
      e.lin.pt1 = l.a;
      e.lin.pt2 = l.b;
      // The user fields carry the line's identity, border and cell along with the entity.
      e.user0 = l.id[0];
      e.user1 = l.id[1];
      e.user2 = l.border;
      e.user3 = l.cell;
      const TLineAttr pen = sink.PenOf(l);
      // A failed add ends the copying and shares the store-full report. The lines added so far
      // stay and are counted, and their group is still closed below.
      if (!EntAdd(e, pen, layer)) {
        r.storeFull = true;
        break;
      }
      ++r.lines;
    }
    LyrEndLastGroup(layer);
  }
  return r;
}

// ---- 1034: the run ----------------------------------------------------------------------

// The macro's one-shot switch (set by 2030 before the call) is cleared as
// the run starts, when it ends and when it is left; the run reads nothing
// of it.
int16_t CmdHiddenLine1034(uint8_t mode, void* state, void* arg) {
  struct TRunState {
    int16_t step;
  };
  static constexpr TCmdArgPrompts<TRunState, TScanCopyArgRec, TStatePlace::kAligned> kPrompts{
      [](TRunState& s, TScanCopyArgRec*) -> int16_t {
        // Entering only sets the step; the run itself starts when the frame calls the step
        // function next.
        s.step = 1;
        return kResultIdle;
      },
      [](TRunState& s, TScanCopyArgRec* a) -> int16_t {
        s.step = 0;
        KernelGlobals->HidMacroRun = 0;
        if (!a || !Dwg()) return kResultDone;
        // Cleared before the run, so that AfterRun finds 0 if the run has no store or no faces.
        a->finished = 0;
        HiddenLineSettings().runActive = 1;
        ClearFunctionKeys();
        RedrawFunctionKeys();
        // These two calls take the message number less 5000: 5022 is passed as 22 and 5013 as 13.
        ShowPromptMsg(kMsgRunPrompt - 5000);
        ShowInfoMsg(kMsgRunInfo - 5000);
        const THidRunResult r = HidRunView(a->scan, a->layer, a->a != 0, a->b != 0, HidStorePath());
        if (r.noStore) {
          ReportAddFailed();
        } else if (r.noFaces) {
          InfoMsg(kMsgNoFaces);
          SignalAlert(4);
        } else {
          // Set for stopped and full runs too, so the caller keeps the lines made up to then. The
          // full store is tested first and wins over a stop.
          a->finished = 1;
          a->lines = r.lines;
          InfoMsg(r.storeFull ? kMsgStoreFull : r.stopped ? kMsgStopped : kMsgFinished);
        }
        a->a = 0;
        HiddenLineSettings().runActive = 0;
        KernelGlobals->HidMacroRun = 0;
        return kResultDone;
      },
      [](TRunState&, TScanCopyArgRec*) { KernelGlobals->HidMacroRun = 0; }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

// ---- 1033: the hidden-line view ---------------------------------------------------------

namespace {

constexpr int16_t kMenuName = -1, kPrompt = 5007;
// Step 0 means ended. Only the menu, run, columns and rows steps have handling of their own; the
// others fall to the default branch, which shows the menu again.
enum : int16_t {
  kStepMenu = 1,
  kStepPushed = 2,
  kStepRun = 3,
  kStepImage = 4,
  kStepColumns = 5,
  kStepRows = 6,
  kStepGridOn = 7,
  kStepAgain = 9,
  kStepEscape = 10,
};

// Cleared with memset on entry, so its members must remain plain data. The records for called
// commands live here because they are read on a later step.
struct THidCmdState {
  int16_t step;
  int16_t prev;
  TScanCopyArgRec run;
  TLyrRec layer;
  TEntScan scan;
  int32_t start;
  TPointArgRec point;
  TIntegerKeysArgRec integer;
  TEscapeArgRec escape;
  TByteValueArgRec image;
};

// Brings stored settings back into range. A count below 1 becomes the default 4, one above 100
// becomes 100; join flags outside 0 to 39 are dropped altogether.
void ClampGrid() {
  THidViewFields& f = HidViewFields();
  if (f.columns < 1) f.columns = 4;
  if (f.columns > 100) f.columns = 100;
  if (f.rows < 1) f.rows = 4;
  if (f.rows > 100) f.rows = 100;
  int16_t& j = HiddenLineSettings().joinFlags;
  if (j < 0 || j > 39) j = 0;
}

void ShowGridText() {
  const THidViewFields& f = HidViewFields();
  ShowInfoText(Str255(Msg(5791) + " (" + std::to_string(f.columns) + "x" + std::to_string(f.rows) + ")"));
}

// The common way back for nearly all steps. It repairs the settings before showing them, because
// the options menu and other commands may have run in between.
int16_t ShowMenu(THidCmdState& s) {
  s.step = kStepMenu;
  ClampGrid();
  THiddenLineSettings& o = HiddenLineSettings();
  const THidViewFields& f = HidViewFields();
  // Keeps the rule that a grid never goes without window clipping.
  if (f.grid) o.windowClip = 1;
  ShowMenuName(kMenuName);
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, 3372, true);
  SetToggleKeyMsg(3, 4334, o.toLayer, true);
  SetToggleKeyMsg(4, 4612, o.windowClip, true);
  SetToggleKeyMsg(5, 4629, f.grid != 0, true);
  if (f.grid) {
    SetFunctionKeyMsg(6, 4630, true);
    SetFunctionKeyMsg(7, 4631, true);
  }
  SetToggleKeyMsg(9, 4407, o.planeCut, true);
  if (WorkingView().kind == 3) {
    // No view flag in a perspective view.
    KernelGlobals->ShadeOptBits = uint8_t(KernelGlobals->ShadeOptBits & ~kViewFlagBit);
  } else {
    SetToggleKeyMsg(10, 4615, (KernelGlobals->ShadeOptBits & kViewFlagBit) != 0, true);
  }
  SetToggleKeyMsg(14, 4701, o.selection == 0, true);
  SetToggleKeyMsg(15, 4394, o.selection == 1, true);
  SetToggleKeyMsg(16, 4702, o.selection == 2, true);
  SetFunctionKeyMsg(18, 4632, true);
  // The key keeps its text but is greyed when command 1092 is not there.
  if (!CommandBuilt(1092)) SetFunctionKeyDisabled(18);
  SetFunctionKeyMsg(19, 4377, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  PromptMsg(kPrompt);
  return AskMenuPoint(s.point);
}

// The scan of the chosen entities; false when no selection can be made.
bool ScanSetup(TEntScan& scan) {
  ScanInit(scan);
  // Selection 0 and unknown values take the default scan; 1 and 2 stand for the choices of keys 15
  // and 16.
  switch (HiddenLineSettings().selection) {
    case 1:
      ScanSetKind(scan, 0);
      return true;
    case 2:
      ScanSetSelection(scan, 0);
      return true;
    default:
      ScanSetKind(scan, 1);
      return true;
  }
}

// Prepares scan and layer for a run. The layer is created even when the result is only drawn;
// AfterRun then frees it again.
bool NewOutputLayer(THidCmdState& s) {
  if (!ScanSetup(s.scan)) {
    InfoMsg(kMsgNoSelection);
    return false;
  }
  s.layer = TLyrRec{};
  if (!LyrCreate(s.layer)) {
    ReportAddFailed();
    return false;
  }
  return true;
}

int16_t OnKey(THidCmdState& s, int16_t key) {
  THiddenLineSettings& o = HiddenLineSettings();
  THidViewFields& f = HidViewFields();
  const int16_t slot = FnKeyIndex(key);
  switch (slot) {
    case 1:
      if (!NewOutputLayer(s)) return ShowMenu(s);
      s.step = kStepRun;
      s.start = SecondsOfDay();
      ShowMenuName(kMenuName);
      o.runActive = 1;
      {
        int16_t result = 0;
        // Hidden lines have to be computed for either option, in their own pen or as visible ones;
        // PenOf tells the two apart later.
        CallCmd1034(Dwg()->file, s.scan, o.toLayer ? 1 : 0, o.drawHidden || o.hiddenAsVisible ? 1 : 0, s.run,
                    result);
        // Must be filled in before the result is returned, because 1034 reads the layer when its
        // step runs.
        s.run.layer = s.layer.own;
        return result;
      }
    case 3:
      ToggleInfoMsg(o.toLayer, 5048, 5049);
      return ShowMenu(s);
    case 4:
      // The grid depends on the clip, so it is switched off before the clip is toggled.
      if (f.grid) {
        f.grid = 0;
        InfoMsg(5792);
      }
      ToggleInfoMsg(o.windowClip, 5437, 5461);
      return ShowMenu(s);
    case 5:
      if (!f.grid) {
        // The grid on: window clipping with it, remembering whether it was off.
        o.gridClipped = !o.windowClip;
        if (!o.windowClip) {
          o.windowClip = 1;
          InfoMsg(5437);
        }
        f.grid = 1;
        ShowGridText();
        // The idle result brings the step function back, whose default branch shows the menu, now
        // with keys 6 and 7.
        s.step = kStepAgain;
        return kResultIdle;
      }
      // Undoes only what the grid itself had changed. Clip off, F5, F5 ends with the clip off
      // again; if the clip was on before, it stays on.
      if (o.gridClipped) {
        ToggleInfoMsg(o.windowClip, 5437, 5461);
        o.gridClipped = false;
      }
      f.grid = 0;
      InfoMsg(5792);
      return ShowMenu(s);
    case 6:
    case 7:
      if (!f.grid) return ShowMenu(s);
      {
        s.step = slot == 6 ? kStepColumns : kStepRows;
        int16_t result = 0;
        // The prompt writes straight into the grid fields; the limits are applied in the step that
        // follows.
        CallGetIntegerKeys(slot == 6 ? 5793 : 5794, slot == 6 ? &f.columns : &f.rows, 4, 1, s.integer, result);
        return result;
      }
    case 9:
      ToggleInfoMsg(o.planeCut, 5074, 5075);
      return ShowMenu(s);
    case 10:
      if (WorkingView().kind != 3) {
        // The toggle works on a whole byte, so the bit is lifted out, toggled and merged back,
        // leaving the other shading bits as they were.
        uint8_t on = (KernelGlobals->ShadeOptBits & kViewFlagBit) ? 1 : 0;
        ToggleInfoMsg(on, 5769, 5770);
        KernelGlobals->ShadeOptBits =
            uint8_t(on ? KernelGlobals->ShadeOptBits | kViewFlagBit : KernelGlobals->ShadeOptBits & ~kViewFlagBit);
      }
      return ShowMenu(s);
    case 14:
    case 15:
    case 16:
      // Keys 14, 15 and 16 give 0, 1 and 2, with messages 5713 to 5715.
      o.selection = int16_t(slot - 14);
      InfoMsg(int16_t(5713 + o.selection));
      return ShowMenu(s);
    case 18:
      if (!CommandBuilt(1092)) {
        ShowCommandUnavailable(1092);
        return ShowMenu(s);
      }
      s.step = kStepPushed;
      return 1092;
    case 19:
      s.step = kStepPushed;
      return 1001;
    case 20:
      s.step = 0;
      return kResultDone;
    default:
      break;
  }
  // A function key without a meaning here just shows the menu again; other keys go to the global
  // escape.
  if (slot > 0) return ShowMenu(s);
  s.step = kStepEscape;
  int16_t result = 0;
  CallGlobalEscape(key, s.escape, result);
  return result;
}

int16_t AfterRun(THidCmdState& s) {
  THiddenLineSettings& o = HiddenLineSettings();
  // 1034 clears this as well, but not when it returns before its run, for example without a
  // drawing.
  o.runActive = 0;
  if (o.endSignal) SignalAlert(1);
  const int32_t elapsed = HidElapsed(s.start, SecondsOfDay());
  o.totalSeconds += elapsed;
  // The layer is kept only if the run finished, layer output is on and at least one line was
  // added.
  const bool keep = s.run.finished && o.toLayer && s.run.lines > 0;
  if (keep) {
    ShowInfoText(Str255(std::to_string(s.run.lines) + Msg(PluralMsg(s.run.lines, kMsgKeptOne, kMsgKeptFew, kMsgKept))));
    s.step = kStepImage;
    int16_t result = 0;
    // The layer's address is taken from s.layer before the record is cleared below.
    CallCmd1007(0, ViewImageLayerValue(s.layer.own), s.image, result);
    s.layer = TLyrRec{};
    return result;
  } else {
    ShowInfoText(Str255(Msg(kMsgRunTime) + HidFormatHMS(elapsed)));
    TLyrRec l{};
    // The unused layer is read again by its address, so the free works on its current record and
    // not on the copy from before the run.
    if (GetLyr(s.layer.own, l)) LyrFreeRecord(l);
  }
  s.layer = TLyrRec{};
  return ShowMenu(s);
}

}  // namespace

int16_t CmdHiddenLine1033(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<THidCmdState, TStatePlace::kAligned> kPrompts{
      [](THidCmdState& s, void*) -> int16_t {
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        return ShowMenu(s);
      },
      [](THidCmdState& s) -> int16_t {
        switch (s.step) {
          case kStepMenu:
            if (s.point.resultKind == 2) return OnKey(s, s.point.keyCode);
            return ShowMenu(s);
          case kStepRun:
            return AfterRun(s);
          case kStepColumns:
          case kStepRows: {
            THidViewFields& f = HidViewFields();
            int16_t& v = s.step == kStepColumns ? f.columns : f.rows;
            // An entered 0 becomes 1 here, so ClampGrid does not turn it into its default of 4
            // afterwards.
            v = std::clamp<int16_t>(v, 1, 100);
            if (f.grid) ShowGridText();
            s.step = kStepAgain;
            return kResultIdle;
          }
          default:
            return ShowMenu(s);
        }
      },
      [](THidCmdState& s) { s.step = 0; },
      CmdDrawingOpen,
      true};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- 1092: the hidden-line options ------------------------------------------------------

namespace {

// The segment count the options offer: the 3D drawing commands' own once
// they have handed it over, until then one of this menu's.
int16_t gOwnSegments = 16;
// Never null: SetHiddenLineSegmentCount falls back to the menu's own count.
int16_t* gSegments = &gOwnSegments;

// Line type and segment count are edited in copies here and stored once the prompt is done; colour
// and spacing are edited directly in the settings.
struct THidOptionsState {
  int16_t step;
  TPointArgRec point;
  TColorArgRec colour;
  TRealKeysArgRec real;
  TPickKeysArgRec pick;
  int16_t lineChoice, linePage;
  int16_t count;
  TIntegerKeysArgRec integer;
  TEscapeArgRec escape;
};

// kOptValue stands for prompts that need nothing done afterwards, including the global escape; the
// step function then simply shows the menu.
enum : int16_t { kOptMenu = 1, kOptValue = 2, kOptLineType = 3, kOptSegments = 5 };

int16_t OptionsMenu(THidOptionsState& s) {
  s.step = kOptMenu;
  THiddenLineSettings& o = HiddenLineSettings();
  // The two ways of showing hidden lines exclude each other. If both arrive switched on, drawing
  // them in their own pen wins.
  if (o.drawHidden && o.hiddenAsVisible) {
    o.hiddenAsVisible = 0;
    InfoMsg(5765);
  }
  ShowMenuName(kMenuName);
  ClearFunctionKeys();
  if (HidViewFields().grid) SetToggleKeyMsg(1, 4633, (o.joinFlags & kHidJoinAcross) != 0, true);
  SetToggleKeyMsg(2, 4634, (o.joinFlags & kHidJoinCell) != 0, true);
  // Joining across colours is an addition to joining within the cell, so its key appears only with
  // that one.
  if (o.joinFlags & kHidJoinCell) SetToggleKeyMsg(3, 4646, (o.joinFlags & kHidJoinAnyColour) != 0, true);
  SetToggleKeyMsg(4, 4338, o.drawHidden != 0, true);
  SetToggleKeyMsg(5, 4613, o.hiddenAsVisible != 0, true);
  SetFunctionKeyMsg(6, 4339, true);
  SetFunctionKeyMsg(7, 4340, true);
  SetFunctionKeyMsg(8, 4489, true);
  SetToggleKeyMsg(10, 4345, o.drawingPen != 0, true);
  SetToggleKeyMsg(11, 4384, o.dropShort != 0, true);
  SetToggleKeyMsg(13, 4614, o.endSignal != 0, true);
  SetFunctionKeyMsg(18, 4337, true);
  SetFunctionKeyMsg(20, 3480, true);
  RedrawFunctionKeys();
  PromptMsg(kPrompt);
  return AskMenuPoint(s.point);
}

int16_t OptionsKey(THidOptionsState& s, int16_t key) {
  THiddenLineSettings& o = HiddenLineSettings();
  int16_t& j = o.joinFlags;
  const bool chosen = (j & kHidJoinColourChosen) != 0;
  const int16_t slot = FnKeyIndex(key);
  switch (slot) {
    case 1:
      // The key can be pressed although it is not shown, so the condition of the menu is tested
      // again.
      if (!HidViewFields().grid) break;
      j = int16_t(j ^ kHidJoinAcross);
      InfoMsg((j & kHidJoinAcross) ? 5795 : 5800);
      break;
    case 2:
      // Colour joining follows the cell joining once it was chosen.
      if (j & kHidJoinCell) {
        // The chosen bit itself is left alone, and that is how the choice is remembered: with cell
        // and colour joining on by F3, F2 clears both and a second F2 sets both again.
        j = int16_t(j & ~(kHidJoinCell | (chosen ? kHidJoinAnyColour : 0)));
        InfoMsg(5797);
      } else {
        j = int16_t(j | kHidJoinCell | (chosen ? kHidJoinAnyColour : 0));
        InfoMsg(5796);
      }
      break;
    case 3:
      if (!(j & kHidJoinCell)) break;
      if (j & kHidJoinAnyColour) {
        // Switching it off by hand also forgets the choice, so a later F2 brings back cell joining
        // alone.
        j = int16_t(j & ~(kHidJoinAnyColour | kHidJoinColourChosen));
        InfoMsg(5825);
      } else {
        j = int16_t(j | kHidJoinAnyColour | kHidJoinColourChosen);
        InfoMsg(5826);
      }
      break;
    case 4:
      ToggleInfoMsg(o.drawHidden, 5034, 5035);
      if (o.hiddenAsVisible) {
        o.hiddenAsVisible = 0;
        InfoMsg(5765);
      }
      break;
    case 5:
      // Hidden pieces in their own pen never go with the hidden style.
      ToggleInfoMsg(o.hiddenAsVisible, 5762, 5763);
      if (o.drawHidden) {
        o.drawHidden = 0;
        InfoMsg(5764);
      }
      break;
    case 6: {
      s.step = kOptValue;
      int16_t result = 0;
      CallGetColor(5070, &o.hiddenColor, s.colour, result);
      return result;
    }
    case 7: {
      s.step = kOptLineType;
      ClearFunctionKeys();
      SetFunctionKeyMsg(20, 3480, true);
      RedrawFunctionKeys();
      // The picker works on a copy, so leaving it without a choice keeps the old line type.
      s.lineChoice = o.hiddenLinetype;
      s.pick = TPickKeysArgRec{};
      int16_t result = 0;
      CallPickFromKeys(&s.lineChoice, &s.linePage, 5239, 15, s.pick, result);
      return result;
    }
    case 8: {
      s.step = kOptValue;
      int16_t result = 0;
      CallGetRealKeys(8741, 0, &o.hiddenSpacing, 1, s.real, result);
      return result;
    }
    case 10: ToggleInfoMsg(o.drawingPen, 5030, 5031); break;
    case 11: ToggleInfoMsg(o.dropShort, 5044, 5045); break;
    case 13: ToggleInfoMsg(o.endSignal, 5767, 5766); break;
    case 18: {
      s.step = kOptSegments;
      // Copied so that the shared count changes only after it has been limited.
      s.count = *gSegments;
      s.integer = TIntegerKeysArgRec{};
      int16_t result = 0;
      CallGetIntegerKeys(5011, &s.count, 4, 1, s.integer, result);
      return result;
    }
    case 20:
      s.step = 0;
      return kResultDone;
    default:
      break;
  }
  if (slot < 0) {
    int16_t result = 0;
    s.escape = TEscapeArgRec{};
    s.step = kOptValue;
    CallGlobalEscape(key, s.escape, result);
    return result;
  }
  return OptionsMenu(s);
}

}  // namespace

int16_t CmdHiddenLineOptions1092(uint8_t mode, void* state, void*) {
  // The size query is answered before the state pointer is used.
  if (mode == kModeQuery) {
    ClampGrid();
    return CurveStateSize<THidOptionsState>();
  }
  auto& s = CurveState<THidOptionsState>(state);
  if (mode == kModeLeave || !Dwg()) return kResultDone;
  if (mode == kModeEnter) {
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    return OptionsMenu(s);
  }
  // Result kind 2 is a key; a point picked while the menu is shown only brings the menu up again.
  if (s.step == kOptMenu && s.point.resultKind == 2) return OptionsKey(s, s.point.keyCode);
  if (s.step == kOptLineType) {
    // A chosen line type is taken; a page change shows the line types again.
    if (s.pick.resultKind == 1) {
      s.pick = TPickKeysArgRec{};
      int16_t result = 0;
      CallPickFromKeys(&s.lineChoice, &s.linePage, 5239, 15, s.pick, result);
      return result;
    }
    // Only result kind 0 takes the choice over; other results leave the setting as it was.
    if (s.pick.resultKind == 0) HiddenLineSettings().hiddenLinetype = s.lineChoice;
  }
  if (s.step == kOptSegments) {
    // Limited before it is stored, as the 3D drawing commands may share this variable.
    ClampCount36(s.count);
    *gSegments = s.count;
  }
  return OptionsMenu(s);
}

// Keeps the pointer and not the value, so the caller's variable must outlive its use here and
// receives changes from the options menu directly. Null returns to the menu's own count.
void SetHiddenLineSegmentCount(int16_t* count) { gSegments = count ? count : &gOwnSegments; }
