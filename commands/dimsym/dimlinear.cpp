// The linear dimension (command 301): two measured points (clicked or taken
// from an entity), the place of the dimension line, and the text's place
// when it does not fit between the extension lines or automatic placing is
// off; afterwards the dimension can be continued as a baseline or a chain
// series. The dimension is stored as one entity or as its separate lines
// and texts.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/dimsym/dimcmds.h"
#include "commands/dimsym/dimmarks.h"
#include "commands/dimsym/dimunit.h"
#include "commands/draw2d/curves/curvecmds.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entops.h"
#include "kernel/database/layers.h"
#include "kernel/geometry/plangeom.h"

namespace {

constexpr int16_t kMenuFirst = 290, kMenuRotate = 293, kMenuBaseline = 294, kMenuChain = 295;
constexpr int16_t kPromptFirst = 422, kPromptSecond = 423, kPromptLine = 424, kPromptLineAtIncrement = 1038;
constexpr int16_t kPromptAngle = 698, kPromptTextAngle = 364, kPromptNext = 725, kPromptChainLine = 850;
constexpr int16_t kPromptNoFit = 757, kPromptPlace = 861, kPromptText = 420;
constexpr int16_t kInfoTooShort = 724, kInfoExtraAngle = 853, kInfoAsEntityOn = 1022, kInfoAsEntityOff = 1023;
constexpr int16_t kInfoDirection = 694;
constexpr int16_t kKeyExit = 349;

// States (see the command's description).
enum : int32_t {
  kDone = 0, kFirst = 1, kRotAngle = 2, kFromEntity = 3, kCutSeries = 4, kSeriesPoint = 5, kChainLine = 6,
  kTextSettings = 7, kLineSettings = 8, kMarkSettings = 9, kSeriesSettings = 10, kExplode = 11, kChange = 12,
  kSecond = 13, kLine = 14, kPlaceText = 16, kExtraAngle = 17, kTextSettingsAtText = 18, kLeader = 20,
  kSeriesNext = 21, kOverallLine = 29, kEscape = 30, kLineFromEntity = 31, kSplit = 32, kEditText = 15,
  kCutStart = 23, kCutPair = 24,
};

struct TLinearState {
  int32_t state, saved, next;
  int16_t requested;      // requested series kind: -1 none, 0 baseline, 1 chain
  int16_t placePrompt;    // 757 or 861
  float exo1, exo2;       // the extension offsets the command started with (or set)
  uint8_t savedSe1, savedSe2;
  float savedIncrement;
  float extraAngle, textAngle, textWidth;
  uint8_t extraOn, moved, byKey;
  uint8_t edited;          // the user changed the text of an exploded dimension
  int32_t afterEdit;       // the state the text placement goes on to
  unsigned char editText[133];
  TVec3 p1, p2, linePoint;
  TEntRec ent;
  TDimSeries series;
  TDimCutSeriesArgRec cutArg;
  TDimCutList cutList;        // the points of a cut-line series, as command 313 found them
  TVec3 cutPts[kDimCutMax];   // the same at the base elevation, dimensioned pair by pair
  TVec3 cutLine;              // the dimension-line point the user gave for the cut line
  int16_t cutIndex, cutLast;  // the next pair's second point and the last point (0-based)
  int16_t cutKind;            // the series kind of the running list
  uint8_t cutRunning;         // a cut-line series is being dimensioned
  uint8_t cutFirstPair;       // its first pair has not been dimensioned yet
  union {
    TPointArgRec point;
    TAngleKeysArgRec angle;
    TDimPointsArgRec points;
    TDimNextArgRec next;
    TDimKindArgRec kind;
    TDimTextPointArgRec text;
    TDimLinePointArgRec line;
    TDimLeaderArgRec leader;
    TEscapeArgRec escape;
    TEditStringArgs edit;
  } arg;
};

TDimSettings Set() { return DimSettingsGet(); }

void SeriesEnd(TLinearState& s) {
  TDimSettings d = Set();
  d.DimContinuing = 0;
  if (s.series.kind == 1) {
    d.DimSuppressExt1 = s.savedSe1;
    d.DimSuppressExt2 = s.savedSe2;
  }
  DimSettingsPut(d);
  s.series.kind = -1;
  s.byKey = 0;
  s.moved = 0;
}

// The function keys of the first state.
void LinearMenu(const TLinearState& s, const TDimSettings& d) {
  ShowMenuName(int16_t(kMenuFirst + d.DimDirection));
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 3537, d.DimDirection == 0, true);
  SetToggleKeyMsg(2, 3538, d.DimDirection == 1, true);
  SetToggleKeyMsg(3, 3539, d.DimDirection == 2, true);
  SetToggleKeyMsg(4, 3540, d.DimDirection == 3, true);
  SetToggleKeyMsg(5, 3686, d.DimAsEntity != 0, true);
  SetFunctionKeyMsg(6, 4276, true);
  SetFunctionKeyMsg(7, 3698, true);
  SetFunctionKeyMsg(8, 5996, true);
  const bool canContinue = s.series.canContinue && s.series.lastValid;
  SetFunctionKeyMsg(9, 3541, canContinue);
  SetFunctionKeyMsg(10, 3542, canContinue);
  SetFunctionKeyMsg(11, 3703, s.requested == 1 && d.DimLineIncrement > 0 && s.series.lastValid);
  SetFunctionKeyMsg(13, 3616, true);
  SetFunctionKeyMsg(14, 3617, true);
  SetFunctionKeyMsg(15, 3618, true);
  SetFunctionKeyMsg(16, 3699, true);
  SetFunctionKeyMsg(17, 4280, true);
  SetFunctionKeyMsg(18, 3690, true);
  SetExitKey();
  RedrawFunctionKeys();
}

