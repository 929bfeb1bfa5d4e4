// The dimension style library (command 317, from the dimensioning menu):
// load a named style into the drawing's dimension settings, try styles one
// after another, save the current settings as a style, delete a style.
#include "commands/dimsym/dimstyles.h"

#include <algorithm>
#include <cstring>

#include "platform/text/codepage.h"
#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/heapframe.h"
#include "commands/dimsym/dimunit.h"
#include "commands/draw2d/text/draw2dsettings.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/drawing.h"
#include "platform/sys/files.h"
#include "platform/text/trim.h"

namespace {

constexpr int16_t kMsgLibName = 1855, kMsgTempName = 628;

// The settings of a style, in the order of the file.
uint8_t TDimSettings::*const kFlags[kDimStyleFlags] = {
    &TDimSettings::DimAssoc,        &TDimSettings::DimTextInsideHoriz, &TDimSettings::DimTextOutsideHoriz,
    &TDimSettings::DimSuppressExt1, &TDimSettings::DimSuppressExt2,    &TDimSettings::DimTextAbove,
    &TDimSettings::DimDinStd,       &TDimSettings::DimTolerances,      &TDimSettings::DimSeriesOptA,
    &TDimSettings::DimLineAtIncrement, &TDimSettings::DimLimits,
};
// A value's place in these tables is its only link to a field: the reader fills flags, reals and
// shorts in file order, and both conversions index the tables with the same number. Swapping two
// entries of one table would make existing libraries load those values into each other's fields,
// with no error.
float TDimSettings::*const kReals[kDimStyleReals] = {
    &TDimSettings::DimExtOffset,    &TDimSettings::DimExtOffset2,  &TDimSettings::DimExtBeyond,
    &TDimSettings::DimLineIncrement, &TDimSettings::DimRotAngle,   &TDimSettings::DimLineOvershoot,
    &TDimSettings::DimTextSize,     &TDimSettings::DimMarkSize,    &TDimSettings::DimArrowRatio,
    &TDimSettings::DimTextAspect,   &TDimSettings::DimTextSlant,   &TDimSettings::DimTextOffset,
    &TDimSettings::DimTolPlus,      &TDimSettings::DimTolMinus,    &TDimSettings::styleLength,
    &TDimSettings::DimSeriesMinDist, &TDimSettings::DimSeriesDist2, &TDimSettings::DimAngTolPlus,
};
int16_t TDimSettings::*const kShorts[kDimStyleShorts] = {
    &TDimSettings::DimTextWeight, &TDimSettings::DimMarkKind,   &TDimSettings::directionNext,
    &TDimSettings::DimTextColour, &TDimSettings::DimMarkColour, &TDimSettings::DimTickWeight,
    &TDimSettings::DimDirection,  &TDimSettings::arrowHead,
};

// Changes the ASCII letters only and keeps the length. Style names are compared and saved in this
// form, so "din" and "DIN" are one style.
std::string Upper(std::string s) {
  for (char& c : s)
    c = char(plat::CharUpper(plat::kAsciiCase, uint8_t(c)));
  return s;
}
std::string Trim(const std::string& s) { return std::string(plat::TrimTextOf(s, " ")); }
// The first blank-separated word of a value line.
Str255 FirstWord(const std::string& line) {
  // Text after the first word is ignored, so a value line "0.18 height" reads as 0.18. A blank
  // line gives an empty word, which both number readers reject.
  const std::string_view rest = plat::TrimTextLeftOf(line, " \t");
  return Str255(std::string(rest.substr(0, rest.find_first_of(" \t"))));
}
// The range is checked on the 32-bit value, before the caller narrows it. On false v may already
// have been changed, so it must not be used.
bool ReadWhole(const std::string& line, int32_t lo, int32_t hi, int32_t& v) {
  const Str255 w = FirstWord(line);
  return !w.empty() && StrToLongInt(w, v) == 0 && v >= lo && v <= hi;
}
bool ReadReal(const std::string& line, float& v) {
  const Str255 w = FirstWord(line);
  return !w.empty() && StrToReal(w, v) == 0;
}
// The folder comes from the path settings and the file name from the message texts. A separator is
// added only when the folder is not empty and has none. The library and its temporary file share
// this folder, so the final move stays within one directory.
std::string FileIn(int16_t msg) {
  Str255 folder, name;
  GetPath(6, folder);
  MsgSet(name, 255, msg);
  std::string f = folder.str();
  if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '/';
  return f + Trim(name.str());
}

// The lines of a text file; status 0, kDimLibMissing or kDimLibIoError.
int16_t ReadLines(const std::string& path, std::vector<std::string>& lines) {
  const Str255 name(path);
  // Missing is kept apart from unreadable because the command offers to create a library only when
  // there is none.
  if (!FExists(name)) return kDimLibMissing;
  FileCtl f{};
  if (FileCtlOpen(f, name, true, 0) != kFcOk) return kDimLibIoError;
  int16_t status = kFcOk;
  while (!FileCtlEof(f)) {
    Str255 line;
    status = FileCtlReadLine(f, line, 255, 255);
    if (status != kFcOk && status != kFcEof) break;
    // The line is stored before the end-of-file test, so a last line without a line end is kept
    // too. An empty file gives no lines and still counts as read.
    lines.push_back(line.str());
    if (status == kFcEof) break;
    status = kFcOk;
  }
  FileCtlClose(f);
  return status == kFcOk || status == kFcEof ? kDimLibOk : kDimLibIoError;
}

}  // namespace

