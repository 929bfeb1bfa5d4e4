// The quantity and description program links (see dblinkprogs.h).
//
// 1124: 1 the table kind chosen on F1 (E) or F2 (A), 2 the program run and
// its key stored. 1128: 1 the program named, 2 run and its key stored.

#include "pictures/dblinkprogs.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/text/trim.h"
#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "pictures/photo/photocommon.h"
#include "pictures/placecmd.h"
#include "platform/sys/files.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"

namespace {

// Links the drawing to a key that an outside program leaves in a result file. Both commands share
// one state record and one frame, Run: its enter callback shows the menu, runs the program or goes
// straight to the first step. A run blocks until the program has ended, then leaves state 2 with
// key and found set. The next step passes them to StoreLink, or simply ends the command when
// nothing was found.
constexpr int16_t kKeyExit = 349;
constexpr int16_t kMsgCannotStart = 3025, kPromptWaiting = 8591;
constexpr int16_t kMsgDescProgKey = 2917, kMsgDescParamKey = 8590, kMsgDescResult = 2919;
constexpr int16_t kMsgQuantityProg = 2880, kMsgQuantityResultE = 2881, kMsgQuantityResultA = 2882;
constexpr int16_t kMsgTableE = 2963, kMsgTableA = 2964, kMsgExtE = 2965, kMsgExtA = 2966;
constexpr int16_t kPathQuantity = 29, kPathDescProg = 32, kPathDescResult = 33;
// The link definition takes up to this many characters of the key; the open drawing's own copy
// takes 17.
constexpr int kKeyMax = 80;

std::string Msg(int16_t n) {
  Str255 t;
  GetMsg(n, t);
  return t.str();
}


// A bare file name: no folder part, nothing that walks out of the folder.
bool BareName(const std::string& name) {
  // The name is later joined as folder + "/" + name, so both kinds of separator are refused. Dots
  // inside a name, as in "calc.v2.exe", pass.
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}


// The drawing's link named message 2155 + link: its key text and kind
// (false without it).
bool ReadLink(const std::string& link, std::string& key, int16_t& kind) {
  Str255 table, ext, text;
  int16_t rec = 0;
  if (!DbLinkDefGet(Str255(link), table, ext, rec, text)) return false;
  ShortStr<kAtrNameLen> name;
  DbLinkName(name, Str255(link));
  TAtrRec a;
  if (!AtrFind(DwgFileAttrFirst(), name, a)) return false;
  // The kind comes from the attribute and the key from the link definition. Both are written only
  // after the two lookups succeed, so on false the caller's values are unchanged.
  kind = a.db.dbType;
  key = text.str();
  return true;
}

// The found key becomes the current key and the drawing's link.
void StoreLink(const std::string& link, const std::string& table, const std::string& ext, int16_t kind,
               const std::string& key, const std::string& currentTable) {
  if (TOpenDrawing* d = Dwg()) {
    // Cut to 17 characters; a longer key survives only in the definition written below.
    d->dbLink.text = ShortStr<17>(key.substr(0, 17));
    d->dbLink.table = ShortStr<17>(currentTable.substr(0, 17));
  }
  RefreshDbLinkStatus();
  // Table and extension are cut to 8 characters each, so a stem "QUANTITIES" is stored as
  // "QUANTITI".
  DbLinkDefPut(Str255(link), ShortStr<8>(table.substr(0, 8)), ShortStr<8>(ext.substr(0, 8)), 0, kind,
               ShortStr<kKeyMax>(key.substr(0, kKeyMax)));
}

}  // namespace