void ExitOnlyMenu(const TDimSettings& d) {
  ShowMenuName(int16_t(kMenuFirst + d.DimDirection));
  ResetFunctionKeys();
  RedrawFunctionKeys();
}

int16_t AskPoint(TLinearState& s, int16_t prompt) {
  return DimAskPoint(prompt, s.arg.point);
}

// The foot of P2 on the dimension direction through P1.
TVec3 FootOfSecond(const TLinearState& s, const TDimSettings& d) {
  const float a = DimLineDirection(d, s.p1, s.p2);
  TVec3 f = s.p2;
  PerpFootInPlace(f, s.p1, TVec3{s.p1.x + 100 * std::cos(a), s.p1.y + 100 * std::sin(a), s.p1.z});
  return f;
}

int16_t CutListDone(TLinearState& s);

// What the state shows and the sub-command it calls.
int16_t Show(TLinearState& s) {
  const TDimSettings d = Set();
  int16_t result = 0;
  switch (s.state) {
    case kFirst: {
      TDimSettings w = d;
      w.DimExtOffset = s.exo1;
      w.DimExtOffset2 = s.exo2;
      DimSettingsPut(w);
      LinearMenu(s, w);
      return AskPoint(s, kPromptFirst);
    }
    case kRotAngle: {
      ShowMenuName(kMenuRotate);
      s.arg.angle = TAngleKeysArgRec{};
      s.extraAngle = d.DimRotAngle;
      CallGetAngleKeys(kPromptAngle, &s.extraAngle, 0, s.arg.angle, result);
      return result;
    }
    case kFromEntity:
      ShowMenuName(int16_t(kMenuFirst + d.DimDirection));
      CallCmd312(&s.series, &s.p1, &s.p2, s.arg.points, result);
      return result;
    case kCutSeries:
      s.cutList.count = 0;
      CallCmd313(&s.series, &s.cutList, s.cutArg, result);
      return result;
    case kCutStart: {
      s.series.kind = s.cutKind;
      s.series.first = s.cutPts[0];
      s.series.firstDone = 1;
      s.series.line1 = s.series.line2 = s.cutLine;
      s.series.number = 1;
      s.cutFirstPair = 1;
      s.state = kCutPair;
      return Show(s);
    }
    case kCutPair:
      if (!DimSeriesNext(s.series, s.cutPts, s.cutIndex, s.cutLast, d.DimLineIncrement)) return CutListDone(s);
      CallCmd310(&s.series, &s.p1, &s.p2, 0, 0, s.arg.next, result);
      return result;
    case kSeriesPoint:
      ShowMenuName(s.series.kind == 0 ? kMenuBaseline : kMenuChain);
      ClearFunctionKeys();
      if (s.series.kind == 1) SetFunctionKeyMsg(1, 3610, true);
      SetExitKey();
      RedrawFunctionKeys();
      return AskPoint(s, kPromptNext);
    case kChainLine: return AskPoint(s, kPromptChainLine);
    case kTextSettings: CallCmd305(0, s.arg.kind, result); return result;
    case kLineSettings: CallCmd306(0, s.arg.kind, result); return result;
    case kMarkSettings: CallCmd307(0, s.arg.kind, result); return result;
    case kSeriesSettings: CallCmd308(result); return result;
    case kExplode: CallCmd311(result); return result;
    case kChange: CallCmd314(result); return result;
    case kSplit: CallCmd318(result); return result;
    case kSecond:
      ExitOnlyMenu(d);
      KernelGlobals->RefPoint = s.p1;
      KernelGlobals->RefPointValid = 1;
      return AskPoint(s, kPromptSecond);
    case kLine:
    case kLineFromEntity:
    case kOverallLine:
      ExitOnlyMenu(d);
      PromptMsg(d.DimLineAtIncrement ? kPromptLineAtIncrement : kPromptLine);
      s.arg.line = TDimLinePointArgRec{};
      CallCmd316(s.p1, FootOfSecond(s, d), s.arg.line, result);
      return result;
    case kPlaceText:
      s.textAngle = s.extraOn ? DimLineDirection(d, s.p1, s.p2) + s.extraAngle : DimPlanText(s.ent).angle;
      s.textWidth = DimPlanText(s.ent).width;
      ClearFunctionKeys();
      SetToggleKeyMsg(1, 4281, s.extraOn != 0, true);
      SetFunctionKeyMsg(3, 3620, true);
      SetFunctionKeyMsg(6, 3616, true);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(s.placePrompt);
      s.arg.text = TDimTextPointArgRec{};
      CallCmd315(s.textWidth, s.textAngle, s.arg.text, result);
      return result;
    case kExtraAngle:
      InfoMsg(kInfoExtraAngle);
      s.arg.angle = TAngleKeysArgRec{};
      CallGetAngleKeys(kPromptTextAngle, &s.extraAngle, 0, s.arg.angle, result);
      return result;
    case kTextSettingsAtText: CallCmd305(0, s.arg.kind, result); return result;
    case kLeader: {
      ShortStr<8> none;
      CallCmd309(&s.ent, none.b, s.textAngle, s.arg.leader, result);
      return result;
    }
    case kSeriesNext:
      CallCmd310(&s.series, &s.p1, &s.p2, s.moved, s.byKey, s.arg.next, result);
      return result;
    case kEscape: CallGlobalEscape(s.arg.point.keyCode, s.arg.escape, result); return result;
    case kEditText: {
      ClearFunctionKeys();
      RedrawFunctionKeys();
      LenToStr(s.editText, s.ent.dim.dmdis, 132);
      PromptMsg(kPromptText);
      s.arg.edit = TEditStringArgs{};
      CallEditString(s.editText, 30, s.arg.edit, result);
      return result;
    }
    default: return kResultDone;
  }
}

