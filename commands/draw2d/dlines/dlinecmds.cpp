// The double-line menu (390), the opening engine (391) and the plain
// cut-out (392): walls drawn as two parallel lines get their settings keys,
// and openings cut both lines between two points and close the gap with
// two jamb lines, in one undo step.
#include "commands/draw2d/dlines/dlinecmds.h"

#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/text/draw2dsettings.h"
#include "commands/draw2d/entaddnote.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layerops.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/pick/spatialindex.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/transform.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/geometry/vecmath.h"

// Cuts openings into walls drawn as two lines, and runs the menu that holds the double-line
// settings. The cut-out command collects two edge points and passes them to the engine,
// CmdCutOpening, through an argument record of pointers into its own state. The engine finds the
// two wall lines nearest the first point, works out four pieces and two jambs, and applies them at
// once or after a yes/no question. The commands share the settings behind D(), so a command that
// changes cutLines for its own use has to give it back. Each command asks for input in one call
// and reads the answer in the next.
int16_t CmdWindowInLines(uint8_t mode, void* state, void* arg);
int16_t CmdDoorInLines(uint8_t mode, void* state, void* arg);

namespace {

constexpr int16_t kKeyExit = 349;

TKernelGlobals& G() { return *KernelGlobals; }
TDoubleLineSettings& D() { return DoubleLineSettings(); }

float Sq(float v) { return v * v; }
float DistSq(const TVec3& a, const TVec3& b) { return Sq(a.x - b.x) + Sq(a.y - b.y); }

// The layer whose lines openings are cut into.
TLglAddr WallLayer() { return D().openingLayerOn && !IsNil(D().openingLayer) ? D().openingLayer : DwgCurLayer(); }

// Directions folded into 0..90 degrees lie within 60 degrees of each other.
bool CutAngleOk(float a, float b) {
  // Drops the sense of a direction and mirrors it into the first quarter: 190 and 170 degrees both
  // become 10. So it does not matter which way a line was drawn.
  auto fold = [](float x) {
    x = std::fmod(std::fabs(x), std::numbers::pi_v<float>);
    return x > std::numbers::pi_v<float> / 2 ? std::numbers::pi_v<float> - x : x;
  };
  float d = std::fabs(fold(a) - fold(b));
  if (d > std::numbers::pi_v<float> / 2) d = std::numbers::pi_v<float> - d;
  return d <= std::numbers::pi_v<float> / 3 + 1e-6f;
}

// The foot of p on the line lies within its segment.
bool FootOnLine(const TEntRec& l, const TVec3& p) {
  const float dx = l.lin.pt2.x - l.lin.pt1.x, dy = l.lin.pt2.y - l.lin.pt1.y;
  const float len2 = dx * dx + dy * dy;
  // A line without length has no direction and would divide by zero below, so it never qualifies.
  if (len2 <= 1e-12f) return false;
  // The foot's position as a fraction of the line: for (0,0) to (10,0) and p = (4,3) it is 40 /
  // 100 = 0.4. Values from 0 to 1 lie on the segment, with a small tolerance at the ends.
  const float t = ((p.x - l.lin.pt1.x) * dx + (p.y - l.lin.pt1.y) * dy) / len2;
  return t >= -1e-6f && t <= 1 + 1e-6f;
}

TVec3 Foot(const TEntRec& l, const TVec3& p) {
  TVec3 f = p;
  PerpFootInPlace(f, l.lin.pt1, l.lin.pt2);
  f.z = l.lin.pt1.z;
  return f;
}

// Finds the line nearest p1 that runs roughly along p1-p2 and carries the feet of both points. Use
// out only on true: an abandoned search pass may already have written to it.
bool FindNearest(const TVec3& p1, const TVec3& p2, const TLglAddr* skip, TEntRec& out) {
  const float dir = Angle(p2, p1);
  TEntScan scan{};
  ScanInit(scan);
  ScanSetLayer(scan, WallLayer());
  ScanAddType(scan, VXEntLin);
  float best = 1e30f;
  bool found = false;
  TEntRec e{};
  auto consider = [&](const TEntRec& l) {
    if (l.kind != VXEntLin || (skip && LglAddrEqual(l.own, *skip))) return;
    if (!CutAngleOk(Angle(l.lin.pt1, l.lin.pt2), dir) || !FootOnLine(l, p1) || !FootOnLine(l, p2)) return;
    // Nearness is measured from p1 alone; p2 merely has to have its foot on the line. On equal
    // distances the line met first stays.
    const float d = DistSq(Foot(l, p1), p1);
    if (d < best) {
      best = d;
      out = l;
      found = true;
    }
  };
  // The foot of P1 on the nearest line lies within its distance of P1: the
  // lines whose boxes meet a square around P1 are searched, the square
  // doubled until a line is found within it or it holds every line.
  TVec3 lo{}, hi{};
  if (SpatialIndexBounds(scan, lo, hi)) {
    std::vector<TLglAddr> near;
    for (float r = 256;; r *= 2) {
      // The search square is a little larger than r, so rounding cannot drop a line right at the
      // limit: r = 256 gives 257.00256.
      const float m = r + 1 + r * 1e-5f;
      const TVec3 a{p1.x - m, p1.y - m, 0}, b{p1.x + m, p1.y + m, 0};
      if (!SpatialIndexQuery(scan, a, b, near)) break;
      // Each larger square is searched from scratch, because the query returns the lines of the
      // smaller one again.
      best = 1e30f;
      found = false;
      bool read = true;
      for (const TLglAddr& at : near) {
        if (!EntGet(e, at)) {
          read = false;
          break;
        }
        consider(e);
      }
      if (!read) break;
      // Empty bounds (lo beyond hi) also count as everything searched, which ends the loop when
      // there are no lines.
      const bool all = lo.x > hi.x || (a.x <= lo.x && a.y <= lo.y && b.x >= hi.x && b.y >= hi.y);
      if ((found && best <= r * r) || all) return found;
    }
    // Reached when the index query or a read failed: the partial result is dropped and the plain
    // scan below starts over.
    best = 1e30f;
    found = false;
  }
  // ScanNext steps on from the record in e, so e must still hold the entity just read; a failed
  // read therefore ends the scan.
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
    if (!EntGet(e, a)) break;
    consider(e);
  }
  return found;
}

}  // namespace

