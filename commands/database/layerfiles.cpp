// Layer files exchanged with the file dialog: 529 loads a layer file into a
// new layer named after the file, settling a name clash with the user; 528
// writes chosen layers to layer files one after the other, asking before it
// overwrites one. The reading and writing are 578 and 579's.
#include "commands/database/layerfiles.h"

#include <cstring>
#include <iterator>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdloop.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/officelink.h"
#include "shell/statustexts.h"
#include "commands/database/cmdkit.h"
#include "commands/database/layercmds.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layerops.h"
#include "kernel/database/layers.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {

constexpr int16_t kPathLayerFiles = 8;
constexpr int16_t kMenuExport = 135, kMenuImport = 136;
constexpr int16_t kTitleExport = 309, kTitleImport = 315;
constexpr int16_t kMsgSaving = 311, kMsgSavingEnd = 312, kMsgFileQ = 401, kMsgExists = 96, kPromptOverwrite = 1370;
constexpr int16_t kMsgNotLayerFile = 1398, kMsgDamaged = 1886, kMsgVersion = 1897, kMsgRefused = 1896;
constexpr int16_t kAskReplace = 3099, kAskReplaceEnd = 3100, kPromptNewName = 3101;
constexpr int16_t kMsgReplaced = 3102, kMsgReplacedEnd = 3103;
constexpr int16_t kMsgNameTaken = 1178, kMsgNameBad = 1179, kPromptExportLayer = 1484;
constexpr int16_t kMsgFileNameLong = 111, kMsgFileNameEmpty = 112, kMsgFileNameBad = 114;
constexpr int16_t kIoNoFile = 2;

std::string Msg(int16_t n) { return DbCmdMsg(n); }
// The name field is 8 bytes padded with blanks and has no length byte or terminator, so the length
// is given here and the padding cut: "WALLS   " gives "WALLS". The result stays in the drawing's
// OEM code page; callers convert it for dialogs and file names.
std::string Trimmed8(const TLyrRec& l) {
  std::string s(reinterpret_cast<const char*>(l.name), 8);
  s.resize(plat::TrimTextRightOf(s, " ").size());
  return s;
}
std::string Display(const TLyrRec& l) {
  ShortStr<kLyrLongNameLen> t;
  LyrDisplayName(l, t);
  return t.str();
}

// The file's error text with its name; the layer commands' own text where
// the code has none, so that no failure goes by as an empty line.
void ShowFileError(int16_t code, const std::string& file, int16_t fallback) {
  Str255 t;
  const Str255 name(file);
  // Fetched only to see whether the code has a text at all. Code 0 goes to ShowIoError even
  // without one, so the fallback never appears for a success.
  IoErrorText(code, name, t, Str255::cap);
  if (t.len() > 0 || code == 0) ShowIoError(code, name);
  else DbCmdInfoText(Msg(fallback) + file);
}

}  // namespace

// The extension is appended without looking for one already there, so the path must come without
// it, as the file dialog delivers it: "C:\A\PLAN" gives "C:\A\PLAN.LY6".
std::string LayerFileOf(const Str255& path) {
  std::string ext = plat::UpperText(plat::AnsiCodePage(), Msg(kMsgLyrFileExt));
  return path.str() + ext;
}

namespace {

// A layer created but not in the list: its entities and storage released.
void ReleaseLayer(TLglAddr& at) {
  if (IsNil(at)) return;
  LyrClearEntities(at);
  TLyrRec l;
  if (GetLyr(at, l)) LyrFreeRecord(l);
  at = kNilAddr;
}

// The layer's 8-character name and long name from a typed or proposed name.
void NameLayer(TLyrRec& l, const std::string& name, std::string& longName) {
  longName.clear();
  std::string shortName = name;
  if (name.size() > 8) {
    Str255 s;
    if (!LyrShortName(Str255(name), s)) s = Str255(name.substr(0, 8));
    shortName = s.str();
    longName = name.substr(0, kLyrLongNameLen);
  }
  shortName.resize(8, ' ');
  std::memcpy(l.name, shortName.data(), 8);
}

// Links the layer into the list, which ends its time as a private layer of the import: the caller
// must set its own address to nil afterwards, or the clean-up would free a listed layer. Because l
// is replaced by the stored record, name changes must be written with PutLyr before the call. The
// caller's l is refreshed too.
void ShowLayerAppended(TLyrRec& l, const std::string& longName, bool current) {
  TLyrRec fresh;  // as stored: its long name may have been added meanwhile
  if (GetLyr(l.own, fresh)) l = fresh;
  LyrAppend(l);
  if (!longName.empty()) LyrSetLongName(l.own, Str255(longName));
  if (current) {
    LyrSetCurrent(l.own, false);
    ShowCurrentLayer();
  }
  TLyrRec drawn;
  // Read again, since appending, naming and making current may each have changed the stored
  // record.
  if (GetLyr(l.own, drawn)) LyrDraw(drawn, 1);
}

}  // namespace

