// The layer commands and the display switches.
#include "commands/database/layercmds.h"

#include <cstring>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdloop.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/gdtcall.h"
#include "shell/kernelcmds.h"
#include "shell/startup.h"
#include "commands/database/cmdkit.h"
#include "commands/database/dbcmds.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/dbui.h"
#include "kernel/database/entities.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layerops.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"

namespace {

// Runs the layer commands as small state machines: a handler shows a question, stores in its
// state's step what it waits for and returns, and the next call picks up the answer by that step.
// The one-layer commands share a loop that asks for a layer, acts on it and asks again until an
// end key. The layer menu starts them as nested commands and is shown again when they return.
// Changes to a layer go through its stored record, read afresh by address after a wait, and the
// drawing, undo steps and automation events follow from the helpers at the top.
constexpr int16_t kKeyEsc = 27;
constexpr int kLyrFilePath = 8;   // path-table entry of layer files
constexpr int kEditCap = 132;     // the line editor's buffer
constexpr int16_t kMsgLyrHasEnts = 7154;
constexpr int16_t kMsgLyrFileExists = 7155;

// ---- Texts and panels ---------------------------------------------------------------------

std::string NameOf(const TLyrRec& l) {
  ShortStr<kLyrLongNameLen> t;
  LyrDisplayName(l, t);
  return t.str();
}


bool IsCurrent(const TLglAddr& at) { return LglAddrEqual(at, DwgCurLayer()); }
void StatusChanged() {
  if (DbUi()) DbUi()->StatusChanged();
}
bool EndKey(int16_t key) { return key == kKeyShiftF10 || key == kKeyEsc; }

// Switches a layer on or off as one undo step, draws or erases its
// entities and tells automation clients.
bool SwitchLayer(const TLglAddr& at, bool on) {
  TLyrRec l;
  if (!GetLyr(at, l)) return false;
  // A layer already in the wanted state counts as done, so no empty undo step is made and no event
  // is fired.
  if ((l.Visible != 0) == on) return true;
  UndoBeginStep();
  // The record is noted while it still holds the old state, so this has to come before LyrSetOn.
  UndoNoteLayerFwd(l);
  const bool ok = LyrSetOn(at, on, true);
  UndoEndStep(kMsgUndoLyrOnOff);
  if (!ok) return false;
  LyrDraw(l, on ? 1 : 0);
  FireLayerStateChanged(on ? kLyrEventOn : kLyrEventOff, Str255(NameOf(l)));
  return true;
}

// Every layer on (on), or every layer but the current one off; one undo
// step. Gives the layers switched.
int SwitchAll(bool on) {
  TOpenDrawing* d = Dwg();
  if (!d) return 0;
  int n = 0;
  UndoBeginStep();
  TLyrRec l;
  TLglAddr at = d->firstLayer;
  // The walk follows the next address in the local record, and kLyrLimit bounds it, so a chain
  // that runs in a circle still ends.
  for (int i = 0; i < kLyrLimit && !IsNil(at) && GetLyr(at, l); ++i, at = l.next) {
    // With on false only the current layer is wanted on, so a current layer that was off is
    // switched on by the same call that switches the others off.
    const bool want = on || IsCurrent(l.own);
    if ((l.Visible != 0) == want) continue;
    UndoNoteLayerFwd(l);
    if (!LyrSetOn(l.own, want, false)) continue;
    LyrDraw(l, want ? 1 : 0);
    FireLayerStateChanged(want ? kLyrEventOn : kLyrEventOff, Str255(NameOf(l)));
    ++n;
  }
  UndoEndStep(kMsgUndoLyrOnOff);
  return n;
}

// Makes a layer current, remembers the layer it replaces as the previous
// one, draws it when it was off. False (with its info) for a layer that
// cannot be worked on.
bool MakeCurrent(const TLglAddr& at) {
  TLyrRec l;
  if (!GetLyr(at, l)) return false;
  if (!LyrIsUsable(l)) {
    DbCmdInfoText(DbCmdMsg(kMsgLyrNotUsable));
    return false;
  }
  // Both values are taken before LyrSetCurrent: afterwards DwgCurLayer gives the new layer, and
  // the old one could no longer be remembered.
  const TLglAddr old = DwgCurLayer();
  const bool wasOn = l.Visible != 0;
  if (!LyrSetCurrent(at, true)) return false;
  // Choosing the layer that is already current must not make it its own predecessor, or the way
  // back to the previous layer would be lost.
  if (!LglAddrEqual(old, at)) PrevLyrRemember(old);
  if (!wasOn) {
    LyrDraw(l, 1);
    FireLayerStateChanged(kLyrEventOn, Str255(NameOf(l)));
  }
  StatusChanged();
  DbCmdInfoText(DbCmdMsg(kMsgLyrIsCurrent) + NameOf(l));
  return true;
}

// ---- Layer files --------------------------------------------------------------------------

bool HasFolder(std::string_view s) { return s.find_first_of("/\\") != std::string_view::npos; }
bool HasExtension(std::string_view s) {
  const size_t slash = s.find_last_of("/\\");
  const size_t dot = s.rfind('.');
  // A dot counts only after the last folder separator. In "a.b/walls" the dot is at 1 and the
  // slash at 3, so the name has no extension; in "a/walls.x" the dot at 7 lies behind the slash at
  // 1.
  return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}
// The file of a layer: message 308's extension added to a name without one.
std::string WithExtension(std::string_view name) {
  std::string s(name);
  if (!HasExtension(s)) s += DbCmdMsg(kMsgLyrFileExt);
  return s;
}
// A typed name: without a folder it lies in the layer-file folder.
std::string TypedFile(std::string_view typed) {
  std::string s = TrimBlanks(typed);
  if (!HasFolder(s)) {
    Str255 dir;
    GetPath(kLyrFilePath, dir);
    std::string d = dir.str();
    // A separator is added only when the folder lacks one, and an empty path leaves the typed name
    // as it is.
    if (!d.empty() && d.back() != '/' && d.back() != '\\') d += '/';
    s = d + s;
  }
  return WithExtension(s);
}

// Loads a layer file onto a layer. Emptying first happens only once the
// file has been read (into a layer of its own, whose entities then move
// over), so that a file that cannot be read leaves the layer as it was.
int16_t LoadLayerFile(const TLglAddr& layer, const std::string& file, bool emptyFirst, bool draw) {
  TLyrRec l;
  if (!GetLyr(layer, l)) return -3;
  int16_t r = 0;
  if (!emptyFirst) {
    r = LyrLoadFile(Str255(file), layer);
  } else {
    // The file is read into a temporary layer here. The target is cleared only when that read gave
    // 0, so a missing or unreadable file costs the target nothing.
    TLyrRec tmp;
    if (!LyrCreate(tmp)) return -3;
    r = LyrLoadFile(Str255(file), tmp.own);
    if (r == 0 && !LyrClearEntities(layer)) r = -3;
    TLyrRec t;
    TEntRec e;
    // The first entity is taken again on each pass, which relies on EntMoveToLayer unhooking it
    // from the temporary layer. A failed read or move sets -3 and so ends the loop.
    for (int i = 0; r == 0 && GetLyr(tmp.own, t) && !IsNil(t.firstEnt); ++i) {
      if (!EntGet(e, t.firstEnt) || !EntMoveToLayer(e, layer)) r = -3;
    }
    // The temporary layer is emptied and its record freed on failure as well as on success, so a
    // failed load does not leave it behind in the drawing.
    LyrClearEntities(tmp.own);
    if (GetLyr(tmp.own, t)) LyrFreeRecord(t);
  }
  // The record is read again before drawing, because the copy from the start does not know the
  // entities that have just arrived.
  if (r == 0 && draw && GetLyr(layer, l)) LyrDraw(l, 1);
  return r;
}

void ShowLoadResult(int16_t r, const std::string& file) {
  // Code 2 is a missing file and -5 a file that holds no layer. Everything else, including the -3
  // that LoadLayerFile gives for its own failures, is shown as a general file error.
  switch (r) {
    case 0: DbCmdInfoText(DbCmdMsg(kMsgLyrLoaded) + file); break;
    case 2: DbCmdInfoText(DbCmdMsg(kMsgLyrFileMissing) + file); break;
    case -5: DbCmdInfoText(DbCmdMsg(kMsgLyrFileNotLayer) + file); break;
    default: DbCmdInfoText(DbCmdMsg(kMsgLyrFileError) + file); break;
  }
}

void ShowSaveResult(int16_t r, const std::string& file) {
  switch (r) {
    case 0: DbCmdInfoText(DbCmdMsg(kMsgLyrSaved) + file); break;
    case -99: DbCmdInfoText(DbCmdMsg(kMsgLyrSaveRefused)); break;
    case -3: DbCmdInfoText(DbCmdMsg(kMsgLyrFileNoCreate) + file); break;
    default: DbCmdInfoText(DbCmdMsg(kMsgLyrFileWriteError) + file); break;
  }
}

// ---- State records ------------------------------------------------------------------------

struct TMenuState {
  // The argument records for loading and saving lie in the menu's state because the called command
  // works on them after LayerMenuKey has returned.
  int16_t step;  // 0 end, 1 show the menu, 2 a command called from it came back
  TCmdInputRec in;
  TLyrLoadArgRec load;
  TLyrSaveArgRec save;
};

struct TChoiceState {
  int16_t step;
  TSelectLayerArgRec sel;
  TLglAddr layer;
};

struct TAddState {
  int16_t step;
  // A counted string: the first byte holds the length, hence one byte more than the editor's
  // capacity. The editor writes into it while the command waits, so it has to be part of the
  // state.
  unsigned char text[kEditCap + 1];
  TEditStringArgs ed;
};

struct TColourState {
  int16_t step;
  TSelectLayerArgRec sel;
  // The layer chosen in step 1, kept by address. The record itself is read again in step 2, since
  // it can change while the question is open.
  TLglAddr layer;
  int16_t colour;
  TColorArgRec col;
};

struct TRenameState {
  int16_t step;
  TSelectLayerArgRec sel;
  TLglAddr layer;
  unsigned char text[kEditCap + 1];
  TEditStringArgs ed;
};

struct TDeleteState {
  int16_t step;
  TSelectLayerArgRec sel;
  TLglAddr layer;
  TYesNoFlagArgRec yn;
};

struct TDisplayState {
  int16_t step;
  TCmdInputRec in;
};

struct TFileState {
  int16_t step;
  TSelectLayerArgRec sel;
  TLglAddr layer;
  unsigned char text[kEditCap + 1];
  TEditStringArgs ed;
  TYesNoFlagArgRec yn;
  unsigned char file[256];
};

// ---- The layer menu -------------------------------------------------------------------------

// Shift+F3 to Shift+F8: the layer file, preview, delete and order commands.
struct TLyrMenuMore {
  int16_t slot, label, command;
};
constexpr TLyrMenuMore kMore[] = {
    {13, 8460, kCmdLyrImport},  {14, 8461, kCmdLyrExport},    {15, 8462, kCmdLyrFilePreview},
    {16, 8463, kCmdLyrPreview}, {17, 8464, kCmdLyrDeleteAsk}, {18, 8465, kCmdLyrOrder},
};

int16_t ShowLayerMenu(TMenuState& s) {
  TFnKeyBar& bar = FnKeyBar();
  bar.Clear();
  DbCmdMenuName(kMsgLyrMenuName);
  // The nine labels are consecutive messages starting at kMsgLyrKeyOnOff, and their order has to
  // match kCommands in LayerMenuKey. Key k + 1 shows message kMsgLyrKeyOnOff + k and runs entry k.
  for (int k = 0; k < 9; ++k) DbCmdKeyMsg(1 + k, int16_t(kMsgLyrKeyOnOff + k));
  DbCmdKeyMsg(11, kMsgLyrKeyAllOn);
  DbCmdKeyMsg(12, kMsgLyrKeyOnlyCur);
  for (const TLyrMenuMore& m : kMore) {
    DbCmdKeyMsg(m.slot, m.label);
    // A command that is not built keeps its label but is shown disabled. LayerMenuKey makes the
    // same test, so pressing such a key only shows the menu again.
    if (!CommandBuilt(m.command)) SetFunctionKeyDisabled(m.slot);
  }
  bar.exitKey = true;
  DbCmdPromptText(DbCmdMsg(kMsgLyrMenuPrompt));
  s.step = 1;
  int16_t r = kResultWait;
  WaitInput(0, s.in, r);
  return r;
}

int16_t LayerMenuKey(TMenuState& s) {
  // Input that is not a key, such as a click, becomes key 0, so that a stale value in the key
  // field is not taken for a choice.
  const int16_t key = s.in.kind == 0 ? s.in.key : 0;
  // Indexed by the distance from F1: F3 gives index 2, the colour command. Inserting an entry
  // means moving the label messages in ShowLayerMenu as well.
  static constexpr int16_t kCommands[9] = {kCmdLyrOnOff,      kCmdLyrAddN,   kCmdLyrColour,
                                           kCmdLyrRename,     kCmdLyrSetCurrent, kCmdLyrDelete,
                                           kCmdLyrLoadFile,   kCmdLyrSaveFile,   kCmdDisplayOptions};
  if (EndKey(key)) {
    s.step = 0;
    return kResultDone;
  }
  if (key >= kKeyF1 && key < kKeyF1 + 9) {
    // Set before the call, so that the next resume knows a command has come back and shows the
    // menu instead of reading s.in as a fresh key.
    s.step = 2;
    const int16_t cmd = kCommands[key - kKeyF1];
    int16_t r = cmd;
    // A null path leaves the record's name empty, and that is what makes the load command ask for
    // layer and file instead of running at once. The save command below is called the same way.
    if (cmd == kCmdLyrLoadFile) CallCmd578(kNilAddr, nullptr, 0, r, s.load, 1);
    else if (cmd == kCmdLyrSaveFile) CallCmd579(kNilAddr, nullptr, s.save, r);
    else CallCmd(cmd, r);
    return r;
  }
  for (const TLyrMenuMore& m : kMore)
    if (FnKeyIndex(key) == m.slot && CommandBuilt(m.command)) {
      s.step = 2;
      int16_t r = m.command;
      CallCmd(m.command, r);
      return r;
    }
  if (key == kKeyShiftF1) {
    SwitchAll(true);
    DbCmdInfoText(DbCmdMsg(kMsgLyrAllOn));
  } else if (key == kKeyShiftF1 + 1) {
    SwitchAll(false);
    DbCmdInfoText(DbCmdMsg(kMsgLyrOnlyCurrent));
  }
  return ShowLayerMenu(s);
}

// ---- Layer choice of the one-layer commands --------------------------------------------------

int16_t ChooseLayer(TSelectLayerArgRec& sel, int16_t prompt) {
  int16_t r = 0;
  CallSelectLayer(prompt, 0, sel, r);
  return r;
}

// The frame of the commands that choose one layer after another: Enter asks
// for the first with the command's prompt, the command's Step takes the
// answer and asks again (AskLayer) or ends, Leave ends.
template <class S>
int16_t AskLayer(S& s, int16_t prompt) {
  // Step 1 means the answer to expect is a layer in s.sel, which is why every Step function tests
  // for it first.
  s.step = 1;
  return ChooseLayer(s.sel, prompt);
}

// Prompt and Step are template arguments because the table is a static constant built from lambdas
// without captures. Each command thus gets a table of its own, and S needs only the members step
// and sel.
template <class S, int16_t Prompt, int16_t (*Step)(S&)>
int16_t LayerChoiceCmd(uint8_t mode, void* state) {
  static constexpr TCmdPrompts<S> kPrompts{[](S& s, void*) -> int16_t { return AskLayer(s, Prompt); }, Step,
                                           [](S& s) { s.step = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

// ---- Stubs ------------------------------------------------------------------------------------

void CallCmd578(const TLglAddr& layer, PCStr path, uint8_t emptyFirst, int16_t& result, TLyrLoadArgRec& rec,
                uint8_t draw) {
  // The record is handed over by address and filled in afterwards. The handler reads these fields
  // when it starts and writes its result back into them, so the caller has to keep the record
  // alive until the command has ended.
  CallWithRecord(kCmdLyrLoadFile, &rec, result);
  rec.layer = layer;
  rec.emptyFirst = emptyFirst;
  rec.draw = draw;
  rec.name[0] = 0;
  // Copies the length byte and the characters: a path of 5 characters copies 6 bytes. The path may
  // therefore be as long as the record's name has room for, and no longer.
  if (path) std::memcpy(rec.name, path, size_t(path[0]) + 1);
}

void CallCmd579(const TLglAddr& layer, PCStr path, TLyrSaveArgRec& rec, int16_t& result) {
  CallWithRecord(kCmdLyrSaveFile, &rec, result);
  rec.layer = layer;
  rec.name[0] = 0;
  if (path) std::memcpy(rec.name, path, size_t(path[0]) + 1);
}

// ---- 519: the layer menu ---------------------------------------------------------------------

int16_t CmdLyrMenu(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TMenuState> kPrompts{
      [](TMenuState& s, void*) -> int16_t { return ShowLayerMenu(s); },
      [](TMenuState& s) -> int16_t {
        if (s.step == 2) return ShowLayerMenu(s);
        if (s.step == 1) return LayerMenuKey(s);
        return kResultDone;
      },
      [](TMenuState& s) { s.step = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- 522: a layer on or off -----------------------------------------------------------------

namespace {

int16_t LyrOnOffStep(TChoiceState& s) {
  if (s.step == 1) {
    if (s.sel.status != 0) {
      // A non-zero status means that no layer was chosen. Only Shift+F10 and Escape end the
      // command; after another key the question is asked again.
      if (EndKey(s.sel.key)) return s.step = 0, kResultDone;
    } else {
      TLyrRec l;
      if (GetLyrChecked(s.sel.layer, l)) {
        // Only switching off is refused for the current layer. If it is off, the call below may
        // still switch it on.
        if (l.Visible && IsCurrent(l.own)) DbCmdInfoText(DbCmdMsg(kMsgLyrCurNotOff));
        else SwitchLayer(l.own, l.Visible == 0);
      }
    }
  }
  return AskLayer(s, kMsgLyrOnOffPrompt);
}

}  // namespace

int16_t CmdLyrOnOff(uint8_t mode, void* state, void*) {
  return LayerChoiceCmd<TChoiceState, kMsgLyrOnOffPrompt, LyrOnOffStep>(mode, state);
}

// ---- 523: new layers ---------------------------------------------------------------------------

namespace {

// Appends a layer named message 102 + the first free number, with the
// current layer's grids and colour.
bool AddOneLayer() {
  // The drawing is used below without a test. CmdLyrAddN sees to that: without a drawing its room
  // is 0, and it ends before calling this.
  TOpenDrawing* d = Dwg();
  TLyrRec cur, l;
  const bool haveCur = GetLyr(DwgCurLayer(), cur);
  if (LyrAddNew(-1, l) != kLyrAddOk) return false;
  TLyrRec n = haveCur ? cur : l;
  // The copy brought along the current layer's entity and attribute addresses. Left in place, two
  // layers would claim the same entities, so they are cleared before the new layer's own address
  // and file are put in.
  for (TLglAddr* a : {&n.own, &n.next, &n.prev, &n.firstAtr, &n.lastAtr, &n.firstEnt, &n.lastEnt}) SetNil(*a);
  n.own = l.own;
  n.file = l.file;
  n.owneratr = 0;
  // The new layer starts without entities, so the copied count and last index are reset with the
  // addresses. It also starts visible, even when the current layer is off.
  n.cnt = 0;
  n.lastindex = 0;
  n.Visible = 1;
  n.onoff = 0;
  // The first free number; a name longer than 8 characters becomes the
  // long name beside a generated short one.
  for (int k = d->layerCount; k < d->layerCount + kLyrLimit; ++k) {
    Str255 name;
    MsgSet(name, Str255::cap, 102);
    MsgAddInt(name, Str255::cap, k);
    TLglAddr taken;
    // A number already in use is passed over. With 5 layers the first number tried is 5, and if a
    // layer of that name exists, 6 comes next.
    if (LyrFind(name, taken)) continue;
    if (name.len() <= kLyrNameLen) {
      LyrSetName(n, reinterpret_cast<const char*>(name.b + 1), name.len());
      return PutLyr(n);
    }
    ShortStr<kLyrNameLen> name8;
    if (!LyrShortName(name, name8)) continue;
    LyrSetName(n, reinterpret_cast<const char*>(name8.b + 1), name8.len());
    // The short name is stored with the record first; the long name is then attached through the
    // layer's address. The layer counts as added only when both succeed.
    return PutLyr(n) && LyrSetLongName(n.own, name);
  }
  // No number was free within the limit, so the layer that LyrAddNew has already appended is taken
  // out again instead of staying without a proper name.
  LyrDelete(l.own);
  return false;
}

int16_t AskCount(TAddState& s) {
  s.step = 1;
  DbCmdPromptText(DbCmdMsg(kMsgLyrAddPrompt));
  int16_t r = 0;
  CallEditString(s.text, 4, s.ed, r);
  return r;
}

}  // namespace

int16_t CmdLyrAddN(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TAddState> kPrompts{
      [](TAddState& s, void*) -> int16_t {
        StrFromView(s.text, kEditCap, "1");
        return AskCount(s);
      },
      [](TAddState& s) -> int16_t {
        if (s.ed.endedByKey) return s.step = 0, kResultDone;
        const std::string t = TrimBlanks(StrView(s.text));
        // How many layers still fit, or 0 when no drawing is open. Both cases end the command with
        // the same message.
        const int room = Dwg() ? kLyrLimit - Dwg()->layerCount : 0;
        int n = 0;
        // At most four characters, all of them digits, reach std::stoi, so it can neither throw
        // nor overflow. Anything else leaves n at 0 and is refused below; "-3" already fails on
        // the minus sign.
        bool digits = !t.empty() && t.size() <= 4;
        for (char c : t) digits = digits && c >= '0' && c <= '9';
        if (digits) n = std::stoi(t);
        if (room <= 0) {
          DbCmdInfoText(DbCmdMsg(kMsgLyrAddLimit));
          return s.step = 0, kResultDone;
        }
        // The refusal names the highest count possible and edits the same text again, so the user
        // corrects the entry instead of starting from "1".
        if (!digits || n < 1 || n > room) {
          DbCmdInfoText(DbCmdMsg(kMsgLyrAddBadCount) + std::to_string(room));
          return AskCount(s);
        }
        // The new layers are one undo step: Zpět takes them away, redo brings
        // them back.
        int added = 0;
        UndoBeginStep();
        while (added < n && AddOneLayer()) ++added;
        UndoEndStep(kMsgUndoLyrAdd);
        DbCmdInfoText(DbCmdMsg(kMsgLyrAdded) + std::to_string(added));
        // The loop stopped early because a layer could not be added. Those added before it stay,
        // and the undo step covers just them.
        if (added < n) DbCmdInfoText(DbCmdMsg(kMsgLyrAddLimit));
        StatusChanged();
        return s.step = 0, kResultDone;
      },
      [](TAddState& s) { s.step = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- 524: a layer's colour ----------------------------------------------------------------------

namespace {

// Step 1 takes the layer and opens the colour choice, step 2 stores the colour. Whatever the
// outcome, apart from an end key at the layer question, the command goes on to the next layer.
int16_t LyrColourStep(TColourState& s) {
  TLyrRec l;
  if (s.step == 1) {
    if (s.sel.status != 0) {
      if (EndKey(s.sel.key)) return s.step = 0, kResultDone;
    } else if (GetLyrChecked(s.sel.layer, l)) {
      s.layer = l.own;
      s.colour = l.color;
      s.step = 2;
      DbCmdPromptText(DbCmdMsg(kMsgLyrColourAsk) + NameOf(l));
      int16_t r = 0;
      // The colour choice writes through this pointer after the function has returned, so it has
      // to point into the state and not at a local.
      CallGetColor(kMsgLyrColourAsk, &s.colour, s.col, r);
      return r;
    }
  } else if (s.step == 2 && GetLyr(s.layer, l)) {
    // An unchanged colour makes no undo step, and a value outside 1 to 255 is dropped without a
    // message. As s.colour starts as the layer's own colour, a choice that leaves it alone changes
    // nothing.
    if (s.colour != l.color && s.colour >= 1 && s.colour <= 255) {
      UndoBeginStep();
      UndoNoteLayerFwd(l);
      l.color = s.colour;
      const bool ok = PutLyr(l);
      UndoEndStep(kMsgUndoLyrColour);
      if (ok) {
        LyrDraw(l, 1);
        if (IsCurrent(l.own) && Dwg()) {
          // The pen keeps a colour of its own, so it has to follow when the current layer's colour
          // changes.
          Dwg()->pen.color = l.color;
          StatusChanged();
        }
      }
    }
  }
  return AskLayer(s, kMsgLyrColourPrompt);
}

}  // namespace

int16_t CmdLyrColour(uint8_t mode, void* state, void*) {
  return LayerChoiceCmd<TColourState, kMsgLyrColourPrompt, LyrColourStep>(mode, state);
}

// ---- 525: a layer's name ---------------------------------------------------------------------------

namespace {

// Renames a layer to a typed name: up to 8 characters without "~" is the
// 8-character name, a longer one the long name with a generated short
// name. Gives the info message of a refusal, 0 when renamed.
int16_t RenameLayer(const TLglAddr& at, const std::string& typed) {
  TLyrRec l;
  if (!GetLyr(at, l)) return kMsgLyrNameBad;
  // A "~" sends even a short name the long way. "WALLS" with 5 characters becomes the 8-character
  // name itself, while "GROUNDFLOOR" with 11 becomes the long name and gets a generated short one.
  const bool isLong = typed.size() > size_t(kLyrNameLen) || typed.find('~') != std::string::npos;
  const Str255 text(typed);
  const int16_t check = isLong ? LyrNameCheck(Str255(""), text) : LyrNameCheck(text, nullptr);
  if (check == 1) {
    // Letters with accents are the common case: the refusal says so.
    for (unsigned char c : typed)
      if (c >= 128) return kMsgLyrNameAccents;
  }
  if (check == 1 || check == 3) return kMsgLyrNameBad;
  if (check == 2) {
    // Its own name in other letters is no clash.
    TLglAddr other;
    if (!LyrFind(text, other) || !LglAddrEqual(other, at)) return kMsgLyrNameTaken;
  }
  ShortStr<kLyrNameLen> name8;
  if (isLong) {
    // The refusals up to here come before anything is written, so a refused name leaves the layer
    // as it was.
    if (!LyrShortName(text, name8)) return kMsgLyrNameTaken;
  } else {
    name8 = typed;
  }
  ShortStr<kLyrLongNameLen> oldLong;
  // The old long name has to be looked up before the record is changed: it decides whether the
  // rename can be undone and whether a long name must be cleared afterwards.
  const bool hadLong = LyrGetLongName(at, oldLong) && oldLong.len() > 0;
  // Only the record changes when neither name is long: that is undoable.
  const bool undoable = !isLong && !hadLong;
  if (undoable) {
    UndoBeginStep();
    UndoNoteLayerFwd(l);
  }
  LyrSetName(l, reinterpret_cast<const char*>(name8.b + 1), name8.len());
  bool ok = PutLyr(l);
  if (ok && isLong) ok = LyrSetLongName(at, text);
  else if (ok && hadLong) ok = LyrSetLongName(at, Str255(""));
  // Tied to the same condition as UndoBeginStep and reached even when PutLyr fails, so a step that
  // was opened is closed.
  if (undoable) UndoEndStep(kMsgUndoLyrRename);
  return ok ? 0 : kMsgLyrNameBad;
}

int16_t EditName(TRenameState& s) {
  s.step = 2;
  DbCmdPromptText(DbCmdMsg(kMsgLyrRenameAsk));
  int16_t r = 0;
  CallEditString(s.text, kLyrLongNameLen, s.ed, r);
  return r;
}

}  // namespace

namespace {

int16_t LyrRenameStep(TRenameState& s) {
  TLyrRec l;
  if (s.step == 1) {
    if (s.sel.status != 0) {
      if (EndKey(s.sel.key)) return s.step = 0, kResultDone;
    } else if (GetLyrChecked(s.sel.layer, l)) {
      s.layer = l.own;
      StrFromView(s.text, kEditCap, NameOf(l));
      return EditName(s);
    }
  } else if (s.step == 2 && !s.ed.endedByKey) {
    // A key that ends the editor skips this branch and leads back to the layer question, not out
    // of the command.
    const std::string typed = TrimBlanks(StrView(s.text));
    // Confirming the name unchanged writes nothing and leaves no undo step.
    if (GetLyr(s.layer, l) && typed != NameOf(l)) {
      const int16_t refused = RenameLayer(s.layer, typed);
      if (refused) {
        DbCmdInfoText(DbCmdMsg(refused));
        // The typed text is still in s.text, so the user can correct the refused name.
        return EditName(s);
      }
      if (GetLyr(s.layer, l)) DbCmdInfoText(NameOf(l));
      if (IsCurrent(s.layer)) StatusChanged();
    }
  }
  return AskLayer(s, kMsgLyrRenamePrompt);
}

}  // namespace

int16_t CmdLyrRename(uint8_t mode, void* state, void*) {
  return LayerChoiceCmd<TRenameState, kMsgLyrRenamePrompt, LyrRenameStep>(mode, state);
}

// ---- 526: the current layer -----------------------------------------------------------------------

namespace {

int16_t LyrSetCurrentStep(TChoiceState& s) {
  if (s.step == 1) {
    if (s.sel.status != 0) {
      if (EndKey(s.sel.key)) return s.step = 0, kResultDone;
    } else if (MakeCurrent(s.sel.layer)) {
      return s.step = 0, kResultDone;
    }
  }
  return AskLayer(s, kMsgLyrCurrentPrompt);
}

}  // namespace

int16_t CmdLyrSetCurrent(uint8_t mode, void* state, void*) {
  return LayerChoiceCmd<TChoiceState, kMsgLyrCurrentPrompt, LyrSetCurrentStep>(mode, state);
}

// ---- 527: deleting a layer ----------------------------------------------------------------------------

namespace {

// The drawing has more than one layer; otherwise the command ends.
bool LyrDeleteReady(TDeleteState& s) {
  // Tested at the start and again on every step, because the number of layers can change while a
  // question is open. It sets the step to 0 itself, so a caller only has to return.
  TOpenDrawing* d = Dwg();
  if (!d || d->layerCount <= 1) {
    DbCmdInfoText(DbCmdMsg(kMsgLyrOnlyOne));
    s.step = 0;
    return false;
  }
  return true;
}

int16_t LyrDeleteStep(TDeleteState& s) {
  if (!LyrDeleteReady(s)) return kResultDone;
  TOpenDrawing* d = Dwg();
  TLyrRec l;
  if (s.step == 1) {
    if (s.sel.status != 0) {
      if (EndKey(s.sel.key)) return s.step = 0, kResultDone;
    } else if (IsCurrent(s.sel.layer)) {
      DbCmdInfoText(DbCmdMsg(kMsgLyrDeleteCurrent));
    } else if (GetLyrChecked(s.sel.layer, l)) {
      if (!LyrIsUsable(l)) {
        DbCmdInfoText(DbCmdMsg(kMsgLyrNotUsable));
      } else {
        s.layer = l.own;
        s.step = 2;
        // The entity count is only a warning; a layer with entities can still be deleted after a
        // yes.
        if (l.cnt > 0) DbCmdInfoText(DbCmdMsg(kMsgLyrHasEnts) + std::to_string(l.cnt));
        DbCmdPromptText(DbCmdMsg(kMsgLyrDeleteAsk) + NameOf(l) + DbCmdMsg(kMsgLyrDeleteAskEnd));
        int16_t r = 0;
        CallAskYesNoFlag(0, s.yn, r);
        return r;
      }
    }
  } else if (s.step == 2 && s.yn.answer == 1) {
    if (IsCurrent(s.layer)) {
      DbCmdInfoText(DbCmdMsg(kMsgLyrDeleteCurrent));
    } else if (GetLyr(s.layer, l)) {
      // The name is copied now because the closing message needs it after the record is gone. For
      // the same reason the layer is erased from the screen before LyrDelete, while its entities
      // can still be read.
      const std::string name = NameOf(l);
      if (l.Visible) LyrDraw(l, 0);
      if (LyrDelete(s.layer)) DbCmdInfoText(DbCmdMsg(kMsgLyrDeleted1) + name + DbCmdMsg(kMsgLyrDeleted2));
      else DbCmdInfoText(DbCmdMsg(kMsgLyrDeleteFailed));
      // With one layer left there is nothing more to delete, so the command ends without asking
      // again.
      if (d->layerCount <= 1) return s.step = 0, kResultDone;
    }
  }
  return AskLayer(s, kMsgLyrDeletePrompt);
}

}  // namespace

int16_t CmdLyrDelete(uint8_t mode, void* state, void*) {
  // LayerChoiceCmd is not used here because its start goes straight to the question, while this
  // command must first test the number of layers.
  static constexpr TCmdPrompts<TDeleteState> kPrompts{
      [](TDeleteState& s, void*) -> int16_t {
        if (!LyrDeleteReady(s)) return kResultDone;
        return AskLayer(s, kMsgLyrDeletePrompt);
      },
      LyrDeleteStep, [](TDeleteState& s) { s.step = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- 549: display switches ---------------------------------------------------------------------------

namespace {
int16_t ShowDisplayMenu(TDisplayState& s) {
  TFnKeyBar& bar = FnKeyBar();
  bar.Clear();
  DbCmdMenuName(kMsgDispMenuName);
  // The pressed look is read from the live settings each time the menu is shown, so a switch needs
  // only to change the setting and show the menu again.
  DbCmdKeyToggle(1, kMsgDispKeyList, GdtState().dplMode == 2);
  DbCmdKeyToggle(2, kMsgDispKeyHatch, Dwg() && Dwg()->hatchDisplay);
  bar.exitKey = true;
  DbCmdPromptText(DbCmdMsg(kMsgDispPrompt));
  s.step = 1;
  int16_t r = kResultWait;
  WaitInput(0, s.in, r);
  return r;
}
}  // namespace

int16_t CmdDisplayOptions(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TDisplayState> kPrompts{
      [](TDisplayState& s, void*) -> int16_t { return ShowDisplayMenu(s); },
      [](TDisplayState& s) -> int16_t {
        if (s.step == 1) {
          const int16_t key = s.in.kind == 0 ? s.in.key : 0;
          if (EndKey(key)) return s.step = 0, kResultDone;
          if (key == kKeyF1) {
            // The display-mode word: 2 draws through the display list, 1
            // directly. A station without a display list (none named, or
            // its library not loaded) has only the list that keeps nothing:
            // drawing through it would leave the work window empty, so the
            // word stays and the user is told.
            int16_t& m = GdtState().dplMode;
            if (m != 2 && StartupState().dplState == 0) {
              DbCmdInfoText(DbCmdMsg(kMsgDispListNone));
              return ShowDisplayMenu(s);
            }
            m = m == 2 ? 1 : 2;
            DbCmdInfoText(DbCmdMsg(m == 2 ? kMsgDispListOn : kMsgDispListOff));
            // What is on screen was drawn in the other mode, so the window is drawn anew at once.
            if (DbUi()) DbUi()->Redraw();
          } else if (key == kKeyF1 + 1 && Dwg()) {
            ToggleHatchDisplay();
          }
        }
        return ShowDisplayMenu(s);
      },
      [](TDisplayState& s) { s.step = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

// ---- 578 / 579: layer files ----------------------------------------------------------------------------

namespace {

int16_t AskFileName(TFileState& s, int16_t prompt) {
  s.step = 2;
  DbCmdPromptText(DbCmdMsg(prompt));
  int16_t r = 0;
  CallEditString(s.text, kLyrLongNameLen, s.ed, r);
  return r;
}

// Steps 1 (layer) and 2 (file name) of the asking forms; gives the file
// chosen in s.file (true) once the name is confirmed.
bool FileChoiceStep(TFileState& s, bool saving, int16_t& result, bool& done) {
  // There are three outcomes. True means s.file holds the file; false with done set means an end
  // key was pressed at the layer question; false without done means another question is open and
  // result must be returned as it stands.
  done = false;
  TLyrRec l;
  if (s.step == 1) {
    if (s.sel.status != 0) {
      if (EndKey(s.sel.key)) done = true;
      else result = ChooseLayer(s.sel, saving ? kMsgLyrSavePrompt : kMsgLyrLoadPrompt);
      return false;
    }
    if (!GetLyrChecked(s.sel.layer, l)) {
      result = ChooseLayer(s.sel, saving ? kMsgLyrSavePrompt : kMsgLyrLoadPrompt);
      return false;
    }
    s.layer = l.own;
    // When saving, the 8-character name is offered without its padding blanks. It is a
    // fixed-length field, so the length is passed along. When loading, the line starts empty.
    StrFromView(s.text, kEditCap, saving ? TrimBlanks(std::string_view(l.name, kLyrNameLen)) : "");
    result = AskFileName(s, kMsgLyrFileAsk);
    return false;
  }
  // Leaving the editor, or confirming an empty name, goes back one question to the layer; a second
  // end key there ends the command.
  if (s.ed.endedByKey || TrimBlanks(StrView(s.text)).empty()) {
    s.step = 1;
    result = ChooseLayer(s.sel, saving ? kMsgLyrSavePrompt : kMsgLyrLoadPrompt);
    return false;
  }
  StrFromView(s.file, 255, TypedFile(StrView(s.text)));
  return true;
}

}  // namespace

namespace {

int16_t LyrLoadFileStep(TFileState& s, TLyrLoadArgRec* rec) {
  int16_t r = 0;
  bool done = false;
  if (!FileChoiceStep(s, false, r, done)) return done ? (s.step = 0, int16_t(kResultDone)) : r;
  const std::string file = StrStd(s.file);
  // The asking form adds the file to what the layer already holds; emptying first is possible only
  // through the caller's record. Without a record the result is drawn.
  const int16_t code = LoadLayerFile(s.layer, file, false, !rec || rec->draw != 0);
  if (rec) rec->result = code;
  ShowLoadResult(code, file);
  // After a failed load the name can be corrected, with the layer still chosen. A caller's record
  // holds the code of the latest try.
  if (code != 0) return AskFileName(s, kMsgLyrFileAsk);
  return s.step = 0, kResultDone;
}

}  // namespace

int16_t CmdLyrLoadFile(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TFileState, TLyrLoadArgRec> kPrompts{
      [](TFileState& s, TLyrLoadArgRec* rec) -> int16_t {
        // A name in the record selects the form without questions: it runs at once, shows no
        // message and reports only through rec->result.
        if (rec && rec->name[0]) {
          const std::string file = WithExtension(StrView(rec->name));
          rec->result = LoadLayerFile(rec->layer, file, rec->emptyFirst != 0, rec->draw != 0);
          return kResultDone;
        }
        return AskLayer(s, kMsgLyrLoadPrompt);
      },
      LyrLoadFileStep, [](TFileState& s, TLyrLoadArgRec*) { s.step = 0; }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

namespace {

int16_t LyrSaveFileStep(TFileState& s, TLyrSaveArgRec* rec) {
  int16_t r = 0;
  // Step 3 has to be caught before FileChoiceStep, which takes every step other than 1 for the
  // answer to the file name. After a yes, s.file still holds the name from step 2.
  if (s.step == 3) {
    // The question whether an existing file is overwritten.
    if (s.yn.answer != 1) return AskFileName(s, kMsgLyrFileAsk);
  } else {
    bool done = false;
    if (!FileChoiceStep(s, true, r, done)) return done ? (s.step = 0, int16_t(kResultDone)) : r;
    if (FExists(s.file)) {
      s.step = 3;
      DbCmdPromptText(DbCmdMsg(kMsgLyrFileExists) + StrStd(s.file));
      CallAskYesNoFlag(0, s.yn, r);
      return r;
    }
  }
  const std::string file = StrStd(s.file);
  const int16_t code = LyrSaveFile(s.layer, s.file);
  if (rec) rec->result = code;
  ShowSaveResult(code, file);
  // A refusal, -99, ends the command. Other failures, such as a file that cannot be created, lead
  // back to the name so that another can be tried.
  if (code == -3 || (code != 0 && code != -99)) return AskFileName(s, kMsgLyrFileAsk);
  return s.step = 0, kResultDone;
}

}  // namespace

int16_t CmdLyrSaveFile(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdArgPrompts<TFileState, TLyrSaveArgRec> kPrompts{
      [](TFileState& s, TLyrSaveArgRec* rec) -> int16_t {
        if (rec && rec->name[0]) {
          // This form does not ask about an existing file; that question belongs to the asking
          // form alone, so a caller who cares has to check beforehand.
          rec->result = LyrSaveFile(rec->layer, Str255(WithExtension(StrView(rec->name))));
          return kResultDone;
        }
        return AskLayer(s, kMsgLyrSavePrompt);
      },
      LyrSaveFileStep, [](TFileState& s, TLyrSaveArgRec*) { s.step = 0; }};
  return RunCmdArgPrompts(kPrompts, mode, state, arg);
}

// ---- 585: back to the previous current layer -------------------------------------------------------------

int16_t CmdLyrPrevious(uint8_t mode, void* /*state*/, void* arg) {
  static constexpr TCmdAtOnce kOnce{[](void*) {
                                      const TLglAddr prev = PrevLyrAddr();
                                      // There is nowhere to go back to when no layer has been
                                      // remembered or when the remembered one is already current.
                                      if (IsNil(prev) || IsCurrent(prev)) {
                                        DbCmdInfoText(DbCmdMsg(kMsgLyrNoPrevious));
                                        return;
                                      }
                                      // MakeCurrent remembers the layer it replaces, so repeating
                                      // the command swaps two layers: with A current and B
                                      // remembered, the first call makes B current and remembers
                                      // A, and the second returns to A.
                                      MakeCurrent(prev);
                                    },
                                    sizeof(int16_t)};
  return RunCmdAtOnce(kOnce, mode, arg);
}

// ---- Registration --------------------------------------------------------------------------------------

namespace {
// Layers are drawn entity by entity through the expansion.
struct TExpansionLyrDraw : ILyrDrawPort {
  // The leading :: is needed: inside this member a plain DrawEnt would find the member itself,
  // which takes two arguments, and not the global function with three.
  void DrawEnt(TEntRec& e, int16_t mode) override { ::DrawEnt(e, mode, 1); }
};
// The port is registered by address, so the object has static storage and lasts for the whole run.
TExpansionLyrDraw g_lyrDraw;
}  // namespace

void RegisterLayerCommands() {
  static const TCmdEntry kTable[] = {
      {kCmdLyrMenu, CmdLyrMenu},         {kCmdLyrSelect, CmdLyrSelect},
      {kCmdLyrOnOff, CmdLyrOnOff},
      {kCmdLyrAddN, CmdLyrAddN},         {kCmdLyrColour, CmdLyrColour},
      {kCmdLyrRename, CmdLyrRename},     {kCmdLyrSetCurrent, CmdLyrSetCurrent},
      {kCmdLyrDelete, CmdLyrDelete},     {kCmdDisplayOptions, CmdDisplayOptions},
      {kCmdLyrLoadFile, CmdLyrLoadFile}, {kCmdLyrSaveFile, CmdLyrSaveFile},
      {kCmdLyrPrevious, CmdLyrPrevious},
  };
  RegisterCommands(kTable, int(sizeof kTable / sizeof kTable[0]));
  // A drawing port that is already set is kept, so whoever wants a different one has to set it
  // before or replace it later.
  if (!LyrDrawPort()) LyrDrawSetPort(&g_lyrDraw);
}