float DoubleLineWidth() {
  TOpenDrawing* d = Dwg();
  // Writes the default into the drawing as well, so code that reads the field directly afterwards
  // sees a usable width.
  if (d && d->doubleLineWidth <= 0) d->doubleLineWidth = 128;
  return d ? d->doubleLineWidth : 128;
}

bool CutFindLines(const TVec3& p1, const TVec3& p2, TEntRec& line1, TEntRec& line2) {
  if (!FindNearest(p1, p2, nullptr, line1)) return false;
  // The second search leaves out the first line by its address; otherwise it would find the same
  // line again.
  return FindNearest(p1, p2, &line1.own, line2);
}

// The heights travel in the z of the two ends, bottom in pt1 and top in pt2. A negative attr keeps
// the drawing pen's own attribute.
bool OpeningAddLine(const TVec3& a, const TVec3& b, float bottom, float top, int16_t attr) {
  TEntRec e;
  EntInit(e, VXEntLin);
  e.lin.pt1 = TVec3{a.x, a.y, bottom};
  e.lin.pt2 = TVec3{b.x, b.y, top};
  TLineAttr pen = Dwg()->pen;
  if (attr >= 0) pen.attr = attr;
  return EntAddDrawNoted(e, pen);
}

bool OpeningAddMarker(const TVec3& at, float z) {
  TEntRec e;
  EntInit(e, VXEntMrk);
  e.mrk.mrkpnt = TVec3{at.x, at.y, z};
  return EntAddDrawNoted(e, Dwg()->pen);
}

// ---- The opening engine (391) -----------------------------------------------------------