int16_t AskLayerFile(int16_t kind, int16_t title, Str255& name, Str255& path, TSelectFileArgRec& rec) {
  if (KernelGlobals) KernelGlobals->FileDialogKind = kind;
  path = Str255();
  rec = TSelectFileArgRec{};
  // The record starts out as a cancelled dialog, so if nothing fills it in, the import ends and
  // the export goes back to the layer choice.
  rec.status = 2;
  rec.endKey = kKeyShiftF10;
  int16_t r = 0;
  CallSelectFile(name.b, kMsgLyrFileExt, kPathLayerFiles, title, path.b, 0, 1, 1, rec, r);
  return r;
}

namespace {

// ---- 529 -------------------------------------------------------------------------------------

enum : int16_t { kImEnd = 0, kImDialog = 2, kImLoad = 3, kImAsk = 5, kImEdit = 6 };

// Each step starts another command and returns; the answer is read at the next call. The argument
// records therefore live here and not on the stack, as they are filled after ShowImport has
// returned.
struct TLyrImportState {
  int16_t step;
  Str255 path;       // chosen file without extension
  Str255 name;       // proposed layer name (the file's name)
  Str255 full;       // the file with extension
  unsigned char edited[133];  // the line editor's buffer (capacity 132)
  TLglAddr layer;     // the new layer, not yet in the list
  TLglAddr namesake;  // the layer that has its name
  TSelectFileArgRec file;
  TLyrLoadArgRec load;
  TYesNoFlagArgRec yn;
  TEditStringArgs ed;
};

// The office program hears of the loaded layer file with the next save:
// the file, "%", and the layer it became, each with ".LY6".
void QueueLayerImport(const TLyrImportState& s, const TLyrRec& l) {
  if (!OfficeLinkActive()) return;
  std::string source = s.full.str();
  // A dot before the last slash belongs to a folder: "C:\A.B\PLAN" still gets ".LY6" added, while
  // "C:\A\PLAN.ly6" is left alone. With layer PLAN the latter is queued as
  // "C:\A\PLAN.ly6%PLAN.LY6".
  const size_t dot = source.find_last_of('.');
  const size_t slash = source.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      plat::AnsiUpper(source.substr(dot)) != ".LY6")
    source += ".LY6";
  OfficeLinkQueueImport(source + "%" + plat::OemToChar(Trimmed8(l)) + ".LY6");
}

// Puts up the question or starts the work of the current step and returns the code the protocol
// needs. It takes no decisions; the next step is chosen by the answer functions. An ended command
// falls to the default and reports done.
int16_t ShowImport(TLyrImportState& s) {
  int16_t r = 0;
  switch (s.step) {
    case kImDialog: {
      ClearFunctionKeys();
      TLyrRec cur;
      s.name = GetCurrentLyr(cur) ? Str255(plat::OemToChar(Trimmed8(cur))) : Str255();
      return AskLayerFile(1, kTitleImport, s.name, s.path, s.file);
    }
    case kImLoad:
      s.load = TLyrLoadArgRec{};
      // Neither emptied nor drawn: the layer was just created, and drawing waits until
      // ShowLayerAppended has put it in the list.
      CallCmd578(s.layer, s.full, 0, r, s.load, 0);
      return r;
    case kImAsk: {
      ShowMenuName(kMenuImport);
      TLyrRec l;
      const std::string name = GetLyr(s.layer, l) ? Display(l) : std::string();
      DbCmdPromptText(Msg(kAskReplace) + name + Msg(kAskReplaceEnd));
      s.yn = TYesNoFlagArgRec{};
      CallAskYesNoFlag(0, s.yn, r);
      return r;
    }
    case kImEdit: {
      ClearFunctionKeys();
      SetExitKey();
      DbCmdPrompt(kPromptNewName);
      TLyrRec l;
      const std::string name = GetLyr(s.layer, l) ? Display(l) : std::string();
      // Proposes the name stored in the layer, so after a rejected entry the editor starts from
      // that name again and not from the rejected text.
      StrFromView(s.edited, kLyrLongNameLen, name);
      s.ed = TEditStringArgs{};
      CallEditString(s.edited, kLyrLongNameLen, s.ed, r);
      return r;
    }
    default: return kResultDone;
  }
}

