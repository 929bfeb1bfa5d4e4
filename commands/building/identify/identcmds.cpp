// The identify commands. 1120 (entities), 1121 (texts) and 1122 (building
// elements) share one state and one main loop: the entity's info line on
// entry, a menu of its properties on the function keys, each key taking one
// of them over as a current setting (S8 all of them), and the hatch menu.
// A click into the drawing or the exit key ends the command and is handed
// back to the identify pick, which picks again or ends. 1122 adds a menu of
// the wall's or the opening's heights and the element data dialog. 1126
// shows the selection sets an entity belongs to and makes one active.
#include "commands/building/identify/identcmds.h"

#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dialoghooks.h"
#include "shell/dispatch.h"
#include "shell/elemdata.h"
#include "shell/fnkeys.h"
#include "shell/statustexts.h"
#include "commands/building/identify/elemdataapply.h"
#include "commands/building/identify/elemdataselect.h"
#include "commands/building/identify/identtake.h"
#include "commands/building/identify/x3kupdate.h"
#include "commands/draw2d/curves/curveunit.h"
#include "commands/draw2d/hoststep.h"
#include "kernel/base/expr.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entops.h"
#include "kernel/database/hatchattr.h"
#include "kernel/database/layers.h"
#include "kernel/database/linetypes.h"
#include "kernel/database/selsets.h"
#include "kernel/database/textfonts.h"
#include "kernel/geometry/entinfo.h"