namespace {

struct TPiece {
  TVec3 a, b;
};

// State records lie in 4-byte aligned frames: the wall lines are kept by
// their addresses and read when the cut is applied.
struct TCutState {
  TVec3 pick1, pick2;
  TLglAddr line1, line2;
  TPiece piece[6];  // 0, 1 line 1's pieces A and B; 2, 3 line 2's; 4, 5 the jambs
  uint8_t farApart, swapped1, swapped2, nearer2;
  // 1 while the preview is on screen and the question is open; leaving the command then has to
  // take the preview away.
  uint8_t asking;
  int16_t result;
  TYesNoFlagArgRec yesNo;
};
static_assert(alignof(TCutState) <= 4, "command frames are 4-byte aligned");

// The two pieces of a wall line cut at the feet f1 (of P1) and f2 (of P2).
bool SplitLine(const TEntRec& l, const TVec3& f1, const TVec3& f2, TPiece& a, TPiece& b) {
  const TVec3& s = l.lin.pt1;
  const TVec3& e = l.lin.pt2;
  // Pairs each line end with the foot closer to it, so the pieces do not cross the opening. With
  // ends at 0 and 100 and feet f1 = 70, f2 = 30, the direct sum is 9800 and the crossed one 1800,
  // so the pieces become 0-30 and 70-100.
  const bool swapped = DistSq(s, f1) + DistSq(e, f2) > DistSq(s, f2) + DistSq(e, f1);
  a = TPiece{s, swapped ? f2 : f1};
  b = TPiece{swapped ? f1 : f2, e};
  return swapped;
}

// Rewrites a wall line as its first piece and adds its second piece as a
// copy behind it; the copy's record goes to out.
bool CutWallLine(TEntRec& line, const TPiece& a, const TPiece& b, TEntRec& out) {
  // Undo has to note the record, and the screen has to lose the line, while the old ends are still
  // in it.
  UndoNoteChanged(line);
  DrawEnt(line, 0, 0);
  line.lin.pt1 = a.a;
  line.lin.pt2 = a.b;
  if (!EntUpdate(line)) return false;
  DrawEnt(line, 1, 0);
  // Copying after the update gives the second piece the wall line's properties; only its ends and
  // series number are set anew.
  if (!EntCopy(line, out, 0)) return false;
  out.lin.pt1 = b.a;
  out.lin.pt2 = b.b;
  // A member of a numbered series: the copy takes the series' next number.
  if (line.user0 == kSeriesLinkWord) {
    const int16_t n = EntNextSeriesNumber(line);
    out.user0 = kSeriesLinkWord;
    // The copy keeps the sign of the original's number: a line with -3 and a next number of 7
    // gives a copy with -7.
    out.WallIndex = int16_t(line.WallIndex < 0 ? -n : n);
  }
  if (!EntUpdate(out)) return false;
  EntAddToGroup(out, line);
  EntInheritCadid(out, line);
  DrawEnt(out, 1, 0);
  UndoNoteAdded(out);
  return true;
}

// The jamb is a copy of a wall piece, so it takes over that piece's properties instead of the
// current pen.
bool AddJambCopy(const TEntRec& model, const TPiece& p, TEntRec& out) {
  if (!EntCopy(model, out, 0)) return false;
  out.lin.pt1 = p.a;
  out.lin.pt2 = p.b;
  if (model.user0 == kSeriesLinkWord) out.WallIndex = 0;  // a series' jamb has no number
  if (!EntUpdate(out)) return false;
  DrawEnt(out, 1, 0);
  UndoNoteAdded(out);
  return true;
}

// The cut shown while the user is asked: with the cut-lines switch the wall
// lines give way to their pieces; the jambs always show. Hiding it draws
// the wall lines again.
void CutPreview(const TCutState& s, bool show) {
  TEntRec line[2];
  // If either wall line cannot be read, the preview falls back to the jambs alone, as with the
  // switch off.
  const bool cut = D().cutLines && EntGet(line[0], s.line1) && EntGet(line[1], s.line2);
  if (cut)
    for (TEntRec& l : line) DrawEnt(l, show ? 0 : 1, 0);
  for (int i = cut ? 0 : 4; i < 6; ++i) {
    TEntRec e;
    EntInit(e, VXEntLin);
    if (i < 4) {
      TLineAttr pen;
      EntGetProps(line[i / 2], pen);
      EntSetProps(e, pen);
    }
    e.layer = DwgCurLayer();
    e.lin.pt1 = s.piece[i].a;
    e.lin.pt2 = s.piece[i].b;
    DrawEnt(e, show ? 1 : 0, 0);
  }
}

void CutApply(TCutState& s, TCutOpeningArgRec& a, bool yes) {
  // A refusal gives the caller its own picks back, because entering the engine had already
  // replaced p1 and p2 with feet on the wall.
  if (!yes) {
    *a.goOn = 0;
    *a.cutDone = 0;
    *a.p1 = s.pick1;
    *a.p2 = s.pick2;
    return;
  }
  UndoBeginStep();
  TEntRec ent[6], line1, line2;
  // The lines are read again by address, as the state holds no records.
  bool ok = EntGet(line1, s.line1) && EntGet(line2, s.line2);
  if (ok && D().cutLines) {
    // The order matters: each jamb copies the second piece, which exists only after its wall line
    // was cut. The first failure skips the rest.
    ok = CutWallLine(line1, s.piece[0], s.piece[1], ent[1]) && AddJambCopy(ent[1], s.piece[4], ent[4]) &&
         CutWallLine(line2, s.piece[2], s.piece[3], ent[3]) && AddJambCopy(ent[3], s.piece[5], ent[5]);
    ent[0] = line1;
    ent[2] = line2;
  } else if (ok) {
    for (int j = 4; j < 6 && ok; ++j) {
      EntInit(ent[j], VXEntLin);
      ent[j].lin.pt1 = TVec3{s.piece[j].a.x, s.piece[j].a.y, G().CurBase};
      ent[j].lin.pt2 = TVec3{s.piece[j].b.x, s.piece[j].b.y, G().CurHite};
      TLineAttr pen = Dwg()->pen;
      if (line1.user0 == kSeriesLinkWord) EntGetProps(line1, pen);
      else if (line2.user0 == kSeriesLinkWord) EntGetProps(line2, pen);
      ok = EntAddDrawNoted(ent[j], pen);
    }
  }
  // The step is closed after a failure too, so whatever was changed before it stays within this
  // one step.
  UndoEndStep(kUndoLabelCut);
  *a.cutDone = ok ? 1 : 0;
  // The caller's sides: the wall line nearer the side point first.
  int order[6] = {0, 1, 2, 3, 4, 5};
  // Swaps the walls' pieces as pairs, giving the order 2, 3, 0, 1, 4, 5; the jambs keep their
  // places.
  if (s.nearer2) {
    std::swap(order[0], order[2]);
    std::swap(order[1], order[3]);
  }
  // Without the cut-lines switch there are no piece entities, so the first four places get a fixed
  // address value instead.
  for (int i = 0; i < 6; ++i) a.lines[i] = (D().cutLines || i >= 4) ? ent[order[i]].own : TLglAddr{0xFFFF, 0};
}

}  // namespace