std::string DimLibPath() { return FileIn(kMsgLibName); }
std::string DimLibTempPath() { return FileIn(kMsgTempName); }

// Reads the whole library or nothing: for every status but kDimLibOk the list comes back empty. A
// record is a key line starting with an asterisk, a description, a font, then the flags, reals and
// shorts, one to a line.
TDimLibResult DimLibRead(const std::string& path, std::vector<TDimStyle>& out) {
  out.clear();
  std::vector<std::string> lines;
  TDimLibResult r;
  r.status = ReadLines(path, lines);
  if (r.status != kDimLibOk) return r;
  auto damaged = [&](size_t index) {
    out.clear();
    r.status = kDimLibDamaged;
    r.line = int(index) + 1;
    return r;
  };
  for (size_t i = 0; i < lines.size();) {
    const std::string& key = lines[i];
    // Blank lines are skipped only between records. Inside one, an empty description or font is
    // accepted, but an empty value line is damage.
    if (key.empty()) {
      ++i;
      continue;
    }
    if (key[0] != '*') return damaged(i);
    if (lines.size() - i < size_t(kDimStyleLines)) return damaged(lines.size());
    TDimStyle s;
    s.key = key;
    s.desc = lines[i + 1];
    s.font = lines[i + 2];
    size_t at = i + 3;
    for (uint8_t& f : s.flags) {
      int32_t v = 0;
      if (!ReadWhole(lines[at], -32768, 32767, v)) return damaged(at);
      // Only the lowest bit counts: 1, 3 and -1 switch the flag on, 0 and 2 switch it off.
      f = uint8_t(v & 1);
      ++at;
    }
    for (float& v : s.reals) {
      if (!ReadReal(lines[at], v)) return damaged(at);
      ++at;
    }
    for (int16_t& v : s.shorts) {
      int32_t w = 0;
      if (!ReadWhole(lines[at], -32768, 32767, w)) return damaged(at);
      v = int16_t(w);
      ++at;
    }
    out.push_back(s);
    // Now at is the index just after the record's last value, where the next key or a blank line
    // is expected.
    i = at;
  }
  return r;
}

