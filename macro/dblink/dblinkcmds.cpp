// The database-link commands (see dblinkcmds.h).
#include "macro/dblink/dblinkcmds.h"

#include <new>
#include <string>

#include "platform/text/codepage.h"
#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "shell/stationcfg.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "platform/text/trim.h"

namespace {

constexpr int16_t kCmdMenu = 591, kCmdEntry = 592, kCmdChoose = 593, kCmdAttach = 594;
constexpr int16_t kCmdArticles = 1079, kCmdQuantities = 1124, kCmdDescriptions = 1128;
constexpr int16_t kMenuDb = 828, kMenuAttach = 841, kMenuChoose = 842;
constexpr int16_t kPromptMenu = 2139, kPromptText = 2140, kPromptChoose = 2607, kPromptSelect = 2213;
constexpr int16_t kInfoMenu = 4804, kInfoMenuTable = 4806, kInfoMenuDef = 4807, kInfoMenuNoDef = 4805;
constexpr int16_t kInfoCodeOff = 2216, kInfoCode = 3026, kInfoCodeEnd = 3029;
constexpr int16_t kInfoAttachOn = 2605, kInfoAttachOff = 2606, kInfoAttached = 2289, kInfoNoDef = 2338;
constexpr int16_t kInfoRemoved = 2339, kAskRemove = 2347, kAskRemoveEnd = 2348;
// The counts' forms after 1 and 2 to 4 (2289 and 2339 hold the others).
constexpr int16_t kInfoAttachedOne = 8945, kInfoAttachedFew = 8946, kInfoRemovedOne = 8979;
constexpr int16_t kKeyArticles = 3995, kKeyQuantities = 4323, kKeyDefault = 3490, kKeyDescriptions = 4326;
constexpr int16_t kKeyChoose = 4089, kKeyAttach = 4088, kKeyCode = 4090;
// F9 (our own; the menu leaves slot 9 free): the picture an entity refers
// to (597), whose reference is a link value, so a user looks for it here.
constexpr int16_t kKeyPicture = 8837, kCmdPicture = 597;
constexpr int16_t kKeyAttachOn = 4091, kKeyAttachOff = 4092, kKeyPrev = 3300, kKeyNext = 3299;
constexpr int kCfgArticlePath = 98, kCfgArticleName = 99;
// Key codes and menu slots run in parallel: F3 (317) is slot 3, and the shifted keys start at slot
// 11, so kSF1 (340) is slot 11 and kSF6 (345) is slot 16. A key set with SetFunctionKeyMsg must be
// matched here by the code of its slot.
constexpr int16_t kF3 = 317, kF5 = 319, kF6 = 320, kF8 = 322, kF9 = 323;
constexpr int16_t kSF1 = 340, kSF2 = 341, kSF3 = 342, kSF5 = 344, kSF6 = 345, kSF7 = 346, kExit = 349;
// Entries per page of the link chooser. They fill slots 1 to 15, which leaves 16 and 17 for paging
// back and forward.
constexpr int kPage = 15;

// The menus' source: 0 the link menu, 1 the link's definition, 2 and 3 the
// configured default article table (591, 592).
enum : int16_t { kSrcMenu = 0, kSrcDefinition = 1, kSrcDefault591 = 2, kSrcDefault592 = 3 };

#pragma pack(push, 1)
// The table menus' argument: the source in, and out the key that ended the
// menu (preset to the exit key, so a menu that is not there ends the loop
// of the direct entry).
struct TDbTableArgRec {
  int16_t source;
  int16_t endKey;
};
#pragma pack(pop)

// The current link; on first use it takes the link list's first entry
// (RefreshDbLinkStatus), so that what the commands change is not replaced
// by that later.
TDbLinkCurrent& Cur() {
  TDbLinkCurrent& c = Dwg()->dbLink;
  // Needs an open drawing, since Dwg() is dereferenced without a test; the commands and
  // DbLinkTextStore check for one before they come here.
  if (!c.primed) RefreshDbLinkStatus();
  return c;
}

// Looks up the definition of the current link among the drawing file's attributes, under the name
// DbLinkName makes from the link's name. An attribute of that name but of another kind counts as
// no definition, so def may be relied on only after true.
bool DefFind(TAtrRec& def) {
  if (!CurDwgFile() || Cur().name.empty()) return false;
  ShortStr<kAtrNameLen> name;
  DbLinkName(name, Cur().name);
  return AtrFind(DwgFileAttrFirst(), name, def) && def.kind == kAtrDbLink;
}

// Both configuration values of the default article table; the file's kind
// (DbFileKind) when both are there, else 0.
int16_t DefaultArticleKind(Str255& folder, Str255& file) {
  // Both are emptied before the first lookup, so a missing folder value leaves the file name empty
  // too. An empty file name also ends as kind 0, through DbFileKind.
  folder = std::string_view();
  file = std::string_view();
  if (GetCfgValue(ConfigKeyName(kCfgArticlePath), folder, folder.cap) != 0) return 0;
  if (GetCfgValue(ConfigKeyName(kCfgArticleName), file, file.cap) != 0) return 0;
  return DbFileKind(file);
}

// Opens one of the table menus with rec as its argument. rec has to live in the calling command's
// state, because the menu's end key is read from it in a later step, after this function has
// returned.
int16_t CallTableMenu(int16_t cmd, int16_t source, TDbTableArgRec& rec) {
  rec.source = source;
  rec.endKey = kExit;
  int16_t result = kResultDone;
  CallWithRecord(cmd, &rec, result);
  return result;
}

// Edits a copy of the current link's text. Nothing is stored here: the step that follows passes
// the copy to DbLinkTextStore, and skips that when the input was ended by a key.
int16_t CallTextEdit(Str255& edit, TEditStringArgs& ed) {
  ClearFunctionKeys();
  SetExitKey();
  RedrawFunctionKeys();
  PromptMsg(kPromptText);
  edit = Cur().text.view();
  ed = TEditStringArgs{};
  int16_t result = kResultDone;
  CallEditString(edit.b, 16, ed, result);
  return result;
}

// Clears the record before the call, so that a key left from the previous input cannot be taken
// for a new one. The steps read resultKind 2 as a key press, with its code in keyCode.
int16_t CallPointInput(TPointArgRec& point) {
  point = TPointArgRec{};
  int16_t result = kResultDone;
  CallGetPoint(Dwg()->viewKind, point, result);
  return result;
}

// ---- 591: the link menu ----------------------------------------------------------------

struct TMenuState {
  // The screen now open. MenuShow opens what it names, and the step function reads it afterwards
  // to know what has just come back; 0 ends the command.
  int16_t state;
  int16_t key;
  Str255 folder, file;
  int16_t source;
  Str255 edit;
  TPointArgRec point;
  TEditStringArgs ed;
  TEscapeArgRec esc;
  TDbTableArgRec table;
  // Handed by address to the attach command, so it must stay in the state rather than in a local.
  // The value 1 lets that command offer the link chooser on F8.
  uint8_t allowChoose;
};

void MenuKeys() {
  ClearFunctionKeys();
  SetFunctionKeyMsg(3, kKeyArticles, true);
  SetFunctionKeyMsg(5, kKeyQuantities, true);
  SetFunctionKeyMsg(6, kKeyDefault, true);
  SetFunctionKeyMsg(8, kKeyDescriptions, true);
  SetFunctionKeyMsg(9, kKeyPicture, true);
  // The disabled slot is a hint for the user; should F9 still arrive, state 14 of MenuShow tests
  // the command again.
  if (!CommandBuilt(kCmdPicture)) SetFunctionKeyDisabled(9);
  SetFunctionKeyMsg(12, kKeyChoose, true);
  SetFunctionKeyMsg(13, kKeyAttach, true);
  SetToggleKeyMsg(15, kKeyCode, DbLinkSwitches().codeShown != 0, true);
  SetExitKey();
  RedrawFunctionKeys();
}

// Turns the state into the call or command that shows it and returns the result for the command
// frame. State 5 shows nothing: it returns idle, and the step function then chooses between the
// default table and the text input.
int16_t MenuShow(TMenuState& s) {
  ShowMenuName(kMenuDb);
  int16_t result = kResultDone;
  switch (s.state) {
    case 1:
      MenuKeys();
      PromptMsg(kPromptMenu);
      return CallPointInput(s.point);
    case 2: return CallTableMenu(kCmdArticles, s.source, s.table);
    case 5: return kResultIdle;
    case 6: return kCmdChoose;
    case 7:
      s.allowChoose = 1;
      CallWithRecord(kCmdAttach, &s.allowChoose, result);
      return result;
    case 10: return CallTextEdit(s.edit, s.ed);
    case 11: return CallTableMenu(kCmdQuantities, s.source, s.table);
    case 13: return CallTableMenu(kCmdDescriptions, s.source, s.table);
    case 14:
      if (CommandBuilt(kCmdPicture)) return kCmdPicture;
      ShowCommandUnavailable(kCmdPicture);
      // The state is set back before the call to itself, so the recursion goes straight to state 1
      // and is one level deep.
      s.state = 1;
      return MenuShow(s);
    case 1001:
      s.esc = TEscapeArgRec{};
      CallGlobalEscape(s.key, s.esc, result);
      return result;
    default: return kResultDone;
  }
}

void ToggleCodeShown() {
  if (DbLinkSwitches().codeShown) {
    DbLinkSwitches().codeShown = 0;
    InfoMsg(kInfoCodeOff);
  } else {
    DbLinkSwitches().codeShown = 1;
    ShortStr<8> code;
    DbLinkListLookupCode(Cur().name, code, code.cap);
    Str255 t;
    MsgSet(t, t.cap, kInfoCode);
    MsgAddStr(t, t.cap, code.view());
    MsgAdd(t, t.cap, kInfoCodeEnd);
    ShowInfoText(t);
  }
  // Runs for both directions and after the switch has changed, so that the refresh works with the
  // new setting.
  RefreshDbLinkStatus();
}

// Translates a key into the next state; the caller then shows it through MenuShow. The code toggle
// leaves the state at 1, which redraws the menu with the new mark, and a key not listed goes to
// the global escape as state 1001.
void MenuKey(TMenuState& s, int16_t key) {
  switch (key) {
    case kF3: s.source = kSrcMenu, s.state = 2; break;
    case kF5: s.source = kSrcMenu, s.state = 11; break;
    case kF6: s.state = 5; break;
    case kF8: s.source = kSrcMenu, s.state = 13; break;
    case kF9: s.state = 14; break;
    case kSF2: s.state = 6; break;
    case kSF3: s.state = 7; break;
    case kSF5: ToggleCodeShown(); break;
    case kExit: s.state = 0; break;
    default: s.key = key, s.state = 1001; break;
  }
}

int16_t CmdDbLinkMenu(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TMenuState> kPrompts{
      [](TMenuState& s, void*) -> int16_t {
        TOpenDrawing& d = *Dwg();
        // With the databank switched off the element display goes off too; otherwise state 6 would
        // lead on to the quantities menu.
        if (!DbLinkSwitches().databankOn) d.DbElementDisplay = 0;
        Str255 t;
        MsgSet(t, t.cap, kInfoMenu);
        MsgAddStr(t, t.cap, Cur().code.view());
        MsgAdd(t, t.cap, kInfoMenuTable);
        MsgAddStr(t, t.cap, Cur().table.view());
        MsgAdd(t, t.cap, Cur().table.empty() ? kInfoMenuNoDef : kInfoMenuDef);
        ShowInfoText(t);
        s.state = 1;
        return MenuShow(s);
      },
      [](TMenuState& s) -> int16_t {
        switch (s.state) {
          case 1:
            // Input that is no key, such as a point, leaves the state at 1, so the same prompt
            // appears again.
            if (s.point.resultKind == 2) MenuKey(s, s.point.keyCode);
            break;
          case 5: {
            const int16_t kind = DefaultArticleKind(s.folder, s.file);
            // A default file named "ART.DBF" is kind 1 and opens the article menu on it. With no
            // default configured (kind 0) the text input opens, and any other file, such as
            // "ART.TXT" (kind 2), leads back to the link menu.
            if (kind == 1) s.source = kSrcDefault591, s.state = 2;
            else if (kind == 0) s.state = 10;
            else s.state = 1;
            break;
          }
          // After a link has been chosen, the element display goes straight on to the quantities
          // menu; without it the link menu returns.
          case 6: s.state = Dwg()->DbElementDisplay != 0 ? 11 : 1; break;
          case 10:
            if (!s.ed.endedByKey) DbLinkTextStore(s.edit);
            s.state = 1;
            break;
          case 2: case 7: case 11: case 13: case 14: case 1001: s.state = 1; break;
          default: s.state = 0; break;
        }
        return MenuShow(s);
      },
      nullptr, CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

// ---- 592: the direct entry -------------------------------------------------------------

struct TEntryState {
  int16_t state;
  Str255 folder, file;
  int16_t source;
  Str255 edit;
  uint8_t elementMode;  // 0: the element display is on (quantities first)
  TEditStringArgs ed;
  TDbTableArgRec table;
};

int16_t EntryShow(TEntryState& s) {
  ShowMenuName(kMenuDb);
  switch (s.state) {
    case 1: return kResultIdle;
    case 2: return CallTextEdit(s.edit, s.ed);
    case 3: return CallTableMenu(kCmdArticles, s.source, s.table);
    case 6: return CallTableMenu(kCmdQuantities, s.source, s.table);
    case 8: return CallTableMenu(kCmdDescriptions, s.source, s.table);
    case 12: return kCmdMenu;
    default: return kResultDone;
  }
}

// Maps a table type to the screen of the direct entry: 0 to the text input, 1 to articles, 4 to
// quantities, 6 to descriptions. Other types end the command, among them kind 2, which DbFileKind
// gives a default file without ".DBF" in its name.
int16_t StateOfKind(int16_t k) {
  switch (k) {
    case 0: return 2;
    case 1: return 3;
    case 4: return 6;
    case 6: return 8;
    default: return 0;
  }
}

// Enters at state 1, which shows nothing and lets the step function pick a screen from the current
// link's definition. One screen normally follows and then the end; the element display can go
// round again after the quantities menu.
int16_t CmdDbEntry(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TEntryState> kPrompts{
      [](TEntryState& s, void*) -> int16_t {
        TOpenDrawing& d = *Dwg();
        s.state = 1;
        // Both switches must be on. If either is off, the display flag in the drawing is cleared
        // as well, so that the two stay in agreement.
        if (d.DbElementDisplay == 1 && DbLinkSwitches().databankOn == 1) {
          s.elementMode = 0;
        } else {
          s.elementMode = 1;
          d.DbElementDisplay = 0;
        }
        return EntryShow(s);
      },
      [](TEntryState& s) -> int16_t {
        TAtrRec def;
        switch (s.state) {
          case 1: {
            // Without a definition there is no table to open, so the link menu takes over; when it
            // returns, the default case ends this command.
            if (!DefFind(def)) {
              s.state = 12;
              break;
            }
            int16_t k = def.db.dbType, source = kSrcDefinition;
            // A definition with type 0 names no table, so the configured default steps in. With
            // "ART.DBF" configured, k becomes 1 and the article menu opens with source 3; with
            // nothing configured, k stays 0 and the text input opens.
            if (k == 0) {
              source = kSrcDefault592;
              k = DefaultArticleKind(s.folder, s.file);
            }
            // Comes after the default has been settled, so an element name leads to quantities
            // whatever type was found, while the source stays as determined above.
            if (s.elementMode == 0 && DbLinkIsElementName(def)) k = 4;
            s.state = StateOfKind(k);
            if (s.state == 3 || s.state == 6 || s.state == 8) s.source = source;
            break;
          }
          case 2:
            if (!s.ed.endedByKey) DbLinkTextStore(s.edit);
            s.state = 0;
            break;
          case 6:
            // The element display reopens the menu the definition names, until
            // the quantities menu is left with the exit key.
            if (s.elementMode == 0 && s.table.endKey != kExit) {
              // The definition is read again because the menu may have changed it. Types 0 and
              // unknown ones are filtered out before StateOfKind, which would otherwise send type
              // 0 to the text input.
              const int16_t k = DefFind(def) ? def.db.dbType : 0;
              s.state = k == 1 || k == 4 || k == 6 ? StateOfKind(k) : 0;
              s.source = kSrcDefinition;
            } else {
              s.state = 0;
            }
            break;
          default: s.state = 0; break;
        }
        return EntryShow(s);
      },
      nullptr, CmdDrawingOpen};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

// ---- 593: choosing the current link ----------------------------------------------------

struct TChooseState {
  int16_t state;
  TAtrRec def;
  int16_t count;
  // The three arrays run in parallel: one index gives the name, code and text of the same link,
  // and the entries below count are the ones filled.
  ShortStr<8> names[kDbLinkListMax];
  ShortStr<8> codes[kDbLinkListMax];
  ShortStr<80> texts[kDbLinkListMax];
  // Zero-based index of the entry shown in slot 1; it moves in steps of kPage.
  int16_t listStart;
  TPointArgRec point;
};

// Appends to t instead of replacing it, so that ChooseEntry can put the link's own text in front.
void InfoAdd(Str255& t) {
  const TDbLinkCurrent& c = Cur();
  MsgAdd(t, t.cap, kMsgDbLinkInfo);
  MsgAddStr(t, t.cap, c.code.view());
  MsgAdd(t, t.cap, kMsgDbLinkInfoTable);
  MsgAddStr(t, t.cap, c.table.view());
  MsgAdd(t, t.cap, kMsgDbLinkInfoEnd);
}

void ChooseKeys(const TChooseState& s) {
  ClearFunctionKeys();
  int filled = 0;
  for (int i = 1; i <= kPage; ++i) {
    // Slots count from 1 and entries from 0: with listStart 15, slot 1 shows entry 15 and slot 3
    // entry 17.
    const int at = s.listStart + i - 1;
    if (at >= s.count) break;
    const ShortStr<8>& code = s.codes[at];
    SetToggleKeyLabel(int16_t(i), code.str().c_str(), code.view() == Cur().code.view());
    ++filled;
  }
  if (s.listStart > 0) SetFunctionKeyMsg(16, kKeyPrev, true);
  if (filled == kPage) SetFunctionKeyMsg(17, kKeyNext, true);
  SetExitKey();
  RedrawFunctionKeys();
}

int16_t ChooseShow(TChooseState& s) {
  ShowMenuName(kMenuChoose);
  if (s.state != 1) {
    DbLinkSwitches().menuSwitch = 0;
    return kResultDone;
  }
  ChooseKeys(s);
  PromptMsg(kPromptChoose);
  return CallPointInput(s.point);
}

void ChooseEntry(TChooseState& s, int at) {
  const std::string name(plat::TrimTextRight(s.names[at].view()));
  // Must come before DefFind and InfoAdd, which both read the current link and would otherwise
  // work with the previous one.
  DbLinkMakeCurrent(ShortStr<8>(name), s.codes[at]);
  DefFind(s.def);
  Str255 t(s.texts[at].view());
  MsgAddStr(t, t.cap, " ");
  InfoAdd(t);
  ShowInfoText(t);
}

// Handles the modes itself instead of going through RunCmdPrompts: a query is answered with the
// state's size, entering builds the state in the memory supplied, and further calls each process
// one input. The leave mode, a missing state or a closed drawing ends it.
int16_t CmdDbLinkChoose(uint8_t mode, void* state, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TChooseState));
  if (!state || mode == kModeLeave || !Dwg()) {
    if (Dwg()) DbLinkSwitches().menuSwitch = 0;
    return kResultDone;
  }
  if (mode == kModeEnter) {
    TChooseState& s = *new (state) TChooseState{};
    s.state = 1;
    DefFind(s.def);
    DbLinkListRead(s.count, s.names, s.codes, s.texts);
    Str255 t;
    InfoAdd(t);
    ShowInfoText(t);
    return ChooseShow(s);
  }
  TChooseState& s = *static_cast<TChooseState*>(state);
  if (s.state != 1) {
    s.state = 0;
  } else if (s.point.resultKind == 2) {
    const int16_t key = s.point.keyCode, slot = FnKeyIndex(key);
    if (slot >= 1 && slot <= kPage) {
      const int at = s.listStart + slot - 1;
      // A slot beyond the end of the list has no entry behind it, so its key is ignored.
      if (at < s.count) ChooseEntry(s, at);
    } else if (key == kSF6) {
      // Goes back one page and stops at the start: 30 becomes 15, and 15 becomes 0.
      s.listStart = int16_t(s.listStart > kPage ? s.listStart - kPage : 0);
    } else if (key == kSF7) {
      if (s.listStart + kPage <= s.count) s.listStart = int16_t(s.listStart + kPage);
    } else if (key == kExit) {
      s.state = 0;
    }
  }
  return ChooseShow(s);
}

// ---- 594: attaching and removing -------------------------------------------------------

struct TAttachState {
  int16_t state;
  // The selection call gets the addresses of scan and fence, so both must outlast AttachShow; the
  // scan is then walked in the next step.
  TEntScan scan;
  TVec3 fence[36];
  uint8_t found;
  TAtrRec def;
  uint8_t allowChoose;
  TSelectArgRec sel;
  TYesNoFlagArgRec yn;
};

// State 1 asks for a selection, 3 asks before removing, and 4 opens the chooser. Attaching (2)
// needs no question, so it returns idle and the work is done in the step function.
int16_t AttachShow(TAttachState& s) {
  ShowMenuName(kMenuAttach);
  int16_t result = kResultDone;
  switch (s.state) {
    case 1: {
      SetGaugeUsedColour(false);
      ClearFunctionKeys();
      if (s.allowChoose) SetFunctionKeyMsg(8, kKeyChoose, true);
      SetToggleKeyMsg(11, kKeyAttachOn, DbLinkSwitches().attachMode == 1, true);
      SetToggleKeyMsg(12, kKeyAttachOff, DbLinkSwitches().attachMode == 0, true);
      SetExitKey();
      RedrawFunctionKeys();
      // The scan is reset whenever the selection opens, so entities from the round before are not
      // processed again.
      ScanInitDefault(s.scan);
      Str255 prompt;
      MsgSet(prompt, prompt.cap, kPromptSelect);
      s.sel = TSelectArgRec{};
      CallSelectEntsText(prompt, &s.scan, s.fence, result, s.sel);
      return result;
    }
    case 2: return kResultIdle;
    case 3: {
      SignalAlert(4);
      Str255 t;
      MsgSet(t, t.cap, kAskRemove);
      MsgAddStr(t, t.cap, Cur().code.view());
      MsgAdd(t, t.cap, kAskRemoveEnd);
      ShowInfoText(t);
      ClearFunctionKeys();
      RedrawFunctionKeys();
      s.yn = TYesNoFlagArgRec{};
      CallAskYesNoFlag(0, s.yn, result);
      return result;
    }
    case 4: return kCmdChoose;
    default:
      DbLinkSwitches().menuSwitch = 0;
      return kResultDone;
  }
}

// The count with its words in the Czech forms: one for 1, few for 2 to 4,
// many (the first form's message) for 0 and 5 or more.
void InfoCount(int n, int16_t one, int16_t few, int16_t many) {
  Str255 t(std::to_string(n));
  MsgAddPlural(t, t.cap, n, one, few, many);
  ShowInfoText(t);
}

// Attaches the definition to (attach) or removes the current link from
// every selected entity; the count of entities changed.
int WalkSelection(TAttachState& s, bool attach) {
  // Walks a copy, which leaves the selection in the state unmoved. When attaching, s.def must hold
  // a found definition; the caller checks s.found first.
  TEntScan walk = s.scan;
  TEntRec e{};
  int n = 0;
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    // Changes go into a second record, because ScanNext continues from e and should see it as it
    // was read.
    TEntRec r = e;
    if (attach) {
      if (r.attr == 1) continue;  // auxiliary entities never get a link
      if (!EntSetDbLink(r, s.def.db.dbName, s.def.db.dbExt, s.def.db.dbType, s.def.db.artName, Cur().name))
        continue;
    } else if (!EntDeleteDbLink(r, Cur().name)) {
      continue;
    }
    // Reached after a successful change, so entities that were skipped or refused are neither
    // redrawn nor counted.
    DrawEnt(r, 0, 0);
    ++n;
  }
  return n;
}

int16_t CmdDbLinkAttach(uint8_t mode, void* state, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TAttachState));
  if (!state || mode == kModeLeave || !Dwg()) {
    if (Dwg()) DbLinkSwitches().menuSwitch = 0;
    return kResultDone;
  }
  if (mode == kModeEnter) {
    TAttachState& s = *new (state) TAttachState{};
    s.state = 1;
    // The argument is optional: without one, the chooser key is neither shown nor accepted.
    s.allowChoose = arg ? *static_cast<const uint8_t*>(arg) : 0;
    s.found = DefFind(s.def);
    return AttachShow(s);
  }
  TAttachState& s = *static_cast<TAttachState*>(state);
  switch (s.state) {
    case 1:
      if (s.sel.resultKind == 0) {
        // Looked up again for every selection, since the chooser may have made another link
        // current after this command was entered.
        s.found = DefFind(s.def);
        s.state = DbLinkSwitches().attachMode == 1 ? 2 : 3;
        break;
      }
      switch (s.sel.key) {
        // Tests the same flag that decides whether the key is shown.
        case kF8: if (s.allowChoose) s.state = 4; break;
        case kSF1: DbLinkSwitches().attachMode = 1, InfoMsg(kInfoAttachOn); break;
        case kSF2: DbLinkSwitches().attachMode = 0, InfoMsg(kInfoAttachOff); break;
        case kExit: s.state = 0; break;
        default: break;
      }
      break;
    case 2:
      if (s.found) InfoCount(WalkSelection(s, true), kInfoAttachedOne, kInfoAttachedFew, kInfoAttached);
      else InfoMsg(kInfoNoDef);
      s.state = 1;
      break;
    case 3:
      // Answering no changes nothing and returns to the selection. Removal has one message for few
      // and many, so 3 and 7 entities give the same wording.
      if (s.yn.answer) InfoCount(WalkSelection(s, false), kInfoRemovedOne, kInfoRemoved, kInfoRemoved);
      s.state = 1;
      break;
    case 4: s.state = 1; break;
    default: s.state = 0; break;
  }
  return AttachShow(s);
}

}  // namespace