// The engine works only for a caller's record: without one the command
// does nothing.
int16_t CmdCutOpening(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdModes<TCutState> kFrame{
      [](TCutState& s, void* arg) -> int16_t {
        if (!arg) return kResultDone;
        auto& a = *static_cast<TCutOpeningArgRec*>(arg);
        s = TCutState{};
        *a.goOn = 1;
        *a.cutDone = 0;
        // The picks are kept before p1 and p2 are overwritten below; a refusal and the distance
        // test need the original points.
        s.pick1 = *a.p1;
        s.pick2 = *a.p2;
        for (TLglAddr& l : a.lines) SetNil(l);
        TEntRec line1, line2;
        // Ends here with cutDone 0 and nil addresses, which is how the caller learns that no pair
        // of lines was found.
        if (!CutFindLines(s.pick1, s.pick2, line1, line2)) return kResultDone;
        s.line1 = line1.own;
        s.line2 = line2.own;
        const TVec3 o = Foot(line1, s.pick1), w = Foot(line1, s.pick2);
        const TVec3 f = Foot(line2, s.pick1), j = Foot(line2, s.pick2);
        s.nearer2 = DistSq(Foot(line1, *a.p3), *a.p3) >= DistSq(Foot(line2, *a.p3), *a.p3);
        *a.p1 = s.nearer2 ? f : o;
        *a.p2 = s.nearer2 ? j : w;
        *a.q1 = s.nearer2 ? o : f;
        *a.q2 = s.nearer2 ? w : j;
        // Compared squared, which saves the roots: a width of 128 gives a limit of 192, so 36864.
        const float limit = Sq(1.5f * DoubleLineWidth());
        s.farApart = DistSq(s.pick1, o) > limit || DistSq(s.pick1, f) > limit;
        s.swapped1 = SplitLine(line1, o, w, s.piece[0], s.piece[1]);
        s.swapped2 = SplitLine(line2, f, j, s.piece[2], s.piece[3]);
        s.piece[4] = TPiece{o, f};
        s.piece[5] = TPiece{w, j};
        // Lines at a normal distance, or a caller that wants no question, are cut at once without
        // a preview.
        if (!s.farApart || !a.ask) {
          CutApply(s, a, true);
          return kResultDone;
        }
        s.asking = 1;
        CutPreview(s, true);
        PromptMsg(kMsgLinesFarApart);
        CallAskYesNoFlag(0, s.yesNo, s.result);
        s.yesNo.answer = 0;  // a question that answers nothing declines
        return s.result;
      },
      [](TCutState& s, void* arg) -> int16_t {
        if (!arg) return kResultDone;
        s.asking = 0;
        // The preview goes first, so the real entities are not drawn over it or erased with it.
        CutPreview(s, false);
        CutApply(s, *static_cast<TCutOpeningArgRec*>(arg), s.yesNo.answer != 0);
        return kResultDone;
      },
      [](TCutState& s, void* arg) -> int16_t {
        if (arg && s.asking) {
          CutPreview(s, false);
          // Leaving while the question is open counts as a refusal.
          CutApply(s, *static_cast<TCutOpeningArgRec*>(arg), false);
        }
        return kResultDone;
      }};
  return RunCmdModes(kFrame, mode, state, arg);
}