// The dimension entity of the points and the line point.
void Prepare(TLinearState& s) {
  const TDimSettings d = Set();
  DimEntityBuild(s.ent, s.p1, s.p2, s.linePoint, d);
  TEntDimPart& m = s.ent.dim;
  m.dmdis = DimMeasured(d, s.p1, s.p2);
  m.dmexo2 = s.series.kind == -1 ? d.DimExtOffset : d.DimExtOffset2;
  m.dminc = s.series.number;
  m.dmpt1.z = m.dmpt2.z = m.dmpt3.z = KernelGlobals->CurBase;
}

// Stores the prepared dimension and goes on in the state after it.
int16_t Store(TLinearState& s) {
  const TDimSettings d = Set();
  DimFinish(s.ent, d.DimAsEntity != 0, s.series, s.cutRunning != 0, !d.DimAsEntity && s.edited ? s.editText : nullptr);
  s.edited = 0;
  s.state = s.next;
  return Show(s);
}

// Places the text of the prepared dimension: at once where it fits (and
// automatic placing is on), else by the user.
int16_t PlaceOrAsk(TLinearState& s, int32_t after) {
  const TDimSettings d = Set();
  s.next = after;
  s.afterEdit = after;
  const TDimTextPlan plan = DimPlanText(s.ent);
  // Inside a cut-line series every text is placed where it was computed.
  if ((plan.fits || s.cutRunning) && d.DimAutoTextPlace) return Store(s);
  s.placePrompt = plan.fits ? kPromptPlace : kPromptNoFit;
  s.state = kPlaceText;
  return Show(s);
}