// Callers add their own "/", so "/data/prog//" must come back as "/data/prog". A path made of
// separators alone becomes empty.
std::string LinkFolder(int pathEntry) {
  Str255 t;
  GetPath(pathEntry, t.b);
  std::string p = t.str();
  while (!p.empty() && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  return p;
}

// The folder is cut off first, so a dot in a folder name is not taken for the extension:
// "a.b/okna" gives "okna". Only the last extension goes: "x.y.dbf" gives "x.y".
std::string LinkFileStem(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  return leaf.substr(0, leaf.rfind('.'));
}

std::string ResultLineKey(const std::string& line) {
  // Text that begins after sixteen spaces counts as no key. A line with one leading space and a
  // code is returned whole, its space included.
  const std::string head = line.substr(0, 16);
  return plat::TrimTextLeftOf(head, " ").empty() ? std::string() : line;
}

int16_t RunLinkProgram(const std::string& folder, const std::string& name, const std::string& params,
                       const std::string& resultFile, std::string& key) {
  // Cleared before the first check, so a failed or broken run leaves it empty.
  key.clear();
  if (!BareName(name)) return kLinkProgFailed;
  // A result of an earlier run is never taken: it goes by the name the
  // result is read by below.
  plat::DeleteFile(resultFile);
  // The file's absence is what counts, not the outcome of the delete: a result that cannot be
  // removed stops the run before the program starts.
  if (plat::FileExists(resultFile)) return kLinkProgFailed;
  // The platform takes its own (ANSI) texts.
  const std::string program = folder + "/" + name;
  std::vector<std::string> args = plat::SplitParams(params);
  // Added after the split, so blanks in the result path cannot break it into several arguments.
  args.push_back(resultFile);
  int pid = 0;
  std::error_code ec;
  // The check needs the path as UTF-8, while StartProcess gets the unconverted text. With ec
  // passed, a file system error reads as a missing program instead of throwing.
  if (!std::filesystem::exists(std::filesystem::u8path(plat::AnsiToUtf8(program)), ec) ||
      !plat::StartProcess(program, args, folder, nullptr, &pid))
    return kLinkProgFailed;
  // A process id can be reused once its process has ended, so the wait compares start stamps as
  // well. An empty stamp skips the loop.
  const std::string stamp = plat::ProcessStartStamp(pid);
  while (!stamp.empty() && plat::ProcessStartStamp(pid) == stamp) {
    // Polled about every 20 milliseconds. On a break the program is ended first and its partial
    // result deleted after.
    if (CheckUserBreak() == 1) {
      plat::KillProcess(pid);
      plat::DeleteFile(resultFile);
      return kLinkProgBroken;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::string text;
  // A missing or empty result file is not a failure: the key stays empty and the run still reports
  // kLinkProgRan.
  if (plat::ReadWholeFile(resultFile, &text) && !text.empty()) {
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // Converted before the blank test, so the sixteen characters are counted in the OEM text and
    // not in UTF-8 bytes.
    key = ResultLineKey(plat::Utf8ToOem(line));
  }
  return kLinkProgRan;
}

namespace {

struct TLinkProgState {
  int16_t state;
  uint8_t edit;
  // Set by a run and read by the next step; the link is stored only when it is nonzero.
  uint8_t found;
  char param;  // 1124: 'E' or 'A'
  Str255 key;
  TPointArgRec point;
};

// ---- 1128 ----

int16_t DescStep(TLinkProgState& s) {
  if (s.state == 1) {
    // Set before the run, so that the next step stores the link instead of starting the program
    // again.
    s.state = 2;
    ClearFunctionKeys();
    PictureCommandPrompt(kPromptWaiting);
    Str255 name, params;
    s.found = 0;
    const bool haveName = GetCfgValue(Msg(kMsgDescProgKey), name) == 0;
    const bool haveParams = GetCfgValue(Msg(kMsgDescParamKey), params) == 0;
    // Both entries must be readable. Otherwise nothing is started, found stays 0 and the next step
    // ends the command without a message.
    if (haveName && haveParams) {
      std::string key;
      const std::string result = LinkFolder(kPathDescResult) + "/" + Msg(kMsgDescResult);
      const int16_t r = RunLinkProgram(LinkFolder(kPathDescProg), name.str(), params.str(), result, key);
      if (r == kLinkProgFailed) PhotoInfo(kMsgCannotStart);
      // A break and a run without a key both end here as not found; only a failed start shows a
      // message.
      s.found = r == kLinkProgRan && !key.empty();
      s.key = Str255(key);
    }
    return kResultIdle;
  }
  if (s.found) {
    Str255 link, name;
    DbLinkCurrentName(link, 8);
    // The state does not keep the program's name, so it is read again. "descr.exe" gives table
    // "descr", extension "EXE" and current table "descr.EXE".
    GetCfgValue(Msg(kMsgDescProgKey), name);
    StoreLink(link.str(), LinkFileStem(name.str()), "EXE", 6, s.key.str(), LinkFileStem(name.str()) + ".EXE");
  }
  s.state = 0;
  return kResultDone;
}

// ---- 1124 ----

int16_t QuantityMenu(TLinkProgState& s) {
  s.state = 1;
  ClearFunctionKeys();
  SetFunctionKeyMsg(1, 4298, true);
  SetFunctionKeyMsg(2, 4299, true);
  SetExitKey();
  int16_t r = kResultDone;
  CallGetPoint(0, s.point, r);
  return r;
}

int16_t QuantityRun(TLinkProgState& s) {
  s.state = 2;
  ClearFunctionKeys();
  PictureCommandPrompt(kPromptWaiting);
  std::string key;
  const std::string folder = LinkFolder(kPathQuantity);
  // The letter handed to the program also selects the result file, so the two must agree.
  const std::string result = folder + "/" + Msg(s.param == 'E' ? kMsgQuantityResultE : kMsgQuantityResultA);
  const int16_t r = RunLinkProgram(folder, Msg(kMsgQuantityProg), std::string(1, s.param), result, key);
  if (r == kLinkProgFailed) PhotoInfo(kMsgCannotStart);
  s.found = r == kLinkProgRan && !key.empty();
  s.key = Str255(key);
  return kResultIdle;
}

int16_t QuantityStep(TLinkProgState& s) {
  if (s.state == 1) {
    if (s.point.resultKind == 0) return QuantityMenu(s);
    if (s.point.keyCode == kKeyF1 || s.point.keyCode == kKeyF1 + 1) {
      s.param = s.point.keyCode == kKeyF1 ? 'E' : 'A';
      return QuantityRun(s);
    }
    if (s.point.keyCode == kKeyExit) {
      s.state = 0;
      return kResultDone;
    }
    // A key without a meaning here brings the menu back.
    return QuantityMenu(s);
  }
  if (s.found) {
    const bool e = s.param == 'E';
    const std::string ext = Msg(e ? kMsgExtE : kMsgExtA), table = Msg(e ? kMsgTableE : kMsgTableA);
    // The first character of the extension text is dropped for the definition, so ".ABC" is stored
    // as "ABC", while the current table name keeps the text whole. The empty case is tested
    // because substr(1) on an empty string throws.
    StoreLink(Msg(e ? 4949 : 4950), table, ext.empty() ? ext : ext.substr(1), 4, s.key.str(), table + ext);
  }
  s.state = 0;
  return kResultDone;
}

// Each value of the parameter gets its own static prompt table, as its callbacks differ by
// command.
template <bool quantity>
int16_t Run(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TLinkProgState, TStatePlace::kAligned> kPrompts{
      .enter = [](TLinkProgState& s, void* arg) -> int16_t {
        RefreshDbLinkStatus();  // the current link taken from the link list on first use
        const int16_t a = arg ? *static_cast<const int16_t*>(arg) : 0;
        s.edit = a == 1 || a == 3;
        std::string key;
        int16_t kind = -1;
        Str255 link;
        DbLinkCurrentName(link, 8);
        // In edit mode a link of the command's own kind runs its program again
        // for the same table (1124); the key is always the program's new one.
        if (s.edit && ReadLink(quantity ? Msg(4949) : link.str(), key, kind) && kind == (quantity ? 4 : 6) && quantity) {
          // The link just read is 4949, the one QuantityStep stores for 'E', so the run can start
          // without the menu.
          s.param = 'E';
          return QuantityRun(s);
        }
        if (quantity) return QuantityMenu(s);
        // 1128 has no menu: with state 1 and an idle result, the first step runs the program.
        s.state = 1;
        return kResultIdle;
      },
      .step = [](TLinkProgState& s) -> int16_t { return quantity ? QuantityStep(s) : DescStep(s); },
      .leave = [](TLinkProgState& s) { s.state = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

}  // namespace

int16_t CmdQuantityLink(uint8_t mode, void* state, void* arg) { return Run<true>(mode, state, arg); }
int16_t CmdDescProgLink(uint8_t mode, void* state, void* arg) { return Run<false>(mode, state, arg); }

void RegisterDbLinkProgramCommands() {
  RegisterCommand(kCmdQuantityLink, CmdQuantityLink);
  RegisterCommand(kCmdDescProgLink, CmdDescProgLink);
}
