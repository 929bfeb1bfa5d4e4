// The pen menu (command 3009): the drawing's pen table is chosen among the
// dBase pen tables of the pen folder, a table is copied under a new name,
// edited with its colours previewed on the screen, or made from a palette.
// The drawing keeps its choice in the attributes "PENFILE" and "PENFORM".
#include "output/pentablecmd.h"

#include <filesystem>
#include <new>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdloop.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "shell/plotdev.h"
#include "shell/screensetup.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/messages.h"
#include "kernel/base/palette.h"
#include "kernel/database/dataquery.h"
#include "kernel/expansion/redraw/redraw.h"
#include "output/colourpens.h"
#include "output/penfiles.h"
#include "output/printsettings.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"
#include "platform/ui/msgbox.h"

namespace {

// Shown when ConvertPenTextToDbf answers -4, which means a table of that name was there already
// and nothing was made.
constexpr int16_t kInfoTableKept = 8760;

// States come in two kinds: those in which Show asks the user something, and those that ask
// nothing and do their work in the next Step (kStChosen, kStCopyOver, kStEdit,
// kStFromPaletteChosen).
enum : int32_t {
  kStEnd = 0, kStMenu = 1, kStChoose = 10, kStChosen = 11, kStCopyFrom = 30, kStCopyName = 31,
  kStCopy = 32, kStCopyOver = 33, kStEdit = 50, kStFromPalette = 60, kStFromPaletteChosen = 61,
};

// Lives from one call of the command to the next. Show hands the argument records pt, file, edit
// and yesNo to the sub-commands, and Step reads the answers from them on a later call, so they
// cannot be locals of Show.
struct PenTableState {
  int32_t state;
  int32_t form;
  Str255 folder, fileName, ext, chosen, source;  // source: the table to copy
  ShortStr<132> newName;
  TPointArgRec pt;
  TSelectFileExArgRec file;
  TEditStringArgs edit;
  TYesNoArgRec yesNo;
};

// The text comes in the OEM code page, trimmed. Box converts it for the message box, while the
// info line takes it as it is.
std::string Msg(int16_t n) {
  Str255 t;
  GetMsg(n, t);
  return std::string(plat::TrimText(t.view()));
}


std::string Extension() {
  const std::string e = Msg(2889);
  return e.empty() ? std::string(".DBF") : e;
}

// Replaces every attribute of that name by one holding the value.
void SetOnlyStr(const char* name, const std::string& v) {
  // The attribute may be present several times, so the deletion repeats until none is left. Adding
  // without it would leave an older value beside the new one.
  while (PrintAtrDelete(name)) {}
  PrintAtrAddStr(name, v);
}
void SetOnlyShort(const char* name, int32_t v) {
  while (PrintAtrDelete(name)) {}
  PrintAtrAddShort(name, v);
}

// The table and its memo file copied under a new name of the same folder,
// never over an existing file.
bool CopyTable(const std::string& source, const std::string& target) {
  // Both names must end in a four-character extension, because the memo names are made by cutting
  // four characters: "PENS.DBF" gives "PENS.DBT".
  if (!plat::CopyFile(source, target, true)) return false;
  const std::string memo = source.substr(0, source.size() - 4) + ".DBT";
  if (plat::FileExists(memo)) {
    const std::string to = target.substr(0, target.size() - 4) + ".DBT";
    if (!plat::CopyFile(memo, to, true)) {
      // A table without its memo is no complete copy, so the table just written is removed again.
      plat::DeleteFile(target);
      return false;
    }
  }
  return true;
}

// The message is converted from OEM, but the path is appended as it stands and so must already be
// in the Windows code page.
void Box(int16_t msg, const std::string& path) {
  plat::MessageBox(plat::OemToChar(Msg(msg)) + "\r\n" + path, "", plat::MB_OK | plat::MB_ICONINFORMATION);
}

// The palette the station names, again on the screen.
void ConfiguredPalette() {
  // Without a configured name the default palette is set. A named file that turns out bad also
  // ends in the defaults, inside LoadPaletteFileFrom.
  if (KernelGlobals && KernelGlobals->GraficRgb.len() > 0)
    LoadPaletteFileFrom(PathFolder(22) + std::string(plat::TrimText(KernelGlobals->GraficRgb.view())) + ".RGB");
  else if (Palette)
    PaletteSetDefault(*Palette);
  PushPaletteToDevice();
  Redraw();
}

int16_t SelectFile(PenTableState& s, const std::string& filter, int16_t title, bool save) {
  // Kind 2 opens a save dialog, which accepts a name that does not exist yet; kind 1 is the open
  // dialog.
  if (KernelGlobals) KernelGlobals->FileDialogKind = save ? 2 : 1;
  // Both names are emptied first, because ChosenPath prefers `chosen` and would otherwise return
  // the pick of an earlier dialog.
  s.fileName = "";
  s.chosen = "";
  s.file = TSelectFileExArgRec{};
  int16_t result = kResultDone;
  CallSelectFileEx(s.fileName.b, s.folder.b, ShortStr<255>(filter).b, title, s.chosen.b, 1, 1, 1, s.file, result);
  return result;
}

// The edit: the pen table editor on the drawing's table, then its colours
// on the screen until a key, then the station's palette again.
void EditTable(PenTableState& s) {
  std::string name;
  if (!PrintAtrGetStr("PENFILE", name) || plat::TrimText(name).empty()) {
    Box(4913, "");
    return;
  }
  name = std::string(plat::TrimText(name));
  const std::string base = PathFolder(22) + name;
  if (!plat::FileExists(base + ".DBF")) {
    Box(4914, base + ".DBF");
    return;
  }
  // The editor gets the name without extension and on success leaves the colours in base + ".RGB",
  // which the preview below reads.
  if (!PenTableEdit(base, int16_t(s.form))) {
    Box(4915, base + ".DBF");
    return;
  }
  if (!plat::FileExists(base + ".RGB")) {
    Box(4916, base + ".RGB");
    return;
  }
  LoadPaletteFileFrom(base + ".RGB");
  PushPaletteToDevice();
  Redraw();
  // The palette file serves the preview only. It is already loaded, so it can go before the wait
  // for the key.
  plat::DeleteFile(base + ".RGB");
  WaitForKeyWithMsg(0);
  ConfiguredPalette();
}

// An info line of a message and a file name.
void InfoWithPath(int16_t msg, const std::string& path) {
  // The reverse of Box: the info line takes OEM text, so here the path is converted and the
  // message is not.
  ShowInfoText(Str255(Msg(msg) + " " + plat::CharToOem(path)));
}

// The memo file beside a table.
std::string MemoOf(const std::string& table) { return table.substr(0, table.size() - 4) + ".DBT"; }

// The source table put over an existing table: copied beside it under a
// private name first and then renamed over it, so a copy that fails leaves
// the old table whole. A table put over itself stays as it is.
bool ReplaceTable(const std::string& source, const std::string& target) {
  std::error_code ec;
  // When the target cannot be compared, for instance because it has vanished, the error code is
  // set, the answer is false and the copy goes on.
  if (std::filesystem::equivalent(plat::OsPath(source), plat::OsPath(target), ec)) return true;
  // The process number keeps two running programs apart: "PENS.DBF" in process 1234 is first
  // written as "PENS~1234.DBF", with the memo "PENS~1234.DBT".
  const std::string work = target.substr(0, target.size() - 4) + "~" + std::to_string(plat::CurrentProcessId()) +
                           target.substr(target.size() - 4);
  // CopyTable refuses an existing target, so leftovers under the work name would make each later
  // attempt fail.
  plat::DeleteFile(work);
  plat::DeleteFile(MemoOf(work));
  if (!CopyTable(source, work)) return false;
  const bool memo = plat::FileExists(MemoOf(work));
  bool moved = plat::MoveFile(work, target, true);
  if (moved && memo) moved = plat::MoveFile(MemoOf(work), MemoOf(target), true);
  if (!moved) {
    plat::DeleteFile(work);
    plat::DeleteFile(MemoOf(work));
    return false;
  }
  // The new table came without a memo file. The replaced table's memo would otherwise lie beside
  // it and pass for its own.
  if (!memo) plat::DeleteFile(MemoOf(target));  // the old table's memo
  return true;
}

// The source table copied under the new name (over an existing table when
// `over`), which the drawing then takes; false, with the target named,
// when the copy fails.
bool CopyInto(PenTableState& s, bool over) {
  const std::string target = PathFolder(22) + s.newName.str() + Extension();
  // The attributes are set only after a successful copy, so after a failure the drawing still
  // names its former table.
  if (!(over ? ReplaceTable(s.source.str(), target) : CopyTable(s.source.str(), target))) {
    InfoWithPath(6814, target);
    return false;
  }
  SetOnlyStr("PENFILE", s.newName.str());
  SetOnlyShort("PENFORM", s.form);
  ShowPenTableInfo(Extension());
  PenTableChangedFlag() = 1;
  return true;
}

// Puts up the prompt of the current state; Step later evaluates the answer and Show runs again for
// the new state. In kStEnd the default branch returns kResultDone, which ends the command.
int16_t Show(PenTableState& s) {
  int16_t result = kResultDone;
  switch (s.state) {
    case kStMenu:
      s.folder = PathFolder(22);
      s.ext = Extension();
      ClearFunctionKeys();
      // The keys offered here must match the cases in Step. Slots from 11 on are the shifted keys,
      // so slot 18 is Shift+F8.
      SetFunctionKeyMsg(1, 4897, true);
      SetFunctionKeyMsg(4, 4889, true);
      SetFunctionKeyMsg(5, 4891, true);
      SetFunctionKeyMsg(18, 4898, true);
      SetExitKey();
      RedrawFunctionKeys();
      PromptMsg(4892);
      s.pt = TPointArgRec{};
      CallGetPoint(5, s.pt, result);
      return result;
    case kStChoose: return SelectFile(s, s.ext.str(), 1931, true);
    case kStCopyFrom: return SelectFile(s, s.ext.str(), 4899, false);
    case kStCopyName:
      PromptMsg(4900);
      s.edit = TEditStringArgs{};
      CallEditString(s.newName.b, 8, s.edit, result);
      return result;
    case kStCopy:
      PromptMsg(4901);
      s.yesNo = TYesNoArgRec{};
      CallAskYesNo(s.yesNo, result);
      return result;
    case kStFromPalette: return SelectFile(s, ".RGB", 4904, true);
    case kStEdit:
    case kStCopyOver:
    case kStChosen:
    // There is nothing to ask in these states; the idle result lets the command go on to Step,
    // where the work is done.
    case kStFromPaletteChosen: ResultIdle(result); return result;
    default: return kResultDone;
  }
}

// The dialog's full path wins. Otherwise folder and file name are joined directly, as PathFolder
// already ends in "/".
std::string ChosenPath(const PenTableState& s) {
  return s.chosen.empty() ? s.folder.str() + s.fileName.str() : s.chosen.str();
}

void Step(PenTableState& s) {
  switch (s.state) {
    case kStMenu:
      // Kind 2 is a key press. Anything else, such as a point picked in the drawing, leaves the
      // state alone and the menu is shown again.
      if (s.pt.resultKind != 2) return;
      switch (s.pt.keyCode) {
        case kKeyF1: s.state = kStEdit; return;
        case kKeyF4: s.state = kStCopyFrom; return;
        case kKeyF5: s.state = kStChoose; return;
        case kKeyShiftF8: s.state = kStFromPalette; return;
        case kKeyShiftF10: s.state = kStEnd; return;
        default: return;
      }
    case kStChoose:
      s.state = s.file.status == 0 ? kStChosen : kStMenu;
      return;
    case kStChosen: {
      // The drawing stores a bare name that is looked up in the pen folder, so the table has to
      // exist there, whichever folder was picked in the dialog.
      const std::string name = BaseNameOf(ChosenPath(s));
      const std::string path = PathFolder(22) + name + Extension();
      if (plat::FileExists(path)) {
        SetOnlyStr("PENFILE", name);
        SetOnlyShort("PENFORM", s.form);
        ShowPenTableInfo(Extension());
        PenTableChangedFlag() = 1;
      } else {
        ShowMissingFileInfo(path);
      }
      s.state = kStMenu;
      return;
    }
    case kStCopyFrom: {
      if (s.file.status != 0) {
        s.state = kStMenu;
        return;
      }
      std::string from = ChosenPath(s);
      const size_t slash = from.find_last_of("/\\");
      // The dot is searched only behind the last separator, so a dotted folder does not count as
      // an extension: "C:/pens.old/A" becomes "C:/pens.old/A.DBF".
      if (from.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) from += ".DBF";
      // If the file does not exist the state stays kStCopyFrom, and the dialog opens again.
      if (plat::FileExists(from)) {
        s.source = from;
        s.newName = "";
        s.state = kStCopyName;
      }
      return;
    }
    case kStCopyName:
      if (s.edit.endedByKey || s.newName.empty()) {
        s.state = kStMenu;
        return;
      }
      if (plat::FileExists(PathFolder(22) + s.newName.str() + Extension())) {
        s.state = kStCopy;  // asks first
        return;
      }
      s.state = CopyInto(s, false) ? kStMenu : kStEnd;
      return;
    case kStCopy:
      // Answer 0 goes back to the name prompt and 1 overwrites the table; every other answer ends
      // the command.
      if (s.yesNo.answer == 0) s.state = kStCopyName;
      else if (s.yesNo.answer == 1) s.state = kStCopyOver;
      else s.state = kStEnd;
      return;
    case kStCopyOver:
      s.state = CopyInto(s, true) ? kStMenu : kStEnd;
      return;
    case kStEdit:
      EditTable(s);
      s.state = kStMenu;
      return;
    case kStFromPalette:
      s.state = s.file.status == 0 ? kStFromPaletteChosen : kStMenu;
      return;
    case kStFromPaletteChosen: {
      // The folder is kept here because the palette is read from where it was picked, while the
      // new table goes to the pen folder under the base name.
      const std::string name = WithoutExtension(ChosenPath(s));
      if (plat::FileExists(name + ".RGB")) {
        const int16_t r = PenTableFromPalette(name, int16_t(s.form));
        const std::string table = PathFolder(22) + BaseNameOf(name) + Extension();
        if (r == -4) InfoWithPath(kInfoTableKept, table);
        else if (r != 0) InfoWithPath(6814, table);
      }
      s.state = kStMenu;
      return;
    }
    default: s.state = kStEnd; return;
  }
}

int16_t CmdPenTable(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<PenTableState> kPrompts{
      [](PenTableState& s, void*) -> int16_t {
        s.form = PenFormOfDevice();
        std::string name;
        // A drawing without a pen table gets the default name of message 4911; an existing name is
        // left alone.
        if (!PrintAtrGetStr("PENFILE", name)) PrintAtrAddStr("PENFILE", Msg(4911));
        int32_t form = 0;
        if (PrintAtrGetShort("PENFORM", form)) {
          s.form = form;
        } else {
          PrintAtrAddShort("PENFORM", 1);
          s.form = 1;
        }
        // Cleared at the start, so that afterwards the flag tells whether this run chose or copied
        // a table.
        PenTableChangedFlag() = 0;
        s.state = kStMenu;
        return Show(s);
      },
      [](PenTableState& s) -> int16_t {
        Step(s);
        return Show(s);
      },
      [](PenTableState& s) { s.state = kStEnd; }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

}  // namespace

uint8_t& PenTableChangedFlag() {
  static uint8_t changed = 0;
  return changed;
}

int16_t PenFormOfDevice() {
  const TPlotSettings& p = PlotSettings();
  // `current` counts from 1 and may be 0 when no plotter is set; the check keeps the index within
  // the three slots.
  if (p.current < 1 || p.current > 3) return 1;
  const std::string name = p.plotter[p.current - 1].name.str();
  // HP is tested before PS, so a name containing both gives 1. "WDRIVER " contains neither and
  // gives 1 as well.
  if (name.find("HP") != std::string::npos || name.find("hp") != std::string::npos) return 1;
  if (name.find("PS") != std::string::npos || name.find("ps") != std::string::npos) return 2;
  return 1;
}

bool PenTableEdit(const std::string& name, int16_t form) {
  std::string text;
  // Any result but 13 counts as not edited: no palette is written and EditTable shows message
  // 4915.
  if (ComponentRowEdit(name + ".DBF", 0, form, text) != 13) return false;
  return ConvertPenDbfToRgb(name, form);
}

int16_t PenTableFromPalette(const std::string& name, int16_t form) { return ConvertPenTextToDbf(name, form); }

void RegisterPenTableCommand() {
  const TCmdEntry table[] = {{3009, OnHeap<CmdPenTable>}};
  RegisterCommands(table, 1);
}