// The exploded form first offers the measured length for editing (not for
// dimensions taken from an entity); then the text is placed.
int16_t EditOrPlace(TLinearState& s, int32_t after, bool offerEdit) {
  s.edited = 0;
  if (Set().DimAsEntity || !offerEdit) return PlaceOrAsk(s, after);
  s.afterEdit = after;
  s.state = kEditText;
  return Show(s);
}

// The end of one cut-line list: its group is closed, the chain's extension
// switches come back, and the next cut line is asked.
int16_t CutListDone(TLinearState& s) {
  s.cutRunning = 0;
  LyrEndLastGroup(DwgCurLayer());
  TDimSettings d = Set();
  if (s.cutKind == 1) {
    d.DimSuppressExt1 = s.savedSe1;
    d.DimSuppressExt2 = s.savedSe2;
  }
  DimSettingsPut(d);
  s.series.kind = d.DimSeriesKind;
  s.requested = -1;
  s.state = kCutSeries;
  return Show(s);
}

// The points of a cut line have come back: a chain of more than two points
// first gets its overall dimension one increment outside the chain's line
// (the chain itself lies on the line the user gave; a baseline series ends
// in its overall dimension by itself); then the pairs follow.
int16_t CutListStart(TLinearState& s) {
  LyrEndLastGroup(DwgCurLayer());
  const TDimSettings d = Set();
  const float z = KernelGlobals->CurBase;
  int n = std::min<int>(s.cutArg.count, kDimCutMax);
  for (int i = 0; i < n; ++i) s.cutPts[i] = TVec3{s.cutList.pts[i].x, s.cutList.pts[i].y, z};
  s.cutLine = s.series.linePoint;
  s.cutKind = d.DimSeriesKind == 0 ? 0 : 1;
  s.savedSe1 = d.DimSuppressExt1;
  s.savedSe2 = d.DimSuppressExt2;
  if (s.cutKind == 1) {
    n = DimPointListClean(s.cutPts, n, d.DimSeriesMinDist);
    s.cutIndex = 1;
  } else {
    s.cutIndex = int16_t(std::max(1, s.cutArg.startIndex - 1));
  }
  s.cutLast = int16_t(n - 1);
  if (n < 2) {
    s.state = kCutSeries;
    return Show(s);
  }
  s.cutRunning = 1;
  if (s.cutKind == 1 && n > 2 && d.DimLineIncrement > 0) {
    s.series.kind = -1;
    s.series.number = 1;
    s.p1 = s.cutPts[0];
    s.p2 = s.cutPts[n - 1];
    const float a = DimLineDirection(d, s.p1, s.p2);
    const float nx = -std::sin(a), ny = std::cos(a);
    const float side = (s.cutLine.x - s.p1.x) * nx + (s.cutLine.y - s.p1.y) * ny >= 0 ? 1.0f : -1.0f;
    s.linePoint = TVec3{s.cutLine.x + side * d.DimLineIncrement * nx, s.cutLine.y + side * d.DimLineIncrement * ny, z};
    if (DimMeasured(d, s.p1, s.p2) > 1.0f) {
      Prepare(s);
      return EditOrPlace(s, kCutStart, true);
    }
  }
  s.state = kCutStart;
  return Show(s);
}