// ---- The cut-out (392) ---------------------------------------------------------------------

namespace {

struct TCutOutState {
  // 1 first edge, 2 second edge, 3 the engine running, 4 choice of the opening layer, 5 question
  // about the previous layer, 6 command 584, 0 finished.
  int32_t state;
  uint8_t savedCutLines, savedZak;
  TVec3 p1, p2, p3, q1, q2;
  uint8_t goOn, cutDone;
  int16_t result;
  TPointArgRec point;
  TCutOpeningArgRec cut;
  TSelectLayerArgRec layer;
  TYesNoFlagArgRec yesNo;
  TFlagArgRec flag;
};
static_assert(alignof(TCutOutState) <= 4, "command frames are 4-byte aligned");

}  // namespace

// Flips the opening-layer switch; true when the layer choice follows.
bool OpeningLayerKey() {
  D().openingLayerOn = !D().openingLayerOn;
  if (!D().openingLayerOn) {
    InfoMsg(kMsgPreviousLevelForgotten);
    return false;
  }
  TLyrRec l{};
  if (!IsNil(D().openingLayer) && GetLyr(D().openingLayer, l)) {
    Str255 t;
    MsgSet(t, 255, 1349);
    Str255 name;
    LyrDisplayName(l, name);
    MsgAddStr(t, 255, name.view());
    ShowInfoText(t);
  } else {
    // No stored layer, or one that can no longer be read, is replaced by the current layer, so the
    // choice starts from an existing one.
    D().openingLayer = DwgCurLayer();
  }
  return true;
}

void AskPrevLayerOn(TYesNoFlagArgRec& rec, int16_t& result) {
  Str255 t, prev;
  PrevLyrName(prev);
  MsgSet(t, 255, 1647);
  MsgAddStr(t, 255, prev.view());
  MsgAdd(t, 255, 1648);
  ShowInfoText(t);
  PromptMsg(kMsgSwitchOnAgain);
  CallAskYesNoFlag(0, rec, result);
  rec.answer = 0;  // a question that answers nothing keeps the layer off
}