// Writes the complete library to the temporary file and moves it over the old one only when every
// write, the flush and the close succeeded. On failure the temporary file is deleted and false
// returned; until the move the old library is not touched.
bool DimLibWrite(const std::string& path, const std::string& temp, const std::vector<TDimStyle>& styles) {
  FileCtl f{};
  if (FileCtlCreate(f, temp, true) != kFcOk) {
    FileCtlClose(f);
    plat::DeleteFile(temp);
    return false;
  }
  bool ok = true;
  // The first failed write clears ok, and every later call then does nothing, so the loops below
  // need no checks of their own.
  auto line = [&](const std::string& text) {
    // Every byte as it was read (the text writer would turn character 30
    // into a line end, and a space would change the name on a rewrite):
    // the reader ends a line only at CR or LF, which no line it gave holds.
    if (ok && !text.empty()) ok = FileCtlWriteBytes(f, text.data(), int(text.size())) == kFcOk;
    if (ok) ok = FileCtlWriteLn(f) == kFcOk;
  };
  for (const TDimStyle& s : styles) {
    // The asterisk and eight characters are kept. A hand-written "*AB,note text" becomes "*AB,note
    // ", whose name is still AB.
    line(s.key.substr(0, 9));
    line(s.desc);
    line(s.font);
    for (uint8_t v : s.flags) line(v ? "1" : "0");
    for (float v : s.reals) {
      Str255 t;
      RealToStr(t, v);
      line(t.str());
    }
    for (int16_t v : s.shorts) line(std::to_string(v));
  }
  // On disk before it takes the library's name.
  ok = ok && plat::FlushFileBuffers(FileCtlOsHandle(f));
  // The close stands first in the condition so that it runs even after a failed write; the file
  // must be closed before it is moved or deleted.
  ok = FileCtlClose(f) == kFcOk && ok;
  if (!ok || !plat::MoveFile(temp, path, true)) {
    plat::DeleteFile(temp);
    return false;
  }
  return true;
}

// The name is the key without its first character, cut at a comma, in capitals: "*din,wall" gives
// "DIN". A key of one character or none gives an empty name.
std::string DimStyleName(const TDimStyle& s) {
  std::string n = s.key.size() > 1 ? s.key.substr(1) : "";
  const size_t comma = n.find(',');
  if (comma != std::string::npos) n.erase(comma);
  return Upper(n);
}

// Returns the index of the first match, or -1. The given name is put in capitals but not cut at a
// comma, so "DIN,wall" matches nothing.
int DimStyleFind(const std::vector<TDimStyle>& list, const std::string& name) {
  const std::string key = Upper(name);
  for (size_t i = 0; i < list.size(); ++i)
    if (DimStyleName(list[i]) == key) return int(i);
  return -1;
}

TDimStyle DimStyleFromSettings(const TDimSettings& d, const std::string& name, const std::string& desc) {
  TDimStyle s;
  // With the name cut to eight characters, the key has at most nine, the same length the writer
  // keeps.
  s.key = "*" + Upper(name.substr(0, 8));
  s.desc = desc;
  s.font = d.DimFont.str();
  for (int i = 0; i < kDimStyleFlags; ++i) s.flags[i] = d.*kFlags[i] ? 1 : 0;
  for (int i = 0; i < kDimStyleReals; ++i) s.reals[i] = d.*kReals[i];
  for (int i = 0; i < kDimStyleShorts; ++i) s.shorts[i] = d.*kShorts[i];
  return s;
}

// Only the font and the fields in the three tables are set; everything else in d keeps its value,
// so the caller must pass filled settings.
void DimStyleToSettings(const TDimStyle& s, TDimSettings& d) {
  d.DimFont = std::string_view(s.font).substr(0, 8);
  for (int i = 0; i < kDimStyleFlags; ++i) d.*kFlags[i] = s.flags[i] & 1;
  for (int i = 0; i < kDimStyleReals; ++i) d.*kReals[i] = s.reals[i];
  for (int i = 0; i < kDimStyleShorts; ++i) d.*kShorts[i] = s.shorts[i];
}

// Replaces or adds a style and keeps the list sorted by key. When it returns false the list is
// unchanged.
bool DimStyleInsert(std::vector<TDimStyle>& list, const TDimStyle& s) {
  if (list.size() >= size_t(kDimLibMaxStyles)) return false;
  // A style of the same name, however its key line was written, gives way.
  const std::string name = DimStyleName(s);
  list.erase(std::remove_if(list.begin(), list.end(), [&](const TDimStyle& o) { return DimStyleName(o) == name; }),
             list.end());
  for (TDimStyle& o : list) o.key = o.key.substr(0, 9);
  list.push_back(s);
  // The comparison is by raw key bytes, so a hand-written lower-case key sorts after those in
  // capitals. This order is also the order of the names on the function keys.
  std::stable_sort(list.begin(), list.end(), [](const TDimStyle& a, const TDimStyle& b) { return a.key < b.key; });
  return true;
}

// ---- Command 317 -----------------------------------------------------------------------------