int16_t Escape(TLinearState& s) {
  s.saved = s.state;
  s.state = kEscape;
  return Show(s);
}

// A key at the first state.
int16_t MenuKey(TLinearState& s, int16_t key) {
  TDimSettings d = Set();
  switch (key) {
    case kKeyF1:
    case kKeyF2:
    case kKeyF3:
    case kKeyF4:
      d.DimDirection = int16_t(key - 315);
      DimSettingsPut(d);
      InfoMsg(int16_t(kInfoDirection + d.DimDirection));
      s.state = d.DimDirection == 3 ? kRotAngle : kFirst;
      return Show(s);
    case kKeyF5:
      d.DimAsEntity = d.DimAsEntity ? 0 : 1;
      DimSettingsPut(d);
      InfoMsg(d.DimAsEntity ? kInfoAsEntityOn : kInfoAsEntityOff);
      return Show(s);
    case kKeyF6: s.state = kFromEntity; return Show(s);
    case kKeyF7:
      s.series.kind = d.DimSeriesKind;
      d.DimContinuing = 1;
      DimSettingsPut(d);
      s.state = kCutSeries;
      return Show(s);
    case kKeyF8: s.state = kSplit; return Show(s);
    case kKeyF9:
    case kKeyF10:
      if (!(s.series.canContinue && s.series.lastValid)) return Show(s);
      s.series.kind = s.requested = int16_t(key - 323);
      s.savedSe1 = d.DimSuppressExt1;
      s.savedSe2 = d.DimSuppressExt2;
      s.savedIncrement = d.DimLineIncrement;
      s.byKey = 1;
      s.moved = 0;
      // A baseline series goes on one increment outside the dimension it starts from.
      if (s.series.kind == 0) {
        const float a = s.series.extAngle, l = d.DimLineIncrement;
        s.series.line1 = TVec3{s.series.line1.x + l * std::cos(a), s.series.line1.y + l * std::sin(a), s.series.line1.z};
        s.series.line2 = TVec3{s.series.line2.x + l * std::cos(a), s.series.line2.y + l * std::sin(a), s.series.line2.z};
      }
      s.state = d.DimContinuing ? kSeriesNext : kSeriesPoint;
      return Show(s);
    case kKeyShiftF1:
      if (!(s.requested == 1 && d.DimLineIncrement > 0 && s.series.lastValid)) return Show(s);
      DimBaselineStep(s.series, d, s.p1, s.p2);
      DimSettingsPut(d);
      s.linePoint = s.series.line1;
      if (d.DimLineAtIncrement) {
        Prepare(s);
        DimSeriesReset(s.series);
        s.requested = -1;
        return PlaceOrAsk(s, kFirst);
      }
      s.state = kOverallLine;
      return Show(s);
    case kKeyShiftF3: s.state = kTextSettings; return Show(s);
    case kKeyShiftF4: s.state = kLineSettings; return Show(s);
    case kKeyShiftF5: s.state = kMarkSettings; return Show(s);
    case kKeyShiftF6: s.state = kSeriesSettings; return Show(s);
    case kKeyShiftF7: s.state = kExplode; return Show(s);
    case kKeyShiftF8: s.state = kChange; return Show(s);
    case kKeyExit: s.state = kDone; return kResultDone;
    default: return Escape(s);
  }
}

// The user's text point, lifted off the dimension line by half the text size.
void TextAt(TLinearState& s, const TVec3& p) {
  TEntDimPart& m = s.ent.dim;
  const float n = float(s.textAngle + std::numbers::pi / 2);
  m.dmman = 1;
  m.dmtxtpt = TVec3{p.x + m.dmtxtsz / 2 * std::cos(n), p.y + m.dmtxtsz / 2 * std::sin(n), KernelGlobals->CurBase};
  m.dmtang = s.textAngle;
  DwgTextAngle() = s.textAngle;
}