// The layer choice of the opening layer answered: false when it must be
// asked again (a layer that is switched off).
bool OpeningLayerChosen(const TSelectLayerArgRec& r) {
  // A nonzero status means no layer was picked; the setting stays as it is and the choice is over.
  if (r.status != 0) return true;
  TLyrRec l{};
  if (!GetLyr(r.layer, l)) {
    D().openingLayer = DwgCurLayer();
    return true;
  }
  if (!LyrIsOn(r.layer)) {
    // The refused layer is not kept: the current one stands in while the choice is asked again.
    D().openingLayer = DwgCurLayer();
    InfoMsg(kMsgLevelOff);
    return false;
  }
  D().openingLayer = r.layer;
  return true;
}

int16_t CmdCutOut(uint8_t mode, void* state, void*) {
  // After Enter and Step: the step's input asked, or the cut lines' switch given back at the end.
  static constexpr auto kShow = [](TCutOutState& s) -> int16_t {
    switch (s.state) {
      case 1:
        ClearFunctionKeys();
        SetToggleKeyMsg(6, 3720, D().openingLayerOn != 0, true);
        SetFunctionKeyMsg(18, 3752, true);
        SetExitKey();
        ShowMenuName(212);
        PromptMsg(kMsgOpeningFirstEdge);
        // A fresh record for each request, so an earlier answer cannot be taken for this one.
        s.point = TPointArgRec{};
        CallGetPoint(0, s.point, s.result);
        return s.result;
      case 2:
        ResetFunctionKeys();
        ShowMenuName(212);
        PromptMsg(kMsgOpeningSecondEdge);
        DragState().DragBase = s.p1;
        DragState().DragRubberLine = 1;
        s.point = TPointArgRec{};
        CallGetPoint(0, s.point, s.result);
        return s.result;
      case 3:
        s.cutDone = 0;
        // The engine gets addresses of fields in this state, so the state must stay in place until
        // the engine is done; the outcome is read in the next step.
        CallCmd391(&s.p1, &s.p2, &s.p3, &s.q1, &s.q2, &s.goOn, 1, &s.cutDone, s.cut, s.result);
        return s.result;
      case 4:
        CallSelectLayer(1233, 0, s.layer, s.result);
        s.layer.status = 2;  // a choice that answers nothing keeps the layer
        return s.result;
      case 5:
        AskPrevLayerOn(s.yesNo, s.result);
        return s.result;
      case 6:
        CallCmd584(1, s.flag, s.result);
        return s.result;
      default:
        D().cutLines = s.savedCutLines;
        return kResultDone;
    }
  };
  static constexpr TCmdModes<TCutOutState> kFrame{
      [](TCutOutState& s, void*) -> int16_t {
        s = TCutOutState{};
        s.savedCutLines = D().cutLines;
        // The engine cuts the wall lines only with this switch on; the user's own value is kept
        // and given back at the end.
        D().cutLines = 1;
        s.state = 1;
        return kShow(s);
      },
      [](TCutOutState& s, void*) -> int16_t {
        const TPointArgRec& p = s.point;
        switch (s.state) {
          case 1:
            if (p.resultKind == 0) {
              s.p1 = p.point;
              Str255 prev;
              s.state = PrevLyrName(prev) ? 2 : 5;
            } else if (p.keyCode == kKeyF6) {
              if (OpeningLayerKey()) s.state = 4;
            } else if (p.keyCode == kKeyShiftF8) {
              s.savedZak = Dwg()->zak;
              // zak is off while command 584 runs; the step for state 6 puts the saved value back.
              Dwg()->zak = 0;
              s.state = 6;
            } else if (p.keyCode == kKeyExit) {
              s.state = 0;
            }
            break;
          case 2:
            DragState().DragRubberLine = 0;
            if (p.resultKind == 0) {
              s.p2 = p.point;
              // There is no separate side point here, so the second edge serves as one and the
              // wall line nearer to it is listed first.
              s.p3 = p.point;
              s.state = 3;
            } else if (p.keyCode == kKeyExit) {
              s.state = 1;
            }
            break;
          case 3:
            if (!s.cutDone) InfoMsg(kMsgNoTwoWallLines);
            s.state = 1;
            break;
          case 4:
            if (OpeningLayerChosen(s.layer)) s.state = 1;
            break;
          case 5:
            // Either answer leads on to the second edge; the first edge is already held in p1.
            PrevLyrRestore(s.yesNo.answer != 0);
            s.state = 2;
            break;
          case 6:
            Dwg()->zak = s.savedZak;
            s.state = 1;
            break;
          default: s.state = 0; break;
        }
        return kShow(s);
      },
      [](TCutOutState& s, void*) -> int16_t {
        D().cutLines = s.savedCutLines;
        DragState().DragRubberLine = 0;
        return kResultDone;
      }};
  return RunCmdModes(kFrame, mode, state, nullptr);
}