// Only Shift+F10 ends the import; another failed answer, a missing file or a layer that cannot be
// created brings the dialog back. The layer is created before loading because 578 adds entities to
// an existing layer.
int16_t ImportDialogAnswer(TLyrImportState& s) {
  if (s.file.status == 2 && s.file.endKey == kKeyShiftF10) return kImEnd;
  if (s.file.status != 0) return kImDialog;
  s.full = Str255(LayerFileOf(s.path));
  if (!FExists(s.full)) {
    ShowIoError(kIoNoFile, s.full);
    return kImDialog;
  }
  TLyrRec l;
  if (!LyrCreate(l)) return kImDialog;
  s.layer = l.own;
  return kImLoad;
}

// On failure the half-filled layer is thrown away and the command ends. On success the layer takes
// the file's name, and only a clash with a listed layer leads to a question.
int16_t ImportLoaded(TLyrImportState& s) {
  const int16_t code = s.load.result;
  if (code != 0) {
    if (code == -5) DbCmdInfo(kMsgNotLayerFile);
    else if (code == -98) DbCmdInfo(kMsgDamaged);
    else if (code == -97) DbCmdInfo(kMsgVersion);
    else ShowFileError(code, s.full.str(), kMsgLyrFileError);
    ReleaseLayer(s.layer);
    return kImEnd;
  }
  TLyrRec l;
  if (!GetLyr(s.layer, l)) {
    ReleaseLayer(s.layer);
    return kImEnd;
  }
  std::string longName;
  NameLayer(l, plat::CharToOem(s.name.str()), longName);
  // Stored before the clash test, because the question and the editor both read the name back from
  // the layer's record.
  PutLyr(l);
  if (!longName.empty()) LyrSetLongName(l.own, Str255(longName));
  if (LyrNameTaken(l.name, longName, l.own, s.namesake)) return kImAsk;
  ShowLayerAppended(l, std::string(), false);
  QueueLayerImport(s, l);
  // The list owns the layer now; without this the end step would free it.
  s.layer = kNilAddr;
  return kImEnd;
}

// "No" leads to typing another name. "Yes" first lists the new layer and makes it current, then
// deletes the namesake, so the layer being deleted is no longer the current one even if it was
// before.
int16_t ImportReplace(TLyrImportState& s) {
  if (!s.yn.answer) return kImEdit;
  TLyrRec l;
  if (GetLyr(s.layer, l)) {
    ShowLayerAppended(l, std::string(), true);
    QueueLayerImport(s, l);
  }
  s.layer = kNilAddr;
  TLyrRec old;
  if (GetLyr(s.namesake, old)) {
    // Composed while the old layer still exists, shown once it is gone.
    const std::string info = Msg(kMsgReplaced) + Display(old) + Msg(kMsgReplacedEnd);
    if (old.Visible) LyrDraw(old, 0);
    LyrDelete(s.namesake);
    DbCmdInfoText(info);
  }
  return kImEnd;
}

// Keys other than Shift+F10 reopen the editor. The typed name is tested on the local copy and
// stored only when it is valid and free, so a refused entry leaves the layer's record as it was.
int16_t ImportEdited(TLyrImportState& s) {
  if (s.ed.endedByKey) {
    if (s.ed.key != kKeyShiftF10) return kImEdit;
    ReleaseLayer(s.layer);
    return kImEnd;
  }
  TLyrRec l;
  if (!GetLyr(s.layer, l)) return kImEnd;
  const std::string typed(StrView(s.edited));
  std::string longName;
  NameLayer(l, typed, longName);
  TLglAddr other;
  if (!LyrNameValid(l.name)) {
    DbCmdInfo(kMsgNameBad);
    return kImEdit;
  }
  if (LyrNameTaken(l.name, longName, l.own, other)) {
    DbCmdInfo(kMsgNameTaken);
    return kImEdit;
  }
  // Must precede ShowLayerAppended, which reads the record back from storage and would otherwise
  // bring back the clashing name.
  PutLyr(l);
  ShowLayerAppended(l, longName, true);
  QueueLayerImport(s, l);
  s.layer = kNilAddr;
  return kImEnd;
}