int16_t Step(TLinearState& s) {
  const TPointArgRec& in = s.arg.point;
  switch (s.state) {
    case kFirst:
      if (in.resultKind != 0) return MenuKey(s, in.keyCode);
      LyrEndLastGroup(DwgCurLayer());
      DimSeriesReset(s.series);
      s.requested = -1;
      s.p1 = in.point;
      s.series.first = in.point;
      s.state = kSecond;
      return Show(s);
    case kRotAngle: {
      TDimSettings d = Set();
      d.DimRotAngle = s.extraAngle;
      DimSettingsPut(d);
      s.extraAngle = 0;
      s.state = kFirst;
      return Show(s);
    }
    case kFromEntity:
      if (!s.arg.points.result) {
        s.state = kFirst;
        return Show(s);
      }
      if (DimMeasured(Set(), s.p1, s.p2) > 1.0f) {
        s.state = kLineFromEntity;
      } else {
        InfoMsg(kInfoTooShort);
      }
      return Show(s);
    case kCutSeries: {
      if (s.cutArg.found && s.cutArg.count >= 2) return CutListStart(s);
      // No list came back: the series started by the key is dropped.
      TDimSettings d = Set();
      d.DimContinuing = 0;
      DimSettingsPut(d);
      s.series.kind = -1;
      s.state = kFirst;
      return Show(s);
    }
    case kSeriesPoint:
      if (in.resultKind != 0) {
        if (in.keyCode == kKeyExit) {
          SeriesEnd(s);
          s.state = kFirst;
        } else if (in.keyCode == kKeyF1 && s.series.kind == 1) {
          s.state = kChainLine;
        }
        return Show(s);
      }
      if (!DimOnSeriesLine(s.series, in.point, s.moved, KernelGlobals->PixelSize * 8)) return Show(s);
      s.p2 = in.point;
      s.state = kSeriesNext;
      return Show(s);
    case kChainLine:
      if (in.resultKind == 0) {
        s.series.linePoint = in.point;
        s.moved = 1;
      }
      s.state = kSeriesPoint;
      return Show(s);
    case kTextSettings:
    case kLineSettings:
    case kMarkSettings:
    case kSeriesSettings: {
      const TDimSettings d = Set();
      s.exo1 = d.DimExtOffset;
      s.exo2 = d.DimExtOffset2;
      s.state = kFirst;
      return Show(s);
    }
    case kExplode:
    case kChange:
    case kSplit: s.state = kFirst; return Show(s);
    case kSecond: {
      if (in.resultKind != 0) {
        if (in.keyCode == kKeyExit) s.state = kFirst;
        return Show(s);
      }
      s.p2 = in.point;
      s.series.number = 1;
      if (DimMeasured(Set(), s.p1, s.p2) <= 1.0f) {
        InfoMsg(kInfoTooShort);
        return Show(s);
      }
      s.state = kLine;
      return Show(s);
    }
    case kLine:
    case kLineFromEntity:
    case kOverallLine: {
      const TDimLinePointArgRec& l = s.arg.line;
      const int32_t back = s.state == kLineFromEntity ? kFromEntity : kFirst;
      if (l.resultKind != 0) {
        if (l.resultKind == 2 && l.key == kKeyExit) s.state = kFirst;
        return Show(s);
      }
      const TDimSettings d = Set();
      s.linePoint = l.point;
      if (d.DimLineAtIncrement && s.state != kOverallLine)
        DimLineSnap(s.p1, s.p2, s.linePoint, d.DimDirection, d.DimRotAngle, d.DimLineIncrement);
      const bool overall = s.state == kOverallLine, fromEntity = s.state == kLineFromEntity;
      Prepare(s);
      if (overall) {
        DimSeriesReset(s.series);
        s.requested = -1;
      }
      return EditOrPlace(s, back, !fromEntity);
    }
    case kPlaceText: {
      const TDimTextPointArgRec& t = s.arg.text;
      if (t.resultKind == 0) {
        TextAt(s, t.point);
        return Store(s);
      }
      switch (t.key) {
        case kKeyF1:
          s.extraOn = s.extraOn ? 0 : 1;
          s.state = s.extraOn ? kExtraAngle : kPlaceText;
          return Show(s);
        case kKeyF3:
          s.textAngle = DimTextAngleNorm(s.textAngle);
          s.state = kLeader;
          return Show(s);
        case kKeyF6: s.state = kTextSettingsAtText; return Show(s);
        case kKeyExit: s.ent.dim.dmman = 0; return Store(s);  // where it was computed
        default:
          s.arg.point.keyCode = t.key;
          return Escape(s);
      }
    }
    case kLeader:
      if (s.ent.dim.dmlpts < 2) {  // no leader: the text is placed again
        s.ent.dim.dmldr = 0;
        s.ent.dim.dmlpts = 0;
        s.state = kPlaceText;
        return Show(s);
      }
      s.textAngle = DimTextAngleNorm(s.textAngle);
      DwgTextAngle() = s.textAngle;
      s.ent.dim.dmtang = s.textAngle;
      return Store(s);
    case kExtraAngle:
    case kTextSettingsAtText:
      s.state = kPlaceText;
      return Show(s);
    case kSeriesNext: {
      s.byKey = 0;  // only the first step after the key joins the dimension it started from
      s.linePoint = s.series.kind == 1 && s.moved ? s.series.linePoint : s.series.line1;
      if (DimMeasured(Set(), s.p1, s.p2) <= 1.0f) {
        s.state = kSeriesPoint;
        return Show(s);
      }
      Prepare(s);
      return EditOrPlace(s, kSeriesPoint, true);
    }
    case kEditText: {
      // The edited text replaces the measured one when it differs.
      ShortStr<255> measured;
      LenToStr(measured.b, s.ent.dim.dmdis, 132);
      s.edited = !(s.arg.edit.endedByKey && s.arg.edit.key == kKeyExit) &&
                 StrView(s.editText) != measured.view();
      return PlaceOrAsk(s, s.afterEdit);
    }
    case kCutPair: {
      // The first pair draws the extension line it starts from.
      if (s.cutFirstPair) {
        TDimSettings d = Set();
        d.DimSuppressExt1 = s.savedSe1;
        DimSettingsPut(d);
        s.cutFirstPair = 0;
      }
      s.linePoint = s.series.line1;
      if (DimMeasured(Set(), s.p1, s.p2) <= 1.0f) return Show(s);
      Prepare(s);
      return EditOrPlace(s, kCutPair, true);
    }
    case kEscape: s.state = s.saved; return Show(s);
    default: return kResultDone;
  }
}