// ---- The double-line menu (390) --------------------------------------------------------------

namespace {

struct TDlMenuState {
  // 1 main menu, 2 wall width, 3 second-pen menu, 4 its colour, 5 its width, 10 to 12 the opening
  // commands. backTo is where the width input returns.
  int32_t state, backTo;
  int16_t result;
  TIdleDrawArgRec idle;
  TGetLengthKeysArgs length;
  TIntegerKeysArgRec integer;
  TColorArgRec colour;
};
static_assert(alignof(TDlMenuState) <= 4, "command frames are 4-byte aligned");

void MenuKeys() {
  ClearFunctionKeys();
  TOpenDrawing& d = *Dwg();
  SetToggleKeyMsg(1, 3485, d.doubleLineMode == 1, true);
  SetToggleKeyMsg(2, 3310, D().centred == 0, true);
  SetToggleKeyMsg(3, 3311, D().centred != 0, true);
  // Keys 4 and 5 show two values of one field, so at most one of them is lit.
  SetToggleKeyMsg(4, 3651, D().openEnd == 1, true);
  SetToggleKeyMsg(5, 3653, D().openEnd == 2, true);
  SetToggleKeyMsg(6, 3849, D().secondPen != 0, true);
  SetFunctionKeyMsg(7, 3312, true);
  SetFunctionKeyMsg(9, 3313, true);
  SetFunctionKeyMsg(10, 3458, true);
  SetFunctionKeyMsg(11, 3459, true);
  SetExitKey();
}

void SecondPenKeys() {
  ClearFunctionKeys();
  // The side of the second pen can be chosen only for lines drawn to one side; in centred mode
  // these keys are missing and MenuKey's caller ignores them.
  if (!D().centred) {
    SetToggleKeyMsg(1, 3850, D().secondPenSide == 0, true);
    SetToggleKeyMsg(2, 3851, D().secondPenSide == 1, true);
    InfoMsg(kMsgSecondPenSide);
  }
  SetFunctionKeyMsg(4, 3344, true);
  SetFunctionKeyMsg(5, 3430, true);
  SetExitKey();
}

void MenuKey(TDlMenuState& s, int16_t key) {
  TOpenDrawing& d = *Dwg();
  switch (key) {
    case kKeyF1:
      d.doubleLineMode = d.doubleLineMode == 1 ? 0 : 1;
      InfoMsg(d.doubleLineMode == 1 ? 151 : 152);
      // The switch bar may be absent; when it is there it must follow the mode at once.
      if (ISwitchBarPort* bar = DbSwitchBarPort()) {
        bar->SetWall(d.doubleLineMode == 1);
        bar->ShowSwitches();
      }
      break;
    case kKeyF2:
      D().centred = 0;
      InfoMsg(kMsgDoubleLineToSide);
      break;
    case kKeyF3:
      D().centred = 1;
      InfoMsg(kMsgDoubleLineCentred);
      break;
    case kKeyF4:
      // Pressing a lit key returns to 0, and pressing the other one moves straight across: from 2,
      // F4 gives 1.
      D().openEnd = D().openEnd == 1 ? 0 : 1;
      InfoMsg(D().openEnd == 1 ? 943 : 944);
      break;
    case kKeyF5:
      D().openEnd = D().openEnd == 2 ? 0 : 2;
      InfoMsg(D().openEnd == 2 ? 951 : 950);
      break;
    case kKeyF6:
      D().secondPen = !D().secondPen;
      // Switching the second pen on opens its own menu; switching it off stays in this one.
      if (D().secondPen) s.state = 3;
      break;
    case kKeyF7: s.backTo = 1, s.state = 2; break;
    case kKeyF9: s.state = 10; break;
    case kKeyF10: s.state = 11; break;
    case kKeyShiftF1: s.state = 12; break;
    case kKeyExit: s.state = 0; break;
    default: break;
  }
}

}  // namespace