// ---- 528 -------------------------------------------------------------------------------------

enum : int16_t { kExEnd = 0, kExDialog = 1, kExAsk = 2, kExChoose = 3, kExSave = 4 };

struct TLyrExportState {
  int16_t step;
  Str255 path;
  Str255 name;
  Str255 full;
  int16_t data;
  TLglAddr layer;
  TSelectLayerArgRec sel;
  TSelectFileArgRec file;
  TYesNoFlagArgRec yn;
  TLyrSaveArgRec save;
};

// The proposed file name: the 8-character name, or the long name of a
// layer whose name was generated from it.
std::string ProposedFileName(const TLglAddr& at) {
  TLyrRec l;
  if (!GetLyr(at, l)) return std::string();
  const std::string name = Trimmed8(l);
  // A "~" in the short name is taken as the sign of a generated one; the long name then makes the
  // better proposal, if there is one.
  if (name.find('~') != std::string::npos) {
    ShortStr<kLyrLongNameLen> longName;
    if (LyrGetLongName(at, longName) && longName.len() > 0) return plat::OemToChar(longName.str());
  }
  return plat::OemToChar(name);
}

// Same division as ShowImport. Here the steps form a loop: after a save, or a "no" to overwriting,
// the layer choice comes up again, so several layers can be written in one run.
int16_t ShowExport(TLyrExportState& s) {
  int16_t r = 0;
  switch (s.step) {
    case kExChoose:
      SetGaugeUsedColour(false);
      s.sel = TSelectLayerArgRec{};
      CallSelectLayer(kPromptExportLayer, 0, s.sel, r);
      return r;
    case kExDialog:
      ShowMenuName(kMenuExport);
      ClearFunctionKeys();
      s.name = Str255(ProposedFileName(s.layer));
      return AskLayerFile(2, kTitleExport, s.name, s.path, s.file);
    case kExAsk:
      DbCmdInfoText(Msg(kMsgFileQ) + s.full.str() + Msg(kMsgExists));
      DbCmdPrompt(kPromptOverwrite);
      s.yn = TYesNoFlagArgRec{};
      CallAskYesNoFlag(0, s.yn, r);
      return r;
    case kExSave:
      ClearFunctionKeys();
      RedrawFunctionKeys();
      SetGaugeUsedColour(true);
      DbCmdPromptText(Msg(kMsgSaving) + s.full.str() + Msg(kMsgSavingEnd));
      s.save = TLyrSaveArgRec{};
      CallCmd579(s.layer, s.full, s.save, r);
      return r;
    default: return kResultDone;
  }
}

int16_t ExportDialogAnswer(TLyrExportState& s) {
  // Shift+F10 goes back one step to the layer choice instead of ending the command; other failures
  // show the dialog again.
  if (s.file.status != 0) return s.file.endKey == kKeyShiftF10 ? kExChoose : kExDialog;
  s.full = Str255(LayerFileOf(s.path));
  const int16_t next = FExists(s.full) ? kExAsk : kExSave;
  int16_t why = 0;
  if (!FileNameCheck(s.name.str(), why)) {
    DbCmdInfo(why);
    return kExDialog;
  }
  return next;
}

// Runs after a successful save as well: result 0 passes through to ShowFileError, whose test for 0
// keeps the write error text from appearing.
void ExportSaved(TLyrExportState& s) {
  SetGaugeUsedColour(false);
  ShowLayerSaveFailure(s.save.result, s.full.str());
}

}  // namespace

void ShowLayerSaveFailure(int16_t code, const std::string& file) {
  if (code == -99) DbCmdInfo(kMsgRefused);
  else if (code == -3) ShowFileError(code, file, kMsgLyrFileNoCreate);
  else ShowFileError(code, file, kMsgLyrFileWriteError);
}

// ---- Names -----------------------------------------------------------------------------------