int16_t CmdLinearDim(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TLinearState> kPrompts{
      [](TLinearState& s, void*) -> int16_t {
        TDimSettings d = Set();
        s.exo1 = d.DimExtOffset;
        s.exo2 = d.DimExtOffset2;
        d.DimPreviewOn = 1;
        s.placePrompt = kPromptNoFit;
        DimSeriesReset(s.series);
        s.requested = -1;
        InfoMsg(int16_t(kInfoDirection + (d.DimDirection >= 0 && d.DimDirection <= 3 ? d.DimDirection : 0)));
        TTextParamSet& t = DwgTextParams(0);
        if (t.aspect < 1e-6f) t.aspect = 1.0f;
        s.state = kFirst;
        if (d.DimStartSeries) {
          s.series.kind = d.DimSeriesKind;
          d.DimContinuing = 1;
          s.state = kCutSeries;
        }
        DimSettingsPut(d);
        return Show(s);
      },
      [](TLinearState& s) -> int16_t {
        const int16_t r = Step(s);
        if (s.state == kDone) DrawStoreModeSet(0);
        return r;
      },
      [](TLinearState& s) { DrawStoreModeSet(0); },
      [] { return !(!Dwg() || !KernelGlobals); }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void RegisterDimLinear() { RegisterCommand(kCmdDimLinear, OnHeap<CmdLinearDim>); }