int16_t CmdDoubleLineMenu(uint8_t mode, void* state, void*) {
  // After Enter and Step: the step's menu or input shown.
  static constexpr auto kShow = [](TDlMenuState& s) -> int16_t {
    switch (s.state) {
      case 1:
        MenuKeys();
        ShowMenuName(34);
        PromptMsg(kMsgDrawDoubleLines);
        s.idle = TIdleDrawArgRec{};
        // Preset to the exit key, so an idle call that reports no key closes this menu.
        s.idle.key = kKeyExit;
        CallIdleDraw(0, s.idle, s.result);
        return s.result;
      case 2:
        CallGetLengthKeys(521, &Dwg()->doubleLineWidth, 1, s.length, s.result);
        return s.result;
      case 3:
        SecondPenKeys();
        PromptMsg(kMsgDrawDoubleLinesSecondPen);
        s.idle = TIdleDrawArgRec{};
        s.idle.key = kKeyExit;
        CallIdleDraw(0, s.idle, s.result);
        return s.result;
      case 4:
        CallGetColor(1286, &D().secondPenColour, s.colour, s.result);
        return s.result;
      case 5:
        CallGetIntegerKeys(1287, &D().secondPenWidth, 3, 1, s.integer, s.result);
        return s.result;
      // Returning a command number starts that command; when it ends, the step function brings the
      // menu back to state 1.
      case 10: return kCmdDoorInLines;
      case 11: return kCmdWindowInLines;
      case 12: return kCmdCutOut;
      default: return kResultDone;
    }
  };
  static constexpr TCmdModes<TDlMenuState> kFrame{
      [](TDlMenuState& s, void*) -> int16_t {
        s = TDlMenuState{};
        s.state = 1;
        // Called for its side effect: a width of zero or less is replaced before the width input
        // offers it.
        DoubleLineWidth();
        return kShow(s);
      },
      [](TDlMenuState& s, void*) -> int16_t {
        switch (s.state) {
          case 1: MenuKey(s, s.idle.key); break;
          case 3:
            switch (s.idle.key) {
              case kKeyF1:
                if (!D().centred) D().secondPenSide = 0;
                break;
              case kKeyF2:
                if (!D().centred) D().secondPenSide = 1;
                break;
              case kKeyF4: s.state = 4; break;
              case kKeyF5: s.state = 5; break;
              case kKeyExit: s.state = 1; break;
              default: break;
            }
            break;
          case 4:
          case 5: s.state = 3; break;
          // The width input returns to backTo; the three opening commands return to the main menu.
          default: s.state = s.state == 2 ? s.backTo : 1; break;
        }
        return kShow(s);
      }};
  return RunCmdModes(kFrame, mode, state, nullptr);
}

void RegisterDoubleLineCommands() {
  const TCmdEntry table[] = {
      {kCmdDoubleLineMenu, CmdDoubleLineMenu}, {kCmdCutOpening, CmdCutOpening}, {kCmdCutOut, CmdCutOut},
      {kCmdWindowInLines, CmdWindowInLines},   {kCmdDoorInLines, CmdDoorInLines},
  };
  RegisterCommands(table, int(std::size(table)));
  // Sub-commands of other groups these commands ask: "not available" until
  // their group is part of the build.
  static constexpr int16_t kAsked[] = {kCmdGlobalEscape, kCmdSelectEntities, kCmdSelectFile, kCmdSelectFileEx,
                                       kCmdPickColor,    kCmdLyrSelect,      kCmdYesNoFlag,  kCmdCloseGap};
  RegisterUnavailable(kAsked, int(std::size(kAsked)));
}