namespace {

// Runs the identify commands as state machines that alternate between showing and answering. The
// first call loads the entity into the command state; Show then puts up the menu, dialog or called
// command of the current state, and Step turns the answer into the next state and calls Show
// again. The entity, its measured values and its hatch are cached in that state and refreshed
// together by Reload. Enter saves the info word and the reference point, and Finish puts them
// back, so an end after Enter goes through Finish. The selection set command has a smaller machine
// of its own.
constexpr int16_t kCmdIdentEntity = 1120, kCmdIdentText = 1121, kCmdIdentElement = 1122, kCmdEntSets = 1126;
constexpr int16_t kCmdElemApply = 1127, kCmdElemSelect = 1133;
constexpr int16_t kMenuIdentify = 240, kPromptIdentify = 581, kHintKind = 4980;
constexpr int16_t kKeySpacing = 4783, kKeyWeight = 4784, kKeyOvershoot = 4785, kKeyBase = 4799, kKeyHeight = 4800,
                  kKeySymLow = 3717, kKeySymHigh = 3718, kKeyHatch = 4786, kKeySets = 3479, kKeyAll = 4798,
                  kKeyAllText = 4773, kKeyDimSettings = 4296;
constexpr int16_t kKeyTextSize = 4766, kKeyTextAngle = 4767, kKeyTextWeight = 4768, kKeyTextSlant = 4769,
                  kKeyTextAspect = 4770, kKeyTextHatch = 4771;
constexpr int16_t kKeyWallHeights = 4116, kKeyOpeningHeights = 5896, kKeyEditData = 3059, kKeySearchData = 3060;
// The first three label keys 1 to 3, the fourth labels key 18; the same holds for the openings'
// keys.
constexpr int16_t kWallHeightKeys[4] = {5903, 5904, 5905, 5906};
constexpr int16_t kOpeningHeightKeys[4] = {5899, 5900, 5901, 5902};
constexpr int16_t kInfoAll = 1651, kInfoClosing = 924, kInfoWallAll = 2312, kInfoOpeningAll = 2311,
                  kInfoHatchAll = 2091;
constexpr int16_t kMenuSets = 232, kPromptSets = 2969;
// Set 12 links the element menu with its called commands: the data dialog, 1127 and 1133 all work
// on it, and it is emptied when the command ends.
constexpr int16_t kSetElement = 12, kSetHighlight = 10;
constexpr int kDsInfoWord = 358;
constexpr int kLinkKeysMax = 19;
constexpr int16_t kKeyLinks = 4787, kKeyTypedLinks = 4788, kKeyTextLinks = 4772, kKeyTextTypedLinks = 3623;
constexpr int16_t kMsgLinkPrefix = 2155, kInfoLinkTable = 2219, kInfoLinkDot = 2349;

// A menu state with a Wait twin is only an entry: Show moves it on to the twin before it waits.
// Step has no case for the entry states 3, 7 and 17 and would end the command there.
enum : int16_t {
  kStEnd = 0,
  kStMain = 1,
  kStHatch = 3,
  kStHatchWait = 4,
  kStWallHeights = 7,
  kStWallHeightsWait = 8,
  kStOpeningHeights = 17,
  kStOpeningHeightsWait = 18,
  kStLinks = 11,
  kStSets = 20,
  kStTypedLinks = 30,
  kStSearchDialog = 40,
  kStSelect = 41,
  kStDataDialog = 50,
  kStApply = 51,
  kStEscape = 1001,
  // The editor's identify: the properties taken over at once.
  kStTakeHatch = 1040,
  kStTakeLayerPen = 1041,
};
enum : uint8_t { kForEntity = 0, kForText = 1, kForElement = 2 };

// Lives across the steps of one command. The point input must stay here because Step reads it only
// after Show has returned.
struct TIdentCmdState {
  // back is the state to return to after the global escape.
  int16_t state, back;
  uint8_t variant;
  uint8_t hasHatch, hasLink, dialogOk;
  int16_t savedInfo;
  int16_t key;  // the key handed to the global escape
  TIdentValues v;
  TVec3 savedLast;
  THatch hatch;
  TEntRec ent;
  // The identify pick's own input record, not owned and possibly null; the ending click or key is
  // copied into it.
  TPointArgRec* caller;
  TPointArgRec input;
  TEntRec setsArg;
  TEscapeArgRec escape;
  TElemSelectArgRec select;
  TElemApplyArgRec apply;
  // Owned here and released by FreePlugin. It was given the address of ent, so it must not outlive
  // this state.
  TX3kUpdate* plugin;  // the object-update plug-in's binding (entities only)
  TLglAddr links[kLinkKeysMax];  // the link attributes on the keys of the link menus
};

// Can be called twice, since the pointer is cleared after the delete. The global binding is reset
// only when it still points to this plug-in, so another one's binding is left alone.
void FreePlugin(TIdentCmdState& s) {
  if (!s.plugin) return;
  if (UpdatePlugin() == s.plugin) UpdatePlugin() = nullptr;
  delete s.plugin;
  s.plugin = nullptr;
}

std::string Msg(int16_t n) {
  Str255 t;
  GetMsg(n, t);
  return t.str();
}

// The entity's info line and its measures.
void ShowEntityInfo(const TIdentCmdState& s) {
  Str255 line;
  EntInfoLine(s.ent, kInfoColour | kInfoLineType | kInfoWeight | kInfoBaseHite, false, line, 255);
  ShowInfoText(line);
  EntInfoDetail(s.ent);
}

// Must follow every change of s.ent: the menu and the key handling rely on the cached values and
// the hatch and link flags. It also hands the two measures to the expression evaluator as system
// values 4 and 5.
void Reload(TIdentCmdState& s) {
  s.v = IdentValuesOf(s.ent);
  ExprSetSysValue(4, s.v.value1);
  ExprSetSysValue(5, s.v.value2);
  s.hasHatch = uint8_t(EntFindHatch(s.ent, s.hatch));
  s.hasLink = uint8_t(EntHasDbLink(s.ent));
  ShowEntityInfo(s);
}

void Enter(TIdentCmdState& s) {
  s.state = kStMain;
  // Both values are saved before Reload shows anything, as Finish writes them back.
  s.savedInfo = DwgGetI16(kDsInfoWord);
  if (KernelGlobals) s.savedLast = KernelGlobals->RefPoint;
  Reload(s);
}

// The regular end for all three variants. Set 12 is cleared only for elements, because the other
// variants never fill it.
int16_t Finish(TIdentCmdState& s) {
  FreePlugin(s);
  DwgSetI16(kDsInfoWord, s.savedInfo);
  if (KernelGlobals) KernelGlobals->RefPoint = s.savedLast;
  if (s.variant == kForElement) SelSetClear(kSetElement);
  ShowInfoReady();
  s.state = kStEnd;
  return kResultDone;
}

// Hands the click or key that ended the command to the identify pick.
int16_t HandBack(TIdentCmdState& s) {
  if (s.caller) std::memcpy(s.caller, &s.input, sizeof(TPointArgRec));
  return Finish(s);
}

// Labels are exactly eight characters: "Set 1" is padded with three blanks, and longer names are
// cut. The ninth character remains the terminator.
void KeyLabel8(int16_t slot, const std::string& label) {
  char l8[9] = "        ";
  std::memcpy(l8, label.data(), std::min<size_t>(8, label.size()));
  SetFunctionKeyLabel(slot, l8);
}

// A database link of a kind that opens something (4, 6, 8 or 9).
bool HasTypedLink(const TEntRec& e) {
  const std::string prefix = Msg(kMsgLinkPrefix);
  TAtrRec a;
  // The count bounds the walk, so an attribute chain that loops back on itself still ends.
  int guard = 0;
  for (TLglAddr at = e.firstAtr; !IsNil(at) && guard < 10000 && AtrGet(at, a); at = a.next, ++guard) {
    const int16_t kind = a.db.dbType;
    if (a.kind == kAtrDbLink && StrStd(a.name).rfind(prefix, 0) == 0 &&
        (kind == 4 || kind == 6 || kind == 8 || kind == 9))
      return true;
  }
  return false;
}

// A key of the link menus: the link listed under it made the drawing's
// default link (state 11) or opened (state 30).
void LinkKey(TIdentCmdState& s, int16_t slot) {
  if (slot == 20) {
    ShowEntityInfo(s);
    s.state = kStMain;
    return;
  }
  // Key 18 takes all links over only in the plain link menu of an element. In the typed menu the
  // same key is an ordinary link key.
  if (slot == 18 && s.state == kStLinks && s.variant == kForElement) {
    IdentTakeDbLinks(s.ent, false);
    return;
  }
  // The plain menu stops at 17 to leave key 18 free; the typed menu uses all 19 entries. Slot 0,
  // which stands for a click, fails the range test below and the menu is simply shown again.
  const int max = s.state == kStLinks ? 17 : kLinkKeysMax;
  TAtrRec a;
  // The attribute is read again by its address and must still be a database link; a key without a
  // link has a nil address.
  if (slot < 1 || slot > max || IsNil(s.links[slot - 1]) || !AtrGet(s.links[slot - 1], a) || a.kind != kAtrDbLink)
    return;
  if (s.state == kStTypedLinks) {
    DbLinkOpen(a);
    return;
  }
  const std::string prefix = Msg(kMsgLinkPrefix);
  std::string name = StrStd(a.name);
  // The message prefix that marks link attributes is not part of the default link's name, so it is
  // cut off when present.
  if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
  const std::string table = StrStd(a.db.dbName), ext = StrStd(a.db.dbExt), text = StrStd(a.db.artName);
  if (!SetDefaultDbLink(Str255(name), Str255(table), Str255(ext), a.db.artType, Str255(text))) return;
  ShowInfoText(Str255(Msg(kInfoLinkTable) + text + Msg(kInfoLinkDot) + table + "." + ext));
}

bool IsOpening(const TIdentCmdState& s) { return s.ent.kind == VXEntWallOpen; }
bool IsWall(const TIdentCmdState& s) { return s.ent.kind == VXEntWall; }

// Builds the menu anew from the cached state. The conditions given to the keys are the ones
// MainKey tests again, so the two must be changed together.
void BuildMainMenu(const TIdentCmdState& s) {
  const TEntRec& e = s.ent;
  ClearFunctionKeys();
  char name[8];
  EntTypeName8(e.kind, name);
  // The name buffer has eight characters and no room for a terminator, so the length is given.
  KeyLabel8(1, std::string(name, 8));
  SetKeyHintMsg(1, kHintKind);
  TLyrRec l;
  if (GetLyr(IdentLayerOf(e), l)) KeyLabel8(2, std::string(l.name, sizeof l.name));
  char colour[8];
  ColorName8(e.color, colour);
  KeyLabel8(3, std::string(colour, 8));
  if (s.variant == kForText) {
    std::string font;
    // With a Windows font number the name comes from the text's font attribute, without its first
    // character. If that cannot be read or is empty, the font field of the record is used.
    if (e.text.WinFontNum != 0 && TextFontAttrGetText(e, font) && !font.empty()) font = font.substr(1);
    else font = StrStd(e.text.font);
    KeyLabel8(4, font);
    SetFunctionKeyMsg(5, kKeyTextSize, true);
    SetFunctionKeyMsg(6, kKeyTextAngle, true);
    SetFunctionKeyMsg(7, kKeyTextWeight, true);
    SetFunctionKeyMsg(8, kKeyTextSlant, true);
    SetFunctionKeyMsg(9, kKeyTextAspect, true);
    SetFunctionKeyMsg(10, kKeyTextHatch, s.hasHatch != 0);
    SetFunctionKeyMsg(11, kKeyTextLinks, s.hasLink != 0);
    SetFunctionKeyMsg(12, kKeyTextTypedLinks, HasTypedLink(e));
    // The low byte of ss holds one bit for each of eight selection sets; with none set there is
    // nothing to show.
    SetFunctionKeyMsg(13, kKeySets, e.user0 != 100 && (e.ss & 0xFF) != 0);
    SetFunctionKeyMsg(18, kKeyAllText, true);
  } else {
    Str255 lt;
    LineTypeName8(e.linetype, lt, 255);
    KeyLabel8(4, lt.str());
    SetFunctionKeyMsg(5, kKeySpacing, s.v.spacing != 0);
    SetFunctionKeyMsg(6, kKeyWeight, s.v.weight != 0);
    SetFunctionKeyMsg(7, kKeyOvershoot, s.v.overshoot != 0);
    if (s.variant == kForElement) {
      if (IsWall(s)) SetFunctionKeyMsg(8, kKeyWallHeights, true);
      else if (IsOpening(s)) SetFunctionKeyMsg(8, kKeyOpeningHeights, true);
      const bool junction = e.kind == VXEntWallJunc;
      SetFunctionKeyMsg(15, kKeyEditData, !junction);
      SetFunctionKeyMsg(16, kKeySearchData, !junction);
      SetFunctionKeyMsg(18, kKeyAllText, true);
    } else {
      SetFunctionKeyMsg(17, kKeyDimSettings, e.kind == VXEntDim || e.kind == VXEntWallDim);
      // count says how many of the measures the entity has: with 1 only key 8 is active, with 2 or
      // more key 9 as well. Exactly 3 changes the labels of both.
      SetFunctionKeyMsg(8, s.v.count == 3 ? kKeySymLow : kKeyBase, s.v.count >= 1);
      SetFunctionKeyMsg(9, s.v.count == 3 ? kKeySymHigh : kKeyHeight, s.v.count >= 2);
      SetFunctionKeyMsg(18, kKeyAll, true);
    }
    SetFunctionKeyMsg(10, kKeyHatch, s.hasHatch != 0);
    SetFunctionKeyMsg(11, kKeyLinks, s.hasLink != 0);
    SetFunctionKeyMsg(12, kKeyTypedLinks, HasTypedLink(e));
    SetFunctionKeyMsg(13, kKeySets, (e.ss & 0xFF) != 0);
  }
  SetExitKey();
  RedrawFunctionKeys();
  // Comes last, since the menu was cleared and rebuilt above.
  if (s.plugin && s.plugin->HasUrl()) s.plugin->InitMenu();
}

void ShowAllTaken(const TIdentCmdState& s) {
  ShowInfoText(Str255(Msg(kInfoAll) + " " + IdentKindNameLower(s.ent) + Msg(kInfoClosing)));
}

// The pen values that apply to the entity: line type, spacing, weight, overshoot.
void TakePen(const TIdentCmdState& s) {
  const TEntRec& e = s.ent;
  IdentTakeLineType(e, true);
  if (s.v.spacing) IdentTakeSpacing(e, true);
  if (s.v.weight) IdentTakeWeight(e, true);
  if (s.v.overshoot) IdentTakeOvershoot(e, true);
}

void TakeAll(const TIdentCmdState& s) {
  const TEntRec& e = s.ent;
  IdentTakeLayer(e, true);
  IdentTakeColour(e, true);
  if (s.variant == kForText) {
    IdentTakeTextSize(e, true);
    IdentTakeTextAngle(e, true);
    IdentTakeTextFont(e, true);
    IdentTakeTextWeight(e, true);
    IdentTakeTextSlant(e, true);
    IdentTakeTextAspect(e, true);
    // These calls receive no entity, so they have to follow the takes that supply their values.
    IdentApplyBold();
    IdentApplyItalic();
    IdentApplyFont();
    if (s.hasHatch) IdentTakeHatchAll(s.hatch, true);
  } else {
    TakePen(s);
    IdentTakeBase(s.v, true);
    IdentTakeHeight(s.v, true);
    if (s.hasHatch) IdentTakeHatchAll(s.hatch, s.variant == kForElement);
    IdentTakeDimSettings(e, true);
    IdentTakeWallDimSettings(e, true);
    if (s.variant == kForElement && s.hasLink) IdentTakeDbLinks(e, true);
    if (s.variant == kForElement && IsWall(s)) IdentTakeWallWidth(e, true);
    if (s.variant == kForElement && IsOpening(s)) {
      IdentTakeOpeningBottom(e, true);
      IdentTakeOpeningTop(e, true);
      IdentTakeOpeningOffset(e, true);
    }
  }
  ShowAllTaken(s);
}

// A key of the main menu; false when the key is none of the menu's.
bool MainKey(TIdentCmdState& s, int16_t slot) {
  const TEntRec& e = s.ent;
  switch (slot) {
    case 1: ShowEntityInfo(s); return true;
    case 2: IdentTakeLayer(e, false); return true;
    case 3: IdentTakeColour(e, false); return true;
    case 10:
      if (s.hasHatch) s.state = kStHatch;
      return s.hasHatch != 0;
    case 11:
      if (s.hasLink) s.state = kStLinks;
      return s.hasLink != 0;
    case 12:
      if (!HasTypedLink(e)) return false;
      s.state = kStTypedLinks;
      return true;
    case 13:
      // A text whose user0 is 100 has no sets key, whatever its ss bits say; for the other
      // variants user0 is not looked at.
      if ((e.ss & 0xFF) == 0 || (s.variant == kForText && e.user0 == 100)) return false;
      s.state = kStSets;
      return true;
    case 18: TakeAll(s); return true;
    default: break;
  }
  // Keys 4 to 9 mean something else for texts, so this branch returns before the pen keys below
  // are reached.
  if (s.variant == kForText) {
    switch (slot) {
      case 4:
        IdentTakeTextFont(e, false);
        IdentApplyFont();
        return true;
      case 5: IdentTakeTextSize(e, false); return true;
      case 6: IdentTakeTextAngle(e, false); return true;
      case 7:
        IdentTakeTextWeight(e, false);
        IdentApplyBold();
        return true;
      case 8:
        IdentTakeTextSlant(e, false);
        IdentApplyItalic();
        return true;
      case 9: IdentTakeTextAspect(e, false); return true;
      default: return false;
    }
  }
  switch (slot) {
    case 4: IdentTakeLineType(e, false); return true;
    case 5:
      if (s.v.spacing) IdentTakeSpacing(e, false);
      return s.v.spacing != 0;
    case 6:
      if (s.v.weight) IdentTakeWeight(e, false);
      return s.v.weight != 0;
    case 7:
      if (s.v.overshoot) IdentTakeOvershoot(e, false);
      return s.v.overshoot != 0;
    default: break;
  }
  if (s.variant == kForElement) {
    switch (slot) {
      case 8:
        if (IsWall(s)) s.state = kStWallHeights;
        else if (IsOpening(s)) s.state = kStOpeningHeights;
        // A junction has no heights menu, so the key counts as unused there.
        return IsWall(s) || IsOpening(s);
      case 15:
      case 16:
        if (e.kind == VXEntWallJunc) return false;
        s.state = slot == 15 ? kStDataDialog : kStSearchDialog;
        return true;
      default: return false;
    }
  }
  switch (slot) {
    case 17:
      if (e.kind == VXEntWallDim) IdentTakeWallDimSettings(e, false);
      else IdentTakeDimSettings(e, false);
      return e.kind == VXEntDim || e.kind == VXEntWallDim;
    case 8: IdentTakeBase(s.v, false); return s.v.count >= 1;
    case 9: IdentTakeHeight(s.v, false); return s.v.count >= 2;
    default: return false;
  }
}

// Every key except 20 leaves the state alone, so the hatch menu stays up for further keys. Slot 0
// from a click does nothing.
void HatchKey(TIdentCmdState& s, int16_t slot) {
  const THatch& h = s.hatch;
  switch (slot) {
    case 1: IdentTakeHatchKind(h, false); break;
    case 2: IdentTakeHatchName(h, false); break;
    case 3: IdentTakeHatchScale(h, false); break;
    case 4: IdentTakeHatchAngle(h, false); break;
    case 5: IdentTakeHatchOrigin(h, false); break;
    case 7:
      // The boundary is taken over only from hatches of kind 4.
      if (h.HatchKind.get() == 4) IdentTakeHatchBoundary(h, false);
      break;
    case 18:
      IdentTakeHatchAll(h, false);
      InfoMsg(kInfoHatchAll);
      break;
    case 20:
      ShowEntityInfo(s);
      s.state = kStMain;
      break;
    default: break;
  }
}

void HeightsKey(TIdentCmdState& s, int16_t slot) {
  const TEntRec& e = s.ent;
  // One handler serves both menus, and the waiting state tells whether the keys mean wall or
  // opening values.
  const bool wall = s.state == kStWallHeightsWait;
  switch (slot) {
    case 1:
      if (wall) IdentTakeBase(s.v, false);
      else IdentTakeOpeningBottom(e, false);
      break;
    case 2:
      if (wall) IdentTakeHeight(s.v, false);
      else IdentTakeOpeningTop(e, false);
      break;
    case 3:
      if (wall) IdentTakeWallWidth(e, false);
      else IdentTakeOpeningOffset(e, false);
      break;
    case 18:
      if (wall) {
        IdentTakeBase(s.v, true);
        IdentTakeHeight(s.v, true);
        IdentTakeWallWidth(e, true);
        InfoMsg(kInfoWallAll);
      } else {
        IdentTakeOpeningBottom(e, true);
        IdentTakeOpeningTop(e, true);
        IdentTakeOpeningOffset(e, true);
        InfoMsg(kInfoOpeningAll);
      }
      break;
    case 20:
      ShowEntityInfo(s);
      s.state = kStMain;
      break;
    default: break;
  }
}

int16_t WaitPoint(TIdentCmdState& s) {
  int16_t result = kResultDone;
  // Cleared before each wait, so that Step never acts on the key or click of an earlier answer.
  s.input = TPointArgRec{};
  CallGetPointOpt(1, 5, s.input, result);
  return result;
}

// States that wait for input return the result of the point call. The dialog states and the first
// take-over state need no input and return idle, leaving the next state to Step. States that fall
// out of the switch end the command.
int16_t Show(TIdentCmdState& s) {
  int16_t result = kResultDone;
  ShowMenuName(kMenuIdentify);
  switch (s.state) {
    case kStTakeLayerPen:
      IdentTakeLayer(s.ent, true);
      IdentTakeColour(s.ent, true);
      TakePen(s);
      HostPropertiesTaken();
      // The take-over runs in two steps: layer, colour and pen first, then the hatch. Step passes
      // this next state straight through to Show, which finishes the command.
      s.state = kStTakeHatch;
      return kResultIdle;
    case kStTakeHatch:
      // The host's hatch command hears the colour (the hatch-taken hook).
      if (s.hasHatch) IdentTakeHatchAll(s.hatch, false);
      HostPropertiesTaken();
      return Finish(s);
    case kStMain: {
      BuildMainMenu(s);
      PromptMsg(kPromptIdentify);
      const int16_t result = WaitPoint(s);
      // An element's menu takes every key itself: the data dialog's
      // Backspace and Tab (8, 9) open its two modes, the other keys go to
      // the global keys through it; the point input must not pass them on.
      if (s.variant == kForElement) s.input.defaultMode = 0;
      return result;
    }
    case kStHatch:
    case kStHatchWait:
      HatchInfoMenu(s.ent);
      // The hatch prompt appears only on entering the menu; after a key the waiting state redraws
      // the keys alone.
      if (s.state == kStHatch) HatchInfoPrompt(s.hatch);
      s.state = kStHatchWait;
      return WaitPoint(s);
    case kStWallHeights:
    case kStWallHeightsWait:
    case kStOpeningHeights:
    case kStOpeningHeightsWait: {
      // F1..F3 the three values, S8 all of them.
      const bool wall = s.state == kStWallHeights || s.state == kStWallHeightsWait;
      const int16_t(&keys)[4] = wall ? kWallHeightKeys : kOpeningHeightKeys;
      ClearFunctionKeys();
      // A wall's base and height keys need at least one measured value, while an opening's keys
      // are always offered.
      SetFunctionKeyMsg(1, keys[0], !wall || s.v.count >= 1);
      SetFunctionKeyMsg(2, keys[1], !wall || s.v.count >= 1);
      SetFunctionKeyMsg(3, keys[2], true);
      SetFunctionKeyMsg(18, keys[3], true);
      SetExitKey();
      RedrawFunctionKeys();
      s.state = wall ? kStWallHeightsWait : kStOpeningHeightsWait;
      return WaitPoint(s);
    }
    case kStLinks:
    case kStTypedLinks:
      // Addresses from the menu shown before are wiped first, so LinkKey cannot act on a key that
      // has no link this time.
      for (TLglAddr& a : s.links) SetNil(a);
      ClearFunctionKeys();
      if (s.state == kStLinks) EntDbLinksMenu(s.ent, s.links);
      else EntDbLinksMenuTyped(s.ent, s.links);
      // An element's links all at once.
      if (s.state == kStLinks && s.variant == kForElement) SetFunctionKeyMsg(18, kKeyAll, true);
      SetExitKey();
      RedrawFunctionKeys();
      return WaitPoint(s);
    case kStSets:
      CallCmd1126(s.ent, s.setsArg, result);
      return result;
    case kStDataDialog:
    case kStSearchDialog:
      BuildMainMenu(s);
      PromptMsg(kPromptIdentify);
      // Modes 1 and 2 choose the data or the search record, the same numbers EditDataRecord is
      // given below. The outcome is kept for Step, which goes on to 1127 or 1133 after a confirmed
      // dialog and back to the main menu otherwise.
      s.dialogOk = uint8_t(EditDataForSet(kSetElement, s.state == kStDataDialog ? 1 : 2));
      return kResultIdle;
    case kStApply:
      // When the command is not available, the identify command ends through the Finish below.
      if (!CommandBuilt(kCmdElemApply)) break;
      CallCmd1127(EditDataRecord(1), kSetElement, s.apply, result);
      return result;
    case kStSelect:
      if (!CommandBuilt(kCmdElemSelect)) break;
      {
        int32_t at = 0;
        // The address is packed bit for bit into the integer argument, the way the select command
        // unpacks it.
        std::memcpy(&at, &s.ent.own, sizeof(TLglAddr));
        CallCmd1133(at, EditDataRecord(2), kSetElement, result, s.select);
      }
      return result;
    case kStEscape:
      CallGlobalEscape(s.key, s.escape, result);
      return result;
    default: break;
  }
  return Finish(s);
}

// The element after a command that may have changed it: read again, or the
// command ends and the pick picks anew.
bool ElementStillThere(TIdentCmdState& s) {
  TEntRec e;
  // The kind is compared too, since the address may by now hold a different entity. s.ent is
  // replaced only after all checks have passed.
  if (IsNil(s.ent.own) || !EntGet(e, s.ent.own) || e.kind != s.ent.kind) return false;
  s.ent = e;
  Reload(s);
  return true;
}

int16_t Step(TIdentCmdState& s) {
  switch (s.state) {
    case kStMain: {
      // A resultKind of 0 is a click into the drawing. It ends the command only from the main
      // menu; the submenus below turn it into slot 0, which they ignore.
      if (s.input.resultKind == 0) return HandBack(s);
      const int16_t slot = s.input.keySlot;
      // The plug-in sees the key before the exit key and the menu do; when it takes the key, the
      // main menu is shown again.
      if (s.plugin && s.plugin->HasUrl() && s.plugin->Command(s.input.keyCode)) break;
      if (slot == 20 || s.input.keyCode == kKeyShiftF10) return HandBack(s);
      // Only elements pass unused keys on. For entities and texts an unknown key just brings the
      // menu back.
      if (!MainKey(s, slot) && s.variant == kForElement && s.input.keyCode != 0) {
        // Keys 8 and 9 (Backspace and Tab of the data dialog) stand for S5 and S6.
        if (s.input.keyCode == 8) s.state = kStDataDialog;
        else if (s.input.keyCode == 9) s.state = kStSearchDialog;
        else {
          s.back = s.state;
          s.key = s.input.keyCode;
          s.state = kStEscape;
        }
      }
      break;
    }
    case kStHatchWait: HatchKey(s, s.input.resultKind == 0 ? 0 : s.input.keySlot); break;
    case kStWallHeightsWait:
    case kStOpeningHeightsWait: HeightsKey(s, s.input.resultKind == 0 ? 0 : s.input.keySlot); break;
    case kStLinks:
    case kStTypedLinks: LinkKey(s, s.input.resultKind == 0 ? 0 : s.input.keySlot); break;
    case kStSets: s.state = kStMain; break;
    case kStDataDialog: s.state = s.dialogOk ? kStApply : kStMain; break;
    case kStSearchDialog: s.state = s.dialogOk ? kStSelect : kStMain; break;
    // Set 12 now holds the elements found, so a data dialog opened next works on all of them and
    // not only on the picked one.
    case kStSelect: s.state = kStMain; break;
    case kStTakeHatch: break;
    case kStApply:
    case kStEscape:
      if (!ElementStillThere(s)) {
        if (s.caller) {
          *s.caller = TPointArgRec{};
          s.caller->resultKind = 1;
        }
        return Finish(s);
      }
      // s.state still names the finished step here, so applied data lead to the main menu and a
      // global key to the state it was pressed in.
      s.state = s.state == kStApply ? int16_t(kStMain) : s.back;
      break;
    default: return Finish(s);
  }
  return Show(s);
}

// Read when an entity identify starts, so a path set later takes effect with the next start.
std::string g_pluginLibrary;
const std::string& PluginLibrary() { return g_pluginLibrary; }

// One body for the three commands, which differ by Variant alone. Elements arrive as an address
// and are read from the drawing; entities and texts arrive as a finished record that is copied.
template <uint8_t Variant>
int16_t CmdIdent(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TIdentCmdState, TStatePlace::kAligned> kPrompts{
      [](TIdentCmdState& s, void* arg) -> int16_t {
        s.variant = Variant;
        if (!arg) return kResultDone;
        if (Variant == kForElement) {
          auto* a = static_cast<TElemCmd1122ArgRec*>(arg);
          TLglAddr at;
          const int32_t value = a->value;
          std::memcpy(&at, &value, sizeof at);
          s.caller = static_cast<TPointArgRec*>(a->pointer1);
          // Returning without Finish is right here, because Enter has not saved anything yet.
          if (IsNil(at) || !EntGet(s.ent, at) || !IsBuildingElement(s.ent)) return kResultDone;
          SelSetClear(kSetElement);
          SelSetAdd(kSetElement, s.ent);
          // Read again after joining the set, so that the state holds the record as it is now
          // stored.
          EntGet(s.ent, at);
        } else {
          auto* a = static_cast<TEntCmdArgRec*>(arg);
          s.ent = a->source.ent;
          s.caller = static_cast<TPointArgRec*>(a->pointer);
        }
        if (Variant == kForText) IdentFontReset();
        Enter(s);
        // The editor takes an entity's properties over without the group menu:
        // its hatch alone for the host's hatch and hatch-add commands.
        if (Variant == kForEntity && HostHooksInstalled()) {
          const int16_t c = HostCommand();
          s.state = c == kHostCmdHatch || c == kHostCmdHatchAdd ? kStTakeHatch : kStTakeLayerPen;
          return Show(s);
        }
        if (Variant == kForEntity) {
          // The plug-in is optional: if its constructor throws, the pointer stays null and the
          // menu works without it, as each use tests the pointer first.
          try {
            s.plugin = new TX3kUpdate(&s.ent, PluginLibrary());
            UpdatePlugin() = s.plugin;
          } catch (const std::exception&) {
            s.plugin = nullptr;
          }
        }
        return Show(s);
      },
      Step,
      [](TIdentCmdState& s) {
        // This path does not go through Finish, so the plug-in and the element set are released
        // here as well.
        FreePlugin(s);
        if (Variant == kForElement) SelSetClear(kSetElement);
        s.state = kStEnd;
      },
      CmdDrawingOpen, false, true};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

// ---- 1126: the entity's selection sets ------------------------------------------------------

struct TEntSetsState {
  int16_t state;
  int16_t slotSet[8];
  TEntRec ent;
  TPointArgRec input;
};

// Sets are packed onto the keys without gaps. With ss bits 0 and 2 set, key 1 reads "Set 1" with
// slotSet[0] = 0, and key 2 reads "Set 3" with slotSet[1] = 2.
int16_t ShowSets(TEntSetsState& s) {
  ShowMenuName(kMenuSets);
  ClearFunctionKeys();
  int slot = 0;
  for (int i = 0; i < 8; ++i) s.slotSet[i] = -1;
  for (int bit = 0; bit < 8; ++bit) {
    if (!(s.ent.ss & (1 << bit))) continue;
    s.slotSet[slot] = int16_t(bit);
    KeyLabel8(int16_t(slot + 1), "Set " + std::to_string(bit + 1));
    ++slot;
  }
  SetExitKey();
  RedrawFunctionKeys();
  PromptMsg(kPromptSets);
  int16_t result = kResultDone;
  s.input = TPointArgRec{};
  CallGetPointOpt(1, 5, s.input, result);
  return result;
}

int16_t CmdEntSets(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TEntSetsState, TStatePlace::kAligned> kPrompts{
      [](TEntSetsState& s, void* arg) -> int16_t {
        // Builds the state from zero before anything is read from it, even when there is no
        // argument.
        new (&s) TEntSetsState{};
        if (!arg) return kResultDone;
        s.ent = *static_cast<TEntRec*>(arg);
        s.state = 1;
        return ShowSets(s);
      },
      [](TEntSetsState& s) -> int16_t {
        // A click changes nothing and shows the menu again; key 20 is the way out.
        if (s.input.resultKind != 0) {
          const int16_t slot = s.input.keySlot;
          if (slot == 20) return kResultDone;
          if (slot >= 1 && slot <= 8 && s.slotSet[slot - 1] >= 0 && KernelGlobals) {
            // The chosen set replaces all other active sets, and only the top bit is kept: 0x8003
            // with bit 2 chosen becomes 0x8004.
            KernelGlobals->ActiveSets = uint16_t((KernelGlobals->ActiveSets & 0x8000u) | (1u << s.slotSet[slot - 1]));
            ShowSetName();
          }
        }
        return ShowSets(s);
      },
      nullptr,
      CmdDrawingOpen,
      true};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

}  // namespace

void SetX3kUpdateLibrary(const std::string& path) { g_pluginLibrary = path; }

// The two element commands are registered here too, since the element menu calls them and checks
// first that they are available.
void RegisterIdentifyCommands() {
  RegisterCommand(kCmdIdentEntity, CmdIdent<kForEntity>);
  RegisterCommand(kCmdIdentText, CmdIdent<kForText>);
  RegisterCommand(kCmdIdentElement, CmdIdent<kForElement>);
  RegisterCommand(kCmdEntSets, CmdEntSets);
  RegisterElemDataApply();
  RegisterElemDataSelect();
}