namespace {

constexpr int16_t kKeyExit = 349, kKeyEarlier = 345, kKeyMore = 346;
constexpr int16_t kMenuMain = 700, kMenuSave = 667;
constexpr int16_t kPromptMain = 1856, kPromptSave = 1858, kPromptCreate = 1863, kPromptDesc = 1885;
constexpr int16_t kInfoFull = 1861, kInfoMissing = 1862, kInfoCreated = 1864, kInfoStyle = 1865, kInfoNoDesc = 1884;
constexpr int16_t kInfoDamaged = 1868, kInfoDamagedEnd = 1869;
constexpr int16_t kInfoDelete = 1866, kInfoDeleteEnd = 1867, kPromptDelete = 1870;
// At most kListed names are kept and kPage fit on one page. With 16 names the first page shows 15
// and the second shows the last one.
constexpr int kListed = 16, kPage = 15;

// From the main menu the command goes to kPick or kSaveName. Saving passes through kOverwrite for
// a known name or kDescription for a new one; deleting passes through kConfirmDelete and returns
// to kPick. kMainNew is the main menu just after a library was created: Step has already set the
// prompt, so Show leaves out the menu name and prompt.
enum : int32_t {
  kDone = 0, kMain = 1, kPick = 2, kSaveName = 3, kCreate = 4, kOverwrite = 5, kMainNew = 6, kDescription = 7,
  kConfirmDelete = 8,
};

// All that survives between two inputs. The styles themselves are not held here: each action reads
// the library again and finds its style by name, so only the key labels in names can be older than
// the file.
struct TStyleState {
  int32_t state;
  int16_t listMode;  // 0 load, 1 delete, 2 try
  char names[kListed][9];
  int16_t nameCount;
  uint8_t more, earlier;
  int16_t pageStart;
  // previous is the name to fall back to when an unknown one is typed, current the one picked for
  // loading, trying or deleting, and work the one in the edit field or about to be saved.
  Str255 previous, current, work, desc;
  // Byte 0 holds the length and the text starts at byte 1.
  unsigned char editText[133];
  // The statusDisplay value from before a trial, written back when the list is left by the exit
  // key and when the command ends.
  int16_t savedWord;
  int16_t result;
  TPointArgRec point;
  TEditStringArgs edit;
  TYesNoFlagArgRec yesNo;
};

Str255 PathText() { return Str255(DimLibPath()); }

void ShowDamaged(int line) {
  Str255 t;
  MsgSet(t, 255, kInfoDamaged);
  MsgAddInt(t, 255, line);
  MsgAdd(t, 255, kInfoDamagedEnd);
  ShowInfoText(t);
}

// Reads the library; a failure is reported and gives false.
bool ReadLibrary(std::vector<TDimStyle>& list) {
  const TDimLibResult r = DimLibRead(DimLibPath(), list);
  if (r.status == kDimLibOk) return true;
  if (r.status == kDimLibDamaged) ShowDamaged(r.line);
  else ShowIoError(r.status == kDimLibMissing ? 2 : r.status, PathText());
  return false;
}

void ShowStyleInfo() {
  Str255 t;
  MsgSet(t, 255, kInfoStyle);
  // The description lives in the drawing, where Load puts it, so it can be shown without reading
  // the library.
  const ShortStr<80>& d = Dwg()->DimStyleDesc;
  MsgAddStr(t, 255, d.view());
  if (d.empty()) MsgAdd(t, 255, kInfoNoDesc);
  ShowInfoText(t);
}

bool List(TStyleState& s) {
  std::vector<TDimStyle> list;
  if (!ReadLibrary(list)) return false;
  s.nameCount = 0;
  for (const TDimStyle& st : list) {
    if (s.nameCount >= kListed) break;
    // Pads the name to exactly eight characters, as the fixed copy below needs: "*DIN" gives "DIN"
    // and five blanks. substr(1) needs a key that is not empty, which the reader ensures by
    // demanding the asterisk.
    const std::string n = (st.key.substr(1) + std::string(8, ' ')).substr(0, 8);
    std::memcpy(s.names[s.nameCount], n.c_str(), 8);
    s.names[s.nameCount][8] = 0;
    ++s.nameCount;
  }
  return true;
}

// Labels the keys for the page at pageStart and sets more and earlier, which StepPick checks
// before it turns a page. At pageStart 15 with 16 names only key 1 gets a name, more is off and
// earlier is on.
void ShowPage(TStyleState& s) {
  if (s.pageStart < 0) s.pageStart = 0;
  s.earlier = s.pageStart != 0;
  s.more = s.pageStart + kPage < s.nameCount;
  ClearFunctionKeys();
  for (int16_t k = 1; k <= kPage; ++k)
    if (s.pageStart + k - 1 < s.nameCount) SetFunctionKeyLabel(k, s.names[s.pageStart + k - 1]);
  if (s.more) SetFunctionKeyMsg(17, 3299, true);
  if (s.earlier) SetFunctionKeyMsg(16, 3300, true);
  SetExitKey();
}

// The style name on a key (a hand-written key line's name ends at its comma).
std::string NameOnKey(const TStyleState& s, int16_t slot) {
  // Keys count from 1 and names from 0: key 1 on the page starting at 15 is names[15]. A key
  // without a name gives an empty string, which StepPick takes as nothing to do.
  const int i = s.pageStart + slot - 1;
  if (slot < 1 || slot > kPage || i >= s.nameCount) return "";
  std::string n(s.names[i], 8);
  const size_t comma = n.find(',');
  if (comma != std::string::npos) n.erase(comma);
  return Trim(n);
}

std::string Typed(const TStyleState& s) {
  return Trim(std::string(reinterpret_cast<const char*>(s.editText + 1), s.editText[0]));
}

void Load(const TDimStyle& st) {
  // Starts from the current settings because a style covers only part of them.
  TDimSettings d = DimSettingsGet();
  DimStyleToSettings(st, d);
  DimSettingsPut(d);
  Dwg()->DimStyleDesc = std::string_view(st.desc).substr(0, 80);
  ShowStyleInfo();
}

// The current name in the list mode: load, ask before deleting, or try.
void Action(TStyleState& s) {
  std::vector<TDimStyle> list;
  // If the library can't be read or no longer holds the name, the state stays as it is and the
  // list is shown again.
  if (!ReadLibrary(list)) return;
  const int i = DimStyleFind(list, s.current.str());
  if (i < 0) return;
  switch (s.listMode) {
    case 0:
      Load(list[size_t(i)]);
      s.state = kMain;
      break;
    case 1: s.state = kConfirmDelete; break;
    default:
      // Trying leaves the state at kPick, so the next style can be tried at once. The changed
      // statusDisplay lasts until the list is left or the command ends.
      TextCmdSettings().statusDisplay = 0;
      Load(list[size_t(i)]);
      break;
  }
}

void Delete(TStyleState& s) {
  std::vector<TDimStyle> list;
  if (!ReadLibrary(list)) return;
  const int i = DimStyleFind(list, s.current.str());
  if (i < 0) return;
  list.erase(list.begin() + i);
  if (!DimLibWrite(DimLibPath(), DimLibTempPath(), list)) ShowIoError(1, PathText());
  // Reads the names again after a failed write too, so the keys show what is in the file.
  List(s);
}

// Saves the settings under the work name with the description; false when
// nothing was written.
bool Save(TStyleState& s) {
  // The library is read afresh, the style inserted and the whole file written back. Each failure
  // is reported here; the caller only chooses the next state.
  std::vector<TDimStyle> list;
  if (!ReadLibrary(list)) return false;
  const TDimStyle st = DimStyleFromSettings(DimSettingsGet(), s.work.str(), s.desc.str());
  if (!DimStyleInsert(list, st)) {
    InfoMsg(kInfoFull);
    return false;
  }
  if (!DimLibWrite(DimLibPath(), DimLibTempPath(), list)) {
    ShowIoError(1, PathText());
    return false;
  }
  return true;
}

int16_t AskYesNo(TStyleState& s, int16_t prompt) {
  PromptMsg(prompt);
  s.yesNo = TYesNoFlagArgRec{};
  CallAskYesNoFlag(0, s.yesNo, s.result);
  return s.result;
}

// Puts up the keys, texts and prompt of the current state and starts its input; Step later
// evaluates the answer from point, edit or yesNo. Any state without a case, kDone among them,
// restores the display and ends the command.
int16_t Show(TStyleState& s) {
  switch (s.state) {
    case kMain:
    case kMainNew:
      ClearFunctionKeys();
      for (int16_t k = 1; k <= 4; ++k) SetFunctionKeyMsg(k, int16_t(4305 + k), true);
      SetExitKey();
      RedrawFunctionKeys();
      if (s.state == kMain) {
        ShowMenuName(kMenuMain);
        PromptMsg(kPromptMain);
      }
      KernelGlobals->TextCursorOn = 1;
      s.point = TPointArgRec{};
      CallGetPoint(0, s.point, s.result);
      return s.result;
    case kPick:
    case kSaveName: {
      const bool save = s.state == kSaveName;
      // Must come before the edit, since StepPick overwrites current with whatever is typed.
      if (!save) s.previous = s.current.view();
      ShowPage(s);
      RedrawFunctionKeys();
      static constexpr int16_t kMenu[] = {666, 668, 669}, kPrompt[] = {1857, 1859, 1860};
      ShowMenuName(save ? kMenuSave : kMenu[s.listMode]);
      PromptMsg(save ? kPromptSave : kPrompt[s.listMode]);
      // Saving starts with an empty field; the other modes offer the current name, cut to the
      // eight characters the field takes.
      s.work = save ? std::string() : s.current.str().substr(0, 8);
      StrFromView(s.editText, 132, s.work.view());
      s.edit = TEditStringArgs{};
      CallEditString(s.editText, 8, s.edit, s.result);
      return s.result;
    }
    case kCreate:
      InfoMsg(kInfoMissing);
      return AskYesNo(s, kPromptCreate);
    case kOverwrite: {
      SignalAlert(4);
      Str255 t;
      MsgSet(t, 255, 1692);
      MsgAddStr(t, 255, s.work.view());
      MsgAdd(t, 255, 1693);
      ShowInfoText(t);
      return AskYesNo(s, 1694);
    }
    case kDescription:
      ResetFunctionKeys();
      RedrawFunctionKeys();
      PromptMsg(kPromptDesc);
      s.desc = "";
      s.editText[0] = 0;
      s.edit = TEditStringArgs{};
      CallEditString(s.editText, 60, s.edit, s.result);
      return s.result;
    case kConfirmDelete: {
      SignalAlert(4);
      Str255 t;
      MsgSet(t, 255, kInfoDelete);
      MsgAddStr(t, 255, s.current.view());
      MsgAdd(t, 255, kInfoDeleteEnd);
      ShowInfoText(t);
      return AskYesNo(s, kPromptDelete);
    }
    default:
      TextCmdSettings().statusDisplay = s.savedWord;
      KernelGlobals->TextCursorOn = 0;
      ShowStatusText(kStatusInfo, ShortStr<1>(""));
      return kResultDone;
  }
}

void StepMain(TStyleState& s) {
  // A picked point means nothing in this menu, so the state stays and the menu is shown again.
  if (s.point.resultKind == 0) return;
  const int16_t key = s.point.keyCode;
  if (key == kKeyExit) {
    s.state = kDone;
    return;
  }
  // List runs before the state changes: if the library can't be read, the error is reported and
  // the menu stays.
  if (key < kKeyF1 || key > kKeyF4 || !List(s)) return;
  s.pageStart = 0;
  switch (key) {
    case kKeyF1: s.listMode = 0, s.state = kPick; break;
    case kKeyF2: s.state = kSaveName; break;
    case kKeyF3: s.listMode = 1, s.state = kPick; break;
    default:
      // Saved again here, as this is the mode in which Action changes statusDisplay.
      s.savedWord = TextCmdSettings().statusDisplay;
      s.listMode = 2, s.state = kPick;
      break;
  }
}

void StepPick(TStyleState& s) {
  const bool save = s.state == kSaveName;
  if (s.edit.endedByKey) {
    ShowStatusText(kStatusInfo, ShortStr<1>(""));
    const int16_t key = s.edit.key;
    if (key == kKeyExit) {
      if (!save) TextCmdSettings().statusDisplay = s.savedWord;
      s.state = kMain;
    } else if (key == kKeyEarlier && s.earlier) {
      s.pageStart = int16_t(s.pageStart - kPage);
    } else if (key == kKeyMore && s.more) {
      s.pageStart = int16_t(s.pageStart + kPage);
    } else if (!NameOnKey(s, FnKeyIndex(key)).empty()) {
      const std::string name = NameOnKey(s, FnKeyIndex(key));
      if (save) {
        s.work = Upper(name);
        // A name on a key comes from the library, so saving under it leads straight to the
        // overwrite question.
        s.state = kOverwrite;
      } else {
        s.work = name;
        s.current = name;
        Action(s);
      }
    }
    return;
  }
  const std::string typed = Typed(s);
  // Enter on an empty field just asks again.
  if (typed.empty()) return;
  std::vector<TDimStyle> list;
  if (!ReadLibrary(list)) return;
  const bool found = DimStyleFind(list, typed) >= 0;
  if (save) {
    s.work = Upper(typed);
    // Only a new name is asked for a description.
    s.state = found ? kOverwrite : kDescription;
    return;
  }
  s.work = typed;
  s.current = typed;
  if (found) {
    Action(s);
    return;
  }
  SignalAlert(4);
  Str255 t;
  MsgSet(t, 255, 282);
  MsgAddStr(t, 255, typed);
  MsgAdd(t, 255, 1438);
  ShowInfoText(t);
  // Undoes the assignment above: with "DIN" current and an unknown "XYZ" typed, the next prompt
  // offers "DIN" again.
  s.current = s.previous.view();
}

// Evaluates the input that Show asked for and chooses the next state. A state left unchanged makes
// Show ask the same thing again.
void Step(TStyleState& s) {
  switch (s.state) {
    case kMain:
    case kMainNew: StepMain(s); break;
    case kPick:
    case kSaveName: StepPick(s); break;
    case kCreate: {
      if (!s.yesNo.answer) {
        s.state = kDone;
        break;
      }
      // A new, empty library (there was none to lose).
      FileCtl f{};
      const std::string name = DimLibPath();
      int16_t st = FileCtlCreate(f, name, true);
      // The file is closed whatever the create returned, and the first error wins: a failed close
      // counts as a write error only if the create succeeded.
      st = FileCtlClose(f) != kFcOk && st == kFcOk ? int16_t(kFcWriteFailed) : st;
      if (st != kFcOk) {
        ShowIoError(st, PathText());
        // The state stays at kCreate, so the question is put again after the error.
        break;
      }
      InfoMsg(kInfoCreated);
      PromptMsg(kPromptMain);
      s.current = "";
      s.state = kMainNew;
      break;
    }
    case kOverwrite:
      if (!s.yesNo.answer) s.state = kSaveName;
      else if (Save(s)) s.state = kMain;
      break;
    case kDescription:
      // A description left with a key saves nothing: the name is asked again.
      if (s.edit.endedByKey) {
        s.state = kSaveName;
        break;
      }
      s.desc = std::string(reinterpret_cast<const char*>(s.editText + 1), s.editText[0]);
      s.state = Save(s) ? kMain : kSaveName;
      break;
    case kConfirmDelete:
      if (s.yesNo.answer) Delete(s);
      // Both answers lead back to the list.
      s.state = kPick;
      break;
    default: s.state = kDone; break;
  }
}

int16_t CmdDimStyles(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TStyleState> kPrompts{
      [](TStyleState& s, void*) -> int16_t {
        // Comes first because the closing branch of Show writes savedWord back, even if no style
        // was ever tried.
        s.savedWord = TextCmdSettings().statusDisplay;
        s.more = 1;
        std::vector<TDimStyle> list;
        const TDimLibResult r = DimLibRead(DimLibPath(), list);
        if (r.status == kDimLibMissing) {
          s.state = kCreate;
        } else if (r.status == kDimLibIoError) {
          ShowIoError(r.status, PathText());
          return kResultDone;
        } else {
          s.state = kMain;  // a damaged library is reported when it is used
        }
        if (s.state == kMain) ShowStyleInfo();
        return Show(s);
      },
      [](TStyleState& s) -> int16_t {
        Step(s);
        // Runs after the last step as well: for kDone it restores the display and returns
        // kResultDone.
        return Show(s);
      },
      [](TStyleState& s) {
        // An abort takes the same closing branch as a normal exit, so a trial in progress does not
        // leave statusDisplay changed.
        s.state = kDone;
        Show(s);
      },
      CmdDrawingAndGlobals};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}

}  // namespace

void RegisterDimStyles() { RegisterCommand(kCmdDimStyles, OnHeap<CmdDimStyles>); }