bool LyrNameValid(const char name[8]) {
  if (name[0] == ' ') return false;
  bool blank = false;
  for (int i = 0; i < 8; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == ' ') {
      blank = true;
      continue;
    }
    if (blank || c < 32 || c >= 127 || std::strchr("?*:.\\/\"", c)) return false;
  }
  return true;
}

// Walks the drawing's layer list, leaving out own. Short names are compared with ASCII case
// folded, so "walls   " clashes with "WALLS   "; long names must match the displayed name exactly.
// found is set only when the result is true, and without an open drawing nothing is taken.
bool LyrNameTaken(const char name[8], const std::string& longName, const TLglAddr& own, TLglAddr& found) {
  TOpenDrawing* d = Dwg();
  if (!d) return false;
  auto lower = [](unsigned char c) { return char(plat::CharUpper(plat::kAsciiCase, c)); };
  TLyrRec l;
  for (TLglAddr at = d->firstLayer; !IsNil(at) && GetLyr(at, l); at = l.next) {
    if (LglAddrEqual(at, own)) continue;
    bool same = true;
    for (int i = 0; i < 8 && same; ++i) same = lower(name[i]) == lower(l.name[i]);
    if (same || (!longName.empty() && Display(l) == longName)) {
      found = at;
      return true;
    }
  }
  return false;
}

// Judges the bare name, not a path: blanks, dots, slashes, colons and square brackets are refused,
// so "PLAN-1" passes and "PLAN 1" does not. Codes from 125 up pass, which lets accented letters
// through. message is set only on failure.
bool FileNameCheck(const std::string& name, int16_t& message) {
  if (name.empty()) return message = kMsgFileNameEmpty, false;
  if (name.size() > 80) return message = kMsgFileNameLong, false;
  for (unsigned char c : name) {
    const bool ok = c == 33 || (c >= 35 && c <= 42) || c == 45 || (c >= 48 && c <= 57) || (c >= 63 && c <= 90) ||
                    (c >= 94 && c <= 123) || c >= 125;
    if (!ok) return message = kMsgFileNameBad, false;
  }
  return true;
}

namespace {

// The import layer is freed however the command ends.
int16_t ImportShown(TLyrImportState& s) {
  if (s.step == kImEnd) ReleaseLayer(s.layer);
  return ShowImport(s);
}

}  // namespace

int16_t CmdLyrImport(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TLyrImportState> kPrompts{
      [](TLyrImportState& s, void*) -> int16_t {
        // Must come first: ReleaseLayer would take any other leftover value for a layer to be
        // freed.
        s.layer = s.namesake = kNilAddr;
        s.step = kImDialog;
        return ImportShown(s);
      },
      [](TLyrImportState& s) -> int16_t {
        switch (s.step) {
          case kImDialog: s.step = ImportDialogAnswer(s); break;
          case kImLoad: s.step = ImportLoaded(s); break;
          case kImAsk: s.step = ImportReplace(s); break;
          case kImEdit: s.step = ImportEdited(s); break;
          default: s.step = kImEnd; break;
        }
        return ImportShown(s);
      },
      [](TLyrImportState& s) {
        // Reached without passing ImportShown, so the unlisted layer has to be freed here too.
        ReleaseLayer(s.layer);
        s.step = kImEnd;
      }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

int16_t CmdLyrExport(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TLyrExportState> kPrompts{
      [](TLyrExportState& s, void*) -> int16_t {
        s.layer = DwgCurLayer();
        s.step = kExChoose;
        return ShowExport(s);
      },
      [](TLyrExportState& s) -> int16_t {
        switch (s.step) {
          case kExChoose:
            // The regular way out of the export loop: a layer choice that ends without a layer.
            if (s.sel.status != 0) return s.step = kExEnd, kResultDone;
            s.layer = s.sel.layer;
            s.step = kExDialog;
            break;
          case kExDialog: s.step = ExportDialogAnswer(s); break;
          case kExAsk: s.step = s.yn.answer ? kExSave : kExChoose; break;
          case kExSave:
            ExportSaved(s);
            s.step = kExChoose;
            break;
          default: return kResultDone;
        }
        return ShowExport(s);
      },
      [](TLyrExportState& s) { s.step = kExEnd; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

void RegisterLayerFileCommands() {
  const TCmdEntry table[] = {
      {kCmdLyrImport, CmdLyrImport},
      {kCmdLyrExport, CmdLyrExport},
  };
  RegisterCommands(table, int(std::size(table)));
}