// Gives 0 for a null or empty name, 1 when ".DBF" occurs in it and 2 otherwise. The name is
// changed to capitals in place, so "art.dbf" gives 1 and the caller is left with "ART.DBF".
int16_t DbFileKind(PStr name) {
  if (!name || name[0] == 0) return 0;
  // The first byte holds the length and the text starts at 1. The index is an int because a byte
  // could never pass a length of 255.
  for (int i = 1; i <= name[0]; ++i)
    name[i] = plat::CharUpper(plat::kAsciiCase, uint8_t(name[i]));
  return StrView(name).find(".DBF") != std::string_view::npos ? 1 : 2;
}

bool DbLinkTextStore(PCStr text) {
  if (!Dwg()) return false;
  TDbLinkCurrent& c = Cur();
  // The current link keeps at most the first 17 characters, while the definition below gets the
  // whole text: of 20 characters, 17 are kept here and all 20 are passed on.
  c.text = StrView(text).substr(0, 17);
  // A text link has no table; an empty table also makes DbLinkIsElementName answer false.
  c.table = std::string_view();
  RefreshDbLinkStatus();
  return DbLinkDefPut(c.name, ShortStr<8>(""), ShortStr<8>(""), 0, 0, text);
}

// True for a name that contains "ROH_" but nowhere "ROH_B": "ROH_A1" qualifies, "ROH_B1" does not.
// The current link must also have a table.
bool DbLinkIsElementName(const TAtrRec& atr) {
  if (!Dwg() || Cur().table.empty()) return false;
  const std::string_view n = StrView(atr.name);
  return n.find("ROH_") != std::string_view::npos && n.find("ROH_B") == std::string_view::npos;
}

// One set of switches for the whole program, made on first use, whereas the current link from
// Cur() belongs to the open drawing.
TDbLinkSwitches& DbLinkSwitches() {
  static TDbLinkSwitches s;
  return s;
}

// The commands reach one another by number: 592 hands over to 591, which opens 593 and 594, and
// 594 can open 593 itself. All four therefore have to be registered.
void RegisterDbLinkCommands() {
  RegisterCommand(kCmdMenu, OnHeap<CmdDbLinkMenu>);
  RegisterCommand(kCmdEntry, OnHeap<CmdDbEntry>);
  RegisterCommand(kCmdChoose, OnHeap<CmdDbLinkChoose>);
  RegisterCommand(kCmdAttach, OnHeap<CmdDbLinkAttach>);
}
